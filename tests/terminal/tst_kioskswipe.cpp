// The kiosk's card start and end of a timed service.
#include "core/Db.h"
#include "dispatch/ServiceClock.h"
#include "orders/OrderLine.h"
#include "terminal/ServiceCardSwipe.h"
#include "tests/dispatch/PlateFixture.h"
#include "tests/terminal/KioskLineFixture.h"

#include <QThread>
#include <barrier>

using namespace lumba;
using namespace lumba::terminal;
using namespace lumba::test;

namespace {

// The card that init binds to technician 101; swipe() uses it unless a row passes another card.
const QString kCard = QStringLiteral("CARD101");

// Builds the memo a swipe is expected to return: two empty lines, the spaced heading, then each
// given line preceded by an empty line. For example, memoOf({"a"}) gives five entries: "", "", the
// heading, "" and "a".
QStringList memoOf(const QStringList &caseLines)
{
    QStringList m{QString(), QString(), QStringLiteral("      刷 卡 提 示")};
    for (const QString &l : caseLines)
        m << QString() << l;
    return m;
}

// A workstation on its own connection to the test database, in a thread:
// every round it waits until the other side is ready too, then runs its work.
class Station : public QThread
{
public:
    // The barrier is held by reference, so it must outlive the thread; the tests declare it before
    // their stations.
    Station(const DbParams &params, QString name, std::function<void(Db &, int round)> work, int rounds,
            std::barrier<> &meet)
        : m_params(params), m_name(std::move(name)), m_work(std::move(work)), m_rounds(rounds), m_meet(meet)
    {
    }
    // Written only by the thread and read by the main thread after the round's second barrier
    // wait, which orders the write before the read. Once it is set, later rounds skip the work but
    // still meet.
    QString error;

protected:
    // Opens its own Db under m_name on this thread, so the connection belongs to the thread that
    // uses it. It keeps arriving at the barrier every round even when the open failed, so the
    // other two parties never wait forever.
    void run() override
    {
        Db db(m_name);
        QString openError;
        const bool opened = db.open(m_params, &openError);
        for (int round = 0; round < m_rounds; ++round) {
            m_meet.arrive_and_wait(); // the round is set up
            // A failed open or an earlier DbError turns the round into an empty one, with just the
            // two waits.
            if (opened && error.isEmpty()) {
                try {
                    m_work(db, round);
                } catch (const DbError &e) {
                    // Only DbError is caught; its message is kept for the main thread's check.
                    error = e.message();
                }
            }
            m_meet.arrive_and_wait(); // both are done: the round is checked
        }
        // The open error is recorded after the rounds, because the rounds still run their meetings
        // without work.
        if (!opened)
            error = openError;
    }

private:
    DbParams m_params;
    QString m_name;
    std::function<void(Db &, int)> m_work;
    int m_rounds;
    std::barrier<> &m_meet;
};

// Rounds per race test. Each round is one pair of barrier waits for all three parties, repeated to
// give the two threads many chances to interleave.
constexpr int kRaceRounds = 25;

// The end of a test's rounds: the stations go on without this thread,
// however its checks end, and have finished when it returns.
struct RoundsEnd
{
    // Shared with both stations. Its expected count is three: the two stations and the test
    // thread.
    std::barrier<> &meet;
    QList<Station *> stations;
    // arrive_and_drop lowers the expected count to two, so the stations' remaining waits complete
    // without the test thread when a failed check returns early. Waiting on each station then
    // keeps the QThread objects from being destroyed while still running. In the tests this object
    // is declared after the stations, so it is destroyed before them.
    ~RoundsEnd()
    {
        meet.arrive_and_drop();
        for (Station *s : stations)
            s->wait();
    }
};

} // namespace

// Each test function and each data row gets a new PlateDesk from init(), and cleanup() drops it,
// so rows do not share database state.
class TestKioskSwipe : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startWritesItsColumnsAndPlacesThePlate_data();
    void startWritesItsColumnsAndPlacesThePlate();
    void endTime_data();
    void endTime();
    void latestLineDecidesAndEndClosesAll();
    void endLimit_data();
    void endLimit();
    void addClockNotBegunEndsAtItsStart_data();
    void addClockNotBegunEndsAtItsStart();
    void addClockNotBegunKeepsTooEarlyRule();
    void beginsLaterReadsTheStartDay_data();
    void beginsLaterReadsTheStartDay();
    void swipesWithoutService_data();
    void swipesWithoutService();
    void lineEndedAtTheDeskIsNotRestarted();
    void listShowsOpenLinesWithMinutes();
    void databaseFailureWritesNothing();

    void kioskAndDeskEndOneLineOnce();
    void twoKiosksStartOneLineOnce();

private:
    // The fixture with the database, clock, business date, sample queue and rules; it is recreated
    // for every row.
    std::unique_ptr<PlateDesk> d;
    // Builds a new ServiceCardSwipe for each call on the fixture's connection and clock, with its
    // business date set, so no state is carried from one swipe to the next.
    ServiceSwipeResult swipe(const QString &card = kCard)
    {
        ServiceCardSwipe s(*d->db, d->clock);
        s.businessDate = d->businessDate;
        return s.swipe(card);
    }
    // A column of the order line with this key, read as text.
    QString line(const QString &key, const QString &column) { return lineValue(*d->db, key, column); }
    // Inserts one waiting notice for the technician with the given status; the other columns are
    // fixed, with the room A01 and the item and shift used by the sample lines.
    void notice(const QString &code, const QString &status)
    {
        d->db->exec(QStringLiteral("INSERT INTO SN_WaiterShiftControl (WaiterCode, DishName, RoomDetailSN, NowShift, OldShift, "
                                   "Status, isZFAudio, isZFInform, isZFPrint) VALUES (?, '足疗', 'A01', '轮钟', 'NO', ?, 'n', 'n', 'n')"),
                    {code, status});
    }
    // The technician's notice statuses in ShowOrder order, joined by commas. Three notices
    // inserted as 1, n, c and then closed read "y,y,c".
    QString notices(const QString &code)
    {
        QStringList s;
        for (const auto &r : d->db->rows(QStringLiteral("SELECT Status FROM SN_WaiterShiftControl WHERE WaiterCode = ? ORDER BY ShowOrder"),
                                         {code}))
            s << r.value(0).toString();
        return s.join(QLatin1Char(','));
    }
};

// Every test begins with card CARD101 bound to technician 101 on a new PlateDesk.
void TestKioskSwipe::init()
{
    LUMBA_REQUIRE_DB();
    d = std::make_unique<PlateDesk>();
    giveCard(*d->db, QStringLiteral("101"), kCard);
}

void TestKioskSwipe::cleanup()
{
    d.reset();
}

// A start writes the four start columns and nothing else of the line, and
// puts the service on the plate with the status of its kind.
void TestKioskSwipe::startWritesItsColumnsAndPlacesThePlate_data()
{
    // The line's kind and the plate status the start must write for it: 1 for the rotation kind
    // and 3 for the requested kind.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("plateStatus");
    QTest::newRow("rotation") << QStringLiteral("轮钟") << 1;
    QTest::newRow("requested") << QStringLiteral("点钟") << 3;
}

void TestKioskSwipe::startWritesItsColumnsAndPlacesThePlate()
{
    QFETCH(QString, kind);
    QFETCH(int, plateStatus);
    // The line is dispatched with 2026-04-30, but the start rewrites BuyDishDate to the fixture's
    // business date, checked as 2026-05-01 below.
    const QString key = addDispatchedLine(*d->db, d->sample, QStringLiteral("101"), QStringLiteral("2026-04-30"), kind);
    const QStringList startColumns{QStringLiteral("WaiterQiZhongFlag"), QStringLiteral("SvrStartTime"),
                                   QStringLiteral("SvrEndTime"), QStringLiteral("BuyDishDate")};
    // Snapshot of every order-line column, so the check below can prove that only the four start
    // columns moved.
    QHash<QString, QString> before;
    for (const QString &c : orders::orderLineColumns())
        before.insert(c, line(key, c));
    // Two notices that the start must close, and one with status c that it must leave.
    notice(QStringLiteral("101"), QStringLiteral("1"));
    notice(QStringLiteral("101"), QStringLiteral("n"));
    notice(QStringLiteral("101"), QStringLiteral("c"));

    // With the fixture clock unchanged, the start is written as 10:00 and the end one hour later.
    // The memo's time line reads 09:55, which is not the start time.
    const ServiceSwipeResult r = swipe();
    QCOMPARE(int(r.outcome), int(ServiceSwipeOutcome::Started));
    QCOMPARE(r.memo, memoOf({QStringLiteral("  工号:101"), QStringLiteral("  位置:A01"), QStringLiteral("  项目:足疗"),
                             QStringLiteral("  时间:09:55"), QStringLiteral("  上钟成功,10:00 起钟,11:00 落钟")}));
    QCOMPARE(line(key, QStringLiteral("WaiterQiZhongFlag")), QStringLiteral("y"));
    QCOMPARE(line(key, QStringLiteral("SvrStartTime")), QStringLiteral("10:00"));
    QCOMPARE(line(key, QStringLiteral("SvrEndTime")), QStringLiteral("11:00"));
    QCOMPARE(line(key, QStringLiteral("BuyDishDate")), QStringLiteral("2026-05-01"));
    // Everything else as it was.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!startColumns.contains(it.key()))
            QCOMPARE(line(key, it.key()), it.value());
    // Status, shift and Memo are also pinned to explicit values, so a start that changed them and
    // the snapshot together would still fail.
    QCOMPARE(line(key, QStringLiteral("Status")), QStringLiteral("1"));
    QCOMPARE(line(key, QStringLiteral("WaiterBanCiID")), QStringLiteral("早班"));
    QCOMPARE(line(key, QStringLiteral("Memo")), QString());
    // The plate reads the status of the kind, a bar, then start-end: "1|10:00-11:00" for the
    // rotation kind.
    QCOMPARE(plateOf(*d->db, d->sample.footQueue, QStringLiteral("101")),
             QString::number(plateStatus) + QStringLiteral("|10:00-11:00"));
    // The waiting notices are closed; others stay.
    QCOMPARE(notices(QStringLiteral("101")), QStringLiteral("y,y,c"));
}

// The end is the start plus minutes times number. 23:50 plus 30 gives 00:20, wrapping past
// midnight. 10:00 plus 45 × 1.5 = 67.5 minutes reaches 11:07:30, which is written as 11:08.
void TestKioskSwipe::endTime_data()
{
    QTest::addColumn<QTime>("now");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("end");
    QTest::newRow("past midnight") << QTime(23, 50) << 30 << 1.0 << QStringLiteral("00:20");
    QTest::newRow("one and a half units") << QTime(10, 0) << 45 << 1.5 << QStringLiteral("11:08");
}

// The clock is set before the swipe, so the written start equals now in HH:mm.
void TestKioskSwipe::endTime()
{
    QFETCH(QTime, now);
    QFETCH(int, minutes);
    QFETCH(double, number);
    QFETCH(QString, end);
    d->clock.set(QDateTime(QDate(2026, 5, 1), now));
    const QString key = addDispatchedLine(*d->db, d->sample, QStringLiteral("101"), QStringLiteral("2026-05-01"),
                                          QStringLiteral("轮钟"), minutes, number);
    QCOMPARE(int(swipe().outcome), int(ServiceSwipeOutcome::Started));
    QCOMPARE(line(key, QStringLiteral("SvrStartTime")), now.toString(QStringLiteral("HH:mm")));
    QCOMPARE(line(key, QStringLiteral("SvrEndTime")), end);
}

// The line dispatched last decides: here it runs, so the swipe ends it and
// the older one too, and the plate goes back to the tail once.
void TestKioskSwipe::latestLineDecidesAndEndClosesAll()
{
    // Card ends are allowed only within the last ten minutes.
    d->setRules({{"WaiterShuKaSzXzMinute", "10"}});
    // Two lines for 101 on the same day; the one dispatched later is the one the swipe decides on.
    const QString older = addDispatchedLine(*d->db, d->sample, QStringLiteral("101"), QStringLiteral("2026-05-01"));
    const QString newer = addDispatchedLine(*d->db, d->sample, QStringLiteral("101"), QStringLiteral("2026-05-01"));
    // The newer one is started (through a swipe, so the plate serves).
    d->db->exec(QStringLiteral("UPDATE CY_BuyDish SET Status = '3' WHERE BuyItemLsh = ?"), {older});
    QCOMPARE(int(swipe().outcome), int(ServiceSwipeOutcome::Started));
    QCOMPARE(line(newer, QStringLiteral("WaiterQiZhongFlag")), QStringLiteral("y"));
    d->db->exec(QStringLiteral("UPDATE CY_BuyDish SET Status = '1' WHERE BuyItemLsh = ?"), {older});
    QCOMPARE(line(older, QStringLiteral("WaiterQiZhongFlag")), QStringLiteral("n"));

    // At 10:55 the newer line, ending at 11:00, has 5 minutes left, within the 10-minute rule, so
    // the swipe ends it.
    d->clock.set(QDateTime(QDate(2026, 5, 1), QTime(10, 55)));
    const ServiceSwipeResult r = swipe();
    QCOMPARE(int(r.outcome), int(ServiceSwipeOutcome::Ended));
    QCOMPARE(r.memo, memoOf({QStringLiteral("  工号:101"), QStringLiteral("  操作成功")}));
    // Both lines are ended alike: Status 2, the end memo, the business date in WaiterBanCiID and
    // the swipe time as the end.
    for (const QString &key : {older, newer}) {
        QCOMPARE(line(key, QStringLiteral("Status")), QStringLiteral("2"));
        QCOMPARE(line(key, QStringLiteral("Memo")), QStringLiteral("落钟"));
        QCOMPARE(line(key, QStringLiteral("WaiterBanCiID")), QStringLiteral("2026-05-01"));
        QCOMPARE(line(key, QStringLiteral("SvrEndTime")), QStringLiteral("10:55"));
    }
    // 101 moves to the tail once, at position 5, even though two lines ended.
    QCOMPARE(d->queueText(d->sample.footQueue, true), QStringLiteral("102:1:0 103:2:0 104:3:0 105:4:0 101:5:0"));
    // Nothing left to end.
    QCOMPARE(int(swipe().outcome), int(ServiceSwipeOutcome::NoService));
}

void TestKioskSwipe::endLimit_data()
{
    // Rule value, time of the end swipe, and whether it ends. The service runs 10:00 to 11:00. At
    // 10:48, 12 minutes are left, more than 10, so the swipe is refused. At 10:50 exactly 10 are
    // left, so the boundary ends.
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<bool>("ends");
    QTest::newRow("12 minutes left") << QStringLiteral("10") << QTime(10, 48) << false;
    QTest::newRow("10 minutes left") << QStringLiteral("10") << QTime(10, 50) << true;
    // A new store's rule lets a guest who leaves early be let go by card.
    QTest::newRow("new store, 50 minutes left") << QString() << QTime(10, 10) << true;
}

// An empty limit leaves the store's rules as the fixture made them; there, even 50 minutes left
// ends the line.
void TestKioskSwipe::endLimit()
{
    QFETCH(QString, limit);
    QFETCH(QTime, now);
    QFETCH(bool, ends);
    if (!limit.isEmpty())
        d->setRules({{"WaiterShuKaSzXzMinute", limit}});
    const QString key = addDispatchedLine(*d->db, d->sample, QStringLiteral("101"), QStringLiteral("2026-05-01"));
    // The start uses the fixture clock, so the end is 11:00 before the clock moves.
    QCOMPARE(int(swipe().outcome), int(ServiceSwipeOutcome::Started));
    d->clock.set(QDateTime(QDate(2026, 5, 1), now));
    const ServiceSwipeResult r = swipe();
    if (ends) {
        QCOMPARE(int(r.outcome), int(ServiceSwipeOutcome::Ended));
        QCOMPARE(line(key, QStringLiteral("Status")), QStringLiteral("2"));
    } else {
        // A refused end changes nothing: the status, the end time and the plate stay as the start
        // left them.
        QCOMPARE(int(r.outcome), int(ServiceSwipeOutcome::TooEarly));
        QCOMPARE(r.memo, memoOf({QStringLiteral("  工号:101"), QStringLiteral("  现在距落钟多于规定分钟数"),
                                 QStringLiteral("  不能落钟")}));
        QCOMPARE(line(key, QStringLiteral("Status")), QStringLiteral("1"));
        QCOMPARE(line(key, QStringLiteral("SvrEndTime")), QStringLiteral("11:00"));
        QCOMPARE(plateOf(*d->db, d->sample.footQueue, QStringLiteral("101")), QStringLiteral("1|10:00-11:00"));
    }
}

// A service running until 10:35 with an add clock that follows it
// (10:35-11:35, written as the desk writes it: started, its start the end
// of the service it extends). A swipe at 09:42 ends both; the add clock,
// not begun, ends at its own start with no minutes served, never before
// it starts. The technician goes back to the queue once. Whichever of the
// two lines the swipe finds first, the result is the same.
void TestKioskSwipe::addClockNotBegunEndsAtItsStart_data()
{
    // Whether the add clock or the line it extends comes first in the open list; the result must
    // not depend on it.
    QTest::addColumn<bool>("addClockFoundFirst");
    QTest::newRow("add clock dispatched last") << true;
    QTest::newRow("extended line found first") << false;
}

void TestKioskSwipe::addClockNotBegunEndsAtItsStart()
{
    QFETCH(bool, addClockFoundFirst);
    // Starting at 09:35 puts the parent's end at 10:35, where the add clock begins.
    d->clock.set(QDateTime(QDate(2026, 5, 1), QTime(9, 35)));
    const QString parent = addDispatchedLine(*d->db, d->sample, QStringLiteral("101"), QStringLiteral("2026-05-01"));
    QCOMPARE(int(swipe().outcome), int(ServiceSwipeOutcome::Started));
    QCOMPARE(line(parent, QStringLiteral("SvrEndTime")), QStringLiteral("10:35"));
    const QString added = addDispatchedLine(*d->db, d->sample, QStringLiteral("101"), QStringLiteral("2026-05-01"),
                                            QStringLiteral("轮钟加钟"));
    // The add clock is marked started, from 10:35 to 11:35, pointing at its parent, with a price
    // and a commission to check after the end.
    d->db->exec(QStringLiteral("UPDATE CY_BuyDish SET OldShift = '轮钟', WaiterQiZhongFlag = 'y', WaiterPzTime = '10:35', "
                               "SvrStartTime = '10:35', SvrEndTime = '11:35', BuyDishTime = '09:40', ParentBuyItemSN = ?, "
                               "Price = 128, WaiterPayMoney = 40 WHERE BuyItemLsh = ?"),
                {parent, added});
    // The parent points back at the add clock and carries the extension marks, so the two lines
    // are linked both ways.
    d->db->exec(QStringLiteral("UPDATE CY_BuyDish SET isInphase = 'y', isZFInform = 'JZ', ParentBuyItemSN = ? WHERE BuyItemLsh = ?"),
                {added, parent});
    // Giving the parent a ShowOrder above every other line puts it first in the open list, which
    // shows the latest first.
    if (!addClockFoundFirst)
        d->db->exec(QStringLiteral("UPDATE CY_BuyDish SET ShowOrder = ? WHERE BuyItemLsh = ?"),
                    {d->db->scalar(QStringLiteral("SELECT MAX(ShowOrder) FROM CY_BuyDish")).toLongLong() + 1, parent});
    // Confirms which line the swipe will meet first before swiping.
    const QList<OpenServiceRow> listed = loadOpenServices(*d->db, d->clock.now());
    QCOMPARE(listed.size(), 2);
    QCOMPARE(listed.first().BuyItemLsh, addClockFoundFirst ? added : parent);

    // At 09:42 no rule is set, so the parent ends at 09:42. The add clock's start and end both
    // stay 10:35, not 09:42.
    d->clock.set(QDateTime(QDate(2026, 5, 1), QTime(9, 42)));
    const ServiceSwipeResult r = swipe();
    QCOMPARE(int(r.outcome), int(ServiceSwipeOutcome::Ended));
    QCOMPARE(r.memo, memoOf({QStringLiteral("  工号:101"), QStringLiteral("  操作成功")}));
    QCOMPARE(line(parent, QStringLiteral("Status")), QStringLiteral("2"));
    QCOMPARE(line(parent, QStringLiteral("SvrStartTime")), QStringLiteral("09:35"));
    QCOMPARE(line(parent, QStringLiteral("SvrEndTime")), QStringLiteral("09:42"));
    QCOMPARE(line(added, QStringLiteral("Status")), QStringLiteral("2"));
    QCOMPARE(line(added, QStringLiteral("Memo")), QStringLiteral("落钟"));
    QCOMPARE(line(added, QStringLiteral("WaiterBanCiID")), QStringLiteral("2026-05-01"));
    QCOMPARE(line(added, QStringLiteral("SvrStartTime")), QStringLiteral("10:35"));
    QCOMPARE(line(added, QStringLiteral("SvrEndTime")), QStringLiteral("10:35"));
    // Price and commission stay as ordered, as for any service ended early:
    // the cashier decides at checkout whether the guest owes the add clock.
    QCOMPARE(line(added, QStringLiteral("Price")).toDouble(), 128.0);
    QCOMPARE(line(added, QStringLiteral("WaiterPayMoney")).toDouble(), 40.0);
    // Free, and back in the queue (at the tail, the rotation rule).
    QCOMPARE(d->queueText(d->sample.footQueue, true), QStringLiteral("102:1:0 103:2:0 104:3:0 105:4:0 101:5:0"));
    QCOMPARE(int(swipe().outcome), int(ServiceSwipeOutcome::NoService));
}

// The add clock found first decides whether the swipe may end: not begun,
// all of its minutes are left, and a store that lets a swipe end only the
// last ten minutes refuses; nothing changes.
void TestKioskSwipe::addClockNotBegunKeepsTooEarlyRule()
{
    // With the 10-minute rule, a swipe at 10:30 would end the parent, which has 5 minutes left.
    // The add clock, found first, still has 65 minutes to its 11:35 end, so the swipe is refused.
    d->setRules({{"WaiterShuKaSzXzMinute", "10"}});
    d->clock.set(QDateTime(QDate(2026, 5, 1), QTime(9, 35)));
    const QString parent = addDispatchedLine(*d->db, d->sample, QStringLiteral("101"), QStringLiteral("2026-05-01"));
    QCOMPARE(int(swipe().outcome), int(ServiceSwipeOutcome::Started));
    const QString added = addDispatchedLine(*d->db, d->sample, QStringLiteral("101"), QStringLiteral("2026-05-01"),
                                            QStringLiteral("轮钟加钟"));
    d->db->exec(QStringLiteral("UPDATE CY_BuyDish SET WaiterQiZhongFlag = 'y', SvrStartTime = '10:35', SvrEndTime = '11:35', "
                               "BuyDishTime = '09:40', ParentBuyItemSN = ? WHERE BuyItemLsh = ?"),
                {parent, added});
    d->clock.set(QDateTime(QDate(2026, 5, 1), QTime(10, 30)));
    QCOMPARE(int(swipe().outcome), int(ServiceSwipeOutcome::TooEarly));
    // Neither line moves, and the add clock keeps its 11:35 end.
    QCOMPARE(line(parent, QStringLiteral("Status")), QStringLiteral("1"));
    QCOMPARE(line(added, QStringLiteral("Status")), QStringLiteral("1"));
    QCOMPARE(line(added, QStringLiteral("SvrEndTime")), QStringLiteral("11:35"));
}

void TestKioskSwipe::beginsLaterReadsTheStartDay_data()
{
    // Inputs to beginsLater: started flag, line date, time written, start time and the time now on
    // 2026-05-01; later says whether the start is still ahead.
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<bool>("later");
    // 10:35 after a 09:40 write is still ahead at 09:42, but 09:35 has passed.
    QTest::newRow("later today") << "y" << "2026-05-01" << "09:40" << "10:35" << QTime(9, 42) << true;
    QTest::newRow("begun today") << "y" << "2026-05-01" << "09:40" << "09:35" << QTime(9, 42) << false;
    // A start ten minutes before the written time stays on the written day and has passed at
    // 14:30. 00:20 after a 23:50 write is read as the next morning: still ahead at 23:55 and at
    // 00:05, passed at 00:25.
    QTest::newRow("start put back by hand") << "y" << "2026-05-01" << "14:10" << "14:00" << QTime(14, 30) << false;
    QTest::newRow("written before midnight, starts after it") << "y" << "2026-05-01" << "23:50" << "00:20"
                                                            << QTime(23, 55) << true;
    QTest::newRow("same, after midnight") << "y" << "2026-04-30" << "23:50" << "00:20" << QTime(0, 5) << true;
    QTest::newRow("same, begun") << "y" << "2026-04-30" << "23:50" << "00:20" << QTime(0, 25) << false;
    // A start from the day before, an unstarted flag or an empty start never counts as later.
    QTest::newRow("started yesterday") << "y" << "2026-04-30" << "20:00" << "21:00" << QTime(9, 0) << false;
    QTest::newRow("not started") << "n" << "2026-05-01" << "09:40" << "10:35" << QTime(9, 42) << false;
    QTest::newRow("no start time") << "y" << "2026-05-01" << "09:40" << "" << QTime(9, 42) << false;
}

void TestKioskSwipe::beginsLaterReadsTheStartDay()
{
    QFETCH(QString, flag);
    QFETCH(QString, date);
    QFETCH(QString, written);
    QFETCH(QString, start);
    QFETCH(QTime, now);
    QFETCH(bool, later);
    QCOMPARE(beginsLater(flag, date, written, start, QDateTime(QDate(2026, 5, 1), now)), later);
}

// A card bound to nobody, or a technician without an open line: the memo
// says so, nothing changes, the notices stay open.
void TestKioskSwipe::swipesWithoutService_data()
{
    // The unbound card holds a quote, a percent sign and an underscore; it must match no card and
    // come back unchanged in the memo.
    QTest::addColumn<QString>("card");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QStringList>("memo");
    QTest::newRow("unbound card") << QStringLiteral("X'%_9") << int(ServiceSwipeOutcome::NoCard)
                                  << memoOf({QStringLiteral("   X'%_9"), QStringLiteral("     卡没有绑定技师")});
    QTest::newRow("no open line") << kCard << int(ServiceSwipeOutcome::NoService) << memoOf({QStringLiteral("  没有被派工")});
    // Sent to an untimed item: the refusal says why, and who ends it.
    QTest::newRow("untimed line") << kCard << int(ServiceSwipeOutcome::Untimed)
                                  << memoOf({QStringLiteral("  工号:101"), QStringLiteral("  位置:A01"),
                                             QStringLiteral("  项目:修脚"), QStringLiteral("  该项目不计时,不用刷卡上下钟"),
                                             QStringLiteral("  由收银台结束该项目")});
}

void TestKioskSwipe::swipesWithoutService()
{
    QFETCH(QString, card);
    QFETCH(int, outcome);
    QFETCH(QStringList, memo);
    // 101's lines are untimed (only in the row that says so), ended or
    // cancelled: none of them is started or ended by card.
    const QString untimed = addDispatchedLine(*d->db, d->sample, QStringLiteral("101"), QStringLiteral("2026-05-01"));
    // The untimed line is open (status 1) only in the untimed row; in the other rows it is ended
    // (status 2), so only the cancelled line is left, and it cannot be started.
    d->db->exec(QStringLiteral("UPDATE CY_BuyDish SET isTime = 'n', DishName = '修脚', Status = ? WHERE BuyItemLsh = ?"),
                {outcome == int(ServiceSwipeOutcome::Untimed) ? QStringLiteral("1") : QStringLiteral("2"), untimed});
    const QString cancelled = addDispatchedLine(*d->db, d->sample, QStringLiteral("101"), QStringLiteral("2026-05-01"));
    d->db->exec(QStringLiteral("UPDATE CY_BuyDish SET isCancel = 'y' WHERE BuyItemLsh = ?"), {cancelled});
    // The open notice must still read 1 after each refusal.
    notice(QStringLiteral("101"), QStringLiteral("1"));
    const ServiceSwipeResult r = swipe(card);
    QCOMPARE(int(r.outcome), outcome);
    QCOMPARE(r.memo, memo);
    QCOMPARE(notices(QStringLiteral("101")), QStringLiteral("1"));
    QCOMPARE(line(untimed, QStringLiteral("WaiterQiZhongFlag")), QStringLiteral("n"));
    QCOMPARE(line(cancelled, QStringLiteral("WaiterQiZhongFlag")), QStringLiteral("n"));
}

// The list was loaded while the line was open; the desk ended it since.
// The swipe decides on the database, not on the list.
void TestKioskSwipe::lineEndedAtTheDeskIsNotRestarted()
{
    // The list holds the line as open, then ServiceClock stops it directly in the database before
    // the swipe.
    const QString key = addDispatchedLine(*d->db, d->sample, QStringLiteral("101"), QStringLiteral("2026-05-01"));
    const QList<OpenServiceRow> list = loadOpenServices(*d->db, d->clock.now());
    QCOMPARE(list.size(), 1);
    auto l = orders::readOrderLine(*d->db, key);
    QVERIFY(dispatch::ServiceClock(*d->db, d->clock).writeStop(d->businessDate, *l).done);
    const ServiceSwipeResult r = swipe();
    // The swipe rereads the database and finds nothing to start; the flag stays n, so the ended
    // line was not started again.
    QCOMPARE(int(r.outcome), int(ServiceSwipeOutcome::NoService));
    QCOMPARE(line(key, QStringLiteral("Status")), QStringLiteral("2"));
    QCOMPARE(line(key, QStringLiteral("WaiterQiZhongFlag")), QStringLiteral("n"));
}

void TestKioskSwipe::listShowsOpenLinesWithMinutes()
{
    // Lines a, b and c are open. b is started 09:58 to 10:58, and the ended line for 103 must be
    // left out of the list.
    const QString a = addDispatchedLine(*d->db, d->sample, QStringLiteral("102"), QStringLiteral("2026-05-01"));
    const QString b = addDispatchedLine(*d->db, d->sample, QStringLiteral("101"), QStringLiteral("2026-05-01"));
    const QString c = addDispatchedLine(*d->db, d->sample, QStringLiteral("101"), QStringLiteral("2026-05-01"));
    startLine(*d->db, b, QStringLiteral("09:58"), QStringLiteral("10:58"));
    const QString ended = addDispatchedLine(*d->db, d->sample, QStringLiteral("103"), QStringLiteral("2026-05-01"));
    d->db->exec(QStringLiteral("UPDATE CY_BuyDish SET Status = '2' WHERE BuyItemLsh = ?"), {ended});
    d->clock.set(QDateTime(QDate(2026, 5, 1), QTime(10, 10)));
    const QList<OpenServiceRow> list = loadOpenServices(*d->db, d->clock.now());
    QCOMPARE(list.size(), 3);
    QCOMPARE(list.at(0).BuyItemLsh, c); // 101's latest first
    QCOMPARE(list.at(1).BuyItemLsh, b);
    QCOMPARE(list.at(2).BuyItemLsh, a);
    // At 10:10 the started line has 10:58 − 10:10 = 48 minutes left.
    QCOMPARE(list.at(1).OverTimeMuch, std::optional<int>(48));
    QCOMPARE(list.at(1).WaiterOverTimeMuch, std::optional<int>(3)); // 09:55 to the start 09:58
    // The latest line, c, was never started.
    QVERIFY(!list.at(0).started());
}

void TestKioskSwipe::databaseFailureWritesNothing()
{
    const QString key = addDispatchedLine(*d->db, d->sample, QStringLiteral("101"), QStringLiteral("2026-05-01"));
    notice(QStringLiteral("101"), QStringLiteral("1"));
    // Every plate update fails: the line's start and the notice go back too.
    if (d->db->isPostgres()) {
        // PostgreSQL triggers need a function that raises. SQLite raises inside the trigger body
        // with RAISE(ABORT).
        d->db->exec(QStringLiteral("CREATE FUNCTION injected_failure() RETURNS trigger AS $$ BEGIN "
                                   "RAISE EXCEPTION 'injected failure'; END; $$ LANGUAGE plpgsql"));
        d->db->exec(QStringLiteral("CREATE TRIGGER injected_failure BEFORE UPDATE ON SN_WaiterGroupOrder FOR EACH ROW "
                                   "EXECUTE FUNCTION injected_failure()"));
    } else {
        d->db->exec(QStringLiteral("CREATE TRIGGER injected_failure BEFORE UPDATE ON SN_WaiterGroupOrder "
                                   "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"));
    }
    // The plate update comes after the line's start in the same swipe, so its failure must undo
    // the earlier writes as well.
    const ServiceSwipeResult r = swipe();
    QCOMPARE(int(r.outcome), int(ServiceSwipeOutcome::Failed));
    // The failure memo names the card, not the technician code.
    QCOMPARE(r.memo, memoOf({QStringLiteral("  ") + kCard, QStringLiteral("  数据库操作失败,本次刷卡无效,请重新刷卡")}));
    QCOMPARE(line(key, QStringLiteral("WaiterQiZhongFlag")), QStringLiteral("n"));
    QCOMPARE(notices(QStringLiteral("101")), QStringLiteral("1"));
}

// A kiosk's end and the clock room's stop of one running line at once, many
// rounds: one of them ends it and releases the technician, the other finds
// it ended.
void TestKioskSwipe::kioskAndDeskEndOneLineOnce()
{
    // The line starts at 10:00 and the race runs at 10:58, 2 minutes before its end, so a kiosk
    // swipe alone would end it.
    d->setRules({{"WaiterShuKaSzXzMinute", "10"}});
    QString key;
    // Read by the test thread before each go; the desk's stop works from this copy, as a desk
    // would from its loaded line.
    std::optional<orders::OrderLine> running;
    ServiceSwipeOutcome kiosk = ServiceSwipeOutcome::Nothing;
    bool deskDone = false;
    const FixedClock &clock = d->clock;
    const QString date = d->businessDate;
    // Three parties: the two stations and this thread.
    std::barrier<> meet(3);
    // The work lambdas capture by reference; kiosk and deskDone are written on the stations'
    // threads and read here only after the second wait.
    Station a(d->t.params(), QStringLiteral("kiosk"), [&](Db &db, int) {
        ServiceCardSwipe s(db, clock);
        s.businessDate = date;
        kiosk = s.swipe(kCard).outcome;
    }, kRaceRounds, meet);
    Station b(d->t.params(), QStringLiteral("desk"), [&](Db &db, int) {
        deskDone = dispatch::ServiceClock(db, clock).writeStop(date, *running).done;
    }, kRaceRounds, meet);
    a.start();
    b.start();
    // Declared after the stations so it is destroyed before them, dropping this thread from the
    // barrier and joining both threads.
    const RoundsEnd end{meet, {&a, &b}};
    for (int round = 0; round < kRaceRounds; ++round) {
        // Each round starts a new line at 10:00 through the kiosk code, then moves the clock to
        // 10:58 for the race.
        d->clock.set(QDateTime(QDate(2026, 5, 1), QTime(10, 0)));
        key = addDispatchedLine(*d->db, d->sample, QStringLiteral("101"), QStringLiteral("2026-05-01"));
        QCOMPARE(int(swipe().outcome), int(ServiceSwipeOutcome::Started));
        d->clock.set(QDateTime(QDate(2026, 5, 1), QTime(10, 58)));
        running = orders::readOrderLine(*d->db, key);
        QVERIFY(running);
        meet.arrive_and_wait(); // go
        meet.arrive_and_wait(); // both done
        QCOMPARE(a.error, QString());
        QCOMPARE(b.error, QString());
        const bool kioskEnded = kiosk == ServiceSwipeOutcome::Ended;
        // Exactly one of the two ends the line: both true or both false fails.
        QVERIFY2(kioskEnded != deskDone, qPrintable(QStringLiteral("round %1: exactly one workstation ends the line").arg(round)));
        if (!kioskEnded)
            QVERIFY(kiosk == ServiceSwipeOutcome::NoService || kiosk == ServiceSwipeOutcome::Lost);
        QCOMPARE(line(key, QStringLiteral("Status")), QStringLiteral("2"));
        // 101 returns to the tail exactly once, whichever side ended the line.
        QCOMPARE(d->queueText(d->sample.footQueue, true), QStringLiteral("102:1:0 103:2:0 104:3:0 105:4:0 101:5:0"));
    }
}

// Two kiosks take the same card at once, many rounds: the service starts
// once; the second swipe finds it running with too much time left.
void TestKioskSwipe::twoKiosksStartOneLineOnce()
{
    // With 60 minutes left right after the start, the 10-minute rule makes the second swipe
    // TooEarly instead of ending the line it just started.
    d->setRules({{"WaiterShuKaSzXzMinute", "10"}});
    ServiceSwipeOutcome first = ServiceSwipeOutcome::Nothing, second = ServiceSwipeOutcome::Nothing;
    const FixedClock &clock = d->clock;
    // Returns a work lambda that writes its outcome into the given variable. These swipes leave
    // businessDate unset, unlike swipe().
    auto kiosk = [&clock](ServiceSwipeOutcome &out) {
        return [&clock, &out](Db &db, int) { out = ServiceCardSwipe(db, clock).swipe(kCard).outcome; };
    };
    std::barrier<> meet(3);
    Station a(d->t.params(), QStringLiteral("kiosk-a"), kiosk(first), kRaceRounds, meet);
    Station b(d->t.params(), QStringLiteral("kiosk-b"), kiosk(second), kRaceRounds, meet);
    a.start();
    b.start();
    const RoundsEnd end{meet, {&a, &b}};
    for (int round = 0; round < kRaceRounds; ++round) {
        // The line of the round before is over and the plate free again.
        d->db->exec(QStringLiteral("UPDATE CY_BuyDish SET Status = '2' WHERE WaiterCode = '101'"));
        d->db->exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrStatus = 0, SvrShift = '空闲', SvrTime = '' "
                                   "WHERE WaiterCode = '101'"));
        const QString key = addDispatchedLine(*d->db, d->sample, QStringLiteral("101"), QStringLiteral("2026-05-01"));
        meet.arrive_and_wait(); // go
        meet.arrive_and_wait(); // both done
        QCOMPARE(a.error, QString());
        QCOMPARE(b.error, QString());
        // Counts the Started outcomes; exactly one is required.
        const int starts = int(first == ServiceSwipeOutcome::Started) + int(second == ServiceSwipeOutcome::Started);
        QVERIFY2(starts == 1, qPrintable(QStringLiteral("round %1: %2 starts").arg(round).arg(starts)));
        // The other swipe may only be refused as TooEarly or report Lost.
        for (ServiceSwipeOutcome o : {first, second})
            QVERIFY(o == ServiceSwipeOutcome::Started || o == ServiceSwipeOutcome::TooEarly || o == ServiceSwipeOutcome::Lost);
        // The line is started once, and the plate shows a single start from 10:00 to 11:00.
        QCOMPARE(line(key, QStringLiteral("WaiterQiZhongFlag")), QStringLiteral("y"));
        QCOMPARE(line(key, QStringLiteral("Status")), QStringLiteral("1"));
        QCOMPARE(plateOf(*d->db, d->sample.footQueue, QStringLiteral("101")), QStringLiteral("1|10:00-11:00"));
    }
}

// Runs the slots with a core application and no widget one.
QTEST_GUILESS_MAIN(TestKioskSwipe)
#include "tst_kioskswipe.moc"
