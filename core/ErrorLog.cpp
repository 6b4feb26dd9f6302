/*
 * Writes each error in two places: as a warning in the lumba.errors logging category, and as one
 * timestamped line appended to the program's log file. Both entry points pass their text through
 * oneLine first, so an entry never spans lines, and database errors carry the failing statement's
 * text after the message.
 */
#include "core/ErrorLog.h"
#include "core/Db.h"
#include "core/Environment.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QTextStream>

Q_LOGGING_CATEGORY(lcErrorLog, "lumba.errors")

namespace lumba {

namespace {

QString oneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.simplified();
}

void append(const QString &line)
{
    // The mutex keeps two threads of this process from interleaving their lines; when the file
    // cannot be opened, the entry is dropped without notice.
    static QMutex mutex;
    const QMutexLocker lock(&mutex);
    const QString path = errorLogPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::Append | QIODevice::Text))
        return;
    QTextStream out(&f);
    out << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << ' ' << line << '\n';
}

} // namespace

QString errorLogPath()
{
    QString program = QCoreApplication::applicationName();
    // With no application name set, entries go to Log/Lumba.log.
    if (program.isEmpty())
        program = QStringLiteral("Lumba");
    return QDir(programDir()).filePath(QStringLiteral("Log/%1.log").arg(program));
}

void logDbError(const QString &where, const DbError &error)
{
    qCWarning(lcErrorLog) << where << "database error:" << error.message();
    append(QStringLiteral("%1: database error: %2 | statement: %3")
               .arg(oneLine(where), oneLine(error.message()), oneLine(error.sql())));
}

void logError(const QString &where, const QString &message)
{
    qCWarning(lcErrorLog) << where << message;
    append(QStringLiteral("%1: %2").arg(oneLine(where), oneLine(message)));
}

} // namespace lumba
