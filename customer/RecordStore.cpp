/*
 * Writes rows of a record window's table, with the column list, key column and table name taken
 * from a RecordTable. insertRecord adds a row under a time-stamped key and returns that key.
 * updateRecord rewrites every listed column of one key. Both set isBackup and isTransfer to 'n',
 * and both expect values in t.columns' order.
 */
#include "customer/RecordStore.h"

#include "core/Db.h"
#include "core/TimeStampedKey.h"

namespace lumba::customer {

QString insertRecord(Db &db, const RecordTable &t, const QString &hotelId, const QDateTime &moment,
                     const QVariantList &values)
{
    // The empty first value holds the key column's place, the first "?" of VALUES, ahead of the
    // column values.
    QVariantList params{QString()};
    params << values;
    // One "?" per column, so values must have exactly t.columns.size() entries for the
    // placeholders to line up.
    const QStringList marks(t.columns.size(), QStringLiteral("?"));
    // ON CONFLICT DO NOTHING lets an insert under a key already taken write no row instead of
    // failing.
    return TimeStampedKey::storeMillis(hotelId).insert(
        db, moment,
        QStringLiteral("INSERT INTO %1 (%2, %3, isBackup, isTransfer) VALUES (?, %4, 'n', 'n') ON CONFLICT (%2) DO NOTHING")
            .arg(t.table, t.keyColumn, t.columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
        params);
}

bool updateRecord(Db &db, const RecordTable &t, const QString &key, const QVariantList &values)
{
    QStringList sets;
    for (const QString &c : t.columns)
        sets << c + QStringLiteral(" = ?");
    // The values fill the SET placeholders in column order, and the key is appended last for the
    // WHERE placeholder.
    QVariantList params = values;
    params << key;
    // Only exactly one affected row counts as success, so a key whose row is gone yields false.
    return db.execAffected(QStringLiteral("UPDATE %1 SET %2, isBackup = 'n', isTransfer = 'n' WHERE %3 = ?")
                               .arg(t.table, sets.join(QStringLiteral(", ")), t.keyColumn),
                           params)
           == 1;
}

} // namespace lumba::customer
