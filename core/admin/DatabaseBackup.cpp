#include "core/admin/DatabaseBackup.h"
#include "core/Db.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>

namespace lumba::DatabaseBackup {

namespace {

QString tempNameBeside(const QString &path)
{
    const QFileInfo fi(path);
    return fi.absoluteDir().filePath(QStringLiteral(".%1.%2.part")
                                         .arg(fi.fileName(), QUuid::createUuid().toString(QUuid::Id128)));
}

// Puts the finished backup in place of any older file of that name.
bool moveIntoPlace(const QString &temp, const QString &path, QString *error)
{
    if (QFile::exists(path) && !QFile::remove(path)) {
        QFile::remove(temp);
        if (error)
            *error = QStringLiteral("cannot replace %1").arg(path);
        return false;
    }
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp);
        if (error)
            *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

bool backupSqlite(Db &db, const QString &path, QString *error)
{
    const QString temp = tempNameBeside(path);
    try {
        // The target is a bound value: any file name is taken literally.
        db.exec(QStringLiteral("VACUUM main INTO ?"), {temp});
    } catch (const DbError &e) {
        QFile::remove(temp);
        if (error)
            *error = e.message();
        return false;
    }
    return moveIntoPlace(temp, path, error);
}

bool backupPostgres(Db &db, const QString &path, QString *error)
{
    const QString program = pgDumpProgram();
    if (program.isEmpty()) {
        if (error)
            *error = QStringLiteral("pg_dump is not installed");
        return false;
    }
    const DbParams &p = db.params();
    // Connection values travel in the environment, never on the command
    // line: no value can turn into an option, and the password stays out
    // of the process list.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *key : {"PGHOST", "PGPORT", "PGUSER", "PGPASSWORD", "PGDATABASE", "PGSERVICE", "PGOPTIONS"})
        env.remove(QString::fromLatin1(key));
    env.insert(QStringLiteral("PGHOST"), p.pgHost());
    env.insert(QStringLiteral("PGPORT"), QString::number(p.pgPort()));
    env.insert(QStringLiteral("PGDATABASE"), p.name);
    if (!p.integratedLogin()) {
        env.insert(QStringLiteral("PGUSER"), p.user);
        env.insert(QStringLiteral("PGPASSWORD"), p.password);
    }
    const QString temp = tempNameBeside(path);
    QProcess proc;
    proc.setProcessEnvironment(env);
    proc.setProgram(program);
    proc.setArguments({QStringLiteral("--format=custom"), QStringLiteral("--no-password"), QStringLiteral("--file=") + temp});
    proc.start();
    if (!proc.waitForStarted()) {
        if (error)
            *error = proc.errorString();
        return false;
    }
    proc.waitForFinished(-1);
    if (proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0) {
        QFile::remove(temp);
        if (error)
            *error = QString::fromLocal8Bit(proc.readAllStandardError()).trimmed();
        return false;
    }
    return moveIntoPlace(temp, path, error);
}

} // namespace

QString defaultPath(const QDate &today)
{
    return QDir(QDir::homePath()).filePath(today.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".dat"));
}

QString pgDumpProgram()
{
    // The server's own version directories first: pg_dump must not be older than the server.
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator numeric;
    numeric.setNumericMode(true);
    std::sort(versions.begin(), versions.end(), [&](const QString &a, const QString &b) { return numeric.compare(a, b) > 0; });
    for (const QString &v : versions) {
        const QString candidate = QStringLiteral("/usr/lib/postgresql/%1/bin/pg_dump").arg(v);
        if (QFileInfo(candidate).isExecutable())
            return candidate;
    }
    return QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
}

bool backup(Db &db, const QString &path, QString *error)
{
    if (path.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("请输入路径和文件名");
        return false;
    }
    return db.isPostgres() ? backupPostgres(db, path, error) : backupSqlite(db, path, error);
}

} // namespace lumba::DatabaseBackup
