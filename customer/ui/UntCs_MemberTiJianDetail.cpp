/*
 * Edits one body check taken from the list's row model, on two pages: the measurement boxes, and
 * the doctor's opinion as rich text. fill copies a record into the boxes and keeps it in m_record.
 * record() starts from m_record and lays the boxes over it, so fields without a box survive an
 * edit. Enter in the customer or measurement boxes, the card-read buttons and the picker all run
 * the same member lookup. Saving needs the head office to open first.
 */
#include "customer/ui/UntCs_MemberTiJianDetail.h"

#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/Pickers.h"
#include "core/ui/ScreenAction.h"
#include "customer/ui/MemberCardReadButtons.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace lumba::customer {

TFrmCs_MemberTiJianDetail::TFrmCs_MemberTiJianDetail(AppContext &ctx, RowTableModel<BodyCheck> &rows, QWidget *parent)
    : TFrmCs_RecordDetail(ctx, parent, QStringLiteral("TFrmCs_MemberTiJianDetail"), QStringLiteral("会员体检")), m_rows(rows)
{
    resize(900, 640);
    pgc->setTabText(0, QStringLiteral(">> 体检项目"));
    QGridLayout *g = formGrid();
    EdtCardCode = addField(g, TabSheet1, 0, 0, QStringLiteral("客户编号"), "EdtCardCode");
    btnChoiceClient = new QPushButton(QStringLiteral("选择客户"), TabSheet1);
    btnChoiceClient->setObjectName(QStringLiteral("btnChoiceClient"));
    btnChoiceClient->setMinimumHeight(32);
    btnChoiceClient->setAutoDefault(false);
    btnChoiceClient->setFocusPolicy(Qt::NoFocus);
    g->addWidget(btnChoiceClient, 0, 2);
    cardButtons = new MemberCardReadButtons(ctx, prompter(), TabSheet1);
    g->addWidget(cardButtons, 0, 3, 1, 3);
    EdtClientName = addField(g, TabSheet1, 1, 0, QStringLiteral("客户姓名"), "EdtClientName");
    EdtCreateDate = addField(g, TabSheet1, 1, 1, QStringLiteral("体测日期"), "EdtCreateDate");
    const auto all = measurements();
    // Three measurements go on each grid row, starting at row 2, in column i % 3. Measurement 4
    // lands on row 2 + 4/3 = 3, column 1. Each box's object name is "Edt" followed by the
    // measurement's column.
    for (int i = 0; i < int(all.size()); ++i) {
        const QByteArray name = QByteArray("Edt") + all[i].column;
        QLineEdit *box = addField(g, TabSheet1, 2 + i / 3, i % 3, QString::fromUtf8(all[i].caption), name.constData());
        measurementBoxes << box;
    }
    // This is the first grid row below the measurements, with the count rounded up to whole rows.
    // With 7 measurements they fill rows 2 to 4, and after is 2 + 9/3 = 5.
    const int after = 2 + (int(all.size()) + 2) / 3;
    EdtMemo = addField(g, TabSheet1, after, 0, QStringLiteral("备注"), "EdtMemo");
    // The memo box is placed again so that it spans five columns from column 1, across the width
    // of the measurement rows.
    g->addWidget(EdtMemo, after, 1, 1, 5);
    EdtOperator = addField(g, TabSheet1, after + 1, 0, QStringLiteral("操作员"), "EdtOperator");
    g->setRowStretch(after + 2, 1);
    for (int c : {1, 3, 5})
        g->setColumnStretch(c, 1);

    auto *opinion = new QWidget(pgc);
    opinion->setObjectName(QStringLiteral("TabSheet2"));
    auto *opinionLayout = new QVBoxLayout(opinion);
    EdtOperateLog = new QTextEdit(opinion);
    EdtOperateLog->setObjectName(QStringLiteral("EdtOperateLog"));
    opinionLayout->addWidget(new QLabel(QStringLiteral("医生意见"), opinion));
    opinionLayout->addWidget(EdtOperateLog, 1);
    pgc->addTab(opinion, QStringLiteral(">> 医生意见"));

    // Enter in any of these looks the customer number up.
    QList<QLineEdit *> lookUpBoxes{EdtCardCode, EdtClientName, EdtCreateDate, EdtMemo};
    lookUpBoxes << measurementBoxes;
    for (QLineEdit *e : lookUpBoxes)
        watch(e);
    watch(EdtOperator);
    watch(EdtOperateLog);
    // Enter in a lookup box runs the card lookup. In any other watched field it moves focus to the
    // next child.
    enter = [this, lookUpBoxes](QLineEdit *field) {
        if (lookUpBoxes.contains(field))
            EdtCardCodeKeyDown();
        else
            focusNextChild();
    };
    // The card-read buttons write into the customer number box and then run the same lookup as
    // Enter.
    cardButtons->cardField = EdtCardCode;
    cardButtons->lookUp = [this](const QString &) { EdtCardCodeKeyDown(); };
    connect(btnChoiceClient, &QPushButton::clicked, this, &TFrmCs_MemberTiJianDetail::btnChoiceClientClick);
}

BodyChecks TFrmCs_MemberTiJianDetail::checks()
{
    return BodyChecks(context().operatorDesk());
}

void TFrmCs_MemberTiJianDetail::fill(const BodyCheck &c)
{
    m_record = c;
    EdtCardCode->setText(c.CardFaceID);
    EdtClientName->setText(c.ClientName);
    EdtCreateDate->setText(c.CreateDate);
    const auto all = measurements();
    // measurementBoxes is kept in measurements() order, so index i pairs each box with its field
    // pointer.
    for (int i = 0; i < int(all.size()); ++i)
        measurementBoxes[i]->setText(c.*(all[i].field));
    EdtMemo->setText(c.Memo);
    EdtOperator->setText(c.Operator);
    setRichText(EdtOperateLog, c.OperateLog);
    // Every fill returns to the first page with focus on the customer number.
    pgc->setCurrentIndex(0);
    EdtCardCode->setFocus();
}

void TFrmCs_MemberTiJianDetail::showRow(int row)
{
    fill(m_rows.row(row));
}

void TFrmCs_MemberTiJianDetail::showNewRecord()
{
    fill(checks().newCheck());
}

bool TFrmCs_MemberTiJianDetail::deleteRow(int row)
{
    // The store removal runs before dropRow is called, and its result is handed to dropRow along
    // with the row.
    return dropRow(m_rows, row, checks().remove(m_rows.row(row).TjOpLsh));
}

BodyCheck TFrmCs_MemberTiJianDetail::record() const
{
    // Starting from m_record keeps the key TjOpLsh and any field that has no box in this window.
    BodyCheck c = m_record;
    // The number and the date are trimmed. The name, the measurements and the memo are stored as
    // typed.
    c.CardFaceID = EdtCardCode->text().trimmed();
    c.ClientName = EdtClientName->text();
    c.CreateDate = EdtCreateDate->text().trimmed();
    const auto all = measurements();
    for (int i = 0; i < int(all.size()); ++i)
        c.*(all[i].field) = measurementBoxes[i]->text();
    c.Memo = EdtMemo->text();
    c.Operator = EdtOperator->text();
    c.OperateLog = richTextOf(EdtOperateLog);
    return c;
}

void TFrmCs_MemberTiJianDetail::EdtCardCodeKeyDown()
{
    takeMember(m_record, EdtCardCode, EdtClientName);
}

void TFrmCs_MemberTiJianDetail::btnChoiceClientClick()
{
    // The lookup runs only when the picker has put a number into the box.
    if (pickCardInto(EdtCardCode))
        EdtCardCodeKeyDown();
}

void TFrmCs_MemberTiJianDetail::BtnSaveClick()
{
    // The check is kept on the store, but saving needs the head office.
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    // The edited record and the result of BodyChecks::check go to saveChecked together.
    // saveChecked stores through checks().save and keeps m_record and the model row in step.
    const BodyCheck edited = record();
    saveChecked(m_rows, m_record, edited, BodyChecks::check(edited), [this](BodyCheck &c) { return checks().save(c); });
}

} // namespace lumba::customer

#include "moc_UntCs_MemberTiJianDetail.cpp"
