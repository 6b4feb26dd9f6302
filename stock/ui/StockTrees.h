#pragma once

#include "stock/MasterRows.h"

#include <QList>
#include <QString>

class QSplitter;
class QTableView;
class QVBoxLayout;
class QWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumba::stock {

// Makes a tree control look as the stock windows have it: read-only,
// whole rows, 32-pixel rows.
void styleStockTree(QTreeWidget *tree);
// Fills the tree with the nodes (each item keeps its node key under
// Qt::UserRole); returns the items in the order of the nodes.
QList<QTreeWidgetItem *> fillStockTree(QTreeWidget *tree, const QList<TreeNode> &nodes);
// A part of a window split in two: the tree under its caption on the
// left, and the right-hand side with its column layout, which takes what
// the tree leaves.
struct TreeSplit
{
    QSplitter *split = nullptr;
    QTreeWidget *tree = nullptr;
    QWidget *right = nullptr;
    QVBoxLayout *rightLayout = nullptr;
};
TreeSplit splitWithTree(QWidget *parent, const QString &caption, int treeWidth);

// The node key of a tree item; empty for none.
QString stockNodeKey(const QTreeWidgetItem *item);
// The item of the key (without regard to case), or null.
QTreeWidgetItem *stockTreeItem(QTreeWidget *tree, const QString &key);

// The grid's current row: its current index, else its first selected row;
// -1 for none.
int gridRow(const QTableView *grid);
// Makes the row current and selected (-1 clears).
void selectGridRow(QTableView *grid, int row);

} // namespace lumba::stock
