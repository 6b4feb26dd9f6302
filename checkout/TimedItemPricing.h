#pragma once

#include "checkout/BillLine.h"
#include "core/Money.h"
#include "frontdesk/TimedPricing.h"

#include <QList>
#include <QString>
#include <optional>

namespace lumba::checkout {

// The money a pricing answers when an item's set-up does not allow it to
// price; the checkout window shows the fault's text and closes on it.
inline constexpr Money kPricingFaultMoney = Money::fromYuan(-8888);

// The pricing of one timed line. A settled line is priced as it stands
// (Number x Price) and nothing is to be written; an unsettled one gets the
// Number, Price and GiveNumber to write back, and money is their
// Number x Price. A configuration fault carries the operator's text, money
// -8888, and nothing to write.
struct TimedLinePrice
{
    QString fault;
    Money money;
    bool write = false;
    Money Number;
    Money Price;
    Money GiveNumber;
    bool faulted() const { return !fault.isEmpty(); }
};

// Prices a timed line from its start (BuyDishDate, SvrStartTime) to the end
// of the visit (EndDate "yyyy-MM-dd", EndTime "HH:mm") by the item's
// duration rules and bands (nothing when the item has no rules row any
// more) and the line's own price mode isMulPrice and, in mode "s", its own
// hourly Price. Hours are taken in whole minutes and stored with four
// decimals; in modes "m" and "t" Price becomes the money per hour (0 for a
// stay of no time); GiveNumber is the hours on a given line, else 0.
TimedLinePrice CalcTimeItemMoney(const BillLine &line, const std::optional<frontdesk::TimedPriceRules> &rules,
                                 const QString &EndDate, const QString &EndTime);

// Rounds a stay of the given hours by the rules' remainder mode (the part
// of an hour taken to the nearest whole minute); whole hours stay as they are.
double RoundTimeItemHours(const frontdesk::TimedRule &rules, double hours);

// The money of one whole day by an item's clock-time bands; -8888 with the
// fault's text when the bands do not make up a day.
struct TimedDayPrice
{
    QString fault;
    Money money;
};
TimedDayPrice TimeItemDayMoney(const QList<frontdesk::TimeBand> &bands);

} // namespace lumba::checkout
