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

} // namespace lumba::stock
