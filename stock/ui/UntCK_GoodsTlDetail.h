#pragma once

#include "stock/ui/StockBillWindow.h"

namespace lumba::stock {

// 退料入库单: goods a department brings back to a warehouse.
class TFrmCK_GoodsTlDetail : public StockBillWindow
{
    Q_OBJECT
public:
    explicit TFrmCK_GoodsTlDetail(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace lumba::stock
