// The clock room's lists and checks: the alert classification, minutes
// left and waiting, the three line lists, idle plates and due bookings as
// loaded from the database, every action's refusals in their order, and the
// cancel of a line with its authorisation rules.
#include "tests/dispatch/ChoiceFixture.h"
#include "tests/dispatch/ServiceLineFixture.h"

#include "core/Clock.h"
#include "dispatch/ClockRoom.h"
#include "dispatch/QueueKinds.h"

#include <QTest>

using namespace lumba;
using namespace lumba::dispatch;
using namespace lumba::test;

// Declaring both enums as metatypes lets QTest::addColumn and QFETCH carry them through QVariant
// in the data-driven rows below.
Q_DECLARE_METATYPE(lumba::dispatch::ServiceEnd)
Q_DECLARE_METATYPE(lumba::dispatch::ClockRoomList)

class TestClockRoom : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before every test function, so the LUMBA_REQUIRE_DB check runs ahead of
    // each of them, not once per class.
    void init() { LUMBA_REQUIRE_DB(); }
    // Each _data slot fills a table of rows. Qt Test then runs the slot of the same name without
    // the suffix once per row, fetching that row's columns with QFETCH.
    void classification_data();
    void classification();
    void remaining_data();
    void remaining();
    void waiting_data();
    void waiting();
    void beforeAlertList();
    void alertLists();
    void idlePlatesAndBookings();
    void periodsAndCodeField();
    void refusals_data();
    void refusals();
    void timeUpListLetters();
    void rightsAndCaptions();
    void cancelMatrix_data();
    void cancelMatrix();
    void cancelWritesLine();
    void addClockLineValues();
};

namespace {

// Builds a local QDateTime from a "yyyy-MM-dd" date and an "HH:mm" time. A string in any other
// shape gives an invalid QDate or QTime, and so an invalid QDateTime. For example, at(kToday,
// "10:15") is quarter past ten on the test's current day.
QDateTime at(const QString &date, const QString &time)
{
    return QDateTime(QDate::fromString(date, QStringLiteral("yyyy-MM-dd")), QTime::fromString(time, QStringLiteral("HH:mm")));
}

// kToday and kYesterday are consecutive days. The yesterday rows below depend on that one-day gap
// to reach lines that ran past midnight.
const QString kToday = QStringLiteral("2024-03-05");
const QString kYesterday = QStringLiteral("2024-03-04");

// Gives every line the same key K1, technician 101, 60 minutes and one unit. The started flag
// becomes "y" or "n". Callers override only the fields their rows vary.
ClockRoomLine timedLine(const QString &pz, const QString &start, const QString &end, const QString &date, bool started = true)
{
    ClockRoomLine l;
    l.BuyItemLsh = QStringLiteral("K1");
    l.WaiterCode = QStringLiteral("101");
    l.WaiterPzTime = pz;
    l.SvrStartTime = start;
    l.SvrEndTime = end;
    l.BuyDishDate = date;
    l.WaiterQiZhongFlag = started ? QStringLiteral("y") : QStringLiteral("n");
    l.TimeMuch = 60;
    l.Number = 1;
    return l;
}

} // namespace

void TestClockRoom::classification_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    // Only a time is given here. classification always joins it to kToday, so "yesterday" rows see
    // a line one day older than the clock.
    QTest::addColumn<QString>("now"); // on 2024-03-05
    QTest::addColumn<ServiceEnd>("expected");
    // Started today, within the day.
    QTest::newRow("today ahead") << kToday << "10:00" << "11:00" << "10:30" << ServiceEnd::Ahead;
    // At exactly the end time the line already counts as Passed, not Ahead, so the end minute
    // belongs to the passed side.
    QTest::newRow("today at the end") << kToday << "10:00" << "11:00" << "11:00" << ServiceEnd::Passed;
    QTest::newRow("today passed") << kToday << "10:00" << "11:00" << "11:20" << ServiceEnd::Passed;
    // Started yesterday and ran past midnight.
    QTest::newRow("yesterday past midnight ahead") << kYesterday << "23:30" << "00:30" << "00:10" << ServiceEnd::Ahead;
    // The end 00:30 is earlier than the start 23:30, so the service runs into the next day. For
    // yesterday's line that end falls at 00:30 today, and 00:10 is still Ahead.
    QTest::newRow("yesterday past midnight at the end") << kYesterday << "23:30" << "00:30" << "00:30" << ServiceEnd::Passed;
    QTest::newRow("yesterday past midnight passed") << kYesterday << "23:30" << "00:30" << "01:00" << ServiceEnd::Passed;
    // Started today, runs past midnight, midnight not yet come.
    QTest::newRow("today past midnight ahead") << kToday << "23:30" << "00:30" << "23:50" << ServiceEnd::Ahead;
    // Today's past-midnight line ends after tonight's midnight. At 00:10 on the same date, its
    // 23:30 start has not come yet, so it is in neither state.
    QTest::newRow("today past midnight before start") << kToday << "23:30" << "00:30" << "00:10" << ServiceEnd::Neither;
    // Started yesterday within that day: always over.
    QTest::newRow("yesterday within the day") << kYesterday << "10:00" << "11:00" << "09:00" << ServiceEnd::Passed;
    // A date ahead of today is in no list; equal times are one day's service.
    QTest::newRow("tomorrow") << "2024-03-06" << "10:00" << "11:00" << "10:30" << ServiceEnd::Neither;
    // Equal start and end times are not read as a full day across midnight. If they were,
    // yesterday's 12:00 end would fall at 12:00 today, and the next row at 10:00 would be Ahead
    // rather than Passed.
    QTest::newRow("equal times today ahead") << kToday << "12:00" << "12:00" << "10:00" << ServiceEnd::Ahead;
    QTest::newRow("equal times yesterday") << kYesterday << "12:00" << "12:00" << "10:00" << ServiceEnd::Passed;
}

void TestClockRoom::classification()
{
    QFETCH(QString, date);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, now);
    QFETCH(ServiceEnd, expected);
    // The expected enum is compared directly, which works because of the metatype declaration at
    // the top.
    QCOMPARE(serviceEnd(date, start, end, at(kToday, now)), expected);
}

void TestClockRoom::remaining_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("nowDate");
    QTest::addColumn<QString>("now");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("number");
    // -1 stands for an empty optional, matched through value_or(-1) in remaining.
    QTest::addColumn<int>("expected"); // -1: empty
    // A 10:00–11:00 line at 10:15 has 45 minutes left. Before the start, as in the next row at
    // 09:50, the whole TimeMuch × Number, 60, is left.
    QTest::newRow("45 at 10:15") << "10:00" << "11:00" << kToday << kToday << "10:15" << 60 << 1 << 45;
    QTest::newRow("60 at 09:50") << "10:00" << "11:00" << kToday << kToday << "09:50" << 60 << 1 << 60;
    // The line's date is today, so 10:01 on the following day is long after its 11:00 end, and
    // nothing is left.
    QTest::newRow("0 at 10:01 next day") << "10:00" << "11:00" << kToday << "2024-03-06" << "10:01" << 60 << 1 << 0;
    QTest::newRow("0 after the end") << "10:00" << "11:00" << kToday << kToday << "11:10" << 60 << 1 << 0;
    // Two units of 45 minutes make 90, which is the 10:00 to 11:30 span. At 10:30, both 11:30
    // minus now and 90 minus 30 elapsed give 60.
    QTest::newRow("two units") << "10:00" << "11:30" << kToday << kToday << "10:30" << 45 << 2 << 60;
    // Past midnight the end is the next day's 00:30. At 23:50 that is 40 minutes away, and at
    // 00:10 the next day it is 20.
    QTest::newRow("past midnight before midnight") << "23:30" << "00:30" << kToday << kToday << "23:50" << 60 << 1 << 40;
    QTest::newRow("past midnight before start") << "23:30" << "00:30" << kToday << kToday << "23:00" << 60 << 1 << 60;
    QTest::newRow("past midnight after midnight") << "23:30" << "00:30" << kToday << "2024-03-06" << "00:10" << 60 << 1 << 20;
    QTest::newRow("past midnight over") << "23:30" << "00:30" << kToday << "2024-03-06" << "00:40" << 60 << 1 << 0;
    // A start of "10:0" or a date without leading zeros does not parse, and the result is empty
    // rather than a number.
    QTest::newRow("malformed start") << "10:0" << "11:00" << kToday << kToday << "10:15" << 60 << 1 << -1;
    QTest::newRow("malformed date") << "10:00" << "11:00" << "2024-3-5" << kToday << "10:15" << 60 << 1 << -1;
}

void TestClockRoom::remaining()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, date);
    QFETCH(QString, nowDate);
    QFETCH(QString, now);
    QFETCH(int, minutes);
    QFETCH(int, number);
    QFETCH(int, expected);
    // The dispatch time is fixed at 09:55. Rows vary only the start, end, line date, clock,
    // TimeMuch and Number.
    ClockRoomLine l = timedLine(QStringLiteral("09:55"), start, end, date);
    l.TimeMuch = minutes;
    l.Number = number;
    const auto got = remainingMinutes(l, at(nowDate, now));
    QCOMPARE(got.value_or(-1), expected);
}

void TestClockRoom::waiting_data()
{
    QTest::addColumn<QString>("pz");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("started");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("now");
    QTest::addColumn<int>("expected"); // -1: empty
    // An unstarted line waits from dispatch to now across midnight: 23:55 to 00:05 is 10 minutes.
    QTest::newRow("not started past midnight") << "23:55" << "00:00" << "00:00" << false << "101" << "00:05" << 10;
    QTest::newRow("not started") << "09:40" << "00:00" << "00:00" << false << "101" << "10:00" << 20;
    // Once started with a real start time, waiting stops at the start: 09:50 − 09:40 = 10,
    // whatever the clock says. The next row has the flag set but a 00:00 start, and counts to now
    // instead: 10:00 − 09:40 = 20.
    QTest::newRow("started: up to the start") << "09:40" << "09:50" << "10:50" << true << "101" << "10:30" << 10;
    QTest::newRow("flag set, times zero: up to now") << "09:40" << "00:00" << "00:00" << true << "101" << "10:00" << 20;
    QTest::newRow("equal") << "10:00" << "00:00" << "00:00" << false << "101" << "10:00" << 0;
    // With no technician code or no dispatch time, the wait is empty (-1 here) rather than zero.
    QTest::newRow("no technician") << "09:40" << "00:00" << "00:00" << false << "" << "10:00" << -1;
    QTest::newRow("no dispatch time") << "" << "00:00" << "00:00" << false << "101" << "10:00" << -1;
}

void TestClockRoom::waiting()
{
    QFETCH(QString, pz);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(bool, started);
    QFETCH(QString, code);
    QFETCH(QString, now);
    QFETCH(int, expected);
    // Every waiting row uses kToday both as the line date and as the clock date, so only times
    // differ.
    ClockRoomLine l = timedLine(pz, start, end, kToday, started);
    l.WaiterCode = code;
    QCOMPARE(waitingMinutes(l, at(kToday, now)).value_or(-1), expected);
}

void TestClockRoom::beforeAlertList()
{
    ChoiceDesk d;
    ServiceLineSeed s;
    s.Status = QStringLiteral("1");
    s.BuyDishDate = kToday;
    s.WaiterPzTime = QStringLiteral("09:40");
    s.SvrStartTime = QStringLiteral("09:50");
    s.SvrEndTime = QStringLiteral("10:50");
    // The first seed is the started line: dispatched 09:40, started 09:50, ending 10:50, status 1.
    // The next three copy it and change the technician, started flag or timing.
    const QString started = addServiceLine(d.db(), s);
    // A copied seed keeps the source's key, so each copy draws a fresh one before it is written.
    ServiceLineSeed u = s;
    u.key = NewGuidKey();
    u.WaiterCode = QStringLiteral("102");
    u.WaiterQiZhongFlag = QStringLiteral("n");
    u.SvrStartTime = u.SvrEndTime = QStringLiteral("00:00");
    const QString waiting = addServiceLine(d.db(), u);
    ServiceLineSeed nobody = u;
    nobody.key = NewGuidKey();
    nobody.WaiterCode.clear();
    const QString unsent = addServiceLine(d.db(), nobody);
    ServiceLineSeed untimed = u;
    untimed.key = NewGuidKey();
    untimed.WaiterCode = QStringLiteral("103");
    untimed.isTime = QStringLiteral("n");
    const QString untimedKey = addServiceLine(d.db(), untimed);
    // Not listed: ended, cancelled, outside the rotation, alerted.
    for (auto change : {std::pair{"Status", "2"}, {"isCancel", "y"}, {"isShiftRule", "n"}, {"isPopAlertFlg", "y"}}) {
        ServiceLineSeed other = s;
        other.key = NewGuidKey();
        addServiceLine(d.db(), other);
        d.db().exec(QStringLiteral("UPDATE CY_BuyDish SET %1 = ? WHERE BuyItemLsh = ?").arg(QLatin1String(change.first)),
                    {QString::fromLatin1(change.second), other.key});
    }

    const QDateTime now = at(kToday, QStringLiteral("10:15"));
    QList<ClockRoomLine> lines = loadBeforeAlert(d.db(), now, false);
    QStringList keys;
    for (const auto &l : lines)
        keys << l.BuyItemLsh;
    // Unstarted first (by end time, then order), the started line last.
    QCOMPARE(keys.size(), 4);
    QCOMPARE(keys.last(), started);
    QVERIFY(keys.contains(waiting) && keys.contains(unsent) && keys.contains(untimedKey));
    const ClockRoomLine &run = lines.last();
    // At 10:15 the started line has 10:50 − 10:15 = 35 minutes left. It waited 09:50 − 09:40 = 10
    // minutes before starting.
    QCOMPARE(run.OverTimeMuch.value_or(-1), 35);
    QCOMPARE(run.WaiterOverTimeMuch.value_or(-1), 10);
    QCOMPARE(lineColour(run), LineColour::Default);
    for (const auto &l : lines) {
        if (l.BuyItemLsh == unsent) {
            // The line without a technician gets its own colour, and both minute fields stay
            // empty.
            QCOMPARE(lineColour(l), LineColour::NoTechnician);
            QVERIFY(!l.OverTimeMuch && !l.WaiterOverTimeMuch);
        }
        if (l.BuyItemLsh == waiting) {
            QCOMPARE(lineColour(l), LineColour::NotStarted);
            // The unstarted line with a technician has waited from its 09:40 dispatch until 10:15,
            // which is 35 minutes.
            QCOMPARE(l.WaiterOverTimeMuch.value_or(-1), 35);
        }
    }

    // Hiding untimed lines that have a technician keeps untimed lines
    // without one.
    d.db().exec(QStringLiteral("UPDATE CY_BuyDish SET isTime = 'n' WHERE BuyItemLsh = ?"), {unsent});
    keys.clear();
    for (const auto &l : loadBeforeAlert(d.db(), now, true))
        keys << l.BuyItemLsh;
    QCOMPARE(keys.size(), 3);
    QVERIFY(!keys.contains(untimedKey));
    QVERIFY(keys.contains(unsent));

    // A line written without the alert flag counts as not alerted.
    d.db().exec(QStringLiteral("UPDATE CY_BuyDish SET isPopAlertFlg = NULL WHERE BuyItemLsh = ?"), {started});
    QCOMPARE(loadBeforeAlert(d.db(), now, true).size(), 3);
}

void TestClockRoom::alertLists()
{
    ChoiceDesk d;
    // Each call writes a status-1 line, started by default, and then marks it alerted. Only
    // started lines show up in the alert lists.
    auto alerted = [&](const QString &date, const QString &start, const QString &end, const QString &started = QStringLiteral("y")) {
        ServiceLineSeed s;
        s.Status = QStringLiteral("1");
        s.BuyDishDate = date;
        s.SvrStartTime = start;
        s.SvrEndTime = end;
        s.WaiterQiZhongFlag = started;
        addServiceLine(d.db(), s);
        d.db().exec(QStringLiteral("UPDATE CY_BuyDish SET isPopAlertFlg = 'y' WHERE BuyItemLsh = ?"), {s.key});
        return s.key;
    };
    const QString ahead = alerted(kToday, QStringLiteral("23:30"), QStringLiteral("00:30"));
    const QString over = alerted(kToday, QStringLiteral("22:00"), QStringLiteral("23:00"));
    const QString later = alerted(kToday, QStringLiteral("23:10"), QStringLiteral("23:55"));
    // The alerted line that never started is in neither alert list, and not in the before-alert
    // list either.
    alerted(kToday, QStringLiteral("23:00"), QStringLiteral("23:58"), QStringLiteral("n")); // not started: in no list

    // At 23:50: the past-midnight line and the 23:55 end ahead, 23:00 up.
    AlertLists lists = loadAlertLists(d.db(), at(kToday, QStringLiteral("23:50")));
    // At 23:50, the past-midnight line and the line ending 23:55 have not reached their ends. The
    // 23:00 line has.
    QCOMPARE(lists.alerted.size(), 2);
    // Ends compare as text, so "00:30" sorts before "23:55" even though it is later in time.
    QCOMPARE(lists.alerted.at(0).BuyItemLsh, ahead); // by end time: "00:30" sorts first
    QCOMPARE(lists.alerted.at(1).BuyItemLsh, later);
    QCOMPARE(lists.timeUp.size(), 1);
    QCOMPARE(lists.timeUp.at(0).BuyItemLsh, over);
    // The alerted, unstarted line stands in none of the three lists.
    QVERIFY(loadBeforeAlert(d.db(), at(kToday, QStringLiteral("23:50")), false).isEmpty());

    // After midnight (the lines' date is now yesterday): alerted until
    // 00:30, time up from 00:30.
    lists = loadAlertLists(d.db(), at(QStringLiteral("2024-03-06"), QStringLiteral("00:20")));
    QCOMPARE(lists.alerted.size(), 1);
    QCOMPARE(lists.alerted.at(0).BuyItemLsh, ahead);
    QCOMPARE(lists.timeUp.size(), 2);
    // At exactly 00:30 the past-midnight line moves to time up as well, matching the inclusive end
    // in the classification rows.
    lists = loadAlertLists(d.db(), at(QStringLiteral("2024-03-06"), QStringLiteral("00:30")));
    QVERIFY(lists.alerted.isEmpty());
    QCOMPARE(lists.timeUp.size(), 3);
}

void TestClockRoom::idlePlatesAndBookings()
{
    ChoiceDesk d;
    const QString foot = d.sample.footQueue;
    // Serving and stopped plates drop out of the idle list, but a reserved plate stays. So 102 and
    // 105 are missing below, and 104 is kept with the shift text it was given.
    d.setStatus(foot, QStringLiteral("102"), WaiterSvrStatus::ServingInTurn, QStringLiteral("轮钟"));
    d.setStatus(foot, QStringLiteral("104"), WaiterSvrStatus::Reserved, QStringLiteral("场外倒牌"));
    d.setStatus(foot, QStringLiteral("105"), WaiterSvrStatus::Stopped, QStringLiteral("停牌"));
    QList<IdlePlate> plates = loadIdlePlates(d.db(), foot);
    QStringList codes;
    for (const auto &p : plates)
        codes << p.WaiterCode;
    QCOMPARE(codes, (QStringList{"101", "103", "104"}));
    QCOMPARE(plates.at(2).SvrShift, QStringLiteral("场外倒牌"));
    // Only the first plate's Sex is checked, and only for being non-empty.
    QVERIFY(!plates.at(0).Sex.isEmpty());

    // Blank board: served before the business date, never, or NULL.
    d.db().exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrDate = ? WHERE WaiterCode = '101'"), {kToday});
    d.db().exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrDate = NULL WHERE WaiterCode = '103'"));
    d.db().exec(QStringLiteral("UPDATE SN_WaiterGroupOrder SET SvrDate = ? WHERE WaiterCode = '104'"), {kYesterday});
    codes.clear();
    for (const auto &p : loadIdlePlates(d.db(), foot, kToday))
        codes << p.WaiterCode;
    QCOMPARE(codes, (QStringList{"103", "104"}));

    // Bookings: none due in the morning; the two technician bookings once
    // their lock time has come; the place booking never.
    QVERIFY(loadDueBookings(d.db(), at(kToday, QStringLiteral("08:00"))).isEmpty());
    const QList<DueBooking> due = loadDueBookings(d.db(), at(kToday, QStringLiteral("15:00")));
    QCOMPARE(due.size(), 2);
    QCOMPARE(due.at(0).Phone, QStringLiteral("13800000000"));
    // The two due technician bookings are sorted before comparing, because their order in the
    // result is not asserted.
    QStringList who{due.at(0).WaiterAreaCode, due.at(1).WaiterAreaCode};
    who.sort();
    QCOMPARE(who, (QStringList{"104", "105"}));
    // Setting the called booking's status to 1 removes it from the due list. The other technician
    // booking stays due, also on a later morning.
    d.db().exec(QStringLiteral("UPDATE Cs_ClientOrderLog SET Status = '1' WHERE OpLsh = ?"), {d.sample.calledBooking});
    QCOMPARE(loadDueBookings(d.db(), at(kToday, QStringLiteral("15:00"))).size(), 1);
    QCOMPARE(loadDueBookings(d.db(), at(QStringLiteral("2024-03-07"), QStringLiteral("08:00"))).size(), 1);
}

void TestClockRoom::periodsAndCodeField()
{
    // Zero and negative periods fall back to 60000 ms. A positive value is taken as seconds, so 15
    // gives 15000.
    QCOMPARE(refreshPeriodMs(0), 60000);
    QCOMPARE(refreshPeriodMs(-5), 60000);
    QCOMPARE(refreshPeriodMs(15), 15000);
    // Letters and the * + - / characters are stripped and digits kept, including a leading zero as
    // in "A01" → "01".
    QCOMPARE(stripCommandCharacters(QStringLiteral("12a")), QStringLiteral("12"));
    QCOMPARE(stripCommandCharacters(QStringLiteral("12E")), QStringLiteral("12"));
    QCOMPARE(stripCommandCharacters(QStringLiteral("1*2+3-4/5")), QStringLiteral("12345"));
    QCOMPARE(stripCommandCharacters(QStringLiteral("A01")), QStringLiteral("01"));
    QCOMPARE(stripCommandCharacters(QStringLiteral("108")), QStringLiteral("108"));
}

// ---- refusals ----

namespace {

// The running foot line of the sample: technician 101 sent, not started.
orders::OrderLine sentLine()
{
    orders::OrderLine l;
    l.BuyItemLsh = QStringLiteral("L1");
    // A timed, rotation line that needs a technician, not started, not settled, not cancelled. Its
    // key L1 matches the keys selected() puts in the selection.
    l.isNeedWaiter = l.isTime = l.isShiftRule = QStringLiteral("y");
    l.WaiterQiZhongFlag = l.isCheckOut = l.isCancel = QStringLiteral("n");
    l.WaiterCode = QStringLiteral("101");
    l.Status = QStringLiteral("1");
    l.NowShift = QStringLiteral("轮钟");
    l.DishTypeFlag = QStringLiteral("NOR");
    return l;
}

// rows is the row count of the chosen list. On the before-alert list, beforeAlertCount equals
// rows. On the other lists it is fixed at 2, so those lists see a non-empty before-alert list.
// Current and selected key are both L1, meaning the selection has not moved.
ClockRoomSelection selected(ClockRoomList list = ClockRoomList::BeforeAlert, int rows = 3)
{
    ClockRoomSelection s;
    s.list = list;
    s.rowCount = rows;
    s.beforeAlertCount = list == ClockRoomList::BeforeAlert ? rows : 2;
    s.currentKey = s.selectedKey = QStringLiteral("L1");
    return s;
}

} // namespace

void TestClockRoom::refusals_data()
{
    QTest::addColumn<char>("key");
    QTest::addColumn<ClockRoomList>("list");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("moved");   // the current row is not the selected one
    // Each pair sets one field of sentLine before the check. An empty value, as in "WaiterCode=",
    // clears that field.
    QTest::addColumn<QString>("change"); // column=value pairs on the sent line, separated by ";"
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    const auto B = ClockRoomList::BeforeAlert;
    const auto C = ClockRoomList::Alerted;
    const auto D = ClockRoomList::TimeUp;
    // Verdict kinds are held as int, so they fit a plain int column and compare with int(v.kind).
    const int go = ClockRoomVerdict::Go, nothing = ClockRoomVerdict::Nothing, refuse = ClockRoomVerdict::Refuse;
    // kTableRefreshed is the answer expected when the current row is no longer the selected one
    // and the action applies the refresh check.
    const QString refreshed = kTableRefreshed;

    // Start clock: lists, then the line in order.
    QTest::newRow("E alerted") << 'E' << C << 1 << false << "" << refuse << "已到钟提醒过,不能起钟!";
    QTest::newRow("E time up") << 'E' << D << 1 << false << "" << refuse << "已到钟,不能起钟!";
    // An empty alerted list yields Nothing with no message. An empty before-alert list is refused
    // with a message.
    QTest::newRow("E alerted empty") << 'E' << C << 0 << false << "" << nothing << "";
    QTest::newRow("E before empty") << 'E' << B << 0 << false << "" << refuse << "提醒前表格记录为空,不能操作!";
    // With three rows a moved selection is refused as refreshed. With one row the same move goes
    // on, because a single row cannot be the wrong one.
    QTest::newRow("E refreshed") << 'E' << B << 3 << true << "" << refuse << refreshed;
    QTest::newRow("E refreshed, one row") << 'E' << B << 1 << true << "" << go << "";
    // Each row also sets the conditions that later checks test. Here the line is started, has no
    // technician and is untimed, yet the no-technician-needed message wins. The rows thus fix the
    // order: need, started, technician, timed.
    QTest::newRow("E no technician needed") << 'E' << B << 3 << false << "isNeedWaiter=n;WaiterQiZhongFlag=y;WaiterCode=;isTime=n"
                                            << refuse << "所选项目不需要技师,不能操作!";
    QTest::newRow("E started") << 'E' << B << 3 << false << "WaiterQiZhongFlag=y;WaiterCode=;isTime=n" << refuse
                               << "所选项目已起钟,不能操作!";
    QTest::newRow("E no technician") << 'E' << B << 3 << false << "WaiterCode=;isTime=n" << refuse
                                     << "所选项目还没指定技师,不能起钟!";
    QTest::newRow("E untimed") << 'E' << B << 3 << false << "isTime=n" << refuse << "所选项目不需计时,不能操作!";
    QTest::newRow("E goes") << 'E' << B << 3 << false << "" << go << "";

    // Change start.
    QTest::newRow("F alerted") << 'F' << C << 2 << false << "" << refuse << "已到钟提醒过,不能改起钟!";
    QTest::newRow("F time up") << 'F' << D << 2 << false << "" << refuse << "已到钟,不能改起钟!";
    // For changing the start the order is need, technician, ended (Status 2), then timed. A line
    // that has already started may still have its start changed.
    QTest::newRow("F no technician needed") << 'F' << B << 3 << false << "isNeedWaiter=n;WaiterCode=;Status=2;isTime=n"
                                            << refuse << "所选项目不需要技师,不能操作!";
    QTest::newRow("F no technician") << 'F' << B << 3 << false << "WaiterCode=;Status=2;isTime=n" << refuse
                                     << "所选项目还没指定技师,不能操作!";
    QTest::newRow("F ended") << 'F' << B << 3 << false << "Status=2;isTime=n" << refuse << "所选项目落钟,不能操作!";
    QTest::newRow("F untimed") << 'F' << B << 3 << false << "isTime=n" << refuse << "所选项目不需计时,不能操作!";
    QTest::newRow("F goes on a started line") << 'F' << B << 3 << false << "WaiterQiZhongFlag=y" << go << "";

    // End clock.
    QTest::newRow("G empty list") << 'G' << D << 0 << false << "" << nothing << "";
    QTest::newRow("G refreshed") << 'G' << D << 2 << true << "" << refuse << refreshed;
    QTest::newRow("G no technician") << 'G' << B << 3 << false << "WaiterCode=" << refuse << "所选项目还没指定技师,不能操作!";
    QTest::newRow("G not started") << 'G' << B << 3 << false << "" << refuse << "所选项目还没起钟,不能操作!";
    QTest::newRow("G goes") << 'G' << C << 3 << false << "WaiterQiZhongFlag=y" << go << "";

    // Add clock: its own refusals first, then the selected line even in a
    // list of one row.
    QTest::newRow("H not started") << 'H' << B << 1 << true << "isNeedWaiter=n;isCheckOut=y;NowShift=轮钟加钟" << refuse
                                   << "所选项目没起钟,请先起钟";
    QTest::newRow("H no technician needed") << 'H' << B << 1 << true
                                            << "WaiterQiZhongFlag=y;isNeedWaiter=n;isCheckOut=y;NowShift=轮钟加钟" << refuse
                                            << "所选项目不需要技师,不能加钟";
    QTest::newRow("H settled") << 'H' << B << 1 << true << "WaiterQiZhongFlag=y;isCheckOut=y;NowShift=轮钟加钟" << refuse
                               << "所选项目已结帐,不能加钟";
    // A line whose NowShift is already any of the five add-clock kinds is refused. A new add-clock
    // has to start from the original line.
    for (const char *kind : {"轮钟加钟", "跳牌加钟", "留牌加钟", "点钟加钟", "Call钟加钟"})
        QTest::newRow(qPrintable(QStringLiteral("H on %1").arg(QString::fromUtf8(kind))))
            << 'H' << B << 1 << true << QStringLiteral("WaiterQiZhongFlag=y;NowShift=%1").arg(QString::fromUtf8(kind))
            << refuse << "所选项目已是技师加钟上钟,请选原始项目加钟";
    // Unlike starting the clock, adding a clock applies the refresh check even in a one-row list.
    QTest::newRow("H refreshed, one row") << 'H' << D << 1 << true << "WaiterQiZhongFlag=y" << refuse << refreshed;
    QTest::newRow("H goes") << 'H' << D << 1 << false << "WaiterQiZhongFlag=y" << go << "";

    // Technician, item, kind, slip, transfer.
    QTest::newRow("I alerted") << 'I' << C << 1 << false << "" << refuse << "已到钟提醒过,不能换技师!";
    QTest::newRow("I time up") << 'I' << D << 1 << false << "" << refuse << "已到钟,不能换技师!";
    // Changing the technician goes on for a line with no technician, as long as the list is the
    // before-alert one.
    QTest::newRow("I goes without technician") << 'I' << B << 3 << false << "WaiterCode=" << go << "";
    QTest::newRow("P alerted") << 'P' << C << 1 << false << "" << refuse << "已提醒,不能换项目!";
    QTest::newRow("P time up") << 'P' << D << 1 << false << "" << refuse << "已到钟,不能换项目!";
    // For changing the item, a moved selection is refused as refreshed before the settled check is
    // reached.
    QTest::newRow("P refreshed before settled") << 'P' << B << 3 << true << "isCheckOut=y" << refuse << refreshed;
    QTest::newRow("P settled") << 'P' << B << 3 << false << "isCheckOut=y" << refuse << "所选项目已经结帐,不能操作!";
    QTest::newRow("K no technician") << 'K' << C << 2 << false << "WaiterCode=" << refuse << "所选项目还没指定技师,不能操作!";
    QTest::newRow("L no technician") << 'L' << D << 2 << false << "WaiterCode=" << refuse << "所选项目还没指定技师,不能操作!";
    QTest::newRow("L goes") << 'L' << D << 2 << false << "" << go << "";
    QTest::newRow("Z settled") << 'Z' << D << 2 << false << "isCheckOut=y" << refuse << "所选项目已经结帐,不能转牌!";
    QTest::newRow("Z empty") << 'Z' << D << 0 << false << "" << nothing << "";

    // Cancel: only the before-alert list, even when the other is empty;
    // settled before the refresh check.
    QTest::newRow("O alerted empty") << 'O' << C << 0 << false << "" << refuse << "只有提醒前的项目才能取消!";
    QTest::newRow("O time up") << 'O' << D << 2 << false << "" << refuse << "只有提醒前的项目才能取消!";
    QTest::newRow("O settled, moved") << 'O' << B << 3 << true << "isCheckOut=y" << refuse << "所选项目已经结帐,钟房不能取消!";
    QTest::newRow("O refreshed") << 'O' << B << 3 << true << "" << refuse << refreshed;
    QTest::newRow("O goes") << 'O' << B << 3 << false << "" << go << "";

    // The actions without a line never refuse here.
    for (char k : {'M', 'S', 'T', '+'})
        QTest::newRow(qPrintable(QStringLiteral("%1 on an empty list").arg(QLatin1Char(k)))) << k << D << 0 << true << ""
                                                                                           << go << "";
}

void TestClockRoom::refusals()
{
    QFETCH(char, key);
    QFETCH(ClockRoomList, list);
    QFETCH(int, rows);
    QFETCH(bool, moved);
    QFETCH(QString, change);
    QFETCH(int, kind);
    QFETCH(QString, message);
    orders::OrderLine l = sentLine();
    // Only the first '=' splits a pair: section(…, 1) keeps everything after it as the value, and
    // SkipEmptyParts ignores a trailing ';'.
    for (const QString &pair : change.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString column = pair.section(QLatin1Char('='), 0, 0);
        const QString value = pair.section(QLatin1Char('='), 1);
        QString *field = column == QLatin1String("isNeedWaiter")        ? &l.isNeedWaiter
                         : column == QLatin1String("WaiterQiZhongFlag") ? &l.WaiterQiZhongFlag
                         : column == QLatin1String("WaiterCode")        ? &l.WaiterCode
                         : column == QLatin1String("isTime")            ? &l.isTime
                         : column == QLatin1String("Status")            ? &l.Status
                         : column == QLatin1String("isCheckOut")        ? &l.isCheckOut
                         : column == QLatin1String("NowShift")          ? &l.NowShift
                                                                        : nullptr;
        // An unknown column fails the row with its name. QVERIFY2 returns on failure, so the null
        // pointer is never written through.
        QVERIFY2(field, qPrintable(column));
        *field = value;
    }
    ClockRoomSelection sel = selected(list, rows);
    // Changing only selectedKey makes the current row (L1) differ from the selected one (L2),
    // which is what the refresh checks look at.
    if (moved)
        sel.selectedKey = QStringLiteral("L2");
    const ClockRoomVerdict v = checkClockRoomAction(key, sel, l);
    QCOMPARE(int(v.kind), kind);
    QCOMPARE(v.message, message);
}

void TestClockRoom::timeUpListLetters()
{
    // A started, sent line on the time-up list: G, H, K, L and Z go on; E,
    // F, I, P and O refuse.
    orders::OrderLine l = sentLine();
    l.WaiterQiZhongFlag = QStringLiteral("y");
    QStringList accepted;
    // Only keys for which worksOnLine holds are tried. On the time-up list every such key either
    // goes on or is refused, never Nothing, for this started line with a technician.
    for (char key : clockRoomKeys()) {
        if (!worksOnLine(key))
            continue;
        const ClockRoomVerdict v = checkClockRoomAction(key, selected(ClockRoomList::TimeUp, 2), l);
        if (v.goesOn())
            accepted << QString(QLatin1Char(key));
        else
            QCOMPARE(int(v.kind), int(ClockRoomVerdict::Refuse));
    }
    accepted.sort();
    QCOMPARE(accepted, (QStringList{"G", "H", "K", "L", "Z"}));
    // A line gone from the database counts as refreshed.
    QCOMPARE(checkClockRoomAction('G', selected(ClockRoomList::TimeUp, 2), std::nullopt).message, kTableRefreshed);
}

void TestClockRoom::rightsAndCaptions()
{
    // Besides the 14 key count, the asserted rights are 701 for E and P, 703 for M and 4 for '+'.
    // O, S, T and Z have right 0.
    QCOMPARE(clockRoomKeys().size(), 14);
    QCOMPARE(clockRoomRight('E'), 701);
    QCOMPARE(clockRoomRight('P'), 701);
    QCOMPARE(clockRoomRight('M'), 703);
    QCOMPARE(clockRoomRight('+'), 4);
    for (char k : {'O', 'S', 'T', 'Z'})
        QCOMPARE(clockRoomRight(k), 0);
    // The no-right wording differs between keys, so each key's message is checked on its own.
    QCOMPARE(noRightMessage('I'), QStringLiteral("没有权限,请与系统管理员联系!"));
    QCOMPARE(noRightMessage('G'), QStringLiteral("没有权限!请与系统管理员联系!"));
    // Captions put the key in brackets ahead of the action's text.
    QCOMPARE(clockRoomCaption('+'), QStringLiteral("[+] 下单派工"));
    QCOMPARE(clockRoomCaption('T'), QStringLiteral("[T] 技师业绩分析"));
}

// ---- cancel ----

void TestClockRoom::cancelMatrix_data()
{
    QTest::addColumn<int>("minutes");        // since the start
    QTest::addColumn<bool>("startedLine");
    QTest::addColumn<QString>("audit");      // isItemCancelAudit
    QTest::addColumn<QString>("cancel");     // isItemCancel
    QTest::addColumn<QString>("norAudit");   // the operator's isNorAudit
    QTest::addColumn<bool>("askReason");
    QTest::addColumn<bool>("supervisor");
    // GCancelItemMinute 5: 3 minutes after the start is free, 6 is not.
    QTest::newRow("3 min free") << 3 << true << "n" << "y" << "n" << false << false;
    QTest::newRow("3 min free, reason asked") << 3 << true << "y" << "y" << "n" << true << false;
    QTest::newRow("6 min supervisor") << 6 << true << "n" << "y" << "n" << false << true;
    QTest::newRow("5 min supervisor") << 5 << true << "n" << "y" << "n" << false << true;
    // A line that never started needs no supervisor even 60 minutes on.
    QTest::newRow("unstarted always free") << 60 << false << "n" << "y" << "n" << false << false;
    // The six rows of the authorisation table, outside the free minutes.
    QTest::newRow("y y not y") << 6 << true << "y" << "y" << "n" << true << true;
    QTest::newRow("y y y") << 6 << true << "y" << "y" << "y" << true << false;
    QTest::newRow("y n any") << 6 << true << "y" << "n" << "n" << true << false;
    QTest::newRow("n y not y") << 6 << true << "n" << "y" << "n" << false << true;
    QTest::newRow("n y y") << 6 << true << "n" << "y" << "y" << false << false;
    QTest::newRow("n n any") << 6 << true << "n" << "n" << "n" << false << false;
    // Single-line authorisers cancel their own lines too.
    QTest::newRow("n y s") << 6 << true << "n" << "y" << "s" << false << false;
}

void TestClockRoom::cancelMatrix()
{
    QFETCH(int, minutes);
    QFETCH(bool, startedLine);
    QFETCH(QString, audit);
    QFETCH(QString, cancel);
    QFETCH(QString, norAudit);
    QFETCH(bool, askReason);
    QFETCH(bool, supervisor);

    // Through the settings rows and the session, as the console reads them.
    ChoiceDesk d;
    // The rules are written into the settings tables and read back through a logged-in session, so
    // CancelRules::read is tested together with cancelRoute.
    d.setRules({{QStringLiteral("isItemCancel"), cancel}, {QStringLiteral("isItemCancelAudit"), audit}});
    d.db().exec(QStringLiteral("UPDATE sys_system SET GCancelItemMinute = 5 WHERE MokuanID = 'SN'"));
    d.db().exec(QStringLiteral("UPDATE Sys_Account SET isNorAudit = ? WHERE EmployeSN = '002'"), {norAudit});
    // The login must come after the Sys_Account update, so that the session carries the operator's
    // new isNorAudit.
    d.ws.loginAs(QStringLiteral("002"));
    const CancelRules rules = CancelRules::read(d.ws.db(), d.ws.ctx->session);
    QCOMPARE(rules.GCancelItemMinute, 5);

    orders::OrderLine l = sentLine();
    l.WaiterQiZhongFlag = startedLine ? QStringLiteral("y") : QStringLiteral("n");
    // minutes is the time since the line's start, supplied by the caller rather than taken from
    // the clock.
    const CancelRoute route = cancelRoute(l, rules, minutes);
    QCOMPARE(route.askReason, askReason);
    QCOMPARE(route.supervisor, supervisor);
}

void TestClockRoom::cancelWritesLine()
{
    ChoiceDesk d;
    // 101 serving the started foot line; a minute later it is cancelled.
    orders::OrderLine l = d.footLine();
    l.WaiterCode = QStringLiteral("101");
    l.NowShift = QStringLiteral("轮钟");
    l.WaiterQiZhongFlag = QStringLiteral("y");
    l.SvrStartTime = QStringLiteral("10:00");
    l.SvrEndTime = QStringLiteral("11:00");
    // The line is written back to the database and the technician is set serving, so the cancel
    // has both a row and a plate to change.
    orders::updateOrderLine(d.db(), l);
    d.setStatus(d.sample.footQueue, QStringLiteral("101"), WaiterSvrStatus::ServingInTurn, QStringLiteral("轮钟"));
    // The fixture clock is fixed at 10:03, which the cancel writes as both the end time and
    // BuyDishTime.
    d.ws.clock.set(at(kToday, QStringLiteral("10:03")));

    // The cancel marks the line ended and cancelled, records the supervisor and reason from its
    // arguments, stamps the workstation name, and sets technician 101 back to idle.
    QVERIFY(cancelClockRoomLine(d.db(), d.ws.clock, kToday, l.BuyItemLsh, QStringLiteral("周主管"),
                                QStringLiteral("客人不要了"), QStringLiteral("TESTPC")));
    const orders::OrderLine c = *orders::readOrderLine(d.db(), l.BuyItemLsh);
    QCOMPARE(c.Status, QStringLiteral("2"));
    QCOMPARE(c.isCancel, QStringLiteral("y"));
    QCOMPARE(c.SvrEndTime, QStringLiteral("10:03"));
    QCOMPARE(c.BuyDishTime, QStringLiteral("10:03"));
    QCOMPARE(c.KeyAuditOperator, QStringLiteral("周主管"));
    QCOMPARE(c.KeyAuditMemo, QStringLiteral("客人不要了"));
    QCOMPARE(c.Memo, QStringLiteral("取消"));
    QCOMPARE(c.isReBuyItem, QStringLiteral("0"));
    QCOMPARE(c.CurPosName, QStringLiteral("TESTPC"));
    QCOMPARE(d.status(d.sample.footQueue, QStringLiteral("101")), WaiterSvrStatus::Idle);

    // A second cancel (another workstation) writes nothing.
    d.setStatus(d.sample.footQueue, QStringLiteral("101"), WaiterSvrStatus::ServingInTurn, QStringLiteral("轮钟"));
    // A line that is already cancelled returns false. The first supervisor stays on the row and
    // the plate keeps its status.
    QVERIFY(!cancelClockRoomLine(d.db(), d.ws.clock, kToday, l.BuyItemLsh, QStringLiteral("别人"), QStringLiteral("x"),
                                 QStringLiteral("OTHER")));
    QCOMPARE(lineValue(d.db(), l.BuyItemLsh, QStringLiteral("KeyAuditOperator")), QStringLiteral("周主管"));
    QCOMPARE(d.status(d.sample.footQueue, QStringLiteral("101")), WaiterSvrStatus::ServingInTurn);
}

void TestClockRoom::addClockLineValues()
{
    ChoiceDesk d;
    orders::OrderLine p = d.footLine();
    p.WaiterCode = QStringLiteral("103");
    p.WaiterName = QStringLiteral("张伟");
    p.NowShift = QStringLiteral("留牌");
    p.OldShift = QStringLiteral("场内留牌");
    p.WaiterQiZhongFlag = QStringLiteral("y");
    p.SvrStartTime = QStringLiteral("09:00");
    p.SvrEndTime = QStringLiteral("10:00");
    p.Memo = QStringLiteral("熟客");
    p.RoomID = QStringLiteral("A区");
    p.isNeedRoom = QStringLiteral("n");
    p.IsMarketPrice = QStringLiteral("n");
    p.WaiterBanCiID = QStringLiteral("JS01");
    p.HotelID = QStringLiteral("01");
    p.isCanGive = QStringLiteral("y");
    orders::OrderPlace place;
    place.KTSN = place.YKSN = p.KTSN;
    // The place's RoomDetailSN differs from the parent's, so the assertion below can tell that the
    // room detail comes from the extended line, not the place.
    place.RoomDetailSN = QStringLiteral("OTHER");
    place.CurPosName = QStringLiteral("TESTPC");
    place.ShiftName = QStringLiteral("早班");
    place.OperatorCode = QStringLiteral("002");
    place.OperatorName = QStringLiteral("收银员");
    place.BusinessDate = kToday;
    place.handStatus = QStringLiteral("3");
    place.now = at(kToday, QStringLiteral("10:20"));
    const orders::ServiceItem item = *orders::loadServiceItem(d.db(), d.sample.footItem);
    // addClockLine builds the new line from place, parent and item, and applyClockRoomAddClock
    // then adjusts it for the clock room. The order matters because the second call overwrites
    // fields the first one set.
    orders::OrderLine l = orders::addClockLine(place, p, item, false);
    applyClockRoomAddClock(l, p, place);
    // Both shift names of the parent gain the same add-clock suffix.
    QCOMPARE(l.NowShift, QStringLiteral("留牌加钟"));
    QCOMPARE(l.OldShift, QStringLiteral("场内留牌加钟"));
    QCOMPARE(l.ParentBuyItemSN, p.BuyItemLsh);
    // The extension is dispatched and started at the parent's 10:00 end, not at the 10:20 clock.
    // It has no end time yet.
    QCOMPARE(l.WaiterPzTime, QStringLiteral("10:00"));
    QCOMPARE(l.SvrStartTime, QStringLiteral("10:00"));
    QCOMPARE(l.SvrEndTime, QString());
    QCOMPARE(l.TimeMuch, 30); // AddClockMinute
    QCOMPARE(l.Price, Money::fromYuan(49)); // JzPrice
    // Copied from the extended line.
    QCOMPARE(l.RoomDetailSN, p.RoomDetailSN);
    QCOMPARE(l.RoomID, QStringLiteral("A区"));
    QCOMPARE(l.isNeedRoom, QStringLiteral("n"));
    QCOMPARE(l.IsMarketPrice, QStringLiteral("n"));
    QCOMPARE(l.isCanGive, QStringLiteral("y"));
    QCOMPARE(l.WaiterCode, QStringLiteral("103"));
    QCOMPARE(l.WaiterGroupID, d.sample.footQueue);
    // The console's own.
    QCOMPARE(l.WaiterBanCiID, QString());
    QCOMPARE(l.Memo, QString());
    QCOMPARE(l.isReBuyItem, QStringLiteral("0"));
    // The place supplies the shift name, workstation, operator, dates and the 10:20 order time.
    QCOMPARE(l.RiceMarketName, QStringLiteral("早班"));
    QCOMPARE(l.CurPosName, QStringLiteral("TESTPC"));
    QCOMPARE(l.Operator, QStringLiteral("收银员"));
    QCOMPARE(l.AdminCode, QStringLiteral("002"));
    QCOMPARE(l.BuyDishDate, kToday);
    QCOMPARE(l.BuyDishTime, QStringLiteral("10:20"));
    QCOMPARE(l.BusinessDate, kToday);
    QCOMPARE(l.Status, QStringLiteral("1"));
    QCOMPARE(l.UnitID, QStringLiteral("钟"));
    QCOMPARE(l.DishTypeFlag, QStringLiteral("NOR"));
    QCOMPARE(l.MokuanID, QStringLiteral("SN"));
    QCOMPARE(l.isWithOut, QStringLiteral("2"));
    QCOMPARE(l.Number, 1.0);
    QCOMPARE(l.isZFInform, QStringLiteral("y"));
    // The new line is started at once and not yet alerted.
    QCOMPARE(l.WaiterQiZhongFlag, QStringLiteral("y"));
    QCOMPARE(l.isPopAlertFlg, QStringLiteral("n"));
    QCOMPARE(l.isInphase, QStringLiteral("n"));

    // An untimed extended line gives no length and no start.
    p.isTime = QStringLiteral("n");
    orders::OrderLine u = orders::addClockLine(place, p, item, false);
    applyClockRoomAddClock(u, p, place);
    QCOMPARE(u.TimeMuch, 0);
    QCOMPARE(u.SvrStartTime, QString());
    QCOMPARE(u.WaiterPzTime, QString());
}

QTEST_GUILESS_MAIN(TestClockRoom)
#include "tst_clockroom.moc"
