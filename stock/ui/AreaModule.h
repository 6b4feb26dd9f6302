#pragma once

#include "core/Module.h"

namespace lumba::stock {

// Stock: warehouses, goods and stock bills.
Module &areaModule();

} // namespace lumba::stock
