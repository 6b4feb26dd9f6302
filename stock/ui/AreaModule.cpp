#include "stock/ui/AreaModule.h"
#include "stock/StockSchema.h"
#include "stock/ui/WarehouseListPicker.h"

namespace lumba::stock {

namespace {

class StockModule final : public Module
{
public:
    QString name() const override { return QStringLiteral("stock"); }
    QList<SchemaModule> storeSchemas() const override { return {stockSchema()}; }
    void registerServices(ServiceRegistry &r) const override { r.provide<WarehousePicker>(std::make_shared<WarehouseListPicker>()); }
};

} // namespace

Module &areaModule()
{
    static StockModule module;
    return module;
}

} // namespace lumba::stock
