// Booking records: lock time, the due rule and the life cycle of a booking.
#include "dispatch/Reservations.h"
#include "tests/dispatch/QueueFixture.h"

#include <QTest>

using namespace lumba;
using namespace lumba::dispatch;
using namespace lumba::test;

// Each `_data` slot feeds the slot of the same name without the suffix, once per row:
// `lockTime_data` feeds `lockTime` and `due_data` feeds `due`. The other slots build their own
// bookings in a `QueueDesk`.
class TestReservations : public QObject
{
    Q_OBJECT
private slots:
    void lockTime_data();
    void lockTime();
    void due_data();
    void due();
    void dueConditionMatchesRule();
    void savedBookingIsLocked();
    void lifeCycle();
};

// Each row gives an order date, an "HH:mm" order time and a lead in minutes. It then gives the
// expected lock date and time as strings. The lock moment is the order moment moved back by the
// lead, across days when needed.
void TestReservations::lockTime_data()
{
    QTest::addColumn<QDate>("orderDate");
    QTest::addColumn<QString>("orderTime");
    QTest::addColumn<int>("lead");
    QTest::addColumn<QString>("lockDate");
    QTest::addColumn<QString>("lockTime");

    // 2026-05-02 00:10 minus 30 minutes crosses midnight, so the lock falls on the previous day:
    // 2026-05-01 23:40.
    QTest::newRow("just after midnight") << QDate(2026, 5, 2) << "00:10" << 30 << "2026-05-01" << "23:40";
    QTest::newRow("same day") << QDate(2026, 5, 2) << "10:00" << 30 << "2026-05-02" << "09:30";
    QTest::newRow("no lead time") << QDate(2026, 5, 2) << "10:00" << 0 << "2026-05-02" << "10:00";
    // A lead that lands exactly on midnight stays on the order date as 00:00. It does not become
    // the previous day.
    QTest::newRow("lead to midnight") << QDate(2026, 5, 2) << "00:30" << 30 << "2026-05-02" << "00:00";
    // 2026-03-01 00:05 minus 10 minutes steps back into February. 2026 has no 29 February, so the
    // result is 2026-02-28 23:55.
    QTest::newRow("first of the month") << QDate(2026, 3, 1) << "00:05" << 10 << "2026-02-28" << "23:55";
    // 1530 minutes is 25 h 30 min. Going back 24 h from 2026-05-03 01:00 gives 05-02 01:00, and
    // another 1 h 30 min gives 2026-05-01 23:30.
    QTest::newRow("lead of more than a day") << QDate(2026, 5, 3) << "01:00" << 1530 << "2026-05-01" << "23:30";
}

void TestReservations::lockTime()
{
    QFETCH(QDate, orderDate);
    QFETCH(QString, orderTime);
    QFETCH(int, lead);
    QFETCH(QString, lockDate);
    QFETCH(QString, lockTime);
    // The date and time are compared as strings, so the "yyyy-MM-dd" and "HH:mm" text forms are
    // part of what `lockTimeFor` must return.
    const LockTime lock = lockTimeFor(orderDate, orderTime, lead);
    QCOMPARE(lock.date, lockDate);
    QCOMPARE(lock.time, lockTime);
}

void TestReservations::due_data()
{
    // Each row is a lock date and time, and whether a booking with that lock is due at the fixed
    // moment given in `due`.
    QTest::addColumn<QString>("lockDate");
    QTest::addColumn<QString>("lockTime");
    QTest::addColumn<bool>("due");
    // Now: 2024-03-05 14:00.
    QTest::newRow("lock time reached this minute") << "2024-03-05" << "14:00" << true;
    // A lock equal to the current minute counts as due, but one minute later does not. The rule is
    // "lock moment not after now".
    QTest::newRow("lock time a minute ahead") << "2024-03-05" << "14:01" << false;
    QTest::newRow("locked this morning") << "2024-03-05" << "09:30" << true;
    // The earlier date wins even though 23:50 is later in the day than 14:00. Date and time are
    // compared as one moment, not the time of day alone.
    QTest::newRow("yesterday, later in the day") << "2024-03-04" << "23:50" << true;
    QTest::newRow("tomorrow") << "2024-03-06" << "00:00" << false;
}

void TestReservations::due()
{
    QFETCH(QString, lockDate);
    QFETCH(QString, lockTime);
    QFETCH(bool, due);
    // "Now" carries 59 seconds but lies within the 14:00 minute named in the data comment. Lock
    // times have no seconds.
    QCOMPARE(isDue(lockDate, lockTime, QDateTime(QDate(2024, 3, 5), QTime(14, 0, 59))), due);
}

// The SQL form of the rule selects exactly the bookings the rule calls due.
void TestReservations::dueConditionMatchesRule()
{
    LUMBA_REQUIRE_DB();
    QueueDesk d;
    const QDateTime now(QDate(2024, 3, 5), QTime(14, 0));
    QStringList expected;
    // Four bookings around 2024-03-05 14:00: two are due by `isDue` (14:00 the same day and 23:50
    // the day before) and two are not.
    for (const auto &[date, time] : QList<QPair<QString, QString>>{{"2024-03-05", "14:00"}, {"2024-03-05", "14:01"},
                                                                   {"2024-03-04", "23:50"}, {"2024-03-06", "00:00"}}) {
        // `ClientName` is set to "date time", so each row identifies itself in the result list.
        // That list can then be compared directly with the strings built below.
        d.db->exec(QStringLiteral("INSERT INTO Cs_ClientOrderLog (OrderTypeID, Status, LockSvrDate, LockSvrTime, ClientName) "
                                  "VALUES ('JS', '0', ?, ?, ?)"),
                   {date, time, date + QLatin1Char(' ') + time});
        // The expected list comes from the C++ rule, so the test checks that SQL and C++ agree
        // rather than checking fixed answers.
        if (isDue(date, time, now))
            expected << date + QLatin1Char(' ') + time;
    }
    QStringList found;
    // `LIKE '20%'` keeps only rows named by a date, which shuts out the fixture's sample bookings.
    // `dueCondition()` is appended after `AND`, so its placeholders follow the `LIKE` one, which
    // is why "20%" precedes `dueParams(now)` in the bound list.
    for (const QSqlRecord &r : d.db->rows(QStringLiteral("SELECT ClientName FROM Cs_ClientOrderLog WHERE ClientName LIKE ? AND ")
                                              + dueCondition() + QStringLiteral(" ORDER BY ClientName"),
                                          QVariantList{QStringLiteral("20%")} + dueParams(now)))
        found << r.value(0).toString();
    // The rows were expected in insertion order but the SQL returns them ordered by name. Sorting
    // puts "2024-03-04 23:50" before "2024-03-05 14:00".
    expected.sort();
    QCOMPARE(found, expected);
}

// The sample bookings were saved with the lead time of the settings (30).
void TestReservations::savedBookingIsLocked()
{
    LUMBA_REQUIRE_DB();
    QueueDesk d;
    const auto outside = readReservation(*d.db, d.sample.outsideBooking);
    QVERIFY(outside);
    QCOMPARE(outside->Status, ClientOrderStatus::Booked);
    QCOMPARE(outside->OrderTypeID, BookingKind::Technician);
    QCOMPARE(outside->ShiftTypeID, BookingKind::Outside);
    QCOMPARE(outside->WaiterAreaCode, QStringLiteral("104"));
    // The lock of 13:30, with the settings' 30-minute lead, means the sample was ordered for 14:00
    // on 2024-03-05.
    QCOMPARE(outside->LockSvrDate, QStringLiteral("2024-03-05"));
    QCOMPARE(outside->LockSvrTime, QStringLiteral("13:30"));
    QCOMPARE(outside->ClientName, QStringLiteral("周先生"));
    // Asserts the fixture created the outside booking with the smaller key.
    QVERIFY(d.sample.calledBooking > d.sample.outsideBooking);
}

// Booked and locked bookings can be edited (and are booked again) or
// cancelled; effective and cancelled ones are final.
void TestReservations::lifeCycle()
{
    LUMBA_REQUIRE_DB();
    QueueDesk d;
    const qint64 key = d.sample.outsideBooking;
    // Moves the booking away from Booked by a direct write, so the save below has to put the
    // status back itself.
    d.db->exec(QStringLiteral("UPDATE Cs_ClientOrderLog SET Status = '3' WHERE OpLsh = ?"), {key});

    Reservation r = *readReservation(*d.db, key);
    r.OrderTime = QStringLiteral("16:00");
    // Saving an existing booking returns the key it already had, not a new row's key.
    QCOMPARE(saveReservation(*d.db, r, 45), std::optional<qint64>(key));
    r = *readReservation(*d.db, key);
    QCOMPARE(r.Status, ClientOrderStatus::Booked);
    // 16:00 minus the 45-minute lead passed to the save gives 15:15. The lock is recomputed on
    // each save from the lead given, not from the settings' 30.
    QCOMPARE(r.LockSvrTime, QStringLiteral("15:15"));

    QVERIFY(cancelReservation(*d.db, key));
    QCOMPARE(d.bookingStatus(key), ClientOrderStatus::Cancelled);
    // A second cancel returns false: cancelling only acts on an open booking.
    QVERIFY(!cancelReservation(*d.db, key));
    r.OrderTime = QStringLiteral("17:00");
    // Saving a cancelled booking returns `nullopt` and leaves it cancelled, even though its order
    // time was changed.
    QCOMPARE(saveReservation(*d.db, r, 45), std::nullopt);
    QCOMPARE(d.bookingStatus(key), ClientOrderStatus::Cancelled);

    // The called booking, forced into the effective status, refuses to be cancelled.
    d.db->exec(QStringLiteral("UPDATE Cs_ClientOrderLog SET Status = '1' WHERE OpLsh = ?"), {d.sample.calledBooking});
    QVERIFY(!cancelReservation(*d.db, d.sample.calledBooking));
    QCOMPARE(d.bookingStatus(d.sample.calledBooking), ClientOrderStatus::Effective);
    // Only Booked and Locked are open; the four checks cover every status this test uses.
    QVERIFY(isOpen(ClientOrderStatus::Booked));
    QVERIFY(isOpen(ClientOrderStatus::Locked));
    QVERIFY(!isOpen(ClientOrderStatus::Effective));
    QVERIFY(!isOpen(ClientOrderStatus::Cancelled));
}

QTEST_GUILESS_MAIN(TestReservations)
#include "tst_reservations.moc"
