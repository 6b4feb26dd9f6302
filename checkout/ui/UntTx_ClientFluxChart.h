#pragma once

#include "checkout/ui/TakingsChartWindow.h"

namespace lumba {

// "客流量分析": the guests of the settled hands day by day; today's when the
// window shows.
class TFrmTx_ClientFluxChart : public TakingsChartWindow
{
    Q_OBJECT
public:
    explicit TFrmTx_ClientFluxChart(AppContext &ctx, QWidget *parent = nullptr);

    void BtnFindClick();

protected:
    void firstShow() override;
};

} // namespace lumba
