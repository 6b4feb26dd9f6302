#pragma once

#include "core/Dataset.h"
#include "core/Db.h"

#include <QLockFile>
#include <QString>
#include <functional>
#include <memory>

namespace lumba {
class IniFile;
}

namespace lumba::announcer {

class AnnouncementCycle;

// One announcer per PC: a lock file in a folder every user of the PC
// shares (LUMBA_SELVARN_LOCK_DIR moves it, for tests). Null when another
// running announcer holds it; a lock left by a killed one is taken over.
std::unique_ptr<QLockFile> takeSingleInstanceLock();
QString singleInstanceLockPath();
// Where the running announcer listens for a second start that asks it to
// bring its window forward: a local socket beside the lock.
QString singleInstanceSocketPath();

// The announcer's data module: one connection to the store database of the
// ini section Quilbet (the head-office section is neither read nor
// written). It makes or upgrades only core's tables.
class TPubDM
{
public:
    // Shows the connection dialog; true when the operator pressed OK.
    using ConnectionDialog = std::function<bool()>;

    TPubDM();
    Db &ADOConn() { return m_conn; }
    bool ConnectOk = false;

    // Reads the section and opens the connection, after each failure
    // running the dialog (OK: read the ini file again and retry; Cancel:
    // give up, false).
    bool connect(const IniFile &ini, const QString &baseDir, const ConnectionDialog &dialog);
    QString lastError() const { return m_lastError; }

private:
    Db m_conn;
    QString m_lastError;
};

// The announcer's settings data module: this computer's SN_LocalConfig
// row, found or made with the rest room's defaults, open for the run. The
// cycle reads its columns at every use; the settings dialog writes it.
class TSN_Dm
{
public:
    // Throws DbError.
    TSN_Dm(Db &db, const QString &curPosName);
    RowDataset qrySys_LocalConfig;
};

// The poll interval: RefurbishInfoOnLedTime seconds when above 0, else 60 s.
int waiterOnDutyIntervalMs(const QVariant &RefurbishInfoOnLedTime);

// The four settings the cycle uses, as the open row holds them now.
struct AnnouncerSettings;
AnnouncerSettings settingsFromRow(const RowDataset &row);

} // namespace lumba::announcer
