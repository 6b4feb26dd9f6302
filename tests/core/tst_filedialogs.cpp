// The program's file dialogs over the folder that holds the database: they
// list the files without opening them, so the locks the program holds on the
// database file stay in place (a handle of the file opened and closed
// anywhere in the program would drop them).
#include "core/ui/FileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace lumba;

namespace {

// Whether this process holds a record lock on the file, as the system lists them.
bool holdsLock(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    const QString pid = QString::number(::getpid());
    const QString inode = QStringLiteral(":%1").arg(st.st_ino);
    for (const QString &line : QString::fromLatin1(locks.readAll()).split(QLatin1Char('\n'))) {
        const QStringList f = line.simplified().split(QLatin1Char(' '));
        if (f.size() > 5 && f.at(1) == QLatin1String("POSIX") && f.at(4) == pid && f.at(5).endsWith(inode))
            return true;
    }
    return false;
}

// A database file in the folder with a lock of this process on it, as the
// program's connection holds one.
struct LockedDatabase
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("lumba.db"));
    int fd = -1;
    LockedDatabase()
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\0'));
        f.close();
        fd = ::open(QFile::encodeName(path).constData(), O_RDWR);
        struct flock lock {};
        lock.l_type = F_RDLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 1073741824;
        lock.l_len = 510;
        ::fcntl(fd, F_SETLK, &lock);
    }
    ~LockedDatabase() { ::close(fd); }
};

// Lists the folder in the dialog as the operator sees it, every file's kind and icon asked for, then closes it.
void browse(QFileDialog &d, const QString &folder)
{
    d.setDirectory(folder);
    d.show();
    auto *model = d.findChild<QFileSystemModel *>();
    QVERIFY(model);
    QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
    loaded.wait(3000);
    const QModelIndex root = model->index(folder);
    QTRY_VERIFY_WITH_TIMEOUT(model->rowCount(root) >= 1, 3000);
    for (int r = 0; r < model->rowCount(root); ++r) {
        model->data(model->index(r, 0, root), Qt::DecorationRole);
        model->data(model->index(r, 2, root), Qt::DisplayRole);
    }
    QTest::qWait(300);
    d.reject();
}

} // namespace

class TestFileDialogs : public QObject
{
    Q_OBJECT
private slots:
    void listingTheDatabaseFolderKeepsItsLocks();
    void chosenFilesAndFolders();
};

void TestFileDialogs::listingTheDatabaseFolderKeepsItsLocks()
{
    LockedDatabase db;
    QVERIFY(holdsLock(db.path));
    QFileDialog d(nullptr, QStringLiteral("导出"));
    readNoFileContents(d);
    browse(d, db.dir.path());
    QVERIFY2(holdsLock(db.path), "the dialog opened the database file");
    // The kind shown is the name's: an unknown extension is a plain file.
    auto *model = d.findChild<QFileSystemModel *>();
    QCOMPARE(model->type(model->index(db.path)), QStringLiteral("db 文件"));
}

void TestFileDialogs::chosenFilesAndFolders()
{
    LockedDatabase db;
    const QString pdf = db.dir.filePath(QStringLiteral("报表.pdf"));
    // Accepted as offered: the proposed name in its folder, the folder itself.
    auto acceptSoon = [] {
        QTimer::singleShot(200, [] {
            if (auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget()))
                QMetaObject::invokeMethod(d, "accept");
        });
    };
    acceptSoon();
    QCOMPARE(chooseSaveFile(nullptr, QStringLiteral("保存"), pdf, QStringLiteral("PDF 文件 (*.pdf)")), pdf);
    acceptSoon();
    QCOMPARE(QDir(chooseFolder(nullptr, QStringLiteral("目录"), db.dir.path(), true)), QDir(db.dir.path()));
    // Cancelled: nothing.
    QTimer::singleShot(200, [] {
        if (auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget()))
            d->reject();
    });
    QCOMPARE(chooseOpenFile(nullptr, QStringLiteral("打开"), db.dir.path(), QString()), QString());
    QVERIFY(holdsLock(db.path));
}

QTEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
