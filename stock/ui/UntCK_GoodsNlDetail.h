#pragma once

#include "stock/ui/StockBillWindow.h"

namespace lumba::stock {

// 领料出库单: goods a department draws from a warehouse.
class TFrmCK_GoodsNlDetail : public StockBillWindow
{
    Q_OBJECT
public:
    explicit TFrmCK_GoodsNlDetail(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace lumba::stock
