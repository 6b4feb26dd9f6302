#pragma once

#include "dispatch/WaiterLevels.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace lumba {
class Db;
}

// The technician set-up screens' reads and writes: the level bonus table
// completed for every level and item, the switch of the level bonus, the
// technicians' rest rooms, photos and video files, and the lists of the
// item binding. Every call throws DbError on failure.
namespace lumba::dispatch {

// An item served by a technician from the rotation (isNeedWaiter 'y').
struct TechnicianItem
{
    QString DishSN;
    QString DishName;
    double ShiftNumber = 0; // clocks the item counts
};
// By item code.
QList<TechnicianItem> technicianItems(Db &db);

// Makes the ten bonus rows of every level and technician item that has
// none (levels in the order they were made, items by code); pairs with any
// row are left alone and rows of deleted items stay. Returns the number of
// pairs filled. One transaction.
int completeLevelBonusTable(Db &db);

// A bonus row of an item with the name of its level.
struct ItemLevelBonus
{
    WaiterLevelBonus bonus;
    QString levelName;
};
// Every level's bonus rows of the item, in their display order.
QList<ItemLevelBonus> itemLevelBonuses(Db &db, const QString &itemCode);

// The dispatch setting isWaiterLevelTc: the level bonus is added to the
// item commission when on.
bool levelBonusOn(Db &db);
void setLevelBonusOn(Db &db, bool on);

// A technician as the rest-room window edits him (HR_Employe).
struct RestRoomWaiter
{
    QString EmployeSN;
    QString EmployeName;
    QString Sex;
    QString JiGuan; // native place
    QString Memo;   // height and measurements
    QString Phone;
    QString WaiterRoomID;
    QString AviFile; // path of his life video
};
// Every technician (isWaiter 'y') by number.
QList<RestRoomWaiter> restRoomWaiters(Db &db);
// His life photo (JPEG); empty when none.
QByteArray waiterLifePicture(Db &db, const QString &employeSN);

// Writes the edited columns (and the life photo when one is given), then
// the memo his queues show (see updateWaiterMemos). One transaction.
void saveRestRoomWaiter(Db &db, const RestRoomWaiter &w, const std::optional<QByteArray> &lifePicture = std::nullopt);

// A technician's name and sex as his roster rows and plates carry them.
struct WaiterIdentity
{
    QString name;
    QString sex;
};

// The memo of a technician's roster rows becomes his native place, a
// blank and his memo; his plate in each queue he is rostered in shows the
// shift name, a blank and that text. With an identity (the employee record
// was saved) the rows and plates take his name and sex as well.
void updateWaiterMemos(Db &db, const QString &waiterCode, const QString &jiGuan, const QString &memo,
                       const std::optional<WaiterIdentity> &identity = std::nullopt);

// Every employee's rest room becomes the given one. Returns the rows changed.
int putEveryoneInRestRoom(Db &db, const QString &waiterRoomId);

// A technician of the item binding's list.
struct OnlineWaiter
{
    QString EmployeSN;
    QString EmployeName;
    QString Sex;
};
// Technicians on the job (isWaiter and isOnline 'y'), by number.
QList<OnlineWaiter> onlineWaiters(Db &db);
// The technician items not bound to the technician, by code.
QList<TechnicianItem> unboundTechnicianItems(Db &db, const QString &waiterCode);

} // namespace lumba::dispatch
