#pragma once

#include "dispatch/PlateOutcome.h"

#include <QString>

namespace lumba {
class Clock;
class Db;
} // namespace lumba

namespace lumba::dispatch {

// Hand corrections of the rotation: swapping two plates or two roster
// places, a jump to a position, the head and the tail plate, stopping
// (停牌) and circling (圈牌) plates and their cancels. Every operation checks
// its input before it writes and writes in one transaction; DbError
// reaches the caller, and then nothing has changed.
class PlateMoves
{
public:
    PlateMoves(Db &db, const Clock &clock) : m_db(db), m_clock(clock) {}

    // Technician A's plate in queue 1 and B's in queue 2 change places (and
    // queues); everything else stays with the plates.
    PlateOutcome swapInQueue(const QString &queue1Name, const QString &codeA, const QString &queue2Name,
                             const QString &codeB);
    // A's roster place (shift 1, queue 1) and B's (shift 2, queue 2) change
    // places; the live plates are not touched.
    PlateOutcome swapInRoster(const QString &shift1Name, const QString &queue1Name, const QString &codeA,
                              const QString &shift2Name, const QString &queue2Name, const QString &codeB);
    // The technician's plate jumps to the position (a number from 1); the
    // plates between close up.
    PlateOutcome jump(const QString &queueName, const QString &code, const QString &position);
    // 奖头牌: the technician's plate becomes the head of the queue.
    PlateOutcome toHead(const QString &queueName, const QString &code);
    // 置尾牌: the technician's plate goes to the tail.
    PlateOutcome toTail(const QString &queueName, const QString &code);

    enum class PlateMark { Stop, CancelStop, Circle, CancelCircle };
    // Stops, circles or frees the plates of the listed technicians in every
    // queue. The reason (stop and circle) is shown on the plate with the
    // operator's name.
    PlateOutcome markListed(PlateMark mark, const QString &codes, const QString &reason, const QString &operatorName);
    // Circles or frees the plates (in every queue) of everybody rostered on
    // the shift, in the named queue's roster or, with the queue name empty or
    // unknown, in every queue's roster. Asks first.
    PlateOutcome markShift(PlateMark mark, const QString &shiftName, const QString &queueName, const QString &reason,
                           const QString &operatorName, const Confirm &confirm);

private:
    PlateOutcome moveToEnd(bool head, const QString &queueName, const QString &code);
    void writeMark(PlateMark mark, const QString &condition, const QVariantList &conditionValues, const QString &reason,
                   const QString &operatorName);

    Db &m_db;
    const Clock &m_clock;
};

} // namespace lumba::dispatch
