// The pricing of a bill without the database: timed lines by their rules
// and bands, the line sums with their bases, and the bill's totals with
// discounts, rounding, deposits and gift vouchers.
#include "checkout/BillTotals.h"
#include "checkout/LinePricing.h"
#include "checkout/TimedItemPricing.h"
#include "core/Clock.h"

#include <QTest>

using namespace lumba;
using namespace lumba::checkout;
using frontdesk::HourBand;
using frontdesk::TimeBand;
using frontdesk::TimedPriceRules;
using frontdesk::TimedRule;

// Registering these types with QMetaType lets them be used as QTest data columns and read back
// with QFETCH and QTEST.
Q_DECLARE_METATYPE(lumba::frontdesk::TimedRule)
Q_DECLARE_METATYPE(lumba::frontdesk::TimedPriceRules)
Q_DECLARE_METATYPE(lumba::checkout::BillLine)
Q_DECLARE_METATYPE(lumba::checkout::BillEdits)
Q_DECLARE_METATYPE(lumba::checkout::BillTotalSettings)
Q_DECLARE_METATYPE(lumba::checkout::LineSums)
Q_DECLARE_METATYPE(lumba::checkout::BillField)

namespace {

// Parses decimal text into Money. A malformed literal aborts the whole run through qFatal, so a
// typo in a data row cannot be compared against a default zero amount.
Money m(const char *text)
{
    // Starts as a default Money and is only used once the parse succeeds.
    Money out;
    if (!Money::parse(QString::fromLatin1(text), &out))
        qFatal("not an amount: %s", text);
    return out;
}

// Builds a TimedRule that sets only the part-hour rounding fields: the mode string and three
// groups, each a flag with its minute values (the second group takes two). All other rule fields
// keep their defaults, so rows using it test rounding alone.
TimedRule remainderRule(const QString &mode, bool o1, int m10, bool o2, int m20, int m21, bool o3, int m30)
{
    TimedRule r;
    r.isCalMinuteMode = mode;
    r.CalMinuteFlg_1 = o1;
    r.CalMinute_10 = m10;
    r.CalMinuteFlg_2 = o2;
    r.CalMinute_20 = m20;
    r.CalMinute_21 = m21;
    r.CalMinuteFlg_3 = o3;
    r.CalMinute_30 = m30;
    return r;
}

// Builds a time band from two HH:mm strings and a whole-yuan price, leaving the two leading
// strings empty. As the rows show, an end of "00:00" runs the band to midnight, and a start after
// the end wraps it over midnight.
TimeBand band(const char *from, const char *to, int price)
{
    return {QString(), QString(), QString::fromLatin1(from), QString::fromLatin1(to), Money::fromYuan(price)};
}

// Builds a timed ("TIM") line. The mode goes into isMulPrice and picks s, m or t pricing. Price
// defaults to 0 because in the m and t rows the price comes out of the bands instead.
BillLine timLine(const QString &mode, const QString &startDate, const char *startTime, int price = 0)
{
    BillLine l;
    // The id L1 is the key priceTimedLines results are looked up by, and T1 is the key its rules
    // hash is searched with.
    l.BuyItemLsh = QStringLiteral("L1");
    l.DishSN = QStringLiteral("T1");
    l.DishTypeFlag = QStringLiteral("TIM");
    l.isMulPrice = mode;
    l.Price = Money::fromYuan(price);
    l.BuyDishDate = startDate;
    l.SvrStartTime = QString::fromLatin1(startTime);
    return l;
}

// Builds an untimed line whose id is the kind followed by the count text, so line("NOR", "3",
// "100") has the id "NOR3". Two lines with the same kind and count therefore share an id unless it
// is overridden.
BillLine line(const char *kind, const char *number, const char *price)
{
    BillLine l;
    l.BuyItemLsh = QString::fromLatin1(kind) + QString::fromLatin1(number);
    l.DishTypeFlag = QString::fromLatin1(kind);
    l.Number = m(number);
    l.Price = m(price);
    return l;
}

} // namespace

// A Qt test object. Each pair of slots, X_data and X, is run once per row that X_data adds, with X
// fetching that row's columns.
class TestBillPricing : public QObject
{
    Q_OBJECT
private slots:
    void timedLine_data();
    void timedLine();
    void timedFaults_data();
    void timedFaults();
    void settledTimedLineAsItStands();
    void givenTimedLine();
    void partHourInWholeMinutes_data();
    void partHourInWholeMinutes();
    void dayMoney_data();
    void dayMoney();

    void lineSums_data();
    void lineSums();
    void wholeBillRateBaseOfANewStore();
    void timedLineSums_data();
    void timedLineSums();
    void runningLineEndTakenOnce();
    void faultClosesWithTheSumsTaken();

    void rounding_data();
    void rounding();
    void totals_data();
    void totals();
    void validations_data();
    void validations();
    void giftVouchers_data();
    void giftVouchers();
    void receivedWhileLoading();
    void recomputedAtCommit();
};

// ---------------------------------------------------------------- timed lines

void TestBillPricing::timedLine_data()
{
    QTest::addColumn<BillLine>("line");
    QTest::addColumn<TimedPriceRules>("rules");
    QTest::addColumn<QString>("endDate");
    QTest::addColumn<QString>("endTime");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("money");
    // Three consecutive days, so rows can end on the same day, the next day, or two days later.
    const QString d1 = QStringLiteral("2026-12-14"), d2 = QStringLiteral("2026-12-15"), d3 = QStringLiteral("2026-12-16");
    // Default rules have no rounding, no free minutes and no bands, which is all mode s needs.
    const TimedPriceRules plain;

    // 23:30 to 00:15 the next day is 45 minutes, or 0.75 h, and 0.75 x 60 = 45.
    QTest::newRow("s over midnight") << timLine("s", d1, "23:30", 60) << plain << d2 << "00:15" << "0.7500"
                                     << "60.0000" << "45.0000";
    // 35/60 is stored to four places as 0.5833, and the money is that stored number times the
    // price, 0.5833 x 60 = 34.998, not 35.
    QTest::newRow("s 35 minutes stored as 0.5833 h") << timLine("s", d1, "10:00", 60) << plain << d1 << "10:35"
                                                     << "0.5833" << "60.0000" << "34.9980";
    TimedPriceRules three;
    // Mode 3 with all three part-hour rules on turns a 40-minute stay into a whole hour, charged
    // at 60.
    three.rule = remainderRule(QStringLiteral("3"), true, 15, true, 15, 30, true, 30);
    QTest::newRow("mode 3: 40 min is an hour") << timLine("s", d1, "10:00", 60) << three << d1 << "10:40"
                                               << "1.0000" << "60.0000" << "60.0000";
    TimedPriceRules half;
    // Only the middle rule is on, with 15 and 30. The 20-minute part of 1 h 20 becomes half an
    // hour, so 1.5 x 60 = 90.
    half.rule = remainderRule(QStringLiteral("3"), false, 0, true, 15, 30, false, 0);
    QTest::newRow("rule 2: 1 h 20 is 1.5 h") << timLine("s", d1, "10:00", 60) << half << d1 << "11:20" << "1.5000"
                                             << "60.0000" << "90.0000";
    // Under the same rule a 35-minute stay is left at 0.5833.
    QTest::newRow("rule 2: 35 min stay") << timLine("s", d1, "10:00", 60) << half << d1 << "10:35" << "0.5833"
                                         << "60.0000" << "34.9980";

    // 15 free minutes: a 10-minute stay comes to zero hours and zero money in every mode. The
    // bands exist only so that m and t have something set.
    TimedPriceRules free;
    free.rule.GiveMinuteFlg = true;
    free.rule.GiveMinute = 15;
    free.hourBands = {{QString(), QString(), 0, 3, Money::fromYuan(80)}};
    free.timeBands = {band("00:00", "00:00", 60)};
    QTest::newRow("free minutes cover s") << timLine("s", d1, "10:00", 60) << free << d1 << "10:10" << "0.0000"
                                          << "60.0000" << "0.0000";
    QTest::newRow("free minutes cover m") << timLine("m", d1, "10:00") << free << d1 << "10:10" << "0.0000"
                                          << "0.0000" << "0.0000";
    QTest::newRow("free minutes cover t") << timLine("t", d1, "10:00") << free << d1 << "10:10" << "0.0000"
                                          << "0.0000" << "0.0000";
    // 23:50 to 01:05 is 75 minutes. Taking off the 15 free minutes leaves exactly one hour, so the
    // free minutes apply across midnight too.
    QTest::newRow("free minutes across midnight") << timLine("s", d1, "23:50", 60) << free << d2 << "01:05"
                                                  << "1.0000" << "60.0000" << "60.0000";
    // An end before the start gives -1 h, and the free minutes are not taken off a negative stay.
    QTest::newRow("reversed, no free minutes") << timLine("s", d1, "10:00", 60) << free << d1 << "09:00"
                                               << "-1.0000" << "60.0000" << "-60.0000";
    // 01:00 on the second day back to 23:00 on the first is -2 h, so -2 x 60 = -120.
    QTest::newRow("reversed across days") << timLine("s", d2, "01:00", 60) << plain << d1 << "23:00" << "-2.0000"
                                          << "60.0000" << "-120.0000";

    TimedPriceRules bands;
    // Hour bands: hour 0 to 1 at 80, then hours 1 to 3 at 60.
    bands.hourBands = {{QString(), QString(), 0, 1, Money::fromYuan(80)}, {QString(), QString(), 1, 3, Money::fromYuan(60)}};
    // 2.5 h is 80 for the first hour plus 1.5 x 60 = 90, which makes 170. The stored price is 170
    // / 2.5 = 68.
    QTest::newRow("m two bands") << timLine("m", d1, "10:00") << bands << d1 << "12:30" << "2.5000" << "68.0000"
                                 << "170.0000";
    TimedPriceRules bandsRounded = bands;
    // Mode 2 rounds 1 h 10 up to 2 h before the bands are walked, so 80 + 60 = 140 at a price of
    // 70.
    bandsRounded.rule = remainderRule(QStringLiteral("2"), false, 0, false, 0, 0, false, 0);
    QTest::newRow("m rounded before the walk") << timLine("m", d1, "10:00") << bandsRounded << d1 << "11:10"
                                               << "2.0000" << "70.0000" << "140.0000";

    // Day 00:00-10:00 at 40, then 10:00 to midnight at 60 (a band ending at
    // midnight is the night band).
    TimedPriceRules day;
    // Mode 2 rounding applies only to the last band's part. 09:20 to 10:00 is 40 minutes at 40
    // (26.6667); 10:00 to 10:50 is 50 minutes, rounded up to 60 (60). That gives 100 minutes, or
    // 1.6667 h, for 86.6667, a price of 52, and stored money of 1.6667 x 52 = 86.6684.
    day.rule = remainderRule(QStringLiteral("2"), false, 0, false, 0, 0, false, 0);
    day.timeBands = {band("00:00", "10:00", 40), band("10:00", "00:00", 60)};
    QTest::newRow("t last part rounded") << timLine("t", d1, "09:20") << day << d1 << "10:50" << "1.6667"
                                         << "52.0000" << "86.6684";
    TimedPriceRules minimum = day;
    // A 2 h minimum moves the end from 10:50 to 11:20 without rounding. 40 minutes at 40 is
    // 26.6667 and 80 minutes at 60 is 80, giving 106.6667 over 2 h: price 53.3333, money 2 x
    // 53.3333 = 106.6666.
    minimum.rule.isLowerHourByTime = true;
    minimum.rule.LowerHourByTime = 2;
    QTest::newRow("t minimum moves the end, no rounding") << timLine("t", d1, "09:20") << minimum << d1 << "10:50"
                                                          << "2.0000" << "53.3333" << "106.6666";
    TimedPriceRules maximum = day;
    // A 1 h maximum moves the end to 10:30. 30 minutes at 40 is 20 and 30 minutes at 60 is 30, so
    // 50 for one hour.
    maximum.rule.isHighHourByTime = true;
    maximum.rule.HighHourByTime = 1;
    QTest::newRow("t maximum moves the end") << timLine("t", d1, "09:30") << maximum << d1 << "12:50" << "1.0000"
                                             << "50.0000" << "50.0000";

    TimedPriceRules night;
    // The day band runs 06:00 to 22:00 at 60, and the night band 22:00 to 06:00 at 120, wrapping
    // over midnight.
    night.timeBands = {band("06:00", "22:00", 60), band("22:00", "06:00", 120)};
    // 30 minutes at 60 is 30, plus 3 h 15 at 120 is 390, giving 420 over 3.75 h, which is a price
    // of 112.
    QTest::newRow("t night band across midnight") << timLine("t", d1, "21:30") << night << d2 << "01:15"
                                                  << "3.7500" << "112.0000" << "420.0000";
    // Half an hour at 60 is 30, plus one hour at 120 is 120, giving 150 over 1.5 h.
    QTest::newRow("t into the night band") << timLine("t", d1, "21:30") << night << d1 << "23:00" << "1.5000"
                                           << "100.0000" << "150.0000";
    // 7 h at 120 is 840, plus 4 h at 60 is 240, giving 1080 over 11 h. The price 98.1818 times 11
    // stores 1079.9998.
    QTest::newRow("t night to day") << timLine("t", d1, "23:00") << night << d2 << "10:00" << "11.0000"
                                    << "98.1818" << "1079.9998";
    // 02:00 to 06:00 is 4 h at 120 (480), and 06:00 to 08:00 is 2 h at 60 (120), giving 600 over 6
    // h.
    QTest::newRow("t early morning") << timLine("t", d1, "02:00") << night << d1 << "08:00" << "6.0000"
                                     << "100.0000" << "600.0000";
    // 45 minutes inside the night band: 0.75 x 120 = 90.
    QTest::newRow("t within the night band") << timLine("t", d1, "23:00") << night << d1 << "23:45" << "0.7500"
                                             << "120.0000" << "90.0000";

    TimedPriceRules halves;
    // A full day here costs 12 x 30 + 12 x 60 = 1080.
    halves.timeBands = {band("00:00", "12:00", 30), band("12:00", "00:00", 60)};
    // Noon on the first day to midnight is 12 h at 60 (720), the whole middle day is 1080, and
    // midnight to noon on the third day is 12 h at 30 (360). That totals 2160 over 48 h, a price
    // of 45.
    QTest::newRow("t three calendar days: one whole day between")
        << timLine("t", d1, "12:00") << halves << d3 << "12:00" << "48.0000" << "45.0000" << "2160.0000";
    // 4 h at 60 is 240, plus 10 h at 30 is 300, giving 540 over 14 h. The price 38.5714 times 14
    // stores 539.9996.
    QTest::newRow("t next day") << timLine("t", d1, "20:00") << halves << d2 << "10:00" << "14.0000" << "38.5714"
                                << "539.9996";
    TimedPriceRules gap;
    // No band covers 20:00 to 22:00.
    gap.timeBands = {band("00:00", "08:00", 30), band("08:00", "20:00", 60), band("22:00", "00:00", 90)};
    // 19:00 to 21:00 charges only 19:00 to 20:00 at 60, and the hours stop there too, so Number is
    // 1, not 2.
    QTest::newRow("t gap in the bands charges up to it") << timLine("t", d1, "19:00") << gap << d1 << "21:00"
                                                         << "1.0000" << "60.0000" << "60.0000";

    // An unknown mode still counts the hours but prices them at 0, without a fault.
    QTest::newRow("other mode prices nothing") << timLine("x", d1, "10:00", 60) << plain << d1 << "11:00"
                                               << "1.0000" << "0.0000" << "0.0000";
}

void TestBillPricing::timedLine()
{
    QFETCH(BillLine, line);
    QFETCH(TimedPriceRules, rules);
    QFETCH(QString, endDate);
    QFETCH(QString, endTime);
    QFETCH(QString, number);
    QFETCH(QString, price);
    QFETCH(QString, money);
    // The end date and time are passed in directly, so the rows do not depend on any clock.
    const TimedLinePrice p = CalcTimeItemMoney(line, rules, endDate, endTime);
    QCOMPARE(p.fault, QString());
    QVERIFY(p.write);
    QCOMPARE(p.Number.toString(), number);
    QCOMPARE(p.Price.toString(), price);
    QCOMPARE(p.money.toString(), money);
    // What the line stores gives its money back.
    QCOMPARE(p.Number.times(p.Price), p.money);
    // None of these lines is given away, so nothing moves into GiveNumber.
    QCOMPARE(p.GiveNumber, Money());
}

void TestBillPricing::timedFaults_data()
{
    QTest::addColumn<BillLine>("line");
    // When false, the rules are passed as nullopt, standing for a rules row that cannot be found.
    QTest::addColumn<bool>("hasRules");
    QTest::addColumn<TimedPriceRules>("rules");
    QTest::addColumn<QString>("endDate");
    QTest::addColumn<QString>("fault");
    const QString d1 = QStringLiteral("2026-12-14"), d2 = QStringLiteral("2026-12-15");
    QTest::newRow("no rules row") << timLine("s", d1, "10:00", 60) << false << TimedPriceRules() << d1
                                  << "计时计价项目中已删除了该项目!";
    TimedPriceRules wrong;
    // Both limits are switched on with the minimum of 3 h above the maximum of 2 h.
    wrong.rule.isLowerHourByTime = wrong.rule.isHighHourByTime = true;
    wrong.rule.LowerHourByTime = 3;
    wrong.rule.HighHourByTime = 2;
    QTest::newRow("minimum above maximum") << timLine("s", d1, "10:00", 60) << true << wrong << d1
                                           << "最低时长大于最高时长,不符逻辑!";
    TimedPriceRules shortBands;
    // The hour bands reach only hour 1, while the stay from 09:00 to the fixed 11:00 end is 2 h.
    shortBands.hourBands = {{QString(), QString(), 0, 1, Money::fromYuan(80)}};
    QTest::newRow("hour bands too short") << timLine("m", d1, "09:00") << true << shortBands << d1
                                          << "第二种计价方式的消费小时数大于最大小时数,设置完整!";
    QTest::newRow("no hour bands") << timLine("m", d1, "09:00") << true << TimedPriceRules() << d1
                                   << "第二种计价方式的消费小时数大于最大小时数,设置完整!";
    TimedPriceRules inverted;
    // The second band starts at 4 and ends at 3.
    inverted.hourBands = {{QString(), QString(), 0, 1, Money::fromYuan(80)}, {QString(), QString(), 4, 3, Money::fromYuan(60)}};
    QTest::newRow("inverted hour band") << timLine("m", d1, "09:00") << true << inverted << d1
                                        << "第二种计价方式开始小时数大于结束小时数,设置不符逻辑!";
    TimedPriceRules daytime;
    daytime.timeBands = {band("08:00", "20:00", 60)};
    // The only band is 08:00 to 20:00, and a 05:00 start falls in none.
    QTest::newRow("no band for the start") << timLine("t", d1, "05:00") << true << daytime << d1
                                           << "第三种计价方式设置不完整!";
    // Running from 10:00 to 11:00 the next day passes 20:00, where no band follows.
    QTest::newRow("no night band") << timLine("t", d1, "10:00") << true << daytime << d2 << "第三种计价方式设置不完整!";
    TimedPriceRules badTime;
    // "24:00" is not a valid HH:mm time, so the bands count as incomplete.
    badTime.timeBands = {band("00:00", "12:00", 60), band("12:00", "24:00", 60)};
    QTest::newRow("band time not HH:mm") << timLine("t", d1, "10:00") << true << badTime << d1
                                         << "第三种计价方式设置不完整!";
    // "10:0" is not HH:mm, so the line's start cannot be read.
    QTest::newRow("line start not HH:mm") << timLine("s", d1, "10:0", 60) << true << TimedPriceRules() << d1
                                          << "计时项目的开始或结束时间不正确,不能计价!";
    // Month 13 makes the end date unreadable.
    QTest::newRow("end date not a date") << timLine("s", d1, "10:00", 60) << true << TimedPriceRules()
                                         << "2026-13-01" << "计时项目的开始或结束时间不正确,不能计价!";
}

void TestBillPricing::timedFaults()
{
    QFETCH(BillLine, line);
    QFETCH(bool, hasRules);
    QFETCH(TimedPriceRules, rules);
    QFETCH(QString, endDate);
    QFETCH(QString, fault);
    // Every row ends at 11:00. Class template argument deduction makes std::optional(rules) an
    // optional<TimedPriceRules>, which the ternary needs so that both branches have one type.
    const TimedLinePrice p =
        CalcTimeItemMoney(line, hasRules ? std::optional(rules) : std::nullopt, endDate, QStringLiteral("11:00"));
    QCOMPARE(p.fault, fault);
    // Every fault returns this fixed negative amount as the money and clears write, so nothing is
    // stored.
    QCOMPARE(p.money, Money::fromYuan(-8888));
    QVERIFY(!p.write);
}

void TestBillPricing::settledTimedLineAsItStands()
{
    BillLine l = timLine("t", QStringLiteral("2026-12-14"), "10:00");
    l.isCheckOut = true;
    // Stored values that are not whole, used to show they are kept as they are.
    l.Number = m("1.25");
    l.Price = m("66.5");
    // Even without rules: a settled line is not priced again.
    const TimedLinePrice p = CalcTimeItemMoney(l, std::nullopt, QStringLiteral("2026-12-15"), QStringLiteral("11:00"));
    QCOMPARE(p.fault, QString());
    QVERIFY(!p.write);
    QCOMPARE(p.money, m("83.125"));
}

void TestBillPricing::givenTimedLine()
{
    // 10:00 to 11:30 at 60.
    BillLine l = timLine("s", QStringLiteral("2026-12-14"), "10:00", 60);
    l.isGive = true;
    const TimedLinePrice p = CalcTimeItemMoney(l, TimedPriceRules(), QStringLiteral("2026-12-14"), QStringLiteral("11:30"));
    // A given line is still priced normally (1.5 h, 90), and its whole Number is copied into
    // GiveNumber.
    QCOMPARE(p.Number, m("1.5"));
    QCOMPARE(p.GiveNumber, m("1.5"));
    QCOMPARE(p.money, Money::fromYuan(90));
}

void TestBillPricing::partHourInWholeMinutes_data()
{
    QTest::addColumn<TimedRule>("rule");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<double>("hours");
    // Rule 1 on at 10 minutes in mode 3, with the other rules off.
    const TimedRule drop = remainderRule(QStringLiteral("3"), true, 10, false, 0, 0, false, 0);
    // Rule 3 on at 10 minutes in mode 3, with the other rules off.
    const TimedRule whole = remainderRule(QStringLiteral("3"), false, 0, false, 0, 0, true, 10);
    // 70, 85, 100, 125 and 140 minutes have parts of exactly 10, 25, 40, 5
    // and 20 minutes, which meet the thresholds as they are.
    QTest::newRow("1 h 10, rule 1 at 10 drops it") << drop << 70 << 1.0;
    // A part of exactly 10 minutes does not pass rule 3's threshold, so 70 minutes stays at 70/60
    // h.
    QTest::newRow("1 h 10, rule 3 at 10 keeps it") << whole << 70 << 70 / 60.0;
    // A 40-minute part is above the threshold, so 1 h 40 is charged as 2 h.
    QTest::newRow("1 h 40, rule 3 at 10 charges the hour") << whole << 100 << 2.0;
    QTest::newRow("2 h 05, rule 1 at 10") << drop << 125 << 2.0;
    QTest::newRow("2 h 20, rule 1 at 10 keeps it") << drop << 140 << 140 / 60.0;
    // Mode 2 adds nothing to a whole number of hours.
    QTest::newRow("whole hours unchanged") << remainderRule(QStringLiteral("2"), false, 0, false, 0, 0, false, 0) << 180 << 3.0;
    QTest::newRow("mode 1: whole part") << remainderRule(QStringLiteral("1"), false, 0, false, 0, 0, false, 0) << 85 << 1.0;
    QTest::newRow("mode 2: one more") << remainderRule(QStringLiteral("2"), false, 0, false, 0, 0, false, 0) << 85 << 2.0;
    // Mode 0 ignores rule 1 even though it is switched on, so the rules work only in the modes
    // that read them.
    QTest::newRow("mode 0: unchanged") << remainderRule(QStringLiteral("0"), true, 30, false, 0, 0, false, 0) << 85 << 85 / 60.0;
}

void TestBillPricing::partHourInWholeMinutes()
{
    QFETCH(TimedRule, rule);
    QFETCH(int, minutes);
    QFETCH(double, hours);
    // Hours are passed as a double. QCOMPARE on doubles is fuzzy, so 70/60.0 matches even if the
    // last bits differ.
    QCOMPARE(RoundTimeItemHours(rule, 1 + (minutes - 60) / 60.0), hours);
}

void TestBillPricing::dayMoney_data()
{
    // TimeItemDayMoney prices one full 24-hour day from the bands.
    QTest::addColumn<QList<TimeBand>>("bands");
    QTest::addColumn<QString>("money");
    QTest::addColumn<QString>("fault");
    // 16 h at 60 is 960, plus 8 h at 120 is 960, giving 1920, even though the wrapping band is
    // listed second.
    QTest::newRow("night band first") << QList<TimeBand>{band("06:00", "22:00", 60), band("22:00", "06:00", 120)}
                                      << "1920.0000" << "";
    QTest::newRow("band ending at midnight") << QList<TimeBand>{band("00:00", "12:00", 30), band("12:00", "00:00", 60)}
                                             << "1080.0000" << "";
    // A band from 00:00 to 00:00 covers the whole day: 24 x 10 = 240.
    QTest::newRow("one band all day") << QList<TimeBand>{band("00:00", "00:00", 10)} << "240.0000" << "";
    // With nothing from 00:00 to 06:00 the day is incomplete, so the result is the fault amount
    // and a fault text.
    QTest::newRow("day bands not from 00:00") << QList<TimeBand>{band("06:00", "12:00", 30), band("12:00", "23:00", 60)}
                                              << "-8888.0000" << "第三种计价方式设置不完整！";
    QTest::newRow("no bands") << QList<TimeBand>{} << "-8888.0000" << "第三种计价方式设置不完整！";
}

void TestBillPricing::dayMoney()
{
    QFETCH(QList<TimeBand>, bands);
    QFETCH(QString, money);
    QFETCH(QString, fault);
    const TimedDayPrice day = TimeItemDayMoney(bands);
    QCOMPARE(day.money.toString(), money);
    QCOMPARE(day.fault, fault);
}

// ---------------------------------------------------------------- line sums

void TestBillPricing::lineSums_data()
{
    QTest::addColumn<BillLine>("l");
    QTest::addColumn<QString>("split"); // isJsTcZJEAgio
    QTest::addColumn<QString>("itemMoney");
    QTest::addColumn<QString>("waterMoney");
    QTest::addColumn<QString>("giveMoney");
    QTest::addColumn<QString>("discounts");
    QTest::addColumn<QString>("joinAgio");
    QTest::addColumn<QString>("cardCovered");
    QTest::addColumn<QString>("points");
    QTest::addColumn<QString>("fees");

    // WAT lines count in WaterMoney. Given away, the whole 2 x 15 = 30 goes to the give and
    // discount sums, and it adds nothing to points or the whole-bill base, whatever its flags say.
    BillLine given = line("WAT", "2", "15");
    given.isGive = given.isJiFen = given.IsAgio = true;
    QTest::newRow("given goods 2 x 15") << given << "1" << "0.0000" << "30.0000" << "30.0000" << "30.0000" << "0.0000"
                                        << "0.0000" << "0.0000" << "0.0000";
    // Three units of 100 at rate 0.8, one of them covered by a count card.
    BillLine counted = line("NOR", "3", "100");
    counted.AgioRate = m("0.8");
    counted.JiCiNumber = m("1");
    counted.VipType = QStringLiteral("JiCiCard");
    counted.IsAgio = counted.isJiFen = true;
    counted.WaiterPayMoney = m("40");
    // The card covers one unit, 100. The discount is the two uncovered units at 1 - 0.8: 200 x 0.2
    // = 40.
    QTest::newRow("count card covers one of three") << counted << "1" << "300.0000" << "0.0000" << "0.0000"
                                                    << "40.0000" << "0.0000" << "100.0000" << "240.0000" << "0.0000";
    // The same line with no card and split "0", so the technician's pay is taken out of the
    // discountable amount.
    BillLine uncovered = counted;
    uncovered.JiCiNumber = Money();
    uncovered.VipType.clear();
    uncovered.FeeMoney = m("40");
    // 3 x 100 minus 3 x 40 pay leaves a base of 180, and 180 x 0.2 = 36. FeeMoney appears as fees.
    QTest::newRow("technician's pay left out") << uncovered << "0" << "300.0000" << "0.0000" << "0.0000" << "36.0000"
                                               << "180.0000" << "0.0000" << "240.0000" << "40.0000";
    // A negative AgioMoney or FeeMoney is raised to zero, so neither the discount nor the fees go
    // below 0.
    BillLine coupon = line("SET", "1", "50");
    coupon.AgioMoney = m("-100");
    coupon.FeeMoney = m("-5");
    QTest::newRow("negative AgioMoney floored") << coupon << "1" << "50.0000" << "0.0000" << "0.0000" << "0.0000"
                                                << "0.0000" << "0.0000" << "0.0000" << "0.0000";
    // A period card covers every unit it names: 2 x 80 = 160, with nothing left for points.
    BillLine period = line("NOR", "2", "80");
    period.JiCiNumber = m("2");
    period.VipType = QStringLiteral("ShiDuanCard");
    QTest::newRow("period card") << period << "1" << "160.0000" << "0.0000" << "0.0000" << "0.0000" << "0.0000"
                                 << "160.0000" << "0.0000" << "0.0000";
    // A VipType that is neither card kind gives no card cover, so the 80 of AgioMoney counts as
    // the discount.
    BillLine ticket = line("NOR", "1", "80");
    ticket.JiCiNumber = m("1");
    ticket.VipType = QStringLiteral("P2");
    ticket.AgioMoney = m("80");
    ticket.IsAgio = true;
    QTest::newRow("ticket: discount, not a card") << ticket << "1" << "80.0000" << "0.0000" << "0.0000" << "80.0000"
                                                  << "0.0000" << "0.0000" << "0.0000" << "0.0000";
}

void TestBillPricing::lineSums()
{
    QFETCH(BillLine, l);
    QFETCH(QString, split);
    LinePricingSettings settings;
    settings.isJsTcZJEAgio = split;
    // One line with no timed prices, so the line's money is Number x Price.
    const LineSums s = CalItemMoney({l}, {}, settings);
    QTEST(s.ItemMoney.toString(), "itemMoney");
    QTEST(s.WaterMoney.toString(), "waterMoney");
    QTEST(s.ItemGiveMoney.toString(), "giveMoney");
    QTEST(s.dbItemGiveMoney.toString(), "discounts");
    QTEST(s.JionAgioMoney.toString(), "joinAgio");
    // A single line carries no add-clock or store rule that would make the edited base differ from
    // the computed one.
    QCOMPARE(s.EdtJionAgioMoney, s.JionAgioMoney);
    QTEST(s.DbJiCiItemMoney.toString(), "cardCovered");
    QTEST(s.JiFenMoney.toString(), "points");
    QTEST(s.dbWaiterFeeMoney.toString(), "fees");
    // dbItemMoney is the goods and water money together.
    QCOMPARE(s.dbItemMoney, s.ItemMoney + s.WaterMoney);
}

// "允许参与总金额折扣率折扣的项目金额" of a new store's first bills. Items
// are entered not discountable unless ticked; an add clock is discountable
// by the store's rule for add clocks (on in a new store), whatever its
// item says; and a new store leaves the technician's commission out of the
// discountable amount. So 128 + 15 + 128 (the second 128 the add clock,
// commission 40) gives 128 - 40 = 88, and 38 + 128 without an add clock 0.
void TestBillPricing::wholeBillRateBaseOfANewStore()
{
    LinePricingSettings newStore;
    newStore.isJsTcZJEAgio = QStringLiteral("0");
    BillLine service = line("NOR", "1", "128");
    service.WaiterPayMoney = m("40");
    BillLine drink = line("WAT", "1", "15");
    BillLine addClock = line("NOR", "1", "128");
    // Without this, the id would be "NOR1", the same as the service line.
    addClock.BuyItemLsh = QStringLiteral("ADD");
    addClock.WaiterPayMoney = m("40");
    addClock.IsAgio = true;
    QCOMPARE(CalItemMoney({service, drink, addClock}, {}, newStore).EdtJionAgioMoney.toString(), QStringLiteral("88.0000"));
    BillLine pedicure = line("NOR", "1", "38");
    // A distinct id again, so the pedicure does not share the service line's "NOR1".
    pedicure.BuyItemLsh = QStringLiteral("PED");
    QCOMPARE(CalItemMoney({pedicure, service}, {}, newStore).EdtJionAgioMoney.toString(), QStringLiteral("0.0000"));
    // With the commission taking part, the whole add clock joins.
    LinePricingSettings whole;
    // Split "1" keeps the commission in the discountable amount.
    whole.isJsTcZJEAgio = QStringLiteral("1");
    QCOMPARE(CalItemMoney({service, drink, addClock}, {}, whole).EdtJionAgioMoney.toString(), QStringLiteral("128.0000"));
}

void TestBillPricing::timedLineSums_data()
{
    QTest::addColumn<bool>("timed");
    // Feeds isCalGiftsMoney and isCalServiceMoney, which apply to untimed lines.
    QTest::addColumn<bool>("snOnUndiscounted");
    // Feeds the timed-line counterparts. In each row it is set opposite to the untimed flags,
    // showing that each kind of line reads only its own pair.
    QTest::addColumn<bool>("cyOnUndiscounted");
    QTest::addColumn<QString>("gifts");
    QTest::addColumn<QString>("service");
    // A line of 100 at rate 0.8, bearing vouchers and the service fee.
    QTest::newRow("ordinary line, SN_config y") << false << true << false << "100.0000" << "100.0000";
    QTest::newRow("ordinary line, SN_config n") << false << false << true << "80.0000" << "80.0000";
    QTest::newRow("timed line, CY_config y") << true << false << true << "100.0000" << "100.0000";
    QTest::newRow("timed line, CY_config n") << true << true << false << "80.0000" << "80.0000";
}

void TestBillPricing::timedLineSums()
{
    QFETCH(bool, timed);
    QFETCH(bool, snOnUndiscounted);
    QFETCH(bool, cyOnUndiscounted);
    // The timed line's own Price is not used here. The price map below supplies its money.
    BillLine l = timed ? timLine("s", QStringLiteral("2026-12-14"), "10:00", 100) : line("NOR", "1", "100");
    // Every row gives a discount of 100 x (1 - 0.8) = 20.
    l.AgioRate = m("0.8");
    l.isGifts = l.isServerMoney = l.IsAgio = l.isJiFen = true;
    // Timed lines ignore what covers other lines: card units, coupon
    // amounts, technician's pay and tips.
    if (timed) {
        l.VipType = QStringLiteral("JiCiCard");
        l.JiCiNumber = m("1");
        l.AgioMoney = m("30");
        l.FeeMoney = m("10");
        l.WaiterPayMoney = m("40");
    }
    LinePricingSettings settings;
    // The untimed-line flags: true takes vouchers and the service fee on the undiscounted 100,
    // false on the discounted 80.
    settings.isCalGiftsMoney = settings.isCalServiceMoney = snOnUndiscounted;
    settings.timedCalGiftsMoney = settings.timedCalServiceMoney = cyOnUndiscounted;
    QHash<QString, TimedLinePrice> prices;
    if (timed) {
        TimedLinePrice p;
        p.money = Money::fromYuan(100);
        // The map is keyed by BuyItemLsh. CalItemMoney takes the timed line's money from it
        // instead of from Number x Price.
        prices.insert(l.BuyItemLsh, p);
    }
    const LineSums s = CalItemMoney({l}, prices, settings);
    QCOMPARE(s.ItemMoney, Money::fromYuan(100));
    QTEST(s.dbItemGiftsMoney.toString(), "gifts");
    QTEST(s.EdtItemServerMoney.toString(), "service");
    QCOMPARE(s.dbItemGiveMoney, Money::fromYuan(20));
    // Points: timed lines on the undiscounted money, others discounted.
    QCOMPARE(s.JiFenMoney, Money::fromYuan(timed ? 100 : 80));
    // The whole-bill base: timed lines with their discounted money, others undiscounted.
    QCOMPARE(s.JionAgioMoney, Money::fromYuan(timed ? 80 : 100));
    // These stay zero even though the timed line carries a card, coupon, fee and pay.
    QCOMPARE(s.DbJiCiItemMoney, Money());
    QCOMPARE(s.dbWaiterFeeMoney, Money());
}

void TestBillPricing::runningLineEndTakenOnce()
{
    // A clock fixed at 11:00, so a running line's end comes out the same on every run.
    FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(11, 0)));
    BillLine running = timLine("s", QStringLiteral("2026-12-14"), "10:00", 60);
    // A line that has already ended, with a different id, its end date held in ParentBuyItemSN and
    // its end time in SvrEndTime.
    BillLine ended = timLine("s", QStringLiteral("2026-12-14"), "09:00", 60);
    ended.BuyItemLsh = QStringLiteral("L2");
    ended.ParentBuyItemSN = QStringLiteral("2026-12-14");
    ended.SvrEndTime = QStringLiteral("09:30");
    // Both lines share DishSN T1, so one rules entry prices both.
    const QHash<QString, TimedPriceRules> rules{{QStringLiteral("T1"), TimedPriceRules()}};
    // Starts empty. The first call fills in the end date and time from the clock.
    TimeItemEnd end;
    QString fault;
    auto first = priceTimedLines({running, ended}, rules, end, clock, &fault);
    QCOMPARE(end.TimeItemEndDate, QStringLiteral("2026-12-14"));
    QCOMPARE(end.TimeItemEndTime, QStringLiteral("11:00"));
    QCOMPARE(first.value(QStringLiteral("L1")).money, Money::fromYuan(60));
    // 09:00 to 09:30 is half an hour at 60, using the line's own end and not the clock.
    QCOMPARE(first.value(QStringLiteral("L2")).money, Money::fromYuan(30));
    // Moving the clock a minute would change a running line's hours if the end were read again.
    clock.set(QDateTime(QDate(2026, 12, 14), QTime(11, 1)));
    auto second = priceTimedLines({running, ended}, rules, end, clock, &fault);
    // Still exactly 1 h, because the end stored in end by the first call is reused.
    QCOMPARE(second.value(QStringLiteral("L1")).Number, Money::fromYuan(1));
    QCOMPARE(end.TimeItemEndTime, QStringLiteral("11:00"));
    QCOMPARE(fault, QString());
}

void TestBillPricing::faultClosesWithTheSumsTaken()
{
    FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(11, 0)));
    BillLine lost = timLine("s", QStringLiteral("2026-12-14"), "10:00", 60);
    TimeItemEnd end;
    QString fault;
    // No rules for T1, so the timed line faults while the ordinary line needs no rules.
    const auto prices = priceTimedLines({lost, line("NOR", "1", "50")}, {}, end, clock, &fault);
    QCOMPARE(fault, QStringLiteral("计时计价项目中已删除了该项目!"));
    const LineSums s = CalItemMoney({lost, line("NOR", "1", "50")}, prices, LinePricingSettings());
    // The fault amount goes into the sums as it is, added to the ordinary 50.
    QCOMPARE(s.ItemMoney, Money::fromYuan(50 - 8888));
}

// ---------------------------------------------------------------- totals

void TestBillPricing::rounding_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("due");
    QTest::addColumn<QString>("erased");
    // Mode 0 leaves the amount as it is. The erased amount is always amount minus due.
    QTest::newRow("0 128.37") << "128.37" << 0 << "128.3700" << "0.0000";
    // Mode 1 drops the units: 128.37 becomes 120, erasing 8.37.
    QTest::newRow("1 128.37") << "128.37" << 1 << "120.0000" << "8.3700";
    // Mode 2 takes 124.8 to 120, but leaves 126 and 125 as they are.
    QTest::newRow("2 124.8") << "124.8" << 2 << "120.0000" << "4.8000";
    QTest::newRow("2 126") << "126" << 2 << "126.0000" << "0.0000";
    QTest::newRow("2 125 exactly") << "125" << 2 << "125.0000" << "0.0000";
    // Modes 3 and 4 both give 128 for 128.37. Mode 4 goes up from .5 (128.5 to 129), so the erased
    // amount is negative.
    QTest::newRow("3 128.37") << "128.37" << 3 << "128.0000" << "0.3700";
    QTest::newRow("4 128.37") << "128.37" << 4 << "128.0000" << "0.3700";
    QTest::newRow("4 128.5") << "128.5" << 4 << "129.0000" << "-0.5000";
    QTest::newRow("4 128.4999") << "128.4999" << 4 << "128.0000" << "0.4999";
    QTest::newRow("4 128") << "128" << 4 << "128.0000" << "0.0000";
    // Mode 5 goes up to the next whole yuan: 128 - 129.00 gives -0.63, as in 128.37 - 129 = -0.63.
    QTest::newRow("5 128.37") << "128.37" << 5 << "129.0000" << "-0.6300";
    QTest::newRow("5 128") << "128" << 5 << "128.0000" << "0.0000";
    // Mode 6 works in tenths: 12.35 becomes 12.4 and 12.34 becomes 12.3.
    QTest::newRow("6 128.37") << "128.37" << 6 << "128.4000" << "-0.0300";
    QTest::newRow("6 12.35") << "12.35" << 6 << "12.4000" << "-0.0500";
    QTest::newRow("6 12.34") << "12.34" << 6 << "12.3000" << "0.0400";
    QTest::newRow("6 12.95") << "12.95" << 6 << "13.0000" << "-0.0500";
    // Mode 7 takes 12.31 up to 12.4, but leaves 12.3 and 12.3005 as they are.
    QTest::newRow("7 12.31") << "12.31" << 7 << "12.4000" << "-0.0900";
    QTest::newRow("7 12.30") << "12.3" << 7 << "12.3000" << "0.0000";
    QTest::newRow("7 12.3005") << "12.3005" << 7 << "12.3005" << "0.0000";
    // Negative amounts due (money handed back): Int truncates toward zero.
    QTest::newRow("1 -128.37") << "-128.37" << 1 << "-120.0000" << "-8.3700";
    QTest::newRow("2 -124.8") << "-124.8" << 2 << "-120.0000" << "-4.8000";
    QTest::newRow("3 -128.37") << "-128.37" << 3 << "-128.0000" << "-0.3700";
    QTest::newRow("4 -128.37") << "-128.37" << 4 << "-128.0000" << "-0.3700";
    // -128.5 in mode 4 goes to -129, so the erased amount is +0.5.
    QTest::newRow("4 -128.5") << "-128.5" << 4 << "-129.0000" << "0.5000";
    // Mode 5 on a negative amount moves toward zero, to -128.
    QTest::newRow("5 -128.37") << "-128.37" << 5 << "-128.0000" << "-0.3700";
    QTest::newRow("6 -128.37") << "-128.37" << 6 << "-128.3000" << "-0.0700";
    QTest::newRow("7 -128.37") << "-128.37" << 7 << "-128.3700" << "0.0000";
    QTest::newRow("0 -40") << "-40" << 0 << "-40.0000" << "0.0000";
}

void TestBillPricing::rounding()
{
    QFETCH(QString, amount);
    QFETCH(int, mode);
    // The int column is cast to the rounding enum.
    const RoundedAmount r = roundBillAmount(m(amount.toLatin1().constData()), BillRoundingMode(mode));
    QTEST(r.due.toString(), "due");
    QTEST(r.LtGiveMoney.toString(), "erased");
}

namespace {

// A LineSums holding only the goods money, line discounts and voucher base. Every other sum keeps
// its default zero, so the whole-bill rate has no base from the lines.
LineSums sums(const char *items, const char *give = "0", const char *gifts = "0")
{
    LineSums s;
    s.dbItemMoney = m(items);
    s.dbItemGiveMoney = m(give);
    s.dbItemGiftsMoney = m(gifts);
    return s;
}

} // namespace

void TestBillPricing::totals_data()
{
    QTest::addColumn<LineSums>("lines");
    QTest::addColumn<BillEdits>("edits");
    QTest::addColumn<BillTotalSettings>("settings");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("cashDiscount");
    QTest::addColumn<QString>("discountTotal");
    QTest::addColumn<QString>("due");
    QTest::addColumn<QString>("erased");
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("change");
    const BillTotalSettings plain;

    BillEdits none;
    // Due is 128, erased 0.37. The erased amount counts in the discount total, and with nothing
    // received the change is -128.
    QTest::newRow("128.37 in mode 4") << sums("128.37") << [] { BillEdits e; e.CbxLtMoney = 4; return e; }() << plain
                                      << "128.3700" << "0.0000" << "0.3700" << "128.0000" << "0.3700" << "0.0000"
                                      << "-128.0000";
    BillEdits service;
    // A service rate of 0.1 on a 200 base is a fee of 20, so the total is 220.
    service.dbServerRate = m("0.1");
    service.EdtCashAgioRate = m("0.9");
    BillTotalSettings serviceJoins;
    serviceJoins.isServerMoneyAgio = true;
    LineSums base = sums("200");
    base.EdtItemServerMoney = m("200");
    // With isServerMoneyAgio on, the 0.9 rate takes 20 x 0.1 = 2 off the fee. The items have no
    // base from the lines here, so due is 218.
    QTest::newRow("service fee joins the whole-bill rate") << base << service << serviceJoins << "220.0000"
                                                           << "0.0000" << "2.0000" << "218.0000" << "0.0000"
                                                           << "0.0000" << "-218.0000";
    QTest::newRow("service fee without the rate") << base << service << plain << "220.0000" << "0.0000" << "0.0000"
                                                  << "220.0000" << "0.0000" << "0.0000" << "-220.0000";
    BillEdits surcharge;
    surcharge.dbAppendMoney = m("30");
    surcharge.dbServerMoney = m("10");
    surcharge.EdtCashAgioRate = m("0.5");
    BillTotalSettings surchargeJoins;
    surchargeJoins.isAppendMoneyAgio = true;
    // The 0.5 rate applies only to the 30 surcharge, which is 15. The 10 service fee is not rated,
    // so the due is 140 - 15 = 125.
    QTest::newRow("surcharge joins the whole-bill rate") << sums("100") << surcharge << surchargeJoins << "140.0000"
                                                         << "0.0000" << "15.0000" << "125.0000" << "0.0000"
                                                         << "0.0000" << "-125.0000";

    BillEdits coupons;
    coupons.EdtTaoQuanValue = m("80");
    coupons.coupons = {{QStringLiteral("Q2"), m("80")}};
    LineSums covered = sums("100");
    covered.DbJiCiItemMoney = m("60");
    // Coupons of 80 plus card cover of 60 exceed the total of 100 by 40. The cash discount becomes
    // -40 so the bill still balances at 100 = 0 + 60 + 80 - 40.
    QTest::newRow("coupons and count cards above the total") << covered << coupons << plain << "100.0000"
                                                             << "-40.0000" << "-40.0000" << "0.0000" << "0.0000"
                                                             << "0.0000" << "0.0000";
    BillEdits cash;
    cash.coupons = {{QStringLiteral("Q1"), m("30")}};
    cash.tickets = {{QStringLiteral("P1"), m("20")}, {QStringLiteral("P2"), m("99")}};
    // Only Q1's 30 and P1's 20 appear in the discount total (50). P2's 99 does not.
    QTest::newRow("cash coupons and tickets") << sums("100") << cash << plain << "100.0000" << "0.0000" << "50.0000"
                                              << "50.0000" << "0.0000" << "0.0000" << "-50.0000";

    BillEdits depositBeyond;
    depositBeyond.EdtCashAgioMoney = m("50");
    depositBeyond.EdtItemCheckMoney = m("70");
    // The deposit of 70 leaves only 30 open, so the cash discount of 50 is cut to 30 and nothing
    // is due.
    QTest::newRow("cash discount gives way to the deposit") << sums("100") << depositBeyond << plain << "100.0000"
                                                            << "30.0000" << "30.0000" << "0.0000" << "0.0000"
                                                            << "0.0000" << "0.0000";
    BillEdits smallDiscount;
    smallDiscount.EdtCashAgioMoney = m("10");
    smallDiscount.EdtItemCheckMoney = m("100");
    smallDiscount.EdtAcceptMoney = m("50");
    // The deposit of 100 already exceeds 60, so the cash discount falls to 0. The entered received
    // amount is dropped, and the 40 surplus is given back as change.
    QTest::newRow("cash discount used up against the deposit")
        << sums("60") << smallDiscount << plain << "60.0000" << "0.0000" << "0.0000" << "-40.0000" << "0.0000"
        << "0.0000" << "40.0000";
    BillEdits deposit;
    deposit.EdtItemCheckMoney = m("100");
    deposit.EdtAcceptMoney = m("20");
    QTest::newRow("deposit above the bill: change") << sums("60") << deposit << plain << "60.0000" << "0.0000"
                                                    << "0.0000" << "-40.0000" << "0.0000" << "0.0000" << "40.0000";
    BillEdits paid;
    paid.EdtAcceptMoney = m("200");
    paid.CbxLtMoney = 1;
    // 128.37 minus a line discount of 20 is 108.37, which mode 1 takes to 100, erasing 8.37. The
    // discount total is 20 + 8.37 = 28.37, and 200 received gives 100 change.
    QTest::newRow("received and change") << sums("128.37", "20") << paid << plain << "128.3700" << "0.0000"
                                         << "28.3700" << "100.0000" << "8.3700" << "200.0000" << "100.0000";
    BillEdits rateDown;
    rateDown.EdtCashAgioRate = m("0.8");
    // The line discount of 25 counts, but the 0.8 rate has no base here, so due is 75.
    QTest::newRow("line discount counts") << sums("100", "25") << rateDown << plain << "100.0000" << "0.0000"
                                          << "25.0000" << "75.0000" << "0.0000" << "0.0000" << "-75.0000";
    BillEdits vouchersBack;
    vouchersBack.EdtInGiftsMoney = m("30");
    // Vouchers taken back count up to their base: 30 within a base of 50.
    QTest::newRow("vouchers taken back within their base") << sums("100", "0", "50") << vouchersBack << plain
                                                           << "100.0000" << "0.0000" << "30.0000" << "70.0000"
                                                           << "0.0000" << "0.0000" << "-70.0000";
    // With a base of only 20, the 30 taken back is capped at 20, so due is 80.
    QTest::newRow("vouchers taken back beyond their base") << sums("100", "0", "20") << vouchersBack << plain
                                                           << "100.0000" << "0.0000" << "20.0000" << "80.0000"
                                                           << "0.0000" << "0.0000" << "-80.0000";
    Q_UNUSED(none);
}

void TestBillPricing::totals()
{
    QFETCH(LineSums, lines);
    QFETCH(BillEdits, edits);
    QFETCH(BillTotalSettings, settings);
    const BillTotals t = CalBillMoney(lines, edits, settings);
    QCOMPARE(t.message, QString());
    QVERIFY(t.ok);
    QTEST(t.EdtSumMoney.toString(), "sum");
    QTEST(t.EdtCashAgioMoney.toString(), "cashDiscount");
    QTEST(t.dbAgioZsMoney.toString(), "discountTotal");
    QTEST(t.EdtRealMoney.toString(), "due");
    QTEST(t.LtGiveMoney.toString(), "erased");
    QTEST(t.EdtAcceptMoney.toString(), "received");
    QTEST(t.EdtReturnMoney.toString(), "change");
    // The bill balances: total = due + deposit + cards, coupons and tickets + discounts.
    QCOMPARE(t.EdtSumMoney, t.EdtRealMoney + *t.edits.EdtItemCheckMoney + lines.DbJiCiItemMoney
                                + edits.EdtTaoQuanValue + edits.EdtTaoPiaoValue + t.dbAgioZsMoney);
    // isClientShow is off in every settings used here, so there is no pole display.
    QVERIFY(!t.poleDisplay);
}

void TestBillPricing::validations_data()
{
    QTest::addColumn<LineSums>("lines");
    QTest::addColumn<BillEdits>("edits");
    QTest::addColumn<QString>("message");
    QTest::addColumn<BillField>("focus");
    // Builds a BillEdits from defaults with one change applied by the given lambda.
    auto edits = [](auto set) {
        BillEdits e;
        set(e);
        return e;
    };
    // A line sum is not an edit field, so no field gets the focus.
    QTest::newRow("line discounts below 0") << sums("100", "-1") << BillEdits() << "项目折扣/赠送小计不能小于0!"
                                            << BillField::None;
    QTest::newRow("surcharge") << sums("100") << edits([](BillEdits &e) { e.dbAppendMoney = m("-1"); })
                               << "附加费不能小于0!" << BillField::dbAppendMoney;
    QTest::newRow("service fee") << sums("100") << edits([](BillEdits &e) { e.dbServerMoney = m("-1"); })
                                 << "服务费不能小于0!" << BillField::dbServerMoney;
    QTest::newRow("service rate") << sums("100") << edits([](BillEdits &e) { e.dbServerRate = m("-0.1"); })
                                  << "服务费率不能小于0!" << BillField::dbServerRate;
    QTest::newRow("vouchers back") << sums("100") << edits([](BillEdits &e) { e.EdtInGiftsMoney = m("-1"); })
                                   << "收回赠劵不能小于0!" << BillField::EdtInGiftsMoney;
    QTest::newRow("rate above 1") << sums("100") << edits([](BillEdits &e) { e.EdtCashAgioRate = m("1.01"); })
                                  << "总金额折扣率不能大于1或小于0!" << BillField::EdtCashAgioRate;
    QTest::newRow("rate below 0") << sums("100") << edits([](BillEdits &e) { e.EdtCashAgioRate = m("-0.5"); })
                                  << "总金额折扣率不能大于1或小于0!" << BillField::EdtCashAgioRate;
    QTest::newRow("deposit") << sums("100") << edits([](BillEdits &e) { e.EdtItemCheckMoney = m("-1"); })
                             << "押金不能小于0!" << BillField::EdtItemCheckMoney;
    QTest::newRow("cash discount") << sums("100") << edits([](BillEdits &e) { e.EdtCashAgioMoney = m("-1"); })
                                   << "金额折扣不能小于0!" << BillField::EdtCashAgioMoney;
    // Both the service fee and the deposit are negative. The service fee message wins, so it is
    // checked before the deposit.
    QTest::newRow("first failure wins") << sums("100")
                                        << edits([](BillEdits &e) { e.dbServerMoney = e.EdtItemCheckMoney = m("-1"); })
                                        << "服务费不能小于0!" << BillField::dbServerMoney;
    LineSums negative = sums("-10");
    QTest::newRow("total below 0") << negative << BillEdits() << "总金额不能小于0!" << BillField::None;
    // The open amount is 100 - 30 = 70, so 70.01 is 0.01 too much.
    QTest::newRow("cash discount above the open amount")
        << sums("100", "30") << edits([](BillEdits &e) { e.EdtCashAgioMoney = m("70.01"); })
        << "金额折扣不能大于(总金额-项目折扣/赠送小计)!" << BillField::EdtCashAgioMoney;
}

void TestBillPricing::validations()
{
    QFETCH(LineSums, lines);
    QFETCH(BillEdits, edits);
    const BillTotals t = CalBillMoney(lines, edits, BillTotalSettings());
    QVERIFY(!t.ok);
    QTEST(t.message, "message");
    QTEST(t.focus, "focus");
    // Even on failure, the returned edits still hold EdtInvoice and CbxLtMoney.
    QVERIFY(t.edits.EdtInvoice && t.edits.CbxLtMoney);
}

void TestBillPricing::giftVouchers_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("norm");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("rate");       // whole-bill rate
    QTest::addColumn<QString>("cash");       // cash discount
    QTest::addColumn<bool>("switchOn");      // isSwitchGiveGifts
    QTest::addColumn<QString>("vouchers");
    QTest::addColumn<QString>("message");
    // 235 x 0.1 = 23.5, truncated to 23.
    QTest::newRow("0: base x percent, truncated") << "" << "0" << "235" << "1" << "0" << false << "23.0000" << "";
    // Rule 1 gives 20 for 23.5 and 30 for 25.5.
    QTest::newRow("1: 235 gives 20") << "" << "1" << "235" << "1" << "0" << false << "20.0000" << "";
    QTest::newRow("1: 255 gives 30") << "" << "1" << "255" << "1" << "0" << false << "30.0000" << "";
    QTest::newRow("2: band 200-300") << "" << "2" << "255" << "1" << "0" << false << "25.0000" << "";
    // 200 falls in the 200 to 300 band, not in the one that ends at 200.
    QTest::newRow("2: lower limit inside") << "" << "2" << "200" << "1" << "0" << false << "25.0000" << "";
    // 300 is in no band, so the vouchers are 0 and the message makes ok false.
    QTest::newRow("2: upper limit outside") << "" << "2" << "300" << "1" << "0" << false << "0.0000"
                                            << "会员管理中的赠劵与参与赠券折扣的项目金额基准没有设置完整,请重新设置后再结帐!";
    // An unknown rule leaves the 7 entered in the edits.
    QTest::newRow("other rule leaves them") << "" << "9" << "255" << "1" << "0" << false << "7.0000" << "";
    // Qualification by the whole-bill discount.
    QTest::newRow("rate below 1 does not qualify") << "" << "0" << "235" << "0.9" << "0" << false << "0.0000" << "";
    // Any cash discount disqualifies the bill unless isSwitchGiveGifts is on.
    QTest::newRow("cash discount does not qualify") << "" << "0" << "235" << "1" << "5" << false << "0.0000" << "";
    QTest::newRow("switch: rate and cash qualify") << "" << "0" << "235" << "0.9" << "5" << true << "23.0000" << "";
    // Entitlement by client kind (only IdCard, GuaZhang and no card are on).
    QTest::newRow("IdCard entitled") << "IdCard" << "0" << "235" << "1" << "0" << false << "23.0000" << "";
    QTest::newRow("GuaZhang entitled") << "GuaZhang" << "0" << "235" << "1" << "0" << false << "23.0000" << "";
    QTest::newRow("NorClient entitled") << "NorClient" << "0" << "235" << "1" << "0" << false << "23.0000" << "";
    QTest::newRow("CallCard entitled") << "CallCard" << "0" << "235" << "1" << "0" << false << "23.0000" << "";
    // Kinds that are not entitled keep the entered 7 unchanged.
    QTest::newRow("JiCiCard not entitled") << "JiCiCard" << "0" << "235" << "1" << "0" << false << "7.0000" << "";
    QTest::newRow("ShiDuanCard not entitled") << "ShiDuanCard" << "0" << "235" << "1" << "0" << false << "7.0000" << "";
    QTest::newRow("JiFenCard not entitled") << "JiFenCard" << "0" << "235" << "1" << "0" << false << "7.0000" << "";
    QTest::newRow("YhkCard not entitled") << "YhkCard" << "0" << "235" << "1" << "0" << false << "7.0000" << "";
}

void TestBillPricing::giftVouchers()
{
    QFETCH(QString, kind);
    QFETCH(QString, norm);
    QFETCH(QString, base);
    QFETCH(QString, rate);
    QFETCH(QString, cash);
    QFETCH(bool, switchOn);
    BillTotalSettings s;
    s.isGifts = true;
    s.isSwitchGiveGifts = switchOn;
    // Turns on the three client-kind flags the entitled rows depend on.
    s.isMemberClient = s.isGuaZhangClient = s.isNorClient = true;
    s.isGiftsNorm = norm;
    s.GiftsNormPercent = m("0.1");
    // Designated initializers set the band fields by name. Each band is lower limit inclusive and
    // upper limit exclusive, as the 200 and 300 rows show.
    s.giftBands = {{.XfDownLimit = m("0"), .XfUpLimit = m("200"), .GiftsMoney = m("10")},
                   {.XfDownLimit = m("200"), .XfUpLimit = m("300"), .GiftsMoney = m("25")}};
    BillEdits e;
    e.VipCardKind = kind;
    e.EdtCashAgioRate = m(rate.toLatin1().constData());
    e.EdtCashAgioMoney = m(cash.toLatin1().constData());
    // The value kept whenever the vouchers are not recomputed.
    e.EdtOutGiveGifts = m("7");
    // Goods of 1000 with no line discount. The voucher base comes from the base column.
    const BillTotals t = CalBillMoney(sums("1000", "0", base.toLatin1().constData()), e, s);
    QTEST(t.EdtOutGiveGifts.toString(), "vouchers");
    QTEST(t.message, "message");
    // ok is true exactly when there is no message.
    QCOMPARE(t.ok, t.message.isEmpty());
}

void TestBillPricing::receivedWhileLoading()
{
    BillTotalSettings s;
    s.isAutoWriteGetMoney = true;
    s.isClientShow = true;
    BillEdits e;
    e.isLoading = true;
    // While the bill is loading and isAutoWriteGetMoney is on, the received amount is set to the
    // amount due.
    BillTotals t = CalBillMoney(sums("88.5"), e, s);
    QVERIFY(t.setCashPayment);
    QCOMPARE(t.EdtAcceptMoney, m("88.5"));
    QCOMPARE(t.EdtReturnMoney, Money());
    // With isClientShow on, the pole display shows the due amount to two places.
    QCOMPARE(t.poleDisplay.value_or(QString()), QStringLiteral("88.50"));
    // Not after loading, nor on a bill settled before.
    e.isLoading = false;
    QVERIFY(!CalBillMoney(sums("88.5"), e, s).setCashPayment);
    e.isLoading = true;
    e.billIsCheckedOut = true;
    QVERIFY(!CalBillMoney(sums("88.5"), e, s).setCashPayment);
    // Without gift vouchers on the store they are 0.
    e.EdtOutGiveGifts = m("5");
    // isGifts is off in these settings, so the entered 5 is zeroed.
    QCOMPARE(CalBillMoney(sums("88.5"), e, s).EdtOutGiveGifts, Money());
}

void TestBillPricing::recomputedAtCommit()
{
    BillEdits e;
    e.EdtItemCheckMoney = m("50");
    e.EdtCashAgioRate = m("0.9");
    // A deposit and a rate alone do not force the totals to be recomputed.
    QVERIFY(!totalsRecomputedAtCommit(e));
    e.dbServerMoney = Money();
    // A zero service fee does not force it either.
    QVERIFY(!totalsRecomputedAtCommit(e));
    e.EdtInGiftsMoney = m("0.01");
    // Any nonzero vouchers taken back does force it.
    QVERIFY(totalsRecomputedAtCommit(e));
}

// Runs the tests without a GUI application object. The moc include provides the meta-object code
// for the Q_OBJECT class declared in this .cpp.
QTEST_GUILESS_MAIN(TestBillPricing)
#include "tst_billpricing.moc"
