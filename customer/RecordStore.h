#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace lumba {
class Db;
}

namespace lumba::customer {

// The rows of a customer-service record table written from a record
// window: every text column the window edits, and the replication marks
// set to "n".
struct RecordTable
{
    QString table;     // as statements name it (a head-office table qualified)
    QString keyColumn; // the time-stamped key
    QStringList columns;
};

// A new row under the first free key of the store's form from `moment`
// (unique also when two workstations begin a record in one millisecond);
// the key. Throws DbError.
QString insertRecord(Db &db, const RecordTable &t, const QString &hotelId, const QDateTime &moment,
                     const QVariantList &values);
// The stored row of the key with these values; false when it is gone.
// Throws DbError.
bool updateRecord(Db &db, const RecordTable &t, const QString &key, const QVariantList &values);

} // namespace lumba::customer
