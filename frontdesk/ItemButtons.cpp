/*
 * Fills and pages the order window's button panels: the entry queries read categories, a
 * category's items or the items matching typed text, and categoryPage and itemPage decide what
 * each button shows on a page. Both panels share layPage, driven by a fixed PageRule table per
 * panel: 12 category buttons over four pages, 36 item buttons over five. A ButtonSlot of kind
 * Entry holds an index into the list the entry queries returned, so a page must be laid out
 * against that same list. Only codeMatches fills typeId and searchCode.
 */
#include "frontdesk/ItemButtons.h"
#include "core/Db.h"
#include "orders/ItemKind.h"

#include <QSqlRecord>

namespace lumba::frontdesk {

namespace {

// One page of a panel: entries first..last (1-based) on the first buttons;
// the last-but-one button shows entry last + 1 (or nothing) unless the
// entries reach arrowsFrom, when it is the previous arrow. The last button
// is the next arrow on page 1 and where arrows stand, else the previous one.
struct PageRule
{
    int first;
    int last;
    // Never consulted on page 1 or the final page, because layPage already rules out arrows there;
    // 0 marks those rules.
    int arrowsFrom; // 0: never (page 1 and the final page)
};

// Example: categoryPage(25, 2) uses {12, 21, 23}; buttons 0 to 9 show entries 12 to 21 (indices 11
// to 20), and since 25 reaches 23 buttons 10 and 11 are Previous and Next. With 22 entries, button
// 10 shows entry 22 (index 21) and button 11 is Previous.
QList<ButtonSlot> layPage(int panelSize, int entries, int page, const PageRule &rule, bool finalPage)
{
    // Every slot starts Blank with entry -1, so numbers past the last entry simply leave their
    // buttons blank.
    QList<ButtonSlot> buttons(panelSize);
    // Turns a 1-based entry number into a 0-based index, or a Blank slot when the number is out of
    // range.
    const auto entrySlot = [&](int number) {
        ButtonSlot s;
        if (number >= 1 && number <= entries) {
            s.kind = ButtonSlot::Entry;
            s.entry = number - 1;
        }
        return s;
    };
    for (int i = 0; i < panelSize - 2; ++i)
        buttons[i] = entrySlot(rule.first + i);
    const bool arrows = !finalPage && page > 1 && entries >= rule.arrowsFrom;
    if (arrows) {
        buttons[panelSize - 2].kind = ButtonSlot::Previous;
        buttons[panelSize - 1].kind = ButtonSlot::Next;
    } else {
        buttons[panelSize - 2] = entrySlot(rule.last + 1);
        // Page 1 always shows entry last + 1 on the last-but-one button, so page 1 of the category
        // panel shows entries 1 to 11 and page 2 starts at 12.
        buttons[panelSize - 1].kind = page == 1 ? ButtonSlot::Next : ButtonSlot::Previous;
    }
    return buttons;
}

} // namespace

QList<ButtonSlot> categoryPage(int entries, int page)
{
    // Pages outside 1 to 4 are clamped; page 4 counts as final, so it never gets a Next arrow.
    static const PageRule rules[] = {{1, 10, 0}, {12, 21, 23}, {22, 31, 33}, {32, 41, 0}};
    page = qBound(1, page, 4);
    return layPage(12, entries, page, rules[page - 1], page == 4);
}

QList<ButtonSlot> itemPage(int entries, int page)
{
    // Example: itemPage(80, 3) uses {70, 103, 103}; 80 is below 103, so buttons 0 to 10 show
    // entries 70 to 80, the rest stay blank, and the last button is Previous.
    static const PageRule rules[] = {{1, 34, 0}, {36, 69, 69}, {70, 103, 103}, {104, 137, 137}, {138, 171, 0}};
    page = qBound(1, page, 5);
    return layPage(36, entries, page, rules[page - 1], page == 5);
}

// Page 1 shows panelSize - 1 entries, so the arrow moves on only past them: 11 categories on 12
// buttons stay, 12 move on. Every other page allows moving.
bool nextPageAllowed(int entries, int panelSize, int page)
{
    return page != 1 || entries > panelSize - 1;
}

namespace {

// Column 0 becomes the code and column 1 the caption; typeId and searchCode stay empty.
QList<ButtonEntry> entries(Db &db, const QString &sql, const QVariantList &params, const QString &kind)
{
    QList<ButtonEntry> out;
    for (const QSqlRecord &r : db.rows(sql, params))
        out << ButtonEntry{r.value(0).toString(), kind, r.value(1).toString(), {}, {}};
    return out;
}

} // namespace

// The order is fixed: service categories, bar goods categories whose code is longer than four
// characters, then the timed entry (code TIM) and the set entry (empty code). Stopped categories
// are left out.
QList<ButtonEntry> categoryEntries(Db &db)
{
    QList<ButtonEntry> out = entries(
        db, QStringLiteral("SELECT DishTypeSN, DishTypeName FROM CY_DishType WHERE isStop = 'n' ORDER BY ShowOrder, DishTypeSN"),
        {}, orders::ItemKind::Service);
    out << entries(db,
                   QStringLiteral("SELECT GoodsTypeID, GoodsTypeName FROM CK_GoodsType WHERE TypeFlag = 'YJL' "
                                  "AND LENGTH(GoodsTypeID) > 4 AND isStop = 'n' ORDER BY ShowOrder, GoodsTypeID"),
                   {}, orders::ItemKind::Goods);
    out << ButtonEntry{QStringLiteral("TIM"), orders::ItemKind::Timed, QStringLiteral("计时计价类"), {}, {}};
    out << ButtonEntry{QString(), orders::ItemKind::Set, QStringLiteral("套餐类"), {}, {}};
    return out;
}

// Any kind other than service, goods or timed falls through to set items. Timed items are the
// service items of category TIM, so category.code is not used for them; set items are read only
// when the CY_TaoCai table exists.
QList<ButtonEntry> categoryItems(Db &db, const ButtonEntry &category, const QString &warehouseId)
{
    using namespace orders;
    if (category.kind == orders::ItemKind::Service)
        return entries(db,
                       QStringLiteral("SELECT DishSN, DishName FROM CY_DishDetail WHERE DishTypeSN = ? AND isStop = 'n' "
                                      "ORDER BY DishSN"),
                       {category.code}, orders::ItemKind::Service);
    // A good appears only with a stock row in this warehouse and a sale price row in
    // CK_WaterPrice.
    if (category.kind == orders::ItemKind::Goods)
        return entries(db,
                       QStringLiteral("SELECT A.GoodsID, A.GoodsName FROM CK_Goods A "
                                      "JOIN CK_GoodsStockByWarehouse B ON B.GoodsID = A.GoodsID "
                                      "JOIN CK_WaterPrice C ON C.GoodsID = A.GoodsID "
                                      "WHERE A.GoodsTypeID = ? AND A.isWater = 'y' AND A.isStop = 'n' AND B.WarehouseID = ? "
                                      "ORDER BY A.GoodsID"),
                       {category.code, warehouseId}, orders::ItemKind::Goods);
    if (category.kind == orders::ItemKind::Timed)
        return entries(db,
                       QStringLiteral("SELECT DishSN, DishName FROM CY_DishDetail WHERE DishTypeSN = 'TIM' AND isStop = 'n' "
                                      "ORDER BY DishSN"),
                       {}, orders::ItemKind::Timed);
    if (!db.tableExists(QStringLiteral("CY_TaoCai")))
        return {};
    return entries(db, QStringLiteral("SELECT TaoCaiID, TaoCaiName FROM CY_TaoCai WHERE isStop = 'n' ORDER BY TaoCaiID"), {},
                   orders::ItemKind::Set);
}

// Each backslash, % and _ gets a backslash before it, matching ESCAPE '\\' in the queries.
// Example: "a_1" becomes "a\_1%".
QString beginsWithPattern(const QString &text)
{
    QString p;
    p.reserve(text.size() + 1);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            p += QLatin1Char('\\');
        p += c;
    }
    return p + QLatin1Char('%');
}

// The typed text is lower-cased and compared with lower-cased columns, so case is ignored; empty
// text gives "%", matching every item. Service items come first, then goods, each in code order.
QList<ButtonEntry> codeMatches(Db &db, const QString &typed, const QString &warehouseId)
{
    const QString pattern = beginsWithPattern(typed.toLower());
    QList<ButtonEntry> out;
    for (const QSqlRecord &r :
         db.rows(QStringLiteral("SELECT DishSN, DishName, Pinyinma, DishTypeSN FROM CY_DishDetail WHERE isStop = 'n' "
                                "AND (LOWER(DishSN) LIKE ? ESCAPE '\\' OR LOWER(DishName) LIKE ? ESCAPE '\\' "
                                "OR LOWER(Pinyinma) LIKE ? ESCAPE '\\') ORDER BY DishSN"),
                 {pattern, pattern, pattern}))
        out << ButtonEntry{r.value(0).toString(), orders::ItemKind::Service, r.value(1).toString(), r.value(3).toString(),
                           r.value(2).toString()};
    // The warehouse comes first in the parameters because its placeholder precedes the three LIKE
    // ones.
    for (const QSqlRecord &r :
         db.rows(QStringLiteral("SELECT A.GoodsID, A.GoodsName, A.Pinyinma, A.GoodsTypeID FROM CK_Goods A "
                                "JOIN CK_GoodsStockByWarehouse B ON B.GoodsID = A.GoodsID "
                                "JOIN CK_WaterPrice C ON C.GoodsID = A.GoodsID "
                                "WHERE A.isWater = 'y' AND A.isStop = 'n' AND B.WarehouseID = ? "
                                "AND (LOWER(A.GoodsID) LIKE ? ESCAPE '\\' OR LOWER(A.GoodsName) LIKE ? ESCAPE '\\' "
                                "OR LOWER(A.Pinyinma) LIKE ? ESCAPE '\\') ORDER BY A.GoodsID"),
                 {warehouseId, pattern, pattern, pattern}))
        out << ButtonEntry{r.value(0).toString(), orders::ItemKind::Goods, r.value(1).toString(), r.value(3).toString(),
                           r.value(2).toString()};
    return out;
}

} // namespace lumba::frontdesk
