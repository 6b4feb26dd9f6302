#include "core/admin/DatabaseBackup.h"
#include "core/Db.h"
#include "core/Environment.h"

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

// The hidden file that a backup is written to first. Unless the finished
// backup was moved into place, the file is removed, whatever went wrong:
// a failed backup never leaves a copy of the database behind.
class TempBackupFile
{
public:
    explicit TempBackupFile(const QString &target) : m_path(tempNameBeside(target)) {}
    ~TempBackupFile()
    {
        if (!m_kept)
            QFile::remove(m_path);
    }
    TempBackupFile(const TempBackupFile &) = delete;
    TempBackupFile &operator=(const TempBackupFile &) = delete;
    const QString &path() const { return m_path; }

    // Puts the finished backup in place of any older file of that name.
    bool moveTo(const QString &target, QString *error)
    {
        if (QFile::exists(target) && !QFile::remove(target)) {
            if (error)
                *error = QStringLiteral("cannot replace %1").arg(target);
            return false;
        }
        if (!QFile::rename(m_path, target)) {
            if (error)
                *error = QStringLiteral("cannot write %1").arg(target);
            return false;
        }
        m_kept = true;
        return true;
    }

private:
    QString m_path;
    bool m_kept = false;
};

bool backupSqlite(Db &db, const QString &path, QString *error)
{
    TempBackupFile temp(path);
    try {
        // The target is a bound value: any file name is taken literally.
        db.exec(QStringLiteral("VACUUM main INTO ?"), {temp.path()});
    } catch (const DbError &e) {
        if (error)
            *error = e.message();
        return false;
    }
    return temp.moveTo(path, error);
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
    TempBackupFile temp(path);
    QProcess proc;
    proc.setProcessEnvironment(env);
    proc.setProgram(program);
    proc.setArguments({QStringLiteral("--format=custom"), QStringLiteral("--no-password"), QStringLiteral("--file=") + temp.path()});
    proc.start();
    if (!proc.waitForStarted()) {
        if (error)
            *error = proc.errorString();
        return false;
    }
    proc.waitForFinished(-1);
    if (proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0) {
        if (error)
            *error = QString::fromLocal8Bit(proc.readAllStandardError()).trimmed();
        return false;
    }
    return temp.moveTo(path, error);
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
    if (!isUsableFileName(path)) {
        if (error)
            *error = QStringLiteral("invalid file name");
        return false;
    }
    return db.isPostgres() ? backupPostgres(db, path, error) : backupSqlite(db, path, error);
}

} // namespace lumba::DatabaseBackup
