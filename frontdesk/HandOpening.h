#pragma once

#include "frontdesk/HandRow.h"
#include "members/MemberCards.h"

#include <QDateTime>
#include <QSqlRecord>
#include <QString>
#include <functional>
#include <optional>

namespace lumba {
class Db;
}

namespace lumba::frontdesk {

// The place a guest is opened on, as the opening reads it.
struct OpeningPlace
{
    QString RoomDetailSN;
    QString RoomDetailName;
    QString DiningRoomSN;
    QString CardSN;
    int BedNumber = 0; // an empty bed count counts as none
    int UseBedNumber = 0;
    QString isBindItem;
    QString BindItemID;
    QString BindItemName;
    QString BindItemTypeFlag;
    int freeBeds() const { return BedNumber - UseBedNumber; }
};

// The columns of a place as the openings read it (for a SELECT list), and
// the place of a row read with them.
QString openingPlaceColumns();
OpeningPlace openingPlaceFromRecord(const QSqlRecord &r);
// The place of a key; nullopt when there is none. Throws DbError.
std::optional<OpeningPlace> readOpeningPlace(Db &db, const QString &roomDetailSN);

// Who opens, when and where.
struct OpeningContext
{
    QString buziDate;     // business date "yyyy-MM-dd"
    QString banCiName;    // shift
    QString operatorName; // logged-in operator's EmployeName
    QString hotelId;      // logged-in operator's store
    QString curPosName;   // this computer
    QDateTime now;
};

// "HH:mm" and "yyyy-MM-dd" of a moment, as the hand row stores them.
QString timeOfDay(const QDateTime &t);
QString calendarDay(const QDateTime &t);

// The mode of an opening: a normal one, or one that fulfils the due
// reservations of the place.
enum class OpeningMode { Normal, FromReservation };
// "0" normal, "2" from a due reservation; anything else is normal.
OpeningMode openingModeOf(const QString &openMode);

// The hand of a single opening before it is written: the bill number is
// its own hand number, the place, bound item and defaults filled in.
Hand newSingleHand(const OpeningPlace &place, const OpeningContext &c, const QString &ktsn);

// Puts a member card on the hand, or, when no card was found, the typed
// code as the guest's name without a card.
void applyMemberCard(Hand &hand, const std::optional<members::MemberCard> &card, const QString &typedCode);

// The checks of an opening, in the order they are made.
enum class OpeningCheck {
    Ok,
    NoPlaceName,        // "位置名不能为空!"
    NoPersons,          // "请输入人数!"
    PersonsNotPositive, // "人数不能小于等于0!"
    NoCardNumber,       // "请输入卡单号!"
    CardNumberInUse,    // "该卡已开,请重新输入卡单号!"
    MorePersonsThanBeds, // asked again: morePersonsThanBedsQuestion()
};
QString openingCheckMessage(OpeningCheck check);
// The question asked when more persons come than beds are free.
inline QString morePersonsThanBedsQuestion() { return QStringLiteral("人数大于空位数,是否继续?"); }

// The place name and the persons typed (whole numbers). On Ok `persons`
// holds the count.
OpeningCheck checkPlaceAndPersons(const QString &roomDetailName, const QString &personsText, int *persons);
// SN_config.isInputCardHao "m" or "s": every hand needs a bill card number,
// and no two hands that are not cancelled may share one.
bool billCardNumberRequired(const QString &isInputCardHao);
// Raises the beds in use of a place by the persons of a new hand, never
// above its bed count. Throws DbError.
void raiseBedsInUse(Db &db, const QString &roomDetailSN, int persons);
// The name of the database lock that an opening holds on a place while it
// tests the place and takes its beds, so that two workstations opening the
// same place go one after the other.
QString placeLockName(const QString &roomDetailSN);
// The name of the database lock that is held while a bill card number is
// tested and written, so that two workstations never both take one.
QString billCardNumberLockName(const QString &number);

// Adds the bound item of a newly written hand as its first order line
// (the queue engine's routine); it runs inside the opening's transaction.
using BindItemAdder = std::function<void(Db &db, const QString &yksn)>;

struct OpeningSave
{
    OpeningMode mode = OpeningMode::Normal;
    bool cardNumberRequired = false;
    BindItemAdder addBindItem;
    // The free beds the operator was shown. With it the opening tests the
    // place again as it is when the hand is written: more persons than are
    // free then, unless the operator agreed to more persons than the free
    // beds shown and no fewer are free now, is refused.
    std::optional<int> freeBedsShown;
    bool morePersonsAgreed = false;
};

// Writes an opening as one transaction: the hand row, the beds in use of
// the place (raised by the persons, never above its bed count), the bound
// item's line and, from a reservation, the place's due reservations made
// effective. With a required bill card number, the test that no other hand
// holds it and the insert cannot be raced by a second workstation.
// With the free beds shown, the place's free beds are tested under the
// place's lock, so that two workstations opening a place that has room for
// one guest never both open it.
// Returns Ok, CardNumberInUse or MorePersonsThanBeds (nothing written; then
// `freeBedsNow` receives the free beds of the place as it is). Throws
// DbError (nothing written).
OpeningCheck saveOpening(Db &db, const Hand &hand, const OpeningSave &save, const QDateTime &now,
                         int *freeBedsNow = nullptr);

// Clears the hand lock of a bill (what the opening dialog does when it
// closes, however it closes). Throws DbError.
void clearOpeningLock(Db &db, const QString &ktsn);

} // namespace lumba::frontdesk
