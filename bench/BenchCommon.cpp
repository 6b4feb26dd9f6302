/*
 * Shared plumbing for the benchmarks: it picks the databases to run on, opens fresh test databases
 * with a bare QtSql connection beside the wrapped Db, times a subject against its baseline in
 * alternating rounds, and prints the result lines. A missed goal, from report or noteGoal, sets a
 * flag kept in this file that exitCode turns into a nonzero exit. That means every report and
 * noteGoal call has to come before exitCode is read.
 */
#include "bench/BenchCommon.h"

#include "dispatch/Reservations.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <malloc.h>

namespace lumba::bench {

namespace {
// Set by report and noteGoal, never cleared, and read only by exitCode.
bool g_missedGoal = false;
}

QList<DbDriver> benchDrivers()
{
    // LUMBA_BENCH_DB=sqlite or =pg runs the benchmark on that database only.
    const QString only = qEnvironmentVariable("LUMBA_BENCH_DB").toLower();
    QList<DbDriver> out;
    // Any value other than pg keeps SQLite, including an unset variable or an unknown word. An
    // unknown word also goes on to the PostgreSQL check, as an unset one does.
    if (only != QStringLiteral("pg"))
        out << DbDriver::Sqlite;
    if (only == QStringLiteral("sqlite"))
        return out;
    if (test::postgresAvailable())
        out << DbDriver::Postgres;
    else
        note(QStringLiteral("LUMBA_TEST_PG is not set: PostgreSQL skipped (source scripts/pg-throwaway.sh first)"));
    return out;
}

QString driverName(DbDriver driver)
{
    return driver == DbDriver::Postgres ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
}

QSqlQuery bare(QSqlDatabase h, const QString &sql, const QVariantList &params)
{
    QSqlQuery q(h);
    // HighPrecision keeps numeric values exact instead of turning them into doubles. Forward only
    // lets the driver drop rows once they are read.
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // qFatal ends the process, so a baseline never goes on with a failed statement.
    if (!q.prepare(sql))
        qFatal("bench: %s [%s]", qPrintable(q.lastError().text()), qPrintable(sql));
    for (const QVariant &v : params)
        q.addBindValue(v);
    if (!q.exec())
        qFatal("bench: %s [%s]", qPrintable(q.lastError().text()), qPrintable(sql));
    return q;
}

// Turning every value into text and adding up the sizes forces each column of each row to be
// fetched and converted, so the reading is part of the measured time. The sum only keeps that work
// from being dropped.
qint64 readAllRows(QSqlDatabase h, const QString &sql, const QVariantList &params)
{
    QSqlQuery q(h);
    q.prepare(sql);
    for (const QVariant &v : params)
        q.addBindValue(v);
    q.exec();
    qint64 seen = 0;
    while (q.next()) {
        const int columns = q.record().count();
        for (int c = 0; c < columns; ++c)
            seen += q.value(c).toString().size();
    }
    return seen;
}

qint64 bareQueueUpkeep(QSqlDatabase h, const QDateTime &now)
{
    using namespace dispatch;
    // All the statements share one transaction with a single commit. `seen` adds up the characters
    // of the two SELECTs only.
    h.transaction();
    qint64 seen = readAllRows(h, QStringLiteral("SELECT * FROM SN_config ORDER BY RowID LIMIT 1"));
    QSqlQuery(h).exec(QStringLiteral("DELETE FROM SN_WaiterGroupOrder WHERE isLuoPai = 'y' AND SvrStatus IN (0, 2, 5, 66, 77)"));
    // The bound values follow the placeholders in order: the three fixed ones fill "OrderTypeID =
    // ? AND Status IN (?, ?)", and dueParams(now) fills the ones inside dueCondition().
    seen += readAllRows(h,
                        QStringLiteral("SELECT OpLsh, ShiftTypeID, WaiterAreaCode, OrderTime, ClientName FROM Cs_ClientOrderLog "
                                       "WHERE OrderTypeID = ? AND Status IN (?, ?) AND %1 AND EXISTS (SELECT 1 FROM "
                                       "SN_WaiterGroupOrder p WHERE p.WaiterCode = Cs_ClientOrderLog.WaiterAreaCode "
                                       "AND p.SvrStatus = 0) ORDER BY LockSvrDate, LockSvrTime, OpLsh")
                            .arg(dueCondition()),
                        QVariantList{BookingKind::Technician, ClientOrderStatus::Booked, ClientOrderStatus::Locked}
                            + dueParams(now));
    // The UPDATE goes through readAllRows for its value binding. It yields no rows, and its return
    // value is not added.
    readAllRows(h, QStringLiteral("UPDATE Cs_ClientOrderLog SET Status = ? WHERE OrderTypeID = ? AND Status = ? AND %1").arg(dueCondition()),
                QVariantList{ClientOrderStatus::Locked, BookingKind::Place, ClientOrderStatus::Booked} + dueParams(now));
    h.commit();
    return seen;
}

std::unique_ptr<test::TestDb> freshDb(DbDriver driver)
{
    // The test fixture picks its driver from the environment.
    qputenv("LUMBA_TEST_DRIVER", driverKey(driver).toUtf8());
    return std::make_unique<test::TestDb>();
}

BareConnection::BareConnection(const DbParams &p)
    : m_name(QStringLiteral("bench-bare-") + QUuid::createUuid().toString(QUuid::Id128))
{
    const bool pg = p.driver == DbDriver::Postgres;
    QSqlDatabase db = QSqlDatabase::addDatabase(pg ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), m_name);
    if (pg) {
        db.setHostName(p.pgHost());
        db.setPort(p.pgPort());
        db.setDatabaseName(p.name);
        db.setUserName(p.user);
        db.setPassword(p.password);
    } else {
        db.setDatabaseName(p.sqliteFile());
        // With a 15000 ms busy timeout, the bare connection waits for locks that the wrapped
        // connection holds on the same file instead of failing at once.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
    }
    if (!db.open())
        qFatal("bench: cannot open the bare connection: %s", qPrintable(db.lastError().text()));
}

BareConnection::~BareConnection()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase BareConnection::db() const
{
    // Passing false returns the registered connection without trying to open it again.
    return QSqlDatabase::database(m_name, false);
}

// The members are built in order: m_db comes from m_test, the schemas are applied through it, and
// only then is the bare connection opened with the same parameters.
StoreBench::StoreBench(DbDriver driver) : m_test(freshDb(driver)), m_db(m_test->connect())
{
    applySchemas(*m_db, test::TestDb::storeSchemas());
    m_bare = std::make_unique<BareConnection>(m_test->params());
}

void countStatements(Db &db, qint64 &statements, const std::function<void()> &work)
{
    // Taking the difference leaves out any statements counted before the work.
    const qint64 before = db.statementCount();
    work();
    statements = db.statementCount() - before;
}

void keepFreedMemory()
{
    // Large blocks come from the heap too (not a mapping of their own,
    // returned on free), and the heap is never trimmed.
    mallopt(M_MMAP_THRESHOLD, 16 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
}

double timeMs(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    // Nanoseconds to milliseconds: 2,500,000 ns gives 2.5.
    return t.nsecsElapsed() / 1e6;
}

Pair measurePair(int rounds, const std::function<void()> &subject, const std::function<void()> &baseline)
{
    return measurePair(rounds, subject, baseline, {});
}

Pair measurePair(int rounds, const std::function<void()> &subject, const std::function<void()> &baseline,
                 const std::function<void()> &prepare)
{
    Pair p;
    // In each round the baseline runs first and then the subject, each after its own prepare. With
    // rounds of 0 or less, both times stay 0 and both lists stay empty.
    for (int i = 0; i < rounds; ++i) {
        if (prepare)
            prepare();
        const double b = timeMs(baseline);
        if (prepare)
            prepare();
        const double s = timeMs(subject);
        // The first round seeds the minimum. For example, baseline times 5, 4 and 6 leave
        // baselineMs at 4.
        p.baselineMs = i == 0 ? b : qMin(p.baselineMs, b);
        p.subjectMs = i == 0 ? s : qMin(p.subjectMs, s);
        p.baselineRuns << b;
        p.subjectRuns << s;
    }
    return p;
}

namespace {

double median(QList<double> runs, double none)
{
    if (runs.isEmpty())
        return none;
    std::sort(runs.begin(), runs.end());
    const qsizetype n = runs.size();
    // Three sorted runs 1, 2, 3 give runs[1] = 2. Four runs 1, 2, 3, 4 give (2 + 3) / 2 = 2.5.
    return n % 2 ? runs.at(n / 2) : (runs.at(n / 2 - 1) + runs.at(n / 2)) / 2;
}

} // namespace

double Pair::subjectMedianMs() const
{
    return median(subjectRuns, subjectMs);
}

double Pair::baselineMedianMs() const
{
    return median(baselineRuns, baselineMs);
}

double Pair::medianRatio() const
{
    const double b = baselineMedianMs();
    // A zero baseline median gives a ratio of 0 instead of a division by zero.
    return b > 0 ? subjectMedianMs() / b : 0;
}

void report(const QString &what, DbDriver driver, const Pair &p, double goal, const QString &statements)
{
    // A goal of 0 or less means no goal: it counts as met and prints no goal text.
    const bool met = goal <= 0 || p.ratio() <= goal;
    if (!met)
        g_missedGoal = true;
    const QString goalText =
        goal > 0 ? QStringLiteral(" (goal <= %1%2)").arg(goal).arg(met ? QString() : QStringLiteral(", MISSED")) : QString();
    // With a single repetition on each side, the median equals the best, so the shorter line
    // without medians is printed.
    if (p.subjectRuns.size() > 1 || p.baselineRuns.size() > 1)
        std::printf("%-34s %-10s %9.2f ms (median %9.2f)  bare %9.2f ms (median %9.2f)  ratio %5.2f (median %5.2f)%s"
                    "  %s\n",
                    qPrintable(what), qPrintable(driverName(driver)), p.subjectMs, p.subjectMedianMs(), p.baselineMs,
                    p.baselineMedianMs(), p.ratio(), p.medianRatio(), qPrintable(goalText), qPrintable(statements));
    else
        std::printf("%-34s %-10s %9.2f ms  bare %9.2f ms  ratio %5.2f%s  %s\n", qPrintable(what),
                    qPrintable(driverName(driver)), p.subjectMs, p.baselineMs, p.ratio(), qPrintable(goalText),
                    qPrintable(statements));
    std::fflush(stdout);
}

void note(const QString &line)
{
    std::printf("  %s\n", qPrintable(line));
    std::fflush(stdout);
}

void noteGoal(const QString &line, bool met)
{
    if (!met)
        g_missedGoal = true;
    // The flag is set before the line prints, so a missed goal still fails the run.
    note(met ? line : line + QStringLiteral("  MISSED"));
}

int exitCode()
{
    return g_missedGoal ? 1 : 0;
}

} // namespace lumba::bench
