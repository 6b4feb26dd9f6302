#include "customer/ui/AreaModule.h"

#include "customer/CustomerSchema.h"

namespace lumba::customer {

namespace {

class CustomerModule final : public Module
{
public:
    QString name() const override { return QStringLiteral("customer"); }
    QList<SchemaModule> storeSchemas() const override { return {customerSchema()}; }
};

} // namespace

Module &areaModule()
{
    static CustomerModule module;
    return module;
}

} // namespace lumba::customer
