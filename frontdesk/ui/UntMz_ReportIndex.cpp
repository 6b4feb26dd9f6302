/*
 * Builds the front desk's report menu. A fixed table pairs each menu action name with the window
 * class it opens. The constructor hands that table to TFrmMenuIndex together with five titled
 * groups and a no-permission message. offerWindows separately registers a display title for a
 * subset of those window classes with a WindowRegistry. Some of those registrations also carry a
 * one-number list.
 */
#include "frontdesk/ui/UntMz_ReportIndex.h"

#include <QToolButton>

namespace lumba::frontdesk {

// Returns one function-local static list, built on the first call and handed out by reference, so
// every caller reads the same 34 entries. Each entry pairs an action name with a window class
// name. The third field is true for exactly six of them: ActCheckAudit, EmpItemFwTc, EmpItemXsTc,
// ActCardCzXfJf, ActKQMX and ActKQHZ.
const QList<MenuEntry> &TFrmMz_ReportIndex::entries()
{
    // The entries are laid out in runs that match, in order, the group counts given in the
    // constructor: 11 from ActGiveItem to CwDayCheckDb, 5 from EmpTuiXiaoTc to btnSelfTeacher, 4
    // Chart entries, 7 ActCard entries, then 7 from WaiterShiftOrder to ActKQHZ. Inserting,
    // removing or moving an entry across a run means changing those counts in step.
    static const QList<MenuEntry> list = {
        {QStringLiteral("ActGiveItem"), QStringLiteral("TFrmQT_GiveItemDetail"), false},
        {QStringLiteral("ActCancelItem"), QStringLiteral("TFrmQT_CancelItemDetail"), false},
        {QStringLiteral("ActReCheckout"), QStringLiteral("TFrmQT_ReCheckoutBill"), false},
        {QStringLiteral("ActCheckAudit"), QStringLiteral("TFrmQT_CheckBillAudit"), true},
        {QStringLiteral("ActChangeClass"), QStringLiteral("TFrmQT_ChangeClass"), false},
        {QStringLiteral("ActDayReport"), QStringLiteral("TFrmQT_DayChargeReport"), false},
        {QStringLiteral("ActKeyOperate"), QStringLiteral("TFrmQT_KeyOperateLog"), false},
        {QStringLiteral("ActItemSaleFx"), QStringLiteral("TFrmQT_ItemSaleFxReport"), false},
        {QStringLiteral("CwDayFenXi"), QStringLiteral("TFrmQT_DaysChargeReport"), false},
        {QStringLiteral("CwAllDayReport"), QStringLiteral("TFrmQT_OneToDayChargeReport"), false},
        {QStringLiteral("CwDayCheckDb"), QStringLiteral("TFrmQT_DayChargeCompare"), false},
        {QStringLiteral("EmpTuiXiaoTc"), QStringLiteral("TFrmQT_ItemTuiXiaoTcFx"), false},
        {QStringLiteral("EmpItemFwTc"), QStringLiteral("TFrmJs_ItemServiceTcFx"), true},
        {QStringLiteral("EmpItemXsTc"), QStringLiteral("TFrmJs_ItemSaleTcFx"), true},
        {QStringLiteral("EmpWaiterGz"), QStringLiteral("TFrmJs_WaiterGzHzFx"), false},
        {QStringLiteral("btnSelfTeacher"), QStringLiteral("TFrmQT_TeacherWorkLog"), false},
        {QStringLiteral("ChartClientNumber"), QStringLiteral("TFrmTx_ClientFluxChart"), false},
        {QStringLiteral("ChartRealInCome"), QStringLiteral("TFrmTx_InComeChart"), false},
        {QStringLiteral("ChartItemSale"), QStringLiteral("TFrmTx_ItemSaleChart"), false},
        {QStringLiteral("ChartItemKeMu"), QStringLiteral("TFrmTx_ItemCheckChart"), false},
        {QStringLiteral("ActCardCzXfJf"), QStringLiteral("TFrmHY_CardLogAnalyse"), true},
        {QStringLiteral("ActCardCzXfJfOrder"), QStringLiteral("TFrmHY_CzXfJfOrderAnalyse"), false},
        {QStringLiteral("ActCardAddCardValue"), QStringLiteral("TFrmHY_CardCzDayAnalyse"), false},
        {QStringLiteral("ActCardBirthDay"), QStringLiteral("TFrmHY_BirthDayAnalyse"), false},
        {QStringLiteral("ActCardEndDate"), QStringLiteral("TFrmHY_EndDateAnalyse"), false},
        {QStringLiteral("ActCardCzXfJfDay"), QStringLiteral("TFrmHY_LsdCheckAnalyse"), false},
        {QStringLiteral("ActCardXiaoFeiItem"), QStringLiteral("TFrmHY_XiaoFeiAnalyse"), false},
        {QStringLiteral("WaiterShiftOrder"), QStringLiteral("TFrmJs_ShiftOrderFx"), false},
        {QStringLiteral("WaiterChangeFx"), QStringLiteral("TFrmJs_WaiterChangeFx"), false},
        {QStringLiteral("CKReport"), QStringLiteral("TFrmCK_ReportIndex"), false},
        {QStringLiteral("EmpStructure"), QStringLiteral("TFrmHR_Structure"), false},
        {QStringLiteral("ActKqAudit"), QStringLiteral("TFrmKQ_HistoryLog"), false},
        {QStringLiteral("ActKQMX"), QStringLiteral("TFrmKQ_QryReportLog"), true},
        {QStringLiteral("ActKQHZ"), QStringLiteral("TFrmKQ_HuiZongReport"), true},
    };
    return list;
}

// Offers 23 of the 34 window classes named in entries(), each with its Chinese title. These are
// all the TFrmTx_ and TFrmHY_ classes and every TFrmQT_ class except TFrmQT_TeacherWorkLog. The
// five TFrmJs_ classes, the three TFrmKQ_ classes, TFrmHR_Structure and TFrmCK_ReportIndex are not
// offered here.
void TFrmMz_ReportIndex::offerWindows(WindowRegistry &windows)
{
    windows.offer(QStringLiteral("TFrmQT_GiveItemDetail"), QStringLiteral("赠送监控表"));
    windows.offer(QStringLiteral("TFrmQT_CancelItemDetail"), QStringLiteral("取消监控表"));
    // From this offer on, most calls pass a braced one-number list as the third argument. Only the
    // first two offers and the key-operation log are made without one.
    windows.offer(QStringLiteral("TFrmQT_ReCheckoutBill"), QStringLiteral("重结帐监控"), {38});
    windows.offer(QStringLiteral("TFrmQT_CheckBillAudit"), QStringLiteral("帐单核查表"), {38});
    windows.offer(QStringLiteral("TFrmQT_ChangeClass"), QStringLiteral("收银交班表"), {676});
    windows.offer(QStringLiteral("TFrmQT_DayChargeReport"), QStringLiteral("营业日报表"), {90});
    windows.offer(QStringLiteral("TFrmQT_KeyOperateLog"), QStringLiteral("关键操作监控"));
    windows.offer(QStringLiteral("TFrmQT_ItemSaleFxReport"), QStringLiteral("项目销售明细"), {80});
    windows.offer(QStringLiteral("TFrmQT_DaysChargeReport"), QStringLiteral("营业额日分析"), {89});
    windows.offer(QStringLiteral("TFrmQT_OneToDayChargeReport"), QStringLiteral("营业汇总分析"), {89});
    windows.offer(QStringLiteral("TFrmQT_DayChargeCompare"), QStringLiteral("营业对比分析"), {89});
    windows.offer(QStringLiteral("TFrmQT_ItemTuiXiaoTcFx"), QStringLiteral("推销提成分析"), {92});
    windows.offer(QStringLiteral("TFrmTx_ClientFluxChart"), QStringLiteral("客流量分析"), {37});
    windows.offer(QStringLiteral("TFrmTx_InComeChart"), QStringLiteral("营业收入分析"), {37});
    windows.offer(QStringLiteral("TFrmTx_ItemSaleChart"), QStringLiteral("项目销售分析"), {37});
    windows.offer(QStringLiteral("TFrmTx_ItemCheckChart"), QStringLiteral("项目核算分析"), {37});
    windows.offer(QStringLiteral("TFrmHY_CardLogAnalyse"), QStringLiteral("充值消费积分"), {666});
    windows.offer(QStringLiteral("TFrmHY_CzXfJfOrderAnalyse"), QStringLiteral("消费积分排行"), {666});
    windows.offer(QStringLiteral("TFrmHY_CardCzDayAnalyse"), QStringLiteral("充值方式统计"), {666});
    windows.offer(QStringLiteral("TFrmHY_BirthDayAnalyse"), QStringLiteral("会员生日查询"), {666});
    windows.offer(QStringLiteral("TFrmHY_EndDateAnalyse"), QStringLiteral("卡有效期分析"), {666});
    windows.offer(QStringLiteral("TFrmHY_LsdCheckAnalyse"), QStringLiteral("连锁会员结算"), {666});
    windows.offer(QStringLiteral("TFrmHY_XiaoFeiAnalyse"), QStringLiteral("消费帐单分析"), {666});
}

// Passes five (title, count) groups whose counts sum to 34, the length of entries(), plus the
// message for a user without rights. The loop below hands group() these same title strings, so a
// title changed in one place must be changed in the other. The loop uses fromUtf8 because its
// titles are plain char literals rather than QStringLiteral.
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

#include "moc_UntMz_ReportIndex.cpp"
