#include "stock/ui/UntCK_GoodsByProviderDetail.h"

namespace lumba::stock {

namespace {

PurchaseReportWindow::Setup setupOfGoodsByProviderDetail()
{
    PurchaseReportWindow::Setup s;
    using Role = PurchaseReportWindow::Role;
    s.role = Role::DrillDown;
    s.objectName = QStringLiteral("TFrmCK_GoodsByProviderDetail");
    s.page = QStringLiteral("供货明细");
    s.caption = QStringLiteral(">>供应商供货明细表 ");
    s.printTitle = QStringLiteral("供应商供货明细表");
    s.lineColumns = {reportcol::lineText(QStringLiteral("供应商"), &StockLineRow::ProviderName),
                     reportcol::lineText(QStringLiteral("单据类型"), &StockLineRow::BillMemo),
                     reportcol::lineText(QStringLiteral("开单日期"), &StockLineRow::CreateDate),
                     reportcol::lineText(QStringLiteral("开单单号"), &StockLineRow::BillID),
                     reportcol::lineText(QStringLiteral("货品编码"), &StockLineRow::GoodsID),
                     reportcol::lineText(QStringLiteral("品名规格"), &StockLineRow::GoodsName),
                     reportcol::lineText(QStringLiteral("单位"), &StockLineRow::UnitID),
                     reportcol::lineFigure(QStringLiteral("单价"), &StockLineRow::Price),
                     reportcol::lineFigure(QStringLiteral("数量"), &StockLineRow::RealNumber),
                     reportcol::lineFigure(QStringLiteral("折扣率"), &StockLineRow::AgioRate),
                     reportcol::lineFigure(QStringLiteral("进货货款"), &StockLineRow::GoodsMoney),
                     reportcol::lineFigure(QStringLiteral("实际金额"), &StockLineRow::SumMoney)};
    s.drill = StockDrillDown::ProviderGoods;
    return s;
}

} // namespace

TFrmCK_GoodsByProviderDetail::TFrmCK_GoodsByProviderDetail(AppContext &ctx, QWidget *parent) : PurchaseReportWindow(ctx, parent, setupOfGoodsByProviderDetail()) {}

} // namespace lumba::stock
