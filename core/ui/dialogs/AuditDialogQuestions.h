#pragma once

#include "core/dialogs/SupervisorAudit.h"

class QWidget;

namespace lumba {

class AppContext;

// The authorisation's questions asked with the real dialogs: the cancel
// and give reason dialogs and the number pad, each shown modally over the
// given window.
class AuditDialogQuestions : public AuditQuestions
{
public:
    AuditDialogQuestions(AppContext &ctx, QWidget *parent) : m_ctx(ctx), m_parent(parent) {}
    QString cancelReason() override;
    QString giveReason() override;
    QString amount(double amount, double *value) override;

private:
    AppContext &m_ctx;
    QWidget *m_parent;
};

} // namespace lumba
