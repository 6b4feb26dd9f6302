#pragma once

#include "stock/ui/StockBillWindow.h"

namespace lumba::stock {

// 报损单: goods written off in one warehouse.
class TFrmCK_GoodsBsDetail : public StockBillWindow
{
    Q_OBJECT
public:
    explicit TFrmCK_GoodsBsDetail(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace lumba::stock
