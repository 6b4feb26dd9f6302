#pragma once

#include "core/ui/BillWindows.h"
#include "core/ui/Pub_UntLogoForm.h"
#include "orders/OrderLine.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace lumba::frontdesk {

// "项目转单": moves a quantity of one order line to another open hand. The
// opener gives the line and the hand that holds it; TransferResult is "y"
// after a transfer, empty when abandoned.
class TFrmMz_TransferItem : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmMz_TransferItem(AppContext &ctx, QWidget *parent = nullptr);

    // Inputs.
    orders::OrderLine BuyItemSet;
    QString CurYKSN, CurRoomDetailSN, CurRoomDetailName, CurDishCardSn;
    // Output.
    QString TransferResult;

    // The target hand as chosen in the picker, and its place.
    QString AimYKSN, AimRoomDetailSN;

    QLabel *lblDishName = nullptr;
    QLabel *lblNumber = nullptr;
    QLineEdit *EdtRoomDetailSN = nullptr;
    QLineEdit *EdtTransferNumber = nullptr;
    QPlainTextEdit *EdtMemo = nullptr;
    QPlainTextEdit *EdtNewMemo = nullptr;
    QPushButton *btnChoiceDesk = nullptr;
    QPushButton *btnChangeNumber = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnClose = nullptr;

    void btnChoiceDeskClick();
    void btnChangeNumberClick();
    void btnOkClick();
    void btnCloseClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_shown = false;
};

// The transfer as other windows open it: the line is read again by its key
// and moves from the hand, place and card it stands on.
class FrontdeskLineTransferOpener : public LineTransferOpener
{
public:
    QString openLineTransfer(AppContext &ctx, QWidget *parent, const QString &buyItemLsh) override;
};

} // namespace lumba::frontdesk
