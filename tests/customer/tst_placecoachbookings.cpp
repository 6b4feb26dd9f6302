// Place and coach bookings without their window: the rows one entry
// writes, the lock moment, the replaced departure, a change of a booking,
// the refusals in order, a failure at a later row, the open bookings found
// for the codes, the guest's card, and a booking cancelled on one
// workstation while another changes it.
#include "customer/PlaceCoachBookings.h"
#include "dispatch/ReservationList.h"
#include "dispatch/Reservations.h"
#include "dispatch/TechnicianBooking.h"
#include "tests/fixtures/SampleStore.h"

#include <QSqlRecord>
#include <QTest>

using namespace lumba;
using namespace lumba::customer;
using namespace lumba::dispatch;
using namespace lumba::test;

namespace {

// The sample store with places 011, 012 and 013, coach 201 (an employee
// who is no technician), technician 101, and the sample cards.
struct BookingDesk
{
    BookingDesk()
    {
        db = connectSampleStore(t);
        const QString place = QStringLiteral("INSERT INTO SN_RoomDetail (RoomDetailSN, RoomDetailName) VALUES (?, ?)");
        db->exec(place, {"011", "011包厢"});
        db->exec(place, {"012", "012包厢"});
        db->exec(place, {"013", "013包厢"});
        const QString employee = QStringLiteral("INSERT INTO HR_Employe (EmployeSN, EmployeName, isWaiter) VALUES (?, ?, ?)");
        db->exec(employee, {"201", "刘教练", "n"});
        db->exec(employee, {"202", "陈教练", "n"});
        db->exec(employee, {"101", "王芳", "y"});
        addSampleCards(*db);
    }
    // A new booking of the kind as the window starts it at `now`, given the
    // entry and the span.
    BookingDraft draft(const BookingWindowKind &kind, const QString &entry, const QString &start, const QString &end)
    {
        BookingDraft d;
        d.row = newPlaceCoachBooking(kind, now, QStringLiteral("张丽"));
        d.row.StartDateTime = start;
        d.row.EndDateTime = end;
        d.row.ClientName = QStringLiteral("王先生");
        d.row.Phone = QStringLiteral("13800001111");
        d.row.Memo = QStringLiteral("靠窗");
        d.row.DutyName = QStringLiteral("李经理");
        d.row.CardCode = QStringLiteral("IC0001");
        d.row.CardFaceID = QStringLiteral("F0001");
        d.row.CardGroupID = QStringLiteral("IdCard");
        d.entry = entry;
        return d;
    }
    PlaceCoachSaveResult save(const BookingWindowKind &kind, const BookingDraft &d, int lead = 30)
    {
        return savePlaceCoachBooking(*db, kind, d, QStringLiteral("张丽"), lead);
    }
    QList<Reservation> rows()
    {
        QList<Reservation> out;
        for (const QSqlRecord &r : db->rows(QStringLiteral("SELECT %1 FROM Cs_ClientOrderLog ORDER BY OpLsh").arg(reservationColumns())))
            out << reservationFromRecord(r);
        return out;
    }
    int count() { return db->scalar(QStringLiteral("SELECT COUNT(*) FROM Cs_ClientOrderLog")).toInt(); }

    TestDb t;
    std::unique_ptr<Db> db;
    QDateTime now{QDate(2024, 3, 5), QTime(9, 40)};
};

} // namespace

class TestPlaceCoachBookings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { LUMBA_REQUIRE_DB(); }

    // One entry, one row per code: alike but for code, name and scheduler
    // text; the whole entry and the number of codes on every row.
    void entryGivesOneRowPerCode_data()
    {
        QTest::addColumn<bool>("coach");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("two places") << false << "011+012" << QStringList{"011", "012"} << QStringList{"011包厢", "012包厢"};
        QTest::newRow("empty pieces dropped") << false << "011++012+" << QStringList{"011", "012"}
                                              << QStringList{"011包厢", "012包厢"};
        QTest::newRow("two coaches") << true << "202+201" << QStringList{"202", "201"} << QStringList{"陈教练", "刘教练"};
    }
    void entryGivesOneRowPerCode()
    {
        QFETCH(bool, coach);
        QFETCH(QString, entry);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, names);
        BookingDesk d;
        const BookingWindowKind &kind = coach ? coachBookingKind() : placeBookingKind();
        const PlaceCoachSaveResult r =
            d.save(kind, d.draft(kind, entry, QStringLiteral("2024-03-05 19:00:00"), QStringLiteral("2024-03-05 21:00:00")));
        QCOMPARE(int(r.status), int(BookingSaveStatus::Saved));
        const QList<Reservation> rows = d.rows();
        QCOMPARE(rows.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const Reservation &b = rows.at(i);
            QCOMPARE(b.OpLsh, r.keys.at(i));
            QCOMPARE(b.OrderTypeID, kind.orderTypeId);
            QCOMPARE(b.Status, QStringLiteral("0"));
            QCOMPARE(b.ShiftTypeID, QString());
            QCOMPARE(b.WaiterAreaCode, codes.at(i));
            QCOMPARE(b.WaiterAreaName, names.at(i));
            QCOMPARE(b.MulWaiterCode, entry);
            QCOMPARE(b.MulPersonNumber, 2);
            QCOMPARE(b.OrderDate, QStringLiteral("2024-03-05"));
            QCOMPARE(b.OrderTime, QStringLiteral("19:00"));
            QCOMPARE(b.LockSvrDate, QStringLiteral("2024-03-05"));
            QCOMPARE(b.LockSvrTime, QStringLiteral("18:30"));
            QCOMPARE(b.StartDateTime, QStringLiteral("2024-03-05 19:00:00"));
            QCOMPARE(b.EndDateTime, QStringLiteral("2024-03-05 21:00:00"));
            QCOMPARE(b.ClientName, QStringLiteral("王先生"));
            QCOMPARE(b.CardCode, QStringLiteral("IC0001"));
            QCOMPARE(b.CardFaceID, QStringLiteral("F0001"));
            QCOMPARE(b.CardGroupID, QStringLiteral("IdCard"));
            QCOMPARE(b.Operator, QStringLiteral("张丽"));
            QCOMPARE(b.CreateDate, QStringLiteral("2024-03-05 09:40"));
            QCOMPARE(b.DutyName, QStringLiteral("李经理"));
            QCOMPARE(b.PlanTitle, QStringLiteral("李经理"));
            QCOMPARE(b.PlanMemo, kind.planCaption + names.at(i) + QStringLiteral("\r\n 客名:王先生\r\n 电话:13800001111\r\n 备注:靠窗"));
        }
    }

    // The lock moment is the start less the lead time, one day wrapped; a
    // start after the end gets an end three hours after it.
    void lockAndEnd_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("lead");
        QTest::addColumn<QString>("lockDate");
        QTest::addColumn<QString>("lockTime");
        QTest::addColumn<QString>("endStored");
        QTest::newRow("after midnight") << "2024-03-06 00:30:00" << "2024-03-06 02:00:00" << 60 << "2024-03-05" << "23:30"
                                        << "2024-03-06 02:00:00";
        QTest::newRow("no lead") << "2024-03-05 10:05:00" << "2024-03-05 12:00:00" << 0 << "2024-03-05" << "10:05"
                                 << "2024-03-05 12:00:00";
        QTest::newRow("start after end") << "2024-03-05 20:00:00" << "2024-03-05 18:00:00" << 30 << "2024-03-05" << "19:30"
                                         << "2024-03-05 23:00:00";
        QTest::newRow("start equals end") << "2024-03-05 20:00:00" << "2024-03-05 20:00:00" << 30 << "2024-03-05" << "19:30"
                                          << "2024-03-05 20:00:00";
    }
    void lockAndEnd()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, lead);
        QFETCH(QString, lockDate);
        QFETCH(QString, lockTime);
        QFETCH(QString, endStored);
        BookingDesk d;
        QCOMPARE(int(d.save(placeBookingKind(), d.draft(placeBookingKind(), QStringLiteral("011"), start, end), lead).status),
                 int(BookingSaveStatus::Saved));
        const Reservation b = d.rows().first();
        QCOMPARE(b.LockSvrDate, lockDate);
        QCOMPARE(b.LockSvrTime, lockTime);
        QCOMPARE(b.EndDateTime, endStored);
    }

    // Refusals come in the order of the checks, with nothing written.
    void refusals_data()
    {
        QTest::addColumn<bool>("coach");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty place") << false << "" << false << "请输入位置编号!";
        QTest::newRow("plus alone") << false << "+" << false << "请输入位置编号!";
        QTest::newRow("empty coach") << true << " + " << false << "请输入教练工号!";
        QTest::newRow("two places on a change") << false << "011+012" << true << "修改预约只能指定一个位置";
        QTest::newRow("two coaches on a change") << true << "201+202" << true << "修改预约只能指定一个教练";
        QTest::newRow("unknown place after a good one") << false << "011+099+098" << false << "099位置不存在!";
        QTest::newRow("unknown employee") << true << "201+999" << false << "999员工不存在!";
        QTest::newRow("technician as coach") << true << "101" << false << "101是技师!";
        QTest::newRow("a place code as coach") << true << "011" << false << "011员工不存在!";
    }
    void refusals()
    {
        QFETCH(bool, coach);
        QFETCH(QString, entry);
        QFETCH(bool, editing);
        QFETCH(QString, message);
        BookingDesk d;
        const BookingWindowKind &kind = coach ? coachBookingKind() : placeBookingKind();
        BookingDraft draft = d.draft(kind, entry, QStringLiteral("2024-03-05 19:00:00"), QStringLiteral("2024-03-05 21:00:00"));
        draft.editing = editing;
        const PlaceCoachSaveResult r = d.save(kind, draft);
        QCOMPARE(int(r.status), int(BookingSaveStatus::Refused));
        QCOMPARE(r.check.message(kind), message);
        QCOMPARE(d.count(), 0);
    }

    // The database refuses the second row: the first goes with it.
    void failureAtSecondRowWritesNothing()
    {
        BookingDesk d;
        if (d.db->isPostgres()) {
            d.db->exec(QStringLiteral("CREATE FUNCTION refuse_second() RETURNS trigger LANGUAGE plpgsql AS "
                                      "$$ BEGIN RAISE EXCEPTION 'refused'; END $$"));
            d.db->exec(QStringLiteral("CREATE TRIGGER refuse_second BEFORE INSERT ON Cs_ClientOrderLog FOR EACH ROW "
                                      "WHEN (NEW.WaiterAreaCode = '012') EXECUTE FUNCTION refuse_second()"));
        } else {
            d.db->exec(QStringLiteral("CREATE TRIGGER refuse_second BEFORE INSERT ON Cs_ClientOrderLog "
                                      "WHEN NEW.WaiterAreaCode = '012' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        }
        QVERIFY_THROWS_EXCEPTION(DbError, d.save(placeBookingKind(), d.draft(placeBookingKind(), QStringLiteral("011+012"),
                                                                             QStringLiteral("2024-03-05 19:00:00"),
                                                                             QStringLiteral("2024-03-05 21:00:00"))));
        QCOMPARE(d.count(), 0);
    }

    // A change keeps who made the booking and when, and the entry it came
    // from; it books a locked booking anew and moves its lock.
    void changeKeepsTheCreation()
    {
        BookingDesk d;
        const PlaceCoachSaveResult made = d.save(placeBookingKind(), d.draft(placeBookingKind(), QStringLiteral("011+012"),
                                                                             QStringLiteral("2024-03-05 19:00:00"),
                                                                             QStringLiteral("2024-03-05 21:00:00")));
        const qint64 key = made.keys.first();
        d.db->exec(QStringLiteral("UPDATE Cs_ClientOrderLog SET Status = '3' WHERE OpLsh = ?"), {key});

        BookingDraft change;
        change.row = *readReservation(*d.db, key);
        change.row.Operator = QStringLiteral("另一个人");
        change.row.CreateDate = QStringLiteral("2024-03-05 11:11");
        change.row.StartDateTime = QStringLiteral("2024-03-05 20:15:00");
        change.row.ClientName = QStringLiteral("赵女士");
        change.entry = change.row.WaiterAreaCode;
        change.editing = true;
        const PlaceCoachSaveResult r = savePlaceCoachBooking(*d.db, placeBookingKind(), change, QStringLiteral("孙七"), 30);
        QCOMPARE(int(r.status), int(BookingSaveStatus::Saved));
        QCOMPARE(d.count(), 2);
        const Reservation b = *readReservation(*d.db, key);
        QCOMPARE(b.WaiterAreaCode, QStringLiteral("011"));
        QCOMPARE(b.MulWaiterCode, QStringLiteral("011+012"));
        QCOMPARE(b.MulPersonNumber, 2);
        QCOMPARE(b.Operator, QStringLiteral("张丽"));
        QCOMPARE(b.CreateDate, QStringLiteral("2024-03-05 09:40"));
        QCOMPARE(b.Status, QStringLiteral("0"));
        QCOMPARE(b.OrderTime, QStringLiteral("20:15"));
        QCOMPARE(b.LockSvrTime, QStringLiteral("19:45"));
        QCOMPARE(b.ClientName, QStringLiteral("赵女士"));
        QCOMPARE(b.PlanMemo.section(QStringLiteral("\r\n"), 1, 1), QStringLiteral(" 客名:赵女士"));
    }

    // One workstation cancels a booking while another has it open: the
    // change is refused with the list's words and the booking stays
    // cancelled; one made effective likewise.
    void changeOfABookingClosedMeanwhile_data()
    {
        QTest::addColumn<QString>("closedAs");
        QTest::addColumn<QString>("message");
        QTest::newRow("cancelled") << "2" << "预订已被取消,不能编辑!";
        QTest::newRow("effective") << "1" << "预订已生效,不能编辑!";
    }
    void changeOfABookingClosedMeanwhile()
    {
        QFETCH(QString, closedAs);
        QFETCH(QString, message);
        BookingDesk d;
        const qint64 key = d.save(coachBookingKind(), d.draft(coachBookingKind(), QStringLiteral("201"),
                                                              QStringLiteral("2024-03-05 19:00:00"),
                                                              QStringLiteral("2024-03-05 21:00:00")))
                               .keys.first();
        BookingDraft change;
        change.row = *readReservation(*d.db, key); // the other workstation's window opens it
        change.entry = change.row.WaiterAreaCode;
        change.editing = true;
        change.row.ClientName = QStringLiteral("赵女士");

        auto other = d.t.connect();
        if (closedAs == QLatin1String("2"))
            QVERIFY(cancelReservation(*other, key));
        else
            other->exec(QStringLiteral("UPDATE Cs_ClientOrderLog SET Status = '1' WHERE OpLsh = ?"), {key});

        const PlaceCoachSaveResult r = savePlaceCoachBooking(*d.db, coachBookingKind(), change, QStringLiteral("张丽"), 30);
        QCOMPARE(int(r.status), int(BookingSaveStatus::NoLongerOpen));
        QCOMPARE(editRefusal(r.statusNow), message);
        const Reservation b = *readReservation(*d.db, key);
        QCOMPARE(b.Status, closedAs);
        QCOMPARE(b.ClientName, QStringLiteral("王先生"));
    }

    // The open bookings of the kind for the codes, by code and arrival; an
    // entry of separators alone lists every open one of the kind.
    void openBookingsOfTheCodes()
    {
        BookingDesk d;
        auto book = [&](const BookingWindowKind &kind, const QString &entry, const QString &start) {
            return d.save(kind, d.draft(kind, entry, start, QStringLiteral("2024-03-06 23:00:00"))).keys;
        };
        book(placeBookingKind(), QStringLiteral("012"), QStringLiteral("2024-03-05 20:00:00"));
        book(placeBookingKind(), QStringLiteral("011+012"), QStringLiteral("2024-03-05 18:00:00"));
        const qint64 cancelled = book(placeBookingKind(), QStringLiteral("013"), QStringLiteral("2024-03-05 18:00:00")).first();
        QVERIFY(cancelReservation(*d.db, cancelled));
        book(coachBookingKind(), QStringLiteral("201"), QStringLiteral("2024-03-05 18:00:00"));

        auto listed = [&](const QString &entry) {
            QStringList out;
            for (const Reservation &r : openBookingsOf(*d.db, bookingCodes(entry), placeBookingKind().orderTypeId))
                out << r.WaiterAreaCode + QLatin1Char(' ') + r.OrderTime;
            return out;
        };
        QCOMPARE(listed(QStringLiteral("012+013")), (QStringList{"012 18:00", "012 20:00"}));
        QCOMPARE(listed(QStringLiteral("+")), (QStringList{"011 18:00", "012 18:00", "012 20:00"}));
        QCOMPARE(listed(QStringLiteral("201")), QStringList());
    }

    // The guest's card: a card in use found by its CardCode alone.
    void cardByItsCode_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("found");
        QTest::newRow("chip number") << "IC0001" << "IC0001 F0001 IdCard 张三";
        QTest::newRow("face number") << "F0001" << "";
        QTest::newRow("card reported lost") << "GS0001" << "";
        QTest::newRow("on-account client") << "GZ0001" << "";
    }
    void cardByItsCode()
    {
        QFETCH(QString, number);
        QFETCH(QString, found);
        BookingDesk d;
        const auto card = bookingCard(*d.db, number);
        const QString shown =
            card ? QStringList{card->CardCode, card->CardFaceID, card->CardGroupID, card->ClientName}.join(QLatin1Char(' '))
                 : QString();
        QCOMPARE(shown, found);
    }
};

QTEST_GUILESS_MAIN(TestPlaceCoachBookings)
#include "tst_placecoachbookings.moc"
