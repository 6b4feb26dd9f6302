#pragma once

#include "checkout/ui/TakingsChartWindow.h"
#include "core/ui/Pickers.h"

#include <functional>

class QLineEdit;

namespace lumba {

// "项目销售分析": the quantity sold of one item (its code or its whole
// name) day by day, by the category it was sold under; it waits for an
// item, which a click into the item box chooses.
class TFrmTx_ItemSaleChart : public TakingsChartWindow
{
    Q_OBJECT
public:
    explicit TFrmTx_ItemSaleChart(AppContext &ctx, QWidget *parent = nullptr);

    QLineEdit *EdtDishSN = nullptr;
    // The item chooser of the front desk; tests put their own answer in.
    std::function<ItemChoice()> pickItem;

    void BtnFindClick();
    void EdtDishSNClick();
};

} // namespace lumba
