/*
 * Builds the technician service monitor: a search bar above three tabs, each with a grid of
 * services that ended early, ended late or started late. kLists fixes the order of the tabs, the
 * grids and m_models, so index i means the same list everywhere. The first show sets both dates to
 * today and runs measureServiceMinutes. If a code was preset, it searches at once. A search fills
 * all three models and is kept in m_lastSearch, which printing passes to the active tab's report.
 * Export writes the active tab's model.
 */
#include "dispatch/ui/UntMz_WaiterTouZhongPaoZhong.h"
#include "dispatch/ui/DispatchPrinting.h"
#include "core/ui/ScreenAction.h"
#include "core/Clock.h"
#include "core/DataModules.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumba {

using namespace dispatch;

namespace {

// This order fixes the tab order and the index into m_models and the grids. currentList and model
// translate between tab index and list through it.
constexpr MonitorList kLists[] = {MonitorList::EarlyEnd, MonitorList::LateEnd, MonitorList::LateStart};

QString tabCaption(MonitorList which)
{
    switch (which) {
    case MonitorList::EarlyEnd: return QStringLiteral("提前落钟监控");
    case MonitorList::LateEnd: return QStringLiteral("延迟落钟监控");
    // LateStart breaks out of the switch to the final return, so it, and any value not named
    // above, gets the late-start caption.
    case MonitorList::LateStart: break;
    }
    return QStringLiteral("延迟起钟监控");
}

} // namespace

TFrmMz_WaiterTouZhongPaoZhong::TFrmMz_WaiterTouZhongPaoZhong(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("FrmMz_WaiterTouZhongPaoZhong"));
    setWindowTitle(QStringLiteral("技师上钟监控"));
    setEnterMovesFocus(false);
    setEscapeCloses(true);

    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    searchBar = new ServiceSearchBar(this);
    top->addWidget(searchBar, 1);
    btnPrint = newBarButton(QStringLiteral("打印"), "btnPrint", this);
    btnExport = newBarButton(QStringLiteral("导出"), "btnExport", this);
    btnExit = newBarButton(QStringLiteral("退出"), "btnExit", this);
    top->addWidget(btnPrint);
    top->addWidget(btnExport);
    top->addWidget(btnExit);
    lay->addLayout(top);

    pgcMonitor = new QTabWidget(this);
    pgcMonitor->setObjectName(QStringLiteral("pgcMonitor"));
    // These are pointers to the member grid pointers, so the loop can assign each member. The
    // names array and kLists share the same index.
    QTableView **grids[] = {&gridEarlyEnd, &gridLateEnd, &gridLateStart};
    const char *names[] = {"gridEarlyEnd", "gridLateEnd", "gridLateStart"};
    for (int i = 0; i < 3; ++i) {
        m_models[i] = newMonitorModel(kLists[i], this);
        *grids[i] = newLineGrid(m_models[i], QLatin1String(names[i]), pgcMonitor);
        pgcMonitor->addTab(*grids[i], tabCaption(kLists[i]));
    }
    lay->addWidget(pgcMonitor, 1);
    resize(1000, 640);

    connect(searchBar->btnSearch, &QPushButton::clicked, this, &TFrmMz_WaiterTouZhongPaoZhong::btnSearchClick);
    connect(btnPrint, &QPushButton::clicked, this, &TFrmMz_WaiterTouZhongPaoZhong::btnPrintClick);
    connect(btnExport, &QPushButton::clicked, this, &TFrmMz_WaiterTouZhongPaoZhong::btnExportClick);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
}

void TFrmMz_WaiterTouZhongPaoZhong::showEvent(QShowEvent *event)
{
    TFrmPub_UntLogoForm::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    AppContext &ctx = context();
    const QDate today = ctx.clock.today();
    searchBar->setDates(today, today);
    // m_lastSearch gets today's range before any search runs, so printing before the first search
    // reports today.
    m_lastSearch.fromDate = m_lastSearch.toDate = today.toString(QStringLiteral("yyyy-MM-dd"));
    searchBar->EdtCode->setText(PresetCode);
    searchBar->setCodeMode(CodeMode);
    // The minutes are measured on the first show, before the preset search below.
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] { measureServiceMinutes(ctx.db(), ctx.clock); });
    if (!PresetCode.isEmpty())
        btnSearchClick();
    searchBar->EdtCode->setFocus();
}

void TFrmMz_WaiterTouZhongPaoZhong::btnSearchClick()
{
    AppContext &ctx = context();
    runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] {
        // If the bar yields no search, the grids and m_lastSearch stay as they were.
        const std::optional<ServiceSearch> search = searchBar->search(ctx.db(), prompter(), false);
        if (!search)
            return;
        const MonitorLists lists = searchMonitor(ctx.db(), *search);
        QTableView *grids[] = {gridEarlyEnd, gridLateEnd, gridLateStart};
        for (int i = 0; i < 3; ++i) {
            m_models[i]->setRows(lists.list(kLists[i]));
            fitLineColumns(grids[i]);
        }
        // m_lastSearch is replaced only once all three models have been refilled.
        m_lastSearch = *search;
    });
}

MonitorList TFrmMz_WaiterTouZhongPaoZhong::currentList() const
{
    const int i = pgcMonitor->currentIndex();
    // An index outside 0..2, such as -1 when there is no current tab, falls back to the first
    // list.
    return kLists[i < 0 || i > 2 ? 0 : i];
}

const ServiceLineModel *TFrmMz_WaiterTouZhongPaoZhong::model(MonitorList which) const
{
    for (int i = 0; i < 3; ++i)
        if (kLists[i] == which)
            return m_models[i];
    // currentList always returns a value from kLists, so the print and export calls always get a
    // model.
    return nullptr;
}

void TFrmMz_WaiterTouZhongPaoZhong::btnPrintClick()
{
    const MonitorList which = currentList();
    // The report takes the rows of the active tab and the range of the last kept search.
    printReportJob(context(), monitorReport(which, model(which)->rows(), m_lastSearch), QString(),
                   monitorTitle(which), this);
}

void TFrmMz_WaiterTouZhongPaoZhong::btnExportClick()
{
    ExportGridToFile(model(currentList()));
}

} // namespace lumba

#include "moc_UntMz_WaiterTouZhongPaoZhong.cpp"
