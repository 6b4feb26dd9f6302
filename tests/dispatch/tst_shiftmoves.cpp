// Shift moves: two shifts exchange their rosters, listed technicians pass
// to another shift.
#include "core/Db.h"
#include "dispatch/ShiftMoves.h"
#include "tests/dispatch/PlateFixture.h"

using namespace lumba;
using namespace lumba::dispatch;
using namespace lumba::test;

// Each slot runs on its own PlateDesk: init builds a new one and cleanup destroys it, so roster
// and plate rows written by one test are gone before the next test starts.
class TestShiftMoves : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void exchange();
    void exchangeIntoAnEmptyShift();
    void exchangeRefusals_data();
    void exchangeRefusals();
    void exchangeFailingHalfwayChangesNothing();

    void moveListed();
    void moveRefusals_data();
    void moveRefusals();
    void moveIntoAShiftWhereHeStandsIsRefused();

private:
    void setUpQueue();
    std::unique_ptr<PlateDesk> d;
};

void TestShiftMoves::init()
{
    // The database requirement is checked before the desk is built, so the desk is only
    // constructed once that check has passed.
    LUMBA_REQUIRE_DB();
    d = std::make_unique<PlateDesk>();
}

void TestShiftMoves::cleanup()
{
    // Resetting the pointer destroys the desk at the end of every test, whether it passed or
    // failed, before init builds the next one.
    d.reset();
}

// The extra queue: 中班 A (1), B (2); 早班 C (3); A and C hung.
void TestShiftMoves::setUpQueue()
{
    // A and B get positions 1 and 2 in the desk's own queue and shift; these are the rows the
    // exchange and move tests expect to find in the old shift.
    d->rosterOf(QStringLiteral("A B"));
    d->addEmployee(QStringLiteral("C"));
    // C stands in the day shift of the same queue at position 3, independent of A and B's
    // numbering; after an exchange he arrives in the old shift still as C:3.
    d->addRoster(d->queue, d->sample.dayShift, QStringLiteral("C"), 3);
    // Only A and C are hung in the queue, so B has no plate; the move test relies on this to show
    // that an unhung technician changes only his roster row.
    d->setQueue(d->queue, QStringLiteral("A:1 C:2"));
}

void TestShiftMoves::exchange()
{
    setUpQueue();
    // exchange takes the old shift, queue and new shift by name rather than by id, and reports
    // success through a PlateOutcome instead of throwing.
    const PlateOutcome o = ShiftMoves(*d->db).exchange(d->shiftName, d->queueName, QStringLiteral("早班"));
    QVERIFY(o.done());
    QCOMPARE(o.message, QStringLiteral("操作成功!"));
    // The whole roster passes across with its positions: the old shift now holds only C:3, and A:1
    // B:2 sit unchanged in the day shift.
    QCOMPARE(d->rosterText(d->queue, d->shift), QStringLiteral("C:3"));
    QCOMPARE(d->rosterText(d->queue, d->sample.dayShift), QStringLiteral("A:1 B:2"));
    // A hung plate's memo is rewritten to the name of the shift it now belongs to followed by its
    // own note, in both directions of the exchange.
    QCOMPARE(d->plateRow(d->queue, QStringLiteral("A")).value("WaiterMemo").toString(), QStringLiteral("早班 备注A"));
    QCOMPARE(d->plateRow(d->queue, QStringLiteral("C")).value("WaiterMemo").toString(), QStringLiteral("中班 备注C"));
    // The queue order of the hung plates does not change; only the shift each roster row belongs
    // to does.
    QCOMPARE(d->queueText(d->queue), QStringLiteral("A:1 C:2"));
    // Other queues keep their rosters.
    QCOMPARE(d->rosterText(d->sample.footQueue, d->sample.dayShift), QStringLiteral("101:1 102:2 103:3"));
}

void TestShiftMoves::exchangeIntoAnEmptyShift()
{
    d->rosterOf(QStringLiteral("A B"));
    // Exchanging with a shift that has no roster in this queue is accepted and simply leaves the
    // old shift empty.
    QVERIFY(ShiftMoves(*d->db).exchange(d->shiftName, d->queueName, QStringLiteral("晚班")).done());
    QCOMPARE(d->rosterText(d->queue, d->shift), QString());
    QCOMPARE(d->rosterText(d->queue, d->sample.nightShift), QStringLiteral("A:1 B:2"));
}

void TestShiftMoves::exchangeRefusals_data()
{
    QTest::addColumn<QString>("oldShift");
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QString>("newShift");
    QTest::addColumn<QString>("message");
    // Every refusal row leaves at least one of the three inputs empty, unknown, or equal to the
    // other shift; each row expects its own exact message.
    QTest::newRow("no new shift") << "中班" << "测试" << "" << "请选择班次!";
    QTest::newRow("no old shift") << "" << "测试" << "早班" << "请选择班次!";
    QTest::newRow("no queue") << "中班" << "" << "早班" << "请选择队列!";
    QTest::newRow("same shift") << "中班" << "测试" << "中班" << "班次不能相同!";
    // An unknown shift name gets the same message as an empty one, and an unknown queue name the
    // same as an empty queue, so a failed lookup reads like a missing choice.
    QTest::newRow("unknown shift") << "夜班" << "测试" << "早班" << "请选择班次!";
    QTest::newRow("unknown queue") << "中班" << "桑拿" << "早班" << "请选择队列!";
}

void TestShiftMoves::exchangeRefusals()
{
    QFETCH(QString, oldShift);
    QFETCH(QString, queue);
    QFETCH(QString, newShift);
    QFETCH(QString, message);
    setUpQueue();
    // Each row is passed to both exchange and move (moving A with the same queue and shifts), so
    // the two routines must refuse these inputs alike and with the same words.
    for (bool exchange : {true, false}) {
        const PlateOutcome o = exchange ? ShiftMoves(*d->db).exchange(oldShift, queue, newShift)
                                        : ShiftMoves(*d->db).move(QStringLiteral("A"), queue, oldShift, newShift);
        QVERIFY(o.refused());
        QCOMPARE(o.message, message);
    }
    // After both refused calls the original roster is still in place, showing a refusal writes
    // nothing.
    QCOMPARE(d->rosterText(d->queue, d->shift), QStringLiteral("A:1 B:2"));
}

void TestShiftMoves::exchangeFailingHalfwayChangesNothing()
{
    setUpQueue();
    // The plate memos cannot be written: the exchange fails after the rosters moved.
    if (d->db->isPostgres()) {
        // On PostgreSQL a trigger must call a plpgsql function, so the function that raises is
        // created first and the trigger is then bound to it.
        d->db->exec(QStringLiteral("CREATE FUNCTION lumba_refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ "
                                   "LANGUAGE plpgsql"));
        d->db->exec(QStringLiteral("CREATE TRIGGER lumba_refuse BEFORE UPDATE ON SN_WaiterGroupOrder FOR EACH ROW "
                                   "EXECUTE FUNCTION lumba_refuse()"));
    } else {
        // SQLite can raise inside the trigger body itself; either way every UPDATE of
        // SN_WaiterGroupOrder, the table holding the hung plates, is aborted.
        d->db->exec(QStringLiteral("CREATE TRIGGER lumba_refuse BEFORE UPDATE ON SN_WaiterGroupOrder "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    // The database error escapes as a DbError instead of being turned into a refused outcome.
    QVERIFY_THROWS_EXCEPTION(DbError, ShiftMoves(*d->db).exchange(d->shiftName, d->queueName, QStringLiteral("早班")));
    // Both rosters are back where setUpQueue put them, so the roster moves made before the failing
    // memo update were undone together with it.
    QCOMPARE(d->rosterText(d->queue, d->shift), QStringLiteral("A:1 B:2"));
    QCOMPARE(d->rosterText(d->queue, d->sample.dayShift), QStringLiteral("C:3"));
    // No roster row is left holding this value as its queue or shift id once the exchange has been
    // undone.
    QCOMPARE(d->count(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterGroupBanCi WHERE WaiterGroupID = 'quilbetsoft' "
                                     "OR WaiterBanCiID = 'quilbetsoft'")),
             0);
}

void TestShiftMoves::moveListed()
{
    setUpQueue();
    // A is hung: his plate shows the new shift; B is not hung: only his row moves.
    const PlateOutcome o = ShiftMoves(*d->db).move(QStringLiteral("A+B+"), d->queueName, d->shiftName, QStringLiteral("早班"));
    QVERIFY(o.done());
    QCOMPARE(o.message, QStringLiteral("操作成功!"));
    // Both listed technicians left the old shift, so it is now empty.
    QCOMPARE(d->rosterText(d->queue, d->shift), QString());
    // Each goes behind the new shift's members.
    QCOMPARE(d->rosterText(d->queue, d->sample.dayShift), QStringLiteral("A:2 B:3 C:3"));
    QCOMPARE(d->plateRow(d->queue, QStringLiteral("A")).value("WaiterMemo").toString(), QStringLiteral("早班 备注A"));
    // C was not moved, so his memo keeps the text it had before the call; only plates of moved
    // technicians are rewritten.
    QCOMPARE(d->plateRow(d->queue, QStringLiteral("C")).value("WaiterMemo").toString(), QStringLiteral("旧备注"));
    // B had no plate before the move and still has none: moving never hangs a technician.
    QVERIFY(!d->hasPlate(d->queue, QStringLiteral("B")));
}

void TestShiftMoves::moveRefusals_data()
{
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("message");
    // A lone '+' splits into nothing but empty entries, which counts as no codes at all.
    QTest::newRow("no codes") << "+" << "请输入工号!";
    // The message names the offending code; the earlier valid code A does not get through on its
    // own, since the roster check below still finds A:1 B:2.
    QTest::newRow("one not in the old shift") << "A+Z" << "Z原班次队列中不存在!";
    // C already stands in the day shift, so moving him there is refused even though A in the same
    // list is valid.
    QTest::newRow("one in the new shift already") << "A+C" << "C现班次队列中已存在!";
    QTest::newRow("not in the queue") << "Z" << "Z原班次队列中不存在!";
}

void TestShiftMoves::moveRefusals()
{
    QFETCH(QString, codes);
    QFETCH(QString, message);
    setUpQueue();
    const PlateOutcome o = ShiftMoves(*d->db).move(codes, d->queueName, d->shiftName, QStringLiteral("早班"));
    QVERIFY(o.refused());
    QCOMPARE(o.message, message);
    // Every refusal is decided before any row changes, so the old shift keeps its full roster even
    // when only one listed code fails.
    QCOMPARE(d->rosterText(d->queue, d->shift), QStringLiteral("A:1 B:2"));
}

void TestShiftMoves::moveIntoAShiftWhereHeStandsIsRefused()
{
    // A database from before a technician stood once per queue.
    setUpQueue();
    // Dropping the index lets the same technician stand twice in one queue, so the duplicate below
    // can be written at all.
    d->db->exec(QStringLiteral("DROP INDEX SN_WaiterGroupBanCi_Waiter"));
    // A now also stands in the day shift at position 4 while still holding position 1 in the old
    // shift.
    d->addRoster(d->queue, d->sample.dayShift, QStringLiteral("A"), 4);
    const PlateOutcome o = ShiftMoves(*d->db).move(QStringLiteral("A"), d->queueName, d->shiftName, QStringLiteral("早班"));
    QVERIFY(o.refused());
    // Without the index the database no longer stops the duplicate, so this refusal comes from the
    // routine's own check of the new shift.
    QCOMPARE(o.message, QStringLiteral("A现班次队列中已存在!"));
    QCOMPARE(d->rosterText(d->queue, d->shift), QStringLiteral("A:1 B:2"));
}

QTEST_GUILESS_MAIN(TestShiftMoves)
#include "tst_shiftmoves.moc"
