/*
 * Answers the supervisor-authorisation questions by running each dialog modally over m_parent. An
 * empty answer is mapped to "n", the marker for no answer.
 */
#include "core/ui/dialogs/AuditDialogQuestions.h"
#include "core/ui/dialogs/UntPub_CancelReason.h"
#include "core/ui/dialogs/UntPub_GiveReason.h"
#include "core/ui/dialogs/UntPub_NumberKeyboard.h"

namespace lumba {

QString AuditDialogQuestions::cancelReason()
{
    TFrmPub_CancelReason dlg(m_ctx, m_parent);
    dlg.ShowModal();
    // An empty reason also becomes "n", so the caller sees one marker for both abandoning and an
    // empty answer.
    return dlg.Reason.isEmpty() ? QStringLiteral("n") : dlg.Reason;
}

QString AuditDialogQuestions::giveReason()
{
    TFrmPub_GiveReason dlg(m_ctx, m_parent);
    dlg.ShowModal();
    return dlg.Reason.isEmpty() ? QStringLiteral("n") : dlg.Reason;
}

QString AuditDialogQuestions::amount(double amount, double *value)
{
    TFrmPub_NumberKeyboard dlg(m_ctx, m_parent);
    dlg.InputValue = amount;
    dlg.ShowModal();
    // The keypad's final value is written out after the dialog closes, if a pointer was given; a
    // null pointer is allowed.
    if (value)
        *value = dlg.InputValue;
    return dlg.InputText.isEmpty() ? QStringLiteral("n") : dlg.InputText;
}

} // namespace lumba
