// Queue upkeep: due bookings, stale busy plates, the blank-board stamp;
// technician leave and the automatic end of services at their time
// boundaries.
#include "dispatch/Reservations.h"
#include "dispatch/RotationQueue.h"
#include "dispatch/TechnicianLeave.h"
#include "orders/OrderLineDefaults.h"
#include "tests/dispatch/QueueFixture.h"

#include <QTest>

using namespace lumba;
using namespace lumba::dispatch;
using namespace lumba::orders;
using namespace lumba::test;

// Qt Test class for queue upkeep. A single QueueDesk is shared by every test function, and init()
// puts its tables back into one known state before each function. Every `_data` slot feeds table
// rows to the slot of the same name without the suffix.
class TestQueueUpkeep : public QObject
{
    Q_OBJECT
private slots:
    // Builds the shared desk once for the whole run. Each test then starts from init() rather than
    // from a new desk.
    void initTestCase();
    // Releases the desk after the last test function, so it is not left to static destruction.
    void cleanupTestCase() { m_desk.reset(); }
    // Qt Test calls this before every test function and before every data row. Because of that,
    // rows of one data-driven test cannot see each other's writes.
    void init();

    void bookingLocksAtItsMinute_data();
    void bookingLocksAtItsMinute();
    void bookedTechnicianServing();
    void bookingReservesEveryQueue();
    void droppedPlateGoesWhenFree();
    void placeBookingsLock();
    void repairIdlesStalePlates_data();
    void repairIdlesStalePlates();
    void blankBoard_data();
    void blankBoard();
    void leaveAtItsBoundaries_data();
    void leaveAtItsBoundaries();
    void leaveOfServingTechnician();
    void dayOff();
    void autoEndAtItsBoundary_data();
    void autoEndAtItsBoundary();
    void autoEndSwitchedOff_data();
    void autoEndSwitchedOff();
    void autoEndLeavesOtherLines();
    void autoEndKeepsExtendedService();

private:
    // Inserts a running service line for `waiter` into CY_BuyDish and returns it, so callers can
    // alter its columns later through `BuyItemLsh`. `start` and `end` are "HH:mm" on `date`.
    // `oldShift` stays empty unless the line is an extension or a 留牌 line.
    OrderLine addLine(const QString &waiter, const QString &nowShift, const QString &date, const QString &start,
                      const QString &end, const QString &oldShift = {});
    // Moves the desk's clock to `date` ("yyyy-MM-dd") at `time` ("HH:mm"). Malformed text yields
    // an invalid QDate or QTime, and so an invalid QDateTime.
    void at(const QString &date, const QString &time);

    // Owned here and shared by every test function; initTestCase() creates it and
    // cleanupTestCase() resets it.
    std::unique_ptr<QueueDesk> m_desk;
};

void TestQueueUpkeep::initTestCase()
{
    LUMBA_REQUIRE_DB();
    // The desk keeps its database and sample keys (`d.sample`) for the whole run. Anything a test
    // writes must therefore be undone by init() or by the test itself.
    m_desk = std::make_unique<QueueDesk>();
}

void TestQueueUpkeep::init()
{
    LUMBA_REQUIRE_DB();
    QueueDesk &d = *m_desk;
    // Queue text lists `waiter:order`, with optional further fields. Here the foot queue holds
    // 101..105 at positions 1..5, and the body queue holds 103, 101 and 105. In
    // repairIdlesStalePlates the third field is the plate's SvrStatus, as its checks of 104 (4)
    // and 105 (66) show.
    d.setQueue(d.sample.footQueue, QStringLiteral("101:1 102:2 103:3 104:4 105:5"));
    d.setQueue(d.sample.bodyQueue, QStringLiteral("103:1 101:2 105:3"));
    // Auto-end is on ("y") and every isBbOf* key is "n". blankBoard switches a single key to "y"
    // per row, and autoEndSwitchedOff overrides isAuotChangJsStatus.
    d.setRules({{"isWaiterEndTimeOrder", "n"}, {"OtherWaiterGroupOrder", "YP"}, {"isAuotChangJsStatus", "y"},
                {"isBbOfDianZhong", "n"}, {"isBbOfCallZhong", "n"}, {"isBbOfCnlp", "n"}, {"isBbOfCwlp", "n"}});
    // These deletes and updates undo what the tests write: lines, leave and break records, roster
    // statuses, and the Status of bookings that an earlier test locked. Without them, a booking
    // locked in one test would already be locked in the next.
    d.db->exec(QStringLiteral("DELETE FROM CY_BuyDish"));
    d.db->exec(QStringLiteral("DELETE FROM HR_LeaveDetail"));
    d.db->exec(QStringLiteral("DELETE FROM HR_BreakDetail"));
    d.db->exec(QStringLiteral("UPDATE SN_WaiterGroupBanCi SET SvrStatus = 0, SvrShift = '空闲'"));
    d.db->exec(QStringLiteral("UPDATE Cs_ClientOrderLog SET Status = '0'"));
    // The default "now" is 10:00. Nothing is due yet at that time: the called booking locks at
    // 10:30 and the outside booking at 13:30.
    at(QStringLiteral("2024-03-05"), QStringLiteral("10:00"));
}

void TestQueueUpkeep::at(const QString &date, const QString &time)
{
    m_desk->clock.set(QDateTime(QDate::fromString(date, QStringLiteral("yyyy-MM-dd")), QTime::fromString(time, QStringLiteral("HH:mm"))));
}

OrderLine TestQueueUpkeep::addLine(const QString &waiter, const QString &nowShift, const QString &date, const QString &start,
                                   const QString &end, const QString &oldShift)
{
    QueueDesk &d = *m_desk;
    OrderPlace place;
    // Every line belongs to the same hand and room, and only the waiter, shift and times vary
    // between calls.
    place.KTSN = place.YKSN = QStringLiteral("KP2403050001");
    place.RoomDetailSN = QStringLiteral("A01");
    place.handStatus = QStringLiteral("3");
    place.BusinessDate = date;
    // The line's start instant is built from `date` and `start`, so a line added for 2024-03-04
    // counts as an earlier day's line.
    place.now = QDateTime(QDate::fromString(date, QStringLiteral("yyyy-MM-dd")), QTime::fromString(start, QStringLiteral("HH:mm")));
    // The line is built from the sample foot item, so its plate is looked for in the foot queue.
    OrderLine l = serviceLine(place, *loadServiceItem(*d.db, d.sample.footItem), 1, false);
    l.WaiterCode = waiter;
    l.NowShift = nowShift;
    l.OldShift = oldShift;
    l.SvrStartTime = start;
    l.SvrEndTime = end;
    // Marks the line as started. autoEndLeavesOtherLines sets this flag to 'n' to get a line that
    // auto-end must leave running.
    l.WaiterQiZhongFlag = QStringLiteral("y");
    insertOrderLine(*d.db, l);
    return l;
}

// 104's outside booking for 14:00 locks at 13:30 (lead 30); a booking
// locked yesterday is due at any time today.
void TestQueueUpkeep::bookingLocksAtItsMinute_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<bool>("locked");
    // The lock minute is 14:00 minus the 30-minute lead, which is 13:30. At 13:29 the booking is
    // still Booked, and at 13:30 it locks, so the minute itself counts as due.
    QTest::newRow("a minute before") << "2024-03-05" << "13:29" << false;
    QTest::newRow("at the minute") << "2024-03-05" << "13:30" << true;
    // The day before, even late at night, the booking is not due. At 00:01 the next day it is
    // overdue and locks.
    QTest::newRow("the day before") << "2024-03-04" << "23:59" << false;
    QTest::newRow("the next morning") << "2024-03-06" << "00:01" << true;
}

void TestQueueUpkeep::bookingLocksAtItsMinute()
{
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(bool, locked);
    QueueDesk &d = *m_desk;
    at(date, time);
    // The queue is built fresh after the clock has moved. Each row checks a single run at its own
    // instant.
    RotationQueue(*d.db, d.clock).ApplyDueReservations();
    const WaiterPlate p = d.plate(d.sample.footQueue, QStringLiteral("104"));
    QCOMPARE(d.bookingStatus(d.sample.outsideBooking), locked ? ClientOrderStatus::Locked : ClientOrderStatus::Booked);
    // Locking reserves the plate (status 4) but keeps it at position 4, so neither SvrOrder nor
    // OldSvrOrder moves.
    QCOMPARE(p.SvrStatus, locked ? 4 : 0);
    QCOMPARE(p.SvrOrder, 4);
    if (locked) {
        QCOMPARE(p.SvrShift, QStringLiteral("场外倒牌"));
        QCOMPARE(p.SvrTime, QStringLiteral("14:00"));
        QCOMPARE(p.Memo, QStringLiteral("客人:周先生"));
        QCOMPARE(p.OldSvrOrder, 4);
        QCOMPARE(p.MvSvrOrder, 0);
        // The called booking of 105 (11:00, locked at 10:30) as well.
        const WaiterPlate called = d.plate(d.sample.footQueue, QStringLiteral("105"));
        // A called booking marks its plate with 118, not the 4 that the outside booking gives. By
        // 13:30 its 10:30 lock minute has long passed.
        QCOMPARE(called.SvrStatus, 118);
        QCOMPARE(called.SvrShift, QStringLiteral("Call钟预约"));
        QCOMPARE(d.bookingStatus(d.sample.calledBooking), ClientOrderStatus::Locked);
    }
    // A second run finds nothing more to do.
    RotationQueue(*d.db, d.clock).ApplyDueReservations();
    QCOMPARE(d.plate(d.sample.footQueue, QStringLiteral("104")).SvrStatus, locked ? 4 : 0);
}

// A due booking of a technician who serves leaves his plate alone and waits.
void TestQueueUpkeep::bookedTechnicianServing()
{
    QueueDesk &d = *m_desk;
    at(QStringLiteral("2024-03-05"), QStringLiteral("14:00"));
    // At 14:00 the booking is overdue, but 104 is now serving (status 1) in every queue.
    d.db->exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 1, SvrShift = '轮钟' WHERE WaiterCode = '104'"));
    RotationQueue q(*d.db, d.clock);
    q.ApplyDueReservations();
    // The plate keeps its serving status, and the booking stays Booked, not dropped. This lets the
    // same queue object lock it on a later run.
    QCOMPARE(d.plate(d.sample.footQueue, QStringLiteral("104")).SvrStatus, 1);
    QCOMPARE(d.bookingStatus(d.sample.outsideBooking), ClientOrderStatus::Booked);
    d.db->exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 0, SvrShift = '空闲' WHERE WaiterCode = '104'"));
    q.ApplyDueReservations();
    // Once 104 is idle again, the next run of the same queue reserves the plate and locks the
    // booking.
    QCOMPARE(d.plate(d.sample.footQueue, QStringLiteral("104")).SvrStatus, 4);
    QCOMPARE(d.bookingStatus(d.sample.outsideBooking), ClientOrderStatus::Locked);
}

// One booking reserves the technician's idle plates in all his queues.
void TestQueueUpkeep::bookingReservesEveryQueue()
{
    QueueDesk &d = *m_desk;
    Reservation r;
    r.ShiftTypeID = BookingKind::Inside;
    r.WaiterAreaCode = QStringLiteral("101");
    r.OrderDate = QStringLiteral("2024-03-05");
    r.OrderTime = QStringLiteral("10:20");
    r.ClientName = QStringLiteral("钱女士");
    // The booking for 10:20 is due at init()'s 10:00 only because the lead of 30 puts its lock
    // minute at 09:50. The key is kept so that the booking can be deleted afterwards.
    const qint64 key = *saveReservation(*d.db, r, 30);
    RotationQueue(*d.db, d.clock).ApplyDueReservations();
    // A single inside booking reserves 101 in both queues, with the same shift text and guest memo
    // in each.
    for (const QString &queue : {d.sample.footQueue, d.sample.bodyQueue}) {
        const WaiterPlate p = d.plate(queue, QStringLiteral("101"));
        QCOMPARE(p.SvrStatus, 4);
        QCOMPARE(p.SvrShift, QStringLiteral("场内倒牌"));
        QCOMPARE(p.Memo, QStringLiteral("客人:钱女士"));
    }
    // Reserving leaves positions alone, so the body queue keeps its order.
    QCOMPARE(d.queueText(d.sample.bodyQueue), QStringLiteral("103:1 101:2 105:3"));
    QCOMPARE(d.bookingStatus(key), ClientOrderStatus::Locked);
    // init() only resets booking Status and never deletes bookings. Without this delete, the
    // booking would lock 101 again in every later test.
    d.db->exec(QStringLiteral("DELETE FROM Cs_ClientOrderLog WHERE OpLsh = ?"), {key});
}

// A plate dropped while it served stays until it is free again.
void TestQueueUpkeep::droppedPlateGoesWhenFree()
{
    QueueDesk &d = *m_desk;
    // 102 is marked isLuoPai in every queue while serving. 103 is marked only in the foot queue,
    // with status 66.
    d.db->exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET isLuoPai = 'y', SvrStatus = 1 WHERE WaiterCode = '102'"));
    d.db->exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET isLuoPai = 'y', SvrStatus = 66 WHERE WaiterCode = '103' AND WaiterGroupID = ?"),
               {d.sample.footQueue});
    RotationQueue q(*d.db, d.clock);
    q.ApplyDueReservations();
    // 103 leaves the foot queue on this run. 102 stays because its plate is still serving.
    QCOMPARE(d.queueText(d.sample.footQueue), QStringLiteral("101:1 102:2 104:4 105:5"));
    // With 102 idle, the next run removes it as well.
    d.db->exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 0 WHERE WaiterCode = '102'"));
    q.ApplyDueReservations();
    // The remaining plates keep their numbers 1, 4 and 5; removal does not renumber the queue.
    QCOMPARE(d.queueText(d.sample.footQueue), QStringLiteral("101:1 104:4 105:5"));
}

// The place booking's lock minute is 19:30. The same RotationQueue is reused after the clock
// moves, so it must read the time on each call.
void TestQueueUpkeep::placeBookingsLock()
{
    QueueDesk &d = *m_desk;
    at(QStringLiteral("2024-03-05"), QStringLiteral("19:29"));
    RotationQueue q(*d.db, d.clock);
    q.ApplyDueReservations();
    QCOMPARE(d.bookingStatus(d.sample.placeBooking), ClientOrderStatus::Booked);
    at(QStringLiteral("2024-03-05"), QStringLiteral("19:30"));
    q.ApplyDueReservations();
    QCOMPARE(d.bookingStatus(d.sample.placeBooking), ClientOrderStatus::Locked);
}

// 102 serves in the foot queue (status 1) and 103 shows a 点钟 in both
// queues; which plates the sweep idles.
void TestQueueUpkeep::repairIdlesStalePlates_data()
{
    // Each entry is `waiter:date`. It adds a 09:00–10:30 轮钟 line for that waiter on that business
    // date.
    QTest::addColumn<QString>("lines"); // waiter:BuyDishDate per running line
    // Holds "status-of-102 status-of-103" in the foot queue after the sweep.
    QTest::addColumn<QString>("foot");  // statuses of 102 and 103
    QTest::newRow("no line runs at all") << "" << "0 0";
    QTest::newRow("102 runs today") << "102:2024-03-05" << "1 0";
    // Same lines as the row above, but the line's code becomes 'x102' and the plate's code 'X102'.
    // The unchanged "1 0" shows that the codes are matched regardless of letter case.
    QTest::newRow("the code in other letters") << "102:2024-03-05" << "1 0";
    QTest::newRow("both run") << "102:2024-03-05 103:2024-03-05" << "1 3";
    // 103's line has BusinessDate 2024-03-04, so it does not keep its plate busy on 2024-03-05.
    QTest::newRow("103's line is of yesterday") << "102:2024-03-05 103:2024-03-04" << "1 0";
}

void TestQueueUpkeep::repairIdlesStalePlates()
{
    QFETCH(QString, lines);
    QFETCH(QString, foot);
    QueueDesk &d = *m_desk;
    // This sets statuses 1, 3, 4 and 66 for plates 102..105, so the sweep meets busy, reserved and
    // stopped plates side by side.
    d.setQueue(d.sample.footQueue, QStringLiteral("101:1 102:2:1:1 103:3:3 104:4:4 105:5:66"));
    // There is no WaiterGroupID filter, so 103 shows 点钟 in the body queue too. That is why the
    // body queue's 103 is checked when it idles.
    d.db->exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 3, SvrShift = '点钟' WHERE WaiterCode = '103'"));
    for (const QString &entry : lines.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList f = entry.split(QLatin1Char(':'));
        const OrderLine l = addLine(f[0], ShiftKind::LunZhong, f[1], QStringLiteral("09:00"), QStringLiteral("10:30"));
        // Only the line's code is changed here; the plate's code is changed once, after the loop.
        if (QByteArray(QTest::currentDataTag()).contains("letters"))
            d.db->exec(QStringLiteral("UPDATE CY_BuyDish SET WaiterCode = 'x102' WHERE BuyItemLsh = ?"), {l.BuyItemLsh});
    }
    if (QByteArray(QTest::currentDataTag()).contains("letters"))
        d.db->exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET WaiterCode = 'X102' WHERE WaiterCode = '102'"));
    // The sweep idles a busy plate when no running line for its waiter exists on the given date.
    // For example, with no lines at all, 102 (status 1) and 103 (status 3) both become 0.
    RotationQueue(*d.db, d.clock).RepairWaiterQueueStatus(QStringLiteral("2024-03-05"));
    const QString waiter = QByteArray(QTest::currentDataTag()).contains("letters") ? QStringLiteral("X102") : QStringLiteral("102");
    const WaiterPlate p102 = d.plate(d.sample.footQueue, waiter);
    const WaiterPlate p103 = d.plate(d.sample.footQueue, QStringLiteral("103"));
    // Joining both statuses into one string lets each data row state its expectation in a single
    // column.
    QCOMPARE(QStringLiteral("%1 %2").arg(p102.SvrStatus).arg(p103.SvrStatus), foot);
    // Reserved and stopped plates are not busy: untouched. Positions stay.
    QCOMPARE(d.plate(d.sample.footQueue, QStringLiteral("104")).SvrStatus, 4);
    QCOMPARE(d.plate(d.sample.footQueue, QStringLiteral("105")).SvrStatus, 66);
    QCOMPARE(p103.SvrOrder, 3);
    // An idled plate gets the '空闲' shift, an empty OldSvrShift and OldSvrOrder 3, in both queues.
    if (p103.SvrStatus == 0) {
        QCOMPARE(p103.SvrShift, QStringLiteral("空闲"));
        QCOMPARE(p103.OldSvrShift, QString());
        QCOMPARE(p103.OldSvrOrder, 3);
        QCOMPARE(d.plate(d.sample.bodyQueue, QStringLiteral("103")).SvrStatus, 0);
    }
    if (p102.SvrStatus == 0)
        QCOMPARE(p102.MvSvrOrder, 0);
}

void TestQueueUpkeep::blankBoard_data()
{
    // Holds the isBbOf* key set to "y", or an empty string to keep every key at init()'s "n".
    QTest::addColumn<QString>("setting"); // the isBbOf* key set to "y", or none
    // Lists, sorted, the technicians whose roster rows get today's SvrDate.
    QTest::addColumn<QString>("stamped"); // technicians with SvrDate
    QTest::newRow("every kind counts") << "" << "101 102 103 104";
    QTest::newRow("点钟 leaves blank board") << "isBbOfDianZhong" << "101 103 104";
    QTest::newRow("Call钟 leaves blank board") << "isBbOfCallZhong" << "101 102 104";
    // 104's line has OldShift InsideLiuPai, so switching on the inside key removes 104 from the
    // stamped list.
    QTest::newRow("inside 留牌 leaves blank board") << "isBbOfCnlp" << "101 102 103";
    // The outside key does not cover 104's inside 留牌 line, so 104 is still stamped.
    QTest::newRow("outside 留牌 counts under the inside key") << "isBbOfCwlp" << "101 102 103 104";
}

// Today 101 served 轮钟, 102 点钟 and 点钟加钟, 103 Call钟, 104 场内留牌;
// 105 a cancelled line and an earlier day's line only.
void TestQueueUpkeep::blankBoard()
{
    QFETCH(QString, setting);
    QFETCH(QString, stamped);
    QueueDesk &d = *m_desk;
    // The setting is added on top of init()'s rules, so only the named key becomes "y".
    if (!setting.isEmpty())
        d.setRules({{setting, "y"}});
    const QString today = QStringLiteral("2024-03-05");
    addLine(QStringLiteral("101"), ShiftKind::LunZhong, today, QStringLiteral("09:00"), QStringLiteral("10:00"));
    addLine(QStringLiteral("102"), ShiftKind::DianZhong, today, QStringLiteral("09:00"), QStringLiteral("10:00"));
    // 102 has two lines, and the extension carries OldShift DianZhong. Turning on isBbOfDianZhong
    // must drop 102 completely.
    addLine(QStringLiteral("102"), ShiftKind::DianZhongJz, today, QStringLiteral("10:00"), QStringLiteral("10:30"), ShiftKind::DianZhong);
    addLine(QStringLiteral("103"), ShiftKind::CallZhong, today, QStringLiteral("09:00"), QStringLiteral("10:00"));
    // NowShift is LiuPai, and the inside or outside kind comes only from OldShift.
    addLine(QStringLiteral("104"), ShiftKind::LiuPai, today, QStringLiteral("09:00"), QStringLiteral("10:00"), ShiftKind::InsideLiuPai);
    const OrderLine cancelled = addLine(QStringLiteral("105"), ShiftKind::LunZhong, today, QStringLiteral("09:00"), QStringLiteral("10:00"));
    // A cancelled line does not count. 105's other line falls on 2024-03-04, so 105 is never
    // stamped.
    d.db->exec(QStringLiteral("UPDATE CY_BuyDish SET isCancel = 'y' WHERE BuyItemLsh = ?"), {cancelled.BuyItemLsh});
    addLine(QStringLiteral("105"), ShiftKind::LunZhong, QStringLiteral("2024-03-04"), QStringLiteral("09:00"), QStringLiteral("10:00"));
    // Every row starts with the earlier day's date, so a row stamped today can be told apart from
    // one left alone.
    d.db->exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrDate = '2024-03-04'"));

    RotationQueue(*d.db, d.clock).UpdateWaiterLastServeDate(today);
    QStringList found;
    // A technician has a row in each of his queues. DISTINCT lists him once, and ORDER BY matches
    // the sorted `stamped` text.
    for (const QSqlRecord &r : d.db->rows(QStringLiteral("SELECT DISTINCT WaiterCode FROM SN_WaiterGroupOrder WHERE SvrDate = ? "
                                                         "ORDER BY WaiterCode"),
                                          {today}))
        found << r.value(0).toString();
    QCOMPARE(found.join(QLatin1Char(' ')), stamped);
    // Not one row keeps 2024-03-04. Technicians who are not stamped today lose the earlier date as
    // well.
    QCOMPARE(d.db->scalar(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterGroupOrder WHERE SvrDate = '2024-03-04'")).toInt(), 0);
}

// 106 (on leave in the roster) and 101 have a leave today from 09:00 to
// 14:00 in the HR records; the roster rows follow the clock.
void TestQueueUpkeep::leaveAtItsBoundaries_data()
{
    QTest::addColumn<QString>("start");    // StartDate StartTime
    QTest::addColumn<QString>("end");      // EndDate EndTime
    QTest::addColumn<QString>("now");      // date time
    // Holds the highest SvrStatus over 101's roster rows after ApplyWaiterLeave, where 2 means on
    // leave.
    QTest::addColumn<int>("afterApply");   // roster status of 101
    QTest::addColumn<int>("afterReturn");  // after ReturnWaitersFromLeave
    QTest::addColumn<QString>("comeBack"); // isComeBack afterwards

    QTest::newRow("one day, before it") << "2024-03-05 09:00" << "2024-03-05 14:00" << "2024-03-05 08:59" << 0 << 0 << "n";
    QTest::newRow("one day, inside") << "2024-03-05 09:00" << "2024-03-05 14:00" << "2024-03-05 13:59" << 2 << 2 << "n";
    // The end minute counts as ended: at 14:00 the roster is freed and isComeBack becomes 'y'.
    QTest::newRow("one day, at its end") << "2024-03-05 09:00" << "2024-03-05 14:00" << "2024-03-05 14:00" << 0 << 0 << "y";
    QTest::newRow("ends today at 14:00, seen at 13:59") << "2024-03-03 09:00" << "2024-03-05 14:00" << "2024-03-05 13:59" << 2 << 2 << "n";
    QTest::newRow("ends today at 14:00, seen at 14:00") << "2024-03-03 09:00" << "2024-03-05 14:00" << "2024-03-05 14:00" << 0 << 0 << "y";
    // A leave that starts at 20:00 today is applied already at 10:00.
    QTest::newRow("starts later today, lasts longer") << "2024-03-05 20:00" << "2024-03-07 09:00" << "2024-03-05 10:00" << 2 << 2 << "n";
    // A leave that ended yesterday is never applied, but it is still marked as come back.
    QTest::newRow("ended yesterday") << "2024-03-01 09:00" << "2024-03-04 18:00" << "2024-03-05 08:00" << 0 << 0 << "y";
}

void TestQueueUpkeep::leaveAtItsBoundaries()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, now);
    QFETCH(int, afterApply);
    QFETCH(int, afterReturn);
    QFETCH(QString, comeBack);
    QueueDesk &d = *m_desk;
    const QStringList s = start.split(QLatin1Char(' '));
    const QStringList e = end.split(QLatin1Char(' '));
    const QStringList n = now.split(QLatin1Char(' '));
    // Q1 is the technician's leave, matched on EmployeSN '101' and isWaiter 'y'.
    d.db->exec(QStringLiteral("INSERT INTO HR_LeaveDetail (KqID, EmployeSN, isWaiter, StartDate, StartTime, EndDate, EndTime, isComeBack) "
                              "VALUES ('Q1', '101', 'y', ?, ?, ?, ?, 'n')"),
               {s[0], s[1], e[0], e[1]});
    // A leave of someone who is not a technician does not count.
    d.db->exec(QStringLiteral("INSERT INTO HR_LeaveDetail (KqID, EmployeSN, isWaiter, StartDate, StartTime, EndDate, EndTime, isComeBack) "
                              "VALUES ('Q2', '102', 'n', ?, ?, ?, ?, 'n')"),
               {s[0], s[1], e[0], e[1]});
    at(n[0], n[1]);
    // Holds MAX over all of a technician's roster rows, so any single row on leave yields 2.
    auto rosterOf = [&](const char *code) {
        return d.db->scalar(QStringLiteral("SELECT MAX(SvrStatus) FROM SN_WaiterGroupBanCi WHERE WaiterCode = ?"), {QString::fromLatin1(code)})
            .toInt();
    };
    // The roster is not reset between ApplyWaiterLeave and ReturnWaitersFromLeave inside one row,
    // so the second call sees the first one's result.
    ApplyWaiterLeave(*d.db, d.clock);
    QCOMPARE(rosterOf("101"), afterApply);
    QCOMPARE(rosterOf("102"), 0);
    if (afterApply == 2)
        QCOMPARE(d.db->scalar(QStringLiteral("SELECT MIN(SvrShift) FROM SN_WaiterGroupBanCi WHERE WaiterCode = '101'")).toString(),
                 QStringLiteral("请假"));
    // A row left at 2 by an earlier run comes back only once the leave has ended.
    d.db->exec(QStringLiteral("UPDATE SN_WaiterGroupBanCi SET SvrStatus = 2 WHERE WaiterCode = '101'"));
    ReturnWaitersFromLeave(*d.db, d.clock);
    // A row is freed only once the leave has ended. Take "one day, before it": at 08:59, apply
    // leaves 0 and the row is forced to 2. The return then keeps it at 2, because isComeBack stays
    // 'n'.
    QCOMPARE(rosterOf("101"), afterReturn == 0 && comeBack == QLatin1String("n") ? 2 : afterReturn);
    QCOMPARE(d.db->scalar(QStringLiteral("SELECT isComeBack FROM HR_LeaveDetail WHERE KqID = 'Q1'")).toString(), comeBack);
    QCOMPARE(d.db->scalar(QStringLiteral("SELECT isComeBack FROM HR_LeaveDetail WHERE KqID = 'Q2'")).toString(), QStringLiteral("n"));
}

// A serving technician whose leave starts is on leave at once; the return
// only frees rows on leave or day off.
void TestQueueUpkeep::leaveOfServingTechnician()
{
    QueueDesk &d = *m_desk;
    // 103 is serving in every queue, with a memo, when the leave begins.
    d.db->exec(QStringLiteral("UPDATE SN_WaiterGroupBanCi SET SvrStatus = 1, SvrShift = '轮钟', Memo = '足疗' WHERE WaiterCode = '103'"));
    d.db->exec(QStringLiteral("INSERT INTO HR_LeaveDetail (KqID, EmployeSN, isWaiter, StartDate, StartTime, EndDate, EndTime, isComeBack) "
                              "VALUES ('Q3', '103', 'y', '2024-03-05', '09:00', '2024-03-06', '09:00', 'n')"));
    // At init()'s 10:00, the leave running from 09:00 to the next day at 09:00 is in force.
    ApplyWaiterLeave(*d.db, d.clock);
    // ORDER BY WaiterGroupID makes row() read the same roster row on every run.
    const auto row = d.db->row(QStringLiteral("SELECT SvrStatus, SvrShift, Memo FROM SN_WaiterGroupBanCi WHERE WaiterCode = '103' "
                                              "ORDER BY WaiterGroupID"));
    QCOMPARE(row->value(0).toInt(), 2);
    QCOMPARE(row->value(1).toString(), QStringLiteral("请假"));
    // Starting the leave also clears the serving memo.
    QCOMPARE(row->value(2).toString(), QString());
    // Ended leave, but the row serves again meanwhile: not freed.
    d.db->exec(QStringLiteral("UPDATE SN_WaiterGroupBanCi SET SvrStatus = 1 WHERE WaiterCode = '103'"));
    at(QStringLiteral("2024-03-06"), QStringLiteral("09:00"));
    // 09:00 on 2024-03-06 is the leave's end minute, so the leave counts as ended.
    ReturnWaitersFromLeave(*d.db, d.clock);
    // The row is serving, not on leave, so the return leaves status 1 alone. The leave record is
    // still marked 'y'.
    QCOMPARE(d.db->scalar(QStringLiteral("SELECT MIN(SvrStatus) FROM SN_WaiterGroupBanCi WHERE WaiterCode = '103'")).toInt(), 1);
    QCOMPARE(d.db->scalar(QStringLiteral("SELECT isComeBack FROM HR_LeaveDetail WHERE KqID = 'Q3'")).toString(), QStringLiteral("y"));
}

void TestQueueUpkeep::dayOff()
{
    QueueDesk &d = *m_desk;
    // Only a BreakType 'Leave' record puts 104 on day off. 105's 'Other' record leaves its roster
    // and its isComeBack unchanged.
    d.db->exec(QStringLiteral("INSERT INTO HR_BreakDetail (EmployeSN, BreakType, StartDate, StartTime, EndDate, EndTime, isComeBack) "
                              "VALUES ('104', 'Leave', '2024-03-04', '18:00', '2024-03-05', '18:00', 'n')"));
    d.db->exec(QStringLiteral("INSERT INTO HR_BreakDetail (EmployeSN, BreakType, StartDate, StartTime, EndDate, EndTime, isComeBack) "
                              "VALUES ('105', 'Other', '2024-03-04', '18:00', '2024-03-05', '18:00', 'n')"));
    ApplyWaiterLeave(*d.db, d.clock);
    // A day off shows '休假', not the '请假' that HR_LeaveDetail leave gives.
    QCOMPARE(d.db->scalar(QStringLiteral("SELECT SvrShift FROM SN_WaiterGroupBanCi WHERE WaiterCode = '104'")).toString(), QStringLiteral("休假"));
    QCOMPARE(d.db->scalar(QStringLiteral("SELECT SvrStatus FROM SN_WaiterGroupBanCi WHERE WaiterCode = '105' ORDER BY WaiterGroupID")).toInt(), 0);
    // 18:00 is the break's end minute, which frees 104's row and marks the record 'y'.
    at(QStringLiteral("2024-03-05"), QStringLiteral("18:00"));
    ReturnWaitersFromLeave(*d.db, d.clock);
    QCOMPARE(d.db->scalar(QStringLiteral("SELECT SvrStatus FROM SN_WaiterGroupBanCi WHERE WaiterCode = '104'")).toInt(), 0);
    QCOMPARE(d.db->scalar(QStringLiteral("SELECT isComeBack FROM HR_BreakDetail WHERE EmployeSN = '104'")).toString(), QStringLiteral("y"));
    QCOMPARE(d.db->scalar(QStringLiteral("SELECT isComeBack FROM HR_BreakDetail WHERE EmployeSN = '105'")).toString(), QStringLiteral("n"));
}

// 102 serves from 10:00 to 11:00 today, 103 from 23:30 to 00:30 over
// midnight, 104 an earlier day's service that did not run over midnight.
void TestQueueUpkeep::autoEndAtItsBoundary_data()
{
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("ended"); // technicians whose line ended
    // At 10:59, only 104's line has ended; its end on 2024-03-04 lies before any time on
    // 2024-03-05.
    QTest::newRow("10:59") << "2024-03-05 10:59" << "104";
    QTest::newRow("11:00") << "2024-03-05 11:00" << "102 104";
    // 103's end of 00:30 is read as the next day, so at 23:59 its line still runs.
    QTest::newRow("23:59, the night service runs") << "2024-03-05 23:59" << "102 104";
    QTest::newRow("00:29 next day") << "2024-03-06 00:29" << "102 104";
    // At 00:30 on 2024-03-06, 103's line ends too.
    QTest::newRow("00:30 next day") << "2024-03-06 00:30" << "102 103 104";
}

void TestQueueUpkeep::autoEndAtItsBoundary()
{
    QFETCH(QString, now);
    QFETCH(QString, ended);
    QueueDesk &d = *m_desk;
    const QString foot = d.sample.footQueue;
    // The three technicians with lines start as serving (status 1) in the foot queue.
    d.setQueue(foot, QStringLiteral("101:1 102:2:1:0 103:3:1:0 104:4:1:0 105:5"));
    addLine(QStringLiteral("102"), ShiftKind::LunZhong, QStringLiteral("2024-03-05"), QStringLiteral("10:00"), QStringLiteral("11:00"));
    addLine(QStringLiteral("103"), ShiftKind::LunZhong, QStringLiteral("2024-03-05"), QStringLiteral("23:30"), QStringLiteral("00:30"));
    addLine(QStringLiteral("104"), ShiftKind::LunZhong, QStringLiteral("2024-03-04"), QStringLiteral("15:00"), QStringLiteral("16:00"));
    const QStringList n = now.split(QLatin1Char(' '));
    at(n[0], n[1]);
    // The return value counts the lines this run ended, here set to Status '2'.
    const int count = RotationQueue(*d.db, d.clock).AutoEndExpiredServices();
    QStringList found;
    for (const QSqlRecord &r : d.db->rows(QStringLiteral("SELECT WaiterCode FROM CY_BuyDish WHERE Status = '2' ORDER BY WaiterCode")))
        found << r.value(0).toString();
    QCOMPARE(found.join(QLatin1Char(' ')), ended);
    QCOMPARE(count, found.size());
    // Each technician whose line ended gets his plate idled.
    for (const QString &code : found)
        QCOMPARE(d.plate(foot, code).SvrStatus, 0);
    // The plates go to the tail in the order the lines ended (order by end time).
    QCOMPARE(d.plate(foot, QStringLiteral("101")).SvrStatus, 0);
    // `found` is sorted by WaiterCode, so in every row the plate checked is 104's, and it is
    // expected at position 5.
    QCOMPARE(d.plate(foot, found.last()).SvrOrder, 5);
}

void TestQueueUpkeep::autoEndSwitchedOff_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("ended");
    // Only an explicit "n" disables auto-end. An empty value behaves like "y".
    QTest::newRow("n switches it off") << "n" << 0;
    QTest::newRow("empty leaves it on") << "" << 1;
    QTest::newRow("y") << "y" << 1;
}

void TestQueueUpkeep::autoEndSwitchedOff()
{
    QFETCH(QString, setting);
    QFETCH(int, ended);
    QueueDesk &d = *m_desk;
    d.setRules({{"isAuotChangJsStatus", setting}});
    // The line ended at 09:00, before init()'s 10:00, so it is due whenever auto-end is on.
    addLine(QStringLiteral("102"), ShiftKind::LunZhong, QStringLiteral("2024-03-05"), QStringLiteral("08:00"), QStringLiteral("09:00"));
    QCOMPARE(RotationQueue(*d.db, d.clock).AutoEndExpiredServices(), ended);
    QCOMPARE(d.db->scalar(QStringLiteral("SELECT COUNT(*) FROM CY_BuyDish WHERE Status = '2'")).toInt(), ended);
}

// Lines outside the rotation, without technician, not started, or of a hand
// cleared as abnormal keep running.
void TestQueueUpkeep::autoEndLeavesOtherLines()
{
    QueueDesk &d = *m_desk;
    const QString today = QStringLiteral("2024-03-05");
    // Each of the four lines below is due at 10:00 but carries one reason to be left running.
    const OrderLine outside = addLine(QStringLiteral("101"), ShiftKind::LunZhong, today, QStringLiteral("08:00"), QStringLiteral("09:00"));
    d.db->exec(QStringLiteral("UPDATE CY_BuyDish SET isShiftRule = 'n' WHERE BuyItemLsh = ?"), {outside.BuyItemLsh});
    // Holds a line with no technician code.
    addLine(QString(), ShiftKind::LunZhong, today, QStringLiteral("08:00"), QStringLiteral("09:00"));
    const OrderLine unstarted = addLine(QStringLiteral("103"), ShiftKind::LunZhong, today, QStringLiteral("08:00"), QStringLiteral("09:00"));
    d.db->exec(QStringLiteral("UPDATE CY_BuyDish SET WaiterQiZhongFlag = 'n' WHERE BuyItemLsh = ?"), {unstarted.BuyItemLsh});
    const OrderLine cleared = addLine(QStringLiteral("104"), ShiftKind::LunZhong, today, QStringLiteral("08:00"), QStringLiteral("09:00"));
    d.db->exec(QStringLiteral("UPDATE CY_BuyDish SET isReBuyItem = 'QP' WHERE BuyItemLsh = ?"), {cleared.BuyItemLsh});
    // 104's plate serves, so the check below shows that the cleared hand's plate is not idled
    // either.
    d.db->exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 1 WHERE WaiterCode = '104'"));
    QCOMPARE(RotationQueue(*d.db, d.clock).AutoEndExpiredServices(), 0);
    // All four lines keep the Status '1' that addLine gives them.
    QCOMPARE(d.db->scalar(QStringLiteral("SELECT COUNT(*) FROM CY_BuyDish WHERE Status = '1'")).toInt(), 4);
    QCOMPARE(d.plate(d.sample.footQueue, QStringLiteral("104")).SvrStatus, 1);
}

// The extended line's time is up while its extension runs: the line ends,
// the technician keeps serving the extension.
void TestQueueUpkeep::autoEndKeepsExtendedService()
{
    QueueDesk &d = *m_desk;
    const QString foot = d.sample.footQueue;
    d.setQueue(foot, QStringLiteral("101:1 102:2:1:0 103:3"));
    const OrderLine parent = addLine(QStringLiteral("102"), ShiftKind::LunZhong, QStringLiteral("2024-03-05"),
                                     QStringLiteral("09:00"), QStringLiteral("10:00"));
    const OrderLine ext = addLine(QStringLiteral("102"), ShiftKind::LunZhongJz, QStringLiteral("2024-03-05"),
                                  QStringLiteral("10:00"), QStringLiteral("10:30"), ShiftKind::LunZhong);
    // The links run both ways: the extension names the parent as ParentBuyItemSN, and the parent,
    // marked isInphase, names the extension.
    d.db->exec(QStringLiteral("UPDATE CY_BuyDish SET ParentBuyItemSN = ? WHERE BuyItemLsh = ?"), {parent.BuyItemLsh, ext.BuyItemLsh});
    d.db->exec(QStringLiteral("UPDATE CY_BuyDish SET isInphase = 'y', ParentBuyItemSN = ? WHERE BuyItemLsh = ?"),
               {ext.BuyItemLsh, parent.BuyItemLsh});
    // At 10:10, the parent's 10:00 end has passed, while the extension runs until 10:30.
    at(QStringLiteral("2024-03-05"), QStringLiteral("10:10"));
    RotationQueue q(*d.db, d.clock);
    QCOMPARE(q.AutoEndExpiredServices(), 1);
    QCOMPARE(readOrderLine(*d.db, parent.BuyItemLsh)->Status, QStringLiteral("2"));
    // The plate stays serving (status 1), because the extension still runs.
    QCOMPARE(d.plate(foot, QStringLiteral("102")).SvrStatus, 1);
    at(QStringLiteral("2024-03-05"), QStringLiteral("10:30"));
    // The parent already has Status '2' and is not counted again; only the extension ends at
    // 10:30.
    QCOMPARE(q.AutoEndExpiredServices(), 1);
    // With the extension over, 102 goes to the tail at position 3, and 103 moves up from 3 to 2.
    QCOMPARE(d.queueText(foot, true), QStringLiteral("101:1:0:0 103:2:0:0 102:3:0:0"));
}

// The macro generates a main() without a GUI application. The moc include is needed because this
// Q_OBJECT class is declared in the .cpp file.
QTEST_GUILESS_MAIN(TestQueueUpkeep)
#include "tst_queueupkeep.moc"
