/*
 * Lists goods purchase prices for a chosen goods type: a type tree on the left and a filterable
 * grid on the right. The bar's save button becomes print and delete becomes export. Choosing a
 * tree node stores its key and reloads m_loaded with lastPurchasePrices. Typing in the code or
 * name box records which box was used and refilters m_loaded into the model without reading again.
 * firstShow fills the tree and loads the first list.
 */
#include "stock/ui/UntCK_GoodsLastPrice.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "core/ui/reports/GridPrinter.h"
#include "stock/GoodsMaster.h"
#include "stock/ui/StockReportWidgets.h"
#include "stock/ui/StockTrees.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumba::stock {

namespace {

QList<RowColumn<LastPriceRow>> lastPriceColumns()
{
    return {textOf(QStringLiteral("货品编号"), &LastPriceRow::GoodsID),
            textOf(QStringLiteral("货品名称"), &LastPriceRow::GoodsName),
            textOf(QStringLiteral("单位"), &LastPriceRow::UnitID),
            textOf(QStringLiteral("拼音码"), &LastPriceRow::pinyinma),
            figureOf(QStringLiteral("仓库库存平均加权价"), &LastPriceRow::NowAvgPrice, 4),
            figureOf(QStringLiteral("最近进价"), &LastPriceRow::NowBuyPrice, 4),
            figureOf(QStringLiteral("最高采购价"), &LastPriceRow::HighPrice, 4),
            figureOf(QStringLiteral("最低采购价"), &LastPriceRow::LowerPrice, 4)};
}

} // namespace

TFrmCK_GoodsLastPrice::TFrmCK_GoodsLastPrice(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCK_GoodsLastPrice"));
    setWindowTitle(QStringLiteral("货品最近进价表"));
    resize(1000, 640);
    btnAdd->hide();
    BtnSave->setText(QStringLiteral("打印"));
    btnDel->setText(QStringLiteral("数据导出"));
    pgc->setTabText(0, QStringLiteral("货品最近进价表"));
    auto *layout = new QHBoxLayout(TabSheet1);
    auto *split = new QSplitter(Qt::Horizontal, TabSheet1);
    tv = new QTreeWidget(split);
    tv->setObjectName(QStringLiteral("tv"));
    styleStockTree(tv);
    split->addWidget(stockBox(QStringLiteral("货品类别"), split, tv));
    auto *right = new QWidget(split);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    const GoodsSearchBoxes boxes = goodsSearchBoxes(right, QString(), QStringLiteral("编码"), QStringLiteral("名称"));
    EdtGoodsID = boxes.EdtGoodsID;
    EdtGoodsName = boxes.EdtGoodsName;
    rightLayout->addWidget(boxes.row);
    DataGrid = stockReportGrid(right, QStringLiteral("DataGrid"));
    // Rows in the model are keyed by GoodsID.
    m_model = new RowTableModel<LastPriceRow>(lastPriceColumns(), [](const LastPriceRow &r) { return r.GoodsID; }, this);
    DataGrid->setModel(m_model);
    rightLayout->addWidget(DataGrid, 1);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({220, 760});
    layout->addWidget(split);

    // Only the new current item is passed on; the previous one is ignored.
    connect(tv, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { tvChange(item); });
    // Each box records itself as the last one typed in before refiltering, so filteredByBox knows
    // which box the filter follows.
    connect(EdtGoodsID, &QLineEdit::textChanged, this, [this] {
        m_filterBox = FilterBox::Code;
        showFiltered();
    });
    connect(EdtGoodsName, &QLineEdit::textChanged, this, [this] {
        m_filterBox = FilterBox::Name;
        showFiltered();
    });
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    connect(btnDel, &QPushButton::clicked, this, &TFrmCK_GoodsLastPrice::btnDelClick);
}

void TFrmCK_GoodsLastPrice::firstShow()
{
    runQuietly(QStringLiteral("last purchase prices"), [&] {
        const QList<TreeNode> nodes = GoodsMaster(db(), context().session, context().clock).typeTree(TypeTree::TypeEditor);
        {
            // Signals are blocked while filling, so tvChange does not fire for each new current
            // item; the list is loaded once below instead.
            const QSignalBlocker quiet(tv);
            fillStockTree(tv, nodes);
        }
        // The list starts with the last type of the first three levels read.
        for (const TreeNode &n : nodes)
            if (n.key.size() <= 12)
                m_typeID = n.key;
        list();
    });
}

void TFrmCK_GoodsLastPrice::list()
{
    // Reads the rows for m_typeID, then reuses showFiltered so the text already in the boxes still
    // applies.
    m_loaded = lastPurchasePrices(db(), m_typeID);
    showFiltered();
}

void TFrmCK_GoodsLastPrice::showFiltered()
{
    m_model->setRows(filteredByBox(m_loaded, m_filterBox, EdtGoodsID->text(), EdtGoodsName->text()));
    // Columns are resized after every refill, because the widths follow the rows now shown.
    DataGrid->resizeColumnsToContents();
}

void TFrmCK_GoodsLastPrice::tvChange(QTreeWidgetItem *item)
{
    // A null item can arrive when the tree loses its current item; it is ignored.
    if (!item)
        return;
    item->setExpanded(true);
    m_typeID = stockNodeKey(item);
    // A failed read is logged; the list stays as it was.
    runQuietly(QStringLiteral("last purchase prices"), [this] { list(); });
}

QString TFrmCK_GoodsLastPrice::BtnSaveClick()
{
    // Prints what the model holds, so the current filter also shapes the printout.
    return previewGrid(context(), this, *m_model, {QStringLiteral("货品最近进价明细表"), QString()});
}

void TFrmCK_GoodsLastPrice::btnDelClick()
{
    // Exports the model's rows, which are the filtered ones.
    ExportGridToFile(m_model);
}

bool TFrmCK_GoodsLastPrice::eventFilter(QObject *watched, QEvent *event)
{
    // Enter anywhere in the window closes it.
    if (event->type() == QEvent::KeyPress && isVisible() && keyTargetBelongsTo(this, watched)) {
        // keyTargetBelongsTo limits this to key presses aimed at this window. The Enter key press
        // is consumed; all other events go to the base class.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            close();
            return true;
        }
    }
    return TFrmPub_UntRightMain::eventFilter(watched, event);
}

} // namespace lumba::stock

#include "moc_UntCK_GoodsLastPrice.cpp"
