// The six customer analysis windows as a receptionist opens them by class
// name with a customer's key: caption, size, pages, the record's fields,
// the lists of today, the pictures (one that does not decode leaves the
// last one shown), the bill items following the bill heads, the count and
// time-period uses, the on-account note, print and export of the grid last
// in focus (nothing before one was), and a failing list beside the others.
#include "core/DataModules.h"
#include "core/Module.h"
#include "core/ui/RowTableModel.h"
#include "customer/ui/CustomerAnalysisWindow.h"
#include "tests/customer/AnalysisHouse.h"
#include "tests/fixtures/ExportDialogAnswer.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/hr/ScreenDriver.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace lumba;
using namespace lumba::customer;
using namespace lumba::test;

namespace {

// Gives the page captions in tab order, so a comparison against a whole list fails on a missing,
// extra or reordered page.
QStringList tabTexts(const QTabWidget *tabs)
{
    QStringList out;
    for (int i = 0; i < tabs->count(); ++i)
        out << tabs->tabText(i);
    return out;
}

// Delivers a FocusIn event straight to the grid instead of calling setFocus, so the grid sees
// focus even when the window is not active. The window's memory of the last grid, read back by
// rememberedGrid, is fed by such events.
void focusGrid(QTableView *grid)
{
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(grid, &in);
}

// Gives -1 for a null grid, so a window without that grid never matches an expected count of zero
// or more.
int rows(QTableView *grid)
{
    return grid ? grid->model()->rowCount() : -1;
}

} // namespace

// Each test gets a fresh database, workstation and analysis house from init, and cleanup drops
// them, so nothing one test writes is seen by the next.
class TestAnalysisWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<Workstation> m_ws;
    // Holds what addAnalysisHouse returned, including the today and yesterday dates that the date
    // edits and the clock are compared against.
    AnalysisHouse m_house;

    // Valid only between init and cleanup, since m_ws is reset there.
    Db &db() { return m_ws->db(); }

    // The window of the class, made as every opener makes it, with the key
    // set through the property; shown (which loads it).
    std::unique_ptr<CustomerAnalysisWindow> open(const QString &windowClass, const QString &key)
    {
        // Gives an empty pointer when the class is not registered or the factory's window is not a
        // CustomerAnalysisWindow.
        const WindowRegistry::Factory factory = m_ws->ctx->windows().find(windowClass);
        if (!factory)
            return {};
        std::unique_ptr<CustomerAnalysisWindow> w(qobject_cast<CustomerAnalysisWindow *>(factory(*m_ws->ctx, nullptr)));
        if (!w)
            return {};
        // With delete-on-close off, the unique_ptr stays the only owner; otherwise closing the
        // window would free it under the pointer.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        // The key goes in before show, because showing is what loads the window; set afterwards,
        // the load would run with no customer.
        w->setProperty("CustomerCode", key);
        w->show();
        // Lets events queued while showing run before the caller reads fields and grids.
        QCoreApplication::processEvents();
        return w;
    }

private slots:
    // The clock is put at 10:00 on the house's today, which is why both date edits open on that
    // day in sixWindows.
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_t = std::make_unique<TestDb>();
        m_ws = std::make_unique<Workstation>(*m_t);
        addSampleCards(db());
        m_house = addAnalysisHouse(db());
        m_ws->loginAs(QStringLiteral("001"));
        m_ws->clock.set(QDateTime(m_house.today, QTime(10, 0)));
    }
    // The workstation is built over the TestDb, so it is dropped first.
    void cleanup()
    {
        m_ws.reset();
        m_t.reset();
    }

    // bills holds two counts: the rows of the bill heads grid, then the rows of the items grid for
    // the head selected on opening. For example, {2, 2} for the stored-value card means two bills
    // today, the first with two lines.
    void sixWindows_data()
    {
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("small");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QList<int>>("bills"); // heads and items
        // The pages shared by the first three windows, appended after each one's own pages.
        const QStringList tail{"* 帐单明细", "* 介绍客户", "* 投诉回访", "* 积分兑换", "*已发短信", "*已收短信"};
        QTest::newRow("stored value") << "TFrmCs_MemberFx" << "IC0001" << "充值卡会员" << false
                                      << QStringList{"* 基本信息", "* 充值消费"} + tail << "ClientName" << "张三"
                                      << QList<int>{2, 2};
        QTest::newRow("count") << "TFrmCs_JiCiCardFx" << "JC0001" << "计次卡与时段卡会员" << false
                               << QStringList{"* 基本信息", "* 抵店分析", "* 会员请假", "* 充值消费"} + tail << "CardGroupID"
                               << "计次卡" << QList<int>{1, 1};
        QTest::newRow("points") << "TFrmCs_JiFenCardFx" << "JF0001" << "积分卡会员" << false
                                << QStringList{"* 基本信息", "* 积分明细"} + tail << "isBlankOut" << "使用"
                                << QList<int>{1, 0};
        // The last three rows are the small windows, whose size of 830 x 600 is checked; the
        // others' size is not compared.
        QTest::newRow("on account") << "TFrmCs_GuaZhangFx" << "GZ0001" << "挂帐会员" << true
                                    << QStringList{"* 基本信息", "* 充值消费", "* 帐单明细", "* 投诉回访", "* 积分兑换",
                                                   "*已发短信", "*已收短信"}
                                    << "UnitName" << "宏达公司" << QList<int>{1, 0};
        QTest::newRow("business card") << "TFrmCs_CallingCardFx" << "MP0001" << "名片客户" << true
                                       << QStringList{"* 基本信息", "* 帐单明细", "* 投诉回访", "*已发短信", "*已收短信"}
                                       << "CorpName" << "远大贸易" << QList<int>{1, 0};
        QTest::newRow("non-member") << "TFrmCs_ClientServiceFx" << "CS0001" << "非会员顾客" << true
                                    << QStringList{"* 基本信息", "* 帐单明细", "* 投诉回访", "*已发短信", "*已收短信"}
                                    << "ClientServiceType" << "生日宴" << QList<int>{1, 0};
    }
    void sixWindows()
    {
        QFETCH(QString, windowClass);
        QFETCH(QString, key);
        QFETCH(QString, caption);
        QFETCH(bool, small);
        QFETCH(QStringList, pages);
        QFETCH(QString, column);
        QFETCH(QString, shown);
        QFETCH(QList<int>, bills);
        auto w = open(windowClass, key);
        QVERIFY(w);
        QCOMPARE(w->objectName(), windowClass);
        QCOMPARE(w->windowTitle(), caption);
        if (small)
            QCOMPARE(w->size(), QSize(830, 600));
        QCOMPARE(tabTexts(w->pgc), pages);
        QCOMPARE(w->EdtStartDate->date(), m_house.today);
        QCOMPARE(w->EdtEndDate->date(), m_house.today);
        QCOMPARE(w->fieldText(column), shown);
        // Items follow the selected bill head, so the second count is the line count of whichever
        // head is current after loading.
        QCOMPARE(rows(w->DbCheckGrid), bills.at(0));
        QCOMPARE(rows(w->DbItemGrid), bills.at(1));
        // The windows only show data: save and delete stay hidden, only exit shows.
        QVERIFY(!w->BtnSave->isVisible() && !w->btnDel->isVisible() && w->BtnExit->isVisible());
        // PgcCard is null in windows that lack the card pages, and is checked only where it
        // exists.
        if (w->PgcCard)
            QCOMPARE(tabTexts(w->PgcCard), (QStringList{"客户信息", "客户照片", "客户签名", "相关信息"}));
        // Every page as it is walked, fitting the screen.
        for (int i = 0; i < w->pgc->count(); ++i) {
            // Each page is made current before measuring, because screenFitProblem checks the
            // window as it is shown; the class name plus page index, such as TFrmCs_MemberFx0,
            // labels the check.
            w->pgc->setCurrentIndex(i);
            const QString problem = screenFitProblem(w.get(), windowClass + QString::number(i));
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
        // Nothing in the windows writes.
        QVERIFY(m_ws->prompter.shown.isEmpty());
    }

    // Both dates start on today. Moving the start back one day and pressing find reloads every
    // dated list, so the counts grow, for example bill heads from 2 to 3.
    void listsFollowTheDates()
    {
        auto w = open(QStringLiteral("TFrmCs_MemberFx"), QStringLiteral("IC0001"));
        QCOMPARE(rows(w->DBCzGrid), 1);
        QCOMPARE(rows(w->DbTsGrid), 1);
        QCOMPARE(rows(w->DbSendGrid), 1);
        // A message sent in the last minute of today still falls inside an end date of today, and
        // is shown to the minute.
        QCOMPARE(w->DbSendGrid->model()->index(0, 1).data().toString(), QStringLiteral("2025-06-10 23:59"));
        QCOMPARE(rows(w->DbNetClientGrid), 2);
        QCOMPARE(w->DBCzGrid->model()->index(0, 1).data().toString(), QStringLiteral("消费"));
        QCOMPARE(w->DbTsGrid->model()->index(0, 1).data().toString(), QStringLiteral("是"));
        // The card paid 80 of a bill of 200.
        QCOMPARE(w->DbCheckGrid->model()->index(0, 1).data().toString(), QStringLiteral("80.00"));
        w->EdtStartDate->setDate(m_house.yesterday);
        w->btnFind->click();
        QCOMPARE(rows(w->DBCzGrid), 2);
        QCOMPARE(rows(w->DbTsGrid), 2);
        QCOMPARE(rows(w->DbSendGrid), 2);
        QCOMPARE(rows(w->DbNetClientGrid), 2);
        // Bill heads now include yesterday's bill.
        QCOMPARE(rows(w->DbCheckGrid), 3);
        QCOMPARE(rows(w->DbItemGrid), 0); // yesterday's bill has no lines

        // The points card's whole bill.
        auto p = open(QStringLiteral("TFrmCs_JiFenCardFx"), QStringLiteral("JF0001"));
        // Column 1 holds the card's own share of the bill: 80.00 of 200 for the stored-value card,
        // the full 200.00 here.
        QCOMPARE(p->DbCheckGrid->model()->index(0, 1).data().toString(), QStringLiteral("200.00"));
    }

    void itemsFollowTheBillHeads()
    {
        auto w = open(QStringLiteral("TFrmCs_MemberFx"), QStringLiteral("IC0001"));
        QCOMPARE(w->DbItemGrid->model()->index(0, 1).data().toString(), QStringLiteral("修脚"));
        QCOMPARE(w->DbItemGrid->model()->index(0, 7).data().toString(), QStringLiteral("送"));
        // Selecting the second head empties the items, and reselecting the first brings its two
        // lines back in order, so items are requeried on each change of head.
        w->DbCheckGrid->setCurrentIndex(w->DbCheckGrid->model()->index(1, 0)); // the bill that is gone
        QCOMPARE(rows(w->DbItemGrid), 0);
        w->DbCheckGrid->setCurrentIndex(w->DbCheckGrid->model()->index(0, 0));
        QCOMPARE(rows(w->DbItemGrid), 2);
        QCOMPARE(w->DbItemGrid->model()->index(1, 1).data().toString(), QStringLiteral("足疗"));
    }

    void picturesAndUses()
    {
        auto w = open(QStringLiteral("TFrmCs_MemberFx"), QStringLiteral("IC0001"));
        QVERIFY(!w->ClientPhotoImg->pixmap().isNull());
        QVERIFY(!w->ClientSignImg->pixmap().isNull());
        // A photo that is no picture leaves the last one; no picture clears.
        db().exec(QStringLiteral("INSERT INTO HY_CardImage (CardCode, CardGroupID, PhotoImg) VALUES ('JF0001', 'JiFenCard', ?)"),
                  {QByteArray("not a picture")});
        // Setting CustomerCode directly and calling btnFindClick reloads the same window for
        // another card. JF0001 has only an undecodable photo, so the earlier photo stays while the
        // signature, which JF0001 lacks, clears.
        w->CustomerCode = QStringLiteral("JF0001");
        w->btnFindClick();
        QVERIFY(!w->ClientPhotoImg->pixmap().isNull());
        QVERIFY(w->ClientSignImg->pixmap().isNull());
        QCOMPARE(w->fieldText(QStringLiteral("ClientName")), QStringLiteral("李四"));
        // A key that matches no card: empty fields.
        w->CustomerCode = QStringLiteral("NOPE");
        w->btnFindClick();
        // An unmatched key leaves fields as empty strings and no bills, rather than the previous
        // card's data.
        QCOMPARE(w->fieldText(QStringLiteral("ClientName")), QString());
        QCOMPARE(rows(w->DbCheckGrid), 0);

        auto count = open(QStringLiteral("TFrmCs_JiCiCardFx"), QStringLiteral("JC0001"));
        // Counts are shown with two decimals, 30 as 30.00; the time-period card SD0001 opens in
        // the same window class with its own group name.
        QCOMPARE(count->fieldText(QStringLiteral("CzSumTimes")), QStringLiteral("30.00"));
        QCOMPARE(rows(count->DataGrid), 1);
        QCOMPARE(rows(count->DBGridEh1), 1);
        QCOMPARE(count->DbTsGrid->model()->index(0, 3).data().toString(), QStringLiteral("前台记录"));
        auto period = open(QStringLiteral("TFrmCs_JiCiCardFx"), QStringLiteral("SD0001"));
        QCOMPARE(period->fieldText(QStringLiteral("CzSumTimes")), QStringLiteral("5.00"));
        QCOMPARE(period->fieldText(QStringLiteral("CardGroupID")), QStringLiteral("包时卡"));

        auto client = open(QStringLiteral("TFrmCs_GuaZhangFx"), QStringLiteral("GZ0001"));
        // A negative on-account sum keeps its sign, and the explanatory note label is visible with
        // it.
        QCOMPARE(client->fieldText(QStringLiteral("GuaZhangMoney")), QStringLiteral("-500.00"));
        auto *note = client->findChild<QLabel *>(QStringLiteral("GuaZhangNote"));
        QVERIFY(note && note->isVisibleTo(client.get()));
        QCOMPARE(note->text(), QStringLiteral("★挂帐金额为负，表示客户已经预交了消费的预付款★"));
        QVERIFY(!client->ClientPhotoImg->pixmap().isNull());

        auto mp = open(QStringLiteral("TFrmCs_CallingCardFx"), QStringLiteral("MP0001"));
        QVERIFY(!mp->ClientSignImg->pixmap().isNull());
        // The business-card window has a signature image but no photo widget at all; its company
        // field is read-only.
        QVERIFY(!mp->ClientPhotoImg);
        QVERIFY(mp->findChild<QLineEdit *>(QStringLiteral("EdtCorpName"))->isReadOnly());
    }

    void printAndExportTheGridInFocus()
    {
        const QString folder = m_t->dir() + QStringLiteral("/pdf");
        QDir().mkpath(folder);
        // With PrintToPdfFolder set, printing writes a PDF there and btnPrintClick returns its
        // path, or an empty string when nothing was printed.
        m_ws->ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), folder);
        auto w = open(QStringLiteral("TFrmCs_JiCiCardFx"), QStringLiteral("JC0001"));
        // No grid had the focus: nothing printed or exported.
        QCOMPARE(w->btnPrintClick(), QString());
        // The dialog answer is primed first; had the export run, none.csv would exist.
        answerExportDialog(m_t->dir() + QStringLiteral("/none.csv"), ExportFormat::Csv);
        w->btnExportClick();
        QVERIFY(!QFile::exists(m_t->dir() + QStringLiteral("/none.csv")));
        QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());

        // Focusing the complaints grid first gives a remembered grid, which the focus on DataGrid
        // must not then replace.
        focusGrid(w->DbTsGrid);
        // The arrivals grid is never the one printed.
        focusGrid(w->DataGrid);
        QCOMPARE(w->rememberedGrid(), QStringLiteral("DbTsGrid"));
        // Both the report title and a row value must appear, showing that the complaints grid, not
        // the arrivals grid, was printed.
        const QString text = pdfText(w->btnPrintClick());
        QVERIFY2(text.contains(QStringLiteral("客户投诉明细表")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("前台记录")));

        // A new focus moves the export target to the bill heads; the CSV must carry a bill number
        // and its amount.
        focusGrid(w->DbCheckGrid);
        const QString path = m_t->dir() + QStringLiteral("/bills.csv");
        answerExportDialog(path, ExportFormat::Csv);
        w->btnExportClick();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString csv = QString::fromUtf8(f.readAll());
        QVERIFY2(csv.contains(QStringLiteral("B2")) && csv.contains(QStringLiteral("90.00")), qPrintable(csv));
    }

    void failingListLeavesTheOthers()
    {
        // With the received-message table gone, that one list's query fails when the window loads.
        db().exec(QStringLiteral("DROP TABLE Sms_ReceiveLog"));
        auto w = open(QStringLiteral("TFrmCs_MemberFx"), QStringLiteral("IC0001"));
        // Exactly one failure message is shown, not one per list, and the other lists and fields
        // still load.
        QCOMPARE(m_ws->prompter.texts(), QStringList{QStringLiteral("读取资料失败!")});
        QCOMPARE(rows(w->DbReceiveGrid), 0);
        QCOMPARE(rows(w->DbSendGrid), 1);
        QCOMPARE(rows(w->DbTsGrid), 1);
        QCOMPARE(w->fieldText(QStringLiteral("ClientName")), QStringLiteral("张三"));
    }
};

QTEST_MAIN(TestAnalysisWindows)
#include "tst_analysiswindows.moc"
