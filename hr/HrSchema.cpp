/*
 * Loads the HR resources, then names the hr module's schema script.
 */
#include "hr/HrSchema.h"

static void initHrResources()
{
    Q_INIT_RESOURCE(hr);
}

namespace lumba {

SchemaModule hrSchema()
{
    initHrResources();
    return {QStringLiteral("hr"), QStringLiteral(":/lumba/hr/schema.sql")};
}

} // namespace lumba
