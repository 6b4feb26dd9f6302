#pragma once

#include "core/ui/RowTableModel.h"

#include <functional>

namespace lumba {

// Columns of the typed grid model for the settings grids edited in place:
// each reads its value from the row and, when a setter is given, takes the
// operator's edit back into the row. The row type is named at the call
// (`textColumn<LockerRow>(…)`).

// Text, edited as typed.
template <class Row>
typename RowTableModel<Row>::Column textColumn(const QString &caption, std::function<QString(const Row &)> get,
                                               std::function<void(Row &, const QString &)> set = {})
{
    typename RowTableModel<Row>::Column c{caption, [get](const Row &r) -> Cell { return get(r); }};
    if (set)
        c.edit = [set](Row &r, const QVariant &v, int) {
            set(r, v.toString());
            return true;
        };
    return c;
}

// The figure an edit of a figure column gives: the typed text read as a
// number (false when it is none), or a number set directly.
inline bool figureFromEdit(const QVariant &v, Money *out)
{
    if (v.metaType().id() == QMetaType::QString)
        return Money::parse(v.toString(), out);
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok)
        *out = Money::fromDouble(d);
    return ok;
}

// A figure with `decimals` places (money, quantities), right-aligned and
// edited as a number.
template <class Row>
typename RowTableModel<Row>::Column figureColumn(const QString &caption, std::function<Money(const Row &)> get,
                                                 std::function<void(Row &, Money)> set = {}, int decimals = 2)
{
    typename RowTableModel<Row>::Column c{caption, [get, decimals](const Row &r) -> Cell {
                                              if (decimals == 2)
                                                  return get(r);
                                              return get(r).toString(decimals);
                                          }};
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    if (set) {
        c.edit = [set](Row &r, const QVariant &v, int) {
            Money m;
            if (!figureFromEdit(v, &m))
                return false;
            set(r, m);
            return true;
        };
        // Edited as its text with all its places, in a plain box that shows
        // the whole figure however narrow the column is.
        c.editValue = [get, decimals](const Row &r) { return QVariant(get(r).toString(decimals)); };
    }
    return c;
}

// A whole number, right-aligned and edited as one.
template <class Row>
typename RowTableModel<Row>::Column wholeColumn(const QString &caption, std::function<int(const Row &)> get,
                                                std::function<void(Row &, int)> set = {})
{
    typename RowTableModel<Row>::Column c{caption, [get](const Row &r) -> Cell { return qint64(get(r)); }};
    if (set) {
        c.edit = [set](Row &r, const QVariant &v, int) {
            set(r, v.toInt());
            return true;
        };
        c.editValue = [get](const Row &r) { return QVariant(get(r)); };
    }
    return c;
}

// A yes/no flag: a check box with "是" or "否", ticked by the operator when
// a setter is given.
template <class Row>
typename RowTableModel<Row>::Column flagColumn(const QString &caption, std::function<bool(const Row &)> get,
                                               std::function<void(Row &, bool)> set = {})
{
    typename RowTableModel<Row>::Column c{caption, [get](const Row &r) -> Cell {
                                              return get(r) ? QStringLiteral("是") : QStringLiteral("否");
                                          }};
    c.checked = get;
    if (set)
        c.edit = [set](Row &r, const QVariant &v, int) {
            set(r, v.toBool());
            return true;
        };
    return c;
}

} // namespace lumba
