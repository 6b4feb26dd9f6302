#pragma once

#include "core/BusinessDate.h"
#include "core/LocalConfig.h"

namespace lumba {

// The few rules in which the programs differ while sharing core's code:
// whose defaults a computer's new settings row gets, and how the business
// date is worked out. A program sets them on its context before it starts;
// every window it opens, the shared ones included, then follows them.
// Without them a context follows the desk program's rules (the context's
// programRules()/setProgramRules(), core/DataModules.h).
struct ProgramRules
{
    LocalConfigProgram localConfig = LocalConfigProgram::Desk;
    BusinessDateVariant businessDate = BusinessDateVariant::Desk;
};

} // namespace lumba
