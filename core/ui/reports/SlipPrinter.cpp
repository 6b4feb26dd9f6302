/*
 * Prints short vouchers by painting text lines straight on a printer, without templates.
 * printTextSlip places plain lines two slots apart and hands them to printSlipLines, which takes
 * the printer or PDF target from the ini, measures one line height and draws each line at its
 * slot.
 */
#include "core/ui/reports/SlipPrinter.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/reports/Printing.h"
#include "core/ui/reports/ReportDocument.h"

#include <QFontMetrics>
#include <QPainter>

namespace lumba {

QString printSlipLines(AppContext &ctx, const QString &printerName, const QString &jobTitle, const QList<SlipLine> &lines)
{
    const std::unique_ptr<QPrinter> device = printing().printer();
    QPrinter &printer = *device;
    const bool toFile = choosePrintTarget(printer, ctx.ini(), printerName, jobTitle, ctx.clock.now());
    QPainter painter;
    // When the painter cannot start, nothing is drawn and empty is returned, even for a PDF
    // target.
    if (!painter.begin(&printer))
        return {};
    QFont font = painter.font();
    font.setBold(true);
    font.setPointSize(12);
    painter.setPen(Qt::black);
    // Measured before anything is printed; Qt places text by its baseline,
    // one ascent below the line's top.
    const int lineHeight = QFontMetrics(font, &printer).boundingRect(QStringLiteral("字")).height();
    for (const SlipLine &line : lines) {
        QFont f = font;
        f.setPointSize(line.pointSize);
        painter.setFont(f);
        painter.drawText(10, line.line * lineHeight + QFontMetrics(f, &printer).ascent(), line.text);
    }
    painter.end();
    sayWherePdfWent(ctx.prompter, printer);
    return toFile ? printing().outputFileName(printer) : QString();
}

QString printTextSlip(AppContext &ctx, const QString &printerName, const QString &jobTitle, const QStringList &lines)
{
    QList<SlipLine> slip;
    for (int k = 0; k < lines.size(); ++k)
        slip.append({2 * k, lines.at(k), k == 0 ? 13 : 12});
    return printSlipLines(ctx, printerName, jobTitle, slip);
}

} // namespace lumba
