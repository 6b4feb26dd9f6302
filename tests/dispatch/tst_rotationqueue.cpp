// Placing a technician on service: the renumbering pass, the status and
// position by kind, order rule and exemption, the other queues, bookings.
#include "dispatch/Reservations.h"
#include "dispatch/RotationQueue.h"
#include "tests/dispatch/QueueFixture.h"

#include <QTest>

using namespace lumba;
using namespace lumba::dispatch;
using namespace lumba::test;

namespace {

// Business day passed to every dispatch; oneBookingPerDispatch dates its bookings on, before and
// after it.
const QString kBusiness = QStringLiteral("2024-03-05");

} // namespace

class TestRotationQueue : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Releases the desk shared by all cases. Cases never recreate it, because init resets queues,
    // rules and booking statuses in place.
    void cleanupTestCase() { m_desk.reset(); }
    void init();

    void renumberingPass_data();
    void renumberingPass();
    void placementByKindAndRule_data();
    void placementByKindAndRule();
    void serviceChangeDoesNotMove();
    void clockStartOfIdlePlate();
    void otherQueues_data();
    void otherQueues();
    void noPlateInServingQueue();
    void bookingConsumed_data();
    void bookingConsumed();
    void oneBookingPerDispatch();
    void placementStatementsDoNotGrowWithQueue();

private:
    // Created once in initTestCase and reused by every case, so each case relies on init to undo
    // what the previous case wrote.
    std::unique_ptr<QueueDesk> m_desk;
};

void TestRotationQueue::initTestCase()
{
    LUMBA_REQUIRE_DB();
    m_desk = std::make_unique<QueueDesk>();
}

void TestRotationQueue::init()
{
    LUMBA_REQUIRE_DB();
    // Each case starts from the sample queues, rules and bookings.
    QueueDesk &d = *m_desk;
    // Each token is code:order. 101 is first in the foot queue but second in the body queue, and
    // 104 has no body plate; otherQueues and noPlateInServingQueue depend on both facts.
    d.setQueue(d.sample.footQueue, QStringLiteral("101:1 102:2 103:3 104:4 105:5"));
    d.setQueue(d.sample.bodyQueue, QStringLiteral("103:1 101:2 105:3"));
    // Baseline rules: dispatch-time ordering, 原牌 for 点钟 and Call钟, 尾牌 for both 留牌 kinds, and 原牌
    // for other queues. Later cases overwrite only the keys they pass.
    d.setRules({{"isWaiterEndTimeOrder", "p"}, {"DianZhongShift", "YuanPai"}, {"CallZhongShift", "YuanPai"},
                {"LiuPaiShift", "WeiPai"}, {"CwLiuPaiShift", "WeiPai"}, {"OtherWaiterGroupOrder", "YP"}});
    // Puts every booking back to status '0', so a booking consumed in one case is unconsumed again
    // in the next.
    d.db->exec(QStringLiteral("UPDATE Cs_ClientOrderLog SET Status = '0'"));
}

// The pass over the plates of a queue when T goes to the tail at dispatch.
void TestRotationQueue::renumberingPass_data()
{
    QTest::addColumn<QString>("before");
    // In the after text, mv is the new order minus the old order. For T in the first row, 1 − 3 =
    // −2.
    QTest::addColumn<QString>("after"); // code:order:status:mv

    // Plates with status 2 and 5 keep their numbers and are not counted, so T, moving to the tail,
    // is numbered 1 alongside L.
    QTest::newRow("only leave and day off ahead")
        << "L:1:2 O:2:5 T:3" << "L:1:2:0 T:1:1:-2 O:2:5:0";
    // The stopped plate (status 66) keeps 4, and numbering steps past it: D becomes 5 and T 6,
    // giving mv 6 − 2 = 4.
    QTest::newRow("stopped plate behind him")
        << "A:1 T:2 B:3 S:4:66 C:5 D:6" << "A:1:0:0 B:2:0:0 C:3:0:0 S:4:66:0 D:5:0:0 T:6:1:4";
    // C closes up to 3 beside S's 3 rather than skipping it. T then gets 4, his old number, so mv
    // is 0.
    QTest::newRow("stopped plate ahead of him keeps a duplicate")
        << "A:1 B:2 S:3:66 T:4 C:5" << "A:1:0:0 B:2:0:0 C:3:0:0 S:3:66:0 T:4:1:0";
    // B takes 2 beside S, R keeps 3, C becomes 4 and T 5, so T's mv is 5 − 6 = −1.
    QTest::newRow("two stopped plates in a row")
        << "A:1 S:2:66 R:3:66 B:4 C:5 T:6" << "A:1:0:0 B:2:0:0 S:2:66:0 R:3:66:0 C:4:0:0 T:5:1:-1";
    // X is serving (status 1) with offset 3 and moves from 5 to 4, so its offset drops by one to 2
    // instead of being cleared.
    QTest::newRow("serving plate carries its offset")
        << "A:1 T:2 B:3 C:4 X:5:1:3" << "A:1:0:0 B:2:0:0 C:3:0:0 X:4:1:2 T:5:1:3";
    // An idle plate's stale offset is reset to 0 whenever the pass rewrites it.
    QTest::newRow("idle plate loses its offset")
        << "T:1 A:2:0:7 B:3" << "A:1:0:0 B:2:0:0 T:3:1:2";
    // Tied and gapped numbers become 1..4 in queue order. T goes from 2 to 5, so mv is 3.
    QTest::newRow("duplicate numbers are made dense")
        << "A:1 B:1 T:2 C:2 D:9" << "A:1:0:0 B:2:0:0 C:3:0:0 D:4:0:0 T:5:1:3";
    // A lone plate is still renumbered to 1, so mv is 1 − 4 = −3.
    QTest::newRow("alone in the queue") << "T:4" << "T:1:1:-3";
}

void TestRotationQueue::renumberingPass()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QueueDesk &d = *m_desk;
    // The queue name is arbitrary; setQueue builds it from the before text.
    d.setQueue(QStringLiteral("Q"), before);
    RotationQueue(*d.db, d.clock).QueueWaiterOnAssign(kBusiness, plateService(QStringLiteral("Q"), QStringLiteral("T"), ShiftKind::LunZhong));
    // Passing true adds the status and mv fields to each code:order token.
    QCOMPARE(d.queueText(QStringLiteral("Q"), true), after);
}

// Placement at dispatch and at clock start, in queue 101 102 103 104 105,
// of 102 (second place).
void TestRotationQueue::placementByKindAndRule_data()
{
    QTest::addColumn<QString>("nowShift");
    QTest::addColumn<QString>("oldShift");
    QTest::addColumn<QString>("order");   // isWaiterEndTimeOrder
    QTest::addColumn<QString>("ruleKey"); // the kind's return rule setting
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("dispatchStatus");
    QTest::addColumn<int>("dispatchOrder");
    QTest::addColumn<int>("startStatus");
    QTest::addColumn<int>("startOrder");

    const QString lz = ShiftKind::LunZhong;
    const QString dz = ShiftKind::DianZhong;
    const QString cz = ShiftKind::CallZhong;
    const QString lp = ShiftKind::LiuPai;
    // Under dispatch-time ordering (p), a 轮钟 plate goes to the tail, 5, as soon as he is
    // dispatched, with status 1.
    QTest::newRow("轮钟 by dispatch time") << lz << "" << "p" << "DianZhongShift" << "YuanPai" << 1 << 5 << 1 << 5;
    // Under start-time ordering (y), he stays at 2 when dispatched and moves to 5 only when the
    // clock starts.
    QTest::newRow("轮钟 by start time") << lz << "" << "y" << "DianZhongShift" << "YuanPai" << 1 << 2 << 1 << 5;
    // Under end-time ordering (n), neither moment moves him. The next row shows that an empty
    // setting behaves the same way.
    QTest::newRow("轮钟 by end time") << lz << "" << "n" << "DianZhongShift" << "YuanPai" << 1 << 2 << 1 << 2;
    QTest::newRow("轮钟 without order rule") << lz << "" << "" << "DianZhongShift" << "YuanPai" << 1 << 2 << 1 << 2;
    QTest::newRow("跳牌 by dispatch time") << ShiftKind::TiaoPai << "" << "p" << "DianZhongShift" << "YuanPai" << 1 << 5 << 1 << 5;
    // With 原牌 a 点钟 plate keeps its place and shows status 3 at both moments, whatever the order
    // setting.
    QTest::newRow("点钟 原牌 by dispatch time") << dz << "" << "p" << "DianZhongShift" << "YuanPai" << 3 << 2 << 3 << 2;
    QTest::newRow("点钟 原牌 by start time") << dz << "" << "y" << "DianZhongShift" << "YuanPai" << 3 << 2 << 3 << 2;
    QTest::newRow("点钟 尾牌 by dispatch time") << dz << "" << "p" << "DianZhongShift" << "WeiPai" << 1 << 5 << 1 << 5;
    // With 尾牌 the plate shows its kind (3) while it is still in place, then becomes 1 when it
    // moves to the tail at clock start.
    QTest::newRow("点钟 尾牌 by start time") << dz << "" << "y" << "DianZhongShift" << "WeiPai" << 3 << 2 << 1 << 5;
    QTest::newRow("点钟 头牌 by end time") << dz << "" << "n" << "DianZhongShift" << "TouPai" << 3 << 2 << 3 << 2;
    QTest::newRow("点钟加钟 原牌") << ShiftKind::DianZhongJz << dz << "p" << "DianZhongShift" << "YuanPai" << 3 << 2 << 3 << 2;
    // A Call钟 plate kept in place shows status 6. Under 头牌 in the next row it moves like 轮钟.
    QTest::newRow("Call钟 原牌") << cz << "" << "p" << "CallZhongShift" << "YuanPai" << 6 << 2 << 6 << 2;
    QTest::newRow("Call钟 头牌") << cz << "" << "p" << "CallZhongShift" << "TouPai" << 1 << 5 << 1 << 5;
    QTest::newRow("Call钟加钟 原牌 by start time") << ShiftKind::CallZhongJz << cz << "y" << "CallZhongShift" << "YuanPai" << 6 << 2 << 6 << 2;
    // A 留牌 plate kept in place shows status 99. Whether the plate is 场内 or 场外 comes from oldShift,
    // and that decides which rule key applies.
    QTest::newRow("场内留牌 原牌") << lp << ShiftKind::InsideLiuPai << "p" << "LiuPaiShift" << "YuanPai" << 99 << 2 << 99 << 2;
    QTest::newRow("场外留牌 原牌") << lp << ShiftKind::OutsideLiuPai << "p" << "CwLiuPaiShift" << "YuanPai" << 99 << 2 << 99 << 2;
    QTest::newRow("场外留牌 尾牌") << lp << ShiftKind::OutsideLiuPai << "p" << "CwLiuPaiShift" << "WeiPai" << 1 << 5 << 1 << 5;
    // An outside 留牌 follows CwLiuPaiShift, so setting LiuPaiShift to 原牌 does not keep it in place,
    // and it moves to the tail.
    QTest::newRow("场外留牌 under the inside rule") << lp << ShiftKind::OutsideLiuPai << "p" << "LiuPaiShift" << "YuanPai" << 1 << 5 << 1 << 5;
    QTest::newRow("留牌 without inside or outside") << lp << "" << "p" << "LiuPaiShift" << "YuanPai" << 1 << 5 << 1 << 5;
    QTest::newRow("场内留牌加钟 原牌 by start time") << ShiftKind::LiuPaiJz << ShiftKind::InsideLiuPaiJz << "y" << "LiuPaiShift" << "YuanPai" << 99 << 2 << 99 << 2;
}

void TestRotationQueue::placementByKindAndRule()
{
    QFETCH(QString, nowShift);
    QFETCH(QString, oldShift);
    QFETCH(QString, order);
    QFETCH(QString, ruleKey);
    QFETCH(QString, rule);
    QFETCH(int, dispatchStatus);
    QFETCH(int, dispatchOrder);
    QFETCH(int, startStatus);
    QFETCH(int, startOrder);

    QueueDesk &d = *m_desk;
    const QString foot = d.sample.footQueue;
    // Only the order setting and the kind's rule key are written here; the other keys are whatever
    // init left.
    d.setRules({{"isWaiterEndTimeOrder", order}, {ruleKey, rule}});
    RotationQueue q(*d.db, d.clock);
    const PlateService s = plateService(foot, QStringLiteral("102"), nowShift, oldShift);

    q.QueueWaiterOnAssign(kBusiness, s);
    WaiterPlate p = d.plate(foot, QStringLiteral("102"));
    QCOMPARE(p.SvrStatus, dispatchStatus);
    QCOMPARE(p.SvrOrder, dispatchOrder);
    // placementOrder stays 2, the place held before dispatch, in every row, even after the plate
    // has moved to 5.
    QCOMPARE(p.placementOrder(), 2);
    QCOMPARE(p.SvrShift, nowShift);
    QCOMPARE(p.OldSvrShift, oldShift);
    // Dispatch copies the service's time, hand id and item name onto the plate; the item name
    // lands in Memo.
    QCOMPARE(p.SvrTime, QStringLiteral("10:00-11:00"));
    QCOMPARE(p.SvrHandID, QStringLiteral("A01"));
    QCOMPARE(p.Memo, QStringLiteral("足疗"));

    // The same service is replayed at clock start, so the start columns show what the second call
    // adds to the dispatch result.
    q.SetWaiterOnService(ServiceMoment::ClockStarted, s);
    p = d.plate(foot, QStringLiteral("102"));
    QCOMPARE(p.SvrStatus, startStatus);
    QCOMPARE(p.SvrOrder, startOrder);
    // Whether the plate moved at dispatch or at start, the plates behind 102 close up by one and
    // keep their relative order.
    QCOMPARE(p.placementOrder(), 2);
    // The other plates close up when he moved; their order is kept.
    if (startOrder == 5)
        QCOMPARE(d.queueText(foot), QStringLiteral("101:1 103:2 104:3 105:4 102:5"));
    else
        QCOMPARE(d.queueText(foot), QStringLiteral("101:1 102:2 103:3 104:4 105:5"));
}

void TestRotationQueue::serviceChangeDoesNotMove()
{
    QueueDesk &d = *m_desk;
    const QString foot = d.sample.footQueue;
    d.setRules({{"isWaiterEndTimeOrder", "y"}});
    RotationQueue q(*d.db, d.clock);
    q.QueueWaiterOnAssign(kBusiness, plateService(foot, QStringLiteral("102"), ShiftKind::LunZhong));
    PlateService changed = plateService(foot, QStringLiteral("102"), ShiftKind::LunZhong);
    // Only the time and item change; the kind and plate stay the same as at dispatch.
    changed.SvrTime = QStringLiteral("10:00-11:30");
    changed.ItemName = QStringLiteral("全身按摩");
    // Under start-time ordering, a DataChanged event must not count as the clock start: the plate
    // stays at 2 with status 1, while time and Memo take the new values.
    q.SetWaiterOnService(ServiceMoment::DataChanged, changed);
    const WaiterPlate p = d.plate(foot, QStringLiteral("102"));
    QCOMPARE(p.SvrOrder, 2);
    QCOMPARE(p.SvrStatus, 1);
    QCOMPARE(p.SvrTime, QStringLiteral("10:00-11:30"));
    QCOMPARE(p.Memo, QStringLiteral("全身按摩"));
}

// A clock started without a dispatch (card start of a line dispatched
// elsewhere): the idle plate takes the kind's status.
void TestRotationQueue::clockStartOfIdlePlate()
{
    QueueDesk &d = *m_desk;
    const QString foot = d.sample.footQueue;
    d.setRules({{"isWaiterEndTimeOrder", "n"}});
    RotationQueue(*d.db, d.clock).SetWaiterOnService(ServiceMoment::ClockStarted,
                                                     plateService(foot, QStringLiteral("103"), ShiftKind::CallZhong));
    // The idle 103 takes Call钟's status 6 at clock start even though no dispatch preceded it.
    QCOMPARE(d.plate(foot, QStringLiteral("103")).SvrStatus, 6);
    // A reserved plate keeps its status under a change.
    d.db->exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 4 WHERE WaiterCode = '104' AND WaiterGroupID = ?"), {foot});
    RotationQueue(*d.db, d.clock).SetWaiterOnService(ServiceMoment::DataChanged,
                                                     plateService(foot, QStringLiteral("104"), ShiftKind::LunZhong));
    // The 轮钟 change would otherwise give status 1; the reserved status 4 survives it.
    QCOMPARE(d.plate(foot, QStringLiteral("104")).SvrStatus, 4);
}

// 101 stands first in the foot queue and second in the body queue (103 101 105).
void TestRotationQueue::otherQueues_data()
{
    QTest::addColumn<QString>("otherRule");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("nowShift");
    QTest::addColumn<QString>("oldShift");
    QTest::addColumn<bool>("start");
    QTest::addColumn<QString>("body"); // the body queue afterwards, code:order:status:mv

    // With 原牌 in other queues, 101's body plate keeps place 2 but takes status 1, along with the
    // serving details.
    QTest::newRow("原牌: in place") << "YP" << "p" << ShiftKind::LunZhong << "" << false << "103:1:0:0 101:2:1:0 105:3:0:0";
    QTest::newRow("no rule: in place") << "" << "p" << ShiftKind::LunZhong << "" << false << "103:1:0:0 101:2:1:0 105:3:0:0";
    // FP moves 101 in the body queue as well. He goes from 2 to 3, so his mv is 1, and 105 closes
    // up to 2.
    QTest::newRow("follow the serving queue at dispatch")
        << "FP" << "p" << ShiftKind::LunZhong << "" << false << "103:1:0:0 105:2:0:0 101:3:1:1";
    QTest::newRow("follow: exempt 点钟 shows 3 in place")
        << "FP" << "p" << ShiftKind::DianZhong << "" << false << "103:1:0:0 101:2:3:0 105:3:0:0";
    // In another queue the plate shows 1 for 点钟加钟 but 3 for plain 点钟, as the next row shows.
    QTest::newRow("原牌: 点钟加钟 shows 1 elsewhere")
        << "YP" << "p" << ShiftKind::DianZhongJz << ShiftKind::DianZhong << false << "103:1:0:0 101:2:1:0 105:3:0:0";
    QTest::newRow("原牌: 点钟 shows 3 elsewhere")
        << "YP" << "p" << ShiftKind::DianZhong << "" << false << "103:1:0:0 101:2:3:0 105:3:0:0";
    QTest::newRow("follow by start time: dispatch in place")
        << "FP" << "y" << ShiftKind::LunZhong << "" << false << "103:1:0:0 101:2:1:0 105:3:0:0";
    // With start-time ordering, the following queue moves only at clock start, mirroring the
    // serving queue.
    QTest::newRow("follow by start time: start moves")
        << "FP" << "y" << ShiftKind::LunZhong << "" << true << "103:1:0:0 105:2:0:0 101:3:1:1";
}

void TestRotationQueue::otherQueues()
{
    QFETCH(QString, otherRule);
    QFETCH(QString, order);
    QFETCH(QString, nowShift);
    QFETCH(QString, oldShift);
    QFETCH(bool, start);
    QFETCH(QString, body);

    QueueDesk &d = *m_desk;
    d.setRules({{"OtherWaiterGroupOrder", otherRule}, {"isWaiterEndTimeOrder", order}});
    RotationQueue q(*d.db, d.clock);
    const PlateService s = plateService(d.sample.footQueue, QStringLiteral("101"), nowShift, oldShift);
    q.QueueWaiterOnAssign(kBusiness, s);
    // Only the last row replays the clock start; every other row checks the state right after
    // dispatch.
    if (start)
        q.SetWaiterOnService(ServiceMoment::ClockStarted, s);
    QCOMPARE(d.queueText(d.sample.bodyQueue, true), body);
    const WaiterPlate there = d.plate(d.sample.bodyQueue, QStringLiteral("101"));
    QCOMPARE(there.SvrShift, nowShift);
    QCOMPARE(there.SvrTime, QStringLiteral("10:00-11:00"));
    QCOMPARE(there.Memo, QStringLiteral("足疗"));
    // Only the following queue learns the detail kind; the others keep theirs.
    QCOMPARE(there.OldSvrShift, otherRule == QLatin1String("FP") ? oldShift : QString());
    // When 105 is pushed up from 3 to 2 by 101 leaving, its previous place 3 is kept in
    // OldSvrOrder.
    if (otherRule == QLatin1String("FP") && there.SvrOrder == 3)
        QCOMPARE(d.plate(d.sample.bodyQueue, QStringLiteral("105")).OldSvrOrder, 3);
}

void TestRotationQueue::noPlateInServingQueue()
{
    QueueDesk &d = *m_desk;
    // Status and mv are included so that any rewrite of the foot queue, even one that keeps the
    // same order, fails the comparison.
    const QString before = d.queueText(d.sample.footQueue, true);
    // 104 has a plate in the foot queue only.
    RotationQueue(*d.db, d.clock).QueueWaiterOnAssign(kBusiness, plateService(d.sample.bodyQueue, QStringLiteral("104"), ShiftKind::LiuPai,
                                                                         ShiftKind::OutsideLiuPai));
    RotationQueue(*d.db, d.clock).SetWaiterOnService(ServiceMoment::ClockStarted,
                                                     plateService(d.sample.bodyQueue, QStringLiteral("104"), ShiftKind::LunZhong));
    // Neither dispatch nor clock start touches the foot queue, even though 104 stands there,
    // because the serving body queue has no plate for him.
    QCOMPARE(d.queueText(d.sample.footQueue, true), before);
    // No booking is consumed either, although the 场外留牌 kind would otherwise consume 104's outside
    // booking.
    QCOMPARE(d.bookingStatus(d.sample.outsideBooking), ClientOrderStatus::Booked);
}

void TestRotationQueue::bookingConsumed_data()
{
    QTest::addColumn<QString>("waiter");
    QTest::addColumn<QString>("nowShift");
    QTest::addColumn<QString>("oldShift");
    QTest::addColumn<QString>("outside"); // status of 104's outside booking afterwards
    QTest::addColumn<QString>("called");  // status of 105's called booking afterwards

    // The column values are the stored status text. init resets all of them to '0', and '1'
    // appears only on the booking this dispatch consumes.
    QTest::newRow("留牌 makes the outside booking effective") << "104" << ShiftKind::LiuPai << ShiftKind::OutsideLiuPai << "1" << "0";
    QTest::newRow("Call钟 makes the called booking effective") << "105" << ShiftKind::CallZhong << "" << "0" << "1";
    QTest::newRow("留牌 takes no called booking") << "105" << ShiftKind::LiuPai << ShiftKind::InsideLiuPai << "0" << "0";
    QTest::newRow("Call钟 takes no outside booking") << "104" << ShiftKind::CallZhong << "" << "0" << "0";
    // 加钟 kinds consume no booking, even when their old kind matches the booking's type.
    QTest::newRow("留牌加钟 consumes none") << "104" << ShiftKind::LiuPaiJz << ShiftKind::OutsideLiuPaiJz << "0" << "0";
    QTest::newRow("Call钟加钟 consumes none") << "105" << ShiftKind::CallZhongJz << ShiftKind::CallZhong << "0" << "0";
    QTest::newRow("轮钟 consumes none") << "104" << ShiftKind::LunZhong << "" << "0" << "0";
}

void TestRotationQueue::bookingConsumed()
{
    QFETCH(QString, waiter);
    QFETCH(QString, nowShift);
    QFETCH(QString, oldShift);
    QFETCH(QString, outside);
    QFETCH(QString, called);
    QueueDesk &d = *m_desk;
    RotationQueue(*d.db, d.clock).QueueWaiterOnAssign(kBusiness, plateService(d.sample.footQueue, waiter, nowShift, oldShift));
    QCOMPARE(d.bookingStatus(d.sample.outsideBooking), outside);
    QCOMPARE(d.bookingStatus(d.sample.calledBooking), called);
    // The place booking stays booked in every row, whichever kind is dispatched.
    QCOMPARE(d.bookingStatus(d.sample.placeBooking), ClientOrderStatus::Booked);
}

// Two locked outside bookings of 101, who also stands in the body queue,
// which follows the serving queue: the earlier becomes effective, and the
// other queue consumes no second one.
void TestRotationQueue::oneBookingPerDispatch()
{
    QueueDesk &d = *m_desk;
    d.setRules({{"OtherWaiterGroupOrder", "FP"}, {"isWaiterEndTimeOrder", "p"}});
    // Each call saves a booking of 101 and then forces its status to '3', the status the later
    // comparisons read as Locked.
    auto book = [&](const QString &date, const QString &time) {
        Reservation r;
        r.WaiterAreaCode = QStringLiteral("101");
        r.OrderDate = date;
        r.OrderTime = time;
        const qint64 key = *saveReservation(*d.db, r, 30);
        // The status is set by key so that only this booking is changed.
        d.db->exec(QStringLiteral("UPDATE Cs_ClientOrderLog SET Status = '3' WHERE OpLsh = ?"), {key});
        return key;
    };
    const qint64 later = book(QStringLiteral("2024-03-05"), QStringLiteral("09:00"));
    // Saved second but dated earliest, so the pick depends on date and time, not on the order of
    // saving.
    const qint64 earlier = book(QStringLiteral("2024-03-04"), QStringLiteral("20:00"));
    const qint64 tomorrow = book(QStringLiteral("2024-03-06"), QStringLiteral("09:00"));
    RotationQueue(*d.db, d.clock).QueueWaiterOnAssign(kBusiness, plateService(d.sample.footQueue, QStringLiteral("101"), ShiftKind::LiuPai,
                                                                         ShiftKind::OutsideLiuPai));
    // Only the earliest booking, from the day before the business day, becomes effective. The
    // later one that day and the one the day after stay locked.
    QCOMPARE(d.bookingStatus(earlier), ClientOrderStatus::Effective);
    QCOMPARE(d.bookingStatus(later), ClientOrderStatus::Locked);
    QCOMPARE(d.bookingStatus(tomorrow), ClientOrderStatus::Locked);
    // 101 did move in the body queue under FP, yet the assertions above show that no second
    // booking was consumed there.
    QCOMPARE(d.plate(d.sample.bodyQueue, QStringLiteral("101")).SvrOrder, 3);
    // init only resets statuses, so these rows must be deleted to keep later cases from seeing
    // extra bookings of 101.
    d.db->exec(QStringLiteral("DELETE FROM Cs_ClientOrderLog WHERE OpLsh IN (?, ?, ?)"), {later, earlier, tomorrow});
}

// A placement with renumbering runs the same statements in a queue of 10
// plates as in one of 60.
void TestRotationQueue::placementStatementsDoNotGrowWithQueue()
{
    QueueDesk &d = *m_desk;
    auto statementsFor = [&](int plates) {
        QStringList list;
        for (int i = 1; i <= plates; ++i)
            list << QStringLiteral("W%1:%2%3").arg(i).arg(i).arg(i % 7 == 0 ? QStringLiteral(":66") : QString());
        d.setQueue(QStringLiteral("Q"), list.join(QLatin1Char(' ')));
        RotationQueue q(*d.db, d.clock);
        q.QueueWaiterOnAssign(kBusiness, plateService(QStringLiteral("Q"), QStringLiteral("W1"), ShiftKind::LunZhong));
        // The status check confirms that the placement really happened; a placement that did
        // nothing would pass the count test trivially.
        return std::make_pair(q.statementCount(), d.plate(QStringLiteral("Q"), QStringLiteral("W1")).SvrStatus);
    };
    const auto small = statementsFor(10);
    const auto large = statementsFor(60);
    QCOMPARE(small.second, 1);
    QCOMPARE(large.second, 1);
    // The count of statements issued by this RotationQueue instance is equal for 10 and 60 plates,
    // so the renumbering pass cannot issue one statement per plate.
    QCOMPARE(small.first, large.first);
}

QTEST_GUILESS_MAIN(TestRotationQueue)
#include "tst_rotationqueue.moc"
