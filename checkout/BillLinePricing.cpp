/*
 * Prices a bill's lines for checkout. readLines loads the bill's lines in display order. price()
 * runs inside one transaction: it loads timed-item rules only when an unsettled timed line exists,
 * prices the timed lines, forms the sums, then writes changed Number, Price and GiveNumber back in
 * batched CASE updates. A pricing fault returns before anything is written. A batch that touches
 * fewer rows than it sent rolls back and yields a Conflict result. linePricingSettings builds the
 * sum settings from the two config rows.
 */
#include "checkout/BillLinePricing.h"

#include "core/Dataset.h"
#include "core/CodeText.h"
#include "core/Db.h"
#include "frontdesk/TimedItems.h"

#include <algorithm>

namespace lumba::checkout {

namespace {

// The message of a Conflict result, set when a write-back batch touches fewer rows than it sent.
const QString kTimedItemsTaken = QStringLiteral("计时项目已被其他电脑结帐或取消,请重新结帐!");

// Lines per write-back statement: well within both databases' limits on
// bound values, and one statement for any bill a store will see.
constexpr int kLinesPerUpdate = 500;

// The column is read as text and isYes decides; a null value reaches it as an empty string.
bool yesValue(const QVariant &v)
{
    return isYes(v.toString());
}

// Quantities, rates and counts are held in Money, the same type as prices.
Money quantity(const QVariant &v)
{
    return Money::fromVariant(v);
}

} // namespace

BillLinePricing::BillLinePricing(Db &db) : m_db(db) {}

// Cancelled lines and set parts are skipped, with a NULL flag counting as 'n'. The indexes in the
// loop follow the SELECT list, so a column added or moved must change both.
QList<BillLine> BillLinePricing::readLines(const QString &KTSN)
{
    const QList<QSqlRecord> rows = m_db.rows(QStringLiteral(
        "SELECT BuyItemLsh, DishSN, DishTypeFlag, Number, Price, GiveNumber, isGive, isAgio, AgioRate, AgioMoney, "
        "JiCiNumber, VipType, WaiterPayMoney, isJiFen, isGifts, isServerMoney, FeeMoney, ChengBen, isCheckOut, "
        "isMulPrice, BuyDishDate, SvrStartTime, ParentBuyItemSN, SvrEndTime, Status FROM CY_BuyDish "
        "WHERE KTSN = ? AND COALESCE(isCancel, 'n') <> 'y' AND COALESCE(isItemOfSet, 'n') <> 'y' "
        "ORDER BY ShowOrder, BuyItemLsh"),
        {KTSN});
    QList<BillLine> lines;
    lines.reserve(rows.size());
    for (const QSqlRecord &r : rows) {
        BillLine l;
        l.BuyItemLsh = r.value(0).toString();
        l.DishSN = r.value(1).toString();
        // Code columns are trimmed, because a padded value would not equal its unpadded form.
        l.DishTypeFlag = r.value(2).toString().trimmed();
        l.Number = quantity(r.value(3));
        l.Price = Money::fromVariant(r.value(4));
        l.GiveNumber = quantity(r.value(5));
        l.isGive = yesValue(r.value(6));
        l.IsAgio = yesValue(r.value(7));
        l.AgioRate = quantity(r.value(8));
        l.AgioMoney = Money::fromVariant(r.value(9));
        l.JiCiNumber = quantity(r.value(10));
        l.VipType = r.value(11).toString();
        l.WaiterPayMoney = Money::fromVariant(r.value(12));
        l.isJiFen = yesValue(r.value(13));
        l.isGifts = yesValue(r.value(14));
        l.isServerMoney = yesValue(r.value(15));
        l.FeeMoney = Money::fromVariant(r.value(16));
        l.ChengBen = Money::fromVariant(r.value(17));
        l.isCheckOut = yesValue(r.value(18));
        l.isMulPrice = r.value(19).toString().trimmed();
        l.BuyDishDate = r.value(20).toString();
        l.SvrStartTime = r.value(21).toString();
        l.ParentBuyItemSN = r.value(22).toString();
        l.SvrEndTime = r.value(23).toString();
        l.Status = r.value(24).toString().trimmed();
        lines.append(l);
    }
    return lines;
}

BillLinePricing::Result BillLinePricing::price(const QString &KTSN, const LinePricingSettings &settings,
                                               TimeItemEnd &end, const Clock &clock)
{
    Result out;
    // The lines are read inside the same transaction that writes them back.
    Db::Transaction tx(m_db);
    out.lines = readLines(KTSN);
    // True when at least one timed line is not yet settled; otherwise the rules stay empty and
    // their queries are skipped.
    bool pricesTimedLines = false;
    for (const BillLine &l : std::as_const(out.lines))
        pricesTimedLines = pricesTimedLines || (l.isTimed() && !l.isCheckOut);
    QHash<QString, frontdesk::TimedPriceRules> rules;
    if (pricesTimedLines)
        rules = frontdesk::TimedItems::pricingRulesOfBill(m_db, KTSN);

    QString fault;
    // The sums are formed even when pricing reports a fault, so a Fault result still carries them;
    // it returns before any write.
    out.timed = priceTimedLines(out.lines, rules, end, clock, &fault);
    out.sums = CalItemMoney(out.lines, out.timed, settings);
    if (!fault.isEmpty()) {
        out.outcome = Outcome::Fault;
        out.message = fault;
        return out;
    }

    // The timed lines whose values change, written in as few statements as
    // the bill needs, each line only while it is still open.
    QList<BillLine *> changed;
    // A line is written only when its pricing asks for it and one of its three values differs. The
    // in-memory line takes the new values as well, so out.lines matches the rows. The pointers
    // stay valid because out.lines is not resized afterwards.
    for (BillLine &l : out.lines) {
        const auto it = out.timed.constFind(l.BuyItemLsh);
        if (it == out.timed.constEnd() || !it->write)
            continue;
        if (l.Number == it->Number && l.Price == it->Price && l.GiveNumber == it->GiveNumber)
            continue;
        l.Number = it->Number;
        l.Price = it->Price;
        l.GiveNumber = it->GiveNumber;
        changed.append(&l);
    }
    // Batches of at most kLinesPerUpdate lines; for example, 1203 changed lines go as 500, 500 and
    // 203.
    for (qsizetype from = 0; from < changed.size(); from += kLinesPerUpdate) {
        const qsizetype count = std::min<qsizetype>(kLinesPerUpdate, changed.size() - from);
        QString number, price, give, keys;
        QVariantList numberValues, priceValues, giveValues, keyValues;
        for (qsizetype i = from; i < from + count; ++i) {
            const BillLine &l = *changed.at(i);
            number += QStringLiteral(" WHEN ? THEN CAST(? AS NUMERIC(19,4))");
            price += QStringLiteral(" WHEN ? THEN CAST(? AS NUMERIC(19,4))");
            give += QStringLiteral(" WHEN ? THEN CAST(? AS NUMERIC(19,4))");
            keys += keys.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
            // Each CASE takes its own key/value pairs. The four lists are joined in the order
            // their marks appear: Number, Price, GiveNumber, then the IN keys.
            numberValues << l.BuyItemLsh << l.Number.toVariant();
            priceValues << l.BuyItemLsh << l.Price.toVariant();
            giveValues << l.BuyItemLsh << l.GiveNumber.toVariant();
            keyValues << l.BuyItemLsh;
        }
        const int touched = m_db.execAffected(
            QStringLiteral("UPDATE CY_BuyDish SET Number = CASE BuyItemLsh%1 END, Price = CASE BuyItemLsh%2 END, "
                           "GiveNumber = CASE BuyItemLsh%3 END WHERE BuyItemLsh IN (%4) "
                           "AND COALESCE(isCancel, 'n') <> 'y' AND COALESCE(isCheckOut, 'n') <> 'y'")
                .arg(number, price, give, keys),
            numberValues + priceValues + giveValues + keyValues);
        // A shortfall means a line was settled or cancelled since the read. Every batch is rolled
        // back, and a fresh Result with no lines or sums is returned.
        if (touched != count) {
            tx.rollback();
            Result conflict;
            conflict.outcome = Outcome::Conflict;
            conflict.message = kTimedItemsTaken;
            return conflict;
        }
    }
    tx.commit();
    return out;
}

LinePricingSettings linePricingSettings(const Dataset &snConfig, const Dataset &cyConfig)
{
    LinePricingSettings s;
    s.isJsTcZJEAgio = snConfig.value(QStringLiteral("isJsTcZJEAgio")).toString().trimmed();
    s.isCalGiftsMoney = yesValue(snConfig.value(QStringLiteral("isCalGiftsMoney")));
    s.isCalServiceMoney = yesValue(snConfig.value(QStringLiteral("isCalServiceMoney")));
    // The catalogue row's copies; a row without them counts as the front-desk
    // row's default, "y".
    const QVariant gifts = cyConfig.value(QStringLiteral("isCalGiftsMoney"));
    const QVariant service = cyConfig.value(QStringLiteral("isCalServiceMoney"));
    // For example, a cyConfig row without isCalGiftsMoney gives true even when snConfig's value is
    // not yes.
    s.timedCalGiftsMoney = !gifts.isValid() || yesValue(gifts);
    s.timedCalServiceMoney = !service.isValid() || yesValue(service);
    return s;
}

} // namespace lumba::checkout
