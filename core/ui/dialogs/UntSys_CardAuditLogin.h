#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "core/dialogs/SupervisorAudit.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace lumba {

// Desk: an audit card alone authorises. Kiosk (the technicians' kiosk,
// where nobody watches the screen): a password is always needed, one
// account is resolved by employee number, else by audit card number, and
// the keypad types only into the field that has the focus.
enum class CardAuditMode { Desk, Kiosk };

// "审核认证" by card or by employee number and password. The caller sets
// AuditCode (and AuditAgioRate for the on-account codes), shows it modally
// and reads AuditorName, AuditResult and AuditAgioRate. With ScreenSet the
// person who authorises becomes the logged-in operator.
class TFrmSys_CardAuditLogin : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    void reject() override;
    explicit TFrmSys_CardAuditLogin(AppContext &ctx, QWidget *parent = nullptr);
    TFrmSys_CardAuditLogin(AppContext &ctx, CardAuditMode mode, QWidget *parent = nullptr);
    ~TFrmSys_CardAuditLogin() override;

    QString AuditCode;
    double AuditAgioRate = 0;
    QString AuditorName;
    QString AuditResult;

    QLineEdit *EdtCardNo = nullptr;
    QLineEdit *EdtPassWord = nullptr;
    QWidget *btnInputControl = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *BtnExit = nullptr;
    QLabel *SoftLogoImg = nullptr;

    void btnOkClick();
    void BtnExitClick();
    void EdtCardNoEnter();
    void digitClick(QChar digit);
    void btnCancelClick();

    // Where the reason and amount questions go; the real dialogs unless a
    // test puts its own answers here.
    void setQuestions(AuditQuestions *questions) { m_questions = questions; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    void finish(const SupervisorAudit::CardCheck &check);
    QLineEdit *focusedField() const;

    std::unique_ptr<AuditQuestions> m_ownQuestions;
    AuditQuestions *m_questions = nullptr;
    QLineEdit *m_lastField = nullptr;
    bool m_shown = false;
    CardAuditMode m_mode = CardAuditMode::Desk;
};

} // namespace lumba
