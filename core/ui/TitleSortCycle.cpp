/*
 * Cycles a table's sort through three states on each title click. The states are ascending, then
 * descending, then the proxy's source order. The header's indicator follows the state.
 */
#include "core/ui/TitleSortCycle.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QTableView>

namespace lumba {

// Parented to the view, so it is destroyed with it.
TitleSortCycle::TitleSortCycle(QTableView *view, QSortFilterProxyModel *proxy)
    : QObject(view), m_view(view), m_proxy(proxy)
{
    QHeaderView *header = m_view->horizontalHeader();
    header->setSectionsClickable(true);
    // No indicator until the first sort, since the rows start in source order.
    header->setSortIndicatorShown(false);
    connect(header, &QHeaderView::sectionClicked, this, &TitleSortCycle::click);
}

void TitleSortCycle::click(int column)
{
    // Example: clicking column 2 sorts ascending, a second click sorts descending, a third sets
    // -1. A click on another column always starts at ascending.
    if (column != m_column) {
        m_column = column;
        m_order = Qt::AscendingOrder;
    } else if (m_order == Qt::AscendingOrder) {
        m_order = Qt::DescendingOrder;
    } else {
        // m_order stays descending here, but the next click always differs from -1, so it is reset
        // to ascending then.
        m_column = -1;
    }
    // Column -1 puts the proxy back into the source's order.
    m_proxy->sort(m_column, m_order);
    QHeaderView *header = m_view->horizontalHeader();
    header->setSortIndicatorShown(m_column >= 0);
    if (m_column >= 0)
        header->setSortIndicator(m_column, m_order);
}

} // namespace lumba

#include "moc_TitleSortCycle.cpp"
