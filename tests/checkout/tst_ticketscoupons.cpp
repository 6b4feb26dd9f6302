// Package tickets and coupons given as payment at checkout: tickets by
// number, goods tickets covering lines, coupons by hand and spread over the
// bound lines, and "清零".
#include "checkout/TicketsAndCoupons.h"
#include "core/Db.h"
#include "tests/checkout/CheckoutFixture.h"

#include <QTest>

using namespace lumba;
using namespace lumba::checkout;
using namespace lumba::test;

// Each test opens sessions on the sample bill threeHands through a fresh desk and database.
// Prompts are recorded by the workstation's prompter, so tests compare the exact texts shown.
class TestTicketsCoupons : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_testDb;
    std::unique_ptr<CheckoutDesk> m_desk;

    CheckoutDesk &desk() { return *m_desk; }
    Db &db() { return m_desk->db(); }
    QString bill() { return m_desk->bills.threeHands; }
    // All prompts shown since init; an empty list proves a successful call prompted nothing.
    QStringList shown() { return m_desk->ws.prompter.texts(); }

    // Reads one column of a bill line from the table itself, so the tests check what was written
    // rather than the session's copy.
    QVariant line(const QString &lsh, const QString &column)
    {
        // Column names come from the tests only.
        return db().scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM CY_BuyDish WHERE BuyItemLsh = ?"), {lsh});
    }
    // First coupon row whose IsSystem equals kind, or -1 when none matches.
    int couponRow(CheckoutSession &s, const QString &kind)
    {
        for (int i = 0; i < s.qryTaoQuan.size(); ++i)
            if (s.qryTaoQuan[i].IsSystem == kind)
                return i;
        return -1;
    }
    // Position of the line with this BuyItemLsh in the session's lines, or -1 when absent.
    int lineIndex(CheckoutSession &s, const QString &lsh)
    {
        for (int i = 0; i < s.qryBuyItem.size(); ++i)
            if (s.qryBuyItem[i].BuyItemLsh == lsh)
                return i;
        return -1;
    }
    // Queues a scripted number-pad answer, carrying the number both as text and as a value, for
    // the offset calls that ask for a count.
    void pad(double value)
    {
        desk().dialogs.pads << ScriptedCheckoutDialogs::Pad{QString::number(value), value};
    }
    // A second cola line of 1 on the bill.
    void secondColaLine()
    {
        // Copies L0103 as L0104 with Number 1, AgioRate 1 and ShowOrder 999. The copy then stands
        // after the original line when coupons are spread over the bound lines.
        db().exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, YKSN, RoomDetailSN, DishCardSn, DishSN, DishName, "
                                 "DishTypeSN, DishTypeFlag, UnitID, Number, Price, isAgio, AgioRate, isGive, isItemOfSet, "
                                 "isCancel, isCheckOut, ShowOrder) SELECT 'L0104', KTSN, YKSN, RoomDetailSN, DishCardSn, "
                                 "DishSN, DishName, DishTypeSN, DishTypeFlag, UnitID, 1, Price, isAgio, 1, isGive, isItemOfSet, "
                                 "isCancel, isCheckOut, 999 FROM CY_BuyDish WHERE BuyItemLsh = 'L0103'"));
    }

private slots:
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_testDb = std::make_unique<TestDb>();
        // The desk is built on the test database.
        m_desk = std::make_unique<CheckoutDesk>(*m_testDb, true);
        // A ticket of a stopped type, beside the sample store's tickets.
        db().exec(QStringLiteral("INSERT INTO CW_CheckoutType (CheckTypeID, CheckTypeName, ShowOrder, ToRmbRate, IsSystem, "
                                 "CheckValue, SaleValue, isStop) VALUES ('TP09', '停用套票', 33, 1, 'P1', 100, 80, 'y')"));
        db().exec(QStringLiteral("INSERT INTO TP_TaoPiao (TaoPiaoID, CheckTypeID, CreateDateTime, StartDateTime, "
                                 "EndDateTime, Status) VALUES ('T0901', 'TP09', '2024-01-01', '2024-01-01', '2024-12-31', '1')"));
    }
    void cleanup()
    {
        m_desk.reset();
        m_testDb.reset();
    }

    // An empty message means the number is accepted; any other message is the only prompt expected
    // on refusal.
    void ticketChecks_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << "请输入套票编号!";
        QTest::newRow("unknown") << "T9999" << "套票不存在,请重输!";
        QTest::newRow("stopped type") << "T0901" << "套票不存在,请重输!";
        // A number carrying a quote and an always-true condition must be looked up as plain text
        // and found nowhere.
        QTest::newRow("quote") << "T0101' OR '1'='1" << "套票不存在,请重输!";
        QTest::newRow("for sale") << "T0100" << "该套票还没销售!";
        QTest::newRow("used") << "T0103" << "该套票已用!";
        QTest::newRow("void") << "T0104" << "该套票已作废!";
        // A sold ticket named as expired is still accepted like T0101.
        QTest::newRow("sold and expired") << "T0102" << "";
        QTest::newRow("sold") << "T0101" << "";
    }
    void ticketChecks()
    {
        QFETCH(QString, number);
        QFETCH(QString, message);
        auto s = desk().open(bill());
        TicketsAndCoupons t(*s);
        // addTicket returns true exactly when no prompt is shown.
        QCOMPARE(t.addTicket(number), message.isEmpty());
        QCOMPARE(shown(), message.isEmpty() ? QStringList() : QStringList{message});
        // A ticket row is added only on acceptance, never on a refusal.
        QCOMPARE(s->qryTaoPiao.size(), message.isEmpty() ? 1 : 0);
        if (message.isEmpty()) {
            const TicketCouponRow &r = s->qryTaoPiao[0];
            QCOMPARE(r.IsSystem, QStringLiteral("P1"));
            // The accepted ticket's row holds a check value of 80 and a discount of 20. The
            // session's ticket value is 80.
            QCOMPARE(r.CheckValue, Money::fromYuan(80));
            QCOMPARE(r.AgioValue, Money::fromYuan(20));
            QCOMPARE(s->EdtTaoPiaoValue, Money::fromYuan(80));
            // A second time: already on the bill. Its status stays sold.
            QVERIFY(!t.addTicket(number));
            QCOMPARE(shown().last(), QStringLiteral("表格里已有该套票!"));
            QCOMPARE(db().scalar(QStringLiteral("SELECT Status FROM TP_TaoPiao WHERE TaoPiaoID = ?"), {number}).toString(),
                     QStringLiteral("1"));
        }
    }

    // Two goods tickets on a line of 2 cover it twice; a third finds no line.
    void goodsTicketsCoverALine()
    {
        // The cola line L0101 is raised to 2 so that two goods tickets fit on it.
        db().exec(QStringLiteral("UPDATE CY_BuyDish SET Number = 2 WHERE BuyItemLsh = 'L0101'"));
        auto s = desk().open(bill());
        TicketsAndCoupons t(*s);
        QVERIFY(t.addTicket(QStringLiteral("G0001")));
        QVERIFY(t.addTicket(QStringLiteral("G0002")));
        // Each goods ticket covers one unit: the count reaches 2 and the line's discount 76, that
        // is 2 × 38. The line is marked P2.
        QCOMPARE(line(QStringLiteral("L0101"), QStringLiteral("JiCiNumber")).toDouble(), 2.0);
        QCOMPARE(Money::fromVariant(line(QStringLiteral("L0101"), QStringLiteral("AgioMoney"))), Money::fromYuan(76));
        QCOMPARE(line(QStringLiteral("L0101"), QStringLiteral("VipType")).toString(), QStringLiteral("P2"));
        QCOMPARE(s->qryTaoPiao[0].BindItemID, QStringLiteral("101"));
        QCOMPARE(s->qryTaoPiao[0].AgioValue, Money::fromYuan(38));
        // With both units covered, a third goods ticket finds no line and adds no row.
        QVERIFY(!t.addTicket(QStringLiteral("G0003")));
        QCOMPARE(shown(), QStringList{QStringLiteral("该套票没有对应的消费项目!")});
        QCOMPARE(s->qryTaoPiao.size(), 2);
        // Removing one ticket takes back one unit and 38 of discount. Removing the last clears the
        // mark, the count and the session's ticket value.
        t.removeTicket(0);
        QCOMPARE(line(QStringLiteral("L0101"), QStringLiteral("JiCiNumber")).toDouble(), 1.0);
        QCOMPARE(Money::fromVariant(line(QStringLiteral("L0101"), QStringLiteral("AgioMoney"))), Money::fromYuan(38));
        t.removeTicket(0);
        QCOMPARE(line(QStringLiteral("L0101"), QStringLiteral("VipType")).toString(), QString());
        QCOMPARE(line(QStringLiteral("L0101"), QStringLiteral("JiCiNumber")).toDouble(), 0.0);
        QCOMPARE(s->EdtTaoPiaoValue, Money());
    }

    // A line covered by goods coupons takes no goods-discount coupon by
    // hand, and the automatic goods-discount offset passes it by.
    void oneKindPerLine()
    {
        secondColaLine();
        auto s = desk().open(bill());
        TicketsAndCoupons t(*s);
        // One Q2 coupon by hand on L0103 gives the line a discount of 6 and the coupon row a check
        // value of 4. These per-coupon figures recur below.
        pad(1);
        QVERIFY(t.manualOffset(couponRow(*s, QStringLiteral("Q2")), lineIndex(*s, QStringLiteral("L0103"))));
        QCOMPARE(line(QStringLiteral("L0103"), QStringLiteral("VipType")).toString(), QStringLiteral("Q2"));
        QCOMPARE(Money::fromVariant(line(QStringLiteral("L0103"), QStringLiteral("AgioMoney"))), Money::fromYuan(6));
        QCOMPARE(s->qryTaoQuan[couponRow(*s, QStringLiteral("Q2"))].SumCheckValue, Money::fromYuan(4));
        // The line is already marked Q2, so a Q3 coupon by hand is refused and nothing changes.
        QVERIFY(!t.manualOffset(couponRow(*s, QStringLiteral("Q3")), lineIndex(*s, QStringLiteral("L0103"))));
        QCOMPARE(shown(), QStringList{QStringLiteral("该商品已被指定为其它消费模式!")});
        // Five Q3 coupons are asked for, but L0103 is skipped as Q2's. The copy of 1 takes one, so
        // VipPage is 1 and the discount 2.
        pad(5);
        QVERIFY(t.automaticOffset(couponRow(*s, QStringLiteral("Q3"))));
        QCOMPARE(line(QStringLiteral("L0103"), QStringLiteral("VipType")).toString(), QStringLiteral("Q2"));
        QCOMPARE(line(QStringLiteral("L0104"), QStringLiteral("VipType")).toString(), QStringLiteral("Q3"));
        QCOMPARE(line(QStringLiteral("L0104"), QStringLiteral("JiCiNumber")).toDouble(), 1.0);
        const TicketCouponRow &q3 = s->qryTaoQuan[couponRow(*s, QStringLiteral("Q3"))];
        QCOMPARE(q3.VipPage, 1.0);
        QCOMPARE(q3.SumAgioValue, Money::fromYuan(2));
    }

    // Automatic: 5 goods coupons over bound lines of 2 and 1 place 3; a
    // negative number takes coupons back from the first lines first.
    void automaticOffset()
    {
        // Five coupons over lines of 2 and 1 place only 3: 2 on L0103, then 1 on L0104.
        secondColaLine();
        auto s = desk().open(bill());
        TicketsAndCoupons t(*s);
        pad(5);
        QVERIFY(t.automaticOffset(couponRow(*s, QStringLiteral("Q2"))));
        QCOMPARE(line(QStringLiteral("L0103"), QStringLiteral("JiCiNumber")).toDouble(), 2.0);
        QCOMPARE(line(QStringLiteral("L0104"), QStringLiteral("JiCiNumber")).toDouble(), 1.0);
        TicketCouponRow q2 = s->qryTaoQuan[couponRow(*s, QStringLiteral("Q2"))];
        QCOMPARE(q2.VipPage, 3.0);
        // Three coupons at 4 check value and 6 discount each give 12 and 18. The session's coupon
        // value follows at 12.
        QCOMPARE(q2.SumCheckValue, Money::fromYuan(12));
        QCOMPARE(q2.SumAgioValue, Money::fromYuan(18));
        QCOMPARE(s->EdtTaoQuanValue, Money::fromYuan(12));
        // A negative count takes coupons back from the first line first. Both of L0103's coupons
        // go, its mark clears at zero, and L0104 keeps its 1.
        pad(-2);
        QVERIFY(t.automaticOffset(couponRow(*s, QStringLiteral("Q2"))));
        QCOMPARE(line(QStringLiteral("L0103"), QStringLiteral("JiCiNumber")).toDouble(), 0.0);
        QCOMPARE(line(QStringLiteral("L0103"), QStringLiteral("VipType")).toString(), QString());
        QCOMPARE(line(QStringLiteral("L0104"), QStringLiteral("JiCiNumber")).toDouble(), 1.0);
        q2 = s->qryTaoQuan[couponRow(*s, QStringLiteral("Q2"))];
        QCOMPARE(q2.VipPage, 1.0);
        QCOMPARE(q2.SumAgioValue, Money::fromYuan(6));
    }

    // Out of range by hand: refused, nothing written.
    void manualOutOfRange_data()
    {
        // L0103 holds 2, so 3 coupons exceed it. With none placed, -1 falls below zero.
        QTest::addColumn<double>("count");
        QTest::addColumn<QString>("message");
        QTest::newRow("above the line") << 3.0 << "(输入套券数+抵消数)不能大于项目数量!";
        QTest::newRow("below 0") << -1.0 << "(输入数+抵消数)不能小于0!";
    }
    void manualOutOfRange()
    {
        QFETCH(double, count);
        QFETCH(QString, message);
        auto s = desk().open(bill());
        TicketsAndCoupons t(*s);
        pad(count);
        // On refusal neither the line's count nor the coupon row's count moves.
        QVERIFY(!t.manualOffset(couponRow(*s, QStringLiteral("Q2")), lineIndex(*s, QStringLiteral("L0103"))));
        QCOMPARE(shown(), QStringList{message});
        QCOMPARE(line(QStringLiteral("L0103"), QStringLiteral("JiCiNumber")).toDouble(), 0.0);
        QCOMPARE(s->qryTaoQuan[couponRow(*s, QStringLiteral("Q2"))].VipPage, 0.0);
    }

    // Cash coupons may not be taken below none.
    void cashCouponsBelowZero()
    {
        // Cash coupons bind no line, so the line index is -1. Two of them add 80 to the coupon
        // value and 20 of discount, that is 40 and 10 each.
        auto s = desk().open(bill());
        TicketsAndCoupons t(*s);
        pad(2);
        QVERIFY(t.manualOffset(couponRow(*s, QStringLiteral("Q1")), -1));
        QCOMPARE(s->EdtTaoQuanValue, Money::fromYuan(80));
        QCOMPARE(s->qryTaoQuan[couponRow(*s, QStringLiteral("Q1"))].SumAgioValue, Money::fromYuan(20));
        // Taking back 3 from 2 would leave -1, so the call is refused and the count stays 2.
        pad(-3);
        QVERIFY(!t.manualOffset(couponRow(*s, QStringLiteral("Q1")), -1));
        QCOMPARE(shown(), QStringList{QStringLiteral("(输入数+抵消数)不能小于0!")});
        QCOMPARE(s->qryTaoQuan[couponRow(*s, QStringLiteral("Q1"))].VipPage, 2.0);
    }

    // "清零": coupons off, the cash discount zeroed, tickets kept.
    void clearCoupons()
    {
        auto s = desk().open(bill());
        TicketsAndCoupons t(*s);
        // A goods ticket on L0101 and two Q2 coupons on L0103 are set before the clear. This shows
        // which of them it keeps.
        QVERIFY(t.addTicket(QStringLiteral("G0001")));
        pad(2);
        QVERIFY(t.manualOffset(couponRow(*s, QStringLiteral("Q2")), lineIndex(*s, QStringLiteral("L0103"))));
        s->EdtCashAgioMoney = Money::fromYuan(5);
        // The clear zeroes the cash discount and the coupon value and unmarks the coupon lines.
        // L0101 keeps its P2 mark and the ticket row stays.
        t.clearCoupons();
        QCOMPARE(s->EdtCashAgioMoney, Money());
        QCOMPARE(s->EdtTaoQuanValue, Money());
        QCOMPARE(line(QStringLiteral("L0103"), QStringLiteral("JiCiNumber")).toDouble(), 0.0);
        QCOMPARE(line(QStringLiteral("L0103"), QStringLiteral("VipType")).toString(), QString());
        QCOMPARE(line(QStringLiteral("L0101"), QStringLiteral("VipType")).toString(), QStringLiteral("P2"));
        QCOMPARE(s->qryTaoPiao.size(), 1);
    }

    // A ticket entry, a coupon offset and "清零" write with as many
    // statements at 100 lines as at 3.
    void statementCounts()
    {
        // Opens a fresh session and records the statements run by each of three steps, resetting
        // the counter before each. It then removes the ticket so the bill is back to its start for
        // the next run.
        auto counts = [&]() {
            auto s = desk().open(bill());
            TicketsAndCoupons t(*s);
            QList<qint64> out;
            db().resetCounts();
            t.addTicket(QStringLiteral("G0001"));
            out << db().statementCount();
            db().resetCounts();
            pad(1);
            t.automaticOffset(couponRow(*s, QStringLiteral("Q2")));
            out << db().statementCount();
            db().resetCounts();
            t.clearCoupons();
            out << db().statementCount();
            t.removeTicket(0);
            return out;
        };
        const QList<qint64> at3 = counts();
        // 97 copies of L0102 with keys LX000 to LX096 bring the bill to 100 lines.
        for (int i = 0; i < 97; ++i)
            db().exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, YKSN, DishSN, DishName, DishTypeSN, "
                                     "DishTypeFlag, UnitID, Number, Price, isAgio, AgioRate, isGive, isItemOfSet, isCancel, "
                                     "isCheckOut, ShowOrder) SELECT ?, KTSN, YKSN, DishSN, DishName, DishTypeSN, DishTypeFlag, "
                                     "UnitID, Number, Price, isAgio, 1, isGive, isItemOfSet, isCancel, isCheckOut, ? "
                                     "FROM CY_BuyDish WHERE BuyItemLsh = 'L0102'"),
                      {QStringLiteral("LX%1").arg(i, 3, 10, QLatin1Char('0')), 100 + i});
        // Equal counts at 3 and 100 lines mean none of the three steps issues one statement per
        // line.
        QCOMPARE(counts(), at3);
    }
};

// The desk is driven without windows, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestTicketsCoupons)
#include "tst_ticketscoupons.moc"
