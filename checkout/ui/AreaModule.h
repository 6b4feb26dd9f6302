#pragma once

#include "core/Module.h"

namespace lumba::checkout {

// Checkout and takings.
Module &areaModule();

} // namespace lumba::checkout
