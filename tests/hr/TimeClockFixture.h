/*
 * Gives each time-clock test a simulator file in a temporary folder that lives as long as its
 * ClockRoom: the constructor builds the file from JSON, and each later change rereads the file,
 * edits one terminal and writes the whole document back. Every accessor reads the file again
 * rather than trusting the root held in memory, so changes the code under test makes to the file
 * between calls are seen. chooseSimulator then points an ini at that file, and the static helpers
 * build TerminalRow values through TerminalRegister for tests that register terminals.
 * addClockEmployees supplies the employee rows that stored punches need, and punchOf builds the
 * punch entries the file lists.
 */
#pragma once

// What the time-clock tests share: a folder of the test's own holding the
// terminal simulator's file (one TCP/IP terminal at 192.168.1.201:4370 and
// one serial terminal on COM1 at 115200 as machine 3) and the ini keys that
// choose the simulator; terminals registered as the register window does.
#include "core/Db.h"
#include "core/IniFile.h"
#include "hr/TimeClockTerminals.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace lumba::test {

// Employees the collection stores punches for: a punch is stored only under
// an employee's number.
inline void addClockEmployees(Db &db, const QStringList &numbers)
{
    // Each number gets a name made of a fixed prefix plus the number, hotel '01' and the online
    // flag 'y'; repeated numbers in the list are not filtered here.
    for (const QString &sn : numbers)
        db.exec(QStringLiteral("INSERT INTO HR_Employe (EmployeSN, EmployeName, HotelID, isOnline) VALUES (?, ?, '01', 'y')"),
                {sn, QStringLiteral("员工") + sn});
}

// One entry for a terminal's punches array, with the enroll number and time text as given and
// unchecked; 101 is the enroll number of the one user the TCP/IP terminal holds at first.
inline QJsonObject punchOf(qint64 enroll, const QString &time)
{
    return {{QStringLiteral("enroll"), enroll}, {QStringLiteral("time"), time}};
}

// Owns the temporary folder and the last root it wrote; the folder, and the simulator file in it,
// is removed when the object is destroyed.
class ClockRoom
{
public:
    ClockRoom()
    {
        // Index 0: reached by address and port, with device details, capacity figures and one
        // enrolled user, and no punches yet.
        QJsonObject tcp{{QStringLiteral("tcp"), QStringLiteral("192.168.1.201:4370")},
                        {QStringLiteral("online"), true},
                        {QStringLiteral("model"), QStringLiteral("K14")},
                        {QStringLiteral("firmware"), QStringLiteral("Ver 6.60")},
                        {QStringLiteral("serial"), QStringLiteral("SN0001")},
                        {QStringLiteral("fingerprints"), 3},
                        {QStringLiteral("capacity"),
                         QJsonObject{{QStringLiteral("users"), 1000},
                                     {QStringLiteral("records"), 50000},
                                     {QStringLiteral("fingerprints"), 1500}}},
                        {QStringLiteral("users"), QJsonArray{QJsonObject{{QStringLiteral("enroll"), 101},
                                                                         {QStringLiteral("name"), QStringLiteral("张丽")}}}},
                        {QStringLiteral("punches"), QJsonArray()}};
        // Index 1: a serial link as machine 3, with no users and no punches.
        QJsonObject serial{{QStringLiteral("com"), 1},     {QStringLiteral("baud"), 115200},
                           {QStringLiteral("machine"), 3}, {QStringLiteral("online"), true},
                           {QStringLiteral("users"), QJsonArray()}, {QStringLiteral("punches"), QJsonArray()}};
        // The order in this array fixes the indexes that terminal(), set(), setPunches() and
        // punchCount() take.
        m_root.insert(QStringLiteral("terminals"), QJsonArray{tcp, serial});
        // Written at once so the file exists before any test or code under test reads it.
        save();
    }

    QString dir() const { return m_dir.path(); }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString simFile() const { return m_dir.filePath(QStringLiteral("TimeClockSim.json")); }

    // The terminal as the file holds it now (0 TCP/IP, 1 serial).
    QJsonObject terminal(int i) const { return load().value(QStringLiteral("terminals")).toArray().at(i).toObject(); }
    void setTerminal(int i, const QJsonObject &t)
    {
        // Reloads first so the write keeps whatever else the file holds now, not the root this
        // object last saved.
        m_root = load();
        QJsonArray all = m_root.value(QStringLiteral("terminals")).toArray();
        // QJsonArray::replace needs i inside the array; with the two terminals written here, only
        // 0 and 1 are valid.
        all.replace(i, t);
        m_root.insert(QStringLiteral("terminals"), all);
        save();
    }
    // Changes one key of one terminal by reading it, inserting the key over any old value and
    // writing the whole file back; for example, set(1, "online", false) leaves the serial
    // terminal's other keys as they were.
    void set(int i, const QString &key, const QJsonValue &value)
    {
        QJsonObject t = terminal(i);
        t.insert(key, value);
        setTerminal(i, t);
    }
    void setPunches(int i, const QJsonArray &punches) { set(i, QStringLiteral("punches"), punches); }
    // Counted from the file; an index past the array or a terminal without punches counts 0,
    // because out-of-range and missing JSON values read as empty.
    int punchCount(int i) const { return terminal(i).value(QStringLiteral("punches")).toArray().size(); }

    // Points the ini at the simulator.
    void chooseSimulator(const IniFile &ini) const
    {
        // Both keys go under the Report section: the device kind 'sim' and the absolute path of
        // this room's file.
        ini.write(QStringLiteral("Report"), QStringLiteral("TimeClockDevice"), QStringLiteral("sim"));
        ini.write(QStringLiteral("Report"), QStringLiteral("TimeClockSimFile"), simFile());
    }

    static hr::TerminalRow tcpTerminal(const QString &machineId = QStringLiteral("5"))
    {
        // Starts from the register's new-terminal defaults for the operator and hotel '01', then
        // sets only the machine number and name.
        hr::TerminalRow t = hr::TerminalRegister::newTerminal(QStringLiteral("管理员"), QStringLiteral("01"));
        t.MachineID = machineId;
        t.MachineName = QStringLiteral("前台考勤机");
        return t;
    }
    static hr::TerminalRow serialTerminal(const QString &machineId = QStringLiteral("3"))
    {
        // Built from the TCP/IP row, so it takes the same defaults and machine number; then the
        // serial link defaults are applied and the name is changed. Its default "3" matches the
        // simulator's serial machine.
        hr::TerminalRow t = tcpTerminal(machineId);
        hr::TerminalRegister::applyLinkModeDefaults(t, hr::LinkMode::Serial);
        t.MachineName = QStringLiteral("后堂考勤机");
        return t;
    }

private:
    QJsonObject load() const
    {
        QFile f(simFile());
        // A missing or unreadable file gives an empty object, and then every accessor sees no
        // terminals.
        return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
    }
    void save() const
    {
        QFile f(simFile());
        // Truncate keeps a shorter document from leaving a tail of the old one; a failed open
        // writes nothing and is not reported.
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(QJsonDocument(m_root).toJson());
    }

    // Declared before m_root; its path stays fixed for the object's life, and the constructor's
    // save writes into it.
    QTemporaryDir m_dir;
    QJsonObject m_root;
};

} // namespace lumba::test
