/*
 * Gets the time from a host's RFC 868 service through a network module loaded on first use, and
 * converts the 32-bit count to local time. SyncClockFromTimeServer checks the ini switch and host,
 * then sets the program's clock. Every failure is logged and returns an invalid time or false.
 */
#include "core/TimeClient.h"
#include "core/Clock.h"
#include "core/ErrorLog.h"
#include "core/IniFile.h"
#include "core/LoadOnUse.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QtEndian>

namespace lumba {

namespace {

const QDateTime &epoch1900()
{
    static const QDateTime e(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
    return e;
}

} // namespace

QDateTime timeFromRfc868Seconds(quint32 seconds)
{
    // A count of zero is treated as no time. The caller reports it as "answered 0".
    if (seconds == 0)
        return {};
    QDateTime t = epoch1900().addSecs(qint64(seconds));
    // A count this low cannot be today: the counter wrapped in 2036.
    if (t.date().year() < 2000)
        t = t.addSecs(qint64(1) << 32);
    return t.toLocalTime();
}

QDateTime requestTimeService(const TimeServiceRequest &request)
{
    QElapsedTimer took;
    took.start();
    auto *read = loadOnUse<ReadTimeService>(kNetworkModule, kReadTimeService);
    // A missing module is logged and gives no time, so the program keeps its current clock.
    if (!read) {
        logError(QStringLiteral("time service"), QStringLiteral("the network module is missing beside the program"));
        return {};
    }
    QByteArray answer;
    QString failure;
    if (!read(request, &answer, &failure)) {
        logError(QStringLiteral("time service"), failure);
        return {};
    }
    // Fewer than four bytes means the host closed or was too slow. Bytes past the fourth are
    // ignored.
    if (answer.size() < 4) {
        logError(QStringLiteral("time service"),
                 QStringLiteral("%1:%2 gave no time within %3 ms").arg(request.host).arg(request.port).arg(request.readTimeoutMs));
        return {};
    }
    const quint32 seconds = qFromBigEndian<quint32>(answer.constData());
    const QDateTime t = timeFromRfc868Seconds(seconds);
    if (!t.isValid()) {
        logError(QStringLiteral("time service"), QStringLiteral("%1 answered 0").arg(request.host));
        return {};
    }
    // Half the elapsed time is added as the one-way delay: 200 ms adds 100 ms. The measurement
    // also includes loading the module.
    return t.addMSecs(took.elapsed() / 2);
}

bool SyncClockFromTimeServer(Clock &clock, const IniFile &ini, quint16 port)
{
    if (ini.read(QStringLiteral("Report"), QStringLiteral("isReadDateTimeFromServer"), QStringLiteral("n"))
        != QLatin1String("y"))
        return false;
    TimeServiceRequest request;
    // A missing host setting yields "n", so the request fails and is logged.
    request.host = ini.read(QStringLiteral("Quilbet"), QStringLiteral("dbserver"), QStringLiteral("n"));
    request.port = port;
    // The request blocks; what the window had pending is handled first.
    QCoreApplication::processEvents();
    const QDateTime t = requestTimeService(request);
    if (!t.isValid())
        return false;
    clock.setNow(t);
    return true;
}

} // namespace lumba
