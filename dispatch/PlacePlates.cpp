/*
 * For each listed technician, rewrites every plate whose room or hand shows the old place; both
 * columns become the new place, whichever one matched.
 */
#include "dispatch/PlacePlates.h"

#include "core/Db.h"

namespace lumba::dispatch {

void MovePlatesToPlace(Db &db, const QStringList &waiterCodes, const QString &oldPlace, const QString &newPlace)
{
    for (const QString &code : waiterCodes)
        db.exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrRoomID = ?, SvrHandID = ? "
                               "WHERE WaiterCode = ? AND (SvrRoomID = ? OR SvrHandID = ?)"),
                {newPlace, newPlace, code, oldPlace, oldPlace});
}

} // namespace lumba::dispatch
