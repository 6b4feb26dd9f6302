/*
 * The drill-down window opened from the per-person requisition summary. It shares the
 * StockDrillDown::PersonGoods drill with that summary, so it lists the lines of one person and
 * goods item.
 */
#include "stock/ui/UntCK_GoodsByDrawPersonDetail.h"

namespace lumba::stock {

// Unlike the department detail, there is no bill-kind column, and the cost price comes before the
// quantity.
TFrmCK_GoodsByDrawPersonDetail::TFrmCK_GoodsByDrawPersonDetail(AppContext &ctx, QWidget *parent)
    : PurchaseReportWindow(ctx, parent,
        {.role = PurchaseReportWindow::Role::DrillDown,
            .objectName = QStringLiteral("TFrmCK_GoodsByDrawPersonDetail"),
            .page = QStringLiteral("领料明细"),
            .caption = QStringLiteral(">>员工领料明细表 "),
            .printTitle = QStringLiteral("员工领料明细表"),
            .lineColumns = {reportcol::lineText(QStringLiteral("领料人"), &StockLineRow::LinkOperator),
                reportcol::lineText(QStringLiteral("开单日期"), &StockLineRow::CreateDate),
                reportcol::lineText(QStringLiteral("开单单号"), &StockLineRow::BillID),
                reportcol::lineText(QStringLiteral("货品编码"), &StockLineRow::GoodsID),
                reportcol::lineText(QStringLiteral("品名规格"), &StockLineRow::GoodsName),
                reportcol::lineText(QStringLiteral("单位"), &StockLineRow::UnitID),
                reportcol::lineFigure(QStringLiteral("成本价"), &StockLineRow::Price),
                reportcol::lineFigure(QStringLiteral("数量"), &StockLineRow::RealNumber),
                reportcol::lineFigure(QStringLiteral("金额"), &StockLineRow::SumMoney)},
            .drill = StockDrillDown::PersonGoods})
{
}

} // namespace lumba::stock

#include "moc_UntCK_GoodsByDrawPersonDetail.cpp"
