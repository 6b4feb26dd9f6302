/*
 * Drives AnnouncementCycle::WaiterOnDutyTimerTimer against a fresh sample store for each test.
 * Each test seeds rows with the fixture helpers, builds an Announcer for a rest room, ticks it one
 * or more times, and checks the voice entries heard, the flags written back, the text notices left
 * and the errors logged. Some tests use a second connection from the same TestDb, or the voice's
 * onEntry hook, to change rows or settings while a call is being spoken. Others use a statement
 * observer to make one update fail. The clock is advanced by hand to check that a repeated error
 * is logged at most once per minute.
 */
#include "announcer/AnnouncementCycle.h"
#include "core/Schema.h"
#include "tests/announcer/AnnouncerFixture.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/fixtures/TestDb.h"

#include <QtTest>

using namespace lumba;
using namespace lumba::announcer;
using namespace lumba::test;

class TestAnnounceCycle : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void switchedOffOrBusyRunsNoStatement_data();
    void switchedOffOrBusyRunsNoStatement();
    void ownRestRoomOnlyInShowOrder();
    void callsOlderThanTheStartAreNotSpoken();
    void onlyOpenUnannouncedCallsAreChosen();
    void markWritesOnlyTheThreeFlags();
    void callChangedWhileSpokenStaysForNextPass_data();
    void callChangedWhileSpokenStaysForNextPass();
    void spokenCallsRepeatAndFollowTheSettingsAtOnce();
    void recordedChainPerFormat_data();
    void recordedChainPerFormat();
    void recordedFilesMissingAreSilentAndRowsMarked();
    void noRepetitionsMarksWithoutSound_data();
    void noRepetitionsMarksWithoutSound();
    void shiftNoticesOfStatusOneOnly();
    void textNotices();
    void tickDuringPauseReturnsAtOnce();
    void databaseErrorEndsOnlyThatPass();
    void voiceFailureLeavesTheRowForNextTick();
    void noRestRoomNoCalls();
    void databaseWithoutTheTablesLogsOncePerMinute();

private:
    std::unique_ptr<TestDb> m_testDb;
    std::unique_ptr<Db> m_db;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
    Db &db() { return *m_db; }
};

// Every test starts with rooms R1 and R2, their technicians and a folder holding every voice file.
void TestAnnounceCycle::init()
{
    LUMBA_REQUIRE_DB();
    m_testDb = std::make_unique<TestDb>();
    m_db = connectSampleStore(*m_testDb);
    addRestRooms(*m_db);
    m_dir = std::make_unique<QTemporaryDir>();
    m_folder = QDir(m_dir->path()).filePath(QStringLiteral("NoticeVoice"));
    writeVoiceFiles(m_folder, allVoiceFileNames());
}

void TestAnnounceCycle::cleanup()
{
    // The connection is released before the TestDb it came from, and the folder last.
    m_db.reset();
    m_testDb.reset();
    m_dir.reset();
}

void TestAnnounceCycle::switchedOffOrBusyRunsNoStatement_data()
{
    QTest::addColumn<QString>("isLocalVoice");
    // Any value other than exactly "y" switches the announcer off; "Y" shows the check is
    // case-sensitive.
    QTest::newRow("n") << "n";
    QTest::newRow("empty") << "";
    QTest::newRow("upper-case Y is not y") << "Y";
}

void TestAnnounceCycle::switchedOffOrBusyRunsNoStatement()
{
    QFETCH(QString, isLocalVoice);
    addCallLine(db(), {"L1", "11"});
    addNotice(db(), "R2", "旧通知", "y");
    Announcer a(db(), "R1", m_folder);
    a.settings.isLocalVoice = isLocalVoice;
    // Counting statements proves a switched-off tick reads nothing at all, not merely that it
    // finds nothing to say.
    const qint64 before = db().statementCount();
    a.cycle.WaiterOnDutyTimerTimer();
    QCOMPARE(db().statementCount(), before);
    QVERIFY(a.voice.heard.isEmpty());
    QCOMPARE(lineFlags(db(), "L1"), QStringLiteral("nnn"));
    // The already-spoken notice of R2 still exists, because a switched-off tick does not reach the
    // cleanup of spoken notices that textNotices shows.
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM Sys_InformInfo").toInt(), 1);
    // busyFlag is "y" before and after a tick; tickDuringPauseReturnsAtOnce shows it is "n" only
    // while a pass is running.
    QCOMPARE(a.cycle.busyFlag(), QStringLiteral("y"));
}

void TestAnnounceCycle::ownRestRoomOnlyInShowOrder()
{
    // Inserted in this order, so ShowOrder follows it: two calls of the
    // same technician are two announcements.
    addCallLine(db(), {"L1", "12", "301", "点钟"});
    addCallLine(db(), {"L2", "21", "302"});
    addCallLine(db(), {"L3", "11", "303", "留牌"});
    addCallLine(db(), {"L4", "30", "304"});
    addCallLine(db(), {"L5", "12", "305", "Call钟"});
    Announcer a(db(), "R1", m_folder);
    a.cycle.WaiterOnDutyTimerTimer();
    // With format 1, a 轮钟 call is just the number and 点钟, 留牌 and Call钟 are added after a comma;
    // lines of R2 and of the roomless technician are skipped.
    QCOMPARE(a.voice.heard, (QStringList{"speak:12号,点钟", "speak:11号,留牌", "speak:12号,Call钟"}));
    for (const char *k : {"L1", "L3", "L5"})
        QCOMPARE(lineFlags(db(), k), QStringLiteral("yyy"));
    QCOMPARE(lineFlags(db(), "L2"), QStringLiteral("nnn")); // room R2
    QCOMPARE(lineFlags(db(), "L4"), QStringLiteral("nnn")); // no room
    QVERIFY(a.errors.isEmpty());

    // Announced once: the next tick has nothing to say.
    a.voice.heard.clear();
    a.cycle.WaiterOnDutyTimerTimer();
    QVERIFY(a.voice.heard.isEmpty());
}

// An announcer that starts late does not call technicians to guests who
// are long served: a call sent ten minutes before its start and the call of
// a bill already settled are marked done without a word; the call sent at
// its start is spoken.
void TestAnnounceCycle::callsOlderThanTheStartAreNotSpoken()
{
    addCallLine(db(), {"OLD", "11", "201"});
    addCallLine(db(), {"PAID", "12", "202"});
    addCallLine(db(), {"NEW", "11", "203", "点钟"});
    auto sent = [&](const char *key, const QDateTime &t, const char *settled) {
        db().exec("UPDATE CY_BuyDish SET BuyDishDate = ?, BuyDishTime = ?, WaiterPzTime = ?, isCheckOut = ? "
                  "WHERE BuyItemLsh = ?",
                  {t.toString("yyyy-MM-dd"), t.toString("HH:mm"), t.toString("HH:mm"), QString::fromLatin1(settled),
                   QString::fromLatin1(key)});
    };
    Announcer a(db(), "R1", m_folder); // starts now
    const QDateTime now = a.clock.now();
    // OLD is stamped 600 s before the announcer's clock reading; date and times are stored as
    // separate strings to the minute.
    sent("OLD", now.addSecs(-600), "n");
    sent("PAID", now, "y");
    sent("NEW", now, "n");
    a.cycle.WaiterOnDutyTimerTimer();
    // Only NEW is heard, yet OLD and PAID are marked too, so a later tick does not pick them up
    // again.
    QCOMPARE(a.voice.heard, QStringList{"speak:11号,点钟"});
    for (const char *k : {"OLD", "PAID", "NEW"})
        QCOMPARE(lineFlags(db(), k), QStringLiteral("yyy"));
    QVERIFY(a.errors.isEmpty());
}

void TestAnnounceCycle::onlyOpenUnannouncedCallsAreChosen()
{
    // The technician with an empty code waits in R1 too: a line without a
    // technician must still not be chosen.
    db().exec("INSERT INTO HR_Employe (EmployeSN, EmployeName, WaiterRoomID) VALUES ('', '无名', 'R1')");
    CallLine printOnly{"P", "11"};
    printOnly.flags = "yyn";
    CallLine audioOnly{"A", "11"};
    audioOnly.flags = "nyy";
    CallLine informOnly{"I", "12"};
    informOnly.flags = "yny";
    CallLine cancelled{"C", "11"};
    cancelled.cancel = "y";
    CallLine ended{"E", "11"};
    ended.status = "2";
    CallLine noTechnicianNeeded{"W", "11"};
    noTechnicianNeeded.needWaiter = "n";
    CallLine noCode{"N", ""};
    for (const CallLine &l : {printOnly, audioOnly, informOnly, cancelled, ended, noTechnicianNeeded, noCode})
        addCallLine(db(), l);
    Announcer a(db(), "R1", m_folder);
    a.cycle.WaiterOnDutyTimerTimer();
    // A line is picked when isZFAudio or isZFInform is 'n', whatever isZFPrint holds: "nyy" and
    // "yny" are spoken and set to "yyy", while "yyn" is neither spoken nor touched. Cancelled
    // lines, Status other than "1" and isNeedWaiter 'n' are skipped.
    QCOMPARE(a.voice.heard, (QStringList{"speak:11号", "speak:12号"}));
    QCOMPARE(lineFlags(db(), "A"), QStringLiteral("yyy"));
    QCOMPARE(lineFlags(db(), "I"), QStringLiteral("yyy"));
    QCOMPARE(lineFlags(db(), "P"), QStringLiteral("yyn"));
    for (const char *k : {"C", "E", "W", "N"})
        QCOMPARE(lineFlags(db(), k), QStringLiteral("nnn"));
}

void TestAnnounceCycle::markWritesOnlyTheThreeFlags()
{
    addCallLine(db(), {"L1", "11"});
    // While the call is being announced the desk ends the service and
    // notes a remark on the line from its own workstation.
    auto desk = m_testDb->connect();
    Announcer a(db(), "R1", m_folder);
    a.voice.onEntry = [&](const QString &) {
        // Runs on each voice entry, here after "speak:11号" and before the line is marked.
        desk->exec("UPDATE CY_BuyDish SET Status = '2', Memo = '客人提前离开' WHERE BuyItemLsh = 'L1'");
    };
    a.cycle.WaiterOnDutyTimerTimer();
    QCOMPARE(a.voice.heard, QStringList{"speak:11号"});
    const auto r = db().row("SELECT Status, Memo, isZFAudio, isZFInform, isZFPrint FROM CY_BuyDish "
                            "WHERE BuyItemLsh = 'L1'");
    QVERIFY(r);
    // A change of Status or Memo while the call is spoken does not stop the mark, and the mark
    // keeps the desk's values and sets only the flags.
    QCOMPARE(r->value(0).toString(), QStringLiteral("2"));
    QCOMPARE(r->value(1).toString(), QStringLiteral("客人提前离开"));
    QCOMPARE(r->value(2).toString() + r->value(3).toString() + r->value(4).toString(), QStringLiteral("yyy"));
}

void TestAnnounceCycle::callChangedWhileSpokenStaysForNextPass_data()
{
    QTest::addColumn<QString>("table"); // CY_BuyDish: an order line; SN_WaiterShiftControl: a service-start notice
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("nextInR1");
    QTest::addColumn<QStringList>("inR2");
    const QString line = QStringLiteral("CY_BuyDish");
    const QString notice = QStringLiteral("SN_WaiterShiftControl");
    // Each row changes what the call says (technician, place or kind) and also resets the flags,
    // as a desk would when it sends the call again.
    QTest::newRow("line to 12 of the same room") << line << "WaiterCode = '12'" << QStringList{"speak:12号"} << QStringList();
    QTest::newRow("line to 21 of room R2") << line << "WaiterCode = '21'" << QStringList() << QStringList{"speak:21号"};
    // Format 1 does not say the place, so the next R1 pass says the same words again; the row
    // still counts as changed and is spoken a second time.
    QTest::newRow("line to another place") << line << "RoomDetailSN = '306'" << QStringList{"speak:11号"} << QStringList();
    QTest::newRow("line to another kind") << line << "NowShift = '点钟'" << QStringList{"speak:11号,点钟"} << QStringList();
    QTest::newRow("notice to 12 of the same room") << notice << "WaiterCode = '12'" << QStringList{"speak:12号,点钟"}
                                                   << QStringList();
    QTest::newRow("notice to 21 of room R2") << notice << "WaiterCode = '21'" << QStringList()
                                             << QStringList{"speak:21号,点钟"};
}

// The desk gives the call to someone else while it is being spoken: the
// call stays unmarked, and the next pass (of the room it now belongs to)
// announces it as it stands and marks it.
void TestAnnounceCycle::callChangedWhileSpokenStaysForNextPass()
{
    QFETCH(QString, table);
    QFETCH(QString, change);
    QFETCH(QStringList, nextInR1);
    QFETCH(QStringList, inR2);
    const bool isLine = table == QLatin1String("CY_BuyDish");
    if (isLine)
        addCallLine(db(), {"L1", "11"});
    else
        addShiftNotice(db(), "11", "1");
    // Joins the three flags into one string, e.g. "nnn"; the table holds a single row, so scalar
    // reads that row.
    const QString flags = QStringLiteral("SELECT isZFAudio || isZFInform || isZFPrint FROM %1").arg(table);
    auto desk = m_testDb->connect();
    Announcer r1(db(), "R1", m_folder);
    bool changed = false;
    r1.voice.onEntry = [&](const QString &) {
        // std::exchange returns the old value, so only the first entry triggers the change and
        // later passes run undisturbed.
        if (std::exchange(changed, true))
            return;
        // No WHERE clause: the table holds only the one seeded row.
        desk->exec(QStringLiteral("UPDATE %1 SET %2, isZFAudio = 'n', isZFInform = 'n', isZFPrint = 'n'").arg(table, change));
    };
    r1.cycle.WaiterOnDutyTimerTimer();
    QCOMPARE(r1.voice.heard, QStringList{isLine ? "speak:11号" : "speak:11号,点钟"});
    // The cycle left the row as the desk wrote it, because what it spoke no longer matches the
    // row.
    QCOMPARE(db().scalar(flags).toString(), QStringLiteral("nnn"));

    r1.voice.heard.clear();
    r1.cycle.WaiterOnDutyTimerTimer();
    QCOMPARE(r1.voice.heard, nextInR1);
    // A second announcer for R2 on the same connection, ticked after R1's second pass, picks up a
    // call that moved to its room.
    Announcer r2(db(), "R2", m_folder);
    r2.cycle.WaiterOnDutyTimerTimer();
    QCOMPARE(r2.voice.heard, inR2);
    QCOMPARE(db().scalar(flags).toString(), QStringLiteral("yyy"));
    QVERIFY(r1.errors.isEmpty());
}

void TestAnnounceCycle::spokenCallsRepeatAndFollowTheSettingsAtOnce()
{
    addCallLine(db(), {"L1", "11", "205", "点钟"});
    addCallLine(db(), {"L2", "12", "206", "轮钟", "按摩"});
    Announcer a(db(), "R1", m_folder);
    // Format 3 with two repetitions for the first call; the hook changes both after the first
    // entry.
    a.settings.iVoiveTimes = 2;
    a.settings.WaiterOnDutyWavFormat = "3";
    // The settings are read at each use: a change saved while the first
    // call is spoken applies to the second.
    a.voice.onEntry = [&](const QString &) {
        a.settings.WaiterOnDutyWavFormat = "4";
        a.settings.iVoiveTimes = 1;
    };
    a.cycle.WaiterOnDutyTimerTimer();
    // L1 is still said twice in format 3 even though the settings changed after its first
    // repetition, so each call reads the settings once before speaking; L2 then uses format 4,
    // once, with its item. The room is read digit by digit in numerals, 205 as 贰零伍, while the
    // technician number stays in digits. The WR speech here records no delay entries.
    QCOMPARE(a.voice.heard, (QStringList{"speak:11到贰零伍房,点钟", "speak:11到贰零伍房,点钟",
                                         "speak:12到贰零陆房,轮钟,项目按摩"}));
    QCOMPARE(lineFlags(db(), "L2"), QStringLiteral("yyy"));
}

void TestAnnounceCycle::recordedChainPerFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("once");
    // Technician 12 is read as a number, 1 拾 2; format 1 leaves 轮钟 unsaid but plays 留牌, and format
    // 2 always plays the kind. Word files are named without an extension.
    QTest::newRow("1 轮钟") << "1" << "轮钟" << QStringList{"play:1.Wav", "play:拾.wav", "play:2.Wav", "play:号"};
    QTest::newRow("1 留牌") << "1" << "留牌"
                          << QStringList{"play:1.Wav", "play:拾.wav", "play:2.Wav", "play:号", "play:留牌"};
    QTest::newRow("2 轮钟") << "2" << "轮钟"
                          << QStringList{"play:1.Wav", "play:拾.wav", "play:2.Wav", "play:号", "play:轮钟"};
    QTest::newRow("3 轮钟") << "3" << "轮钟"
                          << QStringList{"play:1.Wav", "play:拾.wav", "play:2.Wav", "play:到", "play:2.Wav",
                                         "play:0.Wav", "play:5.Wav", "play:房", "play:轮钟"};
    // Format 4 is spoken as text even when the speech type is QB.
    QTest::newRow("4 点钟 spoken") << "4" << "点钟" << QStringList{"speak:12到贰零伍房,点钟,项目足疗"};
    // A format outside 1 to 4 is played like format 1.
    QTest::newRow("7 as 1") << "7" << "点钟"
                          << QStringList{"play:1.Wav", "play:拾.wav", "play:2.Wav", "play:号", "play:点钟"};
}

void TestAnnounceCycle::recordedChainPerFormat()
{
    QFETCH(QString, format);
    QFETCH(QString, kind);
    QFETCH(QStringList, once);
    addCallLine(db(), {"L1", "12", "205", kind});
    Announcer a(db(), "R1", m_folder);
    // QB selects the recorded files; the fixture's default WR speaks text.
    a.settings.iSpeechType = "QB";
    a.settings.WaiterOnDutyWavFormat = format;
    a.settings.iVoiveTimes = 2;
    a.cycle.WaiterOnDutyTimerTimer();
    // The pause follows every repetition, the last one too.
    const QStringList expected = once + QStringList{"delay:1000"} + once + QStringList{"delay:1000"};
    QCOMPARE(a.voice.heard, expected);
    QCOMPARE(lineFlags(db(), "L1"), QStringLiteral("yyy"));
}

void TestAnnounceCycle::recordedFilesMissingAreSilentAndRowsMarked()
{
    // Other letter cases, word files with their extension, 轮钟 missing.
    QTemporaryDir dir;
    // Files in mixed letter cases; 号 has an extension, 到 and 房 do not, and there is no 轮钟 file, so
    // its part of the chain is silently left out.
    writeVoiceFiles(dir.path(), {"1.wav", "2.WAV", "拾.WAV", "号.wav", "到", "房"});
    db().exec("INSERT INTO HR_Employe (EmployeSN, EmployeName, WaiterRoomID) VALUES ('A12', '新人', 'R1')");
    addCallLine(db(), {"L1", "12", "21", "轮钟"});
    addCallLine(db(), {"L2", "A12", "2B", "轮钟"});
    addCallLine(db(), {"L3", "1234", "1", "轮钟"});
    db().exec("INSERT INTO HR_Employe (EmployeSN, EmployeName, WaiterRoomID) VALUES ('1234', '长号', 'R1')");
    Announcer a(db(), "R1", dir.path());
    a.settings.iSpeechType = "QB";
    a.settings.WaiterOnDutyWavFormat = "3";
    a.cycle.WaiterOnDutyTimerTimer();
    // L1: technician 12 and room 21 come out as 1 拾 2 到 2 1 房, and the missing 轮钟 is skipped
    // without an error.
    QCOMPARE(a.voice.heard,
             (QStringList{"play:1.wav", "play:拾.WAV", "play:2.WAV", "play:到", "play:2.WAV", "play:1.wav", "play:房",
                          "delay:1000",
                          // A code and a room that are no numbers are spoken.
                          "speak:A12", "play:到", "speak:2B", "play:房", "delay:1000",
                          // Four digits say no number.
                          "play:到", "play:1.wav", "play:房", "delay:1000"}));
    // Missing files and unreadable numbers still count as announced.
    for (const char *k : {"L1", "L2", "L3"})
        QCOMPARE(lineFlags(db(), k), QStringLiteral("yyy"));
}

void TestAnnounceCycle::noRepetitionsMarksWithoutSound_data()
{
    QTest::addColumn<int>("times");
    QTest::addColumn<QString>("speechType");
    // Zero or negative repetitions, in either speech type, make no sound at all.
    QTest::newRow("0 speech") << 0 << "WR";
    QTest::newRow("-1 recorded") << -1 << "QB";
}

void TestAnnounceCycle::noRepetitionsMarksWithoutSound()
{
    QFETCH(int, times);
    QFETCH(QString, speechType);
    addCallLine(db(), {"L1", "11"});
    addShiftNotice(db(), "12", "1");
    addNotice(db(), "R1", "请12号到前台", "n");
    Announcer a(db(), "R1", m_folder);
    a.settings.iVoiveTimes = times;
    a.settings.iSpeechType = speechType;
    a.cycle.WaiterOnDutyTimerTimer();
    QVERIFY(a.voice.heard.isEmpty());
    // All three kinds of call are still marked: the line, the service-start notice and the text
    // notice, which gets isVoiceed 'y'.
    QCOMPARE(lineFlags(db(), "L1"), QStringLiteral("yyy"));
    QCOMPARE(db().scalar("SELECT isZFAudio || isZFInform || isZFPrint FROM SN_WaiterShiftControl").toString(),
             QStringLiteral("yyy"));
    QCOMPARE(db().scalar("SELECT isVoiceed FROM Sys_InformInfo").toString(), QStringLiteral("y"));
}

void TestAnnounceCycle::shiftNoticesOfStatusOneOnly()
{
    addShiftNotice(db(), "12", "1", "点钟");
    addShiftNotice(db(), "11", "n", "点钟");
    addShiftNotice(db(), "11", "y", "点钟");
    addShiftNotice(db(), "21", "1", "点钟");
    addShiftNotice(db(), "11", "1", "轮钟");
    Announcer a(db(), "R1", m_folder);
    a.cycle.WaiterOnDutyTimerTimer();
    // Only Status "1" notices of R1 technicians are spoken, in ShowOrder; 11's 轮钟 notice says just
    // the number, like a format 1 line.
    QCOMPARE(a.voice.heard, (QStringList{"speak:12号,点钟", "speak:11号"}));
    const auto rows = db().rows("SELECT WaiterCode, Status, isZFAudio || isZFInform || isZFPrint "
                                "FROM SN_WaiterShiftControl ORDER BY ShowOrder");
    QStringList states;
    for (const QSqlRecord &r : rows)
        states << r.value(0).toString() + "/" + r.value(1).toString() + "/" + r.value(2).toString();
    // Notices that were not spoken, whether by status or by room, keep "nnn".
    QCOMPARE(states, (QStringList{"12/1/yyy", "11/n/nnn", "11/y/nnn", "21/1/nnn", "11/1/yyy"}));
}

void TestAnnounceCycle::textNotices()
{
    addNotice(db(), "R2", "二号室已说过", "y");
    addNotice(db(), "R1", "一号室已说过", "y");
    addNotice(db(), "R1", "请11号到前台", "n");
    addNotice(db(), "R1", "", "n");
    // A NULL VoiceInfo, next to an empty string, checks that neither is spoken.
    addNotice(db(), "R1", QVariant(QMetaType(QMetaType::QString)), "n");
    addNotice(db(), "R2", "二号室新通知", "n");
    Announcer a(db(), "R1", m_folder);
    // Notices are spoken in both voice settings.
    a.settings.iSpeechType = "QB";
    a.settings.iVoiveTimes = 2;
    a.cycle.WaiterOnDutyTimerTimer();
    // Text notices are spoken with speak even under QB, repeated as many times as set, with no
    // delay entries.
    QCOMPARE(a.voice.heard, (QStringList{"speak:请11号到前台", "speak:请11号到前台"}));
    auto notices = [this] {
        QStringList out;
        for (const QSqlRecord &r :
             db().rows("SELECT WaiterRoomID, COALESCE(VoiceInfo, '<null>'), isVoiceed FROM Sys_InformInfo ORDER BY RowID"))
            out << r.value(0).toString() + "/" + r.value(1).toString() + "/" + r.value(2).toString();
        return out;
    };
    // The spoken rows of every room are gone; the empty ones stay as they were.
    QCOMPARE(notices(), (QStringList{"R1/请11号到前台/y", "R1//n", "R1/<null>/n", "R2/二号室新通知/n"}));
    a.voice.heard.clear();
    a.cycle.WaiterOnDutyTimerTimer();
    QVERIFY(a.voice.heard.isEmpty());
    // The notice spoken in the previous pass is deleted by the next one.
    QCOMPARE(notices(), (QStringList{"R1//n", "R1/<null>/n", "R2/二号室新通知/n"}));
}

void TestAnnounceCycle::tickDuringPauseReturnsAtOnce()
{
    addCallLine(db(), {"L1", "11"});
    addCallLine(db(), {"L2", "12"});
    Announcer a(db(), "R1", m_folder);
    a.settings.iSpeechType = "QB";
    int nestedTicks = 0;
    a.voice.onEntry = [&](const QString &entry) {
        if (!entry.startsWith("delay:"))
            return;
        // While a pass runs the busy flag is "n", and a nested tick must read nothing and return
        // at once.
        QCOMPARE(a.cycle.busyFlag(), QStringLiteral("n"));
        const qint64 before = db().statementCount();
        a.cycle.WaiterOnDutyTimerTimer();
        QCOMPARE(db().statementCount(), before);
        ++nestedTicks;
    };
    a.cycle.WaiterOnDutyTimerTimer();
    // One nested tick per call, because QB plays a 1000 ms pause after each repetition.
    QCOMPARE(nestedTicks, 2);
    QCOMPARE(a.voice.heard, (QStringList{"play:1.Wav", "play:拾.wav", "play:1.Wav", "play:号", "delay:1000",
                                         "play:1.Wav", "play:拾.wav", "play:2.Wav", "play:号", "delay:1000"}));
    // The flag returns to "y" when the outer pass ends.
    QCOMPARE(a.cycle.busyFlag(), QStringLiteral("y"));
}

void TestAnnounceCycle::databaseErrorEndsOnlyThatPass()
{
    addCallLine(db(), {"L1", "11"});
    addCallLine(db(), {"L2", "12"});
    addCallLine(db(), {"L3", "11"});
    addShiftNotice(db(), "12", "1");
    addNotice(db(), "R1", "请到前台", "n");
    Announcer a(db(), "R1", m_folder);
    bool failing = true;
    db().setStatementObserver([&](const QString &sql, const QVariantList &params) {
        // The observer fails the update whose first parameter is the key L2, i.e. the mark of L2
        // after it was spoken.
        if (failing && sql.startsWith("UPDATE CY_BuyDish") && params.value(0).toString() == "L2")
            throw DbError("connection lost", sql);
    });
    a.cycle.WaiterOnDutyTimerTimer();
    QCOMPARE(lineFlags(db(), "L1"), QStringLiteral("yyy"));
    QCOMPARE(lineFlags(db(), "L2"), QStringLiteral("nnn"));
    QCOMPARE(lineFlags(db(), "L3"), QStringLiteral("nnn"));
    // L2 was heard before its mark failed; the order-line pass then stopped, so L3 was never
    // spoken, but the shift notice and the text notice were still handled in the same tick.
    QCOMPARE(a.voice.heard, (QStringList{"speak:11号", "speak:12号", "speak:12号,点钟", "speak:请到前台"}));
    QCOMPARE(a.errors.size(), 1);
    QVERIFY(a.errors.first().contains("order-line"));

    // The same error within the minute is not logged again; after it, it is.
    a.clock.advanceMs(30000);
    a.cycle.WaiterOnDutyTimerTimer();
    QCOMPARE(a.errors.size(), 1);
    a.clock.advanceMs(31000);
    a.cycle.WaiterOnDutyTimerTimer();
    QCOMPARE(a.errors.size(), 2);

    // Once the database answers again the rest is announced and marked.
    failing = false;
    a.voice.heard.clear();
    // The notices were marked in the first pass, so only L2 and L3 are spoken now.
    a.cycle.WaiterOnDutyTimerTimer();
    db().setStatementObserver({});
    QCOMPARE(a.voice.heard, (QStringList{"speak:12号", "speak:11号"}));
    QCOMPARE(lineFlags(db(), "L2"), QStringLiteral("yyy"));
    QCOMPARE(lineFlags(db(), "L3"), QStringLiteral("yyy"));
}

void TestAnnounceCycle::voiceFailureLeavesTheRowForNextTick()
{
    addCallLine(db(), {"L1", "11"});
    addCallLine(db(), {"L2", "12"});
    Announcer a(db(), "R1", m_folder);
    // The voice throws on the second call's entry, as a voice that cannot start would.
    a.voice.failOn = [](const QString &entry) { return entry == "speak:12号"; };
    a.cycle.WaiterOnDutyTimerTimer();
    QCOMPARE(lineFlags(db(), "L1"), QStringLiteral("yyy"));
    QCOMPARE(lineFlags(db(), "L2"), QStringLiteral("nnn"));
    // The error names the order-line pass, and L1, spoken before the failure, keeps its mark.
    QCOMPARE(a.errors, QStringList{"announcer: order-line calls: voice failed"});
    a.voice.failOn = {};
    a.voice.heard.clear();
    a.cycle.WaiterOnDutyTimerTimer();
    QCOMPARE(a.voice.heard, QStringList{"speak:12号"});
    QCOMPARE(lineFlags(db(), "L2"), QStringLiteral("yyy"));
}

void TestAnnounceCycle::noRestRoomNoCalls()
{
    addCallLine(db(), {"L1", "30"});
    addShiftNotice(db(), "30", "1");
    addNotice(db(), "", "无房间通知", "n");
    // An announcer with an empty room announces nothing, not even a notice whose room is empty
    // too.
    Announcer a(db(), "", m_folder);
    a.cycle.WaiterOnDutyTimerTimer();
    QVERIFY(a.voice.heard.isEmpty());
    QCOMPARE(lineFlags(db(), "L1"), QStringLiteral("nnn"));
    QCOMPARE(db().scalar("SELECT isVoiceed FROM Sys_InformInfo").toString(), QStringLiteral("n"));
}

void TestAnnounceCycle::databaseWithoutTheTablesLogsOncePerMinute()
{
    // Only core's tables: the announcer itself makes no others.
    TestDb bare;
    auto conn = bare.connect();
    applySchemas(*conn, {coreSchema()});
    Announcer a(*conn, "R1", m_folder);
    a.cycle.WaiterOnDutyTimerTimer();
    // The first tick logs three errors and keeps running after each failure.
    QCOMPARE(a.errors.size(), 3);
    QVERIFY(a.voice.heard.isEmpty());
    a.clock.advanceMs(20000);
    a.cycle.WaiterOnDutyTimerTimer();
    QCOMPARE(a.errors.size(), 3);
    a.clock.advanceMs(41000);
    a.cycle.WaiterOnDutyTimerTimer();
    // No new errors at 20 s; after 61 s the three errors are logged again.
    QCOMPARE(a.errors.size(), 6);
    // After every query has failed the busy flag is still returned to "y".
    QCOMPARE(a.cycle.busyFlag(), QStringLiteral("y"));
}

QTEST_GUILESS_MAIN(TestAnnounceCycle)
#include "tst_announcecycle.moc"
