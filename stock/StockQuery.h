#pragma once

#include "core/Money.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

namespace lumba {
class Db;
}

namespace lumba::stock {

// What the purchase and requisition reports ask the stock query window for.
enum class StockQueryKind { GoodsByProvider, GoodsDetailByProvider, GoodsByGoods, GoodsDetailByGoods, DrawByDeptment, DrawByPerson };
// "GoodsByProvider", ... as the reports name their kinds.
QString stockQueryKindText(StockQueryKind kind);
std::optional<StockQueryKind> stockQueryKindFromText(const QString &text);
// The summaries total per group; the others list bill lines.
bool isSummaryKind(StockQueryKind kind);
// The purchase kinds (supplier and goods pages) against the requisitions.
bool isPurchaseKind(StockQueryKind kind);

// The operator's filters. The period (yyyy-MM-dd, both days included)
// always applies; every other filter when it is not empty (after
// trimming), and then matches exactly as typed, a quote being just a
// character. The goods type matches its sub-types too.
struct StockQueryFilters
{
    QString startDate;
    QString endDate;
    QString goodsTypeID;
    QString goodsName;
    QString providerName;  // purchase pages
    QString bzOperator;    // 业务员, purchase pages
    QString operatorName;  // 经手人
    QString billID;
    QString ysBillID;
    QString kindText;      // "采购入库", "直拨入库", "采购退货"; anything else: all three (purchase pages)
    QString departmentSN;  // 领料部门 (department page)
    QString linkOperator;  // 领料人 (person page)
};

// The kind texts of the purchase pages' "单据类型" box.
QStringList purchaseKindTexts();

// A statement with its bound values and the period it reads, as the query
// window hands it to a report. Empty when the window was cancelled.
struct StockQuery
{
    StockQueryKind kind = StockQueryKind::GoodsByProvider;
    QString sql;
    QVariantList values;
    QString startDate;
    QString endDate;
    bool isEmpty() const { return sql.isEmpty(); }
};

// The statement of the kind over the audited bills of the period: a
// summary adds the purchases and deliveries (requisitions) and subtracts
// the returns per group; a line list shows each listed line with its
// positive figures. Sums are rounded to four decimals in the statement.
StockQuery buildStockQuery(StockQueryKind kind, const StockQueryFilters &filters);

// One group of a summary.
struct StockSummaryRow
{
    QString ProviderID;
    QString ProviderName;
    QString DepartmentSN;
    QString DepartmentName;
    QString LinkOperator;
    QString GoodsID;
    QString GoodsName;
    QString UnitID;
    Money SumRealNumber;
    Money SumGoodsMoney;
    Money SumAgioMoney;
    Money SumTaxMoney;
    Money BillSumMoney;
    // Goods money per unit; 0 without a quantity.
    Money AvgPrice() const;
};

// One bill line of a line list or drill-down.
struct StockLineRow
{
    QString ProviderName;
    QString DepartmentName;
    QString LinkOperator;
    QString WarehouseName;
    QString CreateDate;
    QString BillID;
    QString BillType;
    QString BillMemo;
    QString GoodsID;
    QString GoodsName;
    QString UnitID;
    Money Price;
    Money AgioRate;
    Money TaxRate;
    Money RealNumber;
    Money GoodsMoney;
    Money SumMoney;
};

// Runs a summary statement; groups whose quantity sums to 0 are left out.
QList<StockSummaryRow> runStockSummary(Db &db, const StockQuery &query);
// Runs a line-list or drill-down statement.
QList<StockLineRow> runStockLines(Db &db, const StockQuery &query);

// The bill lines behind one summary row, over the same period.
enum class StockDrillDown { ProviderGoods, Goods, DepartmentGoods, PersonGoods };
// `key` is the supplier's code, the department's code or the person (unused for Goods).
StockQuery drillDownQuery(StockDrillDown kind, const QString &startDate, const QString &endDate, const QString &key,
                          const QString &goodsID);

// The kind column of the department drill-down: "领料单", "直拨单", "退料单".
QString drawKindText(const QString &billType);

} // namespace lumba::stock
