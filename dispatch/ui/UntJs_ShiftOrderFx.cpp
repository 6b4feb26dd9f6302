/*
 * A ranking window for technicians' clock counts. A bar holds the business-day range and the
 * search, export and print buttons; a queue code box and an ordering combo sit above a report
 * preview. A search builds a ShiftRankSearch from the dates and the chosen queue.
 * buildWaiterShiftRows reads the rows, rankShifts sorts them in the chosen order, and
 * shiftRankReport turns them into report data. That data is kept in m_data for printing and is
 * shown in the preview. The first show runs the report once with the first ordering. Export writes
 * the preview's document as a PDF.
 */
#include "dispatch/ui/UntJs_ShiftOrderFx.h"
#include "core/ui/FileDialogs.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/BarInserter.h"
#include "core/ui/CodeEdMlt.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/reports/ReportDocument.h"
#include "core/ui/reports/ReportPreview.h"
#include "dispatch/ui/DispatchPrinting.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba {

using namespace dispatch;

TFrmJs_ShiftOrderFx::TFrmJs_ShiftOrderFx(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("FrmJs_ShiftOrderFx"));
    setWindowTitle(QStringLiteral("技师上钟排行"));
    pgc->setTabText(0, QStringLiteral("技师上钟排行"));
    // The base window's add, delete and save buttons have no use in a read-only report, so they
    // are hidden.
    for (QPushButton *b : {btnAdd, btnDel, BtnSave})
        b->hide();

    BarInserter bar(Panel1, BtnExit);
    bar.label(QStringLiteral("营业日"));
    dtpFrom = bar.date("dtpFrom", ctx.clock.today());
    bar.label(QStringLiteral("至"));
    dtpTo = bar.date("dtpTo", ctx.clock.today());
    btnSearch = bar.button("btnSearch", QStringLiteral("查询"), 72);
    btnExport = bar.button("btnExport", QStringLiteral("导出"), 72);
    btnPrint = bar.button("btnPrint", QStringLiteral("打印"), 72);

    auto *lay = new QVBoxLayout(TabSheet1);
    lay->setContentsMargins(0, 0, 0, 0);
    // The queue and the ordering above the report.
    auto *choices = new QHBoxLayout;
    choices->addWidget(new QLabel(QStringLiteral("队列"), TabSheet1));
    EdtWaiterGroup = new TCodeEdMlt(TabSheet1);
    EdtWaiterGroup->setObjectName(QStringLiteral("EdtWaiterGroup"));
    EdtWaiterGroup->setFixedWidth(160);
    EdtWaiterGroup->setMinimumHeight(32);
    choices->addWidget(EdtWaiterGroup);
    choices->addSpacing(16);
    choices->addWidget(new QLabel(QStringLiteral("排序"), TabSheet1));
    cbxOrder = new QComboBox(TabSheet1);
    cbxOrder->setObjectName(QStringLiteral("cbxOrder"));
    cbxOrder->addItems(shiftRankOrderCaptions());
    cbxOrder->setMinimumHeight(32);
    choices->addWidget(cbxOrder);
    choices->addStretch(1);
    lay->addLayout(choices);
    // The code box looks codes up in the queue list and returns its WaiterGroupID field, which
    // search() reads through CodeText().
    m_groups = dispatch::queueLookupList(ctx.db(), QStringLiteral("队列"), this);
    EdtWaiterGroup->setCodeQuery(m_groups);
    EdtWaiterGroup->setReturnFieldName(QStringLiteral("WaiterGroupID"));
    // The box shows the name of the list's current queue only when the list is open and has a
    // current row; otherwise the text is left as passed in.
    EdtWaiterGroup->OnGetDisplayText = [this](TCodeEdMlt *, QString &text) {
        if (m_groups->isOpen() && m_groups->hasCurrent())
            text = m_groups->current().name;
    };

    // frxPreview keeps the preview's widget, which can be null when printing support is
    // unavailable.
    m_preview = new ReportPreview(ctx, TabSheet1);
    frxPreview = m_preview->widget();
    lay->addWidget(m_preview->area());
    resize(1000, 640);

    connect(btnSearch, &QPushButton::clicked, this, &TFrmJs_ShiftOrderFx::btnSearchClick);
    connect(btnExport, &QPushButton::clicked, this, &TFrmJs_ShiftOrderFx::btnExportClick);
    connect(btnPrint, &QPushButton::clicked, this, &TFrmJs_ShiftOrderFx::btnPrintClick);
}

TFrmJs_ShiftOrderFx::~TFrmJs_ShiftOrderFx()
{
    // Hidden while all of it is still there (hiding moves the focus); then
    // the preview goes with the page.
    hide();
}

ReportDocument *TFrmJs_ShiftOrderFx::report() const
{
    return m_preview->report();
}

void TFrmJs_ShiftOrderFx::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    cbxOrder->setCurrentIndex(0);
    RunReport(true);
}

ShiftRankSearch TFrmJs_ShiftOrderFx::search() const
{
    ShiftRankSearch s;
    // Both ends of the range go to the search as day text in yyyy-MM-dd form.
    s.period.from = dtpFrom->date().toString(QStringLiteral("yyyy-MM-dd"));
    s.period.to = dtpTo->date().toString(QStringLiteral("yyyy-MM-dd"));
    // A queue counts only when one of the list was chosen for the text in the box.
    if (!EdtWaiterGroup->text().trimmed().isEmpty() && !EdtWaiterGroup->CodeText().isEmpty())
        s.waiterGroupId = EdtWaiterGroup->CodeText();
    return s;
}

bool TFrmJs_ShiftOrderFx::RunReport(bool show)
{
    const ShiftRankSearch s = search();
    // With no ordering chosen, currentIndex() is -1, and max() turns it into 0, the first
    // ordering.
    const auto order = ShiftRankOrder(std::max(0, cbxOrder->currentIndex()));
    QList<ShiftRankRow> rows;
    // The rows are built in a local list. m_rows, m_data and the preview change only after the
    // read succeeds, so a failure keeps the previous ranking on screen.
    if (!runQuietly(QStringLiteral("technician ranking"),
                    [&] { rows = rankShifts(buildWaiterShiftRows(db(), s), order); }))
        return false;
    m_rows = rows;
    m_data = shiftRankReport(m_rows, order, s.period);
    // RunReport(false) prepares m_data for printing or for callers without touching the preview.
    if (show)
        m_preview->show(m_data);
    return true;
}

void TFrmJs_ShiftOrderFx::btnSearchClick()
{
    RunReport(true);
}

bool TFrmJs_ShiftOrderFx::exportTo(const QString &path)
{
    // Export needs a report document from the preview and returns false without one.
    return report() && report()->exportPdf(path);
}

void TFrmJs_ShiftOrderFx::btnExportClick()
{
    if (!report())
        return;
    const QString path = chooseSaveFile(this, QStringLiteral("导出"), QStringLiteral("技师上钟排行.pdf"),
                                        QStringLiteral("PDF 文件 (*.pdf)"));
    if (path.isEmpty())
        return;
    // ".pdf" is appended unless the name already ends with it in any letter case. For example,
    // "rank" becomes "rank.pdf", while "rank.PDF" is kept as it is.
    if (!exportTo(path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".pdf")))
        prompter().information(QStringLiteral("导出失败!"));
}

void TFrmJs_ShiftOrderFx::btnPrintClick()
{
    // Printing is skipped while the report data has no template name, such as before any report
    // has been built.
    if (!m_data.templateName.isEmpty())
        printReportJob(context(), m_data, QString(), QStringLiteral("技师上钟排行"), this);
}

} // namespace lumba

#include "moc_UntJs_ShiftOrderFx.cpp"
