// The customer analyses without their windows: what each kind of customer
// shows for a range of days (today only, or two days), the record,
// pictures and introduced customers whatever the dates, the end day read
// to its last minute, payment rows against whole bills, the items of a
// bill's visit, the kind codes each list is filtered by, a list that fails
// while the others load, and statement counts that do not grow with the
// customer's history.
#include "customer/CustomerAnalysis.h"
#include "tests/customer/AnalysisHouse.h"
#include "tests/fixtures/SampleStore.h"

#include <QTest>

using namespace lumba;
using namespace lumba::customer;
using namespace lumba::test;

Q_DECLARE_METATYPE(lumba::customer::AnalysisKind)

namespace {

// The size of every list, in a fixed order, for one comparison per case.
QList<int> sizes(const CustomerAnalysis &a)
{
    return {int(a.cardLog.size()), int(a.bills.size()), int(a.items.size()), int(a.introduced.size()),
            int(a.complaints.size()), int(a.redemptions.size()), int(a.sent.size()), int(a.received.size()),
            int(a.arrivals.size()), int(a.leaves.size())};
}

QString recordName(const CustomerAnalysis &a)
{
    if (a.card)
        return a.card->ClientName;
    if (a.client)
        return a.client->client.UnitName;
    if (a.callingCard)
        return a.callingCard->Name;
    if (a.nonMember)
        return a.nonMember->ClientName;
    return {};
}

} // namespace

class TestCustomerAnalysis : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<Db> m_db;
    AnalysisHouse m_house;

    CustomerAnalysisReader reader(AnalysisKind kind) { return CustomerAnalysisReader(*m_db, {*m_db, {}}, kind); }

private slots:
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_t = std::make_unique<TestDb>();
        m_db = connectSampleStore(*m_t);
        addSampleCards(*m_db);
        m_house = addAnalysisHouse(*m_db);
    }
    void cleanup()
    {
        m_db.reset();
        m_t.reset();
    }

    // Sizes: card log, bills, items of the first bill, introduced,
    // complaints, redemptions, sent, received, arrivals, leave.
    void todayAndTwoDays_data()
    {
        QTest::addColumn<AnalysisKind>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("today");
        QTest::addColumn<QList<int>>("twoDays");
        QTest::newRow("stored value") << AnalysisKind::StoredValue << "IC0001" << "张三"
                                      << QList<int>{1, 2, 2, 2, 1, 1, 1, 1, 0, 0}
                                      << QList<int>{2, 3, 0, 2, 2, 2, 2, 1, 0, 0};
        QTest::newRow("count") << AnalysisKind::CountOrPeriod << "JC0001" << "" << QList<int>{1, 1, 1, 0, 1, 0, 0, 0, 1, 1}
                               << QList<int>{1, 1, 1, 0, 1, 0, 0, 0, 2, 1};
        QTest::newRow("time period") << AnalysisKind::CountOrPeriod << "SD0001" << "" << QList<int>{0, 0, 0, 0, 0, 0, 1, 0, 0, 0}
                                     << QList<int>{0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
        QTest::newRow("points") << AnalysisKind::Points << "JF0001" << "" << QList<int>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0}
                                << QList<int>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("on account") << AnalysisKind::OnAccount << "GZ0001" << "宏达公司"
                                    << QList<int>{1, 1, 0, 0, 0, 1, 0, 0, 0, 0} << QList<int>{1, 1, 0, 0, 0, 1, 0, 0, 0, 0};
        QTest::newRow("business card") << AnalysisKind::BusinessCard << "MP0001" << "赵经理"
                                       << QList<int>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0} << QList<int>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("non-member") << AnalysisKind::NonMember << "CS0001" << "孙小姐"
                                    << QList<int>{0, 1, 0, 0, 1, 0, 0, 0, 0, 0} << QList<int>{0, 1, 0, 0, 1, 0, 0, 0, 0, 0};
    }
    void todayAndTwoDays()
    {
        QFETCH(AnalysisKind, kind);
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(QList<int>, today);
        QFETCH(QList<int>, twoDays);
        const CustomerAnalysis a = reader(kind).load(key, m_house.today, m_house.today);
        QVERIFY(a.failedLists.isEmpty());
        QCOMPARE(sizes(a), today);
        if (!name.isEmpty())
            QCOMPARE(recordName(a), name);
        QVERIFY(!recordName(a).isEmpty() || a.card);

        // The record, the pictures and the introduced cards do not depend
        // on the dates; the rest of yesterday is added.
        const CustomerAnalysis b = reader(kind).load(key, m_house.yesterday, m_house.today);
        QCOMPARE(sizes(b).mid(3, 1), sizes(a).mid(3, 1));
        QCOMPARE(recordName(b), recordName(a));
        QCOMPARE(b.photo, a.photo);
        QCOMPARE(b.signature, a.signature);
        QList<int> withoutItems = sizes(b);
        withoutItems[2] = twoDays[2];
        QCOMPARE(withoutItems, twoDays);
    }

    void recordsAndPictures()
    {
        const CustomerAnalysis card = reader(AnalysisKind::StoredValue).load("IC0001", m_house.today, m_house.today);
        QCOMPARE(card.photo.value(), m_house.photo);
        QCOMPARE(card.signature.value(), m_house.signature);
        QCOMPARE(card.introduced.at(0).ClientName, QStringLiteral("吴一")); // registered long before the range
        QCOMPARE(card.introduced.at(1).NowJiFen, Money::fromYuan(7));

        // No picture row: both pictures are cleared.
        const CustomerAnalysis points = reader(AnalysisKind::Points).load("JF0001", m_house.today, m_house.today);
        QVERIFY(points.photo && points.photo->isEmpty());
        QVERIFY(points.signature && points.signature->isEmpty());

        // The client's picture row of its kind, its signature null; its
        // prepayment shows as a negative amount on account.
        const CustomerAnalysis client = reader(AnalysisKind::OnAccount).load("GZ0001", m_house.today, m_house.today);
        QCOMPARE(client.photo.value(), m_house.photo);
        QVERIFY(client.signature && client.signature->isEmpty());
        QCOMPARE(client.client->client.GuaZhangMoney, Money::fromYuan(-500));
        QCOMPARE(client.client->SumJiFen, Money::fromYuan(88));

        // The business card's own picture; a card not found leaves it.
        const CustomerAnalysis mp = reader(AnalysisKind::BusinessCard).load("MP0001", m_house.today, m_house.today);
        QCOMPARE(mp.signature.value(), m_house.mpPicture);
        QCOMPARE(mp.callingCard->CorpName, QStringLiteral("远大贸易"));
        const CustomerAnalysis none = reader(AnalysisKind::BusinessCard).load("MP9999", m_house.today, m_house.today);
        QVERIFY(!none.callingCard && !none.signature && !none.photo);
        QVERIFY(none.failedLists.isEmpty());

        // A non-member has no picture; its record is whole.
        const CustomerAnalysis cs = reader(AnalysisKind::NonMember).load("CS0001", m_house.today, m_house.today);
        QVERIFY(!cs.photo && !cs.signature);
        QCOMPARE(cs.nonMember->ClientLevel, QStringLiteral("常客"));
        QCOMPARE(cs.nonMember->CreateDateTime, QStringLiteral("2025-07-01"));

        // A key that matches no card: no record, empty lists.
        const CustomerAnalysis nobody = reader(AnalysisKind::StoredValue).load("NOPE", m_house.yesterday, m_house.today);
        QVERIFY(!nobody.card);
        QCOMPARE(sizes(nobody), (QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    }

    void countAndPeriodUses()
    {
        const CustomerAnalysis count = reader(AnalysisKind::CountOrPeriod).load("JC0001", m_house.today, m_house.today);
        QCOMPARE(cumulativeUses(*count.card), Money::fromYuan(30)); // CzSumTimes
        const CustomerAnalysis period = reader(AnalysisKind::CountOrPeriod).load("SD0001", m_house.today, m_house.today);
        QCOMPARE(cumulativeUses(*period.card), Money::fromYuan(5)); // MoneyOrTimes
        // The visits: today's, not the cancelled one, with the hand's adviser.
        QCOMPARE(count.arrivals.size(), 1);
        QCOMPARE(count.arrivals.at(0).HandCardCode, QStringLiteral("008"));
        QCOMPARE(count.arrivals.at(0).MemberAdviser, QStringLiteral("教练甲"));
        QCOMPARE(count.leaves.at(0).Title, QStringLiteral("出差"));
        // A complaint filed as "MemberCard" shows for the count card only.
        QCOMPARE(count.complaints.at(0).Title, QStringLiteral("前台记录"));
        const CustomerAnalysis card = reader(AnalysisKind::StoredValue).load("IC0001", m_house.today, m_house.today);
        QCOMPARE(card.complaints.size(), 1);
        QCOMPARE(card.complaints.at(0).Title, QStringLiteral("水温太凉"));
    }

    void endDayToItsLastMinute()
    {
        const CustomerAnalysis a = reader(AnalysisKind::StoredValue).load("IC0001", m_house.today, m_house.today);
        QCOMPARE(a.sent.size(), 1);
        QCOMPARE(a.sent.at(0).ShortMsg, QStringLiteral("晚安问候"));
        QCOMPARE(a.sent.at(0).DateTime, QStringLiteral("2025-06-10 23:59"));
        QCOMPARE(a.sent.at(0).Operator, QStringLiteral("短信平台"));
        QCOMPARE(a.received.at(0).DateTime, QStringLiteral("2025-06-10 09:00:05"));
        // The next day's message is that day's.
        const CustomerAnalysis next = reader(AnalysisKind::StoredValue).load("IC0001", m_house.today.addDays(1),
                                                                              m_house.today.addDays(1));
        QCOMPARE(next.sent.size(), 1);
        QCOMPARE(next.sent.at(0).ShortMsg, QStringLiteral("次日消息"));
    }

    void paymentRowsAndWholeBills()
    {
        // The card paid 80 of B1's 200: its row shows 80, with B1's visit
        // and the payment's operator; the row whose bill is gone has no visit.
        const CustomerAnalysis card = reader(AnalysisKind::StoredValue).load("IC0001", m_house.today, m_house.today);
        QCOMPARE(card.bills.at(0).CKSN, QStringLiteral("B1"));
        QCOMPARE(card.bills.at(0).RealMoney, Money::fromYuan(80));
        QCOMPARE(card.bills.at(0).KTSN, QStringLiteral("K1"));
        QCOMPARE(card.bills.at(0).Operator, QStringLiteral("审核甲"));
        QCOMPARE(card.bills.at(0).BillJiFen, Money::fromYuan(8));
        QCOMPARE(card.bills.at(1).CKSN, QStringLiteral("BX"));
        QVERIFY(card.bills.at(1).KTSN.isEmpty());
        // The points card lists the whole settled bill, not the unsettled one.
        const CustomerAnalysis points = reader(AnalysisKind::Points).load("JF0001", m_house.today, m_house.today);
        QCOMPARE(points.bills.size(), 1);
        QCOMPARE(points.bills.at(0).RealMoney, Money::fromYuan(200));
        QCOMPARE(points.bills.at(0).Operator, QStringLiteral("收银员"));
    }

    void itemsOfAVisit()
    {
        const CustomerAnalysisReader r = reader(AnalysisKind::StoredValue);
        // Settled, not cancelled, not set parts, by ShowOrder.
        const QList<BillItem> items = r.billItems("K1");
        QCOMPARE(items.size(), 2);
        QCOMPARE(items.at(0).ItemCode, QStringLiteral("A001"));
        QCOMPARE(items.at(0).isGive, QStringLiteral("y"));
        QCOMPARE(items.at(0).SaleDate, QStringLiteral("2025-06-10 09:30"));
        QCOMPARE(items.at(1).ItemName, QStringLiteral("足疗"));
        QCOMPARE(items.at(1).Price, Money::fromYuan(120));
        // No visit: nothing is read.
        m_db->resetCounts();
        QVERIFY(r.billItems({}).isEmpty());
        QCOMPARE(m_db->statementCount(), 0);
    }

    void failingListLeavesTheOthers()
    {
        m_db->exec(QStringLiteral("DROP TABLE Sms_SendLog"));
        const CustomerAnalysis a = reader(AnalysisKind::StoredValue).load("IC0001", m_house.today, m_house.today);
        QCOMPARE(a.failedLists, QStringList{QStringLiteral("sent messages")});
        QVERIFY(a.sent.isEmpty());
        QCOMPARE(a.received.size(), 1);
        QCOMPARE(a.complaints.size(), 1);
        QCOMPARE(a.bills.size(), 2);
        QVERIFY(a.card);
    }

    // One statement per list whatever the history: a year of bills reads
    // as few statements as one bill.
    void statementsDoNotGrowWithBills()
    {
        auto countFor = [&] {
            m_db->resetCounts();
            const CustomerAnalysis a = reader(AnalysisKind::StoredValue).load("IC0001", m_house.yesterday, QDate(2026, 6, 10));
            return std::pair{m_db->statementCount(), a.bills.size()};
        };
        const auto few = countFor();
        {
            Db::Transaction tx(*m_db);
            for (int i = 0; i < 40; ++i) {
                const QString cksn = QStringLiteral("Y%1").arg(i, 3, 10, QLatin1Char('0'));
                const QString day = m_house.today.addDays(1 + i).toString(QStringLiteral("yyyy-MM-dd"));
                m_db->exec(QStringLiteral("INSERT INTO CY_CheckOut (CKSN, KTSN, CheckoutDate, isCheckOut, RealMoney) "
                                          "VALUES (?, ?, ?, 'y', 10)"),
                           {cksn, QStringLiteral("KY%1").arg(i), day});
                m_db->exec(QStringLiteral("INSERT INTO CY_CheckOutDetail (CKSN, RealMoney, VipType, VipID, CheckDate) "
                                          "VALUES (?, 10, 'IdCard', 'IC0001', ?)"),
                           {cksn, day});
            }
            tx.commit();
        }
        const auto many = countFor();
        QCOMPARE(many.second, few.second + 40);
        QCOMPARE(many.first, few.first);
    }
};

QTEST_GUILESS_MAIN(TestCustomerAnalysis)
#include "tst_customeranalysis.moc"
