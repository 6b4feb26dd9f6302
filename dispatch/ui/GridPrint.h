#pragma once

#include <QString>

class QAbstractItemModel;
class QWidget;

namespace lumba {
class AppContext;
}

namespace lumba::dispatch {

// Prints the rows of a grid as a table under a header line (the roster's
// drop order, the holiday list): to the PDF folder of the settings when
// printing goes to files, else on the printer the operator confirms.
// True when a page was printed.
bool printGrid(AppContext &ctx, QWidget *parent, const QAbstractItemModel &model, const QString &header);

// The printed page as HTML: the header, an empty line, the table.
QString gridHtml(const QAbstractItemModel &model, const QString &header);

} // namespace lumba::dispatch
