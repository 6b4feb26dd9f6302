// Adding order lines: the line of each kind, the technician choice, goods
// offered only where stocked, sets as one whole, special prices, bound
// items, the button pages, the code search and the quantity of a line.
#include "dispatch/WaiterPlate.h"
#include "frontdesk/ItemButtons.h"
#include "frontdesk/ItemBinds.h"
#include "tests/frontdesk/OrderFixture.h"

#include <QTest>

using namespace lumba;
using namespace lumba::frontdesk;
using namespace lumba::test;
using orders::OrderLine;

// Qt Test runs each private slot below as its own case, and calls init before every one, so each
// case starts from the database check in LUMBA_REQUIRE_DB and builds its own OrderDesk.
class TestOrderEntry : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }

    void linePerKind();
    void technicianChoice_data();
    void technicianChoice();
    void commissionAndSalesman();
    void goodsOnlyWhereStocked();
    void setWithItsParts();
    void setWithAMissingPartLeavesNothing();
    void specialPrice_data();
    void specialPrice();
    void specialPriceFromOpeningTime();
    void boundItems();
    void categoryPages_data();
    void categoryPages();
    void itemPages_data();
    void itemPages();
    void categoriesAndItems();
    void codeSearch_data();
    void codeSearch();
    void quantityOfATimedLineAcrossMidnight();
    void quantityOfASet();
    void totalsCaption();
};

// Adds one line of each kind (plain service, timed, bar good, set) to the same order, then checks
// what each line carries.
void TestOrderEntry::linePerKind()
{
    OrderDesk d;
    d.addSetTables();
    d.addSet(QStringLiteral("S01"), QStringLiteral("足浴套餐"), 128);
    d.addSetPart(QStringLiteral("S01"), d.sample.plainItem, QStringLiteral("修甲"), QStringLiteral("NOR"), 1);
    // The third argument marks the line as given: the bar good added with true comes back with
    // isGive "y", GiveNumber equal to its quantity and the memo 赠送.
    QVERIFY(d.adders.AddNorItem(d.sample.plainItem, 2, false));
    QVERIFY(d.adders.AddTimItem(QStringLiteral("9001"), 1, false));
    QVERIFY(d.adders.AddWatItem(QStringLiteral("W001"), 3, true));
    QVERIFY(d.adders.AddSetItem(QStringLiteral("S01"), 1, false));
    // An unknown code returns false and writes no row, so the order holds four lines, not five.
    QVERIFY(!d.adders.AddNorItem(QStringLiteral("NONE"), 1, false));

    const QList<OrderLine> l = d.lines();
    QCOMPARE(l.size(), 4);
    // Service item without technician.
    QCOMPARE(l[0].DishTypeFlag, QStringLiteral("NOR"));
    QCOMPARE(l[0].Status, QStringLiteral("1"));
    QCOMPARE(l[0].Number, 2.0);
    QCOMPARE(l[0].Price, Money::fromYuan(30));
    // Room, KTSN, checkout date and shift name are not item data; they are expected from the
    // OrderDesk's open order and session.
    QCOMPARE(l[0].RoomID, QStringLiteral("A01"));
    QCOMPARE(l[0].isTePrice, QStringLiteral("n"));
    QCOMPARE(l[0].KTSN, QStringLiteral("KP1"));
    QCOMPARE(l[0].CheckoutDate, QStringLiteral("2024-03-05"));
    QCOMPARE(l[0].RiceMarketName, QStringLiteral("早班"));
    // Timed item priced by hour bands: no price now.
    QCOMPARE(l[1].DishTypeFlag, QStringLiteral("TIM"));
    QCOMPARE(l[1].DishTypeName, QStringLiteral("计时计价类"));
    // A timed item priced by hour bands gets an empty Price when added, while OldPrice keeps the
    // item's 60 and the memo records why.
    QCOMPARE(l[1].Price, Money());
    QCOMPARE(l[1].OldPrice, Money::fromYuan(60));
    QCOMPARE(l[1].DishMemo, QStringLiteral("每小时价格不同"));
    QCOMPARE(l[1].SvrStartTime, QStringLiteral("10:00"));
    QCOMPARE(l[1].isSaleTc, QStringLiteral("n"));
    // Given bar good.
    QCOMPARE(l[2].DishTypeFlag, QStringLiteral("WAT"));
    QCOMPARE(l[2].Status, QStringLiteral("0"));
    QCOMPARE(l[2].WarehouseID, QStringLiteral("W1"));
    QCOMPARE(l[2].ChengBen, Money::fromYuan(3));
    QCOMPARE(l[2].isGive, QStringLiteral("y"));
    QCOMPARE(l[2].GiveNumber, 3.0);
    QCOMPARE(l[2].Memo, QStringLiteral("赠送"));
    // A good given by hand leaves KeyAuditOperator empty; boundItems shows bound gifts writing 绑送
    // there instead.
    QCOMPARE(l[2].KeyAuditOperator, QString());
    // Set line.
    QCOMPARE(l[3].DishTypeFlag, QStringLiteral("SET"));
    QCOMPARE(l[3].DishTypeName, QStringLiteral("套餐类"));
    QCOMPARE(l[3].ProducePartID, QStringLiteral("SET"));
    QCOMPARE(l[3].Price, Money::fromYuan(128));
    QCOMPARE(l[3].ChengBen, Money::fromYuan(20));
    // lastLineLsh follows the newest line written, here the set line rather than its parts.
    QCOMPARE(d.adders.lastLineLsh, l[3].BuyItemLsh);
}

// Two cases: an empty technician means the choice dialog was left, and "101" means that technician
// was picked.
void TestOrderEntry::technicianChoice_data()
{
    QTest::addColumn<QString>("technician");
    QTest::newRow("left") << QString();
    QTest::newRow("chosen") << QStringLiteral("101");
}

void TestOrderEntry::technicianChoice()
{
    QFETCH(QString, technician);
    OrderDesk d;
    // orderHost.technician is the answer the add receives when the item asks for a technician.
    d.orderHost.technician = technician;
    // The queue status of technician 101 is taken before the add, so the left case can prove it
    // was not touched.
    const int before = d.status(d.sample.footQueue, QStringLiteral("101"));
    const bool added = d.adders.AddNorItem(d.sample.footItem, 1, false);
    QCOMPARE(added, !technician.isEmpty());
    QCOMPARE(d.adders.DialogResult, technician.isEmpty() ? QStringLiteral("n") : QStringLiteral("y"));
    // The item is remembered for its bound items even when the add is left.
    QCOMPARE(d.adders.LastAddedCode, d.sample.footItem);
    // Leaving the choice must undo everything: no line, no change to the technician queue and no
    // SN_ChangeWaiterLog row.
    if (technician.isEmpty()) {
        QCOMPARE(d.allLines(), 0);
        QCOMPARE(d.status(d.sample.footQueue, QStringLiteral("101")), before);
        QCOMPARE(d.count(QStringLiteral("SN_ChangeWaiterLog")), 0);
        return;
    }
    const QList<OrderLine> l = d.lines();
    QCOMPARE(l.size(), 1);
    QCOMPARE(l[0].WaiterCode, QStringLiteral("101"));
    QCOMPARE(l[0].NowShift, QStringLiteral("轮钟"));
    // A technician chosen from the queue is booked as 轮钟 and their queue status becomes 1.
    QCOMPARE(d.status(d.sample.footQueue, QStringLiteral("101")), 1);
}

void TestOrderEntry::commissionAndSalesman()
{
    OrderDesk d;
    // isPercent 'NM' with isChoiceSaler 'y' makes one add ask twice, once for the technician and
    // once for the salesman, in that order.
    d.db().exec(QStringLiteral("UPDATE CY_DishDetail SET isPercent = 'NM', isChoiceSaler = 'y' WHERE DishSN = ?"), {d.sample.plainItem});
    d.orderHost.employee = {QStringLiteral("105"), QStringLiteral("技师五")};
    QVERIFY(d.adders.AddNorItem(d.sample.plainItem, 1, false));
    QCOMPARE(d.orderHost.prompts, (QStringList{QStringLiteral("技师提成:选择技师"), QStringLiteral("推销提成:选择推销员")}));
    OrderLine l = d.lines().last();
    QCOMPARE(l.WaiterCode, QStringLiteral("105"));
    QCOMPARE(l.SalerCode, QStringLiteral("105"));

    // A sales bonus on a computer that writes the salesman itself: the operator.
    d.db().exec(QStringLiteral("UPDATE CY_DishDetail SET isPercent = 'n', isSaleTc = 'y', SaleTcMoney = 5 WHERE DishSN = ?"),
                {d.sample.plainItem});
    // With isAutoWriteSaler "y" and a sales bonus on the item, no prompt is shown and the
    // operator's code "002" becomes the salesman.
    d.setLocalSetting(QStringLiteral("isAutoWriteSaler"), QStringLiteral("y"));
    d.orderHost.prompts.clear();
    QVERIFY(d.adders.AddNorItem(d.sample.plainItem, 1, false));
    QVERIFY(d.orderHost.prompts.isEmpty());
    l = d.lines().last();
    QCOMPARE(l.SalerCode, QStringLiteral("002"));
    QCOMPARE(l.isSaleTc, QStringLiteral("y"));
    QCOMPARE(l.SaleTcMoney, Money::fromYuan(5));

    // A left choice ("n") writes no salesman.
    d.setLocalSetting(QStringLiteral("isAutoWriteSaler"), QStringLiteral("n"));
    // Employee code "n" is how a left salesman choice arrives; it must leave SalerCode empty
    // rather than storing "n".
    d.orderHost.employee = {QStringLiteral("n"), QString()};
    QVERIFY(d.adders.AddNorItem(d.sample.plainItem, 1, false));
    QCOMPARE(d.lines().last().SalerCode, QString());
}

void TestOrderEntry::goodsOnlyWhereStocked()
{
    OrderDesk d;
    // W001 is stocked in W1 only, so the same add fails after the desk switches to W2 and the line
    // count stays at 1.
    QVERIFY(d.adders.AddWatItem(QStringLiteral("W001"), 1, false));
    d.setWarehouse(QStringLiteral("W2"));
    QVERIFY(!d.adders.AddWatItem(QStringLiteral("W001"), 1, false));
    QCOMPARE(d.allLines(), 1);
    // The code search filters by warehouse too, so the typed "kl" finds the good in W1 and nothing
    // in W2.
    QVERIFY(codeMatches(d.db(), QStringLiteral("kl"), QStringLiteral("W2")).isEmpty());
    QCOMPARE(codeMatches(d.db(), QStringLiteral("kl"), QStringLiteral("W1")).size(), 1);
}

// Adds a set of three parts and checks each part row written under the set line.
void TestOrderEntry::setWithItsParts()
{
    OrderDesk d;
    d.addSetTables();
    d.addSet(QStringLiteral("S01"), QStringLiteral("足浴套餐"), 128);
    d.addSetPart(QStringLiteral("S01"), d.sample.footItem, QStringLiteral("足疗"), QStringLiteral("NOR"), 1, QStringLiteral("次"));
    d.addSetPart(QStringLiteral("S01"), d.sample.plainItem, QStringLiteral("修甲"), QStringLiteral("NOR"), 2, QStringLiteral("次"));
    d.addSetPart(QStringLiteral("S01"), QStringLiteral("W001"), QStringLiteral("可乐"), QStringLiteral("WAT"), 1, QStringLiteral("瓶"));
    // Priced by unit: the foot part finds its unit's price, the nail part none.
    d.db().exec(QStringLiteral("UPDATE CY_DishDetail SET isPriceByUnit = 'y' WHERE DishSN IN (?, ?)"),
                {d.sample.footItem, d.sample.plainItem});
    d.db().exec(QStringLiteral("INSERT INTO CY_DishPriceByUnit (DishSN, UnitID, Price, ChengBen) VALUES (?, '次', 77, 7)"),
                {d.sample.footItem});
    // The set is stopped for the bar's own stop flag: parts ignore it.
    d.db().exec(QStringLiteral("UPDATE CK_Goods SET isStop = 'y'"));

    QVERIFY(d.adders.AddSetItem(QStringLiteral("S01"), 1, true));
    // lines() yields only the set line; its parts are read straight from CY_BuyDish by
    // isItemOfSet, ordered by ShowOrder.
    QCOMPARE(d.lines().size(), 1);
    const OrderLine set = d.lines().first();
    const auto parts = d.db().rows(QStringLiteral("SELECT DishSN, Status, Number, Price, ChengBen, isGive, GiveNumber, "
                                                  "ParentBuyItemSN, SvrStartTime, WarehouseID FROM CY_BuyDish "
                                                  "WHERE isItemOfSet = 'y' ORDER BY ShowOrder"));
    QCOMPARE(parts.size(), 3);
    QCOMPARE(parts[0].value(0).toString(), d.sample.footItem);
    QCOMPARE(parts[0].value(1).toString(), QStringLiteral("1")); // needs a technician
    QCOMPARE(Money::fromVariant(parts[0].value(3)), Money::fromYuan(77));
    QCOMPARE(Money::fromVariant(parts[0].value(4)), Money::fromYuan(7));
    QCOMPARE(parts[0].value(8).toString(), QStringLiteral("00:00"));
    QCOMPARE(parts[1].value(1).toString(), QStringLiteral("0"));
    QCOMPARE(parts[1].value(2).toDouble(), 2.0);
    QCOMPARE(Money::fromVariant(parts[1].value(3)), Money::fromYuan(30)); // no unit price: the item's
    // The set was added as given, so each part is given too, with GiveNumber equal to the part's
    // own quantity (2 for the nail part).
    QCOMPARE(parts[1].value(5).toString(), QStringLiteral("y"));
    QCOMPARE(parts[1].value(6).toDouble(), 2.0);
    QCOMPARE(parts[2].value(9).toString(), QStringLiteral("W1"));
    // Every part row points back to the set through ParentBuyItemSN holding the set line's
    // BuyItemLsh.
    for (const auto &p : parts)
        QCOMPARE(p.value(7).toString(), set.BuyItemLsh);
}

// A set whose middle part code "GONE" has no item is refused as a whole: the nail part before it
// is not written either, and one message names the missing part.
void TestOrderEntry::setWithAMissingPartLeavesNothing()
{
    OrderDesk d;
    d.addSetTables();
    d.addSet(QStringLiteral("S02"), QStringLiteral("坏套餐"), 100);
    d.addSetPart(QStringLiteral("S02"), d.sample.plainItem, QStringLiteral("修甲"), QStringLiteral("NOR"), 1);
    d.addSetPart(QStringLiteral("S02"), QStringLiteral("GONE"), QStringLiteral("旧项目"), QStringLiteral("NOR"), 1);
    d.addSetPart(QStringLiteral("S02"), QStringLiteral("W001"), QStringLiteral("可乐"), QStringLiteral("WAT"), 1);
    QVERIFY(!d.adders.AddSetItem(QStringLiteral("S02"), 1, false));
    QCOMPARE(d.allLines(), 0);
    QCOMPARE(d.orderHost.messages, QStringList{QStringLiteral("旧项目在项目里不存在或编码不能对应,请重新设置该套餐!")});
    // A stopped set and an unknown set add nothing, silently.
    d.db().exec(QStringLiteral("UPDATE CY_TaoCai SET isStop = 'y'"));
    QVERIFY(!d.adders.AddSetItem(QStringLiteral("S02"), 1, false));
    QVERIFY(!d.adders.AddSetItem(QStringLiteral("S99"), 1, false));
    QCOMPARE(d.orderHost.messages.size(), 1);
}

// Each row gives a special price window, seven day flags and a clock time; the expected price is
// 20 inside the window and the item's 30 outside.
void TestOrderEntry::specialPrice_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("price");
    const QDate tuesday(2024, 3, 5);
    const QDate saturday(2024, 3, 9);
    // Day flags run from Sunday at the first character to Saturday at the seventh, so "nnnnnny"
    // sets Saturday only.
    const QString all = QStringLiteral("yyyyyyy");
    QTest::newRow("over midnight at 23:30") << "22:00" << "02:00" << all << QDateTime(tuesday, QTime(23, 30)) << 20;
    QTest::newRow("over midnight at 01:30") << "22:00" << "02:00" << all << QDateTime(tuesday, QTime(1, 30)) << 20;
    // The start time is inside the window and the end time is outside: at 02:00 the price is back
    // to 30, at 22:00 it is already 20.
    QTest::newRow("end excluded at 02:00") << "22:00" << "02:00" << all << QDateTime(tuesday, QTime(2, 0)) << 30;
    QTest::newRow("before start at 21:59") << "22:00" << "02:00" << all << QDateTime(tuesday, QTime(21, 59)) << 30;
    QTest::newRow("start included at 22:00") << "22:00" << "02:00" << all << QDateTime(tuesday, QTime(22, 0)) << 20;
    // A window whose start equals its end matches no time at all.
    QTest::newRow("equal start and end never") << "10:00" << "10:00" << all << QDateTime(tuesday, QTime(10, 0)) << 30;
    // After midnight the current weekday's flag decides: at 01:30 on a Saturday the Saturday flag
    // applies, and a Friday flag alone does not carry over.
    QTest::newRow("Saturday after midnight: Saturday's flag") << "22:00" << "02:00" << "nnnnnny"
                                                              << QDateTime(saturday, QTime(1, 30)) << 20;
    QTest::newRow("Friday's flag alone does not apply on Saturday") << "22:00" << "02:00" << "nnnnnyn"
                                                                    << QDateTime(saturday, QTime(1, 30)) << 30;
    QTest::newRow("Sunday is Xq1") << "08:00" << "12:00" << "ynnnnnn" << QDateTime(QDate(2024, 3, 10), QTime(9, 0)) << 20;
}

void TestOrderEntry::specialPrice()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, days);
    QFETCH(QDateTime, now);
    QFETCH(int, price);
    OrderDesk d;
    d.addSpecialPriceTable();
    // TeJiaFlag "y" makes the special price follow the clock set below.
    d.setGlobalSetting(QStringLiteral("TeJiaFlag"), QStringLiteral("y"));
    d.addSpecialPrice(QStringLiteral("K1"), d.sample.plainItem, QStringLiteral("NOR"), start, end, 20, days);
    d.ws.clock.set(now);
    QVERIFY(d.adders.AddNorItem(d.sample.plainItem, 1, false));
    const OrderLine l = d.lines().last();
    QCOMPARE(l.Price, Money::fromYuan(price));
    // A special price also switches the unit to 特价份, and sets isAgio "n" with rate 1.0, so the
    // line takes no further discount.
    QCOMPARE(l.isTePrice, price == 20 ? QStringLiteral("y") : QStringLiteral("n"));
    QCOMPARE(l.UnitID, price == 20 ? QStringLiteral("特价份") : QStringLiteral("钟"));
    if (price == 20) {
        QCOMPARE(l.isAgio, QStringLiteral("n"));
        QCOMPARE(l.AgioRate, 1.0);
    }
}

// With TeJiaFlag "n" the window is matched against the order's opening time, 17:55, rather than
// the clock at 19:00, so the 17:00-18:00 rows still apply.
void TestOrderEntry::specialPriceFromOpeningTime()
{
    OrderDesk d;
    d.addSpecialPriceTable();
    d.setGlobalSetting(QStringLiteral("TeJiaFlag"), QStringLiteral("n"));
    d.adders.hand.OpenTime = QStringLiteral("17:55");
    d.ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(19, 0)));
    // Two rows: the first without today's (Tuesday's) flag, so the second applies.
    d.addSpecialPrice(QStringLiteral("K1"), QStringLiteral("W001"), QStringLiteral("WAT"), QStringLiteral("17:00"),
                      QStringLiteral("18:00"), 6, QStringLiteral("yynyyyy"));
    // K1 is skipped because its third flag (Tuesday) is "n", so K2, given without day flags,
    // applies with 8.
    d.addSpecialPrice(QStringLiteral("K2"), QStringLiteral("W001"), QStringLiteral("WAT"), QStringLiteral("17:00"),
                      QStringLiteral("18:00"), 8);
    QVERIFY(d.adders.AddWatItem(QStringLiteral("W001"), 1, false));
    QCOMPARE(d.lines().last().Price, Money::fromYuan(8));
    // Overlapping windows: the first by key wins, whatever their times.
    d.addSpecialPrice(QStringLiteral("K0"), QStringLiteral("W001"), QStringLiteral("WAT"), QStringLiteral("17:30"),
                      QStringLiteral("18:00"), 7);
    QVERIFY(d.adders.AddWatItem(QStringLiteral("W001"), 1, false));
    QCOMPARE(d.lines().last().Price, Money::fromYuan(7));
    // Timed items take no special price.
    d.addSpecialPrice(QStringLiteral("K3"), QStringLiteral("9001"), QStringLiteral("NOR"), QStringLiteral("00:00"),
                      QStringLiteral("23:59"), 1);
    QVERIFY(d.adders.AddTimItem(QStringLiteral("9001"), 1, false));
    QCOMPARE(d.lines().last().isTePrice, QStringLiteral("n"));
}

// The plain item is ordered on two lines of 2 and 5, then the body item is set up as a bind owner
// that needs no technician, timing or bonus choice.
void TestOrderEntry::boundItems()
{
    OrderDesk d;
    Db &db = d.db();
    // The plain item, ordered twice (2 and 5 units), then an owner bound to it.
    QVERIFY(d.adders.AddNorItem(d.sample.plainItem, 2, false));
    QVERIFY(d.adders.AddNorItem(d.sample.plainItem, 5, false));
    db.exec(QStringLiteral("UPDATE CY_DishDetail SET isBindItem = 'y' WHERE DishSN = ?"), {d.sample.bodyItem});
    db.exec(QStringLiteral("UPDATE CY_DishDetail SET isNeedWaiter = 'n', isTime = 'n', isPercent = 'n' WHERE DishSN = ?"),
            {d.sample.bodyItem});
    auto bind = [&](const QString &item, const QString &kind, int number, const QString &op) {
        db.exec(QStringLiteral("INSERT INTO CY_ItemBindDetail (ItemCode, ItemTypeFlag, BindItemID, BindItemName, BindItemTypeFlag, "
                               "BindNumber, BindOpFlag) VALUES (?, 'NOR', ?, 'x', ?, ?, ?)"),
                {d.sample.bodyItem, item, kind, number, op});
    };
    // Binding ops: 3 plain units to cancel, 2 W001 given and one timed item to sell.
    bind(d.sample.plainItem, QStringLiteral("NOR"), 3, QStringLiteral("Cancel"));
    bind(QStringLiteral("W001"), QStringLiteral("WAT"), 2, QStringLiteral("Give"));
    bind(QStringLiteral("9001"), QStringLiteral("TIM"), 1, QStringLiteral("Sale"));

    // Cancelling 3 units consumes the first line fully (2 given) and 1 unit of the second; the 4
    // units left over move to a new line placed after the owner, followed by the given W001 line.
    QVERIFY(d.adders.AddItemByCode(QStringLiteral("NOR"), d.sample.bodyItem));
    const QList<OrderLine> l = d.lines();
    // The timed item bound with "Sale" adds no line here: five lines in all.
    QCOMPARE(l.size(), 5);
    QCOMPARE(l[0].Number, 2.0);
    QCOMPARE(l[0].isGive, QStringLiteral("y"));
    QCOMPARE(l[0].GiveNumber, 2.0);
    QCOMPARE(l[0].Memo, QStringLiteral("绑送"));
    QCOMPARE(l[0].KeyAuditOperator, QStringLiteral("绑送"));
    QCOMPARE(l[1].Number, 1.0);
    QCOMPARE(l[1].GiveNumber, 1.0);
    QCOMPARE(l[1].isGive, QStringLiteral("y"));
    QCOMPARE(l[2].DishSN, d.sample.bodyItem);
    // The rest of the split line: a new line of 4, not given.
    QCOMPARE(l[3].DishSN, d.sample.plainItem);
    QCOMPARE(l[3].Number, 4.0);
    QCOMPARE(l[3].isGive, QStringLiteral("n"));
    QCOMPARE(l[4].DishSN, QStringLiteral("W001"));
    QCOMPARE(l[4].isGive, QStringLiteral("y"));
    QCOMPARE(l[4].Number, 2.0);
    // The grid selects the last bound line added.
    QCOMPARE(d.adders.lastLineLsh, l[4].BuyItemLsh);
    // The memory is cleared: a later add of a timed item brings nothing.
    QCOMPARE(d.adders.LastAddedBindFlag, QStringLiteral("n"));
    QVERIFY(d.adders.LastAddedCode.isEmpty());
    QVERIFY(d.adders.AddItemByCode(QStringLiteral("TIM"), QStringLiteral("9001")));
    // Six lines: the timed add brings only itself, with no bound items from the earlier owner.
    QCOMPARE(d.lines().size(), 6);
}

// Category pages have 12 buttons: page 1 shows entries 1-11 and '>', a middle page shows 10
// entries then '<' and '>', and a last page puts '<' in the final slot after blanks.
void TestOrderEntry::categoryPages_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("layout"); // per button: entry number, '>' next, '<' previous, '.' blank
    QTest::newRow("11 on page 1") << 11 << 1 << "1 2 3 4 5 6 7 8 9 10 11 >";
    QTest::newRow("12 on page 1") << 12 << 1 << "1 2 3 4 5 6 7 8 9 10 11 >";
    QTest::newRow("12 on page 2") << 12 << 2 << "12 . . . . . . . . . . <";
    // 22 entries on page 2 fit exactly 11 entries and '<', so no '>' appears.
    QTest::newRow("22 on page 2") << 22 << 2 << "12 13 14 15 16 17 18 19 20 21 22 <";
    QTest::newRow("23 on page 2") << 23 << 2 << "12 13 14 15 16 17 18 19 20 21 < >";
    QTest::newRow("23 on page 3") << 23 << 3 << "22 23 . . . . . . . . . <";
    QTest::newRow("33 on page 3") << 33 << 3 << "22 23 24 25 26 27 28 29 30 31 < >";
    QTest::newRow("50 on page 4") << 50 << 4 << "32 33 34 35 36 37 38 39 40 41 42 <";
}

namespace {

// Renders buttons as text: an entry by its zero-based index plus one, '>' for next, '<' for
// previous and '.' for an empty slot, joined by single spaces.
QString layoutOf(const QList<ButtonSlot> &buttonList)
{
    QStringList out;
    for (const ButtonSlot &s : buttonList)
        out << (s.kind == ButtonSlot::Entry  ? QString::number(s.entry + 1)
                : s.kind == ButtonSlot::Next ? QStringLiteral(">")
                : s.kind == ButtonSlot::Previous ? QStringLiteral("<")
                                                 : QStringLiteral("."));
    return out.join(QLatin1Char(' '));
}

} // namespace

void TestOrderEntry::categoryPages()
{
    QFETCH(int, entries);
    QFETCH(int, page);
    QFETCH(QString, layout);
    QCOMPARE(layoutOf(categoryPage(entries, page)), layout);
    // The '>' is drawn on page 1 with 11 entries, but nextPageAllowed only agrees from 12, so a
    // drawn '>' does not by itself open a page.
    QCOMPARE(nextPageAllowed(11, 12, 1), false);
    QCOMPARE(nextPageAllowed(12, 12, 1), true);
}

// Item pages have 36 buttons: page 1 holds entries 1-35 and '>', each middle page 34 entries
// between '<' and '>', so page 2 starts at 36, page 3 at 70 and page 4 at 104.
void TestOrderEntry::itemPages_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("tail"); // the last three buttons
    QTest::addColumn<QString>("first");
    QTest::newRow("35 on page 1") << 35 << 1 << "34 35 >" << "1";
    QTest::newRow("36 on page 2") << 36 << 2 << ". . <" << "36";
    QTest::newRow("68 on page 2") << 68 << 2 << ". . <" << "36";
    // With 69 entries page 2 runs 36-69, exactly 34, and still shows '>' after '<'.
    QTest::newRow("69 on page 2") << 69 << 2 << "69 < >" << "36";
    QTest::newRow("103 on page 3") << 103 << 3 << "103 < >" << "70";
    QTest::newRow("137 on page 4") << 137 << 4 << "137 < >" << "104";
    QTest::newRow("200 on page 5") << 200 << 5 << "171 172 <" << "138";
}

void TestOrderEntry::itemPages()
{
    QFETCH(int, entries);
    QFETCH(int, page);
    QFETCH(QString, tail);
    QFETCH(QString, first);
    const QStringList buttons = layoutOf(itemPage(entries, page)).split(QLatin1Char(' '));
    // Every page has 36 buttons, blanks included, so the tail is buttons 34-36.
    QCOMPARE(buttons.size(), 36);
    QCOMPARE(buttons.mid(33).join(QLatin1Char(' ')), tail);
    QCOMPARE(buttons.first(), first);
    QCOMPARE(nextPageAllowed(35, 36, 1), false);
    QCOMPARE(nextPageAllowed(36, 36, 1), true);
}

// Builds the category list from dish types, goods categories, the timed group and the set group,
// and checks the items under each.
void TestOrderEntry::categoriesAndItems()
{
    OrderDesk d;
    d.addSetTables();
    d.addSet(QStringLiteral("S01"), QStringLiteral("足浴套餐"), 128);
    d.db().exec(QStringLiteral("INSERT INTO CY_DishType (DishTypeSN, DishTypeName, ShowOrder, isStop) VALUES ('01', '足浴按摩', 1, 'n'), "
                               "('02', '停用类', 2, 'y')"));
    // A top-level goods category (four characters) is not offered.
    d.db().exec(QStringLiteral("INSERT INTO CK_GoodsType (GoodsTypeID, GoodsTypeName, TypeFlag, ShowOrder, isStop) "
                               "VALUES ('YJL0', '酒水', 'YJL', 0, 'n')"));
    const QList<ButtonEntry> types = categoryEntries(d.db());
    QStringList seen;
    for (const ButtonEntry &e : types)
        seen << e.code + e.kind + QLatin1Char(':') + e.caption;
    // Each entry is shown as code + kind + ':' + caption; the stopped type 02 is absent and the
    // set entry has an empty code.
    QCOMPARE(seen, (QStringList{QStringLiteral("01NOR:足浴按摩"), QStringLiteral("YJL01WAT:饮料"), QStringLiteral("TIMTIM:计时计价类"),
                                QStringLiteral("SET:套餐类")}));
    QCOMPARE(categoryItems(d.db(), types[0], QStringLiteral("W1")).size(), 3);
    QCOMPARE(categoryItems(d.db(), types[1], QStringLiteral("W1")).size(), 1);
    // Goods items are filtered by warehouse: the drinks category has one item in W1 and none in
    // W2.
    QCOMPARE(categoryItems(d.db(), types[1], QStringLiteral("W2")).size(), 0);
    QCOMPARE(categoryItems(d.db(), types[2], QStringLiteral("W1")).first().code, QStringLiteral("9001"));
    QCOMPARE(categoryItems(d.db(), types[3], QStringLiteral("W1")).first().kind, QStringLiteral("SET"));
}

void TestOrderEntry::codeSearch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    // Typed text may match code, search code or name; "100" finds the three codes that contain it.
    QTest::newRow("code") << "100" << QStringList{"1001", "1002", "1003"};
    // Search codes match in any case: "BX" finds 9001, whose search code is "bxjs".
    QTest::newRow("search code, any case") << "BX" << QStringList{"9001"};
    QTest::newRow("name") << "可" << QStringList{"W001"};
    // '%' and '_' are taken literally; were '_' a wildcard, "1_0" would match "100" inside 1001.
    QTest::newRow("percent is literal") << "%" << QStringList{"%OFF"};
    QTest::newRow("underscore is literal") << "1_0" << QStringList{};
    // Set codes are outside the search, so "S01" finds nothing even though the set exists.
    QTest::newRow("set codes are not searched") << "S01" << QStringList{};
}

void TestOrderEntry::codeSearch()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    OrderDesk d;
    d.addSetTables();
    d.addSet(QStringLiteral("S01"), QStringLiteral("足浴套餐"), 128);
    d.db().exec(QStringLiteral("INSERT INTO CY_DishDetail (DishSN, DishName, DishTypeSN, Price, isStop) "
                               "VALUES ('%OFF', '折扣', '01', 0, 'n'), ('STOP', '停用', '01', 0, 'y')"));
    QStringList codes;
    for (const ButtonEntry &e : codeMatches(d.db(), typed, QStringLiteral("W1")))
        codes << e.code;
    QCOMPARE(codes, found);
    // One timed match adds a timed line.
    if (typed == QLatin1String("BX")) {
        const ButtonEntry e = codeMatches(d.db(), typed, QStringLiteral("W1")).first();
        QCOMPARE(e.searchCode, QStringLiteral("bxjs"));
        // addMatch takes a match's kind, type and code, and here writes a timed line.
        QVERIFY(d.adders.addMatch(e.kind, e.typeId, e.code));
        QCOMPARE(d.lines().last().DishTypeFlag, QStringLiteral("TIM"));
    }
}

// The line is forced to run 22:30-23:30, so one unit is 60 minutes.
void TestOrderEntry::quantityOfATimedLineAcrossMidnight()
{
    OrderDesk d;
    d.ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(22, 30)));
    d.orderHost.technician = QStringLiteral("101");
    QVERIFY(d.adders.AddNorItem(d.sample.footItem, 1, false));
    OrderLine line = d.lines().first();
    // The clock started at 22:30 for 60 minutes.
    line.SvrStartTime = QStringLiteral("22:30");
    line.SvrEndTime = QStringLiteral("23:30");
    // Stores the forced times so the row in the database agrees with the line passed to
    // setLineQuantity.
    orders::updateOrderLine(d.db(), line);
    // Setting the quantity the line already has returns false.
    QVERIFY(!setLineQuantity(d.ws.db(), d.ws.ctx->clock, d.ws.ctx->session.employeName(), line, 1, QStringLiteral("A01")));
    // Two units of 60 minutes from 22:30 end at 24:30, stored wrapped as 00:30, with the current
    // employee as Operator.
    QVERIFY(setLineQuantity(d.ws.db(), d.ws.ctx->clock, d.ws.ctx->session.employeName(), line, 2, QStringLiteral("A01")));
    const OrderLine stored = d.lines().first();
    QCOMPARE(stored.Number, 2.0);
    QCOMPARE(stored.SvrEndTime, QStringLiteral("00:30"));
    QCOMPARE(stored.Operator, d.ws.ctx->session.employeName());
    const auto plate = dispatch::readPlate(d.db(), d.sample.footQueue, QStringLiteral("101"));
    QVERIFY(plate);
    // The technician's plate shows the same new span and the hand A01 passed in.
    QCOMPARE(plate->SvrTime, QStringLiteral("22:30-00:30"));
    QCOMPARE(plate->SvrHandID, QStringLiteral("A01"));
}

void TestOrderEntry::quantityOfASet()
{
    OrderDesk d;
    d.addSetTables();
    d.addSet(QStringLiteral("S01"), QStringLiteral("足浴套餐"), 128);
    d.addSetPart(QStringLiteral("S01"), d.sample.plainItem, QStringLiteral("修甲"), QStringLiteral("NOR"), 1);
    d.addSetPart(QStringLiteral("S01"), QStringLiteral("W001"), QStringLiteral("可乐"), QStringLiteral("WAT"), 2);
    // The set is added as given, so the later quantity change must keep GiveNumber equal to
    // Number.
    QVERIFY(d.adders.AddSetItem(QStringLiteral("S01"), 1, true));
    OrderLine set = d.lines().first();
    QVERIFY(setLineQuantity(d.ws.db(), d.ws.ctx->clock, d.ws.ctx->session.employeName(), set, 2, QStringLiteral("A01")));
    QCOMPARE(d.lines().first().Number, 2.0);
    QCOMPARE(d.lines().first().GiveNumber, 2.0);
    const auto parts = d.db().rows(QStringLiteral("SELECT Number, Status, isCpOutBill FROM CY_BuyDish WHERE isItemOfSet = 'y' "
                                                  "ORDER BY ShowOrder"));
    QCOMPARE(parts.size(), 2);
    // Part quantities are not scaled by the set's new quantity: they stay at 1 and 2, each with
    // status "12" and isCpOutBill "n".
    QCOMPARE(parts[0].value(0).toDouble(), 1.0);
    QCOMPARE(parts[1].value(0).toDouble(), 2.0);
    for (const auto &p : parts) {
        QCOMPARE(p.value(1).toString(), QStringLiteral("12"));
        QCOMPARE(p.value(2).toString(), QStringLiteral("n"));
    }
}

// Line a: 2 × 98 = 196 plus a fee of 10; line b: 10 given. Total 196 + 10 + 10 = 216; discount and
// gifts are 10% of 196 (19.60) plus b's 10, giving 29.60, so the fee is not discounted.
void TestOrderEntry::totalsCaption()
{
    OrderLine a;
    a.Number = 2;
    a.Price = Money::fromYuan(98);
    a.FeeMoney = Money::fromYuan(10);
    a.AgioRate = 0.9;
    a.isGive = QStringLiteral("n");
    OrderLine b;
    b.Number = 1;
    b.Price = Money::fromYuan(10);
    b.isGive = QStringLiteral("y");
    OrderHand h;
    h.RoomDetailName = QStringLiteral("A01房");
    h.DishCardSn = QStringLiteral("008");
    // The caption also names the room and the card number from the hand.
    QCOMPARE(handTotalsCaption(h, handTotals({a, b})), QStringLiteral("☆位置:A01房 卡单号:008 总金额:216.00 折送:29.60)"));
}

QTEST_MAIN(TestOrderEntry)
#include "tst_orderentry.moc"
