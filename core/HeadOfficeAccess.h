#pragma once

#include "core/DataModules.h"
#include "core/HeadOfficeDb.h"

namespace lumba {

// The program's head-office connection as the logic of every area takes it.
inline HeadOfficeDb headOfficeOf(AppContext &ctx)
{
    const QString attached = QString::fromLatin1(TPubDM::kAttachedHeadOffice);
    return HeadOfficeDb{ctx.PubDM.ZdAdoConn(),
                        ctx.PubDM.headOfficeShared() && ctx.PubDM.AdoConn().isAttached(attached) ? attached : QString()};
}

} // namespace lumba
