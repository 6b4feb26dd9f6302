/*
 * Shows two read-only grids on two tabs: goods above their upper stock limit on the first and
 * goods below their lower limit on the second. Both are filled once from stockAlerts on first
 * show. The tool bar buttons are renamed and act on whichever tab is active: warehouse detail,
 * print preview and export. Double-clicking a row opens the same warehouse detail for that goods.
 */
#include "stock/ui/UntCK_StockpileAlert.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/reports/GridPrinter.h"
#include "stock/ui/StockReportWidgets.h"
#include "stock/ui/StockTrees.h"
#include "stock/ui/UntCK_GoodsByGoodsID.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba::stock {

namespace {

QList<RowColumn<StockpileRow>> alertColumns(bool upper)
{
    // A goods with no limit set shows a default Money() in the limit column instead of an empty
    // cell.
    const auto limit = [upper](const StockpileRow &r) {
        const std::optional<Money> l = upper ? r.HighNumber : r.LowerNumber;
        return l.value_or(Money());
    };
    return {textOf(QStringLiteral("货品编码"), &StockpileRow::GoodsID),
            textOf(QStringLiteral("品名规格"), &StockpileRow::GoodsName),
            textOf(QStringLiteral("货品种类"), &StockpileRow::GoodsTypeName),
            textOf(QStringLiteral("单位"), &StockpileRow::UnitID),
            figureOf(QStringLiteral("实际库存"), &StockpileRow::RealNumber, 4),
            figureOf<StockpileRow>(upper ? QStringLiteral("库存上限") : QStringLiteral("库存下限"), limit, 4)};
}

} // namespace

TFrmCK_StockpileAlert::TFrmCK_StockpileAlert(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCK_StockpileAlert"));
    setWindowTitle(QStringLiteral("库存报警"));
    resize(1000, 640);
    btnAdd->setText(QStringLiteral("分仓库存明细"));
    BtnSave->setText(QStringLiteral("打印"));
    btnDel->setText(QStringLiteral("导出"));
    pgc->setTabText(0, QStringLiteral("上限溢出"));
    TabSheet2 = new QWidget(pgc);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    pgc->addTab(TabSheet2, QStringLiteral("下限溢出"));
    // Builds one tab. It gives the sheet a layout, a report grid and a row model whose rows are
    // keyed by GoodsID, and writes the model through the out-pointer so m_up and m_down are set
    // before any slot uses them. The models are children of the window.
    const auto page = [this](QWidget *sheet, const QString &name, bool upper, RowTableModel<StockpileRow> **model) {
        auto *layout = new QVBoxLayout(sheet);
        QTableView *grid = stockReportGrid(sheet, name);
        *model = new RowTableModel<StockpileRow>(alertColumns(upper), [](const StockpileRow &r) { return r.GoodsID; }, this);
        grid->setModel(*model);
        layout->addWidget(grid);
        return grid;
    };
    // TabSheet1 is the base window's first tab, renamed "上限溢出" above. The second sheet is created
    // here.
    UpDataGrid = page(TabSheet1, QStringLiteral("UpDataGrid"), true, &m_up);
    DownDataGrid = page(TabSheet2, QStringLiteral("DownDataGrid"), false, &m_down);
    connect(btnAdd, &QPushButton::clicked, this, &TFrmCK_StockpileAlert::btnAddClick);
    connect(UpDataGrid, &QTableView::doubleClicked, this, &TFrmCK_StockpileAlert::UpDataGridDblClick);
    connect(DownDataGrid, &QTableView::doubleClicked, this, &TFrmCK_StockpileAlert::DownDataGridDblClick);
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    connect(btnDel, &QPushButton::clicked, this, &TFrmCK_StockpileAlert::btnDelClick);
}

void TFrmCK_StockpileAlert::firstShow()
{
    StockAlerts alerts;
    // If the read fails, it is logged and alerts stays default-constructed, so both grids open
    // empty.
    runQuietly(QStringLiteral("stock alert"), [&] { alerts = stockAlerts(db()); });
    m_up->setRows(alerts.above);
    m_down->setRows(alerts.below);
    for (QTableView *g : {UpDataGrid, DownDataGrid}) {
        g->resizeColumnsToContents();
        // The first row is selected only when the grid has rows, so the detail buttons act on a
        // real row from the start.
        if (g->model()->rowCount() > 0)
            selectGridRow(g, 0);
    }
}

bool TFrmCK_StockpileAlert::upperPage() const
{
    // Tab 0 is the upper-limit page; any other index counts as the lower-limit page.
    return pgc->currentIndex() == 0;
}

void TFrmCK_StockpileAlert::showGoods(QTableView *grid, const RowTableModel<StockpileRow> &model)
{
    const int r = gridRow(grid);
    // No selection (-1) or a row the model no longer holds does nothing.
    if (r < 0 || !model.isRow(r))
        return;
    // The detail window lives on the stack. ShowModal returns only after it closes, and the window
    // is destroyed when this method returns.
    TFrmCK_GoodsByGoodsID w(context(), this);
    w.GoodsID = model.row(r).GoodsID;
    w.ShowModal();
}

void TFrmCK_StockpileAlert::btnAddClick()
{
    if (upperPage())
        showGoods(UpDataGrid, *m_up);
    else
        showGoods(DownDataGrid, *m_down);
}

void TFrmCK_StockpileAlert::UpDataGridDblClick()
{
    showGoods(UpDataGrid, *m_up);
}

void TFrmCK_StockpileAlert::DownDataGridDblClick()
{
    showGoods(DownDataGrid, *m_down);
}

QString TFrmCK_StockpileAlert::BtnSaveClick()
{
    if (upperPage())
        return previewGrid(context(), this, *m_up, {QStringLiteral("货品库存上溢报警报表")});
    return previewGrid(context(), this, *m_down, {QStringLiteral("货品库存下溢报警报表")});
}

void TFrmCK_StockpileAlert::btnDelClick()
{
    // Exports the model of the active tab.
    ExportGridToFile(upperPage() ? m_up : m_down);
}

void TFrmCK_StockpileAlert::FormClose(QCloseEvent *e)
{
    // Forwards straight to the base class, because this class's own closeEvent calls FormClose;
    // calling closeEvent here would loop.
    TFrmPub_UntRightMain::closeEvent(e);
}

} // namespace lumba::stock

#include "moc_UntCK_StockpileAlert.cpp"
