// The card query dialog and the one statement builder behind it: every
// page's conditions against rows of the sample cards, the values bound
// (a quote, "%" or "_" typed into a box is a literal), and the dialog as an
// operator fills it in, offscreen.
#include "core/DataModules.h"
#include "core/Db.h"
#include "members/CardLists.h"
#include "members/CardQuery.h"
#include "members/ui/HeadOfficeAccess.h"
#include "members/ui/UntHy_QryInFrm.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/fixtures/ScreenLook.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace lumba;
using namespace lumba::members;
using namespace lumba::test;

// Declared as a metatype so CardQueryFilter can be a test data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(lumba::members::CardQueryFilter)

namespace {

// Every filter defaults to today alone, matching the dialog's default dates.
const QDate kToday(2026, 12, 14);

// The sample cards, two cards issued today and yesterday, a holder whose
// name holds a quote and one whose name holds "%", two stores whose keys
// are long enough for the dialog, and recharges booked across them.
struct Desk
{
    // The cards, stores and log rows added below are what the expected key lists in
    // conditions_data rest on.
    Desk() : ws(t)
    {
        keys = addSampleCards(ws.db());
        ws.loginAs(QStringLiteral("001"));
        ws.clock.set(QDateTime(kToday, QTime(10, 0)));
        Db &db = ws.db();
        const QString card = QStringLiteral(
            "INSERT INTO HY_Member (CardCode, CardFaceID, CardGroupID, CardTypeID, CardTypeName, ClientName, MoneyOrTimes, "
            "NowJiFen, HotelID, HotelName, isFuCard, CreateDate, EndDate, isBlankOut) "
            "VALUES (?, ?, ?, ?, '金卡', ?, 0, 0, ?, '', 'n', ?, '2027-12-14', 'n')");
        // T3 was created the day before. T4's holder starts with 100% and T5's with 1000, which
        // tells a literal percent sign or underscore apart from a wildcard.
        db.exec(card, {"T1", "TF1", "IdCard", "01", "张今天", "0101", "2026-12-14"});
        db.exec(card, {"T2", "TF2", "IdCard", "02", "O'Brien", "0202", "2026-12-14"});
        db.exec(card, {"T3", "TF3", "IdCard", "01", "张昨天", "0101", "2026-12-13"});
        db.exec(card, {"T4", "TF4", "IdCard", "01", "100%纯", "0101", "2026-12-14"});
        db.exec(card, {"T5", "TF5", "IdCard", "01", "1000", "0101", "2026-12-14"});
        const QString corp = QStringLiteral("INSERT INTO HR_Corp (HotelID, HotelName) VALUES (?, ?)");
        db.exec(corp, {"0101", "东门店"});
        db.exec(corp, {"0202", "西门店"});
        // Recharges on 2026-12-14: issued by 0101 and booked at 0202, and the
        // other way round; a points card's recharge; a stored-value card's
        // points movement.
        const QString log = QStringLiteral(
            "INSERT INTO HY_CardValueOpLog (CardOpLsh, FkHotelID, HotelID, CardTypeID, OpTypeFlag, CardCode, CardFaceID, "
            "ClientName, CardGroupID, CardValue, JiFenValue, CheckoutDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, '2026-12-14')");
        // Only L1 and L2 are CZ recharges of non-points cards. L3 belongs to a points card, L4 is
        // a JF movement and L5 an XF one.
        db.exec(log, {"L1", "0101", "0202", "IdCard", "CZ", "T1", "TF1", "张今天", "01"});
        db.exec(log, {"L2", "0202", "0101", "JiCiCard", "CZ", "JC0001", "F0004", "王五", "03"});
        db.exec(log, {"L3", "0101", "0101", "JiFenCard", "CZ", "JF0001", "F0003", "李四", "02"});
        db.exec(log, {"L4", "0101", "0101", "IdCard", "JF", "T1", "TF1", "张今天", "01"});
        db.exec(log, {"L5", "0101", "0101", "IdCard", "XF", "T1", "TF1", "张今天", "01"});
    }
    HeadOfficeDb ho() { return headOfficeOf(*ws.ctx); }
    TestDb t;
    Workstation ws;
    SampleCards keys;
};

// Builds a filter for one mode over the days from..to (both today by default), with every other
// field left at its default.
CardQueryFilter filter(CardQueryMode mode, QDate from = kToday, QDate to = kToday)
{
    CardQueryFilter f;
    f.mode = mode;
    f.from = from;
    f.to = to;
    return f;
}

// The keys a filter finds, in the statement's order.
QStringList found(Desk &d, const CardQueryFilter &f)
{
    // The key column follows the statement's table: HY_Member gives CardCode, HY_QianYueKF gives
    // WldwID, and any other table gives CardOpLsh.
    const BoundQuery q = cardQueryStatement(f);
    QStringList out;
    const QString key = q.table == QLatin1String("HY_Member")       ? QStringLiteral("CardCode")
                        : q.table == QLatin1String("HY_QianYueKF") ? QStringLiteral("WldwID")
                                                                   : QStringLiteral("CardOpLsh");
    // The select runs with the bound values, so the keys come out in the statement's own order.
    for (const QSqlRecord &r : d.ws.db().rows(q.select(d.ho(), key), q.values))
        out << r.value(0).toString();
    return out;
}

} // namespace

class tst_CardQuery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { LUMBA_REQUIRE_DB(); }
    // Releases the shared desk once every row of the case has run.
    void cleanupTestCase() { m_shared.reset(); }

    void conditions_data();
    void conditions();
    void likePattern();
    void dialogPages();
    void dialogBuildsFilter();
    void dialogCancelReturnsNothing();
    void dialogFits();

private:
    // The conditions only read: they share one desk.
    std::unique_ptr<Desk> m_shared;
};

void tst_CardQuery::conditions_data()
{
    QTest::addColumn<CardQueryFilter>("f");
    QTest::addColumn<QStringList>("keys");
    const QDate old(2024, 1, 1);
    using M = CardQueryMode;
    using F = CardQueryFilter;

    // Only T1, T2, T4 and T5 were created today, and they come back in descending key order.
    QTest::newRow("stored-value, empty boxes: today's, newest first")
        << filter(M::Member) << QStringList{"T5", "T4", "T2", "T1"};
    {
        // Starting in 2024 puts the sample cards in range, so the date does not hide them.
        F f = filter(M::Member, old);
        // The card box matches either a face number or a card number.
        f.card = QStringLiteral("F0001");
        QTest::newRow("face number finds its card") << f << QStringList{"IC0001"};
        f.card = QStringLiteral("IC0001");
        QTest::newRow("card number finds it too") << f << QStringList{"IC0001"};
    }
    {
        F f = filter(M::Member, old);
        // For stored-value cards the holder is matched as a prefix.
        f.holder = QStringLiteral("张");
        QTest::newRow("stored-value holder by its start") << f << QStringList{"T1", "T3", "IC0001"};
        f.holder = QStringLiteral("O'Brien");
        QTest::newRow("a quote is a literal") << f << QStringList{"T2"};
        f.holder = QStringLiteral("100%");
        QTest::newRow("a percent sign is a literal") << f << QStringList{"T4"};
        // As a wildcard, 10_0 would match T5's 1000, so the empty list shows the underscore
        // matched only itself.
        f.holder = QStringLiteral("10_0");
        QTest::newRow("an underscore is a literal") << f << QStringList{};
        // As a wildcard, % would match every holder.
        f.holder = QStringLiteral("%");
        QTest::newRow("a lone percent sign finds nothing") << f << QStringList{};
        f.holder = QStringLiteral("张");
        // Adding store 0101 and type 01 drops IC0001 from the 张 list.
        f.hotelId = QStringLiteral("0101");
        f.cardTypeId = QStringLiteral("01");
        QTest::newRow("issuing store and type") << f << QStringList{"T1", "T3"};
    }
    {
        // The points, count and recharge pages match only the whole holder name.
        F f = filter(M::JiFenCard, old);
        f.holder = QStringLiteral("李");
        QTest::newRow("points holder needs the whole name") << f << QStringList{};
        f.holder = QStringLiteral("李四");
        QTest::newRow("points holder by the whole name") << f << QStringList{"JF0001"};
    }
    {
        F f = filter(M::JiCiCard, old);
        // The count page lists both the SD and the JC sample cards.
        QTest::newRow("count page holds both kinds") << f << QStringList{"SD0001", "JC0001"};
        f.holder = QStringLiteral("王");
        QTest::newRow("count holder needs the whole name") << f << QStringList{};
        f.holder = QStringLiteral("王五");
        QTest::newRow("count holder by the whole name") << f << QStringList{"JC0001"};
    }
    {
        // Client names are matched as a prefix too, with % escaped.
        F f = filter(M::GuaZhang, old);
        f.holder = QStringLiteral("宏");
        QTest::newRow("client by the start of its name") << f << QStringList{"GZ0001"};
        f.holder = QStringLiteral("宏%");
        QTest::newRow("client name: percent sign literal") << f << QStringList{};
        f.holder = QString();
        f.hotelId = QStringLiteral("0101");
        QTest::newRow("client store") << f << QStringList{};
    }
    {
        // Recharges default to today. L3 (a points card) and the non-CZ rows L4 and L5 are left
        // out.
        F f = filter(M::AddMoney);
        QTest::newRow("recharges: all kinds but points cards") << f << QStringList{"L2", "L1"};
        // With a store chosen and the default rule, the match is on FkHotelID: L1 was issued by
        // 0101 though booked at 0202.
        f.hotelId = QStringLiteral("0101");
        QTest::newRow("recharges of cards the store issued") << f << QStringList{"L1"};
        // byOperatingStore moves the match to HotelID, where L2 was booked at 0101.
        f.byOperatingStore = true;
        QTest::newRow("recharges the store booked") << f << QStringList{"L2"};
        f = filter(M::AddMoney);
        f.rechargeKind = F::RechargeKind::Count;
        QTest::newRow("count-card recharges") << f << QStringList{"L2"};
        f.rechargeKind = F::RechargeKind::All;
        f.holder = QStringLiteral("张");
        QTest::newRow("recharge holder needs the whole name") << f << QStringList{};
        f.holder = QStringLiteral("张今天");
        QTest::newRow("recharge holder by the whole name") << f << QStringList{"L1"};
        f.holder.clear();
        f.cardTypeId = QStringLiteral("03");
        QTest::newRow("recharge card type") << f << QStringList{"L2"};
    }
    {
        // Member analysis lists log rows of stored-value cards, narrowed by operation: Points
        // keeps JF rows and Consume keeps XF rows.
        F f = filter(M::tbHYFX);
        f.operation = F::Operation::Points;
        QTest::newRow("points movements of stored-value cards") << f << QStringList{"L4"};
        f.operation = F::Operation::All;
        QTest::newRow("every operation of stored-value cards") << f << QStringList{"L5", "L4", "L1"};
        f.operation = F::Operation::Consume;
        f.card = QStringLiteral("TF1");
        QTest::newRow("consumption by face number") << f << QStringList{"L5"};
        f = filter(M::tbHYFX);
        // LogKind Points switches to the rows of points cards, giving L3.
        f.logKind = F::LogKind::Points;
        QTest::newRow("points cards") << f << QStringList{"L3"};
        // A range after the only day with logs finds nothing.
        f = filter(M::tbHYFX, kToday.addDays(1), kToday.addDays(2));
        QTest::newRow("no day in the range") << f << QStringList{};
    }
}

void tst_CardQuery::conditions()
{
    QFETCH(CardQueryFilter, f);
    QFETCH(QStringList, keys);
    // Built on the first row and kept for all later rows.
    if (!m_shared)
        m_shared = std::make_unique<Desk>();
    QCOMPARE(found(*m_shared, f), keys);
}

void tst_CardQuery::likePattern()
{
    // The escape character is !, placed before %, _ and itself. The quote is left for the binding
    // to handle, and a trailing % makes the prefix.
    QCOMPARE(likePrefixPattern(QStringLiteral("a%b_c!d'")), QStringLiteral("a!%b!_c!!d'%"));
    // The statement carries placeholders only, never the typed text.
    CardQueryFilter f = filter(CardQueryMode::Member);
    // A holder made of quotes and OR must appear only among the bound values, never in the
    // condition text.
    f.holder = QStringLiteral("x' OR '1'='1");
    const BoundQuery q = cardQueryStatement(f);
    QVERIFY(!q.conditions.contains(QStringLiteral("OR '1'")));
    QVERIFY(q.values.contains(likePrefixPattern(f.holder)));
}

// Only the page of the mode shows; its dates are today; the store list
// holds the long store keys only; an unknown mode shows no page.
void tst_CardQuery::dialogPages()
{
    Desk d;
    const QStringList modes{"Member", "GuaZhang", "JiFenCard", "JiCiCard", "AddMoney", "tbHYFX"};
    const QStringList captions{"* 充值卡", "* 挂帐客户", "* 积分卡", "* 计次包段卡", "* 充值分析", "* 会员分析"};
    for (int m = 0; m < modes.size(); ++m) {
        // A fresh dialog for each mode; the QueryMode name chooses the one visible tab.
        TFrmHy_QryInFrm w(*d.ws.ctx);
        w.QueryMode = modes.at(m);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("会员分析"));
        for (int i = 0; i < w.pgc->count(); ++i)
            QCOMPARE(w.pgc->isTabVisible(i), i == m);
        QCOMPARE(w.pgc->currentIndex(), m);
        QCOMPARE(w.pgc->tabText(m), captions.at(m));
        // page() returns the widgets of a mode's tab, and optional widgets are null on pages that
        // lack them.
        const auto &p = w.page(*cardQueryModeFromName(modes.at(m)));
        QCOMPARE(p.from->date(), kToday);
        QCOMPARE(p.to->date(), kToday);
        // Three entries, of which index 1 carries store 0101.
        QCOMPARE(p.store->count(), 3);
        QCOMPARE(p.store->itemData(1).toString(), QStringLiteral("0101"));
        if (p.type)
            QCOMPARE(p.type->count(), 5); // an empty entry and the four types
        QCOMPARE(p.rechargeKind != nullptr, modes.at(m) == QLatin1String("AddMoney"));
        QCOMPARE(p.operation != nullptr, modes.at(m) == QLatin1String("tbHYFX"));
        if (p.storeRule)
            QCOMPARE(p.storeRule->checkedId(), 0);
    }
    TFrmHy_QryInFrm w(*d.ws.ctx);
    w.QueryMode = QStringLiteral("Nothing");
    w.show();
    for (int i = 0; i < w.pgc->count(); ++i)
        QVERIFY(!w.pgc->isTabVisible(i));
    // With no page shown, Save produces no filter.
    w.BtnSave->click();
    QVERIFY(!w.result());
}

void tst_CardQuery::dialogBuildsFilter()
{
    Desk d;
    {
        TFrmHy_QryInFrm w(*d.ws.ctx);
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.QueryMode = QStringLiteral("Member");
        w.show();
        const auto &p = w.page(CardQueryMode::Member);
        // Surrounding spaces are trimmed from the holder before it goes into the filter.
        p.holder->setText(QStringLiteral("  张 "));
        p.from->setDate(QDate(2024, 1, 1));
        p.store->setCurrentIndex(1);
        w.BtnSave->click();
        QVERIFY(w.result());
        QCOMPARE(w.result()->holder, QStringLiteral("张"));
        QCOMPARE(w.result()->hotelId, QStringLiteral("0101"));
        // From 2024 on, the holders starting with 张 at store 0101 are T1 and T3.
        QCOMPARE(found(d, *w.result()), (QStringList{"T1", "T3"}));
        // In the Member mode FromDate stays empty; the tbHYFX dialog below fills it.
        QVERIFY(w.FromDate.isEmpty());
    }
    {
        TFrmHy_QryInFrm w(*d.ws.ctx);
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.QueryMode = QStringLiteral("tbHYFX");
        w.show();
        const auto &p = w.page(CardQueryMode::tbHYFX);
        // Operation button 3 gives a filter that found() turns into L4 alone, the JF points
        // movement.
        p.operation->button(3)->click();
        p.from->setDate(kToday.addDays(-3));
        w.BtnSave->click();
        QVERIFY(w.result());
        QCOMPARE(found(d, *w.result()), QStringList{"L4"});
        // Dates are kept as yyyy-MM-dd strings: three days before 2026-12-14 is 2026-12-11.
        QCOMPARE(w.FromDate, QStringLiteral("2026-12-11"));
        QCOMPARE(w.ToDate, QStringLiteral("2026-12-14"));
    }
}

void tst_CardQuery::dialogCancelReturnsNothing()
{
    Desk d;
    TFrmHy_QryInFrm w(*d.ws.ctx);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.QueryMode = QStringLiteral("Member");
    w.show();
    w.page(CardQueryMode::Member).holder->setText(QStringLiteral("张"));
    // Exit leaves no filter even with a holder typed, and prompts nothing.
    w.BtnExit->click();
    QVERIFY(!w.result());
    QVERIFY(d.ws.prompter.shown.isEmpty());
}

void tst_CardQuery::dialogFits()
{
    Desk d;
    for (const QString mode : {QStringLiteral("AddMoney"), QStringLiteral("tbHYFX"), QStringLiteral("Member")}) {
        TFrmHy_QryInFrm w(*d.ws.ctx);
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.QueryMode = mode;
        w.show();
        // Each of these modes must fit a 1024 by 768 screen.
        QVERIFY(w.minimumSizeHint().width() <= 1024 && w.minimumSizeHint().height() <= 768);
        lookAtScreen(&w, QStringLiteral("cardquery_") + mode);
    }
}

QTEST_MAIN(tst_CardQuery)
#include "tst_cardquery.moc"
