// The card balance rebuild over a large card-value log, against the least
// any rebuild must do (one bare case-blind aggregate over the log) and
// against one grouped read of the log by hand (its sums per card code, as
// the column compares codes, over the card index); and how long card writes
// at another workstation wait while it runs, which must be no longer than
// the rebuild's own final write.
#include "bench/BenchCommon.h"
#include "bench/CardLogData.h"
#include "core/CardValueLog.h"
#include "core/Ids.h"

#include <QCoreApplication>
#include <QMutex>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <atomic>
#include <cstdio>

using namespace lumba;
using namespace lumba::bench;

namespace {

int envInt(const char *name, int def)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : def;
}

void staleCaches(Db &db)
{
    db.exec(QStringLiteral("UPDATE HY_Member SET MoneyOrTimes = 0, NowJiFen = 0, XFMoneyOrTimes = 0, CzSumMoney = 0"));
    db.exec(QStringLiteral("UPDATE HY_QianYueKF SET GuaZhangMoney = 0, NowJiFen = 0, XFMoneyOrTimes = 0"));
}

// One aggregate over the whole log, read to the end: the least any rebuild must do.
void bareAggregate(QSqlDatabase bare, const QString &sql)
{
    QSqlQuery q(bare);
    q.setForwardOnly(true);
    if (!q.exec(sql))
        qFatal("bench: %s", qPrintable(q.lastError().text()));
    int n = 0;
    while (q.next())
        n += q.value(1).isValid();
    if (n == 0)
        qFatal("bench: empty aggregate");
}

// A cashier at another workstation charging cards one after the other,
// each charge a transaction of its own; records how long each one took.
class Charger : public QThread
{
public:
    Charger(DbParams params, int cards, const QElapsedTimer &clock)
        : m_params(std::move(params)), m_cards(cards), m_clock(clock) {}
    std::atomic<bool> stop{false};
    QList<QPair<double, double>> writes; // start and end, ms on the shared clock
    QString error;

protected:
    void run() override
    {
        try {
            Db db(QStringLiteral("bench-charger"));
            QString err;
            if (!db.open(m_params, &err))
                throw DbError(err);
            for (int i = 0; !stop.load(); ++i) {
                const QString code = QStringLiteral("C%1").arg((i * 104729) % (m_cards * 19 / 20), 7, 10, QLatin1Char('0'));
                const double start = m_clock.nsecsElapsed() / 1e6;
                Db::Transaction tx(db);
                db.exec(QStringLiteral("UPDATE HY_Member SET MoneyOrTimes = MoneyOrTimes - 1 WHERE CardCode = ?"), {code});
                db.exec(QStringLiteral("INSERT INTO HY_CardValueOpLog (CardOpLsh, HotelID, CardTypeID, OpTypeFlag, CardCode,"
                                       " CardValue) SELECT ?, '01', CardGroupID, 'XF', CardCode, -1 FROM HY_Member WHERE CardCode = ?"),
                        {QStringLiteral("W") + NewGuidKey(), code});
                tx.commit();
                writes << qMakePair(start, m_clock.nsecsElapsed() / 1e6);
                QThread::msleep(3);
            }
        } catch (const DbError &e) {
            error = e.message();
        }
    }

private:
    DbParams m_params;
    int m_cards;
    const QElapsedTimer &m_clock;
};

void measureWaits(Db &db, const DbParams &params, int cards, bool stale)
{
    if (stale)
        staleCaches(db);
    QElapsedTimer clock;
    clock.start();
    Charger charger(params, cards, clock);
    charger.start();
    QThread::msleep(200);
    const double readStart = clock.nsecsElapsed() / 1e6;
    double readEnd = 0;
    rebuildCardBalances(db, QStringLiteral("01"), [&](CardRebuildPoint at) {
        if (at == CardRebuildPoint::LogRead)
            readEnd = clock.nsecsElapsed() / 1e6;
    });
    const double end = clock.nsecsElapsed() / 1e6;
    QThread::msleep(200);
    charger.stop = true;
    charger.wait();
    if (!charger.error.isEmpty())
        qFatal("bench: charger: %s", qPrintable(charger.error));
    double waitDuringRead = 0;
    double waitOverall = 0;
    double usual = 1e9;
    int duringRead = 0;
    for (const auto &[s, e] : charger.writes) {
        usual = qMin(usual, e - s);
        if (e < readStart || s > end)
            continue;
        waitOverall = qMax(waitOverall, e - s);
        if (s >= readStart && e <= readEnd) {
            waitDuringRead = qMax(waitDuringRead, e - s);
            ++duringRead;
        }
    }
    // A card write waits for the rebuild at most while the rebuild writes:
    // what it took beyond a card write alone, against the final write.
    const double finalWrite = end - readEnd;
    const double longestWait = qMax(0.0, waitOverall - usual);
    constexpr double kSchedulingMs = 10;
    noteGoal(QStringLiteral("%1: read %2 ms, final write %3 ms; %4 card writes completed during the read (longest %5 ms); "
                            "longest card write during the rebuild %6 ms, a card write alone %7 ms: waited %8 ms "
                            "(goal: no longer than the final write)")
                 .arg(stale ? QStringLiteral("rebuild writing every card") : QStringLiteral("rebuild with nothing to write"))
                 .arg(readEnd - readStart, 0, 'f', 0)
                 .arg(finalWrite, 0, 'f', 0)
                 .arg(duringRead)
                 .arg(waitDuringRead, 0, 'f', 1)
                 .arg(waitOverall, 0, 'f', 1)
                 .arg(usual, 0, 'f', 1)
                 .arg(longestWait, 0, 'f', 1),
             longestWait <= finalWrite + kSchedulingMs);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int cards = envInt("LUMBA_BENCH_CARDS", 20000);
    const int logRows = envInt("LUMBA_BENCH_LOG_ROWS", 1000000);
    std::printf("Card balance rebuild (RecalcCardBalances), %d cards, %d log rows, against one bare case-blind aggregate over\n"
                "the log, and against one grouped read of the log by hand\n",
                cards, logRows);
    for (DbDriver driver : benchDrivers()) {
        auto t = freshDb(driver);
        auto db = t->connect();
        applySchemas(*db, test::TestDb::headOfficeSchemas());
        note(QStringLiteral("%1: filling ... (%2 ms)").arg(driverName(driver)).arg(timeMs([&] { fillCardLog(*db, cards, logRows); }), 0, 'f', 0));
        BareConnection bare(t->params());
        // The least any rebuild must do: one pass over the whole log, its
        // sums grouped by the card code as stored, case left to the caller.
        const QString caseBlind =
            driver == DbDriver::Postgres
                ? QStringLiteral("SELECT CAST(CardCode AS TEXT), SUM(CardValue), SUM(JiFenValue) FROM HY_CardValueOpLog GROUP BY 1")
                : QStringLiteral("SELECT CardCode COLLATE BINARY, SUM(CardValue), SUM(JiFenValue) FROM HY_CardValueOpLog NOT INDEXED GROUP BY 1");
        // One grouped read of the log by hand: the same sums grouped by the
        // column's own comparison (NOCASE, citext), as the database plans it.
        const QString grouped = QStringLiteral("SELECT CardCode, SUM(CardValue), SUM(JiFenValue) FROM HY_CardValueOpLog GROUP BY CardCode");

        // Caches all wrong (as after loading data), then all right (every later start).
        qint64 statements = 0;
        CardRebuildCounts written;
        Pair stale;
        for (int round = 0; round < 3; ++round) {
            staleCaches(*db);
            db->resetCounts();
            const double s = timeMs([&] { written = rebuildCardBalances(*db, QStringLiteral("01")); });
            const double b = timeMs([&] { bareAggregate(bare.db(), caseBlind); });
            stale.subjectMs = round == 0 ? s : qMin(stale.subjectMs, s);
            stale.baselineMs = round == 0 ? b : qMin(stale.baselineMs, b);
            stale.subjectRuns << s;
            stale.baselineRuns << b;
            statements = db->statementCount();
        }
        report(QStringLiteral("rebuild, every card written"), driver, stale, 2.5,
               QStringLiteral("%1 statements, %2 rows written").arg(statements).arg(written.total()));
        // The steady rebuild, counted.
        const auto steady = [&] {
            db->resetCounts();
            written = rebuildCardBalances(*db, QStringLiteral("01"));
            statements = db->statementCount();
        };
        const auto counted = [&] { return QStringLiteral("%1 statements, %2 rows written").arg(statements).arg(written.total()); };
        const Pair settled = measurePair(4, steady, [&] { bareAggregate(bare.db(), caseBlind); });
        report(QStringLiteral("rebuild, caches right"), driver, settled, 2.0, counted());
        const Pair groupedPair = measurePair(5, steady, [&] { bareAggregate(bare.db(), grouped); });
        report(QStringLiteral("caches right, vs one grouped read"), driver, groupedPair, 2.0, counted());

        measureWaits(*db, t->params(), cards, false);
        measureWaits(*db, t->params(), cards, true);
    }

    // Statements as the data grows: the same number at every size.
    for (DbDriver driver : benchDrivers()) {
        QStringList counts;
        QSet<qint64> distinct;
        for (int n : {10, 100, 1000, 10000}) {
            auto t = freshDb(driver);
            auto db = t->connect();
            applySchemas(*db, test::TestDb::headOfficeSchemas());
            fillCardLog(*db, n, n * 20);
            db->resetCounts();
            rebuildCardBalances(*db, QStringLiteral("01"));
            counts << QStringLiteral("%1 cards: %2").arg(n).arg(db->statementCount());
            distinct << db->statementCount();
        }
        noteGoal(QStringLiteral("%1 statements per rebuild (caches wrong): %2 (goal: the same at every size)")
                     .arg(driverName(driver), counts.join(QStringLiteral(", "))),
                 distinct.size() == 1);
    }
    return exitCode();
}
