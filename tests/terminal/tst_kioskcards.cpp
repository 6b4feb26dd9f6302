// The kiosk's card windows: start and end of a service, hang and drop of
// the plate, and the dispatch views as the kiosk opens them.
#include "core/DataModules.h"
#include "core/ProgramRules.h"
#include "core/ui/RowTableModel.h"
#include "dispatch/ui/ServiceLineViews.h"
#include "dispatch/ui/UntCs_WaiterStatus.h"
#include "dispatch/ui/UntMz_WaiterGrade.h"
#include "dispatch/ui/UntMz_WaiterTouZhongPaoZhong.h"
#include "terminal/ui/KioskCardWindow.h"
#include "terminal/ui/KioskDispatchViews.h"
#include "terminal/ui/UntKQ_WaiterGpLpLog.h"
#include "terminal/ui/TerminalModule.h"
#include "terminal/ui/UntMz_ShuKaShiftControl.h"
#include "tests/fixtures/SampleDispatch.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/fixtures/ScreenLook.h"
#include "tests/terminal/KioskLineFixture.h"

#include <QApplication>
#include <QColor>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace lumba;
using namespace lumba::test;

namespace {

// A kiosk on the sample store with the dispatch rows.
struct KioskDesk
{
    // Builds the desk in the order later steps rely on. The workstation is named "RESTROOM1",
    // which the hang test reads back as PosName. The sample dispatch is dated by the workstation
    // clock's today. The terminal windows are registered and the rules are set to the rest room
    // with the kiosk business date. Finally CARD101 is bound to waiter 101, which is what every
    // swipe of "CARD101" in these tests resolves to.
    KioskDesk()
    {
        ws = std::make_unique<Workstation>(t, QStringLiteral("RESTROOM1"));
        sample = addSampleDispatch(db(), ws->clock.today());
        terminal::areaModule().registerWindows(ws->ctx->modules.windows());
        setProgramRules(*ws->ctx, {LocalConfigProgram::RestRoom, BusinessDateVariant::Kiosk});
        giveCard(db(), QStringLiteral("101"), QStringLiteral("CARD101"));
    }
    Db &db() { return ws->db(); }
    AppContext &ctx() { return *ws->ctx; }
    void setRate(int seconds)
    {
        // The refresh rate lives in the local config, so it must be set before a window is opened
        // for its timer to pick it up. The shift window turns 45 into 45000 ms and -5 into 60000
        // ms. The board turns -5 into 30000 ms.
        ctx().Mz_Dm->qrySys_LocalConfig.setValue(QStringLiteral("WaiterStatusShuaXinRate"), seconds);
    }
    void rules(const QHash<QString, QString> &values)
    {
        // Each key is spliced into the SQL as a column name and each value is bound. The UPDATE
        // has no WHERE, so every SN_config row takes the value. The tests call this before opening
        // a window.
        for (auto it = values.begin(); it != values.end(); ++it)
            db().exec(QStringLiteral("UPDATE SN_config SET %1 = ?").arg(it.key()), {it.value()});
    }
    template <typename W>
    std::unique_ptr<W> open()
    {
        // With delete-on-close off, a close by Escape or by code leaves the object alive. The
        // unique_ptr still owns it, and checks such as isVisible() can run after the close.
        // processEvents lets the work queued by show() run before the caller asserts.
        auto w = std::make_unique<W>(ctx());
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        QCoreApplication::processEvents();
        return w;
    }

    // t is declared before ws, so the database outlives the workstation that uses it: members are
    // destroyed in reverse order.
    TestDb t;
    std::unique_ptr<Workstation> ws;
    SampleDispatch sample;
};

// Acts like a card reader: the characters, then Return, which is the key that makes the window
// handle the swipe.
void typeCard(QLineEdit *edit, const QString &card)
{
    QTest::keyClicks(edit, card);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

// QtTest runs the slots in declaration order, and init() runs before each one. That is why the
// bad-day-start case is declared last.
class TestKioskCards : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }

    void shiftWindowSwipesAndShowsTheMemo();
    void shiftWindowKeys();
    void shiftWindowRefresh_data();
    void shiftWindowRefresh();

    void hangAndDropFirstCome();
    void hangOnLeaveSaysTheKioskLine();
    void hangUnderNoRuleChangesNothing();
    void hangDatabaseFailureShowsTheLine();

    void boardSetsTheClockFirst();
    void boardInterval_data();
    void boardInterval();
    void boardFocusUnderOtherRules();
    void boardOpensTheMonitor();
    void resultsOpenOnTheBusinessDateByCard();

    // Last: the program is told to end, and the next modal loop would
    // return at once.
    void shiftWindowBadDayStartEnds();
};

void TestKioskCards::shiftWindowSwipesAndShowsTheMemo()
{
    KioskDesk k;
    // The dispatched line's key lets the test read WaiterQiZhongFlag straight from the database
    // after the swipe.
    const QString key = addDispatchedLine(k.db(), k.sample, QStringLiteral("101"), k.ws->clock.today().toString(Qt::ISODate));
    auto w = k.open<TFrmMz_ShuKaShiftControl>();
    QCOMPARE(w->model()->rowCount(), 1);
    // All 14 captions are compared in order, so adding, removing or moving a column breaks this
    // check.
    QCOMPARE(w->model()->columnCount(), 14);
    QStringList captions;
    for (int c = 0; c < 14; ++c)
        captions << w->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(captions, (QStringList{"序号", "工号", "位置", "派工时间", "起钟", "落钟", "余 时", "类型", "技师延时",
                                    "服务项目", "卡单号", "钟房员", "点单员", "备注"}));
    // The row number carries a leading blank: " 1", not "1".
    QCOMPARE(w->model()->index(0, 0).data().toString(), QStringLiteral(" 1"));
    QVERIFY(w->model()->index(0, 1).data(Qt::FontRole).value<QFont>().bold());
    QVERIFY(!w->model()->index(0, 2).data(Qt::FontRole).value<QFont>().bold());
    // Not started: light green.
    QCOMPARE(w->model()->index(0, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(0xd7, 0xf0, 0xd0));
    // Either the card edit has focus, or no widget has any, as when the test window is not active.
    QVERIFY(w->EdtShiftCardCode->hasFocus() || QApplication::focusWidget() == nullptr);
    // Password echo keeps the card code off the screen. With no input method, the reader's keys
    // reach the edit directly.
    QCOMPARE(w->EdtShiftCardCode->echoMode(), QLineEdit::Password);
    QVERIFY(!w->EdtShiftCardCode->testAttribute(Qt::WA_InputMethodEnabled));
    QVERIFY(!w->EdtWaiterShiftMemo->isVisible());

    // The first swipe starts the service: the line's flag turns "y", and the memo appears with
    // waiter, place, item and times.
    typeCard(w->EdtShiftCardCode, QStringLiteral("CARD101"));
    QCOMPARE(lineValue(k.db(), key, QStringLiteral("WaiterQiZhongFlag")), QStringLiteral("y"));
    QVERIFY(w->EdtWaiterShiftMemo->isVisible());
    QCOMPARE(w->EdtWaiterShiftMemo->toPlainText(),
             QStringLiteral("\n\n      刷 卡 提 示\n\n  工号:101\n\n  位置:A01\n\n  项目:足疗\n\n  时间:09:55\n\n"
                            "  上钟成功,10:00 起钟,11:00 落钟"));
    // The edit is emptied after each swipe, so the next card does not append to the last one.
    QCOMPARE(w->EdtShiftCardCode->text(), QString());
    lookAtScreen(w.get(), QStringLiteral("kiosk_shiftcontrol"));
    // The start reloads the list behind the memo: the row shows it started.
    QCOMPARE(w->model()->row(0).WaiterQiZhongFlag, QStringLiteral("y"));
    QCOMPARE(w->model()->row(0).SvrStartTime, QStringLiteral("10:00"));
    // The memo goes away by itself after a few seconds, and at a touch.
    QCOMPARE(terminal::CardMemo::kShownMs, 8000);
    w->EdtWaiterShiftMemo->setShownMs(50);
    typeCard(w->EdtShiftCardCode, QStringLiteral("NOBODY"));
    QVERIFY(w->EdtWaiterShiftMemo->isVisible());
    QTRY_VERIFY(!w->EdtWaiterShiftMemo->isVisible());
    w->EdtWaiterShiftMemo->setShownMs(terminal::CardMemo::kShownMs);
    typeCard(w->EdtShiftCardCode, QStringLiteral("NOBODY"));
    QVERIFY(w->EdtWaiterShiftMemo->isVisible());
    QTest::mouseClick(w->EdtWaiterShiftMemo->viewport(), Qt::LeftButton);
    QVERIFY(!w->EdtWaiterShiftMemo->isVisible());
    // An unbound card.
    typeCard(w->EdtShiftCardCode, QStringLiteral("NOBODY"));
    // A card bound to nobody still shows the memo, echoing the card code.
    QCOMPARE(w->EdtWaiterShiftMemo->toPlainText(), QStringLiteral("\n\n      刷 卡 提 示\n\n   NOBODY\n\n     卡没有绑定技师"));
    // Enter in the empty edit changes nothing.
    QTest::keyClick(w->EdtShiftCardCode, Qt::Key_Return);
    QCOMPARE(w->EdtWaiterShiftMemo->toPlainText(), QStringLiteral("\n\n      刷 卡 提 示\n\n   NOBODY\n\n     卡没有绑定技师"));
    // "刷新" reloads and hides the memo.
    w->btnAdd->click();
    QVERIFY(!w->EdtWaiterShiftMemo->isVisible());
    QCOMPARE(w->model()->row(0).WaiterQiZhongFlag, QStringLiteral("y"));
    QVERIFY(w->model()->index(0, 3).data(Qt::BackgroundRole).isNull()
            || w->model()->index(0, 3).data(Qt::BackgroundRole).value<QColor>() != QColor(0xd7, 0xf0, 0xd0));
}

void TestKioskCards::shiftWindowKeys()
{
    KioskDesk k;
    addDispatchedLine(k.db(), k.sample, QStringLiteral("101"), k.ws->clock.today().toString(Qt::ISODate));
    auto w = k.open<TFrmMz_ShuKaShiftControl>();
    // The window must be active for key clicks aimed at its children to arrive as they would from
    // the reader.
    QApplication::setActiveWindow(w.get());
    w->WaiterDBGrid->setFocus();
    // A key typed on the grid lands in the card edit.
    QTest::keyClick(w->WaiterDBGrid, Qt::Key_7);
    QCOMPARE(w->EdtShiftCardCode->text(), QStringLiteral("7"));
    QTest::keyClick(w->btnAdd, Qt::Key_5);
    // A key typed on a button replaces the whole text, "7" becoming "5", while typing in the edit
    // itself appends: "5" then "56".
    QCOMPARE(w->EdtShiftCardCode->text(), QStringLiteral("5")); // the whole text
    QTest::keyClick(w->EdtShiftCardCode, Qt::Key_6);
    QCOMPARE(w->EdtShiftCardCode->text(), QStringLiteral("56"));
    // Escape closes the window; delete-on-close is off, so w stays valid.
    QTest::keyClick(w->WaiterDBGrid, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
}

// The timer's period: the rate in seconds, 0 none, below 0 a minute.
void TestKioskCards::shiftWindowRefresh_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("interval");
    QTest::newRow("0 is off") << 0 << 0;
    QTest::newRow("45 seconds") << 45 << 45000;
    QTest::newRow("negative") << -5 << 60000;
}

// No line exists when the window opens, so the list starts empty. The line added afterwards shows
// only after a reload, by the timer when it runs and by the refresh button when the rate turns it
// off.
void TestKioskCards::shiftWindowRefresh()
{
    QFETCH(int, rate);
    QFETCH(int, interval);
    KioskDesk k;
    k.setRate(rate);
    auto w = k.open<TFrmMz_ShuKaShiftControl>();
    QCOMPARE(w->WaiterTimer->isActive(), interval > 0);
    if (interval > 0)
        QCOMPARE(w->WaiterTimer->interval(), interval);
    QCOMPARE(w->model()->rowCount(), 0);
    addDispatchedLine(k.db(), k.sample, QStringLiteral("102"), k.ws->clock.today().toString(Qt::ISODate));
    if (interval > 0) {
        // The timer's reload waits while a swipe runs.
        w->isRefreshOn = false;
        w->WaiterTimerTimer();
        QCOMPARE(w->model()->rowCount(), 0);
        w->isRefreshOn = true;
        w->WaiterTimerTimer();
    } else {
        w->btnAdd->click();
    }
    QCOMPARE(w->model()->rowCount(), 1);
}

// DayStartTime "25:00" cannot be read as a time. Opening the window warns once and leaves it
// hidden. The line for 102 exists, yet the model stays empty, which shows the load never ran.
void TestKioskCards::shiftWindowBadDayStartEnds()
{
    KioskDesk k;
    k.ctx().Mz_Dm->qrySys_system.setValue(QStringLiteral("DayStartTime"), QStringLiteral("25:00"));
    addDispatchedLine(k.db(), k.sample, QStringLiteral("102"), k.ws->clock.today().toString(Qt::ISODate));
    auto w = k.open<TFrmMz_ShuKaShiftControl>();
    QCOMPARE(k.ws->prompter.texts(), QStringList{QStringLiteral("系统管理的系统设置\"日租起计时间\"不正确!")});
    QVERIFY(!w->isVisible());
    QCOMPARE(w->model()->rowCount(), 0); // nothing loaded
}


// ---- hang and drop ----

namespace {

// Joins the waiter codes in model order, e.g. "105 101", so a check also sees the order of the
// tags.
QString tagsOf(const terminal::OpenTagModel *m)
{
    QStringList s;
    for (const auto &r : m->rows())
        s << r.WaiterCode;
    return s.join(QLatin1Char(' '));
}

} // namespace

// The rule "t" allows swipe hang and drop. Deleting 101 from SN_WaiterGroupOrder makes it untagged
// at the start. The log row for 105, with Status 'n' and no end, is an open tag, so the list
// starts as "105".
void TestKioskCards::hangAndDropFirstCome()
{
    KioskDesk k;
    k.rules({{"isWaiterSkGlp", "t"}});
    k.db().exec(QStringLiteral("DELETE FROM SN_WaiterGroupOrder WHERE WaiterCode = '101'"));
    k.db().exec(QStringLiteral("INSERT INTO KQ_WaiterGpLpLog (WaiterCode, WaiterName, StartDate, StartTime, PosName, EndDate, "
                               "EndTime, Status, Operator, isTransfer, Memo) VALUES ('105', '技师105', '2026-05-01', '08:00', "
                               "'DESK', '', '', 'n', '收银员', 'n', '')"));
    auto w = k.open<TFrmKQ_WaiterGpLpLog>();
    // In this window btnAdd is the refresh button. Delete and save are hidden.
    QCOMPARE(w->btnAdd->text(), QStringLiteral("刷新"));
    QVERIFY(w->btnAdd->isVisible() && w->BtnExit->isVisible());
    QVERIFY(!w->btnDel->isVisible() && !w->BtnSave->isVisible());
    QCOMPARE(w->model()->columnCount(), 6);
    QCOMPARE(tagsOf(w->model()), QStringLiteral("105"));
    QVERIFY(!w->EdtWaiterShiftMemo->isVisible());
    QCOMPARE(w->ShuKaHintPanel->text(), QStringLiteral("提示：在上钟、被锁定、被预约的技师刷卡不能落牌下班"));

    // Enter in the empty edit: nothing, not even the memo.
    QTest::keyClick(w->EdtShiftCardCode, Qt::Key_Return);
    QVERIFY(!w->EdtWaiterShiftMemo->isVisible());

    // The hang: the new tag stands at the end until the next reload.
    typeCard(w->EdtShiftCardCode, QStringLiteral("CARD101"));
    QVERIFY(w->EdtWaiterShiftMemo->isVisible());
    QVERIFY(w->EdtWaiterShiftMemo->toPlainText().contains(QStringLiteral("  刷卡挂牌成功")));
    QCOMPARE(tagsOf(w->model()), QStringLiteral("105 101"));
    QCOMPARE(w->EdtShiftCardCode->text(), QString());
    lookAtScreen(w.get(), QStringLiteral("kiosk_gplp"));
    // The new tag's Operator is the swiping waiter's own employee name, not a cashier's, and
    // PosName is the workstation name from KioskDesk.
    const QString name = k.db().scalar(QStringLiteral("SELECT EmployeName FROM HR_Employe WHERE EmployeSN = '101'")).toString();
    const auto tag = k.db().row(QStringLiteral("SELECT Operator, PosName FROM KQ_WaiterGpLpLog WHERE WaiterCode = '101' AND Status = 'n'"));
    QVERIFY(tag);
    QCOMPARE(tag->value(0).toString(), name);
    QCOMPARE(tag->value(1).toString(), QStringLiteral("RESTROOM1"));
    // The timer's reload keeps the memo; it sorts the list.
    w->WaiterTimerTimer();
    QVERIFY(w->EdtWaiterShiftMemo->isVisible());
    QCOMPARE(tagsOf(w->model()), QStringLiteral("101 105"));

    // The drop two minutes later: he leaves the list at once.
    k.ws->clock.set(k.ws->clock.now().addSecs(120));
    typeCard(w->EdtShiftCardCode, QStringLiteral("CARD101"));
    QVERIFY(w->EdtWaiterShiftMemo->toPlainText().contains(QStringLiteral("  刷卡落牌成功")));
    QCOMPARE(tagsOf(w->model()), QStringLiteral("105"));
    // "刷新" hides the memo.
    w->btnAdd->click();
    QVERIFY(!w->EdtWaiterShiftMemo->isVisible());

    // At once again: the repeat guard of this window.
    typeCard(w->EdtShiftCardCode, QStringLiteral("CARD101"));
    QVERIFY(w->EdtWaiterShiftMemo->toPlainText().contains(QStringLiteral("  1分钟后才能刷卡挂牌")));
    QCOMPARE(tagsOf(w->model()), QStringLiteral("105"));
    w->close();
    // A new window forgets it.
    auto again = k.open<TFrmKQ_WaiterGpLpLog>();
    // The guard is kept in the window's own swipe state (LastDropWaiterCode). A fresh window
    // starts with it empty and lets the same card hang again.
    QVERIFY(again->swipes()->LastDropWaiterCode.isEmpty());
    typeCard(again->EdtShiftCardCode, QStringLiteral("CARD101"));
    QVERIFY(again->EdtWaiterShiftMemo->toPlainText().contains(QStringLiteral("  刷卡挂牌成功")));
    QCOMPARE(tagsOf(again->model()), QStringLiteral("105 101"));
}

void TestKioskCards::hangOnLeaveSaysTheKioskLine()
{
    KioskDesk k;
    k.rules({{"isWaiterSkGlp", "t"}});
    // The sample's on-leave waiter gets a card. The hang is refused with his leave status, and no
    // tag is added.
    giveCard(k.db(), k.sample.onLeave, QStringLiteral("CARD106"));
    auto w = k.open<TFrmKQ_WaiterGpLpLog>();
    typeCard(w->EdtShiftCardCode, QStringLiteral("CARD106"));
    QVERIFY(w->EdtWaiterShiftMemo->toPlainText().contains(QStringLiteral("  状态:已请休假,请先休假,再挂牌")));
    QCOMPARE(w->model()->rowCount(), 0);
}

void TestKioskCards::hangUnderNoRuleChangesNothing()
{
    KioskDesk k;
    // Under "n", a swipe does nothing: the edit keeps the text, no memo shows, and
    // KQ_WaiterGpLpLog stays empty.
    k.rules({{"isWaiterSkGlp", "n"}});
    k.db().exec(QStringLiteral("DELETE FROM SN_WaiterGroupOrder WHERE WaiterCode = '101'"));
    auto w = k.open<TFrmKQ_WaiterGpLpLog>();
    typeCard(w->EdtShiftCardCode, QStringLiteral("CARD101"));
    QCOMPARE(w->EdtShiftCardCode->text(), QStringLiteral("CARD101"));
    QVERIFY(!w->EdtWaiterShiftMemo->isVisible());
    QCOMPARE(k.db().scalar(QStringLiteral("SELECT COUNT(*) FROM KQ_WaiterGpLpLog")).toInt(), 0);
    // A key typed on the grid starts the edit afresh.
    QApplication::setActiveWindow(w.get());
    // Even under "n", a key typed on the grid replaces the edit's text ("CARD101" becomes "4").
    QTest::keyClick(w->WaiterDBGrid, Qt::Key_4);
    QCOMPARE(w->EdtShiftCardCode->text(), QStringLiteral("4"));
    QTest::keyClick(w->WaiterDBGrid, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
}

void TestKioskCards::hangDatabaseFailureShowsTheLine()
{
    KioskDesk k;
    k.rules({{"isWaiterSkGlp", "t"}});
    k.db().exec(QStringLiteral("DELETE FROM SN_WaiterGroupOrder WHERE WaiterCode = '101'"));
    auto w = k.open<TFrmKQ_WaiterGpLpLog>();
    // A trigger makes every insert into SN_WaiterGroupOrder fail. PostgreSQL needs a trigger
    // function; the other branch uses SQLite's RAISE(ABORT).
    if (k.db().isPostgres()) {
        k.db().exec(QStringLiteral("CREATE FUNCTION injected_failure() RETURNS trigger AS $$ BEGIN "
                                   "RAISE EXCEPTION 'injected failure'; END; $$ LANGUAGE plpgsql"));
        k.db().exec(QStringLiteral("CREATE TRIGGER injected_failure BEFORE INSERT ON SN_WaiterGroupOrder FOR EACH ROW "
                                   "EXECUTE FUNCTION injected_failure()"));
    } else {
        k.db().exec(QStringLiteral("CREATE TRIGGER injected_failure BEFORE INSERT ON SN_WaiterGroupOrder "
                                   "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"));
    }
    typeCard(w->EdtShiftCardCode, QStringLiteral("CARD101"));
    QVERIFY(w->EdtWaiterShiftMemo->isVisible());
    // The failed swipe shows the database failure in the memo. It leaves no tag in the list and no
    // row in KQ_WaiterGpLpLog, so the log write does not outlast the failed group-order write.
    QVERIFY(w->EdtWaiterShiftMemo->toPlainText().contains(QStringLiteral("  数据库操作失败,本次刷卡无效,请重新刷卡")));
    QCOMPARE(w->model()->rowCount(), 0);
    QCOMPARE(k.db().scalar(QStringLiteral("SELECT COUNT(*) FROM KQ_WaiterGpLpLog")).toInt(), 0);
}

// ---- the dispatch views on the kiosk ----

void TestKioskCards::boardSetsTheClockFirst()
{
    // Each board's beforeBusinessDate hook records whether BuziDate was still empty when it ran.
    // Two fresh boards both give "before", so each opening calls the hook before the business date
    // is set, and BuziDate is filled once the show has run.
    KioskDesk k;
    QStringList calls;
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<TFrmCs_WaiterStatus> board(terminal::makeKioskStatusBoard(k.ctx(), nullptr));
        board->setAttribute(Qt::WA_DeleteOnClose, false);
        TFrmCs_WaiterStatus *b = board.get();
        // b is a raw pointer. It stays valid because close() does not delete the board while the
        // loop iteration lasts.
        board->options.beforeBusinessDate = [&calls, b] { calls << (b->BuziDate.isEmpty() ? "before" : "after"); };
        board->show();
        QCoreApplication::processEvents();
        QVERIFY(!board->BuziDate.isEmpty());
        board->close();
    }
    QCOMPARE(calls, (QStringList{"before", "before"}));

    // The kiosk's own: without the ini's time-server switch the clock stays.
    const QDateTime before = k.ws->clock.now();
    std::unique_ptr<TFrmCs_WaiterStatus> board(terminal::makeKioskStatusBoard(k.ctx(), nullptr));
    board->setAttribute(Qt::WA_DeleteOnClose, false);
    board->show();
    QCoreApplication::processEvents();
    QCOMPARE(k.ws->clock.now(), before);
}

void TestKioskCards::boardInterval_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("interval");
    QTest::newRow("negative") << -5 << 30000;
    QTest::newRow("0 is off") << 0 << 0;
}

void TestKioskCards::boardInterval()
{
    QFETCH(int, rate);
    QFETCH(int, interval);
    KioskDesk k;
    k.setRate(rate);
    // On the board a negative rate gives 30000 ms, while the shift window gives 60000 ms for the
    // same value. A rate of 0 leaves the timer stopped.
    std::unique_ptr<TFrmCs_WaiterStatus> board(terminal::makeKioskStatusBoard(k.ctx(), nullptr));
    board->setAttribute(Qt::WA_DeleteOnClose, false);
    board->show();
    QCoreApplication::processEvents();
    QCOMPARE(board->WaiterTimer->isActive(), interval > 0);
    if (interval > 0)
        QCOMPARE(board->WaiterTimer->interval(), interval);
}

// Under "c" the kiosk's refresh leaves the focus where it is; the card
// edit shows (only "n" hides it). The desk's board moves it.
void TestKioskCards::boardFocusUnderOtherRules()
{
    KioskDesk k;
    k.rules({{"isWaiterSkGlp", "c"}});
    std::unique_ptr<TFrmCs_WaiterStatus> board(terminal::makeKioskStatusBoard(k.ctx(), nullptr));
    board->setAttribute(Qt::WA_DeleteOnClose, false);
    board->show();
    QApplication::setActiveWindow(board.get());
    QCoreApplication::processEvents();
    QVERIFY(board->EdtShiftCardCode->isVisible());
    // MemoStatus gets a strong focus policy so it can hold the focus. The refresh then shows
    // whether it moves the focus away.
    board->MemoStatus->setFocusPolicy(Qt::StrongFocus);
    board->MemoStatus->setFocus();
    board->btnAddClick();
    QVERIFY(!board->EdtShiftCardCode->hasFocus());
    QVERIFY(!board->EdtWaiterCode->hasFocus());

    // A board built directly, not through makeKioskStatusBoard, is the desk's board. Its refresh
    // puts the focus on the card edit.
    TFrmCs_WaiterStatus desk(k.ctx());
    desk.setAttribute(Qt::WA_DeleteOnClose, false);
    desk.show();
    QApplication::setActiveWindow(&desk);
    QCoreApplication::processEvents();
    desk.MemoStatus->setFocusPolicy(Qt::StrongFocus);
    desk.MemoStatus->setFocus();
    desk.btnAddClick();
    QVERIFY(desk.EdtShiftCardCode->hasFocus());
}

void TestKioskCards::boardOpensTheMonitor()
{
    KioskDesk k;
    std::unique_ptr<TFrmCs_WaiterStatus> board(terminal::makeKioskStatusBoard(k.ctx(), nullptr));
    board->setAttribute(Qt::WA_DeleteOnClose, false);
    board->show();
    QCoreApplication::processEvents();
    // The kiosk's own prepareMonitor is kept and called first, so the wrapper only adds the
    // checks.
    const auto kioskPrepare = board->options.prepareMonitor;
    QString label, code, mode;
    int rows = -1;
    QObject *owner = nullptr;
    board->options.prepareMonitor = [&](QWidget *w) {
        kioskPrepare(w);
        auto *m = qobject_cast<TFrmMz_WaiterTouZhongPaoZhong *>(w);
        // Queued with m as its context, this runs during the monitor's own event loop. It records
        // the search bar, code mode, early-end rows and parent, then closes the monitor so the
        // click can return. The checks after click() depend on it having run.
        QTimer::singleShot(0, m, [&, m] {
            lookAtScreen(m, QStringLiteral("kiosk_monitor"));
            label = m->searchBar->lblCode->text();
            code = m->searchBar->EdtCode->text();
            mode = m->CodeMode;
            rows = m->model(dispatch::MonitorList::EarlyEnd)->rowCount();
            owner = m->parent();
            m->close();
        });
    };
    board->btnWaiterGrade->click();
    QVERIFY2(label.contains(QStringLiteral("工号")), qPrintable(label + QLatin1Char('|') + QString::number(rows)));
    QCOMPARE(code, QString());
    QCOMPARE(mode, QStringLiteral("WaiterCode"));
    QCOMPARE(rows, 0);
    // The monitor is parented to the board, and the board stays open after the monitor closes.
    QCOMPARE(owner, board.get());
    QVERIFY(board->isVisible());
    lookAtScreen(board.get(), QStringLiteral("kiosk_board"));
}

void TestKioskCards::resultsOpenOnTheBusinessDateByCard()
{
    KioskDesk k;
    // The results view opens on one day, the business date, read by card: the search bar's label
    // asks for a card number, and it takes shift cards.
    std::unique_ptr<TFrmMz_WaiterGrade> w(terminal::makeKioskResults(k.ctx(), nullptr));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    QCoreApplication::processEvents();
    QVERIFY(!w->BuziDate.isEmpty());
    const QDate day = QDate::fromString(w->BuziDate, Qt::ISODate);
    QCOMPARE(w->searchBar->dtpFrom->date(), day);
    QCOMPARE(w->searchBar->dtpTo->date(), day);
    QVERIFY(w->searchBar->lblCode->text().contains(QStringLiteral("卡号")));
    QVERIFY(w->searchBar->takesShiftCards());
    // 删除 and 保存 have nothing to do in a read-only view: shown, greyed.
    QVERIFY(w->btnDel->isVisible() && !w->btnDel->isEnabled());
    QVERIFY(w->BtnSave->isVisible() && !w->BtnSave->isEnabled());
    QVERIFY(w->btnPrint->isEnabled());
    lookAtScreen(w.get(), QStringLiteral("kiosk_results"));
}

QTEST_MAIN(TestKioskCards)
#include "tst_kioskcards.moc"
