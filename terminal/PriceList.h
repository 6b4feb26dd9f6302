#pragma once

#include "core/Money.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace lumba {
class Db;
}

namespace lumba::terminal {

// One category of the price list: its key is the category code followed by
// its kind, "NOR" for a service-item category, "WAT" for a bar-goods one.
struct ItemCategory
{
    QString key;
    QString name;
};

// The categories the price list offers, in display order: the service-item
// categories in use, then the bar-goods types in use below the top level
// (codes longer than 4 characters), each kind by its ShowOrder. One
// statement. Throws DbError.
QList<ItemCategory> LoadItemTypes(Db &db);

// One row of the price list. Bar goods have no timed cells.
struct PriceListItem
{
    QString ItemID;
    QString ItemName;
    Money Price;
    QString UnitID;
    bool goods = false;
    bool timed = false;          // isTime "y"
    std::optional<int> TimeMuch; // minutes of a timed unit; none for goods
    QString ItemTypeName;
};

// The items of one category key, by code: service items on sale, or the
// bar goods of the type that the front desk sells and that have a sale
// price. Empty optional when the key names no category (empty, or the kind
// alone): the list is then not reopened. One statement. Throws DbError.
std::optional<QList<PriceListItem>> OpenTypeItems(Db &db, const QString &key);

// The 16 category buttons of the price list and their pages: T1 to T14
// always hold categories, T15 a category or a left arrow, T16 an arrow.
// Page 1 holds categories 1 to 15; page 2 categories 16 to 30, or 16 to 29
// between two arrows when there are 29 or more; page 3 categories 30 to 44.
// Nothing after the 44th is ever shown.
class CategoryPager
{
public:
    enum class Face { Category, ArrowLeft, ArrowRight };
    static constexpr int kButtons = 16;

    void setCategories(QList<ItemCategory> categories) { m_categories = std::move(categories); }
    const QList<ItemCategory> &categories() const { return m_categories; }

    // Fills the buttons with the page; 0 does nothing. The page on show
    // changes only when at least one category was placed.
    void ShowTypePage(int page);
    int CurTypePage() const { return m_curTypePage; }

    // Button n (1 to 16): its face, and its category (blank when none).
    Face face(int n) const;
    const ItemCategory &button(int n) const { return m_buttons.at(n - 1); }

    // What a touch on button n does: an arrow turns the page (when the
    // count allows it) and returns nothing; a category button returns its
    // key, which may be empty for a blank button.
    std::optional<QString> touch(int n);

private:
    QList<ItemCategory> m_categories;
    std::array<ItemCategory, kButtons> m_buttons;
    Face m_t15 = Face::Category;
    Face m_t16 = Face::ArrowRight;
    int m_curTypePage = 0;
};

} // namespace lumba::terminal
