/*
 * Lists technicians' open leave bills and returns the selected technician from leave. On the first
 * show it runs the opening routines and then fills the list. Each refresh first returns the leaves
 * that have ended and then reloads the open ones. The return button returns the selected bill's
 * technician, refreshes, and reports the outcome.
 */
#include "hr/ui/UntHR_CancelHoliday.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "hr/LeaveReturns.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::hr {

namespace {

QList<RowColumn<LeaveBill>> openLeaveColumns()
{
    using L = const LeaveBill &;
    return {{QStringLiteral("工号"), [](L b) -> Cell { return b.EmployeSN; }},
            {QStringLiteral("姓名"), [](L b) -> Cell { return b.EmployeName; }},
            {QStringLiteral("部门名称"), [](L b) -> Cell { return b.DepartmentName; }},
            {QStringLiteral("请假类型"), [](L b) -> Cell { return b.KqType; }},
            {QStringLiteral("开始日期"), [](L b) -> Cell { return b.StartDate; }},
            {QStringLiteral("开始时间"), [](L b) -> Cell { return b.StartTime; }},
            {QStringLiteral("结束日期"), [](L b) -> Cell { return b.EndDate; }},
            {QStringLiteral("结束时间"), [](L b) -> Cell { return b.EndTime; }},
            {QStringLiteral("请假原因"), [](L b) -> Cell { return b.Reason; }},
            {QStringLiteral("批准人"), [](L b) -> Cell { return b.Auditor; }}};
}

} // namespace

TFrmHR_CancelHoliday::TFrmHR_CancelHoliday(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmHR_CancelHoliday"));
    setWindowTitle(QStringLiteral("技师销假"));
    pgc->setTabText(0, QStringLiteral("技师销假"));
    btnAdd->setText(QStringLiteral("技师请假销假"));
    // Only the add button, relabelled, is used; delete and save are hidden.
    btnDel->hide();
    BtnSave->hide();

    auto *page = new QVBoxLayout(TabSheet1);
    page->setContentsMargins(2, 2, 2, 2);
    // Rows are keyed by KqID, which btnAddClick reads to return the selected bill.
    m_model = new RowTableModel<LeaveBill>(openLeaveColumns(), [](const LeaveBill &b) { return b.KqID; }, this);
    grid = makeRowGrid(TabSheet1, QStringLiteral("grid"));
    grid->setModel(m_model);
    page->addWidget(grid);

    connect(btnAdd, &QPushButton::clicked, this, &TFrmHR_CancelHoliday::btnAddClick);
}

void TFrmHR_CancelHoliday::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    // m_opened makes the opening routines run only on the first show, not each time the window is
    // shown again.
    if (m_opened)
        return;
    m_opened = true;
    // Runs before the first listing, so the grid shows the leaves as they stand after the
    // routines.
    runQuietly(QStringLiteral("leave routines"), [&] { LeaveReturns(db(), context().clock).applyOnOpening(); });
    RefreshLeaveList();
}

void TFrmHR_CancelHoliday::RefreshLeaveList()
{
    LeaveReturns returns(db(), context().clock);
    runQuietly(QStringLiteral("leave return"), [&] { returns.returnEnded(); });
    // setRows runs only after openLeaves has returned, so a failed load leaves the previous rows
    // in place.
    runQuietly(QStringLiteral("open leaves"), [&] { m_model->setRows(returns.openLeaves()); });
    grid->resizeColumnsToContents();
    // Selecting the first row gives btnAddClick a current row to act on.
    if (m_model->rowCount() > 0)
        grid->selectRow(0);
}

void TFrmHR_CancelHoliday::btnAddClick()
{
    if (m_model->rowCount() == 0)
        return;
    // With no current index the first row is used, so a non-empty list always yields a bill to
    // return.
    const int row = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
    const QString kqId = m_model->row(row).KqID;
    const auto outcome = screenResult(prompter(), QStringLiteral("销假失败!"),
                                      [&] { return LeaveReturns(db(), context().clock).returnTechnician(kqId); });
    if (!outcome)
        return;
    // The list is refreshed before any message and even when the return failed, so the grid
    // already matches the database when the user reads the result.
    RefreshLeaveList();
    // An Approved outcome from returnTechnician is reported with kAlreadyReturnedText, and any
    // outcome other than Done or Approved is reported as 销假失败!.
    if (*outcome == BillWrite::Done)
        prompter().information(QStringLiteral("销假成功!"));
    else if (*outcome == BillWrite::Approved)
        prompter().information(kAlreadyReturnedText);
    else
        prompter().information(QStringLiteral("销假失败!"));
}

} // namespace lumba::hr

#include "moc_UntHR_CancelHoliday.cpp"
