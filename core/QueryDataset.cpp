/*
 * Runs one parameterised SELECT through Db into an in-memory list of records. That list serves
 * both as a table model and as a cursor with a current row. open() copies every row before
 * resetting the model, and close() empties it; both emit openedOrClosed and then
 * currentRowChanged. Field names are cached once learnt. Visible fields and display labels shape
 * only the model's columns and headers.
 */
#include "core/QueryDataset.h"
#include "core/Db.h"

#include <QSqlField>
#include <QSqlQuery>

namespace lumba {

QueryDataset::QueryDataset(Db &db, QString sql, QVariantList params, QObject *parent)
    : QAbstractTableModel(parent), m_db(db), m_sql(std::move(sql)), m_params(std::move(params))
{
}

void QueryDataset::setQuery(const QString &sql, const QVariantList &params)
{
    // Closing first drops the old rows under a model reset. The cleared field list is then learnt
    // again from the new statement.
    close();
    m_sql = sql;
    m_params = params;
    m_fields.clear();
}

void QueryDataset::open()
{
    // All rows are read before beginResetModel, so when the statement throws, the model still
    // holds its old rows.
    QSqlQuery q = m_db.exec(m_sql, m_params);
    QList<QSqlRecord> rows;
    while (q.next())
        rows.append(q.record());
    QStringList fields;
    // The record read after the loop still names the columns, so the field list is filled even
    // when no row came back.
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        fields << r.fieldName(i);
    beginResetModel();
    m_rows = rows;
    m_fields = fields;
    m_open = true;
    // The first row becomes current; with no rows the current row is -1.
    m_current = m_rows.isEmpty() ? -1 : 0;
    endResetModel();
    emit openedOrClosed();
    emit currentRowChanged(m_current);
}

void QueryDataset::close()
{
    // Closing a set that is already closed and empty emits nothing.
    if (!m_open && m_rows.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    m_open = false;
    m_current = -1;
    endResetModel();
    emit openedOrClosed();
    emit currentRowChanged(m_current);
}

QStringList QueryDataset::fieldNames() const
{
    // When no fields are known, the statement runs once just for its columns. m_fields is mutable
    // so that this const call can cache them.
    if (m_fields.isEmpty() && !m_sql.isEmpty()) {
        const QSqlRecord r = m_db.exec(m_sql, m_params).record();
        for (int i = 0; i < r.count(); ++i)
            m_fields << r.fieldName(i);
    }
    return m_fields;
}

QString QueryDataset::findField(const QString &name) const
{
    for (const QString &f : fieldNames())
        if (f.compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return {};
}

void QueryDataset::setCurrentRow(int row)
{
    // Out-of-range rows and the current row itself are ignored, so the signal fires only on a real
    // move.
    if (row < 0 || row >= m_rows.size() || row == m_current)
        return;
    m_current = row;
    emit currentRowChanged(m_current);
}

QVariant QueryDataset::value(const QString &field) const
{
    return m_current < 0 ? QVariant() : valueAt(m_current, field);
}

QVariant QueryDataset::valueAt(int row, const QString &field) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows.at(row).value(field);
}

bool QueryDataset::locate(const QString &field, const QString &text)
{
    const QString name = findField(field);
    if (name.isEmpty())
        return false;
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).value(name).toString() == text) {
            setCurrentRow(i);
            return true;
        }
    const QString wanted = text.trimmed();
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).value(name).toString().trimmed().compare(wanted, Qt::CaseInsensitive) == 0) {
            setCurrentRow(i);
            return true;
        }
    return false;
}

void QueryDataset::setVisibleFields(const QStringList &fields)
{
    beginResetModel();
    m_visible = fields;
    endResetModel();
}

QStringList QueryDataset::visibleFields() const
{
    // Before a first open, and before any fieldNames() call, m_fields is empty, which gives no
    // columns.
    return m_visible.isEmpty() ? m_fields : m_visible;
}

void QueryDataset::setDisplayLabel(const QString &field, const QString &label)
{
    // Labels are keyed in lower case so any spelling of the field finds them. The header refresh,
    // however, looks the field up exactly as given.
    m_labels.insert(field.toLower(), label);
    const int col = visibleFields().indexOf(field);
    if (col >= 0)
        emit headerDataChanged(Qt::Horizontal, col, col);
}

int QueryDataset::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int QueryDataset::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(visibleFields().size());
}

QVariant QueryDataset::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const QStringList cols = visibleFields();
    if (index.column() >= cols.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_rows.at(index.row()).value(cols.at(index.column()));
    return {};
}

QVariant QueryDataset::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const QStringList cols = visibleFields();
    if (section < 0 || section >= cols.size())
        return {};
    // A field without a label shows its own name.
    return m_labels.value(cols.at(section).toLower(), cols.at(section));
}

} // namespace lumba
