#pragma once

#include <QHash>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace lumba {

class Db;

// The part of a data set that the shared helpers work on: a current row
// that can be edited, posted or deleted.
class Dataset
{
public:
    enum class State { Inactive, Browse, Edit, Insert };
    virtual ~Dataset() = default;

    virtual bool isEmpty() const = 0;
    virtual State state() const = 0;
    virtual QVariant value(const QString &column) const = 0;
    // Writes pending changes; throws DbError and keeps them on failure.
    virtual void post() = 0;
    // Deletes the current row in the database; throws DbError.
    virtual void deleteCurrent() = 0;

    QString text(const QString &column) const { return value(column).toString(); }
    bool isEditing() const { return state() == State::Edit || state() == State::Insert; }
};

// One row of a table, found by a key column and kept open: reads come from
// the loaded values, edits stay pending (and visible to every reader) until
// posted. The settings rows are held this way for the whole run.
class RowDataset : public Dataset
{
public:
    RowDataset(Db &db, QString table, QString keyColumn);

    // Loads the row that the statement selects (it must include the key column).
    void open(const QString &selectSql, const QVariantList &params = {});
    void reload();
    void close();
    bool isOpen() const { return m_open; }

    bool isEmpty() const override { return m_record.isEmpty(); }
    State state() const override;
    QVariant value(const QString &column) const override;
    void setValue(const QString &column, const QVariant &v);
    bool hasColumn(const QString &column) const { return m_record.indexOf(column) >= 0; }
    QStringList columns() const;
    QSqlRecord record() const;

    // Starts a new row with the given values; post() inserts it.
    void append(const QHash<QString, QVariant> &values);
    void post() override;
    void cancel();
    void deleteCurrent() override;

    Db &db() const { return m_db; }
    const QString &table() const { return m_table; }

private:
    Db &m_db;
    QString m_table;
    QString m_keyColumn;
    QString m_sql;
    QVariantList m_params;
    bool m_open = false;
    bool m_inserting = false;
    QSqlRecord m_record;
    QHash<QString, QVariant> m_pending; // lower-cased column -> new value
    QHash<QString, QString> m_pendingNames;
};

} // namespace lumba
