// Technician reports: the service commission, sales performance and change
// reports with their totals, the clock-count ranking built per run, and
// the windows that print and export them through their templates.
#include "core/ui/RowTableModel.h"
#include "core/ui/reports/ReportDocument.h"
#include "core/ui/reports/ReportTemplate.h"
#include "dispatch/ShiftRanking.h"
#include "dispatch/TechnicianReports.h"
#include "dispatch/ui/TechnicianReportWindows.h"
#include "dispatch/ui/UntJs_ShiftOrderFx.h"
#include "tests/dispatch/ServiceLineFixture.h"
#include "tests/fixtures/SampleDispatch.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/fixtures/ScreenLook.h"
#include "core/DataModules.h"
#include "core/ui/TouchStyle.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

using namespace lumba;
using namespace lumba::dispatch;
using namespace lumba::test;

namespace {

// The whole of March 2024. Lines created by ReportDesk::line and the window tests' clock date of
// 2024-03-05 fall inside it. CheckoutDate 2024-04-01 and CreateDate 2024-04-01 fall outside it.
const Period kMarch{QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31")};

// Wraps Money::fromDouble so expected amounts compare as Money against the report fields, e.g.
// n(3.5) against ClockNumber.
Money n(double v)
{
    return Money::fromDouble(v);
}

// Fixture built fresh in each test: a temporary database, a workstation named KASSE1 with an
// operator logged in, the sample dispatch data, and the report templates linked in. The foot item
// is set to count 2 clocks per unit, so worked figures below double its units.
struct ReportDesk
{
    ReportDesk() : ws(t, QStringLiteral("KASSE1"))
    {
        // Links the template directory into the test directory as ReportFile, so renderReport and
        // printing find their templates there.
        QFile::link(QStringLiteral(LUMBA_REPORTFILE_DIR), QDir(t.dir()).filePath(QStringLiteral("ReportFile")));
        sample = addSampleDispatch(ws.db());
        ws.loginAs(QStringLiteral("001"));
        // The foot item counts 2 clocks per unit.
        db().exec(QStringLiteral("UPDATE CY_DishDetail SET ShiftNumber = 2 WHERE DishSN = ?"), {sample.footItem});
    }

    // Shortcut to the workstation's database; every seed and query in the tests goes through it.
    Db &db() { return ws.db(); }

    // A line with a clock count, settled on the day; extra columns as "Column = value" pairs.
    QString line(const QString &waiter, const QString &nowShift, double number, const QVariantMap &extra = {})
    {
        ServiceLineSeed s;
        s.WaiterCode = waiter;
        s.NowShift = nowShift;
        s.Number = number;
        s.DishSN = sample.footItem;
        s.isCheckOut = QStringLiteral("y");
        // The key returned here identifies the row for every UPDATE that follows.
        const QString key = addServiceLine(db(), s);
        db().exec(QStringLiteral("UPDATE CY_BuyDish SET ShiftClockNumber = 1, WaiterName = ?, WaiterGroupID = ?, "
                                 "isWaiterPay = 'XM' WHERE BuyItemLsh = ?"),
                  {QStringLiteral("技师") + waiter, sample.footQueue, key});
        for (auto it = extra.begin(); it != extra.end(); ++it)
            db().exec(QStringLiteral("UPDATE CY_BuyDish SET %1 = ? WHERE BuyItemLsh = ?").arg(it.key()), {it.value(), key});
        return key;
    }

    // Points the PrintToPdfFolder setting at a "printed" folder under the test directory, runs the
    // print callback, then lists the PDFs found there. If the callback printed nothing, or the
    // folder was never created, the list is empty.
    QStringList printInto(const std::function<void()> &print)
    {
        const QDir folder(QDir(t.dir()).filePath(QStringLiteral("printed")));
        ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), folder.path());
        print();
        QStringList out;
        for (const QString &name : folder.entryList({QStringLiteral("*.pdf")}))
            out << folder.filePath(name);
        return out;
    }

    // Declared before ws on purpose: members initialise in declaration order, and ws's constructor
    // receives t.
    TestDb t;
    Workstation ws;
    SampleDispatch sample;
};

// Linear search returning the first row with the given WaiterCode, or nullptr. The pointer aims
// into rows and is only valid while that list lives.
const ShiftWorkRow *rowOf(const QList<ShiftWorkRow> &rows, const QString &waiter)
{
    for (const ShiftWorkRow &r : rows)
        if (r.WaiterCode == waiter)
            return &r;
    return nullptr;
}

} // namespace

class TestTechReports : public QObject
{
    Q_OBJECT
private slots:
    // Applied once before all tests, so the screen-fit checks measure widgets under the touch
    // style.
    void initTestCase() { applyTouchStyle(*qApp); }
    void init() { LUMBA_REQUIRE_DB(); }

    // One data row per report window, keyed by the name the window registry looks it up by.
    void screensFit_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *w : {"TFrmMz_WaiterTcRule", "TFrmJs_ItemServiceTcFx", "TFrmJs_ItemSaleTcFx", "TFrmJs_ShiftOrderFx",
                              "TFrmJs_WaiterChangeFx", "TFrmQT_TeacherWorkLog"})
            QTest::newRow(w) << QString::fromLatin1(w);
    }
    // Seeds a small mix of lines, a replacement log and a commission rule, then builds the window
    // through the registry. It checks the window fits docked; on failure the message shows the
    // minimum size hint as WxH. Report windows also run a search and render their first page. A
    // PDF is written only when LUMBA_SCREENSHOT_DIR is set.
    void screensFit()
    {
        QFETCH(QString, window);
        ReportDesk d;
        d.line(QStringLiteral("101"), QStringLiteral("轮钟"), 2, {{"FeeMoney", 10}});
        d.line(QStringLiteral("102"), QStringLiteral("留牌"), 1, {{"OldShift", QStringLiteral("场外留牌")}});
        d.line(QStringLiteral("103"), QStringLiteral("点钟"), 1, {{"isWaiterPay", QStringLiteral("XS")}, {"Price", 168}});
        d.db().exec(QStringLiteral("INSERT INTO SN_ChangeWaiterLog (KTSN, WaiterCode, WaiterName, NowWaiterCode, NowWaiterName, "
                                   "NowShift, CreateDate, ReasonStr) VALUES ('K1', '101', '技师101', '105', '技师105', '轮钟', "
                                   "'2024-03-05', '客人不满意')"));
        CommissionRules rules(d.db(), d.ws.clock);
        CommissionRule rule = rules.newRule();
        rule.TcRuleName = QStringLiteral("足疗技师业绩提成");
        rule.YeJiTiChengBaoDi = n(1000);
        // The rule is saved with two tiers, each given as two amounts and a rate.
        rules.save(rule, {{n(1000), n(5000), 0.05}, {n(5000), n(10000), 0.08}});
        // find returns a factory called with the context and no parent. That is why the test
        // deletes the window itself at the end.
        QWidget *w = d.ws.ctx->windows().find(window)(*d.ws.ctx, nullptr);
        QVERIFY(w);
        QVERIFY2(fitsDocked(w), qPrintable(QStringLiteral("%1x%2").arg(w->minimumSizeHint().width())
                                              .arg(w->minimumSizeHint().height())));
        lookAtScreen(w, window);
        if (auto *report = qobject_cast<TechnicianReportWindow *>(w)) {
            report->btnSearchClick();
            lookAtScreen(w, window + QStringLiteral("_found"));
            // The printed page of the first grid, for the eye.
            const QString dir = qEnvironmentVariable("LUMBA_SCREENSHOT_DIR");
            ReportDocument printed(renderReport(reportFolder(), report->currentPageReport(), {}));
            QVERIFY(printed.rendered().templateFound);
            if (!dir.isEmpty())
                QVERIFY(printed.exportPdf(QDir(dir).filePath(window + QStringLiteral(".pdf"))));
        }
        delete w;
    }

    // NowShift alone decides the kind, except for 留牌 and 留牌加钟. For those, OldShift picks inside
    // (场内) or outside (场外). A bare 加钟 and an empty shift map to -1, meaning no kind.
    void clockKinds_data()
    {
        QTest::addColumn<QString>("nowShift");
        QTest::addColumn<QString>("oldShift");
        QTest::addColumn<int>("kind");
        QTest::newRow("轮钟") << "轮钟" << "" << int(ShiftClock::LunZhong);
        QTest::newRow("跳牌") << "跳牌" << "" << int(ShiftClock::Jump);
        QTest::newRow("Call钟") << "Call钟" << "" << int(ShiftClock::Call);
        QTest::newRow("留牌 inside") << "留牌" << "场内留牌" << int(ShiftClock::CnStake);
        QTest::newRow("留牌 outside") << "留牌" << "场外留牌" << int(ShiftClock::CwStake);
        QTest::newRow("点钟") << "点钟" << "" << int(ShiftClock::Point);
        QTest::newRow("轮钟加钟") << "轮钟加钟" << "" << int(ShiftClock::Add);
        QTest::newRow("跳牌加钟") << "跳牌加钟" << "" << int(ShiftClock::JumpAdd);
        QTest::newRow("点钟加钟") << "点钟加钟" << "" << int(ShiftClock::DzAdd);
        QTest::newRow("Call钟加钟") << "Call钟加钟" << "" << int(ShiftClock::KzAdd);
        QTest::newRow("留牌加钟 inside") << "留牌加钟" << "场内留牌加钟" << int(ShiftClock::CnStakeAdd);
        QTest::newRow("留牌加钟 outside") << "留牌加钟" << "场外留牌加钟" << int(ShiftClock::CwStakeAdd);
        QTest::newRow("bare 加钟") << "加钟" << "" << -1;
        QTest::newRow("empty") << "" << "" << -1;
    }
    void clockKinds()
    {
        QFETCH(QString, nowShift);
        QFETCH(QString, oldShift);
        QFETCH(int, kind);
        QCOMPARE(shiftClockOf(nowShift, oldShift), kind);
    }

    // Builds the per-technician clock rows for March and checks which lines count. Of the ten
    // seeded lines, the five for 101–105 survive, giving 5 rows. The 106 and codeless lines are
    // dropped.
    void rankingWorkRows()
    {
        ReportDesk d;
        d.line(QStringLiteral("101"), QStringLiteral("轮钟"), 2);
        d.line(QStringLiteral("102"), QStringLiteral("轮钟加钟"), 2);
        d.line(QStringLiteral("103"), QStringLiteral("留牌"), 1, {{"OldShift", QStringLiteral("场内留牌")}});
        d.line(QStringLiteral("104"), QStringLiteral("留牌"), 1, {{"OldShift", QStringLiteral("场外留牌")}});
        // Not yet settled but with a business day in the period: counted.
        d.line(QStringLiteral("105"), QStringLiteral("点钟"), 1, {{"isCheckOut", QStringLiteral("n")}});
        // Left out: cancelled, without technician, without clock count, other day, not needing one.
        d.line(QStringLiteral("106"), QStringLiteral("轮钟"), 1, {{"isCancel", QStringLiteral("y")}});
        d.line(QString(), QStringLiteral("轮钟"), 1);
        d.line(QStringLiteral("106"), QStringLiteral("轮钟"), 1, {{"ShiftClockNumber", 0}});
        d.line(QStringLiteral("106"), QStringLiteral("轮钟"), 1, {{"CheckoutDate", QStringLiteral("2024-04-01")}});
        d.line(QStringLiteral("106"), QStringLiteral("轮钟"), 1, {{"isNeedWaiter", QStringLiteral("n")}});

        const QList<ShiftWorkRow> rows = buildWaiterShiftRows(d.db(), {kMarch, {}});
        QCOMPARE(rows.size(), 5);
        const ShiftWorkRow *lz = rowOf(rows, QStringLiteral("101"));
        QVERIFY(lz);
        QCOMPARE(lz->units[int(ShiftClock::LunZhong)], n(2));
        // 2 units of the foot item at 2 clocks each give 4 clocks. ShiftNumber carries the same
        // total of 4.
        QCOMPARE(lz->clocks[int(ShiftClock::LunZhong)], n(4));
        QCOMPARE(lz->ShiftNumber, n(4));
        QCOMPARE(lz->PayMoney, n(40));
        const ShiftWorkRow *add = rowOf(rows, QStringLiteral("102"));
        QCOMPARE(add->units[int(ShiftClock::Add)], n(2));
        // Add clocks count 1 per unit, so 2 units give 2 clocks, not 4. They are also not credited
        // to plain 轮钟.
        QCOMPARE(add->clocks[int(ShiftClock::Add)], n(2));
        QCOMPARE(add->ShiftNumber, n(2));
        QCOMPARE(add->units[int(ShiftClock::LunZhong)], Money());
        QCOMPARE(rowOf(rows, QStringLiteral("103"))->units[int(ShiftClock::CnStake)], n(1));
        QCOMPARE(rowOf(rows, QStringLiteral("103"))->units[int(ShiftClock::CwStake)], Money());
        QCOMPARE(rowOf(rows, QStringLiteral("104"))->units[int(ShiftClock::CwStake)], n(1));
        QVERIFY(rowOf(rows, QStringLiteral("105")));

        // One queue only.
        d.db().exec(QStringLiteral("UPDATE CY_BuyDish SET WaiterGroupID = ? WHERE WaiterCode = '101'"), {d.sample.bodyQueue});
        const QList<ShiftWorkRow> body = buildWaiterShiftRows(d.db(), {kMarch, d.sample.bodyQueue});
        QCOMPARE(body.size(), 1);
        QCOMPARE(body.at(0).WaiterCode, QStringLiteral("101"));
    }

    void rankingOrders_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("ranking");
        // 101: 3 units, 6 clocks; 102: 4 units of add clock, 4 clocks; 103: 1 unit, 2 clocks.
        QTest::newRow("by count") << int(ShiftRankOrder::ByWaiterCount) << QStringList{"102", "101", "103"};
        QTest::newRow("by clocks") << int(ShiftRankOrder::ByWaiterClocks) << QStringList{"101", "102", "103"};
        QTest::newRow("by item, count") << int(ShiftRankOrder::ByItemCount)
                                        << QStringList{"修甲/101", "足疗/102", "足疗/101", "足疗/103"};
        QTest::newRow("by item, clocks") << int(ShiftRankOrder::ByItemClocks)
                                         << QStringList{"修甲/101", "足疗/101", "足疗/102", "足疗/103"};
    }
    void rankingOrders()
    {
        QFETCH(int, order);
        QFETCH(QStringList, ranking);
        ReportDesk d;
        d.line(QStringLiteral("101"), QStringLiteral("轮钟"), 2);
        d.line(QStringLiteral("101"), QStringLiteral("点钟"), 1, {{"DishName", QStringLiteral("修甲")}});
        d.line(QStringLiteral("102"), QStringLiteral("轮钟加钟"), 3);
        d.line(QStringLiteral("102"), QStringLiteral("Call钟加钟"), 1);
        d.line(QStringLiteral("103"), QStringLiteral("跳牌"), 1, {{"FeeMoney", 15}});
        // Whole-technician rows show the code alone; per-item rows show item/code, so one list
        // compares both shapes.
        const QList<ShiftRankRow> rows = rankShifts(buildWaiterShiftRows(d.db(), {kMarch, {}}), ShiftRankOrder(order));
        QStringList got;
        for (const ShiftRankRow &r : rows)
            got << (r.ItemName.isEmpty() ? r.WaiterCode : r.ItemName + QLatin1Char('/') + r.WaiterCode);
        QCOMPARE(got, ranking);
        // Only whole-technician rankings carry per-technician totals. 102's four units split into
        // 3 轮钟加钟 and 1 Call钟加钟 clocks, and 103's SumMoney of 35 includes its FeeMoney of 15.
        if (!isByItem(ShiftRankOrder(order))) {
            const ShiftRankRow &r102 = rows.at(ranking.indexOf(QStringLiteral("102")));
            QCOMPARE(r102.ShiftTimes, n(4));
            QCOMPARE(r102.clocks[int(ShiftClock::Add)], n(3));
            QCOMPARE(r102.clocks[int(ShiftClock::KzAdd)], n(1));
            const ShiftRankRow &r103 = rows.at(ranking.indexOf(QStringLiteral("103")));
            QCOMPARE(r103.SumMoney, n(35));
            QCOMPARE(r103.FeeMoney, n(15));
        }
    }

    // Service commission takes settled lines that are not XS. That leaves 101's two lines and
    // 102's NM line: 3 lines for 2 technicians. 103 (unsettled) and 104 (XS) are left out.
    void serviceAndSalesReports()
    {
        ReportDesk d;
        d.line(QStringLiteral("101"), QStringLiteral("轮钟"), 2, {{"FeeMoney", 10}});
        d.line(QStringLiteral("101"), QStringLiteral("点钟"), 1, {{"ShiftClockNumber", 1.5}});
        d.line(QStringLiteral("102"), QStringLiteral("轮钟"), 1, {{"isWaiterPay", QStringLiteral("NM")}});
        d.line(QStringLiteral("103"), QStringLiteral("轮钟"), 1, {{"isCheckOut", QStringLiteral("n")}});
        d.line(QStringLiteral("104"), QStringLiteral("轮钟"), 3,
               {{"isWaiterPay", QStringLiteral("XS")}, {"GiveNumber", 1}, {"Price", 100}, {"AgioRate", 0.8}});

        const QList<ServiceTcLine> lines = serviceCommissionLines(d.db(), {kMarch, {}});
        QCOMPARE(lines.size(), 3);
        const QList<ServiceTcTotal> totals = serviceCommissionTotals(lines);
        QCOMPARE(totals.size(), 2);
        QCOMPARE(totals.at(0).WaiterCode, QStringLiteral("101"));
        // ClockNumber weights units by ShiftClockNumber: 2×1 + 1×1.5 = 3.5.
        QCOMPARE(totals.at(0).ClockNumber, n(3.5));
        QCOMPARE(totals.at(0).PayMoney, n(60));
        QCOMPARE(totals.at(0).FeeMoney, n(10));
        // SubTotal adds the fee to the pay: 60 + 10 = 70.
        QCOMPARE(totals.at(0).SubTotal, n(70));
        // The name box takes the code or the name.
        QCOMPARE(serviceCommissionLines(d.db(), {kMarch, QStringLiteral("102")}).size(), 1);
        QCOMPARE(serviceCommissionLines(d.db(), {kMarch, QStringLiteral("技师101")}).size(), 2);

        // Only 104's XS line counts for sales. Quantity times price is 3 × 100 = 300.
        QCOMPARE(salesPerformanceTotals(salesPerformanceLines(d.db(), SalesMeasure::QuantityTimesPrice, {kMarch, {}}))
                     .at(0).Performance,
                 n(300));
        // Net of gifts, then times price and rate: (3 − 1) × 100 × 0.8 = 160.
        const QList<SaleTcLine> sales = salesPerformanceLines(d.db(), SalesMeasure::NetOfGiftsTimesPriceAndRate, {kMarch, {}});
        QCOMPARE(sales.size(), 1);
        QCOMPARE(sales.at(0).Performance, n(160));
    }

    // Four replacement logs are seeded. K4 falls in April and is excluded, leaving 3 detail lines.
    // The totals give 101 two replacements and 102 one, in that order.
    void changeReportPrintsTheCurrentPage()
    {
        ReportDesk d;
        const QString log = QStringLiteral("INSERT INTO SN_ChangeWaiterLog (KTSN, WaiterCode, WaiterName, NowWaiterCode, "
                                           "NowWaiterName, NowShift, CreateDate, ReasonStr) VALUES (?, ?, ?, '105', '技师105', "
                                           "'轮钟', ?, '客人不满意')");
        d.db().exec(log, {"K1", "101", "技师101", "2024-03-05"});
        d.db().exec(log, {"K2", "101", "技师101", "2024-03-06"});
        d.db().exec(log, {"K3", "102", "技师102", "2024-03-06"});
        d.db().exec(log, {"K4", "102", "技师102", "2024-04-01"});

        auto *frm = new TFrmJs_WaiterChangeFx(*d.ws.ctx);
        frm->dtpFrom->setDate(QDate(2024, 3, 1));
        frm->dtpTo->setDate(QDate(2024, 3, 31));
        frm->btnSearchClick();
        QCOMPARE(frm->totals()->rowCount(), 2);
        QCOMPARE(frm->totals()->row(0).Times, qint64(2));
        QCOMPARE(frm->totals()->row(1).Times, qint64(1));
        QCOMPARE(frm->lines()->rowCount(), 3);

        // Each page prints its own grid under its title.
        frm->pgc->setCurrentIndex(1);
        ReportData detail = frm->currentPageReport();
        QCOMPARE(detail.head.at(0).value(QStringLiteral("Title")).toString(), QStringLiteral("技师反弹明细"));
        QCOMPARE(detail.detail.size(), 3);
        RenderedReport html = renderReport(reportFolder(), detail, {});
        QVERIFY(html.templateFound);
        QVERIFY(html.html.contains(QStringLiteral("客人不满意")));
        QVERIFY(html.html.contains(QStringLiteral("顶替姓名")));
        QVERIFY(!html.html.contains(QStringLiteral("反弹次数")));
        frm->pgc->setCurrentIndex(0);
        html = renderReport(reportFolder(), frm->currentPageReport(), {});
        QVERIFY(html.html.contains(QStringLiteral("技师反弹汇总")));
        QVERIFY(html.html.contains(QStringLiteral("反弹次数")));
        QVERIFY(!html.html.contains(QStringLiteral("客人不满意")));

        // Printing with page 0 current must produce exactly one PDF, i.e. only the current page.
        // The size check guards against an empty document.
        const QStringList printed = d.printInto([&] { frm->btnPrintClick(); });
        QCOMPARE(printed.size(), 1);
        QVERIFY(QFileInfo(printed.at(0)).size() > 1000);
        delete frm;
    }

    // Page 0's footer sums 2 + 1 = 3 units, fee 10.00, pay 60.00 and total 70.00. Only the first
    // two cells of page 1's footer are checked. The sales window's page renders with its template
    // even before any search.
    void serviceWindowFooterAndTemplate()
    {
        ReportDesk d;
        d.line(QStringLiteral("101"), QStringLiteral("轮钟"), 2, {{"FeeMoney", 10}});
        d.line(QStringLiteral("102"), QStringLiteral("轮钟"), 1);
        auto *frm = new TFrmJs_ItemServiceTcFx(*d.ws.ctx);
        frm->dtpFrom->setDate(QDate(2024, 3, 1));
        frm->dtpTo->setDate(QDate(2024, 3, 31));
        frm->btnSearchClick();
        QCOMPARE(frm->pageFooter(0), (QStringList{"", "合计", "3", "10.00", "60.00", "70.00"}));
        QCOMPARE(frm->pageFooter(1).mid(0, 2), (QStringList{"合计", "2"}));
        const RenderedReport html = renderReport(reportFolder(), frm->currentPageReport(), {});
        QVERIFY(html.templateFound);
        QVERIFY(html.html.contains(QStringLiteral("技师项目提成汇总")));
        QVERIFY(html.html.contains(QStringLiteral("70.00")));
        delete frm;

        auto *sale = new TFrmJs_ItemSaleTcFx(*d.ws.ctx);
        QVERIFY(renderReport(reportFolder(), sale->currentPageReport(), {}).templateFound);
        delete sale;
    }

    // With the clock at 2024-03-05 15:00, showing the window loads that day. A database with no
    // lessons must give an empty grid and raise no prompts.
    void coachHours()
    {
        ReportDesk d;
        d.ws.clock.setNow(QDateTime(QDate(2024, 3, 5), QTime(15, 0)));
        // Before any lesson is used the report is empty.
        auto *empty = new TFrmQT_TeacherWorkLog(*d.ws.ctx);
        empty->show();
        QCOMPARE(empty->lines()->rowCount(), 0);
        QCOMPARE(d.ws.prompter.texts(), QStringList());
        delete empty;

        const QString add = QStringLiteral("INSERT INTO JS_XfSelfTeacherLog (OpLsh, TeacherCode, TeacherName, ItemCode, "
                                           "ItemName, Number, CardFaceID, ClientName, CreateDate, isAudit) "
                                           "VALUES (?, ?, ?, ?, ?, ?, 'F01', '张三', ?, ?)");
        d.db().exec(add, {"U1", "T2", "李教练", "Y1", "瑜伽", 1, "2024-03-05", "y"});
        d.db().exec(add, {"U2", "T1", "王教练", "G1", "健身", 2, "2024-03-05", "y"});
        // Logged at 18:00, after the clock's 15:00, yet still counted, because the filter is by
        // day.
        d.db().exec(add, {"U3", "T1", "王教练", "Y1", "瑜伽", 1.5, "2024-03-05 18:00", "y"});
        d.db().exec(add, {"U4", "T1", "王教练", "G1", "健身", 1, "2024-03-05", "y"});
        // Not audited, without coach, another day: left out.
        d.db().exec(add, {"U5", "T1", "王教练", "G1", "健身", 7, "2024-03-05", "n"});
        d.db().exec(add, {"U6", "", "", "G1", "健身", 7, "2024-03-05", "y"});
        d.db().exec(add, {"U7", "T1", "王教练", "G1", "健身", 7, "2024-03-06", "y"});

        auto *frm = new TFrmQT_TeacherWorkLog(*d.ws.ctx);
        frm->show();
        // Totals per coach: T1 gets 2 + 1.5 + 1 = 4.5 and comes first; T2 gets 1. Per coach and
        // item: T1/G1 3, T1/Y1 1.5 and T2/Y1 1 give three rows, led by G1 with 3.
        QCOMPARE(frm->totals()->rowCount(), 2);
        QCOMPARE(frm->totals()->row(0).TeacherCode, QStringLiteral("T1"));
        QCOMPARE(frm->totals()->row(0).Number, n(4.5));
        QCOMPARE(frm->lines()->rowCount(), 4);
        QCOMPARE(frm->itemTotals()->rowCount(), 3);
        QCOMPARE(frm->itemTotals()->row(0).ItemCode, QStringLiteral("G1"));
        QCOMPARE(frm->itemTotals()->row(0).Number, n(3));

        // Surrounding spaces in the name box must not stop a match. Combined with item Y1, only
        // U3's 1.5 remains.
        frm->EdtName->setText(QStringLiteral(" 王教练 "));
        frm->EdtItem->setText(QStringLiteral("Y1"));
        frm->btnSearchClick();
        QCOMPARE(frm->lines()->rowCount(), 1);
        QCOMPARE(frm->lines()->row(0).Number, n(1.5));
        // Page 2 is the coach-and-item summary, printed under its own title with the item code
        // column.
        frm->pgc->setCurrentIndex(2);
        const RenderedReport html = renderReport(reportFolder(), frm->currentPageReport(), {});
        QVERIFY(html.html.contains(QStringLiteral("私教工时汇总表")));
        QVERIFY(html.html.contains(QStringLiteral("项目编码")));
        delete frm;
    }

    // On show, the ranking window searches the clock's day with the by-item count order
    // preselected, using the per-item template. Switching to index 3 uses the per-technician
    // template with 101 first. Both export and print must yield a non-trivial PDF.
    void rankingWindowShowsAndExports()
    {
        ReportDesk d;
        d.ws.clock.setNow(QDateTime(QDate(2024, 3, 5), QTime(15, 0)));
        d.line(QStringLiteral("101"), QStringLiteral("轮钟"), 2);
        d.line(QStringLiteral("102"), QStringLiteral("留牌"), 1, {{"OldShift", QStringLiteral("场外留牌")}});
        auto *frm = new TFrmJs_ShiftOrderFx(*d.ws.ctx);
        frm->show();
        QCOMPARE(frm->cbxOrder->currentText(), QStringLiteral("以项目分类：按数量倒序"));
        QCOMPARE(frm->rankRows().size(), 2);
        QCOMPARE(frm->reportData().templateName, QStringLiteral("Waiter/SelvarnRowsOfItem"));
        QCOMPARE(frm->reportData().head.at(0).value(QStringLiteral("RptRightStr")).toString(),
                 QStringLiteral("日期:2024-03-05 至 2024-03-05"));
        QVERIFY(frm->report()->rendered().templateFound);
        QVERIFY(frm->report()->plainText().contains(QStringLiteral("技师102")));

        frm->cbxOrder->setCurrentIndex(3);
        frm->btnSearchClick();
        QCOMPARE(frm->reportData().templateName, QStringLiteral("Waiter/SelvarnRows"));
        QCOMPARE(frm->rankRows().at(0).WaiterCode, QStringLiteral("101"));
        const QString pdf = QDir(d.t.dir()).filePath(QStringLiteral("rank.pdf"));
        QVERIFY(frm->exportTo(pdf));
        QVERIFY(QFileInfo(pdf).size() > 1000);
        QCOMPARE(d.printInto([&] { frm->btnPrintClick(); }).size(), 1);
        delete frm;
    }
};

// Generates main and the QApplication that qApp and the widgets in these tests need.
QTEST_MAIN(TestTechReports)
#include "tst_techreports.moc"
