#pragma once

#include <QList>
#include <QString>

namespace lumba {
class Db;
}

namespace lumba::frontdesk {

// One entry of the order window's button panels: a category (code and the
// kind of its items) or an item (its kind and code).
struct ButtonEntry
{
    QString code;
    QString kind; // "NOR", "WAT", "TIM", "SET"
    QString caption;
    QString typeId;     // an item's category (code entry matches only)
    QString searchCode; // its pinyin search code (code entry matches only)
};

// What one button of a panel shows on a page.
struct ButtonSlot
{
    enum Kind { Blank, Entry, Next, Previous };
    Kind kind = Blank;
    int entry = -1; // index into the entries for Entry
};

// The 12 category buttons on page 1 to 4: ten entries a page, then an entry
// or arrows on the last two buttons.
QList<ButtonSlot> categoryPage(int entries, int page);
// The 36 item buttons on page 1 to 5: 34 entries a page, then an entry or
// arrows on the last two buttons.
QList<ButtonSlot> itemPage(int entries, int page);
// Whether the last button's "next" arrow of page 1 may move on: only when
// there are entries beyond the panel.
bool nextPageAllowed(int entries, int panelSize, int page);

// The categories, built once when the window shows: service item
// categories, bar goods categories below the top level, the timed items
// and the set items.
QList<ButtonEntry> categoryEntries(Db &db);
// The items of a category: service items, bar goods stocked in this
// computer's warehouse, timed items or set items, by the category's kind.
QList<ButtonEntry> categoryItems(Db &db, const ButtonEntry &category, const QString &warehouseId);
// The service items and bar goods (stocked in the warehouse) whose code,
// name or search code begins with the typed text, ignoring case; the text
// is taken literally (a typed % or _ is no wildcard). Set items are not
// searched.
QList<ButtonEntry> codeMatches(Db &db, const QString &typed, const QString &warehouseId);

// A LIKE pattern that matches texts beginning with the given one, with the
// pattern characters escaped by a backslash.
QString beginsWithPattern(const QString &text);

} // namespace lumba::frontdesk
