#pragma once

#include "core/IniFile.h"
#include "core/ui/reports/ReportTemplate.h"

#include <QDateTime>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QPainter;
class QPaintDevice;
class QPrinter;
class QTextDocument;

namespace lumba {

class Prompter;

// A rendered report as pages: laid out for a device, painted onto a
// printer (or the preview, which is a printer too), exported to files.
class ReportDocument
{
public:
    explicit ReportDocument(RenderedReport rendered);
    ~ReportDocument();

    const RenderedReport &rendered() const { return m_rendered; }
    QTextDocument &document() { return *m_doc; }
    QString plainText() const;

    // Gives the printer the page the template asks for; a roll page gets
    // the length of the whole bill.
    void setupPrinter(QPrinter &printer) const;
    // Paints every page onto the printer as it is set up; returns the page count.
    int paint(QPrinter *printer);
    // Pages when laid out for the printer as it is set up.
    int pageCount(QPrinter *printer);

    // Marks the next match of the text after the last one found (from the
    // start when there is none or the text changed); the page it is on
    // (0-based) for the printer as set up, or -1 when there is none.
    int find(const QString &text, QPrinter *printer);
    void clearFind();

    bool exportPdf(const QString &path);
    bool exportHtml(const QString &path) const;
    // One picture per page: "name.jpg" for one page, else "name_1.jpg", "name_2.jpg"...
    bool exportImages(const QString &path, const char *format, int dpi = 150, QStringList *written = nullptr);
    bool exportExcel(const QString &path);
    bool exportOdt(const QString &path);

private:
    class PagedLayout;
    const PagedLayout &layoutFor(QPaintDevice *device, const QSizeF &bodyPx) const;

    RenderedReport m_rendered;
    std::unique_ptr<QTextDocument> m_doc;
    mutable std::unique_ptr<PagedLayout> m_layout;
    int m_findStart = -1;
    int m_findEnd = -1;
    QString m_findText;
};

// Where printing goes. Section "Report" of Quilbet.ini, key
// "PrintToPdfFolder": when it names a folder every print is written there
// as a PDF file instead (no printer, no print dialog); used by tests and
// on PCs without a printer.
QString printToPdfFolder(const IniFile &ini);
// Sets the printer up for a job: the PDF file in that folder, named after
// the job title and the time; else the named printer when the system has
// it, else the default printer. Returns true when the job goes to a file.
bool choosePrintTarget(QPrinter &printer, const IniFile &ini, const QString &printerName, const QString &jobTitle,
                       const QDateTime &now);
// What choosePrintTarget does on a computer without any printer and
// without a PDF folder: the handler sets the printer up (a PDF file when
// it leaves the printer's output format PDF). Without one the job goes to
// the default printer, which fails.
void setNoPrinterHandler(std::function<bool(QPrinter &printer, const QString &jobTitle)> handler);
// Whether a print has somewhere to go: the PDF folder, a printer, or, on a
// computer without any printer, the PDF file the program asks for.
bool printTargetAvailable(const IniFile &ini);
// Said once a job has been painted: when it went to a PDF file the operator
// was asked for, the file's name and folder ("提示"). Nothing for a printer
// or for the settings' PDF folder, where no one was asked.
void sayWherePdfWent(Prompter &prompter, const QPrinter &printer);
// The programs' handler: Qt's print dialog for every job, offering to print
// to a PDF file named after the job, in the folder the run's last PDF file
// went to (at first the home folder).
void offerPrintDialogWhenNoPrinter();

} // namespace lumba
