// The catalogue's base data: new rows and their codes, the save checks, the
// names carried into items, goods and places in one transaction, deletes
// and their refusals, shift times and the bar category counter.
#include "frontdesk/CatalogueBaseData.h"
#include "tests/fixtures/SampleCatalogue.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/frontdesk/CatalogueTestSupport.h"

#include <QTest>

using namespace lumba;
using namespace lumba::frontdesk;
using namespace lumba::test;

// Each test builds its own database and workstation.
class TestCatalogueBase : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void newRowsAndTheirCodes();
    void checkMessages_data();
    void checkMessages();
    void shiftTimes_data();
    void shiftTimes();
    void barCategoryCounter_data();
    void barCategoryCounter();
    void namesWithQuotesAndReplicationMark();
    void categoryRenameCarriesItsName();
    void failedSavesChangeNothing_data();
    void failedSavesChangeNothing();
    void duplicateCodesRefused();
    void deletesAndTheirRefusals();
    void listsInTheirOrder();
};

// New rows take their codes from counters. The store's common counter is shared by several lists,
// so each call moves it on whatever the list.
void TestCatalogueBase::newRowsAndTheirCodes()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));
    CatalogueBaseData data(ws.db(), ws.clock, ws.ctx->session.hotelId());
    const DishTypeRow dish = data.newDishType();
    // First number of the common counter. A new category starts at ShowOrder 1, in use, not a
    // system row, in module SN.
    QCOMPARE(dish.DishTypeSN, QStringLiteral("012403050001"));
    QCOMPARE(dish.ShowOrder, 1);
    QCOMPARE(dish.isStop, false);
    QCOMPARE(dish.IsSystem, false);
    QCOMPARE(dish.MokuanID, QStringLiteral("SN"));
    // Every list draws on the store's counter of the day.
    QCOMPARE(data.newDiningRoom().DiningRoomSN, QStringLiteral("012403050002"));
    QCOMPARE(data.newDiningRoom().MokuanID, QStringLiteral("MR"));
    QCOMPARE(data.newCanReason().MokuanID, QStringLiteral("SN"));
    QCOMPARE(data.newGiveReason().GiveReasonID, QStringLiteral("012403050005"));
    QCOMPARE(data.newUnit().UnitID, QStringLiteral("012403050006"));
    // Cashier shifts use their own prefix and their own sequence, starting again at 0001, in
    // module SN and the logged-in store 01.
    const ShiftRow shift = data.newCashierShift();
    QCOMPARE(shift.BanCiID, QStringLiteral("SYS2403050001"));
    QCOMPARE(shift.MokuanID, QStringLiteral("SN"));
    QCOMPARE(shift.HotelID, QStringLiteral("01"));
    // Technician shifts use another prefix and their own sequence, in module JS.
    const ShiftRow tech = data.newTechnicianShift();
    QCOMPARE(tech.BanCiID, QStringLiteral("BC2403050001"));
    QCOMPARE(tech.MokuanID, QStringLiteral("JS"));
    QCOMPARE(tech.ShowOrder, 1);
    // Bar categories use the eight-character family counter of barCategoryCounter, not the common
    // counter. The optional is dereferenced directly because an empty family has 00000001 left.
    const GoodsTypeRow goods = *data.newGoodsType();
    QCOMPARE(goods.GoodsTypeID, QStringLiteral("00000001"));
    QCOMPARE(goods.TypeFlag, QStringLiteral("YJL"));
}

// Names made only of blanks count as empty; a named row passes with an empty message.
void TestCatalogueBase::checkMessages_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("item category empty") << "dish" << "" << "请输入类别名称!";
    QTest::newRow("item category blanks") << "dish" << "   " << "请输入类别名称!";
    QTest::newRow("item category named") << "dish" << "足疗" << "";
    QTest::newRow("bar category empty") << "goods" << "" << "请输入类别名称!";
    QTest::newRow("place type empty") << "place" << " " << "请输入房床类型名称!";
    QTest::newRow("cancel reason empty") << "cancel" << "" << "请输入取消原因!";
    QTest::newRow("give reason empty") << "give" << "" << "请输入赠送原因!";
    QTest::newRow("unit empty") << "unit" << "" << "请输入单位名称!";
    QTest::newRow("cashier shift empty") << "shift" << "" << "请输入收银班次名称!";
    QTest::newRow("technician shift empty") << "tech" << "" << "请输入技师班次名称!";
    QTest::newRow("technician shift named") << "tech" << "早班" << "";
}

void TestCatalogueBase::checkMessages()
{
    QFETCH(QString, list);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QString got;
    // Each list has its own static check and refusal text; this chain only picks which one to
    // call.
    if (list == QLatin1String("dish"))
        got = CatalogueBaseData::checkDishType({QStringLiteral("X"), name});
    else if (list == QLatin1String("goods"))
        got = CatalogueBaseData::checkGoodsType({QStringLiteral("X"), name});
    else if (list == QLatin1String("place"))
        got = CatalogueBaseData::checkDiningRoom({QStringLiteral("X"), name});
    else if (list == QLatin1String("cancel"))
        got = CatalogueBaseData::checkCanReason({QStringLiteral("X"), name});
    else if (list == QLatin1String("give"))
        got = CatalogueBaseData::checkGiveReason({QStringLiteral("X"), name});
    else if (list == QLatin1String("unit"))
        got = CatalogueBaseData::checkUnit({QStringLiteral("X"), name});
    else if (list == QLatin1String("tech"))
        got = CatalogueBaseData::checkTechnicianShift({QStringLiteral("X"), name});
    else {
        // Valid times, so the name is the only thing that can fail.
        ShiftRow r{QStringLiteral("X"), name, QStringLiteral("08:00"), QStringLiteral("16:00")};
        got = CatalogueBaseData::checkCashierShift(r);
    }
    QCOMPARE(got, message);
}

// Accepted times are stored as HH:mm: one-digit hours and minutes are padded, seconds are dropped
// and blanks are trimmed. For example, 9:5 is stored as 09:05.
void TestCatalogueBase::shiftTimes_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("storedStart");
    QTest::addColumn<QString>("storedEnd");
    QTest::newRow("as typed") << "08:30" << "16:00" << "" << "08:30" << "16:00";
    QTest::newRow("one-digit hour padded") << "8:30" << "9:5" << "" << "08:30" << "09:05";
    QTest::newRow("seconds dropped") << "08:30:00" << "23:59:59" << "" << "08:30" << "23:59";
    QTest::newRow("blanks around") << " 7:00 " << "15:00" << "" << "07:00" << "15:00";
    QTest::newRow("start not a time") << "abc" << "16:00" << "开始时间输入不正确!" << "" << "";
    // Hours 24 and above are refused, and so are minutes of 60 and above, as the end 16:60 shows.
    QTest::newRow("start hour 24") << "24:00" << "16:00" << "开始时间输入不正确!" << "" << "";
    QTest::newRow("start empty") << "" << "16:00" << "开始时间输入不正确!" << "" << "";
    QTest::newRow("end minutes 60") << "08:00" << "16:60" << "结束时间输入不正确!" << "" << "";
    // A time needs the colon; 1600 is not read as 16:00.
    QTest::newRow("end without colon") << "08:00" << "1600" << "结束时间输入不正确!" << "" << "";
}

void TestCatalogueBase::shiftTimes()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, message);
    QFETCH(QString, storedStart);
    QFETCH(QString, storedEnd);
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));
    CatalogueBaseData data(ws.db(), ws.clock, QStringLiteral("01"));
    ShiftRow row = data.newCashierShift();
    row.BanCiName = QStringLiteral("夜班");
    row.StartTime = start;
    row.EndTime = end;
    // The check runs first and a refused row is never saved, so the stored columns are compared
    // only for accepted times.
    QCOMPARE(CatalogueBaseData::checkCashierShift(row), message);
    if (!message.isEmpty())
        return;
    data.saveCashierShift(row, true);
    // Saved shifts are also stamped with module SN and the store the data was built with.
    const auto stored = ws.db().row(QStringLiteral("SELECT StartTime, EndTime, MokuanID, HotelID FROM Sys_BanCi WHERE BanCiID = ?"),
                                    {row.BanCiID});
    QVERIFY(stored);
    QCOMPARE(stored->value(0).toString(), storedStart);
    QCOMPARE(stored->value(1).toString(), storedEnd);
    QCOMPARE(stored->value(2).toString(), QStringLiteral("SN"));
    QCOMPARE(stored->value(3).toString(), QStringLiteral("01"));
}

// Bar category codes have eight characters under the four-character root 0000. The next code is
// one above the highest such code, padded back to eight. Codes of another family (00010009) or
// another length (0001) are ignored, so after 00000002 comes 00000003. After 00009999 nothing is
// left and newGoodsType returns no row.
void TestCatalogueBase::barCategoryCounter_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("next");
    QTest::newRow("first") << QStringList{} << "00000001";
    QTest::newRow("after 0007") << QStringList{"00000003", "00000007"} << "00000008";
    QTest::newRow("after 999 still eight characters") << QStringList{"00000999"} << "00001000";
    QTest::newRow("other families ignored") << QStringList{"00010009", "0001", "00000002"} << "00000003";
    QTest::newRow("counter used up") << QStringList{"00009999"} << "";
}

void TestCatalogueBase::barCategoryCounter()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, next);
    TestDb t;
    Workstation ws(t);
    for (const QString &code : existing)
        ws.db().exec(QStringLiteral("INSERT INTO CK_GoodsType (GoodsTypeID, GoodsTypeName, TypeFlag) VALUES (?, 'x', 'YJL')"),
                     {code});
    CatalogueBaseData data(ws.db(), ws.clock, QStringLiteral("01"));
    const std::optional<GoodsTypeRow> row = data.newGoodsType();
    // An empty optional is compared as the empty string.
    QCOMPARE(row ? row->GoodsTypeID : QString(), next);
}

// Single and double quotes in names are stored as typed.
void TestCatalogueBase::namesWithQuotesAndReplicationMark()
{
    TestDb t;
    Workstation ws(t);
    CatalogueBaseData data(ws.db(), ws.clock, QStringLiteral("01"));
    UnitRow unit = data.newUnit();
    unit.UnitName = QStringLiteral("O'Brien's \"盒\"");
    data.saveUnit(unit, true);
    QCOMPARE(textOf(ws.db(), QStringLiteral("SELECT UnitName FROM Sys_Unit WHERE UnitID = ?"), {unit.UnitID}),
             unit.UnitName);
    // Every save marks the row for replication again, but the place types.
    ws.db().exec(QStringLiteral("UPDATE Sys_Unit SET isTransfer = 'y'"));
    // Every row was marked y just before; this edit of the unit sets isTransfer back to n.
    data.saveUnit(unit, false);
    QCOMPARE(textOf(ws.db(), QStringLiteral("SELECT isTransfer FROM Sys_Unit WHERE UnitID = ?"), {unit.UnitID}),
             QStringLiteral("n"));
    DiningRoomRow place = data.newDiningRoom();
    place.DiningRoomName = QStringLiteral("VIP'房");
    data.saveDiningRoom(place, true);
    ws.db().exec(QStringLiteral("UPDATE CY_DiningRoom SET isTransfer = 'y'"));
    // A place type keeps y after the same kind of edit.
    data.saveDiningRoom(place, false);
    QCOMPARE(textOf(ws.db(), QStringLiteral("SELECT isTransfer FROM CY_DiningRoom WHERE DiningRoomSN = ?"),
                    {place.DiningRoomSN}),
             QStringLiteral("y"));
}

// A category's name is copied as text into its members' rows, and a rename updates those copies
// for that category only.
void TestCatalogueBase::categoryRenameCarriesItsName()
{
    TestDb t;
    Workstation ws(t);
    const SampleCatalogue c = addSampleCatalogue(ws.db());
    CatalogueBaseData data(ws.db(), ws.clock, QStringLiteral("01"));

    // first() is the foot category, as the next line asserts.
    DishTypeRow dish = data.dishTypes().first();
    QCOMPARE(dish.DishTypeSN, c.footType);
    dish.DishTypeName = QStringLiteral("足部'护理");
    data.saveDishType(dish, false);
    QCOMPARE(textOf(ws.db(), QStringLiteral("SELECT DishTypeName FROM CY_DishDetail WHERE DishSN = ?"), {c.footMassage}),
             dish.DishTypeName);
    // The bath item belongs to another category and keeps its category name.
    QCOMPARE(textOf(ws.db(), QStringLiteral("SELECT DishTypeName FROM CY_DishDetail WHERE DishSN = ?"), {c.bath}),
             QStringLiteral("洗浴类"));

    GoodsTypeRow goods = data.goodsTypes().first();
    goods.GoodsTypeName = QStringLiteral("饮料");
    data.saveGoodsType(goods, false);
    QCOMPARE(textOf(ws.db(), QStringLiteral("SELECT GoodsTypeName FROM CK_Goods WHERE GoodsID = ?"), {c.cola}),
             QStringLiteral("饮料"));

    // Both rooms of the sample place type take the new name, and the module id changed on the row
    // is stored too.
    DiningRoomRow place = data.diningRooms().first();
    place.DiningRoomName = QStringLiteral("沐足房");
    place.MokuanID = QStringLiteral("MR");
    data.saveDiningRoom(place, false);
    QCOMPARE(countOf(ws.db(), QStringLiteral("SELECT COUNT(*) FROM SN_RoomDetail WHERE DiningRoomName = '沐足房'")), 2);
    QCOMPARE(textOf(ws.db(), QStringLiteral("SELECT MokuanID FROM CY_DiningRoom WHERE DiningRoomSN = ?"), {c.roomType}),
             QStringLiteral("MR"));
}

void TestCatalogueBase::failedSavesChangeNothing_data()
{
    QTest::addColumn<QString>("list");
    QTest::newRow("item category") << "dish";
    QTest::newRow("bar category") << "goods";
    QTest::newRow("place type") << "place";
}

// A new row whose code is taken already: the names carried into the rows
// of that code are rolled back with the refused insert.
void TestCatalogueBase::failedSavesChangeNothing()
{
    QFETCH(QString, list);
    TestDb t;
    Workstation ws(t);
    const SampleCatalogue c = addSampleCatalogue(ws.db());
    CatalogueBaseData data(ws.db(), ws.clock, QStringLiteral("01"));
    // A flag is used instead of QVERIFY_THROWS_EXCEPTION because the call that throws depends on
    // the branch.
    bool failed = false;
    try {
        if (list == QLatin1String("dish")) {
            DishTypeRow r{c.footType, QStringLiteral("重复")};
            data.saveDishType(r, true);
        } else if (list == QLatin1String("goods")) {
            GoodsTypeRow r{c.drinkType, QStringLiteral("重复")};
            data.saveGoodsType(r, true);
        } else {
            DiningRoomRow r{c.roomType, QStringLiteral("重复")};
            data.saveDiningRoom(r, true);
        }
    } catch (const DbError &) {
        failed = true;
    }
    QVERIFY(failed);
    // All three sample names are compared whichever list failed, so no carried name survives a
    // refused insert.
    QCOMPARE(textOf(ws.db(), QStringLiteral("SELECT DishTypeName FROM CY_DishDetail WHERE DishSN = ?"), {c.footMassage}),
             QStringLiteral("足疗类"));
    QCOMPARE(textOf(ws.db(), QStringLiteral("SELECT GoodsTypeName FROM CK_Goods WHERE GoodsID = ?"), {c.cola}),
             QStringLiteral("酒水"));
    QCOMPARE(textOf(ws.db(), QStringLiteral("SELECT DiningRoomName FROM SN_RoomDetail WHERE RoomDetailSN = ?"), {c.room}),
             QStringLiteral("足疗房"));
    // An empty code is refused like a failed post.
    DishTypeRow empty{QStringLiteral("  "), QStringLiteral("空")};
    QVERIFY_THROWS_EXCEPTION(DbError, data.saveDishType(empty, true));
    // Still the sample's two item categories: nothing was added.
    QCOMPARE(countOf(ws.db(), QStringLiteral("SELECT COUNT(*) FROM CY_DishType")), 2);
}

void TestCatalogueBase::duplicateCodesRefused()
{
    TestDb t;
    Workstation ws(t);
    addSampleCatalogue(ws.db());
    CatalogueBaseData data(ws.db(), ws.clock, QStringLiteral("01"));
    // U01 is a unit code already in the sample store, so inserting it as new must throw.
    UnitRow twin{QStringLiteral("U01"), QStringLiteral("另一个")};
    QVERIFY_THROWS_EXCEPTION(DbError, data.saveUnit(twin, true));
    CanReasonRow reason = data.newCanReason();
    reason.cancelReason = QStringLiteral("客人不要了");
    data.saveCanReason(reason, true);
    // Saving the same new reason twice: the second insert is refused and one row remains.
    QVERIFY_THROWS_EXCEPTION(DbError, data.saveCanReason(reason, true));
    QCOMPARE(countOf(ws.db(), QStringLiteral("SELECT COUNT(*) FROM Sys_CanReason")), 1);
}

// Categories with members refuse deletion with a message. An empty category can be deleted, and it
// takes with it only the card-type discounts of its own kind.
void TestCatalogueBase::deletesAndTheirRefusals()
{
    TestDb t;
    Workstation ws(t);
    const SampleCatalogue c = addSampleCatalogue(ws.db());
    ensureRenameTargets(ws.db());
    CatalogueBaseData data(ws.db(), ws.clock, QStringLiteral("01"));
    QCOMPARE(data.dishTypeInUse(c.footType), QStringLiteral("先删除完该类型下的菜,才能删除该类型!"));
    QCOMPARE(data.goodsTypeInUse(c.drinkType), QStringLiteral("先删除完该类型下的商品,才能删除该类型!"));
    QCOMPARE(data.diningRoomInUse(c.roomType), QStringLiteral("先删除完该类别下的房床,才能删除该类别!"));

    // An empty category goes with its card-type discounts of its kind.
    DishTypeRow spare = data.newDishType();
    spare.DishTypeName = QStringLiteral("空类别");
    data.saveDishType(spare, true);
    QCOMPARE(data.dishTypeInUse(spare.DishTypeSN), QString());
    // Four discount rows: the spare category as NOR and as WAT, the foot category as NOR, and the
    // drink category as WAT.
    ws.db().exec(QStringLiteral("INSERT INTO HY_CardTypeAgio (CardTypeID, ItemTypeID, ItemTypeFalg) VALUES "
                                "('01', ?, 'NOR'), ('01', ?, 'WAT'), ('01', ?, 'NOR'), ('01', ?, 'WAT')"),
                 {spare.DishTypeSN, spare.DishTypeSN, c.footType, c.drinkType});
    data.deleteDishType(spare.DishTypeSN);
    QCOMPARE(countOf(ws.db(), QStringLiteral("SELECT COUNT(*) FROM CY_DishType WHERE DishTypeSN = ?"), {spare.DishTypeSN}), 0);
    // Only the spare's NOR row goes; its WAT row, same id but the other kind, remains.
    QCOMPARE(countOf(ws.db(), QStringLiteral("SELECT COUNT(*) FROM HY_CardTypeAgio WHERE ItemTypeID = ?"), {spare.DishTypeSN}),
             1);
    QCOMPARE(countOf(ws.db(), QStringLiteral("SELECT COUNT(*) FROM HY_CardTypeAgio WHERE ItemTypeID = ?"), {c.footType}), 1);

    // Empties the drink category so it has no goods left.
    ws.db().exec(QStringLiteral("DELETE FROM CK_Goods"));
    data.deleteGoodsType(c.drinkType);
    QCOMPARE(countOf(ws.db(), QStringLiteral("SELECT COUNT(*) FROM CK_GoodsType WHERE GoodsTypeID = ?"), {c.drinkType}), 0);
    QCOMPARE(countOf(ws.db(), QStringLiteral("SELECT COUNT(*) FROM HY_CardTypeAgio WHERE ItemTypeID = ?"), {c.drinkType}), 0);
    // Of the WAT rows only the spare's remains, since the drink category's row was removed.
    QCOMPARE(countOf(ws.db(), QStringLiteral("SELECT COUNT(*) FROM HY_CardTypeAgio WHERE ItemTypeFalg = 'WAT'")), 1);
}

void TestCatalogueBase::listsInTheirOrder()
{
    TestDb t;
    Workstation ws(t);
    const SampleCatalogue c = addSampleCatalogue(ws.db());
    CatalogueBaseData data(ws.db(), ws.clock, QStringLiteral("01"));
    ws.db().exec(QStringLiteral("UPDATE CY_DishType SET ShowOrder = 5 WHERE DishTypeSN = ?"), {c.footType});
    // Lists follow ShowOrder: raising the foot category to 5 puts bath first.
    QCOMPARE(data.dishTypes().first().DishTypeSN, c.bathType);
    // The bar family's root "0000" is not a category of its own.
    for (const GoodsTypeRow &g : data.goodsTypes())
        QVERIFY(g.GoodsTypeID.size() > 4);
    QCOMPARE(data.goodsTypes().size(), 1);
    // Cashier shifts only; the sample store has three.
    ShiftRow tech = data.newTechnicianShift();
    tech.BanCiName = QStringLiteral("早班");
    data.saveTechnicianShift(tech, true);
    for (const ShiftRow &s : data.cashierShifts())
        QCOMPARE(s.MokuanID, QStringLiteral("SN"));
    QCOMPARE(data.cashierShifts().size(), 3);
    // technicianShifts lists the one just saved.
    QCOMPARE(data.technicianShifts().size(), 1);
}

QTEST_MAIN(TestCatalogueBase)
#include "tst_cataloguebase.moc"
