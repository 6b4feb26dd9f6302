/*
 * Forces one technician's status by code. The F5 box puts him on service in the business day, and
 * the F6 box makes him idle. The buttons, Enter in a box, and the "-" and "+" keys all go through
 * runForced. runForced calls the forced-status functions, reports the outcome, sets isChanged on
 * success, and always clears and refocuses its box. An event filter handles key presses inside
 * this window.
 */
#include "dispatch/ui/UntMz_WaiterRoomException.h"
#include "dispatch/ForcedStatus.h"
#include "dispatch/ui/ServiceLineViews.h"
#include "core/ui/ScreenAction.h"
#include "core/DataModules.h"
#include "core/Prompter.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba {

using namespace dispatch;

namespace {

// Lays out a hint spanning three columns, a label, the code box and its button, with column 1
// stretching. The new box and button are handed back through edit and button.
QGroupBox *codeGroup(const QString &title, const QString &hint, QLineEdit **edit, const char *editName,
                     QPushButton **button, const char *buttonName, const QString &caption, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    auto *lay = new QGridLayout(box);
    auto *label = new QLabel(hint, box);
    lay->addWidget(label, 0, 0, 1, 3);
    lay->addWidget(new QLabel(QStringLiteral("技师工号"), box), 1, 0);
    *edit = new QLineEdit(box);
    (*edit)->setObjectName(QLatin1String(editName));
    (*edit)->setMinimumHeight(36);
    lay->addWidget(*edit, 1, 1);
    *button = newBarButton(caption, buttonName, box, 110);
    lay->addWidget(*button, 1, 2);
    lay->setColumnStretch(1, 1);
    return box;
}

} // namespace

TFrmMz_WaiterRoomException::TFrmMz_WaiterRoomException(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("FrmMz_WaiterRoomException"));
    setWindowTitle(QStringLiteral("技师状态异常处理"));
    setEnterMovesFocus(false);
    setEscapeCloses(true);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(codeGroup(QStringLiteral("1：改技师为上钟状态"), QStringLiteral("反落钟 (F5)"), &EdtShangZhong,
                             "EdtShangZhong", &btnShangZhong, "btnShangZhong", QStringLiteral("[-] 确定"), this));
    lay->addWidget(codeGroup(QStringLiteral("2：改技师为空闲状态"), QStringLiteral("技师空闲 (F6)"), &EdtKongXian,
                             "EdtKongXian", &btnKongXian, "btnKongXian", QStringLiteral("[+] 确定"), this));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    btnExit = newBarButton(QStringLiteral("[Esc]退出"), "btnExit", this, 110);
    bottom->addWidget(btnExit);
    lay->addLayout(bottom);
    resize(460, 300);

    connect(btnShangZhong, &QPushButton::clicked, this, &TFrmMz_WaiterRoomException::btnShangZhongClick);
    connect(btnKongXian, &QPushButton::clicked, this, &TFrmMz_WaiterRoomException::btnKongXianClick);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
}

// The idle box gets the focus on every show.
void TFrmMz_WaiterRoomException::showEvent(QShowEvent *event)
{
    TFrmPub_UntLogoForm::showEvent(event);
    EdtKongXian->setFocus();
}

void TFrmMz_WaiterRoomException::btnShangZhongClick()
{
    runForced(EdtShangZhong, true);
}

void TFrmMz_WaiterRoomException::btnKongXianClick()
{
    runForced(EdtKongXian, false);
}

// An empty code is refused before any database call. The box is still cleared.
void TFrmMz_WaiterRoomException::runForced(QLineEdit *box, bool serving)
{
    const QString code = box->text().trimmed();
    if (code.isEmpty()) {
        prompter().information(QStringLiteral("请重输工号!"));
    } else {
        AppContext &ctx = context();
        runScreenAction(prompter(), QStringLiteral("操作失败!"), [&] {
            // A forced service reopens a line of the business day.
            if (serving && !GetBusinessDate())
                return;
            const ForcedStatusOutcome out =
                serving ? forceWaiterServing(ctx.db(), code, BuziDate) : forceWaiterIdle(ctx.db(), code);
            // An unknown code leaves isChanged as it was. Every other outcome counts as a change.
            if (out.result == ForcedStatusResult::NoPlate) {
                prompter().information(QStringLiteral("该工号不存在,请重输!"));
                return;
            }
            // Once set, isChanged stays "y" for the rest of the window's life, even if later
            // attempts fail.
            isChanged = QStringLiteral("y");
            prompter().information(serving ? QStringLiteral("改技师为上钟状态成功!")
                                           : QStringLiteral("改技师为空闲状态成功!"));
        });
    }
    // This runs whatever the result, including empty input and failure.
    box->clear();
    box->setFocus();
}

// Only key presses on widgets of this window are handled here. F5 and F6 move the focus, while
// PageUp, PageDown and F2 to F4 are swallowed. Enter acts only in one of the two code boxes;
// elsewhere it falls through to the text checks and then to the base class.
bool TFrmMz_WaiterRoomException::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()
        || static_cast<QWidget *>(watched)->window() != this)
        return TFrmPub_UntLogoForm::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_F5: EdtShangZhong->setFocus(); return true;
    case Qt::Key_F6: EdtKongXian->setFocus(); return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_F4: return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (watched == EdtShangZhong) {
            btnShangZhongClick();
            return true;
        }
        if (watched == EdtKongXian) {
            btnKongXianClick();
            return true;
        }
        break;
    default: break;
    }
    // The keypad's operator keys act and never reach the code boxes.
    const QString text = key->text();
    // Matching is by the key's text, so typing "-" into either box runs the serving change instead
    // of inserting a minus.
    if (text == QLatin1String("+")) {
        btnKongXianClick();
        return true;
    }
    if (text == QLatin1String("-")) {
        btnShangZhongClick();
        return true;
    }
    if (text == QLatin1String("*") || text == QLatin1String("/"))
        return true;
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

} // namespace lumba

#include "moc_UntMz_WaiterRoomException.cpp"
