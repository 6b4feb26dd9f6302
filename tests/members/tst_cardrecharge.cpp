// Card recharges: the value credited with bonus bands and exchange rates,
// the seller's commission, and the posting of card, log row, store account
// and journal row in one unit of work.
#include "core/CardValueLog.h"
#include "core/CrossDbTransaction.h"
#include "members/CardRecharge.h"
#include "members/CardStore.h"
#include "stock/FinanceLedger.h"
#include "tests/fixtures/SampleStore.h"

#include <QFile>
#include <QSqlRecord>
#include <QTest>
#include <future>

using namespace lumba;
using namespace lumba::members;
using namespace lumba::test;

// Exercises card recharging against a test database: each test builds a fresh TestDb and
// RechargeDesk, makes cards with card(), reads them back with lookUp(), builds a RechargeRequest
// with request() and posts it with post(), then reads HY_Member, HY_CardValueOpLog, CW_Account and
// CW_BookOfAccount to check what was written. Data-driven slots pair each test with a _data table
// whose rows QTest runs one at a time. The concurrency tests keep one CrossDbTransaction open
// while a second workstation posts on another thread, and expect that thread to still be running
// after 300 ms, until the first commits. faceTexts writes no database rows and compares rendered
// card text with golden files. Registering RechargeKind with the meta-type system lets it serve as
// a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(lumba::members::RechargeKind)

namespace {

// Shorthand for Money::fromDouble, used for every expected amount so that comparisons are Money
// against Money rather than doubles.
Money m(double v)
{
    return Money::fromDouble(v);
}

// A store workstation with the sample cards, the cashier logged in, and
// two card types of its own: "B1" with the bands 0 (0, 0) and 100 (20,
// 0.1), "B2" with the band 0 (5, 0), and "B3" without bands.
struct RechargeDesk
{
    // The clock is fixed at 2024-03-05 14:07:09.045 so that request dates, log stamps and
    // CardOpLsh keys are repeatable; tests that need a later moment reset it. The band rows give
    // EndMoney, ZsRate and ZsMoney: as the storedValue rows show, 100 received on B1 reaches the
    // band at 100 and is credited 100 + 20 + 0.1 × 100 = 130, while 99 stays in the band at 0 and
    // is credited 99.
    explicit RechargeDesk(const TestDb &t) : ws(t)
    {
        keys = addSampleCards(ws.db());
        ws.loginAs(QStringLiteral("002"));
        ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 45)));
        Db &db = ws.db();
        const QString band = QStringLiteral("INSERT INTO HY_ZsCardValeRate (OpLsh, CardTypeID, EndMoney, ZsRate, ZsMoney) VALUES (?, ?, ?, ?, ?)");
        db.exec(band, {"B1A", "B1", 0, 0, 0});
        db.exec(band, {"B1B", "B1", 100, 0.1, 20});
        db.exec(band, {"B2A", "B2", 0, 0, 5});
        // Two extra payment types: AHKD converts at 0.85, so 100 received counts as 85 against the
        // bands, and ANULL has no rate, which leaves the amount unconverted.
        db.exec(QStringLiteral("INSERT INTO CW_CheckoutType (CheckTypeID, CheckTypeName, ShowOrder, ToRmbRate, IsSystem) VALUES ('AHKD', '港币', 20, 0.85, 'n')"));
        db.exec(QStringLiteral("INSERT INTO CW_CheckoutType (CheckTypeID, CheckTypeName, ShowOrder, ToRmbRate, IsSystem) VALUES ('ANULL', '支票', 21, NULL, 'n')"));
    }
    Workstation ws;
    SampleCards keys;
    Db &db() { return ws.db(); }

    // A card of the kind and type holding `value`.
    QString card(const QString &code, const QString &kind, const QString &type, double value, const QString &saler = {})
    {
        // Every card starts with CzSumMoney 100, CzSumTimes 2, NowJiFen 7, hotel '02', end date
        // 2024-03-31 and isBlankOut 'n'; the expected totals below add to these, e.g. CzSumMoney
        // 100 + 130 = 230. The kind goes into CardGroupID and the type into CardTypeID, and
        // SalerName is filled only when a seller code is given.
        db().exec(QStringLiteral("INSERT INTO HY_Member (CardCode, CardFaceID, CardGroupID, CardTypeID, CardTypeName, ClientName, "
                                 "MoneyOrTimes, CzSumMoney, CzSumTimes, NowJiFen, HotelID, EndDate, isBlankOut, SalerCode, SalerName) "
                                 "VALUES (?, ?, ?, ?, '测试卡', '李四', ?, 100, 2, 7, '02', '2024-03-31', 'n', ?, ?)"),
                  {code, QStringLiteral("F") + code, kind, type, value, saler, saler.isEmpty() ? QString() : QStringLiteral("推销员")});
        return code;
    }

    MemberCard lookUp(const QString &code, const QString &kind)
    {
        // Takes the first in-use card of the kind that matches the code and dereferences the
        // result directly, so callers pass only codes that card() or the sample data made in use.
        return *CardStore(db()).first(code, CardFilter::inUse({kind}));
    }

    RechargeRequest request(RechargeKind kind, const MemberCard &card, double amount, double value,
                            const QString &payment = QStringLiteral("XianJin"))
    {
        // Fills a request the way the recharge dialog would: the amount received and the value to
        // credit as given, end date 2025-03-31, which the tests expect on the card afterwards, and
        // every date and the shift name fixed to the clock's day.
        RechargeRequest r;
        r.kind = kind;
        r.card = card;
        r.typedNumber = card.CardCode;
        r.amountReceived = m(amount);
        r.value = m(value);
        r.endDate = QStringLiteral("2025-03-31");
        // Picks the offered payment type whose CheckTypeID matches; a payment id that is not
        // offered leaves r.payment default-constructed.
        for (const RechargePaymentType &p : rechargePaymentTypes(db()))
            if (p.CheckTypeID == payment)
                r.payment = p;
        r.keMuId = kRechargeKeMuId;
        r.keMuName = rechargeKindInfo(kind).defaultKeMuName;
        // Each request gets the next bill number, 012403050001 for the first and 012403050002 for
        // the second, so log and journal rows of one test can be told apart by CKSN.
        r.ckSn = QStringLiteral("0124030500%1").arg(++bills, 2, 10, QLatin1Char('0'));
        r.createDate = QStringLiteral("2024-03-05");
        r.openedDate = QStringLiteral("2024-03-05");
        r.checkoutDate = QStringLiteral("2024-03-05");
        r.banCiName = QStringLiteral("早班");
        return r;
    }

    RechargePosted post(const RechargeRequest &r)
    {
        // Posts inside one cross-database transaction and commits only when the status is Done;
        // any other status lets the transaction go out of scope uncommitted, which is why the
        // refused storedValue row finds card, log, account and journal unchanged.
        CrossDbTransaction work(ws.ctx->PubDM);
        RechargePosted p = postRecharge(work, ledger, r, ws.ctx->session, ws.clock);
        if (p.status == RechargeStatus::Done)
            work.commit();
        return p;
    }

    // Counter behind the bill numbers; it starts at 0 for every desk, so numbering restarts with
    // each test.
    int bills = 0;
    // One ledger for every post from this desk, including the posts the concurrency tests make
    // from a second thread.
    stock::FinanceLedger ledger;
};

// Runs a single-value query and converts the result to Money for comparison with m().
Money money(Db &db, const QString &sql, const QVariantList &params = {})
{
    return Money::fromVariant(db.scalar(sql, params));
}

} // namespace

class TestCardRecharge : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs init before each test function and before each data row, so every case checks the
    // database requirement first.
    void init() { LUMBA_REQUIRE_DB(); }
    void paymentTypesOffered();
    void storedValue_data();
    void storedValue();
    void countCard();
    void timePeriodCard();
    void cardsOutOfUseOrOfAnotherKind_data();
    void cardsOutOfUseOrOfAnotherKind();
    void commission_data();
    void commission();
    void twoCashiersRechargeOneCard();
    void twoCreateTheMissingAccount();
    void failureLeavesEverything();
    void sameKeyMovesOn();
    void stampedWhenCharged_data();
    void stampedWhenCharged();
    void faceTexts_data();
    void faceTexts();
};

void TestCardRecharge::paymentTypesOffered()
{
    TestDb t;
    RechargeDesk d(t);
    QStringList ids;
    for (const RechargePaymentType &p : rechargePaymentTypes(d.db()))
        ids << p.CheckTypeID;
    // The operator's own types and cash, foreign card and card; never the
    // card payments themselves.
    QCOMPARE(ids, (QStringList{"XianJin", "WaiBiShuaKa", "ShuaKa", "AHKD", "ANULL"}));
    const auto types = rechargePaymentTypes(d.db());
    // The order is fixed by the list above: index 3 is AHKD with its 0.85 rate, and index 4 is
    // ANULL, whose NULL rate arrives as an empty optional.
    QCOMPARE(types.at(3).ToRmbRate, std::optional<Money>(m(0.85)));
    QVERIFY(!types.at(4).ToRmbRate.has_value());
}

void TestCardRecharge::storedValue_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<double>("balance");
    QTest::addColumn<QString>("payment");
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("typedValue"); // < -9000: the computed value is credited
    QTest::addColumn<double>("credited");
    QTest::addColumn<bool>("refused");
    // Sentinel for rows where rechargeValue's result is credited; a real number in this column
    // stands for the operator overriding it.
    const double computed = -9999;
    // Worked rows: ANULL has no rate, so 100 meets the band at 100 and gets 100 + 20 + 10; AHKD
    // turns 100 into 85, below 100, so the band at 0 adds nothing; B2's band at 0 gives 5, added
    // to a positive amount and taken off a zero or negative one; the last row would leave 55 − 105
    // = −50 and is refused.
    QTest::newRow("130 for 100 with the band at 100") << "B1" << 200.0 << "ANULL" << 100.0 << computed << 130.0 << false;
    QTest::newRow("99: the band at 0") << "B1" << 200.0 << "XianJin" << 99.0 << computed << 99.0 << false;
    QTest::newRow("-50 takes money and bonus back") << "B2" << 55.0 << "XianJin" << -50.0 << computed << -55.0 << false;
    QTest::newRow("0 by the non-positive rule") << "B2" << 55.0 << "XianJin" << 0.0 << computed << -5.0 << false;
    QTest::newRow("rate 0.85: band for 85") << "B1" << 200.0 << "AHKD" << 100.0 << computed << 85.0 << false;
    QTest::newRow("no bands") << "B3" << 200.0 << "XianJin" << 100.0 << computed << 100.0 << false;
    QTest::newRow("the operator's 500 for 100") << "B1" << 200.0 << "XianJin" << 100.0 << 500.0 << 500.0 << false;
    QTest::newRow("a refund larger than the balance") << "B2" << 55.0 << "XianJin" << -100.0 << computed << -105.0 << true;
}

void TestCardRecharge::storedValue()
{
    QFETCH(QString, type);
    QFETCH(double, balance);
    QFETCH(QString, payment);
    QFETCH(double, amount);
    QFETCH(double, typedValue);
    QFETCH(double, credited);
    QFETCH(bool, refused);
    TestDb t;
    RechargeDesk d(t);
    const MemberCard card = d.lookUp(d.card(QStringLiteral("T1"), CardKind::IdCard, type, balance), CardKind::IdCard);
    RechargeRequest r = d.request(RechargeKind::StoredValue, card, amount, 0, payment);
    // The value is computed from the card's type, the amount received and the payment's rate, then
    // either checked against the expected credit or replaced by the typed one.
    r.value = rechargeValue(d.db(), card.CardTypeID, r.amountReceived, r.payment.ToRmbRate);
    // In rows with a typed value this compares the computed value with itself, so only sentinel
    // rows check rechargeValue; the comparison after the override checks the final value in every
    // row.
    QCOMPARE(r.value, typedValue < -9000 ? m(credited) : r.value);
    if (typedValue > -9000)
        r.value = m(typedValue);
    QCOMPARE(r.value, m(credited));

    const RechargePosted p = d.post(r);
    Db &db = d.db();
    // A refused recharge changes nothing: balance, log, account and journal are all as they were
    // before.
    if (refused) {
        QCOMPARE(p.status, RechargeStatus::Insufficient);
        QCOMPARE(money(db, QStringLiteral("SELECT MoneyOrTimes FROM HY_Member WHERE CardCode = 'T1'")), m(balance));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog WHERE CardCode = 'T1'")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CW_Account")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CW_BookOfAccount")).toInt(), 0);
        return;
    }
    QCOMPARE(p.status, RechargeStatus::Done);
    const auto cardRow = db.row(QStringLiteral("SELECT MoneyOrTimes, CzSumMoney, CzSumTimes, EndDate, Memo FROM HY_Member WHERE CardCode = 'T1'"));
    // The balance and the recharge total both rise by the value credited, not by the money
    // received: 200 + 130 = 330 and 100 + 130 = 230 in the first row, while CzSumTimes stays at 2
    // for stored value.
    QCOMPARE(Money::fromVariant(cardRow->value(0)), m(balance + credited));
    QCOMPARE(Money::fromVariant(cardRow->value(1)), m(100 + credited));
    QCOMPARE(Money::fromVariant(cardRow->value(2)), m(2));
    QCOMPARE(cardRow->value(3).toString(), QStringLiteral("2025-03-31"));
    QCOMPARE(cardRow->value(4).toString(), QStringLiteral("2024-03-05充值"));

    const auto log = db.row(QStringLiteral("SELECT OldCardValue, CardValue, NowCardValue, ZsCardValue, CardTypeID, CardGroupID, "
                                           "CardGroupName, OpTypeFlag, AccountID, AccountName, CheckTypeID, KeMuID, KeMuName, "
                                           "FkHotelID, HotelID, CKSN, isInvoice, isAudit, SaleTcMoney, MokuanID, ToRmbRate "
                                           "FROM HY_CardValueOpLog WHERE CardCode = 'T1'"));
    QVERIFY(log);
    QCOMPARE(Money::fromVariant(log->value(0)), m(balance));
    QCOMPARE(Money::fromVariant(log->value(1)), m(credited));
    QCOMPARE(Money::fromVariant(log->value(2)), m(balance + credited));
    // ZsCardValue is the bonus, credited minus received: 130 − 100 = 30, or 85 − 100 = −15 when
    // the AHKD rate shrinks the value.
    QCOMPARE(Money::fromVariant(log->value(3)), m(credited - amount));
    // In the log, CardTypeID holds the card kind and CardGroupID the card's type, the reverse of
    // how card() stores them, and AccountID is the kind as well.
    QCOMPARE(log->value(4).toString(), QStringLiteral("IdCard"));
    QCOMPARE(log->value(5).toString(), type);
    QCOMPARE(log->value(6).toString(), QStringLiteral("测试卡"));
    QCOMPARE(log->value(7).toString(), QStringLiteral("CZ"));
    QCOMPARE(log->value(8).toString(), QStringLiteral("IdCard"));
    QCOMPARE(log->value(9).toString(), QStringLiteral("充值卡"));
    QCOMPARE(log->value(10).toString(), payment);
    QCOMPARE(log->value(11).toString(), QStringLiteral("00040001"));
    QCOMPARE(log->value(12).toString(), QStringLiteral("充值卡充值"));
    // FkHotelID carries the card's hotel, '02' as card() sets it, while HotelID is '01' and not
    // the card's.
    QCOMPARE(log->value(13).toString(), QStringLiteral("02"));
    QCOMPARE(log->value(14).toString(), QStringLiteral("01"));
    QCOMPARE(log->value(15).toString(), r.ckSn);
    QCOMPARE(log->value(16).toString(), QStringLiteral("n"));
    QCOMPARE(log->value(17).toString(), QStringLiteral("y"));
    // These cards have no seller, so no commission is logged, and no rate is stored even in the
    // AHKD row.
    QCOMPARE(Money::fromVariant(log->value(18)), Money());
    QCOMPARE(log->value(19).toString(), QString()); // left at the database default
    QCOMPARE(Money::fromVariant(log->value(20)), Money());

    // The account, created by the first recharge, takes the money received.
    const auto account = db.row(QStringLiteral("SELECT AccountName, AccountType, ShuiMing, YeMoney, Memo, isStop, HotelID, Operator "
                                               "FROM CW_Account WHERE AccountID = 'IdCard'"));
    QVERIFY(account);
    QCOMPARE(account->value(0).toString(), QStringLiteral("充值卡"));
    QCOMPARE(account->value(1).toString(), QStringLiteral("现金帐户"));
    QCOMPARE(account->value(2).toString(), QStringLiteral("充值卡充值消费"));
    // The account and the journal take the money received, not the value credited: 100 for the 130
    // row, and −50 for the refund row.
    QCOMPARE(Money::fromVariant(account->value(3)), m(amount));
    QCOMPARE(account->value(4).toString(), QStringLiteral("系统自动创建类型"));
    QCOMPARE(account->value(5).toString(), QStringLiteral("n"));
    QCOMPARE(account->value(6).toString(), QStringLiteral("01"));
    const auto journal = db.row(QStringLiteral("SELECT OpLsh, LinkBillID, MoneyIn, MoneyOut, Balance, InOutTypeID, InOutTypeName, "
                                               "CreateDate, OpLog FROM CW_BookOfAccount"));
    QVERIFY(journal);
    QCOMPARE(journal->value(0).toString(), r.ckSn);
    QCOMPARE(journal->value(1).toString(), r.ckSn);
    QCOMPARE(Money::fromVariant(journal->value(2)), m(amount));
    QCOMPARE(Money::fromVariant(journal->value(3)), Money());
    QCOMPARE(Money::fromVariant(journal->value(4)), m(amount));
    QCOMPARE(journal->value(5).toString(), QStringLiteral("IdCard"));
    QCOMPARE(journal->value(6).toString(), QStringLiteral("充值卡"));
    QCOMPARE(journal->value(7).toString(), QStringLiteral("2024-03-05"));
    // OpLog gives the card number and the holder, two spaces apart, with the holder's name that
    // card() set.
    QCOMPARE(journal->value(8).toString(), QStringLiteral("充值卡号:T1  持卡人:李四"));
}

// Ten uses for 300 on a card with 5 left.
void TestCardRecharge::countCard()
{
    TestDb t;
    RechargeDesk d(t);
    const MemberCard card = d.lookUp(d.card(QStringLiteral("C5"), CardKind::JiCiCard, QStringLiteral("03"), 5), CardKind::JiCiCard);
    // A count card takes uses as its value: 10 uses for 300 paid in AHKD, with an invoice asked
    // for.
    RechargeRequest r = d.request(RechargeKind::Count, card, 300, 10, QStringLiteral("AHKD"));
    r.invoice = true;
    QCOMPARE(d.post(r).status, RechargeStatus::Done);
    Db &db = d.db();
    const auto c = db.row(QStringLiteral("SELECT MoneyOrTimes, CzSumMoney, CzSumTimes, Memo FROM HY_Member WHERE CardCode = 'C5'"));
    // 5 + 10 = 15 uses, a recharge total of 100 + 300 = 400 in money received, and a recharge
    // count of 2 + 10 = 12; the invoice adds ',已给发票' to the memo.
    QCOMPARE(Money::fromVariant(c->value(0)), m(15));
    QCOMPARE(Money::fromVariant(c->value(1)), m(400));
    QCOMPARE(Money::fromVariant(c->value(2)), m(12));
    QCOMPARE(c->value(3).toString(), QStringLiteral("2024-03-05充值,已给发票"));
    const auto log = db.row(QStringLiteral("SELECT OldCardValue, CardValue, NowCardValue, ZsCardValue, AccountID, KeMuName, isInvoice "
                                           "FROM HY_CardValueOpLog WHERE CardCode = 'C5'"));
    QCOMPARE(Money::fromVariant(log->value(0)), m(5));
    QCOMPARE(Money::fromVariant(log->value(1)), m(10));
    QCOMPARE(Money::fromVariant(log->value(2)), m(15));
    // The 300 enters ZsCardValue as paid even though AHKD has a 0.85 rate.
    QCOMPARE(Money::fromVariant(log->value(3)), m(300)); // as typed, no conversion
    QCOMPARE(log->value(4).toString(), QStringLiteral("JiCiCard"));
    QCOMPARE(log->value(5).toString(), QStringLiteral("计次卡充值"));
    QCOMPARE(log->value(6).toString(), QStringLiteral("y"));
    // The account, named after the card kind, takes the 300 as received too.
    QCOMPARE(money(db, QStringLiteral("SELECT YeMoney FROM CW_Account WHERE AccountID = 'JiCiCard'")), m(300));
    const auto journal = db.row(QStringLiteral("SELECT MoneyIn, InOutTypeID, InOutTypeName, OpLog FROM CW_BookOfAccount"));
    QCOMPARE(Money::fromVariant(journal->value(0)), m(300));
    QCOMPARE(journal->value(1).toString(), QStringLiteral("JiCiCard"));
    QCOMPARE(journal->value(2).toString(), QStringLiteral("计次卡充值"));
    QCOMPARE(journal->value(3).toString(), QStringLiteral("计次卡号:C5  持卡人:李四"));
}

// A renewal for 800 moving the end date, then one with 5 gifted uses.
void TestCardRecharge::timePeriodCard()
{
    TestDb t;
    RechargeDesk d(t);
    const QString code = d.card(QStringLiteral("P1"), CardKind::ShiDuanCard, QStringLiteral("04"), 3);
    // With value 0 the renewal moves the end date and adds to the total without adding uses.
    RechargeRequest r = d.request(RechargeKind::TimePeriod, d.lookUp(code, CardKind::ShiDuanCard), 800, 0);
    QCOMPARE(d.post(r).status, RechargeStatus::Done);
    Db &db = d.db();
    auto c = db.row(QStringLiteral("SELECT MoneyOrTimes, CzSumMoney, EndDate FROM HY_Member WHERE CardCode = ?"), {code});
    // Uses stay at 3 and the total becomes 100 + 800 = 900; the log records zero values and puts
    // the 800 in ZsCardValue.
    QCOMPARE(Money::fromVariant(c->value(0)), m(3));
    QCOMPARE(Money::fromVariant(c->value(1)), m(900));
    QCOMPARE(c->value(2).toString(), QStringLiteral("2025-03-31"));
    const QString logSql = QStringLiteral("SELECT OldCardValue, CardValue, NowCardValue, ZsCardValue, AccountID FROM HY_CardValueOpLog "
                                          "WHERE CardCode = ? AND CKSN = ?");
    auto log = db.row(logSql, {code, r.ckSn});
    QCOMPARE(Money::fromVariant(log->value(0)), Money());
    QCOMPARE(Money::fromVariant(log->value(1)), Money());
    QCOMPARE(Money::fromVariant(log->value(2)), Money());
    QCOMPARE(Money::fromVariant(log->value(3)), m(800));
    QCOMPARE(log->value(4).toString(), QStringLiteral("ShiDuanCard"));

    // The second renewal credits 5 uses for 100 paid.
    RechargeRequest gift = d.request(RechargeKind::TimePeriod, d.lookUp(code, CardKind::ShiDuanCard), 100, 5);
    QCOMPARE(d.post(gift).status, RechargeStatus::Done);
    c = db.row(QStringLiteral("SELECT MoneyOrTimes, CzSumMoney FROM HY_Member WHERE CardCode = ?"), {code});
    // 3 + 5 = 8 uses and 900 + 100 = 1000 in total, while the log row still starts from 0 rather
    // than the 3 the card held.
    QCOMPARE(Money::fromVariant(c->value(0)), m(8));
    QCOMPARE(Money::fromVariant(c->value(1)), m(1000));
    log = db.row(logSql, {code, gift.ckSn});
    QCOMPARE(Money::fromVariant(log->value(0)), Money());
    QCOMPARE(Money::fromVariant(log->value(1)), m(5));
    QCOMPARE(Money::fromVariant(log->value(2)), m(5));
    // The account holds 800 + 100 = 900, and the second journal row's running balance shows the
    // same.
    QCOMPARE(money(db, QStringLiteral("SELECT YeMoney FROM CW_Account WHERE AccountID = 'ShiDuanCard'")), m(900));
    QCOMPARE(money(db, QStringLiteral("SELECT Balance FROM CW_BookOfAccount WHERE OpLsh = ?"), {gift.ckSn}), m(900));
}

void TestCardRecharge::cardsOutOfUseOrOfAnotherKind_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<RechargeKind>("kind");
    QTest::addColumn<bool>("found");
    // The first three codes are sample cards out of use, which the in-use filter drops; the next
    // two are in use but of the wrong kind for the dialog.
    QTest::newRow("lost") << "GS0001" << RechargeKind::StoredValue << false;
    QTest::newRow("disabled") << "JY0001" << RechargeKind::StoredValue << false;
    QTest::newRow("pre-issued") << "YF0001" << RechargeKind::StoredValue << false;
    QTest::newRow("a count card for the stored-value recharge") << "JC0001" << RechargeKind::StoredValue << false;
    QTest::newRow("a stored-value card for the count recharge") << "IC0001" << RechargeKind::Count << false;
    QTest::newRow("the time-period card") << "SD0001" << RechargeKind::TimePeriod << true;
}

// The lookup the dialogs make: cards in use of the dialog's kind only.
void TestCardRecharge::cardsOutOfUseOrOfAnotherKind()
{
    QFETCH(QString, number);
    QFETCH(RechargeKind, kind);
    QFETCH(bool, found);
    TestDb t;
    RechargeDesk d(t);
    // rechargeKindInfo maps the recharge kind to the card kind the dialog looks up.
    QCOMPARE(CardStore(d.db()).first(number, CardFilter::inUse({rechargeKindInfo(kind).cardKind})).has_value(), found);
    // A card that another workstation disabled after the lookup is not
    // credited either.
    if (found) {
        const MemberCard card = d.lookUp(number, rechargeKindInfo(kind).cardKind);
        // Setting isBlankOut to 'g' takes the card out of use between the lookup and the post; the
        // post must answer CardGone and write no journal row.
        d.db().exec(QStringLiteral("UPDATE HY_Member SET isBlankOut = 'g' WHERE CardCode = ?"), {number});
        QCOMPARE(d.post(d.request(kind, card, 100, 1)).status, RechargeStatus::CardGone);
        QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CW_BookOfAccount")).toInt(), 0);
    }
}

void TestCardRecharge::commission_data()
{
    QTest::addColumn<bool>("seller");
    QTest::addColumn<bool>("oneOnly");
    QTest::addColumn<bool>("earlier");
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("commission");
    // The commission bands come from the sample data for card type 01; the rows check that 1000
    // earns 60, that −10 earns nothing, and that an earlier commissioned recharge blocks a second
    // commission only when oneOnly is set.
    QTest::newRow("60 for 1000 with the band at 500") << true << false << false << 1000.0 << 60.0;
    QTest::newRow("below every band") << true << false << false << -10.0 << 0.0;
    QTest::newRow("one commission only, none earlier") << true << true << false << 1000.0 << 60.0;
    QTest::newRow("one commission only, one earlier") << true << true << true << 1000.0 << 0.0;
    QTest::newRow("several allowed, one earlier") << true << false << true << 1000.0 << 60.0;
    QTest::newRow("no seller") << false << false << false << 1000.0 << 0.0;
}

void TestCardRecharge::commission()
{
    QFETCH(bool, seller);
    QFETCH(bool, oneOnly);
    QFETCH(bool, earlier);
    QFETCH(double, amount);
    QFETCH(double, commission);
    TestDb t;
    RechargeDesk d(t);
    const QString code = d.card(QStringLiteral("S1"), CardKind::IdCard, QStringLiteral("01"), 0, seller ? QStringLiteral("S001") : QString());
    if (earlier) {
        // The earlier recharge carries a commission of 15, which leaves a log row with commission
        // for oneOnly to find.
        RechargeRequest r = d.request(RechargeKind::StoredValue, d.lookUp(code, CardKind::IdCard), 100, 100);
        r.commission = m(15);
        QCOMPARE(d.post(r).status, RechargeStatus::Done);
    }
    const MemberCard card = d.lookUp(code, CardKind::IdCard);
    // Only the computed commission is checked here, with the card's log table named; nothing more
    // is posted.
    QCOMPARE(rechargeCommission(d.db(), d.db(), QStringLiteral("HY_CardValueOpLog"), card, m(amount), oneOnly), m(commission));
}

// Two cashiers recharge one card at the same moment: both are credited,
// the second from where the first left it, and the log says so.
void TestCardRecharge::twoCashiersRechargeOneCard()
{
    TestDb t;
    RechargeDesk d(t);
    const MemberCard card = d.lookUp(d.card(QStringLiteral("T2"), CardKind::IdCard, QStringLiteral("B3"), 100), CardKind::IdCard);
    // Both requests are built before either posts, so both carry the card as it was read, at 100.
    const RechargeRequest first = d.request(RechargeKind::StoredValue, card, 50, 50);
    const RechargeRequest second = d.request(RechargeKind::StoredValue, card, 30, 30); // read the same balance of 100

    // The first post stays uncommitted inside this transaction, holding whatever it wrote.
    auto work = std::make_unique<CrossDbTransaction>(d.ws.ctx->PubDM);
    QCOMPARE(postRecharge(*work, d.ledger, first, d.ws.ctx->session, d.ws.clock).status, RechargeStatus::Done);
    // The second cashier gets a workstation of its own on another thread, with the same clock
    // time, and shares the desk's ledger.
    auto later = std::async(std::launch::async, [&] {
        Workstation w(t, QStringLiteral("PC3"));
        w.loginAs(QStringLiteral("002"));
        w.clock.set(d.ws.clock.now());
        CrossDbTransaction tx(w.ctx->PubDM);
        const RechargePosted p = postRecharge(tx, d.ledger, second, w.ctx->session, w.clock);
        tx.commit();
        return p;
    });
    // After 300 ms the second post must still be running: it waits for the first transaction
    // instead of crediting from the 100 it was read at.
    QCOMPARE(later.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    // Commit, then destroy the transaction, before waiting for the thread's result.
    work->commit();
    work.reset();
    const RechargePosted p2 = later.get();
    QCOMPARE(p2.status, RechargeStatus::Done);
    // The second starts from the 150 the first left, not from the 100 it was read at: 150 + 30 =
    // 180.
    QCOMPARE(p2.row.OldCardValue, m(150));
    QCOMPARE(p2.row.NowCardValue, m(180));
    Db &db = d.db();
    QCOMPARE(money(db, QStringLiteral("SELECT MoneyOrTimes FROM HY_Member WHERE CardCode = 'T2'")), m(180));
    const QList<QSqlRecord> log = db.rows(QStringLiteral("SELECT OldCardValue, NowCardValue FROM HY_CardValueOpLog WHERE CardCode = 'T2' "
                                                         "ORDER BY OldCardValue"));
    QCOMPARE(log.size(), 2);
    // Ordered by old value, the first row's new value is the second row's old value, so the log
    // forms an unbroken chain.
    QCOMPARE(Money::fromVariant(log.at(0).value(1)), Money::fromVariant(log.at(1).value(0)));
    // The account and the journal's highest running balance both hold 50 + 30 = 80.
    QCOMPARE(money(db, QStringLiteral("SELECT YeMoney FROM CW_Account WHERE AccountID = 'IdCard'")), m(80));
    QCOMPARE(money(db, QStringLiteral("SELECT MAX(Balance) FROM CW_BookOfAccount")), m(80));
}

// Both workstations find no account and create it in their own
// transactions: one account, holding both amounts.
void TestCardRecharge::twoCreateTheMissingAccount()
{
    TestDb t;
    RechargeDesk d(t);
    const MemberCard a = d.lookUp(d.card(QStringLiteral("A1"), CardKind::IdCard, QStringLiteral("B3"), 0), CardKind::IdCard);
    const MemberCard b = d.lookUp(d.card(QStringLiteral("A2"), CardKind::IdCard, QStringLiteral("B3"), 0), CardKind::IdCard);
    // Both cards start empty and of the band-free type B3, so the amounts are credited unchanged,
    // and no CW_Account row exists yet.
    const RechargeRequest ra = d.request(RechargeKind::StoredValue, a, 100, 100);
    const RechargeRequest rb = d.request(RechargeKind::StoredValue, b, 40, 40);
    auto work = std::make_unique<CrossDbTransaction>(d.ws.ctx->PubDM);
    QCOMPARE(postRecharge(*work, d.ledger, ra, d.ws.ctx->session, d.ws.clock).status, RechargeStatus::Done);
    auto later = std::async(std::launch::async, [&] {
        Workstation w(t, QStringLiteral("PC3"));
        w.loginAs(QStringLiteral("002"));
        w.clock.set(d.ws.clock.now());
        CrossDbTransaction tx(w.ctx->PubDM);
        const RechargePosted p = postRecharge(tx, d.ledger, rb, w.ctx->session, w.clock);
        tx.commit();
        return p;
    });
    QCOMPARE(later.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    work->commit();
    work.reset();
    // The second post waits for the account the first created and adds to it: 100 + 40 = 140, in a
    // single row.
    QCOMPARE(later.get().accountBalance, m(140));
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CW_Account WHERE AccountID = 'IdCard'")).toInt(), 1);
    QCOMPARE(money(d.db(), QStringLiteral("SELECT YeMoney FROM CW_Account WHERE AccountID = 'IdCard'")), m(140));
}

// A recharge that fails before its commit leaves card, log, account and
// journal as they were.
void TestCardRecharge::failureLeavesEverything()
{
    TestDb t;
    RechargeDesk d(t);
    const MemberCard card = d.lookUp(d.card(QStringLiteral("T3"), CardKind::IdCard, QStringLiteral("B3"), 100), CardKind::IdCard);
    // The journal row cannot be written, after the card, the account row
    // and the balance have been.
    struct FailingLedger : AccountLedger
    {
        stock::FinanceLedger real;
        // ensureAccount passes straight through; post writes the movement through the real ledger
        // and then throws, so the error comes after the account, balance and journal writes have
        // all been made in the transaction.
        void ensureAccount(Db &store, const NewAccount &a) const override { real.ensureAccount(store, a); }
        PostedMovement post(Db &store, const AccountMovement &mv) const override
        {
            real.post(store, mv);
            throw DbError(QStringLiteral("injected"));
        }
    } failing;
    bool failed = false;
    try {
        // The throw leaves postRecharge before commit, and the transaction is destroyed
        // uncommitted at the end of the try block.
        CrossDbTransaction work(d.ws.ctx->PubDM);
        postRecharge(work, failing, d.request(RechargeKind::StoredValue, card, 50, 50), d.ws.ctx->session, d.ws.clock);
        work.commit();
    } catch (const DbError &) {
        failed = true;
    }
    QVERIFY(failed);
    Db &db = d.db();
    // Everything is as before, including the account this recharge had created.
    QCOMPARE(money(db, QStringLiteral("SELECT MoneyOrTimes FROM HY_Member WHERE CardCode = 'T3'")), m(100));
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CW_Account")).toInt(), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CW_BookOfAccount")).toInt(), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog WHERE CardCode = 'T3'")).toInt(), 0);
}

// Two recharges with the same log key (two committed in one millisecond):
// the second takes the next free key.
void TestCardRecharge::sameKeyMovesOn()
{
    TestDb t;
    RechargeDesk d(t);
    const MemberCard card = d.lookUp(d.card(QStringLiteral("T4"), CardKind::IdCard, QStringLiteral("B3"), 0), CardKind::IdCard);
    RechargeRequest a = d.request(RechargeKind::StoredValue, card, 10, 10);
    RechargeRequest b = d.request(RechargeKind::StoredValue, card, 20, 20);
    // The key a log row gets at this clock moment; the clock does not move between the two posts,
    // so both would get it.
    const QString key = cardOpLshFor(d.ws.ctx->session.hotelId(), d.ws.clock.now());
    const RechargePosted pa = d.post(a);
    const RechargePosted pb = d.post(b);
    QCOMPARE(pa.row.CardOpLsh, key);
    // The second post takes another key instead of failing, and both rows are kept: 0 + 10 + 20 =
    // 30.
    QVERIFY(pb.row.CardOpLsh != key);
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog WHERE CardCode = 'T4'")).toInt(), 2);
    QCOMPARE(money(d.db(), QStringLiteral("SELECT MoneyOrTimes FROM HY_Member WHERE CardCode = 'T4'")), m(30));
}

void TestCardRecharge::stampedWhenCharged_data()
{
    QTest::addColumn<RechargeKind>("kind");
    QTest::addColumn<QString>("cardKind");
    QTest::addColumn<double>("paid");
    QTest::addColumn<QString>("typedDate"); // empty: the date box left as it opened
    QTest::addColumn<QDateTime>("committed");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    // The recharge is stamped with the moment it is posted, not when the window read the card at
    // 14:07; 14:35:02.007 shows as 14:35.
    const QDateTime later(QDate(2024, 3, 5), QTime(14, 35, 2, 7));
    const QDateTime pastMidnight(QDate(2024, 3, 6), QTime(0, 2));
    QTest::newRow("stored value") << RechargeKind::StoredValue << QString(CardKind::IdCard) << 30.0 << QString() << later
                                  << "2024-03-05" << "14:35";
    QTest::newRow("count") << RechargeKind::Count << QString(CardKind::JiCiCard) << 1.0 << QString() << later << "2024-03-05"
                           << "14:35";
    // After midnight the date moves as well.
    QTest::newRow("committed after midnight") << RechargeKind::StoredValue << QString(CardKind::IdCard) << 30.0 << QString()
                                              << pastMidnight << "2024-03-06" << "00:02";
    // A typed date replaces the date only; the time still comes from the commit.
    QTest::newRow("date typed by the operator") << RechargeKind::StoredValue << QString(CardKind::IdCard) << 30.0
                                                << "2024-03-01" << later << "2024-03-01" << "14:35";
}

// The window reads the card, another cashier's payment of the card commits,
// then the recharge: its row comes after the payment's in the log and goes
// on from the balance the payment left.
void TestCardRecharge::stampedWhenCharged()
{
    QFETCH(RechargeKind, kind);
    QFETCH(QString, cardKind);
    QFETCH(double, paid);
    QFETCH(QString, typedDate);
    QFETCH(QDateTime, committed);
    QFETCH(QString, date);
    QFETCH(QString, time);
    TestDb t;
    RechargeDesk d(t);
    const QString code = d.card(QStringLiteral("T9"), cardKind, QStringLiteral("B3"), 100);
    RechargeRequest r = d.request(kind, d.lookUp(code, cardKind), 50, 50); // read at 14:07
    if (!typedDate.isEmpty())
        r.createDate = typedDate;

    // Another cashier's payment of `paid` posts at 14:20:30 and commits before the recharge does.
    d.ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(14, 20, 30)));
    CardValueMove pay;
    pay.cardCode = code;
    pay.cardKind = cardKind;
    pay.opType = CardValueOpType::XF;
    pay.value = m(paid);
    pay.consumed = m(paid);
    pay.ckSn = QStringLiteral("SN2403050001");
    pay.checkoutDate = QStringLiteral("2024-03-05");
    pay.banCiName = QStringLiteral("早班");
    QCOMPARE(CardStore(d.db()).charge(pay, Money(), d.ws.ctx->session, d.ws.clock).status, CardMoveStatus::Done);

    // The recharge posts at the committed moment, after the payment.
    d.ws.clock.set(committed);
    const RechargePosted p = d.post(r);
    QCOMPARE(p.status, RechargeStatus::Done);
    QCOMPARE(p.row.CreateDate, date);
    QCOMPARE(p.row.CreateTime, time);
    QCOMPARE(p.row.CardOpLsh, cardOpLshFor(d.ws.ctx->session.hotelId(), committed));
    // It starts from the balance the payment left: 100 − 30 = 70 in the stored-value rows and 99
    // for the count card.
    QCOMPARE(p.row.OldCardValue, m(100 - paid));

    const QList<QSqlRecord> log = d.db().rows(QStringLiteral("SELECT OpTypeFlag, CreateDate, CreateTime, CardOpLsh, OldCardValue, "
                                                             "NowCardValue FROM HY_CardValueOpLog WHERE CardCode = ? "
                                                             "ORDER BY CardOpLsh"),
                                              {code});
    QCOMPARE(log.size(), 2);
    QCOMPARE(log.at(0).value(0).toString(), QStringLiteral("XF"));
    QCOMPARE(log.at(1).value(0).toString(), QStringLiteral("CZ"));
    QCOMPARE(log.at(1).value(1).toString(), date);
    QCOMPARE(log.at(1).value(2).toString(), time);
    QCOMPARE(Money::fromVariant(log.at(1).value(4)), Money::fromVariant(log.at(0).value(5)));
    // Only without a typed date must the recharge's stamp come after the payment's; a date typed
    // as 2024-03-01 comes before it.
    if (typedDate.isEmpty()) {
        const QString payAt = log.at(0).value(1).toString() + QLatin1Char(' ') + log.at(0).value(2).toString();
        QVERIFY2(date + QLatin1Char(' ') + time >= payAt, qPrintable(payAt));
    }
    // 100 − 30 + 50 = 120, or 100 − 1 + 50 = 149 for the count card.
    const Money balance = m(100 - paid + 50);
    QCOMPARE(Money::fromVariant(log.at(1).value(5)), balance);
    QCOMPARE(money(d.db(), QStringLiteral("SELECT MoneyOrTimes FROM HY_Member WHERE CardCode = ?"), {code}), balance);
    QCOMPARE(d.db().scalar(QStringLiteral("SELECT Memo FROM HY_Member WHERE CardCode = ?"), {code}).toString(),
             date + QStringLiteral("充值"));
}

void TestCardRecharge::faceTexts_data()
{
    QTest::addColumn<RechargeKind>("kind");
    QTest::addColumn<QString>("golden");
    QTest::newRow("stored value") << RechargeKind::StoredValue << "recharge-storedvalue.txt";
    QTest::newRow("count") << RechargeKind::Count << "recharge-count.txt";
    QTest::newRow("time period") << RechargeKind::TimePeriod << "recharge-period.txt";
}

void TestCardRecharge::faceTexts()
{
    QFETCH(RechargeKind, kind);
    QFETCH(QString, golden);
    // The face text is built from values alone, with no card or log in the database.
    MemberCard card;
    card.ClientName = QStringLiteral("张三");
    card.CardTypeName = QStringLiteral("金卡");
    card.CardFaceID = QStringLiteral("F0001");
    card.NowJiFen = m(100);
    CardValueLogRow row;
    row.OldCardValue = m(1000);
    row.CardValue = m(130);
    row.NowCardValue = m(1130);
    row.ZsCardValue = m(30);
    row.CreateDate = QStringLiteral("2024-03-05");
    CardFootLines foot;
    foot[0] = QStringLiteral("沐足养生会所");
    foot[5] = QStringLiteral("谢谢惠顾");
    const QString text = rechargeFaceText(kind, card, row, QStringLiteral("2025-03-05"), foot);
    QFile f(QStringLiteral(LUMBA_GOLDEN_DIR "/") + golden);
    // With LUMBA_WRITE_GOLDEN set, the test rewrites the golden file with the current text and
    // returns without comparing.
    if (qEnvironmentVariableIsSet("LUMBA_WRITE_GOLDEN")) {
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        return;
    }
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(golden));
    QCOMPARE(text, QString::fromUtf8(f.readAll()));
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, and the moc include builds the
// meta-object for the Q_OBJECT class declared in this file.
QTEST_GUILESS_MAIN(TestCardRecharge)
#include "tst_cardrecharge.moc"
