/*
 * Thin entry points into the rotation-queue engine: each builds a RotationQueue on the given
 * connection and clock for a single call. bindItemAdder instead packs the store and operator stamp
 * into a callback that the hand opening calls once the new hand exists.
 */
#include "frontdesk/QueueEngineCalls.h"

#include "core/Clock.h"
#include "core/OperatorDesk.h"
#include "dispatch/RotationQueue.h"
#include "orders/BindItem.h"

namespace lumba::frontdesk {

void applyDueReservations(Db &db, const Clock &clock)
{
    dispatch::RotationQueue(db, clock).ApplyDueReservations();
}

void repairWaiterQueue(Db &db, const Clock &clock, const QString &buziDate)
{
    dispatch::RotationQueue(db, clock).RepairWaiterQueueStatus(buziDate);
}

BindItemAdder bindItemAdder(const QString &hotelId, const OperatorStamp &by)
{
    orders::BindItemContext context;
    context.HotelID = hotelId;
    context.OperatorName = by.operatorName;
    context.now = by.now;
    // The context is captured by value, so the adder stays usable after hotelId and by are gone.
    return [context](Db &db, const QString &yksn) { orders::AddBindItem(db, yksn, context); };
}

} // namespace lumba::frontdesk
