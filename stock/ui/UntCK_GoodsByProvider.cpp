#include "stock/ui/UntCK_GoodsByProvider.h"

namespace lumba::stock {

namespace {

PurchaseReportWindow::Setup setupOfGoodsByProvider()
{
    PurchaseReportWindow::Setup s;
    using Role = PurchaseReportWindow::Role;
    s.role = Role::Summary;
    s.objectName = QStringLiteral("TFrmCK_GoodsByProvider");
    s.page = QStringLiteral("供应商供货汇总");
    s.caption = QStringLiteral(">>供应商供货汇总表 ");
    s.printTitle = QStringLiteral("供应商供货汇总表");
    s.detailCaption = QStringLiteral("供货明细");
    s.kind = StockQueryKind::GoodsByProvider;
    s.summaryColumns = {reportcol::summaryText(QStringLiteral("供应商"), &StockSummaryRow::ProviderName),
                        reportcol::summaryText(QStringLiteral("货品编码"), &StockSummaryRow::GoodsID),
                        reportcol::summaryText(QStringLiteral("品名规格"), &StockSummaryRow::GoodsName),
                        reportcol::summaryText(QStringLiteral("单位"), &StockSummaryRow::UnitID),
                        reportcol::summaryFigure(QStringLiteral("数量"), &StockSummaryRow::SumRealNumber),
                        reportcol::avgPrice(QStringLiteral("均价")),
                        reportcol::summaryFigure(QStringLiteral("进货货款"), &StockSummaryRow::SumGoodsMoney),
                        reportcol::summaryFigure(QStringLiteral("折扣金额"), &StockSummaryRow::SumAgioMoney),
                        reportcol::summaryFigure(QStringLiteral("实际金额"), &StockSummaryRow::BillSumMoney)};
    s.drillWindow = QStringLiteral("TFrmCK_GoodsByProviderDetail");
    s.drill = StockDrillDown::ProviderGoods;
    s.gridHint = QStringLiteral("双击记录可以查看供货明细");
    return s;
}

} // namespace

TFrmCK_GoodsByProvider::TFrmCK_GoodsByProvider(AppContext &ctx, QWidget *parent) : PurchaseReportWindow(ctx, parent, setupOfGoodsByProvider()) {}

} // namespace lumba::stock
