#pragma once

#include "core/Module.h"

#include <QList>

namespace lumba {

// What the kiosk is built from: the tables of core, of dispatch and of the
// members (the only libraries it links besides its own), and its own
// windows. Nothing of the desk program's areas.
QList<const Module *> kioskModules();

} // namespace lumba
