/*
 * Guest-count chart window: it gives the base chart window its titles and flags and connects
 * BtnFind to a reload. firstShow runs the base's first show and then loads once. BtnFindClick
 * reads the guests per day between the base's start and end dates through showSeries.
 */
#include "checkout/ui/UntTx_ClientFluxChart.h"

#include <QPushButton>

namespace lumba {

TFrmTx_ClientFluxChart::TFrmTx_ClientFluxChart(AppContext &ctx, QWidget *parent)
    : TakingsChartWindow(ctx, parent, QStringLiteral("客流量分析"),
                         {QStringLiteral("客流量分析"), QStringLiteral("人数"), QStringLiteral("客流量(人)"), QString(), false},
                         true)
{
    setObjectName(QStringLiteral("FrmTx_ClientFluxChart"));
    connect(BtnFind, &QPushButton::clicked, this, &TFrmTx_ClientFluxChart::BtnFindClick);
}

void TFrmTx_ClientFluxChart::firstShow()
{
    // The base first show runs first, so the read uses the dates it leaves in place.
    TakingsChartWindow::firstShow();
    BtnFindClick();
}

void TFrmTx_ClientFluxChart::BtnFindClick()
{
    const QString start = startDate();
    const QString end = endDate();
    showSeries([&] { return checkout::readClientFlux(db(), start, end); });
}

} // namespace lumba

#include "moc_UntTx_ClientFluxChart.cpp"
