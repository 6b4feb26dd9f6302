/*
 * Keeps SN_WaiterGroup rows through a RowTable that maps three columns onto WaiterGroupRow fields.
 * A new queue gets its code from GetBillNo; a save either inserts the row or carries a changed
 * code into every table listed in kQueueUsers before updating the row itself, all in one
 * transaction. deleteQueue does no reference check of its own; queueInUse is the separate question
 * a caller can ask first.
 */
#include "frontdesk/QueueSetup.h"
#include "core/BillNo.h"
#include "core/Db.h"
#include "frontdesk/RowTable.h"

namespace lumba::frontdesk {

namespace {

// Built once on first use and shared by every QueueSetup object.
const RowTable<WaiterGroupRow> &queueTable()
{
    using R = WaiterGroupRow;
    static const RowTable<R> t(QStringLiteral("SN_WaiterGroup"),
                               {{QStringLiteral("WaiterGroupID"), &R::WaiterGroupID},
                                {QStringLiteral("WaiterGroupName"), &R::WaiterGroupName},
                                {QStringLiteral("GroupOrder"), &R::GroupOrder}});
    return t;
}

// The tables that name a queue by its code, in the order they follow a rename.
const char *const kQueueUsers[] = {"SN_WaiterGroupBanCi", "SN_WaiterGroupOrder", "CY_BuyDish", "CY_DishDetail"};

} // namespace

QueueSetup::QueueSetup(Db &db, const Clock &clock) : m_db(db), m_clock(clock) {}

QList<WaiterGroupRow> QueueSetup::queues()
{
    return queueTable().select(m_db, QStringLiteral("ORDER BY GroupOrder, WaiterGroupID"));
}

WaiterGroupRow QueueSetup::newQueue()
{
    WaiterGroupRow r;
    // Only the code is filled; GroupOrder keeps its default of 1 and nothing is stored until
    // saveQueue.
    r.WaiterGroupID = GetBillNo(m_db, m_clock, QStringLiteral("ST"), QStringLiteral("only"));
    return r;
}

void QueueSetup::saveQueue(WaiterGroupRow &row, bool inserting, const QString &oldCode)
{
    // Trimmed in place, so the caller's row holds the code exactly as stored.
    row.WaiterGroupID = row.WaiterGroupID.trimmed();
    if (row.WaiterGroupID.isEmpty())
        throw DbError(QStringLiteral("SN_WaiterGroup: a queue without a code is not stored"));
    Db::Transaction tx(m_db);
    if (inserting) {
        queueTable().insert(m_db, row);
    } else {
        // References are renamed before the queue row. When the code did not change, these updates
        // write the same value back.
        for (const char *table : kQueueUsers)
            m_db.exec(QStringLiteral("UPDATE %1 SET WaiterGroupID = ? WHERE WaiterGroupID = ?").arg(QLatin1String(table)),
                      {row.WaiterGroupID, oldCode});
        // No updated row means oldCode is gone; the throw leaves the transaction uncommitted, so
        // the reference renames above are not kept either.
        if (queueTable().update(m_db, row, QStringLiteral("WaiterGroupID"), oldCode) == 0)
            throw DbError(QStringLiteral("SN_WaiterGroup: the queue %1 no longer exists").arg(oldCode));
    }
    tx.commit();
}

bool QueueSetup::queueInUse(const QString &code)
{
    // Looks in three tables and stops at the first one that still names the code; CY_BuyDish is
    // not among them.
    for (const char *table : {"CY_DishDetail", "SN_WaiterGroupOrder", "SN_WaiterGroupBanCi"})
        if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE WaiterGroupID = ?").arg(QLatin1String(table)), {code})
                .toInt()
            > 0)
            return true;
    return false;
}

void QueueSetup::deleteQueue(const QString &code)
{
    // Removes only the queue row; rows elsewhere that name the code are untouched.
    m_db.exec(QStringLiteral("DELETE FROM SN_WaiterGroup WHERE WaiterGroupID = ?"), {code});
}

} // namespace lumba::frontdesk
