#include "customer/ui/AreaModule.h"

#include "customer/CustomerSchema.h"
#include "customer/ui/UntTP_TaoPiao.h"
#include "customer/ui/UntTP_TaoPiaoDetail.h"
#include "customer/ui/UntTP_TaoPiaoSaleDetail.h"
#include "customer/ui/UntTP_TaoPiaoType.h"
#include "customer/ui/UntTP_TaoQuanType.h"

namespace lumba::customer {

namespace {

template <typename T>
WindowRegistry::Factory window()
{
    return [](AppContext &ctx, QWidget *parent) -> QWidget * { return new T(ctx, parent); };
}

class CustomerModule final : public Module
{
public:
    QString name() const override { return QStringLiteral("customer"); }
    QList<SchemaModule> storeSchemas() const override { return {customerSchema()}; }
    void registerWindows(WindowRegistry &r) const override
    {
        // The package tickets, docked by the members menu behind their
        // rights, and the two dialogs the ticket list opens.
        r.add(QStringLiteral("TFrmTP_TaoPiaoType"), QStringLiteral("套票类别"), {880}, window<TFrmTP_TaoPiaoType>());
        r.add(QStringLiteral("TFrmTP_TaoPiao"), QStringLiteral("套票管理"), {881}, window<TFrmTP_TaoPiao>());
        r.add(QStringLiteral("TFrmTP_TaoQuanType"), QStringLiteral("套券类别"), {882}, window<TFrmTP_TaoQuanType>());
        r.add(QStringLiteral("TFrmTP_TaoPiaoDetail"), QStringLiteral("套票登记"), {}, window<TFrmTP_TaoPiaoDetail>());
        r.add(QStringLiteral("TFrmTP_TaoPiaoSaleDetail"), QStringLiteral("套票销售"), {}, window<TFrmTP_TaoPiaoSaleDetail>());
    }
};

} // namespace

Module &areaModule()
{
    static CustomerModule module;
    return module;
}

} // namespace lumba::customer
