/*
 * A summary report configured only through options. It groups rows by the person in LinkOperator
 * and the goods. Drilling into a row opens TFrmCK_GoodsByDrawPersonDetail with the PersonGoods
 * drill.
 */
#include "stock/ui/UntCK_GoodsByDrawPerson.h"

namespace lumba::stock {

TFrmCK_GoodsByDrawPerson::TFrmCK_GoodsByDrawPerson(AppContext &ctx, QWidget *parent)
    : PurchaseReportWindow(ctx, parent,
        {.role = PurchaseReportWindow::Role::Summary,
            .objectName = QStringLiteral("TFrmCK_GoodsByDrawPerson"),
            .page = QStringLiteral("按领料人分类"),
            .caption = QStringLiteral(">>员工领料汇总表 "),
            .printTitle = QStringLiteral("员工领料汇总表"),
            .detailCaption = QStringLiteral("领料明细"),
            .kind = StockQueryKind::DrawByPerson,
            .summaryColumns = reportcol::drawSummary(
                QStringLiteral("领料人"), &StockSummaryRow::LinkOperator, QStringLiteral("品名规格")),
            .drillWindow = QStringLiteral("TFrmCK_GoodsByDrawPersonDetail"),
            .drill = StockDrillDown::PersonGoods})
{
}

} // namespace lumba::stock

#include "moc_UntCK_GoodsByDrawPerson.cpp"
