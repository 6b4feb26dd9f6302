// The daily attendance below the screens: one employee's day as a table of
// cases (punches against the shift's windows, night shifts, rounding,
// leave, overtime, absence), the run over a range of days (what counts, who
// is computed, one row per employee and day also with two workstations at
// once, a fixed number of reads), and the three reports over the rows.
#include "core/Db.h"
#include "hr/AttendanceDay.h"
#include "hr/AttendanceReports.h"
#include "hr/AttendanceRun.h"
#include "tests/hr/DayAttendanceFixture.h"

#include <QTest>
#include <QThread>
#include <algorithm>

using namespace lumba;
using namespace lumba::hr;
using namespace lumba::test;

namespace {

// The day that every case of employeeDay is computed for, and the default day of the run tests;
// punchAt places each punch word relative to it, so the 7th is the day, the 8th is "+" and the 6th
// is "-".
const QDate kDay(2026, 12, 7);

// A shift from its periods: "08:00-12:00 13:00-17:00 -" (one word a
// period, "-" unused; a period's ends are both punched).
Shift shiftOf(const QString &periods, int minutes, bool pass = false)
{
    // Bc_no is always "T" and Bc_times is the shift's minutes, which cap the worked time and
    // divide it into a day's part. For example, 607 minutes against 720 gives 0.8431.
    Shift s;
    s.Bc_no = QStringLiteral("T");
    s.Bc_times = minutes;
    s.ispass = pass;
    const QStringList words = periods.split(QLatin1Char(' '));
    // At most three periods are read, one per word, and a shorter string leaves the missing
    // periods default-constructed, the same as "-".
    for (int k = 0; k < 3 && k < words.size(); ++k) {
        if (words[k] == QLatin1String("-"))
            continue;
        // "08:00-12:00" splits into its start and end; a word without a dash would leave ends[1]
        // out of range.
        const QStringList ends = words[k].split(QLatin1Char('-'));
        s.periods[k] = {ends[0], ends[1], true, true};
    }
    return s;
}

// "I_F_MAX I_B_MIN I_B_MAX O_F_MIN O_B_MAX O_F_MAX"; empty: the defaults.
AttendanceTolerances tolerancesOf(const QString &text)
{
    // The default-constructed rules row gives 15 5 5 5 15 5 in the order above, which is the
    // tolerance every case with an empty column runs with.
    if (text.isEmpty())
        return AttendanceRulesRow().tolerances;
    const QStringList n = text.split(QLatin1Char(' '));
    // Exactly six numbers are expected, in the order of the comment above; fewer words would index
    // past the list.
    return {n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt(), n[4].toInt(), n[5].toInt()};
}

// "08:05" on the day, "+06:05" the day after, "-23:59:45" the day before.
QString punchAt(const QString &word)
{
    // "+06:05" becomes "2026-12-08 06:05:00" and "-23:59:45" becomes "2026-12-06 23:59:45"; an
    // unsigned word stays on kDay.
    QDate d = kDay;
    QString t = word;
    if (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'))) {
        d = d.addDays(t.startsWith(QLatin1Char('+')) ? 1 : -1);
        t = t.mid(1);
    }
    // An "HH:mm" word gets ":00" seconds, so every punch reads "yyyy-MM-dd HH:mm:ss" and the
    // seconds-based rounding cases can give their own seconds.
    if (t.size() == 5)
        t += QStringLiteral(":00");
    return d.toString(QStringLiteral("yyyy-MM-dd ")) + t;
}

// The figures as one line: worked part and minutes, absence, leave and
// vacation (days, minutes), late and early (times, minutes), overtime of the
// three kinds, and the punches taken per period ("start-end", "-" for none).
QString shown(const DayFigures &f)
{
    // Both times empty shows "-", while a period with only one punch keeps its dash, e.g. "08:20-"
    // for a missing end or "-12:00" for a missing start.
    QStringList periods;
    for (int k = 0; k < 3; ++k)
        periods << (f.StartTime[k].isEmpty() && f.EndTime[k].isEmpty() ? QStringLiteral("-")
                                                                       : f.StartTime[k] + QLatin1Char('-') + f.EndTime[k]);
    // Money fields print with four places and minutes as whole numbers, so each expected string in
    // employeeDay_data compares every figure in one QCOMPARE.
    return QStringLiteral("work %1 %2m | absent %3 | leave %4 %5m | vac %6 %7m | late %8x %9m | early %10x %11m | ot %12 %13 %14 | %15")
        .arg(f.WorkDay.toString(4))
        .arg(f.WorkTime)
        .arg(f.KuanGongday.toString(4))
        .arg(f.QinJiaday.toString(4))
        .arg(f.QinJiaTime)
        .arg(f.XiuJiaday.toString(4))
        .arg(f.XiuJiaTime)
        .arg(f.ChiDaoTimes)
        .arg(f.ChiDaoMinute)
        .arg(f.ZhaoTuiTimes)
        .arg(f.ZhaoTuiMinute)
        .arg(f.Jbtime1)
        .arg(f.Jbtime2)
        .arg(f.Jbtime3)
        .arg(periods.join(QLatin1Char(' ')));
}

// A single run's rows, every column but the markers, by key.
QStringList dayRowsOf(Db &db)
{
    QStringList out;
    // Rows are ordered by employee and day, so two runs over the same days give lists that compare
    // element by element.
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT EmployeSN, KqDate, DepartmentSN, bc_no, WorkDay, WorkTime, "
                                                      "KuanGongday, QinJiaday, QinJiaTime, ChiDaoMinute, StartTime1, EndTime1, "
                                                      "StartTime3, EndTime3, HotelID FROM KQ_DayReportLog "
                                                      "ORDER BY EmployeSN, KqDate"))) {
        QStringList cells;
        for (int i = 0; i < r.count(); ++i)
            cells << (i == 4 || i == 6 || i == 7 ? Money::fromVariant(r.value(i)).toString(4) : r.value(i).toString());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// A run of the range again and again in a thread of its own, on its own
// connection: a second workstation.
class RunWriter : public QThread
{
public:
    // The filter and rounds are copied in, so the thread holds its own copies while the main
    // thread keeps its filter.
    RunWriter(const DbParams &params, QString name, AttendanceRunFilter filter, int rounds)
        : m_params(params), m_name(std::move(name)), m_filter(std::move(filter)), m_rounds(rounds)
    {
    }
    // Empty unless a run fails; it is written inside the thread and is only read after wait() has
    // returned.
    QString error;

protected:
    void run() override
    {
        try {
            // The connection is made inside run(), so it belongs to this thread; each writer gets
            // a distinct connection name.
            Db db(m_name);
            // A failed open ends the thread without any run; open is handed error to fill.
            if (!db.open(m_params, &error))
                return;
            // The same range is run many times, so the two threads' runs overlap often instead of
            // at most once.
            for (int round = 0; round < m_rounds; ++round)
                AttendanceRun(db, QStringLiteral("01")).run(m_filter);
        } catch (const DbError &e) {
            // The failing statement is kept with the message, so a conflict between the two
            // writers shows which SQL hit it.
            error = e.message() + QStringLiteral(" [") + e.sql() + QLatin1Char(']');
        }
    }

private:
    DbParams m_params;
    QString m_name;
    AttendanceRunFilter m_filter;
    int m_rounds;
};

} // namespace

// Qt Test runs every private slot as a test, and each slot whose name ends in _data feeds rows to
// the slot of the same name without the suffix.
class TestDayAttendance : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before every test function, so each of them first meets this database
    // requirement.
    void init() { LUMBA_REQUIRE_DB(); }

    // One employee's day, every column, case by case.
    void employeeDay_data()
    {
        // An empty string leaves in.shift unset; the case then runs as a day without a shift.
        QTest::addColumn<QString>("shift");      // periods, or empty for no shift
        QTest::addColumn<int>("minutes");        // Bc_times
        QTest::addColumn<bool>("pass");          // isPass
        QTest::addColumn<QString>("tolerances"); // empty: the defaults 15 5 5 5 15 5
        QTest::addColumn<QStringList>("punches");
        QTest::addColumn<QStringList>("hand");   // approved hand punches, as punches
        // state "0" with "-" times is a whole day, and state "1" with times is an hour bill; isXiu
        // "y" or "Y" counts as vacation and "n" as leave.
        QTest::addColumn<QStringList>("leaves"); // "state start end isXiu"
        // Each entry is "kind start end"; three kinds land in Jbtime1, Jbtime2 and Jbtime3, and
        // any other kind is dropped.
        QTest::addColumn<QStringList>("overtime");
        QTest::addColumn<QString>("expected");
        // These are period strings for shiftOf; the night period crosses midnight, and its end is
        // read on the next day.
        const QString morning = QStringLiteral("08:00-12:00 - -");
        const QString day = QStringLiteral("08:00-12:00 13:00-17:00 -");
        const QString night = QStringLiteral("- - 20:00-06:00");
        const QStringList none;
        const QString t = QStringLiteral("15 30 5 30 15 5"); // late and early beyond 5 minutes, accepted up to 30

        // The start is 5 minutes late, which is within the default of 5, so 08:05 is accepted
        // without counting as late. 235 of 240 minutes gives 0.9792 worked, and absence is the
        // rest, 0.0208.
        QTest::newRow("5 minutes after the start: accepted, not late")
            << morning << 240 << false << "" << QStringList{"08:05", "12:00"} << none << none << none
            << "work 0.9792 235m | absent 0.0208 | leave 0.0000 0m | vac 0.0000 0m | late 0x 0m | early 0x 0m | ot 0 0 0 | 08:05-12:00 - -";
        // At 6 minutes, 08:06 falls outside the start window, so the period has no start. With one
        // end missing the period counts zero minutes and the whole day is absent.
        QTest::newRow("6 minutes after: no start punch, nothing worked")
            << morning << 240 << false << "" << QStringList{"08:06", "12:00"} << none << none << none
            << "work 0.0000 0m | absent 1.0000 | leave 0.0000 0m | vac 0.0000 0m | late 0x 0m | early 0x 0m | ot 0 0 0 | -12:00 - -";
        // With the wider tolerances, 08:20 is a start and is counted late once, for 20 minutes.
        // 220 of 240 minutes gives 0.9167.
        QTest::newRow("20 minutes late within 30: late once")
            << morning << 240 << false << t << QStringList{"08:20", "12:00"} << none << none << none
            << "work 0.9167 220m | absent 0.0833 | leave 0.0000 0m | vac 0.0000 0m | late 1x 20m | early 0x 0m | ot 0 0 0 | 08:20-12:00 - -";
        // Worked time runs from punch to punch, so 07:50 to 11:40 is 230 minutes, or 0.9583.
        // Leaving 20 minutes before 12:00 counts early once.
        QTest::newRow("20 minutes early within 30: early once")
            << morning << 240 << false << t << QStringList{"07:50", "11:40"} << none << none << none
            << "work 0.9583 230m | absent 0.0417 | leave 0.0000 0m | vac 0.0000 0m | late 0x 0m | early 1x 20m | ot 0 0 0 | 07:50-11:40 - -";
        // One 12:00 punch serves both the end of period one and the start of period two. 242 plus
        // 243 minutes is 485, which is capped at the shift's 480.
        QTest::newRow("12:00 ends period one and starts period two")
            << "08:00-12:00 12:00-16:00 -" << 480 << false << "" << QStringList{"07:58", "12:00", "16:03"} << none << none
            << none
            << "work 1.0000 480m | absent 0.0000 | leave 0.0000 0m | vac 0.0000 0m | late 0x 0m | early 0x 0m | ot 0 0 0 | 07:58-12:00 12:00-16:03 -";
        // 07:50 and 12:01 are taken and 07:59 and 12:10 are ignored. The 251-minute span is capped
        // at 240.
        QTest::newRow("the first punch in a window wins")
            << morning << 240 << false << "" << QStringList{"07:50", "07:59", "12:01", "12:10"} << none << none << none
            << "work 1.0000 240m | absent 0.0000 | leave 0.0000 0m | vac 0.0000 0m | late 0x 0m | early 0x 0m | ot 0 0 0 | 07:50-12:01 - -";
        // The late start is still counted, 1 time and 20 minutes, even though the lack of an end
        // leaves zero worked minutes.
        QTest::newRow("a missing end: late counted, nothing worked")
            << morning << 240 << false << t << QStringList{"08:20"} << none << none << none
            << "work 0.0000 0m | absent 1.0000 | leave 0.0000 0m | vac 0.0000 0m | late 1x 20m | early 0x 0m | ot 0 0 0 | 08:20- - -";
        // 19:58 to 06:05 the next morning is 607 minutes. Against 720, that gives 0.8431 worked
        // and 0.1569 absent.
        QTest::newRow("night shift by its times: 607 minutes")
            << night << 720 << false << "" << QStringList{"19:58", "+06:05"} << none << none << none
            << "work 0.8431 607m | absent 0.1569 | leave 0.0000 0m | vac 0.0000 0m | late 0x 0m | early 0x 0m | ot 0 0 0 | - - 19:58-06:05";
        // The same 607 minutes is capped at Bc_times 600, giving a full day. The later +06:10
        // punch is not used as the end.
        QTest::newRow("night shift capped at its minutes")
            << night << 600 << true << "" << QStringList{"19:58", "+06:05", "+06:10"} << none << none << none
            << "work 1.0000 600m | absent 0.0000 | leave 0.0000 0m | vac 0.0000 0m | late 0x 0m | early 0x 0m | ot 0 0 0 | - - 19:58-06:05";
        // The 05:58 punch on the day itself ends the period, giving 19:58 to 05:58, or 600
        // minutes. Against 720 that is 0.8333, and the next morning's +06:05 is not used.
        QTest::newRow("the previous night's 05:58 ends the night")
            << night << 720 << true << "" << QStringList{"05:58", "19:58", "+06:05"} << none << none << none
            << "work 0.8333 600m | absent 0.1667 | leave 0.0000 0m | vac 0.0000 0m | late 0x 0m | early 0x 0m | ot 0 0 0 | - - 19:58-05:58";
        // A hand punch dated the next morning ends the night period. 20:00 to 06:00 is exactly the
        // shift's 600 minutes.
        QTest::newRow("night shift: the next morning's hand punch")
            << night << 600 << true << "" << QStringList{"20:00"} << QStringList{"+06:00"} << none << none
            << "work 1.0000 600m | absent 0.0000 | leave 0.0000 0m | vac 0.0000 0m | late 0x 0m | early 0x 0m | ot 0 0 0 | - - 20:00-06:00";
        // On a day shift, neither the next day's machine punch nor its hand punch ends the period,
        // so it lacks an end and counts nothing.
        QTest::newRow("day shift: the next day's punches do not count")
            << morning << 240 << false << "" << QStringList{"08:00", "+12:00"} << QStringList{"+12:00"} << none << none
            << "work 0.0000 0m | absent 1.0000 | leave 0.0000 0m | vac 0.0000 0m | late 0x 0m | early 0x 0m | ot 0 0 0 | 08:00- - -";
        // 00:00:10 reads as 00:00 and is dropped, so the period has only its 08:00 end.
        QTest::newRow("00:00 is no punch")
            << "00:00-08:00 - -" << 480 << false << "" << QStringList{"00:00:10", "08:00"} << none << none << none
            << "work 0.0000 0m | absent 1.0000 | leave 0.0000 0m | vac 0.0000 0m | late 0x 0m | early 0x 0m | ot 0 0 0 | -08:00 - -";
        // Seconds of 30 or more round up, so 08:29:30 becomes 08:30. That gives exactly 240
        // minutes.
        QTest::newRow("08:29:30 reads 08:30")
            << "08:30-12:30 - -" << 240 << false << "" << QStringList{"08:29:30", "12:30"} << none << none << none
            << "work 1.0000 240m | absent 0.0000 | leave 0.0000 0m | vac 0.0000 0m | late 0x 0m | early 0x 0m | ot 0 0 0 | 08:30-12:30 - -";
        // Seconds of 29 or less round down, so the span is 241 minutes. Bc_times is 480 here so
        // the extra minute is not capped: 241/480 = 0.5021.
        QTest::newRow("08:29:29 reads 08:29")
            << "08:30-12:30 - -" << 480 << false << "" << QStringList{"08:29:29", "12:30"} << none << none << none
            << "work 0.5021 241m | absent 0.4979 | leave 0.0000 0m | vac 0.0000 0m | late 0x 0m | early 0x 0m | ot 0 0 0 | 08:29-12:30 - -";
        // kDay's own 23:59:45 moves to the 8th and leaves the period without an end. The previous
        // evening's 23:59:45 does not become a punch of kDay either.
        QTest::newRow("23:59:45 belongs to the next day")
            << "16:00-23:59 - -" << 480 << false << "" << QStringList{"-23:59:45", "16:00", "23:59:45"} << none << none << none
            << "work 0.0000 0m | absent 1.0000 | leave 0.0000 0m | vac 0.0000 0m | late 0x 0m | early 0x 0m | ot 0 0 0 | 16:00- - -";
        // 23:59:20 stays at 23:59, so 16:00 to 23:59 is 479 of 480 minutes, or 0.9979.
        QTest::newRow("23:59:20 stays on the day")
            << "16:00-23:59 - -" << 480 << false << "" << QStringList{"16:00", "23:59:20"} << none << none << none
            << "work 0.9979 479m | absent 0.0021 | leave 0.0000 0m | vac 0.0000 0m | late 0x 0m | early 0x 0m | ot 0 0 0 | 16:00-23:59 - -";
        // A repeated machine punch and a repeated hand punch each count once, giving one full
        // period.
        QTest::newRow("a punch twice and a hand punch")
            << morning << 240 << false << "" << QStringList{"08:00", "08:00"} << QStringList{"12:00", "12:00"} << none << none
            << "work 1.0000 240m | absent 0.0000 | leave 0.0000 0m | vac 0.0000 0m | late 0x 0m | early 0x 0m | ot 0 0 0 | 08:00-12:00 - -";
        // Without a shift, the punches are neither taken nor shown, and the whole day is absence.
        QTest::newRow("no shift: a whole day absent")
            << "" << 0 << false << "" << QStringList{"08:00", "12:00"} << none << none << none
            << "work 0.0000 0m | absent 1.0000 | leave 0.0000 0m | vac 0.0000 0m | late 0x 0m | early 0x 0m | ot 0 0 0 | - - -";
        // A whole-day bill (state 0, no times) gives the shift's 480 minutes as leave and one day,
        // so nothing is absent even without punches.
        QTest::newRow("a whole day's leave without punches")
            << day << 480 << false << "" << none << none << QStringList{"0 - - n"} << none
            << "work 0.0000 0m | absent 0.0000 | leave 1.0000 480m | vac 0.0000 0m | late 0x 0m | early 0x 0m | ot 0 0 0 | - - -";
        // The afternoon bill covers period two, so 240 minutes of leave and 240 worked make a full
        // day with no absence.
        QTest::newRow("half a day's leave and half a day worked")
            << day << 480 << false << "" << QStringList{"08:00", "12:00"} << none << QStringList{"1 13:00 17:00 n"} << none
            << "work 0.5000 240m | absent 0.0000 | leave 0.5000 240m | vac 0.0000 0m | late 0x 0m | early 0x 0m | ot 0 0 0 | 08:00-12:00 - -";
        // Both periods are punched (480 minutes), and the 120 minutes of leave come out of them:
        // 360 worked is 0.75 and 120 of leave is 0.25.
        QTest::newRow("leave takes its time from a full day's work")
            << day << 480 << false << "" << QStringList{"08:00", "12:00", "13:00", "17:00"} << none
            << QStringList{"1 15:00 17:00 n"} << none
            << "work 0.7500 360m | absent 0.0000 | leave 0.2500 120m | vac 0.0000 0m | late 0x 0m | early 0x 0m | ot 0 0 0 | 08:00-12:00 13:00-17:00 -";
        // Only the 13:00 to 17:00 bill counts, giving 240 minutes and 0.5; the unpunched rest of
        // the day is absence.
        QTest::newRow("two leave bills of a kind: the later counts")
            << day << 480 << false << "" << none << none << QStringList{"1 08:00 10:00 n", "1 13:00 17:00 n"} << none
            << "work 0.0000 0m | absent 0.5000 | leave 0.5000 240m | vac 0.0000 0m | late 0x 0m | early 0x 0m | ot 0 0 0 | - - -";
        // The same whole-day bill with isXiu "y" goes to vacation instead of leave.
        QTest::newRow("isXiu y is vacation")
            << day << 480 << false << "" << none << none << QStringList{"0 - - y"} << none
            << "work 0.0000 0m | absent 0.0000 | leave 0.0000 0m | vac 1.0000 480m | late 0x 0m | early 0x 0m | ot 0 0 0 | - - -";
        // Upper-case "Y" is also vacation. 240 minutes of leave is 0.5, 120 of vacation is 0.25,
        // and the remaining 0.25 is absence.
        QTest::newRow("leave and vacation on one day")
            << day << 480 << false << "" << none << none << QStringList{"1 08:00 12:00 n", "1 13:00 15:00 Y"} << none
            << "work 0.0000 0m | absent 0.2500 | leave 0.5000 240m | vac 0.2500 120m | late 0x 0m | early 0x 0m | ot 0 0 0 | - - -";
        // Without a shift, the bill's 120 minutes are kept but give no days, and the day stays
        // fully absent.
        QTest::newRow("an hour's leave on a day without shift")
            << "" << 0 << false << "" << none << none << QStringList{"1 09:00 11:00 n"} << none
            << "work 0.0000 0m | absent 1.0000 | leave 0.0000 120m | vac 0.0000 0m | late 0x 0m | early 0x 0m | ot 0 0 0 | - - -";
        // 80 of 240 minutes is 0.3333 of leave, and the remaining 160 worked is 0.6667; each is
        // rounded on its own.
        QTest::newRow("a third of a day rounds to four places")
            << morning << 240 << false << "" << QStringList{"08:00", "12:00"} << none << QStringList{"1 08:00 09:20 n"} << none
            << "work 0.6667 160m | absent 0.0000 | leave 0.3333 80m | vac 0.0000 0m | late 0x 0m | early 0x 0m | ot 0 0 0 | 08:00-12:00 - -";
        // The first kind sums 120 plus 30, giving 150. The next two give 90 and 45. The fifth kind
        // appears in no column.
        QTest::newRow("overtime of the three kinds, another ignored")
            << "" << 0 << false << "" << none << none << none
            << QStringList{"普通加班 18:00 20:00", "普通加班 21:00 21:30", "休息日加班 08:00 09:30", "节假日加班 10:00 10:45",
                           "调休加班 12:00 13:00"}
            << "work 0.0000 0m | absent 1.0000 | leave 0.0000 0m | vac 0.0000 0m | late 0x 0m | early 0x 0m | ot 150 90 45 | - - -";
    }

    void employeeDay()
    {
        QFETCH(QString, shift);
        QFETCH(int, minutes);
        QFETCH(bool, pass);
        QFETCH(QString, tolerances);
        QFETCH(QStringList, punches);
        QFETCH(QStringList, hand);
        QFETCH(QStringList, leaves);
        QFETCH(QStringList, overtime);
        QFETCH(QString, expected);
        EmployeeDayInput in;
        in.day = kDay;
        // in.shift stays default-constructed for the no-shift cases.
        if (!shift.isEmpty())
            in.shift = shiftOf(shift, minutes, pass);
        in.tolerances = tolerancesOf(tolerances);
        for (const QString &p : punches)
            in.machinePunches << punchAt(p);
        for (const QString &h : hand) {
            // punchAt gives "date time", and the hand punch keeps the date and only "HH:mm".
            const QStringList at = punchAt(h).split(QLatin1Char(' '));
            in.handPunches.append({at[0], at[1].left(5)});
        }
        int n = 0;
        for (const QString &l : leaves) {
            const QStringList w = l.split(QLatin1Char(' '));
            // Each bill is numbered 1, 2, … in order, and "-" turns into an empty start or end.
            in.leaves.append({QString::number(++n), w[0], w[1] == QLatin1String("-") ? QString() : w[1],
                              w[2] == QLatin1String("-") ? QString() : w[2], w[3]});
        }
        for (const QString &o : overtime) {
            const QStringList w = o.split(QLatin1Char(' '));
            in.overTimes.append({w[0], w[1], w[2]});
        }
        // CalcEmployeeDay is called on the in-memory input alone; no database is needed for these
        // cases.
        QCOMPARE(shown(CalcEmployeeDay(in)), expected);
    }

    void exceptionDays()
    {
        DayFigures f;
        QVERIFY(!isExceptionDay(f));
        // Money's raw 4999 is just under half a day of absence, and it does not make an exception
        // day.
        f.KuanGongday = Money::fromRaw(4999);
        QVERIFY(!isExceptionDay(f));
        f.KuanGongday = Money::fromRaw(5000); // half a day absent rounds to one
        // From half a day of absence, such as the 0.5 rows of the report tests, the day counts as
        // an exception.
        QVERIFY(isExceptionDay(f));
        f = {};
        f.ChiDaoTimes = 1;
        QVERIFY(isExceptionDay(f));
        f = {};
        f.ZhaoTuiTimes = 1;
        QVERIFY(isExceptionDay(f));
    }

    // Only approved hand punches, leave and overtime count; a new row takes
    // the employee's department, the shift and the operator's store.
    void runCountsApprovedBillsOnly()
    {
        // Every test below builds its own AttendanceStore and reads back through its db().
        AttendanceStore s;
        const QString sn = s.hr.cashier;
        s.roster(sn, QStringLiteral("2026-12"), QStringLiteral("D1"), {7, 8});
        s.punch(sn, QStringLiteral("2026-12-07 07:58:10"));
        s.punch(sn, QStringLiteral("2026-12-07 12:01:00"));
        // Only H1 is approved; H2 is left unapproved so it does not count on the first run.
        s.handPunch(QStringLiteral("H1"), sn, QStringLiteral("2026-12-07"), QStringLiteral("13:00"), true);
        s.handPunch(QStringLiteral("H2"), sn, QStringLiteral("2026-12-07"), QStringLiteral("17:00"), false);
        // The whole-day leave on the 8th is not approved, so the first run ignores it.
        s.leave(QStringLiteral("L1"), sn, s.leaveTypes.personal, QStringLiteral("2026-12-08"), QStringLiteral("2026-12-08"), {},
                {}, false);
        s.overTime(QStringLiteral("J1"), sn, QStringLiteral("普通加班"), QStringLiteral("2026-12-07"), QStringLiteral("18:00"),
                   QStringLiteral("19:00"), true);
        s.overTime(QStringLiteral("J2"), sn, QStringLiteral("普通加班"), QStringLiteral("2026-12-07"), QStringLiteral("19:00"),
                   QStringLiteral("21:00"), false);
        // 张丽 and 李明 (gone, but without a leaving date) of 收银组, two days each.
        QCOMPARE(s.run(kDay, kDay.addDays(1), {s.hr.cashiers}), 4);

        const QString d7 = QStringLiteral("2026-12-07");
        // 07:58:10 reads 07:58 and 12:01 ends period one, giving 243 minutes; the approved 13:00
        // hand punch starts period two without an end.
        QCOMPARE(s.dayValue(sn, d7, QStringLiteral("WorkTime")).toDouble(), 243.0);
        QCOMPARE(s.dayValue(sn, d7, QStringLiteral("StartTime1")), QStringLiteral("07:58"));
        QCOMPARE(s.dayValue(sn, d7, QStringLiteral("StartTime2")), QStringLiteral("13:00"));
        QCOMPARE(s.dayValue(sn, d7, QStringLiteral("EndTime2")), QString());
        // Only J1's hour counts; J2 (two hours) waits for approval.
        QCOMPARE(s.dayValue(sn, d7, QStringLiteral("Jbtime1")).toInt(), 60);
        // With 243 of 480 minutes worked, the rest of the day is absence.
        QCOMPARE(Money::fromVariant(s.dayValue(sn, d7, QStringLiteral("KuanGongday"))).toString(4), QStringLiteral("0.4937"));
        QCOMPARE(s.dayValue(sn, d7, QStringLiteral("DepartmentSN")), s.hr.cashiers);
        QCOMPARE(s.dayValue(sn, d7, QStringLiteral("bc_no")), QStringLiteral("D1"));
        // "01" is the store that the fixture's run is made with.
        QCOMPARE(s.dayValue(sn, d7, QStringLiteral("HotelID")), QStringLiteral("01"));
        // Both markers read "n" on a newly written row.
        QCOMPARE(s.dayValue(sn, d7, QStringLiteral("isTransfer")) + s.dayValue(sn, d7, QStringLiteral("isBackup")),
                 QStringLiteral("nn"));
        // The unapproved leave leaves the 8th a day of absence.
        QCOMPARE(Money::fromVariant(s.dayValue(sn, QStringLiteral("2026-12-08"), QStringLiteral("KuanGongday"))).toString(4),
                 QStringLiteral("1.0000"));
        QCOMPARE(s.dayValue(sn, QStringLiteral("2026-12-08"), QStringLiteral("QinJiaTime")).toInt(), 0);

        // Approved, they count on the next run, in the same rows.
        s.db().exec(QStringLiteral("UPDATE KQ_HandWrite SET isAudit = 'y'"));
        s.db().exec(QStringLiteral("UPDATE HR_LeaveDetail SET isAudit = 'y'"));
        s.db().exec(QStringLiteral("UPDATE KQ_OverTime SET isAudit = 'y'"));
        QCOMPARE(s.run(kDay, kDay.addDays(1), {s.hr.cashiers}), 4);
        // The recomputation updates the four existing rows rather than adding new ones.
        QCOMPARE(s.dayRows(), 4);
        // The 13:00 to 17:00 period now adds 240 minutes, giving 243 plus 240 = 483.
        QCOMPARE(s.dayValue(sn, d7, QStringLiteral("WorkTime")).toDouble(), 480.0); // 483 capped
        QCOMPARE(s.dayValue(sn, d7, QStringLiteral("EndTime2")), QStringLiteral("17:00"));
        // J2's 120 minutes plus J1's 60 minutes.
        QCOMPARE(s.dayValue(sn, d7, QStringLiteral("Jbtime1")).toInt(), 180);
        QCOMPARE(Money::fromVariant(s.dayValue(sn, QStringLiteral("2026-12-08"), QStringLiteral("QinJiaday"))).toString(4),
                 QStringLiteral("1.0000"));
        QCOMPARE(Money::fromVariant(s.dayValue(sn, QStringLiteral("2026-12-08"), QStringLiteral("KuanGongday"))).toString(4),
                 QStringLiteral("0.0000"));
    }

    // A night shift reads the next morning's punch; the punch of the last
    // half minute of a day belongs to the next.
    void runReadsTheNightsMorning()
    {
        AttendanceStore s;
        const QString sn = s.hr.technician;
        // The two months are rostered separately: a night shift on the 31st and a day shift on the
        // 1st.
        s.roster(sn, QStringLiteral("2026-12"), QStringLiteral("N1"), {31});
        s.roster(sn, QStringLiteral("2027-01"), QStringLiteral("D1"), {1});
        s.punch(sn, QStringLiteral("2026-12-31 19:55:00"));
        // 06:02:40 rounds up to 06:03, which is the end read for the night of the 31st.
        s.punch(sn, QStringLiteral("2027-01-01 06:02:40"));
        s.punch(sn, QStringLiteral("2027-01-01 07:59:31"));
        // The run covers only the 31st, but it still reads the next morning's punch.
        QCOMPARE(s.run(QDate(2026, 12, 31), QDate(2026, 12, 31), {s.hr.footMassage}), 1);
        QCOMPARE(s.dayValue(sn, QStringLiteral("2026-12-31"), QStringLiteral("StartTime3")), QStringLiteral("19:55"));
        QCOMPARE(s.dayValue(sn, QStringLiteral("2026-12-31"), QStringLiteral("EndTime3")), QStringLiteral("06:03"));
        // 19:55 to 06:03 is 608 minutes, capped at the shift's 600.
        QCOMPARE(s.dayValue(sn, QStringLiteral("2026-12-31"), QStringLiteral("WorkTime")).toDouble(), 600.0);
        // The first of January, a day shift of the next month's roster.
        QCOMPARE(s.run(QDate(2027, 1, 1), QDate(2027, 1, 1), {s.hr.footMassage}), 1);
        QCOMPARE(s.dayValue(sn, QStringLiteral("2027-01-01"), QStringLiteral("bc_no")), QStringLiteral("D1"));
        // 07:59:31 rounds to 08:00, and the 06:02:40 punch that ended the night does not start
        // this day.
        QCOMPARE(s.dayValue(sn, QStringLiteral("2027-01-01"), QStringLiteral("StartTime1")), QStringLiteral("08:00"));
    }

    // A day computed again keeps the shift and department it was made with.
    void recomputedDayKeepsItsShift()
    {
        AttendanceStore s;
        const QString sn = s.hr.cashier;
        s.roster(sn, QStringLiteral("2026-12"), QStringLiteral("D1"), {7});
        s.punch(sn, QStringLiteral("2026-12-07 08:00:00"));
        s.punch(sn, QStringLiteral("2026-12-07 12:00:00"));
        // The first run writes the row with D1 and the cashiers' department.
        s.run(kDay, kDay, {s.hr.cashiers});
        QCOMPARE(s.dayValue(sn, QStringLiteral("2026-12-07"), QStringLiteral("WorkTime")).toDouble(), 240.0);

        // The roster and department both change before the same day is computed again.
        s.roster(sn, QStringLiteral("2026-12"), QStringLiteral("N1"), {7});
        s.db().exec(QStringLiteral("UPDATE HR_Employe SET DepartmentSN = ? WHERE EmployeSN = ?"), {s.hr.morningCashiers, sn});
        // Only the new department is ticked, and the employee is now in it.
        s.run(kDay, kDay, {s.hr.morningCashiers});
        // The recomputation keeps one row for the employee and day instead of adding a second.
        QCOMPARE(s.dayRows(QStringLiteral("EmployeSN = ?"), {sn}), 1);
        QCOMPARE(s.dayValue(sn, QStringLiteral("2026-12-07"), QStringLiteral("bc_no")), QStringLiteral("D1"));
        QCOMPARE(s.dayValue(sn, QStringLiteral("2026-12-07"), QStringLiteral("DepartmentSN")), s.hr.cashiers);
        // The figures are the roster's shift of today: the night, unpunched.
        QCOMPARE(s.dayValue(sn, QStringLiteral("2026-12-07"), QStringLiteral("WorkTime")).toDouble(), 0.0);
        QCOMPARE(s.dayValue(sn, QStringLiteral("2026-12-07"), QStringLiteral("StartTime1")), QString());
    }

    // Nobody ticked: nothing computed, no statement sent.
    void nothingTickedComputesNothing()
    {
        // This test checks for empty results and for no statements at all.
        AttendanceStore s;
        s.roster(s.hr.cashier, QStringLiteral("2026-12"), QStringLiteral("D1"), {7});
        // Counting starts here, so the roster written above does not count.
        s.db().resetCounts();
        // An empty department list returns 0 before any statement is sent.
        QCOMPARE(s.run(kDay, kDay.addDays(6), {}), 0);
        QCOMPARE(s.db().statementCount(), 0);
        QCOMPARE(s.dayRows(), 0);
        // A company's key matches no department.
        QCOMPARE(s.run(kDay, kDay, {QStringLiteral("01Corp")}), 0);
        QCOMPARE(s.dayRows(), 0);
        // A default-constructed filter has no departments ticked, so the report is empty.
        DayReportFilter f;
        QVERIFY(AttendanceReports(s.db()).dayReport(f).isEmpty());
    }

    // A dismissed employee is computed up to the day before he left; one
    // without a leaving date every day.
    void dismissedEmployeeUpToHisLeavingDate()
    {
        AttendanceStore s;
        // 2026-12-09 becomes the dismissed employee's leaving date.
        s.db().exec(QStringLiteral("UPDATE HR_Employe SET ServerEndDate = '2026-12-09' WHERE EmployeSN = ?"), {s.hr.dismissed});
        // The cashier gives four days (7 to 10) and the dismissed employee gives two (7 and 8),
        // making six.
        QCOMPARE(s.run(kDay, kDay.addDays(3), {s.hr.cashiers}), 6);
        QCOMPARE(s.dayRows(QStringLiteral("EmployeSN = ?"), {s.hr.dismissed}), 2);
        // Neither the leaving day nor the days after it get a row.
        QCOMPARE(s.dayRows(QStringLiteral("EmployeSN = ? AND KqDate >= '2026-12-09'"), {s.hr.dismissed}), 0);
        QCOMPARE(s.dayRows(QStringLiteral("EmployeSN = ?"), {s.hr.cashier}), 4);
        // Left before the range: not computed at all.
        s.db().exec(QStringLiteral("DELETE FROM KQ_DayReportLog"));
        // Only the cashier's two days are computed.
        QCOMPARE(s.run(QDate(2026, 12, 9), QDate(2026, 12, 10), {s.hr.cashiers}), 2);
        QCOMPARE(s.dayRows(QStringLiteral("EmployeSN = ?"), {s.hr.dismissed}), 0);
    }

    // Numbers and names with %, _ and a quote match literally.
    void typedTextMatchesLiterally_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("computed");
        // Each character that SQL LIKE would treat as a wildcard, and the quote, must match only
        // the employee whose number holds it.
        QTest::newRow("percent in the number") << "%" << "" << QStringList{"A%1"};
        QTest::newRow("underscore in the number") << "_" << "" << QStringList{"A_2"};
        QTest::newRow("quote in the number") << "'" << "" << QStringList{"A'3"};
        QTest::newRow("percent in the name") << "" << "百%" << QStringList{"A%1"};
        QTest::newRow("quote in the name") << "" << "O'" << QStringList{"A'3"};
        // A plain part of the number matches every number that holds it.
        QTest::newRow("part of the number") << "A" << "" << QStringList{"A%1", "A'3", "A_2"};
        // A number of spaces selects nobody in particular, so the cashier is computed along with
        // the three new employees.
        QTest::newRow("blank is anyone") << "  " << "" << QStringList{"0101", "A%1", "A'3", "A_2"};
    }

    void typedTextMatchesLiterally()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QStringList, computed);
        AttendanceStore s;
        // The three employees carry a percent sign, an underscore and a quote in both number and
        // name.
        s.employee(QStringLiteral("A%1"), QStringLiteral("百%分"), s.hr.cashiers);
        s.employee(QStringLiteral("A_2"), QStringLiteral("下_划"), s.hr.cashiers);
        s.employee(QStringLiteral("A'3"), QStringLiteral("O'Neil"), s.hr.cashiers);
        // The last two arguments are the typed number and name the run narrows by.
        s.run(kDay, kDay, {s.hr.cashiers}, number, name);
        QStringList got;
        for (const QSqlRecord &r : s.db().rows(QStringLiteral("SELECT EmployeSN FROM KQ_DayReportLog ORDER BY EmployeSN")))
            got << r.value(0).toString();
        // The sort puts "0101" first and then '%' < '\'' < '_', which is the order the expected
        // lists are written in.
        std::sort(got.begin(), got.end());
        // 0103 left: not online, but without a leaving date he is computed.
        got.removeAll(s.hr.dismissed);
        QCOMPARE(got, computed);
    }

    // Two workstations computing the same days at the same moment leave one
    // row per employee and day, equal to one run's.
    void twoWorkstationsLeaveOneRowEach()
    {
        AttendanceStore s;
        // Both employees get the same seven days of roster and punches.
        for (const QString &sn : {s.hr.cashier, s.hr.dismissed}) {
            s.roster(sn, QStringLiteral("2026-12"), QStringLiteral("D1"), {1, 2, 3, 4, 5, 6, 7});
            for (int d = 1; d <= 7; ++d) {
                // Day d gets punches at 07:5d and 17:0d, so each day's figures differ a little.
                s.punch(sn, QStringLiteral("2026-12-%1 07:5%2:00").arg(d, 2, 10, QLatin1Char('0')).arg(d));
                s.punch(sn, QStringLiteral("2026-12-%1 17:0%2:00").arg(d, 2, 10, QLatin1Char('0')).arg(d));
            }
        }
        // The range is the 1st to the 7th of December for the cashiers' department; the two empty
        // members add no narrowing.
        const AttendanceRunFilter filter{QDate(2026, 12, 1), QDate(2026, 12, 7), {}, {}, {s.hr.cashiers}};
        AttendanceRun(s.db(), QStringLiteral("01")).run(filter);
        const QStringList single = dayRowsOf(s.db());
        // Two employees times seven days.
        QCOMPARE(single.size(), 14);
        // The table is emptied so that the racing writers start from no rows, just as the single
        // run did.
        s.db().exec(QStringLiteral("DELETE FROM KQ_DayReportLog"));

        // Each writer repeats the range fifteen times on its own connection.
        const int rounds = 15;
        RunWriter one(s.testDb.params(), QStringLiteral("race-one"), filter, rounds);
        RunWriter two(s.testDb.params(), QStringLiteral("race-two"), filter, rounds);
        one.start();
        two.start();
        // Each thread is given up to five minutes before the test fails.
        QVERIFY(one.wait(300000) && two.wait(300000));
        // Any failure of either thread surfaces here as non-empty text.
        QCOMPARE(one.error + two.error, QString());
        // After the race the rows are exactly those of the single run: none are doubled and none
        // differ.
        QCOMPARE(dayRowsOf(s.db()), single);
    }

    // The reads of a run do not grow with the employees; only the writes
    // grow, one statement a day, with the days.
    void statementsOfARun()
    {
        AttendanceStore s;
        // The lambda adds employees to the foot massage department, each with a month of roster,
        // alternating N1 and D1, and a punch, hand punch, two-day leave and overtime, all
        // approved.
        const auto addStaff = [&](int from, int count) {
            for (int i = from; i < from + count; ++i) {
                // Numbers are S0000, S0001, …, four digits wide.
                const QString sn = QStringLiteral("S%1").arg(i, 4, 10, QLatin1Char('0'));
                s.employee(sn, QStringLiteral("员工%1").arg(i), s.hr.footMassage);
                s.roster(sn, QStringLiteral("2026-12"), i % 2 ? QStringLiteral("N1") : QStringLiteral("D1"),
                         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
                          28, 29, 30, 31});
                s.punch(sn, QStringLiteral("2026-12-03 07:59:00"));
                s.handPunch(sn + QStringLiteral("H"), sn, QStringLiteral("2026-12-03"), QStringLiteral("17:00"), true);
                s.leave(sn + QStringLiteral("L"), sn, s.leaveTypes.personal, QStringLiteral("2026-12-04"),
                        QStringLiteral("2026-12-05"), {}, {}, true);
                s.overTime(sn + QStringLiteral("J"), sn, QStringLiteral("普通加班"), QStringLiteral("2026-12-03"),
                           QStringLiteral("18:00"), QStringLiteral("19:00"), true);
            }
        };
        // Counts reset before each run, so the result is the statements of that run alone.
        const auto statements = [&](int days) {
            s.db().resetCounts();
            s.run(QDate(2026, 12, 1), QDate(2026, 12, days), {s.hr.footMassage});
            return s.db().statementCount();
        };
        addStaff(0, 20);
        const qint64 week20 = statements(7);
        const qint64 month20 = statements(31);
        addStaff(20, 180);
        // The fixture's technician plus the first 20 staff; the 180 new staff have not been run
        // yet.
        QCOMPARE(s.dayRows(QStringLiteral("KqDate = '2026-12-31'")), 21);
        const qint64 week200 = statements(7);
        const qint64 month200 = statements(31);
        // 200 staff plus the technician after the 200-staff runs.
        QCOMPARE(s.dayRows(QStringLiteral("KqDate = '2026-12-31'")), 201);
        // Ten times the employees send the same number of statements.
        QCOMPARE(week200, week20);
        QCOMPARE(month200, month20);
        // Seven more days in the range add exactly 24 statements, one per extra day.
        QCOMPARE(month20 - week20, qint64(31 - 7));
    }

    // The daily report's conditions, each alone.
    void dayReportFilters_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QStringList>("rows"); // employee/day
        // Only the cashiers and foot massage are ticked: the dismissed employee and the branch row
        // are left out.
        QTest::newRow("everything of the ticked departments")
            << "" << QStringList{"0101/2026-12-07", "0101/2026-12-08", "0102/2026-12-07", "1201/2026-12-07"};
        QTest::newRow("from a day") << "from" << QStringList{"0101/2026-12-08"};
        QTest::newRow("to a day") << "to" << QStringList{"0101/2026-12-07", "0102/2026-12-07", "1201/2026-12-07"};
        // "12" is held inside 1201, and the rows of 0101 and 0102 hold no "12".
        QTest::newRow("number held anywhere") << "number" << QStringList{"1201/2026-12-07"};
        QTest::newRow("name held anywhere") << "name" << QStringList{"0102/2026-12-07"};
        QTest::newRow("with those who left")
            << "leavers"
            << QStringList{"0101/2026-12-07", "0101/2026-12-08", "0102/2026-12-07", "0103/2026-12-07", "1201/2026-12-07"};
        // Only the row with ChiDaoTimes 1 is late.
        QTest::newRow("late") << "late" << QStringList{"0101/2026-12-07"};
        // The technician's row has ZhaoTuiTimes 2.
        QTest::newRow("early") << "early" << QStringList{"0102/2026-12-07"};
        // Whole and half days of absence both count: 0101's 8th at 1 and 1201 at 0.5.
        QTest::newRow("absent") << "absent" << QStringList{"0101/2026-12-08", "1201/2026-12-07"};
        // The company key ticks no department of its own, so only foot massage remains.
        QTest::newRow("one department") << "department" << QStringList{"0102/2026-12-07"};
    }

    void dayReportFilters()
    {
        QFETCH(QString, condition);
        QFETCH(QStringList, rows);
        AttendanceStore s;
        s.employee(QStringLiteral("1201"), QStringLiteral("钱进"), s.hr.cashiers);
        // Rows are written straight into the table, without a run, so each filter sees fixed
        // figures.
        const QString row = QStringLiteral("INSERT INTO KQ_DayReportLog (KqDate, EmployeSN, DepartmentSN, bc_no, WorkDay, "
                                           "KuanGongday, ChiDaoTimes, ZhaoTuiTimes) VALUES (?, ?, ?, 'D1', ?, ?, ?, ?)");
        s.db().exec(row, {"2026-12-07", s.hr.cashier, s.hr.cashiers, "1", "0", 1, 0});
        s.db().exec(row, {"2026-12-08", s.hr.cashier, s.hr.cashiers, "0", "1", 0, 0});
        s.db().exec(row, {"2026-12-07", s.hr.technician, s.hr.footMassage, "1", "0", 0, 2});
        // The dismissed employee's row appears only when leavers are asked for.
        s.db().exec(row, {"2026-12-07", s.hr.dismissed, s.hr.cashiers, "0", "1", 0, 0});
        s.db().exec(row, {"2026-12-07", QStringLiteral("1201"), s.hr.cashiers, "0.5", "0.5", 0, 0});
        // This row is in a department the filter never ticks.
        s.db().exec(row, {"2026-12-07", s.hr.branchEmployee, s.hr.branchFront, "0", "1", 0, 0});

        DayReportFilter f;
        f.departmentKeys = {s.hr.cashiers, s.hr.footMassage};
        if (condition == QLatin1String("from"))
            f.from = QDate(2026, 12, 8);
        else if (condition == QLatin1String("to"))
            f.to = kDay;
        else if (condition == QLatin1String("number"))
            f.employeSN = QStringLiteral("12");
        else if (condition == QLatin1String("name"))
            f.employeName = QStringLiteral("芳");
        else if (condition == QLatin1String("leavers"))
            f.withLeavers = true;
        else if (condition == QLatin1String("late"))
            f.late = true;
        else if (condition == QLatin1String("early"))
            f.early = true;
        else if (condition == QLatin1String("absent"))
            f.absent = true;
        else if (condition == QLatin1String("department"))
            f.departmentKeys = {s.hr.footMassage, QStringLiteral("01Corp")};
        // Rows arrive ordered by employee and then by day, and the expected lists are written in
        // that order.
        QStringList got;
        for (const DayReportRow &r : AttendanceReports(s.db()).dayReport(f))
            got << r.EmployeSN + QLatin1Char('/') + r.KqDate;
        QCOMPARE(got, rows);
    }

    // The report row carries the employee's names and the shift's name.
    void dayReportRowNames()
    {
        AttendanceStore s;
        // Only the start is punched, so the day is absent while the row still carries the start.
        s.roster(s.hr.technician, QStringLiteral("2026-12"), QStringLiteral("D1"), {7});
        s.punch(s.hr.technician, QStringLiteral("2026-12-07 08:00:00"));
        s.run(kDay, kDay, {s.hr.footMassage});
        // The filter ticks only foot massage, the technician's department.
        const QList<DayReportRow> rows = AttendanceReports(s.db()).dayReport([&] {
            DayReportFilter f;
            f.departmentKeys = {s.hr.footMassage};
            return f;
        }());
        QCOMPARE(rows.size(), 1);
        // The names come from the employee, department and shift, not from columns of the day row.
        QCOMPARE(rows[0].EmployeName, QStringLiteral("王芳"));
        QCOMPARE(rows[0].DepartmentName, QStringLiteral("足疗组"));
        QCOMPARE(rows[0].bc_nm, QStringLiteral("白班"));
        QCOMPARE(rows[0].figures.StartTime[0], QStringLiteral("08:00"));
        // Without an end punch, the whole day is absence.
        QCOMPARE(rows[0].figures.KuanGongday.toString(4), QStringLiteral("1.0000"));
    }

    // Months 2026-11 to 2026-12: one row per employee, department and month,
    // in that order; those who left only when asked.
    void monthSummary()
    {
        AttendanceStore s;
        const QString row = QStringLiteral("INSERT INTO KQ_DayReportLog (KqDate, EmployeSN, DepartmentSN, WorkDay, WorkTime, "
                                           "Jbtime2, KuanGongday, QinJiaTime, ChiDaoMinute, ChiDaoTimes) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // November holds one half-day; December holds two rows in the cashiers and one in the
        // morning cashiers. The October and January rows fall outside the months asked for.
        s.db().exec(row, {"2026-11-30", s.hr.cashier, s.hr.cashiers, "0.5", 240, 0, "0.5", 0, 10, 1});
        s.db().exec(row, {"2026-12-01", s.hr.cashier, s.hr.cashiers, "1", 480, 30, "0", 0, 0, 0});
        // WorkDay 0.3333 and KuanGongday 0.3334 are added as written, not recomputed.
        s.db().exec(row, {"2026-12-02", s.hr.cashier, s.hr.cashiers, "0.3333", 160, 0, "0.3334", 160, 7, 1});
        s.db().exec(row, {"2026-12-03", s.hr.cashier, s.hr.morningCashiers, "1", 480, 0, "0", 0, 0, 0});
        // The dismissed employee's row shows only with withLeavers.
        s.db().exec(row, {"2026-12-01", s.hr.dismissed, s.hr.cashiers, "1", 480, 0, "0", 0, 0, 0});
        s.db().exec(row, {"2026-10-31", s.hr.cashier, s.hr.cashiers, "1", 480, 0, "0", 0, 0, 0});
        s.db().exec(row, {"2027-01-01", s.hr.cashier, s.hr.cashiers, "1", 480, 0, "0", 0, 0, 0});
        MonthSummaryFilter f;
        f.fromMonth = QStringLiteral("2026-11");
        f.toMonth = QStringLiteral("2026-12");
        f.departmentKeys = {s.hr.cashiers, s.hr.morningCashiers};
        // Each row joins month, department, employee and the summed figures with '|'.
        const auto shownRows = [&] {
            QStringList out;
            for (const MonthSummaryRow &r : AttendanceReports(s.db()).monthSummary(f))
                out << QStringList{r.yymm,
                                   r.DepartmentSN,
                                   r.EmployeSN,
                                   r.EmployeName,
                                   r.sums.WorkDay.toString(4),
                                   QString::number(r.sums.WorkTime),
                                   QString::number(r.sums.Jbtime2),
                                   r.sums.KuanGongday.toString(4),
                                   QString::number(r.sums.QinJiaTime),
                                   QString::number(r.sums.ChiDaoMinute),
                                   QString::number(r.sums.ChiDaoTimes)}
                           .join(QLatin1Char('|'));
            return out;
        };
        // December's cashier row sums the 1st and 2nd: 1 + 0.3333 = 1.3333 days, and 480 + 160 =
        // 640 minutes; the 3rd gets a row of its own under the other department.
        QCOMPARE(shownRows(), (QStringList{"2026-11|001001|0101|张丽|0.5000|240|0|0.5000|0|10|1",
                                           "2026-12|001001|0101|张丽|1.3333|640|30|0.3334|160|7|1",
                                           "2026-12|001001001|0101|张丽|1.0000|480|0|0.0000|0|0|0"}));
        f.withLeavers = true;
        QCOMPARE(shownRows().size(), 4);
        QVERIFY(shownRows().contains(QStringLiteral("2026-12|001001|0103|李明|1.0000|480|0|0.0000|0|0|0")));
        // The month detail of one row, by day, and its sums.
        const QList<DayReportRow> detail = AttendanceReports(s.db()).monthDetail(QStringLiteral("2026-12"), s.hr.cashier);
        QStringList days;
        for (const DayReportRow &r : detail)
            days << r.KqDate;
        QCOMPARE(days, (QStringList{"2026-12-01", "2026-12-02", "2026-12-03"}));
        // sumOf adds the three rows: 1 + 0.3333 + 1 = 2.3333 days, and 480 + 160 + 480 = 1120
        // minutes.
        const DayFigures sums = sumOf(detail);
        QCOMPARE(sums.WorkDay.toString(4), QStringLiteral("2.3333"));
        QCOMPARE(sums.WorkTime, 1120);
        QCOMPARE(sums.Jbtime2, 30);
        QCOMPARE(sums.ChiDaoMinute, 7);
    }

    // The punch query matches the number whole, the reports anywhere.
    void punchQuery()
    {
        AttendanceStore s;
        // The numbers "12" and "120" separate a whole match from a part match.
        s.employee(QStringLiteral("12"), QStringLiteral("孙红"), s.hr.cashiers);
        s.employee(QStringLiteral("120"), QStringLiteral("周强"), s.hr.cashiers);
        s.db().exec(QStringLiteral("INSERT INTO KQ_Machine (MachineID, MachineName, IPAddress) VALUES ('1', '前台', '192.168.1.201')"));
        // Both machines share the ID '1', and the list below still gives one row per punch with
        // the first machine's name.
        s.db().exec(QStringLiteral("INSERT INTO KQ_Machine (MachineID, MachineName, IPAddress) VALUES ('1', '备用', '192.168.1.209')"));
        s.punch(QStringLiteral("12"), QStringLiteral("2026-12-07 08:00:01"));
        // This punch is on machine "2", which has no machine row, yet it is listed with an empty
        // name and address.
        s.punch(QStringLiteral("12"), QStringLiteral("2026-12-08 17:59:00"), QStringLiteral("2"));
        s.punch(QStringLiteral("120"), QStringLiteral("2026-12-07 08:03:00"));
        // The 9th is after f.to and is not listed.
        s.punch(QStringLiteral("12"), QStringLiteral("2026-12-09 08:00:00"));
        PunchListFilter f;
        f.employeSN = QStringLiteral("12");
        f.from = kDay;
        f.to = kDay.addDays(1);
        // Only the number "12" matches; 120's punch on the 7th stays out.
        f.departmentKeys = {s.hr.cashiers};
        QStringList got;
        for (const PunchListRow &r : AttendanceReports(s.db()).punchList(f))
            got << QStringList{r.EmployeName, r.DepartmentName, r.SKDateTime, r.MachineName, r.IPAddress}.join(QLatin1Char('|'));
        QCOMPARE(got, (QStringList{"12(孙红)|001001(收银组)|2026-12-07 08:00:01|前台|192.168.1.201",
                                   "12(孙红)|001001(收银组)|2026-12-08 17:59:00||"}));
        // The name anywhere; nothing ticked: nothing.
        f.employeSN.clear();
        f.employeName = QStringLiteral("强");
        // The name is matched anywhere, which finds only 120.
        QCOMPARE(AttendanceReports(s.db()).punchList(f).size(), 1);
        f.departmentKeys.clear();
        // With no department ticked, the list is empty.
        QVERIFY(AttendanceReports(s.db()).punchList(f).isEmpty());
        // The summary finds every number holding "12".
        const QString row = QStringLiteral("INSERT INTO KQ_DayReportLog (KqDate, EmployeSN, DepartmentSN) VALUES ('2026-12-07', ?, ?)");
        s.db().exec(row, {QStringLiteral("12"), s.hr.cashiers});
        s.db().exec(row, {QStringLiteral("120"), s.hr.cashiers});
        MonthSummaryFilter m;
        m.fromMonth = m.toMonth = QStringLiteral("2026-12");
        m.employeSN = QStringLiteral("12");
        m.departmentKeys = {s.hr.cashiers};
        // Unlike the punch list, the summary matches "12" anywhere, so both 12 and 120 appear.
        QCOMPARE(AttendanceReports(s.db()).monthSummary(m).size(), 2);
    }
};

// QTEST_MAIN supplies main(), which runs every test slot of TestDayAttendance.
QTEST_MAIN(TestDayAttendance)
#include "tst_dayattendance.moc"
