#pragma once

#include "stock/ui/PurchaseReportWindow.h"

namespace lumba::stock {

// The purchase, delivery and return lines of one goods item over the period
// of the summary row it was opened from ("采购明细").
class TFrmCK_GoodsByGoodsDetail : public PurchaseReportWindow
{
    Q_OBJECT
public:
    explicit TFrmCK_GoodsByGoodsDetail(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace lumba::stock
