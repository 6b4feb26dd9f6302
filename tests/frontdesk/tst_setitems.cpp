// Set items: the new set's values, the save's checks in their order, parts
// with their commission modes, the rename that carries the code into the
// parts and the set's special prices, and a delete that is all or nothing.
#include "frontdesk/SetItems.h"
#include "tests/fixtures/SampleCatalogue.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/frontdesk/CatalogueTestSupport.h"

#include <QTest>

using namespace lumba;
using namespace lumba::frontdesk;
using namespace lumba::test;

// Each slot builds its own Fixture with a fresh TestDb, so no slot sees rows another slot stored.
// init runs LUMBA_REQUIRE_DB before every slot and every data row.
class TestSetItems : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void newSetDefaults();
    void checks_data();
    void checks();
    void partCommissionMode_data();
    void partCommissionMode();
    void renameCarriesCodeIntoPartsAndSpecialPrices();
    void failedRenameChangesNothing();
    void deleteTakesPartsAndOwnSpecialPricesOnly();
    void failedDeleteKeepsEverything();

private:
    // Members are initialised in declaration order. The workstation takes the test database, and
    // the catalogue and SetItems take the workstation's database, so moving t, ws, c or sets would
    // hand a member an unconstructed object.
    struct Fixture
    {
        TestDb t;
        Workstation ws{t};
        SampleCatalogue c = addSampleCatalogue(ws.db());
        // SetItems is bound to hotel "01", and newSetDefaults expects every new set to carry that
        // HotelID.
        SetItems sets{ws.db(), QStringLiteral("01")};
        Db &db() { return ws.db(); }
        // Set 1001 with a foot massage and a cola, and a special price of
        // the set and one of a service item with the same code.
        SetRow storedSet()
        {
            // Starting from newSet gives the stored set the defaults checked in newSetDefaults, so
            // only code, name, unit and price are set here.
            SetRow s = sets.newSet();
            s.TaoCaiID = QStringLiteral("1001");
            s.TaoCaiName = QStringLiteral("足浴套餐");
            s.UnitID = c.unitClock;
            s.Price = Money::fromYuan(128);
            QList<SetPartRow> parts = {
                sets.newPart(s.TaoCaiID, c.footMassage, QStringLiteral("足疗60分钟"), QStringLiteral("NOR"), c.unitClock),
                sets.newPart(s.TaoCaiID, c.cola, QStringLiteral("可乐"), QStringLiteral("WAT"), c.unitBottle)};
            // true stores a new set with its two parts, and the old code and name are left empty.
            // The rename tests pass false with the old code and name instead.
            sets.save(s, true, {}, {}, parts);
            // Both special prices use code 1001 but differ in ItemTypeFlg. The rename and delete
            // tests can then tell the set's own price (SET) from the service item's price (NOR),
            // which must never be touched.
            db().exec(QStringLiteral("INSERT INTO CY_PushItem (TePriceLsh, ItemCode, ItemName, ItemTypeFlg, UnitID) VALUES "
                                     "('P1', '1001', '足浴套餐', 'SET', ?), ('P2', '1001', '同码项目', 'NOR', ?)"),
                      {c.unitClock, c.unitClock});
            return s;
        }
    };
};

void TestSetItems::newSetDefaults()
{
    Fixture f;
    const SetRow s = f.sets.newSet();
    // A new set starts at full rate 1 with no lowest rate, so it passes the rate checks in
    // checks_data unchanged.
    QCOMPARE(s.AgioRate, Money::fromYuan(1));
    QCOMPARE(s.LowerAgioRate, Money());
    QCOMPARE(s.isServerMoney, true);
    QCOMPARE(s.isGifts, true);
    QCOMPARE(s.isJiFen, true);
    QCOMPARE(s.IsAgio, true);
    QCOMPARE(s.isGive, false);
    QCOMPARE(s.isWithOut, QStringLiteral("2"));
    QCOMPARE(s.isJoinLowerXF, true);
    QCOMPARE(s.MokuanID, QStringLiteral("CY"));
    QCOMPARE(s.HotelID, QStringLiteral("01"));
    // unitNames must offer the catalogue's clock unit, because storedSet uses that unit as the
    // set's UnitID.
    QVERIFY(f.sets.unitNames().contains(f.c.unitClock));
}

void TestSetItems::checks_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("lowest");
    QTest::addColumn<QString>("message");
    // Each row gets one field wrong, and message is the text check returns for it. An empty
    // message means the row passes.
    QTest::newRow("passes") << "1001" << "套餐" << "钟" << 1.0 << 0.0 << "";
    // This row has code, name and unit all empty, yet it expects the rate message. So the rate
    // range is checked before code, name and unit.
    QTest::newRow("rate above 1 first") << "" << "" << "" << 1.1 << 0.0 << "折扣率或最低折扣率不能大于1!";
    QTest::newRow("lowest above 1") << "1001" << "套餐" << "钟" << 1.0 << 1.5 << "折扣率或最低折扣率不能大于1!";
    // A rate of 0.8 and a lowest rate of 0.9 are both within 1, so they pass the first check and
    // trip the second one.
    QTest::newRow("lowest above rate") << "1001" << "套餐" << "钟" << 0.8 << 0.9 << "最低折扣率不能大于折扣率!";
    // A code of a single blank counts as missing, just like an empty one.
    QTest::newRow("no code") << " " << "套餐" << "钟" << 1.0 << 0.0 << "请输入套餐项目编码!";
    QTest::newRow("no name") << "1001" << "" << "钟" << 1.0 << 0.0 << "请输入套餐项目名称!";
    QTest::newRow("no unit") << "1001" << "套餐" << "" << 1.0 << 0.0 << "请选择单位!";
}

void TestSetItems::checks()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, unit);
    QFETCH(double, rate);
    QFETCH(double, lowest);
    QFETCH(QString, message);
    // The row is built by hand rather than by newSet, so only the fields the checks read are set.
    // check is static and needs no database.
    SetRow s;
    s.TaoCaiID = code;
    s.TaoCaiName = name;
    s.UnitID = unit;
    s.AgioRate = Money::fromDouble(rate);
    s.LowerAgioRate = Money::fromDouble(lowest);
    QCOMPARE(SetItems::check(s).text, message);
}

void TestSetItems::partCommissionMode_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("mode");
    // A service part (NOR) takes the commission mode of its item, which is XM for item 101 in the
    // sample catalogue. An unknown item, or any goods part (WAT), falls back to "n".
    QTest::newRow("service part takes the item's mode") << "NOR" << "101" << "XM";
    QTest::newRow("missing service item") << "NOR" << "999" << "n";
    QTest::newRow("goods part") << "WAT" << "101" << "n";
}

void TestSetItems::partCommissionMode()
{
    QFETCH(QString, kind);
    QFETCH(QString, item);
    QFETCH(QString, mode);
    Fixture f;
    const SetPartRow p = f.sets.newPart(QStringLiteral("1001"), item, QStringLiteral("x"), kind, f.c.unitClock);
    QCOMPARE(p.isPercent, mode);
    // Every new part starts with quantity 1, whatever its kind.
    QCOMPARE(p.Number, Money::fromYuan(1));
    // The caption does not depend on the data row; it ties mode XM to its displayed meaning.
    QCOMPARE(setPartPercentCaption(QStringLiteral("XM")), QStringLiteral("需技师,按项目提成"));
}

void TestSetItems::renameCarriesCodeIntoPartsAndSpecialPrices()
{
    Fixture f;
    SetRow s = f.storedSet();
    // partsOf reads back the stored parts with their RowIDs, which are above 0, so the save below
    // works on existing rows rather than inserting new ones.
    QList<SetPartRow> parts = f.sets.partsOf(QStringLiteral("1001"));
    QCOMPARE(parts.size(), 2);
    QVERIFY(parts[0].RowID > 0);
    s.TaoCaiID = QStringLiteral("1002");
    s.TaoCaiName = QStringLiteral("足浴套餐B");
    // Saving with false under old code 1001 renames the set. Both parts move to 1002, the SET
    // special price takes the new code and name, and the set table still holds exactly one row.
    f.sets.save(s, false, QStringLiteral("1001"), QStringLiteral("足浴套餐"), parts);
    // The save leaves the caller's list at two parts: none are added or dropped from it.
    QCOMPARE(parts.size(), 2);
    QCOMPARE(countOf(f.db(), QStringLiteral("SELECT COUNT(*) FROM CY_TaoCaiDetail WHERE TaoCaiID = '1002'")), 2);
    QCOMPARE(countOf(f.db(), QStringLiteral("SELECT COUNT(*) FROM CY_TaoCaiDetail WHERE TaoCaiID = '1001'")), 0);
    QCOMPARE(textOf(f.db(), QStringLiteral("SELECT ItemName FROM CY_PushItem WHERE ItemCode = '1002' AND ItemTypeFlg = 'SET'")),
             QStringLiteral("足浴套餐B"));
    // The service item's special price with the old code is not the set's.
    QCOMPARE(countOf(f.db(), QStringLiteral("SELECT COUNT(*) FROM CY_PushItem WHERE ItemCode = '1001' AND ItemTypeFlg = 'NOR'")), 1);
    QCOMPARE(countOf(f.db(), QStringLiteral("SELECT COUNT(*) FROM CY_TaoCai")), 1);
    // Saved again from the renewed old code and name: nothing is lost.
    f.sets.save(s, false, QStringLiteral("1002"), QStringLiteral("足浴套餐B"), parts);
    QCOMPARE(countOf(f.db(), QStringLiteral("SELECT COUNT(*) FROM CY_TaoCaiDetail WHERE TaoCaiID = '1002'")), 2);
}

void TestSetItems::failedRenameChangesNothing()
{
    Fixture f;
    SetRow s = f.storedSet();
    QList<SetPartRow> parts = f.sets.partsOf(QStringLiteral("1001"));
    // The database is made to reject any update that sets a part's TaoCaiID to 1002, so save
    // throws DbError. The checks that follow expect the set, its SET price and both parts all
    // still under 1001: the rename is undone as a whole.
    refuseUpdate(f.db(), QStringLiteral("CY_TaoCaiDetail"), QStringLiteral("TaoCaiID"), QStringLiteral("1002"));
    s.TaoCaiID = QStringLiteral("1002");
    QVERIFY_THROWS_EXCEPTION(DbError, f.sets.save(s, false, QStringLiteral("1001"), QStringLiteral("足浴套餐"), parts));
    QCOMPARE(countOf(f.db(), QStringLiteral("SELECT COUNT(*) FROM CY_TaoCai WHERE TaoCaiID = '1001'")), 1);
    QCOMPARE(countOf(f.db(), QStringLiteral("SELECT COUNT(*) FROM CY_PushItem WHERE ItemCode = '1001' AND ItemTypeFlg = 'SET'")), 1);
    QCOMPARE(countOf(f.db(), QStringLiteral("SELECT COUNT(*) FROM CY_TaoCaiDetail WHERE TaoCaiID = '1001'")), 2);
}

void TestSetItems::deleteTakesPartsAndOwnSpecialPricesOnly()
{
    Fixture f;
    f.storedSet();
    // remove deletes the set and its parts, but only the special price flagged SET. The NOR row
    // that shares code 1001 is left in place.
    f.sets.remove(QStringLiteral("1001"));
    QCOMPARE(countOf(f.db(), QStringLiteral("SELECT COUNT(*) FROM CY_TaoCai")), 0);
    QCOMPARE(countOf(f.db(), QStringLiteral("SELECT COUNT(*) FROM CY_TaoCaiDetail WHERE TaoCaiID = '1001'")), 0);
    QCOMPARE(countOf(f.db(), QStringLiteral("SELECT COUNT(*) FROM CY_PushItem WHERE ItemCode = '1001'")), 1);
    QCOMPARE(textOf(f.db(), QStringLiteral("SELECT ItemTypeFlg FROM CY_PushItem WHERE ItemCode = '1001'")), QStringLiteral("NOR"));
}

void TestSetItems::failedDeleteKeepsEverything()
{
    Fixture f;
    f.storedSet();
    // Deleting from CY_TaoCai is made to fail. Whatever order remove works in, both parts and both
    // special prices must still be there afterwards.
    refuseDelete(f.db(), QStringLiteral("CY_TaoCai"));
    QVERIFY_THROWS_EXCEPTION(DbError, f.sets.remove(QStringLiteral("1001")));
    QCOMPARE(countOf(f.db(), QStringLiteral("SELECT COUNT(*) FROM CY_TaoCaiDetail WHERE TaoCaiID = '1001'")), 2);
    QCOMPARE(countOf(f.db(), QStringLiteral("SELECT COUNT(*) FROM CY_PushItem WHERE ItemCode = '1001'")), 2);
}

QTEST_MAIN(TestSetItems)
#include "tst_setitems.moc"
