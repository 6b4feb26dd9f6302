#pragma once

#include "checkout/ShiftHandover.h"
#include "core/reports/ReportData.h"

#include <QString>

namespace lumba::checkout {

// The handover sheet as its receipt template reads it (ReportFile/README.md).
inline const QString kHandoverTemplate = QStringLiteral("CW/ChangeClass");

// Head "DbTitle": the bills' sums (money, "_2" for two decimals) with the
// eight texts RptDate, RptTime, RptOperator, CabinetMoneyStr, TeacherStr,
// CardMoneyStr, TaoPiaoQuanMoneyStr, SumMoneyStr. Rows "DbDetail":
// CheckTypeName and RealMoney.
ReportData shiftHandoverReport(const ShiftHandover &sheet);

} // namespace lumba::checkout
