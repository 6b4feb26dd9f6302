// Card-swipe hang and drop in the first-come and the last-order mode.
#include "core/Db.h"
#include "dispatch/CardSwipePlates.h"
#include "dispatch/RotationQueue.h"
#include "tests/dispatch/PlateFixture.h"

using namespace lumba;
using namespace lumba::dispatch;
using namespace lumba::test;

namespace {

// The code line and a message, each after an empty line.
QStringList result(const QString &code, const QString &message)
{
    // The lines of a handled swipe: empty, the code indented two spaces, empty, the message; tests
    // append further lines or concatenate notices in front.
    return {QString(), QStringLiteral("  ") + code, QString(), message};
}

// The header lines after an empty line, then the state line after another.
QStringList notice(const QString &code, const QString &status)
{
    // A notice block: empty, the header, the code line, empty, the status line.
    return {QString(), QStringLiteral("      刷 卡 提 示"), QStringLiteral("  工号:") + code, QString(), status};
}

} // namespace

class TestCardSwipe : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void cardsThatHangNobody_data();
    void cardsThatHangNobody();
    void noCardModeDoesNothing_data();
    void noCardModeDoesNothing();

    void firstComeHangAndDrop();
    void firstComeHangRefusals();
    void firstComeDropGap_data();
    void firstComeDropGap();
    void firstComeRehangGapIsPerWindow();
    void firstComeDropKeepsAServingPlate();
    void dropWhileEveryPlateIsHeld();
    void dropWithoutPlates();
    void openRowIsReadAtSwipeTime();

    void lastOrderHangsTheShiftCircled_data();
    void lastOrderHangsTheShiftCircled();
    void lastOrderPlacesAmongHungPlates_data();
    void lastOrderPlacesAmongHungPlates();
    void lastOrderDropCirclesAndGaps();
    void lastOrderNoticesAccumulate();
    void lastOrderFirstPlateDecides_data();
    void lastOrderFirstPlateDecides();
    void lastOrderSkipsShiftsOnLeave();
    void lastOrderWithoutPlacementOrder();

    void databaseFailureChangesNothing();

private:
    void technician(const QString &code, bool online = true);
    int openRows(const QString &code)
    {
        return d->count(QStringLiteral("SELECT COUNT(*) FROM KQ_WaiterGpLpLog WHERE WaiterCode = ? AND Status = 'n'"), {code});
    }
    // Every swipe time falls on 2026-05-01; the seconds let the tests show that gaps are counted
    // in whole "HH:mm" minutes.
    void at(int h, int m, int s = 0) { d->clock.set(QDateTime(QDate(2026, 5, 1), QTime(h, m, s))); }

    // The desk is built from d's database and clock, which is why cleanup drops it first.
    std::unique_ptr<PlateDesk> d;
    std::unique_ptr<CardSwipeDesk> desk;
};

void TestCardSwipe::init()
{
    LUMBA_REQUIRE_DB();
    d = std::make_unique<PlateDesk>();
    // Mode "t" is the first-come mode and "y" the last-order mode, as the row names of
    // firstComeDropGap_data show; most tests start in "t".
    d->setRules({{QStringLiteral("isWaiterSkGlp"), QStringLiteral("t")}, {QStringLiteral("isGuaPaiOrder"), QStringLiteral("n")}});
    desk = std::make_unique<CardSwipeDesk>(*d->db, d->clock, QStringLiteral("DESK1"));
    desk->operatorName = QStringLiteral("管理员");
    // The operator and business date are set once here; desks built later in a test keep neither,
    // and firstComeRehangGapIsPerWindow shows the log then names the technician as operator.
    desk->businessDate = d->businessDate;
}

void TestCardSwipe::cleanup()
{
    desk.reset();
    // The desk goes before the fixture whose database and clock it was built from.
    d.reset();
}

// A technician with card "C<code>" on the extra queue's roster.
void TestCardSwipe::technician(const QString &code, bool online)
{
    d->addEmployee(code, QStringLiteral("C") + code, online);
    d->rosterOf(code);
}

void TestCardSwipe::cardsThatHangNobody_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<QStringList>("memo");
    // The card text is trimmed, so " NOCARD " is reported as "NOCARD".
    QTest::newRow("unknown card") << " NOCARD " << result(QStringLiteral("NOCARD"), QStringLiteral("  卡没有绑定技师"));
    QTest::newRow("has left") << "CT9" << result(QStringLiteral("T9"), QStringLiteral("  该技师已离职"));
}

void TestCardSwipe::cardsThatHangNobody()
{
    QFETCH(QString, card);
    QFETCH(QStringList, memo);
    // An offline technician counts as one who has left.
    technician(QStringLiteral("T9"), false);
    // Both card modes give the same answer and hang nobody.
    for (const char *mode : {"t", "y"}) {
        d->setRules({{QStringLiteral("isWaiterSkGlp"), QString::fromLatin1(mode)}});
        const auto r = desk->swipe(card);
        QVERIFY(r.handled);
        QCOMPARE(r.memo, memo);
    }
    QCOMPARE(d->count(QStringLiteral("SELECT COUNT(*) FROM KQ_WaiterGpLpLog")), 0);
    QCOMPARE(d->queueText(d->queue), QString());
}

void TestCardSwipe::noCardModeDoesNothing_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("n") << "n";
    QTest::newRow("empty") << "";
    QTest::newRow("other") << "x";
}

void TestCardSwipe::noCardModeDoesNothing()
{
    QFETCH(QString, mode);
    technician(QStringLiteral("T1"));
    d->setRules({{QStringLiteral("isWaiterSkGlp"), mode}});
    // Only "t" and "y" turn card hang and drop on; "n", an empty value or any other text leaves
    // the swipe unhandled, and an empty card is unhandled as well.
    QVERIFY(!cardSwipesHangAndDrop(*d->db));
    const auto r = desk->swipe(QStringLiteral("CT1"));
    QVERIFY(!r.handled);
    QVERIFY(r.memo.isEmpty());
    QCOMPARE(d->queueText(d->queue), QString());
    QVERIFY(!desk->swipe(QString()).handled);
}

void TestCardSwipe::firstComeHangAndDrop()
{
    QVERIFY(cardSwipesHangAndDrop(*d->db));
    d->setQueue(d->queue, QStringLiteral("A:3 B:5:1:d"));
    technician(QStringLiteral("T1"));
    // T1 also stands in the foot queue's night roster.
    d->addRoster(d->sample.footQueue, d->sample.nightShift, QStringLiteral("T1"), 9);
    at(10, 0, 59);
    auto r = desk->swipe(QStringLiteral("CT1"));
    QCOMPARE(r.memo, result(QStringLiteral("T1"), QStringLiteral("  刷卡挂牌成功")));
    // The existing plates are renumbered 1 and 2, and T1 is placed last at 3.
    QCOMPARE(d->queueText(d->queue), QStringLiteral("A:1 B:2 T1:3"));
    // He is hung in every queue he is rostered in: the foot queue gets him at 6, behind its five
    // sample plates.
    QCOMPARE(d->queueText(d->sample.footQueue), QStringLiteral("101:1 102:2 103:3 104:4 105:5 T1:6"));
    const QSqlRecord plate = d->plateRow(d->queue, QStringLiteral("T1"));
    // The plate's memo joins the shift name and his remark.
    QCOMPARE(plate.value("WaiterMemo").toString(), QStringLiteral("中班 备注T1"));
    QCOMPARE(plate.value("OldSvrOrder").toInt(), 3);
    QCOMPARE(d->plateRow(d->queue, QStringLiteral("B")).value("isLuoPai").toString(), QStringLiteral("y"));
    const auto log = d->db->row(QStringLiteral("SELECT * FROM KQ_WaiterGpLpLog WHERE WaiterCode = 'T1'"));
    QVERIFY(log);
    QCOMPARE(log->value("WaiterName").toString(), QStringLiteral("技师T1"));
    QCOMPARE(log->value("StartDate").toString(), QStringLiteral("2026-05-01"));
    // Hung at 10:00:59, the log keeps "10:00": seconds are dropped.
    QCOMPARE(log->value("StartTime").toString(), QStringLiteral("10:00"));
    QCOMPARE(log->value("PosName").toString(), QStringLiteral("DESK1"));
    QCOMPARE(log->value("Operator").toString(), QStringLiteral("管理员"));
    QCOMPARE(log->value("Status").toString(), QStringLiteral("n"));
    QCOMPARE(log->value("EndDate").toString(), QString());

    // Whole minutes of "HH:mm": hung at 10:00:59, 10:01:00 is one minute later.
    at(10, 1, 0);
    // 10:01 less 10:00 is one minute, which meets the first-come gap.
    r = desk->swipe(QStringLiteral("CT1"));
    QCOMPARE(r.memo, result(QStringLiteral("T1"), QStringLiteral("  刷卡落牌成功")));
    QVERIFY(!d->hasPlate(d->queue, QStringLiteral("T1")));
    QVERIFY(!d->hasPlate(d->sample.footQueue, QStringLiteral("T1")));
    QCOMPARE(openRows(QStringLiteral("T1")), 0);
    const auto closed = d->db->row(QStringLiteral("SELECT EndDate, EndTime FROM KQ_WaiterGpLpLog WHERE WaiterCode = 'T1'"));
    QCOMPARE(closed->value(0).toString() + QLatin1Char(' ') + closed->value(1).toString(), QStringLiteral("2026-05-01 10:01"));
    // His roster rows go behind everybody who has not dropped.
    QCOMPARE(d->rosterText(d->queue, d->shift, true), QStringLiteral("T1:2:y"));
    // The last drop's code and time are kept by this window and set the wait before he may hang
    // again.
    QCOMPARE(desk->LastDropWaiterCode, QStringLiteral("T1"));
    QCOMPARE(desk->LastDropTime, QStringLiteral("10:01"));
}

void TestCardSwipe::firstComeHangRefusals()
{
    technician(QStringLiteral("T1"));
    d->setQueue(d->queue, QStringLiteral("T1:1"));
    QCOMPARE(desk->swipe(QStringLiteral("CT1")).memo, notice(QStringLiteral("T1"), QStringLiteral("  状态:已挂牌")));

    technician(QStringLiteral("T2"));
    d->db->exec(QStringLiteral("UPDATE SN_WaiterGroupBanCi SET SvrStatus = 5 WHERE WaiterCode = 'T2'"));
    QCOMPARE(desk->swipe(QStringLiteral("CT2")).memo,
             notice(QStringLiteral("T2"), QStringLiteral("  状态:已请休假,请先销假,再挂牌")));

    // Not on any roster: nothing to hang, and no card hang is recorded.
    d->addEmployee(QStringLiteral("T3"), QStringLiteral("CT3"));
    QCOMPARE(desk->swipe(QStringLiteral("CT3")).memo,
             notice(QStringLiteral("T3"), QStringLiteral("  状态:没有分组分班,不能挂牌")));
    QCOMPARE(d->count(QStringLiteral("SELECT COUNT(*) FROM KQ_WaiterGpLpLog")), 0);
}

void TestCardSwipe::firstComeDropGap_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<bool>("dropped");
    QTest::newRow("first come, same minute") << "t" << 0 << false;
    QTest::newRow("first come, 1 minute") << "t" << 1 << true;
    // Last-order needs five whole minutes and first-come one: hung at 10:00:30 ("10:00"), a swipe
    // at 10:04:10 ("10:04") is four minutes and refused, while one at 10:05:10 is five and drops.
    QTest::newRow("last order, 4 minutes") << "y" << 4 << false;
    QTest::newRow("last order, 5 minutes") << "y" << 5 << true;
}

void TestCardSwipe::firstComeDropGap()
{
    QFETCH(QString, mode);
    QFETCH(int, minutes);
    QFETCH(bool, dropped);
    d->setRules({{QStringLiteral("isWaiterSkGlp"), mode}});
    technician(QStringLiteral("T1"));
    at(10, 0, 30);
    QCOMPARE(desk->swipe(QStringLiteral("CT1")).memo, result(QStringLiteral("T1"), QStringLiteral("  刷卡挂牌成功")));
    at(10, minutes, 10);
    const auto r = desk->swipe(QStringLiteral("CT1"));
    if (dropped) {
        QCOMPARE(r.memo, result(QStringLiteral("T1"), QStringLiteral("  刷卡落牌成功")));
        QCOMPARE(openRows(QStringLiteral("T1")), 0);
    } else {
        const QString gap = mode == QLatin1String("t") ? QStringLiteral("  从刷卡挂牌到现在少于1分钟")
                                                       : QStringLiteral("  从刷卡挂牌到现在少于5分钟");
        // A refused drop appends an empty line and "不能刷卡落牌" to the gap message; the row stays open
        // and the plate stays free at order 1.
        QCOMPARE(r.memo, result(QStringLiteral("T1"), gap) << QString() << QStringLiteral("  不能刷卡落牌"));
        QCOMPARE(openRows(QStringLiteral("T1")), 1);
        QCOMPARE(d->queueText(d->queue, true), QStringLiteral("T1:1:0"));
    }
}

void TestCardSwipe::firstComeRehangGapIsPerWindow()
{
    for (const char *mode : {"t", "y"}) {
        const bool lastOrder = QLatin1String(mode) == QLatin1String("y");
        d->setRules({{QStringLiteral("isWaiterSkGlp"), QString::fromLatin1(mode)}});
        d->db->exec(QStringLiteral("DELETE FROM KQ_WaiterGpLpLog"));
        d->setQueue(d->queue, QString());
        // The employee stays across the loop, so he is only added on the first pass.
        if (!d->db->row(QStringLiteral("SELECT EmployeSN FROM HR_Employe WHERE EmployeSN = 'T1'")))
            technician(QStringLiteral("T1"));
        // A fresh desk forgets the drop remembered on the previous pass.
        desk = std::make_unique<CardSwipeDesk>(*d->db, d->clock, QStringLiteral("DESK1"));
        at(10, 0);
        desk->swipe(QStringLiteral("CT1"));
        at(10, 6);
        QCOMPARE(desk->swipe(QStringLiteral("CT1")).memo.last(), QStringLiteral("  刷卡落牌成功"));
        const int gap = lastOrder ? 3 : 1;
        // First-come: a drop at 10:06, a swipe at 10:06:50 still falls within one minute;
        // last-order: 10:08:50 still falls within three.
        at(10, 6 + gap - 1, 50);
        const QString wait = lastOrder ? QStringLiteral("  3分钟后才能刷卡挂牌") : QStringLiteral("  1分钟后才能刷卡挂牌");
        QCOMPARE(desk->swipe(QStringLiteral("CT1")).memo, result(QStringLiteral("T1"), wait));
        QCOMPARE(openRows(QStringLiteral("T1")), 0);
        // Another window has its own memory.
        CardSwipeDesk other(*d->db, d->clock, QStringLiteral("DESK2"));
        // The wait is kept per window: DESK2 never saw the drop, so it hangs him at once.
        QCOMPARE(other.swipe(QStringLiteral("CT1")).memo.last(), QStringLiteral("  刷卡挂牌成功"));
        QCOMPARE(openRows(QStringLiteral("T1")), 1);
        QCOMPARE(d->db->scalar(QStringLiteral("SELECT Operator FROM KQ_WaiterGpLpLog WHERE Status = 'n'")).toString(),
                 QStringLiteral("技师T1")); // no operator: the technician himself
    }
}

void TestCardSwipe::firstComeDropKeepsAServingPlate()
{
    technician(QStringLiteral("T1"));
    d->addRoster(d->sample.footQueue, d->sample.nightShift, QStringLiteral("T1"), 9);
    at(9, 0);
    desk->swipe(QStringLiteral("CT1"));
    d->db->exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 1, SvrShift = '轮钟' WHERE WaiterGroupID = ? "
                               "AND WaiterCode = 'T1'"),
                {d->sample.footQueue});
    at(11, 0);
    const auto r = desk->swipe(QStringLiteral("CT1"));
    // The serving plate yields a notice, yet the drop still succeeds for his other plates and
    // closes the log row.
    QCOMPARE(r.memo, notice(QStringLiteral("T1"), QStringLiteral("  状态:正在上钟,不能下班"))
                         + result(QStringLiteral("T1"), QStringLiteral("  刷卡落牌成功")));
    QVERIFY(!d->hasPlate(d->queue, QStringLiteral("T1")));
    const QSqlRecord serving = d->plateRow(d->sample.footQueue, QStringLiteral("T1"));
    QCOMPARE(serving.value("SvrStatus").toInt(), 1);
    // The serving plate stays in the queue, marked as dropped.
    QCOMPARE(serving.value("isLuoPai").toString(), QStringLiteral("y"));
    QCOMPARE(openRows(QStringLiteral("T1")), 0);

    // Another technician's hang renumbers the queue: T1's mark stays, so
    // that he leaves the queue once his service is over instead of coming
    // back free after he has gone home.
    technician(QStringLiteral("T2"));
    d->addRoster(d->sample.footQueue, d->sample.nightShift, QStringLiteral("T2"), 10);
    QCOMPARE(desk->swipe(QStringLiteral("CT2")).memo, result(QStringLiteral("T2"), QStringLiteral("  刷卡挂牌成功")));
    QCOMPARE(d->plateRow(d->sample.footQueue, QStringLiteral("T1")).value("isLuoPai").toString(), QStringLiteral("y"));
    d->db->exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 0, SvrShift = '空闲' WHERE WaiterCode = 'T1'"));
    // Once his service is over and his plate is free, applying due reservations removes the marked
    // plate and leaves T2's.
    RotationQueue(*d->db, d->clock).ApplyDueReservations();
    QVERIFY(!d->hasPlate(d->sample.footQueue, QStringLiteral("T1")));
    QVERIFY(d->hasPlate(d->sample.footQueue, QStringLiteral("T2")));
}

void TestCardSwipe::dropWhileEveryPlateIsHeld()
{
    for (const char *mode : {"t", "y"}) {
        d->setRules({{QStringLiteral("isWaiterSkGlp"), QString::fromLatin1(mode)}});
        d->db->exec(QStringLiteral("DELETE FROM KQ_WaiterGpLpLog"));
        // The open row is written by hand, so 101 counts as hung; his card is "S101".
        d->db->exec(QStringLiteral("INSERT INTO KQ_WaiterGpLpLog (WaiterCode, WaiterName, StartDate, StartTime, Status) "
                                   "VALUES ('101', '李娜', '2026-05-01', '08:00', 'n')"));
        // 101: serving in the foot queue, booked in the body queue.
        d->db->exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 3, SvrShift = '点钟' WHERE WaiterGroupID = ? "
                                   "AND WaiterCode = '101'"),
                    {d->sample.footQueue});
        d->db->exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 4, SvrShift = '场内倒牌' WHERE WaiterGroupID = ? "
                                   "AND WaiterCode = '101'"),
                    {d->sample.bodyQueue});
        desk = std::make_unique<CardSwipeDesk>(*d->db, d->clock, QStringLiteral("DESK1"));
        const auto r = desk->swipe(QStringLiteral("S101"));
        const QStringList foot = notice(QStringLiteral("101"), QStringLiteral("  状态:正在上钟,不能下班"));
        const QStringList body = notice(QStringLiteral("101"), QStringLiteral("  状态:被预约,不能下班"));
        // The first-come mode shows the last notice only, the last-order mode all of them.
        QCOMPARE(r.memo, QLatin1String(mode) == QLatin1String("t") ? body : foot + body);
        // With every plate held nothing is dropped: the row stays open, no last drop is recorded
        // and neither plate changes.
        QCOMPARE(openRows(QStringLiteral("101")), 1);
        QVERIFY(desk->LastDropWaiterCode.isEmpty());
        QCOMPARE(d->plateRow(d->sample.footQueue, QStringLiteral("101")).value("SvrStatus").toInt(), 3);
        QCOMPARE(d->plateRow(d->sample.bodyQueue, QStringLiteral("101")).value("isLuoPai").toString(), QStringLiteral("n"));
    }
}

void TestCardSwipe::dropWithoutPlates()
{
    technician(QStringLiteral("T1"));
    // An open row from the evening before is closed by a drop even though he holds no plate; his
    // roster row still goes behind the others.
    d->db->exec(QStringLiteral("INSERT INTO KQ_WaiterGpLpLog (WaiterCode, WaiterName, StartDate, StartTime, Status) "
                               "VALUES ('T1', '技师T1', '2026-04-30', '23:58', 'n')"));
    const auto r = desk->swipe(QStringLiteral("CT1"));
    QCOMPARE(r.memo, result(QStringLiteral("T1"), QStringLiteral("  刷卡落牌成功")));
    QCOMPARE(openRows(QStringLiteral("T1")), 0);
    QCOMPARE(d->rosterText(d->queue, d->shift, true), QStringLiteral("T1:2:y"));
}

void TestCardSwipe::openRowIsReadAtSwipeTime()
{
    // Another window hung him a minute ago: this one drops him, it does not
    // write a second open row.
    technician(QStringLiteral("T1"));
    CardSwipeDesk other(*d->db, d->clock, QStringLiteral("DESK2"));
    at(10, 0);
    // DESK2 hangs at 10:00; two minutes later DESK1 reads the open row from the database and drops
    // him instead of hanging him again.
    other.swipe(QStringLiteral("CT1"));
    at(10, 2);
    QCOMPARE(desk->swipe(QStringLiteral("CT1")).memo.last(), QStringLiteral("  刷卡落牌成功"));
    QCOMPARE(d->count(QStringLiteral("SELECT COUNT(*) FROM KQ_WaiterGpLpLog")), 1);
    QCOMPARE(openRows(QStringLiteral("T1")), 0);
}

void TestCardSwipe::lastOrderHangsTheShiftCircled_data()
{
    QTest::addColumn<QString>("order");
    QTest::newRow("n") << "n";
    QTest::newRow("y") << "y";
    QTest::newRow("m") << "m";
    QTest::newRow("p") << "p";
}

void TestCardSwipe::lastOrderHangsTheShiftCircled()
{
    QFETCH(QString, order);
    // Each of these placement orders gives the same result when the queue is empty.
    d->setRules({{QStringLiteral("isWaiterSkGlp"), QStringLiteral("y")}, {QStringLiteral("isGuaPaiOrder"), order}});
    for (const char *code : {"A", "B", "C"})
        technician(QString::fromLatin1(code));
    at(9, 0);
    QCOMPARE(desk->swipe(QStringLiteral("CB")).memo, result(QStringLiteral("B"), QStringLiteral("  刷卡挂牌成功")));
    QCOMPARE(desk->SwipeWaiterCode, QStringLiteral("B"));
    // The whole shift is hung in roster order; only the swiper's plate is free (0), the others are
    // circled (77) and get no log row.
    QCOMPARE(d->queueText(d->queue, true), QStringLiteral("A:1:77 B:2:0 C:3:77"));
    QCOMPARE(d->plateRow(d->queue, QStringLiteral("A")).value("SvrShift").toString(), QStringLiteral("圈牌"));
    QCOMPARE(d->plateRow(d->queue, QStringLiteral("B")).value("WaiterMemo").toString(), QStringLiteral("中班 备注B"));
    QCOMPARE(openRows(QStringLiteral("B")), 1);
    QCOMPARE(openRows(QStringLiteral("A")), 0);

    at(9, 10);
    QCOMPARE(desk->swipe(QStringLiteral("CA")).memo, result(QStringLiteral("A"), QStringLiteral("  刷卡挂牌成功")));
    // A's later swipe frees his circled plate where it stands, at order 1.
    QCOMPARE(d->queueText(d->queue, true), QStringLiteral("A:1:0 B:2:0 C:3:77"));
    QCOMPARE(d->plateRow(d->queue, QStringLiteral("A")).value("SvrShift").toString(), QStringLiteral("空闲"));
    QCOMPARE(openRows(QStringLiteral("A")), 1);
}

void TestCardSwipe::lastOrderPlacesAmongHungPlates_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("plates"); // code:order:status[:s served today]
    QTest::addColumn<QString>("roster"); // in drop order
    QTest::addColumn<QString>("swiper");
    QTest::addColumn<QString>("after");
    QTest::newRow("n: behind the hung plates") << "n" << "F1:1:0 B1:2:1" << "N1 N2" << "N1"
                                               << "F1:1:0 B1:2:1 N1:3:0 N2:4:77";
    QTest::newRow("y: in front of the hung plates") << "y" << "F1:1:0 B1:2:1" << "N1 N2" << "N1"
                                                    << "N1:1:0 N2:2:77 F1:3:0 B1:4:1";
    QTest::newRow("m: two newcomers") << "m" << "F1:1:0 B1:2:1" << "N1 N2" << "N1" << "F1:1:0 N1:2:0 B1:3:1 N2:4:77";
    QTest::newRow("m: three newcomers") << "m" << "F1:1:0 B1:2:1 F2:3:0" << "N1 N2 N3" << "N2"
                                        << "F1:1:0 N1:2:77 B1:3:1 F2:4:0 N2:5:0 N3:5:77";
    // With "p", Y, not marked as served today, stays in front, the newcomer comes next and X,
    // served today, goes last.
    QTest::newRow("p: blank plates first") << "p" << "X:1:0:s Y:2:0" << "N" << "N" << "Y:1:0 N:2:0 X:3:0";
}

// The swipe hangs the technician's shift by the placement order among the
// plates that are hung already; his own plate is free, the others circled.
void TestCardSwipe::lastOrderPlacesAmongHungPlates()
{
    QFETCH(QString, order);
    QFETCH(QString, plates);
    QFETCH(QString, roster);
    QFETCH(QString, swiper);
    QFETCH(QString, after);
    d->setRules({{QStringLiteral("isWaiterSkGlp"), QStringLiteral("y")}, {QStringLiteral("isGuaPaiOrder"), order}});
    d->setQueue(d->queue, plates);
    for (const QString &code : roster.split(QLatin1Char(' ')))
        technician(code);
    at(9, 0);
    QCOMPARE(desk->swipe(QStringLiteral("C") + swiper).memo, result(swiper, QStringLiteral("  刷卡挂牌成功")));
    QCOMPARE(d->queueText(d->queue, true), after);
    QCOMPARE(openRows(swiper), 1);
}

void TestCardSwipe::lastOrderDropCirclesAndGaps()
{
    d->setRules({{QStringLiteral("isWaiterSkGlp"), QStringLiteral("y")}});
    technician(QStringLiteral("A"));
    technician(QStringLiteral("B"));
    at(9, 0);
    desk->swipe(QStringLiteral("CA"));
    d->db->exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrHandID = 'H1', Memo = 'm' WHERE WaiterCode = 'A'"));
    at(12, 30);
    QCOMPARE(desk->swipe(QStringLiteral("CA")).memo, result(QStringLiteral("A"), QStringLiteral("  刷卡落牌成功")));
    const QSqlRecord a = d->plateRow(d->queue, QStringLiteral("A"));
    // A drop in the last-order mode circles the plate at the swipe time and empties its hand and
    // memo, while the plate keeps its order.
    QCOMPARE(a.value("SvrStatus").toInt(), 77);
    QCOMPARE(a.value("SvrShift").toString(), QStringLiteral("圈牌"));
    QCOMPARE(a.value("SvrTime").toString(), QStringLiteral("12:30"));
    QCOMPARE(a.value("SvrHandID").toString() + a.value("Memo").toString(), QString());
    QCOMPARE(a.value("SvrOrder").toInt(), 1);
    // The roster is not touched in this mode.
    QCOMPARE(d->rosterText(d->queue, d->shift, true), QStringLiteral("A:1:n B:2:n"));
    QCOMPARE(openRows(QStringLiteral("A")), 0);
}

void TestCardSwipe::lastOrderNoticesAccumulate()
{
    // Covered with the first-come mode in dropWhileEveryPlateIsHeld; here a
    // droppable plate beside a held one: that plate is circled, the held one stays.
    d->setRules({{QStringLiteral("isWaiterSkGlp"), QStringLiteral("y")}});
    d->db->exec(QStringLiteral("INSERT INTO KQ_WaiterGpLpLog (WaiterCode, WaiterName, StartDate, StartTime, Status) "
                               "VALUES ('101', '李娜', '2026-05-01', '08:00', 'n')"));
    d->db->exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 55 WHERE WaiterGroupID = ? AND WaiterCode = '101'"),
                {d->sample.footQueue});
    const auto r = desk->swipe(QStringLiteral("S101"));
    QCOMPARE(r.memo, notice(QStringLiteral("101"), QStringLiteral("  状态:被锁定,不能下班"))
                         + result(QStringLiteral("101"), QStringLiteral("  刷卡落牌成功")));
    // The locked foot plate (55) keeps its status and shows a notice; the body plate is circled
    // (77), and the drop still succeeds.
    QCOMPARE(d->plateRow(d->sample.footQueue, QStringLiteral("101")).value("SvrStatus").toInt(), 55);
    QCOMPARE(d->plateRow(d->sample.bodyQueue, QStringLiteral("101")).value("SvrStatus").toInt(), 77);
}

void TestCardSwipe::lastOrderFirstPlateDecides_data()
{
    // A's plate in the foot queue (his first, by queue) and in the extra queue.
    QTest::addColumn<QString>("foot");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("footAfter");
    QTest::addColumn<QString>("extraAfter");
    // ":k" is the mark the row names call locked by hand; a plate with it stays circled.
    QTest::newRow("his only plate locked by hand") << "" << "A:1:77:k" << "" << "A:1:77";
    QTest::newRow("first locked by hand, second circled") << "A:1:77:k" << "A:1:77" << "A:1:77" << "A:1:77";
    // A first plate circled or on leave brings every circled plate back free, locked or not; a
    // serving plate keeps its status.
    QTest::newRow("first circled, second locked by hand") << "A:1:77" << "A:1:77:k" << "A:1:0" << "A:1:0";
    QTest::newRow("first on leave, second circled") << "A:1:2" << "A:1:77" << "A:1:0" << "A:1:0";
    // A serving first plate leaves the circled second one as it is.
    QTest::newRow("first serving, second circled") << "A:1:1" << "A:1:77" << "A:1:1" << "A:1:77";
    QTest::newRow("first circled, second serving") << "A:1:77" << "A:1:1" << "A:1:0" << "A:1:1";
}

// A hang in the last-order mode: his first plate decides whether his absent
// plates come back; a serving plate is never freed by a swipe.
void TestCardSwipe::lastOrderFirstPlateDecides()
{
    QFETCH(QString, foot);
    QFETCH(QString, extra);
    QFETCH(QString, footAfter);
    QFETCH(QString, extraAfter);
    d->setRules({{QStringLiteral("isWaiterSkGlp"), QStringLiteral("y")}});
    technician(QStringLiteral("A"));
    d->setQueue(d->sample.footQueue, foot);
    d->setQueue(d->queue, extra);
    QCOMPARE(desk->swipe(QStringLiteral("CA")).memo, result(QStringLiteral("A"), QStringLiteral("  刷卡挂牌成功")));
    QCOMPARE(d->queueText(d->sample.footQueue, true), footAfter);
    QCOMPARE(d->queueText(d->queue, true), extraAfter);
    QCOMPARE(openRows(QStringLiteral("A")), 1);
}

void TestCardSwipe::lastOrderSkipsShiftsOnLeave()
{
    d->setRules({{QStringLiteral("isWaiterSkGlp"), QStringLiteral("y")}});
    technician(QStringLiteral("A"));
    // Roster status 2 keeps his shift from being hung, yet the swipe is reported a success and
    // opens a log row.
    d->db->exec(QStringLiteral("UPDATE SN_WaiterGroupBanCi SET SvrStatus = 2 WHERE WaiterCode = 'A'"));
    QCOMPARE(desk->swipe(QStringLiteral("CA")).memo, result(QStringLiteral("A"), QStringLiteral("  刷卡挂牌成功")));
    QCOMPARE(d->queueText(d->queue), QString());
    QCOMPARE(openRows(QStringLiteral("A")), 1);
}

void TestCardSwipe::lastOrderWithoutPlacementOrder()
{
    // An empty placement order refuses the hang and opens no log row, while "n", "y", "m" and "p"
    // are each accepted.
    d->setRules({{QStringLiteral("isWaiterSkGlp"), QStringLiteral("y")}, {QStringLiteral("isGuaPaiOrder"), QString()}});
    technician(QStringLiteral("A"));
    QCOMPARE(desk->swipe(QStringLiteral("CA")).memo,
             notice(QStringLiteral("A"), QStringLiteral("  状态:没有设置挂牌规则,不能挂牌")));
    QCOMPARE(openRows(QStringLiteral("A")), 0);
}

void TestCardSwipe::databaseFailureChangesNothing()
{
    technician(QStringLiteral("T1"));
    // A trigger that refuses inserts into SN_WaiterGroupOrder, written for each backend, makes the
    // hang fail partway through.
    if (d->db->isPostgres()) {
        d->db->exec(QStringLiteral("CREATE FUNCTION lumba_refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ "
                                   "LANGUAGE plpgsql"));
        d->db->exec(QStringLiteral("CREATE TRIGGER lumba_refuse BEFORE INSERT ON SN_WaiterGroupOrder FOR EACH ROW "
                                   "EXECUTE FUNCTION lumba_refuse()"));
    } else {
        d->db->exec(QStringLiteral("CREATE TRIGGER lumba_refuse BEFORE INSERT ON SN_WaiterGroupOrder "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    const auto r = desk->swipe(QStringLiteral("CT1"));
    QVERIFY(r.handled);
    QVERIFY(r.failed);
    // The failure memo shows the card text, not a technician's code.
    QCOMPARE(r.memo, result(QStringLiteral("CT1"), QStringLiteral("  数据库操作失败,本次刷卡无效,请重新刷卡")));
    QCOMPARE(d->count(QStringLiteral("SELECT COUNT(*) FROM KQ_WaiterGpLpLog")), 0);
    // Nothing of the failed swipe remains: no log row, and the roster is as before.
    QCOMPARE(d->rosterText(d->queue, d->shift, true), QStringLiteral("T1:1:n"));
}

QTEST_GUILESS_MAIN(TestCardSwipe)
#include "tst_cardswipe.moc"
