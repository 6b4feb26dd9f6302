#include "core/ui/dialogs/SupervisorAuditDialogs.h"
#include "core/ui/dialogs/UntSys_CardAuditLogin.h"
#include "core/ui/dialogs/UntSys_ChoiceKeyOperator.h"

namespace lumba {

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
    if (cardOnly || SupervisorAudit::dialogForThisComputer(ctx) == SupervisorAudit::Dialog::Card) {
        TFrmSys_CardAuditLogin dlg(ctx, parent);
        return runAuditDialog(dlg, code, agioRate);
    }
    TFrmSys_ChoiceKeyOperator dlg(ctx, parent);
    return runAuditDialog(dlg, code, agioRate);
}

} // namespace lumba
