#pragma once

#include "core/Module.h"

namespace lumba::members {

// Member cards and on-account clients, on the head-office database.
Module &areaModule();

} // namespace lumba::members
