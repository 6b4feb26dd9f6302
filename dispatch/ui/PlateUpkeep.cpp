/*
 * Runs the queue upkeep at dialog opening; each step catches DbError and logs it, so the dialog
 * opens regardless.
 */
#include "dispatch/ui/PlateUpkeep.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ErrorLog.h"
#include "dispatch/DispatchSettings.h"
#include "dispatch/RotationQueue.h"
#include "dispatch/TechnicianLeave.h"

namespace lumba::dispatch {

void refreshBlankBoardStamps(AppContext &ctx, const QString &businessDate)
{
    try {
        RotationQueue(ctx.db(), ctx.clock).UpdateWaiterLastServeDate(businessDate);
    } catch (const DbError &e) {
        logDbError(QStringLiteral("blank-board stamps"), e);
    }
}

void applyLeaveOnOpening(AppContext &ctx)
{
    try {
        // The return from leave runs only when the dispatch settings ask for it; reading those
        // settings can fail too.
        if (DispatchSettings::read(ctx.db()).isAutoModJsByQjXj())
            ReturnWaitersFromLeave(ctx.db(), ctx.clock);
    } catch (const DbError &e) {
        logDbError(QStringLiteral("return from leave"), e);
    }
    // A separate try, so a failed return from leave does not stop leave being applied.
    try {
        ApplyWaiterLeave(ctx.db(), ctx.clock);
    } catch (const DbError &e) {
        logDbError(QStringLiteral("apply leave"), e);
    }
}

} // namespace lumba::dispatch
