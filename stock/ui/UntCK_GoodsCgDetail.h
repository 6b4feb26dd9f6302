#pragma once

#include "stock/ui/StockBillWindow.h"

namespace lumba::stock {

// 采购入库单: goods bought from a supplier into one warehouse, part of it paid at once.
class TFrmCK_GoodsCgDetail : public StockBillWindow
{
    Q_OBJECT
public:
    explicit TFrmCK_GoodsCgDetail(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace lumba::stock
