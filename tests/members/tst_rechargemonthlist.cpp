// The recharge list of the month: the CZ rows of every store for the
// month, read by one statement; its footers; the lines and the card face
// of a reprinted voucher.
#include "core/Db.h"
#include "members/CardStore.h"
#include "members/CardTransfer.h"
#include "members/RechargeMonthList.h"
#include "tests/members/SampleCardsDesk.h"
#include "tests/fixtures/SampleStore.h"

#include <QTest>

using namespace lumba;
using namespace lumba::members;
using namespace lumba::test;

namespace {

Money m(double v)
{
    return Money::fromDouble(v);
}

struct ListDesk : SampleCardsDesk
{
    using SampleCardsDesk::SampleCardsDesk;

    // A log row as another store's or an earlier day's work left it.
    void logRow(const QString &key, const QString &hotel, const QString &op, const QString &kind, const QString &code,
                double oldValue, double value, double given, const QString &date, const QString &time = QStringLiteral("10:00"))
    {
        db().exec(QStringLiteral("INSERT INTO HY_CardValueOpLog (CardOpLsh, FkHotelID, HotelID, HotelName, CardTypeID, OpTypeFlag, "
                                 "CardCode, CardFaceID, ClientName, CardGroupID, CardGroupName, OldCardValue, CardValue, NowCardValue, "
                                 "ZsCardValue, CheckTypeID, CheckTypeName, Operator, CreateDate, CreateTime, CheckoutDate) "
                                 "VALUES (?, ?, ?, '店', ?, ?, ?, ?, ?, '01', '金卡', ?, ?, ?, ?, 'XianJin', '现金', '收银员', ?, ?, ?)"),
                  {key, hotel, hotel, kind, op, code, QStringLiteral("F") + code, QStringLiteral("客") + code, oldValue, value,
                   oldValue + value, given, date, time, date});
    }
    void card(const QString &code, double balance, double recharged)
    {
        db().exec(QStringLiteral("INSERT INTO HY_Member (CardCode, CardFaceID, CardGroupID, CardTypeID, CardTypeName, ClientName, "
                                 "MoneyOrTimes, CzSumMoney, NowJiFen, EndDate, HotelID, isBlankOut) "
                                 "VALUES (?, ?, 'IdCard', '01', '金卡', ?, ?, ?, 35, '2025-03-01', '01', 'n')"),
                  {code, QStringLiteral("F") + code, QStringLiteral("持卡人") + code, balance, recharged});
    }
    QList<RechargeListRow> month()
    {
        return readRechargeRows(ho(), rechargeMonthStatement(rechargeMonthPrefix(ws.clock.today())));
    }
};

RechargeListRow row(const QString &kind, double oldValue, double value, double given)
{
    RechargeListRow r;
    r.CardTypeID = kind;
    r.CardCode = QStringLiteral("C1");
    r.CardFaceID = QStringLiteral("F001");
    r.ClientName = QStringLiteral("张三");
    r.OldCardValue = m(oldValue);
    r.CardValue = m(value);
    r.ZsCardValue = m(given);
    r.NowCardValue = m(oldValue + value);
    r.CheckTypeName = QStringLiteral("现金");
    r.CreateDate = QStringLiteral("2024-03-05");
    r.Operator = QStringLiteral("李四");
    return r;
}

} // namespace

class TestRechargeMonthList : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void transferAndSettlementRows();
    void monthOfEveryStoreWithFooters();
    void oneStatementWhateverTheRows();
    void queryPageStatement();
    void reprintLines_data();
    void reprintLines();
    void reprintFace();
};

// A transfer lists as its two rows, -amount and +amount; an on-account
// collection as one row with a negative value.
void TestRechargeMonthList::transferAndSettlementRows()
{
    TestDb t;
    ListDesk d(t);
    d.card(QStringLiteral("S1"), 120, 300);
    d.card(QStringLiteral("D1"), 10, 40);
    TransferRequest r;
    r.source = *CardStore(d.db()).card(QStringLiteral("S1"));
    r.target = *CardStore(d.db()).card(QStringLiteral("D1"));
    r.amount = m(50);
    const QDateTime now = d.ws.clock.now();
    const QString hotel = d.ws.ctx->session.hotelId();
    r.sourceEntry = preparedTransferEntry(d.ws.ctx->session, now, cardOpLshFor(hotel, now), QStringLiteral("Z1"),
                                          QStringLiteral("2024-03-05"), QStringLiteral("早班"));
    r.targetEntry = preparedTransferEntry(d.ws.ctx->session, now, cardOpLshFor(hotel, now.addMSecs(1)), QStringLiteral("Z2"),
                                          QStringLiteral("2024-03-05"), QStringLiteral("早班"));
    QCOMPARE(postTransfer(d.ho(), r, d.ws.ctx->session, d.ws.clock).status, TransferStatus::Done);
    // The collection of 300 from the sample client, as the settlement writes it.
    d.logRow(QStringLiteral("01240305150000000"), QStringLiteral("01"), QStringLiteral("CZ"), CardKind::GuaZhang,
             QStringLiteral("GZ0001"), 300, -300, 0, QStringLiteral("2024-03-05"), QStringLiteral("15:00"));

    const QList<RechargeListRow> rows = d.month();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).CardCode, QStringLiteral("S1"));
    QCOMPARE(rows.at(0).OldCardValue, m(120));
    QCOMPARE(rows.at(0).CardValue, m(-50));
    QCOMPARE(rows.at(0).NowCardValue, m(70));
    QCOMPARE(rows.at(0).CardGroupName, QStringLiteral("金卡"));
    QCOMPARE(rows.at(1).CardCode, QStringLiteral("D1"));
    QCOMPARE(rows.at(1).CardValue, m(50));
    QCOMPARE(rows.at(1).NowCardValue, m(60));
    QCOMPARE(rows.at(2).CardTypeID, CardKind::GuaZhang);
    QCOMPARE(rows.at(2).CardValue, m(-300));
    QCOMPARE(rows.at(2).CheckTypeName, QStringLiteral("现金"));
    QCOMPARE(rows.at(2).Operator, QStringLiteral("收银员"));
    const RechargeListTotals totals = rechargeListTotals(rows);
    QCOMPARE(totals.CardValue, m(-300));
}

// Every store's CZ rows of the calendar month, nothing of the months
// around it and no other operation; the footers add over all of them.
void TestRechargeMonthList::monthOfEveryStoreWithFooters()
{
    TestDb t;
    ListDesk d(t);
    d.logRow(QStringLiteral("01240301090000000"), QStringLiteral("01"), QStringLiteral("CZ"), CardKind::IdCard,
             QStringLiteral("A1"), 0, 130, 30, QStringLiteral("2024-03-01"));
    d.logRow(QStringLiteral("02240331230000000"), QStringLiteral("02"), QStringLiteral("CZ"), CardKind::JiCiCard,
             QStringLiteral("A2"), 2, 10, 500, QStringLiteral("2024-03-31"), QStringLiteral("23:59"));
    d.logRow(QStringLiteral("03240315120000000"), QStringLiteral("03"), QStringLiteral("CZ"), CardKind::ShiDuanCard,
             QStringLiteral("A3"), 0, 4.5, 880.25, QStringLiteral("2024-03-15"));
    // Outside: the day before and after the month, a payment, a month of
    // another year, a date typed with a wildcard where the dash stands.
    d.logRow(QStringLiteral("01240229090000000"), QStringLiteral("01"), QStringLiteral("CZ"), CardKind::IdCard,
             QStringLiteral("B1"), 0, 100, 0, QStringLiteral("2024-02-29"));
    d.logRow(QStringLiteral("01240401090000000"), QStringLiteral("01"), QStringLiteral("CZ"), CardKind::IdCard,
             QStringLiteral("B2"), 0, 100, 0, QStringLiteral("2024-04-01"));
    d.logRow(QStringLiteral("01240305090000000"), QStringLiteral("01"), QStringLiteral("XF"), CardKind::IdCard,
             QStringLiteral("B3"), 100, -40, 0, QStringLiteral("2024-03-05"));
    d.logRow(QStringLiteral("01230305090000000"), QStringLiteral("01"), QStringLiteral("CZ"), CardKind::IdCard,
             QStringLiteral("B4"), 0, 100, 0, QStringLiteral("2023-03-05"));
    d.logRow(QStringLiteral("01240305100000000"), QStringLiteral("01"), QStringLiteral("CZ"), CardKind::IdCard,
             QStringLiteral("B5"), 0, 100, 0, QStringLiteral("2024-03_05"));

    const QList<RechargeListRow> rows = d.month();
    QStringList codes;
    QStringList stores;
    for (const RechargeListRow &r : rows) {
        codes << r.CardCode;
        stores << r.HotelID;
    }
    QCOMPARE(codes, (QStringList{"A1", "A3", "A2"}));
    QCOMPARE(stores, (QStringList{"01", "03", "02"}));
    const RechargeListTotals totals = rechargeListTotals(rows);
    QCOMPARE(totals.CardValue, m(144.5));
    QCOMPARE(totals.ZsCardValue, m(1410.25));
    QCOMPARE(rows.at(0).ZsCardValue, m(30));
    QCOMPARE(rows.at(1).NowCardValue, m(4.5));
}

// One statement reads the month, however many rows it holds.
void TestRechargeMonthList::oneStatementWhateverTheRows()
{
    TestDb t;
    ListDesk d(t);
    for (const int count : {1, 40}) {
        for (int i = 0; i < count; ++i)
            d.logRow(QStringLiteral("0124030611%1").arg(count * 100 + i, 7, 10, QLatin1Char('0')), QStringLiteral("01"),
                     QStringLiteral("CZ"), CardKind::IdCard, QStringLiteral("N%1").arg(i), 0, 10, 0, QStringLiteral("2024-03-06"));
        d.db().resetCounts();
        const QList<RechargeListRow> rows = d.month();
        QCOMPARE(d.db().statementCount(), 1);
        QCOMPARE(rows.size(), count == 1 ? 1 : 41);
    }
}

// The query dialog's recharge page gives the list its statement: by
// business date, CZ rows only, of the kinds chosen.
void TestRechargeMonthList::queryPageStatement()
{
    TestDb t;
    ListDesk d(t);
    d.logRow(QStringLiteral("01240210090000000"), QStringLiteral("01"), QStringLiteral("CZ"), CardKind::JiCiCard,
             QStringLiteral("Q1"), 0, 10, 300, QStringLiteral("2024-02-10"));
    d.logRow(QStringLiteral("01240211090000000"), QStringLiteral("01"), QStringLiteral("CZ"), CardKind::IdCard,
             QStringLiteral("Q2"), 0, 100, 0, QStringLiteral("2024-02-11"));
    d.logRow(QStringLiteral("01240212090000000"), QStringLiteral("01"), QStringLiteral("XF"), CardKind::JiCiCard,
             QStringLiteral("Q1"), 10, -1, 0, QStringLiteral("2024-02-12"));
    CardQueryFilter f;
    f.mode = CardQueryMode::AddMoney;
    f.from = QDate(2024, 2, 1);
    f.to = QDate(2024, 2, 29);
    f.rechargeKind = CardQueryFilter::RechargeKind::Count;
    const QList<RechargeListRow> rows = readRechargeRows(d.ho(), cardQueryStatement(f));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).CardCode, QStringLiteral("Q1"));
    QCOMPARE(rows.at(0).ZsCardValue, m(300));
}

void TestRechargeMonthList::reprintLines_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("oldValue");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("given");
    QTest::addColumn<QStringList>("values"); // lines 13, 15, ...
    QTest::newRow("stored value 130 with 30 bonus")
        << CardKind::IdCard << 20.0 << 130.0 << 30.0
        << QStringList{"充前余额:20.00", "收到金额:100.00", "优惠金额:30.00", "充后金额:150.00"};
    QTest::newRow("a transfer's source row")
        << CardKind::IdCard << 120.0 << -50.0 << 0.0
        << QStringList{"充前余额:120.00", "收到金额:-50.00", "优惠金额:0.00", "充后金额:70.00"};
    QTest::newRow("count card") << CardKind::JiCiCard << 2.0 << 10.0 << 500.0
                                << QStringList{"充前次数:2.00", "收到金额:500.00", "充值次数:10.00", "充后次数:12.00"};
    QTest::newRow("time-period card") << CardKind::ShiDuanCard << 0.0 << 3.0 << 880.5
                                      << QStringList{"收到金额:880.50", "赠送次数:3.00"};
    QTest::newRow("on-account collection") << CardKind::GuaZhang << 300.0 << -300.0 << 0.0 << QStringList{};
}

// The voucher's lines at their line numbers: the value lines of the kind
// from line 13, two apart, then payment, operator and signature.
void TestRechargeMonthList::reprintLines()
{
    QFETCH(QString, kind);
    QFETCH(double, oldValue);
    QFETCH(double, value);
    QFETCH(double, given);
    QFETCH(QStringList, values);
    const QList<SlipLine> lines = rechargeReprintLines(QStringLiteral("沐足养生会所"), row(kind, oldValue, value, given));
    QList<QPair<int, QString>> expected{{1, "  沐足养生会所"},     {3, "  充值交易凭证"}, {5, QString(52, QLatin1Char('-'))},
                                        {7, "充值日期:2024-03-05"}, {9, "卡面编号:F001"},   {11, "持卡姓名:张三"}};
    int last = 11;
    for (const QString &v : values)
        expected.append({last += 2, v});
    expected.append({last + 2, "结算方式:现金"});
    expected.append({last + 4, "操 作 员:李四"});
    expected.append({last + 6, "客人签名:"});
    QCOMPARE(lines.size(), expected.size());
    for (int i = 0; i < lines.size(); ++i) {
        QCOMPARE(lines.at(i).line, expected.at(i).first);
        QCOMPARE(lines.at(i).text, expected.at(i).second);
        QCOMPARE(lines.at(i).pointSize, i == 0 ? 13 : 12);
    }
}

// The face rewritten by a reprint: the card's current points (the card
// has no other points column), the row's values and the card's end date;
// an on-account row finds no card, so no face is written for it.
void TestRechargeMonthList::reprintFace()
{
    TestDb t;
    ListDesk d(t);
    d.card(QStringLiteral("V1"), 150, 300);
    RechargeListRow r = row(CardKind::IdCard, 20, 130, 30);
    r.CardCode = QStringLiteral("V1");
    const std::optional<MemberCard> card = reprintCard(d.ho(), r);
    QVERIFY(card);
    CardFootLines foot;
    foot[0] = QStringLiteral("欢迎光临");
    foot[7] = QStringLiteral("谢谢惠顾");
    const QString lf = QStringLiteral("\n\r");
    QCOMPARE(rechargeReprintFace(*card, r, foot),
             QStringList({"欢迎光临", "", "会员卡种:金卡", "卡面编号:FV1", "原有积分:35", "本次积分:0", "累计积分:35", "",
                          QString(23, QLatin1Char('*')), "", "卡中原值:20", "本次充值:130", "优惠金额:30", "充后金额:150",
                          "充值日期:2024-03-05", "卡有效期:2025-03-01", "", QString(22, QLatin1Char('*')), "谢谢惠顾"})
                     .join(lf)
                 + lf);
    // A count-card row on a card that is not a stored-value card: the
    // count block; a row of another kind: no block.
    MemberCard countCard = *card;
    countCard.CardGroupID = CardKind::JiCiCard;
    const QString count = rechargeReprintFace(countCard, row(CardKind::JiCiCard, 2, 10, 500), {});
    QVERIFY(count.contains(QStringLiteral("原先次数:2") + lf + QStringLiteral("本次充值:10") + lf + QStringLiteral("收到金额:500")));
    QCOMPARE(rechargeReprintFace(countCard, row(CardKind::JiFenCard, 0, 10, 0), foot),
             QStringLiteral("欢迎光临") + lf + QString(22, QLatin1Char('*')) + lf + QStringLiteral("谢谢惠顾") + lf);

    // The sample client GZ0001 has a card-like code but is no card; a
    // card of the client's code would not be taken either.
    d.card(QStringLiteral("GZ0001"), 0, 0);
    RechargeListRow collection = row(CardKind::GuaZhang, 300, -300, 0);
    collection.CardCode = QStringLiteral("GZ0001");
    QVERIFY(!reprintCard(d.ho(), collection));
    collection.CardTypeID = CardKind::IdCard;
    collection.CardCode = QStringLiteral("NOCARD");
    QVERIFY(!reprintCard(d.ho(), collection));
}

QTEST_MAIN(TestRechargeMonthList)
#include "tst_rechargemonthlist.moc"
