// The chain-store settlement of stored-value cards: recharges less bonus
// and consumption per other store and day on both sides, other operations
// a line of zeros, other card kinds and days out of range left out; two
// workstations of two stores building at once each get their own; the
// report's groups, commission, settlement and totals; then the window as a
// manager uses it, both pages printed to PDF.
#include "core/DataModules.h"
#include "core/Db.h"
#include "core/Module.h"
#include "core/ui/reports/ReportPreview.h"
#include "members/ChainSettlement.h"
#include "members/ui/HeadOfficeAccess.h"
#include "members/ui/UntHY_LsdCheckAnalyse.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/fixtures/ScreenLook.h"

#include <QDateEdit>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace lumba;
using namespace lumba::members;
using namespace lumba::test;

namespace {

struct LogRow
{
    QString issuer;
    QString at;
    QString op;
    double value = 0;
    double bonus = 0;
    QString day = QStringLiteral("2026-11-10");
    QString kind = QStringLiteral("IdCard");
};

void addLog(Db &db, const LogRow &r)
{
    static int n = 0;
    db.exec(QStringLiteral("INSERT INTO HY_CardValueOpLog (CardOpLsh, FkHotelID, HotelID, CardTypeID, OpTypeFlag, CardCode, "
                           "CardValue, ZsCardValue, JiFenValue, CheckoutDate) VALUES (?, ?, ?, ?, ?, 'X1', ?, ?, 0, ?)"),
            {QStringLiteral("S%1").arg(++n, 6, 10, QLatin1Char('0')), r.issuer, r.at, r.kind, r.op, r.value, r.bonus, r.day});
}

// Store 01's November: cards of 02 recharged twice (500 with 50 bonus) and
// spent (120) here on the 10th, given points here on the 11th; a card of
// 03 spent here on the 12th; 01's own cards used in 02; besides, rows that
// belong to neither report.
struct Desk
{
    Desk() : ws(t)
    {
        QFile::link(QStringLiteral(LUMBA_REPORTFILE_DIR), QDir(t.dir()).filePath(QStringLiteral("ReportFile")));
        ws.loginAs(QStringLiteral("001"));
        ws.clock.set(QDateTime(QDate(2026, 12, 1), QTime(9, 30)));
        Db &db = ws.db();
        addLog(db, {"02", "01", "CZ", 500, 50});
        addLog(db, {"02", "01", "CZ", 500, 50});
        addLog(db, {"02", "01", "XF", -120, 0});
        addLog(db, {"02", "01", "JF", 0, 0, "2026-11-11"});
        addLog(db, {"03", "01", "XF", -40, 0, "2026-11-12"});
        addLog(db, {"01", "02", "XF", -30, 0});
        addLog(db, {"01", "02", "CZ", 200, 20, "2026-11-13"});
        // Not stored-value cards, out of range, or this store's own.
        addLog(db, {"02", "01", "XF", -99, 0, "2026-11-10", "JiCiCard"});
        addLog(db, {"02", "01", "XF", -99, 0, "2026-10-31"});
        addLog(db, {"02", "01", "XF", -99, 0, "2026-12-01"});
        addLog(db, {"01", "01", "XF", -99, 0});
    }
    HeadOfficeDb ho() { return headOfficeOf(*ws.ctx); }
    TestDb t;
    Workstation ws;
};

// store day recharge consumption bonus, with the report marker
QStringList lines(const QList<SettlementRow> &rows)
{
    QStringList out;
    for (const SettlementRow &r : rows)
        out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                   .arg(r.HotelID, r.CurrDate, r.ChongZhiValue.toString(2), r.XiaoFeiValue.toString(2),
                        r.CzZsCardValue.toString(2))
                   .arg(r.PersonTimes);
    return out;
}

const QString kStart = QStringLiteral("2026-11-01");
const QString kEnd = QStringLiteral("2026-11-30");

} // namespace

class tst_ChainSettlement : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LUMBA_REQUIRE_DB(); }
    void bothSides();
    void twoStoresBuildingAtOnce();
    void statementsWhateverTheRows();
    void reportGroupsAndTotals();
    void settlementWindow();
};

// Per other store and day: value less bonus of the recharges (two of 500
// with 50 bonus: 900), consumption with its sign turned (-120: 120), the
// bonus itself; a day of points only a line of zeros.
void tst_ChainSettlement::bothSides()
{
    Desk d;
    const ChainSettlement s = BuildSettlement(d.ho(), QStringLiteral("01"), kStart, kEnd);
    QCOMPARE(lines(s.benDian), (QStringList{"02 2026-11-10 900.00 120.00 100.00 100", "02 2026-11-11 0.00 0.00 0.00 100",
                                            "03 2026-11-12 0.00 40.00 0.00 100"}));
    QCOMPARE(lines(s.qiTaDian), (QStringList{"02 2026-11-10 0.00 30.00 0.00 1000", "02 2026-11-13 180.00 0.00 20.00 1000"}));
    const SettlementRow &first = s.benDian.first();
    QCOMPARE(first.commission(), Money::fromYuan(6));
    QCOMPARE(first.settlement(), Money::fromYuan(786));
    QVERIFY(first.HotelName.isEmpty());

    // A range without cards of other stores: both reports empty.
    const ChainSettlement quiet = BuildSettlement(d.ho(), QStringLiteral("01"), QStringLiteral("2026-09-01"),
                                                  QStringLiteral("2026-09-30"));
    QVERIFY(quiet.benDian.isEmpty());
    QVERIFY(quiet.qiTaDian.isEmpty());
}

// Store 01 and store 02 build their settlements at the same time on two
// connections: each sees its own side of the same operations, and a build
// repeated after the other's is unchanged.
void tst_ChainSettlement::twoStoresBuildingAtOnce()
{
    Desk d;
    Workstation other(d.t, QStringLiteral("OTHERPC"));
    QVERIFY(&other.db() != &d.ws.db());
    const ChainSettlement here = BuildSettlement(d.ho(), QStringLiteral("01"), kStart, kEnd);
    const ChainSettlement there = BuildSettlement(headOfficeOf(*other.ctx), QStringLiteral("02"), kStart, kEnd);
    const ChainSettlement hereAgain = BuildSettlement(d.ho(), QStringLiteral("01"), kStart, kEnd);
    QCOMPARE(lines(there.benDian), (QStringList{"01 2026-11-10 0.00 30.00 0.00 100", "01 2026-11-13 180.00 0.00 20.00 100"}));
    QCOMPARE(lines(there.qiTaDian), (QStringList{"01 2026-11-10 900.00 120.00 100.00 1000", "01 2026-11-11 0.00 0.00 0.00 1000"}));
    QCOMPARE(lines(hereAgain.benDian), lines(here.benDian));
    QCOMPARE(lines(hereAgain.qiTaDian), lines(here.qiTaDian));
}

// One statement per build, however many rows and stores the log holds.
void tst_ChainSettlement::statementsWhateverTheRows()
{
    Desk d;
    Db &db = d.ws.db();
    auto statements = [&] {
        db.resetCounts();
        BuildSettlement(d.ho(), QStringLiteral("01"), kStart, kEnd);
        return db.statementCount();
    };
    const qint64 few = statements();
    {
        Db::Transaction tx(db);
        for (int i = 0; i < 500; ++i)
            addLog(db, {QStringLiteral("S%1").arg(i % 50), "01", "XF", -1, 0, QStringLiteral("2026-11-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'))});
        tx.commit();
    }
    QCOMPARE(BuildSettlement(d.ho(), QStringLiteral("01"), kStart, kEnd).benDian.size(), 3 + 500);
    QCOMPARE(statements(), few);
    QCOMPARE(few, qint64(1));
}

// The report: the chosen dates in RptRightStr, each store headed and
// closed by its subtotal, the total last; commission 5 % of consumption,
// settlement recharge - consumption + commission.
void tst_ChainSettlement::reportGroupsAndTotals()
{
    Desk d;
    const ChainSettlement s = BuildSettlement(d.ho(), QStringLiteral("01"), kStart, kEnd);
    const ReportData data = settlementReport(s.benDian, true, kStart, kEnd);
    QCOMPARE(data.templateName, QStringLiteral("Member/MemberLsdBenDian"));
    QCOMPARE(data.detailName, QStringLiteral("RptHead"));
    QCOMPARE(data.head.first().value(QStringLiteral("RptRightStr")).toString(), QStringLiteral("日期:2026-11-01 至 2026-11-30"));
    QStringList shown;
    for (const QSqlRecord &r : data.detail) {
        QString mark;
        for (const char *m : {"IsGroup", "IsDay", "IsSubtotal", "IsTotal"})
            if (r.value(QString::fromLatin1(m)).toString() == QLatin1String("y"))
                mark = QString::fromLatin1(m);
        shown << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                     .arg(mark, r.value(QStringLiteral("HotelID")).toString(), r.value(QStringLiteral("CurrDate")).toString(),
                          Money::fromVariant(r.value(QStringLiteral("ChongZhiValue"))).toString(2),
                          Money::fromVariant(r.value(QStringLiteral("XiaoFeiValue"))).toString(2),
                          Money::fromVariant(r.value(QStringLiteral("YongJin"))).toString(2),
                          Money::fromVariant(r.value(QStringLiteral("JieSuan"))).toString(2));
    }
    QCOMPARE(shown, (QStringList{"IsGroup 02  0.00 0.00 0.00 0.00",
                                 "IsDay 02 2026-11-10 900.00 120.00 6.00 786.00",
                                 "IsDay 02 2026-11-11 0.00 0.00 0.00 0.00",
                                 "IsSubtotal 02  900.00 120.00 6.00 786.00",
                                 "IsGroup 03  0.00 0.00 0.00 0.00",
                                 "IsDay 03 2026-11-12 0.00 40.00 2.00 -38.00",
                                 "IsSubtotal 03  0.00 40.00 2.00 -38.00",
                                 "IsTotal   900.00 160.00 8.00 748.00"}));
    QCOMPARE(data.detail.at(1).value(QStringLiteral("CzZsCardValue")).toString(), QStringLiteral("100.0000"));
    const ReportData other = settlementReport(s.qiTaDian, false, kStart, kEnd);
    QCOMPARE(other.templateName, QStringLiteral("Member/MemberLsdQiTaDian"));
    QCOMPARE(other.detailName, QStringLiteral("RptDetail"));
    QVERIFY(settlementReport({}, true, kStart, kEnd).detail.isEmpty());
}

// The window from the report menu: both pages built for today as it
// opens; a search over November shows both reports, each printed to PDF
// with its title, dates, columns, subtotals and total, and exported.
void tst_ChainSettlement::settlementWindow()
{
    Desk d;
    const QString folder = QDir(d.t.dir()).filePath(QStringLiteral("pdf"));
    QDir().mkpath(folder);
    d.ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), folder);
    const WindowRegistry::Factory factory = d.ws.ctx->windows().find(QStringLiteral("TFrmHY_LsdCheckAnalyse"));
    QVERIFY(factory);
    QCOMPARE(d.ws.ctx->windows().descriptor(QStringLiteral("TFrmHY_LsdCheckAnalyse"))->rights, QList<int>{666});
    std::unique_ptr<TFrmHY_LsdCheckAnalyse> w(qobject_cast<TFrmHY_LsdCheckAnalyse *>(factory(*d.ws.ctx, nullptr)));
    QVERIFY(w);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->resize(1024, 700);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(w->pgc->count(), 2);
    QCOMPARE(w->pgc->tabText(0), QStringLiteral("本店结算给其它店"));
    QCOMPARE(w->pgc->tabText(1), QStringLiteral("其它店结算给本店"));
    QCOMPARE(w->EdtStartDate->date(), QDate(2026, 12, 1));
    // Today's: the consumption of the 1st.
    QCOMPARE(lines(w->settlement().benDian), QStringList{"02 2026-12-01 0.00 99.00 0.00 100"});
    QVERIFY(w->settlement().qiTaDian.isEmpty());
    QVERIFY(w->preview(0)->report());
    QVERIFY(!w->btnAdd->isVisible());

    w->EdtStartDate->setDate(QDate(2026, 11, 1));
    w->EdtEndDate->setDate(QDate(2026, 11, 30));
    w->btnFind->click();
    QCOMPARE(w->settlement().benDian.size(), 3);
    QCOMPARE(w->settlement().qiTaDian.size(), 2);
    lookAtScreen(w.get(), QStringLiteral("chain_settlement"));

    struct Page
    {
        int index;
        const char *side;
        QStringList figures;
    };
    for (const Page &p : {Page{0, "(本店－>其它分店)", {"900.00", "786.00", "-38.00", "748.00", "100.00"}},
                          Page{1, "(其它分店－>本店)", {"180.00", "30.00", "1.50", "-28.50", "151.50"}}}) {
        for (const QString &f : QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files))
            QFile::remove(QDir(folder).filePath(f));
        w->pgc->setCurrentIndex(p.index);
        w->btnDel->click();
        const QStringList files = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        QCOMPARE(files.size(), 1);
        const QString text = pdfText(QDir(folder).filePath(files.first()));
        QVERIFY2(text.contains(QStringLiteral("连锁店充值卡会员结算表")), qPrintable(text));
        QVERIFY2(text.contains(QString::fromUtf8(p.side)), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("日期:2026-11-01 至 2026-11-30")), qPrintable(text));
        for (const char *c : {"日期", "充值实收", "充值优惠", "消费", "佣金", "结算", "小计：", "总计："})
            QVERIFY2(text.contains(QString::fromUtf8(c)), c);
        for (const QString &f : p.figures)
            QVERIFY2(text.contains(f), qPrintable(f + QStringLiteral("\n") + text));
    }

    const QString odt = QDir(d.t.dir()).filePath(QStringLiteral("settlement.odt"));
    QVERIFY(w->preview(1)->exportWord(odt));
    QVERIFY(QFileInfo(odt).size() > 0);
}

QTEST_MAIN(tst_ChainSettlement)
#include "tst_chainsettlement.moc"
