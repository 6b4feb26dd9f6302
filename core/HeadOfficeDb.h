#pragma once

#include <QString>

namespace lumba {

class Db;
class TPubDM;

// The head-office database as logic reaches it: its connection, and the
// name under which its file is attached to the store connection (two
// SQLite files; the connection is then the store's). Tables named through
// table() are the head office's in every arrangement, also those the
// store has a table of the same name for (the counters, the card types).
struct HeadOfficeDb
{
    Db &db;
    QString schema;
    QString table(const QString &name) const { return schema.isEmpty() ? name : schema + QLatin1Char('.') + name; }
    // The counters the keys of head-office rows are drawn from.
    QString counterTable() const { return table(QStringLiteral("Sys_Maxlsh")); }
};

// The program's head-office connection: its own, or the store's with the
// head-office file attached.
HeadOfficeDb headOfficeOf(TPubDM &dm);

} // namespace lumba
