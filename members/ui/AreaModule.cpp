#include "members/ui/AreaModule.h"
#include "members/CountCardItemsService.h"
#include "members/MembersSchema.h"
#include "members/ui/UntHY_CardAddMoney.h"

namespace lumba::members {

namespace {

class MembersModule final : public Module
{
public:
    QString name() const override { return QStringLiteral("members"); }
    QList<SchemaModule> storeSchemas() const override { return {membersStoreSchema(), cardTypesSchema()}; }
    QList<SchemaModule> headOfficeSchemas() const override { return {membersSchema(), cardTypesSchema()}; }
    void registerWindows(WindowRegistry &r) const override
    {
        r.add(QStringLiteral("TFrmHY_MemberAddMoney"),
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmHY_MemberAddMoney(ctx, parent); });
        r.add(QStringLiteral("TFrmHY_JiCiCardAddMoney"),
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmHY_JiCiCardAddMoney(ctx, parent); });
        r.add(QStringLiteral("TFrmHY_ShiDuanCardAddMoney"),
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmHY_ShiDuanCardAddMoney(ctx, parent); });
    }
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
