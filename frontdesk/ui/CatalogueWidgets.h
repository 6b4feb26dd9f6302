#pragma once

#include "core/Money.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class QDoubleSpinBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QTreeWidget;
class QWidget;

namespace lumba {
class AppContext;
class Prompter;
} // namespace lumba

namespace lumba::frontdesk {

// The grids of the catalogue screens: read-only, one whole row selected.
QTableView *makeListGrid(QWidget *parent, const QString &objectName);
// A grid whose cells are edited in place (a double click, a typed key).
QTableView *makeEditGrid(QWidget *parent, const QString &objectName);
// Columns as wide as their contents, the one named taking the room left
// (and at least what it needs itself). Call it once the grid has its model.
void fitColumns(QTableView *grid, int stretchColumn);
// A flat tree of categories, each node carrying its code (Qt::UserRole).
QTreeWidget *makeCategoryTree(QWidget *parent, const QString &objectName, const QString &header);

// The page of a catalogue list window: the category tree in a group on the
// left, the grid in a group filling the rest.
struct TreeAndGrid
{
    QTreeWidget *tree = nullptr;
    QGroupBox *gridBox = nullptr;
    QTableView *grid = nullptr;
};
TreeAndGrid buildTreeAndGrid(QWidget *page, const QString &treeTitle, const QString &treeName,
                             const QString &gridTitle, const QString &gridName);
// A page of a code-list window: an edit panel (a form) above the grid. The
// first page taken is the window's first page.
struct ListPage
{
    QWidget *panel = nullptr;
    QTableView *grid = nullptr;
};
ListPage addListPage(QTabWidget *pgc, QWidget *firstPage, const QString &caption, const QString &gridName);
// Fields of an edit panel, each on its own captioned row.
QLineEdit *addLineField(QWidget *panel, const QString &caption, const QString &objectName, bool readOnly = false);
QSpinBox *addOrderField(QWidget *panel, const QString &caption, const QString &objectName);
QCheckBox *addCheckField(QWidget *panel, const QString &caption, const QString &objectName);
QLabel *addNote(QWidget *panel, const QString &text);

// Fills a flat tree with one node per category (code, name) that has a
// name, each node carrying its code; the first such node becomes current,
// with the tree's signals held. Returns that first category, or empty ones.
QPair<QString, QString> fillCategoryTree(QTreeWidget *tree, const QList<QPair<QString, QString>> &codesAndNames);

// "资料库为空，不可删!" for an empty list, else "要删除该记录吗?" (Yes/No).
bool askDeleteRecord(Prompter &prompter, bool listEmpty);

// A column of the catalogue's copy of the global settings row (HotelID,
// for one), empty before the settings are open.
QString catalogueSetting(AppContext &ctx, const char *column);

// Money and four-decimal figures in the catalogue's number boxes.
void setSpin(QDoubleSpinBox *box, Money value);
Money spinValue(const QDoubleSpinBox *box);
QString moneyText(Money value, int decimals = 2);

} // namespace lumba::frontdesk
