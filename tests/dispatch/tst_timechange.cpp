// Change of a line's start and end times: who may change which line (and
// who needs the time-change right or a supervisor), the end that follows a
// new start, the dates of timed items, the end of a timed line without
// technician, malformed times, and the plate that shows the new time.
#include "tests/dispatch/ChoiceFixture.h"

#include "dispatch/QueueKinds.h"
#include "dispatch/ServiceClock.h"
#include "dispatch/TimeChange.h"

#include <QTest>

using namespace lumba;
using namespace lumba::dispatch;
using namespace lumba::test;
using orders::OrderLine;

// Qt test class whose private slots QTest runs in declaration order. Each `_data` slot supplies
// rows for the slot of the same name without the suffix.
class TestTimeChange : public QObject
{
    Q_OBJECT
private slots:
    // QTest calls init before every test function and before every data row, so the database
    // requirement is checked before each case.
    void init() { LUMBA_REQUIRE_DB(); }
    void gates_data();
    void gates();
    void technicianStart_data();
    void technicianStart();
    void timedItemStartYesterday();
    void timedItemEndByHand();
    void stoppedTimedItemStartedAgain();
    void endOfTimedLineWithoutTechnician();
    void malformedTimes_data();
    void malformedTimes();
    void settledMeanwhile();
};

namespace {

// Flag values for the line's y/n fields, shared by the helpers and the checks below.
const QString y = QStringLiteral("y");
const QString n = QStringLiteral("n");

// Makes the desk's foot line a started technician service. Technician 101 on LunZhong runs
// 09:00–10:00, and the line is stored. The technician's plate in the foot queue is set to
// ServingInTurn, so the plate assertions have a serving plate to follow.
OrderLine technicianLine(ChoiceDesk &d)
{
    OrderLine l = d.footLine();
    l.WaiterCode = QStringLiteral("101");
    l.NowShift = ShiftKind::LunZhong;
    l.WaiterQiZhongFlag = y;
    l.SvrStartTime = QStringLiteral("09:00");
    l.SvrEndTime = QStringLiteral("10:00");
    orders::updateOrderLine(d.db(), l);
    d.setStatus(d.sample.footQueue, l.WaiterCode, WaiterSvrStatus::ServingInTurn, ShiftKind::LunZhong);
    return l;
}

// Turns the foot line into a timed item with no technician. Only status "88", which the tests
// treat as stopped, gets an end of 23:00 and 2024-03-05 in ParentBuyItemSN. Any other status keeps
// both empty.
OrderLine timedItem(ChoiceDesk &d, const QString &status)
{
    OrderLine l = d.footLine();
    l.DishTypeFlag = orders::LineKind::Timed;
    l.isNeedWaiter = l.isShiftRule = n;
    l.WaiterGroupID.clear();
    l.Status = status;
    l.SvrStartTime = QStringLiteral("21:00");
    l.SvrEndTime = status == QLatin1String("88") ? QStringLiteral("23:00") : QString();
    l.ParentBuyItemSN = status == QLatin1String("88") ? QStringLiteral("2024-03-05") : QString();
    orders::updateOrderLine(d.db(), l);
    return l;
}

// Reads the line back from the database. The result is dereferenced unchecked, so the line must
// already be stored.
OrderLine stored(ChoiceDesk &d, const OrderLine &l)
{
    return *orders::readOrderLine(d.db(), l.BuyItemLsh);
}

// Builds the dialog input. The date defaults to 2024-03-05 when a test does not pass one.
TimeChangeInput input(TimeKind kind, const QString &typed, int minutes, const QDate &date = QDate(2024, 3, 5))
{
    TimeChangeInput i;
    i.kind = kind;
    i.typed = typed;
    i.minutes = minutes;
    i.date = date;
    return i;
}

} // namespace

// Each row describes a line's flags and whether the user holds the time-change right. It also
// gives the expected refusal text (empty means allowed) and whether a supervisor must authorise. A
// refused row always expects no supervisor.
void TestTimeChange::gates_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("isTime");
    QTest::addColumn<QString>("needWaiter");
    QTest::addColumn<QString>("waiter");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("settled");
    QTest::addColumn<bool>("mayChange");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<bool>("needsSupervisor");
    // The start.
    QTest::newRow("start: settled") << "start" << "NOR" << "y" << "y" << "101" << "1" << "y" << false << clocktext::Settled << false;
    QTest::newRow("start: not timed") << "start" << "NOR" << "n" << "y" << "101" << "1" << "n" << false << clocktext::NotTimed << false;
    // A technician line with a technician may not be changed directly, yet gets neither a refusal
    // text nor a supervisor request.
    QTest::newRow("start: technician line, no right needed")
        << "start" << "NOR" << "y" << "y" << "101" << "1" << "n" << false << "" << false;
    QTest::newRow("start: technician line without technician")
        << "start" << "NOR" << "y" << "y" << "" << "1" << "n" << false << clocktext::NoTechnician << false;
    QTest::newRow("start: technician line ended")
        << "start" << "NOR" << "y" << "y" << "101" << "2" << "n" << false << clocktext::Stopped << false;
    // A timed item without the right needs a supervisor. With the right, as in the next row, it
    // passes with nothing asked.
    QTest::newRow("start: timed item, no right") << "start" << "TIM" << "y" << "n" << "" << "77" << "n" << false << "" << true;
    QTest::newRow("start: timed item, right") << "start" << "TIM" << "y" << "n" << "" << "88" << "n" << true << "" << false;
    QTest::newRow("start: timed without technician, no right")
        << "start" << "NOR" << "y" << "n" << "" << "1" << "n" << false << "" << true;
    QTest::newRow("start: timed without technician, right")
        << "start" << "NOR" << "y" << "n" << "" << "1" << "n" << true << "" << false;
    // The end.
    QTest::newRow("end: settled") << "end" << "TIM" << "y" << "n" << "" << "77" << "y" << true << clocktext::Settled << false;
    // Ending a technician line is refused as not priced by time even when the user holds the
    // right.
    QTest::newRow("end: technician line")
        << "end" << "NOR" << "y" << "y" << "101" << "1" << "n" << true << timetext::NotPricedByTime << false;
    // A line that is not timed is refused for the end on the same grounds, whatever the right.
    QTest::newRow("end: not timed") << "end" << "NOR" << "n" << "n" << "" << "1" << "n" << true << timetext::NotPricedByTime << false;
    QTest::newRow("end: timed item, no right") << "end" << "TIM" << "y" << "n" << "" << "77" << "n" << false << "" << true;
    QTest::newRow("end: timed item, right") << "end" << "TIM" << "y" << "n" << "" << "77" << "n" << true << "" << false;
    QTest::newRow("end: timed without technician, no right")
        << "end" << "NOR" << "y" << "n" << "" << "1" << "n" << false << "" << true;
}

// Works on an in-memory line only, with no database rows. The command column picks which gate is
// checked.
void TestTimeChange::gates()
{
    QFETCH(QString, command);
    QFETCH(QString, kind);
    QFETCH(QString, isTime);
    QFETCH(QString, needWaiter);
    QFETCH(QString, waiter);
    QFETCH(QString, status);
    QFETCH(QString, settled);
    QFETCH(bool, mayChange);
    QFETCH(QString, refusal);
    QFETCH(bool, needsSupervisor);
    OrderLine l;
    l.DishTypeFlag = kind;
    l.isTime = isTime;
    l.isNeedWaiter = needWaiter;
    l.WaiterCode = waiter;
    l.Status = status;
    l.isCheckOut = settled;
    const TimeChangeGate g =
        command == QLatin1String("start") ? startTimeChangeGate(l, mayChange) : endTimeChangeGate(l, mayChange);
    QCOMPARE(g.refusal, refusal);
    QCOMPARE(g.needsAuthorisation, needsSupervisor);
}

// The end is start plus minutes × quantity. For example, 45 × 1.5 = 67.5 minutes, which rounds to
// the even 68, giving 10:00 + 68 = 11:08. The end wraps at midnight: 23:30 + 60 gives 00:30.
void TestTimeChange::technicianStart_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("end");
    QTest::newRow("past midnight") << "23:30" << 60 << 1.0 << "00:30";
    QTest::newRow("45 x 1.5 rounds half to even") << "10:00" << 45 << 1.5 << "11:08";
    // The minutes come from the input, not the line's TimeMuch of 60: 10:00 + 90 gives 11:30.
    QTest::newRow("the length field counts") << "10:00" << 90 << 1.0 << "11:30";
    // The leading blank is trimmed before parsing, and 60 × 2.0 = 120 minutes gives 10:15.
    QTest::newRow("trimmed") << " 08:15" << 60 << 2.0 << "10:15";
}

// Checks the stored line, the caller's line (updated through the reference) and the technician's
// plate after a start change.
void TestTimeChange::technicianStart()
{
    QFETCH(QString, typed);
    QFETCH(int, minutes);
    QFETCH(double, number);
    QFETCH(QString, end);
    ChoiceDesk d;
    OrderLine l = technicianLine(d);
    l.Number = number;
    orders::updateOrderLine(d.db(), l);
    // The clock is on 2024-03-06 while the input date keeps its 2024-03-05 default. The expected
    // BuyDishDate therefore matches the clock's day, not the input's.
    d.ws.clock.set(QDateTime(QDate(2024, 3, 6), QTime(0, 40)));
    QVERIFY(TimeChange(d.db(), d.ws.clock).apply(l, input(TimeKind::Start, typed, minutes)).isEmpty());
    const OrderLine s = stored(d, l);
    QCOMPARE(s.SvrStartTime, typed.trimmed());
    QCOMPARE(s.SvrEndTime, end);
    QCOMPARE(s.WaiterQiZhongFlag, y);
    QCOMPARE(s.BuyDishDate, QStringLiteral("2024-03-06"));
    // TimeMuch keeps the 60 that technicianLine left, even where the input gave 90 minutes.
    QCOMPARE(s.TimeMuch, 60); // the length field only computes
    QCOMPARE(s.Status, QStringLiteral("1"));
    QCOMPARE(l.SvrEndTime, end);
    // The plate shows the corrected service and keeps serving.
    const WaiterPlate p = *readPlate(d.db(), d.sample.footQueue, QStringLiteral("101"));
    QCOMPARE(p.SvrTime, typed.trimmed() + QLatin1Char('-') + end);
    QCOMPARE(p.SvrStatus, WaiterSvrStatus::ServingInTurn);
}

// For a running timed item, the input's date becomes the line's BuyDishDate. Status "77" and the
// empty end stay as they were.
void TestTimeChange::timedItemStartYesterday()
{
    ChoiceDesk d;
    OrderLine l = timedItem(d, QStringLiteral("77"));
    QVERIFY(TimeChange(d.db(), d.ws.clock).apply(l, input(TimeKind::Start, QStringLiteral("22:40"), 0, QDate(2024, 3, 4)))
                .isEmpty());
    const OrderLine s = stored(d, l);
    QCOMPARE(s.BuyDishDate, QStringLiteral("2024-03-04"));
    QCOMPARE(s.SvrStartTime, QStringLiteral("22:40"));
    QCOMPARE(s.Status, QStringLiteral("77"));
    QCOMPARE(s.SvrEndTime, QString());
}

// The typed end goes in with the input's date in ParentBuyItemSN, and the memo text is set. The
// start stays as it was.
void TestTimeChange::timedItemEndByHand()
{
    // Never stopped: setting the end stops it.
    ChoiceDesk d;
    OrderLine l = timedItem(d, QStringLiteral("1"));
    QVERIFY(TimeChange(d.db(), d.ws.clock).apply(l, input(TimeKind::End, QStringLiteral("01:20"), 0, QDate(2024, 3, 6)))
                .isEmpty());
    const OrderLine s = stored(d, l);
    QCOMPARE(s.Status, QStringLiteral("88"));
    QCOMPARE(s.Memo, QStringLiteral("落钟"));
    QCOMPARE(s.ParentBuyItemSN, QStringLiteral("2024-03-06"));
    QCOMPARE(s.SvrEndTime, QStringLiteral("01:20"));
    QCOMPARE(s.SvrStartTime, QStringLiteral("21:00"));
}

// Giving a stopped item a new start sets it running again as "77". The old end time and end date
// are kept.
void TestTimeChange::stoppedTimedItemStartedAgain()
{
    ChoiceDesk d;
    OrderLine l = timedItem(d, QStringLiteral("88"));
    QVERIFY(TimeChange(d.db(), d.ws.clock).apply(l, input(TimeKind::Start, QStringLiteral("20:30"), 0)).isEmpty());
    const OrderLine s = stored(d, l);
    QCOMPARE(s.Status, QStringLiteral("77"));
    QCOMPARE(s.SvrStartTime, QStringLiteral("20:30"));
    QCOMPARE(s.ParentBuyItemSN, QStringLiteral("2024-03-05"));
    QCOMPARE(s.SvrEndTime, QStringLiteral("23:00"));
}

// The line has no technician requirement. Technician 101's plate is set Idle first, so any plate
// movement would show below.
void TestTimeChange::endOfTimedLineWithoutTechnician()
{
    // The typed end is the end; the start and the status stay.
    ChoiceDesk d;
    OrderLine l = d.footLine();
    l.isNeedWaiter = l.isShiftRule = n;
    l.SvrStartTime = QStringLiteral("09:00");
    l.SvrEndTime = QStringLiteral("10:00");
    l.BuyDishDate = QStringLiteral("2024-03-04");
    orders::updateOrderLine(d.db(), l);
    d.setStatus(d.sample.footQueue, QStringLiteral("101"), WaiterSvrStatus::Idle);
    // The typed 10:25 is stored as is, not 09:00 plus the 60 minutes given.
    QVERIFY(TimeChange(d.db(), d.ws.clock).apply(l, input(TimeKind::End, QStringLiteral("10:25"), 60)).isEmpty());
    const OrderLine s = stored(d, l);
    QCOMPARE(s.SvrEndTime, QStringLiteral("10:25"));
    QCOMPARE(s.SvrStartTime, QStringLiteral("09:00"));
    QCOMPARE(s.Status, QStringLiteral("1"));
    QCOMPARE(s.WaiterQiZhongFlag, y);
    QCOMPARE(s.BuyDishDate, QStringLiteral("2024-03-04"));
    // No technician: no plate moves.
    QCOMPARE(d.status(d.sample.footQueue, QStringLiteral("101")), WaiterSvrStatus::Idle);
}

// Each row breaks one rule of the five-character HH:mm form: an hour of 24, a missing leading
// zero, minutes of 60, an unfilled mask, and no text.
void TestTimeChange::malformedTimes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("24:00") << "24:00";
    QTest::newRow("four characters") << "9:30";
    QTest::newRow("minutes out of range") << "10:60";
    QTest::newRow("blank mask") << "__:__";
    QTest::newRow("empty") << "";
}

// Both the start and the end return clocktext::BadStart for a malformed time. Neither the stored
// line nor the caller's copy changes.
void TestTimeChange::malformedTimes()
{
    QFETCH(QString, typed);
    ChoiceDesk d;
    OrderLine l = technicianLine(d);
    const OrderLine before = l;
    for (TimeKind kind : {TimeKind::Start, TimeKind::End})
        QCOMPARE(TimeChange(d.db(), d.ws.clock).apply(l, input(kind, typed, 60)), clocktext::BadStart);
    const OrderLine s = stored(d, l);
    QCOMPARE(s.SvrStartTime, before.SvrStartTime);
    QCOMPARE(s.SvrEndTime, before.SvrEndTime);
    QCOMPARE(l.SvrStartTime, before.SvrStartTime);
}

// The row is settled in the database only; the caller's copy is passed to apply as it was read.
// The expected result is a Settled refusal with the stored start left at 09:00.
void TestTimeChange::settledMeanwhile()
{
    ChoiceDesk d;
    OrderLine l = technicianLine(d);
    d.db().exec(QStringLiteral("UPDATE CY_BuyDish SET isCheckOut = 'y' WHERE BuyItemLsh = ?"), {l.BuyItemLsh});
    QCOMPARE(TimeChange(d.db(), d.ws.clock).apply(l, input(TimeKind::Start, QStringLiteral("09:30"), 60)),
             clocktext::Settled);
    QCOMPARE(stored(d, l).SvrStartTime, QStringLiteral("09:00"));
}

// Generates a main that runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestTimeChange)
#include "tst_timechange.moc"
