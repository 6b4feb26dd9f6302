// The customer information centre: the card query box on the head office
// (each condition bound and exact, quotes and wildcards as typed), and the
// window as a receptionist meets it: the quick search over the four lists,
// the pages and their footers, the analysis window each page opens, the
// print title, and the non-member list edited in place.
#include "core/IniFile.h"
#include "core/Environment.h"
#include "core/ui/GridFooter.h"
#include "core/ui/NotYetAvailable.h"
#include "customer/ClientCentre.h"
#include "customer/ui/CustomerAnalysisWindow.h"
#include "customer/ui/UntCS_ClientServiceIndex.h"
#include "customer/ui/UntCs_ClientInfoCenter.h"
#include "members/HeadOfficeDb.h"
#include "tests/customer/AnalysisStandIns.h"
#include "tests/customer/LockerDesk.h"
#include "tests/customer/TicketScreens.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/ScreenLook.h"
#include "tests/hr/ScreenDriver.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace lumba;
using namespace lumba::customer;
using namespace lumba::test;

Q_DECLARE_METATYPE(lumba::customer::CentreCardQuery)

namespace {

// The sample cards with their start dates, and what the centre's cases
// add: a stored-value card not handed out yet held by "O'Neil", a card of
// "%折扣", non-members (one with nothing searchable) and business cards.
void addCentreRows(Db &db)
{
    // Gives every sample card already in the table the same start date and sex before the two
    // extra cards go in. The date and sex rows of cardQuery_data count on these values, for
    // example "started by" taking all four sample cards.
    db.exec(QStringLiteral("UPDATE HY_Member SET StartDate = '2024-01-01', Sex = '男'"));
    // One statement is shared by both card inserts. The group is fixed at 'IdCard', points at 0,
    // the end date at 2025-12-31, and both flag columns at 'n'. The twelve placeholders run in
    // column order, from card code through adviser name.
    const QString card = QStringLiteral(
        "INSERT INTO HY_Member (CardCode, CardFaceID, CardGroupID, CardTypeID, CardTypeName, ClientName, Sex, Phone, "
        "MoneyOrTimes, NowJiFen, CreateDate, StartDate, EndDate, isBlankOut, AdviserCode, AdviserName, isFuCard) "
        "VALUES (?, ?, 'IdCard', ?, ?, ?, ?, ?, ?, 0, ?, ?, '2025-12-31', 'n', ?, ?, 'n')");
    // ON0001 is given an empty start date, which makes it the card not handed out. It is the only
    // card with an adviser, a phone, type 04 and a female holder. Its face number F0010 starts
    // with "F001", so a quick search for "f001" finds it.
    db.exec(card, {"ON0001", "F0010", "04", "月卡", "O'Neil", "女", "13912345678", 80, "2024-02-10", "", "A01", "林教练"});
    // PC0001's holder name begins with a percent sign, so every search taking it must treat the
    // sign as a plain character. It is created and started on 2024-01-20. Its 20 and ON0001's 80
    // give the footer total of 100.00 for the "f001" search.
    db.exec(card, {"PC0001", "F0011", "01", "金卡", "%折扣", "男", "", 20, "2024-01-20", "2024-01-20", "", ""});
    const QString client = QStringLiteral("INSERT INTO HY_ClientService (ClientServiceID, ClientName, Sex, ClientTypeID, "
                                          "Mobile, Phone, Email, Address, PostCode, Birthday) VALUES (?, ?, ?, 'FHY01', ?, ?, ?, ?, ?, ?)");
    // CS0001 is found by the "张" quick search. Its mobile begins 138, so the "139" search passes
    // it by.
    db.exec(client, {"CS0001", "张丽", "女", "13800001111", "020-1111", "zl@x.cn", "一路1号", "510000", "1990-01-01"});
    // CS0002's name contains a quote and its mobile starts with 139, so it answers both the "O'N"
    // and the "139" quick searches.
    db.exec(client, {"CS0002", "O'Neil", "男", "13900002222", "", "", "", "", ""});
    // Only the id and type are set, so this client has nothing any search can match. It must still
    // appear in the whole list, and it is the row deleted behind the grid's back in
    // nonMemberEditedInPlace.
    db.exec(QStringLiteral("INSERT INTO HY_ClientService (ClientServiceID, ClientTypeID) VALUES ('CS0003', 'FHY01')"));
    const QString mp = QStringLiteral("INSERT INTO HY_CallingCard (CardCode, Name, Sex, CorpName, Mobile, Phone) VALUES (?, ?, ?, ?, ?, ?)");
    // MP0001 is row 0 of the business-card list and answers the "张" quick search. MP0002 is row 1,
    // the one double-clicked in analysisWindowOfEachPage.
    db.exec(mp, {"MP0001", "张总", "男", "远大公司", "13600003333", "020-3333"});
    db.exec(mp, {"MP0002", "何经理", "女", "东方公司", "13700004444", ""});
}

// Keeps the order queryCards returns. The expected lists are compared element by element, so they
// are written in card-code order.
QStringList codes(const QList<members::MemberCard> &cards)
{
    QStringList out;
    for (const members::MemberCard &c : cards)
        out << c.CardCode;
    return out;
}

// Reads the IdRole of column 0 for each row the model now holds. After a quick search it therefore
// lists only the rows still shown, in display order.
QStringList ids(const RowModelBase *m)
{
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, 0).data(RowModelBase::IdRole).toString();
    return out;
}

} // namespace

// Every test starts from a new database and desk made in init, with the extra centre rows added.
// No state carries over from one test to the next.
class TestClientCentre : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    // Built over the TestDb, so it must be destroyed before that database; cleanup resets the two
    // in that order.
    std::unique_ptr<LockerDesk> m_desk;
    LockerDesk &d() { return *m_desk; }
    QStringList m_opened;

    std::unique_ptr<TFrmCs_ClientInfoCenter> centreWindow()
    {
        return openWindow<TFrmCs_ClientInfoCenter>(d(), QStringLiteral("TFrmCs_ClientInfoCenter"));
    }

private slots:
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_t = std::make_unique<TestDb>();
        m_desk = std::make_unique<LockerDesk>(*m_t);
        // Runs for each test because each test gets a fresh database from the fixture.
        addCentreRows(d().db());
        m_opened.clear();
    }
    void cleanup()
    {
        // The desk goes first since it was built from *m_t.
        m_desk.reset();
        m_t.reset();
    }

    void cardQuery_data();
    void cardQuery();
    void quickSearchOverTheFourLists();
    void quickSearchTakesQuotesAndWildcardsLiterally();
    void queryBoxOnCardPagesOnly();
    void analysisWindowOfEachPage();
    void opensTheRealAnalysisWindow();
    void printTitleOfThePage();
    void nonMemberEditedInPlace();
    void nonMemberEditRefused();
    void openedFromTheMenu();
    void looksOnScreen();
};

// Each row gives the card group passed to queryCards, a query with only the fields under test set,
// and the card codes expected in order.
void TestClientCentre::cardQuery_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<CentreCardQuery>("query");
    QTest::addColumn<QStringList>("cards");
    using S = CentreCardQuery::Status;
    // The fixture's four stored-value cards plus ON0001 and PC0001. An empty query must return all
    // of them.
    const QStringList allStored{"GS0001", "IC0001", "JY0001", "ON0001", "PC0001", "YF0001"};
    // Starts from a default query and lets the row's lambda set only its own fields, so every
    // other condition stays unset.
    const auto q = [](auto set) {
        CentreCardQuery c;
        set(c);
        return c;
    };
    QTest::newRow("nothing chosen") << "IdCard" << CentreCardQuery{} << allStored;
    // Leading and trailing spaces are dropped and the face number must match whole. F0001 gives
    // IC0001 alone, and F0010 and F0011 are not taken as longer forms of it.
    QTest::newRow("face number") << "IdCard" << q([](auto &c) { c.faceOrCode = " F0001 "; }) << QStringList{"IC0001"};
    QTest::newRow("card number") << "IdCard" << q([](auto &c) { c.faceOrCode = "ON0001"; }) << QStringList{"ON0001"};
    // The group limits the search. F0001 is a stored-value card, so asking the points-card group
    // for it gives nothing.
    QTest::newRow("another kind's card") << "JiFenCard" << q([](auto &c) { c.faceOrCode = "F0001"; }) << QStringList{};
    QTest::newRow("name exactly") << "IdCard" << q([](auto &c) { c.clientName = "张三"; }) << QStringList{"IC0001"};
    QTest::newRow("name is not a prefix") << "IdCard" << q([](auto &c) { c.clientName = "张"; }) << QStringList{};
    QTest::newRow("name with a quote") << "IdCard" << q([](auto &c) { c.clientName = "O'Neil"; }) << QStringList{"ON0001"};
    // A lone "%" matches nothing even though PC0001's name contains one. The name condition is an
    // exact comparison, not a pattern.
    QTest::newRow("a wildcard is a character") << "IdCard" << q([](auto &c) { c.clientName = "%"; }) << QStringList{};
    QTest::newRow("name with a wildcard") << "IdCard" << q([](auto &c) { c.clientName = "%折扣"; }) << QStringList{"PC0001"};
    // The adviser box accepts either the adviser code or the adviser name, as the next row shows.
    QTest::newRow("adviser by number") << "IdCard" << q([](auto &c) { c.adviser = "A01"; }) << QStringList{"ON0001"};
    QTest::newRow("adviser by name") << "IdCard" << q([](auto &c) { c.adviser = "林教练"; }) << QStringList{"ON0001"};
    QTest::newRow("seller by name") << "IdCard" << q([](auto &c) { c.seller = "孙七"; }) << QStringList{"IC0001"};
    QTest::newRow("seller by number") << "JiCiCard" << q([](auto &c) { c.seller = "S001"; }) << QStringList{"JC0001"};
    QTest::newRow("phone") << "IdCard" << q([](auto &c) { c.phone = "13912345678"; }) << QStringList{"ON0001"};
    QTest::newRow("sex") << "IdCard" << q([](auto &c) { c.sex = "女"; }) << QStringList{"ON0001"};
    // The lower bound is inclusive. PC0001 was created on 2024-01-20 exactly and ON0001 on
    // 2024-02-10, so both are kept.
    QTest::newRow("issued from") << "IdCard" << q([](auto &c) { c.issuedFrom = QDate(2024, 1, 20); })
                                 << QStringList{"ON0001", "PC0001"};
    // Over 2024-01-02 to 2024-02-09, PC0001 (2024-01-20) is inside. ON0001 (2024-02-10) falls one
    // day past the end and is left out.
    QTest::newRow("issued within") << "IdCard"
                                   << q([](auto &c) { c.issuedFrom = QDate(2024, 1, 2); c.issuedTo = QDate(2024, 2, 9); })
                                   << QStringList{"PC0001"};
    // The sample cards all start on 2024-01-01 (set above) and are inside the range. PC0001 starts
    // on 2024-01-20 and ON0001 has no start date, so both are outside.
    QTest::newRow("started by") << "IdCard" << q([](auto &c) { c.startFrom = QDate(2024, 1, 1); c.startTo = QDate(2024, 1, 10); })
                                << QStringList{"GS0001", "IC0001", "JY0001", "YF0001"};
    // Only the two added cards end on 2025-12-31, which is on or after 2025-06-01.
    QTest::newRow("ending by") << "IdCard" << q([](auto &c) { c.endFrom = QDate(2025, 6, 1); }) << QStringList{"ON0001", "PC0001"};
    QTest::newRow("card type") << "IdCard" << q([](auto &c) { c.cardTypeId = "04"; }) << QStringList{"ON0001"};
    QTest::newRow("disabled") << "IdCard" << q([](auto &c) { c.status = S::Disabled; }) << QStringList{"JY0001"};
    QTest::newRow("lost") << "IdCard" << q([](auto &c) { c.status = S::Lost; }) << QStringList{"GS0001"};
    // ON0001 is listed here and also under "not issued yet".
    QTest::newRow("in use") << "IdCard" << q([](auto &c) { c.status = S::InUse; })
                            << QStringList{"IC0001", "ON0001", "PC0001"};
    // Not handed out: no start date, whatever the status says.
    QTest::newRow("not issued yet") << "IdCard" << q([](auto &c) { c.status = S::NotIssued; }) << QStringList{"ON0001"};
    // Conditions are joined together. Male, in use and type 01 keeps IC0001 and PC0001, while
    // ON0001 drops out on sex alone.
    QTest::newRow("conditions together")
        << "IdCard" << q([](auto &c) { c.sex = "男"; c.status = S::InUse; c.cardTypeId = "01"; })
        << QStringList{"IC0001", "PC0001"};
}

void TestClientCentre::cardQuery()
{
    QFETCH(QString, kind);
    QFETCH(CentreCardQuery, query);
    QFETCH(QStringList, cards);
    // The query runs against the head office database behind the workstation context, with no
    // window involved.
    const ClientCentre centre(members::headOfficeOf(d().ws.ctx->PubDM));
    QCOMPARE(codes(centre.queryCards(kind, query)), cards);
}

void TestClientCentre::quickSearchOverTheFourLists()
{
    auto w = centreWindow();
    QVERIFY(w);
    // There are seven tabs, and index 6 is the time-period card page.
    QCOMPARE(w->pgc->count(), 7);
    QCOMPARE(w->pgc->tabText(6), QStringLiteral("时段卡"));
    RowModelBase *stored = w->model(CentrePage::IdCard);
    QCOMPARE(ids(stored), (QStringList{"GS0001", "IC0001", "JY0001", "ON0001", "PC0001", "YF0001"}));
    // Every list is whole, also the client with nothing to search on.
    QCOMPARE(ids(w->model(CentrePage::NorClient)), (QStringList{"CS0001", "CS0002", "CS0003", "KH0001"}));
    // Column 2 of the footer holds the row count, six when the list is whole.
    QCOMPARE(w->footer(CentrePage::IdCard)->text(2), QStringLiteral("6"));

    // Each character typed refilters all four searchable lists at once, not just the page on show.
    typeInto(w->EdtCardCode, QStringLiteral("张"));
    QCOMPARE(ids(stored), QStringList{"IC0001"});
    QCOMPARE(ids(w->model(CentrePage::GuaZhang)), QStringList{});
    QCOMPARE(ids(w->model(CentrePage::NorClient)), QStringList{"CS0001"});
    QCOMPARE(ids(w->model(CentrePage::CallCard)), QStringList{"MP0001"});
    // The footer counts and adds up what is shown.
    QCOMPARE(w->footer(CentrePage::IdCard)->text(0), QStringLiteral("小计"));
    QCOMPARE(w->footer(CentrePage::IdCard)->text(2), QStringLiteral("1"));
    // Column 6 of the footer holds the money total of the rows shown: 1000.00 for IC0001 alone.
    QCOMPARE(w->footer(CentrePage::IdCard)->text(6), QStringLiteral("1000.00"));
    // Phone numbers and face numbers by their start, without regard to case.
    typeInto(w->EdtCardCode, QStringLiteral("139"));
    QCOMPARE(ids(stored), QStringList{"ON0001"});
    QCOMPARE(ids(w->model(CentrePage::NorClient)), (QStringList{"CS0002", "KH0001"}));
    typeInto(w->EdtCardCode, QStringLiteral("f001"));
    QCOMPARE(ids(stored), (QStringList{"ON0001", "PC0001"}));
    // The lowercase "f001" matches faces F0010 and F0011, so the footer total is 80 + 20 = 100.00.
    QCOMPARE(w->footer(CentrePage::IdCard)->text(6), QStringLiteral("100.00"));

    // Another page shows its whole list; the text stays in the box.
    w->pgc->setCurrentIndex(int(CentrePage::JiFenCard));
    QCOMPARE(ids(w->model(CentrePage::JiFenCard)), QStringList{"JF0001"});
    QCOMPARE(w->footer(CentrePage::JiFenCard)->text(2), QStringLiteral("小计:"));
    QCOMPARE(w->footer(CentrePage::JiFenCard)->text(7), QStringLiteral("500.00"));
    w->pgc->setCurrentIndex(int(CentrePage::IdCard));
    // Coming back shows all six rows while the box still holds "f001". The filter is not applied
    // again on return.
    QCOMPARE(ids(stored).size(), 6);
    QCOMPARE(w->EdtCardCode->text(), QStringLiteral("f001"));

    // An empty search is no filter: every row is back.
    typeInto(w->EdtCardCode, QStringLiteral("张"));
    w->EdtCardCode->clear();
    QCOMPARE(ids(stored).size(), 6);
    QCOMPARE(ids(w->model(CentrePage::NorClient)).size(), 4);
    QCOMPARE(ids(w->model(CentrePage::GuaZhang)), QStringList{"GZ0001"});
    QCOMPARE(ids(w->model(CentrePage::CallCard)).size(), 2);
    QVERIFY(d().ws.prompter.shown.isEmpty());
}

void TestClientCentre::quickSearchTakesQuotesAndWildcardsLiterally()
{
    auto w = centreWindow();
    QVERIFY(w);
    // A quote in the search text matches as a character. "O'N" finds the card and the non-member
    // whose names start with it.
    typeInto(w->EdtCardCode, QStringLiteral("O'N"));
    QCOMPARE(ids(w->model(CentrePage::IdCard)), QStringList{"ON0001"});
    QCOMPARE(ids(w->model(CentrePage::NorClient)), QStringList{"CS0002"});
    // Unlike the exact query box, the quick search matches by start, so "%" finds PC0001, whose
    // name begins with that sign.
    typeInto(w->EdtCardCode, QStringLiteral("%"));
    QCOMPARE(ids(w->model(CentrePage::IdCard)), QStringList{"PC0001"});
    QCOMPARE(ids(w->model(CentrePage::NorClient)), QStringList{});
    typeInto(w->EdtCardCode, QStringLiteral("_"));
    QCOMPARE(ids(w->model(CentrePage::IdCard)), QStringList{});
    QVERIFY(d().ws.prompter.shown.isEmpty());

    // The query box, with a quote and a wildcard in its boxes.
    w->btnFind->click();
    QVERIFY(w->GFindBox->isVisible());
    w->EdtClientName->setText(QStringLiteral("O'Neil"));
    w->btnQuery->click();
    QVERIFY(!w->GFindBox->isVisible());
    QCOMPARE(ids(w->model(CentrePage::IdCard)), QStringList{"ON0001"});
    w->btnFind->click();
    // In the query box "%" is compared whole, so it finds nothing, where the quick search above
    // found PC0001.
    w->EdtClientName->setText(QStringLiteral("%"));
    w->btnQuery->click();
    QCOMPARE(ids(w->model(CentrePage::IdCard)), QStringList{});
    // "待发卡" with the name cleared; the box keeps its choices.
    w->btnFind->click();
    w->EdtClientName->clear();
    w->EdtKaStatus->button(4)->click();
    w->btnQuery->click();
    QCOMPARE(ids(w->model(CentrePage::IdCard)), QStringList{"ON0001"});
    // Reopening the box shows the status chosen before, so it is not reset on query.
    QVERIFY(w->EdtKaStatus->button(4)->isChecked());
    QVERIFY(d().ws.prompter.shown.isEmpty());
}

void TestClientCentre::queryBoxOnCardPagesOnly()
{
    auto w = centreWindow();
    QVERIFY(w);
    QVERIFY(!w->GFindBox->isVisible());
    // On the on-account, non-member and business-card pages, btnFind leaves the box hidden. A
    // failure message names the tab that went wrong.
    for (const CentrePage p : {CentrePage::GuaZhang, CentrePage::NorClient, CentrePage::CallCard}) {
        w->pgc->setCurrentIndex(int(p));
        w->btnFind->click();
        QVERIFY2(!w->GFindBox->isVisible(), qPrintable(w->pgc->tabText(int(p))));
    }
    // On the time-period page the query replaces that page's list only.
    w->pgc->setCurrentIndex(int(CentrePage::ShiDuanCard));
    w->btnFind->click();
    QVERIFY(w->GFindBox->isVisible());
    w->EdtCardFaceID->setText(QStringLiteral("F0099"));
    w->btnQuery->click();
    // No card has face F0099, so the time-period list becomes empty.
    QCOMPARE(ids(w->model(CentrePage::ShiDuanCard)), QStringList{});
    w->pgc->setCurrentIndex(int(CentrePage::JiCiCard));
    QCOMPARE(ids(w->model(CentrePage::JiCiCard)), QStringList{"JC0001"});
    w->pgc->setCurrentIndex(int(CentrePage::ShiDuanCard));
    // Leaving the page and coming back brings its whole list back, so the query result is not
    // kept.
    QCOMPARE(ids(w->model(CentrePage::ShiDuanCard)), QStringList{"SD0001"});
    // "关闭" hides the box; a page change does not.
    w->btnFind->click();
    w->pgc->setCurrentIndex(int(CentrePage::IdCard));
    QVERIFY(w->GFindBox->isVisible());
    w->btnClose->click();
    QVERIFY(!w->GFindBox->isVisible());
}

void TestClientCentre::analysisWindowOfEachPage()
{
    // Before any area builds them the operator hears so.
    if (!d().ws.ctx->windows().contains(QStringLiteral("TFrmCs_MemberFx"))) {
        auto w = centreWindow();
        w->btnAdd->click();
        QCOMPARE(d().ws.prompter.texts(), QStringList{notYetAvailableText(QStringLiteral("充值卡会员"))});
    }
    d().ws.prompter.clear();
    standInAnalysisWindows(*d().ws.ctx, m_opened);
    auto w = centreWindow();
    QVERIFY(w);
    // Each page opens its own window class for the first row of its list. The time-period page
    // reuses the count-card window.
    const QList<QPair<CentrePage, QString>> pages{
        {CentrePage::IdCard, "TFrmCs_MemberFx:GS0001"},        {CentrePage::JiFenCard, "TFrmCs_JiFenCardFx:JF0001"},
        {CentrePage::GuaZhang, "TFrmCs_GuaZhangFx:GZ0001"},    {CentrePage::JiCiCard, "TFrmCs_JiCiCardFx:JC0001"},
        {CentrePage::NorClient, "TFrmCs_ClientServiceFx:CS0001"}, {CentrePage::CallCard, "TFrmCs_CallingCardFx:MP0001"},
        {CentrePage::ShiDuanCard, "TFrmCs_JiCiCardFx:SD0001"}};
    for (const auto &p : pages) {
        w->pgc->setCurrentIndex(int(p.first));
        // With no row chosen, btnAdd acts on the first row of the current page.
        w->btnAdd->click();
    }
    QStringList expected;
    for (const auto &p : pages)
        expected << p.second;
    QCOMPARE(m_opened, expected);
    // A double click opens the row's customer.
    m_opened.clear();
    w->pgc->setCurrentIndex(int(CentrePage::CallCard));
    QTableView *g = w->grid(CentrePage::CallCard);
    g->selectRow(1);
    emit g->doubleClicked(g->model()->index(1, 0));
    QCOMPARE(m_opened, QStringList{"TFrmCs_CallingCardFx:MP0002"});
    // An empty list opens nothing.
    m_opened.clear();
    // "无此人" empties every list. Card pages show their whole list again after a page change, so the
    // text is typed again on each of them. The other pages are expected to stay filtered, since
    // nothing may open.
    typeInto(w->EdtCardCode, QStringLiteral("无此人"));
    for (const auto &p : pages) {
        w->pgc->setCurrentIndex(int(p.first));
        if (isCardPage(p.first)) {
            w->EdtCardCode->clear();
            typeInto(w->EdtCardCode, QStringLiteral("无此人"));
        }
        w->btnAdd->click();
    }
    QCOMPARE(m_opened, QStringList{});
    QVERIFY(d().ws.prompter.shown.isEmpty());
}

void TestClientCentre::opensTheRealAnalysisWindow()
{
    auto w = centreWindow();
    w->pgc->setCurrentIndex(int(CentrePage::ShiDuanCard));
    QString shown;
    // The handler runs when the modal window appears. It records the full class name with its
    // namespace and the customer code, then closes the window so the click returns.
    whenModal<CustomerAnalysisWindow>([&shown](CustomerAnalysisWindow *a) {
        shown = QString::fromLatin1(a->metaObject()->className()) + QLatin1Char(':') + a->CustomerCode;
        a->close();
    });
    w->btnAdd->click();
    QCOMPARE(shown, QStringLiteral("lumba::customer::TFrmCs_JiCiCardFx:SD0001"));
}

void TestClientCentre::printTitleOfThePage()
{
    const QString pdfs = QDir(m_t->dir()).filePath(QStringLiteral("pdf"));
    QDir().mkpath(pdfs);
    // Printing goes to PDF files in this folder, which pdfText then reads back.
    d().ws.ctx->ini().write(QStringLiteral("Report"), QStringLiteral("PrintToPdfFolder"), pdfs);
    auto w = centreWindow();
    w->pgc->setCurrentIndex(int(CentrePage::ShiDuanCard));
    // The report title follows the current page, and the body includes the time-period card's
    // holder.
    const QString text = pdfText(w->btnDelClick());
    QVERIFY2(text.contains(QStringLiteral("时段卡明细表")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("赵六")));
    w->pgc->setCurrentIndex(int(CentrePage::NorClient));
    QVERIFY(pdfText(w->btnDelClick()).contains(QStringLiteral("非会员客户明细表")));
}

void TestClientCentre::nonMemberEditedInPlace()
{
    auto w = centreWindow();
    w->pgc->setCurrentIndex(int(CentrePage::NorClient));
    QTableView *g = w->DbCsClientGrid;
    QAbstractItemModel *m = g->model();
    g->setCurrentIndex(m->index(0, 0));
    // Only the non-member list can be edited in place, as the last check of this test confirms.
    QVERIFY(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
    QVERIFY(m->setData(m->index(0, 0), QStringLiteral("张丽丽")));
    // Column 0 is the name and column 4 the mobile number.
    QVERIFY(m->setData(m->index(0, 4), QStringLiteral("13800009999")));
    // Reads one column of one client straight from the database, bypassing the grid.
    const auto stored = [&](const char *column, const char *id) {
        return d().db().scalar(QStringLiteral("SELECT %1 FROM HY_ClientService WHERE ClientServiceID = ?").arg(QLatin1String(column)),
                               {QLatin1String(id)}).toString();
    };
    // Nothing is written while the cursor stays in the row.
    QCOMPARE(stored("ClientName", "CS0001"), QStringLiteral("张丽"));
    // Meanwhile another workstation changes columns not edited here.
    d().db().exec(QStringLiteral("UPDATE HY_ClientService SET Phone = '020-2222', Address = '二路2号' WHERE ClientServiceID = 'CS0001'"));
    // Moving the cursor to another row writes the pending edits. Only the edited columns change,
    // and isTransfer is set to 'n'.
    g->setCurrentIndex(m->index(1, 0));
    QCOMPARE(stored("ClientName", "CS0001"), QStringLiteral("张丽丽"));
    QCOMPARE(stored("Mobile", "CS0001"), QStringLiteral("13800009999"));
    QCOMPARE(stored("Phone", "CS0001"), QStringLiteral("020-2222"));
    QCOMPARE(stored("Address", "CS0001"), QStringLiteral("二路2号"));
    QCOMPARE(stored("isTransfer", "CS0001"), QStringLiteral("n"));
    // The edit stays in the list through a search.
    typeInto(w->EdtCardCode, QStringLiteral("张丽丽"));
    QCOMPARE(ids(w->model(CentrePage::NorClient)), QStringList{"CS0001"});
    // A row edited and left for another page is written too; one deleted
    // meanwhile is said to be gone.
    w->EdtCardCode->clear();
    g->setCurrentIndex(m->index(1, 0));
    QVERIFY(m->setData(m->index(1, 1), QStringLiteral("女")));
    // Changing page also writes a row left with pending edits.
    w->pgc->setCurrentIndex(int(CentrePage::CallCard));
    QCOMPARE(stored("Sex", "CS0002"), QStringLiteral("女"));
    w->pgc->setCurrentIndex(int(CentrePage::NorClient));
    g->setCurrentIndex(m->index(2, 0));
    QVERIFY(m->setData(m->index(2, 0), QStringLiteral("新客")));
    // Deletes the row being edited before the cursor leaves it.
    d().db().exec(QStringLiteral("DELETE FROM HY_ClientService WHERE ClientServiceID = 'CS0003'"));
    g->setCurrentIndex(m->index(0, 0));
    QCOMPARE(d().ws.prompter.texts(), QStringList{QStringLiteral("该客户已被删除,修改没有保存!")});
    // Three rows remain (CS0001, CS0002, KH0001), so the edit did not bring the deleted client
    // back.
    QCOMPARE(d().db().scalar(QStringLiteral("SELECT COUNT(*) FROM HY_ClientService")).toInt(), 3);
    // The other lists are not edited in place.
    QVERIFY(!(w->model(CentrePage::CallCard)->flags(w->model(CentrePage::CallCard)->index(0, 0)) & Qt::ItemIsEditable));
}

void TestClientCentre::nonMemberEditRefused()
{
    auto w = centreWindow();
    w->pgc->setCurrentIndex(int(CentrePage::NorClient));
    QTableView *g = w->DbCsClientGrid;
    QAbstractItemModel *m = g->model();
    // The head office refuses the write: said, and the row shows what is
    // stored, in the grid and through a quick search.
    refuseWrites(d().db(), QStringLiteral("HY_ClientService"), QStringLiteral("UPDATE"));
    g->setCurrentIndex(m->index(0, 0));
    QVERIFY(m->setData(m->index(0, 0), QStringLiteral("张丽丽")));
    QVERIFY(m->setData(m->index(0, 4), QStringLiteral("13800009999")));
    // Until the cursor leaves the row the grid shows the edit.
    QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("张丽丽"));
    g->setCurrentIndex(m->index(1, 0));
    QCOMPARE(d().ws.prompter.texts(), QStringList{QStringLiteral("保存失败!")});
    // After the failure is reported, the row falls back to the stored values.
    QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("张丽"));
    QCOMPARE(m->index(0, 4).data().toString(),
             d().db().scalar(QStringLiteral("SELECT Mobile FROM HY_ClientService WHERE ClientServiceID = 'CS0001'")).toString());
    QCOMPARE(d().db().scalar(QStringLiteral("SELECT ClientName FROM HY_ClientService WHERE ClientServiceID = 'CS0001'")).toString(),
             QStringLiteral("张丽"));
    typeInto(w->EdtCardCode, QStringLiteral("张丽丽"));
    // The refused name is not in the list a search works on.
    QCOMPARE(ids(w->model(CentrePage::NorClient)), QStringList{});
    w->EdtCardCode->clear();
    QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("张丽"));
}

void TestClientCentre::openedFromTheMenu()
{
    TFrmCS_ClientServiceIndex m(*d().ws.ctx);
    // The menu lives on the stack here, so it must not delete itself on close.
    m.setAttribute(Qt::WA_DeleteOnClose, false);
    m.show();
    // The entry button docks the centre inside the menu window, where dockedForm finds it.
    m.entry(QStringLiteral("btnClientInfoCenter"))->click();
    auto *w = qobject_cast<TFrmCs_ClientInfoCenter *>(m.dockedForm());
    QVERIFY(w);
    QCOMPARE(w->model(CentrePage::IdCard)->rowCount(), 6);
    QVERIFY(fitsDocked(w));
}

void TestClientCentre::looksOnScreen()
{
    auto w = centreWindow();
    // One screen image is taken per page, named from 1.
    for (int p = 0; p < w->pgc->count(); ++p) {
        w->pgc->setCurrentIndex(p);
        lookAtScreen(w.get(), QStringLiteral("centre_%1").arg(p + 1));
    }
    w->pgc->setCurrentIndex(0);
    // The query box is shown on the first page. It must still fit the docked area before the last
    // image is taken.
    w->btnFind->click();
    QVERIFY(fitsDocked(w.get()));
    lookAtScreen(w.get(), QStringLiteral("centre_query"));
}

QTEST_MAIN(TestClientCentre)
#include "tst_clientcentre.moc"
