// Queue rosters: the tree, candidates, adding, quick add, removing and the drop order.
#include "core/Db.h"
#include "dispatch/QueueRoster.h"
#include "tests/dispatch/PlateFixture.h"

using namespace lumba;
using namespace lumba::dispatch;
using namespace lumba::test;

using Add = QueueRoster::AddResult;

// Every test function, and every data row of `add` and `remove`, runs against a fresh `PlateDesk`
// made in `init` and dropped in `cleanup`. State written by one row never reaches the next.
class TestRosters : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void tree();
    void candidates();
    void addWritesTheRow();
    void add_data();
    void add();
    void remove_data();
    void remove();
    void removeWithoutAChoice();
    void dropOrderAfterRemovals();

private:
    // Keeps the codes in the order the list holds them, so comparisons also check the candidates'
    // order.
    QStringList codesOf(const QList<RosterCandidate> &list)
    {
        QStringList out;
        for (const RosterCandidate &c : list)
            out << c.EmployeSN;
        return out;
    }
    std::unique_ptr<PlateDesk> d;
};

void TestRosters::init()
{
    LUMBA_REQUIRE_DB();
    d = std::make_unique<PlateDesk>();
}

void TestRosters::cleanup()
{
    // Dropping the fixture here lets the next `init` start from the unchanged sample data.
    d.reset();
}

void TestRosters::tree()
{
    QStringList nodes;
    // Each shift node is rendered as "shift:queue,queue,…" in the order the tree returns them.
    for (const RosterTreeShift &s : QueueRoster(*d->db).tree()) {
        QStringList queues;
        for (const NamedKey &q : s.queues)
            queues << q.name;
        nodes << s.shift.name + QLatin1Char(':') + queues.join(QLatin1Char(','));
    }
    // All three shifts list all three queues in the same order. The tree pairs every shift with
    // every queue rather than only the queues that have rosters.
    QCOMPARE(nodes, QStringList({"早班:足疗,按摩,测试", "晚班:足疗,按摩,测试", "中班:足疗,按摩,测试"}));

    d->db->exec(QStringLiteral("DELETE FROM SN_WaiterGroup"));
    // With the queue table empty, the shifts are still listed, each with no queues.
    QCOMPARE(QueueRoster(*d->db).tree().first().queues.size(), 0);
    d->db->exec(QStringLiteral("DELETE FROM Sys_BanCi WHERE MokuanID = 'JS'"));
    // The tree has no node once the shift rows with `MokuanID` 'JS' are gone, so shift nodes come
    // only from those rows.
    QVERIFY(QueueRoster(*d->db).tree().isEmpty());
}

void TestRosters::candidates()
{
    // 107 is a normal technician who is on no roster, so every candidate list offers him.
    d->addEmployee(QStringLiteral("107"));
    d->addEmployee(QStringLiteral("108"), {}, false);        // has left
    d->addEmployee(QStringLiteral("109"), {}, true, false);  // not a technician
    QueueRoster roster(*d->db);
    // 104 to 106 stand on the foot queue's night shift and are still offered on its day shift.
    QCOMPARE(codesOf(roster.candidates(d->sample.footQueue, d->sample.dayShift)),
             QStringList({"104", "105", "106", "107"}));
    // The night shift's candidates are the day-shift staff 101–103 plus 107. Those already on the
    // shift asked for are left out, and 108 and 109 never appear.
    QCOMPARE(codesOf(roster.candidates(d->sample.footQueue, d->sample.nightShift)),
             QStringList({"101", "102", "103", "107"}));
}

void TestRosters::addWritesTheRow()
{
    d->addEmployee(QStringLiteral("107"));
    // Only the queue, shift and code are passed, so the name, sex and memo checked below are read
    // from the employee record.
    QCOMPARE(QueueRoster(*d->db).add(d->queue, d->shift, QStringLiteral("107")), Add::Added);
    const auto r = d->db->row(QStringLiteral("SELECT * FROM SN_WaiterGroupBanCi WHERE WaiterCode = '107'"));
    QVERIFY(r);
    QCOMPARE(r->value("WaiterGroupID").toString(), d->queue);
    QCOMPARE(r->value("WaiterBanCiID").toString(), d->shift);
    QCOMPARE(r->value("WaiterName").toString(), QStringLiteral("技师107"));
    QCOMPARE(r->value("Sex").toString(), QStringLiteral("女"));
    QCOMPARE(r->value("SvrStatus").toInt(), 0);
    QCOMPARE(r->value("SvrShift").toString(), QStringLiteral("空闲"));
    // A new row gets the roster's current row count plus one (see `dropOrderAfterRemovals`). A
    // value of 1 here means the roster held no rows before.
    QCOMPARE(r->value("SvrOrder").toInt(), 1);
    QCOMPARE(r->value("OldSvrOrder").toInt(), 1);
    QCOMPARE(r->value("ShiftTimes").toInt(), 0);
    QCOMPARE(r->value("WaiterMemo").toString(), QStringLiteral("广东 新人"));
    QCOMPARE(r->value("isLuoPai").toString(), QStringLiteral("n"));
    // The three service fields are concatenated and compared with an empty string, so each must be
    // empty or null.
    QCOMPARE(r->value("SvrTime").toString() + r->value("Memo").toString() + r->value("SvrDate").toString(), QString());
}

void TestRosters::add_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QString>("shift");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("fromList");
    // `result` holds an `AddResult` cast to int. `roster` is the "code:order" text of the roster
    // shown after the call.
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("roster");
    QTest::newRow("unknown number from the list") << "01" << "JS01" << "104x" << true << int(Add::NoEmployee) << "101:1 102:2 103:3";
    // 104 is offered as a candidate for this shift (see `candidates`), yet adding him is refused
    // because he already stands on the queue's night shift.
    QTest::newRow("already on another shift of the queue") << "01" << "JS01" << "104" << true << int(Add::AlreadyInQueue)
                                                          << "101:1 102:2 103:3";
    // Adding to queue 02 appends 104 after its three rows with number 4: three rows plus one.
    QTest::newRow("another queue") << "02" << "JS01" << "104" << true << int(Add::Added) << "103:1 101:2 105:3 104:4";
    // A missing shift and a missing queue (next row) both give `NoShift`, and the roster stays as
    // it was.
    QTest::newRow("no shift chosen") << "01" << "" << "107" << true << int(Add::NoShift) << "101:1 102:2 103:3";
    QTest::newRow("no queue chosen") << "" << "JS01" << "107" << false << int(Add::NoShift) << "101:1 102:2 103:3";
    // A quick add (`fromList` false) accepts 109, who is not a technician. A list add of the same
    // code is refused with `NoEmployee`, and a quick add of a code with no employee is refused
    // too.
    QTest::newRow("quick add of a non-technician") << "01" << "JS01" << "109" << false << int(Add::Added)
                                                   << "101:1 102:2 103:3 109:4";
    QTest::newRow("list add of a non-technician") << "01" << "JS01" << "109" << true << int(Add::NoEmployee)
                                                  << "101:1 102:2 103:3";
    QTest::newRow("quick add of nobody") << "01" << "JS01" << "999" << false << int(Add::NoEmployee) << "101:1 102:2 103:3";
}

void TestRosters::add()
{
    QFETCH(QString, queue);
    QFETCH(QString, shift);
    QFETCH(QString, code);
    QFETCH(bool, fromList);
    QFETCH(int, result);
    QFETCH(QString, roster);
    d->addEmployee(QStringLiteral("107"));
    d->addEmployee(QStringLiteral("109"), {}, true, false);
    QCOMPARE(int(QueueRoster(*d->db).add(queue, shift, code, fromList)), result);
    // An empty queue falls back to the foot queue and an empty shift to the day shift. This way
    // the refused rows still show that the day-shift roster was untouched.
    const QString shown = queue.isEmpty() ? d->rosterText(d->sample.footQueue, shift) : d->rosterText(queue, shift.isEmpty()
                                                                                                              ? d->sample.dayShift
                                                                                                              : shift);
    QCOMPARE(shown, roster);
}

void TestRosters::remove_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("removed");
    // By the board's status names: 0 free, 2 leave, 5 day off, 55 locked, 66 stopped and 77
    // circled. Plates in these statuses allow the roster row to go, and the plate goes with it.
    for (int s : {0, 2, 5, 55, 66, 77})
        QTest::addRow("plate %d goes with the row", s) << s << true;
    // Statuses 1 in turn, 3 requested, 4 reserved inside, 6 called, 88 busy, 99 kept and 118
    // called reservation block removal.
    for (int s : {1, 3, 4, 6, 88, 99, 118})
        QTest::addRow("plate %d refuses", s) << s << false;
}

void TestRosters::remove()
{
    QFETCH(int, status);
    QFETCH(bool, removed);
    // The status is set on 102's plate in `SN_WaiterGroupOrder`. Removing his roster row is
    // decided by that plate, and the plate is deleted with the row.
    d->db->exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = ? WHERE WaiterGroupID = ? AND WaiterCode = '102'"),
                {status, d->sample.footQueue});
    const PlateOutcome o = QueueRoster(*d->db).remove(d->sample.footQueue, d->sample.dayShift, QStringLiteral("102"));
    QCOMPARE(o.done(), removed);
    QCOMPARE(d->hasPlate(d->sample.footQueue, QStringLiteral("102")), !removed);
    // The surviving rows keep their numbers 1 and 3; removal does not renumber.
    QCOMPARE(d->rosterText(d->sample.footQueue, d->sample.dayShift),
             removed ? QStringLiteral("101:1 103:3") : QStringLiteral("101:1 102:2 103:3"));
    if (!removed)
        QCOMPARE(o.message, QStringLiteral("该技师在上钟或被预约,不能删除!"));
    // His plate in another queue stays.
    QVERIFY(d->hasPlate(d->sample.bodyQueue, QStringLiteral("101")));
}

void TestRosters::removeWithoutAChoice()
{
    // With no queue chosen, removal is refused with a warning flag and the message shown to the
    // user, and nothing is deleted.
    const PlateOutcome o = QueueRoster(*d->db).remove(QString(), d->sample.dayShift, QStringLiteral("101"));
    QVERIFY(o.refused());
    QVERIFY(o.warning);
    QCOMPARE(o.message, QStringLiteral("请选择一个班次！"));
    QCOMPARE(d->rosterText(d->sample.footQueue, d->sample.dayShift), QStringLiteral("101:1 102:2 103:3"));
}

void TestRosters::dropOrderAfterRemovals()
{
    // Numbers are not closed up: after a removal the next add may share a number.
    QueueRoster roster(*d->db);
    d->addEmployee(QStringLiteral("107"));
    QVERIFY(roster.remove(d->sample.footQueue, d->sample.dayShift, QStringLiteral("102")).done());
    QCOMPARE(roster.add(d->sample.footQueue, d->sample.dayShift, QStringLiteral("107")), Add::Added);
    // Two rows are left after the removal, so 107 gets 2 + 1 = 3, the same number 103 already has.
    QCOMPARE(d->rosterText(d->sample.footQueue, d->sample.dayShift), QStringLiteral("101:1 103:3 107:3"));
    // Setting 107's drop order to 0 puts him first. `rows()` lists the roster by drop order: 107
    // (0), 101 (1), 103 (3).
    roster.setDropOrder(d->sample.footQueue, d->sample.dayShift, QStringLiteral("107"), 0);
    QStringList shown;
    for (const RosterRow &r : roster.rows(d->sample.footQueue, d->sample.dayShift))
        shown << r.WaiterCode;
    QCOMPARE(shown, QStringList({"107", "101", "103"}));
}

QTEST_GUILESS_MAIN(TestRosters)
#include "tst_rosters.moc"
