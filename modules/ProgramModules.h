#pragma once

#include "core/Module.h"

#include <QList>

namespace lumba {

// Every module of LumbaNet, core first, then the areas in the build's
// order. The test workstation walks the same list.
QList<const Module *> programModules();

} // namespace lumba
