/*
 * Edits how many beds of one room or bed place count as in use. A room code, typed or picked on
 * the keypad, is read by LoadRoom into the total and in-use boxes. The total box is read-only and
 * disabled, so only the code and the in-use count can be edited. btnOkClick hands both texts to
 * saveUseBedNumber, which checks them, saves them and reports a BedCountCheck. Ok sets BedResult
 * to "y" and closes; each other result shows its message and puts the focus on the box to correct,
 * while cancelling sets "n".
 */
#include "frontdesk/ui/UntMz_ChangeBedNumber.h"

#include "core/Prompter.h"
#include "core/ui/ScreenAction.h"
#include "frontdesk/PlaceBeds.h"
#include "frontdesk/ui/ConsoleWidgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumba::frontdesk {

TFrmMz_ChangeBedNumber::TFrmMz_ChangeBedNumber(AppContext &ctx, QWidget *parent) : TFrmPub_UntLogoForm(ctx, parent)
{
    setObjectName(QStringLiteral("FrmMz_ChangeBedNumber"));
    setWindowTitle(QStringLiteral("改占用床位数"));
    // Enlarges the window's font by a fifth, e.g. 10 pt becomes 12 pt, for the captions and boxes
    // below that keep the window's font.
    QFont big = font();
    big.setPointSizeF(font().pointSizeF() * 1.2);
    setFont(big);

    lblRoomCode = new TTouchLabel(QStringLiteral("房床号"), this);
    lblBedNumber = new TTouchLabel(QStringLiteral("床位数"), this);
    lblUseBedNumber = new TTouchLabel(QStringLiteral("占用床位数"), this);
    EdtRoomCode = new QLineEdit(this);
    EdtRoomCode->setObjectName(QStringLiteral("EdtRoomCode"));
    EdtBedNumber = new QLineEdit(this);
    EdtBedNumber->setObjectName(QStringLiteral("EdtBedNumber"));
    EdtBedNumber->setReadOnly(true);
    EdtBedNumber->setEnabled(false);
    EdtUseBedNumber = new QLineEdit(this);
    EdtUseBedNumber->setObjectName(QStringLiteral("EdtUseBedNumber"));
    auto *grid = new QGridLayout;
    int row = 0;
    // Puts each caption in column 0 and its box in column 1, one pair per row, rows 0 to 2.
    for (const auto &[label, edit] : {std::pair<TTouchLabel *, QLineEdit *>{lblRoomCode, EdtRoomCode},
                                      {lblBedNumber, EdtBedNumber},
                                      {lblUseBedNumber, EdtUseBedNumber}}) {
        edit->setMinimumSize(200, 38);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        ++row;
    }

    btnOk = makeCommandButton(QStringLiteral("PgDn 确定"), "btnOk", this, 120, 48);
    btnClose = makeCommandButton(QStringLiteral("Esc 取消"), "btnClose", this, 120, 48);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnClose);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(btnOk, &QPushButton::clicked, this, &TFrmMz_ChangeBedNumber::btnOkClick);
    connect(btnClose, &QPushButton::clicked, this, &TFrmMz_ChangeBedNumber::btnCloseClick);
    connect(lblRoomCode, &TTouchLabel::clicked, this, &TFrmMz_ChangeBedNumber::RoomLabelClick);
    // The total label also asks for a room code, since its own box cannot be typed in.
    connect(lblBedNumber, &TTouchLabel::clicked, this, &TFrmMz_ChangeBedNumber::RoomLabelClick);
    connect(lblUseBedNumber, &TTouchLabel::clicked, this, &TFrmMz_ChangeBedNumber::UseBedLabelClick);
}

void TFrmMz_ChangeBedNumber::showEvent(QShowEvent *e)
{
    TFrmPub_UntLogoForm::showEvent(e);
    // The focus goes to the room code on every show, because the bed fields are filled only from a
    // code.
    EdtRoomCode->setFocus();
}

void TFrmMz_ChangeBedNumber::LoadRoom()
{
    std::optional<PlaceBeds> place;
    // If the read fails, runScreenAction reports it with the given message and the bed fields keep
    // their old values.
    if (!runScreenAction(prompter(), QStringLiteral("操作失败!"),
                         [&] { place = readPlaceBeds(db(), EdtRoomCode->text().trimmed()); }))
        return;
    // No place has this code: the code is selected, so the next keystrokes replace it.
    if (!place) {
        prompter().warning(bedCountMessage(BedCountCheck::NoSuchPlace));
        EdtRoomCode->setFocus();
        EdtRoomCode->selectAll();
        return;
    }
    EdtBedNumber->setText(QString::number(place->BedNumber));
    EdtUseBedNumber->setText(QString::number(place->UseBedNumber));
    EdtUseBedNumber->setFocus();
    EdtUseBedNumber->selectAll();
}

void TFrmMz_ChangeBedNumber::RoomLabelClick()
{
    const QString text = askKeypadText(context(), this);
    // A keypad answer of "n" leaves the code and the bed fields unchanged.
    if (text == QLatin1String("n"))
        return;
    EdtRoomCode->setText(text);
    LoadRoom();
}

void TFrmMz_ChangeBedNumber::UseBedLabelClick()
{
    const QString text = askKeypadText(context(), this);
    if (text != QLatin1String("n"))
        EdtUseBedNumber->setText(text);
}

void TFrmMz_ChangeBedNumber::btnOkClick()
{
    std::optional<PlaceBeds> place;
    // saveUseBedNumber gets the raw texts and fills place when it finds one; if the call fails,
    // check is empty and the window stays open.
    const auto check = screenResult(prompter(), QStringLiteral("操作失败!"), [&] {
        return saveUseBedNumber(db(), EdtRoomCode->text(), EdtUseBedNumber->text(), &place);
    });
    if (!check)
        return;
    // The total is refreshed whenever a place came back, even when the count is then rejected, so
    // the out-of-range message matches the box.
    if (place)
        EdtBedNumber->setText(QString::number(place->BedNumber));
    switch (*check) {
    case BedCountCheck::Ok:
        BedResult = QStringLiteral("y");
        accept();
        return;
    case BedCountCheck::NoRoomCode:
    case BedCountCheck::NoBedCount:
        prompter().information(bedCountMessage(*check));
        (*check == BedCountCheck::NoRoomCode ? EdtRoomCode : EdtUseBedNumber)->setFocus();
        return;
    case BedCountCheck::NoSuchPlace:
        prompter().warning(bedCountMessage(*check));
        EdtRoomCode->setFocus();
        EdtRoomCode->selectAll();
        return;
    case BedCountCheck::OutOfRange:
        // The message is built with the place's total beds, or with 0 when no place came back.
        prompter().warning(bedCountMessage(*check, place ? place->BedNumber : 0));
        EdtUseBedNumber->setFocus();
        EdtUseBedNumber->selectAll();
        return;
    }
}

void TFrmMz_ChangeBedNumber::btnCloseClick()
{
    BedResult = QStringLiteral("n");
    reject();
}

bool TFrmMz_ChangeBedNumber::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses aimed at widgets inside this window are handled here; every other event
    // goes on to the base form.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        auto *key = static_cast<QKeyEvent *>(event);
        // PageDown saves from any field, to match the "PgDn" caption on the OK button.
        if (key->key() == Qt::Key_PageDown) {
            btnOkClick();
            return true;
        }
        // Enter in the code box loads the room only when the code is not blank, and the key is
        // consumed either way.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && watched == EdtRoomCode) {
            if (!EdtRoomCode->text().trimmed().isEmpty())
                LoadRoom();
            return true;
        }
    }
    return TFrmPub_UntLogoForm::eventFilter(watched, event);
}

} // namespace lumba::frontdesk

#include "moc_UntMz_ChangeBedNumber.cpp"
