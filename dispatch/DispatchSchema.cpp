/*
 * Builds the four dispatch schema modules, each a name paired with a script path in the Qt
 * resource system. Every function first registers the dispatch resource bundle, so the path
 * resolves even when the bundle is linked statically.
 */
#include "dispatch/DispatchSchema.h"

static void initDispatchResources()
{
    Q_INIT_RESOURCE(dispatch);
}

namespace lumba {

SchemaModule dispatchSchema()
{
    initDispatchResources();
    return {QStringLiteral("dispatch"), QStringLiteral(":/lumba/dispatch/schema.sql")};
}

SchemaModule changeLogSchema()
{
    initDispatchResources();
    return {QStringLiteral("dispatch_changelog"), QStringLiteral(":/lumba/dispatch/changelog.sql")};
}

SchemaModule noticeSchema()
{
    initDispatchResources();
    return {QStringLiteral("dispatch_notices"), QStringLiteral(":/lumba/dispatch/notices.sql")};
}

SchemaModule commissionSchema()
{
    initDispatchResources();
    return {QStringLiteral("dispatch_commission"), QStringLiteral(":/lumba/dispatch/commission.sql")};
}

} // namespace lumba
