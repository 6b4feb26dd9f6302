/*
 * Sets up PurchaseReportWindow in its DrillDown role with the supplier line columns. It shares the
 * ProviderGoods drill with the summary window, which opens it by object name.
 */
#include "stock/ui/UntCK_GoodsByProviderDetail.h"

namespace lumba::stock {

TFrmCK_GoodsByProviderDetail::TFrmCK_GoodsByProviderDetail(AppContext &ctx, QWidget *parent)
    : PurchaseReportWindow(ctx, parent,
        {.role = PurchaseReportWindow::Role::DrillDown,
            .objectName = QStringLiteral("TFrmCK_GoodsByProviderDetail"),
            .page = QStringLiteral("供货明细"),
            .caption = QStringLiteral(">>供应商供货明细表 "),
            .printTitle = QStringLiteral("供应商供货明细表"),
            .lineColumns = reportcol::supplierLines(),
            .drill = StockDrillDown::ProviderGoods})
{
}

} // namespace lumba::stock

#include "moc_UntCK_GoodsByProviderDetail.cpp"
