/*
 * RowDataset keeps one table row, loaded by a select statement, and overlays it with pending edits
 * keyed by lower-cased column name, while m_pendingNames keeps the spelling the caller used.
 * open() stores the statement and its values, and reload() runs them through Db::row, dropping any
 * pending edits. post() writes the edits as an INSERT after append(), or otherwise as an UPDATE
 * keyed on the key column. deleteCurrent() removes the row by its key. When a statement fails, Db
 * throws before the pending maps are cleared, so the edits stay pending.
 */
#include "core/Dataset.h"
#include "core/Db.h"

#include <QSqlField>

namespace lumba {

RowDataset::RowDataset(Db &db, QString table, QString keyColumn)
    : m_db(db), m_table(std::move(table)), m_keyColumn(std::move(keyColumn))
{
}

void RowDataset::open(const QString &selectSql, const QVariantList &params)
{
    m_sql = selectSql;
    m_params = params;
    reload();
}

void RowDataset::reload()
{
    m_pending.clear();
    m_pendingNames.clear();
    m_inserting = false;
    const auto r = m_db.row(m_sql, m_params);
    // A statement that selects no row leaves an empty record: the data set is open, but isEmpty()
    // is true.
    m_record = r ? *r : QSqlRecord();
    m_open = true;
}

void RowDataset::close()
{
    m_open = false;
    m_record = QSqlRecord();
    m_pending.clear();
    m_pendingNames.clear();
    m_inserting = false;
}

Dataset::State RowDataset::state() const
{
    if (!m_open)
        return State::Inactive;
    if (m_inserting)
        return State::Insert;
    return m_pending.isEmpty() ? State::Browse : State::Edit;
}

QVariant RowDataset::value(const QString &column) const
{
    const auto it = m_pending.constFind(column.toLower());
    if (it != m_pending.constEnd())
        return *it;
    return m_record.value(column);
}

void RowDataset::setValue(const QString &column, const QVariant &v)
{
    const QString key = column.toLower();
    m_pending.insert(key, v);
    m_pendingNames.insert(key, column);
}

QStringList RowDataset::columns() const
{
    QStringList out;
    for (int i = 0; i < m_record.count(); ++i)
        out << m_record.fieldName(i);
    // Columns that exist only as pending edits follow the loaded ones, skipping names already
    // listed under another case.
    for (const QString &n : m_pendingNames)
        if (m_record.indexOf(n) < 0 && !out.contains(n, Qt::CaseInsensitive))
            out << n;
    return out;
}

QSqlRecord RowDataset::record() const
{
    QSqlRecord r = m_record;
    for (auto it = m_pendingNames.constBegin(); it != m_pendingNames.constEnd(); ++it) {
        if (r.indexOf(*it) < 0)
            r.append(QSqlField(*it));
        r.setValue(*it, m_pending.value(it.key()));
    }
    return r;
}

void RowDataset::append(const QHash<QString, QVariant> &values)
{
    m_record = QSqlRecord();
    m_pending.clear();
    m_pendingNames.clear();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        setValue(it.key(), it.value());
    m_inserting = true;
    m_open = true;
}

void RowDataset::post()
{
    if (m_pending.isEmpty() && !m_inserting)
        return;
    QStringList names;
    QVariantList values;
    for (auto it = m_pendingNames.constBegin(); it != m_pendingNames.constEnd(); ++it) {
        names << *it;
        values << m_pending.value(it.key());
    }
    // Column names come from the program, never from the operator.
    if (m_inserting) {
        QStringList marks;
        for (int i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        m_db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(m_table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                  values);
        // The key is read before the maps are cleared. When the caller set it, the row is reopened
        // by that key so reload() finds the new row; without it, reload() runs the earlier
        // statement again.
        const QVariant key = m_pending.value(m_keyColumn.toLower());
        m_inserting = false;
        m_pending.clear();
        m_pendingNames.clear();
        if (key.isValid()) {
            m_sql = QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(m_table, m_keyColumn);
            m_params = {key};
        }
        reload();
        return;
    }
    // An update needs a loaded row whose key it can match.
    if (m_record.isEmpty())
        throw DbError(QStringLiteral("no current row"));
    QStringList sets;
    for (const QString &n : names)
        sets << n + QStringLiteral(" = ?");
    // The key value is bound last, after the SET values. Edits A and B give "UPDATE t SET A = ?, B
    // = ? WHERE key = ?" with values (A, B, key).
    values << m_record.value(m_keyColumn);
    m_db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(m_table, sets.join(QStringLiteral(", ")), m_keyColumn),
              values);
    // The posted values are merged into the loaded record rather than re-read, so no second
    // statement runs.
    for (auto it = m_pendingNames.constBegin(); it != m_pendingNames.constEnd(); ++it) {
        if (m_record.indexOf(*it) < 0)
            m_record.append(QSqlField(*it));
        m_record.setValue(*it, m_pending.value(it.key()));
    }
    m_pending.clear();
    m_pendingNames.clear();
}

void RowDataset::cancel()
{
    m_pending.clear();
    m_pendingNames.clear();
    // Cancelling an insert also drops the row started by append(); cancelling edits keeps the
    // loaded row.
    if (m_inserting) {
        m_inserting = false;
        m_record = QSqlRecord();
    }
}

void RowDataset::deleteCurrent()
{
    // With no row loaded, no statement runs.
    if (m_record.isEmpty())
        return;
    m_db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_table, m_keyColumn), {m_record.value(m_keyColumn)});
    m_record = QSqlRecord();
    m_pending.clear();
    m_pendingNames.clear();
}

} // namespace lumba
