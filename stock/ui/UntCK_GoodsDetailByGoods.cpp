/*
 * Configures the shared purchase report window as a line report by goods, using the goods line
 * columns and the GoodsDetailByGoods query; all behaviour comes from PurchaseReportWindow.
 */
#include "stock/ui/UntCK_GoodsDetailByGoods.h"

namespace lumba::stock {

TFrmCK_GoodsDetailByGoods::TFrmCK_GoodsDetailByGoods(AppContext &ctx, QWidget *parent)
    : PurchaseReportWindow(ctx, parent,
        {.role = PurchaseReportWindow::Role::Lines,
            .objectName = QStringLiteral("TFrmCK_GoodsDetailByGoods"),
            .page = QStringLiteral("商品采购明细"),
            .caption = QStringLiteral(">>货品采购明细表 "),
            .printTitle = QStringLiteral("货品采购明细表"),
            .kind = StockQueryKind::GoodsDetailByGoods,
            .lineColumns = reportcol::goodsLines(true)})
{
}

} // namespace lumba::stock

#include "moc_UntCK_GoodsDetailByGoods.cpp"
