#pragma once

#include "stock/ui/PurchaseReportWindow.h"

namespace lumba::stock {

// The goods purchase lines ("商品采购明细"): every purchase, delivery and
// return line of the period, by goods.
class TFrmCK_GoodsDetailByGoods : public PurchaseReportWindow
{
    Q_OBJECT
public:
    explicit TFrmCK_GoodsDetailByGoods(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace lumba::stock
