#pragma once

#include "core/dialogs/SupervisorAudit.h"

class QWidget;

namespace lumba {

class AppContext;

// The authorisation of `code` for the logged-in operator at this computer,
// asking for reasons as the front-desk settings say now.
SupervisorAudit supervisorAudit(AppContext &ctx, const QString &code);
// The dialog this computer is set to (its SN_LocalConfig row).
SupervisorAudit::Dialog auditDialogForThisComputer(const AppContext &ctx);

// Asks for a supervisor's authorisation of the action `code` with the
// dialog this computer is set to (card and password, or the pick list;
// cardOnly forces the card dialog, as the lock screen and the member-card
// screens do) and returns its answer. `agioRate` is the amount concerned
// for the on-account codes.
AuditOutcome RequestSupervisorAudit(AppContext &ctx, QWidget *parent, const QString &code, double agioRate = 0,
                                    bool cardOnly = false);

} // namespace lumba
