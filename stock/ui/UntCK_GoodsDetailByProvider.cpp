/*
 * Configures the shared purchase report window as a line report by supplier, using the supplier
 * line columns and the GoodsDetailByProvider query; all behaviour comes from PurchaseReportWindow.
 */
#include "stock/ui/UntCK_GoodsDetailByProvider.h"

namespace lumba::stock {

TFrmCK_GoodsDetailByProvider::TFrmCK_GoodsDetailByProvider(AppContext &ctx, QWidget *parent)
    : PurchaseReportWindow(ctx, parent,
        {.role = PurchaseReportWindow::Role::Lines,
            .objectName = QStringLiteral("TFrmCK_GoodsDetailByProvider"),
            .page = QStringLiteral("供应商供货明细"),
            .caption = QStringLiteral(">>供应商供货明细表 "),
            .printTitle = QStringLiteral("供应商供货明细表"),
            .kind = StockQueryKind::GoodsDetailByProvider,
            .lineColumns = reportcol::supplierLines()})
{
}

} // namespace lumba::stock

#include "moc_UntCK_GoodsDetailByProvider.cpp"
