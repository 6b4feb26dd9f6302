/*
 * Opens the shared stock bill window set up by the bill kind found under "TJ".
 */
#include "stock/ui/UntCK_GoodsTjDetail.h"

namespace lumba::stock {

TFrmCK_GoodsTjDetail::TFrmCK_GoodsTjDetail(AppContext &ctx, QWidget *parent)
    : StockBillWindow(ctx, *StockBillKind::find(QStringLiteral("TJ")), parent)
{
}

} // namespace lumba::stock

#include "moc_UntCK_GoodsTjDetail.cpp"
