#include "members/ui/AreaModule.h"
#include "members/ui/CardListWindow.h"
#include "members/ui/CardRecordWindow.h"
#include "members/ui/CardValueWindows.h"
#include "members/ui/MemberAnalysisLists.h"
#include "members/CardServices.h"
#include "members/CountCardItemsService.h"
#include "members/MembersSchema.h"
#include "members/ui/UntHY_CallingCard.h"
#include "members/ui/UntHY_CallingCardDetail.h"
#include "members/ui/UntHY_AddMoney.h"
#include "members/ui/UntHY_AddReduceJiFen.h"
#include "members/ui/UntHY_CardAddMoney.h"
#include "members/ui/UntHY_CardAssistant.h"
#include "members/ui/UntHY_CardAssistantDetail.h"
#include "members/ui/UntHY_CardZhuanZhang.h"
#include "members/ui/UntHY_CzXfJfOrderAnalyse.h"
#include "members/ui/UntHY_ClientService.h"
#include "members/ui/UntHY_ClientServiceDetail.h"
#include "members/ui/UntHY_GuazhangCheckout.h"
#include "members/ui/UntHY_GuazhangDetail.h"
#include "members/ui/UntHY_LsdCheckAnalyse.h"
#include "members/ui/UntHY_MemberIndex.h"
#include "members/ui/UntHY_Other.h"
#include "members/ui/UntHY_QryWinHlp.h"
#include "members/ui/UntHY_QianTaiDkFk.h"
#include "members/ui/UntHY_TiQianYuFaKa.h"
#include "members/ui/UntHY_XiaoFeiAnalyse.h"
#include "members/ui/UntHy_QryInFrm.h"
#include "members/ui/UntQT_MemberShuKaEnter.h"
#include "members/ui/UntQT_MemberShuKaLeave.h"
#include "members/ui/UntQT_ReduceJiCiCardTimes.h"

namespace lumba::members {

namespace {

template <typename T>
WindowRegistry::Factory window()
{
    return [](AppContext &ctx, QWidget *parent) -> QWidget * { return new T(ctx, parent); };
}

class MembersModule final : public Module
{
public:
    QString name() const override { return QStringLiteral("members"); }
    QList<SchemaModule> storeSchemas() const override { return {membersStoreSchema(), cardTypesSchema()}; }
    QList<SchemaModule> headOfficeSchemas() const override { return {membersSchema(), cardTypesSchema(), cardServicesSchema()}; }
    // Cards name the store that issued them, log rows the store of the
    // operation and the card's, on-account clients and card services the
    // store that made them.
    QList<StoreNumberColumn> headOfficeStoreColumns() const override
    {
        return {{QStringLiteral("HY_Member"), QStringLiteral("HotelID")},
                {QStringLiteral("HY_CardValueOpLog"), QStringLiteral("HotelID")},
                {QStringLiteral("HY_CardValueOpLog"), QStringLiteral("FkHotelID")},
                {QStringLiteral("HY_QianYueKF"), QStringLiteral("HotelID")},
                {QStringLiteral("HY_CardAssistant"), QStringLiteral("HotelID")}};
    }
    void registerWindows(WindowRegistry &r) const override
    {
        // The recharge dialogs of the three card kinds, opened by the
        // recharge list under their own captions.
        r.add(QStringLiteral("TFrmHY_MemberAddMoney"), rechargeKindInfo(RechargeKind::StoredValue).caption, {},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmHY_MemberAddMoney(ctx, parent); });
        r.add(QStringLiteral("TFrmHY_JiCiCardAddMoney"), rechargeKindInfo(RechargeKind::Count).caption, {},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmHY_JiCiCardAddMoney(ctx, parent); });
        r.add(QStringLiteral("TFrmHY_ShiDuanCardAddMoney"), rechargeKindInfo(RechargeKind::TimePeriod).caption, {},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmHY_ShiDuanCardAddMoney(ctx, parent); });
        r.add(QStringLiteral("TFrmHY_CardZhuanZhang"), QStringLiteral("充值卡：卡与卡之间转帐"), {}, window<TFrmHY_CardZhuanZhang>());
        // The recharge list the members menu docks (right 802).
        r.add(QStringLiteral("TFrmHY_AddMoney"), QStringLiteral("卡类充值"), {802}, window<TFrmHY_AddMoney>());
        // The members menu (the main window's "会员"), the card lists it
        // docks with their query dialog, and the pre-issue and activation
        // of cards it opens modally.
        r.add(QStringLiteral("TFrmHY_MemberIndex"), QStringLiteral("会员"), {}, window<TFrmHY_MemberIndex>());
        offerMemberMenuWindows(r);
        r.add(QStringLiteral("TFrmHY_Member"), cardListInfo(CardList::StoredValue).caption, {cardListInfo(CardList::StoredValue).right},
              window<TFrmHY_Member>());
        r.add(QStringLiteral("TFrmHY_AttachCard"), cardListInfo(CardList::SubCard).caption, {cardListInfo(CardList::SubCard).right},
              window<TFrmHY_AttachCard>());
        r.add(QStringLiteral("TFrmHY_JFAgioCard"), cardListInfo(CardList::Points).caption, {cardListInfo(CardList::Points).right},
              window<TFrmHY_JFAgioCard>());
        r.add(QStringLiteral("TFrmHY_JiCiCard"), cardListInfo(CardList::Count).caption, {cardListInfo(CardList::Count).right},
              window<TFrmHY_JiCiCard>());
        r.add(QStringLiteral("TFrmHY_ShiDuanCard"), cardListInfo(CardList::TimePeriod).caption,
              {cardListInfo(CardList::TimePeriod).right}, window<TFrmHY_ShiDuanCard>());
        r.add(QStringLiteral("TFrmHY_Guazhang"), cardListInfo(CardList::OnAccount).caption, {cardListInfo(CardList::OnAccount).right},
              window<TFrmHY_Guazhang>());
        r.add(QStringLiteral("TFrmHy_QryInFrm"), QStringLiteral("会员分析"), {}, window<TFrmHy_QryInFrm>());
        r.add(QStringLiteral("TFrmHY_TiQianYuFaKa"), QStringLiteral("会员预发卡"), {42}, window<TFrmHY_TiQianYuFaKa>());
        // The card services window the menu docks (right 806), the service
        // and points dialogs it opens behind their own rights.
        r.add(QStringLiteral("TFrmHY_CardAssistant"), QStringLiteral("挂失积分"), {806}, window<TFrmHY_CardAssistant>());
        r.add(QStringLiteral("TFrmHY_CardAssistantDetail"), QStringLiteral("卡类会籍管理"), {},
              window<TFrmHY_CardAssistantDetail>());
        r.add(QStringLiteral("TFrmHY_AddReduceJiFen"), QStringLiteral("积分管理"), {}, window<TFrmHY_AddReduceJiFen>());
        r.add(QStringLiteral("TFrmHY_QianTaiDkFk"), QStringLiteral("会员调卡发卡"), {43}, window<TFrmHY_QianTaiDkFk>());
        // The card base data, docked by the members menu.
        r.add(QStringLiteral("TFrmHY_Other"), QStringLiteral("基础资料"), {803}, window<TFrmHY_Other>());
        // The record of an on-account client, opened by the client list.
        r.add(QStringLiteral("TFrmHY_GuazhangDetail"), QStringLiteral("签约挂帐管理"), {}, window<TFrmHY_GuazhangDetail>());
        // The settlement of an on-account client, opened by the finance
        // area's receivables with the client's key and name in WldwID and
        // UnitName.
        r.add(QStringLiteral("TFrmHY_GuazhangCheckout"), QStringLiteral("挂帐客户结算"), {}, window<TFrmHY_GuazhangCheckout>());
        // The card record forms, opened by the card lists and the
        // activation of pre-issued cards, under their own captions.
        r.add(QStringLiteral("TFrmHy_MemberDetail"), cardFormInfo(CardForm::StoredValue).caption, {},
              window<TFrmHy_MemberDetail>());
        r.add(QStringLiteral("TFrmHY_AttachCardDetail"), cardFormInfo(CardForm::SubCard).caption, {},
              window<TFrmHY_AttachCardDetail>());
        r.add(QStringLiteral("TFrmHY_JFAgioCardDetail"), cardFormInfo(CardForm::Points).caption, {},
              window<TFrmHY_JFAgioCardDetail>());
        r.add(QStringLiteral("TFrmHY_JiCiCardDetail"), cardFormInfo(CardForm::Count).caption, {},
              window<TFrmHY_JiCiCardDetail>());
        r.add(QStringLiteral("TFrmHY_ShiDuanCardDetail"), cardFormInfo(CardForm::TimePeriod).caption, {},
              window<TFrmHY_ShiDuanCardDetail>());
        // Non-member clients and business cards, docked by the skin-check
        // and customer-service menus, with their record windows.
        r.add(QStringLiteral("TFrmHY_ClientService"), QStringLiteral("顾客资料"), {2000}, window<TFrmHY_ClientService>());
        r.add(QStringLiteral("TFrmHY_ClientServiceDetail"), QStringLiteral("非会员客户管理"), {},
              window<TFrmHY_ClientServiceDetail>());
        r.add(QStringLiteral("TFrmHY_CallingCard"), QStringLiteral("名片管理"), {2003}, window<TFrmHY_CallingCard>());
        r.add(QStringLiteral("TFrmHY_CallingCardDetail"), QStringLiteral("名片夹管理"), {}, window<TFrmHY_CallingCardDetail>());
        // The fitness entrance and exit (the main window's buttons, no
        // right) and the count-card deduction they open (right 44).
        r.add(QStringLiteral("TFrmQT_MemberShuKaEnter"), QStringLiteral("会员刷卡进场"), {}, window<TFrmQT_MemberShuKaEnter>());
        r.add(QStringLiteral("TFrmQT_MemberShuKaLeave"), QStringLiteral("会员刷卡离场"), {}, window<TFrmQT_MemberShuKaLeave>());
        // The member analyses of the report menu (right 666) and their
        // query dialog.
        r.add(QStringLiteral("TFrmHY_QryWinHlp"), QStringLiteral("会员分析"), {}, window<TFrmHY_QryWinHlp>());
        r.add(QStringLiteral("TFrmHY_BirthDayAnalyse"), QStringLiteral("会员生日查询"), {666}, window<TFrmHY_BirthDayAnalyse>());
        r.add(QStringLiteral("TFrmHY_CardLogAnalyse"), QStringLiteral("充值消费积分"), {666}, window<TFrmHY_CardLogAnalyse>());
        r.add(QStringLiteral("TFrmHY_CardCzDayAnalyse"), QStringLiteral("充值方式统计"), {666}, window<TFrmHY_CardCzDayAnalyse>());
        r.add(QStringLiteral("TFrmHY_EndDateAnalyse"), QStringLiteral("卡有效期分析"), {666}, window<TFrmHY_EndDateAnalyse>());
        r.add(QStringLiteral("TFrmHY_CzXfJfOrderAnalyse"), QStringLiteral("消费积分排行"), {666},
              window<TFrmHY_CzXfJfOrderAnalyse>());
        r.add(QStringLiteral("TFrmHY_LsdCheckAnalyse"), QStringLiteral("连锁店充值卡会员结算"), {666},
              window<TFrmHY_LsdCheckAnalyse>());
        r.add(QStringLiteral("TFrmHY_XiaoFeiAnalyse"), QStringLiteral("消费帐单分析"), {666}, window<TFrmHY_XiaoFeiAnalyse>());
        r.add(QStringLiteral("TFrmQT_ReduceJiCiCardTimes"), QStringLiteral("次卡手工扣减次数"), {44},
              window<TFrmQT_ReduceJiCiCardTimes>());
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
