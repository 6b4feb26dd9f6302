#pragma once

#include <QList>
#include <QString>

namespace lumba {

class Db;

// A subsystem's tables: a script in the resources with "-- version: N"
// headers. Each version runs once per database, in its own transaction,
// and is recorded in Sys_SchemaVersion. Type tokens in braces ({TEXT},
// {MONEY}, {DECIMAL}, {BLOB}, {IDENTITY}, {SERIAL}, {INT}, {BIGINT},
// {FLOAT}) become the dialect's types. Lines starting "--sqlite:" or
// "--postgres:" are run on that dialect only.
struct SchemaModule
{
    QString name;
    QString resourcePath;
};

SchemaModule coreSchema();

// Creates or upgrades the tables of the given modules. Throws DbError.
// With an attached SQLite database's name the tables are made there.
void applySchemas(Db &db, const QList<SchemaModule> &modules, const QString &attachedSchema = {});
// Puts the attached database's name before the object that a CREATE or
// ALTER statement makes ("CREATE TABLE X" -> "CREATE TABLE zd.X").
QString qualifyDdl(const QString &statement, const QString &schemaName);
// The script with its type tokens replaced, split by version.
QList<QPair<int, QString>> schemaVersions(Db &db, const QString &scriptText);

} // namespace lumba
