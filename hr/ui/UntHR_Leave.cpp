/*
 * Serves the leave-bill list screen on top of HrBillList, with ten columns keyed by KqID, a loader
 * and the leave editor. The loader gets either a filter from the query panel or none, and picks
 * what to list from that. Add opens TFrmHR_LeaveDetail in "add" mode through showEditor, and
 * editing the current row opens it in "mod" mode. Delete hands the base class the bill's approval
 * flag and a remover that deletes by KqID through LeaveBills.
 */
#include "hr/ui/UntHR_Leave.h"
#include "core/Clock.h"
#include "hr/HrQuery.h"
#include "hr/ui/UntHR_LeaveDetail.h"

namespace lumba::hr {

namespace {

QList<RowColumn<LeaveBill>> leaveColumns()
{
    using L = const LeaveBill &;
    // Each column reads one LeaveBill field; only the first converts, turning isAudit into its
    // state text through auditStateText.
    return {{QStringLiteral("状态"), [](L b) -> Cell { return auditStateText(b.isAudit); }},
            {QStringLiteral("工号"), [](L b) -> Cell { return b.EmployeSN; }},
            {QStringLiteral("姓名"), [](L b) -> Cell { return b.EmployeName; }},
            {QStringLiteral("申请日期"), [](L b) -> Cell { return b.CreateDate; }},
            {QStringLiteral("批准日期"), [](L b) -> Cell { return b.AuditDate; }},
            {QStringLiteral("开始日期"), [](L b) -> Cell { return b.StartDate; }},
            {QStringLiteral("开始时间"), [](L b) -> Cell { return b.StartTime; }},
            {QStringLiteral("结束日期"), [](L b) -> Cell { return b.EndDate; }},
            {QStringLiteral("结束时间"), [](L b) -> Cell { return b.EndTime; }},
            {QStringLiteral("请假原因"), [](L b) -> Cell { return b.Reason; }}};
}

} // namespace

TFrmHR_Leave::TFrmHR_Leave(AppContext &ctx, QWidget *parent)
    : HrBillList<LeaveBill>(ctx, parent, QStringLiteral("请假管理"), QueryPage::Leave,
                            {QStringLiteral("员工请假明细表"), QString()}, leaveColumns(),
                            [](const LeaveBill &b) { return b.KqID; })
{
    setObjectName(QStringLiteral("TFrmHR_Leave"));
    // With a filter, LeaveBills::list applies it; without one, LeaveBills::month lists the month
    // of today's date from the context clock.
    setLoader([this](const SqlFilter *filter) {
        LeaveBills bills(db(), context().clock);
        return filter ? bills.list(*filter) : bills.month(context().clock.today());
    });
}

void TFrmHR_Leave::ShowDetailFrom(const QString &mode)
{
    showEditor<TFrmHR_LeaveDetail>(mode);
}

void TFrmHR_Leave::btnAddClick()
{
    ShowDetailFrom(QStringLiteral("add"));
}

void TFrmHR_Leave::btnDelClick()
{
    // The first lambda reports whether the bill is approved; the second builds a fresh LeaveBills
    // and removes the bill by its KqID.
    deleteCurrent([](const LeaveBill &b) { return b.isAudit; },
                  [this](const LeaveBill &b) { return LeaveBills(db(), context().clock).remove(b.KqID); });
}

} // namespace lumba::hr

#include "moc_UntHR_Leave.cpp"
