/*
 * Prints a model as a paged table. tableHtml turns the model's header and cells into one HTML
 * table. paint lays that table out in a QTextDocument sized to the page body left between a
 * centred title block and a footer line, then draws one slice of it per page. previewGrid hides
 * the grid's hidden columns from the printer, picks the print target with choosePrintTarget, and
 * either paints straight to a PDF file or opens the modal preview, whose callback repaints the
 * same grid.
 */
#include "core/ui/reports/GridPrinter.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/ShownColumns.h"
#include "core/ui/reports/Printing.h"
#include "core/ui/reports/ReportDocument.h"

#include <QAbstractItemModel>
#include <QAbstractTextDocumentLayout>
#include <QLocale>
#include <QPainter>
#include <QTextDocument>

namespace lumba {

namespace {

QFont printFont(double pt, bool bold = false)
{
    QFont f;
    f.setFamilies({QStringLiteral("SimHei"), QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    f.setPointSizeF(pt);
    f.setBold(bold);
    return f;
}

QString printedAtText(const QDateTime &now)
{
    return QStringLiteral("打印时间: ") + QLocale(QLocale::Chinese, QLocale::China).toString(now.date(), QLocale::LongFormat)
           + QLatin1Char(' ') + now.toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

GridPrinter::GridPrinter(const QAbstractItemModel &model, QStringList title) : m_model(model), m_title(std::move(title)) {}

QString GridPrinter::tableHtml() const
{
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><tr>");
    for (int c = 0; c < m_model.columnCount(); ++c)
        html += QStringLiteral("<th>") + m_model.headerData(c, Qt::Horizontal).toString().toHtmlEscaped() + QStringLiteral("</th>");
    html += QStringLiteral("</tr>");
    for (int r = 0; r < m_model.rowCount(); ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < m_model.columnCount(); ++c) {
            const QModelIndex i = m_model.index(r, c);
            // A cell is right-aligned only when its alignment role includes AlignRight; every
            // other alignment falls back to the table's default.
            const bool right = (m_model.data(i, Qt::TextAlignmentRole).toInt() & Qt::AlignRight) != 0;
            html += (right ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>"))
                    + m_model.data(i).toString().toHtmlEscaped() + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

int GridPrinter::paint(QPrinter &printer, const QString &printedAt) const
{
    QPainter p(&printer);
    // The page size comes in printer pixels at the module's resolution. The rectangle is rebased
    // to origin 0 because painting starts at the printable area's corner.
    const QRectF page = printer.pageLayout().paintRectPixels(printing().resolution(printer));
    const QRectF area(0, 0, page.width(), page.height());
    const QFont titleFont = printFont(14, true);
    const QFont smallFont = printFont(9);
    p.setFont(titleFont);
    // Each title line takes one line height, plus an 8 px gap below the block. For example, two
    // lines at 40 px give 88 px.
    const double titleHeight = p.fontMetrics().height() * m_title.size() + 8;
    p.setFont(smallFont);
    const double footerHeight = p.fontMetrics().height() + 8;

    QTextDocument doc;
    doc.setDefaultFont(printFont(10));
    // Laying the document out on the printer makes its measurements printer pixels, the same unit
    // as the page sizes.
    doc.documentLayout()->setPaintDevice(&printer);
    doc.setHtml(tableHtml());
    const QSizeF body(area.width(), area.height() - titleHeight - footerHeight);
    doc.setPageSize(body);
    // An empty model still yields one page, with its title and footer.
    const int pages = qMax(1, doc.pageCount());

    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            printer.newPage();
        p.setFont(titleFont);
        double y = 0;
        for (const QString &line : m_title) {
            const QRectF r(0, y, area.width(), p.fontMetrics().height());
            p.drawText(r, Qt::AlignHCenter | Qt::AlignVCenter, line);
            y += r.height();
        }
        p.save();
        // Page i shows the document slice starting at i * body height, shifted down to sit just
        // below the title. With body 1000 and title 88, page 2 (i = 1) draws y 1000..2000 with an
        // offset of -912, so y 1000 lands at 88.
        p.translate(0, titleHeight - i * body.height());
        doc.drawContents(&p, QRectF(0, i * body.height(), body.width(), body.height()));
        p.restore();
        p.setFont(smallFont);
        const QRectF footer(0, area.height() - footerHeight, area.width(), footerHeight);
        p.drawText(footer, Qt::AlignLeft | Qt::AlignBottom, printedAt);
        // The right side of the footer shows the total page count and the 1-based page number.
        p.drawText(footer, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("共 %1 页  第 %2 页").arg(pages).arg(i + 1));
    }
    return pages;
}

QString previewGrid(AppContext &ctx, QWidget *parent, const QAbstractItemModel &model, const QStringList &title)
{
    // What the grid shows: its hidden columns are not printed.
    const ShownColumnsModel shown(model, parent);
    const GridPrinter grid(shown, title);
    // The time is taken once, so every page and every preview repaint show the same moment.
    const QString printedAt = printedAtText(ctx.clock.now());
    Printing &print = printing();
    const std::unique_ptr<QPrinter> printer = print.printer(QPrinter::HighResolution);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    // When the job goes to a file, it is painted at once and the file name is returned; otherwise
    // the preview is shown.
    if (choosePrintTarget(*printer, ctx.ini(), QString(), title.value(0), ctx.clock.now())) {
        grid.paint(*printer, printedAt);
        sayWherePdfWent(ctx.prompter, *printer);
        return print.outputFileName(*printer);
    }
    // The lambda captures locals by reference, which holds because the preview dialog is modal and
    // returns before they go away.
    print.previewDialog(*printer, parent, title.value(0), [&](QPrinter *target) { grid.paint(*target, printedAt); });
    return {};
}

} // namespace lumba
