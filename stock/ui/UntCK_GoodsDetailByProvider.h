#pragma once

#include "stock/ui/PurchaseReportWindow.h"

namespace lumba::stock {

// The supplier purchase lines ("供应商供货明细"): every purchase, delivery
// and return line of the period, returns with their positive figures.
class TFrmCK_GoodsDetailByProvider : public PurchaseReportWindow
{
    Q_OBJECT
public:
    explicit TFrmCK_GoodsDetailByProvider(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace lumba::stock
