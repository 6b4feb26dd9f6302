// The real LumbaNet program, started in a fresh folder.
#include "core/DataModules.h"
#include "core/FirstRun.h"
#include "core/IniFile.h"
#include "core/Money.h"
#include "core/PasswordHash.h"
#include "tests/fixtures/CrossDbPair.h"
#include "tests/fixtures/PairIni.h"
#include "tests/fixtures/TestDb.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QUuid>
#include <QTest>

#include <memory>

using namespace lumba;
using namespace lumba::test;


// Each private slot runs as a Qt Test case against the LumbaNet binary as a child process, except
// `_data` slots, which feed rows to their namesake, and `init`, which runs before every case.
class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each case, so every test needs a database driver the fixtures can reach.
    void init() { LUMBA_REQUIRE_DB(); }
    void freshFolderReachesTheFirstRunDialog();
    void scriptedInstallCreatesTheStore();
    void scriptedInstallRefusesATakenNumber_data();
    void scriptedInstallRefusesATakenNumber();
    void fiveProgramsStartTogetherOnANewStore_data();
    void fiveProgramsStartTogetherOnANewStore();
    void recoveryBeforeLogin_data();
    void recoveryBeforeLogin();

private:
    QProcessEnvironment programEnv(const TestDb &t) const;
    // The binary is looked up in the folder named by `LUMBA_BIN_DIR`; if that variable is unset
    // the path becomes "/LumbaNet".
    QString program() const { return qEnvironmentVariable("LUMBA_BIN_DIR") + QStringLiteral("/LumbaNet"); }
};

// Builds the child's environment: the test folder (with its ini) as program folder, the offscreen
// platform so no window needs a display, and info logging for the `lumba.startup` category, whose
// messages the tests search for in the output.
QProcessEnvironment TestStartup::programEnv(const TestDb &t) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LUMBA_PROGRAM_DIR"), t.dir());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("lumba.startup.info=true"));
    return env;
}

void TestStartup::freshFolderReachesTheFirstRunDialog()
{
    TestDb t;
    t.writeIni();
    QProcess p;
    p.setProcessEnvironment(programEnv(t));
    // The startup messages are logging output, so stderr is merged into the stream that `readAll`
    // returns.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program(), {});
    QVERIFY2(p.waitForStarted(), qPrintable(program()));
    QByteArray out;
    // `readAll` drains what is buffered, so each poll appends to `out`; the macro re-evaluates
    // this until the phrase appears or 30 seconds pass.
    QTRY_VERIFY_WITH_TIMEOUT((out += p.readAll()).contains("showing the first-run dialog"), 30000);
    QVERIFY(out.contains("store database open"));
    // Reaching the first-run dialog without the connection dialog shows the ini written by
    // `writeIni` was accepted as it stands.
    QVERIFY(!out.contains("connection dialog"));
    // The program waits at its dialog indefinitely, so it has to be killed before the database is
    // inspected.
    p.kill();
    p.waitForFinished();
    // The tables were made on the first connection.
    auto db = t.connect();
    QVERIFY(db->tableExists(QStringLiteral("SN_LocalConfig")));
    QVERIFY(storeNeedsSetup(*db));
}

void TestStartup::scriptedInstallCreatesTheStore()
{
    TestDb t;
    t.writeIni();
    QProcess p;
    QProcessEnvironment env = programEnv(t);
    env.insert(QStringLiteral("LUMBA_ADMIN_PASSWORD"), QStringLiteral("s3cret"));
    p.setProcessEnvironment(env);
    // `--init-store` installs without any dialog; the administrator password comes from
    // `LUMBA_ADMIN_PASSWORD` rather than the command line.
    p.start(program(), {QStringLiteral("--init-store"), QStringLiteral("--store-name"), QStringLiteral("东门店"),
                        QStringLiteral("--admin-sn"), QStringLiteral("001"), QStringLiteral("--admin-name"),
                        QStringLiteral("王经理")});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    auto db = t.connect();
    QVERIFY(!storeNeedsSetup(*db));
    QCOMPARE(db->scalar(QStringLiteral("SELECT HotelName FROM HR_Corp")).toString(), QStringLiteral("东门店"));
    const QString stored = db->scalar(QStringLiteral("SELECT Password FROM Sys_Account WHERE EmployeSN = '001'")).toString();
    // The stored value is checked through `PasswordHash::verify`, not compared with "s3cret",
    // since the column holds a hash.
    QVERIFY(PasswordHash::verify(QStringLiteral("s3cret"), stored));
    // A second run leaves the store as it is.
    p.start(program(), {QStringLiteral("--init-store"), QStringLiteral("--store-name"), QStringLiteral("别的店"),
                        QStringLiteral("--admin-sn"), QStringLiteral("009"), QStringLiteral("--admin-name"), QStringLiteral("x")});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    // One account means the second run's "009" was not added; the store name from the first run is
    // expected to stay.
    QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_Account")).toInt(), 1);
}

void TestStartup::scriptedInstallRefusesATakenNumber_data()
{
    // Rows come from the fixture with columns `pairing` and `refused`, the latter telling whether
    // this pairing makes the head office refuse an already used number.
    addStoreNumberPairings();
}

// A second store of a chain installed by script under the number the head
// office already holds another store's rows under.
void TestStartup::scriptedInstallRefusesATakenNumber()
{
    QFETCH(Pairing, pairing);
    QFETCH(bool, refused);
    if (!pairingRuns(pairing))
        QSKIP("not a pairing of this database");
    TestDb t;
    auto pair = newStoreBesideOtherStores(pairing, t);
    // Returns (exit code, stderr); -1 marks a run that did not end within 60 seconds, so it cannot
    // be mistaken for 0 or 2. Channels are not merged here, so stderr holds only the program's
    // messages.
    const auto install = [&](const QString &number) {
        QProcess p;
        QProcessEnvironment env = programEnv(t);
        env.insert(QStringLiteral("LUMBA_ADMIN_PASSWORD"), QStringLiteral("s3cret"));
        p.setProcessEnvironment(env);
        p.start(program(), {QStringLiteral("--init-store"), QStringLiteral("--hotel-id"), number, QStringLiteral("--store-name"),
                            QStringLiteral("西门店"), QStringLiteral("--admin-sn"), QStringLiteral("001"),
                            QStringLiteral("--admin-name"), QStringLiteral("王经理")});
        if (!p.waitForFinished(60000))
            return std::make_pair(-1, QString());
        return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardError()));
    };
    auto store = pair->connect(QStringLiteral("check"));
    // Example: where refused, "01" and "03" each end with exit code 2, a message naming that
    // number and suggesting 02, and the store still unset; where not refused, "01" is installed at
    // once and the test ends.
    for (const QString &number : {QStringLiteral("01"), QStringLiteral("03")}) {
        const auto [code, err] = install(number);
        if (!refused) {
            QCOMPARE(code, 0);
            QCOMPARE(store.store->scalar(QStringLiteral("SELECT HotelID FROM sys_system WHERE MokuanID = 'SN'")).toString(), number);
            return;
        }
        QCOMPARE(code, 2);
        QVERIFY2(err.contains(QStringLiteral("总店数据库中已有门店编号为%1的其他门店的数据").arg(number)), qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("例如02")), qPrintable(err));
        QVERIFY(storeNeedsSetup(*store.store));
    }
    // After both refusals, the suggested free number "02" has to install.
    const auto [code, err] = install(QStringLiteral("02"));
    QVERIFY2(code == 0, qPrintable(err));
    QCOMPARE(store.store->scalar(QStringLiteral("SELECT HotelID FROM sys_system WHERE MokuanID = 'SN'")).toString(),
             QStringLiteral("02"));
    // The number has to reach both `sys_system` and `HR_Corp`.
    QCOMPARE(store.store->scalar(QStringLiteral("SELECT HotelID FROM HR_Corp")).toString(), QStringLiteral("02"));
}

namespace {

// Every table of a database with its number of rows.
QMap<QString, int> rowCounts(Db &db)
{
    // Lists base tables of the current schema on PostgreSQL, or user tables on SQLite (skipping
    // its internal `sqlite_` tables), in name order.
    const QString tables =
        db.isPostgres() ? QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = "
                                         "current_schema() AND table_type = 'BASE TABLE' ORDER BY table_name")
                        : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                         "'sqlite_%' ORDER BY name");
    QMap<QString, int> out;
    for (const QSqlRecord &r : db.rows(tables)) {
        // Names are lower-cased so both listings yield the same keys and the unquoted name in the
        // count query matches.
        const QString name = r.value(0).toString().toLower();
        out.insert(name, db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(name)).toInt());
    }
    return out;
}

// The store set up, as the first-run dialog would.
void setUpStore(Db &store)
{
    StoreSetup s;
    s.hotelId = QStringLiteral("01");
    s.storeName = QStringLiteral("东门店");
    s.adminEmployeSN = QStringLiteral("001");
    s.adminName = QStringLiteral("王经理");
    s.adminPassword = QStringLiteral("s3cret");
    // Same values as the scripted install (store "01", admin "001"), applied directly so the next
    // start finds a set-up store.
    createStore(store, s, testModules().modules());
}

} // namespace

void TestStartup::fiveProgramsStartTogetherOnANewStore_data()
{
    // One row per pairing of store and head-office databases; rows the current driver cannot run
    // are skipped below.
    QTest::addColumn<Pairing>("pairing");
    QTest::newRow("one database") << Pairing::OneDatabase;
    QTest::newRow("two SQLite files") << Pairing::TwoSqliteFiles;
    QTest::newRow("two PostgreSQL databases") << Pairing::TwoPostgres;
    QTest::newRow("SQLite store, PostgreSQL head office") << Pairing::SqliteStorePostgresHeadOffice;
}

void TestStartup::fiveProgramsStartTogetherOnANewStore()
{
    QFETCH(Pairing, pairing);
    if (!pairingRuns(pairing))
        QSKIP("not a pairing of this database");
    // Five workstations of one store, started at the same moment, each
    // until it waits for its operator (the first-run dialog on a new
    // database, the login once the store is set up).
    const auto startFive = [this](const TestDb &t, const QByteArray &waitFor) {
        // `QProcess` is a `QObject` and cannot be copied or moved, so the five are held through
        // `unique_ptr`.
        std::vector<std::unique_ptr<QProcess>> programs;
        for (int i = 0; i < 5; ++i) {
            auto p = std::make_unique<QProcess>();
            QProcessEnvironment env = programEnv(t);
            env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("lumba.startup.info=true"));
            p->setProcessEnvironment(env);
            p->setProcessChannelMode(QProcess::MergedChannels);
            programs.push_back(std::move(p));
        }
        // All five are started before any output is read, so their startups overlap on the same
        // new databases.
        for (auto &p : programs)
            p->start(program(), {});
        QList<QByteArray> outputs;
        for (auto &p : programs) {
            QByteArray out;
            // Stops waiting early if the program has exited, so a crashed start does not cost the
            // full 60 seconds.
            const bool reached = QTest::qWaitFor([&] { return (out += p->readAll()).contains(waitFor) || p->state() == QProcess::NotRunning; }, 60000);
            out += p->readAll();
            p->kill();
            p->waitForFinished();
            out += p->readAll();
            // Only a warning here, so every one of the five is still killed and collected;
            // `checkClean` then fails on the missing phrase.
            if (!reached || !out.contains(waitFor))
                qWarning("a program did not reach its dialog:\n%s", out.constData());
            outputs << out;
        }
        return outputs;
    };
    const auto checkClean = [](const QList<QByteArray> &outputs, const QByteArray &waitFor) {
        for (const QByteArray &out : outputs) {
            QVERIFY2(out.contains(waitFor), out.constData());
            // Phrases in the log that mark a start that clashed with another: a deadlock, a
            // missing or uncreated table, or an unmoved table.
            for (const char *bad : {"deadlock", "does not exist", "could not be created", "were not moved", "database error"})
                QVERIFY2(!out.contains(bad), out.constData());
        }
    };

    TestDb t;
    // Databases for the pairing plus an ini in the test folder, which the children find through
    // `LUMBA_PROGRAM_DIR`.
    auto pair = makePairDatabases(pairing, t);
    writePairIni(*pair, t.dir());
    const QList<QByteArray> first = startFive(t, "showing the first-run dialog");
    checkClean(first, "showing the first-run dialog");

    // The store and head office hold what one program alone makes.
    TestDb ref;
    // A second, separate pair started by a single program gives the reference contents.
    auto refPair = makePairDatabases(pairing, ref);
    writePairIni(*refPair, ref.dir());
    {
        QProcess one;
        one.setProcessEnvironment(programEnv(ref));
        one.setProcessChannelMode(QProcess::MergedChannels);
        one.start(program(), {});
        QByteArray out;
        QTRY_VERIFY_WITH_TIMEOUT((out += one.readAll()).contains("showing the first-run dialog"), 60000);
        one.kill();
        one.waitForFinished();
    }
    {
        auto c = pair->connect(QStringLiteral("five"));
        auto r = refPair->connect(QStringLiteral("one"));
        // Equal row counts in every table mean the five concurrent starts made nothing twice, e.g.
        // no duplicated seed rows.
        QCOMPARE(rowCounts(*c.store), rowCounts(*r.store));
        // Before setup the old complaints table still exists; the login-time start below is
        // expected to move it.
        QVERIFY(c.store->tableExists(QStringLiteral("Cs_ClientPlaintVisiterMoved")));
        // The store is set up, as the first-run dialog would.
        setUpStore(*c.store);
    }

    // The five start again together: each moves the store's old
    // complaints table at its start, and one does.
    const QList<QByteArray> second = startFive(t, "showing the login dialog");
    checkClean(second, "showing the login dialog");
    auto c = pair->connect(QStringLiteral("after"));
    // Five starts moved the table once and none failed, as `checkClean` already showed.
    QVERIFY(!c.store->tableExists(QStringLiteral("Cs_ClientPlaintVisiterMoved")));
    // Setup made exactly one `HR_Corp` row and the concurrent starts added none.
    QCOMPARE(c.store->scalar(QStringLiteral("SELECT COUNT(*) FROM HR_Corp")).toInt(), 1);
}

void TestStartup::recoveryBeforeLogin_data()
{
    QTest::addColumn<Pairing>("pairing");
    QTest::newRow("two PostgreSQL databases") << Pairing::TwoPostgres;
    QTest::newRow("SQLite store, PostgreSQL head office") << Pairing::SqliteStorePostgresHeadOffice;
}

// A workstation of the store was killed between its PREPARE TRANSACTION
// and its decision: the card it charged stays held on the head office.
// The program, started again, finishes it before the login dialog shows.
void TestStartup::recoveryBeforeLogin()
{
    QFETCH(Pairing, pairing);
    if (!pairingRuns(pairing))
        QSKIP("a PostgreSQL head office");
    TestDb t;
    auto pair = makePairDatabases(pairing, t);
    writePairIni(*pair, t.dir());
    const QString gid = QStringLiteral("lumba_%1_%2_h");
    QString left;
    {
        auto c = connectWithSchemas(*pair, QStringLiteral("setup"));
        setUpStore(*c.store);
        // A card with a balance of 1000 on the head office, the row the interrupted transaction
        // changes.
        c.ho().exec(QStringLiteral("INSERT INTO HY_Member (CardCode, CardFaceID, CardGroupID, CardTypeID, CardTypeName, "
                                   "ClientName, MoneyOrTimes, HotelID, isFuCard, EndDate, isBlankOut) "
                                   "VALUES (?, ?, 'IdCard', '01', '金卡', '张三', 1000, '01', 'n', '2030-01-01', 'n')"),
                    {QStringLiteral("IC0001"), QStringLiteral("F0001")});
        // A global transaction id built from the store's identity and a fresh UUID, so each run's
        // id is distinct.
        left = gid.arg(storeIdentity(*c.store, true), QUuid::createUuid().toString(QUuid::Id128));
        Db killed(QStringLiteral("killed"));
        QVERIFY(killed.open(pair->headOfficeParams));
        // Begins, lowers the balance to 1 and prepares; a prepared transaction outlives the
        // session that made it, as if the workstation died before committing or rolling back.
        killed.exec(QStringLiteral("BEGIN"));
        killed.exec(QStringLiteral("UPDATE HY_Member SET MoneyOrTimes = 1 WHERE CardCode = ?"), {QStringLiteral("IC0001")});
        killed.exec(QStringLiteral("PREPARE TRANSACTION '%1'").arg(left));
    }
    Db ho(QStringLiteral("check"));
    QVERIFY(ho.open(pair->headOfficeParams));
    // Counts server-side prepared transactions with that id: 1 while pending, 0 once resolved.
    const auto prepared = [&] {
        return ho.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_xacts WHERE gid = ?"), {left}).toInt();
    };
    // If the test stops early, the leftover prepared transaction is rolled back so it does not
    // keep the card row locked for later tests.
    auto cleanup = qScopeGuard([&] {
        if (prepared() > 0)
            ho.exec(QStringLiteral("ROLLBACK PREPARED '%1'").arg(left));
    });
    QCOMPARE(prepared(), 1);

    QProcess p;
    p.setProcessEnvironment(programEnv(t));
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program(), {});
    QVERIFY2(p.waitForStarted(), qPrintable(program()));
    QByteArray out;
    // Only the program's own start runs here; no login is done.
    QTRY_VERIFY_WITH_TIMEOUT((out += p.readAll()).contains("showing the login dialog"), 60000);
    // Nobody has logged in: the commit is finished already, undone since
    // it had no decision, and the card is free again.
    QCOMPARE(prepared(), 0);
    // The balance is back to 1000, not 1, so the prepared change was rolled back rather than
    // committed.
    QCOMPARE(Money::fromVariant(ho.scalar(QStringLiteral("SELECT MoneyOrTimes FROM HY_Member WHERE CardCode = ?"),
                                          {QStringLiteral("IC0001")})),
             Money::fromYuan(1000));
    // `indexOf` gives -1 when absent, hence the `>= 0` check; the recovery message must come
    // before the login dialog's.
    const qsizetype recovery = out.indexOf("recovery of unfinished commits");
    QVERIFY2(recovery >= 0 && recovery < out.indexOf("showing the login dialog"), out.constData());
    // The program still waits at its login dialog, so it is killed.
    p.kill();
    p.waitForFinished();
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
