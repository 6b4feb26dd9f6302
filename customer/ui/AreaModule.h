#pragma once

#include "core/Module.h"

namespace lumba::customer {

// Customer service: package tickets and coupons.
Module &areaModule();

} // namespace lumba::customer
