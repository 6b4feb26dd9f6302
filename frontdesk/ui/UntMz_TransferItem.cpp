/*
 * A modal dialog that moves a quantity of one order line to another open hand.
 * FrontdeskLineTransferOpener reads the line again by its key and fills the dialog's inputs before
 * showing it, and the first showEvent copies them into the labels. F1 opens the hand picker for
 * the target, and F2 fills the quantity from a number pad. OK packs the line, the current hand,
 * the picked aim and the typed fields into a TransferRequest for transferLine. Its check either
 * accepts with TransferResult "y" or shows a message and returns focus to the field at fault. The
 * keys are routed in eventFilter.
 */
#include "frontdesk/ui/UntMz_TransferItem.h"

#include "core/DataModules.h"
#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "core/ui/dialogs/UntPub_NumberKeyboard.h"
#include "frontdesk/LineTransfer.h"
#include "frontdesk/ui/ConsoleWidgets.h"
#include "frontdesk/ui/UntMz_HandChoice.h"
#include "orders/OrderLine.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba::frontdesk {

namespace {

// The memo boxes only display text; without focus, keyboard navigation skips them.
QPlainTextEdit *memoBox(QWidget *parent, const char *name)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(QLatin1String(name));
    m->setReadOnly(true);
    m->setFocusPolicy(Qt::NoFocus);
    m->setMaximumHeight(64);
    return m;
}

} // namespace

TFrmMz_TransferItem::TFrmMz_TransferItem(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("FrmMz_TransferItem"));
    setWindowTitle(QStringLiteral("项目转单"));
    // Enter is left to eventFilter, where it confirms the transfer.
    setEnterMovesFocus(false);
    QFont big = font();
    // Enlarges the font by 15%, e.g. 10 pt becomes 11.5 pt; the child widgets created below
    // inherit it.
    big.setPointSizeF(font().pointSizeF() * 1.15);
    setFont(big);

    lblDishName = new QLabel(this);
    lblDishName->setObjectName(QStringLiteral("lblDishName"));
    lblNumber = new QLabel(this);
    lblNumber->setObjectName(QStringLiteral("lblNumber"));
    auto *guide = new QLabel(QStringLiteral(" 1、转单数量不能大于该项目的实\n    际数量\n\n 2、目标位置须存在，并已经开单"), this);
    guide->setObjectName(QStringLiteral("lblGuide"));
    guide->setStyleSheet(QStringLiteral("color: #1f4e8c;"));

    EdtRoomDetailSN = new QLineEdit(this);
    EdtRoomDetailSN->setObjectName(QStringLiteral("EdtRoomDetailSN"));
    EdtTransferNumber = new QLineEdit(this);
    EdtTransferNumber->setObjectName(QStringLiteral("EdtTransferNumber"));
    for (QLineEdit *e : {EdtRoomDetailSN, EdtTransferNumber})
        e->setMinimumSize(160, 38);
    btnChoiceDesk = makeCommandButton(QStringLiteral(" F1"), "btnChoiceDesk", this, 56, 38);
    btnChangeNumber = makeCommandButton(QStringLiteral(" F2"), "btnChangeNumber", this, 56, 38);
    EdtMemo = memoBox(this, "EdtMemo");
    EdtNewMemo = memoBox(this, "EdtNewMemo");
    // Shown only once a target has been picked in btnChoiceDeskClick.
    EdtNewMemo->hide();
    btnOk = makeCommandButton(QStringLiteral("Enter 确定"), "btnOk", this, 120, 44);
    btnClose = makeCommandButton(QStringLiteral("Esc 放弃"), "btnClose", this, 120, 44);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("项目:"), this), 0, 0);
    grid->addWidget(lblDishName, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("数量:"), this), 1, 0);
    grid->addWidget(lblNumber, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("目标位置号"), this), 2, 0);
    grid->addWidget(EdtRoomDetailSN, 2, 1);
    grid->addWidget(btnChoiceDesk, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("转单数量"), this), 3, 0);
    grid->addWidget(EdtTransferNumber, 3, 1);
    grid->addWidget(btnChangeNumber, 3, 2);
    grid->setColumnStretch(1, 1);
    auto *top = new QHBoxLayout;
    top->addLayout(grid, 1);
    top->addWidget(guide);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(EdtMemo);
    layout->addWidget(EdtNewMemo);
    layout->addLayout(buttons);

    connect(btnChoiceDesk, &QPushButton::clicked, this, &TFrmMz_TransferItem::btnChoiceDeskClick);
    connect(btnChangeNumber, &QPushButton::clicked, this, &TFrmMz_TransferItem::btnChangeNumberClick);
    connect(btnOk, &QPushButton::clicked, this, &TFrmMz_TransferItem::btnOkClick);
    connect(btnClose, &QPushButton::clicked, this, &TFrmMz_TransferItem::btnCloseClick);
}

void TFrmMz_TransferItem::showEvent(QShowEvent *e)
{
    TFrmPub_UntLogoForm::showEvent(e);
    // The inputs are set by the opener after construction, so they are shown on the first show
    // only; later shows keep whatever the user has picked.
    if (m_shown)
        return;
    m_shown = true;
    lblDishName->setText(BuyItemSet.DishName);
    lblNumber->setText(QString::number(BuyItemSet.Number));
    EdtMemo->setPlainText(QStringLiteral("当前位置:") + CurRoomDetailName + QStringLiteral(" 卡单号") + CurDishCardSn);
    EdtRoomDetailSN->setFocus();
}

void TFrmMz_TransferItem::btnChoiceDeskClick()
{
    TFrmMz_HandChoice picker(context(), this);
    picker.ChoiceMode = QStringLiteral("TransferItem");
    // The picker is seeded with the current hand and place.
    picker.HandYKSN = CurYKSN;
    picker.HandRoomDetailSN = CurRoomDetailSN;
    picker.ShowModal();
    // Copied whether or not a place was picked, so the aim is whatever the picker last held.
    AimYKSN = picker.HandYKSN;
    AimRoomDetailSN = picker.HandRoomDetailSN;
    if (!picker.HandRoomDetailSN.isEmpty()) {
        EdtRoomDetailSN->setText(picker.HandRoomDetailSN);
        // Appends, so each pick adds a line below the earlier ones.
        EdtNewMemo->appendPlainText(QStringLiteral("目标位置:") + picker.HandRoomDetailName + QStringLiteral(" 卡单号:")
                                    + picker.HandDishCardSN);
        EdtNewMemo->show();
        EdtTransferNumber->setFocus();
    }
}

void TFrmMz_TransferItem::btnChangeNumberClick()
{
    TFrmPub_NumberKeyboard pad(context(), this);
    pad.ShowModal();
    // An empty entry or "n" leaves the quantity field unchanged; otherwise InputValue is written
    // as a number, e.g. 3 becomes "3".
    if (!pad.InputText.isEmpty() && pad.InputText != QLatin1String("n"))
        EdtTransferNumber->setText(QString::number(pad.InputValue));
}

void TFrmMz_TransferItem::btnOkClick()
{
    // The request carries both the picker's aim and the raw text of both fields; any validation of
    // the quantity or target happens in transferLine.
    TransferRequest r;
    r.buyItemLsh = BuyItemSet.BuyItemLsh;
    r.currentYKSN = CurYKSN;
    r.currentRoomDetailName = CurRoomDetailName;
    r.chosenYKSN = AimYKSN;
    r.chosenRoomDetailSN = AimRoomDetailSN;
    r.targetField = EdtRoomDetailSN->text();
    r.quantityText = EdtTransferNumber->text();
    const auto out = screenResult(prompter(), QStringLiteral("操作失败!"),
                                  [&] { return transferLine(db(), openingContextOf(*this), r); });
    // An empty result means the call failed and the prompter has already shown "操作失败!".
    if (!out)
        return;
    switch (out->check) {
    case TransferCheck::Ok:
        TransferResult = QStringLiteral("y");
        accept();
        return;
    case TransferCheck::NoQuantity:
    case TransferCheck::TooMany:
        prompter().information(transferMessage(out->check));
        EdtTransferNumber->setFocus();
        EdtTransferNumber->selectAll();
        return;
    // Every check other than Ok and the two quantity checks sends the user back to the target
    // field.
    default:
        prompter().information(transferMessage(out->check));
        EdtRoomDetailSN->setFocus();
        EdtRoomDetailSN->selectAll();
        return;
    }
}

void TFrmMz_TransferItem::btnCloseClick()
{
    // Cleared so the opener reports "n" for an abandoned dialog.
    TransferResult.clear();
    reject();
}

bool TFrmMz_TransferItem::eventFilter(QObject *watched, QEvent *event)
{
    // The F1, F2, Enter and Escape shortcuts run the button handlers and consume the event;
    // anything else goes to the base filter.
    switch (ownKeyPress(*this, watched, event)) {
    case Qt::Key_F1:
        btnChoiceDeskClick();
        return true;
    case Qt::Key_F2:
        btnChangeNumberClick();
        return true;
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
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

QString FrontdeskLineTransferOpener::openLineTransfer(AppContext &ctx, QWidget *parent, const QString &buyItemLsh)
{
    std::optional<orders::OrderLine> line;
    // A failed read or a line that no longer exists returns "n" without opening the dialog.
    if (!runScreenAction(ctx.prompter, QStringLiteral("操作失败!"), [&] { line = orders::readOrderLine(ctx.db(), buyItemLsh); }))
        return QStringLiteral("n");
    if (!line) {
        ctx.prompter.information(QStringLiteral("所选项目已不存在,请刷新!"));
        return QStringLiteral("n");
    }
    TFrmMz_TransferItem dialog(ctx, parent);
    // Filled before ShowModal because showEvent reads these inputs on the first show.
    dialog.BuyItemSet = *line;
    dialog.CurYKSN = line->YKSN;
    dialog.CurRoomDetailSN = line->RoomDetailSN;
    dialog.CurRoomDetailName = line->RoomDetailName;
    dialog.CurDishCardSn = line->DishCardSn;
    dialog.ShowModal();
    // Only an accepted transfer yields "y"; closing the dialog any other way leaves TransferResult
    // empty, which maps to "n".
    return dialog.TransferResult == QLatin1String("y") ? QStringLiteral("y") : QStringLiteral("n");
}

} // namespace lumba::frontdesk

#include "moc_UntMz_TransferItem.cpp"
