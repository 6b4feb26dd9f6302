#pragma once

#include "checkout/BillLine.h"
#include "checkout/TimedItemPricing.h"
#include "core/Money.h"
#include "frontdesk/TimedPricing.h"

#include <QHash>
#include <QList>
#include <QString>

namespace lumba {
class Clock;
}

namespace lumba::checkout {

// A rate of one: the whole amount, nothing off.
inline const Money kFullRate = Money::fromYuan(1);

// Lines a count or period card pays (VipType JiCiCard or ShiDuanCard).
bool coveredByCard(const QString &vipType);

// The settings the line sums read. Lines other than timed take their gift
// and service bases from SN_config, timed lines from CY_config; a flag is
// on when the row holds "y".
struct LinePricingSettings
{
    // SN_config.isJsTcZJEAgio: "0" leaves the technician's pay per unit out
    // of a line's discountable amount.
    QString isJsTcZJEAgio = QStringLiteral("0");
    // SN_config.isCalGiftsMoney, isCalServiceMoney: the bases at the
    // undiscounted amount (else at the discounted one).
    bool isCalGiftsMoney = true;
    bool isCalServiceMoney = true;
    // CY_config.isCalGiftsMoney, isCalServiceMoney, for timed lines.
    bool timedCalGiftsMoney = true;
    bool timedCalServiceMoney = true;
};

// What the lines of a bill sum to, as the checkout window's fields hold it.
struct LineSums
{
    Money ItemMoney;          // services: NOR and SET lines plus the timed lines' money
    Money WaterMoney;         // goods: WAT lines
    Money dbItemMoney;        // ItemMoney + WaterMoney
    Money ItemGiveMoney;      // given lines other than timed
    Money dbItemGiveMoney;    // discount and given subtotal of the lines, not below 0
    Money JionAgioMoney;      // line amount that still takes the whole-bill rate
    Money EdtJionAgioMoney;   // the same, as the edit keeps it
    Money EdtItemServerMoney; // service-fee base, not below 0
    Money dbItemGiftsMoney;   // gift-voucher base, not below 0
    Money JiFenMoney;         // amount that earns points
    Money DbJiCiItemMoney;    // units covered by count or period cards
    Money dbWaiterFeeMoney;   // tips of the lines other than timed, not below 0
    Money SumChengben;        // cost of the lines other than timed
};

// The timed lines' share: their money and the sums they add to.
struct TimedLineSums
{
    Money ItemMoney;
    Money JiFenMoney;
    Money JionAgioMoney;
    Money GiftsBase;
    Money ServiceBase;
    Money Discount;
};

// The end of the visit that running timed lines are priced to: taken from
// the clock at the first pricing of a checkout window and kept for every
// later pricing of that window (the commit writes it into the open lines).
struct TimeItemEnd
{
    QString TimeItemEndDate; // "yyyy-MM-dd", empty until taken
    QString TimeItemEndTime; // "HH:mm"
};

// The end of one timed line: its own end date (ParentBuyItemSN) and end time
// (SvrEndTime) when both are set, else the window's end, taken from the
// clock into `end` when it has none yet.
QPair<QString, QString> timedLineEnd(const BillLine &line, TimeItemEnd &end, const Clock &clock);

// Sums the timed lines of `lines` (the bill's uncancelled lines that are not
// parts of a set), each with its pricing in `prices` by BuyItemLsh. Timed
// lines differ from the others: their points base is undiscounted, they join
// the whole-bill base with their discounted money whatever covers them, they
// ignore JiCiNumber, AgioMoney, WaiterPayMoney and FeeMoney, and their gift
// and service bases follow CY_config.
TimedLineSums CalTimeItemMoney(const QList<BillLine> &lines, const QHash<QString, TimedLinePrice> &prices,
                               const LinePricingSettings &settings);

// Sums all lines (the same lines as above), the timed ones by their pricing.
LineSums CalItemMoney(const QList<BillLine> &lines, const QHash<QString, TimedLinePrice> &prices,
                      const LinePricingSettings &settings);

// Prices every timed line of `lines` to its end (timedLineEnd) by the rules
// of its item (rulesByItem by DishSN; an item missing there has lost its
// rules). Answers the pricing per BuyItemLsh; the first configuration fault,
// when there is one, in *fault.
QHash<QString, TimedLinePrice> priceTimedLines(const QList<BillLine> &lines,
                                               const QHash<QString, frontdesk::TimedPriceRules> &rulesByItem,
                                               TimeItemEnd &end, const Clock &clock, QString *fault);

} // namespace lumba::checkout
