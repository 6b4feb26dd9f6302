#pragma once

#include <QDateTime>
#include <QString>

namespace lumba {

class Clock;
class IniFile;

// The time service of a host (RFC 868 over TCP): the server sends a 32-bit
// count of seconds since 1900-01-01 00:00 UTC and closes. The answer is
// taken as unsigned; a count that falls before 2000 belongs to the next era
// (after 2036-02-07). Half of the request's duration is added.
struct TimeServiceRequest
{
    QString host;
    quint16 port = 37;
    int connectTimeoutMs = 2000;
    int readTimeoutMs = 2000;
};

// The request itself, on Qt Network, lives in a module loaded on its first
// use (plugins/network), so that the kiosk does not load the network
// library and what it pulls in when it starts. The module's function
// connects to the host and reads the answer's four bytes within the
// time-outs (fewer when the host closes or is slow); false, with the
// reason, when there is no connection.
using ReadTimeService = bool(const TimeServiceRequest &request, QByteArray *answer, QString *error);
inline constexpr char kReadTimeService[] = "lumba_network_read_time_service";

// The converted time of a count of seconds (local time).
QDateTime timeFromRfc868Seconds(quint32 seconds);

// Asks the host for its time; an invalid QDateTime when it cannot be
// reached, does not answer within the time-outs, or answers 0.
QDateTime requestTimeService(const TimeServiceRequest &request);

// When ini Report/isReadDateTimeFromServer is exactly "y", asks the store
// database's host (Quilbet/dbserver, "n" when missing) for the time and
// makes it the program's clock. The PC clock is never set. Every failure
// only leaves a line in the program's log. Returns true when the clock was
// set. `port` exists for tests.
bool SyncClockFromTimeServer(Clock &clock, const IniFile &ini, quint16 port = 37);

} // namespace lumba
