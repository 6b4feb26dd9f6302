#include "members/ui/AreaModule.h"
#include "members/MembersSchema.h"

namespace lumba::members {

namespace {

class MembersModule final : public Module
{
public:
    QString name() const override { return QStringLiteral("members"); }
    QList<SchemaModule> headOfficeSchemas() const override { return {membersSchema()}; }
};

} // namespace

Module &areaModule()
{
    static MembersModule module;
    return module;
}

} // namespace lumba::members
