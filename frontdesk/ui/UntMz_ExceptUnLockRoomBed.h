#pragma once

#include "core/ui/Pub_UntLogoForm.h"

class QLineEdit;
class QPushButton;

namespace lumba::frontdesk {

class TTouchLabel;

// "位置异常解锁": clears the hand lock of the bill open at a room or bed,
// left behind by a workstation that stopped with the bill's order or
// checkout window open. UnlockResult is "y" when unlocked, "n" when
// abandoned.
class TFrmMz_ExceptUnLockRoomBed : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmMz_ExceptUnLockRoomBed(AppContext &ctx, QWidget *parent = nullptr);

    QString UnlockResult = QStringLiteral("n");

    TTouchLabel *lblOldHand = nullptr;
    QLineEdit *EdtOldHand = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnClose = nullptr;

    void btnOkClick();
    void btnCloseClick();
    void lblOldHandClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace lumba::frontdesk
