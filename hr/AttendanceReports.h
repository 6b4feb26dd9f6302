#pragma once

#include "hr/AttendanceDay.h"
#include "hr/HrRows.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace lumba {
class Db;
}

namespace lumba::hr {

// What the attendance reports share: the typed number and name (blank:
// any), employees who left only when asked, and the keys of the ticked
// tree nodes as the departments (none ticked: nothing; a company key
// matches no department).
struct AttendanceFilter
{
    QString employeSN;
    QString employeName;
    bool withLeavers = false;
    QStringList departmentKeys;
};

// Adds "number holds the text" and "name holds the text" (each when not
// blank, matched literally) and "department is one of the keys".
void addEmployeeConditions(SqlFilter &f, const QString &numberColumn, const QString &nameColumn,
                           const QString &departmentColumn, const QString &employeSN, const QString &employeName,
                           const QStringList &departmentKeys);

// One day row of the daily report (KQ_DayReportLog) with the employee's
// current name and department name and the name of the row's shift.
struct DayReportRow
{
    QString KqDate;
    QString EmployeSN;
    QString DepartmentSN;
    QString bc_no;
    QString HotelID;
    DayFigures figures;
    QString DepartmentName;
    QString EmployeName;
    QString bc_nm;
};

// The daily report's conditions: the days from and to (each when valid)
// and the three exception boxes (late, early, absent).
struct DayReportFilter : AttendanceFilter
{
    QDate from;
    QDate to;
    bool late = false;
    bool early = false;
    bool absent = false;
};

// One row of the monthly summary: the sums of an employee's day rows of a
// month ("yyyy-MM") and department (the times of day stay empty).
struct MonthSummaryRow
{
    QString yymm;
    QString DepartmentSN;
    QString EmployeSN;
    QString DepartmentName;
    QString EmployeName;
    DayFigures sums;
};

// The summary's months from and to ("yyyy-MM", each when not empty).
struct MonthSummaryFilter : AttendanceFilter
{
    QString fromMonth;
    QString toMonth;
};

// One punch of the punch query: the employee "number(name)", his
// department "code(name)", the punch text and the terminal.
struct PunchListRow
{
    QString EmployeSN;
    QString EmployeName; // "number(name)"
    QString DepartmentName; // "code(name)"
    QString SKDateTime;
    QString MachineName;
    QString IPAddress;
};

// The punch query's conditions: the days from and to (each when valid,
// compared with the date at the head of the punch text), the number
// matched whole (not blank), the name held anywhere; withLeavers unused.
struct PunchListFilter : AttendanceFilter
{
    QDate from;
    QDate to;
};

// The attendance reports over the day rows and the punches: one statement
// each, none when no department is ticked. DbError on failure.
class AttendanceReports
{
public:
    explicit AttendanceReports(Db &db) : m_db(db) {}

    // The day rows, by employee and day.
    QList<DayReportRow> dayReport(const DayReportFilter &filter);
    // The day rows summed per month, department and employee, in that order.
    QList<MonthSummaryRow> monthSummary(const MonthSummaryFilter &filter);
    // An employee's day rows of a month, by day.
    QList<DayReportRow> monthDetail(const QString &yymm, const QString &employeSN);
    // The punches, by employee and punch text.
    QList<PunchListRow> punchList(const PunchListFilter &filter);

private:
    Db &m_db;
};

// The sums of the figures of the rows (the month detail's footer).
DayFigures sumOf(const QList<DayReportRow> &rows);

} // namespace lumba::hr
