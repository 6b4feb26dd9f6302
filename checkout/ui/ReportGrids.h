#pragma once

// What the checkout's report and list windows build their grids from.

#include "core/ui/RowTableModel.h"

#include <QObject>

class QAbstractItemModel;
class QGroupBox;
class QSortFilterProxyModel;
class QTableView;

namespace lumba {

class TitleSortCycle;

// A grid over its rows through an in-memory sort that clicks on its column
// titles cycle (core's title sort: ascending, descending, as read), with
// the row of the source under the grid's current row.
class TitleSortedGrid : public QObject
{
    Q_OBJECT
public:
    TitleSortedGrid(QTableView *grid, QAbstractItemModel *source);

    QSortFilterProxyModel *shown() const { return m_sorted; }
    // The source row of the grid's current row; -1 when the grid is empty.
    int currentSourceRow() const;
    int sortColumn() const;
    Qt::SortOrder sortOrder() const;
    // A click on a title.
    void titleClicked(int column);

private:
    QTableView *m_grid;
    QSortFilterProxyModel *m_sorted;
    TitleSortCycle *m_cycle;
};

// A column that shows one member of the row as it is.
template <typename Row, typename T>
RowColumn<Row> memberColumn(const QString &caption, T Row::*member)
{
    return {caption, [member](const Row &r) -> Cell { return r.*member; }};
}

// A read-only grid of whole rows over the model.
QTableView *reportGrid(QWidget *parent, const QString &name, QAbstractItemModel *model);
// A titled box around a grid, with a footer line below when given.
QGroupBox *reportBox(const QString &caption, QWidget *parent, QWidget *content, QWidget *footer = nullptr);

} // namespace lumba
