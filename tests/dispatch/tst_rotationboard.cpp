// The board's plates: status key, colour and caption of every kind of
// plate, the blank-board load, paging over 56-plate pages, the status
// view's refresh interval and its technician information, and the set-up
// writes of the level, rest-room and item-binding windows.
#include "dispatch/RotationBoard.h"
#include "dispatch/WaiterLevels.h"
#include "dispatch/WaiterPlate.h"
#include "dispatch/WaiterSetup.h"
#include "tests/dispatch/PlateFixture.h"

#include <QTest>

using namespace lumba;
using namespace lumba::dispatch;
using namespace lumba::test;

namespace {

// Plate captions separate their lines with a carriage return (character 13), never `'\n'`. The
// caption test checks both.
const QString CR = QString(QChar(13));

// Every field except the shift text and the status is fixed, so differences in key, colour and
// caption come from those two arguments alone.
WaiterPlate plate(const QString &shift, int status)
{
    WaiterPlate p;
    p.WaiterCode = QStringLiteral("101");
    p.Sex = QStringLiteral("女");
    p.WaiterMemo = QStringLiteral("早班 四川");
    p.SvrStatus = status;
    p.SvrShift = shift;
    p.SvrTime = QStringLiteral("10:00-11:00");
    p.SvrRoomID = QStringLiteral("V01");
    p.SvrHandID = QStringLiteral("A01-1");
    p.Memo = QStringLiteral("足疗");
    return p;
}

// A board holding n plates numbered by their position.
PlateBoard boardOf(int n)
{
    PlateBoard b;
    QList<BoardPlate> plates;
    for (int i = 1; i <= n; ++i)
        plates.append({QStringLiteral("0#%1").arg(i), QString::number(i)});
    b.setPlates(plates);
    return b;
}

// The captions of the buttons that carry one, in button order.
QStringList shown(const PlateBoard &b)
{
    QStringList out;
    for (const PlateButton &p : b.buttons)
        if (!p.caption.isEmpty())
            out << p.caption;
    return out;
}

} // namespace

class TestRotationBoard : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void keyAndColour_data();
    void keyAndColour();
    void legendHoldsElevenButtons();
    void caption_data();
    void caption();
    void loadsInQueueOrderWithOneQuery();
    void blankBoardLoad();
    void paging_data();
    void paging();
    void emptyPageKeepsPageNumber();
    void repaintOfAnUnpaintedBoardShowsPageOne();
    void refreshInterval_data();
    void refreshInterval();
    void waiterInfo_data();
    void waiterInfo();
    void servingWaiterInfo();
    void servingWithoutLineRepairs();
    void levelTableCompletion();
    void levelBonusSwitch();
    void memoPropagation();
    void restRoomSave();
    void everyoneInOneRestRoom();
    void bindingLists();
};

void TestRotationBoard::keyAndColour_data()
{
    QTest::addColumn<QString>("shift");
    QTest::addColumn<int>("status");
    // The key is "status#code" for every plate except add-clock shifts, which use "AddTime#code"
    // whatever their status. The colour is a 24-bit number.
    QTest::addColumn<QString>("key");
    QTest::addColumn<uint>("colour");

    QTest::newRow("free") << "空闲" << 0 << "0#101" << 0xE1E1D7u;
    // Leave (2) and day off (5) keep their own number in the key but take the free colour.
    QTest::newRow("leave shows free") << "请假" << 2 << "2#101" << 0xE1E1D7u;
    QTest::newRow("day off shows free") << "休假" << 5 << "5#101" << 0xE1E1D7u;
    QTest::newRow("in turn") << "轮钟" << 1 << "1#101" << 0xB5B8DFu;
    // A jump plate carries status 1 and gets the in-turn colour. The legend's own jump colour is
    // reached by no key.
    QTest::newRow("jump serves as in turn") << "跳牌" << 1 << "1#101" << 0xB5B8DFu;
    QTest::newRow("busy") << "忙" << 88 << "88#101" << 0xB5B8DFu;
    QTest::newRow("requested") << "点钟" << 3 << "3#101" << 0x4DE831u;
    QTest::newRow("reserved inside") << "场内倒牌" << 4 << "4#101" << 0x03A3E7u;
    QTest::newRow("called reservation") << "Call钟预约" << 118 << "118#101" << 0x03A3E7u;
    QTest::newRow("called") << "Call钟" << 6 << "6#101" << 0xDFFDF4u;
    QTest::newRow("locked") << "锁定" << 55 << "55#101" << 0xFF8080u;
    QTest::newRow("stopped") << "停牌" << 66 << "66#101" << 0xFF0000u;
    QTest::newRow("circled") << "圈牌" << 77 << "77#101" << 0xFFC4C4u;
    QTest::newRow("kept") << "场内留牌" << 99 << "99#101" << 0xE9C461u;
    // Five add-clock shifts with statuses 3, 1, 99 and 6 all map to the one "AddTime" key and
    // share one colour.
    QTest::newRow("requested add clock") << "点钟加钟" << 3 << "AddTime#101" << 0x9AF8B6u;
    QTest::newRow("in-turn add clock") << "轮钟加钟" << 1 << "AddTime#101" << 0x9AF8B6u;
    QTest::newRow("jump add clock") << "跳牌加钟" << 1 << "AddTime#101" << 0x9AF8B6u;
    QTest::newRow("kept add clock") << "留牌加钟" << 99 << "AddTime#101" << 0x9AF8B6u;
    QTest::newRow("called add clock") << "Call钟加钟" << 6 << "AddTime#101" << 0x9AF8B6u;
    // A status the legend does not list falls back to a colour of its own.
    QTest::newRow("status outside the legend") << "其他" << 7 << "7#101" << 0xD8FEF7u;
}

void TestRotationBoard::keyAndColour()
{
    QFETCH(QString, shift);
    QFETCH(int, status);
    QFETCH(QString, key);
    QFETCH(uint, colour);
    // The second argument is the plate's position, the number that free and reserved captions show
    // as "<n>".
    const BoardPlate b = boardPlate(plate(shift, status), 1);
    QCOMPARE(b.StatusKey, key);
    QCOMPARE(b.hint(), QStringLiteral("101"));
    QCOMPARE(b.colour(), colour);
    PlateBoard board;
    // Button numbers are 1-based, so button 5 is `buttons[4]`. The button derives colour and hint
    // from the key alone and must match what the `BoardPlate` itself reports.
    board.SetPlateButton(5, b.StatusKey, b.PlateCaption);
    QCOMPARE(board.buttons[4].colour, colour);
    QCOMPARE(board.buttons[4].hint, QStringLiteral("101"));
    QCOMPARE(board.buttons[4].caption, b.PlateCaption);
}

void TestRotationBoard::legendHoldsElevenButtons()
{
    QStringList captions;
    for (const PlateLegendEntry &e : plateLegend())
        captions << e.caption;
    // Eleven legend entries in this order; the parentheses keep the braced list one macro
    // argument.
    QCOMPARE(captions, (QStringList{"空闲", "预约", "轮钟", "点钟", "Call钟", "加钟", "跳牌", "留牌", "圈牌", "停牌", "锁定"}));
    QCOMPARE(plateLegend().at(6).colour, 0xECF4CEu); // 跳牌: shown, taken by no key
    QVERIFY(plateLegend().at(6).keys.isEmpty());
}

void TestRotationBoard::caption_data()
{
    QTest::addColumn<QString>("shift");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("lines");

    // Free and reserved plates open with the "<n>" position line, then "code sex". Reserved plates
    // add a "time shift" line before the memo.
    QTest::newRow("free") << "空闲" << 0 << QStringList{"<7>", "101 女", "早班 四川"};
    QTest::newRow("reserved inside") << "场内倒牌" << 4 << QStringList{"<7>", "101 女", "10:00-11:00 场内倒牌", "早班 四川"};
    QTest::newRow("reserved outside") << "场外倒牌" << 4 << QStringList{"<7>", "101 女", "10:00-11:00 场外倒牌", "早班 四川"};
    QTest::newRow("called reservation") << "Call钟预约" << 118
                                        << QStringList{"<7>", "101 女", "10:00-11:00 Call钟预约", "早班 四川"};
    // Circled and stopped plates show no position. Their lines are "code sex", the shift text, the
    // time, the item memo and the plate memo.
    QTest::newRow("circled") << "圈牌" << 77 << QStringList{"101 女", "圈牌", "10:00-11:00", "足疗", "早班 四川"};
    QTest::newRow("stopped") << "停牌" << 66 << QStringList{"101 女", "停牌", "10:00-11:00", "足疗", "早班 四川"};
    // A locked plate shows "code/shift", item, time and then the room. A serving plate, including
    // add clock, ends with the hand instead.
    QTest::newRow("locked shows the room") << "场外倒牌锁定" << 55 << QStringList{"101/场外倒牌锁定", "足疗", "10:00-11:00", "V01"};
    QTest::newRow("serving shows the hand") << "轮钟" << 1 << QStringList{"101/轮钟", "足疗", "10:00-11:00", "A01-1"};
    QTest::newRow("requested add clock") << "点钟加钟" << 3 << QStringList{"101/点钟加钟", "足疗", "10:00-11:00", "A01-1"};
}

void TestRotationBoard::caption()
{
    QFETCH(QString, shift);
    QFETCH(int, status);
    QFETCH(QStringList, lines);
    const QString text = plateCaption(plate(shift, status), 7);
    QVERIFY(!text.contains(QLatin1Char('\n')));
    // Splitting on CR must give exactly the expected lines, so a trailing separator would add an
    // empty line and fail.
    QCOMPARE(text.split(CR), lines);
}

void TestRotationBoard::loadsInQueueOrderWithOneQuery()
{
    PlateDesk d;
    // Each plate is written "code:order[:status]" with status 0 when omitted. 202 has order 1 and
    // status 1, 201 has order 2, and 203 has order 3 and status 77.
    d.setQueue(d.queue, "201:2 202:1:1 203:3:77");
    d.db->resetCounts();
    const QList<BoardPlate> plates = loadBoardPlates(*d.db, d.queue);
    // The counters are reset just before the load, so exactly one statement must fetch all three
    // plates.
    QCOMPARE(d.db->statementCount(), 1);
    QCOMPARE(plates.size(), 3);
    // Plates come in `SvrOrder` order: 202 (order 1) before 201 (order 2), whatever their codes.
    QCOMPARE(plates.at(0).StatusKey, QStringLiteral("1#202"));
    QCOMPARE(plates.at(1).StatusKey, QStringLiteral("0#201"));
    // 201 is second in the list, so its caption begins "<2>" and a CR.
    QVERIFY(plates.at(1).PlateCaption.startsWith(QStringLiteral("<2>") + CR));
    QCOMPARE(plates.at(2).StatusKey, QStringLiteral("77#203"));
}

void TestRotationBoard::blankBoardLoad()
{
    PlateDesk d;
    d.setQueue(d.queue, "201:1:0:s 202:2 203:3:0:s 204:4");
    // 204 gets a null `SvrDate` and 202 an old date. Both stay on the blank-board load, while the
    // two plates written with ":s" are left out.
    d.db->exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrDate = NULL WHERE WaiterCode = '204'"));
    d.db->exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrDate = '2026-04-30' WHERE WaiterCode = '202'"));
    const QList<BoardPlate> plates = loadBoardPlates(*d.db, d.queue, true, d.businessDate);
    QStringList hints, firstLines;
    for (const BoardPlate &p : plates) {
        hints << p.hint();
        firstLines << p.PlateCaption.section(CR, 0, 0);
    }
    QCOMPARE(hints, (QStringList{"202", "204"}));
    // 202 has order 2 but is numbered <1>, because numbering follows the filtered list.
    QCOMPARE(firstLines, (QStringList{"<1>", "<2>"})); // numbered in the filtered list
    // Without the blank-board flag, the same queue loads all four plates.
    QCOMPARE(loadBoardPlates(*d.db, d.queue).size(), 4);
}

void TestRotationBoard::paging_data()
{
    QTest::addColumn<int>("plates");
    QTest::addColumn<QString>("steps"); // d = down, u = up
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("captions");

    auto range = [](int from, int to) {
        QStringList out;
        for (int i = from; i <= to; ++i)
            out << QString::number(i);
        return out;
    };
    // A page holds 56 buttons: page 1 shows plates 1–56 and page 2 plates 57–60.
    QTest::newRow("60: page 1 shows 56") << 60 << "" << 1 << range(1, 56);
    QTest::newRow("60: down shows 57-60") << 60 << "d" << 2 << range(57, 60);
    // Paging down past the last page clears every button but leaves `PageNo` at 2. A following up
    // (next row) therefore returns to page 1.
    QTest::newRow("60: down twice clears, page stays 2") << 60 << "dd" << 2 << QStringList{};
    QTest::newRow("60: down, down, up shows page 1") << 60 << "ddu" << 1 << range(1, 56);
    QTest::newRow("60: up on page 1 does nothing") << 60 << "u" << 1 << range(1, 56);
    // With exactly 56 plates the first page is full, so down tries page 2, finds nothing, clears
    // the buttons and keeps page 1.
    QTest::newRow("56: down clears, page stays 1") << 56 << "d" << 1 << QStringList{};
    QTest::newRow("57: page 2 shows plate 57") << 57 << "d" << 2 << QStringList{"57"};
    // With 55 plates page 1 is not full, and down changes nothing at all.
    QTest::newRow("55: down does nothing") << 55 << "d" << 1 << range(1, 55);
    // Page 3 holds plates 113 to 168 (2 × 56 + 1 to 3 × 56). Paging down from it clears the
    // buttons and stays on page 3, although plates 169 and 170 exist.
    QTest::newRow("170: page 3 ends at 168") << 170 << "dd" << 3 << range(113, 168);
    QTest::newRow("170: no fourth page") << 170 << "ddd" << 3 << QStringList{};
}

void TestRotationBoard::paging()
{
    QFETCH(int, plates);
    QFETCH(QString, steps);
    QFETCH(int, page);
    QFETCH(QStringList, captions);
    PlateBoard b = boardOf(plates);
    // Painting page 1 returns true because the page has plates. `PageNo` then becomes 1.
    QVERIFY(b.PaintBoardPage(1));
    for (QChar s : steps) {
        if (s == QLatin1Char('d'))
            b.pageDown();
        else
            b.pageUp();
    }
    QCOMPARE(b.PageNo, page);
    QCOMPARE(shown(b), captions);
    if (!captions.isEmpty()) {
        // Pages fill from button 0, so the first button shows the page's first plate.
        QCOMPARE(b.buttons[0].caption, captions.first());
        QCOMPARE(b.buttons[0].hint, captions.first());
    }
}

void TestRotationBoard::emptyPageKeepsPageNumber()
{
    PlateBoard b = boardOf(3);
    // Page 0 paints nothing, returns false and leaves `PageNo` at 0.
    QVERIFY(!b.PaintBoardPage(0));
    QCOMPARE(b.PageNo, 0);
    QVERIFY(b.PaintBoardPage(1));
    // A stale caption is planted to show that a failed paint still clears the buttons.
    b.buttons[10].caption = QStringLiteral("stale");
    // 3 plates have no page 2. The paint returns false and keeps `PageNo` 1, and every button is
    // reset to a default `PlateButton`, hint and colour included.
    QVERIFY(!b.PaintBoardPage(2));
    QCOMPARE(b.PageNo, 1);
    QVERIFY(shown(b).isEmpty());
    for (const PlateButton &p : b.buttons)
        QCOMPARE(p, PlateButton{});
}

void TestRotationBoard::repaintOfAnUnpaintedBoardShowsPageOne()
{
    PlateBoard b; // opened on a queue without plates
    // With no plates, a repaint leaves `PageNo` at 0.
    b.repaint();
    QCOMPARE(b.PageNo, 0);
    b.setPlates(boardOf(2).Plates); // plates hung since
    // Once plates exist, a repaint from page 0 paints page 1.
    b.repaint();
    QCOMPARE(b.PageNo, 1);
    QCOMPARE(shown(b), (QStringList{"1", "2"}));
}

void TestRotationBoard::refreshInterval_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("ms");
    // The rate is in seconds. Any negative rate gives the 30 s default, 0 turns refreshing off,
    // and a positive rate is multiplied by 1000: 15 gives 15000.
    QTest::newRow("-1 gives 30 s") << -1 << 30000;
    QTest::newRow("-5 gives 30 s") << -5 << 30000;
    QTest::newRow("0 gives none") << 0 << 0;
    QTest::newRow("15 s") << 15 << 15000;
    QTest::newRow("60 s") << 60 << 60000;
}

void TestRotationBoard::refreshInterval()
{
    QFETCH(int, rate);
    QFETCH(int, ms);
    QCOMPARE(statusRefreshIntervalMs(rate), ms);
}

void TestRotationBoard::waiterInfo_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("lines");

    // setup: "q:<plates of the extra queue>" / "f:<plates of the foot queue>" / "r:<code>:<status>" roster rows / "e:<code>"
    QTest::newRow("nobody") << "" << "999" << QStringList{"999技师不存在!"};
    QTest::newRow("known, no plate, no roster") << "e:301" << "301" << QStringList{"301技师未挂牌!"};
    QTest::newRow("roster on leave") << "r:302:2" << "302"
                                     << QStringList{"302技师请假!", " 班次:中班", " 备注:备注302"};
    QTest::newRow("roster on day off") << "r:302:5" << "302"
                                       << QStringList{"302技师休假!", " 班次:中班", " 备注:备注302"};
    QTest::newRow("roster free, not hung") << "r:302:0" << "302"
                                           << QStringList{"302技师未挂牌!", " 班次:中班", " 备注:备注302"};
    // 202 is free at order 3 in the extra queue, so his position line reads "queue->3", followed
    // by the plate memo.
    QTest::newRow("free") << "q:201:1 202:3" << "202" << QStringList{"202 空闲!", " *:测试->3", " *:旧备注"};
    QTest::newRow("reserved") << "q:202:2:4" << "202" << QStringList{"202 被预约!", " *:测试->2", " *:旧备注"};
    // A locked plate still gets a queue line, but its position after "->" is empty.
    QTest::newRow("locked has no position") << "q:202:2:55" << "202" << QStringList{"202 被锁定!", " *:测试->", " *:旧备注"};
    // Stopped and circled plates give the memo line, then an empty " *:" line, and no queue line.
    QTest::newRow("stopped") << "q:202:2:66" << "202" << QStringList{"202 被停牌!", " *:旧备注", " *:"};
    QTest::newRow("circled") << "q:202:2:77" << "202" << QStringList{"202 被圈牌!", " *:旧备注", " *:"};
    // A plate in the leave status gives no lines at all.
    QTest::newRow("leave plate says nothing") << "q:202:2:2" << "202" << QStringList{};
    // 103 is free at 3 in the foot queue (shown first) and at 1 in the body
    // queue; a third plate in the extra queue.
    QTest::newRow("free in one queue, locked in another")
        << "q:103:1:55" << "103" << QStringList{"103 空闲!", " *:足疗->3", " *:旧备注", " *:按摩->1", " *:测试->"};
    // A stopped plate in a later queue is left out, while the free and locked plates in the other
    // queues are still listed.
    QTest::newRow("later stopped plate is not listed")
        << "q:103:1:66" << "103" << QStringList{"103 空闲!", " *:足疗->3", " *:旧备注", " *:按摩->1"};
}

void TestRotationBoard::waiterInfo()
{
    QFETCH(QString, setup);
    QFETCH(QString, code);
    QFETCH(QStringList, lines);
    PlateDesk d;
    // The foot queue's plates carry the fixture's memo text for the comparison.
    d.db->exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET WaiterMemo = '旧备注'"));
    if (setup.startsWith(QLatin1String("q:")))
        d.setQueue(d.queue, setup.mid(2));
    else if (setup.startsWith(QLatin1String("e:")))
        d.addEmployee(setup.mid(2));
    else if (setup.startsWith(QLatin1String("r:"))) {
        const QStringList f = setup.mid(2).split(QLatin1Char(':'));
        d.rosterOf(f[0], f[1].toInt());
    }
    // The code is passed with spaces around it, and the lines name it without them, so the input
    // is trimmed first.
    const WaiterInfo info = showWaiterInfo(*d.db, d.clock, QStringLiteral(" ") + code + QStringLiteral(" "), d.businessDate);
    QCOMPARE(info.lines, lines);
    QVERIFY(!info.repaired);
    // `memoText` is the lines joined by a blank line ("\n\n").
    QCOMPARE(info.memoText(), lines.join(QStringLiteral("\n\n")));
}

void TestRotationBoard::servingWaiterInfo()
{
    PlateDesk d;
    d.setQueue(d.queue, "202:1:1");
    d.db->exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET WaiterMemo = '早班 湖南' WHERE WaiterCode = '202'"));
    // A service line for 202 that is not cancelled and needs a technician. The serving section
    // reads its item, shift kind, start–end time and room detail from it.
    d.db->exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, WaiterCode, isNeedWaiter, isCancel, Status, isReBuyItem, "
                              "DishName, NowShift, SvrStartTime, SvrEndTime, RoomDetailName) "
                              "VALUES ('L1', '202', 'y', 'n', '1', '0', '足疗', '轮钟', '09:30', '10:30', 'A01-1')"));
    // A due booking (locked time passed today) and a later one.
    const QString today = d.clock.today().toString(Qt::ISODate);
    d.db->exec(QStringLiteral("INSERT INTO Cs_ClientOrderLog (OrderTypeID, Status, ShiftTypeID, WaiterAreaCode, OrderTime, "
                              "LockSvrDate, LockSvrTime, ClientName, Phone) VALUES ('JS', '0', '点钟', '202', '10:30', ?, "
                              "'09:50', '王先生', '')"),
               {today});
    d.db->exec(QStringLiteral("INSERT INTO Cs_ClientOrderLog (OrderTypeID, Status, ShiftTypeID, WaiterAreaCode, OrderTime, "
                              "LockSvrDate, LockSvrTime, ClientName, Phone) VALUES ('JS', '0', 'Call钟', '202', '12:00', ?, "
                              "'11:20', '李女士', '138')"),
               {today});
    // Only the booking whose lock time (09:50 today) has passed is listed as reserved. The one
    // locked at 11:20 does not appear.
    const WaiterInfo info = showWaiterInfo(*d.db, d.clock, QStringLiteral("202"), d.businessDate);
    QCOMPARE(info.lines, (QStringList{"202 在上钟:", " 项目:足疗", " 类型:轮钟", " 时间:09:30-10:30", " 位置:A01-1",
                                      " 备注:早班 湖南", "202 被预约:", " 时间:10:30", " 客名:王先生", " 类型:点钟"}));
}

void TestRotationBoard::servingWithoutLineRepairs()
{
    PlateDesk d;
    d.setQueue(d.queue, "202:1:1");
    const WaiterInfo info = showWaiterInfo(*d.db, d.clock, QStringLiteral("202"), d.businessDate);
    // A plate shown as serving with no service line behind it is reset to status 0. `repaired` is
    // set and no lines are returned.
    QVERIFY(info.repaired);
    QVERIFY(info.lines.isEmpty());
    QCOMPARE(d.queueText(d.queue, true), QStringLiteral("202:1:0"));
}

void TestRotationBoard::levelTableCompletion()
{
    PlateDesk d;
    const QList<TechnicianItem> items = technicianItems(*d.db);
    // At least two items are needed so that both the hand-made pair and an untouched pair of level
    // `a` are checked.
    QVERIFY(items.size() >= 2);
    const QString a = addWaiterLevel(*d.db, QStringLiteral("高级"));
    const QString b = addWaiterLevel(*d.db, QStringLiteral("中级"));
    // One pair already has a row (changed by hand): it stays as it is.
    d.db->exec(QStringLiteral("INSERT INTO SN_WaiterLevelTcDetail (WaiterLevelID, ItemCode, ItemTypeFlg, SvrShiftID, "
                              "SvrShiftName, LevelMoney, isTransfer) VALUES (?, ?, 'NOR', 'DZ', '点钟', 5, 'n')"),
               {a, items.first().DishSN});
    // Two levels times the items gives the (level, item) pairs. One pair already has a row, so
    // completion reports filling `pairs - 1`.
    const int pairs = int(2 * items.size());
    QCOMPARE(completeLevelBonusTable(*d.db), pairs - 1);
    auto rows = [&](const QString &level, const QString &item) {
        return d.count(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterLevelTcDetail WHERE WaiterLevelID = ? AND ItemCode = ?"),
                       {level, item});
    };
    // The hand-made pair keeps its single row. Completion skips any pair that has a row at all,
    // rather than filling its missing shift kinds.
    QCOMPARE(rows(a, items.first().DishSN), 1);
    for (const TechnicianItem &item : items) {
        // Each filled pair gets 10 rows, one per entry of `levelShiftKinds()`, in that order and
        // with zero money.
        QCOMPARE(rows(b, item.DishSN), 10);
        if (item.DishSN != items.first().DishSN)
            QCOMPARE(rows(a, item.DishSN), 10);
    }
    const QList<WaiterLevelBonus> bonuses = readLevelBonuses(*d.db, b, items.first().DishSN);
    QCOMPARE(bonuses.size(), 10);
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(bonuses.at(i).SvrShiftName, levelShiftKinds().at(i).SvrShiftName);
        QCOMPARE(bonuses.at(i).LevelMoney, Money());
    }
    // Every generated row has `ItemTypeFlg` 'NOR' and `isTransfer` 'n', the same as the hand-made
    // row.
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterLevelTcDetail WHERE ItemTypeFlg <> 'NOR' OR isTransfer <> 'n'")),
             0);
    // A second pass finds nothing missing; a new level gets its rows.
    QCOMPARE(completeLevelBonusTable(*d.db), 0);
    const QString c = addWaiterLevel(*d.db, QStringLiteral("初级"));
    // A second pass fills nothing. A new level then gets one pair per item, which is 10 rows per
    // item.
    QCOMPARE(completeLevelBonusTable(*d.db), int(items.size()));
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterLevelTcDetail WHERE WaiterLevelID = ?"), {c}),
             int(10 * items.size()));
}

void TestRotationBoard::levelBonusSwitch()
{
    PlateDesk d;
    setLevelBonusOn(*d.db, true);
    QVERIFY(levelBonusOn(*d.db));
    // The switch is stored as 'y' in `SN_config.isWaiterLevelTc`.
    QCOMPARE(d.db->scalar(QStringLiteral("SELECT isWaiterLevelTc FROM SN_config")).toString(), QStringLiteral("y"));
    setLevelBonusOn(*d.db, false);
    QVERIFY(!levelBonusOn(*d.db));
}

void TestRotationBoard::memoPropagation()
{
    PlateDesk d;
    // 103 stands in both sample queues; rostered in the extra one too.
    d.addRoster(d.queue, d.shift, QStringLiteral("103"), 1);
    d.setQueue(d.queue, "103:1 201:2");
    RestRoomWaiter w;
    for (const RestRoomWaiter &r : restRoomWaiters(*d.db))
        if (r.EmployeSN == QLatin1String("103"))
            w = r;
    QCOMPARE(w.EmployeSN, QStringLiteral("103"));
    w.JiGuan = QStringLiteral("福建");
    w.Memo = QStringLiteral("175/90");
    // The saved memo is `JiGuan`, a space and `Memo`: "福建 175/90".
    saveRestRoomWaiter(*d.db, w);

    const QString memo = QStringLiteral("福建 175/90");
    // Every roster row of 103 now carries the new memo: the count of all his rows equals the count
    // with that memo.
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterGroupBanCi WHERE WaiterCode = '103'")),
             d.count(QStringLiteral("SELECT COUNT(*) FROM SN_WaiterGroupBanCi WHERE WaiterCode = '103' AND WaiterMemo = ?"), {memo}));
    // A plate's memo is a shift name, a space and the new memo. The shift name differs between the
    // extra queue and the two sample queues.
    QCOMPARE(d.plateRow(d.queue, QStringLiteral("103")).value(QStringLiteral("WaiterMemo")).toString(), QStringLiteral("中班 ") + memo);
    QCOMPARE(d.plateRow(d.sample.footQueue, QStringLiteral("103")).value(QStringLiteral("WaiterMemo")).toString(),
             QStringLiteral("早班 ") + memo);
    QCOMPARE(d.plateRow(d.sample.bodyQueue, QStringLiteral("103")).value(QStringLiteral("WaiterMemo")).toString(),
             QStringLiteral("早班 ") + memo);
    // Someone without a roster row: his plate keeps its memo.
    updateWaiterMemos(*d.db, QStringLiteral("201"), QStringLiteral("浙江"), QString());
    QCOMPARE(d.plateRow(d.queue, QStringLiteral("201")).value(QStringLiteral("WaiterMemo")).toString(), QStringLiteral("旧备注"));
}

void TestRotationBoard::restRoomSave()
{
    PlateDesk d;
    const QString room = addWaiterRoom(*d.db, QStringLiteral("一号休息室"));
    RestRoomWaiter w = restRoomWaiters(*d.db).first();
    w.WaiterRoomID = room;
    w.Phone = QStringLiteral("13800000000");
    w.AviFile = QStringLiteral("/media/life.avi");
    // The explicit size of 10 covers the four leading bytes and " jpeg".
    const QByteArray jpeg("\xFF\xD8\xFF\xE0 jpeg", 10);
    saveRestRoomWaiter(*d.db, w, jpeg);
    QCOMPARE(waiterLifePicture(*d.db, w.EmployeSN), jpeg);
    // A save without picture bytes leaves the stored picture in place.
    saveRestRoomWaiter(*d.db, w); // no new photo: the stored one stays
    QCOMPARE(waiterLifePicture(*d.db, w.EmployeSN), jpeg);
    const RestRoomWaiter back = restRoomWaiters(*d.db).first();
    QCOMPARE(back.WaiterRoomID, room);
    QCOMPARE(back.Phone, w.Phone);
    QCOMPARE(back.AviFile, w.AviFile);
    // Another technician's photo is untouched.
    QVERIFY(waiterLifePicture(*d.db, restRoomWaiters(*d.db).at(1).EmployeSN).isEmpty());
}

void TestRotationBoard::everyoneInOneRestRoom()
{
    PlateDesk d;
    const QString room = addWaiterRoom(*d.db, QStringLiteral("二号休息室"));
    const int all = d.count(QStringLiteral("SELECT COUNT(*) FROM HR_Employe"));
    // The return value is the number of employees moved, which equals every row of `HR_Employe`.
    QCOMPARE(putEveryoneInRestRoom(*d.db, room), all);
    QCOMPARE(d.count(QStringLiteral("SELECT COUNT(*) FROM HR_Employe WHERE WaiterRoomID = ?"), {room}), all);
}

void TestRotationBoard::bindingLists()
{
    PlateDesk d;
    d.addEmployee(QStringLiteral("301"), {}, false);
    QStringList online;
    for (const OnlineWaiter &w : onlineWaiters(*d.db))
        online << w.EmployeSN;
    QVERIFY(online.contains(QStringLiteral("101")));
    // 301 was added with the "has left" flag and is not listed among online waiters.
    QVERIFY(!online.contains(QStringLiteral("301")));
    const int offered = int(unboundTechnicianItems(*d.db, QStringLiteral("101")).size());
    QVERIFY(bindWaiterItem(*d.db, QStringLiteral("101"), d.sample.footItem));
    QList<TechnicianItem> left = unboundTechnicianItems(*d.db, QStringLiteral("101"));
    // Binding the foot item removes exactly that item from 101's unbound list.
    QCOMPARE(int(left.size()), offered - 1);
    for (const TechnicianItem &i : left)
        QVERIFY(i.DishSN != d.sample.footItem);
    // Bindings are kept per technician, so 102 is still offered every item.
    QCOMPARE(int(unboundTechnicianItems(*d.db, QStringLiteral("102")).size()), offered);
    unbindWaiterItem(*d.db, QStringLiteral("101"), d.sample.footItem);
    // Unbinding offers the item to 101 again.
    QCOMPARE(int(unboundTechnicianItems(*d.db, QStringLiteral("101")).size()), offered);
}

QTEST_GUILESS_MAIN(TestRotationBoard)
#include "tst_rotationboard.moc"
