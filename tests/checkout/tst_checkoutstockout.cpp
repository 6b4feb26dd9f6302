// The store side of a settlement on the sample store: sets spread over
// their parts, goods out of stock through the stock ledger, the discounted
// commission of technician lines and the log of a bill settled again.
#include "checkout/CheckoutStockOut.h"
#include "checkout/SettledBill.h"
#include "tests/checkout/CheckoutFixture.h"

#include <QTest>

using namespace lumba;
using namespace lumba::checkout;
using namespace lumba::test;

namespace {

// Default bill key for line() and session(); statementsDoNotGrow and the later bills in
// goodsOutOfStock pass keys of their own.
const QString kBill = QStringLiteral("KT26120701");

Money m(double v)
{
    // Builds amounts from doubles so that expected values compare exactly against Money read back
    // from the database.
    return Money::fromDouble(v);
}

} // namespace

// Each test slot gets a fresh TestDb and CheckoutDesk from init(), so rows written by one slot
// never reach the next.
class TestCheckoutStockOut : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_testDb;
    std::unique_ptr<CheckoutDesk> m_desk;
    // Numbers the keys line() hands out; reset in init(), so each test's first line is "L0001".
    int m_lines = 0;

    CheckoutDesk &d() { return *m_desk; }
    Db &db() { return m_desk->db(); }
    // The operator whose name the re-checkout log records and whom the stock-out is run for.
    const OperatorSession &op() { return m_desk->ws.ctx->session; }

    std::unique_ptr<CheckoutSession> session(const QString &ktsn = kBill)
    {
        // CKSN matches the header that reCheckoutLog inserts, so readReCheckoutLog finds the row
        // by it; BuziDate becomes the change log's CreateDate, and BanCiName is read back from the
        // re-checkout log.
        auto s = d().session(ktsn);
        s->CKSN = QStringLiteral("SN2612070001");
        s->BuziDate = QStringLiteral("2026-12-07");
        s->BanCiName = QStringLiteral("晚班");
        return s;
    }
    // A line of the bill; its key is returned.
    QString line(const QString &kind, const QString &dish, double number, double price, double rate = 1,
                 const QString &parent = {}, const QString &warehouse = QStringLiteral("CK01"),
                 const QString &ktsn = kBill)
    {
        orders::OrderLine l;
        // Zero-padded to four digits, so the third call in a test yields "L0003".
        l.BuyItemLsh = QStringLiteral("L%1").arg(++m_lines, 4, 10, QLatin1Char('0'));
        l.KTSN = ktsn;
        l.DishTypeFlag = kind;
        l.DishSN = dish;
        // Dish "101" is named 足疗, the name the re-checkout log lists; any other dish is named by
        // its key.
        l.DishName = dish == QLatin1String("101") ? QStringLiteral("足疗") : dish;
        // Goods lines (WAT) count in bottles and every other kind in clock units, which is where
        // "2 钟" and "瓶" in the log text come from.
        l.UnitID = kind == QLatin1String("WAT") ? QStringLiteral("瓶") : QStringLiteral("钟");
        l.Number = number;
        l.Price = m(price);
        l.AgioRate = rate;
        // By default each line takes discounts, is neither cancelled nor settled, and so is open
        // to the stock-out.
        l.isAgio = QStringLiteral("y");
        l.isCancel = QStringLiteral("n");
        l.isCheckOut = QStringLiteral("n");
        // A non-empty parent turns the line into a part of that set line, linked by
        // ParentBuyItemSN.
        l.isItemOfSet = parent.isEmpty() ? QStringLiteral("n") : QStringLiteral("y");
        l.ParentBuyItemSN = parent;
        l.WarehouseID = warehouse;
        // No technician by default; the commission tests switch this on for the lines that should
        // earn.
        l.isNeedWaiter = QStringLiteral("n");
        orders::insertOrderLine(db(), l);
        return l.BuyItemLsh;
    }
    void goods(const QString &id, double stock, double avgPrice)
    {
        // SumMoney starts as stock times average price; for G1, 10 x 2 gives 20, and after 2 go
        // out the test expects 16.
        db().exec(QStringLiteral("INSERT INTO CK_Goods (GoodsID, GoodsName, RealNumber, NowAvgPrice, SumMoney) VALUES (?, ?, ?, ?, ?)"),
                  {id, id, stock, avgPrice, stock * avgPrice});
    }
    QString numberAndPrice(const QString &lsh)
    {
        const auto r = db().row(QStringLiteral("SELECT Number, Price, AgioRate FROM CY_BuyDish WHERE BuyItemLsh = ?"), {lsh});
        // Two decimals for number and rate, four for price, e.g. "2.00 x 60.0000 @ 0.90".
        return QStringLiteral("%1 x %2 @ %3")
            .arg(Money::fromVariant(r->value(0)).toString(2), Money::fromVariant(r->value(1)).toString(4),
                 Money::fromVariant(r->value(2)).toString(2));
    }
    Money scalar(const QString &sql, const QVariantList &params = {})
    {
        return Money::fromVariant(db().scalar(sql, params));
    }
    bool stockOut(CheckoutSession &s)
    {
        // The stock-out runs inside a transaction that is committed only when it reports success.
        Db::Transaction tx(db());
        const GoodsStockOutResult r = GoodsStockOut(db(), s, op(), d().ws.clock);
        if (r.ok)
            tx.commit();
        return r.ok;
    }

private slots:
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_testDb = std::make_unique<TestDb>();
        // The desk is built on the TestDb, which is why cleanup() resets the desk before the
        // database.
        m_desk = std::make_unique<CheckoutDesk>(*m_testDb, true);
        m_lines = 0;
    }
    void cleanup()
    {
        m_desk.reset();
        m_testDb.reset();
    }

    // The spread of a set's money over its parts, as a table.
    void spread_data()
    {
        QTest::addColumn<double>("sets");
        QTest::addColumn<double>("setPrice");
        QTest::addColumn<QList<double>>("perSet");
        QTest::addColumn<QList<double>>("prices");
        QTest::addColumn<QStringList>("expected"); // number x price per part
        // The expected prices match a split of 100 by unit price: A 30 and B 20 give 60 and 40,
        // and B's 40 over its 2 per set is 20. Two sets make 2 and 4 pieces, and 2 x 60 + 4 x 20 =
        // 200.
        QTest::newRow("2 sets of A 30 and 2 B 20") << 2.0 << 100.0 << QList<double>{1, 2} << QList<double>{30, 20}
                                                   << QStringList{"2 x 60.0000", "4 x 20.0000"};
        // A per-set count of 0 is expected to act as 1, giving the same result as the first row.
        QTest::newRow("Number 0 counts 1") << 2.0 << 100.0 << QList<double>{0, 2} << QList<double>{30, 20}
                                           << QStringList{"2 x 60.0000", "4 x 20.0000"};
        QTest::newRow("100 over 30 and 40") << 1.0 << 100.0 << QList<double>{1, 1} << QList<double>{30, 40}
                                            << QStringList{"1 x 42.8571", "1 x 57.1429"};
        // The last part takes the rounding remainder, so 33.3333 + 33.3333 + 33.3334 still makes
        // 100 per set.
        QTest::newRow("three thirds") << 3.0 << 100.0 << QList<double>{1, 1, 1} << QList<double>{10, 10, 10}
                                      << QStringList{"3 x 33.3333", "3 x 33.3333", "3 x 33.3334"};
        // With nothing to weigh, the parts stay at 0; spread() skips the total check for this row.
        QTest::newRow("parts priced 0 keep their prices") << 1.0 << 100.0 << QList<double>{1, 1} << QList<double>{0, 0}
                                                          << QStringList{"1 x 0.0000", "1 x 0.0000"};
    }
    void spread()
    {
        QFETCH(double, sets);
        QFETCH(double, setPrice);
        QFETCH(QList<double>, perSet);
        QFETCH(QList<double>, prices);
        QFETCH(QStringList, expected);
        QList<SetPartShare> parts;
        // Each part is keyed by its index as text.
        for (int i = 0; i < perSet.size(); ++i)
            parts << SetPartShare{QString::number(i), perSet.at(i), m(prices.at(i))};
        const QList<SpreadPart> out = spreadSet(sets, m(setPrice), parts);
        QStringList got;
        Money total;
        for (const SpreadPart &p : out) {
            got << QStringLiteral("%1 x %2").arg(p.number).arg(p.price.toString(4));
            // Adds price times pieces over all parts, to be compared with sets times set price.
            total += p.price.times(m(p.number));
        }
        QCOMPARE(got, expected);
        // Skipped when a part is priced 0, because those parts keep 0 and the sum cannot reach the
        // set's money.
        if (!prices.contains(0.0))
            QCOMPARE(total, m(sets).times(m(setPrice)));
    }

    // The bill's set spread on its lines and its goods out of stock: the
    // goods' total and value, the warehouse row (made negative when
    // missing) and one BTXS row per goods, warehouse and day.
    void goodsOutOfStock()
    {
        goods(QStringLiteral("G1"), 10, 2);
        goods(QStringLiteral("G2"), 0, 0);
        // Only G1 has a warehouse row; G2's row in CK02 must be created by the stock-out.
        db().exec(QStringLiteral("INSERT INTO CK_GoodsStockByWarehouse (GoodsID, WarehouseID, RealNumber) VALUES ('G1', 'CK01', 10)"));
        // Two sets at 100 with rate 0.9; the goods part takes 1 per set and the massage part 2 per
        // set.
        const QString set = line(QStringLiteral("SET"), QStringLiteral("S1"), 2, 100, 0.9);
        const QString a = line(QStringLiteral("WAT"), QStringLiteral("G1"), 1, 30, 1, set);
        const QString b = line(QStringLiteral("NOR"), QStringLiteral("101"), 2, 20, 1, set);
        const QString cola = line(QStringLiteral("WAT"), QStringLiteral("G2"), 3, 10, 0.8, {}, QStringLiteral("CK02"));
        // The settled and cancelled G1 lines below must not leave stock: G1 drops by 2, not by 7
        // or 14.
        const QString settled = line(QStringLiteral("WAT"), QStringLiteral("G1"), 5, 10);
        db().exec(QStringLiteral("UPDATE CY_BuyDish SET isCheckOut = 'y' WHERE BuyItemLsh = ?"), {settled});
        const QString cancelled = line(QStringLiteral("WAT"), QStringLiteral("G1"), 7, 10);
        db().exec(QStringLiteral("UPDATE CY_BuyDish SET isCancel = 'y' WHERE BuyItemLsh = ?"), {cancelled});

        auto s = session();
        QVERIFY(stockOut(*s));
        // The parts take the set's rate, its count times their own, and the same spread as the
        // first spread row.
        QCOMPARE(numberAndPrice(a), QStringLiteral("2.00 x 60.0000 @ 0.90"));
        QCOMPARE(numberAndPrice(b), QStringLiteral("4.00 x 20.0000 @ 0.90"));
        QCOMPARE(numberAndPrice(set), QStringLiteral("2.00 x 100.0000 @ 0.90"));
        QCOMPARE(numberAndPrice(cola), QStringLiteral("3.00 x 10.0000 @ 0.80"));

        QCOMPARE(scalar(QStringLiteral("SELECT RealNumber FROM CK_Goods WHERE GoodsID = 'G1'")), m(8));
        QCOMPARE(scalar(QStringLiteral("SELECT SumMoney FROM CK_Goods WHERE GoodsID = 'G1'")), m(16));
        // G2 had no stock, and selling 3 takes it to -3 rather than refusing.
        QCOMPARE(scalar(QStringLiteral("SELECT RealNumber FROM CK_Goods WHERE GoodsID = 'G2'")), m(-3));
        QCOMPARE(scalar(QStringLiteral("SELECT RealNumber FROM CK_GoodsStockByWarehouse WHERE GoodsID = 'G1' AND WarehouseID = 'CK01'")), m(8));
        QCOMPARE(scalar(QStringLiteral("SELECT RealNumber FROM CK_GoodsStockByWarehouse WHERE GoodsID = 'G2' AND WarehouseID = 'CK02'")), m(-3));
        const auto log = db().row(QStringLiteral("SELECT COUNT(*), SUM(OutNumber), SUM(OutMoney), SUM(RealNumber), SUM(RealMoney), "
                                                 "MIN(CreateDate), MIN(isDbOrNlDbOrPd) FROM CK_GoodsChangeLog "
                                                 "WHERE GoodsID = 'G2' AND WarehouseID = 'CK02' AND BillType = 'BTXS'"));
        QCOMPARE(log->value(0).toInt(), 1);
        QCOMPARE(Money::fromVariant(log->value(1)), m(3));
        // OutMoney is the discounted amount, 3 x 10 x 0.8 = 24; the Real columns are the same
        // quantities negated.
        QCOMPARE(Money::fromVariant(log->value(2)), m(24));
        QCOMPARE(Money::fromVariant(log->value(3)), m(-3));
        QCOMPARE(Money::fromVariant(log->value(4)), m(-24));
        QCOMPARE(log->value(5).toString(), QStringLiteral("2026-12-07"));
        QCOMPARE(log->value(6).toString(), QStringLiteral("n"));
        // G1's out money comes from its set part: 2 x 60 x 0.9 = 108.
        QCOMPARE(scalar(QStringLiteral("SELECT OutMoney FROM CK_GoodsChangeLog WHERE GoodsID = 'G1' AND BillType = 'BTXS'")), m(108));

        // Another bill of the same business date sells from the same row.
        const QString other = QStringLiteral("KT26120702");
        line(QStringLiteral("WAT"), QStringLiteral("G2"), 2, 10, 1, {}, QStringLiteral("CK02"), other);
        auto s2 = session(other);
        QVERIFY(stockOut(*s2));
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsChangeLog WHERE GoodsID = 'G2' AND BillType = 'BTXS'")).toInt(), 1);
        // The earlier 3 and this bill's 2 are summed on the one row of that business date.
        QCOMPARE(scalar(QStringLiteral("SELECT OutNumber FROM CK_GoodsChangeLog WHERE GoodsID = 'G2' AND BillType = 'BTXS'")), m(5));
        QCOMPARE(scalar(QStringLiteral("SELECT RealNumber FROM CK_GoodsStockByWarehouse WHERE GoodsID = 'G2'")), m(-5));
        // ... and the next business date starts a row of its own.
        const QString next = QStringLiteral("KT26120801");
        line(QStringLiteral("WAT"), QStringLiteral("G2"), 1, 10, 1, {}, QStringLiteral("CK02"), next);
        auto s3 = session(next);
        // Only the business date changes here, and it is enough to start a second row.
        s3->BuziDate = QStringLiteral("2026-12-08");
        QVERIFY(stockOut(*s3));
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CK_GoodsChangeLog WHERE GoodsID = 'G2' AND BillType = 'BTXS'")).toInt(), 2);
    }

    // The stock-out and the commission take the same statements whatever
    // the number of lines; a second bill of the same size runs them all
    // again without preparing any of them anew (on PostgreSQL a round trip
    // each, and a plan made afresh).
    void statementsDoNotGrow()
    {
        // Mode "2" with a floor of 0.8 switches on the discounted commission that the statement
        // counts have to cover.
        db().exec(QStringLiteral("UPDATE SN_config SET isJsTcZJEAgio = '2', WaiterTcRate = 0.8"));
        db().exec(QStringLiteral("UPDATE CY_DishDetail SET Percentage = 25 WHERE DishSN = '101'"));
        QList<qint64> counts;
        // Two bills of each size take 88 line keys, below the sample bills' keys.
        for (int size : {1, 10}) {
            for (int i = 0; i < size; ++i)
                goods(QStringLiteral("G%1_%2").arg(size).arg(i), 10, 1);
            for (const char *which : {"a", "b"}) {
                const QString bill = QStringLiteral("KT%1%2").arg(size).arg(QLatin1String(which));
                for (int i = 0; i < size; ++i) {
                    const QString g = QStringLiteral("G%1_%2").arg(size).arg(i);
                    // The warehouses alternate between CK01 and CK02, so larger bills touch both.
                    line(QStringLiteral("WAT"), g, 1, 10, 1, {}, QStringLiteral("CK0%1").arg(i % 2 + 1), bill);
                    // A set of 50 whose only part is priced 5, so that part takes the whole 50.
                    const QString set = line(QStringLiteral("SET"), QStringLiteral("S1"), 1, 50, 1, {}, {}, bill);
                    line(QStringLiteral("WAT"), g, 1, 5, 1, set, QStringLiteral("CK01"), bill);
                    const QString tech = line(QStringLiteral("NOR"), QStringLiteral("101"), 1, 98, 0.9, {}, {}, bill);
                    db().exec(QStringLiteral("UPDATE CY_BuyDish SET isNeedWaiter = 'y', NowShift = '轮钟', "
                                             "WaiterCode = '9001' WHERE BuyItemLsh = ?"),
                              {tech});
                }
                auto s = session(bill);
                // Counting starts after the lines are written, so only the stock-out and the
                // commission are measured.
                db().resetCounts();
                Db::Transaction tx(db());
                QVERIFY(GoodsStockOut(db(), *s, op(), d().ws.clock).ok);
                CalWaiterTc(db(), *s, readWaiterTcSettings(db()));
                tx.commit();
                // Bill "a" records the statement count for its size; bill "b" must repeat it
                // without preparing any statement.
                if (*which == 'a')
                    counts << db().statementCount();
                else
                    QCOMPARE(db().prepareCount(), 0);
                QCOMPARE(db().statementCount(), counts.last());
                // Each technician line earns 22: the expected figure equals a base of 25 at rate
                // 0.9, 22.5, truncated.
                QCOMPARE(scalar(QStringLiteral("SELECT SUM(WaiterPayMoney) FROM CY_BuyDish WHERE KTSN = ?"), {bill}),
                         m(22 * size));
                // The set parts took their share, the other bills' lines none.
                QCOMPARE(scalar(QStringLiteral("SELECT SUM(Number * Price) FROM CY_BuyDish WHERE KTSN = ? "
                                               "AND isItemOfSet = 'y'"),
                                {bill}),
                         m(50 * size));
            }
            // Each goods item leaves 1 as a plain line and 1 as a set part on each of two bills,
            // so 10 - 4 remain.
            QCOMPARE(scalar(QStringLiteral("SELECT SUM(RealNumber) FROM CK_Goods WHERE GoodsID LIKE ?"),
                            {QStringLiteral("G%1_%").arg(size)}),
                     m(10 * size - 4 * size));
        }
        // Ten-line bills must run exactly as many statements as one-line bills.
        QCOMPARE(counts.at(1), counts.at(0));
    }

    // The commission that follows the discount, only under "2": r is the
    // larger of WaiterTcRate and the line's rate, truncated to whole yuan;
    // set parts take their set's amount.
    void commission_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<double>("lineRate");
        QTest::addColumn<QString>("isAgio");
        QTest::addColumn<double>("single");
        QTest::addColumn<double>("part");
        // The expected figures equal bases of 25 for the dish and 30 for the part times 0.8: 20
        // and 24.
        QTest::newRow("0.5 takes the floor 0.8") << "2" << 0.5 << "y" << 20.0 << 24.0;
        // 25 x 0.9 = 22.5 and 30 x 0.9 = 27, truncated to 22 and 27.
        QTest::newRow("0.9 truncated") << "2" << 0.9 << "y" << 22.0 << 27.0;
        // A line not open to discounts keeps the 7 preset below.
        QTest::newRow("line without discounts") << "2" << 0.5 << "n" << 7.0 << 7.0;
        QTest::newRow("mode 1 leaves it") << "1" << 0.5 << "y" << 7.0 << 7.0;
    }
    void commission()
    {
        QFETCH(QString, mode);
        QFETCH(double, lineRate);
        QFETCH(QString, isAgio);
        QFETCH(double, single);
        QFETCH(double, part);
        db().exec(QStringLiteral("UPDATE SN_config SET isJsTcZJEAgio = ?, WaiterTcRate = 0.8"), {mode});
        db().exec(QStringLiteral("UPDATE CY_DishDetail SET Percentage = 25 WHERE DishSN = '101'"));
        // S0's 99 is for another set; only the part's own set S1, at 30, applies.
        db().exec(QStringLiteral("INSERT INTO CY_TaoCaiDetail (TaoCaiID, ItemID, ItemTypeFlg, Percentage) VALUES "
                                 "('S0', '101', 'NOR', 99), ('S1', '101', 'NOR', 30)"));
        const QString one = line(QStringLiteral("NOR"), QStringLiteral("101"), 1, 98, lineRate);
        const QString set = line(QStringLiteral("SET"), QStringLiteral("S1"), 1, 150, lineRate);
        const QString partLine = line(QStringLiteral("NOR"), QStringLiteral("101"), 1, 98, lineRate, set);
        // The preset 7 and the isAgio value go only to the single line and the set part, not to
        // the set line itself.
        db().exec(QStringLiteral("UPDATE CY_BuyDish SET isNeedWaiter = 'y', NowShift = '轮钟', WaiterCode = '9001', "
                                 "WaiterPayMoney = 7, isAgio = ? WHERE BuyItemLsh IN (?, ?)"),
                  {isAgio, one, partLine});
        auto s = session();
        CalWaiterTc(db(), *s, readWaiterTcSettings(db()));
        QCOMPARE(scalar(QStringLiteral("SELECT WaiterPayMoney FROM CY_BuyDish WHERE BuyItemLsh = ?"), {one}), m(single));
        QCOMPARE(scalar(QStringLiteral("SELECT WaiterPayMoney FROM CY_BuyDish WHERE BuyItemLsh = ?"), {partLine}), m(part));
        // Truncation runs toward zero: -25 x 0.9 = -22.5 becomes -22, not -23.
        QCOMPARE(discountedCommission(m(-25), m(0.8), m(0.9)), m(-22));
    }

    // The log of a bill settled again: its lines, then only the totals
    // that changed.
    void reCheckoutLog_data()
    {
        QTest::addColumn<double>("realMoney");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("expected");
        // The set line renamed G1 is listed although settled; the set's part and the cancelled G3
        // line are not.
        const QString lines = QStringLiteral("足疗(2 钟);G1(1.5 瓶);");
        QTest::newRow("nothing changed") << 216.0 << 1.0 << lines;
        // A lower amount due and rate, each logged as old-->new after the lines.
        QTest::newRow("amount due and rate") << 194.4 << 0.9
                                             << lines + QStringLiteral("应收金额：216-->194.40;折扣率：1-->0.9;");
    }
    void reCheckoutLog()
    {
        QFETCH(double, realMoney);
        QFETCH(double, rate);
        QFETCH(QString, expected);
        line(QStringLiteral("NOR"), QStringLiteral("101"), 2, 98);
        const QString set = line(QStringLiteral("SET"), QStringLiteral("S1"), 1, 0);
        db().exec(QStringLiteral("UPDATE CY_BuyDish SET DishName = 'G1' WHERE BuyItemLsh = ?"), {set});
        db().exec(QStringLiteral("UPDATE CY_BuyDish SET Number = 1.5, UnitID = '瓶', isCheckOut = 'y' WHERE BuyItemLsh = ?"), {set});
        line(QStringLiteral("WAT"), QStringLiteral("G2"), 4, 5, 1, set);
        const QString gone = line(QStringLiteral("WAT"), QStringLiteral("G3"), 1, 5);
        db().exec(QStringLiteral("UPDATE CY_BuyDish SET isCancel = 'y' WHERE BuyItemLsh = ?"), {gone});
        CheckoutHeader h;
        h.CKSN = QStringLiteral("SN2612070001");
        h.KTSN = kBill;
        h.SumMoney = m(216);
        h.RealMoney = m(216);
        h.AgioRate = 1;
        // The stored header holds the old totals that the session's edited values are compared
        // with.
        insertCheckoutHeader(db(), h);

        auto s = session();
        s->EdtSumMoney = m(216);
        s->EdtRealMoney = m(realMoney);
        s->EdtCashAgioRate = rate;
        // A fixed clock, so the log's time reads back as "2026-12-08 00:15".
        d().ws.clock.set(QDateTime(QDate(2026, 12, 8), QTime(0, 15)));
        WriteReCheckOutLog(db(), *s, op(), d().ws.clock);
        const QList<ReCheckoutLogRow> rows = readReCheckoutLog(db(), h.CKSN);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].OpLog, expected);
        QCOMPARE(rows[0].Operator, op().employeName());
        QCOMPARE(rows[0].CreateDateTime, QStringLiteral("2026-12-08 00:15"));
        QCOMPARE(rows[0].BanCiName, QStringLiteral("晚班"));
        QCOMPARE(rows[0].CurPosName, d().ws.ctx->curPosName);
        QCOMPARE(rows[0].HotelID, s->settings().HotelID);
        QCOMPARE(rows[0].MokuanID, QStringLiteral("SN"));
        // The log key has to be 32 characters long.
        QCOMPARE(rows[0].OpLsh.size(), 32);
    }
};

// Runs the tests without a widget application.
QTEST_GUILESS_MAIN(TestCheckoutStockOut)
#include "tst_checkoutstockout.moc"
