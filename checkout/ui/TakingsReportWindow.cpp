/*
 * Lays out takings report windows: a row of choice boxes above a ReportPreview, which does the
 * rendering, printing and Word or Excel export while the window's methods mostly pass calls on to
 * it. ShiftTakingsWindow adds the shift report. It reads and builds the takings inside a guarded
 * action, adds row totals, keeps the result and the titles, and hands a report built from them to
 * the preview.
 */
#include "checkout/ui/TakingsReportWindow.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/reports/ReportPreview.h"

#include <QButtonGroup>
#include <QDesktopServices>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace lumba {

TakingsReportWindow::TakingsReportWindow(AppContext &ctx, QWidget *parent, const QString &title)
    : TFrmPub_UntRightMain(ctx, parent)
{
    setWindowTitle(title);
    pgc->setTabText(0, title);
    // Exported files open with the desktop's handler for their type. askAndExport calls this only
    // for Excel files, and only when it is set.
    openExported = [](const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };

    auto *lay = new QVBoxLayout(TabSheet1);
    lay->setContentsMargins(0, 0, 0, 0);
    m_choices = new QHBoxLayout;
    lay->addLayout(m_choices);
    m_preview = new ReportPreview(ctx, TabSheet1);
    // frxPreview is the preview's own widget, which may be null; the preview's area is what goes
    // into the layout.
    frxPreview = m_preview->widget();
    lay->addWidget(m_preview->area(), 1);
    resize(1000, 660);
}

TakingsReportWindow::~TakingsReportWindow() = default;

QWidget *TakingsReportWindow::previewArea() const
{
    return m_preview->area();
}

ReportDocument *TakingsReportWindow::report() const
{
    return m_preview->report();
}

const ReportData &TakingsReportWindow::reportData() const
{
    return m_preview->data();
}

QButtonGroup *TakingsReportWindow::addRadioGroup(const char *objectName, const QString &title, const QString &first,
                                                 const QString &second)
{
    auto *box = new QGroupBox(title, TabSheet1);
    box->setObjectName(QString::fromLatin1(objectName) + QStringLiteral("Box"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(8, 2, 8, 2);
    auto *group = new QButtonGroup(box);
    group->setObjectName(QString::fromLatin1(objectName));
    // The buttons get ids 0 and 1 in order, which takingsMode maps to "0" and "1".
    int id = 0;
    for (const QString &caption : {first, second}) {
        auto *b = new QRadioButton(caption, box);
        b->setMinimumHeight(32);
        group->addButton(b, id++);
        row->addWidget(b);
    }
    // The first option starts checked, so the group reports id 0 until the user picks the other.
    group->button(0)->setChecked(true);
    m_choices->addWidget(box);
    // Each box is followed by a stretch, so the boxes pack to the left with the spare room shared
    // out between them.
    m_choices->addStretch(1);
    return group;
}

QString takingsMode(const QButtonGroup *group)
{
    // A null group and a group with nothing checked (checkedId -1) both give "2".
    const int id = group ? group->checkedId() : -1;
    return id == 0 ? QStringLiteral("0") : id == 1 ? QStringLiteral("1") : QStringLiteral("2");
}

void TakingsReportWindow::showReport(const ReportData &data)
{
    m_preview->show(data);
}

bool TakingsReportWindow::printReport(bool askWithDialog)
{
    return m_preview->print(this, windowTitle(), askWithDialog);
}

bool TakingsReportWindow::exportWord(const QString &path)
{
    return m_preview->exportWord(path);
}

bool TakingsReportWindow::exportExcel(const QString &path)
{
    return m_preview->exportExcel(path);
}

void TakingsReportWindow::askAndExport(bool excel, const QString &suggestedName)
{
    const QString path = m_preview->askAndExport(this, prompter(), excel, suggestedName);
    // An empty path means the export was cancelled or failed, and nothing is opened then.
    if (!path.isEmpty() && excel && openExported)
        openExported(path);
}

Db *TakingsReportWindow::reachableHeadOffice()
{
    AppContext &ctx = context();
    // The head office connection only when openHeadOffice succeeds; null otherwise.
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
    // The head office is reached before the guarded read, outside runScreenAction, and a null
    // result is passed on to BuildFootMemo as it is.
    Db *headOffice = reachableHeadOffice();
    ShiftTakings built;
    // A build with too many shifts returns early from the action, so no footer memo is built for
    // it; the check below runs only when the action reported no failure.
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
    // Totals go into the local copy before it replaces m_takings, so a refused or failed build
    // leaves the previous takings and titles in place.
    AddRowTotals(built);
    m_takings = built;
    m_titles = titles;
    showReport(shiftTakingsReport(m_takings, m_titles, templateName));
    return true;
}

} // namespace lumba

#include "moc_TakingsReportWindow.cpp"
