#include "frontdesk/QueueEngineCalls.h"

#include "core/DataModules.h"

namespace lumba::frontdesk {

void applyDueReservations(AppContext &)
{
}

BindItemAdder bindItemAdder(AppContext &)
{
    return {};
}

} // namespace lumba::frontdesk
