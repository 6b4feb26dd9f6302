#pragma once

#include "stock/ui/PurchaseReportWindow.h"

namespace lumba::stock {

// The requisitions by department ("按领料部门分类"): per department of the HR
// tree and goods, what was drawn or delivered less what came back.
class TFrmCK_GoodsByDraw : public PurchaseReportWindow
{
    Q_OBJECT
public:
    explicit TFrmCK_GoodsByDraw(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace lumba::stock
