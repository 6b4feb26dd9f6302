#pragma once

#include "core/Money.h"
#include "frontdesk/HandRow.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace lumba {
class Db;
}

namespace lumba::frontdesk {

// What the front-desk console shows: the room types, the map of the places
// of one type with their state, the open hands of a place and the lines of
// a hand. Reading a map takes the same three statements however many
// places, hands and reservations there are.

// A room type (CY_DiningRoom) with its category code (MokuanID): MR beauty
// and spa, MF hair, CD places, SP hand tags, MZ foot bath.
struct RoomType
{
    QString DiningRoomSN;
    QString DiningRoomName;
    QString MokuanID;
};
// Every room type, in their display order. Throws DbError.
QList<RoomType> readRoomTypes(Db &db);

// State of a place on the map, as the last character of its data string.
namespace PlaceState {
inline constexpr QChar Free = u'0';
inline constexpr QChar Reserved = u'2';        // a place reservation is due
inline constexpr QChar Open = u'3';            // an open hand is on it
inline constexpr QChar ProvisionalBill = u'8'; // its hand's provisional bill is printed
} // namespace PlaceState

// The map icons: twelve pictures, chosen by state and category.
inline constexpr int kMapIconCount = 12;
int mapImageIndex(QChar state, const QString &category);

struct MapPlace
{
    QString RoomDetailSN;
    QString caption;    // name, with "(in use/beds)" for a place of several beds
    QString name;       // the place's name alone
    QString bedCount;   // "(in use/beds)" or empty
    QString secondLine; // opening time of its hand, or arrival of its reservation
    QChar state = PlaceState::Free;
    int imageIndex = 0;
    // RoomDetailSN followed by the state character.
    QString dataString() const { return RoomDetailSN + state; }
};

// The caption of a place: its name, followed by "(in use/beds)" when its
// bed count is set and is neither 0 nor 1.
QString placeCaption(const QString &name, const QVariant &bedNumber, const QVariant &useBedNumber);
// The "(in use/beds)" part of that caption, or empty.
QString placeBedCount(const QVariant &bedNumber, const QVariant &useBedNumber);

// The map of one room type: the places in use (not stopped) in key order;
// the first open hand on a place gives its state and time, else the first
// due place reservation, else it is free. Throws DbError.
QList<MapPlace> readRoomMap(Db &db, const QString &roomTypeSN, const QString &category, const QDateTime &now);

// The open hands of a place, found by its key or by the hand-tag code of a
// hand, and how they group into bills.
enum class BillChoice {
    NoBill = 0,       // no open hand
    OneHand = 1,
    OneBill = 2,      // several hands of one bill
    SeveralBills = 3, // the operator picks the bill
};
struct RoomSelection
{
    QList<Hand> hands;
    BillChoice choice = BillChoice::NoBill;
};
// Throws DbError.
RoomSelection selectRoom(Db &db, const QString &code);
BillChoice billChoiceOf(const QList<Hand> &hands);

// A place in use whose key or card code is the typed text; nullopt when
// none. A card code of "n" or empty means the place has no card.
// Throws DbError.
std::optional<QString> findPlaceByCode(Db &db, const QString &code);

// One line of a hand's current consumption, as the console lists it.
struct ConsoleLine
{
    QString BuyItemLsh;
    QString isCancel;
    QString isGive;
    QString DishSN;
    QString DishName;
    QString UnitID;
    double Number = 0;
    Money Price;
    QString WaiterCode;
    QString WaiterPzTime;
    QString SvrStartTime;
    QString SvrEndTime;
    QString NowShift;
    QString SalerName;
    QString Operator;
    QString BuyDishTime;
    QString Memo;
};
// The lines of the bill at the place, set parts left out, in order.
// Throws DbError.
QList<ConsoleLine> readHandLines(Db &db, const QString &ktsn, const QString &roomDetailSN);

// The refresh period of the map from SN_LocalConfig.RefurbishFrequency
// (minutes): below one minute, or empty, two minutes.
int refreshIntervalMs(const QVariant &minutes);

// Queue and roster rows of technician queues that no longer exist are
// removed. Throws DbError.
void deleteOrphanQueueRows(Db &db);

} // namespace lumba::frontdesk
