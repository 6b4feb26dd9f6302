/*
 * Dialog that sets one locker, chosen by number, to TargetStatus. The caller sets TargetStatus
 * before showing, and FormShow titles the window from it. Confirming, by button or Enter, asks
 * LockerBoard to set the status and accepts only when the change went through, leaving
 * ControlResult at "y". Leaving by the button, Esc or closing goes through btnCloseClick and sets
 * "n".
 */
#include "customer/ui/UntST_CabinetControl.h"

#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/dialogs/UntPub_NumberKeyboard.h"
#include "customer/LockerBoard.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba::customer {

TFrmST_CabinetControl::TFrmST_CabinetControl(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("TFrmST_CabinetControl"));
    setWindowTitle(QStringLiteral("储物柜状态控制"));
    // Enter is taken by eventFilter as confirm, so it must not also move the focus.
    setEnterMovesFocus(false);
    resize(420, 200);
    auto *lay = new QVBoxLayout(this);
    LabelOldHand = new QPushButton(QStringLiteral("请输入储物柜编号"), this);
    LabelOldHand->setObjectName(QStringLiteral("LabelOldHand"));
    LabelOldHand->setFlat(true);
    LabelOldHand->setFocusPolicy(Qt::NoFocus);
    LabelOldHand->setMinimumHeight(32);
    LabelOldHand->setStyleSheet(QStringLiteral("text-align: left; font-size: 12pt;"));
    lay->addWidget(LabelOldHand);
    EdtOldHand = new QLineEdit(this);
    EdtOldHand->setObjectName(QStringLiteral("EdtOldHand"));
    EdtOldHand->setMinimumHeight(40);
    EdtOldHand->setStyleSheet(QStringLiteral("font-size: 16pt;"));
    lay->addWidget(EdtOldHand);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnZdKp = new QPushButton(QStringLiteral("[Enter]确定"), this);
    btnZdKp->setObjectName(QStringLiteral("btnZdKp"));
    btnClose = new QPushButton(QStringLiteral("[Esc]取消"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton *b : {btnZdKp, btnClose}) {
        b->setMinimumSize(110, 40);
        // Neither button is auto-default, so Enter never presses one by itself; eventFilter
        // decides what Enter does.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    lay->addLayout(buttons);
    connect(LabelOldHand, &QPushButton::clicked, this, &TFrmST_CabinetControl::LabelOldHandClick);
    connect(btnZdKp, &QPushButton::clicked, this, &TFrmST_CabinetControl::btnZdKpClick);
    connect(btnClose, &QPushButton::clicked, this, &TFrmST_CabinetControl::btnCloseClick);
}

void TFrmST_CabinetControl::firstShow()
{
    FormShow();
}

void TFrmST_CabinetControl::FormShow()
{
    // Any target other than Occupied gets the free title.
    setWindowTitle(TargetStatus == LockerStatus::Occupied ? QStringLiteral("储物柜占用") : QStringLiteral("储物柜空闲"));
    EdtOldHand->setFocus();
}

void TFrmST_CabinetControl::LabelOldHandClick()
{
    TFrmPub_NumberKeyboard pad(context(), this);
    pad.StartText = EdtOldHand->text();
    // The keypad opens modally with the current number. An InputText of "n" leaves the field as
    // typed, and any other text replaces it.
    pad.ShowModal();
    if (pad.InputText != QLatin1String("n"))
        EdtOldHand->setText(pad.InputText);
    EdtOldHand->setFocus();
}

void TFrmST_CabinetControl::btnZdKpClick()
{
    // change starts as Changed only so that a value is always set; a failed call returns early and
    // never reads it.
    LockerStatusChange change = LockerStatusChange::Changed;
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"),
                         [&] { change = LockerBoard(db()).setStatus(EdtOldHand->text(), TargetStatus); }))
        return;
    // The board's refusal is explained and the number is selected for retyping, while the dialog
    // stays open.
    if (change != LockerStatusChange::Changed) {
        prompter().information(lockerStatusChangeMessage(change));
        EdtOldHand->setFocus();
        EdtOldHand->selectAll();
        return;
    }
    ControlResult = QStringLiteral("y");
    accept();
}

void TFrmST_CabinetControl::btnCloseClick()
{
    ControlResult = QStringLiteral("n");
    // QDialog::reject is called directly because reject() is overridden to come back here, and
    // calling it would loop.
    QDialog::reject();
}

// Routing every reject, whether from Esc or closing the window, through btnCloseClick keeps
// ControlResult at "n" on any exit other than a change.
void TFrmST_CabinetControl::reject()
{
    btnCloseClick();
}

bool TFrmST_CabinetControl::eventFilter(QObject *watched, QEvent *event)
{
    // Checks any key press in a widget of this window while it is visible. Enter and Esc are
    // consumed here, so no child widget or base handler acts on them again.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this && isVisible()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnZdKpClick();
            return true;
        }
        if (key == Qt::Key_Escape) {
            btnCloseClick();
            return true;
        }
    }
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

} // namespace lumba::customer

#include "moc_UntST_CabinetControl.cpp"
