/*
 * Builds the shared stock view: a tree of nodes on the left and, on the right, the goods search
 * boxes, a grid of stockpile rows and a footer with their amount total. Choosing a node calls the
 * subclass's nodeChosen, which hands its rows to setLoaded. The rows are kept whole in m_loaded,
 * and each edit of the code or name box filters them again into the model, recomputes the total
 * and selects the first row. The buttons open the current goods' distribution, and print or export
 * the rows shown.
 */
#include "stock/ui/StockViewWindow.h"
#include "core/DataModules.h"
#include "core/ui/GridFooter.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/reports/GridPrinter.h"
#include "stock/ReportRows.h"
#include "stock/ui/StockReportWidgets.h"
#include "stock/ui/StockTrees.h"
#include "stock/ui/UntCK_GoodsByGoodsID.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumba::stock {

StockViewWindow::StockViewWindow(AppContext &ctx, QWidget *parent, const QString &page, const QString &treeCaption,
                                 QList<RowColumn<StockpileRow>> columns, int amountColumn)
    : TFrmPub_UntRightMain(ctx, parent), m_amountColumn(amountColumn)
{
    resize(1000, 640);
    // The base window's add, save and delete buttons are reused under new captions: add opens the
    // goods detail, save prints and delete exports.
    btnAdd->setText(QStringLiteral("物品库存明细"));
    BtnSave->setText(QStringLiteral("打印"));
    btnDel->setText(QStringLiteral("导出"));
    pgc->setTabText(0, page);
    auto *layout = new QHBoxLayout(TabSheet1);
    auto *split = new QSplitter(Qt::Horizontal, TabSheet1);
    tv = new QTreeWidget(split);
    tv->setObjectName(QStringLiteral("tv"));
    styleStockTree(tv);
    split->addWidget(stockBox(treeCaption, split, tv));

    auto *right = new QWidget(split);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    const GoodsSearchBoxes boxes =
        goodsSearchBoxes(right, QString(), QStringLiteral("货品编码"), QStringLiteral("货品名称"));
    EdtGoodsID = boxes.EdtGoodsID;
    EdtGoodsName = boxes.EdtGoodsName;
    rightLayout->addWidget(boxes.row);
    DataGrid = stockReportGrid(right, QStringLiteral("DataGrid"));
    // The second argument gives each row's GoodsID as its key in the model.
    m_model = new RowTableModel<StockpileRow>(std::move(columns), [](const StockpileRow &r) { return r.GoodsID; }, this);
    DataGrid->setModel(m_model);
    // The columns take their contents' width, so that the footer's sums
    // stand whole under them.
    DataGrid->horizontalHeader()->setStretchLastSection(false);
    footer = new GridFooter(DataGrid, right, QStringLiteral("footer"));
    rightLayout->addWidget(DataGrid, 1);
    rightLayout->addWidget(footer);
    split->addWidget(right);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    // Starting widths are 230 for the tree box and 740 for the list. Because of the stretch
    // factors, later resizing goes to the list only.
    split->setSizes({230, 740});
    layout->addWidget(split);
    // The footer gets an empty total before any node is chosen, so its label shows from the start.
    showAmountFooter(footer, m_model->columnCount(), m_amountColumn, {});

    // Only the new current item is used; the previous item that the signal also passes is ignored.
    connect(tv, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { tvChange(item); });
    connect(EdtGoodsID, &QLineEdit::textChanged, this, &StockViewWindow::EdtGoodsIDChange);
    connect(EdtGoodsName, &QLineEdit::textChanged, this, &StockViewWindow::EdtGoodsNameChange);
    connect(btnAdd, &QPushButton::clicked, this, &StockViewWindow::btnAddClick);
    connect(DataGrid, &QTableView::doubleClicked, this, &StockViewWindow::DataGridDblClick);
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    connect(btnDel, &QPushButton::clicked, this, &StockViewWindow::btnDelClick);
}

void StockViewWindow::tvChange(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // Expanding the chosen node shows its children.
    item->setExpanded(true);
    const QString key = stockNodeKey(item);
    const QString text = item->text(0);
    // A failed read is logged; the list stays as it was, without a message.
    runQuietly(QStringLiteral("stock view node"), [&] { nodeChosen(key, text); });
}

void StockViewWindow::setLoaded(QList<StockpileRow> rows)
{
    m_loaded = std::move(rows);
    showFiltered();
}

void StockViewWindow::showFiltered()
{
    // Filtering always starts from the full loaded list, so clearing a box brings the rows back
    // without reading the database again.
    const QList<StockpileRow> shown = filteredByBox(m_loaded, m_filterBox, EdtGoodsID->text(), EdtGoodsName->text());
    m_model->setRows(shown);
    Money total;
    for (const StockpileRow &r : shown)
        total += r.value();
    showAmountFooter(footer, m_model->columnCount(), m_amountColumn, total);
    // Columns are resized before the footer is fitted, so the footer takes the new widths.
    DataGrid->resizeColumnsToContents();
    footer->fitColumns();
    if (!shown.isEmpty())
        selectGridRow(DataGrid, 0);
}

void StockViewWindow::EdtGoodsIDChange()
{
    // Each box records itself as the last one typed into before the list is filtered again.
    m_filterBox = FilterBox::Code;
    showFiltered();
}

void StockViewWindow::EdtGoodsNameChange()
{
    m_filterBox = FilterBox::Name;
    showFiltered();
}

void StockViewWindow::btnAddClick()
{
    const int r = gridRow(DataGrid);
    // isRow guards against a row index the model does not hold.
    if (r < 0 || !m_model->isRow(r))
        return;
    TFrmCK_GoodsByGoodsID w(context(), this);
    // The detail window is given only the goods code and runs modally over this window.
    w.GoodsID = m_model->row(r).GoodsID;
    w.ShowModal();
}

void StockViewWindow::DataGridDblClick()
{
    btnAddClick();
}

QString StockViewWindow::BtnSaveClick()
{
    // The second title line is left empty. previewGrid's answer is passed back to the caller.
    return previewGrid(context(), this, *m_model, {printTitle(), QString()});
}

void StockViewWindow::btnDelClick()
{
    // Exports the model, which holds only the rows left after filtering.
    ExportGridToFile(m_model);
}

void StockViewWindow::FormClose(QCloseEvent *e)
{
    // closeEvent calls this method, so it must call the base class's closeEvent directly; calling
    // this class's closeEvent would recurse.
    TFrmPub_UntRightMain::closeEvent(e);
}

} // namespace lumba::stock

#include "moc_StockViewWindow.cpp"
