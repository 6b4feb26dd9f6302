// The card value summaries: the five summary texts of a period for the
// operator's store's cards, as golden texts (a stored-value recharge with a
// bonus and a consumption, a count card's recharge and entrance uses, a
// time-period entry of 0, points, the money per payment method, a period
// without rows, another store's cards left out); then the two report
// windows as a manager uses them, offscreen, with their reports printed.
#include "core/DataModules.h"
#include "core/Db.h"
#include "core/Module.h"
#include "core/ui/GridFooter.h"
#include "core/ui/reports/ReportPreview.h"
#include "members/CardValueSummary.h"
#include "members/ui/CardValueWindows.h"
#include "members/ui/HeadOfficeAccess.h"
#include "members/ui/UntHY_QryWinHlp.h"
#include "members/ui/UntHy_QryInFrm.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/fixtures/ScreenLook.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using namespace lumba;
using namespace lumba::members;
using namespace lumba::test;

namespace {

// A history of the store's cards before November 2026 and a November with
// every kind of row; one recharge of a card another store issued.
struct Desk
{
    Desk() : linked(QFile::link(QStringLiteral(LUMBA_REPORTFILE_DIR), QDir(t.dir()).filePath(QStringLiteral("ReportFile")))), ws(t)
    {
        ws.loginAs(QStringLiteral("001"));
        ws.clock.set(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
        store = ws.ctx->session.hotelId();
        // Before the period.
        add("A1", store, "IdCard", "CZ", "现金", 500, 0, 0, "2026-10-03");
        add("A2", store, "IdCard", "JF", "", 0, 0, 20, "2026-10-04");
        add("A3", store, "JiCiCard", "CZ", "现金", 5, 250, 0, "2026-10-05");
        add("A4", store, "JiFenCard", "JF", "", 0, 0, 30, "2026-10-06");
        // The period.
        add("B1", store, "IdCard", "CZ", "现金", 1000, 200, 0, "2026-11-02");
        add("B2", store, "IdCard", "XF", "现金", -120, 0, 12, "2026-11-03");
        add("B3", store, "JiCiCard", "CZ", "微信", 10, 500, 0, "2026-11-04");
        add("B4", store, "JiCiCard", "XF", "", -1, 0, 0, "2026-11-05");
        add("B5", store, "JiCiCard", "XF", "", -1, 0, 0, "2026-11-06");
        add("B6", store, "JiCiCard", "XF", "", -1, 0, 0, "2026-11-07");
        add("B7", store, "ShiDuanCard", "ST", "", 0, 0, 0, "2026-11-08");
        add("B8", store, "JiFenCard", "JF", "", 0, 0, 12.5, "2026-11-09");
        // Another store's card, recharged here.
        add("C1", "9999", "IdCard", "CZ", "现金", 999, 0, 0, "2026-11-02");
    }
    void add(const char *key, const QString &issuer, const char *kind, const char *op, const char *method, double value,
             double bonus, double points, const char *day)
    {
        ws.db().exec(QStringLiteral("INSERT INTO HY_CardValueOpLog (CardOpLsh, FkHotelID, HotelID, HotelName, CardTypeID, "
                                    "OpTypeFlag, CardCode, CardFaceID, ClientName, CardGroupID, CardGroupName, CheckTypeName, "
                                    "OldCardValue, CardValue, ZsCardValue, JiFenValue, NowCardValue, CheckoutDate, CreateDate, "
                                    "Operator) VALUES (?, ?, ?, '本店', ?, ?, 'K1', 'F1', '王一', '01', '金卡', ?, 0, ?, ?, ?, ?, ?, ?, "
                                    "'张三')"),
                     {key, issuer, store, kind, op, method, value, bonus, points, value, day, day});
    }
    HeadOfficeDb ho() { return headOfficeOf(*ws.ctx); }
    TestDb t;
    bool linked; // the report templates beside the program
    Workstation ws;
    QString store;
};

const QString kStored = QStringLiteral("充值卡(以发卡店为准):"
                                       "\n\r    上期消费结存:500\n\r    上期积分结存:20"
                                       "\n\r    本期充值:800\n\r    本期优惠:200"
                                       "\n\r    本期消费:120"
                                       "\n\r    本期积分:12\n\n本期消费结存:1380\n\n本期积分结存:32");
const QString kCount = QStringLiteral("计次卡(以发卡店为准):"
                                      "\n\r    上期消费结存:5\n\r    上期积分结存:0"
                                      "\n\r本期增加次数:10\n\r本期实收金额:500"
                                      "\n\r本期消费次数:3"
                                      "\n\r    本期积分:0\n\r本期消费结存:12\n\r本期积分结存:0");
const QString kPoints = QStringLiteral("积分卡(以发卡店为准):"
                                       "\n\r    上期积分结存:30\n\r    本期积分:12.5\n\r本期积分结存:42.5");
const QString kPeriodCards = QStringLiteral("时段卡(以发卡店为准):"
                                            "\n\r    本期消费计次:0\n\r    本期积分:0"
                                            "\n\r本期累计计次:0\n\r本期积分结存:0");
const QString kMethods = QStringLiteral("充值方式(以发卡店为准):\n\r    微信:500\n\r    现金:800");

// Fills the card query dialog's analysis page with November and presses OK.
int askForNovember(TFrmPub_UntLogoForm *form)
{
    auto *q = qobject_cast<TFrmHy_QryInFrm *>(form);
    q->FormShow();
    const TFrmHy_QryInFrm::Page &p = q->page(CardQueryMode::tbHYFX);
    p.from->setDate(QDate(2026, 11, 1));
    p.to->setDate(QDate(2026, 11, 30));
    q->BtnSaveClick();
    return int(q->result().has_value());
}

QString printFolder(Desk &d)
{
    const QString folder = QDir(d.t.dir()).filePath(QStringLiteral("pdf"));
    QDir().mkpath(folder);
    d.ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), folder);
    return folder;
}

QString onlyPdfText(const QString &folder)
{
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    return files.size() == 1 ? pdfText(QDir(folder).filePath(files.first())) : QString();
}

template <typename W>
std::unique_ptr<W> openWindow(Desk &d, const QString &name)
{
    const WindowRegistry::Factory factory = d.ws.ctx->windows().find(name);
    std::unique_ptr<W> w(factory ? qobject_cast<W *>(factory(*d.ws.ctx, nullptr)) : nullptr);
    if (w) {
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->resize(1024, 700);
    }
    return w;
}

} // namespace

class tst_CardValueSummary : public QObject
{
    Q_OBJECT
private slots:
    void summaryTexts();
    void periodWithoutRows();
    void headingsWithoutTotals();
    void statementsDoNotGrow();
    void cardLogWindow();
    void dailyRechargeWindow();
};

void tst_CardValueSummary::summaryTexts()
{
    Desk d;
    const CardValueSummary s = BuildSummary(d.ho(), d.store, QStringLiteral("2026-11-01"), QStringLiteral("2026-11-30"), true);
    QCOMPARE(s.FootMemo1, kStored);
    QCOMPARE(s.FootMemo2, kCount);
    QCOMPARE(s.FootMemo3, kPoints);
    QCOMPARE(s.FootMemo4, kPeriodCards);
    QCOMPARE(s.FootMemo5, kMethods);
}

// A period without rows: the opening lines of the kinds with earlier rows,
// and every kind's closing lines.
void tst_CardValueSummary::periodWithoutRows()
{
    Desk d;
    const CardValueSummary s = BuildSummary(d.ho(), d.store, QStringLiteral("2027-01-01"), QStringLiteral("2027-01-31"), true);
    QCOMPARE(s.FootMemo1, QStringLiteral("充值卡(以发卡店为准):\n\r    上期消费结存:1380\n\r    上期积分结存:32"
                                         "\n\r    本期积分:0\n\n本期消费结存:1380\n\n本期积分结存:32"));
    QCOMPARE(s.FootMemo4, QStringLiteral("时段卡(以发卡店为准):\n\r    上期累计计次:0\n\r    上期积分结存:0"
                                         "\n\r本期累计计次:0\n\r本期积分结存:0"));
    QCOMPARE(s.FootMemo5, QStringLiteral("充值方式(以发卡店为准):"));
}

void tst_CardValueSummary::headingsWithoutTotals()
{
    Desk d;
    const CardValueSummary s = BuildSummary(d.ho(), d.store, QString(), QString(), false);
    QCOMPARE(QStringList({s.FootMemo1, s.FootMemo2, s.FootMemo3, s.FootMemo4, s.FootMemo5}),
             QStringList({"充值卡(以发卡店为准):", "计次卡(以发卡店为准):", "积分卡(以发卡店为准):", "时段卡(以发卡店为准):",
                          "充值方式(以发卡店为准):"}));
}

// Two grouped statements, whatever the number of rows and cards.
void tst_CardValueSummary::statementsDoNotGrow()
{
    Desk d;
    d.ws.db().resetCounts();
    BuildSummary(d.ho(), d.store, QStringLiteral("2026-11-01"), QStringLiteral("2026-11-30"), true);
    const qint64 few = d.ws.db().statementCount();
    for (int i = 0; i < 200; ++i)
        d.add(qPrintable(QStringLiteral("M%1").arg(i)), d.store, "IdCard", "XF", "", -1, 0, 0, "2026-11-20");
    d.ws.db().resetCounts();
    BuildSummary(d.ho(), d.store, QStringLiteral("2026-11-01"), QStringLiteral("2026-11-30"), true);
    QCOMPARE(d.ws.db().statementCount(), few);
    QCOMPARE(few, qint64(2));
}

// The log window: empty with the headings at first; after "查询" the rows
// of the period with their footer, the summary of the store's cards, the
// report printed with its texts and the grid printed from the second page.
void tst_CardValueSummary::cardLogWindow()
{
    Desk d;
    const QString folder = printFolder(d);
    auto w = openWindow<TFrmHY_CardLogAnalyse>(d, QStringLiteral("TFrmHY_CardLogAnalyse"));
    QVERIFY(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(w->pgc->currentWidget(), w->tbFormat2);
    QCOMPARE(w->rows().rowCount(), 0);
    QCOMPARE(w->summary().FootMemo1, QStringLiteral("充值卡(以发卡店为准):"));
    QVERIFY(!w->btnAdd->isVisible()); // no designer

    w->runQuery = askForNovember;
    w->BtnSave->click();
    QCOMPARE(w->RptRightStr, QStringLiteral("日期:2026-11-01 至 2026-11-30"));
    // The dialog's analysis page asks for stored-value cards by default;
    // the summary covers every kind of the store's cards.
    QCOMPARE(w->rows().rowCount(), 3);
    QCOMPARE(w->summary().FootMemo1, kStored);
    QCOMPARE(w->summary().FootMemo2, kCount);
    QCOMPARE(w->DBGridFooter->text(2), QStringLiteral("小计"));
    QCOMPARE(w->DBGridFooter->text(7), QStringLiteral("1879.00")); // 1000 - 120 + 999
    lookAtScreen(w.get(), QStringLiteral("card_log_grid"));

    // The report: its title, the dates, a row, the summary texts.
    w->pgc->setCurrentWidget(w->tbFormat1);
    w->btnDel->click();
    QString text = onlyPdfText(folder);
    QVERIFY2(text.contains(QStringLiteral("会员充值消费积分明细表")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("日期:2026-11-01 至 2026-11-30")));
    QVERIFY(text.contains(QStringLiteral("记录数 3 条")));
    QVERIFY(text.contains(QStringLiteral("本期充值:800")));
    QVERIFY(text.contains(QStringLiteral("本期实收金额:500")));
    QVERIFY(text.contains(QStringLiteral("现金:800")));
    lookAtScreen(w.get(), QStringLiteral("card_log_report"));

    // The grid's print under its heading, with the footer.
    for (const QString &f : QDir(folder).entryList(QDir::Files))
        QFile::remove(QDir(folder).filePath(f));
    w->pgc->setCurrentWidget(w->tbFormat2);
    w->btnDel->click();
    text = onlyPdfText(folder);
    QVERIFY2(text.contains(QStringLiteral("卡类充值消费积分明细")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("小计")));

    // A cancelled query keeps what is shown.
    w->runQuery = [](TFrmPub_UntLogoForm *) { return 0; };
    w->BtnSave->click();
    QCOMPARE(w->rows().rowCount(), 3);
}

// Recharges per day and method: an empty report at first, the chosen
// period with the dialog's caption after "查询", printed with its columns.
void tst_CardValueSummary::dailyRechargeWindow()
{
    Desk d;
    const QString folder = printFolder(d);
    auto w = openWindow<TFrmHY_CardCzDayAnalyse>(d, QStringLiteral("TFrmHY_CardCzDayAnalyse"));
    QVERIFY(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY(w->reportRows().isEmpty());
    w->runQuery = [](TFrmPub_UntLogoForm *form) {
        auto *q = qobject_cast<TFrmHY_QryWinHlp *>(form);
        q->FormShow();
        const TFrmHY_QryWinHlp::Page &p = q->page(MemberAnalysisKind::AddCardValue);
        p.from->setDate(QDate(2026, 11, 1));
        p.to->setDate(QDate(2026, 11, 30));
        q->BtnSaveClick();
        return 1;
    };
    w->BtnSave->click();
    QCOMPARE(w->reportRows().size(), 2);
    QCOMPARE(w->reportRows().at(0).CheckoutDate, QStringLiteral("2026-11-02"));
    QCOMPARE(w->reportRows().at(0).RealCardValue, Money::fromYuan(800 + 999));
    QCOMPARE(w->reportRows().at(1).RealCardValue, Money::fromYuan(500));
    lookAtScreen(w.get(), QStringLiteral("card_daily_recharges"));
    w->btnDel->click();
    const QString text = onlyPdfText(folder);
    QVERIFY2(text.contains(QStringLiteral("卡类充值日汇总表")), qPrintable(text));
    for (const char *caption : {"日期", "充值方式", "充值金额", "优惠金额", "实收金额"})
        QVERIFY2(text.contains(QString::fromUtf8(caption)), caption);
    QVERIFY(text.contains(QStringLiteral("1799.00")));
}

QTEST_MAIN(tst_CardValueSummary)
#include "tst_cardvaluesummary.moc"
