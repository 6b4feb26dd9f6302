#pragma once

#include "core/ui/RowTableModel.h"

#include <QHash>
#include <QStringList>
#include <QTableView>

namespace lumba {

// The footer line of a grid: one text per column (sums, "小计", or
// nothing), bold, under the grid's rows, keeping the grid's column widths
// and horizontal scrolling.
class GridFooter : public QTableView
{
    Q_OBJECT
public:
    GridFooter(QTableView *grid, QWidget *parent, const QString &objectName);

    // One text per column of the grid; missing ones are empty.
    void setTexts(const QStringList &texts);
    QString text(int column) const;
    // Where a column's text stands; right-aligned unless set.
    void setAlignment(int column, Qt::Alignment alignment);
    const QStringList &texts() const { return m_texts; }
    // Widens the grid's and the footer's columns so both show whole.
    void fitColumns();
    // The footer as a one-row model (for printing under the grid's rows).
    QAbstractItemModel *footerModel() const { return m_model; }

private:
    QTableView *m_grid;
    QStringList m_texts;
    QHash<int, Qt::Alignment> m_alignments;
    RowTableModel<QStringList> *m_model;
};

} // namespace lumba
