/*
 * Income chart window: it gives the base chart window its titles and flags, and BtnFind reloads.
 * firstShow runs the base's first show and then loads once. BtnFindClick reads the income per day
 * between the base's start and end dates through showSeries.
 */
#include "checkout/ui/UntTx_InComeChart.h"

#include <QPushButton>

namespace lumba {

TFrmTx_InComeChart::TFrmTx_InComeChart(AppContext &ctx, QWidget *parent)
    : TakingsChartWindow(ctx, parent, QStringLiteral("营业收入分析"),
                         {QStringLiteral("营业收入分析"), QStringLiteral("应收金额"), QStringLiteral("营业收入(元)"), QString(),
                          true},
                         true)
{
    setObjectName(QStringLiteral("FrmTx_InComeChart"));
    connect(BtnFind, &QPushButton::clicked, this, &TFrmTx_InComeChart::BtnFindClick);
}

void TFrmTx_InComeChart::firstShow()
{
    // The base first show runs before the read, so the read uses the dates it sets.
    TakingsChartWindow::firstShow();
    BtnFindClick();
}

void TFrmTx_InComeChart::BtnFindClick()
{
    const QString start = startDate();
    const QString end = endDate();
    showSeries([&] { return checkout::readInCome(db(), start, end); });
}

} // namespace lumba

#include "moc_UntTx_InComeChart.cpp"
