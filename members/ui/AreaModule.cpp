#include "members/ui/AreaModule.h"
#include "members/ui/CardRecordWindow.h"
#include "members/CountCardItemsService.h"
#include "members/MembersSchema.h"
#include "members/ui/UntHY_CallingCard.h"
#include "members/ui/UntHY_CallingCardDetail.h"
#include "members/ui/UntHY_CardAddMoney.h"
#include "members/ui/UntHY_ClientService.h"
#include "members/ui/UntHY_ClientServiceDetail.h"
#include "members/ui/UntHY_GuazhangDetail.h"
#include "members/ui/UntHY_Other.h"
#include "members/ui/UntQT_MemberShuKaEnter.h"
#include "members/ui/UntQT_MemberShuKaLeave.h"
#include "members/ui/UntQT_ReduceJiCiCardTimes.h"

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
        // The card base data, docked by the members menu (right 803).
        r.add(QStringLiteral("TFrmHY_Other"),
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmHY_Other(ctx, parent); });
        // The record of an on-account client, opened by the client list.
        r.add(QStringLiteral("TFrmHY_GuazhangDetail"),
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmHY_GuazhangDetail(ctx, parent); });
        // The card record forms, opened by the card lists and the
        // activation of pre-issued cards.
        r.add(QStringLiteral("TFrmHy_MemberDetail"),
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmHy_MemberDetail(ctx, parent); });
        r.add(QStringLiteral("TFrmHY_AttachCardDetail"),
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmHY_AttachCardDetail(ctx, parent); });
        r.add(QStringLiteral("TFrmHY_JFAgioCardDetail"),
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmHY_JFAgioCardDetail(ctx, parent); });
        r.add(QStringLiteral("TFrmHY_JiCiCardDetail"),
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmHY_JiCiCardDetail(ctx, parent); });
        r.add(QStringLiteral("TFrmHY_ShiDuanCardDetail"),
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmHY_ShiDuanCardDetail(ctx, parent); });
        // Non-member clients (right 2000) and business cards (right 2003),
        // opened from the customer-service menus.
        r.add(QStringLiteral("TFrmHY_ClientService"),
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmHY_ClientService(ctx, parent); });
        r.add(QStringLiteral("TFrmHY_ClientServiceDetail"),
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmHY_ClientServiceDetail(ctx, parent); });
        r.add(QStringLiteral("TFrmHY_CallingCard"),
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmHY_CallingCard(ctx, parent); });
        r.add(QStringLiteral("TFrmHY_CallingCardDetail"),
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmHY_CallingCardDetail(ctx, parent); });
        // The fitness entrance and exit (the main window's buttons, no
        // right) and the count-card deduction they open (right 44).
        r.add(QStringLiteral("TFrmQT_MemberShuKaEnter"),
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmQT_MemberShuKaEnter(ctx, parent); });
        r.add(QStringLiteral("TFrmQT_MemberShuKaLeave"),
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmQT_MemberShuKaLeave(ctx, parent); });
        r.add(QStringLiteral("TFrmQT_ReduceJiCiCardTimes"),
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmQT_ReduceJiCiCardTimes(ctx, parent); });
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
