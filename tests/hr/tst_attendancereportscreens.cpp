// The attendance reports as a manager uses them: the daily report computes
// the ticked department's days and draws exceptions in red, the monthly
// summary opens an employee's month with its sums, the punch query shows
// the punches as a grid and as a report; every window fits 1024x768.
#include "core/DataModules.h"
#include "core/reports/ReportData.h"
#include "core/ui/GridFooter.h"
#include "core/ui/reports/ReportPreview.h"
#include "hr/ui/UntKQ_BanCiQuery.h"
#include "hr/ui/UntKQ_HandWrite.h"
#include "hr/ui/UntKQ_HistoryLog.h"
#include "hr/ui/UntKQ_HuiZongReport.h"
#include "hr/ui/UntKQ_QryReportLog.h"
#include "hr/ui/UntKQ_ReportLogQuery.h"
#include "tests/hr/DayAttendanceFixture.h"
#include "tests/fixtures/ScreenLook.h"
#include "tests/hr/ScreenDriver.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace lumba;
using namespace lumba::hr;
using namespace lumba::test;

namespace {

// The texts of a grid's rows, cells joined by "|".
QStringList gridRows(const QAbstractItemModel &m, const QList<int> &columns)
{
    // Rows come in model order, each with only the listed columns in the order given, so tests
    // pick columns by position.
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r) {
        QStringList cells;
        for (int c : columns)
            cells << m.index(r, c).data().toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

void tick(QTreeWidget *tree, const QString &key)
{
    // Precondition: the tree holds an item with that key, because a missing key gives a null item
    // here.
    itemWithKey(tree, key)->setCheckState(0, Qt::Checked);
    QCoreApplication::processEvents(); // the list is read once the ticks settle
}

// 张丽 (收银组) on the day shift of the 7th and 8th of December 2026: on
// time on the 7th, 20 minutes late on the 8th (accepted up to 30).
struct ReportDesk : AttendanceStore
{
    // The raised I_B_MIN is stored in the rules row before any run. The roster puts the cashier on
    // shift D1 on days 7 and 8, and eight punches cover each day's four times.
    ReportDesk()
    {
        db().exec(QStringLiteral("UPDATE KQ_ioConfig SET I_B_MIN = 30"));
        roster(hr.cashier, QStringLiteral("2026-12"), QStringLiteral("D1"), {7, 8});
        for (const char *at : {"2026-12-07 07:58:00", "2026-12-07 12:00:00", "2026-12-07 13:00:00", "2026-12-07 17:00:00",
                               "2026-12-08 08:20:00", "2026-12-08 12:00:00", "2026-12-08 13:00:00", "2026-12-08 17:00:00"})
            punch(hr.cashier, QString::fromLatin1(at));
        // One machine row gives the punch query a name and address to show beside each punch.
        db().exec(QStringLiteral("INSERT INTO KQ_Machine (MachineID, MachineName, IPAddress) VALUES ('1', '前台考勤机', "
                                 "'192.168.1.201')"));
    }
};

// Types into the box as the operator does (the editor sees the edit).
void typeInto(QLineEdit *box, const QString &text)
{
    // setText does not emit textEdited, which is the signal that marks a typed change, so it is
    // emitted by hand to make the change look typed.
    box->setText(text);
    emit box->textEdited(text);
}

// One hand punch as the operator enters it: 新增 in the list, the employee
// picked, date and time typed, 保存, then 审核 answered 是.
void enterAndAuditHandPunch(AttendanceStore &s, TFrmKQ_HandWrite &list, const QString &sn, const QString &date,
                            const QString &time)
{
    // The editor works on the list's model at its current row, in add mode.
    TFrmKQ_HandWriteDetail editor(*s.ws.ctx, *list.model(), list.currentRow());
    editor.EditMode = QStringLiteral("add");
    editor.show();
    // Armed before the click that opens the picker, as whenModal needs.
    pickEmployeeWhenAsked(sn);
    editor.btnEmploye->click();
    typeInto(editor.EdtQkDate, date);
    typeInto(editor.EdtQkTime, time);
    typeInto(editor.EdtMemo, QStringLiteral("忘记打卡"));
    // Cleared so the checked texts are only this punch's: the save message, the audit question
    // answered yes, and the audit result.
    s.ws.prompter.clear();
    editor.BtnSave->click();
    s.ws.prompter.answers = {true};
    editor.btnAudit->click();
    QCOMPARE(s.ws.prompter.texts(),
             (QStringList{QStringLiteral("保存成功!"), QStringLiteral("确认签卡生效吗?"), QStringLiteral("审核成功!")}));
    editor.close();
}

} // namespace

class TestAttendanceReportScreens : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }

    void dailyReportComputesAndDrawsExceptions()
    {
        ReportDesk s;
        auto *w = new TFrmKQ_QryReportLog(*s.ws.ctx);
        // Sized to fit a 1024x768 screen before the fit check.
        w->resize(1024, 700);
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("考勤查询"));
        QCOMPARE(w->model()->rowCount(), 0);
        QCOMPARE(w->model()->columnCount(), 25);
        // The start date opens on the clock's today.
        QCOMPARE(w->EdtStartDate->date(), s.ws.ctx->clock.now().date());
        w->SpeedButton1->click();
        QVERIFY(w->Panel2->isVisible());
        QCOMPARE(screenFitProblem(w, QStringLiteral("daily-report-panel")), QString());

        // A blank date is refused.
        w->EdtStartDate->setDate(w->EdtStartDate->minimumDate());
        // The minimum date counts as a blank date: the run is refused and no day rows are written.
        w->btnFind->click();
        QCOMPARE(s.ws.prompter.texts(), QStringList{QStringLiteral("请选择日期!")});
        QCOMPARE(s.dayRows(), 0);
        s.ws.prompter.clear();

        // The department is ticked first, then the run covers the 7th and 8th.
        tick(w->Tv, s.hr.cashiers);
        w->EdtStartDate->setDate(QDate(2026, 12, 7));
        w->EdtEndDate->setDate(QDate(2026, 12, 8));
        w->btnFind->click();
        QVERIFY(s.ws.prompter.shown.isEmpty());
        QVERIFY(!w->Panel2->isVisible());
        QVERIFY(!w->pnlProgress->isVisible());
        // The label keeps the last day processed even though its panel is hidden after the run.
        QCOMPARE(w->lblProgress->text(), QStringLiteral("正在生成[2026-12-08]考勤报表,请稍等..."));
        // Both employees of the department are counted and processed, including the one who left,
        // who is listed only when chkLeave is ticked.
        QCOMPARE(w->lblTotal->text(), QStringLiteral("总人数:2"));
        QCOMPARE(w->lblDone->text(), QStringLiteral("已处理人数:2"));
        // 张丽's two days (李明 has left: not listed without "含离职").
        QCOMPARE(gridRows(*w->model(), {0, 1, 2, 3, 4, 5, 6, 10, 15, 16, 19, 20}),
                 (QStringList{"2026-12-07|收银组|0101|张丽|白班|1.0000|480|0.0000|0|0|07:58|12:00",
                              "2026-12-08|收银组|0101|张丽|白班|0.9583|460|0.0417|20|1|08:20|12:00"}));
        // The argument is taken as a row here. The on-time day has no colour, and the late day is
        // red: 460 of 480 minutes gives 0.9583 days worked, and 20 late minutes give 0.0417.
        QVERIFY(!w->DataGridDrawColumnCell(0).isValid());
        QCOMPARE(w->DataGridDrawColumnCell(1), QColor(Qt::red));
        lookAtScreen(w, QStringLiteral("daily-report"));
        // With those who left included, two days for each of two employees give four rows; with
        // late only, just the 8th remains.
        w->chkLeave->setChecked(true);
        w->OpenDayReport();
        QCOMPARE(w->model()->rowCount(), 4);
        QCOMPARE(w->DataGridDrawColumnCell(2), QColor(Qt::red)); // 李明, absent all day
        w->chkLeave->setChecked(false);
        w->chkChiDao->setChecked(true);
        w->OpenDayReport();
        QCOMPARE(w->model()->rowCount(), 1);

        // A double click on a day with a shift shows the shift.
        QString shown;
        // Armed before the double click: it reads the shift number and the first row's name, then
        // closes the window.
        whenModal<TFrmKQ_BanCiQuery>([&](TFrmKQ_BanCiQuery *q) {
            shown = q->BcNo + QLatin1Char('/') + q->model()->index(0, 0).data().toString();
            q->close();
        });
        w->DataGrid->setCurrentIndex(w->model()->index(0, 0));
        w->DataGridDblClick();
        QCOMPARE(shown, QStringLiteral("D1/白班"));

        // Unticked, the report is empty.
        itemWithKey(w->Tv, s.hr.cashiers)->setCheckState(0, Qt::Unchecked);
        // Unticking alone refreshes the list once events have run.
        QCoreApplication::processEvents();
        QCOMPARE(w->model()->rowCount(), 0);
        delete w;
    }

    // A run that fails on the database says so in a fixed text; the days
    // written before stay, each row whole.
    void aFailedRunKeepsTheDaysBefore()
    {
        ReportDesk s;
        Db &d = s.db();
        // A trigger that refuses inserts for the 8th, written for each backend, makes the run fail
        // partway.
        if (d.isPostgres()) {
            d.exec(QStringLiteral("CREATE OR REPLACE FUNCTION lumba_fail_day() RETURNS trigger AS $$ BEGIN "
                                  "RAISE EXCEPTION 'day row is locked'; END $$ LANGUAGE plpgsql"));
            d.exec(QStringLiteral("CREATE TRIGGER fail_day BEFORE INSERT ON KQ_DayReportLog FOR EACH ROW "
                                  "WHEN (NEW.KqDate = '2026-12-08') EXECUTE FUNCTION lumba_fail_day()"));
        } else {
            d.exec(QStringLiteral("CREATE TRIGGER fail_day BEFORE INSERT ON KQ_DayReportLog WHEN NEW.KqDate = '2026-12-08' "
                                  "BEGIN SELECT RAISE(ABORT, 'day row is locked'); END"));
        }
        auto *w = new TFrmKQ_QryReportLog(*s.ws.ctx);
        w->show();
        tick(w->Tv, s.hr.cashiers);
        w->EdtStartDate->setDate(QDate(2026, 12, 7));
        // The range runs to the 9th, and the run stops at the 8th, so nothing after it is written.
        w->EdtEndDate->setDate(QDate(2026, 12, 9));
        w->btnFind->click();
        QCOMPARE(s.ws.prompter.texts(), QStringList{QStringLiteral("生成考勤报表失败!")});
        // Only rows for the 7th remain, each whole: the cashier's row still holds its first punch.
        QCOMPARE(s.dayRows(), 2); // the 7th of both employees, nothing after
        QCOMPARE(s.dayRows(QStringLiteral("KqDate = '2026-12-07' AND StartTime1 = '07:58'")), 1);
        // After the failure, the query panel is enabled again and progress is hidden; the grid
        // still shows the cashier's 7th.
        QVERIFY(w->Panel1->isEnabled());
        QVERIFY(!w->pnlProgress->isVisible());
        QCOMPARE(w->model()->rowCount(), 1);
        delete w;
    }

    // A new store, whose rules window was never opened: hand punches entered
    // and audited on the hand-punch screens are matched like machine punches
    // by the daily run and summed by the monthly summary. 李丽 works 09:00 to
    // 18:00, 王强 a night from 20:00 to 04:00; no machine punch at all.
    void auditedHandPunchesReachTheDaysAndTheMonth()
    {
        AttendanceStore s;
        Db &d = s.db();
        // Removes the rules row so the run must work without one ever having been made.
        d.exec(QStringLiteral("DELETE FROM KQ_ioConfig"));
        // A day shift from 09:00 to 18:00 worth 540 minutes in slot 1, and a night shift in slot 3
        // with ispass set, ending at 04:00.
        d.exec(QStringLiteral("INSERT INTO KQ_BanCi (Bc_no, Bc_nm, Bc_times, itime1, otime1, lit1, lot1, HotelID) "
                              "VALUES ('D9', '正班', 540, '09:00', '18:00', 'y', 'y', '01')"));
        d.exec(QStringLiteral("INSERT INTO KQ_BanCi (Bc_no, Bc_nm, Bc_times, itime3, otime3, lit3, lot3, ispass, HotelID) "
                              "VALUES ('N8', '晚班', 480, '20:00', '04:00', 'y', 'y', 'y', '01')"));
        const QString li = QStringLiteral("0301");
        const QString wang = QStringLiteral("0302");
        s.employee(li, QStringLiteral("李丽"), s.hr.cashiers);
        s.employee(wang, QStringLiteral("王强"), s.hr.cashiers);
        s.roster(li, QStringLiteral("2026-12"), QStringLiteral("D9"), {1, 2, 3, 4});
        s.roster(wang, QStringLiteral("2026-12"), QStringLiteral("N8"), {1});
        // A leave on the 4th for the day-shift employee; that day is counted as leave, not
        // absence.
        s.leave(QStringLiteral("QJ1"), li, s.leaveTypes.personal, QStringLiteral("2026-12-04"), QStringLiteral("2026-12-04"),
                {}, {}, true);
        s.ws.clock.set(QDateTime(QDate(2026, 12, 5), QTime(9, 30)));

        {
            TFrmKQ_HandWrite list(*s.ws.ctx);
            list.show();
            const QList<QStringList> punches = {
                {li, "2026-12-01", "08:55"},   {li, "2026-12-01", "18:05"}, {li, "2026-12-02", "09:20"},
                {li, "2026-12-02", "18:02"},   {li, "2026-12-03", "08:58"}, {wang, "2026-12-01", "19:55"},
                {wang, "2026-12-02", "04:05"}};
            for (const QStringList &p : punches) {
                enterAndAuditHandPunch(s, list, p.at(0), p.at(1), p.at(2));
                // Stops at the first failed entry rather than piling later failures on it.
                if (QTest::currentTestFailed())
                    return;
            }
        }
        // All seven punches are stored as audited.
        QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM KQ_HandWrite WHERE isAudit = 'y'")).toInt(), 7);
        s.ws.prompter.clear();

        auto *w = new TFrmKQ_QryReportLog(*s.ws.ctx);
        w->show();
        tick(w->Tv, s.hr.cashiers);
        w->SpeedButton1->click();
        w->EdtStartDate->setDate(QDate(2026, 12, 1));
        w->EdtEndDate->setDate(QDate(2026, 12, 5));
        w->btnFind->click();
        QVERIFY(s.ws.prompter.shown.isEmpty());
        // 日期|工号|工作天数|工作时间|旷工天数|请假天数|上班时间一|下班时间一|上班时间三|下班时间三
        QStringList days;
        for (const QString &row : gridRows(*w->model(), {0, 2, 5, 6, 10, 11, 19, 20, 23, 24}))
            if (row.contains(QLatin1Char('|') + li + QLatin1Char('|')) || row.contains(QLatin1Char('|') + wang + QLatin1Char('|')))
                days << row;
        // On the 1st both day-shift punches match, giving 1 day and 540 minutes. The 09:20 punch
        // on the 2nd is not taken as the start, and the 3rd has no end, so both days are absent;
        // the 4th is leave. The 04:05 punch on the 2nd closes the night of the 1st, giving 480
        // minutes.
        QCOMPARE(days, (QStringList{"2026-12-01|0301|1.0000|540|0.0000|0.0000|08:55|18:05||",
                                    "2026-12-02|0301|0.0000|0|1.0000|0.0000||18:02||",
                                    "2026-12-03|0301|0.0000|0|1.0000|0.0000|08:58|||",
                                    "2026-12-04|0301|0.0000|0|0.0000|1.0000||||",
                                    "2026-12-05|0301|0.0000|0|1.0000|0.0000||||",
                                    "2026-12-01|0302|1.0000|480|0.0000|0.0000|||19:55|04:05",
                                    "2026-12-02|0302|0.0000|0|1.0000|0.0000||||",
                                    "2026-12-03|0302|0.0000|0|1.0000|0.0000||||",
                                    "2026-12-04|0302|0.0000|0|1.0000|0.0000||||",
                                    "2026-12-05|0302|0.0000|0|1.0000|0.0000||||"}));
        delete w;

        auto *m = new TFrmKQ_HuiZongReport(*s.ws.ctx);
        m->show();
        tick(m->Tv, s.hr.cashiers);
        // 月份|工号|工作天数|工作时间|旷工天数|请假天数
        QStringList months;
        for (const QString &row : gridRows(*m->model(), {0, 2, 4, 5, 9, 10}))
            if (row.contains(QLatin1Char('|') + li + QLatin1Char('|')) || row.contains(QLatin1Char('|') + wang + QLatin1Char('|')))
                months << row;
        months.sort();
        // The month sums those days: the day shift has 1 day worked, 540 minutes, 3 absent and 1
        // on leave; the night shift has 1 day, 480 minutes and 4 absent.
        QCOMPARE(months, (QStringList{"2026-12|0301|1.0000|540|3.0000|1.0000", "2026-12|0302|1.0000|480|4.0000|0.0000"}));
        delete m;
    }

    void monthlySummaryAndItsDetail()
    {
        ReportDesk s;
        // The days are computed before the summary opens; the summary only reads them.
        s.run(QDate(2026, 12, 7), QDate(2026, 12, 8), {s.hr.cashiers});
        s.ws.clock.set(QDateTime(QDate(2026, 12, 20), QTime(10, 0)));
        auto *w = new TFrmKQ_HuiZongReport(*s.ws.ctx);
        w->resize(1024, 700);
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("考勤汇总"));
        QCOMPARE(w->model()->columnCount(), 18);
        QCOMPARE(w->model()->rowCount(), 0);
        w->SpeedButton1->click();
        QCOMPARE(screenFitProblem(w, QStringLiteral("monthly-summary")), QString());
        tick(w->Tv, s.hr.cashiers);
        // Sums of the two days: 1.0000 + 0.9583 days, 480 + 460 = 940 minutes, and 20 late minutes
        // in one late day.
        QCOMPARE(gridRows(*w->model(), {0, 1, 2, 3, 4, 5, 9, 14, 15}),
                 QStringList{"2026-12|收银组|0101|张丽|1.9583|940|0.0417|20|1"});
        w->chkLeave->setChecked(true);
        w->btnFind->click();
        // With those who left included, the employee who left adds a second row.
        QCOMPARE(w->model()->rowCount(), 2);
        QVERIFY(!w->Panel2->isVisible());
        lookAtScreen(w, QStringLiteral("monthly-summary"));

        QString problem;
        QStringList footer;
        QStringList days;
        // The detail window is measured and read while it is modal, then closed through its exit
        // button so the double click returns.
        whenModal<TFrmKQ_ReportLogQuery>([&](TFrmKQ_ReportLogQuery *q) {
            problem = screenFitProblem(q, QStringLiteral("month-detail"));
            days = gridRows(*q->model(), {0, 1, 2});
            footer = q->footer->texts();
            q->BtnExit->click();
        });
        w->DataGrid->setCurrentIndex(w->model()->index(0, 0));
        w->DataGridDblClick();
        QCOMPARE(problem, QString());
        QCOMPARE(days, (QStringList{"2026-12-07|1.0000|480", "2026-12-08|0.9583|460"}));
        // The footer repeats the two days' sums, 1.9583 and 940, as in the summary row.
        QCOMPARE(footer.mid(0, 3), (QStringList{"总数: ", "1.9583", "940"}));
        QCOMPARE(footer.size(), 15);
        QCOMPARE(footer.at(11), QStringLiteral("20")); // late minutes
        delete w;
    }

    void punchQueryAsGridAndReport_data()
    {
        QTest::addColumn<bool>("withTemplate");
        QTest::newRow("template") << true;
        QTest::newRow("missing template") << false;
    }

    void punchQueryAsGridAndReport()
    {
        QFETCH(bool, withTemplate);
        ReportDesk s;
        // Links the report templates into the test folder for the template row; without the link
        // the preview has no report.
        if (withTemplate)
            QVERIFY(QFile::link(QStringLiteral(LUMBA_REPORTFILE_DIR), QDir(s.testDb.dir()).filePath(QStringLiteral("ReportFile"))));
        s.ws.clock.set(QDateTime(QDate(2026, 12, 8), QTime(18, 0)));
        auto *w = new TFrmKQ_HistoryLog(*s.ws.ctx);
        w->resize(1024, 700);
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("刷卡记录查询"));
        QCOMPARE(w->btnMode->text(), QStringLiteral("报表模式"));
        QVERIFY(!w->reportShown());
        QVERIFY(fitsDocked(w)); // docked in the report menu
        // With today as the 8th, that day's four punches are shown.
        tick(w->Tv, s.hr.cashiers);
        QCOMPARE(gridRows(*w->model(), {0, 1, 2, 3, 4}),
                 (QStringList{"0101(张丽)|001001(收银组)|2026-12-08 08:20:00|前台考勤机|192.168.1.201",
                              "0101(张丽)|001001(收银组)|2026-12-08 12:00:00|前台考勤机|192.168.1.201",
                              "0101(张丽)|001001(收银组)|2026-12-08 13:00:00|前台考勤机|192.168.1.201",
                              "0101(张丽)|001001(收银组)|2026-12-08 17:00:00|前台考勤机|192.168.1.201"}));
        QCOMPARE(w->footer->texts().mid(0, 2), (QStringList{"刷卡次数:", "4"}));
        w->SpeedButton1->click();
        w->EdtStartDate->setDate(QDate(2026, 12, 7));
        // '01' is only the start of the cashier's number and finds nothing.
        w->EdtEmployeSN->setText(QStringLiteral("01"));
        w->btnFind->click();
        QCOMPARE(w->model()->rowCount(), 0); // the number matches whole
        w->EdtEmployeSN->setText(s.hr.cashier);
        w->btnFind->click();
        // With the start moved to the 7th, both days' eight punches match.
        QCOMPARE(w->footer->texts().at(1), QStringLiteral("8"));

        w->btnMode->click();
        QVERIFY(w->reportShown());
        // The caption stays 报表模式 on the first switch and changes to 表格模式 only on the second.
        QCOMPARE(w->btnMode->text(), QStringLiteral("报表模式"));
        QVERIFY(w->SpeedButton4->isEnabled());
        if (withTemplate) {
            QVERIFY(w->preview()->report());
            // With a template, the preview gets eight head entries and the report title.
            QCOMPARE(w->preview()->data().head.size(), 8);
            QCOMPARE(w->preview()->data().headName, QStringLiteral("刷卡记录报表"));
        } else {
            QVERIFY(!w->preview()->report());
        }
        QCOMPARE(screenFitProblem(w, withTemplate ? QStringLiteral("punch-report") : QStringLiteral("punch-report-empty")),
                 QString());
        w->btnMode->click();
        QVERIFY(!w->reportShown());
        QCOMPARE(w->btnMode->text(), QStringLiteral("表格模式"));
        QVERIFY(!w->SpeedButton4->isEnabled());
        // Back in grid mode, the eight rows are still there.
        QCOMPARE(w->model()->rowCount(), 8);
        QCOMPARE(screenFitProblem(w, QStringLiteral("punch-grid")), QString());
        lookAtScreen(w, QStringLiteral("punch-grid"));
        w->btnMode->click();
        lookAtScreen(w, withTemplate ? QStringLiteral("punch-report") : QStringLiteral("punch-report-empty"));
        delete w;
    }
};

QTEST_MAIN(TestAttendanceReportScreens)
#include "tst_attendancereportscreens.moc"
