/*
 * Item accounting chart: firstShow shows the month to date from today. BtnFind asks askFilter for
 * conditions; by default askFilter opens TFrmTx_ChartQryHlp modally in "CheckTypeXS" mode. A
 * returned filter is read through showSeries, and the chosen name retitles the charts.
 */
#include "checkout/ui/UntTx_ItemCheckChart.h"

#include "checkout/ui/UntTx_ChartQryHlp.h"
#include "core/Clock.h"
#include "core/DataModules.h"

#include <QPushButton>

namespace lumba {

TFrmTx_ItemCheckChart::TFrmTx_ItemCheckChart(AppContext &ctx, QWidget *parent)
    : TakingsChartWindow(ctx, parent, QStringLiteral("项目核算分析"),
                         {QStringLiteral("记帐科目销售分析"), QStringLiteral("销售金额"), QStringLiteral("销售额(元)"),
                          QStringLiteral("日期"), true},
                         false)
{
    setObjectName(QStringLiteral("FrmTx_ItemCheckChart"));
    askFilter = [this] {
        TFrmTx_ChartQryHlp dlg(context(), this);
        dlg.QueryMode = QStringLiteral("CheckTypeXS");
        dlg.ShowModal();
        // Query is empty when the dialog closed without "查找" or OK; FilterName may be empty when
        // no subject or category was in force.
        return Answer{dlg.Query, dlg.FilterName};
    };
    connect(BtnFind, &QPushButton::clicked, this, &TFrmTx_ItemCheckChart::BtnFindClick);
}

void TFrmTx_ItemCheckChart::firstShow()
{
    TakingsChartWindow::firstShow();
    const checkout::ItemCheckFilter month = checkout::monthToDate(context().clock.today());
    showSeries([&] { return checkout::readItemCheck(db(), month); });
}

void TFrmTx_ItemCheckChart::BtnFindClick()
{
    const Answer a = askFilter();
    // Without a filter, the chart and its titles stay as they are.
    if (!a.query)
        return;
    const checkout::ItemCheckFilter filter = *a.query;
    // The titles change only when showSeries reports success; a blank name gives the title
    // "--销售分析".
    if (showSeries([&] { return checkout::readItemCheck(db(), filter); }))
        setChartTitles(a.filterName + QStringLiteral("--销售分析"));
}

} // namespace lumba

#include "moc_UntTx_ItemCheckChart.cpp"
