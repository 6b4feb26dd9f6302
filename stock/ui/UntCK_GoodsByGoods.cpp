/*
 * A goods purchase summary configured only through options. It shows one row per goods item.
 */
#include "stock/ui/UntCK_GoodsByGoods.h"

namespace lumba::stock {

// The code, name and unit columns are followed by the purchase figures from purchaseFigures, whose
// price column is labelled "平均单价". Drilling opens TFrmCK_GoodsByGoodsDetail with the Goods drill.
TFrmCK_GoodsByGoods::TFrmCK_GoodsByGoods(AppContext &ctx, QWidget *parent)
    : PurchaseReportWindow(ctx, parent,
        {.role = PurchaseReportWindow::Role::Summary,
            .objectName = QStringLiteral("TFrmCK_GoodsByGoods"),
            .page = QStringLiteral("商品采购汇总"),
            .caption = QStringLiteral(">>货品采购汇总表 "),
            .printTitle = QStringLiteral("货品采购汇总表"),
            .detailCaption = QStringLiteral("采购明细"),
            .kind = StockQueryKind::GoodsByGoods,
            .summaryColumns = QList<RowColumn<StockSummaryRow>> {reportcol::summaryText(QStringLiteral("货品编码"),
                                                                     &StockSummaryRow::GoodsID),
                                  reportcol::summaryText(QStringLiteral("品名规格"), &StockSummaryRow::GoodsName),
                                  reportcol::summaryText(QStringLiteral("单位"), &StockSummaryRow::UnitID)}
                + reportcol::purchaseFigures(QStringLiteral("平均单价")),
            .drillWindow = QStringLiteral("TFrmCK_GoodsByGoodsDetail"),
            .drill = StockDrillDown::Goods})
{
}

} // namespace lumba::stock

#include "moc_UntCK_GoodsByGoods.cpp"
