/*
 * Gives the screens the context's front-desk data, made once on first use, and a bound-item adder
 * for its store and operator.
 */
#include "frontdesk/ui/FrontdeskContext.h"
#include "core/DataModules.h"
#include "frontdesk/QueueEngineCalls.h"

namespace lumba::frontdesk {

FrontdeskData &frontdeskData(AppContext &ctx)
{
    if (FrontdeskData *d = ctx.areaData<FrontdeskData>())
        return *d;
    auto data = std::make_shared<FrontdeskData>();
    // The reference is taken before the move, which leaves data empty.
    FrontdeskData &ref = *data;
    ctx.setAreaData(std::move(data));
    return ref;
}

BindItemAdder bindItemAdder(AppContext &ctx)
{
    return bindItemAdder(ctx.Mz_Dm->qrySys_system.text(QStringLiteral("HotelID")), ctx.stamp());
}

} // namespace lumba::frontdesk
