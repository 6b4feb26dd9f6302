#pragma once

#include "core/Db.h"
#include "hr/AttendanceRun.h"
#include "hr/Rosters.h"
#include "tests/fixtures/SampleHr.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace lumba::test {

// The sample HR store with two attendance shifts: the day shift "D1"
// (08:00-12:00 and 13:00-17:00, 480 minutes) and the night shift "N1"
// (period three 20:00-06:00, 600 minutes), every end punched; the leave
// types 事假 and 调休 (a vacation); the attendance rules' default tolerances. Rosters, punches and bills are added by
// each test.
struct AttendanceStore : HrTestStore
{
    AttendanceStore()
    {
        db().exec(QStringLiteral("INSERT INTO KQ_BanCi (Bc_no, Bc_nm, Bc_times, itime1, otime1, itime2, otime2, lit1, lot1, "
                                 "lit2, lot2, HotelID) VALUES ('D1', '白班', 480, '08:00', '12:00', '13:00', '17:00', "
                                 "'y', 'y', 'y', 'y', '01')"));
        db().exec(QStringLiteral("INSERT INTO KQ_BanCi (Bc_no, Bc_nm, Bc_times, itime3, otime3, lit3, lot3, ispass, HotelID) "
                                 "VALUES ('N1', '夜班', 600, '20:00', '06:00', 'y', 'y', 'y', '01')"));
        leaveTypes = addSampleLeaveTypes(db());
        // The rules row as the rules window first makes it: 15 5 5 5 15 5.
        hr::AttendanceRules(db()).openOrCreate(QStringLiteral("/tmp/"));
    }

    // The shift code on the given days of the month ("yyyy-MM"), replacing
    // the employee's roster of the month.
    void roster(const QString &sn, const QString &yymm, const QString &code, const QList<int> &days)
    {
        db().exec(QStringLiteral("DELETE FROM KQ_EmployeBC WHERE yymm = ? AND EmployeSN = ?"), {yymm, sn});
        QStringList cols = {QStringLiteral("yymm"), QStringLiteral("EmployeSN"), QStringLiteral("HotelId")};
        QVariantList values = {yymm, sn, QStringLiteral("01")};
        for (int d : days) {
            cols << hr::dayColumn(d);
            values << code;
        }
        db().exec(QStringLiteral("INSERT INTO KQ_EmployeBC (") + cols.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
                      + QStringLiteral("?,").repeated(cols.size() - 1) + QStringLiteral("?)"),
                  values);
    }
    void punch(const QString &sn, const QString &at, const QString &machine = QStringLiteral("1"))
    {
        db().exec(QStringLiteral("INSERT INTO KQ_HistoryLog (MachineNo, EmployeSN, SKDateTime, HotelID) VALUES (?, ?, ?, '01')"),
                  {machine, sn, at});
    }
    void handPunch(const QString &key, const QString &sn, const QString &date, const QString &time, bool approved)
    {
        db().exec(QStringLiteral("INSERT INTO KQ_HandWrite (OpLsh, EmployeSN, QkDate, QkTime, isAudit) VALUES (?, ?, ?, ?, ?)"),
                  {key, sn, date, time, approved ? QStringLiteral("y") : QStringLiteral("n")});
    }
    // A leave bill: by whole days (times empty) or by time within one day.
    void leave(const QString &key, const QString &sn, const QString &type, const QString &from, const QString &to,
               const QString &startTime, const QString &endTime, bool approved)
    {
        db().exec(QStringLiteral("INSERT INTO HR_LeaveDetail (KqID, EmployeSN, LeaveTypeID, LeaveState, StartDate, StartTime, "
                                 "EndDate, EndTime, isAudit) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {key, sn, type, startTime.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"), from, startTime, to,
                   endTime, approved ? QStringLiteral("y") : QStringLiteral("n")});
    }
    void overTime(const QString &key, const QString &sn, const QString &kind, const QString &date, const QString &from,
                  const QString &to, bool approved)
    {
        db().exec(QStringLiteral("INSERT INTO KQ_OverTime (OpLsh, EmployeSN, JbTypeID, JbDate, JbStartTime, JbEndTime, isAudit) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {key, sn, kind, date, from, to, approved ? QStringLiteral("y") : QStringLiteral("n")});
    }
    void employee(const QString &sn, const QString &name, const QString &dept, const QString &serviceEnd = {})
    {
        db().exec(QStringLiteral("INSERT INTO HR_Employe (EmployeSN, EmployeName, HotelID, DepartmentSN, DepartmentName, "
                                 "isOnline, ServerEndDate) VALUES (?, ?, '01', ?, '收银组', ?, ?)"),
                  {sn, name, dept, serviceEnd.isEmpty() ? QStringLiteral("y") : QStringLiteral("n"), serviceEnd});
    }

    // Computes the days for the employees of the departments as the
    // operator's store ("01") would.
    int run(const QDate &from, const QDate &to, const QStringList &departments, const QString &number = {},
            const QString &name = {})
    {
        hr::AttendanceRun run(db(), QStringLiteral("01"));
        return run.run({from, to, number, name, departments});
    }

    // One column of a day row as text; empty when there is no row.
    QString dayValue(const QString &sn, const QString &day, const QString &column)
    {
        return db()
            .scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM KQ_DayReportLog WHERE EmployeSN = ? AND KqDate = ?"),
                    {sn, day})
            .toString();
    }
    int dayRows(const QString &where = QStringLiteral("1 = 1"), const QVariantList &params = {})
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM KQ_DayReportLog WHERE ") + where, params).toInt();
    }

    SampleLeaveTypes leaveTypes;
};

} // namespace lumba::test
