#pragma once

#include "dispatch/PlateOutcome.h"
#include "dispatch/QueueLookup.h"

#include <optional>

namespace lumba {
class Db;
}

namespace lumba::dispatch {

// The refusals that the plate, roster and shift dialogs share.
inline QString chooseShiftText() { return QStringLiteral("请选择班次!"); }
inline QString chooseQueueText() { return QStringLiteral("请选择队列!"); }

// Looks up a technician shift and a queue by name: a refusal ("请选择班次!"
// or "请选择队列!", the shift first) for an empty name or a name that none has.
std::optional<PlateOutcome> lookUpShiftAndQueue(Db &db, const QString &shiftName, const QString &queueName, NamedKey &shift,
                                                NamedKey &queue);
std::optional<PlateOutcome> lookUpQueue(Db &db, const QString &queueName, NamedKey &queue,
                                        PlateField field = PlateField::Queue);
std::optional<PlateOutcome> lookUpShift(Db &db, const QString &shiftName, NamedKey &shift,
                                        PlateField field = PlateField::Shift);

} // namespace lumba::dispatch
