/*
 * Builds the technician's password-change dialog: four line edits, a touch keypad, and a change
 * and an exit button. Each keypad key acts on whichever of the four edits has focus, found through
 * focusedEdit, so a key pressed while no edit is focused does nothing. btnModPwdClick hands the
 * four texts to changeShiftCardPassword through screenResult and reports each of the four outcomes
 * in a message box through say.
 */
#include "terminal/ui/UntCs_WaiterModPwd.h"
#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/dialogs/TouchKeys.h"
#include "terminal/ShiftCardPassword.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace lumba {

TFrmCs_WaiterModPwd::TFrmCs_WaiterModPwd(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmCs_WaiterModPwd"));
    setWindowTitle(QStringLiteral("技师改密码"));
    QFont big = font();
    big.setPointSize(18);
    setFont(big);

    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(12);
    auto *form = new QFormLayout;
    form->setVerticalSpacing(10);
    // The table drives the loop below. Each entry gives the member to fill, the object name, the
    // label and whether the text is masked. The entry order is the form's row order.
    const struct
    {
        QLineEdit **edit;
        const char *name;
        const char *label;
        bool masked;
    } edits[] = {
        {&EdtCardNo, "EdtCardNo", "工号", false},
        {&EdtOldPwd, "EdtOldPwd", "旧密码", true},
        {&EdtPassword, "EdtPassword", "密码", true},
        {&EdtNewPassword, "EdtNewPassword", "新密码", true},
    };
    for (const auto &e : edits) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(e.name));
        // With input methods off, the edits take no composed text, only direct keys and the
        // keypad's digits.
        edit->setAttribute(Qt::WA_InputMethodEnabled, false);
        edit->setMinimumHeight(48);
        edit->setMinimumWidth(260);
        if (e.masked)
            edit->setEchoMode(QLineEdit::Password);
        *e.edit = edit;
        form->addRow(new QLabel(QString::fromUtf8(e.label), this), edit);
    }
    outer->addLayout(form);

    fcButtonGroup2 = new QWidget(this);
    fcButtonGroup2->setObjectName(QStringLiteral("fcButtonGroup2"));
    auto *pad = new QGridLayout(fcButtonGroup2);
    pad->setContentsMargins(0, 0, 0, 0);
    pad->setSpacing(8);
    const char *digits = "123456789";
    // Digits 1 to 9 fill a 3 by 3 grid row by row: i = 4 gives '5' at row 1, column 1. The fourth
    // row holds back, 0 and clear.
    for (int i = 0; i < 9; ++i) {
        const QChar d = QLatin1Char(digits[i]);
        QPushButton *b = makeTouchKey(QString(d), QStringLiteral("btn") + d, fcButtonGroup2, 80, 60);
        // The digit is captured by value, so each key appends its own character.
        connect(b, &QPushButton::clicked, this, [this, d] { digitClick(d); });
        pad->addWidget(b, i / 3, i % 3);
    }
    btnClearLeft = makeTouchKey(QString(), QStringLiteral("btnClearLeft"), fcButtonGroup2, 80, 60);
    btnClearLeft->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    btnClearLeft->setIconSize(QSize(32, 32));
    QPushButton *zero = makeTouchKey(QStringLiteral("0"), QStringLiteral("btn0"), fcButtonGroup2, 80, 60);
    connect(zero, &QPushButton::clicked, this, [this] { digitClick(QLatin1Char('0')); });
    btnClear = makeTouchKey(QStringLiteral("清除"), QStringLiteral("btnClear"), fcButtonGroup2, 80, 60);
    pad->addWidget(btnClearLeft, 3, 0);
    pad->addWidget(zero, 3, 1);
    pad->addWidget(btnClear, 3, 2);
    outer->addWidget(fcButtonGroup2);

    auto *row = new QHBoxLayout;
    btnModPwd = makeTouchKey(QStringLiteral("改密码"), QStringLiteral("btnModPwd"), this, 120, 60);
    btnClose = makeTouchKey(QStringLiteral("退出"), QStringLiteral("btnClose"), this, 120, 60);
    row->addWidget(btnModPwd);
    row->addWidget(btnClose);
    outer->addLayout(row);

    connect(btnClearLeft, &QPushButton::clicked, this, &TFrmCs_WaiterModPwd::btnClearLeftClick);
    connect(btnClear, &QPushButton::clicked, this, &TFrmCs_WaiterModPwd::btnClearClick);
    connect(btnModPwd, &QPushButton::clicked, this, &TFrmCs_WaiterModPwd::btnModPwdClick);
    connect(btnClose, &QPushButton::clicked, this, &TFrmCs_WaiterModPwd::btnCloseClick);
    // The employee-number edit starts focused, so the first keypad presses go into it.
    EdtCardNo->setFocus();
}

// Returns the first of the four edits, in form order, that has keyboard focus, or null when none
// has. Every keypad handler goes through it.
QLineEdit *TFrmCs_WaiterModPwd::focusedEdit() const
{
    for (QLineEdit *e : {EdtCardNo, EdtOldPwd, EdtPassword, EdtNewPassword})
        if (e->hasFocus())
            return e;
    return nullptr;
}

void TFrmCs_WaiterModPwd::digitClick(QChar digit)
{
    // Leading and trailing spaces are dropped before the digit is appended, so a text of '12 '
    // followed by '3' becomes '123'.
    if (QLineEdit *e = focusedEdit())
        e->setText(e->text().trimmed() + digit);
}

void TFrmCs_WaiterModPwd::btnClearLeftClick()
{
    QLineEdit *e = focusedEdit();
    // Does nothing when no edit is focused or the text is empty.
    if (!e || e->text().isEmpty())
        return;
    // Removes the last character of the trimmed text. The qMin keeps the count at or below the
    // size, so a text of only spaces trims to empty, chops 0 and stays empty.
    e->setText(e->text().trimmed().chopped(qMin(1, int(e->text().trimmed().size()))));
}

void TFrmCs_WaiterModPwd::btnClearClick()
{
    if (QLineEdit *e = focusedEdit())
        e->clear();
}

void TFrmCs_WaiterModPwd::say(const QString &text)
{
    m_ctx.prompter.message(text, Prompter::Icon::None, QStringLiteral("提示"));
}

void TFrmCs_WaiterModPwd::btnModPwdClick()
{
    // The failure text and the prompter go to screenResult together with the change. When it gives
    // back no value, the handler returns without a message of its own.
    const auto result = screenResult(
        m_ctx.prompter, QStringLiteral("修改失败!"),
        [&] {
            // The texts go exactly as typed, untrimmed. The two new-password fields are passed
            // separately, and a Mismatch result is reported as the two entries differing.
            return changeShiftCardPassword(m_ctx.db(), EdtCardNo->text(), EdtOldPwd->text(), EdtPassword->text(),
                                           EdtNewPassword->text());
        },
        Prompter::Icon::None);
    if (!result)
        return;
    switch (*result) {
    case ShiftCardPasswordResult::Changed:
        say(QStringLiteral("修改成功!"));
        break;
    case ShiftCardPasswordResult::WrongOld:
        say(QStringLiteral("旧密码输入不正确！"));
        break;
    case ShiftCardPasswordResult::Mismatch:
        say(QStringLiteral("新密码两次输入不相等!"));
        break;
    // Overtaken shows the same text as the failure handed to screenResult.
    case ShiftCardPasswordResult::Overtaken:
        say(QStringLiteral("修改失败!"));
        break;
    }
}

// Closes by reject; the fields are not cleared.
void TFrmCs_WaiterModPwd::btnCloseClick()
{
    reject();
}

} // namespace lumba

#include "moc_UntCs_WaiterModPwd.cpp"
