// The checkout window's bill printing and devices: the bill row for the
// template, the bill template in the preview and on the printer, the cash
// drawer.
#include "checkout/ui/UntMz_CheckOut.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ErrorLog.h"
#include "core/Prompter.h"
#include "core/devices/Cashbox.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/reports/Printing.h"

#include <QLineEdit>
#include <QPrinter>
#include <QTextBrowser>
#include <QTextDocument>

namespace lumba::checkout {

namespace {

const QString kPrintFailed = QStringLiteral("打印帐单失败,请检查打印机!");

bool isMode(const QString &mode, const char *name)
{
    return mode.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// The width of a template's printed area in millimetres.
double bodyWidthMm(const ReportPageSetup &page)
{
    double width = page.rollWidthMm;
    if (!page.roll) {
        const QSizeF size = page.pageSize.size(QPageSize::Millimeter);
        width = page.orientation == QPageLayout::Landscape ? size.height() : size.width();
    }
    return qMax(20.0, width - page.marginsMm.left() - page.marginsMm.right());
}

} // namespace

BillPrintSettings TFrmMz_CheckOut::billPrintSettings()
{
    BillPrintSettings settings;
    AppContext &ctx = context();
    if (ctx.Mz_Dm) {
        settings.isPrintZSC = ctx.Mz_Dm->qrySys_system.text(QStringLiteral("isPrintZSC"));
        settings.isPrintByGroup = ctx.Mz_Dm->qrySys_system.text(QStringLiteral("isPrintByGroup"));
        settings.DayStartTime = ctx.Mz_Dm->qrySys_system.text(QStringLiteral("DayStartTime"));
        settings.ReportFormat = ctx.Mz_Dm->qrySys_LocalConfig.text(QStringLiteral("ReportFormat"));
    }
    return settings;
}

void TFrmMz_CheckOut::SetReportValues()
{
    if (!m_session)
        return;
    const BillEditTexts texts{edit(QStringLiteral("EdtAcceptMoney"))->text(), edit(QStringLiteral("EdtReturnMoney"))->text()};
    if (checkout::SetReportValues(*m_session, context().session.employeName(), texts, context().clock.now().time()))
        setMoney(QStringLiteral("EdtReturnMoney"), m_session->EdtReturnMoney);
}

void TFrmMz_CheckOut::LoadBillReport(bool show)
{
    // The report starts empty, and so does the preview when the bill is to
    // be shown again: what is shown and printed always comes from the
    // template file. A report made for printing leaves the preview as it is.
    if (show)
        frPrv->clear();
    m_billReport.reset();
    if (!m_session)
        return;
    AppContext &ctx = context();
    const BillPrintSettings settings = billPrintSettings();
    QSqlRecord systemRow;
    if (ctx.CY_Dm && !ctx.CY_Dm->qrySys_system.isEmpty())
        systemRow = ctx.CY_Dm->qrySys_system.record();
    else if (ctx.Mz_Dm && !ctx.Mz_Dm->qrySys_system.isEmpty())
        systemRow = ctx.Mz_Dm->qrySys_system.record();
    const ReportData data = billReportData(*m_session, settings, systemRow);
    if (data.templateName.isEmpty()) {
        logError(QStringLiteral("LoadBillReport"),
                 QStringLiteral("the bill template folder is not a folder name: ") + settings.ReportFormat);
        return;
    }
    RenderedReport rendered;
    try {
        rendered = renderReport(reportFolder(), data, {ctx.clock.now(), ctx.session.employeName()});
    } catch (const std::exception &e) {
        // A template that cannot be prepared leaves the report empty.
        logError(QStringLiteral("LoadBillReport"), QString::fromUtf8(e.what()));
        return;
    }
    if (!rendered.templateFound) {
        logError(QStringLiteral("LoadBillReport"), QStringLiteral("the bill template is missing: ") + rendered.templateFile);
        return;
    }
    const ReportPageSetup page = rendered.page;
    m_billReport = std::make_unique<ReportDocument>(std::move(rendered));
    if (!show)
        return;
    // The preview shows the bill at the width of its paper.
    QTextDocument *doc = m_billReport->document().clone(frPrv);
    doc->setDefaultFont(m_billReport->document().defaultFont());
    // The document shown before is the editor's own at first (it goes with
    // setDocument) and the bill shown last afterwards (ours to delete):
    // whose it is has to be known before the new one is handed over.
    QTextDocument *shown = frPrv->document();
    const bool ours = shown && shown->parent() == frPrv;
    frPrv->setDocument(doc);
    if (ours)
        delete shown;
    frPrv->setLineWrapMode(QTextEdit::FixedPixelWidth);
    frPrv->setLineWrapColumnOrWidth(qRound(bodyWidthMm(page) / 25.4 * frPrv->logicalDpiX()));
}

bool TFrmMz_CheckOut::PrintBill(const QString &mode)
{
    if (!m_session)
        return false;
    if (!printingIfLoaded()) {
        // Said, and the bill is left as after a printer failure.
        prompter().information(QString::fromUtf8(kPrintModuleMissing));
        return false;
    }
    if (isMode(mode, "Print"))
        SetReportValues();
    LoadBillReport(false);
    if (!m_billReport)
        return false; // no template: nothing to print, and nothing is said
    AppContext &ctx = context();
    const int copies = billCopies(ctx.Mz_Dm ? ctx.Mz_Dm->qrySys_LocalConfig.value(QStringLiteral("CheckPrintZs")) : QVariant());
    // The provisional bill is named as what it is, in the print queue and
    // in a PDF file's name.
    const QString jobTitle = (isMode(mode, "Print") ? QStringLiteral("暂结单 ") : QStringLiteral("结帐单 ")) + KTSN;
    // One job per copy, on the printer chosen when the window opened.
    for (int copy = 0; copy < copies; ++copy) {
        QPrinter printer(QPrinter::HighResolution);
        choosePrintTarget(printer, ctx.ini(), PrinterName, jobTitle, ctx.clock.now());
        m_billReport->setupPrinter(printer);
        if (m_billReport->paint(&printer) <= 0 || printer.printerState() == QPrinter::Error) {
            logError(QStringLiteral("PrintBill"), QStringLiteral("the bill could not be printed on ") + printer.printerName());
            prompter().information(kPrintFailed);
            return false;
        }
        sayWherePdfWent(prompter(), printer);
    }
    return true;
}

bool TFrmMz_CheckOut::OpenCashbox(const QString &arg)
{
    CashboxSettings settings;
    if (context().Mz_Dm) {
        const RowDataset &local = context().Mz_Dm->qrySys_LocalConfig;
        settings = {local.text(QStringLiteral("isCashbox")), local.text(QStringLiteral("CashboxProgram"))};
    }
    return lumba::OpenCashbox(arg, settings, prompter());
}

} // namespace lumba::checkout
