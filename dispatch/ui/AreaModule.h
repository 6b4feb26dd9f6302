#pragma once

#include "core/Module.h"

namespace lumba::dispatch {

// Technician dispatch: the rotation queues and their screens.
Module &areaModule();

} // namespace lumba::dispatch
