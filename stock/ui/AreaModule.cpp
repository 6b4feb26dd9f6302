/*
 * Declares the stock area as a module for the host application. It gives the module's name and its
 * two store schemas, registers every window class it can open with a caption, a list of rights and
 * a factory, and provides the pickers, the ledger and the audit-editor opener as services. It also
 * attaches the stock and finance area data to the application context. A single static StockModule
 * is handed out by areaModule(), and the registries call its overrides. One template builds each
 * window factory by wrapping the window's (AppContext, parent) constructor.
 */
#include "stock/ui/AreaModule.h"
#include "core/DataModules.h"
#include "stock/StockData.h"
#include "stock/FinanceLedger.h"
#include "stock/StockSchema.h"
#include "stock/FinanceData.h"
#include "stock/ui/UntCW_Account.h"
#include "stock/ui/AuditEditors.h"
#include "stock/ui/UntCW_BookOfAccount.h"
#include "stock/ui/UntCW_CsCheckout.h"
#include "stock/ui/UntCW_EmpInOutRec.h"
#include "stock/ui/UntCW_EmpInOutRecDetail.h"
#include "stock/ui/UntCW_InOutRec.h"
#include "stock/ui/UntCW_InOutRecDetail.h"
#include "stock/ui/UntCW_KuZhaiYaoChoice.h"
#include "stock/ui/UntCW_Gathering.h"
#include "stock/ui/UntCW_GatheringAdd.h"
#include "stock/ui/UntCW_Other.h"
#include "stock/ui/UntCW_Playment.h"
#include "stock/ui/StockPickers.h"
#include "stock/ui/UntCK_BillFind.h"
#include "stock/ui/UntCK_GoodsBsDetail.h"
#include "stock/ui/UntCK_GoodsByCk.h"
#include "stock/ui/UntCK_GoodsByDraw.h"
#include "stock/ui/UntCK_GoodsByDrawDetail.h"
#include "stock/ui/UntCK_GoodsByDrawPerson.h"
#include "stock/ui/UntCK_GoodsByDrawPersonDetail.h"
#include "stock/ui/UntCK_GoodsByGoods.h"
#include "stock/ui/UntCK_GoodsByGoodsDetail.h"
#include "stock/ui/UntCK_GoodsByJxc.h"
#include "stock/ui/UntCK_GoodsByProvider.h"
#include "stock/ui/UntCK_GoodsByProviderDetail.h"
#include "stock/ui/UntCK_GoodsCgDetail.h"
#include "stock/ui/UntCK_GoodsCtDetail.h"
#include "stock/ui/UntCK_GoodsDbDetail.h"
#include "stock/ui/UntCK_GoodsDefine.h"
#include "stock/ui/UntCK_GoodsDetailByGoods.h"
#include "stock/ui/UntCK_GoodsDetailByProvider.h"
#include "stock/ui/UntCK_GoodsLastPrice.h"
#include "stock/ui/UntCK_GoodsNlDetail.h"
#include "stock/ui/UntCK_GoodsOrderDetail.h"
#include "stock/ui/UntCK_GoodsPdDetail.h"
#include "stock/ui/UntCK_GoodsPriceAnalyse.h"
#include "stock/ui/UntCK_GoodsTjDetail.h"
#include "stock/ui/UntCK_GoodsTlDetail.h"
#include "stock/ui/UntCK_GoodsType.h"
#include "stock/ui/UntCK_ProviderPrice.h"
#include "stock/ui/UntCK_Other.h"
#include "stock/ui/UntCK_Provider.h"
#include "stock/ui/UntCK_ReportIndex.h"
#include "stock/ui/UntCK_Stockpile.h"
#include "stock/ui/UntCK_StockpileAlert.h"
#include "stock/ui/UntCK_StockpileByWarehouse.h"
#include "stock/ui/UntCK_WorkFlow.h"
#include "stock/ui/UntHC_BzNotAuitBill.h"

namespace lumba::stock {

namespace {

// Returns a factory that constructs a T from the context and the parent widget, so every class
// registered below must have that constructor. The lambda captures nothing, so each instantiation
// is independent of any state here.
template <typename T>
WindowRegistry::Factory window()
{
    return [](AppContext &ctx, QWidget *parent) -> QWidget * { return new T(ctx, parent); };
}

// Lives in an anonymous namespace, so the rest of the program reaches it only through areaModule()
// and the Module interface.
class StockModule final : public Module
{
public:
    // The area's key name as the host sees it.
    QString name() const override { return QStringLiteral("stock"); }
    // Both schemas come from this one area, stock first and finance second, so the cashier tables
    // are declared here too.
    QList<SchemaModule> storeSchemas() const override { return {stockSchema(), financeSchema()}; }
    // Each add gives the class name other code opens the window by, its caption, the rights in
    // braces and the factory. The bill classes here are the same names AuditEditors.cpp maps bill
    // kinds to, so a rename must change both places.
    void registerWindows(WindowRegistry &r) const override
    {
        // Empty braces: no right is listed for the workflow window or the report index.
        r.add(QStringLiteral("TFrmCK_WorkFlow"), QStringLiteral("库存管理"), {}, window<TFrmCK_WorkFlow>());
        r.add(QStringLiteral("TFrmCK_ReportIndex"), QStringLiteral("仓库综合分析"), {}, window<TFrmCK_ReportIndex>());
        // The definition windows that follow all share right 118.
        r.add(QStringLiteral("TFrmCK_Other"), QStringLiteral("仓库定义"), {118}, window<TFrmCK_Other>());
        r.add(QStringLiteral("TFrmCK_GoodsDefine"), QStringLiteral("货品信息"), {118}, window<TFrmCK_GoodsDefine>());
        r.add(QStringLiteral("TFrmCK_GoodsType"), QStringLiteral("货品类别"), {118}, window<TFrmCK_GoodsType>());
        r.add(QStringLiteral("TFrmCK_Provider"), QStringLiteral("供应商"), {118}, window<TFrmCK_Provider>());
        r.add(QStringLiteral("TFrmCK_ProviderPrice"), QStringLiteral("供应商价格"), {118}, window<TFrmCK_ProviderPrice>());
        // The house's own bills, opened by the navigation panel.
        r.add(QStringLiteral("TFrmCK_GoodsDbDetail"), QStringLiteral("仓库调拨"), {111}, window<TFrmCK_GoodsDbDetail>());
        // Stocktaking, loss, issue, return and price-change bills each carry their own right
        // number, as written.
        r.add(QStringLiteral("TFrmCK_GoodsPdDetail"), QStringLiteral("库存盘点"), {112}, window<TFrmCK_GoodsPdDetail>());
        r.add(QStringLiteral("TFrmCK_GoodsBsDetail"), QStringLiteral("仓库报损"), {105}, window<TFrmCK_GoodsBsDetail>());
        r.add(QStringLiteral("TFrmCK_GoodsNlDetail"), QStringLiteral("领料出库"), {105}, window<TFrmCK_GoodsNlDetail>());
        r.add(QStringLiteral("TFrmCK_GoodsTlDetail"), QStringLiteral("退料入库"), {105}, window<TFrmCK_GoodsTlDetail>());
        r.add(QStringLiteral("TFrmCK_GoodsTjDetail"), QStringLiteral("库存调价"), {113}, window<TFrmCK_GoodsTjDetail>());
        // The cashier's windows of the back-office page, and the record
        // editors that the pending-documents hub opens.
        r.add(QStringLiteral("TFrmCW_Account"), QStringLiteral("出纳帐户"), {201}, window<TFrmCW_Account>());
        // The loan list and its detail editor share both the caption 员工借款 and right 202, and only
        // the class name tells them apart.
        r.add(QStringLiteral("TFrmCW_EmpInOutRec"), QStringLiteral("员工借款"), {202}, window<TFrmCW_EmpInOutRec>());
        r.add(QStringLiteral("TFrmCW_InOutRec"), QStringLiteral("收支管理"), {202}, window<TFrmCW_InOutRec>());
        r.add(QStringLiteral("TFrmCW_BookOfAccount"), QStringLiteral("日记帐薄"), {205}, window<TFrmCW_BookOfAccount>());
        r.add(QStringLiteral("TFrmCW_Other"), QStringLiteral("基础资料"), {206}, window<TFrmCW_Other>());
        r.add(QStringLiteral("TFrmCW_InOutRecDetail"), QStringLiteral("业务收支管理"), {202}, window<TFrmCW_InOutRecDetail>());
        // Wrapped only for length; this is the same add call as the lines above.
        r.add(QStringLiteral("TFrmCW_EmpInOutRecDetail"), QStringLiteral("员工借款"), {202},
              window<TFrmCW_EmpInOutRecDetail>());
        // What is owed to suppliers, from the back-office page and the panel.
        r.add(QStringLiteral("TFrmCW_Playment"), QStringLiteral("应 付 款"), {204}, window<TFrmCW_Playment>());
        // The payables list and the purchase-payment window both sit under right 204.
        r.add(QStringLiteral("TFrmCW_CsCheckout"), QStringLiteral("采购付款"), {204}, window<TFrmCW_CsCheckout>());
        // What on-account clients owe, on the head office.
        r.add(QStringLiteral("TFrmCW_Gathering"), QStringLiteral("应 收 款"), {203}, window<TFrmCW_Gathering>());
        // Both receivable windows are listed under 203.
        r.add(QStringLiteral("TFrmCW_GatheringAdd"), QStringLiteral("挂帐客户记帐"), {203}, window<TFrmCW_GatheringAdd>());
        // The manager's hub of waiting documents, docked by the back-office page.
        r.add(QStringLiteral("TFrmHC_BzNotAuitBill"), QStringLiteral("待审核单据"), {}, window<TFrmHC_BzNotAuitBill>());
        // Purchases and returns, opened by the navigation panel.
        r.add(QStringLiteral("TFrmCK_GoodsCgDetail"), QStringLiteral("采购管理"), {103}, window<TFrmCK_GoodsCgDetail>());
        // Purchase returns and orders share right 103 with purchases.
        r.add(QStringLiteral("TFrmCK_GoodsCtDetail"), QStringLiteral("采购退货"), {103}, window<TFrmCK_GoodsCtDetail>());
        r.add(QStringLiteral("TFrmCK_GoodsOrderDetail"), QStringLiteral("采购订单"), {103}, window<TFrmCK_GoodsOrderDetail>());
        // The price reports; the bills' "F9 价格跟踪" opens the search without a right.
        r.add(QStringLiteral("TFrmCK_GoodsPriceAnalyse"), QStringLiteral("价格查询"), {161}, window<TFrmCK_GoodsPriceAnalyse>());
        // Both price reports use 161, the same right as the bill search below.
        r.add(QStringLiteral("TFrmCK_GoodsLastPrice"), QStringLiteral("货品最近进价表"), {161}, window<TFrmCK_GoodsLastPrice>());
        // The stock views, the bill search and the stock reports, with the
        // drill-downs their summaries open by class name.
        r.add(QStringLiteral("TFrmCK_Stockpile"), QStringLiteral("产品库存"), {116}, window<TFrmCK_Stockpile>());
        // Stock by warehouse uses 116, like the plain stock view.
        r.add(QStringLiteral("TFrmCK_StockpileByWarehouse"), QStringLiteral("分仓库存"), {116},
              window<TFrmCK_StockpileByWarehouse>());
        // The stock alert has its own right, 160.
        r.add(QStringLiteral("TFrmCK_StockpileAlert"), QStringLiteral("库存报警"), {160}, window<TFrmCK_StockpileAlert>());
        // The bill search shares 161 with the price reports.
        r.add(QStringLiteral("TFrmCK_BillFind"), QStringLiteral("单据查询"), {161}, window<TFrmCK_BillFind>());
        // The two stock-flow analyses share 134.
        r.add(QStringLiteral("TFrmCK_GoodsByCk"), QStringLiteral("仓库进销存分析"), {134}, window<TFrmCK_GoodsByCk>());
        r.add(QStringLiteral("TFrmCK_GoodsByJxc"), QStringLiteral("货品进销存分析"), {134}, window<TFrmCK_GoodsByJxc>());
        // The supplier summary and its two detail windows share 132.
        r.add(QStringLiteral("TFrmCK_GoodsByProvider"), QStringLiteral("供应商供货汇总"), {132},
              window<TFrmCK_GoodsByProvider>());
        // The summary opens this drill-down by its class name.
        r.add(QStringLiteral("TFrmCK_GoodsByProviderDetail"), QStringLiteral("供货明细"), {132},
              window<TFrmCK_GoodsByProviderDetail>());
        // The per-supplier detail report also uses 132.
        r.add(QStringLiteral("TFrmCK_GoodsDetailByProvider"), QStringLiteral("供应商供货明细"), {132},
              window<TFrmCK_GoodsDetailByProvider>());
        // The goods purchase summary and its detail windows share 135.
        r.add(QStringLiteral("TFrmCK_GoodsByGoods"), QStringLiteral("货品采购汇总表"), {135}, window<TFrmCK_GoodsByGoods>());
        // This drill-down is opened by class name from the purchase summary.
        r.add(QStringLiteral("TFrmCK_GoodsByGoodsDetail"), QStringLiteral("采购明细"), {135},
              window<TFrmCK_GoodsByGoodsDetail>());
        // The per-goods purchase detail also uses 135.
        r.add(QStringLiteral("TFrmCK_GoodsDetailByGoods"), QStringLiteral("货品采购明细表"), {135},
              window<TFrmCK_GoodsDetailByGoods>());
        // The four issue reports share 137.
        r.add(QStringLiteral("TFrmCK_GoodsByDraw"), QStringLiteral("组织部门领料表"), {137}, window<TFrmCK_GoodsByDraw>());
        // The same caption 领料明细 is used again below for the per-person drill-down.
        r.add(QStringLiteral("TFrmCK_GoodsByDrawDetail"), QStringLiteral("领料明细"), {137},
              window<TFrmCK_GoodsByDrawDetail>());
        // The per-employee issue report.
        r.add(QStringLiteral("TFrmCK_GoodsByDrawPerson"), QStringLiteral("部门员工领料表"), {137},
              window<TFrmCK_GoodsByDrawPerson>());
        // The per-person drill-down, also with right 137.
        r.add(QStringLiteral("TFrmCK_GoodsByDrawPersonDetail"), QStringLiteral("领料明细"), {137},
              window<TFrmCK_GoodsByDrawPersonDetail>());
        // The windows of the navigation panel and the report index that no
        // area builds yet, under their first caption and with their right.
        for (const QList<StockEntry> *entries : {&TFrmCK_WorkFlow::entries(), &TFrmCK_ReportIndex::entries()})
            for (const StockEntry &e : *entries)
                r.offer(e.windowClass, e.caption.trimmed(), {e.right});
    }
    // Registers one new shared instance per service, keyed by the interface named in the template
    // argument, with this area's implementation as the value.
    void registerServices(ServiceRegistry &r) const override
    {
        // The warehouse and goods pickers come from the stock data.
        r.provide<WarehousePicker>(std::make_shared<StockWarehousePicker>());
        r.provide<GoodsPicker>(std::make_shared<StockGoodsPicker>());
        // The ledger and the subject picker come from the finance side of the area.
        r.provide<AccountLedger>(std::make_shared<FinanceLedger>());
        r.provide<SubjectPicker>(std::make_shared<FinanceSubjectPicker>());
        // The opener that AuditEditors.cpp implements lets the pending-documents hub open stock
        // bills and finance records.
        r.provide<AuditEditorOpener>(std::make_shared<StockAuditEditorOpener>());
    }
    // Gives the context one data object of each type, stock first and then finance, each a fresh
    // instance per call.
    void attach(AppContext &ctx) const override
    {
        // The stock area data.
        ctx.setAreaData(std::make_shared<TCK_Dm>());
        // The finance area data.
        ctx.setAreaData(std::make_shared<TCW_Dm>());
    }
};

} // namespace

// The function-local static is constructed once, on the first call, with thread-safe
// initialisation by the language rules. Every caller then gets the same module object.
Module &areaModule()
{
    // Built the first time only.
    static StockModule module;
    // Always the same object.
    return module;
}

} // namespace lumba::stock
