#pragma once

#include <QDate>
#include <QString>

namespace lumba {

class Db;

// Backup of the store database into one file that the operator names.
// SQLite: an online copy of the open database (VACUUM INTO), itself a
// database file that opens as it is. PostgreSQL: pg_dump in its custom
// format (restored with pg_restore), written on this computer.
namespace DatabaseBackup {

// The path the backup screen proposes: today's date with ".dat" in the home folder.
QString defaultPath(const QDate &today);

// Writes the backup to `path`, replacing a file of that name only once the
// new backup is complete. Returns false with the reason in `error`.
bool backup(Db &db, const QString &path, QString *error = nullptr);

// The pg_dump program that fits the server best (the newest installed).
QString pgDumpProgram();

} // namespace DatabaseBackup
} // namespace lumba
