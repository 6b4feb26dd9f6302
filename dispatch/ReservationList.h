#pragma once

#include "dispatch/Reservations.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace lumba {
class Db;
}

namespace lumba::dispatch {

// The bookings screen's reads and its cancel: open bookings per kind, the
// search, the scheduler's resources and events.

// Status and kind of a booking as the lists show them ("预约", "场外预约").
QString bookingStatusText(const QString &status);
QString bookingShiftText(const QString &shiftTypeId);
// "yyyy-MM-dd HH:mm" of the arrival.
QString bookingArrivalText(const Reservation &r);

// The open bookings ('0' or '3') of one kind, or of every kind when `kind`
// is empty, by code, arrival date and time. Throws DbError.
QList<Reservation> openBookings(Db &db, const QString &kind);

// The bookings whose code starts with `prefix` (without regard to case);
// all of them for an empty prefix.
QList<Reservation> withCodePrefix(const QList<Reservation> &rows, const QString &prefix);

// The search box of a tab. Status choice: "全部", "预订", "锁定", "生效", "取消".
struct BookingSearch
{
    QString kind;                       // JS, CD or JL
    QString statusChoice = QStringLiteral("全部");
    QString code;                       // WaiterAreaCode or WaiterAreaName
    QString card;                       // CardCode or CardFaceID
    QString phone;
    QString duty;                       // DutyCode or DutyName
    QString clientName;
    std::optional<QDate> from, to;      // arrival date range, when ticked
};
// The status choices in the order offered.
QStringList bookingStatusChoices();
// Bookings of the search's kind matching every filled field, by arrival
// date (then time and key). Throws DbError.
QList<Reservation> searchBookings(Db &db, const BookingSearch &search);

// The scheduler's four views of open bookings.
enum class SchedulerSelection {
    ByKind,     // "分类全部预约": every open booking of the kind, a week by date
    Week,       // "周预约": one code's bookings, a day by resource
    Single,     // "个体全部预约": one code's bookings, a week by resource
    AllKinds,   // "不分类全部预约": every open booking, a week by date, no resources
};
enum class SchedulerLayout { DayByResource, WeekByDate, WeekByResource };

struct SchedulerResource
{
    QString code;
    QString name;
};
struct SchedulerEvent
{
    qint64 id = 0;
    QDateTime start, finish;
    QString resource;
    QString status;
    QString caption;
    QString message;
};
struct SchedulerContent
{
    SchedulerLayout layout = SchedulerLayout::WeekByDate;
    QList<SchedulerResource> resources;
    QList<SchedulerEvent> events;
};
// The bookings as scheduler events: caption PlanMemo, or with `titled`
// PlanTitle with PlanMemo as the message; a booking without a departure
// lasts an hour.
QList<SchedulerEvent> schedulerEvents(const QList<Reservation> &rows, bool titled);
// The content of one selection; `code` is the code field (needed by Week
// and Single: nullopt when it is empty, "请输入工号或位置号!"). Throws DbError.
std::optional<SchedulerContent> schedulerContent(Db &db, SchedulerSelection selection, const QString &kind,
                                                 const QString &code);

// Why an edit or a cancel is refused for a booking's status; empty when
// the booking is open.
QString editRefusal(const QString &status);
QString cancelRefusal(const QString &status);

// The operation-log text of a cancelled booking: ClientName + "(" + Phone
// + ")" + " 在 " + OrderDate + " " + OrderTime + " 预约 " + code + " 被取消".
QString cancelLogText(const Reservation &r);

enum class CancelOutcome { Cancelled, Refused, Missing };
struct CancelResult
{
    CancelOutcome outcome = CancelOutcome::Missing;
    QString refusal;     // for Refused: the text of the status found
    int platesFreed = 0;
};

// Cancels a booking that is still open, as one transaction: the booking
// becomes '2' only when it is '0' or '3' at that moment (another
// workstation may have made it effective); a technician booking frees the
// technician's reserved plates (4 and 118) in every queue; the log row
// "YY" records it with the reason. Throws DbError (nothing changed).
CancelResult cancelBooking(Db &db, qint64 opLsh, const QString &reason, const QString &operatorName,
                           const QString &curPosName, const QDateTime &now);

} // namespace lumba::dispatch
