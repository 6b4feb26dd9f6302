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

std::unique_ptr<Pair> makePair(Pairing pairing, const TestDb &t)
{
    auto p = makePairDatabases(pairing, t);
    // The tables: the store's (with the decision record) and a probe
    // table on each side.
    auto c = p->connect(QStringLiteral("setup"));
    applySchemas(*c.store, {coreSchema()});
    c.store->exec(QStringLiteral("CREATE TABLE StoreProbe (k TEXT PRIMARY KEY, v INTEGER)"));
    if (pairing == Pairing::TwoSqliteFiles)
        c.store->exec(QStringLiteral("CREATE TABLE zd.HeadProbe (k TEXT PRIMARY KEY, v INTEGER)"));
    else
        c.ho().exec(QStringLiteral("CREATE TABLE HeadProbe (k TEXT PRIMARY KEY, v INTEGER)"));
    return p;
}

int rowCount(Db &db, const QString &table)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

// The writes of one operation: one row on each side.
void writeBoth(CrossDbTransaction &work, const QString &key)
{
    work.store().exec(QStringLiteral("INSERT INTO StoreProbe (k, v) VALUES (?, 1)"), {key});
    work.headOffice().exec(QStringLiteral("INSERT INTO %1 (k, v) VALUES (?, 1)").arg(work.headOfficeTable(QStringLiteral("HeadProbe"))),
                           {key});
}

// The child program: writes both sides and dies at the given step.
int childProcess(const QString &stepName)
{
    Pair p;
    p.pairing = Pairing(qEnvironmentVariableIntValue("LUMBA_CHILD_PAIRING"));
    p.storeParams.driver = driverFromKey(qEnvironmentVariable("LUMBA_CHILD_STORE_DRIVER"));
    p.storeParams.name = qEnvironmentVariable("LUMBA_CHILD_STORE_NAME");
    if (p.storeParams.driver == DbDriver::Postgres)
        p.storeParams = postgresParams(p.storeParams.name);
    p.headOfficeParams = postgresParams(qEnvironmentVariable("LUMBA_CHILD_HO_NAME"));
    const CrossDbTransaction::Step dieAt = CrossDbTransaction::Step(stepName.toInt());
    try {
        auto c = p.connect(QStringLiteral("child"));
        CrossDbTransaction work(*c.store, c.ho(), c.schema);
        writeBoth(work, QStringLiteral("K"));
        work.setProbe([dieAt](CrossDbTransaction::Step s) {
            if (s == dieAt)
                ::_exit(3);
        });
        work.commit();
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}

} // namespace

Q_DECLARE_METATYPE(Pairing)
Q_DECLARE_METATYPE(CrossDbTransaction::Step)

class TestCrossDbCommit : public QObject
{
    Q_OBJECT
private slots:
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
};

namespace {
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
        QCOMPARE(work.twoPhase(), pairing == Pairing::TwoPostgres || pairing == Pairing::SqliteStorePostgresHeadOffice);
        writeBoth(work, QStringLiteral("A"));
        work.commit();
    }
    auto other = p->connect(QStringLiteral("b"));
    QCOMPARE(rowCount(*other.store, QStringLiteral("StoreProbe")), 1);
    QCOMPARE(rowCount(other.ho(), other.schema.isEmpty() ? QStringLiteral("HeadProbe") : QStringLiteral("zd.HeadProbe")), 1);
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
        if (pairing == Pairing::TwoPostgres || pairing == Pairing::SqliteStorePostgresHeadOffice)
            QTest::newRow(qPrintable(name + QStringLiteral(": head office prepared"))) << pairing << 2;
        if (pairing == Pairing::TwoPostgres)
            QTest::newRow(qPrintable(name + QStringLiteral(": both prepared"))) << pairing << 3;
    }
}

void TestCrossDbCommit::failureAtEachWriteLeavesBoth()
{
    QFETCH(Pairing, pairing);
    QFETCH(int, failAt);
    if (!pairingRuns(pairing))
        QSKIP("not a pairing of this database");
    TestDb t;
    auto p = makePair(pairing, t);
    auto c = p->connect(QStringLiteral("a"));
    struct Injected
    {
    };
    try {
        CrossDbTransaction work(*c.store, c.ho(), c.schema);
        work.store().exec(QStringLiteral("INSERT INTO StoreProbe (k, v) VALUES ('A', 1)"));
        if (failAt == 0)
            throw Injected{};
        work.headOffice().exec(
            QStringLiteral("INSERT INTO %1 (k, v) VALUES ('A', 1)").arg(work.headOfficeTable(QStringLiteral("HeadProbe"))));
        if (failAt == 1)
            throw Injected{};
        work.setProbe([failAt](CrossDbTransaction::Step s) {
            if ((failAt == 2 && s == CrossDbTransaction::Step::HeadOfficePrepared)
                || (failAt == 3 && s == CrossDbTransaction::Step::StorePrepared))
                throw DbError(QStringLiteral("injected"));
        });
        work.commit();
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
    QCOMPARE(rowCount(*other.store, QStringLiteral("StoreProbe")), 1);
}

void TestCrossDbCommit::killedProgramRecovered_data()
{
    QTest::addColumn<Pairing>("pairing");
    QTest::addColumn<CrossDbTransaction::Step>("dieAt");
    QTest::addColumn<bool>("committed");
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
    QCOMPARE(child.exitCode(), 3); // died at the step

    // The prepared transactions hold on until the next program start.
    auto c = p->connect(QStringLiteral("next-start"));
    QVERIFY(preparedCount(c.ho()) + preparedCount(*c.store) > 0);
    const PreparedRecovery r = recoverAll(c);
    QVERIFY(r.leftBusy.isEmpty());
    QVERIFY(r.unresolved.isEmpty());
    QCOMPARE(r.committed.size(), committed ? 1 : 0);
    QCOMPARE(r.rolledBack.size(), committed ? 0 : 1);
    const int expected = committed ? 1 : 0;
    QCOMPARE(rowCount(*c.store, QStringLiteral("StoreProbe")), expected);
    QCOMPARE(rowCount(c.ho(), QStringLiteral("HeadProbe")), expected);
    QCOMPARE(preparedCount(*c.store), 0);
    QCOMPARE(preparedCount(c.ho()), 0);
    QCOMPARE(rowCount(*c.store, QStringLiteral("Sys_CommitDecision")), 0);
    // A second pass finds nothing to do.
    QVERIFY(recoverPreparedCommits(*c.store, c.ho()).nothingDone());
}

void TestCrossDbCommit::recoveryLeavesALiveWorkstationAlone_data()
{
    QTest::addColumn<Pairing>("pairing");
    QTest::addColumn<CrossDbTransaction::Step>("recoverAt");
    QTest::newRow("two PostgreSQL, both prepared") << Pairing::TwoPostgres << CrossDbTransaction::Step::StorePrepared;
    QTest::newRow("two PostgreSQL, decided") << Pairing::TwoPostgres << CrossDbTransaction::Step::StoreCommitted;
    QTest::newRow("SQLite + PostgreSQL, head office prepared")
        << Pairing::SqliteStorePostgresHeadOffice << CrossDbTransaction::Step::HeadOfficePrepared;
}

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
        work.setProbe([&](CrossDbTransaction::Step s) {
            if (s == recoverAt)
                seen = recoverPreparedCommits(*b.store, b.ho());
        });
        work.commit();
        QCOMPARE(seen.leftBusy, QStringList{work.id()});
    }
    QVERIFY(seen.nothingDone());
    QCOMPARE(rowCount(*b.store, QStringLiteral("StoreProbe")), 1);
    QCOMPARE(rowCount(b.ho(), QStringLiteral("HeadProbe")), 1);
    QCOMPARE(preparedCount(*b.store) + preparedCount(b.ho()), 0);
}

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

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args.at(1) == QLatin1String("--child"))
        return childProcess(args.at(2));
    TestCrossDbCommit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crossdbcommit.moc"
