#pragma once

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

namespace lumba {

// The peak resident memory of this process in KiB (Linux), 0 when unknown.
// Header-only, so that a program linking Qt alone can use it too.
inline qint64 peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

} // namespace lumba
