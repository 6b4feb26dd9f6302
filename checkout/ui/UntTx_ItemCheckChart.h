#pragma once

#include "checkout/ui/TakingsChartWindow.h"

#include <functional>
#include <optional>

namespace lumba {

// "项目核算分析": the sales of the settled lines day by day at their full
// price; the month to date when the window shows, and on "查询" the range
// and the accounting subject or item category of the filter dialog, the
// charts then titled with the chosen name.
class TFrmTx_ItemCheckChart : public TakingsChartWindow
{
    Q_OBJECT
public:
    explicit TFrmTx_ItemCheckChart(AppContext &ctx, QWidget *parent = nullptr);

    // What the filter dialog hands back: its conditions when "查找" or OK
    // was pressed, and the chosen name.
    struct Answer
    {
        std::optional<checkout::ItemCheckFilter> query;
        QString filterName;
    };
    // The dialog; tests put their own answer in.
    std::function<Answer()> askFilter;

    void BtnFindClick();

protected:
    void firstShow() override;
};

} // namespace lumba
