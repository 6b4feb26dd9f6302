/*
 * Builds the stock windows' tree-and-grid parts: a read-only tree, optionally beside a right-hand
 * area in a splitter, filled from a flat node list. Each item keeps its node key under
 * Qt::UserRole. fillStockTree writes the key, and stockNodeKey and stockTreeItem read it back. Two
 * small helpers read and set a table's current row.
 */
#include "stock/ui/StockTrees.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>
#include <QTableView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace lumba::stock {

void styleStockTree(QTreeWidget *tree)
{
    tree->setHeaderHidden(true);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setIndentation(18);
    // The rows get their 32-pixel height from the item style sheet.
    tree->setStyleSheet(QStringLiteral("QTreeWidget::item { min-height: 32px; }"));
}

TreeSplit splitWithTree(QWidget *parent, const QString &caption, int treeWidth)
{
    TreeSplit out;
    out.split = new QSplitter(parent);
    auto *left = new QWidget(out.split);
    auto *l = new QVBoxLayout(left);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(caption, left));
    out.tree = new QTreeWidget(left);
    out.tree->setObjectName(QStringLiteral("TV"));
    styleStockTree(out.tree);
    l->addWidget(out.tree);
    out.right = new QWidget(out.split);
    out.rightLayout = new QVBoxLayout(out.right);
    out.rightLayout->setContentsMargins(0, 0, 0, 0);
    out.split->addWidget(left);
    out.split->addWidget(out.right);
    out.split->setStretchFactor(1, 1);
    // Before the splitter is shown, the sizes act as proportions out of 1000: treeWidth 230 gives
    // the tree 230 and the right side 770. The stretch factor then sends later growth to the right
    // side only.
    out.split->setSizes({treeWidth, 1000 - treeWidth});
    return out;
}

QList<QTreeWidgetItem *> fillStockTree(QTreeWidget *tree, const QList<TreeNode> &nodes)
{
    tree->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(nodes.size());
    for (const TreeNode &n : nodes) {
        // A node's parent is an index into the items already made, so every parent must come
        // before its children in the list. A negative parent makes a top-level item.
        QTreeWidgetItem *item = n.parent >= 0 ? new QTreeWidgetItem(items.at(n.parent)) : new QTreeWidgetItem(tree);
        item->setText(0, n.text);
        item->setData(0, Qt::UserRole, n.key);
        items << item;
    }
    return items;
}

QString stockNodeKey(const QTreeWidgetItem *item)
{
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

QTreeWidgetItem *stockTreeItem(QTreeWidget *tree, const QString &key)
{
    // The walk visits the items depth-first and returns the first match, so with duplicate keys
    // the earlier item in tree order is returned.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (stockNodeKey(*it).compare(key, Qt::CaseInsensitive) == 0)
            return *it;
    }
    return nullptr;
}

int gridRow(const QTableView *grid)
{
    if (grid->currentIndex().isValid())
        return grid->currentIndex().row();
    // The selection is used only when there is no current index. Without a selection model, the
    // result is -1.
    const QModelIndexList rows = grid->selectionModel() ? grid->selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void selectGridRow(QTableView *grid, int row)
{
    // A negative or too-large row, or a missing model, clears the selection instead of selecting
    // anything.
    if (row < 0 || !grid->model() || row >= grid->model()->rowCount()) {
        grid->clearSelection();
        return;
    }
    // The current index is set first so that gridRow and other code reading currentIndex see the
    // row. The whole row is then selected.
    grid->setCurrentIndex(grid->model()->index(row, 0));
    grid->selectRow(row);
}

} // namespace lumba::stock
