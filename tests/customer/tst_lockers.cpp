// Lockers without their windows: the board's lists and pages, the number
// lookup, the status change, the hire refresh, the fitness items, and the
// hire contracts with their money rows, on a real database; the front
// desk's placeholder table rebuilt with its rows; two workstations at one
// locker or one hire at once.
#include "core/Clock.h"
#include "core/OperatorDesk.h"
#include "core/Schema.h"
#include "customer/FitnessItems.h"
#include "frontdesk/ConsolePanels.h"
#include "tests/customer/LockerDesk.h"

#include <QTest>
#include <QThread>
#include <barrier>
#include <functional>

using namespace lumba;
using namespace lumba::customer;
using namespace lumba::test;

// Qt test case for lockers. init and cleanup give every test function its own fresh TestDb and a
// LockerDesk over it, so each test starts with locker type T1 and no lockers. Each data function
// feeds rows to the test function of the same name.
class TestLockers : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    // Built from *m_t in init. cleanup resets it before m_t, the reverse of the order init builds
    // them.
    std::unique_ptr<LockerDesk> m_desk;
    // Shorthand used by every test. It is valid only between init and cleanup, while m_desk is
    // set.
    LockerDesk &d() { return *m_desk; }

private slots:
    void init()
    {
        LUMBA_REQUIRE_DB();
        m_t = std::make_unique<TestDb>();
        m_desk = std::make_unique<LockerDesk>(*m_t);
        // Every test adds its lockers under type T1, so the type is created here once per test.
        d().addType(QStringLiteral("T1"), QStringLiteral("男宾柜"));
    }
    void cleanup()
    {
        // The desk goes first, then the database it was built from.
        m_desk.reset();
        m_t.reset();
    }

    void boardPages_data();
    void boardPages();
    void boardEntries();
    void numberLookUp_data();
    void numberLookUp();
    void statusChange_data();
    void statusChange();
    void refreshMarksHiresInForce();
    void refreshIsOneStatement();
    void fitnessItems();
    void formChecks_data();
    void formChecks();
    void lockerChecks();
    void moneyRows_data();
    void moneyRows();
    void draftThenInForce();
    void hireStartingTomorrow();
    void onlyDraftsChange();
    void failureAtTheMoneyRowLeavesTheDraft();
    void searchAndInForce();
    void voucherLines();
    void placeholderRebuilt();
    void twoWorkstations_data();
    void twoWorkstations();
};

// Each row gives a locker count and the expected sizes of pages 0 to 4. A page holds 72 lockers,
// and numbering starts at 1, so page 0 is always empty. Lockers past the third page show on no
// page. For example, 73 lockers put 72 on page 1 and 1 on page 2, and 217 lockers leave the 217th
// off the board.
void TestLockers::boardPages_data()
{
    QTest::addColumn<int>("lockers");
    QTest::addColumn<QList<int>>("pageSizes"); // pages 0 to 4
    QTest::newRow("none") << 0 << QList<int>{0, 0, 0, 0, 0};
    QTest::newRow("one page") << 72 << QList<int>{0, 72, 0, 0, 0};
    QTest::newRow("one more") << 73 << QList<int>{0, 72, 1, 0, 0};
    QTest::newRow("three pages") << 216 << QList<int>{0, 72, 72, 72, 0};
    QTest::newRow("beyond the board") << 217 << QList<int>{0, 72, 72, 72, 0};
}

void TestLockers::boardPages()
{
    QFETCH(int, lockers);
    QFETCH(QList<int>, pageSizes);
    // addLockers numbers the lockers with prefix M. The check below expects the 73rd to be M073,
    // so numbers are zero-padded to three digits.
    d().addLockers(QStringLiteral("T1"), QStringLiteral("M"), lockers);
    const QList<LockerBoardEntry> entries = d().board().lockersOf(QStringLiteral("T1"));
    QCOMPARE(entries.size(), lockers);
    // page slices the list already read for a given page number, so the sizes are checked without
    // reading the database again.
    for (int page = 0; page < pageSizes.size(); ++page)
        QCOMPARE(LockerBoard::page(entries, page).size(), pageSizes.at(page));
    // Page 2 starts at the 73rd locker, which shows pages follow the board's order from M001.
    if (lockers > 72)
        QCOMPARE(LockerBoard::page(entries, 2).first().CabinetCode, QStringLiteral("M073"));
}

// lockersOf turns each row into a key and a caption. The key is the number plus the status. The
// caption is the number, a carriage return and the row's memo.
void TestLockers::boardEntries()
{
    // A1 is hired (YD), not stopped, and has a two-line memo. Its caption keeps the memo's own CR
    // LF after the single CR that follows the number.
    d().addLocker(QStringLiteral("T1"), QStringLiteral("A1"), QStringLiteral("YD"), QStringLiteral("n"),
                  QStringLiteral("张三:F0001\r\n2024-03-05 至 2024-04-04"));
    d().addLocker(QStringLiteral("T1"), QStringLiteral("A2"), QStringLiteral("YD"), QStringLiteral("y"), QStringLiteral("李四"));
    d().addLocker(QStringLiteral("T1"), QStringLiteral("A3"), QStringLiteral("ZY"));
    const QList<LockerBoardEntry> e = d().board().lockersOf(QStringLiteral("T1"));
    QCOMPARE(e.size(), 3);
    QCOMPARE(e.at(0).key(), QStringLiteral("A1YD"));
    QCOMPARE(e.at(0).caption, QStringLiteral("A1\r张三:F0001\r\n2024-03-05 至 2024-04-04"));
    // A stopped locker shows stopped and its number alone, whatever it holds.
    QCOMPARE(e.at(1).key(), QStringLiteral("A2TY"));
    QCOMPARE(e.at(1).caption, QStringLiteral("A2"));
    // An occupied locker with no memo shows only its number.
    QCOMPARE(e.at(2).key(), QStringLiteral("A3ZY"));
    QCOMPARE(e.at(2).caption, QStringLiteral("A3"));
}

// lookUp trims the typed number, as the " A1 " row shows, and answers with three lines whose last
// holds the number and its state. A hired locker gives an empty list. A number not on the board
// gives the not-found line.
void TestLockers::numberLookUp_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("free") << "KX" << " A1 " << QStringList{"", "", "  A1 空闲"};
    QTest::newRow("occupied") << "ZY" << "A1" << QStringList{"", "", "  A1被占用"};
    QTest::newRow("hired") << "YD" << "A1" << QStringList{};
    QTest::newRow("unknown") << "KX" << "B9" << QStringList{"", "", "  B9不存在"};
}

void TestLockers::numberLookUp()
{
    QFETCH(QString, status);
    QFETCH(QString, typed);
    QFETCH(QStringList, lines);
    // A1 is the only locker and takes the row's status, so B9 is never found.
    d().addLocker(QStringLiteral("T1"), QStringLiteral("A1"), status);
    QCOMPARE(d().board().lookUp(typed), lines);
}

// setStatus trims the typed number and refuses blanks, unknown numbers and stopped lockers,
// leaving the locker hired with memo 张三. A successful change clears the memo.
void TestLockers::statusChange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("change");
    QTest::addColumn<QString>("statusAfter");
    QTest::addColumn<QString>("memoAfter");
    const int changed = int(LockerStatusChange::Changed);
    QTest::newRow("hired set free") << "A1" << "KX" << changed << "KX" << "";
    QTest::newRow("hired set occupied") << " A1" << "ZY" << changed << "ZY" << "";
    QTest::newRow("no number") << "  " << "KX" << int(LockerStatusChange::NoNumber) << "YD" << "张三";
    QTest::newRow("unknown") << "B9" << "KX" << int(LockerStatusChange::NotFound) << "YD" << "张三";
    QTest::newRow("stopped") << "A2" << "KX" << int(LockerStatusChange::Stopped) << "YD" << "张三";
}

void TestLockers::statusChange()
{
    QFETCH(QString, typed);
    QFETCH(QString, target);
    QFETCH(int, change);
    QFETCH(QString, statusAfter);
    QFETCH(QString, memoAfter);
    d().addLocker(QStringLiteral("T1"), QStringLiteral("A1"), QStringLiteral("YD"), QStringLiteral("n"), QStringLiteral("张三"));
    d().addLocker(QStringLiteral("T1"), QStringLiteral("A2"), QStringLiteral("YD"), QStringLiteral("y"), QStringLiteral("张三"));
    // Gives every locker a card and a start date, so the check below can show that a status change
    // leaves these hire columns alone.
    d().db().exec(QStringLiteral("UPDATE CY_CabinetDetail SET CardCode = 'IC0001', StartDate = '2024-03-01'"));
    // setStatus returns a LockerStatusChange, compared as int so the data rows can hold it.
    QCOMPARE(int(d().board().setStatus(typed, target)), change);
    // Only the stopped row concerns A2. Every other row, the blank and unknown ones included,
    // checks whether A1 was changed.
    const QString code = typed.trimmed() == QLatin1String("A2") ? QStringLiteral("A2") : QStringLiteral("A1");
    QCOMPARE(d().locker(code, "Status"), statusAfter);
    QCOMPARE(d().locker(code, "CurrMemo"), memoAfter);
    // The hire columns stay.
    QCOMPARE(d().locker(code, "CardCode"), QStringLiteral("IC0001"));
    // This stopped message is the same text checkLocker gives for a stopped locker in
    // lockerChecks.
    QCOMPARE(lockerStatusChangeMessage(LockerStatusChange::Stopped), QStringLiteral("该储物柜被停用!"));
}

// RefreshCabinetHireStatus(date) marks a locker hired when it has a hire in force (y) whose period
// covers the date, and copies memo, card and dates from that hire. Drafts, ended hires, hires not
// yet started and hires already over leave their lockers free. An occupied locker and a stopped
// one keep their status.
void TestLockers::refreshMarksHiresInForce()
{
    for (const char *code : {"F1", "F2", "F3", "F4", "F5"})
        d().addLocker(QStringLiteral("T1"), QString::fromLatin1(code));
    d().addLocker(QStringLiteral("T1"), QStringLiteral("Z1"), QStringLiteral("ZY"));
    d().addLocker(QStringLiteral("T1"), QStringLiteral("S1"), QStringLiteral("KX"), QStringLiteral("y"));
    // F1: two hires in force, written as another workstation left them;
    // the earlier start wins over the lower key.
    const QString later = QStringLiteral("INSERT INTO Cs_CabinetHireLog (OpLsh, CabinetCode, CardCode, CardFaceID, ClientName, "
                                         "HireStatus, StartDate, EndDate) VALUES (?, 'F1', ?, ?, ?, 'y', ?, ?)");
    d().db().exec(later, {QStringLiteral("A9"), QStringLiteral("JF0001"), QStringLiteral("F0003"), QStringLiteral("李四"),
                          QStringLiteral("2024-03-03"), QStringLiteral("2024-03-20")});
    d().db().exec(later, {QStringLiteral("B1"), QStringLiteral("IC0001"), QStringLiteral("F0001"), QStringLiteral("张三"),
                          QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31")});
    const QString earlier = QStringLiteral("B1");
    // F2 a draft, F3 starting tomorrow, F4 ended, F5 expired yesterday.
    d().hire(QStringLiteral("F2"), false);
    // F3's hire starts on 6 March, the day after the first refresh date.
    d().hire(QStringLiteral("F3"), true, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("2024-03-06"));
    const QString ended = d().hire(QStringLiteral("F4"), true, QStringLiteral("0"), QStringLiteral("0"));
    // F4 is ended by hand: the hire row is set to n and the locker freed with an empty memo. After
    // that, only the hire's status decides F4 at the refresh.
    d().db().exec(QStringLiteral("UPDATE Cs_CabinetHireLog SET HireStatus = 'n' WHERE OpLsh = ?"), {ended});
    d().db().exec(QStringLiteral("UPDATE CY_CabinetDetail SET Status = 'KX', CurrMemo = '' WHERE CabinetCode = 'F4'"));
    d().hire(QStringLiteral("F5"), true, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("2024-02-01"),
             QStringLiteral("2024-03-04"));
    // Z1 occupied and S1 stopped keep their state.
    d().hire(QStringLiteral("Z1"), true, QStringLiteral("0"), QStringLiteral("0"));
    // S1 gets an in-force hire covering 5 March, written straight into the log. Being stopped, S1
    // still stays KX after the refresh.
    d().db().exec(QStringLiteral("INSERT INTO Cs_CabinetHireLog (OpLsh, CabinetCode, HireStatus, StartDate, EndDate) "
                                 "VALUES ('S', 'S1', 'y', '2024-03-01', '2024-03-31')"));

    // Every hire above is measured against 5 March.
    d().board().RefreshCabinetHireStatus(QDate(2024, 3, 5));
    QCOMPARE(d().locker(QStringLiteral("F1"), "Status"), QStringLiteral("YD"));
    QCOMPARE(d().locker(QStringLiteral("F1"), "CurrMemo"), QStringLiteral("张三:F0001\r\n2024-03-01 至 2024-03-31"));
    QCOMPARE(d().locker(QStringLiteral("F1"), "CardCode"), QStringLiteral("IC0001"));
    QCOMPARE(d().locker(QStringLiteral("F1"), "StartDate"), QStringLiteral("2024-03-01"));
    QCOMPARE(d().locker(QStringLiteral("F1"), "EndDate"), QStringLiteral("2024-03-31"));
    QVERIFY(!earlier.isEmpty());
    for (const char *code : {"F2", "F3", "F4", "F5"})
        QCOMPARE(d().locker(QString::fromLatin1(code), "Status"), QStringLiteral("KX"));
    QCOMPARE(d().locker(QStringLiteral("Z1"), "Status"), QStringLiteral("ZY"));
    QCOMPARE(d().locker(QStringLiteral("S1"), "Status"), QStringLiteral("KX"));
    // Tomorrow F3 is hired too; F1's hires still stand, and nothing is set back.
    d().board().RefreshCabinetHireStatus(QDate(2024, 3, 6));
    // On 6 March F3's start is reached, so it is marked as well.
    QCOMPARE(d().locker(QStringLiteral("F3"), "Status"), QStringLiteral("YD"));
    // 10 April is past the end of both F1 hires, and F1 is still expected hired afterwards.
    d().board().RefreshCabinetHireStatus(QDate(2024, 4, 10));
    QCOMPARE(d().locker(QStringLiteral("F1"), "Status"), QStringLiteral("YD"));
}

// Counts the statements one refresh sends with few hires and with many, and requires the two
// counts to match. So the refresh does not send one statement per locker or per hire.
void TestLockers::refreshIsOneStatement()
{
    d().addLockers(QStringLiteral("T1"), QStringLiteral("M"), 30);
    qint64 counts[2] = {0, 0};
    for (int round = 0; round < 2; ++round) {
        // Round 0 hires M001. Round 1 hires M001 to M025 again, so 25 lockers end hired, and M001
        // has two hires by then.
        const int hires = round == 0 ? 1 : 25;
        for (int i = 0; i < hires; ++i)
            d().db().exec(QStringLiteral("INSERT INTO Cs_CabinetHireLog (OpLsh, CabinetCode, HireStatus, StartDate, EndDate) "
                                         "VALUES (?, ?, 'y', '2024-03-01', '2024-03-31')"),
                          {QStringLiteral("R%1-%2").arg(round).arg(i),
                           QStringLiteral("M%1").arg(i + 1, 3, 10, QLatin1Char('0'))});
        // The counters are cleared after the inserts, so only the refresh's own statements are
        // counted.
        d().db().resetCounts();
        d().board().RefreshCabinetHireStatus(QDate(2024, 3, 5));
        counts[round] = d().db().statementCount();
    }
    QCOMPARE(counts[1], counts[0]);
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM CY_CabinetDetail WHERE Status = 'YD'")), 25);
}

// newItem proposes a key starting at 100000000. save inserts with true and updates with false, and
// refuses a blank name with NoName. remove deletes by code, and items() lists what is stored.
void TestLockers::fitnessItems()
{
    FitnessItems items(d().db(), d().ws.clock);
    FitnessItem nameless = items.newItem();
    QCOMPARE(nameless.JsItemCode, QStringLiteral("100000000"));
    QCOMPARE(items.save(nameless, true), FitnessSave::NoName);
    QCOMPARE(fitnessSaveMessage(FitnessSave::NoName), QStringLiteral("请输入健身训练项目名称!"));
    // Two items made in one millisecond: the second takes the next key.
    FitnessItem first = items.newItem();
    // Both items are made before either is saved. The checks after the saves show that the first
    // keeps 100000000 and the second ends at 100000001.
    FitnessItem second = items.newItem();
    first.JsItemName = QStringLiteral("跑步");
    second.JsItemName = QStringLiteral("游泳");
    QCOMPARE(items.save(first, true), FitnessSave::Saved);
    QCOMPARE(items.save(second, true), FitnessSave::Saved);
    QCOMPARE(first.JsItemCode, QStringLiteral("100000000"));
    QCOMPARE(second.JsItemCode, QStringLiteral("100000001"));
    // An update through save(..., false) keeps the key and writes the stop flag and the new name.
    second.isStop = true;
    second.JsItemName = QStringLiteral("蛙泳");
    QCOMPARE(items.save(second, false), FitnessSave::Saved);
    QCOMPARE(items.items().size(), 2);
    QCOMPARE(items.items().at(1).JsItemName, QStringLiteral("蛙泳"));
    QVERIFY(items.items().at(1).isStop);
    items.remove(first.JsItemCode);
    QCOMPARE(items.items().size(), 1);
    // A failure of the database is said with the save's text, nothing written.
    refuseWrites(d().db(), QStringLiteral("Cs_JianShenItem"), QStringLiteral("INSERT"));
    FitnessItem third = items.newItem();
    third.JsItemName = QStringLiteral("瑜伽");
    QCOMPARE(items.save(third, true), FitnessSave::Failed);
    // fitnessSaveMessage takes only the enum, so every Failed save shows this one text, whatever
    // the database's cause.
    QCOMPARE(fitnessSaveMessage(FitnessSave::Failed), QStringLiteral("保存失败,编码重复!"));
    QCOMPARE(items.items().size(), 1);
}

// Each row spoils one field of a valid form for A1 and gives the message checkForm must return,
// which is empty when the form passes. The card may be the chip number, the deposit may be blank,
// and an end before the start still passes. Dates must be in yyyy-MM-dd form and must exist, so
// 2024-3-05 and 2024-02-30 are both refused.
void TestLockers::formChecks_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("no card") << "card" << "" << "请输入会员卡号!";
    QTest::newRow("no locker") << "locker" << " " << "请输入储物柜号!";
    QTest::newRow("not looked up") << "member" << "" << "请输入会员卡号并回车!";
    // A face number different from the one looked up is treated as if no lookup had been done.
    QTest::newRow("card changed after the lookup") << "card" << "F0002" << "请输入会员卡号并回车!";
    QTest::newRow("chip number") << "card" << "IC0001" << "";
    QTest::newRow("no registration date") << "create" << "" << "请输入登记日期!";
    QTest::newRow("no start") << "start" << "" << "请输入开始日期!";
    QTest::newRow("no end") << "end" << "" << "请输入到期日期!";
    QTest::newRow("no rent") << "rent" << "" << "请输入租金!";
    QTest::newRow("rent no number") << "rent" << "1o0" << "租金输入不合法!";
    QTest::newRow("deposit no number") << "deposit" << "abc" << "押金输入不合法!";
    QTest::newRow("no deposit") << "deposit" << "" << "";
    QTest::newRow("short start") << "start" << "2024-3-05" << "开始日期输入不合法!";
    QTest::newRow("no such start") << "start" << "2024-02-30" << "开始日期输入不合法!";
    QTest::newRow("short end") << "end" << "2024-4-4" << "到期日期输入不合法!";
    QTest::newRow("bad registration") << "create" << "2024/03/05" << "登记日期输入不合法!";
    QTest::newRow("end before start") << "end" << "2024-03-01" << "";
}

void TestLockers::formChecks()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    // d().form builds a form that passes every check, so only the changed field decides the
    // outcome.
    HireForm f = d().form(QStringLiteral("A1"));
    if (field == QLatin1String("card"))
        f.cardText = value;
    else if (field == QLatin1String("locker"))
        f.cabinetText = value;
    else if (field == QLatin1String("member"))
        f.member.reset();
    else if (field == QLatin1String("create"))
        f.createDate = value;
    else if (field == QLatin1String("start"))
        f.startDate = value;
    else if (field == QLatin1String("end"))
        f.endDate = value;
    else if (field == QLatin1String("rent"))
        f.rentText = value;
    else if (field == QLatin1String("deposit"))
        f.depositText = value;
    // checkForm is static and is called here without any hire or database.
    QCOMPARE(LockerHires::checkForm(f), message);
    // A refused form writes nothing.
    d().addLocker(QStringLiteral("T1"), QStringLiteral("A1"));
    // save runs the same checks. A refused form returns its message and writes nothing. An
    // accepted one writes one hire and one money row.
    const HireResult r = d().hires().save(d().hires().newHire(), true, f, true, d().shift);
    QCOMPARE(r.done(), message.isEmpty());
    QCOMPARE(r.message, message);
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_CabinetHireLog")), message.isEmpty() ? 1 : 0);
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM CY_OpenXFK")), message.isEmpty() ? 1 : 0);
}

// checkLocker trims the number, then refuses one not on the board and one that is stopped. save
// refuses forms for both, so no hire is written.
void TestLockers::lockerChecks()
{
    d().addLocker(QStringLiteral("T1"), QStringLiteral("S1"), QStringLiteral("KX"), QStringLiteral("y"));
    QCOMPARE(d().hires().checkLocker(QStringLiteral("B9")), QStringLiteral("该储物柜不存在,请重输入!"));
    QCOMPARE(d().hires().checkLocker(QStringLiteral(" S1 ")), QStringLiteral("该储物柜被停用!"));
    for (const char *code : {"B9", "S1"}) {
        const HireResult r = d().hires().save(d().hires().newHire(), true, d().form(QString::fromLatin1(code)), true, d().shift);
        QVERIFY(!r.done());
    }
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_CabinetHireLog")), 0);
}

// When a hire is put in force, rent and deposit are taken as one positive row of their sum. When
// it ends, only the deposit is paid back, as a negative row. A zero amount writes no row. For
// example, 100 and 50 give 150.00 in and -50.00 out, and 0 and 50.5 give 50.50 and -50.50.
void TestLockers::moneyRows_data()
{
    QTest::addColumn<QString>("rent");
    QTest::addColumn<QString>("deposit");
    QTest::addColumn<QString>("taken");    // empty: no row
    QTest::addColumn<QString>("paidBack"); // empty: no row
    QTest::newRow("rent and deposit") << "100" << "50" << "150.00" << "-50.00";
    QTest::newRow("neither") << "0" << "0" << "" << "";
    QTest::newRow("rent only") << "100" << "0" << "100.00" << "";
    QTest::newRow("deposit only") << "0" << "50.5" << "50.50" << "-50.50";
}

void TestLockers::moneyRows()
{
    QFETCH(QString, rent);
    QFETCH(QString, deposit);
    QFETCH(QString, taken);
    QFETCH(QString, paidBack);
    d().addLocker(QStringLiteral("T1"), QStringLiteral("A1"));
    // The key returned for the hire is stored as the money row's KTSN, which is checked below.
    const QString key = d().hire(QStringLiteral("A1"), true, rent, deposit);
    // Reads the single money row on one side of zero. row() gives an empty optional when nothing
    // matches.
    const auto moneyOf = [&](const QString &sign) {
        const auto r = d().db().row(QStringLiteral("SELECT DepositMoney, KTSN, HandCode, HotelID, MokuanID, HandTypeID, "
                                                   "CheckTypeID, CheckTypeName, Operator, OpenDate, CheckoutDate, BanCiName, "
                                                   "isCheckout, CurPosName, Memo, CreateDate, CreateTime FROM CY_OpenXFK "
                                                   "WHERE DepositMoney ") + sign + QStringLiteral(" 0"));
        return r;
    };
    const auto in = moneyOf(QStringLiteral(">"));
    QCOMPARE(in.has_value(), !taken.isEmpty());
    if (in) {
        QCOMPARE(Money::fromVariant(in->value(0)).toString(2), taken);
        QCOMPARE(in->value(1).toString(), key);
        QStringList rest;
        // Columns 2 to 16 are the values written at the desk's clock of 5 March 10:00. The memo
        // names the member, the card and the period.
        for (int c = 2; c <= 16; ++c)
            rest << in->value(c).toString();
        QCOMPARE(rest, (QStringList{"A1", "01", "JS", "CHWJ", "XianJin", "现金", "管理员", "2024-03-05", "2024-03-05", "早班", "n",
                                    "TESTPC", QStringLiteral("收押金,张三 F0001 租期:2024-03-05至2024-04-04"), "2024-03-05",
                                    "10:00"}));
    }
    // The clock moves to 9 March 18:30 before ending. The date and shift handed to end also say 9
    // March, and these go to the hire's EndDate and to the pay-back row.
    d().ws.clock.set(QDateTime(QDate(2024, 3, 9), QTime(18, 30)));
    const HireResult ended = d().hires().end(key, {QStringLiteral("2024-03-09"), QStringLiteral("晚班")});
    QVERIFY(ended.done());
    QCOMPARE(ended.hire.HireStatus, QStringLiteral("n"));
    QCOMPARE(d().hireColumn(key, "EndDate"), QStringLiteral("2024-03-09"));
    QCOMPARE(d().hireColumn(key, "EndOperator"), QStringLiteral("管理员"));
    const auto out = moneyOf(QStringLiteral("<"));
    QCOMPARE(out.has_value(), !paidBack.isEmpty());
    if (out) {
        QCOMPARE(Money::fromVariant(out->value(0)).toString(2), paidBack);
        // The indexes follow the SELECT: 9 is OpenDate, 11 is BanCiName and 14 is Memo.
        QCOMPARE(out->value(9).toString(), QStringLiteral("2024-03-09"));
        QCOMPARE(out->value(11).toString(), QStringLiteral("晚班"));
        QCOMPARE(out->value(14).toString(), QStringLiteral("退押金,张三 F0001"));
    }
    // The locker stays hired until it is set free on the board.
    QCOMPARE(d().locker(QStringLiteral("A1"), "Status"), QStringLiteral("YD"));
}

// A draft (c) writes no money row and leaves the locker free. Saving it later with in-force true
// audits it with that moment's date and operator, keeps its creation date, writes the money row
// and marks the locker hired.
void TestLockers::draftThenInForce()
{
    d().addLocker(QStringLiteral("T1"), QStringLiteral("A1"));
    const QString key = d().hire(QStringLiteral("A1"), false);
    // The key begins with 01, then 20240305 and 100000, which match the desk clock's 5 March
    // 10:00.
    QVERIFY(key.startsWith(QStringLiteral("0120240305100000")));
    QCOMPARE(d().hireColumn(key, "HireStatus"), QStringLiteral("c"));
    QCOMPARE(d().hireColumn(key, "isAudit"), QStringLiteral("n"));
    QCOMPARE(d().hireColumn(key, "CardGroupID"), QStringLiteral("IdCard"));
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM CY_OpenXFK")), 0);
    QCOMPARE(d().locker(QStringLiteral("A1"), "Status"), QStringLiteral("KX"));
    // Put in force later, from the draft as the list holds it.
    d().ws.clock.set(QDateTime(QDate(2024, 3, 6), QTime(9, 0)));
    const CabinetHire draft = *d().hires().hire(key);
    // The form's second argument sets the rent. 120 plus the form's deposit gives the 170.00 row
    // checked below.
    const HireResult r = d().hires().save(draft, false, d().form(QStringLiteral("A1"), QStringLiteral("120")), true, d().shift);
    QVERIFY(r.done());
    QVERIFY(r.moneyRow);
    QCOMPARE(d().hireColumn(key, "HireStatus"), QStringLiteral("y"));
    QCOMPARE(d().hireColumn(key, "isAudit"), QStringLiteral("y"));
    QCOMPARE(d().hireColumn(key, "AuditDate"), QStringLiteral("2024-03-06"));
    QCOMPARE(d().hireColumn(key, "Auditor"), QStringLiteral("管理员"));
    QCOMPARE(d().hireColumn(key, "CreateDate"), QStringLiteral("2024-03-05"));
    QCOMPARE(Money::fromVariant(d().db().scalar(QStringLiteral("SELECT DepositMoney FROM CY_OpenXFK"))).toString(2),
             QStringLiteral("170.00"));
    QCOMPARE(d().locker(QStringLiteral("A1"), "Status"), QStringLiteral("YD"));
    // The console's member tab lists the hire in force.
    QCOMPARE(frontdesk::MemberTabs::lockerHires(d().db(), QStringLiteral("IC0001")).size(), 1);
}

// A hire in force from tomorrow is stored as y but leaves the locker free. A refresh on its start
// date then marks the locker.
void TestLockers::hireStartingTomorrow()
{
    d().addLocker(QStringLiteral("T1"), QStringLiteral("A1"));
    const QString key = d().hire(QStringLiteral("A1"), true, QStringLiteral("100"), QStringLiteral("50"),
                                 QStringLiteral("2024-03-06"), QStringLiteral("2024-04-05"));
    QCOMPARE(d().hireColumn(key, "HireStatus"), QStringLiteral("y"));
    QCOMPARE(d().locker(QStringLiteral("A1"), "Status"), QStringLiteral("KX"));
    d().ws.clock.set(QDateTime(QDate(2024, 3, 6), QTime(0, 5)));
    d().board().RefreshCabinetHireStatus(d().ws.clock.today());
    QCOMPARE(d().locker(QStringLiteral("A1"), "Status"), QStringLiteral("YD"));
}

// end accepts only hires in force, and only once. save over an existing hire and remove accept
// only drafts. Refused calls write nothing, so the one end leaves a single pay-back row.
void TestLockers::onlyDraftsChange()
{
    d().addLocker(QStringLiteral("T1"), QStringLiteral("A1"));
    const QString draft = d().hire(QStringLiteral("A1"), false);
    const QString inForce = d().hire(QStringLiteral("A1"), true);
    // Ending a draft, ending twice.
    QCOMPARE(d().hires().end(draft, d().shift).message, QStringLiteral("该租用未生效,不能操作!"));
    QVERIFY(d().hires().end(inForce, d().shift).done());
    QCOMPARE(d().hires().end(inForce, d().shift).message, QStringLiteral("该租用已操作过到期!"));
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM CY_OpenXFK WHERE DepositMoney < 0")), 1);
    // Saving over or deleting what is no draft any more.
    const CabinetHire ended = *d().hires().hire(inForce);
    const HireResult saved = d().hires().save(ended, false, d().form(QStringLiteral("A1"), QStringLiteral("999")), true, d().shift);
    QCOMPARE(saved.message, QStringLiteral("非草稿状态,不能编辑!"));
    // The two rows are the in-force hire's intake and its pay-back. The refused save added none.
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM CY_OpenXFK")), 2);
    QCOMPARE(d().hires().remove(inForce).message, QStringLiteral("非草稿状态,不能删除!"));
    QVERIFY(d().hires().remove(draft).done());
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_CabinetHireLog")), 1);
    // hireStatusText gives one text for each of c, y and n, joined here in that order.
    QCOMPARE(hireStatusText(QStringLiteral("c")) + hireStatusText(QStringLiteral("y")) + hireStatusText(QStringLiteral("n")),
             QStringLiteral("草稿租用到期"));
}

// When the money row insert fails, save throws DbError and the hire stays exactly as it was. The
// draft keeps c and n, and the locker stays free. A new hire put in force leaves no hire row
// either, so a hire and its money row are stored together or not at all.
void TestLockers::failureAtTheMoneyRowLeavesTheDraft()
{
    d().addLocker(QStringLiteral("T1"), QStringLiteral("A1"));
    const QString key = d().hire(QStringLiteral("A1"), false);
    refuseWrites(d().db(), QStringLiteral("CY_OpenXFK"), QStringLiteral("INSERT"));
    const CabinetHire draft = *d().hires().hire(key);
    QVERIFY_THROWS_EXCEPTION(DbError, d().hires().save(draft, false, d().form(QStringLiteral("A1")), true, d().shift));
    QCOMPARE(d().hireColumn(key, "HireStatus"), QStringLiteral("c"));
    QCOMPARE(d().hireColumn(key, "isAudit"), QStringLiteral("n"));
    QCOMPARE(d().locker(QStringLiteral("A1"), "Status"), QStringLiteral("KX"));
    // A new contract put in force is not kept without its money either.
    QVERIFY_THROWS_EXCEPTION(DbError, d().hires().save(d().hires().newHire(), true, d().form(QStringLiteral("A1")), true, d().shift));
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_CabinetHireLog")), 1);
}

// openHires lists drafts and hires in force, ordered by locker and then start. inForceOf trims the
// number and lists only in-force hires, earliest start first. search keeps hires whose whole
// period lies between the two dates, then narrows by the filled fields.
void TestLockers::searchAndInForce()
{
    d().addLocker(QStringLiteral("T1"), QStringLiteral("A1"));
    d().addLocker(QStringLiteral("T1"), QStringLiteral("A2"));
    d().hire(QStringLiteral("A2"), true, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("2024-03-10"),
             QStringLiteral("2024-03-20"));
    d().hire(QStringLiteral("A1"), true, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("2024-03-10"),
             QStringLiteral("2024-03-20"));
    d().hire(QStringLiteral("A1"), true, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("2024-03-01"),
             QStringLiteral("2024-03-09"));
    const QString draft = d().hire(QStringLiteral("A1"), false, QStringLiteral("0"), QStringLiteral("0"),
                                   QStringLiteral("2024-03-01"), QStringLiteral("2024-05-01"));
    // Drafts and hires in force, by locker and start.
    QStringList open;
    for (const CabinetHire &h : d().hires().openHires())
        open << h.CabinetCode + QLatin1Char(' ') + h.StartDate;
    QCOMPARE(open, (QStringList{"A1 2024-03-01", "A1 2024-03-01", "A1 2024-03-10", "A2 2024-03-10"}));
    QCOMPARE(d().hires().inForceOf(QStringLiteral(" A1")).size(), 2);
    QCOMPARE(d().hires().inForceOf(QStringLiteral("A1")).first().StartDate, QStringLiteral("2024-03-01"));
    // The search: whole periods between the dates, narrowed by the fields.
    HireSearch s{QDate(2024, 3, 1), QDate(2024, 3, 31), {}, {}, {}};
    QCOMPARE(d().hires().search(s).size(), 3);
    s.cabinetCode = QStringLiteral("A1");
    QCOMPARE(d().hires().search(s).size(), 2);
    s.cardFaceId = QStringLiteral("F0002");
    QCOMPARE(d().hires().search(s).size(), 0);
    // Widening to 1 May takes in the draft, so all four hires match card F0001 and this operator.
    s = {QDate(2024, 3, 1), QDate(2024, 5, 1), QStringLiteral("F0001"), {}, QStringLiteral("管理员")};
    QCOMPARE(d().hires().search(s).size(), 4);
    QVERIFY(!draft.isEmpty());
}

// voucherLines builds the printed text from a hire alone. It gives the shop name and title
// indented two spaces, a 52-dash rule, labelled fields with money to two decimals, and an empty
// signature line.
void TestLockers::voucherLines()
{
    CabinetHire h;
    h.CabinetCode = QStringLiteral("A1");
    h.StartDate = QStringLiteral("2024-03-05");
    h.EndDate = QStringLiteral("2024-04-04");
    h.CardFaceID = QStringLiteral("F0001");
    h.ClientName = QStringLiteral("张三");
    h.HireMoney = Money::fromYuan(100);
    h.YaJinMoney = Money::fromYuan(50);
    h.CreateDate = QStringLiteral("2024-03-05");
    const QStringList lines = LockerHires::voucherLines(QStringLiteral("沐足养生会所"), h, QStringLiteral("收银员"));
    QCOMPARE(lines.size(), 13);
    QCOMPARE(lines.at(0), QStringLiteral("  沐足养生会所"));
    QCOMPARE(lines.at(1), QStringLiteral("  储物柜租用凭证"));
    QCOMPARE(lines.at(2), QString(52, QLatin1Char('-')));
    QCOMPARE(lines.mid(3), (QStringList{"储物柜号:A1", "开始日期:2024-03-05", "结束日期:2024-04-04", "卡面编号:F0001",
                                        "持卡姓名:张三", "租    金:100.00", "押    金:50.00", "登记日期:2024-03-05",
                                        "操 作 员:收银员", "客人签名:"}));
}

// Remakes the hire log in the front desk's shape, with an identity key and two rows, and drops the
// customer tables made after it. Setting the customer version back to 2 and reapplying the schemas
// must keep both rows, key them by their old identity, audit only the in-force one, and bring the
// version back to where it was.
void TestLockers::placeholderRebuilt()
{
    // The table as the front desk made it, with two rows, and customer
    // service's tables before they were made.
    Db &db = d().db();
    // These three tables are dropped here; the schema steps make them again.
    db.exec(QStringLiteral("DROP TABLE Cs_CabinetHireLog"));
    db.exec(QStringLiteral("DROP TABLE Cs_JianShenItem"));
    db.exec(QStringLiteral("DROP TABLE CY_OpenXFK"));
    // typeFor supplies the database's own type for each of %1, %2 and %3.
    db.exec(QStringLiteral("CREATE TABLE Cs_CabinetHireLog (OpLsh %1, CardCode %2, HireStatus %2 DEFAULT 'c', CabinetCode %2, "
                           "HireMoney %3 DEFAULT 0, YaJinMoney %3 DEFAULT 0, StartDate %2, EndDate %2, DutyCode %2, "
                           "CreateDate %2, Operator %2, Memo %2, isBackup %2 DEFAULT 'n', isTransfer %2 DEFAULT 'n')")
                .arg(db.typeFor(QStringLiteral("IDENTITY")), db.typeFor(QStringLiteral("TEXT")),
                     db.typeFor(QStringLiteral("MONEY"))));
    db.exec(QStringLiteral("INSERT INTO Cs_CabinetHireLog (CardCode, HireStatus, CabinetCode, HireMoney, YaJinMoney, StartDate, "
                           "EndDate, DutyCode, CreateDate, Operator, Memo) VALUES "
                           "('IC0001', 'y', 'G01', 100, 50, '2024-03-01', '2024-03-31', '孙七', '2024-03-01', '管理员', '老柜'), "
                           "('IC0001', 'c', 'G02', 0, 0, '2024-03-02', '2024-04-01', '', '2024-03-02', '管理员', '')"));
    // Back to before the version that made the locker tables (3); the
    // tables of the versions after it go too, to be made again.
    for (const char *later : {"Cs_MemberBreak", "Cs_MemberTiJian", "Cs_JianShenPlan", "JS_XsSelfTeacherLog", "JS_XfSelfTeacherLog"})
        db.exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(later)));
    // Saved so the check after the upgrade can require the same version again.
    const int version = db.scalar(QStringLiteral("SELECT Version FROM Sys_SchemaVersion WHERE ModuleName = 'customer'")).toInt();
    db.exec(QStringLiteral("UPDATE Sys_SchemaVersion SET Version = 2 WHERE ModuleName = 'customer'"));
    // The schemas are applied from stored version 2, so the version 3 step meets the placeholder
    // table and its rows.
    applySchemas(db, TestDb::storeSchemas());
    QCOMPARE(db.scalar(QStringLiteral("SELECT Version FROM Sys_SchemaVersion WHERE ModuleName = 'customer'")).toInt(), version);

    const QList<CabinetHire> rows = d().hires().openHires();
    QCOMPARE(rows.size(), 2);
    // The identity value 1 becomes the text key "1".
    QCOMPARE(rows.at(0).OpLsh, QStringLiteral("1"));
    QCOMPARE(rows.at(0).CabinetCode, QStringLiteral("G01"));
    QCOMPARE(rows.at(0).HireMoney, Money::fromYuan(100));
    QCOMPARE(rows.at(0).YaJinMoney, Money::fromYuan(50));
    QCOMPARE(rows.at(0).isAudit, QStringLiteral("y"));
    QCOMPARE(rows.at(0).Memo, QStringLiteral("老柜"));
    QCOMPARE(rows.at(1).HireStatus, QStringLiteral("c"));
    QCOMPARE(rows.at(1).isAudit, QStringLiteral("n"));
    // The console's member tab still lists the hire in force.
    const auto tab = frontdesk::MemberTabs::lockerHires(db, QStringLiteral("IC0001"));
    QCOMPARE(tab.size(), 1);
    // The old hire ends with its deposit paid back; new hires are keyed anew.
    d().addLocker(QStringLiteral("T1"), QStringLiteral("G01"));
    // The old row, keyed 1, ends like any other hire and pays back its deposit of 50 as a row of
    // -50.
    QVERIFY(d().hires().end(QStringLiteral("1"), d().shift).done());
    QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM CY_OpenXFK WHERE DepositMoney = -50")), 1);
    // A new hire on the rebuilt table gets the usual 01 key, not an identity number.
    QVERIFY(d().hire(QStringLiteral("G01"), false).startsWith(QStringLiteral("01")));
}

// Each row names one way two stations act on A1 at the same moment.
void TestLockers::twoWorkstations_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("one locker hired for overlapping periods") << "overlap";
    QTest::newRow("one draft put in force from both") << "inForce";
    QTest::newRow("one hire ended from both") << "end";
}

// Two threads act on A1 in step for 8 rounds, each with its own connection, desk and clock set to
// the same instant. In the overlap case every save must succeed, with distinct keys and one money
// row each. In the other cases each draft must go in force, or each hire end, exactly once with
// one money row.
void TestLockers::twoWorkstations()
{
    QFETCH(QString, what);
    d().addLocker(QStringLiteral("T1"), QStringLiteral("A1"));
    constexpr int kRounds = 8;
    QStringList drafts, inForce;
    // For inForce and end, one row per round is prepared beforehand, and in a round both threads
    // work on the same row.
    for (int round = 0; round < kRounds; ++round) {
        if (what == QLatin1String("inForce"))
            drafts << d().hire(QStringLiteral("A1"), false);
        else if (what == QLatin1String("end"))
            inForce << d().hire(QStringLiteral("A1"), true, QStringLiteral("0"), QStringLiteral("50"));
    }
    // Counted before the threads start, so only rows from the race are compared.
    const qint64 rowsBefore = d().count(QStringLiteral("SELECT COUNT(*) FROM CY_OpenXFK"));
    std::barrier meet(2);
    QStringList errors[2];
    int done[2] = {0, 0};
    auto station = [&](int which) {
        return QThread::create([&, which] {
            try {
                // Each thread opens its own named connection from the test's parameters. An open
                // failure is recorded for the check after the threads end.
                Db db(QStringLiteral("station-%1").arg(which));
                QString error;
                if (!db.open(m_t->params(), &error)) {
                    errors[which] << error;
                    return;
                }
                // Both at one moment: their new keys meet too.
                FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(11, 0)));
                OperatorSession session = d().ws.ctx->session;
                // The desk names each station PC0 or PC1.
                const OperatorDesk desk{db, clock, session, QStringLiteral("PC%1").arg(which)};
                LockerHires hires(desk);
                for (int round = 0; round < kRounds; ++round) {
                    // Both threads wait here, so each round's calls start together.
                    meet.arrive_and_wait();
                    HireResult r;
                    if (what == QLatin1String("overlap")) {
                        r = hires.save(hires.newHire(), true, d().form(QStringLiteral("A1")), true, d().shift);
                    } else if (what == QLatin1String("inForce")) {
                        r = hires.save(*hires.hire(drafts.at(round)), false, d().form(QStringLiteral("A1")), true, d().shift);
                    } else {
                        r = hires.end(inForce.at(round), d().shift);
                    }
                    if (r.done())
                        ++done[which];
                    // Both clocks advance 3 ms per round. They move in lockstep, so each round's
                    // new keys are made at the same instant on both stations.
                    clock.set(clock.now().addMSecs(3));
                }
            } catch (const DbError &e) {
                errors[which] << e.message();
            }
        });
    };
    // QThread::create returns a new thread owned by the caller, held here by unique_ptr.
    std::unique_ptr<QThread> one(station(0)), two(station(1));
    one->start();
    two->start();
    // Each thread gets two minutes. A false return means a station did not finish.
    QVERIFY(one->wait(120000));
    QVERIFY(two->wait(120000));
    // Any open failure or DbError from either station fails the test here.
    QCOMPARE(errors[0] + errors[1], QStringList());
    // Only money rows written during the race are counted.
    const int moneyRows = d().count(QStringLiteral("SELECT COUNT(*) FROM CY_OpenXFK")) - int(rowsBefore);
    if (what == QLatin1String("overlap")) {
        // Both in force, each with its own key and money row.
        QCOMPARE(done[0] + done[1], 2 * kRounds);
        QCOMPARE(d().count(QStringLiteral("SELECT COUNT(*) FROM Cs_CabinetHireLog WHERE HireStatus = 'y'")), 2 * kRounds);
        QCOMPARE(moneyRows, 2 * kRounds);
        QCOMPARE(d().count(QStringLiteral("SELECT COUNT(DISTINCT KTSN) FROM CY_OpenXFK")), 2 * kRounds);
    } else {
        // Each draft in force once, each hire ended once: one row each.
        QCOMPARE(done[0] + done[1], kRounds);
        QCOMPARE(moneyRows, kRounds);
    }
}

QTEST_GUILESS_MAIN(TestLockers)
#include "tst_lockers.moc"
