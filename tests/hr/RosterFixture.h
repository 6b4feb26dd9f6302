#pragma once

#include "core/Db.h"
#include "hr/Rosters.h"
#include "tests/fixtures/SampleHr.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace lumba::test {

// 31 day codes with `code` on the given days and "" on the others.
inline QStringList daysWith(const QString &code, const QList<int> &days)
{
    QStringList out;
    for (int d = 1; d <= hr::kRosterDays; ++d)
        out << (days.contains(d) ? code : QString());
    return out;
}

// The sample HR store plus two shifts and two more technicians of 足疗组:
// the day shift "BC01" 白班 (09:00-18:00) and the night shift "BC02" 夜班
// (period three 22:00-06:00, past midnight); 刘洋 "0104" and 陈静 "0105".
struct RosterStore : HrTestStore
{
    RosterStore()
    {
        Db &d = db();
        d.exec(QStringLiteral("INSERT INTO KQ_BanCi (Bc_no, Bc_nm, Bc_times, itime1, otime1, HotelID) "
                              "VALUES (?, ?, 540, '09:00', '18:00', '01')"),
               {dayShift, QStringLiteral("白班")});
        d.exec(QStringLiteral("INSERT INTO KQ_BanCi (Bc_no, Bc_nm, Bc_times, itime3, otime3, ispass, HotelID) "
                              "VALUES (?, ?, 480, '22:00', '06:00', 'y', '01')"),
               {nightShift, QStringLiteral("夜班")});
        const QString emp = QStringLiteral("INSERT INTO HR_Employe (EmployeSN, EmployeName, HotelID, DepartmentSN, "
                                           "DepartmentName, isOnline, ShowOrder) VALUES (?, ?, '01', ?, ?, 'y', ?)");
        d.exec(emp, {technician2, QStringLiteral("刘洋"), hr.footMassage, QStringLiteral("足疗组"), 5});
        d.exec(emp, {technician3, QStringLiteral("陈静"), hr.footMassage, QStringLiteral("足疗组"), 6});
    }

    // Writes a roster row directly: the given code on the given days.
    void roster(const QString &yymm, const QString &sn, const QString &name, const QString &dept,
                const QString &deptName, const QMap<int, QString> &days)
    {
        QStringList cols = {QStringLiteral("yymm"), QStringLiteral("EmployeSN"), QStringLiteral("EmployeName"),
                            QStringLiteral("DepartmentSN"), QStringLiteral("DepartmentName"), QStringLiteral("HotelId")};
        QVariantList values = {yymm, sn, name, dept, deptName, QStringLiteral("01")};
        for (auto it = days.begin(); it != days.end(); ++it) {
            cols << hr::dayColumn(it.key());
            values << it.value();
        }
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i)
            marks << QStringLiteral("?");
        db().exec(QStringLiteral("INSERT INTO KQ_EmployeBC (") + cols.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
                      + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                  values);
    }

    // The day codes of a roster row, 31 texts ("" for an empty day); empty
    // when the row is missing.
    QStringList days(const QString &yymm, const QString &sn)
    {
        const auto row = hr::RosterBook(db()).find(yymm, sn);
        if (!row)
            return {};
        QStringList out;
        for (const QString &d : row->days)
            out << d;
        return out;
    }

    int rosterCount() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM KQ_EmployeBC")).toInt(); }

    // Makes every write of KQ_EmployeBC (insert, update or delete) touching
    // that employee fail, as a lock or a broken row would.
    void failRosterWritesOf(const QString &sn)
    {
        Db &d = db();
        for (const QString &op : {QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE")}) {
            const QString row = op == QLatin1String("DELETE") ? QStringLiteral("OLD") : QStringLiteral("NEW");
            if (d.isPostgres()) {
                d.exec(QStringLiteral("CREATE OR REPLACE FUNCTION lumba_fail_roster() RETURNS trigger AS $$ BEGIN "
                                      "RAISE EXCEPTION 'roster is locked'; END $$ LANGUAGE plpgsql"));
                d.exec(QStringLiteral("CREATE TRIGGER fail_roster_%1 BEFORE %1 ON KQ_EmployeBC FOR EACH ROW "
                                      "WHEN (%2.EmployeSN = '%3') EXECUTE FUNCTION lumba_fail_roster()")
                           .arg(op, row, sn));
            } else {
                d.exec(QStringLiteral("CREATE TRIGGER fail_roster_%1 BEFORE %1 ON KQ_EmployeBC WHEN %2.EmployeSN = '%3' "
                                      "BEGIN SELECT RAISE(ABORT, 'roster is locked'); END")
                           .arg(op, row, sn));
            }
        }
    }

    QString dayShift = QStringLiteral("BC01");
    QString nightShift = QStringLiteral("BC02");
    QString technician2 = QStringLiteral("0104");
    QString technician3 = QStringLiteral("0105");
};

} // namespace lumba::test
