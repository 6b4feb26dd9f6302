// The stock views, the bill search, the purchase and requisition reports
// and the movement summaries read what the stock holds: their figures on
// small stores built for the case, on both databases.
#include "core/Clock.h"
#include "core/OperatorSession.h"
#include "stock/BillSearch.h"
#include "stock/MovementSummary.h"
#include "stock/StockQuery.h"
#include "stock/StockViews.h"
#include "tests/stock/ReportFixture.h"

#include <QTest>
#include <QThread>
#include <atomic>
#include <functional>
#include <latch>

using namespace lumba;
using namespace lumba::stock;
using namespace lumba::test;

namespace {

// Joins each stock row as goods code, '=', quantity, separated by spaces, so a whole report
// compares as one string. An empty list gives an empty string, which the data rows use for
// "nothing listed".
QString figures(const QList<StockpileRow> &rows)
{
    QStringList out;
    for (const StockpileRow &r : rows)
        out << r.GoodsID + QLatin1Char('=') + generalNumber(r.RealNumber);
    return out.join(QLatin1Char(' '));
}

// Each search hit becomes bill:goods in the order the search returned, so the expected strings
// also check the ordering.
QString billRows(const QList<BillFindRow> &rows)
{
    QStringList out;
    for (const BillFindRow &r : rows)
        out << r.BillID + QLatin1Char(':') + r.GoodsID;
    return out.join(QLatin1Char(' '));
}

// One entry per summary row, joined by "; ", with the grouping name, the goods code and every
// money column, so a wrong total in any column fails the comparison.
QString summaryText(const QList<StockSummaryRow> &rows)
{
    QStringList out;
    for (const StockSummaryRow &r : rows) {
        // Chooses the grouping by precedence: supplier name first, then department name, then the
        // link operator. The goods-only reports leave all three empty, so their entries start
        // directly with the goods code.
        const QString group = !r.ProviderName.isEmpty()   ? r.ProviderName
                              : !r.DepartmentName.isEmpty() ? r.DepartmentName
                              : !r.LinkOperator.isEmpty()   ? r.LinkOperator
                                                            : QString();
        // For instance, 鲜达酒水/G001 q=8 g=24 a=3 t=2.7 s=23.7 avg=3. In that row avg equals g / q
        // (24 / 8 = 3), and it stays 5 for the -10 / -2 return row.
        out << QStringLiteral("%1%2 q=%3 g=%4 a=%5 t=%6 s=%7 avg=%8")
                   .arg(group.isEmpty() ? QString() : group + QLatin1Char('/'), r.GoodsID, generalNumber(r.SumRealNumber),
                        generalNumber(r.SumGoodsMoney), generalNumber(r.SumAgioMoney), generalNumber(r.SumTaxMoney),
                        generalNumber(r.BillSumMoney), generalNumber(r.AvgPrice()));
    }
    return out.join(QStringLiteral("; "));
}

QString lineText(const QList<StockLineRow> &rows)
{
    QStringList out;
    for (const StockLineRow &r : rows)
        out << QStringLiteral("%1:%2:%3:%4").arg(r.BillID, r.GoodsID, generalNumber(r.RealNumber), drawKindText(r.BillType));
    return out.join(QLatin1Char(' '));
}

// The columns other than 0 of a movement row, then the closing figures.
QString movementText(const QList<MovementRow> &rows)
{
    // Holds one short name per MovementColumn, in the enum's order. The loop below indexes this
    // array by column number, so it must be kept in step with the enum.
    static const char *names[] = {"InCg",  "InZbd", "InDb",  "InTl",    "InFdsq",  "InFddb", "OutCt",
                                  "OutNl", "OutDb", "OutXh", "OutBs",   "OutBtxs", "OutFddb", "Pd"};
    QStringList out;
    for (const MovementRow &r : rows) {
        QStringList cols;
        // Only non-zero columns are printed. A goods item with no movement in the period therefore
        // prints "pre=3  now=3", with two spaces where the joined column list is empty.
        for (int c = 0; c < int(MovementColumn::Count); ++c)
            if (!r.figures[c].isZero())
                cols << QStringLiteral("%1=%2").arg(QLatin1String(names[c]), generalNumber(r.figures[c]));
        // The closing quantity and money come from NowNumber() and NowMoney(), not from this text.
        // The expected strings therefore check the row's own arithmetic: pre 10, in 7, out 4.5 and
        // a count of -1 give now=11.5.
        out << QStringLiteral("%1 pre=%2 %3 now=%4 money=%5")
                   .arg(r.GoodsID, generalNumber(r.PreNumber), cols.join(QLatin1Char(',')), generalNumber(r.NowNumber()),
                        generalNumber(r.NowMoney()));
    }
    return out.join(QStringLiteral("; "));
}

// key=value pairs of a test row ("start=2024-03-04 kind=采购退货").
QMap<QString, QString> pairs(const QString &text)
{
    QMap<QString, QString> out;
    // Splits at spaces, so a value cannot hold a space; billSearch writes '~' instead and converts
    // it back. The key is the text before the first '=' and the value is everything after it. A
    // repeated key keeps its last value.
    for (const QString &p : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out.insert(p.section(QLatin1Char('='), 0, 0), p.section(QLatin1Char('='), 1));
    return out;
}

// A workstation in a thread of its own, on its own connection, running
// `work` once a round after every side is ready.
class ReportDesk2 : public QThread
{
public:
    using Work = std::function<void(Db &, int round)>;
    // The latch is only pointed to, not owned. It has to outlive the thread, which is why the
    // tests keep it on the stack until both wait() calls return.
    ReportDesk2(const DbParams &params, QString name, Work work, int rounds, std::latch *start)
        : m_params(params), m_name(std::move(name)), m_work(std::move(work)), m_rounds(rounds), m_start(start)
    {
    }
    // Written only inside run(). The test reads it after wait() has returned, once the thread has
    // finished.
    QString error;

protected:
    // Opens a separate connection under the given name. It then waits until every workstation
    // sharing the latch has opened its own, so the rounds really overlap instead of running one
    // after the other.
    void run() override
    {
        try {
            Db db(m_name);
            // If opening fails, open() fills `error` and the thread ends without running any
            // round.
            if (!db.open(m_params, &error))
                return;
            // The latch's count must equal the number of threads that reach this line. Both tests
            // create it with 2.
            m_start->arrive_and_wait();
            // Runs `m_work` with the round number 0, 1, … up to m_rounds - 1. The poster uses that
            // number to choose its bill.
            for (int round = 0; round < m_rounds && error.isEmpty(); ++round)
                m_work(db, round);
        } catch (const DbError &e) {
            // A DbError from opening or from any round stops the remaining rounds. Its message is
            // what the test reports through QVERIFY2.
            error = e.message();
        }
    }

private:
    DbParams m_params;
    QString m_name;
    Work m_work;
    int m_rounds;
    std::latch *m_start;
};

} // namespace

// Each test builds its stores in a fresh ReportDesk and compares the reports as text, built by the
// helpers above, so a failure shows the whole differing report.
class TestStockReports : public QObject
{
    Q_OBJECT
private slots:
    // QTest calls init before every test function, so each one starts with the LUMBA_REQUIRE_DB
    // check.
    void init() { LUMBA_REQUIRE_DB(); }
    void stockViews_data();
    void stockViews();
    void productionRootAndTrees();
    void billSearch_data();
    void billSearch();
    void purchaseReports_data();
    void purchaseReports();
    void movementSummaries_data();
    void movementSummaries();
    void oneStatementWhateverTheData();
    void twoWorkstationsAtOnce();
    void readWhileAPostingCommits();
};

// stock lists goods@warehouse=quantity rows. limits lists goods:upper:lower with null for no
// limit. type is a goods type code, empty for all. The last four columns are the expected goods
// view of branch 01, warehouse 001's view, and the alerts above and below.
void TestStockReports::stockViews_data()
{
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QString>("limits");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("goodsView");
    QTest::addColumn<QString>("warehouse001");
    QTest::addColumn<QString>("above");
    QTest::addColumn<QString>("below");
    // G001 lies only in warehouse 004, and branch 01's goods view leaves it out.
    QTest::newRow("stock only in another branch") << "G001@004=5 G002@001=3" << "" << "" << "G002=3" << "G002=3" << "" << "";
    // G001 nets 5 - 5 = 0 across two warehouses and disappears from the goods view, while G002 at
    // -2 stays. Warehouse 001 still shows its own +5.
    QTest::newRow("a sum of 0 hidden, -2 shown") << "G001@001=5 G001@002=-5 G002@002=-2" << "" << "" << "G002=-2"
                                                 << "G001=5" << "" << "";
    // The branch total 0.1 + 0.2 - 0.3 has to come out exactly zero and be hidden. Warehouse 001
    // alone still holds 0.1.
    QTest::newRow("0.1 + 0.2 - 0.3 is 0") << "G003@001=0.1 G003@002=0.2 G003@001001=-0.3" << "" << "" << ""
                                          << "G003=0.1" << "" << "";
    // Stock kept only in sub-warehouse 001001 appears in the goods view, but not in the view of
    // its parent 001.
    QTest::newRow("a parent warehouse shows its own rows only") << "G001@001001=4" << "" << "" << "G001=4" << "" << ""
                                                                << "";
    // Filtering by type 00010001 keeps G001 and drops G002. Warehouse 001's view does not filter
    // by type, so it lists both.
    QTest::newRow("a type and its sub-types") << "G001@001=1 G002@001=2" << "" << "00010001" << "G001=1"
                                              << "G001=1 G002=2" << "" << "";
    // An upper limit of 10 with stock of exactly 10 is not an alert, while 11 is. G003 at 1 under
    // a lower limit of 5 is below.
    QTest::newRow("above and below, equal not") << "G001@001=10 G002@001=11 G003@002=1" << "G001:10:null G002:10:null G003:null:5"
                                                << "" << "G001=10 G002=11 G003=1" << "G001=10 G002=11" << "G002=11"
                                                << "G003=1";
    // A goods item with limits but no stock rows, such as G002 under a lower limit of 5, produces
    // no alert. Null limits produce none either.
    QTest::newRow("empty limits and goods without rows") << "G001@001=3" << "G001:null:null G002:null:5 G003:2:null" << ""
                                                         << "G001=3" << "G001=3" << "" << "";
    // The alert sums 11 in warehouse 004 and 1 in 001 to 12, which is above the limit of 10. The
    // branch-01 views still show only 1.
    QTest::newRow("the alerts count every branch") << "G001@004=11 G001@001=1" << "G001:10:null" << "" << "G001=1"
                                                   << "G001=1" << "G001=12" << "";
    // 0.1 + 0.2 has to equal the limit 0.3 exactly, so it is neither above nor below.
    QTest::newRow("a sum on the limit after rounding") << "G003@001=0.1 G003@002=0.2" << "G003:0.3:0.3" << ""
                                                       << "G003=0.3" << "G003=0.1" << "" << "";
}

void TestStockReports::stockViews()
{
    QFETCH(QString, stock);
    QFETCH(QString, limits);
    QFETCH(QString, type);
    QFETCH(QString, goodsView);
    QFETCH(QString, warehouse001);
    QFETCH(QString, above);
    QFETCH(QString, below);
    ReportDesk d;
    d.stockRows(stock);
    d.limits(limits);
    // Branch "01" with an empty type lists all goods of the branch; a type code narrows the list
    // to that type and its sub-types.
    const QList<StockpileRow> goods = goodsStockOfType(d.db(), QStringLiteral("01"), type);
    QCOMPARE(figures(goods), goodsView);
    // The value is the quantity at the moving average now.
    for (const StockpileRow &r : goods)
        QCOMPARE(r.value(), r.NowAvgPrice.times(r.RealNumber));
    QCOMPARE(figures(warehouseStock(d.db(), QStringLiteral("01"), d.s.mainWarehouse)), warehouse001);
    // stockAlerts takes no branch, and the data rows show that it sums every branch.
    const StockAlerts alerts = stockAlerts(d.db());
    QCOMPARE(figures(alerts.above), above);
    QCOMPARE(figures(alerts.below), below);
}

void TestStockReports::productionRootAndTrees()
{
    ReportDesk d;
    // Adds two production warehouses, one for branch 01 and one for branch 02, so the trees and
    // the branch filter can be checked against both.
    d.db().exec(QStringLiteral("INSERT INTO CK_Warehouse (WarehouseID, WarehouseName, HotelID, isProducePartCK) VALUES "
                               "('CP01', '吧台出品', '01', 'y'), ('CP02', '外店出品', '02', 'y')"));
    d.stockRows(QStringLiteral("G001@CP01=2 G001@CP02=3"));
    // Prints each node as key<parent. The parent is the list index of the parent node and -1 marks
    // the root: 001001<1 points at the second node, 001.
    const auto keys = [](const QList<TreeNode> &nodes) {
        QStringList out;
        for (const TreeNode &n : nodes)
            out << QStringLiteral("%1<%2").arg(n.key).arg(n.parent);
        return out.join(QLatin1Char(' '));
    };
    // Every production warehouse of every branch, under their own root.
    QCOMPARE(keys(withProductionRoot(d.db(), {})), QStringLiteral("CPBM<-1 CP01<0 CP02<0"));
    // A production warehouse of another branch lists nothing.
    QCOMPARE(figures(warehouseStock(d.db(), QStringLiteral("01"), QStringLiteral("CP01"))), QStringLiteral("G001=2"));
    // CP02 belongs to branch 02, so asking for it under branch 01 returns nothing, even though it
    // holds 3.
    QCOMPARE(figures(warehouseStock(d.db(), QStringLiteral("01"), QStringLiteral("CP02"))), QString());
    // Every warehouse of every branch under "按仓库分类"; the production
    // warehouses' codes are of no level.
    QCOMPARE(keys(allWarehousesTree(d.db())), QStringLiteral("CK<-1 001<0 001001<1 002<0 003<0 004<0"));
    // The root of the warehouse tree carries the fixed caption, and CP01 and CP02 appear nowhere
    // in that tree.
    QCOMPARE(allWarehousesTree(d.db()).first().text, QStringLiteral("按仓库分类"));
}

void TestStockReports::billSearch_data()
{
    QTest::addColumn<QString>("conditions");
    QTest::addColumn<QString>("expected");
    // The expected strings run by bill and then by goods code. B8's lines were added as G112,
    // G006, 1201, G005, yet they are listed 1201, G005, G006, G112. B6 (the day before) and B7 (no
    // lines) never appear.
    QTest::newRow("dates only: every line of every bill of the day")
        << "" << "B1:G001 B1:G002 B1:G003 B2:G002 B3:G001 B4:G001 B5:G003 B8:1201 B8:G005 B8:G006 B8:G112 B9:G001";
    QTest::newRow("one bill's three lines") << "bill=B1" << "B1:G001 B1:G002 B1:G003";
    // Matching is on the start of the code or the name: 1201 and 12年陈酿 match, while 陈酿12年 and G112
    // contain 12 only later and do not.
    QTest::newRow("12 begins a code or a name") << "goods=12" << "B8:1201 B8:G005";
    // A '%' typed by the user must not act as a wildcard, so it matches nothing.
    QTest::newRow("a % is only a percent sign") << "goods=%" << "";
    // The one kind name selects both FDBR (B4) and FDBC (B5).
    QTest::newRow("分店调拨 is both codes") << "kind=分店调拨" << "B4:G001 B5:G003";
    // An unknown kind name applies no kind filter, giving the same result as the dates-only row.
    QTest::newRow("a kind name not in the list is every kind") << "kind=其他" << "B1:G001 B1:G002 B1:G003 B2:G002 B3:G001 B4:G001 B5:G003 B8:1201 B8:G005 B8:G006 B8:G112 B9:G001";
    // B2 has CP1 as its warehouse and B3 has it as the target of a transfer; both are found.
    QTest::newRow("出品部 is the warehouse or the target") << "producePart=CP1" << "B2:G002 B3:G001";
    QTest::newRow("pending bills only") << "status=pending" << "B2:G002";
    // The start moves to the day before, which brings in B6. Only B2 is pending, and neither it
    // nor the other kinds' bills appear.
    QTest::newRow("audited bills of two days") << "start=2024-03-04 status=audited kind=采购单"
                                                << "B1:G001 B1:G002 B1:G003 B6:G001 B8:1201 B8:G005 B8:G006 B8:G112 B9:G001";
    // The supplier code contains a quote. It is matched as an ordinary character and finds B9
    // only.
    QTest::newRow("a supplier with a quote") << "provider=P'01" << "B9:G001";
    // The '~' marks become spaces, so the auditor is passed as " 张三 ". It still matches B1's 张三,
    // together with YS-1.
    QTest::newRow("an auditor and a supplier's number, trimmed") << "auditor=~张三~ ys=YS-1" << "B1:G001 B1:G002 B1:G003";
    // Only goods whose type is exactly 0001 match; beer, which is in the sub-type, is missing from
    // every bill.
    QTest::newRow("the goods type as it is, not its sub-types") << "type=0001" << "B1:G002 B1:G003 B2:G002 B5:G003 B8:1201 B8:G005 B8:G006 B8:G112";
    // A start after the end matches nothing.
    QTest::newRow("a start after the end") << "start=2024-03-06" << "";
}

void TestStockReports::billSearch()
{
    QFETCH(QString, conditions);
    QFETCH(QString, expected);
    ReportDesk d;
    // Codes and names chosen to test prefix matching: 1201 and 12年陈酿 begin with 12, while 陈酿12年
    // and G112 only contain it.
    d.goodsItem(QStringLiteral("1201"), QStringLiteral("矿泉水"));
    d.goodsItem(QStringLiteral("G005"), QStringLiteral("12年陈酿"));
    d.goodsItem(QStringLiteral("G006"), QStringLiteral("陈酿12年"));
    d.goodsItem(QStringLiteral("G112"), QStringLiteral("毛毯"));
    // Every bill except B6 is dated on this day, which is also the default for both ends of the
    // search.
    const QString today = QStringLiteral("2024-03-05");
    // B1 is the only bill carrying a supplier number and an auditor, so the auditor/number row can
    // only match its three lines.
    d.header(QStringLiteral("B1"), QStringLiteral("CG"), today,
             QStringLiteral("ProviderID=") + d.m.drinkSupplier + QStringLiteral(" YsBillID=YS-1 Auditor=张三 WarehouseID=001"));
    for (const QString &g : {d.s.beer, d.s.towel, d.s.oil})
        d.billLine(QStringLiteral("B1"), g, QStringLiteral("1"), QStringLiteral("2"));
    // B2 is the only bill marked as not audited, and the only one in warehouse CP1.
    d.header(QStringLiteral("B2"), QStringLiteral("NL"), today, QStringLiteral("isAudit=n WarehouseID=CP1"));
    d.billLine(QStringLiteral("B2"), d.s.towel, QStringLiteral("1"), QStringLiteral("2"));
    d.header(QStringLiteral("B3"), QStringLiteral("DB"), today, QStringLiteral("WarehouseID=001 InWarehouseID=CP1"));
    d.billLine(QStringLiteral("B3"), d.s.beer, QStringLiteral("1"), QStringLiteral("2"));
    // B4 and B5 use the two codes that the single kind name 分店调拨 has to cover.
    d.header(QStringLiteral("B4"), QStringLiteral("FDBR"), today);
    d.billLine(QStringLiteral("B4"), d.s.beer, QStringLiteral("1"), QStringLiteral("2"));
    d.header(QStringLiteral("B5"), QStringLiteral("FDBC"), today);
    d.billLine(QStringLiteral("B5"), d.s.oil, QStringLiteral("1"), QStringLiteral("2"));
    d.header(QStringLiteral("B6"), QStringLiteral("CG"), QStringLiteral("2024-03-04"));
    d.billLine(QStringLiteral("B6"), d.s.beer, QStringLiteral("1"), QStringLiteral("2"));
    d.header(QStringLiteral("B7"), QStringLiteral("CG"), today); // no lines
    d.header(QStringLiteral("B8"), QStringLiteral("CG"), today);
    // Lines are added out of code order, so the expected strings also check that results are
    // sorted.
    for (const QString &g : {QStringLiteral("G112"), QStringLiteral("G006"), QStringLiteral("1201"), QStringLiteral("G005")})
        d.billLine(QStringLiteral("B8"), g, QStringLiteral("1"), QStringLiteral("2"));
    // The quote is doubled inside the SQL literal, so the stored supplier code and name each
    // contain a single quote.
    d.db().exec(QStringLiteral("INSERT INTO CK_Provider (ProviderID, ProviderName) VALUES ('P''01', 'O''Brien')"));
    d.header(QStringLiteral("B9"), QStringLiteral("CG"), today, QStringLiteral("ProviderID=P'01"));
    d.billLine(QStringLiteral("B9"), d.s.beer, QStringLiteral("1"), QStringLiteral("2"));

    const QMap<QString, QString> p = pairs(conditions);
    BillFindConditions c;
    // Missing start and end default to today, so an empty condition string searches one day.
    c.startDate = p.value(QStringLiteral("start"), today);
    c.endDate = p.value(QStringLiteral("end"), today);
    c.goodsText = p.value(QStringLiteral("goods"));
    c.goodsTypeID = p.value(QStringLiteral("type"));
    c.providerID = p.value(QStringLiteral("provider"));
    c.producePartID = p.value(QStringLiteral("producePart"));
    c.auditor = p.value(QStringLiteral("auditor")).replace(QLatin1Char('~'), QLatin1Char(' '));
    c.ysBillID = p.value(QStringLiteral("ys"));
    c.billID = p.value(QStringLiteral("bill"));
    c.kindName = p.value(QStringLiteral("kind"));
    const QString status = p.value(QStringLiteral("status"));
    // Any status text other than pending or audited means all statuses, including an absent one.
    c.status = status == QLatin1String("pending")   ? BillFindConditions::Status::Pending
               : status == QLatin1String("audited") ? BillFindConditions::Status::Audited
                                                    : BillFindConditions::Status::All;
    QCOMPARE(billRows(findStockBills(d.db(), c)), expected);
}

void TestStockReports::purchaseReports_data()
{
    // report is either a StockQueryKind name or drill:kind:key:goods, where P1 and P2 stand for
    // the two suppliers. filters uses the key=value syntax that pairs() reads.
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("filters");
    QTest::addColumn<QString>("expected");
    // 鲜达酒水 (P1): 10 beer at 3 less 10 % plus 10 % tax, 5 towels at 2,
    // 2 beer delivered at 3, 4 beer returned at 3, 1 towel delivered to a
    // department; 洁美日化 (P2): 2 oil returned at 5, one towel bought and
    // returned; an unaudited purchase of 100 beer never counts.
    QTest::newRow("suppliers: purchases and deliveries less returns")
        << "GoodsByProvider" << ""
        << "鲜达酒水/G001 q=8 g=24 a=3 t=2.7 s=23.7 avg=3; 鲜达酒水/G002 q=6 g=12 a=0 t=0 s=12 avg=2; "
           "洁美日化/G003 q=-2 g=-10 a=0 t=0 s=-10 avg=5";
    // The supplier row traces as follows. G001 for 鲜达酒水 is 10 + 2 - 4 = 8 units at 3, so g=24, a=3
    // and t=2.7, with s = 24 - 3 + 2.7 = 23.7. C4's 100 are unaudited and left out. 洁美日化's towel
    // was bought and returned, nets 0, and is dropped.
    QTest::newRow("goods: returns only") << "GoodsByGoods" << "kind=采购退货"
                                         << "G001 q=-4 g=-12 a=0 t=0 s=-12 avg=3; G002 q=-1 g=-2 a=0 t=0 s=-2 avg=2; "
                                            "G003 q=-2 g=-10 a=0 t=0 s=-10 avg=5";
    // Here C2's delivery is left out, while C7's towel from the other supplier adds to C1's five,
    // giving G002 q=6.
    QTest::newRow("goods: purchases only") << "GoodsByGoods" << "kind=采购入库"
                                           << "G001 q=10 g=30 a=3 t=2.7 s=29.7 avg=3; G002 q=6 g=12 a=0 t=0 s=12 avg=2";
    // Type 0001 includes sub-type 00010001, which holds G001.
    QTest::newRow("goods: a type and its sub-types") << "GoodsByGoods" << "type=0001"
                                                     << "G001 q=8 g=24 a=3 t=2.7 s=23.7 avg=3; G002 q=6 g=12 a=0 t=0 s=12 avg=2; "
                                                        "G003 q=-2 g=-10 a=0 t=0 s=-10 avg=5";
    QTest::newRow("goods: the sub-type only") << "GoodsByGoods" << "type=00010001"
                                              << "G001 q=8 g=24 a=3 t=2.7 s=23.7 avg=3";
    // With start on the day before, C6's 3 oil minus C5's 2 returned gives q=1. The towel still
    // nets 0 and is not listed.
    QTest::newRow("suppliers: two days") << "GoodsByProvider" << "start=2024-03-04 provider=洁美日化"
                                         << "洁美日化/G003 q=1 g=5 a=0 t=0 s=5 avg=5";
    // The quote is part of the name, so it matches no supplier and the report is empty rather than
    // failing.
    QTest::newRow("suppliers: a quote is a character") << "GoodsByProvider" << "provider=鲜达'酒水" << "";
    QTest::newRow("suppliers: a start after the end") << "GoodsByProvider" << "start=2024-03-06" << "";
    // Each line keeps its own positive quantity with its kind. N4 is listed because it carries
    // P1's supplier; C4 (unaudited) and C6 (another day) are not.
    QTest::newRow("supplier lines: every kind, returns positive")
        << "GoodsDetailByProvider" << ""
        << "C1:G001:10:CG C1:G002:5:CG C2:G001:2:直拨单 C3:G001:4:CT C5:G003:2:CT C7:G002:1:CG C8:G002:1:CT N4:G002:1:直拨单";
    QTest::newRow("goods lines: deliveries only") << "GoodsDetailByGoods" << "kind=直拨入库"
                                                  << "C2:G001:2:直拨单 N4:G002:1:直拨单";
    // D1's 6 drawn (N1) and 6 returned (N2) cancel, so 前厅部 is not listed. 后厨 gets N3's 3 plus N4's
    // 1, and N5 is not counted, which leaves q=4.
    QTest::newRow("departments: a return nets a requisition out") << "DrawByDeptment" << ""
                                                                  << "后厨/G002 q=4 g=8 a=0 t=0 s=8 avg=2";
    QTest::newRow("persons: departments of the HR tree only") << "DrawByPerson" << ""
                                                              << "王五/G002 q=4 g=8 a=0 t=0 s=8 avg=2";
    // D1 is selected, but its requisition and return cancel, so the report is empty.
    QTest::newRow("departments: one department") << "DrawByDeptment" << "department=D1" << "";
    QTest::newRow("a supplier's drill-down") << "drill:ProviderGoods:P1:G001" << ""
                                             << "C1:G001:10:CG C2:G001:2:直拨单 C3:G001:4:CT";
    // The rows are listed C6 before C5, so the earlier day comes first even though C5 has the
    // lower bill number.
    QTest::newRow("the drill-down of the queried period") << "drill:ProviderGoods:P2:G003" << "start=2024-03-04"
                                                          << "C6:G003:3:CG C5:G003:2:CT";
    QTest::newRow("a department's drill-down shows the return") << "drill:DepartmentGoods:D1:G001" << ""
                                                                << "N1:G001:6:领料单 N2:G001:6:退料单";
    // 王五's lines include N5, which is left out of the person summary, because the drill-down takes
    // the person and the goods only.
    QTest::newRow("a person's drill-down whatever the department")
        << "drill:PersonGoods:王五:G002" << "" << "N3:G002:3:领料单 N4:G002:1:直拨单 N5:G002:1:退料单";
}

void TestStockReports::purchaseReports()
{
    QFETCH(QString, report);
    QFETCH(QString, filters);
    QFETCH(QString, expected);
    ReportDesk d;
    const QString today = QStringLiteral("2024-03-05");
    const QString p1 = QStringLiteral("ProviderID=%1 ProviderName=鲜达酒水").arg(d.m.drinkSupplier);
    const QString p2 = QStringLiteral("ProviderID=%1 ProviderName=洁美日化").arg(d.m.soapSupplier);
    d.header(QStringLiteral("C1"), QStringLiteral("CG"), today, p1);
    d.billLine(QStringLiteral("C1"), d.s.beer, QStringLiteral("10"), QStringLiteral("3"), QStringLiteral("0.9"), QStringLiteral("0.1"));
    d.billLine(QStringLiteral("C1"), d.s.towel, QStringLiteral("5"), QStringLiteral("2"));
    d.header(QStringLiteral("C2"), QStringLiteral("ZBD"), today, p1);
    d.billLine(QStringLiteral("C2"), d.s.beer, QStringLiteral("2"), QStringLiteral("3"));
    d.header(QStringLiteral("C3"), QStringLiteral("CT"), today, p1);
    d.billLine(QStringLiteral("C3"), d.s.beer, QStringLiteral("4"), QStringLiteral("3"));
    // C4 repeats C1's supplier and beer but is not audited, so every expected total shows that it
    // is left out.
    d.header(QStringLiteral("C4"), QStringLiteral("CG"), today, p1 + QStringLiteral(" isAudit=n"));
    d.billLine(QStringLiteral("C4"), d.s.beer, QStringLiteral("100"), QStringLiteral("3"));
    d.header(QStringLiteral("C5"), QStringLiteral("CT"), today, p2);
    d.billLine(QStringLiteral("C5"), d.s.oil, QStringLiteral("2"), QStringLiteral("5"));
    d.header(QStringLiteral("C6"), QStringLiteral("CG"), QStringLiteral("2024-03-04"), p2);
    d.billLine(QStringLiteral("C6"), d.s.oil, QStringLiteral("3"), QStringLiteral("5"));
    d.header(QStringLiteral("C7"), QStringLiteral("CG"), today, p2);
    d.billLine(QStringLiteral("C7"), d.s.towel, QStringLiteral("1"), QStringLiteral("2"));
    d.header(QStringLiteral("C8"), QStringLiteral("CT"), today, p2);
    d.billLine(QStringLiteral("C8"), d.s.towel, QStringLiteral("1"), QStringLiteral("2"));
    const QString d1 = QStringLiteral("DepartmentSN=D1 DepartmentName=前厅部 LinkOperator=李四");
    const QString d2 = QStringLiteral("DepartmentSN=D2 DepartmentName=后厨 LinkOperator=王五");
    // N1 to N4 carry isProduce=HRBM and N5 carries CPBM, the flag that separates them in the
    // department and person summaries.
    d.header(QStringLiteral("N1"), QStringLiteral("NL"), today, d1 + QStringLiteral(" isProduce=HRBM"));
    d.billLine(QStringLiteral("N1"), d.s.beer, QStringLiteral("6"), QStringLiteral("3"));
    d.header(QStringLiteral("N2"), QStringLiteral("TL"), today, d1 + QStringLiteral(" isProduce=HRBM"));
    d.billLine(QStringLiteral("N2"), d.s.beer, QStringLiteral("6"), QStringLiteral("3"));
    d.header(QStringLiteral("N3"), QStringLiteral("NL"), today, d2 + QStringLiteral(" isProduce=HRBM"));
    d.billLine(QStringLiteral("N3"), d.s.towel, QStringLiteral("3"), QStringLiteral("2"));
    d.header(QStringLiteral("N4"), QStringLiteral("ZBD"), today, d2 + QStringLiteral(" isProduce=HRBM ") + p1);
    d.billLine(QStringLiteral("N4"), d.s.towel, QStringLiteral("1"), QStringLiteral("2"));
    d.header(QStringLiteral("N5"), QStringLiteral("TL"), today, d2 + QStringLiteral(" isProduce=CPBM"));
    d.billLine(QStringLiteral("N5"), d.s.towel, QStringLiteral("1"), QStringLiteral("2"));

    const QMap<QString, QString> p = pairs(filters);
    StockQueryFilters f;
    f.startDate = p.value(QStringLiteral("start"), today);
    f.endDate = p.value(QStringLiteral("end"), today);
    f.kindText = p.value(QStringLiteral("kind"));
    f.goodsTypeID = p.value(QStringLiteral("type"));
    f.providerName = p.value(QStringLiteral("provider"));
    f.departmentSN = p.value(QStringLiteral("department"));
    // Drill-downs bypass buildStockQuery: the query comes from drillDownQuery with the key
    // resolved to a real supplier code.
    if (report.startsWith(QLatin1String("drill:"))) {
        const QStringList parts = report.split(QLatin1Char(':'));
        const QMap<QString, StockDrillDown> kinds{{QStringLiteral("ProviderGoods"), StockDrillDown::ProviderGoods},
                                                  {QStringLiteral("DepartmentGoods"), StockDrillDown::DepartmentGoods},
                                                  {QStringLiteral("PersonGoods"), StockDrillDown::PersonGoods}};
        QString key = parts.at(2);
        if (key == QLatin1String("P1"))
            key = d.m.drinkSupplier;
        else if (key == QLatin1String("P2"))
            key = d.m.soapSupplier;
        QCOMPARE(lineText(runStockLines(d.db(), drillDownQuery(kinds.value(parts.at(1)), f.startDate, f.endDate, key,
                                                               parts.at(3)))),
                 expected);
        return;
    }
    // stockQueryKindFromText returns an optional; the QVERIFY fails the row on any report name
    // that is not a known kind.
    const std::optional<StockQueryKind> kind = stockQueryKindFromText(report);
    QVERIFY(kind);
    const StockQuery q = buildStockQuery(*kind, f);
    // The query has to carry the filter dates unchanged, since the statement's parameters are
    // bound from them.
    QCOMPARE(q.startDate, f.startDate);
    QCOMPARE(q.endDate, f.endDate);
    // The statement carries no typed value in its text.
    QVERIFY(!q.sql.contains(QLatin1Char('\'') + f.providerName) || f.providerName.isEmpty());
    // Summary kinds return grouped rows and the rest return one row per bill line, so each kind is
    // printed with its own helper.
    if (isSummaryKind(*kind))
        QCOMPARE(summaryText(runStockSummary(d.db(), q)), expected);
    else
        QCOMPARE(lineText(runStockLines(d.db(), q)), expected);
}

void TestStockReports::movementSummaries_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("expected");
    // Beer (average 2): 10 bought in February into 001; in March 5 bought,
    // 2 moved from 001 to 001001, a stock-taking loss of 1, 1 sold at the
    // desk and 0.5 in recipes, 1 drawn by a production department, 4 bought
    // into 002. Towels: 3 bought in February. Oil: 7 bought into 003.
    QTest::newRow("a warehouse with its sub-warehouse: a transfer in both columns")
        << "ck" << "001" << "2024-03-01" << "2024-03-05"
        << "G001 pre=10 InCg=5,InDb=2,OutNl=1,OutDb=2,OutBtxs=1.5,Pd=-1 now=11.5 money=23; G002 pre=3  now=3 money=0";
    QTest::newRow("the sub-warehouse alone") << "ck" << "001001" << "2024-03-01" << "2024-03-05"
                                             << "G001 pre=0 InDb=2 now=2 money=4";
    QTest::newRow("only earlier rows: the opening is the closing")
        << "ck" << "001" << "2024-03-06" << "2024-03-31" << "G001 pre=11.5  now=11.5 money=23; G002 pre=3  now=3 money=0";
    QTest::newRow("a start after the end") << "ck" << "001" << "2024-03-06" << "2024-03-05"
                                           << "G001 pre=11.5  now=11.5 money=23; G002 pre=3  now=3 money=0";
    QTest::newRow("a start after the end counts nothing after the start")
        << "ck" << "001" << "2024-03-03" << "2024-03-01" << "G001 pre=15  now=15 money=30; G002 pre=3  now=3 money=0";
    QTest::newRow("the warehouse root matches nothing") << "ck" << "CK" << "2024-03-01" << "2024-03-05" << "";
    QTest::newRow("goods: no transfers, no production department's requisition")
        << "jxc" << "0001" << "2024-03-01" << "2024-03-05"
        << "G001 pre=10 InCg=9,OutBtxs=1.5,Pd=-1 now=16.5 money=33; G002 pre=3  now=3 money=0; G003 pre=0 InCg=7 now=7 money=0";
    QTest::newRow("goods: the opening counts them") << "jxc" << "00010001" << "2024-03-06" << "2024-03-31"
                                                    << "G001 pre=15.5  now=15.5 money=31";
    QTest::newRow("the goods type root matches nothing") << "jxc" << "HPLB" << "2024-03-01" << "2024-03-05" << "";
}

void TestStockReports::movementSummaries()
{
    QFETCH(QString, report);
    QFETCH(QString, key);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, expected);
    ReportDesk d;
    // Only beer gets an average price of 2, so its money is the closing quantity × 2 (11.5 → 23).
    // The expected money for towels and oil is 0.
    d.db().exec(QStringLiteral("UPDATE CK_Goods SET NowAvgPrice = 2 WHERE GoodsID = ?"), {d.s.beer});
    d.logRow(d.s.beer, QStringLiteral("001"), QStringLiteral("CG"), QStringLiteral("2024-02-20"), QStringLiteral("10"), QStringLiteral("0"));
    d.logRow(d.s.beer, QStringLiteral("001"), QStringLiteral("CG"), QStringLiteral("2024-03-02"), QStringLiteral("5"), QStringLiteral("0"));
    // The two DB rows are the two ends of one transfer: 2 into 001001 and 2 out of 001. A report
    // over 001 and its sub-warehouse therefore shows both InDb=2 and OutDb=2.
    d.logRow(d.s.beer, QStringLiteral("001001"), QStringLiteral("DB"), QStringLiteral("2024-03-03"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("y"));
    d.logRow(d.s.beer, QStringLiteral("001"), QStringLiteral("DB"), QStringLiteral("2024-03-03"), QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("y"));
    // A stock-taking row carries -1 as incoming, and the report shows it as Pd=-1.
    d.logRow(d.s.beer, QStringLiteral("001"), QStringLiteral("PD"), QStringLiteral("2024-03-04"), QStringLiteral("-1"), QStringLiteral("0"));
    d.logRow(d.s.beer, QStringLiteral("001"), QStringLiteral("BTXS"), QStringLiteral("2024-03-04"), QStringLiteral("0"), QStringLiteral("1"));
    // This recipe use of 0.5 is added to the desk sale of 1, giving OutBtxs=1.5 in the expected
    // rows.
    d.logRow(d.s.beer, QStringLiteral("001"), QStringLiteral("CPBHS"), QStringLiteral("2024-03-05"), QStringLiteral("0"), QStringLiteral("0.5"));
    d.logRow(d.s.beer, QStringLiteral("001"), QStringLiteral("NL"), QStringLiteral("2024-03-05"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("y"));
    d.logRow(d.s.beer, QStringLiteral("002"), QStringLiteral("CG"), QStringLiteral("2024-03-03"), QStringLiteral("4"), QStringLiteral("0"));
    d.logRow(d.s.towel, QStringLiteral("001"), QStringLiteral("CG"), QStringLiteral("2024-02-10"), QStringLiteral("3"), QStringLiteral("0"));
    d.logRow(d.s.oil, QStringLiteral("003"), QStringLiteral("CG"), QStringLiteral("2024-03-03"), QStringLiteral("7"), QStringLiteral("0"));
    // "ck" reports one warehouse and its sub-warehouses; anything else reports a goods type
    // through goodsMovements.
    const QList<MovementRow> rows = report == QLatin1String("ck") ? warehouseMovements(d.db(), key, start, end)
                                                                   : goodsMovements(d.db(), key, start, end);
    QCOMPARE(movementText(rows), expected);
}

void TestStockReports::oneStatementWhateverTheData()
{
    // A report reads the log, the bills or the stock rows in one statement,
    // for one goods item as for many, for a day as for a year.
    ReportDesk d;
    // Resets the counters and then runs the reports, so the fixture's own inserts are never
    // counted.
    const auto statements = [&](const std::function<void()> &run) {
        d.db().resetCounts();
        run();
        return d.db().statementCount();
    };
    // Five report calls. buildStockQuery is expected to run no statement, since the total is
    // compared with 5.
    const auto all = [&] {
        warehouseMovements(d.db(), QStringLiteral("001"), QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
        goodsMovements(d.db(), QStringLiteral("0001"), QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
        goodsStockOfType(d.db(), QStringLiteral("01"), QString());
        stockAlerts(d.db());
        StockQueryFilters f;
        f.startDate = QStringLiteral("2024-01-01");
        f.endDate = QStringLiteral("2024-12-31");
        runStockSummary(d.db(), buildStockQuery(StockQueryKind::GoodsByProvider, f));
    };
    const qint64 few = statements(all);
    QCOMPARE(few, qint64(5));
    // Adds 60 goods, each with a stock row, twelve monthly log rows and a bill. If the number of
    // statements grew with the data, the second count would exceed 5.
    for (int i = 0; i < 60; ++i) {
        const QString g = QStringLiteral("X%1").arg(i, 3, 10, QLatin1Char('0'));
        d.goodsItem(g, g);
        d.stockRows(g + QStringLiteral("@001=1"));
        for (int m = 1; m <= 12; ++m)
            d.logRow(g, QStringLiteral("001"), QStringLiteral("CG"), QStringLiteral("2024-%1-01").arg(m, 2, 10, QLatin1Char('0')),
                     QStringLiteral("1"), QStringLiteral("0"));
        const QString bill = QStringLiteral("Y%1").arg(i);
        d.header(bill, QStringLiteral("CG"), QStringLiteral("2024-06-01"),
                 QStringLiteral("ProviderID=") + d.m.drinkSupplier);
        d.billLine(bill, g, QStringLiteral("1"), QStringLiteral("1"));
    }
    QCOMPARE(statements(all), few);
}

void TestStockReports::twoWorkstationsAtOnce()
{
    // Two managers run the warehouse summary for different warehouses and
    // periods at the same moment, many times: each sees exactly its own.
    ReportDesk d;
    // Day n brings n beer into 001 and takes 1 towel out of 002 as BS, giving each warehouse a
    // distinct figure for every date range.
    for (int day = 1; day <= 20; ++day) {
        const QString date = QStringLiteral("2024-03-%1").arg(day, 2, 10, QLatin1Char('0'));
        d.logRow(d.s.beer, QStringLiteral("001"), QStringLiteral("CG"), date, QString::number(day), QStringLiteral("0"));
        d.logRow(d.s.towel, QStringLiteral("002"), QStringLiteral("BS"), date, QStringLiteral("0"), QStringLiteral("1"));
    }
    // The expected texts are computed on the main connection before any thread starts, so both
    // threads have a known answer.
    const QString mainExpected = movementText(warehouseMovements(d.db(), QStringLiteral("001"), QStringLiteral("2024-03-05"),
                                                                 QStringLiteral("2024-03-10")));
    const QString barExpected = movementText(warehouseMovements(d.db(), QStringLiteral("002"), QStringLiteral("2024-03-11"),
                                                                QStringLiteral("2024-03-20")));
    // For 001 from the 5th to the 10th, the opening is 1+2+3+4 = 10, the purchases are 5+…+10 =
    // 45, and 10 + 45 = 55.
    QCOMPARE(mainExpected, QStringLiteral("G001 pre=10 InCg=45 now=55 money=0"));
    // Ten earlier days of one towel each give -10; the ten days in the range take 10 more, ending
    // at -20.
    QCOMPARE(barExpected, QStringLiteral("G002 pre=-10 OutBs=10 now=-20 money=0"));
    std::atomic<int> wrong{0};
    // The inner lambda copies its four strings because the arguments are temporaries that end
    // before the threads run; only the counter `wrong` is shared by reference.
    const auto run = [&](const QString &warehouse, const QString &start, const QString &end, const QString &expected) {
        return [&wrong, warehouse, start, end, expected](Db &db, int) {
            if (movementText(warehouseMovements(db, warehouse, start, end)) != expected)
                ++wrong;
        };
    };
    std::latch start(2);
    ReportDesk2 a(d.t.params(), QStringLiteral("manager-a"),
                  run(QStringLiteral("001"), QStringLiteral("2024-03-05"), QStringLiteral("2024-03-10"), mainExpected), 60,
                  &start);
    ReportDesk2 b(d.t.params(), QStringLiteral("manager-b"),
                  run(QStringLiteral("002"), QStringLiteral("2024-03-11"), QStringLiteral("2024-03-20"), barExpected), 60,
                  &start);
    a.start();
    b.start();
    // Each wait allows two minutes; a thread still running after that fails the test.
    QVERIFY(a.wait(120000) && b.wait(120000));
    QVERIFY2(a.error.isEmpty(), qPrintable(a.error));
    QVERIFY2(b.error.isEmpty(), qPrintable(b.error));
    QCOMPARE(wrong.load(), 0);
}

void TestStockReports::readWhileAPostingCommits()
{
    // A purchase of beer and towels is audited again and again while the
    // summary is read: every read sees each audit wholly or not at all, so
    // the two goods always show the same quantity bought.
    ReportDesk d;
    const int rounds = 30;
    QStringList bills;
    for (int i = 0; i < rounds; ++i) {
        // Thirty CG bills, each with one beer and one towel. Audit n is complete only if both
        // lines are booked, which is how torn reads are detected.
        const QString id = d.bill(QStringLiteral("CG"), d.s.mainWarehouse);
        d.line(id, d.s.beer, QStringLiteral("1"), QStringLiteral("2"));
        d.line(id, d.s.towel, QStringLiteral("1"), QStringLiteral("1"));
        bills << id;
    }
    std::atomic<int> torn{0}, reads{0};
    std::atomic<bool> posting{true};
    // The session is copied before the threads start, and the poster's lambda captures this copy
    // by reference.
    const OperatorSession session = d.ws.ctx->session;
    std::latch start(2);
    ReportDesk2 poster(d.t.params(), QStringLiteral("poster"),
                       [&](Db &db, int round) {
                           // Each round builds its own clock and ledger on the thread's
                           // connection, so the audit commits through that connection, not the
                           // fixture's.
                           FixedClock clock;
                           StockLedger ledger(db, session, clock);
                           // A refused audit is thrown as a DbError, which ends the poster thread
                           // with "audit refused" in its error.
                           if (!ledger.AuditStockBill({bills.at(round), QStringLiteral("CG")}, StockDirection::In).done())
                               throw DbError(QStringLiteral("audit refused"));
                           // Set only after the last audit, so the reader's final pass sees every
                           // audit committed.
                           if (round == rounds - 1)
                               posting = false;
                       },
                       rounds, &start);
    ReportDesk2 reader(d.t.params(), QStringLiteral("reader"),
                       [&](Db &db, int) {
                           // The do-while reads at least once and keeps reading until the poster
                           // has finished, so reads overlap with the commits.
                           do {
                               const QList<MovementRow> rows = warehouseMovements(db, QStringLiteral("001"), d.today(), d.today());
                               ++reads;
                               Money beer, towel;
                               // Any row that is not G001 is taken as the towel. Both goods appear
                               // only once an audit has been booked.
                               for (const MovementRow &r : rows)
                                   (r.GoodsID == QLatin1String("G001") ? beer : towel) = r.at(MovementColumn::InCg);
                               // Beer and towel differ only if a read saw one line of an audit
                               // without the other.
                               if (beer != towel)
                                   ++torn;
                           } while (posting);
                       },
                       1, &start);
    poster.start();
    reader.start();
    QVERIFY(poster.wait(120000) && reader.wait(120000));
    QVERIFY2(poster.error.isEmpty(), qPrintable(poster.error));
    QVERIFY2(reader.error.isEmpty(), qPrintable(reader.error));
    // At least one read must have run, or a torn count of zero would prove nothing.
    QVERIFY(reads.load() > 0);
    QCOMPARE(torn.load(), 0);
    const QList<MovementRow> after = warehouseMovements(d.db(), QStringLiteral("001"), d.today(), d.today());
    // After all 30 audits, the first row's InCg must be 30 units. Since a whole audit books beer
    // and towels together, either goods gives the same figure.
    QCOMPARE(after.first().at(MovementColumn::InCg), Money::fromYuan(rounds));
}

QTEST_GUILESS_MAIN(TestStockReports)
#include "tst_stockreports.moc"
