/*
 * Clears the lock left on the bill open at one room or bed code. The code comes from the box or
 * from the keypad. Enter or the OK button passes it to releaseStaleLock, and its answer decides
 * the outcome. Either the window closes with UnlockResult "y", or it stays open with the code
 * selected. Escape or the cancel button closes it with "n".
 */
#include "frontdesk/ui/UntMz_ExceptUnLockRoomBed.h"

#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "frontdesk/HandLock.h"
#include "frontdesk/ui/ConsoleWidgets.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba::frontdesk {

TFrmMz_ExceptUnLockRoomBed::TFrmMz_ExceptUnLockRoomBed(AppContext &ctx, QWidget *parent)
    : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("FrmMz_ExceptUnLockRoomBed"));
    setWindowTitle(QStringLiteral("位置异常解锁"));
    // Both are turned off because eventFilter below gives Enter and Escape their own meaning here:
    // confirm and cancel.
    setEnterMovesFocus(false);
    setEscapeCloses(false);
    QFont big = font();
    big.setPointSizeF(font().pointSizeF() * 1.2);
    setFont(big);

    lblOldHand = new TTouchLabel(QStringLiteral("位置不能下单或结帐，异常解锁"), this);
    EdtOldHand = new QLineEdit(this);
    EdtOldHand->setObjectName(QStringLiteral("EdtOldHand"));
    EdtOldHand->setMinimumSize(280, 40);
    EdtOldHand->setPlaceholderText(QStringLiteral("房床号"));
    btnOk = makeCommandButton(QStringLiteral("Enter 确定"), "btnOk", this, 120, 48);
    btnClose = makeCommandButton(QStringLiteral("Esc 取消"), "btnClose", this, 120, 48);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblOldHand);
    layout->addWidget(EdtOldHand);
    layout->addLayout(buttons);

    connect(btnOk, &QPushButton::clicked, this, &TFrmMz_ExceptUnLockRoomBed::btnOkClick);
    connect(btnClose, &QPushButton::clicked, this, &TFrmMz_ExceptUnLockRoomBed::btnCloseClick);
    connect(lblOldHand, &TTouchLabel::clicked, this, &TFrmMz_ExceptUnLockRoomBed::lblOldHandClick);
}

void TFrmMz_ExceptUnLockRoomBed::showEvent(QShowEvent *e)
{
    TFrmPub_UntLogoForm::showEvent(e);
    EdtOldHand->setFocus();
}

void TFrmMz_ExceptUnLockRoomBed::lblOldHandClick()
{
    const QString text = askKeypadText(context(), this);
    // A keypad answer of "n" leaves the typed code as it was.
    if (text != QLatin1String("n"))
        EdtOldHand->setText(text);
}

void TFrmMz_ExceptUnLockRoomBed::btnOkClick()
{
    // A failed release is reported with "异常解锁失败!", and the window stays open with no result set.
    const auto released = screenResult(prompter(), QStringLiteral("异常解锁失败!"),
                                       [&] { return releaseStaleLock(db(), EdtOldHand->text()); });
    if (!released)
        return;
    // NoOpenHand means no bill is open at the code, so the code is selected for retyping; any
    // other result counts as unlocked.
    if (*released == StaleLockRelease::NoOpenHand) {
        prompter().information(QStringLiteral("位置未处于开单状态!"));
        EdtOldHand->setFocus();
        EdtOldHand->selectAll();
        return;
    }
    UnlockResult = QStringLiteral("y");
    accept();
}

void TFrmMz_ExceptUnLockRoomBed::btnCloseClick()
{
    UnlockResult = QStringLiteral("n");
    reject();
}

bool TFrmMz_ExceptUnLockRoomBed::eventFilter(QObject *watched, QEvent *event)
{
    // Enter and Escape pressed in any widget of this window confirm or cancel, so they never reach
    // the base form.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            btnOkClick();
            return true;
        case Qt::Key_Escape:
            btnCloseClick();
            return true;
        default:
            break;
        }
    }
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

} // namespace lumba::frontdesk

#include "moc_UntMz_ExceptUnLockRoomBed.cpp"
