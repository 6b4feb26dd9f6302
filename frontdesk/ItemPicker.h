#pragma once

#include "core/Money.h"
#include "orders/ItemKind.h"

#include <QList>
#include <QString>

namespace lumba {
class Db;
} // namespace lumba

namespace lumba::frontdesk {

// One node of the picker's tree. The two family nodes ("普通消费项目",
// "库存类商品") list nothing themselves; their children are the
// categories. The set and timed nodes list their items directly.
struct PickerNode
{
    QString text;
    QString kind;          // NOR, WAT, SET or TIM
    QString category;      // the category code of a category node
    bool listsItems = false;
    QList<PickerNode> children;
};

// One item the picker offers.
struct PickerItem
{
    QString ItemID;
    QString ItemName;
    QString UnitID;
    Money ItemPrice;
};

// The nodes offered in a mode of the callers: "BindItem" (places) offers
// service items and timed items; "DishSet" (set parts) everything but sets
// and timed items; "TePrice" (special prices) leaves out service items
// priced by unit; every other mode (the empty one included) service items,
// bar goods and sets. The bar goods family appears only when it has a
// category that is not stopped.
QList<PickerNode> itemPickerTree(Db &db, const QString &choiceMode);

// The items of a node that lists items, in code order.
QList<PickerItem> itemPickerItems(Db &db, const PickerNode &node, const QString &choiceMode);

} // namespace lumba::frontdesk
