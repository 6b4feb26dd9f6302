#include "stock/ui/AreaModule.h"
#include "stock/StockSchema.h"
#include "stock/ui/StockPickers.h"

namespace lumba::stock {

namespace {

class StockModule final : public Module
{
public:
    QString name() const override { return QStringLiteral("stock"); }
    QList<SchemaModule> storeSchemas() const override { return {stockSchema()}; }
    void registerServices(ServiceRegistry &r) const override
    {
        r.provide<WarehousePicker>(std::make_shared<StockWarehousePicker>());
        r.provide<GoodsPicker>(std::make_shared<StockGoodsPicker>());
    }
};

} // namespace

Module &areaModule()
{
    static StockModule module;
    return module;
}

} // namespace lumba::stock
