#pragma once

#include "core/DataHelpers.h"
#include "core/ui/RowTableModel.h"
#include "orders/OrderLine.h"

namespace lumba::frontdesk {

using OrderLineColumn = RowTableModel<orders::OrderLine>::Column;

// A grid column showing one field of an order line as it is stored.
template <typename T>
OrderLineColumn orderLineColumn(const QString &caption, T orders::OrderLine::*field)
{
    return {caption, [field](const orders::OrderLine &l) -> Cell { return l.*field; }};
}

// The columns every grid of order lines starts with: the item, its
// quantity and price, the clock and the technician.
inline QList<OrderLineColumn> itemAndClockColumns()
{
    using orders::OrderLine;
    return {orderLineColumn(QStringLiteral("项目编码"), &OrderLine::DishSN),
            orderLineColumn(QStringLiteral("项目名称"), &OrderLine::DishName),
            orderLineColumn(QStringLiteral("单位"), &OrderLine::UnitID),
            orderLineColumn(QStringLiteral("数量"), &OrderLine::Number),
            orderLineColumn(QStringLiteral("单价"), &OrderLine::Price),
            {QStringLiteral("起钟"),
             [](const OrderLine &l) -> Cell { return shownClockTime(l.SvrStartTime, l.WaiterQiZhongFlag); }},
            {QStringLiteral("落钟"),
             [](const OrderLine &l) -> Cell { return shownClockTime(l.SvrEndTime, l.WaiterQiZhongFlag); }},
            orderLineColumn(QStringLiteral("技师"), &OrderLine::WaiterCode)};
}

} // namespace lumba::frontdesk
