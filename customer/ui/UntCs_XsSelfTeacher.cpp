/*
 * Lists coaching sales in a CoachingListWindow. This file supplies the window's captions, its
 * thirteen grid columns and their widths, and the three data calls behind the list. Each call
 * builds a CoachingSales on the operator desk connection and returns its result unchanged:
 * openRows fills the default list, searchRows answers a search, and removeStored deletes by
 * operation number. Whether a row can still be edited or deleted is settled by isSold, through
 * isFinal.
 */
#include "customer/ui/UntCs_XsSelfTeacher.h"

#include "core/DataModules.h"

namespace lumba::customer {

namespace {

// Each column pairs its caption with a getter from one CoachingSale to a Cell. The state and gift
// columns go through text helpers, and the two counts are printed with toString.
QList<RowTableModel<CoachingSale>::Column> saleListColumns()
{
    using R = CoachingSale;
    return {{QStringLiteral("状态"), [](const R &r) -> Cell { return coachingSaleStateText(r.isAudit); }},
            {QStringLiteral("卡面编号"), [](const R &r) -> Cell { return r.CardFaceID; }},
            {QStringLiteral("客户姓名"), [](const R &r) -> Cell { return r.ClientName; }},
            {QStringLiteral("教练"), [](const R &r) -> Cell { return r.TeacherName; }},
            {QStringLiteral("私教项目"), [](const R &r) -> Cell { return r.ItemName; }},
            {QStringLiteral("单价"), [](const R &r) -> Cell { return r.Price; }},
            {QStringLiteral("购买次(小时)数"), [](const R &r) -> Cell { return r.Number.toString(); }},
            {QStringLiteral("已用次(小时)数"), [](const R &r) -> Cell { return r.UseNumber.toString(); }},
            {QStringLiteral("赠送"), [](const R &r) -> Cell { return yesNoText(r.isGive); }},
            {QStringLiteral("到期日期"), [](const R &r) -> Cell { return r.EndDate; }},
            {QStringLiteral("登记日期"), [](const R &r) -> Cell { return r.CreateDate; }},
            {QStringLiteral("责任人"), [](const R &r) -> Cell { return r.DutyCode; }},
            {QStringLiteral("操作员"), [](const R &r) -> Cell { return r.Operator; }}};
}

} // namespace

// The base window gets its title, the captions of the two end-date search fields, the report title
// and the sold-state text, then the column set and its widths.
TFrmCs_XsSelfTeacher::TFrmCs_XsSelfTeacher(AppContext &ctx, QWidget *parent)
    : CoachingListWindow(ctx, parent, QStringLiteral(">> 购买私教  "), QStringLiteral("到期开始日期"),
                         QStringLiteral("到期结束日期"), QStringLiteral("私教购买明细表"), QStringLiteral("已销售"),
                         saleListColumns(), {48, 76, 72, 64, 90, 64, 100, 100, 48, 88, 88, 64})
{
    setObjectName(QStringLiteral("TFrmCs_XsSelfTeacher"));
    setWindowTitle(QStringLiteral("私教购买"));
}

// Returns whatever the store reports for removing the sale with this operation number.
bool TFrmCs_XsSelfTeacher::removeStored(const QString &opLsh)
{
    return CoachingSales(context().operatorDesk()).remove(opLsh);
}

QList<CoachingSale> TFrmCs_XsSelfTeacher::openRows()
{
    return CoachingSales(context().operatorDesk()).openSales();
}

QList<CoachingSale> TFrmCs_XsSelfTeacher::searchRows(const CoachingSearch &search)
{
    return CoachingSales(context().operatorDesk()).search(search);
}

} // namespace lumba::customer

#include "moc_UntCs_XsSelfTeacher.cpp"
