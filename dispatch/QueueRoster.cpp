/*
 * Reads and edits the queue rosters and the plate rows tied to them, all through the shared
 * database handle. tree() builds the navigation of shifts and queues, rows() and candidates() fill
 * the two lists of a chosen queue and shift, and add, remove and setDropOrder change them. Adding
 * and removing run inside a transaction and report refusals as return values rather than by
 * throwing.
 */
#include "dispatch/QueueRoster.h"
#include "core/Db.h"
#include "dispatch/QueueKinds.h"

namespace lumba::dispatch {

QList<RosterTreeShift> QueueRoster::tree()
{
    QList<RosterTreeShift> out;
    // The queue list is read once and copied into each shift's entry, so every shift carries the
    // same queues in the same order.
    const QList<NamedKey> queues = rotationQueues(m_db);
    for (const NamedKey &shift : technicianShifts(m_db))
        out.append({shift, queues});
    return out;
}

QList<RosterRow> QueueRoster::rows(const QString &waiterGroupId, const QString &waiterBanCiId)
{
    QList<RosterRow> out;
    // Without both keys there is no roster to show, so no query runs.
    if (waiterGroupId.isEmpty() || waiterBanCiId.isEmpty())
        return out;
    // Rows with the same drop order fall back to the technician code, so the order stays stable.
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT * FROM SN_WaiterGroupBanCi WHERE WaiterGroupID = ? "
                                                        "AND WaiterBanCiID = ? ORDER BY SvrOrder, WaiterCode"),
                                         {waiterGroupId, waiterBanCiId}))
        out << RosterRow::fromRecord(r);
    return out;
}

QList<RosterCandidate> QueueRoster::candidates(const QString &waiterGroupId, const QString &waiterBanCiId)
{
    QList<RosterCandidate> out;
    // The five columns are read by position, in the order of RosterCandidate's members.
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT EmployeSN, EmployeName, Sex, JiGuan, Memo FROM HR_Employe "
                                                        "WHERE isWaiter = 'y' AND isOnline = 'y' AND EmployeSN NOT IN "
                                                        "(SELECT WaiterCode FROM SN_WaiterGroupBanCi WHERE WaiterGroupID = ? "
                                                        "AND WaiterBanCiID = ?) ORDER BY EmployeSN"),
                                         {waiterGroupId, waiterBanCiId}))
        out.append({r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                    r.value(4).toString()});
    return out;
}

QueueRoster::AddResult QueueRoster::add(const QString &waiterGroupId, const QString &waiterBanCiId, const QString &employeSN,
                                        bool onlyActiveTechnicians)
{
    if (waiterGroupId.isEmpty() || waiterBanCiId.isEmpty())
        return AddResult::NoShift;
    // Only the employee number is trimmed; the queue and shift keys are used as given.
    const QString code = employeSN.trimmed();
    // The membership check leaves out WaiterBanCiID, so a technician rostered on any shift of this
    // queue is refused here.
    if (m_db.row(QStringLiteral("SELECT WaiterCode FROM SN_WaiterGroupBanCi WHERE WaiterGroupID = ? AND WaiterCode = ?"),
                 {waiterGroupId, code}))
        return AddResult::AlreadyInQueue;
    QString sql = QStringLiteral("SELECT EmployeSN, EmployeName, Sex, JiGuan, Memo FROM HR_Employe WHERE EmployeSN = ?");
    if (onlyActiveTechnicians)
        sql += QStringLiteral(" AND isWaiter = 'y' AND isOnline = 'y'");
    const auto emp = m_db.row(sql, {code});
    if (!emp)
        return AddResult::NoEmployee;

    // Counting the roster inside the transaction keeps the count and the insert together.
    Db::Transaction tx(m_db);
    // A roster of three rows gives the new technician drop order 4, stored both as SvrOrder and
    // OldSvrOrder.
    const int order = rosterSize(m_db, waiterGroupId, waiterBanCiId) + 1;
    // The new row starts with status 0, the idle shift text and blank service fields; WaiterMemo
    // joins JiGuan and Memo with one space.
    m_db.exec(QStringLiteral("INSERT INTO SN_WaiterGroupBanCi (WaiterGroupID, WaiterBanCiID, WaiterCode, WaiterName, Sex, "
                             "SvrStatus, SvrOrder, OldSvrOrder, SvrShift, SvrTime, SvrRoomID, SvrHandID, SvrDate, Memo, "
                             "ShiftTimes, WaiterMemo) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, '', '', '', '', '', 0, ?)"),
              {waiterGroupId, waiterBanCiId, emp->value(0), emp->value(1), emp->value(2), order, order, ShiftKind::Idle,
               emp->value(3).toString() + QLatin1Char(' ') + emp->value(4).toString()});
    tx.commit();
    return AddResult::Added;
}

PlateOutcome QueueRoster::remove(const QString &waiterGroupId, const QString &waiterBanCiId, const QString &waiterCode)
{
    if (waiterGroupId.isEmpty() || waiterBanCiId.isEmpty()) {
        PlateOutcome o = PlateOutcome::refusal(QStringLiteral("请选择一个班次！"));
        o.warning = true;
        return o;
    }
    // The busy-or-booked check and both deletes run in this one plate transaction for the queue.
    PlateTransaction tx(m_db, {waiterGroupId});
    if (m_db.row(QStringLiteral("SELECT WaiterCode FROM SN_WaiterGroupOrder WHERE WaiterGroupID = ? AND WaiterCode = ? "
                                "AND SvrStatus IN (1, 3, 4, 6, 88, 99, 118)"),
                 {waiterGroupId, waiterCode}))
        return PlateOutcome::refusal(QStringLiteral("该技师在上钟或被预约,不能删除!"));
    // The plate delete filters on queue and technician only, so his plate goes whichever shift
    // hung it.
    m_db.exec(QStringLiteral("DELETE FROM SN_WaiterGroupOrder WHERE WaiterGroupID = ? AND WaiterCode = ?"),
              {waiterGroupId, waiterCode});
    m_db.exec(QStringLiteral("DELETE FROM SN_WaiterGroupBanCi WHERE WaiterGroupID = ? AND WaiterBanCiID = ? AND WaiterCode = ?"),
              {waiterGroupId, waiterBanCiId, waiterCode});
    tx.commit();
    return PlateOutcome::success(QString());
}

void QueueRoster::setDropOrder(const QString &waiterGroupId, const QString &waiterBanCiId, const QString &waiterCode,
                               int svrOrder)
{
    // No transaction and no check: a row that does not match is simply not updated.
    m_db.exec(QStringLiteral("UPDATE SN_WaiterGroupBanCi SET SvrOrder = ? WHERE WaiterGroupID = ? AND WaiterBanCiID = ? "
                             "AND WaiterCode = ?"),
              {svrOrder, waiterGroupId, waiterBanCiId, waiterCode});
}

} // namespace lumba::dispatch
