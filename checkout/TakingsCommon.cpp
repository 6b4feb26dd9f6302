/*
 * Reads the settings and lookups the takings reports build on (a config flag, the shift names, the
 * revenue headings, the payment types), builds the SQL fragments that the builders splice into
 * their grouped statements, and divides money for averages. Amounts stay in Money's raw
 * ten-thousandths, and divisions round half away from zero. specialTypeColumn is the one mapping
 * from a payment type id to a bill column, and both isSpecialPaymentType and specialTypeSum are
 * derived from it. Codes are compared through matchKey, so case and trailing blanks do not matter.
 */
#include "checkout/TakingsCommon.h"
#include "checkout/TakingsReports.h"
#include "core/Db.h"

#include <cmath>
#include <cstdlib>

namespace lumba::checkout {

// Only the first config row by RowID counts. The flag is set only when that value, trimmed, is
// "NW" in any case, so a missing row or an empty value leaves it off.
TakingsSettings readTakingsSettings(Db &store)
{
    TakingsSettings s;
    const QVariant v = store.scalar(QStringLiteral("SELECT isQdPDJlcInCw FROM SN_config ORDER BY RowID LIMIT 1"));
    s.specialTypesAsDiscount = v.toString().trimmed().compare(QLatin1String("NW"), Qt::CaseInsensitive) == 0;
    return s;
}

QStringList cashierShifts(Db &store)
{
    QStringList out;
    // Only shifts of MokuanID 'SN' are listed, by ShowOrder and then id, and each name is trimmed.
    QSqlQuery q = store.exec(QStringLiteral("SELECT BanCiName FROM Sys_BanCi WHERE MokuanID = 'SN' "
                                            "ORDER BY ShowOrder, BanCiID"));
    while (q.next())
        out << q.value(0).toString().trimmed();
    return out;
}

namespace {

// Half away from zero, on the raw ten-thousandths.
int64_t dividedRounded(int64_t numerator, int64_t denominator)
{
    // A zero divisor gives 0 instead of dividing, so a count of zero yields a zero amount.
    if (denominator == 0)
        return 0;
    const bool negative = (numerator < 0) != (denominator < 0);
    const int64_t n = std::llabs(numerator);
    const int64_t d = std::llabs(denominator);
    // The signs are removed first so that the half-divisor added always rounds away from zero. For
    // example, 7/2 gives (7+1)/2 = 4, and -7/2 gives -4.
    const int64_t q = (n + d / 2) / d;
    return negative ? -q : q;
}

} // namespace

Money moneyDivided(Money total, qint64 count)
{
    return Money::fromRaw(dividedRounded(total.raw(), count));
}

Money moneyPerCount(Money total, qint64 count)
{
    // To the cent: a hundred raw units are one cent.
    return Money::fromRaw(dividedRounded(total.raw(), count * 100) * 100);
}

namespace takings {

RevenueMode revenueMode(const QString &mode)
{
    // The texts are matched exactly, without trimming, and any other text gives None.
    if (mode == QLatin1String("0"))
        return RevenueMode::ByCategory;
    if (mode == QLatin1String("1"))
        return RevenueMode::BySubject;
    return RevenueMode::None;
}

QList<RevenueHeading> revenueHeadings(Db &store, RevenueMode mode)
{
    QList<RevenueHeading> out;
    QString sql;
    // ORDER BY 1, 4, 2 puts all item categories before the goods types, each group ordered by
    // ShowOrder and then code. The subject statement has no fourth column, so only columns 1 and 2
    // are read below.
    if (mode == RevenueMode::ByCategory)
        sql = QStringLiteral("SELECT 1 AS Src, DishTypeSN AS Code, DishTypeName AS Caption, ShowOrder FROM CY_DishType "
                             "UNION ALL "
                             "SELECT 2, GoodsTypeID, GoodsTypeName, ShowOrder FROM CK_GoodsType "
                             "WHERE TypeFlag = 'YJL' AND LENGTH(GoodsTypeID) > 4 "
                             "ORDER BY 1, 4, 2");
    else if (mode == RevenueMode::BySubject)
        sql = QStringLiteral("SELECT 1 AS Src, KeMuTreeID AS Code, KeMuName AS Caption FROM CW_CwKm "
                             "WHERE KeMuTreeID IN (SELECT ReportTypeID FROM CY_DishDetail) "
                             "OR KeMuTreeID IN (SELECT ReportTypeID FROM CK_WaterPrice) "
                             "ORDER BY KeMuTreeID");
    else
        return out;
    QSqlQuery q = store.exec(sql);
    while (q.next())
        out << RevenueHeading{q.value(1).toString().trimmed(), q.value(2).toString()};
    return out;
}

QString flagIs(const char *column, char value)
{
    const QChar v = QLatin1Char(value);
    // For example, flagIs("isCancel", 'n') gives CAST(isCancel AS TEXT) IN ('n', 'N').
    return QStringLiteral("CAST(%1 AS TEXT) IN ('%2', '%3')")
        .arg(QLatin1String(column), QString(v.toLower()), QString(v.toUpper()));
}

QString revenueColumn(RevenueMode mode)
{
    // Every mode other than BySubject, None included, groups by DishTypeSN.
    return mode == RevenueMode::BySubject ? QStringLiteral("ReportTypeID") : QStringLiteral("DishTypeSN");
}

QList<TakingsPaymentType> paymentTypes(Db &store)
{
    QList<TakingsPaymentType> out;
    QSqlQuery q = store.exec(QStringLiteral("SELECT CheckTypeID, CheckTypeName, isStop, ToRmbRate FROM CW_CheckoutType "
                                            "ORDER BY ShowOrder, CheckTypeID"));
    while (q.next()) {
        TakingsPaymentType t;
        t.CheckTypeID = q.value(0).toString().trimmed();
        t.CheckTypeName = q.value(1).toString();
        // A type counts as stopped unless isStop trims to "n" in any case, so a null or empty
        // isStop also counts as stopped.
        t.stopped = q.value(2).toString().trimmed().compare(QLatin1String("n"), Qt::CaseInsensitive) != 0;
        // A null rate becomes 1, which leaves amounts unchanged.
        t.ToRmbRate = q.value(3).isNull() ? 1 : q.value(3).toDouble();
        out << t;
    }
    return out;
}

bool isSpecialPaymentType(const QString &checkTypeId)
{
    return !specialTypeColumn(checkTypeId).isEmpty();
}

QString specialTypeColumn(const QString &checkTypeId)
{
    // Four ids map to a bill column and any other id gives an empty string. isSpecialPaymentType
    // tests exactly that emptiness.
    const QString id = matchKey(checkTypeId);
    if (id == QLatin1String("qiandan"))
        return QStringLiteral("QianDanMoney");
    if (id == QLatin1String("paodan"))
        return QStringLiteral("PaoDanMoney");
    if (id == QLatin1String("jinlican"))
        return QStringLiteral("JinLiCanMoney");
    if (id == QLatin1String("givecard"))
        return QStringLiteral("GiveCardMoney");
    return {};
}

QString billSumsSelectList()
{
    // The array is sized by BillSumCount, and BuildDayMonthReport reads column 2+k as BillSum k.
    // An entry added here needs its enum value in the same position. COALESCE keeps a NULL part in
    // a combined column from voiding that row's contribution.
    static const char *const expressions[BillSumCount] = {
        "SUM(WaiterFeeMoney)",
        "SUM(ServerMoney)",
        "SUM(AppendMoney)",
        "SUM(SumMoney)",
        "SUM(ItemGiveMoney)",
        "SUM(COALESCE(AgioMoney, 0) + COALESCE(CashAgioMoney, 0))",
        "SUM(LtGiveMoney)",
        "SUM(COALESCE(InGiftsMoney, 0) - COALESCE(InGiftsMoreMoney, 0))",
        "SUM(QianDanMoney)",
        "SUM(PaoDanMoney)",
        "SUM(JinLiCanMoney)",
        "SUM(GiveCardMoney)",
        "SUM(AgioZsSumMoney)",
        "SUM(OutGiftsMoney)",
        "SUM(InGiftsMoreMoney)",
        "SUM(FeeMoney)",
        "SUM(InvoiceMoney)",
        "SUM(DepositaMoney)",
        "SUM(COALESCE(RealMoney, 0) + COALESCE(DepositaMoney, 0))",
    };
    QStringList out;
    for (const char *e : expressions)
        out << QString::fromLatin1(e);
    return out.join(QStringLiteral(", "));
}

BillSum specialTypeSum(const QString &checkTypeId)
{
    const QString column = specialTypeColumn(checkTypeId);
    if (column == QLatin1String("QianDanMoney"))
        return QianDan;
    if (column == QLatin1String("PaoDanMoney"))
        return PaoDan;
    if (column == QLatin1String("JinLiCanMoney"))
        return JinLiCan;
    // Any id that is not special falls through to GiveCard, so callers test isSpecialPaymentType
    // first.
    return GiveCard;
}

Money toHomeCurrency(Money amount, double toRmbRate)
{
    // A rate of zero or below leaves the amount as it is.
    return toRmbRate > 0 ? amount.times(toRmbRate) : amount;
}

qint64 wholeAt(const QSqlRecord &r, int i)
{
    // The sum is read as Money and rounded to the nearest whole number, so a fractional guest
    // total still yields an integer.
    return qint64(std::llround(Money::fromVariant(r.value(i)).toDouble()));
}

} // namespace takings
} // namespace lumba::checkout
