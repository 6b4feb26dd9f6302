#pragma once

#include "stock/ui/StockBillWindow.h"

namespace lumba::stock {

// 采购订单: goods to order from a supplier, closed when a purchase imports it.
class TFrmCK_GoodsOrderDetail : public StockBillWindow
{
    Q_OBJECT
public:
    explicit TFrmCK_GoodsOrderDetail(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace lumba::stock
