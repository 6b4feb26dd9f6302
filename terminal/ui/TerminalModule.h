#pragma once

#include "core/Module.h"

namespace lumba::terminal {

// The kiosk's own windows, by class name, for its main window's buttons.
Module &areaModule();

} // namespace lumba::terminal
