// Member cards on the head office: codes, new cards, lookup, saves from
// the record forms, credits and charges, passwords and the count-card items.
#include "core/CardValueLog.h"
#include "core/PasswordHash.h"
#include "members/CardStore.h"
#include "members/CountCardItemsService.h"
#include "tests/fixtures/SampleStore.h"

#include <QRandomGenerator>
#include <QSqlRecord>
#include <QTest>
#include <QThread>
#include <future>

using namespace lumba;
using namespace lumba::members;
using namespace lumba::test;

// Lets CardFilter travel through QTest data columns, which lookup_data and lookup use for their
// filter column.
Q_DECLARE_METATYPE(lumba::members::CardFilter)

namespace {

// Shorthand used throughout for money from a double.
Money m(double v)
{
    return Money::fromDouble(v);
}

// A store workstation with the sample cards and the cashier logged in.
struct CardDesk
{
    // Takes the TestDb by reference: the test owns it, and it must outlive the desk.
    explicit CardDesk(const TestDb &t) : ws(t)
    {
        keys = addSampleCards(ws.db());
        ws.loginAs(QStringLiteral("002"));
        // The clock gives new card codes, 240305140709 here, and the dates written; its
        // milliseconds do not appear in the code.
        ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 45)));
    }
    Workstation ws;
    SampleCards keys;
    // Head-office connection; every card read and write in these tests goes through it.
    Db &zd() { return ws.ctx->PubDM.ZdAdoConn(); }
    // A new CardStore on each call, so a setting such as the after-update probe lives only in the
    // object it was set on.
    CardStore store() { return CardStore(zd()); }
};

// Builds a stored-value move of the given type with a positive amount. A charge (XF) also counts
// it as consumed, any other type as recharged money, and every move gets the same serial, date and
// shift. The store gives a charge its sign: chargeFloor checks that a charge of 60 is logged as
// -60.
CardValueMove moveOf(const QString &code, const QString &op, double value)
{
    CardValueMove mv;
    mv.cardCode = code;
    mv.cardKind = CardKind::IdCard;
    mv.opType = op;
    mv.value = m(value);
    if (op == CardValueOpType::XF)
        mv.consumed = m(value);
    else
        mv.rechargedMoney = m(value);
    mv.ckSn = QStringLiteral("SN2403050001");
    mv.checkoutDate = QStringLiteral("2024-03-05");
    mv.banCiName = QStringLiteral("早班");
    return mv;
}

Money balanceOf(Db &db, const QString &code)
{
    return Money::fromVariant(db.scalar(QStringLiteral("SELECT MoneyOrTimes FROM HY_Member WHERE CardCode = ?"), {code}));
}

int logCount(Db &db, const QString &code, const QString &op)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog WHERE CardCode = ? AND OpTypeFlag = ?"), {code, op})
        .toInt();
}

// COALESCE makes a card with no log rows sum to 0 rather than NULL.
Money logSum(Db &db, const QString &code)
{
    return Money::fromVariant(
        db.scalar(QStringLiteral("SELECT COALESCE(SUM(CardValue), 0) FROM HY_CardValueOpLog WHERE CardCode = ?"), {code}));
}

// A stored-value card of 100, credited through the store so that its log
// adds up to its balance.
QString cardOf100(CardDesk &d, const QString &code)
{
    MemberCard c = newCard(CardKind::IdCard, d.ws.ctx->session, d.ws.clock.now());
    c.CardCode = code;
    c.CardTypeID = QStringLiteral("01");
    c.CardTypeName = QStringLiteral("金卡");
    // qFatal aborts the run, because every caller builds on this card.
    if (d.store().insertCard(c, true) != CardSaveStatus::Saved)
        qFatal("test card not saved");
    CardStore s = d.store();
    // The 100 comes in as a logged credit, so the log sums to the balance from the start.
    if (s.credit(moveOf(code, CardValueOpType::CZ, 100), d.ws.ctx->session, d.ws.clock).status != CardMoveStatus::Done)
        qFatal("test card not credited");
    return code;
}

// Runs `work` on a connection of its own in another thread, as a second
// workstation would.
template <typename F>
auto onOtherWorkstation(const TestDb &t, F work)
{
    // std::async with launch::async runs work on a new thread, and the connection is opened there,
    // so only that thread uses it. t is captured by reference and must outlive the future; the
    // future's destructor waits for the thread.
    return std::async(std::launch::async, [&t, work] {
        std::unique_ptr<Db> db = t.connect();
        return work(*db);
    });
}

} // namespace

class TestCardStore : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void codes_data();
    void codes();
    void logKindAndTypeMapping();
    void newCardValues_data();
    void newCardValues();
    void endDateOfAType();
    void lookup_data();
    void lookup();
    void duplicatesMessage();
    void secondCardCodeRefused();
    void faceNumberRace();
    void subCardMayShareAFace();
    void countCardItems();
    void chargeFloor_data();
    void chargeFloor();
    void creditMovesTotals();
    void raceWithCharge_data();
    void raceWithCharge();
    void failureAfterUpdateRollsBack();
    void formSaves();
    void passwords();
    void sampleRowsMatchTheirLog();
    void manyMovesStayExact();
};

void TestCardStore::codes_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("expected");
    QTest::newRow("IdCard") << CardKind::caption(CardKind::IdCard) << "充值卡";
    QTest::newRow("FuCard") << CardKind::caption(CardKind::FuCard) << "充值副卡";
    QTest::newRow("JiFenCard") << CardKind::caption(CardKind::JiFenCard) << "积分卡";
    QTest::newRow("JiCiCard") << CardKind::caption(CardKind::JiCiCard) << "计次卡";
    QTest::newRow("ShiDuanCard") << CardKind::caption(CardKind::ShiDuanCard) << "时段卡";
    QTest::newRow("GuaZhang") << CardKind::caption(CardKind::GuaZhang) << "挂帐客户";
    QTest::newRow("GiveCard") << CardKind::caption(CardKind::GiveCard) << "赠送卡";
    // Kind captions ignore case, and an unknown kind gets an empty caption.
    QTest::newRow("kind in other case") << CardKind::caption(QStringLiteral("idcard")) << "充值卡";
    QTest::newRow("unknown kind") << CardKind::caption(QStringLiteral("Foo")) << "";
    // These rows are named by the stored codes: n, y, g and d for the status, 0 to 2 for the
    // points mode.
    QTest::newRow("n") << CardStatus::caption(CardStatus::InUse) << "使用";
    QTest::newRow("y") << CardStatus::caption(CardStatus::Disabled) << "禁用";
    QTest::newRow("g") << CardStatus::caption(CardStatus::Lost) << "挂失";
    QTest::newRow("d") << CardStatus::caption(CardStatus::PreIssued) << "预发卡";
    QTest::newRow("0") << CardPointsMode::caption(CardPointsMode::NoPoints) << "不积分或积分折扣";
    QTest::newRow("1") << CardPointsMode::caption(CardPointsMode::EarnPoints) << "参与积分";
    QTest::newRow("2") << CardPointsMode::caption(CardPointsMode::PointsDiscount) << "参与积分折扣";
    QTest::newRow("CZ") << CardValueOpType::caption(CardValueOpType::CZ) << "充值";
    QTest::newRow("XF") << CardValueOpType::caption(CardValueOpType::XF) << "消费";
    QTest::newRow("JF") << CardValueOpType::caption(CardValueOpType::JF) << "积分";
    QTest::newRow("ST") << CardValueOpType::caption(CardValueOpType::ST) << "入场";
}

void TestCardStore::codes()
{
    QFETCH(QString, caption);
    QFETCH(QString, expected);
    QCOMPARE(caption, expected);
}

void TestCardStore::logKindAndTypeMapping()
{
    // The card's kind goes into the log's CardTypeID, its type into CardGroupID.
    const CardLogKindAndType k = cardLogKindAndType(CardKind::JiCiCard, QStringLiteral("03"), QStringLiteral("十次卡"));
    QCOMPARE(k.CardTypeID, CardKind::JiCiCard);
    QCOMPARE(k.CardGroupID, QStringLiteral("03"));
    QCOMPARE(k.CardGroupName, QStringLiteral("十次卡"));

    // And a charge's log row, written by the store, has them that way round.
    TestDb t;
    CardDesk d(t);
    CardStore s = d.store();
    CardValueMove use = moveOf(d.keys.count, CardValueOpType::XF, 1);
    use.cardKind = CardKind::JiCiCard;
    // A charge of 1 on the count card, marked as a count-card move, with a floor of zero.
    QCOMPARE(s.charge(use, Money(), d.ws.ctx->session, d.ws.clock).status, CardMoveStatus::Done);
    // The sample count card has type 03, whose name the log row must carry in CardGroupName.
    const auto r = d.zd().row(QStringLiteral("SELECT CardTypeID, CardGroupID, CardGroupName FROM HY_CardValueOpLog WHERE CardCode = ?"),
                              {d.keys.count});
    QVERIFY(r);
    QCOMPARE(r->value(0).toString(), CardKind::JiCiCard);
    QCOMPARE(r->value(1).toString(), QStringLiteral("03"));
    QCOMPARE(r->value(2).toString(), QStringLiteral("十次卡"));
}

void TestCardStore::newCardValues_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("endDate");
    QTest::addColumn<QString>("isFuCard");
    // Sub-cards end 30 days after the clock's date (2024-04-04), the other kinds one year after it
    // (2025-03-05).
    QTest::newRow("stored value") << CardKind::IdCard << "2025-03-05" << "n";
    QTest::newRow("sub-card") << CardKind::FuCard << "2024-04-04" << "y";
    QTest::newRow("points") << CardKind::JiFenCard << "2025-03-05" << "n";
    QTest::newRow("count") << CardKind::JiCiCard << "2025-03-05" << "n";
}

void TestCardStore::newCardValues()
{
    QFETCH(QString, kind);
    QFETCH(QString, endDate);
    QFETCH(QString, isFuCard);
    TestDb t;
    CardDesk d(t);
    const MemberCard c = newCard(kind, d.ws.ctx->session, d.ws.clock.now());
    // yyMMdd and HHmmss of the moment: 12 digits.
    QCOMPARE(c.CardCode, QStringLiteral("240305140709"));
    // On a new card, CardGroupID holds the card kind.
    QCOMPARE(c.CardGroupID, kind);
    QCOMPARE(c.EndDate, endDate);
    QCOMPARE(c.CreateDate, QStringLiteral("2024-03-05"));
    QCOMPARE(c.Birthday, QStringLiteral("2024-03-05"));
    QCOMPARE(c.isFuCard, isFuCard);
    QCOMPARE(c.isBlankOut, QStringLiteral("n"));
    QCOMPARE(c.isCalJiFenAndAgio, QStringLiteral("0"));
    QCOMPARE(c.isQianZhangXiaoFei, QStringLiteral("否"));
    QCOMPARE(c.Sex, QStringLiteral("男"));
    QCOMPARE(c.AgioRate, Money::fromYuan(1));
    QCOMPARE(c.MoneyOrTimes, Money());
    QCOMPARE(c.TimesLimit, Money());
    QCOMPARE(c.TimesLimitMode, QStringLiteral("天"));
    QCOMPARE(c.isAttach, QStringLiteral("n"));
    QCOMPARE(c.HotelID, QStringLiteral("01"));
    QCOMPARE(c.Operator, QStringLiteral("收银员"));
    // The face number is an empty string, not a null one.
    QVERIFY(!c.CardFaceID.isNull() && c.CardFaceID.isEmpty());

    // Saved unchanged, it keeps that number.
    QCOMPARE(d.store().insertCard(c, true), CardSaveStatus::Saved);
    const auto saved = d.store().card(QStringLiteral("240305140709"));
    QVERIFY(saved);
    QCOMPARE(saved->CardGroupID, kind);
    QCOMPARE(saved->EndDate, endDate);
}

void TestCardStore::endDateOfAType()
{
    TestDb t;
    CardDesk d(t);
    // Type 03's ShowOrder serves as a number of days: 2024-03-05 plus 90 days is 2024-06-03, that
    // is 26 days left in March, 30 in April, 31 in May and 3 in June.
    const auto type = CardStore::cardType(d.ws.db(), QStringLiteral("03"));
    QVERIFY(type);
    QCOMPARE(type->ShowOrder, 90);
    QCOMPARE(endDateForType(QDate(2024, 3, 5), type->ShowOrder), QStringLiteral("2024-06-03"));
    // The sample store has four card types.
    QCOMPARE(CardStore::cardTypes(d.ws.db()).size(), 4);

    MemberCard c = newCard(CardKind::IdCard, d.ws.ctx->session, d.ws.clock.now());
    // February 30 is no date, so the insert is refused with BadEndDate.
    c.EndDate = QStringLiteral("2024-02-30");
    QCOMPARE(d.store().insertCard(c, true), CardSaveStatus::BadEndDate);
}

void TestCardStore::lookup_data()
{
    // Columns: the number searched, the filter, the card matched by chip number, the cards matched
    // by face number in order, and what first() returns.
    QTest::addColumn<QString>("number");
    QTest::addColumn<CardFilter>("filter");
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QStringList>("faces");
    QTest::addColumn<QString>("first");
    // The extra cards of this test: "X1" whose face number is IC0001's chip
    // number, and "X3", "X2" sharing the face number "DUP".
    QTest::newRow("by chip") << "JC0001" << CardFilter{} << "JC0001" << QStringList{} << "JC0001";
    QTest::newRow("by face") << "F0004" << CardFilter{} << "" << QStringList{"JC0001"} << "JC0001";
    // Blanks are trimmed and case is ignored, so ic0001 finds the chip IC0001 and the face of X1.
    QTest::newRow("untrimmed, other case") << "  ic0001 " << CardFilter{} << "IC0001" << QStringList{"X1"} << "IC0001";
    // first() prefers the chip match over the face matches.
    QTest::newRow("chip of one, face of another") << "IC0001" << CardFilter{} << "IC0001" << QStringList{"X1"} << "IC0001";
    // The face matches come back as X2, X3, not in the order they were inserted.
    QTest::newRow("two faces") << "DUP" << CardFilter{} << "" << QStringList{"X2", "X3"} << "X2";
    // The lost card GS0001 is left out by the in-use filter, so nothing is found.
    QTest::newRow("in use only") << "GS0001" << CardFilter::inUse() << "" << QStringList{} << "";
    // The lost card is found by its face F0007 only when the filter asks for lost cards.
    QTest::newRow("lost card by status") << "F0007" << CardFilter{{}, {CardStatus::Lost}} << "" << QStringList{"GS0001"}
                                         << "GS0001";
    QTest::newRow("kind filter") << "DUP" << CardFilter{{CardKind::JiFenCard}, {}} << "" << QStringList{"X3"} << "X3";
    QTest::newRow("empty number") << "  " << CardFilter{} << "" << QStringList{} << "";
    // A quote and a percent sign are matched as plain text: nothing is found and no error is
    // raised.
    QTest::newRow("a quote and a percent") << "F0'%" << CardFilter{} << "" << QStringList{} << "";
}

void TestCardStore::lookup()
{
    QFETCH(QString, number);
    QFETCH(CardFilter, filter);
    QFETCH(QString, chip);
    QFETCH(QStringList, faces);
    QFETCH(QString, first);
    TestDb t;
    CardDesk d(t);
    const QString add = QStringLiteral("INSERT INTO HY_Member (CardCode, CardFaceID, CardGroupID, ClientName, isBlankOut) "
                                       "VALUES (?, ?, ?, ?, 'n')");
    d.zd().exec(add, {"X1", "IC0001", "IdCard", "冒名"});
    d.zd().exec(add, {"X3", "DUP", "JiFenCard", "丙"});
    d.zd().exec(add, {"X2", "DUP", "IdCard", "乙"});

    // find returns the chip match and the face matches separately; first() picks one of them.
    const CardMatches found = d.store().find(number, filter);
    QCOMPARE(found.chip ? found.chip->CardCode : QString(), chip);
    QStringList faceCodes;
    for (const MemberCard &c : found.faces)
        faceCodes << c.CardCode;
    QCOMPARE(faceCodes, faces);
    const auto one = d.store().first(number, filter);
    QCOMPARE(one ? one->CardCode : QString(), first);
}

void TestCardStore::duplicatesMessage()
{
    TestDb t;
    CardDesk d(t);
    // SD0001's face number becomes JC0001, the chip number of another card, so one number now
    // matches two cards.
    d.zd().exec(QStringLiteral("UPDATE HY_Member SET CardFaceID = 'JC0001' WHERE CardCode = 'SD0001'"));
    const CardMatches found = d.store().find(QStringLiteral("JC0001"));
    QCOMPARE(found.count(), 2);
    // One line per matched card, face number then holder name, with the chip match first, then the
    // request to change the face numbers.
    QCOMPARE(found.duplicatesMessage(), QStringLiteral("F0004 王五\nJC0001 赵六\n卡面编号重复,请修改以上卡的卡面编号!"));
}

void TestCardStore::secondCardCodeRefused()
{
    TestDb t;
    CardDesk d(t);
    MemberCard c = newCard(CardKind::IdCard, d.ws.ctx->session, d.ws.clock.now());
    c.CardCode = QStringLiteral("ic0001"); // another case is the same number
    c.ClientName = QStringLiteral("另一个人");
    // insertCard reports the duplicate as a status rather than throwing; the message wording
    // depends on whether the card is a sub-card.
    QCOMPARE(d.store().insertCard(c, true), CardSaveStatus::DuplicateCode);
    QCOMPARE(cardSaveMessage(CardSaveStatus::DuplicateCode, CardKind::IdCard), QStringLiteral("保存失败,卡号重复!"));
    QCOMPARE(cardSaveMessage(CardSaveStatus::DuplicateCode, CardKind::FuCard), QStringLiteral("保存失败,副卡号重复!"));
    // The database itself refuses a second row.
    bool refused = false;
    // Below the store, the table itself refuses a second IC0001 and throws a DbError.
    try {
        d.zd().exec(QStringLiteral("INSERT INTO HY_Member (CardCode, ClientName) VALUES ('IC0001', 'x')"));
    } catch (const DbError &) {
        refused = true;
    }
    QVERIFY(refused);
    // The first row is untouched: the same holder and its balance of 1000.
    const auto first = d.store().card(QStringLiteral("IC0001"));
    QVERIFY(first);
    QCOMPARE(first->ClientName, QStringLiteral("张三"));
    QCOMPARE(first->MoneyOrTimes, m(1000));
}

void TestCardStore::faceNumberRace()
{
    TestDb t;
    CardDesk d(t);
    MemberCard a = newCard(CardKind::IdCard, d.ws.ctx->session, d.ws.clock.now());
    a.CardCode = QStringLiteral("RACE-A");
    a.CardFaceID = QStringLiteral("F9000");
    // b copies a, so both carry face F9000 and only the codes differ.
    MemberCard b = a;
    b.CardCode = QStringLiteral("RACE-B");

    // The first workstation is inside its save when the second one starts.
    Db::Transaction tx(d.zd());
    QCOMPARE(d.store().insertCard(a, true), CardSaveStatus::Saved);
    // The second insert runs on its own connection; still running after 300 ms means it is waiting
    // for the first transaction.
    auto second = onOtherWorkstation(t, [b](Db &db) { return CardStore(db).insertCard(b, true); });
    QCOMPARE(second.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    tx.commit();
    // Once the first save commits, the second sees F9000 taken and returns DuplicateFace instead
    // of saving.
    QCOMPARE(second.get(), CardSaveStatus::DuplicateFace);
    QCOMPARE(cardSaveMessage(CardSaveStatus::DuplicateFace, CardKind::IdCard), QStringLiteral("卡面编号重复,请重输!"));
    QVERIFY(d.store().card(QStringLiteral("RACE-A")));
    QVERIFY(!d.store().card(QStringLiteral("RACE-B")));
}

void TestCardStore::subCardMayShareAFace()
{
    TestDb t;
    CardDesk d(t);
    // The sub-card form does not check the face number, and the database
    // has no rule against it.
    MemberCard c = newCard(CardKind::FuCard, d.ws.ctx->session, d.ws.clock.now());
    c.CardCode = QStringLiteral("FC0002");
    c.CardFaceID = QStringLiteral("F0001");
    // Face F0001 already belongs to IC0001: with false the sub-card saves, and with true the same
    // face is refused.
    QCOMPARE(d.store().insertCard(c, false), CardSaveStatus::Saved);
    c.CardCode = QStringLiteral("IC0009");
    c.CardGroupID = CardKind::IdCard;
    QCOMPARE(d.store().insertCard(c, true), CardSaveStatus::DuplicateFace);
}

void TestCardStore::countCardItems()
{
    TestDb t;
    CardDesk d(t);
    // The order window asks the module's service by its interface.
    auto *service = d.ws.ctx->services().find<orders::CountCardItems>();
    QVERIFY(service);
    // The leading blank is trimmed; the count card's two items come back in the order of the
    // sample keys.
    const QList<orders::CountCardItem> items = service->itemsOf(d.ws.db(), QStringLiteral(" JC0001"));
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0).ItemCode, d.keys.countItems.at(0));
    QCOMPARE(items.at(0).ItemTypeFlg, QStringLiteral("NOR"));
    QCOMPARE(items.at(0).ItemName, QStringLiteral("足浴"));
    QCOMPARE(items.at(1).ItemCode, d.keys.countItems.at(1));
    QCOMPARE(items.at(1).ItemTypeFlg, QStringLiteral("WAT"));
    // A stored-value card has no items.
    QVERIFY(service->itemsOf(d.ws.db(), QStringLiteral("IC0001")).isEmpty());
    // One item twice on one card is refused by the database.
    bool refused = false;
    try {
        d.ws.db().exec(QStringLiteral("INSERT INTO HY_JiCiCardItem (CardCode, ItemCode) VALUES ('JC0001', ?)"),
                       {d.keys.countItems.at(0)});
    } catch (const DbError &) {
        refused = true;
    }
    QVERIFY(refused);
}

void TestCardStore::chargeFloor_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<bool>("noFloor");
    QTest::addColumn<int>("status");
    QTest::addColumn<double>("balance");
    // Columns: the amount charged, whether the charge has no floor, and the expected status and
    // balance, all on a card of 100.
    QTest::newRow("within") << 60.0 << false << int(CardMoveStatus::Done) << 40.0;
    QTest::newRow("all of it") << 100.0 << false << int(CardMoveStatus::Done) << 0.0;
    // With a floor of zero, 100.01 is one cent over the 100 on the card, so the charge is refused
    // and the balance stays 100.
    QTest::newRow("one cent more") << 100.01 << false << int(CardMoveStatus::Insufficient) << 100.0;
    // With no floor the card may go below zero: 100 - 130 = -30.
    QTest::newRow("on credit") << 130.0 << true << int(CardMoveStatus::Done) << -30.0;
}

void TestCardStore::chargeFloor()
{
    QFETCH(double, amount);
    QFETCH(bool, noFloor);
    QFETCH(int, status);
    QFETCH(double, balance);
    TestDb t;
    CardDesk d(t);
    const QString code = cardOf100(d, QStringLiteral("T100"));
    CardStore s = d.store();
    // nullopt means no floor; Money() is a floor of zero.
    const std::optional<Money> floor = noFloor ? std::nullopt : std::optional<Money>(Money());
    const CardMoveResult r = s.charge(moveOf(code, CardValueOpType::XF, amount), floor, d.ws.ctx->session, d.ws.clock);
    QCOMPARE(int(r.status), status);
    QCOMPARE(balanceOf(d.zd(), code), m(balance));
    QCOMPARE(logSum(d.zd(), code), m(balance));
    // A refused charge writes no log row, so the log still sums to the balance.
    QCOMPARE(logCount(d.zd(), code, CardValueOpType::XF), r.status == CardMoveStatus::Done ? 1 : 0);
    if (r.status == CardMoveStatus::Done) {
        QCOMPARE(r.oldValue, m(100));
        QCOMPARE(r.newValue, m(balance));
        const auto log = d.zd().row(QStringLiteral("SELECT OldCardValue, CardValue, NowCardValue, CKSN FROM HY_CardValueOpLog "
                                                   "WHERE CardOpLsh = ?"),
                                    {r.cardOpLsh});
        QVERIFY(log);
        QCOMPARE(Money::fromVariant(log->value(0)), m(100));
        // The log stores the charge as a negative amount, along with the balances before and after
        // it and the serial from the move.
        QCOMPARE(Money::fromVariant(log->value(1)), m(-amount));
        QCOMPARE(Money::fromVariant(log->value(2)), m(balance));
        QCOMPARE(log->value(3).toString(), QStringLiteral("SN2403050001"));
    }
    // Cards out of use are not charged, whatever is on them.
    for (const QString &out : {d.keys.lost, d.keys.disabled, d.keys.preIssued})
        QCOMPARE(s.charge(moveOf(out, CardValueOpType::XF, 1), Money(), d.ws.ctx->session, d.ws.clock).status,
                 CardMoveStatus::NotFound);
}

void TestCardStore::creditMovesTotals()
{
    TestDb t;
    CardDesk d(t);
    CardStore s = d.store();
    CardValueMove mv = moveOf(d.keys.storedValue, CardValueOpType::CZ, 500);
    // Points and earned points of 5 come along with the 500.
    mv.points = m(5);
    mv.earnedPoints = m(5);
    const CardMoveResult r = s.credit(mv, d.ws.ctx->session, d.ws.clock);
    QCOMPARE(r.status, CardMoveStatus::Done);
    const auto c = s.card(d.keys.storedValue);
    // The sample card had 1000, so it now holds 1500. The recharged total is 500, current points
    // 100 + 5 = 105 and earned points 5; consumption is untouched, and the last date is the
    // clock's.
    QCOMPARE(c->MoneyOrTimes, m(1500));
    QCOMPARE(c->CzSumMoney, m(500));
    QCOMPARE(c->NowJiFen, m(105));
    QCOMPARE(c->SumJiFen, m(5));
    QCOMPARE(c->XFMoneyOrTimes, Money());
    QCOMPARE(c->PrvRealDate, QStringLiteral("2024-03-05"));
    // A credit to an unknown card is NotFound.
    QCOMPARE(s.credit(moveOf(QStringLiteral("NONE"), CardValueOpType::CZ, 1), d.ws.ctx->session, d.ws.clock).status,
             CardMoveStatus::NotFound);
}

void TestCardStore::raceWithCharge_data()
{
    QTest::addColumn<bool>("firstIsCredit");
    QTest::addColumn<int>("secondStatus");
    QTest::addColumn<double>("secondFrom");
    QTest::addColumn<double>("balance");
    // Two stores charge 70 each at the same moment: the second update waits
    // for the first transaction and then finds too little on the card.
    QTest::newRow("two charges of 70") << false << int(CardMoveStatus::Insufficient) << 0.0 << 30.0;
    // A credit of 50 at the same moment as a charge of 70: the charge waits
    // and goes from 150 to 80, and its log row says so.
    QTest::newRow("credit and charge") << true << int(CardMoveStatus::Done) << 150.0 << 80.0;
}

void TestCardStore::raceWithCharge()
{
    QFETCH(bool, firstIsCredit);
    QFETCH(int, secondStatus);
    QFETCH(double, secondFrom);
    QFETCH(double, balance);
    TestDb t;
    CardDesk d(t);
    const QString code = cardOf100(d, QStringLiteral("T100"));
    // The session is copied, so the other thread reads no shared context.
    const OperatorSession op = d.ws.ctx->session;
    // The second workstation has its own clock, set to 15:00, so its move is stamped at a
    // different moment from the first.
    FixedClock clock;
    clock.set(QDateTime(QDate(2024, 3, 5), QTime(15, 0)));

    // The first move stays uncommitted while the second one starts, which holds the second until
    // the commit.
    Db::Transaction tx(d.zd());
    CardStore first = d.store();
    const CardMoveResult r1 = firstIsCredit ? first.credit(moveOf(code, CardValueOpType::CZ, 50), op, d.ws.clock)
                                            : first.charge(moveOf(code, CardValueOpType::XF, 70), Money(), op, d.ws.clock);
    QCOMPARE(r1.status, CardMoveStatus::Done);
    auto other = onOtherWorkstation(t, [&](Db &db) {
        return CardStore(db).charge(moveOf(code, CardValueOpType::XF, 70), Money(), op, clock);
    });
    // Still running after 300 ms: the second charge is waiting for the first transaction.
    QCOMPARE(other.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    tx.commit();
    const CardMoveResult r2 = other.get();
    QCOMPARE(int(r2.status), secondStatus);
    // Either way there is exactly one charge in the log: the first one when the second is refused
    // (100 - 70 = 30 leaves too little), the second one when the first move was a credit (100 + 50
    // = 150, then 150 - 70 = 80).
    QCOMPARE(logCount(d.zd(), code, CardValueOpType::XF), 1);
    if (r2.status == CardMoveStatus::Done) {
        QCOMPARE(r2.oldValue, m(secondFrom));
        const auto log = d.zd().row(QStringLiteral("SELECT OldCardValue, NowCardValue FROM HY_CardValueOpLog WHERE CardOpLsh = ?"),
                                    {r2.cardOpLsh});
        QCOMPARE(Money::fromVariant(log->value(0)), m(secondFrom));
        QCOMPARE(Money::fromVariant(log->value(1)), m(balance));
    }
    // The card ends at its log's sum, which the rebuild leaves as it is.
    QCOMPARE(balanceOf(d.zd(), code), m(balance));
    QCOMPARE(logSum(d.zd(), code), m(balance));
    QCOMPARE(rebuildCardBalances(d.zd(), QStringLiteral("01")).steps[0], 0);
}

void TestCardStore::failureAfterUpdateRollsBack()
{
    TestDb t;
    CardDesk d(t);
    const QString code = cardOf100(d, QStringLiteral("T100"));
    CardStore s = d.store();
    // The probe runs after the balance update and throws, so the charge fails halfway.
    s.setAfterUpdateProbe([] { throw DbError(QStringLiteral("injected")); });
    bool failed = false;
    try {
        s.charge(moveOf(code, CardValueOpType::XF, 40), Money(), d.ws.ctx->session, d.ws.clock);
    } catch (const DbError &) {
        failed = true;
    }
    QVERIFY(failed);
    // The charge's own transaction was rolled back: none is left open, the balance is 100 and
    // there is no log row.
    QVERIFY(!d.zd().inTransaction());
    QCOMPARE(balanceOf(d.zd(), code), m(100));
    QCOMPARE(logCount(d.zd(), code, CardValueOpType::XF), 0);

    // Inside the caller's transaction, the caller's rollback takes both back.
    s.setAfterUpdateProbe({});
    {
        Db::Transaction tx(d.zd());
        QCOMPARE(s.charge(moveOf(code, CardValueOpType::XF, 40), Money(), d.ws.ctx->session, d.ws.clock).status,
                 CardMoveStatus::Done);
    }
    // The transaction left its scope without a commit, so both the charge's update and its log row
    // are undone.
    QCOMPARE(balanceOf(d.zd(), code), m(100));
    QCOMPARE(logCount(d.zd(), code, CardValueOpType::XF), 0);
}

void TestCardStore::formSaves()
{
    TestDb t;
    CardDesk d(t);
    // The card as first read; each save passes it along with the edited copy, and the outcome
    // depends on which columns differ from it.
    const MemberCard read = *d.store().card(d.keys.storedValue);

    // Two workstations read the card; each changes its own column: both kept.
    MemberCard phone = read;
    phone.Phone = QStringLiteral("13800000000");
    MemberCard memo = read;
    memo.Memo = QStringLiteral("喜欢热水");
    QCOMPARE(d.store().saveChanges(read, phone, true), CardSaveStatus::Saved);
    // The other workstation still passes the old read; only Memo differs from it, so Phone stays
    // as the first save left it.
    auto other = onOtherWorkstation(t, [&](Db &db) { return CardStore(db).saveChanges(read, memo, true); });
    QCOMPARE(other.get(), CardSaveStatus::Saved);
    MemberCard now = *d.store().card(d.keys.storedValue);
    QCOMPARE(now.Phone, QStringLiteral("13800000000"));
    QCOMPARE(now.Memo, QStringLiteral("喜欢热水"));

    // Both change the same column: the later save fails and changes nothing.
    MemberCard nameA = now;
    nameA.ClientName = QStringLiteral("张三丰");
    MemberCard nameB = now;
    nameB.ClientName = QStringLiteral("张山");
    nameB.Address = QStringLiteral("人民路1号");
    QCOMPARE(d.store().saveChanges(now, nameA, true), CardSaveStatus::Saved);
    auto late = onOtherWorkstation(t, [&](Db &db) { return CardStore(db).saveChanges(now, nameB, true); });
    // ClientName changed after now was read, so the second save is a Conflict, and its Address
    // change is dropped with it.
    QCOMPARE(late.get(), CardSaveStatus::Conflict);
    const MemberCard after = *d.store().card(d.keys.storedValue);
    QCOMPARE(after.ClientName, QStringLiteral("张三丰"));
    QVERIFY(after.Address.isEmpty());

    // A money column charged meanwhile is a conflict too; untouched columns are not written.
    MemberCard rate = after;
    rate.AgioRate = m(0.8);
    CardStore s = d.store();
    QCOMPARE(s.charge(moveOf(d.keys.storedValue, CardValueOpType::XF, 10), Money(), d.ws.ctx->session, d.ws.clock).status,
             CardMoveStatus::Done);
    // The charge took the balance from 1000 to 990, but only AgioRate differs from after, so the
    // save succeeds and the balance stays 990.
    QCOMPARE(d.store().saveChanges(after, rate, true), CardSaveStatus::Saved);
    QCOMPARE(balanceOf(d.zd(), d.keys.storedValue), m(990));
    MemberCard balance = after;
    balance.MoneyOrTimes = m(5000);
    // This edit changes the balance itself, which after read as 1000 while 990 is stored, so it is
    // a Conflict.
    QCOMPARE(d.store().saveChanges(after, balance, true), CardSaveStatus::Conflict);
    QCOMPARE(balanceOf(d.zd(), d.keys.storedValue), m(990));

    // A face number another card has is refused, one of its own is not.
    MemberCard face = *d.store().card(d.keys.storedValue);
    MemberCard taken = face;
    taken.CardFaceID = QStringLiteral("F0004");
    // F0004 is the face number of the JC0001 card.
    QCOMPARE(d.store().saveChanges(face, taken, true), CardSaveStatus::DuplicateFace);
    // Saving a copy equal to what was read reports NothingChanged, not Saved.
    QCOMPARE(d.store().saveChanges(face, face, true), CardSaveStatus::NothingChanged);
}

void TestCardStore::passwords()
{
    TestDb t;
    CardDesk d(t);
    const MemberCard read = *d.store().card(d.keys.storedValue);
    MemberCard edited = read;
    // The blanks around the digits are not part of the stored password: 6688 verifies afterwards.
    edited.Password = cardPasswordToStore(QStringLiteral("  6688 "));
    QCOMPARE(d.store().saveChanges(read, edited, true), CardSaveStatus::Saved);
    const MemberCard saved = *d.store().card(d.keys.storedValue);
    QVERIFY(saved.Password != QStringLiteral("6688"));
    // A salted hash, not the digits (its hex may hold "6688" by chance).
    QVERIFY(PasswordHash::isHash(saved.Password));
    QVERIFY(verifyCardPassword(saved, QStringLiteral("6688")));
    // Compared as given: blanks around it make another password.
    QVERIFY(!verifyCardPassword(saved, QStringLiteral(" 6688")));
    QVERIFY(!verifyCardPassword(saved, QStringLiteral("6688 ")));
    QVERIFY(!verifyCardPassword(saved, QStringLiteral("6689")));
    QVERIFY(!verifyCardPassword(saved, QString()));
    // A card without a password takes an empty one only.
    QVERIFY(verifyCardPassword(read, QString()));
    QVERIFY(!verifyCardPassword(read, QStringLiteral(" ")));
    QVERIFY(!verifyCardPassword(read, QStringLiteral("1")));
}

void TestCardStore::sampleRowsMatchTheirLog()
{
    TestDb t;
    CardDesk d(t);
    // The balance rebuild finds nothing to change in the sample cards.
    QCOMPARE(rebuildCardBalances(d.zd(), QStringLiteral("01")).total(), 0);
    const auto client = d.store().client(d.keys.client);
    QVERIFY(client);
    // The sample on-account client owes 300 and has two unchecked on-account charges in the log.
    QCOMPARE(client->GuaZhangMoney, m(300));
    QCOMPARE(client->SalerCode, QString());
    QCOMPARE(d.zd().scalar(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog WHERE CardCode = ? AND CardTypeID = 'GuaZhang' "
                                          "AND OpTypeFlag = 'XF' AND isGzCheck = 'n'"),
                           {d.keys.client})
                 .toInt(),
             2);
    const auto sd = d.store().card(d.keys.period);
    // The period card allows two uses per week.
    QCOMPARE(sd->TimesLimit, m(2));
    QCOMPARE(sd->TimesLimitMode, QStringLiteral("周"));
    QCOMPARE(d.store().card(d.keys.preIssued)->isBlankOut, CardStatus::PreIssued);
    // The log's columns that no writer fills have their defaults.
    const auto log = d.zd().row(QStringLiteral("SELECT MokuanID, Auditor, ToRmbRate, BankCardCode, issend FROM HY_CardValueOpLog "
                                               "WHERE CardOpLsh = ?"),
                                {d.keys.clientCharges.at(0)});
    QVERIFY(log);
    // MokuanID is an empty string, not null; the other columns no writer fills are not null
    // either, and the rate reads as zero.
    QCOMPARE(log->value(0).toString(), QString());
    QVERIFY(!log->value(0).isNull());
    QVERIFY(!log->value(1).isNull());
    QCOMPARE(Money::fromVariant(log->value(2)), Money());
    QVERIFY(!log->value(3).isNull());
    QVERIFY(!log->value(4).isNull());
    // The disabled card has two log rows.
    QCOMPARE(d.store().logRows(d.keys.disabled).size(), 2);
}

// A thousand charges, recharges and refunds of one- and two-decimal
// amounts: after each the card holds exactly the four-decimal balance (as
// the database compares it, not only as read back), its log adds up to
// it, and charging exactly the balance shown empties the card.
void TestCardStore::manyMovesStayExact()
{
    TestDb t;
    CardDesk d(t);
    const QString code = cardOf100(d, QStringLiteral("T100"));
    CardStore s = d.store();
    // A fixed seed makes the thousand moves the same on every run.
    QRandomGenerator rng(20261215);
    Money expected = m(100);
    for (int i = 0; i < 1000; ++i) {
        d.ws.clock.advanceMs(10); // each move its own log key
        const bool twoDecimals = rng.bounded(2) == 1;
        // Raw amounts are multiples of 100, or of 1000 in the one-decimal branch. bounded excludes
        // its upper limit, so the largest raw amount is 4999 * 100.
        const Money amount = Money::fromRaw((twoDecimals ? rng.bounded(1, 5000) : rng.bounded(1, 500) * 10) * 100);
        // 0 is a charge, 1 a recharge and 2 a refund.
        const int kind = rng.bounded(3);
        CardValueMove mv = moveOf(code, kind == 1 ? CardValueOpType::CZ : CardValueOpType::XF, amount.toDouble());
        if (kind == 0) {
            const CardMoveResult r = s.charge(mv, Money(), d.ws.ctx->session, d.ws.clock);
            // Charges have a floor of zero: one larger than the expected balance is refused and
            // leaves that balance unchanged.
            if (amount > expected) {
                QCOMPARE(r.status, CardMoveStatus::Insufficient);
            } else {
                QCOMPARE(r.status, CardMoveStatus::Done);
                expected -= amount;
            }
        } else {
            if (kind == 2)
                mv.consumed = -amount; // a refund gives a consumption back
            QCOMPARE(s.credit(mv, d.ws.ctx->session, d.ws.clock).status, CardMoveStatus::Done);
            expected += amount;
        }
        // The comparison is done in SQL after casting to NUMERIC, so the stored value itself must
        // equal the expected one, not just its value read back as Money; on failure the message
        // shows both.
        QVERIFY2(d.zd().scalar(QStringLiteral("SELECT COUNT(*) FROM HY_Member WHERE CardCode = ? "
                                              "AND MoneyOrTimes = CAST(? AS NUMERIC)"),
                               {code, expected.toString()})
                         .toInt()
                     == 1,
                 qPrintable(QStringLiteral("move %1: %2 stored, %3 expected")
                                .arg(i)
                                .arg(d.zd().scalar(QStringLiteral("SELECT MoneyOrTimes FROM HY_Member WHERE CardCode = ?"), {code})
                                         .toString(),
                                     expected.toString())));
    }
    QCOMPARE(balanceOf(d.zd(), code), expected);
    QCOMPARE(logSum(d.zd(), code), expected);
    // Charging exactly the balance read back, passed through double, must leave exactly zero in
    // the table.
    const Money shown = balanceOf(d.zd(), code);
    QCOMPARE(s.charge(moveOf(code, CardValueOpType::XF, shown.toDouble()), Money(), d.ws.ctx->session, d.ws.clock).status,
             CardMoveStatus::Done);
    QCOMPARE(d.zd().scalar(QStringLiteral("SELECT COUNT(*) FROM HY_Member WHERE CardCode = ? AND MoneyOrTimes = 0"), {code}).toInt(),
             1);
}

QTEST_MAIN(TestCardStore)
#include "tst_cardstore.moc"
