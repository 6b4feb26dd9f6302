#pragma once

#include "core/Db.h"
#include "tests/fixtures/TestDb.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace lumba::bench {

// The databases a benchmark runs on: SQLite always, PostgreSQL when
// LUMBA_TEST_PG names a server (scripts/pg-throwaway.sh sets it).
QList<DbDriver> benchDrivers();
QString driverName(DbDriver driver);

// A fresh, empty database of the driver, as the tests make them.
std::unique_ptr<test::TestDb> freshDb(DbDriver driver);

// A bare QtSql connection to the same database, for the baselines: no
// wrapper, no statement cache, no counting.
class BareConnection
{
public:
    explicit BareConnection(const DbParams &params);
    ~BareConnection();
    QSqlDatabase db() const;

private:
    QString m_name;
};

// A fresh database of the driver with the store's tables, and a bare
// connection to it for the baselines.
class StoreBench
{
public:
    explicit StoreBench(DbDriver driver);
    Db &db() const { return *m_db; }
    QSqlDatabase bare() const { return m_bare->db(); }

private:
    std::unique_ptr<test::TestDb> m_test;
    std::unique_ptr<Db> m_db;
    std::unique_ptr<BareConnection> m_bare;
};

// Runs the work and keeps in `statements` how many statements it ran on
// the database.
void countStatements(Db &db, qint64 &statements, const std::function<void()> &work);

// Runs one statement on a bare connection, its values bound, forward only
// and with exact numbers, as the baselines do; stops the benchmark with
// the driver's text and the statement when it fails.
QSqlQuery bare(QSqlDatabase h, const QString &sql, const QVariantList &params = {});

// Runs a statement on a bare connection and reads every row, every column
// converted to text; returns the characters seen (a sink for the result).
qint64 readAllRows(QSqlDatabase h, const QString &sql, const QVariantList &params = {});

// The rotation queue's upkeep that every screen refresh of the front desk
// and the clock room runs first, by hand: in one transaction the settings
// read, the dropped plates cleared, the due technician bookings of idle
// technicians read and the due place bookings locked.
qint64 bareQueueUpkeep(QSqlDatabase h, const QDateTime &now);

// Keeps freed memory in the process for the rest of the run. glibc hands
// the free memory at the top of its heap back to the system and takes it
// again, page fault by page fault, at the next large allocation; which of
// the two sides of a pair frees at the top depends on what the other left
// there, so that cost lands on either side by chance. Benchmarks that move
// large buffers (photos, files) call this first, so that both sides read
// into memory the process already holds.
void keepFreedMemory();

// Milliseconds of one run of the function.
double timeMs(const std::function<void()> &work);

// Runs the measured work and its bare baseline alternately, `rounds`
// times each, and keeps the best time of each: the two see the same
// machine at the same moments. Every repetition's time is kept too, so
// that a result line can show the median beside the best.
struct Pair
{
    double subjectMs = 0;
    double baselineMs = 0;
    QList<double> subjectRuns;
    QList<double> baselineRuns;
    double ratio() const { return baselineMs > 0 ? subjectMs / baselineMs : 0; }
    // Medians of the repetitions (the best when none were kept).
    double subjectMedianMs() const;
    double baselineMedianMs() const;
    double medianRatio() const;
};
Pair measurePair(int rounds, const std::function<void()> &subject, const std::function<void()> &baseline);
// The same, with `prepare` run before each timed call and outside its time:
// upkeep that the work of either side leaves for whichever comes next.
Pair measurePair(int rounds, const std::function<void()> &subject, const std::function<void()> &baseline,
                 const std::function<void()> &prepare);

// One result line: what, where, both times, the ratio with its goal, and
// the statements the measured work ran. Where the pair kept more than one
// repetition, each time and the ratio are the best, with the median beside
// them; the goal is judged on the best.
void report(const QString &what, DbDriver driver, const Pair &p, double goal, const QString &statements);
void note(const QString &line);
// A goal that is not a ratio: the line, marked when the goal was missed.
void noteGoal(const QString &line, bool met);

// Exit code of a benchmark: 0 when every ratio met its goal.
int exitCode();

} // namespace lumba::bench
