#pragma once

#include <QList>
#include <QModelIndex>

namespace lumba {

// The rows of a grid model over typed rows (a struct per row), with the
// model notifications every change of the list needs. Base is the model
// class the grid derives from; it supplies the columns.
template <typename Row, typename Base>
class TypedRows : public Base
{
public:
    using Base::Base;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }

    void setRows(QList<Row> rows)
    {
        this->beginResetModel();
        m_rows = std::move(rows);
        this->endResetModel();
    }
    const QList<Row> &rows() const { return m_rows; }
    const Row &row(int r) const { return m_rows.at(r); }
    bool isRow(int r) const { return r >= 0 && r < m_rows.size(); }

    // Replaces one row in place (after its editor saved it).
    void setRow(int r, Row row)
    {
        m_rows[r] = std::move(row);
        emit this->dataChanged(this->index(r, 0), this->index(r, this->columnCount() - 1));
    }
    int appendRow(Row row)
    {
        const int r = int(m_rows.size());
        this->beginInsertRows({}, r, r);
        m_rows.append(std::move(row));
        this->endInsertRows();
        return r;
    }
    void removeRowAt(int r)
    {
        this->beginRemoveRows({}, r, r);
        m_rows.removeAt(r);
        this->endRemoveRows();
    }

protected:
    QList<Row> m_rows;
};

} // namespace lumba
