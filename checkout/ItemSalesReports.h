#pragma once

#include "core/Money.h"

#include <QList>
#include <QString>

namespace lumba {
class Db;
} // namespace lumba

namespace lumba::checkout {

// What the settled order lines sold and what their sellers earned on them:
// the item sales by business date (grouped by item category or by
// accounting subject) and the sales commissions by settlement date, with
// the card-sale commissions of the head office's card-value log. Each is
// one grouped statement, whatever the range; rows come back in a fixed
// order (the grouping keys ascending, a missing key as an empty text, so
// that both databases agree). Every function throws DbError.

// ---------------------------------------------------------------------------
// Item sales.

struct ItemSalesRequest
{
    QString start; // business dates "yyyy-MM-dd", both included
    QString end;
    bool bySubject = false; // false: by item category
    QString station;        // CurPosName; blank: every station
};

// One item of a group. Quantities and money with four decimals.
struct ItemSalesRow
{
    QString DishTypeName; // the group by category
    QString KeMuName;     // the group by accounting subject
    QString DishSN;
    QString DishName;
    QString UnitID;
    Money SumNumber;  // units, given ones included
    Money TotalMoney; // price x units
    Money GiveMoney;  // price x given units
    Money AgioMoney;  // price x units x (1 - rate)
    Money CostMoney;  // unit cost x units (by subject only)
    Money RealMoney;  // price x (units - given) x rate
};

// The settled, uncancelled lines that are not parts of a set (a set counts
// once, as its set line), of business dates from start to end, at the
// station when one is given. By subject, lines whose ReportTypeID names no
// subject are left out.
QList<ItemSalesRow> BuildItemSales(Db &store, const ItemSalesRequest &request);

// ---------------------------------------------------------------------------
// Sales commissions.

struct CommissionRequest
{
    QString start; // settlement dates "yyyy-MM-dd", both included
    QString end;
    // The seller's number or name, matched whole; blank: every line with a
    // seller number.
    QString employee;
    // Every line that carries a commission, with or without a seller (the
    // window's first view); the employee is then not looked at.
    bool withoutSeller = false;
};

struct CommissionSummaryRow
{
    QString SalerCode;
    QString SalerName;
    Money AllSaleTcTcMoney; // commission per unit x units
};

struct CommissionDetailRow
{
    QString KTSN;
    QString SalerCode;
    QString SalerName;
    QString RoomDetailSN;
    QString DishSN;
    QString DishName;
    Money Number;
    QString UnitID;
    Money AllSaleTcTcMoney;
    QString CheckoutDate;
    QString Operator;
    QString BuyItemLsh; // the line's key
};

struct CommissionStatisticsRow
{
    QString SalerCode;
    QString SalerName;
    QString DishSN;
    QString DishName;
    QString UnitID;
    Money SumNumber;
    Money SumRealMoney;    // units x price x rate
    Money SumSaleTcMoney;  // commission per unit x units
};

// The settled, uncancelled lines with a sales commission, settled from
// start to end, of the employee: per seller, one row per line (by seller,
// then settlement date, bill and line), and per seller and item.
QList<CommissionSummaryRow> CommissionSummary(Db &store, const CommissionRequest &request);
QList<CommissionDetailRow> CommissionDetail(Db &store, const CommissionRequest &request);
QList<CommissionStatisticsRow> CommissionStatistics(Db &store, const CommissionRequest &request);

// A recharge of a stored-value or count card that earned its seller a
// commission (head office's card-value log).
struct CardSaleCommissionRow
{
    QString CardOpLsh;
    QString CardFaceID;
    QString ClientName;
    QString SalerCode;
    QString SalerName;
    Money CardValue;   // money, or the times of a count card
    Money ZsCardValue; // the bonus, or what the count card cost
    Money SaleTcMoney;
    QString CheckoutDate;
    QString Operator;
    QString Memo;
};

// The recharge rows (CZ) of stored-value and count cards with a commission
// above 0 and a seller number, booked from start to end, of the employee,
// by seller and date.
QList<CardSaleCommissionRow> CardSaleCommissions(Db &headOffice, const CommissionRequest &request);

} // namespace lumba::checkout
