/*
 * Resolves shift and queue names to NamedKey values, returning either a PlateOutcome refusal or
 * nullopt. On success the key is written through the out parameter; on refusal it is left
 * unchanged. Because the shift is looked up first, the shift key is already written when the queue
 * lookup refuses.
 */
#include "dispatch/PlateChecks.h"

namespace lumba::dispatch {

std::optional<PlateOutcome> lookUpQueue(Db &db, const QString &queueName, NamedKey &queue, PlateField field)
{
    const auto found = queueNamed(db, queueName);
    if (!found)
        return PlateOutcome::refusal(chooseQueueText(), field);
    queue = *found;
    return std::nullopt;
}

std::optional<PlateOutcome> lookUpShift(Db &db, const QString &shiftName, NamedKey &shift, PlateField field)
{
    const auto found = technicianShiftNamed(db, shiftName);
    if (!found)
        return PlateOutcome::refusal(chooseShiftText(), field);
    shift = *found;
    return std::nullopt;
}

std::optional<PlateOutcome> lookUpShiftAndQueue(Db &db, const QString &shiftName, const QString &queueName, NamedKey &shift,
                                                NamedKey &queue)
{
    // Empty names are refused before any lookup, so the shift is reported first even when both
    // names are empty.
    if (shiftName.trimmed().isEmpty())
        return PlateOutcome::refusal(chooseShiftText(), PlateField::Shift);
    if (queueName.trimmed().isEmpty())
        return PlateOutcome::refusal(chooseQueueText(), PlateField::Queue);
    if (auto refused = lookUpShift(db, shiftName, shift))
        return refused;
    return lookUpQueue(db, queueName, queue);
}

} // namespace lumba::dispatch
