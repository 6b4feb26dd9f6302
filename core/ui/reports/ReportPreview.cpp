/*
 * Keeps one rendered report behind a print-preview widget. show() renders the data with the
 * current clock time and operator name into a ReportDocument, gives the preview printer the
 * template's paper and repaints from page 1; clear() drops both the data and the document. The
 * widget's paint callback asks whatever document m_report holds at that moment to paint. print()
 * renders the kept data again, stamped with the time of printing, onto a printer of its own, while
 * the exports write the shown document. Without the print module there is no widget and no
 * printer: area() is a notice label and print() only says so.
 */
#include "core/ui/reports/ReportPreview.h"
#include "core/ui/FileDialogs.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/reports/Printing.h"
#include "core/ui/reports/ReportDocument.h"
#include "core/ui/reports/ReportTemplate.h"

namespace lumba {

// m_printer is made first because the preview widget is built on it; the callback captures this,
// so the widget has to go before the object does, which the destructor handles.
ReportPreview::ReportPreview(AppContext &ctx, QWidget *page) : QObject(page), m_ctx(ctx)
{
    if (Printing *print = printingIfLoaded()) {
        m_printer = print->printer(QPrinter::HighResolution);
        m_widget = print->previewWidget(*m_printer, page, [this](QPrinter *printer) {
            // m_report is null before show() and after clear(), and the preview then paints no
            // pages.
            if (m_report)
                m_report->paint(printer);
        });
        m_widget->setObjectName(QStringLiteral("frxPreview"));
        // Here m_area and m_widget point at the same widget; m_widget is the typed handle the
        // preview calls need.
        m_area = m_widget.data();
    } else {
        // m_widget and m_printer stay null in this case, which is why show() and clear() test
        // m_widget before touching either.
        m_area = printModuleMissingLabel(page);
    }
}

ReportPreview::~ReportPreview()
{
    // The preview shows the printer's pages: it goes before the printer.
    delete m_widget.data();
}

QPrintPreviewWidget *ReportPreview::widget() const
{
    return m_widget;
}

QWidget *ReportPreview::area() const
{
    return m_area;
}

void ReportPreview::show(const ReportData &data)
{
    // The data is kept so that print() can render it again with the time of printing.
    m_data = data;
    m_report = std::make_unique<ReportDocument>(
        renderReport(reportFolder(), m_data, ReportContext{m_ctx.clock.now(), m_ctx.session.employeName()}));
    // The document is still built without the module, so the exports keep working; only the
    // preview steps are skipped.
    if (!m_widget)
        return;
    // The template's paper goes on the preview printer before the widget lays out its pages.
    m_report->setupPrinter(*m_printer);
    showFromFirstPage(*m_widget);
}

void ReportPreview::clear()
{
    m_data = {};
    m_report.reset();
    // Repainting with m_report null leaves the preview empty.
    if (m_widget)
        printing().updatePreview(*m_widget);
}

bool ReportPreview::print(QWidget *parent, const QString &jobTitle, bool askWithDialog)
{
    // This is checked before m_report, so the operator hears why nothing prints even when no
    // report is shown.
    if (!printingIfLoaded()) {
        m_ctx.prompter.information(QString::fromUtf8(kPrintModuleMissing));
        return false;
    }
    if (!m_report)
        return false;
    Printing &print = printing();
    // A printer of its own, so what the print dialog chooses never changes the preview's paper.
    const std::unique_ptr<QPrinter> printer = print.printer(QPrinter::HighResolution);
    const QDateTime now = m_ctx.clock.now();
    // True when the settings send the job to a PDF file; the print dialog is then skipped.
    const bool toFile = choosePrintTarget(*printer, m_ctx.ini(), QString(), jobTitle, now);
    // The paper carries the time it was printed, not the time the report
    // was first shown.
    ReportDocument job(renderReport(reportFolder(), m_data, ReportContext{now, m_ctx.session.employeName()}));
    job.setupPrinter(*printer);
    if (!toFile && askWithDialog) {
        if (!print.printDialog(*printer, parent))
            return false;
        job.setupPrinter(*printer); // the report's paper on the printer chosen there
    }
    // The result is false unless paint() gives a value above zero, even after the dialog was
    // accepted.
    const bool printed = job.paint(printer.get()) > 0;
    sayWherePdfWent(m_ctx.prompter, *printer);
    return printed;
}

bool ReportPreview::exportWord(const QString &path)
{
    return m_report && m_report->exportOdt(path);
}

bool ReportPreview::exportExcel(const QString &path)
{
    return m_report && m_report->exportExcel(path);
}

QString ReportPreview::askAndExport(QWidget *parent, Prompter &prompter, bool excel, const QString &suggestedName)
{
    if (!m_report)
        return {};
    const QString extension = excel ? QStringLiteral(".xlsx") : QStringLiteral(".odt");
    const QString filter = excel ? QStringLiteral("Excel 文件 (*.xlsx)") : QStringLiteral("Word 文档 (*.odt)");
    // Qt's own dialog, in Chinese.
    QString path = chooseSaveFile(parent, QStringLiteral("导出"), suggestedName + extension, filter);
    if (path.isEmpty())
        return {};
    // A name typed without the extension gets it: "Sales" becomes "Sales.xlsx", while "Sales.XLSX"
    // is kept because the check ignores case.
    if (!path.endsWith(extension, Qt::CaseInsensitive))
        path += extension;
    if (!(excel ? exportExcel(path) : exportWord(path))) {
        prompter.information(QStringLiteral("导出失败!"));
        return {};
    }
    return path;
}

} // namespace lumba

#include "moc_ReportPreview.cpp"
