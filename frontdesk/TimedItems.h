#pragma once

#include "core/Money.h"
#include "frontdesk/ServiceItems.h"
#include "frontdesk/TimedPricing.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace lumba {
class Clock;
class Db;
} // namespace lumba

namespace lumba::frontdesk {

// A timed-price item: a CY_DishDetail row of the fixed category "TIM",
// ordered as lines of kind TIM and charged by the time of the stay. The
// price mode isPriceByUnit is "s" (Price per hour), "m" (hour bands) or
// "t" (clock-time bands).
struct TimedItemRow
{
    QString DishSN;
    QString DishName;
    QString isPriceByUnit = QStringLiteral("s");
    Money Price;
    bool isServerMoney = false;
    bool isGifts = false;
    bool isStop = false;
    bool isJiFen = true;
    bool IsAgio = true;
    Money AgioRate = Money::fromYuan(1);
    Money LowerAgioRate;
    QString ReportTypeID;
    QString ReportTypeName;
    // Written once, when the item is made.
    QString HotelID;
    QString MokuanID = QStringLiteral("SN");
    QString DishTypeSN = QStringLiteral("TIM");
    QString DishTypeName = QStringLiteral("计时计价类");
    QString UnitID = QStringLiteral("小时");
};

// Price modes in the order the window offers them, with their captions.
struct TimedPriceMode
{
    QString code;
    QString caption;
};
const QList<TimedPriceMode> &timedPriceModes();
// Remainder modes ("0" to "3") with their captions.
const QList<TimedPriceMode> &timedRemainderModes();

// Everything the window edits for one item.
struct TimedItemSetup
{
    TimedItemRow item;
    TimedRule rule;
    QList<HourBand> hourBands;
    QList<TimeBand> timeBands;
};

class TimedItems
{
public:
    // hotelId: the store of the catalogue settings row.
    TimedItems(Db &db, const Clock &clock, QString hotelId);

    QList<TimedItemRow> items();
    TimedItemSetup setupOf(const TimedItemRow &item);
    TimedItemSetup newItem() const;
    // A new band of the item: a new "RF" number and price 0.
    HourBand newHourBand(const QString &dishSn);
    TimeBand newTimeBand(const QString &dishSn);

    // The checks of a save, in order; empty when it may be saved. Band
    // times are written back as "HH:mm".
    static Refusal check(TimedItemSetup &setup);

    // Stores the item, its rule row and its bands under the code now typed,
    // in one transaction: the rows kept under oldCode (empty for a new item)
    // move to the new code, bands no longer listed are gone. Throws DbError
    // (nothing stored then).
    void save(TimedItemSetup &setup, bool inserting, const QString &oldCode);
    // Deletes the item with its rule row and bands, all or nothing.
    void remove(const QString &dishSn);
    // Deletes one stored band at once.
    void removeHourBand(const QString &itemTimeId);
    void removeTimeBand(const QString &itemTimeId);

    // What checkout prices a TIM line of the item by; nothing when the item
    // has no rule row (it was deleted from the timed items).
    static std::optional<TimedPriceRules> pricingRules(Db &db, const QString &dishSn);
    // The rules row and bands of every item of the bill's unsettled,
    // uncancelled TIM lines, by DishSN upper-cased (an item without a rules
    // row is missing), in three statements whatever the bill's size. The
    // price mode and hourly price are the lines' own and are left empty.
    static QHash<QString, TimedPriceRules> pricingRulesOfBill(Db &db, const QString &ktsn);

private:
    Db &m_db;
    const Clock &m_clock;
    QString m_hotelId;
};

} // namespace lumba::frontdesk
