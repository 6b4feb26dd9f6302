/*
 * Opens the common stock bill window on the bill kind registered under CG.
 */
#include "stock/ui/UntCK_GoodsCgDetail.h"

namespace lumba::stock {

TFrmCK_GoodsCgDetail::TFrmCK_GoodsCgDetail(AppContext &ctx, QWidget *parent)
    : StockBillWindow(ctx, *StockBillKind::find(QStringLiteral("CG")), parent)
{
}

} // namespace lumba::stock

#include "moc_UntCK_GoodsCgDetail.cpp"
