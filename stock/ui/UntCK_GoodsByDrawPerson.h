#pragma once

#include "stock/ui/PurchaseReportWindow.h"

namespace lumba::stock {

// The requisitions by the person who drew the goods ("按领料人分类"): per
// person and goods, what was drawn or delivered less what came back.
class TFrmCK_GoodsByDrawPerson : public PurchaseReportWindow
{
    Q_OBJECT
public:
    explicit TFrmCK_GoodsByDrawPerson(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace lumba::stock
