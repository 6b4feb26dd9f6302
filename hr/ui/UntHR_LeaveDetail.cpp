/*
 * Builds and runs the leave-bill editor on top of HrBillEditor. build lays the controls out on
 * TabSheet1 and connects each control's change signal to markEditing. showFields writes a bill
 * into the controls, and shownBill reads them back over the stored m_bill, so fields with no
 * control keep their stored values. ApplyAuditState locks the form and hides save, approval and
 * employee pick once m_bill is approved. Save, approval and employee pick each go through
 * LeaveBills and report failures through the prompter; a successful save or approval calls
 * storeBack with the bill's KqID.
 */
#include "hr/ui/UntHR_LeaveDetail.h"
#include "hr/HrBaseData.h"
#include "hr/ui/HrPickers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTextEdit>

namespace lumba::hr {

TFrmHR_LeaveDetail::TFrmHR_LeaveDetail(AppContext &ctx, RowTableModel<LeaveBill> &rows, int currentRow, QWidget *parent)
    : HrBillEditor(ctx, parent, &rows, currentRow, QStringLiteral("请假登记"))
{
    build();
}

// Gives the base no row model and row 0, so this editor works on a single bill rather than on a
// list.
TFrmHR_LeaveDetail::TFrmHR_LeaveDetail(AppContext &ctx, QWidget *parent)
    : HrBillEditor(ctx, parent, nullptr, 0, QStringLiteral("请假登记"))
{
    build();
}

void TFrmHR_LeaveDetail::build()
{
    setObjectName(QStringLiteral("TFrmHR_LeaveDetail"));
    resize(800, 560);

    BillForm form(TabSheet1);
    // Makes a line edit on TabSheet1 with the given object name, so it can be found by name.
    auto line = [&](const char *name) {
        auto *e = new QLineEdit(TabSheet1);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    // pickerField returns the line edit and fills btnEmploye; the form row takes the edit's parent
    // widget rather than the edit itself.
    EdtEmployeSN = pickerField(TabSheet1, "EdtEmployeSN", "btnEmploye", &btnEmploye);
    form.add(QStringLiteral("工号"), EdtEmployeSN->parentWidget());
    EdtEmployeName = form.add(QStringLiteral("姓名"), readOnlyField(TabSheet1, "EdtEmployeName"));
    cbxLeaveType = form.add(QStringLiteral("请假类型"), new QComboBox(TabSheet1));
    cbxLeaveType->setObjectName(QStringLiteral("cbxLeaveType"));
    cbxLeaveState = form.add(QStringLiteral("请假状态"), new QComboBox(TabSheet1));
    cbxLeaveState->setObjectName(QStringLiteral("cbxLeaveState"));
    // The item data is the LeaveState value that shownBill stores, and showFields picks index 1
    // only for ByTime, so the order must stay ByDay first, ByTime second.
    cbxLeaveState->addItem(QStringLiteral("按天请"), LeaveState::ByDay);
    cbxLeaveState->addItem(QStringLiteral("按时请"), LeaveState::ByTime);
    EdtCreateDate = form.add(QStringLiteral("申请日期"), billDateEdit(TabSheet1, "EdtCreateDate"));
    EdtStartDate = form.add(QStringLiteral("开始日期"), billDateEdit(TabSheet1, "EdtStartDate"));
    EdtEndDate = form.add(QStringLiteral("结束日期"), billDateEdit(TabSheet1, "EdtEndDate"));
    form.note(QStringLiteral("格式：yyyy-mm-dd"));
    EdtStartTime = form.add(QStringLiteral("开始时间"), line("EdtStartTime"));
    EdtEndTime = form.add(QStringLiteral("结束时间"), line("EdtEndTime"));
    form.note(QStringLiteral("格式：HH:mm    [始时间和结束时间请采用24小时制,时间格式为HH:mm]"));
    EdtReason = form.add(QStringLiteral("事由"), line("EdtReason"), 2);
    EdtMemo = form.add(QStringLiteral("备注"), new QTextEdit(TabSheet1), 2);
    EdtMemo->setObjectName(QStringLiteral("EdtMemo"));
    EdtMemo->setAcceptRichText(false);
    EdtMemo->setMaximumHeight(80);
    EdtAuditor = form.add(QStringLiteral("批准人"), line("EdtAuditor"));
    EdtAuditDate = form.add(QStringLiteral("批准日期"), billDateEdit(TabSheet1, "EdtAuditDate", true));
    EdtOperator = form.add(QStringLiteral("填单人"), readOnlyField(TabSheet1, "EdtOperator"));
    m_page->addLayout(form.grid());
    m_page->addStretch(1);

    connect(btnPrior, &QPushButton::clicked, this, &TFrmHR_LeaveDetail::btnPriorClick);
    connect(btnNext, &QPushButton::clicked, this, &TFrmHR_LeaveDetail::btnNextClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmHR_LeaveDetail::BtnSaveClick);
    connect(btnAudit, &QPushButton::clicked, this, &TFrmHR_LeaveDetail::btnAuditClick);
    connect(btnEmploye, &QPushButton::clicked, this, &TFrmHR_LeaveDetail::btnEmployeClick);
    // 请假状态 enables the time boxes exactly for "按时请".
    connect(cbxLeaveState, &QComboBox::currentIndexChanged, this, [this] {
        markEditing();
        ApplyAuditState();
    });
    // Every line edit and date edit on the page marks the record changed; textEdited fires only on
    // user typing, not on the setText calls in showFields.
    for (QLineEdit *e : TabSheet1->findChildren<QLineEdit *>())
        connect(e, &QLineEdit::textEdited, this, [this] { markEditing(); });
    for (QDateEdit *d : TabSheet1->findChildren<QDateEdit *>())
        connect(d, &QDateEdit::dateChanged, this, [this] { markEditing(); });
    connect(cbxLeaveType, &QComboBox::currentIndexChanged, this, [this] { markEditing(); });
    connect(EdtMemo, &QTextEdit::textChanged, this, [this] { markEditing(); });
}

void TFrmHR_LeaveDetail::fillLookups()
{
    // Each leave type is added with its name as text and its id as item data, which showFields
    // looks up with findData.
    runQuietly(QStringLiteral("leave types"), [&] {
        for (const CodeItem &t : HrBaseData(db(), context().clock).items(CodeList::LeaveType))
            cbxLeaveType->addItem(t.name, t.id);
    });
}

void TFrmHR_LeaveDetail::showFields(const LeaveBill &b)
{
    const QDate today = context().clock.today();
    EdtEmployeSN->setText(b.EmployeSN);
    EdtEmployeName->setText(b.EmployeName);
    // findData returns -1 for an unknown or empty type id, which leaves no type selected;
    // shownBill then stores an empty id and name.
    cbxLeaveType->setCurrentIndex(cbxLeaveType->findData(b.LeaveTypeID));
    // Any state other than ByTime, an empty one included, shows as by day.
    cbxLeaveState->setCurrentIndex(b.LeaveState == LeaveState::ByTime ? 1 : 0);
    showDate(EdtCreateDate, b.CreateDate, today);
    showDate(EdtStartDate, b.StartDate, today);
    showDate(EdtEndDate, b.EndDate, today);
    EdtStartTime->setText(b.StartTime);
    EdtEndTime->setText(b.EndTime);
    EdtReason->setText(b.Reason);
    EdtMemo->setPlainText(b.Memo);
    EdtAuditor->setText(b.Auditor);
    showDate(EdtAuditDate, b.AuditDate, today);
    EdtOperator->setText(b.Operator);
}

LeaveBill TFrmHR_LeaveDetail::shownBill() const
{
    // Starting from m_bill keeps the fields with no control, such as KqID, the employee and
    // isAudit; the employee changes only through btnEmployeClick.
    LeaveBill b = m_bill;
    // An index below 0 means no type is chosen, so both the id and the name become empty.
    b.LeaveTypeID = cbxLeaveType->currentIndex() < 0 ? QString() : cbxLeaveType->currentData().toString();
    b.LeaveTypeName = cbxLeaveType->currentIndex() < 0 ? QString() : cbxLeaveType->currentText();
    b.LeaveState = cbxLeaveState->currentData().toString();
    b.CreateDate = dateOf(EdtCreateDate);
    b.StartDate = dateOf(EdtStartDate);
    b.EndDate = dateOf(EdtEndDate);
    // The times, reason and approver are trimmed, while the memo is kept exactly as typed.
    b.StartTime = EdtStartTime->text().trimmed();
    b.EndTime = EdtEndTime->text().trimmed();
    b.Reason = EdtReason->text().trimmed();
    b.Memo = EdtMemo->toPlainText();
    b.Auditor = EdtAuditor->text().trimmed();
    b.AuditDate = dateOf(EdtAuditDate);
    return b;
}

void TFrmHR_LeaveDetail::ApplyAuditState()
{
    const bool open = !m_bill.isAudit;
    const QList<QWidget *> billArea = {cbxLeaveType, cbxLeaveState, EdtCreateDate, EdtStartDate, EdtEndDate,
                                       EdtReason,    EdtMemo,       EdtAuditor,    EdtAuditDate};
    for (QWidget *w : billArea)
        w->setEnabled(open);
    // For an open bill with 按时请 chosen, both time boxes are enabled; with 按天请, or on an approved
    // bill, both stay disabled.
    const bool byTime = cbxLeaveState->currentData().toString() == LeaveState::ByTime;
    EdtStartTime->setEnabled(open && byTime);
    EdtEndTime->setEnabled(open && byTime);
    btnDel->setEnabled(open);
    BtnSave->setEnabled(open);
    imgOpen->setVisible(open);
    imgAudit->setVisible(!open);
    btnAudit->setVisible(open);
    btnEmploye->setVisible(open);
}

void TFrmHR_LeaveDetail::moveTo(int row, const QString &refusal)
{
    // While isEditing is true, the given message is shown and the row stays put; otherwise showRow
    // moves to the row.
    if (isEditing()) {
        prompter().information(refusal);
        return;
    }
    showRow(row);
}

void TFrmHR_LeaveDetail::btnPriorClick()
{
    moveTo(currentRow() - 1, QStringLiteral("请先保存数据!"));
}

void TFrmHR_LeaveDetail::btnNextClick()
{
    moveTo(currentRow() + 1, QStringLiteral("请先保存!"));
}

void TFrmHR_LeaveDetail::btnEmployeClick()
{
    const EmployeeChoice chosen = HrEmployeePicker().pickEmployee(context(), this);
    // An empty EmployeSN means no employee was chosen, and the bill is left unchanged.
    if (chosen.EmployeSN.isEmpty())
        return;
    // takeEmployee works on a copy of the shown bill, so m_bill and the two employee fields change
    // only when it succeeds.
    LeaveBill b = shownBill();
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"),
                         [&] { LeaveBills(db(), context().clock).takeEmployee(b, billEmployee(chosen)); }))
        return;
    m_bill = b;
    EdtEmployeSN->setText(b.EmployeSN);
    EdtEmployeName->setText(b.EmployeName);
    // A picked employee counts as a change: the state becomes Insert for a new bill and Edit for a
    // stored one.
    m_state = isInserting() ? State::Insert : State::Edit;
}

void TFrmHR_LeaveDetail::BtnSaveClick()
{
    // With nothing changed, nothing is written and no message is shown.
    if (!isEditing())
        return;
    const LeaveBill b = shownBill();
    Refusal refusal;
    const QString title = QStringLiteral("保存");
    const auto outcome = screenResult(
        prompter(), QStringLiteral("保存失败!"),
        [&] { return LeaveBills(db(), context().clock).save(b, isInserting(), &refusal); }, Prompter::Icon::Information,
        title);
    // An empty outcome means the call failed and was already reported; tellWrite reports any
    // refusal from save, and only when both pass does the bill get stored back.
    if (!outcome || !tellWrite(*outcome, refusal, QStringLiteral("保存失败!"), title))
        return;
    storeBack(b.KqID);
    prompter().information(QStringLiteral("保存成功!"), title);
}

void TFrmHR_LeaveDetail::btnAuditClick()
{
    // Right 789 is checked on every press; if the check itself fails, the screen is left as it
    // was.
    const auto right = screenResult(prompter(), QStringLiteral("操作失败!"), [&] { return HasRight(789); });
    if (!right)
        return;
    if (!*right) {
        prompter().information(QStringLiteral("您未有审核权限,不能执行此操作!"), QStringLiteral("保存"));
        ApplyAuditState();
        return;
    }
    // A bill that is not stored yet cannot be approved until it has been saved.
    if (isInserting()) {
        prompter().information(QStringLiteral("请先保存数据!"));
        return;
    }
    if (!prompter().question(QStringLiteral("确认请假批准生效吗?")))
        return;
    const LeaveBill b = shownBill();
    Refusal refusal;
    const QString title = QStringLiteral("审核");
    const auto outcome = screenResult(
        prompter(), QStringLiteral("审核失败!"),
        [&] { return LeaveBills(db(), context().clock).approve(b, isEditing(), context().session.employeName(), &refusal); },
        Prompter::Icon::Information, title);
    if (outcome && tellWrite(*outcome, refusal, QStringLiteral("审核失败!"), title)) {
        storeBack(b.KqID);
        prompter().information(QStringLiteral("审核成功!"), title);
    }
    // Runs whether the approval succeeded or not, so the controls follow m_bill either way.
    ApplyAuditState();
}

} // namespace lumba::hr

#include "moc_UntHR_LeaveDetail.cpp"
