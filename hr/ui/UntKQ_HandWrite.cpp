/*
 * Defines the hand-punch list's grid columns and hands them, with the window title, query page and
 * report title, to the shared attendance bill list that does the rest.
 */
#include "hr/ui/UntKQ_HandWrite.h"
#include "hr/HrQuery.h"

namespace lumba::hr {

namespace {

// Eight columns in display order; each lambda reads one HandWriteBill field, and the kind shows as
// its stored QkTypeID text.
QList<RowColumn<HandWriteBill>> handWriteColumns()
{
    using B = const HandWriteBill &;
    return {{QStringLiteral("工号"), [](B b) -> Cell { return b.EmployeSN; }},
            {QStringLiteral("姓名"), [](B b) -> Cell { return b.EmployeName; }},
            {QStringLiteral("签卡类型"), [](B b) -> Cell { return b.QkTypeID; }},
            {QStringLiteral("签卡日期"), [](B b) -> Cell { return b.QkDate; }},
            {QStringLiteral("签卡时间"), [](B b) -> Cell { return b.QkTime; }},
            {QStringLiteral("审核人"), [](B b) -> Cell { return b.Auditor; }},
            {QStringLiteral("审核日期"), [](B b) -> Cell { return b.AuditDate; }},
            {QStringLiteral("签卡原因"), [](B b) -> Cell { return b.memo; }}};
}

} // namespace

TFrmKQ_HandWrite::TFrmKQ_HandWrite(AppContext &ctx, QWidget *parent)
    : AttendanceBillList(ctx, parent, QStringLiteral("手工签卡"), QueryPage::HandWrite, QStringLiteral("手工签卡明细表"),
                         handWriteColumns())
{
    setObjectName(QStringLiteral("TFrmKQ_HandWrite"));
}

} // namespace lumba::hr

#include "moc_UntKQ_HandWrite.cpp"
