#pragma once

#include "dispatch/PlateOutcome.h"

#include <QString>

namespace lumba {
class Db;
}

namespace lumba::dispatch {

// Hanging plates into a rotation queue (挂牌) and dropping them (落牌):
// a whole technician shift of one queue, or technicians by code. Every
// operation checks all its input before it writes and then writes in one
// transaction, so that a failure leaves the queue and the rosters as they
// were (DbError reaches the caller).
class PlateHanging
{
public:
    explicit PlateHanging(Db &db) : m_db(db) {}

    // Hangs the roster of the shift (members on leave or day off left out)
    // into the queue by the store's placement order (isGuaPaiOrder) and marks
    // the whole roster of the shift hung. Refused when the placement order is
    // not set. Asks "你确认对<queue>的<shift>技师挂牌吗?" first.
    PlateOutcome hangShift(const QString &shiftName, const QString &queueName, const QString &businessDate,
                           const Confirm &confirm);

    // Hangs the technicians of the code list ("013+016") at the tail of the
    // queue, whatever the placement order; each must stand in the queue's
    // roster and not be on leave or day off.
    PlateOutcome hangListed(const QString &queueName, const QString &codes);

    // Drops the shift's technicians out of the queue: with dropBlankBoard
    // every plate of a member; without it only the free or reserved plates
    // of members who have served this business day. A plate that cannot go
    // now (serving, reserved, locked) is marked and leaves when it is free.
    // The dropped members go to the end of the roster's drop order in the
    // order they stood in the queue. Asks "你确认对<queue>的<shift>技师落牌吗?".
    PlateOutcome dropShift(const QString &shiftName, const QString &queueName, bool dropBlankBoard,
                           const QString &businessDate, const Confirm &confirm);

    // Drops the technicians of the code list out of every queue and moves
    // them to the end of each of their rosters.
    PlateOutcome dropListed(const QString &codes);

private:
    Db &m_db;
};

} // namespace lumba::dispatch
