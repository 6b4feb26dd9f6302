/*
 * Tests for the announcer program. They cover its start-up connection, this computer's settings
 * row, the main window, the settings dialog and the timed announcing of calls, all against a test
 * database that the desk side fills through its own connection. Most tests build a StationWith
 * that repeats what the program's start does and use a recording voice and scripted prompts, so
 * what would be heard or shown can be compared as text. A few tests run the real system voice and
 * message boxes, reaching modal dialogs through whenModal, and one test starts the built program
 * as separate processes. Before every test, init makes a fresh temporary folder of voice files.
 */
#include "announcer/AnnouncementCycle.h"
#include "announcer/AnnouncerStart.h"
#include "announcer/ui/SystemVoice.h"
#include "announcer/ui/UntSN_ZFConfig.h"
#include "announcer/ui/UntSelvarn.h"
#include "announcer/ui/UntSelvarnDBconfig.h"
#include "core/Environment.h"
#include "core/IniFile.h"
#include "core/LocalConfig.h"
#include "core/Prompter.h"
#include "core/ui/MessageBoxPrompter.h"
#include "dispatch/TechnicianChoice.h"
#include "tests/announcer/AnnouncerFixture.h"
#include "tests/dispatch/ChoiceFixture.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/fixtures/TestDb.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMediaDevices>
#include <QAudioDevice>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QtTest>

#include <algorithm>

using namespace lumba;
using namespace lumba::announcer;
using namespace lumba::test;

namespace {

// The announcer as its start leaves it: connected by its own data module,
// this computer's settings row open, the main window made.
template <typename Voice, typename Prompts>
struct StationWith
{
    // Connects and then builds the data module and the window, in that order: the window takes
    // SN_Dm's open settings query, so SN_Dm must exist first. voice, clock and prompter are
    // members declared before window, so they are already constructed when the window receives
    // references to them.
    StationWith(const TestDb &t, const QString &computer, const QString &folder)
    {
        // The ini has to be on disk before IniFile reads it and connect looks for the database.
        t.writeIni();
        const IniFile ini(QDir(t.dir()).filePath(QStringLiteral("Quilbet.ini")));
        // The empty callback means no configuration dialog is offered, so a bad connection stops
        // the whole test run here instead of waiting for input.
        if (!PubDM.connect(ini, t.dir(), {}))
            qFatal("announcer did not connect");
        SN_Dm = std::make_unique<TSN_Dm>(PubDM.ADOConn(), computer);
        window = std::make_unique<TFrmSelvarn>(PubDM.ADOConn(), SN_Dm->qrySys_LocalConfig, voice, folder, clock, prompter);
    }
    Db &db() { return PubDM.ADOConn(); }
    // Writes one column of this computer's row, found by the CurPosName the open query holds. The
    // column name is put into the SQL text, while the value and the key are bound. It then reloads
    // the query so that the window and dialogs that read it afterwards see the new value.
    void setLocal(const QString &column, const QVariant &value)
    {
        db().exec(QStringLiteral("UPDATE SN_LocalConfig SET %1 = ? WHERE CurPosName = ?").arg(column),
                  {value, SN_Dm->qrySys_LocalConfig.value("CurPosName")});
        SN_Dm->qrySys_LocalConfig.reload();
    }

    // Owns the connection that db(), SN_Dm and the window all use.
    announcer::TPubDM PubDM;
    std::unique_ptr<TSN_Dm> SN_Dm;
    // For Station this is the RecordingVoice, whose heard list and problem text the tests read and
    // set.
    Voice voice;
    FixedClock clock;
    Prompts prompter;
    // Declared last, so it is destroyed first, before the voice, clock and prompter it holds
    // references to.
    std::unique_ptr<TFrmSelvarn> window;
};
using Station = StationWith<RecordingVoice, ScriptedPrompter>;
// As the program runs it: this computer's own voice (no sound server where
// the tests run) and the real message boxes.
using RunningStation = StationWith<SystemVoice, MessageBoxPrompter>;

// Runs act on the modal window of type W as soon as it is up: the code
// under test waits in its exec() meanwhile.
template <typename W>
void whenModal(std::function<void(W *)> act)
{
    // The timer has no parent and polls every 10 ms, because the code under test is blocked inside
    // exec() and cannot report when its window is up. If no modal window of type W ever appears,
    // it keeps polling.
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        // The cast skips any other modal window, such as a message box, that is up while the
        // caller waits for a dialog.
        if (auto *w = qobject_cast<W *>(QApplication::activeModalWidget())) {
            // The timer is stopped before act runs, because act may spin the event loop itself (a
            // click that opens a message box, qWait) and would otherwise be entered again on the
            // next timeout.
            poll->stop();
            poll->deleteLater();
            act(w);
        }
    });
    poll->start();
}

// Reads straight from the table rather than from the window's cached query, so a test sees what
// was actually stored.
QString localValue(Db &db, const QString &computer, const QString &column)
{
    return db.scalar(QStringLiteral("SELECT %1 FROM SN_LocalConfig WHERE CurPosName = ?").arg(column), {computer})
        .toString();
}

} // namespace

// Each test slot starts from init's fresh voice folder and builds its own database and stations.
// Nothing carries over from one test to the next except the application object.
class TestSelvarn : public QObject
{
    Q_OBJECT
private slots:
    void init();

    // Start-up.
    void cancelInTheConnectionDialogEnds();
    void dialogWritesOnlyItsOwnKeysAndTheRetryReadsThemAgain();
    void newComputerGetsTheDefaultsAndAnExistingRowStays();
    void interval_data();
    void interval();
    void roomAndIntervalStayUntilRestart();
    void withoutTrayTheWindowShowsAndItsButtonsWork();
    void windowSaysWhyNothingCanBeHeard();

    // Settings.
    void settingsOnADefaultRow();
    void saveWithoutChangeSucceedsAndWritesNothing();
    void savedVoiceSwitchTakesEffectAtTheNextTickAndExitDiscards();
    void changedRoomAppliesOnlyAfterRestart();
    void failedSaveSaysSoAndKeepsTheRun();
    void numberEditsTakeWholeNumbers();
    void firstSaveAndExitWhileTheAnnouncerRuns_data();
    void firstSaveAndExitWhileTheAnnouncerRuns();

    // With the desk.
    void callDispatchedAtTheDeskIsAnnouncedOnce();
    void twoAnnouncersOfOneRoomBothAnnounce();
    void reconnectsByItself();
    void secondProgramOnOnePcEndsAtOnce();

private:
    // Reassigned in every init, which removes the previous test's folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
};

void TestSelvarn::init()
{
    LUMBA_REQUIRE_DB();
    m_dir = std::make_unique<QTemporaryDir>();
    // Every file name in allVoiceFileNames is written there, so the recorded "play:" entries refer
    // to files that exist.
    m_folder = QDir(m_dir->path()).filePath(QStringLiteral("NoticeVoice"));
    writeVoiceFiles(m_folder, allVoiceFileNames());
}

// Checks that connect asks the callback once per failed attempt and gives up as soon as it returns
// false, leaving ConnectOk false. It then checks that the real dialog ends as rejected both
// through its cancel button and through a plain close.
void TestSelvarn::cancelInTheConnectionDialogEnds()
{
    QTemporaryDir dir;
    const IniFile ini(QDir(dir.path()).filePath(QStringLiteral("Quilbet.ini")));
    // A database file in a folder that does not exist cannot open.
    ini.write("Quilbet", "dbname", QDir(dir.path()).filePath("missing/folder/x.db"));
    announcer::TPubDM dm;
    int shown = 0;
    // Counting the calls shows there is no second attempt after the callback declines.
    QVERIFY(!dm.connect(ini, dir.path(), [&] {
        ++shown;
        return false;
    }));
    QCOMPARE(shown, 1);
    QVERIFY(!dm.ConnectOk);

    // The real dialog: "关闭" and the window's close both give Cancel.
    announcer::TFrmPub_UntDBconfig dlg(ini);
    // A zero-delay single shot fires only once exec() is running its own loop, so the click
    // reaches the dialog while it is modal.
    QTimer::singleShot(0, &dlg, [&dlg] { dlg.btnCancel->click(); });
    QCOMPARE(dlg.exec(), int(QDialog::Rejected));
    announcer::TFrmPub_UntDBconfig dlg2(ini);
    QTimer::singleShot(0, &dlg2, [&dlg2] { dlg2.close(); });
    QCOMPARE(dlg2.exec(), int(QDialog::Rejected));
}

// Seeds a broken dbname together with keys the dialog does not show, some in the same section and
// some in others, and saves the file text. The callback fills in the real dialog and applies it.
// connect must then succeed on the very next try, reading the rewritten ini, and every key the
// dialog does not own must keep its value.
void TestSelvarn::dialogWritesOnlyItsOwnKeysAndTheRetryReadsThemAgain()
{
    TestDb t;
    t.writeIni();
    const QString path = QDir(t.dir()).filePath(QStringLiteral("Quilbet.ini"));
    const IniFile ini(path);
    const QString good = ini.read("Quilbet", "dbname");
    ini.write("Quilbet", "dbname", QDir(t.dir()).filePath("missing/folder/x.db"));
    ini.write("Quilbet", "LinkMode", "nt");
    ini.write("ZongDian", "dbname", "head-office");
    ini.write("Report", "BanCiName", "早班");
    QFile before(path);
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QString beforeText = QString::fromUtf8(before.readAll());
    before.close();

    announcer::TPubDM dm;
    int shown = 0;
    const bool ok = dm.connect(ini, t.dir(), [&] {
        ++shown;
        announcer::TFrmPub_UntDBconfig dlg(ini);
        // It shows the store section's keys.
        if (dlg.edtDBName->text() != ini.read("Quilbet", "dbname"))
            return false;
        if (dlg.lblStatus->text() != QStringLiteral(" 数据库配置不正确，请重新配置"))
            return false;
        dlg.edtDBName->setText(good);
        // A line break inside the password must not split the ini entry; the check further on
        // expects it stored as one line without the break.
        dlg.edtpass->setText(QStringLiteral("密\n码"));
        dlg.btnapply->click();
        // The dialog's result after apply tells connect whether to try again.
        return dlg.result() == QDialog::Accepted;
    });
    QVERIFY(ok);
    QCOMPARE(shown, 1);
    QCOMPARE(ini.read("Quilbet", "dbname"), good);
    QCOMPARE(ini.read("Quilbet", "dbpassword"), QStringLiteral("密码")); // one line
    QCOMPARE(ini.read("Quilbet", "LinkMode"), QStringLiteral("nt"));
    QCOMPARE(ini.read("ZongDian", "dbname"), QStringLiteral("head-office"));
    QCOMPARE(ini.read("Report", "BanCiName"), QStringLiteral("早班"));
    // Every line of another section is as it was.
    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    const QString afterText = QString::fromUtf8(after.readAll());
    // Cuts a section from its "[name]" header up to the next line that starts with "[", or to the
    // end of the text, and trims it so that trailing blank lines do not count. For example, in
    // "[A]\nx=1\n[B]\ny=2\n" the section B is "[B]\ny=2".
    const auto section = [](const QString &text, const QString &name) {
        const qsizetype from = text.indexOf("[" + name + "]");
        const qsizetype to = text.indexOf("\n[", from + 1);
        return text.mid(from, to < 0 ? -1 : to - from).trimmed();
    };
    QCOMPARE(section(afterText, "ZongDian"), section(beforeText, "ZongDian"));
    QCOMPARE(section(afterText, "Report"), section(beforeText, "Report"));
}

// A first start on an unknown computer inserts a row holding the rest-room program's defaults.
// CurPosName is skipped because it holds the computer's name, not a default. A later start finds
// the existing row, keeps values another program set in it, and adds no second row.
void TestSelvarn::newComputerGetsTheDefaultsAndAnExistingRowStays()
{
    TestDb t;
    auto desk = connectSampleStore(t);
    Station s(t, QStringLiteral("RESTPC1"), m_folder);
    const auto row = s.db().row("SELECT * FROM SN_LocalConfig WHERE CurPosName = 'RESTPC1'");
    QVERIFY(row);
    for (const auto &[name, value] : localConfigDefaults(LocalConfigProgram::RestRoom)) {
        if (name != QLatin1String("CurPosName"))
            QCOMPARE(row->value(name).toString(), value.toString());
    }
    QCOMPARE(row->value("isLocalVoice").toString(), QStringLiteral("n"));
    QCOMPARE(row->value("iSpeechType").toString(), QStringLiteral("4"));
    QCOMPARE(row->value("RefurbishInfoOnLedTime").toInt(), 2);

    // A row another program made is used as it is.
    desk->exec("UPDATE SN_LocalConfig SET ReportFormat = '75', iSpeechType = '4', isLocalVoice = 'y' "
               "WHERE CurPosName = 'RESTPC1'");
    Station again(t, QStringLiteral("RESTPC1"), m_folder);
    QCOMPARE(again.SN_Dm->qrySys_LocalConfig.value("ReportFormat").toString(), QStringLiteral("75"));
    QCOMPARE(again.SN_Dm->qrySys_LocalConfig.value("isLocalVoice").toString(), QStringLiteral("y"));
    QCOMPARE(desk->scalar("SELECT COUNT(*) FROM SN_LocalConfig WHERE CurPosName = 'RESTPC1'").toInt(), 1);
}

// The timer runs at one second per configured unit, and values of zero or below fall back to 60000
// ms. For example, 2 gives 2000 and -3 gives 60000.
void TestSelvarn::interval_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("ms");
    QTest::newRow("0") << 0 << 60000;
    QTest::newRow("-3") << -3 << 60000;
    QTest::newRow("1") << 1 << 1000;
    QTest::newRow("2") << 2 << 2000;
}

void TestSelvarn::interval()
{
    QFETCH(int, seconds);
    QFETCH(int, ms);
    TestDb t;
    connectSampleStore(t);
    Station s(t, QStringLiteral("RESTPC1"), m_folder);
    s.setLocal("RefurbishInfoOnLedTime", seconds);
    // FormCreate reads the interval and starts the timer, so the value has to be set before it
    // runs.
    s.window->FormCreate(false);
    QCOMPARE(s.window->WaiterOnDutyTimer->interval(), ms);
    QVERIFY(s.window->WaiterOnDutyTimer->isActive());
}

// Room and interval are read once in FormCreate. Later changes in the database, even after the
// query is reloaded, leave the running window unchanged, and only a new Station picks them up.
void TestSelvarn::roomAndIntervalStayUntilRestart()
{
    TestDb t;
    auto desk = connectSampleStore(t);
    addRestRooms(*desk);
    addCallLine(*desk, {"L1", "21"}); // R2
    Station s(t, QStringLiteral("RESTPC1"), m_folder);
    s.setLocal("WaiterRoomID", "R1");
    s.setLocal("isLocalVoice", "y");
    s.setLocal("RefurbishInfoOnLedTime", 5);
    s.window->FormCreate(false);
    // No WHERE clause, so every computer's row gets R2 and 9.
    desk->exec("UPDATE SN_LocalConfig SET WaiterRoomID = 'R2', RefurbishInfoOnLedTime = 9");
    s.SN_Dm->qrySys_LocalConfig.reload();
    s.window->WaiterOnDutyTimerTimer();
    QCOMPARE(s.window->restRoom(), QStringLiteral("R1"));
    QCOMPARE(s.window->WaiterOnDutyTimer->interval(), 5000);
    // The call is for technician 21 of R2, while the running window still serves R1, so nothing is
    // said.
    QVERIFY(s.voice.heard.isEmpty());

    Station restarted(t, QStringLiteral("RESTPC1"), m_folder);
    restarted.window->FormCreate(false);
    QCOMPARE(restarted.window->WaiterOnDutyTimer->interval(), 9000);
    restarted.window->WaiterOnDutyTimerTimer();
    QCOMPARE(restarted.voice.heard, QStringList{"speak:21号"});
}

// Checks the window FormCreate(false) shows: no tray icon, placed in a screen corner, and with
// buttons that minimise, restore, open the settings and stop, instead of ending the program.
void TestSelvarn::withoutTrayTheWindowShowsAndItsButtonsWork()
{
    TestDb t;
    connectSampleStore(t);
    Station s(t, QStringLiteral("RESTPC1"), m_folder);
    TFrmSelvarn &w = *s.window;
    QVERIFY(!w.isVisible());
    w.FormCreate(false);
    QVERIFY(w.isVisible());
    QVERIFY(!w.trayIcon);
    // An ordinary window with a title and a taskbar entry, in the top right
    // corner of the screen's free area, low enough to stay over a maximised
    // main program's title and operator line (88 pixels high), where it has
    // no button; its caption is in the title bar.
    QVERIFY(!(w.windowFlags() & Qt::FramelessWindowHint));
    const QRect free = w.screen()->availableGeometry();
    QVERIFY2(free.contains(w.frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(w.x()).arg(w.y()).arg(w.width()).arg(w.height())));
    QVERIFY(w.geometry().right() > free.center().x() && w.geometry().bottom() < free.center().y());
    // Four pixels in from the right edge of the free area.
    QCOMPARE(w.geometry().right(), free.right() - 4); // the usual frame before a window manager drew one
    // A title bar of openbox's size (about 25 pixels with its border) leaves
    // 60 for the window.
    QVERIFY2(w.height() <= 60, qPrintable(QString::number(w.height())));
    QVERIFY2(w.width() <= 300, qPrintable(QString::number(w.width())));
    QCOMPARE(w.windowTitle(), QStringLiteral("语音提醒技师上钟"));
    QCOMPARE(w.lblCaption->text(), QStringLiteral("语音提醒技师上钟"));
    QCOMPARE(w.btnStop->text(), QStringLiteral("停止服务  "));

    // "窗体最小化" minimises it to the taskbar; the menu entry brings it back.
    w.btnExit->click();
    QVERIFY(w.isMinimized());
    w.btnLocalConfig->trigger();
    QVERIFY(!w.isMinimized());
    // The frame's close button (openbox draws one) does the same, twice:
    // the window never vanishes from the desktop while the program runs.
    for (int i = 0; i < 2; ++i) {
        // close() returning false means the close event was refused; the window is minimised
        // instead of hidden.
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QVERIFY(w.isMinimized());
        w.btnLocalConfig->trigger();
        QVERIFY(!w.isMinimized());
    }
    QVERIFY(w.WaiterOnDutyTimer->isActive());
    // Hidden, as it would be with a tray icon, to check the menu route back to the window.
    w.hide();
    // Only a left click on the tray icon opens its menu, 60 px to the right.
    w.trayActivated(QSystemTrayIcon::Context);
    QVERIFY(!w.ServerPopMenu->isVisible());
    w.trayActivated(QSystemTrayIcon::Trigger);
    QVERIFY(w.ServerPopMenu->isVisible());
    QCOMPARE(w.lastMenuPos(), QCursor::pos() + QPoint(60, 0));
    QCOMPARE(w.ServerPopMenu->actions().size(), 1);
    QCOMPARE(w.btnLocalConfig->text(), QStringLiteral("上钟提醒"));
    w.ServerPopMenu->hide();
    w.btnLocalConfig->trigger();
    QVERIFY(w.isVisible());

    int opened = 0;
    // Replaces what the settings button does, so the test counts the calls instead of opening a
    // modal dialog that would block it.
    w.setConfigOpener([&] { ++opened; });
    w.btnConfig->click();
    QCOMPARE(opened, 1);
    // Stopping emits stopRequested exactly once and stops the timer, so no further ticks announce
    // anything.
    QSignalSpy stop(&w, &TFrmSelvarn::stopRequested);
    w.btnStop->click();
    QCOMPARE(stop.count(), 1);
    QVERIFY(!w.WaiterOnDutyTimer->isActive());
}

// With no sound output the window says so, in the rest room's words, and
// why; when the sound comes back the line goes.
void TestSelvarn::windowSaysWhyNothingCanBeHeard()
{
    TestDb t;
    connectSampleStore(t);
    Station s(t, QStringLiteral("RESTPC1"), m_folder);
    TFrmSelvarn &w = *s.window;
    // Set before FormCreate, so the very first layout already includes the problem line.
    s.voice.problem = kNoSoundOutput;
    // The program's name follows the caption in the title bar.
    const QString displayName = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("上钟提醒"));
    // The guard puts the old display name back even when a QVERIFY returns from the test early.
    const auto restoreName = qScopeGuard([&] { QGuiApplication::setApplicationDisplayName(displayName); });
    w.FormCreate(false);
    QVERIFY(w.lblSoundProblem->isVisible());
    // The whole title fits: the window is as wide as the caption and the
    // program's name in bold beside the frame's icon and buttons, up to the
    // corner's 290 pixels.
    QFont bold = w.font();
    bold.setBold(true);
    const int titleWidth = QFontMetrics(bold).horizontalAdvance(QStringLiteral("语音提醒技师上钟 — 上钟提醒"));
    // Allows 110 px for the frame's icon and buttons, capped at 290. For example, a title 150 px
    // wide needs at least 260, and one 200 px wide needs the full 290.
    QVERIFY2(w.width() >= std::min(290, titleWidth + 110), qPrintable(QStringLiteral("%1 for %2").arg(w.width()).arg(titleWidth)));
    QVERIFY2(w.width() <= 290, qPrintable(QString::number(w.width())));
    const int wide = w.width();
    QCOMPARE(w.lblSoundProblem->text(), kNoSoundOutput);
    QCOMPARE(kNoSoundOutput, QStringLiteral("无法播放语音:本机没有声卡或声音服务"));
    // One line: the window stays low enough for its corner.
    const QRect free = w.screen()->availableGeometry();
    QVERIFY(free.contains(w.frameGeometry()));
    QVERIFY2(w.height() <= 60, qPrintable(QString::number(w.height())));
    QVERIFY(w.lblSoundProblem->geometry().width() >= w.lblSoundProblem->sizeHint().width());
    // The voice's problem is checked again on every tick, so the line hides as soon as it clears
    // and shows again with whatever new text appears.
    s.voice.problem.clear();
    w.WaiterOnDutyTimerTimer();
    QVERIFY(!w.lblSoundProblem->isVisible());
    QCOMPARE(w.width(), wide); // the title still fits without the line
    s.voice.problem = kNoSpeechEngine;
    w.WaiterOnDutyTimerTimer();
    QVERIFY(w.lblSoundProblem->isVisible());
    QCOMPARE(w.lblSoundProblem->text(), kNoSpeechEngine);
}

// The dialog on a fresh row: the voice is off with its group disabled, no voice type is chosen,
// the numbers show the defaults, and both rest rooms are listed but neither is selected. A second
// dialog, opened after the voice is switched on as "QB", must start with the group enabled and the
// female voice checked.
void TestSelvarn::settingsOnADefaultRow()
{
    TestDb t;
    auto desk = connectSampleStore(t);
    addRestRooms(*desk);
    Station s(t, QStringLiteral("RESTPC1"), m_folder);
    TFrmSN_ZFConfig dlg(s.db(), s.SN_Dm->qrySys_LocalConfig, s.prompter);
    QVERIFY(!dlg.dbisLocalVoice->isChecked());
    QVERIFY(!dlg.GBoxVoice->isEnabled());
    QVERIFY(!dlg.GdLedBox->isEnabled());
    // "4" is neither voice: no choice shown.
    QCOMPARE(dlg.rgSpeechType->checkedId(), -1);
    QCOMPARE(dlg.rgWavFormat->checkedId(), 1);
    QCOMPARE(dlg.edtVoiveTimes->text(), QStringLiteral("1"));
    QCOMPARE(dlg.edtRefurbishInfoOnLedTime->text(), QStringLiteral("2"));
    QCOMPARE(dlg.edtInfoOnLedTime->text(), QStringLiteral("5"));
    // Both rooms that addRestRooms inserted are offered; -1 shows the default row names none of
    // them.
    QCOMPARE(dlg.cmbWaiterRoom->count(), 2);
    QCOMPARE(dlg.cmbWaiterRoom->currentIndex(), -1);
    QCOMPARE(dlg.cmbLedType->currentIndex(), -1);
    dlg.dbisLocalVoice->click();
    QVERIFY(dlg.GBoxVoice->isEnabled());

    // A switched-on voice opens with its group enabled.
    s.setLocal("isLocalVoice", "y");
    s.setLocal("iSpeechType", "QB");
    TFrmSN_ZFConfig again(s.db(), s.SN_Dm->qrySys_LocalConfig, s.prompter);
    QVERIFY(again.GBoxVoice->isEnabled());
    QVERIFY(again.rbFemale->isChecked());

    // It fits the smallest screen.
    again.adjustSize();
    // The size hint is compared, so a dialog taller than the limit fails here even if the window
    // manager would clamp it.
    QVERIFY2(again.sizeHint().width() <= 1024 && again.sizeHint().height() <= 740,
             qPrintable(QStringLiteral("%1x%2").arg(again.sizeHint().width()).arg(again.sizeHint().height())));
}

// statementCount shows that an unchanged save sends no SQL at all, yet it still gives the one
// information prompt with its title.
void TestSelvarn::saveWithoutChangeSucceedsAndWritesNothing()
{
    TestDb t;
    connectSampleStore(t);
    Station s(t, QStringLiteral("RESTPC1"), m_folder);
    TFrmSN_ZFConfig dlg(s.db(), s.SN_Dm->qrySys_LocalConfig, s.prompter);
    const qint64 before = s.db().statementCount();
    dlg.BtnSave->click();
    QCOMPARE(s.db().statementCount(), before);
    QCOMPARE(s.prompter.shown.size(), 1);
    QCOMPARE(s.prompter.last(), QStringLiteral("保存成功!"));
    QCOMPARE(s.prompter.shown.first().title, QStringLiteral("提示"));
    QCOMPARE(s.prompter.shown.first().icon, Prompter::Icon::Information);
}

// Switches the voice on through the dialog and checks that the running window uses it at its next
// tick without a restart. Leaving with "退出" first shows that an unsaved tick is dropped. The
// dialog is then saved twice: once with the male voice, format 3 and two repeats, and then with
// the female voice, format 1 and one repeat.
void TestSelvarn::savedVoiceSwitchTakesEffectAtTheNextTickAndExitDiscards()
{
    TestDb t;
    auto desk = connectSampleStore(t);
    addRestRooms(*desk);
    Station s(t, QStringLiteral("RESTPC1"), m_folder);
    s.setLocal("WaiterRoomID", "R1");
    s.window->FormCreate(false);
    addCallLine(*desk, {"L1", "11", "205", "点钟"});
    // The call is already waiting, but the voice is still off, so this tick says nothing.
    s.window->WaiterOnDutyTimerTimer();
    QVERIFY(s.voice.heard.isEmpty());

    {
        // Ticked but not saved: "退出" leaves it off.
        TFrmSN_ZFConfig dlg(s.db(), s.SN_Dm->qrySys_LocalConfig, s.prompter);
        dlg.dbisLocalVoice->click();
        dlg.BtnExit->click();
    }
    s.window->WaiterOnDutyTimerTimer();
    QVERIFY(s.voice.heard.isEmpty());
    QCOMPARE(localValue(*desk, "RESTPC1", "isLocalVoice"), QStringLiteral("n"));

    TFrmSN_ZFConfig dlg(s.db(), s.SN_Dm->qrySys_LocalConfig, s.prompter);
    dlg.dbisLocalVoice->click();
    dlg.rbMale->click();
    dlg.rgWavFormat->button(3)->click();
    // Spaces around the number are accepted and stored trimmed, as "2".
    dlg.edtVoiveTimes->setText(" 2 ");
    dlg.BtnSave->click();
    QCOMPARE(s.prompter.last(), QStringLiteral("保存成功!"));
    QCOMPARE(localValue(*desk, "RESTPC1", "isLocalVoice"), QStringLiteral("y"));
    QCOMPARE(localValue(*desk, "RESTPC1", "iSpeechType"), QStringLiteral("WR"));
    QCOMPARE(localValue(*desk, "RESTPC1", "WaiterOnDutyWavFormat"), QStringLiteral("3"));
    QCOMPARE(localValue(*desk, "RESTPC1", "iVoiveTimes"), QStringLiteral("2"));
    // Nothing else of the row changed.
    QCOMPARE(localValue(*desk, "RESTPC1", "RefurbishInfoOnLedTime"), QStringLiteral("2"));
    QCOMPARE(localValue(*desk, "RESTPC1", "LedType"), QString());
    s.window->WaiterOnDutyTimerTimer();
    // Two identical entries, because the repeat count is now 2.
    QCOMPARE(s.voice.heard, (QStringList{"speak:11到贰零伍房,点钟", "speak:11到贰零伍房,点钟"}));

    // The female voice plays the recordings from the next call on.
    dlg.rbFemale->click();
    dlg.rgWavFormat->button(1)->click();
    dlg.edtVoiveTimes->setText("1");
    dlg.BtnSave->click();
    addCallLine(*desk, {"L2", "12", "206", "点钟"});
    s.voice.heard.clear();
    s.window->WaiterOnDutyTimerTimer();
    // With format 1 the female voice plays recordings rather than speaking: the number 12 comes
    // out as three files, then the "号" entry, then the call type, then a one-second pause.
    QCOMPARE(s.voice.heard,
             (QStringList{"play:1.Wav", "play:拾.wav", "play:2.Wav", "play:号", "play:点钟", "delay:1000"}));
}

// A saved change of room or interval goes into the database at once, but the running window keeps
// its start values until a new start. The dialog learns those values from setRunningValues and
// warns whenever what is stored differs from them, even on a save that changed nothing in the
// dialog.
void TestSelvarn::changedRoomAppliesOnlyAfterRestart()
{
    TestDb t;
    auto desk = connectSampleStore(t);
    addRestRooms(*desk);
    addCallLine(*desk, {"L1", "21"});
    Station s(t, QStringLiteral("RESTPC1"), m_folder);
    s.setLocal("WaiterRoomID", "R1");
    s.setLocal("isLocalVoice", "y");
    s.window->FormCreate(false);
    TFrmSN_ZFConfig dlg(s.db(), s.SN_Dm->qrySys_LocalConfig, s.prompter);
    QCOMPARE(dlg.cmbWaiterRoom->currentText(), QStringLiteral("一号休息室"));
    // "2" is the interval the window started with, the default row's value.
    dlg.setRunningValues(s.window->restRoom(), QStringLiteral("2"));
    dlg.cmbWaiterRoom->setCurrentIndex(dlg.cmbWaiterRoom->findData("R2"));
    dlg.edtRefurbishInfoOnLedTime->setText("7");
    dlg.BtnSave->click();
    // The save says that the two apply from the next start.
    QCOMPARE(s.prompter.last(), QStringLiteral("保存成功!\n\n本机对应的技师休息室和刷新间隔时间在下次启动本程序后生效,"
                                               "现在仍按原来的设置通知。"));
    QCOMPARE(localValue(*desk, "RESTPC1", "WaiterRoomID"), QStringLiteral("R2"));
    // Opened again from the running window, a save without a change still
    // says so: the announcer still runs with the rest room it started with.
    int opened = 0;
    // The opener builds the dialog the way the running window would, with the room the window
    // actually uses.
    s.window->setConfigOpener([&] {
        ++opened;
        TFrmSN_ZFConfig again(s.db(), s.SN_Dm->qrySys_LocalConfig, s.prompter);
        again.setRunningValues(s.window->restRoom(), QStringLiteral("2"));
        again.BtnSave->click();
    });
    s.window->btnConfig->click();
    QCOMPARE(opened, 1);
    // The stored room is R2 but the window runs R1, so the warning appears although this save
    // changed nothing.
    QVERIFY(s.prompter.last().contains(QStringLiteral("本机对应的技师休息室和刷新间隔时间在下次启动本程序后生效")));
    // Back to what it runs with: nothing more to say.
    TFrmSN_ZFConfig back(s.db(), s.SN_Dm->qrySys_LocalConfig, s.prompter);
    back.setRunningValues(s.window->restRoom(), QStringLiteral("2"));
    back.cmbWaiterRoom->setCurrentIndex(back.cmbWaiterRoom->findData("R1"));
    back.edtRefurbishInfoOnLedTime->setText("2");
    back.BtnSave->click();
    QCOMPARE(s.prompter.last(), QStringLiteral("保存成功!"));
    back.cmbWaiterRoom->setCurrentIndex(back.cmbWaiterRoom->findData("R2"));
    back.edtRefurbishInfoOnLedTime->setText("7");
    back.BtnSave->click();
    // The window still serves R1 and the call is for R2's technician, so nothing is heard, and the
    // interval is still the start value.
    s.window->WaiterOnDutyTimerTimer();
    QVERIFY(s.voice.heard.isEmpty());
    QCOMPARE(s.window->WaiterOnDutyTimer->interval(), 2000);

    Station restarted(t, QStringLiteral("RESTPC1"), m_folder);
    restarted.window->FormCreate(false);
    restarted.window->WaiterOnDutyTimerTimer();
    QCOMPARE(restarted.voice.heard, QStringList{"speak:21号"});
    QCOMPARE(restarted.window->WaiterOnDutyTimer->interval(), 7000);
}

// An UPDATE is made to throw in order to check the failure path. The prompt reports the failure,
// the running query keeps the stored "n", and the dialog keeps the user's tick, so a second save
// after the failure is removed writes the value.
void TestSelvarn::failedSaveSaysSoAndKeepsTheRun()
{
    TestDb t;
    connectSampleStore(t);
    Station s(t, QStringLiteral("RESTPC1"), m_folder);
    TFrmSN_ZFConfig dlg(s.db(), s.SN_Dm->qrySys_LocalConfig, s.prompter);
    dlg.dbisLocalVoice->click();
    s.db().setStatementObserver([](const QString &sql, const QVariantList &) {
        if (sql.startsWith("UPDATE SN_LocalConfig"))
            throw DbError("disk full", sql);
    });
    dlg.BtnSave->click();
    // An empty observer removes the throwing one before the retry.
    s.db().setStatementObserver({});
    QCOMPARE(s.prompter.last(), QStringLiteral("保存失败!"));
    QCOMPARE(s.prompter.shown.last().icon, Prompter::Icon::Information);
    QCOMPARE(s.prompter.shown.last().title, QStringLiteral("提示"));
    // The run keeps the stored value; the dialog keeps what was ticked.
    QCOMPARE(s.SN_Dm->qrySys_LocalConfig.value("isLocalVoice").toString(), QStringLiteral("n"));
    QVERIFY(dlg.dbisLocalVoice->isChecked());
    dlg.BtnSave->click();
    QCOMPARE(s.prompter.last(), QStringLiteral("保存成功!"));
    QCOMPARE(localValue(s.db(), "RESTPC1", "isLocalVoice"), QStringLiteral("y"));
}

// Each text that is not a whole number, including an empty one, stops the save with the
// repeat-count message and no SQL. The prompts are cleared first so that last() belongs to the
// current try.
void TestSelvarn::numberEditsTakeWholeNumbers()
{
    TestDb t;
    connectSampleStore(t);
    Station s(t, QStringLiteral("RESTPC1"), m_folder);
    TFrmSN_ZFConfig dlg(s.db(), s.SN_Dm->qrySys_LocalConfig, s.prompter);
    for (const QString &bad : {QStringLiteral("2a"), QStringLiteral(""), QStringLiteral("1.5"), QStringLiteral("'")}) {
        s.prompter.clear();
        dlg.edtVoiveTimes->setText(bad);
        const qint64 before = s.db().statementCount();
        dlg.BtnSave->click();
        QCOMPARE(s.db().statementCount(), before);
        QCOMPARE(s.prompter.last(), QStringLiteral("同一句话通知次数必须是整数!"));
    }
    // Negative and zero values pass this check. Only the interval changed from its start value, so
    // the message names only the interval; a stored 0 falls back to 60000 ms at the next start.
    dlg.edtVoiveTimes->setText("-1");
    dlg.edtRefurbishInfoOnLedTime->setText("0");
    dlg.BtnSave->click();
    QCOMPARE(s.prompter.last(), QStringLiteral("保存成功!\n\n刷新间隔时间在下次启动本程序后生效,现在仍按原来的设置通知。"));
    QCOMPARE(localValue(s.db(), "RESTPC1", "iVoiveTimes"), QStringLiteral("-1"));
    QCOMPARE(localValue(s.db(), "RESTPC1", "RefurbishInfoOnLedTime"), QStringLiteral("0"));
}

// The two rows differ only in whether a room is set before FormCreate, so the window runs either
// with R1 or with no room.
void TestSelvarn::firstSaveAndExitWhileTheAnnouncerRuns_data()
{
    QTest::addColumn<bool>("roomAtStart");
    QTest::newRow("new computer") << false;
    QTest::newRow("rest room set, voice off") << true;
}

// The announcer started anew again and again on a computer whose row is
// new: the settings opened from its window, saved for the first time, the
// message answered with Enter, "退出", and the announcer left running, its
// timer ticking every second, with this computer's own voice and the real
// message boxes, while the desk calls the room's technicians and leaves
// notices on its own connection.
void TestSelvarn::firstSaveAndExitWhileTheAnnouncerRuns()
{
    // Each start deletes the row so that the Station inserts it anew, then opens the settings
    // through the window's own button. That blocks in the dialog's exec() until the code queued
    // with whenModal has ticked, saved, answered the message box and left. Ticks and desk writes
    // go on meanwhile.
    QFETCH(bool, roomAtStart);
    TestDb t;
    auto desk = connectSampleStore(t);
    addRestRooms(*desk);
    int called = 0;
    QTimer deskWork;
    // The lambda captures called and desk by reference; deskWork is declared after them, so it is
    // destroyed before them.
    connect(&deskWork, &QTimer::timeout, this, [&] {
        ++called;
        addCallLine(*desk, {QStringLiteral("D%1").arg(called), called % 2 ? QStringLiteral("11") : QStringLiteral("12")});
        addNotice(*desk, QStringLiteral("R1"), QStringLiteral("请%1号到前台").arg(called), QStringLiteral("n"));
    });
    deskWork.start(250);
    // Whether this machine has a default audio output decides whether the sound-problem line must
    // show.
    const bool heard = !QMediaDevices::defaultAudioOutput().isNull();
    constexpr int kStarts = 6;
    for (int start = 0; start < kStarts; ++start) {
        desk->exec("DELETE FROM SN_LocalConfig WHERE CurPosName = 'RESTPC1'");
        RunningStation s(t, QStringLiteral("RESTPC1"), m_folder);
        if (roomAtStart)
            s.setLocal("WaiterRoomID", "R1");
        // An interval of 1 makes the window tick every second, so the 300 ms and 2 s waits see
        // real ticks.
        s.setLocal("RefurbishInfoOnLedTime", 1);
        s.window->FormCreate(false);
        int ticks = 0;
        // The connection goes away with the station's timer when s is destroyed at the end of the
        // iteration, so ticks is never touched after it is gone.
        connect(s.window->WaiterOnDutyTimer, &QTimer::timeout, this, [&] { ++ticks; });
        QString said;
        bool left = false;
        // Queued before the click, because the click does not return until the dialog closes.
        whenModal<TFrmSN_ZFConfig>([&](TFrmSN_ZFConfig *dlg) {
            dlg->dbisLocalVoice->click();
            (start % 2 ? dlg->rbFemale : dlg->rbMale)->click();
            dlg->cmbWaiterRoom->setCurrentIndex(dlg->cmbWaiterRoom->findData(QStringLiteral("R2")));
            // Queued before Save, because Save blocks in the message box.
            whenModal<QMessageBox>([&](QMessageBox *box) {
                said = box->text();
                QTest::keyClick(box, Qt::Key_Return);
            });
            dlg->BtnSave->click();
            // Ticks come in while the dialog is still open.
            QTest::qWait(300);
            dlg->BtnExit->click();
            left = true;
        });
        s.window->btnConfig->click();
        QVERIFY(left);
        QVERIFY2(said.startsWith(QStringLiteral("保存成功!")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("本机对应的技师休息室")), qPrintable(said));
        QVERIFY(!QApplication::activeModalWidget());
        // The announcer runs on after the dialog has gone.
        const int before = ticks;
        QTest::qWait(2000);
        QVERIFY2(ticks > before, qPrintable(QString::number(ticks)));
        QCOMPARE(s.window->cycle()->busyFlag(), QStringLiteral("y"));
        QVERIFY(s.window->WaiterOnDutyTimer->isActive());
        QVERIFY(s.window->isVisible());
        QCOMPARE(s.window->lblSoundProblem->isVisible(), !heard);
        QCOMPARE(localValue(*desk, "RESTPC1", "isLocalVoice"), QStringLiteral("y"));
        QCOMPARE(localValue(*desk, "RESTPC1", "iSpeechType"), start % 2 ? QStringLiteral("QB") : QStringLiteral("WR"));
        QCOMPARE(localValue(*desk, "RESTPC1", "WaiterRoomID"), QStringLiteral("R2"));
        // The saved R2 does not change the running room: it stays R1, or empty when no room was
        // set at start.
        QCOMPARE(s.window->restRoom(), roomAtStart ? QStringLiteral("R1") : QString());
    }
    // More desk writes than starts shows the desk timer kept firing throughout the runs, dialogs
    // included.
    QVERIFY(called > kStarts);
}

// A technician is chosen at the desk through the dispatch code. The resulting order line has all
// three flags at "n" until the announcer's tick says it once and sets them to "y", and a second
// tick says nothing.
void TestSelvarn::callDispatchedAtTheDeskIsAnnouncedOnce()
{
    ChoiceDesk d;
    d.db().exec("INSERT INTO SN_WaiterRoom (WaiterRoomID, WaiterRoomName) VALUES ('R1', '一号休息室')");
    d.db().exec("UPDATE HR_Employe SET WaiterRoomID = 'R1' WHERE EmployeSN = '101'");
    Station s(d.t, QStringLiteral("RESTPC1"), m_folder);
    s.setLocal("WaiterRoomID", "R1");
    s.setLocal("isLocalVoice", "y");
    s.setLocal("WaiterOnDutyWavFormat", "3");
    s.window->FormCreate(false);

    const orders::OrderLine line = d.footLine();
    dispatch::TechnicianChoice c(d.ws.ctx->operatorDesk(), d.ws.ctx->prompter, d.host);
    c.open(line, false);
    // On failure, the message the choice showed becomes the failure text.
    QVERIFY2(c.accept(QString()), qPrintable(d.ws.prompter.last()));
    orders::updateOrderLine(d.db(), c.line());
    QCOMPARE(lineFlags(d.db(), line.BuyItemLsh), QStringLiteral("nnn"));

    s.window->WaiterOnDutyTimerTimer();
    QCOMPARE(s.voice.heard, QStringList{"speak:101到A零壹房,轮钟"});
    QCOMPARE(lineFlags(d.db(), line.BuyItemLsh), QStringLiteral("yyy"));
    s.window->WaiterOnDutyTimerTimer();
    QCOMPARE(s.voice.heard.size(), 1);
}

// The first station's voice runs the second station's tick while it is still speaking, that is,
// before it has marked the line. Both must announce the call, and the line still ends fully
// marked.
void TestSelvarn::twoAnnouncersOfOneRoomBothAnnounce()
{
    TestDb t;
    auto desk = connectSampleStore(t);
    addRestRooms(*desk);
    Station a(t, QStringLiteral("RESTPC1"), m_folder);
    Station b(t, QStringLiteral("RESTPC2"), m_folder);
    for (Station *s : {&a, &b}) {
        s->setLocal("WaiterRoomID", "R1");
        s->setLocal("isLocalVoice", "y");
        s->window->FormCreate(false);
    }
    addCallLine(*desk, {"L1", "11"});
    // Each announces the call before either has marked it.
    a.voice.onEntry = [&](const QString &) { b.window->WaiterOnDutyTimerTimer(); };
    a.window->WaiterOnDutyTimerTimer();
    QCOMPARE(a.voice.heard, QStringList{"speak:11号"});
    QCOMPARE(b.voice.heard, QStringList{"speak:11号"});
    QCOMPARE(lineFlags(*desk, "L1"), QStringLiteral("yyy"));
}

// Breaks the station's connection after a first announcement, and then expects the next tick to
// reconnect by itself, announce the new call and mark it.
void TestSelvarn::reconnectsByItself()
{
    TestDb t;
    auto desk = connectSampleStore(t);
    addRestRooms(*desk);
    Station s(t, QStringLiteral("RESTPC1"), m_folder);
    s.setLocal("WaiterRoomID", "R1");
    s.setLocal("isLocalVoice", "y");
    s.window->FormCreate(false);
    addCallLine(*desk, {"L1", "11"});
    s.window->WaiterOnDutyTimerTimer();
    QCOMPARE(s.voice.heard, QStringList{"speak:11号"});

    // On PostgreSQL every other session of the test database is ended, the desk's among them, so
    // the desk connects again. On other databases only the station's own connection is closed.
    if (s.db().isPostgres()) {
        QString error;
        QVERIFY2(pgAdminExec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                            "WHERE datname = '%1' AND pid <> pg_backend_pid()")
                                 .arg(s.db().params().name),
                             &error),
                 qPrintable(error));
        desk = t.connect();
    } else {
        s.db().close();
    }
    addCallLine(*desk, {"L2", "12"});
    s.window->WaiterOnDutyTimerTimer();
    QCOMPARE(s.voice.heard, (QStringList{"speak:11号", "speak:12号"}));
    QCOMPARE(lineFlags(*desk, "L2"), QStringLiteral("yyy"));
}

// Starts the built program with its program folder, its lock folder, an offscreen platform and
// info logging turned on, so that its merged output can be searched. A second start must end at
// once with code 0 and bring the first forward. After the first is killed, its lock stays behind,
// and a third start must still take over.
void TestSelvarn::secondProgramOnOnePcEndsAtOnce()
{
    TestDb t;
    connectSampleStore(t);
    t.writeIni();
    QTemporaryDir lockDir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LUMBA_PROGRAM_DIR", t.dir());
    env.insert("LUMBA_SELVARN_LOCK_DIR", lockDir.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_LOGGING_RULES", "lumba.announcer.info=true");
    env.insert("LUMBA_COMPUTERNAME", "RESTBIN");
    const QString program = qEnvironmentVariable("LUMBA_BIN_DIR") + QStringLiteral("/Selvarn");
    auto start = [&](QProcess &p) {
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, {});
        return p.waitForStarted();
    };
    QProcess first;
    QVERIFY2(start(first), qPrintable(program));
    QByteArray out;
    // Output is collected across polls, because each readAll() returns only the bytes that arrived
    // since the last read.
    QTRY_VERIFY_WITH_TIMEOUT((out += first.readAll()).contains("announcing for rest room"), 30000);

    QProcess second;
    QVERIFY(start(second));
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    // The second process never reached announcing.
    QVERIFY(!second.readAll().contains("announcing"));
    QCOMPARE(first.state(), QProcess::Running);
    // It asked the first to bring its window forward.
    QTRY_VERIFY_WITH_TIMEOUT((out += first.readAll()).contains("brought forward by a second start"), 10000);

    // A killed announcer leaves its lock behind; the next start takes it over.
    first.kill();
    first.waitForFinished();
    QProcess third;
    QVERIFY(start(third));
    QByteArray out3;
    QTRY_VERIFY_WITH_TIMEOUT((out3 += third.readAll()).contains("announcing for rest room"), 30000);
    third.kill();
    third.waitForFinished();
    auto db = t.connect();
    // Starting the program alone leaves the voice setting of this computer's row at "n".
    QCOMPARE(db->scalar("SELECT isLocalVoice FROM SN_LocalConfig WHERE CurPosName = 'RESTBIN'").toString(),
             QStringLiteral("n"));
}

// Builds the application object and runs each private slot as a test, with init before each.
QTEST_MAIN(TestSelvarn)
#include "tst_selvarn.moc"
