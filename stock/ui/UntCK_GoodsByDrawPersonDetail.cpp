#include "stock/ui/UntCK_GoodsByDrawPersonDetail.h"

namespace lumba::stock {

namespace {

PurchaseReportWindow::Setup setupOfGoodsByDrawPersonDetail()
{
    PurchaseReportWindow::Setup s;
    using Role = PurchaseReportWindow::Role;
    s.role = Role::DrillDown;
    s.objectName = QStringLiteral("TFrmCK_GoodsByDrawPersonDetail");
    s.page = QStringLiteral("领料明细");
    s.caption = QStringLiteral(">>员工领料明细表 ");
    s.printTitle = QStringLiteral("员工领料明细表");
    s.lineColumns = {reportcol::lineText(QStringLiteral("领料人"), &StockLineRow::LinkOperator),
                     reportcol::lineText(QStringLiteral("开单日期"), &StockLineRow::CreateDate),
                     reportcol::lineText(QStringLiteral("开单单号"), &StockLineRow::BillID),
                     reportcol::lineText(QStringLiteral("货品编码"), &StockLineRow::GoodsID),
                     reportcol::lineText(QStringLiteral("品名规格"), &StockLineRow::GoodsName),
                     reportcol::lineText(QStringLiteral("单位"), &StockLineRow::UnitID),
                     reportcol::lineFigure(QStringLiteral("成本价"), &StockLineRow::Price),
                     reportcol::lineFigure(QStringLiteral("数量"), &StockLineRow::RealNumber),
                     reportcol::lineFigure(QStringLiteral("金额"), &StockLineRow::SumMoney)};
    s.drill = StockDrillDown::PersonGoods;
    return s;
}

} // namespace

TFrmCK_GoodsByDrawPersonDetail::TFrmCK_GoodsByDrawPersonDetail(AppContext &ctx, QWidget *parent) : PurchaseReportWindow(ctx, parent, setupOfGoodsByDrawPersonDetail()) {}

} // namespace lumba::stock
