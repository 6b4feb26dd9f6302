/*
 * A stock bill window for the kind found under the code "BS", with all behaviour inherited.
 */
#include "stock/ui/UntCK_GoodsBsDetail.h"

namespace lumba::stock {

TFrmCK_GoodsBsDetail::TFrmCK_GoodsBsDetail(AppContext &ctx, QWidget *parent)
    : StockBillWindow(ctx, *StockBillKind::find(QStringLiteral("BS")), parent)
{
}

} // namespace lumba::stock

#include "moc_UntCK_GoodsBsDetail.cpp"
