// Hand corrections of the rotation: swaps, jumps, head and tail plates,
// stopping and circling.
#include "dispatch/PlateMoves.h"
#include "tests/dispatch/PlateFixture.h"

using namespace lumba;
using namespace lumba::dispatch;
using namespace lumba::test;

using Mark = PlateMoves::PlateMark;

// Each test function, and each data row, runs against a PlateDesk built in init() and destroyed in
// cleanup(), because QtTest calls both around every row. No row sees another row's writes.
class TestPlateMoves : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void jump_data();
    void jump();
    void jumpRefusals_data();
    void jumpRefusals();

    void headAndTail();
    void headTailRefusals();

    void markListed_data();
    void markListed();
    void markListedChecksEveryPlate();
    void markListedFirstRefusalWritesNothing();
    void stopWritesItsColumns();
    void circleShift_data();
    void circleShift();

    void swapInQueue();
    void swapInQueueRefusals_data();
    void swapInQueueRefusals();
    void swapInRoster();
    void swapInRosterRefusals_data();
    void swapInRosterRefusals();

private:
    // Each call builds a new PlateMoves over the desk's database and clock. A time set on
    // d->clock, as in stopWritesItsColumns, is therefore the time the next call reads.
    PlateMoves moves() { return PlateMoves(*d->db, d->clock); }
    std::unique_ptr<PlateDesk> d;
};

void TestPlateMoves::init()
{
    LUMBA_REQUIRE_DB();
    d = std::make_unique<PlateDesk>();
}

void TestPlateMoves::cleanup()
{
    // Destroying the desk after each row keeps the next row's init() from inheriting this row's
    // plates and roster entries.
    d.reset();
}

// Queue texts list plates as code:order in queue order. A third field, when present, is the
// plate's SvrStatus, so "B:2:1" is a busy plate. Each row names the plate to move and the position
// it should take.
void TestPlateMoves::jump_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("expected");
    const QString five = QStringLiteral("A:1 B:2 C:3 D:4 E:5");
    // D moves from 4 to 2; B and C slide back by one to 3 and 4, while A and E keep their numbers.
    QTest::newRow("forward") << five << "D" << "2" << "A:1 D:2 B:3 C:4 E:5";
    QTest::newRow("back") << five << "B" << "4" << "A:1 C:2 D:3 B:4 E:5";
    // The position is not clamped to the queue length. B keeps 9 and the plates behind it close up
    // to 2 to 4.
    QTest::newRow("beyond the tail") << five << "B" << "9" << "A:1 C:2 D:3 E:4 B:9";
    QTest::newRow("in place") << five << "C" << "3" << five;
    // A:3 B:7 C:8 is first renumbered to 1, 2, 3, and C then jumps to 1. That gives C:1 A:2 B:3.
    QTest::newRow("gaps closed first") << "A:3 B:7 C:8" << "C" << "1" << "C:1 A:2 B:3";
    // B's status 1 does not block the jump; the expected text has no status field, so only the
    // order is checked.
    QTest::newRow("a busy plate jumps too") << "A:1 B:2:1 C:3" << "B" << "1" << "B:1 A:2 C:3";
}

void TestPlateMoves::jump()
{
    QFETCH(QString, queue);
    QFETCH(QString, code);
    QFETCH(QString, position);
    QFETCH(QString, expected);
    // The plates are loaded under the desk's queue id, but jump is given the queue's name.
    d->setQueue(d->queue, queue);
    const PlateOutcome o = moves().jump(d->queueName, code, position);
    QVERIFY(o.done());
    QCOMPARE(o.message, QStringLiteral("操作成功!"));
    // queueText without the second argument compares only code:order, so status changes cannot
    // fail this check.
    QCOMPARE(d->queueText(d->queue), expected);
}

// The field column records which input the refusal points at, compared as an int. The three
// position rows show that empty, zero and non-numeric text get the same refusal.
void TestPlateMoves::jumpRefusals_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("field");
    QTest::newRow("no queue") << "" << "A" << "1" << "请选择队列!" << int(PlateField::Queue);
    QTest::newRow("no code") << "测试" << "" << "1" << "请输入技师工号!" << int(PlateField::Codes);
    QTest::newRow("no position") << "测试" << "A" << "" << "请输入技师的排钟序号,序号须大于0!" << int(PlateField::Position);
    QTest::newRow("position 0") << "测试" << "A" << "0" << "请输入技师的排钟序号,序号须大于0!" << int(PlateField::Position);
    QTest::newRow("position text") << "测试" << "A" << "x" << "请输入技师的排钟序号,序号须大于0!" << int(PlateField::Position);
    // A name that matches no queue gets the same message and field as an empty name.
    QTest::newRow("unknown queue") << "桑拿" << "A" << "1" << "请选择队列!" << int(PlateField::Queue);
    // Refused before anything is written: the queue keeps its numbers.
    QTest::newRow("no plate") << "测试" << "Z" << "1" << "该技师不存在,请重输!" << int(PlateField::Codes);
}

void TestPlateMoves::jumpRefusals()
{
    QFETCH(QString, queue);
    QFETCH(QString, code);
    QFETCH(QString, position);
    QFETCH(QString, message);
    QFETCH(int, field);
    // The start is gapped on purpose. A successful jump closes gaps first, so any write made
    // before a refusal would show up as renumbering at the final compare.
    d->setQueue(d->queue, QStringLiteral("A:3 B:7 C:8"));
    // The queue name comes from the row, so the rows that name the desk's queue reach the code and
    // position checks.
    const PlateOutcome o = moves().jump(queue, code, position);
    QVERIFY(o.refused());
    QCOMPARE(o.message, message);
    QCOMPARE(int(o.field), field);
    QCOMPARE(d->queueText(d->queue), QStringLiteral("A:3 B:7 C:8"));
}

// toHead rewrites OldSvrShift on every plate of the queue. The moved plate gets a value, and the
// two plates it passed are cleared to empty.
void TestPlateMoves::headAndTail()
{
    d->setQueue(d->queue, QStringLiteral("A:1 B:2 C:3"));
    // Giving every plate the same OldSvrShift first makes it visible which plates toHead rewrote.
    d->db->exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET OldSvrShift = '点钟' WHERE WaiterGroupID = ?"), {d->queue});
    QVERIFY(moves().toHead(d->queueName, QStringLiteral("C")).done());
    QCOMPARE(d->queueText(d->queue), QStringLiteral("C:1 A:2 B:3"));
    QCOMPARE(d->plateRow(d->queue, QStringLiteral("C")).value("OldSvrShift").toString(), QStringLiteral("轮钟加钟"));
    QCOMPARE(d->plateRow(d->queue, QStringLiteral("A")).value("OldSvrShift").toString(), QString());
    QCOMPARE(d->plateRow(d->queue, QStringLiteral("B")).value("OldSvrShift").toString(), QString());

    // The queue is reloaded so toTail starts from A:1 B:2 C:3 again.
    d->setQueue(d->queue, QStringLiteral("A:1 B:2 C:3"));
    QVERIFY(moves().toTail(d->queueName, QStringLiteral("A")).done());
    // The expected numbering after toTail starts at 0, unlike toHead's result, and the test pins
    // it exactly.
    QCOMPARE(d->queueText(d->queue), QStringLiteral("B:0 C:1 A:2"));
}

// The same three refusals run for toHead and toTail. Only the empty-code case also checks
// refused() and the title. The queue case uses an unknown name for toHead and an empty name for
// toTail, so both paths to that message are covered.
void TestPlateMoves::headTailRefusals()
{
    d->setQueue(d->queue, QStringLiteral("A:1 B:2 C:3"));
    for (bool head : {true, false}) {
        PlateOutcome o = head ? moves().toHead(d->queueName, QString()) : moves().toTail(d->queueName, QString());
        QVERIFY(o.refused());
        QCOMPARE(o.message, QStringLiteral("请输入技师工号!"));
        QCOMPARE(o.title, QStringLiteral("警告"));
        o = head ? moves().toHead(d->queueName, QStringLiteral("Z")) : moves().toTail(d->queueName, QStringLiteral("Z"));
        QCOMPARE(o.message, QStringLiteral("该技师不存在,请重输!"));
        o = head ? moves().toHead(QStringLiteral("桑拿"), QStringLiteral("A")) : moves().toTail(QString(), QStringLiteral("A"));
        QCOMPARE(o.message, QStringLiteral("请选择队列!"));
    }
    // One compare after both passes shows that none of the six refused calls changed the queue.
    QCOMPARE(d->queueText(d->queue), QStringLiteral("A:1 B:2 C:3"));
}

// Expected texts include the status field. Stop leaves 66 and circle leaves 77, while either
// cancel returns the plate to 0. Codes are joined with '+'.
void TestPlateMoves::markListed_data()
{
    QTest::addColumn<int>("mark");
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");
    QTest::newRow("stop") << int(Mark::Stop) << "A:1 B:2" << "A+B" << "操作成功!" << "A:1:66 B:2:66";
    // Statuses 3 and 4 in the next two rows are both refused, and the plate keeps its status.
    QTest::newRow("stop a busy one") << int(Mark::Stop) << "A:1:3" << "A" << "A不是空闲状态,不能停牌!" << "A:1:3";
    QTest::newRow("stop a reserved one") << int(Mark::Stop) << "A:1:4" << "A" << "A不是空闲状态,不能停牌!" << "A:1:4";
    QTest::newRow("stop nobody") << int(Mark::Stop) << "A:1" << "" << "请输入工号!" << "A:1:0";
    // For an unknown code, Circle's message has different wording from Stop's and CancelCircle's,
    // and the rows pin each one.
    QTest::newRow("stop unknown") << int(Mark::Stop) << "A:1" << "Z" << "Z在挂牌队列中不存在!" << "A:1:0";
    QTest::newRow("cancel stop") << int(Mark::CancelStop) << "A:1:66" << "A" << "操作成功!" << "A:1:0";
    QTest::newRow("cancel stop of a free one") << int(Mark::CancelStop) << "A:1" << "A" << "A不是停牌状态,不能停牌取消!"
                                               << "A:1:0";
    // Only the listed plate is marked; B keeps its 66.
    QTest::newRow("circle") << int(Mark::Circle) << "A:1 B:2:66" << "A" << "操作成功!" << "A:1:77 B:2:66";
    // Circle accepts only status 0, so a stopped plate is refused like a busy one.
    QTest::newRow("circle a stopped one") << int(Mark::Circle) << "A:1:66" << "A" << "A不是空闲状态,不能圈牌!" << "A:1:66";
    QTest::newRow("circle unknown") << int(Mark::Circle) << "A:1" << "Z" << "Z挂牌队列中不存在该技师!" << "A:1:0";
    QTest::newRow("cancel circle") << int(Mark::CancelCircle) << "A:1:77" << "A" << "操作成功!" << "A:1:0";
    QTest::newRow("cancel circle of a free one") << int(Mark::CancelCircle) << "A:1" << "A"
                                                 << "A不是圈牌状态,不能圈牌取消!" << "A:1:0";
    QTest::newRow("cancel circle unknown") << int(Mark::CancelCircle) << "A:1" << "Z" << "Z在挂牌队列中不存在!" << "A:1:0";
}

// Only the message is compared, so one check covers both success and refusal rows. The reason and
// operator arguments end up in Memo, as stopWritesItsColumns shows.
void TestPlateMoves::markListed()
{
    QFETCH(int, mark);
    QFETCH(QString, queue);
    QFETCH(QString, codes);
    QFETCH(QString, message);
    QFETCH(QString, expected);
    d->setQueue(d->queue, queue);
    const PlateOutcome o = moves().markListed(Mark(mark), codes, QStringLiteral("上班来迟"), QStringLiteral("管理员"));
    QCOMPARE(o.message, message);
    QCOMPARE(d->queueText(d->queue, true), expected);
}

// The loop uses one queue id on each side of the desk's own, so the busy plate in the other queue
// is reached either first or second. The refusal must not depend on the query's row order.
void TestPlateMoves::markListedChecksEveryPlate()
{
    // Free in one queue and serving in another: refused, whichever plate the
    // database would have given first.
    for (const QString &other : {QStringLiteral("00"), QStringLiteral("99")}) {
        // A queue row must exist before plates can be loaded under the extra id.
        d->db->exec(QStringLiteral("INSERT INTO SN_WaiterGroup (WaiterGroupID, WaiterGroupName) VALUES (?, ?)"),
                    {other, QStringLiteral("队列") + other});
        d->setQueue(d->queue, QStringLiteral("A:1"));
        d->setQueue(other, QStringLiteral("A:1:1"));
        const PlateOutcome o = moves().markListed(Mark::Stop, QStringLiteral("A"), QStringLiteral("上班来迟"), QString());
        QCOMPARE(o.message, QStringLiteral("A不是空闲状态,不能停牌!"));
        QCOMPARE(d->queueText(d->queue, true), QStringLiteral("A:1:0"));
        // The extra queue is emptied so the next iteration and the second half start with A hung
        // only in the desk's queue.
        d->setQueue(other, QString());
    }
    // Stopped in one queue and free in another: the cancel frees the stopped
    // plate, and a stop stops the free one.
    d->setQueue(d->sample.footQueue, QStringLiteral("A:1:66"));
    d->setQueue(d->queue, QStringLiteral("A:1"));
    // The stop succeeds even though A is already stopped in the foot queue, and it stops the free
    // plate.
    QVERIFY(moves().markListed(Mark::Stop, QStringLiteral("A"), QStringLiteral("r"), QString()).done());
    QCOMPARE(d->queueText(d->queue, true), QStringLiteral("A:1:66"));
    QVERIFY(moves().markListed(Mark::CancelStop, QStringLiteral("A"), QString(), QString()).done());
    // The two queue texts are joined so one compare shows that both plates were freed.
    QCOMPARE(d->queueText(d->queue, true) + QLatin1Char(' ') + d->queueText(d->sample.footQueue, true),
             QStringLiteral("A:1:0 A:1:0"));
}

// A is free and listed before the busy B. The whole call is still refused, and A keeps status 0,
// so every code is checked before anything is written.
void TestPlateMoves::markListedFirstRefusalWritesNothing()
{
    d->setQueue(d->queue, QStringLiteral("A:1 B:2:1"));
    const PlateOutcome o = moves().markListed(Mark::Circle, QStringLiteral("A+B"), QStringLiteral("上班来迟"), QString());
    QCOMPARE(o.message, QStringLiteral("B不是空闲状态,不能圈牌!"));
    QCOMPARE(d->queueText(d->queue, true), QStringLiteral("A:1:0 B:2:1"));
}

// A stop records the time, memo and order columns and clears the room and hand ids. A cancel
// clears the time and memo again.
void TestPlateMoves::stopWritesItsColumns()
{
    d->setQueue(d->queue, QStringLiteral("A:4"));
    // This UPDATE has no WHERE clause, so it presets every plate row. OldSvrOrder starts at 1, so
    // copying 4 into it is visible.
    d->db->exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET OldSvrOrder = 1, SvrRoomID = 'R1', SvrHandID = 'H1'"));
    d->clock.set(QDateTime(QDate(2026, 5, 1), QTime(14, 25, 40)));
    QVERIFY(moves().markListed(Mark::Stop, QStringLiteral("A"), QStringLiteral("上班来迟"), QStringLiteral("管理员")).done());
    QSqlRecord a = d->plateRow(d->queue, QStringLiteral("A"));
    QCOMPARE(a.value("SvrShift").toString(), QStringLiteral("停牌"));
    // The desk clock reads 14:25:40, and SvrTime keeps only hours and minutes.
    QCOMPARE(a.value("SvrTime").toString(), QStringLiteral("14:25"));
    // Memo is the reason, one space, then the operator.
    QCOMPARE(a.value("Memo").toString(), QStringLiteral("上班来迟 管理员"));
    QCOMPARE(a.value("OldSvrOrder").toInt(), 4);
    QCOMPARE(a.value("SvrOrder").toInt(), 4);
    QCOMPARE(a.value("SvrRoomID").toString() + a.value("SvrHandID").toString(), QString());

    QVERIFY(moves().markListed(Mark::CancelStop, QStringLiteral("A"), QString(), QString()).done());
    a = d->plateRow(d->queue, QStringLiteral("A"));
    QCOMPARE(a.value("SvrShift").toString(), QStringLiteral("空闲"));
    QCOMPARE(a.value("SvrTime").toString() + a.value("Memo").toString(), QString());
}

// markShift marks the plates of everyone on the shift's roster, and a queue name only narrows
// which roster is read. In the body queue (按摩) row, 101, 103 and 105 are marked in the foot queue
// too, while 102, who is only on the foot roster, stays 0.
void TestPlateMoves::circleShift_data()
{
    QTest::addColumn<int>("mark");
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("foot");
    QTest::addColumn<QString>("body");
    QTest::newRow("every queue's roster") << int(Mark::Circle) << "" << "你确认对早班技师圈牌吗?"
                                          << "101:1:77 102:2:77 103:3:77 104:4:0 105:5:77" << "103:1:77 101:2:77 105:3:77";
    QTest::newRow("one queue's roster") << int(Mark::Circle) << "按摩" << "你确认对按摩的早班技师圈牌吗?"
                                        << "101:1:77 102:2:0 103:3:77 104:4:0 105:5:77" << "103:1:77 101:2:77 105:3:77";
    // A name that matches no queue falls back to every roster and asks the same question as an
    // empty name.
    QTest::newRow("unknown queue: every roster") << int(Mark::Circle) << "桑拿" << "你确认对早班技师圈牌吗?"
                                                 << "101:1:77 102:2:77 103:3:77 104:4:0 105:5:77"
                                                 << "103:1:77 101:2:77 105:3:77";
    // Cancel for the foot queue's day roster (101, 102, 103) clears those three in both queues.
    // 104 and 105 keep the 77 set beforehand.
    QTest::newRow("cancel") << int(Mark::CancelCircle) << "足疗" << "你确认对足疗的早班技师圈牌取消吗?"
                            << "101:1:0 102:2:0 103:3:0 104:4:77 105:5:77" << "103:1:0 101:2:0 105:3:77";
}

void TestPlateMoves::circleShift()
{
    QFETCH(int, mark);
    QFETCH(QString, queue);
    QFETCH(QString, question);
    QFETCH(QString, foot);
    QFETCH(QString, body);
    // Every plate is set to 77 first so the cancel has something to clear.
    if (Mark(mark) == Mark::CancelCircle)
        d->db->exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 77, SvrShift = '圈牌'"));
    // Answer records each question it is asked. Built with false, as at no{false}, it declines.
    Answer answer;
    const PlateOutcome o = moves().markShift(Mark(mark), QStringLiteral("早班"), queue, QStringLiteral("上班来迟"),
                                             QStringLiteral("管理员"), answer.fn());
    QVERIFY(o.done());
    // Exactly one confirmation is asked, with the queue name in it only when a known queue was
    // chosen.
    QCOMPARE(answer.asked, QStringList{question});
    QCOMPARE(d->queueText(d->sample.footQueue, true), foot);
    QCOMPARE(d->queueText(d->sample.bodyQueue, true), body);

    Answer no{false};
    // An empty shift is refused before any question, which is what the empty asked list confirms.
    QCOMPARE(moves().markShift(Mark(mark), QString(), queue, QString(), QString(), no.fn()).message,
             QStringLiteral("请选择班次!"));
    QVERIFY(no.asked.isEmpty());
}

// Within one queue the two plates exchange orders 2 and 4. 104 keeps status 3, so the plate row
// itself moves with his service rather than just the code.
void TestPlateMoves::swapInQueue()
{
    // Foot: 101 1, 102 2, 103 3, 104 4, 105 5; body: 103 1, 101 2, 105 3.
    // 104 serves; his service goes with his plate.
    d->db->exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 3, SvrShift = '点钟', Memo = '足疗' "
                               "WHERE WaiterGroupID = ? AND WaiterCode = '104'"),
                {d->sample.footQueue});
    // A swap takes a queue and a code for each side. Here both sides name the foot queue.
    QVERIFY(moves().swapInQueue(QStringLiteral("足疗"), QStringLiteral("102"), QStringLiteral("足疗"), QStringLiteral("104"))
                .done());
    QCOMPARE(d->queueText(d->sample.footQueue, true), QStringLiteral("101:1:0 104:2:3 103:3:0 102:4:0 105:5:0"));

    // Across queues the plates change queues too.
    d->db->exec(QStringLiteral("DELETE FROM SN_WaiterGroupOrder WHERE WaiterGroupID = ? AND WaiterCode = '105'"),
                {d->sample.footQueue});
    const PlateOutcome o = moves().swapInQueue(QStringLiteral("足疗"), QStringLiteral("104"), QStringLiteral("按摩"),
                                               QStringLiteral("105"));
    QVERIFY(o.done());
    QCOMPARE(o.message, QStringLiteral("操作成功!"));
    // 105 takes 104's foot order 2, and 104 takes 105's body order 3 with his status and Memo.
    QCOMPARE(d->queueText(d->sample.footQueue), QStringLiteral("101:1 105:2 103:3 102:4"));
    QCOMPARE(d->queueText(d->sample.bodyQueue, true), QStringLiteral("103:1:0 101:2:0 104:3:3"));
    QCOMPARE(d->plateRow(d->sample.bodyQueue, QStringLiteral("104")).value("Memo").toString(), QStringLiteral("足疗"));
}

// Empty or equal codes are refused before the queues are looked up. An unknown second queue gets
// the same message as an empty first one.
void TestPlateMoves::swapInQueueRefusals_data()
{
    QTest::addColumn<QString>("queue1");
    QTest::addColumn<QString>("codeA");
    QTest::addColumn<QString>("queue2");
    QTest::addColumn<QString>("codeB");
    QTest::addColumn<QString>("message");
    QTest::newRow("no code A") << "足疗" << "" << "足疗" << "102" << "工号不能为空!";
    QTest::newRow("no code B") << "足疗" << "101" << "足疗" << "" << "工号不能为空!";
    QTest::newRow("same codes") << "足疗" << "101" << "足疗" << "101" << "工号不能相同!";
    QTest::newRow("no queue") << "" << "101" << "足疗" << "102" << "请选择队列!";
    QTest::newRow("unknown queue 2") << "足疗" << "101" << "桑拿" << "102" << "请选择队列!";
    QTest::newRow("B not in queue 2") << "足疗" << "101" << "按摩" << "102" << "102技师在所选队列中不存在!";
    QTest::newRow("A already in queue 2") << "足疗" << "101" << "按摩" << "105" << "按摩中有101技师!";
    QTest::newRow("A not in queue 1") << "足疗" << "106" << "足疗" << "102" << "106技师在所选队列中不存在!";
    // This is the same collision with the sides swapped: 103 from the body queue is already hung
    // in the foot queue.
    QTest::newRow("A already in queue 2, from the other side") << "按摩" << "103" << "足疗" << "104" << "足疗中有103技师!";
    // This row relies on the desk queue that swapInQueueRefusals loads with X and 101. B=101
    // moving into it would collide.
    QTest::newRow("B already in queue 1") << "测试" << "X" << "足疗" << "101" << "测试中有101技师!";
}

void TestPlateMoves::swapInQueueRefusals()
{
    QFETCH(QString, queue1);
    QFETCH(QString, codeA);
    QFETCH(QString, queue2);
    QFETCH(QString, codeB);
    QFETCH(QString, message);
    // The desk queue is given a 101 plate so the last row has something to collide with. The foot
    // and body snapshots are then taken.
    d->setQueue(d->queue, QStringLiteral("X:1 101:2"));
    const QString foot = d->queueText(d->sample.footQueue);
    const QString body = d->queueText(d->sample.bodyQueue);
    const PlateOutcome o = moves().swapInQueue(queue1, codeA, queue2, codeB);
    QVERIFY(o.refused());
    QCOMPARE(o.message, message);
    QCOMPARE(d->queueText(d->sample.footQueue), foot);
    QCOMPARE(d->queueText(d->sample.bodyQueue), body);
}

// Roster entries exchange both shift and position: 102 goes from day position 2 to night position
// 5, and 105 goes the other way. The compare against plates shows no plate order changes.
void TestPlateMoves::swapInRoster()
{
    // 102 (foot, day, 2) and 105 (foot, night, 5) change shifts and places;
    // the plates do not move.
    const QString plates = d->queueText(d->sample.footQueue);
    QVERIFY(moves().swapInRoster(QStringLiteral("早班"), QStringLiteral("足疗"), QStringLiteral("102"), QStringLiteral("晚班"),
                                 QStringLiteral("足疗"), QStringLiteral("105"))
                .done());
    QCOMPARE(d->rosterText(d->sample.footQueue, d->sample.dayShift), QStringLiteral("101:1 105:2 103:3"));
    QCOMPARE(d->rosterText(d->sample.footQueue, d->sample.nightShift), QStringLiteral("104:4 102:5 106:6"));
    QCOMPARE(d->queueText(d->sample.footQueue), plates);

    // Across queues: X (测试, 中班) and 103 (按摩, 早班).
    d->rosterOf(QStringLiteral("X"));
    QVERIFY(moves().swapInRoster(QStringLiteral("中班"), QStringLiteral("测试"), QStringLiteral("X"), QStringLiteral("早班"),
                                 QStringLiteral("按摩"), QStringLiteral("103"))
                .done());
    QCOMPARE(d->rosterText(d->sample.bodyQueue, d->sample.dayShift), QStringLiteral("X:1 101:2 105:3"));
    QCOMPARE(d->rosterText(d->queue, d->shift), QStringLiteral("103:1"));
}

void TestPlateMoves::swapInRosterRefusals_data()
{
    QTest::addColumn<QStringList>("input"); // shift1, queue1, A, shift2, queue2, B
    QTest::addColumn<QString>("message");
    // The message literal goes through QString::fromUtf8 because the column is a QString. The
    // QStringList initialiser converts the input literals itself.
    auto row = [](const char *name, QStringList in, const char *msg) { QTest::newRow(name) << in << QString::fromUtf8(msg); };
    row("no code", {"早班", "足疗", "", "晚班", "足疗", "104"}, "工号不能为空!");
    row("same code", {"早班", "足疗", "101", "晚班", "足疗", "101"}, "工号不能相同!");
    row("no shift 2", {"早班", "足疗", "101", "", "足疗", "104"}, "请选择班次!");
    row("no queue 1", {"早班", "", "101", "晚班", "足疗", "104"}, "请选择队列!");
    // An unknown shift name gets the same message as an empty one.
    row("unknown shift", {"夜班", "足疗", "101", "晚班", "足疗", "104"}, "请选择班次!");
    row("B not there", {"早班", "足疗", "101", "早班", "足疗", "104"}, "104技师在所选班次队列中不存在!");
    row("A not there", {"晚班", "足疗", "101", "晚班", "足疗", "104"}, "101技师在所选班次队列中不存在!");
    // 102 stands in no body roster, 105 in the body queue's day shift: A=105
    // moving to the foot queue, where he stands on the night shift.
    row("A in queue 2 on another shift", {"早班", "按摩", "105", "早班", "足疗", "102"}, "晚班/足疗中有105技师!");
    // B moves into the foot queue, where 101 stands on the day shift. The check covers every shift
    // of queue 1, and the message names the shift where he was found.
    row("B in queue 1", {"晚班", "足疗", "104", "早班", "按摩", "101"}, "早班/足疗中有101技师!");
}

void TestPlateMoves::swapInRosterRefusals()
{
    QFETCH(QStringList, input);
    QFETCH(QString, message);
    // Only the foot queue's day roster is snapshotted. Every refusal row is expected to leave it
    // unchanged, including those that name other shifts.
    const QString day = d->rosterText(d->sample.footQueue, d->sample.dayShift);
    const PlateOutcome o = moves().swapInRoster(input[0], input[1], input[2], input[3], input[4], input[5]);
    QVERIFY(o.refused());
    QCOMPARE(o.message, message);
    QCOMPARE(d->rosterText(d->sample.footQueue, d->sample.dayShift), day);
}

QTEST_GUILESS_MAIN(TestPlateMoves)
#include "tst_platemoves.moc"
