#pragma once

#include "hr/HrBills.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace lumba {
class Db;
class TimeClockDevice;
} // namespace lumba

namespace lumba::hr {

// One registered time clock (KQ_Machine). MachineID is the terminal's
// machine number as typed; ComNumber the TCP port (TCP/IP) or "COM1" to
// "COM4" (serial); IPAddress and LinkRate are empty for the other link.
struct TerminalRow
{
    qint64 RowID = 0; // 0 until stored
    QString MachineID;
    QString MachineName;
    QString MachineTypeID = QStringLiteral("ZWJ");
    QString CaiJiTypeID = QStringLiteral("1");
    QString LinkMode = QStringLiteral("TCP/IP");
    QString IPAddress;
    QString ComNumber;
    QString LinkRate;
    QString Administrator;
    QString HotelID;
};

namespace LinkMode {
inline const QString Tcp = QStringLiteral("TCP/IP");
inline const QString Serial = QStringLiteral("RS232/RS485");
} // namespace LinkMode

// The serial ports and baud rates a serial terminal may be on.
const QStringList &terminalComPorts();
const QStringList &terminalBaudRates();

// The register of time clocks as the terminal windows and collection read
// and write it.
class TerminalRegister
{
public:
    explicit TerminalRegister(Db &db) : m_db(db) {}

    // The terminals of staff attendance (CaiJiTypeID "1"), as registered.
    QList<TerminalRow> attendanceTerminals();
    // The fingerprint terminals of staff attendance, which collection reads.
    QList<TerminalRow> collectionTerminals();
    // Every terminal, by machine number.
    QList<TerminalRow> allTerminals();

    // A new TCP/IP terminal of staff attendance, under the operator.
    static TerminalRow newTerminal(const QString &administrator, const QString &hotelId);
    // The link mode's fields as a newly chosen link mode has them: TCP/IP
    // at 192.168.1.201 port 4370, serial on COM1 at 115200.
    static void applyLinkModeDefaults(TerminalRow &row, const QString &linkMode);

    // The save checks: a machine number that is a whole number.
    static Refusal check(const TerminalRow &row);
    // Inserts a new row (its RowID set) or writes the row; false with
    // `refusal` set when the checks fail or the row was deleted meanwhile.
    bool save(TerminalRow &row, Refusal *refusal = nullptr);
    void remove(qint64 rowId);

private:
    QList<TerminalRow> terminals(const QString &where, const QString &orderBy);

    Db &m_db;
};

// A window's connection to a terminal: the machine number its later calls
// name and the serial port, both 0 until a connection is tried.
struct TerminalConnection
{
    int machine = 0;
    int port = 0;

    // Connects to the terminal of the row. Serial: machine := MachineID,
    // port := the fourth character of ComNumber ("COM3" → 3), the device's
    // CommPort := port, then the serial connection at LinkRate. TCP/IP: the
    // connection to IPAddress at the port ComNumber, then machine := 1
    // whatever MachineID says and whatever the result. A number that does
    // not read (machine, port, baud rate, a TCP port outside 1..65535)
    // fails without a call. True when connected.
    bool connect(TimeClockDevice &device, const TerminalRow &row);
};

} // namespace lumba::hr
