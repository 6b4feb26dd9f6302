#pragma once

#include "dispatch/TechnicianBooking.h"
#include "members/MemberCards.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace lumba {
class Db;
}

namespace lumba::customer {

// The bookings of a place (a room or bed) and of a coach (an employee who
// is not a technician) for a guest, written into dispatch's booking rows:
// one row per code of a "+"-joined entry. The two kinds differ only in
// what this describes.
struct BookingWindowKind
{
    enum Booked { Place, Coach };
    Booked booked = Place;
    QString orderTypeId;   // OrderTypeID: "CD" a place, "JL" a coach
    QString title;         // the window's caption
    QString entryCaption;  // the caption of the code entry
    QString gridCaption;   // the code column of the open bookings
    QString planCaption;   // what the scheduler text starts with
    QString emptyEntry;    // the refusal of an entry without a code
    QString severalOnEdit; // the refusal of a change to several codes
};
const BookingWindowKind &placeBookingKind();
const BookingWindowKind &coachBookingKind();

// The hint beside the code entry.
QString bookingEntryHint();

// A new booking of the kind as the window starts it at `now`: arrival and
// creation now, shown from an hour ahead to three hours ahead, booked, by
// the operator.
dispatch::Reservation newPlaceCoachBooking(const BookingWindowKind &kind, const QDateTime &now,
                                           const QString &operatorName);

enum class PlaceCoachCheck {
    Ok,
    NoCode,        // the kind's emptyEntry
    SeveralOnEdit, // the kind's severalOnEdit
    NoPlace,       // code + "位置不存在!"
    NoEmployee,    // code + "员工不存在!"
    Technician,    // code + "是技师!"
};

struct PlaceCoachCheckResult
{
    PlaceCoachCheck status = PlaceCoachCheck::Ok;
    QString code; // the code that failed
    QList<dispatch::BookedCode> booked;
    QString message(const BookingWindowKind &kind) const;
};

// Checks the codes of the entry in order, each against the places or the
// employees, before anything is written. An entry of "+" signs alone
// names nothing and is refused as an empty one. Throws DbError.
PlaceCoachCheckResult checkPlaceCoachEntry(Db &db, const BookingWindowKind &kind, const QString &entry, bool editing);

struct PlaceCoachSaveResult
{
    dispatch::BookingSaveStatus status = dispatch::BookingSaveStatus::Refused;
    PlaceCoachCheckResult check;
    QList<qint64> keys; // the rows written, in the order of the codes
    QString statusNow;  // the edited booking's status when it was no longer open
};

// Saves the entry: the checks, then one transaction that writes every row
// of it, or none. A changed booking is written only while it is still
// booked or locked. Throws DbError (nothing written).
PlaceCoachSaveResult savePlaceCoachBooking(Db &db, const BookingWindowKind &kind, const dispatch::BookingDraft &draft,
                                           const QString &operatorName, int leadMinutes);

// The guest's member card for a booking: a card in use whose CardCode is
// the number (the chip or stripe number, not the face number). Throws
// DbError.
std::optional<members::MemberCard> bookingCard(Db &headOffice, const QString &number);

} // namespace lumba::customer
