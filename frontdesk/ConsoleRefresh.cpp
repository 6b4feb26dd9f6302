/*
 * Runs the console's refresh steps, each wrapped so a DbError is logged under its own label, and
 * returns the map only when reading it succeeded.
 */
#include "frontdesk/ConsoleRefresh.h"

#include "core/Clock.h"
#include "core/Db.h"
#include "core/ErrorLog.h"
#include "frontdesk/QueueEngineCalls.h"

namespace lumba::frontdesk {

namespace {

template <typename F>
bool logged(const QString &where, F &&step)
{
    try {
        step();
        return true;
    } catch (const DbError &e) {
        logDbError(where, e);
        return false;
    }
}

} // namespace

std::optional<QList<MapPlace>> refreshConsoleData(Db &db, const Clock &clock, const QString &roomTypeSN,
                                                  const QString &category)
{
    logged(QStringLiteral("刷新房态: 预约生效"), [&] { applyDueReservations(db, clock); });
    std::optional<QList<MapPlace>> map;
    // map is assigned only after readRoomMap returns, so a throw leaves it nullopt.
    logged(QStringLiteral("刷新房态"), [&] { map = readRoomMap(db, roomTypeSN, category, clock.now()); });
    logged(QStringLiteral("刷新房态: 清理技师队列"), [&] { deleteOrphanQueueRows(db); });
    return map;
}

} // namespace lumba::frontdesk
