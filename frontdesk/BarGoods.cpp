/*
 * Reads and saves bar goods, meaning goods sold at the bar, each with its sale-settings row. The
 * two table descriptors map the row types to their tables. check validates a good and its sale row
 * before save. save normalises both rows, writes them inside one transaction, carries a code or
 * name change into the tables that refer to the good, and posts the bind rows. The transaction
 * commits only when no bind row is refused, and only then are the sale row and bind rows reloaded
 * for the caller.
 */
#include "frontdesk/BarGoods.h"
#include "core/Db.h"
#include "frontdesk/CatalogueSql.h"
#include "frontdesk/ItemPicker.h"
#include "stock/GoodsMaster.h"
#include "frontdesk/RowTable.h"

namespace lumba::frontdesk {

namespace {

// A good saved here is sold at the bar; the stock subsystem's own columns
// (quantities, costs, purchase prices) are never written.
const RowTable<BarGoodRow> &goodsTable()
{
    using R = BarGoodRow;
    // The last argument attaches the fixed column pair isWater = y to this table. NowBuyPrice and
    // NowAvgPrice carry a false flag that the other columns lack.
    static const RowTable<R> t(QStringLiteral("CK_Goods"),
                               {{QStringLiteral("GoodsID"), &R::GoodsID},
                                {QStringLiteral("GoodsName"), &R::GoodsName},
                                {QStringLiteral("GoodsTypeID"), &R::GoodsTypeID},
                                {QStringLiteral("GoodsTypeName"), &R::GoodsTypeName},
                                {QStringLiteral("InUnitID"), &R::InUnitID},
                                {QStringLiteral("UnitID"), &R::UnitID},
                                {QStringLiteral("InToKcBL"), &R::InToKcBL},
                                {QStringLiteral("ChengBen"), &R::ChengBen},
                                {QStringLiteral("Price"), &R::Price},
                                {QStringLiteral("LowerNumber"), &R::LowerNumber},
                                {QStringLiteral("HighNumber"), &R::HighNumber},
                                {QStringLiteral("NowBuyPrice"), &R::NowBuyPrice, false},
                                {QStringLiteral("NowAvgPrice"), &R::NowAvgPrice, false},
                                {QStringLiteral("isZdControl"), &R::isZdControl},
                                {QStringLiteral("Pinyinma"), &R::Pinyinma}},
                               {{QStringLiteral("isWater"), QStringLiteral("y")}});
    return t;
}

const RowTable<WaterPriceRow> &saleTable()
{
    using R = WaterPriceRow;
    // RowID carries the false flag. The database gives it its value: save treats RowID 0 as a new
    // row and reads the row back after commit.
    static const RowTable<R> t(QStringLiteral("CK_WaterPrice"),
                               {{QStringLiteral("RowID"), &R::RowID, false},
                                {QStringLiteral("GoodsID"), &R::GoodsID},
                                {QStringLiteral("mokuanID"), &R::mokuanID},
                                {QStringLiteral("HotelID"), &R::HotelID},
                                {QStringLiteral("Price"), &R::Price},
                                {QStringLiteral("IsAgio"), &R::IsAgio},
                                {QStringLiteral("AgioRate"), &R::AgioRate},
                                {QStringLiteral("LowerAgioRate"), &R::LowerAgioRate},
                                {QStringLiteral("isGive"), &R::isGive},
                                {QStringLiteral("IsMarketPrice"), &R::IsMarketPrice},
                                {QStringLiteral("isJiFen"), &R::isJiFen},
                                {QStringLiteral("isPercent"), &R::isPercent},
                                {QStringLiteral("Percentage"), &R::Percentage},
                                {QStringLiteral("isSaleTc"), &R::isSaleTc},
                                {QStringLiteral("SaleTcMoney"), &R::SaleTcMoney},
                                {QStringLiteral("isChoiceSaler"), &R::isChoiceSaler},
                                {QStringLiteral("isServerMoney"), &R::isServerMoney},
                                {QStringLiteral("isGifts"), &R::isGifts},
                                {QStringLiteral("isStop"), &R::isStop},
                                {QStringLiteral("ReportTypeID"), &R::ReportTypeID},
                                {QStringLiteral("ReportTypeName"), &R::ReportTypeName},
                                {QStringLiteral("isBindItem"), &R::isBindItem}});
    return t;
}

} // namespace

// Percent modes pair a stored code with its label: n, NM and NS.
const QList<PercentMode> &barGoodPercentModes()
{
    static const QList<PercentMode> modes = {
        {QStringLiteral("n"), QStringLiteral("不计业绩")},
        {QStringLiteral("NM"), QStringLiteral("按项目提成")},
        {QStringLiteral("NS"), QStringLiteral("按销售额提成")},
    };
    return modes;
}

BarGoods::BarGoods(Db &db, QString hotelId, QString pinyinmaMode)
    : m_db(db), m_hotelId(std::move(hotelId)), m_pinyinmaMode(std::move(pinyinmaMode))
{
}

QList<BarGoodRow> BarGoods::goodsOf(const QString &goodsTypeID)
{
    return goodsTable().select(m_db, QStringLiteral("WHERE GoodsTypeID = ? ORDER BY GoodsID"), {nonNull(goodsTypeID)});
}

BarGoodRow BarGoods::newGood() const
{
    return BarGoodRow();
}

// Returns the good's sale row with the lowest RowID. When none exists, it returns a blank row with
// this hotel's id and RowID 0, which save then inserts.
WaterPriceRow BarGoods::saleSettings(const QString &goodsID)
{
    const QList<WaterPriceRow> rows =
        saleTable().select(m_db, QStringLiteral("WHERE GoodsID = ? ORDER BY RowID LIMIT 1"), {goodsID});
    if (!rows.isEmpty())
        return rows.first();
    WaterPriceRow r;
    r.HotelID = m_hotelId;
    return r;
}

// Returns the first failed rule in this order: units, conversion ratio above zero, code, name,
// type, then rates. An empty Refusal means the rows pass. Rates are Money values compared with one
// yuan as 1.0. For example, AgioRate 1.2 is refused as above 1. AgioRate 0.9 with LowerAgioRate
// 0.95 is refused because the lowest rate exceeds the rate.
Refusal BarGoods::check(const BarGoodRow &good, const WaterPriceRow &sale)
{
    const QString hint = QStringLiteral("提示");
    if (good.InUnitID.trimmed().isEmpty())
        return {QStringLiteral("请选择进货单位!"), hint};
    if (good.UnitID.trimmed().isEmpty())
        return {QStringLiteral("请选择库存单位!"), hint};
    if (good.InToKcBL <= Money())
        return {QStringLiteral("换算比例不正确!"), hint};
    if (good.GoodsID.trimmed().isEmpty())
        return {QStringLiteral("请输入项目编号!"), hint};
    if (good.GoodsName.trimmed().isEmpty())
        return {QStringLiteral("请输入项目名称!"), hint};
    if (good.GoodsTypeID.trimmed().isEmpty())
        return {QStringLiteral("请选择项目类别!"), hint};
    const Money one = Money::fromYuan(1);
    if (sale.LowerAgioRate > one || sale.AgioRate > one)
        return {QStringLiteral("折扣率或最低折扣率不能大于1!"), hint};
    if (sale.LowerAgioRate > sale.AgioRate)
        return {QStringLiteral("最低折扣率不能大于折扣率!"), hint};
    return {};
}

// Normalises the rows before writing. Code and name are trimmed, the type name is looked up from
// the type id, and the search code is rebuilt from the name. Without discount the rate becomes 1,
// and without sale commission the money becomes zero. The sale row takes the good's code and
// price.
CatalogueSaveResult BarGoods::save(BarGoodRow &good, WaterPriceRow &sale, bool inserting, const QString &oldCode,
                                   const QString &oldName, QList<ItemBindRow> &binds)
{
    good.GoodsID = good.GoodsID.trimmed();
    good.GoodsName = good.GoodsName.trimmed();
    good.GoodsTypeName =
        m_db.scalar(QStringLiteral("SELECT GoodsTypeName FROM CK_GoodsType WHERE GoodsTypeID = ?"), {good.GoodsTypeID})
            .toString();
    good.Pinyinma = itemSearchCode(good.GoodsName, m_pinyinmaMode);
    if (!sale.IsAgio)
        sale.AgioRate = Money::fromYuan(1);
    if (!sale.isSaleTc)
        sale.SaleTcMoney = Money();
    sale.GoodsID = good.GoodsID;
    sale.Price = good.Price;
    sale.mokuanID = QStringLiteral("SN");

    CatalogueSaveResult result;
    Db::Transaction tx(m_db);
    if (inserting)
        goodsTable().insert(m_db, good);
    else if (goodsTable().update(m_db, good, QStringLiteral("GoodsID"), oldCode) == 0)
        throw DbError(QStringLiteral("CK_Goods: the good %1 no longer exists").arg(oldCode));
    if (sale.RowID == 0)
        saleTable().insert(m_db, sale);
    else
        saleTable().update(m_db, sale, QStringLiteral("RowID"), sale.RowID);
    // A rename is a changed code or name against a non-empty old value. Old "A01" becoming "A02"
    // counts. On insert, oldCode and oldName are empty, so no rename is carried.
    const bool renamed =
        (!oldCode.isEmpty() && oldCode != good.GoodsID) || (!oldName.isEmpty() && oldName != good.GoodsName);
    if (renamed)
        carryRename(oldCode, good);
    result.refusedBind = postBindRows(m_db, binds, good.GoodsID);
    // A refused bind row (its index is 0 or more) returns with saved false before commit, so
    // nothing of this save is committed.
    if (result.refusedBind >= 0)
        return result;
    tx.commit();
    result.saved = true;
    // A newly inserted sale row is read back so the caller gets the RowID the database gave it.
    if (sale.RowID == 0)
        sale = saleSettings(good.GoodsID);
    binds = loadBindRows(m_db, good.GoodsID, orders::ItemKind::Goods);
    return result;
}

// Runs inside save's transaction, so each follow-up write commits or fails together with the good
// itself.
void BarGoods::carryRename(const QString &oldCode, const BarGoodRow &good)
{
    const QString &code = good.GoodsID;
    const QString &name = good.GoodsName;
    // Further sale settings rows of the old code follow the one edited here.
    m_db.exec(QStringLiteral("UPDATE CK_WaterPrice SET GoodsID = ? WHERE GoodsID = ?"), {code, oldCode});
    // The stock's own rows follow through the stock's one rename routine.
    stock::renameGoodsInStock(m_db, oldCode, code, name, good.UnitID, good.GoodsTypeID);
    // The good as an ingredient of any item, and the good's own recipe.
    m_db.exec(QStringLiteral("UPDATE CY_DishDatum SET GoodsID = ?, GoodsName = ?, UnitID = ? WHERE GoodsID = ?"),
              {code, name, good.UnitID, oldCode});
    // Only rows flagged WAT are renamed here, so items of other kinds that share the old code stay
    // untouched.
    m_db.exec(QStringLiteral("UPDATE CY_DishDatum SET ItemID = ? WHERE ItemID = ? AND ItemTypeFlag = 'WAT'"),
              {code, oldCode});
    m_db.exec(QStringLiteral("UPDATE CY_PushItem SET ItemCode = ?, ItemName = ?, UnitID = ? "
                             "WHERE ItemCode = ? AND ItemTypeFlg = 'WAT'"),
              {code, name, good.UnitID, oldCode});
    m_db.exec(QStringLiteral("UPDATE CY_TaoCaiDetail SET ItemID = ?, ItemName = ? "
                             "WHERE ItemID = ? AND ItemTypeFlg = 'WAT'"),
              {code, name, oldCode});
    carryRenameIntoBinds(m_db, orders::ItemKind::Goods, oldCode, code, name);
}

} // namespace lumba::frontdesk
