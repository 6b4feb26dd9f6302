/*
 * Hand corrections of the rotation: swaps of plates or roster places, jumps to a position, head
 * and tail moves, and stop and circle marks with their cancels. Each public method validates its
 * input and looks up names first. A failure returns a refusal PlateOutcome tagged with the dialog
 * field to refocus. Only then does it open a transaction and write. Plate changes go to
 * SN_WaiterGroupOrder and roster swaps to SN_WaiterGroupBanCi. The marks share writeMark, which
 * joins a fixed UPDATE prefix to a WHERE condition supplied by markListed or markShift. Code
 * equality in this file ignores case through sameCode.
 */
#include "dispatch/PlateMoves.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "dispatch/PlateChecks.h"
#include "dispatch/PlateRows.h"
#include "dispatch/QueueKinds.h"
#include "dispatch/WaiterCodes.h"
#include "dispatch/WaiterPlate.h"

namespace lumba::dispatch {

namespace {

// Case-insensitive equality, so "a01" and "A01" count as one technician.
bool sameCode(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString notInQueueText(const QString &code)
{
    return code + QStringLiteral("技师在所选队列中不存在!");
}

QString notInRosterText(const QString &code)
{
    return code + QStringLiteral("技师在所选班次队列中不存在!");
}

QString noPlateText()
{
    return QStringLiteral("该技师不存在,请重输!");
}

// The refusal of a stop, circle or cancel for one technician, judged on
// every plate he has: stop and circle need at least one free plate and
// none that is serving, reserved or locked; a cancel needs at least one
// plate in the state it cancels.
std::optional<QString> markRefusal(PlateMoves::PlateMark mark, const QString &code, const QList<WaiterPlate> &plates)
{
    using M = PlateMoves::PlateMark;
    // With no plate at all, the circle mark uses its own wording and the other marks share one.
    if (plates.isEmpty())
        return code + (mark == M::Circle ? QStringLiteral("挂牌队列中不存在该技师!") : QStringLiteral("在挂牌队列中不存在!"));
    auto any = [&](auto test) { return std::any_of(plates.begin(), plates.end(), test); };
    switch (mark) {
    case M::Stop:
    case M::Circle:
        // One held plate anywhere refuses. A plate free in one queue and held (isHeldPlate) in
        // another still refuses stop and circle.
        if (!any([](const WaiterPlate &p) { return p.SvrStatus == WaiterSvrStatus::Idle; })
            || any([](const WaiterPlate &p) { return isHeldPlate(p.SvrStatus); }))
            return code + (mark == M::Stop ? QStringLiteral("不是空闲状态,不能停牌!") : QStringLiteral("不是空闲状态,不能圈牌!"));
        break;
    case M::CancelStop:
        // A cancel needs only one plate in the state it cancels. writeMark then changes only the
        // plates in that state and leaves the others alone.
        if (!any([](const WaiterPlate &p) { return p.SvrStatus == WaiterSvrStatus::Stopped; }))
            return code + QStringLiteral("不是停牌状态,不能停牌取消!");
        break;
    case M::CancelCircle:
        if (!any([](const WaiterPlate &p) { return p.SvrStatus == WaiterSvrStatus::Circled; }))
            return code + QStringLiteral("不是圈牌状态,不能圈牌取消!");
        break;
    }
    return std::nullopt;
}

} // namespace

PlateOutcome PlateMoves::swapInQueue(const QString &queue1Name, const QString &codeAText, const QString &queue2Name,
                                     const QString &codeBText)
{
    const QString codeA = codeAText.trimmed();
    const QString codeB = codeBText.trimmed();
    // An empty code refuses with focus on the empty one, and A is checked first.
    if (codeA.isEmpty() || codeB.isEmpty())
        return PlateOutcome::refusal(QStringLiteral("工号不能为空!"), codeA.isEmpty() ? PlateField::Codes : PlateField::AimCodes);
    if (sameCode(codeA, codeB))
        return PlateOutcome::refusal(QStringLiteral("工号不能相同!"), PlateField::AimCodes);
    NamedKey queue1, queue2;
    if (auto refused = lookUpQueue(m_db, queue1Name, queue1))
        return *refused;
    if (auto refused = lookUpQueue(m_db, queue2Name, queue2, PlateField::AimQueue))
        return *refused;
    // twoQueues turns on the crossing checks. Within one queue the swap only trades SvrOrder
    // values.
    const bool twoQueues = queue1.id != queue2.id;

    // The checks run B, then A. Each one is followed by a check that the other code is not already
    // in the target queue, which would otherwise end up holding two plates of one code.
    const auto plateB = readPlate(m_db, queue2.id, codeB);
    if (!plateB)
        return PlateOutcome::refusal(notInQueueText(codeB), PlateField::AimCodes);
    if (twoQueues && readPlate(m_db, queue2.id, codeA))
        return PlateOutcome::refusal(queue2.name + QStringLiteral("中有") + codeA + QStringLiteral("技师!"), PlateField::Codes);
    const auto plateA = readPlate(m_db, queue1.id, codeA);
    if (!plateA)
        return PlateOutcome::refusal(notInQueueText(codeA), PlateField::Codes);
    if (twoQueues && readPlate(m_db, queue1.id, codeB))
        return PlateOutcome::refusal(queue1.name + QStringLiteral("中有") + codeB + QStringLiteral("技师!"), PlateField::AimCodes);

    // The lock covers both queues when they differ.
    PlateTransaction tx(m_db, twoQueues ? QStringList{queue1.id, queue2.id} : QStringList{queue1.id});
    const QString move = QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrOrder = ?, WaiterGroupID = ? "
                                        "WHERE WaiterGroupID = ? AND WaiterCode = ?");
    // A's row is moved first, found by its old queue and code. B's row is then found by its own
    // code, so the two updates never hit the same row. For example, A at 3 in q1 and B at 7 in q2
    // end as A at 7 in q2 and B at 3 in q1.
    m_db.exec(move, {plateB->SvrOrder, queue2.id, queue1.id, plateA->WaiterCode});
    m_db.exec(move, {plateA->SvrOrder, queue1.id, queue2.id, plateB->WaiterCode});
    tx.commit();
    return PlateOutcome::success();
}

PlateOutcome PlateMoves::swapInRoster(const QString &shift1Name, const QString &queue1Name, const QString &codeAText,
                                      const QString &shift2Name, const QString &queue2Name, const QString &codeBText)
{
    const QString codeA = codeAText.trimmed();
    const QString codeB = codeBText.trimmed();
    if (codeA.isEmpty() || codeB.isEmpty())
        return PlateOutcome::refusal(QStringLiteral("工号不能为空!"), codeA.isEmpty() ? PlateField::Codes : PlateField::AimCodes);
    if (sameCode(codeA, codeB))
        return PlateOutcome::refusal(QStringLiteral("工号不能相同!"), PlateField::AimCodes);
    // Blank names are checked target side first (shift 2, shift 1, queue 2, queue 1), which
    // decides the focused field.
    if (shift2Name.trimmed().isEmpty())
        return PlateOutcome::refusal(chooseShiftText(), PlateField::AimShift);
    if (shift1Name.trimmed().isEmpty())
        return PlateOutcome::refusal(chooseShiftText(), PlateField::Shift);
    if (queue2Name.trimmed().isEmpty())
        return PlateOutcome::refusal(chooseQueueText(), PlateField::AimQueue);
    if (queue1Name.trimmed().isEmpty())
        return PlateOutcome::refusal(chooseQueueText(), PlateField::Queue);
    NamedKey shift1, shift2, queue1, queue2;
    if (auto refused = lookUpShift(m_db, shift1Name, shift1))
        return *refused;
    if (auto refused = lookUpShift(m_db, shift2Name, shift2, PlateField::AimShift))
        return *refused;
    if (auto refused = lookUpQueue(m_db, queue1Name, queue1))
        return *refused;
    if (auto refused = lookUpQueue(m_db, queue2Name, queue2, PlateField::AimQueue))
        return *refused;
    const bool twoQueues = queue1.id != queue2.id;
    // twoRosters is false only when both queue and shift match. In that case standsIn is skipped
    // and the swap just trades SvrOrder.
    const bool twoRosters = twoQueues || shift1.id != shift2.id;

    // A technician stands once in a queue: moving into another queue needs
    // him absent from all its shifts, not only from the one chosen.
    auto standsIn = [&](const QString &code, const NamedKey &queue, const NamedKey &shift) -> std::optional<QString> {
        if (!twoRosters)
            return std::nullopt;
        // Within the same queue, only the target shift is checked. BanCiName comes from the
        // Sys_BanCi join, and the chosen shift's name stands in when it is empty.
        const auto row = twoQueues ? rosterRowIn(m_db, queue.id, code) : rosterRowInShift(m_db, queue.id, shift.id, code);
        if (!row)
            return std::nullopt;
        const QString shiftName = row->BanCiName.isEmpty() ? shift.name : row->BanCiName;
        return shiftName + QLatin1Char('/') + queue.name + QStringLiteral("中有") + code + QStringLiteral("技师!");
    };
    // Unlike standsIn, this always looks in the exact shift.
    auto rowIn = [&](const QString &code, const NamedKey &queue, const NamedKey &shift) {
        return rosterRowInShift(m_db, queue.id, shift.id, code);
    };

    const auto rowB = rowIn(codeB, queue2, shift2);
    if (!rowB)
        return PlateOutcome::refusal(notInRosterText(codeB), PlateField::AimCodes);
    if (const auto refused = standsIn(codeA, queue2, shift2))
        return PlateOutcome::refusal(*refused, PlateField::Codes);
    const auto rowA = rowIn(codeA, queue1, shift1);
    if (!rowA)
        return PlateOutcome::refusal(notInRosterText(codeA), PlateField::Codes);
    if (const auto refused = standsIn(codeB, queue1, shift1))
        return PlateOutcome::refusal(*refused, PlateField::AimCodes);

    // A plain Db::Transaction is used because only roster rows change, so no plate rows are
    // locked.
    Db::Transaction tx(m_db);
    const QString move = QStringLiteral("UPDATE SN_WaiterGroupBanCi SET WaiterGroupID = ?, WaiterBanCiID = ?, SvrOrder = ? "
                                        "WHERE WaiterGroupID = ? AND WaiterBanCiID = ? AND WaiterCode = ?");
    // The same key trick as swapInQueue applies: A's row is found by its old queue, shift and code
    // before B's, and the codes keep the rows apart even when queue and shift match.
    m_db.exec(move, {queue2.id, shift2.id, rowB->SvrOrder, queue1.id, shift1.id, rowA->WaiterCode});
    m_db.exec(move, {queue1.id, shift1.id, rowA->SvrOrder, queue2.id, shift2.id, rowB->WaiterCode});
    tx.commit();
    return PlateOutcome::success();
}

PlateOutcome PlateMoves::jump(const QString &queueName, const QString &codeText, const QString &position)
{
    const QString code = codeText.trimmed();
    if (queueName.trimmed().isEmpty())
        return PlateOutcome::refusal(chooseQueueText(), PlateField::Queue);
    if (code.isEmpty())
        return PlateOutcome::refusal(QStringLiteral("请输入技师工号!"), PlateField::Codes);
    bool isNumber = false;
    // The position must parse as an integer of at least 1. A number past the last plate is
    // accepted, and the plate then stands at that number.
    const int target = position.trimmed().toInt(&isNumber);
    if (!isNumber || target < 1)
        return PlateOutcome::refusal(QStringLiteral("请输入技师的排钟序号,序号须大于0!"), PlateField::Position);
    NamedKey queue;
    if (auto refused = lookUpQueue(m_db, queueName, queue))
        return *refused;
    // This only checks that the plate exists. The plate is read again after closing up, because
    // its order may change.
    if (!readPlate(m_db, queue.id, code))
        return PlateOutcome::refusal(noPlateText(), PlateField::Codes);

    PlateTransaction tx(m_db, {queue.id});
    // Closing up first makes the orders run 1..n, so the shift ranges below move exactly the
    // plates in between.
    closeUpQueue(m_db, queue.id);
    const auto plate = readPlate(m_db, queue.id, code);
    const int current = plate->SvrOrder;
    // With current 5 and target 2, plates at 2..4 become 3..5. With current 2 and target 5, plates
    // at 3..5 become 2..4. When they are equal, only the final write runs.
    if (current > target)
        m_db.exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrOrder = SvrOrder + 1 WHERE WaiterGroupID = ? "
                                 "AND SvrOrder >= ? AND SvrOrder < ?"),
                  {queue.id, target, current});
    else if (current < target)
        m_db.exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrOrder = SvrOrder - 1 WHERE WaiterGroupID = ? "
                                 "AND SvrOrder > ? AND SvrOrder <= ?"),
                  {queue.id, current, target});
    m_db.exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrOrder = ? WHERE WaiterGroupID = ? AND WaiterCode = ?"),
              {target, queue.id, plate->WaiterCode});
    tx.commit();
    return PlateOutcome::success();
}

PlateOutcome PlateMoves::toHead(const QString &queueName, const QString &code)
{
    return moveToEnd(true, queueName, code);
}

PlateOutcome PlateMoves::toTail(const QString &queueName, const QString &code)
{
    return moveToEnd(false, queueName, code);
}

PlateOutcome PlateMoves::moveToEnd(bool head, const QString &queueName, const QString &codeText)
{
    const QString code = codeText.trimmed();
    // Only this refusal gets the warning title.
    if (code.isEmpty()) {
        PlateOutcome o = PlateOutcome::refusal(QStringLiteral("请输入技师工号!"), PlateField::Codes);
        o.title = QStringLiteral("警告");
        return o;
    }
    NamedKey queue;
    if (auto refused = lookUpQueue(m_db, queueName, queue))
        return *refused;
    const auto own = readPlate(m_db, queue.id, code);
    if (!own)
        return PlateOutcome::refusal(noPlateText(), PlateField::Codes);

    PlateTransaction tx(m_db, {queue.id});
    // The head plate is numbered 1 and the others follow from 2; for the
    // tail the others are numbered from 0 and the plate takes the next number.
    int n = head ? 2 : 0;
    // The other plates are renumbered in the order readQueue returns them, skipping the own plate
    // by code. With A1, B2, C3, toHead C gives A 2, B 3, C 1, and toTail A gives B 0, C 1, A 2.
    for (const WaiterPlate &p : readQueue(m_db, queue.id)) {
        if (sameCode(p.WaiterCode, own->WaiterCode))
            continue;
        // A head move writes every other plate and clears its OldSvrShift. A tail move writes only
        // the numbers that change.
        if (head)
            m_db.exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrOrder = ?, OldSvrShift = '' "
                                     "WHERE WaiterGroupID = ? AND WaiterCode = ?"),
                      {n, queue.id, p.WaiterCode});
        else if (p.SvrOrder != n)
            m_db.exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrOrder = ? WHERE WaiterGroupID = ? AND WaiterCode = ?"),
                      {n, queue.id, p.WaiterCode});
        ++n;
    }
    // The head plate takes order 1 and ShiftKind::LunZhongJz in OldSvrShift.
    if (head)
        m_db.exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrOrder = 1, OldSvrShift = ? WHERE WaiterGroupID = ? "
                                 "AND WaiterCode = ?"),
                  {ShiftKind::LunZhongJz, queue.id, own->WaiterCode});
    else
        m_db.exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrOrder = ? WHERE WaiterGroupID = ? AND WaiterCode = ?"),
                  {n, queue.id, own->WaiterCode});
    tx.commit();
    return PlateOutcome::success();
}

void PlateMoves::writeMark(PlateMark mark, const QString &condition, const QVariantList &conditionValues,
                           const QString &reason, const QString &operatorName)
{
    // The statement is a prefix ending in "AND " followed by the caller's condition. The params
    // list holds the prefix values first, then conditionValues, in placeholder order.
    QString sql;
    QVariantList params;
    switch (mark) {
    case PlateMark::Stop:
    case PlateMark::Circle: {
        // Stop and circle touch only rows with SvrStatus 0. They save SvrOrder into OldSvrOrder,
        // stamp SvrTime with the clock's HH:mm, and write Memo as reason, a space and the
        // operator.
        const bool stop = mark == PlateMark::Stop;
        sql = QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = ?, OldSvrOrder = SvrOrder, SvrShift = ?, SvrTime = ?, "
                             "SvrRoomID = '', SvrHandID = '', Memo = ? WHERE SvrStatus = 0 AND ");
        params = {stop ? WaiterSvrStatus::Stopped : WaiterSvrStatus::Circled, stop ? ShiftKind::Stopped : ShiftKind::Circled,
                  m_clock.now().toString(QStringLiteral("HH:mm")), reason + QLatin1Char(' ') + operatorName};
        break;
    }
    case PlateMark::CancelStop:
    case PlateMark::CancelCircle:
        // A cancel sets SvrStatus back to 0 and clears time, room, hand and memo. It applies only
        // to rows in the status being cancelled.
        sql = QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 0, OldSvrOrder = SvrOrder, SvrShift = ?, SvrTime = '', "
                             "SvrRoomID = '', SvrHandID = '', Memo = '' WHERE SvrStatus = ? AND ");
        params = {ShiftKind::Idle,
                  mark == PlateMark::CancelStop ? WaiterSvrStatus::Stopped : WaiterSvrStatus::Circled};
        break;
    }
    m_db.exec(sql + condition, params + conditionValues);
}

PlateOutcome PlateMoves::markListed(PlateMark mark, const QString &codeText, const QString &reason,
                                    const QString &operatorName)
{
    const QStringList codes = distinctCodes(splitWaiterCodes(codeText));
    if (codes.isEmpty())
        return PlateOutcome::refusal(QStringLiteral("请输入工号!"), PlateField::Codes);
    // Every code is judged on its plates in all queues before anything is written, and the first
    // refusal stops the whole list.
    for (const QString &code : codes)
        if (const auto refused = markRefusal(mark, code, platesOfWaiter(m_db, code)))
            return PlateOutcome::refusal(*refused, PlateField::Codes);

    // Each code gets one UPDATE, which covers all its plates in every queue.
    PlateTransaction tx(m_db);
    for (const QString &code : codes)
        writeMark(mark, QStringLiteral("WaiterCode = ?"), {code}, reason, operatorName);
    tx.commit();
    return PlateOutcome::success();
}

PlateOutcome PlateMoves::markShift(PlateMark mark, const QString &shiftName, const QString &queueName,
                                   const QString &reason, const QString &operatorName, const Confirm &confirm)
{
    NamedKey shift;
    if (auto refused = lookUpShift(m_db, shiftName, shift))
        return *refused;
    // An unknown or empty queue name gives no refusal. It widens the roster to every queue.
    const auto queue = queueNamed(m_db, queueName);
    const bool cancel = mark == PlateMark::CancelCircle || mark == PlateMark::CancelStop;
    const QString what = cancel ? QStringLiteral("技师圈牌取消吗?") : QStringLiteral("技师圈牌吗?");
    const QString question = queue ? QStringLiteral("你确认对") + queue->name + QStringLiteral("的") + shift.name + what
                                   : QStringLiteral("你确认对") + shift.name + what;
    if (!confirm(question))
        return PlateOutcome::declined();

    // The roster decides who is marked, but the condition is on WaiterCode alone, so their plates
    // change in every queue. With a queue, the parameter values are {shift.id, queue.id}.
    QString members = QStringLiteral("WaiterCode IN (SELECT DISTINCT WaiterCode FROM SN_WaiterGroupBanCi WHERE WaiterBanCiID = ?");
    QVariantList values{shift.id};
    if (queue) {
        members += QStringLiteral(" AND WaiterGroupID = ?");
        values << queue->id;
    }
    members += QLatin1Char(')');
    // There is no per-plate check here. Plates not in the status writeMark expects are skipped by
    // its WHERE clause.
    PlateTransaction tx(m_db);
    writeMark(mark, members, values, reason, operatorName);
    tx.commit();
    return PlateOutcome::success();
}

} // namespace lumba::dispatch
