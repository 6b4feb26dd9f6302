// The time clocks behind the simulator: the connection rule, the terminal
// commands, the register; and punch collection: the file's name and lines,
// the import that stores every punch once (also from two workstations at
// the same moment), error.Log, keeping or deleting the file, clearing the
// terminal, and a database failure that leaves file and terminal alone.
#include "core/Clock.h"
#include "core/devices/TimeClockSimulator.h"
#include "hr/PunchCollection.h"
#include "hr/PunchTime.h"
#include "tests/hr/HrBillFixture.h"
#include "tests/hr/TimeClockFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QTest>

using namespace lumba;
using namespace lumba::hr;
using namespace lumba::test;

namespace {

// Reads the whole file as UTF-8. A file that cannot be opened, whether missing or a folder in its
// place, gives an empty QString, so a comparison with QString() cannot tell a missing file from an
// empty one.
QString fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Lists every KQ_HistoryLog row as "machine,employee,time,hotel", for example "1,0007,2024-03-05
// 08:29:31,01". Rows are sorted by time, then employee, then machine, so the comparisons do not
// depend on the order the import inserted them in.
QStringList storedPunches(Db &db)
{
    QStringList out;
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT MachineNo, EmployeSN, SKDateTime, HotelID FROM KQ_HistoryLog "
                                                      "ORDER BY SKDateTime, EmployeSN, MachineNo")))
        out << QStringList{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString()}.join(
            QLatin1Char(','));
    return out;
}

// A run of the collection on the connected terminal, its memo lines kept.
struct CollectionRun
{
    // The callback captures this, so memo lines always go to the object that was constructed.
    // Tests that must react to events replace run.onEvent themselves, and they keep appending to
    // memo.
    CollectionRun(Db &db, TimeClockDevice &device, const Clock &clock) : run(db, device, clock)
    {
        run.onEvent = [this](const PunchEvent &e) { memo << punchEventText(e); };
    }
    // Clears memo first, so the memo holds only this run's lines. When collect returns false, the
    // reason is left in refusal.
    bool collect(const TerminalRow &terminal, int machine, const AttendanceRulesRow &rules)
    {
        memo.clear();
        // "01" is the hotel ID that storedPunches shows as the last field of each stored punch.
        // The current directory is handed over as the fallback folder.
        return run.collect(&terminal, machine, rules, QStringLiteral("01"), QDir::currentPath(), &refusal);
    }

    // The collection under test. Its onEvent is public, and several tests swap it to act in the
    // middle of a run.
    PunchCollection run;
    // The text of each PunchEvent of the last collect, in the order the events came.
    QStringList memo;
    Refusal refusal;
};

// Attendance rules with only the backup folder set. Every other field keeps the defaults of
// AttendanceRulesRow, which the tests change one at a time (IsClear, IsDataBack, errChul).
AttendanceRulesRow rulesIn(const QString &folder)
{
    AttendanceRulesRow r;
    r.BackFilePath = folder;
    return r;
}

// A store and the simulator's terminal (0 TCP/IP as machine "5", 1 serial
// as machine "3") holding the punches, connected, with the rules of the
// default row collecting into the room's folder.
struct CollectionDesk
{
    // Members are built in declaration order, not in the order of this list: store, room, device,
    // terminal, connection, rules, run. rulesIn(room.dir()) therefore sees a room that is already
    // built.
    CollectionDesk(int which, const QJsonArray &punches)
        : terminal(which == 0 ? ClockRoom::tcpTerminal() : ClockRoom::serialTerminal()), rules(rulesIn(room.dir()))
    {
        // The punches are written into the simulator's file before connecting. Employee "0007" is
        // added so that punches with enrol number 7 have an employee to be stored under.
        room.setPunches(which, punches);
        addClockEmployees(store.db(), {QStringLiteral("0007")});
        // A terminal that does not connect aborts the whole test process instead of failing one
        // test.
        if (!connection.connect(device, terminal))
            qFatal("the simulated terminal did not connect");
    }
    Db &db() { return store.db(); }
    // Uses the machine number the connection settled on. In the connection table that is 1 for the
    // TCP/IP terminal and 3 for the serial one, and the memo shows those numbers as the first
    // field of each line.
    bool collect() { return run.collect(terminal, connection.machine, rules); }

    HrTestStore store;
    ClockRoom room;
    // Declared after store and room because it needs the simulator file path and the store's clock
    // when it is built.
    TimeClockSimulator device{room.simFile(), store.ws.clock};
    TerminalRow terminal;
    TerminalConnection connection;
    // Tests change these rules between runs. collect reads them on every call, so a change applies
    // to the next run.
    AttendanceRulesRow rules;
    // Holds references to store.db() and device, so it must stay declared after both.
    CollectionRun run{store.db(), device, store.ws.clock};
};

// Lines "machine,enrol,time" of a file to import.
void writeLines(const QString &path, const QStringList &lines)
{
    // Truncates the file and ends each line with CRLF. An empty list still creates an empty file,
    // which collectFileNames uses to mark a name as taken. A failed QVERIFY here only returns from
    // this helper.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QString &l : lines)
        f.write(l.toUtf8() + "\r\n");
}

} // namespace

class TestTimeClock : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function.
    void init() { LUMBA_REQUIRE_DB(); }

    // Only "yyyy-MM-dd HH:mm" and "yyyy-MM-dd HH:mm:ss" read. A missing time, an unpadded month,
    // slashes, a trailing blank, 30 February, hour 24 and free text all fail.
    void punchTimesThatRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reads");
        QTest::newRow("seconds") << "2026-12-07 08:29:31" << true;
        QTest::newRow("minutes") << "2026-12-07 08:29" << true;
        QTest::newRow("no time") << "2026-12-07" << false;
        QTest::newRow("one-digit month") << "2026-1-07 08:29" << false;
        QTest::newRow("slashes") << "2026/12/07 08:29" << false;
        QTest::newRow("blank after") << "2026-12-07 08:29 " << false;
        QTest::newRow("no such day") << "2026-02-30 08:29" << false;
        QTest::newRow("hour 24") << "2026-12-07 24:00" << false;
        QTest::newRow("words") << "not a date" << false;
    }

    void punchTimesThatRead()
    {
        QFETCH(QString, text);
        QFETCH(bool, reads);
        // The result of readPunchTime converts to bool. When it holds a time, only its date is
        // checked, and every row that reads has 7 December 2026.
        QCOMPARE(bool(readPunchTime(text)), reads);
        if (reads)
            QCOMPARE(readPunchTime(text)->date, QDate(2026, 12, 7));
    }

    // The connection rule on the register's row.
    void connection_data()
    {
        // The simulator file in each row holds terminal 0, terminal 1 and a copy of terminal 0 at
        // 192.168.1.202. "machine" and "comPort" are what the connection and the device report
        // afterwards, whether or not the connection succeeded.
        QTest::addColumn<QString>("linkMode");
        QTest::addColumn<QString>("machineId");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("baud");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("machine");
        QTest::addColumn<int>("comPort");
        const QString tcp = LinkMode::Tcp, serial = LinkMode::Serial, ip = QStringLiteral("192.168.1.201");
        // For TCP/IP rows the expected machine is 1 whatever MachineID says, and comPort stays 0.
        // Only the address and port decide: 4371, "43a0" and 70000 fail, while the second
        // terminal's address connects.
        QTest::newRow("tcp is machine 1") << tcp << "5" << ip << "4370" << "" << true << 1 << 0;
        QTest::newRow("tcp other port") << tcp << "5" << ip << "4371" << "" << false << 1 << 0;
        QTest::newRow("tcp port 43a0") << tcp << "5" << ip << "43a0" << "" << false << 1 << 0;
        QTest::newRow("tcp port 70000") << tcp << "5" << ip << "70000" << "" << false << 1 << 0;
        QTest::newRow("tcp other address") << tcp << "5" << "192.168.1.202" << "4370" << "" << true << 1 << 0;
        // For serial rows the machine comes from MachineID and comPort from the COM name. "COM10"
        // is expected to give port 1 and to connect. COM3, machine 4 and baud 9600 do not match
        // the simulated terminal, and the MachineID "x1" gives machine 0.
        QTest::newRow("COM1 machine 3") << serial << "3" << "" << "COM1" << "115200" << true << 3 << 1;
        QTest::newRow("COM10 reads as 1") << serial << "3" << "" << "COM10" << "115200" << true << 3 << 1;
        QTest::newRow("COM3") << serial << "3" << "" << "COM3" << "115200" << false << 3 << 3;
        QTest::newRow("other machine") << serial << "4" << "" << "COM1" << "115200" << false << 4 << 1;
        QTest::newRow("other baud") << serial << "3" << "" << "COM1" << "9600" << false << 3 << 1;
        QTest::newRow("machine x1") << serial << "x1" << "" << "COM1" << "115200" << false << 0 << 1;
    }

    void connection()
    {
        QFETCH(QString, linkMode);
        QFETCH(QString, machineId);
        QFETCH(QString, address);
        QFETCH(QString, port);
        QFETCH(QString, baud);
        QFETCH(bool, connected);
        QFETCH(int, machine);
        QFETCH(int, comPort);
        ClockRoom room;
        // A second TCP/IP terminal, on another address.
        QJsonObject other = room.terminal(0);
        other.insert(QStringLiteral("tcp"), QStringLiteral("192.168.1.202:4370"));
        QJsonObject root{{QStringLiteral("terminals"), QJsonArray{room.terminal(0), room.terminal(1), other}}};
        {
            // The block closes the file before the simulator is built on it, so the simulator
            // reads the complete JSON.
            QFile f(room.simFile());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QJsonDocument(root).toJson());
        }
        FixedClock clock;
        TimeClockSimulator device(room.simFile(), clock);
        // Starts from the registered TCP/IP row and overwrites the link fields, so serial rows
        // keep the other fields of that row.
        TerminalRow row = ClockRoom::tcpTerminal(machineId);
        row.LinkMode = linkMode;
        row.IPAddress = address;
        row.ComNumber = port;
        row.LinkRate = baud;
        TerminalConnection c;
        QCOMPARE(c.connect(device, row), connected);
        QCOMPARE(c.machine, machine);
        QCOMPARE(device.CommPort(), comPort);
        // The port is only checked for serial rows. For TCP/IP rows, comPort is checked on the
        // device alone.
        if (linkMode == LinkMode::Serial)
            QCOMPARE(c.port, comPort);
    }

    void terminalCommandsActOnTheConnectedMachine()
    {
        ClockRoom room;
        // The fixed clock makes the time written by TermSyncClock known: 09:15:02 on 5 March 2024.
        FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 15, 2)));
        room.setPunches(1, {punchOf(7, QStringLiteral("2024-03-05 08:29:31"))});
        TimeClockSimulator device(room.simFile(), clock);
        int value = 0;
        // Before a connection: machine 0, every command fails.
        QVERIFY(!device.TermSyncClock(0));
        QVERIFY(!device.TermClearPunches(0));
        QVERIFY(!device.TermStatus(0, TermStatusIndex::Users, &value));

        TerminalConnection c;
        QVERIFY(c.connect(device, ClockRoom::serialTerminal()));
        QVERIFY(!device.TermSyncClock(1)); // not its number
        QVERIFY(device.TermSyncClock(3));
        QCOMPARE(room.terminal(1).value(QStringLiteral("clock")).toString(), QStringLiteral("2024-03-05 09:15:02"));
        // The && runs the second reboot only if the first succeeded. The terminal's "reboots"
        // counter must then read 2.
        QVERIFY(device.TermReboot(3) && device.TermReboot(3));
        QCOMPARE(room.terminal(1).value(QStringLiteral("reboots")).toInt(), 2);
        // The Records status counts the terminal's punches, and the single punch set up above
        // gives 1.
        QVERIFY(device.TermStatus(3, TermStatusIndex::Records, &value));
        QCOMPARE(value, 1);
        // A counter the file does not give is not read.
        QVERIFY(!device.TermStatus(3, TermStatusIndex::RecordCapacity, &value));
        QString text;
        // TermModel fails as well, as this terminal's entry gives no model text.
        QVERIFY(!device.TermModel(3, &text));

        // Taken off line by hand while connected: commands fail until it is back.
        room.set(1, QStringLiteral("online"), false);
        QVERIFY(!device.TermClearPunches(3));
        QCOMPARE(room.punchCount(1), 1);
        // Connecting also fails while the terminal is offline.
        QVERIFY(!c.connect(device, ClockRoom::serialTerminal()));
        room.set(1, QStringLiteral("online"), true);
        QVERIFY(!device.TermClearPunches(3)); // the connection was lost
        // Only after a fresh connect do commands reach the terminal again. Its single punch is
        // then removed.
        QVERIFY(c.connect(device, ClockRoom::serialTerminal()));
        QVERIFY(device.TermClearPunches(3));
        QCOMPARE(room.punchCount(1), 0);

        // A user with the card set before, written over by number.
        QVERIFY(c.connect(device, ClockRoom::tcpTerminal()));
        // The card set beforehand ends up on the user written next. The "users" array holds that
        // one user with card 123456.
        device.TermSetCard(0, 123456);
        QVERIFY(device.TermWriteUser(1, 101, QStringLiteral("张丽"), QString(), 0, true));
        const QJsonArray users = room.terminal(0).value(QStringLiteral("users")).toArray();
        QCOMPARE(users.size(), 1);
        QCOMPARE(users.at(0).toObject().value(QStringLiteral("card")).toInteger(), 123456);
        // TermClearAll empties the users. UserCapacity still answers 1000 from the simulator.
        QVERIFY(device.TermClearAll(1));
        QVERIFY(device.TermStatus(1, TermStatusIndex::Users, &value));
        QCOMPARE(value, 0);
        QVERIFY(device.TermStatus(1, TermStatusIndex::UserCapacity, &value));
        QCOMPARE(value, 1000);

        // Without a simulator chosen in the ini no connection is made.
        IniFile ini(room.path(QStringLiteral("Quilbet.ini")));
        // With no simulator chosen in Quilbet.ini, no time clock connects. Once chooseSimulator
        // has written the choice, a connection is made even with "/nowhere" as the folder
        // argument.
        QVERIFY(!TerminalConnection().connect(*createTimeClock(ini, room.dir(), clock), ClockRoom::tcpTerminal()));
        room.chooseSimulator(ini);
        QVERIFY(TerminalConnection().connect(*createTimeClock(ini, QStringLiteral("/nowhere"), clock), ClockRoom::tcpTerminal()));
    }

    void registerKeepsTheLinkModesFields()
    {
        HrTestStore store;
        Db &db = store.db();
        TerminalRegister reg(db);
        // The MachineID " 5 " has blanks around it, and the saved row holds "5".
        TerminalRow t = ClockRoom::tcpTerminal(QStringLiteral(" 5 "));
        // The four fields joined pin the defaults of the registered TCP/IP row in one comparison.
        QCOMPARE(t.MachineTypeID + t.CaiJiTypeID + t.ComNumber + t.IPAddress, QStringLiteral("ZWJ14370192.168.1.201"));
        QVERIFY(reg.save(t));
        // The first save assigns RowID, and later saves of t update that same row. The LinkRate
        // query below has no WHERE and relies on this row being the only one at that point.
        QVERIFY(t.RowID > 0);
        // Switching to serial sets COM1 and 115200 and leaves IPAddress NULL. Switching back to
        // TCP/IP makes LinkRate NULL.
        TerminalRegister::applyLinkModeDefaults(t, LinkMode::Serial);
        QVERIFY(reg.save(t));
        const auto r = db.row(QStringLiteral("SELECT MachineID, LinkMode, IPAddress, ComNumber, LinkRate, Administrator, HotelID "
                                             "FROM KQ_Machine WHERE RowID = ?"),
                              {t.RowID});
        QCOMPARE(r->value(0).toString(), QStringLiteral("5"));
        QCOMPARE(r->value(1).toString(), LinkMode::Serial);
        QVERIFY(r->value(2).isNull());
        QCOMPARE(r->value(3).toString(), QStringLiteral("COM1"));
        QCOMPARE(r->value(4).toString(), QStringLiteral("115200"));
        // Administrator and HotelID are filled in by the register, and the test checks them
        // joined.
        QCOMPARE(r->value(5).toString() + r->value(6).toString(), QStringLiteral("管理员01"));
        TerminalRegister::applyLinkModeDefaults(t, LinkMode::Tcp);
        QVERIFY(reg.save(t));
        QVERIFY(db.scalar(QStringLiteral("SELECT LinkRate FROM KQ_Machine")).isNull());

        // An empty MachineID asks for a number. "x1" and "1.5" are refused as not a valid number.
        for (const QString &bad : {QStringLiteral(""), QStringLiteral("x1"), QStringLiteral("1.5")}) {
            TerminalRow b = ClockRoom::tcpTerminal(bad);
            Refusal refusal;
            QVERIFY(!reg.save(b, &refusal));
            QCOMPARE(refusal.text, bad.isEmpty() ? QStringLiteral("请输入机号!") : QStringLiteral("机号不是有效数值,请重新输入!"));
        }
        // Another use is registered but not listed for attendance.
        TerminalRow meals = ClockRoom::tcpTerminal(QStringLiteral("9"));
        // A CaiJiTypeID of "3" is registered and appears in allTerminals, but not among the
        // attendance or collection terminals.
        meals.CaiJiTypeID = QStringLiteral("3");
        QVERIFY(reg.save(meals));
        QCOMPARE(reg.attendanceTerminals().size(), 1);
        QCOMPARE(reg.collectionTerminals().size(), 1);
        QCOMPARE(reg.allTerminals().size(), 2);
        // After the remove, t still carries its RowID. Saving it again is refused with 保存失败! and
        // the deleted row is not created again.
        reg.remove(t.RowID);
        QCOMPARE(reg.attendanceTerminals().size(), 0);
        // A terminal deleted meanwhile is not saved again.
        Refusal refusal;
        QVERIFY(!reg.save(t, &refusal));
        QCOMPARE(refusal.text, QStringLiteral("保存失败!"));
    }

    void enrollNumbers_data()
    {
        // The number is padded with zeros up to length and never cut. 7 of 5 gives "00007", and
        // 1234567 stays as it is.
        QTest::addColumn<qint64>("number");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("text");
        QTest::newRow("7 padded") << qint64(7) << 5 << "00007";
        QTest::newRow("1234567 whole, never cut") << qint64(1234567) << 5 << "1234567";
        QTest::newRow("12345 unchanged") << qint64(12345) << 5 << "12345";
        QTest::newRow("101 of 4") << qint64(101) << 4 << "0101";
    }

    void enrollNumbers()
    {
        QFETCH(qint64, number);
        QFETCH(int, length);
        QFETCH(QString, text);
        QCOMPARE(FormatEnrollNumber(number, length), text);
    }

    // "@" stands for the test's folder, "." for the current directory.
    void collectFileNames_data()
    {
        // In these rows, means "0" gives a day file yyyyMMdd.txt. "1" gives a run file that adds
        // 1, 2 and so on past names already taken. "2" adds "-" and the machine in upper-case hex:
        // 10 gives 0A, 1 gives 01, 300 gives 12C.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("means");
        QTest::addColumn<int>("machine");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("file");
        QTest::newRow("day file") << "@" << "0" << 3 << QStringList{} << "@/20240305.txt";
        QTest::newRow("day file, folder with separator") << "@/" << "0" << 3 << QStringList{} << "@/20240305.txt";
        QTest::newRow("run file, first") << "@" << "1" << 3 << QStringList{} << "@/20240305.txt";
        QTest::newRow("run file, third") << "@" << "1" << 3 << QStringList{"20240305.txt", "202403051.txt"}
                                         << "@/202403052.txt";
        QTest::newRow("terminal 10") << "@" << "2" << 10 << QStringList{} << "@/20240305-0A.txt";
        QTest::newRow("terminal 1") << "@" << "2" << 1 << QStringList{} << "@/20240305-01.txt";
        QTest::newRow("terminal 300") << "@" << "2" << 300 << QStringList{} << "@/20240305-12C.txt";
        // A path that names a file is used as it is for means 0 and 2. Under means 1 it only gets
        // a counter, punch1.txt, when punch.txt already exists.
        QTest::newRow("named file a day") << "@/punch.txt" << "0" << 3 << QStringList{} << "@/punch.txt";
        QTest::newRow("named file every terminal") << "@/punch.txt" << "2" << 10 << QStringList{} << "@/punch.txt";
        QTest::newRow("named file a run") << "@/punch.txt" << "1" << 3 << QStringList{"punch.txt"} << "@/punch1.txt";
        // An empty or relative path resolves against the directory argument, which "." stands for.
        QTest::newRow("empty path") << "" << "0" << 3 << QStringList{} << "./20240305.txt";
        QTest::newRow("relative name") << "punch.txt" << "0" << 3 << QStringList{} << "./punch.txt";
    }

    // dir is the collection folder. current stands for the working directory, which is passed to
    // GetCollectFileName explicitly.
    void collectFileNames()
    {
        QFETCH(QString, path);
        QFETCH(QString, means);
        QFETCH(int, machine);
        QFETCH(QStringList, existing);
        QFETCH(QString, file);
        QTemporaryDir dir;
        QTemporaryDir current;
        // Each name already taken is created as an empty file, so run numbering has to skip past
        // it.
        for (const QString &name : existing)
            writeLines(dir.filePath(name), {});
        auto expand = [&](QString s) {
            if (s.startsWith(QLatin1Char('@')))
                return dir.path() + s.mid(1);
            if (s.startsWith(QLatin1String("./")))
                return current.path() + s.mid(1);
            return s;
        };
        AttendanceRulesRow rules = rulesIn(expand(path));
        rules.BackFileMeans = means;
        QCOMPARE(GetCollectFileName(rules, machine, QDate(2024, 3, 5), current.path()), expand(file));
    }

    // Three punches, one unreadable. The memo goes through reading the terminal, one line per
    // record, the error.Log notice, the file written, the counts, the import of each good line,
    // the backup and finally the clear.
    void collectionRunInFull()
    {
        // Enrol number 7 is written as "0007" and 101 as "0101", padded to four digits with the
        // machine number 1 in front.
        CollectionDesk desk(0, {punchOf(7, QStringLiteral("2024-03-05 08:29:31")), punchOf(101, QStringLiteral("2024-03-05 08:31")),
                                punchOf(7, QStringLiteral("not a date"))});
        QVERIFY(desk.collect());
        const ClockRoom &room = desk.room;
        const QStringList &memo = desk.run.memo;
        const QString folder = room.dir() + QLatin1Char('/');
        const QString file = folder + QStringLiteral("20240305.txt");
        // Collect lines end in "成功!" with no blank before it, while import lines have one. The
        // test pins the exact text of both.
        QCOMPARE(memo, (QStringList{
                               QStringLiteral("正在获取卡钟数据..."),
                               QStringLiteral("采集第[1]条...      1,0007,2024-03-05 08:29:31成功!"),
                               QStringLiteral("采集第[2]条...      1,0101,2024-03-05 08:31成功!"),
                               QStringLiteral("采集第[3]条...      1,0007,not a date  数据格式出错!"),
                               QStringLiteral("错误数据已存入文件[") + folder + QStringLiteral("error.Log]!"),
                               QStringLiteral("5号机数据已采集到指定目录[") + file + QStringLiteral("]!"),
                               QStringLiteral("共采集数据[3]条,错误数据[1]条,成功[2]条"),
                               QStringLiteral("正在导入数据库..."),
                               QStringLiteral("导入第[1]条...      1,0007,2024-03-05 08:29:31 成功!"),
                               QStringLiteral("导入第[2]条...      1,0101,2024-03-05 08:31 成功!"),
                               QStringLiteral("5号机数据已成功备份到指定目录[") + file + QStringLiteral("]!"),
                               QStringLiteral("5号机清机成功!"),
                           }));
        // A time read without seconds stays as read in the file. error.Log holds the raw bad line
        // followed by a dashed separator line.
        QCOMPARE(fileText(file), QStringLiteral("1,0007,2024-03-05 08:29:31\r\n1,0101,2024-03-05 08:31\r\n"));
        QCOMPARE(fileText(folder + QStringLiteral("error.Log")),
                 QStringLiteral("1,0007,not a date\r\n-----error---------------------------------------------\r\n"));
        QCOMPARE(storedPunches(desk.db()), (QStringList{QStringLiteral("1,0007,2024-03-05 08:29:31,01"),
                                                 QStringLiteral("1,0101,2024-03-05 08:31,01")}));
        // The default rules clear the terminal after the import, so no punches stay on it.
        QCOMPARE(room.punchCount(0), 0);
    }

    void secondRunOfTheDayAppendsAndImportsItsOwnLines()
    {
        // Serial terminal, so each line starts with machine 3.
        CollectionDesk desk(1, {punchOf(7, QStringLiteral("2024-03-05 08:29:31"))});
        Db &db = desk.db();
        ClockRoom &room = desk.room;
        QVERIFY(desk.collect());
        // A punch gone meanwhile from the table is not the second run's to import.
        db.exec(QStringLiteral("DELETE FROM KQ_HistoryLog"));
        room.setPunches(1, {punchOf(101, QStringLiteral("2024-03-05 12:00:05"))});
        // The second run appends to the same day file. Its import starts at its own line, 导入第[2]条,
        // so the first punch deleted from the table is not stored again.
        QVERIFY(desk.collect());
        const QString file = room.path(QStringLiteral("20240305.txt"));
        QCOMPARE(fileText(file), QStringLiteral("3,0007,2024-03-05 08:29:31\r\n3,0101,2024-03-05 12:00:05\r\n"));
        QCOMPARE(storedPunches(db), QStringList{QStringLiteral("3,0101,2024-03-05 12:00:05,01")});
        QVERIFY(desk.run.memo.contains(QStringLiteral("导入第[2]条...      3,0101,2024-03-05 12:00:05 成功!")));

        // Without the backup the whole day file goes, earlier runs' lines and all.
        desk.rules.IsDataBack = false;
        room.setPunches(1, {punchOf(7, QStringLiteral("2024-03-05 18:01:00"))});
        QVERIFY(desk.collect());
        // The second-to-last memo line reports the deletion, and the last line is the clear. The
        // stored punches are the second run's 12:00:05 and the third run's 18:01.
        QVERIFY(!QFile::exists(file));
        QCOMPARE(desk.run.memo.at(desk.run.memo.size() - 2), QStringLiteral("无需备份,删除[") + file + QStringLiteral("]成功!"));
        QCOMPARE(storedPunches(db).size(), 2);
    }

    void collectingTwiceWithoutClearingStoresNothingTwice()
    {
        CollectionDesk desk(0, {punchOf(7, QStringLiteral("2024-03-05 08:29:31")), punchOf(7, QStringLiteral("2024-03-05 18:02"))});
        desk.rules.IsClear = false;
        QVERIFY(desk.collect());
        QVERIFY(desk.collect());
        const QStringList &memo = desk.run.memo;
        QCOMPARE(memo.mid(6, 2), (QStringList{QStringLiteral("第[3]条...      1,0007,2024-03-05 08:29:31 数据重复,不作插入!"),
                                                 QStringLiteral("第[4]条...      1,0007,2024-03-05 18:02 数据重复,不作插入!")}));
        QCOMPARE(storedPunches(desk.db()).size(), 2);
        QCOMPARE(desk.room.punchCount(0), 2);
        // Without IsClear, the memo never reports a clear.
        QVERIFY(!memo.last().contains(QStringLiteral("清机")));
    }

    void badDateTimes_data()
    {
        // In these rows errChul "1" writes bad records to error.Log and "0" does not. clear is
        // copied into IsClear.
        QTest::addColumn<QString>("errChul");
        QTest::addColumn<bool>("clear");
        QTest::addColumn<bool>("logged");
        QTest::newRow("logged, cleared") << "1" << true << true;
        QTest::newRow("ignored, cleared") << "0" << true << false;
        QTest::newRow("logged, kept") << "1" << false << true;
    }

    // A run of nothing but bad records: none reaches the file or the
    // database; the terminal is cleared all the same when the rules say so.
    void badDateTimes()
    {
        QFETCH(QString, errChul);
        QFETCH(bool, clear);
        QFETCH(bool, logged);
        CollectionDesk desk(0, {punchOf(7, QStringLiteral("2024-03-05")), punchOf(8, QStringLiteral("2024-13-05 08:00"))});
        desk.rules.errChul = errChul;
        desk.rules.IsClear = clear;
        QVERIFY(desk.collect());
        const ClockRoom &room = desk.room;
        const QStringList &memo = desk.run.memo;
        // The day file reads as empty. fileText cannot tell whether the file is empty or was never
        // written.
        QCOMPARE(fileText(room.path(QStringLiteral("20240305.txt"))), QString());
        QCOMPARE(storedPunches(desk.db()), QStringList());
        QCOMPARE(QFile::exists(room.path(QStringLiteral("error.Log"))), logged);
        if (logged)
            QCOMPARE(fileText(room.path(QStringLiteral("error.Log"))).count(QStringLiteral("-----error-----")), 2);
        QCOMPARE(room.punchCount(0), clear ? 0 : 2);
        // With the clear, its notice comes last. Without it, the count summary is the last line,
        // and no import step appears because no record was good.
        QCOMPARE(memo.last(), clear ? QStringLiteral("5号机清机成功!") : QStringLiteral("共采集数据[2]条,错误数据[2]条,成功[0]条"));
        QVERIFY(!memo.contains(QStringLiteral("正在导入数据库...")));
    }

    void refusalsComeInOrder()
    {
        HrTestStore store;
        Db &db = store.db();
        ClockRoom room;
        TimeClockSimulator device(room.simFile(), store.ws.clock);
        CollectionRun run(db, device, store.ws.clock);
        const TerminalRow terminal = ClockRoom::tcpTerminal();
        // Called on run.run directly, because the helper takes the terminal by reference and
        // cannot pass nullptr.
        QVERIFY(!run.run.collect(nullptr, 1, rulesIn(room.dir()), QStringLiteral("01"), room.dir(), &run.refusal));
        QCOMPARE(run.refusal.text, QStringLiteral("请先登记考勤机!"));
        QVERIFY(!run.collect(terminal, 0, rulesIn(room.dir())));
        QCOMPARE(run.refusal.text, QStringLiteral("请先连接考勤机!"));
        db.exec(QStringLiteral("DELETE FROM HR_Employe"));
        // Machine 1 is given although this device was never connected. The refusal is about the
        // missing employees.
        QVERIFY(!run.collect(terminal, 1, rulesIn(room.dir())));
        QCOMPARE(run.refusal.text, QStringLiteral("未建立人事资料,请先登记人员信息!"));
        QVERIFY(run.memo.isEmpty());
        // A refused run writes neither a day file nor error.Log. Only the simulator's JSON is in
        // the folder.
        QCOMPARE(QDir(room.dir()).entryList(QDir::Files), QStringList{QStringLiteral("TimeClockSim.json")});
    }

    void databaseFailureLeavesFileAndTerminal()
    {
        CollectionDesk desk(0, {punchOf(7, QStringLiteral("2024-03-05 08:29:31")), punchOf(101, QStringLiteral("2024-03-05 08:31"))});
        Db &db = desk.db();
        // Without backup, a successful import would delete the day file. The file still holding
        // its two lines shows the run stopped before that.
        desk.rules.IsDataBack = false;
        // A punch stored before stays; the import fails whole.
        db.exec(QStringLiteral("INSERT INTO KQ_HistoryLog (MachineNo, EmployeSN, SKDateTime) VALUES ('9', '0000', 'x')"));
        // INSERTs into KQ_HistoryLog now fail. The row stored before stays, and the count of 1
        // shows neither punch went in.
        refuseWrites(db, QStringLiteral("KQ_HistoryLog"), QStringLiteral("INSERT"));
        // The DbError leaves collect as an exception, not as a refusal. The memo ends at
        // 正在导入数据库... and the terminal keeps both punches.
        QVERIFY_THROWS_EXCEPTION(DbError, desk.collect());
        QCOMPARE(desk.run.memo.last(), QStringLiteral("正在导入数据库..."));
        QCOMPARE(fileText(desk.room.path(QStringLiteral("20240305.txt"))).count(QStringLiteral("\r\n")), 2);
        QCOMPARE(desk.room.punchCount(0), 2);
        QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM KQ_HistoryLog")), 1);
    }

    void importThatCannotReadTheFileStopsTheRun_data()
    {
        QTest::addColumn<bool>("backup");
        QTest::newRow("file kept") << true;
        QTest::newRow("file deleted after an import") << false;
    }

    // The collection file cannot be read back for the import (a folder has
    // taken its place): the run stops there and says so; the file and the
    // terminal's punches stay, and the next run stores them.
    void importThatCannotReadTheFileStopsTheRun()
    {
        QFETCH(bool, backup);
        CollectionDesk desk(0, {punchOf(7, QStringLiteral("2024-03-05 08:29:31")), punchOf(101, QStringLiteral("2024-03-05 08:31"))});
        desk.rules.IsDataBack = backup;
        QStringList &memo = desk.run.memo;
        const QString file = desk.room.path(QStringLiteral("20240305.txt"));
        const QString aside = file + QStringLiteral(".aside");
        // When the Importing event comes, the file is moved aside and a folder is made under its
        // name, so the import cannot read it. The isFile check stops this from happening a second
        // time.
        desk.run.run.onEvent = [&](const PunchEvent &e) {
            memo << punchEventText(e);
            if (e.kind == PunchEvent::Kind::Importing && QFileInfo(file).isFile()) {
                QFile::rename(file, aside);
                QDir().mkdir(file);
            }
        };
        // collect still returns true. The failure shows only as the last memo line, and nothing is
        // stored or cleared.
        QVERIFY(desk.collect());
        QCOMPARE(memo.mid(memo.size() - 2),
                 (QStringList{QStringLiteral("正在导入数据库..."),
                              QStringLiteral("5号机数据导入失败,文件[") + file + QStringLiteral("]已保留,考勤机记录未清除!")}));
        QCOMPARE(storedPunches(desk.db()), QStringList());
        QCOMPARE(desk.room.punchCount(0), 2);

        QVERIFY(QDir().rmdir(file));
        QVERIFY(QFile::rename(aside, file));
        // The plain callback is put back, so the second run is not disturbed.
        desk.run.run.onEvent = [&](const PunchEvent &e) { memo << punchEventText(e); };
        QVERIFY(desk.collect());
        QCOMPARE(storedPunches(desk.db()), (QStringList{QStringLiteral("1,0007,2024-03-05 08:29:31,01"),
                                                        QStringLiteral("1,0101,2024-03-05 08:31,01")}));
        QVERIFY(memo.contains(QStringLiteral("导入第[3]条...      1,0007,2024-03-05 08:29:31 成功!")));
        QCOMPARE(memo.last(), QStringLiteral("5号机清机成功!"));
        QCOMPARE(desk.room.punchCount(0), 0);
        if (backup)
            QCOMPARE(fileText(file).count(QStringLiteral("\r\n")), 4);
        else
            QVERIFY(!QFile::exists(file));
    }

    // The terminal clears all its records at once: a punch made while the
    // run stores what it read is collected and stored before the clear.
    // Punches that keep coming leave the terminal uncleared for the next run.
    void punchesMadeDuringTheRunAreNotLost()
    {
        CollectionDesk desk(0, {punchOf(7, QStringLiteral("2024-03-05 08:29:31"))});
        QStringList &memo = desk.run.memo;
        int punchesToCome = 1;
        int minute = 30;
        // After each stored line (the Imported event) one new punch is added to the terminal while
        // punchesToCome is above zero. minute rises each time, so no two added punches share a
        // time.
        desk.run.run.onEvent = [&](const PunchEvent &e) {
            memo << punchEventText(e);
            if (e.kind != PunchEvent::Kind::Imported || punchesToCome == 0)
                return;
            --punchesToCome;
            QJsonArray punches = desk.room.terminal(0).value(QStringLiteral("punches")).toArray();
            punches.append(punchOf(101, QStringLiteral("2024-03-05 08:%1:02").arg(minute++)));
            desk.room.setPunches(0, punches);
        };
        QVERIFY(desk.collect());
        const QString file = desk.room.path(QStringLiteral("20240305.txt"));
        QCOMPARE(memo.mid(6), (QStringList{QStringLiteral("采集第[2]条...      1,0101,2024-03-05 08:30:02成功!"),
                                           QStringLiteral("共采集数据[1]条,错误数据[0]条,成功[1]条"),
                                           QStringLiteral("正在导入数据库..."),
                                           QStringLiteral("导入第[2]条...      1,0101,2024-03-05 08:30:02 成功!"),
                                           QStringLiteral("5号机数据已成功备份到指定目录[") + file + QStringLiteral("]!"),
                                           QStringLiteral("5号机清机成功!")}));
        QCOMPARE(storedPunches(desk.db()), (QStringList{QStringLiteral("1,0007,2024-03-05 08:29:31,01"),
                                                        QStringLiteral("1,0101,2024-03-05 08:30:02,01")}));
        QCOMPARE(fileText(file), QStringLiteral("1,0007,2024-03-05 08:29:31\r\n1,0101,2024-03-05 08:30:02\r\n"));
        QCOMPARE(desk.room.punchCount(0), 0);

        // A punch after every store: after three readings the run gives up
        // clearing; what it read is stored, the rest stays on the terminal.
        desk.room.setPunches(0, {punchOf(7, QStringLiteral("2024-03-05 12:00:00"))});
        // Every store adds a punch. This run stores four, the 12:00 punch and three added ones,
        // and the terminal keeps all five: the 12:00 punch plus four added.
        punchesToCome = 10;
        QVERIFY(desk.collect());
        QCOMPARE(memo.last(), QStringLiteral("5号机采集期间不断有新的打卡记录,未清机,请稍后再采集!"));
        QVERIFY(!memo.contains(QStringLiteral("5号机清机成功!")));
        QCOMPARE(desk.room.punchCount(0), 5);
        QCOMPARE(storedPunches(desk.db()).size(), 6);
        // The next run stores the last one and clears.
        punchesToCome = 0;
        // The last added punch is stored, which brings the total to 7, and the terminal is
        // cleared.
        QVERIFY(desk.collect());
        QCOMPARE(storedPunches(desk.db()).size(), 7);
        QCOMPARE(memo.last(), QStringLiteral("5号机清机成功!"));
        QCOMPARE(desk.room.punchCount(0), 0);
    }

    // An enrol number one digit longer than any employee number is written
    // whole and stored under nobody (never cut to another employee's
    // number), nor is a number no employee has; the memo lists both and
    // error.Log keeps them.
    void enrolNumbersOfNoEmployeeAreNotStored()
    {
        // 10101 is one digit longer than the four-digit employee numbers. 8 pads to 0008, which no
        // employee has.
        CollectionDesk desk(0, {punchOf(101, QStringLiteral("2024-03-05 08:31")), punchOf(10101, QStringLiteral("2024-03-05 08:32")),
                                punchOf(8, QStringLiteral("2024-03-05 08:33"))});
        QVERIFY(desk.collect());
        const QStringList &memo = desk.run.memo;
        const QString folder = desk.room.dir() + QLatin1Char('/');
        QVERIFY(memo.contains(QStringLiteral("采集第[2]条...      1,10101,2024-03-05 08:32成功!")));
        // After the first import line, each unknown number gets its own 工号不存在 line and its own
        // error.Log notice, in file order.
        QCOMPARE(memo.mid(7, 5),
                 (QStringList{QStringLiteral("导入第[1]条...      1,0101,2024-03-05 08:31 成功!"),
                              QStringLiteral("第[2]条...      1,10101,2024-03-05 08:32 工号不存在,不作插入!"),
                              QStringLiteral("错误数据已存入文件[") + folder + QStringLiteral("error.Log]!"),
                              QStringLiteral("第[3]条...      1,0008,2024-03-05 08:33 工号不存在,不作插入!"),
                              QStringLiteral("错误数据已存入文件[") + folder + QStringLiteral("error.Log]!")}));
        QCOMPARE(storedPunches(desk.db()), QStringList{QStringLiteral("1,0101,2024-03-05 08:31,01")});
        QCOMPARE(fileText(folder + QStringLiteral("error.Log")),
                 QStringLiteral("1,10101,2024-03-05 08:32\r\n-----error---------------------------------------------\r\n"
                                "1,0008,2024-03-05 08:33\r\n-----error---------------------------------------------\r\n"));
    }

    void importSkipsLinesThatAreNoPunch()
    {
        HrTestStore store;
        Db &db = store.db();
        addClockEmployees(db, {QStringLiteral("0007")});
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("hand.txt"));
        // Six lines: one good, one missing its time, one empty, one with an unpadded hour, one
        // with an extra field, and a good one for 0101.
        writeLines(file, {QStringLiteral("1,0007,2024-03-05 08:00:00"), QStringLiteral("1,0007"), QString(),
                          QStringLiteral("1,0008,2024-03-05 8:00"), QStringLiteral("1,0009,2024-03-05 09:00,x"),
                          QStringLiteral("1,0101,2024-03-05 09:10")});
        // Imports the whole file into the database, with machine 0 and hotel "01".
        const PunchImport imported = importPunchFile(db, file, 0, QStringLiteral("01"));
        QCOMPARE(imported.imported, 2);
        QCOMPARE(imported.bad, 4);
        QStringList memo;
        for (const PunchEvent &e : imported.events)
            memo << punchEventText(e);
        QCOMPARE(memo.at(1), QStringLiteral("第[2]条...      1,0007  数据格式出错!"));
        QCOMPARE(memo.at(5), QStringLiteral("导入第[6]条...      1,0101,2024-03-05 09:10 成功!"));
        QCOMPARE(storedPunches(db).size(), 2);
    }

    // Five rounds, each on its own day from the 10th to the 14th. Sixty lines cycle through
    // employees 0001 to 0007 by i % 7 + 1 with minute i.
    void twoDesksImportingOverlappingFilesStoreEachPunchOnce()
    {
        HrTestStore store;
        Db &db = store.db();
        addClockEmployees(db, {"0001", "0002", "0003", "0004", "0005", "0006", "0007"});
        QTemporaryDir dir;
        for (int round = 0; round < 5; ++round) {
            QStringList first;
            QStringList second;
            for (int i = 0; i < 60; ++i) {
                const QString line = QStringLiteral("1,%1,2024-03-%2 08:%3:00")
                                         .arg(i % 7 + 1, 4, 10, QLatin1Char('0'))
                                         .arg(round + 10)
                                         .arg(i, 2, 10, QLatin1Char('0'));
                if (i < 40)
                    first << line;
                if (i >= 20)
                    second << line;
            }
            // The second file in another order than the first.
            std::reverse(second.begin(), second.end());
            writeLines(dir.filePath(QStringLiteral("a.txt")), first);
            writeLines(dir.filePath(QStringLiteral("b.txt")), second);
            QStringList errors;
            const QList<int> imported = onTwoDesks<int>(
                store.testDb,
                [&](Db &desk) {
                    // The connection named "desk-0" imports a.txt, and any other connection
                    // imports b.txt.
                    const QString file = desk.connectionName() == QLatin1String("desk-0") ? QStringLiteral("a.txt")
                                                                                          : QStringLiteral("b.txt");
                    return importPunchFile(desk, dir.filePath(file), 0, QStringLiteral("01")).imported;
                },
                &errors);
            // No error was collected from either desk.
            QCOMPARE(errors, QStringList());
            // The two desks' counts add up to exactly 60, so each shared line counts on one desk
            // only. The table holds 60 rows for that day.
            QCOMPARE(imported[0] + imported[1], 60);
            QCOMPARE(countOf(db, QStringLiteral("SELECT COUNT(*) FROM KQ_HistoryLog WHERE SKDateTime LIKE ?"),
                             {QStringLiteral("2024-03-%1%").arg(round + 10)}),
                     60);
        }
    }
};

// Expands to main(), which creates the application object and runs each private slot of
// TestTimeClock as a test.
QTEST_MAIN(TestTimeClock)
#include "tst_timeclock.moc"
