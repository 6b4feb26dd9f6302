/*
 * Builds the daily takings report on ShiftTakingsWindow: a business-date picker, a search button
 * and a radio group that chooses item type or accounting type. The first show takes the business
 * date from the settings, puts it in the picker and builds. A search builds for the picked date.
 * BuildReport hands the same date as start and end to buildAndShow, with the day template.
 */
#include "checkout/ui/UntQT_DayChargeReport.h"
#include "core/ui/BarInserter.h"
#include "frontdesk/ui/ConsoleWidgets.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QPushButton>

namespace lumba {

TFrmQT_DayChargeReport::TFrmQT_DayChargeReport(AppContext &ctx, QWidget *parent)
    : ShiftTakingsWindow(ctx, parent, QStringLiteral("营业日报表"))
{
    setObjectName(QStringLiteral("FrmQT_DayChargeReport"));
    // There is no template designer.
    btnAdd->hide();
    btnDel->setText(QStringLiteral("打印"));
    BtnSave->setText(QStringLiteral("导出"));

    BarInserter bar(Panel1, btnDel);
    bar.label(QStringLiteral("营业日"));
    // The picker stays empty until FormShow puts the business date in.
    EdtOpenDate = bar.date("EdtOpenDate", QDate());
    SBtnSearch = bar.button("SBtnSearch", QStringLiteral("查询"), 72);
    // Two choices; takingsMode reads the chosen one each time a report is built.
    EdtRptIndex = addRadioGroup("EdtRptIndex", QString(), QStringLiteral("项目类型"), QStringLiteral("核算类型"));

    connect(SBtnSearch, &QPushButton::clicked, this, &TFrmQT_DayChargeReport::SBtnSearchClick);
    connect(btnDel, &QPushButton::clicked, this, [this] { printReport(); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { askAndExport(false, QStringLiteral("营业日报表")); });
}

void TFrmQT_DayChargeReport::showEvent(QShowEvent *e)
{
    ShiftTakingsWindow::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TFrmQT_DayChargeReport::FormShow()
{
    // A malformed start of the business day ends the program after the
    // settings warning.
    if (!frontdesk::takeBusinessDate(*this))
        return;
    // BuziDate is read as yyyy-MM-dd text; the report is built from that text, not from the
    // picker.
    EdtOpenDate->setDate(QDate::fromString(BuziDate, QStringLiteral("yyyy-MM-dd")));
    BuildReport(BuziDate);
}

void TFrmQT_DayChargeReport::SBtnSearchClick()
{
    BuildReport(EdtOpenDate->date().toString(QStringLiteral("yyyy-MM-dd")));
}

bool TFrmQT_DayChargeReport::BuildReport(const QString &date)
{
    checkout::ShiftTakingsTitles titles;
    // The title shows the date inside parentheses, "(" + date + ")".
    titles.RptDate = QStringLiteral("(") + date + QStringLiteral(")");
    // Start and end are the same date, so the report covers one business day.
    return buildAndShow(takingsMode(EdtRptIndex), date, date, true, titles, checkout::kDayTakingsTemplate);
}

} // namespace lumba

#include "moc_UntQT_DayChargeReport.cpp"
