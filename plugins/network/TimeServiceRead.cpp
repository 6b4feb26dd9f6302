// The time service's request on Qt Network: connect, read the answer's
// four bytes, close.
#include "core/TimeClient.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <type_traits>

// Returns true whenever the connection was made, even if fewer than four bytes arrived before the
// read timeout, so the caller must check answer's size; bytes are appended to what answer already
// holds.
extern "C" bool lumba_network_read_time_service(const lumba::TimeServiceRequest &request, QByteArray *answer,
                                                QString *error)
{
    static_assert(std::is_same_v<decltype(lumba_network_read_time_service), lumba::ReadTimeService>);
    QTcpSocket socket;
    socket.connectToHost(request.host, request.port);
    if (!socket.waitForConnected(request.connectTimeoutMs)) {
        *error = QStringLiteral("no connection to %1:%2: %3").arg(request.host).arg(request.port).arg(socket.errorString());
        return false;
    }
    QElapsedTimer reading;
    reading.start();
    while (answer->size() < 4) {
        // The read timeout covers all reads together: with a 3000 ms limit and 1200 ms already
        // spent, the next wait gets at most 1800 ms.
        const int left = request.readTimeoutMs - int(reading.elapsed());
        if (left <= 0 || (!socket.bytesAvailable() && !socket.waitForReadyRead(left)))
            break;
        *answer += socket.read(4 - answer->size());
    }
    // abort drops the connection at once without waiting on pending data.
    socket.abort();
    return true;
}
