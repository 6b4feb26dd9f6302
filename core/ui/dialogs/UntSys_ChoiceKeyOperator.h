#pragma once

#include "core/ui/Pub_UntLogoForm.h"
#include "core/dialogs/SupervisorAudit.h"

class QPushButton;
class QTableView;

namespace lumba {

template <typename Row>
class RowTableModel;

// "审核认证" by pick list: the cashier picks the authorising person from
// the accounts that hold the code's flag; no password is asked, the person
// is recorded as having signed (an operation-log row per authorisation).
// Same fields as the card dialog.
class TFrmSys_ChoiceKeyOperator : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    void reject() override;
    explicit TFrmSys_ChoiceKeyOperator(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmSys_ChoiceKeyOperator() override;

    QString AuditCode;
    double AuditAgioRate = 0;
    QString AuditorName;
    QString AuditResult;

    QTableView *GridAuditor = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnClose = nullptr;
    QPushButton *btnArrDown = nullptr; // upper arrow: previous row
    QPushButton *btnArrUp = nullptr;   // lower arrow: next row

    void btnOkClick();
    void btnCloseClick();
    void btnArrDownClick();
    void btnArrUpClick();

    void setQuestions(AuditQuestions *questions) { m_questions = questions; }

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<AuditQuestions> m_ownQuestions;
    AuditQuestions *m_questions = nullptr;
    // An account that may authorise: its key, staff number and name.
    struct Auditor
    {
        QString OpLsh;
        QString EmployeSN;
        QString EmployeName;
    };
    RowTableModel<Auditor> *m_auditors = nullptr;
    bool m_shown = false;
};

} // namespace lumba
