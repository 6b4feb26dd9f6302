// The order window's clock commands on the selected line: start and stop
// with their refusals, the add clock with its right and its dialog (kept
// or dropped), and the change of start and end times with the time-change
// right or a supervisor.
#include "dispatch/QueueKinds.h"
#include "dispatch/ServiceClock.h"
#include "dispatch/TimeChange.h"
#include "dispatch/ui/ServiceLineDialogs.h"
#include "frontdesk/ui/UntMz_BuyItem.h"
#include "tests/frontdesk/OrderFixture.h"
#include "tests/frontdesk/OrderWindowFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace lumba;
using namespace lumba::frontdesk;
using namespace lumba::test;
using orders::OrderLine;

namespace {

// The dispatch dialogs answered by the test: the add-time dialog writes
// the line or drops it, the time dialog applies a typed time.
class ScriptedLineDialogs : public dispatch::ServiceLineDialogs
{
public:
    // Always answers "n" and never fills the claim; none of these tests expects a technician
    // change to go through.
    QString chooseTechnician(AppContext &, QWidget *, OrderLine &, bool, std::optional<dispatch::TechnicianClaim> *) override
    {
        return QStringLiteral("n");
    }
    // Refuses the shift-kind change outright, so no command in these tests can rely on it
    // succeeding.
    bool changeShiftKind(AppContext &, QWidget *, OrderLine &) override { return false; }
    bool changeServiceItem(AppContext &, QWidget *, OrderLine &) override { return false; }
    // Records a copy of the line before deciding, so a test can see what the window filled in even
    // when the extension is then dropped.
    QString addTime(AppContext &ctx, QWidget *, OrderLine &line) override
    {
        addTimeLines << line;
        // With keepAddTime off the line is left untouched and "n" tells the window to write
        // nothing; addClockDropped relies on this.
        if (!keepAddTime)
            return QStringLiteral("n");
        // The extension's start comes from the dispatch rule given the current clock;
        // addClockKeptOnEnd expects 10:00, the parent's end, when the clock reads 09:45.
        line.SvrStartTime = dispatch::addClockStartTime(ctx.db(), line, ctx.clock.now().time());
        // "y" only when confirmAddClockLine returns no refusal text; any message turns the answer
        // into "n".
        return dispatch::confirmAddClockLine(line).isEmpty() ? QStringLiteral("y") : QStringLiteral("n");
    }
    // Records the kind before applying, so kinds shows which time dialog the window opened even
    // when the change is refused.
    bool changeTime(AppContext &ctx, QWidget *, OrderLine &line, dispatch::TimeKind kind) override
    {
        kinds << kind;
        dispatch::TimeChangeInput in;
        in.kind = kind;
        in.typed = typed;
        // The line's length in minutes goes with the change, which is how a new start moves the
        // end by the same span (09:10 gives 10:10 on a one-hour line).
        in.minutes = line.TimeMuch;
        in.date = ctx.clock.today();
        // Success only when apply returns an empty message; the window sees false for any refusal.
        return dispatch::TimeChange(ctx.db(), ctx.clock).apply(line, in).isEmpty();
    }

    // Switched off by a test before the command to make the dialog drop the extension.
    bool keepAddTime = true;
    // The time the dialog "types"; tests set it before each change command.
    QString typed = QStringLiteral("09:10");
    // Every line offered to the add-time dialog, in call order.
    QList<OrderLine> addTimeLines;
    // Every time kind asked for, in call order; an empty list proves no time dialog opened.
    QList<dispatch::TimeKind> kinds;
};

// The flag value the stored lines use for yes.
const QString y = QStringLiteral("y");

} // namespace

class TestOrderClock : public QObject
{
    Q_OBJECT
private slots:
    // A fresh desk per test, with the scripted dialogs registered in its services so the window's
    // clock commands reach them and not real dialogs.
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_desk = std::make_unique<OrderDesk>();
        m_dialogs = std::make_shared<ScriptedLineDialogs>();
        m_desk->ws.ctx->modules.services().provide<dispatch::ServiceLineDialogs>(m_dialogs);
    }
    // The window was built on the desk's context, so it goes first.
    void cleanup()
    {
        m_window.reset();
        m_desk.reset();
    }

    void emptyGridDoesNothing();
    void startAndStop();
    void stopRefusals();
    void addClockNeedsItsRight();
    void addClockKeptOnEnd();
    void addClockDropped();
    void addClockOnEndedService();
    void changeStartOfTechnicianLine();
    void changeTimeOfTimedItemNeedsRightOrSupervisor();
    void changeEndRefusedOnTechnicianLine();

private:
    // The foot line of the bill's hand with technician 101, written.
    OrderLine footLine(bool started);
    // Opens bill KP1 with no room chosen and replaces any window held before, destroying it.
    TFrmMz_BuyItem &open();
    TFrmMz_BuyItem &openOn(const OrderLine &line);
    void grantAddClock();
    // Reads the line back from the database by its key and dereferences without a check, so the
    // line must exist.
    OrderLine stored(const OrderLine &l) { return *orders::readOrderLine(m_desk->db(), l.BuyItemLsh); }
    QStringList texts() const { return m_desk->ws.prompter.texts(); }
    // Pins the desk clock to the given hour and minute on one fixed day.
    void at(int hour, int minute) { m_desk->ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(hour, minute))); }

    std::unique_ptr<OrderDesk> m_desk;
    std::shared_ptr<ScriptedLineDialogs> m_dialogs;
    std::unique_ptr<TFrmMz_BuyItem> m_window;
};

// A started line gets 09:00 to 10:00 and its technician's plate set to serving in turn; an
// unstarted one has 00:00 times and the started flag "n".
OrderLine TestOrderClock::footLine(bool started)
{
    OrderLine l = m_desk->footLine();
    l.KTSN = l.YKSN = QStringLiteral("KP1");
    l.WaiterCode = QStringLiteral("101");
    l.WaiterName = QStringLiteral("李娜");
    l.NowShift = dispatch::ShiftKind::LunZhong;
    l.WaiterQiZhongFlag = started ? y : QStringLiteral("n");
    l.SvrStartTime = started ? QStringLiteral("09:00") : QStringLiteral("00:00");
    l.SvrEndTime = started ? QStringLiteral("10:00") : QStringLiteral("00:00");
    // Written before the plate status so the window loads the line as the plate describes it.
    orders::updateOrderLine(m_desk->db(), l);
    if (started)
        m_desk->setStatus(m_desk->sample.footQueue, l.WaiterCode, dispatch::WaiterSvrStatus::ServingInTurn,
                          dispatch::ShiftKind::LunZhong);
    return l;
}

TFrmMz_BuyItem &TestOrderClock::open()
{
    m_window = showOrderWindow(*m_desk->ws.ctx, QStringLiteral("KP1"), QString());
    return *m_window;
}

TFrmMz_BuyItem &TestOrderClock::openOn(const OrderLine &line)
{
    TFrmMz_BuyItem &w = open();
    w.selectLine(line.BuyItemLsh);
    return w;
}

// Grants the add-clock right to the session's operator by adding a Sys_popedom row for it.
void TestOrderClock::grantAddClock()
{
    m_desk->db().exec(QStringLiteral("INSERT INTO Sys_popedom (popedomSN, OpLsh, ModuleID) VALUES (?, ?, ?)"),
                      {NewGuidKey(), m_desk->ws.ctx->session.opLsh(), dispatch::kAddClockRight});
}

void TestOrderClock::emptyGridDoesNothing()
{
    grantAddClock();
    TFrmMz_BuyItem &w = open();
    QVERIFY(w.lines().isEmpty());
    // Every clock button on an empty grid must do nothing: no prompt, no dialog.
    for (const char *b : {"btnNowTime", "btnHandEndTime", "btnAddTime", "btnChangeTime", "btnChangeEndTime"})
        w.command(QLatin1String(b))->click();
    // End in the item-code field is the add-clock shortcut, tried here too.
    QTest::keyClick(w.EdtItemCode, Qt::Key_End);
    QVERIFY(texts().isEmpty());
    QVERIFY(m_dialogs->addTimeLines.isEmpty());
    QVERIFY(m_dialogs->kinds.isEmpty());
}

void TestOrderClock::startAndStop()
{
    const OrderLine line = footLine(false);
    // Starting at 09:05 gives the end 10:05, one hour after the start.
    at(9, 5);
    TFrmMz_BuyItem &w = openOn(line);
    w.command(QStringLiteral("btnNowTime"))->click();
    QVERIFY(texts().isEmpty());
    // The grid shows the started line, still selected.
    QVERIFY(w.selectedLine());
    QCOMPARE(w.selectedLine()->SvrStartTime, QStringLiteral("09:05"));
    QCOMPARE(w.selectedLine()->SvrEndTime, QStringLiteral("10:05"));
    QCOMPARE(m_desk->status(m_desk->sample.footQueue, QStringLiteral("101")), dispatch::WaiterSvrStatus::ServingInTurn);
    // Focus returns to the item-code field; the check passes anyway when the window isn't active,
    // as on a headless run.
    QVERIFY(w.EdtItemCode->hasFocus() || !w.isActiveWindow());

    // Stopping at 10:02 writes that end, status "2" and the memo, and frees the technician.
    at(10, 2);
    w.command(QStringLiteral("btnHandEndTime"))->click();
    QVERIFY(texts().isEmpty());
    const OrderLine s = stored(line);
    QCOMPARE(s.Status, QStringLiteral("2"));
    QCOMPARE(s.SvrEndTime, QStringLiteral("10:02"));
    QCOMPARE(s.Memo, QStringLiteral("落钟"));
    QCOMPARE(w.selectedLine()->Status, QStringLiteral("2"));
    QCOMPARE(m_desk->status(m_desk->sample.footQueue, QStringLiteral("101")), dispatch::WaiterSvrStatus::Idle);
    // Once ended, neither start nor stop goes again.
    w.command(QStringLiteral("btnNowTime"))->click();
    QCOMPARE(texts().last(), QStringLiteral("已落钟,不能操作!"));
    w.command(QStringLiteral("btnHandEndTime"))->click();
    QCOMPARE(texts().last(), QStringLiteral("已落钟,不能操作!"));
    QCOMPARE(m_desk->ws.prompter.shown.last().title, QStringLiteral("提示"));
}

void TestOrderClock::stopRefusals()
{
    // An unstarted line: stop is refused and its status stays "1".
    const OrderLine line = footLine(false);
    TFrmMz_BuyItem &w = openOn(line);
    w.command(QStringLiteral("btnHandEndTime"))->click();
    QCOMPARE(texts().last(), QStringLiteral("所选项目没起钟,不能操作!"));
    QCOMPARE(stored(line).Status, QStringLiteral("1"));
    // A settled line is refused by every clock command.
    m_desk->db().exec(QStringLiteral("UPDATE CY_BuyDish SET isCheckOut = 'y' WHERE BuyItemLsh = ?"), {line.BuyItemLsh});
    grantAddClock();
    w.LoadLines();
    w.selectLine(line.BuyItemLsh);
    for (const char *b : {"btnNowTime", "btnHandEndTime", "btnAddTime", "btnChangeTime", "btnChangeEndTime"}) {
        w.command(QLatin1String(b))->click();
        QCOMPARE(texts().last(), QStringLiteral("所选项目已结帐!"));
    }
}

void TestOrderClock::addClockNeedsItsRight()
{
    // A started line without the add-clock right: a warning, no dialog, still one line.
    const OrderLine line = footLine(true);
    TFrmMz_BuyItem &w = openOn(line);
    QTest::keyClick(w.EdtItemCode, Qt::Key_End);
    QCOMPARE(texts().last(), QStringLiteral("没有权限,请与系统管理员联系!"));
    QCOMPARE(m_desk->ws.prompter.shown.last().icon, Prompter::Icon::Warning);
    QVERIFY(m_dialogs->addTimeLines.isEmpty());
    QCOMPARE(m_desk->lines().size(), 1);
}

void TestOrderClock::addClockKeptOnEnd()
{
    grantAddClock();
    const OrderLine line = footLine(true);
    // 09:45 falls before the parent's 10:00 end, so the extension starts at that end.
    at(9, 45);
    TFrmMz_BuyItem &w = openOn(line);
    QTest::keyClick(w.EdtItemCode, Qt::Key_End);
    QVERIFY(texts().isEmpty());
    QCOMPARE(m_dialogs->addTimeLines.size(), 1);
    // The offered line is what the window filled before the dialog: link to the parent, the hand's
    // status, shift name, business date and room A01.
    const OrderLine &offered = m_dialogs->addTimeLines.first();
    QCOMPARE(offered.ParentBuyItemSN, line.BuyItemLsh);
    QCOMPARE(offered.isReBuyItem, QStringLiteral("3")); // the hand's status
    QCOMPARE(offered.RiceMarketName, w.BanCiName);
    QCOMPARE(offered.BusinessDate, w.BuziDate);
    QCOMPARE(offered.RoomDetailSN, QStringLiteral("A01"));

    QCOMPARE(w.DialogResult(), y);
    QCOMPARE(w.lines().size(), 2);
    const OrderLine added = w.lines().last();
    // The extension runs 10:00 to 10:30 with the add-clock shift kind.
    QCOMPARE(added.NowShift, dispatch::ShiftKind::LunZhongJz);
    QCOMPARE(added.SvrStartTime, QStringLiteral("10:00"));
    QCOMPARE(added.SvrEndTime, QStringLiteral("10:30"));
    // The parent is marked in phase and "JZ", and its ParentBuyItemSN now points at the extension,
    // so the two lines link both ways.
    const OrderLine parent = stored(line);
    QCOMPARE(parent.isInphase, y);
    QCOMPARE(parent.isZFInform, QStringLiteral("JZ"));
    QCOMPARE(parent.ParentBuyItemSN, added.BuyItemLsh);
    // The technician's plate shows the extension's span and shift kind.
    const auto plate = dispatch::readPlate(m_desk->db(), m_desk->sample.footQueue, QStringLiteral("101"));
    QCOMPARE(plate->SvrTime, QStringLiteral("10:00-10:30"));
    QCOMPARE(plate->SvrShift, dispatch::ShiftKind::LunZhongJz);
    // The add-clock line itself cannot be extended.
    w.selectLine(added.BuyItemLsh);
    w.command(QStringLiteral("btnAddTime"))->click();
    QCOMPARE(texts().last(), QStringLiteral("所选项目已是技师加钟上钟,请选原始项目加钟"));
}

void TestOrderClock::addClockDropped()
{
    grantAddClock();
    m_dialogs->keepAddTime = false;
    const OrderLine line = footLine(true);
    TFrmMz_BuyItem &w = openOn(line);
    w.command(QStringLiteral("btnAddTime"))->click();
    QCOMPARE(m_dialogs->addTimeLines.size(), 1);
    QCOMPARE(w.DialogResult(), QStringLiteral("n"));
    // With the dialog dropping, no line is written and the parent and plate keep their values.
    QCOMPARE(m_desk->allLines(), 1);
    const OrderLine parent = stored(line);
    QCOMPARE(parent.isInphase, line.isInphase);
    QCOMPARE(parent.ParentBuyItemSN, QString());
    QCOMPARE(dispatch::readPlate(m_desk->db(), m_desk->sample.footQueue, QStringLiteral("101"))->SvrShift,
             dispatch::ShiftKind::LunZhong);
}

void TestOrderClock::addClockOnEndedService()
{
    grantAddClock();
    const OrderLine line = footLine(true);
    // Stopping at 10:00 frees the technician before the extension is asked for.
    at(10, 0);
    TFrmMz_BuyItem &w = openOn(line);
    w.command(QStringLiteral("btnHandEndTime"))->click();
    QCOMPARE(m_desk->status(m_desk->sample.footQueue, QStringLiteral("101")), dispatch::WaiterSvrStatus::Idle);
    // The guest stays longer: the idle technician serves again.
    at(10, 5);
    // An extension after the stop puts the idle technician back to serving in turn on hand A01
    // with the service memo.
    w.command(QStringLiteral("btnAddTime"))->click();
    const auto plate = dispatch::readPlate(m_desk->db(), m_desk->sample.footQueue, QStringLiteral("101"));
    QCOMPARE(plate->SvrStatus, dispatch::WaiterSvrStatus::ServingInTurn);
    QCOMPARE(plate->SvrHandID, QStringLiteral("A01"));
    QCOMPARE(plate->Memo, QStringLiteral("足疗"));
    QCOMPARE(w.lines().size(), 2);
    // The extension ends: he returns.
    w.selectLine(w.lines().last().BuyItemLsh);
    // Stopping the extension at 10:31 frees the technician again.
    at(10, 31);
    w.command(QStringLiteral("btnHandEndTime"))->click();
    QCOMPARE(m_desk->status(m_desk->sample.footQueue, QStringLiteral("101")), dispatch::WaiterSvrStatus::Idle);
}

void TestOrderClock::changeStartOfTechnicianLine()
{
    // A technician line: no right and no supervisor needed.
    const OrderLine line = footLine(true);
    TFrmMz_BuyItem &w = openOn(line);
    // The new start 09:10 moves the end to 10:10, keeping the one-hour length.
    m_dialogs->typed = QStringLiteral("09:10");
    w.command(QStringLiteral("btnChangeTime"))->click();
    QCOMPARE(m_dialogs->kinds, QList<dispatch::TimeKind>{dispatch::TimeKind::Start});
    QVERIFY(texts().isEmpty());
    QCOMPARE(w.selectedLine()->SvrStartTime, QStringLiteral("09:10"));
    QCOMPARE(w.selectedLine()->SvrEndTime, QStringLiteral("10:10"));
}

void TestOrderClock::changeTimeOfTimedItemNeedsRightOrSupervisor()
{
    // A timed line needing no technician, with status "77" and a 09:00 start.
    OrderLine line = m_desk->footLine();
    line.KTSN = line.YKSN = QStringLiteral("KP1");
    line.DishTypeFlag = orders::LineKind::Timed;
    line.isNeedWaiter = line.isShiftRule = QStringLiteral("n");
    line.Status = QStringLiteral("77");
    line.SvrStartTime = QStringLiteral("09:00");
    orders::updateOrderLine(m_desk->db(), line);
    TFrmMz_BuyItem &w = openOn(line);
    // Without the right the supervisor is asked; refused, nothing opens.
    QTimer::singleShot(0, [] {
        if (auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dlg->reject();
    });
    w.command(QStringLiteral("btnChangeEndTime"))->click();
    // Refused: the time dialog never opened and the status stays "77".
    QVERIFY(m_dialogs->kinds.isEmpty());
    QCOMPARE(stored(line).Status, QStringLiteral("77"));

    // With the time-change right the dialog opens at once.
    m_desk->db().exec(QStringLiteral("UPDATE Sys_Account SET isChangeTime = 'y' WHERE EmployeSN = '002'"));
    m_desk->ws.loginAs(QStringLiteral("002"));
    m_dialogs->typed = QStringLiteral("11:20");
    w.command(QStringLiteral("btnChangeEndTime"))->click();
    QCOMPARE(m_dialogs->kinds, QList<dispatch::TimeKind>{dispatch::TimeKind::End});
    const OrderLine s = stored(line);
    // The end change stores status "88" and the typed end, and ParentBuyItemSN holds a date string
    // here, not a line key.
    QCOMPARE(s.Status, QStringLiteral("88"));
    QCOMPARE(s.SvrEndTime, QStringLiteral("11:20"));
    QCOMPARE(s.ParentBuyItemSN, QStringLiteral("2024-03-05"));
    // With the same right the start change also opens at once.
    w.command(QStringLiteral("btnChangeTime"))->click();
    QCOMPARE(m_dialogs->kinds.size(), 2);
    QCOMPARE(m_dialogs->kinds.last(), dispatch::TimeKind::Start);
}

void TestOrderClock::changeEndRefusedOnTechnicianLine()
{
    const OrderLine line = footLine(true);
    TFrmMz_BuyItem &w = openOn(line);
    // A technician line is not a timed item, so the end change is refused before any dialog.
    w.command(QStringLiteral("btnChangeEndTime"))->click();
    QCOMPARE(texts().last(), QStringLiteral("所选项目不是计时计价项目,不能操作!"));
    QVERIFY(m_dialogs->kinds.isEmpty());
}

QTEST_MAIN(TestOrderClock)
#include "tst_orderclock.moc"
