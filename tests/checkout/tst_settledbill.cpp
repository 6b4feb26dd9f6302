// The settled-bill records: the four tables as typed rows, the keys the
// readers rely on, and the sample store's bills for the checkout.
#include "checkout/SettledBill.h"
#include "core/Db.h"
#include "tests/fixtures/SampleCheckout.h"
#include "tests/fixtures/SampleStore.h"

#include <QTest>

using namespace lumba;
using namespace lumba::checkout;
using namespace lumba::test;

class TestSettledBill : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_testDb;
    // The workstation is built on m_testDb and reached through db(), so it must not outlive it;
    // cleanup releases them in that order.
    std::unique_ptr<Workstation> m_ws;
    // Keys of the sample bills, refreshed by each init, so every test starts from the same freshly
    // written sample store.
    SampleCheckout m_bills;

    Db &db() { return m_ws->db(); }

private slots:
    void init()
    {
        LUMBA_REQUIRE_DB();
        // A new TestDb for each test, so rows one test inserts (an extra header, coupon or log)
        // never reach the next.
        m_testDb = std::make_unique<TestDb>();
        m_ws = std::make_unique<Workstation>(*m_testDb);
        addSampleCatalogue(db());
        addSampleCards(db());
        // The checkout sample goes in last, after the catalogue and the cards, and its returned
        // keys are the only way the tests name its bills.
        m_bills = addSampleCheckout(db());
    }
    void cleanup()
    {
        m_ws.reset();
        // m_ws is released before m_testDb, the TestDb it was built from.
        m_testDb.reset();
    }

    void headerRoundTripsEveryColumn()
    {
        const auto h = readCheckoutHeader(db(), m_bills.settledBill);
        QVERIFY(h);
        QCOMPARE(h->CKSN, m_bills.settledCksn);
        QCOMPARE(h->isCheckOut, QStringLiteral("y"));
        // Worked numbers: Money's raw unit is 1/10000 of a yuan (125000 reads as 12.50 below), so
        // 1764000 is 176.40. That equals the three payments 50.00 + 46.40 + 80.00 in
        // CheckTypeName, and 176.40 + 19.60 of discount gives 196.00, of which 0.9 is 176.40.
        QCOMPARE(h->CheckOutTimes, 1.0);
        QCOMPARE(h->AgioRate, 0.9);
        QCOMPARE(h->RealMoney, Money::fromRaw(1764000));
        QCOMPARE(h->AgioMoney.toString(2), QStringLiteral("19.60"));
        QCOMPARE(h->CheckTypeName, QStringLiteral("充值卡:50.00 现金:46.40 百元套票:80.00"));
        // The three-hand bill is still open and so has no header; the reader gives an empty result
        // rather than a default row.
        QVERIFY(!readCheckoutHeader(db(), m_bills.threeHands));

        // The update writes the whole row back, so a copy of the read header with three fields
        // changed is enough; InvoiceMoney, untouched in the copy, must read back as 96 yuan.
        CheckoutHeader changed = *h;
        changed.CheckOutTimes = 2;
        changed.CheckLsh = QStringLiteral("7");
        changed.FeeMoney = Money::fromRaw(125000);
        updateCheckoutHeader(db(), changed);
        const auto again = readCheckoutHeader(db(), m_bills.settledBill);
        QCOMPARE(again->CheckOutTimes, 2.0);
        QCOMPARE(again->CheckLsh, QStringLiteral("7"));
        QCOMPARE(again->FeeMoney.toString(2), QStringLiteral("12.50"));
        QCOMPARE(again->InvoiceMoney, Money::fromYuan(96));
    }

    // A bill has one header: a second row for the same bill number, or a
    // second settlement number, is refused by the database.
    void oneHeaderPerBill()
    {
        CheckoutHeader h;
        h.CKSN = QStringLiteral("SN2403050099");
        h.KTSN = m_bills.settledBill;
        // A new settlement number on an already settled bill number is refused.
        QVERIFY_THROWS_EXCEPTION(DbError, insertCheckoutHeader(db(), h));
        h.CKSN = m_bills.settledCksn;
        h.KTSN = QStringLiteral("KP2403059999");
        // An unused bill number with the settled bill's settlement number is refused too.
        QVERIFY_THROWS_EXCEPTION(DbError, insertCheckoutHeader(db(), h));
        h.CKSN = h.KTSN;
        // With both keys new the insert goes through; the settlement number needs no particular
        // form, here it equals the bill number.
        insertCheckoutHeader(db(), h);
        QCOMPARE(readCheckoutHeader(db(), h.KTSN)->CKSN, h.KTSN);
    }

    void paymentsInTheOrderWritten()
    {
        const auto rows = readCheckoutPayments(db(), m_bills.settledCksn);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].CheckTypeID, QStringLiteral("IdCard"));
        QCOMPARE(rows[0].VipID, QStringLiteral("IC0001"));
        QCOMPARE(rows[0].VipPriorValue, 1050.0);
        QCOMPARE(rows[0].BillJiFen, 5.0);
        QCOMPARE(rows[1].CheckTypeID, QStringLiteral("XianJin"));
        QCOMPARE(rows[1].RealMoney.toString(2), QStringLiteral("46.40"));
        QCOMPARE(rows[2].VipType, QStringLiteral("P1"));
        QCOMPARE(rows[2].isGzCheck, QStringLiteral("n"));
        // DetailID grows with each row written, which is what keeps the readers' order.
        QVERIFY(rows[0].DetailID < rows[1].DetailID);
    }

    void ticketAndCouponRowsAndTheLog()
    {
        TicketCouponRow coupon;
        coupon.KTSN = m_bills.settledBill;
        coupon.CheckTypeID = m_bills.cashCoupon;
        coupon.IsSystem = QStringLiteral("Q1");
        coupon.AgioValue = Money::fromYuan(50);
        // CKSN and CheckoutDate are left unset, and they read back empty below.
        insertTicketCoupon(db(), coupon);
        const auto rows = readTicketCoupons(db(), m_bills.settledBill);
        QCOMPARE(rows.size(), 2);
        // The sample's own ticket row comes first and carries the settlement number; the coupon
        // added here comes second with none.
        QVERIFY(!rows[0].isCoupon());
        QCOMPARE(rows[0].VipID, m_bills.settledTicket);
        QCOMPARE(rows[0].CKSN, m_bills.settledCksn);
        QVERIFY(rows[1].isCoupon());
        QCOMPARE(rows[1].CKSN, QString());
        QCOMPARE(rows[1].CheckoutDate, QString());
        QCOMPARE(rows[1].AgioValue, Money::fromYuan(50));

        ReCheckoutLogRow log;
        log.OpLsh = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
        log.CKSN = m_bills.settledCksn;
        log.OpLog = QStringLiteral("足疗60分钟 2 98");
        log.CreateDateTime = QStringLiteral("2024-03-05 11:00");
        // MokuanID and isTransfer are never set on the row, yet read back as "SN" and "n".
        insertReCheckoutLog(db(), log);
        const auto logs = readReCheckoutLog(db(), m_bills.settledCksn);
        QCOMPARE(logs.size(), 1);
        QCOMPARE(logs[0].OpLog, log.OpLog);
        QCOMPARE(logs[0].MokuanID, QStringLiteral("SN"));
        QCOMPARE(logs[0].isTransfer, QStringLiteral("n"));
    }

    // The sample store's bills as the checkout meets them.
    void sampleBills()
    {
        // The three-hand bill has three rows in CY_OpenDisk, one per hand, all under the one bill
        // number.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE KTSN = ?"), {m_bills.threeHands}).toInt(), 3);
        QCOMPARE(db().scalar(QStringLiteral("SELECT MemberCode FROM CY_OpenDisk WHERE YKSN = ?"),
                             {m_bills.threeHandsHands[1]}).toString(),
                 QStringLiteral("IC0001"));
        // The dollars payment type converts at 7 to the yuan.
        QCOMPARE(db().scalar(QStringLiteral("SELECT ToRmbRate FROM CW_CheckoutType WHERE CheckTypeID = ?"), {m_bills.dollars})
                     .toDouble(),
                 7.0);
        // The sub-card hangs under card IC0001, the same card the second hand and the first
        // payment use.
        QCOMPARE(db().scalar(QStringLiteral("SELECT SupCardCode FROM HY_Member WHERE CardCode = ?"), {m_bills.subCard}).toString(),
                 QStringLiteral("IC0001"));
    }
};

QTEST_GUILESS_MAIN(TestSettledBill)
#include "tst_settledbill.moc"
