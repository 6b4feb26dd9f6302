/*
 * Edits one member leave record on a single form page. fill shows a MemberLeave and keeps it as
 * m_record; record() rebuilds it from the fields on top of that copy. The card lookup writes the
 * card's keys and holder into m_record and keeps the found member in m_looked. Saving checks the
 * edited record against the typed card number and the lookup, opens the head office connection,
 * and saves inside a CrossDbTransaction that is committed only when the save succeeds. The saved
 * record then replaces m_record and goes back into the shared rows.
 */
#include "customer/ui/UntCs_MemberLeaveDetail.h"

#include "core/CrossDbTransaction.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/Pickers.h"
#include "core/ui/ScreenAction.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace lumba::customer {

TFrmCs_MemberLeaveDetail::TFrmCs_MemberLeaveDetail(AppContext &ctx, RowTableModel<MemberLeave> &rows, QWidget *parent)
    : TFrmCs_RecordDetail(ctx, parent, QStringLiteral("TFrmCs_MemberLeaveDetail"), QStringLiteral("会员请假")), m_rows(rows)
{
    resize(760, 420);
    QGridLayout *g = formGrid();
    EdtCardCode = addField(g, TabSheet1, 0, 0, QStringLiteral("卡面编号"), "EdtCardCode");
    btnChoiceClient = new QPushButton(QStringLiteral("选择客户"), TabSheet1);
    btnChoiceClient->setObjectName(QStringLiteral("btnChoiceClient"));
    btnChoiceClient->setMinimumHeight(32);
    btnChoiceClient->setAutoDefault(false);
    btnChoiceClient->setFocusPolicy(Qt::NoFocus);
    g->addWidget(btnChoiceClient, 0, 2);
    EdtClientName = addField(g, TabSheet1, 1, 0, QStringLiteral("客户姓名"), "EdtClientName");
    // The name comes only from the card lookup, so the field cannot be edited and focus skips it.
    EdtClientName->setReadOnly(true);
    EdtClientName->setFocusPolicy(Qt::NoFocus);
    EdtPhone = addField(g, TabSheet1, 1, 1, QStringLiteral("联系电话"), "EdtPhone");
    EdtStartDate = addField(g, TabSheet1, 2, 0, QStringLiteral("开始日期"), "EdtStartDate");
    EdtEndDate = addField(g, TabSheet1, 2, 1, QStringLiteral("结束日期"), "EdtEndDate");
    EdtTitle = addField(g, TabSheet1, 3, 0, QStringLiteral("请假原因"), "EdtTitle");
    g->addWidget(EdtTitle, 3, 1, 1, 3);
    EdtAuditor = addField(g, TabSheet1, 4, 0, QStringLiteral("审核员"), "EdtAuditor");
    EdtAuditDate = addField(g, TabSheet1, 4, 1, QStringLiteral("审核日期"), "EdtAuditDate");
    EdtOperator = addField(g, TabSheet1, 5, 0, QStringLiteral("操作员"), "EdtOperator");
    EdtCreateDate = addField(g, TabSheet1, 5, 1, QStringLiteral("登记日期"), "EdtCreateDate");
    g->setRowStretch(6, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    for (QLineEdit *e : {EdtCardCode, EdtClientName, EdtPhone, EdtStartDate, EdtEndDate, EdtTitle, EdtAuditor,
                         EdtAuditDate, EdtOperator, EdtCreateDate})
        watch(e);
    enter = [this](QLineEdit *field) {
        if (field == EdtCardCode)
            EdtCardCodeKeyDown();
        else
            focusNextChild();
    };
    connect(btnChoiceClient, &QPushButton::clicked, this, &TFrmCs_MemberLeaveDetail::btnChoiceClientClick);
}

void TFrmCs_MemberLeaveDetail::fill(const MemberLeave &leave)
{
    m_record = leave;
    // Showing another record drops the previous lookup, so neither the check nor the save can use
    // a card found for a different record.
    m_looked.reset();
    EdtCardCode->setText(leave.CardFaceID);
    EdtClientName->setText(leave.ClientName);
    EdtPhone->setText(leave.Phone);
    EdtStartDate->setText(leave.StartDate);
    EdtEndDate->setText(leave.EndDate);
    EdtTitle->setText(leave.Title);
    EdtAuditor->setText(leave.Auditor);
    EdtAuditDate->setText(leave.AuditDate);
    EdtOperator->setText(leave.Operator);
    EdtCreateDate->setText(leave.CreateDate);
    EdtCardCode->setFocus();
}

void TFrmCs_MemberLeaveDetail::showRow(int row)
{
    fill(m_rows.row(row));
}

void TFrmCs_MemberLeaveDetail::showNewRecord()
{
    MemberLeave leave;
    // If creating the new record fails, a default MemberLeave is shown instead.
    runScreenAction(prompter(), QStringLiteral("操作失败!"),
                    [&] { leave = MemberLeaves(context().operatorDesk()).newLeave(); });
    fill(leave);
}

bool TFrmCs_MemberLeaveDetail::deleteRow(int row)
{
    // The store's remove, keyed by OpLsh, runs before dropRow receives its outcome.
    return dropRow(m_rows, row, MemberLeaves(context().operatorDesk()).remove(m_rows.row(row).OpLsh));
}

MemberLeave TFrmCs_MemberLeaveDetail::record() const
{
    // The card fields are not read from the number field; they come from m_record as the lookup
    // set them. The typed number is passed separately to check and save.
    MemberLeave l = m_record;
    l.ClientName = EdtClientName->text();
    l.Phone = EdtPhone->text();
    l.StartDate = EdtStartDate->text().trimmed();
    l.EndDate = EdtEndDate->text().trimmed();
    l.Title = EdtTitle->text();
    l.Auditor = EdtAuditor->text();
    l.AuditDate = EdtAuditDate->text();
    l.Operator = EdtOperator->text();
    l.CreateDate = EdtCreateDate->text().trimmed();
    return l;
}

void TFrmCs_MemberLeaveDetail::lookUpCard()
{
    const auto found = lookUpMember(EdtCardCode);
    // If nothing is found, both the record and the fields stay as they were.
    if (!found)
        return;
    m_looked = found;
    m_record.CardCode = found->CardCode;
    m_record.CardFaceID = found->CardFaceID;
    m_record.CardGroupID = found->CardGroupID;
    m_record.ClientName = found->ClientName;
    EdtClientName->setText(found->ClientName);
    // The card keys changed in m_record, which no watched field shows, so the form is marked as
    // having unsaved changes.
    markPending();
    EdtPhone->setFocus();
}

void TFrmCs_MemberLeaveDetail::EdtCardCodeKeyDown()
{
    lookUpCard();
}

void TFrmCs_MemberLeaveDetail::btnChoiceClientClick()
{
    // The lookup runs only when the picker reports that it put a card number into the field.
    if (pickCardInto(EdtCardCode))
        lookUpCard();
}

void TFrmCs_MemberLeaveDetail::BtnSaveClick()
{
    const MemberLeave edited = record();
    // A non-empty text from the check is the reason for refusing; it is shown and nothing is
    // saved.
    if (const QString refusal = MemberLeaves::check(edited, EdtCardCode->text(), m_looked); !refusal.isEmpty()) {
        prompter().information(refusal);
        return;
    }
    // The save needs the head office connection; if it cannot be opened, the save stops here.
    if (!context().PubDM.openHeadOffice(&prompter()))
        return;
    const MemberLeaves leaves(context().operatorDesk());
    const auto result = screenResult(prompter(), QStringLiteral("保存失败!"), [&] {
        CrossDbTransaction work(context().PubDM);
        LeaveSave saved = leaves.save(work, edited, EdtCardCode->text(), m_looked);
        // commit is reached only for a saved result; a refused save returns from the action
        // without it.
        if (saved.saved())
            work.commit();
        return saved;
    });
    // An empty result means the action itself failed, rather than the store refusing.
    if (!result)
        return;
    // The store refused the save, and its message gives the reason.
    if (!result->saved()) {
        prompter().information(result->message);
        return;
    }
    // The record the store returns replaces the one being edited before keepSaved puts it into the
    // rows.
    m_record = result->leave;
    keepSaved(m_rows, m_record);
}

} // namespace lumba::customer

#include "moc_UntCs_MemberLeaveDetail.cpp"
