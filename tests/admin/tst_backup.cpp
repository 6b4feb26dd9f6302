// Backup of the store database: the file opens as a database (SQLite) or
// restores into one (PostgreSQL) and holds the rows; the screen reports.
#include "tests/fixtures/SampleStore.h"
#include "core/admin/DatabaseBackup.h"
#include "core/ui/admin/UntSys_DataBase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace lumba;
using namespace lumba::test;

namespace {

// Opens what the backup wrote as a database of its own: the SQLite file
// itself, or a fresh PostgreSQL database restored from the dump.
std::unique_ptr<Db> openBackup(const QString &file, TestDb &target)
{
    if (driverUnderTest() == DbDriver::Sqlite) {
        DbParams p;
        p.driver = DbDriver::Sqlite;
        p.name = file;
        auto db = std::make_unique<Db>(QStringLiteral("backup-check"));
        if (!db->open(p))
            return nullptr;
        return db;
    }
    const DbParams p = target.params();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGHOST"), p.pgHost());
    env.insert(QStringLiteral("PGPORT"), QString::number(p.pgPort()));
    env.insert(QStringLiteral("PGUSER"), p.user);
    env.insert(QStringLiteral("PGPASSWORD"), p.password);
    QProcess restore;
    restore.setProcessEnvironment(env);
    QString program = DatabaseBackup::pgDumpProgram();
    program.replace(QStringLiteral("pg_dump"), QStringLiteral("pg_restore"));
    restore.start(program, {QStringLiteral("--no-owner"), QStringLiteral("--dbname=") + p.name, file});
    restore.waitForFinished(-1);
    if (restore.exitCode() != 0) {
        qWarning() << restore.readAllStandardError();
        return nullptr;
    }
    return target.connect();
}

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void backupHoldsTheRows();
    void backupReplacesAnOldFile();
    void failuresAreReported();
    void screen();
};

void TestBackup::backupHoldsTheRows()
{
    TestDb t;
    Workstation ws(t);
    Db &db = ws.db();
    db.exec(QStringLiteral("INSERT INTO CY_OpenDisk (YKSN, KTSN, OpenDate, Linkman) VALUES ('Y1', 'K1', '2024-03-05', '王先生')"));
    const QString file = QDir(t.dir()).filePath(QStringLiteral("备份 it's.dat")); // blanks, quote and Chinese are plain text
    QString error;
    QVERIFY2(DatabaseBackup::backup(db, file, &error), qPrintable(error));
    QVERIFY(QFileInfo(file).size() > 0);
    QCOMPARE(QDir(t.dir()).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden).size(), 0);

    TestDb target;
    auto copy = openBackup(file, target);
    QVERIFY(copy);
    QCOMPARE(copy->scalar(QStringLiteral("SELECT Linkman FROM CY_OpenDisk WHERE YKSN = 'Y1'")).toString(), QStringLiteral("王先生"));
    QCOMPARE(copy->scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_Account")).toInt(), 2);
    QCOMPARE(copy->scalar(QStringLiteral("SELECT HotelName FROM sys_system WHERE MokuanID = 'SN'")).toString(),
             QStringLiteral("沐足养生会所"));
}

void TestBackup::backupReplacesAnOldFile()
{
    TestDb t;
    Workstation ws(t);
    const QString file = QDir(t.dir()).filePath(QStringLiteral("old.dat"));
    QFile old(file);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older backup");
    old.close();
    QVERIFY(DatabaseBackup::backup(ws.db(), file));
    QFile now(file);
    QVERIFY(now.open(QIODevice::ReadOnly));
    QVERIFY(now.size() > 100);
    QVERIFY(!now.readAll().startsWith("an older backup"));
}

void TestBackup::failuresAreReported()
{
    TestDb t;
    Workstation ws(t);
    QString error;
    QVERIFY(!DatabaseBackup::backup(ws.db(), QStringLiteral("   "), &error));
    QCOMPARE(error, QStringLiteral("请输入路径和文件名"));
    const QString missingDir = QDir(t.dir()).filePath(QStringLiteral("no/such/folder/x.dat"));
    QVERIFY(!DatabaseBackup::backup(ws.db(), missingDir, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(missingDir));

    // A name with a NUL would be cut short there: refused, nothing written.
    const QString cut = QDir(t.dir()).filePath(QStringLiteral("b"));
    QVERIFY(!DatabaseBackup::backup(ws.db(), cut + QChar(0) + QStringLiteral("ad.dat"), &error));
    QVERIFY(!QFile::exists(cut));
    // A name that the file-name encoding cannot carry (lone surrogates):
    // the file would be written under other bytes, and its hidden copy
    // could be neither renamed nor removed. Refused, nothing written.
    for (const QChar odd : {QChar(0xD800), QChar(0xDC00)}) {
        const QString name = QDir(t.dir()).filePath(QStringLiteral("bad") + odd + QStringLiteral(".dat"));
        error.clear();
        QVERIFY(!DatabaseBackup::backup(ws.db(), name, &error));
        QCOMPARE(error, QStringLiteral("invalid file name"));
        QCOMPARE(QDir(t.dir()).entryList({QStringLiteral(".*"), QStringLiteral("bad*")}, QDir::Files | QDir::Hidden).size(), 0);
    }
    // The name of a folder: the copy is made, but cannot take the folder's
    // place; the hidden copy goes again.
    const QString folder = QDir(t.dir()).filePath(QStringLiteral("afolder"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/inside")));
    QVERIFY(!DatabaseBackup::backup(ws.db(), folder, &error));
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(QDir(t.dir()).entryList({QStringLiteral("*.part"), QStringLiteral(".b*")}, QDir::Files | QDir::Hidden).size(), 0);
}

void TestBackup::screen()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));
    ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    auto *form = new TFrmSys_DataBase(*ws.ctx);
    form->show();
    auto *path = form->findChild<QLineEdit *>(QStringLiteral("edtBackUpDirFile"));
    QVERIFY(path->text().endsWith(QStringLiteral("/2024-03-05.dat")));
    QVERIFY(!form->BtnSave->isVisible());
    auto *button = form->findChild<QPushButton *>(QStringLiteral("btnBackup"));
    QCOMPARE(button->text(), QStringLiteral("备份确定"));

    path->clear();
    button->click();
    QCOMPARE(ws.prompter.last(), QStringLiteral("请输入路径和文件名"));

    path->setText(QDir(t.dir()).filePath(QStringLiteral("screen.dat")));
    button->click();
    QCOMPARE(ws.prompter.last(), QStringLiteral("数据库备份成功!"));
    QVERIFY(QFile::exists(path->text()));

    path->setText(QDir(t.dir()).filePath(QStringLiteral("missing/screen.dat")));
    button->click();
    QCOMPARE(ws.prompter.last(), QStringLiteral("数据库备份失败!"));
    delete form;
}

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
