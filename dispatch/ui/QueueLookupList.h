#pragma once

#include "core/ui/LookupList.h"
#include "dispatch/QueueLookup.h"

namespace lumba::dispatch {

// The rotation queues as the queue lookup fields list them: the name under
// `caption`; the code columns WaiterGroupID and WaiterGroupName.
TypedLookupList<NamedKey> *queueLookupList(Db &db, const QString &caption, QObject *parent);

} // namespace lumba::dispatch
