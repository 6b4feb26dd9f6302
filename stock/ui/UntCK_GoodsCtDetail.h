#pragma once

#include "stock/ui/StockBillWindow.h"

namespace lumba::stock {

// 采购退货单: goods sent back to a supplier for cash or for credit.
class TFrmCK_GoodsCtDetail : public StockBillWindow
{
    Q_OBJECT
public:
    explicit TFrmCK_GoodsCtDetail(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace lumba::stock
