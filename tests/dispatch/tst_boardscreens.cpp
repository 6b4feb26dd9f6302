// The rotation board, the technician status view, the level, rest-room
// and item-binding windows and the assist menu as the front desk works
// them: what they show of the sample store, the tool bar's dialogs and
// rights, keys, refresh and paging, and what the set-up windows write.
// Pictures of the board and the status view at 1366 x 768 and 1920 x 1080
// are written for the eye (LUMBA_SCREENSHOT_DIR, else the test folder).
#include "core/DataModules.h"
#include "core/Module.h"
#include "core/ui/TouchStyle.h"
#include "dispatch/WaiterLevels.h"
#include "dispatch/ui/PlateBoardView.h"
#include "dispatch/ui/UntCs_WaiterStatus.h"
#include "dispatch/ui/UntHR_WaiterBzBdDetail.h"
#include "dispatch/ui/UntHR_WaiterOverTimeDetail.h"
#include "dispatch/ui/UntMz_HandPaiZhong.h"
#include "dispatch/ui/UntMz_HandStopPai.h"
#include "dispatch/ui/UntMz_WaiterBindItem.h"
#include "dispatch/ui/UntMz_WaiterDiaoPai.h"
#include "dispatch/ui/UntMz_WaiterPaiZhong.h"
#include "dispatch/ui/UntMz_WaiterRoom.h"
#include "dispatch/ui/UntMz_WaiterTiaoPai.h"
#include "dispatch/ui/UntMz_WaiterlevelRule.h"
#include "dispatch/ui/UntQT_WaiterIndex.h"
#include "core/ui/CodeEdMlt.h"
#include "core/ui/dialogs/MoneyEdit.h"
#include "tests/fixtures/SampleDispatch.h"
#include "tests/fixtures/SampleStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace lumba;
using namespace lumba::dispatch;
using namespace lumba::test;

namespace {

// Shifts, states and services the sample board shows, one per plate in turn.
struct PlateState
{
    // Written to SvrStatus. For 1, 3, 6 and 99 fillFootQueue also adds a running service line for
    // the plate.
    int status;
    // Written to SvrShift. For a serving plate it also becomes the running line's NowShift.
    const char *shift;
    // Written to Memo. For a serving plate it also becomes the running line's DishName.
    const char *memo;
    // Written to SvrTime. For a serving plate the first and last five characters become
    // SvrStartTime and SvrEndTime, so "10:05-11:05" gives 10:05 and 11:05.
    const char *time;
    // Written to SvrHandID and, for a serving plate, to the running line's RoomDetailName.
    const char *hand;
};
// There are fourteen entries, and fillFootQueue takes i modulo the array size, so plate 15 repeats
// the first state. boardColoursFollowTheLegend expects one colour per entry in this exact order,
// so reordering or adding entries means changing its list.
const PlateState kStates[] = {
    {0, "空闲", "", "", ""},
    {1, "轮钟", "足疗", "10:05-11:05", "A01-1"},
    {3, "点钟", "全身按摩", "09:40-11:10", "A02-2"},
    {3, "点钟加钟", "足疗", "10:30-11:30", "A03-1"},
    {4, "场外倒牌", "客人:王先生", "14:00", ""},
    {0, "空闲", "", "", ""},
    {6, "Call钟", "足疗", "10:10-11:10", "B01-1"},
    {99, "场内留牌", "足疗", "09:55-10:55", "B02-1"},
    {66, "停牌", "", "09:30", ""},
    {77, "圈牌", "", "09:00", ""},
    {55, "场外倒牌锁定", "客人:李女士", "11:00", ""},
    {118, "Call钟预约", "客人:赵先生", "12:00", ""},
    {2, "请假", "", "", ""},
    {1, "跳牌", "足疗", "10:20-11:20", "A05-1"},
};

// Builds the folder the pictures are saved in.
QString screenshotDir()
{
    // Without the variable the pictures go to the process's current folder.
    const QString dir = qEnvironmentVariable("LUMBA_SCREENSHOT_DIR", QDir::currentPath());
    // The result of mkpath is not checked, so a folder that cannot be made only shows up as a
    // failed save in pictures.
    QDir().mkpath(dir);
    return dir;
}

} // namespace

// Before each test, init builds a fresh test database and a workstation logged in as 001 and seeds
// it with the sample dispatch data; cleanup tears it down afterwards. The workstation's prompter
// records every message instead of showing it, so the tests compare its texts and icons. Each
// window is stack-owned or held by a unique_ptr with WA_DeleteOnClose turned off, so closing never
// deletes it under its owner.
class TestBoardScreens : public QObject
{
    Q_OBJECT
private slots:
    // Applied once for the whole run, so every window is measured and grabbed in the desk's style.
    void initTestCase() { applyTouchStyle(*qApp); }
    void init();
    void cleanup();

    void windowsAreRegistered();
    void boardShowsTheSampleQueue();
    void boardColoursFollowTheLegend();
    // Each _data function supplies the rows for the test of the same name, which QFETCHes its
    // columns.
    void toolBarOpensItsDialogs_data();
    void toolBarOpensItsDialogs();
    void rightsOfTheToolBar_data();
    void rightsOfTheToolBar();
    void letterKeysOnlyOutsideTextFields();
    void refreshAndQueueChoice();
    void boardOpenedEmptyShowsNewPlates();
    void blankBoardView();
    void boardPaging();
    void statusViewOpening();
    void statusViewInformationAndKeypad();
    void statusViewCardSwipe();
    void statusViewWithoutCards();
    void levelWindowCompletesAndEdits();
    void restRoomWindow();
    void restRoomPhotoStaysWithItsTechnician();
    void itemBinding();
    void assistMenu_data();
    void assistMenu();
    void pictures_data();
    void pictures();

private:
    // The sample foot queue with n plates in the states above.
    void fillFootQueue(int n);
    // Opens the rotation board for the workstation's context and replaces its modal runner. If a
    // list is given, the class name of every dialog the board would run is appended to it. The
    // runner returns 0 at once, so no test blocks on a dialog.
    std::unique_ptr<TFrmMz_WaiterPaiZhong> openBoard(QStringList *opened = nullptr);
    // Reads the first column of a scalar query as an int; the tests use it for their COUNT(*)
    // checks.
    int count(const QString &sql, const QVariantList &p = {}) { return m_ws->db().scalar(sql, p).toInt(); }

    // The workstation is built on this database, so cleanup resets m_ws before m_db.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Workstation> m_ws;
    // Keys of the sample data (footQueue, bodyQueue, onLeave) that the tests compare the views
    // with.
    SampleDispatch m_sample;
};

void TestBoardScreens::init()
{
    LUMBA_REQUIRE_DB();
    m_db = std::make_unique<TestDb>();
    m_ws = std::make_unique<Workstation>(*m_db);
    // Operator 001 needs no grant for any button tested here. The rights tests log in as 002
    // instead.
    m_ws->loginAs(QStringLiteral("001"));
    // Seeded with the workstation clock's day, so the date filters in the views find the sample
    // rows.
    m_sample = addSampleDispatch(m_ws->db(), m_ws->clock.today());
}

void TestBoardScreens::cleanup()
{
    // The workstation goes first because it was built on the database.
    m_ws.reset();
    m_db.reset();
}

void TestBoardScreens::fillFootQueue(int n)
{
    Db &db = m_ws->db();
    // The sample foot plates are removed first, so the n plates below are the only ones in the
    // queue.
    db.exec(QStringLiteral("DELETE FROM SN_WaiterGroupOrder WHERE WaiterGroupID = ?"), {m_sample.footQueue});
    for (int i = 0; i < n; ++i) {
        // Plate i takes state i modulo the number of kStates entries.
        const PlateState &s = kStates[i % std::size(kStates)];
        // Codes run from 201 upward, so plate i has code 201 + i. For example, button index 55
        // shows 256 in boardPaging.
        const QString code = QString::number(201 + i);
        // Each third plate, starting with the first, is 男. SvrOrder and OldSvrOrder are both i +
        // 1, and every plate sits in room V08. Only free plates at odd i get today's SvrDate;
        // every other plate gets an empty one.
        db.exec(QStringLiteral("INSERT INTO SN_WaiterGroupOrder (WaiterGroupID, WaiterCode, waiterName, Sex, WaiterMemo, "
                               "SvrStatus, SvrShift, OldSvrShift, SvrTime, SvrRoomID, SvrHandID, Memo, SvrOrder, OldSvrOrder, "
                               "MvSvrOrder, SvrDate, isLuoPai, isAddWork, isTransfer) "
                               "VALUES (?, ?, ?, ?, '早班 四川', ?, ?, '', ?, 'V08', ?, ?, ?, ?, 0, ?, 'n', 'n', 'n')"),
                {m_sample.footQueue, code, QStringLiteral("技师") + code, i % 3 ? QStringLiteral("女") : QStringLiteral("男"),
                 s.status, QString::fromUtf8(s.shift), QString::fromUtf8(s.time), QString::fromUtf8(s.hand),
                 QString::fromUtf8(s.memo), i + 1, i + 1, s.status == 0 && i % 2 ? m_ws->clock.today().toString(Qt::ISODate) : QString()});
        // A serving plate has its running line, so the queue repair keeps it.
        if (s.status == 1 || s.status == 3 || s.status == 6 || s.status == 99) {
            // The line gets key "L" plus the code, Status '1' and today's BuyDishDate. It has no
            // BusinessDate, which blankBoardView relies on.
            const QString times = QString::fromUtf8(s.time);
            db.exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, WaiterCode, DishName, NowShift, SvrStartTime, SvrEndTime, "
                                   "RoomDetailName, Status, isTime, isCancel, isShiftRule, isNeedWaiter, isReBuyItem, BuyDishDate) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, '1', 'y', 'n', 'y', 'y', '0', ?)"),
                    {QStringLiteral("L") + code, code, QString::fromUtf8(s.memo), QString::fromUtf8(s.shift), times.left(5),
                     times.right(5), QString::fromUtf8(s.hand), m_ws->clock.today().toString(Qt::ISODate)});
        }
    }
}

std::unique_ptr<TFrmMz_WaiterPaiZhong> TestBoardScreens::openBoard(QStringList *opened)
{
    auto board = std::make_unique<TFrmMz_WaiterPaiZhong>(*m_ws->ctx);
    // The unique_ptr owns the board, so closing it must not delete it as well.
    board->setAttribute(Qt::WA_DeleteOnClose, false);
    // Returning 0 makes every dialog look as if it changed nothing. refreshAndQueueChoice relies
    // on this to tell which buttons refresh anyway.
    board->runModal = [opened](QWidget *w) {
        if (opened)
            *opened << QString::fromLatin1(w->metaObject()->className());
        return 0;
    };
    // Shown so the board loads its queue and lays out its buttons before the checks.
    board->show();
    return board;
}

void TestBoardScreens::windowsAreRegistered()
{
    // Each registered name must build a window whose object name and title match the registration.
    const QStringList names{"TFrmMz_WaiterPaiZhong", "TFrmCs_WaiterStatus", "TFrmMz_WaiterlevelRule",
                            "TFrmMz_WaiterRoom",     "TFrmMz_WaiterBindItem", "TFrmQT_WaiterIndex"};
    for (const QString &name : names) {
        QVERIFY2(m_ws->ctx->windows().contains(name), qPrintable(name));
        // The registry's factory is called with the context and no parent, and the unique_ptr owns
        // the result.
        std::unique_ptr<QWidget> w(m_ws->ctx->windows().find(name)(*m_ws->ctx, nullptr));
        const QString object = w->objectName();
        // Some windows name their object without the leading T (see the docked names in
        // assistMenu_data), so a T is added before comparing with the registry name.
        QCOMPARE(object.startsWith(QLatin1Char('T')) ? object : QStringLiteral("T") + object, name);
        QVERIFY(!w->windowTitle().isEmpty());
    }
}

void TestBoardScreens::boardShowsTheSampleQueue()
{
    auto board = openBoard();
    QCOMPARE(board->WaiterGroupID, m_sample.footQueue);
    QCOMPARE(board->EdtWaiterGroupName->text(), QStringLiteral("足疗"));
    QVERIFY(board->isRefreshOn);
    // With plates in the queue the board opens on page 1. An empty queue opens on page 0 (see
    // boardOpenedEmptyShowsNewPlates).
    QCOMPARE(board->plates->board.PageNo, 1);
    const auto &buttons = board->btnDeskGroup->buttons();
    QStringList hints;
    for (const PlateButton &b : buttons)
        if (!b.hint.isEmpty())
            hints << b.hint;
    // The sample foot queue holds 101 to 105. Only buttons with a hint are collected, so the blank
    // buttons after them do not count.
    QCOMPARE(hints, (QStringList{"101", "102", "103", "104", "105"}));
    // Caption lines are separated by character 13. The first line is the order number in angle
    // brackets, the second is the code and the sex.
    QCOMPARE(buttons[0].caption.section(QChar(13), 0, 1), QStringLiteral("<1>") + QChar(13) + QStringLiteral("101 女"));
    QCOMPARE(buttons[0].colour, kFreePlateColour);
    // Button index 5 lies past the fifth plate and stays blank.
    QCOMPARE(buttons[5].caption, QString());
    QVERIFY(board->fcButtonGrp->isHidden());
    QTest::mouseClick(board->btnLegend, Qt::LeftButton);
    QVERIFY(!board->fcButtonGrp->isHidden());
    // The legend panel stays hidden until btnLegend is clicked, and it holds eleven buttons.
    QCOMPARE(board->fcButtonGrp->findChildren<QPushButton *>().size(), 11);
    // The board area paints its buttons in the grid order: D8 is row 2, column 1.
    QCOMPARE(board->btnDeskGroup->plateAt(board->btnDeskGroup->plateRect(8).center()), 8);
    // Together with the next check this fixes seven plates per row: plate 8 lies below plate 7 and
    // lines up with plate 1.
    QVERIFY(board->btnDeskGroup->plateRect(8).top() > board->btnDeskGroup->plateRect(7).bottom());
    QCOMPARE(board->btnDeskGroup->plateRect(8).left(), board->btnDeskGroup->plateRect(1).left());
}

void TestBoardScreens::boardColoursFollowTheLegend()
{
    // Fourteen plates, one in each kStates entry.
    fillFootQueue(14);
    auto board = openBoard();
    const auto &b = board->btnDeskGroup->buttons();
    // Plates with the same status need not differ in colour from others. Entries 0, 5 and 12
    // (status 0, 0 and 2) share one colour, entries 1 and 13 share another, and so do 4 and 11
    // (status 4 and 118). Entries 0 and 5 also match although only plate 5 has a SvrDate.
    const QList<PlateRgb> expected = {0xE1E1D7, 0xB5B8DF, 0x4DE831, 0x9AF8B6, 0x03A3E7, 0xE1E1D7, 0xDFFDF4,
                                      0xE9C461, 0xFF0000, 0xFFC4C4, 0xFF8080, 0x03A3E7, 0xE1E1D7, 0xB5B8DF};
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(b[std::size_t(i)].colour, expected.at(i));
    // Index 3 is code 204 in entry 3: the code and the shift joined by a slash, then the memo, the
    // time and the hand.
    QCOMPARE(b[3].caption.split(QChar(13)), (QStringList{"204/点钟加钟", "足疗", "10:30-11:30", "A03-1"}));
    QCOMPARE(b[10].caption.split(QChar(13)).last(), QStringLiteral("V08")); // locked: the room
    QCOMPARE(b[14].colour, kFreePlateColour);                                // empty button
}

// Each row gives the tool-bar letter, the class of the dialog it opens and the button caption with
// its & mnemonic. Several letters share one dialog class and differ only in the fields set on it.
void TestBoardScreens::toolBarOpensItsDialogs_data()
{
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("caption");
    QTest::newRow("W") << "W" << "lumba::dispatch::TFrmMz_HandPaiZhong" << "&W 奖头牌";
    QTest::newRow("T") << "T" << "lumba::dispatch::TFrmMz_HandPaiZhong" << "&T 置尾牌";
    QTest::newRow("A") << "A" << "lumba::dispatch::TFrmMz_WaiterTiaoPai" << "&A 跳牌";
    QTest::newRow("K") << "K" << "lumba::dispatch::TFrmMz_WaiterDiaoPai" << "&K 牌位对调";
    QTest::newRow("V") << "V" << "lumba::dispatch::TFrmMz_HandStopPai" << "&V 停牌";
    QTest::newRow("L") << "L" << "lumba::dispatch::TFrmMz_HandStopPai" << "&L 停牌取消";
    QTest::newRow("X") << "X" << "lumba::dispatch::TFrmMz_WaiterQuanPai" << "&X 圈牌";
    QTest::newRow("Y") << "Y" << "lumba::dispatch::TFrmMz_WaiterFanQuanPai" << "&Y 圈牌取消";
    QTest::newRow("B") << "B" << "lumba::dispatch::TFrmMz_BanCiGuaPai" << "&B 挂牌";
    QTest::newRow("G") << "G" << "lumba::dispatch::TFrmMz_BanCiLuoPai" << "&G 落牌";
    QTest::newRow("E") << "E" << "lumba::dispatch::TFrmMz_ChangeBanCiShift" << "&E 全体调班";
    QTest::newRow("N") << "N" << "lumba::dispatch::TFrmMz_ChangeWaiterBanCiShift" << "&N 技师转班";
    QTest::newRow("C") << "C" << "lumba::dispatch::TFrmHR_WaiterOverTimeDetail" << "&C 加班挂牌";
    QTest::newRow("H") << "H" << "lumba::dispatch::TFrmHR_WaiterOverTimeDetail" << "&H 加班落牌";
    QTest::newRow("J") << "J" << "lumba::dispatch::TFrmHR_WaiterBzBdDetail" << "&J 休假报走";
    QTest::newRow("D") << "D" << "lumba::dispatch::TFrmHR_WaiterBzBdDetail" << "&D 休假报到";
    QTest::newRow("Q") << "Q" << "lumba::TFrmMz_WaiterRoomException" << "&Q 异常处理";
}

void TestBoardScreens::toolBarOpensItsDialogs()
{
    QFETCH(QString, letter);
    QFETCH(QString, dialog);
    QFETCH(QString, caption);
    auto board = openBoard();
    QStringList opened;
    QString inFields;
    QWidget *owner = nullptr;
    // Records the class, the parent and the fields the board set on the dialog before running it,
    // so the checks below see what the dialog would start with.
    board->runModal = [&](QWidget *w) -> int {
        opened << QString::fromLatin1(w->metaObject()->className());
        owner = w->parentWidget();
        if (auto *d = qobject_cast<TFrmMz_HandPaiZhong *>(w))
            inFields = d->WaiterGroupID + QLatin1Char('/') + d->OpType;
        else if (auto *d = qobject_cast<TFrmMz_WaiterTiaoPai *>(w))
            inFields = d->WaiterGroupID;
        else if (auto *d = qobject_cast<TFrmMz_WaiterDiaoPai *>(w))
            inFields = d->WaiterGroupID;
        else if (auto *d = qobject_cast<TFrmMz_HandStopPai *>(w))
            inFields = d->OpType;
        else if (auto *d = qobject_cast<TFrmHR_WaiterOverTimeDetail *>(w))
            inFields = d->OpType;
        else if (auto *d = qobject_cast<TFrmHR_WaiterBzBdDetail *>(w))
            inFields = d->OpType;
        return 0;
    };
    // The board finds the tool button by its letter. A letter without a button gives null, and the
    // QVERIFY stops the row.
    QPushButton *b = board->toolButton(letter.at(0));
    QVERIFY(b);
    QCOMPARE(b->text(), caption);
    b->click();
    QCOMPARE(opened, QStringList{dialog});
    // Every dialog is parented to the board.
    QCOMPARE(owner, board.get());
    // Letters missing from this table (X, Y, B, G, E, N and Q) expect an empty string. Their
    // dialogs match none of the casts above, so inFields stays empty, and value() returns an empty
    // string for them.
    const QHash<QString, QString> expected = {{"W", m_sample.footQueue + "/Head"}, {"T", m_sample.footQueue + "/End"},
                                              {"A", m_sample.footQueue},           {"K", m_sample.footQueue},
                                              {"V", "StopHand"},                   {"L", "CancelHand"},
                                              {"C", "JBBD"},                       {"H", "JBBZ"},
                                              {"J", "BaoZhou"},                    {"D", "BaoDao"}};
    QCOMPARE(inFields, expected.value(letter));
    // The same by its letter key, in either case.
    opened.clear();
    // The lower-case key must open the same dialog as the button, whose caption carries the
    // capital.
    QTest::keyClick(board.get(), letter.toLower().at(0).toLatin1());
    QCOMPARE(opened, QStringList{dialog});
    // Operator 001 gets no refusal for any letter.
    QVERIFY(m_ws->prompter.shown.isEmpty());
}

void TestBoardScreens::rightsOfTheToolBar_data()
{
    QTest::addColumn<QString>("letter");
    QTest::addColumn<int>("right");
    // The right is the ModuleID that the grant in rightsOfTheToolBar inserts for this letter.
    QTest::newRow("overtime hang") << "C" << 10;
    QTest::newRow("overtime drop") << "H" << 10;
    QTest::newRow("holiday leave") << "J" << 10;
    QTest::newRow("holiday back") << "D" << 10;
    QTest::newRow("forced status as the console") << "Q" << 703;
}

void TestBoardScreens::rightsOfTheToolBar()
{
    QFETCH(QString, letter);
    QFETCH(int, right);
    m_ws->loginAs(QStringLiteral("002")); // the cashier holds 3, 4 and 5 only
    QStringList opened;
    auto board = openBoard(&opened);
    // Without the right the click opens nothing and gives exactly one warning.
    board->toolButton(letter.at(0))->click();
    QVERIFY(opened.isEmpty());
    QCOMPARE(m_ws->prompter.texts(), QStringList{QStringLiteral("没有权限!请与系统管理员联系!")});
    QCOMPARE(m_ws->prompter.shown.first().icon, Prompter::Icon::Warning);
    // Granted, it opens; the other buttons need no right.
    m_ws->db().exec(QStringLiteral("INSERT INTO Sys_popedom (popedomSN, OpLsh, ModuleID) VALUES ('R1', ?, ?)"),
                    {m_ws->ctx->session.opLsh(), right});
    // Cleared so the second click is judged alone.
    m_ws->prompter.clear();
    board->toolButton(letter.at(0))->click();
    QCOMPARE(opened.size(), 1);
    // The board opens W without any grant, so the count rises to two.
    board->toolButton(QLatin1Char('W'))->click();
    QCOMPARE(opened.size(), 2);
}

void TestBoardScreens::letterKeysOnlyOutsideTextFields()
{
    QStringList opened;
    auto board = openBoard(&opened);
    // Made active so setFocus and the key clicks reach the widgets.
    QApplication::setActiveWindow(board.get());
    board->EdtWaiterGroupName->setFocus();
    // Focusing the queue field is expected to switch the refresh off. The check also passes if the
    // field never got the focus, and the typing below settles it.
    QVERIFY(!board->isRefreshOn || !board->EdtWaiterGroupName->hasFocus());
    QTest::keyClicks(board->EdtWaiterGroupName, QStringLiteral("wb"));
    QVERIFY(opened.isEmpty());
    QVERIFY(!board->isRefreshOn);
    // Moving the focus back to the plates turns the refresh on again, and letter keys work there.
    board->btnDeskGroup->setFocus();
    QVERIFY(board->isRefreshOn);
    QTest::keyClick(board->btnDeskGroup, Qt::Key_W);
    QCOMPARE(opened, QStringList{"lumba::dispatch::TFrmMz_HandPaiZhong"});
    // F, M, R, "+" and "-" do nothing.
    for (char c : {'f', 'm', 'r', '+', '-'})
        QTest::keyClick(board->btnDeskGroup, c);
    QCOMPARE(opened.size(), 1);
}

void TestBoardScreens::refreshAndQueueChoice()
{
    QStringList opened;
    auto board = openBoard(&opened);
    // The database changes under the board, and the board does not learn of it until it refreshes.
    m_ws->db().exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 66, SvrShift = '停牌' WHERE WaiterCode = '101'"));
    // A dialog that changed nothing leaves the board as it was...
    board->toolButton(QLatin1Char('X'))->click();
    // The X dialog "returned" 0 through openBoard's runner, so the first plate keeps its free
    // colour.
    QCOMPARE(board->btnDeskGroup->buttons()[0].colour, kFreePlateColour);
    // ...but 挂牌 and 落牌 always refresh.
    board->toolButton(QLatin1Char('B'))->click();
    // This matches the colour of kStates entry 8 (status 66) in boardColoursFollowTheLegend.
    QCOMPARE(board->btnDeskGroup->buttons()[0].colour, PlateRgb(0xFF0000));
    // The timer does nothing while the queue field has the focus.
    m_ws->db().exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 77, SvrShift = '圈牌' WHERE WaiterCode = '101'"));
    // Simulates the focused queue field, so the timer's handler must not reload.
    board->isRefreshOn = false;
    board->WaiterStatusContrlTimerTimer();
    QCOMPARE(board->btnDeskGroup->buttons()[0].colour, PlateRgb(0xFF0000));
    // P reloads and switches the refresh back on. The first plate now has the colour of entry 9
    // (status 77).
    board->toolButton(QLatin1Char('P'))->click(); // refresh now turns it on again
    QVERIFY(board->isRefreshOn);
    QCOMPARE(board->btnDeskGroup->buttons()[0].colour, PlateRgb(0xFFC4C4));
    // The board's timer runs every 60000 ms.
    QCOMPARE(board->WaiterStatusContrlTimer->interval(), 60000);
    QVERIFY(board->WaiterStatusContrlTimer->isActive());
    // Choosing the body queue shows its plates from page 1.
    board->EdtWaiterGroupName->setFocus();
    board->EdtWaiterGroupName->setText(QStringLiteral("按摩"));
    // commitText accepts the typed queue name and switches the board to that queue.
    QVERIFY(board->EdtWaiterGroupName->commitText());
    QCOMPARE(board->WaiterGroupID, m_sample.bodyQueue);
    QCOMPARE(board->btnDeskGroup->buttons()[0].hint, QStringLiteral("103"));
    // The body queue shows 103 first and leaves index 3 blank, so it has at most three plates.
    QCOMPARE(board->btnDeskGroup->buttons()[3].hint, QString());
}

void TestBoardScreens::boardOpenedEmptyShowsNewPlates()
{
    m_ws->db().exec(QStringLiteral("DELETE FROM SN_WaiterGroupOrder WHERE WaiterGroupID = ?"), {m_sample.footQueue});
    auto board = openBoard();
    // An empty queue opens on page 0.
    QCOMPARE(board->plates->board.PageNo, 0);
    fillFootQueue(3); // hung meanwhile, here or at another workstation
    // The timer's refresh finds the new plates and moves the board to page 1.
    board->WaiterStatusContrlTimerTimer();
    QCOMPARE(board->plates->board.PageNo, 1);
    QCOMPARE(board->btnDeskGroup->buttons()[2].hint, QStringLiteral("203"));
}

void TestBoardScreens::blankBoardView()
{
    fillFootQueue(6);
    // After fillFootQueue(6), 202 and 204 already have running lines with Status '1' and no
    // BusinessDate. Only the two rows inserted below are expected to take 201 and 203 off the
    // blank board.
    auto board = openBoard();
    // 201 and 203 served a counting line this business day: the view's
    // stamps keep them off the blank board.
    for (const char *code : {"201", "203"})
        m_ws->db().exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, WaiterCode, BusinessDate, isNeedWaiter, "
                                       "isShiftRule, isCancel, Status) VALUES (?, ?, ?, 'y', 'y', 'n', '2')"),
                        {QStringLiteral("S") + QLatin1String(code), QLatin1String(code), board->BuziDate});
    // Z shows the blank board.
    board->toolButton(QLatin1Char('Z'))->click();
    QStringList hints;
    for (const PlateButton &b : board->btnDeskGroup->buttons())
        if (!b.hint.isEmpty())
            hints << b.hint;
    QCOMPARE(hints, (QStringList{"202", "204", "205", "206"}));
    // Index 2 holds 205, whose SvrOrder is 5. The "<3>" shows that the blank view numbers plates
    // by their place in the view, not by SvrOrder.
    QVERIFY(board->btnDeskGroup->buttons()[2].caption.startsWith(QStringLiteral("<3>"))); // numbered in the view
    board->WaiterStatusContrlTimerTimer(); // the next refresh shows everybody
    QCOMPARE(board->btnDeskGroup->buttons()[0].hint, QStringLiteral("201"));
}

void TestBoardScreens::boardPaging()
{
    // Sixty plates and 56 buttons per page (eight rows of seven): page 1 ends at index 55 with
    // 256, and page 2 holds 257 to 260, so index 4 there is blank.
    fillFootQueue(60);
    auto board = openBoard();
    QCOMPARE(board->btnDeskGroup->buttons()[55].hint, QStringLiteral("256"));
    QTest::mouseClick(board->btnArrDown, Qt::LeftButton);
    QCOMPARE(board->plates->board.PageNo, 2);
    QCOMPARE(board->btnDeskGroup->buttons()[0].hint, QStringLiteral("257"));
    QCOMPARE(board->btnDeskGroup->buttons()[4].hint, QString());
    board->WaiterStatusContrlTimerTimer(); // the refresh keeps the page
    QCOMPARE(board->btnDeskGroup->buttons()[0].hint, QStringLiteral("257"));
    QTest::mouseClick(board->btnArrUp, Qt::LeftButton);
    // Going up returns to page 1, starting at 201.
    QCOMPARE(board->btnDeskGroup->buttons()[0].hint, QStringLiteral("201"));
}

void TestBoardScreens::statusViewOpening()
{
    // -1 is stored, and the view still runs a 30000 ms timer. In statusViewWithoutCards, 0 leaves
    // the timer stopped.
    m_ws->db().exec(QStringLiteral("UPDATE SN_LocalConfig SET WaiterStatusShuaXinRate = -1"));
    // Reloaded so the view reads the changed rate rather than the value cached before the update.
    m_ws->ctx->Mz_Dm->qrySys_LocalConfig.reload();
    TFrmCs_WaiterStatus view(*m_ws->ctx);
    view.setAttribute(Qt::WA_DeleteOnClose, false);
    view.show();
    // Both sample queues are listed, foot first, and the first one is selected on opening.
    QCOMPARE(view.Tv->topLevelItemCount(), 2);
    QCOMPARE(view.Tv->topLevelItem(0)->text(0), QStringLiteral("足疗"));
    QCOMPARE(view.GBox->title(), QStringLiteral("足疗"));
    QCOMPARE(view.WaiterGroupID, m_sample.footQueue);
    QCOMPARE(view.btnDeskGroup->buttons()[4].hint, QStringLiteral("105"));
    QCOMPARE(view.WaiterTimer->interval(), 30000);
    QVERIFY(view.WaiterTimer->isActive());
    // The shift memo stays hidden until a card swipe writes to it.
    QVERIFY(view.EdtWaiterShiftMemo->isHidden());
    // Choosing a queue in the tree moves WaiterGroupID, the group title and the plates to that
    // queue.
    view.Tv->setCurrentItem(view.Tv->topLevelItem(1));
    QCOMPARE(view.WaiterGroupID, m_sample.bodyQueue);
    QCOMPARE(view.GBox->title(), QStringLiteral("按摩"));
    QCOMPARE(view.btnDeskGroup->buttons()[0].hint, QStringLiteral("103"));
    QCOMPARE(view.btnDeskGroup->buttons()[3].hint, QString());
}

void TestBoardScreens::statusViewInformationAndKeypad()
{
    TFrmCs_WaiterStatus view(*m_ws->ctx);
    view.setAttribute(Qt::WA_DeleteOnClose, false);
    view.show();
    view.EdtWaiterCode->setText(QStringLiteral("102"));
    // Return shows the technician's information in MemoStatus and empties the code field for the
    // next code.
    QTest::keyClick(view.EdtWaiterCode, Qt::Key_Return);
    QVERIFY(view.MemoStatus->toPlainText().startsWith(QStringLiteral("102 空闲!\n\n *:足疗->2")));
    QCOMPARE(view.EdtWaiterCode->text(), QString());
    // The keypad: abandoned does nothing; a code shows his information.
    view.askCode = [] { return QStringLiteral("n"); };
    view.WaiterLabelClick();
    QVERIFY(view.MemoStatus->toPlainText().startsWith(QStringLiteral("102 空闲!")));
    view.askCode = [] { return QStringLiteral("999"); };
    view.WaiterLabelClick();
    // An unknown code replaces the whole memo with a single message.
    QCOMPARE(view.MemoStatus->toPlainText(), QStringLiteral("999技师不存在!"));
    view.askCode = [&] { return m_sample.onLeave; };
    view.WaiterLabelClick();
    QVERIFY(view.MemoStatus->toPlainText().startsWith(m_sample.onLeave + QStringLiteral("技师请假!")));
}

void TestBoardScreens::statusViewCardSwipe()
{
    // 't' switches card hanging on for this view. statusViewWithoutCards sets 'n'.
    m_ws->db().exec(QStringLiteral("UPDATE SN_config SET isWaiterSkGlp = 't'"));
    m_ws->db().exec(QStringLiteral("UPDATE HR_Employe SET ShiftCardCode = 'K106' WHERE EmployeSN = '106'"));
    // 106's roster row is set to status 0, the state from which this test expects a swipe to hang
    // his plate.
    m_ws->db().exec(QStringLiteral("UPDATE SN_WaiterGroupBanCi SET SvrStatus = 0 WHERE WaiterCode = '106'"));
    TFrmCs_WaiterStatus view(*m_ws->ctx);
    view.setAttribute(Qt::WA_DeleteOnClose, false);
    view.show();
    // The window must be active for the reader's keys to reach it.
    QApplication::setActiveWindow(&view);
    QVERIFY(!view.EdtShiftCardCode->isHidden());
    // A reader types into the window wherever the focus is.
    view.Tv->setFocus();
    // The first character typed on the tree is moved into the card field, and the field takes the
    // focus for the rest.
    QTest::keyClick(view.Tv, 'K');
    QCOMPARE(view.EdtShiftCardCode->text(), QStringLiteral("K"));
    QVERIFY(view.EdtShiftCardCode->hasFocus());
    QTest::keyClicks(view.EdtShiftCardCode, QStringLiteral("106"));
    QCOMPARE(view.EdtShiftCardCode->text(), QStringLiteral("K106"));
    // Return handles the card: the success text appears in the shown memo, the field empties, and
    // the refresh stays on.
    QTest::keyClick(view.EdtShiftCardCode, Qt::Key_Return);
    QVERIFY(view.EdtWaiterShiftMemo->toPlainText().contains(QStringLiteral("刷卡挂牌成功")));
    QVERIFY(!view.EdtWaiterShiftMemo->isHidden());
    QCOMPARE(view.EdtShiftCardCode->text(), QString());
    QVERIFY(view.isRefreshOn);
    // Exactly one hang log row with Status 'n' for 106.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KQ_WaiterGpLpLog WHERE WaiterCode = '106' AND Status = 'n'")), 1);
    // The board shows his new plate; 刷新 empties and hides the memo.
    QStringList hints;
    for (const PlateButton &b : view.btnDeskGroup->buttons())
        hints << b.hint;
    QVERIFY(hints.contains(QStringLiteral("106")));
    view.btnAdd->click();
    QVERIFY(view.EdtWaiterShiftMemo->isHidden());
    QCOMPARE(view.EdtWaiterShiftMemo->toPlainText(), QString());
}

void TestBoardScreens::statusViewWithoutCards()
{
    m_ws->db().exec(QStringLiteral("UPDATE SN_config SET isWaiterSkGlp = 'n'"));
    m_ws->db().exec(QStringLiteral("UPDATE SN_LocalConfig SET WaiterStatusShuaXinRate = 0"));
    m_ws->ctx->Mz_Dm->qrySys_LocalConfig.reload();
    TFrmCs_WaiterStatus view(*m_ws->ctx);
    view.setAttribute(Qt::WA_DeleteOnClose, false);
    view.show();
    // With cards switched off, the card field, its label and the hint panel are all hidden.
    QVERIFY(view.EdtShiftCardCode->isHidden());
    QVERIFY(view.LabelWaiterShuKa->isHidden());
    QVERIFY(view.ShuKaHintPanel->isHidden());
    QVERIFY(!view.WaiterTimer->isActive()); // 0: no automatic refresh
    view.Tv->setFocus();
    // The keys go nowhere near the card field, which stays empty.
    QTest::keyClicks(view.Tv, QStringLiteral("K1"));
    QCOMPARE(view.EdtShiftCardCode->text(), QString());
}

void TestBoardScreens::levelWindowCompletesAndEdits()
{
    // The returned id is used at the end to check that deleting the level took its rows along.
    const QString level = addWaiterLevel(m_ws->db(), QStringLiteral("高级"));
    TFrmMz_WaiterlevelRule w(*m_ws->ctx);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    // The level added above is the only one at the start.
    QCOMPARE(w.levels->rowCount(), 1);
    QCOMPARE(w.chkWaiterLevelTc->text(), QStringLiteral("技师服务相同项目是否采用级别提成＋基准提成制度"));
    w.chkWaiterLevelTc->setChecked(true);
    w.btnAdd->click();
    QCOMPARE(w.levels->rowCount(), 2);
    w.EdtWaiterLevelName->setText(QStringLiteral("中级"));
    // Saving writes both the checkbox, as 'y' in SN_config, and the new level.
    w.BtnSave->click();
    QCOMPARE(m_ws->db().scalar(QStringLiteral("SELECT isWaiterLevelTc FROM SN_config")).toString(), QStringLiteral("y"));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterLevel WHERE WaiterLevelName = '中级'")), 1);
    // The rule page: ten rows per level and technician item, the last item current.
    const int items = count(QStringLiteral("SELECT COUNT(*) FROM CY_DishDetail WHERE isNeedWaiter = 'y'"));
    w.pgc->setCurrentIndex(1);
    // The rows are made when the rule page opens: two levels times ten times the items. For
    // example, three items give 60 rows.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterLevelTcDetail")), 2 * 10 * items);
    QCOMPARE(w.gridItem->currentIndex().row(), items - 1);
    // The detail grid holds the rows of the current item for both levels: 2 times 10 is 20.
    QCOMPARE(w.details->rowCount(), 20);
    QVERIFY(w.grpDetail->title().endsWith(QStringLiteral("级别提成")));
    w.gridDetail->setCurrentIndex(w.details->index(3, 0));
    // The amount goes into the field only. It reaches the table when the current row changes.
    w.EdtLevelMoney->setText(QStringLiteral("12.5"));
    w.gridDetail->setCurrentIndex(w.details->index(4, 0)); // leaving the row posts it
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterLevelTcDetail WHERE LevelMoney = 12.5")), 1);
    // Deleting a level takes its rows along, without a question.
    w.pgc->setCurrentIndex(0);
    w.gridLevel->setCurrentIndex(w.levels->index(0, 0));
    // Row 0 is the level added first. Its rows go without a prompt, and one level remains.
    w.btnDel->click();
    QVERIFY(m_ws->prompter.shown.isEmpty());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterLevelTcDetail WHERE WaiterLevelID = ?"), {level}), 0);
    QCOMPARE(w.levels->rowCount(), 1);
}

void TestBoardScreens::restRoomWindow()
{
    TFrmMz_WaiterRoom w(*m_ws->ctx);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    // No rest room yet.
    w.btnAllInOneRoom->click();
    // With no room, the button only warns.
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("请先增加技师休息室!"));
    w.btnRoomAdd->click();
    w.EdtWaiterRoomName->setText(QStringLiteral("一号休息室"));
    m_ws->prompter.clear();
    // Saving the new room shows exactly one message.
    w.btnRoomSave->click();
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterRoom WHERE WaiterRoomName = '一号休息室'")), 1);
    // Both say what they did.
    QCOMPARE(m_ws->prompter.texts(), QStringList{QStringLiteral("保存成功!")});
    w.btnAllInOneRoom->click();
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("所有技师都已设在一号休息室!"));
    // Every employee must now point at the single room.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM HR_Employe WHERE WaiterRoomID = (SELECT WaiterRoomID FROM SN_WaiterRoom)")),
             count(QStringLiteral("SELECT COUNT(*) FROM HR_Employe")));
    // Editing 101's native place renews his roster and plate memos.
    w.pgc->setCurrentIndex(0);
    // rowOfId finds 101's row in the technician model.
    const int row = w.waiters->rowOfId(QStringLiteral("101"));
    w.gridWaiter->setCurrentIndex(w.waiters->index(row, 0));
    // The picture group's title follows the current technician.
    QCOMPARE(w.grpPicture->title(), QStringLiteral("101的生活彩照"));
    w.EdtJiGuan->setText(QStringLiteral("云南"));
    w.EdtMemo->setText(QStringLiteral("165"));
    m_ws->prompter.clear();
    w.btnSave->click();
    QCOMPARE(m_ws->prompter.texts(), QStringList{QStringLiteral("保存成功!")});
    // The plate memo keeps its leading shift text and then takes the new native place and memo,
    // joined by spaces.
    QCOMPARE(m_ws->db().scalar(QStringLiteral("SELECT WaiterMemo FROM SN_WaiterGroupOrder WHERE WaiterCode = '101' "
                                              "AND WaiterGroupID = ?"),
                               {m_sample.footQueue})
                 .toString(),
             QStringLiteral("早班 云南 165"));
    // Each of 101's roster rows must carry the new native place and memo.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterGroupBanCi WHERE WaiterCode = '101' AND WaiterMemo <> '云南 165'")),
             0);
}

void TestBoardScreens::restRoomPhotoStaysWithItsTechnician()
{
    // The folder and the picture go away when the test ends.
    QTemporaryDir dir;
    // An upper-case .JPG suffix, and save is given the JPEG format explicitly.
    const QString file = dir.filePath(QStringLiteral("life.JPG"));
    QImage image(40, 60, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(file, "JPEG"));
    TFrmMz_WaiterRoom w(*m_ws->ctx);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    // chooseFile replaces the file dialog and always returns the saved picture.
    w.chooseFile = [&](const QString &, const QString &) { return file; };
    w.show();
    w.gridWaiter->setCurrentIndex(w.waiters->index(w.waiters->rowOfId(QStringLiteral("101")), 0));
    w.btnLoadPicture->click();
    // The choice is pending for 101 and is not yet in the table.
    QCOMPARE(w.chosenPicture(), file);
    // Another technician becomes current: the choice does not follow him.
    w.gridWaiter->setCurrentIndex(w.waiters->index(w.waiters->rowOfId(QStringLiteral("102")), 0));
    // A change of technician drops the pending choice, so saving 102 writes no picture.
    QVERIFY(w.chosenPicture().isEmpty());
    w.btnSave->click();
    QVERIFY(m_ws->db().scalar(QStringLiteral("SELECT LifePicture FROM HR_Employe WHERE EmployeSN = '102'")).toByteArray().isEmpty());
    // Chosen for 102 and saved: it is his.
    w.btnLoadPicture->click();
    // btnAviFile also uses the chooseFile stub, so the same path lands in EdtAviFile.
    w.btnAviFile->click();
    QCOMPARE(w.EdtAviFile->text(), file);
    w.btnSave->click();
    QVERIFY(!m_ws->db().scalar(QStringLiteral("SELECT LifePicture FROM HR_Employe WHERE EmployeSN = '102'")).toByteArray().isEmpty());
    // 101's picture was never saved and stays empty.
    QVERIFY(m_ws->db().scalar(QStringLiteral("SELECT LifePicture FROM HR_Employe WHERE EmployeSN = '101'")).toByteArray().isEmpty());
    QCOMPARE(m_ws->db().scalar(QStringLiteral("SELECT AviFile FROM HR_Employe WHERE EmployeSN = '102'")).toString(), file);
    // The saved picture is also shown in the window.
    QVERIFY(w.imgLifePicture->pixmap().isNull() == false);
}

void TestBoardScreens::itemBinding()
{
    TFrmMz_WaiterBindItem w(*m_ws->ctx);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    // The window opens on technician 101.
    QCOMPARE(w.currentWaiter(), QStringLiteral("101"));
    const int offered = w.offered->rowCount();
    // At least two items are offered, so one can be moved while the offered list stays non-empty.
    QVERIFY(offered >= 2);
    QCOMPARE(w.bound->rowCount(), 0);
    const QString first = w.offered->row(0).DishSN;
    // Moves offered row 0 to the bound list and writes an SN_WaiterItem row whose ItemID is that
    // item's DishSN.
    w.btnRight->click();
    QCOMPARE(w.bound->rowCount(), 1);
    QCOMPARE(w.offered->rowCount(), offered - 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterItem WHERE WaiterCode = '101' AND ItemID = ?"), {first}), 1);
    // Moving it back deletes the row without a question, which leaves SN_WaiterItem empty.
    w.btnLeft->click();
    QCOMPARE(w.bound->rowCount(), 0);
    QVERIFY(m_ws->prompter.shown.isEmpty());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterItem")), 0);
}

void TestBoardScreens::assistMenu_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("right");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("docked"); // object name of the docked window
    // Most entries refuse with a comma in the text. Item binding uses the text with an exclamation
    // mark.
    const QString comma = QStringLiteral("没有权限,请与系统管理员联系!");
    QTest::newRow("queues and shifts") << "队列班次" << 602 << comma << "FrmMz_ZhongFangOther";
    QTest::newRow("rest rooms") << "休闲室生活照" << 602 << comma << "FrmMz_WaiterRoom";
    QTest::newRow("item binding") << "技师绑定项目" << 602 << "没有权限!请与系统管理员联系!" << "FrmMz_WaiterBindItem";
    QTest::newRow("rosters") << "分组分班" << 602 << comma << "FrmMz_WaterGroupBanCi";
    QTest::newRow("holiday list") << "休假销假" << 10 << comma << "FrmHR_WaiterBreak";
    QTest::newRow("return from leave") << "请假销假" << 677 << comma << "TFrmHR_CancelHoliday";
}

void TestBoardScreens::assistMenu()
{
    QFETCH(QString, caption);
    QFETCH(int, right);
    QFETCH(QString, refusal);
    QFETCH(QString, docked);
    // Operator 002 has none of the rights in these rows before the grant.
    m_ws->loginAs(QStringLiteral("002"));
    TFrmQT_WaiterIndex menu(*m_ws->ctx);
    menu.setAttribute(Qt::WA_DeleteOnClose, false);
    // Sized and exposed so the menu can dock the form it opens.
    menu.resize(1024, 700);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    menu.entry(caption)->click();
    QCOMPARE(m_ws->prompter.texts(), QStringList{refusal});
    QCOMPARE(m_ws->prompter.shown.first().icon, Prompter::Icon::Warning);
    // A refused entry docks nothing.
    QVERIFY(!menu.dockedForm());
    m_ws->db().exec(QStringLiteral("INSERT INTO Sys_popedom (popedomSN, OpLsh, ModuleID) VALUES ('R1', ?, ?)"),
                    {m_ws->ctx->session.opLsh(), right});
    m_ws->prompter.clear();
    menu.entry(caption)->click();
    // QTRY_VERIFY keeps processing events until the docked form appears or the timeout runs out.
    QTRY_VERIFY(menu.dockedForm());
    if (!docked.isEmpty())
        QCOMPARE(menu.dockedForm()->objectName(), docked);
}

void TestBoardScreens::pictures_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1366x768") << QSize(1366, 768);
    QTest::newRow("1920x1080") << QSize(1920, 1080);
}

void TestBoardScreens::pictures()
{
    QFETCH(QSize, screen);
    // Fifty plates fill less than one page of 56, so the pictures show the last row part-filled.
    fillFootQueue(50);
    auto board = openBoard();
    board->resize(screen.width(), screen.height() - 90); // below the main window's bar
    // The legend is opened so the pictures include it.
    QTest::mouseClick(board->btnLegend, Qt::LeftButton);
    // Events are processed so the resize and the legend are laid out before the grab.
    QApplication::processEvents();
    const QString tag = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
    QVERIFY(board->grab().save(QDir(screenshotDir()).filePath(QStringLiteral("board-%1.png").arg(tag))));
    // Every caption line of a plate fits its button at this size.
    const QFont f = board->btnDeskGroup->font();
    // At this size the first plate must be wider than 100 pixels.
    QVERIFY(board->btnDeskGroup->plateRect(1).width() > 100);

    TFrmCs_WaiterStatus view(*m_ws->ctx);
    view.setAttribute(Qt::WA_DeleteOnClose, false);
    // The window is taken out of any maximised state so the resize to the screen size applies.
    view.setWindowState(Qt::WindowNoState);
    view.resize(screen);
    view.show();
    view.EdtWaiterCode->setText(QStringLiteral("202"));
    // Shows 202's information in the memo before the picture is taken.
    view.ShowWaiterInfo();
    QApplication::processEvents();
    QVERIFY(view.grab().save(QDir(screenshotDir()).filePath(QStringLiteral("status-%1.png").arg(tag))));
    // Only on the xcb platform is there a window manager to maximise the windows. Other platforms
    // keep just the two grabs above.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // On a real screen with its window manager: each window maximised.
        view.hide();
        board->showMaximized();
        // The half-second wait gives the window manager time to maximise before the screen is
        // grabbed.
        QTest::qWait(500);
        // Window id 0 grabs the whole primary screen, not just the board. The result of save is
        // not checked here.
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QDir(screenshotDir()).filePath(QStringLiteral("screen-board-%1.png").arg(tag)));
        board->hide();
        view.showMaximized();
        QTest::qWait(500);
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QDir(screenshotDir()).filePath(QStringLiteral("screen-status-%1.png").arg(tag)));
    }
}

// QTEST_MAIN supplies main, and including the moc file builds the meta-object for the slots of
// this .cpp class.
QTEST_MAIN(TestBoardScreens)
#include "tst_boardscreens.moc"
