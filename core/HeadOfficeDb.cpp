/*
 * Sets the schema to the attached name only when the head office is shared and actually attached;
 * otherwise it is empty.
 */
#include "core/HeadOfficeDb.h"

#include "core/DataModules.h"

namespace lumba {

HeadOfficeDb headOfficeOf(TPubDM &dm)
{
    const QString attached = QString::fromLatin1(TPubDM::kAttachedHeadOffice);
    return HeadOfficeDb{dm.ZdAdoConn(), dm.headOfficeShared() && dm.AdoConn().isAttached(attached) ? attached : QString()};
}

} // namespace lumba
