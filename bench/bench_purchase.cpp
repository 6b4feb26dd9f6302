// Purchasing: the audit of a purchase of 10, 100 and 1,000 lines paid in
// part (stock in, the account with its journal row and record, the
// supplier's balances) and the import of an order of as many lines into a
// new purchase, each against the same work in bare statements written by
// hand in one transaction. Goals: at most 1.5 times the bare work, and the
// same number of statements at every size.
#include "bench/BareStock.h"
#include "bench/BenchCommon.h"
#include "core/Clock.h"
#include "core/Ids.h"
#include "core/OperatorSession.h"
#include "stock/StockBillEditor.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace lumba;
using namespace lumba::bench;
using namespace lumba::stock;

namespace {

// Goods B0000 to B0999 are made, and bill lines cycle through them, so a line of up to 1,000 uses
// each goods at most once.
const int kGoods = 1000;
// Bills made per size and side, and runs measured per side.
const int kRounds = 5;
const QString kSupplier = QStringLiteral("P001");
const QString kAccount = QStringLiteral("A01");

QString goodsCode(int i)
{
    return QStringLiteral("B%1").arg(i, 4, 10, QLatin1Char('0'));
}

// A bill of the kind with n lines of 2 boxes of 6 at 30.00 a box, its
// header's totals set; a purchase is half paid from the cash account.
QString newBill(Db &db, const QString &kind, int lines, int serial)
{
    // kind, 'B', then the serial in six digits: serial 7 of kind CG gives "CGB000007".
    const QString id = QStringLiteral("%1B%2").arg(kind).arg(serial, 6, 10, QLatin1Char('0'));
    // Each line is 2 boxes at 30.00, so 60.00 a line: 10 lines total 600.00. A purchase pays half
    // (300.00), and an order (CGDD) pays 0.
    const Money total = Money::fromDouble(60.0 * lines);
    const Money paid = Money::fromDouble(30.0 * lines);
    db.exec(QStringLiteral("INSERT INTO CK_GoodsChange (BillID, BillType, BillMemo, isAudit, HotelID, CreateDate, WarehouseID, "
                           "WarehouseName, ProviderID, ProviderName, LinkOperator, BzOperator, SumMoney, GoodsMoney, CheckOutMoney, "
                           "CheckOutTypeName, CwAccount, CwAccountName, isCheckOut) "
                           "VALUES (?, ?, '采购单', 'n', '', '2026-01-05', '001', '总仓', ?, '鲜达酒水', '陈先生', '张三', ?, ?, ?, "
                           "'现金', ?, '前台现金', 'n')"),
            {id, kind, kSupplier, total.toVariant(), total.toVariant(), kind == QLatin1String("CG") ? paid.toVariant() : QVariant(0),
             kAccount});
    // Lines go in multi-row inserts of at most 200, so 1,000 lines take 5 statements and 10 lines
    // take 1.
    for (int from = 0; from < lines; from += 200) {
        QStringList rows;
        QVariantList params;
        for (int i = from; i < std::min(lines, from + 200); ++i) {
            // 2 boxes of 6 make RealNumber 12 at Price 5, matching SumMoney 60.
            rows << QStringLiteral("(?, ?, ?, 'x', '瓶', '箱', 6, 2, 30, 12, 5, 1, 0, 60, '2026-01-05')");
            // Each line gets a new key from NewGuidKey.
            params << NewGuidKey() << id << goodsCode(i % kGoods);
        }
        db.exec(QStringLiteral("INSERT INTO CK_GoodsChangeDetail (OpLsh, BillID, GoodsID, GoodsName, UnitID, InUnitID, InToKcBL, "
                               "InRealNumber, InPrice, RealNumber, Price, AgioRate, TaxRate, SumMoney, CreateDate) VALUES ")
                    + rows.join(QStringLiteral(", ")),
                params);
    }
    return id;
}

// A number of the day's counter, by hand.
QString bareBillNo(QSqlDatabase h, bool pg, const QString &code)
{
    // The day's counter is stored as text, so the next value is trimmed, cast to an integer,
    // incremented and cast back. PostgreSQL gets btrim and BIGINT.
    const QString increment = pg ? QStringLiteral("CAST(CAST(btrim(CAST(Sys_Maxlsh.CurLsh AS TEXT)) AS BIGINT) + 1 AS TEXT)")
                                 : QStringLiteral("CAST(CAST(trim(Sys_Maxlsh.CurLsh) AS INTEGER) + 1 AS TEXT)");
    // The first number of the day inserts CurLsh '1'. Each later one hits the conflict on code and
    // day and raises the stored counter. RETURNING gives the value just written in either case.
    QSqlQuery q = bare(h, QStringLiteral("INSERT INTO Sys_Maxlsh (LshID, LshCode, CurYear, CurMonth, CurDay, CurLsh) "
                                         "VALUES (?, ?, '2026', '01', '05', '1') ON CONFLICT (LshCode, CurYear, CurMonth, CurDay) "
                                         "DO UPDATE SET CurLsh = %1 RETURNING CurLsh")
                              .arg(increment),
                       {NewGuidKey(), code});
    q.next();
    // Code, the fixed date 260105, then the counter padded to four digits: the third RJZ of the
    // day is "RJZ2601050003".
    return code + QStringLiteral("260105") + q.value(0).toString().rightJustified(4, QLatin1Char('0'));
}

// The audit of a purchase paid in part, by hand: the stock posting, the
// lines' store, the payment with its journal row and record, the bill's
// flags and the supplier's balances.
void barePurchaseAudit(QSqlDatabase h, bool pg, const QString &billId)
{
    // Everything from the stock posting to the supplier's balances commits as one unit.
    h.transaction();
    bareStockAudit(h, pg, billId, QStringLiteral("CG"), QStringLiteral("2026-01-05"));
    bare(h, QStringLiteral("UPDATE CK_GoodsChangeDetail SET HotelID = '', isTransfer = 'n', isBackup = 'n' WHERE BillID = ?"), {billId});
    QSqlQuery head = bare(h, QStringLiteral("SELECT SumMoney, CheckOutMoney, CheckOutTypeName, CwAccount, ProviderID, ProviderName "
                                            "FROM CK_GoodsChange WHERE BillID = ?"),
                          {billId});
    head.next();
    // The header's money is read as text and passed back through CAST(? AS NUMERIC) in the later
    // statements.
    const QString payable = head.value(0).toString(), paid = head.value(1).toString(), type = head.value(2).toString();
    const QString account = head.value(3).toString(), provider = head.value(4).toString(), providerName = head.value(5).toString();
    // finish releases the result before the next statement runs on the connection, as with each
    // read below.
    head.finish();
    // The bill counts as settled only when the paid text equals the payable text. newBill pays
    // half, so here it stays 'n'.
    bare(h, QStringLiteral("UPDATE CK_GoodsChange SET isCheckOut = ?, isTransfer = 'y' WHERE BillID = ?"),
         {payable == paid ? QStringLiteral("y") : QStringLiteral("n"), billId});
    // The journal row's number is drawn before the account is charged, in the same transaction.
    const QString journalNo = bareBillNo(h, pg, QStringLiteral("RJZ"));
    // The balance drops by the paid amount. RETURNING gives the account name and the new balance
    // for the journal row.
    QSqlQuery acc = bare(h, QStringLiteral("UPDATE CW_Account SET YeMoney = ROUND(YeMoney - CAST(? AS NUMERIC), 4), isTransfer = 'n', "
                                           "isBackup = 'n' WHERE AccountID = ? RETURNING AccountName, YeMoney"),
                         {paid, account});
    acc.next();
    const QString accountName = acc.value(0).toString(), balance = acc.value(1).toString();
    acc.finish();
    bare(h, QStringLiteral("INSERT INTO CW_BookOfAccount (OpLsh, HotelID, HotelName, AccountID, AccountName, MoneyIn, MoneyOut, Balance, "
                           "InOutTypeID, InOutTypeName, CreateDate, CreateTime, Operator, OpLog, LinkBillID, isTransfer, isBackup) "
                           "VALUES (?, '', '', ?, ?, 0, ?, ?, 'CGFK', '采购付款', '2026-01-05', '10:00', '', ?, ?, 'n', 'n')"),
         {journalNo, account, accountName, paid, balance, QStringLiteral("采购支出,单号:") + billId, billId});
    const QString recordNo = bareBillNo(h, pg, QStringLiteral("SZ"));
    // The payment type's name maps to the lowest CheckTypeID that has that name.
    QSqlQuery checkType = bare(h, QStringLiteral("SELECT CheckTypeID FROM CW_CheckoutType WHERE CheckTypeName = ? ORDER BY CheckTypeID "
                                                 "LIMIT 1"),
                               {type});
    checkType.next();
    const QString checkTypeId = checkType.value(0).toString();
    checkType.finish();
    bare(h, QStringLiteral("INSERT INTO CW_InOutRec (BillID, HotelID, HotelName, CreateDate, AccountID, AccountName, InOutTypeID, "
                           "InOutTypeName, CheckTypeID, CheckTypeName, KeMuID, KeMuName, ClientID, ClientName, SumMoney, InOutMode, "
                           "Status, Operator, Auditor, Assessor, AuditDate, isTransfer, isBackup) VALUES (?, '', '', '2026-01-05', "
                           "?, ?, 'CGFK', '采购付款', ?, ?, '00060001', '现款采购', ?, ?, ?, 'out', 'y', '', '', '', '2026-01-05', "
                           "'n', 'n')"),
         {recordNo, account, accountName, checkTypeId, type, provider, providerName, paid});
    // The supplier's debt grows by what was not paid (payable less paid). A 10-line bill adds
    // 300.00 to NowMoney and 600.00 to BuyMoney.
    bare(h, QStringLiteral("UPDATE CK_Provider SET NowMoney = ROUND(NowMoney + CAST(? AS NUMERIC) - CAST(? AS NUMERIC), 4), "
                           "BuyMoney = ROUND(BuyMoney + CAST(? AS NUMERIC), 4), BuyTimes = BuyTimes + 1 WHERE ProviderID = ?"),
         {payable, paid, payable, provider});
    h.commit();
}

// The import of an order into a new purchase, by hand: the order claimed,
// its supplier fields copied into the new header, its lines copied in one
// statement, the totals, then the bill's lines read back for the screen.
void bareImport(QSqlDatabase h, const QString &orderId, const QString &billId)
{
    h.transaction();
    // The order is claimed only if it is still an unaudited CGDD. A second import of the same
    // order changes no row and stops the bench.
    QSqlQuery claim = bare(h, QStringLiteral("UPDATE CK_GoodsChange SET isAudit = 'y' WHERE BillID = ? AND BillType = 'CGDD' "
                                             "AND isAudit = 'n'"),
                           {orderId});
    if (claim.numRowsAffected() != 1)
        qFatal("bench: order not claimed");
    QSqlQuery o = bare(h, QStringLiteral("SELECT LinkOperator, BzOperator, ProviderID, ProviderName, BzDate, BzAddress, BzPhone, "
                                         "CheckOutTypeName, YsBillID, memo FROM CK_GoodsChange WHERE BillID = ?"),
                       {orderId});
    o.next();
    // The new bill's id followed by the order's ten fields fills the header insert's eleven
    // placeholders in order.
    QVariantList header{billId};
    for (int i = 0; i < 10; ++i)
        header << o.value(i);
    o.finish();
    bare(h, QStringLiteral("INSERT INTO CK_GoodsChange (BillID, BillType, BillMemo, isAudit, HotelID, CreateDate, WarehouseID, "
                           "WarehouseName, LinkOperator, BzOperator, ProviderID, ProviderName, BzDate, BzAddress, BzPhone, "
                           "CheckOutTypeName, YsBillID, memo) VALUES (?, 'CG', '采购单', 'n', '', '2026-01-05', '001', '总仓', "
                           "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         header);
    // The new lines' OpLsh is the order line's key with "billId-" in front, so it does not clash
    // with the order's rows. LinkBillID and memo point back to the order.
    bare(h, QStringLiteral("INSERT INTO CK_GoodsChangeDetail (OpLsh, BillID, GoodsID, GoodsName, GoodsTypeID, isGoodsCleft, InUnitID, "
                           "InToKcBL, InRealNumber, InPrice, UnitID, RealNumber, Price, AgioRate, TaxRate, SumMoney, BillMemo, "
                           "CreateDate, LinkBillID, LinkNumber, OldReturnNumber, isTransfer, memo) SELECT ? || OpLsh, ?, GoodsID, "
                           "GoodsName, GoodsTypeID, isGoodsCleft, InUnitID, InToKcBL, InRealNumber, InPrice, UnitID, RealNumber, "
                           "Price, AgioRate, TaxRate, SumMoney, '采购管理', '2026-01-05', ?, 0, 0, 'n', ? FROM CK_GoodsChangeDetail "
                           "WHERE BillID = ? ORDER BY ShowOrder"),
         {billId + QLatin1Char('-'), billId, orderId, QStringLiteral("订单号:") + orderId, orderId});
    // SumMoney is the discounted sum and GoodsMoney the plain one, each 0 when there are no lines.
    // A 10-line order gives 2 × 30 × 1 × 10 = 600.
    QSqlQuery sums = bare(h, QStringLiteral("SELECT ROUND(COALESCE(SUM(InRealNumber * InPrice * AgioRate), 0), 4), "
                                            "ROUND(COALESCE(SUM(InRealNumber * InPrice), 0), 4) FROM CK_GoodsChangeDetail "
                                            "WHERE BillID = ?"),
                          {billId});
    sums.next();
    const QVariantList totals{sums.value(0), sums.value(1), billId};
    sums.finish();
    // The totals are written only while the new bill is unaudited.
    bare(h, QStringLiteral("UPDATE CK_GoodsChange SET SumMoney = ?, GoodsMoney = ? WHERE BillID = ? AND isAudit = 'n'"), totals);
    h.commit();
    // The read-back runs after the commit but inside the timed work, as the screen's reload.
    readAllRows(h, QStringLiteral("SELECT * FROM CK_GoodsChangeDetail WHERE BillID = ? ORDER BY ShowOrder"), {billId});
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("Purchasing against the same work in bare statements (best of %d)\n", kRounds);
    for (DbDriver driver : benchDrivers()) {
        const StoreBench store(driver);
        Db &db = store.db();
        // pg picks the PostgreSQL spellings in the bare statements.
        const bool pg = db.isPostgres();
        QSqlDatabase h = store.bare();
        OperatorSession session;
        // The same day the bare statements write as literals and put in their bill numbers.
        FixedClock clock(QDateTime(QDate(2026, 1, 5), QTime(10, 0)));

        // Goods go in two batches of 500. Each has 100 in stock, both in total and in warehouse
        // 001, at an average of 2.
        for (int i = 0; i < kGoods; i += 500) {
            QStringList rows, stockRows;
            QVariantList p, sp;
            for (int k = i; k < std::min(kGoods, i + 500); ++k) {
                rows << QStringLiteral("(?, 'x', '瓶', '箱', 6, 100, 2, 200)");
                p << goodsCode(k);
                stockRows << QStringLiteral("(?, '001', 100)");
                sp << goodsCode(k);
            }
            db.exec(QStringLiteral("INSERT INTO CK_Goods (GoodsID, GoodsName, UnitID, InUnitID, InToKcBL, RealNumber, NowAvgPrice, "
                                   "SumMoney) VALUES ")
                        + rows.join(QStringLiteral(", ")),
                    p);
            db.exec(QStringLiteral("INSERT INTO CK_GoodsStockByWarehouse (GoodsID, WarehouseID, RealNumber) VALUES ")
                        + stockRows.join(QStringLiteral(", ")),
                    sp);
        }
        db.exec(QStringLiteral("INSERT INTO CK_Warehouse (WarehouseID, WarehouseName, HotelID) VALUES ('001', '总仓', '')"));
        db.exec(QStringLiteral("INSERT INTO CK_Provider (ProviderID, ProviderName, NowMoney, BuyMoney, BuyTimes, YfkTxkMoney) "
                               "VALUES (?, '鲜达酒水', 0, 0, 0, 0)"),
                {kSupplier});
        // The cash account starts far above everything the bench pays from it.
        db.exec(QStringLiteral("INSERT INTO CW_Account (AccountID, AccountName, YeMoney) VALUES (?, '前台现金', 100000000)"), {kAccount});

        // One counter serves every bill id of both kinds and the bare import's CGX ids, so no id
        // repeats.
        int serial = 0;
        QList<qint64> auditStatements, importStatements;
        for (int size : {10, 100, 1000}) {
            // The purchase's audit.
            {
                QStringList mine, theirs;
                for (int r = 0; r < kRounds; ++r) {
                    // Separate bills for the engine and the bare side, kRounds of each, so each
                    // bill is audited once.
                    mine << newBill(db, QStringLiteral("CG"), size, ++serial);
                    theirs << newBill(db, QStringLiteral("CG"), size, ++serial);
                }
                // Opening the bill is the window's, before the audit.
                std::vector<std::unique_ptr<StockBillEditor>> editors;
                // Opening happens here, outside the timed part.
                for (const QString &id : mine) {
                    editors.push_back(std::make_unique<StockBillEditor>(db, session, clock, *StockBillKind::find(QStringLiteral("CG"))));
                    editors.back()->open(id);
                }
                // a and b each move on at every call, so each call takes the next unused bill.
                int a = 0, b = 0;
                qint64 statements = 0;
                const Pair p = measurePair(
                    kRounds,
                    [&] {
                        // statements receives the figure that is reported and later compared
                        // across sizes.
                        countStatements(db, statements, [&] {
                            if (editors.at(a++)->audit() != StockBillEditor::AuditOutcome::Done)
                                qFatal("bench: purchase audit refused");
                        });
                    },
                    [&] { barePurchaseAudit(h, pg, theirs.at(b++)); });
                // One count per size: 10, 100, then 1,000 lines.
                auditStatements << statements;
                report(QStringLiteral("audit a purchase paid in part, %1 lines").arg(size), driver, p, 1.5,
                       QStringLiteral("%1 statements").arg(statements));
            }
            // The import of an order into a new purchase.
            {
                QStringList mine, theirs;
                for (int r = 0; r < kRounds; ++r) {
                    mine << newBill(db, QStringLiteral("CGDD"), size, ++serial);
                    theirs << newBill(db, QStringLiteral("CGDD"), size, ++serial);
                }
                // New purchases on screen, as the window has them before F11.
                std::vector<std::unique_ptr<StockBillEditor>> editors;
                for (int r = 0; r < kRounds; ++r) {
                    editors.push_back(std::make_unique<StockBillEditor>(db, session, clock, *StockBillKind::find(QStringLiteral("CG"))));
                    StockBillEditor &e = *editors.back();
                    // An empty id opens no bill. If the editor is not yet inserting, newBill
                    // starts one, and warehouse 001 is chosen as the order's lines need.
                    e.open({});
                    if (e.headerState() != StockBillEditor::HeaderState::Insert)
                        e.newBill();
                    e.chooseWarehouse(StockBillKind::Field::Warehouse, QStringLiteral("001"), QStringLiteral("总仓"));
                }
                int a = 0, b = 0;
                qint64 statements = 0;
                const Pair p = measurePair(
                    kRounds,
                    [&] {
                        countStatements(db, statements, [&] {
                            // a indexes both the editor and the order, and moves on only after the
                            // import succeeds.
                            if (editors.at(a)->importOrder(mine.at(a)) != StockBillEditor::ImportOutcome::Imported)
                                qFatal("bench: order not imported");
                            ++a;
                        });
                    },
                    [&] { bareImport(h, theirs.at(b++), QStringLiteral("CGX%1").arg(++serial)); });
                importStatements << statements;
                report(QStringLiteral("import an order of %1 lines").arg(size), driver, p, 1.5,
                       QStringLiteral("%1 statements").arg(statements));
            }
        }
        // True when every count equals the first one.
        const auto flat = [](const QList<qint64> &counts) { return std::all_of(counts.begin(), counts.end(), [&](qint64 c) { return c == counts.first(); }); };
        // value gives 0 for any size that has no count.
        noteGoal(QStringLiteral("%1: audit statements at 10, 100, 1,000 lines: %2, %3, %4")
                     .arg(driverName(driver))
                     .arg(auditStatements.value(0))
                     .arg(auditStatements.value(1))
                     .arg(auditStatements.value(2)),
                 flat(auditStatements));
        noteGoal(QStringLiteral("%1: import statements at 10, 100, 1,000 lines: %2, %3, %4")
                     .arg(driverName(driver))
                     .arg(importStatements.value(0))
                     .arg(importStatements.value(1))
                     .arg(importStatements.value(2)),
                 flat(importStatements));
    }
    return exitCode();
}
