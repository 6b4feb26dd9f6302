// Bill numbers and serials drawn from Sys_Maxlsh on the database under test.
#include "core/BillNo.h"
#include "core/Clock.h"
#include "core/Ids.h"
#include "core/ui/Pub_UntLogoForm.h"
#include "tests/fixtures/SampleStore.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QThread>

#include <atomic>

using namespace lumba;
using namespace lumba::test;

class TestBillNo : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every slot, so each test here depends on the database that the macro requires.
    void init() { LUMBA_REQUIRE_DB(); }
    void guidKey();
    void firstAndNextOfADay();
    void counterWidth_data();
    void counterWidth();
    void rolloverPastNineHundredNinetyNine();
    void perCodeAndDay();
    void billNoUsesTheClockDate();
    void nextSerial();
    void malformedCounterFails();
    void malformedDateFails();
    void insideTheCallersTransaction();
    void oneStatementPerNumber();
    void rootWindowServices();
    void concurrentDraws_data();
    void concurrentDraws();
};

// A key is exactly 32 uppercase hex digits, with no dashes or braces, and two calls in a row give
// different keys.
void TestBillNo::guidKey()
{
    const QString k = NewGuidKey();
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(k).hasMatch());
    QVERIFY(k != NewGuidKey());
}

// The first draw of a code on a date gets counter 1 and the next draw counts on. The fourth
// argument, "day" or "only", does not restart the count: both calls draw from the same row.
void TestBillNo::firstAndNextOfADay()
{
    TestDb t;
    auto db = t.connect();
    applySchemas(*db, TestDb::storeSchemas());
    // The number is built as the code, then the date as yymmdd, then the counter padded to four
    // digits: "KP" + "240305" + "0001".
    QCOMPARE(GetBillNoOfDate(*db, QStringLiteral("KP"), QStringLiteral("2024-03-05"), QStringLiteral("day")),
             QStringLiteral("KP2403050001"));
    QCOMPARE(GetBillNoOfDate(*db, QStringLiteral("KP"), QStringLiteral("2024-03-05"), QStringLiteral("only")),
             QStringLiteral("KP2403050002"));
    // The counter row keeps the year as four digits and the month and day as two. CurLsh holds the
    // last counter issued, as unpadded text. LshID is a 32-character key, the same length as
    // NewGuidKey gives.
    const auto row = db->row(QStringLiteral("SELECT * FROM Sys_Maxlsh WHERE LshCode = 'KP'"));
    QVERIFY(row);
    QCOMPARE(row->value(QStringLiteral("CurYear")).toString(), QStringLiteral("2024"));
    QCOMPARE(row->value(QStringLiteral("CurMonth")).toString(), QStringLiteral("03"));
    QCOMPARE(row->value(QStringLiteral("CurDay")).toString(), QStringLiteral("05"));
    QCOMPARE(row->value(QStringLiteral("CurLsh")).toString(), QStringLiteral("2"));
    QCOMPARE(row->value(QStringLiteral("LshID")).toString().length(), 32);
    // Both draws used one row, so the code and date did not get a second row.
    QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_Maxlsh")).toInt(), 1);
}

// The counter is padded with leading zeros to four digits and is never cut short. From 10000 on it
// simply grows to five digits.
void TestBillNo::counterWidth_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << qint64(1) << QStringLiteral("0001");
    QTest::newRow("10") << qint64(10) << QStringLiteral("0010");
    QTest::newRow("999") << qint64(999) << QStringLiteral("0999");
    QTest::newRow("1000") << qint64(1000) << QStringLiteral("1000");
    QTest::newRow("10000") << qint64(10000) << QStringLiteral("10000");
}

void TestBillNo::counterWidth()
{
    QFETCH(qint64, n);
    QFETCH(QString, text);
    QCOMPARE(BillCounterText(n), text);
}

// Crossing from three to four digits keeps the same width: 998 gives 0999, then 1000, then 1001.
// From 9999 the counter grows to five digits.
void TestBillNo::rolloverPastNineHundredNinetyNine()
{
    TestDb t;
    auto db = t.connect();
    applySchemas(*db, TestDb::storeSchemas());
    const QString date = QStringLiteral("2024-12-31");
    // This first draw creates the row, so the UPDATE below without a WHERE has exactly one row to
    // change.
    GetBillNoOfDate(*db, QStringLiteral("SN"), date);
    db->exec(QStringLiteral("UPDATE Sys_Maxlsh SET CurLsh = '998'"));
    QCOMPARE(GetBillNoOfDate(*db, QStringLiteral("SN"), date), QStringLiteral("SN2412310999"));
    QCOMPARE(GetBillNoOfDate(*db, QStringLiteral("SN"), date), QStringLiteral("SN2412311000"));
    QCOMPARE(GetBillNoOfDate(*db, QStringLiteral("SN"), date).length(), QStringLiteral("SN2412311001").length());
    // Blanks around the stored counter are ignored when it is read: ' 9999 ' counts on to 10000.
    db->exec(QStringLiteral("UPDATE Sys_Maxlsh SET CurLsh = ' 9999 '"));
    QCOMPARE(GetBillNoOfDate(*db, QStringLiteral("SN"), date), QStringLiteral("SN24123110000"));
    // The counter is written back as the bare number, without the blanks it was read with.
    QCOMPARE(db->scalar(QStringLiteral("SELECT CurLsh FROM Sys_Maxlsh")).toString(), QStringLiteral("10000"));
}

// Each code and date pair has its own counter row. Drawing KP for the 6th leaves the 5th's count
// where it was.
void TestBillNo::perCodeAndDay()
{
    TestDb t;
    auto db = t.connect();
    applySchemas(*db, TestDb::storeSchemas());
    const QString day = QStringLiteral("2024-03-05");
    QCOMPARE(GetBillNoOfDate(*db, QStringLiteral("KP"), day), QStringLiteral("KP2403050001"));
    QCOMPARE(GetBillNoOfDate(*db, QStringLiteral("YS"), day), QStringLiteral("YS2403050001"));
    QCOMPARE(GetBillNoOfDate(*db, QStringLiteral("KP"), day), QStringLiteral("KP2403050002"));
    QCOMPARE(GetBillNoOfDate(*db, QStringLiteral("KP"), QStringLiteral("2024-03-06")), QStringLiteral("KP2403060001"));
    // The business date of the day before counts on in that day's row.
    QCOMPARE(GetBillNoOfDate(*db, QStringLiteral("KP"), day), QStringLiteral("KP2403050003"));
    // The store's own code, longer than two letters.
    QCOMPARE(GetBillNoOfDate(*db, QStringLiteral("01"), day), QStringLiteral("012403050001"));
    // Four rows: KP on the 5th, YS on the 5th, KP on the 6th and 01 on the 5th.
    QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_Maxlsh")).toInt(), 4);
}

// GetBillNoOfDate uses the date it is given. GetBillNo takes the calendar date from the clock, not
// the business date. The two dates land in separate rows.
void TestBillNo::billNoUsesTheClockDate()
{
    TestDb t;
    auto db = t.connect();
    applySchemas(*db, TestDb::storeSchemas());
    // 00:30 on the 6th: the business date is still the 5th, the calendar date is the 6th.
    FixedClock clock(QDateTime(QDate(2024, 3, 6), QTime(0, 30)));
    QCOMPARE(GetBillNoOfDate(*db, QStringLiteral("KP"), QStringLiteral("2024-03-05")), QStringLiteral("KP2403050001"));
    QCOMPARE(GetBillNo(*db, clock, QStringLiteral("KP"), QStringLiteral("day")), QStringLiteral("KP2403060001"));
    QCOMPARE(GetBillNoOfDate(*db, QStringLiteral("KP"), QStringLiteral("2024-03-05")), QStringLiteral("KP2403050002"));
}

// An undated serial is the bare counter, with no code, date or padding. Its row leaves the year,
// month and day empty. Each code counts on its own, so RF starts at 1 again.
void TestBillNo::nextSerial()
{
    TestDb t;
    auto db = t.connect();
    applySchemas(*db, TestDb::storeSchemas());
    QCOMPARE(GetNextSerial(*db, QStringLiteral("CKSNLSH")), QStringLiteral("1"));
    QCOMPARE(GetNextSerial(*db, QStringLiteral("CKSNLSH")), QStringLiteral("2"));
    QCOMPARE(GetNextSerial(*db, QStringLiteral("RF")), QStringLiteral("1"));
    const auto row = db->row(QStringLiteral("SELECT * FROM Sys_Maxlsh WHERE LshCode = 'CKSNLSH'"));
    QVERIFY(row);
    QCOMPARE(row->value(QStringLiteral("CurYear")).toString(), QString());
    QCOMPARE(row->value(QStringLiteral("CurMonth")).toString(), QString());
    QCOMPARE(row->value(QStringLiteral("CurDay")).toString(), QString());
    QCOMPARE(row->value(QStringLiteral("CurLsh")).toString(), QStringLiteral("2"));
    // The serial counts on from whatever CurLsh holds: 1234 gives 1235.
    db->exec(QStringLiteral("UPDATE Sys_Maxlsh SET CurLsh = '1234' WHERE LshCode = 'CKSNLSH'"));
    QCOMPARE(GetNextSerial(*db, QStringLiteral("CKSNLSH")), QStringLiteral("1235"));
    // A dated counter of the same code is a row of its own.
    QCOMPARE(GetBillNoOfDate(*db, QStringLiteral("CKSNLSH"), QStringLiteral("2024-03-05")), QStringLiteral("CKSNLSH2403050001"));
}

// A counter that does not parse as a number throws DbError and leaves the stored value untouched.
// No row is rewritten.
void TestBillNo::malformedCounterFails()
{
    TestDb t;
    auto db = t.connect();
    applySchemas(*db, TestDb::storeSchemas());
    GetBillNoOfDate(*db, QStringLiteral("KP"), QStringLiteral("2024-03-05"));
    db->exec(QStringLiteral("UPDATE Sys_Maxlsh SET CurLsh = '12a'"));
    QVERIFY_THROWS_EXCEPTION(DbError, GetBillNoOfDate(*db, QStringLiteral("KP"), QStringLiteral("2024-03-05")));
    QCOMPARE(db->scalar(QStringLiteral("SELECT CurLsh FROM Sys_Maxlsh")).toString(), QStringLiteral("12a"));
    // Inside a transaction the failure leaves the caller's work usable.
    Db::Transaction tx(*db);
    db->exec(QStringLiteral("INSERT INTO HR_Corp (HotelID, HotelName) VALUES ('09', '分店')"));
    try {
        GetBillNoOfDate(*db, QStringLiteral("KP"), QStringLiteral("2024-03-05"));
        QFAIL("a counter that is not a number must fail");
    } catch (const DbError &e) {
        // The error message quotes the bad stored value.
        QVERIFY(e.message().contains(QStringLiteral("12a")));
    }
    QCOMPARE(GetBillNoOfDate(*db, QStringLiteral("YS"), QStringLiteral("2024-03-05")), QStringLiteral("YS2403050001"));
    tx.commit();
    QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM HR_Corp WHERE HotelID = '09'")).toInt(), 1);
}

// An empty date, an unpadded date, another format and a day that does not exist all throw. None of
// them leaves a counter row behind.
void TestBillNo::malformedDateFails()
{
    TestDb t;
    auto db = t.connect();
    applySchemas(*db, TestDb::storeSchemas());
    for (const QString &bad : {QString(), QStringLiteral("2024-3-5"), QStringLiteral("05.03.2024"), QStringLiteral("2024-02-30")})
        QVERIFY_THROWS_EXCEPTION(DbError, GetBillNoOfDate(*db, QStringLiteral("KP"), bad));
    QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_Maxlsh")).toInt(), 0);
}

// Draws take part in the caller's transaction. Db::Transaction rolls back when it leaves scope
// without commit(), and the counter rows go with it.
void TestBillNo::insideTheCallersTransaction()
{
    TestDb t;
    auto db = t.connect();
    applySchemas(*db, TestDb::storeSchemas());
    const QString day = QStringLiteral("2024-03-05");
    {
        Db::Transaction tx(*db);
        QCOMPARE(GetBillNoOfDate(*db, QStringLiteral("KP"), day), QStringLiteral("KP2403050001"));
        QCOMPARE(GetBillNoOfDate(*db, QStringLiteral("KP"), day), QStringLiteral("KP2403050002"));
        // rolled back: the caller's bill and its numbers are both gone
    }
    QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_Maxlsh")).toInt(), 0);
    {
        Db::Transaction tx(*db);
        QCOMPARE(GetBillNoOfDate(*db, QStringLiteral("KP"), day), QStringLiteral("KP2403050001"));
        // Once committed, the row persists, so the next draw outside a transaction counts on to
        // 0002.
        tx.commit();
    }
    QCOMPARE(GetBillNoOfDate(*db, QStringLiteral("KP"), day), QStringLiteral("KP2403050002"));
}

// The statement and prepare counters are reset after the schema is applied, so they count only the
// draws below.
void TestBillNo::oneStatementPerNumber()
{
    TestDb t;
    auto db = t.connect();
    applySchemas(*db, TestDb::storeSchemas());
    db->resetCounts();
    QCOMPARE(GetBillNoOfDate(*db, QStringLiteral("KP"), QStringLiteral("2024-03-05")), QStringLiteral("KP2403050001"));
    QCOMPARE(GetBillNoOfDate(*db, QStringLiteral("KP"), QStringLiteral("2024-03-05")), QStringLiteral("KP2403050002"));
    QCOMPARE(GetNextSerial(*db, QStringLiteral("CKSNLSH")), QStringLiteral("1"));
    // One statement a number, prepared once for the connection.
    QCOMPARE(db->statementCount(), 3);
    QCOMPARE(db->prepareCount(), 1);
    // Inside the caller's transaction: no savepoint around it.
    {
        Db::Transaction tx(*db);
        db->resetCounts();
        QCOMPARE(GetBillNoOfDate(*db, QStringLiteral("KP"), QStringLiteral("2024-03-05")), QStringLiteral("KP2403050003"));
        // Inside a transaction a draw still takes one statement, so no savepoint statement is
        // added around it.
        QCOMPARE(db->statementCount(), 1);
        tx.commit();
    }
}

// The root window offers the same number services on the workstation's database and clock.
// GetBillNo therefore takes the clock's date, 2025-01-02.
void TestBillNo::rootWindowServices()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("002"));
    ws.clock.set(QDateTime(QDate(2025, 1, 2), QTime(9, 15)));
    TFrmPub_UntLogoForm form(*ws.ctx);
    QCOMPARE(form.GetBillNo(QStringLiteral("KP")), QStringLiteral("KP2501020001"));
    QCOMPARE(form.GetBillNoOfDate(QStringLiteral("KP"), QStringLiteral("2025-01-01"), QStringLiteral("day")),
             QStringLiteral("KP2501010001"));
    QCOMPARE(form.GetNextSerial(QStringLiteral("CKSNLSH")), QStringLiteral("1"));
    QCOMPARE(form.NewGuidKey().length(), 32);
}

namespace {

// One workstation drawing numbers on a connection of its own.
class Drawer : public QThread
{
public:
    // ready is a counter shared by all drawers and owned by concurrentDraws, which keeps it alive
    // until every thread has been waited for.
    Drawer(DbParams params, int id, int count, bool inTransaction, std::atomic<int> *ready)
        : m_params(std::move(params)), m_id(id), m_count(count), m_inTransaction(inTransaction), m_ready(ready) {}

    // numbers and error are filled only by run(). The main thread reads them after wait() returns.
    QStringList numbers;
    QString error;

protected:
    void run() override
    {
        try {
            // Each thread opens its own connection, under a name made unique by its id.
            Db db(QStringLiteral("drawer-%1").arg(m_id));
            QString err;
            if (!db.open(m_params, &err)) {
                error = err;
                return;
            }
            // Start together, so that the draws really overlap.
            m_ready->fetch_add(1);
            // This is the start barrier. It waits for 4 threads, a count that must match kThreads
            // in concurrentDraws.
            while (m_ready->load() < 4)
                QThread::yieldCurrentThread();
            for (int i = 0; i < m_count; ++i) {
                // In this mode the number is drawn and logged in one transaction, so the counter
                // row stays held until the commit.
                if (m_inTransaction) {
                    Db::Transaction tx(db);
                    const QString no = GetBillNoOfDate(db, QStringLiteral("KP"), QStringLiteral("2024-03-05"));
                    db.exec(QStringLiteral("INSERT INTO Sys_OperateLog (OpTypeID, OpMemo) VALUES ('T', ?)"), {no});
                    tx.commit();
                    numbers << no;
                } else {
                    numbers << GetBillNoOfDate(db, QStringLiteral("KP"), QStringLiteral("2024-03-05"));
                }
            }
        } catch (const DbError &e) {
            error = e.message();
        }
    }

private:
    DbParams m_params;
    int m_id;
    int m_count;
    bool m_inTransaction;
    std::atomic<int> *m_ready;
};

} // namespace

void TestBillNo::concurrentDraws_data()
{
    QTest::addColumn<bool>("inTransaction");
    QTest::newRow("single statements") << false;
    QTest::newRow("inside transactions") << true;
}

// Every drawer draws the same code on the same date, so all of them contend for one counter row.
void TestBillNo::concurrentDraws()
{
    QFETCH(bool, inTransaction);
    TestDb t;
    {
        // The schema connection is closed at the end of this block, before the threads start.
        auto db = t.connect();
        applySchemas(*db, TestDb::storeSchemas());
    }
    constexpr int kThreads = 4;
    constexpr int kEach = 40;
    std::atomic<int> ready{0};
    QList<Drawer *> drawers;
    for (int i = 0; i < kThreads; ++i)
        drawers << new Drawer(t.params(), i, kEach, inTransaction, &ready);
    for (Drawer *d : drawers)
        d->start();
    QSet<QString> all;
    for (Drawer *d : drawers) {
        // Each thread gets two minutes to finish.
        QVERIFY(d->wait(120000));
        QVERIFY2(d->error.isEmpty(), qPrintable(d->error));
        QCOMPARE(d->numbers.size(), kEach);
        for (const QString &n : d->numbers)
            all.insert(n);
    }
    qDeleteAll(drawers);
    // The set is as large as the number of draws, so no number was issued twice.
    QCOMPARE(all.size(), kThreads * kEach); // no number twice
    // Together with the size check, this shows the counters are exactly 1 to 160 with no gaps.
    for (int n = 1; n <= kThreads * kEach; ++n)
        QVERIFY(all.contains(QStringLiteral("KP240305") + BillCounterText(n)));
    auto db = t.connect();
    // The stored counter ends at the total number of draws, 4 × 40 = 160.
    QCOMPARE(db->scalar(QStringLiteral("SELECT CurLsh FROM Sys_Maxlsh")).toString(), QString::number(kThreads * kEach));
    // With transactions, every number drawn was also logged once, under its own OpMemo.
    if (inTransaction)
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(DISTINCT OpMemo) FROM Sys_OperateLog")).toInt(), kThreads * kEach);
}

QTEST_MAIN(TestBillNo)
#include "tst_billno.moc"
