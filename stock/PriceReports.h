#pragma once

#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QString>

namespace lumba {
class Db;
}

namespace lumba::stock {

// A goods item with the prices the stock posting keeps on it.
struct LastPriceRow
{
    QString GoodsID, GoodsName, UnitID, pinyinma;
    Money NowAvgPrice, NowBuyPrice, HighPrice, LowerPrice;
};
// The goods whose type begins with the code, stopped ones included, by code.
QList<LastPriceRow> lastPurchasePrices(Db &db, const QString &goodsTypeID);

// What the purchase price search asks for. Empty texts ask for nothing.
struct PriceSearchInput
{
    QDate from, to;       // creation dates, both included
    QString goods;        // the beginning of the goods' code or name, matched literally
    QString providerID;   // the supplier chosen
    QString auditor;      // exactly
};
// One line of an audited purchase bill.
struct PriceLineRow
{
    QString BillID, YsBillID, GoodsID, GoodsName, UnitID;
    Money price, RealNumber; // per stock unit
    QString CreateDate, BillType, BillMemo, WarehouseName, Auditor;
};
// The lines of audited purchases (CG, and ZBD bills) by bill number and goods.
QList<PriceLineRow> purchasePriceLines(Db &db, const PriceSearchInput &in);

} // namespace lumba::stock
