/*
 * Builds the price list's categories and items and pages the categories over 16 buttons.
 * LoadItemTypes gives each category a key made of its code plus a three-letter kind suffix.
 * OpenTypeItems splits such a key back into code and kind to read that category's items.
 * CategoryPager spreads the loaded categories over up to three pages, and touch relies on the page
 * number ShowTypePage records.
 */
#include "terminal/PriceList.h"
#include "core/Db.h"

#include <QSqlQuery>

namespace lumba::terminal {

namespace {

// Both suffixes are exactly three characters, which is why OpenTypeItems cuts the last three off a
// key.
const QString kServiceKind = QStringLiteral("NOR");
const QString kGoodsKind = QStringLiteral("WAT");

// The columns both kinds of item list start with: code, name, unit, price.
PriceListItem itemOf(const QSqlQuery &q)
{
    PriceListItem item;
    item.ItemID = q.value(0).toString();
    item.ItemName = q.value(1).toString();
    item.UnitID = q.value(2).toString();
    item.Price = Money::fromVariant(q.value(3));
    return item;
}

} // namespace

QList<ItemCategory> LoadItemTypes(Db &db)
{
    // Both kinds in one statement: the service-item categories first.
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT 1 AS Kind, DishTypeSN AS Code, DishTypeName AS Name, ShowOrder FROM CY_DishType "
        "WHERE isStop = 'n' "
        "UNION ALL "
        "SELECT 2, GoodsTypeID, GoodsTypeName, ShowOrder FROM CK_GoodsType "
        "WHERE TypeFlag = 'YJL' AND LENGTH(GoodsTypeID) > 4 AND isStop = 'n' "
        "ORDER BY 1, 4, 2"));
    QList<ItemCategory> list;
    while (q.next()) {
        // The sort on column 1 keeps kind 1 ahead of kind 2, then ShowOrder, then code; code 0101
        // of kind 1 becomes the key 0101NOR.
        const QString kind = q.value(0).toInt() == 1 ? kServiceKind : kGoodsKind;
        list.append({q.value(1).toString() + kind, q.value(2).toString()});
    }
    return list;
}

std::optional<QList<PriceListItem>> OpenTypeItems(Db &db, const QString &key)
{
    // A key of three characters or fewer has no code before its suffix: NOR alone, for instance,
    // yields no list.
    if (key.size() <= 3)
        return std::nullopt;
    const QString kind = key.right(3);
    const QString code = key.left(key.size() - 3);
    QList<PriceListItem> items;
    if (kind == kServiceKind) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT DishSN, DishName, UnitID, Price, isTime, TimeMuch, DishTypeName "
                                             "FROM CY_DishDetail WHERE DishTypeSN = ? AND isStop = 'n' "
                                             "ORDER BY DishSN"),
                              {code});
        while (q.next()) {
            PriceListItem item = itemOf(q);
            // isTime matches y or Y; any other text, NULL included, leaves the item untimed.
            item.timed = q.value(4).toString().compare(QLatin1String("y"), Qt::CaseInsensitive) == 0;
            item.TimeMuch = q.value(5).isNull() ? std::nullopt : std::optional<int>(q.value(5).toInt());
            item.ItemTypeName = q.value(6).toString();
            items.append(item);
        }
    } else if (kind == kGoodsKind) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT A.GoodsID, A.GoodsName, A.UnitID, B.Price, A.GoodsTypeName "
                                             "FROM CK_Goods A JOIN CK_WaterPrice B ON A.GoodsID = B.GoodsID "
                                             "WHERE A.GoodsTypeID = ? AND A.isWater = 'y' AND A.isStop = 'n' "
                                             "ORDER BY A.GoodsID"),
                              {code});
        while (q.next()) {
            PriceListItem item = itemOf(q);
            // Goods rows need a CK_WaterPrice row to appear at all, since the join is inner; timed
            // and TimeMuch keep their defaults.
            item.goods = true;
            item.ItemTypeName = q.value(4).toString();
            items.append(item);
        }
    } else {
        return std::nullopt;
    }
    return items;
}

void CategoryPager::ShowTypePage(int page)
{
    if (page <= 0)
        return;
    // All 16 buttons are blanked first, even when nothing ends up placed.
    m_buttons.fill({});
    // First category (numbered from 1) and how many buttons take one.
    int first = 1;
    int places = 15;
    const int count = int(m_categories.size());
    switch (page) {
    case 1:
        m_t15 = Face::Category;
        m_t16 = Face::ArrowRight;
        break;
    case 2:
        first = 16;
        // With 29 or more categories page 2 holds 16 to 29 and keeps a right arrow; otherwise it
        // has 15 places and button 16 goes back.
        if (count >= 29) {
            places = 14;
            m_t15 = Face::ArrowLeft;
            m_t16 = Face::ArrowRight;
        } else {
            m_t15 = Face::Category;
            m_t16 = Face::ArrowLeft;
        }
        break;
    default:
        first = 30;
        m_t15 = Face::Category;
        m_t16 = Face::ArrowLeft;
        break;
    }
    int placed = 0;
    for (int i = 0; i < places; ++i) {
        const int number = first + i;
        // Page 3 with 40 categories fills buttons 1 to 11 with categories 30 to 40.
        if (number > 44 || number > count)
            break;
        m_buttons[i] = m_categories.at(number - 1);
        ++placed;
    }
    if (placed > 0)
        m_curTypePage = page;
}

CategoryPager::Face CategoryPager::face(int n) const
{
    if (n == 15)
        return m_t15;
    if (n == 16)
        return m_t16;
    return Face::Category;
}

std::optional<QString> CategoryPager::touch(int n)
{
    const int count = int(m_categories.size());
    // The threshold is the first category of a 14-place page: page 1 needs 1, page 2 needs 15;
    // page 0 (the start) always passes.
    const bool enough = count >= m_curTypePage * 14 - 13;
    switch (face(n)) {
    case Face::Category:
        return button(n).key;
    case Face::ArrowLeft:
        if (n == 16 || enough)
            ShowTypePage(m_curTypePage - 1);
        return std::nullopt;
    case Face::ArrowRight:
        if (enough && count > 15)
            ShowTypePage(m_curTypePage + 1);
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace lumba::terminal
