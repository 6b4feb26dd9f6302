// The daily attendance of 20 and 200 employees over December (rosters of a
// day and a night shift, four punches a shift, a few approved hand punches,
// leave and overtime bills), against the same reads and the same day rows
// written by hand on a bare connection; then the monthly summary over the
// month's rows, against the same aggregate by hand. Goals: at most 1.5
// times the bare work for both, and the same number of statements for 20
// and for 200 employees.
#include "bench/BenchCommon.h"
#include "hr/AttendanceReports.h"
#include "hr/AttendanceRules.h"
#include "hr/AttendanceRun.h"
#include "hr/Rosters.h"
#include "tests/fixtures/SampleStore.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlRecord>

using namespace lumba;
using namespace lumba::bench;
using namespace lumba::hr;

namespace {

// The one department key: every employee in fill is written under it, and both the run filter and
// the summary filter select only it, so every filled row is in scope.
const QString kDepartment = QStringLiteral("002001");
// kFirst and kLast bound both the punch loop in fill and the run filter; the roster itself is
// written for the month '2026-12'.
const QDate kFirst(2026, 12, 1);
const QDate kLast(2026, 12, 31);

// Formats a punch time with zero padding; for example at(2026-12-01, 7, 53) gives "2026-12-01
// 07:53:00".
QString at(const QDate &d, int hour, int minute, int second = 0)
{
    return d.toString(QStringLiteral("yyyy-MM-dd ")) + QStringLiteral("%1:%2:%3")
                                                            .arg(hour, 2, 10, QLatin1Char('0'))
                                                            .arg(minute, 2, 10, QLatin1Char('0'))
                                                            .arg(second, 2, 10, QLatin1Char('0'));
}

// Even employees work the day shift, odd ones the night shift; every
// seventh day is free.
void fill(Db &db, int employees)
{
    AttendanceRules(db).openOrCreate(QStringLiteral("/tmp/"));
    Db::Transaction tx(db);
    // Shift D1 has two segments, 08:00 to 12:00 and 13:00 to 17:00, eight hours in all, which
    // matches the 480 given as Bc_times.
    db.exec(QStringLiteral("INSERT INTO KQ_BanCi (Bc_no, Bc_nm, Bc_times, itime1, otime1, itime2, otime2, lit1, lot1, lit2, lot2) "
                           "VALUES ('D1', '白班', 480, '08:00', '12:00', '13:00', '17:00', 'y', 'y', 'y', 'y')"));
    // Shift N1 has a single segment in the third slot, 20:00 to 06:00, crossing midnight; ten
    // hours matches the 600 given.
    db.exec(QStringLiteral("INSERT INTO KQ_BanCi (Bc_no, Bc_nm, Bc_times, itime3, otime3, lit3, lot3, ispass) "
                           "VALUES ('N1', '夜班', 600, '20:00', '06:00', 'y', 'y', 'y')"));
    QStringList dayColumns;
    for (int d = 1; d <= kRosterDays; ++d)
        dayColumns << dayColumn(d);
    // The roster statement is built once, with one column per roster day named by dayColumn and as
    // many placeholders, and reused for every employee with the key first and then the day values.
    const QString roster = QStringLiteral("INSERT INTO KQ_EmployeBC (yymm, EmployeSN, %1) VALUES ('2026-12', ?, %2)")
                               .arg(dayColumns.join(QStringLiteral(", ")),
                                    QStringList(kRosterDays, QStringLiteral("?")).join(QStringLiteral(", ")));
    const QString punch = QStringLiteral("INSERT INTO KQ_HistoryLog (MachineNo, EmployeSN, SKDateTime, HotelID) VALUES ('1', ?, ?, '01')");
    for (int e = 0; e < employees; ++e) {
        // Keys are zero padded to four digits, for example e = 7 gives "E0007", so all 200 keys
        // are distinct.
        const QString sn = QStringLiteral("E%1").arg(e, 4, 10, QLatin1Char('0'));
        const bool night = e % 2;
        db.exec(QStringLiteral("INSERT INTO HR_Employe (EmployeSN, EmployeName, HotelID, DepartmentSN, DepartmentName, isOnline) "
                               "VALUES (?, ?, '01', ?, '足疗组', 'y')"),
                {sn, QStringLiteral("员工%1").arg(e), kDepartment});
        QVariantList days{sn};
        // A day d is free when (d + e) % 7 == 0 and gets an empty value; for example employee 3 is
        // free on days 4, 11, 18 and 25.
        for (int d = 1; d <= kRosterDays; ++d)
            days << ((d + e) % 7 == 0 ? QString() : night ? QStringLiteral("N1") : QStringLiteral("D1"));
        db.exec(roster, days);
        for (QDate d = kFirst; d <= kLast; d = d.addDays(1)) {
            // The same rule on the calendar day, so no punches are written for a free day.
            if ((d.day() + e) % 7 == 0)
                continue;
            // m runs from 0 to 8 and shifts the minutes. For e = 0 on the 1st, m = 7 gives day
            // punches at 07:57, 12:07, 12:58 and 17:07, so every minute stays under 60.
            const int m = (d.day() * 7 + e) % 9;
            // A night: in, a break out and back before midnight, out the next morning.
            const QStringList times = night ? QStringList{at(d, 19, 52 + m % 8), at(d, 23, 1, m), at(d, 23, 31, m),
                                                          at(d.addDays(1), 6, m)}
                                            : QStringList{at(d, 7, 50 + m), at(d, 12, m), at(d, 12, 51 + m % 8), at(d, 17, m)};
            for (const QString &t : times)
                db.exec(punch, {sn, t});
        }
        // One approved hand punch per employee, with the key plus "H" as OpLsh so that each
        // employee's row is distinct.
        db.exec(QStringLiteral("INSERT INTO KQ_HandWrite (OpLsh, EmployeSN, QkDate, QkTime, isAudit) VALUES (?, ?, '2026-12-10', "
                               "'12:00', 'y')"),
                {sn + QStringLiteral("H"), sn});
        // Two leave rows per employee: state '0' from the 15th to the 16th with no times, and
        // state '1' on the 20th from 13:00 to 15:00.
        db.exec(QStringLiteral("INSERT INTO HR_LeaveDetail (KqID, EmployeSN, LeaveState, StartDate, EndDate, isAudit) "
                               "VALUES (?, ?, '0', '2026-12-15', '2026-12-16', 'y')"),
                {sn + QStringLiteral("L1"), sn});
        db.exec(QStringLiteral("INSERT INTO HR_LeaveDetail (KqID, EmployeSN, LeaveState, StartDate, StartTime, EndDate, EndTime, "
                               "isAudit) VALUES (?, ?, '1', '2026-12-20', '13:00', '2026-12-20', '15:00', 'y')"),
                {sn + QStringLiteral("L2"), sn});
        // Two overtime rows, on the 5th and the 25th from 18:00 to 20:00, each keyed by the
        // employee key followed by the date.
        for (const char *day : {"2026-12-05", "2026-12-25"})
            db.exec(QStringLiteral("INSERT INTO KQ_OverTime (OpLsh, EmployeSN, JbTypeID, JbDate, JbStartTime, JbEndTime, isAudit) "
                                   "VALUES (?, ?, '普通加班', ?, '18:00', '20:00', 'y')"),
                    {sn + QLatin1String(day), sn, QString::fromLatin1(day)});
    }
    // All the fill rows are committed together at the end.
    tx.commit();
}

// One statement seen through the Db observer: its text and the values bound to it, in order.
struct Sent
{
    QString sql;
    QVariantList params;
};

// The statements again on the bare connection as a program written by hand
// would send them: each text prepared once, its values bound by position
// for every execution; every row of a read read to its end.
qint64 replay(QSqlDatabase h, const QList<Sent> &sent)
{
    qint64 sink = 0;
    QHash<QString, QSqlQuery> prepared;
    for (const Sent &s : sent) {
        // The cache is keyed by statement text, so a text repeated many times in the run is
        // prepared once and only rebound afterwards.
        auto it = prepared.find(s.sql);
        if (it == prepared.end()) {
            QSqlQuery q(h);
            q.setForwardOnly(true);
            // High precision keeps numeric columns at full precision instead of converting them to
            // double.
            q.setNumericalPrecisionPolicy(QSql::HighPrecision);
            if (!q.prepare(s.sql))
                qFatal("bench: %s", qPrintable(s.sql));
            it = prepared.insert(s.sql, std::move(q));
        }
        QSqlQuery &q = *it;
        // Each value goes through Db::toDbValue before it is bound by position.
        for (int i = 0; i < s.params.size(); ++i)
            q.bindValue(i, Db::toDbValue(s.params.at(i)));
        if (!q.exec())
            qFatal("bench: %s", qPrintable(s.sql));
        while (q.next())
            for (int c = 0, columns = q.record().count(); c < columns; ++c)
                sink += q.value(c).toString().size();
        // finish releases the result set before the same prepared query runs again.
        q.finish();
    }
    return sink;
}

void run(DbDriver driver)
{
    // Index 0 holds the counts for 20 employees and index 1 those for 200; the goal at the end
    // compares them.
    QList<qint64> runStatements;
    QList<qint64> readStatements;
    for (const int employees : {20, 200}) {
        auto t = freshDb(driver);
        test::Workstation ws(*t);
        Db &db = ws.db();
        fill(db, employees);
        BareConnection bareDb(db.params());
        QSqlDatabase h = bareDb.db();
        // The filter covers December and the one department; its two other members are left empty.
        const AttendanceRunFilter filter{kFirst, kLast, {}, {}, {kDepartment}};

        // The statements of one run, as the baseline replays them.
        QList<Sent> sent;
        // Only this first run is recorded, and its list is what the baseline replays in every
        // round.
        db.setStatementObserver([&sent](const QString &sql, const QVariantList &params) { sent.append({sql, params}); });
        db.resetCounts();
        const int rows = AttendanceRun(db, QStringLiteral("01")).run(filter);
        // The observer is cleared before timing, so the measured runs do not grow the list.
        db.setStatementObserver({});
        runStatements << db.statementCount();
        int reads = 0;
        // A statement counts as a read when its text starts with SELECT.
        for (const Sent &s : sent)
            reads += s.sql.startsWith(QLatin1String("SELECT")) ? 1 : 0;
        readStatements << reads;

        qint64 statements = 0;
        qint64 sink = 0;
        const Pair computation = measurePair(
            5,
            [&] {
                db.resetCounts();
                // Each timed run must write the same number of rows as the recorded run; otherwise
                // the benchmark aborts.
                if (AttendanceRun(db, QStringLiteral("01")).run(filter) != rows)
                    qFatal("bench: the run wrote another number of rows");
                statements = db.statementCount();
            },
            [&] { sink += replay(h, sent); });
        report(QStringLiteral("daily attendance, %1 employees, December (%2 rows)").arg(employees).arg(rows), driver,
               computation, 1.5, QStringLiteral("%1 statements, %2 of them reads").arg(statements).arg(reads));

        MonthSummaryFilter m;
        m.fromMonth = m.toMonth = QStringLiteral("2026-12");
        m.departmentKeys = {kDepartment};
        QList<Sent> summarySent;
        db.setStatementObserver([&summarySent](const QString &sql, const QVariantList &params) {
            summarySent.append({sql, params});
        });
        // The first summary is recorded for the replay and its row count is kept for the check in
        // every round.
        const int summaryRows = int(AttendanceReports(db).monthSummary(m).size());
        db.setStatementObserver({});
        qint64 summaryStatements = 0;
        const Pair summary = measurePair(
            10,
            [&] {
                db.resetCounts();
                if (AttendanceReports(db).monthSummary(m).size() != summaryRows)
                    qFatal("bench: the summary changed");
                summaryStatements = db.statementCount();
            },
            [&] { sink += replay(h, summarySent); });
        report(QStringLiteral("monthly summary over %1 day rows, %2 employees").arg(rows).arg(employees), driver, summary, 1.5,
               QStringLiteral("%1 statement").arg(summaryStatements));
        // The replay sums string lengths, so sink is never negative and nothing is printed;
        // reading it gives the replayed work a use.
        if (sink < 0)
            note(QString::number(sink));
    }
    // The goal holds only if both the statement count and the read count are equal for 20 and for
    // 200 employees.
    noteGoal(QStringLiteral("%1: statements of a month's run %2 and %3, reads %4 and %5 (20 and 200 employees)")
                 .arg(driverName(driver))
                 .arg(runStatements.at(0))
                 .arg(runStatements.at(1))
                 .arg(readStatements.at(0))
                 .arg(readStatements.at(1)),
             runStatements.at(0) == runStatements.at(1) && readStatements.at(0) == readStatements.at(1));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (const DbDriver driver : benchDrivers())
        run(driver);
    return exitCode();
}
