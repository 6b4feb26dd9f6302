#include "terminal/AdvertShow.h"

#include <QDir>

namespace lumba::terminal {

QStringList advertPictureFiles(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    QDir dir(folder);
    if (!dir.exists() || !dir.isReadable())
        return {};
    // Pictures this platform cannot draw (metafiles, and formats the
    // kiosk never offered) are not listed.
    dir.setNameFilters({QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.bmp"),
                        QStringLiteral("*.ico")});
    dir.setFilter(QDir::Files | QDir::Readable);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

SlidePace slidePace(int nextTime, int stepTime, int delayTime)
{
    SlidePace pace;
    pace.intervalMs = nextTime > 0 ? qMin(nextTime, 86400) * 1000 : 0;
    pace.step = qBound(1, stepTime, 100);
    pace.delayMs = qMax(1, delayTime);
    return pace;
}

} // namespace lumba::terminal
