#pragma once

#include <QString>
#include <memory>

namespace lumba {

class Clock;
class IniFile;

// The time-clock terminal, as the attendance windows drive it: connect by
// serial port or TCP/IP, read the punch records, clear them or all data,
// set the clock, restart, read the status counters, the model, firmware
// and serial number, and write a user with his card. Every call is
// synchronous and answers at once; false is a failure. Every call after the
// connection names the machine number of the terminal it is meant for: a
// terminal reached over TCP/IP is machine 1, one on a serial line the
// number it was connected with; any other number fails.
class TimeClockDevice
{
public:
    virtual ~TimeClockDevice() = default;

    // The serial port the next serial connection opens (set before it).
    int CommPort() const { return m_commPort; }
    void setCommPort(int port) { m_commPort = port; }

    virtual bool TermConnectSerial(int port, int machine, int baudRate) = 0;
    virtual bool TermConnectTcp(const QString &ipAddress, int tcpPort) = 0;
    // Reads the terminal's punch records into the device, for TermNextPunch.
    virtual bool TermLoadPunches(int machine) = 0;
    // The next punch record read by TermLoadPunches; false after the last.
    // The two numbers between (how and which way the employee punched) are
    // handed back but used by nothing.
    virtual bool TermNextPunch(int machine, qint64 *enrollNumber, int *verifyMode, int *inOutMode,
                               QString *dateTime) = 0;
    virtual bool TermClearPunches(int machine) = 0;
    // Punch records, users and fingerprints.
    virtual bool TermClearAll(int machine) = 0;
    // Sets the terminal's clock to this program's time.
    virtual bool TermSyncClock(int machine) = 0;
    virtual bool TermReboot(int machine) = 0;
    // One status counter (see TermStatusIndex); false when it was not read.
    virtual bool TermStatus(int machine, int index, int *value) = 0;
    virtual bool TermModel(int machine, QString *text) = 0;
    virtual bool TermFirmware(int machine, QString *text) = 0;
    virtual bool TermSerialNo(int machine, QString *text) = 0;
    // The card number the next TermWriteUser carries (the first argument is 0).
    virtual void TermSetCard(int reserved, qint64 cardNumber) = 0;
    virtual bool TermWriteUser(int machine, qint64 enrollNumber, const QString &name, const QString &password,
                               int privilege, bool enabled) = 0;

private:
    int m_commPort = 0;
};

// The status counters TermStatus reads.
namespace TermStatusIndex {
constexpr int Users = 2;
constexpr int Fingerprints = 3;
constexpr int Records = 6;
constexpr int FingerprintCapacity = 7;
constexpr int UserCapacity = 8;
constexpr int RecordCapacity = 9;
} // namespace TermStatusIndex

// The simulator's file this computer's ini names (section "Report", key
// "TimeClockSimFile", default "TimeClockSim.json"), resolved against baseDir.
QString timeClockSimulatorPath(const IniFile &ini, const QString &baseDir);

// The terminal device this computer's ini chooses (section "Report", key
// "TimeClockDevice"): "sim" the simulator (TimeClockSimulator.h) on the
// file above; anything else, or no key, a device on which every connection
// fails. The clock is the time TermSyncClock sets.
std::unique_ptr<TimeClockDevice> createTimeClock(const IniFile &ini, const QString &baseDir, const Clock &clock);

} // namespace lumba
