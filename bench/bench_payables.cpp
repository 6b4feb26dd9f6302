// What the store owes and is owed: a supplier payment over 10, 100 and
// 1,000 open bills against the same statements by hand in one transaction,
// and the receivables' open charges and settlements read over the head
// office's card-value log (1,000,000 rows) against the bare reads.
#include "bench/BenchCommon.h"
#include "bench/CardLogData.h"
#include "core/Clock.h"
#include "core/OperatorSession.h"
#include "stock/Receivables.h"
#include "stock/SupplierPayment.h"
#include "tests/fixtures/OperatorRow.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <cstdio>
#include <cstdlib>

using namespace lumba;
using namespace lumba::bench;
using namespace lumba::stock;

namespace {

// Parses the variable's bytes as an integer and falls back to def when it is unset, not a number,
// zero or negative: "abc" or "-5" give def, "300" gives 300.
int payablesEnvInt(const char *name, int def)
{
    const QByteArray v = qgetenv(name);
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok && n > 0 ? n : def;
}

// `bills` open purchase bills of 10 each for each of the suppliers P1
// (measured) and P2 (the baseline's), each owed their sum, the purchase
// account made already.
void fillBills(Db &db, int bills)
{
    // Picks the row source for the bill insert: generate_series on PostgreSQL, a recursive CTE
    // counting g up from 0 elsewhere; both stop at the bound filled in as bills - 1, so they yield
    // one row per bill.
    const bool pg = db.isPostgres();
    const QString series = pg ? QStringLiteral("generate_series(0, %1) AS s(g)")
                              : QStringLiteral("(WITH RECURSIVE s(g) AS (SELECT 0 UNION ALL SELECT g + 1 FROM s WHERE g < %1) SELECT g FROM s) s");
    // The suppliers, their bills and the account go in under one transaction, so the fill commits
    // once.
    Db::Transaction tx(db);
    for (const QString &p : {QStringLiteral("P1"), QStringLiteral("P2")}) {
        // The supplier's NowMoney starts at the sum of its bills, 10 each: at 100 bills it is
        // 1000.
        db.exec(QStringLiteral("INSERT INTO CK_Provider (ProviderID, ProviderName, NowMoney, YfkTxkMoney) VALUES (?, '鲜达', ?, 0)"),
                {p, bills * 10});
        // Each bill is of type CG, audited, worth 10, unsettled (CheckOutMoney 0, isCheckOut 'n')
        // and not ISDbID, which is what the open-bill read and the settling update in barePayment
        // filter on; the BillID is the supplier id, a dash and g passed through substr with a
        // '000000' prefix, and both parameters bind the supplier id.
        db.exec(QStringLiteral("INSERT INTO CK_GoodsChange (BillID, BillType, isAudit, HotelID, ProviderID, ProviderName, SumMoney, "
                               "CheckOutMoney, isCheckOut, ISDbID, CreateDate, LimitDate) SELECT ? || '-' || "
                               "substr('000000' || CAST(g AS TEXT), -6), 'CG', 'y', '01', ?, '鲜达', 10, 0, 'n', 'n', "
                               "'2024-03-01', '2024-03-31' FROM %1")
                    .arg(series.arg(bills - 1)),
                {p, p});
    }
    // The CKCG account that both the measured payment and the bare path take 10 from on each
    // round.
    db.exec(QStringLiteral("INSERT INTO CW_Account (AccountID, AccountName, YeMoney) VALUES ('CKCG', '仓库采购', 0)"));
    // Committed before ANALYZE so the statistics cover the filled rows before anything is timed.
    tx.commit();
    db.exec(QStringLiteral("ANALYZE"));
}

// The payment's statements by hand: the supplier and its open bills read,
// the first bill settled, the balances, the account and its journal row,
// the record.
void barePayment(QSqlDatabase h, int serial)
{
    // The bare path runs its statements in its own transaction on the bare handle.
    h.transaction();
    bare(h, QStringLiteral("SELECT ProviderID, ProviderName, NowMoney, YfkTxkMoney FROM CK_Provider WHERE ProviderID = ?"),
         {QStringLiteral("P2")});
    // Reads every open bill of P2 to the end, the one read that grows with the number of bills.
    readAllRows(h,
                QStringLiteral("SELECT BillID, BillType, ProviderID, ProviderName, SumMoney, CheckOutMoney, isCheckOut, "
                               "CheckOutDate, LimitDate, ISDbID, CreateDate, LinkOperator, Operator, BzOperator, memo FROM "
                               "CK_GoodsChange WHERE (BillType = 'CG' OR BillType = 'ZBD') AND isAudit = 'y' AND isCheckOut = 'n' "
                               "AND ProviderID = ? ORDER BY BillID"),
                {QStringLiteral("P2")});
    // Settles the bills of P2 whose BillID is at most P2- plus the serial padded to six digits:
    // round 0 gives P2-000000, round 1 P2-000001; bills settled in earlier rounds are already 'y'
    // and fall out of the isCheckOut filter.
    bare(h, QStringLiteral("UPDATE CK_GoodsChange SET isCheckOut = 'y', CheckOutMoney = SumMoney, CheckOutDate = ? WHERE "
                           "(BillType = 'CG' OR BillType = 'ZBD') AND isAudit = 'y' AND isCheckOut = 'n' AND ProviderID = ? "
                           "AND ISDbID = 'n' AND BillID <= ?"),
         {QStringLiteral("2024-03-05"), QStringLiteral("P2"), QStringLiteral("P2-%1").arg(serial, 6, 10, QLatin1Char('0'))});
    // Takes the one bill's 10 off the supplier's balance, then reads the balance back.
    bare(h, QStringLiteral("UPDATE CK_Provider SET NowMoney = NowMoney - 10 WHERE ProviderID = ?"), {QStringLiteral("P2")});
    bare(h, QStringLiteral("SELECT NowMoney FROM CK_Provider WHERE ProviderID = ?"), {QStringLiteral("P2")});
    // Needs the Sys_Maxlsh row with LshCode 01RJZBARE that main inserts before timing; without it
    // the update touches no row.
    bare(h, QStringLiteral("UPDATE Sys_Maxlsh SET CurLsh = CAST(CAST(CAST(CurLsh AS TEXT) AS INTEGER) + 1 AS TEXT) WHERE LshCode = ?"), {QStringLiteral("01RJZBARE")});
    bare(h, QStringLiteral("UPDATE CW_Account SET YeMoney = YeMoney - 10 WHERE AccountID = 'CKCG'"));
    bare(h, QStringLiteral("SELECT AccountName, YeMoney FROM CW_Account WHERE AccountID = 'CKCG'"));
    // The journal row's OpLsh and LinkBillID carry the round's serial, so each round writes
    // different keys: round 3 gives BJ3 and BR3.
    bare(h, QStringLiteral("INSERT INTO CW_BookOfAccount (OpLsh, AccountID, MoneyIn, MoneyOut, Balance, LinkBillID) "
                           "VALUES (?, 'CKCG', 0, 10, 0, ?)"),
         {QStringLiteral("BJ%1").arg(serial), QStringLiteral("BR%1").arg(serial)});
    // The payment record uses the same BR serial as the journal row's LinkBillID.
    bare(h, QStringLiteral("INSERT INTO CW_InOutRec (BillID, AccountID, InOutTypeID, SumMoney, InOutMode, Status) "
                           "VALUES (?, 'CKCG', 'CGFK', 10, 'out', 'y')"),
         {QStringLiteral("BR%1").arg(serial)});
    h.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("Payables and receivables: a supplier payment over 10, 100 and 1,000 open bills against its statements by "
                "hand; the receivables' open charges and settlements over the card-value log against the bare reads\n");
    // One cashier session and a clock fixed at 2024-03-05 10:00 serve every driver and every bill
    // count.
    const OperatorSession op = test::storeCashier();
    FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    for (DbDriver driver : benchDrivers()) {
        // Collects one statement count per bill count for the goal after the loop.
        QList<qint64> payStatements;
        for (int bills : {10, 100, 1000}) {
            // A fresh database per bill count, so each size starts from the fill alone.
            auto t = freshDb(driver);
            auto db = t->connect();
            applySchemas(*db, test::TestDb::storeSchemas() + test::TestDb::headOfficeSchemas());
            fillBills(*db, bills);
            BareConnection bareDb(t->params());
            // Seeds the counter row the bare path increments, with CurLsh 0.
            bare(bareDb.db(), QStringLiteral("INSERT INTO Sys_Maxlsh (LshID, LshCode, CurYear, CurMonth, CurDay, CurLsh) "
                                             "VALUES ('bare', '01RJZBARE', '2024', '03', '05', 0)"));
            SupplierPayables payables(*db, op, clock);
            constexpr int rounds = 8;
            int paid = 0, bareRound = 0;
            qint64 statements = 0;
            const Pair p = measurePair(
                rounds,
                [&] {
                    SupplierPaymentInput in;
                    in.ProviderID = QStringLiteral("P1");
                    in.ProviderName = QStringLiteral("鲜达");
                    // paid is incremented here, so it counts this payment as well: the first
                    // payment is PAY0 and leaves paid at 1.
                    in.BillID = QStringLiteral("PAY%1").arg(paid++);
                    in.CheckTypeID = QStringLiteral("XianJin");
                    in.CheckTypeName = QStringLiteral("现金");
                    in.paid = Money::fromYuan(10);
                    // What the window showed: each payment before settled one bill of 10.
                    in.shown.open = Money::fromYuan(10 * (bills - paid + 1));
                    // Counts are reset right before pay so only this payment's statements are
                    // counted.
                    db->resetCounts();
                    // Any outcome other than Paid ends the process with status 2, so no timing
                    // comes from a refused payment.
                    if (payables.pay(in).outcome != PaymentOutcome::Paid)
                        std::exit(2);
                    // Holds the last round's count, which the report and the goal use.
                    statements = db->statementCount();
                },
                [&] { barePayment(bareDb.db(), bareRound++); });
            payStatements << statements;
            report(QStringLiteral("supplier payment over %1 open bills").arg(bills), driver, p, 1.5,
                   QStringLiteral("%1 statements per payment").arg(statements));
        }
        // value() gives 0 for a missing entry; the goal holds only if all three counts match.
        noteGoal(QStringLiteral("%1: the payment's statements the same at 10, 100 and 1,000 bills (%2, %3, %4)")
                     .arg(driverName(driver))
                     .arg(payStatements.value(0))
                     .arg(payStatements.value(1))
                     .arg(payStatements.value(2)),
                 payStatements.value(0) == payStatements.value(1) && payStatements.value(1) == payStatements.value(2));

        // The receivables over the head office's log.
        const int cards = payablesEnvInt("LUMBA_BENCH_CARDS", 20000);
        const int logRows = payablesEnvInt("LUMBA_BENCH_LOG_ROWS", 1000000);
        // The receivables get their own database, filled with the card-value log rather than
        // bills.
        auto t = freshDb(driver);
        auto db = t->connect();
        applySchemas(*db, test::TestDb::storeSchemas() + test::TestDb::headOfficeSchemas());
        note(QStringLiteral("%1: the card-value log of %2 rows ... (%3 ms)")
                 .arg(driverName(driver))
                 .arg(logRows)
                 .arg(timeMs([&] { fillCardLog(*db, cards, logRows); }), 0, 'f', 0));
        BareConnection bareDb(t->params());
        Receivables receivables(HeadOfficeDb{*db, {}}, op, clock);
        // March 1 to 5, the same dates the bare queries bind as strings.
        const QDate from(2024, 3, 1), to(2024, 3, 5);
        // Times one page load against its bare query, reports the rows shown and statements used,
        // and sets the goal of exactly one statement per page.
        const auto page = [&](const QString &what, const std::function<int()> &load, const QString &sql,
                              const QVariantList &params) {
            qint64 count = 0;
            int shown = 0;
            const Pair p = measurePair(
                5,
                [&] {
                    // The count is reset per round, so count holds the statements of the last
                    // load.
                    db->resetCounts();
                    shown = load();
                    count = db->statementCount();
                },
                [&] { readAllRows(bareDb.db(), sql, params); });
            report(QStringLiteral("%1, %2 rows shown").arg(what).arg(shown), driver, p, 1.5,
                   QStringLiteral("%1 statements per page").arg(count));
            noteGoal(QStringLiteral("%1: one read").arg(what), count == 1);
        };
        // The column list shared by both bare queries.
        const QString columns = QStringLiteral("CardOpLsh, CKSN, CardCode, ClientName, CardValue, GzCheckMoney, CheckTypeName, "
                                               "CheckoutDate, CreateTime, Operator, GzCheckDate, GzCheckOperator, Memo");
        // The bare query for open charges: GuaZhang rows with OpTypeFlag XF and isGzCheck 'n',
        // ordered by card, date and CardOpLsh.
        page(QStringLiteral("open charges of every client"),
             [&] { return int(receivables.openCharges(from, to).size()); },
             QStringLiteral("SELECT %1 FROM HY_CardValueOpLog WHERE CardTypeID = 'GuaZhang' AND OpTypeFlag = 'XF' AND "
                            "isGzCheck = 'n' AND CheckoutDate >= ? AND CheckoutDate <= ? ORDER BY CardCode, CheckoutDate, "
                            "CardOpLsh")
                 .arg(columns),
             {QStringLiteral("2024-03-01"), QStringLiteral("2024-03-05")});
        // The bare query for settlements: GuaZhang rows with OpTypeFlag CZ, with no isGzCheck
        // filter, ordered by date and CardOpLsh.
        page(QStringLiteral("settlements received"), [&] { return int(receivables.settlements(from, to).size()); },
             QStringLiteral("SELECT %1 FROM HY_CardValueOpLog WHERE CardTypeID = 'GuaZhang' AND OpTypeFlag = 'CZ' AND "
                            "CheckoutDate >= ? AND CheckoutDate <= ? ORDER BY CheckoutDate, CardOpLsh")
                 .arg(columns),
             {QStringLiteral("2024-03-01"), QStringLiteral("2024-03-05")});
    }
    return exitCode();
}
