/*
 * Builds the queue lookup list from rotationQueues.
 */
#include "dispatch/ui/QueueLookupList.h"

namespace lumba::dispatch {

TypedLookupList<NamedKey> *queueLookupList(Db &db, const QString &caption, QObject *parent)
{
    // The loader holds db by reference, so db must outlive the list; the two code columns carry
    // key and name, and the single shown column the name.
    return new TypedLookupList<NamedKey>([&db] { return rotationQueues(db); },
                                         {{QStringLiteral("WaiterGroupID"), [](const NamedKey &q) { return q.id; }},
                                          {QStringLiteral("WaiterGroupName"), [](const NamedKey &q) { return q.name; }}},
                                         {{caption, [](const NamedKey &q) -> Cell { return q.name; }}}, parent);
}

} // namespace lumba::dispatch
