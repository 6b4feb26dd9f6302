/*
 * Turns the built takings results into ReportData for the print templates. Each report has one
 * head record of titles and one detail record per row, with named text or number fields that a
 * template reads. Separator and subtotal rows are marked with printFlag, taken from the row kind
 * for the shift report and from Field1 for the day-and-month report.
 */
#include "checkout/TakingsPrint.h"
#include "dispatch/ReportRecords.h"

namespace lumba::checkout {

using dispatch::PrintRecord;

namespace {

// The footer's lines for the page: carriage returns become line breaks.
QString footForPage(const QString &foot)
{
    QString t = foot;
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

} // namespace

ReportData shiftTakingsReport(const ShiftTakings &takings, const ShiftTakingsTitles &titles, const QString &templateName)
{
    ReportData data;
    data.templateName = templateName;
    data.detailName = QStringLiteral("RptHead");
    PrintRecord head;
    head.text(QStringLiteral("RptDate"), titles.RptDate)
        .text(QStringLiteral("RptTitle"), titles.RptTitle)
        .text(QStringLiteral("RptCheckDate"), titles.RptCheckDate)
        .text(QStringLiteral("FootMemo1"), footForPage(titles.FootMemo1));
    // Shift titles fill the columns in order. Missing columns two to four get a fixed placeholder
    // caption, and from the fifth on a HasShiftN flag tells the template whether the column
    // exists. For example, two shifts give two names, placeholders in Title3 and Title4, and
    // HasShift5 onward unset.
    for (int i = 0; i < kMaxTakingsShifts; ++i) {
        const bool has = i < takings.shifts.size();
        QString title = has ? takings.shifts.at(i) : QString();
        if (!has && i > 0 && i < 4)
            title = QStringLiteral("待定");
        head.text(QStringLiteral("Title%1").arg(i + 1), title);
        if (i >= 4)
            head.text(QStringLiteral("HasShift%1").arg(i + 1), printFlag(has));
    }
    data.head = {head};
    for (const ShiftTakingsRow &r : takings.rows) {
        PrintRecord rec;
        rec.text(QStringLiteral("Field1"), r.Field1);
        for (int i = 0; i < kMaxTakingsShifts; ++i)
            rec.text(QStringLiteral("Field%1").arg(i + 2), r.cells[i].value_or(QString()));
        rec.text(QStringLiteral("FiledHz"), r.FiledHz)
            .text(QStringLiteral("IsSeparator"), printFlag(r.kind == TakingsRowKind::Separator))
            .text(QStringLiteral("IsSubtotal"), printFlag(r.kind == TakingsRowKind::Subtotal));
        data.detail << rec;
    }
    return data;
}

ReportData dayMonthReport(const DayMonthTakings &takings, const QString &date)
{
    ReportData data;
    data.templateName = kDayMonthTemplate;
    data.detailName = QStringLiteral("RptHead");
    data.head = {PrintRecord().text(QStringLiteral("RptCheckDate"), date)};
    for (const DayMonthRow &r : takings.rows)
        data.detail << PrintRecord()
                           .text(QStringLiteral("Field1"), r.Field1)
                           .text(QStringLiteral("Field2"), r.Field2)
                           .text(QStringLiteral("Field3"), r.Field3)
                           .text(QStringLiteral("Field4"), r.Field4)
                           .text(QStringLiteral("Field5"), r.Field5)
                           .text(QStringLiteral("Field6"), r.Field6)
                           .text(QStringLiteral("Field7"), r.Field7)
                           .text(QStringLiteral("IsSeparator"), printFlag(r.Field1.isEmpty()))
                           .text(QStringLiteral("IsSubtotal"), printFlag(r.Field1 == QLatin1String("XJ")));
    return data;
}

ReportData compareReport(const QList<DayCompareRow> &rows, const QString &start, const QString &end)
{
    ReportData data;
    data.templateName = kCompareTemplate;
    data.detailName = QStringLiteral("frxDBHead");
    data.head = {PrintRecord().text(QStringLiteral("RptDateStr"),
                                    QStringLiteral("(") + start + QStringLiteral("  到  ") + end + QStringLiteral(")"))};
    for (const DayCompareRow &r : rows)
        data.detail << PrintRecord()
                           .text(QStringLiteral("OpenDate"), r.OpenDate)
                           .number(QStringLiteral("OpenDiskCount"), double(r.OpenDiskCount))
                           .number(QStringLiteral("PersonNumber"), double(r.PersonNumber))
                           .number(QStringLiteral("CheckoutMoney"), r.CheckoutMoney)
                           .number(QStringLiteral("AgioZsMoney"), r.AgioZsMoney)
                           .number(QStringLiteral("RealMoney"), r.RealMoney)
                           .number(QStringLiteral("CheckoutCount"), double(r.CheckoutCount))
                           .number(QStringLiteral("BillAvgMoney"), r.BillAvgMoney)
                           .number(QStringLiteral("PersonAvgMoney"), r.PersonAvgMoney);
    return data;
}

} // namespace lumba::checkout
