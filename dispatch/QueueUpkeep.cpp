// Keeping the queues in step with the bookings, the order lines and the
// clock: due bookings, stale busy plates, the blank-board stamp and the
// automatic end of services whose time is up.
#include "core/Clock.h"
#include "dispatch/Reservations.h"
#include "dispatch/RotationQueue.h"

namespace lumba::dispatch {

using orders::OrderLine;

namespace {

const char *kBusyPlates = "SvrStatus IN (1, 3, 6, 88, 99)";

} // namespace

void RotationQueue::ApplyDueReservations()
{
    transaction([&](const DispatchSettings &) {
        const QDateTime now = m_clock.now();
        const QString dueBookings = QStringLiteral("FROM Cs_ClientOrderLog WHERE OrderTypeID = ? AND Status IN (?, ?) AND ")
                                    + dueCondition();
        const QVariantList technicianBookings =
            QVariantList{BookingKind::Technician, ClientOrderStatus::Booked, ClientOrderStatus::Locked} + dueParams(now);
        lockRows(QStringLiteral("isLuoPai = 'y' OR WaiterCode IN (SELECT WaiterAreaCode ") + dueBookings + QLatin1Char(')'),
                 technicianBookings);

        // Dropped while busy and free again: the plate goes.
        exec(QStringLiteral("DELETE FROM SN_WaiterGroupOrder WHERE isLuoPai = 'y' AND SvrStatus IN (0, 2, 5, 66, 77)"));

        // Only bookings whose technician has an idle plate can reserve one;
        // the others (reserved already, or busy) are not read at all, so a
        // refresh on which nothing falls due runs no statement per booking.
        QSqlQuery due = exec(QStringLiteral("SELECT OpLsh, ShiftTypeID, WaiterAreaCode, OrderTime, ClientName ") + dueBookings
                                 + QStringLiteral(" AND EXISTS (SELECT 1 FROM SN_WaiterGroupOrder p "
                                                  "WHERE p.WaiterCode = Cs_ClientOrderLog.WaiterAreaCode AND p.SvrStatus = 0)"
                                                  " ORDER BY LockSvrDate, LockSvrTime, OpLsh"),
                             technicianBookings);
        struct Booking
        {
            qint64 key;
            QString kind, waiter, time, client;
        };
        QList<Booking> bookings;
        while (due.next())
            bookings.append({due.value(0).toLongLong(), due.value(1).toString(), due.value(2).toString(),
                             due.value(3).toString(), due.value(4).toString()});
        for (const Booking &b : bookings) {
            int status = WaiterSvrStatus::Reserved;
            QString text;
            if (b.kind == BookingKind::Inside)
                text = ShiftKind::InsideReserved;
            else if (b.kind == BookingKind::Outside)
                text = ShiftKind::OutsideReserved;
            else if (b.kind == BookingKind::Called) {
                status = WaiterSvrStatus::CallReserved;
                text = ShiftKind::CallReserved;
            } else
                continue;
            // Only idle plates are reserved; a booking of a busy technician
            // waits for the next call.
            const int reserved = execAffected(
                QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = ?, MvSvrOrder = 0, OldSvrOrder = SvrOrder, SvrShift = ?, "
                               "SvrTime = ?, SvrRoomID = '', SvrHandID = '', Memo = ? WHERE WaiterCode = ? AND SvrStatus = 0"),
                {status, text, b.time, QStringLiteral("客人:") + b.client, b.waiter});
            if (reserved > 0)
                execAffected(QStringLiteral("UPDATE Cs_ClientOrderLog SET Status = ? WHERE OpLsh = ? AND Status IN (?, ?)"),
                             {ClientOrderStatus::Locked, b.key, ClientOrderStatus::Booked, ClientOrderStatus::Locked});
        }

        // Due place bookings lock; those locked already are left as they
        // are, so that a refresh on which nothing fell due writes nothing.
        exec(QStringLiteral("UPDATE Cs_ClientOrderLog SET Status = ? WHERE OrderTypeID = ? AND Status = ? AND ") + dueCondition(),
             QVariantList{ClientOrderStatus::Locked, BookingKind::Place, ClientOrderStatus::Booked} + dueParams(now));
    });
}

void RotationQueue::RepairWaiterQueueStatus(const QString &sinceDate)
{
    // A busy plate is stale when its technician has no running rotation
    // line; that holds also on a day on which no line runs at all.
    const QString stale = QLatin1String(kBusyPlates)
                          + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM CY_BuyDish b WHERE b.WaiterCode = SN_WaiterGroupOrder.WaiterCode "
                                           "AND b.Status = '1' AND b.isTime = 'y' AND b.isCancel = 'n' AND b.isShiftRule = 'y' "
                                           "AND b.isNeedWaiter = 'y' AND b.isReBuyItem IN ('0', '2', '3', '4') AND b.BuyDishDate >= ?)");
    transaction([&](const DispatchSettings &) {
        lockRows(stale, {sinceDate});
        exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 0, SvrShift = ?, SvrTime = '', SvrRoomID = '', "
                            "SvrHandID = '', OldSvrShift = '', Memo = '', MvSvrOrder = 0, OldSvrOrder = SvrOrder WHERE ")
                 + stale,
             {ShiftKind::Idle, sinceDate});
    });
}

void RotationQueue::UpdateWaiterLastServeDate(const QString &businessDate)
{
    transaction([&](const DispatchSettings &s) {
        // Kinds the store does not count leave a technician blank board.
        QString excluded;
        QVariantList params{businessDate, businessDate};
        auto exclude = [&](bool on, const char *column, const QString &kind) {
            if (!on)
                return;
            excluded += QStringLiteral(" AND COALESCE(b.%1, '') NOT LIKE ?").arg(QLatin1String(column));
            params << QLatin1Char('%') + kind + QLatin1Char('%');
        };
        exclude(s.isBbOfDianZhong(), "NowShift", ShiftKind::DianZhong);
        exclude(s.isBbOfCallZhong(), "NowShift", ShiftKind::CallZhong);
        exclude(s.isBbOfCnlp(), "OldShift", ShiftKind::InsideLiuPai);
        exclude(s.isBbOfCwlp(), "OldShift", ShiftKind::OutsideLiuPai);

        lockRows(QStringLiteral("1 = 1"), {});
        exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrDate = ''"));
        exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrDate = ? WHERE EXISTS (SELECT 1 FROM CY_BuyDish b "
                            "WHERE b.WaiterCode = SN_WaiterGroupOrder.WaiterCode AND b.BusinessDate = ? AND b.isNeedWaiter = 'y' "
                            "AND b.isShiftRule = 'y' AND b.isCancel = 'n'%1)")
                 .arg(excluded),
             params);
    });
}

int RotationQueue::AutoEndExpiredServices()
{
    return transaction([&](const DispatchSettings &s) {
        if (!s.isAuotChangJsStatus())
            return 0;
        const QString today = m_clock.today().toString(QStringLiteral("yyyy-MM-dd"));
        const QString now = m_clock.now().time().toString(QStringLiteral("HH:mm"));
        // Today's services whose end has come, earlier services over
        // midnight whose end has come, and earlier services that did not
        // run over midnight. A hand cleared as abnormal ("QP") kept its
        // technicians' plates as they were, so its lines are not ended here.
        const QList<OrderLine> expired = lines(
            QStringLiteral("SELECT * FROM CY_BuyDish WHERE isNeedWaiter = 'y' AND Status = '1' AND isCancel = 'n' "
                           "AND WaiterQiZhongFlag = 'y' AND isShiftRule = 'y' AND COALESCE(WaiterCode, '') <> '' "
                           "AND COALESCE(isReBuyItem, '') <> 'QP' AND ("
                           " (BuyDishDate = ? AND SvrStartTime <= SvrEndTime AND SvrEndTime <= ?)"
                           " OR (BuyDishDate < ? AND SvrStartTime >= SvrEndTime AND SvrEndTime <= ?)"
                           " OR (BuyDishDate < ? AND SvrStartTime <= SvrEndTime)) ORDER BY ShowOrder"),
            {today, now, today, now, today});
        if (expired.isEmpty())
            return 0;
        lockQueuesOf(expired);
        int ended = 0;
        for (const OrderLine &l : expired) {
            if (execAffected(QStringLiteral("UPDATE CY_BuyDish SET Status = '2' WHERE BuyItemLsh = ? AND Status = '1'"), {l.BuyItemLsh})
                == 0)
                continue; // ended meanwhile elsewhere
            ++ended;
            // The end rules, with the add-clock chain: a line whose
            // extension still runs keeps its technician serving.
            endService(s, l);
        }
        return ended;
    });
}

} // namespace lumba::dispatch
