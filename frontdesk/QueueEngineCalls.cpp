#include "frontdesk/QueueEngineCalls.h"

#include "core/Clock.h"
#include "core/DataModules.h"
#include "dispatch/RotationQueue.h"
#include "orders/BindItem.h"

namespace lumba::frontdesk {

void applyDueReservations(AppContext &ctx)
{
    dispatch::RotationQueue(ctx.db(), ctx.clock).ApplyDueReservations();
}

void repairWaiterQueue(AppContext &ctx, const QString &buziDate)
{
    dispatch::RotationQueue(ctx.db(), ctx.clock).RepairWaiterQueueStatus(buziDate);
}

BindItemAdder bindItemAdder(AppContext &ctx)
{
    orders::BindItemContext context;
    context.HotelID = ctx.Mz_Dm->qrySys_system.text(QStringLiteral("HotelID"));
    context.OperatorName = ctx.session.employeName();
    context.now = ctx.clock.now();
    return [context](Db &db, const QString &yksn) { orders::AddBindItem(db, yksn, context); };
}

} // namespace lumba::frontdesk
