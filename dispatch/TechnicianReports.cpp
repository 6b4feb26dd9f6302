/*
 * Builds the technician and personal-coach reports in three steps. Each lines function runs one
 * SELECT over settled, not cancelled order lines, the change log or the coach lesson log. The
 * SELECT is narrowed by a period condition and an optional exact code-or-name match, and each row
 * is copied into a line struct in the query's order. Each totals function folds those lines into
 * one total per upper-cased code, returned in key order. Each report overload turns totals or
 * lines into ReportData: one header record with title, period and a page flag set to "y", plus one
 * detail record per row.
 */
#include "dispatch/TechnicianReports.h"
#include "core/RecordValues.h"
#include "core/Db.h"
#include "dispatch/ReportRecords.h"

#include <QMap>
#include <QSqlRecord>

namespace lumba::dispatch {

namespace {

// Declared ahead of its definition further down because searchCondition calls it. Both append to
// the same where text and params list, so the placeholders and the bound values stay in step.
void matchCodeOrName(const QString &typed, const QString &codeColumn, const QString &nameColumn, QString &where,
                     QVariantList &params);

// The period condition and, for a typed name, the code-or-name condition.
QString searchCondition(const TechnicianSearch &search, const QString &dateColumn, const QString &codeColumn,
                        const QString &nameColumn, QVariantList &params)
{
    // Both ends are inclusive. The column name is spliced into the text with arg, while the dates
    // go through placeholders. From is appended before to because the placeholders are bound by
    // position.
    QString where = QStringLiteral(" AND %1 >= ? AND %1 <= ?").arg(dateColumn);
    params << search.period.from << search.period.to;
    // Runs after the dates so its two values follow them in params. With an empty or blank name it
    // appends nothing, and every technician in the period is kept.
    matchCodeOrName(search.name, codeColumn, nameColumn, where, params);
    return where;
}

using values::text;

// Reads one column by name and converts it with Money::fromVariant; the column name is given as a
// plain C string and wrapped as Latin-1.
Money money(const QSqlRecord &r, const char *column)
{
    return Money::fromVariant(r.value(QLatin1String(column)));
}

// Totals per technician in code order; `add` folds one line into its total.
template <typename Total, typename Line, typename Add>
QList<Total> totalsByWaiter(const QList<Line> &lines, Add add)
{
    // Keyed by the upper-cased code, so codes that differ only in case share one total. QMap keeps
    // its keys sorted, which gives the returned totals ascending code order whatever the order of
    // the lines.
    QMap<QString, Total> byCode;
    for (const Line &l : lines) {
        const QString key = l.WaiterCode.toUpper();
        auto it = byCode.find(key);
        // The first line seen for a key fixes the total's code and name as spelled there: with a
        // line for "a01" and then one for "A01", the single total under key "A01" shows WaiterCode
        // "a01".
        if (it == byCode.end()) {
            Total t;
            t.WaiterCode = l.WaiterCode;
            t.WaiterName = l.WaiterName;
            // The Total is default-constructed, so the sums that add folds into start from the
            // default values of its members.
            it = byCode.insert(key, t);
        }
        // add gets a reference into the map, so what it adds changes the stored total directly.
        add(*it, l);
    }
    // values() walks the map in key order, giving one total per distinct upper-cased code; an
    // empty list of lines gives an empty list.
    return byCode.values();
}

// The column named by pageFlag is set to "y": for the flag "Totals" the record holds Title,
// FromDate, ToDate and Totals = "y".
QSqlRecord pageHead(const QString &title, const QString &pageFlag, const Period &period)
{
    return PrintRecord()
        .text(QStringLiteral("Title"), title)
        .text(QStringLiteral("FromDate"), period.from)
        .text(QStringLiteral("ToDate"), period.to)
        .text(pageFlag, QStringLiteral("y"));
}

// Shared by every report overload. The header list holds exactly one record, and the detail gets
// one record per row in the rows' order, so an empty list yields a page with its header and no
// rows.
template <typename Row, typename ToRecord>
ReportData pageReport(const QString &templateName, const QString &title, const QString &pageFlag, const Period &period,
                      const QList<Row> &rows, ToRecord toRecord)
{
    ReportData data;
    data.templateName = templateName;
    data.head = {pageHead(title, pageFlag, period)};
    for (const Row &r : rows)
        data.detail << toRecord(r);
    return data;
}

// Each template serves both pages of its report, totals and lines; the page flag in the header is
// what tells them apart.
const QString kServiceTemplate = QStringLiteral("Js/ItemServiceTcFx");
const QString kSaleTemplate = QStringLiteral("Js/ItemSaleTcFx");
const QString kChangeTemplate = QStringLiteral("Js/WaiterChangeFx");
const QString kCoachTemplate = QStringLiteral("Js/TeacherWorkLog");

// An exact match of the trimmed text on the code or the name column.
void matchCodeOrName(const QString &typed, const QString &codeColumn, const QString &nameColumn, QString &where,
                     QVariantList &params)
{
    // Blank or whitespace-only text adds no condition, so nothing is filtered on that field.
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return;
    where += QStringLiteral(" AND (%1 = ? OR %2 = ?)").arg(codeColumn, nameColumn);
    params << t << t;
}

} // namespace

// Reads settled, not cancelled lines whose isWaiterPay is XM or NM, filtered on CheckoutDate. They
// are ordered by technician, date, KTSN and BuyItemLsh, so each technician's lines come out
// together.
QList<ServiceTcLine> serviceCommissionLines(Db &db, const TechnicianSearch &search)
{
    QVariantList params;
    const QString where = searchCondition(search, QStringLiteral("CheckoutDate"), QStringLiteral("WaiterCode"),
                                          QStringLiteral("WaiterName"), params);
    QList<ServiceTcLine> out;
    for (const QSqlRecord &r : db.rows(
             QStringLiteral("SELECT KTSN, DishCardSn, WaiterCode, WaiterName, RoomDetailName, DishName, SvrStartTime, "
                            "SvrEndTime, NowShift, FeeMoney, WaiterPayMoney, Number, ShiftClockNumber, CheckoutDate, Operator "
                            "FROM CY_BuyDish WHERE isCheckOut = 'y' AND isCancel = 'n' AND isWaiterPay IN ('XM', 'NM')")
                 + where + QStringLiteral(" ORDER BY WaiterCode, CheckoutDate, KTSN, BuyItemLsh"),
             params)) {
        ServiceTcLine l;
        l.KTSN = text(r, "KTSN");
        l.DishCardSn = text(r, "DishCardSn");
        l.WaiterCode = text(r, "WaiterCode");
        l.WaiterName = text(r, "WaiterName");
        l.RoomDetailName = text(r, "RoomDetailName");
        l.DishName = text(r, "DishName");
        l.SvrStartTime = text(r, "SvrStartTime");
        l.SvrEndTime = text(r, "SvrEndTime");
        l.NowShift = text(r, "NowShift");
        l.FeeMoney = money(r, "FeeMoney");
        const Money number = money(r, "Number");
        // Pay and clock count are scaled by Number here, the fee is not. WaiterPayMoney 30,
        // ShiftClockNumber 1, Number 2 and FeeMoney 10 give PayMoney 60, ClockNumber 2 and
        // SubTotal 70.
        l.PayMoney = money(r, "WaiterPayMoney").times(number);
        l.ClockNumber = money(r, "ShiftClockNumber").times(number);
        l.SubTotal = l.PayMoney + l.FeeMoney;
        l.CheckoutDate = text(r, "CheckoutDate");
        l.Operator = text(r, "Operator");
        out << l;
    }
    return out;
}

QList<ServiceTcTotal> serviceCommissionTotals(const QList<ServiceTcLine> &lines)
{
    // Sums the four money columns per technician. A total's SubTotal equals its lines' PayMoney
    // plus FeeMoney because each line's SubTotal was set that way.
    return totalsByWaiter<ServiceTcTotal>(lines, [](ServiceTcTotal &t, const ServiceTcLine &l) {
        t.ClockNumber += l.ClockNumber;
        t.FeeMoney += l.FeeMoney;
        t.PayMoney += l.PayMoney;
        t.SubTotal += l.SubTotal;
    });
}

// Same filters and order as the service lines, but for isWaiterPay XS or NS; the chosen measure
// only changes how linePerformance values each line.
QList<SaleTcLine> salesPerformanceLines(Db &db, SalesMeasure measure, const TechnicianSearch &search)
{
    QVariantList params;
    const QString where = searchCondition(search, QStringLiteral("CheckoutDate"), QStringLiteral("WaiterCode"),
                                          QStringLiteral("WaiterName"), params);
    QList<SaleTcLine> out;
    for (const QSqlRecord &r : db.rows(
             QStringLiteral("SELECT KTSN, WaiterCode, WaiterName, DishName, Number, GiveNumber, UnitID, Price, AgioRate, "
                            "isGive, FeeMoney, CheckoutDate, Operator FROM CY_BuyDish WHERE isCheckOut = 'y' "
                            "AND isCancel = 'n' AND isWaiterPay IN ('XS', 'NS')")
                 + where + QStringLiteral(" ORDER BY WaiterCode, CheckoutDate, KTSN, BuyItemLsh"),
             params)) {
        SaleTcLine l;
        l.KTSN = text(r, "KTSN");
        l.WaiterCode = text(r, "WaiterCode");
        l.WaiterName = text(r, "WaiterName");
        l.DishName = text(r, "DishName");
        l.Number = money(r, "Number");
        l.UnitID = text(r, "UnitID");
        l.Price = money(r, "Price");
        l.AgioRate = money(r, "AgioRate");
        l.isGive = text(r, "isGive");
        // GiveNumber is read only to feed linePerformance and is not stored on the line.
        l.Performance = linePerformance(measure, l.Number, money(r, "GiveNumber"), l.Price, l.AgioRate);
        l.FeeMoney = money(r, "FeeMoney");
        l.CheckoutDate = text(r, "CheckoutDate");
        l.Operator = text(r, "Operator");
        out << l;
    }
    return out;
}

QList<SaleTcTotal> salesPerformanceTotals(const QList<SaleTcLine> &lines)
{
    // Sums Performance and FeeMoney only; Number, Price and AgioRate stay per line and are not
    // totalled.
    return totalsByWaiter<SaleTcTotal>(lines, [](SaleTcTotal &t, const SaleTcLine &l) {
        t.Performance += l.Performance;
        t.FeeMoney += l.FeeMoney;
    });
}

// Reads the change log filtered on CreateDate. The name search runs on WaiterCode and WaiterName,
// not on the NowWaiter columns, and rows are ordered by technician, date and LogID.
QList<WaiterChangeLine> waiterChangeLines(Db &db, const TechnicianSearch &search)
{
    QVariantList params;
    const QString where = searchCondition(search, QStringLiteral("CreateDate"), QStringLiteral("WaiterCode"),
                                          QStringLiteral("WaiterName"), params);
    QList<WaiterChangeLine> out;
    // The fixed 1 = 1 lets the condition from searchCondition, which begins with AND, be appended
    // unchanged.
    for (const QSqlRecord &r : db.rows(
             QStringLiteral("SELECT KTSN, HandBrandName, DishCardSn, WaiterCode, WaiterName, ItemName, NowWaiterCode, "
                            "NowWaiterName, NowShift, StartTime, ChangeTime, ReasonStr, Operator FROM SN_ChangeWaiterLog "
                            "WHERE 1 = 1")
                 + where + QStringLiteral(" ORDER BY WaiterCode, CreateDate, LogID"),
             params)) {
        WaiterChangeLine l;
        l.KTSN = text(r, "KTSN");
        l.HandBrandName = text(r, "HandBrandName");
        l.DishCardSn = text(r, "DishCardSn");
        l.WaiterCode = text(r, "WaiterCode");
        l.WaiterName = text(r, "WaiterName");
        l.ItemName = text(r, "ItemName");
        l.NowWaiterCode = text(r, "NowWaiterCode");
        l.NowWaiterName = text(r, "NowWaiterName");
        l.NowShift = text(r, "NowShift");
        l.StartTime = text(r, "StartTime");
        l.ChangeTime = text(r, "ChangeTime");
        l.ReasonStr = text(r, "ReasonStr");
        l.Operator = text(r, "Operator");
        out << l;
    }
    return out;
}

QList<WaiterChangeTotal> waiterChangeTotals(const QList<WaiterChangeLine> &lines)
{
    // Counts log rows, one per change, under the technician in WaiterCode: two rows for the same
    // code in the period give Times 2.
    return totalsByWaiter<WaiterChangeTotal>(lines, [](WaiterChangeTotal &t, const WaiterChangeLine &) { ++t.Times; });
}

// Totals page of the service report, flag Totals, printing the summed columns beside code and
// name.
ReportData serviceCommissionReport(const QList<ServiceTcTotal> &totals, const Period &period)
{
    return pageReport(kServiceTemplate, QStringLiteral("技师项目提成汇总"), QStringLiteral("Totals"), period, totals,
                      [](const ServiceTcTotal &t) -> QSqlRecord {
                          return PrintRecord()
                              .text(QStringLiteral("WaiterCode"), t.WaiterCode)
                              .text(QStringLiteral("WaiterName"), t.WaiterName)
                              .number(QStringLiteral("ClockNumber"), t.ClockNumber)
                              .number(QStringLiteral("FeeMoney"), t.FeeMoney)
                              .number(QStringLiteral("PayMoney"), t.PayMoney)
                              .number(QStringLiteral("SubTotal"), t.SubTotal);
                      });
}

// Lines page on the same template with flag Lines, each ServiceTcLine field under its member name.
ReportData serviceCommissionReport(const QList<ServiceTcLine> &lines, const Period &period)
{
    return pageReport(kServiceTemplate, QStringLiteral("技师项目提成明细"), QStringLiteral("Lines"), period, lines,
                      [](const ServiceTcLine &l) -> QSqlRecord {
                          return PrintRecord()
                              .text(QStringLiteral("KTSN"), l.KTSN)
                              .text(QStringLiteral("DishCardSn"), l.DishCardSn)
                              .text(QStringLiteral("WaiterCode"), l.WaiterCode)
                              .text(QStringLiteral("WaiterName"), l.WaiterName)
                              .text(QStringLiteral("RoomDetailName"), l.RoomDetailName)
                              .text(QStringLiteral("DishName"), l.DishName)
                              .text(QStringLiteral("SvrStartTime"), l.SvrStartTime)
                              .text(QStringLiteral("SvrEndTime"), l.SvrEndTime)
                              .text(QStringLiteral("NowShift"), l.NowShift)
                              .number(QStringLiteral("FeeMoney"), l.FeeMoney)
                              .number(QStringLiteral("PayMoney"), l.PayMoney)
                              .number(QStringLiteral("ClockNumber"), l.ClockNumber)
                              .number(QStringLiteral("SubTotal"), l.SubTotal)
                              .text(QStringLiteral("CheckoutDate"), l.CheckoutDate)
                              .text(QStringLiteral("Operator"), l.Operator);
                      });
}

ReportData salesPerformanceReport(const QList<SaleTcTotal> &totals, const Period &period)
{
    return pageReport(kSaleTemplate, QStringLiteral("技师销售项目汇总"), QStringLiteral("Totals"), period, totals,
                      [](const SaleTcTotal &t) -> QSqlRecord {
                          return PrintRecord()
                              .text(QStringLiteral("WaiterCode"), t.WaiterCode)
                              .text(QStringLiteral("WaiterName"), t.WaiterName)
                              .number(QStringLiteral("Performance"), t.Performance)
                              .number(QStringLiteral("FeeMoney"), t.FeeMoney);
                      });
}

ReportData salesPerformanceReport(const QList<SaleTcLine> &lines, const Period &period)
{
    return pageReport(kSaleTemplate, QStringLiteral("技师销售项目明细"), QStringLiteral("Lines"), period, lines,
                      [](const SaleTcLine &l) -> QSqlRecord {
                          return PrintRecord()
                              .text(QStringLiteral("KTSN"), l.KTSN)
                              .text(QStringLiteral("WaiterCode"), l.WaiterCode)
                              .text(QStringLiteral("WaiterName"), l.WaiterName)
                              .text(QStringLiteral("DishName"), l.DishName)
                              .number(QStringLiteral("Number"), l.Number)
                              .text(QStringLiteral("UnitID"), l.UnitID)
                              .number(QStringLiteral("Price"), l.Price)
                              .number(QStringLiteral("AgioRate"), l.AgioRate)
                              .text(QStringLiteral("isGive"), l.isGive)
                              .number(QStringLiteral("Performance"), l.Performance)
                              .number(QStringLiteral("FeeMoney"), l.FeeMoney)
                              .text(QStringLiteral("CheckoutDate"), l.CheckoutDate)
                              .text(QStringLiteral("Operator"), l.Operator);
                      });
}

ReportData waiterChangeReport(const QList<WaiterChangeTotal> &totals, const Period &period)
{
    return pageReport(kChangeTemplate, QStringLiteral("技师反弹汇总"), QStringLiteral("Totals"), period, totals,
                      [](const WaiterChangeTotal &t) -> QSqlRecord {
                          // Times is a count held as qint64 and is handed to the number field as a
                          // double.
                          return PrintRecord()
                              .text(QStringLiteral("WaiterCode"), t.WaiterCode)
                              .text(QStringLiteral("WaiterName"), t.WaiterName)
                              .number(QStringLiteral("Times"), double(t.Times));
                      });
}

ReportData waiterChangeReport(const QList<WaiterChangeLine> &lines, const Period &period)
{
    return pageReport(kChangeTemplate, QStringLiteral("技师反弹明细"), QStringLiteral("Lines"), period, lines,
                      [](const WaiterChangeLine &l) -> QSqlRecord {
                          return PrintRecord()
                              .text(QStringLiteral("KTSN"), l.KTSN)
                              .text(QStringLiteral("HandBrandName"), l.HandBrandName)
                              .text(QStringLiteral("DishCardSn"), l.DishCardSn)
                              .text(QStringLiteral("WaiterCode"), l.WaiterCode)
                              .text(QStringLiteral("WaiterName"), l.WaiterName)
                              .text(QStringLiteral("ItemName"), l.ItemName)
                              .text(QStringLiteral("NowWaiterCode"), l.NowWaiterCode)
                              .text(QStringLiteral("NowWaiterName"), l.NowWaiterName)
                              .text(QStringLiteral("NowShift"), l.NowShift)
                              .text(QStringLiteral("StartTime"), l.StartTime)
                              .text(QStringLiteral("ChangeTime"), l.ChangeTime)
                              .text(QStringLiteral("ReasonStr"), l.ReasonStr)
                              .text(QStringLiteral("Operator"), l.Operator);
                      });
}

// Reads audited coach log rows with a non-empty TeacherCode, ordered by coach then CreateDate,
// with two optional searches: coach and item.
QList<CoachHoursLine> coachHoursLines(Db &db, const CoachSearch &search)
{
    QList<CoachHoursLine> out;
    // The day of CreateDate, whether or not a time follows it.
    QString where = QStringLiteral(" AND SUBSTR(CreateDate, 1, 10) >= ? AND SUBSTR(CreateDate, 1, 10) <= ?");
    // The dates go first so the placeholders in where are bound in order; the coach and item
    // searches then append their pairs after them.
    QVariantList params{search.period.from, search.period.to};
    matchCodeOrName(search.teacher, QStringLiteral("TeacherCode"), QStringLiteral("TeacherName"), where, params);
    // Both searches are joined with AND: typing a coach and an item keeps only rows matching both.
    matchCodeOrName(search.item, QStringLiteral("ItemCode"), QStringLiteral("ItemName"), where, params);
    for (const QSqlRecord &r : db.rows(
             QStringLiteral("SELECT TeacherCode, TeacherName, CardFaceID, ClientName, ItemCode, ItemName, Number, Operator, "
                            "CreateDate, Memo FROM JS_XfSelfTeacherLog WHERE TeacherCode <> '' AND isAudit = 'y'")
                 + where + QStringLiteral(" ORDER BY TeacherCode, CreateDate"),
             params)) {
        CoachHoursLine l;
        l.TeacherCode = text(r, "TeacherCode");
        l.TeacherName = text(r, "TeacherName");
        l.CardFaceID = text(r, "CardFaceID");
        l.ClientName = text(r, "ClientName");
        l.ItemCode = text(r, "ItemCode");
        l.ItemName = text(r, "ItemName");
        l.Number = money(r, "Number");
        l.Operator = text(r, "Operator");
        l.CreateDate = text(r, "CreateDate");
        l.Memo = text(r, "Memo");
        out << l;
    }
    return out;
}

QList<CoachHoursTotal> coachHoursTotals(const QList<CoachHoursLine> &lines)
{
    QMap<QString, CoachHoursTotal> byCode;
    for (const CoachHoursLine &l : lines) {
        // operator[] default-constructs the total on first use, and code and name are overwritten
        // on every line. The last spelling seen is therefore kept, whereas totalsByWaiter keeps
        // the first.
        CoachHoursTotal &t = byCode[l.TeacherCode.toUpper()];
        t.TeacherCode = l.TeacherCode;
        t.TeacherName = l.TeacherName;
        t.Number += l.Number;
    }
    return byCode.values();
}

QList<CoachItemTotal> coachItemTotals(const QList<CoachHoursLine> &lines)
{
    // Keyed by the pair of upper-cased coach and item codes. QPair compares the coach first, so
    // totals come out by coach and, within a coach, by item.
    QMap<QPair<QString, QString>, CoachItemTotal> byKey;
    for (const CoachHoursLine &l : lines) {
        // As in the coach totals, the last line seen for a key sets the codes and names shown.
        CoachItemTotal &t = byKey[{l.TeacherCode.toUpper(), l.ItemCode.toUpper()}];
        t.TeacherCode = l.TeacherCode;
        t.TeacherName = l.TeacherName;
        t.ItemCode = l.ItemCode;
        t.ItemName = l.ItemName;
        t.Number += l.Number;
    }
    return byKey.values();
}

// Coach totals page with flag Totals; the per-item page below shares this title and template and
// differs by its flag ItemTotals.
ReportData coachHoursReport(const QList<CoachHoursTotal> &totals, const Period &period)
{
    return pageReport(kCoachTemplate, QStringLiteral("私教工时汇总表"), QStringLiteral("Totals"), period, totals,
                      [](const CoachHoursTotal &t) -> QSqlRecord {
                          return PrintRecord()
                              .text(QStringLiteral("TeacherCode"), t.TeacherCode)
                              .text(QStringLiteral("TeacherName"), t.TeacherName)
                              .number(QStringLiteral("Number"), t.Number);
                      });
}

// Lines page with flag Lines; it prints ItemName but not ItemCode.
ReportData coachHoursReport(const QList<CoachHoursLine> &lines, const Period &period)
{
    return pageReport(kCoachTemplate, QStringLiteral("私教工时明细表"), QStringLiteral("Lines"), period, lines,
                      [](const CoachHoursLine &l) -> QSqlRecord {
                          return PrintRecord()
                              .text(QStringLiteral("TeacherCode"), l.TeacherCode)
                              .text(QStringLiteral("TeacherName"), l.TeacherName)
                              .text(QStringLiteral("CardFaceID"), l.CardFaceID)
                              .text(QStringLiteral("ClientName"), l.ClientName)
                              .text(QStringLiteral("ItemName"), l.ItemName)
                              .number(QStringLiteral("Number"), l.Number)
                              .text(QStringLiteral("Operator"), l.Operator)
                              .text(QStringLiteral("CreateDate"), l.CreateDate)
                              .text(QStringLiteral("Memo"), l.Memo);
                      });
}

ReportData coachHoursReport(const QList<CoachItemTotal> &totals, const Period &period)
{
    return pageReport(kCoachTemplate, QStringLiteral("私教工时汇总表"), QStringLiteral("ItemTotals"), period, totals,
                      [](const CoachItemTotal &t) -> QSqlRecord {
                          return PrintRecord()
                              .text(QStringLiteral("TeacherCode"), t.TeacherCode)
                              .text(QStringLiteral("TeacherName"), t.TeacherName)
                              .text(QStringLiteral("ItemCode"), t.ItemCode)
                              .text(QStringLiteral("ItemName"), t.ItemName)
                              .number(QStringLiteral("Number"), t.Number);
                      });
}

} // namespace lumba::dispatch
