/*
 * Reads goods and warehouses for the stock pickers from CK_Goods, CK_GoodsStockByWarehouse and
 * CK_Warehouse, each lookup being one parameterised statement. goodsRows turns either goods
 * statement into GoodsStockRow values by column position, so both statements must select the same
 * eleven columns in the same order. filterGoods then narrows rows already loaded, in memory and
 * without a query. chooseWarehouse resolves a typed mnemonic or a tree node to one warehouse, and
 * goodsDistribution lists one goods item's stock per warehouse.
 */
#include "stock/StockPicks.h"
#include "core/Db.h"

#include <QSqlQuery>

namespace lumba::stock {

namespace {

// Reads by position, 0 GoodsID through 10 RealNumber, so a statement passed here must select its
// columns in exactly this order.
QList<GoodsStockRow> goodsRows(QSqlQuery q)
{
    QList<GoodsStockRow> out;
    while (q.next()) {
        GoodsStockRow g;
        g.GoodsID = q.value(0).toString();
        g.GoodsName = q.value(1).toString();
        g.Price = Money::fromVariant(q.value(2));
        g.GoodsTypeID = q.value(3).toString();
        g.GoodsTypeName = q.value(4).toString();
        g.UnitID = q.value(5).toString();
        g.Pinyinma = q.value(6).toString();
        g.ChengBen = Money::fromVariant(q.value(7));
        g.NowAvgPrice = Money::fromVariant(q.value(8));
        g.NowBuyPrice = Money::fromVariant(q.value(9));
        g.RealNumber = Money::fromVariant(q.value(10));
        out << g;
    }
    return out;
}

} // namespace

QList<GoodsStockRow> goodsForChoice(Db &db, const QString &goodsTypeID, const QString &warehouseID)
{
    // Without a warehouse only CK_Goods is read, so RealNumber is the goods' own total. With one,
    // the inner joins drop goods that have no stock row in that warehouse, and stock rows whose
    // warehouse is missing from CK_Warehouse. The type code is matched as a prefix, with '!' as
    // the LIKE escape character.
    if (warehouseID.isEmpty())
        return goodsRows(db.exec(QStringLiteral("SELECT GoodsID, GoodsName, Price, GoodsTypeID, GoodsTypeName, UnitID, Pinyinma, "
                                                "ChengBen, NowAvgPrice, NowBuyPrice, RealNumber FROM CK_Goods "
                                                "WHERE GoodsTypeID LIKE ? ESCAPE '!' AND isStop = 'n' ORDER BY GoodsID"),
                                 {likePrefix(goodsTypeID)}));
    return goodsRows(db.exec(QStringLiteral("SELECT g.GoodsID, g.GoodsName, g.Price, g.GoodsTypeID, g.GoodsTypeName, g.UnitID, "
                                            "g.Pinyinma, g.ChengBen, g.NowAvgPrice, g.NowBuyPrice, s.RealNumber "
                                            "FROM CK_Goods g JOIN CK_GoodsStockByWarehouse s ON s.GoodsID = g.GoodsID "
                                            "JOIN CK_Warehouse w ON w.WarehouseID = s.WarehouseID "
                                            "WHERE g.GoodsTypeID LIKE ? ESCAPE '!' AND g.isStop = 'n' AND s.WarehouseID = ? "
                                            "ORDER BY g.GoodsID"),
                             {likePrefix(goodsTypeID), warehouseID}));
}

QList<GoodsStockRow> goodsContaining(Db &db, const QString &text)
{
    // One pattern is bound three times, once for each of Pinyinma, GoodsID and GoodsName; stopped
    // goods are left out.
    const QString pattern = likeContains(text);
    return goodsRows(db.exec(QStringLiteral("SELECT GoodsID, GoodsName, Price, GoodsTypeID, GoodsTypeName, UnitID, Pinyinma, "
                                            "ChengBen, NowAvgPrice, NowBuyPrice, RealNumber FROM CK_Goods "
                                            "WHERE (Pinyinma LIKE ? ESCAPE '!' OR GoodsID LIKE ? ESCAPE '!' "
                                            "OR GoodsName LIKE ? ESCAPE '!') AND isStop = 'n' ORDER BY GoodsID"),
                             {pattern, pattern, pattern}));
}

QList<GoodsStockRow> filterGoods(const QList<GoodsStockRow> &rows, GoodsFilter column, const QString &text)
{
    QList<GoodsStockRow> out;
    for (const GoodsStockRow &g : rows) {
        // Any filter other than Code or Name reads the search code.
        const QString &value = column == GoodsFilter::Code   ? g.GoodsID
                               : column == GoodsFilter::Name ? g.GoodsName
                                                             : g.Pinyinma;
        // With text "ab", a code "CAB1" is kept; with no text, only rows whose chosen column is
        // empty are dropped.
        if (text.isEmpty() ? !value.isEmpty() : value.contains(text, Qt::CaseInsensitive))
            out << g;
    }
    return out;
}

QString WarehousePick::refusalText(Outcome outcome)
{
    // Only the two refusals have a message; Chosen falls through to an empty string.
    switch (outcome) {
    case Outcome::NothingChosen:
        return QStringLiteral("请选定一个仓库!");
    case Outcome::NotFound:
        return QStringLiteral("没有找到对应的仓库!");
    case Outcome::Chosen:
        break;
    }
    return {};
}

WarehousePick chooseWarehouse(Db &db, const QString &mnemonic, const QString &nodeKey)
{
    // Starts as NothingChosen with empty ids, which is what the early return hands back.
    WarehousePick pick;
    const QString code = mnemonic.trimmed();
    // With nothing typed, a node key that is empty or ends in "Corp" gives NothingChosen without
    // running a query.
    if (code.isEmpty() && (nodeKey.isEmpty() || nodeKey.endsWith(QLatin1String("Corp"))))
        return pick;
    // A typed mnemonic wins over the node and is matched on CkHlpCode, taking the lowest
    // WarehouseID. Otherwise the node key is looked up as a WarehouseID.
    const auto r = code.isEmpty()
                       ? db.row(QStringLiteral("SELECT HotelID, WarehouseID, WarehouseName FROM CK_Warehouse WHERE WarehouseID = ?"),
                                {nodeKey})
                       : db.row(QStringLiteral("SELECT HotelID, WarehouseID, WarehouseName FROM CK_Warehouse WHERE CkHlpCode = ? "
                                               "ORDER BY WarehouseID LIMIT 1"),
                                {code});
    // No matching row gives NotFound, with the ids left empty.
    if (!r) {
        pick.outcome = WarehousePick::Outcome::NotFound;
        return pick;
    }
    pick.outcome = WarehousePick::Outcome::Chosen;
    pick.HotelID = r->value(0).toString();
    pick.WarehouseID = r->value(1).toString();
    pick.WarehouseName = r->value(2).toString();
    return pick;
}

QList<GoodsSpreadRow> goodsDistribution(Db &db, const QString &goodsID, const QString &operatorHotelID)
{
    QList<GoodsSpreadRow> out;
    // Only warehouses whose HotelID begins with the trimmed operator hotel id, and only stock rows
    // other than zero, ordered by goods and then warehouse.
    QSqlQuery q = db.exec(QStringLiteral("SELECT g.GoodsID, g.GoodsName, g.GoodsTypeID, g.GoodsTypeName, g.Price, g.UnitID, "
                                         "w.WarehouseName, s.RealNumber FROM CK_GoodsStockByWarehouse s "
                                         "JOIN CK_Goods g ON g.GoodsID = s.GoodsID JOIN CK_Warehouse w ON w.WarehouseID = s.WarehouseID "
                                         "WHERE s.GoodsID = ? AND w.HotelID LIKE ? ESCAPE '!' AND s.RealNumber <> 0 "
                                         "ORDER BY g.GoodsID, w.WarehouseID"),
                          {goodsID, likePrefix(operatorHotelID.trimmed())});
    // Aggregate-initialised in field order, so Price must be the fifth selected column and
    // WarehouseName the seventh.
    while (q.next())
        out << GoodsSpreadRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                              Money::fromVariant(q.value(4)), q.value(5).toString(), q.value(6).toString(),
                              Money::fromVariant(q.value(7))};
    return out;
}

} // namespace lumba::stock
