// Technician bookings as the booking dialog saves them, and the bookings
// screen's reads and cancel.
#include "dispatch/QueueKinds.h"
#include "dispatch/ReservationList.h"
#include "dispatch/TechnicianBooking.h"
#include "tests/dispatch/QueueFixture.h"

#include <QSqlRecord>
#include <QTest>

// Registers BookingSearch with Qt's meta-type system, so that search_data can put it in a QTest
// column and search can QFETCH it back.
Q_DECLARE_METATYPE(lumba::dispatch::BookingSearch)

using namespace lumba;
using namespace lumba::dispatch;
using namespace lumba::test;

namespace {

// A new booking of the entry, arriving at `arrival` and leaving at `departure`.
BookingDraft draftFor(const QString &entry, const QDateTime &arrival, const QDateTime &departure)
{
    // The creation time and creator go in first, through newTechnicianBooking. Arrival and
    // departure are then written through bookingDateTimeText, which severalTechnicians expects in
    // the "2024-03-06 09:05:00" form. The guest name, phone, memo and duty name are fixed values
    // that later tests look for in PlanMemo, PlanTitle and the searches.
    BookingDraft d;
    d.row = newTechnicianBooking(QDateTime(QDate(2024, 3, 5), QTime(10, 0)), QStringLiteral("管理员"));
    d.row.StartDateTime = bookingDateTimeText(arrival);
    d.row.EndDateTime = bookingDateTimeText(departure);
    d.row.ClientName = QStringLiteral("孙先生");
    d.row.Phone = QStringLiteral("13900001111");
    d.row.Memo = QStringLiteral("靠窗");
    d.row.DutyName = QStringLiteral("前台小王");
    // The entry is the raw technician-code text, split later by bookingCodes. The draft stays a
    // new booking unless a caller sets editing.
    d.entry = entry;
    return d;
}

// Every save and cancel here runs at this moment, except in the last test. Booking CreateDate
// "2024-03-05 10:00" and the notice dates come from it, not from the arrival.
const QDateTime kNow(QDate(2024, 3, 5), QTime(10, 0));

// Saves a new booking of the entry at the sample's 10:00 with a lead time of 30.
BookingSaveResult book(Db &db, const QString &entry, const QDateTime &arrival, const QDateTime &departure)
{
    // The last argument is the lead time in minutes. The lock time is the arrival less 30 minutes,
    // for example 09:05 gives 08:35 in severalTechnicians, and 16:20 gives 15:50 in
    // editBooksAgain.
    return saveTechnicianBooking(db, kNow, draftFor(entry, arrival, departure), QStringLiteral("管理员"), 30);
}

int count(Db &db, const QString &table)
{
    // The table name is pasted into the SQL text through arg, so only the fixed table names
    // written in this file belong here.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

} // namespace

// Slots that touch the database each build their own QueueDesk. The expectations lean on its
// sample rows: technicians such as 101 李娜, 104 刘洋 and 105 陈静, the place A01, and the bookings
// named in d.sample.
class TestBookings : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before every test slot, including the pure text slots that never open a
    // QueueDesk.
    void init() { LUMBA_REQUIRE_DB(); }
    void noticeText_data();
    void noticeText();
    void codes_data();
    void codes();
    void severalTechnicians();
    void refusedBeforeAnyWrite_data();
    void refusedBeforeAnyWrite();
    void departureBeforeArrival_data();
    void departureBeforeArrival();
    void editBooksAgain();
    void editOfEffectiveBookingRefused();
    void openBookingsOfCodes();
    void cancelFreesReservedPlates_data();
    void cancelFreesReservedPlates();
    void cancelOfClosedBookingRefused_data();
    void cancelOfClosedBookingRefused();
    void cancelPlaceBookingTouchesNoPlate();
    void listAndPrefix();
    void search_data();
    void search();
    void scheduler();
    void bookingReservesPlateUntilCancelled();
};

void TestBookings::noticeText_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("text");
    // Leading zeros are dropped from the hour and the minute but not from the code: "011" stays
    // "011", while "09:05" becomes 9点5 and midnight becomes 0点0.
    QTest::newRow("leading zeros dropped") << "011" << "09:05" << "011在9点5被预约";
    QTest::newRow("afternoon") << "102" << "14:30" << "102在14点30被预约";
    QTest::newRow("midnight") << "7" << "00:00" << "7在0点0被预约";
}

void TestBookings::noticeText()
{
    QFETCH(QString, code);
    QFETCH(QString, time);
    QFETCH(QString, text);
    QCOMPARE(bookingNoticeText(code, time), text);
}

void TestBookings::codes_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("codes");
    // Codes are split on '+', empty pieces are dropped and blanks are trimmed, in entry order. A
    // lone "+" therefore yields an empty list.
    QTest::newRow("double and trailing plus") << "011++012+" << QStringList{"011", "012"};
    QTest::newRow("one plus") << "+" << QStringList{};
    QTest::newRow("blanks around codes") << " 101 + 102" << QStringList{"101", "102"};
    QTest::newRow("one code") << "105" << QStringList{"105"};
}

void TestBookings::codes()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, codes);
    QCOMPARE(bookingCodes(entry), codes);
}

// Three codes: three rows with one entry text and person count, and a
// notice per technician for their own rest room.
void TestBookings::severalTechnicians()
{
    QueueDesk d;
    // Moves technician 102 to rest room 0002, so each notice can be seen to take its technician's
    // own room. The other two technicians stay in 0001.
    d.db->exec(QStringLiteral("UPDATE HR_Employe SET WaiterRoomID = '0002' WHERE EmployeSN = '102'"));
    const int before = count(*d.db, QStringLiteral("Cs_ClientOrderLog"));
    // The doubled and trailing '+' still yield three codes, 101, 102 and 103. The arrival is the
    // day after kNow, at 09:05.
    const BookingSaveResult r = book(*d.db, QStringLiteral("101+102++103+"), QDateTime(QDate(2024, 3, 6), QTime(9, 5)), QDateTime(QDate(2024, 3, 6), QTime(12, 0)));
    QCOMPARE(r.status, BookingSaveStatus::Saved);
    // There is one key per code, in entry order, since the loop below pairs keys[i] with codes[i]
    // and names[i].
    QCOMPARE(r.keys.size(), 3);
    QCOMPARE(count(*d.db, QStringLiteral("Cs_ClientOrderLog")), before + 3);

    const QStringList codes{"101", "102", "103"};
    const QStringList names{"李娜", "王芳", "张伟"};
    for (int i = 0; i < 3; ++i) {
        const Reservation b = *readReservation(*d.db, r.keys[i]);
        QCOMPARE(b.WaiterAreaCode, codes[i]);
        QCOMPARE(b.WaiterAreaName, names[i]);
        // Every row keeps the whole raw entry text, not just its own code, and MulPersonNumber is
        // the number of codes, 3.
        QCOMPARE(b.MulWaiterCode, QStringLiteral("101+102++103+"));
        QCOMPARE(b.MulPersonNumber, 3);
        QCOMPARE(b.OrderTypeID, BookingKind::Technician);
        QCOMPARE(b.Status, ClientOrderStatus::Booked);
        // The draft never sets a shift, yet every saved row carries Outside. The status is Booked,
        // as for any new save.
        QCOMPARE(b.ShiftTypeID, BookingKind::Outside);
        QCOMPARE(b.OrderDate, QStringLiteral("2024-03-06"));
        QCOMPARE(b.OrderTime, QStringLiteral("09:05"));
        QCOMPARE(b.LockSvrDate, QStringLiteral("2024-03-06"));
        // 09:05 arrival less the 30-minute lead gives 08:35, on the same date as the arrival.
        QCOMPARE(b.LockSvrTime, QStringLiteral("08:35"));
        QCOMPARE(b.StartDateTime, QStringLiteral("2024-03-06 09:05:00"));
        QCOMPARE(b.EndDateTime, QStringLiteral("2024-03-06 12:00:00"));
        QCOMPARE(b.ClientName, QStringLiteral("孙先生"));
        QCOMPARE(b.Operator, QStringLiteral("管理员"));
        // The creation stamp comes from the 10:00 time given to newTechnicianBooking, to the
        // minute.
        QCOMPARE(b.CreateDate, QStringLiteral("2024-03-05 10:00"));
        // No employee was picked (dutyChosen unset), so DutyCode is empty. The typed DutyName is
        // stored and also becomes PlanTitle.
        QCOMPARE(b.DutyCode, QString());
        QCOMPARE(b.DutyName, QStringLiteral("前台小王"));
        QCOMPARE(b.PlanTitle, QStringLiteral("前台小王"));
        // PlanMemo holds the row's own technician name, then the guest, phone and memo. The lines
        // are joined by CRLF, each followed by a space.
        QCOMPARE(b.PlanMemo, QStringLiteral("技师:") + names[i]
                                 + QStringLiteral("\r\n 客名:孙先生\r\n 电话:13900001111\r\n 备注:靠窗"));
    }

    // Each booked technician gets one unspoken notice, and here they come back in the same order
    // as the codes.
    const QList<InformNotice> notices = unspokenNotices(*d.db);
    QCOMPARE(notices.size(), 3);
    const QStringList rooms{"0001", "0002", "0001"};
    for (int i = 0; i < 3; ++i) {
        const InformNotice &n = notices[i];
        // The text is what bookingNoticeText gives for the code and the arrival 09:05. The same
        // text fills the inform, voice, print and LED fields.
        const QString text = codes[i] + QStringLiteral("在9点5被预约");
        QCOMPARE(n.WaiterCode, codes[i]);
        QCOMPARE(n.WaiterRoomID, rooms[i]);
        QCOMPARE(n.InformInfo, text);
        QCOMPARE(n.VoiceInfo, text);
        QCOMPARE(n.PrintInfo, text);
        QCOMPARE(n.LedFormInfo, text);
        // The notice dates and time come from kNow (2024-03-05 10:00), not from the 2024-03-06
        // arrival.
        QCOMPARE(n.CreateDate, QStringLiteral("2024-03-05"));
        QCOMPARE(n.CreateTime, QStringLiteral("10:00"));
        QCOMPARE(n.GOpenDateTime, QStringLiteral("2024-03-05"));
        QCOMPARE(n.isReaded, QStringLiteral("n"));
        QCOMPARE(n.isAudit, QStringLiteral("n"));
        // Only isPrinted starts as "y"; the read, audit and voice flags start as "n".
        QCOMPARE(n.isPrinted, QStringLiteral("y"));
        QCOMPARE(n.isVoiceed, QStringLiteral("n"));
    }
    // These columns are written as empty strings: a NULL would fail the = '' tests and drop the
    // count below 3.
    QCOMPARE(d.db->scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_InformInfo WHERE FromComputer = '' AND ToComputer = '' "
                                         "AND InformType = '' AND InfoOnLedEndTime = ''"))
                 .toInt(),
             3);
}

void TestBookings::refusedBeforeAnyWrite_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("message");
    // The bad code is last, after two valid ones. The expected zero new rows shows that every code
    // is checked before anything is written.
    QTest::newRow("unknown code last") << "101+102+999" << false << "999员工不存在!";
    // C01 exists as an employee (inserted below with isWaiter 'n') but is refused as not a
    // technician.
    QTest::newRow("not a technician") << "101+C01" << false << "C01不是技师!";
    QTest::newRow("plus sign only") << "+" << false << "请输入技师工号!";
    QTest::newRow("empty") << "" << false << "请输入技师工号!";
    // An edit accepts only one technician code, even when each code on its own is valid.
    QTest::newRow("two codes on an edit") << "104+101" << true << "修改预约只能指定一个技师";
}

// A failing code stops the whole save: no booking and no notice.
void TestBookings::refusedBeforeAnyWrite()
{
    QFETCH(QString, entry);
    QFETCH(bool, editing);
    QFETCH(QString, message);
    QueueDesk d;
    // Adds the non-technician employee that the "not a technician" row needs.
    d.db->exec(QStringLiteral("INSERT INTO HR_Employe (EmployeSN, EmployeName, HotelID, isWaiter) "
                              "VALUES ('C01', '收银员', '01', 'n')"));
    const int before = count(*d.db, QStringLiteral("Cs_ClientOrderLog"));
    BookingDraft draft = draftFor(entry, QDateTime(QDate(2024, 3, 6), QTime(9, 0)), QDateTime(QDate(2024, 3, 6), QTime(12, 0)));
    if (editing) {
        draft.editing = true;
        // An edit starts from the sample outside booking as stored, replacing the row that
        // draftFor built.
        draft.row = *readReservation(*d.db, d.sample.outsideBooking);
    }
    const BookingSaveResult r = saveTechnicianBooking(*d.db, kNow, draft, QStringLiteral("管理员"), 30);
    QCOMPARE(r.status, BookingSaveStatus::Refused);
    QCOMPARE(r.check.message(), message);
    // A refusal writes neither a booking row nor a notice. Sys_InformInfo is expected empty
    // because the fixture starts with no notices.
    QCOMPARE(count(*d.db, QStringLiteral("Cs_ClientOrderLog")), before);
    QCOMPARE(count(*d.db, QStringLiteral("Sys_InformInfo")), 0);
}

void TestBookings::departureBeforeArrival_data()
{
    QTest::addColumn<QDateTime>("departure");
    QTest::addColumn<QString>("written");
    const QDate day(2024, 3, 6);
    // A departure earlier than the 09:30 arrival is replaced by the arrival plus three hours,
    // 12:30. An equal or later departure is kept as given.
    QTest::newRow("before: arrival plus three hours") << QDateTime(day, QTime(8, 0)) << "2024-03-06 12:30:00";
    QTest::newRow("equal: stays") << QDateTime(day, QTime(9, 30)) << "2024-03-06 09:30:00";
    QTest::newRow("after: stays") << QDateTime(day, QTime(11, 0)) << "2024-03-06 11:00:00";
}

void TestBookings::departureBeforeArrival()
{
    QFETCH(QDateTime, departure);
    QFETCH(QString, written);
    QueueDesk d;
    const BookingSaveResult r = book(*d.db, QStringLiteral("101+102"), QDateTime(QDate(2024, 3, 6), QTime(9, 30)), departure);
    // Both technicians' rows receive the same corrected or kept departure.
    QCOMPARE(r.keys.size(), 2);
    for (qint64 key : r.keys)
        QCOMPARE(readReservation(*d.db, key)->EndDateTime, written);
}

// Editing a locked booking saves it in full: booked again, the lock time
// from the new arrival, a new notice; entry text and count stay; the
// responsible employee's code stays unless one was picked.
void TestBookings::editBooksAgain()
{
    QueueDesk d;
    const qint64 key = d.sample.outsideBooking;
    // Locks the sample booking (status '3') and gives it a responsible employee code and a stored
    // two-code entry, to show which of these the edit keeps.
    d.db->exec(QStringLiteral("UPDATE Cs_ClientOrderLog SET Status = '3', DutyCode = 'D1', MulWaiterCode = '104+105', "
                              "MulPersonNumber = 2 WHERE OpLsh = ?"),
               {key});
    BookingDraft draft;
    draft.editing = true;
    draft.row = *readReservation(*d.db, key);
    draft.row.StartDateTime = QStringLiteral("2024-03-05 16:20:00");
    draft.row.EndDateTime = QStringLiteral("2024-03-05 18:00:00");
    // The shift changed in the draft is saved as given, unlike the entry text.
    draft.row.ShiftTypeID = BookingKind::Called;
    // "104+" splits into one code, so it passes the one-technician rule for edits.
    draft.entry = QStringLiteral("104+");
    // The operator passed here is 收银员, but the row keeps its stored Operator 管理员, as checked
    // below.
    BookingSaveResult r = saveTechnicianBooking(*d.db, kNow, draft, QStringLiteral("收银员"), 30);
    QCOMPARE(r.status, BookingSaveStatus::Saved);
    // An edit rewrites the existing row under its own key and adds none.
    QCOMPARE(r.keys, QList<qint64>{key});
    Reservation b = *readReservation(*d.db, key);
    QCOMPARE(b.Status, ClientOrderStatus::Booked);
    QCOMPARE(b.OrderTime, QStringLiteral("16:20"));
    // The lock time is recomputed from the new arrival: 16:20 less 30 minutes gives 15:50.
    QCOMPARE(b.LockSvrTime, QStringLiteral("15:50"));
    QCOMPARE(b.ShiftTypeID, BookingKind::Called);
    // The entry text and person count keep their stored values, '104+105' and 2, not the one-code
    // "104+" typed for the edit.
    QCOMPARE(b.MulWaiterCode, QStringLiteral("104+105"));
    QCOMPARE(b.MulPersonNumber, 2);
    QCOMPARE(b.DutyCode, QStringLiteral("D1"));
    QCOMPARE(b.Operator, QStringLiteral("管理员"));
    // The edit writes one new notice, whose text uses the new arrival time.
    QCOMPARE(unspokenNotices(*d.db).size(), 1);
    QCOMPARE(unspokenNotices(*d.db).first().InformInfo, QStringLiteral("104在16点20被预约"));

    // A second save from the saved row, this time with an employee picked, replaces the stored D1
    // with 002.
    draft.row = b;
    draft.dutyChosen = true;
    draft.chosenDutyCode = QStringLiteral("002");
    r = saveTechnicianBooking(*d.db, kNow, draft, QStringLiteral("收银员"), 30);
    QCOMPARE(r.status, BookingSaveStatus::Saved);
    QCOMPARE(readReservation(*d.db, key)->DutyCode, QStringLiteral("002"));
}

// A booking made effective at another workstation is not rewritten.
void TestBookings::editOfEffectiveBookingRefused()
{
    QueueDesk d;
    const qint64 key = d.sample.outsideBooking;
    BookingDraft draft;
    draft.editing = true;
    draft.row = *readReservation(*d.db, key);
    draft.entry = QStringLiteral("104");
    // The status is changed after the draft was read, as another workstation would do. The save
    // must look at the current status, not at the draft row.
    d.db->exec(QStringLiteral("UPDATE Cs_ClientOrderLog SET Status = '1' WHERE OpLsh = ?"), {key});
    const BookingSaveResult r = saveTechnicianBooking(*d.db, kNow, draft, QStringLiteral("管理员"), 30);
    QCOMPARE(r.status, BookingSaveStatus::NoLongerOpen);
    // statusNow reports the status found at save time, and editRefusal turns it into the message
    // to show.
    QCOMPARE(r.statusNow, ClientOrderStatus::Effective);
    QCOMPARE(editRefusal(r.statusNow), QStringLiteral("预订已生效,不能编辑!"));
    QCOMPARE(d.bookingStatus(key), ClientOrderStatus::Effective);
    // No notice is written when the edit is refused.
    QCOMPARE(count(*d.db, QStringLiteral("Sys_InformInfo")), 0);
}

void TestBookings::openBookingsOfCodes()
{
    QueueDesk d;
    // Adds a 105 booking at 09:00 today. The sample calledBooking is locked, and the expected list
    // still includes it as open, as "105 11:00 3".
    book(*d.db, QStringLiteral("105"), QDateTime(QDate(2024, 3, 5), QTime(9, 0)), QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    d.db->exec(QStringLiteral("UPDATE Cs_ClientOrderLog SET Status = '3' WHERE OpLsh = ?"), {d.sample.calledBooking});
    QStringList seen;
    for (const Reservation &r : openBookingsOf(*d.db, bookingCodes(QStringLiteral("105+104"))))
        seen << r.WaiterAreaCode + QLatin1Char(' ') + r.OrderTime + QLatin1Char(' ') + r.Status;
    // In this case the rows come out by code, and within 105 by arrival time.
    QCOMPARE(seen, (QStringList{"104 14:00 0", "105 09:00 0", "105 11:00 3"}));
    // Once cancelled (status '2'), 104's only booking no longer counts as open.
    d.db->exec(QStringLiteral("UPDATE Cs_ClientOrderLog SET Status = '2' WHERE OpLsh = ?"), {d.sample.outsideBooking});
    QCOMPARE(openBookingsOf(*d.db, {QStringLiteral("104")}).size(), 0);
}

void TestBookings::cancelFreesReservedPlates_data()
{
    QTest::addColumn<QString>("status");
    // Both a locked and a plain booked booking can be cancelled, with the same effect on the
    // plates.
    QTest::newRow("locked") << "3";
    QTest::newRow("booked") << "0";
}

// Plates 4 and 118 of the technician become idle in every queue; other
// plates and other technicians stay; the log records the cancel.
void TestBookings::cancelFreesReservedPlates()
{
    QFETCH(QString, status);
    QueueDesk d;
    const qint64 key = d.sample.outsideBooking; // 104 at 14:00, 周先生
    d.db->exec(QStringLiteral("UPDATE Cs_ClientOrderLog SET Status = ? WHERE OpLsh = ?"), {status, key});
    // Technician 104 has entries in both queues, carrying 4 in the foot queue and 118 in the body
    // queue. Technician 105 also carries 4, and 103 carries 1; those must survive the cancel.
    d.setQueue(d.sample.footQueue, QStringLiteral("101:1 104:2:4 105:3:4"));
    d.setQueue(d.sample.bodyQueue, QStringLiteral("104:1:118 103:2:1"));
    // Gives 104's plates a service time, room and memo, so the cancel can be seen to clear them.
    d.db->exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrTime = '14:00', SvrRoomID = 'A01', Memo = '预约' "
                              "WHERE WaiterCode = '104'"));

    const CancelResult r = cancelBooking(*d.db, key, QStringLiteral("客人改期"), QStringLiteral("管理员"),
                                         QStringLiteral("TESTPC"), kNow);
    QCOMPARE(r.outcome, CancelOutcome::Cancelled);
    // Two plates were freed, one in each queue. 105's plate, though it also shows 4, belongs to
    // another technician and stays.
    QCOMPARE(r.platesFreed, 2);
    QCOMPARE(d.bookingStatus(key), ClientOrderStatus::Cancelled);
    QCOMPARE(d.queueText(d.sample.footQueue, true), QStringLiteral("101:1:0:0 104:2:0:0 105:3:4:0"));
    QCOMPARE(d.queueText(d.sample.bodyQueue, true), QStringLiteral("104:1:0:0 103:2:1:0"));
    const auto plate = d.plate(d.sample.bodyQueue, QStringLiteral("104"));
    // A freed plate reads 空闲, with its time, room and memo emptied.
    QCOMPARE(plate.SvrShift, QStringLiteral("空闲"));
    QCOMPARE(plate.SvrTime, QString());
    QCOMPARE(plate.SvrRoomID, QString());
    QCOMPARE(plate.Memo, QString());

    // The cancel leaves one operate-log row, read back by column position below.
    const auto log = d.db->row(QStringLiteral("SELECT OpTypeID, OpMemo, OpReason, Operator, CurPosName, CreateDate "
                                              "FROM Sys_OperateLog"));
    QVERIFY(log);
    QCOMPARE(log->value(0).toString(), QStringLiteral("YY"));
    // The memo is built from the guest name, the phone in parentheses, the arrival date and time,
    // and the technician code.
    QCOMPARE(log->value(1).toString(), QStringLiteral("周先生(13800000000) 在 2024-03-05 14:00 预约 104 被取消"));
    QCOMPARE(log->value(2).toString(), QStringLiteral("客人改期"));
    QCOMPARE(log->value(3).toString(), QStringLiteral("管理员"));
    QCOMPARE(log->value(4).toString(), QStringLiteral("TESTPC"));
    // The log is stamped with the cancel time, kNow, to the minute.
    QCOMPARE(log->value(5).toString(), QStringLiteral("2024-03-05 10:00"));
}

void TestBookings::cancelOfClosedBookingRefused_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("effective") << "1" << "预订已生效,不能取消!";
    QTest::newRow("cancelled") << "2" << "预订已被取消,不能操作!";
}

// The status the list showed may be old: the cancel looks at the status
// of the moment and changes nothing when the booking is closed.
void TestBookings::cancelOfClosedBookingRefused()
{
    QFETCH(QString, status);
    QFETCH(QString, refusal);
    QueueDesk d;
    const qint64 key = d.sample.outsideBooking;
    // Writes the closed status straight into the table, as if it had changed after the list was
    // shown.
    d.db->exec(QStringLiteral("UPDATE Cs_ClientOrderLog SET Status = ? WHERE OpLsh = ?"), {status, key});
    d.setQueue(d.sample.footQueue, QStringLiteral("104:1:4"));
    const CancelResult r = cancelBooking(*d.db, key, QStringLiteral("客人改期"), QStringLiteral("管理员"),
                                         QStringLiteral("TESTPC"), kNow);
    QCOMPARE(r.outcome, CancelOutcome::Refused);
    QCOMPARE(r.refusal, refusal);
    // When refused, the status is unchanged, 104's plate keeps its 4, and no log row is written.
    QCOMPARE(d.bookingStatus(key), status);
    QCOMPARE(d.queueText(d.sample.footQueue, true), QStringLiteral("104:1:4:0"));
    QCOMPARE(count(*d.db, QStringLiteral("Sys_OperateLog")), 0);
    // An unknown key gives Missing rather than Refused, even with empty reason, operator and
    // workstation.
    QCOMPARE(cancelBooking(*d.db, 987654, QString(), QString(), QString(), kNow).outcome, CancelOutcome::Missing);
}

void TestBookings::cancelPlaceBookingTouchesNoPlate()
{
    QueueDesk d;
    // A plate of a technician whose code equals the place's code.
    d.setQueue(d.sample.footQueue, QStringLiteral("A01:1:4"));
    const CancelResult r = cancelBooking(*d.db, d.sample.placeBooking, QStringLiteral("不来了"), QStringLiteral("管理员"),
                                         QStringLiteral("TESTPC"), kNow);
    QCOMPARE(r.outcome, CancelOutcome::Cancelled);
    // A place booking frees no plate, even when a technician plate in the queue carries the same
    // code, A01.
    QCOMPARE(r.platesFreed, 0);
    QCOMPARE(d.queueText(d.sample.footQueue, true), QStringLiteral("A01:1:4:0"));
    QCOMPARE(d.bookingStatus(d.sample.placeBooking), ClientOrderStatus::Cancelled);
}

void TestBookings::listAndPrefix()
{
    QueueDesk d;
    // Books 101 and 103 for tomorrow, then makes 103's row effective so that it drops out of the
    // open lists.
    book(*d.db, QStringLiteral("101+103"), QDateTime(QDate(2024, 3, 6), QTime(9, 0)), QDateTime(QDate(2024, 3, 6), QTime(10, 0)));
    d.db->exec(QStringLiteral("UPDATE Cs_ClientOrderLog SET Status = '1' WHERE WaiterAreaCode = '103'"));
    auto codes = [](const QList<Reservation> &rows) {
        QStringList out;
        for (const Reservation &r : rows)
            out << r.WaiterAreaCode;
        return out;
    };
    const QList<Reservation> technicians = openBookings(*d.db, BookingKind::Technician);
    // The open technician bookings are the new 101 and the samples of 104 and 105, in code order.
    // The effective 103 is not among them.
    QCOMPARE(codes(technicians), (QStringList{"101", "104", "105"}));
    QCOMPARE(codes(openBookings(*d.db, BookingKind::Place)), QStringList{"A01"});
    // An empty kind lists both technician and place bookings.
    QCOMPARE(codes(openBookings(*d.db, QString())), (QStringList{"101", "104", "105", "A01"}));
    QCOMPARE(codes(withCodePrefix(technicians, QStringLiteral("10"))), (QStringList{"101", "104", "105"}));
    QCOMPARE(codes(withCodePrefix(technicians, QStringLiteral("104"))), QStringList{"104"});
    // The prefix match ignores letter case: "a0" finds A01.
    QCOMPARE(codes(withCodePrefix(openBookings(*d.db, QString()), QStringLiteral("a0"))), QStringList{"A01"});
    // Status '3' reads as 锁定 and shift CZ reads as Call钟预约. These are the texts the list screen
    // shows.
    QCOMPARE(bookingStatusText(QStringLiteral("3")), QStringLiteral("锁定"));
    QCOMPARE(bookingShiftText(QStringLiteral("CZ")), QStringLiteral("Call钟预约"));
    // The arrival is shown to the minute. The first open technician booking is the new 101 at
    // 09:00.
    QCOMPARE(bookingArrivalText(technicians.first()), QStringLiteral("2024-03-06 09:00"));
}

void TestBookings::search_data()
{
    QTest::addColumn<BookingSearch>("search");
    QTest::addColumn<QStringList>("found"); // code + arrival date

    BookingSearch all;
    all.kind = BookingKind::Technician;
    // With only the kind set, all technician bookings of every status come back ordered by
    // arrival, from the cancelled 2 March 104 booking to the cancelled 7 March 101 booking.
    QTest::newRow("all technician bookings by arrival date")
        << all << QStringList{"104 2024-03-02", "105 2024-03-05", "104 2024-03-05", "101 2024-03-07"};
    BookingSearch cancelled = all;
    // The status filter takes the screen's label words, such as 取消 and 预订, not status codes.
    cancelled.statusChoice = QStringLiteral("取消");
    QTest::newRow("cancelled") << cancelled << QStringList{"104 2024-03-02", "101 2024-03-07"};
    BookingSearch booked = all;
    booked.statusChoice = QStringLiteral("预订");
    QTest::newRow("booked") << booked << QStringList{"105 2024-03-05", "104 2024-03-05"};
    BookingSearch byName = all;
    // The code field also matches the technician's name, after trimming the blanks around it. 刘洋
    // finds both 104 bookings.
    byName.code = QStringLiteral(" 刘洋 ");
    QTest::newRow("technician by name") << byName << QStringList{"104 2024-03-02", "104 2024-03-05"};
    BookingSearch byCard = all;
    // The card filter matches the face number F0001, not the card code IC0001.
    byCard.card = QStringLiteral("F0001");
    QTest::newRow("card face number") << byCard << QStringList{"101 2024-03-07"};
    BookingSearch byPhone = all;
    byPhone.phone = QStringLiteral("13900002222");
    QTest::newRow("phone") << byPhone << QStringList{"101 2024-03-07"};
    BookingSearch byDuty = all;
    byDuty.duty = QStringLiteral("前台小李");
    QTest::newRow("responsible employee") << byDuty << QStringList{"101 2024-03-07"};
    BookingSearch byClient = all;
    byClient.clientName = QStringLiteral("吴女士");
    QTest::newRow("guest name") << byClient << QStringList{"105 2024-03-05"};
    BookingSearch range = all;
    // The date range includes both of its ends: 3 to 5 March keeps the 5 March rows and drops
    // those of 2 and 7 March.
    range.from = QDate(2024, 3, 3);
    range.to = QDate(2024, 3, 5);
    QTest::newRow("arrival date range") << range << QStringList{"105 2024-03-05", "104 2024-03-05"};
    // Starts from a default search instead of copying "all", with only the kind and code set.
    BookingSearch places;
    places.kind = BookingKind::Place;
    places.code = QStringLiteral("A01");
    QTest::newRow("place by code") << places << QStringList{"A01 2024-03-05"};
}

void TestBookings::search()
{
    QFETCH(BookingSearch, search);
    QFETCH(QStringList, found);
    QueueDesk d;
    // An old cancelled booking of 104 and a cancelled one of 101 with a card.
    BookingDraft old = draftFor(QStringLiteral("104"), QDateTime(QDate(2024, 3, 2), QTime(20, 0)),
                                QDateTime(QDate(2024, 3, 2), QTime(21, 0)));
    // keys.value(0) yields 0 instead of failing if the save returned no key.
    const qint64 oldKey = saveTechnicianBooking(*d.db, kNow, old, QStringLiteral("管理员"), 30).keys.value(0);
    BookingDraft later = draftFor(QStringLiteral("101"), QDateTime(QDate(2024, 3, 7), QTime(8, 0)),
                                  QDateTime(QDate(2024, 3, 7), QTime(9, 0)));
    later.row.CardCode = QStringLiteral("IC0001");
    later.row.CardFaceID = QStringLiteral("F0001");
    later.row.Phone = QStringLiteral("13900002222");
    later.row.DutyName = QStringLiteral("前台小李");
    const qint64 laterKey = saveTechnicianBooking(*d.db, kNow, later, QStringLiteral("管理员"), 30).keys.value(0);
    // Cancels both new bookings, so the cancelled filter has exactly these two rows to find.
    d.db->exec(QStringLiteral("UPDATE Cs_ClientOrderLog SET Status = '2' WHERE OpLsh IN (?, ?)"), {oldKey, laterKey});
    d.db->exec(QStringLiteral("UPDATE Cs_ClientOrderLog SET Phone = '13700000000' WHERE OpLsh = ?"), {d.sample.outsideBooking});

    QStringList seen;
    for (const Reservation &r : searchBookings(*d.db, search))
        seen << r.WaiterAreaCode + QLatin1Char(' ') + r.OrderDate;
    QCOMPARE(seen, found);
}

void TestBookings::scheduler()
{
    QueueDesk d;
    // Adds bookings for 105 and 101 tomorrow from 09:00 to 11:00. These are two of the events
    // counted below.
    book(*d.db, QStringLiteral("105+101"), QDateTime(QDate(2024, 3, 6), QTime(9, 0)), QDateTime(QDate(2024, 3, 6), QTime(11, 0)));

    const auto byKind = schedulerContent(*d.db, SchedulerSelection::ByKind, BookingKind::Technician, QString());
    QVERIFY(byKind);
    // Choosing by kind gives a week-by-date layout with every technician as a resource, in code
    // order. The four events are the two new bookings plus the 104 and 105 samples.
    QCOMPARE(byKind->layout, SchedulerLayout::WeekByDate);
    QStringList resources;
    for (const SchedulerResource &r : byKind->resources)
        resources << r.code + QLatin1Char(' ') + r.name;
    QCOMPARE(resources, (QStringList{"101 李娜", "104 刘洋", "105 陈静"}));
    QCOMPARE(byKind->events.size(), 4);
    // In this layout the caption starts with the 技师: line of the memo; the first event belongs to
    // 101 李娜.
    QVERIFY(byKind->events.first().caption.startsWith(QStringLiteral("技师:李娜")));

    // Week and Single selections with an empty or all-blank code give no content at all.
    QVERIFY(!schedulerContent(*d.db, SchedulerSelection::Week, BookingKind::Technician, QStringLiteral("  ")));
    QVERIFY(!schedulerContent(*d.db, SchedulerSelection::Single, BookingKind::Technician, QString()));

    const auto week = schedulerContent(*d.db, SchedulerSelection::Week, BookingKind::Technician, QStringLiteral("105"));
    QVERIFY(week);
    // A week for one code gives a day-by-resource layout. It holds only that technician and that
    // technician's two bookings.
    QCOMPARE(week->layout, SchedulerLayout::DayByResource);
    QCOMPARE(week->resources.size(), 1);
    QCOMPARE(week->resources.first().name, QStringLiteral("陈静"));
    QCOMPARE(week->events.size(), 2);
    const SchedulerEvent &e = week->events.last();
    // In this layout the caption is the PlanTitle and the message is the memo. Start and finish
    // come from the booking's arrival and departure.
    QCOMPARE(e.caption, QStringLiteral("前台小王"));
    QVERIFY(e.message.startsWith(QStringLiteral("技师:陈静")));
    QCOMPARE(e.start, QDateTime(QDate(2024, 3, 6), QTime(9, 0)));
    QCOMPARE(e.finish, QDateTime(QDate(2024, 3, 6), QTime(11, 0)));
    QCOMPARE(e.resource, QStringLiteral("105"));

    const auto single = schedulerContent(*d.db, SchedulerSelection::Single, BookingKind::Technician, QStringLiteral("105"));
    // A single technician gives a week-by-resource layout, whose captions are the memo text again.
    QCOMPARE(single->layout, SchedulerLayout::WeekByResource);
    QVERIFY(single->events.last().caption.startsWith(QStringLiteral("技师:陈静")));

    // All kinds together show no resources. They show five events: the four technician events plus
    // the A01 place booking.
    const auto all = schedulerContent(*d.db, SchedulerSelection::AllKinds, QString(), QString());
    QCOMPARE(all->layout, SchedulerLayout::WeekByDate);
    QVERIFY(all->resources.isEmpty());
    QCOMPARE(all->events.size(), 5);
    // A booking without a departure is shown for an hour.
    QCOMPARE(all->events.at(2).resource, QStringLiteral("A01"));
    // 3600 seconds, one hour from the place booking's start.
    QCOMPARE(all->events.at(2).start.secsTo(all->events.at(2).finish), 3600);
}

// A booking made at the desk reserves the technician's plates in every
// queue once due, shows in the list as locked, and its cancel frees them.
void TestBookings::bookingReservesPlateUntilCancelled()
{
    QueueDesk d;
    // Uses the fixture clock instead of kNow. The arrival at 10:20 less the 30-minute lead locks
    // at 09:50, and the checks after ApplyDueReservations need that clock to count the booking as
    // due.
    const BookingSaveResult saved = saveTechnicianBooking(
        *d.db, d.clock.now(),
        draftFor(QStringLiteral("101"), QDateTime(QDate(2024, 3, 5), QTime(10, 20)), QDateTime(QDate(2024, 3, 5), QTime(12, 0))),
        QStringLiteral("管理员"), 30);
    QCOMPARE(saved.status, BookingSaveStatus::Saved);
    // Applying due reservations marks 101's plate Reserved in both queues and leaves the booking
    // listed as locked.
    RotationQueue(*d.db, d.clock).ApplyDueReservations();
    QCOMPARE(d.plate(d.sample.footQueue, QStringLiteral("101")).SvrStatus, WaiterSvrStatus::Reserved);
    QCOMPARE(d.plate(d.sample.bodyQueue, QStringLiteral("101")).SvrStatus, WaiterSvrStatus::Reserved);
    const QList<Reservation> listed = withCodePrefix(openBookings(*d.db, BookingKind::Technician), QStringLiteral("101"));
    QCOMPARE(listed.size(), 1);
    QCOMPARE(bookingStatusText(listed.first().Status), QStringLiteral("锁定"));

    const CancelResult r = cancelBooking(*d.db, saved.keys.first(), QStringLiteral("客人取消"), QStringLiteral("管理员"),
                                         QStringLiteral("TESTPC"), d.clock.now());
    QCOMPARE(r.outcome, CancelOutcome::Cancelled);
    // The cancel frees both reserved plates, returning them to Idle, and the booking leaves the
    // open list.
    QCOMPARE(r.platesFreed, 2);
    QCOMPARE(d.plate(d.sample.footQueue, QStringLiteral("101")).SvrStatus, WaiterSvrStatus::Idle);
    QCOMPARE(d.plate(d.sample.bodyQueue, QStringLiteral("101")).SvrStatus, WaiterSvrStatus::Idle);
    QVERIFY(withCodePrefix(openBookings(*d.db, BookingKind::Technician), QStringLiteral("101")).isEmpty());
}

// QTEST_GUILESS_MAIN runs the tests without a GUI application. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestBookings)
#include "tst_bookings.moc"
