#pragma once

#include "core/Module.h"

namespace lumba::frontdesk {

// The front desk: hands, order lines and the console.
Module &areaModule();

} // namespace lumba::frontdesk
