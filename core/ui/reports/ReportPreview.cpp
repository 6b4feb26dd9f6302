#include "core/ui/reports/ReportPreview.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/reports/ReportDocument.h"
#include "core/ui/reports/ReportTemplate.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>

namespace lumba {

ReportPreview::ReportPreview(AppContext &ctx, QWidget *page)
    : QObject(page), m_ctx(ctx), m_printer(QPrinter::HighResolution), m_widget(new QPrintPreviewWidget(&m_printer, page))
{
    m_widget->setObjectName(QStringLiteral("frxPreview"));
    connect(m_widget, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *printer) {
        if (m_report)
            m_report->paint(printer);
    });
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::show(const ReportData &data)
{
    m_data = data;
    m_report = std::make_unique<ReportDocument>(
        renderReport(reportFolder(), m_data, ReportContext{m_ctx.clock.now(), m_ctx.session.employeName()}));
    m_report->setupPrinter(m_printer);
    m_widget->setViewMode(QPrintPreviewWidget::SinglePageView);
    m_widget->fitToWidth();
    m_widget->updatePreview();
    m_widget->setCurrentPage(1);
}

void ReportPreview::clear()
{
    m_data = {};
    m_report.reset();
    m_widget->updatePreview();
}

bool ReportPreview::print(QWidget *parent, const QString &jobTitle, bool askWithDialog)
{
    if (!m_report)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    const bool toFile = choosePrintTarget(printer, m_ctx.ini(), QString(), jobTitle, m_ctx.clock.now());
    m_report->setupPrinter(printer);
    if (!toFile && askWithDialog) {
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        m_report->setupPrinter(printer); // the report's paper on the printer chosen there
    }
    return m_report->paint(&printer) > 0;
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
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("导出"), suggestedName + extension, filter, nullptr,
                                                QFileDialog::DontUseNativeDialog);
    if (path.isEmpty())
        return {};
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
