/*
 * The drill-down window opened from the department requisition summary. It shares the
 * StockDrillDown::DepartmentGoods drill with that summary, so it receives a department and goods
 * item. It lists their lines with these columns.
 */
#include "stock/ui/UntCK_GoodsByDrawDetail.h"

namespace lumba::stock {

// The columns put the department first and add a bill-kind column from drawKind. Quantity comes
// before the unit, followed by the cost price and the amount.
TFrmCK_GoodsByDrawDetail::TFrmCK_GoodsByDrawDetail(AppContext &ctx, QWidget *parent)
    : PurchaseReportWindow(ctx, parent,
        {.role = PurchaseReportWindow::Role::DrillDown,
            .objectName = QStringLiteral("TFrmCK_GoodsByDrawDetail"),
            .page = QStringLiteral("领料明细"),
            .caption = QStringLiteral(">>部门领料明细表 "),
            .printTitle = QStringLiteral("部门领料明细表"),
            .lineColumns = {reportcol::lineText(QStringLiteral("部门"), &StockLineRow::DepartmentName),
                reportcol::lineText(QStringLiteral("开单日期"), &StockLineRow::CreateDate),
                reportcol::lineText(QStringLiteral("开单单号"), &StockLineRow::BillID),
                reportcol::drawKind(QStringLiteral("单据类型")),
                reportcol::lineText(QStringLiteral("货品编码"), &StockLineRow::GoodsID),
                reportcol::lineText(QStringLiteral("品名规格"), &StockLineRow::GoodsName),
                reportcol::lineFigure(QStringLiteral("数量"), &StockLineRow::RealNumber),
                reportcol::lineText(QStringLiteral("单位"), &StockLineRow::UnitID),
                reportcol::lineFigure(QStringLiteral("成本价"), &StockLineRow::Price),
                reportcol::lineFigure(QStringLiteral("金额"), &StockLineRow::SumMoney)},
            .drill = StockDrillDown::DepartmentGoods})
{
}

} // namespace lumba::stock

#include "moc_UntCK_GoodsByDrawDetail.cpp"
