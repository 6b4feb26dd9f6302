#pragma once

#include "core/BanCiLogin.h"
#include "core/ui/Pub_UntLogoForm.h"
#include "core/ui/ShiftLookupList.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lumba {

class TCodeEdMlt;

// The login: employee or audit card number, password and the cashier
// shift, with a touch keypad. Three failed tries in a run end the program
// (the dialog is rejected). After a good login the operator's row is the
// session's, the shift is written to the ini file (Report/BanCiName) and
// the dialog is accepted.
class TFrmBanCiLogo : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmBanCiLogo(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmBanCiLogo() override;

    QLineEdit *EdtCardNo = nullptr;
    QLineEdit *EdtPassWord = nullptr;
    TCodeEdMlt *EdtBanCiName = nullptr;
    QWidget *btnInputControl = nullptr;      // the keypad
    QList<QPushButton *> keypadButtons;      // "7","4","1","确定","8","5","2","0","9","6","3","清除"
    QLabel *SoftLogoImg = nullptr;
    QPushButton *BtnExit = nullptr;
    TypedLookupList<SharedDialogData::Shift> *qryBanCi = nullptr;

    // Tries left in this run; each failed try lowers it.
    int LoginTriesLeft = 3;

    // Looks the operator up from the fields; on true the match is kept for
    // the OK step. Database errors are reported and answer false.
    bool CheckLogin(LoginMode mode);
    void btnOKClick();
    void BtnExitClick();
    void keypadClick(const QString &caption);

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showLogo();
    void preselectShift();
    void cardNoEnter();

    bool m_shown = false;
    bool m_dbFailed = false;
    LoginMatch m_match;
    QString m_cardNumber; // an audit card found by Enter, until either field changes
};

} // namespace lumba
