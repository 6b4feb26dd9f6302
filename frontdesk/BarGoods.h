#pragma once

#include "core/Money.h"
#include "frontdesk/ItemBinds.h"
#include "frontdesk/ServiceItems.h"

#include <QList>
#include <QString>

namespace lumba {
class Db;
} // namespace lumba

namespace lumba::frontdesk {

// A good of the stock catalogue (CK_Goods) sold at the bar as order lines
// of kind WAT. The stock figures (latest purchase price, moving average)
// are shown but kept by the stock postings.
struct BarGoodRow
{
    QString GoodsID;
    QString GoodsName;
    QString GoodsTypeID;
    QString GoodsTypeName;
    QString InUnitID;
    QString UnitID;
    Money InToKcBL = Money::fromYuan(1);
    Money ChengBen;
    Money Price;
    Money LowerNumber;
    Money HighNumber;
    Money NowBuyPrice;
    Money NowAvgPrice;
    bool isZdControl = true;
    QString Pinyinma;
};

// The good's sale settings at the front desk (CK_WaterPrice). isPercent:
// "n" nothing counted, "NM" per item, "NS" by sales amount.
struct WaterPriceRow
{
    int RowID = 0; // 0 until stored
    QString GoodsID;
    QString mokuanID = QStringLiteral("SN");
    QString HotelID;
    Money Price;
    bool IsAgio = false;
    Money AgioRate = Money::fromYuan(1);
    Money LowerAgioRate = Money::fromYuan(1);
    bool isGive = false;
    bool IsMarketPrice = false;
    bool isJiFen = true;
    QString isPercent = QStringLiteral("n");
    Money Percentage;
    bool isSaleTc = false;
    Money SaleTcMoney;
    bool isChoiceSaler = false;
    bool isServerMoney = false;
    bool isGifts = false;
    bool isStop = false;
    QString ReportTypeID;
    QString ReportTypeName;
    QString isBindItem = QStringLiteral("n");
};

const QList<PercentMode> &barGoodPercentModes();

// The bar goods, their sale settings and bound items.
class BarGoods
{
public:
    BarGoods(Db &db, QString hotelId, QString pinyinmaMode);

    // The goods of a goods type, in code order.
    QList<BarGoodRow> goodsOf(const QString &goodsTypeID);
    BarGoodRow newGood() const;
    // The first settings row of the good, or a new one with the defaults
    // (stored by the save).
    WaterPriceRow saleSettings(const QString &goodsID);

    static Refusal check(const BarGoodRow &good, const WaterPriceRow &sale);

    // Saves the good, its settings row and its new and changed bind rows
    // and, when the code or the name changed from oldCode/oldName, carries
    // them into the stock rows, recipes, special prices, sets' goods parts
    // and bind rows that name the good; one transaction, as for service
    // items. Settings without the discount tick keep rate 1, without the
    // sales commission tick no commission.
    CatalogueSaveResult save(BarGoodRow &good, WaterPriceRow &sale, bool inserting, const QString &oldCode,
                             const QString &oldName, QList<ItemBindRow> &binds);

private:
    void carryRename(const QString &oldCode, const BarGoodRow &good);

    Db &m_db;
    QString m_hotelId;
    QString m_pinyinmaMode;
};

} // namespace lumba::frontdesk
