/*
 * Touch number pad for a signed decimal value. The caller may give StartText or InputValue, and
 * the first show puts one of them in the field fully selected, so the first digit replaces it.
 * Keys edit the text through KeypadInput. OK or Enter checks the text with checkNumber and then
 * sets InputText and InputValue. Reject sets InputText to "n" and InputValue to 0. A "*" key press
 * in any widget of this window clears the field through eventFilter.
 */
#include "core/ui/dialogs/UntPub_NumberKeyboard.h"
#include "core/dialogs/KeypadInput.h"
#include "core/Prompter.h"
#include "core/ui/dialogs/TouchKeys.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba {

TFrmPub_NumberKeyboard::TFrmPub_NumberKeyboard(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("FrmPub_NumberKeyboard"));
    setWindowTitle(QStringLiteral("数字键盘"));
    setEnterMovesFocus(false);
    setEscapeCloses(true);

    auto *layout = new QVBoxLayout(this);
    EdtInputNumber = makeKeypadField(this);
    EdtInputNumber->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(EdtInputNumber);

    auto *keys = new QWidget(this);
    keys->setObjectName(QStringLiteral("fcButtonGroup2"));
    auto *grid = new QGridLayout(keys);
    grid->setSpacing(6);
    grid->setContentsMargins(0, 0, 0, 0);
    // The keys form four rows of three, with 7-8-9 on top. The null entry leaves the third place
    // of the bottom row empty, and OK spans that place and column 3.
    const char *rows[4][3] = {{"7", "8", "9"}, {"4", "5", "6"}, {"1", "2", "3"}, {"0", ".", nullptr}};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (!rows[r][c])
                continue;
            const QChar ch = QLatin1Char(rows[r][c][0]);
            // "." is named "btn10", as it is on the character keyboard, and each digit is named
            // "btn" plus the digit.
            const QString name = ch == QLatin1Char('.') ? QStringLiteral("btn10") : QStringLiteral("btn") + ch;
            QPushButton *b = makeTouchKey(QString(ch), name, keys);
            // ch is a plain local, so each lambda copies its own key.
            connect(b, &QPushButton::clicked, this, [this, ch] { keyClick(ch); });
            grid->addWidget(b, r, c);
        }
    }
    btnLeftArrow = makeTouchKey(QStringLiteral("←"), QStringLiteral("btnLeftArrow"), keys);
    btnClear = makeTouchKey(QStringLiteral(" * 清除"), QStringLiteral("btnClear"), keys);
    QPushButton *minus = makeTouchKey(QStringLiteral("-"), QStringLiteral("btn11"), keys);
    btnOk = makeTouchKey(QStringLiteral(" Enter  确定"), QStringLiteral("btnOk"), keys);
    btnClose = makeTouchKey(QStringLiteral("Esc 放弃"), QStringLiteral("btnClose"), keys);
    // The fourth column holds backspace, clear and minus, and cancel spans the whole fifth row.
    grid->addWidget(btnLeftArrow, 0, 3);
    grid->addWidget(btnClear, 1, 3);
    grid->addWidget(minus, 2, 3);
    grid->addWidget(btnOk, 3, 2, 1, 2);
    grid->addWidget(btnClose, 4, 0, 1, 4);
    layout->addWidget(keys);

    connect(minus, &QPushButton::clicked, this, [this] { keyClick(QLatin1Char('-')); });
    connect(btnLeftArrow, &QPushButton::clicked, this, &TFrmPub_NumberKeyboard::btnLeftArrowClick);
    connect(btnClear, &QPushButton::clicked, this, &TFrmPub_NumberKeyboard::btnClearClick);
    connect(btnOk, &QPushButton::clicked, this, &TFrmPub_NumberKeyboard::btnOkClick);
    connect(btnClose, &QPushButton::clicked, this, &TFrmPub_NumberKeyboard::btnCloseClick);
    connect(EdtInputNumber, &QLineEdit::returnPressed, this, &TFrmPub_NumberKeyboard::btnOkClick);
}

void TFrmPub_NumberKeyboard::showEvent(QShowEvent *e)
{
    TFrmPub_UntLogoForm::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    // StartText takes priority over InputValue. A zero InputValue leaves the field empty, and a
    // nonzero one is shown with two decimals, for example 12.5 as "12.50".
    if (!StartText.trimmed().isEmpty())
        EdtInputNumber->setText(StartText.trimmed());
    else if (InputValue != 0)
        EdtInputNumber->setText(QString::number(InputValue, 'f', 2));
    EdtInputNumber->setFocus();
    // keyClick relies on this selection to replace the opening value with the first key typed.
    EdtInputNumber->selectAll();
}

void TFrmPub_NumberKeyboard::keyClick(QChar key)
{
    // The value the pad opened on is still selected: a digit or the point
    // replaces it, the minus sign goes in front of it.
    if (EdtInputNumber->hasSelectedText() && key != QLatin1Char('-'))
        EdtInputNumber->del();
    // The selection is dropped on every key, so only the first key after opening can replace the
    // value, and later keys append.
    EdtInputNumber->deselect();
    if (key == QLatin1Char('-'))
        EdtInputNumber->setText(KeypadInput::prependMinus(EdtInputNumber->text()));
    else
        EdtInputNumber->setText(KeypadInput::appendKey(EdtInputNumber->text(), key));
}

void TFrmPub_NumberKeyboard::btnLeftArrowClick()
{
    // The whole text is passed through numberBackspace and written back.
    EdtInputNumber->setText(KeypadInput::numberBackspace(EdtInputNumber->text()));
}

void TFrmPub_NumberKeyboard::btnClearClick()
{
    EdtInputNumber->clear();
}

void TFrmPub_NumberKeyboard::btnOkClick()
{
    double value = 0;
    // checkNumber both validates the text and parses it; value is used only when the check is Ok.
    const KeypadInput::Check check = KeypadInput::checkNumber(EdtInputNumber->text(), &value);
    if (check != KeypadInput::Check::Ok) {
        prompter().information(KeypadInput::messageFor(check));
        EdtInputNumber->setFocus();
        return;
    }
    // Unlike on the character keyboard, the stored text is trimmed.
    InputText = EdtInputNumber->text().trimmed();
    InputValue = value;
    accept();
}

void TFrmPub_NumberKeyboard::btnCloseClick()
{
    reject();
}

void TFrmPub_NumberKeyboard::reject()
{
    // A cancel leaves "n" in InputText rather than an empty string, and resets the value to 0.
    InputText = QStringLiteral("n");
    InputValue = 0;
    TFrmPub_UntLogoForm::reject();
}

bool TFrmPub_NumberKeyboard::eventFilter(QObject *watched, QEvent *event)
{
    // "*" anywhere in the pad clears the field; it is not typed in as well,
    // since a "*" in the field could only be rejected.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this
        && static_cast<QKeyEvent *>(event)->text() == QLatin1String("*")) {
        btnClearClick();
        return true;
    }
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

} // namespace lumba

#include "moc_UntPub_NumberKeyboard.cpp"
