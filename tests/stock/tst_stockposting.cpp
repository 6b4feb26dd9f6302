// Audits of stock bills post their lines into the goods' totals and costs,
// the warehouse rows and the day's movement log, exactly and once.
#include "stock/StockViews.h"
#include "tests/stock/StockFixture.h"

#include <QTest>

using namespace lumba;
using namespace lumba::stock;
using namespace lumba::test;

namespace {

// Starting stock of one goods in one warehouse. posting() passes the quantity and average to
// StockDesk::stock and then writes the four prices straight into the goods row. Each text is
// parsed with num, so the defaults of "0" leave those prices at zero.
struct Start
{
    const char *goods, *warehouse, *qty, *avg;
    // These go to LowerPrice, HighPrice, NowBuyPrice and ChengBen of CK_Goods. In the worked
    // example a purchase at 3 turns a zero lower and high into 3, while with kTen the lower of 1.5
    // stays and the high of 2.5 rises to 3.
    const char *lower = "0", *high = "0", *buy = "0", *cost = "0";
};
// One bill line. The agio multiplies the price and the tax adds its rate on top, so 3.00 with agio
// 0.9 and tax 0.17 enters at 3 x 0.9 x 1.17 = 3.159 a unit, 31.59 for ten.
struct LineSpec
{
    const char *goods, *qty, *price, *agio = "1", *tax = "0";
};
struct BillSpec
{
    // posting() chooses the audit from kind: CG, TL and PD go in, DB goes through the transfer
    // audit, and every other kind goes out. inWarehouse is the receiving side of a transfer.
    // isProduce carries a department text that, with the kind, gives the log row's y or n flag (TL
    // and NL with CPBM log y, NL with HRBM logs n).
    const char *kind, *warehouse, *inWarehouse = "", *isProduce = "n";
    // The clock is set to this offset from the first day just before the bill's audit. Bills with
    // equal days share log rows, and day 1 opens new ones.
    int day = 0; // days after the first audit
    QList<LineSpec> lines;
};
// One row of the data-driven posting test: starting stock, the average-to-cost setting, the bills
// audited in order, and the texts expected from StockDesk's goods, warehouses and log views of one
// goods.
struct PostingCase
{
    const char *name;
    QList<Start> start;
    // Written to sys_system as y or n before any bill. With y, a purchase sets ChengBen to the new
    // average (2.2333 in place of kTen's 1.8). A purchase return keeps 1.8 even with y.
    bool avgToChengBen;
    QList<BillSpec> bills;
    const char *goods; // the goods whose rows are checked
    // expectGoods reads real, avg, buy, lower, high, cost, value. expectWarehouses lists
    // warehouse=quantity pairs. expectLog gives each log row as warehouse, kind, day, flag, then
    // in, out and net as quantity/money, with rows joined by "; ".
    const char *expectGoods, *expectWarehouses, *expectLog;
};

// Ten at 2.00 in warehouse 001 with lower 1.5, high 2.5, buy 2.2 and cost 1.8, so the cases can
// show which prices a bill moves and which it keeps.
const Start kTen{"G001", "001", "10", "2", "1.5", "2.5", "2.2", "1.8"};

// Built once on the first call and shared by posting_data and posting. These address cases by
// index, so only an int has to travel as a QTest column.
const QList<PostingCase> &cases()
{
    // Sums behind the expectations: 10 x 2 + 5 x 3 x 0.9 = 33.5, and 33.5 over 15 is 2.2333. A
    // purchase onto a negative stock takes the incoming unit cost as the average: 3 for -5 + 5, 1
    // for -10 + 12, and 2.7 for -10 + 9, worth -1 x 2.7. Two same-day purchases give 5 x 2 + 3 x 4
    // = 22 over 8 = 2.75. Returns, losses and stock-outs keep every price and lower the value at
    // the average, e.g. 7 x 2 = 14.
    static const QList<PostingCase> list{
        {"worked example: 10 at 2.00, then 5 at 3.00 x 0.9",
         {{"G001", "001", "10", "2"}}, false, {{"CG", "001", "", "n", 0, {{"G001", "5", "3", "0.9"}}}}, "G001",
         "real=15 avg=2.2333 buy=3 lower=3 high=3 cost=0 value=33.5", "001=15",
         "001 CG 2024-03-05 n in=5/13.5 out=0/0 real=5/13.5"},
        {"first purchase at 3.00 x 0.9 x 1.17",
         {}, false, {{"CG", "001", "", "n", 0, {{"G001", "10", "3", "0.9", "0.17"}}}}, "G001",
         "real=10 avg=3.159 buy=3 lower=3 high=3 cost=0 value=31.59", "001=10",
         "001 CG 2024-03-05 n in=10/31.59 out=0/0 real=10/31.59"},
        {"purchase bringing -5 to 0 takes the line's price as average and holds no value",
         {{"G001", "001", "-5", "2"}}, false, {{"CG", "001", "", "n", 0, {{"G001", "5", "3"}}}}, "G001",
         "real=0 avg=3 buy=3 lower=3 high=3 cost=0 value=0", "001=0", "001 CG 2024-03-05 n in=5/15 out=0/0 real=5/15"},
        {"-4 at 1.00 brought to exactly 0 by 4 at 2.00 is worth nothing",
         {{"G001", "001", "-4", "1"}}, false, {{"CG", "001", "", "n", 0, {{"G001", "4", "2"}}}}, "G001",
         "real=0 avg=2 buy=2 lower=2 high=2 cost=0 value=0", "001=0", "001 CG 2024-03-05 n in=4/8 out=0/0 real=4/8"},
        {"-10 at 5.00 plus 12 at 1.00: the average is what came in",
         {{"G001", "001", "-10", "5"}}, false, {{"CG", "001", "", "n", 0, {{"G001", "12", "1"}}}}, "G001",
         "real=2 avg=1 buy=1 lower=1 high=1 cost=0 value=2", "001=2", "001 CG 2024-03-05 n in=12/12 out=0/0 real=12/12"},
        {"-10 at 2.00 plus 9 at 3.00 x 0.9: still below zero, at the unit cost of what came in",
         {{"G001", "001", "-10", "2"}}, false, {{"CG", "001", "", "n", 0, {{"G001", "9", "3", "0.9"}}}}, "G001",
         "real=-1 avg=2.7 buy=3 lower=3 high=3 cost=0 value=-2.7", "001=-1", "001 CG 2024-03-05 n in=9/24.3 out=0/0 real=9/24.3"},
        {"stock-taking surplus into an empty stock enters at its cost price",
         {}, false, {{"PD", "001", "", "n", 0, {{"G001", "24", "5"}}}}, "G001",
         "real=24 avg=5 buy=0 lower=0 high=0 cost=0 value=120", "001=24", "001 PD 2024-03-05 n in=24/120 out=0/0 real=24/120"},
        {"stock-taking surplus onto stock keeps the average",
         {kTen}, false, {{"PD", "001", "", "n", 0, {{"G001", "2", "5"}}}}, "G001",
         "real=12 avg=2 buy=2.2 lower=1.5 high=2.5 cost=1.8 value=24", "001=12", "001 PD 2024-03-05 n in=2/10 out=0/0 real=2/10"},
        {"two lines of one goods build on one another",
         {}, false, {{"CG", "001", "", "n", 0, {{"G001", "10", "2"}, {"G001", "10", "4"}}}}, "G001",
         "real=20 avg=3 buy=4 lower=2 high=4 cost=0 value=60", "001=20", "001 CG 2024-03-05 n in=20/60 out=0/0 real=20/60"},
        {"cost price kept when the setting is n",
         {kTen}, false, {{"CG", "001", "", "n", 0, {{"G001", "5", "3", "0.9"}}}}, "G001",
         "real=15 avg=2.2333 buy=3 lower=1.5 high=3 cost=1.8 value=33.5", "001=15",
         "001 CG 2024-03-05 n in=5/13.5 out=0/0 real=5/13.5"},
        {"cost price follows the average when the setting is y",
         {kTen}, true, {{"CG", "001", "", "n", 0, {{"G001", "5", "3", "0.9"}}}}, "G001",
         "real=15 avg=2.2333 buy=3 lower=1.5 high=3 cost=2.2333 value=33.5", "001=15",
         "001 CG 2024-03-05 n in=5/13.5 out=0/0 real=5/13.5"},
        {"purchase return leaves every cost",
         {kTen}, true, {{"CT", "001", "", "n", 0, {{"G001", "3", "5"}}}}, "G001",
         "real=7 avg=2 buy=2.2 lower=1.5 high=2.5 cost=1.8 value=14", "001=7",
         "001 CT 2024-03-05 n in=0/0 out=3/15 real=-3/-15"},
        {"loss leaves every cost",
         {kTen}, false, {{"BS", "001", "", "n", 0, {{"G001", "2", "2"}}}}, "G001",
         "real=8 avg=2 buy=2.2 lower=1.5 high=2.5 cost=1.8 value=16", "001=8",
         "001 BS 2024-03-05 n in=0/0 out=2/4 real=-2/-4"},
        {"material return of a production department",
         {kTen}, false, {{"TL", "001", "", "CPBM", 0, {{"G001", "4", "2"}}}}, "G001",
         "real=14 avg=2 buy=2.2 lower=1.5 high=2.5 cost=1.8 value=28", "001=14",
         "001 TL 2024-03-05 y in=4/8 out=0/0 real=4/8"},
        {"stock-out of 3 from a warehouse without a row",
         {{"G001", "001", "10", "2"}}, false, {{"BS", "002", "", "n", 0, {{"G001", "3", "2"}}}}, "G001",
         "real=7 avg=2 buy=0 lower=0 high=0 cost=0 value=14", "001=10 002=-3",
         "002 BS 2024-03-05 n in=0/0 out=3/6 real=-3/-6"},
        {"stock-taking shortage is a negative stock-in",
         {{"G001", "001", "10", "2"}}, false, {{"PD", "001", "", "n", 0, {{"G001", "-5", "2"}}}}, "G001",
         "real=5 avg=2 buy=0 lower=0 high=0 cost=0 value=10", "001=5",
         "001 PD 2024-03-05 n in=-5/-10 out=0/0 real=-5/-10"},
        {"requisitions of a production and an HR department on one day",
         {{"G001", "001", "10", "2"}}, false,
         {{"NL", "001", "", "CPBM", 0, {{"G001", "2", "2"}}}, {"NL", "001", "", "HRBM", 0, {{"G001", "3", "2"}}}}, "G001",
         "real=5 avg=2 buy=0 lower=0 high=0 cost=0 value=10", "001=5",
         "001 NL 2024-03-05 n in=0/0 out=3/6 real=-3/-6; 001 NL 2024-03-05 y in=0/0 out=2/4 real=-2/-4"},
        {"transfer moves between warehouses and leaves the goods row",
         {{"G001", "001", "10", "2"}}, false, {{"DB", "001", "002", "n", 0, {{"G001", "4", "2"}}}}, "G001",
         "real=10 avg=2 buy=0 lower=0 high=0 cost=0 value=20", "001=6 002=4",
         "001 DB 2024-03-05 y in=0/0 out=4/8 real=-4/-8; 002 DB 2024-03-05 y in=4/8 out=0/0 real=4/8"},
        {"two audits of one kind on one day share the log row",
         {}, false, {{"CG", "001", "", "n", 0, {{"G001", "5", "2"}}}, {"CG", "001", "", "n", 0, {{"G001", "3", "4"}}}}, "G001",
         "real=8 avg=2.75 buy=4 lower=2 high=4 cost=0 value=22", "001=8", "001 CG 2024-03-05 n in=8/22 out=0/0 real=8/22"},
        {"an audit on the next day starts new log rows",
         {}, false, {{"CG", "001", "", "n", 0, {{"G001", "5", "2"}}}, {"CG", "001", "", "n", 1, {{"G001", "5", "2"}}}}, "G001",
         "real=10 avg=2 buy=2 lower=2 high=2 cost=0 value=20", "001=10",
         "001 CG 2024-03-05 n in=5/10 out=0/0 real=5/10; 001 CG 2024-03-06 n in=5/10 out=0/0 real=5/10"},
    };
    return list;
}

// One unit of the goods sold today from the warehouse, at 8.00.
PostingResult sellOne(StockDesk &d, const QString &goods, const QString &warehouse)
{
    // One sale line of quantity 1, price 8 and rate 1 on StockDesk's today. The goods row loses
    // value at its average rather than at 8, as countedStockCarriesItsCost's 180 less 5 shows.
    return d.ledger().saleStockOut({{goods, warehouse, num(QStringLiteral("1")), num(QStringLiteral("8")), num(QStringLiteral("1"))}},
                                   d.today());
}

} // namespace

class TestStockPosting : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test slot, so each slot passes LUMBA_REQUIRE_DB before building its own
    // StockDesk.
    void init() { LUMBA_REQUIRE_DB(); }
    void posting_data();
    void posting();
    void sumsStayExact();
    void badInputRefused_data();
    void badInputRefused();
    void postedOnce();
    void insideCallersTransaction();
    void failureAtEachWriteLeavesEverything_data();
    void failureAtEachWriteLeavesEverything();
    void saleStockOut();
    void goodsThatCannotMoveStock_data();
    void goodsThatCannotMoveStock();
    void countedStockCarriesItsCost();
    void valueKeptToTheCent();
    void statementsDoNotGrowWithTheBill();
    void logKeyIsUnique();
};

// One data row per case, named by the case's text and carrying only its index into cases().
void TestStockPosting::posting_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < cases().size(); ++i)
        QTest::newRow(cases().at(i).name) << i;
}

void TestStockPosting::posting()
{
    QFETCH(int, index);
    // A reference into the static list, valid for the whole test function.
    const PostingCase &c = cases().at(index);
    StockDesk d;
    // The UPDATE follows d.stock because it changes only an existing goods row, and the kTen cases
    // expect their prices on that row before any bill.
    for (const Start &s : c.start) {
        d.stock(QString::fromLatin1(s.goods), QString::fromLatin1(s.warehouse), QString::fromLatin1(s.qty),
                QString::fromLatin1(s.avg));
        d.db().exec(QStringLiteral("UPDATE CK_Goods SET LowerPrice = ?, HighPrice = ?, NowBuyPrice = ?, ChengBen = ? "
                                   "WHERE GoodsID = ?"),
                    {num(QString::fromLatin1(s.lower)).toVariant(), num(QString::fromLatin1(s.high)).toVariant(),
                     num(QString::fromLatin1(s.buy)).toVariant(), num(QString::fromLatin1(s.cost)).toVariant(),
                     QString::fromLatin1(s.goods)});
    }
    // One setting for the whole case, written before the first audit so that every bill sees it.
    d.db().exec(QStringLiteral("UPDATE sys_system SET IsAvgPriceWriteToChengBen = ?"),
                {c.avgToChengBen ? QStringLiteral("y") : QStringLiteral("n")});
    // Day offsets count from the clock's time here, taken before any audit. Day 0 is the fixture's
    // own day and day 1 the next, as the two-day case's log shows.
    const QDateTime first = d.ws.clock.now();
    for (const BillSpec &b : c.bills) {
        const QString id = d.bill(QString::fromLatin1(b.kind), QString::fromLatin1(b.warehouse), QString::fromLatin1(b.inWarehouse),
                                  QString::fromLatin1(b.isProduce));
        for (const LineSpec &l : b.lines)
            d.line(id, QString::fromLatin1(l.goods), QString::fromLatin1(l.qty), QString::fromLatin1(l.price),
                   QString::fromLatin1(l.agio), QString::fromLatin1(l.tax));
        // Set after the lines are written and just before the audit, so the bill's day affects
        // only the posting and its log row.
        d.ws.clock.set(first.addDays(b.day));
        const StockBillHeader h{id, QString::fromLatin1(b.kind)};
        const QString kind = QString::fromLatin1(b.kind);
        // Only purchase, material return and stock-taking go in. A stock-taking shortage still
        // goes in, with a negative quantity that logs in=-5/-10.
        const bool in = kind == QLatin1String("CG") || kind == QLatin1String("TL") || kind == QLatin1String("PD");
        // A transfer has its own audit with no direction, because one bill moves stock out of
        // warehouse and into inWarehouse. Its goods row is left unchanged.
        const PostingResult r = kind == QLatin1String("DB")
                                    ? d.ledger().AuditTransferBill(h)
                                    : d.ledger().AuditStockBill(h, in ? StockDirection::In : StockDirection::Out);
        // The refusal's reason becomes the failure message, so a wrong status shows why.
        QVERIFY2(r.done(), qPrintable(r.reason));
        // Checks that a successful audit also marks the bill as audited, on top of its effects on
        // stock.
        QCOMPARE(d.auditFlag(id), QStringLiteral("y"));
    }
    const QString goods = QString::fromLatin1(c.goods);
    // Compared only after every bill, so the expectations show the combined effect of all bills in
    // order.
    QCOMPARE(d.goods(goods), QString::fromUtf8(c.expectGoods));
    QCOMPARE(d.warehouses(goods), QString::fromUtf8(c.expectWarehouses));
    QCOMPARE(d.log(goods), QString::fromUtf8(c.expectLog));
}

// SQLite keeps the stock as floating point: 0.3 in, then 0.1 and 0.2 out
// must leave a stock that the "not 0" filters and the stock checks see as 0.
void TestStockPosting::sumsStayExact()
{
    StockDesk d;
    // 0.3 towels returned in at 0.7, worth 0.21.
    const QString in = d.bill(QStringLiteral("TL"), d.s.mainWarehouse);
    d.line(in, d.s.towel, QStringLiteral("0.3"), QStringLiteral("0.7"));
    QVERIFY(d.ledger().AuditStockBill({in, QStringLiteral("TL")}, StockDirection::In).done());
    // Two losses of 0.1 and 0.2. In binary floating point 0.3 - 0.1 - 0.2 gives about -2.8e-17,
    // not 0.
    for (const char *q : {"0.1", "0.2"}) {
        const QString out = d.bill(QStringLiteral("BS"), d.s.mainWarehouse);
        d.line(out, d.s.towel, QString::fromLatin1(q), QStringLiteral("0.7"));
        QVERIFY(d.ledger().AuditStockBill({out, QStringLiteral("BS")}, StockDirection::Out).done());
    }
    // The filters compare with = 0, so any leftover residue in the warehouse or goods row would
    // make the count 0.
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsStockByWarehouse WHERE GoodsID = ? AND RealNumber = 0"),
                           {d.s.towel}).toInt(), 1);
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CK_Goods WHERE GoodsID = ? AND RealNumber = 0 AND SumMoney = 0"),
                           {d.s.towel}).toInt(), 1);
    // Both losses fall on one BS log row: 0.1 + 0.2 out, 0.3 x 0.7 = 0.21 of money, and a net of
    // -0.3.
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsChangeLog WHERE GoodsID = ? AND BillType = 'BS' "
                                          "AND OutNumber = 0.3 AND OutMoney = 0.21 AND RealNumber = -0.3"),
                           {d.s.towel}).toInt(), 1);
}

void TestStockPosting::badInputRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("direction"); // in, out or "transfer"
    QTest::addColumn<QString>("damage");    // what is wrong with the stored bill
    QTest::addColumn<int>("status");
    using S = PostingResult::Status;
    // These four kinds, or kind and direction pairs, are refused as UnknownKind: CGDD and TJ in,
    // CT in, and CG as a transfer.
    QTest::newRow("purchase order posts nothing") << "CGDD" << "in" << "" << int(S::UnknownKind);
    QTest::newRow("adjustment posts nothing") << "TJ" << "in" << "" << int(S::UnknownKind);
    QTest::newRow("return posted inwards") << "CT" << "in" << "" << int(S::UnknownKind);
    QTest::newRow("purchase as a transfer") << "CG" << "transfer" << "" << int(S::UnknownKind);
    // These damages answer BadLine: a missing goods id, non-numeric text, or a quantity and price
    // too large.
    QTest::newRow("line without goods") << "CG" << "in" << "goods" << int(S::BadLine);
    QTest::newRow("quantity not a number") << "BS" << "out" << "quantity" << int(S::BadLine);
    QTest::newRow("price not a number") << "DB" << "transfer" << "price" << int(S::BadLine);
    QTest::newRow("amount beyond range") << "CG" << "in" << "huge" << int(S::BadLine);
    // An id that does not exist, or a header kind that differs from the stored one, answer
    // NotFound.
    QTest::newRow("unknown bill") << "CG" << "in" << "missing" << int(S::NotFound);
    QTest::newRow("kind differs from the stored bill") << "CT" << "out" << "kind" << int(S::NotFound);
}

void TestStockPosting::badInputRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, direction);
    QFETCH(QString, damage);
    QFETCH(int, status);
    StockDesk d;
    // On PostgreSQL the number columns refuse the text, so the quantity and price damages cannot
    // be stored there and those rows are skipped.
    const bool pg = d.db().isPostgres();
    if (pg && (damage == QLatin1String("quantity") || damage == QLatin1String("price")))
        QSKIP("PostgreSQL stores no text in a number column");
    // Beer is stocked so that the out and transfer bills have stock to move.
    d.stock(d.s.beer, d.s.mainWarehouse, QStringLiteral("10"), QStringLiteral("2"));
    // For the kind damage the stored bill is CG while the header names CT, so a lookup by id and
    // kind finds nothing.
    const QString id = d.bill(damage == QLatin1String("kind") ? QStringLiteral("CG") : kind, d.s.mainWarehouse,
                              d.s.barWarehouse);
    // The sound beer line sits beside the damaged towel line. The unchanged snapshot shows that
    // the beer line is not posted either.
    d.line(id, d.s.beer, QStringLiteral("4"), QStringLiteral("2"));
    d.line(id, d.s.towel, QStringLiteral("1"), QStringLiteral("3"));
    if (damage == QLatin1String("goods"))
        d.db().exec(QStringLiteral("UPDATE CK_GoodsChangeDetail SET GoodsID = NULL WHERE GoodsID = ?"), {d.s.towel});
    if (damage == QLatin1String("quantity"))
        d.db().exec(QStringLiteral("UPDATE CK_GoodsChangeDetail SET RealNumber = 'x12' WHERE GoodsID = ?"), {d.s.towel});
    if (damage == QLatin1String("price"))
        d.db().exec(QStringLiteral("UPDATE CK_GoodsChangeDetail SET Price = '' WHERE GoodsID = ?"), {d.s.towel});
    // 900000000000 units at 900000000000 each makes 8.1e23 of money.
    if (damage == QLatin1String("huge"))
        d.db().exec(QStringLiteral("UPDATE CK_GoodsChangeDetail SET RealNumber = 900000000000, Price = 900000000000 "
                                   "WHERE GoodsID = ?"),
                    {d.s.towel});
    const QString before = d.snapshot();
    // "01CG9999" is not an id this test creates, so the lookup of the missing bill finds nothing.
    const StockBillHeader h{damage == QLatin1String("missing") ? QStringLiteral("01CG9999") : id, kind};
    const PostingResult r = direction == QLatin1String("transfer")
                                ? d.ledger().AuditTransferBill(h)
                                : d.ledger().AuditStockBill(h, *stockDirectionFromText(direction));
    QCOMPARE(int(r.status), status);
    // Every refusal carries a reason as well as its status.
    QVERIFY(!r.reason.isEmpty());
    // A refused audit writes nothing at all, including the audit flag.
    QCOMPARE(d.snapshot(), before);
}

// A second press, or a second workstation that opened the same bill, finds
// it audited and changes nothing.
void TestStockPosting::postedOnce()
{
    StockDesk d;
    const QString id = d.bill(QStringLiteral("CG"), d.s.mainWarehouse);
    d.line(id, d.s.beer, QStringLiteral("5"), QStringLiteral("2"));
    QVERIFY(d.ledger().AuditStockBill({id, QStringLiteral("CG")}, StockDirection::In).done());
    const QString after = d.snapshot();
    // The second audit finds the flag already set and returns AlreadyPosted without posting again.
    const PostingResult again = d.ledger().AuditStockBill({id, QStringLiteral("CG")}, StockDirection::In);
    QCOMPARE(again.status, PostingResult::Status::AlreadyPosted);
    QCOMPARE(d.snapshot(), after);
    // Still 5, not 10: the stock moved only once.
    QCOMPARE(d.warehouses(d.s.beer), QStringLiteral("001=5"));
}

// The bill editors open the transaction, post, stamp the lines and commit:
// the posting is a part of it and a rollback takes it back whole.
void TestStockPosting::insideCallersTransaction()
{
    StockDesk d;
    const QString id = d.bill(QStringLiteral("CG"), d.s.mainWarehouse);
    d.line(id, d.s.beer, QStringLiteral("5"), QStringLiteral("2"));
    const QString before = d.snapshot();
    {
        // Opened as a bill editor would open it, with the audit and the stamp of the lines inside
        // it.
        Db::Transaction tx(d.db());
        QVERIFY(d.ledger().AuditStockBill({id, QStringLiteral("CG")}, StockDirection::In).done());
        setBillDetailHotel(d.db(), id, QStringLiteral("01"));
        // The rollback also clears the audit flag. Because of that, the audit below succeeds
        // instead of answering AlreadyPosted.
        tx.rollback();
    }
    QCOMPARE(d.snapshot(), before);
    {
        Db::Transaction tx(d.db());
        QVERIFY(d.ledger().AuditStockBill({id, QStringLiteral("CG")}, StockDirection::In).done());
        setBillDetailHotel(d.db(), id, QStringLiteral("01"));
        tx.commit();
    }
    QCOMPARE(d.auditFlag(id), QStringLiteral("y"));
    // 5 at 2.00 gives value 10, posted once after the commit.
    QCOMPARE(d.goods(d.s.beer), QStringLiteral("real=5 avg=2 buy=2 lower=2 high=2 cost=0 value=10"));
    // The stamp written in the same transaction holds after the commit.
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT HotelID FROM CK_GoodsChangeDetail WHERE BillID = ?"), {id}).toString(),
             QStringLiteral("01"));
}

void TestStockPosting::failureAtEachWriteLeavesEverything_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("kind");
    // Both a purchase and a transfer, each made to fail at every table it writes, one table per
    // row.
    for (const char *kind : {"CG", "DB"}) {
        for (const char *table : {"CK_GoodsChange", "CK_Goods", "CK_GoodsStockByWarehouse", "CK_GoodsChangeLog",
                                  "CK_GoodsChangeDetail"}) {
            if (QByteArray(kind) == "DB" && QByteArray(table) == "CK_Goods")
                continue; // a transfer does not write the goods row
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(kind), QLatin1String(table))))
                << QString::fromLatin1(table) << QString::fromLatin1(kind);
        }
    }
}

// A failure at any write of an audit (the claim, the goods rows, the
// warehouse rows, the log rows, the stamp of the lines) leaves every table
// as it was once the caller rolls back.
void TestStockPosting::failureAtEachWriteLeavesEverything()
{
    QFETCH(QString, table);
    QFETCH(QString, kind);
    StockDesk d;
    // Beer is stocked 10 at 2.00 in the main warehouse.
    d.stock(d.s.beer, d.s.mainWarehouse, QStringLiteral("10"), QStringLiteral("2"));
    // An earlier audit of today, so that the log row exists and is updated.
    const QString earlier = d.bill(kind, d.s.mainWarehouse, d.s.barWarehouse);
    d.line(earlier, d.s.beer, QStringLiteral("1"), QStringLiteral("2"));
    const StockBillHeader eh{earlier, kind};
    // For CG the earlier audit goes in, like the audit under test.
    QVERIFY(kind == QLatin1String("DB") ? d.ledger().AuditTransferBill(eh).done()
                                        : d.ledger().AuditStockBill(eh, StockDirection::In).done());
    const QString id = d.bill(kind, d.s.mainWarehouse, d.s.barWarehouse);
    // Beer has stock here while towel and oil get none from this test, so the bill touches both
    // stocked and unstocked goods.
    d.line(id, d.s.beer, QStringLiteral("3"), QStringLiteral("2.5"));
    d.line(id, d.s.towel, QStringLiteral("4"), QStringLiteral("1"));
    d.line(id, d.s.oil, QStringLiteral("2"), QStringLiteral("80"));
    const QString before = d.snapshot();
    // Writes to this table fail until healWritesOf is called for it.
    failWritesOf(d.db(), table);
    bool failed = false;
    try {
        // The exception leaves this block before commit is reached.
        Db::Transaction tx(d.db());
        const StockBillHeader h{id, kind};
        const PostingResult r = kind == QLatin1String("DB") ? d.ledger().AuditTransferBill(h)
                                                            : d.ledger().AuditStockBill(h, StockDirection::In);
        // Reached only if the audit itself returned. The failure must then come from the later
        // stamp of the lines.
        QVERIFY(r.done());
        setBillDetailHotel(d.db(), id, QStringLiteral("01"));
        tx.commit();
    } catch (const DbError &) {
        failed = true;
    }
    // Every listed table is written on this path, so each row must end in a DbError.
    QVERIFY(failed);
    healWritesOf(d.db(), table);
    // The earlier audit's log row keeps the counts it had before this audit.
    QCOMPARE(d.snapshot(), before);
    // The same audit goes through once the fault is gone.
    QVERIFY(kind == QLatin1String("DB") ? d.ledger().AuditTransferBill({id, kind}).done()
                                        : d.ledger().AuditStockBill({id, kind}, StockDirection::In).done());
}

// The checkout and the points redemption take sold goods out through the
// same writer, on the business date, valued at the sale price.
void TestStockPosting::saleStockOut()
{
    StockDesk d;
    d.stock(d.s.beer, d.s.mainWarehouse, QStringLiteral("10"), QStringLiteral("2"));
    // Sells one line from the bar warehouse, which has no stock row of its own at first.
    auto sale = [&](const QString &goods, const char *qty, const char *price, const char *rate, const QString &date) {
        return d.ledger().saleStockOut({{goods, d.s.barWarehouse, num(QString::fromLatin1(qty)), num(QString::fromLatin1(price)),
                                         num(QString::fromLatin1(rate))}},
                                       date);
    };
    // The log takes 3 x 10 x 0.8 = 24 of money. The goods row loses 3 at its average of 2, leaving
    // 7 x 2 = 14. Warehouse 001 keeps 10 and 002 goes to -3.
    QVERIFY(sale(d.s.beer, "3", "10", "0.8", QStringLiteral("2024-03-04")).done());
    QCOMPARE(d.goods(d.s.beer), QStringLiteral("real=7 avg=2 buy=0 lower=0 high=0 cost=0 value=14"));
    QCOMPARE(d.warehouses(d.s.beer), QStringLiteral("001=10 002=-3"));
    QCOMPARE(d.log(d.s.beer), QStringLiteral("002 BTXS 2024-03-04 n in=0/0 out=3/24 real=-3/-24"));

    // Several lines of one sale, and a second sale of the day, add up; the
    // next business day starts its own row.
    QVERIFY(d.ledger()
                .saleStockOut({{d.s.beer, d.s.barWarehouse, num(QStringLiteral("1")), num(QStringLiteral("10")),
                                num(QStringLiteral("1"))},
                               {d.s.beer, d.s.barWarehouse, num(QStringLiteral("1")), num(QStringLiteral("9.99")),
                                num(QStringLiteral("0.85"))}},
                              QStringLiteral("2024-03-04"))
                .done());
    // Same goods, next business day, so it gets a new log row.
    QVERIFY(sale(d.s.beer, "1", "10", "1", QStringLiteral("2024-03-05")).done());
    // 10 - 3 - 2 - 1 = 4 at 2 = 8, and the bar warehouse stands at -(3 + 2 + 1) = -6.
    QCOMPARE(d.goods(d.s.beer), QStringLiteral("real=4 avg=2 buy=0 lower=0 high=0 cost=0 value=8"));
    QCOMPARE(d.warehouses(d.s.beer), QStringLiteral("001=10 002=-6"));
    QCOMPARE(d.log(d.s.beer), QStringLiteral("002 BTXS 2024-03-04 n in=0/0 out=5/42.4915 real=-5/-42.4915; "
                                             "002 BTXS 2024-03-05 n in=0/0 out=1/10 real=-1/-10"));

    // A goods without its goods row still leaves its warehouse and the log.
    QVERIFY(sale(QStringLiteral("G999"), "2", "5", "1", QStringLiteral("2024-03-05")).done());
    // "none": no goods row exists and none is created, yet the warehouse row below is written.
    QCOMPARE(d.goods(QStringLiteral("G999")), QStringLiteral("none"));
    QCOMPARE(d.warehouses(QStringLiteral("G999")), QStringLiteral("002=-2"));

    const QString before = d.snapshot();
    // Dates that are not zero-padded, a day February never has, and text that is no date are each
    // refused with BadDate.
    for (const QString &bad : {QStringLiteral("2024-3-5"), QStringLiteral("2024-02-30"), QStringLiteral("x')--")})
        QCOMPARE(sale(d.s.beer, "1", "10", "1", bad).status, PostingResult::Status::BadDate);
    // An empty goods id is refused with BadLine.
    QCOMPARE(sale(QString(), "1", "10", "1", QStringLiteral("2024-03-05")).status, PostingResult::Status::BadLine);
    // None of the four refused sales wrote anything.
    QCOMPARE(d.snapshot(), before);
}

// Set-based reads and batched writes: an audit of 10 lines and one of
// 1,000 (distinct goods, each with its goods row) run the same statements;
// so does a sale stock-out.
void TestStockPosting::statementsDoNotGrowWithTheBill()
{
    StockDesk d;
    // 1,000 goods rows named P0000 to P0999; arg pads to four digits, so i = 7 gives P0007. None
    // of them has stock.
    for (int i = 0; i < 1000; ++i)
        d.db().exec(QStringLiteral("INSERT INTO CK_Goods (GoodsID, GoodsName) VALUES (?, 'x')"),
                    {QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0'))});
    QList<qint64> audits, transfers, sales;
    // A round of 10 lines, then a round of 1,000 lines. P0000 to P0009 are bought again in the
    // second round.
    for (int size : {10, 1000}) {
        const QString cg = d.bill(QStringLiteral("CG"), d.s.mainWarehouse);
        const QString db = d.bill(QStringLiteral("DB"), d.s.mainWarehouse, d.s.barWarehouse);
        QList<SaleStockLine> sold;
        for (int i = 0; i < size; ++i) {
            const QString goods = QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0'));
            d.line(cg, goods, QStringLiteral("2"), QStringLiteral("3.5"));
            d.line(db, goods, QStringLiteral("1"), QStringLiteral("3.5"));
            sold << SaleStockLine{goods, d.s.barWarehouse, num(QStringLiteral("1")), num(QStringLiteral("8")),
                                  num(QStringLiteral("1"))};
        }
        // statementCount is read before and after each call, so each list holds the statements
        // that one call ran.
        qint64 n = d.db().statementCount();
        QVERIFY(d.ledger().AuditStockBill({cg, QStringLiteral("CG")}, StockDirection::In).done());
        audits << d.db().statementCount() - n;
        n = d.db().statementCount();
        QVERIFY(d.ledger().AuditTransferBill({db, QStringLiteral("DB")}).done());
        transfers << d.db().statementCount() - n;
        n = d.db().statementCount();
        QVERIFY(d.ledger().saleStockOut(sold, d.today()).done());
        sales << d.db().statementCount() - n;
    }
    // Equal counts for 10 and 1,000 lines mean no statement is run per line.
    QCOMPARE(audits.at(1), audits.at(0));
    QCOMPARE(transfers.at(1), transfers.at(0));
    QCOMPARE(sales.at(1), sales.at(0));
    // A ceiling on the purchase audit's statements, shown in the message when exceeded.
    QVERIFY2(audits.at(0) <= 12, qPrintable(QString::number(audits.at(0))));
    // P0999 appears only in the second round: 2 bought at 3.5, 1 moved to the bar and sold there.
    // The goods row keeps 2 - 1 = 1 worth 3.5, and the warehouses read 001 = 2 - 1 = 1 and 002 = 1
    // - 1 = 0.
    QCOMPARE(d.goods(QStringLiteral("P0999")), QStringLiteral("real=1 avg=3.5 buy=3.5 lower=3.5 high=3.5 cost=0 value=3.5"));
    QCOMPARE(d.warehouses(QStringLiteral("P0999")), QStringLiteral("001=1 002=0"));
}

// The log's key is unique and never null, so a row that two writers would
// both create exists once.
void TestStockPosting::logKeyIsUnique()
{
    StockDesk d;
    const QString insert = QStringLiteral("INSERT INTO CK_GoodsChangeLog (GoodsID, WarehouseID, BillType, CreateDate, "
                                          "isDbOrNlDbOrPd) VALUES ('G001', '001', 'CG', '2024-03-05', 'n')");
    // The first row goes in.
    d.db().exec(insert);
    // The same key a second time is refused.
    QVERIFY_THROWS_EXCEPTION(DbError, d.db().exec(insert));
    // A NULL warehouse is refused as well. Otherwise SQL's rule that NULLs differ would let two
    // such rows share the key.
    QVERIFY_THROWS_EXCEPTION(DbError, d.db().exec(QStringLiteral("INSERT INTO CK_GoodsChangeLog (GoodsID, WarehouseID, "
                                                                 "BillType, CreateDate) VALUES ('G001', NULL, 'CG', '2024-03-05')")));
    // Text keys compare without regard to case, as every code does.
    QVERIFY_THROWS_EXCEPTION(DbError, d.db().exec(QStringLiteral("INSERT INTO CK_GoodsChangeLog (GoodsID, WarehouseID, BillType, "
                                                                 "CreateDate, isDbOrNlDbOrPd) VALUES ('g001', '001', 'cg', "
                                                                 "'2024-03-05', 'N')")));
}

void TestStockPosting::goodsThatCannotMoveStock_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("damage"); // "row": the goods row deleted; "ratio": a purchase unit of ratio 0
    QTest::addColumn<QString>("reason");
    // The expected reason names the goods by the GoodsName written on the line below.
    QTest::newRow("purchase of goods without a goods row") << "CG" << "row" << "毛巾不在货品资料中";
    QTest::newRow("purchase by a unit of ratio 0") << "CG" << "ratio" << "毛巾的换算比例为0";
    QTest::newRow("loss of goods without a goods row") << "BS" << "row" << "毛巾不在货品资料中";
    QTest::newRow("transfer of goods without a goods row") << "DB" << "row" << "毛巾不在货品资料中";
}

// A bill that would owe its money while no stock moves (or stock with no
// goods to keep its total) is refused at the audit, naming the goods, and
// nothing is written.
void TestStockPosting::goodsThatCannotMoveStock()
{
    QFETCH(QString, kind);
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    StockDesk d;
    // Beer is stocked so that the loss and the transfer have stock to take.
    d.stock(d.s.beer, d.s.mainWarehouse, QStringLiteral("10"), QStringLiteral("2"));
    const QString id = d.bill(kind, d.s.mainWarehouse, d.s.barWarehouse);
    d.line(id, d.s.beer, QStringLiteral("4"), QStringLiteral("2"));
    // The towel line is the one damaged; the beer line beside it is sound.
    d.line(id, d.s.towel, QStringLiteral("2"), QStringLiteral("3"));
    d.db().exec(QStringLiteral("UPDATE CK_GoodsChangeDetail SET GoodsName = '毛巾' WHERE GoodsID = ?"), {d.s.towel});
    // Deleting the goods row leaves a line with no goods row to keep its total.
    if (damage == QLatin1String("row"))
        d.db().exec(QStringLiteral("DELETE FROM CK_Goods WHERE GoodsID = ?"), {d.s.towel});
    else
        d.db().exec(QStringLiteral("UPDATE CK_GoodsChangeDetail SET InToKcBL = 0, RealNumber = 0, InRealNumber = 2 "
                                   "WHERE GoodsID = ?"),
                    {d.s.towel});
    const QString before = d.snapshot();
    const StockBillHeader h{id, kind};
    const PostingResult r = kind == QLatin1String("DB")   ? d.ledger().AuditTransferBill(h)
                            : kind == QLatin1String("BS") ? d.ledger().AuditStockBill(h, StockDirection::Out)
                                                          : d.ledger().AuditStockBill(h, StockDirection::In);
    QCOMPARE(int(r.status), int(PostingResult::Status::BadLine));
    QCOMPARE(r.reason, reason);
    QCOMPARE(d.snapshot(), before);
    // The bill stays unaudited, so it can be corrected and audited later.
    QCOMPARE(d.auditFlag(id), QStringLiteral("n"));
}

// 24 bottles counted in at the cost price 5 (the bill's 120), then 12
// bought at 5 and one sold: 35 bottles at 5.0000, worth 175.
void TestStockPosting::countedStockCarriesItsCost()
{
    StockDesk d;
    const QString count = d.bill(QStringLiteral("PD"), d.s.mainWarehouse);
    d.line(count, d.s.beer, QStringLiteral("24"), QStringLiteral("5"));
    // 24 x 5 = 120. Stock-taking leaves buy, lower and high at 0.
    QVERIFY(d.ledger().AuditStockBill({count, QStringLiteral("PD")}, StockDirection::In).done());
    QCOMPARE(d.goods(d.s.beer), QStringLiteral("real=24 avg=5 buy=0 lower=0 high=0 cost=0 value=120"));
    const QString bought = d.bill(QStringLiteral("CG"), d.s.mainWarehouse);
    d.line(bought, d.s.beer, QStringLiteral("12"), QStringLiteral("5"));
    // 36 at 5 = 180, and buy, lower and high become 5.
    QVERIFY(d.ledger().AuditStockBill({bought, QStringLiteral("CG")}, StockDirection::In).done());
    // One sold at the average of 5 leaves 35 x 5 = 175.
    QVERIFY(sellOne(d, d.s.beer, d.s.mainWarehouse).done());
    QCOMPARE(d.goods(d.s.beer), QStringLiteral("real=35 avg=5 buy=5 lower=5 high=5 cost=0 value=175"));
    // The warehouse stock view must agree with the goods row on quantity, average and value.
    const QList<StockpileRow> rows = warehouseStock(d.db(), QStringLiteral("01"), d.s.mainWarehouse);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().RealNumber, num(QStringLiteral("35")));
    QCOMPARE(rows.first().NowAvgPrice, num(QStringLiteral("5")));
    QCOMPARE(rows.first().value(), num(QStringLiteral("175")));
}

// 15 cases of 24 bought for 750.00 are 360 bottles at 2.0833 worth 750.00
// (not 360 x 2.0833 = 749.988), beside 120 towels worth 300.00: 1,050.00.
// A share of the stock keeps its share of the value.
void TestStockPosting::valueKeptToTheCent()
{
    StockDesk d;
    const QString id = d.bill(QStringLiteral("CG"), d.s.mainWarehouse);
    // Inserted directly to carry the purchase unit: 15 cases at a ratio of 24 and 50 each, stored
    // as 360 units at the rounded 2.0833. The value follows the 15 x 50 = 750, not 360 x 2.0833.
    d.db().exec(QStringLiteral("INSERT INTO CK_GoodsChangeDetail (OpLsh, BillID, GoodsID, InUnitID, InToKcBL, InRealNumber, "
                               "InPrice, RealNumber, Price, AgioRate, TaxRate) VALUES (?, ?, ?, '箱', 24, 15, 50, 360, 2.0833, 1, 0)"),
                {NewGuidKey(), id, d.s.beer});
    // 120 towels at 2.5 = 300.
    d.line(id, d.s.towel, QStringLiteral("120"), QStringLiteral("2.5"));
    QVERIFY(d.ledger().AuditStockBill({id, QStringLiteral("CG")}, StockDirection::In).done());
    QCOMPARE(d.goods(d.s.beer), QStringLiteral("real=360 avg=2.0833 buy=2.0833 lower=2.0833 high=2.0833 cost=0 value=750"));
    QCOMPARE(d.log(d.s.beer), QStringLiteral("001 CG %1 n in=360/750 out=0/0 real=360/750").arg(d.today()));
    // Sums each row's value in Money and formats it with shown, which prints 1050 with no trailing
    // zeros.
    auto total = [&](const QList<StockpileRow> &rows) {
        Money sum;
        for (const StockpileRow &r : rows)
            sum += r.value();
        return shown(sum.toVariant());
    };
    QCOMPARE(total(warehouseStock(d.db(), QStringLiteral("01"), d.s.mainWarehouse)), QStringLiteral("1050"));
    // goodsStockOfType with an empty type gives the same total as the warehouse view.
    QCOMPARE(total(goodsStockOfType(d.db(), QStringLiteral("01"), QString())), QStringLiteral("1050"));

    // A third of the bottles moved to the bar: 500 and 250 of the 750.
    const QString move = d.bill(QStringLiteral("DB"), d.s.mainWarehouse, d.s.barWarehouse);
    // 120 of the 360 bottles: 750 x 120 / 360 = 250 goes to the bar. The main warehouse keeps 500
    // plus the towels' 300, which is 800.
    d.line(move, d.s.beer, QStringLiteral("120"), QStringLiteral("2.0833"));
    QVERIFY(d.ledger().AuditTransferBill({move, QStringLiteral("DB")}).done());
    const QList<StockpileRow> bar = warehouseStock(d.db(), QStringLiteral("01"), d.s.barWarehouse);
    QCOMPARE(bar.size(), 1);
    QCOMPARE(bar.first().value(), num(QStringLiteral("250")));
    QCOMPARE(total(warehouseStock(d.db(), QStringLiteral("01"), d.s.mainWarehouse)), QStringLiteral("800"));

    // One bottle sold leaves 359/360 of the value, and a loss of the rest
    // of it leaves nothing.
    QVERIFY(sellOne(d, d.s.beer, d.s.barWarehouse).done());
    QCOMPARE(d.goods(d.s.beer), QStringLiteral("real=359 avg=2.0833 buy=2.0833 lower=2.0833 high=2.0833 cost=0 value=747.9167"));
    const QString loss = d.bill(QStringLiteral("BS"), d.s.mainWarehouse);
    d.line(loss, d.s.beer, QStringLiteral("359"), QStringLiteral("2.0833"));
    // The loss of all 359 remaining leaves value 0, not a leftover cent from the rounded average.
    QVERIFY(d.ledger().AuditStockBill({loss, QStringLiteral("BS")}, StockDirection::Out).done());
    QCOMPARE(d.goods(d.s.beer), QStringLiteral("real=0 avg=2.0833 buy=2.0833 lower=2.0833 high=2.0833 cost=0 value=0"));
}

// Runs the tests without a GUI application. The .moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_GUILESS_MAIN(TestStockPosting)
#include "tst_stockposting.moc"
