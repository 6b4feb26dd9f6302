// The real LumbaNet program, started in a fresh folder.
#include "core/DataModules.h"
#include "core/FirstRun.h"
#include "core/IniFile.h"
#include "core/PasswordHash.h"
#include "tests/fixtures/TestDb.h"

#include <QDir>
#include <QProcess>
#include <QTest>

using namespace lumba;
using namespace lumba::test;

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void freshFolderReachesTheFirstRunDialog();
    void scriptedInstallCreatesTheStore();

private:
    QProcessEnvironment programEnv(const TestDb &t) const;
    QString program() const { return qEnvironmentVariable("LUMBA_BIN_DIR") + QStringLiteral("/LumbaNet"); }
};

QProcessEnvironment TestStartup::programEnv(const TestDb &t) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LUMBA_PROGRAM_DIR"), t.dir());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("lumba.startup.info=true"));
    return env;
}

void TestStartup::freshFolderReachesTheFirstRunDialog()
{
    TestDb t;
    t.writeIni();
    QProcess p;
    p.setProcessEnvironment(programEnv(t));
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program(), {});
    QVERIFY2(p.waitForStarted(), qPrintable(program()));
    QByteArray out;
    QTRY_VERIFY_WITH_TIMEOUT((out += p.readAll()).contains("showing the first-run dialog"), 30000);
    QVERIFY(out.contains("store database open"));
    QVERIFY(!out.contains("connection dialog"));
    p.kill();
    p.waitForFinished();
    // The tables were made on the first connection.
    auto db = t.connect();
    QVERIFY(db->tableExists(QStringLiteral("SN_LocalConfig")));
    QVERIFY(storeNeedsSetup(*db));
}

void TestStartup::scriptedInstallCreatesTheStore()
{
    TestDb t;
    t.writeIni();
    QProcess p;
    QProcessEnvironment env = programEnv(t);
    env.insert(QStringLiteral("LUMBA_ADMIN_PASSWORD"), QStringLiteral("s3cret"));
    p.setProcessEnvironment(env);
    p.start(program(), {QStringLiteral("--init-store"), QStringLiteral("--store-name"), QStringLiteral("东门店"),
                        QStringLiteral("--admin-sn"), QStringLiteral("001"), QStringLiteral("--admin-name"),
                        QStringLiteral("王经理")});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    auto db = t.connect();
    QVERIFY(!storeNeedsSetup(*db));
    QCOMPARE(db->scalar(QStringLiteral("SELECT HotelName FROM HR_Corp")).toString(), QStringLiteral("东门店"));
    const QString stored = db->scalar(QStringLiteral("SELECT Password FROM Sys_Account WHERE EmployeSN = '001'")).toString();
    QVERIFY(PasswordHash::verify(QStringLiteral("s3cret"), stored));
    // A second run leaves the store as it is.
    p.start(program(), {QStringLiteral("--init-store"), QStringLiteral("--store-name"), QStringLiteral("别的店"),
                        QStringLiteral("--admin-sn"), QStringLiteral("009"), QStringLiteral("--admin-name"), QStringLiteral("x")});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_Account")).toInt(), 1);
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
