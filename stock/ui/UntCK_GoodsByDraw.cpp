/*
 * A summary report configured entirely through options. Rows are grouped by the department name
 * and goods. Drilling into a row opens the window named TFrmCK_GoodsByDrawDetail with the
 * DepartmentGoods drill, the same drill that window declares.
 */
#include "stock/ui/UntCK_GoodsByDraw.h"

namespace lumba::stock {

TFrmCK_GoodsByDraw::TFrmCK_GoodsByDraw(AppContext &ctx, QWidget *parent)
    : PurchaseReportWindow(ctx, parent,
        {.role = PurchaseReportWindow::Role::Summary,
            .objectName = QStringLiteral("TFrmCK_GoodsByDraw"),
            .page = QStringLiteral("按领料部门分类"),
            .caption = QStringLiteral(">> 部门领料汇总表 "),
            .printTitle = QStringLiteral("部门领料汇总表"),
            .detailCaption = QStringLiteral("领料明细"),
            .kind = StockQueryKind::DrawByDeptment,
            .summaryColumns = reportcol::drawSummary(
                QStringLiteral("领料部门"), &StockSummaryRow::DepartmentName, QStringLiteral("货品名称")),
            .drillWindow = QStringLiteral("TFrmCK_GoodsByDrawDetail"),
            .drill = StockDrillDown::DepartmentGoods})
{
}

} // namespace lumba::stock

#include "moc_UntCK_GoodsByDraw.cpp"
