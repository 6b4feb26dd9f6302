/*
 * Computes and upserts KQ_DayReportLog rows for a range of days. run first reads everything the
 * range needs into per-employee EmployeeInputs keyed by runKey (rosters per month, machine punches
 * by the day they round into, approved hand punches, leave and overtime), each with one statement
 * joined to the same employee filter. It then walks the days, picks the employees still in
 * service, builds an EmployeeDayInput for each from those inputs and the shift table, and passes
 * it to CalcEmployeeDay. The figures are buffered as bound values and written in upserts of at
 * most kDayRowsPerStatement rows, with progress told through onProgress.
 */
#include "hr/AttendanceRun.h"
#include "core/Db.h"
#include "core/RecordValues.h"
#include "hr/AttendanceReports.h"
#include "hr/Rosters.h"

#include <QHash>
#include <QMap>
#include <QSqlQuery>

namespace lumba::hr {

namespace {

using values::kDateFormat;

// An employee of the run: his number as HR_Employe holds it, his
// department and the day his service ends ("yyyy-MM-dd" or empty).
struct RunEmployee
{
    QString EmployeSN;
    QString DepartmentSN;
    // Trimmed and cut to its first ten characters, so a stored time of day does not take part in
    // comparisons with the day text.
    QString serviceEnd;
};

// What the run read for one employee, by his number.
struct EmployeeInputs
{
    // Each array holds one shift code per day of the month, indexed by day minus one.
    QHash<QString, std::array<QString, kRosterDays>> rosters; // by month "yyyy-MM"
    // Time-clock punches by the day they round into, hand punches by their date.
    QHash<QDate, QStringList> machinePunches;
    // Keyed by the trimmed hand-punch date text; each HandPunch keeps the date and time as read.
    QHash<QString, QList<HandPunch>> handPunches;
    // Leave bills in bill number order, with their first and last day.
    struct Leave
    {
        QString StartDate;
        QString EndDate;
        DayLeave leave;
    };
    // One list rather than by day: each day takes the leaves whose first and last day span it.
    QList<Leave> leaves;
    QHash<QString, QList<DayOverTime>> overTimes; // by day
};

// Numbers as the database matches them: without regard to case.
QString runKey(const QString &employeSN)
{
    // Every read and every lookup goes through this key, so " ab1" and "AB1" reach the same
    // inputs.
    return employeSN.trimmed().toUpper();
}

const QStringList kDayRowColumns = {
    QStringLiteral("KqDate"),       QStringLiteral("EmployeSN"),    QStringLiteral("DepartmentSN"),
    QStringLiteral("bc_no"),        QStringLiteral("WorkDay"),      QStringLiteral("WorkTime"),
    QStringLiteral("Jbtime1"),      QStringLiteral("Jbtime2"),      QStringLiteral("Jbtime3"),
    QStringLiteral("KuanGongday"),  QStringLiteral("QinJiaday"),    QStringLiteral("QinJiaTime"),
    QStringLiteral("XiuJiaday"),    QStringLiteral("XiuJiaTime"),   QStringLiteral("ChiDaoMinute"),
    QStringLiteral("ChiDaoTimes"),  QStringLiteral("ZhaoTuiMinute"), QStringLiteral("ZhaoTuiTimes"),
    QStringLiteral("StartTime1"),   QStringLiteral("EndTime1"),     QStringLiteral("StartTime2"),
    QStringLiteral("EndTime2"),     QStringLiteral("StartTime3"),   QStringLiteral("EndTime3"),
    QStringLiteral("HotelID")};
// The columns a computation writes again; the rest stay as first written.
constexpr int kFirstFigureColumn = 4;
// Indices 4 to 23, WorkDay through EndTime3; KqDate, EmployeSN, DepartmentSN, bc_no and HotelID
// keep the values the row was first inserted with.
constexpr int kFiguresEnd = 24;

// The upsert of `rows` day rows: new rows whole, rows there already their figures.
QString dayRowsUpsert(int rows)
{
    // Each row binds 25 values and adds isTransfer and isBackup as 'n' literals; 1000 rows thus
    // bind 25000 values.
    const QString one = QStringLiteral("(") + QStringLiteral("?, ").repeated(kDayRowColumns.size())
                        + QStringLiteral("'n', 'n')");
    QStringList values;
    for (int i = 0; i < rows; ++i)
        values << one;
    QStringList updates;
    for (int c = kFirstFigureColumn; c < kFiguresEnd; ++c)
        updates << kDayRowColumns[c] + QStringLiteral(" = excluded.") + kDayRowColumns[c];
    // A recomputed row is marked untransferred and unbacked again, like a new one.
    updates << QStringLiteral("isTransfer = 'n'") << QStringLiteral("isBackup = 'n'");
    return QStringLiteral("INSERT INTO KQ_DayReportLog (") + kDayRowColumns.join(QStringLiteral(", "))
           + QStringLiteral(", isTransfer, isBackup) VALUES ") + values.join(QStringLiteral(", "))
           + QStringLiteral(" ON CONFLICT (EmployeSN, KqDate) DO UPDATE SET ") + updates.join(QStringLiteral(", "));
}

// The 25 values in the order of kDayRowColumns; the day-count figures go through money(), the
// minutes, counts and six times as they are.
void appendDayRow(QVariantList &params, const QString &day, const RunEmployee &e, const QString &shiftCode,
                  const DayFigures &f, const QString &hotelId)
{
    using values::money;
    params << day << e.EmployeSN << e.DepartmentSN << shiftCode << money(f.WorkDay) << f.WorkTime << f.Jbtime1
           << f.Jbtime2 << f.Jbtime3 << money(f.KuanGongday) << money(f.QinJiaday) << f.QinJiaTime << money(f.XiuJiaday)
           << f.XiuJiaTime << f.ChiDaoMinute << f.ChiDaoTimes << f.ZhaoTuiMinute << f.ZhaoTuiTimes << f.StartTime[0]
           << f.EndTime[0] << f.StartTime[1] << f.EndTime[1] << f.StartTime[2] << f.EndTime[2] << hotelId;
}

// The months ("yyyy-MM") from the first day's to the last day's.
QStringList monthsOf(const QDate &from, const QDate &to)
{
    QStringList out;
    // Starting at the first of the month keeps addMonths from clamping a 31st into a shorter
    // month, and still reaches the month of `to`, since its first day is not after `to`. From the
    // 31st of one month to the 1st of the month two later gives three months.
    for (QDate m(from.year(), from.month(), 1); m <= to; m = m.addMonths(1))
        out << m.toString(QStringLiteral("yyyy-MM"));
    return out;
}

} // namespace

int AttendanceRun::run(const AttendanceRunFilter &filter)
{
    // Nothing is read or written, and 0 is returned, when no department is ticked or the range is
    // missing or reversed.
    if (filter.departmentKeys.isEmpty() || !filter.from.isValid() || !filter.to.isValid() || filter.from > filter.to)
        return 0;
    const QString first = filter.from.toString(kDateFormat);
    const QString last = filter.to.toString(kDateFormat);
    // One day past the last, so hand punches dated the morning after the range are read too.
    const QString dayAfter = filter.to.addDays(1).toString(kDateFormat);

    // The employees in service on the first day at least, and the same
    // choice joined to every read below.
    SqlFilter chosen;
    addEmployeeConditions(chosen, QStringLiteral("a.EmployeSN"), QStringLiteral("a.EmployeName"),
                          QStringLiteral("a.DepartmentSN"), filter.employeSN, filter.employeName, filter.departmentKeys);
    // Keeps those whose service end, cut to its date, is after the first day; each day below
    // narrows this further.
    chosen.andAlso(QStringLiteral("(COALESCE(a.ServerEndDate, '') = '' OR SUBSTR(a.ServerEndDate, 1, 10) > ?)"), {first});
    const auto joined = [&](const QString &select, const QString &fromTables, const QString &conditions,
                            const QVariantList &params, const QString &orderBy) {
        // The reader's own conditions follow the shared clause, and the shared parameters come
        // first to match the placeholder order. The AND follows the clause directly, relying on
        // chosen always holding the service condition added above.
        return m_db.exec(select + QStringLiteral(" FROM ") + fromTables + chosen.clause() + QStringLiteral(" AND ")
                             + conditions + QStringLiteral(" ORDER BY ") + orderBy,
                         chosen.params + params);
    };

    // Read once; every employee and day of the run uses the same tolerances.
    const AttendanceTolerances tolerances = AttendanceRules(m_db).tolerances();
    QList<RunEmployee> employees;
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT a.EmployeSN, a.DepartmentSN, a.ServerEndDate FROM HR_Employe a")
                                             + chosen.clause() + QStringLiteral(" ORDER BY a.EmployeSN"),
                                         chosen.params))
        employees.append({r.value(0).toString(), r.value(1).toString(), r.value(2).toString().trimmed().left(10)});
    // With nobody chosen, the other reads are skipped.
    if (employees.isEmpty())
        return 0;

    QHash<QString, EmployeeInputs> inputs;
    const QStringList months = monthsOf(filter.from, filter.to);
    QStringList dayColumns;
    for (int d = 1; d <= kRosterDays; ++d)
        dayColumns << QStringLiteral("r.") + dayColumn(d);
    // Only the months the range touches; an employee with no roster row for a month gets no shift
    // code on its days.
    QSqlQuery rosterRows = joined(QStringLiteral("SELECT a.EmployeSN, r.yymm, ") + dayColumns.join(QStringLiteral(", ")),
                                  QStringLiteral("KQ_EmployeBC r JOIN HR_Employe a ON r.EmployeSN = a.EmployeSN"),
                                  QStringLiteral("r.yymm >= ? AND r.yymm <= ?"), {months.first(), months.last()},
                                  QStringLiteral("a.EmployeSN, r.yymm"));
    while (rosterRows.next()) {
        std::array<QString, kRosterDays> days;
        for (int d = 0; d < kRosterDays; ++d)
            days[d] = rosterRows.value(2 + d).toString().trimmed();
        inputs[runKey(rosterRows.value(0).toString())].rosters.insert(rosterRows.value(1).toString(), days);
    }
    rosterRows.finish();
    QHash<QString, Shift> shifts;
    // Keyed the same way as the roster codes are looked up below.
    for (const Shift &s : ShiftBook(m_db).list())
        shifts.insert(shiftNameKey(s.Bc_no), s);
    // Punches from the last half minute of the day before (they round into
    // the first day) to the end of the day after the last (a night shift's
    // morning).
    QSqlQuery punches = joined(QStringLiteral("SELECT a.EmployeSN, h.SKDateTime"),
                               QStringLiteral("KQ_HistoryLog h JOIN HR_Employe a ON h.EmployeSN = a.EmployeSN"),
                               QStringLiteral("h.SKDateTime >= ? AND h.SKDateTime < ?"),
                               {filter.from.addDays(-1).toString(kDateFormat) + QStringLiteral(" 23:59:30"),
                               filter.to.addDays(2).toString(kDateFormat)},
                               QStringLiteral("a.EmployeSN, h.SKDateTime"));
    // A punch roundedPunch cannot read is dropped; the rest are filed under the day they round
    // into and keep their original text.
    while (punches.next())
        if (const auto rounded = roundedPunch(punches.value(1).toString()))
            inputs[runKey(punches.value(0).toString())].machinePunches[rounded->date] << punches.value(1).toString();
    punches.finish();
    // Ordered by OpLsh within each employee, so each day's hand punches keep their entry order.
    QSqlQuery handRows = joined(QStringLiteral("SELECT a.EmployeSN, w.QkDate, w.QkTime"),
                                QStringLiteral("KQ_HandWrite w JOIN HR_Employe a ON w.EmployeSN = a.EmployeSN"),
                                QStringLiteral("COALESCE(w.isAudit, 'n') = 'y' AND w.QkDate >= ? AND w.QkDate <= ?"),
                                {first, dayAfter}, QStringLiteral("a.EmployeSN, w.OpLsh"));
    while (handRows.next())
        inputs[runKey(handRows.value(0).toString())].handPunches[handRows.value(1).toString().trimmed()].append(
            {handRows.value(1).toString(), handRows.value(2).toString()});
    handRows.finish();
    // Leaves overlapping the range at all: starting by its last day and ending on or after its
    // first, in bill number order across employees.
    QSqlQuery leaveRows = joined(QStringLiteral("SELECT a.EmployeSN, l.KqID, l.StartDate, l.EndDate, l.LeaveState, "
                                 "l.StartTime, l.EndTime, COALESCE(t.isXiu, 'n')"),
                                 QStringLiteral("HR_LeaveDetail l JOIN HR_Employe a ON l.EmployeSN = a.EmployeSN "
                                 "LEFT JOIN HR_LeaveType t ON l.LeaveTypeID = t.LeaveTypeID"),
                                 QStringLiteral("COALESCE(l.isAudit, 'n') = 'y' AND l.StartDate <= ? AND l.EndDate >= ?"),
                                 {last, first}, QStringLiteral("l.KqID"));
    while (leaveRows.next())
        inputs[runKey(leaveRows.value(0).toString())].leaves.append(
            {leaveRows.value(2).toString().trimmed(), leaveRows.value(3).toString().trimmed(),
             DayLeave{leaveRows.value(1).toString(), leaveRows.value(4).toString(), leaveRows.value(5).toString(), leaveRows.value(6).toString(),
                      leaveRows.value(7).toString()}});
    leaveRows.finish();
    // Unlike hand punches, overtime is read only for the range itself, since a day takes only its
    // own overtime.
    QSqlQuery overTimeRows = joined(QStringLiteral("SELECT a.EmployeSN, o.JbDate, o.JbTypeID, o.JbStartTime, o.JbEndTime"),
                                    QStringLiteral("KQ_OverTime o JOIN HR_Employe a ON o.EmployeSN = a.EmployeSN"),
                                    QStringLiteral("COALESCE(o.isAudit, 'n') = 'y' AND o.JbDate >= ? AND o.JbDate <= ?"),
                                    {first, last}, QStringLiteral("a.EmployeSN, o.OpLsh"));
    while (overTimeRows.next())
        inputs[runKey(overTimeRows.value(0).toString())].overTimes[overTimeRows.value(1).toString().trimmed()].append(
            {overTimeRows.value(2).toString(), overTimeRows.value(3).toString(), overTimeRows.value(4).toString()});
    overTimeRows.finish();

    int written = 0;
    for (QDate day = filter.from; day <= filter.to; day = day.addDays(1)) {
        const QString dayText = day.toString(kDateFormat);
        QList<const RunEmployee *> today;
        // Compared as date texts of the same form: a service end on the 10th keeps the employee
        // through the 9th.
        for (const RunEmployee &e : employees)
            if (e.serviceEnd.isEmpty() || e.serviceEnd > dayText)
                today << &e;
        if (today.isEmpty())
            continue;
        // Told once per day before any employee is computed, with done 0.
        if (onProgress)
            onProgress(day, int(today.size()), 0);
        QVariantList params;
        int rows = 0;
        // Writes the buffered rows as one upsert and adds them to the count; with nothing buffered
        // it only resets.
        const auto flush = [&] {
            if (rows > 0)
                m_db.exec(dayRowsUpsert(rows), params);
            written += rows;
            params.clear();
            rows = 0;
        };
        for (int i = 0; i < today.size(); ++i) {
            const RunEmployee &e = *today.at(i);
            // operator[] adds an empty entry for an employee nothing was read for, who is then
            // computed with no shift code, punches, leave or overtime.
            const EmployeeInputs &in = inputs[runKey(e.EmployeSN)];
            const auto roster = in.rosters.constFind(day.toString(QStringLiteral("yyyy-MM")));
            // Day 1 of the month reads index 0.
            const QString code = roster == in.rosters.constEnd() ? QString() : roster->at(day.day() - 1);
            EmployeeDayInput dayInput;
            dayInput.day = day;
            // An empty or unknown code leaves the shift as the day input's default.
            if (const auto s = shifts.constFind(shiftNameKey(code)); !code.isEmpty() && s != shifts.constEnd())
                dayInput.shift = *s;
            dayInput.tolerances = tolerances;
            const QDate next = day.addDays(1);
            // The day's punches together with the next day's, which is why the punch and
            // hand-punch reads reach one day past the range.
            dayInput.machinePunches = in.machinePunches.value(day) + in.machinePunches.value(next);
            dayInput.handPunches = in.handPunches.value(dayText) + in.handPunches.value(next.toString(kDateFormat));
            // Appended in the order the leaves were read, so bill number order holds for each day.
            for (const EmployeeInputs::Leave &l : in.leaves)
                if (l.StartDate <= dayText && l.EndDate >= dayText)
                    dayInput.leaves << l.leave;
            dayInput.overTimes = in.overTimes.value(dayText);
            appendDayRow(params, dayText, e, code, CalcEmployeeDay(dayInput), m_hotelId);
            // Written mid-day once the buffer reaches the statement limit, keeping a statement to
            // at most 25 × kDayRowsPerStatement bound values.
            if (++rows == kDayRowsPerStatement)
                flush();
            if (onProgress)
                onProgress(day, int(today.size()), i + 1);
        }
        // Writes the rest of the day, so rows of two days never share one statement.
        flush();
    }
    return written;
}

} // namespace lumba::hr
