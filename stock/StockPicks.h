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

// A goods item as the goods picker lists it, with its stock in the chosen
// warehouse (or its total over all warehouses).
struct GoodsStockRow
{
    QString GoodsID;
    QString GoodsName;
    Money Price;
    QString GoodsTypeID;
    QString GoodsTypeName;
    QString UnitID;
    QString Pinyinma;
    Money ChengBen;
    Money NowAvgPrice;
    Money NowBuyPrice;
    Money RealNumber;
};

// The active goods whose type begins with the type code, by code: with a
// warehouse only those that have a stock row there, with that stock;
// without one every goods item with its total. One statement.
QList<GoodsStockRow> goodsForChoice(Db &db, const QString &goodsTypeID, const QString &warehouseID);

// The active goods whose search code, code or name contains the text, by code.
QList<GoodsStockRow> goodsContaining(Db &db, const QString &text);

// Which column a picker's search box filters on.
enum class GoodsFilter { Code, Name, SearchCode };
// The loaded rows whose column contains the text (without regard to case);
// an empty text keeps the rows whose column is not empty.
QList<GoodsStockRow> filterGoods(const QList<GoodsStockRow> &rows, GoodsFilter column, const QString &text);

// The warehouse picker's choice: by the mnemonic typed (over all branches;
// the first warehouse by code when several share it), else by the tree
// node chosen.
struct WarehousePick
{
    enum class Outcome { Chosen, NothingChosen, NotFound };
    Outcome outcome = Outcome::NothingChosen;
    QString HotelID;
    QString WarehouseID;
    QString WarehouseName;
    static QString refusalText(Outcome outcome);
};
WarehousePick chooseWarehouse(Db &db, const QString &mnemonic, const QString &nodeKey);

// One goods item's stock per warehouse: the rows other than 0 of the
// warehouses of branches whose code begins with the operator's store.
struct GoodsSpreadRow
{
    QString GoodsID;
    QString GoodsName;
    QString GoodsTypeID;
    QString GoodsTypeName;
    Money Price;
    QString UnitID;
    QString WarehouseName;
    Money RealNumber;
};
QList<GoodsSpreadRow> goodsDistribution(Db &db, const QString &goodsID, const QString &operatorHotelID);

} // namespace lumba::stock
