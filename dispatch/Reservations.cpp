/*
 * Computes when a booking locks, and reads and writes booking rows in Cs_ClientOrderLog.
 * lockTimeFor feeds saveReservation, which stores the lock date and time as zero-padded
 * "yyyy-MM-dd" and "HH:mm" text, so that isDue and the SQL from dueCondition and dueParams can
 * compare them as plain strings. kColumns and values() list the same 25 columns in the same order;
 * the insert, the update and reservationFromRecord all rely on that pairing. Edits and
 * cancellations put the open-status test in the UPDATE's WHERE, so a booking changed elsewhere
 * shows as zero affected rows.
 */
#include "dispatch/Reservations.h"
#include "core/Db.h"

#include <QSqlRecord>
#include <QTime>

namespace lumba::dispatch {

LockTime lockTimeFor(const QDate &orderDate, const QString &orderTimeHHmm, int leadMinutes)
{
    // A time that does not parse as "HH:mm", including an empty one, is treated as midnight of the
    // order date.
    const QTime arrival = QTime::fromString(orderTimeHHmm, QStringLiteral("HH:mm"));
    // Plain minute arithmetic: no daylight-saving step may move the lock.
    const QDateTime lock =
        QDateTime(orderDate, arrival.isValid() ? arrival : QTime(0, 0), Qt::UTC).addSecs(-60LL * leadMinutes);
    return {lock.date().toString(QStringLiteral("yyyy-MM-dd")), lock.time().toString(QStringLiteral("HH:mm"))};
}

bool isDue(const QString &lockSvrDate, const QString &lockSvrTime, const QDateTime &now)
{
    const QString today = now.date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString minute = now.time().toString(QStringLiteral("HH:mm"));
    // Text comparison orders correctly only because both sides are fixed-width and zero-padded
    // ("09:05" < "10:00"); a lock time equal to the present minute already counts as due.
    return lockSvrDate < today || (lockSvrDate == today && lockSvrTime <= minute);
}

QString dueCondition()
{
    // Three placeholders: today, today again, then the present minute, which is the order
    // dueParams returns.
    return QStringLiteral("(LockSvrDate < ? OR (LockSvrDate = ? AND LockSvrTime <= ?))");
}

QList<QVariant> dueParams(const QDateTime &now)
{
    const QString today = now.date().toString(QStringLiteral("yyyy-MM-dd"));
    return {today, today, now.time().toString(QStringLiteral("HH:mm"))};
}

bool isOpen(const QString &status)
{
    return status == ClientOrderStatus::Booked || status == ClientOrderStatus::Locked;
}

namespace {

// Must stay in the same order as values() below; the insert pairs them by position and the update
// by index.
const QString kColumns = QStringLiteral(
    "OrderTypeID, Status, ShiftTypeID, WaiterAreaCode, WaiterAreaName, MulWaiterCode, MulPersonNumber, OrderDate, "
    "OrderTime, LockSvrDate, LockSvrTime, StartDateTime, EndDateTime, ClientName, Phone, Memo, DutyCode, DutyName, "
    "CardCode, CardFaceID, CardGroupID, Operator, CreateDate, PlanTitle, PlanMemo");

QVariantList values(const Reservation &r)
{
    return {r.OrderTypeID, r.Status,      r.ShiftTypeID,   r.WaiterAreaCode, r.WaiterAreaName, r.MulWaiterCode,
            r.MulPersonNumber, r.OrderDate, r.OrderTime,   r.LockSvrDate,    r.LockSvrTime,    r.StartDateTime,
            r.EndDateTime,  r.ClientName,  r.Phone,        r.Memo,           r.DutyCode,       r.DutyName,
            r.CardCode,     r.CardFaceID,  r.CardGroupID,  r.Operator,       r.CreateDate,     r.PlanTitle,
            r.PlanMemo};
}

} // namespace

std::optional<qint64> saveReservation(Db &db, Reservation r, int leadMinutes)
{
    const LockTime lock = lockTimeFor(QDate::fromString(r.OrderDate, QStringLiteral("yyyy-MM-dd")), r.OrderTime, leadMinutes);
    r.LockSvrDate = lock.date;
    r.LockSvrTime = lock.time;
    r.Status = ClientOrderStatus::Booked;
    // OpLsh 0 marks a booking not yet stored; the database assigns the key through RETURNING.
    if (r.OpLsh == 0) {
        // One placeholder per bound value (25); isBackup and isTransfer are written as literals
        // after them.
        QString marks = QStringLiteral("?");
        for (int i = 1; i < values(r).size(); ++i)
            marks += QStringLiteral(", ?");
        QSqlQuery q = db.exec(QStringLiteral("INSERT INTO Cs_ClientOrderLog (%1, isBackup, isTransfer) VALUES (%2, 'n', 'n') "
                                             "RETURNING OpLsh")
                                  .arg(kColumns, marks),
                              values(r));
        // No returned row means the insert gave no key, reported as nullopt.
        if (!q.next())
            return std::nullopt;
        return q.value(0).toLongLong();
    }
    // A change writes what the entry windows edit; who made the booking,
    // when, and the entry it came from stay as the database holds them.
    static const QStringList kept{QStringLiteral("MulWaiterCode"), QStringLiteral("MulPersonNumber"),
                                  QStringLiteral("Operator"), QStringLiteral("CreateDate")};
    QStringList sets;
    QVariantList params;
    // Splitting on ", " recovers the column names only because kColumns uses exactly that
    // separator throughout.
    const QStringList columns = kColumns.split(QStringLiteral(", "));
    const QVariantList all = values(r);
    // columns and all share indices, so skipping a kept column also skips its value.
    for (int i = 0; i < columns.size(); ++i) {
        if (kept.contains(columns.at(i)))
            continue;
        sets << columns.at(i) + QStringLiteral(" = ?");
        params << all.at(i);
    }
    // The bound order is all SET values first, then the key, then the two open statuses of the
    // WHERE.
    params << r.OpLsh << ClientOrderStatus::Booked << ClientOrderStatus::Locked;
    const int changed = db.execAffected(QStringLiteral("UPDATE Cs_ClientOrderLog SET %1, EnevtType = 0, ParentID = 0, "
                                                       "Options = 0, LabelColor = 0, isBackup = 'n', isTransfer = 'n' "
                                                       "WHERE OpLsh = ? AND Status IN (?, ?)")
                                            .arg(sets.join(QStringLiteral(", "))),
                                        params);
    // Zero rows changed when the key no longer exists or the booking has left the booked and
    // locked states.
    return changed > 0 ? std::optional<qint64>(r.OpLsh) : std::nullopt;
}

QString reservationColumns()
{
    return QStringLiteral("OpLsh, ") + kColumns;
}

std::optional<Reservation> readReservation(Db &db, qint64 opLsh)
{
    const auto row =
        db.row(QStringLiteral("SELECT %1 FROM Cs_ClientOrderLog WHERE OpLsh = ?").arg(reservationColumns()), {opLsh});
    if (!row)
        return std::nullopt;
    return reservationFromRecord(*row);
}

Reservation reservationFromRecord(const QSqlRecord &rec)
{
    const QSqlRecord *row = &rec;
    // Reads a column by name as text; only OpLsh and MulPersonNumber are converted to numbers.
    auto t = [&](const char *c) { return row->value(QLatin1String(c)).toString(); };
    Reservation r;
    r.OpLsh = row->value(QStringLiteral("OpLsh")).toLongLong();
    r.OrderTypeID = t("OrderTypeID");
    r.Status = t("Status");
    r.ShiftTypeID = t("ShiftTypeID");
    r.WaiterAreaCode = t("WaiterAreaCode");
    r.WaiterAreaName = t("WaiterAreaName");
    r.MulWaiterCode = t("MulWaiterCode");
    r.MulPersonNumber = row->value(QStringLiteral("MulPersonNumber")).toInt();
    r.OrderDate = t("OrderDate");
    r.OrderTime = t("OrderTime");
    r.LockSvrDate = t("LockSvrDate");
    r.LockSvrTime = t("LockSvrTime");
    r.StartDateTime = t("StartDateTime");
    r.EndDateTime = t("EndDateTime");
    r.ClientName = t("ClientName");
    r.Phone = t("Phone");
    r.Memo = t("Memo");
    r.DutyCode = t("DutyCode");
    r.DutyName = t("DutyName");
    r.CardCode = t("CardCode");
    r.CardFaceID = t("CardFaceID");
    r.CardGroupID = t("CardGroupID");
    r.Operator = t("Operator");
    r.CreateDate = t("CreateDate");
    r.PlanTitle = t("PlanTitle");
    r.PlanMemo = t("PlanMemo");
    return r;
}

bool cancelReservation(Db &db, qint64 opLsh)
{
    // The status test in the WHERE lets a booking be cancelled only once; cancelling an effective
    // or already cancelled one changes no row and returns false.
    return db.execAffected(QStringLiteral("UPDATE Cs_ClientOrderLog SET Status = ?, isBackup = 'n', isTransfer = 'n' "
                                          "WHERE OpLsh = ? AND Status IN (?, ?)"),
                           {ClientOrderStatus::Cancelled, opLsh, ClientOrderStatus::Booked, ClientOrderStatus::Locked})
           > 0;
}

} // namespace lumba::dispatch
