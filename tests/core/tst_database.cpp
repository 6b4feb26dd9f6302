// The database layer, the schema, the start-up's settings rows and the
// shared data helpers, on the database under test.
#include "core/DataHelpers.h"
#include "core/DataModules.h"
#include "core/Dataset.h"
#include "core/Environment.h"
#include "core/FirstRun.h"
#include "core/LocalConfig.h"
#include "core/Money.h"
#include "core/PasswordHash.h"
#include "core/RightNumbers.h"
#include "tests/fixtures/SampleStore.h"
#include "core/Startup.h"
#include "core/TimeStampedKey.h"
#include "tests/fixtures/TestDb.h"

#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QUuid>
#include <QThread>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <future>
#include <thread>

using namespace lumba;
using namespace lumba::test;

// Qt Test runs each private slot below as one test function, in declaration order, and calls
// init() before every one; a slot with the _data suffix supplies the rows for the slot of the same
// name, which then runs once per row.
class TestDatabase : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function, so each one starts only after the LUMBA_REQUIRE_DB check on
    // the database under test.
    void init() { LUMBA_REQUIRE_DB(); }
    void schemaCreatesAndReopens();
    void schemaInsideATransaction();
    void textComparesWithoutCase();
    void moneyIsExactInTheDatabase();
    void transactionGuard();
    void timeStampedKeysStayUnique_data();
    void timeStampedKeysStayUnique();
    void statementsPreparedOnceAndCounted();
    void rowsStayTheCallersWhileTheTextRunsAgain();
    void singleRowReadsLetTheRestGo();
    void rowsHoldEachRowsOwnValues();
    void schemaChangeUnderAPreparedStatement();
    void serverTime();
    void postgresSessionSettings();
    void lostConnectionReopensOnNextUse();
    void sqliteWriterWaitsForAnotherConnection();
    void driverMadeStraightFromItsPlugin();
    void localConfigRowDefaults();
    void localConfigExistingRowUntouched();
    void connectionLoopRetriesThenOpens();
    void connectionCancelEndsBeforeModules();
    void linkModeNtIsExact();
    void headOfficeSharesTheStoreConnection();
    void headOfficeFailureMessage();
    void headOfficeLostIsToldAtOnce();
    void twoSqliteFilesShareOneTransaction();
    void firstRunCreatesTheStore();
    void settingsRowsOpenForTheRun();
    void deleteStockBill();
    void deleteStockBillIsAllOrNothing();
    void datasetHelpersMessages();
};

void TestDatabase::schemaCreatesAndReopens()
{
    // Each test builds its own TestDb and asks it for connections; a connection from connect() is
    // a std::unique_ptr<Db>, so it closes when its scope ends.
    TestDb t;
    {
        // This first connection lives only inside the braces, so the reopen below goes through a
        // fresh connection that finds the tables already there.
        auto db = t.connect();
        applySchemas(*db, TestDb::storeSchemas());
        QVERIFY(db->tableExists(QStringLiteral("SN_LocalConfig")));
        QVERIFY(db->tableExists(QStringLiteral("CK_GoodsChangeDetail")));
        QVERIFY(db->columnExists(QStringLiteral("Sys_Account"), QStringLiteral("isCardTimesAuit")));
        // The schema version table keeps one row per module, and the core module is expected at
        // version 5 once every store schema has been applied.
        QCOMPARE(db->scalar(QStringLiteral("SELECT Version FROM Sys_SchemaVersion WHERE ModuleName = 'core'")).toInt(), 5);
        // One row written before the close, to show below that data, and not only tables, survives
        // the reopen.
        db->exec(QStringLiteral("INSERT INTO HR_Corp (HotelID, HotelName) VALUES ('01', '本店')"));
    }
    auto again = t.connect();
    // Counters are zeroed here so the check that follows counts only what the second applySchemas
    // ran.
    again->resetCounts();
    applySchemas(*again, TestDb::storeSchemas()); // nothing to do the second time
    // Only the versions are read.
    QCOMPARE(again->statementCount(), 1);
    // The row written through the first connection is still there after the second applySchemas,
    // so applying the schemas again leaves existing data alone.
    QCOMPARE(again->scalar(QStringLiteral("SELECT HotelName FROM HR_Corp")).toString(), QStringLiteral("本店"));
    // Still one version row per store schema after the second pass, with no duplicates.
    QCOMPARE(again->scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_SchemaVersion")).toInt(), TestDb::storeSchemas().size());
}

void TestDatabase::schemaInsideATransaction()
{
    // Inside a transaction the version table is made before it is read,
    // since a failed read would end the transaction on PostgreSQL.
    TestDb t;
    auto db = t.connect();
    {
        // The guard wraps the whole schema application; the schema must run inside an open
        // transaction and still commit as one unit.
        Db::Transaction tx(*db);
        applySchemas(*db, TestDb::storeSchemas());
        // Committed by hand before the guard goes out of scope; without this call the guard's
        // destructor would roll the tables back, as transactionGuard shows.
        tx.commit();
    }
    QVERIFY(db->tableExists(QStringLiteral("SN_LocalConfig")));
    QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_SchemaVersion")).toInt(), TestDb::storeSchemas().size());
}

void TestDatabase::textComparesWithoutCase()
{
    // Equality on text columns and the unique index on EmployeSN must ignore letter case on every
    // driver under test.
    TestDb t;
    auto db = t.connect();
    applySchemas(*db, TestDb::storeSchemas());
    db->exec(QStringLiteral("INSERT INTO Sys_Account (OpLsh, EmployeSN, EmployeName, isStop) VALUES ('k1', 'ab01', '甲', 'y')"));
    // Stored as 'ab01' and looked up with the bound value 'AB01', so the match happens in the
    // database's comparison, not in the caller.
    QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_Account WHERE EmployeSN = ?"), {QStringLiteral("AB01")}).toInt(), 1);
    // A flag stored as 'y' also matches a literal 'Y' in the SQL text.
    QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_Account WHERE isStop = 'Y'")).toInt(), 1);
    // The unique employee number holds without regard to case too.
    QVERIFY_THROWS_EXCEPTION(DbError, db->exec(QStringLiteral("INSERT INTO Sys_Account (OpLsh, EmployeSN) VALUES ('k2', 'AB01')")));
}

void TestDatabase::moneyIsExactInTheDatabase()
{
    // Money values must go into the database and come back out without any rounding.
    TestDb t;
    auto db = t.connect();
    applySchemas(*db, TestDb::storeSchemas());
    Money m;
    // parse fills m and returns false on text it cannot read; the test needs the exact four-digit
    // fraction to survive.
    QVERIFY(Money::parse(QStringLiteral("1234567.8901"), &m));
    // Money goes in as a QVariant, so the Db layer has to bind the Money type itself; CashMoney
    // gets the smallest raw amount, one unit.
    db->exec(QStringLiteral("INSERT INTO CK_GoodsChange (BillID, SumMoney, CashMoney) VALUES ('B1', ?, ?)"),
             {QVariant::fromValue(m), QVariant::fromValue(Money::fromRaw(1))});
    db->exec(QStringLiteral("INSERT INTO CK_GoodsChange (BillID, SumMoney, CashMoney) VALUES ('B2', ?, 0)"),
             {QVariant::fromValue(Money::fromRaw(1000))});
    // Reading back through Money::fromVariant has to give exactly the parsed value, which only
    // holds if the column kept all four decimals.
    QCOMPARE(Money::fromVariant(db->scalar(QStringLiteral("SELECT SumMoney FROM CK_GoodsChange WHERE BillID = 'B1'"))), m);
    // Worked sum: fromRaw(1000) reads as 0.1000, so one raw unit is 0.0001, and 1234567.8901 +
    // 0.1000 = 1234567.9901; the database SUM must add the two rows without float error.
    QCOMPARE(Money::fromVariant(db->scalar(QStringLiteral("SELECT SUM(SumMoney) FROM CK_GoodsChange"))).toString(),
             QStringLiteral("1234567.9901"));
}

void TestDatabase::transactionGuard()
{
    TestDb t;
    auto db = t.connect();
    applySchemas(*db, TestDb::storeSchemas());
    // Counts the HR_Corp rows each block below leaves behind; the table starts empty.
    auto count = [&] { return db->scalar(QStringLiteral("SELECT COUNT(*) FROM HR_Corp")).toInt(); };

    // An exception rolls back.
    try {
        // Db::Transaction opens a transaction on construction; only commit() keeps the work, and
        // any other way out of the scope undoes it.
        Db::Transaction tx(*db);
        db->exec(QStringLiteral("INSERT INTO HR_Corp (HotelID) VALUES ('01')"));
        // The second insert breaks HR_Corp's key, so exec throws DbError before commit() is
        // reached and the guard's destructor rolls back the first insert as well.
        db->exec(QStringLiteral("INSERT INTO HR_Corp (HotelID) VALUES ('01')")); // duplicate key
        tx.commit();
    } catch (const DbError &) {
    }
    QCOMPARE(count(), 0);
    // After the rollback the connection must be out of its transaction, so later statements run on
    // their own again.
    QVERIFY(!db->inTransaction());

    // An early return without commit rolls back.
    [&] {
        Db::Transaction tx(*db);
        db->exec(QStringLiteral("INSERT INTO HR_Corp (HotelID) VALUES ('02')"));
    }();
    QCOMPARE(count(), 0);

    // A nested guard that fails undoes only its own part.
    {
        Db::Transaction outer(*db);
        db->exec(QStringLiteral("INSERT INTO HR_Corp (HotelID) VALUES ('03')"));
        {
            // The inner guard ends without commit, so only '04' is undone while '03' stays with
            // the outer transaction.
            Db::Transaction inner(*db);
            db->exec(QStringLiteral("INSERT INTO HR_Corp (HotelID) VALUES ('04')"));
        }
        outer.commit();
    }
    QCOMPARE(count(), 1);
    // The single row left is the outer guard's '03', which shows the inner rollback did not take
    // the outer work with it.
    QCOMPARE(db->scalar(QStringLiteral("SELECT HotelID FROM HR_Corp")).toString(), QStringLiteral("03"));
}

void TestDatabase::timeStampedKeysStayUnique_data()
{
    // Each row gives a key form and the two keys expected: date part, time part, fixed leading
    // text, the key of the first insert and the key the second insert falls back to.
    QTest::addColumn<int>("date");
    QTest::addColumn<int>("time");
    QTest::addColumn<QString>("lead");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    using K = TimeStampedKey;
    // Worked key: lead "01", date 240305 and time 235959999 give 01240305235959999; that key is
    // taken, so the next one rolls over into the next day, 01240306000000000.
    QTest::newRow("store, yymmdd, HHmmsszzz") << int(K::Date::Short) << int(K::Time::Millis) << "01"
                                             << "01240305235959999" << "01240306000000000";
    QTest::newRow("store, yyyymmdd, HHmmsszzz") << int(K::Date::Long) << int(K::Time::Millis) << "01"
                                               << "0120240305235959999" << "0120240306000000000";
    QTest::newRow("yymmdd, HHmmss") << int(K::Date::Short) << int(K::Time::Seconds) << ""
                                    << "240305235959" << "240306000000";
    // With no date part, the key after 235959 wraps to 000000 and keeps the same length.
    QTest::newRow("HHmmss") << int(K::Date::None) << int(K::Time::Seconds) << "" << "235959" << "000000";
    QTest::newRow("A, HHmmsszzz") << int(K::Date::None) << int(K::Time::Millis) << "A" << "A235959999" << "A000000000";
}

void TestDatabase::timeStampedKeysStayUnique()
{
    QFETCH(int, date);
    QFETCH(int, time);
    QFETCH(QString, lead);
    QFETCH(QString, first);
    QFETCH(QString, second);
    // The enum values travel through the test data as ints and are cast back here to build the key
    // form under test.
    const TimeStampedKey form(lead, TimeStampedKey::Date(date), TimeStampedKey::Time(time));
    TestDb t;
    // Two workstations make a row each in the same moment, the last one of a day.
    auto one = t.connect();
    // Two connections on one database play two workstations writing in the same moment.
    auto two = t.connect();
    one->exec(QStringLiteral("CREATE TABLE Cs_KeyedRow (RowID TEXT PRIMARY KEY, Who TEXT)"));
    // The fixed clock stands at the last millisecond of 5 March 2024, so the next free key must
    // roll over into the next day.
    const FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59, 999)));
    // ON CONFLICT DO NOTHING keeps a taken key from raising an error, which on PostgreSQL would
    // end the surrounding transaction; the key code can then try the next key and the transaction
    // can go on.
    const QString insert = QStringLiteral("INSERT INTO Cs_KeyedRow (RowID, Who) VALUES (?, ?) ON CONFLICT (RowID) DO NOTHING");
    QString a, b;
    {
        Db::Transaction tx(*one);
        // The first bound value is left empty; insert returns the key the row was stored under,
        // and the check on Who further down confirms the second row sits under the returned key.
        a = form.insert(*one, clock, insert, {QString(), QStringLiteral("one")});
        tx.commit();
    }
    {
        Db::Transaction tx(*two);
        // The key shown before the row is written already skips the taken one.
        QCOMPARE(form.freeKey(*two, clock, QStringLiteral("Cs_KeyedRow"), QStringLiteral("RowID")), second);
        b = form.insert(*two, clock, insert, {QString(), QStringLiteral("two")});
        // The transaction goes on after the taken key.
        two->exec(QStringLiteral("INSERT INTO Cs_KeyedRow (RowID, Who) VALUES ('x', 'two')"));
        tx.commit();
    }
    QCOMPARE(a, first);
    QCOMPARE(b, second);
    // The rolled-over key keeps the width of the first key, so keys of one form stay the same
    // length.
    QCOMPARE(b.size(), a.size());
    QCOMPARE(one->scalar(QStringLiteral("SELECT Who FROM Cs_KeyedRow WHERE RowID = ?"), {b}).toString(), QStringLiteral("two"));
    // Three rows: the first workstation's, the second's under the rolled-over key, and the plain
    // 'x' row.
    QCOMPARE(one->scalar(QStringLiteral("SELECT COUNT(*) FROM Cs_KeyedRow")).toInt(), 3);
}

void TestDatabase::statementsPreparedOnceAndCounted()
{
    TestDb t;
    auto db = t.connect();
    applySchemas(*db, TestDb::storeSchemas());
    // Both counters start from zero here, so the schema's own statements are not counted.
    db->resetCounts();
    const QString insert = QStringLiteral("INSERT INTO HR_Corp (HotelID, HotelName) VALUES (?, ?)");
    const QString count = QStringLiteral("SELECT COUNT(*) FROM HR_Corp WHERE HotelName = ?");
    // Each round runs the same two SQL texts with new values; after round i the count reads i + 1.
    for (int i = 0; i < 5; ++i) {
        db->exec(insert, {QStringLiteral("S%1").arg(i), QStringLiteral("分店")});
        QCOMPARE(db->scalar(count, {QStringLiteral("分店")}).toInt(), i + 1);
    }
    // Two texts: prepared once each, run five times each.
    QCOMPARE(db->prepareCount(), 2);
    // Each exec and each scalar counts as one statement: 5 inserts plus 5 counts make 10.
    QCOMPARE(db->statementCount(), 10);
    QCOMPARE(db->execAffected(QStringLiteral("UPDATE HR_Corp SET HotelName = ? WHERE HotelName = ?"),
                              {QStringLiteral("门店"), QStringLiteral("分店")}),
             5);
    QCOMPARE(db->rows(QStringLiteral("SELECT HotelID FROM HR_Corp WHERE HotelName = ? ORDER BY HotelID"),
                      {QStringLiteral("门店")}).size(),
             5);
    // Worked count: 10 plus the UPDATE and the SELECT make 12.
    QCOMPARE(db->statementCount(), 12);
    // A transaction adds its own two.
    {
        Db::Transaction tx(*db);
        db->exec(insert, {QStringLiteral("S9"), QStringLiteral("分店")});
        tx.commit();
    }
    // Worked count: 12 plus the insert plus the transaction's begin and commit make 15.
    QCOMPARE(db->statementCount(), 15);
    // Four prepared texts in all: the insert inside the transaction reuses its earlier prepared
    // statement.
    QCOMPARE(db->prepareCount(), 4);
    // A failing statement is reported and the text still runs afterwards.
    QVERIFY_THROWS_EXCEPTION(DbError, db->exec(insert, {QStringLiteral("S9"), QStringLiteral("重复")}));
    db->exec(insert, {QStringLiteral("S10"), QStringLiteral("分店")});
    // Worked count: S0 to S4 were renamed, so only S9 and S10 carry this name, giving 2.
    QCOMPARE(db->scalar(count, {QStringLiteral("分店")}).toInt(), 2);
    // Reopened, the connection prepares again.
    db->close();
    // After close() the next call opens the connection again on its own and prepares the text
    // anew, with the same answer.
    QCOMPARE(db->scalar(count, {QStringLiteral("分店")}).toInt(), 2);
}

namespace {
// A store with three shops, S0 to S2 (店0 to 店2).
std::unique_ptr<Db> storesS0ToS2(TestDb &t)
{
    // Helper: a connection with the store schema and three HR_Corp rows, S0, S1 and S2, named 店0
    // to 店2 in the same order.
    auto db = t.connect();
    applySchemas(*db, TestDb::storeSchemas());
    for (int i = 0; i < 3; ++i)
        db->exec(QStringLiteral("INSERT INTO HR_Corp (HotelID, HotelName) VALUES (?, ?)"),
                 {QStringLiteral("S%1").arg(i), QStringLiteral("店%1").arg(i)});
    return db;
}

// The start of a program whose first run builds the sample store.
StartupHooks sampleStoreHooks()
{
    // Only firstRun is set; returning true lets the start go on once buildSampleStore has filled
    // the new database.
    StartupHooks hooks;
    hooks.firstRun = [](AppContext &c) {
        buildSampleStore(c.db());
        return true;
    };
    return hooks;
}

} // namespace

void TestDatabase::rowsStayTheCallersWhileTheTextRunsAgain()
{
    TestDb t;
    auto db = storesS0ToS2(t);
    const QString select = QStringLiteral("SELECT HotelID FROM HR_Corp WHERE HotelID >= ? ORDER BY HotelID");
    // exec returns the QSqlQuery itself, and the loop below reads it while the same SQL text runs
    // again on the same connection.
    QSqlQuery outer = db->exec(select, {QStringLiteral("S0")});
    QStringList seen;
    while (outer.next()) {
        seen << outer.value(0).toString();
        // The same text inside the loop does not disturb the outer rows.
        QCOMPARE(db->rows(select, {outer.value(0).toString()}).size(), 3 - (seen.size() - 1));
        // A second live query on the same text must give its own results and leave the outer
        // query's position where it was.
        QSqlQuery inner = db->exec(select, {QStringLiteral("S2")});
        QVERIFY(inner.next());
        QCOMPARE(inner.value(0).toString(), QStringLiteral("S2"));
    }
    QCOMPARE(seen, (QStringList{QStringLiteral("S0"), QStringLiteral("S1"), QStringLiteral("S2")}));
}

void TestDatabase::rowsHoldEachRowsOwnValues()
{
    TestDb t;
    auto db = storesS0ToS2(t);
    // A NULL name in the middle row checks that each record carries its own null state rather than
    // one shared with its neighbours.
    db->exec(QStringLiteral("UPDATE HR_Corp SET HotelName = NULL WHERE HotelID = 'S1'"));
    const QString sql = QStringLiteral("SELECT HotelID, HotelName FROM HR_Corp WHERE HotelID >= ? ORDER BY HotelID");
    // The second round repeats the read on the already prepared text, so both the first and the
    // reused statement are checked.
    for (int round = 0; round < 2; ++round) {
        QList<QSqlRecord> r = db->rows(sql, {QStringLiteral("S0")});
        QCOMPARE(r.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // Every row by name and by position, with its own values.
            QCOMPARE(r[i].count(), 2);
            // Lower-cased before comparing because the field name's case depends on the driver;
            // PostgreSQL folds unquoted names to lower case.
            QCOMPARE(r[i].fieldName(0).toLower(), QStringLiteral("hotelid"));
            QCOMPARE(r[i].value(QStringLiteral("HotelID")).toString(), QStringLiteral("S%1").arg(i));
            QCOMPARE(r[i].isNull(1), i == 1);
            if (i != 1)
                QCOMPARE(r[i].value(1).toString(), QStringLiteral("店%1").arg(i));
        }
        // A row changed by the caller leaves the others as they were read.
        r[0].setValue(1, QStringLiteral("改"));
        QCOMPARE(r[2].value(1).toString(), QStringLiteral("店2"));
        QVERIFY(r[1].isNull(1));
        // A fresh read still shows the stored name, so the edit above stayed in the caller's
        // record.
        QCOMPARE(db->rows(sql, {QStringLiteral("S2")}).value(0).value(1).toString(), QStringLiteral("店2"));
    }
}

void TestDatabase::singleRowReadsLetTheRestGo()
{
    TestDb t;
    auto db = storesS0ToS2(t);
    const QString withValue = QStringLiteral("SELECT HotelID, HotelName FROM HR_Corp WHERE HotelID >= ? ORDER BY HotelID");
    const QString plain = QStringLiteral("SELECT HotelID, HotelName FROM HR_Corp ORDER BY HotelID DESC");
    // Two rounds; each round inserts one 'A' row in its transaction, so counts over the whole
    // table grow by one per round.
    for (int round = 0; round < 2; ++round) {
        // The first of several rows, by name; the others are let go and the
        // connection goes on, the same statement read whole as well.
        const auto first = db->row(withValue, {QStringLiteral("S0")});
        QVERIFY(first);
        QCOMPARE(first->value(QStringLiteral("HotelID")).toString(), QStringLiteral("S0"));
        QCOMPARE(first->value(QStringLiteral("HotelName")).toString(), QStringLiteral("店0"));
        QCOMPARE(db->rows(withValue, {QStringLiteral("S1")}).size(), 2);
        // Sorted descending, the first row is S2: every 'A' row sorts before 'S'.
        QCOMPARE(db->row(plain)->value(QStringLiteral("HotelID")).toString(), QStringLiteral("S2"));
        // Worked count: 3 rows in round 0, and 4 in round 1 after A0 was committed.
        QCOMPARE(db->rows(plain).size(), 3 + round);
        // No HotelID is >= 'T', so row comes back empty.
        QVERIFY(!db->row(withValue, {QStringLiteral("T")}));
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM HR_Corp")).toInt(), 3 + round);
        // Inside a transaction, between writes (rows the reads above leave out).
        Db::Transaction tx(*db);
        QCOMPARE(db->row(withValue, {QStringLiteral("S2")})->value(0).toString(), QStringLiteral("S2"));
        db->exec(QStringLiteral("INSERT INTO HR_Corp (HotelID, HotelName) VALUES (?, ?)"),
                 {QStringLiteral("A%1").arg(round), QStringLiteral("店")});
        // HotelID < 'B' descending picks the newest 'A' row: A0 in round 0, and A1 in round 1
        // since A1 sorts after A0.
        QCOMPARE(db->row(QStringLiteral("SELECT HotelID FROM HR_Corp WHERE HotelID < ? ORDER BY HotelID DESC"),
                         {QStringLiteral("B")})
                     ->value(0)
                     .toString(),
                 QStringLiteral("A%1").arg(round));
        tx.commit();
    }
}

void TestDatabase::schemaChangeUnderAPreparedStatement()
{
    TestDb t;
    auto db = t.connect();
    applySchemas(*db, TestDb::storeSchemas());
    // typeFor gives the current driver's name for a TEXT column, placed into the {TEXT} markers so
    // one CREATE works on each database.
    db->exec(QStringLiteral("CREATE TABLE T_Shape (A {TEXT}, B {TEXT})").replace(QStringLiteral("{TEXT}"), db->typeFor(QStringLiteral("TEXT"))));
    db->exec(QStringLiteral("INSERT INTO T_Shape (A, B) VALUES (?, ?)"), {QStringLiteral("a"), QStringLiteral("b")});
    const QString all = QStringLiteral("SELECT * FROM T_Shape WHERE A = ?");
    // SELECT * is prepared here with two columns; the later calls reuse the same text after the
    // table changed.
    QCOMPARE(db->row(all, {QStringLiteral("a")})->count(), 2);
    // Another workstation adds a column: the prepared text still answers, with it.
    auto other = t.connect();
    other->exec(QStringLiteral("ALTER TABLE T_Shape ADD COLUMN C INTEGER"));
    // The column added over another connection must appear in the result, not a stale two-column
    // shape.
    QCOMPARE(db->row(all, {QStringLiteral("a")})->count(), 3);
    // Here too.
    db->exec(QStringLiteral("ALTER TABLE T_Shape ADD COLUMN D INTEGER"));
    // The same holds when the change comes through this connection: four columns now.
    QCOMPARE(db->row(all, {QStringLiteral("a")})->count(), 4);
}

void TestDatabase::postgresSessionSettings()
{
    TestDb t;
    auto db = t.connect();
    // Only a PostgreSQL connection has these session settings; on other drivers the test is
    // skipped.
    if (!db->isPostgres())
        QSKIP("PostgreSQL's session settings");
    // Dates read back year first, and the server's notices below warnings
    // stay off the log, from the connection's first statement.
    QCOMPARE(db->scalar(QStringLiteral("SHOW DateStyle")).toString(), QStringLiteral("ISO, YMD"));
    QCOMPARE(db->scalar(QStringLiteral("SHOW client_min_messages")).toString(), QStringLiteral("warning"));
    // A DATE from the server must come back as a QDate with year, month and day in their places.
    QCOMPARE(db->scalar(QStringLiteral("SELECT CAST('2026-03-04' AS DATE)")).toDate(), QDate(2026, 3, 4));
}

void TestDatabase::serverTime()
{
    TestDb t;
    auto db = t.connect();
    // serverNow asks the database for its time; the result is compared with this machine's clock.
    const QDateTime now = db->serverNow();
    QVERIFY(now.isValid());
    // Two minutes of slack, since the server's clock and the local one are only assumed to be
    // close.
    QVERIFY(qAbs(now.secsTo(QDateTime::currentDateTime())) < 120);
}

void TestDatabase::lostConnectionReopensOnNextUse()
{
    if (driverUnderTest() != DbDriver::Postgres)
        QSKIP("a SQLite file connection cannot be lost");
    TestDb t;
    auto db = t.connect();
    auto admin = t.connect();
    // The backend process id of this connection, used to end it from the other connection and to
    // show later that a new backend took its place.
    const int pid = db->scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    admin->exec(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
    // The statement that meets the lost connection fails; the next use reconnects.
    QVERIFY_THROWS_EXCEPTION(DbError, db->scalar(QStringLiteral("SELECT 1")));
    QCOMPARE(db->scalar(QStringLiteral("SELECT 2")).toInt(), 2);
    // A different backend id shows that a new server connection was opened.
    QVERIFY(db->scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt() != pid);
}

void TestDatabase::sqliteWriterWaitsForAnotherConnection()
{
    if (driverUnderTest() != DbDriver::Sqlite)
        QSKIP("the busy handler is SQLite's");
    // The handler is found in the SQLite library the driver runs on.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("busy handler not found")));
    TestDb t;
    auto db = t.connect();
    db->exec(QStringLiteral("CREATE TABLE Turns (n INTEGER)"));
    // Another program holds the write lock and ends its transaction while
    // this connection waits to write.
    std::promise<void> holding;
    std::thread other([&t, &holding] {
        auto conn = t.connect();
        // BEGIN IMMEDIATE takes SQLite's write lock at once, so the main thread's insert below has
        // to wait for it.
        conn->exec(QStringLiteral("BEGIN IMMEDIATE"));
        conn->exec(QStringLiteral("INSERT INTO Turns (n) VALUES (1)"));
        // Tells the main thread the lock is held, so its insert cannot start before the other
        // connection holds the lock.
        holding.set_value();
        // Holds the lock for 50 ms so the main insert really has to wait rather than find the lock
        // free.
        QThread::msleep(50);
        conn->exec(QStringLiteral("COMMIT"));
    });
    holding.get_future().wait();
    // This insert meets the held lock and must wait until the other side commits, not fail at once
    // as busy.
    db->exec(QStringLiteral("INSERT INTO Turns (n) VALUES (2)"));
    other.join();
    // Both rows are there, 1 from the other connection and 2 from this one, read in order as
    // "1,2".
    QCOMPARE(db->scalar(QStringLiteral("SELECT group_concat(n) FROM (SELECT n FROM Turns ORDER BY n)")).toString(),
             QStringLiteral("1,2"));
}

void TestDatabase::driverMadeStraightFromItsPlugin()
{
    TestDb t;
    // Made on a thread of its own for this one, as a program's first
    // connection is while its application object is made.
    QThread *home = QThread::currentThread();
    // The plugin folders are read on the test thread and handed to the worker thread.
    const QStringList folders = Db::pluginFolders();
    QSqlDriver *driver = nullptr;
    QString why;
    std::thread([&] {
        // driverFromPlugin returns nullptr on failure and writes the reason into why.
        driver = Db::driverFromPlugin(driverUnderTest(), folders, home, &why);
        if (driver)
            driver->moveToThread(home);
    }).join();
    QVERIFY2(driver, qPrintable(why));
    QCOMPARE(driver->thread(), home);
    {
        Db direct(QStringLiteral("made-from-plugin"));
        QString error;
        // The driver is passed to open(), so this Db uses the driver made from the plugin instead
        // of one Qt would load.
        QVERIFY2(direct.open(t.params(), &error, driver), qPrintable(error));
        direct.exec(QStringLiteral("CREATE TABLE Made (n INTEGER)"));
        direct.exec(QStringLiteral("INSERT INTO Made (n) VALUES (7)"));
        // The same database as a connection whose driver Qt made.
        auto other = t.connect();
        QCOMPARE(other->scalar(QStringLiteral("SELECT n FROM Made")).toInt(), 7);
    }
    // Qt's own loader still gives the driver afterwards.
    {
        // In its own scope so the QSqlDatabase handle is gone before removeDatabase; Qt warns when
        // a connection is removed while a handle to it still exists.
        const QSqlDatabase qt = QSqlDatabase::addDatabase(
            driverUnderTest() == DbDriver::Postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"),
            QStringLiteral("made-by-qt"));
        QVERIFY(qt.isValid());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("made-by-qt"));

    // A folder without the plugin makes none, and says what was looked for.
    QTemporaryDir empty;
    // With only an empty folder to search, no driver is made and nullptr comes back.
    QCOMPARE(Db::driverFromPlugin(driverUnderTest(), {empty.path()}, nullptr, &why), nullptr);
    // The reason names the driver file pattern it looked for and the folder it searched.
    QVERIFY2(why.contains(QStringLiteral("sqldrivers/libqs")) && why.contains(empty.path()), qPrintable(why));
}

void TestDatabase::localConfigRowDefaults()
{
    TestDb t;
    auto db = t.connect();
    applySchemas(*db, TestDb::storeSchemas());
    // The defaults table is expected to hold exactly 76 column/value pairs.
    QCOMPARE(localConfigDefaults().size(), 76);
    // ensureLocalConfigRow returns true when it inserted the workstation's row and false when the
    // row was already there, so the second call writes nothing.
    QVERIFY(ensureLocalConfigRow(*db, QStringLiteral("KASSE1")));
    QVERIFY(!ensureLocalConfigRow(*db, QStringLiteral("KASSE1")));
    const auto row = db->row(QStringLiteral("SELECT * FROM SN_LocalConfig WHERE CurPosName = 'KASSE1'"));
    QVERIFY(row);
    // Every default must be found in the new row; integer defaults are compared as numbers and the
    // rest as text.
    for (const auto &[name, value] : localConfigDefaults()) {
        // Skipped because this column holds the workstation's name, not a default.
        if (name == QLatin1String("CurPosName"))
            continue;
        const QVariant stored = row->value(name);
        if (value.typeId() == QMetaType::Int)
            QCOMPARE(stored.toInt(), value.toInt());
        else
            QCOMPARE(stored.toString(), value.toString());
    }
    // A few defaults are also pinned by value, so a change to the table shows here as well as in
    // the loop.
    QCOMPARE(row->value(QStringLiteral("BuyItemWinStyle")).toString(), QStringLiteral("qizcxb.ellk"));
    QCOMPARE(row->value(QStringLiteral("iVoiceRate")).toInt(), -1);
    QVERIFY(row->value(QStringLiteral("ShuaKaPrintName")).isNull());
}

void TestDatabase::localConfigExistingRowUntouched()
{
    TestDb t;
    auto db = t.connect();
    applySchemas(*db, TestDb::storeSchemas());
    // A row that already exists, holding only three values, so the start must read it and add
    // nothing.
    db->exec(QStringLiteral("INSERT INTO SN_LocalConfig (CurPosName, ReportFormat, RefurbishFrequency) VALUES ('TESTPC', '58', 9)"));
    // The workstation fixture runs the start with this name, so its settings row is the one
    // inserted above.
    Workstation ws(t, QStringLiteral("TESTPC"));
    RowDataset &local = ws.ctx->Mz_Dm->qrySys_LocalConfig;
    // The open settings row shows the stored values as they are.
    QCOMPARE(local.text(QStringLiteral("ReportFormat")), QStringLiteral("58"));
    QCOMPARE(local.value(QStringLiteral("RefurbishFrequency")).toInt(), 9);
    QVERIFY(local.value(QStringLiteral("BuyItemWinStyle")).isNull()); // empty columns are not filled later
    // No second row was added for this workstation.
    QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM SN_LocalConfig")).toInt(), 1);
}

void TestDatabase::connectionLoopRetriesThenOpens()
{
    TestDb t;
    // writeIni writes this database's parameters into the ini file under the program folder set
    // below.
    t.writeIni();
    setProgramDir(t.dir());
    const IniFile ini(iniPath());
    // The working name is saved so the dialog hook can put it back.
    const QString goodName = ini.read(QStringLiteral("Quilbet"), QStringLiteral("dbname"));
    // For SQLite a path below folders that do not exist, for PostgreSQL an unknown database, so
    // the first connect fails on either driver.
    const QString badName = driverUnderTest() == DbDriver::Sqlite ? QStringLiteral("no/such/dir/x.db")
                                                                  : QStringLiteral("no_such_database");
    ini.write(QStringLiteral("Quilbet"), QStringLiteral("dbname"), badName);

    ScriptedPrompter prompter;
    FixedClock clock;
    AppContext ctx(prompter, clock);
    ctx.modules = testModules();
    int dialogs = 0;
    StartupHooks hooks;
    // Called each time the connection fails; returning true asks the start to try again with the
    // ini as it stands now.
    hooks.connectionDialog = [&] {
        ++dialogs;
        // The operator corrects the database name and presses OK.
        ini.write(QStringLiteral("Quilbet"), QStringLiteral("dbname"), goodName);
        return true;
    };
    hooks.firstRun = [](AppContext &c) {
        buildSampleStore(c.db());
        return true;
    };
    QCOMPARE(runStartup(ctx, hooks), StartupResult::Ready);
    // One failure, one dialog: the retry with the corrected name opened the connection.
    QCOMPARE(dialogs, 1);
    QVERIFY(ctx.PubDM.ConnectOk);
    // The data modules were made once the connection was open.
    QVERIFY(ctx.Mz_Dm);
}

void TestDatabase::connectionCancelEndsBeforeModules()
{
    TestDb t;
    // With the program folder pointing at the test folder and no ini written, the first connect
    // has no parameters and fails.
    setProgramDir(t.dir());
    // No ini file at all: empty parameters, the first attempt fails.
    ScriptedPrompter prompter;
    FixedClock clock;
    AppContext ctx(prompter, clock);
    ctx.modules = testModules();
    int dialogs = 0;
    StartupHooks hooks;
    hooks.connectionDialog = [&] {
        ++dialogs;
        // Returning false stands for the operator cancelling the dialog, which ends the start.
        return false;
    };
    QCOMPARE(runStartup(ctx, hooks), StartupResult::ConnectionCancelled);
    QCOMPARE(dialogs, 1);
    // The start stopped before the modules were made, so Mz_Dm stays empty.
    QVERIFY(!ctx.PubDM.ConnectOk);
    QVERIFY(!ctx.Mz_Dm);
    QVERIFY(!ctx.Mz_Dm);
}

void TestDatabase::linkModeNtIsExact()
{
    DbParams p;
    p.linkMode = QStringLiteral("nt");
    // Only the exact upper-case "NT" turns on the platform login; the lower-case form does not.
    QVERIFY(!p.integratedLogin());
    p.linkMode = QStringLiteral("NT");
    QVERIFY(p.integratedLogin());
    // The rest needs a PostgreSQL server to log in to.
    if (driverUnderTest() != DbDriver::Postgres)
        return;
    TestDb t;
    DbParams nt = t.params();
    nt.user = QStringLiteral("nobody_here");
    nt.password = QStringLiteral("wrong");
    // "nt" is not the platform login: the wrong user is used and refused.
    nt.linkMode = QStringLiteral("nt");
    Db a(QStringLiteral("linkmode-a"));
    // With lower-case "nt" the wrong user and password are sent, and the server refuses them.
    QVERIFY(!a.open(nt));
    // "NT" ignores user and password and logs in as the OS user (PGUSER here).
    qputenv("PGUSER", t.params().user.toUtf8());
    nt.linkMode = QStringLiteral("NT");
    Db b(QStringLiteral("linkmode-b"));
    QString error;
    QVERIFY2(b.open(nt, &error), qPrintable(error));
    // The variable is removed again so later tests see the environment as before.
    qunsetenv("PGUSER");
}

void TestDatabase::headOfficeSharesTheStoreConnection()
{
    TestDb t;
    // The fixture's start with no head-office settings of its own, so the head-office connection
    // is expected to be the store connection.
    Workstation ws(t);
    QVERIFY(ws.ctx->PubDM.headOfficeShared());
    // The same object, not a copy: both accessors must return one Db.
    QCOMPARE(&ws.ctx->PubDM.ZdAdoConn(), &ws.ctx->PubDM.AdoConn());
    QVERIFY(ws.ctx->PubDM.openHeadOffice(&ws.prompter));
    // Opening a head office that is the store connection shows no message.
    QVERIFY(ws.prompter.shown.isEmpty());
}

void TestDatabase::headOfficeFailureMessage()
{
    TestDb t;
    t.writeIni();
    setProgramDir(t.dir());
    const IniFile ini(iniPath());
    ini.write(QStringLiteral("ZongDian"), QStringLiteral("dbdriver"), QStringLiteral("postgresql"));
    // A head-office server that cannot be reached, so opening the head office must fail while the
    // store connection works.
    ini.write(QStringLiteral("ZongDian"), QStringLiteral("dbserver"), QStringLiteral("127.0.0.1:1"));
    ini.write(QStringLiteral("ZongDian"), QStringLiteral("dbname"), QStringLiteral("ho"));
    ScriptedPrompter prompter;
    FixedClock clock;
    AppContext ctx(prompter, clock);
    ctx.modules = testModules();
    StartupHooks hooks = sampleStoreHooks();
    // A wrong head-office server does not stop the start.
    QCOMPARE(runStartup(ctx, hooks), StartupResult::Ready);
    QVERIFY(!ctx.PubDM.headOfficeShared());
    // With a null prompter the failure is only returned, with no message.
    QVERIFY(!ctx.PubDM.openHeadOffice(nullptr)); // silent
    QVERIFY(prompter.shown.isEmpty());
    QVERIFY(!ctx.PubDM.openHeadOffice(&prompter));
    // With a prompter, exactly one message is shown, and the checks below pin its text, icon and
    // title.
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("网络问题,不能连接总店数据库!")});
    QCOMPARE(prompter.shown.first().icon, Prompter::Icon::Information);
    QCOMPARE(prompter.shown.first().title, QStringLiteral("提示"));
}

// A head office of its own, open since the start, refuses connections
// later: the first action that needs it is told so at once, and the next
// one after it is back finds it open again.
void TestDatabase::headOfficeLostIsToldAtOnce()
{
    if (driverUnderTest() != DbDriver::Postgres)
        QSKIP("a head office on a server of its own");
    TestDb t;
    t.writeIni();
    setProgramDir(t.dir());
    // The name takes twelve characters from a random UUID so separate test runs do not use the
    // same database.
    const QString name = QStringLiteral("lumba_ho_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    QVERIFY(pgAdminExec(QStringLiteral("CREATE DATABASE %1").arg(name)));
    // Whatever happens in the test, the scope guard lets connections in again and then drops the
    // database with FORCE, which ends any session still on it.
    auto drop = qScopeGuard([&] {
        pgAdminExec(QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS true").arg(name));
        pgAdminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    });
    // Connection parameters for the new database, copied into the ini's ZongDian section below.
    const DbParams ho = postgresParams(name);
    const IniFile ini(iniPath());
    ini.write(QStringLiteral("ZongDian"), QStringLiteral("dbdriver"), QStringLiteral("postgresql"));
    ini.write(QStringLiteral("ZongDian"), QStringLiteral("dbserver"), ho.server);
    ini.write(QStringLiteral("ZongDian"), QStringLiteral("dbname"), ho.name);
    ini.write(QStringLiteral("ZongDian"), QStringLiteral("dbUserID"), ho.user);
    ini.write(QStringLiteral("ZongDian"), QStringLiteral("dbPassword"), ho.password);
    ScriptedPrompter prompter;
    FixedClock clock;
    AppContext ctx(prompter, clock);
    ctx.modules = testModules();
    StartupHooks hooks = sampleStoreHooks();
    // Runs at login time, after the start has already tried to open the head office; it reports
    // whether that connection is open by then.
    hooks.login = [](AppContext &c) {
        // Opened by the start, before anyone logs in (its recovery ran).
        return c.PubDM.ZdAdoConn().isOpen();
    };
    QCOMPARE(runStartup(ctx, hooks), StartupResult::Ready);
    QVERIFY(!ctx.PubDM.headOfficeShared());

    // New connections to the head-office database are refused from here on.
    QVERIFY(pgAdminExec(QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS false").arg(name)));
    {
        Db server(QStringLiteral("terminator"));
        QVERIFY(server.open(postgresParams(QStringLiteral("postgres"))));
        // Ends every session on that database, including the program's head-office connection;
        // COUNT wraps the call so the statement returns a single value.
        server.scalar(QStringLiteral("SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE datname = ?"), {name});
    }
    // The lost connection cannot be reopened while connections are refused, so the call fails and
    // the message is shown at once.
    QVERIFY(!ctx.PubDM.openHeadOffice(&prompter));
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("网络问题,不能连接总店数据库!")});
    QVERIFY(pgAdminExec(QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS true").arg(name)));
    // Connections are allowed again, and the next open succeeds without any further message.
    QVERIFY(ctx.PubDM.openHeadOffice(&prompter));
    QCOMPARE(ctx.PubDM.ZdAdoConn().scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    // Still one message: the one from the failure; the success added none.
    QCOMPARE(prompter.shown.size(), 1);
}

void TestDatabase::twoSqliteFilesShareOneTransaction()
{
    if (driverUnderTest() != DbDriver::Sqlite)
        QSKIP("two database files are a SQLite arrangement");
    TestDb t;
    t.writeIni();
    setProgramDir(t.dir());
    const IniFile ini(iniPath());
    // The head office gets a second SQLite file, while the store keeps its own.
    ini.write(QStringLiteral("ZongDian"), QStringLiteral("dbname"), QStringLiteral("headoffice.db"));
    ScriptedPrompter prompter;
    FixedClock clock;
    AppContext ctx(prompter, clock);
    ctx.modules = testModules();
    StartupHooks hooks = sampleStoreHooks();
    QCOMPARE(runStartup(ctx, hooks), StartupResult::Ready);
    // Two files, yet the head office is shared: one connection reaches the tables of both files.
    QVERIFY(ctx.PubDM.headOfficeShared());
    QVERIFY(ctx.PubDM.openHeadOffice(&prompter));
    Db &db = ctx.db();

    // The card tables live in the head-office file, the bills in the store file.
    {
        // Opened straight on the head-office file, to see which tables it holds.
        DbParams ho = t.params();
        ho.name = QStringLiteral("headoffice.db");
        Db file(QStringLiteral("ho-file"));
        QVERIFY(file.open(ho));
        QVERIFY(file.tableExists(QStringLiteral("HY_Member")));
        QVERIFY(!file.tableExists(QStringLiteral("CY_CheckOut")));
    }
    Db store(QStringLiteral("store-file"));
    // The store file alone does not hold the member table, which lives only in the head-office
    // file.
    QVERIFY(store.open(t.params()));
    QVERIFY(!store.tableExists(QStringLiteral("HY_Member")));

    // Worked code: member rows count tens and checkout rows count units, so 11 means one row in
    // each file, 10 only the member row and 0 none.
    auto rows = [&] {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM HY_Member WHERE CardCode = 'T1'")).toInt() * 10
               + db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_CheckOut WHERE CKSN = 'T1'")).toInt();
    };
    {
        Db::Transaction tx(db);
        // One insert goes to each file inside one transaction on the shared connection.
        db.exec(QStringLiteral("INSERT INTO HY_Member (CardCode) VALUES ('T1')"));
        db.exec(QStringLiteral("INSERT INTO CY_CheckOut (CKSN, KTSN) VALUES ('T1', 'T1')"));
    } // rolled back: neither file keeps its row
    // The guard ended without commit, and neither file keeps its row.
    QCOMPARE(rows(), 0);
    {
        Db::Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO HY_Member (CardCode) VALUES ('T1')"));
        db.exec(QStringLiteral("INSERT INTO CY_CheckOut (CKSN, KTSN) VALUES ('T1', 'T1')"));
        tx.commit();
    }
    QCOMPARE(rows(), 11);
}

void TestDatabase::firstRunCreatesTheStore()
{
    TestDb t;
    auto db = t.connect();
    applySchemas(*db, TestDb::storeSchemas());
    // An empty schema still needs its first-run setup.
    QVERIFY(storeNeedsSetup(*db));
    StoreSetup s;
    // Surrounding spaces on purpose: the stored name must come out trimmed.
    s.storeName = QStringLiteral("  新店 ");
    s.adminEmployeSN = QStringLiteral("9001");
    s.adminName = QStringLiteral("店长");
    // validateStoreSetup returns the first problem as a message, and an empty string once the
    // setup is complete.
    QCOMPARE(validateStoreSetup(s), QStringLiteral("请输入管理员密码!"));
    s.adminPassword = QStringLiteral("pw");
    QVERIFY(validateStoreSetup(s).isEmpty());
    // createStore writes the store's settings, its HR_Corp row, the shifts, the config rows and
    // the admin account with every right, as the checks below show.
    createStore(*db, s);
    QVERIFY(!storeNeedsSetup(*db));
    // Worked trim: "  新店 " was stored as "新店".
    QCOMPARE(db->scalar(QStringLiteral("SELECT HotelName FROM sys_system WHERE MokuanID = 'SN'")).toString(), QStringLiteral("新店"));
    QCOMPARE(db->scalar(QStringLiteral("SELECT DayStartTime FROM sys_system WHERE MokuanID = 'SN'")).toString(), QStringLiteral("06:00"));
    QCOMPARE(db->scalar(QStringLiteral("SELECT HotelName FROM HR_Corp WHERE HotelID = '01'")).toString(), QStringLiteral("新店"));
    QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_BanCi WHERE MokuanID = 'SN'")).toInt(), 3);
    QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM SN_config")).toInt(), 1);
    QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM CY_config")).toInt(), 1);
    const auto admin = db->row(QStringLiteral("SELECT * FROM Sys_Account WHERE EmployeSN = '9001'"));
    QVERIFY(admin);
    const QString stored = admin->value(QStringLiteral("Password")).toString();
    QVERIFY(stored != QStringLiteral("pw"));
    // The password is stored only as a hash that PasswordHash::verify accepts for the typed text.
    QVERIFY(PasswordHash::verify(QStringLiteral("pw"), stored));
    // The admin has one Sys_popedom module for each right number, so every right is granted.
    QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(DISTINCT ModuleID) FROM Sys_popedom WHERE OpLsh = ?"),
                        {admin->value(QStringLiteral("OpLsh"))}).toInt(),
             int(kAllRightNumbers.size()));
    // Half a store still needs setting up: without the front desk's
    // settings row, or without an operator.
    db->exec(QStringLiteral("UPDATE sys_system SET MokuanID = 'XX' WHERE MokuanID = 'SN'"));
    QVERIFY(storeNeedsSetup(*db));
    db->exec(QStringLiteral("UPDATE sys_system SET MokuanID = 'SN' WHERE MokuanID = 'XX'"));
    QVERIFY(!storeNeedsSetup(*db));
    // With no operator account left, the store needs setup again.
    db->exec(QStringLiteral("DELETE FROM Sys_Account"));
    QVERIFY(storeNeedsSetup(*db));
}

void TestDatabase::settingsRowsOpenForTheRun()
{
    TestDb t;
    // The fixture starts the program as workstation KASSE2, with modules already open.
    Workstation ws(t, QStringLiteral("KASSE2"));
    AppContext &ctx = *ws.ctx;
    // Each module opens the settings row of its own MokuanID: SN for Mz_Dm, CY for CY_Dm.
    QCOMPARE(ctx.Mz_Dm->qrySys_system.text(QStringLiteral("MokuanID")), QStringLiteral("SN"));
    QCOMPARE(ctx.CY_Dm->qrySys_system.text(QStringLiteral("MokuanID")), QStringLiteral("CY"));
    QCOMPARE(ctx.CY_Dm->qrySys_system.text(QStringLiteral("HotelName")), QStringLiteral("沐足养生会所"));
    QVERIFY(!ctx.Mz_Dm->qrySys_config.isEmpty());
    QVERIFY(!ctx.CY_Dm->qrySys_config.isEmpty());
    // CY_Dm holds a pointer to Mz_Dm's LocalConfig dataset, so both modules read the same open
    // row.
    QCOMPARE(ctx.CY_Dm->qrySys_LocalConfig, &ctx.Mz_Dm->qrySys_LocalConfig);
    QCOMPARE(ctx.Mz_Dm->qrySys_LocalConfig.text(QStringLiteral("CurPosName")), QStringLiteral("KASSE2"));
    // An unsaved edit is seen by every reader of the open row; a posted one reaches the database.
    ctx.Mz_Dm->qrySys_config.setValue(QStringLiteral("TeJiaFlag"), QStringLiteral("y"));
    QCOMPARE(ctx.Mz_Dm->qrySys_config.text(QStringLiteral("TeJiaFlag")), QStringLiteral("y"));
    // Before post() the table still holds 'n'.
    QCOMPARE(ws.db().scalar(QStringLiteral("SELECT TeJiaFlag FROM SN_config")).toString(), QStringLiteral("n"));
    ctx.Mz_Dm->qrySys_config.post();
    // post() writes the edit to SN_config.
    QCOMPARE(ws.db().scalar(QStringLiteral("SELECT TeJiaFlag FROM SN_config")).toString(), QStringLiteral("y"));
}

namespace {
// Helper: one 'CG' stock bill header with the given isAudit flag, plus the given number of detail
// lines, each with OpLsh made of the bill id and its line index and with quantity 1.
void addBill(Db &db, const QString &bill, const QString &audited, int lines)
{
    db.exec(QStringLiteral("INSERT INTO CK_GoodsChange (BillID, BillType, isAudit) VALUES (?, 'CG', ?)"), {bill, audited});
    for (int i = 0; i < lines; ++i)
        db.exec(QStringLiteral("INSERT INTO CK_GoodsChangeDetail (OpLsh, BillID, GoodsID, RealNumber) VALUES (?, ?, ?, 1)"),
                {bill + QString::number(i), bill, QStringLiteral("G%1").arg(i)});
}

// Counts the detail lines still stored for one bill.
int lineCount(Db &db, const QString &bill)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsChangeDetail WHERE BillID = ?"), {bill}).toInt();
}

// A header whose own delete fails after the lines are gone.
class FailingHeader : public RowDataset
{
public:
    using RowDataset::RowDataset;
    // Throws on every delete, so the header delete fails after DeleteStockBill has already removed
    // the lines.
    void deleteCurrent() override { throw DbError(QStringLiteral("header delete refused")); }
};
} // namespace

void TestDatabase::deleteStockBill()
{
    TestDb t;
    Workstation ws(t);
    Db &db = ws.db();
    addBill(db, QStringLiteral("01CG2403050001"), QStringLiteral("y"), 2);
    addBill(db, QStringLiteral("01CG2403050002"), QStringLiteral("n"), 3);
    // One dataset on CK_GoodsChange keyed by BillID, reopened on a different bill for each case
    // below.
    RowDataset header(db, QStringLiteral("CK_GoodsChange"), QStringLiteral("BillID"));

    // An empty result: DeleteStockBill refuses with the empty-data message and deletes nothing.
    header.open(QStringLiteral("SELECT * FROM CK_GoodsChange WHERE BillID = ?"), {QStringLiteral("none")});
    QVERIFY(!DeleteStockBill(header, db, ws.prompter));
    QCOMPARE(ws.prompter.last(), QStringLiteral("资料库为空，不可删!"));

    // The audited bill ('y') is refused before any question is asked, and its two lines stay.
    header.open(QStringLiteral("SELECT * FROM CK_GoodsChange WHERE BillID = ?"), {QStringLiteral("01CG2403050001")});
    QVERIFY(!DeleteStockBill(header, db, ws.prompter));
    QCOMPARE(ws.prompter.last(), QStringLiteral("单据为执行状态，不能删除!"));
    QCOMPARE(lineCount(db, QStringLiteral("01CG2403050001")), 2);

    header.open(QStringLiteral("SELECT * FROM CK_GoodsChange WHERE BillID = ?"), {QStringLiteral("01CG2403050002")});
    // The scripted prompter answers No to the delete question.
    ws.prompter.answers = {false};
    QVERIFY(!DeleteStockBill(header, db, ws.prompter));
    QCOMPARE(ws.prompter.last(), QStringLiteral("要删除该单据吗?"));
    QCOMPARE(ws.prompter.shown.last().icon, Prompter::Icon::Warning);
    // The question is a warning whose default button is No.
    QVERIFY(ws.prompter.shown.last().defaultNo);
    QCOMPARE(lineCount(db, QStringLiteral("01CG2403050002")), 3);

    ws.prompter.answers = {true};
    // After a Yes, the header and all three lines go.
    QVERIFY(DeleteStockBill(header, db, ws.prompter));
    QCOMPARE(lineCount(db, QStringLiteral("01CG2403050002")), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsChange WHERE BillID = '01CG2403050002'")).toInt(), 0);
    // The audited bill's lines are left as they were.
    QCOMPARE(lineCount(db, QStringLiteral("01CG2403050001")), 2);
}

void TestDatabase::deleteStockBillIsAllOrNothing()
{
    TestDb t;
    Workstation ws(t);
    Db &db = ws.db();
    addBill(db, QStringLiteral("B9"), QStringLiteral("n"), 2);
    FailingHeader header(db, QStringLiteral("CK_GoodsChange"), QStringLiteral("BillID"));
    // One bill, not audited, with two lines, so the delete goes past the checks and asks.
    header.open(QStringLiteral("SELECT * FROM CK_GoodsChange WHERE BillID = 'B9'"));
    ws.prompter.answers = {true};
    // The header delete's DbError comes out of DeleteStockBill to the caller.
    QVERIFY_THROWS_EXCEPTION(DbError, DeleteStockBill(header, db, ws.prompter));
    // The line deletes were inside the same transaction, so the rollback restored both lines.
    QCOMPARE(lineCount(db, QStringLiteral("B9")), 2); // the lines came back with the rollback
    // The failed delete leaves no transaction open.
    QVERIFY(!db.inTransaction());
}

void TestDatabase::datasetHelpersMessages()
{
    TestDb t;
    Workstation ws(t);
    Db &db = ws.db();
    RowDataset corp(db, QStringLiteral("HR_Corp"), QStringLiteral("HotelID"));
    // One company row opened as a dataset keyed by HotelID; the workstation start made this row.
    corp.open(QStringLiteral("SELECT * FROM HR_Corp WHERE HotelID = '01'"));

    // Post: success even when nothing was edited, failure keeps the edit.
    QVERIFY(PostWithMessage(corp, ws.prompter));
    QCOMPARE(ws.prompter.last(), QStringLiteral("保存成功!"));
    // A column the table does not have, so the next post must fail.
    corp.setValue(QStringLiteral("NoSuchColumn"), 1);
    QVERIFY(!PostWithMessage(corp, ws.prompter));
    QCOMPARE(ws.prompter.last(), QStringLiteral("保存失败!"));
    // The failed post keeps the dataset in edit state with the change still in it; cancel() then
    // throws the edit away.
    QCOMPARE(corp.state(), Dataset::State::Edit);
    corp.cancel();

    // Delete after a question; No keeps the row.
    ws.prompter.answers = {false};
    // The No answer keeps the row, and the question defaults to No.
    QVERIFY(!DeleteRecordAsk(corp, ws.prompter));
    QCOMPARE(ws.prompter.last(), QStringLiteral("要删除该记录吗?"));
    QVERIFY(ws.prompter.shown.last().defaultNo);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM HR_Corp")).toInt(), 1);
    ws.prompter.answers = {true};
    QVERIFY(DeleteRecordAsk(corp, ws.prompter));
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM HR_Corp")).toInt(), 0);
    // Once the row is gone the dataset is empty, so the call refuses with the empty-data message
    // and asks nothing.
    QVERIFY(!DeleteRecordAsk(corp, ws.prompter));
    QCOMPARE(ws.prompter.last(), QStringLiteral("资料库为空，不可删!"));

    // A statement with a message, and a failure swallowed without one.
    ws.prompter.clear();
    // With the last argument "y", ExecSqlNotify shows a success or failure message.
    QVERIFY(ExecSqlNotify(db, ws.prompter, QStringLiteral("UPDATE SN_config SET TeJiaFlag = ?"), {QStringLiteral("y")},
                          QStringLiteral("y")));
    QCOMPARE(ws.prompter.last(), QStringLiteral("操作成功!"));
    // A failing statement returns false instead of throwing.
    QVERIFY(!ExecSqlNotify(db, ws.prompter, QStringLiteral("UPDATE NoSuchTable SET a = 1"), {}, QStringLiteral("y")));
    QCOMPARE(ws.prompter.last(), QStringLiteral("操作失败!"));
    ws.prompter.clear();
    // With "n" the failure is only returned: no message at all.
    QVERIFY(!ExecSqlNotify(db, ws.prompter, QStringLiteral("UPDATE NoSuchTable SET a = 1"), {}, QStringLiteral("n")));
    QVERIFY(ws.prompter.shown.isEmpty());
}

// Builds main() with a QCoreApplication, no GUI, and runs every test function of TestDatabase.
QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
