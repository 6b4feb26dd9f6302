/*
 * Defines the overtime bill list: the columns read from each OverTimeBill, in order, and a
 * constructor that hands them, the title, the query page and the print title to
 * AttendanceBillList, which is parameterised with TFrmKQ_OverTimeDetail as its editor.
 */
#include "hr/ui/UntKQ_OverTime.h"
#include "hr/HrQuery.h"

namespace lumba::hr {

namespace {

QList<RowColumn<OverTimeBill>> overTimeColumns()
{
    using B = const OverTimeBill &;
    // Nine columns; the kind shows JbTypeID as stored, and TaoPiaoNumber, though on the bill, has
    // no column.
    return {{QStringLiteral("工号"), [](B b) -> Cell { return b.EmployeSN; }},
            {QStringLiteral("姓名"), [](B b) -> Cell { return b.EmployeName; }},
            {QStringLiteral("加班类型"), [](B b) -> Cell { return b.JbTypeID; }},
            {QStringLiteral("加班日期"), [](B b) -> Cell { return b.JbDate; }},
            {QStringLiteral("开始时间"), [](B b) -> Cell { return b.JbStartTime; }},
            {QStringLiteral("结束时间"), [](B b) -> Cell { return b.JbEndTime; }},
            {QStringLiteral("审核人"), [](B b) -> Cell { return b.Auditor; }},
            {QStringLiteral("审核日期"), [](B b) -> Cell { return b.AuditDate; }},
            {QStringLiteral("加班原因"), [](B b) -> Cell { return b.memo; }}};
}

} // namespace

TFrmKQ_OverTime::TFrmKQ_OverTime(AppContext &ctx, QWidget *parent)
    : AttendanceBillList(ctx, parent, QStringLiteral("员工加班"), QueryPage::OverTime, QStringLiteral("员工加班明细表"),
                         overTimeColumns())
{
    // The object name is set here rather than passed to the base constructor.
    setObjectName(QStringLiteral("TFrmKQ_OverTime"));
}

} // namespace lumba::hr

#include "moc_UntKQ_OverTime.cpp"
