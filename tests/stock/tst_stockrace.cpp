// Two workstations move the same goods at the same moment: nothing is
// lost, nothing is posted or consumed twice, and nothing deadlocks. A
// workstation killed in the middle of an audit leaves the bill whole or
// untouched.
#include "core/Clock.h"
#include "core/OperatorSession.h"
#include "stock/CkItemToGoodsCleft.h"
#include "stock/GoodsMaster.h"
#include "stock/StockBillEditor.h"
#include "tests/stock/StockFixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <functional>
#include <latch>

#include <csignal>

using namespace lumba;
using namespace lumba::stock;
using namespace lumba::test;

namespace {

// One workstation in a thread of its own: its connection, its operator and
// clock, running `work` once every round after both sides are ready.
class Desk : public QThread
{
public:
    using Work = std::function<void(Db &, StockLedger &, TCkItemToGoodsCleft &, int round)>;
    // Each desk keeps its own copy of the connection parameters, name and session; `start` is
    // borrowed and must outlive the thread, and a null `start` means the desk begins its rounds as
    // soon as it is set up.
    Desk(const DbParams &params, QString name, const OperatorSession &session, Work work, int rounds,
         std::latch *start = nullptr)
        : m_params(params), m_name(std::move(name)), m_session(session), m_work(std::move(work)), m_rounds(rounds),
          m_start(start)
    {
    }
    // Left empty on success; the test reads it only after `wait` returns, and it holds either the
    // open failure text or the message and SQL of the first DbError, which ends all remaining
    // rounds.
    QString error;
    QList<PostingResult> results;

protected:
    void run() override
    {
        try {
            // The connection is made inside `run`, on the desk's own thread, under the desk's own
            // name, so the two desks never share one.
            Db db(m_name);
            if (!db.open(m_params, &error))
                return;
            // Ledger and cleft are built before the latch, so connection and setup time are not
            // part of the race.
            FixedClock clock;
            StockLedger ledger(db, m_session, clock);
            TCkItemToGoodsCleft cleft(db, m_session, clock);
            // Both desks block here until each has arrived, so their first rounds start together;
            // every later round runs as fast as each side can.
            if (m_start)
                m_start->arrive_and_wait();
            // The round index is passed to `work` so a lambda can pick its own bill, e.g. round 3
            // audits `bills.at(3)`.
            for (int round = 0; round < m_rounds; ++round)
                m_work(db, ledger, cleft, round);
        } catch (const DbError &e) {
            // A DbError thrown by a work lambda also lands here, which is how the tests turn a
            // refused posting into a failing desk.
            error = e.message() + QStringLiteral(" [") + e.sql() + QLatin1Char(']');
        }
    }

private:
    DbParams m_params;
    QString m_name;
    OperatorSession m_session;
    Work m_work;
    int m_rounds;
    std::latch *m_start;
};

// Converts one scalar query result to Money; queries that may match no row wrap SUM in COALESCE so
// an empty set reads as zero.
Money sumOf(Db &db, const QString &sql, const QVariantList &params = {})
{
    return Money::fromVariant(db.scalar(sql, params));
}

// Each goods' total equals the sum of its warehouse rows.
void checkTotalsMatchRows(Db &db)
{
    // For every goods row, its total RealNumber must equal the sum over its warehouse rows, or
    // zero when it has none.
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT GoodsID, RealNumber FROM CK_Goods ORDER BY GoodsID")))
        QCOMPARE(Money::fromVariant(r.value(1)),
                 sumOf(db, QStringLiteral("SELECT COALESCE(SUM(RealNumber), 0) FROM CK_GoodsStockByWarehouse WHERE GoodsID = ?"),
                       {r.value(0)}));
}

// When this variable is set, `main` runs the same executable as the child workstation instead of
// the tests.
const char *kChildVariable = "LUMBA_STOCK_AUDIT_CHILD";

} // namespace

class TestStockRace : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void sameBillAuditedAtOnce();
    void manyBillsFromTwoDesks();
    void purchaseRacesSale();
    void twoConsumptionRuns();
    void costWarehouseRacesPosting();
    void adjustmentRacesRename();
    void killedInTheMiddleOfAnAudit();
};

void TestStockRace::sameBillAuditedAtOnce()
{
    // Twenty-five purchase bills, each with 2 beer at 3 and 1 towel at 1.5, all into the main
    // warehouse.
    StockDesk d;
    const int rounds = 25;
    QStringList bills;
    for (int i = 0; i < rounds; ++i) {
        const QString id = d.bill(QStringLiteral("CG"), d.s.mainWarehouse);
        d.line(id, d.s.beer, QStringLiteral("2"), QStringLiteral("3"));
        d.line(id, d.s.towel, QStringLiteral("1"), QStringLiteral("1.5"));
        bills << id;
    }
    // Both desks audit bill i in round i; they meet at every bill.
    std::atomic<int> done{0}, refused{0};
    // The lambda is shared by both desks, so the atomic counters add up both sides: each bill
    // should be posted by one desk and refused by the other.
    auto counting = [&](Db &, StockLedger &ledger, TCkItemToGoodsCleft &, int round) {
        const PostingResult r = ledger.AuditStockBill({bills.at(round), QStringLiteral("CG")}, StockDirection::In);
        (r.done() ? done : refused)++;
        if (!r.done() && r.status != PostingResult::Status::AlreadyPosted)
            refused += 1000;
    };
    // One latch of count 2 is shared by both desks and used once, at their first round.
    std::latch start(2);
    Desk a(d.t.params(), QStringLiteral("desk-a"), d.ws.ctx->session, counting, rounds, &start);
    Desk b(d.t.params(), QStringLiteral("desk-b"), d.ws.ctx->session, counting, rounds, &start);
    a.start();
    b.start();
    QVERIFY(a.wait(120000) && b.wait(120000));
    QVERIFY2(a.error.isEmpty(), qPrintable(a.error));
    QVERIFY2(b.error.isEmpty(), qPrintable(b.error));
    // Twenty-five done and twenty-five refused means each bill was posted exactly once.
    QCOMPARE(done.load(), rounds);
    QCOMPARE(refused.load(), rounds);
    // Posted once per bill: 25 bills × 2 beer = 50 in warehouse 001, and the format yields
    // "001=50".
    QCOMPARE(d.warehouses(d.s.beer), QStringLiteral("001=%1").arg(2 * rounds));
    // Towel log for 25 bills: in quantity 25 and in money 1.5 × 25 = 37.5, with nothing out.
    QCOMPARE(d.log(d.s.towel), QStringLiteral("001 CG 2024-03-05 n in=%1/%2 out=0/0 real=%1/%2")
                                   .arg(rounds)
                                   .arg(generalNumber(num(QStringLiteral("1.5")).times(Money::fromYuan(rounds)))));
    // Every purchase was at price 3, so the average, buy, lowest and highest prices all stay 3,
    // and value is 50 × 3 = 150.
    QCOMPARE(d.goods(d.s.beer), QStringLiteral("real=50 avg=3 buy=3 lower=3 high=3 cost=0 value=150"));
}

// 200 purchase, loss and transfer bills of the same three goods, listed in
// opposite orders, audited from both desks at once.
void TestStockRace::manyBillsFromTwoDesks()
{
    StockDesk d;
    // Each goods starts with 1000 at price 2 in the main warehouse, and the expected stock maps
    // start from that.
    const QStringList goods{d.s.beer, d.s.towel, d.s.oil};
    for (const QString &g : goods)
        d.stock(g, d.s.mainWarehouse, QStringLiteral("1000"), QStringLiteral("2"));
    struct Planned
    {
        QString id, kind;
    };
    QList<Planned> planned;
    // Keys join goods and warehouse with '|', and the log maps add the bill kind, so the check
    // loops can split them back into query parameters.
    QMap<QString, Money> expect; // goods|warehouse -> stock
    QMap<QString, Money> logIn, logOut; // goods|warehouse|kind
    QMap<QString, Money> lowest, highest; // by goods
    for (const QString &g : goods)
        expect[g + QStringLiteral("|001")] = num(QStringLiteral("1000"));
    for (int i = 0; i < 200; ++i) {
        // Bill kinds cycle by i: i % 3 == 0 is a purchase (CG), 1 a loss (BS) and 2 a transfer
        // (DB) from 001 to 002.
        const QString kind = i % 3 == 0 ? QStringLiteral("CG") : i % 3 == 1 ? QStringLiteral("BS") : QStringLiteral("DB");
        const QString id = d.bill(kind, d.s.mainWarehouse, d.s.barWarehouse);
        QStringList order = goods;
        // Odd bills list the goods in reverse, so bills audited together can lock the same goods
        // in opposite orders; a hang would show up as a failed wait below.
        if (i % 2)
            std::reverse(order.begin(), order.end());
        for (int k = 0; k < order.size(); ++k) {
            // Quantity and price vary with the bill and line, e.g. i=1, k=0 gives quantity "2.7"
            // and price "2.25"; i=0, k=0 gives "1.0" and "1.25".
            const Money q = num(QStringLiteral("%1.%2").arg(1 + (i + k) % 4).arg((i * 7 + k) % 10));
            const Money p = num(QStringLiteral("%1.25").arg(1 + (i + 2 * k) % 5));
            d.line(id, order.at(k), q.toString(), p.toString());
            const QString g = order.at(k);
            if (kind == QLatin1String("CG")) {
                expect[g + QStringLiteral("|001")] += q;
                logIn[g + QStringLiteral("|001|CG")] += q;
                // Only purchases move the low and high prices; the first purchase price seen for a
                // goods becomes its lowest, and later ones keep the minimum.
                lowest[g] = lowest.contains(g) ? std::min(lowest[g], p) : p;
                highest[g] = std::max(highest.value(g), p);
            } else if (kind == QLatin1String("BS")) {
                expect[g + QStringLiteral("|001")] -= q;
                logOut[g + QStringLiteral("|001|BS")] += q;
            } else {
                expect[g + QStringLiteral("|001")] -= q;
                expect[g + QStringLiteral("|002")] += q;
                logOut[g + QStringLiteral("|001|DB")] += q;
                logIn[g + QStringLiteral("|002|DB")] += q;
            }
        }
        planned << Planned{id, kind};
    }
    // Each call returns a lambda with its own copy of `offset`: desk a audits bills 0–99 and desk
    // b bills 100–199, one per round.
    auto audit = [&](int offset) {
        return [&, offset](Db &, StockLedger &ledger, TCkItemToGoodsCleft &, int round) {
            const Planned &p = planned.at(offset + round);
            // Transfers go through the transfer audit; purchases post inward and losses outward.
            const PostingResult r = p.kind == QLatin1String("DB")
                                        ? ledger.AuditTransferBill({p.id, p.kind})
                                        : ledger.AuditStockBill({p.id, p.kind}, p.kind == QLatin1String("CG") ? StockDirection::In
                                                                                                          : StockDirection::Out);
            // Any refusal is raised as a DbError, so it ends up in the desk's `error` and fails
            // the test.
            if (!r.done())
                throw DbError(QStringLiteral("refused: ") + r.reason);
        };
    };
    std::latch start(2);
    Desk a(d.t.params(), QStringLiteral("desk-a"), d.ws.ctx->session, audit(0), 100, &start);
    Desk b(d.t.params(), QStringLiteral("desk-b"), d.ws.ctx->session, audit(100), 100, &start);
    a.start();
    b.start();
    // Two hundred bills across two desks get a larger timeout than the other races.
    QVERIFY(a.wait(300000) && b.wait(300000));
    QVERIFY2(a.error.isEmpty(), qPrintable(a.error));
    QVERIFY2(b.error.isEmpty(), qPrintable(b.error));

    Db &db = d.db();
    // Every goods/warehouse pair touched must hold exactly the quantity computed while the bills
    // were built.
    for (auto it = expect.cbegin(); it != expect.cend(); ++it) {
        const QStringList k = it.key().split(QLatin1Char('|'));
        QCOMPARE(sumOf(db, QStringLiteral("SELECT RealNumber FROM CK_GoodsStockByWarehouse WHERE GoodsID = ? AND WarehouseID = ?"),
                       {k.at(0), k.at(1)}),
                 *it);
    }
    for (const QString &g : goods) {
        // A goods' total is its main-warehouse stock plus what transfers moved to the bar
        // warehouse.
        QCOMPARE(sumOf(db, QStringLiteral("SELECT RealNumber FROM CK_Goods WHERE GoodsID = ?"), {g}),
                 expect[g + QStringLiteral("|001")] + expect[g + QStringLiteral("|002")]);
        QCOMPARE(sumOf(db, QStringLiteral("SELECT LowerPrice FROM CK_Goods WHERE GoodsID = ?"), {g}), lowest.value(g));
        QCOMPARE(sumOf(db, QStringLiteral("SELECT HighPrice FROM CK_Goods WHERE GoodsID = ?"), {g}), highest.value(g));
    }
    // Log quantities are compared per goods, warehouse and bill kind, so a double or missing
    // posting of any kind shows up.
    for (auto it = logIn.cbegin(); it != logIn.cend(); ++it) {
        const QStringList k = it.key().split(QLatin1Char('|'));
        QCOMPARE(sumOf(db, QStringLiteral("SELECT InNumber FROM CK_GoodsChangeLog WHERE GoodsID = ? AND WarehouseID = ? "
                                          "AND BillType = ?"),
                       {k.at(0), k.at(1), k.at(2)}),
                 *it);
    }
    for (auto it = logOut.cbegin(); it != logOut.cend(); ++it) {
        const QStringList k = it.key().split(QLatin1Char('|'));
        QCOMPARE(sumOf(db, QStringLiteral("SELECT OutNumber FROM CK_GoodsChangeLog WHERE GoodsID = ? AND WarehouseID = ? "
                                          "AND BillType = ?"),
                       {k.at(0), k.at(1), k.at(2)}),
                 *it);
    }
    // All 200 bills end up audited, none skipped and none left half done.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsChange WHERE isAudit = 'y'")).toInt(), 200);
    checkTotalsMatchRows(db);
}

// A purchase audit on one desk while the other sells the same goods at
// checkout: both quantities count.
void TestStockRace::purchaseRacesSale()
{
    StockDesk d;
    const int rounds = 40;
    QStringList bills;
    for (int i = 0; i < rounds; ++i) {
        // Forty purchase bills of 5 beer at 2 and 3 towels at 1 into the main warehouse.
        const QString id = d.bill(QStringLiteral("CG"), d.s.mainWarehouse);
        d.line(id, d.s.beer, QStringLiteral("5"), QStringLiteral("2"));
        d.line(id, d.s.towel, QStringLiteral("3"), QStringLiteral("1"));
        bills << id;
    }
    auto purchase = [&](Db &, StockLedger &ledger, TCkItemToGoodsCleft &, int round) {
        if (!ledger.AuditStockBill({bills.at(round), QStringLiteral("CG")}, StockDirection::In).done())
            throw DbError(QStringLiteral("purchase refused"));
    };
    const DbParams params = d.t.params();
    // In every round, the sale side takes 1 towel and 2 beer out of the bar warehouse at checkout.
    auto sale = [&](Db &, StockLedger &ledger, TCkItemToGoodsCleft &, int) {
        const QList<SaleStockLine> lines{
            {d.s.towel, d.s.barWarehouse, num(QStringLiteral("1")), num(QStringLiteral("10")), num(QStringLiteral("1"))},
            {d.s.beer, d.s.barWarehouse, num(QStringLiteral("2")), num(QStringLiteral("10")), num(QStringLiteral("1"))}};
        if (!ledger.saleStockOut(lines, QStringLiteral("2024-03-05")).done())
            throw DbError(QStringLiteral("sale refused"));
    };
    std::latch start(2);
    Desk a(params, QStringLiteral("desk-a"), d.ws.ctx->session, purchase, rounds, &start);
    Desk b(params, QStringLiteral("desk-b"), d.ws.ctx->session, sale, rounds, &start);
    a.start();
    b.start();
    QVERIFY(a.wait(120000) && b.wait(120000));
    QVERIFY2(a.error.isEmpty(), qPrintable(a.error));
    QVERIFY2(b.error.isEmpty(), qPrintable(b.error));
    // Purchases add 5 × 40 = 200 beer in 001 and sales take 2 × 40 = 80 from 002, which goes
    // negative.
    QCOMPARE(d.warehouses(d.s.beer), QStringLiteral("001=%1 002=%2").arg(5 * rounds).arg(-2 * rounds));
    // Beer total is 200 − 80 = 120, i.e. 3 × rounds; towel total is 120 − 40 = 80, i.e. 2 ×
    // rounds.
    QCOMPARE(sumOf(d.db(), QStringLiteral("SELECT RealNumber FROM CK_Goods WHERE GoodsID = ?"), {d.s.beer}),
             Money::fromYuan(3 * rounds));
    QCOMPARE(sumOf(d.db(), QStringLiteral("SELECT RealNumber FROM CK_Goods WHERE GoodsID = ?"), {d.s.towel}),
             Money::fromYuan(2 * rounds));
    checkTotalsMatchRows(d.db());
}

// Two stock views opened at once consume every line once.
void TestStockRace::twoConsumptionRuns()
{
    StockDesk d;
    // Oil is seeded in the main warehouse, while the checks below read consumption from warehouse
    // 002.
    d.stock(d.s.oil, d.s.mainWarehouse, QStringLiteral("100"), QStringLiteral("10"));
    const int rounds = 20;
    // Each round settles 10 more lines, then both desks run at once.
    const DbParams params = d.t.params();
    auto run = [&](Db &, StockLedger &, TCkItemToGoodsCleft &cleft, int) {
        if (!cleft.SplitItemsToGoods(QStringLiteral("2024-03-05")).done())
            throw DbError(QStringLiteral("run failed"));
    };
    // Counts every sold line added across all rounds: 20 rounds × 10 = 200 in the end.
    int lines = 0;
    for (int r = 0; r < rounds; ++r) {
        for (int i = 0; i < 10; ++i, ++lines)
            d.soldLine(d.s.oilItem, QStringLiteral("1"), QStringLiteral("2024-03-05"));
        // A std::latch cannot be reset, so each round builds a fresh latch and a fresh pair of
        // one-round desks.
        std::latch roundStart(2);
        Desk a(params, QStringLiteral("desk-a"), d.ws.ctx->session, run, 1, &roundStart);
        Desk b(params, QStringLiteral("desk-b"), d.ws.ctx->session, run, 1, &roundStart);
        a.start();
        b.start();
        QVERIFY(a.wait(60000) && b.wait(60000));
        QVERIFY2(a.error.isEmpty(), qPrintable(a.error));
        QVERIFY2(b.error.isEmpty(), qPrintable(b.error));
    }
    // Every line once: 0.0632 each.
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CY_BuyDish WHERE isCpbAudit = 'n'")).toInt(), 0);
    // With 200 lines, warehouse 002 must read −12.64 and the CPBHS log out quantity 12.64; a line
    // consumed twice would double its share.
    const Money each = num(QStringLiteral("0.0632"));
    QCOMPARE(sumOf(d.db(), QStringLiteral("SELECT RealNumber FROM CK_GoodsStockByWarehouse WHERE GoodsID = ? AND WarehouseID = '002'"),
                   {d.s.oil}),
             -each.times(Money::fromYuan(lines)));
    QCOMPARE(sumOf(d.db(), QStringLiteral("SELECT OutNumber FROM CK_GoodsChangeLog WHERE GoodsID = ? AND BillType = 'CPBHS'"),
                   {d.s.oil}),
             each.times(Money::fromYuan(lines)));
    checkTotalsMatchRows(d.db());
}

// The goods stock view recounts every total while a desk posts: the
// totals afterwards still equal the warehouse rows.
void TestStockRace::costWarehouseRacesPosting()
{
    StockDesk d;
    // Each of the three goods starts at 50, priced 2, in the main warehouse.
    for (const QString &g : {d.s.beer, d.s.towel, d.s.oil})
        d.stock(g, d.s.mainWarehouse, QStringLiteral("50"), QStringLiteral("2"));
    const int rounds = 30;
    QStringList bills;
    for (int i = 0; i < rounds; ++i) {
        // Odd bills are purchases and even bills losses, matching the `round % 2` choice in
        // `post`.
        const QString id = d.bill(i % 2 ? QStringLiteral("CG") : QStringLiteral("BS"), d.s.mainWarehouse);
        d.line(id, d.s.oil, QStringLiteral("1.5"), QStringLiteral("2"));
        d.line(id, d.s.beer, QStringLiteral("2"), QStringLiteral("2"));
        bills << id;
    }
    // Bills are posted in order, so round i posts bill i with the direction that matches its kind.
    auto post = [&](Db &, StockLedger &ledger, TCkItemToGoodsCleft &, int round) {
        const bool in = round % 2;
        if (!ledger.AuditStockBill({bills.at(round), in ? QStringLiteral("CG") : QStringLiteral("BS")},
                                   in ? StockDirection::In : StockDirection::Out)
                 .done())
            throw DbError(QStringLiteral("refused"));
    };
    // The other desk recounts the totals once per round, with no pacing against the posting side.
    auto recount = [&](Db &, StockLedger &, TCkItemToGoodsCleft &cleft, int) { cleft.EnsureCostWarehouse(); };
    std::latch start(2);
    Desk a(d.t.params(), QStringLiteral("desk-a"), d.ws.ctx->session, post, rounds, &start);
    Desk b(d.t.params(), QStringLiteral("desk-b"), d.ws.ctx->session, recount, rounds, &start);
    a.start();
    b.start();
    QVERIFY(a.wait(120000) && b.wait(120000));
    QVERIFY2(a.error.isEmpty(), qPrintable(a.error));
    QVERIFY2(b.error.isEmpty(), qPrintable(b.error));
    checkTotalsMatchRows(d.db());
    // Fifteen purchases and fifteen losses of 2 beer cancel out, leaving the seeded 50.
    QCOMPARE(d.warehouses(d.s.beer), QStringLiteral("001=50"));
}

// An average-price adjustment audited while another workstation renames
// its goods: the audit waits for the rename's lock, then finds the goods
// under the new code and adjusts it there; it never skips the line and
// marks the bill audited with the goods unchanged.
void TestStockRace::adjustmentRacesRename()
{
    if (driverUnderTest() != DbDriver::Postgres)
        QSKIP("on SQLite a write transaction holds the whole database: a rename cannot come between the audit's steps");
    StockDesk d;
    // Ten beer at 3 are seeded, then an adjustment bill (TJ) with one beer line priced 5 is saved
    // but not yet audited.
    d.stock(d.s.beer, d.s.mainWarehouse, QStringLiteral("10"), QStringLiteral("3"));
    StockBillEditor e(d.db(), d.ws.ctx->session, d.ws.clock, *StockBillKind::find(QStringLiteral("TJ")));
    e.open({});
    e.AddGoodsLine(d.s.beer);
    e.setLinePrice(0, num(QStringLiteral("5")));
    e.save();
    const QString renamed = QStringLiteral("G001R");
    // The name, unit and type are read before the rename, because renameGoodsInStock takes them
    // along with the old and new codes.
    const auto goods = d.db().row(QStringLiteral("SELECT GoodsName, UnitID, GoodsTypeID FROM CK_Goods WHERE GoodsID = ?"),
                                  {d.s.beer});
    QVERIFY(goods);
    // Counted down once the renamer holds the goods lock, so the main thread starts the audit only
    // after that.
    std::latch locked(1);
    const QString beer = d.s.beer;
    Desk renamer(
        d.t.params(), QStringLiteral("rename"), d.ws.ctx->session,
        [&](Db &db, StockLedger &, TCkItemToGoodsCleft &, int) {
            // A second connection outside the renamer's transaction polls the server while the
            // lock stays held.
            Db watch(QStringLiteral("rename-watch"));
            if (!watch.open(db.params()))
                throw DbError(QStringLiteral("no second connection"));
            Db::Transaction tx(db);
            StockWriter(db).lockGoods({beer}, false);
            // From here the lock is held until `tx.commit()`, so the audit started by the main
            // thread blocks on it.
            locked.count_down();
            // Renamed once the audit waits for this lock.
            for (int i = 0; i < 2000; ++i) {
                // Polls every 10 ms, for at most 2000 tries (about 20 s), until any session in
                // this database waits on a lock; the rename runs even if none is seen in time.
                if (watch.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                                "AND wait_event_type = 'Lock'"))
                        .toInt()
                    > 0)
                    break;
                QThread::msleep(10);
            }
            // The goods code and its stock rows are renamed inside the same transaction that holds
            // the lock, and both become visible at commit.
            db.exec(QStringLiteral("UPDATE CK_Goods SET GoodsID = ? WHERE GoodsID = ?"), {renamed, beer});
            renameGoodsInStock(db, beer, renamed, goods->value(0).toString(), goods->value(1).toString(),
                               goods->value(2).toString());
            tx.commit();
        },
        1);
    // The renamer has no start latch and runs one round, beginning as soon as it starts.
    renamer.start();
    locked.wait();
    // Runs on the main thread's connection and returns only after the renamer commits and releases
    // its lock.
    QCOMPARE(e.audit(), StockBillEditor::AuditOutcome::Done);
    QVERIFY(renamer.wait(60000));
    QVERIFY2(renamer.error.isEmpty(), qPrintable(renamer.error));
    // The adjustment lands on the renamed code: quantity 10 now valued at 5, so value is 50.
    QCOMPARE(d.goods(renamed), QStringLiteral("real=10 avg=5 buy=0 lower=0 high=0 cost=0 value=50"));
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT isAudit FROM CK_GoodsChange WHERE BillID = ?"), {e.header().BillID}).toString(),
             QStringLiteral("y"));
}

// A child workstation audits bills of 1,000 lines one after the other and
// is killed at some moment; after the next start every bill is either
// posted whole or not at all.
void TestStockRace::killedInTheMiddleOfAnAudit()
{
    StockDesk d;
    // Twelve bills of 1000 lines each are large enough that a kill can land in the middle of one
    // audit.
    const int bills = 12, linesPerBill = 1000;
    const QStringList goods{d.s.beer, d.s.towel, d.s.oil};
    for (int b = 0; b < bills; ++b) {
        // Bill IDs are zero-padded to four digits (01CGK0000 to 01CGK0011) so the child's ORDER BY
        // BillID takes them in numeric order.
        const QString id = QStringLiteral("01CGK%1").arg(b, 4, 10, QLatin1Char('0'));
        d.db().exec(QStringLiteral("INSERT INTO CK_GoodsChange (BillID, BillType, isAudit, HotelID, WarehouseID) "
                                   "VALUES (?, 'CG', 'n', '01', '001')"),
                    {id});
        QStringList rows;
        QVariantList params;
        for (int i = 0; i < linesPerBill; ++i) {
            // Each line adds 1 unit at price 2, cycling through the three goods, and lines are
            // inserted in one multi-row statement per bill.
            rows << QStringLiteral("(?, ?, ?, 1, 2, 1, 0)");
            params << NewGuidKey() << id << goods.at(i % 3);
        }
        d.db().exec(QStringLiteral("INSERT INTO CK_GoodsChangeDetail (OpLsh, BillID, GoodsID, RealNumber, Price, AgioRate, "
                                   "TaxRate) VALUES ") + rows.join(QStringLiteral(", ")),
                    params);
    }
    const DbParams p = d.t.params();
    // Three runs, each killed later than the one before (15, 35, then 55 ms after the first line);
    // each child picks up only the bills still unaudited.
    for (int attempt = 0; attempt < 3; ++attempt) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child reads this marker and these connection settings from its environment and
        // rebuilds its DbParams from them.
        env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
        env.insert(QStringLiteral("LUMBA_CHILD_DRIVER"), driverKey(p.driver));
        env.insert(QStringLiteral("LUMBA_CHILD_SERVER"), p.server);
        env.insert(QStringLiteral("LUMBA_CHILD_NAME"), p.name);
        env.insert(QStringLiteral("LUMBA_CHILD_USER"), p.user);
        env.insert(QStringLiteral("LUMBA_CHILD_PASSWORD"), p.password);
        env.insert(QStringLiteral("LUMBA_CHILD_LINKMODE"), p.linkMode);
        env.insert(QStringLiteral("LUMBA_CHILD_BASEDIR"), p.baseDir);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted());
        // Wait for the child's first audit, then kill it a little later.
        QVERIFY(child.waitForReadyRead(60000));
        // The first line arrives after the child's first audit and holds its Postgres backend id,
        // or 0 on other drivers.
        const QByteArray firstLine = child.readLine();
        QThread::msleep(15 + 20 * attempt);
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(30000));
        const QByteArray backend = firstLine.trimmed();
        if (d.db().isPostgres()) {
            // Wait until the server has ended the killed session.
            for (int i = 0; i < 200; ++i) {
                if (d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"),
                                  {backend.toInt()}).toInt() == 0)
                    break;
                QThread::msleep(50);
            }
        }
        // The next start: a new connection sees only whole bills.
        auto fresh = d.t.connect();
        Db &db = *fresh;
        const int audited = db.scalar(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsChange WHERE isAudit = 'y'")).toInt();
        const Money perBill = Money::fromYuan(linesPerBill);
        // No stock is seeded here, so every total must equal 1000 units per audited bill; a
        // half-posted bill would break the equality.
        const Money posted = perBill.times(Money::fromYuan(audited));
        QCOMPARE(sumOf(db, QStringLiteral("SELECT COALESCE(SUM(RealNumber), 0) FROM CK_GoodsStockByWarehouse")), posted);
        QCOMPARE(sumOf(db, QStringLiteral("SELECT COALESCE(SUM(InNumber), 0) FROM CK_GoodsChangeLog")), posted);
        QCOMPARE(sumOf(db, QStringLiteral("SELECT COALESCE(SUM(RealNumber), 0) FROM CK_Goods")), posted);
        // Every line was priced at 2, so the logged in money is twice the posted quantity.
        QCOMPARE(sumOf(db, QStringLiteral("SELECT COALESCE(SUM(InMoney), 0) FROM CK_GoodsChangeLog")),
                 posted.times(Money::fromYuan(2)));
    }
}

// The child workstation of killedInTheMiddleOfAnAudit: prints its server
// session (or 0), then audits every open bill until it is killed.
static int childAudits()
{
    DbParams p;
    p.driver = driverFromKey(qEnvironmentVariable("LUMBA_CHILD_DRIVER"));
    p.server = qEnvironmentVariable("LUMBA_CHILD_SERVER");
    p.name = qEnvironmentVariable("LUMBA_CHILD_NAME");
    p.user = qEnvironmentVariable("LUMBA_CHILD_USER");
    p.password = qEnvironmentVariable("LUMBA_CHILD_PASSWORD");
    p.linkMode = qEnvironmentVariable("LUMBA_CHILD_LINKMODE");
    p.baseDir = qEnvironmentVariable("LUMBA_CHILD_BASEDIR");
    Db db(QStringLiteral("child"));
    // Exit code 2 tells the parent that the child could not connect; it then prints nothing, and
    // the parent's read wait fails.
    if (!db.open(p))
        return 2;
    // The backend id lets the parent wait for the server to drop this session after the kill.
    const QString backend = db.isPostgres() ? db.scalar(QStringLiteral("SELECT pg_backend_pid()")).toString() : QStringLiteral("0");
    OperatorSession session;
    FixedClock clock;
    StockLedger ledger(db, session, clock);
    bool first = true;
    // Only bills still unaudited at start are read, in ID order, so a rerun continues where the
    // killed child stopped.
    for (const QSqlRecord &r :
         db.rows(QStringLiteral("SELECT BillID FROM CK_GoodsChange WHERE isAudit = 'n' AND BillType = 'CG' ORDER BY BillID"))) {
        ledger.AuditStockBill({r.value(0).toString(), QStringLiteral("CG")}, StockDirection::In);
        // The id is printed once, right after the first audit, and flushed at once so the parent's
        // waitForReadyRead sees it while the child keeps auditing.
        if (first) {
            fprintf(stdout, "%s\n", qPrintable(backend));
            fflush(stdout);
            first = false;
        }
    }
    // Reached only if every open bill is audited before the kill, and then the id is printed a
    // second time.
    fprintf(stdout, "%s\n", qPrintable(backend));
    fflush(stdout);
    return 0;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The same binary serves as the test runner and the child workstation, chosen by the marker
    // variable that the parent sets.
    if (qEnvironmentVariableIsSet(kChildVariable))
        return childAudits();
    TestStockRace test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_stockrace.moc"
