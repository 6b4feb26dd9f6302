/*
 * Draws a list of text lines onto the target that choosePrintTarget picks and returns the output
 * file path only when that target was a file.
 */
#include "members/ui/TextSlip.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/reports/ReportDocument.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

namespace lumba::members {

QString printTextSlip(AppContext &ctx, const QString &defaultPrinter, const QString &jobTitle, const QStringList &lines)
{
    QPrinter printer;
    const bool toFile = choosePrintTarget(printer, ctx.ini(), defaultPrinter, jobTitle, ctx.clock.now());
    QPainter painter;
    // If the painter cannot start, nothing is printed and the result is empty, even for a file
    // target.
    if (!painter.begin(&printer))
        return {};
    QFont font = painter.font();
    font.setBold(true);
    font.setPointSize(12);
    painter.setPen(Qt::black);
    // Line k's top stands at 2k line heights; Qt places text by its
    // baseline, one ascent lower.
    const QFontMetrics metrics(font, &printer);
    const int lineHeight = metrics.boundingRect(QStringLiteral("字")).height();
    for (int k = 0; k < lines.size(); ++k) {
        QFont f = font;
        f.setPointSize(k == 0 ? 13 : 12);
        painter.setFont(f);
        painter.drawText(10, 2 * k * lineHeight + QFontMetrics(f, &printer).ascent(), lines.at(k));
    }
    painter.end();
    return toFile ? printer.outputFileName() : QString();
}

} // namespace lumba::members
