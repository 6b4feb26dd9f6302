// The line pricing of a checkout window on the store database: the bill's
// lines read afresh, timed lines priced and their quantity, price and given
// quantity written back (and nothing else), a configuration fault or another
// workstation's settlement writing nothing, and the sums formed.
#include "checkout/BillLinePricing.h"
#include "core/Clock.h"
#include "core/Dataset.h"
#include "core/Db.h"
#include "orders/OrderLine.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/fixtures/TestDb.h"

#include <QTest>

using namespace lumba;
using namespace lumba::checkout;
using namespace lumba::test;

namespace {

// The bill key every fixture line carries, both as KTSN and as YKSN; a line given another KTSN
// belongs to a different bill and must not be priced.
const QString kBill = QStringLiteral("KP2612140001");
const QString kDay = QStringLiteral("2026-12-14");

// Turns a decimal literal into Money. The result of Money::parse is not checked, so each literal
// passed here has to parse.
Money m(const char *text)
{
    Money out;
    Money::parse(QString::fromLatin1(text), &out);
    return out;
}

// One test's store database and workstation. Each test builds its own, so rules, bands and lines
// never carry over between tests.
struct Bill
{
    TestDb t;
    Workstation ws{t};
    Db &db() { return ws.db(); }

    // The clock stands at 11:30 on the bill's day. Every running line is priced up to this time
    // unless a test moves the clock.
    Bill() { ws.clock.set(QDateTime(QDate(2026, 12, 14), QTime(11, 30))); }

    // A rules row; mode "0" rounds nothing.
    void rule(const QString &dish, const QString &mode = QStringLiteral("0"), int lowest = 0, int highest = 0)
    {
        // The min/max flags are derived from the numbers: a zero lowest or highest writes 'n' and
        // leaves that limit off, so rule(dish) alone gives a row with no limits.
        db().exec(QStringLiteral("INSERT INTO Qp_ItemLastTime (DishSN, isLowerHourByTime, LowerHourByTime, "
                                 "isHighHourByTime, HighHourByTime, isCalMinuteMode) VALUES (?, ?, ?, ?, ?, ?)"),
                  {dish, lowest ? QStringLiteral("y") : QStringLiteral("n"), lowest,
                   highest ? QStringLiteral("y") : QStringLiteral("n"), highest, mode});
    }
    // Adds one per-hour price band for the hours from..to. The band's ID is the dish plus its
    // start hour, so two bands of one dish need different starts.
    void hourBand(const QString &dish, int from, int to, const char *price)
    {
        db().exec(QStringLiteral("INSERT INTO Qp_ItemPriceOfHour (ItemTimeID, DishSN, StartHour, EndHour, Price) "
                                 "VALUES (?, ?, ?, ?, ?)"),
                  {dish + QString::number(from), dish, from, to, m(price).toVariant()});
    }
    // Adds one time-of-day price band, kept as text. The ID is the dish plus the start text, so
    // the band times are stored exactly as given, including malformed ones.
    void timeBand(const QString &dish, const char *from, const char *to, const char *price)
    {
        db().exec(QStringLiteral("INSERT INTO Qp_ItemPriceOfTime (ItemTimeID, DishSN, StartTime, EndTime, Price) "
                                 "VALUES (?, ?, ?, ?, ?)"),
                  {dish + QString::fromLatin1(from), dish, QString::fromLatin1(from), QString::fromLatin1(to),
                   m(price).toVariant()});
    }
    // Builds an open, unsettled, uncancelled line of the bill with the given kind, quantity and
    // price. The dish code is the key unless the caller changes it.
    orders::OrderLine line(const QString &key, const char *kind, double number, const char *price)
    {
        orders::OrderLine l;
        l.BuyItemLsh = key;
        l.KTSN = kBill;
        l.YKSN = kBill;
        l.DishSN = key;
        l.DishTypeFlag = QString::fromLatin1(kind);
        l.Number = number;
        l.Price = m(price);
        l.isCancel = l.isCheckOut = l.isItemOfSet = l.isGive = QStringLiteral("n");
        l.BuyDishDate = kDay;
        return l;
    }
    // Builds a timed ("TIM") line of quantity 1 in state "1". The mode is the line's isMulPrice
    // letter, and the rules rows are looked up by dish.
    orders::OrderLine timed(const QString &key, const QString &dish, const char *mode, const char *start,
                            const char *end = nullptr, const char *price = "0")
    {
        orders::OrderLine l = line(key, "TIM", 1, price);
        l.DishSN = dish;
        l.isMulPrice = QString::fromLatin1(mode);
        l.SvrStartTime = QString::fromLatin1(start);
        l.Status = QStringLiteral("1");
        // A given end marks the line as ended: it gets the end time and the day in
        // ParentBuyItemSN. Without one the line is still running and is priced up to the window's
        // end time.
        if (end) {
            l.ParentBuyItemSN = kDay;
            l.SvrEndTime = QString::fromLatin1(end);
        }
        return l;
    }
    void add(const orders::OrderLine &l) { orders::insertOrderLine(db(), l); }

    // Money is used for the quantity columns as well, so comparisons with m("0.5833") are exact
    // decimal ones.
    struct Stored
    {
        Money Number, Price, GiveNumber;
        QString SvrEndTime, Status;
    };
    Stored stored(const QString &key)
    {
        const auto r = db().row(QStringLiteral("SELECT Number, Price, GiveNumber, SvrEndTime, Status FROM CY_BuyDish "
                                               "WHERE BuyItemLsh = ?"),
                                {key});
        // A missing row gives a default Stored, with default Money and empty strings.
        if (!r)
            return {};
        return {Money::fromVariant(r->value(0)), Money::fromVariant(r->value(1)), Money::fromVariant(r->value(2)),
                r->value(3).toString(), r->value(4).toString()};
    }
};

} // namespace

class TestBillLinePricing : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void pricesAndWritesBackTimedLines();
    void runningLineEndTakenOncePerWindow();
    void configurationFaultWritesNothing_data();
    void configurationFaultWritesNothing();
    void settledMeanwhileWritesNothing();
    void settingsFromTheOpenRows();
};

// Worked sums: N1 2×50=100, S1 100, T1 34.998, T2 170, T3 91 (kept as 2×45.5), T4 60, together
// 555.998. W1 is counted apart as water.
void TestBillLinePricing::pricesAndWritesBackTimedLines()
{
    Bill b;
    b.rule(QStringLiteral("TS"));
    b.rule(QStringLiteral("TM"));
    b.hourBand(QStringLiteral("TM"), 0, 1, "80");
    b.hourBand(QStringLiteral("TM"), 1, 3, "60");
    b.rule(QStringLiteral("TT"));
    b.timeBand(QStringLiteral("TT"), "00:00", "00:00", "45");

    orders::OrderLine service = b.line(QStringLiteral("N1"), "NOR", 2, "50");
    service.isAgio = QStringLiteral("y");
    b.add(service);
    b.add(b.line(QStringLiteral("W1"), "WAT", 1, "10"));
    b.add(b.line(QStringLiteral("S1"), "SET", 1, "100"));
    orders::OrderLine part = b.line(QStringLiteral("S1a"), "NOR", 1, "100");
    part.isItemOfSet = QStringLiteral("y");
    part.ParentBuyItemSN = QStringLiteral("S1");
    b.add(part);
    // The cancelled line, the set part and the line of the other bill are all left out of r.lines,
    // which is why seven lines remain.
    orders::OrderLine cancelled = b.line(QStringLiteral("X1"), "NOR", 1, "999");
    cancelled.isCancel = QStringLiteral("y");
    b.add(cancelled);
    orders::OrderLine elsewhere = b.line(QStringLiteral("E1"), "NOR", 1, "777");
    elsewhere.KTSN = QStringLiteral("KP2612140002");
    b.add(elsewhere);
    // 35 minutes at 60 an hour, ended; 2.5 hours by bands, still running.
    b.add(b.timed(QStringLiteral("T1"), QStringLiteral("TS"), "s", "10:00", "10:35", "60"));
    b.add(b.timed(QStringLiteral("T2"), QStringLiteral("TM"), "m", "09:00"));
    orders::OrderLine settled = b.timed(QStringLiteral("T3"), QStringLiteral("TT"), "t", "08:00", "09:00");
    settled.Number = 2;
    settled.Price = m("45.5");
    settled.isCheckOut = QStringLiteral("y");
    b.add(settled);
    orders::OrderLine given = b.timed(QStringLiteral("T4"), QStringLiteral("TS"), "s", "10:00", "11:00", "60");
    given.isGive = QStringLiteral("y");
    b.add(given);

    // The TimeItemEnd passed in receives the end time used for running lines; here that is the
    // clock's 11:30.
    BillLinePricing pricing(b.db());
    TimeItemEnd end;
    const LinePricingSettings settings;
    const auto r = pricing.price(kBill, settings, end, b.ws.clock);
    QCOMPARE(r.message, QString());
    QCOMPARE(int(r.outcome), int(BillLinePricing::Outcome::Priced));
    QCOMPARE(r.lines.size(), 7);
    QCOMPARE(r.sums.ItemMoney, m("555.998"));
    QCOMPARE(r.sums.WaterMoney, m("10"));
    QCOMPARE(r.sums.dbItemMoney, m("565.998"));
    QCOMPARE(r.sums.dbItemGiveMoney, m("60"));
    // Only N1 carries isAgio, so the discountable sum is its 2×50.
    QCOMPARE(r.sums.JionAgioMoney, m("100"));
    QCOMPARE(end.TimeItemEndTime, QStringLiteral("11:30"));

    const auto t1 = b.stored(QStringLiteral("T1"));
    // 35 minutes is 35/60 = 0.58333… hours, stored as 0.5833, so the money is 0.5833×60 = 34.998
    // rather than 35.
    QCOMPARE(t1.Number, m("0.5833"));
    QCOMPARE(t1.Price, m("60"));
    QCOMPARE(t1.Number.times(t1.Price), m("34.998"));
    const auto t2 = b.stored(QStringLiteral("T2"));
    QCOMPARE(t2.Number, m("2.5"));
    // T2 runs from 09:00 to 11:30, which is 2.5 hours: 80 for the first hour plus 1.5×60, giving
    // 170. That is written back as the average price 170/2.5 = 68.
    QCOMPARE(t2.Price, m("68"));
    QCOMPARE(t2.GiveNumber, Money());
    // Only the three columns: the running line's end and state stay as they were.
    QCOMPARE(t2.SvrEndTime, QString());
    QCOMPARE(t2.Status, QStringLiteral("1"));
    const auto t3 = b.stored(QStringLiteral("T3"));
    // A settled line keeps its stored quantity and price, and its 91 still counts in the sums.
    QCOMPARE(t3.Number, m("2"));
    QCOMPARE(t3.Price, m("45.5"));
    const auto t4 = b.stored(QStringLiteral("T4"));
    QCOMPARE(t4.Number, m("1"));
    // The given line's whole hour is written as GiveNumber. Its 60 is what dbItemGiveMoney
    // reports.
    QCOMPARE(t4.GiveNumber, m("1"));

    // Read again, every timed line gives the money it was priced at, and a
    // second pricing in the same window has nothing to write.
    QStringList statements;
    // Every statement the second pricing sends is recorded. Values unchanged from the first
    // pricing must lead to no UPDATE at all.
    b.db().setStatementObserver([&](const QString &sql, const QVariantList &) { statements << sql; });
    const auto again = pricing.price(kBill, settings, end, b.ws.clock);
    b.db().setStatementObserver({});
    QCOMPARE(again.sums.ItemMoney, r.sums.ItemMoney);
    for (const BillLine &l : again.lines) {
        if (l.isTimed())
            QCOMPARE(l.Number.times(l.Price), r.timed.value(l.BuyItemLsh).money);
    }
    QCOMPARE(statements.filter(QStringLiteral("UPDATE")).size(), 0);
    QCOMPARE(statements.filter(QStringLiteral("SELECT")).size(), 4);
}

// Running line from 10:00: at 11:30 this is 1.5 h×60 = 90.
void TestBillLinePricing::runningLineEndTakenOncePerWindow()
{
    Bill b;
    b.rule(QStringLiteral("TS"));
    b.add(b.timed(QStringLiteral("T1"), QStringLiteral("TS"), "s", "10:00", nullptr, "60"));
    BillLinePricing pricing(b.db());
    TimeItemEnd window;
    QCOMPARE(pricing.price(kBill, {}, window, b.ws.clock).sums.ItemMoney, m("90"));
    b.ws.clock.set(QDateTime(QDate(2026, 12, 14), QTime(11, 31)));
    // The same TimeItemEnd keeps the first end time, so a later clock does not change the price
    // within one window.
    QCOMPARE(pricing.price(kBill, {}, window, b.ws.clock).sums.ItemMoney, m("90"));
    QCOMPARE(b.stored(QStringLiteral("T1")).Number, m("1.5"));
    // A new window takes the clock again.
    TimeItemEnd next;
    // A fresh TimeItemEnd reads 11:31: 91 minutes is 1.5167 hours, and 1.5167×60 = 91.002.
    QCOMPARE(pricing.price(kBill, {}, next, b.ws.clock).sums.ItemMoney, m("91.002"));
    QCOMPARE(b.stored(QStringLiteral("T1")).Number, m("1.5167"));
}

void TestBillLinePricing::configurationFaultWritesNothing_data()
{
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("fault");
    // Each row names a setUp the test function turns into rules and bands for dish TX, the line's
    // mode letter and start time, and the message the fault must produce.
    QTest::newRow("no rules row") << "none" << "s" << "10:00" << "计时计价项目中已删除了该项目!";
    QTest::newRow("minimum above maximum") << "minmax" << "s" << "10:00" << "最低时长大于最高时长,不符逻辑!";
    QTest::newRow("hour bands too short") << "short" << "m" << "09:00"
                                          << "第二种计价方式的消费小时数大于最大小时数,设置完整!";
    QTest::newRow("inverted hour band") << "inverted" << "m" << "09:00"
                                        << "第二种计价方式开始小时数大于结束小时数,设置不符逻辑!";
    QTest::newRow("no band for the start") << "daytime" << "t" << "06:00" << "第三种计价方式设置不完整!";
    QTest::newRow("no night band") << "daytime yesterday" << "t" << "10:00" << "第三种计价方式设置不完整!";
    QTest::newRow("band time not HH:mm") << "badtime" << "t" << "10:00" << "第三种计价方式设置不完整!";
}

void TestBillLinePricing::configurationFaultWritesNothing()
{
    QFETCH(QString, setUp);
    QFETCH(QString, mode);
    QFETCH(QString, start);
    QFETCH(QString, fault);
    Bill b;
    const QString dish = QStringLiteral("TX");
    // "minmax" sets a lowest of 3 above a highest of 2; "none" writes no rules row at all.
    if (setUp == QLatin1String("minmax"))
        b.rule(dish, QStringLiteral("0"), 3, 2);
    else if (setUp != QLatin1String("none"))
        b.rule(dish);
    if (setUp == QLatin1String("short")) {
        b.hourBand(dish, 0, 1, "80");
    } else if (setUp == QLatin1String("inverted")) {
        b.hourBand(dish, 0, 1, "80");
        b.hourBand(dish, 4, 3, "60");
    } else if (setUp.startsWith(QLatin1String("daytime"))) {
        b.timeBand(dish, "08:00", "20:00", "60");
    } else if (setUp == QLatin1String("badtime")) {
        b.timeBand(dish, "00:00", "12:00", "60");
        b.timeBand(dish, "12:00", "24:00", "60");
    }
    // A good timed line beside the faulty one: it is not written either.
    b.rule(QStringLiteral("TS"));
    b.add(b.timed(QStringLiteral("T0"), QStringLiteral("TS"), "s", "10:00", "11:00", "60"));
    // The faulty line starts with its own quantity 1.25 and price 12, so a write-back of any kind
    // would show up in the stored values.
    orders::OrderLine l = b.timed(QStringLiteral("T1"), dish, mode.toLatin1().constData(), start.toLatin1().constData());
    if (setUp == QLatin1String("daytime yesterday"))
        l.BuyDishDate = QStringLiteral("2026-12-13");
    l.Number = 1.25;
    l.Price = m("12");
    b.add(l);

    TimeItemEnd end;
    const auto r = BillLinePricing(b.db()).price(kBill, {}, end, b.ws.clock);
    QCOMPARE(int(r.outcome), int(BillLinePricing::Outcome::Fault));
    QCOMPARE(r.message, fault);
    // A faulty line's money is reported as -8888 in r.timed.
    QCOMPARE(r.timed.value(QStringLiteral("T1")).money, Money::fromYuan(-8888));
    const auto t1 = b.stored(QStringLiteral("T1"));
    QCOMPARE(t1.Number, m("1.25"));
    QCOMPARE(t1.Price, m("12"));
    QCOMPARE(b.stored(QStringLiteral("T0")).Number, m("1"));
}

void TestBillLinePricing::settledMeanwhileWritesNothing()
{
    Bill b;
    b.rule(QStringLiteral("TS"));
    b.add(b.timed(QStringLiteral("T1"), QStringLiteral("TS"), "s", "10:00", nullptr, "60"));
    b.add(b.timed(QStringLiteral("T2"), QStringLiteral("TS"), "s", "09:00", nullptr, "60"));
    // Another workstation settles T1 just before the write-back.
    bool settledOnce = false;
    // The flag is set before the nested exec. The nested UPDATE passes this observer too, and the
    // flag stops it from settling again.
    b.db().setStatementObserver([&](const QString &sql, const QVariantList &) {
        if (settledOnce || !sql.startsWith(QLatin1String("UPDATE CY_BuyDish SET Number")))
            return;
        settledOnce = true;
        b.db().exec(QStringLiteral("UPDATE CY_BuyDish SET isCheckOut = 'y' WHERE BuyItemLsh = ?"), {QStringLiteral("T1")});
    });
    TimeItemEnd end;
    const auto r = BillLinePricing(b.db()).price(kBill, {}, end, b.ws.clock);
    b.db().setStatementObserver({});
    QVERIFY(settledOnce);
    QCOMPARE(int(r.outcome), int(BillLinePricing::Outcome::Conflict));
    QCOMPARE(r.message, QStringLiteral("计时项目已被其他电脑结帐或取消,请重新结帐!"));
    // On a conflict neither running line is written: T2 also keeps quantity 1, although it was not
    // touched elsewhere.
    QCOMPARE(b.stored(QStringLiteral("T1")).Number, m("1"));
    QCOMPARE(b.stored(QStringLiteral("T2")).Number, m("1"));
}

void TestBillLinePricing::settingsFromTheOpenRows()
{
    Bill b;
    b.db().exec(QStringLiteral("UPDATE SN_config SET isJsTcZJEAgio = '1', isCalGiftsMoney = 'n', isCalServiceMoney = 'y'"));
    // The settings are read from opened datasets, so the UPDATEs only show after reload().
    RowDataset sn(b.db(), QStringLiteral("SN_config"), QStringLiteral("RowID"));
    sn.open(QStringLiteral("SELECT * FROM SN_config"));
    RowDataset cy(b.db(), QStringLiteral("CY_config"), QStringLiteral("RowID"));
    cy.open(QStringLiteral("SELECT * FROM CY_config"));
    const LinePricingSettings s = linePricingSettings(sn, cy);
    QCOMPARE(s.isJsTcZJEAgio, QStringLiteral("1"));
    QVERIFY(!s.isCalGiftsMoney);
    QVERIFY(s.isCalServiceMoney);
    // Before CY_config is changed, both timed flags read true even though SN_config's
    // isCalGiftsMoney is 'n'.
    QVERIFY(s.timedCalGiftsMoney);
    QVERIFY(s.timedCalServiceMoney);
    // Timed lines follow the catalogue row's own pair.
    b.db().exec(QStringLiteral("UPDATE CY_config SET isCalGiftsMoney = 'n', isCalServiceMoney = 'y'"));
    cy.reload();
    const LinePricingSettings timed = linePricingSettings(sn, cy);
    QVERIFY(!timed.timedCalGiftsMoney);
    QVERIFY(timed.timedCalServiceMoney);

    b.db().exec(QStringLiteral("UPDATE SN_config SET isServerMoneyAgio = 'y', isAppendMoneyAgio = 'n'"));
    // isMemberClient is written as uppercase 'Y' and is still read as true.
    b.db().exec(QStringLiteral("UPDATE CY_config SET isGifts = 'y', isSwitchGiveGifts = 'n', isMemberClient = 'Y', "
                               "isNorClient = 'n', isYHKClient = 'y'"));
    b.db().exec(QStringLiteral("UPDATE SN_LocalConfig SET isClientShow = 'y', isAutoWriteGetMoney = 'n'"));
    sn.reload();
    cy.reload();
    RowDataset local(b.db(), QStringLiteral("SN_LocalConfig"), QStringLiteral("CurPosName"));
    local.open(QStringLiteral("SELECT * FROM SN_LocalConfig ORDER BY CurPosName LIMIT 1"));
    QVERIFY(!local.isEmpty());
    // The gift bands are passed in directly; one band in gives one band out.
    const BillTotalSettings totals =
        billTotalSettings(sn, cy, local, {{.XfDownLimit = m("0"), .XfUpLimit = m("100"), .GiftsMoney = m("10")}});
    QVERIFY(totals.isServerMoneyAgio);
    QVERIFY(!totals.isAppendMoneyAgio);
    QVERIFY(totals.isGifts);
    QVERIFY(!totals.isSwitchGiveGifts);
    QVERIFY(totals.isMemberClient);
    QVERIFY(!totals.isNorClient);
    QVERIFY(totals.isYHKClient);
    QVERIFY(totals.isClientShow);
    QVERIFY(!totals.isAutoWriteGetMoney);
    QCOMPARE(totals.giftBands.size(), 1);
}

QTEST_GUILESS_MAIN(TestBillLinePricing)
#include "tst_billlinepricing.moc"
