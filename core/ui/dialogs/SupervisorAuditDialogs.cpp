/*
 * Connects the supervisor-authorisation rules to the two dialogs that ask for that authorisation.
 * supervisorAudit and auditDialogForThisComputer read their settings from the data module, and
 * pass a null query or an empty mode when Mz_Dm is absent. RequestSupervisorAudit picks the card
 * dialog or the pick-list dialog, and runAuditDialog copies that dialog's answer into an
 * AuditOutcome.
 */
#include "core/ui/dialogs/SupervisorAuditDialogs.h"
#include "core/DataModules.h"
#include "core/ui/dialogs/UntSys_CardAuditLogin.h"
#include "core/ui/dialogs/UntSys_ChoiceKeyOperator.h"

namespace lumba {

SupervisorAudit supervisorAudit(AppContext &ctx, const QString &code)
{
    return SupervisorAudit(ctx.operatorDesk(),
                           SupervisorAudit::reasonFlagsOf(ctx.Mz_Dm ? &ctx.Mz_Dm->qrySys_config : nullptr), code);
}

SupervisorAudit::Dialog auditDialogForThisComputer(const AppContext &ctx)
{
    return SupervisorAudit::dialogFor(
        ctx.Mz_Dm ? ctx.Mz_Dm->qrySys_LocalConfig.text(QStringLiteral("KeyOperatorAuditMode")) : QString());
}

// Works for any dialog type with AuditCode, AuditAgioRate, AuditorName and AuditResult members.
// The inputs must be set before ShowModal, and the outputs are read after it returns, so a rate
// the dialog changed comes back in the outcome.
template<typename Dialog>
static AuditOutcome runAuditDialog(Dialog &dlg, const QString &code, double agioRate)
{
    dlg.AuditCode = code;
    dlg.AuditAgioRate = agioRate;
    dlg.ShowModal();
    AuditOutcome out;
    out.AuditorName = dlg.AuditorName;
    out.AuditResult = dlg.AuditResult;
    out.AuditAgioRate = dlg.AuditAgioRate;
    return out;
}

AuditOutcome RequestSupervisorAudit(AppContext &ctx, QWidget *parent, const QString &code, double agioRate, bool cardOnly)
{
    // cardOnly overrides the computer's setting, and any mode other than Card falls through to the
    // pick list.
    if (cardOnly || auditDialogForThisComputer(ctx) == SupervisorAudit::Dialog::Card) {
        TFrmSys_CardAuditLogin dlg(ctx, parent);
        return runAuditDialog(dlg, code, agioRate);
    }
    TFrmSys_ChoiceKeyOperator dlg(ctx, parent);
    return runAuditDialog(dlg, code, agioRate);
}

} // namespace lumba
