#include "frontdesk/ui/UntMz_ReportIndex.h"

#include <QToolButton>

namespace lumba::frontdesk {

const QList<MenuEntry> &TFrmMz_ReportIndex::entries()
{
    static const QList<MenuEntry> list = {
        {QStringLiteral("ActGiveItem"), QStringLiteral("* 赠送监控表"), 0, QStringLiteral("TFrmQT_GiveItemDetail"), false},
        {QStringLiteral("ActCancelItem"), QStringLiteral("* 取消监控表"), 0, QStringLiteral("TFrmQT_CancelItemDetail"), false},
        {QStringLiteral("ActReCheckout"), QStringLiteral("* 重结帐监控"), 38, QStringLiteral("TFrmQT_ReCheckoutBill"), false},
        {QStringLiteral("ActCheckAudit"), QStringLiteral("* 帐单核查表"), 38, QStringLiteral("TFrmQT_CheckBillAudit"), true},
        {QStringLiteral("ActChangeClass"), QStringLiteral("* 收银交班表"), 676, QStringLiteral("TFrmQT_ChangeClass"), false},
        {QStringLiteral("ActDayReport"), QStringLiteral("* 营业日报表"), 90, QStringLiteral("TFrmQT_DayChargeReport"), false},
        {QStringLiteral("ActKeyOperate"), QStringLiteral("* 关键操作监控"), 0, QStringLiteral("TFrmQT_KeyOperateLog"), false},
        {QStringLiteral("ActItemSaleFx"), QStringLiteral("* 项目销售明细"), 80, QStringLiteral("TFrmQT_ItemSaleFxReport"), false},
        {QStringLiteral("CwDayFenXi"), QStringLiteral("* 营业额日分析"), 89, QStringLiteral("TFrmQT_DaysChargeReport"), false},
        {QStringLiteral("CwAllDayReport"), QStringLiteral("* 营业汇总分析"), 89, QStringLiteral("TFrmQT_OneToDayChargeReport"), false},
        {QStringLiteral("CwDayCheckDb"), QStringLiteral("* 营业对比分析"), 89, QStringLiteral("TFrmQT_DayChargeCompare"), false},
        {QStringLiteral("EmpTuiXiaoTc"), QStringLiteral("* 推销提成分析"), 92, QStringLiteral("TFrmQT_ItemTuiXiaoTcFx"), false},
        {QStringLiteral("EmpItemFwTc"), QStringLiteral("* 技师项目提成"), 50, QStringLiteral("TFrmJs_ItemServiceTcFx"), true},
        {QStringLiteral("EmpItemXsTc"), QStringLiteral("* 技师销售提成"), 50, QStringLiteral("TFrmJs_ItemSaleTcFx"), true},
        {QStringLiteral("EmpWaiterGz"), QStringLiteral("* 员工工资发放"), 50, QStringLiteral("TFrmJs_WaiterGzHzFx"), false},
        {QStringLiteral("btnSelfTeacher"), QStringLiteral("* 私教工时分析"), 0, QStringLiteral("TFrmQT_TeacherWorkLog"), false},
        {QStringLiteral("ChartClientNumber"), QStringLiteral("* 客流量分析"), 37, QStringLiteral("TFrmTx_ClientFluxChart"), false},
        {QStringLiteral("ChartRealInCome"), QStringLiteral("* 营业收入分析"), 37, QStringLiteral("TFrmTx_InComeChart"), false},
        {QStringLiteral("ChartItemSale"), QStringLiteral("* 项目销售分析"), 37, QStringLiteral("TFrmTx_ItemSaleChart"), false},
        {QStringLiteral("ChartItemKeMu"), QStringLiteral("* 项目核算分析"), 37, QStringLiteral("TFrmTx_ItemCheckChart"), false},
        {QStringLiteral("ActCardCzXfJf"), QStringLiteral("* 充值消费积分"), 666, QStringLiteral("TFrmHY_CardLogAnalyse"), true},
        {QStringLiteral("ActCardCzXfJfOrder"), QStringLiteral("* 消费积分排行"), 666, QStringLiteral("TFrmHY_CzXfJfOrderAnalyse"), false},
        {QStringLiteral("ActCardAddCardValue"), QStringLiteral("* 充值方式统计"), 666, QStringLiteral("TFrmHY_CardCzDayAnalyse"), false},
        {QStringLiteral("ActCardBirthDay"), QStringLiteral("* 会员生日查询"), 666, QStringLiteral("TFrmHY_BirthDayAnalyse"), false},
        {QStringLiteral("ActCardEndDate"), QStringLiteral("* 卡有效期分析"), 666, QStringLiteral("TFrmHY_EndDateAnalyse"), false},
        {QStringLiteral("ActCardCzXfJfDay"), QStringLiteral("* 连锁会员结算"), 666, QStringLiteral("TFrmHY_LsdCheckAnalyse"), false},
        {QStringLiteral("ActCardXiaoFeiItem"), QStringLiteral("* 消费帐单分析"), 666, QStringLiteral("TFrmHY_XiaoFeiAnalyse"), false},
        {QStringLiteral("WaiterShiftOrder"), QStringLiteral("* 技师上钟排行"), 52, QStringLiteral("TFrmJs_ShiftOrderFx"), false},
        {QStringLiteral("WaiterChangeFx"), QStringLiteral("* 技师反弹分析"), 52, QStringLiteral("TFrmJs_WaiterChangeFx"), false},
        {QStringLiteral("CKReport"), QStringLiteral("* 仓库综合分析"), 0, QStringLiteral("TFrmCK_ReportIndex"), false},
        {QStringLiteral("EmpStructure"), QStringLiteral("* 人事结构分析"), 99, QStringLiteral("TFrmHR_Structure"), false},
        {QStringLiteral("ActKqAudit"), QStringLiteral("* 考勤记录"), 0, QStringLiteral("TFrmKQ_HistoryLog"), false},
        {QStringLiteral("ActKQMX"), QStringLiteral("* 考勤明细"), 0, QStringLiteral("TFrmKQ_QryReportLog"), true},
        {QStringLiteral("ActKQHZ"), QStringLiteral("* 考勤汇总"), 0, QStringLiteral("TFrmKQ_HuiZongReport"), true},
    };
    return list;
}

TFrmMz_ReportIndex::TFrmMz_ReportIndex(AppContext &ctx, QWidget *parent)
    : TFrmMenuIndex(ctx, parent,
                    {{QStringLiteral("营业分析"), 11},
                     {QStringLiteral("业绩分析"), 5},
                     {QStringLiteral("图形分析"), 4},
                     {QStringLiteral("会员分析"), 7},
                     {QStringLiteral("其它报表"), 7}},
                    entries(), QStringLiteral("没有权限,请与系统管理员联系!"))
{
    setObjectName(QStringLiteral("FrmMz_ReportIndex"));
    setWindowTitle(QStringLiteral("报表"));
    // The first group starts open, the others folded, so that the bar fits
    // the screen; a click on a group opens it.
    for (const char *title : {"业绩分析", "图形分析", "会员分析", "其它报表"})
        group(QString::fromUtf8(title))->click();
}

} // namespace lumba::frontdesk
