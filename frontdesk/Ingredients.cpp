/*
 * Edits the ingredient rows in CY_DishDatum of a sellable item, and lists what a picker needs: the
 * active categories, the items of a category and the unit conversions. Rows are read, inserted and
 * updated through one RowTable mapping. newIngredient builds a row from a goods record with a new
 * key, check refuses it without a unit, save inserts or updates it by OpLsh, and remove deletes it
 * by that key.
 */
#include "frontdesk/Ingredients.h"
#include "core/Db.h"
#include "core/Ids.h"
#include "frontdesk/RowTable.h"

namespace lumba::frontdesk {

namespace {

const RowTable<IngredientRow> &table()
{
    using R = IngredientRow;
    // The second list pairs isTransfer and isBackup with "n"; neither is a member of the row.
    static const RowTable<R> t(QStringLiteral("CY_DishDatum"),
                               {{QStringLiteral("OpLsh"), &R::OpLsh},
                                {QStringLiteral("MokuanID"), &R::MokuanID},
                                {QStringLiteral("ItemID"), &R::ItemID},
                                {QStringLiteral("ItemTypeFlag"), &R::ItemTypeFlag},
                                {QStringLiteral("GoodsID"), &R::GoodsID},
                                {QStringLiteral("GoodsName"), &R::GoodsName},
                                {QStringLiteral("KeyID"), &R::KeyID},
                                {QStringLiteral("KeyUnitName"), &R::KeyUnitName},
                                {QStringLiteral("MatchNum"), &R::MatchNum},
                                {QStringLiteral("ChengBen"), &R::ChengBen},
                                {QStringLiteral("HotelID"), &R::HotelID},
                                {QStringLiteral("isAutoDelKc"), &R::isAutoDelKc},
                                {QStringLiteral("PeiLiaoTypeID"), &R::PeiLiaoTypeID}},
                               {{QStringLiteral("isTransfer"), QStringLiteral("n")},
                                {QStringLiteral("isBackup"), QStringLiteral("n")}});
    return t;
}

} // namespace

Ingredients::Ingredients(Db &db, QString hotelId) : m_db(db), m_hotelId(std::move(hotelId)) {}

QList<QPair<QString, QString>> Ingredients::categories()
{
    QList<QPair<QString, QString>> out;
    // Only categories not stopped are listed, ordered by ShowOrder and then by key.
    for (const QSqlRecord &r : m_db.rows(QStringLiteral(
             "SELECT DishTypeSN, DishTypeName FROM CY_DishType WHERE isStop = 'n' ORDER BY ShowOrder, DishTypeSN")))
        out.append({r.value(0).toString(), r.value(1).toString()});
    return out;
}

QList<IngredientItem> Ingredients::itemsOf(const QString &dishTypeSn)
{
    QList<IngredientItem> out;
    // Only items flagged isCanCleft 'y' are listed, and their fields are filled by position in the
    // SELECT order.
    for (const QSqlRecord &r :
         m_db.rows(QStringLiteral("SELECT DishSN, DishName, UnitID, Price, ChengBen, pinyinma FROM CY_DishDetail "
                                  "WHERE DishTypeSN = ? AND isCanCleft = 'y' ORDER BY DishSN"),
                   {dishTypeSn}))
        out.append({r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), Money::fromVariant(r.value(3)),
                    Money::fromVariant(r.value(4)), r.value(5).toString()});
    return out;
}

QList<IngredientRow> Ingredients::ingredientsOf(const QString &itemId, const QString &kind)
{
    // OpLsh breaks ties, so several rows of the same goods keep a fixed order.
    return table().select(m_db, QStringLiteral("WHERE ItemID = ? AND ItemTypeFlag = ? ORDER BY GoodsID, OpLsh"),
                          {itemId, kind});
}

QList<UnitTransformRow> Ingredients::units()
{
    QList<UnitTransformRow> out;
    for (const QSqlRecord &r : m_db.rows(QStringLiteral(
             "SELECT KeyID, LargeUnitName, TransformNumber, SmallUnitName FROM Sys_UnitTransform ORDER BY KeyID")))
        out.append({r.value(0).toString(), r.value(1).toString(), Money::fromVariant(r.value(2)), r.value(3).toString()});
    return out;
}

std::optional<IngredientRow> Ingredients::newIngredient(const QString &itemId, const QString &kind, const QString &goodsId)
{
    // An unknown goods id yields nullopt and no row. Unit and quantities stay at their defaults,
    // so check refuses the row until a unit is entered.
    const auto goods = m_db.row(QStringLiteral("SELECT GoodsID, GoodsName FROM CK_Goods WHERE GoodsID = ?"), {goodsId});
    if (!goods)
        return std::nullopt;
    IngredientRow r;
    // A fresh key, so that a later save with inserting false can find the row by OpLsh.
    r.OpLsh = NewGuidKey();
    r.ItemID = itemId;
    r.ItemTypeFlag = kind;
    r.GoodsID = goods->value(0).toString();
    r.GoodsName = goods->value(1).toString();
    r.HotelID = m_hotelId;
    return r;
}

Refusal Ingredients::check(const IngredientRow &row)
{
    // The unit is the only required field, and blank text counts as empty. A row that passes gets
    // a default Refusal.
    if (row.KeyUnitName.trimmed().isEmpty())
        return {QStringLiteral("请输入配料单位!"), QStringLiteral("提示")};
    return {};
}

void Ingredients::save(const IngredientRow &row, bool inserting)
{
    // An update that touches no row means the key is gone, and it throws rather than being dropped
    // silently.
    if (inserting)
        table().insert(m_db, row);
    else if (table().update(m_db, row, QStringLiteral("OpLsh"), row.OpLsh) == 0)
        throw DbError(QStringLiteral("CY_DishDatum: the ingredient %1 no longer exists").arg(row.OpLsh));
}

void Ingredients::remove(const QString &opLsh)
{
    // Deleting a key that is already gone affects no row and raises nothing here.
    m_db.exec(QStringLiteral("DELETE FROM CY_DishDatum WHERE OpLsh = ?"), {opLsh});
}

} // namespace lumba::frontdesk
