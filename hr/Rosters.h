#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class QSqlRecord;

namespace lumba {
class Db;
}

namespace lumba::hr {

inline constexpr int kRosterDays = 31;

// One employee's roster of one month (KQ_EmployeBC): the shift code of
// each day, empty for a day without a shift.
struct RosterRow
{
    QString yymm; // "yyyy-MM"
    QString EmployeSN;
    QString EmployeName;
    QString DepartmentSN;
    QString DepartmentName;
    QString HotelId;
    std::array<QString, kRosterDays> days; // days[0] is day 1
};

// The number of days of the month (Gregorian leap years); 0 for a month
// text that is not "yyyy-MM".
int monthLength(int year, int month);
int monthLength(const QString &yymm);
// The first day of a "yyyy-MM" month; invalid for anything else.
QDate monthStart(const QString &yymm);

// A cell of a month calendar: row 0 holds the weekday names, the days run
// from row 1, Sunday in column 0.
struct CalendarCell
{
    int row = 0;
    int column = 0;
    bool operator==(const CalendarCell &) const = default;
};
inline constexpr int kCalendarRows = 7;
inline constexpr int kCalendarColumns = 7;

// The day number of each cell of a month's calendar, 0 where no day is:
// the 1st in its weekday's column of row 1, a new row after each Saturday.
using CalendarDays = std::array<std::array<int, kCalendarColumns>, kCalendarRows>;
CalendarDays calendarDays(const QString &yymm);
// "星期日" … "星期六".
const QStringList &weekdayNames();
// The texts of a month's calendar: the weekday names in row 0 and each day
// as `dayText` writes it.
using CalendarTexts = std::array<std::array<QString, kCalendarColumns>, kCalendarRows>;
template <typename DayText>
CalendarTexts calendarTexts(const QString &yymm, DayText dayText)
{
    CalendarTexts out;
    const CalendarDays days = calendarDays(yymm);
    for (int c = 0; c < kCalendarColumns; ++c)
        out[0][c] = weekdayNames().at(c);
    for (int r = 1; r < kCalendarRows; ++r)
        for (int c = 0; c < kCalendarColumns; ++c)
            if (days[r][c] > 0)
                out[r][c] = dayText(days[r][c]);
    return out;
}
// The days of the cells of a rectangle (rows top to bottom, columns left
// to right, whichever corner the selection started in), ascending; cells
// without a day add nothing.
QList<int> daysInRectangle(const QString &yymm, CalendarCell from, CalendarCell to);

// The roster board's text of one day: the day number, " (" for days 1 to 9
// or "(" from 10, the shift's name, ")"; "未设班次名" for a code that no
// shift has or whose shift has no name, "未排班" for a day without code.
// `shiftNames` as ShiftBook::names() gives them.
QString boardDayText(int day, const QString &code, const QHash<QString, QString> &shiftNames);
CalendarTexts boardCalendar(const RosterRow &row, const QHash<QString, QString> &shiftNames);
// Today's cell when the month is today's month.
std::optional<CalendarCell> todayCell(const QString &yymm, const QDate &today);

// What the roster board lists: months from and to ("yyyy-MM", compared as
// text), number and name found anywhere in the row's (typed text matched
// literally), employees who left only when asked, and the keys of the
// ticked tree nodes as the departments (a company key matches none).
struct RosterFilter
{
    QString fromMonth;
    QString toMonth;
    QString employeSN;
    QString employeName;
    bool withLeavers = false;
    QStringList departmentKeys;
};

// The roster board's workbook: seven sheet rows per roster row, the first
// "月份:", the month, "姓名:", the name, "部门:", the department, "<周六>",
// then the six day rows of the calendar.
QList<QStringList> rosterSheetRows(const QList<RosterRow> &rows, const QHash<QString, QString> &shiftNames);

// The roster rows as the board reads and deletes them.
class RosterBook
{
public:
    explicit RosterBook(Db &db) : m_db(db) {}

    // The rows the filter lets through, by month and employee number; none
    // (and no statement) when no department is ticked. DbError on failure.
    QList<RosterRow> list(const RosterFilter &filter);
    std::optional<RosterRow> find(const QString &yymm, const QString &employeSN);
    // Deletes every row of the employee and month; returns how many.
    int remove(const QString &yymm, const QString &employeSN);

private:
    Db &m_db;
};

// The roster row of a record that selected the columns of rosterColumns().
RosterRow rosterOf(const QSqlRecord &r);
// "yymm, EmployeSN, …, dbc_no1, …, dbc_no31" with the given table alias.
QString rosterColumns(const QString &alias = {});
// "dbc_no" + day.
QString dayColumn(int day);

} // namespace lumba::hr
