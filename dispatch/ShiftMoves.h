#pragma once

#include "dispatch/PlateOutcome.h"

#include <QString>

namespace lumba {
class Db;
}

namespace lumba::dispatch {

// Moves between technician shifts of one queue: two shifts exchange their
// rosters, or listed technicians pass to another shift. The live plates
// keep their order and status; only the shift name in their memo follows.
// Each operation checks its input first and writes in one transaction.
class ShiftMoves
{
public:
    explicit ShiftMoves(Db &db) : m_db(db) {}

    // The technicians of the old shift pass to the new shift and those of the
    // new shift to the old one, each row with its drop order.
    PlateOutcome exchange(const QString &oldShiftName, const QString &queueName, const QString &newShiftName);

    // The listed technicians ("013+016") pass from the old shift to the new
    // one in the queue. A moved technician goes to the end of the new
    // shift's drop order (its roster size before the move, plus 1), so that
    // he is hung after its members the next time the shift is hung.
    PlateOutcome move(const QString &codes, const QString &queueName, const QString &oldShiftName,
                      const QString &newShiftName);

private:
    Db &m_db;
};

} // namespace lumba::dispatch
