/*
 * Describes three schema modules, each a name paired with a SQL script in the members Qt resource,
 * and registers that resource before returning.
 */
#include "members/MembersSchema.h"

// Kept at global scope because Q_INIT_RESOURCE cannot be used inside a namespace.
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

SchemaModule membersStoreSchema()
{
    initMembersResources();
    return {QStringLiteral("members-store"), QStringLiteral(":/lumba/members/store.sql")};
}

SchemaModule cardTypesSchema()
{
    initMembersResources();
    return {QStringLiteral("members-cardtypes"), QStringLiteral(":/lumba/members/cardtypes.sql")};
}

} // namespace lumba
