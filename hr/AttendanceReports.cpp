/*
 * Builds the attendance reports from the stored day rows (KQ_DayReportLog) and the time-clock
 * punches (KQ_HistoryLog), joined to the employees, shifts and machines for their names. Each
 * report turns its filter into a SqlFilter of AND-ed conditions with bound values, appends its
 * clause to a fixed SELECT, runs it through Db::rows and maps each record by column position. Day
 * rows and monthly sums share kFigureColumns, so figuresOf reads both at the same offsets and the
 * list's order must match it. The day report, month summary and punch list return nothing without
 * querying when no department is chosen; sumOf totals day rows in memory.
 */
#include "hr/AttendanceReports.h"
#include "core/Db.h"
#include "core/RecordValues.h"

#include <QSqlRecord>

namespace lumba::hr {

namespace {

// The figures of a day row or of a sum, read from `at` on in the order of
// kFigureColumns.
const QStringList kFigureColumns = {
    QStringLiteral("WorkDay"),     QStringLiteral("WorkTime"),     QStringLiteral("Jbtime1"),
    QStringLiteral("Jbtime2"),     QStringLiteral("Jbtime3"),      QStringLiteral("KuanGongday"),
    QStringLiteral("QinJiaday"),   QStringLiteral("QinJiaTime"),   QStringLiteral("XiuJiaday"),
    QStringLiteral("XiuJiaTime"),  QStringLiteral("ChiDaoMinute"), QStringLiteral("ChiDaoTimes"),
    QStringLiteral("ZhaoTuiMinute"), QStringLiteral("ZhaoTuiTimes")};

// Whole minutes and counts; a sum or a decimal column may come as text or
// a double.
int wholeOf(const QVariant &v)
{
    // Goes through Money so that a text or a double such as a SUM result "480.0" is accepted, then
    // rounds to the nearest whole number: 480.
    return int(qRound64(Money::fromVariant(v).toDouble()));
}

// Offsets at to at+13 follow kFigureColumns one by one, so reordering that list means reordering
// these reads. The part-of-day columns stay fixed point; minutes and counts become whole numbers.
DayFigures figuresOf(const QSqlRecord &r, int at)
{
    DayFigures f;
    f.WorkDay = Money::fromVariant(r.value(at));
    f.WorkTime = wholeOf(r.value(at + 1));
    f.Jbtime1 = wholeOf(r.value(at + 2));
    f.Jbtime2 = wholeOf(r.value(at + 3));
    f.Jbtime3 = wholeOf(r.value(at + 4));
    f.KuanGongday = Money::fromVariant(r.value(at + 5));
    f.QinJiaday = Money::fromVariant(r.value(at + 6));
    f.QinJiaTime = wholeOf(r.value(at + 7));
    f.XiuJiaday = Money::fromVariant(r.value(at + 8));
    f.XiuJiaTime = wholeOf(r.value(at + 9));
    f.ChiDaoMinute = wholeOf(r.value(at + 10));
    f.ChiDaoTimes = wholeOf(r.value(at + 11));
    f.ZhaoTuiMinute = wholeOf(r.value(at + 12));
    f.ZhaoTuiTimes = wholeOf(r.value(at + 13));
    return f;
}

// Without wrap each column gets the alias: "a.WorkDay, a.WorkTime, …". With wrap "SUM" it gives
// "SUM(a.WorkDay) AS WorkDay, …", so the sums keep the column names and the same order for
// figuresOf.
QString prefixed(const QStringList &columns, const QString &alias, const QString &wrap = {})
{
    QStringList out;
    for (const QString &c : columns)
        out << (wrap.isEmpty() ? alias + c : wrap + QLatin1Char('(') + alias + c + QStringLiteral(") AS ") + c);
    return out.join(QStringLiteral(", "));
}

// A day row with its names: the row, its figures, the times, the names.
const QString kDayRowSelect = QStringLiteral("SELECT a.KqDate, a.EmployeSN, a.DepartmentSN, a.bc_no, a.HotelID, ")
                              + prefixed(kFigureColumns, QStringLiteral("a."))
                              + QStringLiteral(", a.StartTime1, a.EndTime1, a.StartTime2, a.EndTime2, a.StartTime3, "
                                               "a.EndTime3, b.DepartmentName, b.EmployeName, c.Bc_nm "
                                               "FROM KQ_DayReportLog a LEFT JOIN HR_Employe b ON a.EmployeSN = b.EmployeSN "
                                               "LEFT JOIN KQ_BanCi c ON a.bc_no = c.Bc_no");

// Positions follow kDayRowSelect: 0 to 4 the keys, 5 to 18 the figures, so times is 19. Then 19 to
// 24 hold the start and end pairs of periods 1 to 3, followed by 25 department name, 26 employee
// name and 27 shift name. The names come from LEFT JOINs, so a missing employee or shift reads as
// empty text.
DayReportRow dayRowOf(const QSqlRecord &r)
{
    DayReportRow row;
    row.KqDate = r.value(0).toString();
    row.EmployeSN = r.value(1).toString();
    row.DepartmentSN = r.value(2).toString();
    row.bc_no = r.value(3).toString();
    row.HotelID = r.value(4).toString();
    row.figures = figuresOf(r, 5);
    const int times = 5 + int(kFigureColumns.size());
    for (int k = 0; k < 3; ++k) {
        row.figures.StartTime[k] = r.value(times + 2 * k).toString();
        row.figures.EndTime[k] = r.value(times + 2 * k + 1).toString();
    }
    row.DepartmentName = r.value(times + 6).toString();
    row.EmployeName = r.value(times + 7).toString();
    row.bc_nm = r.value(times + 8).toString();
    return row;
}

// One placeholder per key, so two keys give "a.DepartmentSN IN (?, ?)" with the keys bound in
// order.
void addDepartments(SqlFilter &f, const QString &column, const QStringList &keys)
{
    QStringList marks;
    QVariantList values;
    for (const QString &k : keys) {
        marks << QStringLiteral("?");
        values << k;
    }
    f.andAlso(column + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'), values);
}

// Both bounds are inclusive and compared as "yyyy-MM-dd" texts; an invalid date leaves that side
// open.
void addDays(SqlFilter &f, const QString &column, const QDate &from, const QDate &to)
{
    if (from.isValid())
        f.andAlso(column + QStringLiteral(" >= ?"), {from.toString(values::kDateFormat)});
    if (to.isValid())
        f.andAlso(column + QStringLiteral(" <= ?"), {to.toString(values::kDateFormat)});
}

// Leavers are left out unless asked for. Because the condition is on the joined employee, a day
// row whose employee is missing from HR_Employe also drops out.
void addOnline(SqlFilter &f, const AttendanceFilter &filter)
{
    if (!filter.withLeavers)
        f.andAlso(QStringLiteral("b.isOnline = 'y'"));
}

} // namespace

// A blank number or name adds no condition; a given one matches anywhere in the column through
// LIKE with '!' as the escape. The department list is always added.
void addEmployeeConditions(SqlFilter &f, const QString &numberColumn, const QString &nameColumn,
                           const QString &departmentColumn, const QString &employeSN, const QString &employeName,
                           const QStringList &departmentKeys)
{
    if (!employeSN.trimmed().isEmpty())
        f.andAlso(numberColumn + QStringLiteral(" LIKE ? ESCAPE '!'"), {likeContains(employeSN.trimmed())});
    if (!employeName.trimmed().isEmpty())
        f.andAlso(nameColumn + QStringLiteral(" LIKE ? ESCAPE '!'"), {likeContains(employeName.trimmed())});
    addDepartments(f, departmentColumn, departmentKeys);
}

// The late, early and absent flags each narrow the list further, so two ticked flags keep only
// days that are both. The rows come by employee, then by date.
QList<DayReportRow> AttendanceReports::dayReport(const DayReportFilter &filter)
{
    if (filter.departmentKeys.isEmpty())
        return {};
    SqlFilter f;
    addDays(f, QStringLiteral("a.KqDate"), filter.from, filter.to);
    addOnline(f, filter);
    if (filter.late)
        f.andAlso(QStringLiteral("a.ChiDaoTimes > 0"));
    if (filter.early)
        f.andAlso(QStringLiteral("a.ZhaoTuiTimes > 0"));
    if (filter.absent)
        f.andAlso(QStringLiteral("a.KuanGongday > 0"));
    addEmployeeConditions(f, QStringLiteral("a.EmployeSN"), QStringLiteral("b.EmployeName"), QStringLiteral("a.DepartmentSN"),
                          filter.employeSN, filter.employeName, filter.departmentKeys);
    QList<DayReportRow> out;
    for (const QSqlRecord &r : m_db.rows(kDayRowSelect + f.clause() + QStringLiteral(" ORDER BY a.EmployeSN, a.KqDate"),
                                         f.params))
        out.append(dayRowOf(r));
    return out;
}

// The sums are grouped by month, the first seven characters "yyyy-MM" of KqDate, together with
// department and employee. The names sit in the GROUP BY because they are selected, and ORDER BY
// 1, 2, 3 sorts by month, department number and employee number.
QList<MonthSummaryRow> AttendanceReports::monthSummary(const MonthSummaryFilter &filter)
{
    if (filter.departmentKeys.isEmpty())
        return {};
    SqlFilter f;
    // A month runs from its day "-01" to its day "-31".
    if (!filter.fromMonth.isEmpty())
        f.andAlso(QStringLiteral("a.KqDate >= ?"), {filter.fromMonth + QStringLiteral("-01")});
    if (!filter.toMonth.isEmpty())
        f.andAlso(QStringLiteral("a.KqDate <= ?"), {filter.toMonth + QStringLiteral("-31")});
    addOnline(f, filter);
    addEmployeeConditions(f, QStringLiteral("a.EmployeSN"), QStringLiteral("b.EmployeName"), QStringLiteral("a.DepartmentSN"),
                          filter.employeSN, filter.employeName, filter.departmentKeys);
    const QString groups = QStringLiteral("SUBSTR(a.KqDate, 1, 7), a.DepartmentSN, a.EmployeSN, b.DepartmentName, b.EmployeName");
    QList<MonthSummaryRow> out;
    // The fourteen sums follow the five group columns, so figuresOf reads them from position 5.
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT ") + groups + QStringLiteral(", ")
                                             + prefixed(kFigureColumns, QStringLiteral("a."), QStringLiteral("SUM"))
                                             + QStringLiteral(" FROM KQ_DayReportLog a LEFT JOIN HR_Employe b "
                                                              "ON a.EmployeSN = b.EmployeSN")
                                             + f.clause() + QStringLiteral(" GROUP BY ") + groups
                                             + QStringLiteral(" ORDER BY 1, 2, 3"),
                                         f.params)) {
        MonthSummaryRow row;
        row.yymm = r.value(0).toString();
        row.DepartmentSN = r.value(1).toString();
        row.EmployeSN = r.value(2).toString();
        row.DepartmentName = r.value(3).toString();
        row.EmployeName = r.value(4).toString();
        row.sums = figuresOf(r, 5);
        out.append(row);
    }
    return out;
}

// One employee's days of one month ("yyyy-MM"), by date, with the same columns as the day report.
// It has no department or leaver condition.
QList<DayReportRow> AttendanceReports::monthDetail(const QString &yymm, const QString &employeSN)
{
    QList<DayReportRow> out;
    for (const QSqlRecord &r : m_db.rows(kDayRowSelect
                                             + QStringLiteral(" WHERE a.KqDate >= ? AND a.KqDate <= ? AND a.EmployeSN = ? "
                                                              "ORDER BY a.KqDate"),
                                         {yymm + QStringLiteral("-01"), yymm + QStringLiteral("-31"), employeSN}))
        out.append(dayRowOf(r));
    return out;
}

// Unlike the day report, the department condition here is on the employee's record
// (b.DepartmentSN), not on the punch row.
QList<PunchListRow> AttendanceReports::punchList(const PunchListFilter &filter)
{
    if (filter.departmentKeys.isEmpty())
        return {};
    SqlFilter f;
    // The date at the head of the punch text, compared as a range so that
    // the punch index serves it.
    if (filter.from.isValid())
        f.andAlso(QStringLiteral("a.SKDateTime >= ?"), {filter.from.toString(values::kDateFormat)});
    if (filter.to.isValid())
        f.andAlso(QStringLiteral("a.SKDateTime < ?"), {filter.to.addDays(1).toString(values::kDateFormat)});
    if (!filter.employeSN.isEmpty())
        f.andAlso(QStringLiteral("a.EmployeSN = ?"), {filter.employeSN.trimmed()});
    addEmployeeConditions(f, QString(), QStringLiteral("b.EmployeName"), QStringLiteral("b.DepartmentSN"), QString(),
                          filter.employeName, filter.departmentKeys);
    QList<PunchListRow> out;
    // A machine number registered twice names its first terminal: a punch
    // is listed once.
    for (const QSqlRecord &r : m_db.rows(
             QStringLiteral("SELECT a.EmployeSN, b.EmployeName, b.DepartmentSN, b.DepartmentName, a.SKDateTime, "
                            "c.MachineName, c.IPAddress FROM KQ_HistoryLog a "
                            "LEFT JOIN HR_Employe b ON a.EmployeSN = b.EmployeSN "
                            "LEFT JOIN KQ_Machine c ON c.RowID = (SELECT MIN(m.RowID) FROM KQ_Machine m "
                            "WHERE m.MachineID = a.MachineNo)")
                 + f.clause() + QStringLiteral(" ORDER BY a.EmployeSN, a.SKDateTime"),
             f.params)) {
        PunchListRow row;
        row.EmployeSN = r.value(0).toString();
        // Display texts "number(name)" and "department number(department name)"; with no employee
        // row the parentheses are empty.
        row.EmployeName = row.EmployeSN + QLatin1Char('(') + r.value(1).toString() + QLatin1Char(')');
        row.DepartmentName = r.value(2).toString() + QLatin1Char('(') + r.value(3).toString() + QLatin1Char(')');
        row.SKDateTime = r.value(4).toString();
        row.MachineName = r.value(5).toString();
        row.IPAddress = r.value(6).toString();
        out.append(row);
    }
    return out;
}

// Totals the listed day rows in memory. The parts of a day add as exact ten-thousandths; the punch
// times are not summed and stay empty.
DayFigures sumOf(const QList<DayReportRow> &rows)
{
    DayFigures s;
    for (const DayReportRow &r : rows) {
        const DayFigures &f = r.figures;
        s.WorkDay += f.WorkDay;
        s.WorkTime += f.WorkTime;
        s.Jbtime1 += f.Jbtime1;
        s.Jbtime2 += f.Jbtime2;
        s.Jbtime3 += f.Jbtime3;
        s.KuanGongday += f.KuanGongday;
        s.QinJiaday += f.QinJiaday;
        s.QinJiaTime += f.QinJiaTime;
        s.XiuJiaday += f.XiuJiaday;
        s.XiuJiaTime += f.XiuJiaTime;
        s.ChiDaoMinute += f.ChiDaoMinute;
        s.ChiDaoTimes += f.ChiDaoTimes;
        s.ZhaoTuiMinute += f.ZhaoTuiMinute;
        s.ZhaoTuiTimes += f.ZhaoTuiTimes;
    }
    return s;
}

} // namespace lumba::hr
