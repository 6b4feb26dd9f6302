#pragma once

// What the takings builders share: the revenue categories and subjects, the
// payment types, and the reading of summed columns. Inside the checkout
// logic only.

#include "core/Money.h"

#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

namespace lumba {
class Db;
} // namespace lumba

namespace lumba::checkout::takings {

// A revenue line: a code matched against the lines' DishTypeSN (by
// category) or ReportTypeID (by subject), and its caption.
struct RevenueHeading
{
    QString code;
    QString caption;
};

enum class RevenueMode { None, ByCategory, BySubject };
RevenueMode revenueMode(const QString &mode);

// Item categories by ShowOrder, then the bar's goods types (TypeFlag
// "YJL", codes longer than four characters) by ShowOrder, in one
// statement; or the accounting subjects that an item or a goods price
// names, by KeMuTreeID. No fixed headings are added here.
QList<RevenueHeading> revenueHeadings(Db &store, RevenueMode mode);

// The line column the revenue of a mode groups by.
QString revenueColumn(RevenueMode mode);

// A one-letter flag column tested for its value in either case (the fixed
// names and letters of the builders, never input): the rows that
// "column = 'y'" finds, as the database compares text. On PostgreSQL that
// comparison (CITEXT) lowers both sides for every row, which takes a good
// part of a report's scan of a month's or a year's rows; the column's text
// tested against the two letters does not.
QString flagIs(const char *column, char value);

// Codes and shift names compare as the database compares text: without
// regard to case or trailing blanks.
inline QString matchKey(const QString &text)
{
    return text.trimmed().toLower();
}

struct TakingsPaymentType
{
    QString CheckTypeID;
    QString CheckTypeName;
    bool stopped = false;
    double ToRmbRate = 1; // used when above 0
};

// Every payment type, by ShowOrder and then key.
QList<TakingsPaymentType> paymentTypes(Db &store);
// The types counted as discounts under "NW", by ShowOrder and then key.
bool isSpecialPaymentType(const QString &checkTypeId);

// The bill column summed for each special type.
QString specialTypeColumn(const QString &checkTypeId);

// The sums of the settled bills that the sections show, in the order of
// billSumsSelectList().
enum BillSum {
    WaiterFee, Server, Append, Turnover, ItemGive, AmountDiscount, OddDiscount, CouponDiscount, QianDan, PaoDan,
    JinLiCan, GiveCard, DiscountTotal, OutGifts, GiftsKeep, Fee, Invoice, Deposit, Received, BillSumCount
};
// "SUM(WaiterFeeMoney), SUM(ServerMoney), ..." in the order of BillSum.
QString billSumsSelectList();
// The sum of a special type's column.
BillSum specialTypeSum(const QString &checkTypeId);

// An amount converted into home currency by the type's rate.
Money toHomeCurrency(Money amount, double toRmbRate);

inline Money moneyAt(const QSqlRecord &r, int i)
{
    return Money::fromVariant(r.value(i));
}

// A sum of guests or a count as a whole number.
qint64 wholeAt(const QSqlRecord &r, int i);

inline QString moneyText(Money m)
{
    return m.toString(2);
}

} // namespace lumba::checkout::takings
