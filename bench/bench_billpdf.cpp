// A settled bill of 200 lines printed to PDF through the report layer
// (load, template, layout, paint), against the same HTML laid out and
// painted by a bare QTextDocument onto a QPdfWriter.
#include "bench/BenchCommon.h"
#include "core/Ids.h"
#include "core/reports/ReportData.h"
#include "core/ui/reports/ReportDocument.h"
#include "core/ui/reports/ReportTemplate.h"
#include "tests/fixtures/SampleStore.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cstdio>

using namespace lumba;
using namespace lumba::bench;

namespace {

// kVisit serves as the header's KTSN, as the lines' KTSN and YKSN, and as the key the report
// request loads.
const QString kVisit = QStringLiteral("KP2403050007");

// Every column of a table with a value of its kind, as a busy bill has them.
void insertFullRow(Db &db, const QString &table, const QVariantMap &fixed, int n)
{
    const QString types = db.isPostgres()
                              ? QStringLiteral("SELECT column_name, data_type FROM information_schema.columns"
                                               " WHERE table_schema = current_schema() AND table_name = ?")
                              : QStringLiteral("SELECT name, type FROM pragma_table_info(?)");
    QStringList columns;
    QVariantList values;
    for (const QSqlRecord &c : db.rows(types, {db.isPostgres() ? table.toLower() : table})) {
        const QString name = c.value(0).toString();
        const QString type = c.value(1).toString().toLower();
        QVariant v;
        // Fixed values are matched to columns without regard to case.
        for (auto it = fixed.cbegin(); it != fixed.cend(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                v = it.value();
        if (!v.isValid()) {
            // Binary columns without a fixed value are left out of the insert.
            if (type.contains(QLatin1String("bytea")) || type.contains(QLatin1String("blob")))
                continue;
            // Integers get n. Numerics get n % 97 with ".5", so n = 130 gives "33.5". Any other
            // column gets its name, a fixed text and n.
            if (type.contains(QLatin1String("int")) || type.contains(QLatin1String("serial")))
                v = n;
            else if (type.contains(QLatin1String("numeric")) || type.contains(QLatin1String("double")) || type.contains(QLatin1String("real")))
                v = QStringLiteral("%1.5").arg(n % 97);
            else
                v = QStringLiteral("%1说明%2").arg(name).arg(n);
        }
        columns << name;
        values << v;
    }
    // A single insert names every kept column, with one placeholder for each.
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, columns.join(QLatin1Char(',')), QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','))),
            values);
}

void settledBill(Db &db, int lines)
{
    // The header and all lines are written in one transaction.
    Db::Transaction tx(db);
    insertFullRow(db, QStringLiteral("CY_CheckOut"),
                  {{QStringLiteral("KTSN"), kVisit}, {QStringLiteral("CKSN"), QStringLiteral("01CK2403050003")},
                   {QStringLiteral("RoomDetailName"), QStringLiteral("贵宾房A8")}},
                  1);
    // Number cycles through 1 to 3 and Price through 20.5 to 69.5; for example i = 55 gives Number
    // "2" and Price "25.5". ShowOrder keeps the insertion order.
    for (int i = 0; i < lines; ++i)
        insertFullRow(db, QStringLiteral("CY_BuyDish"),
                      {{QStringLiteral("BuyItemLsh"), NewGuidKey()}, {QStringLiteral("KTSN"), kVisit},
                       {QStringLiteral("YKSN"), kVisit}, {QStringLiteral("DishName"), QStringLiteral("足疗(60分钟)%1").arg(i)},
                       {QStringLiteral("Number"), QStringLiteral("%1").arg(1 + i % 3)},
                       {QStringLiteral("Price"), QStringLiteral("%1.5").arg(20 + i % 50)},
                       {QStringLiteral("isCancel"), QStringLiteral("n")}, {QStringLiteral("isItemOfSet"), QStringLiteral("n")},
                       {QStringLiteral("isCheckOut"), QStringLiteral("y")}, {QStringLiteral("ShowOrder"), i}},
                      i);
    tx.commit();
}

// The same HTML, the least a program must do to print it: one layout, one paint.
void bareRender(const RenderedReport &r, const QFont &font, const QString &file)
{
    QTextDocument doc;
    doc.setDefaultFont(font);
    // The margin is zero and the default font is the report's own, so the layout matches the
    // subject's HTML.
    doc.setDocumentMargin(0);
    doc.setHtml(r.html);
    QPdfWriter writer(file);
    writer.setResolution(1200);
    const QMarginsF margins = r.page.marginsMm;
    // The 100 mm page height is provisional; it only fixes the width for the layout, and the page
    // is resized once the height is known.
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(r.page.rollWidthMm, 100), QPageSize::Millimeter),
                                     QPageLayout::Portrait, margins, QPageLayout::Millimeter));
    doc.documentLayout()->setPaintDevice(&writer);
    // The text width is the paint rectangle's width in device pixels at 1200 dpi.
    doc.setTextWidth(writer.pageLayout().paintRectPixels(writer.resolution()).width());
    // Pixels are converted to millimetres: 2400 px at 1200 dpi gives 50.8 mm.
    const double heightMm = doc.size().height() / writer.resolution() * 25.4;
    // The page becomes the content height plus both margins and 2 mm, so the roll prints as one
    // page.
    writer.setPageSize(QPageSize(QSizeF(r.page.rollWidthMm, heightMm + margins.top() + margins.bottom() + 2),
                                 QPageSize::Millimeter));
    QPainter p(&writer);
    doc.drawContents(&p);
}

// Pages in a written PDF file, counted from its page objects.
int pdfPages(const QString &file)
{
    QFile f(file);
    // A file that cannot be opened counts as 0 pages, which main treats as fatal.
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The lookahead makes "/Type /Page" match while "/Type /Pages" does not, so the page tree node
    // is not counted.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    int n = 0;
    for (auto it = page.globalMatch(QString::fromLatin1(f.readAll())); it.hasNext(); it.next())
        ++n;
    return n;
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is used unless the caller has set another one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString reportDir = QDir(QStringLiteral(LUMBA_REPORTFILE_DIR)).absolutePath();
    constexpr int kLines = 200;
    std::printf("Settled bill of %d lines to PDF (report layer) against the same HTML through a bare QTextDocument\n", kLines);
    // One temporary directory serves every driver; each round overwrites subject.pdf and bare.pdf.
    QTemporaryDir out;
    for (DbDriver driver : benchDrivers()) {
        auto t = freshDb(driver);
        test::Workstation ws(*t);
        ws.loginAs(QStringLiteral("001"));
        settledBill(ws.db(), kLines);
        const QSqlRecord system = ws.ctx->CY_Dm->qrySys_system.record();
        const ReportRequest request{QStringLiteral("CheckBill"), kVisit, QString()};
        const ReportContext context{ws.clock.now(), QStringLiteral("管理员")};

        RenderedReport rendered;
        qint64 statements = 0;
        // Statements are counted for the load only, before templating, layout and painting.
        auto subject = [&] {
            ws.db().resetCounts();
            const QString name = reportTemplateName(request.ReportKind, request.BillType);
            const ReportData data = loadReportData(ws.db(), request, system, reportTemplateFields(reportDir, name));
            statements = ws.db().statementCount();
            ReportDocument doc(renderReport(reportDir, data, context));
            if (!doc.exportPdf(out.filePath(QStringLiteral("subject.pdf"))))
                qFatal("bench: no PDF");
            rendered = doc.rendered();
        };
        // One subject run comes first to get the rendered HTML and page that the baseline and the
        // font depend on.
        subject();
        // An empty HTML or a page without roll aborts the benchmark.
        if (rendered.html.isEmpty() || !rendered.page.roll)
            qFatal("bench: the settled bill template did not render");
        ReportDocument sample(rendered);
        // The bare render uses the same default font as the report document.
        const QFont font = sample.document().defaultFont();
        auto baseline = [&] { bareRender(rendered, font, out.filePath(QStringLiteral("bare.pdf"))); };
        const Pair p = measurePair(7, subject, baseline);
        // The pages are counted in the files written by the last round of each side.
        const int pages = pdfPages(out.filePath(QStringLiteral("subject.pdf")));
        const int barePages = pdfPages(out.filePath(QStringLiteral("bare.pdf")));
        if (pages == 0 || barePages == 0)
            qFatal("bench: a PDF without pages");
        report(QStringLiteral("settled bill to PDF, %1 lines").arg(kLines), driver, p, 1.3,
               QStringLiteral("%1 statements to load, %2 page(s), bare %3 page(s)").arg(statements).arg(pages).arg(barePages));
        note(QStringLiteral("PDF sizes: %1 bytes, bare %2 bytes")
                 .arg(QFileInfo(out.filePath(QStringLiteral("subject.pdf"))).size())
                 .arg(QFileInfo(out.filePath(QStringLiteral("bare.pdf"))).size()));
    }
    return exitCode();
}
