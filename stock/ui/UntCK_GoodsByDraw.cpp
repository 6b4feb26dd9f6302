#include "stock/ui/UntCK_GoodsByDraw.h"

namespace lumba::stock {

namespace {

PurchaseReportWindow::Setup setupOfGoodsByDraw()
{
    PurchaseReportWindow::Setup s;
    using Role = PurchaseReportWindow::Role;
    s.role = Role::Summary;
    s.objectName = QStringLiteral("TFrmCK_GoodsByDraw");
    s.page = QStringLiteral("按领料部门分类");
    s.caption = QStringLiteral(">> 部门领料汇总表 ");
    s.printTitle = QStringLiteral("部门领料汇总表");
    s.detailCaption = QStringLiteral("领料明细");
    s.kind = StockQueryKind::DrawByDeptment;
    s.summaryColumns = {reportcol::summaryText(QStringLiteral("领料部门"), &StockSummaryRow::DepartmentName),
                        reportcol::summaryText(QStringLiteral("货品编码"), &StockSummaryRow::GoodsID),
                        reportcol::summaryText(QStringLiteral("货品名称"), &StockSummaryRow::GoodsName),
                        reportcol::summaryText(QStringLiteral("单位"), &StockSummaryRow::UnitID),
                        reportcol::summaryFigure(QStringLiteral("数量"), &StockSummaryRow::SumRealNumber),
                        reportcol::summaryFigure(QStringLiteral("折算金额"), &StockSummaryRow::BillSumMoney)};
    s.drillWindow = QStringLiteral("TFrmCK_GoodsByDrawDetail");
    s.drill = StockDrillDown::DepartmentGoods;
    return s;
}

} // namespace

TFrmCK_GoodsByDraw::TFrmCK_GoodsByDraw(AppContext &ctx, QWidget *parent) : PurchaseReportWindow(ctx, parent, setupOfGoodsByDraw()) {}

} // namespace lumba::stock
