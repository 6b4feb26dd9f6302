/*
 * Times a card-number entry from its first key into the empty box to Enter; the Enter counts
 * unless that span exceeds the limit with no exemption.
 */
#include "core/CardEntryGuard.h"

#include "core/IniFile.h"

namespace lumba {

int CardEntryGuard::limitFromIni(const IniFile &ini)
{
    bool ok = false;
    const int limit = ini.read(QStringLiteral("Member"), QStringLiteral("CardOpMaxMilliSeconds")).trimmed().toInt(&ok);
    return ok ? limit : kDefaultLimitMs;
}

CardEntryGuard::CardEntryGuard(int limitMs, const QString &isCardTimesAuit)
    : m_limitMs(limitMs), m_operatorMayType(isCardTimesAuit.trimmed().compare(QLatin1String("y"), Qt::CaseInsensitive) == 0)
{
}

void CardEntryGuard::keyPressed(const QString &boxText, const QDateTime &now)
{
    // Only a key into an empty box restarts the timing, so later keys keep the entry's start.
    if (!m_handEntryAllowed && boxText.trimmed().isEmpty())
        m_start = now;
}

bool CardEntryGuard::enterCounts(const QDateTime &now) const
{
    // With limit 300, Enter 300 ms after the start counts and 301 ms does not.
    if (m_operatorMayType || m_handEntryAllowed || !m_start.isValid() || !now.isValid())
        return true;
    return m_start.msecsTo(now) <= m_limitMs;
}

} // namespace lumba
