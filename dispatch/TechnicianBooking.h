#pragma once

#include "dispatch/Reservations.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace lumba {
class Db;
}

namespace lumba::dispatch {

// The booking of one or more technicians for a guest's arrival, as the
// booking dialog enters it: one booking row per technician and one notice
// per technician for the announcer of the technician's rest room.

// Date-times of the booking rows are stored as "yyyy-MM-dd HH:mm:ss".
QString bookingDateTimeText(const QDateTime &t);
QDateTime bookingDateTime(const QString &text);

// The codes of a technician entry: the parts between "+" signs, trimmed,
// empty parts dropped, in the order typed ("011++012+" gives 011, 012).
QStringList bookingCodes(const QString &entry);

// The rest-room notice of a booking: code + "在" + hour + "点" + minute +
// "被预约", hour and minute of the arrival time without leading zeros
// (011 at 09:05 gives "011在9点5被预约").
QString bookingNoticeText(const QString &code, const QString &orderTimeHHmm);

// The scheduler text of a booking: the caption ("技师:" for a technician
// or coach, "场地:" for a place) + name, then "客名:", "电话:" and "备注:"
// lines, each after the first starting with CR, LF and a blank.
QString bookingPlanMemo(const QString &caption, const QString &name, const QString &clientName, const QString &phone,
                        const QString &memo);

// A new technician booking as the dialog starts it at `now`: arrival now,
// shown from an hour ahead to three hours ahead, outside booking, booked.
Reservation newTechnicianBooking(const QDateTime &now, const QString &operatorName);

// A booked technician as HR_Employe knows them.
struct BookedTechnician
{
    QString code;
    QString name;
    QString waiterRoomId;
};

enum class BookingCheck {
    Ok,
    NoCode,        // "请输入技师工号!"
    SeveralOnEdit, // "修改预约只能指定一个技师"
    NoEmployee,    // code + "员工不存在!"
    NotTechnician, // code + "不是技师!"
};

struct BookingCheckResult
{
    BookingCheck status = BookingCheck::Ok;
    QString code; // the code that failed
    QList<BookedTechnician> technicians;
    QString message() const;
};

// Checks every code of the entry, in order, before anything is written.
// Throws DbError.
BookingCheckResult checkBookingEntry(Db &db, const QString &entry, bool editing);

// What the dialog hands over on saving.
struct BookingDraft
{
    // The dialog's own row with the edits applied (OpLsh 0 for a new one).
    Reservation row;
    QString entry;                // the technician entry as typed
    bool editing = false;         // mode "mod"
    bool dutyChosen = false;      // the responsible employee was picked in this opening
    QString chosenDutyCode;       // ... with this code
};

// One booked code (technician, place or coach) and the name it books.
struct BookedCode
{
    QString code;
    QString name;
};

// Writes the rows of one checked entry inside the caller's transaction:
// the first code on the draft's own row (a new row, or the edited booking
// while it is still open), a new row for each further code, alike but for
// code, name and scheduler text. Arrival, lock time and the departure
// (arrival plus three hours when it lay before the arrival) follow the
// booking rules. Returns the keys in the order of the codes; nullopt when
// the edited booking is no longer open. Throws DbError.
std::optional<QList<qint64>> writeBookingRows(Db &db, const BookingDraft &draft, const QString &orderTypeId,
                                              const QString &planCaption, const QList<BookedCode> &codes,
                                              const QString &operatorName, int leadMinutes);

// The booking's status as it stands now ("" when it is gone).
QString bookingStatusNow(Db &db, qint64 opLsh);

enum class BookingSaveStatus {
    Saved,
    Refused,      // the entry did not pass the check; nothing written
    NoLongerOpen, // the edited booking was made effective or cancelled meanwhile
};

struct BookingSaveResult
{
    BookingSaveStatus status = BookingSaveStatus::Refused;
    BookingCheckResult check;
    QList<qint64> keys;   // the booking rows written, in the order of the codes
    QString statusNow;    // the edited booking's status when it was no longer open
};

// Saves the entry: the checks first, then one transaction that writes the
// booking rows (the first code on the dialog's own row, a new row for each
// further code) and a notice per technician. Arrival, lock time and the
// replaced departure follow the booking rules. Throws DbError (nothing
// written).
BookingSaveResult saveTechnicianBooking(Db &db, const QDateTime &now, BookingDraft draft,
                                        const QString &operatorName, int leadMinutes);

// The open bookings of the kind (OrderTypeID) for the given codes, by
// code and arrival; with no code, every open booking of the kind. Throws
// DbError.
QList<Reservation> openBookingsOf(Db &db, const QStringList &codes,
                                  const QString &orderTypeId = BookingKind::Technician);

// A notice row as the announcer reads it.
struct InformNotice
{
    QString CreateDate, CreateTime;
    QString InformInfo, VoiceInfo, PrintInfo, LedFormInfo;
    QString isReaded, isAudit, isPrinted, isVoiceed;
    QString GOpenDateTime;
    QString WaiterRoomID, WaiterCode;
};
// The notices not yet spoken, oldest first. Throws DbError.
QList<InformNotice> unspokenNotices(Db &db);

} // namespace lumba::dispatch
