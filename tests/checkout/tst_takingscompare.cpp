// Day by day over a range, and the footer of the takings by shift: card
// top-ups of the head office's log, ticket and coupon sales, tickets and
// coupons taken in.
#include "checkout/TakingsReports.h"
#include "core/Db.h"
#include "tests/checkout/TakingsFixture.h"

#include <QTest>

using namespace lumba;
using namespace lumba::checkout;
using namespace lumba::test;

// Each test function gets a new TakingsTestStore from init and drops it in cleanup, so rows
// inserted by one test never reach the next.
class TestTakingsCompare : public QObject
{
    Q_OBJECT

    std::unique_ptr<TakingsTestStore> m_store;

    // Dereferences m_store, so it is only valid between init and cleanup.
    Db &db() { return *m_store->db; }
    SettledTakings &data() { return m_store->data; }

    // Inserts one row into HY_CardValueOpLog under a fresh key, with value as CardValue and bonus
    // as ZsCardValue. The defaults are store "01" and op "CZ". The footer test passes store "02"
    // or op "XF" to make rows that must stay out of store 01's card lines.
    void topUp(const QString &kind, const QString &type, double value, double bonus, const QString &date,
               const QString &shift, const QString &hotel = QStringLiteral("01"), const QString &op = QStringLiteral("CZ"))
    {
        db().exec(QStringLiteral("INSERT INTO HY_CardValueOpLog (CardOpLsh, HotelID, CardTypeID, OpTypeFlag, CardValue, "
                                 "ZsCardValue, CheckTypeName, CheckoutDate, BanCiName) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {NewGuidKey(), hotel, kind, op, value, bonus, type, date, shift});
    }
    // Inserts one CW_InOutRec row with the CheckTypeID fixed to 'XianJin'. The batch goes to
    // ClientID, the printed name to ClientName and the count to ClientLinkValue. Status defaults
    // to "y", and a row given "n" is expected to be left out of the footer.
    void ticketSale(const QString &kind, const QString &type, double amount, const QString &batch, const QString &name,
                    int count, const QString &auditDate, const QString &status = QStringLiteral("y"))
    {
        db().exec(QStringLiteral("INSERT INTO CW_InOutRec (BillID, InOutTypeID, Status, AuditDate, CheckTypeID, CheckTypeName, "
                                 "SumMoney, ClientID, ClientName, ClientLinkValue) VALUES (?, ?, ?, ?, 'XianJin', ?, ?, ?, ?, ?)"),
                  {NewGuidKey(), kind, status, auditDate, type, amount, batch, name, count});
    }
    // Inserts one CY_CheckOutTpTq row with a fixed KTSN and IsSystem; the pages taken in go to
    // VipPage.
    void ticketTaken(const QString &type, const QString &name, int pages, const QString &date)
    {
        db().exec(QStringLiteral("INSERT INTO CY_CheckOutTpTq (KTSN, CheckTypeID, CheckTypeName, IsSystem, VipPage, CheckoutDate) "
                                 "VALUES ('KP1', ?, ?, 'P1', ?, ?)"),
                  {type, name, pages, date});
    }

private slots:
    // The store is built after LUMBA_REQUIRE_DB, so a new one is made before every test function.
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_store = std::make_unique<TakingsTestStore>();
    }
    void cleanup()
    {
        // Destroys the store before the next init creates a new one.
        m_store.reset();
    }

    void threeDaysAscendingWithTheirAverages()
    {
        SettledTakings &d = data();
        // The 150 real plus the 50 deposit give the RealMoney of 200 checked below; the 220 sum
        // and the 20 discount appear as they are.
        d.bill(QStringLiteral("2024-05-10"), QStringLiteral("早班"),
               {{QStringLiteral("SumMoney"), 220}, {QStringLiteral("AgioZsSumMoney"), 20}, {QStringLiteral("RealMoney"), 150},
                {QStringLiteral("DepositaMoney"), 50}});
        d.bill(QStringLiteral("2024-05-11"), QStringLiteral("晚班"), {{QStringLiteral("SumMoney"), 10}, {QStringLiteral("RealMoney"), 10}});
        // Two bills on the same day under two different shift names: the day counts 2 bills, and
        // (10 + 11) / 2 gives the bill average of 10.50.
        d.bill(QStringLiteral("2024-05-11"), QStringLiteral("旧班"), {{QStringLiteral("SumMoney"), 11}, {QStringLiteral("RealMoney"), 11}});
        // A bill with status "n" and 999 in it: the 2024-05-10 row still shows only 220, so it is
        // not counted.
        d.bill(QStringLiteral("2024-05-10"), QStringLiteral("早班"), {{QStringLiteral("SumMoney"), 999}}, QStringLiteral("n"));
        // The hands of 2 and 1 give 3 guests, and the OpenDiskCount of 2 counts these two hands;
        // the hand of 5 passed with "y" adds to neither.
        d.hand(QStringLiteral("2024-05-10"), QStringLiteral("早班"), 2);
        d.hand(QStringLiteral("2024-05-10"), QStringLiteral("早班"), 1);
        d.hand(QStringLiteral("2024-05-10"), QStringLiteral("早班"), 5, QStringLiteral("y"));

        // From the 9th to the 11th both ends are included, giving three rows in ascending date
        // order.
        const QList<DayCompareRow> rows = BuildCompareTable(db(), QDate(2024, 5, 9), QDate(2024, 5, 11));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].OpenDate, QStringLiteral("2024-05-09"));
        QCOMPARE(rows[1].OpenDate, QStringLiteral("2024-05-10"));
        QCOMPARE(rows[2].OpenDate, QStringLiteral("2024-05-11"));
        // A day without anything: all zero.
        QCOMPARE(rows[0].PersonNumber, qint64(0));
        QCOMPARE(rows[0].CheckoutCount, qint64(0));
        QCOMPARE(rows[0].PersonAvgMoney, Money());
        QCOMPARE(rows[0].BillAvgMoney, Money());
        // 200 received (the deposit counts) over one bill and three guests.
        QCOMPARE(rows[1].OpenDiskCount, qint64(2));
        QCOMPARE(rows[1].PersonNumber, qint64(3));
        QCOMPARE(rows[1].CheckoutMoney, Money::fromYuan(220));
        QCOMPARE(rows[1].AgioZsMoney, Money::fromYuan(20));
        QCOMPARE(rows[1].RealMoney, Money::fromYuan(200));
        QCOMPARE(rows[1].CheckoutCount, qint64(1));
        // 200 received over 1 bill gives 200; over 3 guests it gives 66.666…, which is shown to
        // two places as 66.67.
        QCOMPARE(rows[1].BillAvgMoney, Money::fromYuan(200));
        QCOMPARE(rows[1].PersonAvgMoney.toString(2), QStringLiteral("66.67"));
        // Bills without hands: no guests, no average per guest; every
        // shift name counts.
        QCOMPARE(rows[2].CheckoutCount, qint64(2));
        QCOMPARE(rows[2].PersonNumber, qint64(0));
        QCOMPARE(rows[2].PersonAvgMoney, Money());
        QCOMPARE(rows[2].BillAvgMoney.toString(2), QStringLiteral("10.50"));
    }

    // An end date before the start date must return an empty list without sending a single
    // statement.
    void invertedRangeHasNoRowsAndNoStatements()
    {
        db().resetCounts();
        QVERIFY(BuildCompareTable(db(), QDate(2024, 5, 11), QDate(2024, 5, 10)).isEmpty());
        QCOMPARE(db().statementCount(), 0);
    }

    // The number of statements for a three-day range must equal the number for all of 2024, which
    // is 366 rows because it is a leap year. So the query count does not depend on the length of
    // the range.
    void statementsDoNotGrowWithTheRange()
    {
        db().resetCounts();
        BuildCompareTable(db(), QDate(2024, 5, 10), QDate(2024, 5, 12));
        const qint64 days = db().statementCount();
        db().resetCounts();
        QCOMPARE(BuildCompareTable(db(), QDate(2024, 1, 1), QDate(2024, 12, 31)).size(), 366);
        QCOMPARE(db().statementCount(), days);
    }

    void footerWithoutSalesOrReturns()
    {
        // The request holds the store, the first and last date, and a flag that is true here for
        // the one-day footer and false in the range footer below.
        const FootMemoRequest day{QStringLiteral("01"), QStringLiteral("2024-05-10"), QStringLiteral("2024-05-10"), true};
        // The second argument is the head-office database. Passing the same Db lets one store hold
        // both. The footer lines are joined with '\r'.
        QCOMPARE(BuildFootMemo(db(), &db(), day),
                 QStringLiteral("备注:\r卡类充值(以充值店为准):\r套票套券销售张数:0\r套票套券收回张数:0"));
        // The head office out of reach: no card lines.
        QCOMPARE(BuildFootMemo(db(), nullptr, day), QStringLiteral("备注:\r套票套券销售张数:0\r套票套券收回张数:0"));
    }

    void footerListsTopUpsSalesAndReturns()
    {
        // The top-up under shift "后台" does not appear in the day footer. It appears only in the
        // range footer, as the (S) line of 500.00, which matches its bonus rather than its value
        // of 30.
        topUp(QStringLiteral("ShiDuanCard"), QStringLiteral("现金"), 30, 500, QStringLiteral("2024-05-10"), QStringLiteral("后台"));
        topUp(QStringLiteral("IdCard"), QStringLiteral("现金"), 1200, 200, QStringLiteral("2024-05-10"), QStringLiteral("早班"));
        topUp(QStringLiteral("IdCard"), QStringLiteral("现金"), 100, 0, QStringLiteral("2024-05-10"), QStringLiteral("晚班"));
        topUp(QStringLiteral("JiCiCard"), QStringLiteral("刷卡"), 10, 300, QStringLiteral("2024-05-10"), QStringLiteral("早班"));
        // The top-ups with 777 (store 02), -50 (op XF) and 888 (on the 12th) must not change the
        // (C) line of 1100.00 in either footer.
        topUp(QStringLiteral("IdCard"), QStringLiteral("现金"), 777, 0, QStringLiteral("2024-05-10"), QStringLiteral("早班"),
              QStringLiteral("02")); // another store
        topUp(QStringLiteral("IdCard"), QStringLiteral("现金"), -50, 0, QStringLiteral("2024-05-10"), QStringLiteral("早班"),
              QStringLiteral("01"), QStringLiteral("XF")); // a payment, not a top-up
        topUp(QStringLiteral("IdCard"), QStringLiteral("现金"), 888, 0, QStringLiteral("2024-05-12"), QStringLiteral("早班"));
        // The 160 sale on the 10th is the only sale in the day footer. The 40 sale audited with a
        // time on the 11th raises the range total to 200.
        ticketSale(QStringLiteral("TaoPiao"), QStringLiteral("现金"), 160, QStringLiteral("TP01"),
                   QStringLiteral("百元套票 T0001-T0002"), 2, QStringLiteral("2024-05-10"));
        ticketSale(QStringLiteral("TaoQuan"), QStringLiteral("现金"), 40, QStringLiteral("DJQ01"),
                   QStringLiteral("代金券 Q0001"), 1, QStringLiteral("2024-05-11 15:30:00"));
        // A draft with status "n": neither its 99 nor its count of 9 shows in any footer.
        ticketSale(QStringLiteral("TaoQuan"), QStringLiteral("刷卡"), 99, QStringLiteral("DJQ01"), QStringLiteral("草稿"), 9,
                   QStringLiteral("2024-05-10"), QStringLiteral("n"));
        // Pages taken back: 2 on the 10th for the day, 2 + 1 = 3 for the range. TP02 with 0 pages
        // gets no line in either footer.
        ticketTaken(QStringLiteral("TP01"), QStringLiteral("百元套票"), 2, QStringLiteral("2024-05-10"));
        ticketTaken(QStringLiteral("TP01"), QStringLiteral("百元套票"), 1, QStringLiteral("2024-05-11"));
        ticketTaken(QStringLiteral("TP02"), QStringLiteral("足疗套票"), 0, QStringLiteral("2024-05-10"));

        // Detail lines under each heading are indented with nine spaces.
        const QString nine(9, QLatin1Char(' '));
        const QStringList dayFooter =
            BuildFootMemo(db(), &db(), {QStringLiteral("01"), QStringLiteral("2024-05-10"), QStringLiteral("2024-05-10"), true})
                .split(QLatin1Char('\r'));
        QCOMPARE(dayFooter, (QStringList{"备注:", "卡类充值(以充值店为准):", nine + "(C)现金:1100.00", nine + "(J)刷卡:300.00",
                                         "套票套券销售额:", nine + "现金160.00", "套票套券销售张数:",
                                         nine + "百元套票 T0001-T0002:2", "套票套券收回张数:", nine + "百元套票:2"}));
        // The range takes the back-office top-ups too, and audit dates with a time.
        const QStringList rangeFooter =
            BuildFootMemo(db(), &db(), {QStringLiteral("01"), QStringLiteral("2024-05-10"), QStringLiteral("2024-05-11"), false})
                .split(QLatin1Char('\r'));
        QCOMPARE(rangeFooter, (QStringList{"备注:", "卡类充值(以充值店为准):", nine + "(C)现金:1100.00", nine + "(J)刷卡:300.00",
                                           nine + "(S)现金:500.00", "套票套券销售额:", nine + "现金200.00", "套票套券销售张数:",
                                           nine + "代金券 Q0001:1", nine + "百元套票 T0001-T0002:2", "套票套券收回张数:",
                                           nine + "百元套票:3"}));
    }
};

// Generates main with a QCoreApplication, so the tests need no GUI.
QTEST_GUILESS_MAIN(TestTakingsCompare)
#include "tst_takingscompare.moc"
