/*
 * Moves rosters between shifts inside one queue (SN_WaiterGroupBanCi). exchange swaps two whole
 * shifts, and move shifts the listed codes from one shift to the end of another. Both first pass
 * lookUpMove, which resolves names into keys, and write nothing while a refusal is returned. Each
 * then works inside a PlateTransaction on the queue and rewrites the WaiterMemo of the queue's
 * hung plates (SN_WaiterGroupOrder) from the shift each technician now stands in.
 */
#include "dispatch/ShiftMoves.h"
#include "core/Db.h"
#include "dispatch/PlateChecks.h"
#include "dispatch/PlateRows.h"
#include "dispatch/WaiterCodes.h"

namespace lumba::dispatch {

namespace {

// The checks both moves share: the two shifts and the queue, named and
// different.
std::optional<PlateOutcome> lookUpMove(Db &db, const QString &oldShiftName, const QString &queueName,
                                       const QString &newShiftName, NamedKey &oldShift, NamedKey &queue, NamedKey &newShift)
{
    // The order of the checks decides which refusal and field the screen shows first: the aim
    // shift, then the current shift, then the queue.
    if (newShiftName.trimmed().isEmpty())
        return PlateOutcome::refusal(chooseShiftText(), PlateField::AimShift);
    if (oldShiftName.trimmed().isEmpty())
        return PlateOutcome::refusal(chooseShiftText(), PlateField::Shift);
    if (queueName.trimmed().isEmpty())
        return PlateOutcome::refusal(chooseQueueText(), PlateField::Queue);
    // Compared after trimming, so names that differ only by spaces count as the same shift.
    if (oldShiftName.trimmed() == newShiftName.trimmed())
        return PlateOutcome::refusal(QStringLiteral("班次不能相同!"), PlateField::AimShift);
    if (auto refused = lookUpShift(db, oldShiftName, oldShift))
        return refused;
    if (auto refused = lookUpShift(db, newShiftName, newShift, PlateField::AimShift))
        return refused;
    return lookUpQueue(db, queueName, queue);
}

// Touches only the plate of this code in this queue; a code with no plate row there updates
// nothing.
void setPlateMemo(Db &db, const QString &waiterGroupId, const QString &waiterCode, const QString &memo)
{
    db.exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET WaiterMemo = ? WHERE WaiterGroupID = ? AND WaiterCode = ?"),
            {memo, waiterGroupId, waiterCode});
}

} // namespace

PlateOutcome ShiftMoves::exchange(const QString &oldShiftName, const QString &queueName, const QString &newShiftName)
{
    NamedKey oldShift, queue, newShift;
    if (auto refused = lookUpMove(m_db, oldShiftName, queueName, newShiftName, oldShift, queue, newShift))
        return *refused;

    PlateTransaction tx(m_db, {queue.id});
    // One statement moves both rosters: no row is ever parked elsewhere.
    m_db.exec(QStringLiteral("UPDATE SN_WaiterGroupBanCi SET WaiterBanCiID = CASE WHEN WaiterBanCiID = ? THEN ? ELSE ? END "
                             "WHERE WaiterGroupID = ? AND WaiterBanCiID IN (?, ?)"),
              {oldShift.id, newShift.id, oldShift.id, queue.id, oldShift.id, newShift.id});
    // Upper-cased so the match against roster codes ignores case.
    const QStringList hung = [&] {
        QStringList codes;
        for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT WaiterCode FROM SN_WaiterGroupOrder WHERE WaiterGroupID = ?"),
                                             {queue.id}))
            codes << r.value(0).toString().toUpper();
        return codes;
    }();
    // Read after the swap, so BanCiName is the shift each roster row belongs to now. Only codes
    // that have a plate in this queue get a new memo.
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT A.WaiterCode, A.WaiterMemo, B.BanCiName "
                                                        "FROM SN_WaiterGroupBanCi A, Sys_BanCi B "
                                                        "WHERE A.WaiterGroupID = ? AND A.WaiterBanCiID = B.BanCiID "
                                                        "ORDER BY A.WaiterCode"),
                                         {queue.id})) {
        const QString code = r.value(0).toString();
        if (hung.contains(code.toUpper()))
            setPlateMemo(m_db, queue.id, code, hungPlateMemo(r.value(2).toString(), r.value(1).toString()));
    }
    tx.commit();
    return PlateOutcome::success();
}

PlateOutcome ShiftMoves::move(const QString &codeText, const QString &queueName, const QString &oldShiftName,
                              const QString &newShiftName)
{
    // Duplicates are removed first, so a code typed twice is checked and moved once. An empty list
    // is refused before any lookup.
    const QStringList codes = distinctCodes(splitWaiterCodes(codeText));
    if (codes.isEmpty())
        return PlateOutcome::refusal(QStringLiteral("请输入工号!"), PlateField::Codes);
    NamedKey oldShift, queue, newShift;
    if (auto refused = lookUpMove(m_db, oldShiftName, queueName, newShiftName, oldShift, queue, newShift))
        return *refused;

    QList<RosterRow> rows;
    // Every code is checked before the transaction opens, so one refusal leaves all rows unmoved.
    // A code already in the new shift is refused even if it is also in the old one.
    for (const QString &code : codes) {
        if (rosterRowInShift(m_db, queue.id, newShift.id, code))
            return PlateOutcome::refusal(code + QStringLiteral("现班次队列中已存在!"), PlateField::Codes);
        const auto row = rosterRowInShift(m_db, queue.id, oldShift.id, code);
        if (!row)
            return PlateOutcome::refusal(code + QStringLiteral("原班次队列中不存在!"), PlateField::Codes);
        rows << *row;
    }

    PlateTransaction tx(m_db, {queue.id});
    for (const RosterRow &row : rows) {
        // Read again after each update, so each code is placed after the ones this loop has
        // already moved.
        const int order = rosterSize(m_db, queue.id, newShift.id) + 1;
        m_db.exec(QStringLiteral("UPDATE SN_WaiterGroupBanCi SET WaiterBanCiID = ?, SvrOrder = ? "
                                 "WHERE WaiterGroupID = ? AND WaiterBanCiID = ? AND WaiterCode = ?"),
                  {newShift.id, order, queue.id, oldShift.id, row.WaiterCode});
        // The memo combines the new shift's name with the WaiterMemo read before the move.
        setPlateMemo(m_db, queue.id, row.WaiterCode, hungPlateMemo(newShift.name, row.WaiterMemo));
    }
    tx.commit();
    return PlateOutcome::success();
}

} // namespace lumba::dispatch
