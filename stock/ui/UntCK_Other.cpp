/*
 * Holds four settings pages in one window: warehouses as a tree beside a form, and units, unit
 * conversions and supplier types as a form over a grid. Page buttons in a QButtonGroup switch a
 * QStackedWidget, and page() tells btnAddClick, BtnSaveClick and btnDelClick which page to act on.
 * Each page keeps its own new flag and stored key, which btnAddClick sets and the show functions
 * reset, so a save knows whether to insert or update. After a save or delete the lists or the
 * warehouse tree are reloaded from StockSettings, and the saved row is selected again.
 */
#include "stock/ui/UntCK_Other.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/RowGrid.h"
#include "core/ui/ScreenAction.h"
#include "stock/ui/StockFields.h"
#include "stock/ui/StockTrees.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumba::stock {

namespace {

// Warehouse tree keys that end with this suffix mark branch nodes rather than warehouses.
const QString kCorp = QStringLiteral("Corp");

} // namespace

TFrmCK_Other::TFrmCK_Other(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmCK_Other"));
    setWindowTitle(QStringLiteral("仓库定义"));
    resize(960, 620);
    // The tab bar is hidden because the page buttons below take its place.
    pgc->tabBar()->hide();
    auto *outer = new QVBoxLayout(TabSheet1);
    auto *buttonRow = new QHBoxLayout;
    auto *group = new QButtonGroup(this);
    const QStringList captions{QStringLiteral("仓库定义"), QStringLiteral("货品单位"), QStringLiteral("配料单位转换"),
                               QStringLiteral("供应商类别")};
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = new QPushButton(captions.at(i), TabSheet1);
        b->setObjectName(QStringLiteral("btnPage%1").arg(i));
        b->setFlat(true);
        b->setCheckable(true);
        b->setMinimumSize(120, 36);
        b->setStyleSheet(QStringLiteral("QPushButton:checked { font-weight: bold; background: #d8e6f5; }"));
        // The group id i is also the stack index of the i-th page added below, which showPage
        // relies on.
        group->addButton(b, i);
        buttonRow->addWidget(b);
        // pageButtons is kept so that showPage can check the button of a page chosen in code.
        pageButtons << b;
    }
    buttonRow->addStretch();
    outer->addLayout(buttonRow);
    pages = new QStackedWidget(TabSheet1);
    outer->addWidget(pages, 1);

    // 仓库定义
    auto *whPage = new QWidget(pages);
    auto *whLayout = new QHBoxLayout(whPage);
    auto *treeBox = new QGroupBox(QStringLiteral("仓库结构树"), whPage);
    auto *treeLayout = new QVBoxLayout(treeBox);
    Tv = new QTreeWidget(treeBox);
    Tv->setObjectName(QStringLiteral("Tv"));
    styleStockTree(Tv);
    treeLayout->addWidget(Tv);
    whLayout->addWidget(treeBox, 1);
    auto *whRight = new QVBoxLayout;
    auto *whBox = new QGroupBox(QStringLiteral("仓库定义"), whPage);
    auto *whForm = new QFormLayout(whBox);
    EdtWarehouseName = stockField(whBox, "EdtWarehouseName");
    EdtPlace = stockField(whBox, "EdtPlace");
    EdtWarehouseID = stockField(whBox, "EdtWarehouseID");
    EdtWarehouseID->setReadOnly(true);
    EdtCkHlpCode = stockField(whBox, "EdtCkHlpCode");
    ChkStop = new QCheckBox(QStringLiteral("是否停用"), whBox);
    ChkStop->setObjectName(QStringLiteral("ChkStop"));
    ChkStop->setMinimumHeight(32);
    whForm->addRow(QStringLiteral("仓库名称"), EdtWarehouseName);
    whForm->addRow(QStringLiteral("仓库说明"), EdtPlace);
    whForm->addRow(QStringLiteral("仓库代码"), EdtWarehouseID);
    whForm->addRow(QStringLiteral("仓库助记码"), EdtCkHlpCode);
    whForm->addRow(QString(), ChkStop);
    whRight->addWidget(whBox);
    auto *note = new QLabel(QStringLiteral("1、一个店内的仓库最多支持四级\n"
                                           "2、仓库编码由系统自动产生,每个仓库对应\n"
                                           "一个唯一的仓库代码\n"
                                           "3、仓库助记码由用户自己输入,每个仓库的\n"
                                           "助记码不能重复"),
                            whPage);
    note->setStyleSheet(QStringLiteral("color: #a03020;"));
    whRight->addWidget(note);
    whRight->addStretch();
    whLayout->addLayout(whRight, 1);
    pages->addWidget(whPage);

    // A page of a code list: its fields over its grid.
    const auto listPage = [&](QList<QPair<QString, QWidget *>> fields, QTableView *&grid, const char *gridName) {
        auto *page = new QWidget(pages);
        auto *layout = new QVBoxLayout(page);
        auto *form = new QFormLayout;
        for (const auto &[caption, w] : fields) {
            w->setParent(page);
            form->addRow(caption, w);
        }
        layout->addLayout(form);
        grid = makeRowGrid(page, QLatin1String(gridName));
        layout->addWidget(grid, 1);
        pages->addWidget(page);
    };
    // These editors start without a parent; listPage gives them their page.
    EdtUnitName = stockField(nullptr, "EdtUnitName");
    EdtUnitID = stockField(nullptr, "EdtUnitID");
    listPage({{QStringLiteral("单位名称"), EdtUnitName}, {QStringLiteral("单位编码"), EdtUnitID}}, gridUnit, "gridUnit");
    cbLargeUnit = new QComboBox;
    cbLargeUnit->setObjectName(QStringLiteral("cbLargeUnit"));
    cbSmallUnit = new QComboBox;
    cbSmallUnit->setObjectName(QStringLiteral("cbSmallUnit"));
    for (QComboBox *c : {cbLargeUnit, cbSmallUnit})
        c->setMinimumHeight(32);
    EdtTransformNumber = stockField(nullptr, "EdtTransformNumber");
    listPage({{QStringLiteral("货品单位"), cbLargeUnit},
              {QStringLiteral("配料单位"), cbSmallUnit},
              {QStringLiteral("转换数量"), EdtTransformNumber}},
             gridTransform, "gridTransform");
    EdtProviderTypeName = stockField(nullptr, "EdtProviderTypeName");
    EdtProviderTypeID = stockField(nullptr, "EdtProviderTypeID");
    listPage({{QStringLiteral("供应商类别名称"), EdtProviderTypeName}, {QStringLiteral("供应商类别编码"), EdtProviderTypeID}},
             gridProviderType, "gridProviderType");

    // Unit rows are keyed by UnitID; BtnSaveClick uses rowOfId with this key to select the saved
    // row again.
    m_units = new RowTableModel<UnitRow>({{QStringLiteral("单位名称"), [](const UnitRow &u) -> Cell { return u.UnitName; }}},
                                         [](const UnitRow &u) { return u.UnitID; }, this);
    gridUnit->setModel(m_units);
    m_transforms = new RowTableModel<UnitTransformRow>(
        {{QStringLiteral("货品单位"), [](const UnitTransformRow &t) -> Cell { return t.LargeUnitName; }},
         {QStringLiteral("转换数量"), [](const UnitTransformRow &t) -> Cell { return t.TransformNumber.toString(2); }},
         {QStringLiteral("配料单位"), [](const UnitTransformRow &t) -> Cell { return t.SmallUnitName; }}},
        [](const UnitTransformRow &t) { return t.KeyID; }, this);
    gridTransform->setModel(m_transforms);
    m_providerTypes = new RowTableModel<ProviderTypeRow>(
        {{QStringLiteral("供应商类别名称"), [](const ProviderTypeRow &t) -> Cell { return t.ProviderTypeName; }}},
        [](const ProviderTypeRow &t) { return t.ProviderTypeID; }, this);
    gridProviderType->setModel(m_providerTypes);

    connect(group, &QButtonGroup::idClicked, this, &TFrmCK_Other::showPage);
    connect(Tv, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { TvChange(item); });
    // The selection models are taken after setModel, since setting a model replaces a view's
    // selection model.
    connect(gridUnit->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) { showUnit(i.row()); });
    connect(gridTransform->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) { showTransform(i.row()); });
    connect(gridProviderType->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) { showProviderType(i.row()); });
    connect(btnAdd, &QPushButton::clicked, this, &TFrmCK_Other::btnAddClick);
    connect(btnDel, &QPushButton::clicked, this, &TFrmCK_Other::btnDelClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmCK_Other::BtnSaveClick);
    // The window opens on the warehouse page.
    showPage(PageWarehouse);
}

StockSettings TFrmCK_Other::settings()
{
    // A new StockSettings is built on each call from the current database, session and clock.
    return StockSettings(db(), context().session, context().clock);
}

int TFrmCK_Other::page() const
{
    return pages->currentIndex();
}

void TFrmCK_Other::showPage(int index)
{
    pages->setCurrentIndex(index);
    pageButtons.at(index)->setChecked(true);
}

void TFrmCK_Other::firstShow()
{
    // The lists load before the tree, and the warehouse form starts empty until a node is chosen.
    loadLists();
    LoadWarehouseTree();
    showWarehouse(std::nullopt);
}

int TFrmCK_Other::currentOf(QTableView *grid) const
{
    return gridRow(grid);
}

void TFrmCK_Other::loadLists()
{
    runQuietly(QStringLiteral("stock settings lists"), [&] {
        StockSettings s = settings();
        m_units->setRows(s.units());
        m_transforms->setRows(s.transforms());
        m_providerTypes->setRows(s.providerTypes());
    });
    // The combos are refilled from the unit rows, with the name as text and the UnitID as data.
    // Signals are blocked while they are cleared.
    for (QComboBox *c : {cbLargeUnit, cbSmallUnit}) {
        const QSignalBlocker block(c);
        c->clear();
        for (const UnitRow &u : m_units->rows())
            c->addItem(u.UnitName, u.UnitID);
    }
    // Selecting row 0 fills each form through currentRowChanged. The explicit show calls below
    // also cover empty grids, where a negative row clears the fields.
    for (QTableView *g : {gridUnit, gridTransform, gridProviderType}) {
        if (g->model()->rowCount() > 0)
            selectGridRow(g, 0);
    }
    showUnit(currentOf(gridUnit));
    showTransform(currentOf(gridTransform));
    showProviderType(currentOf(gridProviderType));
}

void TFrmCK_Other::LoadWarehouseTree()
{
    QList<TreeNode> nodes;
    // Only the tree for the session's hotel is read.
    runQuietly(QStringLiteral("warehouse tree"), [&] { nodes = settings().warehouseTree(context().session.hotelId()); });
    const QSignalBlocker block(Tv);
    fillStockTree(Tv, nodes);
    Tv->expandAll();
}

void TFrmCK_Other::showWarehouse(const std::optional<WarehouseRow> &row)
{
    // Showing any warehouse ends a pending new one. For that reason btnAddClick sets
    // m_newWarehouse only after calling this.
    m_newWarehouse = false;
    // With no row, m_warehouseShown stays false and BtnSaveClick refuses to save unless a new
    // warehouse is pending.
    m_warehouseShown = row.has_value();
    m_warehouse = row.value_or(WarehouseRow{});
    EdtWarehouseName->setText(m_warehouse.WarehouseName);
    EdtPlace->setText(m_warehouse.Place);
    EdtWarehouseID->setText(m_warehouse.WarehouseID);
    EdtCkHlpCode->setText(m_warehouse.CkHlpCode);
    ChkStop->setChecked(m_warehouse.isStop);
}

void TFrmCK_Other::TvChange(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QString key = stockNodeKey(item);
    // For a key such as "H01Corp", CurrentHotelID becomes "H01" and no warehouse is current.
    if (key.endsWith(kCorp)) {
        // A branch: the fields keep what they showed.
        CurrentHotelID = key.left(key.size() - kCorp.size());
        CurrentWarehouseID.clear();
        return;
    }
    CurrentWarehouseID = key;
    std::optional<WarehouseRow> row;
    runQuietly(QStringLiteral("warehouse"), [&] { row = settings().warehouse(key); });
    showWarehouse(row);
    // The hotel comes from the warehouse row; a failed read leaves it empty.
    CurrentHotelID = m_warehouse.HotelID;
}

void TFrmCK_Other::showUnit(int r)
{
    m_unitNew = false;
    const bool ok = m_units->isRow(r);
    m_unitStored = ok ? m_units->row(r).UnitID : QString();
    EdtUnitName->setText(ok ? m_units->row(r).UnitName : QString());
    EdtUnitID->setText(m_unitStored);
}

void TFrmCK_Other::showTransform(int r)
{
    m_transformNew = false;
    const bool ok = m_transforms->isRow(r);
    const UnitTransformRow t = ok ? m_transforms->row(r) : UnitTransformRow{};
    m_transformStored = t.KeyID;
    // The combos are matched by unit name text; a name that is not in the list gives index -1 and
    // a blank box.
    cbLargeUnit->setCurrentIndex(ok ? cbLargeUnit->findText(t.LargeUnitName) : -1);
    cbSmallUnit->setCurrentIndex(ok ? cbSmallUnit->findText(t.SmallUnitName) : -1);
    EdtTransformNumber->setText(ok ? t.TransformNumber.toString(2) : QString());
}

void TFrmCK_Other::showProviderType(int r)
{
    m_providerTypeNew = false;
    const bool ok = m_providerTypes->isRow(r);
    m_providerTypeStored = ok ? m_providerTypes->row(r).ProviderTypeID : QString();
    EdtProviderTypeName->setText(ok ? m_providerTypes->row(r).ProviderTypeName : QString());
    EdtProviderTypeID->setText(m_providerTypeStored);
}

void TFrmCK_Other::btnAddClick()
{
    switch (page()) {
    case PageWarehouse: {
        // A branch node gives a hotel and a warehouse node gives a parent; with neither, no code
        // can be drawn.
        if (CurrentWarehouseID.isEmpty() && CurrentHotelID.isEmpty()) {
            prompter().information(QStringLiteral("请先选择一个分店或仓库!"));
            return;
        }
        QString refusal;
        std::optional<QString> code;
        if (!runScreenAction(prompter(), QStringLiteral("操作失败!"),
                             [&] { code = settings().nextWarehouseCode(CurrentWarehouseID, &refusal); }))
            return;
        if (!code) {
            prompter().information(refusal);
            return;
        }
        WarehouseRow w;
        w.WarehouseID = *code;
        w.HotelID = CurrentHotelID;
        // The parent is remembered for saveWarehouse.
        m_newWarehouseParent = CurrentWarehouseID;
        showWarehouse(w);
        m_newWarehouse = true;
        // The pending code becomes current, so a second 新增 before saving passes this unsaved code
        // as the parent.
        CurrentWarehouseID = *code;
        EdtWarehouseName->setFocus();
        return;
    }
    case PageUnit: {
        std::optional<QString> code;
        if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { code = settings().newUnitCode(); }))
            return;
        m_unitNew = true;
        // An empty stored key makes BtnSaveClick pass an empty original ID, which saves as a new
        // unit.
        m_unitStored.clear();
        EdtUnitID->setText(*code);
        EdtUnitName->clear();
        EdtUnitName->setFocus();
        return;
    }
    case PageTransform: {
        std::optional<QString> code;
        if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { code = settings().newUnitCode(); }))
            return;
        m_transformNew = true;
        // A new conversion keeps its drawn code as its KeyID, which BtnSaveClick writes into the
        // row and uses to select it again.
        m_transformStored = *code;
        cbLargeUnit->setCurrentIndex(-1);
        cbSmallUnit->setCurrentIndex(-1);
        // A new conversion starts with the number 1.
        EdtTransformNumber->setText(QStringLiteral("1"));
        cbLargeUnit->setFocus();
        return;
    }
    case PageProviderType: {
        std::optional<QString> code;
        if (!runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { code = settings().newProviderTypeCode(); }))
            return;
        m_providerTypeNew = true;
        m_providerTypeStored.clear();
        EdtProviderTypeID->setText(*code);
        EdtProviderTypeName->clear();
        EdtProviderTypeName->setFocus();
        return;
    }
    }
}

void TFrmCK_Other::BtnSaveClick()
{
    std::optional<MasterResult> result;
    QString select; // the key to show after the lists reload
    bool adoptedBarWarehouse = false;
    const int p = page();
    const bool ran = runScreenAction(prompter(), QStringLiteral("保存失败!"), [&] {
        StockSettings s = settings();
        switch (p) {
        case PageWarehouse: {
            // Neither a shown warehouse nor a pending new one means the form holds nothing to
            // save.
            if (!m_warehouseShown && !m_newWarehouse) {
                result = MasterResult::refused(QStringLiteral("仓库代号不能为空!"));
                return;
            }
            WarehouseRow w = m_warehouse;
            w.WarehouseName = EdtWarehouseName->text();
            w.Place = EdtPlace->text();
            w.CkHlpCode = EdtCkHlpCode->text();
            w.isStop = ChkStop->isChecked();
            result = s.saveWarehouse(w, m_newWarehouse, m_newWarehouseParent);
            if (result->done()) {
                select = w.WarehouseID;
                // Only a new warehouse that is not stopped can become the bar warehouse. The
                // boolean result decides the extra notice and local settings update below.
                if (m_newWarehouse && !w.isStop)
                    adoptedBarWarehouse = s.adoptAsBarWarehouseWhenNone(context().curPosName, w.WarehouseID,
                                                                        w.WarehouseName.trimmed());
            }
            return;
        }
        case PageUnit:
            // The second argument is empty for a new unit and the stored UnitID for an edit.
            result = s.saveUnit({EdtUnitID->text(), EdtUnitName->text()}, m_unitNew ? QString() : m_unitStored);
            // The trimmed ID is used to find the row again after the lists reload.
            select = EdtUnitID->text().trimmed();
            return;
        case PageTransform: {
            UnitTransformRow t;
            t.KeyID = m_transformStored;
            t.LargeUnitName = cbLargeUnit->currentText();
            t.SmallUnitName = cbSmallUnit->currentText();
            result = s.saveTransform(t, EdtTransformNumber->text(), m_transformNew ? QString() : m_transformStored);
            select = t.KeyID;
            return;
        }
        case PageProviderType:
            result = s.saveProviderType({EdtProviderTypeID->text(), EdtProviderTypeName->text()},
                                        m_providerTypeNew ? QString() : m_providerTypeStored);
            select = EdtProviderTypeID->text().trimmed();
            return;
        }
    });
    if (!ran)
        return;
    // On a refusal the form keeps what was typed.
    if (!result->done()) {
        prompter().information(result->refusal);
        return;
    }
    if (p == PageWarehouse) {
        LoadWarehouseTree();
        CurrentWarehouseID = select;
        std::optional<WarehouseRow> row;
        runQuietly(QStringLiteral("warehouse"), [&] { row = settings().warehouse(select); });
        showWarehouse(row);
        // The saved node is selected with signals blocked, so TvChange does not read the warehouse
        // a second time.
        if (QTreeWidgetItem *item = stockTreeItem(Tv, select)) {
            const QSignalBlocker block(Tv);
            Tv->setCurrentItem(item);
        }
    } else {
        loadLists();
        QTableView *grid = p == PageUnit ? gridUnit : p == PageTransform ? gridTransform : gridProviderType;
        // rowOfId looks the row up by the model's key function. At -1, the first-row selection
        // made by loadLists stays.
        const int at = static_cast<RowModelBase *>(grid->model())->rowOfId(select);
        if (at >= 0)
            selectGridRow(grid, at);
    }
    prompter().information(QStringLiteral("保存成功!"));
    if (adoptedBarWarehouse) {
        // The open settings row follows; edits pending in it stay pending.
        if (RowDataset *local = context().Mz_Dm ? &context().Mz_Dm->qrySys_LocalConfig : nullptr) {
            const QString name = EdtWarehouseName->text().trimmed();
            // While that row is being edited, the new values go into its edit buffer instead of a
            // reload.
            if (local->isEditing()) {
                local->setValue(QStringLiteral("WarehouseID"), select);
                local->setValue(QStringLiteral("WarehouseName"), name);
            } else {
                runQuietly(QStringLiteral("local settings"), [&] { local->reload(); });
            }
        }
        prompter().information(QStringLiteral("本机还没有吧台仓库，该仓库已设为本机前台下单的吧台仓库"
                                              "(可在 系统 ▸ 本机参数 ▸ 设置一 中更改)。"));
    }
}

void TFrmCK_Other::btnDelClick()
{
    const int p = page();
    if (p == PageWarehouse) {
        // No shown warehouse, or one that is new and unsaved, returns without a message.
        if (!m_warehouseShown || m_newWarehouse)
            return;
        std::optional<MasterResult> result;
        if (!runScreenAction(prompter(), QStringLiteral("删除失败!"),
                             [&] { result = settings().deleteWarehouse(m_warehouse.WarehouseID); }))
            return;
        if (!result->done()) {
            prompter().information(result->refusal);
            return;
        }
        CurrentWarehouseID.clear();
        LoadWarehouseTree();
        showWarehouse(std::nullopt);
        return;
    }
    QTableView *grid = p == PageUnit ? gridUnit : p == PageTransform ? gridTransform : gridProviderType;
    // The row is read before the confirmation, and its key is taken from that model row at delete
    // time.
    const int r = currentOf(grid);
    if (r < 0) {
        prompter().information(QStringLiteral("资料库为空，不可删!"));
        return;
    }
    if (!prompter().destructiveQuestion(QStringLiteral("要删除该记录吗?"), Prompter::Icon::Question))
        return;
    // A failure is reported by runScreenAction; the lists reload either way.
    runScreenAction(prompter(), QStringLiteral("删除失败!"), [&] {
        StockSettings s = settings();
        if (p == PageUnit)
            s.deleteUnit(m_units->row(r).UnitID);
        else if (p == PageTransform)
            s.deleteTransform(m_transforms->row(r).KeyID);
        else
            s.deleteProviderType(m_providerTypes->row(r).ProviderTypeID);
    });
    // The reload selects each grid's first row again, which refills the forms.
    loadLists();
}

} // namespace lumba::stock

#include "moc_UntCK_Other.cpp"
