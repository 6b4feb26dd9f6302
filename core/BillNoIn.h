#pragma once

#include <QString>

namespace lumba {
class Clock;
class Db;

// The number for today (as GetBillNo) drawn from the counters of another
// database that this connection reaches under a schema name
// ("zd.Sys_Maxlsh" when the head-office file is attached to the store
// connection), or from its own ("Sys_Maxlsh"). Only that table name, with
// or without a schema, is taken; anything else throws DbError.
QString GetBillNoIn(Db &db, const QString &counterTable, const Clock &clock, const QString &code);

} // namespace lumba
