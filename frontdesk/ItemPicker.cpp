/*
 * Builds the item picker's tree and the items listed under a chosen node, both shaped by the
 * caller's mode string. itemPickerTree decides which families and nodes appear and stores in each
 * node the kind and category code that itemPickerItems later reads to choose its query. Every item
 * query returns code, name, unit and price in code order.
 */
#include "frontdesk/ItemPicker.h"
#include "core/Db.h"
#include "frontdesk/RowTable.h"

namespace lumba::frontdesk {

namespace {

// Columns 0 to 3 are read as code, name, unit and price, so every query here must select them in
// that order.
QList<PickerItem> readItems(Db &db, const QString &sql, const QVariantList &params)
{
    QList<PickerItem> out;
    for (const QSqlRecord &r : db.rows(sql, params))
        out.append({r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), Money::fromVariant(r.value(3))});
    return out;
}

} // namespace

QList<PickerNode> itemPickerTree(Db &db, const QString &mode)
{
    QList<PickerNode> tree;
    // The family node lists nothing itself; each child is a category node that lists items and
    // carries its DishTypeSN.
    PickerNode service{QStringLiteral("普通消费项目"), orders::ItemKind::Service, {}, false, {}};
    for (const QSqlRecord &r :
         db.rows(QStringLiteral("SELECT DishTypeSN, DishTypeName FROM CY_DishType WHERE isStop = 'n' "
                                "ORDER BY ShowOrder, DishTypeSN")))
        service.children.append({r.value(1).toString(), orders::ItemKind::Service, r.value(0).toString(), true, {}});
    tree.append(service);

    // Only bar goods categories whose code is exactly eight characters long become nodes here,
    // unlike the button panel, which takes any code longer than four.
    if (mode != QLatin1String("BindItem")) {
        PickerNode goods{QStringLiteral("库存类商品"), orders::ItemKind::Goods, {}, false, {}};
        for (const QSqlRecord &r : db.rows(QStringLiteral(
                 "SELECT GoodsTypeID, GoodsTypeName FROM CK_GoodsType WHERE TypeFlag = 'YJL' AND LENGTH(GoodsTypeID) = 8 "
                 "AND isStop = 'n' ORDER BY ShowOrder, GoodsTypeID")))
            goods.children.append({r.value(1).toString(), orders::ItemKind::Goods, r.value(0).toString(), true, {}});
        if (!goods.children.isEmpty())
            tree.append(goods);
    }
    // Sets appear in every mode but DishSet and BindItem; the timed node appears only in BindItem.
    if (mode != QLatin1String("DishSet") && mode != QLatin1String("BindItem"))
        tree.append({QStringLiteral("套餐类"), orders::ItemKind::Set, {}, true, {}});
    if (mode == QLatin1String("BindItem"))
        tree.append({QStringLiteral("计时计价类"), orders::ItemKind::Timed, {}, true, {}});
    return tree;
}

QList<PickerItem> itemPickerItems(Db &db, const PickerNode &node, const QString &mode)
{
    // In mode TePrice the condition isPriceByUnit = 'n' drops items priced by unit from the list.
    if (node.kind == orders::ItemKind::Service) {
        QString sql = QStringLiteral("SELECT DishSN, DishName, UnitID, Price FROM CY_DishDetail WHERE DishTypeSN = ?");
        if (mode == QLatin1String("TePrice"))
            sql += QStringLiteral(" AND isPriceByUnit = 'n'");
        return readItems(db, sql + QStringLiteral(" ORDER BY DishSN"), {nonNull(node.category)});
    }
    if (node.kind == orders::ItemKind::Goods)
        // Goods are sold at the front desk once they have their sale settings.
        return readItems(db,
                         QStringLiteral("SELECT g.GoodsID, g.GoodsName, g.UnitID, g.Price FROM CK_Goods g "
                                        "WHERE g.GoodsTypeID = ? AND g.isStop = 'n' "
                                        "AND EXISTS (SELECT 1 FROM CK_WaterPrice w WHERE w.GoodsID = g.GoodsID) "
                                        "ORDER BY g.GoodsID"),
                         {nonNull(node.category)});
    if (node.kind == orders::ItemKind::Set) {
        // Set items come with their own set-up; until then there are none.
        if (!db.tableExists(QStringLiteral("CY_TaoCai")))
            return {};
        return readItems(db,
                         QStringLiteral("SELECT TaoCaiID, TaoCaiName, UnitID, Price FROM CY_TaoCai WHERE isStop = 'n' "
                                        "ORDER BY TaoCaiID"),
                         {});
    }
    // Timed items are the service items of category TIM; a node of any other kind lists nothing.
    if (node.kind == orders::ItemKind::Timed)
        return readItems(db,
                         QStringLiteral("SELECT DishSN, DishName, UnitID, Price FROM CY_DishDetail WHERE DishTypeSN = 'TIM' "
                                        "ORDER BY DishSN"),
                         {});
    return {};
}

} // namespace lumba::frontdesk
