#pragma once

#include "frontdesk/FrontdeskData.h"
#include "frontdesk/HandOpening.h"

namespace lumba {
class AppContext;
}

// What the front desk's screens take from the running program's context
// and hand to the logic.
namespace lumba::frontdesk {

// The program's front-desk data, made on first use and held on its context.
FrontdeskData &frontdeskData(AppContext &ctx);

// The bound-item adder for the context's store (HotelID of the settings
// row) and its logged-in operator, now.
BindItemAdder bindItemAdder(AppContext &ctx);

} // namespace lumba::frontdesk
