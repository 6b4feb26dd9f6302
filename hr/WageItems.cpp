/*
 * Keeps the wage items in GZ_Item and the matching NUMERIC(18,2) columns of both wage tables in
 * step. Reads share kItemColumns and itemFrom. save() and remove() first validate the code and
 * name, then change the table columns and the item row inside one Db::Transaction and call
 * commit() only as their last step, so any early return after the transaction opens skips the
 * commit. Every time a code is put into DDL or a query as a column name, it goes through
 * quotedColumn.
 */
#include "hr/WageItems.h"
#include "core/BillNo.h"
#include "core/Db.h"
#include "hr/HrRows.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlRecord>

namespace lumba::hr {

namespace {

WageItem itemFrom(const QSqlRecord &r)
{
    WageItem w;
    w.FieldCode = r.value(QStringLiteral("FieldCode")).toString();
    w.FieldName = r.value(QStringLiteral("FieldName")).toString();
    w.OpFlag = r.value(QStringLiteral("OpFlag")).toString();
    w.IsUse = isYes(r.value(QStringLiteral("IsUse")));
    w.ShowOrder = r.value(QStringLiteral("ShowOrder")).toInt();
    w.isSystem = isYes(r.value(QStringLiteral("isSystem")));
    return w;
}

// The shared select list; callers append their own WHERE and ORDER BY.
const QString kItemColumns = QStringLiteral("SELECT FieldCode, FieldName, OpFlag, IsUse, ShowOrder, isSystem FROM GZ_Item");

} // namespace

const QStringList &WageItems::wageTables()
{
    static const QStringList tables = {QStringLiteral("GZ_BaseStandard"), QStringLiteral("GZ_PutoutByMonth")};
    return tables;
}

QList<WageItem> WageItems::all()
{
    QList<WageItem> out;
    for (const QSqlRecord &r : m_db.rows(kItemColumns + QStringLiteral(" ORDER BY FieldCode")))
        out.append(itemFrom(r));
    return out;
}

QList<WageItem> WageItems::inUse()
{
    QList<WageItem> out;
    // Only items with IsUse 'y', ordered by ShowOrder with FieldCode breaking ties.
    for (const QSqlRecord &r : m_db.rows(kItemColumns + QStringLiteral(" WHERE IsUse = 'y' ORDER BY ShowOrder, FieldCode")))
        out.append(itemFrom(r));
    return out;
}

QList<FormulaItem> WageItems::formulas()
{
    QList<FormulaItem> out;
    for (const QSqlRecord &r : m_db.rows(QStringLiteral("SELECT FieldCode, FieldName FROM GZ_Expression ORDER BY FieldCode")))
        out.append({r.value(0).toString(), r.value(1).toString()});
    return out;
}

std::optional<WageItem> WageItems::find(const QString &fieldCode)
{
    // nullopt when no item has this code.
    const auto r = m_db.row(kItemColumns + QStringLiteral(" WHERE FieldCode = ?"), {fieldCode});
    if (!r)
        return std::nullopt;
    return itemFrom(*r);
}

WageItem WageItems::newItem()
{
    WageItem w;
    // The code comes from GetBillNo under the "Field" prefix, using this object's clock; nothing
    // is written here.
    w.FieldCode = GetBillNo(m_db, m_clock, QStringLiteral("Field"));
    return w;
}

bool WageItems::isValidColumnCode(const QString &fieldCode)
{
    // Exactly "Field" followed by 10 to 16 ASCII digits, for example "Field1234567890"; any other
    // code is refused before it can become a column name.
    static const QRegularExpression pattern(QStringLiteral("^Field[0-9]{10,16}$"));
    return pattern.match(fieldCode).hasMatch();
}

bool WageItems::isPlainColumnName(const QString &fieldCode)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,62}$"));
    return identifier.match(fieldCode).hasMatch();
}

bool WageItems::isValidItemName(const QString &name)
{
    // QChar::isLetter counts Chinese characters as letters, which is how Chinese item names pass;
    // an empty name fails.
    if (name.isEmpty() || !name.front().isLetter())
        return false;
    for (const QChar c : name)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            return false;
    return true;
}

QString WageItems::quotedColumn(const QString &fieldCode) const
{
    // PostgreSQL folds unquoted names to lower case; every other statement
    // names the column unquoted, so the quoted name must be the folded one.
    const QString name = m_db.isPostgres() ? fieldCode.toLower() : fieldCode;
    return m_db.handle().driver()->escapeIdentifier(name, QSqlDriver::FieldName);
}

void WageItems::addColumns(const QString &fieldCode)
{
    // Only a table that lacks the column is altered, so saving an existing item again leaves both
    // tables unchanged.
    for (const QString &table : wageTables())
        if (!m_db.columnExists(table, fieldCode))
            m_db.exec(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD ") + quotedColumn(fieldCode)
                      + QStringLiteral(" NUMERIC(18,2) NULL"));
}

bool WageItems::columnHasValues(const QString &fieldCode)
{
    const QString column = quotedColumn(fieldCode);
    for (const QString &table : wageTables()) {
        if (!m_db.columnExists(table, fieldCode))
            continue;
        // A column blocks removal only when some row holds a non-null, non-zero amount; a column
        // of nulls and zeros may be dropped.
        if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ") + column
                            + QStringLiteral(" IS NOT NULL AND ") + column + QStringLiteral(" <> 0"))
                .toInt()
            > 0)
            return true;
    }
    return false;
}

WageItems::SaveResult WageItems::save(const WageItem &item)
{
    const QString name = item.FieldName.trimmed();
    if (name.isEmpty())
        return SaveResult::NoName;
    if (!isValidColumnCode(item.FieldCode))
        return SaveResult::BadCode;

    // The lookup, the name checks and the writes all run inside this one transaction.
    Db::Transaction tx(m_db);
    const std::optional<WageItem> stored = find(item.FieldCode);
    // Renaming a system item is refused, while saving it again under its stored name passes.
    if (stored && stored->isSystem && stored->FieldName != name)
        return SaveResult::SystemName;
    // This runs after the system test, so a system item's unchanged name must still pass the name
    // rule.
    if (!isValidItemName(name))
        return SaveResult::BadName;

    // The column is added before the item row is written, and both happen before commit().
    addColumns(item.FieldCode);
    // Any OpFlag other than "减项" is stored as "加项".
    const QVariantList values = {name, item.OpFlag == QStringLiteral("减项") ? QStringLiteral("减项") : QStringLiteral("加项"),
                                 yn(item.IsUse), item.ShowOrder};
    // An update leaves isSystem as stored, while an insert always stores 'n'.
    if (stored)
        m_db.exec(QStringLiteral("UPDATE GZ_Item SET FieldName = ?, OpFlag = ?, IsUse = ?, ShowOrder = ?, isTransfer = 'n' "
                                 "WHERE FieldCode = ?"),
                  values + QVariantList{item.FieldCode});
    else
        m_db.exec(QStringLiteral("INSERT INTO GZ_Item (FieldName, OpFlag, IsUse, ShowOrder, FieldCode, isSystem, isTransfer) "
                                 "VALUES (?, ?, ?, ?, ?, 'n', 'n')"),
                  values + QVariantList{item.FieldCode});
    tx.commit();
    return SaveResult::Saved;
}

WageItems::RemoveResult WageItems::remove(const QString &fieldCode)
{
    Db::Transaction tx(m_db);
    const std::optional<WageItem> stored = find(fieldCode);
    // The checks run in this order, so an unknown code reports NotFound even when it is also
    // malformed.
    if (!stored)
        return RemoveResult::NotFound;
    if (stored->isSystem)
        return RemoveResult::System;
    if (!isValidColumnCode(fieldCode))
        return RemoveResult::BadCode;
    // This runs before any column is dropped, so a refusal leaves both tables as they were.
    if (columnHasValues(fieldCode))
        return RemoveResult::HasValues;
    // Only a table that has the column is altered, so an item whose column is missing from one
    // table can still be removed.
    for (const QString &table : wageTables())
        if (m_db.columnExists(table, fieldCode))
            m_db.exec(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" DROP COLUMN ") + quotedColumn(fieldCode));
    m_db.exec(QStringLiteral("DELETE FROM GZ_Item WHERE FieldCode = ?"), {fieldCode});
    tx.commit();
    return RemoveResult::Removed;
}

} // namespace lumba::hr
