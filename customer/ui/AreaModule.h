#pragma once

#include "core/Module.h"

namespace lumba::customer {

// Customer service: package tickets and coupons, and the records, bookings
// and sales around a guest that are not the visit itself.
Module &areaModule();

} // namespace lumba::customer
