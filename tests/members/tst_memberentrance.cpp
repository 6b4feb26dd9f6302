// Member entrance and exit at the fitness desk: the checks of a swipe with
// their reason lines, the use taken by the settings, the entrance bill,
// card and log row in one unit of work, two entrance PCs on one card, the
// cancel, the exit, and the count-card deduction.
#include "core/CrossDbTransaction.h"
#include "core/OperatorSession.h"
#include "frontdesk/EntranceBills.h"
#include "members/CardStore.h"
#include "members/MemberEntrance.h"
#include "tests/fixtures/CrossDbPair.h"
#include "tests/fixtures/SampleStore.h"

#include <QSqlRecord>
#include <QTest>
#include <future>

using namespace lumba;
using namespace lumba::members;
using namespace lumba::test;

// Registers the Pairing enum with Qt's meta-type system, which QTest needs before Pairing can be a
// data column and be read back with QFETCH in entranceAndCancelOnEachPairing.
Q_DECLARE_METATYPE(lumba::test::Pairing)

namespace {

// Short helper so the expected amounts in the comparisons read as plain numbers; every value the
// tests compare is built through Money::fromDouble, the same way on both sides.
Money m(double v)
{
    return Money::fromDouble(v);
}

// Customer service as the tests need it: cards on leave and one coaching
// course, answered from what the test put in.
struct LeaveStandIn : MemberLeaveAndCoaching
{
    // Card codes that onLeave reports as on leave; the "on leave" refusal row adds JC0001 here.
    QStringList onLeaveCards;
    // Holds the last day passed to closeFinishedLeave.
    QString closedOn;
    // The coaching course handed back for any card and day; empty unless a test sets it, as
    // hintAndReceipt does.
    std::optional<CoachingCourse> course;
    void closeFinishedLeave(Db &, const QString &day) override { closedOn = day; }
    bool onLeave(Db &, const QString &cardCode, const QString &) override { return onLeaveCards.contains(cardCode); }
    std::optional<CoachingCourse> coaching(Db &, const QString &, const QString &) override { return course; }
};

// An entrance PC on the sample store, the cashier logged in, Tuesday
// 2024-03-05.
struct EntranceDesk
{
    // Pass addCards = false for a second desk on the same TestDb, because the first desk has
    // already put the sample cards into the shared database; pc names the workstation so two desks
    // can stand for two entrance PCs.
    explicit EntranceDesk(const TestDb &t, bool addCards = true, const QString &pc = QStringLiteral("TESTPC")) : ws(t, pc)
    {
        if (addCards)
            keys = addSampleCards(ws.db());
        ws.loginAs(QStringLiteral("002"));
        ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(9, 30, 15, 120)));
        // The entrance-bill service is looked up once here and shared by entrance(), billOf() and
        // the list and cancel calls of the tests.
        hands = ws.ctx->services().find<EntranceHands>();
    }
    // Owns the database, the operator session and the settable clock that every helper below
    // reads.
    Workstation ws;
    SampleCards keys;
    EntranceHands *hands = nullptr;
    LeaveStandIn leave;
    // Each test sets isKouJiCiardOnEnter and the other fields before it swipes; entrance() copies
    // them into every MemberEntrance it builds.
    EntranceSettings settings;
    // The business day given to check and enter; tests change it to swipe on another day, for
    // instance a day after a card's end date.
    QString buziDate = QStringLiteral("2024-03-05");
    Db &db() { return ws.db(); }

    // The same database is passed as both the store and the head-office connection, because a desk
    // keeps both on one database; entranceAndCancelOnEachPairing passes two separate ones.
    MemberEntrance entrance() { return MemberEntrance(db(), db(), *hands, &leave, settings); }

    // A whole swipe as the window makes it, the questions answered Yes.
    EntranceResult swipe(const QString &number, const QString &handTag = {}, SwipeCheck *checked = nullptr)
    {
        MemberEntrance e = entrance();
        // The check runs against the card as it is now; enter later works from the card copied out
        // of this result.
        const SwipeCheck c = e.check(number, buziDate, ws.clock.today());
        if (checked)
            *checked = c;
        // On a refusal no transaction is opened, so a refused swipe can write nothing; the result
        // carries only the refusal.
        if (c.refusal != SwipeRefusal::None) {
            EntranceResult r;
            r.refusal = c.refusal;
            return r;
        }
        EntranceRequest req;
        req.card = *c.card;
        // Answering Yes to the question of a card already inside is what lets enter open a second
        // bill for it.
        req.enterAgain = c.askAgain;
        req.handTag = handTag;
        req.buziDate = buziDate;
        req.banCiName = QStringLiteral("早班");
        req.curPosName = QStringLiteral("TESTPC");
        CrossDbTransaction work(ws.ctx->PubDM);
        EntranceResult r = e.enter(work, req, ws.ctx->session, ws.clock);
        // Only a full entrance is committed; a missing or stopped hand tag returns without
        // committing, and handTagAndLocker expects no bill, no log row and the card unchanged.
        if (r.status == EntranceStatus::Entered)
            work.commit();
        // Moves the clock on by 1.5 s after each swipe so that two swipes never share a
        // millisecond; twoEntrancesInOneMillisecond sets the clock back on purpose to make them
        // collide.
        ws.clock.advanceMs(1500);
        return r;
    }

    // Reads one numeric column of the card through Money, so the uses left, CzSumTimes and
    // CalTimes compare exactly with m().
    Money value(const QString &card, const char *column = "MoneyOrTimes")
    {
        return Money::fromVariant(db().scalar(QStringLiteral("SELECT %1 FROM HY_Member WHERE CardCode = ?").arg(QLatin1String(column)), {card}));
    }
    QString text(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params).toString(); }
    // The third argument is the value used when the query yields nothing, so the count reads as 0
    // rather than failing.
    int count(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params, 0).toInt(); }
    int bills(const QString &card) { return count(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE MemberCode = ?"), {card}); }
    int logRows(const QString &card) { return count(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog WHERE CardCode = ?"), {card}); }
    // An ST or XF row of the card on a day, as an earlier entrance left it.
    void pastUse(const QString &card, const QString &kind, const QString &op, const QString &day)
    {
        // Static so that every row written by pastUse gets its own CardOpLsh, PAST1, PAST2 and so
        // on, across all desks and tests in the run.
        static int n = 0;
        // CardValue is written as 0, so these rows count as uses for the day and week limits
        // without changing what the log's values add up to.
        db().exec(QStringLiteral("INSERT INTO HY_CardValueOpLog (CardOpLsh, CardCode, CardTypeID, OpTypeFlag, CheckoutDate, CardValue) "
                                 "VALUES (?, ?, ?, ?, ?, 0)"),
                  {QStringLiteral("PAST%1").arg(++n), card, kind, op, day});
    }
    // Looks through the whole list of the given kind for the card's bill; a card with several
    // bills yields the first one found.
    EntranceBill billOf(const QString &card, EntranceListKind kind = EntranceListKind::Inside)
    {
        for (const EntranceBill &b : hands->list(db(), kind, {}))
            if (b.MemberCode == card)
                return b;
        // A default bill with an empty YKSN means "not listed"; usesBySetting and
        // cancelGivesTheUseBack rely on that emptiness.
        return {};
    }
    // Under "c": the count card JC0001 and the time-period card SD0001
    // inside, with their bills.
    void countAndPeriodInside(EntranceBill *count, EntranceBill *period)
    {
        // Under "c" neither card's bill is closed at the entrance, so both appear in the Inside
        // list and can be cancelled.
        settings.isKouJiCiardOnEnter = QStringLiteral("c");
        QCOMPARE(swipe(QStringLiteral("JC0001")).status, EntranceStatus::Entered);
        QCOMPARE(swipe(QStringLiteral("SD0001")).status, EntranceStatus::Entered);
        *count = billOf(QStringLiteral("JC0001"));
        *period = billOf(QStringLiteral("SD0001"));
    }
};

} // namespace

class TestMemberEntrance : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function, so each test starts by checking that a database is
    // available.
    void init() { LUMBA_REQUIRE_DB(); }
    void refusals_data();
    void refusals();
    void usesBySetting_data();
    void usesBySetting();
    void countCardInsideUnderC();
    void weekStartsOnMonday_data();
    void weekStartsOnMonday();
    void firstEntryStartsValidity();
    void handTagAndLocker();
    void hintAndReceipt();
    void twoEntrancePcsOneUseLeft();
    void enteredOnAnotherPcMeanwhile();
    void failureLeavesBoth_data();
    void failureLeavesBoth();
    void cancelGivesTheUseBack();
    void cancelRefusedWithOpenLines();
    void cancelAfterReissue();
    void twoEntrancesInOneMillisecond();
    void entranceAndCancelOnEachPairing_data();
    void entranceAndCancelOnEachPairing();
    void exitLists();
    void exitClosesBillsAndFreesLocker_data();
    void exitClosesBillsAndFreesLocker();
    void deduction();
    void twoDeductionsAtOnce();
    void statementsDoNotGrow();
};

// Every refusal: its lines, and nothing written.
void TestMemberEntrance::refusals_data()
{
    // number is what is swiped, setup names the state prepared before the swipe, buziDate is the
    // business day, and lines is the refusal text the card should get.
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("buziDate");
    QTest::addColumn<QStringList>("lines");
    const QString today = QStringLiteral("2024-03-05");
    QTest::newRow("empty") << QString() << QString() << today << QStringList{"  请刷卡"};
    QTest::newRow("unknown") << "NOPE" << QString() << today << QStringList{"  卡不存在"};
    // The face number appears as the first line of every refusal that found a card; the empty and
    // unknown rows have no card and so only one line.
    QTest::newRow("disabled") << "JY0001" << QString() << today << QStringList{"  F0008", " ", "  卡被禁用"};
    QTest::newRow("lost") << "GS0001" << QString() << today << QStringList{"  F0007", " ", "  卡被挂失"};
    QTest::newRow("pre-issued") << "YF0001" << QString() << today << QStringList{"  F0006", " ", "  卡未激活"};
    // The business day 2025-01-02 lies one day after the card's end date 2025-01-01, which the
    // refusal line quotes.
    QTest::newRow("expired a day after") << "F0001" << QString() << "2025-01-02"
                                         << QStringList{"  F0001", " ", "  卡失效,有效日期2025-01-01"};
    // With the end date emptied, the same refusal is shown with nothing after the date label.
    QTest::newRow("no end date") << "IC0001" << "UPDATE HY_Member SET EndDate = '' WHERE CardCode = 'IC0001'" << today
                                 << QStringList{"  F0001", " ", "  卡失效,有效日期"};
    QTest::newRow("on leave") << "JC0001" << "leave" << today << QStringList{"  F0004", " ", "  卡正在请假,不能刷卡入场"};
    // 0.5 uses left is below one whole use, so the count card is refused even though its value is
    // not zero.
    QTest::newRow("no use left") << "JC0001" << "UPDATE HY_Member SET MoneyOrTimes = 0.5 WHERE CardCode = 'JC0001'" << today
                                 << QStringList{"  F0004", " ", "  卡中次数小余1,不能刷卡入场"};
    // SD0001 allows two uses a week; the "week" setup writes ST rows on Monday 2024-03-04 and on
    // today, so the swipe would be the third.
    QTest::newRow("week limit") << "SD0001" << "week" << today << QStringList{"  F0005", " ", "  卡在当周的消费次数大于允许次数"};
    // The "day" setup sets TimesLimit = 1 with the day mode and writes one XF row today, so a
    // second use today goes over.
    QTest::newRow("day limit") << "JC0001" << "day" << today << QStringList{"  F0004", " ", "  卡在当天的消费次数大于允许次数"};
    // The "other" setup uses the month mode with a past use in 2023; the card is still refused,
    // and the expected lines stop after the blank line.
    QTest::newRow("other mode: no reason line") << "JC0001" << "other" << today << QStringList{"  F0004", " "};
    // The house limit comes from the settings, one use a day, and applies to the stored-value card
    // IC0001, which already has one XF row today.
    QTest::newRow("daily limit of the house") << "IC0001" << "house" << today
                                              << QStringList{"  F0001", " ", "  卡在当天的消费次数大于允许次数"};
    // The "inside" setup first lets IC0001 in; under "y" a stored-value card's bill stays open, so
    // the second swipe finds it inside.
    QTest::newRow("already inside") << "IC0001" << "inside" << today << QStringList{"  F0001", " ", "  卡已进场"};
}

void TestMemberEntrance::refusals()
{
    QFETCH(QString, number);
    QFETCH(QString, setup);
    QFETCH(QString, buziDate);
    QFETCH(QStringList, lines);
    TestDb t;
    EntranceDesk d(t);
    // Under "y" the count and period cards lose a use on entry, so a refused swipe that still
    // wrote something would show in the sums taken below.
    d.settings.isKouJiCiardOnEnter = QStringLiteral("y");
    d.buziDate = buziDate;
    // Rows whose setup is SQL run it as it stands; the named setups are handled one by one after
    // this.
    if (setup.startsWith(QLatin1String("UPDATE")))
        d.db().exec(setup);
    else if (setup == QLatin1String("leave"))
        d.leave.onLeaveCards << QStringLiteral("JC0001");
    else if (setup == QLatin1String("week")) { // 2 allowed per week: Monday and today
        d.pastUse(QStringLiteral("SD0001"), CardKind::ShiDuanCard, CardValueOpType::ST, QStringLiteral("2024-03-04"));
        d.pastUse(QStringLiteral("SD0001"), CardKind::ShiDuanCard, CardValueOpType::ST, QStringLiteral("2024-03-05"));
    } else if (setup == QLatin1String("day") || setup == QLatin1String("other")) {
        d.db().exec(QStringLiteral("UPDATE HY_Member SET TimesLimit = 1, TimesLimitMode = ? WHERE CardCode = 'JC0001'"),
                    {setup == QLatin1String("day") ? QStringLiteral("天") : QStringLiteral("月")});
        d.pastUse(QStringLiteral("JC0001"), CardKind::JiCiCard, CardValueOpType::XF,
                  setup == QLatin1String("day") ? QStringLiteral("2024-03-05") : QStringLiteral("2023-01-01"));
    } else if (setup == QLatin1String("house")) {
        d.settings.isCardUseLimit = true;
        d.settings.isCardUseLimitTimes = 1;
        d.pastUse(QStringLiteral("IC0001"), CardKind::IdCard, CardValueOpType::XF, QStringLiteral("2024-03-05"));
    } else if (setup == QLatin1String("inside")) {
        QCOMPARE(d.swipe(QStringLiteral("IC0001")).status, EntranceStatus::Entered);
    }
    // Counts of bills and log rows, and the sums of all cards' uses and visit counts, are taken
    // right before the refused swipe and compared after it, so a write to any card shows.
    const int billsBefore = d.count(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk"));
    const int logBefore = d.count(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog"));
    const QString cardsBefore = d.text(QStringLiteral("SELECT SUM(MoneyOrTimes) || '/' || SUM(COALESCE(CalTimes, 0)) FROM HY_Member"));

    SwipeCheck checked;
    const EntranceResult r = d.swipe(number, {}, &checked);
    QCOMPARE(r.status, EntranceStatus::Refused);
    // For an empty or unknown number the check has no card, so the refusal lines are built from an
    // empty card.
    QCOMPARE(refusalLines(r.refusal, checked.card.value_or(MemberCard{})), lines);
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk")), billsBefore);
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog")), logBefore);
    QCOMPARE(d.text(QStringLiteral("SELECT SUM(MoneyOrTimes) || '/' || SUM(COALESCE(CalTimes, 0)) FROM HY_Member")), cardsBefore);
}

// The setting decides whether a count or time-period card loses a use and
// whether the bill is closed at once; a stored-value card never loses one.
void TestMemberEntrance::usesBySetting_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("card");
    // isCheckout is the expected flag of the new bill: "y" means closed at the entrance.
    QTest::addColumn<QString>("isCheckout");
    QTest::addColumn<double>("valueAfter");
    QTest::addColumn<double>("czSumTimes");
    QTest::addColumn<double>("calTimes");
    // logOp is the OpTypeFlag expected on the use row tied to the bill, and logValue its
    // CardValue.
    QTest::addColumn<QString>("logOp"); // empty: no log row
    QTest::addColumn<double>("logValue");
    // Under "y" the count card goes from 10 to 9, its bill is closed, CalTimes becomes 1 and an XF
    // row of -1 is written.
    QTest::newRow("y count") << "y" << "JC0001" << "y" << 9.0 << 0.0 << 1.0 << "XF" << -1.0;
    // A period card keeps its 5, counts the visit in CzSumTimes and CalTimes, and gets an ST row
    // of value 0.
    QTest::newRow("y period") << "y" << "SD0001" << "y" << 5.0 << 1.0 << 1.0 << "ST" << 0.0;
    // A stored-value card keeps its 1000 under every mode and gets no log row; its bill stays
    // open.
    QTest::newRow("y stored value") << "y" << "IC0001" << "n" << 1000.0 << 0.0 << 0.0 << "" << 0.0;
    // Under "c" a use is taken exactly as under "y", but the bill stays open.
    QTest::newRow("c count") << "c" << "JC0001" << "n" << 9.0 << 0.0 << 1.0 << "XF" << -1.0;
    QTest::newRow("c period") << "c" << "SD0001" << "n" << 5.0 << 1.0 << 1.0 << "ST" << 0.0;
    // Under "n" nothing is taken or counted and no row is written.
    QTest::newRow("n count") << "n" << "JC0001" << "n" << 10.0 << 0.0 << 0.0 << "" << 0.0;
    QTest::newRow("n period") << "n" << "SD0001" << "n" << 5.0 << 0.0 << 0.0 << "" << 0.0;
}

void TestMemberEntrance::usesBySetting()
{
    QFETCH(QString, mode);
    QFETCH(QString, card);
    QFETCH(QString, isCheckout);
    QFETCH(double, valueAfter);
    QFETCH(double, czSumTimes);
    QFETCH(double, calTimes);
    QFETCH(QString, logOp);
    QFETCH(double, logValue);
    TestDb t;
    EntranceDesk d(t);
    d.settings.isKouJiCiardOnEnter = mode;
    const int logBefore = d.logRows(card);
    const EntranceResult r = d.swipe(card);
    QCOMPARE(r.status, EntranceStatus::Entered);

    // Column order matters: the comparisons below read the values by position, 0 for KTSN through
    // 16 for PrvRealDate.
    const auto bill = d.db().row(QStringLiteral("SELECT KTSN, isCheckout, DishCardSn, Status, CardValue, CardGroupID, PersonNum, "
                                                "OpenDate, CheckoutDate, RiceMarketName, Operator, RealDate, OpenTime, isShengxiao, "
                                                "HotelID, CardLimitDate, PrvRealDate FROM CY_OpenDisk WHERE MemberCode = ?"),
                                 {card});
    QVERIFY(bill);
    // The first bill of the day on 2024-03-05 is expected as KT plus the day 240305 and the number
    // 0001.
    QCOMPARE(bill->value(0).toString(), QStringLiteral("KT2403050001"));
    QCOMPARE(bill->value(1).toString(), isCheckout);
    QCOMPARE(bill->value(2).toString(), QStringLiteral("JS"));
    QCOMPARE(bill->value(3).toString(), QStringLiteral("3"));
    // The bill carries the card's value after the entrance: 9 for the count card under "y" or "c",
    // 10 under "n".
    QCOMPARE(Money::fromVariant(bill->value(4)), m(valueAfter));
    QCOMPARE(bill->value(6).toDouble(), 1.0);
    QCOMPARE(bill->value(7).toString(), QStringLiteral("2024-03-05"));
    QCOMPARE(bill->value(8).toString(), QStringLiteral("2024-03-05"));
    QCOMPARE(bill->value(9).toString(), QStringLiteral("早班"));
    QCOMPARE(bill->value(10).toString(), d.ws.ctx->session.employeName());
    QCOMPARE(bill->value(11).toString(), QStringLiteral("2024-03-05"));
    // The opening time is the clock's 09:30:15 cut to hours and minutes.
    QCOMPARE(bill->value(12).toString(), QStringLiteral("09:30"));
    QCOMPARE(bill->value(13).toString(), QStringLiteral("y"));
    QCOMPARE(bill->value(14).toString(), d.ws.ctx->session.hotelId());
    QCOMPARE(bill->value(16).toString(), QStringLiteral("2024-03-05"));

    QCOMPARE(d.value(card), m(valueAfter));
    QCOMPARE(d.value(card, "CzSumTimes"), m(czSumTimes));
    QCOMPARE(d.value(card, "CalTimes"), m(calTimes));
    // The card's last visit date becomes the business day whether or not a use was taken.
    QCOMPARE(d.text(QStringLiteral("SELECT PrvRealDate FROM HY_Member WHERE CardCode = ?"), {card}), QStringLiteral("2024-03-05"));
    if (logOp.isEmpty()) {
        QCOMPARE(d.logRows(card), logBefore);
    } else {
        // The row is tied to the bill through CKSN, the bill's KTSN, so rows written earlier by
        // pastUse are not picked up.
        const auto log = d.db().row(QStringLiteral("SELECT OpTypeFlag, CardValue, CKSN, CheckoutDate, CardTypeID, NowCardValue "
                                                   "FROM HY_CardValueOpLog WHERE CardCode = ? AND CKSN = 'KT2403050001'"),
                                    {card});
        QVERIFY(log);
        QCOMPARE(log->value(0).toString(), logOp);
        QCOMPARE(Money::fromVariant(log->value(1)), m(logValue));
        QCOMPARE(log->value(3).toString(), QStringLiteral("2024-03-05"));
        // A count card's row carries the count-card type and a period card's row the period-card
        // type.
        QCOMPARE(log->value(4).toString(), logOp == QLatin1String("XF") ? CardKind::JiCiCard : CardKind::ShiDuanCard);
        // Only the XF row is checked for the value after the use, 9; the period card's row is left
        // unchecked here.
        if (logOp == QLatin1String("XF"))
            QCOMPARE(Money::fromVariant(log->value(5)), m(valueAfter));
    }
    // Closed at once: never in the entrance list, so a second swipe is not asked.
    const bool listed = !d.billOf(card).YKSN.isEmpty();
    QCOMPARE(listed, isCheckout == QLatin1String("n"));
}

// Under "c" a count card inside is asked about; Yes takes a second use and
// opens a second bill. Under "y" the bill is closed and nobody asks.
void TestMemberEntrance::countCardInsideUnderC()
{
    TestDb t;
    EntranceDesk d(t);
    d.settings.isKouJiCiardOnEnter = QStringLiteral("c");
    QCOMPARE(d.swipe(QStringLiteral("JC0001")).status, EntranceStatus::Entered);
    SwipeCheck checked;
    // The face number F0004 of JC0001, typed in lower case, finds the same card; check reports
    // askAgain because the first bill is still open.
    QCOMPARE(d.swipe(QStringLiteral("f0004"), {}, &checked).status, EntranceStatus::Entered); // face number, other case
    QVERIFY(checked.askAgain);
    QCOMPARE(d.bills(QStringLiteral("JC0001")), 2);
    // Two entrances each take one use: 10 - 1 - 1 = 8, with two bills and CalTimes 2.
    QCOMPARE(d.value(QStringLiteral("JC0001")), m(8));
    QCOMPARE(d.value(QStringLiteral("JC0001"), "CalTimes"), m(2));

    d.settings.isKouJiCiardOnEnter = QStringLiteral("y");
    // Closes every bill by hand, so the card is no longer inside and the "y" swipe is not asked
    // again.
    d.db().exec(QStringLiteral("UPDATE CY_OpenDisk SET isCheckout = 'y'"));
    QCOMPARE(d.swipe(QStringLiteral("JC0001"), {}, &checked).status, EntranceStatus::Entered);
    QVERIFY(!checked.askAgain);

    // Under "n" the count card inside is refused like any other.
    d.settings.isKouJiCiardOnEnter = QStringLiteral("n");
    // Reopens the bills, so the card is inside again; under "n" that is a plain Inside refusal.
    d.db().exec(QStringLiteral("UPDATE CY_OpenDisk SET isCheckout = 'n'"));
    QCOMPARE(d.swipe(QStringLiteral("JC0001")).refusal, SwipeRefusal::Inside);
}

void TestMemberEntrance::weekStartsOnMonday_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("monday");
    // 2024-03-10 is a Sunday, so its week starts on the Monday six days earlier, 2024-03-04.
    QTest::newRow("Sunday") << QDate(2024, 3, 10) << QDate(2024, 3, 4);
    QTest::newRow("Monday") << QDate(2024, 3, 11) << QDate(2024, 3, 11);
    QTest::newRow("Wednesday") << QDate(2024, 3, 6) << QDate(2024, 3, 4);
}

// Two uses allowed a week: on a Sunday the week began on Monday six days
// before; on a Monday only that day counts.
void TestMemberEntrance::weekStartsOnMonday()
{
    QFETCH(QDate, today);
    QFETCH(QDate, monday);
    // Checks the pure week-start function first, then the same boundary through a real swipe
    // below.
    QCOMPARE(weekStart(today), monday);
    TestDb t;
    EntranceDesk d(t);
    d.settings.isKouJiCiardOnEnter = QStringLiteral("y");
    d.ws.clock.set(QDateTime(today, QTime(8, 0)));
    d.buziDate = today.toString(QStringLiteral("yyyy-MM-dd"));
    // The day before Monday belongs to the previous week, so the two rows written on it must not
    // count.
    const QString before = monday.addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
    d.pastUse(QStringLiteral("SD0001"), CardKind::ShiDuanCard, CardValueOpType::ST, before);
    d.pastUse(QStringLiteral("SD0001"), CardKind::ShiDuanCard, CardValueOpType::ST, before);
    // One ST row on this week's Monday; with two uses allowed a week, one more swipe fits and the
    // one after it does not.
    d.pastUse(QStringLiteral("SD0001"), CardKind::ShiDuanCard, CardValueOpType::ST, monday.toString(QStringLiteral("yyyy-MM-dd")));
    QCOMPARE(d.swipe(QStringLiteral("SD0001")).status, EntranceStatus::Entered); // the second of this week
    QCOMPARE(d.swipe(QStringLiteral("SD0001")).refusal, SwipeRefusal::WeekLimit);
}

// The first entrance starts the card: today, and the end after the type's
// days and the card's given days.
void TestMemberEntrance::firstEntryStartsValidity()
{
    TestDb t;
    EntranceDesk d(t);
    // Five given days are added to the end date on top of the card type's days.
    d.db().exec(QStringLiteral("UPDATE HY_Member SET GiveDays = 5 WHERE CardCode = 'JC0001'"));
    const EntranceResult r = d.swipe(QStringLiteral("JC0001"));
    QCOMPARE(r.status, EntranceStatus::Entered);
    QCOMPARE(r.card.StartDate, QStringLiteral("2024-03-05"));
    // 2024-03-05 plus 90 type days plus 5 given days is 95 days: 26 to 31 March, 30 in April, 31
    // in May, 8 in June, giving 2024-06-08.
    QCOMPARE(r.card.EndDate, QStringLiteral("2024-06-08")); // + 90 + 5
    QCOMPARE(d.text(QStringLiteral("SELECT CardLimitDate FROM CY_OpenDisk WHERE MemberCode = 'JC0001'")),
             QStringLiteral("2024-03-05 至 2024-06-08"));
    // A started card keeps its dates.
    d.db().exec(QStringLiteral("UPDATE CY_OpenDisk SET isLeaveHand = 'y'"));
    d.ws.clock.set(QDateTime(QDate(2024, 3, 7), QTime(9, 0)));
    d.buziDate = QStringLiteral("2024-03-07");
    // Two days later the card already has a start date, so the expected end date is the one set on
    // the first entry.
    QCOMPARE(d.swipe(QStringLiteral("JC0001")).card.EndDate, QStringLiteral("2024-06-08"));
}

// A hand tag that is missing or stopped: no bill, the card unchanged. A
// hired locker comes onto the bill with its period and stays hired.
void TestMemberEntrance::handTagAndLocker()
{
    TestDb t;
    EntranceDesk d(t);
    d.settings.isKouJiCiardOnEnter = QStringLiteral("y");
    Db &db = d.db();
    // Hand tags are rooms of the HT dining room: 101 in use and 102 stopped, with 999 not present
    // at all.
    db.exec(QStringLiteral("INSERT INTO CY_DiningRoom (DiningRoomSN, DiningRoomName) VALUES ('HT', '手牌')"));
    db.exec(QStringLiteral("INSERT INTO SN_RoomDetail (RoomDetailSN, RoomDetailName, DiningRoomSN, isStop) VALUES ('101', '手牌101', 'HT', 'n')"));
    db.exec(QStringLiteral("INSERT INTO SN_RoomDetail (RoomDetailSN, RoomDetailName, DiningRoomSN, isStop) VALUES ('102', '手牌102', 'HT', 'y')"));
    // Two lockers hired by the same card: G07 for March covers the business day, G01 ended in
    // February; the bill is expected to carry G07.
    db.exec(QStringLiteral("INSERT INTO CY_CabinetDetail (CabinetCode, CardCode, StartDate, EndDate, Status, isStop) "
                           "VALUES ('G07', 'JC0001', '2024-03-01', '2024-03-31', 'YD', 'n')"));
    db.exec(QStringLiteral("INSERT INTO CY_CabinetDetail (CabinetCode, CardCode, StartDate, EndDate, Status, isStop) "
                           "VALUES ('G01', 'JC0001', '2024-01-01', '2024-02-28', 'YD', 'n')"));

    // Both failed tag swipes return before the entrance is committed, so the count card stays at
    // 10 with no bill or log row.
    QCOMPARE(d.swipe(QStringLiteral("JC0001"), QStringLiteral("999")).status, EntranceStatus::NoHandTag);
    QCOMPARE(d.swipe(QStringLiteral("JC0001"), QStringLiteral("102")).status, EntranceStatus::HandTagStopped);
    QCOMPARE(d.bills(QStringLiteral("JC0001")), 0);
    QCOMPARE(d.value(QStringLiteral("JC0001")), m(10));
    QCOMPARE(d.logRows(QStringLiteral("JC0001")), 0);

    const EntranceResult r = d.swipe(QStringLiteral("JC0001"), QStringLiteral("101"));
    QCOMPARE(r.status, EntranceStatus::Entered);
    const auto bill = db.row(QStringLiteral("SELECT RoomDetailSN, RoomDetailName, DiningRoomSN, CabinetCode, CabinetLimitDate "
                                            "FROM CY_OpenDisk WHERE MemberCode = 'JC0001'"));
    QCOMPARE(bill->value(0).toString(), QStringLiteral("101"));
    QCOMPARE(bill->value(1).toString(), QStringLiteral("手牌101"));
    QCOMPARE(bill->value(2).toString(), QStringLiteral("HT"));
    QCOMPARE(bill->value(3).toString(), QStringLiteral("G07"));
    // The locker period on the bill is expected as start and end date joined by the separator.
    QCOMPARE(bill->value(4).toString(), QStringLiteral("2024-03-01 至 2024-03-31"));
    // The locker keeps its YD status after the entrance.
    QCOMPARE(d.text(QStringLiteral("SELECT Status FROM CY_CabinetDetail WHERE CabinetCode = 'G07'")), QStringLiteral("YD"));
    // "n" typed as the hand tag means none.
    d.settings.isKouJiCiardOnEnter = QStringLiteral("n");
    // Under "n" the stored-value card enters with "n" as its tag, and exactly one bill is opened.
    QCOMPARE(d.swipe(QStringLiteral("IC0001"), QStringLiteral("n")).status, EntranceStatus::Entered);
    QCOMPARE(d.bills(QStringLiteral("IC0001")), 1);
}

// The hint shows the card after the entrance, the locker and the coaching
// course; the receipt of a count card shows its uses.
void TestMemberEntrance::hintAndReceipt()
{
    TestDb t;
    EntranceDesk d(t);
    d.settings.isKouJiCiardOnEnter = QStringLiteral("y");
    // The gender, habits, start date and adviser set here are expected back in the hint lines and
    // on the bill.
    d.db().exec(QStringLiteral("UPDATE HY_Member SET Sex = '男', LifeXiGuan = '晨练', StartDate = '2024-01-01', AdviserName = '刘教练' "
                               "WHERE CardCode = 'JC0001'"));
    // The course stands for 10 lessons with 3 used; the hint is expected to show 10 - 3 = 7
    // remaining.
    d.leave.course = CoachingCourse{QStringLiteral("陈教练"), QStringLiteral("瑜伽"), QStringLiteral("2024-06-30"), m(10), m(3)};
    const EntranceResult r = d.swipe(QStringLiteral("JC0001"));
    QCOMPARE(r.status, EntranceStatus::Entered);
    const QStringList hint = entranceHintLines(r.card, r.bill, d.leave.course);
    // 9 is what is left of the 10 uses after this entrance under "y".
    QVERIFY(hint.contains(QStringLiteral("  卡中余额:9")));
    QVERIFY(hint.contains(QStringLiteral("  购买次数:0")));
    QVERIFY(hint.contains(QStringLiteral("  上次抵店:2024-03-05")));
    QVERIFY(hint.contains(QStringLiteral("  抵店次数:1")));
    QVERIFY(hint.contains(QStringLiteral("  启蒙教练:刘教练")));
    QVERIFY(hint.contains(QStringLiteral("  剩余次数:7")));
    // The habits line is expected as the last line of the hint.
    QCOMPARE(hint.last(), QStringLiteral("  生活习惯:晨练"));
    QCOMPARE(d.text(QStringLiteral("SELECT AdviserName FROM CY_OpenDisk WHERE MemberCode = 'JC0001'")), QStringLiteral("刘教练"));
    // The receipt lines are compared in full and in order, the count card showing its uses after
    // the entrance.
    QCOMPARE(entranceReceiptLines(QStringLiteral("沐足养生会所"), r.card),
             (QStringList{"  沐足养生会所", "  卡面编号:F0004", "  会员卡类:十次卡", "  持卡姓名:王五", "  卡中次数:9", "  卡中积分:0",
                          "  有效时间:2025-01-01", "  上次抵店:2024-03-05"}));
    // A time-period card has no uses line and no balance line.
    const EntranceResult p = d.swipe(QStringLiteral("SD0001"));
    QVERIFY(!entranceReceiptLines(QString(), p.card).join(QString()).contains(QStringLiteral("卡中次数")));
    QVERIFY(!entranceHintLines(p.card, p.bill, {}).join(QString()).contains(QStringLiteral("卡中余额")));
}

// Two entrance PCs swipe a count card with one use left at the same
// moment: one lets it in, the other is refused; one bill, one use.
void TestMemberEntrance::twoEntrancePcsOneUseLeft()
{
    TestDb t;
    EntranceDesk a(t);
    a.settings.isKouJiCiardOnEnter = QStringLiteral("y");
    // One use left, so only one of the two entrances below can succeed.
    a.db().exec(QStringLiteral("UPDATE HY_Member SET MoneyOrTimes = 1 WHERE CardCode = 'JC0001'"));
    MemberEntrance ea = a.entrance();
    const SwipeCheck ca = ea.check(QStringLiteral("JC0001"), a.buziDate, a.ws.clock.today());
    QCOMPARE(ca.refusal, SwipeRefusal::None);
    EntranceRequest req;
    req.card = *ca.card;
    req.buziDate = a.buziDate;
    // The first PC's entrance runs inside a transaction left open on purpose, so its writes to the
    // card hold while the second PC tries.
    auto work = std::make_unique<CrossDbTransaction>(a.ws.ctx->PubDM);
    QCOMPARE(ea.enter(*work, req, a.ws.ctx->session, a.ws.clock).status, EntranceStatus::Entered);

    auto other = std::async(std::launch::async, [&] {
        // The second desk shares t, so it sees the same database; it adds no cards and takes its
        // own PC name.
        EntranceDesk b(t, false, QStringLiteral("PC2"));
        b.settings = a.settings;
        // Puts the second PC's clock 7 ms later, so the two entrances do not draw the same key
        // from the same millisecond.
        b.ws.clock.advanceMs(7);
        MemberEntrance eb = b.entrance();
        EntranceRequest rb;
        // The card copied here still shows one use left, so the refusal below can only come from
        // what enter reads under the transaction.
        rb.card = req.card; // its checks passed before the first committed
        rb.buziDate = b.buziDate;
        CrossDbTransaction w(b.ws.ctx->PubDM);
        const EntranceResult r = eb.enter(w, rb, b.ws.ctx->session, b.ws.clock);
        if (r.status == EntranceStatus::Entered)
            w.commit();
        return r;
    });
    // After 300 ms the second entrance has still not returned, which shows it is waiting on the
    // first PC's open transaction.
    QCOMPARE(other.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    work->commit();
    // Destroys the committed transaction before waiting, so the second PC's enter can go on.
    work.reset();
    const EntranceResult second = other.get();
    QCOMPARE(second.status, EntranceStatus::Refused);
    QCOMPARE(second.refusal, SwipeRefusal::NoUsesLeft);
    QCOMPARE(refusalLines(second.refusal, req.card).last(), QStringLiteral("  卡中次数小余1,不能刷卡入场"));
    // One bill, no uses left and one log row: only the first PC's entrance counts.
    QCOMPARE(a.bills(QStringLiteral("JC0001")), 1);
    QCOMPARE(a.value(QStringLiteral("JC0001")), m(0));
    QCOMPARE(a.logRows(QStringLiteral("JC0001")), 1);
}

// A card that entered on another PC since this PC's list was read is
// refused as inside, also when the two swipes meet.
void TestMemberEntrance::enteredOnAnotherPcMeanwhile()
{
    TestDb t;
    EntranceDesk a(t);
    // Under "n" IC0001's bill stays open, so a second entrance of the card would find it inside.
    a.settings.isKouJiCiardOnEnter = QStringLiteral("n");
    MemberEntrance ea = a.entrance();
    // The check runs here, before the other PC lets the card in, and passes.
    const SwipeCheck ca = ea.check(QStringLiteral("IC0001"), a.buziDate, a.ws.clock.today());
    QCOMPARE(ca.refusal, SwipeRefusal::None);
    {
        // A second desk on the same database lets the card in fully and commits within this block.
        EntranceDesk b(t, false, QStringLiteral("PC2"));
        b.settings = a.settings;
        QCOMPARE(b.swipe(QStringLiteral("IC0001")).status, EntranceStatus::Entered);
    }
    EntranceRequest req;
    req.card = *ca.card;
    req.buziDate = a.buziDate;
    CrossDbTransaction work(a.ws.ctx->PubDM);
    // enter works from the check made before the other PC's entrance, yet reports Inside, because
    // it looks at the open bills again.
    const EntranceResult r = ea.enter(work, req, a.ws.ctx->session, a.ws.clock);
    QCOMPARE(r.refusal, SwipeRefusal::Inside);
    QCOMPARE(refusalLines(r.refusal, req.card).last(), QStringLiteral("  卡已进场"));
}

// A failure after any write of the entrance leaves card, log and bills as
// they were.
void TestMemberEntrance::failureLeavesBoth_data()
{
    QTest::addColumn<int>("step");
    // Each step is a point after a write within enter at which the probe throws.
    QTest::newRow("after the card") << int(MemberEntrance::Step::CardUpdated);
    QTest::newRow("after the bill") << int(MemberEntrance::Step::BillOpened);
    QTest::newRow("after the log row") << int(MemberEntrance::Step::UseLogged);
}

void TestMemberEntrance::failureLeavesBoth()
{
    QFETCH(int, step);
    TestDb t;
    EntranceDesk d(t);
    d.settings.isKouJiCiardOnEnter = QStringLiteral("y");
    MemberEntrance e = d.entrance();
    // The probe is called with each step enter reaches and throws a DbError at the chosen one, so
    // the writes before it have been made when the unit of work fails.
    e.setProbe([step](MemberEntrance::Step s) {
        if (int(s) == step)
            throw DbError(QStringLiteral("injected"));
    });
    const SwipeCheck c = e.check(QStringLiteral("JC0001"), d.buziDate, d.ws.clock.today());
    EntranceRequest req;
    req.card = *c.card;
    req.buziDate = d.buziDate;
    bool failed = false;
    try {
        // The transaction lives only inside the try, so on the throw it is destroyed without
        // commit.
        CrossDbTransaction work(d.ws.ctx->PubDM);
        e.enter(work, req, d.ws.ctx->session, d.ws.clock);
        work.commit();
    } catch (const DbError &) {
        failed = true;
    }
    QVERIFY(failed);
    QCOMPARE(d.value(QStringLiteral("JC0001")), m(10));
    QCOMPARE(d.value(QStringLiteral("JC0001"), "CalTimes"), m(0));
    // COALESCE turns a missing start date into the empty string, so the check passes both for NULL
    // and for an empty value: the first entry's start date was not kept.
    QVERIFY(d.text(QStringLiteral("SELECT COALESCE(StartDate, '') FROM HY_Member WHERE CardCode = 'JC0001'")).isEmpty());
    QCOMPARE(d.bills(QStringLiteral("JC0001")), 0);
    QCOMPARE(d.logRows(QStringLiteral("JC0001")), 0);
    // The bill number drawn inside is given back with the rest.
    QCOMPARE(d.swipe(QStringLiteral("JC0001")).status, EntranceStatus::Entered);
    QCOMPARE(d.text(QStringLiteral("SELECT KTSN FROM CY_OpenDisk WHERE MemberCode = 'JC0001'")), QStringLiteral("KT2403050001"));
}

// Cancelling gives a count card its use back with a CZ row of +1 in the
// same commit; a time-period card gets a CZ row of 0 and keeps its count.
void TestMemberEntrance::cancelGivesTheUseBack()
{
    TestDb t;
    EntranceDesk d(t);
    EntranceBill countBill, periodBill;
    d.countAndPeriodInside(&countBill, &periodBill);
    // Each card is cancelled in its own transaction and checked before the next one.
    for (const QString card : {QStringLiteral("JC0001"), QStringLiteral("SD0001")}) {
        const EntranceBill bill = d.billOf(card);
        QVERIFY(!bill.YKSN.isEmpty());
        CrossDbTransaction work(d.ws.ctx->PubDM);
        // The reason and the approving name passed here are expected on the cancelled bill as
        // KeyAuditMemo and KeyAuditOperator.
        QCOMPARE(cancelEntrance(work, *d.hands, bill, QStringLiteral("刷错卡"), QStringLiteral("经理"), d.settings, d.buziDate,
                                d.ws.ctx->session, d.ws.clock),
                 EntranceCancelStatus::Cancelled);
        work.commit();
        const auto row = d.db().row(QStringLiteral("SELECT isCancel, KeyAuditMemo, KeyAuditOperator FROM CY_OpenDisk WHERE YKSN = ?"),
                                    {bill.YKSN});
        QCOMPARE(row->value(0).toString(), QStringLiteral("y"));
        QCOMPARE(row->value(1).toString(), QStringLiteral("刷错卡"));
        QCOMPARE(row->value(2).toString(), QStringLiteral("经理"));
        // The CZ row is found through the card and the bill's KTSN.
        const auto cz = d.db().row(QStringLiteral("SELECT CardValue, NowCardValue FROM HY_CardValueOpLog WHERE CardCode = ? "
                                                  "AND OpTypeFlag = 'CZ' AND CKSN = ?"),
                                   {card, bill.KTSN});
        QVERIFY(cz);
        // The count card gets +1 back, 9 + 1 = 10; the period card's row is 0 because it lost no
        // use.
        QCOMPARE(Money::fromVariant(cz->value(0)), card == QLatin1String("JC0001") ? m(1) : m(0));
        // CalTimes stays 1 after the cancel: the visit remains counted.
        QCOMPARE(d.value(card, "CalTimes"), m(1)); // the visit stays counted
    }
    QCOMPARE(d.value(QStringLiteral("JC0001")), m(10));
    QCOMPARE(d.value(QStringLiteral("SD0001")), m(5));
    // CzSumTimes of the period card also stays at 1 after its cancel.
    QCOMPARE(d.value(QStringLiteral("SD0001"), "CzSumTimes"), m(1));
    // A bill cancelled already is not cancelled twice.
    CrossDbTransaction again(d.ws.ctx->PubDM);
    // countBill is the copy taken before the cancel; cancelling it again is expected to report
    // Gone.
    QCOMPARE(cancelEntrance(again, *d.hands, countBill, QStringLiteral("x"), QStringLiteral("x"), d.settings, d.buziDate, d.ws.ctx->session, d.ws.clock),
             EntranceCancelStatus::Gone);
}

// A count card re-issued while its member is inside: the cancel gives
// the use back to the card under its new number and logs it there, with
// the values before and after. A card gone under every number refuses the
// cancel, and nothing is written.
void TestMemberEntrance::cancelAfterReissue()
{
    TestDb t;
    EntranceDesk d(t);
    EntranceBill countBill, periodBill;
    d.countAndPeriodInside(&countBill, &periodBill);
    // The card services re-issue the count card twice: as JC0009, then as JC0010.
    d.db().exec(QStringLiteral("UPDATE HY_Member SET CardCode = 'JC0010' WHERE CardCode = 'JC0001'"));
    // Two BuKa rows lead from JC0001 to JC0009 and from JC0009 to JC0010, so the cancel has to go
    // through both to find the card.
    d.db().exec(QStringLiteral("INSERT INTO HY_CardAssistant (HotelID, OpFlag, CardCode, OldCardCode, CardName) "
                               "VALUES ('01', 'BuKa', 'JC0009', 'JC0001', 'F0004'), ('01', 'BuKa', 'JC0010', 'JC0009', 'F0004')"));
    {
        CrossDbTransaction work(d.ws.ctx->PubDM);
        QCOMPARE(cancelEntrance(work, *d.hands, countBill, QStringLiteral("刷错卡"), QStringLiteral("经理"), d.settings,
                                d.buziDate, d.ws.ctx->session, d.ws.clock),
                 EntranceCancelStatus::Cancelled);
        work.commit();
    }
    QCOMPARE(d.value(QStringLiteral("JC0010")), m(10));
    const auto cz = d.db().row(QStringLiteral("SELECT OldCardValue, CardValue, NowCardValue, CKSN FROM HY_CardValueOpLog "
                                              "WHERE CardCode = 'JC0010' AND OpTypeFlag = 'CZ'"));
    QVERIFY(cz);
    // The CZ row records 9 before, +1 as the change and 10 after, under the new code JC0010.
    QCOMPARE(Money::fromVariant(cz->value(0)), m(9));
    QCOMPARE(Money::fromVariant(cz->value(1)), m(1));
    QCOMPARE(Money::fromVariant(cz->value(2)), m(10));
    // The row is tied to the count card's bill by its KTSN.
    QCOMPARE(cz->value(3).toString(), countBill.KTSN);

    const int logs = d.count(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog"));
    // With SD0001's member row gone and no BuKa row for it, the period card cannot be found under
    // any code.
    d.db().exec(QStringLiteral("DELETE FROM HY_Member WHERE CardCode = 'SD0001'"));
    {
        CrossDbTransaction work(d.ws.ctx->PubDM);
        QCOMPARE(cancelEntrance(work, *d.hands, periodBill, QStringLiteral("刷错卡"), QStringLiteral("经理"), d.settings,
                                d.buziDate, d.ws.ctx->session, d.ws.clock),
                 EntranceCancelStatus::NoCard);
    }
    // After NoCard the bill stays uncancelled and the log count is unchanged, so nothing was
    // written.
    QCOMPARE(d.text(QStringLiteral("SELECT isCancel FROM CY_OpenDisk WHERE YKSN = ?"), {periodBill.YKSN}), QStringLiteral("n"));
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM HY_CardValueOpLog")), logs);
}

// Two entrances in the same millisecond: the second takes the next free
// key instead of failing.
void TestMemberEntrance::twoEntrancesInOneMillisecond()
{
    TestDb t;
    EntranceDesk d(t);
    // Remembers the clock before the first swipe, so the second swipe can be put back on the same
    // millisecond.
    const QDateTime moment = d.ws.clock.now();
    QCOMPARE(d.swipe(QStringLiteral("IC0001")).status, EntranceStatus::Entered);
    d.ws.clock.set(moment);
    QCOMPARE(d.swipe(QStringLiteral("SD0001")).status, EntranceStatus::Entered);
    // The expected key spells the clock, 2024-03-05 09:30:15.120, as yyMMddHHmmss plus
    // milliseconds.
    QCOMPARE(d.text(QStringLiteral("SELECT YKSN FROM CY_OpenDisk WHERE MemberCode = 'IC0001'")), QStringLiteral("240305093015120"));
    // The second entrance on the same millisecond gets the next key, 121.
    QCOMPARE(d.text(QStringLiteral("SELECT YKSN FROM CY_OpenDisk WHERE MemberCode = 'SD0001'")), QStringLiteral("240305093015121"));
}

// The entrance of a count card and its cancel, on every layout of the
// store and the head office, with a failure injected at each write: both
// databases stay as they were; then each goes through whole, and the
// cancel's log row holds the uses before and after.
void TestMemberEntrance::entranceAndCancelOnEachPairing_data()
{
    QTest::addColumn<Pairing>("pairing");
    QTest::addColumn<QString>("write");
    // Each layout is a different pair of store and head-office databases; a layout that cannot run
    // here is skipped.
    for (const auto &[p, name] : {std::pair{Pairing::OneDatabase, "one database"}, std::pair{Pairing::TwoSqliteFiles, "two SQLite files"},
                                  std::pair{Pairing::TwoPostgres, "two PostgreSQL"},
                                  std::pair{Pairing::SqliteStorePostgresHeadOffice, "SQLite + PostgreSQL"}}) {
        if (!pairingRuns(p))
            continue;
        // Three writes of the entrance and three of the cancel; each row makes one of them fail.
        for (const char *w : {"entrance: card", "entrance: bill", "entrance: log", "cancel: bill", "cancel: card", "cancel: log"})
            QTest::newRow(qPrintable(QString::fromLatin1(name) + QStringLiteral(", ") + QString::fromLatin1(w)))
                << p << QString::fromLatin1(w);
    }
}

void TestMemberEntrance::entranceAndCancelOnEachPairing()
{
    QFETCH(Pairing, pairing);
    QFETCH(QString, write);
    TestDb t;
    const std::unique_ptr<Pair> pair = makePairDatabases(pairing, t);
    // The head-office tables get names through c.table, so the statements below build the
    // head-office table names from it.
    Pair::Conns c = connectWithSchemas(*pair, QStringLiteral("ws"));
    buildSampleStore(*c.store);
    // The count card is put into the head office only, so every card read and write of the
    // entrance and the cancel goes there.
    c.ho().exec(QStringLiteral("INSERT INTO %1 (CardCode, CardFaceID, CardGroupID, CardTypeID, CardTypeName, ClientName, "
                               "MoneyOrTimes, NowJiFen, HotelID, isFuCard, StartDate, EndDate, isBlankOut, isCalJiFenAndAgio) "
                               "VALUES ('JC0001', 'F0004', 'JiCiCard', '03', '十次卡', '王五', 10, 0, '01', 'n', '2024-01-01', "
                               "'2025-01-01', 'n', '0')")
                    .arg(c.table(QStringLiteral("HY_Member"))));

    OperatorSession op;
    op.setRow(*c.store->row(QStringLiteral("SELECT * FROM Sys_Account WHERE EmployeSN = '002'")));
    FixedClock clock;
    clock.set(QDateTime(QDate(2024, 3, 5), QTime(9, 30, 15, 120)));
    frontdesk::EntranceBills hands;
    EntranceSettings settings;
    settings.isKouJiCiardOnEnter = QStringLiteral("c");
    const QString buziDate = QStringLiteral("2024-03-05");
    // The state is four strings: the card's uses, the number of log rows, the open bills of
    // JC0001, and the prepared-statement count of both connections.
    auto state = [&] {
        return QStringList{
            Money::fromVariant(c.ho().scalar(QStringLiteral("SELECT MoneyOrTimes FROM %1 WHERE CardCode = 'JC0001'")
                                                 .arg(c.table(QStringLiteral("HY_Member")))))
                .toString(),
            c.ho().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(c.table(QStringLiteral("HY_CardValueOpLog")))).toString(),
            c.store->scalar(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE MemberCode = 'JC0001' AND isCancel = 'n'"))
                .toString(),
            QString::number(preparedCount(*c.store) + (c.headOffice ? preparedCount(*c.headOffice) : 0))};
    };
    // The statement a write begins with, on the connection it runs on.
    const QHash<QString, QPair<Db *, QString>> writes{
        {QStringLiteral("entrance: card"), {&c.ho(), QStringLiteral("UPDATE ") + c.table(QStringLiteral("HY_Member"))}},
        {QStringLiteral("entrance: bill"), {c.store.get(), QStringLiteral("INSERT INTO CY_OpenDisk")}},
        {QStringLiteral("entrance: log"), {&c.ho(), QStringLiteral("INSERT INTO HY_CardValueOpLog")}},
        {QStringLiteral("cancel: bill"), {c.store.get(), QStringLiteral("UPDATE CY_OpenDisk")}},
        {QStringLiteral("cancel: card"), {&c.ho(), QStringLiteral("UPDATE ") + c.table(QStringLiteral("HY_Member"))}},
        {QStringLiteral("cancel: log"), {&c.ho(), QStringLiteral("INSERT INTO HY_CardValueOpLog")}}};
    // Clears the observer of both connections first, then sets it only on the one the chosen write
    // runs on; with one database both names point to the same connection.
    auto inject = [&](bool on) {
        const auto target = writes.value(write);
        const QString start = target.second;
        for (Db *db : {c.store.get(), &c.ho()})
            db->setStatementObserver({});
        if (on)
            target.first->setStatementObserver([start](const QString &sql, const QVariantList &) {
                // Matches on the first words of the statement, so only the chosen write throws and
                // every read goes through.
                if (sql.startsWith(start))
                    throw DbError(QStringLiteral("injected"), sql);
            });
    };
    auto enter = [&] {
        // No leave and coaching service is given here.
        MemberEntrance e(*c.store, c.ho(), hands, nullptr, settings);
        const SwipeCheck check = e.check(QStringLiteral("JC0001"), buziDate, clock.today());
        QVERIFY(check.card);
        EntranceRequest req;
        req.card = *check.card;
        req.buziDate = buziDate;
        req.banCiName = QStringLiteral("早班");
        // The transaction spans both connections, so a failure on either side has to leave both as
        // they were.
        CrossDbTransaction work(*c.store, c.ho(), c.schema);
        QCOMPARE(e.enter(work, req, op, clock).status, EntranceStatus::Entered);
        work.commit();
    };
    const bool atEntrance = write.startsWith(QLatin1String("entrance"));
    // A cancel needs a bill, so for the cancel rows the entrance is made first without injection,
    // before the state is taken.
    if (!atEntrance)
        enter();
    const QStringList before = state();
    inject(true);
    bool failed = false;
    try {
        if (atEntrance) {
            enter();
        } else {
            const QList<EntranceBill> inside = hands.list(*c.store, EntranceListKind::Inside, {});
            QCOMPARE(inside.size(), 1);
            CrossDbTransaction work(*c.store, c.ho(), c.schema);
            cancelEntrance(work, hands, inside.first(), QStringLiteral("刷错卡"), QStringLiteral("经理"), settings, buziDate, op,
                           clock);
            work.commit();
        }
    } catch (const DbError &) {
        failed = true;
    }
    inject(false);
    QVERIFY(failed);
    // Whichever write failed, uses, log rows, open bills and prepared statements are expected as
    // before the attempt.
    QCOMPARE(state(), before);

    if (atEntrance) {
        enter();
        // A whole entrance under "c": 10 - 1 = 9 uses, one log row, one open bill and no prepared
        // statements left.
        QCOMPARE(state(), (QStringList{QStringLiteral("9.0000"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0")}));
        return;
    }
    const QList<EntranceBill> inside = hands.list(*c.store, EntranceListKind::Inside, {});
    QCOMPARE(inside.size(), 1);
    {
        CrossDbTransaction work(*c.store, c.ho(), c.schema);
        QCOMPARE(cancelEntrance(work, hands, inside.first(), QStringLiteral("刷错卡"), QStringLiteral("经理"), settings, buziDate,
                                op, clock),
                 EntranceCancelStatus::Cancelled);
        work.commit();
    }
    // After the cancel: 9 + 1 = 10 uses, two log rows for the entrance and the cancel, no open
    // bill.
    QCOMPARE(state(), (QStringList{QStringLiteral("10.0000"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("0")}));
    const auto cz = c.ho().row(QStringLiteral("SELECT OldCardValue, CardValue, NowCardValue FROM %1 WHERE OpTypeFlag = 'CZ'")
                                   .arg(c.table(QStringLiteral("HY_CardValueOpLog"))));
    QVERIFY(cz);
    // The cancel's row holds the uses before, the change and the uses after: 9, +1, 10.
    QCOMPARE(Money::fromVariant(cz->value(0)), m(9));
    QCOMPARE(Money::fromVariant(cz->value(1)), m(1));
    QCOMPARE(Money::fromVariant(cz->value(2)), m(10));
}

// An order line added at the desk keeps the bill from being cancelled,
// with its message, and gives nothing back.
void TestMemberEntrance::cancelRefusedWithOpenLines()
{
    TestDb t;
    EntranceDesk d(t);
    d.settings.isKouJiCiardOnEnter = QStringLiteral("c");
    QCOMPARE(d.swipe(QStringLiteral("JC0001")).status, EntranceStatus::Entered);
    const EntranceBill bill = d.billOf(QStringLiteral("JC0001"));
    // An unsettled order line, neither cancelled nor checked out, on the bill's KTSN and YKSN.
    d.db().exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, YKSN, DishSN, isCancel, isCheckOut) VALUES ('L1', ?, ?, 'A001', 'n', 'n')"),
                {bill.KTSN, bill.YKSN});
    CrossDbTransaction work(d.ws.ctx->PubDM);
    QCOMPARE(cancelEntrance(work, *d.hands, bill, QStringLiteral("r"), QStringLiteral("a"), d.settings, d.buziDate,
                            d.ws.ctx->session, d.ws.clock),
             EntranceCancelStatus::OpenLines);
    // The message and the question name the bill by the face number and the card holder.
    QCOMPARE(openLinesMessage(bill), QStringLiteral("F0004:王五客单下有消费,请先结帐!"));
    QCOMPARE(cancelQuestion(bill), QStringLiteral("确认要删除F0004:王五客单吗?"));
    // The refused cancel gives nothing back: the card keeps 9 and the bill stays uncancelled.
    QCOMPARE(d.value(QStringLiteral("JC0001")), m(9));
    QCOMPARE(d.text(QStringLiteral("SELECT isCancel FROM CY_OpenDisk WHERE YKSN = ?"), {bill.YKSN}), QStringLiteral("n"));
}

// The exit list leaves out bills with an unsettled line, and lists bills
// closed at the entrance.
void TestMemberEntrance::exitLists()
{
    TestDb t;
    EntranceDesk d(t);
    d.settings.isKouJiCiardOnEnter = QStringLiteral("y");
    // Under "y" the count card's bill is closed at the entrance, yet it is expected in the exit
    // list.
    QCOMPARE(d.swipe(QStringLiteral("JC0001")).status, EntranceStatus::Entered); // closed at once
    QCOMPARE(d.swipe(QStringLiteral("IC0001")).status, EntranceStatus::Entered);
    const EntranceBill ic = d.billOf(QStringLiteral("IC0001"));
    // IC0001's bill gets an unsettled order line, which keeps it out of the exit list.
    d.db().exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, YKSN, DishSN, isCancel, isCheckOut) VALUES ('L1', ?, ?, 'A001', 'n', 'n')"),
                {ic.KTSN, ic.YKSN});
    // Only JC0001 is expected in the MayLeave list.
    const QList<EntranceBill> leaving = d.hands->list(d.db(), EntranceListKind::MayLeave, {});
    QCOMPARE(leaving.size(), 1);
    QCOMPARE(leaving.first().MemberCode, QStringLiteral("JC0001"));
    QCOMPARE(leaving.first().OpenTime, QStringLiteral("09:30"));
    // The unsettled line keeps the member from leaving: nothing visible.
    QVERIFY(!leaveEntrance(d.db(), *d.hands, QStringLiteral("IC0001"), d.settings).left);
    QCOMPARE(d.text(QStringLiteral("SELECT isLeaveHand FROM CY_OpenDisk WHERE YKSN = ?"), {ic.YKSN}), QStringLiteral("n"));
    // The find box narrows by every field filled.
    EntranceFind find;
    find.CardGroupID = CardKind::JiCiCard;
    // Card group JiCiCard alone matches JC0001; adding a face number that matches no bill brings
    // the count to 0.
    QCOMPARE(d.hands->list(d.db(), EntranceListKind::MayLeave, find).size(), 1);
    find.CardFaceID = QStringLiteral("F9999");
    QCOMPARE(d.hands->list(d.db(), EntranceListKind::MayLeave, find).size(), 0);
    EntranceFind inside;
    // Among the bills inside, only IC0001 is expected to have card type 01.
    inside.CardTypeID = QStringLiteral("01");
    QCOMPARE(d.hands->list(d.db(), EntranceListKind::Inside, inside).size(), 1);
}

void TestMemberEntrance::exitClosesBillsAndFreesLocker_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("autoClear");
    QTest::addColumn<int>("leftBills");
    QTest::addColumn<QString>("lockerAfter");
    // Under "c" two bills are open; leaving closes both, and an autoClear of "n" frees the locker
    // to KX.
    QTest::newRow("c closes both, n frees") << "c" << "n" << 2 << "KX";
    // A "y" autoClear, and an empty one in the next row, leave the locker hired as YD.
    QTest::newRow("c, y keeps the locker") << "c" << "y" << 2 << "YD";
    QTest::newRow("c, empty keeps the locker") << "c" << "" << 2 << "YD";
    // Under "n" only one bill is expected among the bills left and closed.
    QTest::newRow("n: one bill") << "n" << "n" << 1 << "KX";
}

void TestMemberEntrance::exitClosesBillsAndFreesLocker()
{
    QFETCH(QString, mode);
    QFETCH(QString, autoClear);
    QFETCH(int, leftBills);
    QFETCH(QString, lockerAfter);
    TestDb t;
    EntranceDesk d(t);
    d.settings.isKouJiCiardOnEnter = mode;
    // The locker setting is read from the settings at the exit.
    d.settings.isAutoCabinetClear = autoClear;
    Db &db = d.db();
    db.exec(QStringLiteral("INSERT INTO CY_CabinetDetail (CabinetCode, CardCode, StartDate, EndDate, Status, isStop, CurrMemo) "
                           "VALUES ('G07', 'JC0001', '2024-03-01', '2024-03-31', 'YD', 'n', '王五')"));
    // A tag row with an empty code, which no exit may touch.
    db.exec(QStringLiteral("INSERT INTO CY_HandDetail (HandCardCode, Status, CurrMemo) VALUES ('', 'ZY', 'x')"));
    QCOMPARE(d.swipe(QStringLiteral("JC0001")).status, EntranceStatus::Entered);
    // Under "c" the second swipe is answered Yes and opens a second bill for the card.
    if (mode == QLatin1String("c"))
        QCOMPARE(d.swipe(QStringLiteral("JC0001")).status, EntranceStatus::Entered);
    else // under "n" the second bill is made by hand as another PC would have
        db.exec(QStringLiteral("UPDATE CY_OpenDisk SET isCheckout = 'n'"));

    // The same card also on a front-desk bill of a room: the exit is no
    // leaving of that bill.
    db.exec(QStringLiteral("INSERT INTO CY_OpenDisk (YKSN, KTSN, RoomDetailSN, DishCardSn, MemberCode, CardGroupID, CardFaceID, "
                           "Status, isCheckout, isLeaveHand, isCancel, isLock) "
                           "VALUES ('KPROOM1', 'KPROOM1', 'A01', 'S09', 'JC0001', 'JiCiCard', 'F0004', '3', 'n', 'n', 'n', 'n')"));

    // The lower-case card code is expected to find the card's entrance bills.
    const ExitResult r = leaveEntrance(db, *d.hands, QStringLiteral("jc0001"), d.settings);
    QVERIFY(r.left);
    // The bill reported is an entrance bill, never the room bill.
    QVERIFY(r.bill.YKSN != QLatin1String("KPROOM1"));
    // The room bill keeps isLeaveHand "n", isCheckout "n" and status 3.
    QCOMPARE(d.text(QStringLiteral("SELECT isLeaveHand || isCheckout || Status FROM CY_OpenDisk WHERE YKSN = 'KPROOM1'")),
             QStringLiteral("nn3"));
    QCOMPARE(r.bill.CardFaceID, QStringLiteral("F0004"));
    QCOMPARE(r.bill.OpenTime, QStringLiteral("09:30"));
    // Every entrance bill of the card is expected left and closed: 2 under "c", 1 under "n".
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM CY_OpenDisk WHERE MemberCode = 'JC0001' AND isLeaveHand = 'y' AND isCheckout = 'y'")),
             leftBills);
    QCOMPARE(d.text(QStringLiteral("SELECT Status FROM CY_CabinetDetail WHERE CabinetCode = 'G07'")), lockerAfter);
    QCOMPARE(d.text(QStringLiteral("SELECT Status || CurrMemo FROM CY_HandDetail WHERE HandCardCode = ''")), QStringLiteral("ZYx"));
    // Nothing more to leave: the face number finds no bill.
    if (leftBills == 2)
        QVERIFY(!leaveEntrance(db, *d.hands, QStringLiteral("F0004"), d.settings).left);
}

// The deduction: any whole number, also more than is left or negative.
void TestMemberEntrance::deduction()
{
    TestDb t;
    EntranceDesk d(t);
    int n = 0;
    // Letters, an empty string and a fraction are refused; surrounding spaces and a minus sign are
    // taken.
    QVERIFY(!parseReduceTimes(QStringLiteral("abc"), &n));
    QVERIFY(!parseReduceTimes(QStringLiteral(""), &n));
    QVERIFY(!parseReduceTimes(QStringLiteral("1.5"), &n));
    QVERIFY(parseReduceTimes(QStringLiteral(" -3 "), &n));
    QCOMPARE(n, -3);
    // A stored-value card and a disabled card are not found as count cards; the face number F0004
    // finds JC0001.
    QVERIFY(!lookupCountCard(d.db(), QStringLiteral("IC0001")));
    QVERIFY(!lookupCountCard(d.db(), QStringLiteral("JY0001")));
    const auto card = lookupCountCard(d.db(), QStringLiteral("F0004"));
    QVERIFY(card);
    // Taking 12 from 10 is allowed and leaves -2.
    DeductionResult r = deductUses(d.db(), *card, 12, d.buziDate, d.ws.ctx->session, d.ws.clock);
    QVERIFY(r.done);
    QCOMPARE(r.newValue, m(-2));
    QCOMPARE(d.value(QStringLiteral("JC0001")), m(-2));
    // A negative deduction adds: -2 - (-5) = 3.
    r = deductUses(d.db(), *card, -5, d.buziDate, d.ws.ctx->session, d.ws.clock);
    QCOMPARE(r.newValue, m(3));
    const QList<QSqlRecord> log = d.db().rows(QStringLiteral("SELECT OpTypeFlag, CardValue, CheckoutDate, CKSN, BanCiName FROM HY_CardValueOpLog "
                                                             "WHERE CardCode = 'JC0001' ORDER BY CardOpLsh"));
    // One XF row per deduction, with -12 and +5 as the values.
    QCOMPARE(log.size(), 2);
    QCOMPARE(log.at(0).value(0).toString(), QStringLiteral("XF"));
    QCOMPARE(Money::fromVariant(log.at(0).value(1)), m(-12));
    QCOMPARE(Money::fromVariant(log.at(1).value(1)), m(5));
    QCOMPARE(log.at(0).value(2).toString(), QStringLiteral("2024-03-05"));
    // A deduction has no bill, so CKSN stays empty.
    QCOMPARE(log.at(0).value(3).toString(), QString());
}

// Two deductions at once are both counted: the card ends at the log's sum.
void TestMemberEntrance::twoDeductionsAtOnce()
{
    TestDb t;
    EntranceDesk a(t);
    const MemberCard card = *lookupCountCard(a.db(), QStringLiteral("JC0001"));
    // The first PC's deduction runs in a transaction left open, so the second PC's deduction has
    // to wait for it.
    auto tx = std::make_unique<Db::Transaction>(a.db());
    QVERIFY(deductUses(a.db(), card, 2, a.buziDate, a.ws.ctx->session, a.ws.clock).done);
    auto other = std::async(std::launch::async, [&] {
        EntranceDesk b(t, false, QStringLiteral("PC2"));
        // The second PC's clock is 3 ms later, so its log row does not share the first one's
        // moment.
        b.ws.clock.advanceMs(3);
        // Both deductions start from the same card copy showing 10 uses, so only reading the card
        // again under the lock brings both into the result.
        return deductUses(b.db(), card, 3, b.buziDate, b.ws.ctx->session, b.ws.clock);
    });
    // After 300 ms the second deduction has not returned, which shows it is waiting on the open
    // transaction.
    QCOMPARE(other.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    tx->commit();
    tx.reset();
    QVERIFY(other.get().done);
    // Both are counted: 10 - 2 - 3 = 5.
    QCOMPARE(a.value(QStringLiteral("JC0001")), m(5));
    // The card's value equals 10 plus the log's sum, 10 + (-2) + (-3) = 5, so card and log agree.
    QCOMPARE(Money::fromVariant(a.db().scalar(QStringLiteral("SELECT 10 + SUM(CardValue) FROM HY_CardValueOpLog WHERE CardCode = 'JC0001'"))),
             m(5));
}

// One swipe runs as many statements with one card and no bills as with
// many cards, log rows and open bills; the list is one statement.
void TestMemberEntrance::statementsDoNotGrow()
{
    TestDb t;
    EntranceDesk d(t);
    d.settings.isKouJiCiardOnEnter = QStringLiteral("y");
    Db &db = d.db();
    // A start date is set, so JC0001's swipes are not a first entry and do not run the steps that
    // set the card's dates.
    db.exec(QStringLiteral("UPDATE HY_Member SET StartDate = '2024-01-01' WHERE CardCode = 'JC0001'"));
    // The first bill of the day is made here, so both measured swipes below draw their bill number
    // in the same way.
    QCOMPARE(d.swipe(QStringLiteral("IC0001")).status, EntranceStatus::Entered); // the day's first bill number
    auto swipeCount = [&](const QString &card) {
        db.resetCounts();
        const EntranceResult r = d.swipe(card);
        // QCOMPARE returns from the function it is in, and this one returns a count, so it runs
        // inside a lambda that returns nothing.
        [&] { QCOMPARE(r.status, EntranceStatus::Entered); }();
        return db.statementCount();
    };
    const qint64 few = swipeCount(QStringLiteral("JC0001"));
    // 200 more cards and 200 old XF rows of JC0001 in February: a swipe that grew with cards or
    // log rows would show here.
    for (int i = 0; i < 200; ++i) {
        const QString code = QStringLiteral("X%1").arg(i, 4, 10, QLatin1Char('0'));
        db.exec(QStringLiteral("INSERT INTO HY_Member (CardCode, CardFaceID, CardGroupID, CardTypeID, MoneyOrTimes, EndDate, StartDate, isBlankOut) "
                               "VALUES (?, ?, 'IdCard', '01', 10, '2025-01-01', '2024-01-01', 'n')"),
                    {code, QStringLiteral("FX%1").arg(i)});
        d.pastUse(QStringLiteral("JC0001"), CardKind::JiCiCard, CardValueOpType::XF, QStringLiteral("2024-02-01"));
    }
    // 50 of the new cards enter, so 50 more bills are open during the second measurement.
    for (int i = 0; i < 50; ++i)
        QCOMPARE(d.swipe(QStringLiteral("X%1").arg(i, 4, 10, QLatin1Char('0'))).status, EntranceStatus::Entered);
    // The swipe of JC0001 must run exactly as many statements as before all that data was added.
    QCOMPARE(swipeCount(QStringLiteral("JC0001")), few);
    db.resetCounts();
    // Inside holds IC0001 and the 50 new cards, 51 bills; JC0001's bills were closed at the
    // entrance under "y".
    QCOMPARE(d.hands->list(db, EntranceListKind::Inside, {}).size(), 51);
    QCOMPARE(db.statementCount(), 1);
    db.resetCounts();
    // The exit list also holds JC0001's two closed bills: 51 + 2 = 53, each list read in one
    // statement.
    QCOMPARE(d.hands->list(db, EntranceListKind::MayLeave, {}).size(), 53);
    QCOMPARE(db.statementCount(), 1);
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestMemberEntrance)
#include "tst_memberentrance.moc"
