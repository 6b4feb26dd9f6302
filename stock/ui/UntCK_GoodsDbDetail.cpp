/*
 * Opens the common stock bill window on the bill kind registered under DB.
 */
#include "stock/ui/UntCK_GoodsDbDetail.h"

namespace lumba::stock {

TFrmCK_GoodsDbDetail::TFrmCK_GoodsDbDetail(AppContext &ctx, QWidget *parent)
    : StockBillWindow(ctx, *StockBillKind::find(QStringLiteral("DB")), parent)
{
}

} // namespace lumba::stock

#include "moc_UntCK_GoodsDbDetail.cpp"
