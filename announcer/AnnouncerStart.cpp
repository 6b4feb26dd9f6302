/*
 * Sets up the announcer's process-wide pieces: a lock file that keeps one announcer per PC, and a
 * data module that opens the store database. Its connect loop retries through a dialog until the
 * core schema applies or the operator gives up. The settings module finds or makes this computer's
 * SN_LocalConfig row and keeps it open. Two helpers turn that row's values into the poll interval
 * and the cycle's settings.
 */
#include "announcer/AnnouncerStart.h"
#include "announcer/AnnouncementCycle.h"
#include "core/DataModules.h"
#include "core/IniFile.h"
#include "core/LocalConfig.h"
#include "core/Schema.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <climits>

Q_LOGGING_CATEGORY(lcAnnouncerStart, "lumba.announcer", QtWarningMsg)

namespace lumba::announcer {

namespace {
QString connectionName()
{
    // The atomic counter gives every TPubDM its own connection name, even across threads
    // ("announcer-0", "announcer-1", ...), so no two modules share one named connection.
    static QAtomicInt counter;
    return QStringLiteral("announcer-%1").arg(counter.fetchAndAddRelaxed(1));
}
} // namespace

QString singleInstanceLockPath()
{
    QString dir = qEnvironmentVariable("LUMBA_SELVARN_LOCK_DIR");
    if (dir.isEmpty()) {
        // The system's lock folder is shared by every user of the PC; the
        // temporary folder where there is none.
        const QFileInfo runLock(QStringLiteral("/run/lock"));
        // /run/lock is used only when it is a writable directory; otherwise /tmp holds the lock.
        dir = runLock.isDir() && runLock.isWritable() ? runLock.filePath() : QStringLiteral("/tmp");
    }
    return QDir(dir).filePath(QStringLiteral("Selvarn.lock"));
}

QString singleInstanceSocketPath()
{
    return singleInstanceLockPath() + QStringLiteral(".socket");
}

std::unique_ptr<QLockFile> takeSingleInstanceLock()
{
    auto lock = std::make_unique<QLockFile>(singleInstanceLockPath());
    // Never stale by age: only a lock whose process is gone is taken over.
    lock->setStaleLockTime(0);
    // A timeout of 0 returns at once instead of waiting; a false result hands back no lock at all.
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

TPubDM::TPubDM() : m_conn(connectionName()) {}

bool TPubDM::connect(const IniFile &ini, const QString &baseDir, const ConnectionDialog &dialog)
{
    ConnectOk = false;
    // Each round reads the ini section again, so a change saved by the dialog applies to the
    // retry. The connection is closed first so every attempt starts from a closed connection.
    while (!ConnectOk) {
        const DbParams params = paramsFromIni(ini, QStringLiteral("Quilbet"), baseDir);
        m_conn.close();
        if (m_conn.open(params, &m_lastError)) {
            try {
                applySchemas(m_conn, {coreSchema()});
                ConnectOk = true;
                break;
            } catch (const DbError &e) {
                m_lastError = e.message();
                qCWarning(lcAnnouncerStart) << "core schema could not be created:" << m_lastError;
                // A schema that fails closes the connection, so ConnectOk stays false and the
                // dialog is offered as after a failed open.
                m_conn.close();
            }
        } else {
            qCWarning(lcAnnouncerStart) << "store database did not open:" << m_lastError;
        }
        // An empty dialog function ends the loop after the first failure, returning false.
        if (!dialog || !dialog())
            break;
    }
    return ConnectOk;
}

TSN_Dm::TSN_Dm(Db &db, const QString &curPosName)
    : qrySys_LocalConfig(db, QStringLiteral("SN_LocalConfig"), QStringLiteral("CurPosName"))
{
    // The row is made before the query opens, so the SELECT always has this computer's row to
    // find.
    ensureLocalConfigRow(db, curPosName, LocalConfigProgram::RestRoom);
    qrySys_LocalConfig.open(QStringLiteral("SELECT * FROM SN_LocalConfig WHERE CurPosName = ?"), {curPosName});
}

int waiterOnDutyIntervalMs(const QVariant &seconds)
{
    bool ok = false;
    const qlonglong s = seconds.toString().trimmed().toLongLong(&ok);
    // Text that is not a number, 0, or a negative value gives 60000; " 20 " is trimmed and gives
    // 20000.
    if (!ok || s <= 0)
        return 60000;
    // From 2147483 seconds (INT_MAX / 1000) up, the result is INT_MAX, so s * 1000 never overflows
    // an int.
    return s >= INT_MAX / 1000 ? INT_MAX : int(s * 1000);
}

AnnouncerSettings settingsFromRow(const RowDataset &row)
{
    AnnouncerSettings s;
    s.isLocalVoice = row.value(QStringLiteral("isLocalVoice")).toString();
    s.iSpeechType = row.value(QStringLiteral("iSpeechType")).toString();
    s.WaiterOnDutyWavFormat = row.value(QStringLiteral("WaiterOnDutyWavFormat")).toString();
    // A value that is not a number converts to 0, which the cycle treats as silent.
    s.iVoiveTimes = row.value(QStringLiteral("iVoiveTimes")).toInt();
    return s;
}

} // namespace lumba::announcer
