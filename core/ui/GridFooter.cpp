/*
 * Shows a one-row, bold, header-less table under a grid and keeps it matched to the grid's column
 * widths, hidden columns and horizontal scroll position. Its texts live in m_texts and reach the
 * view through a RowTableModel<QStringList> whose single row is that list; column c reads entry c.
 * The model is rebuilt only when the column count differs from the grid's, and setAlignment forces
 * such a rebuild so the new alignment is used.
 */
#include "core/ui/GridFooter.h"

#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

namespace lumba {

GridFooter::GridFooter(QTableView *grid, QWidget *parent, const QString &objectName)
    : QTableView(parent), m_grid(grid), m_model(new RowTableModel<QStringList>({}, {}, this))
{
    setObjectName(objectName);
    setModel(m_model);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(m_grid->horizontalHeader()->stretchLastSection());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setDefaultSectionSize(m_grid->verticalHeader()->defaultSectionSize());
    // The height is exactly one row plus the frame above and below, since the footer never scrolls
    // vertically.
    setFixedHeight(verticalHeader()->defaultSectionSize() + 2 * frameWidth());
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) { setColumnWidth(section, size); });
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, horizontalScrollBar(), &QScrollBar::setValue);
}

void GridFooter::setTexts(const QStringList &texts)
{
    // The grid's model decides the column count; without one, the given texts do. Texts beyond the
    // count are kept in m_texts but not shown.
    const int columns = m_grid->model() ? m_grid->model()->columnCount() : int(texts.size());
    m_texts = texts;
    while (m_texts.size() < columns)
        m_texts << QString();
    if (m_model->columnCount() != columns) {
        QList<RowTableModel<QStringList>::Column> cols;
        for (int c = 0; c < columns; ++c) {
            RowTableModel<QStringList>::Column col{QString(), [c](const QStringList &row) -> Cell { return row.value(c); }};
            col.alignment = m_alignments.value(c, Qt::AlignRight | Qt::AlignVCenter);
            cols << col;
        }
        auto *model = new RowTableModel<QStringList>(cols, {}, this);
        // The new model is set on the view before the old one is deleted, so the view never points
        // at a deleted model.
        setModel(model);
        delete m_model;
        m_model = model;
    }
    m_model->setRows({m_texts});
    for (int c = 0; c < columns; ++c) {
        // A column the grid hides is hidden under it too.
        setColumnHidden(c, m_grid->isColumnHidden(c));
        setColumnWidth(c, m_grid->columnWidth(c));
    }
}

void GridFooter::setAlignment(int column, Qt::Alignment alignment)
{
    m_alignments.insert(column, alignment);
    // The columns are laid out afresh with the next texts.
    m_model->setColumns({});
    setTexts(m_texts);
}

QString GridFooter::text(int column) const
{
    return m_texts.value(column);
}

void GridFooter::fitColumns()
{
    resizeColumnsToContents();
    const int columns = m_model->columnCount();
    for (int c = 0; c < columns; ++c) {
        // This adds 6 pixels of slack to the wider of the two columns. For example, grid 80 and
        // footer 95 give 101 to both.
        const int width = std::max(m_grid->columnWidth(c), columnWidth(c)) + 6;
        m_grid->setColumnWidth(c, width);
        setColumnWidth(c, width);
    }
}

} // namespace lumba

#include "moc_GridFooter.cpp"
