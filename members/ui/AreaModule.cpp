#include "members/ui/AreaModule.h"
#include "members/CountCardItemsService.h"
#include "members/MembersSchema.h"

namespace lumba::members {

namespace {

class MembersModule final : public Module
{
public:
    QString name() const override { return QStringLiteral("members"); }
    QList<SchemaModule> storeSchemas() const override { return {membersStoreSchema(), cardTypesSchema()}; }
    QList<SchemaModule> headOfficeSchemas() const override { return {membersSchema(), cardTypesSchema()}; }
    void registerServices(ServiceRegistry &services) const override
    {
        services.provide<orders::CountCardItems>(std::make_shared<CountCardItemsService>());
    }
};

} // namespace

Module &areaModule()
{
    static MembersModule module;
    return module;
}

} // namespace lumba::members
