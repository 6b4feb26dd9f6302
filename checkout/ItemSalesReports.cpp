/*
 * Runs the SQL behind the item-sales and commission reports and turns each result row into a plain
 * row struct. Every builder grows its condition text and its parameter list together: each clause
 * appends its values as it adds its placeholders. It then runs one statement through Db::exec,
 * reads the columns by position with textAt and queryMoney, and reorders the rows in memory with
 * sortByKeys. The column indexes in each reader follow its SELECT list, so the two must change
 * together.
 */
#include "checkout/ItemSalesReports.h"
#include "core/Db.h"

#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace lumba::checkout {

namespace {

// Read from the query's current row directly: a record per row would
// copy every column's name for each line.
QString textAt(const QSqlQuery &q, int i)
{
    return q.value(i).toString();
}

Money queryMoney(const QSqlQuery &q, int i)
{
    return Money::fromVariant(q.value(i));
}

// Puts the rows in the order of their keys, texts compared as the database
// compares them (without regard to case), a missing key as an empty text.
// Sorted here rather than by the statement: the server would sort every
// line by its case-blind texts before grouping them.
template <typename Row>
void sortByKeys(QList<Row> &rows, const std::function<QStringList(const Row &)> &keysOf)
{
    // One text per row: its keys in lower case, joined by a character
    // below every printable one, so that a shorter key sorts first.
    QList<std::pair<QString, int>> keyed;
    keyed.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        keyed.append({keysOf(rows.at(i)).join(QChar(1)).toLower(), i});
    // QString's < compares UTF-16 code units, and the keys are already lowered, so "apple" sorts
    // before "Banana".
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<Row> sorted;
    sorted.reserve(rows.size());
    for (const auto &k : std::as_const(keyed))
        sorted.append(std::move(rows[k.second]));
    rows = std::move(sorted);
}

// " AND (SalerCode = ? OR SalerName = ?)" for an employee typed, the whole
// text matched as typed (without its outer blanks); empty for none.
QString namedSellerClause(const QString &employee, QVariantList &params)
{
    const QString text = employee.trimmed();
    if (text.isEmpty())
        return {};
    // The same trimmed text fills both placeholders, in the order they appear in the clause.
    params << text << text;
    return QStringLiteral(" AND (SalerCode = ? OR SalerName = ?)");
}

// The seller condition of the commissions, its values appended to params.
QString sellerClause(const CommissionRequest &request, QVariantList &params)
{
    // With withoutSeller, no seller condition is added and the employee text is never read, so no
    // parameters are appended.
    if (request.withoutSeller)
        return {};
    const QString named = namedSellerClause(request.employee, params);
    // With a blank employee, only lines whose SalerCode is neither NULL nor empty are kept.
    return named.isEmpty() ? QStringLiteral(" AND COALESCE(SalerCode, '') <> ''") : named;
}

// The settled, uncancelled lines with a commission of the range and seller.
QString commissionLines(const CommissionRequest &request, QVariantList &params)
{
    // The dates are appended before sellerClause runs, matching the order of their placeholders.
    // Callers must therefore start with an empty list, as every commission builder does.
    params << request.start << request.end;
    return QStringLiteral(" FROM CY_BuyDish WHERE CheckoutDate >= ? AND CheckoutDate <= ? AND isCheckOut = 'y' "
                          "AND isCancel = 'n' AND isSaleTc = 'y'")
           + sellerClause(request, params);
}

} // namespace

QList<ItemSalesRow> BuildItemSales(Db &store, const ItemSalesRequest &request)
{
    // The two dates fill the first two placeholders; the station, when there is one, is appended
    // after them, matching its later clause.
    QVariantList params{request.start, request.end};
    QString where = QStringLiteral(" WHERE b.BusinessDate >= ? AND b.BusinessDate <= ? AND b.isCancel = 'n' "
                                   "AND b.isCheckOut = 'y' AND b.isItemOfSet = 'n'");
    // A station made only of blanks counts as none and adds no condition.
    const QString station = request.station.trimmed();
    if (!station.isEmpty()) {
        where += QStringLiteral(" AND b.CurPosName = ?");
        params << station;
    }
    // The cost is read by subject only.
    QString amounts = QStringLiteral("SUM(b.Number), SUM(b.Price * b.Number), SUM(b.GiveNumber * b.Price), "
                                     "SUM(b.Price * b.Number * (1 - b.AgioRate)), "
                                     "SUM(b.Price * (b.Number - b.GiveNumber) * b.AgioRate)");
    // The cost is appended last, so it is column 9, and only by subject; the readers below depend
    // on that position.
    if (request.bySubject)
        amounts += QStringLiteral(", SUM(b.ChengBen * b.Number)");
    QString sql;
    // The inner JOIN drops every line whose ReportTypeID matches no CW_CwKm row.
    if (request.bySubject)
        sql = QStringLiteral("SELECT k.KeMuName, b.DishSN, b.DishName, b.UnitID, ") + amounts
              + QStringLiteral(" FROM CY_BuyDish b JOIN CW_CwKm k ON k.KeMuTreeID = b.ReportTypeID") + where
              + QStringLiteral(" GROUP BY k.KeMuName, b.DishSN, b.DishName, b.UnitID");
    else
        sql = QStringLiteral("SELECT b.DishTypeName, b.DishSN, b.DishName, b.UnitID, ") + amounts
              + QStringLiteral(" FROM CY_BuyDish b") + where
              + QStringLiteral(" GROUP BY b.DishTypeName, b.DishSN, b.DishName, b.UnitID");
    QList<ItemSalesRow> out;
    QSqlQuery q = store.exec(sql, params);
    while (q.next()) {
        ItemSalesRow row;
        (request.bySubject ? row.KeMuName : row.DishTypeName) = textAt(q, 0);
        row.DishSN = textAt(q, 1);
        row.DishName = textAt(q, 2);
        row.UnitID = textAt(q, 3);
        // The columns follow the order of amounts. For price 10, 3 units, 1 given and rate 0.8:
        // sum 3, total 30, given 10, agio 30 × 0.2 = 6, real 10 × 2 × 0.8 = 16.
        row.SumNumber = queryMoney(q, 4);
        row.TotalMoney = queryMoney(q, 5);
        row.GiveMoney = queryMoney(q, 6);
        row.AgioMoney = queryMoney(q, 7);
        row.RealMoney = queryMoney(q, 8);
        if (request.bySubject)
            row.CostMoney = queryMoney(q, 9);
        out << row;
    }
    // The sort keys are the GROUP BY columns, with the group name first, so the rows of a group
    // end up adjacent for itemSalesReport.
    sortByKeys<ItemSalesRow>(out, [&request](const ItemSalesRow &r) {
        return QStringList{request.bySubject ? r.KeMuName : r.DishTypeName, r.DishSN, r.DishName, r.UnitID};
    });
    return out;
}

QList<CommissionSummaryRow> CommissionSummary(Db &store, const CommissionRequest &request)
{
    QVariantList params;
    const QString sql = QStringLiteral("SELECT SalerCode, SalerName, SUM(SaleTcMoney * Number)")
                        + commissionLines(request, params)
                        + QStringLiteral(" GROUP BY SalerCode, SalerName");
    QList<CommissionSummaryRow> out;
    QSqlQuery q = store.exec(sql, params);
    while (q.next())
        out << CommissionSummaryRow{textAt(q, 0), textAt(q, 1), queryMoney(q, 2)};
    sortByKeys<CommissionSummaryRow>(out, [](const CommissionSummaryRow &r) { return QStringList{r.SalerCode, r.SalerName}; });
    return out;
}

QList<CommissionDetailRow> CommissionDetail(Db &store, const CommissionRequest &request)
{
    QVariantList params;
    const QString sql = QStringLiteral("SELECT KTSN, SalerCode, SalerName, RoomDetailSN, DishSN, DishName, Number, UnitID, "
                                       "SaleTcMoney * Number, CheckoutDate, Operator, BuyItemLsh")
                        + commissionLines(request, params);
    QList<CommissionDetailRow> out;
    QSqlQuery q = store.exec(sql, params);
    while (q.next()) {
        CommissionDetailRow row;
        row.KTSN = textAt(q, 0);
        row.SalerCode = textAt(q, 1);
        row.SalerName = textAt(q, 2);
        row.RoomDetailSN = textAt(q, 3);
        row.DishSN = textAt(q, 4);
        row.DishName = textAt(q, 5);
        row.Number = queryMoney(q, 6);
        row.UnitID = textAt(q, 7);
        row.AllSaleTcTcMoney = queryMoney(q, 8);
        row.CheckoutDate = textAt(q, 9);
        row.Operator = textAt(q, 10);
        row.BuyItemLsh = textAt(q, 11);
        out << row;
    }
    sortByKeys<CommissionDetailRow>(out, [](const CommissionDetailRow &r) {
        return QStringList{r.SalerCode, r.SalerName, r.CheckoutDate, r.KTSN, r.BuyItemLsh};
    });
    return out;
}

QList<CommissionStatisticsRow> CommissionStatistics(Db &store, const CommissionRequest &request)
{
    QVariantList params;
    // SumRealMoney is Number × Price × AgioRate, with no deduction for given units, unlike
    // RealMoney in BuildItemSales.
    const QString sql = QStringLiteral("SELECT SalerCode, SalerName, DishSN, DishName, UnitID, SUM(Number), "
                                       "SUM(Number * Price * AgioRate), SUM(SaleTcMoney * Number)")
                        + commissionLines(request, params)
                        + QStringLiteral(" GROUP BY SalerCode, SalerName, DishSN, DishName, UnitID");
    QList<CommissionStatisticsRow> out;
    QSqlQuery q = store.exec(sql, params);
    while (q.next()) {
        CommissionStatisticsRow row;
        row.SalerCode = textAt(q, 0);
        row.SalerName = textAt(q, 1);
        row.DishSN = textAt(q, 2);
        row.DishName = textAt(q, 3);
        row.UnitID = textAt(q, 4);
        row.SumNumber = queryMoney(q, 5);
        row.SumRealMoney = queryMoney(q, 6);
        row.SumSaleTcMoney = queryMoney(q, 7);
        out << row;
    }
    // The keys mirror the GROUP BY with the seller first, so commissionStatisticsReport sees each
    // seller's rows together.
    sortByKeys<CommissionStatisticsRow>(out, [](const CommissionStatisticsRow &r) {
        return QStringList{r.SalerCode, r.SalerName, r.DishSN, r.DishName, r.UnitID};
    });
    return out;
}

QList<CardSaleCommissionRow> CardSaleCommissions(Db &headOffice, const CommissionRequest &request)
{
    // This reads the head-office database. withoutSeller is ignored here and a seller code is
    // always required; only a typed employee narrows the rows further.
    QVariantList params{request.start, request.end};
    const QString sql = QStringLiteral("SELECT CardOpLsh, CardFaceID, ClientName, SalerCode, SalerName, CardValue, ZsCardValue, "
                                       "SaleTcMoney, CheckoutDate, Operator, Memo FROM HY_CardValueOpLog "
                                       "WHERE CheckoutDate >= ? AND CheckoutDate <= ? AND SaleTcMoney > 0 "
                                       "AND OpTypeFlag = 'CZ' AND CardTypeID IN ('IdCard', 'JiCiCard') "
                                       "AND COALESCE(SalerCode, '') <> ''")
                        + namedSellerClause(request.employee, params);
    QList<CardSaleCommissionRow> out;
    QSqlQuery q = headOffice.exec(sql, params);
    while (q.next()) {
        CardSaleCommissionRow row;
        row.CardOpLsh = textAt(q, 0);
        row.CardFaceID = textAt(q, 1);
        row.ClientName = textAt(q, 2);
        row.SalerCode = textAt(q, 3);
        row.SalerName = textAt(q, 4);
        row.CardValue = queryMoney(q, 5);
        row.ZsCardValue = queryMoney(q, 6);
        row.SaleTcMoney = queryMoney(q, 7);
        row.CheckoutDate = textAt(q, 8);
        row.Operator = textAt(q, 9);
        row.Memo = textAt(q, 10);
        out << row;
    }
    // Rows are sorted by seller code alone, not by name, then by date and the operation key.
    sortByKeys<CardSaleCommissionRow>(out, [](const CardSaleCommissionRow &r) {
        return QStringList{r.SalerCode, r.CheckoutDate, r.CardOpLsh};
    });
    return out;
}

} // namespace lumba::checkout
