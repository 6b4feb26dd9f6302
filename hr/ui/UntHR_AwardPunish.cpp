/*
 * Lists award and penalty bills in a grid that HrBillList builds from the column table below, with
 * each row keyed by its JcLsh. The loader shows the current month's bills until the query panel
 * supplies a filter, and then shows that filter's selection. Add and edit both open the detail
 * editor and differ only in the mode string they pass. Delete hands deleteCurrent an audit test
 * and a removal by serial number.
 */
#include "hr/ui/UntHR_AwardPunish.h"
#include "core/Clock.h"
#include "hr/HrQuery.h"
#include "hr/ui/UntHR_AwardPunishDetail.h"

namespace lumba::hr {

namespace {

// The order of entries is the grid's column order, and each lambda turns one bill into its cell.
QList<RowColumn<AwardBill>> awardColumns()
{
    using A = const AwardBill &;
    return {{QStringLiteral("状态"), [](A b) -> Cell { return auditStateText(b.isAudit); }},
            {QStringLiteral("工号"), [](A b) -> Cell { return b.EmployeSN; }},
            {QStringLiteral("姓名"), [](A b) -> Cell { return b.EmployeName; }},
            {QStringLiteral("类型"), [](A b) -> Cell { return b.jcType; }},
            {QStringLiteral("奖惩金额"), [](A b) -> Cell { return b.JcMoney; }},
            {QStringLiteral("奖惩原因"), [](A b) -> Cell { return b.jcTitle; }},
            {QStringLiteral("批准人"), [](A b) -> Cell { return b.Assessor; }},
            {QStringLiteral("批准日期"), [](A b) -> Cell { return b.jcDate; }}};
}

} // namespace

TFrmHR_AwardPunish::TFrmHR_AwardPunish(AppContext &ctx, QWidget *parent)
    : HrBillList<AwardBill>(ctx, parent, QStringLiteral("奖惩管理"), QueryPage::AwardPunish,
                            {QStringLiteral("员工奖惩明细表"), QString()}, awardColumns(),
                            [](const AwardBill &b) { return b.JcLsh; })
{
    setObjectName(QStringLiteral("TFrmHR_AwardPunish"));
    // A null filter means no query has been run yet, so the list falls back to the month
    // containing today's date from the context clock.
    setLoader([this](const SqlFilter *filter) {
        AwardBills bills(db(), context().clock);
        return filter ? bills.list(*filter) : bills.month(context().clock.today());
    });
}

void TFrmHR_AwardPunish::ShowDetailFrom(const QString &mode)
{
    showEditor<TFrmHR_AwardPunishDetail>(mode);
}

void TFrmHR_AwardPunish::btnAddClick()
{
    ShowDetailFrom(QStringLiteral("add"));
}

void TFrmHR_AwardPunish::btnDelClick()
{
    // deleteCurrent receives the bill's isAudit flag as its first test and, as its action, a
    // removal by JcLsh through a fresh AwardBills.
    deleteCurrent([](const AwardBill &b) { return b.isAudit; },
                  [this](const AwardBill &b) { return AwardBills(db(), context().clock).remove(b.JcLsh); });
}

} // namespace lumba::hr

#include "moc_UntHR_AwardPunish.cpp"
