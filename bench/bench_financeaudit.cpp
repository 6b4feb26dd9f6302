// The cash book: the audit of a record (claim, subject, posting, journal,
// partner) against the same statements by hand in one transaction, and
// the records list, the loans list and the journal viewer opened over a
// year of 1,000 and 100,000 records and journal rows against the bare reads.
#include "bench/BenchCommon.h"
#include "tests/fixtures/OperatorRow.h"
#include "core/Clock.h"
#include "core/CrossDbTransaction.h"
#include "core/OperatorSession.h"
#include "stock/FinanceAccounts.h"
#include "stock/FinanceBook.h"
#include "stock/FinanceCodes.h"
#include "stock/FinanceLedger.h"

#include <QCoreApplication>
#include <QSqlField>
#include <QSqlQuery>

#include <cstdio>

using namespace lumba;
using namespace lumba::bench;
using namespace lumba::stock;

namespace {

// Times the cash book for each driver at 1,000 and 100,000 rows, each size on a fresh database:
// fill() loads a year of records and journal rows, main saves twenty drafts for each side, then
// times auditRecord inside a CrossDbTransaction against bareAudit's hand-written statements, and
// three list loads against one bare SELECT each. Every measurement resets the statement count
// first, and the audit counts from both sizes are compared at the end to check they do not depend
// on table size. The cashier session and the clock fixed at 2024-12-15 10:00 are shared by every
// round.
OperatorSession cashier()
{
    return test::storeCashier();
}

// A year of records (a tenth of them loans) and as many journal rows.
void fill(Db &db, int rows)
{
    const bool pg = db.isPostgres();
    // Yields g from 0 to %1 inclusive, hence rows - 1 below: generate_series on PostgreSQL, a
    // recursive CTE on SQLite.
    const QString series = pg ? QStringLiteral("generate_series(0, %1) AS s(g)")
                              : QStringLiteral("(WITH RECURSIVE s(g) AS (SELECT 0 UNION ALL SELECT g + 1 FROM s WHERE g < %1) SELECT g FROM s) s");
    // g % 366 days after 2024-01-01; g = 400 gives day 34, which is 2024-02-04, so rows wrap round
    // the leap year.
    const QString date = pg ? QStringLiteral("to_char(DATE '2024-01-01' + (g % 366), 'YYYY-MM-DD')")
                            : QStringLiteral("date('2024-01-01', '+' || (g % 366) || ' days')");
    Db::Transaction tx(db);
    // The one account and the one provider that both audits' balance updates touch.
    db.exec(QStringLiteral("INSERT INTO CW_Account (AccountID, AccountName, YeMoney, MokuanID, Status) VALUES "
                           "('XJ01', '现金柜', 1000, 'CW', 'ZC')"));
    db.exec(QStringLiteral("INSERT INTO CK_Provider (ProviderID, ProviderName, NowMoney, YfkTxkMoney) VALUES ('P1', '鲜达', 0, 0)"));
    // Every tenth record (g % 10 = 0) is a YGJK loan, the rest CGYFK; all are written with Status
    // 'y'.
    db.exec(QStringLiteral("INSERT INTO CW_InOutRec (BillID, HotelID, CreateDate, AccountID, AccountName, InOutTypeID, "
                           "InOutTypeName, KeMuID, KeMuName, SumMoney, InOutMode, Status, ClientID, ClientName) "
                           "SELECT 'B' || CAST(g AS TEXT), '01', %1, 'XJ01', '现金柜', "
                           "CASE WHEN g % 10 = 0 THEN 'YGJK' ELSE 'CGYFK' END, '类型', '00030001', '员工借款', 10, 'out', 'y', "
                           "'P1', '鲜达' FROM %2")
                .arg(date, series.arg(rows - 1)));
    // One journal row per record, linked back to it by LinkBillID B<g>.
    db.exec(QStringLiteral("INSERT INTO CW_BookOfAccount (OpLsh, HotelID, AccountID, AccountName, MoneyIn, MoneyOut, Balance, "
                           "InOutTypeID, InOutTypeName, CreateDate, CreateTime, OpLog, LinkBillID) "
                           "SELECT 'J' || CAST(g AS TEXT), '01', 'XJ01', '现金柜', 0, 10, 1000, 'CGYFK', '类型', %1, '10:00', "
                           "'x', 'B' || CAST(g AS TEXT) FROM %2")
                .arg(date, series.arg(rows - 1)));
    tx.commit();
    // Run after the commit so the planner has statistics on the filled sizes before anything is
    // timed.
    db.exec(QStringLiteral("ANALYZE"));
}

// The audit's statements written by hand, in one transaction.
void bareAudit(QSqlDatabase h, const QString &billId, int serial)
{
    // Prepares, binds the parameters positionally in order, and reads every result row so reads
    // are paid for in full as on the library side.
    const auto run = [&](const QString &sql, const QVariantList &params) {
        QSqlQuery q(h);
        q.prepare(sql);
        for (const QVariant &v : params)
            q.addBindValue(v);
        q.exec();
        while (q.next()) {
        }
    };
    // The seven statements commit together, as the library's audit commits once through
    // CrossDbTransaction.
    h.transaction();
    run(QStringLiteral("SELECT YeFxFlag FROM CW_CwKm WHERE KeMuTreeID = ?"), {QStringLiteral("00030001")});
    // Only a draft still at Status 'n' is updated.
    run(QStringLiteral("UPDATE CW_InOutRec SET Status = 'y', SumMoney = ?, InOutMode = 'out' WHERE BillID = ? AND Status = 'n'"),
        {QStringLiteral("10"), billId});
    // CurLsh is held as text, so it is cast to INTEGER to add one and back to TEXT; the counter
    // row is seeded at 0 in main.
    run(QStringLiteral("UPDATE Sys_Maxlsh SET CurLsh = CAST(CAST(CAST(CurLsh AS TEXT) AS INTEGER) + 1 AS TEXT) WHERE LshCode = ?"), {QStringLiteral("01RJZBARE")});
    run(QStringLiteral("UPDATE CW_Account SET YeMoney = YeMoney - ? WHERE AccountID = ?"), {QStringLiteral("10"), QStringLiteral("XJ01")});
    run(QStringLiteral("SELECT AccountName, YeMoney FROM CW_Account WHERE AccountID = ?"), {QStringLiteral("XJ01")});
    // serial is the round number, so each round writes a distinct OpLsh such as BARE3.
    run(QStringLiteral("INSERT INTO CW_BookOfAccount (OpLsh, AccountID, MoneyIn, MoneyOut, Balance, LinkBillID) "
                       "VALUES (?, 'XJ01', 0, 10, 0, ?)"),
        {QStringLiteral("BARE%1").arg(serial), billId});
    run(QStringLiteral("UPDATE CK_Provider SET NowMoney = NowMoney - ?, YfkTxkMoney = YfkTxkMoney + ? WHERE ProviderID = ?"),
        {QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("P1")});
    h.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("Cash book: a record's audit against its statements by hand in one transaction; the records list, the "
                "loans list and the journal viewer over a year of 1,000 and 100,000 records and journal rows against the "
                "bare reads\n");
    // One session and one fixed clock for every driver and size, so the December month lists and
    // the journal window below are the same each time.
    const OperatorSession op = cashier();
    FixedClock clock(QDateTime(QDate(2024, 12, 15), QTime(10, 0)));
    for (DbDriver driver : benchDrivers()) {
        QList<qint64> auditStatements;
        for (int rows : {1000, 100000}) {
            // Each size gets its own database, so the 100,000-row round holds none of the smaller
            // round's rows.
            auto t = freshDb(driver);
            auto db = t->connect();
            applySchemas(*db, test::TestDb::storeSchemas() + test::TestDb::headOfficeSchemas());
            note(QStringLiteral("%1, %2 rows: filling ... (%3 ms)")
                     .arg(driverName(driver))
                     .arg(rows)
                     .arg(timeMs([&] { fill(*db, rows); }), 0, 'f', 0));
            BareConnection bare(t->params());
            {
                QSqlQuery q(bare.db());
                // Seeds the bare side's serial counter at 0 for bareAudit's UPDATE to increment;
                // the braces end the query before the bare connection is used again.
                q.exec(QStringLiteral("INSERT INTO Sys_Maxlsh (LshID, LshCode, CurYear, CurMonth, CurDay, CurLsh) "
                                      "VALUES ('bare', '01RJZBARE', '2024', '12', '15', 0)"));
            }
            // Drafts for every round of both sides.
            constexpr int rounds = 20;
            FinanceBook book(*db, op, clock);
            QList<InOutRecord> drafts;
            QStringList bareDrafts;
            // Each timed audit consumes one unaudited draft, so there are exactly as many drafts
            // per side as measurePair runs rounds.
            for (int i = 0; i < rounds; ++i) {
                InOutRecord r = book.newRecord();
                r.InOutTypeID = CashInOutType::CGYFK;
                r.InOutTypeName = QStringLiteral("采购预付款");
                r.CheckTypeID = QStringLiteral("XianJin");
                r.KeMuID = QStringLiteral("00030001");
                r.KeMuName = QStringLiteral("员工借款");
                r.SumMoney = Money::fromYuan(10);
                r.AccountID = QStringLiteral("XJ01");
                r.ClientID = QStringLiteral("P1");
                r.ClientName = QStringLiteral("鲜达");
                book.saveDraft(r, RecordState::New);
                drafts << r;
                // The bare side's draft needs only a BillID, since bareAudit binds its amounts and
                // keys itself.
                InOutRecord b = book.newRecord();
                b.InOutTypeID = CashInOutType::CGYFK;
                book.saveDraft(b, RecordState::New);
                bareDrafts << b.BillID;
            }
            int next = 0, bareNext = 0;
            qint64 statements = 0;
            const FinanceLedger ledger;
            const Pair audit = measurePair(
                rounds,
                [&] {
                    db->resetCounts();
                    // The same database serves both sides of the transaction.
                    CrossDbTransaction work(*db, *db);
                    auditRecord(work, ledger, drafts.at(next++), RecordState::Stored, AuditKind::Record, QStringLiteral("采购预付款"), op, clock);
                    work.commit();
                    // Read after commit, so the count includes the statements of committing.
                    statements = db->statementCount();
                },
                [&] {
                    bareAudit(bare.db(), bareDrafts.at(bareNext), bareNext);
                    ++bareNext;
                });
            auditStatements << statements;
            report(QStringLiteral("audit of a record (%1 journal rows)").arg(rows), driver, audit, 1.5,
                   QStringLiteral("%1 statements per audit").arg(statements));

            // Times five loads of a list against its bare read, reports them, and sets the goal of
            // one statement per load.
            const auto list = [&](const QString &what, const std::function<int()> &load, const QString &sql,
                                  const QVariantList &params) {
                qint64 count = 0;
                int shown = 0;
                const Pair p = measurePair(
                    5,
                    [&] {
                        db->resetCounts();
                        shown = load();
                        count = db->statementCount();
                    },
                    [&] { readAllRows(bare.db(), sql, params); });
                report(QStringLiteral("%1, %2 rows shown (%3 in the year)").arg(what).arg(shown).arg(rows), driver, p, 1.5,
                       QStringLiteral("%1 statements per load").arg(count));
                noteGoal(QStringLiteral("%1: one read").arg(what), count == 1);
            };
            const QString recordColumns = QStringLiteral(
                "BillID, HotelID, HotelName, CreateDate, YSDH, AccountID, AccountName, InOutTypeID, InOutTypeName, CheckTypeID, "
                "CheckTypeName, KeMuID, KeMuName, ZhaiYaoID, ZhaiYaoName, ClientID, ClientName, SumMoney, InOutMode, Status, "
                "Operator, Auditor, Assessor, AuditDate, Memo");
            // Half-open month bounds [2024-12-01, 2025-01-01) select December under the fixed
            // clock; HotelID LIKE '01%' with '!' as escape. The records and loans lists share this
            // text and differ only in the type bound.
            const QString monthSql = QStringLiteral("SELECT %1 FROM CW_InOutRec WHERE HotelID LIKE ? ESCAPE '!' AND InOutTypeID = ? "
                                                    "AND CreateDate >= ? AND CreateDate < ? ORDER BY CreateDate, BillID")
                                         .arg(recordColumns);
            list(QStringLiteral("records list"), [&] { return int(book.monthRecords(CashInOutType::CGYFK).size()); }, monthSql,
                 {QStringLiteral("01%"), CashInOutType::CGYFK, QStringLiteral("2024-12-01"), QStringLiteral("2025-01-01")});
            list(QStringLiteral("loans list"), [&] { return int(book.monthLoans().size()); }, monthSql,
                 {QStringLiteral("01%"), CashInOutType::YGJK, QStringLiteral("2024-12-01"), QStringLiteral("2025-01-01")});
            FinanceAccounts accounts(*db, op, clock);
            // Both bounds inclusive, one month ending on the clock's day.
            list(QStringLiteral("journal viewer, one month"),
                 [&] { return int(accounts.journal(QDate(2024, 11, 15), QDate(2024, 12, 15)).size()); },
                 QStringLiteral("SELECT OpLsh, AccountID, AccountName, MoneyIn, MoneyOut, Balance, InOutTypeID, InOutTypeName, "
                                "CreateDate, CreateTime, Operator, OpLog, LinkBillID FROM CW_BookOfAccount "
                                "WHERE CreateDate >= ? AND CreateDate <= ? ORDER BY CreateDate, CreateTime, OpLsh"),
                 {QStringLiteral("2024-11-15"), QStringLiteral("2024-12-15")});
        }
        // The audit's statement count must not change with 100 times more rows.
        noteGoal(QStringLiteral("%1: the audit's statements the same at 1,000 and 100,000 rows (%2, %3)")
                     .arg(driverName(driver))
                     .arg(auditStatements.value(0))
                     .arg(auditStatements.value(1)),
                 auditStatements.value(0) == auditStatements.value(1));
    }
    return exitCode();
}
