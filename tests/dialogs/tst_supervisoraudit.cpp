// Supervisor authorisation: which accounts may authorise which code, the
// card and number paths, the results of each code, the reason rules, the
// pick list with its log row and the operator change of ScreenSet.
#include "AuditFixture.h"
#include "core/DataModules.h"
#include "core/Environment.h"
#include "core/IniFile.h"
#include "tests/fixtures/SampleStore.h"
#include "core/dialogs/SupervisorAudit.h"
#include "core/ui/dialogs/SupervisorAuditDialogs.h"
#include "core/ui/dialogs/UntSys_CardAuditLogin.h"
#include "core/ui/dialogs/UntSys_ChoiceKeyOperator.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace lumba;
using namespace lumba::test;

using Step = SupervisorAudit::Step;

// One database and workstation serve the whole case, so accounts pile up; nextSn gives fresh
// numbers, and data-driven tests add their fixed account only once.
class TestSupervisorAudit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void accountsByCodeAndFlags_data();
    void accountsByCodeAndFlags();
    void cardAloneAuthorises();
    void numberNeedsThePassword();
    void emptyPasswordNeverAuthorisesByNumber();
    void passwordsCompareExactly();
    void enterInNumberField_data();
    void enterInNumberField();
    void oneAccountGivesNameAndResults();
    void resultsByCode_data();
    void resultsByCode();
    void reasonRules_data();
    void reasonRules();
    void screenSetReplacesTheOperator();
    void cardDialogKeepsFocusAndUnlocks();
    void cardDialogMessages();
    void cardDialogLeftGivesNothing();
    void pickListOutputsAndLogRow();
    void pickListOnAccountAsksTheAmount();
    void pickListAbandoned();
    void dialogChoiceFollowsThisComputer();

private:
    // Numbers run T001, T002 and on: the counter is raised before use and padded to three digits.
    QString nextSn() { return QStringLiteral("T%1").arg(++m_serial, 3, 10, QLatin1Char('0')); }
    // Counts every log row, so tests compare before and after rather than absolute counts.
    int logRows() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_OperateLog")).toInt(); }
    Db &db() { return m_ws->db(); }

    // Created once in initTestCase; init only resets the login and settings.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Workstation> m_ws;
    int m_serial = 0;
};

void TestSupervisorAudit::initTestCase()
{
    // Skips the whole case when the PostgreSQL driver is chosen but no server is set up.
    if (driverUnderTest() == DbDriver::Postgres && !postgresAvailable())
        QSKIP("LUMBA_TEST_PG is not set: no PostgreSQL server for this run");
    m_db = std::make_unique<TestDb>();
    m_ws = std::make_unique<Workstation>(*m_db);
    // A second store's account list must not matter: "99" has no HR_Corp row.
}

void TestSupervisorAudit::init()
{
    // Runs before each test and each data row; the cashier logs in again since ScreenSet tests
    // replace the operator.
    m_ws->loginAs(QStringLiteral("002"));
    // Clears the recorded messages so prompter.last() and shown refer to this test only.
    m_ws->prompter.clear();
    // The three reason settings start at "n"; reasonRules turns one on per row, and this reset
    // keeps it from reaching the next row.
    for (const char *flag : {"isItemCancelAudit", "isAllCancelAudit", "isGiveReason"})
        m_ws->ctx->Mz_Dm->qrySys_config.setValue(QString::fromLatin1(flag), QStringLiteral("n"));
    // "0" selects the card dialog, as dialogChoiceFollowsThisComputer checks.
    m_ws->ctx->Mz_Dm->qrySys_LocalConfig.setValue(QStringLiteral("KeyOperatorAuditMode"), QStringLiteral("0"));
}

void TestSupervisorAudit::cleanupTestCase()
{
    m_ws.reset();
    m_db.reset();
}

// Every code against an account that holds its flag, one without it, a
// stopped one and one whose store is unknown.
void TestSupervisorAudit::accountsByCodeAndFlags_data()
{
    // code is the authorisation code; flag and value are the account column it needs and what it
    // holds; hotel and isStop give the store and stop mark; granted says whether it may authorise.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("hotel");
    QTest::addColumn<QString>("isStop");
    QTest::addColumn<bool>("granted");
    // Each code with the account flag it needs; ScreenSet needs none.
    const QList<QPair<QString, QString>> table = {
        {"ScreenSet", ""},
        {"ChangeTime", "isChangeTime"},
        {"ChangeNumber", "XdhChangeItemNumber"},
        {"ItemCancel", "isNorAudit"},
        {"BillCancel", "isNorAudit"},
        {"GuaZhang", "isKeyAudit"},
        {"QianDan", "isKeyAudit"},
        {"JinLiCan", "isKeyAudit"},
        {"PaoDan", "isKeyAudit"},
        {"PaiZhong", "isZhongFang"},
        {"ChangeWaiter", "isZhongFang"},
        {"AgioRate", "isAgioAudit"},
        {"GiveItem", "isGiveItemAudit"},
        {"ChangeBanCi", "isChangBanCiAudit"},
        {"ReCheckout", "ReCheckout"},
        {"SubToAgio", "SubToAgio"},
        {"CardAudit", "isCardTimesAuit"},
    };
    // Keeps the table in step with SupervisorAudit::codes(): a code added there without a row here
    // makes the test fail.
    QCOMPARE(table.size(), SupervisorAudit::codes().size());
    for (const auto &[code, flag] : table) {
        const QByteArray c = code.toUtf8();
        QTest::newRow(c + ":flag on") << code << flag << "y" << "01" << "n" << true;
        // ScreenSet has no flag to switch off, so it gets no "flag off" row.
        if (!flag.isEmpty())
            QTest::newRow(c + ":flag off") << code << flag << "n" << "01" << "n" << false;
        QTest::newRow(c + ":stopped") << code << flag << "y" << "01" << "y" << false;
        // A stopped account and an account of an unknown store are refused even with the flag on.
        QTest::newRow(c + ":unknown store") << code << flag << "y" << "99" << "n" << false;
    }
    // "s" is enough for cancelling a line but not a whole bill.
    QTest::newRow("ItemCancel:single line only") << "ItemCancel" << "isNorAudit" << "s" << "01" << "n" << true;
    QTest::newRow("BillCancel:single line only") << "BillCancel" << "isNorAudit" << "s" << "01" << "n" << false;
    // Flag values compare without regard to case.
    QTest::newRow("flag in capitals") << "ChangeTime" << "isChangeTime" << "Y" << "01" << "n" << true;
    // A code outside the table is refused for any account.
    QTest::newRow("code outside the table") << "OpenDrawer" << "" << "y" << "01" << "n" << false;
}

void TestSupervisorAudit::accountsByCodeAndFlags()
{
    QFETCH(QString, code);
    QFETCH(QString, flag);
    QFETCH(QString, value);
    QFETCH(QString, hotel);
    QFETCH(QString, isStop);
    QFETCH(bool, granted);
    // A fresh number per row, so accounts from earlier rows never match.
    const QString sn = nextSn();
    QHash<QString, QString> flags;
    // With no flag the account is made with no flag column set.
    if (!flag.isEmpty())
        flags.insert(flag, value);
    // addAccount returns the account's OpLsh, used to recognise it in results and in the pick
    // list.
    const QString opLsh = addAccount(db(), sn, QStringLiteral("主管") + sn, QStringLiteral("CARD") + sn,
                                     QStringLiteral("pw1"), flags, hotel, isStop);
    SupervisorAudit audit = supervisorAudit(*m_ws->ctx, code);

    // First path: employee number with the right password.
    const auto byPassword = audit.checkCard(sn, QStringLiteral("pw1"));
    QCOMPARE(byPassword.step == Step::Authorised, granted);
    if (granted)
        QCOMPARE(byPassword.account->value(QStringLiteral("OpLsh")).toString(), opLsh);
    else
        QCOMPARE(byPassword.message(), QStringLiteral("密码不正确或该卡没有该操作权限!"));

    // Second path: the card alone with no password, which must agree with the first.
    const auto byCard = audit.checkCard(QStringLiteral("CARD") + sn, QString());
    QCOMPARE(byCard.step == Step::Authorised, granted);

    // The pick list must hold the account exactly when it may authorise.
    bool listed = false;
    for (const QSqlRecord &r : audit.accounts()) {
        listed = listed || r.value(QStringLiteral("OpLsh")).toString() == opLsh;
        QVERIFY2(r.indexOf(QStringLiteral("Password")) < 0, "the pick list never holds passwords");
    }
    QCOMPARE(listed, granted);
}

void TestSupervisorAudit::cardAloneAuthorises()
{
    addAccount(db(), QStringLiteral("C01"), QStringLiteral("李主管"), QStringLiteral("88001"), QStringLiteral("9999"),
               {{QStringLiteral("isChangeTime"), QStringLiteral("y")}});
    SupervisorAudit audit = supervisorAudit(*m_ws->ctx, QStringLiteral("ChangeTime"));
    // The card number is trimmed before the lookup.
    const auto check = audit.checkCard(QStringLiteral(" 88001 "), QString());
    QCOMPARE(check.step, Step::Authorised);
    QCOMPARE(check.account->value(QStringLiteral("EmployeName")).toString(), QStringLiteral("李主管"));
    // The authorising record carries no Password column.
    QVERIFY(check.account->indexOf(QStringLiteral("Password")) < 0);
    // The card with its password works as well; with a wrong one it does not.
    QCOMPARE(audit.checkCard(QStringLiteral("88001"), QStringLiteral("9999")).step, Step::Authorised);
    QCOMPARE(audit.checkCard(QStringLiteral("88001"), QStringLiteral("1111")).step, Step::NoMatch);
    // A blank number is caught before any lookup, whatever the password.
    QCOMPARE(audit.checkCard(QStringLiteral("  "), QStringLiteral("9999")).step, Step::EmptyNumber);
    QCOMPARE(audit.checkCard(QString(), QString()).message(), QStringLiteral("工号卡号不能为空!"));
}

void TestSupervisorAudit::numberNeedsThePassword()
{
    addAccount(db(), QStringLiteral("N01"), QStringLiteral("王主管"), QStringLiteral("88002"), QStringLiteral("abc123"),
               {{QStringLiteral("isChangeTime"), QStringLiteral("y")}});
    SupervisorAudit audit = supervisorAudit(*m_ws->ctx, QStringLiteral("ChangeTime"));
    QCOMPARE(audit.checkCard(QStringLiteral("N01"), QStringLiteral("abc123")).step, Step::Authorised);
    // The number matches, but a number alone is never enough.
    const auto noPassword = audit.checkCard(QStringLiteral("N01"), QString());
    QCOMPARE(noPassword.step, Step::NeedPassword);
    QCOMPARE(noPassword.message(), QStringLiteral("密码不正确,请输入密码!"));
    QCOMPARE(audit.checkCard(QStringLiteral("N01"), QStringLiteral("abc124")).step, Step::NoMatch);
    // An unknown number without password is NoMatch, not NeedPassword.
    QCOMPARE(audit.checkCard(QStringLiteral("nobody"), QString()).step, Step::NoMatch);
    // Employee numbers match without regard to case, as the stored codes do.
    QCOMPARE(audit.checkCard(QStringLiteral("n01"), QStringLiteral("abc123")).step, Step::Authorised);
}

void TestSupervisorAudit::emptyPasswordNeverAuthorisesByNumber()
{
    // No card and an empty stored password.
    addAccount(db(), QStringLiteral("E01"), QStringLiteral("空密码"), QString(), QString(),
               {{QStringLiteral("isChangeTime"), QStringLiteral("y")}});
    SupervisorAudit audit = supervisorAudit(*m_ws->ctx, QStringLiteral("ChangeTime"));
    // Even an empty stored password does not let a bare number through.
    QCOMPARE(audit.checkCard(QStringLiteral("E01"), QString()).step, Step::NeedPassword);
    QCOMPARE(audit.checkCard(QStringLiteral("E01"), QStringLiteral("anything")).step, Step::NoMatch);
    // Enter in the number field moves on to the password field instead.
    QCOMPARE(audit.enterInNumber(QStringLiteral("E01"), QString()).step, Step::FocusPassword);
    // An empty audit card number is no card.
    QCOMPARE(audit.checkCard(QStringLiteral("''"), QString()).step, Step::NoMatch);
}

void TestSupervisorAudit::passwordsCompareExactly()
{
    addAccount(db(), QStringLiteral("P01"), QStringLiteral("赵主管"), QString(), QStringLiteral("Secret"),
               {{QStringLiteral("isChangeTime"), QStringLiteral("y")}});
    SupervisorAudit audit = supervisorAudit(*m_ws->ctx, QStringLiteral("ChangeTime"));
    QCOMPARE(audit.checkCard(QStringLiteral("P01"), QStringLiteral("Secret")).step, Step::Authorised);
    // Passwords compare case-sensitively, unlike employee numbers.
    QCOMPARE(audit.checkCard(QStringLiteral("P01"), QStringLiteral("secret")).step, Step::NoMatch);
    // A typed value is never part of the statement.
    QCOMPARE(audit.checkCard(QStringLiteral("P01' OR '1'='1"), QStringLiteral("x' OR '1'='1")).step, Step::NoMatch);
}

void TestSupervisorAudit::enterInNumberField_data()
{
    // number and password are what the fields hold when Enter is pressed in the number field; step
    // is the expected reaction.
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("password");
    // Steps travel as int so the data table needs no metatype for the enum.
    QTest::addColumn<int>("step");
    QTest::newRow("swiped card") << "77001" << "" << int(Step::Authorised);
    QTest::newRow("employee number") << "R01" << "" << int(Step::FocusPassword);
    QTest::newRow("unknown") << "zz9" << "" << int(Step::Nothing);
    // With a password already typed, Enter on a card number moves to the password rather than
    // authorising.
    QTest::newRow("password already typed") << "77001" << "pw" << int(Step::FocusPassword);
}

void TestSupervisorAudit::enterInNumberField()
{
    QFETCH(QString, number);
    QFETCH(QString, password);
    QFETCH(int, step);
    // The account is added by the first row only, since the database survives between rows.
    if (!db().scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_Account WHERE EmployeSN = 'R01'")).toInt())
        addAccount(db(), QStringLiteral("R01"), QStringLiteral("钱主管"), QStringLiteral("77001"), QStringLiteral("pw"),
                   {{QStringLiteral("isZhongFang"), QStringLiteral("y")}});
    // PaiZhong needs isZhongFang, which R01 holds.
    SupervisorAudit audit = supervisorAudit(*m_ws->ctx, QStringLiteral("PaiZhong"));
    QCOMPARE(int(audit.enterInNumber(number, password).step), step);
}

// The typed text is the employee number of one account and the card of
// another: whichever account authorises gives its name and its results.
void TestSupervisorAudit::oneAccountGivesNameAndResults()
{
    // The last argument is the account's rate, 0.8 here and 0.6 below; "66000" is the employee
    // number of the first account and the card of the second.
    addAccount(db(), QStringLiteral("66000"), QStringLiteral("甲"), QString(), QStringLiteral("pa"),
               {{QStringLiteral("isAgioAudit"), QStringLiteral("y")}}, QStringLiteral("01"), QStringLiteral("n"), 0.8);
    addAccount(db(), QStringLiteral("B02"), QStringLiteral("乙"), QStringLiteral("66000"), QStringLiteral("pb"),
               {{QStringLiteral("isAgioAudit"), QStringLiteral("y")}}, QStringLiteral("01"), QStringLiteral("n"), 0.6);
    SupervisorAudit audit = supervisorAudit(*m_ws->ctx, QStringLiteral("AgioRate"));
    // Questions answered by script; AgioRate asks none.
    ScriptedQuestions q;

    const auto byPassword = audit.checkCard(QStringLiteral("66000"), QStringLiteral("pa"));
    QCOMPARE(byPassword.step, Step::Authorised);
    // With a password, "66000" is taken as an employee number, so its first account authorises.
    AuditOutcome out = audit.authorise(*byPassword.account, SupervisorAudit::Dialog::Card, q, 0);
    QCOMPARE(out.AuditorName, QStringLiteral("甲"));
    QCOMPARE(out.AuditResult, QStringLiteral("甲"));
    // For AgioRate the result is the name and the rate is the account's own value.
    QCOMPARE(out.AuditAgioRate, 0.8);

    // Without a password "66000" is taken as a card, so the card's owner authorises.
    const auto byCard = audit.checkCard(QStringLiteral("66000"), QString());
    QCOMPARE(byCard.step, Step::Authorised);
    out = audit.authorise(*byCard.account, SupervisorAudit::Dialog::Card, q, 0);
    QCOMPARE(out.AuditorName, QStringLiteral("乙"));
    QCOMPARE(out.AuditResult, QStringLiteral("乙"));
    QCOMPARE(out.AuditAgioRate, 0.6);
    // auditorSN comes from the same account as the name.
    QCOMPARE(out.auditorSN, QStringLiteral("B02"));
}

void TestSupervisorAudit::resultsByCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("dialog");
    QTest::addColumn<double>("agioIn");
    QTest::addColumn<QString>("result");
    QTest::addColumn<double>("agioOut");
    // asked lists the questions put, joined by commas; empty when none was asked.
    QTest::addColumn<QString>("asked");
    // The dialog kind matters only for the amount codes: the card keeps the amount passed in, the
    // pick list asks for one.
    const int card = int(SupervisorAudit::Dialog::Card);
    const int pick = int(SupervisorAudit::Dialog::PickList);
    // Codes with nothing to report give "y" and rate 0.
    QTest::newRow("ScreenSet") << "ScreenSet" << card << 0.0 << "y" << 0.0 << "";
    QTest::newRow("ChangeTime") << "ChangeTime" << card << 0.0 << "y" << 0.0 << "";
    QTest::newRow("ChangeNumber") << "ChangeNumber" << pick << 0.0 << "y" << 0.0 << "";
    QTest::newRow("ChangeWaiter") << "ChangeWaiter" << card << 0.0 << "y" << 0.0 << "";
    QTest::newRow("ChangeBanCi") << "ChangeBanCi" << card << 0.0 << "y" << 0.0 << "";
    QTest::newRow("ReCheckout") << "ReCheckout" << pick << 0.0 << "y" << 0.0 << "";
    QTest::newRow("SubToAgio") << "SubToAgio" << card << 0.0 << "y" << 0.0 << "";
    QTest::newRow("CardAudit") << "CardAudit" << card << 0.0 << "y" << 0.0 << "";
    // PaiZhong answers with the auditor's employee number.
    QTest::newRow("PaiZhong gives the number") << "PaiZhong" << card << 0.0 << "S01" << 0.0 << "";
    // AgioRate gives the name and the account's rate, 0.75.
    QTest::newRow("AgioRate gives name and limit") << "AgioRate" << pick << 0.0 << "孙经理" << 0.75 << "";
    // Through the card dialog the amount passed in, 128.5, comes back unchanged and nothing is
    // asked.
    QTest::newRow("GuaZhang card keeps the amount") << "GuaZhang" << card << 128.5 << "y" << 128.5 << "";
    // Through the pick list the amount is asked, showing 128.5 as "128.50"; the scripted answer
    // "100" becomes both result and rate.
    QTest::newRow("QianDan pick asks the amount") << "QianDan" << pick << 128.5 << "100" << 100.0 << "amount:128.50";
    QTest::newRow("JinLiCan pick asks the amount") << "JinLiCan" << pick << 0.0 << "100" << 100.0 << "amount:0.00";
    QTest::newRow("PaoDan card") << "PaoDan" << card << 60.0 << "y" << 60.0 << "";
}

void TestSupervisorAudit::resultsByCode()
{
    QFETCH(QString, code);
    QFETCH(int, dialog);
    QFETCH(double, agioIn);
    QFETCH(QString, result);
    QFETCH(double, agioOut);
    QFETCH(QString, asked);
    // One account holding every flag, made by the first row only.
    if (!db().scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_Account WHERE EmployeSN = 'S01'")).toInt()) {
        QHash<QString, QString> all;
        for (const char *f : {"isChangeTime", "XdhChangeItemNumber", "isNorAudit", "isKeyAudit", "isZhongFang",
                              "isAgioAudit", "isGiveItemAudit", "isChangBanCiAudit", "ReCheckout", "SubToAgio",
                              "isCardTimesAuit"})
            all.insert(QString::fromLatin1(f), QStringLiteral("y"));
        // 0.75 is the rate AgioRate must report.
        addAccount(db(), QStringLiteral("S01"), QStringLiteral("孙经理"), QStringLiteral("55001"), QStringLiteral("pw"),
                   all, QStringLiteral("01"), QStringLiteral("n"), 0.75);
    }
    SupervisorAudit audit = supervisorAudit(*m_ws->ctx, code);
    const auto check = audit.checkCard(QStringLiteral("S01"), QStringLiteral("pw"));
    QCOMPARE(check.step, Step::Authorised);
    ScriptedQuestions q;
    // The scripted answer to any amount question: text "100" and value 100.
    q.amountText = QStringLiteral("100");
    q.amountValue = 100;
    const AuditOutcome out = audit.authorise(*check.account, SupervisorAudit::Dialog(dialog), q, agioIn);
    QCOMPARE(out.AuditorName, QStringLiteral("孙经理"));
    QCOMPARE(out.AuditResult, result);
    QCOMPARE(out.AuditAgioRate, agioOut);
    QCOMPARE(q.asked.join(QLatin1Char(',')), asked);
    // Every row ends in a grant, whatever the result text.
    QVERIFY(out.granted());
}

void TestSupervisorAudit::reasonRules_data()
{
    // setting is the configuration entry written before the check, value what it gets; abandon
    // makes the scripted reason answer "n".
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("abandon");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("asked");
    // The cancel reason is asked and the scripted answer becomes the result.
    QTest::newRow("ItemCancel asks") << "ItemCancel" << "isItemCancelAudit" << "y" << false << "客人不要了" << "cancel";
    // With the setting off, no question is put and a fixed text becomes the result.
    QTest::newRow("ItemCancel no reason") << "ItemCancel" << "isItemCancelAudit" << "n" << false << "没说明原因" << "";
    // An abandoned reason gives "n".
    QTest::newRow("ItemCancel abandoned") << "ItemCancel" << "isItemCancelAudit" << "y" << true << "n" << "cancel";
    QTest::newRow("BillCancel asks") << "BillCancel" << "isAllCancelAudit" << "y" << false << "客人不要了" << "cancel";
    QTest::newRow("BillCancel no reason") << "BillCancel" << "isAllCancelAudit" << "n" << false << "没说明原因" << "";
    // Turning on the line setting does not make a bill cancel ask.
    QTest::newRow("BillCancel ignores the line setting") << "BillCancel" << "isItemCancelAudit" << "y" << false
                                                         << "没说明原因" << "";
    QTest::newRow("GiveItem asks") << "GiveItem" << "isGiveReason" << "y" << false << "老客户" << "give";
    QTest::newRow("GiveItem abandoned") << "GiveItem" << "isGiveReason" << "y" << true << "n" << "give";
    QTest::newRow("GiveItem no reason") << "GiveItem" << "isGiveReason" << "n" << false << "没说明原因" << "";
}

void TestSupervisorAudit::reasonRules()
{
    QFETCH(QString, code);
    QFETCH(QString, setting);
    QFETCH(QString, value);
    QFETCH(bool, abandon);
    QFETCH(QString, result);
    QFETCH(QString, asked);
    // Y01 holds the flags for both cancel codes and GiveItem, made once.
    if (!db().scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_Account WHERE EmployeSN = 'Y01'")).toInt())
        addAccount(db(), QStringLiteral("Y01"), QStringLiteral("周主管"), QString(), QStringLiteral("pw"),
                   {{QStringLiteral("isNorAudit"), QStringLiteral("y")}, {QStringLiteral("isGiveItemAudit"), QStringLiteral("y")}});
    // Only this row's setting changes; init has reset all three to "n".
    m_ws->ctx->Mz_Dm->qrySys_config.setValue(setting, value);
    SupervisorAudit audit = supervisorAudit(*m_ws->ctx, code);
    const auto check = audit.checkCard(QStringLiteral("Y01"), QStringLiteral("pw"));
    QCOMPARE(check.step, Step::Authorised);
    ScriptedQuestions q;
    if (abandon)
        q.cancelAnswer = q.giveAnswer = QStringLiteral("n");
    const AuditOutcome out = audit.authorise(*check.account, SupervisorAudit::Dialog::Card, q, 0);
    QCOMPARE(out.AuditResult, result);
    QCOMPARE(q.asked.join(QLatin1Char(',')), asked);
    // An abandoned reason leaves the name but is no authorisation.
    QCOMPARE(out.AuditorName, QStringLiteral("周主管"));
    QCOMPARE(out.granted(), !abandon);
}

void TestSupervisorAudit::screenSetReplacesTheOperator()
{
    addAccount(db(), QStringLiteral("L01"), QStringLiteral("吴店长"), QStringLiteral("44001"), QStringLiteral("pw"));
    // Before the change the cashier from init is the operator.
    QCOMPARE(m_ws->ctx->session.employeName(), QStringLiteral("收银员"));
    SupervisorAudit audit = supervisorAudit(*m_ws->ctx, QStringLiteral("ScreenSet"));
    const auto check = audit.checkCard(QStringLiteral("44001"), QString());
    QCOMPARE(check.step, Step::Authorised);
    // becomeOperator switches the session to the authorising account.
    audit.becomeOperator(*check.account);
    QCOMPARE(m_ws->ctx->session.employeSN(), QStringLiteral("L01"));
    QCOMPARE(m_ws->ctx->session.employeName(), QStringLiteral("吴店长"));
    // The hotel details come from the account's store, "01".
    QCOMPARE(m_ws->ctx->session.hotelName(), QStringLiteral("沐足养生会所"));
    QCOMPARE(m_ws->ctx->session.text(QStringLiteral("HotelHpCode")),
             db().scalar(QStringLiteral("SELECT HotelHpCode FROM HR_Corp WHERE HotelID = '01'")).toString());
}

void TestSupervisorAudit::cardDialogKeepsFocusAndUnlocks()
{
    // No card and password "2468", so the number path needs the password.
    addAccount(db(), QStringLiteral("D01"), QStringLiteral("郑店长"), QString(), QStringLiteral("2468"));
    TFrmSys_CardAuditLogin dlg(*m_ws->ctx);
    dlg.AuditCode = QStringLiteral("ScreenSet");
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // The number field has the focus on opening.
    QVERIFY(dlg.EdtCardNo->hasFocus());
    QTest::keyClicks(dlg.EdtCardNo, QStringLiteral("D0"));
    // Pad key "btn1" appends its digit to the focused field.
    QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("btn1")), Qt::LeftButton);
    QVERIFY2(dlg.EdtCardNo->hasFocus(), "a pad key never takes the focus");
    QCOMPARE(dlg.EdtCardNo->text(), QStringLiteral("D01"));
    // The number field hides its text.
    QCOMPARE(dlg.EdtCardNo->echoMode(), QLineEdit::Password);
    // Enter in the number field of an account with a password goes on to the password.
    QTest::keyClick(dlg.EdtCardNo, Qt::Key_Return);
    QVERIFY(dlg.EdtPassWord->hasFocus());
    // Pad keys now go to the focused password field; the number field is untouched.
    for (const char *d : {"2", "4", "6", "8"})
        QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("btn") + QLatin1String(d)), Qt::LeftButton);
    QCOMPARE(dlg.EdtPassWord->text(), QStringLiteral("2468"));
    QCOMPARE(dlg.EdtCardNo->text(), QStringLiteral("D01"));
    // Enter in the password field checks the account and accepts.
    QTest::keyClick(dlg.EdtPassWord, Qt::Key_Return);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.AuditResult, QStringLiteral("y"));
    QCOMPARE(dlg.AuditorName, QStringLiteral("郑店长"));
    // For ScreenSet the dialog also makes D01 the operator.
    QCOMPARE(m_ws->ctx->session.employeSN(), QStringLiteral("D01"));
    // Success shows no message.
    QVERIFY(m_ws->prompter.shown.isEmpty());
}

void TestSupervisorAudit::cardDialogMessages()
{
    addAccount(db(), QStringLiteral("M01"), QStringLiteral("冯主管"), QString(), QStringLiteral("pw"),
               {{QStringLiteral("isChangeTime"), QStringLiteral("y")}});
    TFrmSys_CardAuditLogin dlg(*m_ws->ctx);
    dlg.AuditCode = QStringLiteral("ChangeTime");
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // An empty number first.
    dlg.btnOkClick();
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("工号卡号不能为空!"));
    QVERIFY(dlg.EdtCardNo->hasFocus());
    // Next the number alone, without password.
    dlg.EdtCardNo->setText(QStringLiteral("M01"));
    dlg.btnOkClick();
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("密码不正确,请输入密码!"));
    QVERIFY(dlg.EdtPassWord->hasFocus());
    // A wrong password sends the focus back to the number field.
    dlg.EdtPassWord->setText(QStringLiteral("wrong"));
    dlg.btnOkClick();
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("密码不正确或该卡没有该操作权限!"));
    QVERIFY(dlg.EdtCardNo->hasFocus());
    QCOMPARE(m_ws->prompter.shown.first().title, QStringLiteral("提示"));
    QVERIFY(dlg.isVisible());
    // While the dialog is open AuditResult stays empty; "n" appears only on leaving.
    QVERIFY(dlg.AuditResult.isEmpty());
    // Esc does nothing in this dialog.
    QTest::keyClick(dlg.EdtCardNo, Qt::Key_Escape);
    QVERIFY(dlg.isVisible());
    // The pad can be switched off; the keyboard still works.
    IniFile(iniPath()).write(QStringLiteral("Report"), QStringLiteral("isNotInputLoginCode"), QStringLiteral("y"));
    TFrmSys_CardAuditLogin second(*m_ws->ctx);
    second.AuditCode = QStringLiteral("ChangeTime");
    second.show();
    QVERIFY(!second.btnInputControl->isEnabled());
    // The ini file outlives this test, so the setting is put back.
    IniFile(iniPath()).write(QStringLiteral("Report"), QStringLiteral("isNotInputLoginCode"), QStringLiteral("n"));
}

void TestSupervisorAudit::cardDialogLeftGivesNothing()
{
    const QString before = m_ws->ctx->session.employeSN();
    TFrmSys_CardAuditLogin dlg(*m_ws->ctx);
    dlg.AuditCode = QStringLiteral("ScreenSet");
    // A preset rate, to show that leaving clears it.
    dlg.AuditAgioRate = 50;
    dlg.show();
    // The cashier's own number, typed but never checked.
    dlg.EdtCardNo->setText(QStringLiteral("001"));
    QTest::mouseClick(dlg.BtnExit, Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(dlg.AuditResult, QStringLiteral("n"));
    QCOMPARE(dlg.AuditAgioRate, 0.0);
    QVERIFY(dlg.AuditorName.isEmpty());
    // Leaving a ScreenSet dialog leaves the operator alone.
    QCOMPARE(m_ws->ctx->session.employeSN(), before);
}

void TestSupervisorAudit::pickListOutputsAndLogRow()
{
    addAccount(db(), QStringLiteral("K01"), QStringLiteral("陈领班"), QString(), QStringLiteral("pw"),
               {{QStringLiteral("isZhongFang"), QStringLiteral("y")}});
    // K02 has no password: the pick list needs none.
    addAccount(db(), QStringLiteral("K02"), QStringLiteral("褚领班"), QString(), QString(),
               {{QStringLiteral("isZhongFang"), QStringLiteral("y")}});
    const int before = logRows();
    TFrmSys_ChoiceKeyOperator dlg(*m_ws->ctx);
    ScriptedQuestions q;
    dlg.setQuestions(&q);
    dlg.AuditCode = QStringLiteral("PaiZhong");
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QStringList listed;
    for (int r = 0; r < dlg.GridAuditor->model()->rowCount(); ++r)
        listed << dlg.GridAuditor->model()->index(r, 0).data().toString();
    QVERIFY(listed.contains(QStringLiteral("K01")));
    QVERIFY(listed.contains(QStringLiteral("K02")));
    QVERIFY(!listed.contains(QStringLiteral("002"))); // the cashier holds no flag
    QCOMPARE(dlg.GridAuditor->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("工号"));
    const int k02 = int(listed.indexOf(QStringLiteral("K02")));
    const int last = dlg.GridAuditor->model()->rowCount() - 1;
    // The grid opens on row 0.
    QCOMPARE(dlg.GridAuditor->currentIndex().row(), 0);
    // btnArrDown lowers the row index and stops at 0.
    QTest::mouseClick(dlg.btnArrDown, Qt::LeftButton); // before the first row: nothing
    QCOMPARE(dlg.GridAuditor->currentIndex().row(), 0);
    for (int i = 0; i < last + 1; ++i)
        QTest::mouseClick(dlg.btnArrUp, Qt::LeftButton); // the last press is past the end: nothing
    QCOMPARE(dlg.GridAuditor->currentIndex().row(), last);
    for (int i = last; i > k02; --i)
        QTest::mouseClick(dlg.btnArrDown, Qt::LeftButton);
    QCOMPARE(dlg.GridAuditor->currentIndex().row(), k02);
    // Enter in the grid accepts the current row.
    QTest::keyClick(dlg.GridAuditor, Qt::Key_Return);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.AuditorName, QStringLiteral("褚领班"));
    // For PaiZhong the result is the employee number.
    QCOMPARE(dlg.AuditResult, QStringLiteral("K02"));
    // Each grant through the pick list writes one log row.
    QCOMPARE(logRows(), before + 1);
    const auto log = db().row(QStringLiteral("SELECT OpTypeID, OpMemo, OpReason, Operator, CurPosName FROM Sys_OperateLog "
                                             "ORDER BY LogID DESC LIMIT 1"));
    QCOMPARE(log->value(0).toString(), QStringLiteral("SH"));
    QVERIFY(log->value(1).toString().contains(QStringLiteral("PaiZhong")));
    QVERIFY(log->value(1).toString().contains(QStringLiteral("K02 褚领班")));
    QCOMPARE(log->value(2).toString(), QStringLiteral("K02"));
    // Operator is the cashier's name, not the auditor's.
    QCOMPARE(log->value(3).toString(), QStringLiteral("收银员"));
    QCOMPARE(log->value(4).toString(), m_ws->ctx->curPosName);
}

void TestSupervisorAudit::pickListOnAccountAsksTheAmount()
{
    addAccount(db(), QStringLiteral("G01"), QStringLiteral("卫经理"), QString(), QStringLiteral("pw"),
               {{QStringLiteral("isKeyAudit"), QStringLiteral("y")}});
    for (const bool abandon : {false, true}) {
        const int before = logRows();
        TFrmSys_ChoiceKeyOperator dlg(*m_ws->ctx);
        ScriptedQuestions q;
        // "n" abandons the amount question.
        q.amountText = abandon ? QStringLiteral("n") : QStringLiteral("88.5");
        q.amountValue = abandon ? 0 : 88.5;
        dlg.setQuestions(&q);
        dlg.AuditCode = QStringLiteral("GuaZhang");
        // The amount question shows this rate as "120.00".
        dlg.AuditAgioRate = 120;
        dlg.show();
        for (int r = 0; r < dlg.GridAuditor->model()->rowCount(); ++r)
            if (dlg.GridAuditor->model()->index(r, 0).data().toString() == QLatin1String("G01"))
                dlg.GridAuditor->selectRow(r);
        dlg.btnOkClick();
        QCOMPARE(q.asked, QStringList{QStringLiteral("amount:120.00")});
        QCOMPARE(dlg.AuditorName, QStringLiteral("卫经理"));
        // The typed amount is the result and its value the rate; abandoning gives "n" and 0.
        QCOMPARE(dlg.AuditResult, abandon ? QStringLiteral("n") : QStringLiteral("88.5"));
        QCOMPARE(dlg.AuditAgioRate, abandon ? 0.0 : 88.5);
        // An abandoned amount writes no log row.
        QCOMPARE(logRows(), before + (abandon ? 0 : 1));
    }
}

void TestSupervisorAudit::pickListAbandoned()
{
    const int before = logRows();
    TFrmSys_ChoiceKeyOperator dlg(*m_ws->ctx);
    dlg.AuditCode = QStringLiteral("ChangeTime");
    // A preset rate, to show that Esc clears it.
    dlg.AuditAgioRate = 9;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTest::keyClick(dlg.GridAuditor, Qt::Key_Escape);
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(dlg.AuditResult, QStringLiteral("n"));
    QCOMPARE(dlg.AuditAgioRate, 0.0);
    QVERIFY(dlg.AuditorName.isEmpty());
    // Abandoning writes no log row.
    QCOMPARE(logRows(), before);
}

void TestSupervisorAudit::dialogChoiceFollowsThisComputer()
{
    auto &local = m_ws->ctx->Mz_Dm->qrySys_LocalConfig;
    local.setValue(QStringLiteral("KeyOperatorAuditMode"), QStringLiteral("0"));
    QCOMPARE(auditDialogForThisComputer(*m_ws->ctx), SupervisorAudit::Dialog::Card);
    local.setValue(QStringLiteral("KeyOperatorAuditMode"), QStringLiteral("1"));
    QCOMPARE(auditDialogForThisComputer(*m_ws->ctx), SupervisorAudit::Dialog::PickList);
    // An empty mode falls back to the card dialog, as "0" does.
    local.setValue(QStringLiteral("KeyOperatorAuditMode"), QString());
    QCOMPARE(auditDialogForThisComputer(*m_ws->ctx), SupervisorAudit::Dialog::Card);
}

QTEST_MAIN(TestSupervisorAudit)
#include "tst_supervisoraudit.moc"
