// The audit of an on-account client's advance moves the client's balance
// on the head office and the account and journal on the store in one
// commit, whatever the two databases are; a failure at any write leaves
// both as they were.
#include "core/Clock.h"
#include "core/CrossDbTransaction.h"
#include "core/OperatorSession.h"
#include "core/Schema.h"
#include "stock/FinanceBook.h"
#include "stock/FinanceCodes.h"
#include "stock/FinanceLedger.h"
#include "tests/fixtures/CrossDbPair.h"
#include "tests/fixtures/OperatorRow.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/stock/StockFixture.h"

#include <QSqlField>
#include <QTest>

using namespace lumba;
using namespace lumba::stock;
using namespace lumba::test;

// Audits one saved advance on each database pairing the fixtures can run, then reads the results
// through a separate connection. It checks that the store's account balance, journal count and
// record status move together with the head office's client balance. It also checks that a write
// forced to fail on any one table leaves all four values as they were seeded. PairDesk connects
// the pair, seeds it and saves the draft. audit() runs auditRecord inside one CrossDbTransaction
// and commits only on Audited. state() packs the four values into a string compared against
// literals. The metatype declaration lets QTest::addColumn and QFETCH carry Pairing values.
Q_DECLARE_METATYPE(lumba::test::Pairing)

namespace {

OperatorSession cashier()
{
    return storeCashier();
}

// The databases of a pairing with every table made, the account "XJ01"
// (1000) and the client "C1" (300 owed) and one workstation's connections.
struct PairDesk
{
    // Connecting comes first because both seed inserts and the FinanceBook below go through these
    // connections.
    PairDesk(Pairing pairing, const TestDb &t) : pair(makePairDatabases(pairing, t))
    {
        conns = connectWithSchemas(*pair, QStringLiteral("ws"));
        store().exec(QStringLiteral("INSERT INTO CW_Account (AccountID, AccountName, YeMoney, MokuanID, Status) "
                                    "VALUES ('XJ01', '现金柜', 1000, 'CW', 'ZC')"));
        // The head office table is addressed through conns.table rather than by its bare name, so
        // the same insert reaches it under whatever name this pairing gives it.
        conns.ho().exec(QStringLiteral("INSERT INTO %1 (WldwID, UnitName, GuaZhangMoney) VALUES ('C1', '宏达公司', 300)")
                            .arg(conns.table(QStringLiteral("HY_QianYueKF"))));
        // The book works on the store connection alone. The draft is saved as New, so before any
        // audit the record reads status n. Its 120 is the amount the audit later moves on both
        // sides.
        FinanceBook book(store(), op, clock);
        record = book.newRecord();
        record.InOutTypeID = CashInOutType::GZYSK;
        record.InOutTypeName = QStringLiteral("挂帐预收款");
        record.CheckTypeID = QStringLiteral("XianJin");
        record.KeMuID = QStringLiteral("00010010");
        record.KeMuName = QStringLiteral("挂帐结算");
        record.SumMoney = Money::fromYuan(120);
        record.AccountID = QStringLiteral("XJ01");
        record.ClientID = QStringLiteral("C1");
        record.ClientName = QStringLiteral("宏达公司");
        book.saveDraft(record, RecordState::New);
    }
    Db &store() { return *conns.store; }
    // Each call opens its own transaction over store and head office. When auditRecord throws,
    // commit is never reached, and failureAtEachWrite checks that nothing it wrote survives.
    AuditResult audit()
    {
        CrossDbTransaction work(store(), conns.ho(), conns.schema);
        // RecordState::Stored is passed because the constructor has already saved the draft.
        const AuditResult a = auditRecord(work, FinanceLedger(), record, RecordState::Stored, AuditKind::Record, record.InOutTypeName, op, clock);
        if (a.outcome == AuditOutcome::Audited)
            work.commit();
        return a;
    }
    // Account, journal, record state and the client's balance, as another
    // workstation reads them.
    QString state()
    {
        // A fresh "check" connection sees only what was committed, not what the desk's own
        // connections may still hold.
        Pair::Conns c = pair->connect(QStringLiteral("check"));
        // For example the seeded pair reads "1000|0|n|300": account balance, journal rows, record
        // status, amount the client owes.
        return QStringLiteral("%1|%2|%3|%4")
            .arg(shown(c.store->scalar(QStringLiteral("SELECT YeMoney FROM CW_Account WHERE AccountID = 'XJ01'"))))
            .arg(c.store->scalar(QStringLiteral("SELECT COUNT(*) FROM CW_BookOfAccount")).toInt())
            .arg(c.store->scalar(QStringLiteral("SELECT Status FROM CW_InOutRec WHERE BillID = ?"), {record.BillID}).toString())
            .arg(shown(c.ho().scalar(QStringLiteral("SELECT GuaZhangMoney FROM %1 WHERE WldwID = 'C1'")
                                         .arg(c.table(QStringLiteral("HY_QianYueKF"))))));
    }
    std::unique_ptr<Pair> pair;
    Pair::Conns conns;
    OperatorSession op = cashier();
    FixedClock clock;
    InOutRecord record;
};

const QList<QPair<Pairing, QString>> &pairings()
{
    // The second member of each pair becomes the data row's name.
    static const QList<QPair<Pairing, QString>> all{{Pairing::OneDatabase, QStringLiteral("one database")},
                                                    {Pairing::TwoSqliteFiles, QStringLiteral("two SQLite files")},
                                                    {Pairing::TwoPostgres, QStringLiteral("two PostgreSQL")},
                                                    {Pairing::SqliteStorePostgresHeadOffice, QStringLiteral("SQLite + PostgreSQL")}};
    return all;
}

} // namespace

class TestFinancePairs : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void advanceOnEveryPairing_data();
    void advanceOnEveryPairing();
    void failureAtEachWrite_data();
    void failureAtEachWrite();
};

void TestFinancePairs::advanceOnEveryPairing_data()
{
    QTest::addColumn<Pairing>("pairing");
    // Pairings that pairingRuns rejects get no row, so a missing server yields fewer rows instead
    // of a failure.
    for (const auto &p : pairings())
        if (pairingRuns(p.first))
            QTest::newRow(qPrintable(p.second)) << p.first;
}

void TestFinancePairs::advanceOnEveryPairing()
{
    QFETCH(Pairing, pairing);
    TestDb t;
    PairDesk d(pairing, t);
    // Seeded values before the audit: account 1000, no journal rows, draft n, client owing 300.
    QCOMPARE(d.state(), QStringLiteral("1000|0|n|300"));
    const AuditResult a = d.audit();
    QCOMPARE(a.outcome, AuditOutcome::Audited);
    // partnerMoved reports that the head office side was written as well.
    QVERIFY(a.partnerMoved);
    // 1000 + 120 = 1120 on the account, 300 - 120 = 180 owed, one journal row, status y.
    QCOMPARE(d.state(), QStringLiteral("1120|1|y|180"));
    // Audited once: the second audit moves neither side.
    QCOMPARE(d.audit().outcome, AuditOutcome::NotDraft);
    QCOMPARE(d.state(), QStringLiteral("1120|1|y|180"));
}

void TestFinancePairs::failureAtEachWrite_data()
{
    QTest::addColumn<Pairing>("pairing");
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("headOffice");
    for (const auto &p : pairings()) {
        if (!pairingRuns(p.first))
            continue;
        // Each of the four store tables gets its own row with headOffice false, so every store
        // write is made to fail once.
        for (const char *table : {"CW_InOutRec", "CW_Account", "CW_BookOfAccount", "Sys_Maxlsh"})
            QTest::newRow(qPrintable(p.second + QLatin1Char(' ') + QLatin1String(table)))
                << p.first << QString::fromLatin1(table) << false;
        // A trigger on a table of an attached file is made in that file's own schema.
        if (p.first != Pairing::TwoSqliteFiles)
            QTest::newRow(qPrintable(p.second + QStringLiteral(" HY_QianYueKF"))) << p.first << QStringLiteral("HY_QianYueKF") << true;
    }
}

void TestFinancePairs::failureAtEachWrite()
{
    QFETCH(Pairing, pairing);
    QFETCH(QString, table);
    QFETCH(bool, headOffice);
    TestDb t;
    PairDesk d(pairing, t);
    Db &where = headOffice ? d.conns.ho() : d.store();
    // failWritesOf makes writes to that one table fail on the chosen side, so the audit breaks
    // partway through its writes.
    failWritesOf(where, table);
    // The audit must surface the failure as a DbError rather than return an outcome.
    QVERIFY_THROWS_EXCEPTION(DbError, d.audit());
    // Writes are restored before the check, so reading state is not affected by the forced
    // failure.
    healWritesOf(where, table);
    // Every value must equal the seeded one, whichever table failed.
    QCOMPARE(d.state(), QStringLiteral("1000|0|n|300"));
}

QTEST_MAIN(TestFinancePairs)
#include "tst_financepairs.moc"
