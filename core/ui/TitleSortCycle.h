#pragma once

#include <QObject>

class QSortFilterProxyModel;
class QTableView;

namespace lumba {

// The sort of a list by a click on a column title: a new column sorts
// ascending, a second click descending, a third shows the rows as loaded;
// the title shows the direction while a sort applies. The sort is the
// proxy's, over the rows loaded.
class TitleSortCycle : public QObject
{
    Q_OBJECT
public:
    TitleSortCycle(QTableView *view, QSortFilterProxyModel *proxy);

    void click(int column);
    // The column sorted by, or -1.
    int column() const { return m_column; }
    Qt::SortOrder order() const { return m_order; }

private:
    QTableView *m_view;
    QSortFilterProxyModel *m_proxy;
    int m_column = -1;
    Qt::SortOrder m_order = Qt::AscendingOrder;
};

} // namespace lumba
