#include "stock/ui/UntCK_GoodsByDrawPerson.h"

namespace lumba::stock {

namespace {

PurchaseReportWindow::Setup setupOfGoodsByDrawPerson()
{
    PurchaseReportWindow::Setup s;
    using Role = PurchaseReportWindow::Role;
    s.role = Role::Summary;
    s.objectName = QStringLiteral("TFrmCK_GoodsByDrawPerson");
    s.page = QStringLiteral("按领料人分类");
    s.caption = QStringLiteral(">>员工领料汇总表 ");
    s.printTitle = QStringLiteral("员工领料汇总表");
    s.detailCaption = QStringLiteral("领料明细");
    s.kind = StockQueryKind::DrawByPerson;
    s.summaryColumns = {reportcol::summaryText(QStringLiteral("领料人"), &StockSummaryRow::LinkOperator),
                        reportcol::summaryText(QStringLiteral("货品编码"), &StockSummaryRow::GoodsID),
                        reportcol::summaryText(QStringLiteral("品名规格"), &StockSummaryRow::GoodsName),
                        reportcol::summaryText(QStringLiteral("单位"), &StockSummaryRow::UnitID),
                        reportcol::summaryFigure(QStringLiteral("数量"), &StockSummaryRow::SumRealNumber),
                        reportcol::summaryFigure(QStringLiteral("折算金额"), &StockSummaryRow::BillSumMoney)};
    s.drillWindow = QStringLiteral("TFrmCK_GoodsByDrawPersonDetail");
    s.drill = StockDrillDown::PersonGoods;
    return s;
}

} // namespace

TFrmCK_GoodsByDrawPerson::TFrmCK_GoodsByDrawPerson(AppContext &ctx, QWidget *parent) : PurchaseReportWindow(ctx, parent, setupOfGoodsByDrawPerson()) {}

} // namespace lumba::stock
