#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class QSqlRecord;

namespace lumba {
class Db;
}

namespace lumba::dispatch {

// Status of a booking (Cs_ClientOrderLog.Status, ClientOrderStatus).
namespace ClientOrderStatus {
inline const QString Booked = QStringLiteral("0");
inline const QString Locked = QStringLiteral("3");    // lock time reached, plates reserved
inline const QString Effective = QStringLiteral("1"); // guest arrived or technician dispatched
inline const QString Cancelled = QStringLiteral("2");
} // namespace ClientOrderStatus

// Kind of booking (OrderTypeID) and of technician booking (ShiftTypeID).
namespace BookingKind {
inline const QString Technician = QStringLiteral("JS");
inline const QString Place = QStringLiteral("CD");
inline const QString Coach = QStringLiteral("JL");
inline const QString Inside = QStringLiteral("CN");  // 场内预约
inline const QString Outside = QStringLiteral("CW"); // 场外预约
inline const QString Called = QStringLiteral("CZ");  // Call钟预约
} // namespace BookingKind

// The moment from which a booking holds its technician: the arrival
// minus the lead time, as "yyyy-MM-dd" and "HH:mm".
struct LockTime
{
    QString date;
    QString time;
};
// Lead times of more than a day go back as many days as they cover.
LockTime lockTimeFor(const QDate &orderDate, const QString &orderTimeHHmm, int leadMinutes);

// A booking is due once its lock moment has come: a lock date before
// today, or today with a lock time not after the present minute.
bool isDue(const QString &lockSvrDate, const QString &lockSvrTime, const QDateTime &now);
// The same test as SQL over LockSvrDate and LockSvrTime; binds today and
// the present "HH:mm" (dueParams) in this order.
QString dueCondition();
QList<QVariant> dueParams(const QDateTime &now);

// One booking row.
struct Reservation
{
    qint64 OpLsh = 0; // assigned by the database
    QString OrderTypeID = BookingKind::Technician;
    QString Status = ClientOrderStatus::Booked;
    QString ShiftTypeID = BookingKind::Outside;
    QString WaiterAreaCode, WaiterAreaName;
    QString MulWaiterCode;
    int MulPersonNumber = 0;
    QString OrderDate, OrderTime;
    QString LockSvrDate, LockSvrTime;
    QString StartDateTime, EndDateTime;
    QString ClientName, Phone, Memo;
    QString DutyCode, DutyName;
    QString CardCode, CardFaceID, CardGroupID;
    QString Operator, CreateDate;
    QString PlanTitle, PlanMemo;
};

// Open bookings ('0' booked or '3' locked) may be edited and cancelled;
// effective and cancelled ones are final.
bool isOpen(const QString &status);

// Writes a booking: a new one gets its key from the database, an existing
// open one is rewritten but for its creation (MulWaiterCode,
// MulPersonNumber, Operator, CreateDate), which stays. Either way its lock time is computed
// from the arrival and the lead time, and its status becomes '0' again (a
// locked booking that is edited is booked anew). Returns the key; nullopt
// when the booking is no longer open (another workstation made it
// effective or cancelled it meanwhile).
std::optional<qint64> saveReservation(Db &db, Reservation r, int leadMinutes);
std::optional<Reservation> readReservation(Db &db, qint64 opLsh);
// The columns a Reservation reads ("OpLsh, OrderTypeID, ..."), for
// SELECTs whose rows go through reservationFromRecord.
QString reservationColumns();
Reservation reservationFromRecord(const QSqlRecord &row);
// Cancels an open booking ('2'); false when it is no longer open.
bool cancelReservation(Db &db, qint64 opLsh);

} // namespace lumba::dispatch
