// The time helpers: "HH:mm" checks and minute arithmetic, without a database.
#include "core/BusinessDate.h"
#include "core/Clock.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using namespace lumba;

class TestTimeHelpers : public QObject
{
    Q_OBJECT
private slots:
    void isValidHHMM_data();
    void isValidHHMM();
    void hhmmToMinutes_data();
    void hhmmToMinutes();
    void hhmmToMinutesRefusesNonNumbers();
    void minutesBetween_data();
    void minutesBetween();
    void minutesSince_data();
    void minutesSince();
    void businessDateOf_data();
    void businessDateOf();
    void delayHandlesEvents();
    void setLocalClockMovesTheClockService();
};

// Rows fix the accepted shape: two digits, a colon and two digits, with hours 00–23 and minutes
// 00–59. Empty or blank text counts as valid and trailing blanks are allowed, but a leading blank,
// a one-digit hour, a third minute digit or full-width digits are refused.
void TestTimeHelpers::isValidHHMM_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("blanks only") << QStringLiteral("   ") << true;
    QTest::newRow("00:00") << QStringLiteral("00:00") << true;
    QTest::newRow("23:59") << QStringLiteral("23:59") << true;
    QTest::newRow("trailing blanks") << QStringLiteral("08:30  ") << true;
    QTest::newRow("24:00") << QStringLiteral("24:00") << false;
    QTest::newRow("12:60") << QStringLiteral("12:60") << false;
    QTest::newRow("1230") << QStringLiteral("1230") << false;
    QTest::newRow("12.30") << QStringLiteral("12.30") << false;
    QTest::newRow("leading blank") << QStringLiteral(" 12:30") << false;
    QTest::newRow("1::45") << QStringLiteral("1::45") << false;
    QTest::newRow("6:00") << QStringLiteral("6:00") << false;
    QTest::newRow("12:3a") << QStringLiteral("12:3a") << false;
    QTest::newRow("full-width digits") << QStringLiteral("１２:３０") << false;
    QTest::newRow("too long") << QStringLiteral("12:300") << false;
}

void TestTimeHelpers::isValidHHMM()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(IsValidHHMM(text), valid);
}

// The result is hours times 60 plus minutes, so "06:30" gives 6*60+30 = 390 and "23:59" gives
// 1439; empty or blank text gives 0 rather than an error.
void TestTimeHelpers::hhmmToMinutes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("minutes");
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("blank") << QStringLiteral("  ") << 0;
    QTest::newRow("midnight") << QStringLiteral("00:00") << 0;
    QTest::newRow("morning") << QStringLiteral("06:30") << 390;
    QTest::newRow("last minute") << QStringLiteral("23:59") << 1439;
}

void TestTimeHelpers::hhmmToMinutes()
{
    QFETCH(QString, text);
    QFETCH(int, minutes);
    QCOMPARE(HHMMToMinutes(text), minutes);
}

// Unlike blank text, text that is present but not numeric must throw ConversionError; "1::45" must
// be refused here just as the shape check refuses it.
void TestTimeHelpers::hhmmToMinutesRefusesNonNumbers()
{
    QVERIFY_THROWS_EXCEPTION(ConversionError, HHMMToMinutes(QStringLiteral("ab:cd")));
    QVERIFY_THROWS_EXCEPTION(ConversionError, HHMMToMinutes(QStringLiteral("1::45")));
}

// The end is taken as later than the start, so an end earlier on the clock wraps past midnight:
// 23:30 is 1410 and 00:30 is 30, so 30 - 1410 + 1440 = 60. Unreadable or empty input yields 0
// instead of throwing.
void TestTimeHelpers::minutesBetween_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<double>("minutes");
    QTest::newRow("same day") << QStringLiteral("08:00") << QStringLiteral("09:45") << 105.0;
    QTest::newRow("over midnight") << QStringLiteral("23:30") << QStringLiteral("00:30") << 60.0;
    QTest::newRow("equal gives 0") << QStringLiteral("08:00") << QStringLiteral("08:00") << 0.0;
    QTest::newRow("not a number") << QStringLiteral("xx:00") << QStringLiteral("08:00") << 0.0;
    QTest::newRow("empty end") << QStringLiteral("08:00") << QString() << 0.0;
}

void TestTimeHelpers::minutesBetween()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(double, minutes);
    QCOMPARE(MinutesBetween(start, end), minutes);
}

// The rows expect minutes from a stored date and time up to the clock's now, across day
// boundaries. At 2024-03-06 00:10, the previous day's 23:50 is 20 minutes back and 2024-03-04
// 00:10 is 2 × 1440 = 2880. An impossible date or a non-numeric time gives 0.
void TestTimeHelpers::minutesSince_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<double>("minutes");
    const QDateTime tenPast(QDate(2024, 3, 6), QTime(0, 10));
    QTest::newRow("yesterday 23:50 at 00:10") << tenPast << QStringLiteral("2024-03-05") << QStringLiteral("23:50") << 20.0;
    QTest::newRow("today") << QDateTime(QDate(2024, 3, 6), QTime(14, 0)) << QStringLiteral("2024-03-06")
                           << QStringLiteral("12:30") << 90.0;
    QTest::newRow("two days back") << tenPast << QStringLiteral("2024-03-04") << QStringLiteral("00:10") << 2880.0;
    QTest::newRow("bad date") << tenPast << QStringLiteral("2024-13-40") << QStringLiteral("12:00") << 0.0;
    QTest::newRow("bad time") << tenPast << QStringLiteral("2024-03-05") << QStringLiteral("ab:cd") << 0.0;
}

void TestTimeHelpers::minutesSince()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(double, minutes);
    // FixedClock pins now, so the expected minutes do not depend on when the test runs.
    FixedClock clock(now);
    QCOMPARE(MinutesSince(clock, date, time), minutes);
}

// A business day begins at dayStart, so a moment before it belongs to the previous calendar date.
// 05:59 with "06:00" is still 2024-03-04, and 02:00 on 1 March 2024 falls on the leap day 29
// February. With "00:00" a moment keeps its own date. Blanks around a valid start are ignored, but
// " 6:00", a missing start or "25:00" give an empty string.
void TestTimeHelpers::businessDateOf_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("dayStart");
    QTest::addColumn<QString>("date");
    const QDate d(2024, 3, 5);
    QTest::newRow("05:59 is the day before") << QDateTime(d, QTime(5, 59)) << QStringLiteral("06:00") << QStringLiteral("2024-03-04");
    QTest::newRow("06:00 is the day") << QDateTime(d, QTime(6, 0)) << QStringLiteral("06:00") << QStringLiteral("2024-03-05");
    QTest::newRow("midnight") << QDateTime(d, QTime(0, 0)) << QStringLiteral("06:00") << QStringLiteral("2024-03-04");
    QTest::newRow("first of the month") << QDateTime(QDate(2024, 3, 1), QTime(2, 0)) << QStringLiteral("06:00")
                                        << QStringLiteral("2024-02-29");
    QTest::newRow("day start 00:00") << QDateTime(d, QTime(0, 0)) << QStringLiteral("00:00") << QStringLiteral("2024-03-05");
    QTest::newRow("blanks around") << QDateTime(d, QTime(5, 0)) << QStringLiteral(" 06:00 ") << QStringLiteral("2024-03-04");
    QTest::newRow("6:00 with a blank") << QDateTime(d, QTime(5, 0)) << QStringLiteral(" 6:00") << QString();
    QTest::newRow("no day start") << QDateTime(d, QTime(5, 0)) << QString() << QString();
    QTest::newRow("25:00") << QDateTime(d, QTime(5, 0)) << QStringLiteral("25:00") << QString();
}

void TestTimeHelpers::businessDateOf()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, dayStart);
    QFETCH(QString, date);
    QCOMPARE(BusinessDateOf(moment, dayStart), date);
}

// The zero-delay single shot can only fire if Delay lets events run while it waits; the elapsed
// check shows it still waits the full 30 ms.
void TestTimeHelpers::delayHandlesEvents()
{
    bool fired = false;
    QTimer::singleShot(0, this, [&fired] { fired = true; });
    QElapsedTimer t;
    t.start();
    Delay(30);
    QVERIFY(t.elapsed() >= 30);
    QVERIFY(fired); // the window events ran while waiting
}

// A ServerClock set three hours back must then report that time, with five seconds of slack for
// the run itself; a FixedClock must take the target exactly.
void TestTimeHelpers::setLocalClockMovesTheClockService()
{
    ServerClock clock;
    const QDateTime target = QDateTime::currentDateTime().addSecs(-3 * 3600);
    SetLocalClock(clock, target);
    QVERIFY(qAbs(clock.now().msecsTo(target)) < 5000);
    FixedClock fixed;
    SetLocalClock(fixed, target);
    QCOMPARE(fixed.now(), target);
}

QTEST_GUILESS_MAIN(TestTimeHelpers)
#include "tst_timehelpers.moc"
