/*
 * Hangs plates into a rotation queue and drops them out, either for a whole shift's roster or for
 * a list of technician codes. Each public method checks names and codes first and returns a
 * refusal before anything is written. Where it takes a Confirm callback, it asks the operator
 * next. It then opens a PlateTransaction, which is scoped to the queue or, for dropListed, to
 * every queue, and commits only after all writes. Hanging clears isLuoPai on SN_WaiterGroupBanCi
 * rows and hands them to placeRoster. Dropping sets isLuoPai, gives roster rows new SvrOrder
 * values, and removes or flags SN_WaiterGroupOrder rows through dropPlate.
 */
#include "dispatch/PlateHanging.h"
#include "dispatch/DispatchSettings.h"
#include "dispatch/HangPlacement.h"
#include "dispatch/PlateChecks.h"
#include "dispatch/PlateRows.h"
#include "dispatch/QueueKinds.h"
#include "dispatch/WaiterCodes.h"
#include "dispatch/WaiterPlate.h"

#include <QHash>

namespace lumba::dispatch {

namespace {

// Refusal text for hangShift when the store setting reads as HangOrder::None.
QString noPlacementOrderText()
{
    return QStringLiteral("技师排钟规则中没有设置挂牌规则,请先设置!");
}

// Takes a dropped plate out of the queue, or marks it when it cannot go
// yet (serving, reserved, locked): the queue upkeep removes it once free.
void dropPlate(Db &db, const QString &waiterGroupId, const QString &waiterCode)
{
    // Only rows whose SvrStatus is in this set are deleted, and the affected count decides the
    // next step.
    const int removed = db.execAffected(QStringLiteral("DELETE FROM SN_WaiterGroupOrder WHERE WaiterGroupID = ? AND WaiterCode = ? "
                                                       "AND SvrStatus IN (0, 2, 5, 66, 77)"),
                                        {waiterGroupId, waiterCode});
    // Zero deleted means there is either no plate in this queue or a plate in another status. The
    // update then flags whatever row exists, and does nothing when there is none.
    if (removed == 0)
        db.exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET isLuoPai = 'y' WHERE WaiterGroupID = ? AND WaiterCode = ?"),
                {waiterGroupId, waiterCode});
}

} // namespace

PlateOutcome PlateHanging::hangShift(const QString &shiftName, const QString &queueName, const QString &businessDate,
                                     const Confirm &confirm)
{
    NamedKey shift, queue;
    // Lookup refusals come back ready to return, and no transaction is open yet.
    if (auto refused = lookUpShiftAndQueue(m_db, shiftName, queueName, shift, queue))
        return *refused;
    // The order is read before the question, so an unset order refuses with a warning and the
    // operator is never asked.
    const HangOrder order = DispatchSettings::read(m_db).isGuaPaiOrder();
    if (order == HangOrder::None) {
        PlateOutcome o = PlateOutcome::refusal(noPlacementOrderText());
        o.warning = true;
        return o;
    }
    if (!confirm(QStringLiteral("你确认对") + queue.name + QStringLiteral("的") + shift.name + QStringLiteral("技师挂牌吗?")))
        return PlateOutcome::declined();

    // On Postgres the queue's plate rows are locked before the roster is read, so the roster and
    // the placement work on one state.
    PlateTransaction tx(m_db, {queue.id});
    // withoutAbsent = true leaves out rows with SvrStatus 2 or 5. The next update still clears
    // isLuoPai for every row of the shift, including those left out.
    const QList<RosterRow> members = shiftRoster(m_db, queue.id, shift.id, true);
    m_db.exec(QStringLiteral("UPDATE SN_WaiterGroupBanCi SET isLuoPai = 'n' WHERE WaiterGroupID = ? AND WaiterBanCiID = ?"),
              {queue.id, shift.id});
    if (order == HangOrder::BlankBoardFirst)
        // A technician serving now counts as having served today.
        m_db.exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrDate = ? WHERE WaiterGroupID = ? "
                                 "AND SvrStatus IN (1, 3, 6, 88, 99)"),
                  {businessDate, queue.id});
    // placeRoster gets the members in the roster's SvrOrder, WaiterCode order, as shiftRoster
    // returns them.
    HangPlacement how;
    how.order = order;
    how.businessDate = businessDate;
    placeRoster(m_db, queue.id, members, how);
    tx.commit();
    return PlateOutcome::success();
}

PlateOutcome PlateHanging::hangListed(const QString &queueName, const QString &codeText)
{
    // The checks run in this order (queue name, code list, queue lookup, then each code), so the
    // first failure picks the field to refocus.
    if (queueName.trimmed().isEmpty())
        return PlateOutcome::refusal(chooseQueueText(), PlateField::Queue);
    const QStringList codes = distinctCodes(splitWaiterCodes(codeText));
    if (codes.isEmpty())
        return PlateOutcome::refusal(QStringLiteral("请输入工号!"), PlateField::Codes);
    NamedKey queue;
    if (auto refused = lookUpQueue(m_db, queueName, queue))
        return *refused;

    QList<RosterRow> members;
    // Every code is checked before the transaction opens, and one unknown, on-leave or day-off
    // code refuses the whole list. rosterRowIn returns the lowest WaiterBanCiID row, so only that
    // row's SvrStatus is checked.
    for (const QString &code : codes) {
        const auto row = rosterRowIn(m_db, queue.id, code);
        if (!row)
            return PlateOutcome::refusal(code + QStringLiteral("在该队列中不存在!"), PlateField::Codes);
        if (row->SvrStatus == WaiterSvrStatus::Leave)
            return PlateOutcome::refusal(code + QStringLiteral("请假,不能挂牌!"), PlateField::Codes);
        if (row->SvrStatus == WaiterSvrStatus::DayOff)
            return PlateOutcome::refusal(code + QStringLiteral("休假,不能挂牌!"), PlateField::Codes);
        members << *row;
    }

    PlateTransaction tx(m_db, {queue.id});
    // HangOrder::Back is fixed here whatever the store setting. Each member is placed by its own
    // call, in the order of the code list.
    HangPlacement tail;
    tail.order = HangOrder::Back;
    for (const RosterRow &member : members) {
        // This clears isLuoPai on every shift row of the code in this queue, not only one shift's
        // row.
        m_db.exec(QStringLiteral("UPDATE SN_WaiterGroupBanCi SET isLuoPai = 'n' WHERE WaiterGroupID = ? AND WaiterCode = ?"),
                  {queue.id, member.WaiterCode});
        placeRoster(m_db, queue.id, {member}, tail);
    }
    tx.commit();
    return PlateOutcome::success();
}

PlateOutcome PlateHanging::dropShift(const QString &shiftName, const QString &queueName, bool dropBlankBoard,
                                     const QString &businessDate, const Confirm &confirm)
{
    NamedKey shift, queue;
    if (auto refused = lookUpShiftAndQueue(m_db, shiftName, queueName, shift, queue))
        return *refused;
    if (!confirm(QStringLiteral("你确认对") + queue.name + QStringLiteral("的") + shift.name + QStringLiteral("技师落牌吗?")))
        return PlateOutcome::declined();

    PlateTransaction tx(m_db, {queue.id});
    // Closing up first makes the roster run 1..n, so rosterCount + 1 + d lands past every existing
    // place.
    closeUpRoster(m_db, queue.id, shift.id);
    QHash<QString, bool> memberHung; // member code (upper case) -> roster row not yet dropped
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT WaiterCode, isLuoPai FROM SN_WaiterGroupBanCi "
                                                        "WHERE WaiterGroupID = ? AND WaiterBanCiID = ?"),
                                         {queue.id, shift.id}))
        memberHung.insert(r.value(0).toString().toUpper(), r.value(1).toString() == QLatin1String("n"));
    // This counts the distinct upper-cased codes, which is the roster size unless two codes differ
    // only by case.
    const int rosterCount = int(memberHung.size());

    // d counts chosen plates in queue order, including plates of non-members. For example, in a
    // roster of 5, the third chosen plate gets SvrOrder 5 + 1 + 3 = 9.
    int d = 0;
    for (const WaiterPlate &p : readQueue(m_db, queue.id)) {
        // With dropBlankBoard every plate is chosen. Otherwise a plate needs a dispatchable status
        // and SvrDate equal to businessDate.
        const bool chosen = dropBlankBoard
            || (WaiterSvrStatus::isDispatchable(p.SvrStatus) && p.SvrDate == businessDate);
        if (!chosen)
            continue;
        ++d;
        const auto member = memberHung.find(p.WaiterCode.toUpper());
        // A plate of a technician outside this shift's roster raises d but stays in the queue.
        if (member == memberHung.end())
            continue;
        dropPlate(m_db, queue.id, p.WaiterCode);
        closeCardHangRows(m_db, p.WaiterCode);
        // Only a roster row still hung gets a drop order. Clearing the flag keeps the same code
        // from getting a second number in this loop.
        if (*member) {
            m_db.exec(QStringLiteral("UPDATE SN_WaiterGroupBanCi SET isLuoPai = 'y', SvrOrder = ? "
                                     "WHERE WaiterGroupID = ? AND WaiterBanCiID = ? AND WaiterCode = ?"),
                      {rosterCount + 1 + d, queue.id, shift.id, p.WaiterCode});
            *member = false;
        }
    }
    // Closing up again squeezes the gapped drop orders back to 1..n, and the queue is renumbered
    // after the deletions.
    closeUpRoster(m_db, queue.id, shift.id);
    closeUpQueue(m_db, queue.id);
    tx.commit();
    return PlateOutcome::success();
}

PlateOutcome PlateHanging::dropListed(const QString &codeText)
{
    const QStringList codes = distinctCodes(splitWaiterCodes(codeText));
    if (codes.isEmpty())
        return PlateOutcome::refusal(QStringLiteral("请输入技师工号!"), PlateField::Codes);
    // Every code must have a plate in at least one queue before anything is written.
    for (const QString &code : codes)
        if (queuesOfWaiter(m_db, code).isEmpty())
            return PlateOutcome::refusal(code + QStringLiteral("在挂牌队列中不存在!"), PlateField::Codes);

    // No queue ids are given, so on Postgres every plate row is locked, since the codes may stand
    // in any queue.
    PlateTransaction tx(m_db);
    for (const QString &code : codes) {
        closeCardHangRows(m_db, code);
        // Each roster row is dropped on its own. dropRosterRow skips rows whose isLuoPai is not
        // 'n' and does not close up the roster.
        for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT * FROM SN_WaiterGroupBanCi WHERE WaiterCode = ? "
                                                            "ORDER BY WaiterGroupID, WaiterBanCiID"),
                                             {code}))
            dropRosterRow(m_db, RosterRow::fromRecord(r));
        // The queue list is read again inside the transaction, under the lock.
        for (const QString &queue : queuesOfWaiter(m_db, code))
            dropPlate(m_db, queue, code);
    }
    tx.commit();
    return PlateOutcome::success();
}

} // namespace lumba::dispatch
