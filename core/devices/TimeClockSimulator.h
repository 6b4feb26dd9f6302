#pragma once

#include "core/devices/TimeClock.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace lumba {

// Stands in for the time-clock terminals, for demos and tests. The
// terminals, their users and punches live in one JSON file, read afresh at
// every call and written back after every change, so that a person adds a
// punch or takes a terminal off line by editing the file while the program
// runs:
//
//   { "terminals": [
//       { "tcp": "192.168.1.201:4370", "online": true, "model": "...",
//         "firmware": "...", "serial": "...", "fingerprints": 3,
//         "capacity": { "users": 1000, "records": 50000, "fingerprints": 1500 },
//         "users": [ { "enroll": 101, "name": "张丽", "card": 123456,
//                      "privilege": 0, "enabled": true } ],
//         "punches": [ { "enroll": 7, "time": "2026-12-07 08:29:31" } ] },
//       { "com": 1, "baud": 115200, "machine": 3, "online": true, ... } ] }
//
// A TCP/IP connection finds an online terminal of that address and port, a
// serial one an online terminal of that port, baud rate and machine number
// ("online" left out counts as on line). Later calls act on the connected
// terminal, found again in the file each time, when it is still there and
// on line and the machine number is its own (1 over TCP/IP). Punch times
// are handed back as the texts stored. A clock set records "clock" (this
// program's time), a restart counts "reboots", a user write stores the
// user with the card TermSetCard gave (or none).
class TimeClockSimulator : public TimeClockDevice
{
public:
    TimeClockSimulator(QString file, const Clock &clock) : m_file(std::move(file)), m_clock(clock) {}

    const QString &file() const { return m_file; }

    bool TermConnectSerial(int port, int machine, int baudRate) override;
    bool TermConnectTcp(const QString &ipAddress, int tcpPort) override;
    bool TermLoadPunches(int machine) override;
    bool TermNextPunch(int machine, qint64 *enrollNumber, int *verifyMode, int *inOutMode, QString *dateTime) override;
    bool TermClearPunches(int machine) override;
    bool TermClearAll(int machine) override;
    bool TermSyncClock(int machine) override;
    bool TermReboot(int machine) override;
    bool TermStatus(int machine, int index, int *value) override;
    bool TermModel(int machine, QString *text) override;
    bool TermFirmware(int machine, QString *text) override;
    bool TermSerialNo(int machine, QString *text) override;
    void TermSetCard(int reserved, qint64 cardNumber) override;
    bool TermWriteUser(int machine, qint64 enrollNumber, const QString &name, const QString &password, int privilege,
                       bool enabled) override;

private:
    // Which terminal of the file the connection reached.
    struct Link
    {
        bool tcp = false;
        QString address; // "ip:port"
        int com = 0;
        int baud = 0;
        int machine = 0;
    };
    // The whole file and the connected terminal's place in it; -1 when the
    // machine number is not the connected terminal's or it is gone or off line.
    struct Found
    {
        QJsonObject root;
        QJsonObject terminal;
        int index = -1;
    };
    Found connected(int machine) const;
    int findTerminal(const QJsonObject &root, const Link &link) const;
    bool saveTerminal(Found &found);
    bool readText(int machine, const char *key, QString *text) const;

    QString m_file;
    const Clock &m_clock;
    Link m_link;
    bool m_linked = false;
    QList<QPair<qint64, QString>> m_loaded;
    int m_next = 0;
    bool m_hasCard = false;
    qint64 m_card = 0;
};

} // namespace lumba
