// Change of the kind of service and of the service item of a technician
// line: the add-clock kind mapping, prices, end times, commission, plates,
// promotions at the edges of their window and the operation log.
#include "tests/dispatch/ChoiceFixture.h"

#include "dispatch/QueueKinds.h"
#include "dispatch/ServiceChange.h"

#include <QTest>

using namespace lumba;
using namespace lumba::dispatch;
using namespace lumba::test;

// Each slot is defined below. The _data slots feed rows to the slot of the same name.
class TestServiceChange : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void addClockMapping_data();
    void addClockMapping();
    void requestedKindOnEveryPlate();
    void addClockOnStartedKeptPlate();
    void addClockKindKeptWithRegularPrice();
    void plateOrderSettles_data();
    void plateOrderSettles();
    void specialPriceKept();
    void refusals();
    void endTimeHelper_data();
    void endTimeHelper();
    void itemChange();
    void itemChangeOnStartedLine();
    void promotionWindow_data();
    void promotionWindow();
    void promotionOfAddClockLine();
};

namespace {

// The foot line served by 103 (who stands in both queues), written.
orders::OrderLine servedLine(ChoiceDesk &d, const QString &nowShift, const QString &oldShift, bool started)
{
    // Gives the sample foot line to technician 103 with the kinds given. A started line runs
    // 20:50-21:50, and a waiting one keeps 00:00 for both times. The line is written, and then
    // 103's plate in both queues is set to the status of the current kind, so that line and plates
    // agree before each change.
    orders::OrderLine l = d.footLine();
    l.WaiterCode = QStringLiteral("103");
    l.WaiterName = QStringLiteral("张伟");
    l.NowShift = nowShift;
    l.OldShift = oldShift;
    l.WaiterQiZhongFlag = started ? QStringLiteral("y") : QStringLiteral("n");
    l.SvrStartTime = started ? QStringLiteral("20:50") : QStringLiteral("00:00");
    l.SvrEndTime = started ? QStringLiteral("21:50") : QStringLiteral("00:00");
    orders::updateOrderLine(d.db(), l);
    for (const QString &q : {d.sample.footQueue, d.sample.bodyQueue})
        d.setStatus(q, QStringLiteral("103"), ShiftKind::statusOf(nowShift), nowShift);
    return l;
}

orders::OrderLine stored(ChoiceDesk &d, const orders::OrderLine &l)
{
    // Rereads the line by its id, so a test sees what the change wrote, not its own copy.
    return *orders::readOrderLine(d.db(), l.BuyItemLsh);
}

} // namespace

void TestServiceChange::addClockMapping_data()
{
    QTest::addColumn<QString>("oldShift");
    QTest::addColumn<QString>("nowShift");
    QTest::addColumn<QString>("newOldShift");
    // The columns are the old kind, then the current and old kinds after an add-clock. Kept plates
    // carry "加钟" into the old kind as well, while the other kinds keep the old kind as it was.
    QTest::newRow("requested") << "点钟" << "点钟加钟" << "点钟";
    QTest::newRow("called") << "Call钟" << "Call钟加钟" << "Call钟";
    QTest::newRow("inside kept") << "场内留牌" << "留牌加钟" << "场内留牌加钟";
    QTest::newRow("outside kept") << "场外留牌" << "留牌加钟" << "场外留牌加钟";
    QTest::newRow("out of turn") << "跳牌" << "跳牌加钟" << "跳牌";
    QTest::newRow("in turn") << "轮钟" << "轮钟加钟" << "轮钟";
    // An empty old kind is treated as in-turn (轮钟).
    QTest::newRow("empty") << "" << "轮钟加钟" << "轮钟";
}

void TestServiceChange::addClockMapping()
{
    QFETCH(QString, oldShift);
    QFETCH(QString, nowShift);
    QFETCH(QString, newOldShift);
    // The first of the pair is the new current kind and the second is the new old kind.
    const auto kinds = ShiftKindChange::addClockKinds(oldShift);
    QCOMPARE(kinds.first, nowShift);
    QCOMPARE(kinds.second, newOldShift);

    // The same through the dialog's OK on a line written to the database.
    ChoiceDesk d;
    // The line is in turn and not started, carrying the row's old kind.
    const orders::OrderLine line = servedLine(d, ShiftKind::LunZhong, oldShift, false);
    ShiftKindChange c(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter);
    c.open(line);
    c.setShiftKind(ShiftKind::JiaZhong);
    QVERIFY(c.accept());
    const orders::OrderLine l = stored(d, line);
    QCOMPARE(l.NowShift, nowShift);
    QCOMPARE(l.OldShift, newOldShift);
    QCOMPARE(l.TimeMuch, 30); // AddClockMinute
    QCOMPARE(l.Price, Money::fromYuan(49)); // JzPrice
    QCOMPARE(l.SvrEndTime, QStringLiteral("00:00")); // not started: the end waits
}

void TestServiceChange::requestedKindOnEveryPlate()
{
    ChoiceDesk d;
    const orders::OrderLine line = servedLine(d, ShiftKind::LunZhong, QString(), true);
    ShiftKindChange c(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter);
    c.open(line);
    QCOMPARE(c.shiftKind(), ShiftKind::LunZhong);
    // The in-turn kind maps to the dialog's first button, 0.
    QCOMPARE(ShiftKindChange::buttonOf(c.shiftKind()), 0);
    c.setShiftKind(ShiftKind::DianZhong);
    QVERIFY(c.accept());
    for (const QString &q : {d.sample.footQueue, d.sample.bodyQueue}) {
        const WaiterPlate p = *readPlate(d.db(), q, QStringLiteral("103"));
        QCOMPARE(p.SvrStatus, WaiterSvrStatus::Requested);
        QCOMPARE(p.SvrShift, QStringLiteral("点钟"));
    }
    const orders::OrderLine l = stored(d, line);
    QCOMPARE(l.NowShift, QStringLiteral("点钟"));
    QCOMPARE(l.Price, Money::fromYuan(98));
    // The price becomes 98 and the technician's pay 25, and the operator desk's user is recorded
    // as admin 002, 收银员.
    QCOMPARE(l.WaiterPayMoney, Money::fromYuan(25)); // DzPercentage
    QCOMPARE(l.AdminCode, QStringLiteral("002"));
    QCOMPARE(l.AdminName, QStringLiteral("收银员"));
    // Nobody else's plate changed.
    QCOMPARE(d.status(d.sample.footQueue, QStringLiteral("101")), 0);

    // 留牌 makes an inside kept plate unless the line is kept already.
    ShiftKindChange kept(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter);
    kept.open(l);
    kept.setShiftKind(ShiftKind::LiuPai);
    QVERIFY(kept.accept());
    // The line was not kept, so 留牌 stores the old kind as InsideLiuPai.
    QCOMPARE(stored(d, line).OldShift, ShiftKind::InsideLiuPai);
    QCOMPARE(d.status(d.sample.bodyQueue, QStringLiteral("103")), WaiterSvrStatus::KeptPlate);
    ShiftKindChange call(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter);
    // The dialog is opened on the reread line so it starts from the kind just stored.
    call.open(stored(d, line));
    call.setShiftKind(ShiftKind::CallZhong);
    QVERIFY(call.accept());
    QCOMPARE(d.status(d.sample.bodyQueue, QStringLiteral("103")), WaiterSvrStatus::Called);
}

// On a started line the end moves with the new length: 20:50 + 30 minutes = 21:20. Per the mapping
// table, 场外留牌 becomes 场外留牌加钟.
void TestServiceChange::addClockOnStartedKeptPlate()
{
    ChoiceDesk d;
    const orders::OrderLine line = servedLine(d, ShiftKind::LiuPai, ShiftKind::OutsideLiuPai, true);
    ShiftKindChange c(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter);
    c.open(line);
    c.setShiftKind(ShiftKind::JiaZhong);
    QVERIFY(c.accept());
    const orders::OrderLine l = stored(d, line);
    QCOMPARE(l.NowShift, QStringLiteral("留牌加钟"));
    QCOMPARE(l.OldShift, QStringLiteral("场外留牌加钟"));
    QCOMPARE(l.TimeMuch, 30);
    QCOMPARE(l.SvrStartTime, QStringLiteral("20:50"));
    QCOMPARE(l.SvrEndTime, QStringLiteral("21:20"));
    QCOMPARE(l.Price, Money::fromYuan(49));
    QCOMPARE(l.WaiterPayMoney, Money::fromYuan(11)); // CwLpJzPercentage
    // The plates show the bare kind chosen, serving in turn.
    const WaiterPlate p = *readPlate(d.db(), d.sample.footQueue, QStringLiteral("103"));
    QCOMPARE(p.SvrShift, QStringLiteral("加钟"));
    QCOMPARE(p.SvrStatus, WaiterSvrStatus::ServingInTurn);
    // The dialog shows the add-clock button pressed for the new kind.
    ShiftKindChange again(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter);
    again.open(l);
    QCOMPARE(ShiftKindChange::buttonOf(again.shiftKind()), 5);
}

// The line is already 点钟加钟 at 49. Accepting without a new kind recomputes the price to 98, and the
// line's 60 minutes (20:50-21:50) are not replaced by the 30 add-clock minutes.
void TestServiceChange::addClockKindKeptWithRegularPrice()
{
    ChoiceDesk d;
    orders::OrderLine line = servedLine(d, ShiftKind::DianZhongJz, ShiftKind::DianZhong, true);
    line.Price = Money::fromYuan(49);
    orders::updateOrderLine(d.db(), line);
    ShiftKindChange c(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter);
    c.open(line);
    QVERIFY(c.accept());
    const orders::OrderLine l = stored(d, line);
    QCOMPARE(l.NowShift, QStringLiteral("点钟加钟"));
    QCOMPARE(l.Price, Money::fromYuan(98));
    QCOMPARE(l.TimeMuch, 60); // untouched
}

void TestServiceChange::plateOrderSettles_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<bool>("started");
    QTest::addColumn<int>("order");
    // isWaiterEndTimeOrder is "p", "y" or "n", as the row names show. Order 3 is what the sample
    // gives when the order settles now, and 5 is the value set below, left untouched.
    QTest::newRow("at dispatch") << "p" << false << 3;
    QTest::newRow("at start, started") << "y" << true << 3;
    QTest::newRow("at start, waiting") << "y" << false << 5;
    QTest::newRow("at end") << "n" << true << 5;
}

void TestServiceChange::plateOrderSettles()
{
    QFETCH(QString, rule);
    QFETCH(bool, started);
    QFETCH(int, order);
    ChoiceDesk d;
    d.setRules({{QStringLiteral("isWaiterEndTimeOrder"), rule}});
    const orders::OrderLine line = servedLine(d, ShiftKind::LunZhong, QString(), started);
    // The plate is set to SvrOrder 5 and MvSvrOrder 2 first, so it shows whether the change
    // reordered it.
    d.db().exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrOrder = 5, MvSvrOrder = 2 WHERE WaiterGroupID = ? AND WaiterCode = '103'"),
                {d.sample.footQueue});
    ShiftKindChange c(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter);
    c.open(line);
    c.setShiftKind(ShiftKind::TiaoPai);
    QVERIFY(c.accept());
    const WaiterPlate p = *readPlate(d.db(), d.sample.footQueue, QStringLiteral("103"));
    QCOMPARE(p.SvrOrder, order);
    // When the order settles, MvSvrOrder is reset to 0; otherwise it keeps 2.
    QCOMPARE(p.MvSvrOrder, order == 3 ? 0 : 2);
}

void TestServiceChange::specialPriceKept()
{
    ChoiceDesk d;
    orders::OrderLine line = servedLine(d, ShiftKind::LunZhong, QString(), true);
    // A special-price line keeps its 68 through an add-clock change instead of taking the
    // add-clock price of 49.
    line.isTePrice = QStringLiteral("y");
    line.Price = Money::fromYuan(68);
    orders::updateOrderLine(d.db(), line);
    ShiftKindChange c(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter);
    c.open(line);
    c.setShiftKind(ShiftKind::JiaZhong);
    QVERIFY(c.accept());
    QCOMPARE(stored(d, line).Price, Money::fromYuan(68));
}

void TestServiceChange::refusals()
{
    ChoiceDesk d;
    // With audit on, a change to Call钟 without a supervisor is refused with an information prompt,
    // and the line is not written.
    d.setRules({{QStringLiteral("isShangZhongAudit"), QStringLiteral("y")}});
    const orders::OrderLine line = servedLine(d, ShiftKind::LunZhong, QString(), true);
    ShiftKindChange c(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter);
    c.open(line);
    c.setShiftKind(ShiftKind::CallZhong);
    QVERIFY(!c.accept());
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("点钟/跳牌/Call钟上钟需要审核!"));
    QCOMPARE(d.ws.prompter.shown.last().icon, Prompter::Icon::Information);
    QCOMPARE(stored(d, line).NowShift, ShiftKind::LunZhong);

    // The same dialog is accepted again with a supervisor. This time the item is gone from
    // CY_DishDetail, so it fails with a warning, and the line, the plate and the dialog's own copy
    // all keep 轮钟.
    c.setSupervisor(QStringLiteral("001"), QStringLiteral("管理员"));
    d.db().exec(QStringLiteral("DELETE FROM CY_DishDetail WHERE DishSN = ?"), {d.sample.footItem});
    QVERIFY(!c.accept());
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("后台删除了该项目,不能操作"));
    QCOMPARE(d.ws.prompter.shown.last().icon, Prompter::Icon::Warning);
    QCOMPARE(stored(d, line).NowShift, ShiftKind::LunZhong);
    QCOMPARE(d.status(d.sample.footQueue, QStringLiteral("103")), WaiterSvrStatus::ServingInTurn);
    QCOMPARE(c.line().NowShift, ShiftKind::LunZhong);
}

void TestServiceChange::endTimeHelper_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("end");
    // The end is the start plus minutes * number, rounded. Here 23:40 + 90 minutes wraps past
    // midnight to 01:10.
    QTest::newRow("over midnight") << "23:40" << 45 << 2.0 << "01:10";
    // A half minute rounds to the even neighbour: 67.5 gives 68, which is 11:08, while 52.5 below
    // gives 52.
    QTest::newRow("half up to even") << "10:00" << 45 << 1.5 << "11:08";   // 67.5
    QTest::newRow("half down to even") << "10:00" << 35 << 1.5 << "10:52"; // 52.5
    QTest::newRow("nearest minute") << "10:00" << 40 << 1.33 << "10:53";   // 53.2
    QTest::newRow("blanks around") << " 09:05 " << 60 << 1.0 << "10:05";
    // A start that is not a valid time gives an empty end.
    QTest::newRow("not a time") << "9:5x" << 60 << 1.0 << "";
}

void TestServiceChange::endTimeHelper()
{
    QFETCH(QString, start);
    QFETCH(int, minutes);
    QFETCH(double, number);
    QFETCH(QString, end);
    QCOMPARE(serviceEndTime(start, minutes, number), end);
}

void TestServiceChange::itemChange()
{
    ChoiceDesk d;
    // The clock is set to 10:05 on 2024-03-05, before the 22:00-02:00 window that promotionWindow
    // uses.
    d.ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(10, 5)));
    orders::OrderLine line = servedLine(d, ShiftKind::LunZhong, QString(), false);
    line.SalerCode = QStringLiteral("009");
    line.isSaleTc = QStringLiteral("y");
    orders::updateOrderLine(d.db(), line);
    ServiceItemChange c(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter);
    c.open(line);
    QStringList codes;
    for (const ReplacementItem &i : c.items())
        codes << i.DishSN;
    // Only items that need a technician.
    QCOMPARE(codes, QStringList({d.sample.footItem, d.sample.bodyItem}));
    // The new item brings its own price (168), length (90) and discount (0.9), and the
    // technician's pay of 20. The sale commission and the saler are cleared, and an "HF" log entry
    // records the old and new item names.
    QVERIFY(c.accept(1));
    const orders::OrderLine l = stored(d, line);
    QCOMPARE(l.DishSN, d.sample.bodyItem);
    QCOMPARE(l.DishName, QStringLiteral("全身按摩"));
    QCOMPARE(l.DishMemo, QStringLiteral("原项目:足疗"));
    QCOMPARE(l.Price, Money::fromYuan(168));
    QCOMPARE(l.TimeMuch, 90);
    QCOMPARE(l.SvrStartTime, QStringLiteral("00:00"));
    QCOMPARE(l.SvrEndTime, QStringLiteral("00:00"));
    QCOMPARE(l.isAgio, QStringLiteral("y"));
    QCOMPARE(l.AgioRate, 0.9);
    QCOMPARE(l.isSaleTc, QStringLiteral("n"));
    QCOMPARE(l.SalerCode, QString());
    QCOMPARE(l.isWaiterPay, QStringLiteral("XM"));
    QCOMPARE(l.WaiterPayMoney, Money::fromYuan(20));
    QCOMPARE(l.WaiterGroupID, d.sample.footQueue); // he is on the line: the queue stays
    const auto log = d.db().row(QStringLiteral("SELECT OpTypeID, OpMemo, OpReason, Operator FROM Sys_OperateLog WHERE OpTypeID = 'HF'"));
    QVERIFY(log);
    QCOMPARE(log->value(1).toString(), QStringLiteral("A01床 的 足疗 项目换成 全身按摩"));
    QCOMPARE(log->value(2).toString(), QStringLiteral("换项目"));
    QCOMPARE(log->value(3).toString(), QStringLiteral("收银员"));
    // The plate shows the new item.
    const WaiterPlate p = *readPlate(d.db(), d.sample.footQueue, QStringLiteral("103"));
    QCOMPARE(p.Memo, QStringLiteral("全身按摩"));
    // The line has not started, so the plate shows the blank time pair.
    QCOMPARE(p.SvrTime, QStringLiteral("00:00-00:00"));
}

void TestServiceChange::itemChangeOnStartedLine()
{
    ChoiceDesk d;
    // An add-clock line that started at 20:50 gets the new item's add-clock length of 30 minutes,
    // so it ends at 21:20.
    const orders::OrderLine line = servedLine(d, ShiftKind::LunZhongJz, ShiftKind::LunZhong, true);
    ServiceItemChange c(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter);
    c.open(line);
    QVERIFY(c.accept(1));
    const orders::OrderLine l = stored(d, line);
    // An add-clock line: the add-clock length and price, one clock, no discount.
    QCOMPARE(l.TimeMuch, 30);
    QCOMPARE(l.SvrStartTime, QStringLiteral("20:50"));
    QCOMPARE(l.SvrEndTime, QStringLiteral("21:20"));
    QCOMPARE(l.Price, Money::fromYuan(84));
    QCOMPARE(l.ShiftClockNumber, 1.0);
    QCOMPARE(l.isAgio, QStringLiteral("y")); // isJzCanAgio 'y' by default
    QCOMPARE(l.AgioRate, 1.0);
    QCOMPARE(l.WaiterPayMoney, Money::fromYuan(10)); // JzPercentage
    QCOMPARE(readPlate(d.db(), d.sample.footQueue, QStringLiteral("103"))->SvrTime, QStringLiteral("20:50-21:20"));
}

void TestServiceChange::promotionWindow_data()
{
    QTest::addColumn<QTime>("now");
    QTest::addColumn<bool>("applies");
    // The window runs from 22:00 to 02:00 across midnight: 22:00 and 01:00 are inside, while 02:00
    // and 21:59 are outside.
    QTest::newRow("23:30") << QTime(23, 30) << true;
    QTest::newRow("22:00") << QTime(22, 0) << true;
    QTest::newRow("01:00") << QTime(1, 0) << true;
    QTest::newRow("02:00") << QTime(2, 0) << false;
    QTest::newRow("21:59") << QTime(21, 59) << false;
}

static void addPromotion(ChoiceDesk &d, const QString &item)
{
    // The table is created only if missing, with column types from typeFor, so the same statement
    // suits whichever database is in use.
    if (!d.db().tableExists(QStringLiteral("CY_PushItem")))
        d.db().exec(QStringLiteral("CREATE TABLE CY_PushItem (TePriceLsh %1, ItemCode %1, ItemTypeFlg %1, StartTime %1, EndTime %1, isUse %1, "
                                   "Xq1 %1, Xq2 %1, Xq3 %1, Xq4 %1, Xq5 %1, Xq6 %1, Xq7 %1, Price %2, JzPrice %2, UnitID %1)")
                        .arg(d.db().typeFor(QStringLiteral("TEXT")), d.db().typeFor(QStringLiteral("MONEY"))));
    // Every weekday, 22:00 to 02:00.
    d.db().exec(QStringLiteral("INSERT INTO CY_PushItem (TePriceLsh, ItemCode, ItemTypeFlg, StartTime, EndTime, isUse, Xq1, Xq2, Xq3, "
                               "Xq4, Xq5, Xq6, Xq7, Price, JzPrice, UnitID) "
                               "VALUES ('P1', ?, 'NOR', '22:00', '02:00', 'y', 'y', 'y', 'y', 'y', 'y', 'y', 'y', 128, 60, '次')"),
                {item});
}

void TestServiceChange::promotionWindow()
{
    QFETCH(QTime, now);
    QFETCH(bool, applies);
    ChoiceDesk d;
    // With TeJiaFlag set to "y", the window is judged by the clock's current time.
    d.setRules({{QStringLiteral("TeJiaFlag"), QStringLiteral("y")}});
    addPromotion(d, d.sample.bodyItem);
    d.ws.clock.set(QDateTime(QDate(2024, 3, 5), now));
    const orders::OrderLine line = servedLine(d, ShiftKind::LunZhong, QString(), false);
    ServiceItemChange c(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter);
    c.open(line);
    QVERIFY(c.accept(1));
    const orders::OrderLine l = stored(d, line);
    // An applied promotion gives its own price of 128, the unit 次 and no discount; otherwise the
    // item's 168 per 钟 is used with discount allowed.
    QCOMPARE(l.Price, applies ? Money::fromYuan(128) : Money::fromYuan(168));
    QCOMPARE(l.isTePrice, applies ? QStringLiteral("y") : QStringLiteral("n"));
    QCOMPARE(l.UnitID, applies ? QStringLiteral("次") : QStringLiteral("钟"));
    QCOMPARE(l.isAgio, applies ? QStringLiteral("n") : QStringLiteral("y"));
}

void TestServiceChange::promotionOfAddClockLine()
{
    ChoiceDesk d;
    addPromotion(d, d.sample.bodyItem);
    // Judged by the hand's opening time unless TeJiaFlag is "y".
    d.db().exec(QStringLiteral("INSERT INTO CY_OpenDisk (KTSN, YKSN, OpenDate, OpenTime, Status) VALUES ('KP2403050001', "
                               "'KP2403050001', '2024-03-05', '23:15', '3')"));
    // At 03:00 the clock is past the window, but the opening time of 23:15 lies inside it. So the
    // promotion applies, and this add-clock line takes the promotion's add-clock price of 60.
    d.ws.clock.set(QDateTime(QDate(2024, 3, 6), QTime(3, 0)));
    const orders::OrderLine line = servedLine(d, ShiftKind::LunZhongJz, ShiftKind::LunZhong, false);
    ServiceItemChange c(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter);
    c.open(line);
    QVERIFY(c.accept(1));
    const orders::OrderLine l = stored(d, line);
    QCOMPARE(l.Price, Money::fromYuan(60));
    QCOMPARE(l.isTePrice, QStringLiteral("y"));
}

// These tests show no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestServiceChange)
#include "tst_servicechange.moc"
