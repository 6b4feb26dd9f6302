// Timed-price items: the pricing of a stay (remainders, minimum and
// maximum, free minutes, hour and clock-time bands), and the set-up rows:
// defaults, the save's checks, a code change that carries the pricing rows
// along, and a delete that is all or nothing.
#include "frontdesk/TimedItems.h"
#include "tests/fixtures/SampleCatalogue.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/frontdesk/CatalogueTestSupport.h"

#include <QTest>

// Both types travel through QTest data columns and QFETCH, and they can only do that once they are
// registered as metatypes.
Q_DECLARE_METATYPE(lumba::frontdesk::TimedRule)
Q_DECLARE_METATYPE(lumba::frontdesk::TimedPriceRules)

using namespace lumba;
using namespace lumba::frontdesk;
using namespace lumba::test;

class TestTimedItems : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before every test function, so each test starts only after this check has
    // run.
    void init() { LUMBA_REQUIRE_DB(); }
    void remainder_data();
    void remainder();
    void priceByMode_data();
    void priceByMode();
    void newItemDefaults();
    void checks_data();
    void checks();
    void saveStoresRulesAndBands();
    void codeChangeCarriesPricingRows();
    void deleteIsAllOrNothing();

private:
    // Members are built in declaration order, and that order matters here. The workstation needs
    // the test database first, and the sample catalogue and TimedItems both use the workstation's
    // connection. TimedItems is given the hotel code "01", which newItemDefaults expects to find
    // on the saved row.
    struct Fixture
    {
        TestDb t;
        Workstation ws{t};
        SampleCatalogue c = addSampleCatalogue(ws.db());
        TimedItems items{ws.db(), ws.clock, QStringLiteral("01")};
        Db &db() { return ws.db(); }
        // This inserts a new timed item with the given code and price mode at 60 yuan. It calls
        // save with true and no previous code. Later edits in the tests call save with false and
        // the code the item was stored under.
        TimedItemSetup stored(const QString &code, const QString &mode)
        {
            TimedItemSetup s = items.newItem();
            s.item.DishSN = code;
            s.item.DishName = QStringLiteral("包厢") + code;
            s.item.isPriceByUnit = mode;
            s.item.Price = Money::fromYuan(60);
            items.save(s, true, {});
            return s;
        }
    };
};

// This builds a remainder rule from its mode and the three options. Each option is a switch and
// its minute values, in this order: option 1 with CalMinute_10, option 2 with CalMinute_20 and
// CalMinute_21, then option 3 with CalMinute_30.
static TimedRule remainderRule(const QString &mode, bool o1, int m10, bool o2, int m20, int m21, bool o3, int m30)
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

void TestTimedItems::remainder_data()
{
    QTest::addColumn<TimedRule>("rule");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("charged");
    // Mode 3 with options 1 (10) and 3 (30). For 128 minutes the 8 extra minutes are dropped,
    // giving 120. For 140 minutes the 20 extra are charged as they are, giving 140. For 160
    // minutes the 40 extra reach 30 and become a whole hour, giving 180.
    const TimedRule worked = remainderRule(QStringLiteral("3"), true, 10, false, 0, 0, true, 30);
    QTest::newRow("3: 2h08 dropped") << worked << 128 << 120;
    QTest::newRow("3: 2h20 exactly") << worked << 140 << 140;
    QTest::newRow("3: 2h40 whole hour") << worked << 160 << 180;
    QTest::newRow("3: 2h00 unchanged") << worked << 120 << 120;
    // Only option 2 is on, with 15 and 30. For 80 minutes the 20 extra minutes become a half hour,
    // giving 90. A 35-minute stay is charged at exactly 35.
    const TimedRule half = remainderRule(QStringLiteral("3"), false, 0, true, 15, 30, false, 0);
    QTest::newRow("3: 1h20 half hour") << half << 80 << 90;
    QTest::newRow("3: 35 min exactly") << half << 35 << 35;
    // With every option on, 40 minutes must come out as 60, the result of the first option that
    // applies. A 15-minute stay comes out as 0.
    const TimedRule all = remainderRule(QStringLiteral("3"), true, 15, true, 15, 30, true, 30);
    QTest::newRow("3: 40 min first true option") << all << 40 << 60;
    QTest::newRow("3: 15 min dropped before half") << all << 15 << 0;
    // Mode 0 charges the minutes exactly and ignores the option values. Mode 1 drops any part hour
    // (159 becomes 120). Mode 2 rounds any part hour up (121 becomes 180) and leaves whole hours
    // as they are.
    QTest::newRow("0: exact") << remainderRule(QStringLiteral("0"), true, 59, false, 0, 0, false, 0) << 128 << 128;
    QTest::newRow("1: free") << remainderRule(QStringLiteral("1"), false, 0, false, 0, 0, false, 0) << 159 << 120;
    QTest::newRow("2: whole hour") << remainderRule(QStringLiteral("2"), false, 0, false, 0, 0, false, 0) << 121 << 180;
    QTest::newRow("2: whole hours unchanged") << remainderRule(QStringLiteral("2"), false, 0, false, 0, 0, false, 0) << 180 << 180;
}

void TestTimedItems::remainder()
{
    QFETCH(TimedRule, rule);
    QFETCH(int, minutes);
    QFETCH(int, charged);
    QCOMPARE(chargedMinutes(rule, minutes), charged);
}

// The first two fields of a time band are left empty. Pricing only needs the clock times and the
// price per hour.
static TimeBand band(const char *from, const char *to, int price)
{
    return {QString(), QString(), QString::fromLatin1(from), QString::fromLatin1(to), Money::fromYuan(price)};
}

void TestTimedItems::priceByMode_data()
{
    QTest::addColumn<TimedPriceRules>("rules");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<double>("hours");
    QTest::addColumn<QString>("money");
    QTest::addColumn<QString>("refusal");
    const QDate d(2026, 12, 11);
    // dayOffset puts the end time on a later date, which lets a stay cross midnight.
    auto at = [&](int h, int m, int dayOffset = 0) { return QDateTime(d.addDays(dayOffset), QTime(h, m)); };

    TimedPriceRules s;
    s.priceMode = QStringLiteral("s");
    s.hourPrice = Money::fromYuan(60);
    // Mode s multiplies hours by the hour price. From 23:30 to 00:15 the next day is 0.75 h × 60 =
    // 45. Money prints with four decimals. An end time before the start is not refused: it gives
    // −0.5 h and −30.
    QTest::newRow("s over midnight") << s << at(23, 30) << at(0, 15, 1) << 0.75 << "45.0000" << "";
    QTest::newRow("s reversed") << s << at(12, 30) << at(12, 0) << -0.5 << "-30.0000" << "";

    TimedPriceRules worked = s;
    worked.rule = remainderRule(QStringLiteral("3"), true, 10, false, 0, 0, true, 30);
    // The mode 3 remainder rule applies before pricing. A stay of 2h08 is charged as 2 h (120),
    // and a stay of 2h40 as 3 h (180).
    QTest::newRow("s 2h08") << worked << at(10, 0) << at(12, 8) << 2.0 << "120.0000" << "";
    QTest::newRow("s 2h40") << worked << at(10, 0) << at(12, 40) << 3.0 << "180.0000" << "";

    TimedPriceRules minimum = worked;
    minimum.rule.isLowerHourByTime = true;
    minimum.rule.LowerHourByTime = 3;
    // A minimum of 3 hours replaces a stay of 1h08, so the charge is 3 h and 180. A maximum of 2
    // hours replaces a stay of 4h40 with 2 h, and no rounding is applied.
    QTest::newRow("minimum replaces the stay") << minimum << at(10, 0) << at(11, 8) << 3.0 << "180.0000" << "";
    TimedPriceRules maximum = worked;
    maximum.rule.isHighHourByTime = true;
    maximum.rule.HighHourByTime = 2;
    QTest::newRow("maximum replaces the stay, no rounding") << maximum << at(10, 0) << at(14, 40) << 2.0 << "120.0000" << "";
    TimedPriceRules wrong = minimum;
    wrong.rule.isHighHourByTime = true;
    wrong.rule.HighHourByTime = 2;
    // When both limits are on and the minimum is above the maximum, the stay is refused. Hours and
    // money then stay at 0.
    QTest::newRow("minimum above maximum") << wrong << at(10, 0) << at(11, 0) << 0.0 << "0.0000"
                                           << "最低时长大于最高时长,不符逻辑!";

    TimedPriceRules free = s;
    free.rule.GiveMinuteFlg = true;
    free.rule.GiveMinute = 15;
    // Fifteen free minutes cover a 10-minute stay completely. For a stay of 1h15 they move the
    // start, leaving 1 h at 60.
    QTest::newRow("free minutes cover the stay") << free << at(10, 0) << at(10, 10) << 0.0 << "0.0000" << "";
    QTest::newRow("free minutes move the start") << free << at(10, 0) << at(11, 15) << 1.0 << "60.0000" << "";

    TimedPriceRules m;
    m.priceMode = QStringLiteral("m");
    // Each hour band is 0–1 h at 80 and 1–3 h at 60. A 2.5 h stay costs 1 × 80 + 1.5 × 60 = 170. A
    // 3.5 h stay runs past the last band and is refused. An empty band list is refused with the
    // same text.
    m.hourBands = {{QString(), QString(), 0, 1, Money::fromYuan(80)}, {QString(), QString(), 1, 3, Money::fromYuan(60)}};
    QTest::newRow("m two bands") << m << at(10, 0) << at(12, 30) << 2.5 << "170.0000" << "";
    QTest::newRow("m beyond the last band") << m << at(10, 0) << at(13, 30) << 0.0 << "0.0000"
                                            << "第二种计价方式的消费小时数大于最大小时数,设置完整!";
    TimedPriceRules inverted = m;
    // A band that starts after it ends is refused, even when the stay itself would fit the bands.
    inverted.hourBands[1].StartHour = 4;
    inverted.hourBands[1].EndHour = 3;
    QTest::newRow("m inverted band") << inverted << at(10, 0) << at(11, 30) << 0.0 << "0.0000"
                                     << "第二种计价方式开始小时数大于结束小时数,设置不符逻辑!";
    TimedPriceRules none = m;
    none.hourBands.clear();
    QTest::newRow("m without bands") << none << at(10, 0) << at(11, 0) << 0.0 << "0.0000"
                                     << "第二种计价方式的消费小时数大于最大小时数,设置完整!";

    TimedPriceRules t;
    t.priceMode = QStringLiteral("t");
    t.timeBands = {band("00:00", "12:00", 30), band("12:00", "18:00", 60), band("18:00", "00:00", 90)};
    // A stay from 11:00 to 13:00 is charged 1 h at 30 plus 1 h at 60, which is 90. A band ending
    // at "00:00" runs to midnight, so 23:00 to 01:00 costs 90 + 30 = 120.
    QTest::newRow("t across two bands") << t << at(11, 0) << at(13, 0) << 2.0 << "90.0000" << "";
    QTest::newRow("t band ending at midnight") << t << at(23, 0) << at(1, 0, 1) << 2.0 << "120.0000" << "";
    TimedPriceRules night = t;
    night.timeBands = {band("08:00", "20:00", 60), band("20:00", "08:00", 120)};
    // A band from 20:00 to 08:00 wraps past midnight. A stay from 19:00 to 22:00 costs 1 h × 60 +
    // 2 h × 120 = 300.
    QTest::newRow("t night band") << night << at(19, 0) << at(22, 0) << 3.0 << "300.0000" << "";
    TimedPriceRules gap = t;
    gap.timeBands = {band("08:00", "20:00", 60)};
    // A stay that starts where no band covers it is refused. A stay that begins inside a band and
    // runs into the uncovered time is charged only for the covered hour (60), without any refusal.
    QTest::newRow("t no band for the time") << gap << at(21, 0) << at(22, 0) << 0.0 << "0.0000"
                                            << "第三种计价方式设置不完整!";
    QTest::newRow("t gap after the last band") << gap << at(19, 0) << at(21, 0) << 1.0 << "60.0000" << "";
    TimedPriceRules roundLast = t;
    // Mode 2 rounds only the last part of the stay. From 11:00 to 12:20 the charge is 1 h at 30,
    // then 20 minutes rounded up to an hour in the 60 band, which is 90.
    roundLast.rule = remainderRule(QStringLiteral("2"), false, 0, false, 0, 0, false, 0);
    QTest::newRow("t last part rounded") << roundLast << at(11, 0) << at(12, 20) << 2.0 << "90.0000" << "";
}

void TestTimedItems::priceByMode()
{
    QFETCH(TimedPriceRules, rules);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(double, hours);
    QFETCH(QString, money);
    QFETCH(QString, refusal);
    // The three columns are compared in order: refusal, then hours, then money. A refused row must
    // also come back with zero hours and zero money.
    const TimedCharge c = priceTimedStay(rules, start, end);
    QCOMPARE(c.refusal, refusal);
    QCOMPARE(c.hours, hours);
    QCOMPARE(c.money.toString(), money);
}

void TestTimedItems::newItemDefaults()
{
    Fixture f;
    // A new item starts in mode s for hotel "01" with remainder mode 0. Saving it also writes the
    // fixed column values checked below, and exactly one rule row.
    TimedItemSetup s = f.items.newItem();
    QCOMPARE(s.item.isPriceByUnit, QStringLiteral("s"));
    QCOMPARE(s.item.HotelID, QStringLiteral("01"));
    QCOMPARE(s.rule.isCalMinuteMode, QStringLiteral("0"));
    s.item.DishSN = QStringLiteral("T9");
    s.item.DishName = QStringLiteral("台球");
    f.items.save(s, true, {});
    const auto row = f.db().row(QStringLiteral(
        "SELECT DishTypeSN, DishTypeName, UnitID, MokuanID, isTime, IsGive, IsAgio, AgioRate, LowerAgioRate, IsNeedRoom, "
        "isNeedWaiter, isJiFen, isPercent, ProducePartID, HotelID FROM CY_DishDetail WHERE DishSN = 'T9'"));
    QVERIFY(row);
    QCOMPARE(row->value(0).toString(), QStringLiteral("TIM"));
    QCOMPARE(row->value(1).toString(), QStringLiteral("计时计价类"));
    QCOMPARE(row->value(2).toString(), QStringLiteral("小时"));
    QCOMPARE(row->value(3).toString(), QStringLiteral("SN"));
    QCOMPARE(row->value(4).toString(), QStringLiteral("y"));
    QCOMPARE(row->value(5).toString(), QStringLiteral("y"));
    QCOMPARE(row->value(6).toString(), QStringLiteral("y"));
    QCOMPARE(Money::fromVariant(row->value(7)), Money::fromYuan(1));
    QCOMPARE(Money::fromVariant(row->value(8)), Money());
    QCOMPARE(row->value(9).toString(), QStringLiteral("y"));
    QCOMPARE(row->value(10).toString(), QStringLiteral("n"));
    QCOMPARE(row->value(11).toString(), QStringLiteral("y"));
    QCOMPARE(row->value(12).toString(), QStringLiteral("n"));
    QCOMPARE(row->value(13).toString(), QStringLiteral("计时计价类"));
    QCOMPARE(row->value(14).toString(), QStringLiteral("01"));
    QCOMPARE(countOf(f.db(), QStringLiteral("SELECT COUNT(*) FROM Qp_ItemLastTime WHERE DishSN = 'T9' AND "
                                            "isCalMinuteMode = '0' AND isLowerHourByTime = 'n'")),
             1);
}

void TestTimedItems::checks_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("highest");
    QTest::addColumn<bool>("both");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("lowestRate");
    QTest::addColumn<QString>("bandTime");
    QTest::addColumn<QString>("message");
    // The code " " is refused, so a code made only of spaces counts as missing.
    QTest::newRow("no code") << " " << "包厢" << "s" << 0 << 0 << false << 1.0 << 0.0 << "" << "必须输入项目编码!";
    QTest::newRow("no name") << "T1" << "" << "s" << 0 << 0 << false << 1.0 << 0.0 << "" << "必须输入项目名称!";
    QTest::newRow("minimum above maximum") << "T1" << "包厢" << "s" << 3 << 2 << true << 1.0 << 0.0 << ""
                                           << "最低时长大于最高时长,不符逻辑!";
    // The same 3-above-2 limits pass when the maximum is not switched on. The test always switches
    // the minimum on and uses "both" only for the maximum.
    QTest::newRow("only one of them ticked") << "T1" << "包厢" << "s" << 3 << 2 << false << 1.0 << 0.0 << "" << "";
    // Mode m refuses a setup without hour bands, but mode t accepts a setup with no time bands at
    // all.
    QTest::newRow("hour bands missing") << "T1" << "包厢" << "m" << 0 << 0 << false << 1.0 << 0.0 << ""
                                        << "请输入每个小时段的单价!";
    QTest::newRow("time bands may be missing") << "T1" << "包厢" << "t" << 0 << 0 << false << 1.0 << 0.0 << "" << "";
    QTest::newRow("rate above 1") << "T1" << "包厢" << "s" << 0 << 0 << false << 1.2 << 0.0 << ""
                                  << "折扣率或最低折扣率不能大于1!";
    QTest::newRow("lowest above rate") << "T1" << "包厢" << "s" << 0 << 0 << false << 0.8 << 0.9 << ""
                                       << "最低折扣率不能大于折扣率!";
    QTest::newRow("band time not a time") << "T1" << "包厢" << "t" << 0 << 0 << false << 1.0 << 0.0 << "25:00"
                                          << "时间格式不正确,请按HH:mm(24小时制)输入!";
    QTest::newRow("band time padded") << "T1" << "包厢" << "t" << 0 << 0 << false << 1.0 << 0.0 << "9:5" << "";
}

void TestTimedItems::checks()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, mode);
    QFETCH(int, lowest);
    QFETCH(int, highest);
    QFETCH(bool, both);
    QFETCH(double, rate);
    QFETCH(double, lowestRate);
    QFETCH(QString, bandTime);
    QFETCH(QString, message);
    TimedItemSetup s;
    s.item.DishSN = code;
    s.item.DishName = name;
    s.item.isPriceByUnit = mode;
    s.item.AgioRate = Money::fromDouble(rate);
    s.item.LowerAgioRate = Money::fromDouble(lowestRate);
    s.rule.isLowerHourByTime = true;
    s.rule.LowerHourByTime = lowest;
    s.rule.isHighHourByTime = both;
    s.rule.HighHourByTime = highest;
    if (!bandTime.isEmpty())
        s.timeBands = {band("00:00", "12:00", 30)}, s.timeBands[0].EndTime = bandTime;
    // check is static and returns empty text when the setup passes. For "9:5" it must also rewrite
    // the band's end time in the setup to "09:05".
    QCOMPARE(TimedItems::check(s).text, message);
    if (bandTime == QLatin1String("9:5"))
        QCOMPARE(s.timeBands[0].EndTime, QStringLiteral("09:05"));
}

void TestTimedItems::saveStoresRulesAndBands()
{
    Fixture f;
    TimedItemSetup s = f.stored(QStringLiteral("T1"), QStringLiteral("m"));
    // Each new hour band gets its own ItemTimeID starting with "RF", so two bands created for the
    // same item never share an ID.
    s.hourBands = {f.items.newHourBand(QStringLiteral("T1")), f.items.newHourBand(QStringLiteral("T1"))};
    QVERIFY(s.hourBands[0].ItemTimeID.startsWith(QStringLiteral("RF")));
    QVERIFY(s.hourBands[0].ItemTimeID != s.hourBands[1].ItemTimeID);
    s.hourBands[0].EndHour = 1;
    s.hourBands[0].Price = Money::fromYuan(80);
    s.hourBands[1].StartHour = 1;
    s.hourBands[1].EndHour = 3;
    s.hourBands[1].Price = Money::fromYuan(60);
    s.rule.isCalMinuteMode = QStringLiteral("3");
    s.rule.CalMinuteFlg_1 = true;
    s.rule.CalMinute_10 = 10;
    QVERIFY(TimedItems::check(s).isEmpty());
    f.items.save(s, false, QStringLiteral("T1"));

    const TimedItemSetup back = f.items.setupOf(f.items.items().first());
    QCOMPARE(back.hourBands.size(), 2);
    QCOMPARE(back.hourBands[1].Price, Money::fromYuan(60));
    QCOMPARE(back.rule.CalMinute_10, 10);
    // Checkout reads the same rows.
    const auto rules = TimedItems::pricingRules(f.db(), QStringLiteral("T1"));
    QVERIFY(rules);
    // This uses the rows read back for checkout. The 2h08 stay drops 8 minutes under option 1
    // (10), leaving 2 h. That is charged as 80 for the first hour plus 60 for the second, which is
    // 140.
    const TimedCharge c = priceTimedStay(*rules, QDateTime(QDate(2026, 12, 11), QTime(10, 0)),
                                         QDateTime(QDate(2026, 12, 11), QTime(12, 8)));
    QCOMPARE(c.money, Money::fromYuan(140));
    // A code with no stored rules gives an empty result, not a default rule set.
    QVERIFY(!TimedItems::pricingRules(f.db(), QStringLiteral("NOPE")));
}

void TestTimedItems::codeChangeCarriesPricingRows()
{
    Fixture f;
    TimedItemSetup other = f.stored(QStringLiteral("T2"), QStringLiteral("s"));
    TimedItemSetup s = f.stored(QStringLiteral("T1"), QStringLiteral("t"));
    s.timeBands = {f.items.newTimeBand(QStringLiteral("T1"))};
    s.timeBands[0].StartTime = QStringLiteral("00:00");
    s.timeBands[0].EndTime = QStringLiteral("00:00");
    s.hourBands = {f.items.newHourBand(QStringLiteral("T1"))};
    // The second save passes the old code T1 while the setup now carries T5. The rule row and both
    // band tables move to T5. T2's rows stay put, and only one item row remains across the two
    // codes.
    f.items.save(s, false, QStringLiteral("T1"));
    s.item.DishSN = QStringLiteral("T5");
    f.items.save(s, false, QStringLiteral("T1"));
    for (const char *table : {"Qp_ItemLastTime", "Qp_ItemPriceOfHour", "Qp_ItemPriceOfTime"}) {
        QCOMPARE(countOf(f.db(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DishSN = 'T1'").arg(QLatin1String(table))), 0);
        QCOMPARE(countOf(f.db(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DishSN = 'T5'").arg(QLatin1String(table))), 1);
    }
    QCOMPARE(countOf(f.db(), QStringLiteral("SELECT COUNT(*) FROM Qp_ItemLastTime WHERE DishSN = 'T2'")), 1);
    QCOMPARE(countOf(f.db(), QStringLiteral("SELECT COUNT(*) FROM CY_DishDetail WHERE DishSN IN ('T1', 'T5')")), 1);
}

void TestTimedItems::deleteIsAllOrNothing()
{
    Fixture f;
    TimedItemSetup s = f.stored(QStringLiteral("T1"), QStringLiteral("m"));
    s.hourBands = {f.items.newHourBand(QStringLiteral("T1"))};
    s.hourBands[0].EndHour = 2;
    f.items.save(s, false, QStringLiteral("T1"));
    // The item row refuses to go: the bands and the rule stay as well.
    refuseDelete(f.db(), QStringLiteral("CY_DishDetail"));
    QVERIFY_THROWS_EXCEPTION(DbError, f.items.remove(QStringLiteral("T1")));
    QCOMPARE(countOf(f.db(), QStringLiteral("SELECT COUNT(*) FROM Qp_ItemPriceOfHour WHERE DishSN = 'T1'")), 1);
    QCOMPARE(countOf(f.db(), QStringLiteral("SELECT COUNT(*) FROM Qp_ItemLastTime WHERE DishSN = 'T1'")), 1);
    allowDelete(f.db(), QStringLiteral("CY_DishDetail"));
    f.items.remove(QStringLiteral("T1"));
    for (const char *table : {"CY_DishDetail", "Qp_ItemLastTime", "Qp_ItemPriceOfHour"})
        QCOMPARE(countOf(f.db(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DishSN = 'T1'").arg(QLatin1String(table))), 0);
}


QTEST_MAIN(TestTimedItems)
#include "tst_timeditems.moc"
