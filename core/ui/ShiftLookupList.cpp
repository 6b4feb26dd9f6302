/*
 * Builds the shift lookup list: every load calls SharedDialogData::cashierShifts. Four named code
 * columns let fields read and locate values by name, and three display columns fill the grid.
 */
#include "core/ui/ShiftLookupList.h"

namespace lumba {

TypedLookupList<SharedDialogData::Shift> *cashierShiftList(Db &db, QObject *parent)
{
    using S = SharedDialogData::Shift;
    using L = TypedLookupList<S>;
    // The loader holds db by reference, so the Db must outlive the list.
    return new L([&db] { return SharedDialogData::cashierShifts(db); },
                 {{QStringLiteral("BanCiID"), [](const S &s) { return s.BanCiID; }},
                  {QStringLiteral("BanCiName"), [](const S &s) { return s.BanCiName; }},
                  {QStringLiteral("StartTime"), [](const S &s) { return s.StartTime; }},
                  {QStringLiteral("EndTime"), [](const S &s) { return s.EndTime; }}},
                 {{QStringLiteral("班次"), [](const S &s) -> Cell { return s.BanCiName; }},
                  {QStringLiteral("开始时间"), [](const S &s) -> Cell { return s.StartTime; }},
                  {QStringLiteral("结束时间"), [](const S &s) -> Cell { return s.EndTime; }}},
                 parent);
}

} // namespace lumba
