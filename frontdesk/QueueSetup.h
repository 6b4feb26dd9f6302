#pragma once

#include <QList>
#include <QString>

namespace lumba {
class Clock;
class Db;
} // namespace lumba

namespace lumba::frontdesk {

// A technician rotation queue (排钟队列) as the set-up keeps it.
struct WaiterGroupRow
{
    QString WaiterGroupID;
    QString WaiterGroupName;
    int GroupOrder = 1;
};

// The queues of SN_WaiterGroup: listing, new rows, saves with the rename
// that follows a changed code, and deletes.
class QueueSetup
{
public:
    QueueSetup(Db &db, const Clock &clock);

    // In display order.
    QList<WaiterGroupRow> queues();
    // Not stored yet: an "ST" number as the code, order 1.
    WaiterGroupRow newQueue();

    // Stores the queue. An edited queue carries its code from `oldCode`
    // into the rosters, the live queue rows, the order lines and the items
    // that name it, all in one transaction with the row itself: a refused
    // save (a code already in use, an empty code) changes nothing. Throws
    // DbError.
    void saveQueue(WaiterGroupRow &row, bool inserting, const QString &oldCode);

    // True when items, live queue rows or roster rows still name the queue.
    bool queueInUse(const QString &code);
    // Deletes the queue row only; whatever names it keeps the code.
    void deleteQueue(const QString &code);

private:
    Db &m_db;
    const Clock &m_clock;
};

} // namespace lumba::frontdesk
