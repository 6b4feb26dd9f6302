#pragma once

#include "core/Money.h"
#include "core/ui/TypedRows.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

namespace lumba::frontdesk {

// A grid whose cells the operator edits in place, over typed rows: each
// column reads its cell from the row and, when it is editable, writes the
// typed value back. Flags show as check boxes with "是"/"否"; money and
// figures with their decimals. onEdited is told the row of every change
// the operator makes.
template <class Row>
class EditGridModel : public TypedRows<Row, QAbstractTableModel>
{
public:
    enum class Kind { Text, Money, Number, Flag };
    struct Column
    {
        QString caption;
        Kind kind = Kind::Text;
        std::function<QVariant(const Row &)> get;
        // Empty for a read-only column.
        std::function<void(Row &, const QVariant &)> set = {};
        int decimals = 2;
    };

    explicit EditGridModel(QList<Column> columns, QObject *parent = nullptr)
        : TypedRows<Row, QAbstractTableModel>(parent), m_columns(std::move(columns))
    {
    }

    std::function<void(int row)> onEdited;

    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_columns.size()); }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
            return m_columns.at(section).caption;
        return {};
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= this->m_rows.size())
            return {};
        const Column &c = m_columns.at(index.column());
        const QVariant v = c.get(this->m_rows.at(index.row()));
        switch (c.kind) {
        case Kind::Flag:
            if (role == Qt::CheckStateRole)
                return v.toBool() ? Qt::Checked : Qt::Unchecked;
            if (role == Qt::DisplayRole)
                return v.toBool() ? QStringLiteral("是") : QStringLiteral("否");
            return {};
        case Kind::Money:
            if (role == Qt::DisplayRole)
                return v.value<Money>().toString(c.decimals);
            if (role == Qt::EditRole)
                return v.value<Money>().toDouble();
            if (role == Qt::TextAlignmentRole)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        case Kind::Number:
            if (role == Qt::DisplayRole || role == Qt::EditRole)
                return v.toInt();
            if (role == Qt::TextAlignmentRole)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        case Kind::Text:
            if (role == Qt::DisplayRole || role == Qt::EditRole)
                return v.toString();
            return {};
        }
        return {};
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || index.row() >= this->m_rows.size())
            return false;
        const Column &c = m_columns.at(index.column());
        if (!c.set)
            return false;
        Row &row = this->m_rows[index.row()];
        if (c.kind == Kind::Flag) {
            if (role != Qt::CheckStateRole)
                return false;
            c.set(row, value.toInt() == Qt::Checked);
        } else if (role == Qt::EditRole) {
            if (c.kind == Kind::Money)
                c.set(row, QVariant::fromValue(Money::fromDouble(value.toDouble())));
            else
                c.set(row, value);
        } else {
            return false;
        }
        emit this->dataChanged(index, index);
        if (onEdited)
            onEdited(index.row());
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const Column &c = m_columns.at(index.column());
        if (c.set)
            f |= c.kind == Kind::Flag ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
        return f;
    }

private:
    QList<Column> m_columns;
};

// The rows of an edited grid that are not stored yet: added ones and
// changed ones, by their position in the grid.
struct PendingRows
{
    QSet<int> added;
    QSet<int> edited;

    void add(int row) { added.insert(row); }
    void edit(int row)
    {
        if (!added.contains(row))
            edited.insert(row);
    }
    bool isNew(int row) const { return added.contains(row); }
    bool isPending(int row) const { return added.contains(row) || edited.contains(row); }
    bool any() const { return !added.isEmpty() || !edited.isEmpty(); }
    void stored(int row)
    {
        added.remove(row);
        edited.remove(row);
    }
    // The row left the grid; the rows after it move up by one.
    void removed(int row)
    {
        stored(row);
        auto shift = [row](QSet<int> &set) {
            QSet<int> moved;
            for (int r : set)
                moved.insert(r > row ? r - 1 : r);
            set = moved;
        };
        shift(added);
        shift(edited);
    }
    void clear()
    {
        added.clear();
        edited.clear();
    }
};

} // namespace lumba::frontdesk
