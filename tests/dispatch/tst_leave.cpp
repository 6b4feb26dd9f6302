// Technician holidays (start, report back, end by hand) and overtime plates.
#include "core/Db.h"
#include "dispatch/LeavePlates.h"
#include "tests/dispatch/PlateFixture.h"

using namespace lumba;
using namespace lumba::dispatch;
using namespace lumba::test;

// Each slot gets a fresh PlateDesk from init() and loses it in cleanup(), so rows and plates
// written by one test never reach the next.
class TestLeave : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newEntries();
    void holidayThatHasBegun();
    void holidayThatBeginsLater();
    void holidayOfAHungTechnicianIsAskedFirst();
    void holidayRefusals_data();
    void holidayRefusals();

    void reportBackOfAHungTechnician();
    void reportBackHangsAtOnce();
    void reportBackWithoutHanging();
    void reportBackRefusal();
    void endByHand();
    void listAndHistory();
    void correctTimes();

    void overtimeHang();
    void overtimeHangNamesTheSkipped();
    void overtimeHangRefusals_data();
    void overtimeHangRefusals();
    void overtimeDropWithItsRow();
    void overtimeDropWithoutARow();
    void overtimeDropOfABusyPlate();

private:
    // Builds a new LeavePlates over the desk's database and clock on every call, so tests set
    // d->clock before calling it.
    LeavePlates leave() { return LeavePlates(*d->db, d->clock); }
    // Counts HR_BreakDetail rows for a WHERE fragment that is pasted into the SQL text; only the
    // values in params are bound.
    int rows(const QString &where, const QVariantList &params = {})
    {
        return d->count(QStringLiteral("SELECT COUNT(*) FROM HR_BreakDetail WHERE ") + where, params);
    }
    // Writes an open Leave row straight into HR_BreakDetail without going through startHoliday,
    // with CreateDate and StartDate both equal to start. It returns the row's OpLsh by reading the
    // table's highest OpLsh, so the result is only right when no other insert happens in between.
    qint64 holiday(const QString &code, const QString &start = QStringLiteral("2026-04-28"))
    {
        d->db->exec(QStringLiteral("INSERT INTO HR_BreakDetail (EmployeSN, EmployeName, BreakType, CreateDate, StartDate, "
                                   "StartTime, EndDate, EndTime, isComeBack) VALUES (?, ?, 'Leave', ?, ?, '09:00', '2026-05-09', "
                                   "'09:00', 'n')"),
                    {code, QStringLiteral("技师") + code, start, start});
        return d->db->scalar(QStringLiteral("SELECT MAX(OpLsh) FROM HR_BreakDetail")).toLongLong();
    }
    // Holiday entry from the given start to 2026-05-03 10:00; only the start varies, because the
    // tests turn on whether the holiday has already begun.
    BreakEntry entry(const QString &startDate, const QString &startTime)
    {
        return {startDate, startTime, QStringLiteral("2026-05-03"), QStringLiteral("10:00"), QStringLiteral("回家")};
    }

    // Owned by the test and rebuilt for each slot, so every test sees the same sample queues and
    // rosters.
    std::unique_ptr<PlateDesk> d;
};

void TestLeave::init()
{
    LUMBA_REQUIRE_DB();
    // A new desk per test function keeps the order of the tests from mattering.
    d = std::make_unique<PlateDesk>();
}

void TestLeave::cleanup()
{
    d.reset();
}

void TestLeave::newEntries()
{
    // The seconds (30) are set on purpose and must not appear in the entry times, which are cut to
    // HH:mm.
    d->clock.set(QDateTime(QDate(2026, 5, 31), QTime(21, 45, 30)));
    // A holiday entry runs from now to the same minute one day later: 2026-05-31 21:45 ends
    // 2026-06-01 21:45, which crosses the month.
    const BreakEntry h = leave().newHolidayEntry();
    QCOMPARE(QStringList({h.StartDate, h.StartTime, h.EndDate, h.EndTime}),
             QStringList({"2026-05-31", "21:45", "2026-06-01", "21:45"}));
    // An overtime entry starts and ends at the current minute.
    const BreakEntry o = leave().newOvertimeEntry();
    QCOMPARE(QStringList({o.StartDate, o.StartTime, o.EndDate, o.EndTime}),
             QStringList({"2026-05-31", "21:45", "2026-05-31", "21:45"}));
}

void TestLeave::holidayThatHasBegun()
{
    // 106 is not hung; his row in the foot queue's night roster becomes day off.
    Answer answer;
    // The trailing '+' adds no second code, so "106+" starts exactly one holiday. An empty
    // operator and no hung technician mean no question is asked.
    const PlateOutcome o = leave().startHoliday(QStringLiteral("106+"), entry(QStringLiteral("2026-05-01"), QStringLiteral("10:00")),
                                                QStringLiteral("管理员"), answer.fn());
    QVERIFY(o.done());
    QCOMPARE(o.message, QStringLiteral("操作成功!"));
    QVERIFY(answer.asked.isEmpty());
    const auto r = d->db->row(QStringLiteral("SELECT * FROM HR_BreakDetail"));
    QVERIFY(r);
    QCOMPARE(r->value("EmployeSN").toString(), QStringLiteral("106"));
    QCOMPARE(r->value("EmployeName").toString(), QStringLiteral("杨帆"));
    QCOMPARE(r->value("DepartmentName").toString(), QStringLiteral("技师部"));
    QCOMPARE(r->value("BreakType").toString(), QStringLiteral("Leave"));
    // The stored CreateDate is the entry's start date.
    QCOMPARE(r->value("CreateDate").toString(), QStringLiteral("2026-05-01"));
    QCOMPARE(r->value("StartTime").toString(), QStringLiteral("10:00"));
    QCOMPARE(r->value("EndDate").toString(), QStringLiteral("2026-05-03"));
    QCOMPARE(r->value("Operator").toString(), QStringLiteral("管理员"));
    QCOMPARE(r->value("Memo").toString(), QStringLiteral("回家"));
    QCOMPARE(r->value("isComeBack").toString(), QStringLiteral("n"));
    // A Leave row names no queue: both JbBanCiID and YxBanCiID stay empty, unlike the OverTime
    // rows written by hangOvertime.
    QCOMPARE(r->value("JbBanCiID").toString() + r->value("YxBanCiID").toString(), QString());
    const auto roster = d->db->row(QStringLiteral("SELECT SvrStatus, SvrShift, SvrOrder FROM SN_WaiterGroupBanCi WHERE WaiterCode = '106'"));
    // Only a holiday whose start has passed changes the roster. Here the status becomes 5 and the
    // row moves to the end of the night roster.
    QCOMPARE(roster->value(0).toInt(), 5);
    QCOMPARE(roster->value(1).toString(), QStringLiteral("休假"));
    QCOMPARE(roster->value(2).toInt(), 4); // three rows in the night roster, plus 1
}

void TestLeave::holidayThatBeginsLater()
{
    Answer answer;
    // The same entry as in holidayThatHasBegun but one minute later (10:01) counts as not yet
    // begun.
    QVERIFY(leave().startHoliday(QStringLiteral("106"), entry(QStringLiteral("2026-05-01"), QStringLiteral("10:01")),
                                 QStringLiteral("管理员"), answer.fn())
                .done());
    // The break row is still written even though the holiday has not begun.
    QCOMPARE(rows(QStringLiteral("EmployeSN = '106'")), 1);
    // The roster status reads 2, not the 5 that a begun holiday sets.
    QCOMPARE(d->db->scalar(QStringLiteral("SELECT SvrStatus FROM SN_WaiterGroupBanCi WHERE WaiterCode = '106'")).toInt(), 2);
}

void TestLeave::holidayOfAHungTechnicianIsAskedFirst()
{
    // No for 101, Yes for 102: only 102 goes on holiday.
    QStringList asked;
    int n = 0;
    // The callback answers no to its first question and yes to every later one, since n++ > 0 is
    // false only on the first call.
    const PlateOutcome o = leave().startHoliday(QStringLiteral("101+102"), entry(QStringLiteral("2026-04-30"), QStringLiteral("23:00")),
                                                QStringLiteral("管理员"), [&](const QString &q) {
                                                    asked << q;
                                                    return n++ > 0;
                                                });
    // Declining a technician skips only that technician; the outcome is still done, not refused.
    QVERIFY(o.done());
    // Each hung technician is asked once, in the order the codes were typed.
    QCOMPARE(asked, QStringList({"101技师在上班,是否休假?", "102技师在上班,是否休假?"}));
    QCOMPARE(rows(QStringLiteral("EmployeSN = '101'")), 0);
    QCOMPARE(rows(QStringLiteral("EmployeSN = '102'")), 1);
    QCOMPARE(d->db->scalar(QStringLiteral("SELECT SvrStatus FROM SN_WaiterGroupBanCi WHERE WaiterCode = '101' "
                                          "AND WaiterGroupID = ?"),
                           {d->sample.footQueue})
                 .toInt(),
             0);
    // 102 leaves its place in the day-shift roster and goes last with order 4, while 101 and 103
    // keep 1 and 3.
    QCOMPARE(d->rosterText(d->sample.footQueue, d->sample.dayShift), QStringLiteral("101:1 103:3 102:4"));
    // Plates are not touched.
    QVERIFY(d->hasPlate(d->sample.footQueue, QStringLiteral("102")));
}

void TestLeave::holidayRefusals_data()
{
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("message");
    // A codes string of only '+' holds no code at all and is refused like an empty one.
    QTest::newRow("empty") << "+" << "2026-05-01" << "请输入技师的工号!";
    // The valid 106 comes first. The refusal shows that every code is checked before anything is
    // written.
    QTest::newRow("unknown after a known one") << "106+999" << "2026-05-01" << "999技师不存在,请重输!";
    // Month 13 fails the date check, and the message gives both expected formats.
    QTest::newRow("bad date") << "106" << "2026-13-01" << "日期格式为:yyyy-mm-dd   时间格式为:HH:mm";
}

void TestLeave::holidayRefusals()
{
    QFETCH(QString, codes);
    QFETCH(QString, start);
    QFETCH(QString, message);
    Answer answer;
    const PlateOutcome o = leave().startHoliday(codes, entry(start, QStringLiteral("09:00")), QString(), answer.fn());
    QVERIFY(o.refused());
    QCOMPARE(o.message, message);
    // No row exists afterwards in any case, including the one where 106 alone would have been
    // valid.
    QCOMPARE(rows(QStringLiteral("1 = 1")), 0);
}

void TestLeave::reportBackOfAHungTechnician()
{
    // Two open holidays for 101 with different starts; the later insert gets the higher OpLsh.
    const qint64 older = holiday(QStringLiteral("101"), QStringLiteral("2026-04-20"));
    const qint64 newer = holiday(QStringLiteral("101"));
    d->db->exec(QStringLiteral("UPDATE SN_WaiterGroupBanCi SET SvrStatus = 5, Memo = 'x', isLuoPai = 'y' WHERE WaiterCode = '101'"));
    d->clock.set(QDateTime(QDate(2026, 5, 1), QTime(11, 20)));
    Answer answer;
    // 101 is already hung, so reporting back asks nothing.
    QVERIFY(leave().reportBack(QStringLiteral("101"), answer.fn()).done());
    QVERIFY(answer.asked.isEmpty());
    // Only the newest open row is closed, with the clock's date and time (2026-05-01 11:20).
    QCOMPARE(rows(QStringLiteral("OpLsh = ? AND isComeBack = 'y' AND EndDate = '2026-05-01' AND EndTime = '11:20'"), {newer}), 1);
    // The older open row is left open.
    QCOMPARE(rows(QStringLiteral("OpLsh = ? AND isComeBack = 'n'"), {older}), 1);
    // The count is 2 because 101 has a roster row in two queues, and both are reset: status 0,
    // memo cleared, isLuoPai 'n'.
    QCOMPARE(d->count(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterGroupBanCi WHERE WaiterCode = '101' AND SvrStatus = 0 "
                                     "AND Memo = '' AND isLuoPai = 'n'")),
             2);
}

void TestLeave::reportBackHangsAtOnce()
{
    holiday(QStringLiteral("106"));
    Answer yes;
    // 106 has no plate, so reportBack asks whether to hang one at once; the Answer here says yes.
    QVERIFY(leave().reportBack(QStringLiteral("106"), yes.fn()).done());
    QCOMPARE(yes.asked, QStringList{QStringLiteral("106技师是否马上挂牌上班?")});
    // The new plate goes after the last plate of the foot queue, taking order 6.
    QCOMPARE(d->queueText(d->sample.footQueue), QStringLiteral("101:1 102:2 103:3 104:4 105:5 106:6"));
    const QSqlRecord p = d->plateRow(d->sample.footQueue, QStringLiteral("106"));
    // The plate memo is built from 106's name, shift and the word that follows them in the roster
    // data.
    QCOMPARE(p.value("WaiterMemo").toString(), QStringLiteral("杨帆 晚班 湖北"));
    // OldSvrOrder matches the order the plate was given.
    QCOMPARE(p.value("OldSvrOrder").toInt(), 6);
    QCOMPARE(d->db->scalar(QStringLiteral("SELECT isLuoPai FROM SN_WaiterGroupBanCi WHERE WaiterCode = '106'")).toString(),
             QStringLiteral("n"));
}

void TestLeave::reportBackWithoutHanging()
{
    holiday(QStringLiteral("106"));
    Answer no{false};
    // Answering no still ends the holiday but hangs no plate.
    QVERIFY(leave().reportBack(QStringLiteral("106"), no.fn()).done());
    QVERIFY(!d->hasPlate(d->sample.footQueue, QStringLiteral("106")));
    const auto r = d->db->row(QStringLiteral("SELECT SvrStatus, isLuoPai FROM SN_WaiterGroupBanCi WHERE WaiterCode = '106'"));
    QCOMPARE(r->value(0).toInt(), 0);
    // With no plate, the roster row is left at status 0 with isLuoPai 'y', the reverse of the yes
    // case.
    QCOMPARE(r->value(1).toString(), QStringLiteral("y"));
}

void TestLeave::reportBackRefusal()
{
    holiday(QStringLiteral("106"));
    Answer answer;
    // One code without an open holiday refuses the whole request, including 106 which has one.
    PlateOutcome o = leave().reportBack(QStringLiteral("106+105"), answer.fn());
    QCOMPARE(o.message, QStringLiteral("105没有休假登记!"));
    // 106's holiday is still open after the refusal.
    QCOMPARE(rows(QStringLiteral("isComeBack = 'n'")), 1);
    o = leave().reportBack(QString(), answer.fn());
    QCOMPARE(o.message, QStringLiteral("请输入技师的工号!"));
    // Neither refusal reached the question about hanging a plate.
    QVERIFY(answer.asked.isEmpty());
}

void TestLeave::endByHand()
{
    const qint64 row = holiday(QStringLiteral("106"));
    d->db->exec(QStringLiteral("UPDATE SN_WaiterGroupBanCi SET SvrStatus = 5, SvrShift = '休假', Memo = 'm' WHERE WaiterCode = '106'"));
    d->clock.set(QDateTime(QDate(2026, 5, 2), QTime(8, 5)));
    // Closes the row picked by its OpLsh, with no question asked, stamping the clock's date and
    // time.
    leave().endHolidayByHand(row);
    QCOMPARE(rows(QStringLiteral("OpLsh = ? AND isComeBack = 'y' AND EndDate = '2026-05-02' AND EndTime = '08:05'"), {row}), 1);
    const auto r = d->db->row(QStringLiteral("SELECT SvrStatus, SvrShift, SvrOrder, Memo FROM SN_WaiterGroupBanCi WHERE WaiterCode = '106'"));
    QCOMPARE(r->value(0).toInt(), 0);
    QCOMPARE(r->value(1).toString(), QStringLiteral("空闲"));
    // Ending a holiday by hand sets the roster order to 8888, with status 0, shift 空闲 and an empty
    // memo.
    QCOMPARE(r->value(2).toInt(), 8888);
    QCOMPARE(r->value(3).toString(), QString());
}

void TestLeave::listAndHistory()
{
    holiday(QStringLiteral("106"));
    const qint64 closed = holiday(QStringLiteral("102"), QStringLiteral("2026-04-01"));
    holiday(QStringLiteral("102"));
    d->db->exec(QStringLiteral("UPDATE HR_BreakDetail SET isComeBack = 'y' WHERE OpLsh = ?"), {closed});
    // An open OverTime row for 102. openHolidays must leave it out, because it lists Leave rows
    // only.
    d->db->exec(QStringLiteral("INSERT INTO HR_BreakDetail (EmployeSN, BreakType, isComeBack) VALUES ('102', 'OverTime', 'n')"));
    QStringList open;
    for (const BreakRow &b : leave().openHolidays())
        open << b.EmployeSN + QLatin1Char('/') + b.StartDate;
    // Only open Leave rows are listed, sorted by technician code and not by insertion order (106
    // was inserted first).
    QCOMPARE(open, QStringList({"102/2026-04-28", "106/2026-04-28"}));
    QStringList history;
    for (const BreakRow &b : leave().holidayHistory(QStringLiteral("102")))
        history << b.StartDate + QLatin1Char('/') + b.isComeBack;
    // The history of one technician holds both closed and open Leave rows, with the older start
    // first.
    QCOMPARE(history, QStringList({"2026-04-01/y", "2026-04-28/n"}));
}

void TestLeave::correctTimes()
{
    holiday(QStringLiteral("106"));
    BreakRow row = leave().openHolidays().first();
    row.EndDate = QStringLiteral("2026-05-20");
    row.EndTime = QStringLiteral("18:30");
    // A valid end time is written, and the call returns true.
    QVERIFY(leave().saveHolidayTimes(row));
    QCOMPARE(leave().openHolidays().first().EndTime, QStringLiteral("18:30"));
    row.EndTime = QStringLiteral("25:00");
    // An hour of 25 is refused with false and nothing is written, so the earlier 18:30 stays.
    QVERIFY(!leave().saveHolidayTimes(row));
    QCOMPARE(leave().openHolidays().first().EndTime, QStringLiteral("18:30"));
}

void TestLeave::overtimeHang()
{
    // The orders 2 and 7 leave a gap, to show that new plates follow the highest order and do not
    // fill the gap.
    d->setQueue(d->queue, QStringLiteral("A:2 B:7"));
    d->addEmployee(QStringLiteral("X"));
    const BreakEntry e = leave().newOvertimeEntry();
    // Codes are hung in the order typed: X takes 8 and 106 takes 9.
    const PlateOutcome o = leave().hangOvertime(QStringLiteral("X+106"), d->queue, e);
    QVERIFY(o.done());
    QCOMPARE(o.message, QStringLiteral("操作成功!"));
    QCOMPARE(d->queueText(d->queue), QStringLiteral("A:2 B:7 X:8 106:9"));
    const QSqlRecord x = d->plateRow(d->queue, QStringLiteral("X"));
    // The overtime plate memo starts with 加班 and is followed by X's data from addEmployee.
    QCOMPARE(x.value("WaiterMemo").toString(), QStringLiteral("加班 广东 新人"));
    QCOMPARE(x.value("isAddWork").toString(), QStringLiteral("y"));
    QCOMPARE(x.value("OldSvrOrder").toInt(), 8);
    // Each hung plate gets one open OverTime row that names the queue in JbBanCiID. The operator
    // is empty because hangOvertime takes none.
    QCOMPARE(rows(QStringLiteral("BreakType = 'OverTime' AND JbBanCiID = ? AND isComeBack = 'n' AND Operator = ''"), {d->queue}), 2);
    // The roster is not changed.
    QCOMPARE(d->rosterText(d->queue, d->shift), QString());
}

void TestLeave::overtimeHangNamesTheSkipped()
{
    d->setQueue(d->queue, QStringLiteral("A:1 B:2"));
    d->addEmployee(QStringLiteral("X"));
    // A and B are already hung in the queue, so only X is hung.
    PlateOutcome o = leave().hangOvertime(QStringLiteral("A+X+B"), d->queue, leave().newOvertimeEntry());
    QVERIFY(o.done());
    // The skipped codes are joined with '+' on a second line after the success message.
    QCOMPARE(o.message, QStringLiteral("操作成功!\nA+B已在该队列中挂牌,没有加班挂牌!"));
    QCOMPARE(d->queueText(d->queue), QStringLiteral("A:1 B:2 X:3"));
    QCOMPARE(rows(QStringLiteral("BreakType = 'OverTime'")), 1);
    o = leave().hangOvertime(QStringLiteral("A"), d->queue, leave().newOvertimeEntry());
    // When every code is skipped, the request is refused and the message names them in the same
    // way.
    QVERIFY(o.refused());
    QCOMPARE(o.message, QStringLiteral("A已在该队列中挂牌,没有加班挂牌!"));
}

void TestLeave::overtimeHangRefusals_data()
{
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QString>("message");
    QTest::newRow("no codes") << "" << "09" << "请输入技师工号!";
    QTest::newRow("no queue") << "106" << "" << "请选择加班排钟队列!";
    // The unknown 999 comes after a valid code; the whole request is refused and nothing is hung.
    QTest::newRow("unknown") << "106+999" << "09" << "999技师不存在!";
}

void TestLeave::overtimeHangRefusals()
{
    QFETCH(QString, codes);
    QFETCH(QString, queue);
    QFETCH(QString, message);
    const PlateOutcome o = leave().hangOvertime(codes, queue, leave().newOvertimeEntry());
    QVERIFY(o.refused());
    QCOMPARE(o.message, message);
    QCOMPARE(d->queueText(d->queue), QString());
    QCOMPARE(rows(QStringLiteral("1 = 1")), 0);
    // checkOvertimeCodes looks at the codes alone, so it is compared only where the refusal comes
    // from the codes and not from an empty field.
    if (!codes.isEmpty() && !queue.isEmpty())
        QCOMPARE(leave().checkOvertimeCodes(codes).message, message);
}

void TestLeave::overtimeDropWithItsRow()
{
    // 106 works overtime in the extra queue; a plate from his roster would
    // not be taken by the overtime drop.
    QVERIFY(leave().hangOvertime(QStringLiteral("106"), d->queue, leave().newOvertimeEntry()).done());
    d->clock.set(QDateTime(QDate(2026, 5, 1), QTime(18, 0)));
    // The drop finds 106's open OverTime row, takes the plate out of the queue it names, and
    // closes the row at the clock's 18:00.
    const PlateOutcome o = leave().dropOvertime(QStringLiteral("106"));
    QVERIFY(o.done());
    QVERIFY(!d->hasPlate(d->queue, QStringLiteral("106")));
    QCOMPARE(rows(QStringLiteral("BreakType = 'OverTime' AND isComeBack = 'y' AND EndTime = '18:00'")), 1);

    // The open row names the foot queue, where 101 stands by his roster.
    d->db->exec(QStringLiteral("INSERT INTO HR_BreakDetail (EmployeSN, BreakType, JbBanCiID, isComeBack) "
                               "VALUES ('101', 'OverTime', ?, 'n')"),
                {d->sample.footQueue});
    // The row is closed, yet 101's plate in the foot queue stays where it is.
    QVERIFY(leave().dropOvertime(QStringLiteral("101")).done());
    QVERIFY(d->hasPlate(d->sample.footQueue, QStringLiteral("101")));
    QCOMPARE(rows(QStringLiteral("EmployeSN = '101' AND isComeBack = 'y'")), 1);
}

void TestLeave::overtimeDropWithoutARow()
{
    // 104 has a plate in the extra queue but no open OverTime row.
    d->setQueue(d->queue, QStringLiteral("104:1:0:o"));
    // With no row to follow, the drop still takes 104's plate out of the extra queue.
    QVERIFY(leave().dropOvertime(QStringLiteral("104")).done());
    QVERIFY(!d->hasPlate(d->queue, QStringLiteral("104")));
    // The plate that 104's roster gives it in the foot queue is kept.
    QVERIFY(d->hasPlate(d->sample.footQueue, QStringLiteral("104")));
    // An unknown code is refused with the same message that hangOvertime gives.
    QCOMPARE(leave().dropOvertime(QStringLiteral("999")).message, QStringLiteral("999技师不存在!"));
}

void TestLeave::overtimeDropOfABusyPlate()
{
    QVERIFY(leave().hangOvertime(QStringLiteral("106"), d->queue, leave().newOvertimeEntry()).done());
    // Marks the overtime plate as busy, with status 1 and shift 轮钟.
    d->db->exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 1, SvrShift = '轮钟' WHERE WaiterCode = '106'"));
    // A busy plate is not taken down: it keeps status 1 and is only flagged isLuoPai 'y'. The
    // OverTime row is still closed.
    QVERIFY(leave().dropOvertime(QStringLiteral("106")).done());
    const QSqlRecord p = d->plateRow(d->queue, QStringLiteral("106"));
    QCOMPARE(p.value("SvrStatus").toInt(), 1);
    QCOMPARE(p.value("isLuoPai").toString(), QStringLiteral("y"));
    QCOMPARE(rows(QStringLiteral("BreakType = 'OverTime' AND isComeBack = 'y'")), 1);
}

QTEST_GUILESS_MAIN(TestLeave)
#include "tst_leave.moc"
