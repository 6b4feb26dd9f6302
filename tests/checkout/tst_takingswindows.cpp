// The four takings windows driven offscreen: what each shows when it opens
// and on search, the row totals over three and four shifts, the footer,
// the refusal of a tenth shift, printing to PDF, the exports, and the
// report menu's entries.
#include "checkout/ui/UntQT_DayChargeCompare.h"
#include "checkout/ui/UntQT_DayChargeReport.h"
#include "checkout/ui/UntQT_DaysChargeReport.h"
#include "checkout/ui/UntQT_OneToDayChargeReport.h"
#include "core/DataModules.h"
#include "core/Module.h"
#include "core/ui/reports/ReportDocument.h"
#include "tests/checkout/TakingsFixture.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/SampleStore.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSqlField>
#include <QTest>

using namespace lumba;
using namespace lumba::checkout;
using namespace lumba::test;

namespace {

QString headText(const ReportData &data, const QString &name)
{
    return data.head.isEmpty() ? QString() : data.head.first().value(name).toString();
}

} // namespace

class TestTakingsWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_testDb;
    std::unique_ptr<Workstation> m_ws;
    std::unique_ptr<SettledTakings> m_data;

    Db &db() { return m_ws->db(); }
    AppContext &ctx() { return *m_ws->ctx; }

    // The sample store's business day 2024-03-05 (the clock's): bills
    // under 早班 and 晚班, a top-up booked at the desk and one at the back office.
    void addDay()
    {
        SettledTakings &d = *m_data;
        db().exec(QStringLiteral("INSERT INTO CY_DishType (DishTypeSN, DishTypeName, ShowOrder) VALUES ('C1', '足疗类', 1)"));
        const QString a = d.bill(QStringLiteral("2024-03-05"), QStringLiteral("早班"),
                                 {{QStringLiteral("SumMoney"), 196}, {QStringLiteral("RealMoney"), 176.4},
                                  {QStringLiteral("AgioMoney"), 19.6}, {QStringLiteral("AgioZsSumMoney"), 19.6},
                                  {QStringLiteral("WaiterFeeMoney"), 10}});
        d.line(QStringLiteral("2024-03-05"), QStringLiteral("早班"), SettledTakings::Line{QStringLiteral("C1"), 2, 98});
        d.payment(a, QStringLiteral("2024-03-05"), QStringLiteral("早班"), QStringLiteral("XianJin"), 176.4);
        d.hand(QStringLiteral("2024-03-05"), QStringLiteral("早班"), 2);
        const QString b = d.bill(QStringLiteral("2024-03-05"), QStringLiteral("晚班"),
                                 {{QStringLiteral("SumMoney"), 38}, {QStringLiteral("RealMoney"), 38}});
        d.line(QStringLiteral("2024-03-05"), QStringLiteral("晚班"), SettledTakings::Line{QStringLiteral("C1"), 1, 38});
        d.payment(b, QStringLiteral("2024-03-05"), QStringLiteral("晚班"), QStringLiteral("IdCard"), 38);
        d.hand(QStringLiteral("2024-03-05"), QStringLiteral("晚班"), 1);
        const QString insert = QStringLiteral("INSERT INTO HY_CardValueOpLog (CardOpLsh, HotelID, CardTypeID, OpTypeFlag, "
                                              "CardValue, ZsCardValue, CheckTypeName, CheckoutDate, BanCiName) "
                                              "VALUES (?, '01', 'IdCard', 'CZ', ?, 0, '现金', '2024-03-05', ?)");
        db().exec(insert, {NewGuidKey(), 500, QStringLiteral("早班")});
        db().exec(insert, {NewGuidKey(), 300, QStringLiteral("后台")});
    }

    template <typename W>
    std::unique_ptr<W> open()
    {
        auto w = std::make_unique<W>(ctx());
        w->openExported = [this](const QString &path) { m_opened << path; };
        w->show();
        QCoreApplication::processEvents();
        return w;
    }

    QStringList m_opened;

private slots:
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_testDb = std::make_unique<TestDb>();
        QFile::link(QStringLiteral(LUMBA_REPORTFILE_DIR), QDir(m_testDb->dir()).filePath(QStringLiteral("ReportFile")));
        m_ws = std::make_unique<Workstation>(*m_testDb);
        m_ws->loginAs(QStringLiteral("001"));
        m_data = std::make_unique<SettledTakings>(db());
        m_data->setSpecialTypesAsDiscount(false);
        m_opened.clear();
        addDay();
    }
    void cleanup()
    {
        m_data.reset();
        m_ws.reset();
        m_testDb.reset();
    }

    // Three shifts: each line's total adds the three.
    void dayWindowOverThreeShiftsTotalsEveryShift()
    {
        // Opening alone runs the first report: the picker and BuziDate both take the clock's
        // business day, with no search clicked.
        auto w = open<TFrmQT_DayChargeReport>();
        QCOMPARE(w->BuziDate, QStringLiteral("2024-03-05"));
        QCOMPARE(w->EdtOpenDate->date(), QDate(2024, 3, 5));
        // The test expects three shifts although only 早班 and 晚班 carry bills. The middle shift, 中班
        // in the printed test, gets a column of zeros.
        QCOMPARE(w->takings().shifts.size(), 3);
        for (const ShiftTakingsRow &r : w->takings().rows)
            if (r.Field1 == QStringLiteral("足疗类"))
                QCOMPARE(r.FiledHz, QStringLiteral("234.00"));
        const ReportData &data = w->reportData();
        QCOMPARE(data.templateName, QStringLiteral("YingYe/DayReportTotal"));
        QCOMPARE(headText(data, QStringLiteral("RptDate")), QStringLiteral("(2024-03-05)"));
        QCOMPARE(headText(data, QStringLiteral("Title1")), QStringLiteral("早班"));
        QCOMPARE(headText(data, QStringLiteral("Title3")), QStringLiteral("晚班"));
        // With three shifts the fourth head title holds the placeholder 待定 rather than a shift
        // name.
        QCOMPARE(headText(data, QStringLiteral("Title4")), QStringLiteral("待定"));
        QVERIFY(w->report() && w->report()->rendered().templateFound);
        QVERIFY(w->report()->plainText().contains(QStringLiteral("足疗类")));
        // The row text reads as subject, then one column per shift, then the total: 196.00 for 早班,
        // 0.00 for the empty middle shift, 38.00 for 晚班, and 234.00 in all.
        QVERIFY(shiftRowsText(w->takings(), true).contains(QStringLiteral("足疗类|196.00|0.00|38.00|234.00")));
    }

    void dayWindowOverFourShiftsTotalsLineAndCountRows()
    {
        // The fourth shift's bill has SumMoney 50 but no lines and no hands recorded. It therefore
        // shows 0.00 under 足疗类 and 0 in 人数, yet counts as one bill.
        m_data->addFourthShift();
        m_data->bill(QStringLiteral("2024-03-05"), QStringLiteral("夜班"),
                     {{QStringLiteral("SumMoney"), 50}, {QStringLiteral("RealMoney"), 50}});
        auto w = open<TFrmQT_DayChargeReport>();
        const QStringList rows = shiftRowsText(w->takings(), true);
        QVERIFY2(rows.contains(QStringLiteral("足疗类|196.00|0.00|38.00|0.00|234.00")), qPrintable(rows.join('\n')));
        QVERIFY(rows.contains(QStringLiteral("技师小费|10.00|0.00|0.00|0.00|10.00")));
        // 人数 adds the hands recorded per shift (2, 0, 1 and 0) to 3. Each shift prints as an
        // integer while the total prints with two decimals.
        QVERIFY(rows.contains(QStringLiteral("人数|2|0|1|0|3.00")));
        QVERIFY(rows.contains(QStringLiteral("结帐单数|1|0|1|1|3.00")));
        // 单均消费 divides real money by bills per shift: 176.40 over 1, 38 over 1 and 50 over 1. The
        // shift with no bills shows 0, and the total column stays empty.
        QVERIFY(rows.contains(QStringLiteral("单均消费|176.40|0|38.00|50.00|")));
        // The subtotal with a shift without bills has no total.
        QVERIFY(rows.contains(QStringLiteral("*小计*|196.00|~|38.00|50.00|")));
        // With a fourth shift defined, Title4 carries its name instead of the placeholder.
        QCOMPARE(headText(w->reportData(), QStringLiteral("Title4")), QStringLiteral("夜班"));
    }

    void searchByAnotherDayAndBySubject()
    {
        // Searching must take the picker's date, so the head date follows the picker while the
        // subject rows come from that day's bills.
        auto w = open<TFrmQT_DayChargeReport>();
        // 2024-03-06 has no bills in the seeded data, so no 足疗类 row may appear.
        w->EdtOpenDate->setDate(QDate(2024, 3, 6));
        w->SBtnSearch->click();
        QCOMPARE(headText(w->reportData(), QStringLiteral("RptDate")), QStringLiteral("(2024-03-06)"));
        QVERIFY(!shiftRowsText(w->takings(), true).join('\n').contains(QStringLiteral("足疗类")));
        w->EdtOpenDate->setDate(QDate(2024, 3, 5));
        // The second report index button switches the grouping; the search repeats on the seeded
        // day so the rows are not empty.
        w->EdtRptIndex->button(1)->click();
        w->SBtnSearch->click();
        // No subject is named by an item: the report starts with the surcharges.
        QCOMPARE(w->takings().rows.first().Field1, QStringLiteral("技师小费"));
    }

    void rangeOfOneDayIsTheDayButForBackOfficeTopUps()
    {
        // Both windows open on the clock's day, so the range window starts and ends on 2024-03-05.
        auto day = open<TFrmQT_DayChargeReport>();
        auto range = open<TFrmQT_DaysChargeReport>();
        QCOMPARE(range->EdtStartDate->date(), QDate(2024, 3, 5));
        // A range of one day yields the same shift rows as the day window.
        QCOMPARE(shiftRowsText(range->takings(), true), shiftRowsText(day->takings(), true));
        const QString nine(9, QLatin1Char(' '));
        // The footer lines are joined by carriage returns. The day window counts only the 500
        // top-up booked under 早班. The range window also adds the 300 booked under 后台, giving
        // 800.00.
        QCOMPARE(day->footMemo().split('\r'),
                 (QStringList{"备注:", "卡类充值(以充值店为准):", nine + "(C)现金:500.00", "套票套券销售张数:0",
                              "套票套券收回张数:0"}));
        QCOMPARE(range->footMemo().split('\r'),
                 (QStringList{"备注:", "卡类充值(以充值店为准):", nine + "(C)现金:800.00", "套票套券销售张数:0",
                              "套票套券收回张数:0"}));
        const ReportData &data = range->reportData();
        QCOMPARE(data.templateName, QStringLiteral("YingYe/DayCharge"));
        QCOMPARE(headText(data, QStringLiteral("RptTitle")), QStringLiteral("营业额分析表"));
        QCOMPARE(headText(data, QStringLiteral("RptCheckDate")), QStringLiteral("(2024-03-05 至 2024-03-05)"));
        // An inverted range selects nothing.
        range->EdtStartDate->setDate(QDate(2024, 3, 6));
        range->SBtnSearch->click();
        QVERIFY(!shiftRowsText(range->takings(), true).join('\n').contains(QStringLiteral("足疗类")));
    }

    void aTenthShiftIsRefused()
    {
        // Seven more shifts on top of the three seeded ones make ten.
        for (int i = 4; i <= 10; ++i)
            m_data->addShift(QStringLiteral("班%1").arg(i), i);
        auto w = open<TFrmQT_DayChargeReport>();
        // Opening with ten shifts shows the limit prompt and builds no report at all.
        QCOMPARE(m_ws->prompter.last(), QStringLiteral("收银班次不能超过9个!"));
        QVERIFY(!w->report());
    }

    void dayAndMonthWindow()
    {
        auto w = open<TFrmQT_OneToDayChargeReport>();
        // The day-and-month window's date picker also opens on the clock's day.
        QCOMPARE(w->EdtCheckDate->date(), QDate(2024, 3, 5));
        QCOMPARE(w->reportData().templateName, QStringLiteral("YingYe/DayMonthCharge"));
        QCOMPARE(headText(w->reportData(), QStringLiteral("RptCheckDate")), QStringLiteral("2024-03-05"));
        // In this window the subject name sits in Field2 and its amount in Field3, here the 234.00
        // day total.
        QCOMPARE(w->takings().rows.first().Field2, QStringLiteral("足疗类"));
        QCOMPARE(w->takings().rows.first().Field3, QStringLiteral("234.00"));
        // The second check mode regroups the rows, so Field1 then holds a code and Field2 a
        // different subject.
        w->EdtCheckMode->button(1)->click();
        w->btnFind->click();
        QCOMPARE(w->takings().rows.first().Field1, QStringLiteral("KM"));
        QCOMPARE(w->takings().rows.first().Field2, QStringLiteral("手写单类"));
        // Exported as a document a word processor opens.
        const QString path = QDir(m_testDb->dir()).filePath(QStringLiteral("day.odt"));
        // The export must write a non-empty file at the given path.
        QVERIFY(w->exportWord(path));
        QVERIFY(QFile(path).size() > 0);
    }

    void comparisonDayByDay()
    {
        // A bill on 2024-03-07 with no hands, two days after the seeded day and with an empty day
        // between.
        m_data->bill(QStringLiteral("2024-03-07"), QStringLiteral("早班"),
                     {{QStringLiteral("SumMoney"), 100}, {QStringLiteral("RealMoney"), 100}});
        auto w = open<TFrmQT_DayChargeCompare>();
        // Opening builds the pickers' day, today.
        QCOMPARE(w->rows().size(), 1);
        QCOMPARE(w->rows().first().OpenDate, QStringLiteral("2024-03-05"));
        w->EdtEndDate->setDate(QDate(2024, 3, 7));
        w->btnFind->click();
        // Every day in the range gets a row, including 2024-03-06 with no bills, so three days
        // give three rows.
        QCOMPARE(w->rows().size(), 3);
        QCOMPARE(w->rows()[0].RealMoney.toString(2), QStringLiteral("214.40"));
        // 214.40 real money over 3 people (2 plus 1) is 71.466…, shown rounded as 71.47.
        QCOMPARE(w->rows()[0].PersonAvgMoney.toString(2), QStringLiteral("71.47"));
        QCOMPARE(w->rows()[1].OpenDate, QStringLiteral("2024-03-06"));
        QCOMPARE(w->rows()[2].OpenDate, QStringLiteral("2024-03-07"));
        QCOMPARE(w->rows()[2].PersonNumber, qint64(0));
        // With no people on 2024-03-07 the person average stays an empty Money, while the bill
        // average is 100 over 1 bill.
        QCOMPARE(w->rows()[2].PersonAvgMoney, Money());
        QCOMPARE(w->rows()[2].BillAvgMoney.toString(2), QStringLiteral("100.00"));
        QCOMPARE(headText(w->reportData(), QStringLiteral("RptDateStr")), QStringLiteral("(2024-03-05  到  2024-03-07)"));
        // Excel, one sheet, opened once written.
        const QString path = QDir(m_testDb->dir()).filePath(QStringLiteral("compare.xlsx"));
        QVERIFY(w->exportExcel(path));
        QVERIFY(QFile(path).size() > 0);
        // An inverted range: no rows.
        w->EdtStartDate->setDate(QDate(2024, 3, 8));
        w->btnFind->click();
        QVERIFY(w->rows().isEmpty());
        QVERIFY(!w->report()->plainText().contains(QStringLiteral("214.40")));
    }

    void printedToPdf()
    {
        // Printing is sent to this folder through the Report/PrintToPdfFolder setting. The test
        // therefore reads the text back from the single PDF written there.
        const QDir folder(QDir(m_testDb->dir()).filePath(QStringLiteral("printed")));
        ctx().ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), folder.path());
        auto w = open<TFrmQT_DayChargeReport>();
        // printReport(false) must succeed and leave exactly one PDF in the folder.
        QVERIFY(w->printReport(false));
        const QStringList pdfs = folder.entryList({QStringLiteral("*.pdf")});
        QCOMPARE(pdfs.size(), 1);
        const QString text = pdfText(folder.filePath(pdfs.first()));
        // The expected strings cover the title, the head date, all three shift names with the 待定
        // placeholder, a row figure, the per-bill average and the footer lines.
        for (const char *expected : {"营业日报表", "(2024-03-05)", "早班", "中班", "晚班", "待定", "足疗类", "196.00",
                                     "38.00", "单均消费", "176.40", "备注:", "(C)现金:500.00", "套票套券收回张数:0"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    }

    void theReportMenuOpensTheFourWindows()
    {
        // Each window is registered with exactly one right, 90 for the day report and 89 for the
        // other three. Each also has a factory and the checkout area.
        const QList<QPair<QString, int>> windows{{QStringLiteral("TFrmQT_DayChargeReport"), 90},
                                                 {QStringLiteral("TFrmQT_DaysChargeReport"), 89},
                                                 {QStringLiteral("TFrmQT_OneToDayChargeReport"), 89},
                                                 {QStringLiteral("TFrmQT_DayChargeCompare"), 89}};
        for (const auto &[cls, right] : windows) {
            const WindowDescriptor *d = ctx().windows().descriptor(cls);
            QVERIFY2(d && d->factory, qPrintable(cls));
            QCOMPARE(d->rights, QList<int>{right});
            QCOMPARE(d->area, QStringLiteral("checkout"));
        }
    }
};

QTEST_MAIN(TestTakingsWindows)
#include "tst_takingswindows.moc"
