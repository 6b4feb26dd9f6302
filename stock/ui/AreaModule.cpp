#include "stock/ui/AreaModule.h"
#include "core/DataModules.h"
#include "stock/StockData.h"
#include "stock/FinanceLedger.h"
#include "stock/StockSchema.h"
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
        r.add(QStringLiteral("TFrmCK_WorkFlow"), window<TFrmCK_WorkFlow>());
        r.add(QStringLiteral("TFrmCK_ReportIndex"), window<TFrmCK_ReportIndex>());
        r.add(QStringLiteral("TFrmCK_Other"), window<TFrmCK_Other>());
        r.add(QStringLiteral("TFrmCK_GoodsDefine"), window<TFrmCK_GoodsDefine>());
        r.add(QStringLiteral("TFrmCK_GoodsType"), window<TFrmCK_GoodsType>());
        r.add(QStringLiteral("TFrmCK_Provider"), window<TFrmCK_Provider>());
        r.add(QStringLiteral("TFrmCK_GoodsDbDetail"), window<TFrmCK_GoodsDbDetail>());
        r.add(QStringLiteral("TFrmCK_GoodsPdDetail"), window<TFrmCK_GoodsPdDetail>());
        r.add(QStringLiteral("TFrmCK_GoodsBsDetail"), window<TFrmCK_GoodsBsDetail>());
        r.add(QStringLiteral("TFrmCK_GoodsNlDetail"), window<TFrmCK_GoodsNlDetail>());
        r.add(QStringLiteral("TFrmCK_GoodsTlDetail"), window<TFrmCK_GoodsTlDetail>());
        r.add(QStringLiteral("TFrmCK_GoodsTjDetail"), window<TFrmCK_GoodsTjDetail>());
    }
    void registerServices(ServiceRegistry &r) const override
    {
        r.provide<WarehousePicker>(std::make_shared<StockWarehousePicker>());
        r.provide<GoodsPicker>(std::make_shared<StockGoodsPicker>());
        r.provide<AccountLedger>(std::make_shared<FinanceLedger>());
    }
    void attach(AppContext &ctx) const override { ctx.setAreaData(std::make_shared<TCK_Dm>()); }
};

} // namespace

Module &areaModule()
{
    static StockModule module;
    return module;
}

} // namespace lumba::stock
