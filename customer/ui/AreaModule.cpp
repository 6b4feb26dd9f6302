#include "customer/ui/AreaModule.h"

#include "customer/CustomerSchema.h"
#include "customer/PrivateCoaching.h"
#include "customer/Complaints.h"
#include "customer/MemberLeave.h"
#include "core/CrossDbTransaction.h"
#include "core/DataModules.h"
#include "customer/ui/CustomerAnalysisWindow.h"
#include "customer/ui/AnalysisOpening.h"
#include "customer/ui/UntCS_ClientServiceIndex.h"
#include "customer/ui/UntCs_ClientInfoCenter.h"
#include "customer/ui/UntCs_ComePhoneTx.h"
#include "customer/ui/UntCs_FindCardInfo.h"
#include "customer/ui/UntCs_CabinetHire.h"
#include "customer/ui/UntCs_ChoiceClient.h"
#include "customer/ui/UntCs_JiFenProductLog.h"
#include "customer/ui/UntCs_JiFenProductLogDetail.h"
#include "customer/ui/UntCs_JsTcConfig.h"
#include "customer/ui/UntCs_XfSelfTeacher.h"
#include "customer/ui/UntCs_XfSelfTeacherDetail.h"
#include "customer/ui/UntCs_XsSelfTeacher.h"
#include "customer/ui/UntCs_XsSelfTeacherDetail.h"
#include "customer/ui/UntCs_JianShenPlan.h"
#include "customer/ui/UntCs_MemberLeave.h"
#include "customer/ui/UntCs_MemberTiJian.h"
#include "customer/ui/UntCs_PlaintVisiterLog.h"
#include "customer/ui/UntCs_RoomOrderDetail.h"
#include "customer/ui/UntCs_TeacherOrderDetail.h"
#include "customer/ui/UntCs_ShinAnalyze.h"
#include "customer/ui/UntCs_ShinAnalyzeDetail.h"
#include "customer/ui/UntCs_ShinCheck.h"
#include "customer/ui/UntCs_ShinCheckDetail.h"
#include "customer/ui/UntCs_ShinCompare.h"
#include "customer/ui/UntCs_ShinIniChoice.h"
#include "customer/ui/UntCs_SkinConfig.h"
#include "customer/ui/UntCs_TodayAwoke.h"
#include "customer/ui/UntQT_SkinCheckIndex.h"
#include "customer/ui/UntST_CabinetStatus.h"
#include "customer/ui/UntTP_QryTiaoPiaoInfo.h"
#include "customer/ui/UntTP_TaoPiao.h"
#include "customer/ui/UntTP_TaoPiaoChaXun.h"
#include "customer/ui/UntTP_TaoPiaoDetail.h"
#include "customer/ui/UntTP_TaoPiaoSaleDetail.h"
#include "customer/ui/UntTP_TaoPiaoType.h"
#include "customer/ui/UntTP_TaoQuan.h"
#include "customer/ui/UntTP_TaoQuanDetail.h"
#include "customer/ui/UntTP_TaoQuanSaleDetail.h"
#include "customer/ui/UntTP_TaoQuanType.h"
#include "customer/SkinReports.h"
#include "members/CardServices.h"

namespace lumba::customer {

namespace {

template <typename T>
WindowRegistry::Factory window()
{
    return [](AppContext &ctx, QWidget *parent) -> QWidget * { return new T(ctx, parent); };
}

class CustomerModule final : public Module
{
public:
    QString name() const override { return QStringLiteral("customer"); }
    QList<SchemaModule> storeSchemas() const override { return {customerSchema(), skinSchema()}; }
    QList<SchemaModule> headOfficeSchemas() const override { return {customerHeadOfficeSchema()}; }
    // A points redemption names the store where it was made.
    QList<StoreNumberColumn> headOfficeStoreColumns() const override
    {
        return {{QStringLiteral("Cs_JiFenProductLog"), QStringLiteral("HotelID")}};
    }
    void attach(AppContext &ctx) const override
    {
        // Complaints the front desk's console kept on the store go to the
        // head office as soon as it can be reached (else when the
        // complaints list opens).
        try {
            if (storeHoldsComplaints(ctx.db()) && ctx.PubDM.openHeadOffice(nullptr)) {
                CrossDbTransaction work(ctx.PubDM);
                moveStoreComplaints(work);
                work.commit();
            }
        } catch (const DbError &e) {
            qWarning("the store's complaints were not moved to the head office: %s", qPrintable(e.message()));
        }
    }
    void registerWindows(WindowRegistry &r) const override
    {
        // The package tickets and coupons, docked by the members menu
        // behind their rights, and the dialogs their lists open.
        r.add(QStringLiteral("TFrmTP_TaoPiaoType"), QStringLiteral("套票类别"), {880}, window<TFrmTP_TaoPiaoType>());
        r.add(QStringLiteral("TFrmTP_TaoPiao"), QStringLiteral("套票管理"), {881}, window<TFrmTP_TaoPiao>());
        r.add(QStringLiteral("TFrmTP_TaoQuanType"), QStringLiteral("套券类别"), {882}, window<TFrmTP_TaoQuanType>());
        r.add(QStringLiteral("TFrmTP_TaoQuan"), QStringLiteral("套券管理"), {883}, window<TFrmTP_TaoQuan>());
        r.add(QStringLiteral("TFrmTP_TaoPiaoChaXun"), QStringLiteral("消费分析"), {884}, window<TFrmTP_TaoPiaoChaXun>());
        r.add(QStringLiteral("TFrmTP_TaoPiaoDetail"), QStringLiteral("套票登记"), {}, window<TFrmTP_TaoPiaoDetail>());
        r.add(QStringLiteral("TFrmTP_TaoPiaoSaleDetail"), QStringLiteral("套票销售"), {}, window<TFrmTP_TaoPiaoSaleDetail>());
        r.add(QStringLiteral("TFrmTP_TaoQuanDetail"), QStringLiteral("套券登记"), {}, window<TFrmTP_TaoQuanDetail>());
        r.add(QStringLiteral("TFrmTP_TaoQuanSaleDetail"), QStringLiteral("套券销售"), {}, window<TFrmTP_TaoQuanSaleDetail>());
        r.add(QStringLiteral("TFrmTP_QryTiaoPiaoInfo"), QStringLiteral("套票套券查询"), {}, window<TFrmTP_QryTiaoPiaoInfo>());
        // The customer-service menu of the main window's "客服", with the
        // base data it docks, and the lockers' board and hire list of the
        // main window's fitness buttons.
        r.add(QStringLiteral("TFrmCS_ClientServiceIndex"), QStringLiteral("客服"), {}, window<TFrmCS_ClientServiceIndex>());
        r.add(QStringLiteral("TFrmCs_JsTcConfig"), QStringLiteral("基础资料"), {56}, window<TFrmCs_JsTcConfig>());
        r.add(QStringLiteral("TFrmST_CabinetStatus"), QStringLiteral("储物柜状态"), {}, window<TFrmST_CabinetStatus>());
        r.add(QStringLiteral("TFrmCs_CabinetHire"), QStringLiteral("储物柜租用"), {53}, window<TFrmCs_CabinetHire>());
        // The points redemptions of the main window's "积分兑换".
        r.add(QStringLiteral("TFrmCs_JiFenProductLog"), QStringLiteral("积分兑换"), {1999}, window<TFrmCs_JiFenProductLog>());
        r.add(QStringLiteral("TFrmCs_JiFenProductLogDetail"), QStringLiteral("积分兑换 "), {},
              window<TFrmCs_JiFenProductLogDetail>());
        // Today's reminders, which the main window shows.
        r.add(QStringLiteral("TFrmCs_TodayAwoke"), QStringLiteral("提醒"), {}, window<TFrmCs_TodayAwoke>());
        // The records the customer-service menu docks.
        r.add(QStringLiteral("TFrmCs_PlaintVisiterLog"), QStringLiteral("投诉回访"), {133},
              window<TFrmCs_PlaintVisiterLog>());
        r.add(QStringLiteral("TFrmCs_MemberLeave"), QStringLiteral("会员请假"), {133}, window<TFrmCs_MemberLeave>());
        r.add(QStringLiteral("TFrmCs_MemberTiJian"), QStringLiteral("体检管理"), {56}, window<TFrmCs_MemberTiJian>());
        r.add(QStringLiteral("TFrmCs_JianShenPlan"), QStringLiteral("健身计划"), {56}, window<TFrmCs_JianShenPlan>());
        // The place and coach bookings that dispatch's booking list opens.
        r.add(QStringLiteral("TFrmCs_RoomOrderDetail"), QStringLiteral("预约位置"), {}, window<TFrmCs_RoomOrderDetail>());
        r.add(QStringLiteral("TFrmCs_TeacherOrderDetail"), QStringLiteral("预约教练"), {},
              window<TFrmCs_TeacherOrderDetail>());
        // One customer's analysis, one window per kind of customer, opened
        // by class name with the property "CustomerCode" set.
        r.add(QStringLiteral("TFrmCs_MemberFx"), QStringLiteral("充值卡会员"), {}, window<TFrmCs_MemberFx>());
        r.add(QStringLiteral("TFrmCs_JiCiCardFx"), QStringLiteral("计次卡与时段卡会员"), {}, window<TFrmCs_JiCiCardFx>());
        r.add(QStringLiteral("TFrmCs_JiFenCardFx"), QStringLiteral("积分卡会员"), {}, window<TFrmCs_JiFenCardFx>());
        r.add(QStringLiteral("TFrmCs_GuaZhangFx"), QStringLiteral("挂帐会员"), {}, window<TFrmCs_GuaZhangFx>());
        r.add(QStringLiteral("TFrmCs_CallingCardFx"), QStringLiteral("名片客户"), {}, window<TFrmCs_CallingCardFx>());
        r.add(QStringLiteral("TFrmCs_ClientServiceFx"), QStringLiteral("非会员顾客"), {}, window<TFrmCs_ClientServiceFx>());
        // The customer information centre, the card lookup and the
        // incoming-call log, which open the analysis windows above by name.
        r.add(QStringLiteral("TFrmCs_ClientInfoCenter"), QStringLiteral("客户综合分析"), {},
              window<TFrmCs_ClientInfoCenter>());
        r.add(QStringLiteral("TFrmCs_FindCardInfo"), QStringLiteral("查卡"), {}, window<TFrmCs_FindCardInfo>());
        // The private coaching sales and uses of the fitness buttons.
        r.add(QStringLiteral("TFrmCs_XsSelfTeacher"), QStringLiteral("私  教 购 买"), {54}, window<TFrmCs_XsSelfTeacher>());
        r.add(QStringLiteral("TFrmCs_XsSelfTeacherDetail"), QStringLiteral("购买私教"), {}, window<TFrmCs_XsSelfTeacherDetail>());
        r.add(QStringLiteral("TFrmCs_XfSelfTeacher"), QStringLiteral("私  教 消 费"), {54}, window<TFrmCs_XfSelfTeacher>());
        r.add(QStringLiteral("TFrmCs_XfSelfTeacherDetail"), QStringLiteral("消费私教"), {}, window<TFrmCs_XfSelfTeacherDetail>());
        r.add(QStringLiteral("TFrmCs_ComePhoneTx"), QStringLiteral("来电提醒"), {}, window<TFrmCs_ComePhoneTx>());
        offerServiceMenuWindows(r);
        // The skin care: the main window's "皮肤诊断" and the windows it docks.
        r.add(QStringLiteral("TFrmQT_SkinCheckIndex"), QStringLiteral("皮肤诊断"), {}, window<TFrmQT_SkinCheckIndex>());
        r.add(QStringLiteral("TFrmCs_SkinConfig"), QStringLiteral("基础资料"), {}, window<TFrmCs_SkinConfig>());
        r.add(QStringLiteral("TFrmCs_ShinAnalyze"), QStringLiteral("皮肤分析"), {}, window<TFrmCs_ShinAnalyze>());
        r.add(QStringLiteral("TFrmCs_ShinAnalyzeDetail"), QStringLiteral("皮肤分析问卷"), {}, window<TFrmCs_ShinAnalyzeDetail>());
        r.add(QStringLiteral("TFrmCs_ShinCheck"), QStringLiteral("肤质检测"), {}, window<TFrmCs_ShinCheck>());
        r.add(QStringLiteral("TFrmCs_ShinCheckDetail"), QStringLiteral("肤质检测单"), {}, window<TFrmCs_ShinCheckDetail>());
        r.add(QStringLiteral("TFrmCs_ShinIniChoice"), QStringLiteral("选择检测信息"), {}, window<TFrmCs_ShinIniChoice>());
        r.add(QStringLiteral("TFrmCs_ShinCompare"), QStringLiteral("肤质比较"), {}, window<TFrmCs_ShinCompare>());
    }
    void registerServices(ServiceRegistry &r) const override
    {
        r.provide<ClientPicker>(std::make_shared<CustomerClientPicker>());
        // The care reports and the check sheet of the skin care.
        addSkinReportKinds(r);
        // The member entrance asks here whether a card is on leave.
        r.provide<members::MemberLeaveAndCoaching>(std::make_shared<EntranceLeaveService>());
        // A member's locker hires, leave, complaints, body checks, plans and
        // points redemptions follow the card to its new number.
        auto &carry = members::CardCarryOverList::in(r);
        carry.add({QStringLiteral("Cs_CabinetHireLog"), QStringLiteral("CardCode"), QStringLiteral("CardFaceID")});
        carry.add({QStringLiteral("Cs_MemberBreak"), QStringLiteral("CardCode"), QStringLiteral("CardFaceID"),
                   QStringLiteral("CardGroupID")});
        members::CardCarryEntry complaints{QStringLiteral("Cs_ClientPlaintVisiter"), QStringLiteral("CardCode"),
                                           QStringLiteral("CardFaceID")};
        complaints.headOffice = true;
        carry.add(complaints);
        carry.add({QStringLiteral("Cs_MemberTiJian"), QStringLiteral("CardCode"), QStringLiteral("CardFaceID"),
                   QStringLiteral("CardGroupID")});
        carry.add({QStringLiteral("Cs_JianShenPlan"), QStringLiteral("CardCode"), QStringLiteral("CardFaceID")});
        members::CardCarryEntry redemptions{QStringLiteral("Cs_JiFenProductLog"), QStringLiteral("CardCode"),
                                            QStringLiteral("CardFaceID")};
        redemptions.headOffice = true;
        carry.add(redemptions);
        for (const char *table : {"JS_XsSelfTeacherLog", "JS_XfSelfTeacherLog"})
            carry.add({QString::fromLatin1(table), QStringLiteral("CardCode"), QStringLiteral("CardFaceID")});
        // The handover sheet's locker hire and private coaching takings.
        r.provide<checkout::HandoverSideTakings>(std::make_shared<CustomerHandoverTakings>());
    }
};

} // namespace

Module &areaModule()
{
    static CustomerModule module;
    return module;
}

} // namespace lumba::customer
