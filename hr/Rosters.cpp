/*
 * Holds the month arithmetic and calendar layout the roster screens share, plus reading and
 * deleting KQ_EmployeBC rows. A month is "yyyy-MM" text; calendarDays places its days in a grid
 * from row 1, columns running Sunday to Saturday, and daysInRectangle, todayCell, boardCalendar
 * and rosterSheetRows read positions from that grid. rosterColumns and rosterOf share one column
 * order, six head columns then the day columns, so any query built with rosterColumns reads back
 * through rosterOf.
 */
#include "hr/Rosters.h"
#include "core/Db.h"
#include "hr/HrRows.h"
#include "hr/Shifts.h"

#include <QSqlRecord>
#include <algorithm>

namespace lumba::hr {

namespace {

const QStringList kHeadColumns = {QStringLiteral("yymm"),         QStringLiteral("EmployeSN"),
                                  QStringLiteral("EmployeName"),  QStringLiteral("DepartmentSN"),
                                  QStringLiteral("DepartmentName"), QStringLiteral("HotelId")};

} // namespace

int monthLength(int year, int month)
{
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 4: case 6: case 9: case 11:
        return 30;
    case 2: {
        // Gregorian rule: e.g. 2024 and 2000 are leap years, 1900 is not.
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    default:
        return 0;
    }
}

QDate monthStart(const QString &yymm)
{
    // Only seven characters pass, so "2024-3" or "2024-03-05" give an invalid date; fromString
    // then rejects a month such as "2024-13".
    if (yymm.size() != 7)
        return {};
    return QDate::fromString(yymm + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
}

int monthLength(const QString &yymm)
{
    const QDate first = monthStart(yymm);
    return first.isValid() ? monthLength(first.year(), first.month()) : 0;
}

CalendarDays calendarDays(const QString &yymm)
{
    CalendarDays days{};
    const QDate first = monthStart(yymm);
    if (!first.isValid())
        return days;
    int row = 1;
    // Qt's Monday 1 … Sunday 7 taken modulo 7 puts Sunday in column 0 and Saturday in 6; e.g. a
    // month starting on Wednesday fills row 1 from column 3.
    int column = first.dayOfWeek() % 7; // Qt: Monday 1 … Sunday 7
    const int length = monthLength(yymm);
    for (int d = 1; d <= length; ++d) {
        days[row][column] = d;
        // After Saturday the next day goes to column 0 of the next row; a 31-day month starting on
        // Saturday reaches row 6.
        if (column == 6) {
            column = 0;
            ++row;
        } else {
            ++column;
        }
    }
    return days;
}

const QStringList &weekdayNames()
{
    static const QStringList names = {QStringLiteral("星期日"), QStringLiteral("星期一"), QStringLiteral("星期二"),
                                      QStringLiteral("星期三"), QStringLiteral("星期四"), QStringLiteral("星期五"),
                                      QStringLiteral("星期六")};
    return names;
}

QList<int> daysInRectangle(const QString &yymm, CalendarCell from, CalendarCell to)
{
    const CalendarDays days = calendarDays(yymm);
    // Corners may come in any order; the rectangle is clipped to rows 1 up and the grid's columns,
    // and empty cells are skipped. E.g. rows 1–2, columns 2–5 of a month starting Wednesday give
    // days 1, 2, 3, 7, 8, 9, 10.
    const int top = std::max(1, std::min(from.row, to.row));
    const int bottom = std::min(kCalendarRows - 1, std::max(from.row, to.row));
    const int left = std::max(0, std::min(from.column, to.column));
    const int right = std::min(kCalendarColumns - 1, std::max(from.column, to.column));
    QList<int> out;
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c)
            if (days[r][c] > 0)
                out.append(days[r][c]);
    std::sort(out.begin(), out.end());
    return out;
}

QString boardDayText(int day, const QString &code, const QHash<QString, QString> &shiftNames)
{
    QString name;
    // A blank code gets the unscheduled text; a code with no entry in shiftNames, or an empty
    // name, gets the missing-name text.
    if (code.trimmed().isEmpty())
        name = QStringLiteral("未排班");
    else
        name = shiftNames.value(shiftNameKey(code));
    if (name.isEmpty())
        name = QStringLiteral("未设班次名");
    // Days below 10 get a space before the bracket so one- and two-digit days line up, e.g. "5
    // (A)" beside "12(A)".
    return QString::number(day) + (day < 10 ? QStringLiteral(" (") : QStringLiteral("(")) + name + QLatin1Char(')');
}

CalendarTexts boardCalendar(const RosterRow &row, const QHash<QString, QString> &shiftNames)
{
    // The callback's day counts from 1, so day - 1 picks its code.
    return calendarTexts(row.yymm, [&](int day) { return boardDayText(day, row.days[day - 1], shiftNames); });
}

std::optional<CalendarCell> todayCell(const QString &yymm, const QDate &today)
{
    const QDate first = monthStart(yymm);
    // Only a month equal to today's year and month has a cell.
    if (!first.isValid() || first.year() != today.year() || first.month() != today.month())
        return std::nullopt;
    const CalendarDays days = calendarDays(yymm);
    for (int r = 1; r < kCalendarRows; ++r)
        for (int c = 0; c < kCalendarColumns; ++c)
            if (days[r][c] == today.day())
                return CalendarCell{r, c};
    return std::nullopt;
}

QList<QStringList> rosterSheetRows(const QList<RosterRow> &rows, const QHash<QString, QString> &shiftNames)
{
    QList<QStringList> out;
    for (const RosterRow &row : rows) {
        out.append({QStringLiteral("月份:"), row.yymm, QStringLiteral("姓名:"), row.EmployeName, QStringLiteral("部门:"),
                    row.DepartmentName, QStringLiteral("<周六>")});
        const CalendarTexts texts = boardCalendar(row, shiftNames);
        for (int r = 1; r < kCalendarRows; ++r)
            out.append(QStringList(texts[r].begin(), texts[r].end()));
    }
    return out;
}

QString dayColumn(int day)
{
    return QStringLiteral("dbc_no") + QString::number(day);
}

QString rosterColumns(const QString &alias)
{
    // With an alias every name is qualified, e.g. "a.yymm, …, a.dbc_no1"; without one they stand
    // bare.
    const QString prefix = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    QStringList names;
    for (const QString &c : kHeadColumns)
        names << prefix + c;
    for (int d = 1; d <= kRosterDays; ++d)
        names << prefix + dayColumn(d);
    return names.join(QStringLiteral(", "));
}

RosterRow rosterOf(const QSqlRecord &r)
{
    RosterRow row;
    row.yymm = r.value(0).toString();
    row.EmployeSN = r.value(1).toString();
    row.EmployeName = r.value(2).toString();
    row.DepartmentSN = r.value(3).toString();
    row.DepartmentName = r.value(4).toString();
    row.HotelId = r.value(5).toString();
    for (int d = 0; d < kRosterDays; ++d)
        row.days[d] = r.value(int(kHeadColumns.size()) + d).toString();
    return row;
}

QList<RosterRow> RosterBook::list(const RosterFilter &filter)
{
    // With no department keys nothing is queried, since an IN with no marks would not be valid
    // SQL.
    if (filter.departmentKeys.isEmpty())
        return {};
    SqlFilter f;
    f.andAlso(QStringLiteral("a.yymm >= ?"), {filter.fromMonth});
    f.andAlso(QStringLiteral("a.yymm <= ?"), {filter.toMonth});
    if (!filter.employeSN.trimmed().isEmpty())
        f.andAlso(QStringLiteral("a.EmployeSN LIKE ? ESCAPE '!'"), {likeContains(filter.employeSN.trimmed())});
    if (!filter.employeName.trimmed().isEmpty())
        f.andAlso(QStringLiteral("a.EmployeName LIKE ? ESCAPE '!'"), {likeContains(filter.employeName.trimmed())});
    // Here the flag must equal 'y' exactly: roster rows without an employee record, or with a null
    // or upper-case flag, are left out.
    if (!filter.withLeavers)
        f.andAlso(QStringLiteral("b.isOnline = 'y'"));
    QStringList marks;
    QVariantList keys;
    for (const QString &k : filter.departmentKeys) {
        marks << QStringLiteral("?");
        keys << k;
    }
    f.andAlso(QStringLiteral("a.DepartmentSN IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'), keys);
    QList<RosterRow> out;
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT ") + rosterColumns(QStringLiteral("a"))
                                             + QStringLiteral(" FROM KQ_EmployeBC a LEFT JOIN HR_Employe b "
                                                              "ON a.EmployeSN = b.EmployeSN")
                                             + f.clause() + QStringLiteral(" ORDER BY a.yymm, a.EmployeSN"),
                                         f.params))
        out.append(rosterOf(r));
    return out;
}

std::optional<RosterRow> RosterBook::find(const QString &yymm, const QString &employeSN)
{
    const auto r = m_db.row(QStringLiteral("SELECT ") + rosterColumns()
                                + QStringLiteral(" FROM KQ_EmployeBC WHERE yymm = ? AND EmployeSN = ?"),
                            {yymm, employeSN});
    if (!r)
        return std::nullopt;
    return rosterOf(*r);
}

int RosterBook::remove(const QString &yymm, const QString &employeSN)
{
    return m_db.execAffected(QStringLiteral("DELETE FROM KQ_EmployeBC WHERE yymm = ? AND EmployeSN = ?"),
                             {yymm, employeSN});
}

} // namespace lumba::hr
