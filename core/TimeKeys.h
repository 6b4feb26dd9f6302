#pragma once

#include <QDateTime>
#include <QString>

namespace lumba {

class Clock;
class Db;

// Keys made from the moment a row is made: a prefix (a store's HotelID,
// "A", or nothing) and the moment written in a Qt date-time format
// ("HHmmsszzz", "yyMMddHHmmss", ...). Two workstations making a row in the
// same moment, or a key of the time of day met again on another day,
// would clash: the key moves on to the next free millisecond (the next
// second when the format has no milliseconds), so it keeps its form and
// stays unique in its table. Runs in the caller's transaction; a caller
// that inserts at once after it holds its table's lock or retries.

// The key of `at`, or of the first free moment after it.
QString uniqueTimeKey(Db &db, const QString &table, const QString &column, const QString &prefix, const QDateTime &at,
                      const QString &format);
// The key of the clock's now.
QString newTimeKey(Db &db, const Clock &clock, const QString &table, const QString &column, const QString &prefix,
                   const QString &format);
// A key made earlier (shown in an editor, say) kept, or moved on from its
// moment when another row took it meanwhile; `day` gives the date part of
// a format that has none in the key.
QString keepTimeKeyUnique(Db &db, const QString &table, const QString &column, const QString &prefix, const QString &key,
                          const QString &format, const QDate &day);

} // namespace lumba
