// The technicians' kiosk from start to its main window on screen: the real
// Tarnoc program, started on a store that the desk has set up, against a
// bare Qt program that opens the same database connection, reads one of its
// tables and shows one full-screen window. Both are separate processes, started alternately in
// one run; the best time of each is kept. Goals: at most 1.2 times the bare
// start and at most 50 MiB resident at the peak. The statements of the
// start-up are printed for a small store and for one with thousands of
// employees, computers and order lines: the start reads a fixed number of
// them, whatever the data.
//
// Run by hand (README, "Benchmarks"); Tarnoc must be built beside it.
#include "bench/BenchCommon.h"
#include "tests/fixtures/SampleStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <cstdio>

using namespace lumba;
using namespace lumba::bench;
using namespace lumba::test;

namespace {

constexpr double kTimeGoal = 1.2;
constexpr qint64 kMemoryGoalKiB = 50 * 1024;
// A start lasts a tenth of a second and a busy machine slows whole stretches
// of starts, either program's: the best of many alternating starts is the
// figure that stays put from run to run.
constexpr int kRounds = 21;

struct Started
{
    qint64 statements = -1;
    qint64 peakKiB = 0;
};

// Runs a program to its end and reads the two figures it prints.
Started runProgram(const QString &program, const QString &folder, const DbParams &bare = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!bare.name.isEmpty()) {
        const bool pg = bare.driver == DbDriver::Postgres;
        env.insert(QStringLiteral("LUMBA_BARE_DRIVER"), pg ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"));
        // The store's own file on SQLite, not one of that name where the
        // benchmark runs.
        env.insert(QStringLiteral("LUMBA_BARE_NAME"), pg ? bare.name : bare.sqliteFile());
        if (pg) {
            env.insert(QStringLiteral("LUMBA_BARE_HOST"), bare.pgHost());
            env.insert(QStringLiteral("LUMBA_BARE_PORT"), QString::number(bare.pgPort()));
            env.insert(QStringLiteral("LUMBA_BARE_USER"), bare.user);
            env.insert(QStringLiteral("LUMBA_BARE_PASSWORD"), bare.password);
        }
    }
    env.insert(QStringLiteral("LUMBA_PROGRAM_DIR"), folder);
    env.insert(QStringLiteral("LUMBA_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
    env.insert(QStringLiteral("LUMBA_COMPUTERNAME"), QStringLiteral("KIOSKBENCH"));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, {});
    Started s;
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished();
        note(QStringLiteral("%1 did not start and end cleanly: %2 %3")
                 .arg(program, QString::fromLocal8Bit(p.readAllStandardOutput()),
                      QString::fromLocal8Bit(p.readAllStandardError())));
        return s;
    }
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        if (line.startsWith("statements "))
            s.statements = line.mid(11).trimmed().toLongLong();
        else if (line.startsWith("peak-kib "))
            s.peakKiB = line.mid(9).trimmed().toLongLong();
    }
    return s;
}

// Thousands of rows the start must not read one by one: employees,
// other computers' settings and order lines of past days.
void growStore(Db &db)
{
    Db::Transaction tx(db);
    for (int i = 0; i < 3000; ++i)
        db.exec(QStringLiteral("INSERT INTO HR_Employe (EmployeSN, EmployeName, HotelID) VALUES (?, ?, '01')"),
                {QStringLiteral("B%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("员工%1").arg(i)});
    for (int i = 0; i < 500; ++i)
        db.exec(QStringLiteral("INSERT INTO SN_LocalConfig (CurPosName) VALUES (?)"), {QStringLiteral("PC%1").arg(i)});
    for (int i = 0; i < 20000; ++i)
        db.exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, DishName) VALUES (?, ?, '足疗')"),
                {QStringLiteral("L%1").arg(i, 7, 10, QLatin1Char('0')), QStringLiteral("K%1").arg(i / 4, 6, 10, QLatin1Char('0'))});
    tx.commit();
}

void measure(DbDriver driver, const QString &kiosk, const QString &bare)
{
    const std::unique_ptr<TestDb> t = freshDb(driver);
    t->writeIni();
    // The desk has set the store up; the kiosk's computer row is made by
    // the first start, which is not measured.
    { Workstation desk(*t, QStringLiteral("DESKPC")); }
    const QString folder = t->dir();
    const Started first = runProgram(kiosk, folder);
    if (first.statements < 0)
        return;

    Started kioskRun, bareRun;
    const Pair pair = measurePair(
        kRounds, [&] { kioskRun = runProgram(kiosk, folder); },
        [&] { bareRun = runProgram(bare, folder, t->params()); });
    report(QStringLiteral("kiosk start to main window"), driver, pair, kTimeGoal,
           QStringLiteral("%1 statements").arg(kioskRun.statements));
    noteGoal(QStringLiteral("  peak resident: kiosk %1 MiB, bare %2 MiB (goal at most %3 MiB)")
                 .arg(kioskRun.peakKiB / 1024.0, 0, 'f', 1)
                 .arg(bareRun.peakKiB / 1024.0, 0, 'f', 1)
                 .arg(kMemoryGoalKiB / 1024),
             kioskRun.peakKiB > 0 && kioskRun.peakKiB <= kMemoryGoalKiB);

    {
        const std::unique_ptr<Db> db = t->connect();
        growStore(*db);
    }
    const Started grown = runProgram(kiosk, folder);
    noteGoal(QStringLiteral("  statements of the start: %1 on the sample store, %2 with 3,000 employees, 500 computers "
                            "and 20,000 order lines")
                 .arg(kioskRun.statements)
                 .arg(grown.statements),
             grown.statements == kioskRun.statements);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QDir bin(QCoreApplication::applicationDirPath());
    const QString kiosk = bin.filePath(QStringLiteral("Tarnoc"));
    const QString bare = bin.filePath(QStringLiteral("bare_kiosk_start"));
    if (!QFile::exists(kiosk) || !QFile::exists(bare)) {
        std::fprintf(stderr, "Tarnoc and bare_kiosk_start must be built beside this benchmark\n");
        return 1;
    }
    for (DbDriver driver : benchDrivers())
        measure(driver, kiosk, bare);
    return exitCode();
}
