// The HR bills as their logic keeps them: the leave checks in their order,
// approval once, the month lists, leave and dispatch's leave state; awards
// paid through the cash account all or nothing; moves, dismissals and the
// technicians' return; and two workstations on one bill.
#include "core/BillNo.h"
#include "dispatch/TechnicianLeave.h"
#include "hr/AttendanceRun.h"
#include "hr/AwardBills.h"
#include "hr/EmployeeRecords.h"
#include "hr/LeaveBills.h"
#include "hr/LeaveReturns.h"
#include "hr/StaffChanges.h"
#include "tests/hr/HrBillFixture.h"

#include <QTest>

using namespace lumba;
using namespace lumba::hr;
using namespace lumba::test;

namespace {

// Returns the first column of the query's first row as text.
QString text(Db &db, const QString &sql, const QVariantList &params = {})
{
    return db.scalar(sql, params).toString();
}

// Turns each roster row of one employee into a single "|"-joined line, ordered by group so that
// the rows compare as a stable list. The fields are status, shift, time, room, hand, memo and
// order. For example "2|请假|||||3" is status 2, the leave shift text, empty time, room, hand and
// memo, and order 3.
QStringList rosterStates(Db &db, const QString &sn)
{
    QStringList out;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT SvrStatus, SvrShift, SvrTime, SvrRoomID, SvrHandID, Memo, SvrOrder "
                                                      "FROM SN_WaiterGroupBanCi WHERE WaiterCode = ? ORDER BY WaiterGroupID"),
                                       {sn})) {
        QStringList cells;
        for (int i = 0; i < r.count(); ++i)
            cells << r.value(i).toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Builds an award bill for the sample technician with the given type, mode and amount. The amount
// must parse, because parseAmount's result is dereferenced. Only a paid-now bill gets an account,
// which its approval needs.
AwardBill awardOf(HrTestStore &store, const QString &type, const QString &mode, const QString &amount)
{
    AwardBills bills(store.db(), store.ws.clock);
    AwardBill b = bills.newBill(QStringLiteral("01"), QStringLiteral("管理员"));
    AwardBills::takeEmployee(b, billEmployeeOf(store.db(), store.hr.technician));
    AwardBills::setType(b, type);
    b.JcMode = mode;
    b.jcTitle = QStringLiteral("服务之星");
    b.JcMoney = *AwardBills::parseAmount(amount);
    b.Assessor = QStringLiteral("王经理");
    if (mode == AwardKind::PaidNow) {
        b.AccountID = QStringLiteral("A001");
        b.AccountName = QStringLiteral("前台现金");
    }
    return b;
}

// The approver's hotel ID, hotel name and person. The name appears as HotelName and the person as
// Operator on the journal row written at approval.
const Approver kAdmin{QStringLiteral("01"), QStringLiteral("沐足养生会所"), QStringLiteral("管理员")};

} // namespace

class TestHrBills : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }

    // The checks run in this order: employee, type, reason, start date, start date after end date,
    // then for by-time bills one date, start time present, start time valid, end time present, end
    // time valid, and start time after end time. Missing fields are titled with the tip caption,
    // and invalid or misordered times with the save caption.
    void leaveChecksInOrder_data()
    {
        QTest::addColumn<QString>("employee");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("startTime");
        QTest::addColumn<QString>("endTime");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        const QString d = QStringLiteral("2024-03-05");
        const QString day = LeaveState::ByDay, time = LeaveState::ByTime;
        const QString tip = QStringLiteral("提示"), save = QStringLiteral("保存");
        QTest::newRow("no employee") << "" << "QJ01" << "病" << d << d << day << "" << "" << "请选择员工工号!" << tip;
        QTest::newRow("no type") << "0101" << "" << "病" << d << d << day << "" << "" << "请选择请假类型!" << tip;
        QTest::newRow("no reason") << "0101" << "QJ01" << " " << d << d << day << "" << "" << "请输入请假事由!" << tip;
        QTest::newRow("no start date") << "0101" << "QJ01" << "病" << "" << d << day << "" << "" << "请输入开始日期!" << tip;
        QTest::newRow("start after end") << "0101" << "QJ01" << "病" << "2024-03-06" << d << day << "" << ""
                                         << "开始日期不能大于结束日期,请重新输入!" << tip;
        // Compared as texts, an empty end date is already before the start.
        QTest::newRow("no end date") << "0101" << "QJ01" << "病" << d << "" << day << "" << ""
                                     << "开始日期不能大于结束日期,请重新输入!" << tip;
        // A by-day bill never reads its times, so even out-of-range times pass.
        QTest::newRow("by day, times not read") << "0101" << "QJ01" << "病" << d << "2024-03-07" << day << "8:00" << "25:99"
                                                << "" << "";
        QTest::newRow("by time on two dates") << "0101" << "QJ01" << "病" << d << "2024-03-06" << time << "09:00" << "10:00"
                                              << "[按时请]状态下,请假日期不能跨天,请重新输入!" << tip;
        // A blank start time counts as missing, so it gives the missing message rather than the
        // invalid one.
        QTest::newRow("no start time") << "0101" << "QJ01" << "病" << d << d << time << " " << "10:00" << "请输入开始时间!" << tip;
        // Times must be two-digit HH:MM within 00:00 to 23:59: a one-digit hour, hour 24 and
        // minute 60 are all refused.
        for (const char *bad : {"8:00", "24:00", "08:60"}) {
            QTest::addRow("start %s", bad) << "0101" << "QJ01" << "病" << d << d << time << bad << "10:00"
                                           << "无效的开始时间,请重新输入!" << save;
        }
        QTest::newRow("no end time") << "0101" << "QJ01" << "病" << d << d << time << "09:00" << "" << "请输入结束时间!" << tip;
        for (const char *bad : {"8:00", "24:00", "08:60"}) {
            QTest::addRow("end %s", bad) << "0101" << "QJ01" << "病" << d << d << time << "09:00" << bad
                                         << "无效的结束时间,请重新输入!" << save;
        }
        // One minute earlier is enough to be refused. The next row shows equal times are allowed.
        QTest::newRow("end before start") << "0101" << "QJ01" << "病" << d << d << time << "10:00" << "09:59"
                                          << "开始时间不能大于结束时间,请重新输入!" << save;
        QTest::newRow("equal times") << "0101" << "QJ01" << "病" << d << d << time << "10:00" << "10:00" << "" << "";
    }

    void leaveChecksInOrder()
    {
        QFETCH(QString, employee);
        QFETCH(QString, type);
        QFETCH(QString, reason);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, state);
        QFETCH(QString, startTime);
        QFETCH(QString, endTime);
        QFETCH(QString, message);
        QFETCH(QString, title);
        HrTestStore store;
        addSampleLeaveTypes(store.db());
        LeaveBills bills(store.db(), store.ws.clock);
        LeaveBill b = bills.newBill(QStringLiteral("01"), QStringLiteral("管理员"));
        // The employee is taken only when the row names one. An empty employee leaves the bill's
        // employee fields as newBill set them.
        if (!employee.isEmpty())
            bills.takeEmployee(b, billEmployeeOf(store.db(), employee));
        b.LeaveTypeID = type;
        b.Reason = reason;
        b.StartDate = start;
        b.EndDate = end;
        b.LeaveState = state;
        b.StartTime = startTime;
        b.EndTime = endTime;
        Refusal refusal;
        // The true flag marks the first save of a bill not yet stored. Later tests pass false for
        // a bill already stored.
        const BillWrite outcome = bills.save(b, true, &refusal);
        QCOMPARE(refusal.text, message);
        if (message.isEmpty()) {
            QCOMPARE(outcome, BillWrite::Done);
            // A bill that passes every check is written as exactly one HR_LeaveDetail row.
            QCOMPARE(countOf(store.db(), QStringLiteral("SELECT COUNT(*) FROM HR_LeaveDetail")), 1);
            return;
        }
        QCOMPARE(refusal.title, title);
        QCOMPARE(outcome, BillWrite::Refused);
        // A refused bill writes no row.
        QCOMPARE(countOf(store.db(), QStringLiteral("SELECT COUNT(*) FROM HR_LeaveDetail")), 0);
    }

    void newLeaveBillAndEmployee()
    {
        HrTestStore store;
        store.ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
        LeaveBills bills(store.db(), store.ws.clock);
        LeaveBill b = bills.newBill(QStringLiteral("01"), QStringLiteral("管理员"));
        // The number is the hotel ID, "QJ", the clock's date as yymmdd, and a four-digit sequence.
        QCOMPARE(b.KqID, QStringLiteral("01QJ2403050001"));
        QCOMPARE(b.LeaveState, QStringLiteral("0"));
        QCOMPARE(b.CreateDate, QStringLiteral("2024-03-05"));
        QCOMPARE(b.StartDate, QStringLiteral("2024-03-05"));
        // The new bill ends one day after it starts, and both times are the clock's hh:mm.
        QCOMPARE(b.EndDate, QStringLiteral("2024-03-06"));
        QCOMPARE(b.StartTime, QStringLiteral("14:07"));
        QCOMPARE(b.EndTime, QStringLiteral("14:07"));
        QCOMPARE(b.Operator, QStringLiteral("管理员"));
        QVERIFY(!b.isAudit && !b.isComeBack);
        bills.takeEmployee(b, billEmployeeOf(store.db(), store.hr.technician));
        // takeEmployee copies the waiter flag and the department from the employee's record.
        QVERIFY(b.isWaiter);
        QCOMPARE(b.DepartmentName, QStringLiteral("足疗组"));
        bills.takeEmployee(b, billEmployeeOf(store.db(), store.hr.cashier));
        QVERIFY(!b.isWaiter);
        // A number with no employee row leaves the flag as it was.
        b.isWaiter = true;
        // The employee passed here has no row in the store, so takeEmployee keeps the previous
        // waiter flag.
        bills.takeEmployee(b, {QStringLiteral("01"), QStringLiteral("9999"), QStringLiteral("无名"), {}, {}});
        QVERIFY(b.isWaiter);
        // The first bill was never saved, yet the next one gets sequence 0002, so newBill itself
        // uses up a number. An empty operator is also accepted.
        QCOMPARE(bills.newBill(QStringLiteral("01"), {}).KqID, QStringLiteral("01QJ2403050002"));
    }

    void leaveApprovedOnce()
    {
        HrTestStore store;
        const SampleLeaveTypes t = addSampleLeaveTypes(store.db());
        Db &db = store.db();
        LeaveBills bills(db, store.ws.clock);
        LeaveBill b = leaveOf(store, store.hr.cashier, t.personal, QDate(2024, 3, 6), QDate(2024, 3, 7));
        QCOMPARE(bills.save(b, true), BillWrite::Done);

        // Pending edits that fail a check stop the approval: nothing written.
        LeaveBill edited = b;
        edited.LeaveState = LeaveState::ByTime;
        edited.EndDate = edited.StartDate;
        edited.StartTime = QStringLiteral("09:00");
        edited.EndTime = QStringLiteral("25:99");
        Refusal refusal;
        // With the flag true, the editor's pending fields are checked and written together with
        // the approval. A failed check refuses the whole approval.
        QCOMPARE(bills.approve(edited, true, QStringLiteral("王经理"), &refusal), BillWrite::Refused);
        QCOMPARE(refusal.text, QStringLiteral("无效的结束时间,请重新输入!"));
        // Neither the approval nor the edited end time reached the stored bill.
        QVERIFY(!bills.find(b.KqID)->isAudit);
        QCOMPARE(bills.find(b.KqID)->EndTime, b.EndTime);

        // Valid pending edits go in with the approval.
        edited.EndTime = QStringLiteral("12:00");
        // A valid edit goes in with the approval, in one write.
        QCOMPARE(bills.approve(edited, true, QStringLiteral("王经理")), BillWrite::Done);
        const LeaveBill approved = *bills.find(b.KqID);
        QVERIFY(approved.isAudit);
        QCOMPARE(approved.Auditor, QStringLiteral("王经理"));
        // AuditDate is the clock's date when the approval is made.
        QCOMPARE(approved.AuditDate, QStringLiteral("2024-03-05"));
        QCOMPARE(approved.EndTime, QStringLiteral("12:00"));
        QCOMPARE(approved.LeaveState, LeaveState::ByTime);

        // Approved: not approved again, not changed, not deleted.
        QCOMPARE(bills.approve(approved, false, QStringLiteral("李经理")), BillWrite::Approved);
        QCOMPARE(bills.find(b.KqID)->Auditor, QStringLiteral("王经理"));
        LeaveBill stale = b;
        stale.Reason = QStringLiteral("改了");
        // An approved bill can't be changed or deleted. Both calls report Approved, and the stored
        // bill is unchanged and still present.
        QCOMPARE(bills.save(stale, false), BillWrite::Approved);
        QCOMPARE(bills.find(b.KqID)->Reason, b.Reason);
        QCOMPARE(bills.remove(b.KqID), BillWrite::Approved);
        QVERIFY(bills.find(b.KqID));

        // A draft goes; a bill gone meanwhile is told as gone.
        LeaveBill draft = leaveOf(store, store.hr.cashier, t.rest, QDate(2024, 3, 8), QDate(2024, 3, 9));
        QCOMPARE(bills.save(draft, true), BillWrite::Done);
        QCOMPARE(bills.remove(draft.KqID), BillWrite::Done);
        // Once the draft is deleted, both a save of the existing bill (flag false) and an approval
        // report Gone.
        QCOMPARE(bills.save(draft, false), BillWrite::Gone);
        QCOMPARE(bills.approve(draft, false, QStringLiteral("王经理")), BillWrite::Gone);
    }

    // The month list picks bills by CreateDate, the day of application, not by the days of leave.
    void leaveListIsByApplicationDate()
    {
        HrTestStore store;
        const SampleLeaveTypes t = addSampleLeaveTypes(store.db());
        LeaveBills bills(store.db(), store.ws.clock);
        // Applied for in February, taken in March: not this month's.
        LeaveBill feb = leaveOf(store, store.hr.cashier, t.personal, QDate(2024, 3, 10), QDate(2024, 3, 11));
        feb.CreateDate = QStringLiteral("2024-02-28");
        // Applied for in March, taken in April: this month's.
        LeaveBill april = leaveOf(store, store.hr.technician, t.rest, QDate(2024, 4, 2), QDate(2024, 4, 3));
        april.CreateDate = QStringLiteral("2024-03-31");
        LeaveBill first = leaveOf(store, store.hr.cashier, t.personal, QDate(2024, 3, 1), QDate(2024, 3, 2));
        first.CreateDate = QStringLiteral("2024-03-01");
        for (const LeaveBill &b : {feb, april, first})
            QCOMPARE(bills.save(b, true), BillWrite::Done);
        QStringList shown;
        for (const LeaveBill &b : bills.month(QDate(2024, 3, 5)))
            shown << b.KqID;
        // Only the two bills applied for in the month appear, earliest application first. The bill
        // applied for the month before is left out, even though its leave falls in this month.
        QCOMPARE(shown, (QStringList{first.KqID, april.KqID}));
        // Each listed bill carries its leave type's name.
        QCOMPARE(bills.month(QDate(2024, 3, 5)).last().LeaveTypeName, QStringLiteral("调休"));
    }

    void leaveDrivesDispatch()
    {
        HrTestStore store;
        const SampleLeaveTypes t = addSampleLeaveTypes(store.db());
        Db &db = store.db();
        FixedClock &clock = store.ws.clock;
        putOnRoster(db, store.hr.technician);
        putOnRoster(db, store.hr.cashier);
        // The cashier's rows are captured first, to show later that neither dispatch pass touches
        // them.
        const QStringList cashierRows = rosterStates(db, store.hr.cashier);
        LeaveBills bills(db, clock);
        // Today 10:00 until tomorrow 09:00, not approved.
        LeaveBill tech = leaveOf(store, store.hr.technician, t.personal, QDate(2024, 3, 5), QDate(2024, 3, 6));
        tech.EndTime = QStringLiteral("09:00");
        QCOMPARE(bills.save(tech, true), BillWrite::Done);
        LeaveBill cashier = leaveOf(store, store.hr.cashier, t.personal, QDate(2024, 3, 5), QDate(2024, 3, 6));
        QCOMPARE(bills.save(cashier, true), BillWrite::Done);

        // Applying leave sets both of the technician's rows to status 2 with the leave shift.
        // Time, room, hand and memo are emptied, and the order value 3 is kept.
        dispatch::ApplyWaiterLeave(db, clock);
        QCOMPARE(rosterStates(db, store.hr.technician), QStringList(2, QStringLiteral("2|请假|||||3")));
        // The cashier's leave does not change her roster rows.
        QCOMPARE(rosterStates(db, store.hr.cashier), cashierRows);

        // One minute before the leave ends, the return pass leaves the bill open.
        clock.set(QDateTime(QDate(2024, 3, 6), QTime(8, 59)));
        dispatch::ReturnWaitersFromLeave(db, clock);
        QVERIFY(!bills.find(tech.KqID)->isComeBack);
        clock.set(QDateTime(QDate(2024, 3, 6), QTime(9, 0)));
        // At exactly the end time the leave counts as ended: both rows go back to status 0, idle,
        // and the bill is marked as come back.
        dispatch::ReturnWaitersFromLeave(db, clock);
        QCOMPARE(rosterStates(db, store.hr.technician), QStringList(2, QStringLiteral("0|空闲|||||3")));
        QVERIFY(bills.find(tech.KqID)->isComeBack);
        QCOMPARE(rosterStates(db, store.hr.cashier), cashierRows);
    }

    // A paid-now penalty brings money in and a paid-now award pays it out, each moving the 100
    // balance by 50. Wage-bound bills touch no finance table, and their balance stays 100.
    void awardPosting_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("balance");  // the account's after the approval
        QTest::addColumn<QString>("moneyIn");  // the journal row's; empty: no finance row
        QTest::addColumn<QString>("moneyOut");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("subject");
        QTest::newRow("penalty paid in") << "惩罚" << "立即发放" << "150" << "50" << "0" << "in" << "00030004";
        QTest::newRow("award paid out") << "奖励" << "立即发放" << "50" << "0" << "50" << "out" << "00030003";
        QTest::newRow("award into wages") << "奖励" << "计入工资" << "100" << "" << "" << "" << "";
        QTest::newRow("penalty into wages") << "惩罚" << "计入工资" << "100" << "" << "" << "" << "";
    }

    void awardPosting()
    {
        QFETCH(QString, type);
        QFETCH(QString, mode);
        QFETCH(QString, balance);
        QFETCH(QString, moneyIn);
        QFETCH(QString, moneyOut);
        QFETCH(QString, direction);
        QFETCH(QString, subject);
        HrTestStore store;
        Db &db = store.db();
        // The clock's time becomes the journal's CreateTime, and its date goes into both bill
        // numbers.
        store.ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(16, 20)));
        addAccount(db, QStringLiteral("A001"), QStringLiteral("前台现金"), QStringLiteral("100"));
        AwardBills bills(db, store.ws.clock);
        AwardBill b = awardOf(store, type, mode, QStringLiteral("50"));
        // The bill shows another subject: the record takes the type's.
        b.KeMuID = QStringLiteral("00990001");
        b.KeMuName = QStringLiteral("其他");
        b.Operator = QStringLiteral("张丽");
        QCOMPARE(bills.saveDraft(b, true), BillWrite::Done);
        // The false flag approves without pending edits. Approval is what writes the finance rows.
        QCOMPARE(bills.approve(b, false, kAdmin), BillWrite::Done);
        QVERIFY(bills.find(b.JcLsh)->isAudit);
        QCOMPARE(Money::fromVariant(db.scalar(QStringLiteral("SELECT YeMoney FROM CW_Account WHERE AccountID = 'A001'"))),
                 Money::fromYuan(balance.toInt()));
        if (moneyIn.isEmpty()) {
            QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM CW_BookOfAccount")), 0);
            QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM CW_InOutRec")), 0);
            return;
        }
        const auto j = db.row(QStringLiteral("SELECT OpLsh, HotelID, HotelName, AccountID, AccountName, MoneyIn, MoneyOut, "
                                             "Balance, InOutTypeID, InOutTypeName, CreateDate, CreateTime, Operator, OpLog, "
                                             "LinkBillID FROM CW_BookOfAccount"));
        QVERIFY(j);
        // The journal number is the hotel ID, "RJZ", the clock's yymmdd, and sequence 0001. The
        // record number below uses "SZ" the same way.
        QCOMPARE(j->value(0).toString(), QStringLiteral("01RJZ2403050001"));
        QCOMPARE(j->value(2).toString(), QStringLiteral("沐足养生会所"));
        QCOMPARE(j->value(4).toString(), QStringLiteral("前台现金"));
        QCOMPARE(Money::fromVariant(j->value(5)), Money::fromYuan(moneyIn.toInt()));
        QCOMPARE(Money::fromVariant(j->value(6)), Money::fromYuan(moneyOut.toInt()));
        // The journal's Balance is the account's balance after this row, the same value as
        // YeMoney.
        QCOMPARE(Money::fromVariant(j->value(7)), Money::fromYuan(balance.toInt()));
        QCOMPARE(j->value(8).toString(), QStringLiteral("YGJC"));
        QCOMPARE(j->value(9).toString(), QStringLiteral("员工奖惩"));
        QCOMPARE(j->value(10).toString(), QStringLiteral("2024-03-05"));
        QCOMPARE(j->value(11).toString(), QStringLiteral("16:20"));
        // The journal's Operator is the approver, while the record below keeps the bill's operator
        // and names the approver as Auditor.
        QCOMPARE(j->value(12).toString(), QStringLiteral("管理员"));
        QCOMPARE(j->value(13).toString(), QStringLiteral("员工奖惩,单号:") + b.JcLsh);
        // LinkBillID holds the award bill's number. twoDesksApproveOneAward counts journal rows
        // per bill through it.
        QCOMPARE(j->value(14).toString(), b.JcLsh);

        const auto r = db.row(QStringLiteral("SELECT BillID, HotelID, CreateDate, SumMoney, Operator, Auditor, Status, InOutTypeID, "
                                             "InOutTypeName, ClientLinkValue, KeMuID, KeMuName, ZhaiYaoID, BkSumMoney, InOutMode, "
                                             "ClientID, ClientName, AccountID, AccountName, CheckTypeID, CheckTypeName "
                                             "FROM CW_InOutRec"));
        QVERIFY(r);
        QCOMPARE(r->value(0).toString(), QStringLiteral("01SZ2403050001"));
        QCOMPARE(r->value(1).toString(), QStringLiteral("01"));
        QCOMPARE(r->value(2).toString(), QStringLiteral("2024-03-05"));
        QCOMPARE(Money::fromVariant(r->value(3)), Money::fromYuan(50));
        QCOMPARE(r->value(4).toString(), QStringLiteral("张丽"));
        QCOMPARE(r->value(5).toString(), QStringLiteral("王经理"));
        QCOMPARE(r->value(6).toString(), QStringLiteral("y"));
        QCOMPARE(r->value(7).toString(), QStringLiteral("YGJC"));
        QCOMPARE(r->value(8).toString(), QStringLiteral("员工奖惩"));
        QCOMPARE(Money::fromVariant(r->value(9)), Money());
        // The record's subject comes from the bill type's fixed subject, not from the other
        // subject set on the bill.
        QCOMPARE(r->value(10).toString(), subject);
        QCOMPARE(r->value(11).toString(), AwardBills::subjectName(type == AwardKind::Penalty));
        QVERIFY(r->value(12).toString().isEmpty());
        QCOMPARE(Money::fromVariant(r->value(13)), Money());
        // InOutMode is "in" for a penalty and "out" for an award.
        QCOMPARE(r->value(14).toString(), direction);
        QCOMPARE(r->value(15).toString(), store.hr.technician);
        QCOMPARE(r->value(16).toString(), QStringLiteral("王芳"));
        QCOMPARE(r->value(17).toString(), QStringLiteral("A001"));
        QCOMPARE(r->value(18).toString(), QStringLiteral("前台现金"));
        QCOMPARE(r->value(19).toString(), QStringLiteral("XianJin"));
        QCOMPARE(r->value(20).toString(), QStringLiteral("现金"));
    }

    void awardChecksAndAmounts()
    {
        HrTestStore store;
        AwardBills bills(store.db(), store.ws.clock);
        AwardBill b = bills.newBill(QStringLiteral("01"), QStringLiteral("管理员"));
        // The award number uses "JC" in the same hotel-ID, yymmdd, sequence pattern.
        QCOMPARE(b.JcLsh, QStringLiteral("01JC2403050001"));
        QCOMPARE(b.KeMuID, QStringLiteral("00030003"));
        QCOMPARE(b.KeMuName, QStringLiteral("员工奖励"));
        QCOMPARE(b.JcMode, AwardKind::PaidNow);
        QCOMPARE(b.CheckTypeID, QStringLiteral("XianJin"));
        QCOMPARE(b.Assessor, QStringLiteral("管理员"));
        QCOMPARE(b.jcDate, QStringLiteral("2024-03-05"));
        // setType swaps the subject ID and name to the penalty pair.
        AwardBills::setType(b, AwardKind::Penalty);
        QCOMPARE(b.KeMuID, QStringLiteral("00030004"));
        QCOMPARE(b.KeMuName, QStringLiteral("员工惩罚"));

        Refusal r;
        // The checks come in order: employee, then reason, then account. All are refused under the
        // save caption.
        QCOMPARE(bills.saveDraft(b, true, &r), BillWrite::Refused);
        QCOMPARE(r.text, QStringLiteral("请选择员工!"));
        QCOMPARE(r.title, QStringLiteral("保存"));
        AwardBills::takeEmployee(b, billEmployeeOf(store.db(), store.hr.cashier));
        QCOMPARE(bills.saveDraft(b, true, &r), BillWrite::Refused);
        QCOMPARE(r.text, QStringLiteral("请输入奖惩原因!"));
        b.jcTitle = QStringLiteral("迟到");
        // Approving a paid-now bill without an account is refused, and no HR_AwardPunish row is
        // written.
        QCOMPARE(bills.approve(b, true, kAdmin, &r), BillWrite::Refused);
        QCOMPARE(r.text, QStringLiteral("请选择收支帐户!"));
        QCOMPARE(countOf(store.db(), QStringLiteral("SELECT COUNT(*) FROM HR_AwardPunish")), 0);
        // A bill paid into wages saves without an account.
        b.JcMode = AwardKind::IntoWages;
        QCOMPARE(bills.saveDraft(b, true, &r), BillWrite::Done);

        // parseAmount refuses more than two decimals, letters, empty text, a comma and a unit
        // suffix.
        for (const char *bad : {"12.345", "abc", "", "1,5", "5元"})
            QVERIFY2(!AwardBills::parseAmount(QString::fromUtf8(bad)), bad);
        QCOMPARE(*AwardBills::parseAmount(QStringLiteral("-5")), Money::fromYuan(-5));
        // Spaces around the number are trimmed, negative amounts are accepted, and 12.5 becomes
        // raw 125000.
        QCOMPARE(*AwardBills::parseAmount(QStringLiteral(" 12.5 ")), Money::fromRaw(125000));
        QCOMPARE(*AwardBills::parseAmount(QStringLiteral("0")), Money());
    }

    // Each row makes one table, written during approval, refuse a write of one kind.
    void awardFailureLeavesAllAsItWas_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("event");
        QTest::newRow("claim") << "HR_AwardPunish" << "UPDATE";
        QTest::newRow("account") << "CW_Account" << "UPDATE";
        QTest::newRow("record") << "CW_InOutRec" << "INSERT";
        QTest::newRow("journal") << "CW_BookOfAccount" << "INSERT";
        QTest::newRow("bill numbers") << "Sys_Maxlsh" << "INSERT";
    }

    void awardFailureLeavesAllAsItWas()
    {
        QFETCH(QString, table);
        QFETCH(QString, event);
        HrTestStore store;
        Db &db = store.db();
        addAccount(db, QStringLiteral("A001"), QStringLiteral("前台现金"), QStringLiteral("100"));
        AwardBills bills(db, store.ws.clock);
        const AwardBill b = awardOf(store, AwardKind::Penalty, AwardKind::PaidNow, QStringLiteral("50"));
        QCOMPARE(bills.saveDraft(b, true), BillWrite::Done);
        refuseWrites(db, table, event);
        // Bill numbers may be either inserted or updated in Sys_Maxlsh, so both kinds of write are
        // refused there.
        if (table == QLatin1String("Sys_Maxlsh"))
            refuseWrites(db, table, QStringLiteral("UPDATE"));
        bool failed = false;
        try {
            bills.approve(b, false, kAdmin);
        } catch (const DbError &) {
            failed = true;
        }
        // Any one refused write makes the approval throw DbError. The bill is still unapproved,
        // the balance is still 100 and there are no finance rows, so approval runs in one
        // transaction.
        QVERIFY(failed);
        QVERIFY(!bills.find(b.JcLsh)->isAudit);
        QCOMPARE(Money::fromVariant(db.scalar(QStringLiteral("SELECT YeMoney FROM CW_Account"))), Money::fromYuan(100));
        QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM CW_BookOfAccount")), 0);
        QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM CW_InOutRec")), 0);
    }

    void twoDesksApproveOneAward()
    {
        HrTestStore store;
        Db &db = store.db();
        addAccount(db, QStringLiteral("A001"), QStringLiteral("前台现金"), QStringLiteral("100"));
        // Eight rounds, each with a fresh 10-yuan paid-now award.
        for (int round = 0; round < 8; ++round) {
            const AwardBill b = awardOf(store, AwardKind::Award, AwardKind::PaidNow, QStringLiteral("10"));
            QCOMPARE(AwardBills(db, store.ws.clock).saveDraft(b, true), BillWrite::Done);
            QStringList errors;
            const QList<BillWrite> outcomes = onTwoDesks<BillWrite>(
                store.testDb, [&](Db &desk) { return AwardBills(desk, store.ws.clock).approve(b, false, kAdmin); }, &errors);
            QCOMPARE(errors, QStringList());
            // One desk approves and the other is told the bill is already approved. Only one
            // journal row links to the bill.
            QVERIFY(outcomes.contains(BillWrite::Done));
            QVERIFY(outcomes.contains(BillWrite::Approved));
            QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM CW_BookOfAccount WHERE LinkBillID = ?"), {b.JcLsh}), 1);
        }
        QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM CW_InOutRec")), 8);
        // Eight payouts of 10 from 100 leave 20, with exactly eight records, so no payout was
        // taken twice.
        QCOMPARE(Money::fromVariant(db.scalar(QStringLiteral("SELECT YeMoney FROM CW_Account"))), Money::fromYuan(20));
    }

    void twoDesksOnOneLeave()
    {
        HrTestStore store;
        const SampleLeaveTypes t = addSampleLeaveTypes(store.db());
        Db &db = store.db();
        putOnRoster(db, store.hr.technician);
        for (int round = 0; round < 6; ++round) {
            const LeaveBill b = leaveOf(store, store.hr.technician, t.personal, QDate(2024, 3, 5), QDate(2024, 3, 6));
            QCOMPARE(LeaveBills(db, store.ws.clock).save(b, true), BillWrite::Done);
            QStringList errors;
            // One approval wins; the other is told.
            QList<BillWrite> outcomes = onTwoDesks<BillWrite>(
                store.testDb, [&](Db &desk) { return LeaveBills(desk, store.ws.clock).approve(b, false, QStringLiteral("甲")); },
                &errors);
            QCOMPARE(errors, QStringList());
            // Exactly one approval is Done. The other sees the bill already approved.
            QVERIFY(outcomes.contains(BillWrite::Done) && outcomes.contains(BillWrite::Approved));
            // A save of the approved bill from a stale editor is refused.
            LeaveBill stale = b;
            stale.Reason = QStringLiteral("改");
            QCOMPARE(LeaveBills(db, store.ws.clock).save(stale, false), BillWrite::Approved);

            // One return wins: the roster is written once.
            db.exec(QStringLiteral("UPDATE SN_WaiterGroupBanCi SET SvrStatus = 2, SvrOrder = 1 WHERE WaiterCode = ?"),
                    {store.hr.technician});
            outcomes = onTwoDesks<BillWrite>(
                store.testDb, [&](Db &desk) { return LeaveReturns(desk, store.ws.clock).returnTechnician(b.KqID); }, &errors);
            QCOMPARE(errors, QStringList());
            // Exactly one return is Done and the other reports Approved. Both rows end idle with
            // order 8888, written once.
            QVERIFY(outcomes.contains(BillWrite::Done) && outcomes.contains(BillWrite::Approved));
            QCOMPARE(rosterStates(db, store.hr.technician), QStringList(2, QStringLiteral("0|空闲|||||8888")));
        }
    }

    void returnAfterAWorkingTechnicianLeavesHimAlone()
    {
        HrTestStore store;
        const SampleLeaveTypes t = addSampleLeaveTypes(store.db());
        Db &db = store.db();
        putOnRoster(db, store.hr.technician);
        const LeaveBill b = leaveOf(store, store.hr.technician, t.personal, QDate(2024, 3, 5), QDate(2024, 3, 6));
        QCOMPARE(LeaveBills(db, store.ws.clock).save(b, true), BillWrite::Done);
        LeaveReturns returns(db, store.ws.clock);
        // Before the return, openLeaves lists this one unreturned bill.
        QCOMPARE(returns.openLeaves().size(), 1);
        store.ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(11, 45)));
        QCOMPARE(returns.returnTechnician(b.KqID), BillWrite::Done);
        const LeaveBill back = *LeaveBills(db, store.ws.clock).find(b.KqID);
        QVERIFY(back.isComeBack);
        QCOMPARE(back.EndDate, QStringLiteral("2024-03-05"));
        // The return cuts the leave short: EndDate and EndTime become the clock's date and time.
        QCOMPARE(back.EndTime, QStringLiteral("11:45"));
        // Both roster rows become status 0, idle, with order 8888.
        QCOMPARE(rosterStates(db, store.hr.technician), QStringList(2, QStringLiteral("0|空闲|||||8888")));
        QVERIFY(returns.openLeaves().isEmpty());
        // Back at work by now: a second return does not make him idle again.
        db.exec(QStringLiteral("UPDATE SN_WaiterGroupBanCi SET SvrStatus = 1, SvrShift = '上钟', SvrOrder = 2"));
        // A second return of an already returned bill reports Approved and leaves the working
        // roster rows as they are.
        QCOMPARE(returns.returnTechnician(b.KqID), BillWrite::Approved);
        QCOMPARE(rosterStates(db, store.hr.technician), QStringList(2, QStringLiteral("1|上钟|||||2")));
    }

    void staffChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("move") << "move";
        QTest::newRow("move to a branch") << "branch";
        QTest::newRow("dismissal unticked") << "dismissal";
    }

    void staffChanges()
    {
        QFETCH(QString, change);
        HrTestStore store;
        const SampleHr &s = store.hr;
        Db &db = store.db();
        // This clock's date gives the bill numbers their yymmdd part, and the dismissal memo its
        // date.
        store.ws.clock.set(QDateTime(QDate(2026, 5, 5), QTime(10, 0)));
        StaffChanges changes(db, store.ws.clock);
        auto employee = [&](const char *col) {
            return text(db, QStringLiteral("SELECT %1 FROM HR_Employe WHERE EmployeSN = ?").arg(QLatin1String(col)), {s.cashier});
        };
        if (change == QLatin1String("dismissal")) {
            // A new dismissal takes the hotel and the department, and its type starts as the first
            // type.
            Dimission d = changes.newDimission(QStringLiteral("01"), s.cashiers, QStringLiteral("收银组"));
            QCOMPARE(d.dimissionSN, QStringLiteral("01LZ2605050001"));
            QCOMPARE(d.dimissionType, QStringLiteral("合同期满"));
            QCOMPARE(d.DepartmentName, QStringLiteral("收银组"));
            Refusal r;
            QCOMPARE(changes.saveDimission(d, true, &r), BillWrite::Refused);
            // The employee number is checked before the dismissal type.
            QCOMPARE(r.text, QStringLiteral("请输入工号!"));
            StaffChanges::takeEmployee(d, billEmployeeOf(db, s.cashier));
            d.dimissionType.clear();
            QCOMPARE(changes.saveDimission(d, true, &r), BillWrite::Refused);
            QCOMPARE(r.text, QStringLiteral("请选择离职性质!"));
            d.dimissionType = QStringLiteral("合同期满");
            d.LeaveDate = QStringLiteral("2026-05-20");
            QVERIFY(!d.isAudit);
            QCOMPARE(changes.saveDimission(d, true), BillWrite::Done);
            QCOMPARE(employee("isOnline"), QStringLiteral("n"));
            // Saving a dismissal marks the employee as off the job, and writes the clock's date in
            // yyyy-MM-dd followed directly by the type into Memo. The leaving date becomes
            // ServerEndDate.
            QCOMPARE(employee("Memo"), QStringLiteral("2026-05-05合同期满"));
            QCOMPARE(employee("ServerEndDate"), QStringLiteral("2026-05-20"));
            // dimissionsOfMonth finds the bill from any day of its month.
            QCOMPARE(changes.dimissionsOfMonth(QDate(2026, 5, 1)).size(), 1);
            // Deleting the bill does not bring him back.
            changes.removeDimission(d.dimissionSN);
            QCOMPARE(employee("isOnline"), QStringLiteral("n"));
            QCOMPARE(employee("ServerEndDate"), QStringLiteral("2026-05-20"));

            // Edited while he is away, the date stays; with 是否在职 ticked
            // again he is taken on again: no service end, and the daily
            // attendance counts him after the old date.
            EmployeeRecords records(db);
            EmployeeSave save;
            save.employee = *records.find(s.cashier);
            save.originalSN = s.cashier;
            save.employee.Phone = QStringLiteral("13900000000");
            QCOMPARE(records.save(save), EmployeeRecords::SaveResult::Saved);
            // An edit of the employee while off the job keeps ServerEndDate.
            QCOMPARE(employee("ServerEndDate"), QStringLiteral("2026-05-20"));
            save.employee.isOnline = true;
            QCOMPARE(records.save(save), EmployeeRecords::SaveResult::Saved);
            QCOMPARE(employee("isOnline"), QStringLiteral("y"));
            // Ticking the on-the-job flag again takes the employee back on and empties
            // ServerEndDate.
            QVERIFY(employee("ServerEndDate").isEmpty());
            // A one-day attendance run for the cashiers' department counts the employee on a day
            // after the old leaving date, with KuanGongday 1.
            AttendanceRun(db, QStringLiteral("01")).run({QDate(2026, 6, 1), QDate(2026, 6, 1), {}, {}, {s.cashiers}});
            QCOMPARE(text(db, QStringLiteral("SELECT KuanGongday FROM KQ_DayReportLog WHERE EmployeSN = ? AND KqDate = ?"),
                          {s.cashier, QStringLiteral("2026-06-01")})
                         .toDouble(),
                     1.0);
            // Dismissed again, the new leaving date counts.
            Dimission again = changes.newDimission(QStringLiteral("01"), s.cashiers, QStringLiteral("收银组"));
            StaffChanges::takeEmployee(again, billEmployeeOf(db, s.cashier));
            again.LeaveDate = QStringLiteral("2026-06-30");
            QCOMPARE(changes.saveDimission(again, true), BillWrite::Done);
            // A second dismissal overwrites ServerEndDate with its own leaving date.
            QCOMPARE(employee("ServerEndDate"), QStringLiteral("2026-06-30"));
            return;
        }
        DepartmentMove m = changes.newMove(QStringLiteral("01"), s.frontDesk);
        // The move number uses "BMYD" in the same hotel-ID, yymmdd, sequence pattern.
        QCOMPARE(m.MoveSN, QStringLiteral("01BMYD2605050001"));
        QCOMPARE(m.DepartmentSN, s.frontDesk);
        Refusal r;
        QCOMPARE(changes.saveMove(m, true, &r), BillWrite::Refused);
        QCOMPARE(r.text, QStringLiteral("请输入员工工号!"));
        changes.takeEmployee(m, billEmployeeOf(db, s.cashier));
        // takeEmployee fills the new department and new type with the employee's current ones,
        // until takeDepartment or direct edits replace them.
        QCOMPARE(m.NewDepartmentSN, s.cashiers);
        QCOMPARE(m.EmployeTypeName, QStringLiteral("正式工"));
        QCOMPARE(m.NewEmployeTypeID, s.regularType);
        // takeDepartment takes the target hotel, department number and name. Even a move to a
        // branch department leaves the employee's HotelID unchanged, as checked below.
        if (change == QLatin1String("branch"))
            StaffChanges::takeDepartment(m, s.branch, s.branchFront, QStringLiteral("分店前厅"));
        else
            StaffChanges::takeDepartment(m, QStringLiteral("01"), s.technicians, QStringLiteral("技师部"));
        m.NewEmployeTypeID = s.temporaryType;
        m.NewEmployeTypeName = QStringLiteral("临时工");
        QCOMPARE(changes.saveMove(m, true), BillWrite::Done);
        // Saving the move writes the new department and the new employee type into HR_Employe.
        QCOMPARE(employee("DepartmentSN"), m.NewDepartmentSN);
        QCOMPARE(employee("DepartmentName"), m.NewDepartmentName);
        QCOMPARE(employee("EmployeTypeID"), s.temporaryType);
        QCOMPARE(employee("EmployeTypeName"), QStringLiteral("临时工"));
        QCOMPARE(employee("HotelID"), QStringLiteral("01"));
        // Saving the bill again moves him again.
        db.exec(QStringLiteral("UPDATE HR_Employe SET DepartmentSN = ?, DepartmentName = '收银组' WHERE EmployeSN = ?"),
                {s.cashiers, s.cashier});
        // Saving the stored move again (flag false) applies it again, moving the employee back
        // from where he was put meanwhile.
        QCOMPARE(changes.saveMove(m, false), BillWrite::Done);
        QCOMPARE(employee("DepartmentSN"), m.NewDepartmentSN);
        // movesOfMonth works from any day of the month, here its last day.
        QCOMPARE(changes.movesOfMonth(QDate(2026, 5, 31)).size(), 1);
    }

    // Each row makes the table that a bill's effect updates refuse updates.
    void failedEffectLeavesTheBillUnsaved_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("table");
        QTest::newRow("move") << "move" << "HR_Employe";
        QTest::newRow("dismissal") << "dismissal" << "HR_Employe";
        QTest::newRow("return") << "return" << "SN_WaiterGroupBanCi";
    }

    void failedEffectLeavesTheBillUnsaved()
    {
        QFETCH(QString, change);
        QFETCH(QString, table);
        HrTestStore store;
        const SampleLeaveTypes t = addSampleLeaveTypes(store.db());
        Db &db = store.db();
        putOnRoster(db, store.hr.technician);
        const LeaveBill leave = leaveOf(store, store.hr.technician, t.personal, QDate(2024, 3, 5), QDate(2024, 3, 6));
        QCOMPARE(LeaveBills(db, store.ws.clock).save(leave, true), BillWrite::Done);
        const QStringList roster = rosterStates(db, store.hr.technician);
        StaffChanges changes(db, store.ws.clock);
        refuseWrites(db, table, QStringLiteral("UPDATE"));
        bool failed = false;
        try {
            if (change == QLatin1String("move")) {
                // Blank departments pass the checks, so the save reaches the refused employee
                // update.
                DepartmentMove m = changes.newMove(QStringLiteral("01"), {});
                changes.takeEmployee(m, billEmployeeOf(db, store.hr.cashier));
                StaffChanges::takeDepartment(m, QStringLiteral("01"), store.hr.technicians, QStringLiteral("技师部"));
                changes.saveMove(m, true);
            } else if (change == QLatin1String("dismissal")) {
                Dimission d = changes.newDimission(QStringLiteral("01"), {}, {});
                StaffChanges::takeEmployee(d, billEmployeeOf(db, store.hr.cashier));
                changes.saveDimission(d, true);
            } else {
                // The return updates the roster first in this row, and that update is refused.
                LeaveReturns(db, store.ws.clock).returnTechnician(leave.KqID);
            }
        } catch (const DbError &) {
            failed = true;
        }
        // The effect's failure throws DbError. Then no move or dismissal bill is stored, the leave
        // is not marked as come back, the roster is unchanged and the cashier is still on the job,
        // so each bill is written with its effect or not at all.
        QVERIFY(failed);
        QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM HR_DepartmentMove")), 0);
        QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM HR_Dimission")), 0);
        QVERIFY(!LeaveBills(db, store.ws.clock).find(leave.KqID)->isComeBack);
        QCOMPARE(rosterStates(db, store.hr.technician), roster);
        QCOMPARE(text(db, QStringLiteral("SELECT isOnline FROM HR_Employe WHERE EmployeSN = ?"), {store.hr.cashier}),
                 QStringLiteral("y"));
    }

    void openingTheReturnDropsEndedLeaves()
    {
        HrTestStore store;
        const SampleLeaveTypes t = addSampleLeaveTypes(store.db());
        Db &db = store.db();
        putOnRoster(db, store.hr.technician);
        LeaveBills bills(db, store.ws.clock);
        // Ended at 09:00 today (the clock says 10:00), and one still running.
        LeaveBill ended = leaveOf(store, store.hr.technician, t.personal, QDate(2024, 3, 4), QDate(2024, 3, 5));
        ended.EndTime = QStringLiteral("09:00");
        LeaveBill running = leaveOf(store, store.hr.technician, t.rest, QDate(2024, 3, 5), QDate(2024, 3, 7));
        QCOMPARE(bills.save(ended, true), BillWrite::Done);
        QCOMPARE(bills.save(running, true), BillWrite::Done);
        LeaveReturns returns(db, store.ws.clock);
        // applyOnOpening leaves the ended bill open, because the settings have the automatic
        // return off.
        returns.applyOnOpening();
        QVERIFY(!bills.find(ended.KqID)->isComeBack); // the settings leave the automatic return off
        // returnEnded marks as come back the leaves whose end has passed. Here that is the one
        // that ended at 09:00, with the clock at 10:00.
        returns.returnEnded();
        QVERIFY(bills.find(ended.KqID)->isComeBack);
        // After that only the running leave is still open.
        const QList<LeaveBill> open = returns.openLeaves();
        QCOMPARE(open.size(), 1);
        QCOMPARE(open.first().KqID, running.KqID);
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestHrBills)
#include "tst_hrbills.moc"
