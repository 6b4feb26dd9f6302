#pragma once

#include "frontdesk/HandOpening.h"

namespace lumba {
class AppContext;
}

namespace lumba::frontdesk {

// The rotation-queue engine's routines that the console and the opening of
// a guest call, bound to the running program (its clock, operator and
// settings).

// Due technician reservations reserve their technicians' plates, and due
// place reservations are marked locked (the console's refresh). Throws DbError.
void applyDueReservations(AppContext &ctx);

// Busy plates whose technicians run no line since the business date are
// set back to idle (the technician status query's repair). Throws DbError.
void repairWaiterQueue(AppContext &ctx, const QString &buziDate);

// Adds the bound item of a newly opened hand as its first order line,
// priced as the engine prices bound items, for the logged-in operator.
BindItemAdder bindItemAdder(AppContext &ctx);

} // namespace lumba::frontdesk
