/*
 * Builds a one-row table with one column per grid column, which sits above the grid and merges
 * neighbouring columns that have the same non-empty group text into one bold, centred cell. Its
 * row takes the height of the grid's header. Its columns copy the grid's widths as the grid's
 * sections resize, and it scrolls with the grid's horizontal scroll bar. follow copies every width
 * and hidden column again after the grid changes them.
 */
#include "stock/ui/GroupBand.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>

namespace lumba::stock {

GroupBand::GroupBand(QTableView *grid, QWidget *parent, const QStringList &groups)
    : QTableView(parent), m_grid(grid), m_groups(groups), m_model(new QStandardItemModel(1, int(groups.size()), this))
{
    setObjectName(QStringLiteral("groupBand"));
    setModel(m_model);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(m_grid->horizontalHeader()->stretchLastSection());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The row is as tall as the grid header's minimum height, or 28 pixels when that is not set.
    verticalHeader()->setDefaultSectionSize(m_grid->horizontalHeader()->minimumHeight() > 0
                                                ? m_grid->horizontalHeader()->minimumHeight()
                                                : 28);
    // One row plus the frame on both sides, so the band never grows or needs to scroll vertically.
    setFixedHeight(verticalHeader()->defaultSectionSize() + 2 * frameWidth());
    setStyleSheet(QStringLiteral("QTableView { background: palette(button); }"));
    int c = 0;
    // Walks runs of equal texts: groups {"", "入库", "入库", "出库"} gives one cell spanning columns 1
    // and 2, and single cells at 0 and 3.
    while (c < m_groups.size()) {
        int end = c + 1;
        while (end < m_groups.size() && m_groups.at(end) == m_groups.at(c))
            ++end;
        auto *item = new QStandardItem(m_groups.at(c));
        item->setTextAlignment(Qt::AlignCenter);
        QFont bold = font();
        bold.setBold(true);
        item->setFont(bold);
        m_model->setItem(0, c, item);
        // Runs of empty texts are never spanned, so columns without a group stay separate empty
        // cells.
        if (end - c > 1 && !m_groups.at(c).isEmpty())
            setSpan(0, c, 1, end - c);
        c = end;
    }
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) { setColumnWidth(section, size); });
    // The band's own scroll bar is hidden but still holds a value; the grid's value drives it, so
    // the band moves in step with the grid.
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, horizontalScrollBar(), &QScrollBar::setValue);
    follow();
}

void GroupBand::follow()
{
    // One band column per group entry; grid columns past the end of the groups list are not
    // followed.
    for (int c = 0; c < m_groups.size(); ++c) {
        setColumnHidden(c, m_grid->isColumnHidden(c));
        setColumnWidth(c, m_grid->columnWidth(c));
    }
}

} // namespace lumba::stock

#include "moc_GroupBand.cpp"
