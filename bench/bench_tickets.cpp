// Package tickets in ranges of 10, 1,000 and 10,000: registering a range,
// selling it (total and confirm) and taking it back (refund total and
// confirm), against the same work by hand in one transaction on a bare
// connection: the one statement that writes the range, the ticket update,
// the account's increment, its balance read back, the journal row, the
// finance record and the bill numbers. Goals: at most 2 times the bare
// work, and a statement count that does not grow with the range.
#include "bench/BenchCommon.h"
#include "core/Clock.h"
#include "core/Ids.h"
#include "core/OperatorSession.h"
#include "customer/TicketRegistration.h"
#include "customer/TicketSale.h"
#include "stock/FinanceLedger.h"
#include "tests/fixtures/SampleCatalogue.h"
#include "tests/fixtures/SampleCheckout.h"
#include "tests/fixtures/SampleStore.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

using namespace lumba;
using namespace lumba::bench;
using namespace lumba::customer;

namespace {

// Pads a ticket number with leading zeros to eight digits and never cuts a longer one, e.g. 42
// gives "00000042"; ids in the bare SQL use the same form.
QString number(qint64 n)
{
    return QString::number(n).rightJustified(8, QLatin1Char('0'));
}

// The bare registration: the range in one statement, the numbers taken read back.
void bareRegister(QSqlDatabase h, qint64 first, qint64 last)
{
    h.transaction();
    // The recursive CTE yields every value from first to last inclusive; each is padded by SUBSTR
    // over '00000000' || v, e.g. v = 42 gives '0000000042' from position 3, '00000042'. ON
    // CONFLICT skips ids already present, so RETURNING lists only the numbers actually taken.
    QSqlQuery q = bare(h, QStringLiteral("WITH RECURSIVE n(v) AS (SELECT CAST(? AS BIGINT) UNION ALL SELECT v + 1 FROM n WHERE v < CAST(? AS BIGINT)) "
                                         "INSERT INTO TP_TaoPiao (TaoPiaoID, CheckTypeID, CreateDateTime, StartDateTime, EndDateTime, "
                                         "Status, CKSN, CheckDateTime, CheckOperator, Operator, HotelID, isTransfer, Memo) "
                                         "SELECT SUBSTR('00000000' || CAST(v AS TEXT), LENGTH(CAST(v AS TEXT)) + 1), 'TP01', "
                                         "'2024-03-05', '2024-03-05', '2024-04-04', '0', '', '', '', '管理员', '01', 'n', '' "
                                         "FROM n WHERE 1 = 1 ON CONFLICT (TaoPiaoID) DO NOTHING RETURNING TaoPiaoID"),
                       {first, last});
    // The returned rows are read to the end, so the bare side also pays for reading the taken
    // numbers back.
    while (q.next())
        ;
    h.commit();
}

QString bareBillNo(QSqlDatabase h, const QString &code)
{
    // One counter row per code and day: the first call inserts CurLsh '1' and each later call adds
    // one to it. The third "SZ" bill of the day reads back 3 and becomes "SZ2403050003".
    QSqlQuery q = bare(h, QStringLiteral("INSERT INTO Sys_Maxlsh (LshID, LshCode, CurYear, CurMonth, CurDay, CurLsh) "
                                         "VALUES (?, ?, '2024', '03', '05', '1') ON CONFLICT (LshCode, CurYear, CurMonth, CurDay) "
                                         "DO UPDATE SET CurLsh = CAST(CAST(CAST(Sys_Maxlsh.CurLsh AS TEXT) AS INTEGER) + 1 AS TEXT) "
                                         "RETURNING CurLsh"),
                       {NewGuidKey(), code});
    q.next();
    return code + QStringLiteral("240305") + q.value(0).toString().rightJustified(4, QLatin1Char('0'));
}

// The bare sale or refund: the total, then in one transaction the tickets,
// the account, its balance, the journal row and the record.
void bareSale(QSqlDatabase h, qint64 first, qint64 last, bool refund)
{
    // Ids are compared as text, which orders them like numbers only at equal length; the LENGTH =
    // 8 filter keeps ids of other lengths out of the range.
    const QVariantList range{number(first), number(last), 8, QStringLiteral("TP01")};
    QVariantList total = range;
    // A sale totals unsold tickets (status '0') and a refund totals sold ones ('1').
    total << (refund ? QStringLiteral("1") : QStringLiteral("0"));
    QSqlQuery t = bare(h, QStringLiteral("SELECT COUNT(*), COALESCE(SUM(c.SaleValue), 0) FROM TP_TaoPiao t JOIN CW_CheckoutType c "
                                         "ON c.CheckTypeID = t.CheckTypeID WHERE t.TaoPiaoID >= ? AND t.TaoPiaoID <= ? "
                                         "AND LENGTH(t.TaoPiaoID) = ? AND t.CheckTypeID = ? AND t.Status = ?"),
                       total);
    t.next();
    const qint64 count = t.value(0).toLongLong();
    const QVariant amount = t.value(1);
    // The sale's bill number is drawn before the transaction begins; the journal's "RJZ" number is
    // drawn inside it, at the insert below.
    const QString billId = bareBillNo(h, QStringLiteral("SZ"));
    h.transaction();
    // Parameters follow the placeholders: the new status first, then the range, then the status
    // the tickets must have now.
    QVariantList change{refund ? QStringLiteral("0") : QStringLiteral("1")};
    change << range << (refund ? QStringLiteral("1") : QStringLiteral("0"));
    QSqlQuery u = bare(h, QStringLiteral("UPDATE TP_TaoPiao SET Status = ?, isTransfer = 'n' WHERE TaoPiaoID >= ? AND TaoPiaoID <= ? "
                                         "AND LENGTH(TaoPiaoID) = ? AND CheckTypeID = ? AND Status = ?"),
                       change);
    // The update must change exactly the tickets counted before it; any other number stops the
    // benchmark instead of timing different work.
    if (u.numRowsAffected() != count)
        qFatal("bench: the bare sale changed %d of %lld tickets", u.numRowsAffected(), count);
    // A refund lowers the balance by passing the amount as text with a leading minus, e.g. "100"
    // becomes "-100".
    bare(h, QStringLiteral("UPDATE CW_Account SET YeMoney = YeMoney + ? WHERE AccountID = 'XJ01'"),
         {refund ? QVariant(QStringLiteral("-") + amount.toString()) : amount});
    // Read inside the same transaction after the increment, so the journal row's Balance is the
    // figure after this sale or refund.
    QSqlQuery b = bare(h, QStringLiteral("SELECT AccountName, YeMoney FROM CW_Account WHERE AccountID = 'XJ01'"));
    b.next();
    // The amount goes to MoneyIn for a sale and to MoneyOut for a refund, with 0 on the other
    // side.
    bare(h, QStringLiteral("INSERT INTO CW_BookOfAccount (OpLsh, HotelID, HotelName, AccountID, AccountName, MoneyIn, MoneyOut, "
                           "Balance, InOutTypeID, InOutTypeName, CreateDate, CreateTime, Operator, OpLog, LinkBillID) "
                           "VALUES (?, '01', '沐足养生会所', 'XJ01', ?, ?, ?, ?, 'TaoPiao', '套票销售', '2024-03-05', '10:00', '管理员', ?, ?)"),
         {bareBillNo(h, QStringLiteral("RJZ")), b.value(0), refund ? QVariant(0) : amount, refund ? amount : QVariant(0), b.value(1),
          QStringLiteral("套票编号:") + number(first), billId});
    bare(h, QStringLiteral("INSERT INTO CW_InOutRec (BillID, SumMoney, ClientLinkValue, InOutTypeID, InOutTypeName, InOutMode, "
                           "AccountID, AccountName, Status, MokuanID) VALUES (?, ?, ?, 'TaoPiao', '套票销售', ?, 'XJ01', ?, 'y', "
                           "(SELECT MokuanID FROM CY_config ORDER BY RowID LIMIT 1))"),
         {billId, amount, count, refund ? QStringLiteral("out") : QStringLiteral("in"), b.value(0)});
    h.commit();
}

void run(DbDriver driver)
{
    auto t = freshDb(driver);
    test::Workstation ws(*t);
    test::addSampleCatalogue(ws.db());
    test::addSampleCards(ws.db());
    const test::SampleCheckout s = test::addSampleCheckout(ws.db());
    ws.loginAs(QStringLiteral("001"));
    ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    stock::FinanceLedger ledger;
    BareConnection bareDb(ws.db().params());
    QSqlDatabase h = bareDb.db();
    Db &db = ws.db();

    // The two series start 40,000,000 apart and each call advances its own counter by the range
    // size, so own and bare ranges do not overlap.
    qint64 nextOwn = 10000000, nextBare = 50000000;
    for (const int size : {10, 1000, 10000}) {
        // Larger ranges get fewer rounds: 20 at 10 tickets, 8 at 1,000, 3 at 10,000.
        const int rounds = size >= 10000 ? 3 : size >= 1000 ? 8 : 20;
        // Each registration records the first number of its range. The sale rounds then take these
        // starts in the same order to move the tickets from '0' to '1', and the refund rounds take
        // them again to move the tickets back. Both loops therefore need as many calls as the
        // registration made.
        QList<qint64> own, bareRanges;
        // Holds the statement counts of the latest register, sell and refund round, in that order.
        qint64 statements[3] = {0, 0, 0};
        const Pair reg = measurePair(
            rounds,
            [&] {
                own << nextOwn;
                // Counts are reset just before the operation and read just after it, so they cover
                // only that call.
                db.resetCounts();
                const RegistrationResult r = TicketRegistration(db, ws.ctx->session, ws.clock)
                                                 .registerTickets({number(nextOwn), number(nextOwn + size - 1), QStringLiteral("百元套票"),
                                                                   s.cashTicket, QStringLiteral("2024-03-05"), QStringLiteral("2024-04-04")});
                statements[0] = db.statementCount();
                // Every ticket of the range must be newly registered; a number that was already
                // taken would lower the count.
                if (r.registered.size() != size)
                    qFatal("bench: registered %lld of %d", qint64(r.registered.size()), size);
                nextOwn += size;
            },
            [&] {
                bareRanges << nextBare;
                bareRegister(h, nextBare, nextBare + size - 1);
                nextBare += size;
            });
        report(QStringLiteral("register a range of %1").arg(size), driver, reg, 2.0, QString::number(statements[0]));

        for (const bool refund : {false, true}) {
            int ownAt = 0, bareAt = 0;
            const Pair p = measurePair(
                rounds,
                [&] {
                    const qint64 first = own.at(ownAt++);
                    db.resetCounts();
                    TicketSale sale(db, ledger, ws.ctx->session, ws.clock);
                    const TicketRange range{QStringLiteral("百元套票"), s.cashTicket, number(first), number(first + size - 1)};
                    // The total is taken first, and its count and amount, as text with two
                    // decimals, go into the confirm request as the form would carry them.
                    const TicketTotal total = sale.total(range, refund);
                    SaleConfirmRequest q;
                    q.record = sale.prepare({{s.cashAccount, QStringLiteral("前台现金")}}, QStringLiteral("XianJin"), QStringLiteral("现金"));
                    q.range = range;
                    q.accountText = QStringLiteral("前台现金");
                    q.paymentText = QStringLiteral("现金");
                    q.countText = QString::number(total.count);
                    q.amountText = total.amount.toString(2);
                    q.businessDate = QStringLiteral("2024-03-05");
                    q.shift = QStringLiteral("早班");
                    const SaleConfirmResult r = refund ? sale.confirmRefund(q) : sale.confirmSale(q);
                    // Index 1 keeps the sale's count and index 2 the refund's.
                    statements[refund ? 2 : 1] = db.statementCount();
                    // A confirm must change every ticket of the range, in both directions.
                    if (r.tickets != size)
                        qFatal("bench: %s changed %d of %d tickets", refund ? "the refund" : "the sale", r.tickets, size);
                },
                [&] {
                    const qint64 first = bareRanges.at(bareAt++);
                    bareSale(h, first, first + size - 1, refund);
                });
            report(QStringLiteral("%1 a range of %2").arg(refund ? QStringLiteral("refund") : QStringLiteral("sell")).arg(size), driver, p,
                   2.0, QString::number(statements[refund ? 2 : 1]));
        }
        // Putting the counts for all three sizes side by side shows whether they grow with the
        // range.
        note(QStringLiteral("statements at %1 tickets: register %2, sell %3, refund %4")
                 .arg(size)
                 .arg(statements[0])
                 .arg(statements[1])
                 .arg(statements[2]));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Each driver from benchDrivers() gets a fresh database and its own full run.
    for (DbDriver d : benchDrivers())
        run(d);
    return exitCode();
}
