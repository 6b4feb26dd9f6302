#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace lumba {
class Clock;
class Db;
}

namespace lumba::hr {

// A wage item (GZ_Item): a money column, named by FieldCode, of the base
// wage standard (GZ_BaseStandard) and of the monthly payroll
// (GZ_PutoutByMonth).
struct WageItem
{
    QString FieldCode;
    QString FieldName;
    QString OpFlag = QStringLiteral("加项"); // "加项" or "减项"
    bool IsUse = true;
    int ShowOrder = 0;
    bool isSystem = false;
};

// A formula item (GZ_Expression): a payroll column filled by fixed rules.
struct FormulaItem
{
    QString FieldCode;
    QString FieldName;
};

// The wage items and the wage-table columns they own. Adding or removing
// an item changes the two tables' columns in the same transaction as the
// item row, so the item list and the columns never disagree.
class WageItems
{
public:
    WageItems(Db &db, const Clock &clock) : m_db(db), m_clock(clock) {}

    // Every item, ordered by code (the order they were made in).
    QList<WageItem> all();
    // The items in use, in their column order.
    QList<WageItem> inUse();
    QList<FormulaItem> formulas();
    std::optional<WageItem> find(const QString &fieldCode);

    // A new item with the next code "Field" + yymmdd + counter; not yet stored.
    WageItem newItem();

    enum class SaveResult { Saved, NoName, BadName, BadCode, SystemName };
    // Stores the item and makes sure both wage tables have its column.
    // A system item keeps its name (SystemName when a new one is asked for).
    // DbError on a database failure (nothing is then changed).
    SaveResult save(const WageItem &item);

    enum class RemoveResult { Removed, NotFound, System, HasValues, BadCode };
    // Drops the item's column from both tables and deletes the item. Refused
    // for a system item and while any base standard or payroll row holds an
    // amount in the column, as dropping it would lose those amounts.
    RemoveResult remove(const QString &fieldCode);

    // Codes that may become a column name: "Field" and 10 to 16 digits.
    static bool isValidColumnCode(const QString &fieldCode);
    // Codes that may be named in a statement at all (a formula item's code
    // too): a letter, then letters, digits or "_".
    static bool isPlainColumnName(const QString &fieldCode);
    // Names that may serve as a column alias: a Chinese character or a
    // letter first, then Chinese characters, letters, digits or "_".
    static bool isValidItemName(const QString &name);
    // The code as an identifier quoted by the database's own driver, in
    // the case the unquoted name folds to on that database.
    QString quotedColumn(const QString &fieldCode) const;

    static const QStringList &wageTables();

private:
    void addColumns(const QString &fieldCode);
    bool columnHasValues(const QString &fieldCode);

    Db &m_db;
    const Clock &m_clock;
};

} // namespace lumba::hr
