/*
 * Tests the kiosk's technician photo wall, the state text built for one technician, and the
 * profile window with its video player, each against a fresh test database. Each test builds a
 * KioskStore, which sets the kiosk program rules and fixes the clock at 15:00. Rows are then
 * inserted with the helpers below or the sample dispatch fixture before the wall or window is
 * built. Statement counters are reset before a step to count how many reads that step costs.
 * Profile windows get a RecordingPlayer so their player calls can be compared as a list of
 * strings. The two look tests lay pages out at real screen sizes and save pictures for a person to
 * inspect.
 */
#include "core/DataModules.h"
#include "core/LoadOnUse.h"
#include "core/ProgramRules.h"
#include "terminal/PhotoWall.h"
#include "terminal/TechnicianProfile.h"
#include "terminal/ui/KioskTouch.h"
#include "terminal/ui/ProfilePlayer.h"
#include "terminal/ui/UntCs_ShowLifePicture.h"
#include "terminal/ui/UntCs_WaiterLife.h"
#include "terminal/ui/TerminalModule.h"
#include "terminal/ui/UntTarnoc.h"
#include "tests/fixtures/SampleCatalogue.h"
#include "tests/fixtures/SampleDispatch.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/fixtures/ScreenLook.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <QtTest>

using namespace lumba;
using namespace lumba::test;
using namespace lumba::terminal;

namespace {

// One test's store: a test database and a workstation on it, set to the rest-room program with the
// kiosk business-date variant.
struct KioskStore
{
    KioskStore()
    {
        setProgramRules(*ws.ctx, {LocalConfigProgram::RestRoom, BusinessDateVariant::Kiosk});
        // The fixed 15:00 clock drives the stateText rows. A service from 14:30 to 15:30 counts as
        // running, a booking locked at 15:00 counts as due, and one locked at 15:01 does not.
        ws.clock.setNow(QDateTime(QDate(2024, 3, 5), QTime(15, 0)));
    }
    AppContext &ctx() { return *ws.ctx; }
    Db &db() { return ws.db(); }
    // Must stay declared before ws. Members are built in declaration order, and ws is constructed
    // from testDb, so ws would otherwise receive an unbuilt database.
    TestDb testDb;
    Workstation ws{testDb};
};

// A JPEG of a plain colour, as the employee record stores photos.
QByteArray jpeg(const QColor &colour, const QSize &size = QSize(60, 80))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG is lossy, so a decoded pixel is only close to the fill colour; tileRule therefore
    // checks ranges, not exact values.
    image.save(&buffer, "JPG");
    return bytes;
}

// Inserts one online employee. The technician flag writes 'y' or 'n' into isWaiter, and
// skippedPlateIsNotRepeated expects plates of a 'n' employee to be left off the wall.
void addTechnician(Db &db, const QString &code, bool technician = true, const QByteArray &photo = {})
{
    // An empty photo is bound as a typed null QByteArray rather than an empty blob; tileRule
    // expects such an employee to show as NoPhoto when free.
    db.exec(QStringLiteral("INSERT INTO HR_Employe (EmployeSN, EmployeName, isWaiter, isOnline, CardImage) "
                           "VALUES (?, ?, ?, 'y', ?)"),
            {code, QStringLiteral("技师") + code, technician ? QStringLiteral("y") : QStringLiteral("n"),
             photo.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(photo)});
}

// Inserts one queue row with its display name and GroupOrder.
void addQueue(Db &db, const QString &id, const QString &name, int order)
{
    db.exec(QStringLiteral("INSERT INTO SN_WaiterGroup (WaiterGroupID, WaiterGroupName, GroupOrder) VALUES (?, ?, ?)"),
            {id, name, order});
}

// Inserts one plate in a queue. SvrOrder and OldSvrOrder both take the order, and the three flags
// are 'n'. The memo goes into WaiterMemo and the remark into Memo. Status defaults to 0, which
// tileRule expects to draw as a free tile.
void addPlate(Db &db, const QString &queue, const QString &code, int order, int status = 0,
              const QString &memo = QString(), const QString &remark = QString())
{
    db.exec(QStringLiteral("INSERT INTO SN_WaiterGroupOrder (WaiterGroupID, WaiterCode, waiterName, WaiterMemo, SvrStatus, "
                           "SvrShift, Memo, SvrOrder, OldSvrOrder, isLuoPai, isAddWork, isTransfer) "
                           "VALUES (?, ?, '', ?, ?, '', ?, ?, ?, 'n', 'n', 'n')"),
            {queue, code, memo, status, remark, order, order});
}

// Builds the list of codes on the wall's tiles in tile order, from each tile's hint, skipping
// tiles whose hint is empty. For example, a page with T001, T002 and 33 empty slots yields {T001,
// T002}.
QStringList tileCodes(const TFrmCs_WaiterLife &wall)
{
    QStringList codes;
    for (const WallTileButton *t : wall.D)
        if (!t->hint().isEmpty())
            codes << t->hint();
    return codes;
}

// Records what the profile's player is asked to do.
class RecordingPlayer : public ProfilePlayer
{
public:
    // The list belongs to the test and must outlive this player, which the profile window takes
    // over through a unique_ptr.
    explicit RecordingPlayer(QStringList *calls) : m_calls(calls) {}
    void open(const QString &file, QWidget *) override { *m_calls << QStringLiteral("open ") + file; }
    void play() override { *m_calls << QStringLiteral("play"); m_paused = false; }
    // playerButtons clicks pause twice and expects "pause" then "resume". m_paused must therefore
    // follow play, pause and resume, so that isPaused reports the toggle correctly.
    void pause() override { *m_calls << QStringLiteral("pause"); m_paused = true; }
    void resume() override { *m_calls << QStringLiteral("resume"); m_paused = false; }
    bool isPaused() const override { return m_paused; }
    void stop() override { *m_calls << QStringLiteral("stop"); }
    // A negative direction records "back"; zero or any positive value records "forward".
    void step(int direction) override { *m_calls << (direction < 0 ? QStringLiteral("back") : QStringLiteral("forward")); }
    void toStart() override { *m_calls << QStringLiteral("start"); }
    void toEnd() override { *m_calls << QStringLiteral("end"); }
    void close() override { *m_calls << QStringLiteral("close"); }

private:
    QStringList *m_calls;
    bool m_paused = false;
};

} // namespace

// QtTest runs each private slot as one test; a slot with a _data twin runs once for each row added
// there.
class TestKioskWall : public QObject
{
    Q_OBJECT
private slots:
    void pages_data();
    void pages();
    void skippedPlateIsNotRepeated();
    void tileRule_data();
    void tileRule();
    void touches();
    void noQueueRows();
    void groupChoiceReadsThePlatesAgain();
    void longRunKeepsItsObjects();

    void stateText_data();
    void stateText();
    void busyWithoutServiceRepairsTheQueue();
    void stateTextStatements();
    void profileWindow();
    void playerButtons();
    void noVideoHidesThePlayer();
    void videoPlayerComesFromTheMediaModule();
    void missingVideo();
    void lookAtThePages_data();
    void lookAtThePages();
    void lookAtTheKiosk_data();
    void lookAtTheKiosk();
};

// A page holds 35 tiles. With 35 plates everything stays on page 1 and the down arrow does
// nothing; with 36, page 2 holds only T036.
void TestKioskWall::pages_data()
{
    QTest::addColumn<int>("plates");
    QTest::addColumn<int>("page1");
    QTest::addColumn<int>("page2"); // tiles after the down arrow; -1: it does nothing
    // No plates: page 1 is empty and paging stays on page 1.
    QTest::newRow("none") << 0 << 0 << -1;
    QTest::newRow("35") << 35 << 35 << -1;
    QTest::newRow("36") << 36 << 35 << 1;
}

void TestKioskWall::pages()
{
    LUMBA_REQUIRE_DB();
    QFETCH(int, plates);
    QFETCH(int, page1);
    QFETCH(int, page2);
    KioskStore k;
    addQueue(k.db(), QStringLiteral("Q1"), QStringLiteral("足疗"), 1);
    for (int i = 1; i <= plates; ++i) {
        // Pads to three digits, so i = 7 gives T007. This keeps the first code T001 and the 36th
        // T036, as the checks below expect.
        const QString code = QStringLiteral("T%1").arg(i, 3, 10, QLatin1Char('0'));
        addTechnician(k.db(), code);
        addPlate(k.db(), QStringLiteral("Q1"), code, i);
    }
    // Counting starts after the inserts, so only the wall's own reads are measured.
    k.db().resetCounts();
    TFrmCs_WaiterLife wall(k.ctx());
    wall.resize(900, 700);
    wall.show();
    // Technicians, queues and the first queue's plates: three statements.
    QCOMPARE(k.db().statementCount(), 3);
    // The title is the chosen queue's name, then "->", then a fixed suffix.
    QCOMPARE(wall.GBox->title(), QStringLiteral("足疗->身份证照"));
    QCOMPARE(wall.CurPage, 1);
    QCOMPARE(tileCodes(wall).size(), page1);
    if (page1)
        QCOMPARE(wall.D[0]->hint(), QStringLiteral("T001"));
    // Slots from page1 up to 34 must be Empty. With 36 plates page1 is 35, so this loop checks
    // nothing.
    for (int k2 = page1; k2 < 35; ++k2)
        QCOMPARE(wall.D[k2]->kind(), TileKind::Empty);
    // Up on the first page keeps CurPage at 1.
    QTest::mouseClick(wall.btnArrowUp, Qt::LeftButton);
    QCOMPARE(wall.CurPage, 1);
    QTest::mouseClick(wall.btnArrowDown, Qt::LeftButton);
    // The arrow must not be left drawn as pressed after the click.
    QVERIFY(!wall.btnArrowDown->isDown());
    if (page2 < 0) {
        QCOMPARE(wall.CurPage, 1);
        QCOMPARE(tileCodes(wall).size(), page1);
    } else {
        QCOMPARE(wall.CurPage, 2);
        QCOMPARE(tileCodes(wall), QStringList{QStringLiteral("T036")});
        QTest::mouseClick(wall.btnArrowUp, Qt::LeftButton);
        QCOMPARE(wall.CurPage, 1);
    }
    // Paging reads nothing.
    QCOMPARE(k.db().statementCount(), 3);
}

// Inserts 37 plates, of which only 35 can be shown. Plate 3's employee has isWaiter 'n', and plate
// 5's code has no employee row, so both are dropped. The other 35 exactly fill one page, with no
// plate repeated to fill the gaps.
void TestKioskWall::skippedPlateIsNotRepeated()
{
    LUMBA_REQUIRE_DB();
    KioskStore k;
    addQueue(k.db(), QStringLiteral("Q1"), QStringLiteral("足疗"), 1);
    QStringList expected;
    for (int i = 1; i <= 37; ++i) {
        const QString code = QStringLiteral("T%1").arg(i, 3, 10, QLatin1Char('0'));
        // The third plate's employee is no technician, the fifth plate's code is nobody's.
        if (i != 5)
            addTechnician(k.db(), code, i != 3);
        addPlate(k.db(), QStringLiteral("Q1"), code, i);
        if (i != 3 && i != 5)
            expected << code;
    }
    TFrmCs_WaiterLife wall(k.ctx());
    wall.show();
    // 35 = 37 plates minus the two dropped ones.
    QCOMPARE(wall.pages().shownPlates(), 35);
    QCOMPARE(tileCodes(wall), expected);
    // 35 technicians shown: one page.
    QTest::mouseClick(wall.btnArrowDown, Qt::LeftButton);
    QCOMPARE(wall.CurPage, 1);
    // Codes match without regard to case.
    k.db().exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET WaiterCode = 't001' WHERE WaiterCode = 'T001'"));
    // Clicking the first group button reads the plates again. The lower-case plate code still
    // joins employee T001, and the tile keeps the plate's own spelling as its hint.
    QTest::mouseClick(wall.groupButtons().first(), Qt::LeftButton);
    QCOMPARE(wall.D[0]->hint(), QStringLiteral("t001"));
}

void TestKioskWall::tileRule_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("photo");
    QTest::addColumn<TileKind>("kind");
    QTest::newRow("0 photo") << 0 << true << TileKind::Photo;
    QTest::newRow("0 no photo") << 0 << false << TileKind::NoPhoto;
    // Each of these status codes is expected to draw as Busy.
    for (int s : {1, 3, 6, 55, 88, 99})
        QTest::addRow("%d busy", s) << s << true << TileKind::Busy;
    QTest::newRow("4 reserved") << 4 << true << TileKind::Reserved;
    // Reserved is tested with a photo at status 4 and without one at 118, and both give Reserved.
    QTest::newRow("118 reserved") << 118 << false << TileKind::Reserved;
    // Each of these status codes is expected to draw as Away.
    for (int s : {2, 5, 66, 77})
        QTest::addRow("%d away", s) << s << true << TileKind::Away;
}

void TestKioskWall::tileRule()
{
    LUMBA_REQUIRE_DB();
    QFETCH(int, status);
    QFETCH(bool, photo);
    QFETCH(TileKind, kind);
    KioskStore k;
    addQueue(k.db(), QStringLiteral("Q1"), QStringLiteral("足疗"), 1);
    // Gives the technician a red photo only for rows that ask for one.
    addTechnician(k.db(), QStringLiteral("T1"), true, photo ? jpeg(Qt::red) : QByteArray());
    addPlate(k.db(), QStringLiteral("Q1"), QStringLiteral("T1"), 1, status);
    TFrmCs_WaiterLife wall(k.ctx());
    wall.resize(900, 700);
    wall.show();
    QCOMPARE(wall.D[0]->kind(), kind);
    QCOMPARE(wall.D[0]->text(), QStringLiteral("T1"));
    const QImage shown = wall.D[0]->picture().toImage();
    QVERIFY(!shown.isNull());
    // The photo itself, scaled to the tile; the placeholder and state pictures are ours.
    const QColor middle = shown.pixelColor(shown.width() / 2, shown.height() / 2);
    // Only a Photo tile may show the red photo at its centre (red above 200, green below 60),
    // which the JPEG's slight colour loss still passes. Every other kind must show a picture that
    // is not this red.
    QCOMPARE(kind == TileKind::Photo, middle.red() > 200 && middle.green() < 60);
    // The shown picture is scaled to fit within the tile's pictureSize and never exceeds it.
    QVERIFY(shown.width() <= wall.D[0]->pictureSize().width() && shown.height() <= wall.D[0]->pictureSize().height());
    // One plate leaves the second tile Empty and without text.
    QCOMPARE(wall.D[1]->kind(), TileKind::Empty);
    QVERIFY(wall.D[1]->text().isEmpty());
}

void TestKioskWall::touches()
{
    LUMBA_REQUIRE_DB();
    KioskStore k;
    addQueue(k.db(), QStringLiteral("Q1"), QStringLiteral("足疗"), 1);
    addTechnician(k.db(), QStringLiteral("T1"));
    addPlate(k.db(), QStringLiteral("Q1"), QStringLiteral("T1"), 1);
    TFrmCs_WaiterLife wall(k.ctx());
    QStringList opened;
    // openProfile is the hook the wall calls with a tile's code. Replacing it records the call
    // instead of opening a real profile window.
    wall.openProfile = [&opened](const QString &code) { opened << code; };
    wall.show();
    // Clicking an empty tile must not call the hook.
    QTest::mouseClick(wall.D[1], Qt::LeftButton);
    QVERIFY(opened.isEmpty());
    QTest::mouseClick(wall.D[0], Qt::LeftButton);
    QCOMPARE(opened, QStringList{QStringLiteral("T1")});
    QVERIFY(!wall.D[0]->isDown());
}

void TestKioskWall::noQueueRows()
{
    LUMBA_REQUIRE_DB();
    KioskStore k;
    TFrmCs_WaiterLife wall(k.ctx());
    wall.show();
    // With no queue rows the wall still shows one group button with an empty hint. The title then
    // has nothing before "->".
    QCOMPARE(wall.groupButtons().size(), 1);
    QVERIFY(wall.groupButtons().first()->hint().isEmpty());
    QCOMPARE(wall.GBox->title(), QStringLiteral("->身份证照"));
    QVERIFY(tileCodes(wall).isEmpty());
    // The empty case raises no prompt.
    QCOMPARE(k.ws.prompter.texts(), QStringList());
}

void TestKioskWall::groupChoiceReadsThePlatesAgain()
{
    LUMBA_REQUIRE_DB();
    KioskStore k;
    const SampleDispatch s = addSampleDispatch(k.db());
    TFrmCs_WaiterLife wall(k.ctx());
    wall.show();
    QCOMPARE(wall.groupButtons().size(), 2);
    QCOMPARE(wall.groupButtons()[1]->text(), QStringLiteral("按摩"));
    // The first queue of the sample dispatch shows 101 to 105 in order.
    QCOMPARE(tileCodes(wall), (QStringList{"101", "102", "103", "104", "105"}));
    // Choosing a group costs one statement: only that queue's plates are read again, not the
    // technicians or the queue list.
    k.db().resetCounts();
    QTest::mouseClick(wall.groupButtons()[1], Qt::LeftButton);
    QCOMPARE(k.db().statementCount(), 1);
    QVERIFY(!wall.groupButtons()[1]->isDown());
    QCOMPARE(wall.GBox->title(), QStringLiteral("按摩->身份证照"));
    // The body queue holds 103, 101 and 105 in that order.
    QCOMPARE(tileCodes(wall), (QStringList{"103", "101", "105"}));
    // The same group again reads again: a plate gone since shows gone.
    k.db().exec(QStringLiteral("DELETE FROM SN_WaiterGroupOrder WHERE WaiterGroupID = ? AND WaiterCode = '101'"),
                {s.bodyQueue});
    QTest::mouseClick(wall.groupButtons()[1], Qt::LeftButton);
    QCOMPARE(tileCodes(wall), (QStringList{"103", "105"}));
    // A failure while a group is chosen leaves the wall as it was.
    k.db().exec(QStringLiteral("ALTER TABLE SN_WaiterGroupOrder RENAME TO SN_WaiterGroupOrder_away"));
    QTest::mouseClick(wall.groupButtons()[0], Qt::LeftButton);
    QCOMPARE(tileCodes(wall), (QStringList{"103", "105"}));
    QCOMPARE(wall.GBox->title(), QStringLiteral("按摩->身份证照"));
    QCOMPARE(k.ws.prompter.texts(), QStringList());
    // Restores the table name that the earlier statements in this test used.
    k.db().exec(QStringLiteral("ALTER TABLE SN_WaiterGroupOrder_away RENAME TO SN_WaiterGroupOrder"));
}

void TestKioskWall::longRunKeepsItsObjects()
{
    LUMBA_REQUIRE_DB();
    KioskStore k;
    addSampleDispatch(k.db());
    // Every employee gets a green photo, so every non-empty tile draws a picture while the loop
    // runs.
    k.db().exec(QStringLiteral("UPDATE HR_Employe SET CardImage = ?"), {jpeg(Qt::green)});
    TFrmCs_WaiterLife wall(k.ctx());
    wall.openProfile = [](const QString &) {};
    wall.show();
    // Baseline number of child objects after the first show.
    const qsizetype objects = wall.findChildren<QObject *>().size();
    // Runs 200 rounds that alternate the two groups, page down and click the first tile through
    // the no-op hook. Rounds 0, 40, 80, 120 and 160 also resize the wall, from 600x500 up to
    // 760x660. The child count must end where it started, so these steps must not leave extra
    // objects behind.
    for (int i = 0; i < 200; ++i) {
        QTest::mouseClick(wall.groupButtons()[i % 2], Qt::LeftButton);
        QTest::mouseClick(wall.btnArrowDown, Qt::LeftButton);
        QTest::mouseClick(wall.D[0], Qt::LeftButton);
        if (i % 40 == 0)
            wall.resize(600 + i, 500 + i);
    }
    // Runs pending events before the final count is taken.
    QCoreApplication::processEvents();
    QCOMPARE(wall.findChildren<QObject *>().size(), objects);
    QCOMPARE(wall.groupButtons().size(), 2);
}

void TestKioskWall::stateText_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("text");
    const QStringList none;
    // Each row names a setup keyword, a technician code and the expected ShowWaiterInfo lines;
    // empty strings are spacer lines.
    QTest::newRow("no employee") << "" << "999" << QStringList{" 999技师不存在!"};
    // An employee with no roster row gets the same header as the day-off roster row, with no shift
    // or remark lines.
    QTest::newRow("employee, no roster") << "employee" << "E77" << QStringList{" E77技师休假!"};
    QTest::newRow("leave roster") << "" << "106" << QStringList{" 106技师请假!", "", "  班次:晚班", "", "  备注:"};
    QTest::newRow("day-off roster") << "dayoff" << "106" << QStringList{" 106技师休假!", "", "  班次:晚班", "", "  备注:"};
    QTest::newRow("roster, not hung") << "unhung" << "102" << QStringList{" 102技师未挂牌!", "", "  班次:早班", "", "  备注:"};
    // 101 stands 1st in the foot queue and 2nd in the body queue.
    QTest::newRow("free in two queues") << "memo" << "101"
                                        << QStringList{" 101 空闲!", "", "  *:足疗->1", "", "  *:早班 甲", "", "  *:按摩->2"};
    QTest::newRow("reserved") << "reserved" << "101"
                              << QStringList{" 101 被预约!", "", "  *:足疗->1", "", "  *:早班 甲", "", "  *:按摩->2"};
    QTest::newRow("locked, no position") << "locked" << "101"
                                         << QStringList{" 101 被锁定!", "", "  *:足疗->", "", "  *:早班 甲", "", "  *:按摩->2"};
    // Stopped and circled rows show the shift memo and the plate remark instead of queue
    // positions.
    QTest::newRow("stopped") << "stopped" << "101" << QStringList{" 101 被停牌!", "", "  *:早班 甲", "", "  *:停牌备注"};
    QTest::newRow("circled") << "circled" << "101" << QStringList{" 101 被圈牌!", "", "  *:早班 甲", "", "  *:圈牌备注"};
    // A leave or day-off plate in the foot queue yields no lines at all.
    QTest::newRow("leave plate first") << "leaveplate" << "101" << none;
    QTest::newRow("day-off plate first") << "dayoffplate" << "101" << none;
    // The running service comes from the CY_BuyDish row, and the booking from Cs_ClientOrderLog.
    // The booking block follows the service block after an extra empty line.
    QTest::newRow("serving, due booking")
        << "serving booking" << "101"
        << QStringList{" 101 在上钟:", "", "  项目:足疗", "", "  类型:轮钟", "", "  时间:14:30-15:30", "", "  锁牌:A01房",
                       "", "  位置:R01", "", "  备注:早班 甲", "", "", " 101 被预约:", "", "  时间:16:00", "",
                       "  电话:13800000000", "", "  客名:周先生", "", "  类型:场内倒牌"};
    // Empty phone and client name drop their lines, but the time and type lines stay.
    QTest::newRow("serving, booking without phone and name")
        << "serving bare" << "101"
        << QStringList{" 101 在上钟:", "", "  项目:足疗", "", "  类型:轮钟", "", "  时间:14:30-15:30", "", "  锁牌:A01房",
                       "", "  位置:R01", "", "  备注:早班 甲", "", "", " 101 被预约:", "", "  时间:16:00", "",
                       "  类型:场内倒牌"};
    // The booking locked one minute after the clock is not due, so only the service block appears.
    QTest::newRow("serving, booking not due")
        << "serving later" << "101"
        << QStringList{" 101 在上钟:", "", "  项目:足疗", "", "  类型:轮钟", "", "  时间:14:30-15:30", "", "  锁牌:A01房",
                       "", "  位置:R01", "", "  备注:早班 甲"};
}

void TestKioskWall::stateText()
{
    LUMBA_REQUIRE_DB();
    QFETCH(QString, setup);
    QFETCH(QString, code);
    QFETCH(QStringList, text);
    KioskStore k;
    Db &db = k.db();
    const SampleDispatch s = addSampleDispatch(db);
    // Gives 101 the roster memo that shows as "早班 甲" in the free, reserved, locked, stopped and
    // serving rows.
    db.exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET WaiterMemo = '早班 甲' WHERE WaiterCode = '101'"));
    // Changes 101's plate only in the foot queue, so its body-queue plate keeps its sample status.
    auto setPlate = [&](int status, const QString &remark = QString()) {
        db.exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = ?, Memo = ? WHERE WaiterCode = '101' "
                               "AND WaiterGroupID = ?"),
                {status, remark, s.footQueue});
    };
    if (setup == QLatin1String("employee"))
        db.exec(QStringLiteral("INSERT INTO HR_Employe (EmployeSN, EmployeName, isWaiter) VALUES ('E77', '新人', 'y')"));
    if (setup == QLatin1String("dayoff"))
        db.exec(QStringLiteral("UPDATE SN_WaiterGroupBanCi SET SvrStatus = 5 WHERE WaiterCode = '106'"));
    if (setup == QLatin1String("unhung"))
        db.exec(QStringLiteral("DELETE FROM SN_WaiterGroupOrder WHERE WaiterCode = '102'"));
    if (setup == QLatin1String("reserved"))
        setPlate(4);
    if (setup == QLatin1String("locked"))
        setPlate(55);
    // A stopped or circled technician is so in every queue.
    if (setup == QLatin1String("stopped"))
        db.exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 66, Memo = '停牌备注' WHERE WaiterCode = '101'"));
    if (setup == QLatin1String("circled"))
        db.exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 77, Memo = '圈牌备注' WHERE WaiterCode = '101'"));
    if (setup == QLatin1String("leaveplate"))
        setPlate(2);
    if (setup == QLatin1String("dayoffplate"))
        setPlate(5);
    if (setup.startsWith(QLatin1String("serving"))) {
        // Status 1 marks the plate busy. The CY_BuyDish row below supplies the running service;
        // busyWithoutServiceRepairsTheQueue shows what happens without it.
        setPlate(1);
        db.exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, WaiterCode, isNeedWaiter, isShiftRule, isTime, "
                               "isCancel, Status, isReBuyItem, ShowOrder, BuyDishDate, SvrStartTime, SvrEndTime, "
                               "RoomDetailName, RoomID, DishName, NowShift, WaiterGroupID) "
                               "VALUES ('L1', 'K1', '101', 'y', 'y', 'y', 'n', '1', '0', 1, '2024-03-05', '14:30', "
                               "'15:30', 'A01房', 'R01', '足疗', '轮钟', ?)"),
                {s.footQueue});
        const bool bare = setup.endsWith(QLatin1String("bare"));
        // 15:00 equals the fixed clock and makes the booking due; 15:01 leaves it out.
        const QString lockTime = setup.endsWith(QLatin1String("later")) ? QStringLiteral("15:01") : QStringLiteral("15:00");
        db.exec(QStringLiteral("INSERT INTO Cs_ClientOrderLog (OrderTypeID, Status, ShiftTypeID, WaiterAreaCode, OrderDate, "
                               "OrderTime, LockSvrDate, LockSvrTime, ClientName, Phone) "
                               "VALUES ('JS', '0', '场内倒牌', '101', '2024-03-05', '16:00', '2024-03-05', ?, ?, ?)"),
                {lockTime, bare ? QString() : QStringLiteral("周先生"), bare ? QString() : QStringLiteral("13800000000")});
    }
    // The last argument returns the business date as a string; busyWithoutServiceRepairsTheQueue
    // shows it is asked once when a busy plate has to be set free.
    const QStringList shown = ShowWaiterInfo(db, k.ws.clock, code, [] { return QStringLiteral("2024-03-05"); });
    QCOMPARE(shown, text);
}

void TestKioskWall::busyWithoutServiceRepairsTheQueue()
{
    LUMBA_REQUIRE_DB();
    KioskStore k;
    Db &db = k.db();
    const SampleDispatch s = addSampleDispatch(db);
    // A busy plate with a shift, but no CY_BuyDish row behind it.
    db.exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 1, SvrShift = '轮钟' WHERE WaiterCode = '101' "
                           "AND WaiterGroupID = ?"),
            {s.footQueue});
    int asked = 0;
    const QStringList shown = ShowWaiterInfo(db, k.ws.clock, QStringLiteral("101"), [&asked] {
        ++asked;
        return QStringLiteral("2024-03-05");
    });
    // No lines are returned, and the business date is asked for exactly once.
    QVERIFY(shown.isEmpty());
    QCOMPARE(asked, 1);
    // The plate that said busy with nothing running is free again.
    QCOMPARE(db.scalar(QStringLiteral("SELECT SvrStatus FROM SN_WaiterGroupOrder WHERE WaiterCode = '101' AND WaiterGroupID = ?"),
                       {s.footQueue})
                 .toInt(),
             0);
}

void TestKioskWall::stateTextStatements()
{
    LUMBA_REQUIRE_DB();
    KioskStore k;
    Db &db = k.db();
    // Free in one queue, then in five: the same statements.
    addTechnician(db, QStringLiteral("T1"));
    // Round 0 adds Q1; round 1 adds Q2 to Q5, so T1 ends up free in five queues. Each queue beyond
    // the first adds two lines, giving 5 lines and then 5 + 2 * 4 = 13.
    qint64 counts[2] = {0, 0};
    for (int round = 0; round < 2; ++round) {
        for (int q = round ? 2 : 1; q <= (round ? 5 : 1); ++q) {
            addQueue(db, QStringLiteral("Q%1").arg(q), QStringLiteral("队列%1").arg(q), q);
            addPlate(db, QStringLiteral("Q%1").arg(q), QStringLiteral("T1"), 1);
        }
        db.resetCounts();
        // The date callback is left empty, since every plate here is free.
        const QStringList text = ShowWaiterInfo(db, k.ws.clock, QStringLiteral("T1"), {});
        counts[round] = db.statementCount();
        QCOMPARE(text.size(), 5 + 2 * (round ? 4 : 0));
    }
    // One statement for one queue and also for five, so the queues are not read one at a time.
    QCOMPARE(counts[0], 1);
    QCOMPARE(counts[1], counts[0]);
}

void TestKioskWall::profileWindow()
{
    LUMBA_REQUIRE_DB();
    KioskStore k;
    addSampleDispatch(k.db());
    // 101 gets a 300x400 blue life picture and an HTML skills text. The window must keep the
    // picture at full size and show the text with its tags stripped.
    k.db().exec(QStringLiteral("UPDATE HR_Employe SET LifePicture = ?, JianLi = ? WHERE EmployeSN = '101'"),
                {jpeg(Qt::blue, QSize(300, 400)), QStringLiteral("<p><b>足部反射疗法</b>,十年经验</p>")});
    QStringList calls;
    // No parent widget. The window takes ownership of the player through the unique_ptr, while the
    // calls list stays with the test.
    TFrmCs_ShowLifePicture profile(k.ctx(), nullptr, std::make_unique<RecordingPlayer>(&calls));
    profile.ShowWaiterCode = QStringLiteral("101");
    profile.show();
    QVERIFY(profile.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(profile.Pgc->currentWidget(), profile.tbFirst);
    QStringList tabs;
    for (int i = 0; i < profile.Pgc->count(); ++i)
        tabs << profile.Pgc->tabText(i);
    // The last tab title ends in two spaces and is compared exactly.
    QCOMPARE(tabs, (QStringList{"相关信息", "生活剪彩AVI", "生活写真照", "专业特长  "}));
    // The first tab's text is the ShowWaiterInfo output for 101, here the free header.
    QVERIFY(profile.MemoStatus->toPlainText().startsWith(QStringLiteral(" 101 空闲!")));
    QVERIFY(profile.MemoStatus->isReadOnly());
    QCOMPARE(profile.lifePicture().size(), QSize(300, 400));
    QVERIFY(profile.dbJianLi->isReadOnly());
    QCOMPARE(profile.dbJianLi->toPlainText(), QStringLiteral("足部反射疗法,十年经验"));
    QCOMPARE(profile.BtnExit->text(), QStringLiteral("关闭"));
    // Esc closes the window and lets the player go.
    QTest::keyClick(&profile, Qt::Key_Escape);
    QVERIFY(!profile.isVisible());
    // Closing must reach the player's close().
    QVERIFY(calls.contains(QStringLiteral("close")));
}

void TestKioskWall::playerButtons()
{
    LUMBA_REQUIRE_DB();
    KioskStore k;
    addSampleDispatch(k.db());
    // The path is never read, because RecordingPlayer only records it.
    k.db().exec(QStringLiteral("UPDATE HR_Employe SET AviFile = '/videos/101.avi' WHERE EmployeSN = '101'"));
    QStringList calls;
    TFrmCs_ShowLifePicture profile(k.ctx(), nullptr, std::make_unique<RecordingPlayer>(&calls));
    profile.ShowWaiterCode = QStringLiteral("101");
    profile.show();
    // Opened and playing at once, the first page on show.
    QCOMPARE(calls, QStringList{QStringLiteral("open /videos/101.avi")});
    QVERIFY(profile.btnMPlayer->isVisible());
    // btnPause is clicked twice: the first click pauses, and the second resumes because isPaused
    // now reports true.
    for (KioskButton *b : {profile.btnPlay, profile.btnPause, profile.btnPause, profile.btnStop, profile.btnPrev,
                           profile.btnFrist, profile.btnNext, profile.btnLast}) {
        QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY(!b->isDown());
    }
    // The expected list fixes the button mapping: Prev to back, Frist to start, Next to forward,
    // Last to end.
    QCOMPARE(calls, (QStringList{"open /videos/101.avi", "play", "pause", "resume", "stop", "back", "start", "forward",
                                 "end"}));
    QTest::mouseClick(profile.BtnExit, Qt::LeftButton);
    QVERIFY(!profile.isVisible());
    // Closing the window ends with the player's close().
    QCOMPARE(calls.last(), QStringLiteral("close"));
}

// The real player is the media module's, loaded beside the program on
// first use; a file it cannot play is reported, not a crash.
void TestKioskWall::videoPlayerComesFromTheMediaModule()
{
    // Loads the media module first; makeMultimediaPlayer is called only once this has succeeded.
    QVERIFY(loadOnUse(kMediaModule, kMakeProfilePlayer));
    const std::unique_ptr<ProfilePlayer> player = makeMultimediaPlayer();
    int failures = 0;
    // failed is a callback member on the player; the test counts how often it fires.
    player->failed = [&failures] { ++failures; };
    QWidget panel;
    // Opening a file that does not exist must fire failed exactly once, and before open returns,
    // since the count is checked on the next line.
    player->open(QDir::temp().filePath(QStringLiteral("no-such-clip.avi")), &panel);
    QCOMPARE(failures, 1);
    player->close();
}

void TestKioskWall::noVideoHidesThePlayer()
{
    LUMBA_REQUIRE_DB();
    KioskStore k;
    addSampleDispatch(k.db());
    QStringList calls;
    TFrmCs_ShowLifePicture profile(k.ctx(), nullptr, std::make_unique<RecordingPlayer>(&calls));
    profile.ShowWaiterCode = QStringLiteral("101");
    profile.show();
    // Without a video for 101, the player button is hidden, and calling the click handlers
    // directly reaches no player.
    QVERIFY(profile.btnMPlayer->isHidden());
    profile.btnPlayClick();
    profile.btnLastClick();
    QVERIFY(calls.isEmpty());
    // Nobody's code: the tabs stay empty, the buttons stay and do nothing.
    TFrmCs_ShowLifePicture nobody(k.ctx(), nullptr, std::make_unique<RecordingPlayer>(&calls));
    nobody.ShowWaiterCode = QStringLiteral("999");
    nobody.show();
    // For an unknown code the player button stays visible, unlike the case above, yet its clicks
    // still reach no player.
    QVERIFY(!nobody.btnMPlayer->isHidden());
    QTest::mouseClick(nobody.btnPlay, Qt::LeftButton);
    QVERIFY(calls.isEmpty());
    QCOMPARE(nobody.MemoStatus->toPlainText(), QStringLiteral(" 999技师不存在!"));
}

void TestKioskWall::missingVideo()
{
    LUMBA_REQUIRE_DB();
    KioskStore k;
    addSampleDispatch(k.db());
    // A file under the test database's directory that this test never creates.
    const QString file = k.testDb.dir() + QStringLiteral("/没有这个.avi");
    k.db().exec(QStringLiteral("UPDATE HR_Employe SET AviFile = ? WHERE EmployeSN = '101'"), {file});
    TFrmCs_ShowLifePicture profile(k.ctx());
    profile.ShowWaiterCode = QStringLiteral("101");
    profile.show();
    // The unplayable file's path is quoted inside the panel's message.
    QCOMPARE(profile.PlayerMessage->text(), QStringLiteral("视频文件\"%1\"无法播放!").arg(file));
    QVERIFY(profile.PlayerMessage->isVisibleTo(profile.PanelMPlayer));
    // The failure is shown in the panel only, not through the prompter.
    QCOMPARE(k.ws.prompter.texts(), QStringList());
    // Still usable: the buttons do nothing harmful and the window closes.
    QTest::mouseClick(profile.btnPlay, Qt::LeftButton);
    QTest::mouseClick(profile.BtnExit, Qt::LeftButton);
    QVERIFY(!profile.isVisible());
}

void TestKioskWall::lookAtThePages_data()
{
    QTest::addColumn<QSize>("size");
    // Each size is a screen width with a side strip taken off: 768x768 here and 1500x1080 in the
    // next row.
    QTest::newRow("1024x768") << QSize(1024 - 256, 768);
    QTest::newRow("1920x1080") << QSize(1920 - 420, 1080);
}

void TestKioskWall::lookAtThePages()
{
    LUMBA_REQUIRE_DB();
    QFETCH(QSize, size);
    KioskStore k;
    addSampleDispatch(k.db());
    k.db().exec(QStringLiteral("UPDATE HR_Employe SET CardImage = ? WHERE EmployeSN IN ('101', '104')"),
                {jpeg(QColor(0x99, 0xbb, 0x77), QSize(90, 120))});
    k.db().exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 1 WHERE WaiterCode = '102'"));
    k.db().exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 4 WHERE WaiterCode = '103'"));
    k.db().exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 77 WHERE WaiterCode = '105'"));
    TFrmCs_WaiterLife wall(k.ctx());
    wall.openProfile = [](const QString &) {};
    wall.resize(size);
    wall.show();
    // Waits for the window to be exposed, then 50 ms more for the layout to settle before sizes
    // are measured.
    QVERIFY(QTest::qWaitForWindowExposed(&wall));
    QTest::qWait(50);
    // Every tile, group button and the up arrow must be at least 48 pixels in the measured
    // directions.
    for (WallTileButton *t : wall.D)
        QVERIFY(t->height() >= 48 && t->width() >= 48);
    for (KioskButton *b : wall.groupButtons())
        QVERIFY(b->height() >= 48);
    QVERIFY(wall.btnArrowUp->height() >= 48 && wall.btnArrowUp->width() >= 48);
    // The picture is named after the width, e.g. photowall_768.
    lookAtScreen(&wall, QStringLiteral("photowall_%1").arg(size.width()));
}

void TestKioskWall::lookAtTheKiosk_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("1920x1080") << QSize(1920, 1080);
}

// The kiosk as a technician meets it, each page docked in turn and a
// profile open; with LUMBA_SCREENSHOT_DIR set, a picture of each.
void TestKioskWall::lookAtTheKiosk()
{
    LUMBA_REQUIRE_DB();
    QFETCH(QSize, screen);
    KioskStore k;
    // Registers the terminal area's windows in the context's window list before the kiosk is
    // built.
    terminal::areaModule().registerWindows(k.ctx().modules.windows());
    addSampleDispatch(k.db());
    addSampleCatalogue(k.db());
    Db &db = k.db();
    db.exec(QStringLiteral("UPDATE HR_Employe SET CardImage = ? WHERE EmployeSN IN ('101', '104')"),
            {jpeg(QColor(0x99, 0xbb, 0x77), QSize(90, 120))});
    db.exec(QStringLiteral("UPDATE HR_Employe SET LifePicture = ?, JianLi = ? WHERE EmployeSN = '101'"),
            {jpeg(QColor(0x77, 0x99, 0xcc), QSize(300, 400)),
             QStringLiteral("<p><b>足部反射疗法</b></p><p>十年足疗经验,擅长中式推拿、刮痧和拔罐。</p>")});
    db.exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 1 WHERE WaiterCode = '102'"));
    db.exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 4 WHERE WaiterCode = '103'"));
    db.exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 77 WHERE WaiterCode = '105'"));
    // Creates an adverts folder under the test database's directory and fills it with two 800x500
    // images, each showing its file name's stem in white.
    const QString adverts = k.testDb.dir() + QStringLiteral("/公司广告");
    QDir().mkpath(adverts);
    for (const QString &name : {QStringLiteral("春季.jpg"), QStringLiteral("会员日.jpg")}) {
        QImage image(800, 500, QImage::Format_RGB32);
        image.fill(name.startsWith(QStringLiteral("春")) ? QColor(0x4c, 0xa6, 0x6b) : QColor(0xc8, 0x5a, 0x3c));
        QPainter p(&image);
        QFont f = p.font();
        f.setPixelSize(80);
        p.setFont(f);
        p.setPen(Qt::white);
        // Draws the text before the first dot, so "春季.jpg" shows "春季".
        p.drawText(image.rect(), Qt::AlignCenter, name.section(QLatin1Char('.'), 0, 0));
        p.end();
        image.save(QDir(adverts).filePath(name));
    }
    const QString dir = qEnvironmentVariable("LUMBA_SCREENSHOT_DIR");
    // Processes pending events first, then saves only when the directory variable is set. The file
    // name takes the form kiosk_1024_pricelist.png.
    auto shoot = [&](QWidget *w, const QString &name) {
        QCoreApplication::processEvents();
        if (!dir.isEmpty())
            w->grab().save(QDir(dir).filePath(QStringLiteral("kiosk_%1_%2.png").arg(screen.width()).arg(name)));
    };
    TFrmTarnoc kiosk(k.ctx());
    kiosk.resize(screen);
    kiosk.show();
    QVERIFY(QTest::qWaitForWindowExposed(&kiosk));
    kiosk.btnItemNav->click();
    QTest::qWait(100);
    shoot(&kiosk, QStringLiteral("pricelist"));
    kiosk.btnGuangGao->click();
    // The advert page gets 1.5 s before its picture, against 100 ms for the other pages.
    QTest::qWait(1500);
    shoot(&kiosk, QStringLiteral("advert"));
    kiosk.btnWaiterImage->click();
    QTest::qWait(100);
    shoot(&kiosk, QStringLiteral("photowall"));
    // Null if the docked page is not the photo wall, which the next check rejects.
    auto *wall = qobject_cast<TFrmCs_WaiterLife *>(kiosk.mainPanel->dockedPage());
    QVERIFY(wall);
    QCOMPARE(wall->D[0]->hint(), QStringLiteral("101"));
    bool seen = false;
    // The profile opens as a modal window during the click below. The checks therefore run from a
    // 300 ms timer while that window is up. If no modal profile is active by then, seen stays
    // false and the test fails.
    QTimer::singleShot(300, [&] {
        auto *profile = qobject_cast<TFrmCs_ShowLifePicture *>(QApplication::activeModalWidget());
        if (!profile)
            return;
        seen = true;
        profile->Pgc->setCurrentWidget(profile->tbFirst);
        shoot(profile, QStringLiteral("profile_state"));
        profile->Pgc->setCurrentWidget(profile->tbLifeImage);
        shoot(profile, QStringLiteral("profile_photo"));
        profile->Pgc->setCurrentWidget(profile->tbMemo);
        shoot(profile, QStringLiteral("profile_skills"));
        // The profile must be narrower than the kiosk and no taller.
        QVERIFY(profile->width() < kiosk.width() && profile->height() <= kiosk.height());
        // Closing the profile lets the click below return.
        profile->close();
    });
    QTest::mouseClick(wall->D[0], Qt::LeftButton);
    QVERIFY(seen);
}

// Creates the application object and runs every private slot of TestKioskWall.
QTEST_MAIN(TestKioskWall)
#include "tst_kioskwall.moc"
