/*
 * Shows three pie charts of staff counts, one per tab. The constructor hides the edit buttons and
 * builds one chart page per grouping, reusing TabSheet1 for the first. On the first show,
 * fillChart fills each pie from staffStructure. Each chart holds a single QPieSeries, which pieOf
 * fetches so that fillChart can clear and refill it.
 */
#include "hr/ui/UntHR_Structure.h"
#include "core/DataModules.h"
#include "core/ui/ScreenAction.h"

#include <QChart>
#include <QChartView>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumba::hr {

TFrmHR_Structure::TFrmHR_Structure(AppContext &ctx, QWidget *parent) : TFrmPub_UntRightMain(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmHR_Structure"));
    setWindowTitle(QStringLiteral("人事结构分析"));
    btnAdd->hide();
    btnDel->hide();
    BtnSave->hide();
    // TabSheet1 is already a tab of pgc, so addChartPage only renames it; the other two widgets
    // are added as new tabs.
    chartEducation = addChartPage(TabSheet1, QStringLiteral("按学历"));
    auto *types = new QWidget(pgc);
    chartEmployeType = addChartPage(types, QStringLiteral("按员工类别"));
    auto *departments = new QWidget(pgc);
    chartDepartment = addChartPage(departments, QStringLiteral("按部门"));
}

QChartView *TFrmHR_Structure::addChartPage(QWidget *page, const QString &title)
{
    if (pgc->indexOf(page) < 0)
        pgc->addTab(page, title);
    else
        pgc->setTabText(pgc->indexOf(page), title);
    auto *layout = new QVBoxLayout(page);
    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("人员结构分析报表"));
    QFont titleFont = chart->titleFont();
    titleFont.setPointSize(14);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->addSeries(new QPieSeries(chart));
    auto *view = new QChartView(chart, page);
    view->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(view);
    return view;
}

QPieSeries *TFrmHR_Structure::pieOf(QChartView *view)
{
    // This depends on addChartPage having added the pie as the chart's first series; the cast is
    // not checked.
    return static_cast<QPieSeries *>(view->chart()->series().first());
}

void TFrmHR_Structure::fillChart(QChartView *view, StaffGrouping grouping, double explode)
{
    QPieSeries *pie = pieOf(view);
    pie->clear();
    QList<StaffSlice> slices;
    runQuietly(QStringLiteral("staff structure"), [&] { slices = staffStructure(db(), grouping); });
    QPieSlice *largest = nullptr;
    for (const StaffSlice &s : slices) {
        // An empty group label is shown as "(未填)". Each slice reads as, for example, "本科 12人" with
        // a value of 12.
        const QString label = s.label.isEmpty() ? QStringLiteral("(未填)") : s.label;
        QPieSlice *slice = pie->append(QStringLiteral("%1 %2人").arg(label).arg(s.count), s.count);
        slice->setLabelVisible(true);
        // The strict > keeps the first of several equal largest slices. For counts 5, 8, 8, the
        // second slice is exploded.
        if (!largest || s.count > largest->value())
            largest = slice;
    }
    if (largest) {
        largest->setExploded(true);
        largest->setExplodeDistanceFactor(explode);
    }
}

void TFrmHR_Structure::showEvent(QShowEvent *e)
{
    TFrmPub_UntRightMain::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    // The charts are filled on the first show only, so showing the screen again does not refresh
    // them. The education pie is pulled out by 0.10, the other two by 0.15.
    fillChart(chartEducation, StaffGrouping::Education, 0.10);
    fillChart(chartEmployeType, StaffGrouping::EmployeType, 0.15);
    fillChart(chartDepartment, StaffGrouping::Department, 0.15);
}

} // namespace lumba::hr

#include "moc_UntHR_Structure.cpp"
