#pragma once

#include <QStringList>
#include <QTableView>

class QStandardItemModel;

namespace lumba::stock {

// The upper line of a grid's two-level column titles: one text per group
// of neighbouring columns ("入库" over the incoming columns), drawn across
// them above the grid's own titles, following the grid's column widths,
// hidden columns and horizontal scrolling. Columns without a group show
// an empty cell.
class GroupBand : public QTableView
{
    Q_OBJECT
public:
    // `groups` holds the group of each column of the grid, empty for none.
    GroupBand(QTableView *grid, QWidget *parent, const QStringList &groups);

    // The group text over the column.
    QString groupOf(int column) const { return m_groups.value(column); }
    // Takes the grid's column widths and hidden columns again.
    void follow();

private:
    QTableView *m_grid;
    QStringList m_groups;
    QStandardItemModel *m_model;
};

} // namespace lumba::stock
