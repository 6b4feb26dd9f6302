/*
 * Prints one card face from a record form's values. The card's trimmed number, face number, holder
 * name, type name and end date become string fields of a single head record; the system record
 * joins them when it is loaded. That data renders the card-face template into one document. The
 * document is then painted straight to the printer when the print-target choice says to print to a
 * file, with a notice of where the PDF went, or else shown in a print preview.
 */
#include "members/ui/CardPrint.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/reports/ReportData.h"
#include "core/ui/Pub_UntLogoForm.h"
#include "core/ui/reports/ReportDocument.h"
#include "core/ui/reports/ReportTemplate.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSqlField>
#include <QSqlRecord>

namespace lumba::members {

void printCardFace(TFrmPub_UntLogoForm &window, const MemberCard &card, const QString &cardTypeName)
{
    AppContext &ctx = window.context();
    QSqlRecord head;
    // The number is trimmed and the other values go in as given; each pair becomes a QString field
    // in this order.
    const QList<QPair<QString, QString>> values{{QStringLiteral("CardCode"), card.CardCode.trimmed()},
                                                {QStringLiteral("CardFaceID"), card.CardFaceID},
                                                {QStringLiteral("ClientName"), card.ClientName},
                                                {QStringLiteral("CardTypeName"), cardTypeName},
                                                {QStringLiteral("EndDate"), card.EndDate}};
    for (const auto &v : values) {
        QSqlField f(v.first, QMetaType(QMetaType::QString));
        f.setValue(v.second);
        head.append(f);
    }
    ReportData data;
    data.templateName = QStringLiteral("Mz/DataCardPrint");
    data.head << head;
    // Without the data module, or with an empty system query, the report gets no system rows.
    if (ctx.CY_Dm && !ctx.CY_Dm->qrySys_system.isEmpty())
        data.system << ctx.CY_Dm->qrySys_system.record();
    ReportDocument doc(renderReport(reportFolder(), data, {ctx.clock.now(), ctx.session.employeName()}));
    QPrinter printer(QPrinter::HighResolution);
    const bool toFile = choosePrintTarget(printer, ctx.ini(), window.GetDefaultPrinter(), QStringLiteral("DataCardPrint"),
                                          ctx.clock.now());
    // Applied before the branch, so the file path and the preview both use the document's page
    // setup.
    doc.setupPrinter(printer);
    if (toFile) {
        doc.paint(&printer);
        sayWherePdfWent(ctx.prompter, printer);
        return;
    }
    QPrintPreviewDialog preview(&printer, &window);
    // The lambda holds the document by reference; this is valid only because exec() blocks until
    // the preview closes, while doc is still in scope.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&doc](QPrinter *p) { doc.paint(p); });
    preview.exec();
}

} // namespace lumba::members
