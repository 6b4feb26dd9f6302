/*
 * Runs a modal picker: a tree of picker nodes on the left and the items of the chosen node in a
 * grid on the right. The tree is read for ChoiceMode on the first show only, so ChoiceMode must be
 * set before the dialog is shown. Each tree item stores its place in m_tree in two roles, and
 * tvChange() uses them to reload the grid and record the node's kind. Confirming copies the
 * current row into the public fields and accepts; cancelling clears ItemID and ItemName.
 */
#include "frontdesk/ui/UntCY_DishChoice.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"
#include "frontdesk/ui/CatalogueWidgets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QKeyEvent>
#include <QStyle>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumba::frontdesk {

namespace {

// Where a tree node's picker node sits: index of the top node, and of the child or -1.
constexpr int kTopRole = Qt::UserRole;
// Top nodes store -1 here, which is how tvChange() tells a top node from a child.
constexpr int kChildRole = Qt::UserRole + 1;

} // namespace

TFrmCY_DishChoice::TFrmCY_DishChoice(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("FrmCY_DishChoice"));
    setWindowTitle(QStringLiteral("项目选择"));
    setEscapeCloses(true);
    resize(820, 560);

    auto *lay = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    tv = new QTreeWidget(this);
    tv->setObjectName(QStringLiteral("tv"));
    tv->setHeaderHidden(true);
    tv->setMinimumWidth(220);
    tv->setMaximumWidth(280);
    body->addWidget(tv);
    gridItem = makeListGrid(this, QStringLiteral("gridItem"));
    m_model = new RowTableModel<PickerItem>(
        {{QStringLiteral("项目编码"), [](const PickerItem &r) -> Cell { return r.ItemID; }},
         {QStringLiteral("项目名称"), [](const PickerItem &r) -> Cell { return r.ItemName; }},
         {QStringLiteral("单位"), [](const PickerItem &r) -> Cell { return r.UnitID; }},
         {QStringLiteral("单价"), [](const PickerItem &r) -> Cell { return r.ItemPrice; }}},
        [](const PickerItem &r) { return r.ItemID; }, this);
    gridItem->setModel(m_model);
    fitColumns(gridItem, 1);
    body->addWidget(gridItem, 1);
    lay->addLayout(body, 1);

    auto *buttons = new QHBoxLayout;
    btnPrior = new QPushButton(style()->standardIcon(QStyle::SP_ArrowUp), QString(), this);
    btnPrior->setObjectName(QStringLiteral("btnPrior"));
    btnNext = new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), QString(), this);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnOk = new QPushButton(QStringLiteral("[+]确定"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnExit = new QPushButton(QStringLiteral("[Esc]取消"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    for (QPushButton *b : {btnPrior, btnNext, btnOk, btnExit}) {
        b->setMinimumHeight(36);
        // Without focus the buttons leave the keyboard with the tree and the grid.
        b->setFocusPolicy(Qt::NoFocus);
    }
    btnPrior->setMinimumWidth(48);
    btnNext->setMinimumWidth(48);
    btnOk->setMinimumWidth(110);
    btnExit->setMinimumWidth(110);
    buttons->addWidget(btnPrior);
    buttons->addWidget(btnNext);
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnExit);
    lay->addLayout(buttons);

    connect(tv, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) { tvChange(node); });
    // The clicked index is not passed on; btnOkClick() reads the grid's current row.
    connect(gridItem, &QTableView::doubleClicked, this, &TFrmCY_DishChoice::btnOkClick);
    connect(btnOk, &QPushButton::clicked, this, &TFrmCY_DishChoice::btnOkClick);
    connect(btnExit, &QPushButton::clicked, this, &TFrmCY_DishChoice::btnExitClick);
    connect(btnPrior, &QPushButton::clicked, this, &TFrmCY_DishChoice::btnPriorClick);
    connect(btnNext, &QPushButton::clicked, this, &TFrmCY_DishChoice::btnNextClick);
}

// "+" chooses wherever the focus is in the dialog (the list would take it
// for a search otherwise).
bool TFrmCY_DishChoice::eventFilter(QObject *watched, QEvent *event)
{
    // Only a '+' press aimed at a widget inside this dialog is taken; every other event goes on to
    // the base filter.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Plus
        && watched->isWidgetType() && isAncestorOf(static_cast<QWidget *>(watched))) {
        btnOkClick();
        return true;
    }
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

void TFrmCY_DishChoice::showEvent(QShowEvent *e)
{
    TFrmPub_UntLogoForm::showEvent(e);
    // Later shows keep the tree, the list and the selection as they were.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmCY_DishChoice::FormShow()
{
    // Signals are blocked, so clearing the tree and setting its current item never call
    // tvChange(); the first list is loaded by hand below.
    const QSignalBlocker block(tv);
    tv->clear();
    m_tree.clear();
    // On a read failure the message is shown and m_tree stays empty, leaving both the tree and the
    // grid empty.
    runScreenAction(prompter(), QStringLiteral("读取资料失败!"), [&] { m_tree = itemPickerTree(db(), ChoiceMode); });
    const QIcon familyIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon categoryIcon = style()->standardIcon(QStyle::SP_FileIcon);
    for (int i = 0; i < m_tree.size(); ++i) {
        auto *top = new QTreeWidgetItem(tv, {m_tree.at(i).text});
        top->setIcon(0, familyIcon);
        top->setData(0, kTopRole, i);
        top->setData(0, kChildRole, -1);
        for (int j = 0; j < m_tree.at(i).children.size(); ++j) {
            auto *child = new QTreeWidgetItem(top, {m_tree.at(i).children.at(j).text});
            child->setIcon(0, categoryIcon);
            child->setData(0, kTopRole, i);
            child->setData(0, kChildRole, j);
        }
    }
    tv->expandAll();
    if (m_tree.isEmpty())
        return;
    // The first service category is listed; without one, the items of the
    // empty category code, and no kind until a node is chosen.
    const QList<PickerNode> &categories = m_tree.first().children;
    if (!categories.isEmpty()) {
        m_listKind = orders::ItemKind::Service;
        tv->setCurrentItem(tv->topLevelItem(0)->child(0));
        listItems(categories.first());
    } else {
        // m_listKind keeps its earlier value here, so an item chosen from this list carries that
        // kind.
        listItems(PickerNode{{}, orders::ItemKind::Service, QStringLiteral(""), true, {}});
    }
}

void TFrmCY_DishChoice::tvChange(QTreeWidgetItem *node)
{
    if (!node)
        return;
    const int top = node->data(0, kTopRole).toInt();
    const int child = node->data(0, kChildRole).toInt();
    if (top < 0 || top >= m_tree.size())
        return;
    // A child of -1 names the top node itself; roles (1, 2) pick the third child of the second top
    // node.
    const PickerNode &picked = child < 0 ? m_tree.at(top) : m_tree.at(top).children.at(child);
    // A node that lists no items leaves the grid and m_listKind as they were.
    if (!picked.listsItems)
        return;
    m_listKind = picked.kind;
    listItems(picked);
}

void TFrmCY_DishChoice::listItems(const PickerNode &node)
{
    QList<PickerItem> items;
    // A list that cannot be read stays empty; the picker goes on.
    runQuietly(QStringLiteral("项目选择"), [&] { items = itemPickerItems(db(), node, ChoiceMode); });
    m_model->setRows(items);
    // Selecting the first row lets Ok or '+' pick it at once.
    if (!items.isEmpty())
        gridItem->selectRow(0);
}

void TFrmCY_DishChoice::btnOkClick()
{
    // With no current row the first row is taken; an empty grid returns here and leaves the dialog
    // open.
    const int row = gridItem->currentIndex().isValid() ? gridItem->currentIndex().row() : 0;
    if (!m_model->isRow(row))
        return;
    const PickerItem &item = m_model->row(row);
    ItemID = item.ItemID;
    ItemName = item.ItemName;
    ItemPrice = item.ItemPrice.toDouble();
    UnitID = item.UnitID;
    // The kind comes from the node whose items are listed, not from the tree's current node.
    ItemKind = m_listKind;
    accept();
}

void TFrmCY_DishChoice::btnExitClick()
{
    reject();
}

void TFrmCY_DishChoice::reject()
{
    // ItemPrice, UnitID and ItemKind keep whatever they held.
    ItemID.clear();
    ItemName.clear();
    TFrmPub_UntLogoForm::reject();
}

void TFrmCY_DishChoice::btnPriorClick()
{
    // No current row gives -1, so Prior does nothing, while Next then moves to row 0 if the list
    // has one.
    const int row = gridItem->currentIndex().row();
    if (row > 0)
        gridItem->selectRow(row - 1);
}

void TFrmCY_DishChoice::btnNextClick()
{
    const int row = gridItem->currentIndex().row();
    if (m_model->isRow(row + 1))
        gridItem->selectRow(row + 1);
}

} // namespace lumba::frontdesk

#include "moc_UntCY_DishChoice.cpp"
