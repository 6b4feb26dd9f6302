/*
 * Defines the place and coach variants of the booking window and checks and saves their entries
 * through dispatch's booking rows. Each variant's fixed texts and order type are held in one
 * static BookingWindowKind, which both the check and the save read. checkPlaceCoachEntry splits
 * the entry into codes and resolves each one against SN_RoomDetail or HR_Employe, building the
 * list of names to book. savePlaceCoachBooking runs that check again and writes every row of the
 * entry in one transaction. bookingCard looks up the in-use card by its chip.
 */
#include "customer/PlaceCoachBookings.h"

#include "core/CodeText.h"
#include "core/Db.h"
#include "members/CardStore.h"

namespace lumba::customer {

using dispatch::BookingSaveStatus;
using dispatch::Reservation;

// Built once on first use; every call returns the same object, so callers may keep the reference.
const BookingWindowKind &placeBookingKind()
{
    static const BookingWindowKind kind{BookingWindowKind::Place,
                                        dispatch::BookingKind::Place,
                                        QStringLiteral("位置预约中心"),
                                        QStringLiteral("位置编号"),
                                        QStringLiteral("位置编号"),
                                        QStringLiteral("场地:"),
                                        QStringLiteral("请输入位置编号!"),
                                        QStringLiteral("修改预约只能指定一个位置")};
    return kind;
}

const BookingWindowKind &coachBookingKind()
{
    static const BookingWindowKind kind{BookingWindowKind::Coach,
                                        dispatch::BookingKind::Coach,
                                        QStringLiteral("私教预约中心"),
                                        QStringLiteral("私教工号"),
                                        QStringLiteral("教练工号"),
                                        QStringLiteral("技师:"),
                                        QStringLiteral("请输入教练工号!"),
                                        QStringLiteral("修改预约只能指定一个教练")};
    return kind;
}

QString bookingEntryHint()
{
    return QStringLiteral("多个位置用+分隔，例：011+012+013+016+018+214+126");
}

// Starts from dispatch's technician defaults and then sets the order type of this window's kind.
Reservation newPlaceCoachBooking(const BookingWindowKind &kind, const QDateTime &now, const QString &operatorName)
{
    Reservation r = dispatch::newTechnicianBooking(now, operatorName);
    r.OrderTypeID = kind.orderTypeId;
    // Places and coaches have no kind of technician booking.
    r.ShiftTypeID.clear();
    return r;
}

// Code-specific refusals put the failing code first: code 011 with NoPlace gives "011位置不存在!". The
// last return covers a status outside the listed cases.
QString PlaceCoachCheckResult::message(const BookingWindowKind &kind) const
{
    switch (status) {
    case PlaceCoachCheck::Ok:
        return {};
    case PlaceCoachCheck::NoCode:
        return kind.emptyEntry;
    case PlaceCoachCheck::SeveralOnEdit:
        return kind.severalOnEdit;
    case PlaceCoachCheck::NoPlace:
        return code + QStringLiteral("位置不存在!");
    case PlaceCoachCheck::NoEmployee:
        return code + QStringLiteral("员工不存在!");
    case PlaceCoachCheck::Technician:
        return code + QStringLiteral("是技师!");
    }
    return {};
}

// The check stops at the first code that fails. With "011+999", where 999 is missing, 011 is
// appended first, then refuse clears booked, so a refused result never carries a partial list.
// LIMIT 1 takes the lowest match if a code appears twice.
PlaceCoachCheckResult checkPlaceCoachEntry(Db &db, const BookingWindowKind &kind, const QString &entry, bool editing)
{
    PlaceCoachCheckResult out;
    const QStringList codes = dispatch::bookingCodes(entry);
    // Saving an entry of plus signs alone would close the window as if a
    // booking had been made: it is refused like an empty one.
    if (codes.isEmpty()) {
        out.status = PlaceCoachCheck::NoCode;
        return out;
    }
    // When editing, more than one code is refused before any lookup is made.
    if (editing && codes.size() > 1) {
        out.status = PlaceCoachCheck::SeveralOnEdit;
        return out;
    }
    auto refuse = [&out](PlaceCoachCheck status, const QString &code) {
        out.status = status;
        out.code = code;
        out.booked.clear();
        return out;
    };
    for (const QString &code : codes) {
        if (kind.booked == BookingWindowKind::Place) {
            const auto row = db.row(QStringLiteral("SELECT RoomDetailSN, RoomDetailName FROM SN_RoomDetail "
                                                   "WHERE RoomDetailSN = ? ORDER BY RoomDetailSN LIMIT 1"),
                                    {code});
            if (!row)
                return refuse(PlaceCoachCheck::NoPlace, code);
            out.booked.append({code, row->value(1).toString()});
        } else {
            const auto row = db.row(QStringLiteral("SELECT EmployeName, WaiterRoomID, isWaiter FROM HR_Employe "
                                                   "WHERE EmployeSN = ? ORDER BY EmployeSN LIMIT 1"),
                                    {code});
            if (!row)
                return refuse(PlaceCoachCheck::NoEmployee, code);
            // Technicians are booked in dispatch's own window.
            if (isYes(row->value(2).toString()))
                return refuse(PlaceCoachCheck::Technician, code);
            out.booked.append({code, row->value(0).toString()});
        }
    }
    return out;
}

// The entry is checked again, as in checkPlaceCoachEntry, because the places or employees may have
// changed since the window checked it. ShiftTypeID is cleared here as in newPlaceCoachBooking, so
// drafts from elsewhere also carry none.
PlaceCoachSaveResult savePlaceCoachBooking(Db &db, const BookingWindowKind &kind, const dispatch::BookingDraft &draft,
                                           const QString &operatorName, int leadMinutes)
{
    PlaceCoachSaveResult out;
    out.check = checkPlaceCoachEntry(db, kind, draft.entry, draft.editing);
    if (out.check.status != PlaceCoachCheck::Ok)
        return out;
    dispatch::BookingDraft d = draft;
    d.row.ShiftTypeID.clear();
    // The rows of one entry are written together or not at all.
    Db::Transaction tx(db);
    const auto keys = dispatch::writeBookingRows(db, d, kind.orderTypeId, kind.planCaption, out.check.booked,
                                                 operatorName, leadMinutes);
    // No keys means the booking could no longer be written; its current status is read by the
    // draft's OpLsh so the window can show why.
    if (!keys) {
        out.status = BookingSaveStatus::NoLongerOpen;
        out.statusNow = dispatch::bookingStatusNow(db, draft.row.OpLsh);
        return out;
    }
    // Reached only after writeBookingRows returned keys for the whole entry.
    tx.commit();
    out.keys = *keys;
    out.status = BookingSaveStatus::Saved;
    return out;
}

std::optional<members::MemberCard> bookingCard(Db &headOffice, const QString &number)
{
    // Only the chip match of an in-use card is returned; other matches from find are dropped.
    return members::CardStore(headOffice).find(number, members::CardFilter::inUse()).chip;
}

} // namespace lumba::customer
