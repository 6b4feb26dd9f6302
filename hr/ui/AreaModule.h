#pragma once

#include "core/Module.h"

namespace lumba::hr {

// Human resources: employees, departments and wages.
Module &areaModule();

} // namespace lumba::hr
