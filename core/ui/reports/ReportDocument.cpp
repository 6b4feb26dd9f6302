#include "core/ui/reports/ReportDocument.h"
#include "core/GridExport.h"
#include "core/Prompter.h"
#include "core/ui/RowTableModel.h"
#include "core/ui/reports/Printing.h"

#include <algorithm>
#include <functional>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QUrl>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

namespace lumba {

namespace {

constexpr double kMmPerInch = 25.4;

QFont reportFont(double pt)
{
    // WenQuanYi Micro Hei first: its glyphs map one-to-one to characters,
    // so text copied or searched in an exported PDF reads right.
    QFont f;
    f.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(pt);
    return f;
}

// A paint device of a given resolution for measuring, without pixels.
QImage measuringDevice(int dpi)
{
    QImage img(1, 1, QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    return img;
}

} // namespace

// The document laid out in pages for one device: page i shows the slice
// [i * pageHeight, (i + 1) * pageHeight) of the laid-out text, with the
// page number line below it when the template asks for one.
class ReportDocument::PagedLayout
{
public:
    std::unique_ptr<QTextDocument> doc;
    // What the layout was made for.
    QPaintDevice *device = nullptr;
    int dpiX = 0;
    int dpiY = 0;
    int markStart = -1;
    int markEnd = -1;
    double contentHeight = 0;
    QSizeF body;
    double pageHeight = 0;
    double footerHeight = 0;
    int pages = 1;
    bool pageNumbers = false;

    void paintPage(QPainter &p, int page) const
    {
        p.save();
        p.setClipRect(QRectF(0, 0, body.width(), pageHeight));
        p.translate(0, -page * pageHeight);
        doc->drawContents(&p, QRectF(0, page * pageHeight, body.width(), pageHeight));
        p.restore();
        if (pageNumbers) {
            p.save();
            p.setFont(doc->defaultFont());
            p.drawText(QRectF(0, pageHeight, body.width(), footerHeight), Qt::AlignCenter,
                       QStringLiteral("第 %1 页 / 共 %2 页").arg(page + 1).arg(pages));
            p.restore();
        }
    }

    int pageOf(int position) const
    {
        const QTextBlock block = doc->findBlock(position);
        if (!block.isValid())
            return -1;
        const QRectF r = doc->documentLayout()->blockBoundingRect(block);
        double y = r.top();
        if (const QTextLayout *tl = block.layout()) {
            const QTextLine line = tl->lineForTextPosition(position - block.position());
            if (line.isValid())
                y += line.y();
        }
        return qBound(0, int(y / pageHeight), pages - 1);
    }
};

ReportDocument::ReportDocument(RenderedReport rendered)
    : m_rendered(std::move(rendered)), m_doc(std::make_unique<QTextDocument>())
{
    m_doc->setDefaultFont(reportFont(m_rendered.page.fontPt));
    m_doc->setDocumentMargin(0);
    // Pictures from the data are resources of the document under their
    // names, so that the page never reads a file for them.
    for (auto it = m_rendered.images.cbegin(); it != m_rendered.images.cend(); ++it) {
        const QImage picture = QImage::fromData(it.value());
        if (!picture.isNull())
            m_doc->addResource(QTextDocument::ImageResource, QUrl(it.key()), picture);
    }
    m_doc->setHtml(m_rendered.html);
}

ReportDocument::~ReportDocument() = default;

QString ReportDocument::plainText() const
{
    return m_doc->toPlainText();
}

const ReportDocument::PagedLayout &ReportDocument::layoutFor(QPaintDevice *device, const QSizeF &bodyPx) const
{
    // One layout serves the page length, the page count, finding and
    // painting, for as long as the device, its resolution, the width of
    // the text and (on cut pages) the page height stay the same.
    const bool roll = m_rendered.page.roll;
    if (m_layout && m_layout->device == device && m_layout->dpiX == device->logicalDpiX()
        && m_layout->dpiY == device->logicalDpiY() && qFuzzyCompare(m_layout->body.width(), bodyPx.width())
        && (roll || qFuzzyCompare(m_layout->body.height(), bodyPx.height())) && m_layout->markStart == m_findStart
        && m_layout->markEnd == m_findEnd) {
        if (roll)
            m_layout->body = bodyPx;
        return *m_layout;
    }
    auto layout = std::make_unique<PagedLayout>();
    layout->device = device;
    layout->dpiX = device->logicalDpiX();
    layout->dpiY = device->logicalDpiY();
    layout->markStart = m_findStart;
    layout->markEnd = m_findEnd;
    layout->doc.reset(m_doc->clone());
    layout->doc->setDefaultFont(m_doc->defaultFont());
    layout->doc->setDocumentMargin(0);
    if (m_findStart >= 0) {
        QTextCursor c(layout->doc.get());
        c.setPosition(m_findStart);
        c.setPosition(m_findEnd, QTextCursor::KeepAnchor);
        QTextCharFormat mark;
        mark.setBackground(QColor(255, 230, 0));
        c.mergeCharFormat(mark);
    }
    layout->doc->documentLayout()->setPaintDevice(device);
    layout->body = bodyPx;
    if (roll) {
        // Bill paper: one page, as long as the text laid out at its width.
        layout->doc->setTextWidth(bodyPx.width());
        layout->contentHeight = layout->doc->size().height();
        layout->pageHeight = qMax(1.0, layout->contentHeight);
        layout->pages = 1;
    } else {
        layout->pageNumbers = m_rendered.page.pageNumbers;
        layout->footerHeight = layout->pageNumbers ? QFontMetricsF(layout->doc->defaultFont(), device).height() * 1.6 : 0;
        layout->pageHeight = qMax(1.0, bodyPx.height() - layout->footerHeight);
        layout->doc->setPageSize(QSizeF(bodyPx.width(), layout->pageHeight));
        layout->pages = qMax(1, layout->doc->pageCount());
    }
    m_layout = std::move(layout);
    return *m_layout;
}

void ReportDocument::setupPrinter(QPrinter &printer) const
{
    const ReportPageSetup &pg = m_rendered.page;
    if (!pg.roll) {
        printer.setPageLayout(QPageLayout(pg.pageSize, pg.orientation, pg.marginsMm, QPageLayout::Millimeter));
        return;
    }
    // The roll's length: the bill laid out for this printer at the roll's
    // width, the same layout that then paints it.
    printer.setPageLayout(QPageLayout(QPageSize(QSizeF(pg.rollWidthMm, qMax(pg.rollWidthMm, 100.0)), QPageSize::Millimeter,
                                                QStringLiteral("Roll"), QPageSize::ExactMatch),
                                      QPageLayout::Portrait, pg.marginsMm, QPageLayout::Millimeter));
    const int resolution = printing().resolution(printer);
    const QRectF body = printer.pageLayout().paintRectPixels(resolution);
    const PagedLayout &layout = layoutFor(&printer, body.size());
    const double heightMm = layout.contentHeight / resolution * kMmPerInch;
    const QSizeF size(pg.rollWidthMm, heightMm + pg.marginsMm.top() + pg.marginsMm.bottom() + 2);
    printer.setPageLayout(QPageLayout(QPageSize(size, QPageSize::Millimeter, QStringLiteral("Roll"), QPageSize::ExactMatch),
                                      QPageLayout::Portrait, pg.marginsMm, QPageLayout::Millimeter));
}

int ReportDocument::paint(QPrinter *printer)
{
    const QRectF body = printer->pageLayout().paintRectPixels(printing().resolution(*printer));
    const PagedLayout &layout = layoutFor(printer, body.size());
    QPainter p;
    if (!p.begin(printer))
        return 0;
    for (int i = 0; i < layout.pages; ++i) {
        if (i > 0)
            printer->newPage();
        layout.paintPage(p, i);
    }
    p.end();
    return layout.pages;
}

int ReportDocument::pageCount(QPrinter *printer)
{
    const QRectF body = printer->pageLayout().paintRectPixels(printing().resolution(*printer));
    return layoutFor(printer, body.size()).pages;
}

int ReportDocument::find(const QString &text, QPrinter *printer)
{
    if (text.isEmpty()) {
        clearFind();
        return -1;
    }
    const int from = text == m_findText && m_findEnd >= 0 ? m_findEnd : 0;
    QTextCursor c = m_doc->find(text, from);
    if (c.isNull() && from > 0)
        c = m_doc->find(text, 0);
    m_findText = text;
    if (c.isNull()) {
        clearFind();
        m_findText = text;
        return -1;
    }
    m_findStart = c.selectionStart();
    m_findEnd = c.selectionEnd();
    const QRectF body = printer->pageLayout().paintRectPixels(printing().resolution(*printer));
    return layoutFor(printer, body.size()).pageOf(m_findStart);
}

void ReportDocument::clearFind()
{
    m_findStart = m_findEnd = -1;
    m_findText.clear();
}

bool ReportDocument::exportPdf(const QString &path)
{
    Printing &print = printing();
    const std::unique_ptr<QPrinter> printer = print.printer(QPrinter::HighResolution);
    print.setOutputFormat(*printer, QPrinter::PdfFormat);
    print.setOutputFileName(*printer, path);
    print.setCreator(*printer, QStringLiteral("LumbaNet"));
    setupPrinter(*printer);
    return paint(printer.get()) > 0 && QFileInfo(path).size() > 0;
}

bool ReportDocument::exportHtml(const QString &path) const
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QString html = m_rendered.html;
    if (!html.contains(QLatin1String("<html"), Qt::CaseInsensitive))
        html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n")
               + html + QStringLiteral("\n</body></html>\n");
    f.write(html.toUtf8());
    return f.commit();
}

bool ReportDocument::exportImages(const QString &path, const char *format, int dpi, QStringList *written)
{
    const std::unique_ptr<QPrinter> sizing = printing().printer(QPrinter::HighResolution);
    setupPrinter(*sizing);
    const QPageLayout pl = sizing->pageLayout();
    const QRect full = pl.fullRectPixels(dpi);
    const QRect paintRect = pl.paintRectPixels(dpi);

    QImage device = measuringDevice(dpi);
    const PagedLayout *layout = &layoutFor(&device, paintRect.size());
    const QFileInfo fi(path);
    bool ok = true;
    for (int i = 0; i < layout->pages; ++i) {
        QImage page(full.size(), QImage::Format_RGB32);
        page.setDotsPerMeterX(device.dotsPerMeterX());
        page.setDotsPerMeterY(device.dotsPerMeterY());
        page.fill(Qt::white);
        {
            QPainter p(&page);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            p.translate(paintRect.topLeft());
            layout->paintPage(p, i);
        }
        const QString file = layout->pages == 1
                                 ? path
                                 : fi.dir().filePath(QStringLiteral("%1_%2.%3")
                                                         .arg(fi.completeBaseName())
                                                         .arg(i + 1)
                                                         .arg(fi.suffix()));
        if (!page.save(file, format))
            ok = false;
        else if (written)
            written->append(file);
    }
    return ok;
}

bool ReportDocument::exportExcel(const QString &path)
{
    // One sheet: each table row of the report as a row of cells, each line
    // of text outside the tables as a row of one cell.
    QList<QStringList> rows;
    auto addRow = [&rows](const QStringList &cells) { rows << cells; };
    QTextFrame *root = m_doc->rootFrame();
    for (auto it = root->begin(); !it.atEnd(); ++it) {
        if (auto *table = qobject_cast<QTextTable *>(it.currentFrame())) {
            for (int r = 0; r < table->rows(); ++r) {
                QStringList cells;
                for (int c = 0; c < table->columns(); ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    QTextCursor cur = cell.firstCursorPosition();
                    cur.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                    cells << (cell.row() == r && cell.column() == c ? cur.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char(' ')).trimmed() : QString());
                }
                addRow(cells);
            }
        } else if (it.currentBlock().isValid()) {
            const QString line = it.currentBlock().text().trimmed();
            if (!line.isEmpty())
                addRow({line});
        }
    }
    // As many columns as the widest row, without captions.
    qsizetype columns = 0;
    for (const QStringList &r : rows)
        columns = std::max(columns, r.size());
    QList<RowTableModel<QStringList>::Column> cols;
    for (qsizetype c = 0; c < columns; ++c)
        cols << RowTableModel<QStringList>::Column{QString(), [c](const QStringList &r) -> Cell { return r.value(c); }};
    RowTableModel<QStringList> model(cols, {});
    model.setRows(rows);
    return exportModel(model, path, ExportFormat::Excel);
}

bool ReportDocument::exportOdt(const QString &path)
{
    QTextDocumentWriter writer(path, "odf");
    return writer.write(m_doc.get());
}

QString printToPdfFolder(const IniFile &ini)
{
    return ini.read(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder")).trimmed();
}

namespace {

std::function<bool(QPrinter &, const QString &)> &noPrinterHandler()
{
    static std::function<bool(QPrinter &, const QString &)> handler;
    return handler;
}

// The PDF file the operator was last asked for and that has not been told
// yet: only that job says where its file went.
QString &askedPdfFile()
{
    static QString file;
    return file;
}

// The PDF file of a job in a folder: named after the job title (letters of
// any script, digits, '-' and '_'; the title may come from data) and the time.
void printIntoFolder(QPrinter &printer, const QString &folder, const QString &jobTitle, const QDateTime &now)
{
    QDir().mkpath(folder);
    QString safe = jobTitle.trimmed();
    static const QRegularExpression unsafe(QStringLiteral("[^\\w\\-]+"), QRegularExpression::UseUnicodePropertiesOption);
    safe.replace(unsafe, QStringLiteral("_"));
    if (safe.isEmpty() || safe == QLatin1String("_"))
        safe = QStringLiteral("print");
    QString file;
    QDateTime t = now;
    do {
        file = QDir(folder).filePath(safe + QLatin1Char('-') + t.toString(QStringLiteral("yyyyMMddHHmmsszzz"))
                                     + QStringLiteral(".pdf"));
        t = t.addMSecs(1);
    } while (QFile::exists(file));
    printing().setOutputFormat(printer, QPrinter::PdfFormat);
    printing().setOutputFileName(printer, file);
}

} // namespace

void setNoPrinterHandler(std::function<bool(QPrinter &, const QString &)> handler)
{
    noPrinterHandler() = std::move(handler);
}

void offerPrintDialogWhenNoPrinter()
{
    setNoPrinterHandler([](QPrinter &printer, const QString &jobTitle) {
        // Every job asks, so that no file is written without a word; the
        // file is offered in the folder the last one went to.
        static QString lastFolder;
        printIntoFolder(printer, lastFolder.isEmpty() ? QDir::homePath() : lastFolder, jobTitle,
                        QDateTime::currentDateTime());
        Printing &print = printing();
        const bool accepted = print.printDialog(printer, QApplication::activeWindow(), [](QDialog &dialog) {
            dialog.setWindowTitle(QStringLiteral("本机没有打印机：打印到PDF文件"));
            // Wide enough for its title beside the window manager's buttons,
            // and for the file name the bill gives the PDF.
            dialog.setMinimumWidth(qMax(520, dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()) + 220));
        });
        if (!accepted) {
            // Abandoned: no file is written, the job fails as without a printer.
            print.setOutputFileName(printer, QString());
            print.setOutputFormat(printer, QPrinter::NativeFormat);
            print.setPrinterName(printer, QString());
            return false;
        }
        if (print.outputFormat(printer) == QPrinter::PdfFormat && !print.outputFileName(printer).isEmpty())
            lastFolder = QFileInfo(print.outputFileName(printer)).absolutePath();
        return true;
    });
}

bool choosePrintTarget(QPrinter &printer, const IniFile &ini, const QString &printerName, const QString &jobTitle,
                       const QDateTime &now)
{
    Printing &print = printing();
    print.setDocName(printer, jobTitle);
    const QString folder = printToPdfFolder(ini);
    if (!folder.isEmpty()) {
        printIntoFolder(printer, folder, jobTitle, now);
        return true;
    }
    print.setOutputFormat(printer, QPrinter::NativeFormat);
    const QStringList printers = print.printerNames();
    if (printers.isEmpty() && noPrinterHandler()) {
        // No printer at all: the program offers its dialog (print to PDF)
        // rather than let the job fail.
        noPrinterHandler()(printer, jobTitle);
        const bool toFile = print.outputFormat(printer) == QPrinter::PdfFormat;
        askedPdfFile() = toFile ? print.outputFileName(printer) : QString();
        return toFile;
    }
    const QString name = printerName.trimmed();
    if (!name.isEmpty() && printers.contains(name))
        print.setPrinterName(printer, name);
    else if (const QString standard = print.defaultPrinterName(); !standard.isEmpty())
        print.setPrinterName(printer, standard);
    else if (!printers.isEmpty())
        print.setPrinterName(printer, printers.first()); // printers, but none chosen as the default
    return false;
}

bool printTargetAvailable(const IniFile &ini)
{
    if (!printToPdfFolder(ini).isEmpty())
        return true;
    Printing *print = printingIfLoaded();
    if (!print)
        return false;
    return !print->printerNames().isEmpty() || !print->defaultPrinterName().isEmpty() || bool(noPrinterHandler());
}

void sayWherePdfWent(Prompter &prompter, const QPrinter &printer)
{
    QString &asked = askedPdfFile();
    Printing *print = printingIfLoaded();
    if (asked.isEmpty() || !print || print->outputFormat(printer) != QPrinter::PdfFormat
        || print->outputFileName(printer) != asked)
        return;
    const QFileInfo file(asked);
    asked.clear();
    // A job that wrote nothing has its own message (or none), not this one.
    if (!file.exists() || file.size() == 0)
        return;
    prompter.information(QStringLiteral("已打印到PDF文件：%1\n文件夹：%2")
                             .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath())));
}

} // namespace lumba
