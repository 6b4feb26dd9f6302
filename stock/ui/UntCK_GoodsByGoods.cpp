#include "stock/ui/UntCK_GoodsByGoods.h"

namespace lumba::stock {

namespace {

PurchaseReportWindow::Setup setupOfGoodsByGoods()
{
    PurchaseReportWindow::Setup s;
    using Role = PurchaseReportWindow::Role;
    s.role = Role::Summary;
    s.objectName = QStringLiteral("TFrmCK_GoodsByGoods");
    s.page = QStringLiteral("商品采购汇总");
    s.caption = QStringLiteral(">>货品采购汇总表 ");
    s.printTitle = QStringLiteral("货品采购汇总表");
    s.detailCaption = QStringLiteral("采购明细");
    s.kind = StockQueryKind::GoodsByGoods;
    s.summaryColumns = {reportcol::summaryText(QStringLiteral("货品编码"), &StockSummaryRow::GoodsID),
                        reportcol::summaryText(QStringLiteral("品名规格"), &StockSummaryRow::GoodsName),
                        reportcol::summaryText(QStringLiteral("单位"), &StockSummaryRow::UnitID),
                        reportcol::summaryFigure(QStringLiteral("数量"), &StockSummaryRow::SumRealNumber),
                        reportcol::avgPrice(QStringLiteral("平均单价")),
                        reportcol::summaryFigure(QStringLiteral("进货货款"), &StockSummaryRow::SumGoodsMoney),
                        reportcol::summaryFigure(QStringLiteral("折扣金额"), &StockSummaryRow::SumAgioMoney),
                        reportcol::summaryFigure(QStringLiteral("实际金额"), &StockSummaryRow::BillSumMoney)};
    s.drillWindow = QStringLiteral("TFrmCK_GoodsByGoodsDetail");
    s.drill = StockDrillDown::Goods;
    return s;
}

} // namespace

TFrmCK_GoodsByGoods::TFrmCK_GoodsByGoods(AppContext &ctx, QWidget *parent) : PurchaseReportWindow(ctx, parent, setupOfGoodsByGoods()) {}

} // namespace lumba::stock
