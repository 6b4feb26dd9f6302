#pragma once

#include "hr/AttendanceDay.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace lumba {
class Db;
}

namespace lumba::hr {

// Whose days a run computes: the days from and to (both included), the
// employees whose number and name hold the typed texts (matched
// literally; blank: any) and whose department is one of the ticked tree
// nodes' keys (none ticked: nobody).
struct AttendanceRunFilter
{
    QDate from;
    QDate to;
    QString employeSN;
    QString employeName;
    QStringList departmentKeys;
};

// The daily attendance of a range of days: for each day, each chosen
// employee still in service that day (no service end date, or one after
// the day) gets his day row computed from the roster's shift of the day.
// A new row takes the employee's department, the shift code and the
// operator's store; a row computed before keeps them and gets the new
// figures. One row per employee and day, whoever computes it.
//
// The reads are a fixed number of statements whatever the employees and
// days (tolerances, employees, rosters of the months, shifts, punches of
// the range and the day after, approved hand punches, leave and
// overtime); each day's rows are written by one upsert on the day row's
// key. No transaction spans the run: a failure (DbError) leaves the days
// written before it, each row whole.
class AttendanceRun
{
public:
    AttendanceRun(Db &db, QString hotelId) : m_db(db), m_hotelId(std::move(hotelId)) {}

    // Told at the start of each day with employees (done 0), after each
    // employee computed and when the day is written: the day, how many
    // employees it has and how many are done. The screen keeps its window
    // responsive here.
    std::function<void(const QDate &day, int total, int done)> onProgress;

    // Computes and writes the days; returns the rows written.
    int run(const AttendanceRunFilter &filter);

private:
    Db &m_db;
    QString m_hotelId;
};

// The most day rows one statement writes (the database's limit on bound
// values: 25 a row).
inline constexpr int kDayRowsPerStatement = 1000;

} // namespace lumba::hr
