// The rotation queue at growing queue lengths: a store of 10 queues in
// which every technician has a plate in each queue. One dispatch of a
// technician under order by dispatch time renumbers the serving queue;
// when the other queues follow the serving queue's rule it renumbers all
// ten. The end of the same services under order by end time does the same
// on the way back. Prints the statements and the time per dispatch and per
// return for 10, 60 and 200 plates per queue, on SQLite and, when a server
// is given, on PostgreSQL.
#include "core/Clock.h"
#include "dispatch/QueueKinds.h"
#include "dispatch/RotationQueue.h"
#include "tests/fixtures/SampleStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

using namespace lumba;
using namespace lumba::dispatch;
using namespace lumba::test;

namespace {

constexpr int kQueues = 10;
constexpr int kDispatches = 20;

QString queueId(int q)
{
    return QStringLiteral("Q%1").arg(q, 2, 10, QLatin1Char('0'));
}

QString waiterCode(int w)
{
    return QStringLiteral("W%1").arg(w, 3, 10, QLatin1Char('0'));
}

// Every queue holds every technician, each queue in another order; every
// seventh plate is stopped.
void buildQueues(Db &db, int plates)
{
    Db::Transaction tx(db);
    for (int q = 0; q < kQueues; ++q) {
        db.exec(QStringLiteral("INSERT INTO SN_WaiterGroup (WaiterGroupID, WaiterGroupName, GroupOrder) VALUES (?, ?, ?)"),
                {queueId(q), queueId(q), q});
        for (int i = 0; i < plates; ++i) {
            const int w = (i + q * 7) % plates;
            db.exec(QStringLiteral("INSERT INTO SN_WaiterGroupOrder (WaiterGroupID, WaiterCode, waiterName, SvrStatus, SvrShift, "
                                   "SvrOrder, OldSvrOrder, MvSvrOrder, isLuoPai) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 'n')"),
                    {queueId(q), waiterCode(w), waiterCode(w), i % 7 == 6 ? 66 : 0,
                     i % 7 == 6 ? QStringLiteral("停牌") : QStringLiteral("空闲"), i + 1, i + 1});
        }
    }
    tx.commit();
}

struct Result
{
    double statementsPerDispatch = 0;
    double msPerDispatch = 0;
    double statementsPerReturn = 0;
    double msPerReturn = 0;
};

Result run(int plates, const QString &otherQueues)
{
    TestDb t;
    auto db = t.connect();
    applySchemas(*db, TestDb::storeSchemas());
    buildSampleStore(*db);
    buildQueues(*db, plates);
    db->exec(QStringLiteral("UPDATE SN_config SET isWaiterEndTimeOrder = 'p', OtherWaiterGroupOrder = ?"), {otherQueues});

    FixedClock clock;
    RotationQueue queue(*db, clock);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kDispatches; ++i) {
        PlateService s;
        s.NowShift = ShiftKind::LunZhong;
        s.WaiterCode = waiterCode((i * 3) % plates);
        s.WaiterGroupID = queueId(i % kQueues);
        s.SvrTime = QStringLiteral("10:00-11:00");
        s.RoomDetailSN = QStringLiteral("A01");
        s.ItemName = QStringLiteral("足疗");
        queue.QueueWaiterOnAssign(QStringLiteral("2024-03-05"), s);
    }
    Result r;
    r.msPerDispatch = double(timer.nsecsElapsed()) / 1e6 / kDispatches;
    r.statementsPerDispatch = double(queue.statementCount()) / kDispatches;

    // The same technicians' services end under order by end time: each
    // return renumbers the serving queue (and, following it, the others).
    db->exec(QStringLiteral("UPDATE SN_config SET isWaiterEndTimeOrder = 'n'"));
    RotationQueue returning(*db, clock);
    timer.restart();
    for (int i = 0; i < kDispatches; ++i)
        returning.ReturnWaiterByShiftRule(QStringLiteral("2024-03-05"),
                                          {QString(), ShiftKind::LunZhong, waiterCode((i * 3) % plates), queueId(i % kQueues)});
    r.msPerReturn = double(timer.nsecsElapsed()) / 1e6 / kDispatches;
    r.statementsPerReturn = double(returning.statementCount()) / kDispatches;
    return r;
}

void runDriver(QTextStream &out, const char *driver)
{
    qputenv("LUMBA_TEST_DRIVER", driver);
    out << "\n" << driver << ": " << kQueues << " queues, every technician in each; " << kDispatches
        << " dispatches under order by dispatch time\n";
    out << "  plates  other queues          statements/dispatch  ms/dispatch  statements/return  ms/return\n";
    for (const QString &other : {QStringLiteral("YP"), QStringLiteral("FP")}) {
        for (int plates : {10, 60, 200}) {
            const Result r = run(plates, other);
            out << QStringLiteral("  %1  %2  %3  %4  %5  %6\n")
                       .arg(plates, 6)
                       .arg(other == QLatin1String("YP") ? QStringLiteral("in place (YP)") : QStringLiteral("renumbered (FP)"), -20)
                       .arg(r.statementsPerDispatch, 19, 'f', 1)
                       .arg(r.msPerDispatch, 11, 'f', 2)
                       .arg(r.statementsPerReturn, 17, 'f', 1)
                       .arg(r.msPerReturn, 9, 'f', 2);
            out.flush();
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    out << "Statements are those the queue engine runs (BEGIN and COMMIT not counted).\n";
    runDriver(out, "sqlite");
    if (postgresAvailable())
        runDriver(out, "postgresql");
    else
        out << "\npostgresql: LUMBA_TEST_PG is not set, skipped\n";
    return 0;
}
