// The login dialog and its rules, driven offscreen on the sample store.
#include "core/BanCiLogin.h"
#include "core/ui/CodeEdMlt.h"
#include "core/Environment.h"
#include "core/IniFile.h"
#include "core/PasswordHash.h"
#include "core/RightNumbers.h"
#include "core/Rights.h"
#include "tests/fixtures/SampleStore.h"
#include "core/Startup.h"
#include "core/ui/SelDialog.h"
#include "core/ui/UntBanCiLogo.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace lumba;
using namespace lumba::test;

namespace {

// Text of the message shown for a counted wrong login; tests count how often it appears to tell
// counted tries from tries that cost nothing.
const QString kWrong = QStringLiteral("卡号或密码不正确,请重输!");
// Message shown when no listed shift is chosen; tries that end with it leave LoginTriesLeft
// unchanged.
const QString kNoShift = QStringLiteral("请选择班次!");

// The login of one workstation, shown and active.
struct Login
{
    // The dialog is built over the workstation's context and must be the active window before any
    // key is sent, because QTest key events go to the focus widget of the active window.
    explicit Login(Workstation &ws) : ws(ws)
    {
        dlg = std::make_unique<TFrmBanCiLogo>(*ws.ctx);
        // Keeps Qt from deleting the dialog when it closes, since the unique_ptr owns it and
        // accepted() and rejected() still read result() after the dialog has hidden.
        dlg->setAttribute(Qt::WA_DeleteOnClose, false);
        dlg->show();
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        QCOMPARE(dlg->focusWidget(), dlg->EdtCardNo);
    }

    // Gives the field the focus, empties it, then types character by character so the field's own
    // key handling runs as it would for a user.
    void type(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        field->clear();
        QTest::keyClicks(field, text);
    }
    // Sends Return to the given field; what the dialog does depends on which field gets it, as
    // goodLogin and cardSwipe show.
    void enter(QWidget *field) { QTest::keyClick(field, Qt::Key_Return); }
    // Looks up a keypad button by its caption; returns nullptr when no button has that caption.
    QPushButton *key(const QString &caption) const
    {
        for (QPushButton *b : dlg->keypadButtons)
            if (b->text() == caption)
                return b;
        return nullptr;
    }
    // Clicks with the mouse; keypad buttons take no focus (see keypad), so their input goes to the
    // field that was focused before the click.
    void press(const QString &caption) { QTest::mouseClick(key(caption), Qt::LeftButton); }
    // Number and password typed, then "确定".
    void attempt(const QString &number, const QString &password)
    {
        type(dlg->EdtCardNo, number);
        type(dlg->EdtPassWord, password);
        press(QStringLiteral("确定"));
    }
    // Both checks need the dialog hidden, because result() of a dialog still open is Rejected too
    // and would make rejected() true too early.
    bool accepted() const { return !dlg->isVisible() && dlg->result() == QDialog::Accepted; }
    bool rejected() const { return !dlg->isVisible() && dlg->result() == QDialog::Rejected; }
    // Counts exact matches among all texts the prompter has shown on this workstation since it was
    // made.
    int messages(const QString &text) const { return int(ws.prompter.texts().count(text)); }

    // Must outlive the Login; its prompter and clock are read by the helpers above.
    Workstation &ws;
    std::unique_ptr<TFrmBanCiLogo> dlg;
};

// The dialog writes the chosen shift name under Report/BanCiName on a successful login; tests read
// it back, and an empty value means nothing was written.
QString iniShift()
{
    return IniFile(iniPath()).read(QStringLiteral("Report"), QStringLiteral("BanCiName"));
}

} // namespace

class TestLogin : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init before every test function, and before each data row of a data-driven one.
    void init() { LUMBA_REQUIRE_DB(); }
    void shiftMatching_data();
    void shiftMatching();
    void shiftPreselectedInTheDialog_data();
    void shiftPreselectedInTheDialog();
    void goodLogin();
    void threeTriesEndTheRun();
    void triesThatDoNotCount();
    void cardSwipe();
    void cardSwipeWithoutShift();
    void refusedAccounts_data();
    void refusedAccounts();
    void passwordsAreHashed();
    void storedHashesKeepVerifying_data();
    void storedHashesKeepVerifying();
    void refusalsTakeOneHash_data();
    void refusalsTakeOneHash();
    void operatorWithoutRights();
    void keypad();
    void keypadReplacesTheWrongPassword();
    void keypadDisabledByIni();
    void exitAndEscape();
    void titleAndLogo();
    void startupWithLogin_data();
    void startupWithLogin();
};

// Rows pin the rule for a shift span: the start is inside and the end is not; when the end is
// earlier than the start the span wraps past midnight, so 22:00-06:00 holds 23:30, 00:00 and 05:59
// but not 06:00; equal start and end hold no time at all.
void TestLogin::shiftMatching_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("time");
    QTest::addColumn<bool>("inside");
    QTest::newRow("day: start included") << "08:00" << "16:00" << "08:00" << true;
    QTest::newRow("day: inside") << "08:00" << "16:00" << "12:34" << true;
    QTest::newRow("day: end excluded") << "08:00" << "16:00" << "16:00" << false;
    QTest::newRow("day: before") << "08:00" << "16:00" << "07:59" << false;
    QTest::newRow("night: 23:30") << "22:00" << "06:00" << "23:30" << true;
    QTest::newRow("night: start") << "22:00" << "06:00" << "22:00" << true;
    QTest::newRow("night: midnight") << "22:00" << "06:00" << "00:00" << true;
    QTest::newRow("night: 05:59") << "22:00" << "06:00" << "05:59" << true;
    QTest::newRow("night: 06:00") << "22:00" << "06:00" << "06:00" << false;
    QTest::newRow("night: afternoon") << "22:00" << "06:00" << "15:00" << false;
    QTest::newRow("equal start and end") << "08:00" << "08:00" << "08:00" << false;
    QTest::newRow("equal, other time") << "08:00" << "08:00" << "12:00" << false;
}

void TestLogin::shiftMatching()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, time);
    QFETCH(bool, inside);
    // The shift is built from a name, a start and an end, and the time is passed as text in the
    // same HH:mm form.
    QCOMPARE(ShiftContains({QStringLiteral("X"), start, end}, time), inside);
}

void TestLogin::shiftPreselectedInTheDialog_data()
{
    // The sample store has 早班 06:00-14:00, 中班 14:00-22:00, 晚班 22:00-06:00.
    QTest::addColumn<QTime>("time");
    QTest::addColumn<bool>("extraShift");
    QTest::addColumn<QString>("shift");
    // 06:00 is the start of the morning shift, and the night shift excludes it as its end, so only
    // one shift matches.
    QTest::newRow("morning") << QTime(6, 0) << false << QStringLiteral("早班");
    // 14:00 ends 早班 and starts 中班; with the end excluded only 中班 matches.
    QTest::newRow("afternoon edge") << QTime(14, 0) << false << QStringLiteral("中班");
    QTest::newRow("night") << QTime(23, 30) << false << QStringLiteral("晚班");
    QTest::newRow("night after midnight") << QTime(5, 59) << false << QStringLiteral("晚班");
    // At 12:00 both 早班 and the inserted 午班 (11:00-13:00, ShowOrder 9) match, and the later one in
    // the list is preselected.
    QTest::newRow("last match wins") << QTime(12, 0) << true << QStringLiteral("午班");
    // At 09:00 only 早班 matches, so the extra shift changes nothing.
    QTest::newRow("earlier match before the extra") << QTime(9, 0) << true << QStringLiteral("早班");
}

void TestLogin::shiftPreselectedInTheDialog()
{
    QFETCH(QTime, time);
    QFETCH(bool, extraShift);
    QFETCH(QString, shift);
    TestDb t;
    Workstation ws(t);
    // The extra shift belongs to module 'SN' like the sample shifts, so it is listed and can be
    // chosen.
    if (extraShift)
        ws.db().exec(QStringLiteral("INSERT INTO Sys_BanCi (BanCiID, BanCiName, StartTime, EndTime, MokuanID, ShowOrder) "
                                    "VALUES ('X1', '午班', '11:00', '13:00', 'SN', 9)"));
    // Shifts of other modules are not offered.
    ws.db().exec(QStringLiteral("INSERT INTO Sys_BanCi (BanCiID, BanCiName, StartTime, EndTime, MokuanID, ShowOrder) "
                                "VALUES ('X2', '考勤班', '00:00', '23:59', 'KQ', 99)"));
    // A fixed date and time make the preselected shift the same on every run.
    ws.clock.set(QDateTime(QDate(2024, 3, 5), time));
    Login l(ws);
    QCOMPARE(l.dlg->EdtBanCiName->CodeText(), shift);
    // The 'KQ' shift covers nearly the whole day yet is not counted, so the list holds 3 rows, or
    // 4 with the extra shift.
    QCOMPARE(l.dlg->qryBanCi->recordCount(), extraShift ? 4 : 3);
}

void TestLogin::goodLogin()
{
    TestDb t;
    Workstation ws(t);
    // 15:00 lies in 中班 (14:00-22:00), which iniShift must return after the login.
    ws.clock.set(QDateTime(QDate(2024, 3, 5), QTime(15, 0)));
    Login l(ws);
    l.type(l.dlg->EdtCardNo, QStringLiteral("002"));
    l.enter(l.dlg->EdtCardNo); // no password yet: on to the password field, no try used
    QCOMPARE(l.dlg->focusWidget(), l.dlg->EdtPassWord);
    // The counter starts at 3, and moving to the password field did not lower it.
    QCOMPARE(l.dlg->LoginTriesLeft, 3);
    // No type() here, because the focus is already in the password field after the Enter above.
    QTest::keyClicks(l.dlg->EdtPassWord, QString::fromLatin1(kCashierPassword));
    l.enter(l.dlg->EdtPassWord);
    QVERIFY(l.accepted());
    // A successful login shows no message at all.
    QVERIFY(ws.prompter.shown.isEmpty());
    const OperatorSession &s = ws.ctx->session;
    QVERIFY(s.isLoggedIn());
    QCOMPARE(s.employeSN(), QStringLiteral("002"));
    QCOMPARE(s.employeName(), QStringLiteral("收银员"));
    QCOMPARE(s.hotelId(), QStringLiteral("01"));
    QCOMPARE(s.hotelName(), QStringLiteral("沐足养生会所"));
    QCOMPARE(s.text(QStringLiteral("HotelHpCode")), QStringLiteral("01"));
    // The operator number in the session must be the one stored on the account row.
    QCOMPARE(s.opLsh(), ws.db().scalar(QStringLiteral("SELECT OpLsh FROM Sys_Account WHERE EmployeSN = '002'")).toString());
    // The session keeps the whole row, so columns without their own accessor, such as AgioRate,
    // stay readable.
    QVERIFY(s.row().contains(QStringLiteral("AgioRate")));
    QCOMPARE(iniShift(), QStringLiteral("中班"));
}

void TestLogin::threeTriesEndTheRun()
{
    TestDb t;
    Workstation ws(t);
    Login l(ws);
    // First failure: the counter goes from 3 to 2, an information message with its title appears,
    // and the focus returns to the password field.
    l.attempt(QStringLiteral("002"), QStringLiteral("9999"));
    QCOMPARE(l.dlg->LoginTriesLeft, 2);
    QCOMPARE(ws.prompter.last(), kWrong);
    QCOMPARE(ws.prompter.shown.last().icon, Prompter::Icon::Information);
    QCOMPARE(ws.prompter.shown.last().title, QStringLiteral("提示"));
    QCOMPARE(l.dlg->focusWidget(), l.dlg->EdtPassWord);
    // An empty number is a try too.
    l.attempt(QString(), QStringLiteral("1234"));
    QCOMPARE(l.dlg->LoginTriesLeft, 1);
    QCOMPARE(l.messages(kWrong), 2);
    QVERIFY(l.dlg->isVisible());
    // The third failure ends the run without a message, even with the number typed afresh.
    l.attempt(QStringLiteral("002"), QStringLiteral("12345"));
    // The third failure closes the dialog as rejected; the message count stays at 2, so no third
    // message is shown.
    QVERIFY(l.rejected());
    QCOMPARE(l.messages(kWrong), 2);
    QVERIFY(!ws.ctx->session.isLoggedIn());
    // A failed run writes no shift to the ini file.
    QCOMPARE(iniShift(), QString());
}

void TestLogin::triesThatDoNotCount()
{
    TestDb t;
    Workstation ws(t);
    Login l(ws);
    // No shift chosen.
    l.dlg->EdtBanCiName->setCodeText(QString());
    l.attempt(QStringLiteral("002"), QStringLiteral("1234"));
    QCOMPARE(ws.prompter.last(), kNoShift);
    QCOMPARE(ws.prompter.shown.last().icon, Prompter::Icon::Information);
    QCOMPARE(l.dlg->LoginTriesLeft, 3);
    // A shift name that is not in the list is no shift either.
    l.dlg->EdtBanCiName->setFocus();
    // The shift field starts empty here, so it holds only "xyz", which matches no listed shift.
    QTest::keyClicks(l.dlg->EdtBanCiName, QStringLiteral("xyz"));
    l.press(QStringLiteral("确定"));
    QCOMPARE(ws.prompter.last(), kNoShift);
    QCOMPARE(l.dlg->LoginTriesLeft, 3);
    // A valid shift is restored so the following tries reach the account check.
    l.dlg->EdtBanCiName->setCodeText(QStringLiteral("早班"));
    // Enter in the number field with a wrong password only moves on.
    l.type(l.dlg->EdtPassWord, QStringLiteral("0000"));
    l.type(l.dlg->EdtCardNo, QStringLiteral("002"));
    l.enter(l.dlg->EdtCardNo);
    QCOMPARE(l.dlg->focusWidget(), l.dlg->EdtPassWord);
    QCOMPARE(l.dlg->LoginTriesLeft, 3);
    // A database failure is reported and not counted.
    ws.db().exec(QStringLiteral("ALTER TABLE Sys_Account RENAME TO Sys_Account_Away"));
    // Taken before the attempt so the check below proves exactly one new message.
    const int before = int(ws.prompter.shown.size());
    l.attempt(QStringLiteral("002"), QStringLiteral("1234"));
    QCOMPARE(ws.prompter.shown.size(), before + 1);
    QCOMPARE(ws.prompter.shown.last().icon, Prompter::Icon::Error);
    QCOMPARE(l.dlg->LoginTriesLeft, 3);
    QVERIFY(l.dlg->isVisible());
    // The table gets its name back so the last step can reach the accounts again.
    ws.db().exec(QStringLiteral("ALTER TABLE Sys_Account_Away RENAME TO Sys_Account"));
    // Enter in the number field with the right password already typed logs in.
    l.type(l.dlg->EdtPassWord, QStringLiteral("1234"));
    l.type(l.dlg->EdtCardNo, QStringLiteral("002"));
    l.enter(l.dlg->EdtCardNo);
    // Enter in the number field with the right password already typed logs in, and the shift
    // chosen above, 早班, is written to the ini file.
    QVERIFY(l.accepted());
    QCOMPARE(iniShift(), QStringLiteral("早班"));
}

void TestLogin::cardSwipe()
{
    TestDb t;
    Workstation ws(t);
    Login l(ws);
    // A card number in another case is not the card.
    l.type(l.dlg->EdtCardNo, QStringLiteral("k002"));
    l.enter(l.dlg->EdtCardNo);
    QCOMPARE(l.dlg->focusWidget(), l.dlg->EdtPassWord);
    QVERIFY(l.dlg->isVisible());
    // The reader types the number and Enter: in at once, no password involved.
    l.type(l.dlg->EdtCardNo, QStringLiteral("K002"));
    l.enter(l.dlg->EdtCardNo);
    QVERIFY(l.accepted());
    // A card login leaves the password field empty.
    QCOMPARE(l.dlg->EdtPassWord->text(), QString());
    QCOMPARE(ws.ctx->session.employeSN(), QStringLiteral("002"));
    QVERIFY(ws.prompter.shown.isEmpty());
}

void TestLogin::cardSwipeWithoutShift()
{
    TestDb t;
    Workstation ws(t);
    Login l(ws);
    // With no shift, even a valid card is stopped by the shift check first.
    l.dlg->EdtBanCiName->setCodeText(QString());
    l.type(l.dlg->EdtCardNo, QStringLiteral("K002"));
    l.enter(l.dlg->EdtCardNo);
    QCOMPARE(ws.prompter.last(), kNoShift);
    QVERIFY(l.dlg->isVisible());
    // No stored secret is copied into the password field.
    QCOMPARE(l.dlg->EdtPassWord->text(), QString());
    // Choosing the shift and OK then logs the card in.
    l.dlg->EdtBanCiName->setFocus();
    // Opens the choice list; it appears asynchronously, so the check below polls with QTRY until
    // it is visible.
    l.dlg->EdtBanCiName->DropDownClick();
    QTRY_VERIFY(l.dlg->EdtBanCiName->choiceList() && l.dlg->EdtBanCiName->choiceList()->isVisible());
    // Return on the list's grid takes its current row, which must be 早班.
    QTest::keyClick(l.dlg->EdtBanCiName->choiceList()->ChoiceDbGrid, Qt::Key_Return);
    QTRY_COMPARE(l.dlg->EdtBanCiName->CodeText(), QStringLiteral("早班"));
    // OK now uses the card number still in the number field with an empty password, which is a
    // card login.
    l.press(QStringLiteral("确定"));
    QVERIFY(l.accepted());
    QCOMPARE(ws.ctx->session.employeSN(), QStringLiteral("002"));
}

void TestLogin::refusedAccounts_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("password");
    // Each row must end in one counted refusal. The setup SQL, when given, changes the sample data
    // before the dialog opens.
    QTest::newRow("stopped account") << QStringLiteral("UPDATE Sys_Account SET isStop = 'y' WHERE EmployeSN = '002'")
                                     << QStringLiteral("002") << QStringLiteral("1234");
    QTest::newRow("stopped card") << QStringLiteral("UPDATE Sys_Account SET isStop = 'y' WHERE EmployeSN = '002'")
                                  << QStringLiteral("K002") << QString();
    // HotelID '99' leaves the account with no store row to join, and the refusal looks like any
    // wrong login.
    QTest::newRow("store without HR_Corp row") << QStringLiteral("UPDATE Sys_Account SET HotelID = '99' WHERE EmployeSN = '002'")
                                               << QStringLiteral("002") << QStringLiteral("1234");
    // Quotes in the password or the number must not change the query's result.
    QTest::newRow("injection as password") << QString() << QStringLiteral("002") << QStringLiteral("' or '1'='1");
    QTest::newRow("injection as number") << QString() << QStringLiteral("' or '1'='1") << QStringLiteral("' or '1'='1");
    // Password checks are case-sensitive.
    QTest::newRow("password in other case") << QString() << QStringLiteral("001") << QStringLiteral("ADMIN123");
    // A card number typed with another account's password is refused like a wrong password.
    QTest::newRow("card number with password of another") << QString() << QStringLiteral("K002") << QStringLiteral("admin123");
    QTest::newRow("employee number with password of another") << QString() << QStringLiteral("002") << QStringLiteral("admin123");
}

void TestLogin::refusedAccounts()
{
    QFETCH(QString, setup);
    QFETCH(QString, number);
    QFETCH(QString, password);
    TestDb t;
    Workstation ws(t);
    if (!setup.isEmpty())
        ws.db().exec(setup);
    Login l(ws);
    l.attempt(number, password);
    QCOMPARE(ws.prompter.texts(), QStringList{kWrong}); // a wrong login, one try used, no database error
    QCOMPARE(l.dlg->LoginTriesLeft, 2);
    QVERIFY(!ws.ctx->session.isLoggedIn());
    if (number == QLatin1String("K002") && setup.isEmpty())
        return; // a valid card swiped with Enter does log in
    // The Enter of a card reader does not let these in either, and uses no try.
    l.type(l.dlg->EdtCardNo, number);
    l.dlg->EdtPassWord->clear();
    l.enter(l.dlg->EdtCardNo);
    QVERIFY(l.dlg->isVisible());
    QCOMPARE(l.dlg->LoginTriesLeft, 2);
}

void TestLogin::passwordsAreHashed()
{
    TestDb t;
    Workstation ws(t);
    // Two accounts get the same password, each hashed by its own call to PasswordHash::make.
    for (const char *sn : {"101", "102"})
        ws.db().exec(QStringLiteral("INSERT INTO Sys_Account (OpLsh, EmployeSN, EmployeName, Password, isStop, HotelID) "
                                    "VALUES (?, ?, '同密码', ?, 'n', '01')"),
                     {QStringLiteral("OP") + QLatin1String(sn), QLatin1String(sn), PasswordHash::make(QStringLiteral("8888"))});
    const QString a = ws.db().scalar(QStringLiteral("SELECT Password FROM Sys_Account WHERE EmployeSN = '101'")).toString();
    const QString b = ws.db().scalar(QStringLiteral("SELECT Password FROM Sys_Account WHERE EmployeSN = '102'")).toString();
    const QString cashier = ws.db().scalar(QStringLiteral("SELECT Password FROM Sys_Account WHERE EmployeSN = '002'")).toString();
    QVERIFY(a != QStringLiteral("8888"));
    QVERIFY(cashier != QString::fromLatin1(kCashierPassword));
    QVERIFY(a != b); // salted: one password, two different values
    QVERIFY(PasswordHash::isHash(a) && PasswordHash::isHash(cashier));
    // Both accounts log in with the same plain password although their stored values differ.
    QVERIFY(CheckLogin(ws.db(), LoginMode::PassWord, QStringLiteral("101"), QStringLiteral("8888")).ok);
    QVERIFY(CheckLogin(ws.db(), LoginMode::PassWord, QStringLiteral("102"), QStringLiteral("8888")).ok);
    // The stored value itself is not a password.
    QVERIFY(!CheckLogin(ws.db(), LoginMode::PassWord, QStringLiteral("101"), a).ok);
    // An account whose Password is not a hash never logs in by password.
    ws.db().exec(QStringLiteral("UPDATE Sys_Account SET Password = '8888' WHERE EmployeSN = '101'"));
    // A plain-text value in Password is refused even when it equals the typed password.
    QVERIFY(!CheckLogin(ws.db(), LoginMode::PassWord, QStringLiteral("101"), QStringLiteral("8888")).ok);
    // The card mode needs the card number.
    QVERIFY(!CheckLogin(ws.db(), LoginMode::Card, QStringLiteral("002"), QString()).ok);
    // byCard tells which of the two modes matched.
    const LoginMatch card = CheckLogin(ws.db(), LoginMode::Card, QStringLiteral("K002"), QString());
    QVERIFY(card.ok && card.byCard);
}

// Values stored by earlier versions must keep verifying: the hash is
// PBKDF2 with HMAC-SHA-256, checked here against the published test vectors
// and a Chinese password (hex of the UTF-8 salt after the iterations).
void TestLogin::storedHashesKeepVerifying_data()
{
    // Stored values have four '$'-separated parts: algorithm name, iteration count, salt in hex,
    // derived key in hex.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("matches");
    const QString passwd = QStringLiteral(
        "pbkdf2-sha256$1$73616c74$55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc");
    const QString nacl = QStringLiteral(
        "pbkdf2-sha256$80000$4e61436c$4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56");
    const QString chinese = QStringLiteral("pbkdf2-sha256$1000$00112233445566778899aabbccddeeff$"
                                           "228050ad7bb140694a15af66e2758073bc3a3138093a2d7d8e20fbff99f98cce");
    QTest::newRow("one iteration") << passwd << QStringLiteral("passwd") << true;
    QTest::newRow("80000 iterations") << nacl << QStringLiteral("Password") << true;
    QTest::newRow("chinese") << chinese << QStringLiteral("技师密码") << true;
    // The password differs only in the case of its first letter, and verification must fail.
    QTest::newRow("wrong password") << nacl << QStringLiteral("password") << false;
    // Only the iteration count is changed, from 1 to 2, with the same salt and key; failing proves
    // the count is read from the stored value.
    QTest::newRow("other iterations") << QString(passwd).replace(QStringLiteral("$1$"), QStringLiteral("$2$"))
                                      << QStringLiteral("passwd") << false;
}

void TestLogin::storedHashesKeepVerifying()
{
    QFETCH(QString, stored);
    QFETCH(QString, password);
    QFETCH(bool, matches);
    QCOMPARE(PasswordHash::verify(password, stored), matches);
}

void TestLogin::refusalsTakeOneHash_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("ok");
    // Rows cover the success path and each refusal path: wrong password, unknown number, stopped
    // account and an account without a hash.
    QTest::newRow("right password") << "002" << kCashierPassword << true;
    QTest::newRow("wrong password") << "002" << "9999" << false;
    QTest::newRow("unknown number") << "777" << "9999" << false;
    QTest::newRow("stopped account") << "003" << "9999" << false;
    QTest::newRow("account without a hash") << "004" << "9999" << false;
}

// The time of a refusal must not tell whether the number exists: every
// password check computes exactly one slow hash.
void TestLogin::refusalsTakeOneHash()
{
    QFETCH(QString, number);
    QFETCH(QString, password);
    QFETCH(bool, ok);
    TestDb t;
    Workstation ws(t);
    // Account 003 has a real hash but is stopped; account 004 stores plain '9999', which is not a
    // hash.
    ws.db().exec(QStringLiteral("INSERT INTO Sys_Account (OpLsh, EmployeSN, EmployeName, Password, isStop, HotelID) "
                                "VALUES ('OP3', '003', '停用', ?, 'y', '01'), ('OP4', '004', '旧帐号', '9999', 'n', '01')"),
                 {PasswordHash::make(QStringLiteral("9999"))});
    PasswordHash::verifyDummy(QString()); // the dummy is made once per process
    // derivations() counts slow hash computations in this process, so the difference measures only
    // the CheckLogin call below.
    const quint64 before = PasswordHash::derivations();
    QCOMPARE(CheckLogin(ws.db(), LoginMode::PassWord, number, password).ok, ok);
    // Exactly one derivation whichever path is taken, so success, unknown number, stopped account
    // and plain-text account all cost the same work.
    QCOMPARE(PasswordHash::derivations() - before, quint64(1));
}

void TestLogin::operatorWithoutRights()
{
    TestDb t;
    Workstation ws(t);
    // The new account gets a hash but no rows in the rights table.
    ws.db().exec(QStringLiteral("INSERT INTO Sys_Account (OpLsh, EmployeSN, EmployeName, Password, isStop, HotelID) "
                                "VALUES ('OP9', '009', '新员工', ?, 'n', '01')"),
                 {PasswordHash::make(QStringLiteral("5678"))});
    Login l(ws);
    l.attempt(QStringLiteral("009"), QStringLiteral("5678"));
    QVERIFY(l.accepted());
    QCOMPARE(ws.ctx->session.opLsh(), QStringLiteral("OP9"));
    // No rows in the rights table: every guarded action is refused.
    for (int right : kAllRightNumbers)
        QVERIFY(!HasRight(ws.ctx->db(), ws.ctx->session, right));
}

void TestLogin::keypad()
{
    TestDb t;
    Workstation ws(t);
    Login l(ws);
    // Twelve keys: ten digits, 确定 and 清除, in the order checked below.
    QCOMPARE(l.dlg->keypadButtons.size(), 12);
    QStringList captions;
    for (QPushButton *b : l.dlg->keypadButtons) {
        captions << b->text();
        // Keys take no focus, so a click leaves the focus in the field being typed into.
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        QVERIFY(!b->isCheckable());
    }
    QCOMPARE(captions, (QStringList{"7", "4", "1", "确定", "8", "5", "2", "0", "9", "6", "3", "清除"}));
    l.press("0");
    l.press("0");
    l.press("2");
    QCOMPARE(l.dlg->EdtCardNo->text(), QStringLiteral("002"));
    // Because the keys take no focus, the digits went to the card number field, which still has
    // the focus.
    QCOMPARE(l.dlg->focusWidget(), l.dlg->EdtCardNo); // the keys keep the focus where it was
    l.dlg->EdtPassWord->setFocus();
    // 清除 empties the whole field: after 9, 9, 清除, 1, 2, 3, 4 the text is "1234", not "991234" or
    // "91234".
    for (const char *k : {"9", "9", "清除", "1", "2", "3", "4"})
        l.press(QString::fromUtf8(k));
    QCOMPARE(l.dlg->EdtPassWord->text(), QStringLiteral("1234"));
    QCOMPARE(l.dlg->EdtCardNo->text(), QStringLiteral("002"));
    // Digits do not go into the shift field.
    l.dlg->EdtBanCiName->setFocus();
    const QString shift = l.dlg->EdtBanCiName->text();
    l.press("5");
    // Digit keys do nothing in the shift field.
    QCOMPARE(l.dlg->EdtBanCiName->text(), shift);
    // The number and password set above, with the preselected shift, log in.
    l.press(QStringLiteral("确定"));
    QVERIFY(l.accepted());
}

// After a wrong password the field's text is selected, so that the right
// password typed on the keypad replaces it and one slip costs one try.
void TestLogin::keypadReplacesTheWrongPassword()
{
    TestDb t;
    Workstation ws(t);
    Login l(ws);
    // "99" is wrong and costs one try, leaving 2.
    l.attempt(QStringLiteral("002"), QStringLiteral("99"));
    QCOMPARE(ws.prompter.last(), kWrong);
    QCOMPARE(l.dlg->focusWidget(), l.dlg->EdtPassWord);
    // The wrong text is selected, so the next typed digit replaces it instead of being added to
    // it.
    QCOMPARE(l.dlg->EdtPassWord->selectedText(), QStringLiteral("99"));
    for (const char *k : {"1", "2", "3", "4"})
        l.press(QString::fromUtf8(k));
    QCOMPARE(l.dlg->EdtPassWord->text(), QString::fromLatin1(kCashierPassword));
    l.press(QStringLiteral("确定"));
    QVERIFY(l.accepted());
    // A successful login does not restore the counter; it stays at 2.
    QCOMPARE(l.dlg->LoginTriesLeft, 2);
    QCOMPARE(ws.ctx->session.text(QStringLiteral("EmployeSN")), QStringLiteral("002"));
}

void TestLogin::keypadDisabledByIni()
{
    TestDb t;
    Workstation ws(t);
    // Written before the dialog is made, since the dialog reads the flag while it is set up; "y"
    // disables the keypad.
    IniFile(iniPath()).write(QStringLiteral("Report"), QStringLiteral("isNotInputLoginCode"), QStringLiteral("y"));
    Login l(ws);
    QVERIFY(!l.dlg->btnInputControl->isEnabled());
    l.press("7");
    // A key press with the keypad disabled adds nothing.
    QCOMPARE(l.dlg->EdtCardNo->text(), QString());
}

void TestLogin::exitAndEscape()
{
    TestDb t;
    Workstation ws(t);
    {
        // Each dialog sits in its own block so it is destroyed before the next one opens.
        Login l(ws);
        QTest::keyClick(l.dlg->EdtPassWord, Qt::Key_Escape);
        QVERIFY(l.rejected());
    }
    {
        Login l(ws);
        QTest::mouseClick(l.dlg->BtnExit, Qt::LeftButton);
        QVERIFY(l.rejected());
        QVERIFY(!ws.ctx->session.isLoggedIn());
    }
}

void TestLogin::titleAndLogo()
{
    TestDb t;
    Workstation ws(t);
    {
        // A dialog built but never shown keeps the default title and has no logo.
        TFrmBanCiLogo before(*ws.ctx);
        QCOMPARE(before.windowTitle(), QStringLiteral("登录"));
        QVERIFY(before.SoftLogoImg->pixmap().isNull());
    }
    {
        Login l(ws); // no logo: the store's name stands in the frame
        QVERIFY(l.dlg->SoftLogoImg->pixmap().isNull());
        QCOMPARE(l.dlg->SoftLogoImg->text(), QStringLiteral("沐足养生会所"));
    }
    // A small JPEG is built in memory to serve as the store's logo.
    QImage img(120, 40, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    QByteArray jpeg;
    QBuffer buf(&jpeg);
    buf.open(QIODevice::WriteOnly);
    QVERIFY(img.save(&buf, "JPEG"));
    ws.db().exec(QStringLiteral("UPDATE CY_config SET SoftLogoImg = ?"), {jpeg});
    // The cached config query must be reloaded for the dialog to see the new image.
    ws.ctx->CY_Dm->qrySys_config.reload();
    {
        Login l(ws);
        // With a logo the window title becomes the store's name.
        QCOMPARE(l.dlg->windowTitle(), QStringLiteral("沐足养生会所"));
        QVERIFY(!l.dlg->SoftLogoImg->pixmap().isNull());
    }
    // A picture that does not decode is left out.
    ws.db().exec(QStringLiteral("UPDATE CY_config SET SoftLogoImg = ?"), {QByteArray("not a picture")});
    // Reloaded again so the undecodable bytes are the ones read.
    ws.ctx->CY_Dm->qrySys_config.reload();
    {
        Login l(ws);
        // Bytes that do not decode leave the logo empty instead of failing the dialog.
        QVERIFY(l.dlg->SoftLogoImg->pixmap().isNull());
    }
}

void TestLogin::startupWithLogin_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("result");
    QTest::newRow("good login") << QString::fromLatin1(kAdminPassword) << int(StartupResult::Ready);
    // A wrong password on all three tries ends the start-up as cancelled.
    QTest::newRow("three bad tries") << QStringLiteral("nope") << int(StartupResult::LoginCancelled);
}

// The start-up as LumbaNet wires it: the login dialog shown modally by the hook.
void TestLogin::startupWithLogin()
{
    QFETCH(QString, password);
    QFETCH(int, result);
    TestDb t;
    Workstation ws(t); // creates the store
    // A separate context over the same store, sharing the workstation's prompter and clock, so
    // runStartup builds its own session.
    AppContext ctx(ws.prompter, ws.clock);
    ctx.modules = testModules();
    StartupHooks hooks;
    // The hook queues a zero-delay timer before ShowModal; it fires once the modal loop runs and
    // tries up to three times while the dialog is visible; a success hides the dialog and ends the
    // loop, and three failures reject it.
    hooks.login = [&password](AppContext &c) {
        TFrmBanCiLogo dlg(c);
        QTimer::singleShot(0, &dlg, [&dlg, &password] {
            for (int i = 0; i < 3 && dlg.isVisible(); ++i) {
                dlg.EdtCardNo->setText(QStringLiteral("001"));
                dlg.EdtPassWord->setText(password);
                // Calls the OK handler directly, with no key or mouse events.
                dlg.btnOKClick();
            }
        });
        // The hook reports success only when the dialog was accepted.
        return dlg.ShowModal() == QDialog::Accepted;
    };
    QCOMPARE(int(runStartup(ctx, hooks)), result);
    // The session is logged in only when start-up ends Ready.
    QCOMPARE(ctx.session.isLoggedIn(), result == int(StartupResult::Ready));
    if (ctx.session.isLoggedIn())
        QCOMPARE(ctx.session.employeName(), QStringLiteral("管理员"));
}

// QTEST_MAIN builds the application and runs every private slot; the moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
