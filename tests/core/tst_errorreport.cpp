// An error escaping an event handler is reported and the program goes on;
// a failing screen action shows its fixed text and logs the driver's;
// Qt's own texts are Chinese in the programs' application.
#include "core/Db.h"
#include "core/Environment.h"
#include "core/ErrorLog.h"
#include "core/GridExport.h"
#include "core/ui/ReportingApplication.h"
#include "core/ui/ScreenAction.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace lumba;

namespace {
// Every message handed to the reporter, in order of arrival. It is shared by all tests here and
// never cleared, so the count in errorInAClickIsReported relies on that test running first, as its
// declaration order makes it.
QStringList g_reported;
void record(const QString &message)
{
    // Appends only. The test compares the stored text with what the operator would have been
    // shown.
    g_reported << message;
}
} // namespace

class TestErrorReport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void errorInAClickIsReported();
    void qtTextsAreChinese();
    void screenActionShowsFixedTextAndLogsStatement();

private:
    QString logText() const;
    // The temporary folder used as the program directory. It is removed when the test object is
    // destroyed at the end of main.
    QTemporaryDir m_dir;
};

void TestErrorReport::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Every test after this one runs with the program directory set to the temporary folder.
    setProgramDir(m_dir.path());
}

QString TestErrorReport::logText() const
{
    // Reads the whole error log as UTF-8. A log that is absent or unreadable gives an empty
    // string, so a contains() check on it fails rather than erroring.
    QFile f(errorLogPath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void TestErrorReport::errorInAClickIsReported()
{
    // Installed before the clicks so that both escaped exceptions land in g_reported.
    ReportingApplication::setReporter(&record);
    QPushButton button(QStringLiteral("保存"));
    int clicks = 0;
    // The slot counts and then throws, so the exception leaves the event handler. The
    // ReportingApplication built in main is what must catch it.
    connect(&button, &QPushButton::clicked, [&] {
        ++clicks;
        throw DbError(QStringLiteral("no such table: X"));
    });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton); // still running, still answering
    // Two clicks and two reports: the first exception did not stop event delivery, and neither
    // exception was swallowed silently.
    QCOMPARE(clicks, 2);
    QCOMPARE(g_reported.size(), 2);
    // The operator never sees the driver's text; the log has it.
    QCOMPARE(g_reported.first(), QStringLiteral("数据库操作失败!"));
    QVERIFY(logText().contains(QStringLiteral("no such table: X")));
}

void TestErrorReport::screenActionShowsFixedTextAndLogsStatement()
{
    ScriptedPrompter prompter;
    int after = 0;
    // runScreenAction takes the fixed text to show on failure, then the action, and returns false
    // when the action throws.
    const bool ok = runScreenAction(prompter, QStringLiteral("保存失败!"), [&] {
        throw DbError(QStringLiteral("duplicate key value violates unique constraint"),
                      QStringLiteral("UPDATE Sys_Account SET PassWord = ? WHERE OpLsh = ?"));
        ++after;
    });
    QVERIFY(!ok);
    // Zero, because the throw ends the action before the increment.
    QCOMPARE(after, 0);
    // Only the fixed text reached the prompter; neither the driver message nor the statement did.
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("保存失败!")});
    const QString log = logText();
    QVERIFY(log.contains(QStringLiteral("duplicate key value violates unique constraint")));
    // The log keeps both parts of the DbError: the driver text and the statement.
    QVERIFY(log.contains(QStringLiteral("UPDATE Sys_Account SET PassWord = ? WHERE OpLsh = ?")));

    // Cleared so that the successful run starts with no shown messages.
    prompter.clear();
    // An action that does not throw returns true, runs once and shows nothing.
    QVERIFY(runScreenAction(prompter, QStringLiteral("保存失败!"), [&] { ++after; }));
    QCOMPARE(after, 1);
    QVERIFY(prompter.shown.isEmpty());
    // On success, screenResult hands back the action's return value wrapped in an optional.
    QCOMPARE(screenResult(prompter, QStringLiteral("操作失败!"), [] { return 7; }), std::optional<int>(7));
}

void TestErrorReport::qtTextsAreChinese()
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), QStringLiteral("要删除该记录吗?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    // Only the start of the text is compared, so anything after the Chinese word does not matter.
    // On failure the actual text is printed.
    QVERIFY2(box.button(QMessageBox::Ok)->text().startsWith(QStringLiteral("确定")), qPrintable(box.button(QMessageBox::Ok)->text()));
    QVERIFY(box.button(QMessageBox::Cancel)->text().startsWith(QStringLiteral("取消")));
    QVERIFY(box.button(QMessageBox::Yes)->text().startsWith(QStringLiteral("是")));
    QVERIFY(box.button(QMessageBox::No)->text().startsWith(QStringLiteral("否")));

    // Qt's own file dialog, the one the settings pages open.
    QFileDialog files(nullptr, QString(), QString(), QStringLiteral("JPEG Image File (*.jpg)"));
    // Forces Qt's widget dialog, which has a QDialogButtonBox child to find.
    files.setOption(QFileDialog::DontUseNativeDialog);
    auto *buttons = files.findChild<QDialogButtonBox *>();
    QVERIFY(buttons);
    for (QAbstractButton *b : buttons->buttons())
        QVERIFY2(!b->text().contains(QRegularExpression(QStringLiteral("[A-Za-z]{2}"))), qPrintable(b->text()));

    // The file list of that dialog: kinds of files and dates in Chinese.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("报表")));
    QFile txt(QDir(dir.path()).filePath(QStringLiteral("a.txt")));
    QVERIFY(txt.open(QIODevice::WriteOnly));
    txt.close();
    QFileSystemModel model;
    const QModelIndex root = model.setRootPath(dir.path());
    // QFileSystemModel lists the folder in the background, so this waits until both entries are
    // there: the folder and the file.
    QTRY_COMPARE(model.rowCount(root), 2);
    // Column 2 of QFileSystemModel is the kind of entry, and column 3 is the modified date.
    const QModelIndex folder = model.index(QDir(dir.path()).filePath(QStringLiteral("报表")), 2);
    const QModelIndex file = model.index(txt.fileName(), 2);
    QCOMPARE(model.data(folder).toString(), QStringLiteral("文件夹"));
    const QString kind = model.data(file).toString();
    QVERIFY2(!kind.isEmpty()
                 && !kind.contains(QRegularExpression(QStringLiteral("file|document|text"), QRegularExpression::CaseInsensitiveOption)),
             qPrintable(kind));
    const QString date = model.data(model.index(txt.fileName(), 3)).toString();
    QVERIFY2(!date.isEmpty() && !date.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2}"))), qPrintable(date));

    // The kinds of file a grid is exported to.
    QCOMPARE(exportFilter().split(QStringLiteral(";;")),
             (QStringList{QStringLiteral("文本文件 (*.txt)"), QStringLiteral("逗号分隔文件 (*.csv)"),
                          QStringLiteral("HTML 文件 (*.htm)"), QStringLiteral("RTF 文件 (*.rtf)"),
                          QStringLiteral("Excel 文件 (*.xlsx)")}));
}

int main(int argc, char **argv)
{
    // Set before the application is constructed, so the platform plugin is chosen without needing
    // a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The tests rely on this application type to catch the exception from the click and to give
    // Qt's texts in Chinese.
    ReportingApplication app(argc, argv);
    TestErrorReport test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_errorreport.moc"
