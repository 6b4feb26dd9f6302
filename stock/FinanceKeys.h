#pragma once

#include <QString>

namespace lumba {
class Db;
}

namespace lumba::stock {

enum class TimeKeyStep { Millisecond, Second };

// A key that ends in the time of day ("HHmmsszzz", or "HHmmss" for
// Second), kept unique in table.column: the key itself when it is free,
// else the next free millisecond (second) after it. Runs in the caller's
// transaction.
QString uniqueTimeKey(Db &db, const QString &table, const QString &column, const QString &key, TimeKeyStep step);

} // namespace lumba::stock
