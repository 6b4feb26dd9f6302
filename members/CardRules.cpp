/*
 * Reads the store's card rule tables into typed rows and picks the band that applies to an amount
 * or a point count. Each loader runs one ordered query on the given Db and turns each record into
 * a row with the two local helpers: text columns as QString, numeric columns as Money. The query
 * order matters to the band readers, because they break overlaps and equal ends by list order.
 * Points, points-discount and gift bands use the half-open lower/upper test of bandContaining.
 * Bonus and seller commission bands use thresholdBand on EndMoney alone.
 */
#include "members/CardRules.h"

#include "core/Db.h"

#include <QSqlRecord>

namespace lumba::members {

namespace {

// Reads column i as Money through Money::fromVariant. The loaders pass indexes in the order of
// their SELECT lists, so a column added to a query shifts every index after it.
Money m(const QSqlRecord &r, int i)
{
    return Money::fromVariant(r.value(i));
}

// Reads column i as text; a null column comes back as an empty QString.
QString s(const QSqlRecord &r, int i)
{
    return r.value(i).toString();
}

} // namespace

// Example: with bands [0,100) and [100,500), an amount of 100 falls only in the second band,
// because the upper limit is excluded. An amount of 500 or more falls in neither, and no band is
// returned.
std::optional<PointsBand> pointsBandFor(const QList<PointsBand> &bands, Money amount)
{
    return bandContaining(bands, amount, [](const PointsBand &b) { return b.XfDownLimit; },
                          [](const PointsBand &b) { return b.XfUpLimit; });
}

// The same half-open test on points: a count exactly at JFUpLimit belongs to the next band, not
// this one.
std::optional<PointsAgioBand> pointsAgioBandFor(const QList<PointsAgioBand> &bands, Money points)
{
    return bandContaining(bands, points, [](const PointsAgioBand &b) { return b.JFDownLimit; },
                          [](const PointsAgioBand &b) { return b.JFUpLimit; });
}

std::optional<GiftBand> giftBandFor(const QList<GiftBand> &bands, Money amount)
{
    return bandContaining(bands, amount, [](const GiftBand &b) { return b.XfDownLimit; },
                          [](const GiftBand &b) { return b.XfUpLimit; });
}

// Only EndMoney is compared. With ends 100 and 500, an amount of 499 gets the 100 band, 500 and
// above get the 500 band, and 99 gets none.
std::optional<BonusBand> bonusBandFor(const QList<BonusBand> &bands, Money amount)
{
    return thresholdBand(bands, amount, [](const BonusBand &b) { return b.EndMoney; });
}

// StartMoney is loaded into the row, but the band is chosen by EndMoney alone, as for the bonus
// bands.
std::optional<SaleTcBand> saleTcBandFor(const QList<SaleTcBand> &bands, Money amount)
{
    return thresholdBand(bands, amount, [](const SaleTcBand &b) { return b.EndMoney; });
}

QList<YhkRow> loadYhk(Db &store)
{
    QList<YhkRow> out;
    for (const QSqlRecord &r : store.rows(QStringLiteral("SELECT YHKID, HotelID, yhkName, agioRate FROM HY_YHK ORDER BY YHKID")))
        out << YhkRow{s(r, 0), s(r, 1), s(r, 2), m(r, 3)};
    return out;
}

QList<PointsBand> loadPointsBands(Db &store)
{
    QList<PointsBand> out;
    // Ordering by lower limit, then key, gives the first-match rule of bandContaining a fixed
    // outcome when two bands overlap.
    for (const QSqlRecord &r : store.rows(QStringLiteral("SELECT JiFenID, HotelID, XfDownLimit, XfUpLimit, JiFen FROM Hy_JiFen "
                                                         "ORDER BY XfDownLimit, JiFenID")))
        out << PointsBand{s(r, 0), s(r, 1), m(r, 2), m(r, 3), m(r, 4)};
    return out;
}

QList<PointsAgioBand> loadPointsAgioBands(Db &store)
{
    QList<PointsAgioBand> out;
    for (const QSqlRecord &r :
         store.rows(QStringLiteral("SELECT JFAgioID, HotelID, JFDownLimit, JFUpLimit, AgioRate FROM HY_JiFenAgioRate "
                                   "ORDER BY JFDownLimit, JFAgioID")))
        out << PointsAgioBand{s(r, 0), s(r, 1), m(r, 2), m(r, 3), m(r, 4)};
    return out;
}

QList<GiftBand> loadGiftBands(Db &store)
{
    QList<GiftBand> out;
    for (const QSqlRecord &r :
         store.rows(QStringLiteral("SELECT GiftsID, HotelID, XfDownLimit, XfUpLimit, GiftsMoney FROM HY_CheckOutGifts "
                                   "ORDER BY XfDownLimit, GiftsID")))
        out << GiftBand{s(r, 0), s(r, 1), m(r, 2), m(r, 3), m(r, 4)};
    return out;
}

QList<BonusBand> loadBonusBands(Db &store, const QString &cardTypeId)
{
    QList<BonusBand> out;
    // Only the given card type's bands are read. An id with no rows gives an empty list, and
    // bonusBandFor then finds no band for any amount.
    for (const QSqlRecord &r :
         store.rows(QStringLiteral("SELECT OpLsh, CardTypeID, EndMoney, ZsRate, ZsMoney FROM HY_ZsCardValeRate "
                                   "WHERE CardTypeID = ? ORDER BY EndMoney, OpLsh"),
                    {cardTypeId}))
        out << BonusBand{s(r, 0), s(r, 1), m(r, 2), m(r, 3), m(r, 4)};
    return out;
}

QList<SaleTcBand> loadSaleTcBands(Db &store)
{
    QList<SaleTcBand> out;
    // Ordered by EndMoney, then key, so the tie rule of thresholdBand (first of equal ends) picks
    // the row with the lower OpLsh.
    for (const QSqlRecord &r :
         store.rows(QStringLiteral("SELECT OpLsh, HotelID, StartMoney, EndMoney, TcRate, TcMoney FROM HY_CardSaleTcRate "
                                   "ORDER BY EndMoney, OpLsh")))
        out << SaleTcBand{s(r, 0), s(r, 1), m(r, 2), m(r, 3), m(r, 4), m(r, 5)};
    return out;
}

QList<CardTypeItemRow> loadCardTypeItems(Db &store, const QString &cardTypeId)
{
    QList<CardTypeItemRow> out;
    // The card type id is bound as a parameter, not spliced into the SQL text.
    for (const QSqlRecord &r :
         store.rows(QStringLiteral("SELECT CardTypeID, ItemCode, ItemName, UnitID, ItemTypeFlg, OpFlag, ItemPrice, ItemNumber "
                                   "FROM HY_CardTypeItem WHERE CardTypeID = ? ORDER BY ItemCode, ItemTypeFlg"),
                    {cardTypeId}))
        out << CardTypeItemRow{s(r, 0), s(r, 1), s(r, 2), s(r, 3), s(r, 4), s(r, 5), m(r, 6), m(r, 7)};
    return out;
}

QList<CardTypeAgioRow> loadCardTypeAgio(Db &store, const QString &cardTypeId)
{
    QList<CardTypeAgioRow> out;
    // The CASE puts NOR rows first, WAT rows second and every other kind last, then sorts by
    // category code within each kind.
    for (const QSqlRecord &r :
         store.rows(QStringLiteral("SELECT CardTypeID, ItemTypeID, ItemTypeName, ItemTypeFalg, ItemAgio, HotelID "
                                   "FROM HY_CardTypeAgio WHERE CardTypeID = ? "
                                   "ORDER BY CASE ItemTypeFalg WHEN 'NOR' THEN 0 WHEN 'WAT' THEN 1 ELSE 2 END, ItemTypeID"),
                    {cardTypeId}))
        out << CardTypeAgioRow{s(r, 0), s(r, 1), s(r, 2), s(r, 3), m(r, 4), s(r, 5)};
    return out;
}

CardRuleSettings loadCardRuleSettings(Db &store)
{
    CardRuleSettings out;
    // Only the first row by RowID is read, even when the table holds several.
    const auto r = store.row(QStringLiteral("SELECT isJiFenNorm, JiFenPercent, isGiftsNorm, GiftsNormPercent, isGdJiFenNorm, "
                                            "GdJiFenPercent, isEmpTxTcOne FROM CY_config ORDER BY RowID LIMIT 1"));
    // With no settings row, every field keeps the default given in the struct.
    if (!r)
        return out;
    // Flag columns are trimmed of surrounding spaces; Money columns are taken as read.
    out.isJiFenNorm = s(*r, 0).trimmed();
    out.JiFenPercent = m(*r, 1);
    out.isGiftsNorm = s(*r, 2).trimmed();
    out.GiftsNormPercent = m(*r, 3);
    out.isGdJiFenNorm = s(*r, 4).trimmed();
    out.GdJiFenPercent = m(*r, 5);
    out.isEmpTxTcOne = s(*r, 6).trimmed();
    return out;
}

} // namespace lumba::members
