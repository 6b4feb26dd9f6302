/*
 * Builds the movement summary that both summaries share: a stock tree on the left and, on the
 * right, the period boxes, the code and name search boxes, and the grid with a GroupBand over it.
 * The grid has three fixed text columns followed by the columns the subclass passes, each carrying
 * its group for the band. Picking a tree node runs the subclass's report for that node and period.
 * Its rows are kept in m_loaded and filtered by the search box changed last before they reach the
 * model. "打印" puts the report title and period over the grid, and "数据导出" writes the model to a
 * file.
 */
#include "stock/ui/MovementWindow.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/reports/GridPrinter.h"
#include "stock/ReportRows.h"
#include "stock/ui/GroupBand.h"
#include "stock/ui/StockReportWidgets.h"
#include "stock/ui/StockTrees.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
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

const QString kIn = QStringLiteral("入库");
const QString kOut = QStringLiteral("出库");

} // namespace

QList<MovementWindow::Column> movementHeadColumns()
{
    // Neither head column has a group, so the band shows empty cells over them.
    return {{QStringLiteral("库存价"), QString(), [](const MovementRow &r) { return r.NowAvgPrice; }},
            {QStringLiteral("期初结存"), QString(), [](const MovementRow &r) { return r.PreNumber; }}};
}

MovementWindow::Column movementColumn(const QString &caption, const QString &group, MovementColumn column, bool hidden)
{
    // The MovementColumn is captured by value, so the figure still works after this call returns.
    return {caption, group, [column](const MovementRow &r) { return r.at(column); }, hidden};
}

QList<MovementWindow::Column> movementInTotals()
{
    // Both carry the group 入库, so the band merges them with any neighbouring columns of that
    // group.
    return {{QStringLiteral("数量小计"), kIn, [](const MovementRow &r) { return r.InSumNumber(); }},
            {QStringLiteral("金额"), kIn, [](const MovementRow &r) { return r.InSumMoney(); }}};
}

QList<MovementWindow::Column> movementOutTotals()
{
    return {{QStringLiteral("数量小计"), kOut, [](const MovementRow &r) { return r.OutSumNumber(); }},
            {QStringLiteral("金额"), kOut, [](const MovementRow &r) { return r.OutSumMoney(); }}};
}

QList<MovementWindow::Column> movementClosing(const QString &stockTakingCaption)
{
    // The stock-taking column takes the caption the summary passes, and none of the closing
    // columns has a group.
    return {movementColumn(stockTakingCaption, QString(), MovementColumn::Pd),
            {QStringLiteral("本期结存"), QString(), [](const MovementRow &r) { return r.NowNumber(); }},
            {QStringLiteral("结存金额"), QString(), [](const MovementRow &r) { return r.NowMoney(); }}};
}

MovementWindow::MovementWindow(AppContext &ctx, QWidget *parent, const QString &objectName, const QString &treeCaption,
                               const QList<Column> &columns)
    : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(objectName);
    setWindowTitle(QStringLiteral("仓库库存汇总"));
    resize(1010, 660);
    // There is no new record here; the delete and save buttons are reused as print and export.
    btnAdd->hide();
    btnDel->setText(QStringLiteral("打印"));
    BtnSave->setText(QStringLiteral("数据导出"));
    pgc->setTabText(0, QStringLiteral("仓库库存汇总"));

    auto *layout = new QHBoxLayout(TabSheet1);
    auto *split = new QSplitter(Qt::Horizontal, TabSheet1);
    tv = new QTreeWidget(split);
    tv->setObjectName(QStringLiteral("tv"));
    styleStockTree(tv);
    split->addWidget(stockBox(treeCaption, split, tv));

    auto *right = new QWidget(split);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto *period = new QWidget(right);
    auto *periodLayout = new QHBoxLayout(period);
    periodLayout->setContentsMargins(0, 0, 0, 0);
    periodLayout->addWidget(new QLabel(QStringLiteral("开始日期"), period));
    EdtStartDate = dateBox(period, QStringLiteral("EdtStartDate"));
    periodLayout->addWidget(EdtStartDate);
    periodLayout->addWidget(new QLabel(QStringLiteral("结束日期"), period));
    EdtEndDate = dateBox(period, QStringLiteral("EdtEndDate"));
    periodLayout->addWidget(EdtEndDate);
    periodLayout->addStretch(1);
    rightLayout->addWidget(period);
    const GoodsSearchBoxes boxes = goodsSearchBoxes(right, QString(), QStringLiteral("货品编码"), QStringLiteral("品名规格"));
    EdtGoodsID = boxes.EdtGoodsID;
    EdtGoodsName = boxes.EdtGoodsName;
    rightLayout->addWidget(boxes.row);

    QList<RowColumn<MovementRow>> gridColumns{textOf(QStringLiteral("货品编码"), &MovementRow::GoodsID),
                                              textOf(QStringLiteral("品名规格"), &MovementRow::GoodsName),
                                              textOf(QStringLiteral("单位"), &MovementRow::UnitID)};
    // One group entry per grid column, in grid order, as GroupBand needs: the three text columns
    // have none.
    QStringList groups{QString(), QString(), QString()};
    for (const Column &c : columns) {
        gridColumns << figureOf<MovementRow>(c.caption, c.figure, 2);
        groups << c.group;
    }
    auto *gridHolder = new QWidget(right);
    auto *gridLayout = new QVBoxLayout(gridHolder);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    DataGrid = stockReportGrid(gridHolder, QStringLiteral("DataGrid"));
    m_model = new RowTableModel<MovementRow>(gridColumns, [](const MovementRow &r) { return r.GoodsID; }, this);
    DataGrid->setModel(m_model);
    for (int i = 0; i < columns.size(); ++i)
        DataGrid->setColumnHidden(3 + i, columns.at(i).hidden);
    // The band is made after the columns are hidden, because its constructor calls follow and
    // takes the hidden columns and widths then.
    band = new GroupBand(DataGrid, gridHolder, groups);
    gridLayout->addWidget(band);
    gridLayout->addWidget(DataGrid, 1);
    gridBox = stockBox(QString(), right, gridHolder);
    rightLayout->addWidget(gridBox, 1);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({220, 780});
    layout->addWidget(split);

    connect(tv, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { tvChange(item); });
    connect(EdtGoodsID, &QLineEdit::textChanged, this, &MovementWindow::EdtGoodsIDChange);
    connect(EdtGoodsName, &QLineEdit::textChanged, this, &MovementWindow::EdtGoodsNameChange);
    connect(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    connect(BtnSave, &QPushButton::clicked, this, &MovementWindow::BtnSaveClick);
}

void MovementWindow::firstShow()
{
    const QDate today = context().clock.today();
    // The period starts on the first of the current month and ends today: a today on the 17th
    // gives the 1st to the 17th.
    EdtStartDate->setDate(QDate(today.year(), today.month(), 1));
    EdtEndDate->setDate(today);
    runQuietly(QStringLiteral("movement summary tree"), [&] {
        const QList<TreeNode> nodes = treeNodes();
        // Signals are blocked while the tree fills, so no report runs until the operator picks a
        // node.
        const QSignalBlocker quiet(tv);
        fillStockTree(tv, nodes);
        expandTree();
    });
}

void MovementWindow::tvChange(QTreeWidgetItem *item)
{
    if (!item)
        return;
    item->setExpanded(true);
    const QString text = item->text(0);
    const QString key = stockNodeKey(item);
    const QString start = EdtStartDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString end = EdtEndDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    // A failed run is written to the log; the window keeps the figures,
    // title and key of the last run that succeeded.
    QList<MovementRow> rows;
    if (!runQuietly(QStringLiteral("movement summary"), [&] { rows = report(key, start, end); }))
        return;
    // Title, key and rows change only after the report has succeeded.
    gridBox->setTitle(captionFor(text));
    m_title = titleFor(text);
    m_key = key;
    m_loaded = rows;
    showFiltered();
}

void MovementWindow::showFiltered()
{
    // Rows are filtered from m_loaded each time, so clearing a box brings rows back without
    // running the report again; m_filterBox tells filteredByBox which box was changed last.
    const QList<MovementRow> rows = filteredByBox(m_loaded, m_filterBox, EdtGoodsID->text(), EdtGoodsName->text());
    m_model->setRows(rows);
    // Fitting the columns changes the grid's widths; follow then copies them, and the hidden
    // columns, to the band.
    DataGrid->resizeColumnsToContents();
    band->follow();
    if (!rows.isEmpty())
        selectGridRow(DataGrid, 0);
}

void MovementWindow::EdtGoodsIDChange()
{
    // Typing in the code box makes that box the filter, even after the name box has been used.
    m_filterBox = FilterBox::Code;
    showFiltered();
}

void MovementWindow::EdtGoodsNameChange()
{
    m_filterBox = FilterBox::Name;
    showFiltered();
}

QString MovementWindow::btnDelClick()
{
    // The period line under the title, from the date boxes as they are now, which may differ from
    // the period of the loaded rows.
    const QString period = QStringLiteral("日期:") + EdtStartDate->date().toString(QStringLiteral("yyyy-MM-dd"))
                           + QStringLiteral(" - ") + EdtEndDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    // Answers previewGrid's result, which is the PDF's path when printing goes to files.
    return previewGrid(context(), this, *m_model, {m_title, period});
}

void MovementWindow::BtnSaveClick()
{
    ExportGridToFile(m_model);
}

} // namespace lumba::stock

#include "moc_MovementWindow.cpp"
