#pragma once

#include <QString>

namespace lumba {
class AppContext;
}

namespace lumba::dispatch {

// The queue upkeep the plate dialogs run when they open; errors are only
// logged, the dialog opens all the same.

// Renews every plate's blank-board stamp for the business date (the hang
// dialog, before the blank-board-first placement reads them).
void refreshBlankBoardStamps(AppContext &ctx, const QString &businessDate);
// Returns technicians whose leave or holiday has ended (when the settings
// say so) and puts those whose leave or holiday covers now on leave or day
// off (the holiday windows).
void applyLeaveOnOpening(AppContext &ctx);

} // namespace lumba::dispatch
