/*
 * Builds the day-and-month takings report: the constructor turns the base window's delete and save
 * buttons into export and print, hides add, and inserts a business-day date box, a find button and
 * a two-way counting mode into the bar. showEvent runs FormShow on the first show only. FormShow
 * sets the date to today and builds the report, and the find button rebuilds it. BuildReport reads
 * the settings and takings inside runScreenAction, and only a build that succeeds replaces
 * m_takings and the shown report.
 */
#include "checkout/ui/UntQT_OneToDayChargeReport.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/BarInserter.h"
#include "core/ui/ScreenAction.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QPushButton>

namespace lumba {

TFrmQT_OneToDayChargeReport::TFrmQT_OneToDayChargeReport(AppContext &ctx, QWidget *parent)
    : TakingsReportWindow(ctx, parent, QStringLiteral("营业汇总分析"))
{
    setObjectName(QStringLiteral("FrmQT_OneToDayChargeReport"));
    // There is no template designer.
    btnAdd->hide();
    btnDel->setText(QStringLiteral("导出"));
    BtnSave->setText(QStringLiteral("打印"));

    BarInserter bar(Panel1, btnDel);
    bar.label(QStringLiteral("营业日"));
    EdtCheckDate = bar.date("EdtCheckDate", ctx.clock.today());
    btnFind = bar.button("btnFind", QStringLiteral("查询"), 72);
    EdtCheckMode = addRadioGroup("EdtCheckMode", QStringLiteral("统计方式"), QStringLiteral("按项目类别"),
                                 QStringLiteral("按核算类别"));

    connect(btnFind, &QPushButton::clicked, this, &TFrmQT_OneToDayChargeReport::btnFindClick);
    connect(btnDel, &QPushButton::clicked, this, [this] { askAndExport(false, QStringLiteral("营业汇总分析表")); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { printReport(); });
}

void TFrmQT_OneToDayChargeReport::showEvent(QShowEvent *e)
{
    TakingsReportWindow::showEvent(e);
    // m_shown keeps FormShow to the first show, so a later show keeps the date and report the user
    // left.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TFrmQT_OneToDayChargeReport::FormShow()
{
    EdtCheckDate->setDate(context().clock.today());
    BuildReport();
}

void TFrmQT_OneToDayChargeReport::btnFindClick()
{
    BuildReport();
}

bool TFrmQT_OneToDayChargeReport::BuildReport()
{
    using namespace checkout;
    const QString date = EdtCheckDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    // Button id 1 sends mode "1"; any other id, including -1 when nothing is checked, sends "0".
    const QString mode = EdtCheckMode->checkedId() == 1 ? QStringLiteral("1") : QStringLiteral("0");
    DayMonthTakings built;
    // The result goes into a local first, so when the action fails m_takings and the shown report
    // keep the last good build and false is returned.
    if (!runScreenAction(prompter(), takingsFailureText(),
                         [&] { built = BuildDayMonthReport(db(), readTakingsSettings(db()), mode, date); }))
        return false;
    m_takings = built;
    showReport(dayMonthReport(m_takings, date));
    return true;
}

} // namespace lumba

#include "moc_UntQT_OneToDayChargeReport.cpp"
