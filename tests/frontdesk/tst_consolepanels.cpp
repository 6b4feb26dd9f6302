// The console's information panels: the technician status texts, the
// end-of-service hints, the due reservations and the member tabs.
#include "core/DataModules.h"
#include "frontdesk/ConsolePanels.h"
#include "frontdesk/ui/ConsolePanelsView.h"
#include "frontdesk/ui/UntMz_Proscenim.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/frontdesk/ConsoleFixture.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace lumba;
using namespace lumba::frontdesk;
using namespace lumba::test;

// Qt Test fixture for the console panels. Each slot gets a new database and workstation from init,
// and cleanup drops them, so rows inserted by one slot never reach the next.
class TestConsolePanels : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void waiterStatusTexts_data();
    void waiterStatusTexts();
    void busyWithoutALineIsRepaired();
    void busyWithABooking();
    void statusQueryFromTheConsole();
    void endOfServiceHints();
    void dueReservationsOfEveryKind();
    void memberTabsTakeTheWholeEndDay();
    void memberTabsFollowTheHand();
    void openBillShowsSeveralLines_data();
    void openBillShowsSeveralLines();

private:
    // Forwards to the workstation's database, so it is usable only between init and cleanup, while
    // m_ws is set.
    Db &db() { return m_ws->db(); }
    // Inserts one queue row for a technician in a waiter group: status becomes SvrStatus and order
    // becomes SvrOrder, and both memos default to empty. The same code may be plated in several
    // groups, which the two-queue rows rely on.
    void plate(const QString &group, const QString &code, int status, int order, const QString &waiterMemo = {},
               const QString &memo = {})
    {
        db().exec(QStringLiteral("INSERT INTO SN_WaiterGroupOrder (WaiterGroupID, WaiterCode, SvrStatus, SvrOrder, WaiterMemo, Memo) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"),
                  {group, code, status, order, waiterMemo, memo});
    }
    // Adds one running order line for the given technician at place 101, typed as a rotation turn
    // from 09:30 to 10:30. The busy-line texts and the end-of-service hints expect exactly these
    // values, so changing them means changing those expectations too.
    void runningLine(const QString &waiter, const QString &lsh)
    {
        Hand h = handAt(QStringLiteral("KP1"), QStringLiteral("YS1"), QStringLiteral("101"), QStringLiteral("01"));
        // The place name is set on the hand so that the line's position reads 101房 in both the
        // status text and the hints.
        h.RoomDetailName = QStringLiteral("101房");
        orders::OrderLine l = lineOf(h, lsh);
        l.WaiterCode = waiter;
        l.NowShift = QStringLiteral("轮钟");
        l.SvrStartTime = QStringLiteral("09:30");
        l.SvrEndTime = QStringLiteral("10:30");
        insertOrderLine(db(), l);
    }

    // The workstation is built from *m_db, which is why cleanup resets m_ws before m_db.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Workstation> m_ws;
};

// Fixed moment that every status and reservation query is compared against, so results never
// depend on the wall clock.
const QDateTime kNow(QDate(2024, 3, 5), QTime(10, 0));

// Every slot starts from the same store: user 002 logged in, the clock pinned to kNow, room type
// 01 with place 101, queues G1 and G2, and shift B1.
void TestConsolePanels::init()
{
    LUMBA_REQUIRE_DB();
    m_db = std::make_unique<TestDb>();
    m_ws = std::make_unique<Workstation>(*m_db);
    m_ws->loginAs(QStringLiteral("002"));
    m_ws->clock.set(kNow);
    addRoomType(db(), QStringLiteral("01"), QStringLiteral("沐足大厅"), QStringLiteral("MZ"));
    addPlace(db(), {QStringLiteral("101"), QStringLiteral("101房"), QStringLiteral("01"), 2, 0});
    // The queue names appear in the " *:name->order" lines. The idle+idle row expects G1's line
    // before G2's.
    db().exec(QStringLiteral("INSERT INTO SN_WaiterGroup (WaiterGroupID, WaiterGroupName, GroupOrder) VALUES "
                             "('G1', '足疗队列', 1), ('G2', '按摩队列', 2)"));
    // B1's name is what the roster rows print on their shift line.
    db().exec(QStringLiteral("INSERT INTO Sys_BanCi (BanCiID, BanCiName, MokuanID) VALUES ('B1', '早班', 'JS')"));
}

void TestConsolePanels::cleanup()
{
    m_ws.reset();
    m_db.reset();
}

// Each row names a setup and the exact list waiterStatusLines must return. Empty strings are the
// blank separators between entries. A roster row carries its status in the setup name, so
// "roster2" means a roster entry with SvrStatus 2.
void TestConsolePanels::waiterStatusTexts_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("lines");
    // The "unknown" setup matches no branch, so nothing is inserted for 007.
    QTest::newRow("unknown") << "" << QStringList{" 该技师不存在"};
    // Roster rows have no queue plate. Their text still shows the shift name joined from Sys_BanCi
    // and the roster memo.
    QTest::newRow("not in a queue") << "roster0" << QStringList{" 该技师未挂牌", "", " 班次:早班", "", " 备注:新人"};
    QTest::newRow("on leave") << "roster2" << QStringList{" 该技师请假", "", " 班次:早班", "", " 备注:新人"};
    QTest::newRow("day off") << "roster5" << QStringList{" 该技师休假", "", " 班次:早班", "", " 备注:新人"};
    QTest::newRow("idle") << "idle" << QStringList{"007 空闲!", "", " *:足疗队列->3", "", " *:熟手"};
    // The G2 plate with status 1 but no running line adds nothing, so the expected list equals the
    // plain idle row.
    QTest::newRow("idle in two queues, busy in the second")
        << "idle+busy" << QStringList{"007 空闲!", "", " *:足疗队列->3", "", " *:熟手"};
    QTest::newRow("idle in both") << "idle+idle"
                                  << QStringList{"007 空闲!", "", " *:足疗队列->3", "", " *:熟手", "", " *:按摩队列->5"};
    QTest::newRow("reserved") << "reserved" << QStringList{"007 被预约!", "", " *:足疗队列->2", "", " *:熟手"};
    // The G1 plate with status 55 prints its queue with an empty position, while the idle G2 plate
    // still shows its order 5.
    QTest::newRow("locked keeps the earlier position")
        << "locked+idle" << QStringList{"007 被锁定!", "", " *:足疗队列->", "", " *:熟手", "", " *:按摩队列->5"};
    // Stopped (66) and circled (77) show no queue line, only WaiterMemo followed by Memo.
    QTest::newRow("stopped") << "stopped" << QStringList{"007 被停牌!", "", " *:熟手", "", " *:请假半天"};
    QTest::newRow("circled") << "circled" << QStringList{"007 被圈牌!", "", " *:熟手", "", " *:请假半天"};
    // Status 1 plus the line from runningLine yields project, turn type, time span and place.
    QTest::newRow("busy with a line")
        << "busy+line"
        << QStringList{"007 在上钟:", "", " 项目:足疗60分钟", "", " 类型:轮钟", "", " 时间:09:30-10:30", "", " 位置:101房", "", " 备注:熟手"};
}

void TestConsolePanels::waiterStatusTexts()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, lines);
    const QString w = QStringLiteral("007");
    // mid(6) drops the six letters of "roster", so "roster5" gives status 5.
    if (setup.startsWith(QLatin1String("roster"))) {
        db().exec(QStringLiteral("INSERT INTO SN_WaiterGroupBanCi (WaiterGroupID, WaiterCode, WaiterBanCiID, SvrStatus, WaiterMemo) "
                                 "VALUES ('G1', ?, 'B1', ?, '新人')"),
                  {w, setup.mid(6).toInt()});
    } else if (setup == QLatin1String("idle")) {
        plate(QStringLiteral("G1"), w, 0, 3, QStringLiteral("熟手"));
    } else if (setup == QLatin1String("idle+busy")) {
        plate(QStringLiteral("G1"), w, 0, 3, QStringLiteral("熟手"));
        plate(QStringLiteral("G2"), w, 1, 5);
    } else if (setup == QLatin1String("idle+idle")) {
        plate(QStringLiteral("G1"), w, 0, 3, QStringLiteral("熟手"));
        plate(QStringLiteral("G2"), w, 0, 5);
    } else if (setup == QLatin1String("reserved")) {
        plate(QStringLiteral("G1"), w, 4, 2, QStringLiteral("熟手"));
    } else if (setup == QLatin1String("locked+idle")) {
        plate(QStringLiteral("G1"), w, 55, 2, QStringLiteral("熟手"));
        plate(QStringLiteral("G2"), w, 0, 5);
    } else if (setup == QLatin1String("stopped") || setup == QLatin1String("circled")) {
        plate(QStringLiteral("G1"), w, setup == QLatin1String("stopped") ? 66 : 77, 2, QStringLiteral("熟手"),
              QStringLiteral("请假半天"));
    } else if (setup == QLatin1String("busy+line")) {
        plate(QStringLiteral("G1"), w, 1, 2, QStringLiteral("熟手"));
        runningLine(w, QStringLiteral("L1"));
    }
    // The repair callback must not fire in any of these rows. Repair is covered by
    // busyWithoutALineIsRepaired.
    bool repaired = false;
    QCOMPARE(waiterStatusLines(db(), w, kNow, [&] { repaired = true; }), lines);
    QVERIFY(!repaired);
}

void TestConsolePanels::busyWithoutALineIsRepaired()
{
    // Status 88 on the plate with no countable running line is the case the console repairs.
    plate(QStringLiteral("G1"), QStringLiteral("007"), 88, 2, QStringLiteral("熟手"));
    // A line cleared as abnormal does not count as running.
    runningLine(QStringLiteral("007"), QStringLiteral("L1"));
    db().exec(QStringLiteral("UPDATE CY_BuyDish SET isReBuyItem = 'QP'"));
    // WA_DeleteOnClose is turned off so that closing the widget cannot delete it under the
    // unique_ptr, which stays its only owner.
    auto console = std::make_unique<TFrmMz_Proscenim>(*m_ws->ctx);
    console->setAttribute(Qt::WA_DeleteOnClose, false);
    console->show();
    console->LeftPanel->EdtWaiterCode->setText(QStringLiteral("007"));
    QTest::keyClick(console->LeftPanel->EdtWaiterCode, Qt::Key_Return);
    // A repaired query shows nothing, puts SvrStatus back to 0 and clears the input box. Only the
    // next query reports the technician as idle.
    QCOMPARE(console->LeftPanel->MemoAlert->toPlainText(), QString());
    QCOMPARE(value(db(), QStringLiteral("SELECT SvrStatus FROM SN_WaiterGroupOrder WHERE WaiterCode = '007'")).toInt(), 0);
    QVERIFY(console->LeftPanel->EdtWaiterCode->text().isEmpty());
    // Asked again: idle.
    console->LeftPanel->EdtWaiterCode->setText(QStringLiteral("007"));
    QTest::keyClick(console->LeftPanel->EdtWaiterCode, Qt::Key_Return);
    QVERIFY(console->LeftPanel->MemoAlert->toPlainText().startsWith(QStringLiteral("007 空闲!")));
}

void TestConsolePanels::busyWithABooking()
{
    plate(QStringLiteral("G1"), QStringLiteral("007"), 1, 2, QStringLiteral("熟手"));
    runningLine(QStringLiteral("007"), QStringLiteral("L1"));
    db().exec(QStringLiteral("INSERT INTO Cs_ClientOrderLog (OrderTypeID, Status, ShiftTypeID, WaiterAreaCode, OrderDate, OrderTime, "
                             "LockSvrDate, LockSvrTime, ClientName, Phone) VALUES "
                             "('JS', '0', 'CN', '007', '2024-03-05', '10:40', '2024-03-05', '09:50', '王先生', ''), "
                             "('JS', '0', 'CW', '007', '2024-03-05', '11:40', '2024-03-05', '10:50', '李女士', '139')"));
    // Passing an empty callback here is allowed because nothing needs repair.
    const QStringList lines = waiterStatusLines(db(), QStringLiteral("007"), kNow, {});
    // mid(11) skips the eleven strings of the busy-line text. Of the two bookings for 007, only
    // the 10:40 one is expected after it.
    QCOMPARE(lines.mid(11), (QStringList{"", "", "007 被预约:", "", " 时间:10:40", "", " 客名:王先生", "", " 类型:CN"}));
}

void TestConsolePanels::statusQueryFromTheConsole()
{
    plate(QStringLiteral("G1"), QStringLiteral("007"), 0, 3, QStringLiteral("熟手"));
    auto console = std::make_unique<TFrmMz_Proscenim>(*m_ws->ctx);
    console->setAttribute(Qt::WA_DeleteOnClose, false);
    console->show();
    // The window is made active so that key clicks and focus reach its widgets. The check also
    // passes when the platform refuses activation, since focus cannot move inside an inactive
    // window.
    QApplication::setActiveWindow(console.get());
    // "*" anywhere focuses the query box.
    QTest::keyClick(console->EdtOpenHand, Qt::Key_Asterisk);
    QVERIFY(console->LeftPanel->EdtWaiterCode->hasFocus() || !console->isActiveWindow());
    // Surrounding spaces and the Enter key are accepted as well as a bare code with Return. The
    // memo joins the entries with newlines, so each blank entry shows as an empty line.
    console->LeftPanel->EdtWaiterCode->setText(QStringLiteral(" 007 "));
    QTest::keyClick(console->LeftPanel->EdtWaiterCode, Qt::Key_Enter);
    QCOMPARE(console->LeftPanel->MemoAlert->toPlainText(), QStringLiteral("007 空闲!\n\n *:足疗队列->3\n\n *:熟手"));
}

void TestConsolePanels::endOfServiceHints()
{
    runningLine(QStringLiteral("007"), QStringLiteral("L1"));
    runningLine(QStringLiteral("008"), QStringLiteral("L2"));
    // Both lines are flagged for the hint. L2 now ends at 10:10, and the expected order puts it
    // before L1, which ends at 10:30.
    db().exec(QStringLiteral("UPDATE CY_BuyDish SET isPopAlertFlg = 'y', SvrEndTime = '10:10' WHERE BuyItemLsh = 'L2'"));
    db().exec(QStringLiteral("UPDATE CY_BuyDish SET isPopAlertFlg = 'y' WHERE BuyItemLsh = 'L1'"));
    // Each hint is three strings: code and place, start---end, and a 24-character dash rule.
    QCOMPARE(endOfServiceLines(db()),
             (QStringList{"工号:008  位置:101房", "时间:09:30---10:10", QString(24, u'-'), "工号:007  位置:101房",
                          "时间:09:30---10:30", QString(24, u'-')}));
    // Settled, cancelled, goods and lines without the hint are left out.
    db().exec(QStringLiteral("UPDATE CY_BuyDish SET isCheckout = 'y' WHERE BuyItemLsh = 'L2'"));
    // One line settled and the other changed to dish type WAT leave an empty list.
    db().exec(QStringLiteral("UPDATE CY_BuyDish SET DishTypeFlag = 'WAT' WHERE BuyItemLsh = 'L1'"));
    QVERIFY(endOfServiceLines(db()).isEmpty());

    // On the console only when this computer asks for it; otherwise the
    // memo keeps the last status query.
    db().exec(QStringLiteral("UPDATE CY_BuyDish SET DishTypeFlag = 'NOR', isCheckout = 'n'"));
    db().exec(QStringLiteral("UPDATE SN_LocalConfig SET isServiceEndHint = 'n'"));
    // The config query is reloaded after each update so that the console reads the new flag value.
    m_ws->ctx->Mz_Dm->qrySys_LocalConfig.reload();
    auto console = std::make_unique<TFrmMz_Proscenim>(*m_ws->ctx);
    console->setAttribute(Qt::WA_DeleteOnClose, false);
    console->show();
    console->LeftPanel->MemoAlert->setPlainText(QStringLiteral("上次查询"));
    // TimerAlert is called directly rather than waiting for the timer to fire.
    console->LeftPanel->TimerAlert();
    QCOMPARE(console->LeftPanel->MemoAlert->toPlainText(), QStringLiteral("上次查询"));
    db().exec(QStringLiteral("UPDATE SN_LocalConfig SET isServiceEndHint = 'y'"));
    m_ws->ctx->Mz_Dm->qrySys_LocalConfig.reload();
    console->LeftPanel->TimerAlert();
    QVERIFY(console->LeftPanel->MemoAlert->toPlainText().startsWith(QStringLiteral("工号:008  位置:101房")));
    // After a run with the hint on, the timer is left active.
    QVERIFY(console->LeftPanel->TimerAlertTimer->isActive());
    // Every RefurbishWaitorFrequency minutes (5 by default).
    QCOMPARE(console->LeftPanel->TimerAlertTimer->interval(), 5 * 60000);
}

void TestConsolePanels::dueReservationsOfEveryKind()
{
    // Five bookings. The status '1' row never shows. The 008 row locks at 10:01, one minute after
    // kNow. The CD row has status '3' and a lock time on the previous day, yet it is still
    // expected.
    db().exec(QStringLiteral("INSERT INTO Cs_ClientOrderLog (OrderTypeID, Status, WaiterAreaCode, OrderTime, LockSvrDate, LockSvrTime, "
                             "Phone) VALUES "
                             "('JS', '0', '007', '10:30', '2024-03-05', '09:50', '139'), "
                             "('CD', '3', '101', '11:00', '2024-03-04', '23:00', ''), "
                             "('JL', '0', '301', '10:05', '2024-03-05', '10:00', ''), "
                             "('JS', '0', '008', '12:30', '2024-03-05', '10:01', ''), "
                             "('JS', '1', '009', '09:30', '2024-03-05', '09:00', '')"));
    QStringList seen;
    for (const DueReservation &r : dueReservations(db(), kNow))
        seen << r.OrderTypeID + QLatin1Char(' ') + r.WaiterAreaCode;
    // Results come in insertion order here. 008 is absent because its lock time is still ahead.
    QCOMPARE(seen, (QStringList{"JS 007", "CD 101", "JL 301"}));
    auto console = std::make_unique<TFrmMz_Proscenim>(*m_ws->ctx);
    console->setAttribute(Qt::WA_DeleteOnClose, false);
    console->show();
    QCOMPARE(console->LeftPanel->dueRows().size(), 3);
    // Every refresh reads them again.
    m_ws->clock.set(kNow.addSecs(60));
    console->ResferDiskTimerTimer();
    QCOMPARE(console->LeftPanel->dueRows().size(), 4);
}

void TestConsolePanels::memberTabsTakeTheWholeEndDay()
{
    // The range covers 23:59 on the end day but not midnight of the following day. IC0002's row
    // belongs to another card. So only 甲 and 乙 qualify.
    db().exec(QStringLiteral("INSERT INTO HY_CardValueOpLog (CardOpLsh, CardCode, OpTypeFlag, CardValue, CreateDate, Operator) VALUES "
                             "('1', 'IC0001', 'CZ', 500, '2024-03-04 09:00:00', '甲'), "
                             "('2', 'IC0001', 'XF', -98, '2024-03-05 23:59:00', '乙'), "
                             "('3', 'IC0001', 'XF', -10, '2024-03-06 00:00:00', '丙'), "
                             "('4', 'IC0002', 'XF', -10, '2024-03-05 10:00:00', '丁')"));
    // Two redemptions on the end day differ in isAudit, and only one row is expected back.
    db().exec(QStringLiteral("INSERT INTO Cs_JiFenProductLog (OpLsh, CardCode, OperateMode, ItemName, JiFen, CreateDate, isAudit) "
                             "VALUES ('R1', 'IC0001', '兑换', '毛巾', 100, '2024-03-05 22:00', 'y'), "
                             "('R2', 'IC0001', '兑换', '拖鞋', 50, '2024-03-05 22:00', 'n')"));
    // C1 lies inside the day. C2 lies before the range but is not audited, so it is the one open
    // complaint expected below.
    db().exec(QStringLiteral("INSERT INTO Cs_ClientPlaintVisiter (OpLsh, CardCode, CpTypeID, isAudit, Title, CreateDate) VALUES "
                             "('C1', 'IC0001', '投诉', 'y', '水温', '2024-03-05 21:00'), "
                             "('C2', 'IC0001', '回访', 'n', '满意', '2024-03-01 10:00')"));
    // A checked-out hand for the member dated on the end day, with one settled line, is the single
    // visit.
    Hand visit = handAt(QStringLiteral("KP9"), QStringLiteral("KP9"), QStringLiteral("101"), QStringLiteral("01"));
    visit.MemberCode = QStringLiteral("IC0001");
    visit.RealDate = QStringLiteral("2024-03-05");
    visit.isCheckout = QStringLiteral("y");
    visit.Status = QStringLiteral("4");
    insertHand(db(), visit);
    orders::OrderLine line = lineOf(visit, QStringLiteral("L9"));
    line.isCheckOut = QStringLiteral("y");
    insertOrderLine(db(), line);

    const QDate from(2024, 3, 4);
    const QDate to(2024, 3, 5);
    QStringList ops;
    for (const CardValueLogRow &r : MemberTabs::cardValueLog(db(), QStringLiteral("IC0001"), from, to))
        ops << r.Operator;
    QCOMPARE(ops, (QStringList{"甲", "乙"}));
    QCOMPARE(MemberTabs::pointsRedemptions(db(), QStringLiteral("IC0001"), to, to).size(), 1);
    QCOMPARE(MemberTabs::complaints({db(), {}}, QStringLiteral("IC0001"), to, to).size(), 1);
    QCOMPARE(MemberTabs::openComplaints({db(), {}}, QStringLiteral("IC0001")).size(), 1);
    QCOMPARE(MemberTabs::visits(db(), QStringLiteral("IC0001"), to, to).size(), 1);
    QCOMPARE(MemberTabs::visitLines(db(), QStringLiteral("KP9"), QStringLiteral("101")).size(), 1);
    // With an empty group key, the same place yields no lines.
    QCOMPARE(MemberTabs::visitLines(db(), QString(), QStringLiteral("101")).size(), 0);
    // Each code-to-text helper is checked on a single code.
    QCOMPARE(cardOperationText(QStringLiteral("XF")), QStringLiteral("消费"));
    QCOMPARE(reservationKindText(QStringLiteral("CZ")), QStringLiteral("Call钟预约"));
    QCOMPARE(lockerHireText(QStringLiteral("c")), QStringLiteral("草稿"));
}

void TestConsolePanels::memberTabsFollowTheHand()
{
    Hand member = handAt(QStringLiteral("KP1"), QStringLiteral("KP1"), QStringLiteral("101"), QStringLiteral("01"));
    member.MemberCode = QStringLiteral("IC0001");
    insertHand(db(), member);
    // Of the two locker hires, only one row is expected in the Lockers tab.
    db().exec(QStringLiteral("INSERT INTO Cs_CabinetHireLog (OpLsh, CardCode, HireStatus, CabinetCode, StartDate) VALUES "
                             "('H1', 'IC0001', 'y', 'G01', '2024-03-01'), ('H2', 'IC0001', 'n', 'G02', '2024-01-01')"));
    db().exec(QStringLiteral("INSERT INTO HY_CardValueOpLog (CardOpLsh, CardCode, OpTypeFlag, CardValue, CreateDate) VALUES "
                             "('1', 'IC0001', 'CZ', 500, '2024-03-05 09:00:00')"));
    auto console = std::make_unique<TFrmMz_Proscenim>(*m_ws->ctx);
    console->setAttribute(Qt::WA_DeleteOnClose, false);
    console->show();
    TConsoleMemberTabs *tabs = console->MemberTabs;
    // The CardLog tab's start date defaults to the clock's day.
    QCOMPARE(tabs->fromDate(TConsoleMemberTabs::CardLog)->date(), QDate(2024, 3, 5));
    // Member tabs stay hidden until a hand with a card is selected.
    QVERIFY(!console->Pgc->isTabVisible(console->Pgc->indexOf(tabs->page(TConsoleMemberTabs::Lockers))));
    console->SelectRoom(QStringLiteral("101"));
    QCOMPARE(tabs->cardCode(), QStringLiteral("IC0001"));
    QVERIFY(console->Pgc->isTabVisible(console->Pgc->indexOf(tabs->page(TConsoleMemberTabs::Lockers))));
    console->Pgc->setCurrentWidget(tabs->page(TConsoleMemberTabs::Lockers));
    QCOMPARE(tabs->rowCount(TConsoleMemberTabs::Lockers), 1);
    // The card log fills only when its query button is pressed.
    tabs->queryButton(TConsoleMemberTabs::CardLog)->click();
    QCOMPARE(tabs->rowCount(TConsoleMemberTabs::CardLog), 1);
    // A hand without a card hides them.
    db().exec(QStringLiteral("UPDATE CY_OpenDisk SET MemberCode = ''"));
    console->SelectRoom(QStringLiteral("101"));
    QVERIFY(!console->Pgc->isTabVisible(console->Pgc->indexOf(tabs->page(TConsoleMemberTabs::CardLog))));
}

void TestConsolePanels::openBillShowsSeveralLines_data()
{
    // Height 627 is the console's docked height. The two rows vary only the width.
    QTest::addColumn<QSize>("screen");
    // The console as docked below the main window's two bars.
    QTest::newRow("1024x768") << QSize(1024, 627);
    QTest::newRow("1366x768") << QSize(1366, 627);
}

// With the bill opened below the map, the cashier sees the guest's lines,
// not just their first one.
void TestConsolePanels::openBillShowsSeveralLines()
{
    QFETCH(QSize, screen);
    Hand h = handAt(QStringLiteral("KP1"), QStringLiteral("KP1"), QStringLiteral("101"), QStringLiteral("01"));
    insertHand(db(), h);
    // Eight lines, more than the grid can show at once in these sizes.
    for (int i = 1; i <= 8; ++i)
        insertOrderLine(db(), lineOf(h, QStringLiteral("L%1").arg(i)));
    auto console = std::make_unique<TFrmMz_Proscenim>(*m_ws->ctx);
    console->setAttribute(Qt::WA_DeleteOnClose, false);
    console->resize(screen);
    console->show();
    QVERIFY(QTest::qWaitForWindowExposed(console.get()));
    console->SelectRoom(QStringLiteral("101"));
    console->setBottomPanelOpen(true);
    // Pending layout events are processed so that the viewport has its final height before it is
    // measured.
    QCoreApplication::processEvents();
    QTableView *lines = console->ChoiceItemGrid;
    QCOMPARE(lines->model()->rowCount(), 8);
    QVERIFY(lines->isVisible());
    // Integer division of viewport height by row height. For example, a 130-pixel viewport with
    // 30-pixel rows gives 4, which is the least allowed.
    const int shown = lines->viewport()->height() / lines->rowHeight(0);
    QVERIFY2(shown >= 4, qPrintable(QStringLiteral("%1 lines in sight").arg(shown)));
}

QTEST_MAIN(TestConsolePanels)
#include "tst_consolepanels.moc"
