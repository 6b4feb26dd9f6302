// The recipe goods of settled order lines leave the stock once, in one run
// per stock view opening, into the day's CPBHS log rows.
#include "stock/CkItemToGoodsCleft.h"
#include "tests/stock/StockFixture.h"

#include <QTest>

using namespace lumba;
using namespace lumba::stock;
using namespace lumba::test;

// Tests the recipe split, which marks settled sold lines as consumed and takes their recipe goods
// out of stock into one CPBHS log row per warehouse and day, along with the cost-warehouse step
// that runs before it. Every case builds a fresh StockDesk, stocks 10 of oil at 10 in warehouse
// 001, adds sold lines with soldLine, runs SplitItemsToGoods(d.today()) and reads the results
// back. Those results come as the fixture's text forms: the consumed flag, the goods totals, the
// per-warehouse rows and the log rows. The other cases cover which lines qualify, a zero divisor,
// a failing write on each touched table, the MRCK warehouse, and a statement count that must not
// grow with the number of lines.
class TestRecipeConsumption : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before every test function, so LUMBA_REQUIRE_DB is checked before each
    // case rather than once for the whole class.
    void init() { LUMBA_REQUIRE_DB(); }
    void consumption_data();
    void consumption();
    void onlyEligibleLinesOnce();
    void zeroDivisorStopsTheRun_data();
    void zeroDivisorStopsTheRun();
    void failureAtEachWriteLeavesEverything_data();
    void failureAtEachWriteLeavesEverything();
    void costWarehouse();
    void statementsDoNotGrowWithTheRun();
};

void TestRecipeConsumption::consumption_data()
{
    // setup names the variant that consumption() applies; the three expectations are compared
    // verbatim with d.goods, d.warehouses and d.log for the oil.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("expectGoods");
    QTest::addColumn<QString>("expectWarehouses");
    QTest::addColumn<QString>("expectLog");
    // 30 ml of a 500 ml bottle at waste 0.05 is 0.0631578... bottles, at
    // an average of 10.00 worth 0.631578...; sold twice: q 0.1263, m 1.2632.
    QTest::newRow("30 ml sold twice") << "" << "real=9.8737 avg=10 buy=0 lower=0 high=0 cost=0 value=98.737"
                                      << "001=10 002=-0.1263"
                                      << "002 CPBHS 2024-03-05 n in=0/0 out=0.1263/1.2632 real=-0.1263/-1.2632";
    // A second recipe row of 20 for the same goods adds 20 / 500 / 0.95 = 0.0421 bottles per unit,
    // or 0.0842 for two. That gives 0.1263 + 0.0842 = 0.2105 leaving 002, and 1.2632 + 0.8421 =
    // 2.1053 in value.
    QTest::newRow("two recipe rows of one goods") << "second row"
                                                  << "real=9.7895 avg=10 buy=0 lower=0 high=0 cost=0 value=97.895"
                                                  << "001=10 002=-0.2105"
                                                  << "002 CPBHS 2024-03-05 n in=0/0 out=0.2105/2.1053 real=-0.2105/-2.1053";
    // The extra row names KeyID 'NOKEY', which no conversion has, so it contributes nothing and
    // every figure equals the single-row case.
    QTest::newRow("a recipe row without its conversion drops out")
        << "row without conversion" << "real=9.8737 avg=10 buy=0 lower=0 high=0 cost=0 value=98.737"
        << "001=10 002=-0.1263" << "002 CPBHS 2024-03-05 n in=0/0 out=0.1263/1.2632 real=-0.1263/-1.2632";
    // A quantity of 0 still marks the line consumed and still writes a warehouse row (002=0) and a
    // log row, both with zero amounts.
    QTest::newRow("Number 0 touches the rows with zero amounts")
        << "number 0" << "real=10 avg=10 buy=0 lower=0 high=0 cost=0 value=100" << "001=10 002=0"
        << "002 CPBHS 2024-03-05 n in=0/0 out=0/0 real=0/0";
    // A line settled on 2024-03-04 is consumed in the same run as today's line, and both are
    // booked on today's date: 2 × 0.1263 = 0.2526 and 2 × 1.2632 = 2.5264.
    QTest::newRow("lines settled yesterday and today go into today's row")
        << "yesterday" << "real=9.7474 avg=10 buy=0 lower=0 high=0 cost=0 value=97.474" << "001=10 002=-0.2526"
        << "002 CPBHS 2024-03-05 n in=0/0 out=0.2526/2.5264 real=-0.2526/-2.5264";
    // Like lines are worked out once and counted, each still rounded as a
    // line: three of quantity 2 in 002 (0.1263 and 1.2632 each), one of
    // quantity 1 in 001 (0.0632 and 0.6316).
    QTest::newRow("like lines, another quantity and another warehouse")
        << "like lines" << "real=9.5579 avg=10 buy=0 lower=0 high=0 cost=0 value=95.579" << "001=9.9368 002=-0.3789"
        << "001 CPBHS 2024-03-05 n in=0/0 out=0.0632/0.6316 real=-0.0632/-0.6316; "
           "002 CPBHS 2024-03-05 n in=0/0 out=0.3789/3.7896 real=-0.3789/-3.7896";
    // Item 999 has no recipe, so its line is still marked consumed (consumption() checks that for
    // every row) but no warehouse row for 002 and no log row appear.
    QTest::newRow("an item without recipe moves nothing") << "no recipe"
                                                          << "real=10 avg=10 buy=0 lower=0 high=0 cost=0 value=100"
                                                          << "001=10" << "";
}

void TestRecipeConsumption::consumption()
{
    QFETCH(QString, setup);
    QFETCH(QString, expectGoods);
    QFETCH(QString, expectWarehouses);
    QFETCH(QString, expectLog);
    StockDesk d;
    // This gives the starting point that every expectation measures from: real 10, average 10,
    // value 100, all in warehouse 001.
    d.stock(d.s.oil, d.s.mainWarehouse, QStringLiteral("10"), QStringLiteral("10"));
    QString item = d.s.oilItem;
    QString number = QStringLiteral("2");
    if (setup == QLatin1String("second row"))
        d.db().exec(QStringLiteral("INSERT INTO CY_DishDatum (OpLsh, ItemID, ItemTypeFlag, GoodsID, KeyID, MatchNum) "
                                   "VALUES ('R2', ?, 'NOR', ?, ?, 20)"),
                    {d.s.oilItem, d.s.oil, d.s.mlConversion});
    if (setup == QLatin1String("row without conversion"))
        d.db().exec(QStringLiteral("INSERT INTO CY_DishDatum (OpLsh, ItemID, ItemTypeFlag, GoodsID, KeyID, MatchNum) "
                                   "VALUES ('R2', ?, 'NOR', ?, 'NOKEY', 20)"),
                    {d.s.oilItem, d.s.oil});
    if (setup == QLatin1String("number 0"))
        number = QStringLiteral("0");
    if (setup == QLatin1String("no recipe"))
        item = QStringLiteral("999");
    // soldLine without a warehouse puts the line in 002, which is why that warehouse goes negative
    // from zero in the expectations.
    const QString line = d.soldLine(item, number, QStringLiteral("2024-03-05"));
    QString earlier;
    if (setup == QLatin1String("yesterday"))
        earlier = d.soldLine(item, number, QStringLiteral("2024-03-04"));
    QStringList more;
    if (setup == QLatin1String("like lines"))
        more << d.soldLine(item, number, QStringLiteral("2024-03-05")) << d.soldLine(item, number, QStringLiteral("2024-03-05"))
             << d.soldLine(item, QStringLiteral("1"), QStringLiteral("2024-03-05"), d.s.mainWarehouse);

    // The split is built on the desk's own database, session and clock, so d.today() and the dates
    // in the log rows come from the same clock.
    TCkItemToGoodsCleft cleft(d.db(), d.ws.ctx->session, d.ws.clock);
    // The run reports through PostingResult instead of throwing; reason carries the text shown on
    // failure.
    const PostingResult r = cleft.SplitItemsToGoods(d.today());
    QVERIFY2(r.done(), qPrintable(r.reason));
    // Each line created by this row, including the extra ones below, must end with consumed flag
    // "y".
    QCOMPARE(d.consumed(line), QStringLiteral("y"));
    if (!earlier.isEmpty())
        QCOMPARE(d.consumed(earlier), QStringLiteral("y"));
    for (const QString &other : std::as_const(more))
        QCOMPARE(d.consumed(other), QStringLiteral("y"));
    // The average stays at 10 in every row, while real and value fall by the consumed quantity and
    // money.
    QCOMPARE(d.goods(d.s.oil), expectGoods);
    QCOMPARE(d.warehouses(d.s.oil), expectWarehouses);
    QCOMPARE(d.log(d.s.oil), expectLog);
}

// Cancelled, unsettled, not-split and future lines stay; a second run the
// same day finds nothing.
void TestRecipeConsumption::onlyEligibleLinesOnce()
{
    // Lines differ only in their flag string, date or item type. The default flags and "ynyn" are
    // consumed here; "yyyn", "ynnn", "nnyn" and the 2024-03-06 line are not.
    StockDesk d;
    d.stock(d.s.oil, d.s.mainWarehouse, QStringLiteral("10"), QStringLiteral("10"));
    const QString good = d.soldLine(d.s.oilItem, QStringLiteral("1"), QStringLiteral("2024-03-05"));
    const QStringList untouched{
        d.soldLine(d.s.oilItem, QStringLiteral("1"), QStringLiteral("2024-03-05"), QStringLiteral("002"), QStringLiteral("yyyn")),
        d.soldLine(d.s.oilItem, QStringLiteral("1"), QStringLiteral("2024-03-05"), QStringLiteral("002"), QStringLiteral("ynnn")),
        d.soldLine(d.s.oilItem, QStringLiteral("1"), QStringLiteral("2024-03-05"), QStringLiteral("002"), QStringLiteral("nnyn")),
        d.soldLine(d.s.oilItem, QStringLiteral("1"), QStringLiteral("2024-03-06"))};
    // The recipe is of the NOR item: a WAT line of the same code has none.
    const QString otherKind = d.soldLine(d.s.oilItem, QStringLiteral("1"), QStringLiteral("2024-03-05"), QStringLiteral("002"),
                                         QStringLiteral("ynyn"), QStringLiteral("WAT"));
    TCkItemToGoodsCleft cleft(d.db(), d.ws.ctx->session, d.ws.clock);
    // The date passed is today; a line dated the day after is outside the run.
    QVERIFY(cleft.SplitItemsToGoods(d.today()).done());
    QCOMPARE(d.consumed(good), QStringLiteral("y"));
    // The WAT line is marked consumed although no recipe moves any stock for it.
    QCOMPARE(d.consumed(otherKind), QStringLiteral("y"));
    for (const QString &l : untouched)
        QCOMPARE(d.consumed(l), QStringLiteral("n"));
    // Only the good line moves stock: one unit at 30 / 500 / 0.95 = 0.0632 leaves 002.
    QCOMPARE(d.warehouses(d.s.oil), QStringLiteral("001=10 002=-0.0632"));
    // The snapshot taken after the first run must match the one after the second, so a repeat run
    // on the same day writes nothing at all.
    const QString after = d.snapshot();
    QVERIFY(cleft.SplitItemsToGoods(d.today()).done());
    QCOMPARE(d.snapshot(), after);
    // A date not in the form d.today() gives is refused with BadDate before any work.
    QCOMPARE(cleft.SplitItemsToGoods(QStringLiteral("05/03/2024")).status, PostingResult::Status::BadDate);
}

void TestRecipeConsumption::zeroDivisorStopsTheRun_data()
{
    QTest::addColumn<QString>("fault");
    // A waste rate of 1 makes the 1 − rate factor zero, just as a conversion of 0 zeroes the other
    // divisor.
    QTest::newRow("waste rate 1") << "UPDATE CK_Goods SET WasteRate = 1 WHERE GoodsID = 'G003'";
    QTest::newRow("conversion 0") << "UPDATE Sys_UnitTransform SET TransformNumber = 0";
}

// SQLite would answer the division by zero with null: the run tests the
// factors itself and stops, consuming nothing, on both databases.
void TestRecipeConsumption::zeroDivisorStopsTheRun()
{
    QFETCH(QString, fault);
    StockDesk d;
    d.stock(d.s.oil, d.s.mainWarehouse, QStringLiteral("10"), QStringLiteral("10"));
    d.soldLine(d.s.oilItem, QStringLiteral("2"), QStringLiteral("2024-03-05"));
    // A recipe-less line is added as well: because the snapshot must match, even lines that need
    // no division are left unconsumed once one factor is zero.
    d.soldLine(QStringLiteral("999"), QStringLiteral("1"), QStringLiteral("2024-03-05"));
    d.db().exec(fault);
    const QString before = d.snapshot();
    TCkItemToGoodsCleft cleft(d.db(), d.ws.ctx->session, d.ws.clock);
    // BadRecipe is the status for a zero factor; it is not Failed.
    QCOMPARE(cleft.SplitItemsToGoods(d.today()).status, PostingResult::Status::BadRecipe);
    QCOMPARE(d.snapshot(), before);
}

void TestRecipeConsumption::failureAtEachWriteLeavesEverything_data()
{
    QTest::addColumn<QString>("table");
    // One row per table the run writes; in each row only that table's writes fail.
    for (const char *t : {"CY_BuyDish", "CK_Goods", "CK_GoodsStockByWarehouse", "CK_GoodsChangeLog"})
        QTest::newRow(t) << QString::fromLatin1(t);
}

void TestRecipeConsumption::failureAtEachWriteLeavesEverything()
{
    QFETCH(QString, table);
    StockDesk d;
    d.stock(d.s.oil, d.s.mainWarehouse, QStringLiteral("10"), QStringLiteral("10"));
    // Three one-unit lines: one in 001 and two in 002.
    for (int i = 0; i < 3; ++i)
        d.soldLine(d.s.oilItem, QStringLiteral("1"), QStringLiteral("2024-03-05"), i ? QStringLiteral("002") : QStringLiteral("001"));
    const QString before = d.snapshot();
    // From here on, writes to the chosen table fail until healWritesOf lifts the failure.
    failWritesOf(d.db(), table);
    TCkItemToGoodsCleft cleft(d.db(), d.ws.ctx->session, d.ws.clock);
    QCOMPARE(cleft.SplitItemsToGoods(d.today()).status, PostingResult::Status::Failed);
    healWritesOf(d.db(), table);
    // Whichever table fails, the run leaves no partial change, including the consumed flags
    // written to CY_BuyDish.
    QCOMPARE(d.snapshot(), before);
    QVERIFY(cleft.SplitItemsToGoods(d.today()).done());
    // The same split then succeeds. Each line is rounded on its own, so 001 = 10 − 0.0632 and 002
    // = −(2 × 0.0632) = −0.1264.
    QCOMPARE(d.warehouses(d.s.oil), QStringLiteral("001=9.9368 002=-0.1264"));
}

// The goods stock view's step: "MRCK" made once, only unconsumed lines
// redirected, every total set from the warehouse rows in one transaction.
void TestRecipeConsumption::costWarehouse()
{
    StockDesk d;
    d.stock(d.s.oil, d.s.mainWarehouse, QStringLiteral("10"), QStringLiteral("10"));
    // A second warehouse row of 2.5 for the oil is added without touching CK_Goods, so the rebuilt
    // total must become 10 + 2.5.
    d.db().exec(QStringLiteral("INSERT INTO CK_GoodsStockByWarehouse (GoodsID, WarehouseID, RealNumber) VALUES (?, ?, 2.5)"),
                {d.s.oil, d.s.barWarehouse});
    // The beer gets a total of 77 but has no warehouse rows, so the rebuild must set it to 0.
    d.db().exec(QStringLiteral("UPDATE CK_Goods SET RealNumber = 77 WHERE GoodsID = ?"), {d.s.beer});
    // The open line has no settle date and flags "ynnn"; the done line has flags "ynyy" and a
    // date.
    const QString open = d.soldLine(d.s.oilItem, QStringLiteral("1"), QString(), QStringLiteral("002"), QStringLiteral("ynnn"));
    const QString done = d.soldLine(d.s.oilItem, QStringLiteral("1"), QStringLiteral("2024-03-04"), QStringLiteral("002"),
                                    QStringLiteral("ynyy"));
    TCkItemToGoodsCleft cleft(d.db(), d.ws.ctx->session, d.ws.clock);
    // Called twice to show that the second call adds no second MRCK row.
    cleft.EnsureCostWarehouse();
    cleft.EnsureCostWarehouse();
    const auto w = d.db().row(QStringLiteral("SELECT WarehouseName, CkHlpCode, Place, isSystem, isPosWater, isStop, isTransfer, "
                                             "isProducePartCK, HotelID FROM CK_Warehouse WHERE WarehouseID = 'MRCK'"));
    QVERIFY(w);
    QStringList values;
    for (int i = 0; i < w->count(); ++i)
        values << w->value(i).toString();
    // The fields are joined with '|': empty mnemonic and place, the flags as shown, and HotelID
    // 01.
    QCOMPARE(values.join(QLatin1Char('|')), QStringLiteral("核算仓库|||n|n|n|n|y|01"));
    // The table ends with three rows, of which MRCK is the only one with that code.
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CK_Warehouse")).toInt(), 3);
    // The unconsumed line is moved to MRCK, while the consumed line keeps its warehouse 002.
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT ProducePartID FROM CY_BuyDish WHERE BuyItemLsh = ?"), {open}).toString(),
             QStringLiteral("MRCK"));
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT ProducePartID FROM CY_BuyDish WHERE BuyItemLsh = ?"), {done}).toString(),
             QStringLiteral("002"));
    // Totals from the rows, the value untouched; no rows is 0.
    QCOMPARE(d.goods(d.s.oil), QStringLiteral("real=12.5 avg=10 buy=0 lower=0 high=0 cost=0 value=100"));
    QCOMPARE(d.goods(d.s.beer), QStringLiteral("real=0 avg=0 buy=0 lower=0 high=0 cost=0 value=0"));
}

// One recipe query, one lock and one write per table for the whole run:
// 10 and 1,000 lines run the same statements.
void TestRecipeConsumption::statementsDoNotGrowWithTheRun()
{
    StockDesk d;
    d.stock(d.s.oil, d.s.mainWarehouse, QStringLiteral("10"), QStringLiteral("10"));
    TCkItemToGoodsCleft cleft(d.db(), d.ws.ctx->session, d.ws.clock);
    QList<qint64> counts;
    // One cleft object runs twice: once over 10 new lines and once over 1,000. Each batch mixes
    // items with and without a recipe and both warehouses.
    for (int size : {10, 1000}) {
        for (int i = 0; i < size; ++i)
            d.soldLine(i % 3 ? d.s.oilItem : QStringLiteral("999"), QStringLiteral("1"), QStringLiteral("2024-03-05"),
                       i % 2 ? QStringLiteral("001") : QStringLiteral("002"));
        // statementCount is read before and after each run, so each entry in counts covers that
        // run alone.
        const qint64 n = d.db().statementCount();
        QVERIFY(cleft.SplitItemsToGoods(d.today()).done());
        counts << d.db().statementCount() - n;
    }
    // Equal counts for 10 and 1,000 lines mean nothing is issued per line or per goods.
    QCOMPARE(counts.at(1), counts.at(0));
    // No line is left with isCpbAudit 'n' after both runs, including the recipe-less 999 lines.
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CY_BuyDish WHERE isCpbAudit = 'n'")).toInt(), 0);
}

// QTEST_GUILESS_MAIN gives the tests a main function that uses QCoreApplication. The .moc include
// below is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestRecipeConsumption)
#include "tst_recipeconsumption.moc"
