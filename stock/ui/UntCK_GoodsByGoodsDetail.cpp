/*
 * The drill-down window opened from the goods purchase summary through the shared Goods drill. Its
 * columns come from reportcol::goodsLines called with false.
 */
#include "stock/ui/UntCK_GoodsByGoodsDetail.h"

namespace lumba::stock {

TFrmCK_GoodsByGoodsDetail::TFrmCK_GoodsByGoodsDetail(AppContext &ctx, QWidget *parent)
    : PurchaseReportWindow(ctx, parent,
        {.role = PurchaseReportWindow::Role::DrillDown,
            .objectName = QStringLiteral("TFrmCK_GoodsByGoodsDetail"),
            .page = QStringLiteral("采购明细"),
            .caption = QStringLiteral(">>货品采购明细表 "),
            .printTitle = QStringLiteral("货品采购明细表"),
            .lineColumns = reportcol::goodsLines(false),
            .drill = StockDrillDown::Goods})
{
}

} // namespace lumba::stock

#include "moc_UntCK_GoodsByGoodsDetail.cpp"
