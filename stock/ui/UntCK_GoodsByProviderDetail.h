#pragma once

#include "stock/ui/PurchaseReportWindow.h"

namespace lumba::stock {

// The purchase, delivery and return lines of one supplier and goods over
// the period of the summary row it was opened from ("供货明细").
class TFrmCK_GoodsByProviderDetail : public PurchaseReportWindow
{
    Q_OBJECT
public:
    explicit TFrmCK_GoodsByProviderDetail(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace lumba::stock
