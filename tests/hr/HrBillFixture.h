#pragma once

// What the HR bill tests share: bills made through the logic, the sample
// technician's roster rows, a cash account, and a statement made to fail.
#include "core/Db.h"
#include "hr/LeaveBills.h"
#include "tests/fixtures/SampleHr.h"

#include <QThread>
#include <array>
#include <functional>
#include <latch>
#include <mutex>

namespace lumba::test {

inline hr::BillEmployee billEmployeeOf(Db &db, const QString &sn)
{
    const auto r = db.row(QStringLiteral("SELECT HotelID, EmployeName, DepartmentSN, DepartmentName FROM HR_Employe "
                                         "WHERE EmployeSN = ?"),
                          {sn});
    return {r->value(0).toString(), sn, r->value(1).toString(), r->value(2).toString(), r->value(3).toString()};
}

// A leave bill of the employee by whole days, from `from` to `to`, with a
// type and a reason: it passes the checks.
inline hr::LeaveBill leaveOf(HrTestStore &store, const QString &sn, const QString &type, const QDate &from, const QDate &to)
{
    hr::LeaveBills bills(store.db(), store.ws.clock);
    hr::LeaveBill b = bills.newBill(QStringLiteral("01"), QStringLiteral("管理员"));
    bills.takeEmployee(b, billEmployeeOf(store.db(), sn));
    b.LeaveTypeID = type;
    b.Reason = QStringLiteral("家中有事");
    b.StartDate = hr::dateText(from);
    b.EndDate = hr::dateText(to);
    return b;
}

// Roster rows of the technician in two queues, serving.
inline void putOnRoster(Db &db, const QString &sn)
{
    for (const char *group : {"G1", "G2"})
        db.exec(QStringLiteral("INSERT INTO SN_WaiterGroupBanCi (WaiterGroupID, WaiterCode, WaiterBanCiID, SvrStatus, SvrShift, "
                               "SvrTime, SvrRoomID, SvrHandID, Memo, SvrOrder) VALUES (?, ?, 'B1', 1, '上钟', '09:30', 'R01', "
                               "'H01', '在房', 3)"),
                {QString::fromLatin1(group), sn});
}

inline void addAccount(Db &db, const QString &id, const QString &name, const QString &balance)
{
    db.exec(QStringLiteral("INSERT INTO CW_Account (AccountID, AccountName, YeMoney, MokuanID, Status) VALUES (?, ?, ?, 'CW', 'ZC')"),
            {id, name, balance});
}

// Makes every `event` ("INSERT" or "UPDATE") on the table fail from now on.
inline void refuseWrites(Db &db, const QString &table, const QString &event)
{
    const QString name = QStringLiteral("refuse_") + table + QLatin1Char('_') + event;
    if (db.isPostgres()) {
        db.exec(QStringLiteral("CREATE OR REPLACE FUNCTION refuse_write() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                               "'refused'; END $$ LANGUAGE plpgsql"));
        db.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION refuse_write()")
                    .arg(name, event, table));
    } else {
        db.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                    .arg(name, event, table));
    }
}

inline int countOf(Db &db, const QString &sql, const QVariantList &params = {})
{
    return db.scalar(sql, params).toInt();
}

// Runs the same work on two workstations (connections of their own, in
// threads of their own) that start together; returns the two results.
template <typename R>
QList<R> onTwoDesks(const TestDb &testDb, const std::function<R(Db &)> &work, QStringList *errors)
{
    std::array<R, 2> results{};
    std::latch start(2);
    std::mutex lock;
    auto fail = [&](const QString &e) {
        const std::lock_guard<std::mutex> hold(lock);
        errors->append(e);
    };
    QList<QThread *> desks;
    for (int i = 0; i < 2; ++i) {
        desks << QThread::create([&, i] {
            try {
                Db db(QStringLiteral("desk-%1").arg(i));
                QString error;
                if (!db.open(testDb.params(), &error)) {
                    start.count_down();
                    fail(error);
                    return;
                }
                start.arrive_and_wait();
                results[i] = work(db);
            } catch (const DbError &e) {
                fail(e.message());
            }
        });
    }
    for (QThread *t : desks)
        t->start();
    for (QThread *t : desks) {
        t->wait();
        delete t;
    }
    return {results[0], results[1]};
}

} // namespace lumba::test
