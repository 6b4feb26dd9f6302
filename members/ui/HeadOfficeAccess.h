#pragma once

#include "core/DataModules.h"
#include "core/HeadOfficeAccess.h"
#include "members/HeadOfficeDb.h"

namespace lumba::members {

using lumba::headOfficeOf;

// A column of the catalogue settings row (CY_config) and of the global
// settings row (sys_system), empty before they are open.
inline QString catalogueSetting(AppContext &ctx, const QString &column)
{
    return ctx.CY_Dm ? ctx.CY_Dm->qrySys_config.text(column) : QString();
}
inline QString systemSetting(AppContext &ctx, const QString &column)
{
    return ctx.Mz_Dm ? ctx.Mz_Dm->qrySys_system.text(column) : QString();
}

} // namespace lumba::members
