#pragma once

#include "core/reports/ReportData.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QPrintPreviewWidget;
class QPrinter;
class QWidget;

namespace lumba {

class AppContext;
class Prompter;
class ReportDocument;

// A report shown in a window's page: the template rendered with its data
// into a preview the operator pages through, printed from there, exported
// as a document a word processor opens or as an Excel sheet. There is no
// template designer.
class ReportPreview : public QObject
{
    Q_OBJECT
public:
    // The preview widget is made in `page`; the caller lays out area().
    ReportPreview(AppContext &ctx, QWidget *page);
    ~ReportPreview() override;

    // The preview; null when the print module cannot be loaded.
    QPrintPreviewWidget *widget() const;
    // What the window lays out: the preview, or without the print module a
    // line saying that nothing can be printed.
    QWidget *area() const;
    ReportDocument *report() const { return m_report.get(); }
    const ReportData &data() const { return m_data; }

    // Renders the data through its template and shows it from page 1. A
    // missing template leaves a page saying which file is missing.
    void show(const ReportData &data);
    // Shows no report: the preview stays empty and there is nothing to print.
    void clear();
    // Prints the report shown: into the print-to-PDF folder when the
    // settings name one, else on the default printer after the print dialog
    // (when asked). True when pages were printed. Without the print module
    // it says "打印模块无法加载, 不能打印!".
    bool print(QWidget *parent, const QString &jobTitle, bool askWithDialog = true);
    // The report as an OpenDocument text file, or as an Excel file of one
    // sheet. False when the file could not be written or nothing is shown.
    bool exportWord(const QString &path);
    bool exportExcel(const QString &path);
    // Asks for the file and writes it; says "导出失败!" when it fails. The
    // file written, or empty.
    QString askAndExport(QWidget *parent, Prompter &prompter, bool excel, const QString &suggestedName);

private:
    AppContext &m_ctx;
    std::unique_ptr<QPrinter> m_printer;
    // The page (or whatever the caller lays it out in) owns it.
    QPointer<QPrintPreviewWidget> m_widget;
    QPointer<QWidget> m_area;
    ReportData m_data;
    std::unique_ptr<ReportDocument> m_report;
};

} // namespace lumba
