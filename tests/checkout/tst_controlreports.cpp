// The bill-control reports of a business day: given and cancelled lines,
// cancelled hands with their lines, bills settled more than once with
// their log, and the key-operation log by type and dates; read as the
// logic hands them back and as the windows show, sort, print and export
// them, and as the report menu and the main window open them.
#include "checkout/BillControlReports.h"
#include "checkout/SettledBillLists.h"
#include "checkout/ui/UntQT_CancelItemDetail.h"
#include "checkout/ui/UntQT_GiveItemDetail.h"
#include "checkout/ui/UntQT_KeyOperateLog.h"
#include "checkout/ui/UntQT_ReCheckoutBill.h"
#include "core/DataModules.h"
#include "core/ui/GridFooter.h"
#include "core/Module.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/SampleControlReports.h"
#include "tests/checkout/ReportsDesk.h"
#include "tests/fixtures/ScreenLook.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace lumba;
using namespace lumba::checkout;
using namespace lumba::test;

namespace {

template <typename Row>
QStringList keysOf(const QList<Row> &rows, QString Row::*key)
{
    QStringList out;
    for (const Row &r : rows)
        out << r.*key;
    return out;
}

// A column of a grid's model as shown, top to bottom.
QStringList columnTexts(const QAbstractItemModel &m, const QString &caption)
{
    for (int c = 0; c < m.columnCount(); ++c) {
        if (m.headerData(c, Qt::Horizontal).toString() != caption)
            continue;
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.index(r, c).data().toString();
        return out;
    }
    return {QStringLiteral("<no column ") + caption + QLatin1Char('>')};
}

QStringList captions(const QAbstractItemModel &m)
{
    QStringList out;
    for (int c = 0; c < m.columnCount(); ++c)
        out << m.headerData(c, Qt::Horizontal).toString();
    return out;
}

} // namespace

class TestControlReports : public QObject
{
    Q_OBJECT

    std::unique_ptr<ReportsDesk> m_desk;
    SampleControlDay m_day;

    Db &db() { return m_desk->db(); }
    AppContext &ctx() { return *m_desk->ws.ctx; }
    ScriptedPrompter &prompter() { return m_desk->ws.prompter; }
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
        m_day = addSampleControlDay(db());
    }
    void cleanup()
    {
        m_desk.reset();
    }

    // Given lines: not cancelled, not set parts, of the day only; a line
    // given and cancelled later is among the cancellations only.
    void givenAndCancelledLines()
    {
        QCOMPARE(keysOf(readGivenLines(db(), m_day.day), &orders::OrderLine::BuyItemLsh), QStringList{m_day.givenLine});
        // By order time: 洗浴 09:45, 可乐 09:50, the cancelled hand's line 11:02.
        QCOMPARE(keysOf(readCancelledLines(db(), m_day.day), &orders::OrderLine::BuyItemLsh),
                 (QStringList{m_day.cancelledLine, m_day.givenThenCancelled, m_day.cancelledHandLine}));
        QVERIFY(readGivenLines(db(), QStringLiteral("2024-03-06")).isEmpty());
        QCOMPARE(keysOf(readGivenLines(db(), QStringLiteral("2024-03-04")), &orders::OrderLine::BuyItemLsh),
                 QStringList{m_day.givenDayBefore});
    }

    void givenWindowShowsTheBusinessDay()
    {
        auto w = shown<TFrmQT_GiveItemDetail>();
        QCOMPARE(w->BuziDate, m_day.day);
        QCOMPARE(w->EdtOpenDate->date(), QDate(2024, 3, 5));
        const QAbstractItemModel &m = *w->DataGrid->model();
        QCOMPARE(captions(m), (QStringList{"开房单号", "位置", "卡单号", "项目名称", "单位", "数量", "单价", "技师", "点单人",
                                            "赠送人", "赠送原因", "时间", "赠送Pos机"}));
        QCOMPARE(columnTexts(m, QStringLiteral("项目名称")), QStringList{QStringLiteral("足疗60分钟")});
        QCOMPARE(columnTexts(m, QStringLiteral("赠送人")), QStringList{QStringLiteral("管理员")});
        QCOMPARE(columnTexts(m, QStringLiteral("赠送原因")), QStringList{QStringLiteral("老客户")});
        QCOMPARE(columnTexts(m, QStringLiteral("单价")), QStringList{QStringLiteral("98.00")});
        QCOMPARE(w->DataGridFooter->texts(), (QStringList{"合计", "", "", "", "", "1", "", "", "", "", "", "", ""}));

        // Another day on search; the day before's given line.
        w->EdtOpenDate->setDate(QDate(2024, 3, 4));
        w->SBtnSearch->click();
        QCOMPARE(w->lines()->rows().size(), 1);
        QCOMPARE(w->lines()->rows().first().BuyItemLsh, m_day.givenDayBefore);
        w->EdtOpenDate->setDate(QDate(2024, 3, 6));
        w->SBtnSearch->click();
        QCOMPARE(w->lines()->rowCount(), 0);
        QCOMPARE(w->DataGridFooter->text(5), QStringLiteral("0"));
    }

    // Printing: the day shown and the report's name on the first line,
    // the grid's rows below; the printed day is the one searched, not one
    // picked after.
    void printsTheDayShown_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("row");
        QTest::newRow("given") << 0 << "2024-03-05赠送项目明细表" << "老客户";
        QTest::newRow("cancelled") << 1 << "2024-03-05取消明细表" << "点错";
    }
    void printsTheDayShown()
    {
        QFETCH(int, window);
        QFETCH(QString, title);
        QFETCH(QString, row);
        m_desk->printToFiles();
        std::unique_ptr<ControlReportWindow> w;
        if (window == 0)
            w = shown<TFrmQT_GiveItemDetail>();
        else
            w = shown<TFrmQT_CancelItemDetail>();
        w->EdtOpenDate->setDate(QDate(2024, 3, 9));
        const QString pdf = w->btnPrintClick();
        QVERIFY(!pdf.isEmpty());
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(title), qPrintable(text));
        QVERIFY2(text.contains(row), qPrintable(text));
    }

    // "导出" writes the grid as shown: the given lines, the cancelled
    // lines sorted by the operator, the key operations.
    void exportsTheGrid()
    {
        auto give = shown<TFrmQT_GiveItemDetail>();
        give->exportGrid = m_desk->exportAsText(QStringLiteral("given.txt"));
        give->btnExport->click();
        QString text = m_desk->fileText(QStringLiteral("given.txt"));
        QVERIFY2(text.contains(QStringLiteral("赠送原因")) && text.contains(QStringLiteral("老客户")), qPrintable(text));

        auto cancel = shown<TFrmQT_CancelItemDetail>();
        cancel->sorter()->titleClicked(captions(*cancel->DataGrid->model()).indexOf(QStringLiteral("数量")));
        cancel->sorter()->titleClicked(captions(*cancel->DataGrid->model()).indexOf(QStringLiteral("数量")));
        cancel->exportGrid = m_desk->exportAsText(QStringLiteral("cancelled.txt"));
        cancel->btnExport->click();
        text = m_desk->fileText(QStringLiteral("cancelled.txt"));
        // 可乐 (2) first once sorted by the quantity, descending.
        QVERIFY2(text.indexOf(QStringLiteral("可乐")) > 0 && text.indexOf(QStringLiteral("可乐")) < text.indexOf(QStringLiteral("洗浴")),
                 qPrintable(text));

        auto log = shown<TFrmQT_KeyOperateLog>();
        log->exportGrid = m_desk->exportAsText(QStringLiteral("keylog.txt"));
        log->btnExport->click();
        text = m_desk->fileText(QStringLiteral("keylog.txt"));
        QVERIFY2(text.contains(QStringLiteral("操作日志")) && text.contains(QStringLiteral("备份数据库")), qPrintable(text));
    }

    // Titles cycle the order: ascending, descending, as read.
    void titleClicksCycleTheOrder()
    {
        auto w = shown<TFrmQT_CancelItemDetail>();
        const QAbstractItemModel &m = *w->DataGrid->model();
        const QString name = QStringLiteral("项目名称");
        const QStringList read = columnTexts(m, name);
        QCOMPARE(read, (QStringList{"洗浴", "可乐", "足疗60分钟"}));
        const int column = captions(m).indexOf(QStringLiteral("数量"));
        w->sorter()->titleClicked(column);
        QCOMPARE(columnTexts(m, QStringLiteral("数量")), (QStringList{"1", "1", "2"}));
        w->sorter()->titleClicked(column);
        QCOMPARE(columnTexts(m, QStringLiteral("数量")), (QStringList{"2", "1", "1"}));
        QCOMPARE(w->sorter()->sortOrder(), Qt::DescendingOrder);
        w->sorter()->titleClicked(column);
        QCOMPARE(columnTexts(m, name), read);
        QCOMPARE(w->sorter()->sortColumn(), -1);
        QCOMPARE(w->DataGridFooter->text(0), QStringLiteral("合计"));
        QCOMPARE(w->DataGridFooter->text(5), QStringLiteral("4"));
    }

    // Cancelled hands by opening time; the one without lines shows an
    // empty grid captioned with its place; the other its bill's lines.
    void cancelledHandsAndTheirLines()
    {
        QCOMPARE(keysOf(readCancelledHands(db(), m_day.day), &frontdesk::Hand::KTSN),
                 (QStringList{m_day.emptyCancelledHand, m_day.cancelledHand}));
        auto w = shown<TFrmQT_CancelItemDetail>();
        QCOMPARE(w->pgc->tabText(0), QStringLiteral("项目取消"));
        QCOMPARE(w->pgc->tabText(1), QStringLiteral("开单取消"));
        QCOMPARE(captions(*w->hands()), (QStringList{"开房单号", "位置", "卡单号", "班次", "时间", "取消人", "取消原因",
                                                      "取消说明", "Pos机"}));
        QCOMPARE(w->GroupBox1->title(), QStringLiteral("房床号:A03房"));
        QCOMPARE(w->handLines()->rowCount(), 0);
        w->HandGrid->selectRow(1);
        QCOMPARE(w->GroupBox1->title(), QStringLiteral("房床号:A02房"));
        QCOMPARE(columnTexts(*w->handLines(), QStringLiteral("项目名称")), QStringList{QStringLiteral("足疗60分钟")});
        QCOMPARE(columnTexts(*w->handLines(), QStringLiteral("开始时间")), QStringList{QStringLiteral("11:05")});
        QCOMPARE(columnTexts(*w->handLines(), QStringLiteral("取消/赠送原因")), QStringList{QStringLiteral("客人离开")});
        // A day without cancelled hands: no hand, an empty caption.
        w->EdtOpenDate->setDate(QDate(2024, 3, 6));
        w->SBtnSearch->click();
        QCOMPARE(w->hands()->rowCount(), 0);
        QCOMPARE(w->handLines()->rowCount(), 0);
        QCOMPARE(w->GroupBox1->title(), QStringLiteral("房床号:"));
    }

    // Only bills settled more than once on the day; a bill settled once is
    // left out whatever its log holds. Rate and received amount computed,
    // sums in the footer, the current bill's log below in time order.
    void reSettledBills()
    {
        QCOMPARE(keysOf(readReSettledBills(db(), m_day.day), &CheckoutHeader::CKSN), (QStringList{m_day.twice, m_day.thrice}));
        QCOMPARE(keysOf(readReSettledBills(db(), QStringLiteral("2024-03-04")), &CheckoutHeader::CKSN),
                 QStringList{m_day.thriceDayBefore});
        auto w = shown<TFrmQT_ReCheckoutBill>();
        const QAbstractItemModel &m = *w->DataGrid->model();
        QCOMPARE(captions(m), (QStringList{"结帐次数", "结帐单号", "卡单号", "位置", "总金额", "折扣/赠送金额", "整单折扣率",
                                            "实收金额", "收银员", "开单时间", "结帐时间"}));
        QCOMPARE(columnTexts(m, QStringLiteral("整单折扣率")), (QStringList{"10.00%", "0.00%"}));
        QCOMPARE(columnTexts(m, QStringLiteral("实收金额")), (QStringList{"270.00", "100.00"}));
        QCOMPARE(w->DataGridFooter->texts(),
                 (QStringList{"合计：5", "", "", "", "400.00", "30.00", "", "370.00", "", "", ""}));
        QCOMPARE(columnTexts(*w->log(), QStringLiteral("重结帐日志")),
                 (QStringList{"重结帐:原金额300.00", "重结帐:原金额280.00"}));
        // The log follows the current bill, also after a sort.
        w->DataGrid->selectRow(1);
        QCOMPARE(columnTexts(*w->log(), QStringLiteral("重结帐日志")), QStringList{"重结帐:原金额120.00"});
        w->sorter()->titleClicked(0);
        w->sorter()->titleClicked(0);
        QCOMPARE(columnTexts(m, QStringLiteral("结帐单号")), (QStringList{m_day.thrice, m_day.twice}));
        QCOMPARE(columnTexts(*w->log(), QStringLiteral("重结帐日志")), QStringList{"重结帐:原金额120.00"});
        w->DataGrid->selectRow(1);
        QCOMPARE(columnTexts(*w->log(), QStringLiteral("重结帐日志")),
                 (QStringList{"重结帐:原金额300.00", "重结帐:原金额280.00"}));
        QCOMPARE(captions(*w->log()), (QStringList{"收银员", "重结帐日志", "时间", "班次", "收银点"}));
        QVERIFY(w->btnPrint->isHidden());
        // A day without re-settled bills shows an empty log.
        w->EdtOpenDate->setDate(QDate(2024, 3, 6));
        w->SBtnSearch->click();
        QCOMPARE(w->bills()->rowCount(), 0);
        QCOMPARE(w->log()->rowCount(), 0);
        QCOMPARE(w->DataGridFooter->texts(),
                 (QStringList{"合计：0", "", "", "", "0.00", "0.00", "", "0.00", "", "", ""}));
        // A bill of 0 has no rate.
        CheckoutHeader zero;
        QCOMPARE(BillAgioRate(zero, true), QString());
    }

    // The type choice and the dates; the end date is in up to 23:59.
    void keyOperationsByType_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QStringList>("types");
        QTest::newRow("all of the day") << "全部" << "2024-03-05" << "2024-03-05" << QStringList{"KP", "SH", "DEL", "BK"};
        QTest::newRow("空牌先走") << "空牌先走" << "2024-03-04" << "2024-03-06" << QStringList{"KP"};
        QTest::newRow("清机备份") << "清机备份" << "2024-03-04" << "2024-03-06" << QStringList{"DEL", "BK"};
        QTest::newRow("删除会员") << "删除会员" << "2024-03-04" << "2024-03-06" << QStringList{"HK"};
        QTest::newRow("单项转牌 next day") << "单项转牌" << "2024-03-06" << "2024-03-06" << QStringList{"ZD"};
        QTest::newRow("start after end") << "全部" << "2024-03-06" << "2024-03-04" << QStringList{};
        QTest::newRow("unknown choice") << "随便" << "2024-03-04" << "2024-03-06" << QStringList{};
    }
    void keyOperationsByType()
    {
        QFETCH(QString, choice);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QStringList, types);
        QCOMPARE(keysOf(readKeyOperations(db(), start, end, choice), &OperateLogRow::OpTypeID), types);
    }

    void keyOperationChoicesAreTheWatchedOnes()
    {
        QCOMPARE(keyOperationChoices(), (QStringList{"全部", "单项转牌", "预约取消", "异常清牌", "换服务项目", "换房床位置",
                                                     "改技师小费", "改卡单号", "空牌先走", "清机备份", "删除会员"}));
    }

    // The window: today and "全部" when shown; search by type and dates;
    // print and export the grid.
    void keyOperationWindow()
    {
        m_desk->printToFiles();
        auto w = shown<TFrmQT_KeyOperateLog>();
        QCOMPARE(w->EdtStartDate->date(), QDate(2024, 3, 5));
        QCOMPARE(w->EdtEndDate->date(), QDate(2024, 3, 5));
        QCOMPARE(w->EdtOpType->currentText(), QStringLiteral("全部"));
        QCOMPARE(captions(*w->rows()), (QStringList{"操作日志", "操作员", "Pos机", "时间"}));
        QCOMPARE(columnTexts(*w->rows(), QStringLiteral("时间")),
                 (QStringList{"2024-03-05 09:00", "2024-03-05 09:30", "2024-03-05 10:00", "2024-03-05 23:59"}));
        w->EdtStartDate->setDate(QDate(2024, 3, 4));
        w->EdtOpType->setCurrentText(QStringLiteral("清机备份"));
        w->SBtnSearch->click();
        QCOMPARE(columnTexts(*w->rows(), QStringLiteral("操作日志")), (QStringList{"清除测试数据", "备份数据库"}));
        const QString pdf = w->btnPrintClick();
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("2024-03-04至2024-03-05关键操作日志")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("类型: 清机备份")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("备份数据库")), qPrintable(text));
    }

    // A start of the day that does not tell the business day: the
    // settings warning, nothing read.
    void malformedDayStart()
    {
        ctx().Mz_Dm->qrySys_system.setValue(QStringLiteral("DayStartTime"), QStringLiteral("6:00"));
        auto w = shown<TFrmQT_GiveItemDetail>();
        QVERIFY2(prompter().last().contains(QStringLiteral("营业日开始时间")), qPrintable(prompter().last()));
        QCOMPARE(w->lines()->rowCount(), 0);
    }

    // The report menu's entries and the main window's "监控" open the windows.
    void registeredForTheMenus()
    {
        WindowRegistry &windows = ctx().modules.windows();
        const QList<QPair<QString, QString>> expected{{"TFrmQT_GiveItemDetail", "赠送监控表"},
                                                      {"TFrmQT_CancelItemDetail", "取消监控表"},
                                                      {"TFrmQT_ReCheckoutBill", "重结帐监控"},
                                                      {"TFrmQT_KeyOperateLog", "关键操作监控"}};
        for (const auto &[windowClass, caption] : expected) {
            const WindowDescriptor *d = windows.descriptor(windowClass);
            QVERIFY2(d && d->factory, qPrintable(windowClass));
            QCOMPARE(d->caption, caption);
            std::unique_ptr<QWidget> w(d->factory(ctx(), nullptr));
            QCOMPARE(w->metaObject()->className(), qPrintable(QStringLiteral("lumba::") + windowClass));
        }
        QCOMPARE(windows.descriptor(QStringLiteral("TFrmQT_ReCheckoutBill"))->rights, QList<int>{38});
    }

    // The windows as a manager meets them (pictures with LUMBA_SCREENSHOT_DIR).
    void looks()
    {
        auto give = std::make_unique<TFrmQT_GiveItemDetail>(ctx());
        lookAtScreen(give.get(), QStringLiteral("control_give"));
        QVERIFY(fitsDocked(give.get()));
        auto cancel = std::make_unique<TFrmQT_CancelItemDetail>(ctx());
        lookAtScreen(cancel.get(), QStringLiteral("control_cancel"));
        cancel->pgc->setCurrentIndex(1);
        cancel->HandGrid->selectRow(1);
        lookAtScreen(cancel.get(), QStringLiteral("control_cancel_hands"));
        QVERIFY(fitsDocked(cancel.get()));
        auto re = std::make_unique<TFrmQT_ReCheckoutBill>(ctx());
        lookAtScreen(re.get(), QStringLiteral("control_recheckout"));
        QVERIFY(fitsDocked(re.get()));
        auto log = std::make_unique<TFrmQT_KeyOperateLog>(ctx());
        lookAtScreen(log.get(), QStringLiteral("control_keylog"));
        QVERIFY(fitsDocked(log.get()));
    }
};

QTEST_MAIN(TestControlReports)
#include "tst_controlreports.moc"
