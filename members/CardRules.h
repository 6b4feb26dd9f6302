#pragma once

#include "core/Money.h"

#include <QList>
#include <QString>
#include <optional>

namespace lumba {
class Db;
}

namespace lumba::members {

// The card rules of the store: the tables the card base data window
// writes and that card sales, recharges and checkouts read, as typed rows,
// with the two ways a band is read. Limits, rates and points are fixed-point
// values with four decimals, like money.

// A discount card without number or holder (HY_YHK).
struct YhkRow
{
    QString YHKID;
    QString HotelID;
    QString yhkName;
    Money agioRate;
};

// A points band (Hy_JiFen): an amount x with XfDownLimit <= x < XfUpLimit
// earns JiFen points.
struct PointsBand
{
    QString JiFenID;
    QString HotelID;
    Money XfDownLimit;
    Money XfUpLimit;
    Money JiFen;
};

// A points-to-discount band (HY_JiFenAgioRate): p points with
// JFDownLimit <= p < JFUpLimit give AgioRate.
struct PointsAgioBand
{
    QString JFAgioID;
    QString HotelID;
    Money JFDownLimit;
    Money JFUpLimit;
    Money AgioRate;
};

// A cash gift voucher band (HY_CheckOutGifts): an amount x with
// XfDownLimit <= x < XfUpLimit earns a voucher of GiftsMoney.
struct GiftBand
{
    QString GiftsID;
    QString HotelID;
    Money XfDownLimit;
    Money XfUpLimit;
    Money GiftsMoney;
};

// A recharge bonus band of a card type (HY_ZsCardValeRate).
struct BonusBand
{
    QString OpLsh;
    QString CardTypeID;
    Money EndMoney;
    Money ZsRate;
    Money ZsMoney;
};

// A seller commission band (HY_CardSaleTcRate), one set for all types.
struct SaleTcBand
{
    QString OpLsh;
    QString HotelID;
    Money StartMoney;
    Money EndMoney;
    Money TcRate;
    Money TcMoney;
};

// Values of OpFlag in HY_CardTypeItem.
namespace CardItemOp {
inline const QString Give = QStringLiteral("ZS");        // 赠送: given free
inline const QString MemberPrice = QStringLiteral("TJ"); // 特价: at ItemPrice
} // namespace CardItemOp

// A member-price or free item of a card type (HY_CardTypeItem).
// ItemTypeFlg is the order-line kind (NOR, WAT, SET, TIM).
struct CardTypeItemRow
{
    QString CardTypeID;
    QString ItemCode;
    QString ItemName;
    QString UnitID;
    QString ItemTypeFlg;
    QString OpFlag;
    Money ItemPrice;
    Money ItemNumber;
};

// The discount rate of a card type for an item category (HY_CardTypeAgio):
// ItemTypeFalg NOR with a CY_DishType code, WAT with a CK_GoodsType code,
// TIM with ItemTypeID "TIM" for the timed items.
struct CardTypeAgioRow
{
    QString CardTypeID;
    QString ItemTypeID;
    QString ItemTypeName;
    QString ItemTypeFalg;
    Money ItemAgio;
    QString HotelID;
};

// The rule columns of the settings row CY_config.
struct CardRuleSettings
{
    QString isJiFenNorm = QStringLiteral("0"); // PointsRule "0", "1", "2"
    Money JiFenPercent;                        // points per yuan under rule "2"
    QString isGiftsNorm = QStringLiteral("0"); // GiftVoucherRule "0", "1", "2"
    Money GiftsNormPercent;                    // voucher share under rules "0" and "1"
    QString isGdJiFenNorm = QStringLiteral("0");
    Money GdJiFenPercent;
    QString isEmpTxTcOne = QStringLiteral("n"); // "y": one seller commission per card
};

// ---- The two readings of a band table ----

// The band that holds x: lower <= x < upper. Bands are stored as typed, so
// they may overlap; then the first in the list's order holds x (the
// loaders below order by lower limit, then key). None: no band holds x.
template <typename Band, typename Lower, typename Upper>
std::optional<Band> bandContaining(const QList<Band> &bands, Money x, Lower lower, Upper upper)
{
    for (const Band &b : bands) {
        if (lower(b) <= x && x < upper(b))
            return b;
    }
    return std::nullopt;
}

// The threshold band for an amount: the row with the largest end not above
// the amount; of rows with equal ends the first in the list's order. None:
// the amount is below every end.
template <typename Band, typename End>
std::optional<Band> thresholdBand(const QList<Band> &bands, Money amount, End end)
{
    const Band *best = nullptr;
    for (const Band &b : bands) {
        if (end(b) <= amount && (!best || end(*best) < end(b)))
            best = &b;
    }
    return best ? std::optional<Band>(*best) : std::nullopt;
}

std::optional<PointsBand> pointsBandFor(const QList<PointsBand> &bands, Money amount);
std::optional<PointsAgioBand> pointsAgioBandFor(const QList<PointsAgioBand> &bands, Money points);
std::optional<GiftBand> giftBandFor(const QList<GiftBand> &bands, Money amount);
std::optional<BonusBand> bonusBandFor(const QList<BonusBand> &bands, Money amount);
std::optional<SaleTcBand> saleTcBandFor(const QList<SaleTcBand> &bands, Money amount);

// ---- Reading the rule tables (store connection); each throws DbError ----

QList<YhkRow> loadYhk(Db &store);
// Ordered by lower limit, then key.
QList<PointsBand> loadPointsBands(Db &store);
QList<PointsAgioBand> loadPointsAgioBands(Db &store);
QList<GiftBand> loadGiftBands(Db &store);
// Ordered by EndMoney, then key.
QList<BonusBand> loadBonusBands(Db &store, const QString &cardTypeId);
QList<SaleTcBand> loadSaleTcBands(Db &store);
// Ordered by item code and kind.
QList<CardTypeItemRow> loadCardTypeItems(Db &store, const QString &cardTypeId);
// Ordered by kind (NOR, WAT, TIM), then category code.
QList<CardTypeAgioRow> loadCardTypeAgio(Db &store, const QString &cardTypeId);
// The settings row's rules (the first row; defaults when there is none).
CardRuleSettings loadCardRuleSettings(Db &store);

} // namespace lumba::members
