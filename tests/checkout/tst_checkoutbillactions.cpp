// The provisional bill and leaving a bill unsettled, on the sample store's
// bills, with a second workstation where it matters.
#include "checkout/CheckoutBillActions.h"
#include "checkout/CheckoutCommit.h"
#include "tests/checkout/CheckoutFixture.h"

#include <QTest>

using namespace lumba;
using namespace lumba::checkout;
using namespace lumba::test;

class TestCheckoutBillActions : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_testDb;
    std::unique_ptr<CheckoutDesk> m_desk;

    CheckoutDesk &desk() { return *m_desk; }
    Db &db() { return m_desk->db(); }

    QStringList handStates(const QString &ktsn)
    {
        QStringList out;
        for (const QSqlRecord &r : db().rows(QStringLiteral("SELECT YKSN, Status, isCheckout, isLock FROM CY_OpenDisk "
                                                            "WHERE KTSN = ? ORDER BY YKSN"),
                                             {ktsn}))
            out << QStringLiteral("%1 %2 %3 %4").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                                                    r.value(3).toString());
        return out;
    }
    QStringList headerRows(const QString &ktsn)
    {
        QStringList out;
        for (const QSqlRecord &r : db().rows(QStringLiteral("SELECT CKSN, isCheckOut, YDPrintTimes, AgioRate, FrmKFMoney "
                                                            "FROM CY_CheckOut WHERE KTSN = ?"),
                                             {ktsn}))
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(r.value(0).toString(), r.value(1).toString(), QString::number(r.value(2).toDouble()),
                            QString::number(r.value(3).toDouble()), Money::fromVariant(r.value(4)).toString(2));
        return out;
    }
    // The columns of the lines that leaving forgets and those it keeps.
    QStringList lineMarks(const QString &ktsn)
    {
        QStringList out;
        for (const QSqlRecord &r : db().rows(QStringLiteral("SELECT BuyItemLsh, COALESCE(VipType, ''), JiCiNumber, AgioMoney, "
                                                            "AgioRate, Price, isGive FROM CY_BuyDish WHERE KTSN = ? "
                                                            "ORDER BY BuyItemLsh"),
                                             {ktsn}))
            out << QStringLiteral("%1 [%2] %3 %4 | %5 %6 %7")
                       .arg(r.value(0).toString(), r.value(1).toString(), QString::number(r.value(2).toDouble()),
                            Money::fromVariant(r.value(3)).toString(2), QString::number(r.value(4).toDouble()),
                            Money::fromVariant(r.value(5)).toString(2), r.value(6).toString());
        return out;
    }
    int ticketCouponRows(const QString &ktsn)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM CY_CheckOutTpTq WHERE KTSN = ?"), {ktsn}).toInt();
    }
    std::unique_ptr<CheckoutCommit> commit(CheckoutSession &s, RecordedVisualCard &card)
    {
        return std::make_unique<CheckoutCommit>(s, desk().ws.ctx->session, readCommitSettings(db()), &card);
    }

private slots:
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_testDb = std::make_unique<TestDb>();
        m_desk = std::make_unique<CheckoutDesk>(*m_testDb, true);
    }
    void cleanup()
    {
        m_desk.reset();
        m_testDb.reset();
    }

    // The provisional bill stores the row as the window holds it with one
    // printed copy and marks the hands "8"; opened again the bill shows its
    // rate and received amount, prints again (two copies) and settles.
    void provisionalThenSettled()
    {
        const QString bill = desk().bills.threeHands;
        db().exec(QStringLiteral("UPDATE CY_OpenDisk SET DepositaMoney = 0 WHERE KTSN = ?"), {bill});
        {
            auto s = desk().open(bill);
            QCOMPARE(s->qryCheckStored, false);
            s->qryCheck.AgioRate = 0.9;
            s->qryCheck.FrmKFMoney = Money::fromYuan(200);
            s->qryCheck.RealMoney = Money::fromYuan(200);
            const qint64 before = db().statementCount();
            QCOMPARE(storeProvisionalBill(*s), QString());
            // Begin, the hands, the printed copies read, whether the bill is
            // settled, the row written, commit: whatever the bill's size.
            QCOMPARE(db().statementCount() - before, 6);
            QCOMPARE(s->qryCheck.YDPrintTimes, 1.0);
            QVERIFY(s->qryCheckStored);
        }
        QCOMPARE(headerRows(bill), QStringList{bill + QStringLiteral(" n 1 0.9 200.00")});
        for (const QString &h : handStates(bill))
            QVERIFY2(h.contains(QLatin1String(" 8 n ")), qPrintable(h));

        auto again = desk().open(bill);
        QCOMPARE(again->isReCheckout, QStringLiteral("n"));
        QCOMPARE(again->qryCheckStored, true);
        QCOMPARE(again->EdtCashAgioRate, 0.9);
        QCOMPARE(again->EdtAcceptMoney, Money::fromYuan(200));
        QCOMPARE(again->qryCheck.YDPrintTimes, 1.0);
        QCOMPARE(storeProvisionalBill(*again), QString());
        QCOMPARE(headerRows(bill).value(0).section(QLatin1Char(' '), 0, 2), bill + QStringLiteral(" n 2"));

        again->EdtAcceptMoney = again->EdtRealMoney;
        again->EdtReturnMoney = Money();
        RecordedVisualCard card;
        // The stored rate is approved again as any bill rate is.
        desk().dialogs.audits << AuditAnswer{QStringLiteral("经理"), QStringLiteral("y"), 0.9};
        const CommitResult r = commit(*again, card)->settle();
        QVERIFY2(r == CommitResult::Settled, qPrintable(desk().ws.prompter.last()));
        // One row: the provisional one became the settlement.
        const QStringList rows = headerRows(bill);
        QCOMPARE(rows.size(), 1);
        QVERIFY2(rows[0].startsWith(QStringLiteral("SN2403050002 y 2 ")), qPrintable(rows[0]));
        for (const QString &h : handStates(bill))
            QVERIFY2(h.contains(QLatin1String(" 4 y n")), qPrintable(h));
    }

    // Two workstations: a bill settled on the other one meanwhile, or a hand
    // joined to it, is refused and nothing is written.
    void provisionalOnAChangedBill_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("settled meanwhile") << "settle" << "该单已空牌或已结帐!";
        QTest::newRow("hand joined meanwhile") << "join" << "账单已被修改,请重新读取!";
    }
    void provisionalOnAChangedBill()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        const QString bill = desk().bills.threeHands;
        db().exec(QStringLiteral("UPDATE CY_OpenDisk SET DepositaMoney = 0 WHERE KTSN = ?"), {bill});
        auto mine = desk().open(bill);
        if (change == QLatin1String("settle")) {
            auto other = desk().open(bill);
            other->EdtAcceptMoney = other->EdtRealMoney;
            other->EdtReturnMoney = Money();
            RecordedVisualCard card;
            const CommitResult r = commit(*other, card)->settle();
            QVERIFY2(r == CommitResult::Settled, qPrintable(desk().ws.prompter.last()));
        } else {
            frontdesk::Hand h = billHand(bill, QStringLiteral("YS2403059999"), QStringLiteral("A02"), QStringLiteral("A02房"),
                                         QStringLiteral("S09"));
            frontdesk::insertHand(db(), h);
        }
        const QStringList hands = handStates(bill), headers = headerRows(bill);
        QCOMPARE(storeProvisionalBill(*mine), message);
        QCOMPARE(handStates(bill), hands);
        QCOMPARE(headerRows(bill), headers);
    }

    // A bill settled before and printed again before its new settlement:
    // the settled row and the hands stay, the copy is counted.
    void provisionalOfASettledBill()
    {
        const QString bill = desk().bills.settledBill;
        auto s = desk().open(bill);
        QCOMPARE(s->isReCheckout, QStringLiteral("y"));
        const QStringList hands = handStates(bill);
        QCOMPARE(storeProvisionalBill(*s), QString());
        QCOMPARE(handStates(bill), hands);
        QCOMPARE(headerRows(bill).value(0).section(QLatin1Char(' '), 0, 2),
                 desk().bills.settledCksn + QStringLiteral(" y 1"));
    }

    // Leaving forgets the cover marks, the coupon and ticket rows and the
    // lock, and keeps rates, prices and gifts; a bill settled on another
    // workstation meanwhile keeps everything but the lock.
    void leavingUnsettled()
    {
        const QString bill = desk().bills.threeHands;
        db().exec(QStringLiteral("UPDATE CY_OpenDisk SET isLock = 'y' WHERE KTSN = ?"), {bill});
        db().exec(QStringLiteral("UPDATE CY_BuyDish SET VipType = 'JiCiCard', JiCiNumber = 1, AgioMoney = 98, "
                                 "AgioRate = 0.8, Price = 90, isGive = 'y' WHERE KTSN = ? AND DishName = '足疗60分钟'"),
                  {bill});
        TicketCouponRow t;
        t.KTSN = bill;
        t.CheckTypeID = desk().bills.goodsTicket;
        t.CheckTypeName = QStringLiteral("足疗套票");
        t.IsSystem = QStringLiteral("P");
        t.VipID = desk().bills.goodsTickets[0];
        insertTicketCoupon(db(), t);
        const QStringList before = lineMarks(bill);
        forgetUnsettledBill(db(), bill);
        const QStringList after = lineMarks(bill);
        QCOMPARE(after.size(), before.size());
        for (const QString &l : after) {
            QVERIFY2(l.contains(QLatin1String("[] 0 0.00 |")), qPrintable(l));
            if (l.contains(QLatin1String("| 0.8 90.00 y")))
                continue;
            QVERIFY2(before.contains(l), qPrintable(l));
        }
        QVERIFY(after.join(QLatin1Char('\n')).contains(QLatin1String("| 0.8 90.00 y")));
        QCOMPARE(ticketCouponRows(bill), 0);
        for (const QString &h : handStates(bill))
            QVERIFY2(h.endsWith(QLatin1String(" n")), qPrintable(h));

        // The settled bill: its ticket row and card cover stay.
        const QString settled = desk().bills.settledBill;
        db().exec(QStringLiteral("UPDATE CY_OpenDisk SET isLock = 'y' WHERE KTSN = ?"), {settled});
        const QStringList settledLines = lineMarks(settled);
        const int rows = ticketCouponRows(settled);
        QVERIFY(rows > 0);
        forgetUnsettledBill(db(), settled);
        QCOMPARE(lineMarks(settled), settledLines);
        QCOMPARE(ticketCouponRows(settled), rows);
        for (const QString &h : handStates(settled))
            QVERIFY2(h.endsWith(QLatin1String(" n")), qPrintable(h));
    }
};

QTEST_GUILESS_MAIN(TestCheckoutBillActions)
#include "tst_checkoutbillactions.moc"
