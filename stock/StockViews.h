#pragma once

#include "core/Money.h"
#include "stock/MasterRows.h"

#include <QList>
#include <QString>
#include <optional>

namespace lumba {
class Db;
}

namespace lumba::stock {

// One goods item of a stock view: its stock summed over the warehouses the
// view looks at (or the stock of the one warehouse chosen), valued at the
// current moving-average price: as the share of the goods' stored value
// that the stock holds, while that value is the one the average was taken
// from (360 bottles bought for 750.00 show 750.00, not 360 x 2.0833).
struct StockpileRow
{
    QString GoodsID;
    QString GoodsName;
    QString GoodsTypeID;
    QString GoodsTypeName;
    QString UnitID;
    Money NowAvgPrice;
    Money RealNumber; // SumRealNumber in the goods and alert views
    std::optional<Money> HighNumber;
    std::optional<Money> LowerNumber;
    bool isGoodsCleft = false;
    // The goods' stock over every warehouse and what it is worth (CK_Goods).
    Money GoodsRealNumber;
    Money GoodsSumMoney;

    // The stock's value, four decimals (stockValue of the stock arithmetic).
    Money value() const;
};

// The goods whose type begins with the type code (every goods for an empty
// code) that have stock in the warehouses of branches whose code begins
// with the operator's store, summed per goods and rounded to four decimals;
// sums of 0 are left out, negative ones kept. By code; one statement.
QList<StockpileRow> goodsStockOfType(Db &db, const QString &operatorHotelID, const QString &goodsTypeID);

// The stock rows of exactly that warehouse (not its sub-warehouses) other
// than 0, when the warehouse belongs to the operator's store or one of its
// branches. By goods code; one statement.
QList<StockpileRow> warehouseStock(Db &db, const QString &operatorHotelID, const QString &warehouseID);

// The goods whose stock over every warehouse lies strictly above their upper
// limit, and those strictly below their lower limit; goods without a stock
// row and limits left empty never count. Both by code; one statement.
struct StockAlerts
{
    QList<StockpileRow> above;
    QList<StockpileRow> below;
};
StockAlerts stockAlerts(Db &db);

// The production-department warehouses of every branch, by code, as the
// children of the root "出品部库存" (key "CPBM") added after the nodes.
QList<TreeNode> withProductionRoot(Db &db, QList<TreeNode> nodes);

// Every warehouse of every branch with a code of 3, 6, 9 or 12 characters,
// each under its parent, below the root "按仓库分类" (key "CK").
QList<TreeNode> allWarehousesTree(Db &db);

// The nodes under one new root node (whose key matches no code).
QList<TreeNode> underRoot(const QString &key, const QString &text, const QList<TreeNode> &nodes);

} // namespace lumba::stock
