// The member ranking: what a small card-value log adds up to per card
// (recharges and consumption from their own rows only, points and bonus
// from every row), the kind choice, a card number, a store by issuer or by
// where the rows were written, cards without rows left out; one statement
// whatever the number of cards; two workstations ranking at once; then the
// window from the report menu as a manager uses it, printed to PDF.
#include "core/DataModules.h"
#include "core/Environment.h"
#include "core/IniFile.h"
#include "core/Startup.h"
#include "core/Db.h"
#include "core/Module.h"
#include "core/ui/TitleSortCycle.h"
#include "core/ui/reports/ReportPreview.h"
#include "frontdesk/ui/UntMz_ReportIndex.h"
#include "members/MemberAnalyses.h"
#include "members/MemberRanking.h"
#include "members/ui/HeadOfficeAccess.h"
#include "members/ui/UntHY_CzXfJfOrderAnalyse.h"
#include "members/ui/UntHY_LsdCheckAnalyse.h"
#include "members/ui/UntHY_XiaoFeiAnalyse.h"
#include "members/ui/UntHY_QryWinHlp.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/SampleMembers.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/fixtures/ScreenLook.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace lumba;
using namespace lumba::members;
using namespace lumba::test;

Q_DECLARE_METATYPE(lumba::members::MemberAnalysisFilter)

namespace {

using F = MemberAnalysisFilter;

Money m(double v)
{
    return Money::fromDouble(v);
}

struct LogRow
{
    QString card;
    QString kind;
    QString op;
    double value = 0;
    double bonus = 0;
    double points = 0;
    QString day = QStringLiteral("2026-11-10");
    QString issuer = QStringLiteral("01");
    QString at = QStringLiteral("01");
    QString type = QStringLiteral("01");
};

void addLog(Db &db, const LogRow &r)
{
    static int n = 0;
    db.exec(QStringLiteral("INSERT INTO HY_CardValueOpLog (CardOpLsh, FkHotelID, HotelID, CardTypeID, OpTypeFlag, CardCode, "
                           "CardFaceID, CardGroupID, CardValue, ZsCardValue, JiFenValue, CheckoutDate) "
                           "VALUES (?, ?, ?, ?, ?, ?, (SELECT CardFaceID FROM HY_Member WHERE CardCode = ?), ?, ?, ?, ?, ?)"),
            {QStringLiteral("R%1").arg(++n, 6, 10, QLatin1Char('0')), r.issuer, r.at, r.kind, r.op, r.card, r.card, r.type, r.value,
             r.bonus, r.points, r.day});
}

// November's log on the sample cards: the stored-value card recharged,
// spent, given points and entered; the count and time-period cards
// bought; a row of the stored-value card written under another kind, a row
// before the period, a points card's row, a row written in store 02.
struct Desk
{
    Desk() : ws(t)
    {
        ws.loginAs(QStringLiteral("001"));
        ws.clock.set(QDateTime(QDate(2026, 12, 1), QTime(9, 30)));
        Db &db = ws.db();
        const SampleCards k = addSampleCards(db);
        addLog(db, {k.storedValue, "IdCard", "CZ", 1000, 200, 0});
        addLog(db, {k.storedValue, "IdCard", "XF", -120, 0, 12});
        addLog(db, {k.storedValue, "IdCard", "JF", 7, 0, 30});
        addLog(db, {k.storedValue, "IdCard", "ST", 1, 3, 0});
        addLog(db, {k.storedValue, "IdCard", "XF", -80, 0, 8, "2026-11-20", "01", "02"});
        addLog(db, {k.storedValue, "JiCiCard", "CZ", 55, 55, 5});
        addLog(db, {k.storedValue, "IdCard", "CZ", 300, 0, 0, "2026-10-31"});
        addLog(db, {k.count, "JiCiCard", "CZ", 10, 500, 0, "2026-11-10", "01", "01", "03"});
        addLog(db, {k.count, "JiCiCard", "XF", -2, 0, 0, "2026-11-11", "01", "01", "03"});
        addLog(db, {k.period, "ShiDuanCard", "CZ", 30, 900, 0, "2026-11-12", "02", "01", "04"});
        addLog(db, {k.points, "JiFenCard", "JF", 0, 0, 40, "2026-11-12", "01", "01", "02"});
    }
    HeadOfficeDb ho() { return headOfficeOf(*ws.ctx); }
    TestDb t;
    Workstation ws;
};

F november()
{
    F f;
    f.kind = MemberAnalysisKind::MemberOrder;
    f.from = QDate(2026, 11, 1);
    f.to = QDate(2026, 11, 30);
    return f;
}

QList<RankingRow> rank(Desk &d, const F &f)
{
    return BuildRanking(d.ho(), rankingLogConditions(f), memberAnalysisCardKind(f),
                        rankingPeriod(QStringLiteral("2026-11-01"), QStringLiteral("2026-11-30")));
}

// card: recharge, bonus, consumption, points
QString line(const RankingRow &r)
{
    return QStringLiteral("%1 %2 %3 %4 %5").arg(r.CardCode, r.ChongZhiValue.toString(2), r.CzZsCardValue.toString(2),
                                                  r.XiaoFeiValue.toString(2), r.JiFenValue.toString(2));
}

QStringList lines(const QList<RankingRow> &rows)
{
    QStringList out;
    for (const RankingRow &r : rows)
        out << line(r);
    return out;
}

} // namespace

class tst_MemberRanking : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LUMBA_REQUIRE_DB(); }
    void sums_data();
    void sums();
    void rowCarriesCardAndPeriod();
    void oneStatementWhateverTheCards();
    void twoWorkstationsAtOnce();
    void rankingWindow();
    void openedFromReportMenu_data();
    void openedFromReportMenu();
    void headOfficeOutOfReach();
};

void tst_MemberRanking::sums_data()
{
    QTest::addColumn<F>("filter");
    QTest::addColumn<QStringList>("expected");
    const F all = november();
    // JF and ST rows add to points and bonus only; the row written under
    // the count-card kind and October's recharge are not the card's.
    const QString ic = QStringLiteral("IC0001 1000.00 203.00 -200.00 50.00");
    const QString jc = QStringLiteral("JC0001 10.00 500.00 -2.00 0.00");
    const QString sd = QStringLiteral("SD0001 30.00 900.00 0.00 0.00");
    QTest::newRow("every kind") << all << QStringList{ic, jc, sd};
    F stored = all;
    stored.cardKinds = F::CardKinds::StoredValue;
    QTest::newRow("stored-value cards") << stored << QStringList{ic};
    F count = all;
    count.cardKinds = F::CardKinds::CountOrPeriod;
    QTest::newRow("count and time-period cards together") << count << QStringList{jc, sd};
    F card = all;
    card.card = QStringLiteral("F0004");
    QTest::newRow("a face number") << card << QStringList{jc};
    F issuer = all;
    issuer.hotelId = QStringLiteral("02");
    QTest::newRow("issued by store 02") << issuer << QStringList{sd};
    F at = all;
    at.hotelId = QStringLiteral("02");
    at.byOperatingStore = true;
    QTest::newRow("written in store 02") << at << QStringList{QStringLiteral("IC0001 0.00 0.00 -80.00 8.00")};
    F type = all;
    type.cardTypeId = QStringLiteral("03");
    QTest::newRow("card type 03") << type << QStringList{jc};
    F quiet = all;
    quiet.from = QDate(2026, 12, 1);
    quiet.to = QDate(2026, 12, 31);
    QTest::newRow("a period without rows") << quiet << QStringList{};
}

// Per card, the period's rows of its own kind; cards without rows absent.
void tst_MemberRanking::sums()
{
    QFETCH(F, filter);
    QFETCH(QStringList, expected);
    Desk d;
    QCOMPARE(lines(rank(d, filter)), expected);
}

// The row names the card as the log does (kind in CardTypeID, type in
// CardGroupID) and carries the period.
void tst_MemberRanking::rowCarriesCardAndPeriod()
{
    Desk d;
    F f = november();
    f.cardKinds = F::CardKinds::StoredValue;
    const QList<RankingRow> rows = rank(d, f);
    QCOMPARE(rows.size(), 1);
    const RankingRow &r = rows.first();
    QCOMPARE(r.CardFaceID, QStringLiteral("F0001"));
    QCOMPARE(r.ClientName, QStringLiteral("张三"));
    QCOMPARE(r.CardTypeID, QStringLiteral("IdCard"));
    QCOMPARE(r.CardGroupID, QStringLiteral("01"));
    QCOMPARE(r.CardGroupName, QStringLiteral("金卡"));
    QCOMPARE(r.Memo, QStringLiteral("2026-11-01 至 2026-11-30"));
    // An unknown kind choice reads no card.
    QVERIFY(BuildRanking(d.ho(), rankingLogConditions(f), QStringLiteral("FuCard"), QString()).isEmpty());
}

// The statements of a ranking do not grow with the cards of the head
// office: the same for 10 and for 1,000 cards with rows.
void tst_MemberRanking::oneStatementWhateverTheCards()
{
    Desk d;
    Db &db = d.ws.db();
    auto statementsFor = [&](int cards) {
        db.exec(QStringLiteral("DELETE FROM HY_CardValueOpLog WHERE CardCode LIKE 'B%'"));
        db.exec(QStringLiteral("DELETE FROM HY_Member WHERE CardCode LIKE 'B%'"));
        Db::Transaction tx(db);
        for (int i = 0; i < cards; ++i) {
            const QString code = QStringLiteral("B%1").arg(i, 5, 10, QLatin1Char('0'));
            db.exec(QStringLiteral("INSERT INTO HY_Member (CardCode, CardFaceID, CardGroupID, CardTypeID, CardTypeName, "
                                   "ClientName, HotelID) VALUES (?, ?, 'IdCard', '01', '金卡', '', '01')"),
                    {code, code});
            addLog(db, {code, "IdCard", "XF", -1, 0, 1});
        }
        tx.commit();
        db.resetCounts();
        const int rows = rank(d, november()).size();
        return QPair<qint64, int>(db.statementCount(), rows);
    };
    const auto ten = statementsFor(10);
    const auto thousand = statementsFor(1000);
    QCOMPARE(ten.second, 13);
    QCOMPARE(thousand.second, 1003);
    QCOMPARE(thousand.first, ten.first);
    QCOMPARE(ten.first, qint64(2));
}

// Two workstations ranking at once, with different choices, each get their
// own ranking: nothing is shared between the builds.
void tst_MemberRanking::twoWorkstationsAtOnce()
{
    Desk d;
    Workstation other(d.t, QStringLiteral("OTHERPC"));
    other.loginAs(QStringLiteral("001"));
    QVERIFY(&other.db() != &d.ws.db());
    F stored = november();
    stored.cardKinds = F::CardKinds::StoredValue;
    F count = november();
    count.cardKinds = F::CardKinds::CountOrPeriod;
    const QList<RankingRow> here = rank(d, stored);
    const QList<RankingRow> there = BuildRanking(headOfficeOf(*other.ctx), rankingLogConditions(count),
                                                 memberAnalysisCardKind(count), QString());
    const QList<RankingRow> hereAgain = rank(d, stored);
    QCOMPARE(lines(here), QStringList{QStringLiteral("IC0001 1000.00 203.00 -200.00 50.00")});
    QCOMPARE(lines(there), (QStringList{QStringLiteral("JC0001 10.00 500.00 -2.00 0.00"), QStringLiteral("SD0001 30.00 900.00 0.00 0.00")}));
    QCOMPARE(lines(hereAgain), lines(here));
}

// The window from the report menu's registry: empty at first; "查询" ranks
// what the dialog's ranking page chose; a cancelled query keeps the rows;
// the title sort cycle; printed under its heading with its columns.
void tst_MemberRanking::rankingWindow()
{
    Desk d;
    const QString folder = QDir(d.t.dir()).filePath(QStringLiteral("pdf"));
    QDir().mkpath(folder);
    d.ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), folder);
    const WindowRegistry::Factory factory = d.ws.ctx->windows().find(QStringLiteral("TFrmHY_CzXfJfOrderAnalyse"));
    QVERIFY(factory);
    QCOMPARE(d.ws.ctx->windows().descriptor(QStringLiteral("TFrmHY_CzXfJfOrderAnalyse"))->rights, QList<int>{666});
    std::unique_ptr<TFrmHY_CzXfJfOrderAnalyse> w(qobject_cast<TFrmHY_CzXfJfOrderAnalyse *>(factory(*d.ws.ctx, nullptr)));
    QVERIFY(w);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->resize(1024, 700);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(w->shownCount(), 0);
    QCOMPARE(w->GroupBox->title(), QStringLiteral("排行分析"));
    QStringList captions;
    for (int c = 0; c < w->MemberDBGrid->model()->columnCount(); ++c)
        captions << w->MemberDBGrid->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(captions, (QStringList{"卡类型", "卡面编号", "持卡客户", "积分", "充值", "充值赠送或计次卡充值", "消费", "备注"}));

    w->runQuery = [](TFrmHY_QryWinHlp *q) {
        q->FormShow();
        const TFrmHY_QryWinHlp::Page &p = q->page(MemberAnalysisKind::MemberOrder);
        p.from->setDate(QDate(2026, 11, 1));
        p.to->setDate(QDate(2026, 11, 30));
        q->BtnSaveClick();
        return int(q->result().has_value());
    };
    w->btnDel->click();
    QCOMPARE(w->shownCount(), 3);
    QCOMPARE(w->cardKind(), QStringLiteral("ALL"));
    QCOMPARE(w->shownText(0, 1), QStringLiteral("F0001"));
    QCOMPARE(w->shownText(0, 3), QStringLiteral("50"));
    QCOMPARE(w->shownText(0, 4), QStringLiteral("1000.00"));
    QCOMPARE(w->shownText(0, 5), QStringLiteral("203"));
    QCOMPARE(w->shownText(0, 6), QStringLiteral("-200.00"));
    QCOMPARE(w->shownText(0, 7), QStringLiteral("2026-11-01 至 2026-11-30"));
    lookAtScreen(w.get(), QStringLiteral("member_ranking"));

    // By consumption: ascending puts the largest spender first.
    w->MemberDBGridTitleClick(6);
    QCOMPARE(w->shownText(0, 1), QStringLiteral("F0001"));
    QCOMPARE(w->shownText(2, 1), QStringLiteral("F0005"));
    w->MemberDBGridTitleClick(6);
    QCOMPARE(w->shownText(0, 1), QStringLiteral("F0005"));
    w->MemberDBGridTitleClick(6);
    QCOMPARE(w->sort().column(), -1);
    QCOMPARE(w->shownText(0, 1), QStringLiteral("F0001"));

    w->runQuery = [](TFrmHY_QryWinHlp *q) {
        q->FormShow();
        q->BtnExitClick();
        return 0;
    };
    w->btnDel->click();
    QCOMPARE(w->shownCount(), 3);

    w->BtnSave->click();
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    QCOMPARE(files.size(), 1);
    const QString text = pdfText(QDir(folder).filePath(files.first()));
    QVERIFY2(text.contains(QStringLiteral("会员积分消费充值汇总排行表")), qPrintable(text));
    for (const char *c : {"卡类型", "卡面编号", "持卡客户", "积分", "充值", "消费", "备注", "十次卡", "赵六"})
        QVERIFY2(text.contains(QString::fromUtf8(c)), c);
}

void tst_MemberRanking::openedFromReportMenu_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("windowClass");
    QTest::newRow("ranking") << "ActCardCzXfJfOrder" << "TFrmHY_CzXfJfOrderAnalyse";
    QTest::newRow("chain-store settlement") << "ActCardCzXfJfDay" << "TFrmHY_LsdCheckAnalyse";
    QTest::newRow("consumption") << "ActCardXiaoFeiItem" << "TFrmHY_XiaoFeiAnalyse";
}

// The report menu docks each of the three windows under right 666, on the
// sample store.
void tst_MemberRanking::openedFromReportMenu()
{
    QFETCH(QString, entry);
    QFETCH(QString, windowClass);
    Desk d;
    QFile::link(QStringLiteral(LUMBA_REPORTFILE_DIR), QDir(d.t.dir()).filePath(QStringLiteral("ReportFile")));
    d.ws.db().exec(QStringLiteral("INSERT INTO Sys_popedom (popedomSN, OpLsh, ModuleID) VALUES ('R666', ?, 666)"),
                   {d.ws.ctx->session.opLsh()});
    auto *menu = new frontdesk::TFrmMz_ReportIndex(*d.ws.ctx);
    menu->resize(1024, 768);
    menu->show();
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    menu->entry(entry)->click();
    QVERIFY2(menu->dockedForm(), qPrintable(d.ws.prompter.texts().join(QLatin1Char('\n'))));
    QCOMPARE(menu->dockedForm()->objectName(), windowClass);
    QVERIFY(d.ws.prompter.texts().isEmpty());
    lookAtScreen(menu, QStringLiteral("report_menu_") + windowClass);
    delete menu;
}

// With the head office out of reach each of the three says so, once, and
// shows nothing: the ranking and the settlement as they open, the
// consumption analysis at its search.
void tst_MemberRanking::headOfficeOutOfReach()
{
    Desk d;
    const IniFile ini(iniPath());
    if (driverUnderTest() == DbDriver::Sqlite)
        ini.write(QStringLiteral("ZongDian"), QStringLiteral("dbname"), d.t.dir() + QStringLiteral("/missing/dir/zd.db"));
    else
        ini.write(QStringLiteral("ZongDian"), QStringLiteral("dbname"), QStringLiteral("lumba_no_such_database"));
    ScriptedPrompter prompter;
    FixedClock clock;
    clock.set(QDateTime(QDate(2026, 12, 1), QTime(9, 30)));
    AppContext ctx(prompter, clock);
    ctx.modules = testModules();
    QCOMPARE(runStartup(ctx, {}), StartupResult::Ready);
    ctx.session.setRow(*ctx.db().row(QStringLiteral("SELECT a.*, c.HotelName, c.HotelHpCode FROM Sys_Account a "
                                                    "JOIN HR_Corp c ON c.HotelID = a.HotelID WHERE a.EmployeSN = '001'")));
    const QStringList unreachable{QStringLiteral("网络问题,不能连接总店数据库!")};

    TFrmHY_CzXfJfOrderAnalyse ranking(ctx);
    ranking.setAttribute(Qt::WA_DeleteOnClose, false);
    ranking.show();
    QCOMPARE(prompter.texts(), unreachable);
    QCOMPARE(ranking.shownCount(), 0);

    prompter.clear();
    TFrmHY_LsdCheckAnalyse settlement(ctx);
    settlement.setAttribute(Qt::WA_DeleteOnClose, false);
    settlement.show();
    QCOMPARE(prompter.texts(), unreachable);
    QVERIFY(!settlement.preview(0)->report());
    QVERIFY(!settlement.preview(1)->report());

    prompter.clear();
    TFrmHY_XiaoFeiAnalyse consumption(ctx);
    consumption.setAttribute(Qt::WA_DeleteOnClose, false);
    consumption.show();
    QVERIFY(prompter.texts().isEmpty());
    consumption.EdtStartDate->setDate(QDate(2026, 11, 1));
    consumption.btnFind->click();
    QCOMPARE(prompter.texts(), unreachable);
    QCOMPARE(consumption.shownCount(), 0);
}

QTEST_MAIN(tst_MemberRanking)
#include "tst_memberranking.moc"
