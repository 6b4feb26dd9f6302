#pragma once

#include "core/ui/RowTableModel.h"

#include <functional>
#include <memory>

namespace lumba::hr {

// The bills an HR bill editor moves over with 前项 and 后项: the rows of
// the list that opened it, or its own one bill in the approval mode, so
// that the list's rows stay as they were. The row is -1 while a new bill
// is being entered.
template <typename Bill>
class BillEditorRows
{
public:
    using Key = std::function<QString(const Bill &)>;

    BillEditorRows(RowTableModel<Bill> &rows, int row, Key key) : m_rows(&rows), m_row(row), m_key(std::move(key)) {}
    explicit BillEditorRows(Key key)
        : m_own(std::make_unique<RowTableModel<Bill>>(QList<RowColumn<Bill>>{}, key)), m_rows(m_own.get()), m_row(0),
          m_key(std::move(key))
    {
    }

    int row() const { return m_row; }
    void setRow(int row) { m_row = row; }
    bool isRow(int row) const { return m_rows->isRow(row); }
    const Bill &at(int row) const { return m_rows->row(row); }
    int count() const { return m_rows->rowCount(); }

    // The approval mode's one bill.
    void only(const Bill &bill)
    {
        m_row = 0;
        m_rows->setRows({bill});
    }
    // The bill as stored after a write: in place of the shown one, or
    // appended when it is new.
    void store(const Bill &bill)
    {
        if (isRow(m_row) && m_key(at(m_row)) == m_key(bill))
            m_rows->setRow(m_row, bill);
        else
            m_row = m_rows->appendRow(bill);
    }
    // Drops the shown bill after its delete (a new one never was in the
    // rows); returns the row to show next, -1 when none is left.
    int drop()
    {
        if (isRow(m_row))
            m_rows->removeRowAt(m_row);
        if (count() == 0)
            return -1;
        m_row = qBound(0, m_row, count() - 1);
        return m_row;
    }

private:
    std::unique_ptr<RowTableModel<Bill>> m_own;
    RowTableModel<Bill> *m_rows;
    int m_row;
    Key m_key;
};

} // namespace lumba::hr
