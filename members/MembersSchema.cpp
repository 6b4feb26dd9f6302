#include "members/MembersSchema.h"

static void initMembersResources()
{
    Q_INIT_RESOURCE(members);
}

namespace lumba {

SchemaModule membersSchema()
{
    initMembersResources();
    return {QStringLiteral("members"), QStringLiteral(":/lumba/members/schema.sql")};
}

} // namespace lumba
