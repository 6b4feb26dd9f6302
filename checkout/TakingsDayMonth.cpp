/*
 * Builds the day-and-month takings sheet for one business date. Every row carries the day's
 * figure, the figure from the first of the month through that date, and the month's daily average.
 * All statements group by date over that one range. DayAndMonth splits each returned row into the
 * day's and the month's sums by comparing its date with the chosen one, and Builder appends the
 * rows to out.rows. The sections come in a fixed order: optional revenue, extra charges,
 * discounts, other items, payment types, then guests, bills and averages. Each section except the
 * last closes with a separator row.
 */
#include "checkout/TakingsCommon.h"
#include "checkout/TakingsReports.h"
#include "core/Db.h"

#include <QHash>

namespace lumba::checkout {

using namespace takings;

namespace {

// The text shown where a count or its divisor is zero.
const QString kZero = QStringLiteral("0.00");

// A day's amount and the month's, summed over the days the statements
// return (one row per business date of the month to date).
struct DayAndMonth
{
    Money day;
    Money month;
    void add(bool isDay, Money v)
    {
        // Every row adds to the month, and only a row of the chosen date also adds to the day.
        month += v;
        if (isDay)
            day += v;
    }
};

class Builder
{
public:
    // Builder keeps a reference to the result, so it must not outlive out.
    Builder(DayMonthTakings &out) : m_out(out) {}

    // dayCount is the day of the month, so the month's total is spread over the days elapsed. For
    // example, 300.00 on the 3rd gives 100.00.
    QString average(Money month) const { return moneyText(moneyPerCount(month, m_out.dayCount)); }

    void row(const QString &code, const QString &caption, const QString &f3, const QString &f4, const QString &f5,
             const QString &f6 = {}, const QString &f7 = {})
    {
        m_out.rows << DayMonthRow{code, caption, f3, f4, f5, f6, f7};
    }
    // A row of a day and a month amount with the month's daily average.
    void amounts(const QString &code, const QString &caption, const DayAndMonth &v)
    {
        row(code, caption, moneyText(v.day), moneyText(v.month), average(v.month));
    }
    // The XJ code marks the row as a subtotal for dayMonthReport. The given columns are filled
    // only when give is passed, which only the revenue section does.
    void subtotal(const DayAndMonth &v, const DayAndMonth *give = nullptr)
    {
        row(QStringLiteral("XJ"), QStringLiteral("小计"), moneyText(v.day), moneyText(v.month), average(v.month),
            give ? moneyText(give->day) : QString(), give ? moneyText(give->month) : QString());
    }
    // An all-empty row, whose empty Field1 makes dayMonthReport print it as a separator.
    void separator() { m_out.rows << DayMonthRow{}; }

private:
    DayMonthTakings &m_out;
};

} // namespace

DayMonthTakings BuildDayMonthReport(Db &store, const TakingsSettings &settings, const QString &mode,
                                    const QString &dateText)
{
    DayMonthTakings out;
    const QDate date = QDate::fromString(dateText, QStringLiteral("yyyy-MM-dd"));
    // An unparsable date returns an empty sheet without querying.
    if (!date.isValid())
        return out;
    const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
    out.monthStart = date.toString(QStringLiteral("yyyy-MM-01"));
    // std::max keeps the divisor of average at 1 or more.
    out.dayCount = std::max(1, date.day());
    Builder b(out);
    const QVariantList range{out.monthStart, day};
    // The row's date is trimmed before the comparison, as matchKey does for codes.
    const auto isDay = [&day](const QVariant &v) { return v.toString().trimmed() == day; };

    // Revenue: every category or subject, with or without sales.
    const RevenueMode revenue = revenueMode(mode);
    if (revenue != RevenueMode::None) {
        QList<RevenueHeading> headings = revenueHeadings(store, revenue);
        const RevenueHeading handWritten{QStringLiteral("HandWrite"), QStringLiteral("手写单类")};
        // Fixed headings follow the looked-up ones: three for categories and one for subjects.
        // Their codes are matched against the same line column as the others.
        if (revenue == RevenueMode::ByCategory)
            headings << RevenueHeading{QStringLiteral("TIM"), QStringLiteral("计时计价类")} << handWritten
                     << RevenueHeading{QStringLiteral("SET"), QStringLiteral("套餐类")};
        else
            headings << handWritten;
        const QString code = revenue == RevenueMode::ByCategory ? QStringLiteral("LB") : QStringLiteral("KM");
        QHash<QString, DayAndMonth> sales;
        QHash<QString, DayAndMonth> given;
        // The given amount is the free quantity at its price plus the discount taken off the sold
        // quantity, and a null AgioRate means no discount. For example, Number 2, Price 10,
        // GiveNumber 1 and AgioRate 0.8 give sales 20 and given 10 + 20×0.2 = 14.
        QSqlQuery q = store.exec(
            QStringLiteral("SELECT CheckoutDate, %1, SUM(Number * Price), "
                           "SUM(COALESCE(GiveNumber, 0) * Price + Number * Price * (1 - COALESCE(AgioRate, 1))) "
                           "FROM CY_BuyDish WHERE CheckoutDate >= ? AND CheckoutDate <= ? AND %2 AND %3 AND %4 "
                           "GROUP BY CheckoutDate, %1")
                .arg(revenueColumn(revenue), flagIs("isCancel", 'n'), flagIs("isCheckOut", 'y'),
                     flagIs("isItemOfSet", 'n')),
            range);
        while (q.next()) {
            // Sales keys and heading codes both go through matchKey. Sales under a code without a
            // heading appear neither in a row nor in the subtotal.
            const QString key = matchKey(q.value(1).toString());
            const bool today = isDay(q.value(0));
            sales[key].add(today, Money::fromVariant(q.value(2)));
            given[key].add(today, Money::fromVariant(q.value(3)));
        }
        DayAndMonth total;
        DayAndMonth totalGiven;
        // Every heading gets a row, zeros included, in the order revenueHeadings returned plus the
        // fixed ones.
        for (const RevenueHeading &h : std::as_const(headings)) {
            const DayAndMonth s = sales.value(matchKey(h.code));
            const DayAndMonth g = given.value(matchKey(h.code));
            b.row(code, h.caption, moneyText(s.day), moneyText(s.month), b.average(s.month), moneyText(g.day),
                  moneyText(g.month));
            total.day += s.day;
            total.month += s.month;
            totalGiven.day += g.day;
            totalGiven.month += g.month;
        }
        b.subtotal(total, &totalGiven);
        b.separator();
    }

    // The settled bills of the month, a row per business date.
    std::array<DayAndMonth, BillSumCount> bills{};
    qint64 dayBills = 0;
    qint64 monthBills = 0;
    {
        QSqlQuery q = store.exec(QStringLiteral("SELECT CheckoutDate, COUNT(CKSN), %1 FROM CY_CheckOut "
                                                "WHERE CheckoutDate >= ? AND CheckoutDate <= ? AND %2 "
                                                "GROUP BY CheckoutDate")
                                     .arg(billSumsSelectList(), flagIs("isCheckOut", 'y')),
                                 range);
        while (q.next()) {
            const bool today = isDay(q.value(0));
            const qint64 n = q.value(1).toLongLong();
            monthBills += n;
            if (today)
                dayBills += n;
            for (int k = 0; k < BillSumCount; ++k)
                bills[k].add(today, Money::fromVariant(q.value(2 + k)));
        }
    }
    const auto section = [&](const QString &code, const QList<QPair<QString, BillSum>> &rows, bool withSubtotal) {
        DayAndMonth total;
        for (const auto &r : rows) {
            b.amounts(code, r.first, bills[r.second]);
            total.day += bills[r.second].day;
            total.month += bills[r.second].month;
        }
        if (withSubtotal)
            b.subtotal(total);
        b.separator();
    };

    section(QStringLiteral("QT"),
            {{QStringLiteral("技师小费"), WaiterFee}, {QStringLiteral("服务费"), Server}, {QStringLiteral("附加费"), Append}},
            true);

    const QList<TakingsPaymentType> types = paymentTypes(store);
    QList<QPair<QString, BillSum>> discounts{{QStringLiteral("项目折扣赠送"), ItemGive},
                                             {QStringLiteral("金额折扣"), AmountDiscount},
                                             {QStringLiteral("零头折扣"), OddDiscount},
                                             {QStringLiteral("赠券折扣"), CouponDiscount}};
    // Special types join the discounts only under the setting. The payment section skips the same
    // types, so each amount is shown once.
    if (settings.specialTypesAsDiscount)
        for (const TakingsPaymentType &t : types)
            if (isSpecialPaymentType(t.CheckTypeID))
                discounts << qMakePair(t.CheckTypeName, specialTypeSum(t.CheckTypeID));
    section(QStringLiteral("ZS"), discounts, true);

    section(QStringLiteral("ZQ"),
            {{QStringLiteral("送出赠劵"), OutGifts}, {QStringLiteral("赠劵免找"), GiftsKeep},
             {QStringLiteral("余额小费"), Fee}, {QStringLiteral("发票"), Invoice}, {QStringLiteral("押金"), Deposit}},
            false);

    // Payment types in use, every one with a row; the subtotal in home currency.
    {
        QHash<QString, DayAndMonth> paid;
        // Payments are grouped by the detail's CheckDate and keyed by the matchKey of the type id.
        QSqlQuery q = store.exec(QStringLiteral("SELECT CheckDate, CheckTypeID, SUM(RealMoney) FROM CY_CheckOutDetail "
                                                "WHERE CheckDate >= ? AND CheckDate <= ? GROUP BY CheckDate, CheckTypeID"),
                                 range);
        while (q.next())
            paid[matchKey(q.value(1).toString())].add(isDay(q.value(0)), Money::fromVariant(q.value(2)));
        DayAndMonth home;
        for (const TakingsPaymentType &t : types) {
            // Stopped types get no row even when they were paid. Every other type gets one, zeros
            // included.
            if (t.stopped || (settings.specialTypesAsDiscount && isSpecialPaymentType(t.CheckTypeID)))
                continue;
            const DayAndMonth v = paid.value(matchKey(t.CheckTypeID));
            b.amounts(QStringLiteral("JZ"), t.CheckTypeName, v);
            // The rows show each type's own currency, and only the subtotal is converted by the
            // rate.
            home.day += toHomeCurrency(v.day, t.ToRmbRate);
            home.month += toHomeCurrency(v.month, t.ToRmbRate);
        }
        b.subtotal(home);
        b.separator();
    }

    // Guests, bills and averages.
    qint64 dayHands = 0;
    qint64 dayGuests = 0;
    qint64 monthGuests = 0;
    {
        // The hands (COUNT(*)) are kept for the day only, and guests for both the day and the
        // month.
        QSqlQuery q = store.exec(QStringLiteral("SELECT CheckoutDate, COUNT(*), SUM(PersonNum) FROM CY_OpenDisk "
                                                "WHERE CheckoutDate >= ? AND CheckoutDate <= ? AND %1 AND %2 "
                                                "GROUP BY CheckoutDate")
                                     .arg(flagIs("isCancel", 'n'), flagIs("isCheckout", 'y')),
                                 range);
        while (q.next()) {
            const qint64 guests = wholeAt(q.record(), 2);
            monthGuests += guests;
            if (isDay(q.value(0))) {
                dayHands += q.value(1).toLongLong();
                dayGuests += guests;
            }
        }
    }
    const auto wholeOrZero = [](qint64 n) { return n == 0 ? kZero : QString::number(n); };
    // The count is turned into Money so that average gives two decimals. For example, 45 guests on
    // the 9th give 5.00.
    const auto perDay = [&](qint64 n) { return n == 0 ? kZero : b.average(Money::fromYuan(n)); };
    const auto per = [](Money total, qint64 n) { return n == 0 ? kZero : moneyText(moneyPerCount(total, n)); };
    const QString cs = QStringLiteral("CS");
    const DayAndMonth &received = bills[Received];
    // The day's guests are left blank when the day had no hands, rather than shown as 0.
    b.row(cs, QStringLiteral("人数"), dayHands == 0 ? QString() : QString::number(dayGuests), wholeOrZero(monthGuests),
          perDay(monthGuests));
    b.row(cs, QStringLiteral("结帐单数"), QString::number(dayBills), wholeOrZero(monthBills), perDay(monthBills));
    // Averages use the received money (RealMoney plus deposits), and a zero divisor prints "0.00".
    b.row(cs, QStringLiteral("单均消费"), per(received.day, dayBills), per(received.month, monthBills), QString());
    b.row(cs, QStringLiteral("人均消费"), per(received.day, dayGuests), per(received.month, monthGuests), QString());
    return out;
}

} // namespace lumba::checkout
