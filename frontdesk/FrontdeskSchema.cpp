#include "frontdesk/FrontdeskSchema.h"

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

} // namespace lumba
