#pragma once

#include "core/BusinessDate.h"
#include "core/LocalConfig.h"

namespace lumba {

class AppContext;

// The few rules in which the programs differ while sharing core's code:
// whose defaults a computer's new settings row gets, and how the business
// date is worked out. A program sets them on its context before it starts;
// every window it opens, the shared ones included, then follows them.
// Without them a context follows the desk program's rules.
struct ProgramRules
{
    LocalConfigProgram localConfig = LocalConfigProgram::Desk;
    BusinessDateVariant businessDate = BusinessDateVariant::Desk;
};

ProgramRules programRules(const AppContext &ctx);
void setProgramRules(AppContext &ctx, const ProgramRules &rules);

} // namespace lumba
