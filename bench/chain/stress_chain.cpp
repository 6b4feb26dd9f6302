// A chain on one head office, under load and killed at random: N stores
// (each its own PostgreSQL database) of W workstations each, every
// workstation a process of its own recharging and paying with 20 cards
// that the whole chain shares, through the unit of work over its store and
// the head office. Workstations are killed at random and started again;
// half of the kills land while the workstation stands between its PREPARE
// TRANSACTION and its last COMMIT PREPARED. At the end every store runs its
// recovery, and every operation is looked up on both sides: whole, absent
// or torn (on one side only). Before the load, one workstation alone
// measures the card commit. Each operation's time, whatever came of it, is
// journalled: the longest and how many took longer than the bound on a
// held row are printed, with the operations that gave up on a held row
// (the cashier's message) and those tried again after their own store's
// recovery. Each head-office statement of a live commit is bounded as a
// whole, also one queued behind live commits of the same card (20 cards
// for the whole chain); an operation that gave up, had its store's
// recovery run and waited again takes up to twice the bound and the
// recovery's time, and the first operations of 250 workstations starting
// at once on one machine take longer than that: run it once without kills
// (--kill-every-ms 100000000) to tell these apart from held rows.
//
// Not a test: a tool run by hand against a throwaway server that takes
// (stores x workstations x 2 + 50) connections and as many prepared
// transactions:
//   stress_chain --pg "host=127.0.0.1 port=5432 user=postgres" \
//                --stores 50 --workstations 5 --seconds 180
#include "bench/BenchCommon.h"
#include "bench/CardLogData.h"
#include "core/Clock.h"
#include "core/CrossDbTransaction.h"
#include "core/HeldRow.h"
#include "core/OperatorSession.h"
#include "core/Schema.h"
#include "members/CardRecharge.h"
#include "members/CardStore.h"
#include "stock/FinanceLedger.h"
#include "tests/fixtures/OperatorRow.h"
#include "tests/fixtures/TestDb.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSqlRecord>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <map>
#include <unistd.h>

using namespace lumba;
using namespace lumba::members;

namespace {

constexpr int kCards = 20;
const QString kPrefix = QStringLiteral("lumba_chain_");

QString headOfficeName()
{
    return kPrefix + QStringLiteral("ho");
}

QString storeName(int store)
{
    return kPrefix + QStringLiteral("s%1").arg(store, 2, 10, QLatin1Char('0'));
}

QString cardCode(int i)
{
    return QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0'));
}

OperatorSession cashier(int store)
{
    return test::operatorOf(QStringLiteral("%1").arg(store, 2, 10, QLatin1Char('0')), QStringLiteral("分店%1").arg(store),
                            QStringLiteral("收银员"));
}

// ---- One workstation ----

// Set by SIGUSR1: die at the next step between the first prepare and the
// last commit.
std::atomic<bool> g_dieAtStep{false};

void onUsr1(int)
{
    g_dieAtStep = true;
}

// The workstation's journal: "B key" before a commit, "D key ms" once it is
// reported done, "F key" when it failed, "K key step" just before it kills
// itself at a step. Written straight to the file, so that a kill loses none.
class Journal
{
public:
    explicit Journal(const QString &path) : m_fd(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND, 0644)) {}
    ~Journal() { ::close(m_fd); }
    void line(const QString &text)
    {
        const QByteArray b = (text + QLatin1Char('\n')).toUtf8();
        [[maybe_unused]] const auto n = ::write(m_fd, b.constData(), size_t(b.size()));
    }

private:
    int m_fd;
};

// A settlement paid by card: the card's balance goes down by one
// conditional update (never below 0), its log row on the head office, the
// bill's payment booked at the store. False when the balance is short.
bool payByCard(CrossDbTransaction &work, const QString &card, const Money &amount, const QString &key, int store)
{
    Db &ho = work.headOffice();
    const auto before = ho.row(QStringLiteral("UPDATE HY_Member SET MoneyOrTimes = ROUND(MoneyOrTimes - CAST(? AS NUMERIC), 4) "
                                              "WHERE CardCode = ? AND MoneyOrTimes >= CAST(? AS NUMERIC) "
                                              "RETURNING MoneyOrTimes"),
                               {amount.toString(), card, amount.toString()});
    if (!before)
        return false;
    const QString now = before->value(0).toString();
    const QString hotel = QStringLiteral("%1").arg(store, 2, 10, QLatin1Char('0'));
    ho.exec(QStringLiteral("INSERT INTO HY_CardValueOpLog (CardOpLsh, HotelID, CardCode, CardGroupID, OpTypeFlag, OldCardValue, "
                           "CardValue, NowCardValue, CKSN, CreateDate, CreateTime, Operator, isAudit, isTransfer) "
                           "VALUES (?, ?, ?, 'IdCard', 'XF', ROUND(CAST(? AS NUMERIC) + CAST(? AS NUMERIC), 4), ?, ?, ?, "
                           "'2026-12-16', '10:00', '收银员', 'y', 'n')"),
            {QStringLiteral("P") + key, hotel, card, now, amount.toString(), amount.toString(), now, QStringLiteral("P") + key});
    work.store().exec(QStringLiteral("INSERT INTO CW_BookOfAccount (OpLsh, HotelID, AccountID, AccountName, MoneyIn, MoneyOut, "
                                     "Balance, InOutTypeID, InOutTypeName, CreateDate, CreateTime, Operator, OpLog, LinkBillID) "
                                     "VALUES (?, ?, 'IdCard', '充值卡', CAST(? AS NUMERIC), 0, 0, 'XF', '刷卡结帐', "
                                     "'2026-12-16', '10:00', '收银员', ?, ?)"),
                      {QStringLiteral("P") + key, hotel, amount.toString(), card, QStringLiteral("P") + key});
    return true;
}

DbParams paramsOf(const QString &database)
{
    return test::postgresParams(database);
}

// Runs operations until the deadline (epoch ms); alone, records the time of
// each commit into `timings` instead of a journal line.
int workstation(int store, int ws, qint64 deadline, const QString &journalPath, int aloneOps, int recoverEveryMs)
{
    std::signal(SIGUSR1, onUsr1);
    Db storeDb(QStringLiteral("store"));
    Db ho(QStringLiteral("ho"));
    if (!storeDb.open(paramsOf(storeName(store))) || !ho.open(paramsOf(headOfficeName()))) {
        std::fprintf(stderr, "workstation %d/%d: no connection\n", store, ws);
        return 2;
    }
    // At its start, as the program does when it reaches the head office.
    recoverPreparedCommits(storeDb, ho);
    // The load begins once every workstation has started: the deadline is
    // written then (a path instead of a number: wait for the file).
    if (aloneOps == 0 && deadline == 0) {
        QFile go(QDir(QFileInfo(journalPath).path()).filePath(QStringLiteral("go")));
        while (!go.exists())
            QThread::msleep(100);
        QThread::msleep(50);
        go.open(QIODevice::ReadOnly);
        deadline = go.readAll().trimmed().toLongLong();
    }
    Journal journal(journalPath);
    const OperatorSession op = cashier(store);
    FixedClock clock(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    const stock::FinanceLedger ledger;
    auto *rng = QRandomGenerator::global();
    QList<qint64> commitUs, operationUs;
    const QString tag = QStringLiteral("%1_%2_%3_").arg(store).arg(ws).arg(::getpid());
    // The program's recovery timer.
    QElapsedTimer sinceRecovery;
    sinceRecovery.start();
    for (int n = 0;; ++n) {
        if (aloneOps > 0 ? n >= aloneOps : QDateTime::currentMSecsSinceEpoch() >= deadline)
            break;
        if (sinceRecovery.elapsed() >= recoverEveryMs) {
            recoverPreparedCommits(storeDb, ho);
            sinceRecovery.restart();
        }
        const QString key = tag + QString::number(n);
        const QString card = cardCode(1 + int(rng->bounded(kCards)));
        const bool recharge = rng->bounded(2) == 0;
        const QString journalKey = (recharge ? QStringLiteral("R") : QStringLiteral("P")) + key;
        QElapsedTimer op_t;
        op_t.start();
        // One try of the operation, as the program runs it: false when
        // there was nothing to do (no card, balance short).
        const auto attempt = [&]() -> bool {
            CrossDbTransaction work(storeDb, ho);
            if (recharge) {
                const auto c = CardStore(ho).card(card);
                if (!c || postRecharge(work, ledger,
                                           bench::storedValueRecharge(*c, QStringLiteral("S") + key, QStringLiteral("R") + key,
                                                                      QStringLiteral("2026-12-16"), QStringLiteral("2030-01-01")),
                                           op, clock).status != RechargeStatus::Done)
                    return false;
            } else if (!payByCard(work, card, Money::fromYuan(1 + int(rng->bounded(30))), key, store)) {
                return false;
            }
            work.setProbe([&](CrossDbTransaction::Step s) {
                if (!g_dieAtStep)
                    return;
                // One of the steps between the first prepare and the last
                // commit: the first at half of these kills, each later one
                // at half of the rest.
                if (s != CrossDbTransaction::Step::StoreCommitted && rng->bounded(2) == 0)
                    return;
                journal.line(QStringLiteral("K %1 %2").arg(journalKey).arg(int(s)));
                ::raise(SIGKILL);
            });
            journal.line(QStringLiteral("B ") + journalKey);
            QElapsedTimer t;
            t.start();
            work.commit();
            commitUs << t.nsecsElapsed() / 1000;
            operationUs << op_t.nsecsElapsed() / 1000;
            journal.line(QStringLiteral("D %1 %2").arg(journalKey).arg(t.nsecsElapsed() / 1000));
            return true;
        };
        try {
            try {
                attempt();
            } catch (const DbError &e) {
                // A row held by an unfinished commit: the store's recovery
                // runs at once and, when it finished one of its own, the
                // operation is tried once more (as the program does).
                if (!isHeldRowTimeout(e) || !recoverHeldRows(storeDb, ho))
                    throw;
                journal.line(QStringLiteral("Y ") + journalKey);
                attempt();
            }
        } catch (const DbError &e) {
            journal.line(isHeldRowTimeout(e) ? QStringLiteral("H ") + journalKey
                                             : QStringLiteral("F %1 %2").arg(journalKey, e.message().simplified()));
        }
        // How long the cashier stood at this operation, whatever came of it.
        journal.line(QStringLiteral("T %1 %2").arg(journalKey).arg(op_t.elapsed()));
    }
    if (aloneOps > 0) {
        const auto pct = [](QList<qint64> v, double p) {
            std::sort(v.begin(), v.end());
            return v.isEmpty() ? 0.0 : double(v.at(std::min<qsizetype>(v.size() - 1, qsizetype(p * double(v.size()))))) / 1000.0;
        };
        std::printf("one workstation alone, %lld operations: card commit p50 %.2f ms, p99 %.2f ms; "
                    "whole operation p50 %.2f ms, p99 %.2f ms\n",
                    static_cast<long long>(commitUs.size()), pct(commitUs, 0.5), pct(commitUs, 0.99), pct(operationUs, 0.5),
                    pct(operationUs, 0.99));
    }
    return 0;
}

// ---- The chain ----

bool admin(const QString &sql)
{
    QString error;
    if (test::pgAdminExec(sql, &error))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(error));
    return false;
}

void makeChain(int stores)
{
    {
        // What an earlier run left.
        Db server(QStringLiteral("setup-server"));
        if (!server.open(paramsOf(QStringLiteral("postgres"))))
            qFatal("the server did not open");
        // A database that holds prepared transactions cannot be dropped:
        // they go first (ids of the form the unit of work makes only).
        static const QRegularExpression ours(QStringLiteral("^lumba_[0-9a-f_]+$"));
        for (const QSqlRecord &r : server.rows(QStringLiteral("SELECT gid, database FROM pg_prepared_xacts"))) {
            Db db(QStringLiteral("setup-leftover"));
            if (ours.match(r.value(0).toString()).hasMatch() && db.open(paramsOf(r.value(1).toString())))
                db.exec(QStringLiteral("ROLLBACK PREPARED '%1'").arg(r.value(0).toString()));
        }
        for (const QSqlRecord &r : server.rows(QStringLiteral("SELECT datname FROM pg_database WHERE substr(datname, 1, ?) = ?"),
                                               {int(kPrefix.size()), kPrefix}))
            admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(r.value(0).toString()));
    }
    admin(QStringLiteral("CREATE DATABASE %1").arg(headOfficeName()));
    {
        Db ho(QStringLiteral("setup-ho"));
        if (!ho.open(paramsOf(headOfficeName())))
            qFatal("head office did not open");
        applySchemas(ho, test::TestDb::headOfficeSchemas());
        Db::Transaction tx(ho);
        for (int i = 1; i <= kCards; ++i)
            ho.exec(QStringLiteral("INSERT INTO HY_Member (CardCode, CardFaceID, CardGroupID, CardTypeID, CardTypeName, ClientName, "
                                   "MoneyOrTimes, CzSumMoney, HotelID, isBlankOut, EndDate) VALUES (?, ?, 'IdCard', '01', "
                                   "'金卡', '会员', 0, 0, '01', 'n', '2030-01-01')"),
                    {cardCode(i), cardCode(i)});
        tx.commit();
    }
    // The first store is made by the schema; the others are copies of it
    // made before any commit (each makes its own identity at its first).
    const QString first = storeName(1);
    admin(QStringLiteral("CREATE DATABASE %1").arg(first));
    {
        Db db(QStringLiteral("setup-store"));
        if (!db.open(paramsOf(first)))
            qFatal("store did not open");
        applySchemas(db, test::TestDb::storeSchemas());
    }
    for (int s = 2; s <= stores; ++s)
        admin(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(storeName(s), first));
}

struct Worker
{
    int store = 0;
    int ws = 0;
    int incarnation = 0;
    qint64 startedAt = 0;
    std::unique_ptr<QProcess> process;
    QString journal;
};

struct Figures
{
    qint64 begun = 0, done = 0, failed = 0, whole = 0, absent = 0, torn = 0, tornDone = 0, doneNotWhole = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser args;
    args.addHelpOption();
    args.addOption({QStringLiteral("pg"), QStringLiteral("The server, as LUMBA_TEST_PG."), QStringLiteral("conninfo")});
    args.addOption({QStringLiteral("stores"), QStringLiteral("Stores."), QStringLiteral("n"), QStringLiteral("50")});
    args.addOption({QStringLiteral("workstations"), QStringLiteral("Workstations per store."), QStringLiteral("n"), QStringLiteral("5")});
    args.addOption({QStringLiteral("seconds"), QStringLiteral("Length of the load."), QStringLiteral("s"), QStringLiteral("180")});
    args.addOption({QStringLiteral("kill-every-ms"), QStringLiteral("Mean time between kills."), QStringLiteral("ms"), QStringLiteral("250")});
    args.addOption({QStringLiteral("alone-ops"), QStringLiteral("Operations of the lone workstation."), QStringLiteral("n"), QStringLiteral("500")});
    args.addOption({QStringLiteral("recover-every-ms"), QStringLiteral("Each workstation's recovery timer (the program's: 60000)."),
                    QStringLiteral("ms"), QStringLiteral("60000")});
    args.addOption({QStringLiteral("workdir"), QStringLiteral("Folder for the journals."), QStringLiteral("dir")});
    args.addOption({QStringLiteral("workstation"), QStringLiteral("(internal) store,ws,deadline,journal,aloneOps,recoverMs"),
                    QStringLiteral("params")});
    args.process(app);
    if (args.isSet(QStringLiteral("pg")))
        qputenv("LUMBA_TEST_PG", args.value(QStringLiteral("pg")).toUtf8());
    if (qEnvironmentVariableIsEmpty("LUMBA_TEST_PG"))
        qFatal("a PostgreSQL server is needed: --pg or LUMBA_TEST_PG");
    if (args.isSet(QStringLiteral("workstation"))) {
        const QStringList w = args.value(QStringLiteral("workstation")).split(QLatin1Char(','));
        return workstation(w.value(0).toInt(), w.value(1).toInt(), w.value(2).toLongLong(), w.value(3), w.value(4).toInt(),
                           w.value(5).toInt());
    }

    const int stores = args.value(QStringLiteral("stores")).toInt();
    const int perStore = args.value(QStringLiteral("workstations")).toInt();
    const int seconds = args.value(QStringLiteral("seconds")).toInt();
    const int killEvery = args.value(QStringLiteral("kill-every-ms")).toInt();
    const QString dir = args.isSet(QStringLiteral("workdir")) ? args.value(QStringLiteral("workdir"))
                                                             : QDir::temp().filePath(QStringLiteral("lumba-chain"));
    QDir().mkpath(dir);
    for (const QString &f : QDir(dir).entryList({QStringLiteral("*.log")}))
        QFile::remove(QDir(dir).filePath(f));

    std::printf("chain: %d stores x %d workstations, %d s, a kill every %d ms on average, recovery every %s ms\n", stores,
                perStore, seconds, killEvery, qPrintable(args.value(QStringLiteral("recover-every-ms"))));
    std::fflush(stdout);
    makeChain(stores);
    const QString self = QCoreApplication::applicationFilePath();

    // One workstation alone first.
    {
        QProcess alone;
        alone.setProcessChannelMode(QProcess::ForwardedChannels);
        alone.start(self, {QStringLiteral("--workstation"),
                           QStringLiteral("1,0,0,%1,%2,60000").arg(QDir(dir).filePath(QStringLiteral("alone.log")),
                                                                   args.value(QStringLiteral("alone-ops")))});
        alone.waitForFinished(-1);
    }

    // Workstations wait for the "go" file that holds the deadline: starting
    // 250 programs takes a while on a busy machine.
    qint64 deadline = 0;
    QFile::remove(QDir(dir).filePath(QStringLiteral("go")));
    std::vector<Worker> workers;
    const auto launch = [&](Worker &w) {
        w.journal = QDir(dir).filePath(QStringLiteral("w%1_%2_%3.log").arg(w.store).arg(w.ws).arg(w.incarnation++));
        w.startedAt = QDateTime::currentMSecsSinceEpoch();
        w.process = std::make_unique<QProcess>();
        w.process->setStandardOutputFile(QProcess::nullDevice());
        w.process->setStandardErrorFile(QDir(dir).filePath(QStringLiteral("w%1_%2.err").arg(w.store).arg(w.ws)), QIODevice::Append);
        w.process->start(self, {QStringLiteral("--workstation"),
                                QStringLiteral("%1,%2,%3,%4,0,%5")
                                    .arg(w.store)
                                    .arg(w.ws)
                                    .arg(0)
                                    .arg(w.journal, args.value(QStringLiteral("recover-every-ms")))});
    };
    for (int s = 1; s <= stores; ++s)
        for (int i = 1; i <= perStore; ++i) {
            workers.push_back({s, i, 0, 0, nullptr, {}});
            launch(workers.back());
        }
    deadline = QDateTime::currentMSecsSinceEpoch() + qint64(seconds) * 1000;
    {
        QFile go(QDir(dir).filePath(QStringLiteral("go.tmp")));
        go.open(QIODevice::WriteOnly);
        go.write(QByteArray::number(deadline));
        go.close();
        go.rename(QDir(dir).filePath(QStringLiteral("go")));
    }
    auto *rng = QRandomGenerator::global();
    qint64 randomKills = 0, stepKillsAsked = 0, restarts = 0;
    qint64 nextKill = QDateTime::currentMSecsSinceEpoch() + rng->bounded(2 * killEvery);
    while (QDateTime::currentMSecsSinceEpoch() < deadline - 2000) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        if (now >= nextKill) {
            nextKill = now + rng->bounded(2 * killEvery);
            Worker &w = workers[rng->bounded(quint32(workers.size()))];
            // Not while it starts: its signal handler must be set.
            if (w.process->state() == QProcess::Running && now - w.startedAt > 3000) {
                if (rng->bounded(2) == 0) {
                    ::kill(pid_t(w.process->processId()), SIGKILL);
                    ++randomKills;
                } else {
                    ::kill(pid_t(w.process->processId()), SIGUSR1);
                    ++stepKillsAsked;
                }
            }
        }
        for (Worker &w : workers)
            if (w.process->state() == QProcess::NotRunning) {
                ++restarts;
                launch(w);
            }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    // Every store's recovery, as the programs of the killed workstations
    // would run it at their next start, until no owner lock is left busy.
    // No workstation waits for it: a row a killed one's prepared
    // transaction holds is given up on after the bound.
    std::vector<std::unique_ptr<Db>> recoveryDbs;
    for (int s = 1; s <= stores; ++s) {
        recoveryDbs.push_back(std::make_unique<Db>(QStringLiteral("rec-store-%1").arg(s)));
        recoveryDbs.back()->open(paramsOf(storeName(s)));
    }
    Db recoveryHo(QStringLiteral("rec-ho"));
    recoveryHo.open(paramsOf(headOfficeName()));
    qint64 recovered = 0;
    const auto recoverAll = [&] {
        bool busy = false;
        for (auto &db : recoveryDbs) {
            const PreparedRecovery r = recoverPreparedCommits(*db, recoveryHo);
            recovered += r.committed.size() + r.rolledBack.size();
            busy = busy || !r.leftBusy.isEmpty() || !r.unresolved.isEmpty();
        }
        return busy;
    };
    QElapsedTimer ending;
    ending.start();
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        const bool running = std::any_of(workers.begin(), workers.end(),
                                         [](const Worker &w) { return w.process->state() != QProcess::NotRunning; });
        if (!running || ending.elapsed() > 300000)
            break;
        recoverAll();
        QThread::msleep(200);
    }
    qint64 stuck = 0;
    for (Worker &w : workers)
        if (w.process->state() != QProcess::NotRunning) {
            ++stuck;
            std::printf("workstation %d/%d still running at the end: killed\n", w.store, w.ws);
            w.process->kill();
            w.process->waitForFinished();
        }
    for (int pass = 0; pass < 100 && recoverAll(); ++pass)
        QThread::msleep(100);

    // The journals: what each workstation began, was told done, or failed.
    std::map<int, QSet<QString>> begunByStore;
    QSet<QString> done, failed, held;
    qint64 retriedAfterRecovery = 0, longestMs = 0, timed = 0, overBound = 0, overTwice = 0;
    qint64 stepKills = 0, stepKillsPrepared = 0;
    for (const QString &f : QDir(dir).entryList({QStringLiteral("w*.log")})) {
        QFile file(QDir(dir).filePath(f));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const int store = f.mid(1).section(QLatin1Char('_'), 0, 0).toInt();
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            const QString key = line.section(QLatin1Char(' '), 1, 1);
            if (line.startsWith(QLatin1String("B ")))
                begunByStore[store].insert(key);
            else if (line.startsWith(QLatin1String("D ")))
                done.insert(key);
            else if (line.startsWith(QLatin1String("F ")))
                failed.insert(key);
            else if (line.startsWith(QLatin1String("H ")))
                held.insert(key);
            else if (line.startsWith(QLatin1String("Y ")))
                ++retriedAfterRecovery;
            else if (line.startsWith(QLatin1String("T "))) {
                const qint64 ms = line.section(QLatin1Char(' '), 2, 2).toLongLong();
                longestMs = std::max(longestMs, ms);
                ++timed;
                if (ms > kHeldRowWaitMs)
                    ++overBound;
                if (ms > 2 * kHeldRowWaitMs + 1000)
                    ++overTwice;
            }
            else if (line.startsWith(QLatin1String("K "))) {
                ++stepKills;
                ++stepKillsPrepared;
            }
        }
    }
    Figures fig;
    Db ho(QStringLiteral("check-ho"));
    ho.open(paramsOf(headOfficeName()));
    QSet<QString> atHeadOffice;
    // A payment's row is found by its key, a recharge's by its memo (its
    // key is drawn when it is written).
    for (const QSqlRecord &r : ho.rows(QStringLiteral("SELECT CardOpLsh, Memo FROM HY_CardValueOpLog"))) {
        atHeadOffice.insert(r.value(0).toString());
        atHeadOffice.insert(r.value(1).toString());
    }
    qint64 preparedLeft = ho.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_xacts")).toLongLong();
    for (auto &[store, begun] : begunByStore) {
        Db st(QStringLiteral("check-store"));
        st.open(paramsOf(storeName(store)));
        QSet<QString> atStore;
        for (const QSqlRecord &r : st.rows(QStringLiteral("SELECT LinkBillID FROM CW_BookOfAccount")))
            atStore.insert(r.value(0).toString());
        for (const QString &key : begun) {
            // A recharge is "R..." in the journal, its card log row's memo "R...",
            // its store journal "S..."; a payment is "P..." on both sides.
            const bool isRecharge = key.startsWith(QLatin1Char('R'));
            const bool s = atStore.contains(isRecharge ? QStringLiteral("S") + key.mid(1) : key);
            const bool h = atHeadOffice.contains(key);
            ++fig.begun;
            if (s && h)
                ++fig.whole;
            else if (!s && !h)
                ++fig.absent;
            else {
                ++fig.torn;
                if (done.contains(key))
                    ++fig.tornDone;
                std::printf("torn: %s (store %d: %s, head office: %s)\n", qPrintable(key), store, s ? "yes" : "no",
                            h ? "yes" : "no");
            }
            if (done.contains(key) && !(s && h))
                ++fig.doneNotWhole;
        }
    }
    fig.done = done.size();
    fig.failed = failed.size();
    // Card balances against their log.
    const qint64 badCards =
        ho.scalar(QStringLiteral("SELECT COUNT(*) FROM HY_Member m WHERE m.MoneyOrTimes <> COALESCE((SELECT SUM(CASE "
                                 "WHEN l.OpTypeFlag = 'CZ' THEN l.CardValue ELSE -l.CardValue END) FROM HY_CardValueOpLog l "
                                 "WHERE l.CardCode = m.CardCode), 0)"))
            .toLongLong();
    std::printf("operations committed or tried: %lld (reported done %lld, failed %lld)\n", static_cast<long long>(fig.begun),
                static_cast<long long>(fig.done), static_cast<long long>(fig.failed));
    std::printf("waits: %lld operations timed, the longest %lld ms; longer than the %d ms bound on a held row: %lld, "
                "longer than a wait, a recovery and a second wait (%d ms): %lld; gave up on a held row (told the "
                "cashier): %lld; tried again after the store's own recovery: %lld\n",
                static_cast<long long>(timed), static_cast<long long>(longestMs), kHeldRowWaitMs,
                static_cast<long long>(overBound), 2 * kHeldRowWaitMs + 1000, static_cast<long long>(overTwice),
                static_cast<long long>(held.size()), static_cast<long long>(retriedAfterRecovery));
    std::printf("kills: %lld (%lld at random moments, %lld between PREPARE TRANSACTION and the last COMMIT PREPARED; "
                "%lld asked for that were not reached before the workstation's end), restarts %lld\n",
                static_cast<long long>(randomKills + stepKills), static_cast<long long>(randomKills),
                static_cast<long long>(stepKillsPrepared), static_cast<long long>(stepKillsAsked - stepKills),
                static_cast<long long>(restarts));
    std::printf("whole %lld, absent on both sides %lld, torn %lld (reported done: %lld), reported done but not whole %lld\n",
                static_cast<long long>(fig.whole), static_cast<long long>(fig.absent), static_cast<long long>(fig.torn),
                static_cast<long long>(fig.tornDone), static_cast<long long>(fig.doneNotWhole));
    std::printf("finished by the final recovery: %lld; prepared transactions left on the server: %lld; "
                "cards whose balance differs from their log: %lld\n",
                static_cast<long long>(recovered), static_cast<long long>(preparedLeft), static_cast<long long>(badCards));
    return fig.torn == 0 && fig.doneNotWhole == 0 && preparedLeft == 0 && badCards == 0 && stuck == 0 && overTwice == 0 ? 0
                                                                                                                     : 1;
}
