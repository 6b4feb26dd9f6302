#pragma once

class QSqlDatabase;

namespace lumba {

// The SQLite connection (its sqlite3 handle) behind a QtSql connection;
// null for a connection of another driver, or one not open.
void *sqliteConnection(const QSqlDatabase &db);

// A function of the SQLite library that the connection's driver runs on
// (the one its plugin brought in, or the plugin itself when it carries its
// own copy), found by name; null when the driver runs on none or the
// library does not export it. The programs do not link SQLite themselves,
// so that one working on PostgreSQL never loads it.
void *sqliteLibraryFunction(const QSqlDatabase &db, const char *name);

} // namespace lumba
