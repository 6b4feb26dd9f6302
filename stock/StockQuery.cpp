/*
 * Builds and runs the purchase and requisition reports over audited stock bills, that is
 * CK_GoodsChange headers joined to their CK_GoodsChangeDetail lines within a date range.
 * buildStockQuery and drillDownQuery each assemble a StockQuery of SQL text plus positional values
 * from three pieces in a fixed order: the period, the bill kinds from kindsWhere, and then the
 * filters or drill-down keys. runStockSummary and runStockLines execute such a query and read its
 * columns by position. Summary kinds group the lines and add them up with a sign, so that returns
 * subtract; detail kinds list the lines by date and bill. The values list must follow the
 * placeholders in text order.
 */
#include "stock/StockQuery.h"
#include "core/Db.h"
#include "stock/MasterRows.h"
#include "stock/StockArithmetic.h"
#include "stock/StockWriter.h"

#include <QSqlQuery>

namespace lumba::stock {

namespace {

// These are the labels of the purchase-kind choice, handed out by purchaseKindTexts and matched
// back by purchaseKinds.
const QString kPurchaseIn = QStringLiteral("采购入库");
const QString kDeliveryIn = QStringLiteral("直拨入库");
const QString kPurchaseReturn = QStringLiteral("采购退货");

// The kinds a statement reads: those added (or listed) and those
// subtracted in a summary (listed as they are in a line list).
struct Kinds
{
    // Added kinds count +1 in a summary and subtracted kinds count -1; a line list shows both
    // kinds unsigned.
    QStringList added;
    QStringList subtracted;
    bool departmentsOnly = false; // isProduce "HRBM": departments of the HR tree
};

// Any text matching none of the three labels, including the empty text drillDownQuery passes,
// yields every purchase kind: CG and ZBD added, CT subtracted.
Kinds purchaseKinds(const QString &kindText)
{
    const QString t = kindText.trimmed();
    if (t == kPurchaseIn)
        return {{QStringLiteral("CG")}, {}};
    if (t == kDeliveryIn)
        return {{QStringLiteral("ZBD")}, {}};
    // Purchase returns alone, so every sum of such a summary comes out negative.
    if (t == kPurchaseReturn)
        return {{}, {QStringLiteral("CT")}};
    return {{QStringLiteral("CG"), QStringLiteral("ZBD")}, {QStringLiteral("CT")}};
}

// Requisitions (NL) and deliveries (ZBD) are added and material returns (TL) are subtracted.
Kinds drawKinds(bool departmentsOnly)
{
    return {{QStringLiteral("NL"), QStringLiteral("ZBD")}, {QStringLiteral("TL")}, departmentsOnly};
}

// The sign of a line in a summary: returns count against the group.
const QString kSign = QStringLiteral("(CASE WHEN A.BillType IN (%1) THEN -1 ELSE 1 END)");

// The lines' columns, read by runStockLines in this order.
const QString kReportLineColumns = QStringLiteral(
    "A.ProviderName, A.DepartmentName, A.LinkOperator, A.WarehouseName, A.CreateDate, A.BillID, A.BillType, A.BillMemo, "
    "B.GoodsID, B.GoodsName, B.UnitID, B.Price, B.AgioRate, B.TaxRate, B.RealNumber, "
    "ROUND(B.Price * B.RealNumber, 4) AS GoodsMoney, "
    "ROUND(B.Price * B.RealNumber * B.AgioRate * (1 + B.TaxRate), 4) AS SumMoney");

// Only audited bills are read, with both dates inclusive. Its two placeholders are bound right
// after any values in the select list.
const QString kFrom = QStringLiteral(" FROM CK_GoodsChange A JOIN CK_GoodsChangeDetail B ON B.BillID = A.BillID "
                                     "WHERE A.isAudit = 'y' AND A.CreateDate >= ? AND A.CreateDate <= ?");

// The WHERE part after the period: the kinds, then the filters.
struct Where
{
    QString sql;
    QVariantList values;
    // Appends the condition together with its one value, so the text and the values stay in step;
    // the condition must hold exactly one placeholder.
    void add(const QString &condition, const QVariant &value)
    {
        sql += QStringLiteral(" AND ") + condition;
        values << value;
    }
    // Blank or whitespace-only text adds nothing; otherwise the trimmed text is bound.
    void addIfFilled(const QString &condition, const QString &text)
    {
        if (!text.trimmed().isEmpty())
            add(condition, text.trimmed());
    }
};

// Binds one value per code, added codes first and then subtracted ones. The department condition
// is a literal and binds no value.
Where kindsWhere(const Kinds &k)
{
    Where w;
    const QStringList all = k.added + k.subtracted;
    w.sql = QStringLiteral(" AND A.BillType IN (%1)").arg(placeholders(int(all.size())));
    for (const QString &code : all)
        w.values << code;
    if (k.departmentsOnly)
        w.sql += QStringLiteral(" AND A.isProduce = 'HRBM'");
    return w;
}

// Both draw reports read the departments-only draw kinds; every other kind takes its kinds from
// the kind text.
Kinds kindsOf(StockQueryKind kind, const StockQueryFilters &f)
{
    switch (kind) {
    case StockQueryKind::DrawByDeptment:
    case StockQueryKind::DrawByPerson:
        return drawKinds(true);
    default:
        return purchaseKinds(f.kindText);
    }
}

// The goods type is matched as a prefix. Provider and purchasing operator apply only to purchase
// kinds, the department only to DrawByDeptment and the person only to DrawByPerson. The order of
// the adds fixes the order of the values.
Where filtersWhere(StockQueryKind kind, const StockQueryFilters &f)
{
    Where w;
    if (!f.goodsTypeID.trimmed().isEmpty())
        w.add(QStringLiteral("B.GoodsTypeID LIKE ? ESCAPE '!'"), likePrefix(f.goodsTypeID.trimmed()));
    w.addIfFilled(QStringLiteral("B.GoodsName = ?"), f.goodsName);
    if (isPurchaseKind(kind)) {
        w.addIfFilled(QStringLiteral("A.ProviderName = ?"), f.providerName);
        w.addIfFilled(QStringLiteral("A.BzOperator = ?"), f.bzOperator);
    }
    if (kind == StockQueryKind::DrawByDeptment)
        w.addIfFilled(QStringLiteral("A.DepartmentSN = ?"), f.departmentSN);
    if (kind == StockQueryKind::DrawByPerson)
        w.addIfFilled(QStringLiteral("A.LinkOperator = ?"), f.linkOperator);
    w.addIfFilled(QStringLiteral("A.Operator = ?"), f.operatorName);
    w.addIfFilled(QStringLiteral("A.BillID = ?"), f.billID);
    w.addIfFilled(QStringLiteral("A.YsBillID = ?"), f.ysBillID);
    return w;
}

// The group columns of a summary, as ProviderID, ProviderName,
// DepartmentSN, DepartmentName, LinkOperator (empty where the kind does not
// group by them), and the GROUP BY and ORDER BY.
struct Grouping
{
    QString columns;
    QString groupBy;
    QString orderBy;
};

// Every kind selects the same five group columns in the same order, blank where unused, so
// runStockSummary can read positions 0 to 4 unchanged. The default case covers GoodsByGoods.
Grouping groupingOf(StockQueryKind kind)
{
    const QString goods = QStringLiteral("B.GoodsID, B.GoodsName, B.UnitID");
    switch (kind) {
    case StockQueryKind::GoodsByProvider:
        return {QStringLiteral("A.ProviderID, A.ProviderName, '' AS DepartmentSN, '' AS DepartmentName, '' AS LinkOperator"),
                QStringLiteral("A.ProviderID, A.ProviderName, ") + goods, QStringLiteral("A.ProviderID, B.GoodsID")};
    case StockQueryKind::DrawByDeptment:
        return {QStringLiteral("'' AS ProviderID, '' AS ProviderName, A.DepartmentSN, A.DepartmentName, '' AS LinkOperator"),
                QStringLiteral("A.DepartmentSN, A.DepartmentName, ") + goods, QStringLiteral("A.DepartmentSN, B.GoodsID")};
    case StockQueryKind::DrawByPerson:
        return {QStringLiteral("'' AS ProviderID, '' AS ProviderName, '' AS DepartmentSN, '' AS DepartmentName, A.LinkOperator"),
                QStringLiteral("A.LinkOperator, ") + goods, QStringLiteral("A.LinkOperator, B.GoodsID")};
    default:
        return {QStringLiteral("'' AS ProviderID, '' AS ProviderName, '' AS DepartmentSN, '' AS DepartmentName, "
                               "'' AS LinkOperator"),
                goods, QStringLiteral("B.GoodsID")};
    }
}

Money moneyAt(const QSqlQuery &q, int i)
{
    return Money::fromVariant(q.value(i));
}

} // namespace

QString stockQueryKindText(StockQueryKind kind)
{
    switch (kind) {
    case StockQueryKind::GoodsByProvider:
        return QStringLiteral("GoodsByProvider");
    case StockQueryKind::GoodsDetailByProvider:
        return QStringLiteral("GoodsDetailByProvider");
    case StockQueryKind::GoodsByGoods:
        return QStringLiteral("GoodsByGoods");
    case StockQueryKind::GoodsDetailByGoods:
        return QStringLiteral("GoodsDetailByGoods");
    case StockQueryKind::DrawByDeptment:
        return QStringLiteral("DrawByDeptment");
    case StockQueryKind::DrawByPerson:
        return QStringLiteral("DrawByPerson");
    }
    return {};
}

// Matches the exact text produced by stockQueryKindText for each kind; any other text gives
// nullopt.
std::optional<StockQueryKind> stockQueryKindFromText(const QString &text)
{
    for (StockQueryKind k : {StockQueryKind::GoodsByProvider, StockQueryKind::GoodsDetailByProvider,
                             StockQueryKind::GoodsByGoods, StockQueryKind::GoodsDetailByGoods,
                             StockQueryKind::DrawByDeptment, StockQueryKind::DrawByPerson})
        if (stockQueryKindText(k) == text)
            return k;
    return std::nullopt;
}

// Only the two detail kinds list lines; every other kind is a grouped summary.
bool isSummaryKind(StockQueryKind kind)
{
    return kind != StockQueryKind::GoodsDetailByProvider && kind != StockQueryKind::GoodsDetailByGoods;
}

bool isPurchaseKind(StockQueryKind kind)
{
    return kind != StockQueryKind::DrawByDeptment && kind != StockQueryKind::DrawByPerson;
}

QStringList purchaseKindTexts()
{
    return {kPurchaseIn, kDeliveryIn, kPurchaseReturn};
}

StockQuery buildStockQuery(StockQueryKind kind, const StockQueryFilters &filters)
{
    StockQuery q;
    q.kind = kind;
    q.startDate = filters.startDate;
    q.endDate = filters.endDate;
    const Kinds kinds = kindsOf(kind, filters);
    const Where k = kindsWhere(kinds);
    const Where f = filtersWhere(kind, filters);
    // For a detail kind the values are the period, then the kinds, then the filters, matching
    // kFrom, k.sql and f.sql in that order.
    if (!isSummaryKind(kind)) {
        q.sql = QStringLiteral("SELECT ") + kReportLineColumns + kFrom + k.sql + f.sql
                + QStringLiteral(" ORDER BY A.CreateDate, A.BillID, B.ShowOrder");
        q.values = QVariantList{filters.startDate, filters.endDate} + k.values + f.values;
        return q;
    }
    const Grouping g = groupingOf(kind);
    // With no subtracted kind, as for purchase-in alone, one empty-string code keeps the IN list
    // non-empty. The lines read then all carry an added code, so each sign is 1.
    const QStringList subtracted = kinds.subtracted.isEmpty() ? QStringList{QString()} : kinds.subtracted;
    const QString sign = kSign.arg(placeholders(int(subtracted.size())));
    // Each figure is signed inside the sum and rounded once after summing. For example, a CG line
    // of 10 and a CT line of 3 give a SumRealNumber of 7.
    const auto sum = [&](const QString &figure, const char *name) {
        return QStringLiteral("ROUND(SUM(%1 * %2), 4) AS %3").arg(sign, figure, QLatin1String(name));
    };
    q.sql = QStringLiteral("SELECT ") + g.columns + QStringLiteral(", B.GoodsID, B.GoodsName, B.UnitID, ")
            + QStringList{sum(QStringLiteral("B.RealNumber"), "SumRealNumber"),
                          sum(QStringLiteral("B.Price * B.RealNumber"), "SumGoodsMoney"),
                          sum(QStringLiteral("B.Price * B.RealNumber * (1 - B.AgioRate)"), "SumAgioMoney"),
                          sum(QStringLiteral("B.Price * B.RealNumber * B.AgioRate * B.TaxRate"), "SumTaxMoney"),
                          sum(QStringLiteral("B.Price * B.RealNumber * B.AgioRate * (1 + B.TaxRate)"), "BillSumMoney")}
                  .join(QStringLiteral(", "))
            + kFrom + k.sql + f.sql + QStringLiteral(" GROUP BY ") + g.groupBy + QStringLiteral(" ORDER BY ")
            + g.orderBy;
    // The sign's values come first: they stand in the select list.
    QVariantList signValues;
    // Each of the five sums carries its own copy of the sign, so the subtracted codes are bound
    // five times. With CT alone, that puts five values ahead of the period.
    for (int i = 0; i < 5; ++i)
        for (const QString &code : subtracted)
            signValues << code;
    q.values = signValues + QVariantList{filters.startDate, filters.endDate} + k.values + f.values;
    return q;
}

// A zero quantity gives zero and avoids dividing by it. Otherwise the money is divided by the
// quantity in wide arithmetic and rounded to four decimals, so 100 over 3 units gives 33.3333.
Money StockSummaryRow::AvgPrice() const
{
    if (SumRealNumber.isZero())
        return {};
    return Money::fromRaw(int64_t(roundDiv(Wide(SumGoodsMoney.raw()) * kScale4, Wide(SumRealNumber.raw()))));
}

QList<StockSummaryRow> runStockSummary(Db &db, const StockQuery &query)
{
    QList<StockSummaryRow> rows;
    // An empty query returns no rows without touching the database.
    if (query.isEmpty())
        return rows;
    QSqlQuery q = db.exec(query.sql, query.values);
    while (q.next()) {
        StockSummaryRow r;
        r.ProviderID = q.value(0).toString();
        r.ProviderName = q.value(1).toString();
        r.DepartmentSN = q.value(2).toString();
        r.DepartmentName = q.value(3).toString();
        r.LinkOperator = q.value(4).toString();
        r.GoodsID = q.value(5).toString();
        r.GoodsName = q.value(6).toString();
        r.UnitID = q.value(7).toString();
        // Positions 0 to 4 are the group columns, 5 to 7 the goods, and 8 to 12 the sums in the
        // order buildStockQuery lists them.
        r.SumRealNumber = moneyAt(q, 8);
        r.SumGoodsMoney = moneyAt(q, 9);
        r.SumAgioMoney = moneyAt(q, 10);
        r.SumTaxMoney = moneyAt(q, 11);
        r.BillSumMoney = moneyAt(q, 12);
        // Groups whose signed quantity nets to zero are dropped even when their money sums do not;
        // for example, 5 bought and 5 returned.
        if (!r.SumRealNumber.isZero())
            rows << r;
    }
    return rows;
}

QList<StockLineRow> runStockLines(Db &db, const StockQuery &query)
{
    QList<StockLineRow> rows;
    if (query.isEmpty())
        return rows;
    QSqlQuery q = db.exec(query.sql, query.values);
    while (q.next()) {
        StockLineRow r;
        // The positions follow kReportLineColumns.
        r.ProviderName = q.value(0).toString();
        r.DepartmentName = q.value(1).toString();
        r.LinkOperator = q.value(2).toString();
        r.WarehouseName = q.value(3).toString();
        r.CreateDate = q.value(4).toString();
        r.BillID = q.value(5).toString();
        r.BillType = q.value(6).toString();
        r.BillMemo = q.value(7).toString();
        r.GoodsID = q.value(8).toString();
        r.GoodsName = q.value(9).toString();
        r.UnitID = q.value(10).toString();
        r.Price = moneyAt(q, 11);
        r.AgioRate = moneyAt(q, 12);
        r.TaxRate = moneyAt(q, 13);
        r.RealNumber = moneyAt(q, 14);
        r.GoodsMoney = moneyAt(q, 15);
        r.SumMoney = moneyAt(q, 16);
        rows << r;
    }
    return rows;
}

// Lists the lines behind one summary row: the period, the report's bill kinds, the row's key and
// its goods, with none of the other filters. The Goods drill-down has no key besides the goods.
StockQuery drillDownQuery(StockDrillDown kind, const QString &startDate, const QString &endDate, const QString &key,
                          const QString &goodsID)
{
    StockQuery q;
    q.startDate = startDate;
    q.endDate = endDate;
    Kinds kinds;
    Where keys;
    switch (kind) {
    case StockDrillDown::ProviderGoods:
        q.kind = StockQueryKind::GoodsDetailByProvider;
        // Empty kind text gives every purchase kind, returns included.
        kinds = purchaseKinds({});
        keys.add(QStringLiteral("A.ProviderID = ?"), key);
        break;
    case StockDrillDown::Goods:
        q.kind = StockQueryKind::GoodsDetailByGoods;
        kinds = purchaseKinds({});
        break;
    case StockDrillDown::DepartmentGoods:
        q.kind = StockQueryKind::DrawByDeptment;
        kinds = drawKinds(true);
        keys.add(QStringLiteral("A.DepartmentSN = ?"), key);
        break;
    case StockDrillDown::PersonGoods:
        // The person's lines whatever the kind of their department.
        q.kind = StockQueryKind::DrawByPerson;
        kinds = drawKinds(false);
        keys.add(QStringLiteral("A.LinkOperator = ?"), key);
        break;
    }
    // The goods condition comes after the key, so the values run period, kinds, key, goods.
    keys.add(QStringLiteral("B.GoodsID = ?"), goodsID);
    const Where k = kindsWhere(kinds);
    q.sql = QStringLiteral("SELECT ") + kReportLineColumns + kFrom + k.sql + keys.sql
            + QStringLiteral(" ORDER BY A.CreateDate, A.BillID, B.ShowOrder");
    q.values = QVariantList{startDate, endDate} + k.values + keys.values;
    return q;
}

QString drawKindText(const QString &billType)
{
    // The code is compared trimmed and without regard to case; an unknown code comes back exactly
    // as it was given.
    const QString t = billType.trimmed().toUpper();
    if (t == QLatin1String("NL"))
        return QStringLiteral("领料单");
    if (t == QLatin1String("ZBD"))
        return QStringLiteral("直拨单");
    if (t == QLatin1String("TL"))
        return QStringLiteral("退料单");
    return billType;
}

} // namespace lumba::stock
