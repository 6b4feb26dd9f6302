/*
 * Turns any item model into an HTML table page and prints it, using the same target choice as
 * report jobs.
 */
#include "dispatch/ui/GridPrint.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/reports/Printing.h"
#include "core/ui/reports/ReportDocument.h"

#include <QAbstractItemModel>

namespace lumba::dispatch {

QString gridHtml(const QAbstractItemModel &model, const QString &header)
{
    // Escaping makes a header with < or & print literally; the header cells and data cells below
    // are escaped in the same way.
    QString html = QStringLiteral("<html><body><p style=\"font-size:14pt; font-weight:bold\">%1</p><p>&nbsp;</p>"
                                  "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\"><tr>")
                       .arg(header.toHtmlEscaped());
    for (int c = 0; c < model.columnCount(); ++c)
        html += QStringLiteral("<th>%1</th>").arg(model.headerData(c, Qt::Horizontal).toString().toHtmlEscaped());
    html += QStringLiteral("</tr>");
    // A model with no rows gives a table with only the header row.
    for (int r = 0; r < model.rowCount(); ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < model.columnCount(); ++c)
            html += QStringLiteral("<td>%1</td>").arg(model.index(r, c).data().toString().toHtmlEscaped());
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table></body></html>");
}

bool printGrid(AppContext &ctx, QWidget *parent, const QAbstractItemModel &model, const QString &header)
{
    RenderedReport rendered;
    rendered.html = gridHtml(model, header);
    ReportDocument doc(rendered);
    Printing &print = printing();
    const std::unique_ptr<QPrinter> printer = print.printer(QPrinter::HighResolution);
    // An empty printer name requests no named printer; the header also serves as the job title.
    const bool toFile = choosePrintTarget(*printer, ctx.ini(), QString(), header, ctx.clock.now());
    doc.setupPrinter(*printer);
    // Unlike printReportJob, printing to a printer always shows the dialog; cancelling it returns
    // false.
    if (!toFile && !print.printDialog(*printer, parent))
        return false;
    const bool printed = doc.paint(printer.get()) > 0;
    sayWherePdfWent(ctx.prompter, *printer);
    return printed;
}

} // namespace lumba::dispatch
