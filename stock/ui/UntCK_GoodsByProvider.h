#pragma once

#include "stock/ui/PurchaseReportWindow.h"

namespace lumba::stock {

// The supplier purchase summary ("供应商供货汇总"): per supplier and goods,
// the purchases and deliveries less the returns of the period.
class TFrmCK_GoodsByProvider : public PurchaseReportWindow
{
    Q_OBJECT
public:
    explicit TFrmCK_GoodsByProvider(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace lumba::stock
