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
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The row whose key is `id`, or -1.
    int rowOfId(const QString &id) const;

    static QString displayText(const Cell &cell);

    // A read-only model offers no cell for editing or ticking (a bill
    // already audited); editable columns are taken again when it is lifted.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }
    // Where the column captions stand; by the platform's default when unset.
    void setHeaderAlignment(Qt::Alignment a) { m_headerAlignment = a; }

    // Told the row of every change the operator's edit put into a row.
    std::function<void(int row)> onEdited;

protected:
    // Text: edited in an editor; Check: a check box shown; Tick: one the operator ticks.
    enum class Editing { None, Text, Check, Tick };
    virtual Cell cellAt(int row, int column) const = 0;
    virtual QString idAt(int row) const = 0;
    // What the columns offer beyond their cell; the plain grid has none of it.
    virtual Editing editingOf(int) const { return Editing::None; }
    virtual Qt::Alignment alignmentOf(int) const { return {}; }
    virtual QVariant editValueAt(int, int) const { return {}; }
    virtual bool checkedAt(int, int) const { return false; }
    virtual bool editAt(int, int, const QVariant &) { return false; }
    QStringList m_captions;

private:
    bool m_readOnly = false;
    Qt::Alignment m_headerAlignment = {};
};

// A column of the typed grid model (below): its caption, the function that
// reads its cell from the row, and what it offers for editing.
template <typename Row>
struct RowColumn
{
    using Edit = std::function<bool(Row &, const QVariant &, int row)>;
    using EditValue = std::function<QVariant(const Row &)>;
    using Checked = std::function<bool(const Row &)>;

    RowColumn() = default;
    RowColumn(QString caption, std::function<Cell(const Row &)> value, Edit edit = {}, EditValue editValue = {},
              Checked checked = {}, Qt::Alignment alignment = {})
        : caption(std::move(caption)), value(std::move(value)), edit(std::move(edit)), editValue(std::move(editValue)),
          checked(std::move(checked)), alignment(alignment)
    {
    }

    QString caption;
    std::function<Cell(const Row &)> value;
    Edit edit;
    EditValue editValue;
    Checked checked;
    // Where the text stands; by the cell's type when unset.
    Qt::Alignment alignment;
};

// A grid model over typed rows: the grid's columns are an enum whose values
// number them from 0, each with its caption and the function that reads the
// cell from the row. A column read that does not compile is a misspelt
// column; there are no column names as strings.
//
// A column may also be edited in place: `edit` takes the editor's value
// into the row (the row's position given too, for a commit elsewhere) or
// refuses it with false, leaving the row as it was. The editor starts from
// `editValue` when given, else from the cell's text. A column with
// `checked` shows a check box; with `edit` the operator ticks it and edit
// receives the new state as a bool.
template <typename Row>
class RowTableModel : public TypedRows<Row, RowModelBase>
{
public:
    using Column = RowColumn<Row>;

    RowTableModel(QList<Column> columns, std::function<QString(const Row &)> id, QObject *parent = nullptr)
        : TypedRows<Row, RowModelBase>(parent), m_columns(std::move(columns)), m_id(std::move(id))
    {
        takeCaptions();
    }

    // Columns that depend on the data (one per wage item, say): the grid is
    // laid out afresh.
    void setColumns(QList<Column> columns)
    {
        this->beginResetModel();
        m_columns = std::move(columns);
        takeCaptions();
        this->endResetModel();
    }

protected:
    using Editing = typename RowModelBase::Editing;
    Cell cellAt(int row, int column) const override { return m_columns.at(column).value(this->m_rows.at(row)); }
    QString idAt(int row) const override { return m_id ? m_id(this->m_rows.at(row)) : QString(); }
    Editing editingOf(int column) const override
    {
        const Column &c = m_columns.at(column);
        if (c.checked)
            return c.edit ? Editing::Tick : Editing::Check;
        return c.edit ? Editing::Text : Editing::None;
    }
    Qt::Alignment alignmentOf(int column) const override { return m_columns.at(column).alignment; }
    QVariant editValueAt(int row, int column) const override
    {
        const Column &c = m_columns.at(column);
        return c.editValue ? c.editValue(this->m_rows.at(row)) : QVariant(RowModelBase::displayText(cellAt(row, column)));
    }
    bool checkedAt(int row, int column) const override
    {
        const Column &c = m_columns.at(column);
        return c.checked && c.checked(this->m_rows.at(row));
    }
    bool editAt(int row, int column, const QVariant &value) override
    {
        const Column &c = m_columns.at(column);
        if (!c.edit)
            return false;
        // The edit works on a copy, so a refused value leaves nothing half-taken.
        Row changed = this->m_rows.at(row);
        if (!c.edit(changed, value, row))
            return false;
        if (row < this->m_rows.size())
            this->m_rows[row] = std::move(changed);
        return true;
    }

private:
    void takeCaptions()
    {
        this->m_captions.clear();
        for (const Column &c : m_columns)
            this->m_captions << c.caption;
    }

    QList<Column> m_columns;
    std::function<QString(const Row &)> m_id;
};

} // namespace lumba
