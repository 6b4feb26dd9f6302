#pragma once

#include "core/Money.h"

#include <QList>
#include <QString>

namespace lumba {
class Clock;
class Db;
class OperatorSession;
} // namespace lumba

namespace lumba::checkout {

class CheckoutSession;

// The store side of a settlement: sets spread over their parts, goods out of
// stock, the technicians' commission of discounted lines, and the log of a
// bill settled again. Each works on the store connection inside the
// settlement's unit of work and never begins or commits a transaction of
// its own. Statements do not grow with the bill: the lines are read once
// and each table is written with one statement.

// ---- Sets and goods ----

// One part of a set line as the spread sees it.
struct SetPartShare
{
    QString buyItemLsh;
    double number = 0; // quantity per set; 0 counts as 1
    Money price;       // the part's unit price
};
// What a part becomes: its quantity on the bill and its share of the set's
// money per unit.
struct SpreadPart
{
    QString buyItemLsh;
    double number = 0;
    Money price;
};
// Spreads a set line (setNumber sets at setPrice) over its parts in
// proportion to their unit prices: a part of n per set becomes setNumber x n
// at setPrice x price / (s x n), s being the sum of the parts' unit prices.
// Prices are rounded to four decimals and the last part takes what the
// others leave, so the parts add up to setNumber x setPrice. With s 0 the
// prices stay as they are.
QList<SpreadPart> spreadSet(double setNumber, Money setPrice, const QList<SetPartShare> &parts);

// The answer of the stock-out: done, or refused with the stock ledger's
// reason (nothing of the settlement is to be kept).
struct GoodsStockOutResult
{
    bool ok = true;
    QString reason;
};

// Spreads every unsettled, uncancelled set line of the bill s.KTSN over its
// parts (quantity, price and the set's discount rate onto each part), then
// takes the bill's unsettled, uncancelled goods lines (set parts included)
// out of stock on the business date s.BuziDate through the stock ledger's
// one stock-out for sales: the goods' total and value, the warehouse row
// (made with the negative quantity when missing) and the day's BTXS row.
// Throws DbError.
GoodsStockOutResult GoodsStockOut(Db &store, CheckoutSession &s, const OperatorSession &op, const Clock &clock);

// ---- Commission ----

// The front desk's commission settings (SN_config): isJsTcZJEAgio and the
// lowest rate by which a technician's commission is discounted.
struct WaiterTcSettings
{
    QString isJsTcZJEAgio = QStringLiteral("0");
    Money WaiterTcRate;
};
WaiterTcSettings readWaiterTcSettings(Db &store);

// The commission of one line when it follows the discount: the commission
// of one unit times r, r the larger of WaiterTcRate and the line's rate,
// truncated toward zero to whole yuan.
Money discountedCommission(Money commission, Money waiterTcRate, Money lineRate);

// Only under isJsTcZJEAgio "2": every uncancelled technician line of the
// bill that takes discounts gets WaiterPayMoney := the discounted
// commission of its item (kind TC for a set part, else DX). The lines'
// commissions are priced together with a fixed number of reads and written
// with one statement. Throws DbError.
void CalWaiterTc(Db &store, CheckoutSession &s, const WaiterTcSettings &settings);

// ---- Re-settlement log ----

// The five totals a re-settlement compares, as stored and as shown now.
struct ReCheckoutTotals
{
    Money sumMoney, realMoney, cashAgioMoney, agioZsSumMoney;
    double agioRate = 1;
};
// One line of the log's list.
struct ReCheckoutLine
{
    QString dishName;
    double number = 0;
    QString unitId;
};
// The log text: the lines as name "(" number " " unit ");", then for each
// total that changed its label, the stored value (plain decimal form),
// "-->", the value shown (amounts as the edits show them, "0.00") and ";".
QString reCheckoutLogText(const QList<ReCheckoutLine> &lines, const ReCheckoutTotals &stored, const ReCheckoutTotals &shown);

// Appends the CY_ReCheckOutLog row of a bill settled again (s.CKSN): the
// bill's uncancelled lines that are not set parts, by ShowOrder, whatever
// their settled mark (at a re-settlement all are settled), and the totals that changed between the stored header and the
// window's edits; operator, shift, workstation, store and the clock's time
// on the row. Throws DbError.
void WriteReCheckOutLog(Db &store, CheckoutSession &s, const OperatorSession &op, const Clock &clock);

} // namespace lumba::checkout
