#pragma once

#include "core/Db.h"
#include "dispatch/WaiterPlate.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <optional>

namespace lumba::dispatch {

// A plate that is serving (1, 3, 6, 88, 99), locked (55) or reserved
// (4, 118): its technician cannot go off duty and it cannot be stopped or
// circled now.
bool isHeldPlate(int svrStatus);

// A roster row (SN_WaiterGroupBanCi): a technician in one queue and
// technician shift, with the name of the shift where it was read with it.
struct RosterRow
{
    QString WaiterGroupID;
    QString WaiterBanCiID;
    QString WaiterCode;
    QString WaiterName;
    QString Sex;
    QString WaiterMemo;
    int SvrStatus = 0; // 0 free, 2 on leave, 5 day off (77 is not kept on roster rows)
    int SvrOrder = 0;  // drop order: the hanging order of the shift next time
    QString isLuoPai;  // "y" while the technician's plate is dropped
    QString BanCiName; // name of the shift, where read with it

    static RosterRow fromRecord(const QSqlRecord &r);
};

// The roster of one queue and shift in drop order (then by code), with the
// shift name; withoutAbsent leaves out the members on leave or day off.
QList<RosterRow> shiftRoster(Db &db, const QString &waiterGroupId, const QString &waiterBanCiId, bool withoutAbsent = false);
// Every roster row of a technician (all queues and shifts) with the shift
// names, by queue. A row whose shift is not a shift any more is left out.
QList<RosterRow> rosterRowsOf(Db &db, const QString &waiterCode);
// His row in a queue (a technician stands once in a queue), with the shift name.
std::optional<RosterRow> rosterRowIn(Db &db, const QString &waiterGroupId, const QString &waiterCode);
// His row in the roster of a queue and shift, with the shift name.
std::optional<RosterRow> rosterRowInShift(Db &db, const QString &waiterGroupId, const QString &waiterBanCiId,
                                          const QString &waiterCode);
// Number of rows of the roster of a queue and shift.
int rosterSize(Db &db, const QString &waiterGroupId, const QString &waiterBanCiId);
// The roster row moves behind everybody of its roster: it is marked
// dropped and takes the roster's size plus 1 as its drop order. Rows
// already dropped keep their place.
void dropRosterRow(Db &db, const RosterRow &row);
// Numbers the roster of a queue and shift 1, 2, 3 ... in drop order (ties by code).
void closeUpRoster(Db &db, const QString &waiterGroupId, const QString &waiterBanCiId);
// Closes the technician's open card-hang rows (only their status).
void closeCardHangRows(Db &db, const QString &waiterCode);

// The memo of a hung plate: the shift name, a blank, the roster's memo.
QString hungPlateMemo(const QString &banCiName, const QString &rosterMemo);

// A new plate of the live queue.
struct NewPlate
{
    QString WaiterGroupID;
    QString WaiterCode;
    QString WaiterName;
    QString Sex;
    QString WaiterMemo;
    int SvrStatus = 0;
    QString SvrShift = QStringLiteral("空闲");
    int SvrOrder = 0;
    std::optional<int> OldSvrOrder; // left to the column default when empty
    QString isAddWork = QStringLiteral("n");
};
// Appends the plate: service columns and the blank-board stamp empty,
// not dropped, replication marker "n".
void insertPlate(Db &db, const NewPlate &plate);
// Plates in a queue now.
int plateCount(Db &db, const QString &waiterGroupId);
// Numbers the plates of a queue 1, 2, 3 ... in queue order (SvrOrder only).
void closeUpQueue(Db &db, const QString &waiterGroupId);
// Every plate of the technician, by queue.
QList<WaiterPlate> platesOfWaiter(Db &db, const QString &waiterCode);
// The queues in which the technician has a plate.
QStringList queuesOfWaiter(Db &db, const QString &waiterCode);

// A plate operation as one transaction: it starts the transaction (or a
// savepoint inside the caller's) and, on PostgreSQL, locks the plates of
// the named queues, or every plate when none is named, in the order the
// queue engine locks them, so that an operation and a dispatch on the same
// queue wait for each other instead of interleaving their writes.
class PlateTransaction
{
public:
    explicit PlateTransaction(Db &db, const QStringList &waiterGroupIds = {});
    void commit() { m_tx.commit(); }

private:
    Db::Transaction m_tx;
};

} // namespace lumba::dispatch
