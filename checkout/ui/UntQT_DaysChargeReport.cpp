/*
 * Shows the takings report for a range of business dates, chosen with two date pickers and a
 * two-way radio group, inside the ShiftTakingsWindow frame. The constructor adds the inputs and an
 * export button to Panel1 and wires search, print and export. The first showEvent resets the
 * inputs to today and the first choice, then builds once. Every later build reads the inputs as
 * they stand and passes dates, mode and titles to buildAndShow.
 */
#include "checkout/ui/UntQT_DaysChargeReport.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/BarInserter.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDateEdit>
#include <QPushButton>

namespace lumba {

TFrmQT_DaysChargeReport::TFrmQT_DaysChargeReport(AppContext &ctx, QWidget *parent)
    : ShiftTakingsWindow(ctx, parent, QStringLiteral("营业额日分析"))
{
    setObjectName(QStringLiteral("FrmQT_DaysChargeReport"));
    // There is no template designer; the export has a button of its own.
    btnAdd->hide();
    BtnSave->hide();
    // btnDel serves as the print button; its click goes to printReport, connected below.
    btnDel->setText(QStringLiteral("打印"));

    BarInserter bar(Panel1, btnDel);
    bar.label(QStringLiteral("营业日"));
    EdtStartDate = bar.date("EdtStartDate", ctx.clock.today());
    bar.label(QStringLiteral("至"));
    EdtEndDate = bar.date("EdtEndDate", ctx.clock.today());
    SBtnSearch = bar.button("SBtnSearch", QStringLiteral("查询"), 72);
    BarInserter after(Panel1, BtnExit);
    btnExport = after.button("btnExport", QStringLiteral("导出"), 72);
    EdtRptIndex = addRadioGroup("EdtRptIndex", QString(), QStringLiteral("项目类型"), QStringLiteral("核算类型"));

    connect(SBtnSearch, &QPushButton::clicked, this, &TFrmQT_DaysChargeReport::SBtnSearchClick);
    connect(btnDel, &QPushButton::clicked, this, [this] { printReport(); });
    connect(btnExport, &QPushButton::clicked, this, [this] { askAndExport(false, QStringLiteral("营业额分析表")); });
}

void TFrmQT_DaysChargeReport::showEvent(QShowEvent *e)
{
    ShiftTakingsWindow::showEvent(e);
    // Only the first show resets and builds, so showing the window again keeps the dates and
    // choice the user left.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TFrmQT_DaysChargeReport::FormShow()
{
    // Today's date of the computer, not the business date.
    const QDate today = context().clock.today();
    EdtStartDate->setDate(today);
    EdtEndDate->setDate(today);
    EdtRptIndex->button(0)->setChecked(true);
    BuildReport();
}

void TFrmQT_DaysChargeReport::SBtnSearchClick()
{
    BuildReport();
}

bool TFrmQT_DaysChargeReport::BuildReport()
{
    const QString start = EdtStartDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString end = EdtEndDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    checkout::ShiftTakingsTitles titles;
    titles.RptTitle = QStringLiteral("营业额分析表");
    titles.RptCheckDate = QStringLiteral("(") + start + QStringLiteral(" 至 ") + end + QStringLiteral(")");
    // Id 1 is the second choice; any other id, including -1 when no button is checked, gives mode
    // "0".
    const QString mode = EdtRptIndex->checkedId() == 1 ? QStringLiteral("1") : QStringLiteral("0");
    // FormShow and SBtnSearchClick both ignore the returned result.
    return buildAndShow(mode, start, end, false, titles, checkout::kRangeTakingsTemplate);
}

} // namespace lumba

#include "moc_UntQT_DaysChargeReport.cpp"
