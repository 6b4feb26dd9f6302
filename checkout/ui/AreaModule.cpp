/*
 * Registers the checkout area with the application: its store schema, the report and chart windows
 * of the menus, and the services through which other areas open checkout dialogs. Each opener runs
 * its dialog modally on the stack and turns the outcome into the text answer its caller reads. The
 * console's re-checkout entry is added only when the registry already holds the console's window
 * service.
 */
#include "checkout/ui/AreaModule.h"
#include "checkout/CheckoutSchema.h"
#include "checkout/ui/UntMz_CheckOut.h"
#include "checkout/ui/UntMz_CheckBillAudit.h"
#include "checkout/ui/UntMz_HandSpiltBill.h"
#include "checkout/ui/UntMz_NoCheckOutBill.h"
#include "checkout/ui/UntQT_CheckBillAudit.h"
#include "core/ui/BillWindows.h"
#include "frontdesk/ui/ConsoleWindows.h"
#include "checkout/ui/UntQT_DayChargeCompare.h"
#include "checkout/ui/UntQT_DayChargeReport.h"
#include "checkout/ui/UntQT_DaysChargeReport.h"
#include "checkout/ui/UntQT_OneToDayChargeReport.h"
#include "checkout/ui/UntQT_CancelItemDetail.h"
#include "checkout/ui/UntQT_GiveItemDetail.h"
#include "checkout/ui/UntQT_KeyOperateLog.h"
#include "checkout/ui/UntQT_ReCheckoutBill.h"
#include "checkout/ui/UntTx_ClientFluxChart.h"
#include "checkout/ui/UntTx_InComeChart.h"
#include "checkout/ui/UntTx_ItemCheckChart.h"
#include "checkout/ui/UntTx_ItemSaleChart.h"
#include "checkout/ui/UntQT_ChangeClass.h"
#include "checkout/ui/UntQT_ItemSaleFxReport.h"
#include "checkout/ui/UntQT_ItemTuiXiaoTcFx.h"

namespace lumba::checkout {

namespace {

// The console and the order window open the checkout of a bill through this.
class WindowCheckoutOpener final : public CheckoutOpener
{
public:
    // The dialog lives only for this call; its changedBill answer becomes "y", or "n" when the
    // bill was left as it was.
    QString openCheckout(AppContext &ctx, QWidget *parent, const QString &ktsn) override
    {
        TFrmMz_CheckOut w(ctx, parent);
        w.KTSN = ktsn;
        w.ShowModal();
        return w.changedBill() ? QStringLiteral("y") : QStringLiteral("n");
    }
};

// The order window opens the join and the hand split through this.
class WindowBillJoinSplitOpener final : public BillJoinSplitOpener
{
public:
    // The join dialog's own BillResult text is passed back unchanged.
    QString openJoinBill(AppContext &ctx, QWidget *parent, const QString &ktsn) override
    {
        TFrmMz_NoCheckOutBill w(ctx, parent);
        w.KTSN = ktsn;
        w.ShowModal();
        return w.BillResult;
    }
    // ktsn is both in and out. It takes the dialog's KTSN only on a split answered "y", so on any
    // other answer the caller's bill number stays as it was.
    QString openHandSplit(AppContext &ctx, QWidget *parent, QString &ktsn) override
    {
        TFrmMz_HandSpiltBill w(ctx, parent);
        w.KTSN = ktsn;
        w.ShowModal();
        if (w.SplitResult == QLatin1String("y"))
            ktsn = w.KTSN;
        return w.SplitResult;
    }
};

// One instance serves the program through areaModule; it keeps no state, so each call only
// registers.
class CheckoutModule final : public Module
{
public:
    QString name() const override { return QStringLiteral("checkout"); }
    // The checkout tables' schema is the only one this module adds to the store.
    QList<SchemaModule> storeSchemas() const override { return {checkoutSchema()}; }
    void registerWindows(WindowRegistry &r) const override
    {
        // Each entry gives the class name by which the window is opened, its caption, a list of
        // numbers passed on as given, and a factory that builds a new window on the parent for
        // each opening.
        r.add(QStringLiteral("TFrmQT_CheckBillAudit"), QStringLiteral("帐单核查表"), {38},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmQT_CheckBillAudit(ctx, parent); });
        // The takings reports of the report menu.
        r.add(QStringLiteral("TFrmQT_DayChargeReport"), QStringLiteral("营业日报表"), {90},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmQT_DayChargeReport(ctx, parent); });
        r.add(QStringLiteral("TFrmQT_DaysChargeReport"), QStringLiteral("营业额日分析"), {89},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmQT_DaysChargeReport(ctx, parent); });
        r.add(QStringLiteral("TFrmQT_OneToDayChargeReport"), QStringLiteral("营业汇总分析"), {89},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmQT_OneToDayChargeReport(ctx, parent); });
        r.add(QStringLiteral("TFrmQT_DayChargeCompare"), QStringLiteral("营业对比分析"), {89},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmQT_DayChargeCompare(ctx, parent); });
        // The bill-control reports; the key-operation log is also the main window's "监控".
        r.add(QStringLiteral("TFrmQT_GiveItemDetail"), QStringLiteral("赠送监控表"), {},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmQT_GiveItemDetail(ctx, parent); });
        // The give and cancel monitors and the key-operation log pass an empty list where the
        // other windows pass a number.
        r.add(QStringLiteral("TFrmQT_CancelItemDetail"), QStringLiteral("取消监控表"), {},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmQT_CancelItemDetail(ctx, parent); });
        r.add(QStringLiteral("TFrmQT_ReCheckoutBill"), QStringLiteral("重结帐监控"), {38},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmQT_ReCheckoutBill(ctx, parent); });
        r.add(QStringLiteral("TFrmQT_KeyOperateLog"), QStringLiteral("关键操作监控"), {},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmQT_KeyOperateLog(ctx, parent); });
        // The takings charts.
        r.add(QStringLiteral("TFrmTx_ClientFluxChart"), QStringLiteral("客流量分析"), {37},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmTx_ClientFluxChart(ctx, parent); });
        r.add(QStringLiteral("TFrmTx_InComeChart"), QStringLiteral("营业收入分析"), {37},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmTx_InComeChart(ctx, parent); });
        r.add(QStringLiteral("TFrmTx_ItemSaleChart"), QStringLiteral("项目销售分析"), {37},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmTx_ItemSaleChart(ctx, parent); });
        r.add(QStringLiteral("TFrmTx_ItemCheckChart"), QStringLiteral("项目核算分析"), {37},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmTx_ItemCheckChart(ctx, parent); });
        // The cashier's handover sheet.
        r.add(QStringLiteral("TFrmQT_ChangeClass"), QStringLiteral("收银交班表"), {676},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmQT_ChangeClass(ctx, parent); });
        // What the items sold and what their sellers earned.
        r.add(QStringLiteral("TFrmQT_ItemSaleFxReport"), QStringLiteral("项目销售明细"), {80},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmQT_ItemSaleFxReport(ctx, parent); });
        r.add(QStringLiteral("TFrmQT_ItemTuiXiaoTcFx"), QStringLiteral("推销提成分析"), {92},
              [](AppContext &ctx, QWidget *parent) -> QWidget * { return new TFrmQT_ItemTuiXiaoTcFx(ctx, parent); });
    }
    void registerServices(ServiceRegistry &r) const override
    {
        // Shared instances: every lookup of these services gets the same opener, which holds
        // nothing between calls.
        r.provide<CheckoutOpener>(std::make_shared<WindowCheckoutOpener>());
        r.provide<BillJoinSplitOpener>(std::make_shared<WindowBillJoinSplitOpener>());
        // The console's "F4 重结帐|": the business day's settled bills.
        if (auto *console = r.find<frontdesk::ConsoleWindows>())
            console->provide(QStringLiteral("TFrmMz_CheckBillAudit"),
                             [](AppContext &ctx, QWidget *parent, const frontdesk::ConsoleTarget &) {
                                 // The statement dialog runs modally, and the entry answers "y"
                                 // whatever the operator did there; the console target is not
                                 // used.
                                 TFrmMz_CheckBillAudit w(ctx, parent);
                                 w.ShowModal();
                                 return QStringLiteral("y");
                             });
    }
};

} // namespace

Module &areaModule()
{
    // A function-local static, built once on the first call and kept until the program ends.
    static CheckoutModule module;
    return module;
}

} // namespace lumba::checkout
