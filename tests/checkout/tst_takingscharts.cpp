// The takings charts: the four daily series over a month of settled
// business, the filter dialog's conditions, and the windows with their
// line, bar and pie charts, grid, titles and printing; the three charts
// of one window drawn to pictures.
#include "checkout/TakingsCharts.h"
#include "checkout/ui/UntTx_ChartQryHlp.h"
#include "checkout/ui/UntTx_ClientFluxChart.h"
#include "checkout/ui/UntTx_InComeChart.h"
#include "checkout/ui/UntTx_ItemCheckChart.h"
#include "checkout/ui/UntTx_ItemSaleChart.h"
#include "core/DataModules.h"
#include "core/Module.h"
#include "core/ui/CodeEdMlt.h"
#include "core/ui/NotYetAvailable.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/SampleControlReports.h"
#include "tests/checkout/ReportsDesk.h"
#include "tests/fixtures/ScreenLook.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QChartView>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace lumba;
using namespace lumba::checkout;
using namespace lumba::test;

namespace {

// "date=value" per row, money with two decimals.
QStringList moneyRows(const QList<ChartRow> &rows)
{
    // One "date=value" per row, in the order the reader returns them, so the comparisons check
    // that order too.
    QStringList out;
    for (const ChartRow &r : rows)
        out << r.CheckoutDate + QLatin1Char('=') + r.SumMoney.toString(2);
    return out;
}

QStringList countRows(const QList<ChartRow> &rows)
{
    // 'g' with 12 significant digits prints whole counts without decimals, as in "2024-03-05=2";
    // the category name follows a "|" only when the row has one.
    QStringList out;
    for (const ChartRow &r : rows)
        out << r.CheckoutDate + QLatin1Char('=') + QString::number(r.SumCount, 'g', 12)
                   + (r.DishTypeName.isEmpty() ? QString() : QLatin1Char('|') + r.DishTypeName);
    return out;
}

ItemCheckFilter range(const QString &start, const QString &end)
{
    // Only the dates are set; every other filter field keeps its default.
    ItemCheckFilter f;
    f.start = start;
    f.end = end;
    return f;
}

// Stands in for the subject picker: it records each mode it is asked with and hands back whatever
// answer the test set last.
class StandInSubjects final : public SubjectPicker
{
public:
    SubjectChoice answer;
    SubjectChoice pickSubject(AppContext &, QWidget *, const QString &mode) override
    {
        modes << mode;
        return answer;
    }
    QStringList modes;
};

// The share of a picture's pixels that are strongly red.
double redShare(const QImage &image)
{
    // Samples every second pixel both ways; a 1000 × 640 picture gives 500 × 320 = 160000 samples,
    // so a share above 0.002 needs more than 320 red ones.
    int red = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 120 && c.blue() < 120)
                ++red;
        }
    return double(red) / ((image.width() / 2) * (image.height() / 2));
}

} // namespace

// Each test gets a new ReportsDesk and the sample month seeded in init; the windows' dates start
// at 2024-03-05.
class TestTakingsCharts : public QObject
{
    Q_OBJECT

    std::unique_ptr<ReportsDesk> m_desk;

    Db &db() { return m_desk->db(); }
    AppContext &ctx() { return *m_desk->ws.ctx; }
    ScriptedPrompter &prompter() { return m_desk->ws.prompter; }
    // Opens a window of type W through the desk; the unique_ptr makes the test its owner.
    template <typename W>
    std::unique_ptr<W> shown()
    {
        return m_desk->shown<W>();
    }

private slots:
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_desk = std::make_unique<ReportsDesk>();
        addSampleChartMonth(db());
    }
    void cleanup()
    {
        m_desk.reset();
    }

    // Guests of settled hands not cancelled; income with the deposits and
    // without unsettled bills; a start after the end gives nothing.
    void guestsAndIncome()
    {
        // One row per day of the range, each with that day's guest count.
        QCOMPARE(countRows(readClientFlux(db(), QStringLiteral("2024-03-03"), QStringLiteral("2024-03-05"))),
                 (QStringList{"2024-03-03=1", "2024-03-04=2", "2024-03-05=3"}));
        QCOMPARE(moneyRows(readInCome(db(), QStringLiteral("2024-03-03"), QStringLiteral("2024-03-05"))),
                 (QStringList{"2024-03-03=103.00", "2024-03-04=114.00", "2024-03-05=105.00"}));
        // 2024-02-05 to 2024-03-05 spans 25 days of the leap February and 5 of March: 30 rows, one
        // per day.
        QCOMPARE(readClientFlux(db(), QStringLiteral("2024-02-05"), QStringLiteral("2024-03-05")).size(), 30);
        // A reversed range is no error, just no rows.
        QVERIFY(readClientFlux(db(), QStringLiteral("2024-03-05"), QStringLiteral("2024-03-01")).isEmpty());
        QVERIFY(readInCome(db(), QStringLiteral("2024-03-05"), QStringLiteral("2024-03-01")).isEmpty());
    }

    // Sales at full price: given lines count, cancelled lines, set parts and
    // unsettled lines do not; the subject a literal prefix, the category
    // by its name.
    void salesBySubjectAndCategory_data()
    {
        QTest::addColumn<int>("by");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("rows");
        // With no filter the 5th has 143.00; subject 01 keeps 128.00 of it, leaving 15.00 outside
        // the subject.
        QTest::newRow("nothing") << int(ItemCheckFilter::By::Nothing) << QString()
                                 << QStringList{"2024-03-04=98.00", "2024-03-05=143.00"};
        QTest::newRow("subject 01") << int(ItemCheckFilter::By::Subject) << "01"
                                    << QStringList{"2024-03-04=98.00", "2024-03-05=128.00"};
        // "_" is no wildcard: neither "0101" nor "0121" is under "01_1".
        QTest::newRow("subject 01_1") << int(ItemCheckFilter::By::Subject) << "01_1" << QStringList{"2024-03-05=10.00"};
        // "%" is taken literally as well, so nothing matches.
        QTest::newRow("subject 01%") << int(ItemCheckFilter::By::Subject) << "01%" << QStringList{};
        QTest::newRow("category 饮品") << int(ItemCheckFilter::By::Category) << "饮品" << QStringList{"2024-03-05=10.00"};
        QTest::newRow("category 赠品: a given line at its price")
            << int(ItemCheckFilter::By::Category) << "赠品" << QStringList{"2024-03-05=5.00"};
        // A quote in the name finds nothing, and the read still returns normally.
        QTest::newRow("category with a quote") << int(ItemCheckFilter::By::Category) << "饮'品" << QStringList{};
    }
    void salesBySubjectAndCategory()
    {
        QFETCH(int, by);
        QFETCH(QString, value);
        QFETCH(QStringList, rows);
        ItemCheckFilter f = range(QStringLiteral("2024-03-04"), QStringLiteral("2024-03-05"));
        f.by = ItemCheckFilter::By(by);
        f.subjectCode = value;
        f.categoryName = value;
        QCOMPARE(moneyRows(readItemCheck(db(), f)), rows);
    }

    void monthToDateRunsFromTheFirst()
    {
        // The 5th gives a range from the 1st to the 5th with no filter, one row per day: five.
        const ItemCheckFilter f = monthToDate(QDate(2024, 3, 5));
        QCOMPARE(f.start, QStringLiteral("2024-03-01"));
        QCOMPARE(f.end, QStringLiteral("2024-03-05"));
        QCOMPARE(f.by, ItemCheckFilter::By::Nothing);
        QCOMPARE(readItemCheck(db(), f).size(), 5);
    }

    // An item by its code or its whole name, by category; a part of a name
    // matches nothing.
    void itemQuantities()
    {
        const QString day = QStringLiteral("2024-03-05");
        // 茶水 sells under two categories; the list is sorted because the test does not fix the
        // order of the two rows.
        QStringList both = countRows(readItemSale(db(), day, day, QStringLiteral("茶水")));
        both.sort();
        QCOMPARE(both, (QStringList{"2024-03-05=1|赠品", "2024-03-05=2|饮品"}));
        // The code 301 finds only the 饮品 row, not the 赠品 one.
        QCOMPARE(countRows(readItemSale(db(), day, day, QStringLiteral("301"))), QStringList{"2024-03-05=2|饮品"});
        QVERIFY(readItemSale(db(), day, day, QStringLiteral("茶")).isEmpty());
        // A name carrying quotes and OR finds nothing instead of widening the match.
        QVERIFY(readItemSale(db(), day, day, QStringLiteral("茶水' OR '1'='1")).isEmpty());
        QCOMPARE(readItemSale(db(), QStringLiteral("2024-02-05"), day, QStringLiteral("足疗60分钟")).size(), 30);
    }

    // Today's guests when the window shows; three red charts of one series
    // and the two-column grid; a start after the end empties them.
    void guestWindow()
    {
        auto w = shown<TFrmTx_ClientFluxChart>();
        // Both dates start on 2024-03-05, so the charts first show that day alone.
        QCOMPARE(w->EdtStartDate_1->date(), QDate(2024, 3, 5));
        QCOMPARE(w->EdtEndDate_1->date(), QDate(2024, 3, 5));
        QCOMPARE(w->pgcChart->tabText(0), QStringLiteral("曲线图"));
        QCOMPARE(w->pgcChart->tabText(1), QStringLiteral("柱状图"));
        QCOMPARE(w->pgcChart->tabText(2), QStringLiteral("饼型图"));
        QCOMPARE(w->rows()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("营业日"));
        QCOMPARE(w->rows()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("人数"));
        // The three charts share one series: each holds the 5th's 3 guests.
        QCOMPARE(w->lineValues(), QList<double>{3});
        QCOMPARE(w->barValues(), QList<double>{3});
        QCOMPARE(w->pieValues(), QList<double>{3});
        QCOMPARE(w->LineChart->chart()->title(), QStringLiteral("客流量分析"));
        QCOMPARE(qobject_cast<QLineSeries *>(w->LineChart->chart()->series().first())->color(), QColor(Qt::red));

        w->EdtStartDate_1->setDate(QDate(2024, 3, 1));
        w->BtnFind->click();
        // From the 1st there are five values, one per day, with the 5th last in the grid.
        QCOMPARE(w->lineValues(), (QList<double>{2, 3, 1, 2, 3}));
        QCOMPARE(w->rows()->index(4, 0).data().toString(), QStringLiteral("2024-03-05"));
        w->EdtStartDate_1->setDate(QDate(2024, 3, 6));
        w->BtnFind->click();
        // A start after the end empties the grid and all three charts, not the grid alone.
        QCOMPARE(w->rows()->rowCount(), 0);
        QVERIFY(w->lineValues().isEmpty());
        QVERIFY(w->barValues().isEmpty());
        QVERIFY(w->pieValues().isEmpty());
    }

    void incomeWindowCountsDeposits()
    {
        auto w = shown<TFrmTx_InComeChart>();
        // The 5th alone gives 105; from the 4th the bars show 114 and 105, and the grid prints
        // money with two decimals.
        QCOMPARE(w->lineValues(), QList<double>{105});
        w->EdtStartDate_1->setDate(QDate(2024, 3, 4));
        w->BtnFind->click();
        QCOMPARE(w->barValues(), (QList<double>{114, 105}));
        QCOMPARE(w->rows()->index(0, 1).data().toString(), QStringLiteral("114.00"));
        QCOMPARE(w->rows()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("应收金额"));
        QCOMPARE(w->chartTitle(), QStringLiteral("营业收入分析"));
    }

    // The month to date when shown; the dialog left without "查找" changes
    // nothing; its conditions then filter and title the charts.
    void salesWindowAndItsDialog()
    {
        auto w = shown<TFrmTx_ItemCheckChart>();
        // No date edit here: the range comes from the dialog, and the window opens on the month to
        // date.
        QVERIFY(!w->EdtStartDate_1);
        QCOMPARE(w->lineValues(), (QList<double>{98, 98, 98, 98, 143}));
        QCOMPARE(w->chartTitle(), QStringLiteral("记帐科目销售分析"));
        const auto *axis = w->LineChart->chart()->axes(Qt::Horizontal).value(0);
        QVERIFY(axis);
        QCOMPARE(axis->titleText(), QStringLiteral("日期"));

        // An empty Answer, as when the dialog is left without 查找, keeps the previous figures and
        // title.
        w->askFilter = [] { return TFrmTx_ItemCheckChart::Answer{}; };
        w->BtnFind->click();
        QCOMPARE(w->lineValues(), (QList<double>{98, 98, 98, 98, 143}));
        QCOMPARE(w->PieChart->chart()->title(), QStringLiteral("记帐科目销售分析"));

        // The answer's name heads every chart as "name--销售分析"; subject 01_1 over the 1st to 5th
        // leaves the single 10.00.
        w->askFilter = [] {
            ItemCheckFilter f = range(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-05"));
            f.by = ItemCheckFilter::By::Subject;
            f.subjectCode = QStringLiteral("01_1");
            return TFrmTx_ItemCheckChart::Answer{f, QStringLiteral("修脚收入")};
        };
        w->BtnFind->click();
        QCOMPARE(w->lineValues(), QList<double>{10});
        for (QChartView *v : {w->LineChart, w->BarChart, w->PieChart})
            QCOMPARE(v->chart()->title(), QStringLiteral("修脚收入--销售分析"));
    }

    void dialogHandsBackConditions()
    {
        // Held by a shared pointer so the test can still change its answer after handing it to the
        // services.
        auto standIn = std::make_shared<StandInSubjects>();
        {
            // No finance area: the button says so and nothing is chosen.
            TFrmTx_ChartQryHlp dlg(ctx());
            dlg.QueryMode = QStringLiteral("CheckTypeXS");
            dlg.show();
            QCoreApplication::processEvents();
            QCOMPARE(dlg.windowTitle(), QStringLiteral("项目统计分析"));
            QCOMPARE(dlg.pgc->tabText(0), QStringLiteral("项目记帐分析"));
            QCOMPARE(dlg.EdtStartDate->date(), QDate(2024, 3, 5));
            QVERIFY(dlg.rbKeMu->isChecked());
            // Only when no picker is provided does the button report the area as not yet available
            // and leave the choice empty.
            if (!ctx().services().find<SubjectPicker>()) {
                dlg.btnKMChoice->click();
                QCOMPARE(prompter().last(), areaNotYetAvailableText(QStringLiteral("财务科目")));
                QVERIFY(dlg.EdtKMName->text().isEmpty());
            }
            // Leaving before "查找": no conditions.
            dlg.BtnExit->click();
            QVERIFY(!dlg.Query);
        }
        ctx().modules.services().provide<SubjectPicker>(standIn);
        {
            TFrmTx_ChartQryHlp dlg(ctx());
            dlg.QueryMode = QStringLiteral("CheckTypeXS");
            dlg.show();
            QCoreApplication::processEvents();
            standIn->answer = {QStringLiteral("01_1"), QStringLiteral("修脚收入")};
            dlg.btnKMChoice->click();
            // One click, one request, in mode "km".
            QCOMPARE(standIn->modes, QStringList{QStringLiteral("km")});
            QCOMPARE(dlg.EdtKMName->text(), QStringLiteral("修脚收入"));
            // An abandoned choice keeps the subject.
            standIn->answer = {QStringLiteral("  "), QString()};
            dlg.btnKMChoice->click();
            QCOMPARE(dlg.EdtKMName->text(), QStringLiteral("修脚收入"));
            dlg.EdtStartDate->setDate(QDate(2024, 3, 1));
            dlg.BtnFind->click();
            QVERIFY(dlg.Query);
            QCOMPARE(dlg.Query->by, ItemCheckFilter::By::Subject);
            QCOMPARE(dlg.Query->subjectCode, QStringLiteral("01_1"));
            QCOMPARE(dlg.Query->start, QStringLiteral("2024-03-01"));
            QCOMPARE(dlg.Query->end, QStringLiteral("2024-03-05"));
            // The dialog also keeps the chosen code and name apart from Query.
            QCOMPARE(dlg.FilterCode, QStringLiteral("01_1"));
            QCOMPARE(dlg.FilterName, QStringLiteral("修脚收入"));
            // Exit after "查找" keeps what it built.
            dlg.BtnExit->click();
            QVERIFY(dlg.Query);
        }
        {
            TFrmTx_ChartQryHlp dlg(ctx());
            dlg.QueryMode = QStringLiteral("CheckTypeXS");
            dlg.show();
            QCoreApplication::processEvents();
            // Choosing by category takes the typed name; 保存 builds the query as 查找 does, and
            // FilterCode ends up a code rather than the typed name.
            dlg.rbDishType->setChecked(true);
            dlg.edtDishType->setFocus();
            dlg.edtDishType->setText(QStringLiteral("饮品"));
            dlg.BtnSave->click();
            QVERIFY(dlg.Query);
            QCOMPARE(dlg.Query->by, ItemCheckFilter::By::Category);
            QCOMPARE(dlg.Query->categoryName, QStringLiteral("饮品"));
            QCOMPARE(dlg.FilterCode, QStringLiteral("T92"));
            QCOMPARE(dlg.FilterName, QStringLiteral("饮品"));
            // The built query reads the same as the direct category read: 10.00 on the 5th.
            QCOMPARE(moneyRows(readItemCheck(db(), *dlg.Query)), QStringList{"2024-03-05=10.00"});
        }
        {
            // Neither a subject nor a category: the range alone, no name.
            TFrmTx_ChartQryHlp dlg(ctx());
            dlg.QueryMode = QStringLiteral("CheckTypeXS");
            dlg.show();
            dlg.BtnFind->click();
            QCOMPARE(dlg.Query->by, ItemCheckFilter::By::Nothing);
            QVERIFY(dlg.FilterName.isEmpty());
        }
    }

    // The item chart waits for an item; an empty box is refused in a box
    // without icon; a click into it chooses the item by name.
    void itemWindow()
    {
        auto w = shown<TFrmTx_ItemSaleChart>();
        QCOMPARE(w->rows()->rowCount(), 0);
        QCOMPARE(w->chartTitle(), QStringLiteral("具体项目销售分析"));
        // An empty item box brings a message without icon and no rows.
        w->BtnFind->click();
        QCOMPARE(prompter().last(), QStringLiteral("项目名称不能为空"));
        QCOMPARE(prompter().shown.last().icon, Prompter::Icon::None);
        QCOMPARE(w->rows()->rowCount(), 0);

        int asked = 0;
        // Calls are counted so the test can check that one click asks exactly once.
        w->pickItem = [&asked] {
            ++asked;
            return ItemChoice{QStringLiteral("301"), QStringLiteral("茶水"), QStringLiteral("NOR"), QStringLiteral("壶"), {}};
        };
        // A click into the box asks for the item and writes its name, not its code 301.
        QTest::mouseClick(w->EdtDishSN, Qt::LeftButton);
        QCOMPARE(asked, 1);
        QCOMPARE(w->EdtDishSN->text(), QStringLiteral("茶水"));
        w->BtnFind->click();
        QCOMPARE(w->rows()->rowCount(), 2);
        QCOMPARE(w->lineValues().size(), 2);
        QCOMPARE(w->pieValues().size(), 2);
        // The two rows are 茶水 as 饮品, 2, and as 赠品, 1, so the bars add up to 3.
        double sum = 0;
        for (double v : w->barValues())
            sum += v;
        QCOMPARE(sum, 3.0);
        for (QChartView *v : {w->LineChart, w->BarChart, w->PieChart})
            QCOMPARE(v->chart()->title(), QStringLiteral("茶水--销售分析"));
        // Both points keep a label of their own.
        auto *axis = qobject_cast<QBarCategoryAxis *>(w->BarChart->chart()->axes(Qt::Horizontal).value(0));
        QVERIFY(axis);
        // Both rows carry 2024-03-05, yet the axis keeps two categories instead of merging them.
        QCOMPARE(axis->count(), 2);
    }

    // "数据打印" prints the grid under the chart's title; "图表打印" the
    // chart of the current tab.
    void printing()
    {
        // Prints go to files, and each print call returns its file's path.
        m_desk->printToFiles();
        auto w = shown<TFrmTx_InComeChart>();
        w->EdtStartDate_1->setDate(QDate(2024, 3, 4));
        w->BtnFind->click();
        // 数据打印 from the 4th: the title, the 114.00 cell and the column caption must all be in the
        // PDF's text.
        const QString data = pdfText(w->btnPrintDataClick());
        QVERIFY2(data.contains(QStringLiteral("营业收入分析")), qPrintable(data));
        QVERIFY2(data.contains(QStringLiteral("114.00")), qPrintable(data));
        QVERIFY2(data.contains(QStringLiteral("应收金额")), qPrintable(data));
        // The bar tab becomes current so that 图表打印 prints that chart; the file must be over 2000
        // bytes.
        w->pgcChart->setCurrentIndex(1);
        const QString chart = w->btnPrintChartClick();
        QVERIFY(!chart.isEmpty());
        QVERIFY(QFileInfo(chart).size() > 2000);
        // The printed chart is kept for a look only when LUMBA_SCREENSHOT_DIR is set.
        if (const QString dir = qEnvironmentVariable("LUMBA_SCREENSHOT_DIR"); !dir.isEmpty())
            QFile::copy(chart, QDir(dir).filePath(QStringLiteral("chart_printed.pdf")));
        const QString text = pdfText(chart);
        QVERIFY2(text.contains(QStringLiteral("营业收入分析")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("2024-03-04")), qPrintable(text));
    }

    // The three charts of the month drawn to pictures: red on white, and
    // saved for a look when LUMBA_SCREENSHOT_DIR names a folder.
    void picturesOfTheMonth()
    {
        auto w = shown<TFrmTx_ClientFluxChart>();
        // From 2024-02-05 the charts cover 30 days of guests.
        w->EdtStartDate_1->setDate(QDate(2024, 2, 5));
        w->BtnFind->click();
        const QString dir = qEnvironmentVariable("LUMBA_SCREENSHOT_DIR");
        const std::pair<QChartView *, const char *> charts[] = {
            {w->LineChart, "chart_line"}, {w->BarChart, "chart_bar"}, {w->PieChart, "chart_pie"}};
        for (const auto &[view, name] : charts) {
            // Each chart is drawn at 1000 × 640 and must be more than 0.2% strongly red.
            const QImage image = w->picture(view, QSize(1000, 640));
            QVERIFY2(redShare(image) > 0.002, name);
            if (!dir.isEmpty())
                image.save(QDir(dir).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
        }
    }

    void registeredForTheMenu()
    {
        // Each of the four chart windows needs a descriptor with a factory and the single right
        // 37.
        const WindowRegistry &windows = ctx().modules.windows();
        for (const char *c : {"TFrmTx_ClientFluxChart", "TFrmTx_InComeChart", "TFrmTx_ItemSaleChart", "TFrmTx_ItemCheckChart"}) {
            const WindowDescriptor *d = windows.descriptor(QString::fromLatin1(c));
            QVERIFY2(d && d->factory, c);
            QCOMPARE(d->rights, QList<int>{37});
        }
    }

    // Saves screen looks of three windows, some on other tabs, and of the dialog; each window must
    // also fit when docked.
    void looks()
    {
        auto flux = std::make_unique<TFrmTx_ClientFluxChart>(ctx());
        lookAtScreen(flux.get(), QStringLiteral("chart_flux"));
        QVERIFY(fitsDocked(flux.get()));
        auto sales = std::make_unique<TFrmTx_ItemCheckChart>(ctx());
        lookAtScreen(sales.get(), QStringLiteral("chart_sales"));
        sales->pgcChart->setCurrentIndex(1);
        lookAtScreen(sales.get(), QStringLiteral("chart_sales_bars"));
        QVERIFY(fitsDocked(sales.get()));
        auto item = std::make_unique<TFrmTx_ItemSaleChart>(ctx());
        item->EdtDishSN->setText(QStringLiteral("茶水"));
        lookAtScreen(item.get(), QStringLiteral("chart_item"));
        // The item window is searched before its pie tab is shot, so the pie has 茶水's two slices
        // to show.
        item->BtnFind->click();
        item->pgcChart->setCurrentIndex(2);
        lookAtScreen(item.get(), QStringLiteral("chart_item_pie"));
        QVERIFY(fitsDocked(item.get()));
        TFrmTx_ChartQryHlp dlg(ctx());
        dlg.QueryMode = QStringLiteral("CheckTypeXS");
        lookAtScreen(&dlg, QStringLiteral("chart_dialog"));
    }
};

// QTEST_MAIN, unlike the by-shift test, starts a full widget application, which the windows and
// charts need.
QTEST_MAIN(TestTakingsCharts)
#include "tst_takingscharts.moc"
