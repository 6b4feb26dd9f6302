#include "dispatch/ForcedStatus.h"
#include "dispatch/QueueKinds.h"
#include "core/Db.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace lumba::dispatch {

namespace {

// Sets every plate of the technician to the state and clears what it showed
// of a service. Returns the plates changed; 0 when he has none.
int setAllPlates(Db &db, const QString &waiterCode, int status, const QString &shiftText)
{
    return db.execAffected(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = ?, SvrShift = ?, SvrTime = '', "
                                          "SvrRoomID = '', SvrHandID = '', Memo = '' WHERE WaiterCode = ?"),
                           {status, shiftText, waiterCode});
}

// When an ended line stopped: the day the clock room stopped it
// (WaiterBanCiID) or, for a line ended otherwise, the day of its clock
// start, the next day when the service ran over midnight; with the end time.
QDateTime endMomentOf(const QSqlRecord &line)
{
    const QString start = line.value(QStringLiteral("SvrStartTime")).toString().trimmed();
    const QString end = line.value(QStringLiteral("SvrEndTime")).toString().trimmed();
    QDate day = QDate::fromString(line.value(QStringLiteral("WaiterBanCiID")).toString().trimmed(), Qt::ISODate);
    if (!day.isValid()) {
        day = QDate::fromString(line.value(QStringLiteral("BuyDishDate")).toString().trimmed(), Qt::ISODate);
        if (day.isValid() && end < start)
            day = day.addDays(1);
    }
    QTime time = QTime::fromString(end, QStringLiteral("HH:mm"));
    if (!time.isValid())
        time = QTime(0, 0);
    return QDateTime(day.isValid() ? day : QDate(1900, 1, 1), time);
}

// The technician's rotation line that ended last on the business day and
// is not settled; empty when there is none.
QString lastEndedLine(Db &db, const QString &waiterCode, const QString &businessDate)
{
    QString best;
    QDateTime bestEnd;
    qint64 bestOrder = -1;
    for (const QSqlRecord &r :
         db.rows(QStringLiteral("SELECT BuyItemLsh, ShowOrder, BuyDishDate, WaiterBanCiID, SvrStartTime, SvrEndTime "
                                "FROM CY_BuyDish WHERE WaiterCode = ? AND isCancel = 'n' AND isShiftRule = 'y' "
                                "AND Status = '2' AND isCheckOut = 'n' AND BusinessDate = ?"),
                 {waiterCode, businessDate})) {
        const QDateTime end = endMomentOf(r);
        const qint64 order = r.value(QStringLiteral("ShowOrder")).toLongLong();
        if (best.isEmpty() || end > bestEnd || (end == bestEnd && order > bestOrder)) {
            best = r.value(QStringLiteral("BuyItemLsh")).toString();
            bestEnd = end;
            bestOrder = order;
        }
    }
    return best;
}

} // namespace

ForcedStatusOutcome forceWaiterServing(Db &db, const QString &waiterCode, const QString &businessDate)
{
    ForcedStatusOutcome out;
    if (waiterCode.isEmpty())
        return out;
    Db::Transaction tx(db);
    out.platesChanged = setAllPlates(db, waiterCode, WaiterSvrStatus::ServingInTurn, ShiftKind::LunZhong);
    if (out.platesChanged == 0) {
        out.result = ForcedStatusResult::NoPlate;
        return out;
    }
    const bool running = db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_BuyDish WHERE WaiterCode = ? "
                                                  "AND isCancel = 'n' AND isShiftRule = 'y' AND Status = '1'"),
                                   {waiterCode})
                             .toInt()
                         > 0;
    if (!running) {
        out.reopenedLine = lastEndedLine(db, waiterCode, businessDate);
        if (!out.reopenedLine.isEmpty())
            db.exec(QStringLiteral("UPDATE CY_BuyDish SET Status = '1' WHERE BuyItemLsh = ? AND Status = '2'"),
                    {out.reopenedLine});
    }
    tx.commit();
    out.result = ForcedStatusResult::Done;
    return out;
}

ForcedStatusOutcome forceWaiterIdle(Db &db, const QString &waiterCode)
{
    ForcedStatusOutcome out;
    if (waiterCode.isEmpty())
        return out;
    Db::Transaction tx(db);
    out.platesChanged = setAllPlates(db, waiterCode, WaiterSvrStatus::Idle, ShiftKind::Idle);
    if (out.platesChanged == 0) {
        out.result = ForcedStatusResult::NoPlate;
        return out;
    }
    out.linesEnded = db.execAffected(QStringLiteral("UPDATE CY_BuyDish SET Status = '2' WHERE WaiterCode = ? "
                                                    "AND isCancel = 'n' AND Status = '1'"),
                                     {waiterCode});
    tx.commit();
    out.result = ForcedStatusResult::Done;
    return out;
}

} // namespace lumba::dispatch
