/*
 * A preview window for one bill's report. On its first show it loads the data the template needs,
 * renders it into a ReportDocument and shows it in a print-preview widget built on the window's
 * own printer. Toolbar buttons page through the preview, zoom it, change the page setup, search
 * the text, print on a separate printer, and save or export the document in several formats.
 * Paging, zoom and search go through the Printing module on m_preview; without the module the
 * window opens with a notice, most preview buttons say the module is missing, zoom does nothing,
 * and save and export still work from the document.
 */
#include "core/ui/reports/UntRpt_PubReport.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/ScreenAction.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Db.h"
#include "core/Prompter.h"
#include "core/ui/reports/Printing.h"
#include "core/ui/reports/ReportDocument.h"
#include "core/ui/reports/ReportTemplate.h"

#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba {

namespace {

// No focus and no auto-default, so a click leaves the focus where it was, such as in the zoom box.
QPushButton *toolButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(30);
    return b;
}

} // namespace

TFrmRpt_PubReport::TFrmRpt_PubReport(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("FrmRpt_PubReport"));
    setWindowTitle(QStringLiteral("打印预览"));
    setEscapeCloses(true);
    resize(1000, 760);

    btnFirst = toolButton(this, "btnFirst", QStringLiteral("首页"));
    btnPrior = toolButton(this, "btnPrior", QStringLiteral("上页"));
    btnNext = toolButton(this, "btnNext", QStringLiteral("下页"));
    btnLast = toolButton(this, "btnLast", QStringLiteral("末页"));
    btnPrint = toolButton(this, "btnPrint", QStringLiteral("打印"));
    btnPageSetup = toolButton(this, "btnPageSetup", QStringLiteral("打印设置"));
    btnFind = toolButton(this, "btnFind", QStringLiteral("查找"));
    btnSave = toolButton(this, "btnSave", QStringLiteral("保存"));
    btnExport = toolButton(this, "btnExport", QStringLiteral("导出"));
    btnClose = toolButton(this, "btnClose", QStringLiteral("关闭"));
    cbxZoom = new QComboBox(this);
    cbxZoom->setObjectName(QStringLiteral("cbxZoom"));
    cbxZoom->setEditable(true);
    cbxZoom->addItems({QStringLiteral("300%"), QStringLiteral("250%"), QStringLiteral("200%"), QStringLiteral("175%"),
                       QStringLiteral("150%"), QStringLiteral("125%"), QStringLiteral("100%"), QStringLiteral("75%"),
                       QStringLiteral("50%"), QStringLiteral("25%"), QStringLiteral("10%"), QStringLiteral("页宽"),
                       QStringLiteral("全页"), QStringLiteral("多页")});
    // 100% matches the zoom factor LoadReport sets.
    cbxZoom->setCurrentText(QStringLiteral("100%"));
    cbxZoom->setMinimumWidth(90);
    m_pageLabel = new QLabel(this);
    // The page count stands under the preview: the bar fits a 1024 wide screen.

    auto *bar = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{btnFirst, btnPrior, btnNext, btnLast, cbxZoom, btnPrint,
                                                       btnPageSetup, btnFind, btnSave, btnExport, btnClose})
        bar->addWidget(w);
    bar->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    // Without the print module the window opens with a line in place of
    // the preview; printing and the pages' buttons then do nothing else.
    if (Printing *print = printingIfLoaded()) {
        m_printer = print->printer(QPrinter::HighResolution);
        m_preview = print->previewWidget(
            *m_printer, this, [this](QPrinter *printer) { paintRequested(printer); }, [this] { updatePageLabel(); });
        m_preview->setObjectName(QStringLiteral("frxPreview"));
        layout->addWidget(m_preview, 1);
    } else {
        layout->addWidget(printModuleMissingLabel(this), 1);
    }
    layout->addWidget(m_pageLabel);

    connect(btnFirst, &QPushButton::clicked, this, &TFrmRpt_PubReport::btnFirstClick);
    connect(btnPrior, &QPushButton::clicked, this, &TFrmRpt_PubReport::btnPriorClick);
    connect(btnNext, &QPushButton::clicked, this, &TFrmRpt_PubReport::btnNextClick);
    connect(btnLast, &QPushButton::clicked, this, &TFrmRpt_PubReport::btnLastClick);
    connect(btnPrint, &QPushButton::clicked, this, &TFrmRpt_PubReport::btnPrintClick);
    connect(btnPageSetup, &QPushButton::clicked, this, &TFrmRpt_PubReport::btnPageSetupClick);
    connect(btnFind, &QPushButton::clicked, this, &TFrmRpt_PubReport::btnFindClick);
    connect(btnSave, &QPushButton::clicked, this, &TFrmRpt_PubReport::btnSaveClick);
    connect(btnExport, &QPushButton::clicked, this, &TFrmRpt_PubReport::btnExportClick);
    connect(btnClose, &QPushButton::clicked, this, &TFrmRpt_PubReport::btnCloseClick);
    // textActivated fires on choosing an item or on pressing Enter in the editable box, so a typed
    // "80%" applies as well.
    connect(cbxZoom, &QComboBox::textActivated, this, &TFrmRpt_PubReport::ZoomChange);
}

TFrmRpt_PubReport::~TFrmRpt_PubReport()
{
    // Hidden while all of it is still there: hiding moves the focus, and
    // the zoom box, losing it, applies its text to the preview. Then the
    // preview, which shows the printer's pages, goes before the printer.
    hide();
    delete m_preview;
    m_preview = nullptr;
}

// The report loads on the first show only, so ReportKind, BillID and BillType have to be set
// before the window is shown.
void TFrmRpt_PubReport::showEvent(QShowEvent *event)
{
    TFrmPub_UntLogoForm::showEvent(event);
    if (!m_loaded)
        LoadReport();
}

void TFrmRpt_PubReport::LoadReport()
{
    m_loaded = true;
    AppContext &ctx = context();
    QSqlRecord system;
    // The system row comes from the data module when it has one; otherwise system stays empty.
    if (ctx.CY_Dm && !ctx.CY_Dm->qrySys_system.isEmpty())
        system = ctx.CY_Dm->qrySys_system.record();
    const ReportRequest request{ReportKind, BillID, BillType};
    // Only the columns the template shows are read.
    // The kinds the areas add beside core's own.
    const ReportKinds *areaKinds = ctx.services().find<ReportKinds>();
    // The template is scanned first so that loadReportData is given only the columns its tags
    // name.
    const QSet<QString> fields = reportTemplateFields(reportFolder(), reportTemplateName(ReportKind, BillType, areaKinds));
    // On failure the window still renders, with only the template name and the system row, so the
    // template's fixed text shows.
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"),
                         [&] { m_data = loadReportData(ctx.db(), request, system, fields, areaKinds); }, Prompter::Icon::Error)) {
        // The window still opens, with what could be loaded.
        m_data = ReportData();
        m_data.templateName = reportTemplateName(ReportKind, BillType, areaKinds);
        if (!system.isEmpty())
            m_data.system << system;
    }
    const ReportContext rc{ctx.clock.now(), ctx.session.employeName()};
    // The document is rendered even without the preview, so save and export still work.
    m_report = std::make_unique<ReportDocument>(renderReport(reportFolder(), m_data, rc));
    if (!m_preview)
        return;
    // The printer gets the template's paper before the first update; the view then starts on page
    // 1 at 100%, matching the zoom box.
    m_report->setupPrinter(*m_printer);
    Printing &print = printing();
    print.setViewMode(*m_preview, QPrintPreviewWidget::SinglePageView);
    print.setZoomMode(*m_preview, QPrintPreviewWidget::CustomZoom);
    print.setZoomFactor(*m_preview, 1.0);
    print.updatePreview(*m_preview);
    print.setCurrentPage(*m_preview, 1);
    cbxZoom->setCurrentText(QStringLiteral("100%"));
    updatePageLabel();
}

// Called by the preview whenever it repaints; the document lays itself out on the printer it is
// given.
void TFrmRpt_PubReport::paintRequested(QPrinter *printer)
{
    if (m_report)
        m_report->paint(printer);
}

int TFrmRpt_PubReport::pageCount() const
{
    return m_preview ? printing().pageCount(*m_preview) : 0;
}

int TFrmRpt_PubReport::currentPage() const
{
    return m_preview ? printing().currentPage(*m_preview) : 0;
}

// True, after telling the operator, when there is no preview; each caller returns at once.
bool TFrmRpt_PubReport::previewMissing()
{
    if (m_preview)
        return false;
    prompter().information(QString::fromUtf8(kPrintModuleMissing));
    return true;
}

void TFrmRpt_PubReport::updatePageLabel()
{
    // For example "第 3 页 / 共 5 页"; without a preview both numbers are 0.
    m_pageLabel->setText(QStringLiteral("第 %1 页 / 共 %2 页").arg(currentPage()).arg(pageCount()));
}

void TFrmRpt_PubReport::btnFirstClick()
{
    if (previewMissing())
        return;
    printing().setCurrentPage(*m_preview, 1);
    updatePageLabel();
}

void TFrmRpt_PubReport::btnPriorClick()
{
    if (previewMissing())
        return;
    // Clamped at page 1: from page 1, 上页 stays on page 1.
    printing().setCurrentPage(*m_preview, qMax(1, currentPage() - 1));
    updatePageLabel();
}

void TFrmRpt_PubReport::btnNextClick()
{
    if (previewMissing())
        return;
    // Clamped at the last page, so 下页 on the last page stays there.
    printing().setCurrentPage(*m_preview, qMin(pageCount(), currentPage() + 1));
    updatePageLabel();
}

void TFrmRpt_PubReport::btnLastClick()
{
    if (previewMissing())
        return;
    // The preview's own count of pages is the last page.
    printing().setCurrentPage(*m_preview, pageCount());
    updatePageLabel();
}

void TFrmRpt_PubReport::ZoomChange(const QString &text)
{
    if (!m_preview)
        return;
    // "页宽" fits the width, "全页" fits the whole page and "多页" shows all pages; anything else is
    // read as a percent.
    const QString t = text.trimmed();
    if (t == QStringLiteral("页宽")) {
        printing().setViewMode(*m_preview, QPrintPreviewWidget::SinglePageView);
        printing().fitToWidth(*m_preview);
        return;
    }
    if (t == QStringLiteral("全页")) {
        printing().setViewMode(*m_preview, QPrintPreviewWidget::SinglePageView);
        printing().fitInView(*m_preview);
        return;
    }
    if (t == QStringLiteral("多页")) {
        printing().setViewMode(*m_preview, QPrintPreviewWidget::AllPagesView);
        return;
    }
    // The sign is optional: "80 %" and "80" both give factor 0.8, while zero, negatives and
    // non-numbers are ignored.
    QString number = t;
    if (number.endsWith(QLatin1Char('%')))
        number.chop(1);
    bool ok = false;
    const double percent = number.trimmed().toDouble(&ok);
    if (!ok || percent <= 0)
        return;
    Printing &print = printing();
    print.setViewMode(*m_preview, QPrintPreviewWidget::SinglePageView);
    print.setZoomMode(*m_preview, QPrintPreviewWidget::CustomZoom);
    print.setZoomFactor(*m_preview, percent / 100.0);
}

QString TFrmRpt_PubReport::printerName() const
{
    // The settled bill goes to this computer's bill printer.
    AppContext &ctx = context();
    if (ReportKind == QLatin1String("CheckBill") && ctx.Mz_Dm)
        return ctx.Mz_Dm->qrySys_LocalConfig.text(QStringLiteral("CheckPrintName"));
    return {};
}

QString TFrmRpt_PubReport::jobTitle() const
{
    // Kind CheckBill with bill 123 gives "CheckBill-123"; without a bill, just the kind. Save and
    // export use it as the default file name.
    return BillID.isEmpty() ? ReportKind : ReportKind + QLatin1Char('-') + BillID;
}

bool TFrmRpt_PubReport::printReport(bool askWithDialog)
{
    if (previewMissing() || !m_report)
        return false;
    Printing &print = printing();
    // A printer of its own, so the dialog's choices never change the preview's printer.
    const std::unique_ptr<QPrinter> job = print.printer(QPrinter::HighResolution);
    QPrinter &printer = *job;
    const bool toFile = choosePrintTarget(printer, context().ini(), printerName(), jobTitle(), context().clock.now());
    // The page of the preview (the template's paper, or what 打印设置 chose);
    // a printer that refuses it gets the template's own.
    auto previewPage = [&] {
        // setPageLayout is false when the printer does not take the preview's layout; the
        // template's own page is set then.
        if (!printer.setPageLayout(m_printer->pageLayout()))
            m_report->setupPrinter(printer);
    };
    previewPage();
    if (!toFile && askWithDialog) {
        if (!print.printDialog(printer, this))
            return false;
        // The dialog puts the paper of the printer chosen there: the bill
        // keeps its own, on that printer or in a PDF file alike.
        previewPage();
    }
    // False unless paint() gives a value above zero.
    const bool printed = m_report->paint(&printer) > 0;
    sayWherePdfWent(prompter(), printer);
    return printed;
}

void TFrmRpt_PubReport::btnPrintClick()
{
    printReport(true);
}

void TFrmRpt_PubReport::btnPageSetupClick()
{
    if (previewMissing())
        return;
    // Only an accepted dialog repaints the preview with the new page on m_printer, which
    // printReport then copies as well.
    if (printing().pageSetupDialog(*m_printer, this))
        printing().updatePreview(*m_preview);
}

int TFrmRpt_PubReport::findText(const QString &text)
{
    if (previewMissing() || !m_report)
        return -1;
    // find gives a zero-based page, or below zero when nothing matches; the preview is repainted,
    // and a hit at index 2 shows page 3.
    const int page = m_report->find(text, m_printer.get());
    printing().updatePreview(*m_preview);
    if (page >= 0)
        printing().setCurrentPage(*m_preview, page + 1);
    updatePageLabel();
    return page;
}

void TFrmRpt_PubReport::btnFindClick()
{
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("查找"), QStringLiteral("查找内容:"),
                                               QLineEdit::Normal, QString(), &ok);
    // Cancelling, or an empty text, does nothing.
    if (!ok || text.isEmpty())
        return;
    if (findText(text) < 0)
        prompter().information(QStringLiteral("没有找到“%1”!").arg(text));
}

QString TFrmRpt_PubReport::exportCaption(ExportKind kind)
{
    // The & marks each menu entry's shortcut letter.
    switch (kind) {
    case ExportKind::Bmp: return QStringLiteral("&Bmp格式");
    case ExportKind::Jpg: return QStringLiteral("&Jpg格式");
    case ExportKind::Png: return QStringLiteral("P&ng格式");
    case ExportKind::Html: return QStringLiteral("&Html格式");
    case ExportKind::Pdf: return QStringLiteral("&Pdf格式");
    case ExportKind::Excel: return QStringLiteral("&Excel格式");
    case ExportKind::Word: return QStringLiteral("&Word格式");
    }
    return {};
}

bool TFrmRpt_PubReport::exportReport(ExportKind kind, const QString &path)
{
    // An empty path or no document gives false without writing anything.
    if (!m_report || path.isEmpty())
        return false;
    switch (kind) {
    case ExportKind::Bmp: return m_report->exportImages(path, "BMP");
    case ExportKind::Jpg: return m_report->exportImages(path, "JPEG");
    case ExportKind::Png: return m_report->exportImages(path, "PNG");
    case ExportKind::Html: return m_report->exportHtml(path);
    case ExportKind::Pdf: return m_report->exportPdf(path);
    case ExportKind::Excel: return m_report->exportExcel(path);
    case ExportKind::Word: return m_report->exportOdt(path);
    }
    return false;
}

void TFrmRpt_PubReport::btnSaveClick()
{
    // Saves a PDF named after the job title; a cancelled dialog gives an empty path and nothing
    // happens.
    const QString path = chooseSaveFile(this, QStringLiteral("保存"), jobTitle() + QStringLiteral(".pdf"), QStringLiteral("PDF 文件 (*.pdf)"));
    if (!path.isEmpty() && !exportReport(ExportKind::Pdf, path))
        prompter().warning(QStringLiteral("保存失败!"));
}

void TFrmRpt_PubReport::btnExportClick()
{
    struct Choice
    {
        ExportKind kind;
        const char *suffix;
        const char *filter;
    };
    static const Choice choices[] = {
        {ExportKind::Bmp, "bmp", "BMP 图片 (*.bmp)"},     {ExportKind::Jpg, "jpg", "JPEG 图片 (*.jpg)"},
        {ExportKind::Png, "png", "PNG 图片 (*.png)"},     {ExportKind::Html, "html", "HTML 文件 (*.html)"},
        {ExportKind::Pdf, "pdf", "PDF 文件 (*.pdf)"},     {ExportKind::Excel, "xlsx", "Excel 文件 (*.xlsx)"},
        {ExportKind::Word, "odt", "文档 (*.odt)"},
    };
    QMenu menu(this);
    for (const Choice &c : choices) {
        QAction *a = menu.addAction(exportCaption(c.kind));
        // Each action carries its kind's value, and that value later indexes choices, so choices
        // has to list the kinds in the order of their values.
        a->setData(int(c.kind));
    }
    // exec waits for a choice; dismissing the menu gives null.
    QAction *chosen = menu.exec(QCursor::pos());
    if (!chosen)
        return;
    const Choice &c = choices[chosen->data().toInt()];
    QString path = chooseSaveFile(this, QStringLiteral("导出"), jobTitle() + QLatin1Char('.') + QLatin1String(c.suffix),
                                  QString::fromUtf8(c.filter));
    if (path.isEmpty())
        return;
    // A name typed without the suffix gets it; the check ignores case, so "Bill.PDF" is kept.
    if (!path.endsWith(QLatin1Char('.') + QLatin1String(c.suffix), Qt::CaseInsensitive))
        path += QLatin1Char('.') + QLatin1String(c.suffix);
    if (!exportReport(c.kind, path))
        prompter().warning(QStringLiteral("导出失败!"));
}

void TFrmRpt_PubReport::btnCloseClick()
{
    close();
}

} // namespace lumba

#include "moc_UntRpt_PubReport.cpp"
