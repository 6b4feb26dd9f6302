/*
 * Reads date-by-date series for charts: guests, income, item revenue, one item's sales per
 * category, and the category list. Each series runs one statement grouped by CheckoutDate in
 * ascending order. Dates with no rows are simply absent. chartRows maps column 0 to the date,
 * column 1 to money or a count, and column 2 to the category when asked.
 */
#include "checkout/TakingsCharts.h"

#include "core/Db.h"
#include "members/CardQuery.h"

#include <QSqlRecord>

namespace lumba::checkout {

namespace {

// Rows of "SELECT CheckoutDate, <sum> ...": the sum as money or as a count.
QList<ChartRow> chartRows(Db &db, const QString &sql, const QVariantList &values, bool money, bool withCategory = false)
{
    QList<ChartRow> out;
    for (const QSqlRecord &r : db.rows(sql, values)) {
        ChartRow row;
        row.CheckoutDate = r.value(0).toString();
        // A money series fills SumMoney and a count series fills SumCount, and the other field is
        // left as it was.
        if (money)
            row.SumMoney = Money::fromVariant(r.value(1));
        else
            row.SumCount = r.value(1).toDouble();
        if (withCategory)
            row.DishTypeName = r.value(2).toString();
        out << row;
    }
    return out;
}

} // namespace

QList<ChartRow> readClientFlux(Db &db, const QString &start, const QString &end)
{
    // A null PersonNum counts as 0, and only settled, uncancelled hands are counted.
    return chartRows(db,
                     QStringLiteral("SELECT CheckoutDate, SUM(COALESCE(PersonNum, 0)) FROM CY_OpenDisk "
                                    "WHERE isCancel = 'n' AND isCheckout = 'y' AND CheckoutDate >= ? AND CheckoutDate <= ? "
                                    "GROUP BY CheckoutDate ORDER BY CheckoutDate"),
                     {start, end}, false);
}

QList<ChartRow> readInCome(Db &db, const QString &start, const QString &end)
{
    return chartRows(db,
                     QStringLiteral("SELECT CheckoutDate, SUM(COALESCE(RealMoney, 0) + COALESCE(DepositaMoney, 0)) "
                                    "FROM CY_CheckOut WHERE isCheckOut = 'y' AND CheckoutDate >= ? AND CheckoutDate <= ? "
                                    "GROUP BY CheckoutDate ORDER BY CheckoutDate"),
                     {start, end}, true);
}

ItemCheckFilter monthToDate(const QDate &today)
{
    ItemCheckFilter f;
    // The range runs from the first of today's month to today inclusive. The other filter fields
    // keep their defaults.
    f.start = today.toString(QStringLiteral("yyyy-MM")) + QStringLiteral("-01");
    f.end = today.toString(QStringLiteral("yyyy-MM-dd"));
    return f;
}

QList<ChartRow> readItemCheck(Db &db, const ItemCheckFilter &filter)
{
    QString sql = QStringLiteral("SELECT CheckoutDate, SUM(COALESCE(Number, 0) * COALESCE(Price, 0)) FROM CY_BuyDish "
                                 "WHERE isCancel = 'n' AND isCheckOut = 'y' AND isItemOfSet = 'n' "
                                 "AND CheckoutDate >= ? AND CheckoutDate <= ?");
    QVariantList values{filter.start, filter.end};
    switch (filter.by) {
    case ItemCheckFilter::By::Subject:
        // The subject code matches as a prefix through the pattern likePrefixPattern builds, read
        // with '!' as the escape character.
        sql += QStringLiteral(" AND ReportTypeID LIKE ? ESCAPE '!'");
        values << members::likePrefixPattern(filter.subjectCode);
        break;
    case ItemCheckFilter::By::Category:
        sql += QStringLiteral(" AND DishTypeName = ?");
        values << filter.categoryName;
        break;
    case ItemCheckFilter::By::Nothing:
        break;
    }
    sql += QStringLiteral(" GROUP BY CheckoutDate ORDER BY CheckoutDate");
    return chartRows(db, sql, values, true);
}

QList<ChartRow> readItemSale(Db &db, const QString &start, const QString &end, const QString &item)
{
    // The item matches by serial or by name. Because rows are grouped by category too, one date
    // can yield several rows.
    return chartRows(db,
                     QStringLiteral("SELECT CheckoutDate, SUM(COALESCE(Number, 0)), DishTypeName FROM CY_BuyDish "
                                    "WHERE isCancel = 'n' AND isCheckOut = 'y' AND isItemOfSet = 'n' "
                                    "AND CheckoutDate >= ? AND CheckoutDate <= ? AND (DishSN = ? OR DishName = ?) "
                                    "GROUP BY CheckoutDate, DishTypeName ORDER BY CheckoutDate, DishTypeName"),
                     {start, end, item, item}, false, true);
}

QList<ChartCategory> readChartCategories(Db &db)
{
    QList<ChartCategory> out;
    for (const QSqlRecord &r :
         db.rows(QStringLiteral("SELECT DishTypeSN, DishTypeName FROM CY_DishType ORDER BY ShowOrder, DishTypeSN")))
        out << ChartCategory{r.value(0).toString(), r.value(1).toString()};
    return out;
}

} // namespace lumba::checkout
