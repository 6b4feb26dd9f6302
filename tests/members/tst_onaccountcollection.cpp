// Collections from on-account clients: the settling pass over the chosen
// charges, the client's balances, the CZ row, the store account and its
// journal row, committed together on every pairing of store and head
// office, and nothing of it when any write fails or another workstation
// was first.
#include "core/CardValueLog.h"
#include "core/Clock.h"
#include "core/CrossDbTransaction.h"
#include "core/OperatorSession.h"
#include "core/Schema.h"
#include "members/OnAccountCollection.h"
#include "stock/FinanceLedger.h"
#include "tests/fixtures/CrossDbPair.h"
#include "tests/fixtures/OperatorRow.h"
#include "tests/fixtures/SampleStore.h"

#include <QSqlField>
#include <QSqlRecord>
#include <QTest>
#include <future>

using namespace lumba;
using namespace lumba::members;
using namespace lumba::test;

// Registers Pairing with Qt's meta-type system, so that it can be a QTest data column and be read
// back with QFETCH in the data-driven tests.
Q_DECLARE_METATYPE(lumba::test::Pairing)

namespace {

// Turns a literal into Money, so that every expectation is compared as Money rather than as a raw
// double.
Money m(double v)
{
    return Money::fromDouble(v);
}

// The operator that every Collector posts as; the rows a collection writes are expected to carry
// its name in Operator, and in a settled charge's GzCheckOperator.
OperatorSession cashier()
{
    return storeCashier();
}

// A cashier collecting on a store and a head office: the two connections
// (one Db when one serves both), head-office tables named as the store
// connection reaches them.
struct Collector
{
    // The clock starts at 2024-03-05 14:07:09.045. Every date and time the tests expect, such as
    // 2024-03-05 and 14:07, comes from here, and each request then moves the clock on by one
    // millisecond.
    Collector(Db &store, Db &ho, QString schema = {}) : store(store), ho(ho), schema(std::move(schema))
    {
        clock.set(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 45)));
    }

    // With schema "zd", HY_QianYueKF becomes zd.HY_QianYueKF. With no schema the bare name is
    // used, as when one connection reaches every table.
    QString table(const QString &name) const { return schema.isEmpty() ? name : schema + QLatin1Char('.') + name; }
    // The head-office handle given to loadOpenCharges and loadPrepayment; it carries the schema,
    // so they read the same qualified tables.
    HeadOfficeDb headOffice() const { return {ho, schema}; }

    // Writes GuaZhangMoney as the open amount and YFKMoney as the prepayment. Its HotelID '07'
    // differs from the charges' '01', and the worked example expects it back as the CZ row's
    // FkHotelID.
    void client(const QString &code, double onAccount, double prepaid)
    {
        ho.exec(QStringLiteral("INSERT INTO %1 (WldwID, UnitName, CardTypeID, CardTypeName, GuaZhangMoney, YFKMoney, HotelID) "
                               "VALUES (?, ?, 'GZT', '协议单位', ?, ?, '07')")
                    .arg(table(QStringLiteral("HY_QianYueKF"))),
                {code, QStringLiteral("单位") + code, onAccount, prepaid});
    }
    // A charge of `value` on `date`, `paid` of it paid already.
    void charge(const QString &client, const QString &key, const QString &date, double value, double paid = 0)
    {
        // Writes an unsettled 'XF' row with isGzCheck 'n', isChoiced 'y' and GzCheckMoney holding
        // the paid part negated. A charge of 30 with 5 paid has GzCheckMoney -5 and 25 open. CKSN
        // is 'B' plus the key, e.g. BA7.
        ho.exec(QStringLiteral("INSERT INTO %1 (CardOpLsh, CardCode, CardFaceID, ClientName, CardTypeID, OpTypeFlag, CKSN, "
                               "CardValue, GzCheckMoney, isGzCheck, isChoiced, CheckoutDate, Operator, HotelID) "
                               "VALUES (?, ?, ?, '挂帐单位', 'GuaZhang', 'XF', ?, ?, ?, 'n', 'y', ?, '经理', '01')")
                    .arg(table(QStringLiteral("HY_CardValueOpLog"))),
                {key, client, client, QStringLiteral("B") + key, value, -paid, date});
    }

    // The request of a dialog on `client` with the charges of `chosen`
    // ticked, as the totals are read just before the collection.
    CollectionRequest request(const QString &client, const QStringList &chosen, double received)
    {
        // Each dialog opens a millisecond after the last: keys of its own.
        clock.advanceMs(1);
        CollectionRequest r;
        r.WldwID = client;
        r.UnitName = QStringLiteral("单位") + client;
        // The chosen list follows the order of loadOpenCharges, not the order of `chosen`, so
        // settling follows the listing. Keys that are not open for this client are dropped.
        for (const OpenCharge &c : loadOpenCharges(headOffice(), client))
            if (chosen.contains(c.CardOpLsh))
                r.chosen << c;
        // Read on its own; missingClient expects zero here when no client row exists.
        r.prepayment = loadPrepayment(headOffice(), client);
        r.received = m(received);
        // The entry is prepared at this moment: its CardOpLsh comes from the operator's hotel and
        // the clock. The bill number counts up per Collector, giving 012403050001 on the first
        // request and 012403050002 on the second.
        r.entry = preparedCollectionEntry(op, clock.now(), cardOpLshFor(op.hotelId(), clock.now()),
                                          QStringLiteral("01240305%1").arg(++bills, 4, 10, QLatin1Char('0')));
        return r;
    }

    CollectionPosted collect(const CollectionRequest &r)
    {
        // Both databases are written inside one CrossDbTransaction. Only a Done result is
        // committed; any other status returns without a commit, and the tests then expect nothing
        // to have been written.
        CrossDbTransaction work(store, ho, schema);
        CollectionPosted p = postCollection(work, ledger, r, op, clock);
        if (p.status == CollectionStatus::Done)
            work.commit();
        return p;
    }

    // Tests read these columns by position: 0 GzCheckMoney, 1 isGzCheck, 2 isChoiced, 3
    // GzCheckDate, 4 GzCheckOperator, 5 AccountID.
    std::optional<QSqlRecord> chargeRow(const QString &key)
    {
        return ho.row(QStringLiteral("SELECT GzCheckMoney, isGzCheck, isChoiced, GzCheckDate, GzCheckOperator, AccountID "
                                     "FROM %1 WHERE CardOpLsh = ?")
                          .arg(table(QStringLiteral("HY_CardValueOpLog"))),
                      {key});
    }
    // `column` is spliced into the SQL as text, so it must be a real column such as YFKMoney or
    // GuaZhangMoney.
    Money clientMoney(const QString &code, const QString &column)
    {
        return Money::fromVariant(ho.scalar(
            QStringLiteral("SELECT %1 FROM %2 WHERE WldwID = ?").arg(column, table(QStringLiteral("HY_QianYueKF"))), {code}));
    }
    int count(Db &db, const QString &sql) { return db.scalar(sql).toInt(); }
    // Counts log rows with the given OpTypeFlag on the head office; 'CZ' is the flag of the
    // collection rows.
    int logRows(const QString &opType)
    {
        return ho.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE OpTypeFlag = ?").arg(table(QStringLiteral("HY_CardValueOpLog"))),
                         {opType})
            .toInt();
    }

    // References that the Collector does not own; the Db objects must outlive it, which PairDesk
    // ensures through the order of its members.
    Db &store;
    Db &ho;
    QString schema;
    OperatorSession op = cashier();
    FixedClock clock;
    stock::FinanceLedger ledger;
    // Counts the requests made by this Collector and feeds the bill numbers built in request().
    int bills = 0;
};

// The databases of a pairing with every table made, and one
// workstation's connections to them.
struct PairDesk
{
    // Only `pair` is built in the initializer list; conns and desk are set in the body. Teardown
    // runs in reverse declaration order, so desk, which holds references into conns, goes first,
    // then conns, then the databases.
    PairDesk(Pairing pairing, const TestDb &t) : pair(makePairDatabases(pairing, t))
    {
        // "ws" names this workstation's connections. Checks later open a separate "check" set
        // through pair->connect, so they see only what was committed.
        conns = connectWithSchemas(*pair, QStringLiteral("ws"));
        desk = std::make_unique<Collector>(*conns.store, conns.ho(), conns.schema);
    }
    std::unique_ptr<Pair> pair;
    Pair::Conns conns;
    std::unique_ptr<Collector> desk;
};

// Adds only the pairing column. failureAtEachWrite_data declares its own columns instead.
void addPairings()
{
    QTest::addColumn<Pairing>("pairing");
}

// Built once; the tests iterate this list and skip any pairing that pairingRuns rejects.
const QList<QPair<Pairing, QString>> &pairings()
{
    static const QList<QPair<Pairing, QString>> all{{Pairing::OneDatabase, QStringLiteral("one database")},
                                                    {Pairing::TwoSqliteFiles, QStringLiteral("two SQLite files")},
                                                    {Pairing::TwoPostgres, QStringLiteral("two PostgreSQL")},
                                                    {Pairing::SqliteStorePostgresHeadOffice, QStringLiteral("SQLite + PostgreSQL")}};
    return all;
}

// The worked example's client: charges open 100 (the older) and 80,
// prepayment 30, 150 on account net of it.
void workedExampleClient(Collector &d)
{
    // K2 is written before K1 but dated later, so the listing has to sort K1 first.
    d.client(QStringLiteral("C1"), 150, 30);
    d.charge(QStringLiteral("C1"), QStringLiteral("K2"), QStringLiteral("2024-02-02"), 80);
    d.charge(QStringLiteral("C1"), QStringLiteral("K1"), QStringLiteral("2024-02-01"), 100);
}

} // namespace

class TestOnAccountCollection : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs init before every test function and before each of its data rows.
    void init() { LUMBA_REQUIRE_DB(); }
    void workedExample_data();
    void workedExample();
    void settlingPass_data();
    void settlingPass();
    void checksInOrder_data();
    void checksInOrder();
    void oldestFirst();
    void toTheCent();
    void missingClient();
    void failureAtEachWrite_data();
    void failureAtEachWrite();
    void twoWorkstationsAtOnce();
    void statementCounts();
    void voucherLines();
    void stampedWhenCollected_data();
    void stampedWhenCollected();
};

void TestOnAccountCollection::workedExample_data()
{
    addPairings();
    // Only pairings that pairingRuns accepts get a row.
    for (const auto &p : pairings())
        if (pairingRuns(p.first))
            QTest::newRow(qPrintable(p.second)) << p.first;
}

// Charges open 100 and 80, prepayment 30, 100 received: the first settled
// in full, the second in part, on every pairing of the two databases.
void TestOnAccountCollection::workedExample()
{
    QFETCH(Pairing, pairing);
    TestDb t;
    PairDesk pd(pairing, t);
    Collector &d = *pd.desk;
    workedExampleClient(d);
    // The 100 received plus the 30 prepaid gives 130 to spend. K1 takes 100 in full, K2 takes the
    // remaining 30 of its 80, and 50 stays open on K2.
    const CollectionRequest r = d.request(QStringLiteral("C1"), {QStringLiteral("K1"), QStringLiteral("K2")}, 100);
    QCOMPARE(r.chosen.size(), 2);
    // K1 is listed first although it was written second, because its date, 2024-02-01, is older.
    QCOMPARE(r.chosen.at(0).CardOpLsh, QStringLiteral("K1"));
    const CollectionPosted p = d.collect(r);
    QCOMPARE(p.status, CollectionStatus::Done);
    // chosen is 100 + 80 = 180, and receivable is 180 - 30 prepaid = 150.
    QCOMPARE(p.totals.chosen, m(180));
    QCOMPARE(p.totals.receivable, m(150));

    // A fresh workstation sees what was committed.
    Pair::Conns other = pd.pair->connect(QStringLiteral("check"));
    Collector c(*other.store, other.ho(), other.schema);
    // Each charge the collection touches gets the CZ row's CardOpLsh in AccountID, which ties the
    // charge to the collection.
    const QString key = p.entry.row.CardOpLsh;
    const auto k1 = c.chargeRow(QStringLiteral("K1"));
    // K1 is settled in full: GzCheckMoney -100, isGzCheck 'y', isChoiced reset to 'n', and it
    // carries the collection date and the operator.
    QCOMPARE(Money::fromVariant(k1->value(0)), m(-100));
    QCOMPARE(k1->value(1).toString(), QStringLiteral("y"));
    QCOMPARE(k1->value(2).toString(), QStringLiteral("n"));
    QCOMPARE(k1->value(3).toString(), QStringLiteral("2024-03-05"));
    QCOMPARE(k1->value(4).toString(), QStringLiteral("收银员"));
    QCOMPARE(k1->value(5).toString(), key);
    const auto k2 = c.chargeRow(QStringLiteral("K2"));
    // K2 is settled in part: GzCheckMoney -30 and isGzCheck still 'n', but isChoiced is reset here
    // as well.
    QCOMPARE(Money::fromVariant(k2->value(0)), m(-30));
    QCOMPARE(k2->value(1).toString(), QStringLiteral("n"));
    QCOMPARE(k2->value(2).toString(), QStringLiteral("n"));
    QCOMPARE(k2->value(5).toString(), key);
    // K2 is still listed, with 80 - 30 = 50 open.
    const QList<OpenCharge> open = loadOpenCharges(c.headOffice(), QStringLiteral("C1"));
    QCOMPARE(open.size(), 1);
    QCOMPARE(open.at(0).open(), m(50));

    // The prepayment is used up (30 to 0), and the open amount falls by the 100 received (150 to
    // 50).
    QCOMPARE(c.clientMoney(QStringLiteral("C1"), QStringLiteral("YFKMoney")), Money());
    QCOMPARE(c.clientMoney(QStringLiteral("C1"), QStringLiteral("GuaZhangMoney")), m(50));

    const auto cz = c.ho.row(QStringLiteral("SELECT OldCardValue, CardValue, NowCardValue, ZsCardValue, CardCode, CardFaceID, ClientName, "
                                            "CardTypeID, CardGroupID, CardGroupName, FkHotelID, HotelID, HotelName, AccountID, "
                                            "AccountName, CheckTypeID, CheckTypeName, KeMuID, KeMuName, CKSN, Operator, CreateDate, "
                                            "CreateTime, GzCheckDate, CheckoutDate, isAudit, isChoiced, isGzCheck, isInvoice, "
                                            "isTransfer, ToRmbRate, GzCheckOperator FROM %1 WHERE OpTypeFlag = 'CZ'")
                                 .arg(c.table(QStringLiteral("HY_CardValueOpLog"))));
    QVERIFY(cz);
    // OldCardValue is the receivable 150, CardValue is the amount received negated (-100), and
    // NowCardValue is 150 - 100 = 50. ZsCardValue stays zero.
    QCOMPARE(Money::fromVariant(cz->value(0)), m(150));
    QCOMPARE(Money::fromVariant(cz->value(1)), m(-100));
    QCOMPARE(Money::fromVariant(cz->value(2)), m(50));
    QCOMPARE(Money::fromVariant(cz->value(3)), Money());
    // Compared by position from CardCode (index 4) to isTransfer (index 29). The CKSN is the one
    // prepared in the request, and the journal row carries it again as LinkBillID.
    const QStringList texts{"C1", "C1", "单位C1", "GuaZhang", "GZT", "协议单位", "07", "01", "沐足养生会所", "GuaZhang", "挂帐结算",
                            "XianJin", "现金", "00010010", "挂帐结算", r.entry.row.CKSN, "收银员", "2024-03-05", "14:07",
                            "2024-03-05", "2024-03-05", "y", "y", "n", "n", "n"};
    for (int i = 0; i < texts.size(); ++i)
        QCOMPARE(cz->value(4 + i).toString(), texts.at(i));
    // On the CZ row ToRmbRate is 1 and GzCheckOperator is empty, unlike the settled charges, which
    // carry the operator.
    QCOMPARE(Money::fromVariant(cz->value(30)), m(1));
    QCOMPARE(cz->value(31).toString(), QString());

    // The account, made by this first collection, and its journal row.
    const auto account = c.store.row(QStringLiteral("SELECT YeMoney, AccountName, AccountType, ShuiMing, Memo, CreateDate, HotelID, "
                                                    "Operator, isStop, isTransfer, isBackup, Status, EndDate, MokuanID, LimitShu, "
                                                    "BankName, ClientName FROM CW_Account WHERE AccountID = 'GuaZhang'"));
    // The GuaZhang account did not exist before this collection. YeMoney holds the 100 received,
    // EndDate is one year after CreateDate, LimitShu is zero, and BankName and ClientName are
    // empty.
    QVERIFY(account);
    QCOMPARE(Money::fromVariant(account->value(0)), m(100));
    const QStringList accountTexts{"挂帐结算", "现金帐户", "挂帐客户消费结算", "系统自动创建类型", "2024-03-05", "01", "收银员",
                                   "n", "n", "n", "ZC", "2025-03-05", "CW"};
    for (int i = 0; i < accountTexts.size(); ++i)
        QCOMPARE(account->value(1 + i).toString(), accountTexts.at(i));
    QCOMPARE(Money::fromVariant(account->value(14)), Money());
    QCOMPARE(account->value(15).toString(), QString());
    QCOMPARE(account->value(16).toString(), QString());
    const QList<QSqlRecord> journal = c.store.rows(QStringLiteral("SELECT OpLsh, AccountID, AccountName, MoneyIn, MoneyOut, Balance, "
                                                                  "InOutTypeID, InOutTypeName, CreateDate, CreateTime, HotelID, "
                                                                  "HotelName, Operator, OpLog, LinkBillID, isTransfer, isBackup "
                                                                  "FROM CW_BookOfAccount"));
    // One journal row for the one collection: MoneyIn 100, MoneyOut zero and Balance 100, the
    // account's new YeMoney.
    QCOMPARE(journal.size(), 1);
    const QSqlRecord &j = journal.at(0);
    QCOMPARE(j.value(0).toString(), QStringLiteral("RJZ2403050001"));
    // The journal key is both written to the store and returned in the result.
    QCOMPARE(p.journalOpLsh, QStringLiteral("RJZ2403050001"));
    QCOMPARE(Money::fromVariant(j.value(3)), m(100));
    QCOMPARE(Money::fromVariant(j.value(4)), Money());
    QCOMPARE(Money::fromVariant(j.value(5)), m(100));
    const QStringList journalTexts{"GuaZhang", "挂帐结算"};
    QCOMPARE(j.value(1).toString(), journalTexts.at(0));
    QCOMPARE(j.value(2).toString(), journalTexts.at(1));
    const QStringList rest{"GZSK", "挂帐收款", "2024-03-05", "14:07", "01", "沐足养生会所", "收银员",
                           "[挂帐收款]卡号: C1 挂帐:单位C1", r.entry.row.CKSN, "n", "n"};
    for (int i = 0; i < rest.size(); ++i)
        QCOMPARE(j.value(6 + i).toString(), rest.at(i));
    // Both connections of the checking workstation report a preparedCount of zero once the commit
    // is done.
    QCOMPARE(preparedCount(*other.store), 0);
    QCOMPARE(preparedCount(other.ho()), 0);
}

void TestOnAccountCollection::settlingPass_data()
{
    // Charges open 100, 80 and 60 (oldest first); `ticks` marks the chosen
    // ones; for each charge its GzCheckMoney and isGzCheck afterwards, or
    // "-" when the collection leaves it untouched.
    QTest::addColumn<QString>("ticks");
    QTest::addColumn<double>("prepaid");
    QTest::addColumn<double>("received");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<double>("newPrepaid");
    QTest::addColumn<double>("czOld");
    QTest::addColumn<double>("czNew");
    // 250 is received against 180 ticked: P1 and P2 are both settled, the 70 left becomes the
    // prepayment, and the CZ row goes from 180 to -70.
    QTest::newRow("surplus becomes the prepayment")
        << "xx-" << 0.0 << 250.0 << QStringList{"-100 y", "-80 y", "-"} << 70.0 << 180.0 << -70.0;
    // Nothing is received: the 30 prepayment goes to P1 as a part payment, and the receivable
    // stays 150 before and after.
    QTest::newRow("0 received settles from the prepayment")
        << "xx-" << 30.0 << 0.0 << QStringList{"-30 n", "-", "-"} << 0.0 << 150.0 << 150.0;
    // With nothing ticked the receivable is 0, so all 50 received becomes prepayment and the CZ
    // row goes from 0 to -50.
    QTest::newRow("nothing ticked, no prepayment: all of it prepaid")
        << "---" << 0.0 << 50.0 << QStringList{"-", "-", "-"} << 50.0 << 0.0 << -50.0;
    // 180 settles P1 and P2 exactly. P3 is ticked but left untouched, since nothing remains for
    // it.
    QTest::newRow("exactly used up: the next charge stays")
        << "xxx" << 0.0 << 180.0 << QStringList{"-100 y", "-80 y", "-"} << 0.0 << 240.0 << 60.0;
    // The unticked P2 is skipped: P1 takes 100 and P3 takes the remaining 30 of the 130.
    QTest::newRow("an unticked charge is passed over")
        << "x-x" << 0.0 << 130.0 << QStringList{"-100 y", "-", "-30 n"} << 0.0 << 160.0 << 30.0;
    // 40 prepaid plus 150 received makes 190, spent as 100 + 80 + 10. The receivable is 240 - 40 =
    // 200, leaving 50.
    QTest::newRow("the prepayment and the money together")
        << "xxx" << 40.0 << 150.0 << QStringList{"-100 y", "-80 y", "-10 n"} << 0.0 << 200.0 << 50.0;
}

void TestOnAccountCollection::settlingPass()
{
    QFETCH(QString, ticks);
    QFETCH(double, prepaid);
    QFETCH(double, received);
    QFETCH(QStringList, after);
    QFETCH(double, newPrepaid);
    QFETCH(double, czOld);
    QFETCH(double, czNew);
    TestDb t;
    const auto db = connectSampleStore(t);
    Collector d(*db, *db);
    // The three charges total 100 + 80 + 60 = 240, so the client's open amount is that total net
    // of the prepayment, as in the worked example.
    d.client(QStringLiteral("C2"), 240 - prepaid, prepaid);
    const QStringList keys{QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")};
    const QList<double> values{100, 80, 60};
    QStringList chosen;
    for (int i = 0; i < 3; ++i) {
        // Dated 2024-02-01, 02 and 03 in key order, so P1 is the oldest.
        d.charge(QStringLiteral("C2"), keys.at(i), QStringLiteral("2024-02-0%1").arg(i + 1), values.at(i));
        if (ticks.at(i) == QLatin1Char('x'))
            chosen << keys.at(i);
    }
    const CollectionPosted p = d.collect(d.request(QStringLiteral("C2"), chosen, received));
    QCOMPARE(p.status, CollectionStatus::Done);
    for (int i = 0; i < 3; ++i) {
        const auto row = d.chargeRow(keys.at(i));
        // An untouched charge keeps the state that charge() wrote: zero GzCheckMoney, isChoiced
        // 'y', and no date or AccountID.
        if (after.at(i) == QLatin1String("-")) {
            QCOMPARE(Money::fromVariant(row->value(0)), Money());
            QCOMPARE(row->value(1).toString(), QStringLiteral("n"));
            QCOMPARE(row->value(2).toString(), QStringLiteral("y"));
            QCOMPARE(row->value(3).toString(), QString());
            QCOMPARE(row->value(5).toString(), QString());
        } else {
            const QStringList parts = after.at(i).split(QLatin1Char(' '));
            QCOMPARE(Money::fromVariant(row->value(0)), m(parts.at(0).toDouble()));
            QCOMPARE(row->value(1).toString(), parts.at(1));
            // A touched charge, whether settled fully or in part, has isChoiced reset and carries
            // the collection's CardOpLsh.
            QCOMPARE(row->value(2).toString(), QStringLiteral("n"));
            QCOMPARE(row->value(5).toString(), p.entry.row.CardOpLsh);
        }
    }
    QCOMPARE(d.clientMoney(QStringLiteral("C2"), QStringLiteral("YFKMoney")), m(newPrepaid));
    // The open amount falls by the whole amount received.
    QCOMPARE(d.clientMoney(QStringLiteral("C2"), QStringLiteral("GuaZhangMoney")), m(240 - prepaid - received));
    // The CZ row holds the receivable as its old value, the amount received negated, and the
    // receivable less the amount received as its new value.
    const auto cz = d.ho.row(QStringLiteral("SELECT OldCardValue, CardValue, NowCardValue FROM HY_CardValueOpLog WHERE OpTypeFlag = 'CZ'"));
    QCOMPARE(Money::fromVariant(cz->value(0)), m(czOld));
    QCOMPARE(Money::fromVariant(cz->value(1)), m(-received));
    QCOMPARE(Money::fromVariant(cz->value(2)), m(czNew));
    // The account starts empty in every row, so the journal balance equals the amount received.
    const auto journal = d.store.row(QStringLiteral("SELECT MoneyIn, Balance FROM CW_BookOfAccount"));
    QVERIFY(journal);
    QCOMPARE(Money::fromVariant(journal->value(0)), m(received));
    QCOMPARE(Money::fromVariant(journal->value(1)), m(received));
    // With no prepayment left the open amount is what the charges still
    // owe, as the balance rebuild from the log finds it.
    if (newPrepaid == 0) {
        // Recomputes the balances from the log for hotel '01'; the next check requires the
        // recomputed GuaZhangMoney to equal the one the collection wrote.
        rebuildCardBalances(d.ho, QStringLiteral("01"));
        QCOMPARE(d.clientMoney(QStringLiteral("C2"), QStringLiteral("GuaZhangMoney")), m(240 - prepaid - received));
    }
}

void TestOnAccountCollection::checksInOrder_data()
{
    // Each row gives the receivable, the amount as typed, whether a payment type is chosen, the
    // subject text, and the refusal text expected (empty when accepted). Early rows leave later
    // inputs bad as well, so the message shows which check runs first.
    QTest::addColumn<double>("receivable");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("payment");
    QTest::addColumn<QString>("keMu");
    QTest::addColumn<QString>("message");
    QTest::newRow("negative receivable first") << -30.0 << "" << false << "" << "应收金额小于0,不能操作!";
    QTest::newRow("no amount") << 50.0 << "  " << false << "" << "请输入今实收金额!";
    // A negative amount gets the same message as a blank one.
    QTest::newRow("negative amount") << 50.0 << "-5" << true << "挂帐结算" << "请输入今实收金额!";
    QTest::newRow("letters") << 50.0 << "12a" << true << "挂帐结算" << "今实收金额必须是数字!";
    // An amount with five decimal places is refused as not being a number.
    QTest::newRow("five decimals") << 50.0 << "1.23456" << true << "挂帐结算" << "今实收金额必须是数字!";
    QTest::newRow("no payment type") << 50.0 << "10" << false << "" << "请选择收款方式!";
    // A subject made only of a space counts as no subject.
    QTest::newRow("no subject") << 50.0 << "10" << true << " " << "请选择科目!";
    QTest::newRow("0 is accepted") << 0.0 << "0" << true << "挂帐结算" << "";
    // An amount above the receivable is not refused; settlingPass shows the surplus becoming
    // prepayment.
    QTest::newRow("more than the receivable") << 50.0 << "80.5" << true << "挂帐结算" << "";
}

void TestOnAccountCollection::checksInOrder()
{
    QFETCH(double, receivable);
    QFETCH(QString, amount);
    QFETCH(bool, payment);
    QFETCH(QString, keMu);
    QFETCH(QString, message);
    // collectionRefusal makes the decision and collectionRefusalText turns it into the message,
    // which is empty when the input is accepted.
    QCOMPARE(collectionRefusalText(collectionRefusal(m(receivable), amount, payment, keMu)), message);
}

// Charges are listed and settled oldest first, whatever order they were
// written in: by date, then by key.
void TestOnAccountCollection::oldestFirst()
{
    TestDb t;
    const auto db = connectSampleStore(t);
    Collector d(*db, *db);
    d.client(QStringLiteral("C3"), 60, 0);
    // The charges are written newest first, with A7 after B2, so the listing order cannot come
    // from the order of insertion.
    d.charge(QStringLiteral("C3"), QStringLiteral("Z9"), QStringLiteral("2024-02-03"), 10);
    d.charge(QStringLiteral("C3"), QStringLiteral("B2"), QStringLiteral("2024-02-01"), 20);
    // A7 already has 5 of its 30 paid, leaving 25 open.
    d.charge(QStringLiteral("C3"), QStringLiteral("A7"), QStringLiteral("2024-02-01"), 30, 5);
    QStringList order;
    for (const OpenCharge &c : loadOpenCharges(d.headOffice(), QStringLiteral("C3")))
        order << c.CardOpLsh;
    // A7 and B2 share the date 2024-02-01 and are ordered by key; Z9 is dated later.
    QCOMPARE(order, (QStringList{"A7", "B2", "Z9"}));
    const QList<OpenCharge> open = loadOpenCharges(d.headOffice(), QStringLiteral("C3"));
    // open() is the charge value less what GzCheckMoney records as paid: 30 - 5 = 25.
    QCOMPARE(open.at(0).open(), m(25));
    QCOMPARE(open.at(0).CKSN, QStringLiteral("BA7"));
    QCOMPARE(open.at(0).Operator, QStringLiteral("经理"));
    // 40 received over all three: A7 (25) and 15 of B2.
    QCOMPARE(d.collect(d.request(QStringLiteral("C3"), order, 40)).status, CollectionStatus::Done);
    QCOMPARE(d.chargeRow(QStringLiteral("A7"))->value(1).toString(), QStringLiteral("y"));
    // A7's GzCheckMoney goes from -5 to -30, adding the 25 to what was already paid; B2 gets the
    // other 15 of the 40.
    QCOMPARE(Money::fromVariant(d.chargeRow(QStringLiteral("A7"))->value(0)), m(-30));
    QCOMPARE(Money::fromVariant(d.chargeRow(QStringLiteral("B2"))->value(0)), m(-15));
    // Z9 is ticked but the money ran out before reaching it, so it has no GzCheckDate.
    QCOMPARE(d.chargeRow(QStringLiteral("Z9"))->value(3).toString(), QString());
    // Charges of other clients, settled ones and the collection's own row
    // are not listed.
    d.charge(QStringLiteral("OTHER"), QStringLiteral("O1"), QStringLiteral("2024-01-01"), 5);
    // Listing again: A7 is settled, O1 belongs to another client and the CZ row is not a charge,
    // which leaves B2 and Z9.
    order.clear();
    for (const OpenCharge &c : loadOpenCharges(d.headOffice(), QStringLiteral("C3")))
        order << c.CardOpLsh;
    QCOMPARE(order, (QStringList{"B2", "Z9"}));
}

// Amounts in cents settle exactly, and a charge paid in part is settled
// from what the database holds by the next collection.
void TestOnAccountCollection::toTheCent()
{
    TestDb t;
    const auto db = connectSampleStore(t);
    Collector d(*db, *db);
    // E1 has 33.33 - 10.11 = 23.22 open and E2 has 66.67, so chosen is 89.89 and the receivable is
    // 89.89 - 0.05 = 89.84.
    d.client(QStringLiteral("C5"), 89.84, 0.05);
    d.charge(QStringLiteral("C5"), QStringLiteral("E1"), QStringLiteral("2024-02-01"), 33.33, 10.11);
    d.charge(QStringLiteral("C5"), QStringLiteral("E2"), QStringLiteral("2024-02-02"), 66.67);
    const QStringList both{QStringLiteral("E1"), QStringLiteral("E2")};
    // 50.02 + 0.05 = 50.07 to spend: E1 takes 23.22 and E2 the other 26.85.
    CollectionPosted p = d.collect(d.request(QStringLiteral("C5"), both, 50.02));
    QCOMPARE(p.status, CollectionStatus::Done);
    QCOMPARE(p.totals.receivable, m(89.84));
    QCOMPARE(Money::fromVariant(d.chargeRow(QStringLiteral("E1"))->value(0)), m(-33.33));
    QCOMPARE(Money::fromVariant(d.chargeRow(QStringLiteral("E2"))->value(0)), m(-26.85));
    // 89.84 - 50.02 = 39.82 stays on account.
    QCOMPARE(d.clientMoney(QStringLiteral("C5"), QStringLiteral("GuaZhangMoney")), m(39.82));
    // Read again: E1 is no longer listed, E2 shows 66.67 - 26.85 = 39.82 open and the prepayment
    // is zero. So 39.82 settles E2 exactly, and `settled` holds that one charge, marked full.
    p = d.collect(d.request(QStringLiteral("C5"), both, 39.82));
    QCOMPARE(p.status, CollectionStatus::Done);
    QCOMPARE(p.settled.size(), 1);
    QVERIFY(p.settled.at(0).full);
    QCOMPARE(d.chargeRow(QStringLiteral("E2"))->value(1).toString(), QStringLiteral("y"));
    QCOMPARE(Money::fromVariant(d.chargeRow(QStringLiteral("E2"))->value(0)), m(-66.67));
    QCOMPARE(d.clientMoney(QStringLiteral("C5"), QStringLiteral("GuaZhangMoney")), Money());
    // Across both collections the account holds 50.02 + 39.82 = 89.84.
    QCOMPARE(Money::fromVariant(d.store.scalar(QStringLiteral("SELECT YeMoney FROM CW_Account WHERE AccountID = 'GuaZhang'"))), m(89.84));
}

// No client row: nothing is written, the charges stay open.
void TestOnAccountCollection::missingClient()
{
    TestDb t;
    const auto db = connectSampleStore(t);
    Collector d(*db, *db);
    // The charge exists but no client row is written for GONE.
    d.charge(QStringLiteral("GONE"), QStringLiteral("G1"), QStringLiteral("2024-02-01"), 100);
    const CollectionRequest r = d.request(QStringLiteral("GONE"), {QStringLiteral("G1")}, 100);
    // The request still builds without a client row, with a zero prepayment.
    QCOMPARE(r.prepayment, Money());
    // collect() commits only on Done, so with ClientMissing the checks below find the charge still
    // open and no CZ row, account or journal row.
    QCOMPARE(d.collect(r).status, CollectionStatus::ClientMissing);
    QCOMPARE(d.chargeRow(QStringLiteral("G1"))->value(1).toString(), QStringLiteral("n"));
    QCOMPARE(Money::fromVariant(d.chargeRow(QStringLiteral("G1"))->value(0)), Money());
    QCOMPARE(d.logRows(QStringLiteral("CZ")), 0);
    QCOMPARE(d.count(d.store, QStringLiteral("SELECT COUNT(*) FROM CW_Account WHERE AccountID = 'GuaZhang'")), 0);
    QCOMPARE(d.count(d.store, QStringLiteral("SELECT COUNT(*) FROM CW_BookOfAccount")), 0);
}

void TestOnAccountCollection::failureAtEachWrite_data()
{
    // Every pairing that runs is crossed with each of the eight writes, giving one row per pairing
    // and write, so each write fails once on each pairing.
    QTest::addColumn<Pairing>("pairing");
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("occurrence");
    // Each write of the worked example: its statement's verb and table,
    // and which of its kind it is.
    struct Write
    {
        const char *verb;
        const char *table;
        int occurrence;
    };
    // HY_CardValueOpLog is updated twice because the worked example reaches both K1 and K2. The
    // Sys_Maxlsh insert is the row with LshCode 'RJZ' that the check later expects to be absent.
    const QList<Write> writes{{"UPDATE", "HY_QianYueKF", 1},  {"INSERT INTO", "CW_Account", 1},
                              {"INSERT INTO", "Sys_Maxlsh", 1},  {"UPDATE", "CW_Account", 1},
                              {"INSERT INTO", "CW_BookOfAccount", 1}, {"INSERT INTO", "HY_CardValueOpLog", 1},
                              {"UPDATE", "HY_CardValueOpLog", 1}, {"UPDATE", "HY_CardValueOpLog", 2}};
    for (const auto &p : pairings()) {
        if (!pairingRuns(p.first))
            continue;
        for (const Write &w : writes)
            QTest::addRow("%s, %s %s #%d", qPrintable(p.second), w.verb, w.table, w.occurrence)
                << p.first << QString::fromLatin1(w.verb) << QString::fromLatin1(w.table) << w.occurrence;
    }
}

// A failure at any write leaves both databases as they were.
void TestOnAccountCollection::failureAtEachWrite()
{
    QFETCH(Pairing, pairing);
    QFETCH(QString, verb);
    QFETCH(QString, table);
    QFETCH(int, occurrence);
    TestDb t;
    PairDesk pd(pairing, t);
    Collector &d = *pd.desk;
    workedExampleClient(d);
    const CollectionRequest r = d.request(QStringLiteral("C1"), {QStringLiteral("K1"), QStringLiteral("K2")}, 100);
    // `seen` is shared by the observers on both connections, so occurrences count across the store
    // and the head office alike.
    int seen = 0;
    // The observer receives each statement's SQL. Throwing a DbError with the message "injected"
    // makes that statement fail in a way the test can recognise.
    const auto observer = [&](const QString &sql, const QVariantList &) {
        // The table as the statement names it: "zd.HY_CardValueOpLog" on
        // an attached head-office file.
        const QString s = sql.simplified();
        if (!s.startsWith(verb + QLatin1Char(' ')))
            return;
        // Takes the first word after the verb: for "UPDATE zd.HY_CardValueOpLog SET ..." that is
        // "zd.HY_CardValueOpLog".
        const QString named = s.mid(verb.size() + 1).section(QLatin1Char(' '), 0, 0);
        // Because of &&, `seen` counts only statements that name the table, so occurrence 2 means
        // the second such write.
        if ((named == table || named.endsWith(QLatin1Char('.') + table)) && ++seen == occurrence)
            throw DbError(QStringLiteral("injected"), sql);
    };
    pd.conns.store->setStatementObserver(observer);
    // Set only when a separate head-office connection exists; otherwise the store observer sees
    // every statement.
    if (pd.conns.headOffice)
        pd.conns.headOffice->setStatementObserver(observer);
    bool failed = false;
    try {
        d.collect(r);
    } catch (const DbError &e) {
        // `failed` becomes true only for the injected error. Any other DbError, or a collect()
        // that returns without throwing, fails the QVERIFY2, which names the write.
        failed = e.message() == QLatin1String("injected");
    }
    // The observers are cleared before the checks, so the verifying queries cannot trigger an
    // injection.
    pd.conns.store->setStatementObserver({});
    if (pd.conns.headOffice)
        pd.conns.headOffice->setStatementObserver({});
    QVERIFY2(failed, qPrintable(verb + QLatin1Char(' ') + table));

    Pair::Conns other = pd.pair->connect(QStringLiteral("check"));
    Collector c(*other.store, other.ho(), other.schema);
    // Everything asserted below is the state workedExampleClient wrote: both charges open, 30
    // prepaid, 150 on account, and no CZ row, account, journal row or RJZ counter row.
    for (const QString &key : {QStringLiteral("K1"), QStringLiteral("K2")}) {
        const auto row = c.chargeRow(key);
        QCOMPARE(Money::fromVariant(row->value(0)), Money());
        QCOMPARE(row->value(1).toString(), QStringLiteral("n"));
        QCOMPARE(row->value(2).toString(), QStringLiteral("y"));
    }
    QCOMPARE(c.clientMoney(QStringLiteral("C1"), QStringLiteral("YFKMoney")), m(30));
    QCOMPARE(c.clientMoney(QStringLiteral("C1"), QStringLiteral("GuaZhangMoney")), m(150));
    QCOMPARE(c.logRows(QStringLiteral("CZ")), 0);
    QCOMPARE(c.count(c.store, QStringLiteral("SELECT COUNT(*) FROM CW_Account")), 0);
    QCOMPARE(c.count(c.store, QStringLiteral("SELECT COUNT(*) FROM CW_BookOfAccount")), 0);
    QCOMPARE(c.count(c.store, QStringLiteral("SELECT COUNT(*) FROM Sys_Maxlsh WHERE LshCode = 'RJZ'")), 0);
    QCOMPARE(preparedCount(*other.store), 0);
    QCOMPARE(preparedCount(other.ho()), 0);
}

// Two workstations collect from one client at the same moment: the second
// waits for the first, finds its charges settled and writes nothing; read
// again, it collects what is left. Each charge is settled once, and the
// client, the account and the log agree.
void TestOnAccountCollection::twoWorkstationsAtOnce()
{
    TestDb t;
    const auto db = connectSampleStore(t);
    Collector d(*db, *db);
    d.client(QStringLiteral("C4"), 180, 0);
    d.charge(QStringLiteral("C4"), QStringLiteral("W1"), QStringLiteral("2024-02-01"), 100);
    d.charge(QStringLiteral("C4"), QStringLiteral("W2"), QStringLiteral("2024-02-02"), 80);
    const QStringList both{QStringLiteral("W1"), QStringLiteral("W2")};
    // Both requests read the charges before anything commits, so `second` still lists W1 and W2 as
    // open.
    const CollectionRequest first = d.request(QStringLiteral("C4"), both, 100);
    const CollectionRequest second = d.request(QStringLiteral("C4"), both, 60); // read before the first commits

    // The first collection is posted and held uncommitted in a transaction on d's connection.
    auto work = std::make_unique<CrossDbTransaction>(d.store, d.ho);
    QCOMPARE(postCollection(*work, d.ledger, first, d.op, d.clock).status, CollectionStatus::Done);
    // The second desk runs on its own thread with its own connection, since it is expected to
    // block. A DbError from opening the connection is rethrown by later.get().
    auto later = std::async(std::launch::async, [&] {
        Db other(QStringLiteral("second-desk"));
        if (!other.open(t.params()))
            throw DbError(QStringLiteral("second desk did not open"));
        Collector d2(other, other);
        // Both desks work at the same clock moment.
        d2.clock.set(d.clock.now());
        return d2.collect(second).status;
    });
    // After 300 ms the second collection must still be running, held up behind the first's
    // uncommitted writes.
    QCOMPARE(later.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    // Committing and then destroying the first transaction releases the second, which must then
    // report ChangedMeanwhile.
    work->commit();
    work.reset();
    QCOMPARE(later.get(), CollectionStatus::ChangedMeanwhile);
    // Only the first collection's CZ row exists.
    QCOMPARE(d.logRows(QStringLiteral("CZ")), 1);

    // Read again: only W2 is open, and the second collection settles it.
    const CollectionRequest again = d.request(QStringLiteral("C4"), both, 60);
    // The first collection settled W1 in full, leaving W2 listed with all 80 open.
    QCOMPARE(again.chosen.size(), 1);
    QCOMPARE(again.chosen.at(0).CardOpLsh, QStringLiteral("W2"));
    QCOMPARE(again.chosen.at(0).open(), m(80));
    // 60 is received against W2's 80: W2 ends at -60, and the client owes 180 - 100 - 60 = 20.
    QCOMPARE(d.collect(again).status, CollectionStatus::Done);
    QCOMPARE(Money::fromVariant(d.chargeRow(QStringLiteral("W1"))->value(0)), m(-100));
    QCOMPARE(Money::fromVariant(d.chargeRow(QStringLiteral("W2"))->value(0)), m(-60));
    QCOMPARE(d.clientMoney(QStringLiteral("C4"), QStringLiteral("GuaZhangMoney")), m(20));
    // The log, the account and the journal each total 100 + 60 = 160.
    const Money logged = Money::fromVariant(d.ho.scalar(QStringLiteral("SELECT SUM(CardValue) FROM HY_CardValueOpLog "
                                                                       "WHERE CardCode = 'C4' AND OpTypeFlag = 'CZ'")));
    QCOMPARE(logged, m(-160));
    QCOMPARE(Money::fromVariant(d.store.scalar(QStringLiteral("SELECT YeMoney FROM CW_Account WHERE AccountID = 'GuaZhang'"))), m(160));
    QCOMPARE(Money::fromVariant(d.store.scalar(QStringLiteral("SELECT SUM(MoneyIn) FROM CW_BookOfAccount"))), m(160));
    QCOMPARE(d.count(d.store, QStringLiteral("SELECT COUNT(*) FROM CW_BookOfAccount")), 2);
}

// A collection runs a fixed number of statements plus one guarded update
// per charge the money reaches, however long the log is.
void TestOnAccountCollection::statementCounts()
{
    TestDb t;
    const auto db = connectSampleStore(t);
    Collector d(*db, *db);
    // Sets up a client whose charges of 100 each are all ticked, then counts only what collect()
    // runs, since the counters are reset after request() has read the charges.
    const auto statements = [&](const QString &client, int charges, double received) {
        d.client(client, 100.0 * charges, 0);
        QStringList keys;
        for (int i = 0; i < charges; ++i) {
            keys << client + QString::number(i);
            d.charge(client, keys.last(), QStringLiteral("2024-02-01"), 100);
        }
        const CollectionRequest r = d.request(client, keys, received);
        db->resetCounts();
        const CollectionPosted p = d.collect(r);
        if (p.status != CollectionStatus::Done)
            qFatal("collection not done");
        return db->statementCount();
    };
    // Baseline: with no charges, the 50 received all becomes prepayment, leaving only the fixed
    // statements.
    const qint64 none = statements(QStringLiteral("N"), 0, 50);
    // Each charge the money reaches adds one statement.
    QCOMPARE(statements(QStringLiteral("ONE"), 1, 100), none + 1);
    QCOMPARE(statements(QStringLiteral("THREE"), 3, 300), none + 3);
    // Five ticked, money for two of them: two updates.
    QCOMPARE(statements(QStringLiteral("FIVE"), 5, 200), none + 2);
    // 300 charges of an unrelated client make the log longer; the count for three charges must not
    // change.
    for (int i = 0; i < 300; ++i)
        d.charge(QStringLiteral("BULK"), QStringLiteral("X%1").arg(i), QStringLiteral("2024-01-01"), 1);
    QCOMPARE(statements(QStringLiteral("LATE"), 3, 300), none + 3);
    // Listing the charges is one statement.
    db->resetCounts();
    QCOMPARE(loadOpenCharges(d.headOffice(), QStringLiteral("BULK")).size(), 300);
    QCOMPARE(db->statementCount(), 1);
}

void TestOnAccountCollection::voucherLines()
{
    CollectionSlip s;
    s.storeName = QStringLiteral("沐足养生会所");
    s.billNo = QStringLiteral("012403050001");
    s.unitName = QStringLiteral("宏达公司");
    s.chosen = QStringLiteral("180.00");
    s.prepayment = QStringLiteral("30.00");
    s.receivable = QStringLiteral("150.00");
    s.received = QStringLiteral("100");
    s.operatorName = QStringLiteral("收银员");
    s.date = QStringLiteral("2024-03-05");
    // Fields are printed as given, so "100" stays "100" and is not reformatted. A line of 52
    // hyphens separates the two header lines from the labelled fields.
    QCOMPARE(collectionSlipLines(s),
             (QStringList{"  沐足养生会所", "   挂帐收款凭证", QString(52, QLatin1Char('-')), "流水单号:012403050001",
                          "挂帐单位:宏达公司", "单收金额:180.00", "预 收 款:30.00", "应收金额:150.00", "今收金额:100",
                          "操 作 员:收银员", "日    期:2024-03-05"}));
}

// Defines main for a test without a GUI. QTest runs the private slots in declaration order,
// including stampedWhenCollected, which is defined below.
QTEST_GUILESS_MAIN(TestOnAccountCollection)
void TestOnAccountCollection::stampedWhenCollected_data()
{
    QTest::addColumn<QString>("typedDate"); // empty: the date box left as it opened
    QTest::addColumn<QDateTime>("collected");
    QTest::addColumn<QString>("date");
    // The date box is left as it opened, so the CZ row takes the date of the collection, which
    // after midnight is 2024-03-06.
    QTest::newRow("later the same day") << QString() << QDateTime(QDate(2024, 3, 5), QTime(15, 30, 1)) << "2024-03-05";
    QTest::newRow("after midnight") << QString() << QDateTime(QDate(2024, 3, 6), QTime(0, 4)) << "2024-03-06";
    // A typed date that differs from openedDate is kept, even though the collection happens later.
    QTest::newRow("date typed by the operator") << "2024-03-01" << QDateTime(QDate(2024, 3, 5), QTime(15, 30, 1))
                                                << "2024-03-01";
}

// The dialog opens at 14:07 and the collection is saved later: its row
// carries the moment it was written, as a payment's row does.
void TestOnAccountCollection::stampedWhenCollected()
{
    QFETCH(QString, typedDate);
    QFETCH(QDateTime, collected);
    QFETCH(QString, date);
    TestDb t;
    PairDesk pd(Pairing::OneDatabase, t);
    Collector &d = *pd.desk;
    workedExampleClient(d);
    // The request is read at 14:07:09.046, with only K1 ticked and 50 received.
    CollectionRequest r = d.request(QStringLiteral("C1"), {QStringLiteral("K1")}, 50);
    // These rows expect CreateDate to be compared with openedDate: an unchanged date takes the
    // collection day, while a changed one is kept.
    r.openedDate = r.entry.row.CreateDate;
    if (!typedDate.isEmpty())
        r.entry.row.CreateDate = typedDate;
    // The clock moves after the request, as when the dialog stays open before the collection is
    // saved.
    d.clock.set(collected);
    const CollectionPosted p = d.collect(r);
    QCOMPARE(p.status, CollectionStatus::Done);
    const auto row = d.ho.row(QStringLiteral("SELECT CardOpLsh, CreateDate, CreateTime FROM HY_CardValueOpLog WHERE OpTypeFlag = 'CZ'"));
    QVERIFY(row);
    // The CZ row's key comes from the moment of the collection, not from the moment the entry was
    // prepared, and CreateTime is that moment as HH:mm, e.g. 15:30.
    QCOMPARE(row->value(0).toString(), cardOpLshFor(d.op.hotelId(), collected));
    QCOMPARE(row->value(1).toString(), date);
    QCOMPARE(row->value(2).toString(), collected.toString(QStringLiteral("HH:mm")));
}

#include "tst_onaccountcollection.moc"
