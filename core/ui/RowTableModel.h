#pragma once

#include "core/Money.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <variant>

namespace lumba {

// What one cell of a typed grid holds. Money shows with two decimals and
// stands right, dates as yyyy-MM-dd, date-times with the seconds, numbers
// right; the edit role gives a value to sort by (money in ten-thousandths).
using Cell = std::variant<QString, Money, QDate, QDateTime, qint64, double>;

// The part of the typed grid model that does not depend on the row type.
class RowModelBase : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The row's key (an id, a code) under this role, on every column.
    static constexpr int IdRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The row whose key is `id`, or -1.
    int rowOfId(const QString &id) const;

    static QString displayText(const Cell &cell);

protected:
    virtual Cell cellAt(int row, int column) const = 0;
    virtual QString idAt(int row) const = 0;
    QStringList m_captions;
};

// A grid model over typed rows: the grid's columns are an enum whose values
// number them from 0, each with its caption and the function that reads the
// cell from the row. A column read that does not compile is a misspelt
// column; there are no column names as strings.
template <typename Row>
class RowTableModel : public RowModelBase
{
public:
    struct Column
    {
        QString caption;
        std::function<Cell(const Row &)> value;
    };

    RowTableModel(QList<Column> columns, std::function<QString(const Row &)> id, QObject *parent = nullptr)
        : RowModelBase(parent), m_columns(std::move(columns)), m_id(std::move(id))
    {
        for (const Column &c : m_columns)
            m_captions << c.caption;
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }

    void setRows(QList<Row> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    const QList<Row> &rows() const { return m_rows; }
    const Row &row(int r) const { return m_rows.at(r); }
    bool isRow(int r) const { return r >= 0 && r < m_rows.size(); }

    // Replaces one row in place (after its editor saved it).
    void setRow(int r, Row row)
    {
        m_rows[r] = std::move(row);
        emit dataChanged(index(r, 0), index(r, columnCount() - 1));
    }
    int appendRow(Row row)
    {
        const int r = int(m_rows.size());
        beginInsertRows({}, r, r);
        m_rows.append(std::move(row));
        endInsertRows();
        return r;
    }
    void removeRowAt(int r)
    {
        beginRemoveRows({}, r, r);
        m_rows.removeAt(r);
        endRemoveRows();
    }

protected:
    Cell cellAt(int row, int column) const override { return m_columns.at(column).value(m_rows.at(row)); }
    QString idAt(int row) const override { return m_id ? m_id(m_rows.at(row)) : QString(); }

private:
    QList<Column> m_columns;
    std::function<QString(const Row &)> m_id;
    QList<Row> m_rows;
};

} // namespace lumba
