#pragma once

#include "core/DataModules.h"
#include "core/HeadOfficeDb.h"

namespace lumba {

// The program's head-office connection as the logic of every area takes it.
inline HeadOfficeDb headOfficeOf(AppContext &ctx)
{
    return headOfficeOf(ctx.PubDM);
}

} // namespace lumba
