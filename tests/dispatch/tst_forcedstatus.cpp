// Forced status: a technician put back on service ("反落钟") or made idle in
// every queue, with its messages and its effect on plates and lines.
#include "dispatch/ForcedStatus.h"
#include "dispatch/WaiterPlate.h"
#include "dispatch/ui/UntMz_WaiterRoomException.h"
#include "tests/dispatch/ServiceLineFixture.h"
#include "tests/fixtures/SampleDispatch.h"
#include "tests/fixtures/SampleStore.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace lumba;
using namespace lumba::dispatch;
using namespace lumba::test;

namespace {

// A desk for one case: a workstation on the test database with the sample technicians, queues and
// plates, logged in as 002. Each case builds its own desk, so the lines and plates it writes stay
// out of the other cases.
struct ForcedDesk
{
    // t is declared before ws, so t is built before ws takes it.
    ForcedDesk() : ws(t, QStringLiteral("KASSE1"))
    {
        sample = addSampleDispatch(ws.db(), ws.clock.today());
        ws.loginAs(QStringLiteral("002"));
    }

    Db &db() { return ws.db(); }

    // Puts the technician's plate of a queue on a service.
    void serve(const QString &queue, const QString &code, int status, const QString &kind, int mv)
    {
        // Fills every service field of one plate so that showsOnly can tell whether a forced
        // status cleared them; mv becomes MvSvrOrder.
        db().exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = ?, SvrShift = ?, SvrTime = '10:05-11:05', "
                                 "SvrRoomID = 'R1', SvrHandID = 'A01', Memo = '足疗', MvSvrOrder = ? "
                                 "WHERE WaiterGroupID = ? AND WaiterCode = ?"),
                  {status, kind, mv, queue, code});
    }

    WaiterPlate plate(const QString &queue, const QString &code)
    {
        const std::optional<WaiterPlate> p = readPlate(db(), queue, code);
        // qFatal ends the whole test run, because a case reading a missing plate has nothing left
        // to check.
        if (!p)
            qFatal("no plate");
        return *p;
    }

    TestDb t;
    Workstation ws;
    SampleDispatch sample;
};

// In these cases status 1 marks a running line and 2 an ended one; the other seed fields keep
// their defaults.
ServiceLineSeed lineOf(const QString &code, const QString &status, const QString &start, const QString &end)
{
    ServiceLineSeed s;
    s.WaiterCode = code;
    s.Status = status;
    s.SvrStartTime = start;
    s.SvrEndTime = end;
    return s;
}

// The plate shows the state and kind and nothing of a service.
bool showsOnly(const WaiterPlate &p, int status, const QString &shift)
{
    return p.SvrStatus == status && p.SvrShift == shift && p.SvrTime.isEmpty() && p.SvrRoomID.isEmpty()
        && p.SvrHandID.isEmpty() && p.Memo.isEmpty();
}

} // namespace

class TestForcedStatus : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every case, since each case builds its own desk.
    void init() { LUMBA_REQUIRE_DB(); }
    void idleInEveryQueue();
    void servingShowsInTurn();
    void servingReopensTheLastEndedLine();
    void servingOverMidnight();
    void servingLeavesARunningLineAlone();
    void noPlateChangesNothing();
    void dialogKeysAndMessages();
    void dialogRefusals();
};

// Forcing 103 idle clears both his plates and ends his running lines, including one outside the
// rotation on another business date, but not a cancelled line or 102's. Each plate keeps its
// place: SvrOrder 3 and 1, MvSvrOrder 2.
void TestForcedStatus::idleInEveryQueue()
{
    ForcedDesk d;
    // 103 serves in both his queues (foot at 3, body at 1).
    d.serve(d.sample.footQueue, QStringLiteral("103"), 3, QStringLiteral("点钟"), 2);
    d.serve(d.sample.bodyQueue, QStringLiteral("103"), 1, QStringLiteral("轮钟"), 1);
    const QString rotation = addServiceLine(d.db(), lineOf(QStringLiteral("103"), QStringLiteral("1"), "10:05", "11:05"));
    ServiceLineSeed outside = lineOf(QStringLiteral("103"), QStringLiteral("1"), "09:00", "10:00");
    outside.isShiftRule = QStringLiteral("n");
    outside.BusinessDate = QStringLiteral("2024-03-01");
    const QString notRotation = addServiceLine(d.db(), outside);
    ServiceLineSeed cancelled = lineOf(QStringLiteral("103"), QStringLiteral("1"), "09:00", "10:00");
    cancelled.isCancel = QStringLiteral("y");
    const QString cancelledKey = addServiceLine(d.db(), cancelled);
    const QString others = addServiceLine(d.db(), lineOf(QStringLiteral("102"), QStringLiteral("1"), "10:05", "11:05"));

    const ForcedStatusOutcome out = forceWaiterIdle(d.db(), QStringLiteral("103"));
    QCOMPARE(out.result, ForcedStatusResult::Done);
    QCOMPARE(out.platesChanged, 2);
    QCOMPARE(out.linesEnded, 2);
    for (const QString &queue : {d.sample.footQueue, d.sample.bodyQueue})
        QVERIFY(showsOnly(d.plate(queue, QStringLiteral("103")), 0, QStringLiteral("空闲")));
    // Idle where they stand; the placement offset is kept.
    QCOMPARE(d.plate(d.sample.footQueue, QStringLiteral("103")).SvrOrder, 3);
    QCOMPARE(d.plate(d.sample.footQueue, QStringLiteral("103")).MvSvrOrder, 2);
    QCOMPARE(d.plate(d.sample.bodyQueue, QStringLiteral("103")).SvrOrder, 1);
    QCOMPARE(lineValue(d.db(), rotation, QStringLiteral("Status")), QStringLiteral("2"));
    QCOMPARE(lineValue(d.db(), notRotation, QStringLiteral("Status")), QStringLiteral("2"));
    QCOMPARE(lineValue(d.db(), cancelledKey, QStringLiteral("Status")), QStringLiteral("1"));
    QCOMPARE(lineValue(d.db(), others, QStringLiteral("Status")), QStringLiteral("1"));
    // 101 was never touched and stays idle.
    QCOMPARE(d.plate(d.sample.footQueue, QStringLiteral("101")).SvrShift, QStringLiteral("空闲"));
}

// Forced back to service, 101 shows status 1 and 轮钟 in both queues, though his old shift was 点钟,
// and shows no service details. He has no ended line, so none is reopened.
void TestForcedStatus::servingShowsInTurn()
{
    ForcedDesk d;
    // His last service was a requested one; forced back he shows 轮钟.
    d.serve(d.sample.footQueue, QStringLiteral("101"), 0, QStringLiteral("空闲"), 0);
    d.db().exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET OldSvrShift = '点钟' WHERE WaiterCode = '101'"));
    const ForcedStatusOutcome out = forceWaiterServing(d.db(), QStringLiteral("101"), QStringLiteral("2024-03-05"));
    QCOMPARE(out.result, ForcedStatusResult::Done);
    QCOMPARE(out.platesChanged, 2);
    QVERIFY(out.reopenedLine.isEmpty());
    for (const QString &queue : {d.sample.footQueue, d.sample.bodyQueue})
        QVERIFY(showsOnly(d.plate(queue, QStringLiteral("101")), 1, QStringLiteral("轮钟")));
    QCOMPARE(d.plate(d.sample.footQueue, QStringLiteral("101")).SvrOrder, 1);
    QCOMPARE(d.plate(d.sample.bodyQueue, QStringLiteral("101")).SvrOrder, 2);
}

// Of 102's ended lines on 2024-03-05, only rotation lines that are neither settled nor cancelled
// can be reopened, and the latest end wins: 11:15 beats 10:30 and 09:00, even though the 09:00
// line was entered last. The settled, cancelled, non-rotation and other-day lines end later but
// are skipped.
void TestForcedStatus::servingReopensTheLastEndedLine()
{
    ForcedDesk d;
    Db &db = d.db();
    const QString code = QStringLiteral("102");
    const QString early = addServiceLine(db, lineOf(code, "2", "09:30", "10:30"));
    const QString last = addServiceLine(db, lineOf(code, "2", "10:15", "11:15"));
    // Lines that must never be reopened, though they ended later.
    ServiceLineSeed settled = lineOf(code, "2", "10:40", "11:40");
    settled.isCheckOut = QStringLiteral("y");
    addServiceLine(db, settled);
    ServiceLineSeed cancelled = lineOf(code, "2", "11:00", "12:00");
    cancelled.isCancel = QStringLiteral("y");
    addServiceLine(db, cancelled);
    ServiceLineSeed notRotation = lineOf(code, "2", "11:30", "12:30");
    notRotation.isShiftRule = QStringLiteral("n");
    addServiceLine(db, notRotation);
    ServiceLineSeed otherDay = lineOf(code, "2", "20:00", "21:00");
    otherDay.BusinessDate = QStringLiteral("2024-03-04");
    addServiceLine(db, otherDay);
    // Entered later but ended earlier.
    const QString enteredLate = addServiceLine(db, lineOf(code, "2", "08:00", "09:00"));

    const ForcedStatusOutcome out = forceWaiterServing(db, code, QStringLiteral("2024-03-05"));
    QCOMPARE(out.reopenedLine, last);
    QCOMPARE(lineValue(db, last, QStringLiteral("Status")), QStringLiteral("1"));
    QCOMPARE(lineValue(db, early, QStringLiteral("Status")), QStringLiteral("2"));
    QCOMPARE(lineValue(db, enteredLate, QStringLiteral("Status")), QStringLiteral("2"));
    // Exactly one line is running afterwards, so only one was reopened.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_BuyDish WHERE Status = '1'")).toInt(), 1);
}

// Ends are ranked as dates. A line ended by the clock room takes its WaiterBanCiID; one without it
// takes its start day, so 23:40–00:30 ends 03-06 00:30 and beats 03-06 00:20 and 03-05 23:50.
// Moved to 00:10, it loses to afterMidnight at 03-06 00:20.
void TestForcedStatus::servingOverMidnight()
{
    ForcedDesk d;
    Db &db = d.db();
    const QString code = QStringLiteral("104");
    // Ended by the clock room at 00:20 the next calendar day, and ended 23:50.
    ServiceLineSeed pastMidnight = lineOf(code, "2", "23:20", "00:20");
    pastMidnight.WaiterBanCiID = QStringLiteral("2024-03-06");
    const QString afterMidnight = addServiceLine(db, pastMidnight);
    ServiceLineSeed beforeMidnight = lineOf(code, "2", "22:50", "23:50");
    beforeMidnight.WaiterBanCiID = QStringLiteral("2024-03-05");
    addServiceLine(db, beforeMidnight);
    // Ended by itself (no clock-room date): its start day decides, +1 past midnight.
    const QString autoEnded = addServiceLine(db, lineOf(code, "2", "23:40", "00:30"));
    QCOMPARE(forceWaiterServing(db, code, QStringLiteral("2024-03-05")).reopenedLine, autoEnded);
    // Ends every line again, including the one just reopened, so the second call chooses among
    // ended lines only.
    db.exec(QStringLiteral("UPDATE CY_BuyDish SET Status = '2'"));
    db.exec(QStringLiteral("UPDATE CY_BuyDish SET SvrEndTime = '00:10' WHERE BuyItemLsh = ?"), {autoEnded});
    QCOMPARE(forceWaiterServing(db, code, QStringLiteral("2024-03-05")).reopenedLine, afterMidnight);
}

// While 101 has a running line, forcing him to service reopens nothing: the ended line stays 2 and
// the running one stays 1.
void TestForcedStatus::servingLeavesARunningLineAlone()
{
    ForcedDesk d;
    Db &db = d.db();
    const QString ended = addServiceLine(db, lineOf(QStringLiteral("101"), "2", "10:15", "11:15"));
    const QString running = addServiceLine(db, lineOf(QStringLiteral("101"), "1", "11:20", "12:20"));
    const ForcedStatusOutcome out = forceWaiterServing(db, QStringLiteral("101"), QStringLiteral("2024-03-05"));
    QCOMPARE(out.result, ForcedStatusResult::Done);
    QVERIFY(out.reopenedLine.isEmpty());
    QCOMPARE(lineValue(db, ended, QStringLiteral("Status")), QStringLiteral("2"));
    QCOMPARE(lineValue(db, running, QStringLiteral("Status")), QStringLiteral("1"));
}

// A technician with no plate gets NoPlate from both actions, and his line keeps status 1; an empty
// code gives EmptyCode.
void TestForcedStatus::noPlateChangesNothing()
{
    ForcedDesk d;
    Db &db = d.db();
    // 106 is on leave and has no plate; his ended line stays ended.
    const QString line = addServiceLine(db, lineOf(d.sample.onLeave, "1", "10:15", "11:15"));
    QCOMPARE(forceWaiterIdle(db, d.sample.onLeave).result, ForcedStatusResult::NoPlate);
    QCOMPARE(lineValue(db, line, QStringLiteral("Status")), QStringLiteral("1"));
    QCOMPARE(forceWaiterServing(db, d.sample.onLeave, QStringLiteral("2024-03-05")).result, ForcedStatusResult::NoPlate);
    QCOMPARE(forceWaiterIdle(db, QString()).result, ForcedStatusResult::EmptyCode);
    QCOMPARE(forceWaiterServing(db, QString(), QStringLiteral("2024-03-05")).result, ForcedStatusResult::EmptyCode);
}

// Focus starts in the idle box. + there forces idle and - in the service box forces service. Each
// success shows its message, clears the box and sets isChanged to y.
void TestForcedStatus::dialogKeysAndMessages()
{
    ForcedDesk d;
    d.serve(d.sample.footQueue, QStringLiteral("102"), 1, QStringLiteral("轮钟"), 0);
    const QString running = addServiceLine(d.db(), lineOf(QStringLiteral("102"), "1", "10:05", "11:05"));
    // Built on the workstation's context, so its prompts reach ws.prompter, where the case reads
    // them.
    auto *frm = new TFrmMz_WaiterRoomException(*d.ws.ctx);
    frm->show();
    // Waits until the window is shown, so focus and key events act on a real window.
    QVERIFY(QTest::qWaitForWindowExposed(frm));
    QCOMPARE(frm->windowTitle(), QStringLiteral("技师状态异常处理"));
    QCOMPARE(frm->btnShangZhong->text(), QStringLiteral("[-] 确定"));
    QCOMPARE(frm->btnKongXian->text(), QStringLiteral("[+] 确定"));
    QVERIFY(frm->isChanged.isEmpty());
    QCOMPARE(frm->focusWidget(), frm->EdtKongXian);

    // "102" then "+" in the idle box: idle for 102, the box ends empty.
    QTest::keyClicks(frm->EdtKongXian, QStringLiteral("102"));
    QTest::keyClick(frm->EdtKongXian, Qt::Key_Plus);
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("改技师为空闲状态成功!"));
    QCOMPARE(frm->EdtKongXian->text(), QString());
    QCOMPARE(frm->isChanged, QStringLiteral("y"));
    QCOMPARE(d.plate(d.sample.footQueue, QStringLiteral("102")).SvrStatus, 0);
    // Forcing idle ended 102's running line.
    QCOMPARE(lineValue(d.db(), running, QStringLiteral("Status")), QStringLiteral("2"));

    // F5 moves to the service box; "-" there puts him back and reopens the line.
    QTest::keyClick(frm->EdtKongXian, Qt::Key_F5);
    QCOMPARE(frm->focusWidget(), frm->EdtShangZhong);
    // The * is not kept in the box, which leaves 102.
    QTest::keyClicks(frm->EdtShangZhong, QStringLiteral("102*"));
    QCOMPARE(frm->EdtShangZhong->text(), QStringLiteral("102"));
    QTest::keyClick(frm->EdtShangZhong, Qt::Key_Minus);
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("改技师为上钟状态成功!"));
    QCOMPARE(frm->EdtShangZhong->text(), QString());
    QCOMPARE(frm->focusWidget(), frm->EdtShangZhong);
    QCOMPARE(d.plate(d.sample.footQueue, QStringLiteral("102")).SvrShift, QStringLiteral("轮钟"));
    // Forcing service reopened that same line, the latest one ended.
    QCOMPARE(lineValue(d.db(), running, QStringLiteral("Status")), QStringLiteral("1"));

    // Enter in a box runs that box's action; F6 moves to the idle box.
    QTest::keyClick(frm->EdtShangZhong, Qt::Key_F6);
    QCOMPARE(frm->focusWidget(), frm->EdtKongXian);
    QTest::keyClicks(frm->EdtKongXian, QStringLiteral("102"));
    QTest::keyClick(frm->EdtKongXian, Qt::Key_Return);
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("改技师为空闲状态成功!"));
    // Clicking the button has the same effect as - in the service box.
    QTest::keyClicks(frm->EdtShangZhong, QStringLiteral("102/"));
    QTest::mouseClick(frm->btnShangZhong, Qt::LeftButton);
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("改技师为上钟状态成功!"));

    // Esc closes.
    QTest::keyClick(frm->EdtKongXian, Qt::Key_Escape);
    QVERIFY(!frm->isVisible());
}

// An empty idle box asks for the code again. An unknown code, or one with no plate, is reported as
// not existing, and the dialog stays unchanged.
void TestForcedStatus::dialogRefusals()
{
    ForcedDesk d;
    auto *frm = new TFrmMz_WaiterRoomException(*d.ws.ctx);
    frm->show();
    QVERIFY(QTest::qWaitForWindowExposed(frm));
    QTest::keyClick(frm->EdtKongXian, Qt::Key_Return);
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("请重输工号!"));
    QTest::keyClicks(frm->EdtShangZhong, QStringLiteral("999"));
    QTest::keyClick(frm->EdtShangZhong, Qt::Key_Return);
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("该工号不存在,请重输!"));
    QCOMPARE(frm->EdtShangZhong->text(), QString());
    QTest::keyClicks(frm->EdtKongXian, d.sample.onLeave);
    QTest::keyClick(frm->EdtKongXian, Qt::Key_Plus);
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("该工号不存在,请重输!"));
    QVERIFY(frm->isChanged.isEmpty());
    // Counts every prompt since the desk was built: only the three refusals were shown, each an
    // information box titled 提示.
    QCOMPARE(d.ws.prompter.shown.size(), 3);
    for (const auto &s : d.ws.prompter.shown) {
        QCOMPARE(s.icon, Prompter::Icon::Information);
        QCOMPARE(s.title, QStringLiteral("提示"));
    }
    frm->close();
}

// Shows a dialog, so it needs a GUI test application, unlike the other two files.
QTEST_MAIN(TestForcedStatus)
#include "tst_forcedstatus.moc"
