#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace lumba {
class Db;
}

namespace lumba::dispatch {

// A queue (SN_WaiterGroup) or a technician shift (Sys_BanCi of module JS):
// its key and the name the lists show.
struct NamedKey
{
    QString id;
    QString name;
};

// The rotation queues by their display order.
QList<NamedKey> rotationQueues(Db &db);
// The technician shifts by their display order.
QList<NamedKey> technicianShifts(Db &db);

// The queue or technician shift of a name as typed or chosen in a list;
// empty for an empty name or a name that none has.
std::optional<NamedKey> queueNamed(Db &db, const QString &name);
std::optional<NamedKey> technicianShiftNamed(Db &db, const QString &name);
// The name of a queue key; empty when there is no such queue.
QString queueName(Db &db, const QString &waiterGroupId);

} // namespace lumba::dispatch
