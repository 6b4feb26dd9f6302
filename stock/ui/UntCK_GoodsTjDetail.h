#pragma once

#include "stock/ui/StockBillWindow.h"

namespace lumba::stock {

// 加权价调价单: new average prices for goods.
class TFrmCK_GoodsTjDetail : public StockBillWindow
{
    Q_OBJECT
public:
    explicit TFrmCK_GoodsTjDetail(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace lumba::stock
