// Lockers (types and lockers with their defaults and refusals) and item
// ingredients (consumed items only, new rows, the unit that must be given).
#include "frontdesk/Ingredients.h"
#include "frontdesk/Lockers.h"
#include "tests/fixtures/SampleCatalogue.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/frontdesk/CatalogueTestSupport.h"

#include <QTest>

using namespace lumba;
using namespace lumba::frontdesk;
using namespace lumba::test;

// Each slot builds its own TestDb and Workstation, so no test depends on rows that another test
// left behind.
class TestLockersAndIngredients : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every slot, so each test passes the LUMBA_REQUIRE_DB guard before it opens a
    // TestDb.
    void init() { LUMBA_REQUIRE_DB(); }
    void lockerTypeKeysAreGuids();
    void newLockerIsFreeAndInUse();
    void typeWithLockersIsNotDeleted();
    void duplicateLockerNumberRefused();
    void typeRenameCarriesIntoLockers();
    void onlyConsumedItemsAreListed();
    void ingredientRows();
    void ingredientWithoutUnitRefused();
};

void TestLockersAndIngredients::lockerTypeKeysAreGuids()
{
    TestDb t;
    Workstation ws(t);
    Lockers lockers(ws.db());
    // Both keys are drawn before either is saved, so their difference does not depend on what the
    // table already holds.
    LockerTypeRow a = lockers.newType();
    LockerTypeRow b = lockers.newType();
    QCOMPARE(a.CabinetTypeID.size(), 32);
    QVERIFY(a.CabinetTypeID != b.CabinetTypeID);
    // checkType is static and needs no database: a type fresh from newType has no name and is
    // refused with the name-required text.
    QCOMPARE(Lockers::checkType(a).text, QStringLiteral("请输入储物柜类型!"));
    a.CabinetTypeName = QStringLiteral("男宾柜");
    b.CabinetTypeName = QStringLiteral("女宾柜");
    // Two types made in the same second are both stored.
    lockers.saveType(a, true);
    // Both saves use insert mode (true). A count of 2 shows that the second insert neither
    // collided with the first nor replaced it.
    lockers.saveType(b, true);
    QCOMPARE(lockers.types().size(), 2);
}

void TestLockersAndIngredients::newLockerIsFreeAndInUse()
{
    TestDb t;
    Workstation ws(t);
    Lockers lockers(ws.db());
    LockerTypeRow type = lockers.newType();
    type.CabinetTypeName = QStringLiteral("男宾柜");
    lockers.saveType(type, true);
    // newLocker is static and takes the type row, which is how the type's name reaches the locker
    // without a query; the last QCOMPARE reads it back.
    LockerRow l = Lockers::newLocker(type);
    QCOMPARE(Lockers::checkLocker(l).text, QStringLiteral("请输入储物柜编号!"));
    l.CabinetCode = QStringLiteral("M001");
    // The third argument is the locker's previous number: empty for an insert, and the old number
    // when an edit renames the locker (see duplicateLockerNumberRefused).
    lockers.saveLocker(l, true, {});
    const QList<LockerRow> rows = lockers.lockersOf(type.CabinetTypeID);
    QCOMPARE(rows.size(), 1);
    // A fresh locker is stored with status KX, not stopped, with no card and no start date, and
    // isFree agrees with that status.
    QCOMPARE(rows[0].Status, QStringLiteral("KX"));
    QVERIFY(rows[0].isFree());
    QCOMPARE(rows[0].isStop, false);
    QVERIFY(rows[0].CardCode.isEmpty());
    QVERIFY(rows[0].StartDate.isEmpty());
    QCOMPARE(rows[0].CabinetTypeName, QStringLiteral("男宾柜"));
}

void TestLockersAndIngredients::typeWithLockersIsNotDeleted()
{
    TestDb t;
    Workstation ws(t);
    Lockers lockers(ws.db());
    LockerTypeRow type = lockers.newType();
    type.CabinetTypeName = QStringLiteral("男宾柜");
    lockers.saveType(type, true);
    LockerRow l = Lockers::newLocker(type);
    l.CabinetCode = QStringLiteral("M001");
    lockers.saveLocker(l, true, {});
    // removeType refuses while any locker of the type exists and leaves the type in place. Once
    // the only locker is gone, the same call returns an empty message and removes the type.
    QCOMPARE(lockers.removeType(type.CabinetTypeID).text, QStringLiteral("请先删除该类下的明细!"));
    QCOMPARE(lockers.types().size(), 1);
    lockers.removeLocker(QStringLiteral("M001"));
    QVERIFY(lockers.removeType(type.CabinetTypeID).isEmpty());
    QVERIFY(lockers.types().isEmpty());
}

void TestLockersAndIngredients::duplicateLockerNumberRefused()
{
    TestDb t;
    Workstation ws(t);
    Lockers lockers(ws.db());
    LockerTypeRow type = lockers.newType();
    type.CabinetTypeName = QStringLiteral("男宾柜");
    lockers.saveType(type, true);
    LockerRow l = Lockers::newLocker(type);
    l.CabinetCode = QStringLiteral("M001");
    lockers.saveLocker(l, true, {});
    // Saving the same row again in insert mode repeats locker number M001, and that surfaces as a
    // DbError rather than as a check message.
    QVERIFY_THROWS_EXCEPTION(DbError, lockers.saveLocker(l, true, {}));
    // A locker hired by customer service keeps its hire through an edit.
    ws.db().exec(QStringLiteral("UPDATE CY_CabinetDetail SET Status = 'ZY', CardCode = 'IC0001' WHERE CabinetCode = 'M001'"));
    // stored is read after the direct SQL write, so it already carries status ZY and card IC0001
    // into the edit.
    LockerRow stored = lockers.lockersOf(type.CabinetTypeID).first();
    stored.CabinetCode = QStringLiteral("M002");
    stored.isStop = true;
    // Update mode (false) with M001 as the old number edits the existing row under its new number
    // M002. The read-back shows the stop flag change kept status ZY and the card, so isFree turns
    // false.
    lockers.saveLocker(stored, false, QStringLiteral("M001"));
    const LockerRow back = lockers.lockersOf(type.CabinetTypeID).first();
    QCOMPARE(back.CabinetCode, QStringLiteral("M002"));
    QCOMPARE(back.Status, QStringLiteral("ZY"));
    QCOMPARE(back.CardCode, QStringLiteral("IC0001"));
    QVERIFY(!back.isFree());
}

void TestLockersAndIngredients::typeRenameCarriesIntoLockers()
{
    TestDb t;
    Workstation ws(t);
    Lockers lockers(ws.db());
    LockerTypeRow type = lockers.newType();
    type.CabinetTypeName = QStringLiteral("男宾柜");
    lockers.saveType(type, true);
    LockerRow l = Lockers::newLocker(type);
    l.CabinetCode = QStringLiteral("M001");
    lockers.saveLocker(l, true, {});
    type.CabinetTypeName = QStringLiteral("贵宾柜");
    // A rename in update mode reaches CabinetTypeName as lockersOf returns it for a locker saved
    // under the old name.
    lockers.saveType(type, false);
    QCOMPARE(lockers.lockersOf(type.CabinetTypeID).first().CabinetTypeName, QStringLiteral("贵宾柜"));
}

void TestLockersAndIngredients::onlyConsumedItemsAreListed()
{
    TestDb t;
    Workstation ws(t);
    const SampleCatalogue c = addSampleCatalogue(ws.db());
    // The second argument is the hotel id; ingredientRows shows new rows carrying it as HotelID.
    Ingredients ing(ws.db(), QStringLiteral("01"));
    QVERIFY(!ing.categories().isEmpty());
    // Every dish is marked not consumable, so itemsOf returns nothing. Marking only footMassage as
    // y makes it the single item, with its sample price of 98 yuan.
    ws.db().exec(QStringLiteral("UPDATE CY_DishDetail SET isCanCleft = 'n'"));
    QVERIFY(ing.itemsOf(c.footType).isEmpty());
    ws.db().exec(QStringLiteral("UPDATE CY_DishDetail SET isCanCleft = 'y' WHERE DishSN = ?"), {c.footMassage});
    const QList<IngredientItem> items = ing.itemsOf(c.footType);
    QCOMPARE(items.size(), 1);
    QCOMPARE(items[0].ItemID, c.footMassage);
    QCOMPARE(items[0].ItemPrice, Money::fromYuan(98));
}

void TestLockersAndIngredients::ingredientRows()
{
    TestDb t;
    Workstation ws(t);
    const SampleCatalogue c = addSampleCatalogue(ws.db());
    // Exactly one unit conversion row is added, so units() lists one entry.
    ws.db().exec(QStringLiteral("INSERT INTO Sys_UnitTransform (KeyID, LargeUnitName, TransformNumber, SmallUnitName) "
                                "VALUES ('K1', '箱', 24, '瓶')"));
    Ingredients ing(ws.db(), QStringLiteral("01"));
    QCOMPARE(ing.units().size(), 1);
    // An unknown goods id gives an empty result. Known goods give a row with a fresh 32-character
    // OpLsh, the goods name, MatchNum 1 and fixed type, module and hotel ids.
    QVERIFY(!ing.newIngredient(c.footMassage, QStringLiteral("NOR"), QStringLiteral("NOPE")));
    auto a = ing.newIngredient(c.footMassage, QStringLiteral("NOR"), c.cola);
    auto b = ing.newIngredient(c.footMassage, QStringLiteral("NOR"), c.cola);
    QVERIFY(a && b);
    QCOMPARE(a->OpLsh.size(), 32);
    QVERIFY(a->OpLsh != b->OpLsh);
    QCOMPARE(a->GoodsName, QStringLiteral("可乐"));
    QCOMPARE(a->MatchNum, Money::fromYuan(1));
    QCOMPARE(a->PeiLiaoTypeID, QStringLiteral("JH"));
    QCOMPARE(a->MokuanID, QStringLiteral("CY"));
    QCOMPARE(a->HotelID, QStringLiteral("01"));
    // A unit is set before saving because check refuses a row without one (see
    // ingredientWithoutUnitRefused).
    a->KeyID = b->KeyID = QStringLiteral("K1");
    a->KeyUnitName = b->KeyUnitName = QStringLiteral("瓶");
    ing.save(*a, true);
    // The same goods twice: each a row of its own.
    ing.save(*b, true);
    // ingredientsOf filters on both the item and the second key, so the same item under WAT lists
    // nothing.
    QCOMPARE(ing.ingredientsOf(c.footMassage, QStringLiteral("NOR")).size(), 2);
    QVERIFY(ing.ingredientsOf(c.footMassage, QStringLiteral("WAT")).isEmpty());
    a->MatchNum = Money::fromDouble(0.5);
    // Update mode changes only row a. The count also shows that saved rows hold isTransfer and
    // isBackup as n.
    ing.save(*a, false);
    QCOMPARE(countOf(ws.db(), QStringLiteral("SELECT COUNT(*) FROM CY_DishDatum WHERE MatchNum = 0.5 AND isTransfer = 'n' "
                                             "AND isBackup = 'n'")),
             1);
    // remove is keyed by OpLsh, so b, a row for the same goods, survives.
    ing.remove(a->OpLsh);
    QCOMPARE(ing.ingredientsOf(c.footMassage, QStringLiteral("NOR")).size(), 1);
}

void TestLockersAndIngredients::ingredientWithoutUnitRefused()
{
    IngredientRow r;
    // A default-constructed row fails here only on the missing unit: setting KeyUnitName alone is
    // enough for check to pass.
    QCOMPARE(Ingredients::check(r).text, QStringLiteral("请输入配料单位!"));
    r.KeyUnitName = QStringLiteral("瓶");
    QVERIFY(Ingredients::check(r).isEmpty());
}

QTEST_MAIN(TestLockersAndIngredients)
#include "tst_lockersandingredients.moc"
