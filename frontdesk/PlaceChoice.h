#pragma once

#include "frontdesk/HandOpening.h"

#include <QList>
#include <QString>

namespace lumba {
class Db;
}

namespace lumba::frontdesk {

// What the room and hand picker lists and does: free places to move an open
// hand to (a change of place), or the open hands a line can be transferred
// to.

struct PickerArea
{
    QString DiningRoomSN, DiningRoomName;
};
// Every area, in the order the console shows them. Throws DbError.
QList<PickerArea> pickerAreas(Db &db);

struct PickerPlace
{
    QString RoomDetailSN, RoomDetailName, DiningRoomSN;
};
// The places of the area a hand can move to: not stopped, not the hand's own,
// and without a hand of the area that is neither cancelled nor settled.
// Throws DbError.
QList<PickerPlace> freePlaces(Db &db, const QString &diningRoomSN, const QString &currentPlace);
// The place of a typed code when a hand can move there: any area; only an
// open hand (status 3) makes it busy. Throws DbError.
QList<PickerPlace> typedFreePlace(Db &db, const QString &code, const QString &currentPlace);

struct PickerHand
{
    QString KTSN, YKSN, RoomDetailSN, RoomDetailName, DiningRoomSN, DishCardSn, OpenTime;
    int PersonNum = 0;
};
// The open hands (status 3, neither cancelled nor settled) of an area
// other than the current one, by place. Throws DbError.
QList<PickerHand> openHandsOfArea(Db &db, const QString &diningRoomSN, const QString &currentYKSN);
// The same on a typed place code, of any area.
QList<PickerHand> openHandsAtPlace(Db &db, const QString &code, const QString &currentYKSN);

// "位置:<old> --> <new>,确认换位置继续吗?"
QString changePlaceQuestion(const QString &oldName, const QString &newName);

enum class PlaceChange { Done, HandGone, PlaceTaken };
// "该位置已有客人,请重新选择!": the place was taken meanwhile.
QString placeTakenMessage();
// Moves the open hand to the place in one transaction: an "HP" log row;
// the hand takes the place and drops its place-bound prices and bound
// item; its own lines follow it; the plates of its own technicians show
// the new place; the old place's beds in use drop by its persons (never
// below 0) and the new one's rise (never above its beds). Lines and plates
// of another hand on the old place stay. The place is checked again inside
// the transaction. Throws DbError (nothing written).
PlaceChange changePlace(Db &db, const OpeningContext &c, const QString &yksn, const PickerPlace &to);

} // namespace lumba::frontdesk
