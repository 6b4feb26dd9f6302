// The item bound to a room or bed, added as the first line of a hand opened
// there: its values, price modes, special prices and clock.
#include "orders/BindItem.h"
#include "orders/OrderLine.h"
#include "tests/fixtures/SampleDispatch.h"
#include "tests/fixtures/SampleStore.h"

#include <QTest>

using namespace lumba;
using namespace lumba::orders;
using namespace lumba::test;

// One store shared by every test in the case: it is built once in initTestCase, so rows one test
// adds stay for the next, and each test must reset what it changes or use a new hand.
struct BindStore
{
    BindStore()
    {
        // The connection is tied to t, which is declared before db, so members are destroyed in
        // reverse order and db goes before t.
        db = connectSampleStore(t);
        sample = addSampleDispatch(*db);
        // Special prices, as the catalogue keeps them.
        db->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS CY_PushItem (TePriceLsh %1, ItemCode %1, ItemTypeFlg %1, StartTime %1, EndTime %1, "
                                "isUse %1, Xq1 %1, Xq2 %1, Xq3 %1, Xq4 %1, Xq5 %1, Xq6 %1, Xq7 %1, UnitID %1, Price %2, JzPrice %2)")
                     .arg(db->typeFor(QStringLiteral("TEXT")), db->typeFor(QStringLiteral("MONEY"))));
        // Item 9001 is a timed item ('y' in isTime, zero TimeMuch) that only the clock test binds;
        // init never touches it.
        db->exec(QStringLiteral("INSERT INTO CY_DishDetail (DishSN, DishName, DishTypeSN, DishTypeName, UnitID, Price, isTime, "
                                "TimeMuch, isNeedWaiter, isShiftRule, isPercent, Percentage, IsAgio, AgioRate, isPriceByUnit, isStop) "
                                "VALUES ('9001', '包厢计时', 'TIM', '计时计价类', '小时', 60, 'y', 0, 'n', 'n', 'n', 0, 'n', 1, 's', 'n')"));
    }

    // Opens hand H<n> on room A01 with the given bound item.
    QString openHand(const QString &bindItem)
    {
        // The counter makes keys H1, H2, ... distinct across all tests sharing the store; the same
        // key fills YKSN and KTSN, so a bound line's KTSN equals the hand key.
        const QString yksn = QStringLiteral("H%1").arg(++hands);
        // OpenDate is the day before kTuesdayNight's date, so boundLineValues can tell dates taken
        // from the opening from dates taken from the clock.
        db->exec(QStringLiteral("INSERT INTO CY_OpenDisk (YKSN, KTSN, Status, DishCardSn, RoomDetailSN, RoomDetailName, DiningRoomSN, "
                                "OpenDate, OpenTime, RiceMarketName, CurPosName, BindItemID) "
                                "VALUES (?, ?, '3', '008', 'A01', 'A01房', '02', '2024-03-04', '23:10', '晚班', 'DESK2', ?)"),
                 {yksn, yksn, bindItem});
        return yksn;
    }

    // A null key means no line was written, which noItemNoLine relies on; with several lines on
    // one hand the scalar returns just one, so each hand gets at most one bound line.
    std::optional<OrderLine> boundLine(const QString &yksn)
    {
        const auto key = db->scalar(QStringLiteral("SELECT BuyItemLsh FROM CY_BuyDish WHERE YKSN = ?"), {yksn});
        if (key.isNull())
            return std::nullopt;
        return readOrderLine(*db, key.toString());
    }

    TestDb t;
    std::unique_ptr<Db> db;
    SampleDispatch sample;
    int hands = 0;
};

namespace {

// The hotel code and operator name end up in the line's HotelID and Operator; now is the clock
// that sets the order date and time and picks special prices.
BindItemContext contextAt(const QDateTime &now)
{
    return {QStringLiteral("01"), QStringLiteral("收银员"), now};
}

// A Tuesday at 23:30, inside the 20:00 to 23:59 window of the special price priceModes inserts.
const QDateTime kTuesdayNight(QDate(2024, 3, 5), QTime(23, 30));

} // namespace

class TestBindItem : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void boundLineValues();
    void priceModes_data();
    void priceModes();
    void specialPrices_data();
    void specialPrices();
    void clock_data();
    void clock();
    void noItemNoLine();

private:
    // Stays null when initTestCase returns early for a missing Postgres server; deleting null in
    // cleanupTestCase is harmless.
    BindStore *m_store = nullptr;
};

void TestBindItem::initTestCase()
{
    if (driverUnderTest() == DbDriver::Postgres && !postgresAvailable())
        return;
    m_store = new BindStore;
}

void TestBindItem::cleanupTestCase()
{
    delete m_store;
    m_store = nullptr;
}

void TestBindItem::init()
{
    LUMBA_REQUIRE_DB();
    // priceModes and specialPrices add special prices and change footItem's mode, so each test
    // starts with none and mode 's'.
    m_store->db->exec(QStringLiteral("DELETE FROM CY_PushItem"));
    m_store->db->exec(QStringLiteral("UPDATE CY_DishDetail SET isPriceByUnit = 's' WHERE DishSN = ?"), {m_store->sample.footItem});
}

void TestBindItem::boundLineValues()
{
    BindStore &s = *m_store;
    const QString hand = s.openHand(s.sample.footItem);
    // The line is checked as read back from the table, not as AddBindItem built it.
    QVERIFY(AddBindItem(*s.db, hand, contextAt(kTuesdayNight)));
    const OrderLine l = *s.boundLine(hand);
    // Keys are 32 characters, as serviceLineRoundTrip checks for a line from serviceLine.
    QCOMPARE(l.BuyItemLsh.size(), 32);
    QCOMPARE(l.KTSN, hand);
    QCOMPARE(l.RoomDetailSN, QStringLiteral("A01"));
    QCOMPARE(l.RoomID, QStringLiteral("A01房"));
    QCOMPARE(l.DishCardSn, QStringLiteral("008"));
    QCOMPARE(l.CurPosName, QStringLiteral("DESK2"));
    QCOMPARE(l.RiceMarketName, QStringLiteral("晚班"));
    // Values from here come from the sample foot item and its technician queue: price 98,
    // commission 20 of kind "XM", discount rate 0.9.
    QCOMPARE(l.DishSN, s.sample.footItem);
    QCOMPARE(l.DishTypeFlag, QStringLiteral("NOR"));
    QCOMPARE(l.HotelID, QStringLiteral("01"));
    QCOMPARE(l.MokuanID, QStringLiteral("SN"));
    QCOMPARE(l.Status, QStringLiteral("1"));
    QCOMPARE(l.isBindItem, QStringLiteral("y"));
    // A bound line has 'n' here and "0" in isReBuyItem, where newLineDefaults expects 'y' and "8"
    // for a plain service line of the same item.
    QCOMPARE(l.isShiftRule, QStringLiteral("n"));
    QCOMPARE(l.isNeedWaiter, QStringLiteral("y"));
    QCOMPARE(l.WaiterGroupID, s.sample.footQueue);
    QCOMPARE(l.isWaiterPay, QStringLiteral("XM"));
    QCOMPARE(l.WaiterPayMoney, Money::fromYuan(20));
    QCOMPARE(l.Number, 1.0);
    QCOMPARE(l.Price, Money::fromYuan(98));
    QCOMPARE(l.OldPrice, Money::fromYuan(98));
    QCOMPARE(l.isAgio, QStringLiteral("y"));
    QCOMPARE(l.AgioRate, 0.9);
    QCOMPARE(l.isCanGive, QStringLiteral("y"));
    QCOMPARE(l.isReBuyItem, QStringLiteral("0"));
    QCOMPARE(l.isWithOut, QStringLiteral("2"));
    QCOMPARE(l.Operator, QStringLiteral("收银员"));
    // Order date and time come from the context clock; business and checkout dates come from the
    // hand's opening row.
    QCOMPARE(l.BuyDishDate, QStringLiteral("2024-03-05"));
    QCOMPARE(l.BuyDishTime, QStringLiteral("23:30"));
    QCOMPARE(l.BusinessDate, QStringLiteral("2024-03-04"));
    QCOMPARE(l.CheckoutDate, QStringLiteral("2024-03-04"));
    QCOMPARE(l.isZFAudio, QStringLiteral("n"));
    QCOMPARE(l.IsMarketPrice, QStringLiteral("n"));
    QCOMPARE(l.SaleTcMoney, Money());
    QCOMPARE(l.ShiftClockNumber, 0.0);
    QCOMPARE(l.NowShift, QString());
}

void TestBindItem::priceModes_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("price");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("special");
    // Modes s, m and t ignore the special price: s keeps 98, m and t price the line at 0 with a
    // memo; mode n takes the special 50. OldPrice stays 98 in all four rows.
    QTest::newRow("one hourly price") << "s" << 98 << "每小时价格相同" << "n";
    QTest::newRow("hour bands") << "m" << 0 << "每小时价格不同" << "n";
    QTest::newRow("time slots") << "t" << 0 << "每个时段的价格不同" << "n";
    QTest::newRow("any other mode takes the special price") << "n" << 50 << "" << "y";
}

void TestBindItem::priceModes()
{
    QFETCH(QString, mode);
    QFETCH(int, price);
    QFETCH(QString, memo);
    QFETCH(QString, special);
    BindStore &s = *m_store;
    // The mode stays changed after this row; init sets it back to 's'.
    s.db->exec(QStringLiteral("UPDATE CY_DishDetail SET isPriceByUnit = ? WHERE DishSN = ?"), {mode, s.sample.footItem});
    // A special price that applies now: only an item of another mode takes it.
    s.db->exec(QStringLiteral("INSERT INTO CY_PushItem (TePriceLsh, ItemCode, ItemTypeFlg, StartTime, EndTime, isUse, Xq1, Xq2, Xq3, "
                              "Xq4, Xq5, Xq6, Xq7, UnitID, Price, JzPrice) VALUES ('P1', ?, 'NOR', '20:00', '23:59', 'y', 'y', 'y', "
                              "'y', 'y', 'y', 'y', "
                              "'y', '次', 50, 30)"),
               {s.sample.footItem});
    const QString hand = s.openHand(s.sample.footItem);
    QVERIFY(AddBindItem(*s.db, hand, contextAt(kTuesdayNight)));
    const OrderLine l = *s.boundLine(hand);
    QCOMPARE(l.Price, Money::fromYuan(price));
    QCOMPARE(l.OldPrice, Money::fromYuan(98));
    QCOMPARE(l.DishMemo, memo);
    QCOMPARE(l.isMulPrice, mode);
    QCOMPARE(l.isTePrice, special);
}

// Special prices of the item (mode "n"): windows over midnight and the
// weekday of the calendar day.
void TestBindItem::specialPrices_data()
{
    QTest::addColumn<QString>("windows"); // start|end|weekday numbers|price, rows separated by blanks
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("price");

    const QDateTime tuesday2330(QDate(2024, 3, 5), QTime(23, 30));
    const QDateTime wednesday0130(QDate(2024, 3, 6), QTime(1, 30));
    // For a 22:00 to 02:00 window, 23:30 Tuesday and 01:30 Wednesday are inside, 02:00 is outside
    // because the end is excluded, 21:59 is before the start; outside, the item's 98 stays.
    QTest::newRow("night window before midnight") << "22:00|02:00|1234567|68" << tuesday2330 << 68;
    QTest::newRow("night window after midnight") << "22:00|02:00|1234567|68" << wednesday0130 << 68;
    QTest::newRow("night window at its end") << "22:00|02:00|1234567|68" << QDateTime(QDate(2024, 3, 6), QTime(2, 0)) << 98;
    QTest::newRow("night window before its start") << "22:00|02:00|1234567|68" << QDateTime(QDate(2024, 3, 5), QTime(21, 59)) << 98;
    // The weekday flag is read for the calendar day of now: at 01:30 Wednesday a window flagged
    // only for Tuesday (3) does not apply, one flagged for Wednesday (4) does.
    QTest::newRow("after midnight the new day's flag decides") << "22:00|02:00|3|68" << wednesday0130 << 98;
    QTest::newRow("Wednesday's flag after midnight") << "22:00|02:00|4|68" << wednesday0130 << 68;
    // Flags run Sunday 1 to Saturday 7, as weekdayFlags in tst_orderlines checks.
    QTest::newRow("Sunday is Xq1") << "10:00|12:00|1|55" << QDateTime(QDate(2024, 3, 3), QTime(11, 0)) << 55;
    QTest::newRow("Saturday is Xq7") << "10:00|12:00|7|55" << QDateTime(QDate(2024, 3, 9), QTime(11, 0)) << 55;
    // Equal start and end make an empty window, even at that very minute.
    QTest::newRow("empty window") << "10:00|10:00|1234567|55" << QDateTime(QDate(2024, 3, 5), QTime(10, 0)) << 98;
    // At 23:30 Tuesday the first row's time fits but it is flagged only for Sunday, so the second
    // row, flagged for Tuesday, sets 68.
    QTest::newRow("first row without today's flag, second applies") << "20:00|23:59|1|50 22:00|02:00|3|68" << tuesday2330 << 68;
}

void TestBindItem::specialPrices()
{
    QFETCH(QString, windows);
    QFETCH(QDateTime, now);
    QFETCH(int, price);
    BindStore &s = *m_store;
    // Only mode 'n' takes a special price, as priceModes shows.
    s.db->exec(QStringLiteral("UPDATE CY_DishDetail SET isPriceByUnit = 'n' WHERE DishSN = ?"), {s.sample.footItem});
    // Numbers the windows P1, P2, ... so each gets its own TePriceLsh.
    int key = 0;
    for (const QString &w : windows.split(QLatin1Char(' '))) {
        const QStringList f = w.split(QLatin1Char('|'));
        QVariantList row{QStringLiteral("P%1").arg(++key), s.sample.footItem, f[0], f[1]};
        // Xq<day> gets 'y' when that digit appears in the third field: "34" sets Xq3 and Xq4 and
        // leaves the other five 'n'.
        for (int day = 1; day <= 7; ++day)
            row << (f[2].contains(QString::number(day)) ? QStringLiteral("y") : QStringLiteral("n"));
        row << f[3].toInt();
        s.db->exec(QStringLiteral("INSERT INTO CY_PushItem (TePriceLsh, ItemCode, ItemTypeFlg, StartTime, EndTime, isUse, Xq1, Xq2, Xq3, "
                                  "Xq4, Xq5, Xq6, Xq7, UnitID, Price, JzPrice) "
                                  "VALUES (?, ?, 'NOR', ?, ?, 'y', ?, ?, ?, ?, ?, ?, ?, '次', ?, 0)"),
                   row);
    }
    const QString hand = s.openHand(s.sample.footItem);
    QVERIFY(AddBindItem(*s.db, hand, contextAt(now)));
    const OrderLine l = *s.boundLine(hand);
    QCOMPARE(l.Price, Money::fromYuan(price));
    // Any price other than the item's 98 counts as special, so no window in the data may be priced
    // at 98.
    const bool special = price != 98;
    QCOMPARE(l.isTePrice, special ? QStringLiteral("y") : QStringLiteral("n"));
    // A special price brings its own unit and turns the discount off (rate 1.0); without one the
    // line keeps the item's unit and 0.9.
    QCOMPARE(l.UnitID, special ? QStringLiteral("次") : QStringLiteral("钟"));
    QCOMPARE(l.isAgio, special ? QStringLiteral("n") : QStringLiteral("y"));
    QCOMPARE(l.AgioRate, special ? 1.0 : 0.9);
}

void TestBindItem::clock_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("dispatchTime");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("minutes");
    // A service awaiting its technician gets "00:00" times and its own 60 minutes; timed item 9001
    // starts at the clock's 23:30 with no end and zero minutes; an untimed service gets no times.
    QTest::newRow("service waiting for its technician") << "1001" << "n" << "NOR" << "00:00" << "00:00" << "00:00" << 60;
    QTest::newRow("timed item runs from the opening") << "9001" << "y" << "TIM" << "00:00" << "23:30" << "" << 0;
    QTest::newRow("untimed service") << "1003" << "n" << "NOR" << "" << "" << "" << 0;
}

void TestBindItem::clock()
{
    QFETCH(QString, item);
    QFETCH(QString, flag);
    QFETCH(QString, kind);
    QFETCH(QString, dispatchTime);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(int, minutes);
    BindStore &s = *m_store;
    const QString hand = s.openHand(item);
    QVERIFY(AddBindItem(*s.db, hand, contextAt(kTuesdayNight)));
    const OrderLine l = *s.boundLine(hand);
    QCOMPARE(l.DishTypeFlag, kind);
    QCOMPARE(l.WaiterQiZhongFlag, flag);
    QCOMPARE(l.WaiterPzTime, dispatchTime);
    QCOMPARE(l.SvrStartTime, start);
    QCOMPARE(l.SvrEndTime, end);
    QCOMPARE(l.TimeMuch, minutes);
}

void TestBindItem::noItemNoLine()
{
    BindStore &s = *m_store;
    // A hand with an empty bound item gets no line and AddBindItem returns false.
    const QString none = s.openHand(QString());
    QVERIFY(!AddBindItem(*s.db, none, contextAt(kTuesdayNight)));
    QVERIFY(!s.boundLine(none));
    // A stopped item gets no line either; isStop is set back afterwards so the shared store is
    // left as it was.
    s.db->exec(QStringLiteral("UPDATE CY_DishDetail SET isStop = 'y' WHERE DishSN = ?"), {s.sample.plainItem});
    const QString stopped = s.openHand(s.sample.plainItem);
    QVERIFY(!AddBindItem(*s.db, stopped, contextAt(kTuesdayNight)));
    QVERIFY(!s.boundLine(stopped));
    s.db->exec(QStringLiteral("UPDATE CY_DishDetail SET isStop = 'n' WHERE DishSN = ?"), {s.sample.plainItem});
    // A key with no opened hand also returns false.
    QVERIFY(!AddBindItem(*s.db, QStringLiteral("NOHAND"), contextAt(kTuesdayNight)));
}

QTEST_GUILESS_MAIN(TestBindItem)
#include "tst_binditem.moc"
