#include "stock/ui/AreaModule.h"
#include "core/DataModules.h"
#include "stock/StockData.h"
#include "stock/FinanceLedger.h"
#include "stock/StockSchema.h"
#include "stock/FinanceData.h"
#include "stock/ui/UntCW_Account.h"
#include "stock/ui/UntCW_BookOfAccount.h"
#include "stock/ui/UntCW_EmpInOutRec.h"
#include "stock/ui/UntCW_EmpInOutRecDetail.h"
#include "stock/ui/UntCW_InOutRec.h"
#include "stock/ui/UntCW_InOutRecDetail.h"
#include "stock/ui/UntCW_KuZhaiYaoChoice.h"
#include "stock/ui/UntCW_Other.h"
#include "stock/ui/StockPickers.h"
#include "stock/ui/UntCK_GoodsBsDetail.h"
#include "stock/ui/UntCK_GoodsDbDetail.h"
#include "stock/ui/UntCK_GoodsDefine.h"
#include "stock/ui/UntCK_GoodsNlDetail.h"
#include "stock/ui/UntCK_GoodsPdDetail.h"
#include "stock/ui/UntCK_GoodsTjDetail.h"
#include "stock/ui/UntCK_GoodsTlDetail.h"
#include "stock/ui/UntCK_GoodsType.h"
#include "stock/ui/UntCK_Other.h"
#include "stock/ui/UntCK_Provider.h"
#include "stock/ui/UntCK_ReportIndex.h"
#include "stock/ui/UntCK_WorkFlow.h"

namespace lumba::stock {

namespace {

template <typename T>
WindowRegistry::Factory window()
{
    return [](AppContext &ctx, QWidget *parent) -> QWidget * { return new T(ctx, parent); };
}

class StockModule final : public Module
{
public:
    QString name() const override { return QStringLiteral("stock"); }
    QList<SchemaModule> storeSchemas() const override { return {stockSchema(), financeSchema()}; }
    void registerWindows(WindowRegistry &r) const override
    {
        r.add(QStringLiteral("TFrmCK_WorkFlow"), QStringLiteral("库存管理"), {}, window<TFrmCK_WorkFlow>());
        r.add(QStringLiteral("TFrmCK_ReportIndex"), QStringLiteral("仓库综合分析"), {}, window<TFrmCK_ReportIndex>());
        r.add(QStringLiteral("TFrmCK_Other"), QStringLiteral("仓库定义"), {118}, window<TFrmCK_Other>());
        r.add(QStringLiteral("TFrmCK_GoodsDefine"), QStringLiteral("货品信息"), {118}, window<TFrmCK_GoodsDefine>());
        r.add(QStringLiteral("TFrmCK_GoodsType"), QStringLiteral("货品类别"), {118}, window<TFrmCK_GoodsType>());
        r.add(QStringLiteral("TFrmCK_Provider"), QStringLiteral("供应商"), {118}, window<TFrmCK_Provider>());
        // The house's own bills, opened by the navigation panel.
        r.add(QStringLiteral("TFrmCK_GoodsDbDetail"), QStringLiteral("仓库调拨"), {111}, window<TFrmCK_GoodsDbDetail>());
        r.add(QStringLiteral("TFrmCK_GoodsPdDetail"), QStringLiteral("库存盘点"), {112}, window<TFrmCK_GoodsPdDetail>());
        r.add(QStringLiteral("TFrmCK_GoodsBsDetail"), QStringLiteral("仓库报损"), {105}, window<TFrmCK_GoodsBsDetail>());
        r.add(QStringLiteral("TFrmCK_GoodsNlDetail"), QStringLiteral("领料出库"), {105}, window<TFrmCK_GoodsNlDetail>());
        r.add(QStringLiteral("TFrmCK_GoodsTlDetail"), QStringLiteral("退料入库"), {105}, window<TFrmCK_GoodsTlDetail>());
        r.add(QStringLiteral("TFrmCK_GoodsTjDetail"), QStringLiteral("库存调价"), {113}, window<TFrmCK_GoodsTjDetail>());
        // The cashier's windows of the back-office page, and the record
        // editors that the pending-documents hub opens.
        r.add(QStringLiteral("TFrmCW_Account"), QStringLiteral("出纳帐户"), {201}, window<TFrmCW_Account>());
        r.add(QStringLiteral("TFrmCW_EmpInOutRec"), QStringLiteral("员工借款"), {202}, window<TFrmCW_EmpInOutRec>());
        r.add(QStringLiteral("TFrmCW_InOutRec"), QStringLiteral("收支管理"), {202}, window<TFrmCW_InOutRec>());
        r.add(QStringLiteral("TFrmCW_BookOfAccount"), QStringLiteral("日记帐薄"), {205}, window<TFrmCW_BookOfAccount>());
        r.add(QStringLiteral("TFrmCW_Other"), QStringLiteral("基础资料"), {206}, window<TFrmCW_Other>());
        r.add(QStringLiteral("TFrmCW_InOutRecDetail"), QStringLiteral("业务收支管理"), {202}, window<TFrmCW_InOutRecDetail>());
        r.add(QStringLiteral("TFrmCW_EmpInOutRecDetail"), QStringLiteral("员工借款"), {202},
              window<TFrmCW_EmpInOutRecDetail>());
        // The windows of the navigation panel and the report index that no
        // area builds yet, under their first caption and with their right.
        for (const QList<StockEntry> *entries : {&TFrmCK_WorkFlow::entries(), &TFrmCK_ReportIndex::entries()})
            for (const StockEntry &e : *entries)
                r.offer(e.windowClass, e.caption.trimmed(), {e.right});
    }
    void registerServices(ServiceRegistry &r) const override
    {
        r.provide<WarehousePicker>(std::make_shared<StockWarehousePicker>());
        r.provide<GoodsPicker>(std::make_shared<StockGoodsPicker>());
        r.provide<AccountLedger>(std::make_shared<FinanceLedger>());
        r.provide<SubjectPicker>(std::make_shared<FinanceSubjectPicker>());
    }
    void attach(AppContext &ctx) const override
    {
        ctx.setAreaData(std::make_shared<TCK_Dm>());
        ctx.setAreaData(std::make_shared<TCW_Dm>());
    }
};

} // namespace

Module &areaModule()
{
    static StockModule module;
    return module;
}

} // namespace lumba::stock
