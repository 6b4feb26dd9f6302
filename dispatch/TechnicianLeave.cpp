/*
 * Moves technicians' roster plates in and out of leave and days off by one clock reading.
 * ReturnWaitersFromLeave sets plates in status 2 or 5 back to idle once their open leave or
 * day-off record has ended, then marks those records come back. ApplyWaiterLeave gives plates
 * whose technician has a current open record the leave or day-off status. Each function runs in
 * its own transaction.
 */
#include "dispatch/TechnicianLeave.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "dispatch/QueueKinds.h"

namespace lumba::dispatch {

namespace {

// The date and time of a single clock reading, so every bound parameter of a call uses the same
// instant.
struct Moment
{
    QString today;
    QString now;
};

Moment momentOf(const Clock &clock)
{
    const QDateTime t = clock.now();
    // Zero-padded fixed-width text sorts like the time it shows, which lets the SQL compare dates
    // and times as strings.
    return {t.date().toString(QStringLiteral("yyyy-MM-dd")), t.time().toString(QStringLiteral("HH:mm"))};
}

// Records of technicians' leave and of days off that are not come back.
const QString kOpenLeave = QStringLiteral("isWaiter = 'y' AND isComeBack = 'n'");
const QString kOpenDayOff = QStringLiteral("BreakType = 'Leave' AND isComeBack = 'n'");
// Binds today, now, today.
const QString kEnded = QStringLiteral("((EndDate = ? AND EndTime <= ?) OR EndDate < ?)");
// Binds today, today, today, now, now, today, today, now. A record of one
// day counts only inside its hours; one that began on an earlier day counts
// until its end time today.
const QString kCurrent = QStringLiteral("((StartDate <= ? AND EndDate > ?) "
                                        "OR (StartDate = ? AND StartDate = EndDate AND StartTime < ? AND EndTime > ?) "
                                        "OR (EndDate = ? AND StartDate < ? AND EndTime > ?))");

// The where clause is appended after the SET, so its parameters bind after status and text.
void setRoster(Db &db, int status, const QString &text, const QString &where, const QVariantList &params)
{
    db.exec(QStringLiteral("UPDATE SN_WaiterGroupBanCi SET SvrStatus = ?, SvrShift = ?, SvrTime = '', SvrRoomID = '', "
                           "SvrHandID = '', Memo = '' WHERE ")
                + where,
            QVariantList{status, text} + params);
}

} // namespace

void ReturnWaitersFromLeave(Db &db, const Clock &clock)
{
    const Moment m = momentOf(clock);
    const QVariantList ended{m.today, m.now, m.today};
    Db::Transaction tx(db);
    // Each half of the union holds one kEnded clause, so the three ended values are bound twice.
    setRoster(db, WaiterSvrStatus::Idle, ShiftKind::Idle,
              QStringLiteral("SvrStatus IN (2, 5) AND WaiterCode IN (SELECT EmployeSN FROM HR_LeaveDetail WHERE %1 AND %2 "
                             "UNION SELECT EmployeSN FROM HR_BreakDetail WHERE %3 AND %2)")
                  .arg(kOpenLeave, kEnded, kOpenDayOff),
              ended + ended);
    // The records are marked only after the roster update, because its subquery finds them by
    // isComeBack = 'n'.
    db.exec(QStringLiteral("UPDATE HR_LeaveDetail SET isComeBack = 'y' WHERE %1 AND %2").arg(kOpenLeave, kEnded), ended);
    db.exec(QStringLiteral("UPDATE HR_BreakDetail SET isComeBack = 'y' WHERE %1 AND %2").arg(kOpenDayOff, kEnded), ended);
    tx.commit();
}

void ApplyWaiterLeave(Db &db, const Clock &clock)
{
    const Moment m = momentOf(clock);
    const QVariantList current{m.today, m.today, m.today, m.now, m.now, m.today, m.today, m.now};
    Db::Transaction tx(db);
    // Example: a record for today from 09:00 to 12:00 matches at 10:30 but not at 12:00, since
    // EndTime must be later than now.
    setRoster(db, WaiterSvrStatus::Leave, ShiftKind::Leave,
              QStringLiteral("WaiterCode IN (SELECT EmployeSN FROM HR_LeaveDetail WHERE %1 AND %2)").arg(kOpenLeave, kCurrent),
              current);
    // This runs after the leave update, so a technician with both kinds of current record ends
    // with the day-off status.
    setRoster(db, WaiterSvrStatus::DayOff, ShiftKind::DayOff,
              QStringLiteral("WaiterCode IN (SELECT EmployeSN FROM HR_BreakDetail WHERE %1 AND %2)").arg(kOpenDayOff, kCurrent),
              current);
    tx.commit();
}

} // namespace lumba::dispatch
