/*
 * Connects report grids to their models. TitleSortedGrid puts an in-memory sort proxy between a
 * source model and a table view, hands title clicks to a sort cycle that holds the sort column and
 * order, and maps the current row back to the source. reportGrid and reportBox build a grid fitted
 * to its contents and a captioned box that frames it.
 */
#include "checkout/ui/ReportGrids.h"

#include "core/ui/RowGrid.h"
#include "core/ui/TitleSortCycle.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba {

// Parented to the grid, so this helper and the proxy it owns are deleted with the grid.
TitleSortedGrid::TitleSortedGrid(QTableView *grid, QAbstractItemModel *source) : QObject(grid), m_grid(grid)
{
    m_sorted = new QSortFilterProxyModel(this);
    m_sorted->setSourceModel(source);
    // Money and numbers sort by value, texts as texts.
    m_sorted->setSortRole(Qt::EditRole);
    grid->setModel(m_sorted);
    m_cycle = new TitleSortCycle(grid, m_sorted);
}

int TitleSortedGrid::currentSourceRow() const
{
    // An empty view has no row to map, hence -1. With rows but no current index, the first shown
    // row stands in, so callers asking for the current row get the top one.
    if (m_sorted->rowCount() == 0)
        return -1;
    QModelIndex i = m_grid->currentIndex();
    if (!i.isValid())
        i = m_sorted->index(0, 0);
    return m_sorted->mapToSource(i).row();
}

int TitleSortedGrid::sortColumn() const
{
    return m_cycle->column();
}

Qt::SortOrder TitleSortedGrid::sortOrder() const
{
    return m_cycle->order();
}

void TitleSortedGrid::titleClicked(int column)
{
    m_cycle->click(column);
}

QTableView *reportGrid(QWidget *parent, const QString &name, QAbstractItemModel *model)
{
    QTableView *g = makeRowGrid(parent, name, 28);
    if (model)
        g->setModel(model);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    g->horizontalHeader()->setStretchLastSection(true);
    g->horizontalHeader()->setMinimumHeight(32);
    return g;
}

QGroupBox *reportBox(const QString &caption, QWidget *parent, QWidget *content, QWidget *footer)
{
    auto *b = new QGroupBox(caption, parent);
    auto *l = new QVBoxLayout(b);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(content, 1);
    if (footer)
        l->addWidget(footer);
    return b;
}

} // namespace lumba

#include "moc_ReportGrids.cpp"
