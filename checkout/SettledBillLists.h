#pragma once

#include "checkout/SettledBill.h"
#include "orders/OrderLine.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace lumba {
class Db;
}

namespace lumba::checkout {

// The statement a settled-bill list runs: its conditions and their values,
// and its order. The windows keep their default one and run it again.
struct SettledBillQuery
{
    QString where;
    QVariantList values;
    QString orderBy = QStringLiteral("CKSN");
};

// The settled bills of one date (the business date at the front desk, the
// calendar date in the back office).
SettledBillQuery settledBillsOfDate(const QString &date);

// The conditions of the filter dialog ("单据查询"); empty texts add nothing.
struct SettledBillFilter
{
    enum class Order { ByCksn, ByCard, ByRoom };
    QString dateFrom, dateTo;     // yyyy-MM-dd, inclusive
    QString shift;                // RiceMarketName
    QString cksnFrom, cksnTo;     // compared as text
    QString operatorName;         // Operator
    QString curPosName;           // the workstation
    QString cardFrom, cardTo;     // DishCardSn, compared as text
    QString place;                // RoomDetailSN or RoomDetailName
    Order order = Order::ByCksn;
};
SettledBillQuery settledBillsFiltered(const SettledBillFilter &f);

// The bills of a statement, one statement. Throws DbError.
QList<CheckoutHeader> readSettledBills(Db &db, const SettledBillQuery &q);
// A bill's order lines as the lists show them: parts of a set left out,
// cancelled lines kept, by ShowOrder. One statement. Throws DbError.
QList<orders::OrderLine> readSettledBillLines(Db &db, const QString &ktsn);

// The computed columns of the bill grid.
Money CalItemWaterMoney(const CheckoutHeader &h);
Money AgioAndCashAgioMoney(const CheckoutHeader &h);
Money GiftsAgioMoney(const CheckoutHeader &h);
// "本单折扣率": empty when SumMoney is 0; at the front desk the share that
// remains after discounts ("0.85"), in the back office the discounts'
// share as a percentage ("15.00%").
QString BillAgioRate(const CheckoutHeader &h, bool backOffice);

// The computed columns of the line grid.
QString StatusMsg(const orders::OrderLine &l);
// Start and end of a line: a timed line's with their dates.
QString StartTimeStr(const orders::OrderLine &l);
QString EndTimeStr(const orders::OrderLine &l);

// ---- settling a settled bill again ----

enum class ReCheckoutHold { Held, Audited, Locked, Gone };
// "该单已审核,不能重结帐!", the lock's message, or that the bill is gone.
QString reCheckoutHoldMessage(ReCheckoutHold hold);
// Takes the lock of the settled bill's hands for its re-settlement with one
// conditional update that also refuses an audited bill. Throws DbError.
ReCheckoutHold holdForReCheckout(Db &db, const QString &ktsn);

// The fee change of a settled bill is refused once the bill is audited.
bool isBillAudited(Db &db, const QString &cksn);

} // namespace lumba::checkout
