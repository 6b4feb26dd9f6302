/*
 * Lists employees' department moves through HrStaffList, keyed by MoveSN, with
 * TFrmHR_DepartmentMoveDetail as the editor. Without a filter the loader shows the current month's
 * moves, otherwise the query panel's selection. setActions supplies a factory for a new move in
 * the session's hotel and the current NodeCode, and a removal by MoveSN.
 */
#include "hr/ui/UntHR_DepartmentMove.h"
#include "core/Clock.h"
#include "hr/HrQuery.h"

#include <QGroupBox>

namespace lumba::hr {

namespace {

// The order of entries is the grid's column order: old department and post first, then the new
// ones.
QList<RowColumn<DepartmentMove>> moveColumns()
{
    using M = const DepartmentMove &;
    return {{QStringLiteral("工号"), [](M b) -> Cell { return b.EmployeSN; }},
            {QStringLiteral("姓名"), [](M b) -> Cell { return b.EmployeName; }},
            {QStringLiteral("原部门"), [](M b) -> Cell { return b.DepartmentName; }},
            {QStringLiteral("原职位"), [](M b) -> Cell { return b.EmployeTypeName; }},
            {QStringLiteral("现部门"), [](M b) -> Cell { return b.NewDepartmentName; }},
            {QStringLiteral("现职位"), [](M b) -> Cell { return b.NewEmployeTypeName; }},
            {QStringLiteral("日期"), [](M b) -> Cell { return b.CreateDate; }}};
}

} // namespace

TFrmHR_DepartmentMove::TFrmHR_DepartmentMove(AppContext &ctx, QWidget *parent)
    : HrStaffList<DepartmentMove, TFrmHR_DepartmentMoveDetail>(ctx, parent, QStringLiteral("员工调动管理"), QueryPage::DepartmentMove, {QStringLiteral("员工调动信息报表")}, moveColumns(),
                                               [](const DepartmentMove &b) { return b.MoveSN; })
{
    setObjectName(QStringLiteral("TFrmHR_DepartmentMove"));
    GroupBox1->setTitle(QStringLiteral("员工调动管理"));
    setLoader([this](const SqlFilter *filter) {
        StaffChanges changes(db(), context().clock);
        return filter ? changes.moves(*filter) : changes.movesOfMonth(context().clock.today());
    });
    // NodeCode is read when the action runs, so a new move takes the tree node selected at that
    // moment.
    setActions([this] { return StaffChanges(db(), context().clock).newMove(context().session.hotelId(), NodeCode); },
               [this](const DepartmentMove &b) { StaffChanges(db(), context().clock).removeMove(b.MoveSN); });
}

} // namespace lumba::hr

#include "moc_UntHR_DepartmentMove.cpp"
