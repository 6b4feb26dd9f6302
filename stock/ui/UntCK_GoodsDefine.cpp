/*
 * Implements the goods list window and stockData, the shared stock-area data where the loaded
 * goods are kept. LoadGoods replaces m_dm.qryGoods from GoodsMaster whenever the type changes.
 * applyFilter then copies the matching rows into the grid model, and the find boxes refilter that
 * list in memory. rowSaved takes a row saved in the modal editor and updates both the shared list
 * and the grid without a reload.
 */
#include "stock/ui/UntCK_GoodsDefine.h"
#include "core/DataModules.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/WindowFrame.h"
#include "core/ui/reports/GridPrinter.h"
#include "stock/StockData.h"
#include "stock/ui/StockTrees.h"
#include "stock/ui/UntCK_GoodsDefineDetail.h"

#include <QGroupBox>
#include <algorithm>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumba::stock {

// The TCK_Dm is created on the first call and stored in the context, so every later call returns
// that same object.
TCK_Dm &stockData(AppContext &ctx)
{
    if (!ctx.areaData<TCK_Dm>())
        ctx.setAreaData(std::make_shared<TCK_Dm>());
    return *ctx.areaData<TCK_Dm>();
}

// m_dm is bound once at construction, so the window works on the shared area data for its whole
// life.
TFrmCK_GoodsDefine::TFrmCK_GoodsDefine(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntRightMain(ctx, parent), m_dm(stockData(ctx))
{
    setObjectName(QStringLiteral("TFrmCK_GoodsDefine"));
    setWindowTitle(QStringLiteral("货品定义管理"));
    resize(1000, 640);
    // BtnSave becomes the edit button: its click opens the editor in mod mode.
    BtnSave->setText(QStringLiteral("编辑"));
    // The delete button is hidden and has no handler here.
    btnDel->hide();
    btnExport = insertBarButton(Panel1, BtnExit, "btnExport", QStringLiteral("导出"));
    btnPrint = insertBarButton(Panel1, BtnExit, "btnPrint", QStringLiteral("打印"));
    pgc->setTabText(0, QStringLiteral("货品定义管理"));

    auto *page = new QHBoxLayout(TabSheet1);
    auto *treeBox = new QGroupBox(QStringLiteral("货品类别结构"), TabSheet1);
    auto *treeLayout = new QVBoxLayout(treeBox);
    Tv = new QTreeWidget(treeBox);
    Tv->setObjectName(QStringLiteral("Tv"));
    styleStockTree(Tv);
    treeLayout->addWidget(Tv);
    treeBox->setFixedWidth(240);
    page->addWidget(treeBox);

    auto *right = new QVBoxLayout;
    auto *findBox = new QGroupBox(QStringLiteral(">>物品查找"), TabSheet1);
    auto *findRow = new QHBoxLayout(findBox);
    findRow->addWidget(new QLabel(QStringLiteral("编码"), findBox));
    EdtGoodsID = new QLineEdit(findBox);
    EdtGoodsID->setObjectName(QStringLiteral("EdtGoodsID"));
    EdtGoodsID->setMinimumHeight(32);
    findRow->addWidget(EdtGoodsID, 1);
    findRow->addWidget(new QLabel(QStringLiteral("名称"), findBox));
    EdtGoodsName = new QLineEdit(findBox);
    EdtGoodsName->setObjectName(QStringLiteral("EdtGoodsName"));
    EdtGoodsName->setMinimumHeight(32);
    findRow->addWidget(EdtGoodsName, 1);
    right->addWidget(findBox);
    grid = makeRowGrid(TabSheet1, QStringLiteral("grid"));
    m_model = new RowTableModel<GoodsRow>(
        {{QStringLiteral("货品编号"), [](const GoodsRow &g) -> Cell { return g.GoodsID; }},
         {QStringLiteral("品名规格"), [](const GoodsRow &g) -> Cell { return g.GoodsName; }},
         {QStringLiteral("单位"), [](const GoodsRow &g) -> Cell { return g.UnitID; }},
         {QStringLiteral("拼音码"), [](const GoodsRow &g) -> Cell { return g.Pinyinma; }},
         {QStringLiteral("参考售价"), [](const GoodsRow &g) -> Cell { return g.Price; }},
         {QStringLiteral("参考进价"), [](const GoodsRow &g) -> Cell { return g.ChengBen; }},
         {QStringLiteral("最高采购价"), [](const GoodsRow &g) -> Cell { return g.HighPrice; }},
         {QStringLiteral("最低采购价"), [](const GoodsRow &g) -> Cell { return g.LowerPrice; }}},
        [](const GoodsRow &g) { return g.GoodsID; }, this);
    grid->setModel(m_model);
    grid->horizontalHeader()->resizeSection(ColGoodsName, 200);
    right->addWidget(grid, 1);
    page->addLayout(right, 1);

    connect(Tv, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { TvChange(item); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { ShowGoodsInfoFrom(QStringLiteral("add")); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { ShowGoodsInfoFrom(QStringLiteral("mod")); });
    connect(grid, &QTableView::doubleClicked, this, [this] { ShowGoodsInfoFrom(QStringLiteral("mod")); });
    connect(btnExport, &QPushButton::clicked, this, &TFrmCK_GoodsDefine::btnExportClick);
    connect(btnPrint, &QPushButton::clicked, this, &TFrmCK_GoodsDefine::btnPrintClick);
    connect(EdtGoodsID, &QLineEdit::textChanged, this, [this](const QString &t) {
        // The last edited box decides both the field and the text; the other box's text is ignored
        // until it is edited again.
        m_byName = false;
        m_filterText = t;
        applyFilter();
    });
    connect(EdtGoodsName, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_byName = true;
        m_filterText = t;
        applyFilter();
    });
}

void TFrmCK_GoodsDefine::firstShow()
{
    QList<TreeNode> nodes;
    runQuietly(QStringLiteral("goods type tree"),
               [&] { nodes = GoodsMaster(db(), context().session, context().clock).typeTree(TypeTree::GoodsList); });
    {
        // Signals are blocked during the fill, so TvChange does not load goods for each item
        // added.
        const QSignalBlocker block(Tv);
        fillStockTree(Tv, nodes);
        if (Tv->topLevelItemCount() > 0)
            Tv->topLevelItem(Tv->topLevelItemCount() - 1)->setExpanded(true);
    }
    // The list's type is the last type read, at whatever level.
    m_typeId = nodes.isEmpty() ? QString() : nodes.last().key;
    // Loads the goods of the type chosen above; the tree's current item is not set to match it.
    LoadGoods();
}

void TFrmCK_GoodsDefine::LoadGoods()
{
    // This replaces the shared list in TCK_Dm, so any other holder of the area data sees this
    // type's goods.
    runQuietly(QStringLiteral("goods list"),
               [&] { m_dm.qryGoods = GoodsMaster(db(), context().session, context().clock).goodsOfType(m_typeId); });
    applyFilter();
}

void TFrmCK_GoodsDefine::applyFilter()
{
    QList<GoodsRow> shown;
    for (const GoodsRow &g : std::as_const(m_dm.qryGoods)) {
        const QString &value = m_byName ? g.GoodsName : g.GoodsID;
        // With an empty filter text, rows whose filter field is empty are hidden; for example,
        // clearing the name box hides goods that have no name. Otherwise the match is a
        // case-insensitive substring: "ab" matches "CAB01".
        if (m_filterText.isEmpty() ? !value.isEmpty() : value.contains(m_filterText, Qt::CaseInsensitive))
            shown << g;
    }
    m_model->setRows(shown);
    if (!shown.isEmpty())
        selectGridRow(grid, 0);
}

void TFrmCK_GoodsDefine::TvChange(QTreeWidgetItem *item)
{
    if (!item)
        return;
    item->setExpanded(true);
    m_typeId = stockNodeKey(item);
    LoadGoods();
}

int TFrmCK_GoodsDefine::currentRow() const
{
    return gridRow(grid);
}

void TFrmCK_GoodsDefine::setCurrentRow(int row)
{
    selectGridRow(grid, row);
}

void TFrmCK_GoodsDefine::rowSaved(const QString &storedBefore, const GoodsRow &row)
{
    // Finds the shared row by its previous code, ignoring case. An empty storedBefore, meaning a
    // new goods, never matches, so the row is appended.
    const auto inDm = std::find_if(m_dm.qryGoods.begin(), m_dm.qryGoods.end(), [&](const GoodsRow &g) {
        return !storedBefore.isEmpty() && g.GoodsID.compare(storedBefore, Qt::CaseInsensitive) == 0;
    });
    if (inDm != m_dm.qryGoods.end())
        *inDm = row;
    else
        m_dm.qryGoods << row;
    // A row found in the grid under storedBefore is replaced in place and selected. Otherwise the
    // row is appended and selected, even if the current filter would hide it.
    const int at = storedBefore.isEmpty() ? -1 : m_model->rowOfId(storedBefore);
    if (at >= 0) {
        m_model->setRow(at, row);
        selectGridRow(grid, at);
    } else {
        selectGridRow(grid, m_model->appendRow(row));
    }
}

void TFrmCK_GoodsDefine::ShowGoodsInfoFrom(const QString &mode)
{
    // Editing needs a current row; adding does not.
    if (mode != QLatin1String("add") && currentRow() < 0)
        return;
    // The editor gets this window both as its parent and as a further argument. ShowModal keeps
    // the list waiting until the editor closes.
    TFrmCK_GoodsDefineDetail detail(context(), this, this);
    detail.EditMode = mode;
    detail.ShowModal();
}

void TFrmCK_GoodsDefine::btnExportClick()
{
    // Exports the model's rows, which are only the rows the current filter shows.
    ExportGridToFile(m_model);
}

void TFrmCK_GoodsDefine::btnPrintClick()
{
    // Prints a preview of the shown rows under the title 货品明细表.
    previewGrid(context(), this, *m_model, {QStringLiteral("货品明细表")});
}

} // namespace lumba::stock

#include "moc_UntCK_GoodsDefine.cpp"
