/*
 * Serves the bookings screen: reading open or searched bookings from Cs_ClientOrderLog, turning
 * them into scheduler resources and events, mapping status and kind codes to display text, and
 * cancelling one booking. Every read goes through readBookings, which puts the WHERE and ORDER BY
 * text into one query and binds the values. Cancelling is the only write: it changes the booking,
 * frees a technician's reserved plates and logs the cancel in one transaction.
 */
#include "dispatch/ReservationList.h"

#include "core/CodeText.h"
#include "core/Db.h"
#include "core/OperateLogTypes.h"
#include "core/Rights.h"
#include "dispatch/QueueKinds.h"
#include "dispatch/TechnicianBooking.h"

#include <QSqlRecord>

namespace lumba::dispatch {

namespace {

// `where` and `order` are spliced into the SQL as text, so only fixed column text may come in
// them; values go in `params`, one per placeholder in order.
QList<Reservation> readBookings(Db &db, const QString &where, const QVariantList &params, const QString &order)
{
    QList<Reservation> out;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT %1 FROM Cs_ClientOrderLog WHERE %2 ORDER BY %3")
                                           .arg(reservationColumns(), where, order),
                                       params))
        out << reservationFromRecord(r);
    return out;
}

// Its two placeholders are filled by openParams(), which must come first in any parameter list
// built on kOpen.
const QString kOpen = QStringLiteral("Status IN (?, ?)");

QVariantList openParams()
{
    return {ClientOrderStatus::Booked, ClientOrderStatus::Locked};
}

// Sorting by code first groups each code's bookings together; schedulerContent relies on this when
// it builds the ByKind resources.
const QString kByCode = QStringLiteral("WaiterAreaCode, OrderDate, OrderTime, OpLsh");

SchedulerEvent eventOf(const Reservation &r, bool titled)
{
    SchedulerEvent e;
    e.id = r.OpLsh;
    // When StartDateTime does not parse, the arrival date and time are used as the start.
    e.start = bookingDateTime(r.StartDateTime);
    if (!e.start.isValid())
        e.start = bookingDateTime(r.OrderDate + QLatin1Char(' ') + r.OrderTime);
    e.finish = bookingDateTime(r.EndDateTime);
    // A missing or backwards end is replaced by start plus an hour: start 10:00 with end 09:30
    // gives 11:00.
    if (!e.finish.isValid() || e.finish <= e.start)
        e.finish = e.start.addSecs(3600);
    e.resource = r.WaiterAreaCode;
    e.status = r.Status;
    e.caption = titled ? r.PlanTitle : r.PlanMemo;
    e.message = titled ? r.PlanMemo : QString();
    return e;
}

} // namespace

QString bookingStatusText(const QString &status)
{
    return codeText(status, {{"0", "预约"}, {"1", "生效"}, {"2", "取消"}, {"3", "锁定"}});
}

QString bookingShiftText(const QString &shiftTypeId)
{
    return codeText(shiftTypeId, {{"CN", "场内预约"}, {"CW", "场外预约"}, {"CZ", "Call钟预约"}});
}

QString bookingArrivalText(const Reservation &r)
{
    // Trimming drops the joining space when the time is empty, so only the date remains.
    return (r.OrderDate + QLatin1Char(' ') + r.OrderTime).trimmed();
}

QList<Reservation> openBookings(Db &db, const QString &kind)
{
    if (kind.isEmpty())
        return readBookings(db, kOpen, openParams(), kByCode);
    return readBookings(db, kOpen + QStringLiteral(" AND OrderTypeID = ?"), openParams() << kind, kByCode);
}

QList<Reservation> withCodePrefix(const QList<Reservation> &rows, const QString &prefix)
{
    if (prefix.isEmpty())
        return rows;
    QList<Reservation> out;
    for (const Reservation &r : rows) {
        // Rows keep their incoming order; only the ones that do not match are dropped.
        if (r.WaiterAreaCode.startsWith(prefix, Qt::CaseInsensitive))
            out << r;
    }
    return out;
}

QStringList bookingStatusChoices()
{
    return {QStringLiteral("全部"), QStringLiteral("预订"), QStringLiteral("锁定"), QStringLiteral("生效"),
            QStringLiteral("取消")};
}

QList<Reservation> searchBookings(Db &db, const BookingSearch &s)
{
    QString where = QStringLiteral("OrderTypeID = ?");
    QVariantList params{s.kind};
    // "全部" has no entry, so it, like any choice not listed, adds no status filter.
    static const QHash<QString, QString> statusOf{{QStringLiteral("预订"), ClientOrderStatus::Booked},
                                                  {QStringLiteral("锁定"), ClientOrderStatus::Locked},
                                                  {QStringLiteral("生效"), ClientOrderStatus::Effective},
                                                  {QStringLiteral("取消"), ClientOrderStatus::Cancelled}};
    // The kind filter is always applied, so an empty kind matches only bookings whose OrderTypeID
    // is empty.
    if (statusOf.contains(s.statusChoice)) {
        where += QStringLiteral(" AND Status = ?");
        params << statusOf.value(s.statusChoice);
    }
    // Column names come only from the literals below; the trimmed text is bound twice, once for
    // each column.
    auto either = [&](const QString &text, const char *a, const char *b) {
        const QString t = text.trimmed();
        if (t.isEmpty())
            return;
        where += QStringLiteral(" AND (%1 = ? OR %2 = ?)").arg(QLatin1String(a), QLatin1String(b));
        params << t << t;
    };
    auto equal = [&](const QString &text, const char *column) {
        const QString t = text.trimmed();
        if (t.isEmpty())
            return;
        where += QStringLiteral(" AND %1 = ?").arg(QLatin1String(column));
        params << t;
    };
    either(s.code, "WaiterAreaCode", "WaiterAreaName");
    either(s.card, "CardCode", "CardFaceID");
    equal(s.phone, "Phone");
    either(s.duty, "DutyCode", "DutyName");
    equal(s.clientName, "ClientName");
    // Dates are bound as yyyy-MM-dd text and both bounds are inclusive.
    if (s.from) {
        where += QStringLiteral(" AND OrderDate >= ?");
        params << s.from->toString(QStringLiteral("yyyy-MM-dd"));
    }
    if (s.to) {
        where += QStringLiteral(" AND OrderDate <= ?");
        params << s.to->toString(QStringLiteral("yyyy-MM-dd"));
    }
    return readBookings(db, where, params, QStringLiteral("OrderDate, OrderTime, OpLsh"));
}

std::optional<SchedulerContent> schedulerContent(Db &db, SchedulerSelection selection, const QString &kind,
                                                 const QString &code)
{
    SchedulerContent c;
    QList<Reservation> rows;
    bool titled = false;
    switch (selection) {
    case SchedulerSelection::ByKind:
        c.layout = SchedulerLayout::WeekByDate;
        rows = openBookings(db, kind);
        for (const Reservation &r : rows) {
            // Only a code differing from the last one appended starts a new resource; this avoids
            // duplicates because openBookings sorts by code first.
            if (c.resources.isEmpty() || c.resources.last().code != r.WaiterAreaCode)
                c.resources.append({r.WaiterAreaCode, r.WaiterAreaName});
        }
        break;
    case SchedulerSelection::Week:
    case SchedulerSelection::Single: {
        const QString wanted = code.trimmed();
        if (wanted.isEmpty())
            return std::nullopt;
        // Week is the titled view shown as one day by resource; Single shows a week by resource
        // with PlanMemo as caption.
        titled = selection == SchedulerSelection::Week;
        c.layout = titled ? SchedulerLayout::DayByResource : SchedulerLayout::WeekByResource;
        rows = readBookings(db, kOpen + QStringLiteral(" AND OrderTypeID = ? AND WaiterAreaCode = ?"),
                            openParams() << kind << wanted, kByCode);
        // The name comes from the latest booking of that code and kind, whatever its status, so it
        // can be shown even with no open bookings.
        const QString name = db.scalar(QStringLiteral("SELECT WaiterAreaName FROM Cs_ClientOrderLog WHERE OrderTypeID = ? "
                                                      "AND WaiterAreaCode = ? ORDER BY OpLsh DESC LIMIT 1"),
                                       {kind, wanted})
                                 .toString();
        c.resources.append({wanted, name});
        break;
    }
    case SchedulerSelection::AllKinds:
        c.layout = SchedulerLayout::WeekByDate;
        // AllKinds adds no resources and sorts by arrival rather than by code.
        rows = readBookings(db, kOpen, openParams(), QStringLiteral("OrderDate, OrderTime, OpLsh"));
        break;
    }
    c.events = schedulerEvents(rows, titled);
    return c;
}

QList<SchedulerEvent> schedulerEvents(const QList<Reservation> &rows, bool titled)
{
    QList<SchedulerEvent> out;
    for (const Reservation &r : rows)
        out << eventOf(r, titled);
    return out;
}

QString editRefusal(const QString &status)
{
    const QString s = status.trimmed();
    // Booked, Locked and any other status give an empty refusal, so the edit is allowed.
    if (s == ClientOrderStatus::Cancelled)
        return QStringLiteral("预订已被取消,不能编辑!");
    if (s == ClientOrderStatus::Effective)
        return QStringLiteral("预订已生效,不能编辑!");
    return {};
}

QString cancelRefusal(const QString &status)
{
    const QString s = status.trimmed();
    if (s == ClientOrderStatus::Cancelled)
        return QStringLiteral("预订已被取消,不能操作!");
    if (s == ClientOrderStatus::Effective)
        return QStringLiteral("预订已生效,不能取消!");
    return {};
}

QString cancelLogText(const Reservation &r)
{
    return r.ClientName + QStringLiteral("(") + r.Phone + QStringLiteral(")") + QStringLiteral(" 在 ") + r.OrderDate
           + QStringLiteral(" ") + r.OrderTime + QStringLiteral(" 预约 ") + r.WaiterAreaCode + QStringLiteral(" 被取消");
}

CancelResult cancelBooking(Db &db, qint64 opLsh, const QString &reason, const QString &operatorName,
                           const QString &curPosName, const QDateTime &now)
{
    CancelResult out;
    Db::Transaction tx(db);
    // A booking that is not found returns the default Missing outcome; the transaction is left
    // uncommitted.
    const std::optional<Reservation> r = readReservation(db, opLsh);
    if (!r)
        return out;
    // Only a booking that is still open at this moment is cancelled; the
    // status the list showed may be out of date.
    const int changed = db.execAffected(QStringLiteral("UPDATE Cs_ClientOrderLog SET Status = ?, isBackup = 'n', "
                                                       "isTransfer = 'n' WHERE OpLsh = ? AND Status IN (?, ?)"),
                                        {ClientOrderStatus::Cancelled, opLsh, ClientOrderStatus::Booked,
                                         ClientOrderStatus::Locked});
    // The status is read again so the refusal names what the booking became, not what the list
    // showed; a status that is neither cancelled nor effective gives an empty refusal.
    if (changed == 0) {
        const QString statusNow =
            db.scalar(QStringLiteral("SELECT Status FROM Cs_ClientOrderLog WHERE OpLsh = ?"), {opLsh}).toString();
        out.outcome = CancelOutcome::Refused;
        out.refusal = cancelRefusal(statusNow);
        return out;
    }
    // The plate update has no queue filter, so it reaches the technician's reserved plates in
    // every queue.
    if (r->OrderTypeID.trimmed() == BookingKind::Technician) {
        // Every queue: the technician's plates held for a booking become idle.
        out.platesFreed = db.execAffected(
            QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = ?, SvrShift = ?, SvrTime = '', SvrRoomID = '', "
                           "SvrHandID = '', Memo = '' WHERE WaiterCode = ? AND SvrStatus IN (?, ?)"),
            {WaiterSvrStatus::Idle, ShiftKind::Idle, r->WaiterAreaCode, WaiterSvrStatus::Reserved,
             WaiterSvrStatus::CallReserved});
    }
    // The log row is written before the commit, so the cancel and its log are kept together.
    WriteOperateLog(db, operatorName, curPosName, now, OperateLogType::YY, cancelLogText(*r), reason);
    tx.commit();
    out.outcome = CancelOutcome::Cancelled;
    return out;
}

} // namespace lumba::dispatch
