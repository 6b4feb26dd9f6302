#pragma once

#include "checkout/ui/TakingsChartWindow.h"

namespace lumba {

// "营业收入分析": the money received on the settled bills day by day,
// deposits included; today's when the window shows.
class TFrmTx_InComeChart : public TakingsChartWindow
{
    Q_OBJECT
public:
    explicit TFrmTx_InComeChart(AppContext &ctx, QWidget *parent = nullptr);

    void BtnFindClick();

protected:
    void firstShow() override;
};

} // namespace lumba
