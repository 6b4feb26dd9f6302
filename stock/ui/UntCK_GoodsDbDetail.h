#pragma once

#include "stock/ui/StockBillWindow.h"

namespace lumba::stock {

// 调拨单: goods moved from a source warehouse to a target warehouse.
class TFrmCK_GoodsDbDetail : public StockBillWindow
{
    Q_OBJECT
public:
    explicit TFrmCK_GoodsDbDetail(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace lumba::stock
