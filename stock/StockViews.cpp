/*
 * Reads the stock views and warehouse trees of the stock screens. Each view runs one SELECT
 * listing kViewGoodsColumns followed by one stock figure, and viewRow maps each result row to a
 * StockpileRow by position. The tree functions build flat TreeNode lists whose parent fields are
 * indexes into the same list, which is why adding a root shifts them.
 */
#include "stock/StockViews.h"
#include "core/Db.h"
#include "stock/MasterRows.h"
#include "stock/StockArithmetic.h"

#include <QSqlQuery>

namespace lumba::stock {

namespace {

// The goods columns every view reads, then the stock figure.
const QString kViewGoodsColumns = QStringLiteral("g.GoodsID, g.GoodsName, g.GoodsTypeID, g.GoodsTypeName, g.UnitID, "
                                                 "g.NowAvgPrice, g.HighNumber, g.LowerNumber, g.isGoodsCleft, "
                                                 "g.RealNumber, g.SumMoney");

// A NULL limit becomes no limit rather than 0, so an empty limit never counts as crossed.
std::optional<Money> limitOf(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return Money::fromVariant(v);
}

// Reads by position. Indexes 0 to 10 follow kViewGoodsColumns, so 9 and 10 are the goods-wide
// stock and value. Index 11 is the figure each view appends. Adding a column to kViewGoodsColumns
// moves that figure, and index 11 must move with it.
StockpileRow viewRow(const QSqlQuery &q)
{
    StockpileRow r;
    r.GoodsID = q.value(0).toString();
    r.GoodsName = q.value(1).toString();
    r.GoodsTypeID = q.value(2).toString();
    r.GoodsTypeName = q.value(3).toString();
    r.UnitID = q.value(4).toString();
    r.NowAvgPrice = Money::fromVariant(q.value(5));
    r.HighNumber = limitOf(q.value(6));
    r.LowerNumber = limitOf(q.value(7));
    r.isGoodsCleft = isYes(q.value(8));
    r.GoodsRealNumber = Money::fromVariant(q.value(9));
    r.GoodsSumMoney = Money::fromVariant(q.value(10));
    r.RealNumber = Money::fromVariant(q.value(11));
    return r;
}

} // namespace

// When stockValue throws ArithmeticOverflow, the row is valued as average price times stock
// instead, so one extreme row does not fail the whole view.
Money StockpileRow::value() const
{
    try {
        return stockValue(RealNumber, GoodsRealNumber, GoodsSumMoney, NowAvgPrice);
    } catch (const ArithmeticOverflow &) {
        return NowAvgPrice.times(RealNumber);
    }
}

// Store and type are LIKE patterns from likePrefix with '!' as escape. The inner query sums per
// goods over the matching warehouses. The outer filter drops goods whose rounded sum is 0 and
// keeps negative sums.
QList<StockpileRow> goodsStockOfType(Db &db, const QString &operatorHotelID, const QString &goodsTypeID)
{
    // The sum is rounded in the statement, so that a sum of 0.1 + 0.2 - 0.3
    // is 0 on a database that adds in binary floating point too.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT %1, t.SumRealNumber FROM CK_Goods g JOIN ("
                       "SELECT s.GoodsID, ROUND(SUM(s.RealNumber), 4) AS SumRealNumber FROM CK_GoodsStockByWarehouse s "
                       "JOIN CK_Warehouse w ON w.WarehouseID = s.WarehouseID WHERE w.HotelID LIKE ? ESCAPE '!' "
                       "GROUP BY s.GoodsID) t ON t.GoodsID = g.GoodsID "
                       "WHERE g.GoodsTypeID LIKE ? ESCAPE '!' AND t.SumRealNumber <> 0 ORDER BY g.GoodsID")
            .arg(kViewGoodsColumns),
        {likePrefix(operatorHotelID.trimmed()), likePrefix(goodsTypeID.trimmed())});
    QList<StockpileRow> rows;
    while (q.next())
        rows << viewRow(q);
    return rows;
}

// The warehouse is matched by exact code while the store is matched as a prefix, so a warehouse of
// another store yields an empty list.
QList<StockpileRow> warehouseStock(Db &db, const QString &operatorHotelID, const QString &warehouseID)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1, ROUND(s.RealNumber, 4) FROM CK_GoodsStockByWarehouse s "
                                         "JOIN CK_Warehouse w ON w.WarehouseID = s.WarehouseID "
                                         "JOIN CK_Goods g ON g.GoodsID = s.GoodsID "
                                         "WHERE s.WarehouseID = ? AND w.HotelID LIKE ? ESCAPE '!' "
                                         "AND ROUND(s.RealNumber, 4) <> 0 ORDER BY g.GoodsID")
                              .arg(kViewGoodsColumns),
                          {warehouseID.trimmed(), likePrefix(operatorHotelID.trimmed())});
    QList<StockpileRow> rows;
    while (q.next())
        rows << viewRow(q);
    return rows;
}

// This view has no store filter and sums every warehouse. A NULL limit makes its SQL comparison
// unknown, so it selects nothing on that side.
StockAlerts stockAlerts(Db &db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1, t.SumRealNumber FROM CK_Goods g JOIN ("
                                         "SELECT GoodsID, ROUND(SUM(RealNumber), 4) AS SumRealNumber "
                                         "FROM CK_GoodsStockByWarehouse GROUP BY GoodsID) t ON t.GoodsID = g.GoodsID "
                                         "WHERE t.SumRealNumber > g.HighNumber OR t.SumRealNumber < g.LowerNumber "
                                         "ORDER BY g.GoodsID")
                              .arg(kViewGoodsColumns));
    StockAlerts out;
    while (q.next()) {
        const StockpileRow r = viewRow(q);
        // The SQL returns goods past either limit. These two independent checks on the summed
        // stock at index 11 decide the list.
        if (r.HighNumber && r.RealNumber > *r.HighNumber)
            out.above << r;
        if (r.LowerNumber && r.RealNumber < *r.LowerNumber)
            out.below << r;
    }
    return out;
}

// The root goes at the incoming size, and each production warehouse takes it as parent. With 5
// nodes given, the root lands at 5 and the warehouses at 6 onward, each with parent 5.
QList<TreeNode> withProductionRoot(Db &db, QList<TreeNode> nodes)
{
    const int root = int(nodes.size());
    TreeNode r;
    r.key = QStringLiteral("CPBM");
    r.text = QStringLiteral("出品部库存");
    nodes << r;
    QSqlQuery q = db.exec(QStringLiteral("SELECT WarehouseID, WarehouseName, HotelID FROM CK_Warehouse "
                                         "WHERE isProducePartCK = 'y' ORDER BY WarehouseID"));
    while (q.next()) {
        TreeNode n;
        n.key = q.value(0).toString();
        n.text = q.value(1).toString();
        n.hotelId = q.value(2).toString();
        n.parent = root;
        nodes << n;
    }
    return nodes;
}

// The new root takes index 0, so every index grows by one. A node with parent 2 gets 3, and a
// top-level node (negative parent) gets 0, the new root.
QList<TreeNode> underRoot(const QString &key, const QString &text, const QList<TreeNode> &nodes)
{
    QList<TreeNode> out;
    TreeNode r;
    r.key = key;
    r.text = text;
    out << r;
    for (TreeNode n : nodes) {
        n.parent = n.parent < 0 ? 0 : n.parent + 1;
        out << n;
    }
    return out;
}

// Only codes of 3, 6, 9 or 12 characters are read, in code order. treeFromCodes nests them, then
// underRoot shifts their parent indexes.
QList<TreeNode> allWarehousesTree(Db &db)
{
    QList<TreeNode> rows;
    QSqlQuery q = db.exec(QStringLiteral("SELECT WarehouseID, WarehouseName, HotelID FROM CK_Warehouse "
                                         "WHERE LENGTH(WarehouseID) IN (3, 6, 9, 12) ORDER BY WarehouseID"));
    while (q.next()) {
        TreeNode n;
        n.key = q.value(0).toString();
        n.text = q.value(1).toString();
        n.hotelId = q.value(2).toString();
        rows << n;
    }
    return underRoot(QStringLiteral("CK"), QStringLiteral("按仓库分类"), treeFromCodes(rows, 3));
}

} // namespace lumba::stock
