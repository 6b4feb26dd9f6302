#pragma once

#include "checkout/ItemSalesReports.h"
#include "core/reports/ReportData.h"

#include <QList>
#include <QString>

namespace lumba::checkout {

// The item sales and the commission statistics as their templates read
// them (ReportFile/README.md): the variables in the head row
// ({{head.RptLeftStr}}), the rows as the list "RptHead".

inline const QString kItemSalesByCategoryTemplate = QStringLiteral("YingYe/ItemSaleDetail");
inline const QString kItemSalesBySubjectTemplate = QStringLiteral("YingYe/ItemHeSuanTypeDetail");
inline const QString kCommissionTemplate = QStringLiteral("YingYe/TcOperator");

// Head: RptLeftStr "日期:<start> 至 <end>". Rows "RptHead": the row's
// columns; GroupFirst and GroupLast ("y" on a group's first and last row,
// the group being the category or the subject), and on every row the
// group's sums GroupNumber, GroupTotalMoney, GroupGiveMoney,
// GroupAgioMoney, GroupCostMoney and GroupRealMoney.
ReportData itemSalesReport(const QList<ItemSalesRow> &rows, bool bySubject, const QString &start, const QString &end);

// Head: RptRightStr "日期:<start>至<end>". Rows "RptHead": the row's
// columns, GroupFirst and GroupLast per seller, and the seller's sums
// GroupNumber, GroupRealMoney and GroupSaleTcMoney.
ReportData commissionStatisticsReport(const QList<CommissionStatisticsRow> &rows, const QString &start,
                                      const QString &end);

} // namespace lumba::checkout
