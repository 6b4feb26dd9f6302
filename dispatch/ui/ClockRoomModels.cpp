/*
 * Builds the table models for the clock-room lists: the line lists in two layouts, the idle plates
 * and the due bookings. Each column is a header paired with a row accessor and handed to
 * RowTableModel. The numbered models leave their first accessor empty because NumberedRowModel
 * replaces the display text of column 0 with the row number. Only the non-alert line layout adds a
 * background colour taken from lineColour.
 */
#include "dispatch/ui/ClockRoomModels.h"
#include "core/DataHelpers.h"

namespace lumba::dispatch {

namespace {

using LineModel = RowTableModel<ClockRoomLine>;

// An absent value gives an empty cell, not 0: no value shows "", while 0 shows "0".
Cell minutesCell(const std::optional<int> &minutes)
{
    return minutes ? QString::number(*minutes) : QString();
}

// The alert layout has five columns starting with 工号; the other layout has twelve starting with
// 序号.
QList<LineModel::Column> lineColumns(ClockRoomLineModel::Layout layout)
{
    using C = LineModel::Column;
    const C code{QStringLiteral("工号"), [](const ClockRoomLine &l) -> Cell { return l.WaiterCode; }};
    const C place{QStringLiteral("位置"), [](const ClockRoomLine &l) -> Cell { return l.RoomDetailName; }};
    // Both clock columns pass the line's WaiterQiZhongFlag to shownClockTime along with the raw
    // time.
    const C start{QStringLiteral("起钟"),
                  [](const ClockRoomLine &l) -> Cell { return shownClockTime(l.SvrStartTime, l.WaiterQiZhongFlag); }};
    const C end{QStringLiteral("落钟"),
                [](const ClockRoomLine &l) -> Cell { return shownClockTime(l.SvrEndTime, l.WaiterQiZhongFlag); }};
    const C item{QStringLiteral("服务项目"), [](const ClockRoomLine &l) -> Cell { return l.DishName; }};
    if (layout == ClockRoomLineModel::Layout::Alert)
        return {code, place, start, end, item};
    // The empty accessor is never shown, because NumberedRowModel fills this column with the row
    // number.
    return {{QStringLiteral("序号"), [](const ClockRoomLine &) -> Cell { return QString(); }},
            code,
            place,
            {QStringLiteral("派工"), [](const ClockRoomLine &l) -> Cell { return l.WaiterPzTime; }},
            start,
            end,
            {QStringLiteral("余时"), [](const ClockRoomLine &l) { return minutesCell(l.OverTimeMuch); }},
            {QStringLiteral("类型"), [](const ClockRoomLine &l) -> Cell { return l.NowShift; }},
            {QStringLiteral("延时"), [](const ClockRoomLine &l) { return minutesCell(l.WaiterOverTimeMuch); }},
            item,
            {QStringLiteral("派工员"), [](const ClockRoomLine &l) -> Cell { return l.AdminName; }},
            {QStringLiteral("提交员"), [](const ClockRoomLine &l) -> Cell { return l.Operator; }}};
}

} // namespace

// Rows are identified by BuyItemLsh.
ClockRoomLineModel::ClockRoomLineModel(Layout layout, QObject *parent)
    : NumberedRowModel<ClockRoomLine>(lineColumns(layout), [](const ClockRoomLine &l) { return l.BuyItemLsh; }, parent),
      m_layout(layout)
{
}

QVariant ClockRoomLineModel::data(const QModelIndex &index, int role) const
{
    // The alert layout calls RowTableModel directly, so it gets neither colouring nor numbering.
    // Its column 0 is 工号, which numbering would otherwise overwrite.
    if (m_layout == Layout::Alert)
        return RowTableModel<ClockRoomLine>::data(index, role);
    if (role == Qt::BackgroundRole && isRow(index.row())) {
        // Each of the three LineColour values returns here; other roles and out-of-range rows fall
        // through to the numbered data below.
        switch (lineColour(row(index.row()))) {
        case LineColour::NoTechnician: return QColor(Qt::red);
        case LineColour::NotStarted: return QColor(Qt::green);
        case LineColour::Default: return {};
        }
    }
    return NumberedRowModel<ClockRoomLine>::data(index, role);
}

NumberedRowModel<IdlePlate> *idlePlateModel(QObject *parent)
{
    using C = RowTableModel<IdlePlate>::Column;
    // Idle plates are identified by WaiterCode; 顺序 is filled with the row number.
    return new NumberedRowModel<IdlePlate>(
        QList<C>{{QStringLiteral("顺序"), [](const IdlePlate &) -> Cell { return QString(); }},
                 {QStringLiteral("工号"), [](const IdlePlate &p) -> Cell { return p.WaiterCode; }},
                 {QStringLiteral("性别"), [](const IdlePlate &p) -> Cell { return p.Sex; }},
                 {QStringLiteral("状态"), [](const IdlePlate &p) -> Cell { return p.SvrShift; }},
                 {QStringLiteral("备注"), [](const IdlePlate &p) -> Cell { return p.WaiterMemo; }}},
        [](const IdlePlate &p) { return p.WaiterCode; }, parent);
}

RowTableModel<DueBooking> *dueBookingModel(QObject *parent)
{
    using C = RowTableModel<DueBooking>::Column;
    // Due bookings are not numbered and are identified by OpLsh as text.
    return new RowTableModel<DueBooking>(
        QList<C>{{QStringLiteral("技师"), [](const DueBooking &b) -> Cell { return b.WaiterAreaCode; }},
                 {QStringLiteral("电话"), [](const DueBooking &b) -> Cell { return b.Phone; }},
                 {QStringLiteral("预抵"), [](const DueBooking &b) -> Cell { return b.OrderTime; }},
                 {QStringLiteral("操作员"), [](const DueBooking &b) -> Cell { return b.Operator; }}},
        [](const DueBooking &b) { return QString::number(b.OpLsh); }, parent);
}

} // namespace lumba::dispatch
