#pragma once

#include "core/ui/Pub_UntLogoForm.h"

class QLineEdit;
class QPushButton;

namespace lumba {

// Touch number pad: asks for one number (amount, quantity, hand, technician
// or card number). The caller sets InputValue, shows it modally and reads
// InputText ("n" when abandoned) and InputValue (0 when abandoned).
class TFrmPub_NumberKeyboard : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    void reject() override;
    explicit TFrmPub_NumberKeyboard(AppContext &ctx, QWidget *parent = nullptr);

    double InputValue = 0;
    QString InputText;
    // A field's value the pad opens on as it is typed there (a code keeps
    // its leading zeros); when set it is shown instead of InputValue. The
    // value the pad opens on is selected, so the first key replaces it.
    QString StartText;

    QLineEdit *EdtInputNumber = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnClose = nullptr;
    QPushButton *btnLeftArrow = nullptr;
    QPushButton *btnClear = nullptr;

    void btnOkClick();
    void btnCloseClick();
    // A digit, "." or "-" key.
    void keyClick(QChar key);
    void btnLeftArrowClick();
    void btnClearClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_shown = false;
};

} // namespace lumba
