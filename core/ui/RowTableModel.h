#pragma once

#include "core/Money.h"
#include "core/ui/TypedRows.h"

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
class RowTableModel : public TypedRows<Row, RowModelBase>
{
public:
    struct Column
    {
        QString caption;
        std::function<Cell(const Row &)> value;
    };

    RowTableModel(QList<Column> columns, std::function<QString(const Row &)> id, QObject *parent = nullptr)
        : TypedRows<Row, RowModelBase>(parent), m_columns(std::move(columns)), m_id(std::move(id))
    {
        for (const Column &c : m_columns)
            this->m_captions << c.caption;
    }

protected:
    Cell cellAt(int row, int column) const override { return m_columns.at(column).value(this->m_rows.at(row)); }
    QString idAt(int row) const override { return m_id ? m_id(this->m_rows.at(row)) : QString(); }

private:
    QList<Column> m_columns;
    std::function<QString(const Row &)> m_id;
};

} // namespace lumba
