/*
 * A test desk for rosters and plates. The constructor opens the sample store, seeds the dispatch
 * rows dated by the fixed clock, and adds one empty queue and one shift. Tests fill these with
 * setQueue, rosterOf or addRoster. They call the code under test and compare queueText or
 * rosterText against expected strings, or inspect single rows. Answer stands in for a yes/no
 * confirmation callback and records each question put to it.
 */
#pragma once

// A store with the sample dispatch rows, an empty extra queue and shift,
// and helpers that write and read plates and rosters in a short text form,
// for the tests of rosters, hanging, moves, card swipes and holidays.
//
// Plates are written "code:order[:status[:flags]]" separated by blanks;
// flags: o overtime plate, d dropped (isLuoPai y), s served this business
// day (SvrDate = the business date), k kept circled by hand (SvrHandID
// CardLock). Reading gives "code:order" in queue order (then by code);
// withStatus adds ":status".

#include "core/Clock.h"
#include "core/Db.h"
#include "dispatch/WaiterPlate.h"
#include "tests/fixtures/SampleDispatch.h"
#include "tests/fixtures/SampleStore.h"

#include <QHash>
#include <QTest>

namespace lumba::test {

struct PlateDesk
{
    PlateDesk()
    {
        // The connection must exist before seeding, which writes through `*db`.
        db = connectSampleStore(t);
        sample = addSampleDispatch(*db, clock.today());
        db->exec(QStringLiteral("INSERT INTO SN_WaiterGroup (WaiterGroupID, WaiterGroupName, GroupOrder) VALUES (?, ?, 9)"),
                 {queue, queueName});
        db->exec(QStringLiteral("INSERT INTO Sys_BanCi (BanCiID, BanCiName, StartTime, EndTime, MokuanID, HotelID, ShowOrder) "
                                "VALUES (?, ?, '12:00', '20:00', 'JS', '01', 9)"),
                 {shift, shiftName});
    }

    TestDb t;
    std::unique_ptr<Db> db;
    // The fixed instant falls on `businessDate`, so plates marked served (flag s) carry the
    // clock's own day.
    FixedClock clock{QDateTime(QDate(2026, 5, 1), QTime(10, 0))};
    SampleDispatch sample;
    const QString businessDate = QStringLiteral("2026-05-01");
    // The extra queue and shift, empty when the desk is made.
    const QString queue = QStringLiteral("09");
    const QString queueName = QStringLiteral("测试");
    const QString shift = QStringLiteral("JS09");
    const QString shiftName = QStringLiteral("中班");

    // Same as the choice desk: keys are column names, every SN_config row is updated, and hash
    // order is unspecified.
    void setRules(const QHash<QString, QString> &values)
    {
        for (auto it = values.begin(); it != values.end(); ++it)
            db->exec(QStringLiteral("UPDATE SN_config SET %1 = ?").arg(it.key()), {it.value()});
    }

    // An employee (a technician unless said otherwise); memo and home as given.
    void addEmployee(const QString &code, const QString &card = {}, bool online = true, bool technician = true)
    {
        // The name is a fixed prefix plus the code. isWaiter and isOnline become "y"/"n" from the
        // flags, and the card goes to ShiftCardCode (empty by default).
        db->exec(QStringLiteral("INSERT INTO HR_Employe (EmployeSN, EmployeName, Sex, JiGuan, Memo, HotelID, DepartmentSN, "
                                "DepartmentName, EmployeTypeID, EmployeTypeName, isWaiter, isOnline, ShiftCardCode) "
                                "VALUES (?, ?, '女', '广东', '新人', '01', '0103', '技师部', '02', '技师', ?, ?, ?)"),
                 {code, QStringLiteral("技师") + code, technician ? QStringLiteral("y") : QStringLiteral("n"),
                  online ? QStringLiteral("y") : QStringLiteral("n"), card});
    }

    void addRoster(const QString &queueId, const QString &shiftId, const QString &code, int order, int status = 0,
                   const QString &isLuoPai = QStringLiteral("n"))
    {
        // The one `order` fills both SvrOrder and OldSvrOrder, and SvrDate starts empty.
        db->exec(QStringLiteral("INSERT INTO SN_WaiterGroupBanCi (WaiterGroupID, WaiterBanCiID, WaiterCode, WaiterName, Sex, "
                                "WaiterMemo, SvrStatus, SvrShift, SvrTime, SvrRoomID, SvrHandID, Memo, SvrOrder, OldSvrOrder, "
                                "SvrDate, ShiftTimes, isLuoPai, isAddWork, isTransfer) "
                                "VALUES (?, ?, ?, ?, '女', ?, ?, '空闲', '', '', '', '', ?, ?, '', 0, ?, 'n', 'n')"),
                 {queueId, shiftId, code, QStringLiteral("技师") + code, QStringLiteral("备注") + code, status, order, order,
                  isLuoPai});
    }

    // Technicians (new employees) and the extra shift's roster of the extra
    // queue in the order given: "X Y Z".
    void rosterOf(const QString &codes, int status = 0)
    {
        // Counts the extra queue's roster rows across all shifts, so new rows continue the
        // numbering. With 2 rows present, "X Y" gets orders 3 and 4.
        int n = int(db->scalar(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterGroupBanCi WHERE WaiterGroupID = ?"), {queue})
                        .toInt());
        for (const QString &code : codes.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // A code already employed is reused rather than inserted again.
            if (!db->row(QStringLiteral("SELECT EmployeSN FROM HR_Employe WHERE EmployeSN = ?"), {code}))
                addEmployee(code);
            addRoster(queue, shift, code, ++n, status);
        }
    }

    // Deletes every plate of the queue first, so the text is the whole queue afterwards.
    void setQueue(const QString &queueId, const QString &plates)
    {
        db->exec(QStringLiteral("DELETE FROM SN_WaiterGroupOrder WHERE WaiterGroupID = ?"), {queueId});
        for (const QString &plate : plates.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList f = plate.split(QLatin1Char(':'));
            // A missing status reads as 0. A missing order gives an empty field, whose toInt is 0.
            const int status = f.value(2, QStringLiteral("0")).toInt();
            const QString flags = f.value(3);
            // Statuses 0, 66, 77 and 4 each get their own SvrShift text; every other status gets
            // the last one.
            const QString shiftText = status == 0 ? QStringLiteral("空闲") : status == 66 ? QStringLiteral("停牌")
                : status == 77                    ? QStringLiteral("圈牌")
                : status == 4                     ? QStringLiteral("场内倒牌")
                                                  : QStringLiteral("轮钟");
            // Each plate code also gets an employee row if it has none, with the defaults of
            // addEmployee.
            if (!db->row(QStringLiteral("SELECT EmployeSN FROM HR_Employe WHERE EmployeSN = ?"), {f[0]}))
                addEmployee(f[0]);
            // The order fills both SvrOrder and OldSvrOrder, and MvSvrOrder starts at 0. For
            // example, "B:2:66:ds" writes order 2 and status 66, SvrDate `businessDate`, isLuoPai
            // y, isAddWork n and no hand mark.
            db->exec(QStringLiteral("INSERT INTO SN_WaiterGroupOrder (WaiterGroupID, WaiterCode, waiterName, Sex, WaiterMemo, "
                                    "SvrStatus, SvrShift, OldSvrShift, SvrTime, SvrRoomID, SvrHandID, Memo, SvrOrder, "
                                    "OldSvrOrder, MvSvrOrder, SvrDate, isLuoPai, isAddWork, isTransfer) "
                                    "VALUES (?, ?, ?, '女', '旧备注', ?, ?, '', '', '', ?, '', ?, ?, 0, ?, ?, ?, 'n')"),
                     {queueId, f[0], QStringLiteral("技师") + f[0], status, shiftText,
                      flags.contains(QLatin1Char('k')) ? QStringLiteral("CardLock") : QString(), f.value(1).toInt(),
                      f.value(1).toInt(), flags.contains(QLatin1Char('s')) ? businessDate : QString(),
                      flags.contains(QLatin1Char('d')) ? QStringLiteral("y") : QStringLiteral("n"),
                      flags.contains(QLatin1Char('o')) ? QStringLiteral("y") : QStringLiteral("n")});
        }
    }

    QString queueText(const QString &queueId, bool withStatus = false)
    {
        QStringList out;
        // Ties in SvrOrder fall back to code order, so equal orders still read in a fixed
        // sequence.
        for (const QSqlRecord &r : db->rows(QStringLiteral("SELECT WaiterCode, SvrOrder, SvrStatus FROM SN_WaiterGroupOrder "
                                                           "WHERE WaiterGroupID = ? ORDER BY SvrOrder, WaiterCode"),
                                            {queueId})) {
            QString s = r.value(0).toString() + QLatin1Char(':') + r.value(1).toString();
            if (withStatus)
                s += QLatin1Char(':') + r.value(2).toString();
            out << s;
        }
        return out.join(QLatin1Char(' '));
    }

    // "code:order" of a roster in drop order; withDrop adds ":isLuoPai".
    QString rosterText(const QString &queueId, const QString &shiftId, bool withDrop = false)
    {
        QStringList out;
        // Same ordering as queueText, over the roster rows of one queue and shift.
        for (const QSqlRecord &r : db->rows(QStringLiteral("SELECT WaiterCode, SvrOrder, isLuoPai, SvrStatus FROM SN_WaiterGroupBanCi "
                                                           "WHERE WaiterGroupID = ? AND WaiterBanCiID = ? "
                                                           "ORDER BY SvrOrder, WaiterCode"),
                                            {queueId, shiftId})) {
            QString s = r.value(0).toString() + QLatin1Char(':') + r.value(1).toString();
            if (withDrop)
                s += QLatin1Char(':') + r.value(2).toString();
            out << s;
        }
        return out.join(QLatin1Char(' '));
    }

    // Stops the whole test run if the plate is missing, so callers can rely on getting a row.
    QSqlRecord plateRow(const QString &queueId, const QString &code)
    {
        const auto r = db->row(QStringLiteral("SELECT * FROM SN_WaiterGroupOrder WHERE WaiterGroupID = ? AND WaiterCode = ?"),
                               {queueId, code});
        if (!r)
            qFatal("no plate %s in queue %s", qPrintable(code), qPrintable(queueId));
        return *r;
    }
    // Unlike plateRow, it answers false instead of stopping.
    bool hasPlate(const QString &queueId, const QString &code)
    {
        return db->row(QStringLiteral("SELECT WaiterCode FROM SN_WaiterGroupOrder WHERE WaiterGroupID = ? AND WaiterCode = ?"),
                       {queueId, code})
            .has_value();
    }
    // Runs any query and gives its first value as an int, 0 when that is not a number.
    int count(const QString &sql, const QVariantList &params = {})
    {
        return db->scalar(sql, params).toInt();
    }
};

// A confirmation that records the question and answers as told.
struct Answer
{
    bool yes = true;
    QStringList asked;
    // The returned function captures `this`, so the Answer must outlive it. Each call logs the
    // question, then returns `yes` as it is at call time, so a test may change the answer between
    // calls.
    std::function<bool(const QString &)> fn()
    {
        return [this](const QString &q) {
            asked << q;
            return yes;
        };
    }
};

} // namespace lumba::test
