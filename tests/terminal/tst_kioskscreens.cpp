/*
 * Tests the kiosk's main window TFrmTarnoc, its card authorisation dialog in kiosk mode, and the
 * technician password window, all against the sample HR store. The main-window tests check the
 * layout of the button column and its caption face, and that mainPanel docks one page at a time
 * and frees it when the page is replaced or a modal window opens. They also check that only an
 * authorised exit hides the window and that a database outage closes only the window it hit. Modal
 * windows run their own event loop, so onNextModal is queued before the click that opens one and
 * acts on the window from inside that loop. The dialog and password tests drive fields and keypad
 * buttons directly and read the prompter's messages and the stored ShiftCardPwd values.
 */
#include "core/DataModules.h"
#include "core/ProgramRules.h"
#include "core/IniFile.h"
#include "core/PasswordHash.h"
#include "core/Prompter.h"
#include "core/ui/FontWarmUp.h"
#include "core/ui/NotYetAvailable.h"
#include "core/ui/dialogs/UntSys_CardAuditLogin.h"
#include "terminal/ui/TerminalModule.h"
#include "terminal/ui/UntCs_WaiterModPwd.h"
#include "terminal/ui/UntTarnoc.h"
#include "tests/dialogs/AuditFixture.h"
#include "tests/fixtures/SampleHr.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace lumba;
using namespace lumba::test;

namespace {

// The sample store with its HR rows and the kiosk's windows and rules.
struct KioskStore
{
    // Each KioskStore starts from its own HrTestStore, with the terminal area's windows registered
    // on its context and the kiosk rules set.
    KioskStore()
    {
        terminal::areaModule().registerWindows(store.ws.ctx->modules.windows());
        setProgramRules(*store.ws.ctx, {LocalConfigProgram::RestRoom, BusinessDateVariant::Kiosk});
    }
    AppContext &ctx() { return *store.ws.ctx; }
    ScriptedPrompter &prompter() { return store.ws.prompter; }
    Db &db() { return store.db(); }
    HrTestStore store;
};

// Runs `step` on the next modal window once it is shown.
void onNextModal(const std::function<void(QWidget *)> &step)
{
    // The zero timer fires only when an event loop runs again. For a button that opens a modal
    // window, that is the window's own loop, so the step runs while the window is open and before
    // click returns. If no modal window is active then, the step is skipped.
    QTimer::singleShot(0, [step] {
        if (QWidget *modal = QApplication::activeModalWidget())
            step(modal);
    });
}

} // namespace

class TestKioskScreens : public QObject
{
    Q_OBJECT
private slots:
    void mainWindowFitsTheScreen_data();
    void mainWindowFitsTheScreen();
    void warmUpFindsAFaceWithEveryCharacter_data();
    void warmUpFindsAFaceWithEveryCharacter();
    void dockedPageIsReplacedAndFreed();
    void modalButtonClosesTheDockedPage();
    void onlyAnAuthorisedExitEndsTheKiosk();
    void nothingElseClosesTheKiosk();
    void databaseGoneClosesOnlyTheWindow_data();
    void databaseGoneClosesOnlyTheWindow();

    void authorisation_data();
    void authorisation();
    void enterOnTheNumberNeverAuthorises();
    void keypadTypesIntoTheFocusedFieldOnly();
    void keypadOffByIni();

    void passwordChange_data();
    void passwordChange();
    void passwordKeypad();
    void passwordsAreStoredHashed();
    void passwordDatabaseFailure();
};

void TestKioskScreens::mainWindowFitsTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("namedFace");
    QTest::newRow("1024x768") << QSize(1024, 768) << false;
    QTest::newRow("1920x1080") << QSize(1920, 1080) << false;
    // As the program starts: the captions in the Chinese face it found.
    QTest::newRow("1024x768, face found at the start") << QSize(1024, 768) << true;
    QTest::newRow("1920x1080, face found at the start") << QSize(1920, 1080) << true;
}

void TestKioskScreens::mainWindowFitsTheScreen()
{
    LUMBA_REQUIRE_DB();
    QFETCH(QSize, screen);
    QFETCH(bool, namedFace);
    // The captions in the order of the buttons listed below, top to bottom.
    const QStringList captions = {"上下钟刷卡", "刷卡挂落牌", "技师改密码", "技师业绩", "技师剪彩",
                                  "技师状态", "营业项目", "公司广告", "退出系统"};
    QString face;
    if (namedFace) {
        // Skipped rather than failed on machines without a Simplified Chinese font.
        if (QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty())
            QSKIP("no Chinese font on this computer");
        // The warm-up is given every caption character; wait blocks until sampleFamily can report
        // a face.
        FontWarmUp fonts(captions.join(QString()));
        fonts.wait();
        face = fonts.sampleFamily();
        QVERIFY(!face.isEmpty());
    }
    KioskStore k;
    TFrmTarnoc w(k.ctx());
    // In the plain rows the face is empty.
    w.setCaptionFamily(face);
    w.resize(screen);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(w.windowTitle(), QStringLiteral("客服自助中心"));
    const QList<QPushButton *> buttons = {w.btnShiftTime, w.btnWaiterKQ, w.btnWaiterModPwd, w.btnWaiterAlert,
                                          w.btnWaiterImage, w.btnPaiZhong, w.btnItemNav, w.btnGuangGao, w.btnExit};
    int total = 0;
    int previousY = -1;
    for (int i = 0; i < buttons.size(); ++i) {
        QPushButton *b = buttons[i];
        QCOMPARE(b->text(), captions[i]);
        // Each button lying lower than the one before shows the column order.
        QVERIFY(b->y() > previousY); // in the column's order
        previousY = b->y();
        // Every height must be within 2 pixels of the first, so the column is split evenly up to
        // rounding.
        QVERIFY2(qAbs(b->height() - buttons[0]->height()) <= 2, qPrintable(b->text()));
        QVERIFY2(b->height() >= 52, qPrintable(QString::number(b->height())));
        // The caption must leave at least 8 pixels of the button's width free, and one line of
        // text must be shorter than the button.
        QVERIFY2(QFontMetrics(b->font()).horizontalAdvance(b->text()) < b->width() - 8, qPrintable(b->text()));
        QVERIFY(QFontMetrics(b->font()).height() < b->height());
        QVERIFY(b->font().bold());
        if (namedFace) {
            // Drawn in that face itself, every character of it.
            QCOMPARE(QFontInfo(b->font()).family(), face);
            // toUcs4 yields whole code points, so a character outside the basic plane is checked
            // as one character.
            for (const uint c : b->text().toUcs4())
                QVERIFY2(QFontMetrics(b->font()).inFontUcs4(c), qPrintable(b->text()));
        }
        total += b->height();
    }
    if (namedFace) {
        // Named again on a window on screen: the captions follow at once.
        w.setCaptionFamily(QString());
        QVERIFY(!w.btnExit->font().families().contains(face));
        w.setCaptionFamily(face);
        QCOMPARE(QFontInfo(w.btnExit->font()).family(), face);
    }
    // The buttons share the column's height.
    QVERIFY(total > w.frLeftNav->height() * 8 / 10);
    // The left panel spans the full screen height.
    QCOMPARE(w.LeftPanel->height(), screen.height());
}

void TestKioskScreens::warmUpFindsAFaceWithEveryCharacter_data()
{
    QTest::addColumn<QString>("sample");
    QTest::addColumn<bool>("found");
    QTest::newRow("Chinese captions") << QStringLiteral("技师自助退出系统") << true;
    // An empty sample yields no face.
    QTest::newRow("no sample") << QString() << false;
    // A character no font has: no face rather than one that lacks it.
    QTest::newRow("a character of no font") << (QStringLiteral("技师") + QString::fromUcs4(U"\U0010FFFD")) << false;
}

void TestKioskScreens::warmUpFindsAFaceWithEveryCharacter()
{
    QFETCH(QString, sample);
    QFETCH(bool, found);
    if (found && QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty())
        QSKIP("no Chinese font on this computer");
    FontWarmUp fonts(sample);
    fonts.wait();
    const QString face = fonts.sampleFamily();
    // A row expecting a face needs a non-empty name; the others need an empty one.
    QCOMPARE(!face.isEmpty(), found);
    if (!found)
        return;
    // A family Qt knows, with every character of the sample.
    QVERIFY2(QFontDatabase::families().contains(face), qPrintable(face));
    QFont f(face);
    // Made bold, as the captions are; the resolved family must still be the face itself and not a
    // substitute.
    f.setBold(true);
    QCOMPARE(QFontInfo(f).family(), face);
    for (const uint c : sample.toUcs4())
        QVERIFY(QFontMetrics(f).inFontUcs4(c));
}

void TestKioskScreens::dockedPageIsReplacedAndFreed()
{
    LUMBA_REQUIRE_DB();
    KioskStore k;
    TFrmTarnoc w(k.ctx());
    w.show();
    // Nothing is docked before the first button is pressed.
    QVERIFY(!w.mainPanel->dockedPage());
    w.btnItemNav->click();
    QPointer<QWidget> first = w.mainPanel->dockedPage();
    QVERIFY(first);
    QCOMPARE(first->objectName(), QStringLiteral("FrmCs_ItemDetail"));
    // The button must not be left drawn as pressed.
    QVERIFY(!w.btnItemNav->isDown());
    w.btnItemNav->click();
    // The first page was deleted before click returned, not just hidden.
    QVERIFY(!first); // freed
    QVERIFY(w.mainPanel->dockedPage());
    QPointer<QWidget> second = w.mainPanel->dockedPage();
    w.btnGuangGao->click();
    QVERIFY(!second);
    // One page in the panel at a time.
    QCOMPARE(w.mainPanel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size(), 1);
}

void TestKioskScreens::modalButtonClosesTheDockedPage()
{
    LUMBA_REQUIRE_DB();
    KioskStore k;
    TFrmTarnoc w(k.ctx());
    w.show();
    w.btnGuangGao->click();
    QPointer<QWidget> advert = w.mainPanel->dockedPage();
    QVERIFY(advert);
    QPointer<QWidget> seen;
    bool dockedWhileOpen = true;
    QWidget *owner = nullptr;
    QString title;
    // Queued before the click, because the click does not return until the modal window closes.
    onNextModal([&](QWidget *modal) {
        seen = modal;
        // Read inside the modal window's loop: the advert must already be gone.
        dockedWhileOpen = w.mainPanel->dockedPage() != nullptr;
        owner = modal->parentWidget();
        title = modal->windowTitle();
        // Rejecting ends the modal loop, so click can return.
        static_cast<QDialog *>(modal)->reject();
    });
    w.btnWaiterModPwd->click();
    // The modal window is parented to the kiosk window.
    QCOMPARE(owner, &w);
    QCOMPARE(title, QStringLiteral("技师改密码"));
    QVERIFY(!advert);
    QVERIFY(!dockedWhileOpen);
    // The modal window itself is deleted once it has closed.
    QVERIFY(!seen); // freed after it closed
    QVERIFY(!w.mainPanel->dockedPage());

    // Another modal window: the docked page has gone before it opens.
    w.btnItemNav->click();
    QString shiftTitle;
    bool dockedWhileShift = true;
    onNextModal([&](QWidget *modal) {
        shiftTitle = modal->windowTitle();
        dockedWhileShift = w.mainPanel->dockedPage() != nullptr;
        static_cast<QDialog *>(modal)->reject();
    });
    w.btnShiftTime->click();
    QCOMPARE(shiftTitle, QStringLiteral("上下钟刷卡"));
    QVERIFY(!dockedWhileShift);
    QVERIFY(!w.mainPanel->dockedPage());
}

void TestKioskScreens::onlyAnAuthorisedExitEndsTheKiosk()
{
    LUMBA_REQUIRE_DB();
    KioskStore k;
    TFrmTarnoc w(k.ctx());
    w.show();
    w.btnItemNav->click();
    QPointer<QWidget> page = w.mainPanel->dockedPage();

    // "退出" in the dialog, then a wrong password: nothing changes.
    w.beforeAuthorisation = [](TFrmSys_CardAuditLogin &d) {
        QCOMPARE(d.AuditCode, QStringLiteral("ScreenSet"));
        // Cancels the dialog.
        d.BtnExitClick();
    };
    w.btnExit->click();
    w.beforeAuthorisation = [](TFrmSys_CardAuditLogin &d) {
        d.EdtCardNo->setText(QStringLiteral("001"));
        d.EdtPassWord->setText(QStringLiteral("wrong"));
        d.btnOkClick();
    };
    w.btnExit->click();
    // After a cancel and a wrong password the kiosk stays up with the same docked page.
    QVERIFY(w.isVisible());
    QVERIFY(page);
    QCOMPARE(w.mainPanel->dockedPage(), page.data());

    // An operator's number and password end it.
    w.beforeAuthorisation = [](TFrmSys_CardAuditLogin &d) {
        d.EdtCardNo->setText(QStringLiteral("002"));
        d.EdtPassWord->setText(QString::fromLatin1(kCashierPassword));
        d.btnOkClick();
    };
    w.btnExit->click();
    // Success hides the window, frees the docked page and records the authorising operator's
    // number as EmployeSN in the session.
    QVERIFY(!w.isVisible());
    QVERIFY(!page);
    QCOMPARE(k.ctx().session.text(QStringLiteral("EmployeSN")), QStringLiteral("002"));
}

void TestKioskScreens::nothingElseClosesTheKiosk()
{
    LUMBA_REQUIRE_DB();
    KioskStore k;
    TFrmTarnoc w(k.ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // close() returns false, so the close request was refused.
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    // Neither Escape nor Alt+F4 closes the window either.
    QTest::keyClick(&w, Qt::Key_Escape);
    QTest::keyClick(&w, Qt::Key_F4, Qt::AltModifier);
    QVERIFY(w.isVisible());
    w.showMinimized();
    // QTRY_VERIFY polls because the window restores itself after being minimised, back to full
    // screen.
    QTRY_VERIFY(!(w.windowState() & Qt::WindowMinimized));
    QVERIFY(w.windowState() & Qt::WindowFullScreen);
    QVERIFY(w.isVisible());
}

void TestKioskScreens::databaseGoneClosesOnlyTheWindow_data()
{
    QTest::addColumn<QString>("button");
    // The row names are the captions; the column holds the object name that findChild looks up.
    QTest::newRow("上下钟刷卡") << QStringLiteral("btnShiftTime");
    QTest::newRow("刷卡挂落牌") << QStringLiteral("btnWaiterKQ");
    QTest::newRow("技师业绩") << QStringLiteral("btnWaiterAlert");
    QTest::newRow("技师状态") << QStringLiteral("btnPaiZhong");
}

// A window opened while the database is down says so and goes; the kiosk
// stays up, and only an authorised exit ends the program.
void TestKioskScreens::databaseGoneClosesOnlyTheWindow()
{
    LUMBA_REQUIRE_DB();
    QFETCH(QString, button);
    KioskStore k;
    TFrmTarnoc w(k.ctx());
    w.show();
    QPushButton *b = w.findChild<QPushButton *>(button);
    QVERIFY(b);
    QPointer<QWidget> opened;
    {
        // The outage lasts only to the end of this block, so the database is back for the second
        // half.
        const DatabaseOutage outage(k.db());
        onNextModal([&](QWidget *modal) { opened = modal; });
        b->click(); // returns when the window has gone
    }
    // Exactly one failure message is shown.
    QCOMPARE(k.prompter().texts(), QStringList{QStringLiteral("操作失败!")});
    // Whether or not the window was shown, nothing of it remains.
    QVERIFY(!opened);
    QVERIFY(w.isVisible());
    QVERIFY(!w.mainPanel->dockedPage());
    // The program was not told to end: an event loop still runs to its own end.
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&loop] { loop.exit(7); });
    // exec returns 7 only if the loop ran until the exit the timer asked for.
    QCOMPARE(loop.exec(), 7);

    // With the database back the same button opens the window, which stays until closed.
    k.prompter().clear();
    QString title;
    onNextModal([&](QWidget *modal) {
        title = modal->windowTitle();
        static_cast<QDialog *>(modal)->reject();
    });
    b->click();
    // The window's title equals the caption of the button that opened it.
    QCOMPARE(title, b->text());
    QCOMPARE(k.prompter().texts(), QStringList());
    QVERIFY(w.isVisible());
}

void TestKioskScreens::authorisation_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("password");
    // result is AuditResult: "y" on success and empty while the dialog stays open.
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("name");
    // message is the one prompt expected, empty on success; focus names the field that holds the
    // focus after a failure.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString noMatch = QStringLiteral("密码不正确或该卡没有该操作权限!");
    const QString needPassword = QStringLiteral("密码不正确,请输入密码!");
    // A card number whose account has a password, typed without one, asks for the password and
    // moves the focus there.
    QTest::newRow("card alone, password set") << "K002" << "" << "" << "" << needPassword << "EdtPassWord";
    QTest::newRow("number and password") << "002" << "1234" << "y" << "收银员" << "" << "";
    QTest::newRow("card and password") << "K002" << "1234" << "y" << "收银员" << "" << "";
    QTest::newRow("stopped account") << "003" << "5678" << "" << "" << noMatch << "EdtCardNo";
    QTest::newRow("empty stored password, none typed") << "004" << "" << "" << "" << needPassword << "EdtPassWord";
    QTest::newRow("empty stored password, one typed") << "004" << "1" << "" << "" << noMatch << "EdtCardNo";
    // With a leading blank the number passes with the right password, but with none typed it gives
    // the no-match message rather than the password request.
    QTest::newRow("leading blank and password") << " 002" << "1234" << "y" << "收银员" << "" << "";
    QTest::newRow("leading blank, no password") << " 002" << "" << "" << "" << noMatch << "EdtCardNo";
    // Passwords compare case-sensitively: Abc9 passes and abc9 fails.
    QTest::newRow("password in the wrong case") << "005" << "abc9" << "" << "" << noMatch << "EdtCardNo";
    QTest::newRow("password in the right case") << "005" << "Abc9" << "y" << "大写" << "" << "";
    QTest::newRow("unknown number") << "999" << "1234" << "" << "" << noMatch << "EdtCardNo";
    // An empty number is refused with its own message before any password check.
    QTest::newRow("empty number") << "" << "1234" << "" << "" << "卡号不能为空!" << "EdtCardNo";
    QTest::newRow("number of one, password of another") << "002" << "admin123" << "" << "" << noMatch << "EdtCardNo";
}

void TestKioskScreens::authorisation()
{
    LUMBA_REQUIRE_DB();
    QFETCH(QString, number);
    QFETCH(QString, password);
    QFETCH(QString, result);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    KioskStore k;
    // 003 is the stopped account of the data rows, 004 has an empty password and 005 a mixed-case
    // one; 002 comes from the sample store.
    addAccount(k.db(), "003", "停用", "K003", "5678", {}, "01", "y");
    addAccount(k.db(), "004", "无密码", "K004", "");
    addAccount(k.db(), "005", "大写", "K005", "Abc9");
    TFrmSys_CardAuditLogin d(k.ctx(), CardAuditMode::Kiosk);
    // Kept alive after closing so its fields and results can still be read.
    d.setAttribute(Qt::WA_DeleteOnClose, false);
    // The code that the kiosk's exit asks for.
    d.AuditCode = QStringLiteral("ScreenSet");
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.EdtCardNo->setText(number);
    d.EdtPassWord->setText(password);
    d.btnOkClick();
    QCOMPARE(d.AuditResult, result);
    QCOMPARE(d.AuditorName, name);
    if (message.isEmpty()) {
        QVERIFY(k.prompter().shown.isEmpty());
        // On success the dialog closes without any message.
        QVERIFY(!d.isVisible());
        return;
    }
    QCOMPARE(k.prompter().texts(), QStringList{message});
    // Failures show an Information box titled 提示.
    QCOMPARE(k.prompter().shown.last().icon, Prompter::Icon::Information);
    QCOMPARE(k.prompter().shown.last().title, QStringLiteral("提示"));
    QVERIFY(d.isVisible());
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    // There is no limit on tries.
    k.prompter().clear();
    d.btnOkClick();
    QCOMPARE(k.prompter().texts(), QStringList{message});
}

void TestKioskScreens::enterOnTheNumberNeverAuthorises()
{
    LUMBA_REQUIRE_DB();
    KioskStore k;
    addAccount(k.db(), "004", "无密码", "K004", "");
    TFrmSys_CardAuditLogin d(k.ctx(), CardAuditMode::Kiosk);
    d.setAttribute(Qt::WA_DeleteOnClose, false);
    d.AuditCode = QStringLiteral("ScreenSet");
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    for (const QString &number : {QStringLiteral("K004"), QStringLiteral("004"), QStringLiteral("K002")}) {
        d.EdtCardNo->setFocus();
        d.EdtCardNo->setText(number);
        // Enter in the number field never checks, even for 004 with its empty password; it only
        // moves the focus on to the password field.
        QTest::keyClick(d.EdtCardNo, Qt::Key_Return);
        QVERIFY(d.isVisible());
        QVERIFY(d.AuditResult.isEmpty());
        QVERIFY(d.EdtPassWord->hasFocus());
    }
    // Nobody by that number: nothing happens.
    d.EdtCardNo->setFocus();
    d.EdtCardNo->setText(QStringLiteral("999"));
    QTest::keyClick(d.EdtCardNo, Qt::Key_Return);
    // For an unknown number the focus stays put and no message appears.
    QVERIFY(d.EdtCardNo->hasFocus());
    QVERIFY(k.prompter().shown.isEmpty());
    // Enter in the password field checks.
    d.EdtCardNo->setText(QStringLiteral("K002"));
    d.EdtPassWord->setText(QString::fromLatin1(kCashierPassword));
    d.EdtPassWord->setFocus();
    QTest::keyClick(d.EdtPassWord, Qt::Key_Return);
    // Enter in the password field with K002 and the cashier password authorises.
    QCOMPARE(d.AuditResult, QStringLiteral("y"));
}

void TestKioskScreens::keypadTypesIntoTheFocusedFieldOnly()
{
    LUMBA_REQUIRE_DB();
    KioskStore k;
    TFrmSys_CardAuditLogin d(k.ctx(), CardAuditMode::Kiosk);
    d.setAttribute(Qt::WA_DeleteOnClose, false);
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QVERIFY(d.btnInputControl->isEnabled());
    auto key = [&](const char *name) { d.findChild<QPushButton *>(QString::fromLatin1(name))->click(); };
    // The number field has the focus on opening, so the first keys go there.
    QVERIFY(d.EdtCardNo->hasFocus());
    key("btn1");
    key("btn2");
    d.EdtPassWord->setFocus();
    key("btn3");
    QCOMPARE(d.EdtCardNo->text(), QStringLiteral("12"));
    QCOMPARE(d.EdtPassWord->text(), QStringLiteral("3"));
    // btnCancel clears only the focused password field.
    key("btnCancel");
    QCOMPARE(d.EdtPassWord->text(), QString());
    QCOMPARE(d.EdtCardNo->text(), QStringLiteral("12"));
    // Neither field has the focus: the keys type nowhere.
    d.BtnExit->setFocus();
    key("btn4");
    QCOMPARE(d.EdtCardNo->text(), QStringLiteral("12"));
    QCOMPARE(d.EdtPassWord->text(), QString());
    // Both fields hide their text, and the number field takes no input-method text.
    QCOMPARE(d.EdtPassWord->echoMode(), QLineEdit::Password);
    QCOMPARE(d.EdtCardNo->echoMode(), QLineEdit::Password);
    QVERIFY(!d.EdtCardNo->testAttribute(Qt::WA_InputMethodEnabled));
    d.BtnExitClick();
    // Leaving by BtnExit gives "n", a zero rate and no name.
    QCOMPARE(d.AuditResult, QStringLiteral("n"));
    QCOMPARE(d.AuditAgioRate, 0.0);
    QVERIFY(d.AuditorName.isEmpty());
}

void TestKioskScreens::keypadOffByIni()
{
    LUMBA_REQUIRE_DB();
    KioskStore k;
    // Setting isNotInputLoginCode to y in the [Report] section of the local ini, before the dialog
    // is built, disables the keypad toggle.
    k.ctx().ini().write(QStringLiteral("Report"), QStringLiteral("isNotInputLoginCode"), QStringLiteral("y"));
    TFrmSys_CardAuditLogin d(k.ctx(), CardAuditMode::Kiosk);
    d.setAttribute(Qt::WA_DeleteOnClose, false);
    d.show();
    QVERIFY(!d.btnInputControl->isEnabled());
}

void TestKioskScreens::passwordChange_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("nowValid"); // the password that verifies afterwards; "-" none, "" empty
    QTest::newRow("no password yet, old left empty") << "" << "0102" << "" << "2468" << "2468" << "修改成功!" << "2468";
    // With no stored password, typing any old password is refused and nothing is stored.
    QTest::newRow("no password yet, old typed") << "" << "0102" << "1" << "2468" << "2468" << "旧密码输入不正确！" << "";
    QTest::newRow("right old password") << "1111" << "0102" << "1111" << "2222" << "2222" << "修改成功!" << "2222";
    QTest::newRow("wrong old password") << "1111" << "0102" << "1112" << "2222" << "2222" << "旧密码输入不正确！" << "1111";
    QTest::newRow("repeat differs") << "1111" << "0102" << "1111" << "2222" << "2223" << "新密码两次输入不相等!" << "1111";
    // The number is not trimmed, so " 0102" matches nobody and gets the old-password message, just
    // as an unknown number does.
    QTest::newRow("number with a leading blank") << "1111" << " 0102" << "1111" << "2222" << "2222" << "旧密码输入不正确！" << "1111";
    QTest::newRow("unknown number") << "1111" << "9999" << "1111" << "2222" << "2222" << "旧密码输入不正确！" << "1111";
    // An empty new password is accepted, and the stored value becomes empty.
    QTest::newRow("new and repeat empty") << "1111" << "0102" << "1111" << "" << "" << "修改成功!" << "";
}

void TestKioskScreens::passwordChange()
{
    LUMBA_REQUIRE_DB();
    QFETCH(QString, stored);
    QFETCH(QString, number);
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, repeat);
    QFETCH(QString, message);
    QFETCH(QString, nowValid);
    KioskStore k;
    k.db().exec(QStringLiteral("UPDATE HR_Employe SET ShiftCardPwd = ? WHERE EmployeSN = '0102'"),
                {stored.isEmpty() ? QString() : PasswordHash::make(stored, 1000)});
    TFrmCs_WaiterModPwd w(k.ctx());
    w.EdtCardNo->setText(number);
    w.EdtOldPwd->setText(oldPassword);
    w.EdtPassword->setText(newPassword);
    w.EdtNewPassword->setText(repeat);
    w.btnModPwdClick();
    QCOMPARE(k.prompter().texts(), QStringList{message});
    // These prompts have no icon, unlike the dialog's Information boxes.
    QCOMPARE(k.prompter().shown.last().icon, Prompter::Icon::None);
    QCOMPARE(k.prompter().shown.last().title, QStringLiteral("提示"));
    const QString now =
        k.db().scalar(QStringLiteral("SELECT ShiftCardPwd FROM HR_Employe WHERE EmployeSN = '0102'")).toString();
    // An empty entry expects an empty stored value; any other entry must verify against the stored
    // hash.
    if (nowValid.isEmpty())
        QVERIFY(now.isEmpty());
    else
        QVERIFY(PasswordHash::verify(nowValid, now));
    // The fields keep what was typed.
    QCOMPARE(w.EdtCardNo->text(), number);
    QCOMPARE(w.EdtNewPassword->text(), repeat);
}

void TestKioskScreens::passwordKeypad()
{
    LUMBA_REQUIRE_DB();
    KioskStore k;
    TFrmCs_WaiterModPwd w(k.ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("技师改密码"));
    // The card number shows as typed and takes no input-method text.
    QCOMPARE(w.EdtCardNo->echoMode(), QLineEdit::Normal);
    QVERIFY(!w.EdtCardNo->testAttribute(Qt::WA_InputMethodEnabled));
    for (QLineEdit *e : {w.EdtOldPwd, w.EdtPassword, w.EdtNewPassword})
        QCOMPARE(e->echoMode(), QLineEdit::Password);
    auto key = [&](const char *name) { w.findChild<QPushButton *>(QString::fromLatin1(name))->click(); };
    w.EdtOldPwd->setFocus();
    w.EdtOldPwd->setText(QStringLiteral("12  "));
    // Trailing blanks are dropped before the digit is added, so "12  " becomes "123".
    key("btn3");
    QCOMPARE(w.EdtOldPwd->text(), QStringLiteral("123"));
    w.EdtOldPwd->setText(QStringLiteral("123 "));
    // btnClearLeft also drops trailing blanks before removing one character, so "123 " becomes
    // "12".
    key("btnClearLeft");
    QCOMPARE(w.EdtOldPwd->text(), QStringLiteral("12"));
    key("btnClear");
    QCOMPARE(w.EdtOldPwd->text(), QString());
    // On an empty field it does nothing.
    key("btnClearLeft");
    QCOMPARE(w.EdtOldPwd->text(), QString());
    // Only the focused field takes the keys; Enter does not move on.
    w.EdtCardNo->setFocus();
    key("btn7");
    QCOMPARE(w.EdtCardNo->text(), QStringLiteral("7"));
    QCOMPARE(w.EdtOldPwd->text(), QString());
    QTest::keyClick(w.EdtCardNo, Qt::Key_Return);
    QVERIFY(w.isVisible());
    QVERIFY(w.EdtCardNo->hasFocus());
    QCOMPARE(w.EdtOldPwd->text(), QString());
}

void TestKioskScreens::passwordsAreStoredHashed()
{
    LUMBA_REQUIRE_DB();
    KioskStore k;
    // Both employees start without a password, so an empty old password is accepted for each.
    k.db().exec(QStringLiteral("UPDATE HR_Employe SET ShiftCardPwd = NULL WHERE EmployeSN IN ('0101', '0102')"));
    for (const char *sn : {"0101", "0102"}) {
        TFrmCs_WaiterModPwd w(k.ctx());
        w.EdtCardNo->setText(QString::fromLatin1(sn));
        w.EdtPassword->setText(QStringLiteral("8888"));
        w.EdtNewPassword->setText(QStringLiteral("8888"));
        w.btnModPwdClick();
    }
    QCOMPARE(k.prompter().texts(), (QStringList{"修改成功!", "修改成功!"}));
    const QString a = k.db().scalar(QStringLiteral("SELECT ShiftCardPwd FROM HR_Employe WHERE EmployeSN = '0101'")).toString();
    const QString b = k.db().scalar(QStringLiteral("SELECT ShiftCardPwd FROM HR_Employe WHERE EmployeSN = '0102'")).toString();
    // The plain password does not appear in the stored value.
    QVERIFY(!a.contains(QStringLiteral("8888")));
    QVERIFY(PasswordHash::isHash(a));
    // The same password gives two different stored strings, and the next checks show that each
    // still verifies.
    QVERIFY(a != b);
    QVERIFY(PasswordHash::verify(QStringLiteral("8888"), a));
    QVERIFY(PasswordHash::verify(QStringLiteral("8888"), b));
}

void TestKioskScreens::passwordDatabaseFailure()
{
    LUMBA_REQUIRE_DB();
    KioskStore k;
    // With the table renamed away, the window's statements fail.
    k.db().exec(QStringLiteral("ALTER TABLE HR_Employe RENAME TO HR_Employe_Away"));
    TFrmCs_WaiterModPwd w(k.ctx());
    w.EdtCardNo->setText(QStringLiteral("0102"));
    w.btnModPwdClick();
    // Renamed back before the checks, because a failing QCOMPARE returns from the test at once and
    // would leave the table renamed.
    k.db().exec(QStringLiteral("ALTER TABLE HR_Employe_Away RENAME TO HR_Employe"));
    // A failure gives a single 修改失败! prompt with no icon.
    QCOMPARE(k.prompter().texts(), QStringList{QStringLiteral("修改失败!")});
    QCOMPARE(k.prompter().shown.last().icon, Prompter::Icon::None);
}

QTEST_MAIN(TestKioskScreens)
#include "tst_kioskscreens.moc"
