#pragma once

#include "core/ui/Pub_UntLogoForm.h"

class QLineEdit;
class QPushButton;

namespace lumba {

// Touch keyboard for a short text of capital letters, digits, "." and "-"
// (a card password, a hand tag number). The caller sets TitleText, shows it
// modally and reads InputText (untrimmed; empty when abandoned).
class TFrmPub_Keyboard : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    void reject() override;
    explicit TFrmPub_Keyboard(AppContext &ctx, QWidget *parent = nullptr);

    QString TitleText;
    QString InputText;

    QLineEdit *EdtInputNumber = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnExit = nullptr;
    QPushButton *btnLeftArrow = nullptr;
    QPushButton *btnClear = nullptr;

    void btnOkClick();
    void btnExitClick();
    void keyClick(QChar key);
    void btnLeftArrowClick();
    void btnClearClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool m_shown = false;
};

} // namespace lumba
