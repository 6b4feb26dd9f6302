#pragma once

#include "stock/ui/StockBillWindow.h"

namespace lumba::stock {

// 盘点单: the count of one warehouse against its book stock.
class TFrmCK_GoodsPdDetail : public StockBillWindow
{
    Q_OBJECT
public:
    explicit TFrmCK_GoodsPdDetail(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace lumba::stock
