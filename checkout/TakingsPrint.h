#pragma once

#include "checkout/TakingsReports.h"
#include "core/reports/ReportData.h"

#include <QString>

namespace lumba::checkout {

// The takings as the report templates under ReportFile/YingYe read them:
// the rows under "RptHead" (the comparison's under "frxDBHead"), the
// report's variables in one head row ({{head.RptDate}}).

// Templates: the day's takings by shift, the range's, the day with its
// month to date, the comparison day by day.
inline const QString kDayTakingsTemplate = QStringLiteral("YingYe/DayReportTotal");
inline const QString kRangeTakingsTemplate = QStringLiteral("YingYe/DayCharge");
inline const QString kDayMonthTemplate = QStringLiteral("YingYe/DayMonthCharge");
inline const QString kCompareTemplate = QStringLiteral("YingYe/CheckoutDayCompare");

// The variables of the takings by shift.
struct ShiftTakingsTitles
{
    QString RptDate;      // the day window: "(" + date + ")"
    QString RptTitle;     // the range window: "营业额分析表"
    QString RptCheckDate; // the range window: "(" + start + " 至 " + end + ")"
    QString FootMemo1;    // the footer, lines joined by carriage returns
};

// Title1 to Title4 are the first four shifts' names, "待定" for a missing
// one (Title1 empty when there is no shift); Title5 to Title9 and
// HasShift5 to HasShift9 name the further shifts, so that every shift the
// build made a column for is shown. Rows carry Field1 to Field10, FiledHz
// and IsSeparator, IsSubtotal ("y" or empty).
ReportData shiftTakingsReport(const ShiftTakings &takings, const ShiftTakingsTitles &titles,
                              const QString &templateName);

// Variable RptCheckDate (the date); rows Field1 to Field7, IsSeparator, IsSubtotal.
ReportData dayMonthReport(const DayMonthTakings &takings, const QString &date);

// Variable RptDateStr "(" + start + "  到  " + end + ")"; the rows' columns
// by their names, money with "_2" for two decimals.
ReportData compareReport(const QList<DayCompareRow> &rows, const QString &start, const QString &end);

} // namespace lumba::checkout
