// The touch number pad and text keyboard: results, messages, abandoning,
// and keys that never take the focus from the field.
#include "core/dialogs/KeypadInput.h"
#include "tests/fixtures/SampleStore.h"
#include "core/ui/dialogs/UntPub_Keyboard.h"
#include "core/ui/dialogs/UntPub_NumberKeyboard.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace lumba;
using namespace lumba::test;

// One database and one workstation, logged in as operator "002", serve every test in the class.
class TestKeypads : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void numberCheck_data();
    void numberCheck();
    void numberPadResults_data();
    void numberPadResults();
    void numberPadShowsStartValue_data();
    void numberPadShowsStartValue();
    void numberPadReplacesTheValueItOpensOn_data();
    void numberPadReplacesTheValueItOpensOn();
    void numberPadKeys();
    void numberPadStarClears();
    void numberPadAbandoned();
    void everyKeyLeavesTheFocus();
    void keyboardResults();
    void keyboardEmptyAndAbandoned();

private:
    QPushButton *key(QWidget &dlg, const QString &name) { return dlg.findChild<QPushButton *>(name); }
    void press(QWidget &dlg, const QString &names);

    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Workstation> m_ws;
};

// Skips the whole class when the PostgreSQL driver is chosen but no server is set up.
void TestKeypads::initTestCase()
{
    if (driverUnderTest() == DbDriver::Postgres && !postgresAvailable())
        QSKIP("LUMBA_TEST_PG is not set: no PostgreSQL server for this run");
    m_db = std::make_unique<TestDb>();
    m_ws = std::make_unique<Workstation>(*m_db);
    m_ws->loginAs(QStringLiteral("002"));
}

void TestKeypads::init()
{
    // Emptying the prompter before each test means a prompt check sees only that test's messages.
    m_ws->prompter.clear();
}

void TestKeypads::cleanupTestCase()
{
    m_ws.reset();
    m_db.reset();
}

// Presses the keys named by their characters ("<" left arrow, "C" clear on
// the number pad).
void TestKeypads::press(QWidget &dlg, const QString &names)
{
    // Any other character c names "btn" followed by c, so "A9" clicks btnA then btn9.
    for (const QChar c : names) {
        QString name;
        if (c == QLatin1Char('.'))
            name = QStringLiteral("btn10");
        else if (c == QLatin1Char('-'))
            name = QStringLiteral("btn11");
        else if (c == QLatin1Char('<'))
            name = QStringLiteral("btnLeftArrow");
        else
            name = QStringLiteral("btn") + c;
        QPushButton *b = key(dlg, name);
        // A missing button fails the test with its name. Because the check sits in this helper,
        // only press returns, and the calling test goes on.
        QVERIFY2(b, qPrintable(name));
        QTest::mouseClick(b, Qt::LeftButton);
    }
}

// Blanks around the text are trimmed. Only digits with at most one point and one leading minus
// pass. An exponent, a letter, a lone minus or "*" is invalid, and blank text counts as empty. The
// value is checked only for Ok rows.
void TestKeypads::numberCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("check");
    QTest::addColumn<double>("value");
    QTest::newRow("whole") << "42" << int(KeypadInput::Check::Ok) << 42.0;
    QTest::newRow("blanks around") << "  42 " << int(KeypadInput::Check::Ok) << 42.0;
    QTest::newRow("decimal") << "12.50" << int(KeypadInput::Check::Ok) << 12.5;
    QTest::newRow("leading point") << ".5" << int(KeypadInput::Check::Ok) << 0.5;
    QTest::newRow("minus") << "-5" << int(KeypadInput::Check::Ok) << -5.0;
    QTest::newRow("empty") << "" << int(KeypadInput::Check::Empty) << 0.0;
    QTest::newRow("blanks") << "   " << int(KeypadInput::Check::Empty) << 0.0;
    QTest::newRow("two points") << "1.2.3" << int(KeypadInput::Check::Invalid) << 0.0;
    QTest::newRow("two minus signs") << "--5" << int(KeypadInput::Check::Invalid) << 0.0;
    QTest::newRow("letter") << "12a" << int(KeypadInput::Check::Invalid) << 0.0;
    QTest::newRow("star") << "*" << int(KeypadInput::Check::Invalid) << 0.0;
    QTest::newRow("exponent") << "1e5" << int(KeypadInput::Check::Invalid) << 0.0;
    QTest::newRow("minus alone") << "-" << int(KeypadInput::Check::Invalid) << 0.0;
}

void TestKeypads::numberCheck()
{
    QFETCH(QString, text);
    QFETCH(int, check);
    QFETCH(double, value);
    double v = 0;
    QCOMPARE(int(KeypadInput::checkNumber(text, &v)), check);
    if (check == int(KeypadInput::Check::Ok))
        QCOMPARE(v, value);
}

// The minus key puts the sign in front, so "5-" gives "-5", while a second press gives "--5",
// which is invalid. "<" drops the last digit, so "123" becomes "12".
void TestKeypads::numberPadResults_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("42") << "42" << true << "42" << 42.0 << "";
    QTest::newRow("decimal") << "3.75" << true << "3.75" << 3.75 << "";
    QTest::newRow("minus after 5") << "5-" << true << "-5" << -5.0 << "";
    QTest::newRow("minus twice") << "5--" << false << "" << 0.0 << "输入不合法!";
    QTest::newRow("two points") << "1..2" << false << "" << 0.0 << "输入不合法!";
    QTest::newRow("empty") << "" << false << "" << 0.0 << "输入不能为空!";
    QTest::newRow("left arrow") << "123<" << true << "12" << 12.0 << "";
    QTest::newRow("cleared") << "99C" << false << "" << 0.0 << "输入不能为空!";
}

void TestKeypads::numberPadResults()
{
    QFETCH(QString, keys);
    QFETCH(bool, accepted);
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(QString, message);
    TFrmPub_NumberKeyboard dlg(*m_ws->ctx);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QString rest = keys;
    // A trailing "C" is clicked on btnClear directly, because press would look for a button named
    // btnC.
    if (rest.endsWith(QLatin1Char('C'))) {
        rest.chop(1);
        press(dlg, rest);
        QTest::mouseClick(dlg.btnClear, Qt::LeftButton);
    } else {
        press(dlg, rest);
    }
    QTest::mouseClick(dlg.btnOk, Qt::LeftButton);
    if (accepted) {
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.InputText, text);
        QCOMPARE(dlg.InputValue, value);
        QVERIFY(m_ws->prompter.shown.isEmpty());
    } else {
        QVERIFY(dlg.isVisible());
        QCOMPARE(m_ws->prompter.last(), message);
        QCOMPARE(m_ws->prompter.shown.last().title, QStringLiteral("提示"));
        QCOMPARE(m_ws->prompter.shown.last().icon, Prompter::Icon::Information);
        QVERIFY(dlg.EdtInputNumber->hasFocus());
        QVERIFY(dlg.InputText.isEmpty());
    }
}

// A start value is shown with two decimals, while zero shows an empty field.
void TestKeypads::numberPadShowsStartValue_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<QString>("shown");
    QTest::newRow("12.5") << 12.5 << "12.50";
    QTest::newRow("0") << 0.0 << "";
    QTest::newRow("negative") << -3.0 << "-3.00";
}

void TestKeypads::numberPadShowsStartValue()
{
    QFETCH(double, start);
    QFETCH(QString, shown);
    TFrmPub_NumberKeyboard dlg(*m_ws->ctx);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("数字键盘"));
    dlg.InputValue = start;
    dlg.show();
    QCOMPARE(dlg.EdtInputNumber->text(), shown);
}

// A non-empty StartText is shown trimmed in place of the value, so " 0012 " appears as "0012" with
// its zeros kept. With no keys pressed, OK returns the shown text unchanged.
void TestKeypads::numberPadReplacesTheValueItOpensOn_data()
{
    QTest::addColumn<double>("startValue");
    QTest::addColumn<QString>("startText");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("result");
    QTest::newRow("code typed again") << 0.0 << "18" << "18" << "18" << "18";
    QTest::newRow("another code") << 0.0 << "18" << "18" << "22" << "22";
    QTest::newRow("code kept with its zeros") << 0.0 << " 0012 " << "0012" << "" << "0012";
    QTest::newRow("amount replaced") << 12.5 << "" << "12.50" << "3" << "3";
    QTest::newRow("amount kept") << 12.5 << "" << "12.50" << "" << "12.50";
    QTest::newRow("point replaces") << 12.5 << "" << "12.50" << ".5" << ".5";
    QTest::newRow("minus in front") << 0.0 << "5" << "5" << "-" << "-5";
    QTest::newRow("left arrow") << 0.0 << "18" << "18" << "<" << "1";
}

// A pad opened on a field's value shows it selected, so that the first
// key replaces it rather than adding to it.
void TestKeypads::numberPadReplacesTheValueItOpensOn()
{
    QFETCH(double, startValue);
    QFETCH(QString, startText);
    QFETCH(QString, shown);
    QFETCH(QString, keys);
    QFETCH(QString, result);
    TFrmPub_NumberKeyboard dlg(*m_ws->ctx);
    dlg.InputValue = startValue;
    dlg.StartText = startText;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.EdtInputNumber->text(), shown);
    QCOMPARE(dlg.EdtInputNumber->selectedText(), shown);
    press(dlg, keys);
    QTest::mouseClick(dlg.btnOk, Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.InputText, result);
}

// Text typed with blanks and confirmed by Enter comes back trimmed, with its value parsed.
void TestKeypads::numberPadKeys()
{
    TFrmPub_NumberKeyboard dlg(*m_ws->ctx);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Typed text with blanks, then Enter in the field.
    QTest::keyClicks(dlg.EdtInputNumber, QStringLiteral(" 42 "));
    QTest::keyClick(dlg.EdtInputNumber, Qt::Key_Return);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.InputText, QStringLiteral("42"));
    QCOMPARE(dlg.InputValue, 42.0);
    // A key appends after trimming; the left arrow on blanks leaves them.
    QCOMPARE(KeypadInput::appendKey(QStringLiteral(" 4 "), QLatin1Char('2')), QStringLiteral("42"));
    QCOMPARE(KeypadInput::numberBackspace(QStringLiteral("   ")), QStringLiteral("   "));
    // The minus is not checked for: "-5" becomes "--5", which checkNumber then rejects.
    QCOMPARE(KeypadInput::prependMinus(QStringLiteral("-5")), QStringLiteral("--5"));
}

// Typing "*" in the field clears it, the same shortcut the clear button's label shows.
void TestKeypads::numberPadStarClears()
{
    TFrmPub_NumberKeyboard dlg(*m_ws->ctx);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTest::keyClicks(dlg.EdtInputNumber, QStringLiteral("123"));
    QTest::keyClick(dlg.EdtInputNumber, '*');
    QCOMPARE(dlg.EdtInputNumber->text(), QString());
    QCOMPARE(dlg.btnClear->text(), QStringLiteral(" * 清除"));
}

// Both the Close button and Escape reject, set InputText to "n" and reset InputValue to 0, even
// though 7 was set before opening.
void TestKeypads::numberPadAbandoned()
{
    for (const bool byKey : {false, true}) {
        TFrmPub_NumberKeyboard dlg(*m_ws->ctx);
        dlg.InputValue = 7;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        if (byKey)
            QTest::keyClick(dlg.EdtInputNumber, Qt::Key_Escape);
        else
            QTest::mouseClick(dlg.btnClose, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(dlg.InputText, QStringLiteral("n"));
        QCOMPARE(dlg.InputValue, 0.0);
    }
}

// Every button in both dialogs, at least sixteen each, takes no focus, is not checkable and is not
// auto-default. So clicking keys keeps the caret in the field, and Enter is not taken by a default
// button.
void TestKeypads::everyKeyLeavesTheFocus()
{
    TFrmPub_NumberKeyboard pad(*m_ws->ctx);
    TFrmPub_Keyboard keyboard(*m_ws->ctx);
    for (TFrmPub_UntLogoForm *dlg : {static_cast<TFrmPub_UntLogoForm *>(&pad), static_cast<TFrmPub_UntLogoForm *>(&keyboard)}) {
        const auto buttons = dlg->findChildren<QPushButton *>();
        QVERIFY(buttons.size() >= 16);
        for (QPushButton *b : buttons) {
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
            QVERIFY(!b->isCheckable());
            QVERIFY(!b->autoDefault());
        }
    }
    keyboard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&keyboard));
    QVERIFY(keyboard.EdtInputNumber->hasFocus());
    press(keyboard, QStringLiteral("A9"));
    QVERIFY(keyboard.EdtInputNumber->hasFocus());
    QVERIFY(!keyboard.btnOk->isDown());
}

// TitleText becomes the window title. "<" removes the last character, so "AB-1.5" becomes "AB-1.".
void TestKeypads::keyboardResults()
{
    TFrmPub_Keyboard dlg(*m_ws->ctx);
    dlg.TitleText = QStringLiteral("请输入手牌号");
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("请输入手牌号"));
    press(dlg, QStringLiteral("AB-1.5<"));
    QCOMPARE(dlg.EdtInputNumber->text(), QStringLiteral("AB-1."));
    QTest::mouseClick(dlg.btnClear, Qt::LeftButton);
    QCOMPARE(dlg.EdtInputNumber->text(), QString());
    // The text comes back as typed, blanks included.
    QTest::keyClicks(dlg.EdtInputNumber, QStringLiteral(" X7 "));
    QTest::mouseClick(dlg.btnOk, Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.InputText, QStringLiteral(" X7 "));
}

// Enter on an empty field prompts and keeps the dialog open with the focus in the field. btnExit
// then rejects with InputText left empty rather than "n".
void TestKeypads::keyboardEmptyAndAbandoned()
{
    TFrmPub_Keyboard dlg(*m_ws->ctx);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTest::keyClick(dlg.EdtInputNumber, Qt::Key_Return);
    QVERIFY(dlg.isVisible());
    QCOMPARE(m_ws->prompter.last(), QStringLiteral("输入不能为空!"));
    QVERIFY(dlg.EdtInputNumber->hasFocus());
    press(dlg, QStringLiteral("Q"));
    QTest::mouseClick(dlg.btnExit, Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(dlg.InputText.isEmpty());
}

QTEST_MAIN(TestKeypads)
#include "tst_keypads.moc"
