/*
 * Computes a bill's line totals for the checkout window. priceTimedLines prices each timed line up
 * to its end; CalItemMoney then sums the other lines and calls CalTimeItemMoney to add the timed
 * lines' share from those prices, clamping the combined bases at zero. The TimeItemEnd passed in
 * is shared state: the first open timed line without its own end fills it from the clock, and
 * later lines and later calls reuse it, so every open line in a window is priced to the same
 * moment.
 */
#include "checkout/LinePricing.h"

#include "core/Clock.h"

namespace lumba::checkout {

bool coveredByCard(const QString &vipType)
{
    // The match ignores case and surrounding blanks.
    const QString t = vipType.trimmed();
    return t.compare(QLatin1String("JiCiCard"), Qt::CaseInsensitive) == 0
           || t.compare(QLatin1String("ShiDuanCard"), Qt::CaseInsensitive) == 0;
}

namespace {

bool isKind(const BillLine &l, const char *kind)
{
    return l.DishTypeFlag.trimmed().compare(QLatin1String(kind), Qt::CaseInsensitive) == 0;
}

Money notBelowZero(Money m)
{
    // A negative amount becomes Money(), the zero used throughout.
    return m.isNegative() ? Money() : m;
}

} // namespace

QPair<QString, QString> timedLineEnd(const BillLine &line, TimeItemEnd &end, const Clock &clock)
{
    // Both of the line's own fields must be non-blank; a line with only one of them falls back to
    // the window's end.
    if (!line.ParentBuyItemSN.trimmed().isEmpty() && !line.SvrEndTime.trimmed().isEmpty())
        return {line.ParentBuyItemSN.trimmed(), line.SvrEndTime.trimmed()};
    // The clock is read only while either part is empty, so later calls keep the first reading.
    if (end.TimeItemEndDate.isEmpty() || end.TimeItemEndTime.isEmpty()) {
        const QDateTime now = clock.now();
        end.TimeItemEndDate = now.date().toString(QStringLiteral("yyyy-MM-dd"));
        end.TimeItemEndTime = now.time().toString(QStringLiteral("HH:mm"));
    }
    return {end.TimeItemEndDate, end.TimeItemEndTime};
}

QHash<QString, TimedLinePrice> priceTimedLines(const QList<BillLine> &lines,
                                               const QHash<QString, frontdesk::TimedPriceRules> &rulesByItem,
                                               TimeItemEnd &end, const Clock &clock, QString *fault)
{
    QHash<QString, TimedLinePrice> out;
    for (const BillLine &l : lines) {
        if (!l.isTimed())
            continue;
        std::optional<frontdesk::TimedPriceRules> rules;
        const auto it = rulesByItem.constFind(l.DishSN.trimmed());
        if (it != rulesByItem.constEnd())
            rules = *it;
        QPair<QString, QString> lineEnd;
        // Settled lines pass an empty date and time, and never touch `end` or the clock.
        if (!l.isCheckOut)
            lineEnd = timedLineEnd(l, end, clock);
        const TimedLinePrice p = CalcTimeItemMoney(l, rules, lineEnd.first, lineEnd.second);
        // Only the first fault is kept, and a null fault pointer is allowed.
        if (p.faulted() && fault && fault->isEmpty())
            *fault = p.fault;
        // Keyed by BuyItemLsh; if two timed lines share a key, insert keeps the later line's
        // price.
        out.insert(l.BuyItemLsh, p);
    }
    return out;
}

TimedLineSums CalTimeItemMoney(const QList<BillLine> &lines, const QHash<QString, TimedLinePrice> &prices,
                               const LinePricingSettings &settings)
{
    TimedLineSums s;
    for (const BillLine &l : lines) {
        if (!l.isTimed())
            continue;
        // A timed line with no entry counts with the money of a default-constructed
        // TimedLinePrice.
        const Money m = prices.value(l.BuyItemLsh).money;
        s.ItemMoney += m;
        const Money discounted = m.times(l.AgioRate);
        if (l.isGive) {
            s.Discount += m;
        } else {
            if (l.isJiFen)
                s.JiFenMoney += m;
            if (l.IsAgio)
                s.JionAgioMoney += discounted;
            if (l.isGifts)
                s.GiftsBase += settings.timedCalGiftsMoney ? m : discounted;
            // With money 100 and rate 0.9, a paid line adds 10 to Discount and 90 to JionAgioMoney
            // when IsAgio is set; a given line adds the whole 100 to Discount.
            s.Discount += m.times(kFullRate - l.AgioRate);
        }
        // The service base is taken whether or not the line is given.
        if (l.isServerMoney)
            s.ServiceBase += settings.timedCalServiceMoney ? m : discounted;
    }
    return s;
}

LineSums CalItemMoney(const QList<BillLine> &lines, const QHash<QString, TimedLinePrice> &prices,
                      const LinePricingSettings &settings)
{
    LineSums s;
    Money discount, serviceBase, giftsBase, fees, cardCovered;
    // Any trimmed value other than "0", including empty, keeps the technician's pay inside the
    // discountable amount.
    const bool wholeUnitPrice = settings.isJsTcZJEAgio.trimmed() != QLatin1String("0");
    for (const BillLine &l : lines) {
        // Only NOR, SET and WAT lines are summed in this loop; lines of any other kind add nothing
        // here.
        const bool services = isKind(l, "NOR") || isKind(l, "SET");
        const bool goods = isKind(l, "WAT");
        if (!services && !goods)
            continue;
        const Money money = l.Number.times(l.Price);
        // JiCiNumber units are paid by a card, so they are left out of the paid base and the gift
        // base.
        const Money paidUnits = l.Number - l.JiCiNumber;
        if (services)
            s.ItemMoney += money;
        else
            s.WaterMoney += money;
        if (!l.isGive) {
            if (l.isJiFen)
                s.JiFenMoney += money.times(l.AgioRate);
            // For price 100, WaiterPayMoney 30, the setting "0", 2 units of which 1 is on a card,
            // and rate 0.8: paidBase = 1 × 70 = 70, and discount grows by 70 × 0.2 = 14 plus
            // AgioMoney.
            const Money unitBase = wholeUnitPrice ? l.Price : l.Price - l.WaiterPayMoney;
            const Money paidBase = paidUnits.times(unitBase);
            // Any non-blank VipType keeps the line out of the whole-bill base.
            if (l.IsAgio && l.VipType.trimmed().isEmpty())
                s.JionAgioMoney += paidBase;
            discount += paidBase.times(kFullRate - l.AgioRate) + l.AgioMoney;
            if (l.isGifts) {
                // The gift base uses the full price, not unitBase, so the technician's pay is
                // never deducted from it.
                const Money paid = paidUnits.times(l.Price);
                giftsBase += settings.isCalGiftsMoney ? paid : paid.times(l.AgioRate);
            }
            if (coveredByCard(l.VipType))
                cardCovered += l.JiCiNumber.times(l.Price);
        } else {
            discount += money;
            s.ItemGiveMoney += money;
        }
        if (l.isServerMoney)
            serviceBase += settings.isCalServiceMoney ? money : money.times(l.AgioRate);
        fees += l.FeeMoney;
        s.SumChengben += l.ChengBen.times(l.Number);
    }

    const TimedLineSums timed = CalTimeItemMoney(lines, prices, settings);
    s.ItemMoney += timed.ItemMoney;
    s.JiFenMoney += timed.JiFenMoney;
    s.JionAgioMoney += timed.JionAgioMoney;

    // The timed and untimed parts are added before clamping, so a negative part can offset a
    // positive one.
    s.dbItemGiveMoney = notBelowZero(timed.Discount + discount);
    s.EdtItemServerMoney = notBelowZero(timed.ServiceBase + serviceBase);
    s.dbItemGiftsMoney = notBelowZero(timed.GiftsBase + giftsBase);
    s.DbJiCiItemMoney = cardCovered;
    s.dbWaiterFeeMoney = notBelowZero(fees);
    s.EdtJionAgioMoney = s.JionAgioMoney;
    // Computed after the timed money has been added to ItemMoney.
    s.dbItemMoney = s.ItemMoney + s.WaterMoney;
    return s;
}

} // namespace lumba::checkout
