#pragma once

#include "core/Money.h"

#include <QString>

namespace lumba {

class Dataset;
class Db;
class RowDataset;

// The money totals of a stock bill, recomputed from its lines.
struct BillTotals
{
    Money sumMoney;   // line totals after discount and tax, less the bill's amount discount
    Money goodsMoney; // quantity x price
    Money agioMoney;  // discount amounts
    Money taxMoney;   // tax amounts
};

// Purchase orders, purchases and direct deliveries price their lines in
// the purchase unit (InRealNumber, InPrice); every other kind in the stock
// unit (RealNumber, Price).
bool billUsesPurchaseUnits(const QString &billType);

// Stamps every line of the bill with the store and clears the replication
// markers. Throws DbError.
void setBillDetailHotel(Db &db, const QString &billId, const QString &hotelId);

// The goods whose lines on the bill together exceed the warehouse stock, as
// the message lists them ("<goods>的实际库存数为:<stock>", one per goods);
// goods without a stock row in the warehouse count as stock 0. Empty when
// every goods fits. Throws DbError.
QString billStockShortage(Db &db, const QString &warehouseId, const QString &billId);

// The totals of the bill's lines as stored now. Every product is computed
// exactly and the sums are rounded to the four decimals of the money type
// only at the end. Throws DbError.
BillTotals computeBillTotals(Db &db, const QString &billId, const QString &billType, Money cashMoney);

// Posts the line dataset when it is being edited, recomputes the totals of
// the header's bill and posts them with SumMoneyStr (the sum in capital
// numerals) into the header row. Returns the new SumMoney. Throws DbError.
Money sumBillTotals(Db &db, RowDataset &header, Dataset *lines);

// Deletes an unaudited stock bill with its lines in one transaction: the
// header first, by one delete that requires it unaudited, so that an audit
// claiming the bill on another workstation and this delete exclude each
// other. False (nothing deleted) when the bill is audited or gone. Throws DbError.
bool deleteUnauditedStockBill(Db &db, const QString &billId);

// A quantity as the general number format writes it: no trailing zeros.
QString generalNumber(Money quantity);

} // namespace lumba
