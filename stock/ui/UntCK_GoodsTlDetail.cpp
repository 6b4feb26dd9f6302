/*
 * Opens the shared stock bill window set up by the bill kind found under "TL".
 */
#include "stock/ui/UntCK_GoodsTlDetail.h"

namespace lumba::stock {

TFrmCK_GoodsTlDetail::TFrmCK_GoodsTlDetail(AppContext &ctx, QWidget *parent)
    : StockBillWindow(ctx, *StockBillKind::find(QStringLiteral("TL")), parent)
{
}

} // namespace lumba::stock

#include "moc_UntCK_GoodsTlDetail.cpp"
