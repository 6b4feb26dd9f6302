// What the items sold and what their sellers earned: the amounts of a
// line, sets counted once, business date against settlement date, the
// station and employee filters taken whole, the card-sale commissions of
// the head office; and both windows as a manager meets them.
#include "checkout/ItemSalesPrint.h"
#include "checkout/ItemSalesReports.h"
#include "checkout/ui/SalesGridPage.h"
#include "checkout/ui/UntQT_ChangeClass.h"
#include "checkout/ui/UntQT_ItemSaleFxReport.h"
#include "checkout/ui/UntQT_ItemTuiXiaoTcFx.h"
#include "core/DataModules.h"
#include "core/Module.h"
#include "core/ui/reports/ReportDocument.h"
#include "frontdesk/ui/UntMz_ReportIndex.h"
#include "tests/fixtures/PdfText.h"
#include "tests/checkout/SalesReportsDesk.h"
#include "tests/fixtures/ScreenLook.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace lumba;
using namespace lumba::checkout;
using namespace lumba::test;

namespace {

// Every money and quantity value is compared as text with two decimals, so a quantity of 3 reads
// "3.00" and an amount of 150 reads "150.00".
QString t(Money m)
{
    return m.toString(2);
}

// "group|code|name|unit|number|total|given|discount|real" (and "|cost" by subject).
QStringList salesText(const QList<ItemSalesRow> &rows, bool bySubject = false)
{
    QStringList out;
    for (const ItemSalesRow &r : rows) {
        // The fields follow the order in the comment above. By subject, the first field holds the
        // subject name (KeMuName) in place of the item category (DishTypeName).
        QStringList parts{bySubject ? r.KeMuName : r.DishTypeName, r.DishSN, r.DishName, r.UnitID, t(r.SumNumber),
                          t(r.TotalMoney), t(r.GiveMoney), t(r.AgioMoney), t(r.RealMoney)};
        // Only the by-subject rows carry the cost, so those rows have ten fields and category rows
        // have nine.
        if (bySubject)
            parts << t(r.CostMoney);
        out << parts.join(QLatin1Char('|'));
    }
    return out;
}

// Each seller becomes "code|name|total commission", as compared with the summary page's rows.
QStringList summaryText(const QList<CommissionSummaryRow> &rows)
{
    QStringList out;
    for (const CommissionSummaryRow &r : rows)
        out << r.SalerCode + QLatin1Char('|') + r.SalerName + QLatin1Char('|') + t(r.AllSaleTcTcMoney);
    return out;
}

QStringList statisticsText(const QList<CommissionStatisticsRow> &rows)
{
    QStringList out;
    for (const CommissionStatisticsRow &r : rows)
        out << QStringList{r.SalerCode, r.SalerName, r.DishSN, r.DishName, r.UnitID, t(r.SumNumber), t(r.SumRealMoney),
                           t(r.SumSaleTcMoney)}
                   .join(QLatin1Char('|'));
    return out;
}

// A recharge without a card face number gives an empty third field, which is why one expected row
// reads "E01|李四||300.00...".
QStringList cardText(const QList<CardSaleCommissionRow> &rows)
{
    QStringList out;
    for (const CardSaleCommissionRow &r : rows)
        out << QStringList{r.SalerCode, r.SalerName, r.CardFaceID, t(r.CardValue), t(r.ZsCardValue), t(r.SaleTcMoney),
                           r.CheckoutDate}
                   .join(QLatin1Char('|'));
    return out;
}

} // namespace

// Each slot works on the desk built in init, so the sample days, sellers and stations are the same
// in every test.
class TestItemSalesReports : public QObject
{
    Q_OBJECT

    std::unique_ptr<SalesReportsDesk> m_desk;

    // These accessors reach through m_desk, so they are usable only between init and cleanup.
    Db &db() { return m_desk->ws->db(); }
    AppContext &ctx() { return *m_desk->ws->ctx; }
    const SampleSalesReports &keys() const { return m_desk->keys; }

    // One business day is passed as both the start and the end. An empty station puts no station
    // filter on the read.
    QList<ItemSalesRow> sales(const QString &day, bool bySubject = false, const QString &station = {})
    {
        return BuildItemSales(db(), ItemSalesRequest{day, day, bySubject, station});
    }
    // withoutSeller starts false. A test that wants every line with a commission sets it on the
    // returned request afterwards.
    CommissionRequest commissions(const QString &start, const QString &end, const QString &employee = {})
    {
        return CommissionRequest{start, end, employee, false};
    }

    template <typename W>
    std::unique_ptr<W> open()
    {
        return m_desk->open<W>();
    }

private slots:
    // LUMBA_REQUIRE_DB runs first, so no desk is built when there is no database. A new desk for
    // each slot keeps one test's searches and prints from reaching the next.
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_desk = std::make_unique<SalesReportsDesk>(QStringLiteral("001"), QTime(23, 10));
    }
    // Resetting here ends the previous test's desk before init builds the next one.
    void cleanup() { m_desk.reset(); }

    // The expected list is compared in order: 套餐 first, then the two 足疗类 rows with AM01 before
    // ZL01.
    void itemsByCategory()
    {
        // 3 at 50.00 with one given at 0.9: 150.00 in all, 50.00 given,
        // 15.00 discount, 90.00 received. The set once, without its parts;
        // the cancelled line not at all; the water belongs to the day before.
        QCOMPARE(salesText(sales(keys().day)),
                 (QStringList{"套餐|TC01|双人套餐|份|1.00|120.00|0.00|0.00|120.00",
                              "足疗类|AM01|按摩|位|1.00|80.00|0.00|0.00|80.00",
                              "足疗类|ZL01|足疗|位|3.00|150.00|50.00|15.00|90.00"}));
        // The day before holds only the water: 2 at 5.00 is 10.00, with nothing given or
        // discounted.
        QCOMPARE(salesText(sales(keys().dayBefore)), QStringList{"酒水|WAT01|矿泉水|瓶|2.00|10.00|0.00|0.00|10.00"});
        // A range holds both days.
        QCOMPARE(BuildItemSales(db(), ItemSalesRequest{keys().dayBefore, keys().day, false, {}}).size(), 4);
        // A start after the end holds nothing.
        QVERIFY(BuildItemSales(db(), ItemSalesRequest{keys().day, keys().dayBefore, false, {}}).isEmpty());
    }

    // On the day only 足疗 has a subject, so the set and the massage drop out. The cost column
    // (30.00, 4.00) appears only in this mode.
    void itemsBySubjectLeaveOutLinesWithoutOne()
    {
        QCOMPARE(salesText(sales(keys().day, true), true),
                 QStringList{"足疗收入|ZL01|足疗|位|3.00|150.00|50.00|15.00|90.00|30.00"});
        QCOMPARE(salesText(sales(keys().dayBefore, true), true),
                 QStringList{"酒水收入|WAT01|矿泉水|瓶|2.00|10.00|0.00|0.00|10.00|4.00"});
    }

    // An empty or blank station means every station. Any other text must equal a station's name
    // exactly, so a prefix, a "%" or a quoted condition each give no rows.
    void theStationIsMatchedWhole_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("station");
        QTest::addColumn<int>("rows");
        QTest::newRow("every station") << QStringLiteral("2024-03-08") << QString() << 3;
        QTest::newRow("blank") << QStringLiteral("2024-03-08") << QStringLiteral("   ") << 3;
        QTest::newRow("the cash desk") << QStringLiteral("2024-03-08") << QStringLiteral("CASHPC1") << 3;
        QTest::newRow("the bar, its day") << QStringLiteral("2024-03-07") << QStringLiteral("BARPC") << 1;
        QTest::newRow("the bar, another day") << QStringLiteral("2024-03-08") << QStringLiteral("BARPC") << 0;
        QTest::newRow("part of a name") << QStringLiteral("2024-03-08") << QStringLiteral("CASHPC") << 0;
        QTest::newRow("a wildcard") << QStringLiteral("2024-03-08") << QStringLiteral("CASH%") << 0;
        QTest::newRow("a quote") << QStringLiteral("2024-03-08") << QStringLiteral("CASHPC1' OR '1'='1") << 0;
    }
    // Each case is checked twice, once by category and once by subject.
    void theStationIsMatchedWhole()
    {
        QFETCH(QString, day);
        QFETCH(QString, station);
        QFETCH(int, rows);
        QCOMPARE(int(sales(day, false, station).size()), rows);
        // By subject, the three category rows of the 8th shrink to the one 足疗 row. The bar's water
        // has a subject, so its single row stays, and 0 stays 0.
        QCOMPARE(int(sales(day, true, station).size()), rows == 3 ? 1 : rows);
    }

    void commissionsBySettlementDate()
    {
        // The water was ordered on the 7th and settled on the 8th: its
        // commission counts on the 8th.
        const CommissionRequest day = commissions(keys().day, keys().day);
        // E01's 17.00 is the 15.00 for 足疗 plus the 2.00 for the water, which counts here because
        // it was settled on the 8th.
        QCOMPARE(summaryText(CommissionSummary(db(), day)), (QStringList{"E01|李四|17.00", "E02|王五|10.00"}));
        const QList<CommissionDetailRow> detail = CommissionDetail(db(), day);
        QCOMPARE(detail.size(), 3);
        QStringList lines;
        // Number is written without decimals, so the detail line shows the 3 of 足疗 as "3", not
        // "3.00".
        for (const CommissionDetailRow &r : detail)
            lines << r.SalerCode + QLatin1Char('|') + r.DishName + QLatin1Char('|') + r.Number.toString(0)
                         + QLatin1Char('|') + t(r.AllSaleTcTcMoney) + QLatin1Char('|') + r.CheckoutDate + QLatin1Char('|')
                         + r.RoomDetailSN + QLatin1Char('|') + r.Operator;
        // The two E01 lines are only required to come first, in either order, so contains is used
        // for them rather than positions.
        QVERIFY(lines.at(0).startsWith(QStringLiteral("E01|")) && lines.at(1).startsWith(QStringLiteral("E01|")));
        QVERIFY(lines.contains(QStringLiteral("E01|足疗|3|15.00|2024-03-08|V01|收银员")));
        QVERIFY(lines.contains(QStringLiteral("E01|矿泉水|2|2.00|2024-03-08|V01|收银员")));
        // E02's set comes last, after both E01 lines.
        QCOMPARE(lines.at(2), QStringLiteral("E02|双人套餐|1|10.00|2024-03-08|V01|收银员"));
        // The statistics sum per seller and item: 足疗's real amount here is 135.00, not the 90.00
        // received in the sales report.
        QCOMPARE(statisticsText(CommissionStatistics(db(), day)),
                 (QStringList{"E01|李四|WAT01|矿泉水|瓶|2.00|10.00|2.00", "E01|李四|ZL01|足疗|位|3.00|135.00|15.00",
                              "E02|王五|TC01|双人套餐|份|1.00|120.00|10.00"}));
        // The 7th, when the water was ordered, yields no commission at all.
        QVERIFY(CommissionSummary(db(), commissions(keys().dayBefore, keys().dayBefore)).isEmpty());
    }

    // An employee matches by code or by name. Surrounding blanks are ignored, but the rest must be
    // whole, as with the station.
    void theEmployeeIsMatchedWhole_data()
    {
        QTest::addColumn<QString>("employee");
        QTest::addColumn<QStringList>("sellers");
        QTest::newRow("number") << QStringLiteral("E02") << QStringList{"E02|王五|10.00"};
        QTest::newRow("name with blanks") << QStringLiteral(" 李四 ") << QStringList{"E01|李四|17.00"};
        QTest::newRow("part of a name") << QStringLiteral("李") << QStringList{};
        QTest::newRow("a wildcard") << QStringLiteral("E0%") << QStringList{};
        QTest::newRow("a quote") << QStringLiteral("E01' OR '1'='1") << QStringList{};
    }
    void theEmployeeIsMatchedWhole()
    {
        QFETCH(QString, employee);
        QFETCH(QStringList, sellers);
        const CommissionRequest r = commissions(keys().day, keys().day, employee);
        // For each filter the detail and statistics are empty exactly when the summary is.
        QCOMPARE(summaryText(CommissionSummary(db(), r)), sellers);
        QCOMPARE(CommissionDetail(db(), r).isEmpty(), sellers.isEmpty());
        QCOMPARE(CommissionStatistics(db(), r).isEmpty(), sellers.isEmpty());
    }

    // With withoutSeller set, the E02 filter no longer narrows the result, and the massage appears
    // with an empty seller code and name.
    void everyLineWithACommissionWithoutTheEmployeeFilter()
    {
        CommissionRequest r = commissions(keys().day, keys().day, QStringLiteral("E02"));
        r.withoutSeller = true;
        QCOMPARE(statisticsText(CommissionStatistics(db(), r)),
                 (QStringList{"||AM01|按摩|位|1.00|80.00|2.00", "E01|李四|WAT01|矿泉水|瓶|2.00|10.00|2.00",
                              "E01|李四|ZL01|足疗|位|3.00|135.00|15.00", "E02|王五|TC01|双人套餐|份|1.00|120.00|10.00"}));
    }

    void cardSaleCommissions()
    {
        // Recharges of stored-value and count cards with a commission and a
        // seller: not the period card, the consumption or the store's
        // recharge without a seller.
        QStringList rows = cardText(CardSaleCommissions(db(), commissions(keys().day, keys().day)));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.last(), QStringLiteral("E02|王五|F0002|10.00|500.00|20.00|2024-03-08"));
        // The two E01 rows are sorted before the comparison, so their order among themselves is
        // not part of the check.
        rows.removeLast();
        rows.sort();
        QCOMPARE(rows, (QStringList{"E01|李四|F0001|1200.00|200.00|30.00|2024-03-08", "E01|李四||300.00|0.00|9.00|2024-03-08"}));
        // Filtering by the seller's name works here too.
        QCOMPARE(cardText(CardSaleCommissions(db(), commissions(keys().day, keys().day, QStringLiteral("王五")))),
                 QStringList{"E02|王五|F0002|10.00|500.00|20.00|2024-03-08"});
        // A single character of the name matches no seller.
        QVERIFY(CardSaleCommissions(db(), commissions(keys().day, keys().day, QStringLiteral("王"))).isEmpty());
        // No card sale carries a commission on the day before.
        QVERIFY(CardSaleCommissions(db(), commissions(keys().dayBefore, keys().dayBefore)).isEmpty());
    }

    void theReportsAsTheTemplatesReadThem()
    {
        // The report is built from the same rows the category test reads, so its detail has the
        // three rows in that order.
        const ReportData items = itemSalesReport(sales(keys().day), false, keys().day, keys().day);
        QCOMPARE(items.templateName, QStringLiteral("YingYe/ItemSaleDetail"));
        QCOMPARE(reportHeadText(items, QStringLiteral("RptLeftStr")), QStringLiteral("日期:2024-03-08 至 2024-03-08"));
        QCOMPARE(items.detail.size(), 3);
        // The two lines of 足疗类 make one group with its sums.
        QCOMPARE(items.detail.at(1).value(QStringLiteral("GroupFirst")).toString(), QStringLiteral("y"));
        QCOMPARE(items.detail.at(1).value(QStringLiteral("GroupLast")).toString(), QString());
        QCOMPARE(items.detail.at(2).value(QStringLiteral("GroupLast")).toString(), QStringLiteral("y"));
        // The group sum sits on the group's last row: 80.00 for the massage plus 90.00 for 足疗
        // gives 170.00.
        QCOMPARE(Money::fromVariant(items.detail.at(2).value(QStringLiteral("GroupRealMoney"))).toString(2),
                 QStringLiteral("170.00"));
        const ReportData bySubject = itemSalesReport(sales(keys().day, true), true, keys().day, keys().day);
        QCOMPARE(bySubject.templateName, QStringLiteral("YingYe/ItemHeSuanTypeDetail"));
        const ReportData stats =
            commissionStatisticsReport(CommissionStatistics(db(), commissions(keys().day, keys().day)), keys().day, keys().day);
        QCOMPARE(stats.templateName, QStringLiteral("YingYe/TcOperator"));
        QCOMPARE(reportHeadText(stats, QStringLiteral("RptRightStr")), QStringLiteral("日期:2024-03-08至2024-03-08"));
        // Row 1 is E01's second statistics row (足疗, after the water), so it closes E01's group
        // with 15.00 + 2.00 = 17.00.
        QCOMPARE(Money::fromVariant(stats.detail.at(1).value(QStringLiteral("GroupSaleTcMoney"))).toString(2),
                 QStringLiteral("17.00"));
    }

    // The item sales window: today when it shows, by subject and by station on search.
    void theItemSalesWindow()
    {
        auto w = open<TFrmQT_ItemSaleFxReport>();
        // Both dates open on the 8th, the desk's current day, without any search.
        QCOMPARE(w->EdtStartDate->date(), QDate(2024, 3, 8));
        QCOMPARE(w->EdtEndDate->date(), QDate(2024, 3, 8));
        QCOMPARE(w->EdtCheckMode->checkedId(), 0);
        QCOMPARE(w->EdtCheckMode->button(0)->text(), QStringLiteral("按项目类别"));
        QCOMPARE(w->rows().size(), 3);
        QCOMPARE(w->reportData().templateName, QStringLiteral("YingYe/ItemSaleDetail"));
        // The report is rendered as soon as the window opens, and the template was found.
        QVERIFY(w->report() && w->report()->rendered().templateFound);
        const QString text = w->report()->plainText();
        // The grand total of 290.00 is 120.00 for the set + 80.00 for the massage + 90.00 for 足疗.
        for (const char *expected : {"项目分类明细表", "日期:2024-03-08 至 2024-03-08", "项目类别：足疗类", "小计", "170.00",
                                     "总计", "290.00"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        // The subject mode is clicked and then a search is run before the new template and rows
        // are checked.
        w->EdtCheckMode->button(1)->click();
        w->btnFind->click();
        QCOMPARE(w->reportData().templateName, QStringLiteral("YingYe/ItemHeSuanTypeDetail"));
        QCOMPARE(w->rows().size(), 1);
        QVERIFY(w->report()->plainText().contains(QStringLiteral("足疗收入")));
        w->EdtCheckMode->button(0)->click();
        w->EdtPosName->setText(QStringLiteral("BARPC"));
        // From the 7th to the 8th at BARPC, one row comes back: the bar sold only on the 7th.
        w->EdtStartDate->setDate(QDate(2024, 3, 7));
        w->btnFind->click();
        QCOMPARE(w->rows().size(), 1);
        // An unknown station leaves no rows, yet the rendered report still has its 总计 line.
        w->EdtPosName->setText(QStringLiteral("NOSUCHPC"));
        w->btnFind->click();
        QVERIFY(w->rows().isEmpty());
        QVERIFY(w->report()->plainText().contains(QStringLiteral("总计")));
        QVERIFY(fitsDocked(w.get()));
    }

    // The commission window: the statistics of every line when it shows,
    // the grids with their footers after a search.
    void theCommissionWindowOpensOnTheStatistics()
    {
        auto w = open<TFrmQT_ItemTuiXiaoTcFx>();
        QCOMPARE(w->pgc->count(), 4);
        QCOMPARE(w->pgc->tabText(0), QStringLiteral("项目推销提成汇总"));
        QCOMPARE(w->pgc->tabText(1), QStringLiteral("项目推销提成明细"));
        QCOMPARE(w->pgc->tabText(2), QStringLiteral("项目推销提成统计"));
        QCOMPARE(w->pgc->tabText(3), QStringLiteral("售卡提成明细"));
        QVERIFY(!w->btnAdd->isVisible());
        // On opening, the statistics hold every line with a commission, sellerless massage first,
        // as in the withoutSeller test. The other three grids stay empty.
        QCOMPARE(w->statistics().size(), 4);
        QCOMPARE(w->statistics().first().DishSN, QStringLiteral("AM01"));
        QCOMPARE(w->headRows().rowCount(), 0);
        QCOMPARE(w->detailRows().rowCount(), 0);
        QCOMPARE(w->cardRows().rowCount(), 0);
        QCOMPARE(w->reportData().templateName, QStringLiteral("YingYe/TcOperator"));
        const QString text = w->report()->plainText();
        for (const char *expected : {"员工推销提成分析", "日期:2024-03-08至2024-03-08", "推销员：李四", "小结:", "17.00"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);

        // The search raises no prompt. It fills the other pages and applies the seller rule, so
        // the statistics shrink from 4 to 3.
        w->btnFind->click();
        QVERIFY(m_desk->ws->prompter.texts().isEmpty());
        QCOMPARE(w->statistics().size(), 3);
        QCOMPARE(w->headRows().rowCount(), 2);
        // The footer counts the 2 sellers and sums their commissions: 17.00 + 10.00 = 27.00.
        QCOMPARE(w->HeadDbGrid->footerTexts(), (QStringList{"小计:", "2", "27.00"}));
        QCOMPARE(w->detailRows().rowCount(), 3);
        const QStringList detailFoot = w->DetailDbGrid->footerTexts();
        QCOMPARE(detailFoot.value(0), QStringLiteral("小计:"));
        // The quantity footer is 3 + 2 + 1 = 6 for the three detail lines.
        QCOMPARE(detailFoot.value(int(TFrmQT_ItemTuiXiaoTcFx::DetailColumn::Number)), QStringLiteral("6"));
        QCOMPARE(detailFoot.value(int(TFrmQT_ItemTuiXiaoTcFx::DetailColumn::Commission)), QStringLiteral("27.00"));
        QCOMPARE(w->cardRows().rowCount(), 3);
        // The card commissions add up to 30.00 + 9.00 + 20.00 = 59.00.
        QCOMPARE(w->DbCardGrid->footerTexts().value(int(TFrmQT_ItemTuiXiaoTcFx::CardColumn::SaleTcMoney)),
                 QStringLiteral("59.00"));
        QCOMPARE(w->DetailDbGrid->grid->model()->headerData(int(TFrmQT_ItemTuiXiaoTcFx::DetailColumn::RoomDetailSN),
                                                            Qt::Horizontal),
                 QVariant(QStringLiteral("房床号")));
        QCOMPARE(w->DbCardGrid->grid->model()->headerData(int(TFrmQT_ItemTuiXiaoTcFx::CardColumn::ZsCardValue),
                                                          Qt::Horizontal),
                 QVariant(QStringLiteral("赠送金额/次卡充值金额")));

        // Part of a name finds nobody.
        w->EdtEmpID->setText(QStringLiteral("李"));
        // A partial name clears every grid and resets the footer to a count of 0 and 0.00.
        w->btnFind->click();
        QCOMPARE(w->headRows().rowCount(), 0);
        QCOMPARE(w->HeadDbGrid->footerTexts(), (QStringList{"小计:", "0", "0.00"}));
        QCOMPARE(w->cardRows().rowCount(), 0);
        QVERIFY(w->statistics().isEmpty());
    }

    void eachPagePrintsWhatItShows()
    {
        const QDir folder(QDir(m_desk->testDb.dir()).filePath(QStringLiteral("printed")));
        // Prints go to PDF files in this folder, so each page's output can be found as a new file
        // there.
        ctx().ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), folder.path());
        auto w = open<TFrmQT_ItemTuiXiaoTcFx>();
        w->btnFind->click();
        // Only pages 0, 1 and 3 have a grid title to print under. The statistics page is checked
        // after the loop.
        const QList<QPair<int, const char *>> pages{{0, "员工推销提成汇总"}, {1, "员工推销提成明细"}, {3, "员工售卡提成明细"}};
        for (const auto &[page, title] : pages) {
            w->pgc->setCurrentIndex(page);
            QCOMPARE(w->currentGridTitle(), QString::fromUtf8(title));
            const QStringList before = folder.entryList({QStringLiteral("*.pdf")});
            w->BtnSave->click();
            // Removing the names that were already there leaves just the file this click wrote,
            // which must be exactly one.
            QStringList after = folder.entryList({QStringLiteral("*.pdf")});
            for (const QString &f : before)
                after.removeAll(f);
            QCOMPARE(after.size(), 1);
            const QString text = pdfText(folder.filePath(after.first()));
            QVERIFY2(text.contains(QString::fromUtf8(title)), title);
            // The card page names the card face F0002. The other pages include seller 王五.
            QVERIFY(text.contains(page == 3 ? QStringLiteral("F0002") : QStringLiteral("王五")));
        }
        w->pgc->setCurrentIndex(2);
        // The statistics page has no grid title, yet printing its report with false still returns
        // true.
        QVERIFY(w->currentGridTitle().isEmpty());
        QVERIFY(w->printReport(false));
    }

    void aHeadOfficeOutOfReachSkipsTheCardPage()
    {
        ScriptedPrompter prompter;
        FixedClock clock;
        // This context runs without the head office, and it gets its own prompter and clock so the
        // warning can be read from there.
        const auto down = m_desk->startWithoutHeadOffice(prompter, clock, QStringLiteral("001"));
        QVERIFY(down);
        TFrmQT_ItemTuiXiaoTcFx w(*down);
        w.show();
        QCoreApplication::processEvents();
        w.btnFind->click();
        // The search gives a single warning, about not reaching the head office's database.
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("网络问题,不能连接总店数据库!")});
        // The other three pages are read all the same.
        QCOMPARE(w.headRows().rowCount(), 2);
        QCOMPARE(w.detailRows().rowCount(), 3);
        QCOMPARE(w.statistics().size(), 3);
        // Only the card page, which is read from the head office, stays empty.
        QCOMPARE(w.cardRows().rowCount(), 0);
    }

    void theReportMenuOpensBothWindows()
    {
        // Each window must be registered with a factory, exactly one right (80 or 92) and the
        // checkout area.
        for (const auto &[cls, right] : QList<QPair<QString, int>>{{QStringLiteral("TFrmQT_ItemSaleFxReport"), 80},
                                                                   {QStringLiteral("TFrmQT_ItemTuiXiaoTcFx"), 92}}) {
            const WindowDescriptor *d = ctx().windows().descriptor(cls);
            QVERIFY2(d && d->factory, qPrintable(cls));
            QCOMPARE(d->rights, QList<int>{right});
            QCOMPARE(d->area, QStringLiteral("checkout"));
        }
    }

    void theReportMenuDocksTheThreeReports()
    {
        // The administrator holds every right.
        auto *menu = new frontdesk::TFrmMz_ReportIndex(ctx());
        menu->show();
        // Each entry clicked replaces the docked form, checked by its class.
        menu->entry(QStringLiteral("ActChangeClass"))->click();
        QVERIFY(qobject_cast<TFrmQT_ChangeClass *>(menu->dockedForm()));
        menu->entry(QStringLiteral("ActItemSaleFx"))->click();
        QVERIFY(qobject_cast<TFrmQT_ItemSaleFxReport *>(menu->dockedForm()));
        menu->entry(QStringLiteral("EmpTuiXiaoTc"))->click();
        QVERIFY(qobject_cast<TFrmQT_ItemTuiXiaoTcFx *>(menu->dockedForm()));
        // No entry raised a prompt, as every right is held.
        QVERIFY(m_desk->ws->prompter.texts().isEmpty());
        delete menu;
    }

    void looksRightOnScreen()
    {
        auto sales = open<TFrmQT_ItemSaleFxReport>();
        lookAtScreen(sales.get(), QStringLiteral("ItemSaleFxReport"));
        // The sales window is released before the commission window opens.
        sales.reset();
        auto w = open<TFrmQT_ItemTuiXiaoTcFx>();
        w->btnFind->click();
        QVERIFY(fitsDocked(w.get()));
        // After a search, each of the four pages is captured on its own.
        for (int page : {0, 1, 2, 3}) {
            w->pgc->setCurrentIndex(page);
            lookAtScreen(w.get(), QStringLiteral("ItemTuiXiaoTcFx_%1").arg(page));
        }
    }
};

QTEST_MAIN(TestItemSalesReports)
#include "tst_itemsalesreports.moc"
