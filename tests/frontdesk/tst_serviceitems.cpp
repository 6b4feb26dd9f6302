// Service items: the save checks in their order, what a save derives, the
// search code, bound items, and the rename that carries code and name into
// every table that names the item, all or nothing.
#include "frontdesk/ServiceItems.h"
#include "tests/fixtures/SampleCatalogue.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/frontdesk/CatalogueTestSupport.h"

#include <QTest>

using namespace lumba;
using namespace lumba::frontdesk;
using namespace lumba::test;

// Each test builds its own Fixture over a fresh database with the sample catalogue. The rename
// tests seed rows that name the foot massage in other tables, then check what a save carries to
// each of them.
class TestServiceItems : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void newItemDefaults();
    void checks_data();
    void checks();
    void modeDecidesTechnicianAndTimes_data();
    void modeDecidesTechnicianAndTimes();
    void searchCode_data();
    void searchCode();
    void renameCarriesCodeAndName_data();
    void renameCarriesCodeAndName();
    void secondRenameStartsFromTheSavedCode();
    void newItemTakesNoReferences();
    void failedRenameChangesNothing();
    void duplicateCodeRefused();
    void bindRows();
    void duplicateBindRefusedWithTheItem();

private:
    // Members are built in declaration order: the database, then the workstation on it, then the
    // catalogue and ServiceItems over the workstation's database. Reordering them would build c or
    // items before ws. ServiceItems gets hotel "01" and search-code mode "1".
    struct Fixture
    {
        TestDb t;
        Workstation ws{t};
        SampleCatalogue c = addSampleCatalogue(ws.db());
        ServiceItems items{ws.db(), QStringLiteral("01"), QStringLiteral("1")};
        Db &db() { return ws.db(); }
        // The first item of the foot type is the foot massage, saved at price 98 with code 101, as
        // the rename tests show.
        ServiceItemRow foot() { return items.itemsOf(c.footType).first(); }
    };
    // Rows in the other tables that name the foot massage.
    static void addReferences(Fixture &f);
};

void TestServiceItems::newItemDefaults()
{
    Fixture f;
    const ServiceItemRow r = f.items.newItem();
    // A new item has no code or price and is not timed. It needs a technician, takes points, and
    // has a full discount rate of 1 with lowest rate 0. It takes the hotel id "01" given to the
    // constructor and MokuanID "SN".
    QVERIFY(r.DishSN.isEmpty());
    QCOMPARE(r.Price, Money());
    QCOMPARE(r.isTime, false);
    QCOMPARE(r.isPercent, QStringLiteral("n"));
    QCOMPARE(r.isNeedWaiter, true);
    QCOMPARE(r.AgioRate, Money::fromYuan(1));
    QCOMPARE(r.LowerAgioRate, Money());
    QCOMPARE(r.isJiFen, true);
    QCOMPARE(r.ReportTypeID, QStringLiteral("n"));
    QCOMPARE(r.isBindItem, QStringLiteral("n"));
    QCOMPARE(r.HotelID, QStringLiteral("01"));
    QCOMPARE(r.MokuanID, QStringLiteral("SN"));
}

// An empty message and title mean the row passes. Missing fields and the missing queue are titled
// "保存"; the rate checks are titled "提示".
void TestServiceItems::checks_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("queue");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("lowest");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    // A code of one space counts as missing.
    QTest::newRow("no code") << " " << "足疗" << "钟" << "n" << "" << 1.0 << 0.0 << "请输入项目编号!" << "保存";
    QTest::newRow("no name") << "A1" << "" << "钟" << "n" << "" << 1.0 << 0.0 << "请输入项目名称!" << "保存";
    QTest::newRow("no unit") << "A1" << "足疗" << "" << "n" << "" << 1.0 << 0.0 << "请选择单位!" << "保存";
    QTest::newRow("rate above 1") << "A1" << "足疗" << "钟" << "n" << "" << 1.1 << 0.0 << "折扣率或最低折扣率不能大于1!"
                                  << "提示";
    QTest::newRow("lowest above 1") << "A1" << "足疗" << "钟" << "n" << "" << 1.0 << 1.5
                                    << "折扣率或最低折扣率不能大于1!" << "提示";
    QTest::newRow("lowest above rate") << "A1" << "足疗" << "钟" << "n" << "" << 0.8 << 0.9 << "最低折扣率不能大于折扣率!"
                                       << "提示";
    // A rate and lowest rate of exactly 1 both pass, so the bound is inclusive.
    QTest::newRow("both exactly 1") << "A1" << "足疗" << "钟" << "n" << "" << 1.0 << 1.0 << "" << "";
    // Modes XM and XS need a default queue; NM passes without one (row 329).
    QTest::newRow("XM without queue") << "A1" << "足疗" << "钟" << "XM" << "" << 1.0 << 0.0 << "请选择缺省排钟队列!"
                                      << "保存";
    QTest::newRow("XS without queue") << "A1" << "足疗" << "钟" << "XS" << "" << 1.0 << 0.0 << "请选择缺省排钟队列!"
                                      << "保存";
    QTest::newRow("XM with queue") << "A1" << "足疗" << "钟" << "XM" << "Q01" << 1.0 << 0.0 << "" << "";
    QTest::newRow("NM without queue") << "A1" << "足疗" << "钟" << "NM" << "" << 1.0 << 0.0 << "" << "";
    // The checks run in order: the first failure is the one shown.
    QTest::newRow("no name and bad rate") << "A1" << "" << "钟" << "XM" << "" << 2.0 << 3.0 << "请输入项目名称!" << "保存";
}

void TestServiceItems::checks()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, unit);
    QFETCH(QString, mode);
    QFETCH(QString, queue);
    QFETCH(double, rate);
    QFETCH(double, lowest);
    QFETCH(QString, message);
    QFETCH(QString, title);
    // Only the checked fields are set on a default row. check is static and touches no database.
    ServiceItemRow r;
    r.DishSN = code;
    r.DishName = name;
    r.UnitID = unit;
    r.isPercent = mode;
    r.WaiterGroupID = queue;
    r.AgioRate = Money::fromDouble(rate);
    r.LowerAgioRate = Money::fromDouble(lowest);
    const Refusal refusal = ServiceItems::check(r);
    QCOMPARE(refusal.text, message);
    QCOMPARE(refusal.title, title);
}

void TestServiceItems::modeDecidesTechnicianAndTimes_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("technician");
    QTest::newRow("nothing counted") << "n" << false;
    QTest::newRow("technician per item") << "XM" << true;
    QTest::newRow("technician by sales") << "XS" << true;
    QTest::newRow("no technician per item") << "NM" << false;
    QTest::newRow("no technician by sales") << "NS" << false;
}

// Switching the timed foot massage to another mode: without a technician
// its times go.
void TestServiceItems::modeDecidesTechnicianAndTimes()
{
    QFETCH(QString, mode);
    QFETCH(bool, technician);
    Fixture f;
    ServiceItemRow r = f.foot();
    r.isPercent = mode;
    QList<ItemBindRow> binds;
    // A save with isNew false, where the old code and name equal the current ones, is an edit with
    // no rename.
    QVERIFY(f.items.save(r, false, r.DishSN, r.DishName, binds).saved);
    const auto row = f.db().row(QStringLiteral("SELECT isNeedWaiter, isTime, TimeMuch, ShiftNumber, AddClockMinute, "
                                               "isPercent FROM CY_DishDetail WHERE DishSN = ?"),
                                {f.c.footMassage});
    // In the technician modes (XM, XS) the item keeps technician and timing: 60 minutes, shift
    // number 1 and 60 added clock minutes. In n, NM and NS all of these are cleared to 'n' or 0.
    QCOMPARE(row->value(0).toString(), technician ? QStringLiteral("y") : QStringLiteral("n"));
    QCOMPARE(row->value(1).toString(), technician ? QStringLiteral("y") : QStringLiteral("n"));
    QCOMPARE(row->value(2).toInt(), technician ? 60 : 0);
    QCOMPARE(Money::fromVariant(row->value(3)), technician ? Money::fromYuan(1) : Money());
    QCOMPARE(row->value(4).toInt(), technician ? 60 : 0);
    QCOMPARE(row->value(5).toString(), mode);
}

void TestServiceItems::searchCode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    // Mode "1" gives initials, mode "0" whole syllables, and an empty mode falls back to initials.
    // Digits are kept: 足疗60分钟 gives zl60fz.
    QTest::newRow("initials") << "1" << "足疗60分钟" << "zl60fz";
    QTest::newRow("whole syllables") << "0" << "足疗" << "zuliao";
    QTest::newRow("unset mode gives initials") << "" << "泰式按摩" << "tsam";
}

void TestServiceItems::searchCode()
{
    QFETCH(QString, mode);
    QFETCH(QString, name);
    QFETCH(QString, code);
    // The pure function is checked first; the save below must write the same code into pinyinma.
    QCOMPARE(itemSearchCode(name, mode), code);
    Fixture f;
    // A separate ServiceItems is built with the row's mode, in place of the fixture's "1".
    ServiceItems items(f.db(), QStringLiteral("01"), mode);
    ServiceItemRow r = items.newItem();
    r.DishSN = QStringLiteral("P1");
    r.DishName = name;
    r.UnitID = f.c.unitClock;
    QList<ItemBindRow> binds;
    QVERIFY(items.save(r, true, {}, {}, binds).saved);
    QCOMPARE(textOf(f.db(), QStringLiteral("SELECT pinyinma FROM CY_DishDetail WHERE DishSN = 'P1'")), code);
    // A newly saved item gets isPriceByUnit 'n'.
    QCOMPARE(textOf(f.db(), QStringLiteral("SELECT isPriceByUnit FROM CY_DishDetail WHERE DishSN = 'P1'")),
             QStringLiteral("n"));
}

void TestServiceItems::addReferences(Fixture &f)
{
    // Called before any insert below.
    ensureRenameTargets(f.db());
    Db &db = f.db();
    const QString code = f.c.footMassage;
    // The second set row is a goods line ('WAT') with the same code. The rename must leave it
    // alone (see the check near the end of renameCarriesCodeAndName).
    db.exec(QStringLiteral("INSERT INTO CY_TaoCaiDetail (TaoCaiID, ItemID, ItemName, ItemTypeFlg) VALUES "
                           "('S1', ?, '足疗60分钟', 'NOR'), ('S1', ?, '同码商品', 'WAT')"),
            {code, code});
    db.exec(QStringLiteral("INSERT INTO CY_DishDatum (OpLsh, ItemID, ItemTypeFlag, GoodsID) VALUES ('D1', ?, 'NOR', 'G1')"),
            {code});
    db.exec(QStringLiteral("INSERT INTO CY_PushItem (ItemCode, ItemName, ItemTypeFlg, UnitID) VALUES (?, '足疗60分钟', 'NOR', '钟')"),
            {code});
    // A goods ticket type binding the item, and a goods coupon type binding
    // a stock goods of the same code (which keeps its binding).
    db.exec(QStringLiteral("INSERT INTO TPQ_BindItem (CheckTypeID, IsSystem, BindItemID, BindItemName, BindItemTypeFlag) "
                           "VALUES ('TP1', 'P2', ?, '足疗60分钟', 'NOR'), ('TQ1', 'Q2', ?, '同码商品', 'WAT')"),
            {code, code});
    db.exec(QStringLiteral("INSERT INTO CY_ConsumeRule (ItemCode, ItemName, ItemTypeFlag) VALUES (?, '足疗60分钟', 'NOR')"),
            {code});
    // Its own bound item, another item binding it, a place binding it.
    db.exec(QStringLiteral("INSERT INTO CY_ItemBindDetail (ItemCode, ItemTypeFlag, BindItemID, BindItemName, "
                           "BindItemTypeFlag) VALUES (?, 'NOR', ?, '可乐', 'WAT'), (?, 'NOR', ?, '足疗60分钟', 'NOR')"),
            {code, f.c.cola, f.c.bath, code});
    // The fixture's room becomes a place bound to the foot massage.
    db.exec(QStringLiteral("UPDATE SN_RoomDetail SET isBindItem = 'y', BindItemID = ?, BindItemName = '足疗60分钟', "
                           "BindItemTypeFlag = 'NOR' WHERE RoomDetailSN = ?"),
            {code, f.c.room});
    // An order line keeps its history.
    db.exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, DishSN, DishName, DishTypeFlag) "
                           "VALUES ('L1', 'K1', ?, '足疗60分钟', 'NOR')"),
            {code});
}

void TestServiceItems::renameCarriesCodeAndName_data()
{
    QTest::addColumn<QString>("newCode");
    QTest::addColumn<QString>("newName");
    // 101 is the item's current code, so this row renames only the name. The quotes inside the new
    // name must survive into every table.
    QTest::newRow("name only") << "101" << "足疗'精品'";
    QTest::newRow("code and name") << "105" << "足疗90分钟";
    // A new code with the old name 足疗60分钟.
    QTest::newRow("code only") << "106" << "足疗60分钟";
}

void TestServiceItems::renameCarriesCodeAndName()
{
    QFETCH(QString, newCode);
    QFETCH(QString, newName);
    Fixture f;
    addReferences(f);
    ServiceItemRow r = f.foot();
    const QString oldCode = r.DishSN;
    const QString oldName = r.DishName;
    r.DishSN = newCode;
    r.DishName = newName;
    // Bind rows are loaded under the old code before the save that renames it.
    QList<ItemBindRow> binds = loadBindRows(f.db(), oldCode, orders::ItemKind::Service);
    QVERIFY(f.items.save(r, false, oldCode, oldName, binds).saved);
    Db &db = f.db();
    // Most tables must show the pair of new code and new name.
    const QVariantList nn{newCode, newName};
    QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM CY_DishDetail WHERE DishSN = ? AND DishName = ?"), nn), 1);
    QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM CY_TaoCaiDetail WHERE ItemID = ? AND ItemName = ? "
                                        "AND ItemTypeFlg = 'NOR'"), nn), 1);
    QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM CY_DishDatum WHERE ItemID = ?"), {newCode}), 1);
    QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM CY_PushItem WHERE ItemCode = ? AND ItemName = ?"), nn), 1);
    QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM TPQ_BindItem WHERE BindItemID = ? AND BindItemName = ? "
                                        "AND IsSystem = 'P2'"), nn),
             1);
    // The coupon type binding a goods of the same code keeps the old code.
    QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM TPQ_BindItem WHERE BindItemID = ? AND BindItemTypeFlag = 'WAT'"),
                     {oldCode}),
             1);
    QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM CY_ConsumeRule WHERE ItemCode = ? AND ItemName = ?"), nn), 1);
    // The item's own bind to cola moves to the new ItemCode.
    QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM CY_ItemBindDetail WHERE ItemCode = ? AND BindItemID = ?"),
                     {newCode, f.c.cola}),
             1);
    // Another item's bind of the foot massage takes the new code and name.
    QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM CY_ItemBindDetail WHERE BindItemID = ? AND BindItemName = ?"),
                     nn),
             1);
    QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM SN_RoomDetail WHERE BindItemID = ? AND BindItemName = ?"), nn),
             1);
    // The goods part of a set with the same code, and the order line, keep theirs.
    QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM CY_TaoCaiDetail WHERE ItemID = ? AND ItemTypeFlg = 'WAT'"),
                     {oldCode}),
             1);
    // The order line keeps the old code and name, so past orders still show what was sold.
    QCOMPARE(textOf(db, QStringLiteral("SELECT DishSN FROM CY_BuyDish WHERE BuyItemLsh = 'L1'")), oldCode);
    QCOMPARE(textOf(db, QStringLiteral("SELECT DishName FROM CY_BuyDish WHERE BuyItemLsh = 'L1'")), oldName);
}

void TestServiceItems::secondRenameStartsFromTheSavedCode()
{
    Fixture f;
    addReferences(f);
    ServiceItemRow r = f.foot();
    QString oldCode = r.DishSN;
    QString oldName = r.DishName;
    QList<ItemBindRow> binds;
    // First rename: 101 to 110.
    r.DishSN = QStringLiteral("110");
    QVERIFY(f.items.save(r, false, oldCode, oldName, binds).saved);
    // The editor renews the old code and name after each save.
    oldCode = r.DishSN;
    oldName = r.DishName;
    // Second rename from 110 to 120. The references only follow because oldCode was renewed; left
    // at 101, the second save would look for references that no longer exist.
    r.DishSN = QStringLiteral("120");
    QVERIFY(f.items.save(r, false, oldCode, oldName, binds).saved);
    QCOMPARE(countOf(f.db(), QStringLiteral("SELECT COUNT(*) FROM CY_PushItem WHERE ItemCode = '120'")), 1);
    QCOMPARE(countOf(f.db(), QStringLiteral("SELECT COUNT(*) FROM SN_RoomDetail WHERE BindItemID = '120'")), 1);
    // Neither earlier code is left in the item table.
    QCOMPARE(countOf(f.db(), QStringLiteral("SELECT COUNT(*) FROM CY_DishDetail WHERE DishSN IN ('101', '110')")), 0);
}

void TestServiceItems::newItemTakesNoReferences()
{
    Fixture f;
    addReferences(f);
    ServiceItemRow r = f.items.newItem();
    r.DishSN = QStringLiteral("130");
    r.DishName = QStringLiteral("新项目");
    r.UnitID = f.c.unitClock;
    QList<ItemBindRow> binds;
    // Saving with isNew true and no old code moves no references, so the foot massage's push item
    // keeps its code.
    QVERIFY(f.items.save(r, true, {}, {}, binds).saved);
    QCOMPARE(countOf(f.db(), QStringLiteral("SELECT COUNT(*) FROM CY_PushItem WHERE ItemCode = ?"), {f.c.footMassage}), 1);
    QCOMPARE(countOf(f.db(), QStringLiteral("SELECT COUNT(*) FROM CY_PushItem WHERE ItemCode = '130'")), 0);
}

// The last table of the rename refuses: the item and every table reached
// before keep what they had.
void TestServiceItems::failedRenameChangesNothing()
{
    Fixture f;
    addReferences(f);
    // The room table is rigged so that setting BindItemID to 'BAD' fails, as the comment above the
    // function says.
    refuseUpdate(f.db(), QStringLiteral("SN_RoomDetail"), QStringLiteral("BindItemID"), QStringLiteral("BAD"));
    ServiceItemRow r = f.foot();
    const QString oldCode = r.DishSN;
    r.DishSN = QStringLiteral("BAD");
    r.DishName = QStringLiteral("坏名");
    // The price change is checked too: after the failure the price is still 98.
    r.Price = Money::fromYuan(1);
    QList<ItemBindRow> binds;
    // The failure reaches the caller as a DbError.
    QVERIFY_THROWS_EXCEPTION(DbError, f.items.save(r, false, oldCode, QStringLiteral("足疗60分钟"), binds));
    Db &db = f.db();
    QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM CY_DishDetail WHERE DishSN = ? AND Price = 98"), {oldCode}), 1);
    // No table holds the new code afterwards.
    for (const char *sql : {"SELECT COUNT(*) FROM CY_TaoCaiDetail WHERE ItemID = 'BAD'",
                            "SELECT COUNT(*) FROM CY_DishDatum WHERE ItemID = 'BAD'",
                            "SELECT COUNT(*) FROM CY_PushItem WHERE ItemCode = 'BAD'",
                            "SELECT COUNT(*) FROM TPQ_BindItem WHERE BindItemID = 'BAD'",
                            "SELECT COUNT(*) FROM CY_ConsumeRule WHERE ItemCode = 'BAD'",
                            "SELECT COUNT(*) FROM CY_ItemBindDetail WHERE ItemCode = 'BAD' OR BindItemID = 'BAD'",
                            "SELECT COUNT(*) FROM CY_DishDetail WHERE DishSN = 'BAD'"})
        QCOMPARE(countOf(db, QString::fromLatin1(sql)), 0);
}

void TestServiceItems::duplicateCodeRefused()
{
    Fixture f;
    ServiceItemRow r = f.items.newItem();
    // The new item takes the bath's existing code.
    r.DishSN = f.c.bath;
    r.DishName = QStringLiteral("另一个洗浴");
    r.UnitID = f.c.unitClock;
    QList<ItemBindRow> binds;
    // The insert throws DbError, and the existing bath item keeps its name.
    QVERIFY_THROWS_EXCEPTION(DbError, f.items.save(r, true, {}, {}, binds));
    QCOMPARE(textOf(f.db(), QStringLiteral("SELECT DishName FROM CY_DishDetail WHERE DishSN = ?"), {f.c.bath}),
             QStringLiteral("洗浴"));
}

void TestServiceItems::bindRows()
{
    Fixture f;
    // A service item in mode XM offers Give, Cancel and Sale. In NM it loses Cancel. A goods item
    // offers Give and Sale even under XM.
    QCOMPARE(bindOperations(orders::ItemKind::Service, QStringLiteral("XM")),
             (QStringList{QStringLiteral("Give"), QStringLiteral("Cancel"), QStringLiteral("Sale")}));
    QCOMPARE(bindOperations(orders::ItemKind::Service, QStringLiteral("NM")), (QStringList{QStringLiteral("Give"), QStringLiteral("Sale")}));
    QCOMPARE(bindOperations(orders::ItemKind::Goods, QStringLiteral("XM")), (QStringList{QStringLiteral("Give"), QStringLiteral("Sale")}));
    QList<ItemBindRow> rows;
    // A new bind row defaults to quantity 1 and operation Give, as checked below; the second row
    // is then changed to Cancel with quantity 2.
    rows << newBindRow(f.c.footMassage, orders::ItemKind::Service, f.c.cola, QStringLiteral("可乐"), orders::ItemKind::Goods, f.c.unitBottle,
                       QStringLiteral("01"));
    rows << newBindRow(f.c.footMassage, orders::ItemKind::Service, f.c.bath, QStringLiteral("洗浴"), orders::ItemKind::Service,
                       QStringLiteral("位"), QStringLiteral("01"));
    rows[1].BindOpFlag = QStringLiteral("Cancel");
    rows[1].BindNumber = Money::fromYuan(2);
    QCOMPARE(rows.first().BindNumber, Money::fromYuan(1));
    QCOMPARE(rows.first().BindOpFlag, QStringLiteral("Give"));
    // Rows made by newBindRow are pending until posted.
    QVERIFY(hasPendingBindRows(rows));
    // postBindRows returns -1 here, with both rows written. A refused row is reported by its index
    // instead, as refusedBind 2 shows in duplicateBindRefusedWithTheItem.
    QCOMPARE(postBindRows(f.db(), rows, f.c.footMassage), -1);
    // Reloading returns the rows in the order they were posted (cola, then bath), none pending,
    // with their operation and quantity kept.
    rows = loadBindRows(f.db(), f.c.footMassage, orders::ItemKind::Service);
    QCOMPARE(rows.size(), 2);
    QVERIFY(!hasPendingBindRows(rows));
    QCOMPARE(rows.at(1).BindItemID, f.c.bath);
    QCOMPARE(rows.at(1).BindOpFlag, QStringLiteral("Cancel"));
    QCOMPARE(rows.at(1).BindNumber, Money::fromYuan(2));
    QCOMPARE(rows.at(0).MokuanID, QStringLiteral("SN"));
    // A changed row is written back; a deleted one goes at once.
    rows[0].BindNumber = Money::fromYuan(3);
    // Only a row flagged changed is written back on the next post.
    rows[0].changed = true;
    QCOMPARE(postBindRows(f.db(), rows, f.c.footMassage), -1);
    // deleteBindRow removes the row by RowID at once, without a post.
    deleteBindRow(f.db(), rows.at(1).RowID);
    rows = loadBindRows(f.db(), f.c.footMassage, orders::ItemKind::Service);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().BindNumber, Money::fromYuan(3));
}

void TestServiceItems::duplicateBindRefusedWithTheItem()
{
    Fixture f;
    QList<ItemBindRow> rows;
    rows << newBindRow(f.c.footMassage, orders::ItemKind::Service, f.c.cola, QStringLiteral("可乐"), orders::ItemKind::Goods, f.c.unitBottle,
                       QStringLiteral("01"));
    // The first cola bind is saved on its own, leaving one row in CY_ItemBindDetail.
    QCOMPARE(postBindRows(f.db(), rows, f.c.footMassage), -1);
    // Binding the same good again with a new price: nothing of the save is kept.
    rows = loadBindRows(f.db(), f.c.footMassage, orders::ItemKind::Service);
    rows << newBindRow(f.c.footMassage, orders::ItemKind::Service, f.c.bath, QStringLiteral("洗浴"), orders::ItemKind::Service,
                       QStringLiteral("位"), QStringLiteral("01"));
    // Index 2 of the list binds cola a second time.
    rows << newBindRow(f.c.footMassage, orders::ItemKind::Service, f.c.cola, QStringLiteral("可乐"), orders::ItemKind::Goods, f.c.unitBottle,
                       QStringLiteral("01"));
    ServiceItemRow r = f.foot();
    r.Price = Money::fromYuan(120);
    // The item save and the bind rows go together: the duplicate refuses the whole save.
    const CatalogueSaveResult result = f.items.save(r, false, r.DishSN, r.DishName, rows);
    QVERIFY(!result.saved);
    // refusedBind is the list index of the refused row (2).
    QCOMPARE(result.refusedBind, 2);
    // Neither the new bath bind nor the price change of 120 is kept; the price stays 98.
    QCOMPARE(countOf(f.db(), QStringLiteral("SELECT COUNT(*) FROM CY_ItemBindDetail")), 1);
    QCOMPARE(Money::fromVariant(f.db().scalar(QStringLiteral("SELECT Price FROM CY_DishDetail WHERE DishSN = ?"),
                                              {f.c.footMassage})),
             Money::fromYuan(98));
    // Without the refused row the same save goes through.
    rows.removeAt(2);
    QVERIFY(f.items.save(r, false, r.DishSN, r.DishName, rows).saved);
    // The bath bind is now added beside the original cola bind.
    QCOMPARE(countOf(f.db(), QStringLiteral("SELECT COUNT(*) FROM CY_ItemBindDetail")), 2);
}

QTEST_MAIN(TestServiceItems)
#include "tst_serviceitems.moc"
