#pragma once

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <optional>

namespace lumba {
class Db;
}

namespace lumba::dispatch {

// One plate of the live rotation queue (a row of SN_WaiterGroupOrder).
struct WaiterPlate
{
    QString WaiterGroupID;
    QString WaiterCode;
    QString waiterName;
    QString Sex;
    QString WaiterMemo;
    int SvrStatus = 0;   // WaiterSvrStatus
    QString SvrShift;    // what the plate shows: the service kind, or the text of its state
    QString OldSvrShift; // serving: the line's OldShift; after a return: the kind that ended
    QString SvrTime;     // "HH:mm-HH:mm" of the service, or the booked time
    QString SvrRoomID;
    QString SvrHandID;   // bed or position of the service
    QString Memo;        // item name, or "客人:" and the guest of a booking
    int SvrOrder = 0;    // position, 1 = head
    int OldSvrOrder = 0; // position before the last move
    int MvSvrOrder = 0;  // how far a serving plate moved since it was placed
    QString SvrDate;     // business date of the last counting service; empty = blank board
    QString isLuoPai;
    QString isAddWork;

    // Where the plate stood when it was placed on service.
    int placementOrder() const { return SvrOrder - MvSvrOrder; }

    static WaiterPlate fromRecord(const QSqlRecord &r);
};

// The plate of a technician in a queue, if he has one there.
std::optional<WaiterPlate> readPlate(Db &db, const QString &waiterGroupId, const QString &waiterCode);
// The plates of a queue in queue order.
QList<WaiterPlate> readQueue(Db &db, const QString &waiterGroupId);

} // namespace lumba::dispatch
