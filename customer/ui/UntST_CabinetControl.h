#pragma once

#include "core/ui/Pub_UntLogoForm.h"

class QLineEdit;
class QPushButton;

namespace lumba::customer {

// 储物柜空闲 / 储物柜占用: sets the locker whose number is typed (or given on
// the keypad) to the target state, whatever it held. ControlResult is "y"
// when a locker was changed, "n" when the dialog was left.
class TFrmST_CabinetControl : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmST_CabinetControl(AppContext &ctx, QWidget *parent = nullptr);

    QString TargetStatus = QStringLiteral("KX");
    QString ControlResult = QStringLiteral("n");

    QPushButton *LabelOldHand = nullptr; // "请输入储物柜编号", a touch opens the keypad
    QLineEdit *EdtOldHand = nullptr;
    QPushButton *btnZdKp = nullptr;
    QPushButton *btnClose = nullptr;

    void FormShow();
    void LabelOldHandClick();
    void btnZdKpClick();
    void btnCloseClick();

protected:
    void firstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;
};

} // namespace lumba::customer
