// A card operation writes the head office and the store through one unit of
// work: on one database, on two SQLite files, on two PostgreSQL databases
// and on a SQLite store with a PostgreSQL head office, the two sides commit
// together or not at all, also when the committing program dies halfway.
#include "core/CrossDbTransaction.h"
#include "core/Schema.h"
#include "tests/fixtures/CrossDbPair.h"
#include "tests/fixtures/TestDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QUuid>

#include <unistd.h>

using namespace lumba;
using namespace lumba::test;

namespace {

// Creates the paired databases and gives them tables. The store side gets the core schema and
// StoreProbe. The head office gets HeadProbe. Every test reads these three tables later.
std::unique_ptr<Pair> makePair(Pairing pairing, const TestDb &t)
{
    auto p = makePairDatabases(pairing, t);
    // The tables: the store's (with the decision record) and a probe
    // table on each side.
    auto c = p->connect(QStringLiteral("setup"));
    // The core schema goes on the store connection only. The later checks on Sys_CommitDecision
    // and on the decision outcomes read that table through the store connection.
    applySchemas(*c.store, {coreSchema()});
    c.store->exec(QStringLiteral("CREATE TABLE StoreProbe (k TEXT PRIMARY KEY, v INTEGER)"));
    // With two SQLite files the head-office table is created through the store connection under
    // the zd. prefix. The other pairings create it through ho(). This is why the checks pick
    // zd.HeadProbe whenever the connection's schema is not empty.
    if (pairing == Pairing::TwoSqliteFiles)
        c.store->exec(QStringLiteral("CREATE TABLE zd.HeadProbe (k TEXT PRIMARY KEY, v INTEGER)"));
    else
        c.ho().exec(QStringLiteral("CREATE TABLE HeadProbe (k TEXT PRIMARY KEY, v INTEGER)"));
    return p;
}

// The table name is formatted straight into the SQL, so callers pass only the fixed probe and
// system table names.
int rowCount(Db &db, const QString &table)
{
    // COUNT(*) comes back as one value. toInt() turns it into the row count, which is 0 for an
    // empty table.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

// The writes of one operation: one row on each side.
void writeBoth(CrossDbTransaction &work, const QString &key)
{
    // The key is a bound parameter. The head-office table name comes from headOfficeTable(), which
    // lets the same insert serve every pairing.
    work.store().exec(QStringLiteral("INSERT INTO StoreProbe (k, v) VALUES (?, 1)"), {key});
    work.headOffice().exec(QStringLiteral("INSERT INTO %1 (k, v) VALUES (?, 1)").arg(work.headOfficeTable(QStringLiteral("HeadProbe"))),
                           {key});
}

// The child program: writes both sides and dies at the given step.
int childProcess(const QString &stepName)
{
    // The pair is rebuilt from environment variables set by the parent (startChild or
    // killedProgramRecovered). The child then opens its own connections to the same databases.
    Pair p;
    p.pairing = Pairing(qEnvironmentVariableIntValue("LUMBA_CHILD_PAIRING"));
    p.storeParams.driver = driverFromKey(qEnvironmentVariable("LUMBA_CHILD_STORE_DRIVER"));
    p.storeParams.name = qEnvironmentVariable("LUMBA_CHILD_STORE_NAME");
    // A PostgreSQL store gets full connection parameters from postgresParams(). A SQLite store
    // keeps only the driver and the file name read above.
    if (p.storeParams.driver == DbDriver::Postgres)
        p.storeParams = postgresParams(p.storeParams.name);
    // The head-office parameters are always built as PostgreSQL, whatever the pairing.
    p.headOfficeParams = postgresParams(qEnvironmentVariable("LUMBA_CHILD_HO_NAME"));
    // The step arrives as its integer value in the second command-line argument and is cast back
    // to the enum.
    const CrossDbTransaction::Step dieAt = CrossDbTransaction::Step(stepName.toInt());
    // killedProgramRecovered does not set a key, so its child writes under "K".
    const QString key = qEnvironmentVariable("LUMBA_CHILD_KEY", QStringLiteral("K"));
    // "pause": stands at the step a while (other stores' recoveries run
    // meanwhile) and then commits; otherwise dies there.
    const bool pause = qEnvironmentVariable("LUMBA_CHILD_MODE") == QLatin1String("pause");
    try {
        auto c = p.connect(QStringLiteral("child"));
        CrossDbTransaction work(*c.store, c.ho(), c.schema);
        writeBoth(work, key);
        // The probe is installed after both writes, so it only fires during commit(). Each step
        // passes through it, and only the chosen step acts.
        work.setProbe([dieAt, pause](CrossDbTransaction::Step s) {
            if (s != dieAt)
                return;
            // Pause mode sleeps 300 ms at the step and then lets the commit carry on. This gives
            // the parent's recovery loops time to run against a live, half-finished commit.
            if (pause)
                QThread::msleep(300);
            else
                ::_exit(3);
        });
        work.commit();
    } catch (const DbError &e) {
        // The message goes to stderr, which killsAtEachStepWithThreeStores prints when a child's
        // exit code is not the expected one.
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}

// Another store of the chain on the pair's head office: a database of its
// own, of the pair's store kind, with the same tables.
struct OtherStore
{
    // Connection parameters for this store, whichever driver it uses.
    DbParams params;
    // Set only for a PostgreSQL store. An empty name means the destructor drops nothing, and a
    // SQLite file is simply left in the test directory.
    QString pgName;
    ~OtherStore()
    {
        // WITH (FORCE) drops the database even if connections to it are still open.
        if (!pgName.isEmpty())
            pgAdminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgName));
    }
};

// Gives the extra store the same driver as the pair's store. A SQLite store is a new file in the
// TestDb directory, and a PostgreSQL store is a newly created database. It gets the core schema
// and StoreProbe but no HeadProbe, because all stores share the pair's head office.
std::unique_ptr<OtherStore> makeOtherStore(const Pair &p, const TestDb &t, const QString &tag)
{
    auto o = std::make_unique<OtherStore>();
    if (p.storeParams.driver == DbDriver::Sqlite) {
        o->params.driver = DbDriver::Sqlite;
        o->params.name = QDir(t.dir()).filePath(tag + QStringLiteral(".db"));
    } else {
        // QUuid::Id128 gives 32 hex digits with no braces or hyphens. The first 12 make the
        // database name unique per call, as "lumba_st_" plus 12 hex characters.
        o->pgName = QStringLiteral("lumba_st_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        QString error;
        // If creation fails, a DbError carrying the server's error text is thrown. The OtherStore
        // already has its pgName set, so its destructor will still try the drop.
        if (!pgAdminExec(QStringLiteral("CREATE DATABASE %1").arg(o->pgName), &error))
            throw DbError(error);
        o->params = postgresParams(o->pgName);
    }
    // A short-lived connection used only to set up the tables. It goes out of scope when the
    // function returns.
    Db db(QStringLiteral("setup-") + tag);
    if (!db.open(o->params))
        throw DbError(QStringLiteral("store did not open"));
    applySchemas(db, {coreSchema()});
    db.exec(QStringLiteral("CREATE TABLE StoreProbe (k TEXT PRIMARY KEY, v INTEGER)"));
    return o;
}

// The pair with its store replaced by another store of the chain.
Pair storeOf(const Pair &p, const DbParams &store)
{
    // Only the pairing and the two parameter sets are copied into the new Pair.
    Pair q;
    q.pairing = p.pairing;
    q.storeParams = store;
    q.headOfficeParams = p.headOfficeParams;
    return q;
}

// A child program on a store of the chain: writes both sides under the key
// and dies at the step (or stands there a while and commits, "pause").
std::unique_ptr<QProcess> startChild(const Pair &p, const DbParams &store, const QString &key,
                                     CrossDbTransaction::Step step, const QString &mode = {})
{
    // The child inherits the parent's environment, so whatever that environment holds for reaching
    // the database server carries over. The LUMBA_CHILD_* variables below tell it which pair to
    // rebuild.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LUMBA_CHILD_PAIRING"), QString::number(int(p.pairing)));
    env.insert(QStringLiteral("LUMBA_CHILD_STORE_DRIVER"), driverKey(store.driver));
    env.insert(QStringLiteral("LUMBA_CHILD_STORE_NAME"), store.name);
    env.insert(QStringLiteral("LUMBA_CHILD_HO_NAME"), p.pgHeadOffice);
    env.insert(QStringLiteral("LUMBA_CHILD_KEY"), key);
    // An empty mode makes the child die at the step. "pause" makes it wait there and then commit.
    env.insert(QStringLiteral("LUMBA_CHILD_MODE"), mode);
    auto child = std::make_unique<QProcess>();
    child->setProcessEnvironment(env);
    // Starts this same test executable again. main() sends "--child <step>" to childProcess(). The
    // caller must wait for the process, because it is started but not awaited here.
    child->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), QString::number(int(step))});
    return child;
}

// Unlike rowCount(), this counts only the rows under one key. Several runs share a table, so each
// run's rows must be checked apart from the others.
int keyCount(Db &db, const QString &table, const QString &key)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE k = ?").arg(table), {key}).toInt();
}

// Prepared transactions on the head office whose id names the store.
int preparedOfStore(Db &headOffice, Db &store)
{
    // If storeIdentity gives an empty string, the store is treated as having nothing prepared.
    const QString uid = storeIdentity(store, false);
    if (uid.isEmpty())
        return 0;
    // Prepared-transaction ids that belong to this store start with "lumba_<identity>_". Only that
    // leading part is compared.
    const QString prefix = QStringLiteral("lumba_") + uid + QLatin1Char('_');
    // substr takes the first prefix.size() characters of each gid. For example, an identity of 8
    // characters gives a 15-character prefix, compared against gid characters 1 to 15. Only rows
    // of the current database are counted.
    return headOffice
        .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_xacts WHERE database = current_database() "
                               "AND substr(gid, 1, ?) = ?"),
                {int(prefix.size()), prefix})
        .toInt();
}

} // namespace

// These declarations let QTest::addColumn and QFETCH carry the Pairing and Step enums in data
// rows.
Q_DECLARE_METATYPE(Pairing)
Q_DECLARE_METATYPE(CrossDbTransaction::Step)

class TestCrossDbCommit : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs init() before every test function, so every test first passes LUMBA_REQUIRE_DB.
    void init() { LUMBA_REQUIRE_DB(); }

    void commitsBothSides_data();
    void commitsBothSides();
    void failureAtEachWriteLeavesBoth_data();
    void failureAtEachWriteLeavesBoth();
    void killedProgramRecovered_data();
    void killedProgramRecovered();
    void recoveryLeavesALiveWorkstationAlone_data();
    void recoveryLeavesALiveWorkstationAlone();
    void serverTakesPreparedTransactions();
    void anotherStoresRecoveryLeavesACommitAlone_data();
    void anotherStoresRecoveryLeavesACommitAlone();
    void killsAtEachStepWithThreeStores_data();
    void killsAtEachStepWithThreeStores();
    void recoveryDecidedFirstFailsTheCommit();
    void headOfficeHalfUndoneIsAnError();
};

namespace {
// One data row per pairing. Each test that uses these rows checks pairingRuns() and skips the
// pairings the current database cannot run.
void addPairings()
{
    QTest::addColumn<Pairing>("pairing");
    QTest::newRow("one database") << Pairing::OneDatabase;
    QTest::newRow("two SQLite files") << Pairing::TwoSqliteFiles;
    QTest::newRow("two PostgreSQL databases") << Pairing::TwoPostgres;
    QTest::newRow("SQLite store, PostgreSQL head office") << Pairing::SqliteStorePostgresHeadOffice;
}
} // namespace

void TestCrossDbCommit::commitsBothSides_data()
{
    addPairings();
}

// A commit with no failure: afterwards a second connection sees one row on each side, no decision
// record and no prepared transaction left on either database.
void TestCrossDbCommit::commitsBothSides()
{
    QFETCH(Pairing, pairing);
    if (!pairingRuns(pairing))
        QSKIP("not a pairing of this database");
    TestDb t;
    auto p = makePair(pairing, t);
    auto c = p->connect(QStringLiteral("a"));
    {
        CrossDbTransaction work(*c.store, c.ho(), c.schema);
        // Two-phase commit is expected only when the head office is PostgreSQL and sits in a
        // database of its own. One database and two SQLite files commit without prepares.
        QCOMPARE(work.twoPhase(), pairing == Pairing::TwoPostgres || pairing == Pairing::SqliteStorePostgresHeadOffice);
        writeBoth(work, QStringLiteral("A"));
        work.commit();
    }
    // The checks use a second connection, so they see only what was actually committed.
    auto other = p->connect(QStringLiteral("b"));
    QCOMPARE(rowCount(*other.store, QStringLiteral("StoreProbe")), 1);
    QCOMPARE(rowCount(other.ho(), other.schema.isEmpty() ? QStringLiteral("HeadProbe") : QStringLiteral("zd.HeadProbe")), 1);
    // A decision record made by a commit that completes is gone once the commit returns.
    QCOMPARE(rowCount(*other.store, QStringLiteral("Sys_CommitDecision")), 0);
    QCOMPARE(preparedCount(*other.store), 0);
    QCOMPARE(preparedCount(other.ho()), 0);
}

void TestCrossDbCommit::failureAtEachWriteLeavesBoth_data()
{
    QTest::addColumn<Pairing>("pairing");
    QTest::addColumn<int>("failAt"); // 0 after the store write, 1 after the head-office write, 2+ a commit step
    const QList<QPair<Pairing, QString>> pairings{
        {Pairing::OneDatabase, QStringLiteral("one database")},
        {Pairing::TwoSqliteFiles, QStringLiteral("two SQLite files")},
        {Pairing::TwoPostgres, QStringLiteral("two PostgreSQL")},
        {Pairing::SqliteStorePostgresHeadOffice, QStringLiteral("SQLite + PostgreSQL")}};
    for (const auto &[pairing, name] : pairings) {
        QTest::newRow(qPrintable(name + QStringLiteral(": after the store write"))) << pairing << 0;
        QTest::newRow(qPrintable(name + QStringLiteral(": after the head-office write"))) << pairing << 1;
        // The prepare-step rows exist only for pairings that prepare. The "both prepared" row is
        // added only when the store is also PostgreSQL.
        if (pairing == Pairing::TwoPostgres || pairing == Pairing::SqliteStorePostgresHeadOffice)
            QTest::newRow(qPrintable(name + QStringLiteral(": head office prepared"))) << pairing << 2;
        if (pairing == Pairing::TwoPostgres)
            QTest::newRow(qPrintable(name + QStringLiteral(": both prepared"))) << pairing << 3;
    }
}

// Fails the operation at each point named in failAt and checks that neither side keeps anything,
// that nothing is left prepared, and that the same connections can still commit.
void TestCrossDbCommit::failureAtEachWriteLeavesBoth()
{
    QFETCH(Pairing, pairing);
    QFETCH(int, failAt);
    if (!pairingRuns(pairing))
        QSKIP("not a pairing of this database");
    TestDb t;
    auto p = makePair(pairing, t);
    auto c = p->connect(QStringLiteral("a"));
    // A local type, so that the catch clauses below can tell a failure thrown by the test before
    // commit() from a DbError raised inside it.
    struct Injected
    {
    };
    // Leaving the try block by an exception destroys work before any handler runs. The checks
    // after the block then expect no rows on either side.
    try {
        CrossDbTransaction work(*c.store, c.ho(), c.schema);
        work.store().exec(QStringLiteral("INSERT INTO StoreProbe (k, v) VALUES ('A', 1)"));
        if (failAt == 0)
            throw Injected{};
        work.headOffice().exec(
            QStringLiteral("INSERT INTO %1 (k, v) VALUES ('A', 1)").arg(work.headOfficeTable(QStringLiteral("HeadProbe"))));
        if (failAt == 1)
            throw Injected{};
        // failAt 2 and 3 throw from inside commit(), at the prepare steps. Only a DbError with the
        // message "injected" is accepted below, so any other database error fails the test.
        work.setProbe([failAt](CrossDbTransaction::Step s) {
            if ((failAt == 2 && s == CrossDbTransaction::Step::HeadOfficePrepared)
                || (failAt == 3 && s == CrossDbTransaction::Step::StorePrepared))
                throw DbError(QStringLiteral("injected"));
        });
        work.commit();
        // Reached only if commit() returned for failAt 2 or 3. For 0 and 1 the Injected throw
        // skips the commit completely.
        QFAIL("the commit went through");
    } catch (const Injected &) {
    } catch (const DbError &e) {
        QCOMPARE(e.message(), QStringLiteral("injected"));
    }
    auto other = p->connect(QStringLiteral("b"));
    QCOMPARE(rowCount(*other.store, QStringLiteral("StoreProbe")), 0);
    QCOMPARE(rowCount(other.ho(), other.schema.isEmpty() ? QStringLiteral("HeadProbe") : QStringLiteral("zd.HeadProbe")), 0);
    QCOMPARE(rowCount(*other.store, QStringLiteral("Sys_CommitDecision")), 0);
    QCOMPARE(preparedCount(*other.store), 0);
    QCOMPARE(preparedCount(other.ho()), 0);
    // The first workstation's connections go on working.
    CrossDbTransaction again(*c.store, c.ho(), c.schema);
    writeBoth(again, QStringLiteral("B"));
    again.commit();
    // A count of exactly 1 means only B was written, and nothing of A came back.
    QCOMPARE(rowCount(*other.store, QStringLiteral("StoreProbe")), 1);
}

void TestCrossDbCommit::killedProgramRecovered_data()
{
    QTest::addColumn<Pairing>("pairing");
    QTest::addColumn<CrossDbTransaction::Step>("dieAt");
    QTest::addColumn<bool>("committed");
    // Each row sets where the child dies and whether recovery must commit the work (true) or roll
    // it back (false). As the names show, work that has not yet reached a decision is rolled back.
    QTest::newRow("two PostgreSQL: both prepared, no decision")
        << Pairing::TwoPostgres << CrossDbTransaction::Step::StorePrepared << false;
    QTest::newRow("two PostgreSQL: decided, nothing committed yet")
        << Pairing::TwoPostgres << CrossDbTransaction::Step::Decided << true;
    QTest::newRow("two PostgreSQL: store committed, head office not")
        << Pairing::TwoPostgres << CrossDbTransaction::Step::StoreCommitted << true;
    QTest::newRow("SQLite + PostgreSQL: head office prepared, no decision")
        << Pairing::SqliteStorePostgresHeadOffice << CrossDbTransaction::Step::HeadOfficePrepared << false;
    QTest::newRow("SQLite + PostgreSQL: store committed, head office not")
        << Pairing::SqliteStorePostgresHeadOffice << CrossDbTransaction::Step::Decided << true;
}

// A child process dies partway through the commit. The next "program start" on the same databases
// must find the prepared leftovers and finish them in the direction the row expects.
void TestCrossDbCommit::killedProgramRecovered()
{
    QFETCH(Pairing, pairing);
    QFETCH(CrossDbTransaction::Step, dieAt);
    QFETCH(bool, committed);
    if (!pairingRuns(pairing))
        QSKIP("not a pairing of this database");
    TestDb t;
    auto p = makePair(pairing, t);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LUMBA_CHILD_PAIRING"), QString::number(int(pairing)));
    env.insert(QStringLiteral("LUMBA_CHILD_STORE_DRIVER"), driverKey(p->storeParams.driver));
    env.insert(QStringLiteral("LUMBA_CHILD_STORE_NAME"), p->storeParams.name);
    env.insert(QStringLiteral("LUMBA_CHILD_HO_NAME"), p->pgHeadOffice);
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), QString::number(int(dieAt))});
    QVERIFY(child.waitForFinished(30000));
    // Exit code 3 means the child reached the chosen step and _exit ran there. 1 would mean a
    // DbError before it.
    QCOMPARE(child.exitCode(), 3); // died at the step

    // The prepared transactions hold on until the next program start.
    auto c = p->connect(QStringLiteral("next-start"));
    // At least one prepared transaction must be left behind. Otherwise the recovery below would
    // have nothing to do and would prove nothing.
    QVERIFY(preparedCount(c.ho()) + preparedCount(*c.store) > 0);
    const PreparedRecovery r = recoverAll(c);
    QVERIFY(r.leftBusy.isEmpty());
    QVERIFY(r.unresolved.isEmpty());
    // Exactly one operation was left by the child, so it shows up once, either as committed or as
    // rolled back.
    QCOMPARE(r.committed.size(), committed ? 1 : 0);
    QCOMPARE(r.rolledBack.size(), committed ? 0 : 1);
    const int expected = committed ? 1 : 0;
    QCOMPARE(rowCount(*c.store, QStringLiteral("StoreProbe")), expected);
    QCOMPARE(rowCount(c.ho(), QStringLiteral("HeadProbe")), expected);
    QCOMPARE(preparedCount(*c.store), 0);
    QCOMPARE(preparedCount(c.ho()), 0);
    // A commit's decision goes once both sides are finished; a recovery's
    // roll-back stays, so that its owner, were it still alive, meets it.
    QCOMPARE(c.store->scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_CommitDecision WHERE Outcome = 'c'")).toInt(), 0);
    QCOMPARE(c.store->scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_CommitDecision WHERE Outcome = 'r'")).toInt(),
             committed ? 0 : 1);
    // A second pass finds nothing to do.
    QVERIFY(recoverPreparedCommits(*c.store, c.ho()).nothingDone());
}

// Each row sets the commit step at which another connection runs recovery while the workstation's
// own commit is still in progress.
void TestCrossDbCommit::recoveryLeavesALiveWorkstationAlone_data()
{
    QTest::addColumn<Pairing>("pairing");
    QTest::addColumn<CrossDbTransaction::Step>("recoverAt");
    QTest::newRow("two PostgreSQL, both prepared") << Pairing::TwoPostgres << CrossDbTransaction::Step::StorePrepared;
    QTest::newRow("two PostgreSQL, decided") << Pairing::TwoPostgres << CrossDbTransaction::Step::StoreCommitted;
    QTest::newRow("SQLite + PostgreSQL, head office prepared")
        << Pairing::SqliteStorePostgresHeadOffice << CrossDbTransaction::Step::HeadOfficePrepared;
}

// Connection b runs recovery in the middle of a's commit. The check is that recovery reports a's
// transaction as busy, changes nothing, and a's commit still completes.
void TestCrossDbCommit::recoveryLeavesALiveWorkstationAlone()
{
    QFETCH(Pairing, pairing);
    QFETCH(CrossDbTransaction::Step, recoverAt);
    if (!pairingRuns(pairing))
        QSKIP("not a pairing of this database");
    TestDb t;
    auto p = makePair(pairing, t);
    auto a = p->connect(QStringLiteral("a"));
    auto b = p->connect(QStringLiteral("b"));
    PreparedRecovery seen;
    {
        CrossDbTransaction work(*a.store, a.ho(), a.schema);
        writeBoth(work, QStringLiteral("A"));
        // The lambda captures seen and b by reference, so the recovery result outlives the probe
        // call.
        work.setProbe([&](CrossDbTransaction::Step s) {
            if (s == recoverAt)
                seen = recoverPreparedCommits(*b.store, b.ho());
        });
        work.commit();
        // The only transaction recovery saw was a's, which it reported as busy under work.id().
        QCOMPARE(seen.leftBusy, QStringList{work.id()});
    }
    QVERIFY(seen.nothingDone());
    QCOMPARE(rowCount(*b.store, QStringLiteral("StoreProbe")), 1);
    QCOMPARE(rowCount(b.ho(), QStringLiteral("HeadProbe")), 1);
    QCOMPARE(preparedCount(*b.store) + preparedCount(b.ho()), 0);
}

// Runs only against PostgreSQL. An empty string from preparedTransactionsProblem means the server
// accepted prepared transactions.
void TestCrossDbCommit::serverTakesPreparedTransactions()
{
    if (driverUnderTest() != DbDriver::Postgres)
        QSKIP("a PostgreSQL setting");
    TestDb t;
    auto db = t.connect();
    // The test server allows prepared transactions; a server that does
    // not is named in words.
    QCOMPARE(preparedTransactionsProblem(*db), QString());
}

namespace {
// Rows cross the two pairings that use two-phase commit with whether store A's program finishes or
// is killed.
void addChainPairings()
{
    QTest::addColumn<Pairing>("pairing");
    QTest::addColumn<bool>("killed");
    QTest::newRow("two PostgreSQL, A commits") << Pairing::TwoPostgres << false;
    QTest::newRow("two PostgreSQL, A killed") << Pairing::TwoPostgres << true;
    QTest::newRow("SQLite + PostgreSQL, A commits") << Pairing::SqliteStorePostgresHeadOffice << false;
    QTest::newRow("SQLite + PostgreSQL, A killed") << Pairing::SqliteStorePostgresHeadOffice << true;
}

// The last step before the decision: both prepared, or with a SQLite store
// the head office prepared.
CrossDbTransaction::Step lastStepBeforeDecision(Pairing pairing)
{
    return pairing == Pairing::TwoPostgres ? CrossDbTransaction::Step::StorePrepared
                                           : CrossDbTransaction::Step::HeadOfficePrepared;
}
} // namespace

void TestCrossDbCommit::anotherStoresRecoveryLeavesACommitAlone_data()
{
    addChainPairings();
}

// Two stores share one head office. Store B's recovery must never finish or block store A's
// prepared transactions, whether A's program is still committing or has died. Only A's own
// recovery may settle A's leftovers.
void TestCrossDbCommit::anotherStoresRecoveryLeavesACommitAlone()
{
    QFETCH(Pairing, pairing);
    QFETCH(bool, killed);
    if (!pairingRuns(pairing))
        QSKIP("not a pairing of this database");
    TestDb t;
    auto p = makePair(pairing, t);
    auto storeB = makeOtherStore(*p, t, QStringLiteral("b"));
    const Pair pairB = storeOf(*p, storeB->params);
    auto a = p->connect(QStringLiteral("a"));
    auto b = pairB.connect(QStringLiteral("b"));
    // Store B has prepared and committed before, so it has an identity and
    // its recovery looks at the head office.
    {
        CrossDbTransaction work(*b.store, b.ho(), b.schema);
        writeBoth(work, QStringLiteral("B1"));
        work.commit();
    }
    const CrossDbTransaction::Step standAt = lastStepBeforeDecision(pairing);
    // Live case: B's recovery runs while A stands at its last step before the decision.
    if (!killed) {
        PreparedRecovery seen;
        int preparedMeanwhile = 0;
        {
            CrossDbTransaction work(*a.store, a.ho(), a.schema);
            writeBoth(work, QStringLiteral("A1"));
            work.setProbe([&](CrossDbTransaction::Step s) {
                if (s != standAt)
                    return;
                seen = recoverPreparedCommits(*b.store, b.ho());
                // Counts A's prepared transactions on the head office at that moment. A value of 1
                // or more shows that B's recovery had something of A's it could have touched.
                preparedMeanwhile = preparedOfStore(b.ho(), *a.store);
            });
            work.commit();
        }
        // B's recovery did not even see A's transaction.
        QVERIFY(seen.nothingDone());
        QVERIFY(seen.leftBusy.isEmpty());
        QVERIFY(preparedMeanwhile >= 1);
    } else {
        // Killed case: the child writes A1 on store A and dies at standAt. This leaves A's
        // prepared work on the head office with no decision.
        auto child = startChild(*p, p->storeParams, QStringLiteral("A1"), standAt);
        QVERIFY(child->waitForFinished(30000));
        QCOMPARE(child->exitCode(), 3);
        // B's recovery, again and again, leaves A's prepared transaction.
        for (int i = 0; i < 3; ++i)
            QVERIFY(recoverPreparedCommits(*b.store, b.ho()).nothingDone());
        // A's prepared transaction is still on the head office after B's three recovery passes.
        QVERIFY(preparedOfStore(a.ho(), *a.store) >= 1);
        // A's own recovery finishes it: undecided, so rolled back.
        const PreparedRecovery r = recoverAll(a);
        QCOMPARE(r.rolledBack.size(), 1);
        QVERIFY(r.committed.isEmpty());
        QVERIFY(r.unresolved.isEmpty());
    }
    const int expected = killed ? 0 : 1;
    QCOMPARE(keyCount(*a.store, QStringLiteral("StoreProbe"), QStringLiteral("A1")), expected);
    QCOMPARE(keyCount(a.ho(), QStringLiteral("HeadProbe"), QStringLiteral("A1")), expected);
    QCOMPARE(keyCount(*b.store, QStringLiteral("StoreProbe"), QStringLiteral("B1")), 1);
    // B's head-office row is read through a's connection, because both stores share the same head
    // office.
    QCOMPARE(keyCount(a.ho(), QStringLiteral("HeadProbe"), QStringLiteral("B1")), 1);
    QCOMPARE(preparedCount(a.ho()) + preparedCount(*a.store) + preparedCount(*b.store), 0);
    // A's store still works, and B's recovery never touched it.
    CrossDbTransaction again(*a.store, a.ho(), a.schema);
    writeBoth(again, QStringLiteral("A2"));
    again.commit();
    QCOMPARE(keyCount(a.ho(), QStringLiteral("HeadProbe"), QStringLiteral("A2")), 1);
}

void TestCrossDbCommit::killsAtEachStepWithThreeStores_data()
{
    QTest::addColumn<Pairing>("pairing");
    QTest::newRow("two PostgreSQL") << Pairing::TwoPostgres;
    QTest::newRow("SQLite + PostgreSQL") << Pairing::SqliteStorePostgresHeadOffice;
}

// For each pairing, three stores run children at every step, one killed and one pausing, all at
// the same time. Meanwhile every store's recovery loops. In the end each key must be either
// present on both sides or absent from both, and present whenever its child exited 0.
void TestCrossDbCommit::killsAtEachStepWithThreeStores()
{
    QFETCH(Pairing, pairing);
    if (!pairingRuns(pairing))
        QSKIP("not a pairing of this database");
    TestDb t;
    auto p = makePair(pairing, t);
    auto storeB = makeOtherStore(*p, t, QStringLiteral("b"));
    auto storeC = makeOtherStore(*p, t, QStringLiteral("c"));
    const QList<QPair<QString, DbParams>> stores{
        {QStringLiteral("A"), p->storeParams}, {QStringLiteral("B"), storeB->params}, {QStringLiteral("C"), storeC->params}};
    QList<CrossDbTransaction::Step> steps{CrossDbTransaction::Step::HeadOfficePrepared, CrossDbTransaction::Step::Decided,
                                          CrossDbTransaction::Step::StoreCommitted};
    // For a PostgreSQL store the steps become HeadOfficePrepared, StorePrepared, Decided and
    // StoreCommitted. A SQLite store keeps the other three.
    if (pairing == Pairing::TwoPostgres)
        steps.insert(1, CrossDbTransaction::Step::StorePrepared);

    // Every store runs, all at once: a program killed at each step, and
    // one that stands at each step a while and then commits.
    struct Run
    {
        QString store;
        QString key;
        bool killed;
        std::unique_ptr<QProcess> child;
    };
    // Runs are added store by store, then step by step, then kill before pause. The check loop
    // below depends on this order to find each run's store.
    std::vector<Run> runs;
    for (const auto &[name, params] : stores)
        for (const CrossDbTransaction::Step step : steps)
            for (const bool kill : {true, false}) {
                // The key names the store, the step's integer value and the mode, so every run
                // writes a different key.
                const QString key = QStringLiteral("%1-%2-%3").arg(name).arg(int(step)).arg(kill ? "kill" : "pause");
                runs.push_back({name, key, kill,
                                startChild(*p, params, key, step, kill ? QString() : QStringLiteral("pause"))});
            }
    // Meanwhile every store's recovery runs, over and over.
    std::vector<Pair> pairs;
    std::vector<Pair::Conns> conns;
    for (const auto &[name, params] : stores) {
        pairs.push_back(storeOf(*p, params));
        // Each store gets its own recovery connection, paired with the shared head office.
        conns.push_back(pairs.back().connect(QStringLiteral("recover-") + name));
    }
    QElapsedTimer clock;
    clock.start();
    const auto running = [&] {
        for (const Run &r : runs)
            if (r.child->state() != QProcess::NotRunning)
                return true;
        return false;
    };
    // Recovery loops until every child has exited, or for at most 60 s. processEvents lets each
    // QProcess update its state, and the 20 ms sleep paces the passes.
    while (running() && clock.elapsed() < 60000) {
        for (Pair::Conns &c : conns)
            recoverPreparedCommits(*c.store, c.ho());
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    QMap<QString, bool> reportedDone;
    for (Run &r : runs) {
        if (r.child->state() != QProcess::NotRunning)
            QVERIFY(r.child->waitForFinished(30000));
        // Killed children must exit with 3 and pausing children with 0. On a mismatch the message
        // shows the key and the child's stderr.
        QVERIFY2(r.child->exitCode() == (r.killed ? 3 : 0), qPrintable(r.key + QLatin1Char(' ') + QString::fromUtf8(r.child->readAllStandardError())));
        // Exit code 0 means commit() returned in that child, so its operation must be there in
        // full.
        reportedDone.insert(r.key, r.child->exitCode() == 0);
    }
    // Then each store's own recovery, after its programs are gone.
    for (Pair::Conns &c : conns) {
        // Now that no program is left, each store's recovery must settle everything. It may leave
        // nothing busy and nothing unresolved.
        const PreparedRecovery r = recoverAll(c);
        QVERIFY(r.leftBusy.isEmpty());
        QVERIFY(r.unresolved.isEmpty());
    }
    Pair::Conns &any = conns.front();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Run &r = runs[i];
        // Each store owns 2 × steps.size() runs in a row. With a PostgreSQL store that is 8, so
        // run 9 maps to 9 / 8 = 1, which is store B. With a SQLite store it is 6, so run 13 maps
        // to 13 / 6 = 2, which is store C.
        Db &store = *conns[i / (2 * std::size_t(steps.size()))].store;
        const int atStore = keyCount(store, QStringLiteral("StoreProbe"), r.key);
        // All stores share one head office, so the first store's connection reads every key's
        // head-office row.
        const int atHeadOffice = keyCount(any.ho(), QStringLiteral("HeadProbe"), r.key);
        // Whole or absent on both sides, and whole when reported done.
        QVERIFY2(atStore == atHeadOffice, qPrintable(r.key));
        if (reportedDone.value(r.key))
            QVERIFY2(atStore == 1, qPrintable(r.key));
    }
    for (Pair::Conns &c : conns) {
        QCOMPARE(preparedCount(*c.store), 0);
        // No commit decision ('c') record is left on any store once everything is settled.
        QCOMPARE(c.store->scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_CommitDecision WHERE Outcome = 'c'")).toInt(), 0);
    }
    QCOMPARE(preparedCount(any.ho()), 0);
}

// Runs only against PostgreSQL and uses two PostgreSQL databases. The store's recovery decides to
// roll back before the workstation does, and the workstation's commit must then fail instead of
// reporting success.
void TestCrossDbCommit::recoveryDecidedFirstFailsTheCommit()
{
    if (driverUnderTest() != DbDriver::Postgres)
        QSKIP("two-phase commits need PostgreSQL");
    // A workstation whose head-office session (and with it its lock) was
    // lost while it stood between its prepares and its decision: the
    // store's recovery decides first, and the commit then fails and leaves
    // nothing on either side.
    TestDb t;
    auto p = makePair(Pairing::TwoPostgres, t);
    auto a = p->connect(QStringLiteral("a"));
    auto b = p->connect(QStringLiteral("b"));
    PreparedRecovery seen;
    QString id;
    try {
        CrossDbTransaction work(*a.store, a.ho(), a.schema);
        id = work.id();
        writeBoth(work, QStringLiteral("A"));
        work.setProbe([&](CrossDbTransaction::Step s) {
            if (s != CrossDbTransaction::Step::StorePrepared)
                return;
            // The lock dropped, as a session the server ended drops it.
            a.ho().scalar(QStringLiteral("SELECT pg_advisory_unlock_all()"));
            seen = recoverPreparedCommits(*b.store, b.ho());
        });
        work.commit();
        QFAIL("a commit the recovery had rolled back was reported as done");
    } catch (const DbError &e) {
        // The failure message must name the transaction id, so the lost operation can be
        // identified.
        QVERIFY2(e.message().contains(id), qPrintable(e.message()));
    }
    // Recovery rolled back exactly a's transaction, which matches the empty tables checked next.
    QCOMPARE(seen.rolledBack, QStringList{id});
    QCOMPARE(rowCount(*b.store, QStringLiteral("StoreProbe")), 0);
    QCOMPARE(rowCount(b.ho(), QStringLiteral("HeadProbe")), 0);
    QCOMPARE(preparedCount(*b.store) + preparedCount(b.ho()), 0);
    // The recovery's decision stands for a while, then goes.
    QCOMPARE(b.store->scalar(QStringLiteral("SELECT Outcome FROM Sys_CommitDecision WHERE CommitID = ?"), {id}).toString(),
             QStringLiteral("r"));
    // Every decision record's DecidedAt is moved far into the past. The next recovery pass then
    // removes the 'r' record, as the row count of 0 afterwards confirms.
    b.store->exec(QStringLiteral("UPDATE Sys_CommitDecision SET DecidedAt = '2000-01-01 00:00:00'"));
    recoverPreparedCommits(*b.store, b.ho());
    QCOMPARE(rowCount(*b.store, QStringLiteral("Sys_CommitDecision")), 0);
}

// Runs only against PostgreSQL. The head office's prepared half is rolled back by another session
// after the store has committed, and commit() must raise an error that names the id and says the
// sides disagree.
void TestCrossDbCommit::headOfficeHalfUndoneIsAnError()
{
    if (driverUnderTest() != DbDriver::Postgres)
        QSKIP("two-phase commits need PostgreSQL");
    // Another party rolls back the head office's prepared half after the
    // decision: the store keeps the operation, the commit is not reported
    // as done, and the message names the id and says the two disagree.
    TestDb t;
    auto p = makePair(Pairing::TwoPostgres, t);
    auto a = p->connect(QStringLiteral("a"));
    auto other = p->connect(QStringLiteral("other"));
    QString id;
    try {
        CrossDbTransaction work(*a.store, a.ho(), a.schema);
        id = work.id();
        writeBoth(work, QStringLiteral("A"));
        work.setProbe([&](CrossDbTransaction::Step s) {
            if (s == CrossDbTransaction::Step::StoreCommitted)
                other.ho().exec(QStringLiteral("ROLLBACK PREPARED '%1_h'").arg(id));
        });
        work.commit();
        QFAIL("a commit whose head-office half is gone was reported as done");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains(id), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("disagree")), qPrintable(e.message()));
    }
    // The store kept its row and the head office has none. The two sides stay different, which is
    // exactly what the error reported.
    QCOMPARE(rowCount(*other.store, QStringLiteral("StoreProbe")), 1);
    QCOMPARE(rowCount(other.ho(), QStringLiteral("HeadProbe")), 0);
    QCOMPARE(preparedCount(*other.store) + preparedCount(other.ho()), 0);
}

// The QCoreApplication is built before the dispatch, because both the child path and the test run
// use Qt.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // "--child <step>" turns this process into a child program, so no test runs. Any other command
    // line runs the test class through QTest.
    if (args.size() >= 3 && args.at(1) == QLatin1String("--child"))
        return childProcess(args.at(2));
    TestCrossDbCommit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crossdbcommit.moc"
