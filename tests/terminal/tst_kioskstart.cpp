#include "apps/Tarnoc/KioskModules.h"
#include "core/DataModules.h"
#include "core/ProgramRules.h"
#include "core/Environment.h"
#include "core/FirstRun.h"
#include "core/IniFile.h"
#include "core/LocalConfig.h"
#include "core/Prompter.h"
#include "terminal/KioskStart.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/fixtures/TestDb.h"

#include <QApplication>
#include <QProcess>
#include <QSqlDriver>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QThread>
#include <QtTest>

using namespace lumba;
using namespace lumba::test;

class TestKioskStart : public QObject
{
    Q_OBJECT
private slots:
    void newComputerGetsTheRestRoomDefaults();
    void unreachableDatabaseAsksAndCancelEnds();
    void connectionMadeWhileTheWindowIsBuilt();
    void earlyTryFollowsTheIni_data();
    void earlyTryFollowsTheIni();
    void databaseWithoutOperatorIsRefused();
    void newDatabaseIsLeftToTheDesk();
    void realProgramShowsTheMainWindow_data();
    void realProgramShowsTheMainWindow();

private:
    struct Kiosk
    {
        explicit Kiosk(const QString &computer)
        {
            qputenv("LUMBA_COMPUTERNAME", computer.toUtf8());
            ctx = std::make_unique<AppContext>(prompter, clock);
            ctx->modules = ModuleRegistry(kioskModules());
        }
        ScriptedPrompter prompter;
        FixedClock clock;
        std::unique_ptr<AppContext> ctx;
    };
    // A store the desk has set up, with its ini beside the program; the ini
    // can be made to name another database.
    struct DeskStore
    {
        DeskStore()
        {
            { Workstation desk(t, QStringLiteral("DESKPC")); }
            setProgramDir(t.dir());
            goodName = IniFile(iniPath()).read(QStringLiteral("Quilbet"), QStringLiteral("dbname"));
        }
        void nameDatabase(const QString &name) const
        {
            IniFile(iniPath()).write(QStringLiteral("Quilbet"), QStringLiteral("dbname"), name);
        }
        TestDb t;
        QString goodName;
    };
    // A store database name that cannot be opened on the driver under test.
    static QString unreachableDatabaseName()
    {
        return driverUnderTest() == DbDriver::Sqlite ? QStringLiteral("no/such/dir/x.db")
                                                     : QStringLiteral("no_such_database");
    }
    static QSqlRecord localRow(Db &db, const QString &computer)
    {
        const auto row = db.row(QStringLiteral("SELECT * FROM SN_LocalConfig WHERE CurPosName = ?"), {computer});
        return row ? *row : QSqlRecord();
    }
};

void TestKioskStart::newComputerGetsTheRestRoomDefaults()
{
    LUMBA_REQUIRE_DB();
    TestDb t;
    { Workstation desk(t, QStringLiteral("DESKPC")); }

    Kiosk kiosk(QStringLiteral("RESTROOM1"));
    QCOMPARE(startKiosk(*kiosk.ctx, {}), KioskStartResult::Ready);
    QVERIFY(kiosk.prompter.shown.isEmpty());
    QCOMPARE(programRules(*kiosk.ctx).businessDate, BusinessDateVariant::Kiosk);
    Db &db = kiosk.ctx->db();
    const QSqlRecord kioskRow = localRow(db, QStringLiteral("RESTROOM1"));
    const QSqlRecord deskRow = localRow(db, QStringLiteral("DESKPC"));
    QVERIFY(!kioskRow.isEmpty());

    // Exactly the rest room's seventy values, numbers as numbers.
    const auto &defaults = localConfigDefaults(LocalConfigProgram::RestRoom);
    QCOMPARE(defaults.size(), 71);
    for (const auto &[name, value] : defaults) {
        if (name == QLatin1String("CurPosName"))
            continue;
        QCOMPARE(kioskRow.value(name).toString(), value.toString());
    }
    QCOMPARE(kioskRow.value("ReportFormat").toString(), QStringLiteral("114"));
    QCOMPARE(kioskRow.value("isClientServiceHint").toString(), QStringLiteral("y"));
    QCOMPARE(kioskRow.value("WaiterStatusShuaXinRate").toInt(), 30);
    QCOMPARE(kioskRow.value("iVoiceRate").toInt(), -1);
    QVERIFY(kioskRow.value("WaiterRoomID").toString().isEmpty());

    // The desk's row differs only in its own columns.
    QStringList differing;
    for (int i = 0; i < kioskRow.count(); ++i) {
        const QString name = kioskRow.fieldName(i);
        if (name.compare(QLatin1String("CurPosName"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("RowID"), Qt::CaseInsensitive) == 0)
            continue;
        if (kioskRow.value(i).toString() != deskRow.value(name).toString())
            differing << name.toLower();
    }
    differing.sort();
    QCOMPARE(differing, (QStringList{"checkprintzs", "isclientservicehint", "iscomephone", "isshuakaprintxp",
                                     "isskfailevoice", "issksuccessvoice", "reportformat"}));

    // A second start uses the row as it is.
    db.exec(QStringLiteral("UPDATE SN_LocalConfig SET WaiterStatusShuaXinRate = 45 WHERE CurPosName = 'RESTROOM1'"));
    Kiosk again(QStringLiteral("RESTROOM1"));
    QCOMPARE(startKiosk(*again.ctx, {}), KioskStartResult::Ready);
    QCOMPARE(again.ctx->db().scalar(QStringLiteral("SELECT COUNT(*) FROM SN_LocalConfig WHERE CurPosName = 'RESTROOM1'")).toInt(), 1);
    QCOMPARE(localRow(again.ctx->db(), QStringLiteral("RESTROOM1")).value("WaiterStatusShuaXinRate").toInt(), 45);
    QCOMPARE(again.ctx->Mz_Dm->qrySys_LocalConfig.value(QStringLiteral("WaiterStatusShuaXinRate")).toInt(), 45);
}

void TestKioskStart::unreachableDatabaseAsksAndCancelEnds()
{
    LUMBA_REQUIRE_DB();
    DeskStore store;
    store.nameDatabase(unreachableDatabaseName());

    Kiosk kiosk(QStringLiteral("RESTROOM2"));
    int dialogs = 0;
    QCOMPARE(startKiosk(*kiosk.ctx, [&] { return ++dialogs < 2; }), KioskStartResult::Ended);
    QCOMPARE(dialogs, 2);
    QVERIFY(!kiosk.ctx->Mz_Dm);
    QVERIFY(QApplication::topLevelWidgets().isEmpty());

    // Nothing was created for this computer.
    store.nameDatabase(store.goodName);
    auto db = store.t.connect();
    QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM SN_LocalConfig WHERE CurPosName = 'RESTROOM2'")).toInt(), 0);

    // Answered with the right name, the same start goes on.
    Kiosk fixed(QStringLiteral("RESTROOM2"));
    store.nameDatabase(QStringLiteral("no_such/x.db"));
    dialogs = 0;
    QCOMPARE(startKiosk(*fixed.ctx,
                        [&] {
                            ++dialogs;
                            store.nameDatabase(store.goodName);
                            return true;
                        }),
             KioskStartResult::Ready);
    QCOMPARE(dialogs, 1);
}

void TestKioskStart::connectionMadeWhileTheWindowIsBuilt()
{
    LUMBA_REQUIRE_DB();
    DeskStore store;

    // The driver is made on the other thread, not later by connect().
    QTest::failOnWarning(QRegularExpression(QStringLiteral("no early connection")));
    Kiosk kiosk(QStringLiteral("RESTROOM5"));
    beginKioskStart(*kiosk.ctx);
    // What the program does meanwhile on its own thread.
    QWidget window;
    window.resize(400, 300);
    QCOMPARE(startKiosk(*kiosk.ctx, [] { return false; }), KioskStartResult::Ready);
    QVERIFY(kiosk.prompter.shown.isEmpty());

    // The connection made on the other thread is this thread's now: it
    // reads and writes here, and answers under its name.
    Db &db = kiosk.ctx->db();
    QVERIFY(db.handle().isValid());
    QCOMPARE(db.handle().driver()->thread(), QThread::currentThread());
    QCOMPARE(localRow(db, QStringLiteral("RESTROOM5")).value("ReportFormat").toString(), QStringLiteral("114"));
    {
        Db::Transaction tx(db);
        QCOMPARE(db.execAffected(QStringLiteral("UPDATE SN_LocalConfig SET WaiterStatusShuaXinRate = 50 "
                                                "WHERE CurPosName = 'RESTROOM5'")),
                 1);
        tx.commit();
    }
    auto other = store.t.connect();
    QCOMPARE(other->scalar(QStringLiteral("SELECT WaiterStatusShuaXinRate FROM SN_LocalConfig "
                                          "WHERE CurPosName = 'RESTROOM5'"))
                 .toInt(),
             50);
}

void TestKioskStart::earlyTryFollowsTheIni_data()
{
    QTest::addColumn<bool>("goodWhenBegun");
    QTest::addColumn<bool>("goodWhenStarted");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("dialogs");
    // The early try failed: it counts as the first, and the dialog (which
    // puts the ini right) follows.
    QTest::newRow("failed early") << false << false << int(KioskStartResult::Ready) << 1;
    // The ini was put right after the early try: it is read again and the
    // database it names opens without asking.
    QTest::newRow("ini put right") << false << true << int(KioskStartResult::Ready) << 0;
    // The early connection is to a database the ini no longer names: it is
    // not kept, and the database now named does not open.
    QTest::newRow("ini put wrong") << true << false << int(KioskStartResult::Ended) << 1;
}

void TestKioskStart::earlyTryFollowsTheIni()
{
    QFETCH(bool, goodWhenBegun);
    QFETCH(bool, goodWhenStarted);
    QFETCH(int, result);
    QFETCH(int, dialogs);
    LUMBA_REQUIRE_DB();
    DeskStore store;
    const auto nameDatabase = [&](bool good) {
        store.nameDatabase(good ? store.goodName : unreachableDatabaseName());
    };

    nameDatabase(goodWhenBegun);
    Kiosk kiosk(QStringLiteral("RESTROOM6"));
    beginKioskStart(*kiosk.ctx);
    nameDatabase(goodWhenStarted);
    int asked = 0;
    // The dialog puts the ini right when the test ends with the good database.
    const bool dialogFixes = result == int(KioskStartResult::Ready);
    QCOMPARE(int(startKiosk(*kiosk.ctx,
                            [&] {
                                ++asked;
                                if (dialogFixes)
                                    nameDatabase(true);
                                return dialogFixes;
                            })),
             result);
    QCOMPARE(asked, dialogs);
    if (result == int(KioskStartResult::Ready))
        QCOMPARE(kiosk.ctx->db()
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM SN_LocalConfig WHERE CurPosName = 'RESTROOM6'"))
                     .toInt(),
                 1);
}

void TestKioskStart::databaseWithoutOperatorIsRefused()
{
    LUMBA_REQUIRE_DB();
    TestDb t;
    {
        Workstation desk(t, QStringLiteral("DESKPC"));
        desk.db().exec(QStringLiteral("UPDATE Sys_Account SET isStop = 'y'"));
    }
    Kiosk kiosk(QStringLiteral("RESTROOM3"));
    QCOMPARE(startKiosk(*kiosk.ctx, {}), KioskStartResult::Ended);
    QCOMPARE(kiosk.prompter.last(), deskFirstRunFirstMessage());
    QCOMPARE(kiosk.prompter.shown.last().icon, Prompter::Icon::Warning);
}

void TestKioskStart::newDatabaseIsLeftToTheDesk()
{
    LUMBA_REQUIRE_DB();
    TestDb t;
    t.writeIni();
    setProgramDir(t.dir());
    Kiosk kiosk(QStringLiteral("RESTROOM4"));
    QCOMPARE(startKiosk(*kiosk.ctx, {}), KioskStartResult::Ended);
    QCOMPARE(kiosk.prompter.texts(), QStringList{deskFirstRunFirstMessage()});
    QVERIFY(storeNeedsSetup(kiosk.ctx->db()));
    // Only the kiosk's own libraries' tables were made: none of the desk's areas.
    QVERIFY(kiosk.ctx->db().tableExists(QStringLiteral("SN_LocalConfig")));
    QVERIFY(!kiosk.ctx->db().tableExists(QStringLiteral("CK_Goods")));
}

void TestKioskStart::realProgramShowsTheMainWindow_data()
{
    QTest::addColumn<bool>("besideTheStore");
    // The folder of the store's ini named by the environment, as the
    // benchmarks and scripts do.
    QTest::newRow("folder named") << false;
    // The program file itself in the store's folder, started from another
    // one: the connection is started before the application object exists
    // and must find the ini beside the program all the same.
    QTest::newRow("program's own folder") << true;
}

void TestKioskStart::realProgramShowsTheMainWindow()
{
    QFETCH(bool, besideTheStore);
    LUMBA_REQUIRE_DB();
    TestDb t;
    { Workstation desk(t, QStringLiteral("DESKPC")); }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("lumba.kiosk.info=true"));
    env.insert(QStringLiteral("LUMBA_COMPUTERNAME"), QStringLiteral("KIOSKBIN"));
    QString program = qEnvironmentVariable("LUMBA_BIN_DIR") + QStringLiteral("/Tarnoc");
    QTemporaryDir elsewhere;
    QProcess p;
    if (besideTheStore) {
        env.remove(QStringLiteral("LUMBA_PROGRAM_DIR"));
        const QString copy = QDir(t.dir()).filePath(QStringLiteral("Tarnoc"));
        QVERIFY(QFile::copy(program, copy));
        program = copy;
        p.setWorkingDirectory(elsewhere.path());
    } else {
        env.insert(QStringLiteral("LUMBA_PROGRAM_DIR"), t.dir());
    }
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, {});
    QVERIFY2(p.waitForStarted(), qPrintable(program));
    QByteArray out;
    QTRY_VERIFY2_WITH_TIMEOUT((out += p.readAll()).contains("main window shown"), out.constData(), 30000);
    QCOMPARE(p.state(), QProcess::Running);
    // The first try, made before the application object, found the store.
    QVERIFY2(!out.contains("did not open"), out.constData());
    QVERIFY2(!out.contains("no early connection"), out.constData());
    p.kill();
    p.waitForFinished();
    auto db = t.connect();
    QCOMPARE(db->scalar(QStringLiteral("SELECT ReportFormat FROM SN_LocalConfig WHERE CurPosName = 'KIOSKBIN'")).toString(),
             QStringLiteral("114"));
    // Nothing was made where the program was started from.
    QVERIFY(QDir(elsewhere.path()).isEmpty());
}

QTEST_MAIN(TestKioskStart)
#include "tst_kioskstart.moc"
