#include "Clock.h"
#include "Db.h"

namespace lumba {

QDateTime ServerClock::now() const
{
    return QDateTime::currentDateTime().addMSecs(m_offsetMs);
}

bool ServerClock::syncWith(Db &db)
{
    try {
        const QDateTime before = QDateTime::currentDateTime();
        const QDateTime server = db.serverNow();
        if (!server.isValid())
            return false;
        // The server answers in whole seconds; half a second is the best guess of the rest.
        m_offsetMs = before.msecsTo(server) + 500;
        if (qAbs(m_offsetMs) < 1000)
            m_offsetMs = 0;
        return true;
    } catch (const DbError &) {
        return false;
    }
}

} // namespace lumba
