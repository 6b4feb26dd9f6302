// The operator's own password and input method.
#include "core/PasswordHash.h"
#include "tests/fixtures/SampleStore.h"
#include "core/admin/PersonInfo.h"
#include "core/ui/admin/UntSys_ModPersonInfo.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace lumba;
using namespace lumba::test;
using PersonInfo::PasswordChange;

namespace {

// The controls of the screen's page, by their names.
struct Page
{
    // Each control is looked up by its object name anywhere under the form, so the names here must
    // match the screen's own; a name not found leaves that member null. The form owns every
    // widget, and a Page only borrows the pointers, so it must not outlive the form.
    explicit Page(QWidget *form)
        : EdtOldPassWord(form->findChild<QLineEdit *>(QStringLiteral("EdtOldPassWord"))),
          EdtNewPassWord(form->findChild<QLineEdit *>(QStringLiteral("EdtNewPassWord"))),
          EdtConfimPassWord(form->findChild<QLineEdit *>(QStringLiteral("EdtConfimPassWord"))),
          btnModPassword(form->findChild<QPushButton *>(QStringLiteral("btnModPassword"))),
          imeMode(form->findChild<QComboBox *>(QStringLiteral("imeMode"))),
          btnModIme(form->findChild<QPushButton *>(QStringLiteral("btnModIme")))
    {
    }
    QLineEdit *EdtOldPassWord;
    QLineEdit *EdtNewPassWord;
    QLineEdit *EdtConfimPassWord;
    QPushButton *btnModPassword;
    QComboBox *imeMode;
    QPushButton *btnModIme;
};

} // namespace

// QtTest runs the private slots as test functions in the order they are declared, and calls init()
// before each one.
class TestPersonInfo : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void passwordPaths_data();
    void passwordPaths();
    void newPasswordInForceAtOnce();
    void inputMethods();
    void screenPasswordAndPad();
    void screenInputMethod();
    void escapeCloses();
};

// Each row feeds one run of passwordPaths. Operator 002 logs in with the password "1234", so any
// other old password is wrong. The "old with a blank" row shows that a trailing space is not
// trimmed, and "case counts" shows that the confirmation is compared case-sensitively. The result
// is kept as int so the column needs no metatype registration for the enum.
void TestPersonInfo::passwordPaths_data()
{
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<int>("result");
    // The new password holds letters outside 0-9 and a-f, which gives the contains() check further
    // down something to prove.
    QTest::newRow("changed") << "1234" << "pw-5678" << "pw-5678" << int(PasswordChange::Changed);
    QTest::newRow("wrong old") << "4321" << "5678" << "5678" << int(PasswordChange::WrongOldPassword);
    QTest::newRow("old with a blank") << "1234 " << "5678" << "5678" << int(PasswordChange::WrongOldPassword);
    QTest::newRow("old empty") << "" << "5678" << "5678" << int(PasswordChange::WrongOldPassword);
    QTest::newRow("confirmation differs") << "1234" << "5678" << "5679" << int(PasswordChange::ConfirmationDiffers);
    QTest::newRow("case counts") << "1234" << "abc" << "ABC" << int(PasswordChange::ConfirmationDiffers);
    QTest::newRow("empty new") << "1234" << "" << "" << int(PasswordChange::EmptyNewPassword);
}

void TestPersonInfo::passwordPaths()
{
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, confirmation);
    QFETCH(int, result);
    // Every row builds its own TestDb and Workstation, so one row's password change never meets
    // another row's old password.
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("002"));
    // Read before the call so that a refused change can be shown to leave the stored value exactly
    // as it was.
    const QString before = ws.db().scalar(QStringLiteral("SELECT Password FROM Sys_Account WHERE EmployeSN = '002'")).toString();
    QCOMPARE(int(PersonInfo::changePassword(ws.ctx->db(), ws.ctx->session, oldPassword, newPassword, confirmation)), result);
    const QString after = ws.db().scalar(QStringLiteral("SELECT Password FROM Sys_Account WHERE EmployeSN = '002'")).toString();
    // On success the column must hold a hash that accepts the new password and rejects the old
    // one, not the plain text.
    if (result == int(PasswordChange::Changed)) {
        QVERIFY(PasswordHash::isHash(after));
        QVERIFY(!after.contains(newPassword)); // the password holds non-hex letters, so no hash can contain it
        QVERIFY(PasswordHash::verify(newPassword, after));
        QVERIFY(!PasswordHash::verify(oldPassword, after));
    } else {
        // Every refusal path, whatever its reason, must leave the stored value byte for byte
        // unchanged.
        QCOMPARE(after, before);
    }
}

// Shows that the session's own copy of the password follows the change, so the next change in the
// same login is checked against it.
void TestPersonInfo::newPasswordInForceAtOnce()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("002"));
    QCOMPARE(PersonInfo::changePassword(ws.ctx->db(), ws.ctx->session, QStringLiteral("1234"), QStringLiteral("abc.9"), QStringLiteral("abc.9")),
             PasswordChange::Changed);
    // Reads the hash from the session, not the table, which proves the in-memory login was updated
    // too.
    QVERIFY(PasswordHash::verify(QStringLiteral("abc.9"), ws.ctx->session.text(QStringLiteral("Password"))));
    // A second change checks against the new password.
    QCOMPARE(PersonInfo::changePassword(ws.ctx->db(), ws.ctx->session, QStringLiteral("1234"), QStringLiteral("x"), QStringLiteral("x")),
             PasswordChange::WrongOldPassword);
    // Trace: the password was "1234", became "abc.9", and now becomes "x". The old "1234" was
    // refused one step earlier.
    QCOMPARE(PersonInfo::changePassword(ws.ctx->db(), ws.ctx->session, QStringLiteral("abc.9"), QStringLiteral("x"), QStringLiteral("x")),
             PasswordChange::Changed);
    // The administrator's password is untouched.
    QVERIFY(PasswordHash::verify(QString::fromLatin1(kAdminPassword),
                                 ws.db().scalar(QStringLiteral("SELECT Password FROM Sys_Account WHERE EmployeSN = '001'")).toString()));
}

void TestPersonInfo::inputMethods()
{
    // The toolkit always ships at least the compose input context.
    const QStringList methods = PersonInfo::installedInputMethods();
    // An empty list fails here, because the screen tests below expect at least one method to fill
    // the drop-down list.
    QVERIFY(!methods.isEmpty());
    for (const QString &m : methods) {
        QVERIFY(!m.isEmpty());
        QVERIFY(!m.contains(QLatin1Char('.')));
    }
}

// The form is made on the heap and deleted at the end. Waiting for the window to be active makes
// the setFocus calls below give real keyboard focus, which the pad types into.
void TestPersonInfo::screenPasswordAndPad()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("002"));
    auto *form = new TFrmSys_ModPersonInfo(*ws.ctx);
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form));
    const Page ui(form);
    // This screen hides the shared save button, because each section here has its own button.
    QVERIFY(!form->BtnSave->isVisible());
    QCOMPARE(form->pgc->tabText(0), QStringLiteral("个性化设置"));
    QCOMPARE(ui.EdtOldPassWord->echoMode(), QLineEdit::Password);

    // The pad types into the focused field and never takes the focus.
    ui.EdtOldPassWord->setFocus();
    // A programmatic click() does not move focus; the NoFocus check below is what covers real
    // taps.
    for (const char *key : {"btn1", "btn2", "btn3", "btn4"})
        form->findChild<QPushButton *>(QLatin1String(key))->click();
    QCOMPARE(ui.EdtOldPassWord->text(), QStringLiteral("1234"));
    QCOMPARE(form->findChild<QPushButton *>(QStringLiteral("btn1"))->focusPolicy(), Qt::NoFocus);
    ui.EdtNewPassWord->setFocus();
    for (const char *key : {"btn9", "btnDot", "btn5"})
        form->findChild<QPushButton *>(QLatin1String(key))->click();
    QCOMPARE(ui.EdtNewPassWord->text(), QStringLiteral("9.5"));
    // Clear empties only the focused field; the old-password field keeps "1234".
    form->findChild<QPushButton *>(QStringLiteral("btnClear"))->click();
    QCOMPARE(ui.EdtNewPassWord->text(), QString());
    QCOMPARE(ui.EdtOldPassWord->text(), QStringLiteral("1234"));

    // Empty new password: refused.
    ui.btnModPassword->click();
    QCOMPARE(ws.prompter.last(), QStringLiteral("新密码不能为空!"));
    ui.EdtNewPassWord->setText(QStringLiteral("777"));
    ui.EdtConfimPassWord->setText(QStringLiteral("778"));
    ui.btnModPassword->click();
    QCOMPARE(ws.prompter.last(), QStringLiteral("新密码两次输入不相等!"));
    ui.EdtOldPassWord->setText(QStringLiteral("0000"));
    ui.btnModPassword->click();
    QCOMPARE(ws.prompter.last(), QStringLiteral("旧密码输入不正确！"));
    // The wrong-old-password prompt carries no icon, unlike the warning-style refusals elsewhere.
    QCOMPARE(ws.prompter.shown.last().icon, Prompter::Icon::None);
    ui.EdtOldPassWord->setText(QStringLiteral("1234"));
    ui.EdtConfimPassWord->setText(QStringLiteral("777"));
    ui.btnModPassword->click();
    QCOMPARE(ws.prompter.last(), QStringLiteral("操作成功!"));
    // A successful change clears the new-password field.
    QVERIFY(ui.EdtNewPassWord->text().isEmpty());
    QVERIFY(PasswordHash::verify(QStringLiteral("777"),
                                 ws.db().scalar(QStringLiteral("SELECT Password FROM Sys_Account WHERE EmployeSN = '002'")).toString()));
    delete form;
}

// The stored choice is set after login but before the form is built, so the form's constructor
// preselects it in the drop-down list.
void TestPersonInfo::screenInputMethod()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("002"));
    ws.db().exec(QStringLiteral("UPDATE Sys_Account SET ShuRuFa = 'ibus' WHERE EmployeSN = '002'"));
    auto *form = new TFrmSys_ModPersonInfo(*ws.ctx);
    form->show();
    const Page ui(form);
    // Input methods show a readable name; the stored name stays the system's.
    QCOMPARE(ui.imeMode->currentText(), QStringLiteral("IBus 智能输入法 (ibus)"));
    // One entry per installed method; the entries show a readable label with the system name in
    // brackets.
    QCOMPARE(ui.imeMode->count(), PersonInfo::installedInputMethods().size());
    QCOMPARE(ui.imeMode->findText(QStringLiteral("组合键输入 (compose)")) >= 0,
             PersonInfo::installedInputMethods().contains(QStringLiteral("compose")));
    // Saving with the preselected entry stores the bare system name, not the label shown.
    ui.btnModIme->click();
    QCOMPARE(ws.db().scalar(QStringLiteral("SELECT ShuRuFa FROM Sys_Account WHERE EmployeSN = '002'")).toString(),
             QStringLiteral("ibus"));
    // A name that is not installed is stored as typed.
    ui.imeMode->setCurrentText(QStringLiteral("我的输入法"));
    ui.btnModIme->click();
    QCOMPARE(ws.prompter.last(), QStringLiteral("设置成功!"));
    QCOMPARE(ws.prompter.shown.last().icon, Prompter::Icon::Warning);
    QCOMPARE(ws.db().scalar(QStringLiteral("SELECT ShuRuFa FROM Sys_Account WHERE EmployeSN = '002'")).toString(),
             QStringLiteral("我的输入法"));
    // The running session keeps the input method of its login.
    QCOMPARE(ws.ctx->session.text(QStringLiteral("ShuRuFa")), QString());
    delete form;
}

// The form lives on the stack, so deleting it on close is turned off; otherwise closing would free
// a stack object and the destructor would run twice.
void TestPersonInfo::escapeCloses()
{
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("002"));
    TFrmSys_ModPersonInfo form(*ws.ctx);
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const Page ui(&form);
    ui.EdtOldPassWord->setFocus();
    // Esc is sent to the focused child field, not the form, yet it still hides the whole screen.
    QTest::keyClick(ui.EdtOldPassWord, Qt::Key_Escape);
    QVERIFY(!form.isVisible());
}

QTEST_MAIN(TestPersonInfo)
#include "tst_personinfo.moc"
