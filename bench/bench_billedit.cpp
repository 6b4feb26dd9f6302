// The bill editor's commonest steps on bills of 10, 100 and 1,000 lines:
// adding one line (the goods read, the line with its rule, the totals) and
// F3, against the same statements by hand in one transaction: the goods
// read, the insert, one aggregate over the lines and the header update.
// The statement count must not grow with the bill.
#include "bench/BenchCommon.h"
#include "core/Clock.h"
#include "core/Ids.h"
#include "core/MoneyText.h"
#include "core/OperatorSession.h"
#include "stock/StockBillEditor.h"
#include "tests/fixtures/SampleStock.h"
#include "tests/fixtures/SampleStore.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

using namespace lumba;
using namespace lumba::bench;
using namespace lumba::stock;

namespace {

// kRounds is the number of rounds for both the add measurement and the F3 measurement at every
// bill size.
const int kRounds = 30;

// The bare totals: one aggregate and the header's update.
void bareTotals(QSqlDatabase h, const QString &billId)
{
    // One aggregate gives four sums over all lines of the bill, each rounded to four places and
    // zero for a bill without lines. A line with RealNumber 1, Price 3, AgioRate 1 and TaxRate 0
    // adds 3, 3, 0 and 0.
    QSqlQuery t = bare(h, QStringLiteral("SELECT ROUND(COALESCE(SUM(RealNumber * Price * AgioRate * (1 + TaxRate)), 0), 4), "
                                         "ROUND(COALESCE(SUM(RealNumber * Price), 0), 4), "
                                         "ROUND(COALESCE(SUM((1 - AgioRate) * RealNumber * Price), 0), 4), "
                                         "ROUND(COALESCE(SUM(TaxRate * AgioRate * RealNumber * Price), 0), 4) "
                                         "FROM CK_GoodsChangeDetail WHERE BillID = ?"),
                       {billId});
    // An aggregate without GROUP BY always yields exactly one row.
    t.next();
    const QVariant sum = t.value(0);
    // The header is updated only while its isAudit is 'n'; the fifth value is the first sum passed
    // through MoneyToChineseUpper.
    bare(h, QStringLiteral("UPDATE CK_GoodsChange SET SumMoney = ?, GoodsMoney = ?, AgioMoney = ?, TaxMoney = ?, SumMoneyStr = ? "
                           "WHERE BillID = ? AND isAudit = 'n'"),
         {sum, t.value(1), t.value(2), t.value(3), MoneyToChineseUpper(Money::fromVariant(sum)), billId});
}

void run(DbDriver driver)
{
    auto t = freshDb(driver);
    test::Workstation ws(*t);
    const test::SampleStock s = test::addSampleStock(ws.db());
    ws.loginAs(QStringLiteral("001"));
    // Every goods row gets ChengBen 3, the cost the bare insert copies into the line's prices.
    ws.db().exec(QStringLiteral("UPDATE CK_Goods SET ChengBen = 3"));
    BareConnection bareDb(ws.db().params());
    QSqlDatabase h = bareDb.db();
    const StockBillKind &kind = *StockBillKind::find(QStringLiteral("BS"));

    for (int size : {10, 100, 1000}) {
        // Each size gets a new editor on a new header; postHeader writes it, so BillID exists
        // before lines are added.
        StockBillEditor editor(ws.db(), ws.ctx->session, ws.clock, kind);
        editor.open({});
        editor.chooseWarehouse(StockBillKind::Field::Warehouse, s.mainWarehouse, QStringLiteral("总仓"));
        editor.postHeader();
        const QString billId = editor.header().BillID;
        // The bill's lines, written directly.
        for (int i = 0; i < size; ++i)
            ws.db().exec(QStringLiteral("INSERT INTO CK_GoodsChangeDetail (OpLsh, BillID, GoodsID, GoodsName, RealNumber, Price, "
                                        "AgioRate, TaxRate, SumMoney) VALUES (?, ?, ?, '啤酒', 1, 3, 1, 0, 3)"),
                         {NewGuidKey(), billId, s.beer});
        // The lines were written past the editor, so it reloads before it is measured.
        editor.ReloadBillLines();

        qint64 addStatements = 0, sumStatements = 0;
        // Each round on both sides inserts one more line, so the bill grows by one line per round
        // during the measurement.
        const Pair add = measurePair(
            kRounds,
            [&] {
                ws.db().resetCounts();
                editor.AddGoodsLine(s.beer);
                addStatements = ws.db().statementCount();
            },
            [&] {
                // The baseline does its read, insert and totals inside one transaction.
                h.transaction();
                QSqlQuery g = bare(h, QStringLiteral("SELECT GoodsID, GoodsName, GoodsTypeID, UnitID, isGoodsCleft, ChengBen, "
                                                     "NowAvgPrice, RealNumber FROM CK_Goods WHERE GoodsID = ?"),
                                   {s.beer});
                g.next();
                // Quantity is fixed at 1, and column 5 (ChengBen) is bound as Price, InPrice and
                // SumMoney, so each new line sums to 3.
                bare(h, QStringLiteral("INSERT INTO CK_GoodsChangeDetail (OpLsh, BillID, GoodsID, GoodsName, GoodsTypeID, UnitID, "
                                       "isGoodsCleft, RealNumber, Price, InRealNumber, InPrice, AgioRate, TaxRate, SumMoney, "
                                       "isTransfer) VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, 1, ?, 1, 0, ?, 'n')"),
                     {NewGuidKey(), billId, g.value(0), g.value(1), g.value(2), g.value(3), g.value(4), g.value(5), g.value(5),
                      g.value(5)});
                bareTotals(h, billId);
                h.commit();
            });
        report(QStringLiteral("add one line to a bill of %1 lines").arg(size), driver, add, 1.5,
               QString::number(addStatements));
        const Pair sum = measurePair(
            kRounds,
            [&] {
                ws.db().resetCounts();
                // The F3 step sets the first line's quantity to 2 and then recomputes the totals.
                editor.setLineQuantity(0, Money::fromYuan(2));
                editor.sumTotals();
                sumStatements = ws.db().statementCount();
            },
            [&] {
                h.transaction();
                // The bare edit updates the same first line by its OpLsh: quantity 2 at price 3
                // gives SumMoney 6.
                bare(h, QStringLiteral("UPDATE CK_GoodsChangeDetail SET RealNumber = 2, InRealNumber = 2, SumMoney = 6 "
                                       "WHERE OpLsh = ?"),
                     {editor.lines().first().OpLsh});
                bareTotals(h, billId);
                h.commit();
            });
        report(QStringLiteral("F3 on a bill of %1 lines (one line edited)").arg(size), driver, sum, 1.5,
               QString::number(sumStatements));
        // The counts are printed for each size, so a count that grows with the bill shows up next
        // to the timings.
        note(QStringLiteral("statements at %1 lines: add %2, F3 %3").arg(size).arg(addStatements).arg(sumStatements));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (DbDriver d : benchDrivers())
        run(d);
    return exitCode();
}
