/*
 * Configures the dismissal list on the shared HrStaffList: seven columns, rows keyed by
 * dimissionSN, a loader and the add and remove actions. The loader lists what the query panel's
 * filter selects, or the dismissals of the clock's current month when no filter is given. 新增
 * creates a dismissal for the operator's hotel and the tree's current node, and removal deletes by
 * dimissionSN.
 */
#include "hr/ui/UntHR_Dimission.h"
#include "core/Clock.h"
#include "hr/HrQuery.h"

#include <QGroupBox>

namespace lumba::hr {

namespace {

QList<RowColumn<Dimission>> dimissionColumns()
{
    using D = const Dimission &;
    return {{QStringLiteral("工号"), [](D b) -> Cell { return b.EmployeSN; }},
            {QStringLiteral("姓名"), [](D b) -> Cell { return b.EmployeName; }},
            {QStringLiteral("类型"), [](D b) -> Cell { return b.dimissionType; }},
            {QStringLiteral("申请日期"), [](D b) -> Cell { return b.CreateDate; }},
            {QStringLiteral("批准日期"), [](D b) -> Cell { return b.AuditDate; }},
            {QStringLiteral("批准人"), [](D b) -> Cell { return b.Assessor; }},
            {QStringLiteral("离职日期"), [](D b) -> Cell { return b.LeaveDate; }}};
}

} // namespace

TFrmHR_Dimission::TFrmHR_Dimission(AppContext &ctx, QWidget *parent)
    : HrStaffList<Dimission, TFrmHR_DimissionDetail>(ctx, parent, QStringLiteral("员工离职管理"), QueryPage::Dimission, {QStringLiteral("员工离职信息报表")}, dimissionColumns(),
                                               [](const Dimission &b) { return b.dimissionSN; })
{
    setObjectName(QStringLiteral("TFrmHR_Dimission"));
    GroupBox1->setTitle(QStringLiteral("离职管理"));
    // filter is null when no query is active, which selects the month view.
    setLoader([this](const SqlFilter *filter) {
        StaffChanges changes(db(), context().clock);
        return filter ? changes.dimissions(*filter) : changes.dimissionsOfMonth(context().clock.today());
    });
    // Both lambdas read NodeCode and NodeName when they run, so a new dismissal takes whatever
    // tree node is selected at the moment 新增 is clicked.
    setActions([this] { return StaffChanges(db(), context().clock).newDimission(context().session.hotelId(), NodeCode, NodeName); },
               [this](const Dimission &b) { StaffChanges(db(), context().clock).removeDimission(b.dimissionSN); });
}

} // namespace lumba::hr

#include "moc_UntHR_Dimission.cpp"
