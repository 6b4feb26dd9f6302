/*
 * Opens the common stock bill window on the bill kind registered under CT.
 */
#include "stock/ui/UntCK_GoodsCtDetail.h"

namespace lumba::stock {

TFrmCK_GoodsCtDetail::TFrmCK_GoodsCtDetail(AppContext &ctx, QWidget *parent)
    : StockBillWindow(ctx, *StockBillKind::find(QStringLiteral("CT")), parent)
{
}

} // namespace lumba::stock

#include "moc_UntCK_GoodsCtDetail.cpp"
