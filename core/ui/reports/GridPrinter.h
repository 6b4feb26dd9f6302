#pragma once

#include <QString>
#include <QStringList>

class QAbstractItemModel;
class QPainter;
class QPrinter;
class QWidget;

namespace lumba {

class AppContext;

// Prints a list's grid as the back-office lists do: the title in bold at the top of
// every page (a second line below it when given), the rows fitted to the
// page width, "打印时间: <date> <time>" at the bottom left and
// "共 N 页  第 n 页" at the bottom right.
class GridPrinter
{
public:
    GridPrinter(const QAbstractItemModel &model, QStringList title);

    // Paints every page on the printer as it is set up; returns the page count.
    int paint(QPrinter &printer, const QString &printedAt) const;
    // The grid as an HTML table (what the pages show).
    QString tableHtml() const;

private:
    const QAbstractItemModel &m_model;
    QStringList m_title;
};

// The print preview of the grid, from which the operator prints; the
// columns that the window's grid of this model hides are left out. When the
// ini sends printing to PDF files (tests, PCs without a printer) the pages
// go straight to a file there instead; returns that file, else empty.
QString previewGrid(AppContext &ctx, QWidget *parent, const QAbstractItemModel &model, const QStringList &title);

} // namespace lumba
