// The console's hand commands: empty hand, abnormal clear, person count,
// bill card number and deposit, as data and from the console's buttons.
#include "core/DataModules.h"
#include "frontdesk/HandCommands.h"
#include "frontdesk/HandLock.h"
#include "frontdesk/ui/UntMz_Proscenim.h"
#include "tests/frontdesk/CatalogueTestSupport.h"
#include "tests/frontdesk/ConsoleDesk.h"
#include "tests/frontdesk/ConsoleFixture.h"

#include <QAction>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace lumba;
using namespace lumba::frontdesk;
using namespace lumba::test;

// Each test slot runs between init and cleanup, so every test starts from a fresh desk with its
// clock at 10:00 and the same three rooms, and no rows are left over from an earlier test.
class TestHandCommands : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void emptyHandRules_data();
    void emptyHandRules();
    void emptyHandWritesTheLeave();
    void emptyHandFromTheConsole();
    void abnormalClearWritesAll();
    void abnormalClearIsAllOrNothing();
    void abnormalClearNeedsRightEight();
    void personCount_data();
    void personCount();
    void personCountBadInput_data();
    void personCountBadInput();
    void personCountAsksBeyondFreeBeds();
    void billCardNumberReachesLinesAndCheckout();
    void billCardNumberUniqueWhenRequired_data();
    void billCardNumberUniqueWhenRequired();
    void depositInput_data();
    void depositInput();
    void depositRefusedOnALockedBillPersonsNot();

private:
    // Both helpers go through m_desk, so they are valid only between init and cleanup.
    Db &db() { return m_desk->db(); }
    OpeningContext ctx() const { return m_desk->opening(); }
    // The hand gets the dish card "C" plus its YKSN, so YS1 carries CYS1. Its room name is the
    // code plus "房". It defaults to status "3", the open state in these tests, and to one person.
    Hand addHand(const QString &ktsn, const QString &yksn, const QString &room, const QString &status = QStringLiteral("3"),
                 int persons = 1);
    // Replaces any earlier console, so a test holds at most one console at a time.
    TFrmMz_Proscenim *consoleOn(const QString &room);
    // Reads the room's beds in use; the figure the empty, clear and person-count commands move up
    // and down.
    int beds(const QString &room)
    {
        return value(db(), QStringLiteral("SELECT UseBedNumber FROM SN_RoomDetail WHERE RoomDetailSN = ?"), {room}).toInt();
    }
    // The column name is pasted into the SQL text, so only fixed column names from these tests are
    // passed.
    QString column(const QString &yksn, const QString &col)
    {
        return value(db(), QStringLiteral("SELECT %1 FROM CY_OpenDisk WHERE YKSN = ?").arg(col), {yksn}).toString();
    }
    // PersonNum is read as a double and rounded, so a stored 2.0 compares equal to 2.
    int persons(const QString &yksn)
    {
        return qRound(value(db(), QStringLiteral("SELECT PersonNum FROM CY_OpenDisk WHERE YKSN = ?"), {yksn}).toDouble());
    }
    // Counts operation-log rows of one type, such as "KP" for empty hand, "QP" for abnormal clear
    // and "KH" for a card number change.
    int logRows(const QString &type)
    {
        return value(db(), QStringLiteral("SELECT COUNT(*) FROM Sys_OperateLog WHERE OpTypeID = ?"), {type}).toInt();
    }

    // The console is built on the desk's context, so cleanup drops m_console before m_desk.
    std::unique_ptr<ConsoleDesk> m_desk;
    std::unique_ptr<TFrmMz_Proscenim> m_console;
};

void TestHandCommands::init()
{
    LUMBA_REQUIRE_DB();
    // Every time stamp these tests compare ends in 10:00, taken from this clock.
    m_desk = std::make_unique<ConsoleDesk>(QTime(10, 0));
    addRoomType(db(), QStringLiteral("01"), QStringLiteral("沐足大厅"), QStringLiteral("MZ"));
    // The two numbers are the bed count and the beds in use. The later tests bear this out: 101
    // holds 4 beds with 3 in use, 102 holds 10 with 5, and 103 holds 2 with 1.
    addPlace(db(), {QStringLiteral("101"), QStringLiteral("101房"), QStringLiteral("01"), 4, 3});
    addPlace(db(), {QStringLiteral("102"), QStringLiteral("102房"), QStringLiteral("01"), 10, 5});
    addPlace(db(), {QStringLiteral("103"), QStringLiteral("103房"), QStringLiteral("01"), 2, 1});
}

void TestHandCommands::cleanup()
{
    // The console goes first because it still refers to the desk.
    m_console.reset();
    m_desk.reset();
}

Hand TestHandCommands::addHand(const QString &ktsn, const QString &yksn, const QString &room, const QString &status,
                               int persons)
{
    Hand h = handAt(ktsn, yksn, room, QStringLiteral("01"));
    h.RoomDetailName = room + QStringLiteral("房");
    h.Status = status;
    h.PersonNum = persons;
    h.DishCardSn = QStringLiteral("C") + yksn;
    insertHand(db(), h);
    return h;
}

TFrmMz_Proscenim *TestHandCommands::consoleOn(const QString &room)
{
    // With WA_DeleteOnClose off, Qt never deletes the window on close, so the unique_ptr stays its
    // only owner and cannot free it twice.
    m_console = std::make_unique<TFrmMz_Proscenim>(*m_desk->ws.ctx);
    m_console->setAttribute(Qt::WA_DeleteOnClose, false);
    m_console->resize(1024, 700);
    m_console->show();
    // Selecting the room loads its hands into the grid. The prompter is then cleared so a test
    // sees only the messages its own steps raise.
    m_console->SelectRoom(room);
    m_desk->ws.prompter.clear();
    return m_console.get();
}

// ---- empty hand ----

void TestHandCommands::emptyHandRules_data()
{
    // In these rows "3" is open, "6" is left or emptied and "8" is printed provisionally. An empty
    // message means the empty hand is allowed.
    QTest::addColumn<QStringList>("statuses"); // the bill's hands; the first is the one emptied
    QTest::addColumn<QString>("isLock");
    QTest::addColumn<QString>("message");
    QTest::newRow("two open hands") << QStringList{"3", "3"} << "n" << "";
    QTest::newRow("single hand") << QStringList{"3"} << "n" << "单牌消费不能空牌!";
    QTest::newRow("other hand already left") << QStringList{"3", "6"} << "n" << "团体消费最后走的客人须结帐,不能空牌)!";
    QTest::newRow("already left") << QStringList{"6", "3", "3"} << "n" << "该单已空牌或已结帐!";
    // Only YS0 is locked; the lock on the emptied hand alone is enough to refuse.
    QTest::newRow("locked") << QStringList{"3", "3"} << "y" << "当前单号被锁住,请稍后";
    // A printed provisional bill is a row of the bill but not an open one.
    QTest::newRow("other hand printed") << QStringList{"3", "8"} << "n" << "团体消费最后走的客人须结帐,不能空牌)!";
    // Every hand printed passes, while one open hand beside one printed hand is refused as the
    // last guest.
    QTest::newRow("every hand printed") << QStringList{"8", "8"} << "n" << "";
    QTest::newRow("three open") << QStringList{"3", "3", "3"} << "n" << "";
}

void TestHandCommands::emptyHandRules()
{
    QFETCH(QStringList, statuses);
    QFETCH(QString, isLock);
    QFETCH(QString, message);
    for (int i = 0; i < statuses.size(); ++i)
        addHand(QStringLiteral("KP1"), QStringLiteral("YS%1").arg(i), QStringLiteral("101"), statuses[i]);
    // The row's lock flag is applied to the emptied hand only.
    db().exec(QStringLiteral("UPDATE CY_OpenDisk SET isLock = ? WHERE YKSN = 'YS0'"), {isLock});
    const EmptyHandCheck check = checkEmptyHand(db(), QStringLiteral("YS0"));
    // The check alone writes nothing. Its result is turned into the console's text, and Ok gives
    // the empty string.
    QCOMPARE(emptyHandMessage(check), message);
    // The write makes the same checks.
    QCOMPARE(emptyHand(db(), QStringLiteral("YS0"), ctx()), check);
    // Status turns to "6" only when the check allowed it; a refused hand keeps its first status.
    QCOMPARE(column(QStringLiteral("YS0"), QStringLiteral("Status")),
             message.isEmpty() ? QStringLiteral("6") : statuses.first());
}

void TestHandCommands::emptyHandWritesTheLeave()
{
    // Two persons in room 101, which has 3 beds in use, so emptying leaves 3 - 2 = 1.
    addHand(QStringLiteral("KP1"), QStringLiteral("YS1"), QStringLiteral("101"), QStringLiteral("3"), 2);
    addHand(QStringLiteral("KP1"), QStringLiteral("YS2"), QStringLiteral("102"));
    // The room is marked "3" first, so the test can show that the empty hand sets it back to "0".
    db().exec(QStringLiteral("UPDATE SN_RoomDetail SET Status = '3' WHERE RoomDetailSN = '101'"));
    QCOMPARE(emptyHand(db(), QStringLiteral("YS1"), ctx()), EmptyHandCheck::Ok);
    QCOMPARE(column(QStringLiteral("YS1"), QStringLiteral("Status")), QStringLiteral("6"));
    // The emptied hand is tagged "KP", the same code the log row uses as its type.
    QCOMPARE(column(QStringLiteral("YS1"), QStringLiteral("isHideBill")), QStringLiteral("KP"));
    QCOMPARE(column(QStringLiteral("YS1"), QStringLiteral("KeyAuditOperator")), QStringLiteral("收银员"));
    // The audit memo is the desk's date and time, followed by the cashier and the action.
    QCOMPARE(column(QStringLiteral("YS1"), QStringLiteral("KeyAuditMemo")), QStringLiteral("2024-03-05 10:00 收银员空牌"));
    QCOMPARE(column(QStringLiteral("YS1"), QStringLiteral("LeaveDateTime")), QStringLiteral("2024-03-05 10:00"));
    QCOMPARE(beds(QStringLiteral("101")), 1);
    QCOMPARE(textOf(db(), QStringLiteral("SELECT Status FROM SN_RoomDetail WHERE RoomDetailSN = '101'")), QStringLiteral("0"));
    // The memo names the room name, the bill KTSN and the card number CYS1 made by addHand.
    QCOMPARE(textOf(db(), QStringLiteral("SELECT OpMemo FROM Sys_OperateLog WHERE OpTypeID = 'KP'")),
             QStringLiteral("位置:101房被空牌;流水单号:KP1卡单号:CYS1"));
    QCOMPARE(textOf(db(), QStringLiteral("SELECT OpReason FROM Sys_OperateLog WHERE OpTypeID = 'KP'")), QStringLiteral("空牌"));
    // The other guest is the last open one now.
    QCOMPARE(checkEmptyHand(db(), QStringLiteral("YS2")), EmptyHandCheck::LastOpenGuest);
}

void TestHandCommands::emptyHandFromTheConsole()
{
    addHand(QStringLiteral("KP1"), QStringLiteral("YS1"), QStringLiteral("101"));
    addHand(QStringLiteral("KP1"), QStringLiteral("YS2"), QStringLiteral("101"));
    auto *c = consoleOn(QStringLiteral("101"));
    // Both hands of bill KP1 sit in room 101, so the grid shows two rows.
    QCOMPARE(c->billRows().size(), 2);
    // No at the question: nothing changes.
    m_desk->ws.prompter.answers = {false};
    c->btnNullRoom->click();
    QCOMPARE(m_desk->ws.prompter.texts(), QStringList{"您真的要空牌吗?"});
    QCOMPARE(column(c->currentHand()->YKSN, QStringLiteral("Status")), QStringLiteral("3"));
    m_desk->ws.prompter.clear();
    m_desk->ws.prompter.answers = {true};
    const QString yksn = c->currentHand()->YKSN;
    c->btnNullRoom->click();
    // On yes the question is followed by a success message with an Information icon. The hand is
    // written as left and one "KP" log row is added.
    QCOMPARE(m_desk->ws.prompter.texts(), (QStringList{"您真的要空牌吗?", "空牌成功!"}));
    QCOMPARE(m_desk->ws.prompter.shown.last().icon, Prompter::Icon::Information);
    QCOMPARE(column(yksn, QStringLiteral("Status")), QStringLiteral("6"));
    QCOMPARE(logRows(QStringLiteral("KP")), 1);
    // Refreshed: the bill panel is closed again.
    QVERIFY(!c->bottomPanelOpen());
}

// ---- abnormal clear ----

void TestHandCommands::abnormalClearWritesAll()
{
    // Two persons in room 102, which has 5 beds in use; the clear leaves 5 - 2 = 3.
    const Hand h = addHand(QStringLiteral("KP1"), QStringLiteral("YS1"), QStringLiteral("102"), QStringLiteral("3"), 2);
    insertOrderLine(db(), lineOf(h, QStringLiteral("L1")));
    insertOrderLine(db(), lineOf(h, QStringLiteral("L2")));
    // A hand on another bill in the same room, whose line L3 must stay untouched.
    const Hand other = addHand(QStringLiteral("KP2"), QStringLiteral("YS2"), QStringLiteral("102"));
    insertOrderLine(db(), lineOf(other, QStringLiteral("L3")));
    // The hand becomes status "9", cancelled but not checked out, with the cashier in the audit
    // fields.
    QVERIFY(abnormalClear(db(), QStringLiteral("YS1"), ctx()));
    QCOMPARE(beds(QStringLiteral("102")), 3);
    QCOMPARE(column(QStringLiteral("YS1"), QStringLiteral("Status")), QStringLiteral("9"));
    QCOMPARE(column(QStringLiteral("YS1"), QStringLiteral("isCancel")), QStringLiteral("y"));
    QCOMPARE(column(QStringLiteral("YS1"), QStringLiteral("isCheckout")), QStringLiteral("n"));
    QCOMPARE(column(QStringLiteral("YS1"), QStringLiteral("KeyAuditOperator")), QStringLiteral("收银员"));
    QCOMPARE(column(QStringLiteral("YS1"), QStringLiteral("KeyAuditMemo")), QStringLiteral("收银员异常清牌"));
    QCOMPARE(column(QStringLiteral("YS1"), QStringLiteral("Memo")), QStringLiteral("收银员异常清牌"));
    // Only the cleared hand's two lines are marked "QP"; L3 keeps "0".
    QCOMPARE(countOf(db(), QStringLiteral("SELECT COUNT(*) FROM CY_BuyDish WHERE isReBuyItem = 'QP'")), 2);
    QCOMPARE(textOf(db(), QStringLiteral("SELECT isReBuyItem FROM CY_BuyDish WHERE BuyItemLsh = 'L3'")), QStringLiteral("0"));
    QCOMPARE(textOf(db(), QStringLiteral("SELECT OpMemo FROM Sys_OperateLog WHERE OpTypeID = 'QP'")),
             QStringLiteral("位置:102 单号:KP1 被异常清牌"));
    QCOMPARE(textOf(db(), QStringLiteral("SELECT OpReason FROM Sys_OperateLog WHERE OpTypeID = 'QP'")), QStringLiteral("清牌"));
    // Fewer in use than persons: 0.
    const Hand small = addHand(QStringLiteral("KP3"), QStringLiteral("YS3"), QStringLiteral("103"), QStringLiteral("3"), 3);
    Q_UNUSED(small);
    QVERIFY(abnormalClear(db(), QStringLiteral("YS3"), ctx()));
    QCOMPARE(beds(QStringLiteral("103")), 0);
}

void TestHandCommands::abnormalClearIsAllOrNothing()
{
    // Operator "001" holds the abnormal-clear right; abnormalClearNeedsRightEight shows the button
    // refuses without it.
    m_desk->ws.loginAs(QStringLiteral("001"));
    const Hand h = addHand(QStringLiteral("KP1"), QStringLiteral("YS1"), QStringLiteral("102"), QStringLiteral("3"), 2);
    insertOrderLine(db(), lineOf(h, QStringLiteral("L1")));
    // The last step fails.
    refuseUpdate(db(), QStringLiteral("CY_BuyDish"), QStringLiteral("isReBuyItem"), QStringLiteral("QP"));
    auto *c = consoleOn(QStringLiteral("102"));
    m_desk->ws.prompter.answers = {true};
    // The clear button is an action, so it is triggered rather than clicked.
    c->btnOpenHandClear->trigger();
    QCOMPARE(m_desk->ws.prompter.texts(), (QStringList{"您真的要异常清牌吗?", "清牌失败!"}));
    // The failure message also uses the Information icon, not Warning.
    QCOMPARE(m_desk->ws.prompter.shown.last().icon, Prompter::Icon::Information);
    // The beds, the hand's status and cancel flag, the log and the line all keep their values from
    // before the clear.
    QCOMPARE(beds(QStringLiteral("102")), 5);
    QCOMPARE(column(QStringLiteral("YS1"), QStringLiteral("Status")), QStringLiteral("3"));
    QCOMPARE(column(QStringLiteral("YS1"), QStringLiteral("isCancel")), QStringLiteral("n"));
    QCOMPARE(logRows(QStringLiteral("QP")), 0);
    QCOMPARE(textOf(db(), QStringLiteral("SELECT isReBuyItem FROM CY_BuyDish WHERE BuyItemLsh = 'L1'")), QStringLiteral("0"));
}

void TestHandCommands::abnormalClearNeedsRightEight()
{
    // No login here, so the current operator lacks the right.
    addHand(QStringLiteral("KP1"), QStringLiteral("YS1"), QStringLiteral("102"));
    auto *c = consoleOn(QStringLiteral("102"));
    c->btnOpenHandClear->trigger();
    // Without the right, only a Warning is shown; the clear asks no question and makes no write.
    QCOMPARE(m_desk->ws.prompter.texts(), QStringList{"没有异常清牌权限!请与系统管理员联系!"});
    QCOMPARE(m_desk->ws.prompter.shown.first().icon, Prompter::Icon::Warning);
    QCOMPARE(column(QStringLiteral("YS1"), QStringLiteral("Status")), QStringLiteral("3"));
    // With the right, the clear is made; a locked hand is not refused.
    m_desk->ws.loginAs(QStringLiteral("001"));
    // Every hand is locked, yet the clear still goes through; unlike the empty hand, it does not
    // test the lock.
    db().exec(QStringLiteral("UPDATE CY_OpenDisk SET isLock = 'y'"));
    m_desk->ws.prompter.clear();
    m_desk->ws.prompter.answers = {true};
    c->btnOpenHandClear->trigger();
    QCOMPARE(m_desk->ws.prompter.texts(), (QStringList{"您真的要异常清牌吗?", "清牌成功!"}));
    QCOMPARE(column(QStringLiteral("YS1"), QStringLiteral("Status")), QStringLiteral("9"));
}

// ---- person count ----

void TestHandCommands::personCount_data()
{
    // Beds in use move by after minus before, clamped between 0 and room 101's 4 beds.
    QTest::addColumn<int>("inUse");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("bedsAfter");
    // 1 + (1 - 3) = -1, clamped to 0.
    QTest::newRow("3 to 1 with 1 in use: 0, not -1") << 1 << 3 << 1 << 0;
    QTest::newRow("1 to 2") << 1 << 1 << 2 << 2;
    // 3 + (4 - 1) = 6, capped at the bed count of 4.
    QTest::newRow("beyond the free beds: the bed count") << 3 << 1 << 4 << 4;
    // 1 + (4 - 1) = 4, exactly the bed count.
    QTest::newRow("to the bed count exactly") << 1 << 1 << 4 << 4;
    QTest::newRow("same") << 2 << 2 << 2 << 2;
}

void TestHandCommands::personCount()
{
    QFETCH(int, inUse);
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(int, bedsAfter);
    // The row's beds in use replace room 101's starting 3.
    db().exec(QStringLiteral("UPDATE SN_RoomDetail SET UseBedNumber = ? WHERE RoomDetailSN = '101'"), {inUse});
    addHand(QStringLiteral("KP1"), QStringLiteral("YS1"), QStringLiteral("101"), QStringLiteral("3"), before);
    // The data call writes directly; the question about free beds is asked only by the console.
    QVERIFY(changePersonCount(db(), QStringLiteral("YS1"), after));
    QCOMPARE(persons(QStringLiteral("YS1")), after);
    QCOMPARE(beds(QStringLiteral("101")), bedsAfter);
}

void TestHandCommands::personCountBadInput_data()
{
    // Zero or less gets its own message; anything that is not a whole number is asked for again.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("zero") << "0" << "人数不能小于等于0!";
    QTest::newRow("negative") << "-2" << "人数不能小于等于0!";
    QTest::newRow("fraction") << "1.5" << "请输入人数!";
    QTest::newRow("letters") << "ab" << "请输入人数!";
}

void TestHandCommands::personCountBadInput()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    addHand(QStringLiteral("KP1"), QStringLiteral("YS1"), QStringLiteral("101"), QStringLiteral("3"), 2);
    auto *c = consoleOn(QStringLiteral("101"));
    // The number pad is replaced by a lambda that returns the typed text.
    c->askNumber = [typed] { return typed; };
    c->btnPersonNumber->click();
    QCOMPARE(m_desk->ws.prompter.texts(), QStringList{message});
    // No bad input changes the persons or room 101's 3 beds in use.
    QCOMPARE(persons(QStringLiteral("YS1")), 2);
    QCOMPARE(beds(QStringLiteral("101")), 3);
}

void TestHandCommands::personCountAsksBeyondFreeBeds()
{
    // Room 101 has 4 beds with 3 in use, so 1 bed is free.
    addHand(QStringLiteral("KP1"), QStringLiteral("YS1"), QStringLiteral("101"), QStringLiteral("3"), 1);
    auto *c = consoleOn(QStringLiteral("101"));
    c->askNumber = [] { return QStringLiteral("3"); }; // 2 more, 1 free
    m_desk->ws.prompter.answers = {false};
    c->btnPersonNumber->click();
    // Going from 1 to 3 needs 2 more beds than the 1 free, so the console asks, and a no writes
    // nothing.
    QCOMPARE(m_desk->ws.prompter.texts(), QStringList{"人数大于空位数,是否继续?"});
    QCOMPARE(persons(QStringLiteral("YS1")), 1);
    // The grid is reloaded before each further click so the console works on fresh data.
    c->SelectRoom(QStringLiteral("101"));
    m_desk->ws.prompter.clear();
    m_desk->ws.prompter.answers = {true};
    c->btnPersonNumber->click();
    QCOMPARE(persons(QStringLiteral("YS1")), 3);
    // On yes the beds become 3 + 2 = 5, capped at 4.
    QCOMPARE(beds(QStringLiteral("101")), 4);
    // The pad abandoned: nothing.
    c->SelectRoom(QStringLiteral("101"));
    m_desk->ws.prompter.clear();
    // The pad returns "n" when abandoned. Then nothing is asked and nothing is written.
    c->askNumber = [] { return QStringLiteral("n"); };
    c->btnPersonNumber->click();
    QVERIFY(m_desk->ws.prompter.shown.isEmpty());
    QCOMPARE(persons(QStringLiteral("YS1")), 3);
}

// ---- bill card number ----

void TestHandCommands::billCardNumberReachesLinesAndCheckout()
{
    const Hand h = addHand(QStringLiteral("KP1"), QStringLiteral("YS1"), QStringLiteral("101"));
    // Both hands share bill KP1, but only YS1's card number is changed.
    const Hand other = addHand(QStringLiteral("KP1"), QStringLiteral("YS2"), QStringLiteral("102"));
    insertOrderLine(db(), lineOf(h, QStringLiteral("L1")));
    insertOrderLine(db(), lineOf(other, QStringLiteral("L2")));
    // A checkout row of KP1 that holds YS1's old card number.
    db().exec(QStringLiteral("INSERT INTO CY_CheckOut (CKSN, KTSN, DishCardSn) VALUES ('CK1', 'KP1', 'CYS1')"));
    auto *c = consoleOn(QStringLiteral("101"));
    c->askNumber = [] { return QStringLiteral("0066"); };
    c->btnChangeCardNo->click();
    // A free number goes through without a message.
    QVERIFY(m_desk->ws.prompter.shown.isEmpty());
    QCOMPARE(column(QStringLiteral("YS1"), QStringLiteral("DishCardSn")), QStringLiteral("0066"));
    QCOMPARE(textOf(db(), QStringLiteral("SELECT DishCardSn FROM CY_BuyDish WHERE BuyItemLsh = 'L1'")), QStringLiteral("0066"));
    // YS2's line and hand keep CYS2, although they belong to the same bill.
    QCOMPARE(textOf(db(), QStringLiteral("SELECT DishCardSn FROM CY_BuyDish WHERE BuyItemLsh = 'L2'")), QStringLiteral("CYS2"));
    QCOMPARE(textOf(db(), QStringLiteral("SELECT DishCardSn FROM CY_CheckOut WHERE CKSN = 'CK1'")), QStringLiteral("0066"));
    QCOMPARE(column(QStringLiteral("YS2"), QStringLiteral("DishCardSn")), QStringLiteral("CYS2"));
    // The memo names the room code, not its name, with the old and new numbers.
    QCOMPARE(textOf(db(), QStringLiteral("SELECT OpMemo FROM Sys_OperateLog WHERE OpTypeID = 'KH'")),
             QStringLiteral("位置101的卡单号:CYS1-->0066"));
    QCOMPARE(textOf(db(), QStringLiteral("SELECT OpReason FROM Sys_OperateLog WHERE OpTypeID = 'KH'")), QStringLiteral("改卡单号"));
    // The grid shows the new number.
    QCOMPARE(c->currentHand()->DishCardSn, QStringLiteral("0066"));
}

void TestHandCommands::billCardNumberUniqueWhenRequired_data()
{
    // The config rule decides whether a card number may already be held by another hand. "m" and
    // "s" test it; "n" and an empty rule do not.
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("otherStatus");
    QTest::addColumn<QString>("otherCancel");
    QTest::addColumn<bool>("refused");
    QTest::newRow("m, held by an open hand") << "m" << "3" << "n" << true;
    // Under "s", a settled hand (status "4") still holds its number.
    QTest::newRow("s, held by a settled hand") << "s" << "4" << "n" << true;
    // Under "m", a cancelled hand no longer holds its number.
    QTest::newRow("m, held by a cancelled hand") << "m" << "7" << "y" << false;
    QTest::newRow("n: no test") << "n" << "3" << "n" << false;
    QTest::newRow("empty: no test") << "" << "3" << "n" << false;
}

void TestHandCommands::billCardNumberUniqueWhenRequired()
{
    QFETCH(QString, rule);
    QFETCH(QString, otherStatus);
    QFETCH(QString, otherCancel);
    QFETCH(bool, refused);
    db().exec(QStringLiteral("UPDATE SN_config SET isInputCardHao = ?"), {rule});
    // The cached config query is reloaded so the console reads the new rule.
    m_desk->ws.ctx->Mz_Dm->qrySys_config.reload();
    addHand(QStringLiteral("KP1"), QStringLiteral("YS1"), QStringLiteral("101"));
    addHand(QStringLiteral("KP0"), QStringLiteral("YS0"), QStringLiteral("103"), otherStatus);
    // The other hand YS0 holds card "77", the number then typed for YS1.
    db().exec(QStringLiteral("UPDATE CY_OpenDisk SET DishCardSn = '77', isCancel = ? WHERE YKSN = 'YS0'"), {otherCancel});
    auto *c = consoleOn(QStringLiteral("101"));
    c->askNumber = [] { return QStringLiteral("77"); };
    c->btnChangeCardNo->click();
    // A refused number shows one message and leaves YS1's number and the log as they were.
    QCOMPARE(m_desk->ws.prompter.texts(), refused ? QStringList{"该卡已开,请重新输入卡单号!"} : QStringList{});
    QCOMPARE(column(QStringLiteral("YS1"), QStringLiteral("DishCardSn")), refused ? QStringLiteral("CYS1") : QStringLiteral("77"));
    QCOMPARE(logRows(QStringLiteral("KH")), refused ? 0 : 1);
    // The hand's own number may be typed again.
    if (refused)
        QCOMPARE(changeBillCardNumber(db(), QStringLiteral("YS1"), QStringLiteral("CYS1"), true, ctx()), CardNumberChange::Ok);
}

// ---- deposit ----

void TestHandCommands::depositInput_data()
{
    // Stored is read back as Money with two decimals. Every row that is refused, abandoned or
    // empty keeps the 20.00 set below.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored");
    QTest::newRow("amount") << "150.5" << "" << "150.50";
    // Zero is a valid deposit; only negative amounts are refused.
    QTest::newRow("zero") << "0" << "" << "0.00";
    QTest::newRow("negative") << "-10" << "押金不能为负数!" << "20.00";
    QTest::newRow("letters") << "abc" << "请输入正确的押金!" << "20.00";
    QTest::newRow("abandoned") << "n" << "" << "20.00";
    // Empty input shows no message and writes nothing, just like the abandoned pad.
    QTest::newRow("empty") << "" << "" << "20.00";
}

void TestHandCommands::depositInput()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    addHand(QStringLiteral("KP1"), QStringLiteral("YS1"), QStringLiteral("101"));
    // This sets the deposit of every hand, and only YS1 exists.
    db().exec(QStringLiteral("UPDATE CY_OpenDisk SET DepositaMoney = 20"));
    auto *c = consoleOn(QStringLiteral("101"));
    c->askNumber = [typed] { return typed; };
    c->btnAddYaJin->trigger();
    QCOMPARE(m_desk->ws.prompter.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(Money::fromVariant(value(db(), QStringLiteral("SELECT DepositaMoney FROM CY_OpenDisk WHERE YKSN = 'YS1'"))).toString(2),
             stored);
}

void TestHandCommands::depositRefusedOnALockedBillPersonsNot()
{
    addHand(QStringLiteral("KP1"), QStringLiteral("YS1"), QStringLiteral("101"));
    addHand(QStringLiteral("KP1"), QStringLiteral("YS2"), QStringLiteral("101"));
    // lockBill locks the whole bill, so both hands of KP1 are locked.
    QVERIFY(lockBill(db(), QStringLiteral("KP1")));
    auto *c = consoleOn(QStringLiteral("101"));
    c->askNumber = [] { return QStringLiteral("2"); };
    c->btnAddYaJin->trigger();
    // The deposit is refused with a Warning before any write.
    QCOMPARE(m_desk->ws.prompter.texts(), QStringList{"当前单号被锁住,请稍后"});
    QCOMPARE(m_desk->ws.prompter.shown.first().icon, Prompter::Icon::Warning);
    m_desk->ws.prompter.clear();
    // The person button ignores the lock: the pad's "2" is written without a message.
    c->btnPersonNumber->click();
    QVERIFY(m_desk->ws.prompter.shown.isEmpty());
    // If the console has no current hand, the check falls back to YS1.
    QCOMPARE(persons(c->currentHand() ? c->currentHand()->YKSN : QStringLiteral("YS1")), 2);
    // Locked after the grid was read: the write refuses too.
    unlockBill(db(), QStringLiteral("KP1"));
    c->SelectRoom(QStringLiteral("101"));
    QVERIFY(lockBill(db(), QStringLiteral("KP1")));
    m_desk->ws.prompter.clear();
    c->btnAddYaJin->trigger();
    QCOMPARE(m_desk->ws.prompter.texts(), QStringList{"当前单号被锁住,请稍后"});
    // The data call on its own refuses a locked bill and returns false.
    QVERIFY(!setDeposit(db(), QStringLiteral("YS1"), Money::fromYuan(5)));
    // The empty hand refuses a locked hand as well.
    QCOMPARE(checkEmptyHand(db(), QStringLiteral("YS1")), EmptyHandCheck::Locked);
}

QTEST_MAIN(TestHandCommands)
#include "tst_handcommands.moc"
