// Returning a technician after the end, cancel or rebound of a service:
// the rule for each trigger, the head, tail and original returns, the other
// queues, add-clock chains and whole hands.
#include "dispatch/RotationQueue.h"
#include "orders/OrderLineDefaults.h"
#include "tests/dispatch/QueueFixture.h"

#include <QSet>
#include <QTest>
#include <QThread>

using namespace lumba;
using namespace lumba::dispatch;
using namespace lumba::orders;
using namespace lumba::test;

namespace {

// The business date passed to every engine call and written on every line these tests add.
const QString kBusiness = QStringLiteral("2024-03-05");

// Which engine entry ruleByTrigger calls; it travels through the data table as an int and is cast
// back in the switch.
enum Trigger { End, ReboundStarted, ReboundUnstarted, CancelStarted, CancelUnstarted };

// Copies the fields of an order line that QueueWaiterOnAssign needs into a PlateService, leaving
// the sixth field empty.
PlateService serviceOf(const OrderLine &l)
{
    return {l.OldShift, l.NowShift, l.WaiterCode, l.WaiterGroupID, l.serviceTime(), QString(), l.RoomDetailSN, l.DishName};
}

} // namespace

class TestQueueReturn : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // The shared desk is freed once all tests have run.
    void cleanupTestCase() { m_desk.reset(); }
    void init();

    void ruleByTrigger_data();
    void ruleByTrigger();
    void headBehindRequestedPlates_data();
    void headBehindRequestedPlates();
    void otherQueues_data();
    void otherQueues();
    void roundTrip_data();
    void roundTrip();
    void extensionEndsWithRunningParent();
    void parentEndsWhileExtensionRuns();
    void laterExtensionKeepsParent();
    void cancelledExtension_data();
    void cancelledExtension();
    void cancelHand_data();
    void cancelHand();
    void endedLineIsNotEndedTwice();
    void twoWorkstationsEndOneService();

private:
    // A line of the sample foot item for a technician, written to the hand
    // KP2403050001 (bill given), dispatched and started as given.
    OrderLine addLine(const QString &waiter, const QString &nowShift, const QString &oldShift = {},
                      const QString &yksn = QStringLiteral("KP2403050001"));
    OrderLine addExtension(const OrderLine &parent);

    std::unique_ptr<QueueDesk> m_desk;
};

void TestQueueReturn::initTestCase()
{
    LUMBA_REQUIRE_DB();
    // One QueueDesk is built for the whole run and shared by every test function and row; init
    // puts its queues, rules and lines back before each row.
    m_desk = std::make_unique<QueueDesk>();
}

void TestQueueReturn::init()
{
    LUMBA_REQUIRE_DB();
    QueueDesk &d = *m_desk;
    // Foot queue 101 to 105 at places 1 to 5, body queue 103, 101, 105; rows that need other
    // queues overwrite these.
    d.setQueue(d.sample.footQueue, QStringLiteral("101:1 102:2 103:3 104:4 105:5"));
    d.setQueue(d.sample.bodyQueue, QStringLiteral("103:1 101:2 105:3"));
    // The rules every row starts from: order by dispatch time (p), YuanPai for DianZhong and
    // CallZhong, WeiPai for both LiuPai kinds, YP for other queues, and the rebound and cancel
    // switches.
    d.setRules({{"isWaiterEndTimeOrder", "p"}, {"DianZhongShift", "YuanPai"}, {"CallZhongShift", "YuanPai"},
                {"LiuPaiShift", "WeiPai"}, {"CwLiuPaiShift", "WeiPai"}, {"OtherWaiterGroupOrder", "YP"},
                {"isToFirstOrLast", "y"}, {"isNoShiftComeback", "y"}, {"isItemCancelShift", "n"}, {"isItemCancelNoShift", "n"}});
    // Lines left by the previous row are removed, so counts such as endedLines in cancelHand see
    // only this row's lines.
    d.db->exec(QStringLiteral("DELETE FROM CY_BuyDish"));
}

OrderLine TestQueueReturn::addLine(const QString &waiter, const QString &nowShift, const QString &oldShift, const QString &yksn)
{
    QueueDesk &d = *m_desk;
    OrderPlace at;
    at.KTSN = QStringLiteral("KP2403050001");
    at.YKSN = yksn;
    at.RoomDetailSN = QStringLiteral("A01");
    at.RoomDetailName = QStringLiteral("A01房");
    at.handStatus = QStringLiteral("3");
    at.BusinessDate = kBusiness;
    at.now = d.clock.now();
    // The line starts from the sample foot item; the caller's technician and shift kinds are then
    // written over it.
    OrderLine l = serviceLine(at, *loadServiceItem(*d.db, d.sample.footItem), 1, false);
    l.WaiterCode = waiter;
    l.NowShift = nowShift;
    l.OldShift = oldShift;
    // Every line runs 10:00 to 11:00, matching the 10:00-11:00 that cancelledExtension expects the
    // plate to show while its parent runs.
    l.SvrStartTime = QStringLiteral("10:00");
    l.SvrEndTime = QStringLiteral("11:00");
    // Marked started; cancelHand turns this to n for the line it wants unstarted.
    l.WaiterQiZhongFlag = QStringLiteral("y");
    insertOrderLine(*d.db, l);
    return l;
}

OrderLine TestQueueReturn::addExtension(const OrderLine &parent)
{
    QueueDesk &d = *m_desk;
    OrderPlace at;
    at.KTSN = parent.KTSN;
    at.YKSN = parent.YKSN;
    at.RoomDetailSN = parent.RoomDetailSN;
    at.handStatus = QStringLiteral("3");
    at.BusinessDate = kBusiness;
    at.now = d.clock.now();
    // The add-clock line takes its hand and room from the parent; its end is set to 11:30, half an
    // hour after the parent's 11:00.
    OrderLine ext = orders::addClockLine(at, parent, *loadServiceItem(*d.db, d.sample.footItem), true);
    ext.SvrEndTime = QStringLiteral("11:30");
    insertOrderLine(*d.db, ext);
    // The parent, not the extension, is updated: it is marked in phase with JZ and pointed at this
    // extension through ParentBuyItemSN, so a second call repoints it at the newer extension,
    // which laterExtensionKeepsParent relies on.
    d.db->exec(QStringLiteral("UPDATE CY_BuyDish SET isInphase = 'y', isZFInform = 'JZ', ParentBuyItemSN = ? WHERE BuyItemLsh = ?"),
               {ext.BuyItemLsh, parent.BuyItemLsh});
    return ext;
}

// The queue before: 101 102 103 104 105, and T (102) serving. Under order
// p he was sent to the tail from place 2 (T:5, MvSvrOrder 3); under order n
// he serves at place 2. The queue after shows the rule: the head puts him
// first, the placement position back at 2, the tail last; with no rule he
// is free where he stands.
void TestQueueReturn::ruleByTrigger_data()
{
    QTest::addColumn<int>("trigger");
    QTest::addColumn<QString>("nowShift");
    QTest::addColumn<QString>("oldShift");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("settingKey");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("after");

    // Queue texts list code:place; placed and inPlaceN are the same text, as are tailP and tailN,
    // named by which order and rule lead to them.
    const QString head = QStringLiteral("102:1 101:2 103:3 104:4 105:5");
    const QString placed = QStringLiteral("101:1 102:2 103:3 104:4 105:5");
    const QString tailP = QStringLiteral("101:1 103:2 104:3 105:4 102:5");
    const QString inPlaceN = QStringLiteral("101:1 102:2 103:3 104:4 105:5");
    const QString tailN = QStringLiteral("101:1 103:2 104:3 105:4 102:5");

    // End of a service: the return rule of the kind.
    QTest::newRow("end 轮钟 by dispatch time: stays at the tail") << int(End) << "轮钟" << "" << "p" << "DianZhongShift" << "TouPai" << tailP;
    QTest::newRow("end 轮钟 by end time: to the tail") << int(End) << "轮钟" << "" << "n" << "DianZhongShift" << "TouPai" << tailN;
    QTest::newRow("end 跳牌加钟: to the tail") << int(End) << "跳牌加钟" << "跳牌" << "p" << "DianZhongShift" << "TouPai" << tailP;
    QTest::newRow("end 点钟 头牌") << int(End) << "点钟" << "" << "p" << "DianZhongShift" << "TouPai" << head;
    QTest::newRow("end 点钟 原牌 stays") << int(End) << "点钟" << "" << "n" << "DianZhongShift" << "YuanPai" << inPlaceN;
    QTest::newRow("end 点钟 尾牌") << int(End) << "点钟" << "" << "n" << "DianZhongShift" << "WeiPai" << tailN;
    QTest::newRow("end 点钟 without rule: free in place") << int(End) << "点钟" << "" << "n" << "DianZhongShift" << "x" << inPlaceN;
    QTest::newRow("end Call钟加钟 头牌") << int(End) << "Call钟加钟" << "Call钟" << "p" << "CallZhongShift" << "TouPai" << head;
    QTest::newRow("end 场内留牌 头牌") << int(End) << "留牌" << "场内留牌" << "p" << "LiuPaiShift" << "TouPai" << head;
    QTest::newRow("end 场外留牌 by the outside rule") << int(End) << "留牌" << "场外留牌" << "p" << "LiuPaiShift" << "TouPai" << tailP;
    QTest::newRow("end 场外留牌加钟 头牌") << int(End) << "留牌加钟" << "场外留牌加钟" << "p" << "CwLiuPaiShift" << "TouPai" << head;
    QTest::newRow("end 留牌 without detail: to the tail") << int(End) << "留牌" << "" << "n" << "LiuPaiShift" << "TouPai" << tailN;

    // Rebound: y means back to the placement position.
    QTest::newRow("rebound 跳牌 always to its place") << int(ReboundStarted) << "跳牌" << "" << "p" << "isToFirstOrLast" << "n" << placed;
    QTest::newRow("rebound started 轮钟, y: to its place") << int(ReboundStarted) << "轮钟" << "" << "p" << "isToFirstOrLast" << "y" << placed;
    QTest::newRow("rebound started 轮钟, n: to the tail") << int(ReboundStarted) << "轮钟" << "" << "p" << "isToFirstOrLast" << "n" << tailP;
    QTest::newRow("rebound unstarted 轮钟, y: to its place") << int(ReboundUnstarted) << "轮钟" << "" << "p" << "isNoShiftComeback" << "y" << placed;
    QTest::newRow("rebound unstarted 轮钟, n: to the tail") << int(ReboundUnstarted) << "轮钟" << "" << "p" << "isNoShiftComeback" << "n" << tailP;
    QTest::newRow("rebound unstarted 轮钟, other: to the tail") << int(ReboundUnstarted) << "轮钟" << "" << "p" << "isNoShiftComeback" << "" << tailP;
    QTest::newRow("rebound 点钟 stays") << int(ReboundStarted) << "点钟" << "" << "n" << "isToFirstOrLast" << "n" << inPlaceN;
    QTest::newRow("rebound 轮钟加钟 by the setting") << int(ReboundStarted) << "轮钟加钟" << "轮钟" << "p" << "isToFirstOrLast" << "n" << tailP;

    // Cancel: y means the tail.
    QTest::newRow("cancel started 跳牌, y: to the tail") << int(CancelStarted) << "跳牌" << "" << "p" << "isItemCancelShift" << "y" << tailP;
    QTest::newRow("cancel started 跳牌, n: to its place") << int(CancelStarted) << "跳牌" << "" << "p" << "isItemCancelShift" << "n" << placed;
    QTest::newRow("cancel started 轮钟, other: to its place") << int(CancelStarted) << "轮钟" << "" << "p" << "isItemCancelShift" << "" << placed;
    QTest::newRow("cancel unstarted 轮钟, y: to the tail") << int(CancelUnstarted) << "轮钟" << "" << "p" << "isItemCancelNoShift" << "y" << tailP;
    QTest::newRow("cancel unstarted 轮钟, n: to its place") << int(CancelUnstarted) << "轮钟" << "" << "p" << "isItemCancelNoShift" << "n" << placed;
    QTest::newRow("cancel Call钟 stays") << int(CancelStarted) << "Call钟" << "" << "n" << "isItemCancelShift" << "y" << inPlaceN;
    QTest::newRow("cancel 点钟加钟 of 点钟 stays") << int(CancelUnstarted) << "点钟加钟" << "点钟" << "n" << "isItemCancelNoShift" << "y" << inPlaceN;
}

void TestQueueReturn::ruleByTrigger()
{
    QFETCH(int, trigger);
    QFETCH(QString, nowShift);
    QFETCH(QString, oldShift);
    QFETCH(QString, order);
    QFETCH(QString, settingKey);
    QFETCH(QString, setting);
    QFETCH(QString, after);

    QueueDesk &d = *m_desk;
    const QString foot = d.sample.footQueue;
    // The plate's status is derived from the served kind, so 102 looks busy with exactly the kind
    // the row returns him from.
    const QString status = QString::number(ShiftKind::statusOf(nowShift));
    // Under p, 102 is set up at place 5 with his status and 3 as the fourth field; under n he
    // stands at place 2 with 0 there, so each row starts from the situation its order produces.
    if (order == QLatin1String("p"))
        d.setQueue(foot, QStringLiteral("101:1 103:2 104:3 105:4 102:5:%1:3").arg(status));
    else
        d.setQueue(foot, QStringLiteral("101:1 102:2:%1:0 103:3 104:4 105:5").arg(status));
    // Only the order and the one setting the row tests are given here.
    d.setRules({{"isWaiterEndTimeOrder", order}, {settingKey, setting}});

    RotationQueue q(*d.db, d.clock);
    // Old kind, current kind, technician and queue of the service being returned.
    const PlateReturn r{oldShift, nowShift, QStringLiteral("102"), foot};
    switch (Trigger(trigger)) {
    case End:
        q.ReturnWaiterByShiftRule(kBusiness, r);
        break;
    case ReboundStarted:
    case ReboundUnstarted:
        // Both rebound rows use one entry; the flag tells it whether the service had started.
        q.ApplyBounceBackRule(kBusiness, trigger == ReboundStarted, r);
        break;
    case CancelStarted:
        q.ReturnWaiterOnStartedCancel(kBusiness, r);
        break;
    case CancelUnstarted:
        q.ReturnWaiterOnUnstartedCancel(kBusiness, r);
        break;
    }
    QCOMPARE(d.queueText(foot), after);
    // Whatever the trigger and the place, the plate comes back free: status 0, shown as 空闲, the
    // kind just served kept as OldSvrShift, and the move place, service time and memo cleared.
    const WaiterPlate p = d.plate(foot, QStringLiteral("102"));
    QCOMPARE(p.SvrStatus, 0);
    QCOMPARE(p.SvrShift, QStringLiteral("空闲"));
    QCOMPARE(p.OldSvrShift, nowShift);
    QCOMPARE(p.MvSvrOrder, 0);
    QCOMPARE(p.SvrTime, QString());
    QCOMPARE(p.Memo, QString());
}

// The head is behind the leading plates whose last service was requested.
void TestQueueReturn::headBehindRequestedPlates_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // Before texts give code:place:status:mv and a fifth field with a kind; T, with status 3, is
    // the one returned. In the first row A and B lead with 点钟 and 留牌 and C's kind is 轮钟, so T goes
    // in at 3 and C and D move down to 4 and 5.
    QTest::newRow("behind 点钟 and 留牌") << "A:1:0:0:点钟 B:2:0:0:留牌 C:3:0:0:轮钟 D:4 T:5:3" << "A:1 B:2 T:3 C:4 D:5";
    QTest::newRow("every other plate requested") << "A:1:0:0:点钟 B:2:0:0:Call钟加钟 T:3:3" << "A:1 B:2 T:3";
    // With T alone he is renumbered from 4 to 1.
    QTest::newRow("alone") << "T:4:3" << "T:1";
    QTest::newRow("a stopped plate follows him") << "A:1:0:0:点钟 S:2:66 B:3 T:4:3" << "A:1 S:2 T:2 B:3";
    // A's kind is not requested, so T takes place 1 even though B behind A is requested.
    QTest::newRow("first plate not requested") << "A:1 B:2:0:0:点钟 T:3:3" << "T:1 A:2 B:3";
}

void TestQueueReturn::headBehindRequestedPlates()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QueueDesk &d = *m_desk;
    d.setQueue(QStringLiteral("Q"), before);
    d.setRules({{"DianZhongShift", "TouPai"}});
    // TouPai for DianZhong, returned with no old kind, so the head rule is the one applied.
    RotationQueue(*d.db, d.clock).ReturnWaiterByShiftRule(kBusiness, {QString(), ShiftKind::DianZhong, QStringLiteral("T"), QStringLiteral("Q")});
    QCOMPARE(d.queueText(QStringLiteral("Q")), after);
    QCOMPARE(d.plate(QStringLiteral("Q"), QStringLiteral("T")).OldSvrShift, ShiftKind::DianZhong);
}

// 101 served from the foot queue; in the body queue (103 101 105) his
// plate showed the service. How it comes back there.
void TestQueueReturn::otherQueues_data()
{
    QTest::addColumn<QString>("otherRule");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("nowShift");
    QTest::addColumn<QString>("rule"); // DianZhongShift
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("bodyStatus");

    // The body queue before is 103:1 105:2 101:3 with 101 serving (status 1, fourth field 1);
    // under YP and order p he goes back to place 2, while a 点钟 under the same rule stays at 3.
    QTest::newRow("原牌 by dispatch time: to its place") << "YP" << "p" << "轮钟" << "TouPai" << "103:1 101:2 105:3" << 0;
    QTest::newRow("原牌 by end time: free in place") << "YP" << "n" << "轮钟" << "TouPai" << "103:1 105:2 101:3" << 0;
    QTest::newRow("原牌: a requested kind stays") << "YP" << "p" << "点钟" << "TouPai" << "103:1 105:2 101:3" << 0;
    // Following the foot queue's TouPai rule for 点钟 puts 101 first in the body queue too.
    QTest::newRow("follow: head") << "FP" << "p" << "点钟" << "TouPai" << "101:1 103:2 105:3" << 0;
    QTest::newRow("follow: tail by end time") << "FP" << "n" << "轮钟" << "TouPai" << "103:1 105:2 101:3" << 0;
    QTest::newRow("follow: no rule, free in place") << "FP" << "n" << "点钟" << "x" << "103:1 105:2 101:3" << 0;
    // With no rule for other queues the body plate keeps status 1 and stays where it is.
    QTest::newRow("no rule for other queues: untouched") << "" << "n" << "轮钟" << "TouPai" << "103:1 105:2 101:3" << 1;
}

void TestQueueReturn::otherQueues()
{
    QFETCH(QString, otherRule);
    QFETCH(QString, order);
    QFETCH(QString, nowShift);
    QFETCH(QString, rule);
    QFETCH(QString, body);
    QFETCH(int, bodyStatus);
    QueueDesk &d = *m_desk;
    // In the body queue 101 was moved from place 2 to the tail (3) and serves.
    d.setQueue(d.sample.bodyQueue, QStringLiteral("103:1 105:2 101:3:1:1"));
    d.setQueue(d.sample.footQueue, QStringLiteral("102:1 103:2 101:3:3:0"));
    d.setRules({{"OtherWaiterGroupOrder", otherRule}, {"isWaiterEndTimeOrder", order}, {"DianZhongShift", rule}});
    RotationQueue(*d.db, d.clock).ReturnWaiterByShiftRule(kBusiness, {QString(), nowShift, QStringLiteral("101"), d.sample.footQueue});
    QCOMPARE(d.queueText(d.sample.bodyQueue), body);
    QCOMPARE(d.plate(d.sample.bodyQueue, QStringLiteral("101")).SvrStatus, bodyStatus);
    // The plate in the foot queue, where he served, is freed in every row.
    QCOMPARE(d.plate(d.sample.footQueue, QStringLiteral("101")).SvrStatus, 0);
}

// Placed, started and ended through the order line: back where the rule says.
void TestQueueReturn::roundTrip_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("nowShift");
    QTest::addColumn<QString>("rule"); // DianZhongShift
    QTest::addColumn<QString>("afterDispatch");
    QTest::addColumn<QString>("afterEnd");

    // Order p sends 102 to the tail at dispatch and he stays there at the end; order n leaves him
    // at place 2 and the end sends him to the tail.
    QTest::newRow("轮钟 by dispatch time") << "p" << "轮钟" << "YuanPai" << "101:1 103:2 104:3 105:4 102:5" << "101:1 103:2 104:3 105:4 102:5";
    QTest::newRow("轮钟 by end time") << "n" << "轮钟" << "YuanPai" << "101:1 102:2 103:3 104:4 105:5" << "101:1 103:2 104:3 105:4 102:5";
    QTest::newRow("点钟 原牌") << "p" << "点钟" << "YuanPai" << "101:1 102:2 103:3 104:4 105:5" << "101:1 102:2 103:3 104:4 105:5";
    // With order y a 点钟 is served in place, and TouPai brings 102 to the head when it ends.
    QTest::newRow("点钟 头牌 by start time") << "y" << "点钟" << "TouPai" << "101:1 102:2 103:3 104:4 105:5" << "102:1 101:2 103:3 104:4 105:5";
}

void TestQueueReturn::roundTrip()
{
    QFETCH(QString, order);
    QFETCH(QString, nowShift);
    QFETCH(QString, rule);
    QFETCH(QString, afterDispatch);
    QFETCH(QString, afterEnd);
    QueueDesk &d = *m_desk;
    const QString foot = d.sample.footQueue;
    d.setRules({{"isWaiterEndTimeOrder", order}, {"DianZhongShift", rule}});
    const OrderLine l = addLine(QStringLiteral("102"), nowShift);
    RotationQueue q(*d.db, d.clock);
    q.QueueWaiterOnAssign(kBusiness, serviceOf(l));
    QCOMPARE(d.queueText(foot), afterDispatch);
    // Dispatch leaves the plate in a busy status.
    QVERIFY(WaiterSvrStatus::isBusy(d.plate(foot, QStringLiteral("102")).SvrStatus));

    // The end passes an end time and a shift id; the line is written as ended (Status 2), with
    // memo 落钟, the given end time and the shift id in WaiterBanCiID.
    QVERIFY(q.EndServiceItem(kBusiness, l.BuyItemLsh, {QStringLiteral("10:55"), QStringLiteral("2024-03-05")}));
    QCOMPARE(d.queueText(foot), afterEnd);
    QCOMPARE(d.plate(foot, QStringLiteral("102")).SvrStatus, 0);
    const OrderLine ended = *readOrderLine(*d.db, l.BuyItemLsh);
    QCOMPARE(ended.Status, QStringLiteral("2"));
    QCOMPARE(ended.Memo, QStringLiteral("落钟"));
    QCOMPARE(ended.SvrEndTime, QStringLiteral("10:55"));
    QCOMPARE(ended.WaiterBanCiID, QStringLiteral("2024-03-05"));
}

// The latest extension ends while its parent still runs: the parent ends
// too and the technician goes back by the 留牌 rule.
void TestQueueReturn::extensionEndsWithRunningParent()
{
    QueueDesk &d = *m_desk;
    const QString foot = d.sample.footQueue;
    d.setRules({{"isWaiterEndTimeOrder", "n"}, {"CwLiuPaiShift", "TouPai"}});
    // Ending the extension must bring 102 from the tail at 5 to the head by the CwLiuPaiShift rule
    // TouPai.
    d.setQueue(foot, QStringLiteral("101:1 103:2 104:3 105:4 102:5:99:0"));
    const OrderLine parent = addLine(QStringLiteral("102"), ShiftKind::LiuPai, ShiftKind::OutsideLiuPai);
    const OrderLine ext = addExtension(parent);
    // An extension of a LiuPai line is a LiuPaiJz line.
    QCOMPARE(ext.NowShift, ShiftKind::LiuPaiJz);
    // The clock is put past the extension's 11:30 end for this end, and back to 10:00 at the close
    // so later tests on the shared desk see the usual time.
    d.clock.set(QDateTime(QDate(2024, 3, 5), QTime(11, 31)));
    QVERIFY(RotationQueue(*d.db, d.clock).EndServiceItem(kBusiness, ext.BuyItemLsh, {QStringLiteral("11:31"), kBusiness}));
    const OrderLine p = *readOrderLine(*d.db, parent.BuyItemLsh);
    QCOMPARE(p.Status, QStringLiteral("2"));
    QCOMPARE(p.Memo, QStringLiteral("落钟"));
    QCOMPARE(p.SvrEndTime, QStringLiteral("11:31"));
    // The parent's end carries the extension's end time, and 102 goes to the head.
    QCOMPARE(d.queueText(foot), QStringLiteral("102:1 101:2 103:3 104:4 105:5"));
    QCOMPARE(d.plate(foot, QStringLiteral("102")).SvrStatus, 0);
    d.clock.set(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
}

// The extended line ends first: the technician goes on serving the extension.
void TestQueueReturn::parentEndsWhileExtensionRuns()
{
    QueueDesk &d = *m_desk;
    const QString foot = d.sample.footQueue;
    d.setRules({{"isWaiterEndTimeOrder", "n"}});
    d.setQueue(foot, QStringLiteral("101:1 102:2:1:0 103:3"));
    const OrderLine parent = addLine(QStringLiteral("102"), ShiftKind::LunZhong);
    const OrderLine ext = addExtension(parent);
    RotationQueue q(*d.db, d.clock);
    // Ending the parent while the extension runs leaves 102 serving at place 2 and the extension
    // running (Status 1).
    QVERIFY(q.EndServiceItem(kBusiness, parent.BuyItemLsh, {QStringLiteral("11:00"), kBusiness}));
    QCOMPARE(d.queueText(foot, true), QStringLiteral("101:1:0:0 102:2:1:0 103:3:0:0"));
    QCOMPARE(readOrderLine(*d.db, ext.BuyItemLsh)->Status, QStringLiteral("1"));
    // Then the extension ends, its parent no longer running: released.
    QVERIFY(q.EndServiceItem(kBusiness, ext.BuyItemLsh, {QStringLiteral("11:30"), kBusiness}));
    // With nothing running he is released; under order n that is the tail, place 3.
    QCOMPARE(d.queueText(foot, true), QStringLiteral("101:1:0:0 103:2:0:0 102:3:0:0"));
}

// An earlier extension ends while the parent points to a later one:
// nothing happens in the queue.
void TestQueueReturn::laterExtensionKeepsParent()
{
    QueueDesk &d = *m_desk;
    const QString foot = d.sample.footQueue;
    d.setQueue(foot, QStringLiteral("101:1 102:2:1:0 103:3"));
    const OrderLine parent = addLine(QStringLiteral("102"), ShiftKind::LunZhong);
    const OrderLine first = addExtension(parent);
    // This second extension repoints the parent's ParentBuyItemSN, so first is no longer the one
    // it follows.
    addExtension(parent);
    QVERIFY(RotationQueue(*d.db, d.clock).EndServiceItem(kBusiness, first.BuyItemLsh, {QStringLiteral("11:30"), kBusiness}));
    // Queue and parent are untouched.
    QCOMPARE(d.queueText(foot, true), QStringLiteral("101:1:0:0 102:2:1:0 103:3:0:0"));
    QCOMPARE(readOrderLine(*d.db, parent.BuyItemLsh)->Status, QStringLiteral("1"));
}

// A cancelled extension: back to a running parent, or returned as its
// ended parent's service, or as a started cancel without a parent.
void TestQueueReturn::cancelledExtension_data()
{
    QTest::addColumn<QString>("parentState"); // running, ended, missing
    QTest::addColumn<QString>("after");        // code:order:status:mv
    QTest::addColumn<QString>("shows");        // SvrShift of 102
    // running: 102 keeps status 3 and shows the parent's 点钟 again. ended: the parent's TouPai rule
    // puts him first. missing: the started-cancel rule isItemCancelShift, n from init, leaves him
    // at place 2.
    QTest::newRow("parent still runs") << "running" << "101:1:0:0 102:2:3:0 103:3:0:0" << "点钟";
    QTest::newRow("parent ended: its return rule") << "ended" << "102:1:0:0 101:2:0:0 103:3:0:0" << "空闲";
    QTest::newRow("parent gone: a started cancel") << "missing" << "101:1:0:0 102:2:0:0 103:3:0:0" << "空闲";
}

void TestQueueReturn::cancelledExtension()
{
    QFETCH(QString, parentState);
    QFETCH(QString, after);
    QFETCH(QString, shows);
    QueueDesk &d = *m_desk;
    const QString foot = d.sample.footQueue;
    d.setRules({{"isWaiterEndTimeOrder", "n"}, {"DianZhongShift", "TouPai"}});
    // 102 serves at place 2 with status 3 while the 点钟 parent and its extension are added.
    d.setQueue(foot, QStringLiteral("101:1 102:2:3:0 103:3"));
    const OrderLine parent = addLine(QStringLiteral("102"), ShiftKind::DianZhong);
    const OrderLine ext = addExtension(parent);
    // The parent is ended or removed only after the extension is linked to it, to set up the row's
    // state.
    if (parentState == QLatin1String("ended"))
        d.db->exec(QStringLiteral("UPDATE CY_BuyDish SET Status = '2' WHERE BuyItemLsh = ?"), {parent.BuyItemLsh});
    else if (parentState == QLatin1String("missing"))
        d.db->exec(QStringLiteral("DELETE FROM CY_BuyDish WHERE BuyItemLsh = ?"), {parent.BuyItemLsh});
    // The extension is marked cancelled and ended before the release is asked for.
    d.db->exec(QStringLiteral("UPDATE CY_BuyDish SET isCancel = 'y', Status = '2' WHERE BuyItemLsh = ?"), {ext.BuyItemLsh});
    RotationQueue(*d.db, d.clock).ReleaseWaiterAfterItem(kBusiness, ReleaseMode::ItemCancel, ext.BuyItemLsh);
    QCOMPARE(d.queueText(foot, true), after);
    const WaiterPlate p = d.plate(foot, QStringLiteral("102"));
    QCOMPARE(p.SvrShift, shows);
    if (parentState == QLatin1String("running")) {
        // A running parent's time and memo are written back onto the plate.
        QCOMPARE(p.SvrTime, QStringLiteral("10:00-11:00"));
        QCOMPARE(p.Memo, QStringLiteral("足疗"));
    }
}

// A hand with a started line of 102, an unstarted line of 103, a rotation
// line without technician and a line of another bill of the hand.
void TestQueueReturn::cancelHand_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("bill");
    QTest::addColumn<QString>("foot");
    QTest::addColumn<int>("endedLines");

    // All four lines of the hand end. CancelHand returns 102 and 103 by the cancel rules, both n
    // here; ClearHand uses the end rules, under which 轮钟 at order p stays at the tail, so the
    // queue is unchanged.
    QTest::newRow("cancel the whole hand: started and unstarted rules")
        << int(HandCancelMode::CancelHand) << "" << "101:1 103:2 102:3 104:4 105:5" << 4;
    QTest::newRow("checkout clears the hand: the end rules")
        << int(HandCancelMode::ClearHand) << "" << "101:1 104:2 105:3 102:4 103:5" << 4;
    // Only the lines of bill KP2403050001 end, so the line on YS2403050001 stays and three lines
    // end.
    QTest::newRow("cancel one bill") << int(HandCancelMode::CancelHand) << "KP2403050001" << "101:1 103:2 102:3 104:4 105:5" << 3;
}

void TestQueueReturn::cancelHand()
{
    QFETCH(int, mode);
    QFETCH(QString, bill);
    QFETCH(QString, foot);
    QFETCH(int, endedLines);
    QueueDesk &d = *m_desk;
    const QString q = d.sample.footQueue;
    d.setRules({{"isWaiterEndTimeOrder", "p"}, {"isItemCancelShift", "n"}, {"isItemCancelNoShift", "n"}});
    RotationQueue engine(*d.db, d.clock);
    const OrderLine started = addLine(QStringLiteral("102"), ShiftKind::LunZhong);
    // Under order p each dispatch sends the technician to the tail, giving 101 104 105 102 103 as
    // checked below.
    engine.QueueWaiterOnAssign(kBusiness, serviceOf(started));
    OrderLine unstarted = addLine(QStringLiteral("103"), ShiftKind::LunZhong);
    // The flag is cleared before dispatch so the line counts as unstarted.
    d.db->exec(QStringLiteral("UPDATE CY_BuyDish SET WaiterQiZhongFlag = 'n' WHERE BuyItemLsh = ?"), {unstarted.BuyItemLsh});
    engine.QueueWaiterOnAssign(kBusiness, serviceOf(unstarted));
    QCOMPARE(d.queueText(q), QStringLiteral("101:1 104:2 105:3 102:4 103:5"));
    // Two rotation lines with no technician; the second sits on another bill of the same hand.
    const OrderLine nobody = addLine(QString(), QString());
    const OrderLine otherBill = addLine(QString(), QString(), QString(), QStringLiteral("YS2403050001"));

    // An empty bill means the whole hand KP2403050001.
    engine.CancelHandItems(kBusiness, HandCancelMode(mode), QStringLiteral("KP2403050001"), bill);
    QCOMPARE(d.queueText(q), foot);
    QCOMPARE(d.plate(q, QStringLiteral("102")).SvrStatus, 0);
    QCOMPARE(d.plate(q, QStringLiteral("103")).SvrStatus, 0);
    QCOMPARE(d.db->scalar(QStringLiteral("SELECT COUNT(*) FROM CY_BuyDish WHERE Status = '2'")).toInt(), endedLines);
    QCOMPARE(readOrderLine(*d.db, nobody.BuyItemLsh)->Status, QStringLiteral("2"));
    // The other bill's line is ended only when the whole hand is cancelled.
    QCOMPARE(readOrderLine(*d.db, otherBill.BuyItemLsh)->Status, bill.isEmpty() ? QStringLiteral("2") : QStringLiteral("1"));
}

// A line already ended is not ended again, and its technician, serving
// someone else by now, stays where he is.
void TestQueueReturn::endedLineIsNotEndedTwice()
{
    QueueDesk &d = *m_desk;
    const QString foot = d.sample.footQueue;
    d.setRules({{"isWaiterEndTimeOrder", "n"}});
    const OrderLine first = addLine(QStringLiteral("102"), ShiftKind::LunZhong);
    RotationQueue q(*d.db, d.clock);
    q.QueueWaiterOnAssign(kBusiness, serviceOf(first));
    // The first line ends at 10:30 and releases 102, who then takes the second line.
    QVERIFY(q.EndServiceItem(kBusiness, first.BuyItemLsh, {QStringLiteral("10:30"), kBusiness}));
    const OrderLine second = addLine(QStringLiteral("102"), ShiftKind::LunZhong);
    q.QueueWaiterOnAssign(kBusiness, serviceOf(second));
    const QString serving = d.queueText(foot, true);
    // Ending the ended line again returns false, leaves 102 serving the second line and keeps
    // 10:30 as its end.
    QVERIFY(!q.EndServiceItem(kBusiness, first.BuyItemLsh, {QStringLiteral("10:40"), kBusiness}));
    QCOMPARE(d.queueText(foot, true), serving);
    QCOMPARE(readOrderLine(*d.db, first.BuyItemLsh)->SvrEndTime, QStringLiteral("10:30"));
    // An unknown key also returns false.
    QVERIFY(!q.EndServiceItem(kBusiness, QStringLiteral("nope"), {}));
}

// Two workstations clock off the same services at once: each service is
// ended once and each technician released once.
void TestQueueReturn::twoWorkstationsEndOneService()
{
    QueueDesk &d = *m_desk;
    // With FP the end moves plates in the other queues too, so both desks write in both queues.
    d.setRules({{"isWaiterEndTimeOrder", "n"}, {"OtherWaiterGroupOrder", "FP"}});
    QStringList keys;
    RotationQueue q(*d.db, d.clock);
    for (const char *code : {"101", "102", "103", "104", "105"}) {
        const OrderLine l = addLine(QString::fromLatin1(code), ShiftKind::LunZhong);
        q.QueueWaiterOnAssign(kBusiness, serviceOf(l));
        keys << l.BuyItemLsh;
    }
    int endedA = 0, endedB = 0;
    auto clockOff = [](const QStringList &lines, int &ended) {
        // Each desk counts its own successful ends through a pointer to its own counter, so the
        // two threads never write the same int.
        return [lines, counter = &ended](RotationQueue &q) {
            for (const QString &key : lines)
                if (q.EndServiceItem(kBusiness, key, {QStringLiteral("11:00"), kBusiness}))
                    ++*counter;
        };
    };
    // Desk b walks the lines in reverse, so the two desks meet on the same lines.
    const QStringList reversed(keys.rbegin(), keys.rend());
    DeskThread a(d.t.params(), QStringLiteral("desk-a"), d.clock, clockOff(keys, endedA));
    DeskThread b(d.t.params(), QStringLiteral("desk-b"), d.clock, clockOff(reversed, endedB));
    a.start();
    b.start();
    QVERIFY(a.wait(120000));
    QVERIFY(b.wait(120000));
    QCOMPARE(a.error, QString());
    QCOMPARE(b.error, QString());
    // Five lines, each ended exactly once between the two desks.
    QCOMPARE(endedA + endedB, 5);
    // Every technician went to the tail once, in the order he was released.
    QSet<int> foot, body;
    for (const WaiterPlate &p : readQueue(*d.db, d.sample.footQueue)) {
        QCOMPARE(p.SvrStatus, 0);
        foot.insert(p.SvrOrder);
    }
    for (const WaiterPlate &p : readQueue(*d.db, d.sample.bodyQueue)) {
        QCOMPARE(p.SvrStatus, 0);
        body.insert(p.SvrOrder);
    }
    // Places 1 to 5 in the foot queue and 1 to 3 in the body queue, each taken once, with every
    // plate free.
    QCOMPARE(foot, (QSet<int>{1, 2, 3, 4, 5}));
    QCOMPARE(body, (QSet<int>{1, 2, 3}));
}

QTEST_GUILESS_MAIN(TestQueueReturn)
#include "tst_queuereturn.moc"
