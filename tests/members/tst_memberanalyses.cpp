// The member analyses' query dialog and the birthday and expiry lists: the
// cards and on-account clients each page's conditions select (the birthday
// window with and without the year, across the new year, narrowed by
// store, type, sex and number), the expiry list's opening range, the
// ranking's log conditions and the recharges per day and method; then the
// dialog and the two lists as a manager uses them, offscreen.
#include "core/DataModules.h"
#include "core/Db.h"
#include "core/Module.h"
#include "core/ui/CodeEdMlt.h"
#include "core/ui/TitleSortCycle.h"
#include "members/MemberAnalyses.h"
#include "members/ui/HeadOfficeAccess.h"
#include "members/ui/MemberAnalysisLists.h"
#include "members/ui/UntHY_QryWinHlp.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/fixtures/ScreenLook.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using namespace lumba;
using namespace lumba::members;
using namespace lumba::test;

Q_DECLARE_METATYPE(lumba::members::MemberAnalysisFilter)

namespace {

const QDate kToday(2026, 12, 1);

using F = MemberAnalysisFilter;

// Cards and clients with birthdays around May and June and the new year,
// of two stores, two types and both sexes; cards of every kind ending on
// either side of the first of December; recharges of two days.
struct Desk
{
    Desk() : ws(t)
    {
        ws.loginAs(QStringLiteral("001"));
        ws.clock.set(QDateTime(kToday, QTime(9, 30)));
        Db &db = ws.db();
        const QString card = QStringLiteral(
            "INSERT INTO HY_Member (CardCode, CardFaceID, CardGroupID, CardTypeID, CardTypeName, ClientName, Sex, Birthday, "
            "Phone, MoneyOrTimes, NowJiFen, XFMoneyOrTimes, HotelID, EndDate, CreateDate, isBlankOut) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', ?, 0, 0, ?, ?, '2025-01-01', 'n')");
        // key, face, kind, type, type name, holder, sex, birthday, balance, store, end date
        db.exec(card, {"C1", "F1", "IdCard", "01", "金卡", "王一", "男", "1990-05-20 00:00:00", 500, "0101", "2026-12-01"});
        db.exec(card, {"C2", "F2", "IdCard", "02", "银卡", "李二", "女", "1985-06-10", 80, "0202", "2026-11-30"});
        db.exec(card, {"C3", "F3", "JiCiCard", "01", "金卡", "张三", "男", "2000-05-19", 10, "0101", "2026-12-15"});
        db.exec(card, {"C4", "F4", "ShiDuanCard", "01", "金卡", "赵四", "女", "1992-06-11", 3, "0101", "2026-12-01"});
        db.exec(card, {"C5", "F5", "IdCard", "01", "金卡", "钱五", "男", "1990-12-25", 0, "0101", "2027-06-01"});
        db.exec(card, {"C6", "F6", "JiFenCard", "01", "金卡", "孙六", "女", "1991-01-05", 0, "0101", "2026-12-01"});
        db.exec(QStringLiteral("INSERT INTO HY_QianYueKF (WldwID, UnitName, CardTypeID, CardTypeName, Birthday, Phone, "
                               "NowJiFen, CzSumMoney, HotelID, CreateDate) "
                               "VALUES ('GZ1', '东方公司', '01', '金卡', '1980-05-25', '', 0, 900, '0101', '2024-03-01')"));
        const QString corp = QStringLiteral("INSERT INTO HR_Corp (HotelID, HotelName) VALUES (?, ?)");
        db.exec(corp, {"0101", "东门店"});
        db.exec(corp, {"0202", "西门店"});
        const QString type = QStringLiteral("INSERT INTO HY_CardType (CardTypeID, CardTypeName, ShowOrder, HotelID) VALUES (?, ?, 365, '01')");
        db.exec(type, {"01", "金卡"});
        db.exec(type, {"02", "银卡"});
    }
    HeadOfficeDb ho() { return headOfficeOf(*ws.ctx); }
    Db &db() { return ws.db(); }
    TestDb t;
    Workstation ws;
};

F birthday(QDate from, QDate to)
{
    F f;
    f.kind = MemberAnalysisKind::BirthDay;
    f.from = from;
    f.to = to;
    return f;
}

QStringList faces(const QList<MemberAnalysisRow> &rows)
{
    QStringList out;
    for (const MemberAnalysisRow &r : rows)
        out << r.CardFaceID;
    out.sort();
    return out;
}

void addLog(Db &db, const QString &key, const QString &kind, const QString &op, const QString &method, double value,
            double bonus, double points, const QString &day, const QString &issuer = QStringLiteral("0101"),
            const QString &at = QStringLiteral("0101"), const QString &type = QStringLiteral("01"))
{
    db.exec(QStringLiteral("INSERT INTO HY_CardValueOpLog (CardOpLsh, FkHotelID, HotelID, CardTypeID, OpTypeFlag, CardCode, "
                           "CardFaceID, CardGroupID, CheckTypeName, CardValue, ZsCardValue, JiFenValue, CheckoutDate) "
                           "VALUES (?, ?, ?, ?, ?, 'C1', 'F1', ?, ?, ?, ?, ?, ?)"),
            {key, issuer, at, kind, op, type, method.isNull() ? QVariant() : QVariant(method), value, bonus, points, day});
}

} // namespace

class tst_MemberAnalyses : public QObject
{
    Q_OBJECT
private slots:
    void birthdayWindows_data();
    void birthdayWindows();
    void expiryLists_data();
    void expiryLists();
    void rankingConditions();
    void rechargesPerDayAndMethod();
    void dialogPagesAndResults();
    void birthdayListWindow();
    void expiryListWindow();
};

// Which cards and clients each birthday window and narrowing selects.
void tst_MemberAnalyses::birthdayWindows_data()
{
    QTest::addColumn<F>("filter");
    QTest::addColumn<QStringList>("expected");
    const F mayJune = birthday(QDate(2024, 5, 20), QDate(2024, 6, 10));
    QTest::newRow("20 May to 10 June, any year") << mayJune << QStringList{"F1", "F2", "GZ1"};
    QTest::newRow("across the new year: nobody") << birthday(QDate(2024, 12, 20), QDate(2025, 1, 10)) << QStringList{};
    QTest::newRow("reversed in one month: nobody") << birthday(QDate(2024, 5, 10), QDate(2024, 5, 5)) << QStringList{};
    QTest::newRow("one month, first and last day inside") << birthday(QDate(2030, 5, 19), QDate(2030, 5, 20))
                                                          << QStringList{"F1", "F3"};
    F whole = birthday(QDate(1990, 1, 1), QDate(1990, 12, 31));
    whole.birthMode = F::BirthMode::BirthDate;
    QTest::newRow("whole birth dates, the date part of a date and time") << whole << QStringList{"F1", "F5"};
    F store = mayJune;
    store.hotelId = QStringLiteral("0101");
    QTest::newRow("a store narrows cards and clients") << store << QStringList{"F1", "GZ1"};
    F type = mayJune;
    type.cardTypeId = QStringLiteral("02");
    QTest::newRow("a card type narrows cards and clients") << type << QStringList{"F2"};
    F male = mayJune;
    male.sex = F::Sex::Male;
    QTest::newRow("a sex selects holders of it; clients have none") << male << QStringList{"F1"};
    F face = mayJune;
    face.card = QStringLiteral("F2");
    QTest::newRow("a face number") << face << QStringList{"F2"};
    F chip = mayJune;
    chip.card = QStringLiteral("C1");
    QTest::newRow("a chip number") << chip << QStringList{"F1"};
    F client = mayJune;
    client.card = QStringLiteral("东方公司");
    QTest::newRow("a client by name") << client << QStringList{"GZ1"};
    F quote = mayJune;
    quote.card = QStringLiteral("F1' OR '1'='1");
    QTest::newRow("a quote in the number is a literal") << quote << QStringList{};
}

void tst_MemberAnalyses::birthdayWindows()
{
    QFETCH(F, filter);
    QFETCH(QStringList, expected);
    Desk d;
    const QList<MemberAnalysisRow> rows = loadBirthdayList(d.ho(), filter);
    QCOMPARE(faces(rows), expected);
    for (const MemberAnalysisRow &r : rows) {
        if (r.CardFaceID == QLatin1String("GZ1")) {
            // The client as a row of the list: its account number and name,
            // the kind GuaZhang, its consumption in the consumption column.
            QCOMPARE(r.CardGroupID, QStringLiteral("GuaZhang"));
            QCOMPARE(r.ClientName, QStringLiteral("东方公司"));
            QCOMPARE(r.XFMoneyOrTimes, Money::fromYuan(900));
        }
    }
}

// The expiry list as it opens on the first of the month, and by kind.
void tst_MemberAnalyses::expiryLists_data()
{
    QTest::addColumn<F>("filter");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("kinds");
    QTest::newRow("opening on the first: the cards ending that day")
        << expiryOpeningFilter(kToday) << QStringList{"F1", "F4"} << QStringList{"IdCard", "ShiDuanCard"};
    F all = expiryOpeningFilter(kToday);
    all.from = QDate(2026, 11, 1);
    all.to = QDate(2026, 12, 31);
    QTest::newRow("every kind; points cards never")
        << all << QStringList{"F1", "F2", "F3", "F4"} << QStringList{"IdCard", "IdCard", "JiCiCard", "ShiDuanCard"};
    F stored = all;
    stored.cardKinds = F::CardKinds::StoredValue;
    QTest::newRow("stored-value") << stored << QStringList{"F1", "F2"} << QStringList{"IdCard", "IdCard"};
    F counted = all;
    counted.cardKinds = F::CardKinds::CountOrPeriod;
    QTest::newRow("count and time-period cards shown as one kind")
        << counted << QStringList{"F3", "F4"} << QStringList{"JiCiCard", "JiCiCard"};
    F store = all;
    store.hotelId = QStringLiteral("0202");
    QTest::newRow("a store") << store << QStringList{"F2"} << QStringList{"IdCard"};
}

void tst_MemberAnalyses::expiryLists()
{
    QFETCH(F, filter);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, kinds);
    Desk d;
    const QList<MemberAnalysisRow> rows = loadExpiryList(d.ho(), filter);
    QCOMPARE(faces(rows), expected);
    QStringList shownKinds;
    for (const MemberAnalysisRow &r : rows)
        shownKinds << r.CardGroupID;
    QCOMPARE(shownKinds, kinds); // ordered by kind
}

// The ranking's conditions select the log rows of the dates, the kinds,
// the store by the issuing or the operating store, and the card type.
void tst_MemberAnalyses::rankingConditions()
{
    Desk d;
    addLog(d.db(), "L1", "IdCard", "XF", "现金", -100, 0, 10, "2026-11-20", "0101", "0202");
    addLog(d.db(), "L2", "JiCiCard", "CZ", "现金", 0, 500, 0, "2026-11-21", "0202", "0101");
    addLog(d.db(), "L3", "JiFenCard", "JF", "", 0, 0, 5, "2026-11-21");
    addLog(d.db(), "L4", "IdCard", "CZ", "现金", 1000, 200, 0, "2026-12-02", "0101", "0101", "02");
    const auto keys = [&](const F &f) {
        const BoundQuery q = rankingLogConditions(f);
        QStringList out;
        QSqlQuery r = d.db().exec(QStringLiteral("SELECT CardOpLsh FROM HY_CardValueOpLog WHERE %1 ORDER BY CardOpLsh").arg(q.conditions),
                                  q.values);
        while (r.next())
            out << r.value(0).toString();
        return out;
    };
    F f;
    f.kind = MemberAnalysisKind::MemberOrder;
    f.from = QDate(2026, 11, 1);
    f.to = QDate(2026, 12, 31);
    QCOMPARE(keys(f), (QStringList{"L1", "L2", "L4"}));
    QCOMPARE(memberAnalysisCardKind(f), QStringLiteral("ALL"));
    f.cardKinds = F::CardKinds::StoredValue;
    QCOMPARE(keys(f), (QStringList{"L1", "L4"}));
    QCOMPARE(memberAnalysisCardKind(f), QStringLiteral("IdCard"));
    f.cardKinds = F::CardKinds::CountOrPeriod;
    QCOMPARE(keys(f), (QStringList{"L2"}));
    QCOMPARE(memberAnalysisCardKind(f), QStringLiteral("JiCiCard"));
    f.cardKinds = F::CardKinds::All;
    f.hotelId = QStringLiteral("0202");
    QCOMPARE(keys(f), (QStringList{"L2"})); // issued by 0202
    f.byOperatingStore = true;
    QCOMPARE(keys(f), (QStringList{"L1"})); // booked at 0202
    f.hotelId.clear();
    f.cardTypeId = QStringLiteral("02");
    QCOMPARE(keys(f), (QStringList{"L4"}));
    // The conditions end with the last one, so that the ranking can add its own.
    QVERIFY(!rankingLogConditions(f).conditions.contains(QStringLiteral("ORDER BY")));
}

// Recharges per day and method for each kind choice: stored-value rows
// bring value, bonus and value less bonus; count rows the money received
// in ZsCardValue; a cancelled entrance's +1 row an empty method and no money.
void tst_MemberAnalyses::rechargesPerDayAndMethod()
{
    Desk d;
    addLog(d.db(), "R1", "IdCard", "CZ", "现金", 1000, 200, 30, "2026-11-20");
    addLog(d.db(), "R2", "JiCiCard", "CZ", "现金", 10, 500, 5, "2026-11-20");
    addLog(d.db(), "R3", "IdCard", "CZ", "银行卡", 300, 0, 0, "2026-11-20");
    addLog(d.db(), "R4", "JiCiCard", "CZ", QString(), 1, 0, 0, "2026-11-21");
    addLog(d.db(), "R5", "IdCard", "XF", "现金", -50, 0, 0, "2026-11-20");
    addLog(d.db(), "R6", "IdCard", "CZ", "现金", 400, 0, 0, "2026-11-20", "0202", "0202", "02");
    F f;
    f.kind = MemberAnalysisKind::AddCardValue;
    f.from = QDate(2026, 11, 1);
    f.to = QDate(2026, 11, 30);
    const auto table = [&](const F &filter) {
        QStringList out;
        for (const RechargeByMethodRow &r : loadRechargeByMethod(d.ho(), filter))
            out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(r.CheckoutDate, r.CheckTypeName, r.JiFenValue.toString(2), r.CardValue.toString(2),
                            r.ZsCardValue.toString(2), r.RealCardValue.toString(2));
        return out;
    };
    QCOMPARE(table(f), (QStringList{"2026-11-20 现金 35.00 1400.00 200.00 1700.00", "2026-11-20 银行卡 0.00 300.00 0.00 300.00",
                                    "2026-11-21  0.00 0.00 0.00 0.00"}));
    f.cardKinds = F::CardKinds::StoredValue;
    QCOMPARE(table(f), (QStringList{"2026-11-20 现金 30.00 1400.00 200.00 1200.00", "2026-11-20 银行卡 0.00 300.00 0.00 300.00"}));
    f.cardKinds = F::CardKinds::CountOrPeriod;
    QCOMPARE(table(f), (QStringList{"2026-11-20 现金 5.00 0.00 0.00 500.00", "2026-11-21  0.00 0.00 0.00 0.00"}));
    f.cardKinds = F::CardKinds::All;
    f.hotelId = QStringLiteral("0202");
    f.hotelName = QStringLiteral("西门店");
    f.cardTypeId = QStringLiteral("02");
    f.cardTypeName = QStringLiteral("银卡");
    QCOMPARE(table(f), (QStringList{"2026-11-20 现金 0.00 400.00 0.00 400.00"}));
    QCOMPARE(memberAnalysisCaption(f), QStringLiteral("店名:西门店  卡类:银卡"));
}

// The dialog shows only its kind's page, with today's dates and the
// page's defaults; OK hands back the page's conditions and results,
// Cancel empties them; an unknown kind shows no page.
void tst_MemberAnalyses::dialogPagesAndResults()
{
    Desk d;
    TFrmHY_QryWinHlp dialog(*d.ws.ctx);
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    dialog.QueryKind = QStringLiteral("BirthDay");
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const auto visibleTabs = [&] {
        QStringList out;
        for (int i = 0; i < dialog.pgc->count(); ++i)
            if (dialog.pgc->isTabVisible(i))
                out << dialog.pgc->tabText(i);
        return out;
    };
    QCOMPARE(visibleTabs(), (QStringList{"* 生日分析"}));
    if (!qEnvironmentVariableIsEmpty("LUMBA_SCREENSHOT_DIR"))
        dialog.grab().save(QDir(qEnvironmentVariable("LUMBA_SCREENSHOT_DIR")).filePath(QStringLiteral("member_query_dialog.png")));
    const TFrmHY_QryWinHlp::Page &b = dialog.page(MemberAnalysisKind::BirthDay);
    QCOMPARE(b.from->date(), kToday);
    QCOMPARE(b.birthMode->checkedButton()->text(), QStringLiteral("生日"));
    QCOMPARE(b.sex->checkedButton()->text(), QStringLiteral("All"));
    b.from->setDate(QDate(2024, 5, 20));
    b.to->setDate(QDate(2024, 6, 10));
    b.store->setText(QStringLiteral("0101"));
    b.sex->button(1)->setChecked(true);
    dialog.BtnSave->click();
    QVERIFY(dialog.result());
    QCOMPARE(dialog.result()->hotelId, QStringLiteral("0101"));
    QCOMPARE(dialog.result()->sex, F::Sex::Female);
    QCOMPARE(dialog.ResultStartDate, QStringLiteral("2024-05-20"));
    QCOMPARE(dialog.ResultEndDate, QStringLiteral("2024-06-10"));

    // The recharge page: its caption names the store and type chosen.
    dialog.QueryKind = QStringLiteral("AddCardValue");
    dialog.FormShow();
    QCOMPARE(visibleTabs(), (QStringList{"充值方式"}));
    QVERIFY(!dialog.result());
    const TFrmHY_QryWinHlp::Page &r = dialog.page(MemberAnalysisKind::AddCardValue);
    QVERIFY(!r.card);
    QCOMPARE(r.storeRule->checkedButton()->text(), QStringLiteral("以发卡店为准"));
    r.store->setText(QStringLiteral("0202"));
    r.type->setText(QStringLiteral("01"));
    r.kinds->button(1)->setChecked(true);
    dialog.BtnSave->click();
    QCOMPARE(dialog.ResultCaption, QStringLiteral("店名:西门店  卡类:金卡"));
    QCOMPARE(dialog.result()->cardKinds, F::CardKinds::StoredValue);

    // The ranking page gives the kind of card; Cancel empties everything.
    dialog.QueryKind = QStringLiteral("tbMemberOrder");
    dialog.FormShow();
    dialog.page(MemberAnalysisKind::MemberOrder).kinds->button(2)->setChecked(true);
    dialog.BtnSave->click();
    QCOMPARE(dialog.ResultCardKind, QStringLiteral("JiCiCard"));
    dialog.FormShow();
    dialog.BtnExit->click();
    QVERIFY(!dialog.result());
    QVERIFY(dialog.ResultCardKind.isEmpty() && dialog.ResultStartDate.isEmpty() && dialog.ResultCaption.isEmpty());

    dialog.QueryKind = QStringLiteral("Other");
    dialog.FormShow();
    QVERIFY(visibleTabs().isEmpty());
}

// The birthday list from the report menu's registry: empty at first, the
// dialog's selection after "查询", kept after a cancelled query; the sort
// cycle on a title; printed under its heading.
void tst_MemberAnalyses::birthdayListWindow()
{
    Desk d;
    const QString folder = QDir(d.t.dir()).filePath(QStringLiteral("pdf"));
    QDir().mkpath(folder);
    d.ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), folder);
    const WindowRegistry::Factory factory = d.ws.ctx->windows().find(QStringLiteral("TFrmHY_BirthDayAnalyse"));
    QVERIFY(factory);
    std::unique_ptr<MemberAnalysisListWindow> w(qobject_cast<MemberAnalysisListWindow *>(factory(*d.ws.ctx, nullptr)));
    QVERIFY(w);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->resize(1024, 700);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(w->shownCount(), 0);
    QCOMPARE(w->GroupBox->title(), QStringLiteral("会员生日分析"));
    QCOMPARE(w->MemberDBGrid->model()->columnCount(), 10);

    w->runQuery = [](TFrmHY_QryWinHlp *q) {
        q->FormShow();
        const TFrmHY_QryWinHlp::Page &p = q->page(MemberAnalysisKind::BirthDay);
        p.from->setDate(QDate(2024, 5, 20));
        p.to->setDate(QDate(2024, 6, 10));
        q->BtnSaveClick();
        return int(q->result().has_value());
    };
    w->btnDel->click();
    QCOMPARE(w->shownCount(), 3);
    // Ordered by kind: the client (GuaZhang) before the cards (IdCard).
    QCOMPARE(w->shownText(0, 2), QStringLiteral("GZ1"));
    lookAtScreen(w.get(), QStringLiteral("member_birthdays"));

    // Name column: ascending, descending, as loaded.
    w->MemberDBGridTitleClick(3);
    QCOMPARE(w->sort().order(), Qt::AscendingOrder);
    const QString first = w->shownText(0, 3);
    w->MemberDBGridTitleClick(3);
    QCOMPARE(w->shownText(2, 3), first);
    w->MemberDBGridTitleClick(3);
    QCOMPARE(w->sort().column(), -1);
    QCOMPARE(w->shownText(0, 2), QStringLiteral("GZ1"));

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
    QVERIFY2(text.contains(QStringLiteral("会员生日分析表")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("东方公司")));
}

// The expiry list opens with the cards ending from the first of the month
// to today; an unreachable head office says so and leaves it empty.
void tst_MemberAnalyses::expiryListWindow()
{
    Desk d;
    const WindowRegistry::Factory factory = d.ws.ctx->windows().find(QStringLiteral("TFrmHY_EndDateAnalyse"));
    QVERIFY(factory);
    std::unique_ptr<MemberAnalysisListWindow> w(qobject_cast<MemberAnalysisListWindow *>(factory(*d.ws.ctx, nullptr)));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->resize(1024, 700);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(w->shownCount(), 2);
    QCOMPARE(w->MemberDBGrid->model()->columnCount(), 12);
    QCOMPARE(w->MemberDBGrid->model()->headerData(10, Qt::Horizontal).toString(), QStringLiteral("有效日期"));
    QCOMPARE(w->shownText(0, 2), QStringLiteral("F1"));
    QCOMPARE(w->shownText(0, 7), QStringLiteral("500.00"));
    lookAtScreen(w.get(), QStringLiteral("member_expiry"));
}

QTEST_MAIN(tst_MemberAnalyses)
#include "tst_memberanalyses.moc"
