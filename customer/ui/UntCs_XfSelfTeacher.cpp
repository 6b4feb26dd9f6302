/*
 * Lists coaching uses (私教消费) on the shared CoachingListWindow, supplying its captions, its columns
 * and the three data calls. Each call builds a CoachingUses on the operator desk: removing one use
 * by its OpLsh, reading the uses still open, and running a search.
 */
#include "customer/ui/UntCs_XfSelfTeacher.h"

#include "core/DataModules.h"

namespace lumba::customer {

namespace {

QList<RowTableModel<CoachingUse>::Column> useListColumns()
{
    using R = CoachingUse;
    // 审核 shows isAudit as yes/no text, and the count column shows Number through toString.
    return {{QStringLiteral("审核"), [](const R &r) -> Cell { return yesNoText(r.isAudit); }},
            {QStringLiteral("卡面编号"), [](const R &r) -> Cell { return r.CardFaceID; }},
            {QStringLiteral("客户姓名"), [](const R &r) -> Cell { return r.ClientName; }},
            {QStringLiteral("私教项目"), [](const R &r) -> Cell { return r.ItemName; }},
            {QStringLiteral("教练"), [](const R &r) -> Cell { return r.TeacherName; }},
            {QStringLiteral("次数/小时数"), [](const R &r) -> Cell { return r.Number.toString(); }},
            {QStringLiteral("操作员"), [](const R &r) -> Cell { return r.Operator; }},
            {QStringLiteral("日期"), [](const R &r) -> Cell { return r.CreateDate; }},
            {QStringLiteral("备注"), [](const R &r) -> Cell { return r.Memo; }}};
}

} // namespace

// The detail dialog type comes from the template argument, so this list opens
// TFrmCs_XfSelfTeacherDetail for its rows.
TFrmCs_XfSelfTeacher::TFrmCs_XfSelfTeacher(AppContext &ctx, QWidget *parent)
    : CoachingListWindow(ctx, parent, QStringLiteral(">> 消费私教  "), QStringLiteral("消费开始日期"),
                         QStringLiteral("消费结束日期"), QStringLiteral("私教消费明细表"), QStringLiteral("消费已审核"),
                         useListColumns(), {48, 80, 80, 100, 72, 90, 72, 90})
{
    setObjectName(QStringLiteral("TFrmCs_XfSelfTeacher"));
    setWindowTitle(QStringLiteral("私教消费"));
}

// Returns what CoachingUses::remove reports for that OpLsh.
bool TFrmCs_XfSelfTeacher::removeStored(const QString &opLsh)
{
    return CoachingUses(context().operatorDesk()).remove(opLsh);
}

// The uses shown when the window opens without a search.
QList<CoachingUse> TFrmCs_XfSelfTeacher::openRows()
{
    return CoachingUses(context().operatorDesk()).openUses();
}

QList<CoachingUse> TFrmCs_XfSelfTeacher::searchRows(const CoachingSearch &search)
{
    return CoachingUses(context().operatorDesk()).search(search);
}

} // namespace lumba::customer

#include "moc_UntCs_XfSelfTeacher.cpp"
