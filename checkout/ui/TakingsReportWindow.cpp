#include "checkout/ui/TakingsReportWindow.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/reports/ReportDocument.h"
#include "core/ui/reports/ReportTemplate.h"

#include <QButtonGroup>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace lumba {

TakingsReportWindow::TakingsReportWindow(AppContext &ctx, QWidget *parent, const QString &title)
    : TFrmPub_UntRightMain(ctx, parent), m_printer(QPrinter::HighResolution)
{
    setWindowTitle(title);
    pgc->setTabText(0, title);
    openExported = [](const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };

    auto *lay = new QVBoxLayout(TabSheet1);
    lay->setContentsMargins(0, 0, 0, 0);
    m_choices = new QHBoxLayout;
    lay->addLayout(m_choices);
    frxPreview = new QPrintPreviewWidget(&m_printer, TabSheet1);
    frxPreview->setObjectName(QStringLiteral("frxPreview"));
    lay->addWidget(frxPreview, 1);
    resize(1000, 660);
    connect(frxPreview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *printer) {
        if (m_report)
            m_report->paint(printer);
    });
}

TakingsReportWindow::~TakingsReportWindow() = default;

QButtonGroup *TakingsReportWindow::addRadioGroup(const char *objectName, const QString &title, const QString &first,
                                                 const QString &second)
{
    auto *box = new QGroupBox(title, TabSheet1);
    box->setObjectName(QString::fromLatin1(objectName) + QStringLiteral("Box"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(8, 2, 8, 2);
    auto *group = new QButtonGroup(box);
    group->setObjectName(QString::fromLatin1(objectName));
    int id = 0;
    for (const QString &caption : {first, second}) {
        auto *b = new QRadioButton(caption, box);
        b->setMinimumHeight(32);
        group->addButton(b, id++);
        row->addWidget(b);
    }
    group->button(0)->setChecked(true);
    m_choices->addWidget(box);
    m_choices->addStretch(1);
    return group;
}

QString takingsMode(const QButtonGroup *group)
{
    const int id = group ? group->checkedId() : -1;
    return id == 0 ? QStringLiteral("0") : id == 1 ? QStringLiteral("1") : QStringLiteral("2");
}

void TakingsReportWindow::showReport(const ReportData &data)
{
    AppContext &ctx = context();
    m_data = data;
    m_report = std::make_unique<ReportDocument>(
        renderReport(reportFolder(), m_data, ReportContext{ctx.clock.now(), ctx.session.employeName()}));
    m_report->setupPrinter(m_printer);
    frxPreview->setViewMode(QPrintPreviewWidget::SinglePageView);
    frxPreview->fitToWidth();
    frxPreview->updatePreview();
    frxPreview->setCurrentPage(1);
}

bool TakingsReportWindow::printReport(bool askWithDialog)
{
    if (!m_report)
        return false;
    AppContext &ctx = context();
    QPrinter printer(QPrinter::HighResolution);
    const bool toFile = choosePrintTarget(printer, ctx.ini(), QString(), windowTitle(), ctx.clock.now());
    m_report->setupPrinter(printer);
    if (!toFile && askWithDialog) {
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    return m_report->paint(&printer) > 0;
}

bool TakingsReportWindow::exportWord(const QString &path)
{
    return m_report && m_report->exportOdt(path);
}

bool TakingsReportWindow::exportExcel(const QString &path)
{
    return m_report && m_report->exportExcel(path);
}

void TakingsReportWindow::askAndExport(bool excel, const QString &suggestedName)
{
    if (!m_report)
        return;
    const QString extension = excel ? QStringLiteral(".xlsx") : QStringLiteral(".odt");
    const QString filter = excel ? QStringLiteral("Excel 文件 (*.xlsx)") : QStringLiteral("Word 文档 (*.odt)");
    // Qt's own dialog, in Chinese.
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("导出"), suggestedName + extension, filter, nullptr,
                                                QFileDialog::DontUseNativeDialog);
    if (path.isEmpty())
        return;
    if (!path.endsWith(extension, Qt::CaseInsensitive))
        path += extension;
    const bool written = excel ? exportExcel(path) : exportWord(path);
    if (!written) {
        prompter().information(QStringLiteral("导出失败!"));
        return;
    }
    if (excel && openExported)
        openExported(path);
}

Db *TakingsReportWindow::reachableHeadOffice()
{
    AppContext &ctx = context();
    return ctx.PubDM.openHeadOffice(nullptr) ? &ctx.PubDM.ZdAdoConn() : nullptr;
}

ShiftTakingsWindow::ShiftTakingsWindow(AppContext &ctx, QWidget *parent, const QString &title)
    : TakingsReportWindow(ctx, parent, title)
{
}

bool ShiftTakingsWindow::buildAndShow(const QString &mode, const QString &start, const QString &end, bool dayWindow,
                                      checkout::ShiftTakingsTitles titles, const QString &templateName)
{
    using namespace checkout;
    AppContext &ctx = context();
    Db *headOffice = reachableHeadOffice();
    ShiftTakings built;
    const bool read = runScreenAction(prompter(), takingsFailureText(), [&] {
        built = BuildDayChargeReport(db(), readTakingsSettings(db()), mode, start, end);
        if (built.tooManyShifts)
            return;
        titles.FootMemo1 = BuildFootMemo(db(), headOffice, {ctx.session.hotelId(), start, end, dayWindow});
    });
    if (!read)
        return false;
    if (built.tooManyShifts) {
        prompter().information(QStringLiteral("收银班次不能超过9个!"));
        return false;
    }
    AddRowTotals(built.rows);
    m_takings = built;
    m_titles = titles;
    showReport(shiftTakingsReport(m_takings, m_titles, templateName));
    return true;
}

} // namespace lumba
