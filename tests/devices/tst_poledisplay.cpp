/*
 * Tests PoleDisplay: how a port name becomes a COM number, the bytes built for the lamp and the
 * amount, that every model but DIYPOSPDLED8 is a silent no-op, and how serialDeviceForCom maps COM
 * numbers to device paths through the ini file. Most tests run against RecordingPort, which logs
 * each open, send and reset separately. Two tests use SerialPoleDisplayPort: one over a
 * pseudo-terminal, to read the real bytes at the far end, and one on a missing device, to check
 * that open and show fail.
 */
#include "core/IniFile.h"
#include "core/devices/PoleDisplay.h"
#include "core/devices/SerialPorts.h"
#include "tests/fixtures/PtyPair.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>


using namespace lumba;
using lumba::test::PtyPair;

namespace {

// Records what would go down the line.
class RecordingPort : public PoleDisplayPort
{
public:
    // Records every open as (COM number, baud) and keeps each send as its own entry, so the test
    // can see how many opens happened.
    bool open(int comNumber, int baud) override
    {
        opened << qMakePair(comNumber, baud);
        return true;
    }
    bool reset() override
    {
        ++resets;
        return true;
    }
    bool send(const QByteArray &bytes) override
    {
        sent << bytes;
        return true;
    }
    QList<QPair<int, int>> opened;
    QList<QByteArray> sent;
    int resets = 0;
};

} // namespace

class tst_PoleDisplay : public QObject
{
    Q_OBJECT

private slots:
    // Lower-case com1, com2 and com4 map to their digit. "COM3" in capitals, an empty name and
    // com5 all fall back to port 1.
    void portNumber_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("number");
        QTest::newRow("com1") << "com1" << 1;
        QTest::newRow("com2") << "com2" << 2;
        QTest::newRow("com4") << "com4" << 4;
        QTest::newRow("COM3 in capitals opens port 1") << "COM3" << 1;
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("com5") << "com5" << 1;
    }
    void portNumber()
    {
        QFETCH(QString, port);
        QFETCH(int, number);
        QCOMPARE(PoleDisplay::portNumber(port), number);
        auto rec = std::make_unique<RecordingPort>();
        RecordingPort *r = rec.get();
        PoleDisplay d(std::move(rec));
        QVERIFY(d.LedDisplayOpen(port, QStringLiteral("DIYPOSPDLED8")));
        // The port always opens at 2400 baud for this model.
        QCOMPARE(r->opened, (QList<QPair<int, int>>{{number, 2400}}));
    }

    void bytesOfAnAmount()
    {
        QCOMPARE(PoleDisplay::lampCommand(QStringLiteral("2")), QByteArray::fromHex("1b7332"));
        QCOMPARE(PoleDisplay::valueCommand(QStringLiteral("128.50")), QByteArray::fromHex("1b51413132382e35300d"));
    }

    // The model match is exact and case-sensitive, so the lower-case name counts as another model.
    // For any other model, all three calls report success while touching the port in no way.
    void otherModelsDoNothing_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("empty") << "";
        QTest::newRow("other") << "OTHERLED";
        QTest::newRow("lower case") << "diypospdled8";
    }
    void otherModelsDoNothing()
    {
        QFETCH(QString, model);
        auto rec = std::make_unique<RecordingPort>();
        RecordingPort *r = rec.get();
        PoleDisplay d(std::move(rec));
        QVERIFY(d.LedDisplayOpen(QStringLiteral("com1"), model));
        QVERIFY(d.LedDisplayShow(model, QStringLiteral("2"), QStringLiteral("10.00")));
        QVERIFY(d.LedDisplayReset(model));
        QVERIFY(r->opened.isEmpty());
        QVERIFY(r->sent.isEmpty());
        QCOMPARE(r->resets, 0);
    }

    // Without a SerialPorts entry, comN maps to /dev/ttyS(N-1), so com1 gives ttyS0 and com4 gives
    // ttyS3. An entry for the port overrides this.
    void serialDeviceMapping()
    {
        QTemporaryDir dir;
        const IniFile ini(dir.filePath(QStringLiteral("Quilbet.ini")));
        QCOMPARE(serialDeviceForCom(ini, 1), QStringLiteral("/dev/ttyS0"));
        QCOMPARE(serialDeviceForCom(ini, 4), QStringLiteral("/dev/ttyS3"));
        ini.write(QStringLiteral("SerialPorts"), QStringLiteral("com2"), QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(serialDeviceForCom(ini, 2), QStringLiteral("/dev/ttyUSB0"));
    }

    // The amount reaches the display end of a real serial line.
    void amountOverASerialLine()
    {
        PtyPair pty;
        // With no pseudo-terminal available, the test fails here rather than being skipped.
        QVERIFY2(!pty.slaveName.isEmpty(), "no pseudo-terminal");
        QTemporaryDir dir;
        const IniFile ini(dir.filePath(QStringLiteral("Quilbet.ini")));
        ini.write(QStringLiteral("SerialPorts"), QStringLiteral("com2"), pty.slaveName);

        PoleDisplay d(std::make_unique<SerialPoleDisplayPort>(ini));
        QVERIFY(d.LedDisplayOpen(QStringLiteral("com2"), QStringLiteral("DIYPOSPDLED8")));
        QVERIFY(d.LedDisplayShow(QStringLiteral("DIYPOSPDLED8"), QStringLiteral("2"), QStringLiteral("128.50")));
        // Show writes the lamp command and then the value command, three and ten bytes, so
        // thirteen bytes are read in one go.
        QCOMPARE(pty.read(13), QByteArray::fromHex("1b7332" "1b51413132382e35300d"));
        QVERIFY(d.LedDisplayReset(QStringLiteral("DIYPOSPDLED8")));
        // Reset sends a two-byte command down the same line.
        QCOMPARE(pty.read(2), QByteArray::fromHex("1b40"));
    }

    // The device path lies inside the temporary directory but was never created, so open fails,
    // and a later show also reports failure.
    void missingPortFailsToOpen()
    {
        QTemporaryDir dir;
        const IniFile ini(dir.filePath(QStringLiteral("Quilbet.ini")));
        ini.write(QStringLiteral("SerialPorts"), QStringLiteral("com1"), dir.filePath(QStringLiteral("no-such-tty")));
        PoleDisplay d(std::make_unique<SerialPoleDisplayPort>(ini));
        QVERIFY(!d.LedDisplayOpen(QStringLiteral("com1"), QStringLiteral("DIYPOSPDLED8")));
        QVERIFY(!d.LedDisplayShow(QStringLiteral("DIYPOSPDLED8"), QStringLiteral("2"), QStringLiteral("1")));
    }
};

QTEST_GUILESS_MAIN(tst_PoleDisplay)
#include "tst_poledisplay.moc"
