#pragma once

#include "core/dialogs/SharedDialogData.h"
#include "core/ui/LookupList.h"

namespace lumba {

class Db;

// The cashier shifts as the shift lookup fields list them: name, start and
// end; the code columns BanCiID, BanCiName, StartTime and EndTime.
TypedLookupList<SharedDialogData::Shift> *cashierShiftList(Db &db, QObject *parent);

} // namespace lumba
