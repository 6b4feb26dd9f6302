/*
 * Picks the time-clock device named in the ini file and implements a simulator whose terminals
 * live in a JSON file read and written through CardSimulatorFile. A connect call searches the file
 * for a matching online terminal and remembers the Link. Every later call goes through
 * connected(), which reloads the file and finds that terminal again, so edits made while the
 * program runs take effect at once. Changing calls edit the found terminal object, and
 * saveTerminal writes the whole file back. TermLoadPunches must come before TermNextPunch, which
 * only walks the snapshot it took, and a card set by TermSetCard goes into every later user write.
 */
#include "core/devices/TimeClockSimulator.h"
#include "core/Clock.h"
#include "core/IniFile.h"
#include "core/devices/CardSimulator.h"

#include <QDir>
#include <QJsonArray>
#include <optional>

namespace lumba {

namespace {

// Key of the array of terminals in the file's root object.
const QString kSimTerminals = QStringLiteral("terminals");

// Every connection fails where this computer has no terminal device.
class NoTimeClock : public TimeClockDevice
{
public:
    bool TermConnectSerial(int, int, int) override { return false; }
    bool TermConnectTcp(const QString &, int) override { return false; }
    bool TermLoadPunches(int) override { return false; }
    bool TermNextPunch(int, qint64 *, int *, int *, QString *) override { return false; }
    bool TermClearPunches(int) override { return false; }
    bool TermClearAll(int) override { return false; }
    bool TermSyncClock(int) override { return false; }
    bool TermReboot(int) override { return false; }
    bool TermStatus(int, int, int *) override { return false; }
    bool TermModel(int, QString *) override { return false; }
    bool TermFirmware(int, QString *) override { return false; }
    bool TermSerialNo(int, QString *) override { return false; }
    // TermSetCard has no result to report, so it simply does nothing.
    void TermSetCard(int, qint64) override {}
    bool TermWriteUser(int, qint64, const QString &, const QString &, int, bool) override { return false; }
};

bool terminalOnline(const QJsonObject &terminal)
{
    // toBool(true) returns its default for a missing or non-boolean value, so only an explicit
    // false takes a terminal off line.
    return terminal.value(QStringLiteral("online")).toBool(true);
}

int terminalListSize(const QJsonObject &terminal, const char *key)
{
    // A missing key or a non-array value gives an empty array, so the count is 0 rather than a
    // failure.
    return terminal.value(QLatin1String(key)).toArray().size();
}

} // namespace

QString timeClockSimulatorPath(const IniFile &ini, const QString &baseDir)
{
    // A missing or blank setting falls back to TimeClockSim.json, and a relative name is resolved
    // against baseDir, while QDir keeps an absolute name as it is.
    QString file = ini.read(QStringLiteral("Report"), QStringLiteral("TimeClockSimFile")).trimmed();
    if (file.isEmpty())
        file = QStringLiteral("TimeClockSim.json");
    return QDir(baseDir).absoluteFilePath(file);
}

std::unique_ptr<TimeClockDevice> createTimeClock(const IniFile &ini, const QString &baseDir, const Clock &clock)
{
    // The value is trimmed and lower-cased, so " SIM " also picks the simulator; anything else,
    // including a missing key, gives a device whose every call fails.
    const QString kind = ini.read(QStringLiteral("Report"), QStringLiteral("TimeClockDevice")).trimmed().toLower();
    if (kind == QLatin1String("sim"))
        return std::make_unique<TimeClockSimulator>(timeClockSimulatorPath(ini, baseDir), clock);
    return std::make_unique<NoTimeClock>();
}

// Returns the index of the first online terminal that matches, or -1. TCP/IP compares the trimmed
// "tcp" text with "ip:port" exactly. Serial needs a "com" key, and com, baud and machine must be
// equal; a missing baud or machine reads as 0.
int TimeClockSimulator::findTerminal(const QJsonObject &root, const Link &link) const
{
    const QJsonArray terminals = root.value(kSimTerminals).toArray();
    for (int i = 0; i < terminals.size(); ++i) {
        const QJsonObject t = terminals.at(i).toObject();
        if (!terminalOnline(t))
            continue;
        if (link.tcp) {
            if (t.value(QStringLiteral("tcp")).toString().trimmed() == link.address)
                return i;
        } else if (t.contains(QStringLiteral("com")) && t.value(QStringLiteral("com")).toInt() == link.com
                   && t.value(QStringLiteral("baud")).toInt() == link.baud
                   && t.value(QStringLiteral("machine")).toInt() == link.machine) {
            return i;
        }
    }
    return -1;
}

TimeClockSimulator::Found TimeClockSimulator::connected(int machine) const
{
    Found f;
    // Without a link, or with a machine number other than the link's own (always 1 over TCP/IP),
    // index stays -1 and nothing is loaded.
    if (!m_linked || machine != (m_link.tcp ? 1 : m_link.machine))
        return f;
    // The file is reloaded on every call, so a terminal removed or set off line since the connect
    // now yields index -1.
    f.root = CardSimulatorFile(m_file).load();
    f.index = findTerminal(f.root, m_link);
    if (f.index >= 0)
        f.terminal = f.root.value(kSimTerminals).toArray().at(f.index).toObject();
    return f;
}

// Callers pass only a Found with index >= 0. The index came from the same load as root, so it
// still points at the same terminal. The result is the file save's own result.
bool TimeClockSimulator::saveTerminal(Found &found)
{
    QJsonArray terminals = found.root.value(kSimTerminals).toArray();
    terminals.replace(found.index, found.terminal);
    found.root.insert(kSimTerminals, terminals);
    return CardSimulatorFile(m_file).save(found.root);
}

bool TimeClockSimulator::TermConnectSerial(int port, int machine, int baudRate)
{
    // A serial link leaves the address empty; the machine number is kept to check later calls.
    const Link link{false, QString(), port, baudRate, machine};
    // A failed connect clears m_linked and so drops any earlier connection, although m_link keeps
    // the old values.
    m_linked = findTerminal(CardSimulatorFile(m_file).load(), link) >= 0;
    if (m_linked)
        m_link = link;
    return m_linked;
}

bool TimeClockSimulator::TermConnectTcp(const QString &ipAddress, int tcpPort)
{
    // The trimmed address and the port number are joined with ':' into the same form as the file's
    // "tcp" text.
    const Link link{true, ipAddress.trimmed() + QLatin1Char(':') + QString::number(tcpPort)};
    m_linked = findTerminal(CardSimulatorFile(m_file).load(), link) >= 0;
    if (m_linked)
        m_link = link;
    return m_linked;
}

bool TimeClockSimulator::TermLoadPunches(int machine)
{
    const Found f = connected(machine);
    // The buffer and cursor are reset before the check, so a failed load leaves nothing for
    // TermNextPunch to hand out.
    m_loaded.clear();
    m_next = 0;
    if (f.index < 0)
        return false;
    for (const QJsonValue &v : f.terminal.value(QStringLiteral("punches")).toArray()) {
        const QJsonObject p = v.toObject();
        // A missing enroll reads as 0 and a missing time as an empty text; later edits to the file
        // are not seen until the next load.
        m_loaded.append({p.value(QStringLiteral("enroll")).toInteger(), p.value(QStringLiteral("time")).toString()});
    }
    return true;
}

bool TimeClockSimulator::TermNextPunch(int machine, qint64 *enrollNumber, int *verifyMode, int *inOutMode,
                                       QString *dateTime)
{
    // The file is not reloaded here: only the link and machine number are checked, and false once
    // the snapshot is used up marks the end of the punches.
    if (!m_linked || machine != (m_link.tcp ? 1 : m_link.machine) || m_next >= m_loaded.size())
        return false;
    const auto &[enroll, time] = m_loaded.at(m_next++);
    *enrollNumber = enroll;
    *verifyMode = 1;
    *inOutMode = 0;
    *dateTime = time;
    return true;
}

bool TimeClockSimulator::TermClearPunches(int machine)
{
    Found f = connected(machine);
    if (f.index < 0)
        return false;
    // Only the file's punches are emptied; a snapshot already taken by TermLoadPunches is left as
    // it was.
    f.terminal.insert(QStringLiteral("punches"), QJsonArray());
    return saveTerminal(f);
}

bool TimeClockSimulator::TermClearAll(int machine)
{
    Found f = connected(machine);
    if (f.index < 0)
        return false;
    f.terminal.insert(QStringLiteral("punches"), QJsonArray());
    f.terminal.insert(QStringLiteral("users"), QJsonArray());
    // Users, punches and the fingerprint count are reset, while model, firmware, serial, capacity
    // and the other keys stay.
    f.terminal.insert(QStringLiteral("fingerprints"), 0);
    return saveTerminal(f);
}

bool TimeClockSimulator::TermSyncClock(int machine)
{
    Found f = connected(machine);
    if (f.index < 0)
        return false;
    // The time comes from the injected Clock, so a test with a fixed clock gets a predictable
    // text.
    f.terminal.insert(QStringLiteral("clock"), m_clock.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    return saveTerminal(f);
}

bool TimeClockSimulator::TermReboot(int machine)
{
    Found f = connected(machine);
    if (f.index < 0)
        return false;
    // A missing or non-numeric count starts from 0, so the first restart stores 1.
    f.terminal.insert(QStringLiteral("reboots"), f.terminal.value(QStringLiteral("reboots")).toInt() + 1);
    return saveTerminal(f);
}

bool TimeClockSimulator::TermStatus(int machine, int index, int *value)
{
    const Found f = connected(machine);
    if (f.index < 0)
        return false;
    // A missing "capacity" gives an empty object, so every capacity query then fails.
    const QJsonObject capacity = f.terminal.value(QStringLiteral("capacity")).toObject();
    auto capacityOf = [&](const char *key) -> std::optional<int> {
        const QJsonValue v = capacity.value(QLatin1String(key));
        // Only a number counts; a missing or text value gives nullopt, so TermStatus returns false
        // instead of reporting 0.
        return v.isDouble() ? std::optional<int>(v.toInt()) : std::nullopt;
    };
    std::optional<int> read;
    switch (index) {
    case TermStatusIndex::Users:
        // User and record counts always succeed, giving 0 when the list is missing.
        read = terminalListSize(f.terminal, "users");
        break;
    case TermStatusIndex::Fingerprints:
        read = f.terminal.value(QStringLiteral("fingerprints")).toInt();
        break;
    case TermStatusIndex::Records:
        read = terminalListSize(f.terminal, "punches");
        break;
    case TermStatusIndex::FingerprintCapacity:
        read = capacityOf("fingerprints");
        break;
    case TermStatusIndex::UserCapacity:
        read = capacityOf("users");
        break;
    case TermStatusIndex::RecordCapacity:
        read = capacityOf("records");
        break;
    // An unknown index leaves read empty, so the call returns false and *value is untouched.
    default:
        break;
    }
    if (!read)
        return false;
    *value = *read;
    return true;
}

bool TimeClockSimulator::readText(int machine, const char *key, QString *text) const
{
    const Found f = connected(machine);
    // When the terminal is not found its object is empty and v is undefined, so the next test
    // covers both cases.
    const QJsonValue v = f.terminal.value(QLatin1String(key));
    // A value that is not a string also fails, leaving *text unchanged.
    if (f.index < 0 || !v.isString())
        return false;
    *text = v.toString();
    return true;
}

bool TimeClockSimulator::TermModel(int machine, QString *text)
{
    return readText(machine, "model", text);
}

bool TimeClockSimulator::TermFirmware(int machine, QString *text)
{
    return readText(machine, "firmware", text);
}

bool TimeClockSimulator::TermSerialNo(int machine, QString *text)
{
    return readText(machine, "serial", text);
}

void TimeClockSimulator::TermSetCard(int, qint64 cardNumber)
{
    // Nothing in this class resets m_hasCard, so the card goes with every later user write until
    // another TermSetCard replaces the number.
    m_hasCard = true;
    m_card = cardNumber;
}

bool TimeClockSimulator::TermWriteUser(int machine, qint64 enrollNumber, const QString &name, const QString &password,
                                       int privilege, bool enabled)
{
    Found f = connected(machine);
    if (f.index < 0)
        return false;
    QJsonObject user{{QStringLiteral("enroll"), enrollNumber},
                     {QStringLiteral("name"), name},
                     {QStringLiteral("privilege"), privilege},
                     {QStringLiteral("enabled"), enabled}};
    // The password key is stored only when a password is given.
    if (!password.isEmpty())
        user.insert(QStringLiteral("password"), password);
    if (m_hasCard)
        user.insert(QStringLiteral("card"), m_card);
    // A user of that number is written over, as the terminal does.
    QJsonArray users = f.terminal.value(QStringLiteral("users")).toArray();
    // The loop keeps the last match, so with duplicate enroll numbers in the file only the last
    // one is replaced.
    int at = -1;
    for (int i = 0; i < users.size(); ++i)
        if (users.at(i).toObject().value(QStringLiteral("enroll")).toInteger() == enrollNumber)
            at = i;
    if (at < 0)
        users.append(user);
    else
        users.replace(at, user);
    f.terminal.insert(QStringLiteral("users"), users);
    return saveTerminal(f);
}

} // namespace lumba
