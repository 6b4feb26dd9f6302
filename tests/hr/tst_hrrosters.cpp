// Attendance shifts and monthly rosters, below the screens: the shift
// checks and the minutes proposal, the month calendar and the board's day
// texts, the board's list, and the roster actions, each of which changes
// a month wholly or not at all, also with two workstations at work.
#include "core/Db.h"
#include "hr/RosterPlanning.h"
#include "hr/Rosters.h"
#include "hr/Shifts.h"
#include "tests/hr/RosterFixture.h"

#include <QTest>

using namespace lumba;
using namespace lumba::hr;
using namespace lumba::test;

namespace {

// Employee numbers in the list's own order, so a QCOMPARE against this result checks order as well
// as membership.
QStringList numbersOf(const QList<PlanEmployee> &list)
{
    QStringList out;
    for (const PlanEmployee &e : list)
        out << e.EmployeSN;
    return out;
}

// One "yymm/EmployeSN" key per board row, e.g. "2024-03/0102", in the order list() returned them,
// so the expectations below also pin the order of the list.
QStringList boardKeys(const QList<RosterRow> &rows)
{
    QStringList out;
    for (const RosterRow &r : rows)
        out << r.yymm + QLatin1Char('/') + r.EmployeSN;
    return out;
}

// A PlanEmployee in department 002001 unless another is given, with a fixed group name and "01" as
// its last field; only number and name vary between the calls here.
PlanEmployee planned(const QString &sn, const QString &name, const QString &dept = QStringLiteral("002001"))
{
    return {sn, name, dept, QStringLiteral("足疗组"), QStringLiteral("01")};
}

} // namespace

// Planning-layer tests without widgets: calendar and text helpers are checked as pure functions
// from _data tables, while slots that touch tables build their own RosterStore and so start from
// the fixture's sample shifts and employees.
class TestRosters : public QObject
{
    Q_OBJECT
private slots:
    // Qt runs init before every slot and every data row, so the database requirement applies even
    // to the pure-function tests.
    void init() { LUMBA_REQUIRE_DB(); }

    void shiftChecks_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("times"); // itime1, otime1, … otime3
        QTest::addColumn<QString>("refusal");
        // Empty times are not checked at all, so rows using this list reach only the code and name
        // checks.
        const QStringList none = {"", "", "", "", "", ""};
        // A code of a single space counts as missing, like an empty one.
        QTest::newRow("no code") << " " << "白班" << none << "请输入班次编号!";
        QTest::newRow("no name") << "B1" << "  " << none << "请输入班次名称!";
        // With both code and name missing the code message wins, so the code is checked first.
        QTest::newRow("code before name") << "" << "" << none << "请输入班次编号!";
        // Times must be exactly HH:MM: "8:00" has four characters and is refused although its hour
        // is valid.
        QTest::newRow("four characters") << "B1" << "白班" << QStringList{"8:00", "", "", "", "", ""} << "[8:00]无效的时间,请重新输入!";
        QTest::newRow("dot") << "B1" << "白班" << QStringList{"08:00", "08.30", "", "", "", ""} << "[08.30]无效的时间,请重新输入!";
        QTest::newRow("hour 24") << "B1" << "白班" << QStringList{"", "", "24:00", "", "", ""} << "[24:00]无效的时间,请重新输入!";
        QTest::newRow("minute 60") << "B1" << "白班" << QStringList{"", "", "", "", "", "08:60"} << "[08:60]无效的时间,请重新输入!";
        // "x" in otime1 is named although "25:00" in itime3 is also bad: fields are checked in the
        // order itime1, otime1, itime2, … and only the first failure is reported.
        QTest::newRow("first bad time named") << "B1" << "白班" << QStringList{"", "x", "", "", "25:00", ""} << "[x]无效的时间,请重新输入!";
        // The extreme valid values 23:59 and 00:00 pass, and an out time before its in time is no
        // refusal; an empty expected string means the shift may be saved.
        QTest::newRow("23:59 and 00:00") << "B1" << "夜班" << QStringList{"", "", "", "", "23:59", "00:00"} << "";
        QTest::newRow("period one alone") << "B1" << "早班" << QStringList{"08:00", "12:00", "", "", "", ""} << "";
    }

    // Fills the three periods from the six-time row, times 2p and 2p+1 as in and out, then
    // compares the refusal text, empty when the shift is accepted.
    void shiftChecks()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QStringList, times);
        QFETCH(QString, refusal);
        Shift s;
        s.Bc_no = code;
        s.Bc_nm = name;
        for (int p = 0; p < 3; ++p) {
            s.periods[p].itime = times[2 * p];
            s.periods[p].otime = times[2 * p + 1];
        }
        QCOMPARE(shiftSaveRefusal(s), refusal);
    }

    void minutesProposal_data()
    {
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<int>("minutes"); // -1: no proposal
        // Worked: 08:00–12:00 is 240 minutes and 13:00–17:00 another 240, so 480.
        QTest::newRow("two day periods") << QStringList{"08:00", "12:00", "13:00", "17:00", "", ""} << 480;
        // Period three may cross midnight: 22:00 to 06:00 is 2 h + 6 h = 480, added to period
        // one's 240.
        QTest::newRow("night period three") << QStringList{"08:00", "12:00", "", "", "22:00", "06:00"} << 240 + 480;
        // Equal ends in period three count as a whole day, 1440, not zero.
        QTest::newRow("period three equal ends") << QStringList{"", "", "", "", "08:00", "08:00"} << 1440;
        // A backward period one yields no proposal at all instead of wrapping as period three
        // does.
        QTest::newRow("period one backwards") << QStringList{"12:00", "08:00", "", "", "", ""} << -1;
        // Periods with only one end contribute nothing; the result is still a proposal, of 0, not
        // none.
        QTest::newRow("half a period") << QStringList{"08:00", "", "", "17:00", "", ""} << 0;
        // A time failing the HH:MM rule, as in the shift checks, cancels the proposal.
        QTest::newRow("unreadable time") << QStringList{"8:00", "12:00", "", "", "", ""} << -1;
    }

    void minutesProposal()
    {
        QFETCH(QStringList, times);
        QFETCH(int, minutes);
        std::array<ShiftPeriod, 3> periods;
        for (int p = 0; p < 3; ++p) {
            periods[p].itime = times[2 * p];
            periods[p].otime = times[2 * p + 1];
        }
        // value_or(-1) maps "no proposal" onto the table's -1 marker.
        const std::optional<int> proposed = proposedShiftMinutes(periods);
        QCOMPARE(proposed.value_or(-1), minutes);
    }

    // Against the fixture database: numbering of new shifts, y/n flag columns, the key on Bc_no,
    // and a save that writes only columns changed since a snapshot.
    void shiftsAreStoredAndChangedByColumn()
    {
        RosterStore store;
        ShiftBook book(store.db());
        // A new shift: the next number of the day, 480 minutes, every flag off.
        const Shift fresh = book.startNew(store.ws.clock, QStringLiteral("01"));
        // The trailing counter runs 0001, 0002 within the day; the second startNew below gets 0002
        // without any save in between.
        QCOMPARE(fresh.Bc_no, QStringLiteral("BanCI2403050001"));
        QCOMPARE(fresh.Bc_times, 480);
        QCOMPARE(fresh.HotelID, QStringLiteral("01"));
        QCOMPARE(book.startNew(store.ws.clock, QStringLiteral("01")).Bc_no, QStringLiteral("BanCI2403050002"));

        Shift s = fresh;
        s.Bc_nm = QStringLiteral("中班");
        // Only period one is set, its in-flag on and out-flag off, so lit1 must read "y" and every
        // other flag column "n".
        s.periods[0] = {QStringLiteral("12:00"), QStringLiteral("20:00"), true, false};
        book.save(s, nullptr);
        // Columns 2 to 6 are lot1, lit2, lot3, ispass and isTransfer, the ones the loop below
        // expects to hold "n".
        const auto row = store.db().row(QStringLiteral("SELECT Bc_times, lit1, lot1, lit2, lot3, ispass, isTransfer, HotelID "
                                                       "FROM KQ_BanCi WHERE Bc_no = ?"),
                                        {s.Bc_no});
        QVERIFY(row);
        QCOMPARE(row->value(0).toInt(), 480);
        QCOMPARE(row->value(1).toString(), QStringLiteral("y"));
        for (int c = 2; c <= 6; ++c)
            QCOMPARE(row->value(c).toString(), QStringLiteral("n"));
        // HotelID is stored as passed to startNew.
        QCOMPARE(row->value(7).toString(), QStringLiteral("01"));

        // A code another shift holds, in any case, is refused by the key.
        Shift twin = s;
        // Lower-casing the fixture's day-shift code still collides with it: save throws DbError
        // and the existing 白班 row is untouched.
        twin.Bc_no = store.dayShift.toLower();
        QVERIFY_THROWS_EXCEPTION(DbError, book.save(twin, nullptr));
        QCOMPARE(book.find(store.dayShift)->Bc_nm, QStringLiteral("白班"));

        // A change writes only what the editor changed: a name changed on
        // another workstation meanwhile stays.
        const Shift shown = *book.find(store.dayShift);
        store.db().exec(QStringLiteral("UPDATE KQ_BanCi SET Bc_nm = '长白班' WHERE Bc_no = ?"), {store.dayShift});
        Shift edited = shown;
        edited.Bc_times = 600;
        // &shown is the editor's earlier snapshot: save compares against it and writes only the
        // differing columns, so Bc_times becomes 600 while the name set by the concurrent UPDATE
        // survives.
        book.save(edited, &shown);
        const Shift now = *book.find(store.dayShift);
        QCOMPARE(now.Bc_nm, QStringLiteral("长白班"));
        QCOMPARE(now.Bc_times, 600);

        // Renaming the code of a shift deleted meanwhile changes nothing.
        Shift gone = shown;
        gone.Bc_no = QStringLiteral("X1");
        // remove returns the number of rows deleted, 1 here; the rename that follows finds no row
        // to change, throws, and inserts no X1.
        QVERIFY(book.remove(store.dayShift) == 1);
        QVERIFY_THROWS_EXCEPTION(DbError, book.save(gone, &shown));
        QVERIFY(!book.find(QStringLiteral("X1")));
    }

    // Gregorian rules: 2024, divisible by 4, is leap; 2100, a century, is not; 2000, divisible by
    // 400, is; month 13 yields 0 rather than an error.
    void monthLengths_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<int>("days");
        QTest::newRow("2024-02 leap") << "2024-02" << 29;
        QTest::newRow("2100-02 century") << "2100-02" << 28;
        QTest::newRow("2000-02 fourth century") << "2000-02" << 29;
        QTest::newRow("2026-02") << "2026-02" << 28;
        QTest::newRow("2026-04") << "2026-04" << 30;
        QTest::newRow("2026-12") << "2026-12" << 31;
        QTest::newRow("not a month") << "2026-13" << 0;
    }

    void monthLengths()
    {
        QFETCH(QString, month);
        QFETCH(int, days);
        QCOMPARE(monthLength(month), days);
    }

    // Calendar grids have 7 rows of 7: row 0 holds the weekday titles, rows 1–6 the weeks with
    // Sunday in column 0, and 0 marks a cell with no day.
    void calendarOfAMonthStartingOnSaturday()
    {
        // August 2026 begins on a Saturday and has 31 days: six day rows.
        const CalendarDays days = calendarDays(QStringLiteral("2026-08"));
        // 1 August lands in row 1, column 6 (Saturday); row 2 starts with 2, and 30 and 31 spill
        // into row 6, columns 0 and 1.
        QCOMPARE(days[1], (std::array<int, 7>{0, 0, 0, 0, 0, 0, 1}));
        QCOMPARE(days[2][0], 2);
        QCOMPARE(days[6], (std::array<int, 7>{30, 31, 0, 0, 0, 0, 0}));
        // The lambda formats each day cell, so texts[6][1] is just "31"; cells with no day get an
        // empty QString and row 0 gets the weekday names Sunday to Saturday.
        const CalendarTexts texts = calendarTexts(QStringLiteral("2026-08"), [](int d) { return QString::number(d); });
        QCOMPARE(texts[0][0], QStringLiteral("星期日"));
        QCOMPARE(texts[0][6], QStringLiteral("星期六"));
        QCOMPARE(texts[1][5], QString());
        QCOMPARE(texts[6][1], QStringLiteral("31"));
        // February 2026 starts on a Sunday and fills four rows exactly.
        const CalendarDays feb = calendarDays(QStringLiteral("2026-02"));
        // 28 days from a Sunday end exactly at row 4, column 6, leaving row 5 all zeros.
        QCOMPARE(feb[4][6], 28);
        QCOMPARE(feb[5], (std::array<int, 7>{}));
    }

    // Single-digit days are padded with one space, "5 (X)" against "10(X)". shiftNameKey
    // normalises the code, so "bc01 " finds BC01. A blank code reads 未排班; a code missing from
    // names, or mapped to an empty name, reads 未设班次名.
    void boardDayTexts()
    {
        const QHash<QString, QString> names = {{shiftNameKey(QStringLiteral("BC01")), QStringLiteral("X")},
                                               {shiftNameKey(QStringLiteral("BC03")), QString()}};
        QCOMPARE(boardDayText(5, QStringLiteral("BC01"), names), QStringLiteral("5 (X)"));
        QCOMPARE(boardDayText(10, QStringLiteral("bc01 "), names), QStringLiteral("10(X)"));
        QCOMPARE(boardDayText(12, QStringLiteral("  "), names), QStringLiteral("12(未排班)"));
        QCOMPARE(boardDayText(3, QStringLiteral("GONE"), names), QStringLiteral("3 (未设班次名)"));
        QCOMPARE(boardDayText(31, QStringLiteral("BC03"), names), QStringLiteral("31(未设班次名)"));
    }

    // Only today's month and year decide whether a cell is marked; row and column follow the
    // calendar layout.
    void todayIsMarkedInItsMonthOnly_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("month");
        QTest::addColumn<int>("row"); // -1: not marked
        QTest::addColumn<int>("column");
        // March 2024 starts on Friday: row 1 holds 1 and 2, row 2 runs from Sunday 3 to Saturday
        // 9, so the 7th is row 2, column 4.
        QTest::newRow("the 7th") << QDate(2024, 3, 7) << "2024-03" << 2 << 4;
        // Row 3 holds 10–16 and row 4 starts with Sunday 17, hence row 4, column 0.
        QTest::newRow("the 17th") << QDate(2024, 3, 17) << "2024-03" << 4 << 0;
        // The same day number in another month or year is not marked.
        QTest::newRow("another month") << QDate(2024, 4, 7) << "2024-03" << -1 << -1;
        QTest::newRow("another year") << QDate(2025, 3, 7) << "2024-03" << -1 << -1;
    }

    void todayIsMarkedInItsMonthOnly()
    {
        QFETCH(QDate, today);
        QFETCH(QString, month);
        QFETCH(int, row);
        QFETCH(int, column);
        const std::optional<CalendarCell> cell = todayCell(month, today);
        QCOMPARE(cell.has_value(), row >= 0);
        if (cell)
            QCOMPARE(*cell, (CalendarCell{row, column}));
    }

    // The selection is the rectangle spanned by the two cells, not the run of dates between them;
    // day cells come row by row and empty or title cells are dropped.
    void rectangleSelections_data()
    {
        QTest::addColumn<int>("fromRow");
        QTest::addColumn<int>("fromColumn");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<int>("toColumn");
        // Worked for the first row: rows 1–2, columns 2–5; row 1 gives only Friday 1 (Saturday 2
        // is column 6, outside), row 2 gives 5–8.
        QTest::addColumn<QList<int>>("days");
        // March 2024: Friday the 1st; Thursday the 7th, Tuesday the 12th.
        QTest::newRow("Friday the 1st to Tuesday the 5th") << 1 << 5 << 2 << 2 << QList<int>{1, 5, 6, 7, 8};
        // Drag direction does not matter: columns 1–3 of row 3 (10–16) are 11, 12, 13.
        QTest::newRow("backwards drag") << 3 << 3 << 3 << 1 << QList<int>{11, 12, 13};
        // Rows 2–3, columns 2–4: 5, 6, 7 from row 2 and 12, 13, 14 from row 3.
        QTest::newRow("Thursday week 1 to Tuesday week 2") << 2 << 4 << 3 << 2 << QList<int>{5, 6, 7, 12, 13, 14};
        QTest::newRow("cells before the 1st") << 1 << 0 << 1 << 3 << QList<int>{};
        QTest::newRow("weekday titles only") << 0 << 0 << 0 << 6 << QList<int>{};
    }

    void rectangleSelections()
    {
        QFETCH(int, fromRow);
        QFETCH(int, fromColumn);
        QFETCH(int, toRow);
        QFETCH(int, toColumn);
        QFETCH(QList<int>, days);
        QCOMPARE(daysInRectangle(QStringLiteral("2024-03"), {fromRow, fromColumn}, {toRow, toColumn}), days);
    }

    // Keys are the ticked tree nodes, and with none the list is empty. Months match inclusively
    // between from and to, number and name match anywhere in the field, % and _ are taken
    // literally, and a quote just matches nothing.
    void boardListFilters_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("withLeavers");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("listed");
        // The two department keys the sample rosters are filed under.
        const QStringList both = {"001001", "002001"};
        QTest::newRow("nothing ticked") << "2024-01" << "2024-12" << "" << "" << true << QStringList{} << QStringList{};
        QTest::newRow("a month") << "2024-03" << "2024-03" << "" << "" << false << both
                                 << QStringList{"2024-03/0101", "2024-03/0102"};
        QTest::newRow("months from and to") << "2024-03" << "2024-04" << "" << "" << false << both
                                            << QStringList{"2024-03/0101", "2024-03/0102", "2024-04/0102"};
        // The dismissed employee 0103 appears only with leavers included.
        QTest::newRow("with leavers") << "2024-03" << "2024-03" << "" << "" << true << both
                                      << QStringList{"2024-03/0101", "2024-03/0102", "2024-03/0103"};
        QTest::newRow("one department") << "2024-01" << "2024-12" << "" << "" << false << QStringList{"002001"}
                                        << QStringList{"2024-03/0102", "2024-04/0102"};
        // The company node's key is no department key, so no roster matches it in this filter.
        QTest::newRow("a company key matches no department") << "2024-01" << "2024-12" << "" << "" << true
                                                             << QStringList{"01Corp"} << QStringList{};
        QTest::newRow("number inside") << "2024-01" << "2024-12" << "102" << "" << false << both
                                       << QStringList{"2024-03/0102", "2024-04/0102"};
        // A typed % matches only a literal percent, so of all rosters only A%_1 is listed.
        QTest::newRow("percent typed is a percent") << "2024-01" << "2024-12" << "%" << "" << true << both
                                                    << QStringList{"2024-05/A%_1"};
        // Likewise _1 matches the literal underscore in A%_1 and not any character followed by 1.
        QTest::newRow("underscore typed is an underscore") << "2024-01" << "2024-12" << "_1" << "" << true << both
                                                           << QStringList{"2024-05/A%_1"};
        QTest::newRow("quote typed") << "2024-01" << "2024-12" << "'" << "" << true << both << QStringList{};
        QTest::newRow("name inside") << "2024-01" << "2024-12" << "" << "丽" << false << both
                                     << QStringList{"2024-02/0101", "2024-03/0101"};
    }

    void boardListFilters()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(bool, withLeavers);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, listed);
        // Each data row builds a fresh store, so the six rosters below are the only ones the
        // filter sees.
        RosterStore store;
        const SampleHr &s = store.hr;
        store.roster(QStringLiteral("2024-03"), s.cashier, QStringLiteral("张丽"), s.cashiers, QStringLiteral("收银组"), {});
        store.roster(QStringLiteral("2024-03"), s.technician, QStringLiteral("王芳"), s.footMassage, QStringLiteral("足疗组"), {});
        store.roster(QStringLiteral("2024-04"), s.technician, QStringLiteral("王芳"), s.footMassage, QStringLiteral("足疗组"), {});
        store.roster(QStringLiteral("2024-03"), s.dismissed, QStringLiteral("李明"), s.cashiers, QStringLiteral("收银组"), {});
        store.roster(QStringLiteral("2024-02"), s.cashier, QStringLiteral("张丽"), s.cashiers, QStringLiteral("收银组"), {});
        // A roster of a number no employee holds: its leaver flag is unknown.
        store.roster(QStringLiteral("2024-05"), QStringLiteral("A%_1"), QStringLiteral("临时"), s.cashiers,
                     QStringLiteral("收银组"), {});
        RosterFilter f{from, to, number, name, withLeavers, keys};
        // Counting from here covers list() alone; with nothing ticked it must run no statement at
        // all.
        store.db().resetCounts();
        QCOMPARE(boardKeys(RosterBook(store.db()).list(f)), listed);
        if (keys.isEmpty())
            QCOMPARE(store.db().statementCount(), 0);
    }

    // Workbook rows come seven per roster: a header with month, name and department, then the six
    // week rows of that month's calendar without the weekday title row.
    void workbookRowsAreSevenPerRoster()
    {
        RosterRow a;
        a.yymm = QStringLiteral("2024-03");
        a.EmployeName = QStringLiteral("张丽");
        a.DepartmentName = QStringLiteral("收银组");
        // days is zero-based, so days[4] is day 5, which in March 2024 sits in week row 2, column
        // 2.
        a.days[4] = QStringLiteral("BC01");
        RosterRow b = a;
        b.yymm = QStringLiteral("2026-08");
        const QHash<QString, QString> names = {{shiftNameKey(QStringLiteral("BC01")), QStringLiteral("白班")}};
        const QList<QStringList> rows = rosterSheetRows({a, b}, names);
        // Two rosters times seven rows.
        QCOMPARE(rows.size(), 14);
        QCOMPARE(rows[0], (QStringList{"月份:", "2024-03", "姓名:", "张丽", "部门:", "收银组", "<周六>"}));
        QCOMPARE(rows[2][2], QStringLiteral("5 (白班)"));
        // Row 7 opens the second roster's block with its header; row 8, column 6 is Saturday 1
        // August 2026, unrostered in b.
        QCOMPARE(rows[7][1], QStringLiteral("2026-08"));
        QCOMPARE(rows[8][6], QStringLiteral("1 (未排班)"));
    }

    // withoutRoster offers a node's on-the-job employees with no roster in the month under any
    // department; withRoster lists rosters filed under the node, by the roster's department rather
    // than the employee's.
    void rosterListsOfANode()
    {
        RosterStore store;
        const SampleHr &s = store.hr;
        RosterPlanning planning(store.db());
        const QString m = QStringLiteral("2024-04");
        // 足疗组: the technician and the two added; none rostered yet.
        QCOMPARE(numbersOf(planning.withoutRoster(s.footMassage, m)), (QStringList{s.technician, store.technician2, store.technician3}));
        // The store's company node: its branches too, never the leaver.
        QCOMPARE(numbersOf(planning.withoutRoster(QStringLiteral("01Corp"), m)).contains(s.branchEmployee), true);
        QCOMPARE(numbersOf(planning.withoutRoster(QStringLiteral("01Corp"), m)).contains(s.dismissed), false);
        // Rostered under another department, he is no longer offered here.
        store.roster(m, s.technician, QStringLiteral("王芳"), s.frontDesk, QStringLiteral("前厅部"), {});
        // Rostered under 前厅部, the technician leaves 足疗组's without-list but does not join its
        // with-list; he is listed under 前厅部 instead.
        QCOMPARE(numbersOf(planning.withoutRoster(s.footMassage, m)), (QStringList{store.technician2, store.technician3}));
        QCOMPARE(numbersOf(planning.withRoster(s.footMassage, m)), QStringList{});
        QCOMPARE(numbersOf(planning.withRoster(s.frontDesk, m)), QStringList{s.technician});
        // A missing on-the-job flag counts as on the job; "n" as gone.
        store.db().exec(QStringLiteral("UPDATE HR_Employe SET isOnline = NULL WHERE EmployeSN = ?"), {store.technician2});
        store.db().exec(QStringLiteral("UPDATE HR_Employe SET isOnline = 'n' WHERE EmployeSN = ?"), {store.technician3});
        // technician2 with NULL stays offered, technician3 with "n" drops out.
        QCOMPARE(numbersOf(planning.withoutRoster(s.footMassage, m)), QStringList{store.technician2});
    }

    // Each action is made to fail on its last write; whatever it wrote before must be undone with
    // it.
    void actionsChangeTheMonthWhollyOrNotAtAll_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("manual roster") << "schedule";
        QTest::newRow("copy") << "copy";
        QTest::newRow("delete") << "remove";
        QTest::newRow("swap") << "swap";
    }

    void actionsChangeTheMonthWhollyOrNotAtAll()
    {
        QFETCH(QString, action);
        RosterStore store;
        const SampleHr &s = store.hr;
        const QString april = QStringLiteral("2024-04");
        const QString may = QStringLiteral("2024-05");
        // Three rosters exist before any action: the technician in April, technician2 and
        // technician3 in May.
        store.roster(april, s.technician, QStringLiteral("王芳"), s.footMassage, QStringLiteral("足疗组"),
                     {{1, store.dayShift}, {2, store.dayShift}});
        store.roster(may, store.technician2, QStringLiteral("刘洋"), s.footMassage, QStringLiteral("足疗组"),
                     {{3, store.nightShift}});
        store.roster(may, store.technician3, QStringLiteral("陈静"), s.footMassage, QStringLiteral("足疗组"),
                     {{4, store.nightShift}});
        const QStringList before1 = store.days(april, s.technician);
        const QStringList before2 = store.days(may, store.technician2);
        const QStringList before3 = store.days(may, store.technician3);
        // Every action below writes 陈静's row last, and that write fails.
        store.failRosterWritesOf(store.technician3);
        RosterPlanning planning(store.db());
        const QList<PlanEmployee> two = {planned(store.technician2, QStringLiteral("刘洋")),
                                         planned(store.technician3, QStringLiteral("陈静"))};
        // Whichever action runs, it throws DbError once 陈静's write fails.
        if (action == QLatin1String("schedule"))
            QVERIFY_THROWS_EXCEPTION(DbError, planning.schedule(april, two, store.dayShift, {1, 2, 3}));
        else if (action == QLatin1String("copy"))
            QVERIFY_THROWS_EXCEPTION(DbError, planning.copy(april, s.technician, two));
        else if (action == QLatin1String("remove"))
            QVERIFY_THROWS_EXCEPTION(DbError, planning.remove(may, {store.technician2, store.technician3}));
        else
            QVERIFY_THROWS_EXCEPTION(DbError, planning.swap(april, s.technician, may, store.technician3));
        // Still three rows with their days unchanged: earlier writes of the failing action were
        // rolled back with it.
        QCOMPARE(store.rosterCount(), 3);
        QCOMPARE(store.days(april, s.technician), before1);
        QCOMPARE(store.days(may, store.technician2), before2);
        QCOMPARE(store.days(may, store.technician3), before3);
    }

    // The successful path of each action: schedule, copy, changeDays, swap and remove, each
    // checked against the stored rows.
    void actionsWriteTheirRows()
    {
        RosterStore store;
        const SampleHr &s = store.hr;
        const QString m = QStringLiteral("2024-04");
        RosterPlanning planning(store.db());
        // Both get the day shift on 1–5; the row takes its department from PlanEmployee, HotelId
        // "01" and isTransfer "n".
        planning.schedule(m, {planned(store.technician2, QStringLiteral("刘洋")), planned(store.technician3, QStringLiteral("陈静"))},
                          store.dayShift, {1, 2, 3, 4, 5});
        QCOMPARE(store.days(m, store.technician2), daysWith(store.dayShift, {1, 2, 3, 4, 5}));
        QCOMPARE(store.days(m, store.technician3), daysWith(store.dayShift, {1, 2, 3, 4, 5}));
        const auto made = store.db().row(QStringLiteral("SELECT DepartmentSN, DepartmentName, HotelId, isTransfer, isBackup "
                                                        "FROM KQ_EmployeBC WHERE yymm = ? AND EmployeSN = ?"),
                                         {m, store.technician2});
        QCOMPARE(made->value(0).toString(), s.footMassage);
        QCOMPARE(made->value(2).toString(), QStringLiteral("01"));
        QCOMPARE(made->value(3).toString(), QStringLiteral("n"));

        // A copy carries the source's month, store and days, with the
        // target's own number, name and department.
        QVERIFY(planning.copy(m, store.technician2, {planned(s.cashier, QStringLiteral("张丽"), s.cashiers)}));
        QCOMPARE(store.days(m, s.cashier), daysWith(store.dayShift, {1, 2, 3, 4, 5}));
        // The department comes from the target's PlanEmployee, s.cashiers, not from technician2's
        // row.
        QCOMPARE(store.db().scalar(QStringLiteral("SELECT DepartmentSN FROM KQ_EmployeBC WHERE EmployeSN = ?"), {s.cashier}).toString(),
                 s.cashiers);
        // From a source that is gone: nothing.
        QVERIFY(!planning.copy(m, s.technician, {planned(s.branchEmployee, QStringLiteral("赵敏"), s.branchFront)}));
        // The failed copy from a technician without an April roster wrote nothing: still
        // technician2, technician3 and the cashier.
        QCOMPARE(store.rosterCount(), 3);

        // The change writes the given days only.
        QCOMPARE(planning.changeDays(m, store.technician2, {{2, store.nightShift}, {5, QString()}}), 1);
        QStringList changed = daysWith(store.dayShift, {1, 3, 4});
        changed[1] = store.nightShift;
        QCOMPARE(store.days(m, store.technician2), changed);

        // December of one with November of another: by day number, day 31 too.
        store.roster(QStringLiteral("2024-12"), s.technician, QStringLiteral("王芳"), s.footMassage, QStringLiteral("足疗组"),
                     {{30, store.dayShift}, {31, store.nightShift}});
        store.roster(QStringLiteral("2024-11"), s.cashier, QStringLiteral("张丽"), s.cashiers, QStringLiteral("收银组"),
                     {{1, store.dayShift}, {30, store.nightShift}});
        // Swap by day number: December's day 30 (day) and 31 (night) trade with November's day 1
        // (day) and 30 (night), so the November row gains a day 31 its month lacks.
        QVERIFY(planning.swap(QStringLiteral("2024-12"), s.technician, QStringLiteral("2024-11"), s.cashier));
        QCOMPARE(store.days(QStringLiteral("2024-12"), s.technician),
                 [&] { QStringList d = daysWith(store.dayShift, {1}); d[29] = store.nightShift; return d; }());
        QCOMPARE(store.days(QStringLiteral("2024-11"), s.cashier),
                 [&] { QStringList d = daysWith(store.dayShift, {30}); d[30] = store.nightShift; return d; }());
        // Only days move; the December row keeps the technician's name.
        QCOMPARE(store.db().scalar(QStringLiteral("SELECT EmployeName FROM KQ_EmployeBC WHERE yymm = '2024-12'")).toString(),
                 QStringLiteral("王芳"));
        // A row gone: nothing is swapped.
        QVERIFY(!planning.swap(QStringLiteral("2024-12"), s.technician, QStringLiteral("2024-10"), s.cashier));
        // Day 30 of December still holds the night shift from the earlier swap, so the failed swap
        // changed nothing.
        QCOMPARE(store.days(QStringLiteral("2024-12"), s.technician)[29], store.nightShift);

        // remove returns the rows deleted, 2; the cashier's April row and the December and
        // November rows remain.
        QCOMPARE(planning.remove(m, {store.technician2, store.technician3}), 2);
        QCOMPARE(store.rosterCount(), 3);
    }

    // Two Workstation objects on the same test database stand for two PCs.
    void twoWorkstations()
    {
        RosterStore store;
        Workstation other(store.testDb, QStringLiteral("PC2"));
        const SampleHr &s = store.hr;
        const QString m = QStringLiteral("2024-04");
        const QList<PlanEmployee> one = {planned(store.technician2, QStringLiteral("刘洋"))};
        // Both offered 刘洋 as without a roster; the second to act fails whole.
        RosterPlanning(store.db()).schedule(m, one, store.dayShift, {1});
        // The second schedule includes 刘洋, already rostered by the first: the whole call throws
        // and 陈静's row is not kept either.
        QVERIFY_THROWS_EXCEPTION(DbError, RosterPlanning(other.db())
                                              .schedule(m, {planned(store.technician3, QStringLiteral("陈静")), one.first()},
                                                        store.nightShift, {2}));
        QCOMPARE(store.rosterCount(), 1);
        QCOMPARE(store.days(m, store.technician2), daysWith(store.dayShift, {1}));

        // A change dialog open on one workstation while the other swaps:
        // the change writes its day only, the swapped days stay.
        store.roster(m, s.technician, QStringLiteral("王芳"), s.footMassage, QStringLiteral("足疗组"), {{7, store.nightShift}});
        // The swap gives technician2 the technician's night shift on 7 and the technician
        // technician2's day shift on 1.
        QVERIFY(RosterPlanning(other.db()).swap(m, s.technician, m, store.technician2));
        // changeDays from the first workstation writes only day 3, leaving the swapped day 7 in
        // place: night on 3 and 7.
        QCOMPARE(RosterPlanning(store.db()).changeDays(m, store.technician2, {{3, store.nightShift}}), 1);
        QStringList expected = daysWith(store.nightShift, {3, 7});
        QCOMPARE(store.days(m, store.technician2), expected);
        QCOMPARE(store.days(m, s.technician), daysWith(store.dayShift, {1}));
    }
};

QTEST_MAIN(TestRosters)
#include "tst_hrrosters.moc"
