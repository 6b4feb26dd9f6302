#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace lumba {

class Db;

// A read-only list from one SELECT with a current row: the data set behind
// lookup fields and choice grids. It is also a table model, so a grid shows
// it directly; its columns are the visible fields (all of them unless
// chosen). Opening runs the statement afresh; failures throw DbError.
class QueryDataset : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit QueryDataset(Db &db, QString sql = {}, QVariantList params = {}, QObject *parent = nullptr);

    Db &db() const { return m_db; }
    // A new statement; the data set is closed.
    void setQuery(const QString &sql, const QVariantList &params = {});
    const QString &sql() const { return m_sql; }

    void open();
    void close();
    bool isOpen() const { return m_open; }
    // Closed, or open without rows.
    bool isEmpty() const { return m_rows.isEmpty(); }
    int recordCount() const { return int(m_rows.size()); }

    // The statement's fields; a closed data set that has never been open
    // runs its statement to learn them.
    QStringList fieldNames() const;
    // The field's name as the statement spells it, found without regard to case; empty when absent.
    QString findField(const QString &name) const;

    int currentRow() const { return m_current; }
    void setCurrentRow(int row);
    QVariant value(const QString &field) const;
    QString text(const QString &field) const { return value(field).toString(); }
    QVariant valueAt(int row, const QString &field) const;
    const QSqlRecord &record(int row) const { return m_rows.at(row); }

    // Moves to the first row whose field holds the text: a row that matches
    // exactly wins, else the first that matches without regard to case and
    // surrounding blanks (codes compare that way in the database). False,
    // and the current row unchanged, when none does.
    bool locate(const QString &field, const QString &text);

    // Fields shown as columns, in this order; empty for all.
    void setVisibleFields(const QStringList &fields);
    QStringList visibleFields() const;
    void setDisplayLabel(const QString &field, const QString &label);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void currentRowChanged(int row);
    void openedOrClosed();

private:
    Db &m_db;
    QString m_sql;
    QVariantList m_params;
    bool m_open = false;
    QList<QSqlRecord> m_rows;
    mutable QStringList m_fields;
    int m_current = -1;
    QStringList m_visible;
    QHash<QString, QString> m_labels; // lower-cased field -> label
};

} // namespace lumba
