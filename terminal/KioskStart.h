#pragma once

#include "core/Clock.h"

#include <QString>
#include <functional>

namespace lumba {

class AppContext;
class Db;

// The kiosk's clock: the PC's time, moved only by the time service of the
// database host. Unlike the desk program's clock it does not follow the
// database server when the program starts or works out a business date.
class KioskClock : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime().addMSecs(m_offsetMs); }
    void setNow(const QDateTime &t) override
    {
        if (t.isValid())
            m_offsetMs = QDateTime::currentDateTime().msecsTo(t);
    }

private:
    qint64 m_offsetMs = 0;
};

enum class KioskStartResult { Ready, Ended, Failed };

// The kiosk's start-up: the connection (the dialog after each failure,
// Cancel ends at once), the settings rows for the run, this computer's row
// with the rest room's defaults, the kiosk's business-date rule. It refuses
// a database that the desk program has not set up or that has no active
// operator (nobody could authorise leaving). Failed: the settings could not
// be read or written; the cause is logged and one fixed text shown.
KioskStartResult startKiosk(AppContext &ctx, const std::function<bool()> &connectionDialog);
// Makes the connection's first try on a thread of its own, so that the
// main window is built while the database opens; startKiosk() then waits
// for it and goes on from there.
void beginKioskStart(AppContext &ctx);

// True when the store has an active operator account, someone who can
// authorise leaving the kiosk. Throws DbError.
bool hasActiveOperator(Db &db);

// What the kiosk says on a database that the desk program has not set up.
QString deskFirstRunFirstMessage();
// What it says when the settings cannot be read or written at start-up.
QString kioskSettingsFailedMessage();

} // namespace lumba
