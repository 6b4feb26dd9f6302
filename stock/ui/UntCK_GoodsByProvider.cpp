/*
 * Sets up the supplier purchase summary entirely through PurchaseReportWindow's options: the
 * Summary role, the GoodsByProvider query, and four text columns (supplier, code, name and unit)
 * followed by the purchase figures with an average price column.
 */
#include "stock/ui/UntCK_GoodsByProvider.h"

namespace lumba::stock {

// drillWindow names the detail window by the object name that TFrmCK_GoodsByProviderDetail sets
// for itself, and both windows use the ProviderGoods drill.
TFrmCK_GoodsByProvider::TFrmCK_GoodsByProvider(AppContext &ctx, QWidget *parent)
    : PurchaseReportWindow(ctx, parent,
        {.role = PurchaseReportWindow::Role::Summary,
            .objectName = QStringLiteral("TFrmCK_GoodsByProvider"),
            .page = QStringLiteral("供应商供货汇总"),
            .caption = QStringLiteral(">>供应商供货汇总表 "),
            .printTitle = QStringLiteral("供应商供货汇总表"),
            .detailCaption = QStringLiteral("供货明细"),
            .kind = StockQueryKind::GoodsByProvider,
            .summaryColumns = QList<RowColumn<StockSummaryRow>> {reportcol::summaryText(QStringLiteral("供应商"),
                                                                     &StockSummaryRow::ProviderName),
                                  reportcol::summaryText(QStringLiteral("货品编码"), &StockSummaryRow::GoodsID),
                                  reportcol::summaryText(QStringLiteral("品名规格"), &StockSummaryRow::GoodsName),
                                  reportcol::summaryText(QStringLiteral("单位"), &StockSummaryRow::UnitID)}
                + reportcol::purchaseFigures(QStringLiteral("均价")),
            .drillWindow = QStringLiteral("TFrmCK_GoodsByProviderDetail"),
            .drill = StockDrillDown::ProviderGoods,
            .gridHint = QStringLiteral("双击记录可以查看供货明细")})
{
}

} // namespace lumba::stock

#include "moc_UntCK_GoodsByProvider.cpp"
