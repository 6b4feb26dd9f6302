#include "checkout/ui/AreaModule.h"
#include "checkout/CheckoutSchema.h"
#include "checkout/ui/UntMz_CheckOut.h"
#include "core/ui/BillWindows.h"

namespace lumba::checkout {

namespace {

// The console and the order window open the checkout of a bill through this.
class WindowCheckoutOpener final : public CheckoutOpener
{
public:
    QString openCheckout(AppContext &ctx, QWidget *parent, const QString &ktsn) override
    {
        TFrmMz_CheckOut w(ctx, parent);
        w.KTSN = ktsn;
        w.ShowModal();
        return w.changedBill() ? QStringLiteral("y") : QStringLiteral("n");
    }
};

class CheckoutModule final : public Module
{
public:
    QString name() const override { return QStringLiteral("checkout"); }
    QList<SchemaModule> storeSchemas() const override { return {checkoutSchema()}; }
    void registerServices(ServiceRegistry &r) const override
    {
        r.provide<CheckoutOpener>(std::make_shared<WindowCheckoutOpener>());
    }
};

} // namespace

Module &areaModule()
{
    static CheckoutModule module;
    return module;
}

} // namespace lumba::checkout
