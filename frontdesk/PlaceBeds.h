#pragma once

#include <QString>
#include <optional>

namespace lumba {
class Db;
}

namespace lumba::frontdesk {

// The beds of one place (SN_RoomDetail): how many it has and how many are
// in use. A bed count left empty counts as none.
struct PlaceBeds
{
    QString RoomDetailSN;
    int BedNumber = 0;
    int UseBedNumber = 0;
    int freeBeds() const { return BedNumber - UseBedNumber; }
};

// The place of a code; nullopt when there is none. Throws DbError.
std::optional<PlaceBeds> readPlaceBeds(Db &db, const QString &roomDetailSN);

// A hand of `persons` leaves the place: its beds in use drop by them,
// never below 0; with markFree the place is marked free (Status '0').
// Throws DbError.
void releasePlaceBeds(Db &db, const QString &roomDetailSN, int persons, bool markFree = false);
// A hand of `persons` comes to the place: its beds in use rise by them,
// never above its bed count, and the place is marked free of locks
// (Status '0'). Throws DbError.
void takePlaceBeds(Db &db, const QString &roomDetailSN, int persons);

// Correction of the beds in use of a place, as typed.
enum class BedCountCheck {
    Ok,
    NoRoomCode,   // "请输入房床号!"
    NoBedCount,   // "请输入占用床位数!"
    NoSuchPlace,  // "该房床不存在,请重输!"
    OutOfRange,   // not a whole number from 0 to the bed count
};
QString bedCountMessage(BedCountCheck check, int bedNumber = 0);

// Checks the typed beds in use against the place as it is now and stores
// them. `place` receives the place read (for the bed count shown).
// Throws DbError.
BedCountCheck saveUseBedNumber(Db &db, const QString &roomCode, const QString &useBedText,
                               std::optional<PlaceBeds> *place = nullptr);

// A typed count of beds: a whole number from 0 to max; nullopt otherwise.
std::optional<int> parseBedCount(const QString &text, int max);

} // namespace lumba::frontdesk
