/*
 * Touch keyboard for short codes. The constructor lays out 38 character keys, six to a row, then
 * backspace, clear, OK and cancel. Each key passes the current text through KeypadInput and writes
 * the result back. OK, or Enter in the field, checks the text with checkText and only then stores
 * it in InputText and accepts. Reject clears InputText. TitleText is read on the first show, so it
 * must be set before showing.
 */
#include "core/ui/dialogs/UntPub_Keyboard.h"
#include "core/dialogs/KeypadInput.h"
#include "core/Prompter.h"
#include "core/ui/dialogs/TouchKeys.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba {

TFrmPub_Keyboard::TFrmPub_Keyboard(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("FrmPub_Keyboard"));
    setWindowTitle(QStringLiteral("字符串键盘"));
    setEnterMovesFocus(false);
    setEscapeCloses(true);

    auto *layout = new QVBoxLayout(this);
    EdtInputNumber = makeKeypadField(this);
    layout->addWidget(EdtInputNumber);

    auto *keys = new QWidget(this);
    keys->setObjectName(QStringLiteral("btnButtonGroup"));
    auto *grid = new QGridLayout(keys);
    grid->setSpacing(6);
    grid->setContentsMargins(0, 0, 0, 0);
    // Six columns: the digits, then the letters, then "." and "-".
    QList<QPair<QChar, QString>> chars;
    for (char c = '1'; c <= '9'; ++c)
        chars.append({QLatin1Char(c), QStringLiteral("btn") + QLatin1Char(c)});
    chars.append({QLatin1Char('0'), QStringLiteral("btn0")});
    for (char c = 'A'; c <= 'Z'; ++c)
        chars.append({QLatin1Char(c), QStringLiteral("btn") + QLatin1Char(c)});
    chars.append({QLatin1Char('.'), QStringLiteral("btn10")});
    chars.append({QLatin1Char('-'), QStringLiteral("btn11")});
    int i = 0;
    for (const auto &[ch, name] : chars) {
        QPushButton *b = makeTouchKey(QString(ch), name, keys);
        // A structured binding cannot be captured by a lambda before C++20, so the character is
        // first copied into a plain variable.
        const QChar key = ch;
        connect(b, &QPushButton::clicked, this, [this, key] { keyClick(key); });
        // Key i goes to row i/6 and column i%6; for example, "A" is key i = 10 and lands in row 1,
        // column 4.
        grid->addWidget(b, i / 6, i % 6);
        ++i;
    }
    // 38 character keys fill six rows and two places of the seventh.
    btnLeftArrow = makeTouchKey(QStringLiteral("←"), QStringLiteral("btnLeftArrow"), keys);
    btnClear = makeTouchKey(QStringLiteral("清除"), QStringLiteral("btnClear"), keys);
    // Backspace and clear each take two columns of row 6, after "." and "-" in columns 0 and 1. OK
    // and cancel split row 7 three columns each.
    grid->addWidget(btnLeftArrow, 6, 2, 1, 2);
    grid->addWidget(btnClear, 6, 4, 1, 2);
    btnOk = makeTouchKey(QStringLiteral("  Enter     确定 "), QStringLiteral("btnOk"), keys);
    btnExit = makeTouchKey(QStringLiteral("  Esc      放弃 "), QStringLiteral("btnExit"), keys);
    grid->addWidget(btnOk, 7, 0, 1, 3);
    grid->addWidget(btnExit, 7, 3, 1, 3);
    layout->addWidget(keys);

    connect(btnLeftArrow, &QPushButton::clicked, this, &TFrmPub_Keyboard::btnLeftArrowClick);
    connect(btnClear, &QPushButton::clicked, this, &TFrmPub_Keyboard::btnClearClick);
    connect(btnOk, &QPushButton::clicked, this, &TFrmPub_Keyboard::btnOkClick);
    connect(btnExit, &QPushButton::clicked, this, &TFrmPub_Keyboard::btnExitClick);
    connect(EdtInputNumber, &QLineEdit::returnPressed, this, &TFrmPub_Keyboard::btnOkClick);
}

void TFrmPub_Keyboard::showEvent(QShowEvent *e)
{
    TFrmPub_UntLogoForm::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    // The title is applied here, not in the constructor, because callers fill TitleText only after
    // constructing the dialog.
    setWindowTitle(TitleText);
    EdtInputNumber->setFocus();
}

void TFrmPub_Keyboard::keyClick(QChar key)
{
    // appendKey decides what the key does to the text. The field is rewritten whole, which puts
    // the cursor at the end.
    EdtInputNumber->setText(KeypadInput::appendKey(EdtInputNumber->text(), key));
}

void TFrmPub_Keyboard::btnLeftArrowClick()
{
    EdtInputNumber->setText(KeypadInput::textBackspace(EdtInputNumber->text()));
}

void TFrmPub_Keyboard::btnClearClick()
{
    EdtInputNumber->clear();
}

void TFrmPub_Keyboard::btnOkClick()
{
    const KeypadInput::Check check = KeypadInput::checkText(EdtInputNumber->text());
    if (check != KeypadInput::Check::Ok) {
        // The message matches the failed check, and focus returns to the field so typing can
        // continue.
        prompter().information(KeypadInput::messageFor(check));
        EdtInputNumber->setFocus();
        return;
    }
    // The text is stored as typed, untrimmed.
    InputText = EdtInputNumber->text();
    accept();
}

void TFrmPub_Keyboard::btnExitClick()
{
    reject();
}

void TFrmPub_Keyboard::reject()
{
    InputText.clear();
    TFrmPub_UntLogoForm::reject();
}

} // namespace lumba

#include "moc_UntPub_Keyboard.cpp"
