/*
 * Prices checkout lines that are charged by time by handing them to the front desk's timed
 * pricing. A settled line keeps its stored figures. An open line is priced from its start to the
 * visit's end, using the item's rules with the line's own price mode and hourly price. Each
 * refusal comes back as the operator's text and the fault money.
 */
#include "checkout/TimedItemPricing.h"

#include <QDate>
#include <cmath>

namespace lumba::checkout {

namespace {

const QString kItemDeleted = QStringLiteral("计时计价项目中已删除了该项目!");
// The front desk writes both as "yyyy-MM-dd" and "HH:mm"; a line that holds
// something else cannot be timed.
const QString kBadLineTime = QStringLiteral("计时项目的开始或结束时间不正确,不能计价!");

// Sets only fault and money, so write stays false and the caller writes nothing back.
TimedLinePrice fault(const QString &text)
{
    TimedLinePrice out;
    out.fault = text;
    out.money = kPricingFaultMoney;
    return out;
}

} // namespace

TimedLinePrice CalcTimeItemMoney(const BillLine &line, const std::optional<frontdesk::TimedPriceRules> &rules,
                                 const QString &EndDate, const QString &EndTime)
{
    // A settled line is not priced again and write stays false; money is just its stored Number x
    // Price, e.g. 2.5 x 40 = 100.
    if (line.isCheckOut) {
        TimedLinePrice out;
        out.Number = line.Number;
        out.Price = line.Price;
        out.GiveNumber = line.GiveNumber;
        out.money = line.Number.times(line.Price);
        return out;
    }
    if (!rules)
        return fault(kItemDeleted);

    const QDate startDate = QDate::fromString(line.BuyDishDate.trimmed(), QStringLiteral("yyyy-MM-dd"));
    const QDate endDate = QDate::fromString(EndDate.trimmed(), QStringLiteral("yyyy-MM-dd"));
    const int startMinute = frontdesk::timedMinuteOfDay(line.SvrStartTime);
    const int endMinute = frontdesk::timedMinuteOfDay(EndTime);
    if (!startDate.isValid() || !endDate.isValid() || startMinute < 0 || endMinute < 0)
        return fault(kBadLineTime);

    // A copy, so the shared rules stay untouched while this line's price mode and hourly price
    // replace theirs.
    frontdesk::TimedPriceRules lineRules = *rules;
    lineRules.priceMode = line.isMulPrice;
    lineRules.hourPrice = line.Price;
    const frontdesk::TimedCharge charge =
        frontdesk::priceTimedStay(lineRules, startDate, startMinute, endDate, endMinute);
    if (!charge.ok())
        return fault(charge.refusal);

    TimedLinePrice out;
    out.write = true;
    out.Number = charge.number;
    out.Price = charge.unitPrice;
    out.GiveNumber = line.isGive ? charge.number : Money();
    out.money = charge.money;
    return out;
}

double RoundTimeItemHours(const frontdesk::TimedRule &rules, double hours)
{
    // The hours are first taken to the nearest minute: 1.2345 hours is 74.07 minutes, so 74. When
    // the rules charge those minutes unchanged, the caller's hours come back as given. Otherwise
    // the charged minutes come back in hours, e.g. 90 charged minutes gives 1.5.
    const int minutes = int(std::lround(hours * 60));
    const int charged = frontdesk::chargedMinutes(rules, minutes);
    return charged == minutes ? hours : charged / 60.0;
}

TimedDayPrice TimeItemDayMoney(const QList<frontdesk::TimeBand> &bands)
{
    const frontdesk::TimedDayMoney day = frontdesk::timedDayMoney(bands);
    if (!day.ok())
        return {day.refusal, kPricingFaultMoney};
    return {QString(), day.money};
}

} // namespace lumba::checkout
