// Technician commission of a service line: the item's amount for the kind
// of service and the level bonus; and the level, rest-room and item-binding
// tables it reads.
#include "dispatch/WaiterCommission.h"
#include "dispatch/WaiterLevels.h"
#include "tests/fixtures/SampleDispatch.h"
#include "tests/fixtures/SampleStore.h"

#include <QRegularExpression>
#include <QTest>

using namespace lumba;
using namespace lumba::dispatch;
using namespace lumba::test;

namespace {

// One store with the sample technicians and items; the foot item pays a
// different amount for each kind so that a wrong column shows.
struct CommissionStore
{
    // Fills one store whose foot item pays a known amount per kind: 10 for LzTp, 11 CnLp, 12 CwLp,
    // 13 Kz, 20 Dz, 14 Jz, 15 DzJz, 16 KzJz, 17 CnLpJz and 18.5 CwLpJz. The order matters: the
    // level must exist before its bonus rows, and the rows before their money is set.
    CommissionStore()
    {
        db = connectSampleStore(t);
        sample = addSampleDispatch(*db);
        db->exec(QStringLiteral("UPDATE CY_DishDetail SET Percentage = 10, CnLpPercentage = 11, CwLpPercentage = 12, "
                                "KzPercentage = 13, DzPercentage = 20, JzPercentage = 14, DzJzPercentage = 15, "
                                "KzJzPercentage = 16, CnLpJzPercentage = 17, CwLpJzPercentage = 18.5 WHERE DishSN = ?"),
                 {sample.footItem});
        // The foot item as a part of set "T01" and, paid otherwise, of "T02".
        addSetPart(QStringLiteral("T01"), 30, 31, 32, 33, 34);
        // T01 sorts before T02 by code, so a set part with no set, or with a set that does not
        // hold the item, is paid from T01 (30 to 34) and not from T02 (40 to 44).
        addSetPart(QStringLiteral("T02"), 40, 41, 42, 43, 44);
        level = addWaiterLevel(*db, QStringLiteral("高级技师"));
        // Creates ten bonus rows, one per kind, for this level and the foot item;
        // levelBonusRowsOncePerPair shows such rows start at zero.
        addLevelBonusRows(*db, level, sample.footItem);
        // Bonus 1 for LzTp, 2 for CnLp, ... 10 for CzJz, except 5 for DZ.
        int n = 0;
        // The rows come back as LzTp, CnLp, CwLp, DZ, CZ, LzTpJz, CnLpJz, CwLpJz, DzJz, CzJz, so n
        // runs 1 to 10 and DZ, the fourth, gets 5 instead of 4. Example: 点钟 pays Dz 20 + 5 = 25,
        // Call钟 pays Kz 13 + 5 = 18.
        for (const WaiterLevelBonus &b : readLevelBonuses(*db, level, sample.footItem)) {
            ++n;
            // Each row is addressed by its ShowOrder, not by its kind id.
            setLevelBonus(*db, b.ShowOrder, Money::fromYuan(b.SvrShiftID == QLatin1String("DZ") ? 5 : n));
        }
        // Only 101 gets the level, so rows for 102 never add a bonus.
        db->exec(QStringLiteral("UPDATE HR_Employe SET WaiterLevelID = ? WHERE EmployeSN = '101'"), {level});
    }

    // Writes the foot item into the set with the amounts in column order Percentage, Dz, Kz, CnLp,
    // CwLp. The row has no add-clock column, which matches kindOfService giving no column to a set
    // part's 加钟 kinds.
    void addSetPart(const QString &set, int lz, int dz, int kz, int cnlp, int cwlp)
    {
        db->exec(QStringLiteral("INSERT INTO CY_TaoCaiDetail (TaoCaiID, ItemID, ItemName, ItemTypeFlg, UnitID, Number, "
                                "isPercent, Percentage, DzPercentage, KzPercentage, CnLpPercentage, CwLpPercentage) "
                                "VALUES (?, ?, '足疗', 'NOR', '钟', 1, 'XM', ?, ?, ?, ?, ?)"),
                 {set, sample.footItem, lz, dz, kz, cnlp, cwlp});
    }

    // Sets isWaiterLevelTc to y or n on every SN_config row. The shared store keeps whatever the
    // previous case left, so each case that depends on bonuses sets it first.
    void levelsOn(bool on)
    {
        db->exec(QStringLiteral("UPDATE SN_config SET isWaiterLevelTc = ?"), {on ? QStringLiteral("y") : QStringLiteral("n")});
    }

    // Declared before db, so db is destroyed first and t outlives the connection.
    TestDb t;
    std::unique_ptr<Db> db;
    SampleDispatch sample;
    QString level;
};

} // namespace

// The data-driven read-only cases share one store. Cases that add, rename or delete levels, rooms
// or bindings build their own CommissionStore, so their changes stay out of the shared one.
class TestCommission : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        LUMBA_REQUIRE_DB();
        // Built once rather than per row, since apart from the level switch the rows only read it.
        m_store = std::make_unique<CommissionStore>();
    }
    void kindOfService_data();
    void kindOfService();
    void commission_data();
    void commission();
    void setPartOfTheLinesSet();
    void levelKeysAreGuids();
    void levelBonusRowsOncePerPair();
    void deletingALevelDropsItsBonuses();
    void restRoomsAndItemBinding();

private:
    // The store the read-only cases share.
    std::unique_ptr<CommissionStore> m_store;
};

// Maps the item kind, old shift and current shift to a percentage column and a bonus kind id. 留牌
// needs the old shift to tell 场内 from 场外; the 点钟, Call钟 and 留牌 add-clock kinds need a matching old
// shift; a set part knows only LzTp, CwLp and DZ.
void TestCommission::kindOfService_data()
{
    QTest::addColumn<bool>("setPart");
    QTest::addColumn<QString>("nowShift");
    QTest::addColumn<QString>("oldShift");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("kindId");
    // A null string means no old shift, no column and no kind; QString compares null and empty as
    // equal, so an empty result passes.
    const QString none;
    QTest::newRow("轮钟") << false << "轮钟" << none << "Percentage" << "LzTp";
    QTest::newRow("跳牌") << false << "跳牌" << none << "Percentage" << "LzTp";
    QTest::newRow("场内留牌") << false << "留牌" << "场内留牌" << "CnLpPercentage" << "CnLp";
    QTest::newRow("场外留牌") << false << "留牌" << "场外留牌" << "CwLpPercentage" << "CwLp";
    QTest::newRow("留牌 without place") << false << "留牌" << none << none << none;
    QTest::newRow("Call钟") << false << "Call钟" << none << "KzPercentage" << "CZ";
    QTest::newRow("点钟") << false << "点钟" << "点钟" << "DzPercentage" << "DZ";
    QTest::newRow("轮钟加钟") << false << "轮钟加钟" << none << "JzPercentage" << "LzTpJz";
    QTest::newRow("跳牌加钟") << false << "跳牌加钟" << none << "JzPercentage" << "LzTpJz";
    QTest::newRow("点钟加钟") << false << "点钟加钟" << "点钟" << "DzJzPercentage" << "DzJz";
    QTest::newRow("Call钟加钟") << false << "Call钟加钟" << "Call钟" << "KzJzPercentage" << "CzJz";
    QTest::newRow("场内留牌加钟") << false << "留牌加钟" << "场内留牌加钟" << "CnLpJzPercentage" << "CnLpJz";
    QTest::newRow("场外留牌加钟") << false << "留牌加钟" << "场外留牌加钟" << "CwLpJzPercentage" << "CwLpJz";
    // The old shift must name the add-clock place itself; 场外留牌 alone leaves 留牌加钟 without a kind.
    QTest::newRow("留牌加钟 with 场外留牌") << false << "留牌加钟" << "场外留牌" << none << none;
    QTest::newRow("bare 加钟") << false << "加钟" << none << none << none;
    QTest::newRow("set part 轮钟") << true << "轮钟" << none << "Percentage" << "LzTp";
    QTest::newRow("set part 场外留牌") << true << "留牌" << "场外留牌" << "CwLpPercentage" << "CwLp";
    // DZ comes out with no old shift, as in the single-item 点钟 row that passes one.
    QTest::newRow("set part 点钟") << true << "点钟" << none << "DzPercentage" << "DZ";
    QTest::newRow("set part 轮钟加钟") << true << "轮钟加钟" << none << none << none;
    QTest::newRow("set part 点钟加钟") << true << "点钟加钟" << "点钟" << none << none;
}

void TestCommission::kindOfService()
{
    QFETCH(bool, setPart);
    QFETCH(QString, nowShift);
    QFETCH(QString, oldShift);
    QFETCH(QString, column);
    QFETCH(QString, kindId);
    // Takes the old shift before the current one, the reverse of the row's columns.
    const CommissionKind k =
        commissionKindOf(setPart ? CommissionItemKind::SetPart : CommissionItemKind::Single, oldShift, nowShift);
    QCOMPARE(k.column, column);
    QCOMPARE(k.kindId, kindId);
}

// Expected amounts are decimal strings parsed into Money, so 26.5 compares exactly. A single item
// pays its column value plus that kind's bonus when levels are on and the technician has a level.
void TestCommission::commission_data()
{
    QTest::addColumn<bool>("setPart");
    QTest::addColumn<QString>("item"); // "foot", or a code that is not in the catalogue
    QTest::addColumn<QString>("waiter");
    QTest::addColumn<QString>("nowShift");
    QTest::addColumn<QString>("oldShift");
    QTest::addColumn<bool>("levels");
    QTest::addColumn<QString>("expected");
    const QString none;
    // The worked examples first.
    QTest::newRow("点钟 single, levels off") << false << "foot" << "101" << "点钟" << none << false << "20";
    QTest::newRow("点钟 single, level bonus 5") << false << "foot" << "101" << "点钟" << none << true << "25";
    // A set part's 点钟加钟 has no kind, so neither an amount nor the DzJz bonus 9 is paid, with
    // levels on or off.
    QTest::newRow("点钟加钟 set part, levels off") << true << "foot" << "101" << "点钟加钟" << "点钟" << false << "0";
    QTest::newRow("点钟加钟 set part, levels on") << true << "foot" << "101" << "点钟加钟" << "点钟" << true << "0";
    // 102 has no level: CwLp 12 and no bonus; 101 below gets 12 + 3 = 15.
    QTest::newRow("场外留牌 single") << false << "foot" << "102" << "留牌" << "场外留牌" << true << "12";
    QTest::newRow("场外留牌 single, level") << false << "foot" << "101" << "留牌" << "场外留牌" << true << "15";
    // No set id is given, so T01, first by code, pays CwLp 34; for 101 with levels on that becomes
    // 34 + 3 = 37.
    QTest::newRow("场外留牌 set part") << true << "foot" << "102" << "留牌" << "场外留牌" << false << "34";
    QTest::newRow("场外留牌 set part, level") << true << "foot" << "101" << "留牌" << "场外留牌" << true << "37";
    // Every kind of a single item, with its level bonus.
    QTest::newRow("轮钟") << false << "foot" << "101" << "轮钟" << none << true << "11";
    QTest::newRow("跳牌") << false << "foot" << "101" << "跳牌" << none << true << "11";
    QTest::newRow("场内留牌") << false << "foot" << "101" << "留牌" << "场内留牌" << true << "13";
    QTest::newRow("Call钟") << false << "foot" << "101" << "Call钟" << none << true << "18";
    QTest::newRow("轮钟加钟") << false << "foot" << "101" << "轮钟加钟" << none << true << "20";
    QTest::newRow("场内留牌加钟") << false << "foot" << "101" << "留牌加钟" << "场内留牌加钟" << true << "24";
    // CwLpJz 18.5 plus the CwLpJz bonus 8.
    QTest::newRow("场外留牌加钟") << false << "foot" << "101" << "留牌加钟" << "场外留牌加钟" << true << "26.5";
    QTest::newRow("点钟加钟") << false << "foot" << "101" << "点钟加钟" << "点钟" << true << "24";
    QTest::newRow("Call钟加钟") << false << "foot" << "101" << "Call钟加钟" << "Call钟" << true << "26";
    QTest::newRow("Call钟加钟, levels off") << false << "foot" << "101" << "Call钟加钟" << "Call钟" << false << "16";
    // No amount and no bonus where the kind is not paid or the item is gone.
    QTest::newRow("留牌 without place") << false << "foot" << "101" << "留牌" << none << true << "0";
    QTest::newRow("bare 加钟") << false << "foot" << "101" << "加钟" << none << true << "0";
    // 9999 is not in the catalogue: the result is 0 and no bonus is added either.
    QTest::newRow("item missing") << false << "9999" << "101" << "点钟" << none << true << "0";
    QTest::newRow("set part missing") << true << "9999" << "101" << "点钟" << none << true << "0";
    QTest::newRow("technician without level") << false << "foot" << "102" << "点钟" << none << true << "20";
    // An unknown technician gets the bare Dz 20, the same as one with no level.
    QTest::newRow("unknown technician") << false << "foot" << "999" << "点钟" << none << true << "20";
}

// The set id stays empty, so set-part rows fall back to the first set by code.
void TestCommission::commission()
{
    QFETCH(bool, setPart);
    QFETCH(QString, item);
    QFETCH(QString, waiter);
    QFETCH(QString, nowShift);
    QFETCH(QString, oldShift);
    QFETCH(bool, levels);
    QFETCH(QString, expected);
    CommissionStore &s = *m_store;
    s.levelsOn(levels);
    CommissionItem it;
    it.kind = setPart ? CommissionItemKind::SetPart : CommissionItemKind::Single;
    it.itemId = item == QLatin1String("foot") ? s.sample.footItem : item;
    Money want;
    // Makes a typo in an expected string fail here, not later as a wrong amount.
    QVERIFY(Money::parse(expected, &want));
    QCOMPARE(CalcWaiterCommission(*s.db, it, waiter, oldShift, nowShift), want);
}

// A set part is paid from the line's own set: 点钟 pays Dz 41 in T02 and 31 in T01. With no set, or
// with T99 that does not hold the item, T01 is used: Call钟 reads Kz 32 and 轮钟 reads Percentage 30.
void TestCommission::setPartOfTheLinesSet()
{
    CommissionStore &s = *m_store;
    s.levelsOn(false);
    CommissionItem part{CommissionItemKind::SetPart, s.sample.footItem, QStringLiteral("T02")};
    QCOMPARE(CalcWaiterCommission(*s.db, part, QStringLiteral("102"), {}, QStringLiteral("点钟")), Money::fromYuan(41));
    part.setId = QStringLiteral("T01");
    QCOMPARE(CalcWaiterCommission(*s.db, part, QStringLiteral("102"), {}, QStringLiteral("点钟")), Money::fromYuan(31));
    // Without the set, or with a set that does not hold the item: the first set by code.
    part.setId.clear();
    QCOMPARE(CalcWaiterCommission(*s.db, part, QStringLiteral("102"), {}, QStringLiteral("Call钟")), Money::fromYuan(32));
    part.setId = QStringLiteral("T99");
    QCOMPARE(CalcWaiterCommission(*s.db, part, QStringLiteral("102"), {}, QStringLiteral("轮钟")), Money::fromYuan(30));
}

// Level and rest-room keys are 32 upper-case hex digits and differ on each add. The level added in
// the constructor reads first, and a rename changes only the name.
void TestCommission::levelKeysAreGuids()
{
    CommissionStore s;
    const QString second = addWaiterLevel(*s.db, QStringLiteral("初级技师"));
    const QRegularExpression guid(QStringLiteral("^[0-9A-F]{32}$"));
    QVERIFY(guid.match(s.level).hasMatch());
    QVERIFY(guid.match(second).hasMatch());
    QVERIFY(second != s.level);
    const QList<WaiterLevel> levels = readWaiterLevels(*s.db);
    QCOMPARE(levels.size(), 2);
    QCOMPARE(levels[0].WaiterLevelName, QStringLiteral("高级技师"));
    QCOMPARE(levels[1].WaiterLevelID, second);
    renameWaiterLevel(*s.db, second, QStringLiteral("中级技师"));
    QCOMPARE(readWaiterLevels(*s.db)[1].WaiterLevelName, QStringLiteral("中级技师"));

    const QString room = addWaiterRoom(*s.db, QStringLiteral("一号休息室"));
    QVERIFY(guid.match(room).hasMatch());
    QVERIFY(addWaiterRoom(*s.db, QStringLiteral("二号休息室")) != room);
}

// A level and item pair gets ten bonus rows in fixed kind order, all flagged NOR and not
// transferred. A second add for the same pair is refused and leaves the money already set; a new
// item gets ten fresh rows at zero.
void TestCommission::levelBonusRowsOncePerPair()
{
    CommissionStore s;
    const QList<WaiterLevelBonus> rows = readLevelBonuses(*s.db, s.level, s.sample.footItem);
    QCOMPARE(rows.size(), 10);
    QStringList ids;
    for (const WaiterLevelBonus &b : rows)
        ids << b.SvrShiftID;
    QCOMPARE(ids, (QStringList{"LzTp", "CnLp", "CwLp", "DZ", "CZ", "LzTpJz", "CnLpJz", "CwLpJz", "DzJz", "CzJz"}));
    // CzJz is shown as upper-case CALL钟加钟, not the Call钟 spelling the shifts use.
    QCOMPARE(rows[9].SvrShiftName, QStringLiteral("CALL钟加钟"));
    QCOMPARE(s.db->scalar(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterLevelTcDetail WHERE ItemTypeFlg = 'NOR' "
                                         "AND isTransfer = 'n'")).toInt(),
             10);

    // A pair that has rows gets none, and its money stays.
    QVERIFY(!addLevelBonusRows(*s.db, s.level, s.sample.footItem));
    // Index 3 is DZ, which the constructor set to 5.
    QCOMPARE(readLevelBonuses(*s.db, s.level, s.sample.footItem)[3].LevelMoney, Money::fromYuan(5));
    QVERIFY(addLevelBonusRows(*s.db, s.level, s.sample.bodyItem));
    QCOMPARE(readLevelBonuses(*s.db, s.level, s.sample.bodyItem).size(), 10);
    QCOMPARE(readLevelBonuses(*s.db, s.level, s.sample.bodyItem)[0].LevelMoney, Money());
}

// Deleting a level removes only its own bonus rows. Technician 101 still holds the deleted id, so
// with levels on 点钟 pays the bare Dz 20, not the 25 it paid with the bonus.
void TestCommission::deletingALevelDropsItsBonuses()
{
    CommissionStore s;
    const QString other = addWaiterLevel(*s.db, QStringLiteral("初级技师"));
    addLevelBonusRows(*s.db, other, s.sample.footItem);
    deleteWaiterLevel(*s.db, s.level);
    QCOMPARE(readWaiterLevels(*s.db).size(), 1);
    QCOMPARE(s.db->scalar(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterLevelTcDetail WHERE WaiterLevelID = ?"), {s.level})
                 .toInt(),
             0);
    QCOMPARE(readLevelBonuses(*s.db, other, s.sample.footItem).size(), 10);
    // The technician keeps the level id; no bonus is found for it any more.
    QCOMPARE(s.db->scalar(QStringLiteral("SELECT WaiterLevelID FROM HR_Employe WHERE EmployeSN = '101'")).toString(), s.level);
    s.levelsOn(true);
    QCOMPARE(CalcWaiterCommission(*s.db, {CommissionItemKind::Single, s.sample.footItem, {}}, QStringLiteral("101"), {},
                                  QStringLiteral("点钟")),
             Money::fromYuan(20));
}

// Rest rooms are added, renamed and deleted by key, and the store starts with none. Binding copies
// the item's name, is refused for a code not in the catalogue, and binding an existing pair again
// updates the name without adding a row.
void TestCommission::restRoomsAndItemBinding()
{
    CommissionStore s;
    Db &db = *s.db;
    const QString room = addWaiterRoom(db, QStringLiteral("一号休息室"));
    QCOMPARE(readWaiterRooms(db).last().WaiterRoomID, room);
    renameWaiterRoom(db, room, QStringLiteral("贵宾休息室"));
    QCOMPARE(readWaiterRooms(db).last().WaiterRoomName, QStringLiteral("贵宾休息室"));
    deleteWaiterRoom(db, room);
    QVERIFY(readWaiterRooms(db).isEmpty());

    QVERIFY(bindWaiterItem(db, QStringLiteral("101"), s.sample.footItem));
    QVERIFY(bindWaiterItem(db, QStringLiteral("101"), s.sample.bodyItem));
    QVERIFY(bindWaiterItem(db, QStringLiteral("102"), s.sample.footItem));
    QVERIFY(!bindWaiterItem(db, QStringLiteral("102"), QStringLiteral("9999")));
    QCOMPARE(readWaiterItems(db, QStringLiteral("101")).size(), 2);
    QCOMPARE(readWaiterItems(db, QStringLiteral("101")).first().ItemName, QStringLiteral("足疗"));
    QCOMPARE(waitersBoundToItem(db, s.sample.footItem), (QStringList{"101", "102"}));

    // Binding again refreshes the name and makes no second row.
    db.exec(QStringLiteral("UPDATE CY_DishDetail SET DishName = '精油足疗' WHERE DishSN = ?"), {s.sample.footItem});
    QVERIFY(bindWaiterItem(db, QStringLiteral("101"), s.sample.footItem));
    QCOMPARE(readWaiterItems(db, QStringLiteral("101")).size(), 2);
    QCOMPARE(readWaiterItems(db, QStringLiteral("101")).first().ItemName, QStringLiteral("精油足疗"));

    // Unbinding one technician leaves the other's binding in place.
    unbindWaiterItem(db, QStringLiteral("101"), s.sample.footItem);
    QCOMPARE(waitersBoundToItem(db, s.sample.footItem), QStringList{"102"});
}

// No widgets are used, so a non-GUI test application is enough.
QTEST_GUILESS_MAIN(TestCommission)
#include "tst_commission.moc"
