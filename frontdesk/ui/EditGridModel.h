#pragma once

#include "core/Money.h"
#include "core/ui/GridColumns.h"
#include "core/ui/RowTableModel.h"

#include <QList>
#include <QSet>
#include <QString>
#include <functional>

namespace lumba::frontdesk {

// A grid whose cells the operator edits in place, over typed rows, told as
// kinds of column: the one typed grid model with its columns built by kind
// (core/ui/GridColumns.h). Flags show as check boxes with "是"/"否"; money
// and figures with their decimals. onEdited is told the row of every
// change the operator makes.
template <class Row>
class EditGridModel : public RowTableModel<Row>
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
        : RowTableModel<Row>(gridColumns(columns), {}, parent)
    {
    }

private:
    static QList<typename RowTableModel<Row>::Column> gridColumns(const QList<Column> &columns)
    {
        QList<typename RowTableModel<Row>::Column> out;
        for (const Column &c : columns) {
            const auto get = c.get;
            const auto set = c.set;
            switch (c.kind) {
            case Kind::Text:
                out << textColumn<Row>(c.caption, [get](const Row &r) { return get(r).toString(); },
                                       set ? std::function<void(Row &, const QString &)>(
                                                 [set](Row &r, const QString &v) { set(r, v); })
                                           : nullptr);
                break;
            case Kind::Money:
                out << figureColumn<Row>(c.caption, [get](const Row &r) { return get(r).template value<Money>(); },
                                         set ? std::function<void(Row &, Money)>(
                                                   [set](Row &r, Money v) { set(r, QVariant::fromValue(v)); })
                                             : nullptr,
                                         c.decimals);
                break;
            case Kind::Number:
                out << wholeColumn<Row>(c.caption, [get](const Row &r) { return get(r).toInt(); },
                                        set ? std::function<void(Row &, int)>([set](Row &r, int v) { set(r, v); }) : nullptr);
                break;
            case Kind::Flag:
                out << flagColumn<Row>(c.caption, [get](const Row &r) { return get(r).toBool(); },
                                       set ? std::function<void(Row &, bool)>([set](Row &r, bool v) { set(r, v); }) : nullptr);
                break;
            }
        }
        return out;
    }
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
