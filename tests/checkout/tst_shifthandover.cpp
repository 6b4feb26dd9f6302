// The cashier's handover sheet: what each filter covers, the top-ups and
// ticket sales beside the bills, the payments of the bills' own day, the
// locker and coaching takings of customer service, the head office out of
// reach; and the window as the cashier meets it, with the receipt printed
// to PDF.
#include "checkout/HandoverPrint.h"
#include "checkout/ShiftHandover.h"
#include "checkout/ui/UntQT_ChangeClass.h"
#include "core/DataModules.h"
#include "core/Module.h"
#include "core/ui/reports/ReportDocument.h"
#include "tests/fixtures/PdfText.h"
#include "tests/checkout/SalesReportsDesk.h"
#include "tests/fixtures/ScreenLook.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace lumba;
using namespace lumba::checkout;
using namespace lumba::test;

namespace {

// Customer service as the sheet asks it: locker hires and coaching sales
// held as rows, summed by the filter the sheet hands over.
struct SideStandIn : HandoverSideTakings
{
    // One row of customer-service takings, with the day, shift and person it is filtered by.
    struct Row
    {
        QString date;
        QString shift;
        QString who;
        double amount;
    };
    QList<Row> lockers;
    QList<Row> coaching;
    // Each filter lockerHire was given, in call order; coachingSales records none.
    QList<HandoverFilter> asked;

    static Money sum(const QList<Row> &rows, const HandoverFilter &f)
    {
        // Rows must match the date exactly; an empty shift or operator in the filter matches every
        // row.
        Money total;
        for (const Row &r : rows)
            if (r.date == f.date && (f.shiftName.isEmpty() || r.shift == f.shiftName)
                && (f.operatorName.isEmpty() || r.who == f.operatorName))
                total += Money::fromDouble(r.amount);
        return total;
    }
    Money lockerHire(Db &, const HandoverFilter &f) override
    {
        asked << f;
        return sum(lockers, f);
    }
    Money coachingSales(Db &, const HandoverFilter &f) override { return sum(coaching, f); }
};

QStringList paymentsText(const ShiftHandover &s)
{
    QStringList out;
    // Each payment type of the sheet as name=amount to two places, in the sheet's order.
    for (const HandoverPayment &p : s.DbDetail)
        out << p.CheckTypeName + QLatin1Char('=') + p.RealMoney.toString(2);
    return out;
}

} // namespace

class TestShiftHandover : public QObject
{
    Q_OBJECT

    std::unique_ptr<SalesReportsDesk> m_desk;

    Db &db() { return m_desk->ws->db(); }
    AppContext &ctx() { return *m_desk->ws->ctx; }
    const SampleSalesReports &keys() const { return m_desk->keys; }

    ShiftHandover build(const QString &shift, const QString &who, const QString &date = QStringLiteral("2024-03-08"),
                        HandoverSideTakings *side = nullptr, bool headOfficeUp = true)
    {
        // headOfficeUp false passes no head-office database; otherwise the local database also
        // serves as the head office.
        return BuildShiftHandover(db(), headOfficeUp ? &db() : nullptr, side, HandoverRequest{date, shift, who, QStringLiteral("01")});
    }

    std::unique_ptr<TFrmQT_ChangeClass> open() { return m_desk->open<TFrmQT_ChangeClass>(); }

private slots:
    void init()
    {
        LUMBA_REQUIRE_DB();
        // A desk logged in as 002 at 22:30; the sample sales are written for the 8th.
        m_desk = std::make_unique<SalesReportsDesk>(QStringLiteral("002"), QTime(22, 30));
    }
    void cleanup() { m_desk.reset(); }

    void everyShiftAndCashierCoverTheWholeDay_data()
    {
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QString>("who");
        QTest::newRow("全部, nobody") << QStringLiteral("全部") << QString();
        // Blank shift and cashier are trimmed to nothing and treated like 全部, so both rows must
        // give the same sheet.
        QTest::newRow("blank shift, blanks") << QStringLiteral("  ") << QStringLiteral("   ");
    }
    void everyShiftAndCashierCoverTheWholeDay()
    {
        QFETCH(QString, shift);
        QFETCH(QString, who);
        const ShiftHandover s = build(shift, who);
        QCOMPARE(s.RptDate, QStringLiteral("2024-03-08"));
        QCOMPARE(s.RptTime, QStringLiteral("全部"));
        QCOMPARE(s.RptOperator, QStringLiteral("全部"));
        // Three settled bills; the unsettled one is not among them.
        QCOMPARE(s.DbTitle.billCount, 3);
        QCOMPARE(s.DbTitle.SumMoney.toString(2), QStringLiteral("480.00"));
        QCOMPARE(s.DbTitle.AgioZsSumMoney.toString(2), QStringLiteral("30.00"));
        QCOMPARE(s.DbTitle.InGiftsMoney.toString(2), QStringLiteral("5.00"));
        QCOMPARE(s.DbTitle.OutGiftsMoney.toString(2), QStringLiteral("8.00"));
        QCOMPARE(s.DbTitle.InvoiceMoney.toString(2), QStringLiteral("100.00"));
        QCOMPARE(s.DbTitle.DepositaMoney.toString(2), QStringLiteral("50.00"));
        QCOMPARE(s.DbTitle.FeeMoney.toString(2), QStringLiteral("10.00"));
        QCOMPARE(s.DbTitle.WaiterFeeMoney.toString(2), QStringLiteral("20.00"));
        // Tip, received and deposits of the bills.
        QCOMPARE(s.DbTitle.RealMoney.toString(2), QStringLiteral("510.00"));
        // The payment dated the day before and the unsettled bill's are not listed.
        QCOMPARE(paymentsText(s), (QStringList{"现金=360.00", "充值卡=80.00"}));
        // Top-ups of this store in a cashier shift: a stored-value card without its bonus, the money paid
        // for the count and the period card; never the back office's.
        QCOMPARE(s.CardMoneyStr, QStringLiteral("(C)现金:1000.00 (J)刷卡:500.00 (S)现金:300.00"));
        // topUpsRead tells a day without top-ups apart from a head office that was not read.
        QVERIFY(s.topUpsRead);
        // Only audited sales carrying the catalogue's module code.
        QCOMPARE(s.TaoPiaoQuanMoneyStr, QStringLiteral("刷卡:100.00 现金:200.00"));
        // No customer service: nothing taken for lockers and coaching.
        QCOMPARE(s.CabinetMoneyStr, QStringLiteral("0.00"));
        QCOMPARE(s.TeacherStr, QStringLiteral("0.00"));
        // 510 of the bills, 1800 of the top-ups, 300 of the tickets.
        QCOMPARE(s.SumMoneyStr, QStringLiteral("2610.00"));
    }

    void oneShiftAndOneCashier()
    {
        // The cashier's name is trimmed before filtering and shown trimmed.
        const ShiftHandover s = build(QStringLiteral("早班"), QStringLiteral(" 收银员 "));
        QCOMPARE(s.RptTime, QStringLiteral("早班"));
        QCOMPARE(s.RptOperator, QStringLiteral("收银员"));
        QCOMPARE(s.DbTitle.billCount, 2);
        QCOMPARE(s.DbTitle.RealMoney.toString(2), QStringLiteral("340.00"));
        QCOMPARE(paymentsText(s), (QStringList{"现金=190.00", "充值卡=80.00"}));
        // The early shift keeps the two 收银员 top-ups; the 500 by card falls to the late shift.
        QCOMPARE(s.CardMoneyStr, QStringLiteral("(C)现金:1000.00 (S)现金:300.00"));
        QCOMPARE(s.TaoPiaoQuanMoneyStr, QStringLiteral("现金:200.00"));
        // Worked numbers: 340 of bills, 1000 + 300 of top-ups and 200 of tickets give 1840.
        QCOMPARE(s.SumMoneyStr, QStringLiteral("1840.00"));
        // The other cashier's shift alone.
        const ShiftHandover late = build(QStringLiteral("晚班"), QStringLiteral("管理员"));
        QCOMPARE(late.CardMoneyStr, QStringLiteral("(J)刷卡:500.00"));
        QCOMPARE(late.TaoPiaoQuanMoneyStr, QStringLiteral("刷卡:100.00"));
        QCOMPARE(paymentsText(late), QStringList{"现金=170.00"});
        // Worked numbers: 170 of bills, 500 of top-ups and 100 of tickets give 770.
        QCOMPARE(late.SumMoneyStr, QStringLiteral("770.00"));
    }

    void aShiftOrCashierWithNothingGivesZeros_data()
    {
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("shown");
        QTest::newRow("unknown shift") << QStringLiteral("夜宵班") << QString() << QStringLiteral("夜宵班");
        QTest::newRow("shift 0") << QStringLiteral("0") << QString() << QStringLiteral("0");
        // A quote in the shift matches nothing and is shown as typed, so the shift is bound as a
        // value.
        QTest::newRow("quote in the shift") << QStringLiteral("早班' OR '1'='1") << QString()
                                            << QStringLiteral("早班' OR '1'='1");
        QTest::newRow("back-office shift") << QStringLiteral("后台") << QString() << QStringLiteral("后台");
        // A "%" in the cashier's name is not taken as a wildcard; 张% matches no cashier.
        QTest::newRow("unknown cashier") << QStringLiteral("全部") << QStringLiteral("张%") << QStringLiteral("全部");
    }
    void aShiftOrCashierWithNothingGivesZeros()
    {
        QFETCH(QString, shift);
        QFETCH(QString, who);
        QFETCH(QString, shown);
        const ShiftHandover s = build(shift, who);
        QCOMPARE(s.RptTime, shown);
        QCOMPARE(s.DbTitle.billCount, 0);
        QCOMPARE(s.DbTitle.RealMoney.toString(2), QStringLiteral("0.00"));
        QVERIFY(s.DbDetail.isEmpty());
        QCOMPARE(s.CabinetMoneyStr, QStringLiteral("0.00"));
        QCOMPARE(s.TeacherStr, QStringLiteral("0.00"));
        // Empty top-up and ticket lists read "0", while the money fields read "0.00".
        QCOMPARE(s.CardMoneyStr, QStringLiteral("0"));
        QCOMPARE(s.TaoPiaoQuanMoneyStr, QStringLiteral("0"));
        QCOMPARE(s.SumMoneyStr, QStringLiteral("0.00"));
    }

    void ticketSalesCarryTheCataloguesModuleCode()
    {
        // A new store's catalogue settings carry "CY"; the sales are listed
        // by whatever code the settings name.
        QCOMPARE(db().scalar(QStringLiteral("SELECT MokuanID FROM CY_config ORDER BY RowID LIMIT 1")).toString(),
                 QStringLiteral("CY"));
        db().exec(QStringLiteral("UPDATE CY_config SET MokuanID = 'KF'"));
        const ShiftHandover s = build(QStringLiteral("全部"), QString());
        // With KF named, only the 70.00 of sales carrying KF are counted and the 300 under CY drop
        // out.
        QCOMPARE(s.TaoPiaoQuanMoneyStr, QStringLiteral("现金:70.00"));
        // Worked numbers: 2610 - 300 + 70 = 2380.
        QCOMPARE(s.SumMoneyStr, QStringLiteral("2380.00"));
    }

    void paymentsCountOnTheirBillsDayOnly()
    {
        // The day before holds a bill of its own; the payment dated that day
        // belongs to a bill of the next, and is listed on neither.
        const ShiftHandover before = build(QStringLiteral("全部"), QString(), QStringLiteral("2024-03-07"));
        // The 7th's own bill is counted, while the 8th's bills and the payment dated the 7th that
        // belongs to one of them are not.
        QCOMPARE(paymentsText(before), QStringList{"现金=40.00"});
        QCOMPARE(before.DbTitle.RealMoney.toString(2), QStringLiteral("40.00"));
        QCOMPARE(before.CardMoneyStr, QStringLiteral("0"));
        QCOMPARE(before.SumMoneyStr, QStringLiteral("40.00"));
    }

    void lockerHireAndCoachingOfCustomerService()
    {
        SideStandIn side;
        side.lockers = {{QStringLiteral("2024-03-08"), QStringLiteral("早班"), QStringLiteral("收银员"), 150},
                        {QStringLiteral("2024-03-08"), QStringLiteral("晚班"), QStringLiteral("管理员"), 60},
                        {QStringLiteral("2024-03-07"), QStringLiteral("早班"), QStringLiteral("收银员"), 999}};
        side.coaching = {{QStringLiteral("2024-03-08"), QStringLiteral("早班"), QStringLiteral("收银员"), 800.5}};
        // The fake service is handed in directly; by default build passes none.
        const ShiftHandover all = build(QStringLiteral("全部"), QString(), QStringLiteral("2024-03-08"), &side);
        QCOMPARE(all.CabinetMoneyStr, QStringLiteral("210.00"));
        QCOMPARE(all.TeacherStr, QStringLiteral("800.50"));
        // Worked numbers: 2610 + 210 of lockers + 800.50 of coaching = 3620.50.
        QCOMPARE(all.SumMoneyStr, QStringLiteral("3620.50"));
        const ShiftHandover early = build(QStringLiteral("早班"), QStringLiteral("收银员"), QStringLiteral("2024-03-08"), &side);
        QCOMPARE(early.CabinetMoneyStr, QStringLiteral("150.00"));
        // Worked numbers: 1840 + 150 + 800.50 = 2790.50.
        QCOMPARE(early.SumMoneyStr, QStringLiteral("2790.50"));
        // What the service was asked: the date and the filters as the sheet applies them.
        QCOMPARE(side.asked.last().date, QStringLiteral("2024-03-08"));
        QCOMPARE(side.asked.last().shiftName, QStringLiteral("早班"));
        QCOMPARE(side.asked.last().operatorName, QStringLiteral("收银员"));
        // The first call was the 全部 sheet: 全部 and an empty cashier reach the service as empty
        // filters, not as text.
        QVERIFY(side.asked.first().shiftName.isEmpty() && side.asked.first().operatorName.isEmpty());
    }

    void withoutTheHeadOfficeTheTopUpsAreLeftOut()
    {
        const ShiftHandover s = build(QStringLiteral("全部"), QString(), QStringLiteral("2024-03-08"), nullptr, false);
        QVERIFY(!s.topUpsRead);
        QCOMPARE(s.CardMoneyStr, QString());
        // Worked numbers: 2610 less the 1800 of top-ups gives 810; bills and tickets are still
        // counted.
        QCOMPARE(s.SumMoneyStr, QStringLiteral("810.00"));
    }

    void theSheetAsTheTemplateReadsIt()
    {
        // Turns the sheet into the named head and detail data the template reads.
        const ReportData data = shiftHandoverReport(build(QStringLiteral("早班"), QStringLiteral("收银员")));
        QCOMPARE(data.templateName, QStringLiteral("CW/ChangeClass"));
        QCOMPARE(data.headName, QStringLiteral("DbTitle"));
        QCOMPARE(data.detailName, QStringLiteral("DbDetail"));
        QCOMPARE(reportHeadText(data, QStringLiteral("SumMoneyStr")), QStringLiteral("1840.00"));
        QCOMPARE(reportHeadText(data, QStringLiteral("RptTime")), QStringLiteral("早班"));
        // One detail row per payment type; the early shift's cash and stored-value card give two.
        QCOMPARE(data.detail.size(), 2);
        QCOMPARE(data.detail.first().value(QStringLiteral("CheckTypeName")).toString(), QStringLiteral("现金"));
    }

    // The window: today, every shift and the logged-in cashier when it shows.
    void theWindowOpensOnTodayForTheCashier()
    {
        auto w = open();
        QCOMPARE(w->windowTitle(), QStringLiteral("收银交班表"));
        // The window opens on the desk clock's day and the logged-in cashier, so its sheet equals
        // the 早班 sheet: 1840.
        QCOMPARE(w->EdtCheckDate->date(), QDate(2024, 3, 8));
        QCOMPARE(w->EdtBanCi->currentText(), QStringLiteral("全部"));
        QStringList items;
        for (int i = 0; i < w->EdtBanCi->count(); ++i)
            items << w->EdtBanCi->itemText(i);
        QCOMPARE(items, (QStringList{"全部", "早班", "中班", "晚班"}));
        QVERIFY(w->EdtBanCi->isEditable());
        QCOMPARE(w->EdtOperater->text(), QStringLiteral("收银员"));
        QVERIFY(w->EdtOperater->font().bold());
        QCOMPARE(w->sheet().RptOperator, QStringLiteral("收银员"));
        QCOMPARE(w->sheet().SumMoneyStr, QStringLiteral("1840.00"));
        QVERIFY(w->report() && w->report()->rendered().templateFound);
        // Opening it shows no prompt at all.
        QVERIFY(m_desk->ws->prompter.texts().isEmpty());
        QVERIFY(fitsDocked(w.get()));
    }

    void twoSearchesInARowListEachTypeOnce()
    {
        auto w = open();
        w->EdtOperater->clear();
        w->BtnSearch->click();
        // The second search in a row must rebuild the sheet, not add to it, so each type appears
        // once in the data and in the printed text.
        w->BtnSearch->click();
        QCOMPARE(w->sheet().TaoPiaoQuanMoneyStr, QStringLiteral("刷卡:100.00 现金:200.00"));
        QCOMPARE(paymentsText(w->sheet()), (QStringList{"现金=360.00", "充值卡=80.00"}));
        const QString text = w->report()->plainText();
        QCOMPARE(text.count(QStringLiteral("现金:200.00")), 1);
        QCOMPARE(text.count(QStringLiteral("充值卡：")), 1);
        // A shift typed that does not exist.
        w->EdtBanCi->setEditText(QStringLiteral("夜宵班"));
        w->BtnSearch->click();
        QCOMPARE(w->sheet().RptTime, QStringLiteral("夜宵班"));
        QCOMPARE(w->sheet().SumMoneyStr, QStringLiteral("0.00"));
        QVERIFY(w->report()->plainText().contains(QStringLiteral("夜宵班")));
    }

    void theRegisteredCustomerServiceCounts()
    {
        auto side = std::make_shared<SideStandIn>();
        side->lockers = {{QStringLiteral("2024-03-08"), QStringLiteral("早班"), QStringLiteral("收银员"), 150}};
        side->coaching = {{QStringLiteral("2024-03-08"), QStringLiteral("早班"), QStringLiteral("收银员"), 88}};
        // Registered in the context's service registry, the window finds the side takings itself
        // instead of being handed them.
        ctx().modules.services().provide<HandoverSideTakings>(side);
        auto w = open();
        QCOMPARE(w->sheet().CabinetMoneyStr, QStringLiteral("150.00"));
        QCOMPARE(w->sheet().TeacherStr, QStringLiteral("88.00"));
        // Worked numbers: 1840 + 150 + 88 = 2078.
        QCOMPARE(w->sheet().SumMoneyStr, QStringLiteral("2078.00"));
    }

    void theReceiptPrintedToPdf()
    {
        const QDir folder(QDir(m_desk->testDb.dir()).filePath(QStringLiteral("printed")));
        // With this setting printing writes a PDF into the test database's folder.
        ctx().ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), folder.path());
        auto w = open();
        w->EdtOperater->clear();
        w->BtnSearch->click();
        // Printed a while after the sheet was shown: the paper says when
        // it was printed.
        const QDateTime printedAt = ctx().clock.now().addSecs(3 * 3600 + 17 * 60 + 5);
        ctx().clock.setNow(printedAt);
        QVERIFY(w->printReport(false));
        const QStringList pdfs = folder.entryList({QStringLiteral("*.pdf")});
        QCOMPARE(pdfs.size(), 1);
        const QString text = pdfText(folder.filePath(pdfs.first()));
        const QString printTime = QStringLiteral("打印时间：") + printedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QVERIFY2(text.contains(printTime), qPrintable(printTime + QLatin1Char('\n') + text));
        if (const QString shots = qEnvironmentVariable("LUMBA_SCREENSHOT_DIR"); !shots.isEmpty())
            QFile::copy(folder.filePath(pdfs.first()), QDir(shots).filePath(QStringLiteral("ChangeClass.pdf")));
        // Every caption and amount of the whole-day sheet must appear in the printed text.
        for (const char *expected :
             {"收银交班表", "营业日：2024-03-08", "班次：全部", "收银员：全部", "营业金额：", "480.00", "优惠金额：", "30.00",
              "收回赠券：", "送出赠券：", "发票：", "100.00", "押金：", "50.00", "小费：", "10.00", "当前储物柜租金押金:",
              "当前购买私教费用:", "当前会员卡类充值:", "(C)现金:1000.00", "(J)刷卡:500.00", "(S)现金:300.00",
              "当前套票套券销售:", "刷卡:100.00", "现金:200.00", "现金：", "360.00", "充值卡：", "80.00", "合计：", "2610.00"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        // Receipt paper: the page is 75 mm wide.
        const ReportPageSetup &page = w->report()->rendered().page;
        QVERIFY(page.roll);
        QCOMPARE(page.rollWidthMm, 75.0);
    }

    void aHeadOfficeOutOfReachIsSaidBeforeTheSheet()
    {
        ScriptedPrompter prompter;
        FixedClock clock;
        // A second context whose head office cannot be reached, with its own prompter and clock.
        const auto down = m_desk->startWithoutHeadOffice(prompter, clock, QStringLiteral("002"));
        QVERIFY(down);
        TFrmQT_ChangeClass w(*down);
        w.show();
        QCoreApplication::processEvents();
        // The one prompt is the connection message, given when the window opens.
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("网络问题,不能连接总店数据库!")});
        QCOMPARE(w.sheet().CardMoneyStr, QString());
        // Worked numbers: the cashier's 1840 less the 1000 + 300 top-ups that could not be read
        // gives 540.
        QCOMPARE(w.sheet().SumMoneyStr, QStringLiteral("540.00"));
        QVERIFY(w.report() && w.report()->plainText().contains(QStringLiteral("540.00")));
    }

    void theReportMenuOpensTheSheet()
    {
        // The menu finds the window by its class name in the window registry.
        const WindowDescriptor *d = ctx().windows().descriptor(QStringLiteral("TFrmQT_ChangeClass"));
        QVERIFY(d && d->factory);
        // Opening it needs right 676 and nothing else.
        QCOMPARE(d->rights, QList<int>{676});
        QCOMPARE(d->area, QStringLiteral("checkout"));
    }

    void looksRightOnScreen()
    {
        auto w = open();
        // Saves a screenshot and checks the window fits when docked.
        lookAtScreen(w.get(), QStringLiteral("ChangeClass"));
        QVERIFY(fitsDocked(w.get()));
    }
};

QTEST_MAIN(TestShiftHandover)
#include "tst_shifthandover.moc"
