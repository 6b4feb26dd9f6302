#include "checkout/ui/ReportGrids.h"

#include "core/ui/RowGrid.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba {

TitleSortedGrid::TitleSortedGrid(QTableView *grid, QAbstractItemModel *source) : QObject(grid), m_grid(grid)
{
    m_sorted = new QSortFilterProxyModel(this);
    m_sorted->setSourceModel(source);
    // Money and numbers sort by value, texts as texts.
    m_sorted->setSortRole(Qt::EditRole);
    grid->setModel(m_sorted);
    QHeaderView *header = grid->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    connect(header, &QHeaderView::sectionClicked, this, &TitleSortedGrid::titleClicked);
}

int TitleSortedGrid::currentSourceRow() const
{
    if (m_sorted->rowCount() == 0)
        return -1;
    QModelIndex i = m_grid->currentIndex();
    if (!i.isValid())
        i = m_sorted->index(0, 0);
    return m_sorted->mapToSource(i).row();
}

void TitleSortedGrid::titleClicked(int column)
{
    if (column != m_column) {
        m_column = column;
        m_order = Qt::AscendingOrder;
    } else if (m_order == Qt::AscendingOrder) {
        m_order = Qt::DescendingOrder;
    } else {
        m_column = -1;
    }
    QHeaderView *header = m_grid->horizontalHeader();
    if (m_column < 0) {
        m_sorted->sort(-1);
        header->setSortIndicatorShown(false);
        return;
    }
    m_sorted->sort(m_column, m_order);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(m_column, m_order);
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

QLabel *reportFooter(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    l->setMinimumHeight(28);
    return l;
}

} // namespace lumba
