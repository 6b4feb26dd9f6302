/*
 * Builds the touch-screen picking grid: whole-row single selection, no in-place editing, hidden
 * row numbers, fixed row height, stretched last column.
 */
#include "core/ui/RowGrid.h"

#include <QHeaderView>
#include <QTableView>

namespace lumba {

QTableView *makeRowGrid(QWidget *parent, const QString &objectName, int rowHeight, bool alternatingRows)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(objectName);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    // The hidden vertical header still sets each row's height.
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setAlternatingRowColors(alternatingRows);
    return grid;
}

} // namespace lumba
