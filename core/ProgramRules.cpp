/*
 * Reads and stores a context's ProgramRules as its area data.
 */
#include "core/ProgramRules.h"
#include "core/DataModules.h"

namespace lumba {

ProgramRules programRules(const AppContext &ctx)
{
    // Without stored rules the defaults apply, which follow the desk program.
    const ProgramRules *rules = ctx.areaData<ProgramRules>();
    return rules ? *rules : ProgramRules();
}

void setProgramRules(AppContext &ctx, const ProgramRules &rules)
{
    ctx.setAreaData(std::make_shared<ProgramRules>(rules));
}

} // namespace lumba
