// The members menu as a manager meets it, offscreen: every entry behind
// its right, the head office checked first where an entry works on cards,
// the docked window replaced by a fresh one and the pre-issue windows
// shown modally.
#include "core/DataModules.h"
#include "core/Db.h"
#include "core/Environment.h"
#include "core/IniFile.h"
#include "core/Module.h"
#include "core/Startup.h"
#include "members/ui/CardListWindow.h"
#include "members/ui/UntHY_MemberIndex.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/fixtures/ScreenLook.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QTest>
#include <QtTest>

using namespace lumba;
using namespace lumba::members;
using namespace lumba::test;

namespace {

// Gives each test its own database with the sample cards, a workstation logged in as one employee
// at a fixed clock, and a way to open the menu that records modal windows instead of running them.
// Members are built in declaration order, so t is complete before ws(t) receives it.
struct Desk
{
    // Sample cards are added before the login and the clock is set after it. The default employee
    // "002" holds none of the menu's rights, while "001" opens every entry in the tests below.
    explicit Desk(const QString &employe = QStringLiteral("002")) : ws(t)
    {
        addSampleCards(ws.db());
        ws.loginAs(employe);
        ws.clock.set(QDateTime(QDate(2026, 12, 14), QTime(15, 0)));
    }
    // The menu may run on a context other than the Desk's own, as headOfficeFirst does. The menu
    // must be destroyed before the Desk, because its runModal captures this; each test declares m
    // after d, so m goes first.
    std::unique_ptr<TFrmHY_MemberIndex> menu(AppContext &ctx)
    {
        auto m = std::make_unique<TFrmHY_MemberIndex>(ctx);
        // The unique_ptr owns the menu. With delete-on-close left on, closing it (btnExit) would
        // delete the widget under the pointer, and a later isVisible() or the unique_ptr's delete
        // would touch a freed object.
        m->setAttribute(Qt::WA_DeleteOnClose, false);
        m->runModal = [this](TFrmPub_UntLogoForm *f) {
            // Only the last "::" segment of the class name is kept, so "ns::TFrmHY_TiQianYuFaKa"
            // and a bare "TFrmHY_TiQianYuFaKa" both record as "TFrmHY_TiQianYuFaKa". The window is
            // never run, and 0 is returned in place of its result.
            modal << QString::fromLatin1(f->metaObject()->className()).section(QStringLiteral("::"), -1);
            return 0;
        };
        m->show();
        return m;
    }
    void grant(int right)
    {
        // Grants one module right to the logged-in session's OpLsh. popedomSN is "T" followed by
        // the number, so right 808 inserts "T808", and each Desk grants a given right at most
        // once.
        ws.db().exec(QStringLiteral("INSERT INTO Sys_popedom (popedomSN, OpLsh, ModuleID) VALUES (?, ?, ?)"),
                     {QStringLiteral("T%1").arg(right), ws.ctx->session.opLsh(), right});
    }
    TestDb t;
    Workstation ws;
    // Names of the windows the menu tried to run modally, in order; tests expect it empty or
    // holding exactly one name.
    QStringList modal;
};

// What an entry opened: the docked window's class, "page" for the "not
// yet available" page, or nothing.
QString docked(TFrmHY_MemberIndex *m)
{
    QWidget *w = m->dockedForm();
    if (!w)
        return {};
    // The "not yet available" page is recognised by its object name, because its class says
    // nothing about which entry opened it.
    if (w->objectName() == QLatin1String("notYetAvailable"))
        return QStringLiteral("page");
    return QString::fromLatin1(w->metaObject()->className()).section(QStringLiteral("::"), -1);
}

} // namespace

class tst_MembersMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { LUMBA_REQUIRE_DB(); }

    void captions();
    void rights_data();
    void rights();
    void headOfficeFirst();
    void dockedEntryGivesFreshWindow();
    void exitClosesOnPress();
    void mainWindowOpensIt();
    void looks();
    void groupsFoldToFitTheScreen();
};

// Checks the seventeen entries by object name and exact caption, and the three group headers by
// their captions.
void tst_MembersMenu::captions()
{
    Desk d;
    auto m = d.menu(*d.ws.ctx);
    const QList<QPair<QString, QString>> expected{
        {"btnYuFaKa", "* 会员预发卡"},     {"ActDKFK", "* 会员调卡发卡"},       {"RzGroup1Items1", "* 充值卡管理"},
        {"RzGroup1Items2", "* 充值副卡管理"}, {"RzGroup1Items3", "* 积分卡管理"}, {"RzGroup1Items4", "* 计次卡管理"},
        {"RzGroup1Items5", "* 时段卡管理"}, {"RzGroup1Items6", "* 卡类充值"},    {"RzGroup1Items7", "* 挂失积分"},
        {"RzGroup1Items8", "* 挂帐管理"},   {"RzGroup1Items9", "* 基础资料"},    {"RzGroup2Items0", "* 套票类别"},
        {"RzGroup2Items1", "* 套票管理"},   {"RzGroup2Items2", "* 套券类别"},    {"RzGroup2Items3", "* 套券管理"},
        {"RzGroup2Items4", "* 消费分析"},   {"btnExit", "Esc 关闭"}};
    for (const auto &[name, caption] : expected) {
        // Checked first so that a missing entry fails with its name instead of crashing on the
        // dereference in the next line.
        QVERIFY2(m->entry(name), qPrintable(name));
        QCOMPARE(m->entry(name)->text(), caption);
    }
    for (const QString g : {QStringLiteral("预发卡"), QStringLiteral("卡类管理"), QStringLiteral("套票券销售")})
        QVERIFY(m->group(g));
}

void tst_MembersMenu::rights_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("right");
    // A "modal:" prefix means the entry runs that class through runModal; anything else is
    // compared with docked().
    QTest::addColumn<QString>("opens"); // docked class, "page", or "modal:" + class
    QTest::addColumn<QString>("refusal");
    const QString card = QStringLiteral("没有权限,请与系统管理员联系!");
    // The card and ticket refusals differ only in the mark after "没有权限", so each row names the
    // text its entry must show word for word.
    const QString ticket = QStringLiteral("没有权限!请与系统管理员联系!");
    QTest::newRow("pre-issue") << "btnYuFaKa" << 42 << "modal:TFrmHY_TiQianYuFaKa" << card;
    QTest::newRow("activation") << "ActDKFK" << 43 << "modal:TFrmHY_QianTaiDkFk" << card;
    QTest::newRow("stored-value cards") << "RzGroup1Items1" << 800 << "TFrmHY_Member" << card;
    QTest::newRow("sub-cards") << "RzGroup1Items2" << 801 << "TFrmHY_AttachCard" << card;
    QTest::newRow("points cards") << "RzGroup1Items3" << 804 << "TFrmHY_JFAgioCard" << card;
    QTest::newRow("count cards") << "RzGroup1Items4" << 808 << "TFrmHY_JiCiCard" << card;
    // Two entries share 808, so one grant of 808 opens both the count and the time-period cards.
    QTest::newRow("time-period cards share 808") << "RzGroup1Items5" << 808 << "TFrmHY_ShiDuanCard" << card;
    QTest::newRow("recharges") << "RzGroup1Items6" << 802 << "TFrmHY_AddMoney" << card;
    QTest::newRow("lost and points") << "RzGroup1Items7" << 806 << "TFrmHY_CardAssistant" << card;
    QTest::newRow("on-account clients") << "RzGroup1Items8" << 805 << "TFrmHY_Guazhang" << card;
    QTest::newRow("base data") << "RzGroup1Items9" << 803 << "TFrmHY_Other" << card;
    QTest::newRow("ticket types") << "RzGroup2Items0" << 880 << "TFrmTP_TaoPiaoType" << ticket;
    QTest::newRow("tickets") << "RzGroup2Items1" << 881 << "TFrmTP_TaoPiao" << ticket;
    QTest::newRow("coupon types") << "RzGroup2Items2" << 882 << "TFrmTP_TaoQuanType" << ticket;
    QTest::newRow("coupons") << "RzGroup2Items3" << 883 << "TFrmTP_TaoQuan" << ticket;
    QTest::newRow("ticket analysis") << "RzGroup2Items4" << 884 << "TFrmTP_TaoPiaoChaXun" << ticket;
}

// Without its right an entry says so (a warning titled "提示") and opens
// nothing; with it the entry opens its window.
void tst_MembersMenu::rights()
{
    QFETCH(QString, entry);
    QFETCH(int, right);
    QFETCH(QString, opens);
    QFETCH(QString, refusal);
    Desk d;
    auto m = d.menu(*d.ws.ctx);
    // The Desk's default employee holds no right, so this first click must give exactly the row's
    // refusal and open nothing.
    m->entry(entry)->click();
    QCOMPARE(d.ws.prompter.texts(), QStringList{refusal});
    QCOMPARE(d.ws.prompter.shown.first().icon, Prompter::Icon::Warning);
    QCOMPARE(d.ws.prompter.shown.first().title, QStringLiteral("提示"));
    QVERIFY(!m->dockedForm());
    QVERIFY(d.modal.isEmpty());

    d.grant(right);
    // Cleared so the next comparison sees only what the second click produced.
    d.ws.prompter.clear();
    m->entry(entry)->click();
    if (opens.startsWith(QLatin1String("modal:"))) {
        // mid(6) cuts the six characters of "modal:", so "modal:TFrmHY_QianTaiDkFk" is compared as
        // "TFrmHY_QianTaiDkFk".
        QCOMPARE(d.modal, QStringList{opens.mid(6)});
        QVERIFY(!m->dockedForm());
    } else {
        QCOMPARE(docked(m.get()), opens);
        QVERIFY(d.modal.isEmpty());
    }
    if (opens == QLatin1String("page")) {
        auto *label = m->dockedForm()->findChild<QLabel *>(QStringLiteral("lblMessage"));
        // A page must name its entry: the caption minus its two-character "* " prefix, so "*
        // 充值卡管理" must appear as "充值卡管理".
        QVERIFY(label && label->text().contains(m->entry(entry)->text().mid(2)));
    }
}

// With the head office unreachable, every card entry and both pre-issue
// entries refuse with the network message before the right is looked at;
// base data and the ticket entries still go on to their rights.
void tst_MembersMenu::headOfficeFirst()
{
    Desk d(QStringLiteral("001"));
    const IniFile ini(iniPath());
    if (driverUnderTest() == DbDriver::Sqlite)
        ini.write(QStringLiteral("ZongDian"), QStringLiteral("dbname"), d.t.dir() + QStringLiteral("/missing/dir/zd.db"));
    else
        ini.write(QStringLiteral("ZongDian"), QStringLiteral("dbname"), QStringLiteral("lumba_no_such_database"));
    ScriptedPrompter prompter;
    FixedClock clock;
    AppContext ctx(prompter, clock);
    ctx.modules = testModules();
    QCOMPARE(runStartup(ctx, {}), StartupResult::Ready);
    // The cashier holds none of the menu's rights.
    ctx.session.setRow(*ctx.db().row(QStringLiteral("SELECT a.*, c.HotelName, c.HotelHpCode FROM Sys_Account a "
                                                    "JOIN HR_Corp c ON c.HotelID = a.HotelID WHERE a.EmployeSN = '002'")));
    auto m = d.menu(ctx);
    QVERIFY(!ctx.PubDM.ZdAdoConn().isOpen());
    // The ten entries are both pre-issue entries and card entries Items1 to Items8. Base data
    // (Items9) is checked apart below.
    for (const QString entry : {"btnYuFaKa", "ActDKFK", "RzGroup1Items1", "RzGroup1Items2", "RzGroup1Items3", "RzGroup1Items4",
                                "RzGroup1Items5", "RzGroup1Items6", "RzGroup1Items7", "RzGroup1Items8"}) {
        prompter.clear();
        m->entry(entry)->click();
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("网络问题,不能连接总店数据库!")});
        // Information, not the Warning icon the rights refusal uses, which tells the network
        // message apart from a refusal.
        QCOMPARE(prompter.shown.first().icon, Prompter::Icon::Information);
    }
    QVERIFY(!m->dockedForm());
    QVERIFY(d.modal.isEmpty());
    for (const QString entry : {"RzGroup1Items9", "RzGroup2Items0", "RzGroup2Items4"}) {
        prompter.clear();
        m->entry(entry)->click();
        QCOMPARE(prompter.shown.size(), 1);
        // Checking the prefix alone accepts both the card and the ticket refusal texts.
        QVERIFY2(prompter.last().startsWith(QStringLiteral("没有权限")), qPrintable(prompter.last()));
    }
    // The administrator opens them.
    ctx.session.setRow(*ctx.db().row(QStringLiteral("SELECT a.*, c.HotelName, c.HotelHpCode FROM Sys_Account a "
                                                    "JOIN HR_Corp c ON c.HotelID = a.HotelID WHERE a.EmployeSN = '001'")));
    prompter.clear();
    // No grant is made here. The administrator's own rights open the entry, and a second entry
    // then replaces the first in the dock.
    m->entry(QStringLiteral("RzGroup2Items1"))->click();
    QCOMPARE(docked(m.get()), QStringLiteral("TFrmTP_TaoPiao"));
    m->entry(QStringLiteral("RzGroup1Items9"))->click();
    QCOMPARE(docked(m.get()), QStringLiteral("TFrmHY_Other"));
}

void tst_MembersMenu::dockedEntryGivesFreshWindow()
{
    Desk d(QStringLiteral("001"));
    auto m = d.menu(*d.ws.ctx);
    m->entry(QStringLiteral("RzGroup1Items1"))->click();
    QPointer<QWidget> first = m->dockedForm();
    QVERIFY(first);
    // The filter text makes the first window differ from a fresh one, so an empty field afterwards
    // shows the window was rebuilt rather than reused.
    qobject_cast<CardListWindow *>(first.data())->EdtCardCode->setText(QStringLiteral("张"));
    m->entry(QStringLiteral("RzGroup1Items1"))->click();
    // QPointer clears only when its object is destroyed, so the old window must be gone by the
    // time click() returns.
    QVERIFY(!first);
    auto *again = qobject_cast<CardListWindow *>(m->dockedForm());
    QVERIFY(again);
    QVERIFY(again->EdtCardCode->text().isEmpty());
    QCOMPARE(again->shownCount(), 4);
    // Another entry replaces it.
    QPointer<QWidget> list = m->dockedForm();
    m->entry(QStringLiteral("RzGroup1Items8"))->click();
    QVERIFY(!list);
    QCOMPARE(docked(m.get()), QStringLiteral("TFrmHY_Guazhang"));
}

void tst_MembersMenu::exitClosesOnPress()
{
    Desk d;
    auto m = d.menu(*d.ws.ctx);
    QVERIFY(m->isVisible());
    // A press alone, with no release, must already hide the menu.
    QTest::mousePress(m->entry(QStringLiteral("btnExit")), Qt::LeftButton);
    QVERIFY(!m->isVisible());
}

void tst_MembersMenu::mainWindowOpensIt()
{
    Desk d;
    const WindowDescriptor *w = d.ws.ctx->windows().descriptor(QStringLiteral("TFrmHY_MemberIndex"));
    QVERIFY(w && w->factory);
    QCOMPARE(w->area, QStringLiteral("members"));
    // Built with no parent, the way the main window's registry creates it; the unique_ptr deletes
    // it at the end.
    std::unique_ptr<QWidget> menu(w->factory(*d.ws.ctx, nullptr));
    QVERIFY(qobject_cast<TFrmHY_MemberIndex *>(menu.get()));
}

void tst_MembersMenu::looks()
{
    Desk d(QStringLiteral("001"));
    auto m = d.menu(*d.ws.ctx);
    // Opens a docked list first, so both the size check and the picture include one.
    m->entry(QStringLiteral("RzGroup1Items1"))->click();
    m->resize(1024, 768);
    // The minimum size hint, not the current size, must fit a 1024 x 768 screen.
    QVERIFY(m->minimumSizeHint().width() <= 1024 && m->minimumSizeHint().height() <= 768);
    lookAtScreen(m.get(), QStringLiteral("TFrmHY_MemberIndex"));
}

// On a 768-line screen the bar does not hold its twenty entries: the
// groups fold so that every header and the open group stay in sight
// without scrolling; with room enough every group stands open again.
void tst_MembersMenu::groupsFoldToFitTheScreen()
{
    Desk d(QStringLiteral("001"));
    auto m = d.menu(*d.ws.ctx);
    // The twenty items are seventeen entries and three group headers. The checks below expect a
    // height of 627 to be too short to show them all open.
    m->resize(1024, 627);
    QVERIFY(QTest::qWaitForWindowExposed(m.get()));
    // Lets the layout and the folding settle before anything is measured.
    QCoreApplication::processEvents();
    auto *scroll = m->findChild<QScrollArea *>(QStringLiteral("LeftScroll"));
    QVERIFY(scroll);
    auto inSight = [&](QWidget *w) {
        return w->isVisible() && w->mapTo(scroll->widget(), QPoint(0, w->height())).y() <= scroll->viewport()->height();
    };
    QVERIFY(!scroll->verticalScrollBar()->isVisible());
    QToolButton *cards = m->group(QStringLiteral("卡类管理"));
    QToolButton *tickets = m->group(QStringLiteral("套票券销售"));
    for (QToolButton *g : {m->group(QStringLiteral("预发卡")), cards, tickets})
        QVERIFY(inSight(g));
    QVERIFY(inSight(m->entry(QStringLiteral("btnYuFaKa"))));
    // At first only the first group is open; the ticket group is folded.
    QVERIFY(!m->entry(QStringLiteral("RzGroup2Items1"))->isVisible());

    // Opening the ticket group folds the others; its entries come in sight.
    tickets->click();
    QCoreApplication::processEvents();
    QVERIFY(inSight(m->entry(QStringLiteral("RzGroup2Items1"))));
    QVERIFY(inSight(m->entry(QStringLiteral("RzGroup2Items4"))));
    QVERIFY(!m->entry(QStringLiteral("btnYuFaKa"))->isVisible());
    QVERIFY(!scroll->verticalScrollBar()->isVisible());
    // Opening the card group must in turn fold the ticket group.
    cards->click();
    QCoreApplication::processEvents();
    QVERIFY(inSight(m->entry(QStringLiteral("RzGroup1Items9"))));
    QVERIFY(!m->entry(QStringLiteral("RzGroup2Items1"))->isVisible());

    // At a height of 1000, one entry from each group must be visible at once.
    m->resize(1024, 1000);
    QCoreApplication::processEvents();
    for (const QString &name : {QStringLiteral("btnYuFaKa"), QStringLiteral("RzGroup1Items9"), QStringLiteral("RzGroup2Items4")})
        QVERIFY2(inSight(m->entry(name)), qPrintable(name));
}

// Builds the application object and runs the private slots in declaration order, with initTestCase
// first.
QTEST_MAIN(tst_MembersMenu)
#include "tst_membersmenu.moc"
