#include "customer/ui/AreaModule.h"

#include "customer/CustomerSchema.h"
#include "customer/ui/UntTP_QryTiaoPiaoInfo.h"
#include "customer/ui/UntTP_TaoPiao.h"
#include "customer/ui/UntTP_TaoPiaoChaXun.h"
#include "customer/ui/UntTP_TaoPiaoDetail.h"
#include "customer/ui/UntTP_TaoPiaoSaleDetail.h"
#include "customer/ui/UntTP_TaoPiaoType.h"
#include "customer/ui/UntTP_TaoQuan.h"
#include "customer/ui/UntTP_TaoQuanDetail.h"
#include "customer/ui/UntTP_TaoQuanSaleDetail.h"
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
        // The package tickets and coupons, docked by the members menu
        // behind their rights, and the dialogs their lists open.
        r.add(QStringLiteral("TFrmTP_TaoPiaoType"), QStringLiteral("套票类别"), {880}, window<TFrmTP_TaoPiaoType>());
        r.add(QStringLiteral("TFrmTP_TaoPiao"), QStringLiteral("套票管理"), {881}, window<TFrmTP_TaoPiao>());
        r.add(QStringLiteral("TFrmTP_TaoQuanType"), QStringLiteral("套券类别"), {882}, window<TFrmTP_TaoQuanType>());
        r.add(QStringLiteral("TFrmTP_TaoQuan"), QStringLiteral("套券管理"), {883}, window<TFrmTP_TaoQuan>());
        r.add(QStringLiteral("TFrmTP_TaoPiaoChaXun"), QStringLiteral("消费分析"), {884}, window<TFrmTP_TaoPiaoChaXun>());
        r.add(QStringLiteral("TFrmTP_TaoPiaoDetail"), QStringLiteral("套票登记"), {}, window<TFrmTP_TaoPiaoDetail>());
        r.add(QStringLiteral("TFrmTP_TaoPiaoSaleDetail"), QStringLiteral("套票销售"), {}, window<TFrmTP_TaoPiaoSaleDetail>());
        r.add(QStringLiteral("TFrmTP_TaoQuanDetail"), QStringLiteral("套券登记"), {}, window<TFrmTP_TaoQuanDetail>());
        r.add(QStringLiteral("TFrmTP_TaoQuanSaleDetail"), QStringLiteral("套券销售"), {}, window<TFrmTP_TaoQuanSaleDetail>());
        r.add(QStringLiteral("TFrmTP_QryTiaoPiaoInfo"), QStringLiteral("套票套券查询"), {}, window<TFrmTP_QryTiaoPiaoInfo>());
    }
};

} // namespace

Module &areaModule()
{
    static CustomerModule module;
    return module;
}

} // namespace lumba::customer
