/*
 * Opens the shared stock bill window on the bill kind found under "CGDD"; all behaviour comes from
 * StockBillWindow.
 */
#include "stock/ui/UntCK_GoodsOrderDetail.h"

namespace lumba::stock {

TFrmCK_GoodsOrderDetail::TFrmCK_GoodsOrderDetail(AppContext &ctx, QWidget *parent)
    : StockBillWindow(ctx, *StockBillKind::find(QStringLiteral("CGDD")), parent)
{
}

} // namespace lumba::stock

#include "moc_UntCK_GoodsOrderDetail.cpp"
