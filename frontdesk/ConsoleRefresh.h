#pragma once

#include "frontdesk/ConsoleMap.h"

#include <optional>

namespace lumba {
class Clock;
class Db;
} // namespace lumba

namespace lumba::frontdesk {

// The data work of one refresh of the console, in its order: due
// reservations are applied to the rotation queue, the map of the room type
// is read, and queue rows of technician queues that no longer exist are
// removed. Each step stands on its own: a failing step is written to the
// program's log and the others still run, so the operator is never
// interrupted. The map, or nullopt when it could not be read (the console
// then keeps the map it shows).
std::optional<QList<MapPlace>> refreshConsoleData(Db &db, const Clock &clock, const QString &roomTypeSN,
                                                  const QString &category);

} // namespace lumba::frontdesk
