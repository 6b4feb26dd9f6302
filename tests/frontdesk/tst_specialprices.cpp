// Special prices: the rows the catalogue keeps and how an order finds the
// one that applies to an item now.
#include "orders/OrderLineDefaults.h"
#include "frontdesk/SpecialPrices.h"
#include "tests/fixtures/SampleCatalogue.h"
#include "tests/fixtures/SampleStore.h"

#include <QTest>

using namespace lumba;
using namespace lumba::frontdesk;
using namespace lumba::orders;
using namespace lumba::test;

class TestSpecialPrices : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void storedRowIsRead_data();
    void storedRowIsRead();
    void newRowDefaults();
    void timesValidatedAndPadded_data();
    void timesValidatedAndPadded();
    void onlyFrontDeskRowsListed();
};

// Each row asks for a special price of the foot massage at one day, time and kind, against a row
// stored with only the table's defaults.
void TestSpecialPrices::storedRowIsRead_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("found");
    // 2026-12-11 is a Friday, 2026-12-12 a Saturday, 2026-12-14 a Monday.
    QTest::newRow("friday noon") << QDate(2026, 12, 11) << "12:00" << "NOR" << true;
    // 00:00 on Saturday matches, so the start minute is included.
    QTest::newRow("saturday first minute") << QDate(2026, 12, 12) << "00:00" << "NOR" << true;
    // 23:59 does not match even though it is the default end, so the end minute is excluded.
    QTest::newRow("saturday 23:59 excluded") << QDate(2026, 12, 12) << "23:59" << "NOR" << false;
    // Monday is outside the default weekdays. The WAT row then shows that a matching code alone is
    // not enough: the kind must match too.
    QTest::newRow("monday") << QDate(2026, 12, 14) << "12:00" << "NOR" << false;
    QTest::newRow("other kind, same code") << QDate(2026, 12, 11) << "12:00" << "WAT" << false;
}

// A row written with only its key, item and prices takes the table's
// defaults: in use, Friday and Saturday, 00:00 to 23:59.
void TestSpecialPrices::storedRowIsRead()
{
    QFETCH(QDate, day);
    QFETCH(QString, time);
    QFETCH(QString, kind);
    QFETCH(bool, found);
    TestDb t;
    Workstation ws(t);
    const SampleCatalogue c = addSampleCatalogue(ws.db());
    // The insert writes only the key, item, kind, unit and both prices. Weekdays, times and the
    // in-use flag come from the table's defaults.
    ws.db().exec(QStringLiteral("INSERT INTO CY_PushItem (TePriceLsh, ItemCode, ItemName, ItemTypeFlg, UnitID, Price, JzPrice) "
                                "VALUES (?, ?, ?, 'NOR', ?, ?, ?)"),
                 {QStringLiteral("TePrice2612110001"), c.footMassage, QStringLiteral("足疗60分钟"), c.unitClock,
                  Money::fromYuan(68).toVariant(), Money::fromYuan(40).toVariant()});
    // findSpecialPrice is given item code, kind, HH:mm time and date, and returns an empty
    // optional when no row applies.
    const auto special = findSpecialPrice(ws.db(), c.footMassage, kind, time, day);
    QCOMPARE(special.has_value(), found);
    if (found) {
        QCOMPARE(special->UnitID, c.unitClock);
        QCOMPARE(special->Price, Money::fromYuan(68));
        QCOMPARE(special->JzPrice, Money::fromYuan(40));
    }
}

void TestSpecialPrices::newRowDefaults()
{
    TestDb t;
    Workstation ws(t);
    const SampleCatalogue c = addSampleCatalogue(ws.db());
    SpecialPrices prices(ws.db(), ws.clock);
    const SpecialPriceRow r = prices.newRow(c.cola, QStringLiteral("可乐"), QStringLiteral("WAT"), c.unitBottle);
    // Each new row gets a generated key starting with TePrice, and the second row made below gets
    // a different one.
    QVERIFY(r.TePriceLsh.startsWith(QStringLiteral("TePrice")));
    // New rows carry MokuanID SN, the only module rows() lists, as onlyFrontDeskRowsListed shows.
    QCOMPARE(r.MokuanID, QStringLiteral("SN"));
    QCOMPARE(r.isUse, true);
    QCOMPARE(r.Price, Money());
    QCOMPARE(r.JzPrice, Money());
    QVERIFY(!r.Xq1 && !r.Xq2 && !r.Xq3 && !r.Xq4 && !r.Xq5);
    QVERIFY(r.Xq6 && r.Xq7);
    QCOMPARE(r.StartTime, QStringLiteral("00:00"));
    QCOMPARE(r.EndTime, QStringLiteral("23:59"));
    // Saving with true inserts the row. Saving with false, as done below, updates the row with the
    // same key, so the count stays 2 and the last row shows price 6 with Xq2 set.
    prices.save(r, true);
    // Stored as it was made, it applies on a Friday at price 0.
    const auto found = findSpecialPrice(ws.db(), c.cola, QStringLiteral("WAT"), QStringLiteral("21:00"), QDate(2026, 12, 11));
    QVERIFY(found);
    QCOMPARE(found->Price, Money());
    QCOMPARE(found->UnitID, c.unitBottle);
    SpecialPriceRow second = prices.newRow(c.cola, QStringLiteral("可乐"), QStringLiteral("WAT"), c.unitBottle);
    QVERIFY(second.TePriceLsh != r.TePriceLsh);
    second.Price = Money::fromYuan(8);
    second.Xq2 = true;
    prices.save(second, true);
    second.Price = Money::fromYuan(6);
    prices.save(second, false);
    QCOMPARE(prices.rows().size(), 2);
    QCOMPARE(prices.rows().last().Price, Money::fromYuan(6));
    QVERIFY(prices.rows().last().Xq2);
    // remove deletes by key, leaving only the second row.
    prices.remove(r.TePriceLsh);
    QCOMPARE(prices.rows().size(), 1);
}

void TestSpecialPrices::timesValidatedAndPadded_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("storedStart");
    QTest::addColumn<QString>("storedEnd");
    // Every rejected time gets this same text, whichever field is wrong.
    const QString bad = QStringLiteral("时间格式不正确,请按HH:mm(24小时制)输入!");
    // 18:00 to 02:00 is accepted, so check does not require the start to come before the end.
    QTest::newRow("as typed") << "18:00" << "02:00" << "" << "18:00" << "02:00";
    QTest::newRow("one-digit hour padded") << "9:00" << "10:30" << "" << "09:00" << "10:30";
    // Blanks are trimmed and single digits padded, so " 9:5 " becomes "09:05".
    QTest::newRow("blanks around") << " 9:5 " << "23:59" << "" << "09:05" << "23:59";
    // Hour 24, minute 60, text that is not a time and an empty end are all rejected.
    QTest::newRow("hour 24") << "24:00" << "23:59" << bad << "" << "";
    QTest::newRow("minute 60") << "10:00" << "10:60" << bad << "" << "";
    QTest::newRow("not a time") << "abc" << "23:59" << bad << "" << "";
    QTest::newRow("empty end") << "10:00" << "" << bad << "" << "";
}

void TestSpecialPrices::timesValidatedAndPadded()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, message);
    QFETCH(QString, storedStart);
    QFETCH(QString, storedEnd);
    // check is static and writes the padded times back into r, so the row is read again after the
    // call.
    SpecialPriceRow r;
    r.StartTime = start;
    r.EndTime = end;
    QCOMPARE(SpecialPrices::check(r).text, message);
    // Only accepted rows are compared, because the expected columns of rejected rows are empty.
    if (message.isEmpty()) {
        QCOMPARE(r.StartTime, storedStart);
        QCOMPARE(r.EndTime, storedEnd);
    }
}

void TestSpecialPrices::onlyFrontDeskRowsListed()
{
    TestDb t;
    Workstation ws(t);
    // Two rows share item 101 and differ only in MokuanID. rows() lists only the SN row.
    ws.db().exec(QStringLiteral("INSERT INTO CY_PushItem (TePriceLsh, MokuanID, ItemCode, ItemTypeFlg) VALUES "
                                "('A1', 'SN', '101', 'NOR'), ('A2', 'CY', '101', 'NOR')"));
    SpecialPrices prices(ws.db(), ws.clock);
    QCOMPARE(prices.rows().size(), 1);
    QCOMPARE(prices.rows().first().TePriceLsh, QStringLiteral("A1"));
}

QTEST_MAIN(TestSpecialPrices)
#include "tst_specialprices.moc"
