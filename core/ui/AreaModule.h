#pragma once

#include "core/Module.h"

namespace lumba::core {

// The core services' own tables and the windows of the system menu and the
// slide show.
Module &areaModule();

} // namespace lumba::core
