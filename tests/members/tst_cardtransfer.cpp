// Card-to-card transfers: both cards and their two log rows in one
// head-office transaction, by atomic increments, with distinct keys.
#include "core/Db.h"
#include "members/CardStore.h"
#include "members/CardTransfer.h"
#include "tests/members/SampleCardsDesk.h"
#include "tests/fixtures/SampleStore.h"

#include <QSqlRecord>
#include <QTest>
#include <future>

using namespace lumba;
using namespace lumba::members;
using namespace lumba::test;

namespace {

// Shorthand so the tests can write amounts as plain numbers, for example m(50), and compare them
// as Money.
Money m(double v)
{
    return Money::fromDouble(v);
}

// Test desk built on the sample cards fixture: it seeds member cards, builds transfer requests the
// way the window does, posts them against the head-office connection and reads balances and log
// rows back.
struct TransferDesk : SampleCardsDesk
{
    using SampleCardsDesk::SampleCardsDesk;

    // Seeds one card: the face ID is "F" plus the code, the kind goes into CardGroupID, CardTypeID
    // is "T" plus the code, the holder name is the prefix plus the code, and the card belongs to
    // hotel 09.
    void card(const QString &code, const QString &kind, double balance, double recharged, const QString &status = QStringLiteral("n"))
    {
        // The status lands in isBlankOut, so the tests can seed or later overwrite a card's
        // usability; "n" is the default.
        db().exec(QStringLiteral("INSERT INTO HY_Member (CardCode, CardFaceID, CardGroupID, CardTypeID, CardTypeName, ClientName, "
                                 "MoneyOrTimes, CzSumMoney, HotelID, isBlankOut) VALUES (?, ?, ?, ?, '金卡', ?, ?, ?, '09', ?)"),
                  {code, QStringLiteral("F") + code, kind, QStringLiteral("T") + code, QStringLiteral("持卡人") + code, balance, recharged, status});
    }
    // Reads the card as stored at this moment, so a request built from it carries the balance of
    // the lookup, not the balance at posting.
    MemberCard lookUp(const QString &code) { return *CardStore(db()).card(code); }

    // A transfer as the window hands it over: the target row's key one
    // millisecond after the source row's.
    TransferRequest request(const QString &from, const QString &to, double amount)
    {
        TransferRequest r;
        r.source = lookUp(from);
        r.target = lookUp(to);
        r.amount = m(amount);
        // One clock read feeds both entries. The target key is built from one millisecond later,
        // so the two keys differ even though both rows share a timestamp.
        const QDateTime now = ws.clock.now();
        r.sourceEntry = preparedTransferEntry(ws.ctx->session, now, cardOpLshFor(ws.ctx->session.hotelId(), now), QStringLiteral("Z1"), QStringLiteral("2024-03-05"),
                                              QStringLiteral("早班"));
        r.targetEntry = preparedTransferEntry(ws.ctx->session, now, cardOpLshFor(ws.ctx->session.hotelId(), now.addMSecs(1)), QStringLiteral("Z2"), QStringLiteral("2024-03-05"),
                                              QStringLiteral("早班"));
        // Only the source entry gets the check type here, yet workedExample expects both log rows
        // to show ShuaKa/刷卡.
        r.sourceEntry.CheckTypeID = QStringLiteral("ShuaKa");
        r.sourceEntry.CheckTypeName = QStringLiteral("刷卡");
        return r;
    }
    // Posts through the head-office connection with the desk's session and clock; the probe is a
    // hook that runs inside the transfer's transaction, which the failure and concurrency tests
    // use.
    TransferPosted post(const TransferRequest &r, const std::function<void()> &probe = {})
    {
        return postTransfer(ho(), r, ws.ctx->session, ws.clock, probe);
    }

    // The column name is spliced into the SQL text, so callers pass only literal column names; the
    // card code is bound.
    Money value(const QString &column, const QString &code)
    {
        return Money::fromVariant(db().scalar(QStringLiteral("SELECT %1 FROM HY_Member WHERE CardCode = ?").arg(column), {code}));
    }
    // Counts only the transfer rows tagged Z1 and Z2 by request(), so other rows, such as a
    // payment's, do not count.
    int logRows() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog WHERE CKSN IN ('Z1', 'Z2')")).toInt(); }
    // COALESCE makes a card with no log rows sum to 0 instead of NULL.
    Money logSum(const QString &code)
    {
        return Money::fromVariant(db().scalar(QStringLiteral("SELECT COALESCE(SUM(CardValue), 0) FROM HY_CardValueOpLog "
                                                             "WHERE CardCode = ?"),
                                              {code}));
    }
};

} // namespace

class TestCardTransfer : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs init before every test function.
    void init() { LUMBA_REQUIRE_DB(); }
    void workedExample();
    void amountsAsGiven_data();
    void amountsAsGiven();
    void cardsOutOfUse_data();
    void cardsOutOfUse();
    void failureAfterFirstRowLeavesNothing();
    void twoTransfersOutOfOneCard();
    void voucherLines();
    void stampedWhenMoved();
};

// 50 from 120/300 to 10/40: 70/250 and 60/90, rows -50 (120 to 70) and
// +50 (10 to 60) with their own keys and bill numbers.
void TestCardTransfer::workedExample()
{
    TestDb t;
    TransferDesk d(t);
    d.card(QStringLiteral("S1"), CardKind::IdCard, 120, 300);
    d.card(QStringLiteral("D1"), CardKind::IdCard, 10, 40);
    const TransferRequest r = d.request(QStringLiteral("S1"), QStringLiteral("D1"), 50);
    // Counters are cleared after seeding and lookups, so the count below covers only
    // postTransfer's statements.
    d.ho().db.resetCounts();
    const TransferPosted p = d.post(r);
    // Two updates and two inserts in one transaction, whatever the size
    // of the log.
    QCOMPARE(d.ho().db.statementCount(), 6);
    QCOMPARE(p.status, TransferStatus::Done);
    // Both columns move by the amount: S1 120-50=70 and 300-50=250; D1 10+50=60 and 40+50=90.
    QCOMPARE(d.value(QStringLiteral("MoneyOrTimes"), QStringLiteral("S1")), m(70));
    QCOMPARE(d.value(QStringLiteral("CzSumMoney"), QStringLiteral("S1")), m(250));
    QCOMPARE(d.value(QStringLiteral("MoneyOrTimes"), QStringLiteral("D1")), m(60));
    QCOMPARE(d.value(QStringLiteral("CzSumMoney"), QStringLiteral("D1")), m(90));

    // Ordering by CKSN puts the source row Z1 first and the target row Z2 second.
    const QList<QSqlRecord> rows = d.db().rows(
        QStringLiteral("SELECT CardOpLsh, CKSN, CardCode, CardFaceID, ClientName, OldCardValue, CardValue, NowCardValue, "
                       "ZsCardValue, Memo, OpTypeFlag, CardTypeID, CardGroupID, CardGroupName, FkHotelID, HotelID, CheckTypeID, "
                       "CheckTypeName, KeMuID, KeMuName, Operator, isAudit, isChoiced, isTransfer, CheckoutDate, BanCiName "
                       "FROM HY_CardValueOpLog WHERE CKSN IN ('Z1', 'Z2') ORDER BY CKSN"));
    QCOMPARE(rows.size(), 2);
    const QSqlRecord &s = rows.at(0);
    const QSqlRecord &t2 = rows.at(1);
    // The keys differ though both entries came from the same clock read, because of the
    // one-millisecond offset in request().
    QVERIFY(s.value("CardOpLsh").toString() != t2.value("CardOpLsh").toString());
    QCOMPARE(s.value("CardOpLsh").toString(), p.source.row.CardOpLsh);
    QCOMPARE(t2.value("CardOpLsh").toString(), p.target.row.CardOpLsh);
    QCOMPARE(s.value("CardCode").toString(), QStringLiteral("S1"));
    QCOMPARE(Money::fromVariant(s.value("OldCardValue")), m(120));
    QCOMPARE(Money::fromVariant(s.value("CardValue")), m(-50));
    QCOMPARE(Money::fromVariant(s.value("NowCardValue")), m(70));
    // Each memo names the other card by its face ID: the source row points to FD1, the target row
    // comes from FS1.
    QCOMPARE(s.value("Memo").toString(), QStringLiteral("转帐到FD1"));
    QCOMPARE(t2.value("CardCode").toString(), QStringLiteral("D1"));
    QCOMPARE(Money::fromVariant(t2.value("OldCardValue")), m(10));
    QCOMPARE(Money::fromVariant(t2.value("CardValue")), m(50));
    QCOMPARE(Money::fromVariant(t2.value("NowCardValue")), m(60));
    QCOMPARE(t2.value("Memo").toString(), QStringLiteral("FS1转入"));
    // The fields below are the same on both rows.
    for (const QSqlRecord &row : rows) {
        QCOMPARE(Money::fromVariant(row.value("ZsCardValue")), Money());
        QCOMPARE(row.value("OpTypeFlag").toString(), QStringLiteral("CZ"));
        // The log's CardTypeID carries the kind and its CardGroupID the "T" value, the reverse of
        // the columns card() seeds them into.
        QCOMPARE(row.value("CardTypeID").toString(), CardKind::IdCard);
        QCOMPARE(row.value("CardGroupID").toString(), QStringLiteral("T") + row.value("CardCode").toString());
        QCOMPARE(row.value("CardGroupName").toString(), QStringLiteral("金卡"));
        QCOMPARE(row.value("FkHotelID").toString(), QStringLiteral("09"));
        QCOMPARE(row.value("HotelID").toString(), d.ws.ctx->session.hotelId());
        QCOMPARE(row.value("CheckTypeID").toString(), QStringLiteral("ShuaKa"));
        QCOMPARE(row.value("CheckTypeName").toString(), QStringLiteral("刷卡"));
        QCOMPARE(row.value("KeMuID").toString(), QStringLiteral("00010008"));
        QCOMPARE(row.value("KeMuName").toString(), QStringLiteral("充值卡充值"));
        QCOMPARE(row.value("Operator").toString(), d.ws.ctx->session.employeName());
        QCOMPARE(row.value("isAudit").toString(), QStringLiteral("y"));
        QCOMPARE(row.value("isChoiced").toString(), QStringLiteral("y"));
        QCOMPARE(row.value("isTransfer").toString(), QStringLiteral("n"));
        QCOMPARE(row.value("CheckoutDate").toString(), QStringLiteral("2024-03-05"));
        QCOMPARE(row.value("BanCiName").toString(), QStringLiteral("早班"));
    }
}

// The amount is taken as given: above the balance it leaves a negative
// balance, a negative amount moves value back, a card to itself ends where
// it began; any card kind takes part.
void TestCardTransfer::amountsAsGiven_data()
{
    // Each row gives the target's kind, whether the target is the source itself, the amount and
    // the expected balances after the transfer; the source always starts at 120 and D1 at 10.
    QTest::addColumn<QString>("targetKind");
    QTest::addColumn<bool>("sameCard");
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("sourceAfter");
    QTest::addColumn<double>("targetAfter");
    // 120-200=-80 and 10+200=210; no balance check stops the transfer.
    QTest::newRow("above the balance") << CardKind::IdCard << false << 200.0 << -80.0 << 210.0;
    // 120-(-5)=125 and 10+(-5)=5.
    QTest::newRow("negative moves back") << CardKind::IdCard << false << -5.0 << 125.0 << 5.0;
    QTest::newRow("to a count card") << CardKind::JiCiCard << false << 20.0 << 100.0 << 30.0;
    // 120-50+50=120: both updates hit S1 and cancel out.
    QTest::newRow("to itself") << CardKind::IdCard << true << 50.0 << 120.0 << 120.0;
}

void TestCardTransfer::amountsAsGiven()
{
    QFETCH(QString, targetKind);
    QFETCH(bool, sameCard);
    QFETCH(double, amount);
    QFETCH(double, sourceAfter);
    QFETCH(double, targetAfter);
    TestDb t;
    TransferDesk d(t);
    d.card(QStringLiteral("S1"), CardKind::IdCard, 120, 300);
    d.card(QStringLiteral("D1"), targetKind, 10, 40);
    // With sameCard set, S1 is both source and target and D1 is left untouched.
    const QString target = sameCard ? QStringLiteral("S1") : QStringLiteral("D1");
    const TransferPosted p = d.post(d.request(QStringLiteral("S1"), target, amount));
    QCOMPARE(p.status, TransferStatus::Done);
    QCOMPARE(d.value(QStringLiteral("MoneyOrTimes"), QStringLiteral("S1")), m(sourceAfter));
    QCOMPARE(d.value(QStringLiteral("MoneyOrTimes"), target), m(targetAfter));
    // Each row goes from the value before its update to the value after.
    QCOMPARE(p.source.row.NowCardValue - p.source.row.OldCardValue, m(-amount));
    QCOMPARE(p.target.row.NowCardValue - p.target.row.OldCardValue, m(amount));
    QCOMPARE(p.target.row.NowCardValue, m(targetAfter));
    // A transfer to itself still writes two log rows.
    QCOMPARE(d.logRows(), 2);
}

void TestCardTransfer::cardsOutOfUse_data()
{
    QTest::addColumn<QString>("sourceStatus");
    QTest::addColumn<QString>("targetStatus");
    QTest::addColumn<int>("status");
    // A stopped source gives SourceGone and a stopped target gives TargetGone; statuses are stored
    // as int because that is the column type.
    QTest::newRow("source disabled") << CardStatus::Disabled << CardStatus::InUse << int(TransferStatus::SourceGone);
    QTest::newRow("source lost") << CardStatus::Lost << CardStatus::InUse << int(TransferStatus::SourceGone);
    QTest::newRow("target pre-issued") << CardStatus::InUse << CardStatus::PreIssued << int(TransferStatus::TargetGone);
}

// A card stopped between the lookup and the transfer: nothing written on
// either card.
void TestCardTransfer::cardsOutOfUse()
{
    QFETCH(QString, sourceStatus);
    QFETCH(QString, targetStatus);
    QFETCH(int, status);
    TestDb t;
    TransferDesk d(t);
    d.card(QStringLiteral("S1"), CardKind::IdCard, 120, 300);
    d.card(QStringLiteral("D1"), CardKind::IdCard, 10, 40);
    const TransferRequest r = d.request(QStringLiteral("S1"), QStringLiteral("D1"), 50);
    // The stop comes after request(), so the request still holds in-use snapshots. The CASE gives
    // S1 the source status and every other seeded card, here only D1, the target status.
    d.db().exec(QStringLiteral("UPDATE HY_Member SET isBlankOut = CASE CardCode WHEN 'S1' THEN ? ELSE ? END"),
                {sourceStatus, targetStatus});
    QCOMPARE(int(d.post(r).status), status);
    QCOMPARE(d.value(QStringLiteral("MoneyOrTimes"), QStringLiteral("S1")), m(120));
    QCOMPARE(d.value(QStringLiteral("CzSumMoney"), QStringLiteral("S1")), m(300));
    QCOMPARE(d.value(QStringLiteral("MoneyOrTimes"), QStringLiteral("D1")), m(10));
    // No log row is written for either card when the transfer is refused.
    QCOMPARE(d.logRows(), 0);
}

void TestCardTransfer::failureAfterFirstRowLeavesNothing()
{
    TestDb t;
    TransferDesk d(t);
    d.card(QStringLiteral("S1"), CardKind::IdCard, 120, 300);
    d.card(QStringLiteral("D1"), CardKind::IdCard, 10, 40);
    bool failed = false;
    try {
        // The probe throws from inside the transaction; the error leaves post() and is caught
        // here.
        d.post(d.request(QStringLiteral("S1"), QStringLiteral("D1"), 50), [] { throw DbError(QStringLiteral("injected")); });
    } catch (const DbError &) {
        failed = true;
    }
    QVERIFY(failed);
    // Balances, recharged totals and the log are all as seeded, so the write made before the throw
    // was rolled back.
    QCOMPARE(d.value(QStringLiteral("MoneyOrTimes"), QStringLiteral("S1")), m(120));
    QCOMPARE(d.value(QStringLiteral("CzSumMoney"), QStringLiteral("S1")), m(300));
    QCOMPARE(d.value(QStringLiteral("MoneyOrTimes"), QStringLiteral("D1")), m(10));
    QCOMPARE(d.value(QStringLiteral("CzSumMoney"), QStringLiteral("D1")), m(40));
    QCOMPARE(d.logRows(), 0);
}

// Two workstations transfer out of one card, both from the balance their
// lookups showed: the second waits for the first and both are counted.
// Both opened in the same millisecond: the second's keys move on.
void TestCardTransfer::twoTransfersOutOfOneCard()
{
    TestDb t;
    TransferDesk d(t);
    d.card(QStringLiteral("S1"), CardKind::IdCard, 120, 300);
    d.card(QStringLiteral("D1"), CardKind::IdCard, 10, 40);
    d.card(QStringLiteral("D2"), CardKind::IdCard, 0, 0);
    // Both requests are built before either posts, from the same clock read, so both hold S1 at
    // 120 and would build the same keys.
    const TransferRequest first = d.request(QStringLiteral("S1"), QStringLiteral("D1"), 50);
    const TransferRequest second = d.request(QStringLiteral("S1"), QStringLiteral("D2"), 30);
    std::future<TransferPosted> later;
    // The second transfer starts from inside the first one's transaction, on its own thread.
    const TransferPosted p1 = d.post(first, [&] {
        later = std::async(std::launch::async, [&] {
            // A separate workstation with its own login and connection, with its clock set to the
            // desk's time so its keys collide with the first transfer's.
            Workstation w(t, QStringLiteral("PC3"));
            w.loginAs(QStringLiteral("002"));
            w.clock.set(d.ws.clock.now());
            return postTransfer(HeadOfficeDb{w.ctx->PubDM.ZdAdoConn(), QString()}, second, w.ctx->session, w.clock);
        });
        // After 300 ms the second transfer has still not returned, so it is blocked behind the
        // first one's open transaction.
        QCOMPARE(later.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    });
    // get() returns only after the first transfer has committed and released S1.
    const TransferPosted p2 = later.get();
    QCOMPARE(p1.status, TransferStatus::Done);
    QCOMPARE(p2.status, TransferStatus::Done);
    // The second starts from 70, what the first left, not from the 120 its request showed: the
    // update increments the stored balance.
    QCOMPARE(p2.source.row.OldCardValue, m(70));
    QCOMPARE(p2.source.row.NowCardValue, m(40));
    QCOMPARE(d.value(QStringLiteral("MoneyOrTimes"), QStringLiteral("S1")), m(40));
    // 300-50-30=220.
    QCOMPARE(d.value(QStringLiteral("CzSumMoney"), QStringLiteral("S1")), m(220));
    // The balance is the opening value plus the log's sum.
    QCOMPARE(m(120) + d.logSum(QStringLiteral("S1")), m(40));
    const int keys = d.db().scalar(QStringLiteral("SELECT COUNT(DISTINCT CardOpLsh) FROM HY_CardValueOpLog WHERE CKSN IN ('Z1', 'Z2')")).toInt();
    // Four distinct keys although both transfers built theirs from the same time, so the second
    // transfer's keys are moved on.
    QCOMPARE(keys, 4);
}

void TestCardTransfer::voucherLines()
{
    TestDb t;
    TransferDesk d(t);
    d.card(QStringLiteral("S1"), CardKind::IdCard, 120, 300);
    d.card(QStringLiteral("D1"), CardKind::IdCard, 10, 40);
    const TransferPosted p = d.post(d.request(QStringLiteral("S1"), QStringLiteral("D1"), 50));
    // The amount is passed as display text; the balances on the slip come from the posted rows.
    const QStringList lines = transferSlipLines(QStringLiteral("足浴城"), p, QStringLiteral("50"));
    QCOMPARE(lines,
             (QStringList{QStringLiteral("  足浴城"), QStringLiteral("  充值卡转帐交易凭证"), QString(52, QLatin1Char('-')),
                          QStringLiteral("转帐日期:2024-03-05"), QStringLiteral("转帐金额:50"), QStringLiteral("转帐原卡:FS1"),
                          QStringLiteral("原卡姓名:持卡人S1"), QStringLiteral("原卡前额:120"), QStringLiteral("原卡余额:70"),
                          QStringLiteral("转帐新卡:FD1"), QStringLiteral("新卡姓名:持卡人D1"), QStringLiteral("新卡前额:10"),
                          QStringLiteral("新卡余额:60"), QStringLiteral("操 作 员:") + d.ws.ctx->session.employeName(),
                          QStringLiteral("客人签名:")}));
}

// Builds the test main from the class declaration, so stampedWhenMoved, defined below, still runs
// as a slot.
QTEST_GUILESS_MAIN(TestCardTransfer)
// The window opens on two cards, a payment of the source card commits,
// then the transfer: both rows come after the payment in the log, the
// source's going on from what the payment left.
void TestCardTransfer::stampedWhenMoved()
{
    TestDb t;
    TransferDesk d(t);
    d.card(QStringLiteral("S1"), CardKind::IdCard, 120, 300);
    d.card(QStringLiteral("D1"), CardKind::IdCard, 10, 40);
    const TransferRequest r = d.request(QStringLiteral("S1"), QStringLiteral("D1"), 50); // opened at 14:07

    // The payment is made at a later time than the request, so its log row sorts between the
    // request's time and the transfer's.
    d.ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(14, 20, 30)));
    // A consumption of 30 on S1, committed before the transfer: 120 to 90.
    CardValueMove pay;
    pay.cardCode = QStringLiteral("S1");
    pay.cardKind = CardKind::IdCard;
    pay.opType = CardValueOpType::XF;
    pay.value = m(30);
    pay.consumed = m(30);
    pay.ckSn = QStringLiteral("SN2403050001");
    pay.checkoutDate = QStringLiteral("2024-03-05");
    pay.banCiName = QStringLiteral("早班");
    QCOMPARE(CardStore(d.db()).charge(pay, Money(), d.ws.ctx->session, d.ws.clock).status, CardMoveStatus::Done);

    // The transfer posts later still; its rows must carry this time, not the time the request was
    // built.
    const QDateTime moved(QDate(2024, 3, 5), QTime(14, 41, 5));
    d.ws.clock.set(moved);
    const TransferPosted p = d.post(r);
    QCOMPARE(p.status, TransferStatus::Done);
    // Ordering by date, time and key gives the order the log is read in.
    const QList<QSqlRecord> log = d.db().rows(QStringLiteral("SELECT OpTypeFlag, CreateDate, CreateTime, CardOpLsh, OldCardValue, "
                                                             "NowCardValue, CKSN FROM HY_CardValueOpLog WHERE CardCode = 'S1' "
                                                             "ORDER BY CreateDate, CreateTime, CardOpLsh"));
    QCOMPARE(log.size(), 2);
    QCOMPARE(log.at(0).value(0).toString(), QStringLiteral("XF"));
    QCOMPARE(log.at(1).value(6).toString(), QStringLiteral("Z1"));
    QCOMPARE(log.at(1).value(1).toString(), QStringLiteral("2024-03-05"));
    // CreateTime is kept to the minute, so 14:41:05 is stored as 14:41.
    QCOMPARE(log.at(1).value(2).toString(), QStringLiteral("14:41"));
    // The source key is rebuilt from the posting time; the key made when the request was built is
    // not used.
    QCOMPARE(log.at(1).value(3).toString(), cardOpLshFor(d.ws.ctx->session.hotelId(), moved));
    // The source row starts from the 90 the payment left and ends at 90-50=40.
    QCOMPARE(Money::fromVariant(log.at(1).value(4)), m(90));
    QCOMPARE(Money::fromVariant(log.at(1).value(5)), m(40));
    QCOMPARE(p.target.row.CreateTime, QStringLiteral("14:41"));
    // The target key sorts after the payment's key, so the transfer follows the payment in key
    // order as well.
    QVERIFY(p.target.row.CardOpLsh > log.at(0).value(3).toString());
    QVERIFY(p.target.row.CardOpLsh != p.source.row.CardOpLsh);
}

#include "tst_cardtransfer.moc"
