#pragma once

#include <QList>
#include <QString>

namespace lumba::stock {

// The local filter of the stock lists' code and name boxes: the loaded rows
// whose column contains the text, without regard to case; an empty text
// keeps the rows whose column is not empty. Each box replaces the other's
// filter, so a list filters by one column at a time.
template <typename Row>
QList<Row> rowsContaining(const QList<Row> &rows, QString Row::*column, const QString &text)
{
    QList<Row> out;
    for (const Row &r : rows) {
        const QString &value = r.*column;
        if (text.isEmpty() ? !value.isEmpty() : value.contains(text, Qt::CaseInsensitive))
            out << r;
    }
    return out;
}

// Which of the two boxes filters a list: the one typed into last.
enum class FilterBox { None, Code, Name };

// The rows the box lets through: by GoodsID for the code box, by
// GoodsName for the name box, all of them before either was typed into.
template <typename Row>
QList<Row> filteredByBox(const QList<Row> &rows, FilterBox box, const QString &code, const QString &name)
{
    switch (box) {
    case FilterBox::Code:
        return rowsContaining(rows, &Row::GoodsID, code);
    case FilterBox::Name:
        return rowsContaining(rows, &Row::GoodsName, name);
    case FilterBox::None:
        break;
    }
    return rows;
}

} // namespace lumba::stock
