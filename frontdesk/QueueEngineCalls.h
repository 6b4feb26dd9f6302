#pragma once

#include "frontdesk/HandOpening.h"

namespace lumba {
class Clock;
class Db;
struct OperatorStamp;
} // namespace lumba

namespace lumba::frontdesk {

// The rotation-queue engine's routines that the console and the opening of
// a guest call, with the connection, clock, operator and store they need.

// Due technician reservations reserve their technicians' plates, and due
// place reservations are marked locked (the console's refresh). Throws DbError.
void applyDueReservations(Db &db, const Clock &clock);

// Busy plates whose technicians run no line since the business date are
// set back to idle (the technician status query's repair). Throws DbError.
void repairWaiterQueue(Db &db, const Clock &clock, const QString &buziDate);

// Adds the bound item of a newly opened hand as its first order line,
// priced as the engine prices bound items, for the store (HotelID of the
// settings row) and the operator stamped.
BindItemAdder bindItemAdder(const QString &hotelId, const OperatorStamp &by);

} // namespace lumba::frontdesk
