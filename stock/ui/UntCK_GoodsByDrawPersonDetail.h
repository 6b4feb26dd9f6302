#pragma once

#include "stock/ui/PurchaseReportWindow.h"

namespace lumba::stock {

// The requisition, delivery and material return lines of one person and
// goods over the period of the summary row it was opened from, whatever
// the kind of the person's department.
class TFrmCK_GoodsByDrawPersonDetail : public PurchaseReportWindow
{
    Q_OBJECT
public:
    explicit TFrmCK_GoodsByDrawPersonDetail(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace lumba::stock
