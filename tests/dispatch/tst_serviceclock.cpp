// The clock of service lines: start and stop of technician lines and timed
// items with every refusal, the stop after midnight, the add clock (line
// values, kinds, price, commission, links, the plate set serving again),
// the add-time steps and a whole service with an add clock.
#include "tests/dispatch/ChoiceFixture.h"

#include "dispatch/QueueKinds.h"
#include "dispatch/ServiceClock.h"
#include "orders/OrderLineDefaults.h"

#include <QTest>

using namespace lumba;
using namespace lumba::dispatch;
using namespace lumba::test;
using orders::OrderLine;

// QTest runs these private slots in declaration order. Each slot ending in _data supplies the rows
// for the slot of the same name without that suffix, and init runs before every test function.
class TestServiceClock : public QObject
{
    Q_OBJECT
private slots:
    // The LUMBA_REQUIRE_DB check runs here, before any test builds a ChoiceDesk fixture.
    void init() { LUMBA_REQUIRE_DB(); }
    void startRefusals_data();
    void startRefusals();
    void stopRefusals_data();
    void stopRefusals();
    void startTechnicianLine_data();
    void startTechnicianLine();
    void startTimedItem();
    void startAgainTakesTimesAnew();
    void stopTechnicianLine();
    void stopTimedItemAfterMidnight();
    void stopTimedItemNeverStarted();
    void stopTimedLineWithoutTechnician();
    void stopEndedElsewhere();
    void addClockRefusals_data();
    void addClockRefusals();
    void addClockLineValues();
    void addClockKinds_data();
    void addClockKinds();
    void addClockPromotion();
    void addClockItemOrParentGone();
    void plateRevival_data();
    void plateRevival();
    void addTimeStart();
    void addTimeBookingDue();
    void addTimeConfirm_data();
    void addTimeConfirm();
    void serviceWithAddClock();
};

namespace {

// The 'y' and 'n' values that the order line's flag fields carry.
const QString y = QStringLiteral("y");
const QString n = QStringLiteral("n");

// The foot line served by 101 in turn (轮钟), written; started when asked.
OrderLine served(ChoiceDesk &d, bool started, const QString &status = QStringLiteral("1"))
{
    // Starts from the fixture's foot line. Only the technician, shift, start flag, times and
    // status are changed.
    OrderLine l = d.footLine();
    l.WaiterCode = QStringLiteral("101");
    l.WaiterName = QStringLiteral("李娜");
    l.NowShift = ShiftKind::LunZhong;
    l.WaiterQiZhongFlag = started ? y : n;
    // A started line gets a 09:00–10:00 span. Later tests rely on it: a restart replaces it, and
    // an add clock begins at its 10:00 end. An unstarted line carries 00:00 in both times.
    l.SvrStartTime = started ? QStringLiteral("09:00") : QStringLiteral("00:00");
    l.SvrEndTime = started ? QStringLiteral("10:00") : QStringLiteral("00:00");
    l.Status = status;
    // The line is written before the plate is touched, so the database holds it when commands
    // reread it.
    orders::updateOrderLine(d.db(), l);
    // The plate turns ServingInTurn only for a started line with status "1". An ended parent
    // (status "2") leaves the plate for the test to set itself.
    if (started && status == QLatin1String("1"))
        d.setStatus(d.sample.footQueue, l.WaiterCode, WaiterSvrStatus::ServingInTurn, ShiftKind::LunZhong);
    return l;
}

// A timed item (TIM) without technician, ordered at 21:00.
OrderLine timedItem(ChoiceDesk &d)
{
    OrderLine l = d.footLine();
    // A timed kind with no technician, no shift rule and no group. Start and stop then take the
    // timed-item path (statuses 77 and 88) instead of moving a plate.
    l.DishTypeFlag = orders::LineKind::Timed;
    l.DishSN = QStringLiteral("T01");
    l.DishName = QStringLiteral("包厢计时");
    l.isNeedWaiter = l.isShiftRule = n;
    l.WaiterGroupID.clear();
    l.TimeMuch = 0;
    // The 21:00 start written at ordering survives a stop that never had a start (see
    // stopTimedItemNeverStarted). The end is left empty.
    l.SvrStartTime = QStringLiteral("21:00");
    l.SvrEndTime.clear();
    orders::updateOrderLine(d.db(), l);
    return l;
}

OrderLine stored(ChoiceDesk &d, const OrderLine &l)
{
    // Rereads the line by its BuyItemLsh so that asserts see what the commands wrote, not the
    // test's local copy. The result is dereferenced, so the line must exist.
    return *orders::readOrderLine(d.db(), l.BuyItemLsh);
}

void at(ChoiceDesk &d, int day, int hour, int minute)
{
    // Days are in March 2024. The tests treat day 5 as the business date "2024-03-05" that they
    // pass to stop.
    d.ws.clock.set(QDateTime(QDate(2024, 3, day), QTime(hour, minute)));
}

// A line of the state table: kind, flags and status, as the grid has it.
OrderLine stateLine(const QString &kind, const QString &isTime, const QString &checkedOut, const QString &needWaiter,
                    const QString &waiter, const QString &status, const QString &started)
{
    // Every other field keeps its default. These lines feed the refusal functions directly and are
    // never written to the database.
    OrderLine l;
    l.DishTypeFlag = kind;
    l.isTime = isTime;
    l.isCheckOut = checkedOut;
    l.isNeedWaiter = needWaiter;
    l.WaiterCode = waiter;
    l.Status = status;
    l.WaiterQiZhongFlag = started;
    return l;
}

void stateColumns()
{
    // The column order must match the row streams and fetchStateLine. The refusal column comes
    // last, and an empty refusal means the action is allowed.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("isTime");
    QTest::addColumn<QString>("checkedOut");
    QTest::addColumn<QString>("needWaiter");
    QTest::addColumn<QString>("waiter");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("started");
    QTest::addColumn<QString>("refusal");
}

OrderLine fetchStateLine()
{
    // QFETCH only works inside a running data-driven test, so this helper is called only from
    // startRefusals and stopRefusals. Each of them fetches the refusal column itself.
    QFETCH(QString, kind);
    QFETCH(QString, isTime);
    QFETCH(QString, checkedOut);
    QFETCH(QString, needWaiter);
    QFETCH(QString, waiter);
    QFETCH(QString, status);
    QFETCH(QString, started);
    return stateLine(kind, isTime, checkedOut, needWaiter, waiter, status, started);
}

} // namespace

void TestServiceClock::startRefusals_data()
{
    stateColumns();
    // kind, isTime, settled, needs technician, technician, status, started
    QTest::newRow("not timed") << "NOR" << "n" << "n" << "y" << "101" << "1" << "n" << clocktext::NotTimed;
    // The isTime flag 'n' is refused as NotTimed even though the line is also settled. So the
    // not-timed check comes before the settled check.
    QTest::newRow("not timed before settled") << "TIM" << "n" << "y" << "n" << "" << "1" << "n" << clocktext::NotTimed;
    QTest::newRow("settled") << "NOR" << "y" << "y" << "y" << "101" << "1" << "n" << clocktext::Settled;
    // On a TIM line, status 77 is refused as already started and status 88 as stopped. Only status
    // 1 may start.
    QTest::newRow("TIM started") << "TIM" << "y" << "n" << "n" << "" << "77" << "y" << clocktext::Started;
    QTest::newRow("TIM stopped") << "TIM" << "y" << "n" << "n" << "" << "88" << "y" << clocktext::Stopped;
    QTest::newRow("TIM ordered") << "TIM" << "y" << "n" << "n" << "" << "1" << "n" << "";
    // A timed NOR line that needs no technician cannot be started at all.
    // stopTimedLineWithoutTechnician shows it can still be stopped.
    QTest::newRow("timed, no technician needed") << "NOR" << "y" << "n" << "n" << "" << "1" << "n" << clocktext::NotTimed;
    QTest::newRow("no technician yet") << "NOR" << "y" << "n" << "y" << "" << "1" << "n" << clocktext::NoTechnician;
    // Status "2" on a technician line is refused as Stopped, whatever the start flag says.
    QTest::newRow("ended") << "NOR" << "y" << "n" << "y" << "101" << "2" << "y" << clocktext::Stopped;
    QTest::newRow("ordered") << "NOR" << "y" << "n" << "y" << "101" << "1" << "n" << "";
    // A line already started may start again. The times are taken anew, as
    // startAgainTakesTimesAnew checks.
    QTest::newRow("running may start again") << "NOR" << "y" << "n" << "y" << "101" << "1" << "y" << "";
}

void TestServiceClock::startRefusals()
{
    QFETCH(QString, refusal);
    const OrderLine l = fetchStateLine();
    // The pure check runs first. Allowed rows end there, because running the command on them would
    // change the line.
    QCOMPARE(clockStartRefusal(l), refusal);
    if (refusal.isEmpty())
        return;
    // Through the command: the line in the database stays as it was.
    ChoiceDesk d;
    // The line starts unstarted, so served leaves the plate of 101 idle. That is the state the
    // final assert expects to survive.
    OrderLine written = served(d, false);
    // Copies the row's flags onto the real line, so the command sees the same state as the pure
    // check.
    written.DishTypeFlag = l.DishTypeFlag;
    written.isTime = l.isTime;
    written.isCheckOut = l.isCheckOut;
    written.isNeedWaiter = l.isNeedWaiter;
    written.WaiterCode = l.WaiterCode;
    written.Status = l.Status;
    written.WaiterQiZhongFlag = l.WaiterQiZhongFlag;
    orders::updateOrderLine(d.db(), written);
    // The command must give the same refusal text, report not done, and leave the line's start,
    // status and plate untouched.
    const ClockOutcome out = ServiceClock(d.db(), d.ws.clock).start(written);
    QCOMPARE(out.refusal, refusal);
    QVERIFY(!out.done);
    const OrderLine after = stored(d, written);
    QCOMPARE(after.SvrStartTime, written.SvrStartTime);
    QCOMPARE(after.Status, written.Status);
    QCOMPARE(d.status(d.sample.footQueue, QStringLiteral("101")), WaiterSvrStatus::Idle);
}

void TestServiceClock::stopRefusals_data()
{
    stateColumns();
    QTest::newRow("not timed") << "NOR" << "n" << "n" << "y" << "101" << "1" << "y" << clocktext::NotTimed;
    QTest::newRow("settled") << "TIM" << "y" << "y" << "n" << "" << "77" << "y" << clocktext::Settled;
    QTest::newRow("TIM stopped") << "TIM" << "y" << "n" << "n" << "" << "88" << "y" << clocktext::Stopped;
    // A TIM at 77 may stop. A TIM still at 1 may stop too, without ever starting.
    QTest::newRow("TIM running") << "TIM" << "y" << "n" << "n" << "" << "77" << "y" << "";
    QTest::newRow("TIM never started") << "TIM" << "y" << "n" << "n" << "" << "1" << "n" << "";
    // A timed item that needs a technician but has none gets StopNoTechnician, a different text
    // from the NoTechnician used for NOR lines.
    QTest::newRow("TIM with technician missing") << "TIM" << "y" << "n" << "y" << "" << "77" << "y"
                                                 << clocktext::StopNoTechnician;
    QTest::newRow("never started") << "NOR" << "y" << "n" << "y" << "101" << "1" << "n" << clocktext::NotStarted;
    // A line never started is refused as NotStarted even without a technician, so that check comes
    // before the technician check.
    QTest::newRow("not started before technician") << "NOR" << "y" << "n" << "y" << "" << "1" << "n"
                                                   << clocktext::NotStarted;
    QTest::newRow("no technician") << "NOR" << "y" << "n" << "y" << "" << "1" << "y" << clocktext::NoTechnician;
    QTest::newRow("running") << "NOR" << "y" << "n" << "y" << "101" << "1" << "y" << "";
    // Status "2" is refused as Stopped.
    QTest::newRow("already ended") << "NOR" << "y" << "n" << "y" << "101" << "2" << "y" << clocktext::Stopped;
    // A timed line that needs no technician may stop without having started.
    QTest::newRow("timed without technician") << "NOR" << "y" << "n" << "n" << "" << "1" << "n" << "";
}

void TestServiceClock::stopRefusals()
{
    QFETCH(QString, refusal);
    // Only the pure check runs here. The stop command's refusals are exercised in
    // stopTimedItemNeverStarted and stopEndedElsewhere.
    QCOMPARE(clockStopRefusal(fetchStateLine()), refusal);
}

void TestServiceClock::startTechnicianLine_data()
{
    QTest::addColumn<QTime>("now");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("end");
    // The end is the start plus TimeMuch × Number minutes, wrapping at midnight. For example,
    // 23:40 + 45 × 2 = 90 minutes gives 01:10.
    QTest::newRow("morning") << QTime(9, 5) << 60 << 1.0 << "10:05";
    QTest::newRow("past midnight") << QTime(23, 40) << 45 << 2.0 << "01:10";
    // 45 × 1.5 = 67.5 minutes, shown as 11:08. In the next row, 25 × 1.5 = 37.5 minutes, shown as
    // 10:38.
    QTest::newRow("a fraction rounds, a half to even") << QTime(10, 0) << 45 << 1.5 << "11:08";
    QTest::newRow("a fraction below the half") << QTime(10, 0) << 25 << 1.5 << "10:38";
}

void TestServiceClock::startTechnicianLine()
{
    QFETCH(QTime, now);
    QFETCH(int, minutes);
    QFETCH(double, number);
    QFETCH(QString, end);
    ChoiceDesk d;
    // An unstarted line, so the plate is idle and the start itself must set it to ServingInTurn.
    OrderLine l = served(d, false);
    l.TimeMuch = minutes;
    l.Number = number;
    orders::updateOrderLine(d.db(), l);
    d.ws.clock.set(QDateTime(QDate(2024, 3, 6), now));

    // The same line copy is passed to the command whose result the asserts below read back.
    const ClockOutcome out = ServiceClock(d.db(), d.ws.clock).start(l);
    QVERIFY(out.refusal.isEmpty());
    QVERIFY(out.done);
    const OrderLine s = stored(d, l);
    const QString start = now.toString(QStringLiteral("HH:mm"));
    QCOMPARE(s.SvrStartTime, start);
    QCOMPARE(s.SvrEndTime, end);
    QCOMPARE(s.WaiterQiZhongFlag, y);
    QCOMPARE(s.BuyDishDate, QStringLiteral("2024-03-06")); // the calendar date of the start
    // A technician line keeps status "1" when started, unlike a timed item, which moves to 77.
    QCOMPARE(s.Status, QStringLiteral("1"));
    // The outcome carries the updated line, so the caller has the computed end without rereading
    // it.
    QCOMPARE(out.line.SvrEndTime, end);
    // The plate shows the service.
    const WaiterPlate p = *readPlate(d.db(), d.sample.footQueue, QStringLiteral("101"));
    QCOMPARE(p.SvrStatus, WaiterSvrStatus::ServingInTurn);
    // The plate time is "start-end", for example "09:05-10:05" in the morning row. The hand ID is
    // the line's place A01.
    QCOMPARE(p.SvrTime, start + QLatin1Char('-') + end);
    QCOMPARE(p.SvrHandID, QStringLiteral("A01"));
    QCOMPARE(p.Memo, QStringLiteral("足疗"));
}

void TestServiceClock::startTimedItem()
{
    ChoiceDesk d;
    const OrderLine l = timedItem(d);
    at(d, 5, 21, 10);
    // Started at 21:10 on day 5. This replaces the 21:00 written at ordering.
    QVERIFY(ServiceClock(d.db(), d.ws.clock).start(l).done);
    const OrderLine s = stored(d, l);
    QCOMPARE(s.Status, QStringLiteral("77"));
    QCOMPARE(s.SvrStartTime, QStringLiteral("21:10"));
    QCOMPARE(s.SvrEndTime, QString()); // a timed item has no planned end
    QCOMPARE(s.WaiterQiZhongFlag, y);
    // A second start is refused, also when the grid still shows it ordered.
    const ClockOutcome again = ServiceClock(d.db(), d.ws.clock).start(l);
    QVERIFY(!again.done);
    QCOMPARE(again.refusal, clocktext::Started);
}

void TestServiceClock::startAgainTakesTimesAnew()
{
    ChoiceDesk d;
    const OrderLine l = served(d, true);
    at(d, 5, 9, 30);
    // The stored line was already 09:00–10:00. Restarting at 09:30 replaces both times, keeping
    // the same 60-minute span.
    QVERIFY(ServiceClock(d.db(), d.ws.clock).start(l).done);
    const OrderLine s = stored(d, l);
    QCOMPARE(s.SvrStartTime, QStringLiteral("09:30"));
    QCOMPARE(s.SvrEndTime, QStringLiteral("10:30"));

    // The clock room starts a clock once: a line started meanwhile (here
    // by the order window at 09:30) keeps its times.
    const OrderLine shown = l; // as a screen loaded it, before that start
    at(d, 5, 9, 40);
    // Restart::Refused makes writeStart refuse a line that the database already shows as started.
    // Plain start allowed the restart above.
    const ClockOutcome again = ServiceClock(d.db(), d.ws.clock).writeStart(shown, Restart::Refused);
    QVERIFY(!again.done);
    QCOMPARE(stored(d, l).SvrStartTime, QStringLiteral("09:30"));
    QCOMPARE(stored(d, l).SvrEndTime, QStringLiteral("10:30"));
}

void TestServiceClock::stopTechnicianLine()
{
    ChoiceDesk d;
    const OrderLine l = served(d, true);
    at(d, 5, 9, 58);
    // The first argument is the business date, and it lands in WaiterBanCiID on this technician
    // line.
    const ClockOutcome out = ServiceClock(d.db(), d.ws.clock).stop(QStringLiteral("2024-03-05"), l);
    QVERIFY(out.done);
    const OrderLine s = stored(d, l);
    QCOMPARE(s.Status, QStringLiteral("2"));
    QCOMPARE(s.Memo, QStringLiteral("落钟"));
    QCOMPARE(s.WaiterBanCiID, QStringLiteral("2024-03-05"));
    // The end is the actual stop time 09:58, not the planned 10:00. The start stays at 09:00.
    QCOMPARE(s.SvrEndTime, QStringLiteral("09:58"));
    QCOMPARE(s.SvrStartTime, QStringLiteral("09:00"));
    // The technician is back in the queue, idle.
    QCOMPARE(d.status(d.sample.footQueue, QStringLiteral("101")), WaiterSvrStatus::Idle);
}

void TestServiceClock::stopTimedItemAfterMidnight()
{
    ChoiceDesk d;
    const OrderLine l = timedItem(d);
    at(d, 5, 23, 30);
    QVERIFY(ServiceClock(d.db(), d.ws.clock).start(l).done);
    at(d, 6, 0, 10);
    // The stop at 00:10 on day 6 is given business date 2024-03-05. The stored line is passed, so
    // it carries the 23:30 start.
    QVERIFY(ServiceClock(d.db(), d.ws.clock).stop(QStringLiteral("2024-03-05"), stored(d, l)).done);
    const OrderLine s = stored(d, l);
    QCOMPARE(s.Status, QStringLiteral("88"));
    // BuyDishDate keeps the start's date. The stop's calendar date goes to ParentBuyItemSN and
    // WaiterBanCiID.
    QCOMPARE(s.BuyDishDate, QStringLiteral("2024-03-05"));
    QCOMPARE(s.SvrStartTime, QStringLiteral("23:30"));
    // The stop date is the new calendar day, so the price covers the time across midnight.
    QCOMPARE(s.ParentBuyItemSN, QStringLiteral("2024-03-06"));
    QCOMPARE(s.SvrEndTime, QStringLiteral("00:10"));
    QCOMPARE(s.WaiterBanCiID, QStringLiteral("2024-03-06"));
    QCOMPARE(s.Memo, QStringLiteral("落钟"));
}

void TestServiceClock::stopTimedItemNeverStarted()
{
    ChoiceDesk d;
    const OrderLine l = timedItem(d);
    at(d, 5, 22, 0);
    // Never started, stopped at 22:00. The stop still succeeds and moves the line to 88.
    QVERIFY(ServiceClock(d.db(), d.ws.clock).stop(QStringLiteral("2024-03-05"), l).done);
    const OrderLine s = stored(d, l);
    QCOMPARE(s.Status, QStringLiteral("88"));
    QCOMPARE(s.SvrStartTime, QStringLiteral("21:00")); // the start written when it was ordered
    QCOMPARE(s.SvrEndTime, QStringLiteral("22:00"));
    // The stop's calendar date is written even when it is the same day as the order.
    QCOMPARE(s.ParentBuyItemSN, QStringLiteral("2024-03-05"));
    // Stopped once: the second stop is refused and changes nothing.
    at(d, 5, 22, 30);
    // Passing the stale copy at status 1 is still refused, because the stored line is at 88. The
    // end stays 22:00.
    const ClockOutcome again = ServiceClock(d.db(), d.ws.clock).stop(QStringLiteral("2024-03-05"), l);
    QCOMPARE(again.refusal, clocktext::Stopped);
    QCOMPARE(stored(d, l).SvrEndTime, QStringLiteral("22:00"));
}

void TestServiceClock::stopTimedLineWithoutTechnician()
{
    ChoiceDesk d;
    OrderLine l = served(d, false);
    // The line needs no technician and has none, but has a 09:00 start, matching the "timed
    // without technician" stop row.
    l.isNeedWaiter = l.isShiftRule = n;
    l.WaiterCode.clear();
    l.SvrStartTime = QStringLiteral("09:00");
    orders::updateOrderLine(d.db(), l);
    // 101 serves elsewhere: his plate must not move.
    d.setStatus(d.sample.footQueue, QStringLiteral("101"), WaiterSvrStatus::ServingInTurn, ShiftKind::LunZhong);
    // It cannot be started here.
    QCOMPARE(ServiceClock(d.db(), d.ws.clock).start(l).refusal, clocktext::NotTimed);
    at(d, 5, 9, 45);
    // The stop succeeds with status "2" and end 09:45. With no technician on the line, the plate
    // of 101 keeps ServingInTurn.
    QVERIFY(ServiceClock(d.db(), d.ws.clock).stop(QStringLiteral("2024-03-05"), l).done);
    const OrderLine s = stored(d, l);
    QCOMPARE(s.Status, QStringLiteral("2"));
    QCOMPARE(s.SvrEndTime, QStringLiteral("09:45"));
    QCOMPARE(d.status(d.sample.footQueue, QStringLiteral("101")), WaiterSvrStatus::ServingInTurn);
}

void TestServiceClock::stopEndedElsewhere()
{
    // The grid still shows the line running; another workstation ended it.
    ChoiceDesk d;
    const OrderLine l = served(d, true);
    at(d, 5, 9, 50);
    // The first stop ends the line at 09:50 and frees the plate.
    QVERIFY(ServiceClock(d.db(), d.ws.clock).stop(QStringLiteral("2024-03-05"), l).done);
    // The technician takes the next guest.
    d.setStatus(d.sample.footQueue, QStringLiteral("101"), WaiterSvrStatus::ServingInTurn, ShiftKind::LunZhong);
    at(d, 5, 10, 20);
    // l still shows status 1 and running. The stop is refused from the stored status "2", so
    // neither the 09:50 end nor the plate's new service is overwritten.
    const ClockOutcome again = ServiceClock(d.db(), d.ws.clock).stop(QStringLiteral("2024-03-05"), l);
    QVERIFY(!again.done);
    QCOMPARE(again.refusal, clocktext::Stopped);
    QCOMPARE(stored(d, l).SvrEndTime, QStringLiteral("09:50"));
    QCOMPARE(d.status(d.sample.footQueue, QStringLiteral("101")), WaiterSvrStatus::ServingInTurn);
}

void TestServiceClock::addClockRefusals_data()
{
    QTest::addColumn<QString>("settled");
    QTest::addColumn<QString>("needWaiter");
    QTest::addColumn<QString>("waiter");
    QTest::addColumn<QString>("nowShift");
    QTest::addColumn<QString>("started");
    QTest::addColumn<QString>("refusal");
    // Rows check each refusal in turn, with the current shift (NowShift) as an extra column.
    QTest::newRow("settled") << "y" << "y" << "101" << "轮钟" << "y" << clocktext::Settled;
    // A line needing no technician gets AddNoWaiterNeeded, even though it has a technician code.
    QTest::newRow("no technician needed") << "n" << "n" << "101" << "轮钟" << "y" << clocktext::AddNoWaiterNeeded;
    QTest::newRow("no technician") << "n" << "y" << "" << "轮钟" << "y" << clocktext::AddNoTechnician;
    // Each add-clock kind as the current shift is refused as AddOnAddClock. The UTF-8 literal
    // serves both as the row name and, through fromUtf8, as the value.
    for (const char *kind : {"轮钟加钟", "跳牌加钟", "留牌加钟", "点钟加钟", "Call钟加钟"})
        QTest::newRow(kind) << "n" << "y" << "101" << QString::fromUtf8(kind) << "y" << clocktext::AddOnAddClock;
    // A line not yet started cannot be extended.
    QTest::newRow("not started") << "n" << "y" << "101" << "轮钟" << "n" << clocktext::AddNotStarted;
    // A started line that is not an add clock is allowed.
    QTest::newRow("running") << "n" << "y" << "101" << "点钟" << "y" << "";
}

void TestServiceClock::addClockRefusals()
{
    QFETCH(QString, settled);
    QFETCH(QString, needWaiter);
    QFETCH(QString, waiter);
    QFETCH(QString, nowShift);
    QFETCH(QString, started);
    QFETCH(QString, refusal);
    // A timed NOR line at status "1". NowShift is set afterwards because stateLine has no
    // parameter for it.
    OrderLine l = stateLine(QStringLiteral("NOR"), y, settled, needWaiter, waiter, QStringLiteral("1"), started);
    l.NowShift = nowShift;
    QCOMPARE(addClockRefusal(l), refusal);
}

namespace {

orders::OrderPlace placeOf(ChoiceDesk &d, const OrderLine &l)
{
    // The line's identifiers plus fixed values that reappear on the draft. handStatus becomes
    // isReBuyItem, ShiftName becomes RiceMarketName, OperatorName becomes Operator, and
    // OperatorCode becomes AdminCode.
    orders::OrderPlace p;
    p.KTSN = l.KTSN;
    p.YKSN = l.YKSN;
    p.RoomDetailSN = l.RoomDetailSN;
    p.RoomDetailName = l.RoomDetailName;
    p.DiningRoomSN = QStringLiteral("R01");
    p.DishCardSn = l.DishCardSn;
    p.handStatus = QStringLiteral("3");
    p.CurPosName = QStringLiteral("TESTPC");
    p.HotelID = QStringLiteral("01");
    p.BusinessDate = QStringLiteral("2024-03-05");
    p.ShiftName = QStringLiteral("早班");
    p.OperatorCode = QStringLiteral("002");
    p.OperatorName = QStringLiteral("收银员");
    // now comes from the fixture clock, so the draft's BuyDishDate and BuyDishTime follow the last
    // at() call.
    p.now = d.ws.clock.now();
    return p;
}

AddClockDraft draftFor(ChoiceDesk &d, const OrderLine &parent, const QString &openTime = QStringLiteral("08:50"))
{
    AddClockRequest r;
    r.at = placeOf(d, parent);
    r.selected = parent;
    // The hand's opening time, 08:50 by default. addClockPromotion shows it decides whether a
    // promotion applies.
    r.handOpenTime = openTime;
    return AddClock(d.db(), d.ws.clock).draft(r);
}

} // namespace

void TestServiceClock::addClockLineValues()
{
    ChoiceDesk d;
    // isJzCanAgio 'n' makes the add-clock line non-discountable.
    d.setRules({{QStringLiteral("isJzCanAgio"), n}});
    const OrderLine parent = served(d, true);
    at(d, 5, 9, 40);
    const AddClockDraft draft = draftFor(d, parent);
    QVERIFY(draft.ok());
    const OrderLine &l = draft.line;
    // The draft gets a fresh key of its own and points back to the parent through ParentBuyItemSN.
    QVERIFY(!l.BuyItemLsh.isEmpty());
    QVERIFY(l.BuyItemLsh != parent.BuyItemLsh);
    QCOMPARE(l.ParentBuyItemSN, parent.BuyItemLsh);
    QCOMPARE(l.KTSN, parent.KTSN);
    QCOMPARE(l.RoomDetailSN, QStringLiteral("A01"));
    // RoomID takes the parent's RoomDetailName, while RoomDetailSN stays A01.
    QCOMPARE(l.RoomID, parent.RoomDetailName);
    QCOMPARE(l.isReBuyItem, QStringLiteral("3")); // the hand's status
    QCOMPARE(l.RiceMarketName, QStringLiteral("早班"));
    QCOMPARE(l.DishSN, d.sample.footItem);
    QCOMPARE(l.DishTypeFlag, QStringLiteral("NOR"));
    QCOMPARE(l.MokuanID, QStringLiteral("SN"));
    QCOMPARE(l.Status, QStringLiteral("1"));
    QCOMPARE(l.Number, 1.0);
    QCOMPARE(l.UnitID, QStringLiteral("钟"));
    QCOMPARE(l.ShiftClockNumber, 1.0);
    QCOMPARE(l.Price, Money::fromYuan(49)); // JzPrice
    QCOMPARE(l.OldPrice, Money::fromYuan(49));
    QCOMPARE(l.isTePrice, n);
    QCOMPARE(l.isAgio, n); // isJzCanAgio 'n'
    QCOMPARE(l.AgioRate, 1.0);
    QCOMPARE(l.WaiterCode, QStringLiteral("101"));
    QCOMPARE(l.WaiterName, QStringLiteral("李娜"));
    QCOMPARE(l.WaiterGroupID, d.sample.footQueue);
    QCOMPARE(l.isTime, y);
    QCOMPARE(l.isShiftRule, y);
    QCOMPARE(l.isNeedWaiter, y);
    QCOMPARE(l.isWaiterPay, QStringLiteral("XM"));
    // NowShift becomes the add-clock kind, and OldShift keeps the parent's current shift.
    QCOMPARE(l.NowShift, ShiftKind::LunZhongJz);
    QCOMPARE(l.OldShift, ShiftKind::LunZhong);
    QCOMPARE(l.WaiterPayMoney, Money::fromYuan(10)); // JzPercentage of the item
    QCOMPARE(l.TimeMuch, 30);                        // AddClockMinute
    QCOMPARE(l.SvrStartTime, QStringLiteral("10:00")); // the parent's end
    QCOMPARE(l.WaiterPzTime, QStringLiteral("10:00"));
    // The end stays empty until confirmAddClockLine computes it.
    QCOMPARE(l.SvrEndTime, QString());
    QCOMPARE(l.WaiterQiZhongFlag, y);
    QCOMPARE(l.isZFAudio, y);
    QCOMPARE(l.isZFInform, y);
    QCOMPARE(l.isZFPrint, y);
    QCOMPARE(l.isInphase, n);
    // The date and time are the clock's 09:40 on day 5, matching the place's business date.
    QCOMPARE(l.BuyDishDate, QStringLiteral("2024-03-05"));
    QCOMPARE(l.BuyDishTime, QStringLiteral("09:40"));
    QCOMPARE(l.BusinessDate, QStringLiteral("2024-03-05"));
    QCOMPARE(l.Operator, QStringLiteral("收银员"));
    QCOMPARE(l.AdminCode, QStringLiteral("002"));
    QCOMPARE(l.CurPosName, QStringLiteral("TESTPC"));
    QCOMPARE(l.Memo, QString());
    // Nothing is written before the dialog.
    QVERIFY(!orders::readOrderLine(d.db(), l.BuyItemLsh));
    // With isJzCanAgio 'y' the add-clock line may be discounted.
    d.setRules({{QStringLiteral("isJzCanAgio"), y}});
    // Only the rule changed here, and isAgio follows it.
    QCOMPARE(draftFor(d, parent).line.isAgio, y);

    // A line that is not timed: no length and no start.
    OrderLine untimed = parent;
    // With isTime 'n', the draft gets TimeMuch 0 and empty start and planned times.
    untimed.isTime = n;
    orders::updateOrderLine(d.db(), untimed);
    const OrderLine u = draftFor(d, untimed).line;
    QCOMPARE(u.TimeMuch, 0);
    QCOMPARE(u.SvrStartTime, QString());
    QCOMPARE(u.WaiterPzTime, QString());
}

void TestServiceClock::addClockKinds_data()
{
    QTest::addColumn<QString>("nowShift");
    QTest::addColumn<QString>("oldShift");
    QTest::addColumn<QString>("newNow");
    QTest::addColumn<QString>("newOld");
    QTest::addColumn<int>("commission");
    // Columns: parent NowShift, parent OldShift, expected new NowShift, new OldShift, and
    // commission in yuan. 轮钟 and 跳牌 pay 10, 点钟 and Call钟 pay 12, 留牌 pays 11.
    QTest::newRow("轮钟") << "轮钟" << "" << "轮钟加钟" << "轮钟" << 10;
    // The parent's OldShift "x" is dropped here; the new OldShift is simply the parent's current
    // shift.
    QTest::newRow("跳牌") << "跳牌" << "x" << "跳牌加钟" << "跳牌" << 10;
    QTest::newRow("点钟") << "点钟" << "" << "点钟加钟" << "点钟" << 12;
    QTest::newRow("Call钟") << "Call钟" << "" << "Call钟加钟" << "Call钟" << 12;
    // For 留牌, OldShift picks the side: each side's name gets 加钟 appended.
    QTest::newRow("场内留牌") << "留牌" << "场内留牌" << "留牌加钟" << "场内留牌加钟" << 11;
    QTest::newRow("场外留牌") << "留牌" << "场外留牌" << "留牌加钟" << "场外留牌加钟" << 11;
    // A 留牌 of neither side, or any other kind, still drafts, but with an empty kind and zero
    // commission.
    QTest::newRow("留牌 of no side") << "留牌" << "x" << "" << "" << 0;
    QTest::newRow("other kind") << "加钟" << "" << "" << "加钟" << 0;
}

void TestServiceClock::addClockKinds()
{
    QFETCH(QString, nowShift);
    QFETCH(QString, oldShift);
    QFETCH(QString, newNow);
    QFETCH(QString, newOld);
    QFETCH(int, commission);
    ChoiceDesk d;
    OrderLine parent = served(d, true);
    parent.NowShift = nowShift;
    parent.OldShift = oldShift;
    // The parent is written so the stored line agrees with the copy handed to draftFor.
    orders::updateOrderLine(d.db(), parent);
    const AddClockDraft draft = draftFor(d, parent);
    QVERIFY(draft.ok());
    QCOMPARE(draft.line.NowShift, newNow);
    QCOMPARE(draft.line.OldShift, newOld);
    QCOMPARE(draft.line.WaiterPayMoney, Money::fromYuan(commission));
}

void TestServiceClock::addClockPromotion()
{
    ChoiceDesk d;
    // A promotion for the foot item running 22:00 to 02:00, with every weekday flag 'y', price 80
    // and add-clock price 40.
    d.db().exec(QStringLiteral("INSERT INTO CY_PushItem (TePriceLsh, ItemCode, ItemTypeFlg, StartTime, EndTime, isUse, Xq1, Xq2, "
                               "Xq3, Xq4, Xq5, Xq6, Xq7, Price, JzPrice, UnitID) "
                               "VALUES ('P1', ?, 'NOR', '22:00', '02:00', 'y', 'y', 'y', 'y', 'y', 'y', 'y', 'y', 80, 40, '次')"),
                {d.sample.footItem});
    const OrderLine parent = served(d, true);
    // 23:00 falls inside the promotion window.
    at(d, 5, 23, 0);
    // Judged by the hand's opening time (08:50): no promotion.
    QCOMPARE(draftFor(d, parent).line.Price, Money::fromYuan(49));
    // Opened at 22:30: the promotion's add-clock price, no discount.
    const OrderLine l = draftFor(d, parent, QStringLiteral("22:30")).line;
    QCOMPARE(l.Price, Money::fromYuan(40));
    QCOMPARE(l.isTePrice, y);
    // A promotion price is never discounted here: isAgio is 'n' and the rate is 1.0.
    QCOMPARE(l.isAgio, n);
    QCOMPARE(l.AgioRate, 1.0);
    // The unit stays the add-clock unit, not the promotion's UnitID.
    QCOMPARE(l.UnitID, QStringLiteral("钟"));
    // With TeJiaFlag 'y' the present time counts.
    d.setRules({{QStringLiteral("TeJiaFlag"), y}});
    // This call uses the default 08:50 opening time, yet the price is 40, because the clock's
    // 23:00 now decides.
    QCOMPARE(draftFor(d, parent).line.Price, Money::fromYuan(40));
}

void TestServiceClock::addClockItemOrParentGone()
{
    ChoiceDesk d;
    const OrderLine parent = served(d, true);
    // A stopped item still serves unless the screen asks for active items.
    d.db().exec(QStringLiteral("UPDATE CY_DishDetail SET isStop = 'y' WHERE DishSN = ?"), {d.sample.footItem});
    QVERIFY(draftFor(d, parent).ok());
    AddClockRequest active;
    active.at = placeOf(d, parent);
    active.selected = parent;
    // activeItemOnly turns the stopped item into ItemGone.
    active.activeItemOnly = true;
    QCOMPARE(AddClock(d.db(), d.ws.clock).draft(active).refusal, AddClockDraft::Refusal::ItemGone);
    // A cancelled parent gives ParentGone.
    d.db().exec(QStringLiteral("UPDATE CY_BuyDish SET isCancel = 'y' WHERE BuyItemLsh = ?"), {parent.BuyItemLsh});
    QCOMPARE(draftFor(d, parent).refusal, AddClockDraft::Refusal::ParentGone);
    // With the parent still cancelled and the item deleted, the refusal is ItemGone. So the item
    // check comes before the parent check.
    d.db().exec(QStringLiteral("DELETE FROM CY_DishDetail WHERE DishSN = ?"), {d.sample.footItem});
    QCOMPARE(draftFor(d, parent).refusal, AddClockDraft::Refusal::ItemGone);
}

void TestServiceClock::plateRevival_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("revived");
    // The plate states from which finishing an add clock puts the technician back into service.
    // The other states keep the plate as it was.
    QTest::newRow("free") << WaiterSvrStatus::Idle << true;
    QTest::newRow("reserved") << WaiterSvrStatus::Reserved << true;
    QTest::newRow("called reservation") << WaiterSvrStatus::CallReserved << true;
    QTest::newRow("serving another guest") << WaiterSvrStatus::ServingInTurn << false;
    QTest::newRow("requested") << WaiterSvrStatus::Requested << false;
    QTest::newRow("stopped") << WaiterSvrStatus::Stopped << false;
    QTest::newRow("circled") << WaiterSvrStatus::Circled << false;
}

void TestServiceClock::plateRevival()
{
    QFETCH(int, state);
    QFETCH(bool, revived);
    ChoiceDesk d;
    // The parent ended; the plate left outside the rotation so that only
    // the revival can move it.
    OrderLine parent = served(d, true, QStringLiteral("2"));
    parent.isShiftRule = n;
    orders::updateOrderLine(d.db(), parent);
    // "was" marks the shift, so a plate left untouched can be told from one rewritten.
    d.setStatus(d.sample.footQueue, QStringLiteral("101"), state, QStringLiteral("was"));
    at(d, 5, 10, 20);
    AddClockDraft draft = draftFor(d, parent);
    QVERIFY(draft.ok());
    OrderLine added = draft.line;
    // Confirming fills in the end and status before finish writes the line.
    QVERIFY(confirmAddClockLine(added).isEmpty());
    AddClock(d.db(), d.ws.clock).finish(draft.parent, added, {{0, 4, 118}, QStringLiteral("A01")});

    const WaiterPlate p = *readPlate(d.db(), d.sample.footQueue, QStringLiteral("101"));
    if (revived) {
        // The revived plate shows the add clock: start 10:00, the parent's end, plus 30 minutes
        // gives 10:00-10:30. The room ID is cleared.
        QCOMPARE(p.SvrStatus, WaiterSvrStatus::ServingInTurn);
        QCOMPARE(p.SvrShift, ShiftKind::LunZhongJz);
        QCOMPARE(p.SvrTime, QStringLiteral("10:00-10:30"));
        QCOMPARE(p.SvrHandID, QStringLiteral("A01"));
        QCOMPARE(p.SvrRoomID, QString());
        QCOMPARE(p.Memo, QStringLiteral("足疗"));
    } else {
        QCOMPARE(p.SvrStatus, state);
        QCOMPARE(p.SvrShift, QStringLiteral("was"));
    }
    // The links both ways, whatever the plate.
    const OrderLine s = stored(d, parent);
    // Finish marks the parent isInphase 'y' and isZFInform "JZ". It also overwrites the parent's
    // ParentBuyItemSN with the added line's key.
    QCOMPARE(s.isInphase, y);
    QCOMPARE(s.isZFInform, QStringLiteral("JZ"));
    QCOMPARE(s.ParentBuyItemSN, added.BuyItemLsh);
    QCOMPARE(stored(d, added).ParentBuyItemSN, parent.BuyItemLsh);
    // A running parent never revives: the clock room's smaller set too.
    if (state == WaiterSvrStatus::CallReserved) {
        ChoiceDesk e;
        OrderLine p2 = served(e, true, QStringLiteral("2"));
        p2.isShiftRule = n;
        orders::updateOrderLine(e.db(), p2);
        e.setStatus(e.sample.footQueue, QStringLiteral("101"), state, QStringLiteral("was"));
        AddClockDraft d2 = draftFor(e, p2);
        QVERIFY(confirmAddClockLine(d2.line).isEmpty());
        // With this two-value set, the CallReserved plate keeps its state, although the
        // three-value set above revived it.
        AddClock(e.db(), e.ws.clock).finish(d2.parent, d2.line, {{0, 4}, QStringLiteral("A01")});
        QCOMPARE(e.status(e.sample.footQueue, QStringLiteral("101")), state);
    }
}

void TestServiceClock::addTimeStart()
{
    ChoiceDesk d;
    const OrderLine parent = served(d, true);
    // An earlier line of 101 at this place ends at 15:40 and is the latest.
    OrderLine later = served(d, true);
    later.SvrStartTime = QStringLiteral("14:40");
    later.SvrEndTime = QStringLiteral("15:40");
    orders::updateOrderLine(d.db(), later);
    at(d, 5, 9, 45);
    OrderLine added = draftFor(d, parent).line;
    // The start is the latest end among the technician's lines at this place: 15:40 beats the
    // parent's 10:00.
    QCOMPARE(addClockStartTime(d.db(), added, d.ws.clock.now().time()), QStringLiteral("15:40"));
    // Another place: no earlier line there, so the present time.
    added.RoomDetailSN = QStringLiteral("A02");
    // At A02 no line of 101 counts, so the clock's 09:45 is used.
    QCOMPARE(addClockStartTime(d.db(), added, d.ws.clock.now().time()), QStringLiteral("09:45"));
    // A cancelled line does not count.
    d.db().exec(QStringLiteral("UPDATE CY_BuyDish SET isCancel = 'y' WHERE BuyItemLsh = ?"), {later.BuyItemLsh});
    added.RoomDetailSN = QStringLiteral("A01");
    // With the later line cancelled, the parent's 10:00 end is the latest.
    QCOMPARE(addClockStartTime(d.db(), added, d.ws.clock.now().time()), QStringLiteral("10:00"));
}

void TestServiceClock::addTimeBookingDue()
{
    ChoiceDesk d;
    // 105 is booked as a called service at 11:00 (locked from its lead time).
    const QString lock =
        d.db().scalar(QStringLiteral("SELECT LockSvrTime FROM Cs_ClientOrderLog WHERE OpLsh = ?"), {d.sample.calledBooking}).toString();
    // The lock time is read from the fixture's booking instead of being fixed here, and must parse
    // as HH:mm.
    const QTime lockTime = QTime::fromString(lock, QStringLiteral("HH:mm"));
    QVERIFY(lockTime.isValid());
    // One minute before the lock it is not due. At the lock time it is, and still at 00:05 the
    // next day.
    QVERIFY(!technicianBookingDue(d.db(), QStringLiteral("105"), QDateTime(QDate(2024, 3, 5), lockTime.addSecs(-60))));
    QVERIFY(technicianBookingDue(d.db(), QStringLiteral("105"), QDateTime(QDate(2024, 3, 5), lockTime)));
    QVERIFY(technicianBookingDue(d.db(), QStringLiteral("105"), QDateTime(QDate(2024, 3, 6), QTime(0, 5))));
    // 101 has no booking, so nothing is due for him.
    QVERIFY(!technicianBookingDue(d.db(), QStringLiteral("101"), QDateTime(QDate(2024, 3, 6), QTime(0, 5))));
    // A booking that took effect is no longer due.
    d.db().exec(QStringLiteral("UPDATE Cs_ClientOrderLog SET Status = '1' WHERE OpLsh = ?"), {d.sample.calledBooking});
    QVERIFY(!technicianBookingDue(d.db(), QStringLiteral("105"), QDateTime(QDate(2024, 3, 6), QTime(0, 5))));
}

void TestServiceClock::addTimeConfirm_data()
{
    QTest::addColumn<QString>("isTime");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("refusal");
    // End = start + TimeMuch × Number: 23:30 + 60 × 2 = 120 minutes gives 01:30.
    QTest::newRow("past midnight") << "y" << "23:30" << 60 << 2.0 << "01:30" << "";
    // Surrounding spaces are trimmed: 15:40 + 30 = 16:10.
    QTest::newRow("trimmed") << "y" << " 15:40 " << 30 << 1.0 << "16:10" << "";
    QTest::newRow("a fraction") << "y" << "10:00" << 45 << 1.5 << "11:08" << "";
    // The start must be a valid HH:mm of five characters. "9:30", "24:10" and an empty string are
    // all refused.
    QTest::newRow("four characters") << "y" << "9:30" << 30 << 1.0 << "" << clocktext::BadStart;
    QTest::newRow("no such hour") << "y" << "24:10" << 30 << 1.0 << "" << clocktext::BadStart;
    QTest::newRow("empty") << "y" << "" << 30 << 1.0 << "" << clocktext::BadStart;
    // An untimed line needs no start and gets no end.
    QTest::newRow("not timed") << "n" << "" << 0 << 1.0 << "" << "";
}

void TestServiceClock::addTimeConfirm()
{
    QFETCH(QString, isTime);
    QFETCH(QString, start);
    QFETCH(int, minutes);
    QFETCH(double, number);
    QFETCH(QString, end);
    QFETCH(QString, refusal);
    ChoiceDesk d;
    const OrderLine parent = served(d, true);
    OrderLine l = draftFor(d, parent).line;
    l.isTime = isTime;
    l.SvrStartTime = start;
    l.TimeMuch = minutes;
    l.Number = number;
    // Status "0", so the confirm's switch to "1" can be seen.
    l.Status = QStringLiteral("0");
    // Confirm works on l in place, filling the end and status when it accepts.
    QCOMPARE(confirmAddClockLine(l), refusal);
    // The confirm writes nothing: the add clock's finish writes the line
    // with the rest of the command.
    QVERIFY(!orders::readOrderLine(d.db(), l.BuyItemLsh));
    if (!refusal.isEmpty())
        return;
    QCOMPARE(l.Status, QStringLiteral("1"));
    QCOMPARE(l.SvrEndTime, end);
    QCOMPARE(l.Number, number);
}

void TestServiceClock::serviceWithAddClock()
{
    // Dispatched, started, extended, both ended: the plate returns only
    // when the extension ends.
    ChoiceDesk d;
    const OrderLine line = served(d, false);
    at(d, 5, 9, 0);
    // One ServiceClock serves every step. The clock it reads is moved by at() between steps.
    ServiceClock clock(d.db(), d.ws.clock);
    // Started at 09:00, so the stored line runs 09:00–10:00 and the plate turns ServingInTurn.
    QVERIFY(clock.start(line).done);
    QCOMPARE(d.status(d.sample.footQueue, QStringLiteral("101")), WaiterSvrStatus::ServingInTurn);

    at(d, 5, 9, 50);
    // The draft is built from the stored, started line. Passing the unstarted local copy would be
    // refused as not started.
    const AddClockDraft draft = draftFor(d, stored(d, line));
    QVERIFY(draft.ok());
    OrderLine added = draft.line;
    // No later line of 101 here, so the start is the parent's 10:00 end.
    added.SvrStartTime = addClockStartTime(d.db(), added, d.ws.clock.now().time());
    QCOMPARE(added.SvrStartTime, QStringLiteral("10:00"));
    QVERIFY(confirmAddClockLine(added).isEmpty());
    AddClock(d.db(), d.ws.clock).finish(draft.parent, added, {{0, 4, 118}, QStringLiteral("A01")});
    WaiterPlate p = *readPlate(d.db(), d.sample.footQueue, QStringLiteral("101"));
    // The plate already shows the extension's 10:00-10:30 while the first line is still running.
    QCOMPARE(p.SvrTime, QStringLiteral("10:00-10:30"));
    QCOMPARE(p.SvrShift, ShiftKind::LunZhongJz);

    // The first service ends: he goes on serving the extension.
    at(d, 5, 10, 0);
    // Stopping the first line leaves the plate serving, because the extension is still pending.
    QVERIFY(clock.stop(QStringLiteral("2024-03-05"), stored(d, line)).done);
    QCOMPARE(d.status(d.sample.footQueue, QStringLiteral("101")), WaiterSvrStatus::ServingInTurn);
    // The extension ends: he is back in the queue.
    at(d, 5, 10, 31);
    // Stopping the extension at 10:31 returns the plate to Idle. Its end is the actual stop time,
    // not the planned 10:30.
    QVERIFY(clock.stop(QStringLiteral("2024-03-05"), stored(d, added)).done);
    p = *readPlate(d.db(), d.sample.footQueue, QStringLiteral("101"));
    QCOMPARE(p.SvrStatus, WaiterSvrStatus::Idle);
    QCOMPARE(stored(d, added).Status, QStringLiteral("2"));
    QCOMPARE(stored(d, added).SvrEndTime, QStringLiteral("10:31"));
}

// Builds a main without a GUI application. The moc include is needed because TestServiceClock is
// declared with Q_OBJECT in this .cpp file.
QTEST_GUILESS_MAIN(TestServiceClock)
#include "tst_serviceclock.moc"
