/*
 * Implements the goods picker dialog, with a type tree on the left and find boxes above a stock
 * grid on the right. firstShow fills the tree for the ChoiceMode, picks a starting type and loads
 * its goods. Picking a type or a warehouse reloads m_loaded from the database. Typing in a find
 * box only refilters m_loaded in memory through showRows. Choosing by button, double click or "+"
 * copies the current row's code, name and unit into the public fields and accepts the dialog.
 */
#include "stock/ui/UntCK_GoodsChoice.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "stock/GoodsMaster.h"
#include "stock/ui/StockTrees.h"
#include "stock/ui/UntCK_WarehouseChoice.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumba::stock {

namespace {

// This text is shown in the warehouse box when no warehouse is set. LoadGoodsList compares the box
// text to it to decide on an all-warehouse load, so both places rely on this one string.
const QString kAllWarehouses = QStringLiteral("所有仓库");

// Adds a caption label and a line edit to the row and returns the edit; the edit takes the spare
// width (stretch 1).
QLineEdit *labelled(QWidget *parent, QHBoxLayout *row, const QString &caption, const QString &name)
{
    row->addWidget(new QLabel(caption, parent));
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMinimumHeight(32);
    row->addWidget(e, 1);
    return e;
}

} // namespace

TFrmCK_GoodsChoice::TFrmCK_GoodsChoice(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCK_GoodsChoice"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("选择货品"));
    resize(980, 620);
    // Enter is not turned into a focus move in this dialog.
    setEnterMovesFocus(false);
    setEscapeCloses(true);

    auto *outer = new QHBoxLayout(this);
    auto *typeBox = new QGroupBox(QStringLiteral("类别"), this);
    auto *typeLayout = new QVBoxLayout(typeBox);
    Tv = new QTreeWidget(typeBox);
    Tv->setObjectName(QStringLiteral("Tv"));
    styleStockTree(Tv);
    typeLayout->addWidget(Tv);
    typeBox->setFixedWidth(230);
    outer->addWidget(typeBox);

    auto *right = new QVBoxLayout;
    auto *findBox = new QGroupBox(QStringLiteral("物品查找"), this);
    auto *findRow = new QHBoxLayout(findBox);
    EdtGoodsID = labelled(findBox, findRow, QStringLiteral("货品编码"), QStringLiteral("EdtGoodsID"));
    EdtGoodsName = labelled(findBox, findRow, QStringLiteral("货品名称"), QStringLiteral("EdtGoodsName"));
    EdtPinyinma = labelled(findBox, findRow, QStringLiteral("拼音码"), QStringLiteral("EdtPinyinma"));
    EdtWarehouse = labelled(findBox, findRow, QStringLiteral("仓库"), QStringLiteral("EdtWarehouse"));
    // The box is read-only, so the warehouse changes only through the button, which sets
    // WarehouseID and WarehouseName together.
    EdtWarehouse->setReadOnly(true);
    btnWarehouse = new QPushButton(QStringLiteral("..."), findBox);
    btnWarehouse->setObjectName(QStringLiteral("btnWarehouse"));
    btnWarehouse->setFixedSize(36, 32);
    findRow->addWidget(btnWarehouse);
    right->addWidget(findBox);

    auto *goodsBox = new QGroupBox(QStringLiteral("物品"), this);
    auto *goodsLayout = new QVBoxLayout(goodsBox);
    grid = makeRowGrid(goodsBox, QStringLiteral("grid"));
    using M = RowTableModel<GoodsStockRow>;
    m_model = new M({{QStringLiteral("货品编码"), [](const GoodsStockRow &g) -> Cell { return g.GoodsID; }},
                     {QStringLiteral("品名规格"), [](const GoodsStockRow &g) -> Cell { return g.GoodsName; }},
                     {QStringLiteral("单位"), [](const GoodsStockRow &g) -> Cell { return g.UnitID; }},
                     {QStringLiteral("库存"), [](const GoodsStockRow &g) -> Cell { return g.RealNumber.toString(2); }},
                     {QStringLiteral("成本价"), [](const GoodsStockRow &g) -> Cell { return g.ChengBen; }},
                     {QStringLiteral("库存加权价"), [](const GoodsStockRow &g) -> Cell { return g.NowAvgPrice; }},
                     {QStringLiteral("最近采购价"), [](const GoodsStockRow &g) -> Cell { return g.NowBuyPrice; }}},
                    [](const GoodsStockRow &g) { return g.GoodsID; }, this);
    grid->setModel(m_model);
    // Widens the name column to 200 pixels; the other columns keep their default width.
    grid->horizontalHeader()->resizeSection(ColGoodsName, 200);
    goodsLayout->addWidget(grid);
    right->addWidget(goodsBox, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("+ 确 定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnExit = new QPushButton(QStringLiteral("Esc 退 出"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    for (QPushButton *b : {btnOK, btnExit}) {
        b->setMinimumSize(110, 38);
        buttons->addWidget(b);
    }
    right->addLayout(buttons);
    outer->addLayout(right, 1);

    // The filter watches the grid and the three find boxes only, so "+" chooses from these and is
    // typed normally anywhere else.
    for (QWidget *w : std::initializer_list<QWidget *>{grid, EdtGoodsID, EdtGoodsName, EdtPinyinma})
        w->installEventFilter(this);
    connect(Tv, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { TvChange(item); });
    connect(btnWarehouse, &QPushButton::clicked, this, &TFrmCK_GoodsChoice::btnWarehouseClick);
    connect(btnOK, &QPushButton::clicked, this, &TFrmCK_GoodsChoice::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &TFrmCK_GoodsChoice::reject);
    // A double click chooses the grid's current row, the same way OK does.
    connect(grid, &QTableView::doubleClicked, this, &TFrmCK_GoodsChoice::btnOKClick);
    // Each box replaces the single active filter instead of adding to it. Typing in the name box
    // after the code box filters by name alone, even though the code box still shows its text.
    connect(EdtGoodsID, &QLineEdit::textChanged, this, [this](const QString &t) { filterBy(GoodsFilter::Code, t); });
    connect(EdtGoodsName, &QLineEdit::textChanged, this, [this](const QString &t) { filterBy(GoodsFilter::Name, t); });
    connect(EdtPinyinma, &QLineEdit::textChanged, this, [this](const QString &t) { filterBy(GoodsFilter::SearchCode, t); });
}

void TFrmCK_GoodsChoice::firstShow()
{
    // ChoiceMode "PL" selects the GoodsChoicePL tree; any other value, including an empty one,
    // selects the stock tree.
    const TypeTree which = ChoiceMode == QLatin1String("PL") ? TypeTree::GoodsChoicePL : TypeTree::GoodsChoiceStock;
    QList<TreeNode> nodes;
    runQuietly(QStringLiteral("goods type tree"),
               [&] { nodes = GoodsMaster(db(), context().session, context().clock).typeTree(which); });
    {
        // Signals are blocked while the tree fills, so currentItemChanged does not run TvChange
        // and reload the goods for each item added.
        const QSignalBlocker block(Tv);
        const QList<QTreeWidgetItem *> items = fillStockTree(Tv, nodes);
        // The list starts on the first top-level type; the last one is open.
        for (const TreeNode &n : nodes) {
            // The first node in read order whose parent is below 0 becomes the list's type, and
            // m_typeId stays empty when there is none. The tree's current item is not moved to it.
            if (n.parent < 0) {
                m_typeId = n.key;
                break;
            }
        }
        // Only the last top-level item is opened, which can be a different item from the type
        // chosen above.
        if (Tv->topLevelItemCount() > 0)
            Tv->topLevelItem(Tv->topLevelItemCount() - 1)->setExpanded(true);
        Q_UNUSED(items);
    }
    // An empty WarehouseName shows 所有仓库. LoadGoodsList then reads that as all warehouses, even if
    // WarehouseID was set.
    EdtWarehouse->setText(WarehouseName.isEmpty() ? kAllWarehouses : WarehouseName);
    LoadGoodsList();
    EdtGoodsID->setFocus();
}

void TFrmCK_GoodsChoice::LoadGoodsList()
{
    // The box text decides, not WarehouseID: 所有仓库 loads with an empty warehouse id, and any other
    // text loads for WarehouseID.
    const QString warehouse = EdtWarehouse->text() == kAllWarehouses ? QString() : WarehouseID;
    runQuietly(QStringLiteral("goods choice list"), [&] { m_loaded = goodsForChoice(db(), m_typeId, warehouse); });
    showRows();
}

void TFrmCK_GoodsChoice::showRows()
{
    // Once any find box has been typed in, filtering stays on, including after a reload, and uses
    // the last box's column and text.
    m_model->setRows(m_filtered ? filterGoods(m_loaded, m_filter, m_filterText) : m_loaded);
    // The first row is selected so that OK or "+" has a row to choose.
    if (m_model->rowCount() > 0)
        selectGridRow(grid, 0);
}

void TFrmCK_GoodsChoice::filterBy(GoodsFilter column, const QString &text)
{
    m_filtered = true;
    m_filter = column;
    m_filterText = text;
    showRows();
}

void TFrmCK_GoodsChoice::TvChange(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // Opens the chosen type's branch as well as loading its goods.
    item->setExpanded(true);
    m_typeId = stockNodeKey(item);
    LoadGoodsList();
}

void TFrmCK_GoodsChoice::btnWarehouseClick()
{
    TFrmCK_WarehouseChoice dlg(context(), this);
    dlg.ShowModal();
    // If the warehouse dialog closes without both an id and a name, the current warehouse and list
    // are kept.
    if (dlg.WarehouseID.isEmpty() || dlg.WarehouseName.isEmpty())
        return;
    WarehouseID = dlg.WarehouseID;
    WarehouseName = dlg.WarehouseName;
    EdtWarehouse->setText(WarehouseName);
    LoadGoodsList();
}

void TFrmCK_GoodsChoice::btnOKClick()
{
    // With no valid current row, for example an empty list, nothing is chosen and the dialog stays
    // open with GoodsID unchanged.
    const int r = gridRow(grid);
    if (!m_model->isRow(r))
        return;
    const GoodsStockRow &g = m_model->row(r);
    GoodsID = g.GoodsID;
    GoodsName = g.GoodsName;
    UnitID = g.UnitID;
    accept();
}

bool TFrmCK_GoodsChoice::eventFilter(QObject *watched, QEvent *event)
{
    // "+" chooses from anywhere in the picker, as the button's caption says.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Plus
        && (watched == grid || watched == EdtGoodsID || watched == EdtGoodsName || watched == EdtPinyinma)) {
        // The key is consumed, so "+" is not typed into a find box and does not set off a
        // refilter.
        btnOKClick();
        return true;
    }
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

} // namespace lumba::stock

#include "moc_UntCK_GoodsChoice.cpp"
