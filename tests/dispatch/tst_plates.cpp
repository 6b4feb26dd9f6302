// Hanging and dropping plates: whole shifts by the placement order, listed
// technicians, and the drops with and without the blank-board box.
#include "dispatch/PlateHanging.h"
#include "tests/dispatch/PlateFixture.h"

using namespace lumba;
using namespace lumba::dispatch;
using namespace lumba::test;

// Like TestPlateMoves, each row gets its own PlateDesk, so the plates, roster and rules set in one
// row never carry over.
class TestPlates : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void placement_data();
    void placement();
    void hangShiftSkipsAbsentButMarksThemHung();
    void hangShiftWritesPlateColumns();
    void hangShiftWithoutPlacementOrderIsRefused();
    void hangShiftDeclinedWritesNothing();
    void hangShiftLookups_data();
    void hangShiftLookups();
    void hangShiftKeepsOtherDropMarks();

    void hangListed_data();
    void hangListed();
    void hangListedRefusalsWriteNothing_data();
    void hangListedRefusalsWriteNothing();
    void hangListedTakesOverOvertimeAtTheTail();

    void dropShiftWithoutBlankBoardBox();
    void dropShiftWithBlankBoardBox();
    void dropShiftDeclined();
    void dropListedInTwoQueues();
    void dropListedRefusals_data();
    void dropListedRefusals();

private:
    std::unique_ptr<PlateDesk> d;
};

void TestPlates::init()
{
    LUMBA_REQUIRE_DB();
    d = std::make_unique<PlateDesk>();
}

void TestPlates::cleanup()
{
    d.reset();
}

// The isGuaPaiOrder rule (y, n, m, p) picks how a hung shift is placed. A fourth queue field marks
// plates: o overtime, d dropped, s served today. The roster is space-separated in roster order.
void TestPlates::placement_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QString>("roster");
    QTest::addColumn<QString>("expected");

    // A free, B busy; Y has an overtime plate at 3: the roster block goes first.
    QTest::newRow("y: roster first, overtime taken over") << "y" << "A:1 B:2:1 Y:3:0:o" << "X Y Z" << "X:1 Y:2 Z:3 A:4 B:5";
    // Y's own plate is not overtime: it keeps its number behind the block and index 2 stays free.
    QTest::newRow("y: own plate stays behind") << "y" << "A:1 Y:2" << "X Y Z" << "X:1 Z:3 A:4 Y:5";
    // New plates follow the highest existing number after it has been renumbered.
    QTest::newRow("n: appended") << "n" << "A:1 B:2" << "X Y" << "A:1 B:2 X:3 Y:4";
    // A:3 B:7 close up to 1 and 2, and X follows at 3.
    QTest::newRow("n: gaps closed") << "n" << "A:3 B:7" << "X" << "A:1 B:2 X:3";
    // An overtime plate taken over goes to the tail; the plates behind it close up.
    QTest::newRow("n: overtime to the tail") << "n" << "A:1 O:2:0:o B:3" << "X O" << "A:1 B:2 X:3 O:4";
    // The pinned result has F1, N1, B1, F2, N2 and N3 at 1, 2, 3, 4, 5, 5. The last two new plates
    // share 5, and queueText lists them in that order.
    QTest::newRow("m: interleaved with a tie") << "m" << "F1:1 B1:2:1 F2:3" << "N1 N2 N3"
                                               << "F1:1 N1:2 B1:3 F2:4 N2:5 N3:5";
    QTest::newRow("m: busy last") << "m" << "F1:1 B1:2:1" << "N1 N2" << "F1:1 N1:2 B1:3 N2:4";
    // Status 55 keeps L1 ahead, with F1 at 2 and the new N1 after them at 3.
    QTest::newRow("m: locked counts as busy") << "m" << "L1:1:55 F1:2" << "N1" << "L1:1 F1:2 N1:3";
    // The plate not served today moves to the front, the new plate follows, and the served plate
    // goes last.
    QTest::newRow("p: blank board first") << "p" << "X:1:0:s Y:2" << "N" << "Y:1 N:2 X:3";
    // Served plates keep their relative order at the back, X before Z, after the unserved Y and W
    // and the new N and M.
    QTest::newRow("p: served keep their order") << "p" << "X:1:0:s Y:2 Z:3:0:s W:4" << "N M"
                                                << "Y:1 W:2 N:3 M:4 X:5 Z:6";
    // With an empty queue every rule gives the roster order from 1.
    QTest::newRow("y: empty queue") << "y" << "" << "A B C" << "A:1 B:2 C:3";
    QTest::newRow("n: empty queue") << "n" << "" << "A B C" << "A:1 B:2 C:3";
    QTest::newRow("m: empty queue") << "m" << "" << "A B C" << "A:1 B:2 C:3";
    QTest::newRow("p: empty queue") << "p" << "" << "A B C" << "A:1 B:2 C:3";
}

void TestPlates::placement()
{
    QFETCH(QString, order);
    QFETCH(QString, queue);
    QFETCH(QString, roster);
    QFETCH(QString, expected);
    // Only the placement rule is set; each row picks one value.
    d->setRules({{QStringLiteral("isGuaPaiOrder"), order}});
    d->setQueue(d->queue, queue);
    d->rosterOf(roster);

    Answer answer;
    // PlateHanging needs only the database. The shift and queue are given by name, and the
    // business date comes from the desk.
    const PlateOutcome o = PlateHanging(*d->db).hangShift(d->shiftName, d->queueName, d->businessDate, answer.fn());
    QVERIFY(o.done());
    QCOMPARE(o.message, QStringLiteral("操作成功!"));
    QCOMPARE(answer.asked, QStringList{QStringLiteral("你确认对测试的中班技师挂牌吗?")});
    QCOMPARE(d->queueText(d->queue), expected);
}

// rosterOf's second argument gives L and H the statuses that the hangListed refusal rows name as
// leave and day off. Only A gets a plate, but all three roster entries have their drop mark
// cleared.
void TestPlates::hangShiftSkipsAbsentButMarksThemHung()
{
    d->setRules({{QStringLiteral("isGuaPaiOrder"), QStringLiteral("n")}});
    d->rosterOf(QStringLiteral("A"));
    d->rosterOf(QStringLiteral("L"), 2);
    d->rosterOf(QStringLiteral("H"), 5);
    // Presetting every roster entry to 'y' makes the 'n' written by the hang visible.
    d->db->exec(QStringLiteral("UPDATE SN_WaiterGroupBanCi SET isLuoPai = 'y' WHERE WaiterGroupID = ?"), {d->queue});
    Answer answer;
    QVERIFY(PlateHanging(*d->db).hangShift(d->shiftName, d->queueName, d->businessDate, answer.fn()).done());
    QCOMPARE(d->queueText(d->queue), QStringLiteral("A:1"));
    QCOMPARE(d->rosterText(d->queue, d->shift, true), QStringLiteral("A:1:n L:2:n H:3:n"));
}

// O's existing plate is both overtime and dropped, and the y rule puts X first. O's plate is
// reused at order 2 with both marks cleared.
void TestPlates::hangShiftWritesPlateColumns()
{
    d->setRules({{QStringLiteral("isGuaPaiOrder"), QStringLiteral("y")}});
    d->setQueue(d->queue, QStringLiteral("O:1:0:od"));
    d->rosterOf(QStringLiteral("X O"));
    Answer answer;
    QVERIFY(PlateHanging(*d->db).hangShift(d->shiftName, d->queueName, d->businessDate, answer.fn()).done());

    const QSqlRecord x = d->plateRow(d->queue, QStringLiteral("X"));
    QCOMPARE(x.value("SvrStatus").toInt(), 0);
    QCOMPARE(x.value("SvrShift").toString(), QStringLiteral("空闲"));
    // WaiterMemo is the shift name, one space, then the technician's memo.
    QCOMPARE(x.value("WaiterMemo").toString(), QStringLiteral("中班 备注X"));
    QCOMPARE(x.value("waiterName").toString(), QStringLiteral("技师X"));
    QCOMPARE(x.value("SvrOrder").toInt(), 1);
    QCOMPARE(x.value("OldSvrOrder").toInt(), 1);
    QCOMPARE(x.value("isLuoPai").toString(), QStringLiteral("n"));
    QCOMPARE(x.value("isTransfer").toString(), QStringLiteral("n"));
    QCOMPARE(x.value("SvrDate").toString(), QString());

    // The overtime plate becomes his roster plate; its OldSvrOrder stays.
    const QSqlRecord o = d->plateRow(d->queue, QStringLiteral("O"));
    QCOMPARE(o.value("SvrOrder").toInt(), 2);
    QCOMPARE(o.value("OldSvrOrder").toInt(), 1);
    QCOMPARE(o.value("isAddWork").toString(), QStringLiteral("n"));
    QCOMPARE(o.value("isLuoPai").toString(), QStringLiteral("n"));
    QCOMPARE(o.value("WaiterMemo").toString(), QStringLiteral("中班 备注O"));
}

// Without a placement rule the call is refused with the warning flag before any question. No plate
// is made, and the roster marks stay 'y'.
void TestPlates::hangShiftWithoutPlacementOrderIsRefused()
{
    d->setRules({{QStringLiteral("isGuaPaiOrder"), QString()}});
    d->rosterOf(QStringLiteral("A B"));
    d->db->exec(QStringLiteral("UPDATE SN_WaiterGroupBanCi SET isLuoPai = 'y' WHERE WaiterGroupID = ?"), {d->queue});
    Answer answer;
    const PlateOutcome o = PlateHanging(*d->db).hangShift(d->shiftName, d->queueName, d->businessDate, answer.fn());
    QVERIFY(o.refused());
    QVERIFY(o.warning);
    QCOMPARE(o.message, QStringLiteral("技师排钟规则中没有设置挂牌规则,请先设置!"));
    QVERIFY(answer.asked.isEmpty());
    QCOMPARE(d->queueText(d->queue), QString());
    QCOMPARE(d->rosterText(d->queue, d->shift, true), QStringLiteral("A:1:y B:2:y"));
}

void TestPlates::hangShiftDeclinedWritesNothing()
{
    d->setRules({{QStringLiteral("isGuaPaiOrder"), QStringLiteral("n")}});
    d->rosterOf(QStringLiteral("A"));
    Answer no{false};
    const PlateOutcome o = PlateHanging(*d->db).hangShift(d->shiftName, d->queueName, d->businessDate, no.fn());
    // Declining gives the Declined result, which is checked apart from refused, and nothing is
    // hung.
    QCOMPARE(o.result, PlateOutcome::Result::Declined);
    QCOMPARE(d->queueText(d->queue), QString());
}

// Both rows with an empty or unknown shift refuse on the shift whatever the queue holds, so the
// shift is checked first.
void TestPlates::hangShiftLookups_data()
{
    QTest::addColumn<QString>("shift");
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("field");
    QTest::newRow("no shift") << "" << "测试" << "请选择班次!" << int(PlateField::Shift);
    QTest::newRow("no queue") << "中班" << "" << "请选择队列!" << int(PlateField::Queue);
    QTest::newRow("unknown shift") << "夜班" << "测试" << "请选择班次!" << int(PlateField::Shift);
    QTest::newRow("unknown queue") << "中班" << "桑拿" << "请选择队列!" << int(PlateField::Queue);
    QTest::newRow("both empty: the shift first") << "" << "" << "请选择班次!" << int(PlateField::Shift);
}

void TestPlates::hangShiftLookups()
{
    QFETCH(QString, shift);
    QFETCH(QString, queue);
    QFETCH(QString, message);
    QFETCH(int, field);
    Answer answer;
    // hangShift and dropShift must refuse the same lookups with the same field. Neither may ask a
    // question, and one Answer is shared to check that.
    for (bool hang : {true, false}) {
        const PlateOutcome o = hang ? PlateHanging(*d->db).hangShift(shift, queue, d->businessDate, answer.fn())
                                    : PlateHanging(*d->db).dropShift(shift, queue, true, d->businessDate, answer.fn());
        QVERIFY(o.refused());
        QCOMPARE(o.message, message);
        QCOMPARE(int(o.field), field);
    }
    QVERIFY(answer.asked.isEmpty());
}

// A is on the hung roster, so his drop mark is cleared. B is not on it, so his stays.
void TestPlates::hangShiftKeepsOtherDropMarks()
{
    // B was dropped while he served: hanging another shift must not keep him.
    d->setRules({{QStringLiteral("isGuaPaiOrder"), QStringLiteral("n")}});
    d->setQueue(d->queue, QStringLiteral("A:1:0:d B:2:1:d"));
    d->rosterOf(QStringLiteral("A X"));
    Answer answer;
    QVERIFY(PlateHanging(*d->db).hangShift(d->shiftName, d->queueName, d->businessDate, answer.fn()).done());
    QCOMPARE(d->plateRow(d->queue, QStringLiteral("A")).value("isLuoPai").toString(), QStringLiteral("n"));
    QCOMPARE(d->plateRow(d->queue, QStringLiteral("B")).value("isLuoPai").toString(), QStringLiteral("y"));
}

// Codes are split on '+', blanks are trimmed, and empty pieces are skipped. The trailing x counts
// as X: if it were a separate code it would not be on the roster, and the call would be refused
// like the 999 row.
void TestPlates::hangListed_data()
{
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("trailing plus") << "X+" << "A:1 B:2 X:3";
    QTest::newRow("two plus signs") << "X++Y" << "A:1 B:2 X:3 Y:4";
    QTest::newRow("blanks and repeats") << " X + Y +x" << "A:1 B:2 X:3 Y:4";
    // A already has a plate and is not hung twice; he keeps his place, renumbered to 1.
    QTest::newRow("already hung stays") << "A+X" << "A:1 B:2 X:3";
}

void TestPlates::hangListed()
{
    QFETCH(QString, codes);
    QFETCH(QString, expected);
    d->setRules({{QStringLiteral("isGuaPaiOrder"), QStringLiteral("y")}}); // not used by the listed hang
    // The gapped A:4 B:9 closes up to 1 and 2 before new plates are appended.
    d->setQueue(d->queue, QStringLiteral("A:4 B:9"));
    d->rosterOf(QStringLiteral("A X Y"));
    d->db->exec(QStringLiteral("UPDATE SN_WaiterGroupBanCi SET isLuoPai = 'y' WHERE WaiterGroupID = ?"), {d->queue});
    const PlateOutcome o = PlateHanging(*d->db).hangListed(d->queueName, codes);
    QVERIFY(o.done());
    QCOMPARE(o.message, QStringLiteral("操作成功!"));
    QCOMPARE(d->queueText(d->queue), expected);
    QCOMPARE(d->plateRow(d->queue, QStringLiteral("X")).value("OldSvrOrder").toInt(), 3);
    // Only X's entry is looked at: he is second on the roster "A X Y", and his mark is cleared
    // from 'y'.
    QCOMPARE(d->rosterText(d->queue, d->shift, true).contains(QStringLiteral("X:2:n")), true);
}

void TestPlates::hangListedRefusalsWriteNothing_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("message");
    QTest::newRow("no queue") << "" << "X" << "请选择队列!";
    QTest::newRow("no codes") << "测试" << "" << "请输入工号!";
    QTest::newRow("only plus signs") << "测试" << "++" << "请输入工号!";
    QTest::newRow("unknown queue") << "桑拿" << "X" << "请选择队列!";
    // X is valid but 999 is not, and no plate is made for X, so the list is checked before any
    // write.
    QTest::newRow("not rostered, after a good one") << "测试" << "X+999" << "999在该队列中不存在!";
    QTest::newRow("on leave") << "测试" << "X+L" << "L请假,不能挂牌!";
    QTest::newRow("day off") << "测试" << "H+X" << "H休假,不能挂牌!";
}

void TestPlates::hangListedRefusalsWriteNothing()
{
    QFETCH(QString, queue);
    QFETCH(QString, codes);
    QFETCH(QString, message);
    d->rosterOf(QStringLiteral("X"));
    d->rosterOf(QStringLiteral("L"), 2);
    d->rosterOf(QStringLiteral("H"), 5);
    const PlateOutcome o = PlateHanging(*d->db).hangListed(queue, codes);
    QVERIFY(o.refused());
    QCOMPARE(o.message, message);
    // The queue starts empty, so an empty text shows that no plate was made by any refused call.
    QCOMPARE(d->queueText(d->queue), QString());
}

// O's overtime plate at 2 becomes his plate at the tail. B closes up from 3 to 2 and O takes 3,
// with its overtime mark cleared.
void TestPlates::hangListedTakesOverOvertimeAtTheTail()
{
    d->setQueue(d->queue, QStringLiteral("A:1 O:2:0:o B:3:1:d"));
    d->rosterOf(QStringLiteral("O"));
    QVERIFY(PlateHanging(*d->db).hangListed(d->queueName, QStringLiteral("O")).done());
    QCOMPARE(d->queueText(d->queue), QStringLiteral("A:1 B:2 O:3"));
    const QSqlRecord o = d->plateRow(d->queue, QStringLiteral("O"));
    QCOMPARE(o.value("isAddWork").toString(), QStringLiteral("n"));
    QCOMPARE(o.value("WaiterMemo").toString(), QStringLiteral("中班 备注O"));
    // Another technician's drop mark stays.
    QCOMPARE(d->plateRow(d->queue, QStringLiteral("B")).value("isLuoPai").toString(), QStringLiteral("y"));
}

void TestPlates::dropShiftWithoutBlankBoardBox()
{
    // S served today and is free: he goes. W is blank board: stays. B serves:
    // stays unmarked. R is reserved and served today: stays marked. N is not
    // on this roster: untouched.
    d->setQueue(d->queue, QStringLiteral("S:1:0:s W:2 B:3:1:s R:4:4:s N:5:0:s"));
    d->rosterOf(QStringLiteral("W S B R"));
    // An open log row with status n is added for S so the drop's update of it can be counted
    // afterwards.
    d->db->exec(QStringLiteral("INSERT INTO KQ_WaiterGpLpLog (WaiterCode, WaiterName, StartDate, StartTime, Status) "
                               "VALUES ('S', '技师S', '2026-05-01', '09:00', 'n')"));
    Answer answer;
    const PlateOutcome o = PlateHanging(*d->db).dropShift(d->shiftName, d->queueName, false, d->businessDate, answer.fn());
    QVERIFY(o.done());
    QCOMPARE(answer.asked, QStringList{QStringLiteral("你确认对测试的中班技师落牌吗?")});
    // The remaining four plates are renumbered 1 to 4 after S is removed.
    QCOMPARE(d->queueText(d->queue), QStringLiteral("W:1 B:2 R:3 N:4"));
    QCOMPARE(d->plateRow(d->queue, QStringLiteral("B")).value("isLuoPai").toString(), QStringLiteral("n"));
    QCOMPARE(d->plateRow(d->queue, QStringLiteral("R")).value("isLuoPai").toString(), QStringLiteral("y"));
    QCOMPARE(d->plateRow(d->queue, QStringLiteral("N")).value("isLuoPai").toString(), QStringLiteral("n"));
    // The dropped members follow the others in the order they stood in the queue.
    QCOMPARE(d->rosterText(d->queue, d->shift, true), QStringLiteral("W:1:n B:2:n S:3:y R:4:y"));
    QCOMPARE(d->count(QStringLiteral("SELECT COUNT(*) FROM KQ_WaiterGpLpLog WHERE WaiterCode = 'S' AND Status = 'y'")), 1);
}

// With the box set, every plate that is not busy leaves, including the blank-board W and the
// circled C. The busy B stays with his drop mark set, and every roster entry is marked in its
// original order.
void TestPlates::dropShiftWithBlankBoardBox()
{
    d->setQueue(d->queue, QStringLiteral("S:1:0:s W:2 B:3:1 C:4:77"));
    d->rosterOf(QStringLiteral("W S B C"));
    Answer answer;
    QVERIFY(PlateHanging(*d->db).dropShift(d->shiftName, d->queueName, true, d->businessDate, answer.fn()).done());
    QCOMPARE(d->queueText(d->queue), QStringLiteral("B:1"));
    QCOMPARE(d->plateRow(d->queue, QStringLiteral("B")).value("isLuoPai").toString(), QStringLiteral("y"));
    QCOMPARE(d->rosterText(d->queue, d->shift, true), QStringLiteral("S:1:y W:2:y B:3:y C:4:y"));
}

void TestPlates::dropShiftDeclined()
{
    d->setQueue(d->queue, QStringLiteral("S:1:0:s"));
    d->rosterOf(QStringLiteral("S"));
    Answer no{false};
    // Declining leaves S's plate in place.
    QCOMPARE(PlateHanging(*d->db).dropShift(d->shiftName, d->queueName, true, d->businessDate, no.fn()).result,
             PlateOutcome::Result::Declined);
    QCOMPARE(d->queueText(d->queue), QStringLiteral("S:1"));
}

// The trailing '+' is accepted. The free foot plate is removed, while the serving body plate stays
// with its mark set.
void TestPlates::dropListedInTwoQueues()
{
    // 101 is hung in the foot and the body queue; he serves in the body queue.
    d->db->exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 1, SvrShift = '轮钟' WHERE WaiterGroupID = ? "
                               "AND WaiterCode = '101'"),
                {d->sample.bodyQueue});
    d->db->exec(QStringLiteral("INSERT INTO KQ_WaiterGpLpLog (WaiterCode, WaiterName, StartDate, StartTime, Status) "
                               "VALUES ('101', '李娜', '2026-05-01', '09:00', 'n')"));
    const PlateOutcome o = PlateHanging(*d->db).dropListed(QStringLiteral("101+"));
    QVERIFY(o.done());
    QVERIFY(!d->hasPlate(d->sample.footQueue, QStringLiteral("101")));
    QCOMPARE(d->plateRow(d->sample.bodyQueue, QStringLiteral("101")).value("isLuoPai").toString(), QStringLiteral("y"));
    // His rows move behind everybody of each roster.
    QCOMPARE(d->rosterText(d->sample.footQueue, d->sample.dayShift, true), QStringLiteral("102:2:n 103:3:n 101:4:y"));
    QCOMPARE(d->rosterText(d->sample.bodyQueue, d->sample.dayShift, true), QStringLiteral("103:1:n 105:3:n 101:4:y"));
    // No log row for 101 is left with status n after the drop.
    QCOMPARE(d->count(QStringLiteral("SELECT COUNT(*) FROM KQ_WaiterGpLpLog WHERE WaiterCode = '101' AND Status = 'n'")), 0);
}

void TestPlates::dropListedRefusals_data()
{
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << "" << "请输入技师工号!";
    // 101 is hung but 106 is not. The whole list is refused, and the foot queue still holds 101's
    // plate.
    QTest::newRow("not hung, after a hung one") << "101+106" << "106在挂牌队列中不存在!";
}

void TestPlates::dropListedRefusals()
{
    QFETCH(QString, codes);
    QFETCH(QString, message);
    const QString before = d->queueText(d->sample.footQueue);
    const PlateOutcome o = PlateHanging(*d->db).dropListed(codes);
    QVERIFY(o.refused());
    QCOMPARE(o.message, message);
    QCOMPARE(d->queueText(d->sample.footQueue), before);
}

QTEST_GUILESS_MAIN(TestPlates)
#include "tst_plates.moc"
