#pragma once

#include "core/Money.h"
#include "frontdesk/ServiceItems.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace lumba {
class Db;
} // namespace lumba

namespace lumba::frontdesk {

// An item whose ingredients are taken out of stock when it is sold.
struct IngredientItem
{
    QString ItemID;
    QString ItemName;
    QString UnitID;
    Money ItemPrice;
    Money Chengben;
    QString pinyinma;
};

// One ingredient of an item (CY_DishDatum): MatchNum of the goods, counted
// in the small unit of the unit conversion KeyID, for one sold item.
struct IngredientRow
{
    QString OpLsh;
    QString MokuanID = QStringLiteral("CY");
    QString ItemID;
    QString ItemTypeFlag = QStringLiteral("NOR");
    QString GoodsID;
    QString GoodsName;
    QString KeyID;
    QString KeyUnitName;
    Money MatchNum = Money::fromYuan(1);
    Money ChengBen;
    QString HotelID;
    bool isAutoDelKc = false;
    QString PeiLiaoTypeID = QStringLiteral("JH");
};

// A unit conversion (Sys_UnitTransform): one large unit holds
// TransformNumber small units.
struct UnitTransformRow
{
    QString KeyID;
    QString LargeUnitName;
    Money TransformNumber;
    QString SmallUnitName;
};

class Ingredients
{
public:
    // hotelId: the store of the catalogue settings row.
    Ingredients(Db &db, QString hotelId);

    // The categories in use (code, name), in their order.
    QList<QPair<QString, QString>> categories();
    // The items of a category whose ingredients are consumed (isCanCleft).
    QList<IngredientItem> itemsOf(const QString &dishTypeSn);
    QList<IngredientRow> ingredientsOf(const QString &itemId, const QString &kind);
    QList<UnitTransformRow> units();

    // A new ingredient of the goods for the item, not stored yet; nothing
    // when the goods do not exist.
    std::optional<IngredientRow> newIngredient(const QString &itemId, const QString &kind, const QString &goodsId);

    // An ingredient without a unit is refused.
    static Refusal check(const IngredientRow &row);
    void save(const IngredientRow &row, bool inserting);
    void remove(const QString &opLsh);

private:
    Db &m_db;
    QString m_hotelId;
};

} // namespace lumba::frontdesk
