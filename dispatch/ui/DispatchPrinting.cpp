/*
 * Prints reports. The general routine renders a report, chooses between file and printer, may show
 * a print dialog, paints the pages and reports where a PDF went. The slip routine reads this
 * computer's slip settings, gets the jobs from dispatchSlipJobs and prints each through the
 * general routine.
 */
#include "dispatch/ui/DispatchPrinting.h"
#include "core/ui/reports/Printing.h"
#include "core/ui/reports/ReportDocument.h"
#include "core/ui/reports/ReportTemplate.h"
#include "core/Clock.h"
#include "core/DataModules.h"


namespace lumba::dispatch {

bool printReportJob(AppContext &ctx, const ReportData &data, const QString &printerName, const QString &jobTitle,
                    QWidget *dialogParent)
{
    // A single clock reading is given to both rendering and target choice, so both see the same
    // moment.
    const QDateTime now = ctx.clock.now();
    ReportDocument report(renderReport(reportFolder(), data, {now, ctx.session.employeName()}));
    Printing &print = printing();
    const std::unique_ptr<QPrinter> printer = print.printer(QPrinter::HighResolution);
    const bool toFile = choosePrintTarget(*printer, ctx.ini(), printerName, jobTitle, now);
    report.setupPrinter(*printer);
    // A true toFile skips the dialog; cancelling the dialog returns false without painting.
    if (!toFile && dialogParent && !print.printDialog(*printer, dialogParent))
        return false;
    // Printing counts as done only when paint returns a positive result.
    const bool printed = report.paint(printer.get()) > 0;
    sayWherePdfWent(ctx.prompter, *printer);
    return printed;
}

bool PrintDispatchSlip(AppContext &ctx, const QString &machineName, const SlipLine &line)
{
    SlipSettings settings;
    // Without Mz_Dm, the SlipSettings defaults stand.
    if (ctx.Mz_Dm) {
        const RowDataset &local = ctx.Mz_Dm->qrySys_LocalConfig;
        settings.printGuideSlip = local.text(QStringLiteral("isPrintWaiterPFD")) == QLatin1String("y");
        settings.guidePrinter = local.text(QStringLiteral("WaiterPFDPrintName"));
    }
    const QList<SlipJob> jobs = dispatchSlipJobs(ctx.db(), machineName, line, ctx.session.employeName(),
                                                 ctx.clock.now(), settings, printing().printerNames());
    bool printed = true;
    // The call comes before && so that every job is tried even after one fails; swapping the
    // operands would skip the rest. An empty job list returns true.
    for (const SlipJob &job : jobs)
        printed = printReportJob(ctx, job.data, job.printerName, job.jobTitle) && printed;
    return printed;
}

} // namespace lumba::dispatch
