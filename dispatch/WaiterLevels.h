#pragma once

#include "core/Money.h"

#include <QList>
#include <QString>

namespace lumba {
class Db;
}

// Technician set-up that the dispatch rules read: the levels with their
// bonus per item and kind of service (read by the commission), the rest
// rooms (each technician's room chooses the printer of his dispatch slip)
// and the items each technician serves (offered by the dispatch dialog
// when the settings choose technicians by item). Every call throws DbError
// on failure; the writes of one call are one transaction.
namespace lumba::dispatch {

// A kind of service as the level bonus keys it (SvrShiftID, SvrShiftName).
struct LevelShiftKind
{
    QString SvrShiftID;
    QString SvrShiftName;
};
// The ten kinds, in the order their bonus rows are made for a level and item.
const QList<LevelShiftKind> &levelShiftKinds();

struct WaiterLevel
{
    QString WaiterLevelID;
    QString WaiterLevelName;
};

// One bonus row: the money added to the commission of a technician of the
// level for one item and kind of service.
struct WaiterLevelBonus
{
    qint64 ShowOrder = 0;
    QString WaiterLevelID;
    QString ItemCode;
    QString SvrShiftID;
    QString SvrShiftName;
    Money LevelMoney;
};

struct WaiterRoom
{
    QString WaiterRoomID;
    QString WaiterRoomName;
};

// An item a technician serves (SN_WaiterItem).
struct WaiterItem
{
    QString WaiterCode;
    QString ItemID;
    QString ItemName;
};

// Levels, in the order they were made.
QList<WaiterLevel> readWaiterLevels(Db &db);
// Appends a level under a new key (NewGuidKey) and returns the key.
QString addWaiterLevel(Db &db, const QString &name);
void renameWaiterLevel(Db &db, const QString &levelId, const QString &name);
// Deletes the level and all its bonus rows; technicians keep the level id.
void deleteWaiterLevel(Db &db, const QString &levelId);

// The bonus rows of a level and item, in their display order.
QList<WaiterLevelBonus> readLevelBonuses(Db &db, const QString &levelId, const QString &itemCode);
// Makes the ten bonus rows (LevelMoney 0) of a level and item when the pair
// has none; returns whether rows were made. A pair with any row is left alone.
bool addLevelBonusRows(Db &db, const QString &levelId, const QString &itemCode);
void setLevelBonus(Db &db, qint64 showOrder, Money levelMoney);

// Rest rooms, by name.
QList<WaiterRoom> readWaiterRooms(Db &db);
// Appends a rest room under a new key (NewGuidKey) and returns the key.
QString addWaiterRoom(Db &db, const QString &name);
void renameWaiterRoom(Db &db, const QString &roomId, const QString &name);
void deleteWaiterRoom(Db &db, const QString &roomId);

// The items a technician serves, by item id.
QList<WaiterItem> readWaiterItems(Db &db, const QString &waiterCode);
// Binds an item (its name from CY_DishDetail) to a technician; a bound item
// only has its name refreshed. False when the item is not in the catalogue.
bool bindWaiterItem(Db &db, const QString &waiterCode, const QString &itemId);
void unbindWaiterItem(Db &db, const QString &waiterCode, const QString &itemId);
// The technicians bound to an item, by code.
QStringList waitersBoundToItem(Db &db, const QString &itemId);

} // namespace lumba::dispatch
