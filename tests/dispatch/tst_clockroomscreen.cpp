// The clock-room screen on the sample store: what its lists show, the
// letter keys and the technician-number field, the refresh pause, the
// timers' periods, rights, and the actions that open the line dialogs, the
// quick order and the cancel.
#include "core/DataModules.h"
#include "apps/LumbaNet/LumbaMainWindow.h"
#include "apps/LumbaNet/MainWindowActions.h"
#include "core/Module.h"
#include "core/ui/BillWindows.h"
#include "core/ui/CodeEdMlt.h"
#include "core/ui/TouchStyle.h"
#include "dispatch/QueueKinds.h"
#include "dispatch/ServiceClock.h"
#include "dispatch/WaiterPlate.h"
#include "dispatch/ui/ServiceLineDialogs.h"
#include "dispatch/ui/UntMz_WaiterConsole.h"
#include "tests/dispatch/ServiceLineFixture.h"
#include "tests/fixtures/SampleDispatch.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/fixtures/ScreenLook.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace lumba;
using namespace lumba::dispatch;
using namespace lumba::test;

namespace {

// Records what the console asked of the line dialogs.
class FakeLineDialogs : public ServiceLineDialogs
{
public:
    QString chooseTechnician(AppContext &ctx, QWidget *, orders::OrderLine &line, bool pastEntry,
                             std::optional<TechnicianClaim> *) override
    {
        calls << QStringLiteral("choose:") + line.BuyItemLsh + (pastEntry ? QStringLiteral(":past") : QString());
        // The choice writes the line itself.
        if (!technician.isEmpty()) {
            line.WaiterCode = technician;
            ctx.db().exec(QStringLiteral("UPDATE CY_BuyDish SET WaiterCode = ? WHERE BuyItemLsh = ?"),
                          {technician, line.BuyItemLsh});
        }
        return technician.isEmpty() ? QStringLiteral("n") : QStringLiteral("y");
    }
    bool changeShiftKind(AppContext &, QWidget *, orders::OrderLine &line) override
    {
        calls << QStringLiteral("kind:") + line.BuyItemLsh;
        return false;
    }
    bool changeServiceItem(AppContext &, QWidget *, orders::OrderLine &line) override
    {
        calls << QStringLiteral("item:") + line.BuyItemLsh;
        return false;
    }
    QString addTime(AppContext &ctx, QWidget *, orders::OrderLine &line) override
    {
        calls << QStringLiteral("add:") + line.ParentBuyItemSN;
        if (!confirmAddTime)
            return QStringLiteral("n");
        return confirmAddClockLine(line).isEmpty() ? QStringLiteral("y") : QStringLiteral("n");
    }
    bool changeTime(AppContext &, QWidget *, orders::OrderLine &line, TimeKind kind) override
    {
        calls << QStringLiteral("time:%1:").arg(kind == TimeKind::Start ? QStringLiteral("start") : QStringLiteral("end"))
                     + line.BuyItemLsh;
        return false;
    }
    QStringList calls;
    QString technician;
    bool confirmAddTime = true;
};

class FakeQuickOrder : public QuickOrderOpener
{
public:
    QString openQuickOrder(AppContext &, QWidget *, const QString &kindCode) override
    {
        kinds << kindCode;
        return QStringLiteral("y");
    }
    QStringList kinds;
};

// Stands in for the front desk's transfer: records the line and, when it
// "moves" it, changes its place as a transfer to another hand would.
class FakeLineTransfer : public LineTransferOpener
{
public:
    QString openLineTransfer(AppContext &ctx, QWidget *, const QString &buyItemLsh) override
    {
        keys << buyItemLsh;
        if (!moveTo.isEmpty())
            ctx.db().exec(QStringLiteral("UPDATE CY_BuyDish SET RoomDetailName = ? WHERE BuyItemLsh = ?"), {moveTo, buyItemLsh});
        return moveTo.isEmpty() ? QStringLiteral("n") : QStringLiteral("y");
    }
    QStringList keys;
    QString moveTo;
};

} // namespace

class TestClockRoomScreen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { applyTouchStyle(*qApp); }
    void init();
    void cleanup();

    void registeredAndOpensOnTheSample();
    void mainWindowButtonOpensIt();
    void timerPeriods_data();
    void timerPeriods();
    void codeFieldKeepsNumbersAndRunsLetters();
    void lettersTypeIntoTheQueueField();
    void enterLocatesAndPausesRefresh();
    void listKeysAndRefusals();
    void rightsOfTheToolBar();
    void chooseTechnicianPostsTheLine();
    void kindAndItemDialogs();
    void quickOrder();
    void transferOpensTheFrontDesksDialog();
    void cancelWithReason();
    void startClockAt2320();
    void startTimedItemAsTheOrderWindowDoes();
    void endClock();
    void changeStartOpensTheTimeDialog();
    void addClock_data();
    void addClock();
    void pictures();

private:
    std::unique_ptr<TFrmMz_WaiterConsole> openConsole();
    QString addRunning(const QString &code, bool started, const QString &room = QStringLiteral("A01床"));

    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Workstation> m_ws;
    SampleDispatch m_sample;
    std::shared_ptr<FakeLineDialogs> m_dialogs;
};

void TestClockRoomScreen::init()
{
    LUMBA_REQUIRE_DB();
    m_db = std::make_unique<TestDb>();
    m_ws = std::make_unique<Workstation>(*m_db);
    m_ws->loginAs(QStringLiteral("001"));
    m_sample = addSampleDispatch(m_ws->db(), m_ws->clock.today());
    m_dialogs = std::make_shared<FakeLineDialogs>();
    m_ws->ctx->modules.services().provide<ServiceLineDialogs>(m_dialogs);
}

void TestClockRoomScreen::cleanup()
{
    m_ws.reset();
    m_db.reset();
}

QString TestClockRoomScreen::addRunning(const QString &code, bool started, const QString &room)
{
    ServiceLineSeed s;
    s.WaiterCode = code;
    s.Status = QStringLiteral("1");
    s.RoomDetailName = room;
    s.BuyDishDate = s.BusinessDate = m_ws->clock.today().toString(Qt::ISODate);
    s.WaiterPzTime = QStringLiteral("09:40");
    s.WaiterQiZhongFlag = started ? QStringLiteral("y") : QStringLiteral("n");
    s.SvrStartTime = started ? QStringLiteral("09:45") : QStringLiteral("00:00");
    s.SvrEndTime = started ? QStringLiteral("10:45") : QStringLiteral("00:00");
    const QString key = addServiceLine(m_ws->db(), s);
    m_ws->db().exec(QStringLiteral("UPDATE CY_BuyDish SET WaiterGroupID = ? WHERE BuyItemLsh = ?"), {m_sample.footQueue, key});
    return key;
}

std::unique_ptr<TFrmMz_WaiterConsole> TestClockRoomScreen::openConsole()
{
    auto c = std::make_unique<TFrmMz_WaiterConsole>(*m_ws->ctx);
    c->setAttribute(Qt::WA_DeleteOnClose, false);
    c->runModal = [](QWidget *) { return 0; };
    c->show();
    QApplication::setActiveWindow(c.get());
    return c;
}

void TestClockRoomScreen::registeredAndOpensOnTheSample()
{
    QVERIFY(m_ws->ctx->windows().contains(QStringLiteral("TFrmMz_WaiterConsole")));
    std::unique_ptr<QWidget> made(m_ws->ctx->windows().find(QStringLiteral("TFrmMz_WaiterConsole"))(*m_ws->ctx, nullptr));
    QCOMPARE(made->objectName(), QStringLiteral("FrmMz_WaiterConsole"));
    QCOMPARE(made->windowTitle(), QStringLiteral("上钟控制"));

    const QString started = addRunning(QStringLiteral("101"), true);
    const QString waiting = addRunning(QStringLiteral("102"), false, QStringLiteral("A02床"));
    auto c = openConsole();
    QVERIFY(c->isRefreshOn);
    QCOMPARE(c->CurrentList, ClockRoomList::BeforeAlert);
    QCOMPARE(c->EdtWaiterGroupName->text(), QStringLiteral("足疗"));
    QCOMPARE(c->mdlIdleWaiters->rowCount(), 5);
    QCOMPARE(c->mdlBeforeAlert->rowCount(), 2);
    QCOMPARE(c->mdlBeforeAlert->row(0).BuyItemLsh, waiting); // unstarted first
    QCOMPARE(c->mdlBeforeAlert->row(1).BuyItemLsh, started);
    const QAbstractItemModel *m = c->mdlBeforeAlert;
    QCOMPARE(m->headerData(6, Qt::Horizontal).toString(), QStringLiteral("余时"));
    QCOMPARE(m->index(1, 0).data().toString(), QStringLiteral("2"));
    QCOMPARE(m->index(1, 6).data().toString(), QStringLiteral("45")); // 10:00, started 09:45 for 60
    QCOMPARE(m->index(1, 8).data().toString(), QStringLiteral("5"));  // sent 09:40, started 09:45
    QCOMPARE(m->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::green));
    QVERIFY(!m->index(1, 0).data(Qt::BackgroundRole).isValid());
    QCOMPARE(c->gbBeforeAlert->title(), QStringLiteral("[B]提醒前    刷新：[F4]提醒前 [F5]待确认 [F8]空闲技师与预约技师"));
    QCOMPARE(c->toolButton(QLatin1Char('E'))->text(), QStringLiteral("[E] 起钟"));
    QCOMPARE(c->toolButton(QLatin1Char('+'))->text(), QStringLiteral("[+] 下单派工"));
}

void TestClockRoomScreen::mainWindowButtonOpensIt()
{
    const MainButton *b = findMainButton(QStringLiteral("btnShiftControl"));
    QVERIFY(b);
    QCOMPARE(b->caption, QStringLiteral("上钟控制"));
    TFrmLumbaQianTaiNet main(*m_ws->ctx, m_ws->ctx->windows());
    main.show();
    main.buttonAction(QStringLiteral("btnShiftControl"))->trigger();
    QVERIFY(m_ws->prompter.shown.isEmpty());
    auto *console = qobject_cast<TFrmMz_WaiterConsole *>(main.currentChild());
    QVERIFY(console);
    QVERIFY(console->isVisible());
    QCOMPARE(console->EdtWaiterGroupName->text(), QStringLiteral("足疗"));
}

void TestClockRoomScreen::timerPeriods_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("ms");
    QTest::newRow("zero") << 0 << 60000;
    QTest::newRow("negative") << -3 << 60000;
    QTest::newRow("fifteen") << 15 << 15000;
}

void TestClockRoomScreen::timerPeriods()
{
    QFETCH(int, seconds);
    QFETCH(int, ms);
    m_ws->ctx->Mz_Dm->qrySys_LocalConfig.setValue(QStringLiteral("WorkWaiterRoomSxPl"), seconds);
    m_ws->ctx->Mz_Dm->qrySys_LocalConfig.setValue(QStringLiteral("NullWaiterRoomSxPl"), seconds);
    auto c = openConsole();
    QCOMPARE(c->ShiftWaiterRoomTimerAlert->interval(), ms);
    QCOMPARE(c->NullWaiterRoomTimerAlert->interval(), ms);
    QVERIFY(c->ShiftWaiterRoomTimerAlert->isActive());
}

void TestClockRoomScreen::codeFieldKeepsNumbersAndRunsLetters()
{
    addRunning(QStringLiteral("101"), true);
    auto c = openConsole();
    c->EdtWaiterCode->setFocus();
    // "a" is no command: the field keeps 12 and nothing runs.
    QTest::keyClicks(c->EdtWaiterCode, QStringLiteral("12a"));
    QCOMPARE(c->EdtWaiterCode->text(), QStringLiteral("12"));
    QVERIFY(m_ws->prompter.shown.isEmpty());
    // "e" starts the clock of the selected line (at opening the first
    // row): here already started.
    QCOMPARE(c->SelectedItemLsh, c->mdlBeforeAlert->row(0).BuyItemLsh);
    QTest::keyClick(c->EdtWaiterCode, Qt::Key_E);
    QCOMPARE(c->EdtWaiterCode->text(), QStringLiteral("12"));
    QCOMPARE(m_ws->prompter.texts(), QStringList{QStringLiteral("所选项目已起钟,不能操作!")});
    // Pasted letters and keypad operators go too.
    c->EdtWaiterCode->clear();
    c->EdtWaiterCode->setFocus();
    c->EdtWaiterCode->insert(QStringLiteral("1*0x1"));
    emit c->EdtWaiterCode->textEdited(c->EdtWaiterCode->text());
    QCOMPARE(c->EdtWaiterCode->text(), QStringLiteral("101"));
}

void TestClockRoomScreen::lettersTypeIntoTheQueueField()
{
    auto c = openConsole();
    c->EdtWaiterGroupName->setFocus();
    QVERIFY(!c->isRefreshOn); // paused while the queue field has the focus
    QTest::keyClicks(c->EdtWaiterGroupName, QStringLiteral("ge"));
    QVERIFY(c->EdtWaiterGroupName->text().endsWith(QStringLiteral("ge")));
    QVERIFY(m_ws->prompter.shown.isEmpty());
    c->EdtWaiterCode->setFocus();
    QVERIFY(c->isRefreshOn);
}

void TestClockRoomScreen::enterLocatesAndPausesRefresh()
{
    addRunning(QStringLiteral("101"), true);
    const QString second = addRunning(QStringLiteral("103"), true, QStringLiteral("A03床"));
    auto c = openConsole();
    c->EdtWaiterCode->setFocus();
    QTest::keyClicks(c->EdtWaiterCode, QStringLiteral("103"));
    QTest::keyClick(c->EdtWaiterCode, Qt::Key_Return);
    QCOMPARE(c->EdtWaiterCode->text(), QString());
    QCOMPARE(c->SelectedItemLsh, second);
    QVERIFY(!c->isRefreshOn);
    // The lists stand still until F4.
    addRunning(QStringLiteral("104"), false);
    c->RefreshLineLists(); // what the timer runs
    QCOMPARE(c->mdlBeforeAlert->rowCount(), 2);
    QTest::keyClick(c->EdtWaiterCode, Qt::Key_F4);
    QVERIFY(c->isRefreshOn);
    QCOMPARE(c->mdlBeforeAlert->rowCount(), 3);
    QCOMPARE(c->SelectedItemLsh, second); // the located line stays selected
}

void TestClockRoomScreen::listKeysAndRefusals()
{
    const QString line = addRunning(QStringLiteral("101"), true);
    m_ws->db().exec(QStringLiteral("UPDATE CY_BuyDish SET isPopAlertFlg = 'y' WHERE BuyItemLsh = ?"), {line});
    m_ws->clock.set(QDateTime(m_ws->clock.today(), QTime(11, 0)));
    auto c = openConsole();
    QCOMPARE(c->mdlTimeUp->rowCount(), 1);
    QTest::keyClick(c->EdtWaiterCode, Qt::Key_D);
    QCOMPARE(c->CurrentList, ClockRoomList::TimeUp);
    QTest::keyClick(c->grdTimeUp, Qt::Key_E);
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("已到钟,不能起钟!"));
    // The action gave the focus back to the before-alert list.
    QCOMPARE(c->CurrentList, ClockRoomList::BeforeAlert);
    QTest::keyClick(c->EdtWaiterCode, Qt::Key_D);
    QTest::keyClick(c->grdTimeUp, Qt::Key_O);
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("只有提醒前的项目才能取消!"));
    // The before-alert list is empty.
    QTest::keyClick(c->EdtWaiterCode, Qt::Key_B);
    QCOMPARE(c->CurrentList, ClockRoomList::BeforeAlert);
    QTest::keyClick(c->grdBeforeAlert, Qt::Key_I);
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("提醒前表格记录为空,不能操作!"));
    // The alerted list is empty: E does nothing there.
    QTest::keyClick(c->EdtWaiterCode, Qt::Key_C);
    m_ws->prompter.clear();
    QTest::keyClick(c->grdAlerted, Qt::Key_E);
    QVERIFY(m_ws->prompter.shown.isEmpty());
    QVERIFY(c->isRefreshOn); // set again after the action
    // Esc closes.
    QTest::keyClick(c->EdtWaiterCode, Qt::Key_Escape);
    QVERIFY(!c->isVisible());
}

void TestClockRoomScreen::rightsOfTheToolBar()
{
    addRunning(QStringLiteral("101"), true);
    m_ws->loginAs(QStringLiteral("002")); // 3, 4 and 5 only
    auto c = openConsole();
    c->SelectedItemLsh = c->mdlBeforeAlert->row(0).BuyItemLsh;
    c->toolButton(QLatin1Char('G'))->click();
    c->toolButton(QLatin1Char('I'))->click();
    c->toolButton(QLatin1Char('M'))->click();
    QCOMPARE(m_ws->prompter.texts(), (QStringList{QStringLiteral("没有权限!请与系统管理员联系!"),
                                                  QStringLiteral("没有权限,请与系统管理员联系!"),
                                                  QStringLiteral("没有权限!请与系统管理员联系!")}));
    QCOMPARE(m_ws->prompter.shown.first().icon, Prompter::Icon::Warning);
    QVERIFY(m_dialogs->calls.isEmpty());
}

void TestClockRoomScreen::chooseTechnicianPostsTheLine()
{
    const QString line = addRunning(QString(), false);
    auto c = openConsole();
    c->SelectedItemLsh = line;
    m_dialogs->technician = QStringLiteral("105");
    QTest::keyClick(c->EdtWaiterCode, Qt::Key_I);
    QCOMPARE(m_dialogs->calls, QStringList{QStringLiteral("choose:") + line});
    QCOMPARE(lineValue(m_ws->db(), line, QStringLiteral("WaiterCode")), QStringLiteral("105"));
    QCOMPARE(c->mdlBeforeAlert->row(0).WaiterCode, QStringLiteral("105"));
    QVERIFY(c->isRefreshOn);
}

void TestClockRoomScreen::kindAndItemDialogs()
{
    const QString line = addRunning(QStringLiteral("101"), true);
    auto c = openConsole();
    c->SelectedItemLsh = line;
    QTest::keyClick(c->EdtWaiterCode, Qt::Key_K);
    QTest::keyClick(c->EdtWaiterCode, Qt::Key_P);
    QCOMPARE(m_dialogs->calls, (QStringList{QStringLiteral("kind:") + line, QStringLiteral("item:") + line}));
    // Another row selected meanwhile: the refresh check refuses.
    addRunning(QStringLiteral("102"), false);
    QTest::keyClick(c->EdtWaiterCode, Qt::Key_F4);
    c->SelectedItemLsh = QStringLiteral("gone");
    QTest::keyClick(c->EdtWaiterCode, Qt::Key_K);
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("表格已被刷新,请重新选择!"));
    QCOMPARE(m_dialogs->calls.size(), 2);
}

void TestClockRoomScreen::quickOrder()
{
    auto c = openConsole();
    // The front desk provides the quick order; a fake stands in for its window.
    QVERIFY(m_ws->ctx->services().find<QuickOrderOpener>());
    auto opener = std::make_shared<FakeQuickOrder>();
    m_ws->ctx->modules.services().provide<QuickOrderOpener>(opener);
    addRunning(QStringLiteral("101"), false);
    QTest::keyClick(c->EdtWaiterCode, Qt::Key_Plus);
    QCOMPARE(opener->kinds, QStringList{QStringLiteral("ZF")});
    QCOMPARE(c->mdlBeforeAlert->rowCount(), 1); // reloaded after the order
}

void TestClockRoomScreen::transferOpensTheFrontDesksDialog()
{
    const QString line = addRunning(QStringLiteral("101"), true);
    m_ws->db().exec(QStringLiteral("UPDATE CY_BuyDish SET DishCardSn = '8808' WHERE BuyItemLsh = ?"), {line});
    auto c = openConsole();
    // The front desk provides the transfer: its dialog opens on the line
    // and the hand it stands on; leaving it changes nothing.
    QVERIFY(m_ws->ctx->services().find<LineTransferOpener>());
    QString dish, memo;
    QTimer::singleShot(0, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        dish = dialog->findChild<QLabel *>(QStringLiteral("lblDishName"))->text();
        memo = dialog->findChild<QPlainTextEdit *>(QStringLiteral("EdtMemo"))->toPlainText();
        dialog->findChild<QPushButton *>(QStringLiteral("btnClose"))->click();
    });
    QTest::keyClick(c->EdtWaiterCode, Qt::Key_Z);
    QCOMPARE(dish, lineValue(m_ws->db(), line, QStringLiteral("DishName")));
    QCOMPARE(memo, QStringLiteral("当前位置:A01床 卡单号8808"));
    QCOMPARE(c->ActionResult, QStringLiteral("n"));
    QCOMPARE(c->focusWidget(), c->EdtWaiterCode);

    // A line moved elsewhere shows at once where it went.
    auto opener = std::make_shared<FakeLineTransfer>();
    opener->moveTo = QStringLiteral("B02床");
    m_ws->ctx->modules.services().provide<LineTransferOpener>(opener);
    QTest::keyClick(c->EdtWaiterCode, Qt::Key_Z);
    QCOMPARE(opener->keys, QStringList{line});
    QCOMPARE(c->mdlBeforeAlert->row(0).RoomDetailName, QStringLiteral("B02床"));

    // A settled line is refused before any dialog.
    m_ws->db().exec(QStringLiteral("UPDATE CY_BuyDish SET isCheckOut = 'y' WHERE BuyItemLsh = ?"), {line});
    QTest::keyClick(c->EdtWaiterCode, Qt::Key_Z);
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("所选项目已经结帐,不能转牌!"));
    QCOMPARE(opener->keys.size(), 1);
}

void TestClockRoomScreen::cancelWithReason()
{
    m_ws->db().exec(QStringLiteral("UPDATE SN_config SET isItemCancelAudit = 'y', isItemCancel = 'y'"));
    const QString line = addRunning(QStringLiteral("101"), false);
    m_ws->db().exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 1, SvrShift = '轮钟' WHERE WaiterCode = '101'"));
    auto c = openConsole();
    c->SelectedItemLsh = line;
    // Abandoning the reason leaves the line.
    QStringList asked;
    c->AskCancelReason = [&] {
        asked << QStringLiteral("reason");
        return QStringLiteral("n");
    };
    c->AskAuditOperator = [&] {
        asked << QStringLiteral("supervisor");
        return AuditOutcome{};
    };
    QTest::keyClick(c->EdtWaiterCode, Qt::Key_O);
    QCOMPARE(asked, QStringList{QStringLiteral("reason")}); // unstarted: free, reason asked
    QCOMPARE(lineValue(m_ws->db(), line, QStringLiteral("isCancel")), QStringLiteral("n"));
    c->AskCancelReason = [] { return QStringLiteral("客人不要了"); };
    QTest::keyClick(c->EdtWaiterCode, Qt::Key_O);
    QCOMPARE(lineValue(m_ws->db(), line, QStringLiteral("isCancel")), QStringLiteral("y"));
    QCOMPARE(lineValue(m_ws->db(), line, QStringLiteral("KeyAuditMemo")), QStringLiteral("客人不要了"));
    QCOMPARE(lineValue(m_ws->db(), line, QStringLiteral("KeyAuditOperator")), m_ws->ctx->session.employeName());
    QCOMPARE(c->mdlBeforeAlert->rowCount(), 0);
    QCOMPARE(c->EdtWaiterCode, QApplication::focusWidget());
    QCOMPARE(readPlate(m_ws->db(), m_sample.footQueue, QStringLiteral("101"))->SvrStatus, WaiterSvrStatus::Idle);
}

void TestClockRoomScreen::startClockAt2320()
{
    const QString line = addRunning(QStringLiteral("101"), false);
    m_ws->db().exec(QStringLiteral("UPDATE CY_BuyDish SET TimeMuch = 45, Number = 2, BuyDishDate = '2024-03-04' WHERE BuyItemLsh = ?"),
                    {line});
    m_ws->clock.set(QDateTime(m_ws->clock.today(), QTime(23, 20)));
    auto c = openConsole();
    QCOMPARE(c->SelectedItemLsh, line);
    QTest::keyClick(c->EdtWaiterCode, Qt::Key_E);
    QVERIFY2(m_ws->prompter.shown.isEmpty(), qPrintable(m_ws->prompter.last()));
    QCOMPARE(lineValue(m_ws->db(), line, QStringLiteral("WaiterQiZhongFlag")), QStringLiteral("y"));
    QCOMPARE(lineValue(m_ws->db(), line, QStringLiteral("SvrStartTime")), QStringLiteral("23:20"));
    QCOMPARE(lineValue(m_ws->db(), line, QStringLiteral("SvrEndTime")), QStringLiteral("00:50"));
    QCOMPARE(lineValue(m_ws->db(), line, QStringLiteral("BuyDishDate")), m_ws->clock.today().toString(Qt::ISODate));
    QCOMPARE(readPlate(m_ws->db(), m_sample.footQueue, QStringLiteral("101"))->SvrTime, QStringLiteral("23:20-00:50"));
    QCOMPARE(c->mdlBeforeAlert->row(0).SvrStartTime, QStringLiteral("23:20"));
    // A second E refuses: started.
    QTest::keyClick(c->EdtWaiterCode, Qt::Key_E);
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("所选项目已起钟,不能操作!"));
}

void TestClockRoomScreen::startTimedItemAsTheOrderWindowDoes()
{
    // A room priced by time that is served by a technician of the rotation:
    // its clock starts as at the order window, priced from its start.
    const QString line = addRunning(QStringLiteral("101"), false);
    m_ws->db().exec(QStringLiteral("UPDATE CY_BuyDish SET DishTypeFlag = 'TIM', TimeMuch = 0 WHERE BuyItemLsh = ?"), {line});
    m_ws->clock.set(QDateTime(m_ws->clock.today(), QTime(21, 5)));
    auto c = openConsole();
    QTest::keyClick(c->EdtWaiterCode, Qt::Key_E);
    QVERIFY2(m_ws->prompter.shown.isEmpty(), qPrintable(m_ws->prompter.last()));
    QCOMPARE(lineValue(m_ws->db(), line, QStringLiteral("Status")), QStringLiteral("77"));
    QCOMPARE(lineValue(m_ws->db(), line, QStringLiteral("SvrStartTime")), QStringLiteral("21:05"));
    QCOMPARE(lineValue(m_ws->db(), line, QStringLiteral("WaiterQiZhongFlag")), QStringLiteral("y"));
    // It runs until the order window stops it: the clock room lists running services only.
    QCOMPARE(c->mdlBeforeAlert->rowCount(), 0);
}

void TestClockRoomScreen::endClock()
{
    const QString line = addRunning(QStringLiteral("101"), true);
    m_ws->db().exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 1, SvrShift = '轮钟' WHERE WaiterCode = '101'"));
    m_ws->clock.set(QDateTime(m_ws->clock.today(), QTime(10, 40)));
    auto c = openConsole();
    QTest::keyClick(c->EdtWaiterCode, Qt::Key_G);
    QVERIFY2(m_ws->prompter.shown.isEmpty(), qPrintable(m_ws->prompter.last()));
    QCOMPARE(lineValue(m_ws->db(), line, QStringLiteral("Status")), QStringLiteral("2"));
    QCOMPARE(lineValue(m_ws->db(), line, QStringLiteral("Memo")), QStringLiteral("落钟"));
    QCOMPARE(lineValue(m_ws->db(), line, QStringLiteral("SvrEndTime")), QStringLiteral("10:40"));
    QCOMPARE(lineValue(m_ws->db(), line, QStringLiteral("WaiterBanCiID")), m_ws->clock.today().toString(Qt::ISODate));
    QCOMPARE(readPlate(m_ws->db(), m_sample.footQueue, QStringLiteral("101"))->SvrStatus, WaiterSvrStatus::Idle);
    QCOMPARE(c->mdlBeforeAlert->rowCount(), 0);
}

void TestClockRoomScreen::changeStartOpensTheTimeDialog()
{
    const QString line = addRunning(QStringLiteral("101"), true);
    auto c = openConsole();
    QTest::keyClick(c->EdtWaiterCode, Qt::Key_F);
    QCOMPARE(m_dialogs->calls, QStringList{QStringLiteral("time:start:") + line});
}

void TestClockRoomScreen::addClock_data()
{
    QTest::addColumn<bool>("parentEnded");
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("running parent") << false << true;
    QTest::newRow("parent ended meanwhile") << true << true;
    QTest::newRow("dialog cancelled") << false << false;
}

void TestClockRoomScreen::addClock()
{
    QFETCH(bool, parentEnded);
    QFETCH(bool, confirmed);
    // 103 serving a 场内留牌 foot line at A01 of an open hand.
    const QString parent = addRunning(QStringLiteral("103"), true);
    Db &db = m_ws->db();
    db.exec(QStringLiteral("UPDATE CY_BuyDish SET NowShift = '留牌', OldShift = '场内留牌', DishSN = ?, WaiterGroupID = ?, "
                           "HotelID = '01' WHERE BuyItemLsh = ?"),
            {m_sample.footItem, m_sample.footQueue, parent});
    db.exec(QStringLiteral("INSERT INTO CY_OpenDisk (KTSN, YKSN, RoomDetailSN, RoomDetailName, OpenTime, Status) "
                           "VALUES ('KP2403050001', 'KP2403050001', 'A01', 'A01床', '09:30', '3')"));
    db.exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 99, SvrShift = '留牌' WHERE WaiterCode = '103' AND WaiterGroupID = ?"),
            {m_sample.footQueue});
    m_ws->clock.set(QDateTime(m_ws->clock.today(), QTime(10, 30)));
    auto c = openConsole();
    QCOMPARE(c->SelectedItemLsh, parent);
    if (parentEnded) {
        // Ended by another workstation after the console loaded it; the plate went idle.
        db.exec(QStringLiteral("UPDATE CY_BuyDish SET Status = '2' WHERE BuyItemLsh = ?"), {parent});
        db.exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 0, SvrShift = '空闲' WHERE WaiterCode = '103' AND WaiterGroupID = ?"),
                {m_sample.footQueue});
    }
    m_dialogs->confirmAddTime = confirmed;
    const int before = db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_BuyDish")).toInt();
    QTest::keyClick(c->EdtWaiterCode, Qt::Key_H);
    QVERIFY2(m_ws->prompter.shown.isEmpty(), qPrintable(m_ws->prompter.last()));
    QCOMPARE(m_dialogs->calls.size(), 1);
    if (!confirmed) {
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_BuyDish")).toInt(), before);
        QVERIFY(lineValue(db, parent, QStringLiteral("isZFInform")) != QLatin1String("JZ"));
        QCOMPARE(lineValue(db, parent, QStringLiteral("ParentBuyItemSN")), QString());
        QVERIFY(lineValue(db, parent, QStringLiteral("isInphase")) != QLatin1String("y"));
        return;
    }
    const QString added = db.scalar(QStringLiteral("SELECT BuyItemLsh FROM CY_BuyDish WHERE ParentBuyItemSN = ? AND BuyItemLsh <> ?"),
                                    {parent, parent}).toString();
    QVERIFY(!added.isEmpty());
    const orders::OrderLine l = *orders::readOrderLine(db, added);
    QCOMPARE(l.NowShift, QStringLiteral("留牌加钟"));
    QCOMPARE(l.OldShift, QStringLiteral("场内留牌加钟"));
    QCOMPARE(l.SvrStartTime, QStringLiteral("10:45")); // the parent's end
    QCOMPARE(l.SvrEndTime, QStringLiteral("11:15"));   // 30 add-clock minutes
    QCOMPARE(l.Price, Money::fromYuan(49));
    QCOMPARE(l.Status, QStringLiteral("1"));
    QCOMPARE(l.CurPosName, QStringLiteral("TESTPC"));
    QCOMPARE(l.isZFInform, QStringLiteral("y"));
    QCOMPARE(l.WaiterPayMoney, Money::fromYuan(11)); // CnLpJzPercentage
    const orders::OrderLine p = *orders::readOrderLine(db, parent);
    QCOMPARE(p.isInphase, QStringLiteral("y"));
    QCOMPARE(p.isZFInform, QStringLiteral("JZ"));
    QCOMPARE(p.ParentBuyItemSN, added);
    const WaiterPlate plate = *readPlate(db, m_sample.footQueue, QStringLiteral("103"));
    if (parentEnded) {
        QVERIFY(plate.SvrStatus != WaiterSvrStatus::Idle);
        QCOMPARE(plate.SvrShift, QStringLiteral("留牌加钟"));
        QCOMPARE(plate.SvrHandID, QStringLiteral("A01"));
    }
    QCOMPARE(plate.SvrTime, QStringLiteral("10:45-11:15"));
    QCOMPARE(c->mdlBeforeAlert->rowCount(), parentEnded ? 1 : 2);
}

void TestClockRoomScreen::pictures()
{
    // A morning in the clock room: lines started, sent, unsent, alerted and
    // over; one queue with a reserved plate and two due bookings.
    for (const char *code : {"101", "103"})
        addRunning(QString::fromLatin1(code), true);
    addRunning(QStringLiteral("102"), false, QStringLiteral("A02床"));
    addRunning(QString(), false, QStringLiteral("B01床"));
    const QString alerted = addRunning(QStringLiteral("104"), true, QStringLiteral("B02床"));
    const QString over = addRunning(QStringLiteral("105"), true, QStringLiteral("V01房"));
    m_ws->db().exec(QStringLiteral("UPDATE CY_BuyDish SET isPopAlertFlg = 'y', SvrEndTime = '11:30' WHERE BuyItemLsh = ?"), {alerted});
    m_ws->db().exec(QStringLiteral("UPDATE CY_BuyDish SET isPopAlertFlg = 'y' WHERE BuyItemLsh = ?"), {over});
    m_ws->clock.set(QDateTime(m_ws->clock.today(), QTime(14, 50)));
    m_ws->db().exec(QStringLiteral("UPDATE CY_BuyDish SET SvrEndTime = '15:30' WHERE BuyItemLsh = ?"), {alerted});
    auto c = openConsole();
    QVERIFY(c->mdlBeforeAlert->rowCount() >= 4);
    QCOMPARE(c->mdlAlerted->rowCount(), 1);
    QCOMPARE(c->mdlTimeUp->rowCount(), 1);
    QCOMPARE(c->mdlDueReservations->rowCount(), 2);
    QVERIFY(fitsDocked(c.get()) || c->minimumSizeHint().width() <= 1024);
    lookAtScreen(c.get(), QStringLiteral("clockroom"));
}

QTEST_MAIN(TestClockRoomScreen)
#include "tst_clockroomscreen.moc"
