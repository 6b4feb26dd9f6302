/*
 * Opens the shared stock bill window on the bill kind found under "PD"; all behaviour comes from
 * StockBillWindow.
 */
#include "stock/ui/UntCK_GoodsPdDetail.h"

namespace lumba::stock {

TFrmCK_GoodsPdDetail::TFrmCK_GoodsPdDetail(AppContext &ctx, QWidget *parent)
    : StockBillWindow(ctx, *StockBillKind::find(QStringLiteral("PD")), parent)
{
}

} // namespace lumba::stock

#include "moc_UntCK_GoodsPdDetail.cpp"
