#pragma once

#include <QSet>
#include <QSortFilterProxyModel>

class QWidget;

namespace lumba {

// A grid's data as the operator sees it: the columns that the grid hides (a
// card's chip number, a technical key) are left out of everything the grid
// is printed or exported to. The grid is the view among the window's
// widgets that shows this very model; without one, every column stays.
class ShownColumnsModel : public QSortFilterProxyModel
{
public:
    ShownColumnsModel(const QAbstractItemModel &model, const QWidget *window);

protected:
    bool filterAcceptsColumn(int sourceColumn, const QModelIndex &sourceParent) const override;

private:
    QSet<int> m_hidden;
};

} // namespace lumba
