/*
 * Reads the rotation queues and the technician shifts of module JS as key/name pairs. The two list
 * functions return every row in display order, the two name lookups return the first match for a
 * trimmed name, and queueName gives the name of one key.
 */
#include "dispatch/QueueLookup.h"
#include "core/Db.h"

namespace lumba::dispatch {

namespace {

// Reads columns by position, so every query passed here must select the key first and the name
// second.
QList<NamedKey> keysOf(const QList<QSqlRecord> &rows)
{
    QList<NamedKey> out;
    for (const QSqlRecord &r : rows)
        out.append({r.value(0).toString(), r.value(1).toString()});
    return out;
}

std::optional<NamedKey> keyOf(const std::optional<QSqlRecord> &row)
{
    if (!row)
        return std::nullopt;
    return NamedKey{row->value(0).toString(), row->value(1).toString()};
}

} // namespace

QList<NamedKey> rotationQueues(Db &db)
{
    return keysOf(db.rows(QStringLiteral("SELECT WaiterGroupID, WaiterGroupName FROM SN_WaiterGroup "
                                         "ORDER BY GroupOrder, WaiterGroupID")));
}

QList<NamedKey> technicianShifts(Db &db)
{
    return keysOf(db.rows(QStringLiteral("SELECT BanCiID, BanCiName FROM Sys_BanCi WHERE MokuanID = 'JS' "
                                         "ORDER BY ShowOrder, BanCiID")));
}

std::optional<NamedKey> queueNamed(Db &db, const QString &name)
{
    // A blank name answers empty without a query; the trimmed text is also what is compared, so "
    // A " finds the queue named "A".
    if (name.trimmed().isEmpty())
        return std::nullopt;
    // Where two queues share a name, ORDER BY with LIMIT 1 picks the one shown first in the list.
    return keyOf(db.row(QStringLiteral("SELECT WaiterGroupID, WaiterGroupName FROM SN_WaiterGroup "
                                       "WHERE WaiterGroupName = ? ORDER BY GroupOrder, WaiterGroupID LIMIT 1"),
                        {name.trimmed()}));
}

std::optional<NamedKey> technicianShiftNamed(Db &db, const QString &name)
{
    if (name.trimmed().isEmpty())
        return std::nullopt;
    return keyOf(db.row(QStringLiteral("SELECT BanCiID, BanCiName FROM Sys_BanCi WHERE MokuanID = 'JS' "
                                       "AND BanCiName = ? ORDER BY ShowOrder, BanCiID LIMIT 1"),
                        {name.trimmed()}));
}

QString queueName(Db &db, const QString &waiterGroupId)
{
    // For a missing key the scalar has no value and toString yields an empty string.
    return db.scalar(QStringLiteral("SELECT WaiterGroupName FROM SN_WaiterGroup WHERE WaiterGroupID = ?"), {waiterGroupId})
        .toString();
}

} // namespace lumba::dispatch
