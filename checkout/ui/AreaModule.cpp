#include "checkout/ui/AreaModule.h"
#include "checkout/CheckoutSchema.h"

namespace lumba::checkout {

namespace {

class CheckoutModule final : public Module
{
public:
    QString name() const override { return QStringLiteral("checkout"); }
    QList<SchemaModule> storeSchemas() const override { return {checkoutSchema()}; }
};

} // namespace

Module &areaModule()
{
    static CheckoutModule module;
    return module;
}

} // namespace lumba::checkout
