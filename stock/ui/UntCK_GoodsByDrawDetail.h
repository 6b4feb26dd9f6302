#pragma once

#include "stock/ui/PurchaseReportWindow.h"

namespace lumba::stock {

// The requisition, delivery and material return lines of one department and
// goods over the period of the summary row it was opened from.
class TFrmCK_GoodsByDrawDetail : public PurchaseReportWindow
{
    Q_OBJECT
public:
    explicit TFrmCK_GoodsByDrawDetail(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace lumba::stock
