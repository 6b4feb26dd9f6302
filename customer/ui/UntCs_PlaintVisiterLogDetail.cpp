/*
 * Edits one complaint or return visit taken from the list's row model; every read and write goes
 * through Complaints on the head office. fill shows a record and keeps it in m_record, and
 * record() lays the form over m_record. Picking a member card fills the number and the name, and
 * keeps the card's code from the head office. Typing a different number drops the chosen card's
 * code and group. Saving checks the form first, then opens the head office; only an entry the
 * store reports as saved replaces m_record and the model row.
 */
#include "customer/ui/UntCs_PlaintVisiterLogDetail.h"

#include "core/CodeText.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/Pickers.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/dialogs/RichTextDialog.h"
#include "customer/ui/CustomerFormParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace lumba::customer {

TFrmCs_PlaintVisiterLogDetail::TFrmCs_PlaintVisiterLogDetail(AppContext &ctx, RowTableModel<Complaint> &rows,
                                                             QWidget *parent)
    : TFrmCs_RecordDetail(ctx, parent, QStringLiteral("TFrmCs_PlaintVisiterLogDetail"), QStringLiteral("客户投诉与回访")),
      m_rows(rows)
{
    resize(820, 620);
    QGridLayout *g = formGrid();
    CmbCpType = new QComboBox(TabSheet1);
    CmbCpType->setObjectName(QStringLiteral("CmbCpType"));
    // The combo starts with the known complaint types. fill appends any other nonempty type a
    // record carries.
    CmbCpType->addItems(complaintTypes());
    CmbCpType->setMinimumHeight(32);
    g->addWidget(new QLabel(QStringLiteral("登记类型"), TabSheet1), 0, 0, Qt::AlignRight);
    g->addWidget(CmbCpType, 0, 1);
    EdtCreateDate = addField(g, TabSheet1, 0, 1, QStringLiteral("登记日期"), "EdtCreateDate");
    EdtCardFaceID = addField(g, TabSheet1, 1, 0, QStringLiteral("投诉或回访会员号"), "EdtCardFaceID");
    btnChoiceClient = new QPushButton(QStringLiteral("选择客户"), TabSheet1);
    btnChoiceClient->setObjectName(QStringLiteral("btnChoiceClient"));
    btnChoiceClient->setMinimumHeight(32);
    btnChoiceClient->setAutoDefault(false);
    btnChoiceClient->setFocusPolicy(Qt::NoFocus);
    g->addWidget(btnChoiceClient, 1, 2);
    EdtClientName = addField(g, TabSheet1, 2, 0, QStringLiteral("投诉或回访客户"), "EdtClientName");
    EdtPhone = addField(g, TabSheet1, 2, 1, QStringLiteral("联系电话"), "EdtPhone");
    EdtWaiterName = addField(g, TabSheet1, 3, 0, QStringLiteral("被投诉员工/回访人"), "EdtWaiterName");
    EdtTitle = addField(g, TabSheet1, 4, 0, QStringLiteral("投诉或回访标题"), "EdtTitle");
    g->addWidget(EdtTitle, 4, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("投诉或回访及处理内容"), TabSheet1), 5, 0, Qt::AlignRight | Qt::AlignTop);
    EdtContent = new QTextEdit(TabSheet1);
    EdtContent->setObjectName(QStringLiteral("EdtContent"));
    EdtContent->setToolTip(QStringLiteral("双击打开编辑器"));
    g->addWidget(EdtContent, 5, 1, 1, 3);
    ChkAudit = new QCheckBox(QStringLiteral("是否已处理"), TabSheet1);
    ChkAudit->setObjectName(QStringLiteral("ChkAudit"));
    ChkAudit->setMinimumHeight(32);
    g->addWidget(ChkAudit, 6, 1);
    EdtAuditor = addField(g, TabSheet1, 7, 0, QStringLiteral("处理人或审核员"), "EdtAuditor");
    EdtAuditDate = addField(g, TabSheet1, 7, 1, QStringLiteral("处理或审核日期"), "EdtAuditDate");
    g->setRowStretch(5, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    for (QLineEdit *e : {EdtCreateDate, EdtCardFaceID, EdtClientName, EdtPhone, EdtWaiterName, EdtTitle, EdtAuditor,
                         EdtAuditDate})
        watch(e);
    watch(EdtContent);
    // The combo box and the check box are not among the watched fields, so their change signals
    // call markPending directly.
    connect(CmbCpType, &QComboBox::currentTextChanged, this, [this] { markPending(); });
    connect(ChkAudit, &QCheckBox::toggled, this, [this] { markPending(); });
    // Mouse events on a QTextEdit arrive at its viewport, so the filter goes there and not on the
    // text edit itself.
    EdtContent->viewport()->installEventFilter(this);
    connect(btnChoiceClient, &QPushButton::clicked, this, &TFrmCs_PlaintVisiterLogDetail::btnChoiceClientClick);
}

Complaints TFrmCs_PlaintVisiterLogDetail::complaints()
{
    return Complaints(members::headOfficeOf(context().PubDM), context().clock, context().session);
}

bool TFrmCs_PlaintVisiterLogDetail::eventFilter(QObject *watched, QEvent *event)
{
    // The base window filters the whole application, so this can run
    // before the content field is made.
    if (event->type() == QEvent::MouseButtonDblClick && EdtContent && watched == EdtContent->viewport()) {
        EdtContentDblClick();
        // Returning true keeps the double click from also reaching the text edit's own handling.
        return true;
    }
    return TFrmCs_RecordDetail::eventFilter(watched, event);
}

void TFrmCs_PlaintVisiterLogDetail::EdtContentDblClick()
{
    RichTextDialog dlg(QStringLiteral("投诉或回访及处理内容"), EdtContent->toHtml(), this);
    // The content is replaced only when the editor is accepted; cancelling leaves the text
    // unchanged.
    if (dlg.exec() == QDialog::Accepted)
        EdtContent->setHtml(dlg.html());
}

void TFrmCs_PlaintVisiterLogDetail::fill(const Complaint &c)
{
    m_record = c;
    const int type = CmbCpType->findText(c.CpTypeID);
    // A type that is not in the list and is not empty is appended so that setCurrentText can
    // select it.
    if (type < 0 && !c.CpTypeID.isEmpty())
        CmbCpType->addItem(c.CpTypeID);
    CmbCpType->setCurrentText(c.CpTypeID);
    EdtCreateDate->setText(c.CreateDate);
    EdtCardFaceID->setText(c.CardFaceID);
    EdtClientName->setText(c.ClientName);
    EdtPhone->setText(c.Phone);
    EdtWaiterName->setText(c.WaiterName);
    EdtTitle->setText(c.Title);
    setRichText(EdtContent, c.Content);
    ChkAudit->setChecked(c.isHandled());
    EdtAuditor->setText(c.Auditor);
    EdtAuditDate->setText(c.AuditDate);
    EdtCardFaceID->setFocus();
}

void TFrmCs_PlaintVisiterLogDetail::showRow(int row)
{
    fill(m_rows.row(row));
}

void TFrmCs_PlaintVisiterLogDetail::showNewRecord()
{
    fill(complaints().newComplaint());
}

bool TFrmCs_PlaintVisiterLogDetail::deleteRow(int row)
{
    // The head office removal runs first, and its result is passed to dropRow with the row.
    return dropRow(m_rows, row, complaints().remove(m_rows.row(row).OpLsh));
}

Complaint TFrmCs_PlaintVisiterLogDetail::record() const
{
    // Starting from m_record keeps OpLsh and the card code and group, which have no box.
    Complaint c = m_record;
    c.CpTypeID = CmbCpType->currentText();
    c.CreateDate = EdtCreateDate->text().trimmed();
    c.CardFaceID = EdtCardFaceID->text().trimmed();
    // A number typed over the chosen card's is another member's, stored as
    // typed: the chosen card's code goes with its number.
    if (c.CardFaceID.compare(m_record.CardFaceID.trimmed(), Qt::CaseInsensitive) != 0) {
        c.CardCode.clear();
        c.CardGroupID.clear();
    }
    c.ClientName = EdtClientName->text();
    c.Phone = EdtPhone->text();
    c.WaiterName = EdtWaiterName->text();
    c.Title = EdtTitle->text();
    c.Content = richTextOf(EdtContent);
    // The handled state is stored as "y" or "n".
    c.isAudit = ChkAudit->isChecked() ? QStringLiteral("y") : QStringLiteral("n");
    c.Auditor = EdtAuditor->text();
    c.AuditDate = EdtAuditDate->text();
    return c;
}

void TFrmCs_PlaintVisiterLogDetail::btnChoiceClientClick()
{
    ClientChoice c;
    // A cancelled picker, or a client of any kind other than a member card, leaves the form
    // unchanged.
    if (!pickCustomer(QString(), &c) || !sameCode(c.ClientKind, QStringLiteral("MemberCard")))
        return;
    // The picker's code and name are shown at once. If the head office lookup fails or finds no
    // card, they stay shown, but m_record's card fields are not touched and markPending is not
    // called.
    EdtCardFaceID->setText(c.ClientCode);
    EdtClientName->setText(c.ClientName);
    std::optional<CardHolder> card;
    if (!runHeadOfficeLookup(context(), prompter(),
                             [&] { card = cardHolderByCode(context().PubDM.ZdAdoConn(), c.ClientCode); }))
        return;
    if (!card)
        return;
    // Setting m_record's face number means that record() finds the box matching it, and so keeps
    // this CardCode.
    m_record.CardCode = card->CardCode;
    m_record.CardFaceID = card->CardFaceID;
    m_record.CardGroupID = QStringLiteral("MemberCard");
    EdtCardFaceID->setText(card->CardFaceID);
    EdtClientName->setText(card->ClientName);
    markPending();
}

void TFrmCs_PlaintVisiterLogDetail::BtnSaveClick()
{
    const Complaint edited = record();
    // The form is checked before the head office is opened, so an incomplete form is refused
    // without a connection.
    if (const QString refusal = Complaints::check(edited); !refusal.isEmpty()) {
        prompter().information(refusal);
        return;
    }
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    const auto result = screenResult(prompter(), QStringLiteral("保存失败!"), [&] { return complaints().save(edited); });
    if (!result)
        return;
    // An entry the store does not save comes back with a message, which is shown; m_record stays
    // as it was.
    if (!result->saved()) {
        prompter().information(result->message);
        return;
    }
    // m_record becomes the entry the store returned, so keepSaved puts the stored values, not the
    // form's, into the model row.
    m_record = result->entry;
    keepSaved(m_rows, m_record);
}

} // namespace lumba::customer

#include "moc_UntCs_PlaintVisiterLogDetail.cpp"
