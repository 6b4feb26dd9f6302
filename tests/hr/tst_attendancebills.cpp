// Hand punches and overtime bills as their logic keeps them (the save checks
// of both kinds in one table, approval once, the month and query lists),
// and the attendance rules row (made once, its checks, its tolerances).
#include "hr/AttendanceBills.h"
#include "hr/AttendanceRules.h"
#include "hr/HrQuery.h"
#include "tests/hr/HrBillFixture.h"

#include <QTest>

using namespace lumba;
using namespace lumba::hr;
using namespace lumba::test;

namespace {

// Builds an unsaved hand-punch bill the way the editor starts one. newBill gives the next number
// and the defaults, takeEmployee copies the employee's fields from the database, and then the
// date, time and memo are set as given, unchecked until save.
HandWriteBill handPunchOf(HrTestStore &store, const QString &sn, const QString &date, const QString &time)
{
    HandWriteBills bills(store.db(), store.ws.clock);
    HandWriteBill b = bills.newBill(QStringLiteral("01"), QStringLiteral("管理员"));
    HandWriteBills::takeEmployee(b, billEmployeeOf(store.db(), sn));
    b.QkDate = date;
    b.QkTime = time;
    b.memo = QStringLiteral("忘记打卡");
    return b;
}

// The overtime counterpart: date, start and end are set as given, and nothing is validated or
// stored here.
OverTimeBill overTimeOf(HrTestStore &store, const QString &sn, const QString &date, const QString &start,
                        const QString &end)
{
    OverTimeBills bills(store.db(), store.ws.clock);
    OverTimeBill b = bills.newBill(QStringLiteral("01"), QStringLiteral("管理员"));
    OverTimeBills::takeEmployee(b, billEmployeeOf(store.db(), sn));
    b.JbDate = date;
    b.JbStartTime = start;
    b.JbEndTime = end;
    return b;
}

// Reduces bills to "date number" strings in list order, so one comparison checks both which bills
// came back and their order.
QStringList keysOf(const QList<HandWriteBill> &bills)
{
    QStringList out;
    for (const HandWriteBill &b : bills)
        out << b.QkDate + QLatin1Char(' ') + b.EmployeSN;
    return out;
}

// Fills the row's time slots in order from the list; slots past the list's end keep the row's
// default values.
AttendanceRulesRow rulesWithTimes(bool timed, const QString &interval, const QStringList &times)
{
    AttendanceRulesRow r;
    r.IsAutoCaiJ = timed;
    r.Jg_Times = interval;
    for (int i = 0; i < times.size(); ++i)
        r.times[i] = times[i];
    return r;
}

} // namespace

class TestAttendanceBills : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function and before each data row of a data-driven test.
    void init() { LUMBA_REQUIRE_DB(); }

    // kind "QK" a hand punch (date, time), "JB" overtime (date, start, end).
    void saveChecks_data()
    {
        // Each row starts from a valid bill for the cashier and then overwrites the employee,
        // type, date and times. An empty message means the save must succeed and leave one row;
        // otherwise the refusal's text and title must match and the table must stay empty.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("employee");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("message"); // empty: saved
        QTest::addColumn<QString>("title");
        // Hand-punch refusals carry the 提示 title and overtime refusals carry 保存, which is why the
        // title column is checked as well.
        const QString tip = QStringLiteral("提示"), save = QStringLiteral("保存");
        const QString bad = QStringLiteral("签卡日期/时间格式不正确!");
        const QString d = QStringLiteral("2024-03-05");
        QTest::newRow("QK no employee") << "QK" << "" << "模拟打卡" << d << "08:30" << "" << "请选择员工工号!" << tip;
        QTest::newRow("QK no kind") << "QK" << "0101" << "" << d << "08:30" << "" << "请选择签卡类型!" << tip;
        QTest::newRow("QK no date") << "QK" << "0101" << "正常签卡" << "" << "08:30" << "" << "请输入签卡日期!" << tip;
        QTest::newRow("QK blank time") << "QK" << "0101" << "正常签卡" << d << "  " << "" << "请输入签卡时间!" << tip;
        // Hours need two digits and must lie in 00:00 to 23:59, and dates must be real days; a
        // slash-separated date passes, while ten characters with letters in them do not.
        QTest::newRow("QK 7:30") << "QK" << "0101" << "正常签卡" << d << "7:30" << "" << bad << tip;
        QTest::newRow("QK 24:00") << "QK" << "0101" << "正常签卡" << d << "24:00" << "" << bad << tip;
        QTest::newRow("QK 2026-1-5") << "QK" << "0101" << "正常签卡" << "2026-1-5" << "08:30" << "" << bad << tip;
        QTest::newRow("QK no such day") << "QK" << "0101" << "正常签卡" << "2026-02-30" << "08:30" << "" << bad << tip;
        QTest::newRow("QK ten letters") << "QK" << "0101" << "正常签卡" << "2026xx0105" << "08:30" << "" << bad << tip;
        QTest::newRow("QK 2026/01/05") << "QK" << "0101" << "外出签卡" << "2026/01/05" << "08:30" << "" << "" << "";
        QTest::newRow("QK 23:59") << "QK" << "0101" << "模拟打卡" << d << "23:59" << "" << "" << "";
        QTest::newRow("JB no employee") << "JB" << "" << "普通加班" << d << "18:00" << "20:00" << "请选择员工工号!" << save;
        QTest::newRow("JB no kind") << "JB" << "0101" << "" << d << "18:00" << "20:00" << "请选择加班类型!" << save;
        QTest::newRow("JB no date") << "JB" << "0101" << "普通加班" << "" << "18:00" << "20:00" << "请输入加班日期!" << save;
        QTest::newRow("JB no start") << "JB" << "0101" << "普通加班" << d << "" << "20:00" << "请输入开始时间!" << save;
        QTest::newRow("JB start 7:30") << "JB" << "0101" << "普通加班" << d << "7:30" << "20:00"
                                       << "无效的开始时间,请重新输入!" << save;
        QTest::newRow("JB no end") << "JB" << "0101" << "普通加班" << d << "18:00" << " " << "请输入结束时间!" << save;
        QTest::newRow("JB end 24:00") << "JB" << "0101" << "普通加班" << d << "18:00" << "24:00"
                                      << "无效的结束时间,请重新输入!" << save;
        // An end earlier than the start is refused rather than read as crossing midnight, while
        // equal times are saved.
        QTest::newRow("JB across midnight") << "JB" << "0101" << "休息日加班" << d << "22:00" << "02:00"
                                            << "开始时间不能大于结束时间,请重新输入!" << save;
        QTest::newRow("JB equal times") << "JB" << "0101" << "节假日加班" << d << "18:00" << "18:00" << "" << "";
    }

    void saveChecks()
    {
        QFETCH(QString, kind);
        QFETCH(QString, employee);
        QFETCH(QString, type);
        QFETCH(QString, date);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, message);
        QFETCH(QString, title);
        // A fresh store for each row, so the counts below see only this save.
        HrTestStore store;
        Db &db = store.db();
        Refusal refusal;
        BillWrite outcome;
        if (kind == QLatin1String("QK")) {
            // Built for the cashier and then overwritten, so an empty employee tests the check on
            // the bill's own field rather than the lookup.
            HandWriteBill b = handPunchOf(store, store.hr.cashier, date, first);
            b.EmployeSN = employee;
            b.QkTypeID = type;
            // The refusal is filled only when the save is refused, so on success its text stays
            // empty and matches an empty message.
            outcome = HandWriteBills(db, store.ws.clock).save(b, true, &refusal);
        } else {
            OverTimeBill b = overTimeOf(store, store.hr.cashier, date, first, second);
            b.EmployeSN = employee;
            b.JbTypeID = type;
            outcome = OverTimeBills(db, store.ws.clock).save(b, true, &refusal);
        }
        const QString table = kind == QLatin1String("QK") ? QStringLiteral("KQ_HandWrite") : QStringLiteral("KQ_OverTime");
        QCOMPARE(refusal.text, message);
        if (message.isEmpty()) {
            QCOMPARE(outcome, BillWrite::Done);
            QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM ") + table), 1);
        } else {
            QCOMPARE(outcome, BillWrite::Refused);
            QCOMPARE(refusal.title, title);
            QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM ") + table), 0);
        }
    }

    void newBillsProposeNow()
    {
        HrTestStore store;
        // Fixed clock at 2024-03-05 08:07:40: bill numbers take the date part 240305, and proposed
        // times drop the seconds to 08:07.
        store.ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(8, 7, 40)));
        Db &db = store.db();
        HandWriteBills hands(db, store.ws.clock);
        const HandWriteBill h = hands.newBill(QStringLiteral("01"), QStringLiteral("管理员"));
        // The number is made of the hotel '01', the kind QK, yymmdd 240305 and a four-digit
        // counter that starts at 0001.
        QCOMPARE(h.OpLsh, QStringLiteral("01QK2403050001"));
        QCOMPARE(h.QkTypeID, QStringLiteral("模拟打卡"));
        QCOMPARE(h.QkDate, QStringLiteral("2024-03-05"));
        QCOMPARE(h.QkTime, QStringLiteral("08:07"));
        QCOMPARE(h.CreateDate, QStringLiteral("2024-03-05"));
        QCOMPARE(h.Operator, QStringLiteral("管理员"));
        QVERIFY(!h.isAudit && h.EmployeSN.isEmpty());
        // A second newBill call advances the counter to 0002 even though the first bill was never
        // saved.
        QCOMPARE(hands.newBill(QStringLiteral("01"), {}).OpLsh, QStringLiteral("01QK2403050002"));

        // Overtime bills are numbered apart from hand punches: their first number of the day is
        // again 0001, under JB.
        const OverTimeBill o = OverTimeBills(db, store.ws.clock).newBill(QStringLiteral("01"), QStringLiteral("管理员"));
        QCOMPARE(o.OpLsh, QStringLiteral("01JB2403050001"));
        QCOMPARE(o.JbTypeID, QStringLiteral("普通加班"));
        QCOMPARE(o.JbDate, QStringLiteral("2024-03-05"));
        QCOMPARE(o.JbStartTime, QStringLiteral("08:07"));
        QCOMPARE(o.JbEndTime, QStringLiteral("08:07"));
        QCOMPARE(o.TaoPiaoNumber, 0);

        // Stored as entered, with the employee of the picker and the markers.
        OverTimeBill saved = o;
        // The picked employee brings the name and department that are checked against the stored
        // row below.
        OverTimeBills::takeEmployee(saved, billEmployeeOf(db, store.hr.technician));
        saved.TaoPiaoNumber = 2;
        QCOMPARE(OverTimeBills(db, store.ws.clock).save(saved, true), BillWrite::Done);
        const auto r = db.row(QStringLiteral("SELECT EmployeName, DepartmentSN, TaoPiaoNumber, isAudit, isTransfer, isBackup "
                                             "FROM KQ_OverTime WHERE OpLsh = ?"),
                              {o.OpLsh});
        QCOMPARE(r->value(0).toString(), QStringLiteral("王芳"));
        QCOMPARE(r->value(1).toString(), store.hr.footMassage);
        QCOMPARE(r->value(2).toInt(), 2);
        // isAudit, isTransfer and isBackup are each stored as 'n' on a new bill.
        QCOMPARE(r->value(3).toString() + r->value(4).toString() + r->value(5).toString(), QStringLiteral("nnn"));
    }

    void approvalChecksPendingEditsAndHappensOnce()
    {
        HrTestStore store;
        Db &db = store.db();
        HandWriteBills bills(db, store.ws.clock);
        const HandWriteBill b = handPunchOf(store, store.hr.cashier, QStringLiteral("2024-03-04"), QStringLiteral("08:58"));
        QCOMPARE(bills.save(b, true), BillWrite::Done);

        // A time nobody could read is not approved with the bill.
        HandWriteBill edited = b;
        // A one-digit hour fails the same format check as in saveChecks, now at approval.
        edited.QkTime = QStringLiteral("8:58");
        Refusal refusal;
        QCOMPARE(bills.approve(edited, true, QStringLiteral("王经理"), &refusal), BillWrite::Refused);
        QCOMPARE(refusal.text, QStringLiteral("签卡日期/时间格式不正确!"));
        // A refused approval leaves the stored bill unapproved.
        QVERIFY(!bills.find(b.OpLsh)->isAudit);

        edited.QkTime = QStringLiteral("08:59");
        // Approval writes the edited time together with the auditor and the clock's date.
        QCOMPARE(bills.approve(edited, true, QStringLiteral("王经理")), BillWrite::Done);
        const HandWriteBill approved = *bills.find(b.OpLsh);
        QVERIFY(approved.isAudit);
        QCOMPARE(approved.QkTime, QStringLiteral("08:59"));
        QCOMPARE(approved.Auditor, QStringLiteral("王经理"));
        QCOMPARE(approved.AuditDate, QStringLiteral("2024-03-05"));

        // Approved: read-only and kept.
        QCOMPARE(bills.approve(approved, false, QStringLiteral("李经理")), BillWrite::Approved);
        // A second approval returns Approved and keeps the first auditor's name.
        QCOMPARE(bills.find(b.OpLsh)->Auditor, QStringLiteral("王经理"));
        HandWriteBill stale = b;
        stale.QkTime = QStringLiteral("07:00");
        // Saving an older copy and removing are both refused with Approved, and the stored time
        // stays 08:59.
        QCOMPARE(bills.save(stale, false), BillWrite::Approved);
        QCOMPARE(bills.remove(b.OpLsh), BillWrite::Approved);
        QCOMPARE(bills.find(b.OpLsh)->QkTime, QStringLiteral("08:59"));

        // An unapproved bill changes and goes; once gone it is told so.
        OverTimeBills overtime(db, store.ws.clock);
        OverTimeBill o = overTimeOf(store, store.hr.technician, QStringLiteral("2024-03-05"), QStringLiteral("19:00"),
                                    QStringLiteral("21:00"));
        QCOMPARE(overtime.save(o, true), BillWrite::Done);
        o.JbEndTime = QStringLiteral("21:30");
        QCOMPARE(overtime.save(o, false), BillWrite::Done);
        QCOMPARE(overtime.find(o.OpLsh)->JbEndTime, QStringLiteral("21:30"));
        QCOMPARE(overtime.remove(o.OpLsh), BillWrite::Done);
        // After removal, save and approve both report Gone instead of writing the bill again.
        QCOMPARE(overtime.save(o, false), BillWrite::Gone);
        QCOMPARE(overtime.approve(o, false, QStringLiteral("王经理")), BillWrite::Gone);
    }

    // Six rounds, each with a new bill, so the race between the two connections is tried more than
    // once.
    void twoDesksApproveOneBillOnce()
    {
        HrTestStore store;
        Db &db = store.db();
        for (int round = 0; round < 6; ++round) {
            const OverTimeBill b = overTimeOf(store, store.hr.cashier, QStringLiteral("2024-03-05"), QStringLiteral("18:00"),
                                              QStringLiteral("20:00"));
            QCOMPARE(OverTimeBills(db, store.ws.clock).save(b, true), BillWrite::Done);
            QStringList errors;
            // Both desks approve the same bill at once, desk-0 signing 甲 and the other 乙. One
            // outcome must be Done and the other Approved, with no database error on either.
            const QList<BillWrite> outcomes = onTwoDesks<BillWrite>(
                store.testDb,
                [&](Db &desk) {
                    return OverTimeBills(desk, store.ws.clock)
                        .approve(b, false, desk.connectionName() == QLatin1String("desk-0") ? QStringLiteral("甲")
                                                                                            : QStringLiteral("乙"));
                },
                &errors);
            QCOMPARE(errors, QStringList());
            QVERIFY(outcomes.contains(BillWrite::Done) && outcomes.contains(BillWrite::Approved));
            // The winner's name stays on the bill.
            const QString auditor = OverTimeBills(db, store.ws.clock).find(b.OpLsh)->Auditor;
            // outcomes[0] is taken as desk-0's result: when it is Done, 甲 won and must be the
            // stored auditor.
            QCOMPARE(auditor, outcomes[0] == BillWrite::Done ? QStringLiteral("甲") : QStringLiteral("乙"));
        }
    }

    void listsGoByTheBillsDate()
    {
        HrTestStore store;
        Db &db = store.db();
        HandWriteBills bills(db, store.ws.clock);
        // Dates at the month's edges (the February leap day, the last of March, the first of
        // April) plus a branch employee in mid-March.
        const QList<QPair<QString, QString>> punches = {{QStringLiteral("2024-03-31"), store.hr.cashier},
                                                        {QStringLiteral("2024-02-29"), store.hr.cashier},
                                                        {QStringLiteral("2024-03-01"), store.hr.technician},
                                                        {QStringLiteral("2024-04-01"), store.hr.cashier},
                                                        {QStringLiteral("2024-03-15"), store.hr.branchEmployee}};
        for (const auto &[date, sn] : punches)
            QCOMPARE(bills.save(handPunchOf(store, sn, date, QStringLiteral("09:00")), true), BillWrite::Done);
        // Opened on any day of March: the 1st to the 31st, by date.
        for (const QDate &day : {QDate(2024, 3, 1), QDate(2024, 3, 31)})
            QCOMPARE(keysOf(bills.month(day)), (QStringList{QStringLiteral("2024-03-01 ") + store.hr.technician,
                                                            QStringLiteral("2024-03-15 ") + store.hr.branchEmployee,
                                                            QStringLiteral("2024-03-31 ") + store.hr.cashier}));

        // The query panel's page: a department as a prefix, then a number or a name.
        HrQueryInput in;
        // The query runs from February 1 to March 31, so the April punch stays out.
        in.page = QueryPage::HandWrite;
        in.start = QDate(2024, 2, 1);
        in.end = QDate(2024, 3, 31);
        // The department works as a prefix: only the cashier's bills in range come back, the leap
        // day first.
        in.department = store.hr.cashiers;
        QCOMPARE(keysOf(bills.list(buildHrQuery(in).filter)),
                 (QStringList{QStringLiteral("2024-02-29 ") + store.hr.cashier, QStringLiteral("2024-03-31 ") + store.hr.cashier}));
        in.department.clear();
        // A name matches the technician's one bill.
        in.employee = QStringLiteral("王芳");
        QCOMPARE(keysOf(bills.list(buildHrQuery(in).filter)), QStringList{QStringLiteral("2024-03-01 ") + store.hr.technician});
        // A quote or a wildcard is a character like any other.
        in.employee = QStringLiteral("王' OR '1'='1");
        // If the quote closed a literal, the OR would match every bill; no rows means the text was
        // matched as a value.
        QCOMPARE(bills.list(buildHrQuery(in).filter).size(), 0);
        in.employee.clear();
        in.department = QStringLiteral("%");
        // A bare % as the department prefix matches nothing, so it is not treated as a wildcard.
        QCOMPARE(bills.list(buildHrQuery(in).filter).size(), 0);
    }

    void rulesRowIsMadeOnceWithItsDefaults()
    {
        HrTestStore store;
        Db &db = store.db();
        AttendanceRules rules(db);
        // read() gives nothing while the table has no row.
        QVERIFY(!rules.read());
        // No row yet: the tolerances the row will be made with, 15 5 5 5 15 5.
        const AttendanceTolerances none = rules.tolerances();
        QCOMPARE((QList<int>{none.I_F_MAX, none.I_B_MIN, none.I_B_MAX, none.O_F_MIN, none.O_B_MAX, none.O_F_MAX}),
                 (QList<int>{15, 5, 5, 5, 15, 5}));

        // The backup path is stored with a trailing slash added.
        const AttendanceRulesRow row = rules.openOrCreate(QStringLiteral("/opt/lumba"));
        QCOMPARE(row.BackFilePath, QStringLiteral("/opt/lumba/"));
        const auto stored = db.row(QStringLiteral("SELECT I_F_MAX, I_B_MIN, I_B_MAX, O_F_MIN, O_B_MAX, O_F_MAX, IsAutoCaiJ, "
                                                  "Jg_Times, errChul, BackFileMeans, IsDataBack, IsClear, BackFileFormat, "
                                                  "IsEmployeKaoQin, isEmployeDingCan, isJiSGuaPai, isTransfer, time1 "
                                                  "FROM KQ_ioConfig"));
        QStringList values;
        // The first 17 selected columns, time1 excluded, are compared as one string joined by '|'.
        for (int i = 0; i < 17; ++i)
            values << stored->value(i).toString();
        QCOMPARE(values.join(QLatin1Char('|')), QStringLiteral("15|5|5|5|15|5|n|0|1|0|y|y|0|y|y|y|n"));
        QVERIFY(stored->value(17).toString().isEmpty());
        // Once the row exists, the tolerances are read from it.
        QCOMPARE(rules.tolerances().O_B_MAX, 15);
        // Opened again: the same row, none added.
        rules.openOrCreate(QStringLiteral("/elsewhere"));
        QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM KQ_ioConfig")), 1);
        QCOMPARE(rules.read()->BackFilePath, QStringLiteral("/opt/lumba/"));

        // A value left empty counts as 0.
        db.exec(QStringLiteral("UPDATE KQ_ioConfig SET I_B_MAX = NULL"));
        // NULL in one column gives 0 for that tolerance only; the others keep their stored values.
        QCOMPARE(rules.tolerances().I_B_MAX, 0);
        QCOMPARE(rules.tolerances().I_F_MAX, 15);
    }

    void twoDesksOpeningTheRulesMakeOneRow()
    {
        HrTestStore store;
        Db &db = store.db();
        // Each round empties the table so both desks race to make the row from nothing; exactly
        // one row must result and neither desk may fail.
        for (int round = 0; round < 6; ++round) {
            db.exec(QStringLiteral("DELETE FROM KQ_ioConfig"));
            QStringList errors;
            onTwoDesks<int>(
                store.testDb, [](Db &desk) { return AttendanceRules(desk).openOrCreate(QStringLiteral("/opt")).tolerances.I_F_MAX; },
                &errors);
            QCOMPARE(errors, QStringList());
            QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM KQ_ioConfig")), 1);
        }
    }

    void rulesSaveChecks_data()
    {
        // With timed set, the interval and the times are checked; a refused save leaves the stored
        // row at its defaults.
        QTest::addColumn<bool>("timed");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<QString>("message"); // empty: saved
        QTest::newRow("no interval") << true << "  " << QStringList{} << "间隔时间不能为空,请重新输入!";
        // The message names the slot by its position counted from 1: 24:00 sits in the third slot,
        // so 时间3, and empty slots are skipped.
        QTest::newRow("24:00") << true << "30" << QStringList{"08:00", "", "24:00"} << "时间3[24:00]无效格式,请重新输入!";
        QTest::newRow("9:30") << true << "30" << QStringList{"9:30", "24:00"} << "时间1[9:30]无效格式,请重新输入!";
        QTest::newRow("empty times") << true << "30" << QStringList{"", "12:00", "", "", "23:59"} << "";
        // When not timed, neither the interval nor the times are checked, so even "xx" is saved.
        QTest::newRow("not timed, unchecked") << false << "" << QStringList{"9:30", "24:00", "xx"} << "";
    }

    void rulesSaveChecks()
    {
        QFETCH(bool, timed);
        QFETCH(QString, interval);
        QFETCH(QStringList, times);
        QFETCH(QString, message);
        HrTestStore store;
        Db &db = store.db();
        AttendanceRules rules(db);
        rules.openOrCreate(QStringLiteral("/opt"));
        AttendanceRulesRow r = rulesWithTimes(timed, interval, times);
        // Other fields are changed too, so a refused save can be seen to store none of them:
        // I_B_MIN stays 5 and BackFileMeans stays '0'.
        r.tolerances.I_B_MIN = 9;
        r.BackFileMeans = QStringLiteral("2");
        Refusal refusal;
        QCOMPARE(rules.save(r, &refusal), message.isEmpty());
        QCOMPARE(refusal.text, message);
        const AttendanceRulesRow stored = *rules.read();
        QCOMPARE(stored.tolerances.I_B_MIN, message.isEmpty() ? 9 : 5);
        QCOMPARE(stored.BackFileMeans, message.isEmpty() ? QStringLiteral("2") : QStringLiteral("0"));
        if (message.isEmpty())
            QCOMPARE(stored.times[0], times.value(0));
        // A save updates the one row; none is added.
        QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM KQ_ioConfig")), 1);
    }
};

QTEST_MAIN(TestAttendanceBills)
#include "tst_attendancebills.moc"
