/*
 * Gives the set-up windows one shared FrontdeskData, kept on the program context.
 */
#include "frontdesk/FrontdeskData.h"
#include "core/DataModules.h"

namespace lumba::frontdesk {

FrontdeskData &frontdeskData(AppContext &ctx)
{
    if (FrontdeskData *d = ctx.areaData<FrontdeskData>())
        return *d;
    auto data = std::make_shared<FrontdeskData>();
    // Taken before the move, which leaves data empty.
    FrontdeskData &ref = *data;
    ctx.setAreaData(std::move(data));
    return ref;
}

} // namespace lumba::frontdesk
