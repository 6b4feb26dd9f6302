#pragma once

#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QString>

namespace lumba {
class Db;
}

namespace lumba::checkout {

// The daily series the owner looks at as curves: guests, income, sales by
// accounting subject or category, and the quantity of one item. Each is
// read with one grouped statement over the settled rows of a range of
// business dates (both ends included; a start after the end gives no
// rows) and comes back by date ascending.

struct ChartRow
{
    QString CheckoutDate;
    // The category the item was sold under (the item series only).
    QString DishTypeName;
    // Income and sales.
    Money SumMoney;
    // Guests and quantities.
    double SumCount = 0;
};

// Guests of the settled hands that were not cancelled (PersonNum).
QList<ChartRow> readClientFlux(Db &db, const QString &start, const QString &end);
// Received money of the settled bills: RealMoney and the deposits.
QList<ChartRow> readInCome(Db &db, const QString &start, const QString &end);

// What the item-sales series is filtered by: nothing, the lines whose
// report type lies under an accounting subject (its code a prefix, taken
// literally), or the lines of a category (by its name).
struct ItemCheckFilter
{
    enum class By { Nothing, Subject, Category };
    QString start;
    QString end;
    By by = By::Nothing;
    QString subjectCode;
    QString categoryName;
};
// From the first of today's month to today, unfiltered.
ItemCheckFilter monthToDate(const QDate &today);
// Number x Price of the settled lines that are neither cancelled nor parts
// of a set: given lines count at their price, discounts are not taken off.
QList<ChartRow> readItemCheck(Db &db, const ItemCheckFilter &filter);

// The quantity of an item (its code or its whole name) on the settled
// lines, by date and the category it was sold under.
QList<ChartRow> readItemSale(Db &db, const QString &start, const QString &end, const QString &item);

// An item category of the filter dialog's lookup.
struct ChartCategory
{
    QString DishTypeSN;
    QString DishTypeName;
};
// Every category by ShowOrder, then code.
QList<ChartCategory> readChartCategories(Db &db);

} // namespace lumba::checkout
