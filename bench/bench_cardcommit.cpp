// A stored-value recharge (card, log row, store account and journal row)
// through the unit of work over the store and the head office, against the
// same statements written by hand in one transaction per database: on one
// database, on two SQLite files (the head office attached) and on two
// PostgreSQL databases (prepared and committed in two phases; the bare
// baseline commits its two transactions one after the other). Statements
// per recharge at a card with 10 and with 10,000 log rows.
#include "bench/BenchCommon.h"
#include "bench/CardLogData.h"
#include "core/Clock.h"
#include "core/CrossDbTransaction.h"
#include "core/OperatorSession.h"
#include "core/Schema.h"
#include "members/CardRecharge.h"
#include "members/CardStore.h"
#include "stock/FinanceLedger.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <cstdio>

using namespace lumba;
using namespace lumba::bench;
using namespace lumba::members;

namespace {

OperatorSession cashier()
{
    QSqlRecord r;
    // Each field is typed as a QString and given its value, so the session row holds text in all
    // five columns; the same hotel, name and employee literals are written by hand in
    // bareRecharge's rows.
    auto add = [&r](const char *name, const QString &value) {
        QSqlField f{QLatin1String(name), QMetaType(QMetaType::QString)};
        f.setValue(value);
        r.append(f);
    };
    add("OpLsh", QStringLiteral("B1"));
    add("EmployeSN", QStringLiteral("002"));
    add("EmployeName", QStringLiteral("收银员"));
    add("HotelID", QStringLiteral("01"));
    add("HotelName", QStringLiteral("沐足养生会所"));
    OperatorSession s;
    s.setRow(r);
    return s;
}

// main runs OneDatabase for every driver, plus TwoSqliteFiles under SQLite or TwoPostgres under
// any other driver.
enum class Layout { OneDatabase, TwoSqliteFiles, TwoPostgres };

// Gives the label used by report and noteGoal; the driver name appears only in the one-database
// label.
QString layoutName(Layout l, DbDriver d)
{
    switch (l) {
    case Layout::OneDatabase:
        return QStringLiteral("one database, ") + driverName(d);
    case Layout::TwoSqliteFiles:
        return QStringLiteral("two SQLite files");
    case Layout::TwoPostgres:
        // Leaves the switch so the return after it serves this case, and every path returns a
        // string.
        break;
    }
    return QStringLiteral("two PostgreSQL databases");
}

// The databases of one layout with the tables and one card carrying
// `logRows` log rows.
struct Setup
{
    // Owns the fresh test database that the store connection opens; it is released after the
    // destructor body has closed the connections.
    std::unique_ptr<test::TestDb> t;
    // Name of the extra PostgreSQL database made for TwoPostgres, empty in the other layouts; the
    // destructor drops it only when set.
    QString pgHeadOffice;
    DbParams storeParams;
    DbParams headOfficeParams;
    // Path of hq.db beside the store file, attached as zd in TwoSqliteFiles; the bare baseline
    // attaches the same file again.
    QString attachedFile;
    std::unique_ptr<Db> store;
    std::unique_ptr<Db> headOffice; // null when one connection serves both
    // "zd" in TwoSqliteFiles, empty otherwise; it qualifies the head-office table names and is
    // handed to every CrossDbTransaction.
    QString schema;

    // Both connections are closed before the head-office database is dropped; WITH (FORCE) lets
    // the drop go ahead even while other sessions remain on it.
    ~Setup()
    {
        store.reset();
        headOffice.reset();
        if (!pgHeadOffice.isEmpty())
            test::pgAdminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgHeadOffice));
    }
    // With no second connection (OneDatabase and TwoSqliteFiles), the store connection also serves
    // as the head office.
    Db &ho() { return headOffice ? *headOffice : *store; }
};

std::unique_ptr<Setup> makeSetup(Layout layout, DbDriver driver, int logRows)
{
    auto s = std::make_unique<Setup>();
    s->t = freshDb(driver);
    s->storeParams = s->t->params();
    s->store = std::make_unique<Db>(QStringLiteral("bench-store"));
    // The attachment is set before open(), so the store connection opens with hq.db under the name
    // zd.
    if (layout == Layout::TwoSqliteFiles) {
        s->attachedFile = QDir(s->t->dir()).filePath(QStringLiteral("hq.db"));
        s->store->setAttachments({{s->attachedFile, QStringLiteral("zd")}});
        s->schema = QStringLiteral("zd");
    }
    if (!s->store->open(s->storeParams))
        qFatal("bench: store did not open");
    applySchemas(*s->store, test::TestDb::storeSchemas());
    if (layout == Layout::TwoPostgres) {
        // The first ten hex digits of a fresh UUID make a name unlikely to clash with other runs;
        // Id128 gives digits only, so the name is a plain identifier when substituted unquoted
        // into CREATE DATABASE.
        s->pgHeadOffice = QStringLiteral("lumba_bench_ho_") + QUuid::createUuid().toString(QUuid::Id128).left(10);
        if (!test::pgAdminExec(QStringLiteral("CREATE DATABASE %1").arg(s->pgHeadOffice)))
            qFatal("bench: head-office database not made");
        s->headOfficeParams = test::postgresParams(s->pgHeadOffice);
        s->headOffice = std::make_unique<Db>(QStringLiteral("bench-ho"));
        if (!s->headOffice->open(s->headOfficeParams))
            qFatal("bench: head office did not open");
        // The head-office tables go on the head-office connection only, while the store tables
        // stay on the store database.
        applySchemas(*s->headOffice, test::TestDb::headOfficeSchemas());
    } else if (layout == Layout::TwoSqliteFiles) {
        // The head-office tables are made inside the attached zd file, through the store
        // connection.
        applySchemas(*s->store, test::TestDb::headOfficeSchemas(), s->schema);
    } else {
        // OneDatabase: both sets of tables live side by side in the one database.
        applySchemas(*s->store, test::TestDb::headOfficeSchemas());
    }
    Db &ho = s->ho();
    // Table names carry the zd. prefix only when the head office is an attached file.
    const QString member = s->schema.isEmpty() ? QStringLiteral("HY_Member") : QStringLiteral("zd.HY_Member");
    const QString log = s->schema.isEmpty() ? QStringLiteral("HY_CardValueOpLog") : QStringLiteral("zd.HY_CardValueOpLog");
    // The card and its log rows are written in one transaction on the head office.
    Db::Transaction tx(ho);
    // Card C1 starts at a zero balance, in group IdCard and not blanked out, so it matches the
    // WHERE of the hand-written UPDATE in bareRecharge.
    ho.exec(QStringLiteral("INSERT INTO %1 (CardCode, CardFaceID, CardGroupID, CardTypeID, CardTypeName, ClientName, MoneyOrTimes, "
                           "CzSumMoney, HotelID, isBlankOut, EndDate) VALUES ('C1', 'F1', 'IdCard', '01', '金卡', '会员', 0, 0, '01', "
                           "'n', '2026-01-01')")
                .arg(member));
    // Each filler row is an 'XF' of value 0, so the balance stays 0 whatever logRows is; only the
    // log's size differs between the 10-row and 10,000-row runs.
    for (int i = 0; i < logRows; ++i)
        ho.exec(QStringLiteral("INSERT INTO %1 (CardOpLsh, HotelID, CardTypeID, OpTypeFlag, CardCode, CardValue) "
                               "VALUES (?, '01', 'IdCard', 'XF', 'C1', 0)")
                    .arg(log),
                {QStringLiteral("L%1").arg(i)});
    tx.commit();
    return s;
}

RechargeRequest requestFor(const MemberCard &card, int n)
{
    // The number n makes the two serial strings of each request unique, e.g. n = 7 gives S7 and
    // R7.
    return storedValueRecharge(card, QStringLiteral("S%1").arg(n), QStringLiteral("R%1").arg(n), QStringLiteral("2024-03-05"),
                               QStringLiteral("2026-01-01"));
}

void mustExec(QSqlQuery &q, const char *what)
{
    // Any failing bare statement stops the whole benchmark instead of letting it time a partial
    // recharge.
    if (!q.exec())
        qFatal("bench: bare %s failed: %s", what, qPrintable(q.lastError().text()));
}

// The same writes by hand: card and log row on the head office, account
// and journal on the store, one transaction per database.
void bareRecharge(QSqlDatabase store, QSqlDatabase ho, const QString &prefix, int n)
{
    // Two transactions are opened only when the two handles are different connections
    // (TwoPostgres); otherwise one transaction on the shared connection covers all the writes.
    const bool two = store.connectionName() != ho.connectionName();
    if (!ho.transaction() || (two && !store.transaction()))
        qFatal("bench: bare begin failed");
    QSqlQuery u(ho);
    // The amounts are bound as text and cast to NUMERIC. RETURNING hands back the new balance,
    // which the log row takes as both OldCardValue and NowCardValue.
    u.prepare(QStringLiteral("UPDATE %1HY_Member SET MoneyOrTimes = COALESCE(MoneyOrTimes, 0) + CAST(? AS NUMERIC), "
                             "CzSumMoney = COALESCE(CzSumMoney, 0) + CAST(? AS NUMERIC), EndDate = ?, Memo = ? "
                             "WHERE CardCode = ? AND isBlankOut = 'n' AND CardGroupID = 'IdCard' RETURNING MoneyOrTimes")
                  .arg(prefix));
    for (const QVariant &v : {QVariant(QStringLiteral("100.0000")), QVariant(QStringLiteral("100.0000")),
                              QVariant(QStringLiteral("2026-01-01")), QVariant(QStringLiteral("2024-03-05充值")),
                              QVariant(QStringLiteral("C1"))})
        u.addBindValue(v);
    mustExec(u, "card update");
    // Reads the single returned row; finish() then releases the result before the next statement
    // on the same connection.
    u.next();
    const QString now = u.value(0).toString();
    u.finish();
    QSqlQuery l(ho);
    l.prepare(QStringLiteral("INSERT INTO %1HY_CardValueOpLog (CardOpLsh, HotelID, HotelName, FkHotelID, CardCode, CardFaceID, "
                             "ClientName, CardTypeID, CardGroupID, CardGroupName, OpTypeFlag, OldCardValue, CardValue, NowCardValue, "
                             "ZsCardValue, AccountID, AccountName, CheckTypeID, CheckTypeName, KeMuID, KeMuName, CKSN, BanCiName, "
                             "CheckoutDate, CreateDate, CreateTime, Operator, SaleTcMoney, isAudit, isTransfer, isChoiced, isGzCheck, "
                             "isInvoice) VALUES (?, '01', '沐足养生会所', '01', 'C1', 'F1', '会员', 'IdCard', '01', '金卡', 'CZ', ?, "
                             "100, ?, 0, 'IdCard', '充值卡', 'XianJin', '现金', '00040001', '充值卡充值', ?, '早班', '2024-03-05', "
                             "'2024-03-05', '10:00', '收银员', 0, 'y', 'n', 'y', 'n', 'n')")
                  .arg(prefix));
    // Binds in placeholder order: CardOpLsh B n, the returned balance twice, then CKSN BS n.
    l.addBindValue(QStringLiteral("B%1").arg(n));
    l.addBindValue(now);
    l.addBindValue(now);
    l.addBindValue(QStringLiteral("BS%1").arg(n));
    mustExec(l, "log row");
    QSqlQuery a(store);
    // ON CONFLICT DO NOTHING creates the account on the first recharge only; every later one
    // leaves the existing row as it is.
    a.prepare(QStringLiteral("INSERT INTO CW_Account (AccountID, AccountName, AccountType, ShuiMing, YeMoney, Memo, HotelID) "
                             "VALUES ('IdCard', '充值卡', '现金帐户', '充值卡充值消费', 0, '系统自动创建类型', '01') "
                             "ON CONFLICT (AccountID) DO NOTHING"));
    mustExec(a, "account");
    QSqlQuery m(store);
    m.prepare(QStringLiteral("UPDATE CW_Account SET YeMoney = YeMoney + CAST(? AS NUMERIC) WHERE AccountID = 'IdCard'"));
    m.addBindValue(QStringLiteral("100.0000"));
    mustExec(m, "account move");
    QSqlQuery b(store);
    // Reads the balance after the move, so the journal row records the account total including
    // this recharge.
    b.prepare(QStringLiteral("SELECT AccountName, YeMoney FROM CW_Account WHERE AccountID = 'IdCard'"));
    mustExec(b, "balance");
    b.next();
    const QString balance = b.value(1).toString();
    b.finish();
    QSqlQuery j(store);
    j.prepare(QStringLiteral("INSERT INTO CW_BookOfAccount (OpLsh, HotelID, HotelName, AccountID, AccountName, MoneyIn, MoneyOut, "
                             "Balance, InOutTypeID, InOutTypeName, CreateDate, CreateTime, Operator, OpLog, LinkBillID) "
                             "VALUES (?, '01', '沐足养生会所', 'IdCard', '充值卡', 100, 0, ?, 'IdCard', '充值卡', '2024-03-05', "
                             "'10:00', '收银员', '充值卡号:C1  持卡人:会员', ?)"));
    // The same BS n serial fills both OpLsh and LinkBillID, tying the journal row to the log row's
    // CKSN.
    j.addBindValue(QStringLiteral("BS%1").arg(n));
    j.addBindValue(balance);
    j.addBindValue(QStringLiteral("BS%1").arg(n));
    mustExec(j, "journal");
    // In the one-connection layouts only the head-office commit runs, and it ends the single
    // transaction.
    if (two && !store.commit())
        qFatal("bench: bare store commit failed");
    if (!ho.commit())
        qFatal("bench: bare head-office commit failed");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("Card recharge through the unit of work over store and head office, against the same writes by hand\n");
    // The operator, clock and ledger are built once and shared by every layout and size.
    const OperatorSession op = cashier();
    FixedClock clock;
    const stock::FinanceLedger ledger;
    constexpr int kOps = 50;
    for (DbDriver driver : benchDrivers()) {
        QList<Layout> layouts{Layout::OneDatabase};
        layouts << (driver == DbDriver::Sqlite ? Layout::TwoSqliteFiles : Layout::TwoPostgres);
        for (Layout layout : layouts) {
            // The two-database PostgreSQL layout, which commits in two phases, is held to a looser
            // time ratio than the others.
            const double goal = layout == Layout::TwoPostgres ? 2.0 : 1.5;
            QList<qint64> perRecharge;
            for (int logRows : {10, 10000}) {
                auto s = makeSetup(layout, driver, logRows);
                // The card is read once per setup, and every request is built from this one
                // snapshot.
                const MemberCard card = *CardStore(s->ho()).card(QStringLiteral("C1"));
                // The counter keeps rising across the counting run and every measured round, so no
                // two recharges on one setup share serials.
                int n = 0;
                const auto run = [&] {
                    for (int i = 0; i < kOps; ++i) {
                        // Each recharge gets a unit of work of its own, committed only after
                        // postRecharge reports Done.
                        CrossDbTransaction work(*s->store, s->ho(), s->schema);
                        if (postRecharge(work, ledger, requestFor(card, ++n), op, clock).status != RechargeStatus::Done)
                            qFatal("bench: recharge refused");
                        work.commit();
                    }
                };
                // The statements of one recharge.
                s->store->resetCounts();
                if (s->headOffice)
                    s->headOffice->resetCounts();
                run();
                perRecharge << (s->store->statementCount() + (s->headOffice ? s->headOffice->statementCount() : 0)) / kOps;

                BareConnection bareStore(s->storeParams);
                std::unique_ptr<BareConnection> bareHo;
                QString prefix;
                // The bare store connection attaches the same hq.db as zd, so the prefixed table
                // names resolve as they do for the unit of work.
                if (layout == Layout::TwoSqliteFiles) {
                    QSqlQuery attach(bareStore.db());
                    attach.prepare(QStringLiteral("ATTACH DATABASE ? AS zd"));
                    attach.addBindValue(s->attachedFile);
                    mustExec(attach, "attach");
                    prefix = QStringLiteral("zd.");
                }
                // Only TwoPostgres gets a second bare connection; the other layouts pass the bare
                // store connection as the head office.
                if (layout == Layout::TwoPostgres)
                    bareHo = std::make_unique<BareConnection>(s->headOfficeParams);
                int b = 0;
                const Pair p = measurePair(
                    5, run, [&] {
                        for (int i = 0; i < kOps; ++i)
                            bareRecharge(bareStore.db(), bareHo ? bareHo->db() : bareStore.db(), prefix, ++b);
                    });
                report(QStringLiteral("recharge, %1 log rows on the card (%2)").arg(logRows).arg(layoutName(layout, driver)), driver,
                       p, goal, QStringLiteral("%1 statements per recharge").arg(perRecharge.last()));
            }
            // Passes only when both log sizes gave the same statement count per recharge.
            noteGoal(QStringLiteral("statements per recharge the same at 10 and 10,000 log rows (%1): %2 and %3")
                         .arg(layoutName(layout, driver))
                         .arg(perRecharge.value(0))
                         .arg(perRecharge.value(1)),
                     perRecharge.value(0) == perRecharge.value(1));
        }
    }
    return exitCode();
}
