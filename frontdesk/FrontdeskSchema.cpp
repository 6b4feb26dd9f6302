/*
 * Names the front desk's three schema modules, each an SQL script read from a compiled-in Qt
 * resource.
 */
#include "frontdesk/FrontdeskSchema.h"

// Each module calls this first so its resource path resolves; Q_INIT_RESOURCE must stand outside a
// namespace.
static void initFrontdeskResources()
{
    Q_INIT_RESOURCE(frontdesk);
}

namespace lumba {

SchemaModule frontdeskSchema()
{
    initFrontdeskResources();
    return {QStringLiteral("frontdesk"), QStringLiteral(":/lumba/frontdesk/schema.sql")};
}

SchemaModule clientRecordsSchema()
{
    initFrontdeskResources();
    return {QStringLiteral("frontdesk-clientrecords"), QStringLiteral(":/lumba/frontdesk/client_records.sql")};
}

SchemaModule catalogueSetupSchema()
{
    initFrontdeskResources();
    return {QStringLiteral("frontdesk-catalogue"), QStringLiteral(":/lumba/frontdesk/catalogue_setup.sql")};
}

} // namespace lumba
