#pragma once

#include "stock/ui/PurchaseReportWindow.h"

namespace lumba::stock {

// The goods purchase summary ("商品采购汇总"): per goods, the purchases and
// deliveries less the returns of the period.
class TFrmCK_GoodsByGoods : public PurchaseReportWindow
{
    Q_OBJECT
public:
    explicit TFrmCK_GoodsByGoods(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace lumba::stock
