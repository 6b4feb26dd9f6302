#pragma once

#include <QString>

class QTableView;
class QWidget;

namespace lumba {

// A grid of whole rows for reading and picking, as the touch screens use
// them: one row selected at a time, no editing in place, no row numbers,
// rows `rowHeight` pixels high and the last column taking the spare width.
// Rows alternate in colour unless they carry colours of their own.
QTableView *makeRowGrid(QWidget *parent, const QString &objectName, int rowHeight = 30, bool alternatingRows = true);

} // namespace lumba
