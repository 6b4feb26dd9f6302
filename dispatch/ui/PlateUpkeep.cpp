#include "dispatch/ui/PlateUpkeep.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"

namespace lumba::dispatch {

void refreshBlankBoardStamps(AppContext &ctx, const QString &businessDate)
{
    Q_UNUSED(ctx);
    Q_UNUSED(businessDate);
}

void applyLeaveOnOpening(AppContext &ctx)
{
    Q_UNUSED(ctx);
}

} // namespace lumba::dispatch
