/*
 * Reads and writes the KQ_Machine register of time clocks, and opens a device connection from one
 * of its rows. Each TerminalRegister query goes through terminals(), which turns every record into
 * a TerminalRow with terminalOf. save() runs check() first, then inserts or updates using
 * kTerminalColumns and terminalValues, two lists that must stay in the same order.
 * TerminalConnection::connect reads the row's link fields as numbers with wholeNumber and keeps
 * the machine number and serial port for the window's later device calls.
 */
#include "hr/TimeClockTerminals.h"
#include "core/Db.h"
#include "core/devices/TimeClock.h"

#include <QSqlRecord>

namespace lumba::hr {

namespace {

// Both the INSERT and the UPDATE bind terminalValues by position against this list, so adding or
// moving a column means changing both lists the same way.
const QStringList kTerminalColumns = {QStringLiteral("MachineID"),     QStringLiteral("MachineName"),
                                      QStringLiteral("MachineTypeID"), QStringLiteral("CaiJiTypeID"),
                                      QStringLiteral("LinkMode"),      QStringLiteral("IPAddress"),
                                      QStringLiteral("ComNumber"),     QStringLiteral("LinkRate"),
                                      QStringLiteral("Administrator"), QStringLiteral("HotelID")};

// An empty address or baud rate is stored as null, as the other link has it.
QVariant orNull(const QString &text)
{
    // Text made only of whitespace also becomes null; any other text is stored trimmed.
    return text.trimmed().isEmpty() ? QVariant() : QVariant(text.trimmed());
}

QVariantList terminalValues(const TerminalRow &t)
{
    // MachineID and ComNumber are stored trimmed, IPAddress and LinkRate go through orNull, and
    // the rest are stored as typed.
    return {t.MachineID.trimmed(), t.MachineName,   t.MachineTypeID,     t.CaiJiTypeID,
            t.LinkMode,            orNull(t.IPAddress), t.ComNumber.trimmed(), orNull(t.LinkRate),
            t.Administrator,       t.HotelID};
}

TerminalRow terminalOf(const QSqlRecord &r)
{
    using values::text;
    TerminalRow t;
    t.RowID = r.value(QStringLiteral("RowID")).toLongLong();
    t.MachineID = text(r, "MachineID");
    t.MachineName = text(r, "MachineName");
    t.MachineTypeID = text(r, "MachineTypeID");
    t.CaiJiTypeID = text(r, "CaiJiTypeID");
    t.LinkMode = text(r, "LinkMode");
    t.IPAddress = text(r, "IPAddress");
    t.ComNumber = text(r, "ComNumber");
    t.LinkRate = text(r, "LinkRate");
    t.Administrator = text(r, "Administrator");
    t.HotelID = text(r, "HotelID");
    return t;
}

// Empty when the trimmed text does not read as an int. For example, " 7 " gives 7 and "12a" gives
// nothing.
std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace

const QStringList &terminalComPorts()
{
    static const QStringList ports = {QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"),
                                      QStringLiteral("COM4")};
    return ports;
}

const QStringList &terminalBaudRates()
{
    static const QStringList rates = {QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400"),
                                      QStringLiteral("57600"), QStringLiteral("115200")};
    return rates;
}

QList<TerminalRow> TerminalRegister::terminals(const QString &where, const QString &orderBy)
{
    QList<TerminalRow> out;
    // `where` is appended directly after the table name, so it must be empty or begin with a
    // space, as the callers' strings do.
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT * FROM KQ_Machine") + where + QStringLiteral(" ORDER BY ") + orderBy))
        out.append(terminalOf(r));
    return out;
}

QList<TerminalRow> TerminalRegister::attendanceTerminals()
{
    return terminals(QStringLiteral(" WHERE CaiJiTypeID = '1'"), QStringLiteral("RowID"));
}

QList<TerminalRow> TerminalRegister::collectionTerminals()
{
    return terminals(QStringLiteral(" WHERE MachineTypeID = 'ZWJ' AND CaiJiTypeID = '1'"), QStringLiteral("RowID"));
}

QList<TerminalRow> TerminalRegister::allTerminals()
{
    // Unlike the two filtered lists, rows with the same MachineID are ordered by RowID.
    return terminals(QString(), QStringLiteral("MachineID, RowID"));
}

TerminalRow TerminalRegister::newTerminal(const QString &administrator, const QString &hotelId)
{
    TerminalRow t;
    // Starts from the TCP/IP defaults, so a new row has the default address and port and an empty
    // baud rate.
    applyLinkModeDefaults(t, LinkMode::Tcp);
    t.Administrator = administrator;
    t.HotelID = hotelId;
    return t;
}

void TerminalRegister::applyLinkModeDefaults(TerminalRow &row, const QString &linkMode)
{
    row.LinkMode = linkMode;
    // Any link mode other than TCP/IP gets the serial defaults, not only the RS232/RS485 one.
    if (linkMode == LinkMode::Tcp) {
        row.IPAddress = QStringLiteral("192.168.1.201");
        row.ComNumber = QStringLiteral("4370");
        row.LinkRate.clear();
    } else {
        row.IPAddress.clear();
        row.ComNumber = QStringLiteral("COM1");
        row.LinkRate = QStringLiteral("115200");
    }
}

Refusal TerminalRegister::check(const TerminalRow &row)
{
    if (row.MachineID.trimmed().isEmpty())
        return {QStringLiteral("请输入机号!")};
    // Reached only with non-blank text, so this refusal means the machine number does not read as
    // an int.
    if (!wholeNumber(row.MachineID))
        return {QStringLiteral("机号不是有效数值,请重新输入!")};
    return {};
}

bool TerminalRegister::save(TerminalRow &row, Refusal *refusal)
{
    if (refusedBy(check(row), refusal))
        return false;
    // A RowID of 0 means the row was never stored. The insert writes the returned RowID back into
    // the caller's row and starts both flags at 'n'.
    if (row.RowID == 0) {
        row.RowID = m_db.scalar(QStringLiteral("INSERT INTO KQ_Machine (") + kTerminalColumns.join(QStringLiteral(", "))
                                    + QStringLiteral(", isTransfer, isBackup) VALUES (")
                                    + QStringLiteral("?, ").repeated(kTerminalColumns.size())
                                    + QStringLiteral("'n', 'n') RETURNING RowID"),
                                terminalValues(row))
                        .toLongLong();
        return true;
    }
    // A terminal deleted meanwhile on another workstation is not made again.
    if (m_db.execAffected(QStringLiteral("UPDATE KQ_Machine SET ") + assignmentsOf(kTerminalColumns)
                              + QStringLiteral(", isTransfer = 'n', isBackup = 'n' WHERE RowID = ?"),
                          terminalValues(row) + QVariantList{row.RowID})
        == 1)
        return true;
    // Reached when the update changed anything other than exactly one row, which includes the case
    // of the row having been deleted.
    refusedBy({QStringLiteral("保存失败!")}, refusal);
    return false;
}

void TerminalRegister::remove(qint64 rowId)
{
    m_db.exec(QStringLiteral("DELETE FROM KQ_Machine WHERE RowID = ?"), {rowId});
}

bool TerminalConnection::connect(TimeClockDevice &device, const TerminalRow &row)
{
    // The mode is trimmed before comparing, and every mode other than TCP/IP takes the serial
    // path.
    if (row.LinkMode.trimmed() != LinkMode::Tcp) {
        const auto number = wholeNumber(row.MachineID);
        machine = number.value_or(0);
        const QString com = row.ComNumber.trimmed();
        // Only the single character after "COM" counts: "COM3" gives 3, "COM12" gives 1, and a
        // short text or a non-digit there gives 0.
        port = com.size() > 3 && com.at(3).isDigit() ? com.at(3).digitValue() : 0;
        // The port is set on the device before the checks below, so it changes even when the
        // connection is then refused without a call.
        device.setCommPort(port);
        const auto baud = wholeNumber(row.LinkRate);
        if (!number || port == 0 || !baud)
            return false;
        return device.TermConnectSerial(port, machine, *baud);
    }
    const auto tcpPort = wholeNumber(row.ComNumber);
    // The && chain stops before TermConnectTcp when ComNumber does not read or lies outside 1 to
    // 65535.
    const bool connected = tcpPort && *tcpPort >= 1 && *tcpPort <= 65535
                           && device.TermConnectTcp(row.IPAddress.trimmed(), *tcpPort);
    machine = 1;
    return connected;
}

} // namespace lumba::hr
