#pragma once

#include "core/ui/RowTableModel.h"
#include "hr/Shifts.h"

class QTableView;
class QWidget;

namespace lumba::hr {

// The shift grids of the shift list, the picker and the viewer: name,
// minutes, then the on-duty and off-duty time of each period under a
// two-level title ("班段一" over "上班" and "下班"; the picker names the
// periods "班次一" …).
enum class PeriodTitles { BanDuan, BanCi };
using ShiftModel = RowTableModel<Shift>;
ShiftModel *makeShiftModel(QObject *parent, PeriodTitles titles);
QTableView *makeShiftGrid(QWidget *parent, ShiftModel *model);

} // namespace lumba::hr
