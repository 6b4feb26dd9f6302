#include "core/Clock.h"
#include "core/Db.h"

namespace lumba {

bool Clock::followServer(Db &)
{
    return true;
}

QDateTime ServerClock::now() const
{
    return QDateTime::currentDateTime().addMSecs(m_offsetMs);
}

bool ServerClock::followServer(Db &db)
{
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime server = db.serverNow();
    if (!server.isValid())
        return false;
    // The server answers in whole seconds; half a second is the best guess of the rest.
    m_offsetMs = before.msecsTo(server) + 500;
    if (qAbs(m_offsetMs) < 1000)
        m_offsetMs = 0;
    return true;
}

void ServerClock::setNow(const QDateTime &t)
{
    if (t.isValid())
        m_offsetMs = QDateTime::currentDateTime().msecsTo(t);
}

bool ServerClock::syncWith(Db &db)
{
    try {
        return followServer(db);
    } catch (const DbError &) {
        return false;
    }
}

void SetLocalClock(Clock &clock, const QDateTime &t)
{
    clock.setNow(t);
}

} // namespace lumba
