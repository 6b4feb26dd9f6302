/*
 * Opens the shared stock bill window on the bill kind found under "NL"; all behaviour comes from
 * StockBillWindow.
 */
#include "stock/ui/UntCK_GoodsNlDetail.h"

namespace lumba::stock {

TFrmCK_GoodsNlDetail::TFrmCK_GoodsNlDetail(AppContext &ctx, QWidget *parent)
    : StockBillWindow(ctx, *StockBillKind::find(QStringLiteral("NL")), parent)
{
}

} // namespace lumba::stock

#include "moc_UntCK_GoodsNlDetail.cpp"
