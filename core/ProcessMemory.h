#pragma once

#include <QByteArray>
#include <QFile>
#include <QtGlobal>
#include <cstdlib>
#include <vector>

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

// Makes the calling thread's heap reach about this far in a few steps, for
// a thread that allocates much at once (a start's connection, the font
// configuration). malloc gives a thread its own heap and grows it by what
// each allocation lacks, a page at a time for small ones: a system call per
// page, each of which holds up the other threads' page faults meanwhile.
// The blocks (each under the size malloc maps apart) are given back at
// once; the heap's reach stays, and its pages are taken only when used.
inline void reserveThreadHeap(std::size_t bytes)
{
    constexpr std::size_t block = 120 * 1024;
    std::vector<void *> blocks;
    blocks.reserve(bytes / block + 1);
    for (std::size_t n = 0; n < bytes; n += block)
        blocks.push_back(std::malloc(block));
    for (void *p : blocks)
        std::free(p);
}

} // namespace lumba
