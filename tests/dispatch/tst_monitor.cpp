// The clock room's service-time monitor (early, late and late-started
// services) and the service lines view of one technician.
#include "dispatch/ServiceMonitor.h"
#include "dispatch/ui/UntMz_WaiterGrade.h"
#include "dispatch/ui/UntMz_WaiterTouZhongPaoZhong.h"
#include "tests/dispatch/ServiceLineFixture.h"
#include "tests/fixtures/SampleDispatch.h"
#include "tests/fixtures/SampleStore.h"
#include "core/GridExport.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <functional>

using namespace lumba;
using namespace lumba::dispatch;
using namespace lumba::test;

namespace {

// Runs the external pdftotext tool with "-" as output so the text comes back on stdout, waits up
// to 30 seconds, and returns the output as UTF-8. If the process fails to start, the result is
// empty.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Each test builds its own desk: a test database, a workstation named KASSE1 on it, sample
// dispatch data for the workstation's day, and a login as 002.
struct MonitorDesk
{
    // ws takes t, so t must be declared before ws, and the member order below keeps it that way.
    MonitorDesk() : ws(t, QStringLiteral("KASSE1"))
    {
        // Makes LUMBA_REPORTFILE_DIR reachable as ReportFile inside the test folder, for the print
        // calls.
        QFile::link(QStringLiteral(LUMBA_REPORTFILE_DIR), QDir(t.dir()).filePath(QStringLiteral("ReportFile")));
        sample = addSampleDispatch(ws.db(), ws.clock.today());
        ws.loginAs(QStringLiteral("002"));
        // Early from 5 minutes, late from 10, a late start from 10.
        ws.db().exec(QStringLiteral("UPDATE SN_config SET TouZhongTimeMuch = 5, PaoZhongTimeMuch = 10, DelayTimeMuch = 10"));
    }

    Db &db() { return ws.db(); }

    // Prints into a PDF folder; the files printed.
    QStringList printInto(const std::function<void()> &print)
    {
        const QDir folder(QDir(t.dir()).filePath(QStringLiteral("printed")));
        // The ini setting sends printing into this folder, and only the *.pdf files found there
        // afterwards are returned.
        ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), folder.path());
        print();
        QStringList out;
        for (const QString &name : folder.entryList({QStringLiteral("*.pdf")}))
            out << folder.filePath(name);
        return out;
    }

    // Adds a service line whose served minutes (RealTimeMuch) are already filled in. Ordered
    // minutes are timeMuch × number, so line(w, 115, 0, 60, 2) has 120 ordered and 115 served.
    QString line(const QString &waiter, double real, double delay = 0, int timeMuch = 60, double number = 1)
    {
        ServiceLineSeed s;
        s.WaiterCode = waiter;
        s.RealTimeMuch = real;
        s.DelayTimeMuch = delay;
        s.TimeMuch = timeMuch;
        s.Number = number;
        return addServiceLine(db(), s);
    }

    // Inserts a call notice for 101 in room A01 with OldShift 'NO', meaning not yet settled. It
    // returns the new ShowOrder as the highest in the table.
    QString notice(const QString &called, const QString &ordered, const QString &started, const QString &status)
    {
        db().exec(QStringLiteral("INSERT INTO SN_WaiterShiftControl (WaiterCode, DishName, RoomDetailSN, NowShift, OldShift, "
                                 "Status, WaiterPzTime, BuyDishTime, SvrStartTime) VALUES ('101', '足疗', 'A01', '轮钟', 'NO', "
                                 "?, ?, ?, ?)"),
                  {status, called, ordered, started});
        return db().scalar(QStringLiteral("SELECT MAX(ShowOrder) FROM SN_WaiterShiftControl")).toString();
    }

    QString noticeValue(const QString &showOrder, const QString &column)
    {
        // The column name has to be pasted in with arg, because SQL can bind only values and not
        // names.
        return db().scalar(QStringLiteral("SELECT %1 FROM SN_WaiterShiftControl WHERE ShowOrder = ?").arg(column),
                           {showOrder.toLongLong()})
            .toString();
    }

    TestDb t;
    Workstation ws;
    SampleDispatch sample;
};

// Keeps the list's order, so comparing keys also checks how the rows are sorted.
QStringList keys(const QList<ServiceLineRow> &rows)
{
    QStringList out;
    for (const ServiceLineRow &r : rows)
        out << r.BuyItemLsh;
    return out;
}

double number(const QString &text)
{
    return text.toDouble();
}

// A search over 2024-03-05 alone, optionally for one technician code.
ServiceSearch day(const QString &waiter = {})
{
    return {QStringLiteral("2024-03-05"), QStringLiteral("2024-03-05"), waiter, false};
}

} // namespace

class TestMonitor : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void measuringEndedLines_data();
    void measuringEndedLines();
    void measuredLinesStayMeasured();
    void measuringNotices_data();
    void measuringNotices();
    void listsAtTheirThresholds();
    void listsByDateAndTechnician();
    void serviceLines();
    void shiftCards();
    void monitorScreen();
    void monitorCardModeKeepsLists();
    void gradeScreen();
};

void TestMonitor::measuringEndedLines_data()
{
    QTest::addColumn<QString>("called");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<double>("served");
    QTest::addColumn<double>("delay");
    // Served minutes are end − start (11:05 − 10:05 = 60), and delay is start − call (10:05 −
    // 10:00 = 5).
    QTest::newRow("an hour") << "10:00" << "10:05" << "11:05" << 60.0 << 5.0;
    // Across midnight the end wraps: 23:30 to 00:40 is 70 minutes.
    QTest::newRow("over midnight") << "23:20" << "23:30" << "00:40" << 70.0 << 10.0;
    // The start wraps as well: a call at 23:55 and a start at 00:10 give a delay of 15.
    QTest::newRow("called before midnight") << "23:55" << "00:10" << "01:10" << 60.0 << 15.0;
    // If any of the three times is missing or malformed, both values stay 0, as the next rows show
    // too.
    QTest::newRow("no call time") << "" << "10:05" << "11:05" << 0.0 << 0.0;
    QTest::newRow("no end") << "10:00" << "10:05" << "" << 0.0 << 0.0;
    QTest::newRow("malformed time") << "10:00" << "1x:05" << "11:05" << 0.0 << 0.0;
}

void TestMonitor::measuringEndedLines()
{
    QFETCH(QString, called);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(double, served);
    QFETCH(double, delay);
    MonitorDesk d;
    ServiceLineSeed s;
    s.WaiterPzTime = called;
    s.SvrStartTime = start;
    s.SvrEndTime = end;
    const QString key = addServiceLine(d.db(), s);
    measureServiceMinutes(d.db(), d.ws.clock);
    QCOMPARE(number(lineValue(d.db(), key, QStringLiteral("RealTimeMuch"))), served);
    QCOMPARE(number(lineValue(d.db(), key, QStringLiteral("DelayTimeMuch"))), delay);
}

void TestMonitor::measuredLinesStayMeasured()
{
    MonitorDesk d;
    Db &db = d.db();
    // Added with 0 served minutes; the default times of the seed line measure 60.
    const QString measured = d.line(QStringLiteral("101"), 0);
    ServiceLineSeed zero;
    // A start equal to the end measures 0 minutes.
    zero.SvrStartTime = zero.SvrEndTime = QStringLiteral("10:05");
    const QString zeroKey = addServiceLine(db, zero);
    ServiceLineSeed running;
    running.Status = QStringLiteral("1");
    const QString runningKey = addServiceLine(db, running);
    ServiceLineSeed cancelled;
    cancelled.isCancel = QStringLiteral("y");
    const QString cancelledKey = addServiceLine(db, cancelled);
    ServiceLineSeed untimed;
    untimed.isTime = QStringLiteral("n");
    const QString untimedKey = addServiceLine(db, untimed);

    measureServiceMinutes(db, d.ws.clock);
    QCOMPARE(number(lineValue(db, measured, QStringLiteral("RealTimeMuch"))), 60.0);
    QCOMPARE(number(lineValue(db, zeroKey, QStringLiteral("RealTimeMuch"))), 0.0);
    // Running (status 1), cancelled and untimed (isTime 'n') lines are never measured.
    for (const QString &key : {runningKey, cancelledKey, untimedKey})
        QCOMPARE(number(lineValue(db, key, QStringLiteral("RealTimeMuch"))), 0.0);

    // Opened again: a measured line keeps its minutes, a 0-minute line is measured anew.
    for (const QString &key : {measured, zeroKey})
        db.exec(QStringLiteral("UPDATE CY_BuyDish SET SvrEndTime = '11:35' WHERE BuyItemLsh = ?"), {key});
    measureServiceMinutes(db, d.ws.clock);
    QCOMPARE(number(lineValue(db, measured, QStringLiteral("RealTimeMuch"))), 60.0);
    // Only a line still at 0 minutes is measured again: 10:05 to 11:35 gives 90, while the line
    // that had 60 keeps 60 despite its new end time.
    QCOMPARE(number(lineValue(db, zeroKey, QStringLiteral("RealTimeMuch"))), 90.0);
}

void TestMonitor::measuringNotices_data()
{
    QTest::addColumn<QString>("called");
    QTest::addColumn<QString>("ordered");
    QTest::addColumn<QString>("started");
    QTest::addColumn<QString>("status");
    QTest::addColumn<double>("delay");
    QTest::addColumn<QString>("closed");
    // The clock of the test stands at 10:30.
    QTest::newRow("started") << "10:00" << "09:58" << "10:12" << "y" << 12.0 << "YES";
    QTest::newRow("started, status c") << "10:00" << "09:58" << "10:20" << "c" << 20.0 << "YES";
    // Not started yet: the delay runs to the clock, 10:30 − 10:00 = 30, and the notice stays open
    // with NO.
    QTest::newRow("not started yet") << "10:00" << "09:58" << "" << "1" << 30.0 << "NO";
    // Still waiting: 10:30 − 10:10 = 20.
    QTest::newRow("waiting, status n") << "10:10" << "10:09" << "" << "n" << 20.0 << "NO";
    // A 00:00 call gives no delay, but the notice is still closed because it has started.
    QTest::newRow("called at 00:00") << "00:00" << "09:58" << "10:12" << "y" << 0.0 << "YES";
    // Without an order time nothing is measured and the notice stays open, even though it has
    // started.
    QTest::newRow("no order time") << "10:00" << "" << "10:12" << "1" << 0.0 << "NO";
    QTest::newRow("no call time") << "" << "09:58" << "" << "1" << 0.0 << "NO";
}

void TestMonitor::measuringNotices()
{
    QFETCH(QString, called);
    QFETCH(QString, ordered);
    QFETCH(QString, started);
    QFETCH(QString, status);
    QFETCH(double, delay);
    QFETCH(QString, closed);
    MonitorDesk d;
    d.ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(10, 30)));
    const QString notice = d.notice(called, ordered, started, status);
    // A notice already settled, with OldShift YES and a delay of 3, set before measuring.
    const QString settled = d.notice(QStringLiteral("09:00"), QStringLiteral("08:59"), QStringLiteral("09:40"), QStringLiteral("y"));
    d.db().exec(QStringLiteral("UPDATE SN_WaiterShiftControl SET OldShift = 'YES', DelayTimeMuch = 3 WHERE ShowOrder = ?"),
                {settled.toLongLong()});
    measureServiceMinutes(d.db(), d.ws.clock);
    QCOMPARE(number(d.noticeValue(notice, QStringLiteral("DelayTimeMuch"))), delay);
    QCOMPARE(d.noticeValue(notice, QStringLiteral("OldShift")), closed);
    // A settled notice is not measured again.
    QCOMPARE(number(d.noticeValue(settled, QStringLiteral("DelayTimeMuch"))), 3.0);
}

void TestMonitor::listsAtTheirThresholds()
{
    MonitorDesk d;
    // Two units of 60 minutes: 120 minutes ordered.
    const QString early5 = d.line(QStringLiteral("101"), 115, 0, 60, 2);
    const QString early4 = d.line(QStringLiteral("101"), 116, 0, 60, 2);
    // Late by 130 − 120 = 10, which meets 10; late9 (129) is late by 9 and is left out.
    const QString late10 = d.line(QStringLiteral("102"), 130, 0, 60, 2);
    const QString late9 = d.line(QStringLiteral("102"), 129, 0, 60, 2);
    // One unit's length served of two: early by 60, not late.
    const QString halfServed = d.line(QStringLiteral("103"), 60, 0, 60, 2);
    // Start delays of 10 and 9 against the threshold of 10: only start10 is listed.
    const QString start10 = d.line(QStringLiteral("104"), 120, 10, 60, 2);
    const QString start9 = d.line(QStringLiteral("104"), 120, 9, 60, 2);
    ServiceLineSeed notStarted;
    notStarted.WaiterCode = QStringLiteral("105");
    notStarted.RealTimeMuch = 60;
    notStarted.DelayTimeMuch = 30;
    // The flag 'n' keeps this line out of the late-start list despite its delay of 30.
    notStarted.WaiterQiZhongFlag = QStringLiteral("n");
    addServiceLine(d.db(), notStarted);
    ServiceLineSeed running;
    running.WaiterCode = QStringLiteral("105");
    running.Status = QStringLiteral("1");
    running.RealTimeMuch = 10;
    running.DelayTimeMuch = 15;
    // Still running, with a start delay of 15; it is listed as a late start.
    const QString runningLate = addServiceLine(d.db(), running);

    const MonitorLists lists = searchMonitor(d.db(), day());
    // Rows come sorted by technician code: 101 before 103, and in lateStart 104 before 105.
    QCOMPARE(keys(lists.earlyEnd), (QStringList{early5, halfServed}));
    QCOMPARE(lists.earlyEnd[0].Minutes, 5.0);
    QCOMPARE(lists.earlyEnd[1].Minutes, 60.0);
    QCOMPARE(keys(lists.lateEnd), QStringList{late10});
    QCOMPARE(lists.lateEnd[0].Minutes, 10.0);
    // A late start counts whether or not the line has ended, once the clock started.
    QCOMPARE(keys(lists.lateStart), (QStringList{start10, runningLate}));
    QCOMPARE(lists.lateStart[0].Minutes, 10.0);
    Q_UNUSED(early4);
    Q_UNUSED(late9);
    Q_UNUSED(start9);

    // The thresholds are read at every search.
    d.db().exec(QStringLiteral("UPDATE SN_config SET TouZhongTimeMuch = 4, PaoZhongTimeMuch = 9, DelayTimeMuch = 16"));
    const MonitorLists lower = searchMonitor(d.db(), day());
    QCOMPARE(keys(lower.earlyEnd), (QStringList{early5, early4, halfServed}));
    QCOMPARE(keys(lower.lateEnd), (QStringList{late10, late9}));
    QVERIFY(lower.lateStart.isEmpty());
}

void TestMonitor::listsByDateAndTechnician()
{
    MonitorDesk d;
    // 102's line is added first but is listed after 101's, because rows are sorted by code.
    const QString today102 = d.line(QStringLiteral("102"), 40);
    const QString today101 = d.line(QStringLiteral("101"), 40);
    ServiceLineSeed yesterday;
    yesterday.BusinessDate = QStringLiteral("2024-03-04");
    yesterday.RealTimeMuch = 40;
    const QString old = addServiceLine(d.db(), yesterday);
    ServiceLineSeed noTechnician;
    // A line with isNeedWaiter 'n' never appears in the monitor lists.
    noTechnician.isNeedWaiter = QStringLiteral("n");
    noTechnician.RealTimeMuch = 40;
    addServiceLine(d.db(), noTechnician);

    QCOMPARE(keys(searchMonitor(d.db(), day()).earlyEnd), (QStringList{today101, today102}));
    QCOMPARE(keys(searchMonitor(d.db(), day(QStringLiteral("102"))).earlyEnd), QStringList{today102});
    ServiceSearch twoDays = day();
    twoDays.fromDate = QStringLiteral("2024-03-04");
    // Widening fromDate to 2024-03-04 brings in yesterday's line.
    QCOMPARE(keys(searchMonitor(d.db(), twoDays).earlyEnd), (QStringList{today101, old, today102}));
}

void TestMonitor::serviceLines()
{
    MonitorDesk d;
    Db &db = d.db();
    ServiceLineSeed a;
    // Money is given as text and read back as Money values.
    a.WaiterPayMoney = QStringLiteral("20");
    a.FeeMoney = QStringLiteral("10");
    const QString first = addServiceLine(db, a);
    ServiceLineSeed b;
    b.isCheckOut = QStringLiteral("y");
    b.Status = QStringLiteral("1");
    // Status 1 and isTime 'n' are set, yet the line is still listed here, unlike when measuring
    // minutes.
    b.isTime = QStringLiteral("n");
    b.WaiterPayMoney = QStringLiteral("12.5");
    const QString settled = addServiceLine(db, b);
    ServiceLineSeed cancelled;
    cancelled.isCancel = QStringLiteral("y");
    addServiceLine(db, cancelled);
    ServiceLineSeed other;
    other.WaiterCode = QStringLiteral("102");
    addServiceLine(db, other);
    ServiceLineSeed nobody;
    nobody.WaiterCode.clear();
    const QString withoutTechnician = addServiceLine(db, nobody);

    const QList<ServiceLineRow> all = searchServiceLines(db, day(QStringLiteral("101")));
    // Lines are listed for code 101 only; the cancelled line and 102's line are left out.
    QCOMPARE(keys(all), (QStringList{first, settled}));
    QCOMPARE(all[0].WaiterPayMoney, Money::fromYuan(20));
    QCOMPARE(all[0].FeeMoney, Money::fromYuan(10));
    // An unsettled line is remarked 未结帐, and a settled one gets an empty remark.
    QCOMPARE(all[0].remark(), QStringLiteral("未结帐"));
    // 12.5 yuan is stored as raw 125000, which is 10000 raw units per yuan.
    QCOMPARE(all[1].WaiterPayMoney, Money::fromRaw(125000));
    QCOMPARE(all[1].remark(), QString());

    ServiceSearch settledOnly = day(QStringLiteral("101"));
    settledOnly.settledOnly = true;
    QCOMPARE(keys(searchServiceLines(db, settledOnly)), QStringList{settled});
    // An empty code lists the lines without technician, not everyone's.
    QCOMPARE(keys(searchServiceLines(db, day())), QStringList{withoutTechnician});
}

void TestMonitor::shiftCards()
{
    MonitorDesk d;
    // Card S102 leads to technician 102; an unknown card gives no value.
    QCOMPARE(waiterOfShiftCard(d.db(), QStringLiteral("S102")), std::optional<QString>(QStringLiteral("102")));
    QVERIFY(!waiterOfShiftCard(d.db(), QStringLiteral("S999")));
    // An empty card box is no card, even when employees have no card.
    d.db().exec(QStringLiteral("UPDATE HR_Employe SET ShiftCardCode = '' WHERE EmployeSN = '103'"));
    // 103 now has an empty card code, yet an empty card still matches no one.
    QVERIFY(!waiterOfShiftCard(d.db(), QString()));
}

void TestMonitor::monitorScreen()
{
    MonitorDesk d;
    ServiceLineSeed s;
    s.SvrStartTime = QStringLiteral("10:05");
    // Ordered 60 and served 40, so 20 minutes early, which meets the threshold of 5.
    s.SvrEndTime = QStringLiteral("10:45"); // 20 minutes early, measured when the window opens
    const QString early = addServiceLine(d.db(), s);
    // A new key so the second line does not collide with the first; it is for 102.
    s.key = NewGuidKey();
    s.WaiterCode = QStringLiteral("102");
    addServiceLine(d.db(), s);

    // Created without a parent; frm->close() ends each screen.
    auto *frm = new TFrmMz_WaiterTouZhongPaoZhong(*d.ws.ctx);
    frm->CodeMode = QStringLiteral("WaiterCode");
    frm->PresetCode = QStringLiteral("101");
    frm->show();
    QCOMPARE(frm->windowTitle(), QStringLiteral("技师上钟监控"));
    QCOMPARE(frm->searchBar->lblCode->text(), QStringLiteral("工号"));
    QCOMPARE(frm->searchBar->dtpFrom->date(), QDate(2024, 3, 5));
    QCOMPARE(frm->pgcMonitor->tabText(0), QStringLiteral("提前落钟监控"));
    QCOMPARE(frm->pgcMonitor->tabText(1), QStringLiteral("延迟落钟监控"));
    QCOMPARE(frm->pgcMonitor->tabText(2), QStringLiteral("延迟起钟监控"));
    const QAbstractItemModel *m = frm->gridEarlyEnd->model();
    QCOMPARE(m->headerData(5, Qt::Horizontal).toString(), QStringLiteral("偷钟(分钟)"));
    QCOMPARE(frm->gridLateEnd->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("跑钟(分钟)"));
    QCOMPARE(frm->gridLateStart->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("延时(分钟)"));
    // The preset code was searched at once, after the minutes were filled in.
    QCOMPARE(m->rowCount(), 1);
    // The one row is 101's early line, found through IdRole, which holds the BuyItemLsh.
    QCOMPARE(m->index(0, 0).data(RowModelBase::IdRole).toString(), early);
    QCOMPARE(m->index(0, 5).data().toString(), QStringLiteral("20"));
    // Column 1 shows the room with 床 added to it.
    QCOMPARE(m->index(0, 1).data().toString(), QStringLiteral("A01床"));

    // Every technician with an empty box.
    frm->searchBar->EdtCode->clear();
    // Return in an empty code box searches every technician, so 102's line appears too.
    QTest::keyClick(frm->searchBar->EdtCode, Qt::Key_Return);
    QCOMPARE(m->rowCount(), 2);

    // Printing the active tab: its heading and rows on the page.
    const QStringList printed = d.printInto([&] { frm->btnPrintClick(); });
    QCOMPARE(printed.size(), 1);
    const QString text = pdfText(printed.first());
    QVERIFY(text.contains(QStringLiteral("技师提前回牌偷钟监控表")));
    QVERIFY(text.contains(QStringLiteral("偷钟(分钟)")));
    QVERIFY(text.contains(QStringLiteral("A01床")));
    frm->pgcMonitor->setCurrentIndex(2);
    // currentList follows the tab index: tab 2 is the late-start list.
    QCOMPARE(frm->currentList(), MonitorList::LateStart);

    // The grid as the export writes it.
    const QString csv = QDir(d.t.dir()).filePath(QStringLiteral("early.csv"));
    // Exports the early-end model, including its header row, to CSV.
    QVERIFY(exportModel(*frm->model(MonitorList::EarlyEnd), csv, ExportFormat::Csv));
    QFile f(csv);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(f.readAll()).contains(QStringLiteral("偷钟(分钟)")));
    frm->close();
}

void TestMonitor::monitorCardModeKeepsLists()
{
    MonitorDesk d;
    d.line(QStringLiteral("101"), 40);
    d.line(QStringLiteral("102"), 40);
    auto *frm = new TFrmMz_WaiterTouZhongPaoZhong(*d.ws.ctx);
    frm->CodeMode = QStringLiteral("ShiftCard");
    // In ShiftCard mode the preset card is resolved to 102 before the first search.
    frm->PresetCode = QStringLiteral("S102");
    frm->show();
    QCOMPARE(frm->searchBar->lblCode->text(), QStringLiteral("卡号"));
    const QAbstractItemModel *m = frm->gridEarlyEnd->model();
    QCOMPARE(m->rowCount(), 1);
    QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("102"));

    // An unknown card says so and leaves the lists as they were.
    frm->searchBar->EdtCode->setText(QStringLiteral("S999"));
    // S999 matches no technician, so a prompt is shown and the grid keeps its one row.
    frm->btnSearchClick();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("没有对应卡号的技师!"));
    QCOMPARE(m->rowCount(), 1);
    // The monitor searches everyone when the card box is empty.
    frm->searchBar->EdtCode->clear();
    // An empty card box searches every technician: 101 and 102.
    frm->btnSearchClick();
    QCOMPARE(m->rowCount(), 2);
    frm->close();
}

void TestMonitor::gradeScreen()
{
    MonitorDesk d;
    Db &db = d.db();
    ServiceLineSeed a;
    a.WaiterPayMoney = QStringLiteral("20");
    a.FeeMoney = QStringLiteral("10");
    addServiceLine(db, a);
    ServiceLineSeed b;
    // Settled, with 12.5 paid and a fee of 5; the first line is unsettled with 20 and 10.
    b.isCheckOut = QStringLiteral("y");
    b.WaiterPayMoney = QStringLiteral("12.5");
    b.FeeMoney = QStringLiteral("5");
    b.DishName = QStringLiteral("全身按摩");
    addServiceLine(db, b);

    auto *frm = new TFrmMz_WaiterGrade(*d.ws.ctx);
    frm->CodeMode = QStringLiteral("WaiterCode");
    frm->PresetCode = QStringLiteral("101");
    frm->show();
    QCOMPARE(frm->BuziDate, QStringLiteral("2024-03-05"));
    QCOMPARE(frm->searchBar->dtpTo->date(), QDate(2024, 3, 5));
    const QAbstractItemModel *m = frm->gridGrade->model();
    QCOMPARE(m->rowCount(), 2);
    QCOMPARE(m->headerData(7, Qt::Horizontal).toString(), QStringLiteral("提成"));
    QCOMPARE(m->index(0, 13).data().toString(), QStringLiteral("未结帐"));
    QCOMPARE(m->index(1, 13).data().toString(), QString());
    const QAbstractItemModel *footer = frm->gridFooter->model();
    QCOMPARE(footer->index(0, 6).data().toString(), QStringLiteral("小计"));
    // Footer column 7 adds the payments (20 + 12.5 = 32.50) and column 8 adds the fees (10 + 5 =
    // 15.00), with two decimals.
    QCOMPARE(footer->index(0, 7).data().toString(), QStringLiteral("32.50"));
    QCOMPARE(footer->index(0, 8).data().toString(), QStringLiteral("15.00"));

    frm->chkCheckOut->setChecked(true);
    // With the checkout box on, only the settled line remains and the subtotal becomes 12.50.
    frm->btnSearchClick();
    QCOMPARE(m->rowCount(), 1);
    QCOMPARE(footer->index(0, 7).data().toString(), QStringLiteral("12.50"));

    const QStringList printed = d.printInto([&] { frm->btnPrintClick(); });
    QCOMPARE(printed.size(), 1);
    const QString text = pdfText(printed.first());
    QVERIFY(text.contains(QStringLiteral("技师业绩明细表")));
    QVERIFY(text.contains(QStringLiteral("全身按摩")));
    QVERIFY(text.contains(QStringLiteral("小计")));
    QVERIFY(text.contains(QStringLiteral("12.50")));

    // "删除" and "保存" are there and change nothing.
    QVERIFY(frm->btnDel->isVisible());
    QTest::mouseClick(frm->btnDel, Qt::LeftButton);
    QTest::mouseClick(frm->BtnSave, Qt::LeftButton);
    // Both lines are still in CY_BuyDish after Delete and Save.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_BuyDish")).toInt(), 2);
    frm->close();

    // Card mode looks the card up even when the box is empty.
    auto *cards = new TFrmMz_WaiterGrade(*d.ws.ctx);
    // In Card mode an empty box is still looked up as a card and fails, whereas the monitor's
    // ShiftCard mode searches everyone.
    cards->CodeMode = QStringLiteral("Card");
    cards->show();
    QCOMPARE(cards->searchBar->lblCode->text(), QStringLiteral("卡号"));
    cards->btnSearchClick();
    QCOMPARE(d.ws.prompter.last(), QStringLiteral("没有对应卡号的技师!"));
    cards->searchBar->EdtCode->setText(QStringLiteral("S101"));
    // Card S101 leads to 101, and both of 101's lines are listed.
    cards->btnSearchClick();
    QCOMPARE(cards->gridGrade->model()->rowCount(), 2);
    cards->close();
}

QTEST_MAIN(TestMonitor)
#include "tst_monitor.moc"
