/*
 * Maps a port number to a device name, preferring a trimmed ini entry; com3 otherwise becomes
 * /dev/ttyS2.
 */
#include "core/devices/SerialPorts.h"

namespace lumba {

QString serialDeviceForCom(const IniFile &ini, int comNumber)
{
    const QString named = ini.read(QStringLiteral("SerialPorts"), QStringLiteral("com%1").arg(comNumber)).trimmed();
    if (!named.isEmpty())
        return named;
    return QStringLiteral("/dev/ttyS%1").arg(comNumber - 1);
}

} // namespace lumba
