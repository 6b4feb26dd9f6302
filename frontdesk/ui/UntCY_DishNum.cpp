/*
 * Edits the ingredients of sellable items: a category tree picks the items listed in the upper
 * grid, the current item's ingredient rows fill the lower grid, and a side panel shows the current
 * ingredient's name, unit and quantity. Changes are tracked by row in m_pending and written by
 * postPending(), which stores the row shown in the panel (m_shownDatum). It runs before the panel
 * moves to another ingredient, item or category, and on add, save and close. m_loading is raised
 * around reloads and programmatic selections so the row-change and panel signals neither post nor
 * mark rows meanwhile.
 */
#include "frontdesk/ui/UntCY_DishNum.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/reports/UntRpt_PubReport.h"
#include "frontdesk/ui/CatalogueWidgets.h"
#include "frontdesk/ui/ItemChoice.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumba::frontdesk {

namespace {

// Every button gets the same minimum size of 80 by 34.
QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setMinimumHeight(34);
    b->setMinimumWidth(80);
    return b;
}

} // namespace

TFrmCY_DishNum::TFrmCY_DishNum(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("FrmCY_DishNum"));
    setWindowTitle(QStringLiteral("项目配料设置"));
    resize(1000, 680);
    auto *v = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral(">>项目配料设置 "), this);
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
    head->addWidget(title);
    head->addStretch();
    btnReport = button(this, QStringLiteral("btnReport"), QStringLiteral("项目配料报表"));
    btnExit = button(this, QStringLiteral("btnExit"), QStringLiteral("退出"));
    head->addWidget(btnReport);
    head->addWidget(btnExit);
    v->addLayout(head);

    auto *body = new QHBoxLayout;
    auto *treeBox = new QGroupBox(QStringLiteral("项目类别"), this);
    treeBox->setObjectName(QStringLiteral("gbTree"));
    auto *treeLay = new QVBoxLayout(treeBox);
    TV = new QTreeWidget(treeBox);
    TV->setObjectName(QStringLiteral("TV"));
    TV->setHeaderHidden(true);
    treeLay->addWidget(TV);
    treeBox->setMinimumWidth(180);
    treeBox->setMaximumWidth(240);
    body->addWidget(treeBox);

    auto *right = new QVBoxLayout;
    gbItems = new QGroupBox(QStringLiteral("消费项目清单"), this);
    gbItems->setObjectName(QStringLiteral("gbItems"));
    auto *itemsLay = new QVBoxLayout(gbItems);
    gridItem = makeListGrid(gbItems, QStringLiteral("gridItem"));
    itemsLay->addWidget(gridItem);
    using I = IngredientItem;
    m_items = new RowTableModel<I>({{QStringLiteral("项目编码"), [](const I &r) -> Cell { return r.ItemID; }},
                                    {QStringLiteral("项目名称"), [](const I &r) -> Cell { return r.ItemName; }},
                                    {QStringLiteral("拼音码"), [](const I &r) -> Cell { return r.pinyinma; }},
                                    {QStringLiteral("单位"), [](const I &r) -> Cell { return r.UnitID; }},
                                    {QStringLiteral("单价"), [](const I &r) -> Cell { return r.ItemPrice; }},
                                    {QStringLiteral("成本(配料成本＋营业成本)"), [](const I &r) -> Cell { return r.Chengben; }}},
                                   [](const I &r) { return r.ItemID; }, this);
    gridItem->setModel(m_items);
    fitColumns(gridItem, 1);
    right->addWidget(gbItems, 1);

    gbDatum = new QGroupBox(QStringLiteral("对应的配料清单"), this);
    gbDatum->setObjectName(QStringLiteral("gbDatum"));
    auto *datumLay = new QHBoxLayout(gbDatum);
    gridDatum = makeEditGrid(gbDatum, QStringLiteral("gridDatum"));
    using D = IngredientRow;
    using DM = EditGridModel<D>;
    // Only the quantity column is given a setter; the other three columns are only read.
    m_datum = new DM({{QStringLiteral("配料编码"), DM::Kind::Text, [](const D &r) { return QVariant(r.GoodsID); }},
                      {QStringLiteral("配料名称"), DM::Kind::Text, [](const D &r) { return QVariant(r.GoodsName); }},
                      {QStringLiteral("配置数量"), DM::Kind::Money, [](const D &r) { return QVariant::fromValue(r.MatchNum); },
                       [](D &r, const QVariant &v) { r.MatchNum = v.value<Money>(); }, 4},
                      {QStringLiteral("配料单位"), DM::Kind::Text, [](const D &r) { return QVariant(r.KeyUnitName); }}},
                     this);
    // An edit in the grid marks the row pending and refreshes the panel so the spin box shows the
    // new quantity.
    m_datum->onEdited = [this](int r) {
        m_pending.edit(r);
        showCurrentDatum();
    };
    gridDatum->setModel(m_datum);
    fitColumns(gridDatum, 1);
    datumLay->addWidget(gridDatum, 1);

    auto *panel = new QVBoxLayout;
    EdtGoodsName = new QLineEdit(gbDatum);
    EdtGoodsName->setObjectName(QStringLiteral("EdtGoodsName"));
    EdtGoodsName->setReadOnly(true);
    cbUnit = new QComboBox(gbDatum);
    cbUnit->setObjectName(QStringLiteral("cbUnit"));
    using U = UnitTransformRow;
    // The unit list shows each conversion as a large unit, its number with two decimals, and a
    // small unit; rows are keyed by KeyID.
    m_units = new RowTableModel<U>({{QStringLiteral("大单位"), [](const U &u) -> Cell { return u.LargeUnitName; }},
                                    {QStringLiteral("数量"), [](const U &u) -> Cell { return u.TransformNumber.toString(2); }},
                                    {QStringLiteral("小单位"), [](const U &u) -> Cell { return u.SmallUnitName; }}},
                                   [](const U &u) { return u.KeyID; }, this);
    auto *unitView = new QTableView(cbUnit);
    unitView->verticalHeader()->hide();
    unitView->setSelectionBehavior(QAbstractItemView::SelectRows);
    unitView->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    cbUnit->setModel(m_units);
    cbUnit->setView(unitView);
    // The closed combo shows column 2, the small unit's name, which is also what postPending()
    // stores as KeyUnitName.
    cbUnit->setModelColumn(2);
    cbUnit->setMinimumWidth(120);
    EdtMatchNum = new QDoubleSpinBox(gbDatum);
    EdtMatchNum->setObjectName(QStringLiteral("EdtMatchNum"));
    EdtMatchNum->setDecimals(4);
    EdtMatchNum->setRange(0, 999999);
    for (const auto &[caption, w] : {std::pair<QString, QWidget *>{QStringLiteral("配料名称"), EdtGoodsName},
                                     {QStringLiteral("配料单位"), cbUnit},
                                     {QStringLiteral("配料数量"), EdtMatchNum}}) {
        panel->addWidget(new QLabel(caption, gbDatum));
        panel->addWidget(w);
    }
    auto *buttons = new QHBoxLayout;
    btnAdd = button(gbDatum, QStringLiteral("btnAdd"), QStringLiteral("增加"));
    btnDel = button(gbDatum, QStringLiteral("btnDel"), QStringLiteral("删除"));
    btnSave = button(gbDatum, QStringLiteral("btnSave"), QStringLiteral("保存"));
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnDel);
    buttons->addWidget(btnSave);
    panel->addLayout(buttons);
    panel->addStretch();
    datumLay->addLayout(panel);
    right->addWidget(gbDatum, 1);
    body->addLayout(right, 1);
    v->addLayout(body, 1);

    auto *foot = new QLabel(QStringLiteral(">> 前台销售结帐后自动减少出品部的配料库存，出品项目理论毛利＝配料数量×库存价/（1－配料的损耗率)"),
                            this);
    foot->setObjectName(QStringLiteral("lblNote"));
    foot->setWordWrap(true);
    foot->setStyleSheet(QStringLiteral("color: #a03030;"));
    v->addWidget(foot);

    connect(TV, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *n) { TVChange(n); });
    // ShowDatum() posts any pending ingredient of the item being left before reloading.
    connect(gridItem->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { ShowDatum(); });
    connect(gridDatum->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (m_loading)
            return;
        // Leaving an ingredient stores it.
        if (m_pending.isPending(m_shownDatum))
            postPending(false);
        showCurrentDatum();
    });
    // Choosing a unit only marks the row pending; the unit itself is read from the combo when
    // postPending() stores the row.
    connect(cbUnit, &QComboBox::activated, this, [this] { panelEdited(); });
    // valueChanged also fires for setValue() in showCurrentDatum(); panelEdited() ignores it while
    // m_loading is set.
    connect(EdtMatchNum, &QDoubleSpinBox::valueChanged, this, [this] { panelEdited(); });
    connect(btnAdd, &QPushButton::clicked, this, &TFrmCY_DishNum::btnAddClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmCY_DishNum::btnDelClick);
    connect(btnSave, &QPushButton::clicked, this, &TFrmCY_DishNum::btnSaveClick);
    connect(btnReport, &QPushButton::clicked, this, &TFrmCY_DishNum::btnReportClick);
    connect(btnExit, &QPushButton::clicked, this, &TFrmCY_DishNum::btnExitClick);
}

Ingredients TFrmCY_DishNum::ingredients()
{
    // A fresh Ingredients is made for each call, bound to the database and the HotelID setting.
    return Ingredients(db(), catalogueSetting(context(), "HotelID"));
}

void TFrmCY_DishNum::showEvent(QShowEvent *e)
{
    TFrmPub_UntLogoForm::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmCY_DishNum::FormShow()
{
    QList<UnitTransformRow> units;
    QList<QPair<QString, QString>> categories;
    // On a read failure the message is shown and units and categories stay empty; the tree still
    // gets its top node.
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] {
        Ingredients ing = ingredients();
        units = ing.units();
        categories = ing.categories();
    });
    for (const UnitTransformRow &u : units)
        m_units->appendRow(u);
    // Signals are blocked, so selecting the first category does not call TVChange(); m_category
    // and the item list are set by hand below.
    const QSignalBlocker block(TV);
    TV->clear();
    auto *top = new QTreeWidgetItem(TV, {QStringLiteral("普通消费项目")});
    top->setData(0, Qt::UserRole + 1, QStringLiteral("NOR"));
    QTreeWidgetItem *first = nullptr;
    for (const auto &c : categories) {
        auto *node = new QTreeWidgetItem(top, {c.second});
        node->setData(0, Qt::UserRole, c.first);
        if (!first)
            first = node;
    }
    TV->expandAll();
    if (first) {
        TV->setCurrentItem(first);
        m_category = first->data(0, Qt::UserRole).toString();
        gbItems->setTitle(first->text(0).trimmed() + QStringLiteral("下的消费项目清单"));
    }
    // Without categories the item list is read for m_category as it already stood.
    ShowItems(m_category);
}

void TFrmCY_DishNum::TVChange(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // The ingredient being edited is posted before the category changes.
    if (m_pending.any())
        postPending(false);
    gbItems->setTitle(node->text(0) + QStringLiteral("的项目清单"));
    // The top node only retitles the item box; the listed items stay.
    if (!node->parent())
        return;
    m_category = node->data(0, Qt::UserRole).toString();
    m_kind = QStringLiteral("NOR");
    ShowItems(m_category);
}

void TFrmCY_DishNum::ShowItems(const QString &category)
{
    QList<IngredientItem> rows;
    // A failed read is not reported here and leaves the grid empty.
    runQuietly(QStringLiteral("项目配料"), [&] { rows = ingredients().itemsOf(category); });
    m_items->setRows(rows);
    if (!rows.isEmpty())
        gridItem->selectRow(0);
    // Runs for an empty list too, so the ingredient grid and the panel are emptied.
    ShowDatum();
}

int TFrmCY_DishNum::currentItem() const
{
    const int r = gridItem->currentIndex().row();
    return m_items->isRow(r) ? r : -1;
}

int TFrmCY_DishNum::currentDatum() const
{
    const int r = gridDatum->currentIndex().row();
    return m_datum->isRow(r) ? r : -1;
}

void TFrmCY_DishNum::ShowDatum()
{
    // The old item's shown ingredient is posted before its rows are replaced; m_pending is cleared
    // below whatever the result.
    if (m_pending.any())
        postPending(false);
    const int item = currentItem();
    QList<IngredientRow> rows;
    if (item >= 0) {
        const IngredientItem &it = m_items->row(item);
        gbDatum->setTitle(it.ItemName.trimmed() + QStringLiteral("对应的配料清单"));
        runScreenAction(prompter(), QStringLiteral("读取资料失败!"),
                        [&] { rows = ingredients().ingredientsOf(it.ItemID, m_kind); });
    } else {
        gbDatum->setTitle(QStringLiteral("对应的配料清单"));
    }
    // m_loading keeps the row-change handler from posting or refreshing while the rows are
    // swapped; the panel is refreshed once at the end.
    m_loading = true;
    m_datum->setRows(rows);
    m_pending.clear();
    if (!rows.isEmpty())
        gridDatum->selectRow(0);
    m_loading = false;
    showCurrentDatum();
}

void TFrmCY_DishNum::showCurrentDatum()
{
    // m_loading stops the combo and spin box updates below from reaching panelEdited() and marking
    // the row pending.
    m_loading = true;
    const int r = currentDatum();
    m_shownDatum = r;
    if (r < 0) {
        EdtGoodsName->clear();
        cbUnit->setCurrentIndex(-1);
        EdtMatchNum->setValue(0);
    } else {
        const IngredientRow &row = m_datum->row(r);
        EdtGoodsName->setText(row.GoodsName);
        int at = -1;
        // The combo is set to the unit whose KeyID matches the row's, the last one if several do;
        // no match leaves it blank (-1).
        for (int i = 0; i < m_units->rowCount(); ++i)
            if (m_units->row(i).KeyID == row.KeyID)
                at = i;
        cbUnit->setCurrentIndex(at);
        EdtMatchNum->setValue(row.MatchNum.toDouble());
    }
    m_loading = false;
}

void TFrmCY_DishNum::panelEdited()
{
    if (m_loading || m_shownDatum < 0)
        return;
    IngredientRow row = m_datum->row(m_shownDatum);
    // Only the quantity is copied at once; the unit is taken from the combo when the row is
    // posted.
    row.MatchNum = Money::fromDouble(EdtMatchNum->value());
    m_datum->setRow(m_shownDatum, row);
    m_pending.edit(m_shownDatum);
}

bool TFrmCY_DishNum::postPending(bool withMessage)
{
    // Only the row shown in the panel is posted; an invalid row, or one not pending, counts as
    // done and returns true.
    const int r = m_shownDatum;
    if (!m_datum->isRow(r) || !m_pending.isPending(r))
        return true;
    IngredientRow row = m_datum->row(r);
    const int unit = cbUnit->currentIndex();
    // With no unit chosen the row keeps the unit it had.
    if (unit >= 0) {
        row.KeyID = m_units->row(unit).KeyID;
        row.KeyUnitName = m_units->row(unit).SmallUnitName;
    }
    row.MatchNum = Money::fromDouble(EdtMatchNum->value());
    const Refusal refusal = Ingredients::check(row);
    // A refused row is not saved and stays pending, and the caller gets false.
    if (!refusal.isEmpty()) {
        prompter().information(refusal.text, refusal.title);
        return false;
    }
    // A row added here and not yet stored is inserted; any other is updated.
    const bool inserting = m_pending.isNew(r);
    if (!runScreenAction(prompter(), QStringLiteral("保存失败!"),
                         [&] { ingredients().save(row, inserting); }))
        return false;
    // The grid takes the row with its unit resolved, and the row stops being pending.
    m_datum->setRow(r, row);
    m_pending.stored(r);
    if (withMessage)
        prompter().information(QStringLiteral("保存成功!"));
    return true;
}

void TFrmCY_DishNum::btnAddClick()
{
    const int item = currentItem();
    if (item < 0) {
        prompter().information(QStringLiteral("请先选中项目!"));
        return;
    }
    // An ingredient that cannot be stored blocks adding another.
    if (m_pending.any() && !postPending(false))
        return;
    const GoodsChoice goods = chooseGoods(context(), this, QStringLiteral("PL"));
    // An empty GoodsID means no goods were chosen.
    if (goods.GoodsID.isEmpty())
        return;
    std::optional<IngredientRow> row;
    runScreenAction(prompter(), QStringLiteral("新增失败!"),
                    [&] { row = ingredients().newIngredient(m_items->row(item).ItemID, m_kind, goods.GoodsID); });
    if (!row)
        return;
    // m_loading keeps the selection change from posting; the new row is marked added, so leaving
    // it later inserts it.
    m_loading = true;
    const int at = m_datum->appendRow(*row);
    m_pending.add(at);
    gridDatum->selectRow(at);
    m_loading = false;
    showCurrentDatum();
}

void TFrmCY_DishNum::btnDelClick()
{
    const int r = currentDatum();
    if (!askDeleteRecord(prompter(), r < 0))
        return;
    const IngredientRow row = m_datum->row(r);
    // A row never stored is only removed from the grid; a stored one is first deleted by its
    // OpLsh, and stays if that fails.
    if (!m_pending.isNew(r)
        && !runScreenAction(prompter(), QStringLiteral("删除失败!"), [&] { ingredients().remove(row.OpLsh); }))
        return;
    m_loading = true;
    // m_pending hears of the removal while r still names the row, before the model removes it.
    m_pending.removed(r);
    m_datum->removeRowAt(r);
    m_loading = false;
    showCurrentDatum();
}

void TFrmCY_DishNum::btnSaveClick()
{
    const int r = currentDatum();
    if (r < 0)
        return;
    // 保存 always stores the unit chosen in the list.
    m_pending.edit(r);
    // Success is announced with a message; a refusal or failure keeps the row pending.
    postPending(true);
}

void TFrmCY_DishNum::btnReportClick()
{
    auto *report = new TFrmRpt_PubReport(context(), this);
    report->ReportKind = QStringLiteral("DishNum");
    // The report is run through runModal() with ReportKind DishNum, then deleted once it returns.
    runModal(report);
    delete report;
}

void TFrmCY_DishNum::btnExitClick()
{
    close();
}

void TFrmCY_DishNum::closeEvent(QCloseEvent *e)
{
    // A pending ingredient is stored; one without a unit is not.
    if (m_pending.any())
        postPending(false);
    // The page closes whatever postPending() returned, and nothing stays pending for a later show.
    m_pending.clear();
    TFrmPub_UntLogoForm::closeEvent(e);
}

} // namespace lumba::frontdesk

#include "moc_UntCY_DishNum.cpp"
