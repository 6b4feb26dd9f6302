#include "frontdesk/TimedPricing.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace lumba::frontdesk {

namespace {

const QString kMinAboveMax = QStringLiteral("最低时长大于最高时长,不符逻辑!");
const QString kHourBandsShort = QStringLiteral("第二种计价方式的消费小时数大于最大小时数,设置完整!");
const QString kHourBandInverted = QStringLiteral("第二种计价方式开始小时数大于结束小时数,设置不符逻辑!");
const QString kTimeBandsIncomplete = QStringLiteral("第三种计价方式设置不完整!");
// The whole-day price has its own wording, with a full-width mark.
const QString kDayBandsIncomplete = QStringLiteral("第三种计价方式设置不完整！");

constexpr int kDay = 1440;

// Money is summed as price (ten-thousandths per hour) times minutes, and
// divided by 60 once at the end, so that the bands of a stay add up exactly.
using PriceMinutes = int64_t;

// a / b rounded half away from zero, for b > 0.
int64_t roundedQuotient(int64_t a, int64_t b)
{
    return (a >= 0 ? a + b / 2 : a - b / 2) / b;
}

Money fromPriceMinutes(PriceMinutes pm)
{
    return Money::fromRaw(roundedQuotient(pm, 60));
}

// A clock-time band in minutes of the day. The night band runs past
// midnight (its start is later than its end); a band ending at "00:00"
// ends at midnight and is found and charged as the night band too.
struct Band
{
    int start = 0;
    int end = 0;
    int64_t price = 0;
    bool night = false;
};

std::optional<QList<Band>> clockBands(const QList<TimeBand> &bands)
{
    QList<Band> out;
    for (const TimeBand &b : bands) {
        Band c;
        c.start = timedMinuteOfDay(b.StartTime);
        c.end = timedMinuteOfDay(b.EndTime);
        if (c.start < 0 || c.end < 0)
            return std::nullopt;
        c.price = b.Price.raw();
        c.night = c.start > c.end || c.end == 0;
        out.append(c);
    }
    return out;
}

const Band *nightBand(const QList<Band> &bands)
{
    for (const Band &b : bands) {
        if (b.night)
            return &b;
    }
    return nullptr;
}

// One whole day by the bands, as price-minutes; nullopt when the bands do
// not make up a day that can be priced.
std::optional<PriceMinutes> dayPriceMinutes(const QList<Band> &bands)
{
    PriceMinutes pm = 0;
    int from = 0;
    const Band *night = nightBand(bands);
    if (night) {
        pm = night->price * night->end;
        from = night->end;
    }
    bool first = true;
    for (const Band &b : bands) {
        if (b.start < from)
            continue;
        if (first && !night && b.start != 0)
            return std::nullopt;
        first = false;
        if (b.end != 0 && b.start <= b.end)
            pm += b.price * (b.end - b.start);
        else
            pm += b.price * (kDay - b.start);
    }
    if (first && !night)
        return std::nullopt;
    return pm;
}

// The walk of a stay through the clock-time bands, from the start's minute
// of the day to the end's. Bands cover the day without gaps as set up;
// where they leave one, the walk stops as described and charges less than
// the stay.
class ClockWalk
{
public:
    ClockWalk(const TimedRule &rule, bool roundLastPart) : m_rule(rule), m_round(roundLastPart) {}

    // False with the refusal text when no band can take the stay.
    bool run(const QList<Band> &bands, int days, int startMinute, int endMinute, QString *refusal)
    {
        const bool ok = days == 0 ? sameDay(bands, startMinute, endMinute) : acrossDays(bands, startMinute, endMinute);
        if (!ok) {
            *refusal = kTimeBandsIncomplete;
            return false;
        }
        if (days > 1) {
            const auto day = dayPriceMinutes(bands);
            if (!day) {
                *refusal = kDayBandsIncomplete;
                return false;
            }
            m_minutes += (days - 1) * kDay;
            m_pm += PriceMinutes(days - 1) * *day;
        }
        return true;
    }

    int minutes() const { return m_minutes; }
    PriceMinutes priceMinutes() const { return m_pm; }

private:
    void whole(const Band &b, int minutes)
    {
        minutes = std::max(minutes, 0);
        m_pm += b.price * minutes;
        m_minutes += minutes;
    }
    // The last part of the stay, the one part that the remainder rule
    // rounds while the duration rules still apply. A gap in the bands can
    // make it negative: it then charges nothing.
    void partial(const Band &b, int minutes)
    {
        minutes = std::max(minutes, 0);
        const int charged = m_round ? chargedMinutes(m_rule, minutes) : minutes;
        m_pm += b.price * charged;
        m_minutes += charged;
    }

    bool acrossDays(const QList<Band> &bands, int start, int end)
    {
        int last = -1;
        for (const Band &b : bands) {
            if (b.end > b.start && b.end > start) {
                whole(b, start > b.start ? b.end - start : b.end - b.start);
                last = b.end;
            }
        }
        const int toMidnight = kDay - (last < 0 ? start : last);
        const Band *night = nightBand(bands);
        if (!night)
            return false;
        if (night->end >= start)
            whole(*night, night->end - start);
        if (night->end < end) {
            whole(*night, toMidnight + night->end);
            last = night->end;
            for (const Band &b : bands) {
                if (b.start < last)
                    continue;
                if (b.end >= end || b.night) {
                    partial(b, end - b.start);
                    break;
                }
                whole(b, b.end - b.start);
            }
        } else {
            partial(*night, toMidnight + end);
        }
        return true;
    }

    bool sameDay(const QList<Band> &bands, int start, int end)
    {
        const Band *at = nullptr;
        for (const Band &b : bands) {
            if ((b.start <= start && b.end >= start) || (b.night && (b.end > start || b.start <= start))) {
                at = &b;
                break;
            }
        }
        if (!at)
            return false;
        if (at->end >= end || (at->night && start >= at->start)) {
            partial(*at, end - start);
            return true;
        }
        whole(*at, at->end - start);
        const int last = at->end;
        for (const Band &b : bands) {
            if (b.start < last)
                continue;
            if (b.night || b.end >= end) {
                partial(b, end - b.start);
                break;
            }
            whole(b, b.end - b.start);
        }
        return true;
    }

    const TimedRule &m_rule;
    bool m_round;
    int m_minutes = 0;
    PriceMinutes m_pm = 0;
};

} // namespace

int timedMinuteOfDay(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^([01][0-9]|2[0-3]):([0-5][0-9])$"));
    const auto m = re.match(text.trimmed());
    return m.hasMatch() ? m.captured(1).toInt() * 60 + m.captured(2).toInt() : -1;
}

int chargedMinutes(const TimedRule &rule, int minutes)
{
    if (minutes <= 0 || minutes % 60 == 0)
        return minutes;
    const int whole = minutes / 60 * 60;
    const int part = minutes % 60;
    const QString mode = rule.isCalMinuteMode.trimmed();
    if (mode == QLatin1String("1"))
        return whole;
    if (mode == QLatin1String("2"))
        return whole + 60;
    if (mode != QLatin1String("3"))
        return minutes;
    if (rule.CalMinuteFlg_1 && part <= rule.CalMinute_10)
        return whole;
    if (rule.CalMinuteFlg_2 && part > rule.CalMinute_20 && part <= rule.CalMinute_21)
        return whole + 30;
    if (rule.CalMinuteFlg_3 && part > rule.CalMinute_30)
        return whole + 60;
    return minutes;
}

TimedDayMoney timedDayMoney(const QList<TimeBand> &bands)
{
    TimedDayMoney out;
    const auto clock = clockBands(bands);
    const auto day = clock ? dayPriceMinutes(*clock) : std::nullopt;
    if (!day)
        out.refusal = kDayBandsIncomplete;
    else
        out.money = fromPriceMinutes(*day);
    return out;
}

TimedCharge priceTimedStay(const TimedPriceRules &rules, QDate startDate, int startMinute, QDate endDate, int endMinute)
{
    const TimedRule &rule = rules.rule;
    const QString mode = rules.priceMode.trimmed().toLower();
    const bool byHour = mode == QLatin1String("s");
    const bool byBands = mode == QLatin1String("m");
    const bool byClock = mode == QLatin1String("t");
    TimedCharge out;
    out.unitPrice = byHour ? rules.hourPrice : Money();
    if (rule.isLowerHourByTime && rule.isHighHourByTime && rule.HighHourByTime < rule.LowerHourByTime) {
        out.refusal = kMinAboveMax;
        return out;
    }

    QDate fromDay = startDate, toDay = endDate;
    int from = startMinute, to = endMinute;
    const bool reversed = fromDay > toDay || (fromDay == toDay && to < from);
    if (reversed) {
        std::swap(fromDay, toDay);
        std::swap(from, to);
    }

    // Free minutes move the start later; a stay they cover costs nothing.
    if (rule.GiveMinuteFlg && rule.GiveMinute > 0 && !reversed) {
        const int total = from + rule.GiveMinute;
        fromDay = fromDay.addDays(total / kDay);
        from = total % kDay;
        if ((fromDay == toDay && from >= to) || fromDay > toDay)
            return out;
    }
    int minutes = int(fromDay.daysTo(toDay)) * kDay + to - from;

    // A minimum or maximum replaces the time spent; the remainder rules then
    // have nothing to round, and a clock-time stay ends where it says.
    bool rulesApply = true;
    auto moveEnd = [&] {
        const int total = from + minutes;
        toDay = fromDay.addDays(total / kDay);
        to = total % kDay;
    };
    if (rule.isLowerHourByTime && rule.LowerHourByTime * 60 > minutes) {
        minutes = rule.LowerHourByTime * 60;
        rulesApply = false;
        if (byClock)
            moveEnd();
    }
    if (rulesApply && rule.isHighHourByTime && minutes > rule.HighHourByTime * 60) {
        minutes = rule.HighHourByTime * 60;
        rulesApply = false;
        if (byClock)
            moveEnd();
    }
    if ((byHour || byBands) && rulesApply)
        minutes = chargedMinutes(rule, minutes);

    PriceMinutes pm = 0;
    if (byHour) {
        pm = rules.hourPrice.raw() * minutes;
    } else if (byBands) {
        int largestEnd = 0;
        for (const HourBand &b : rules.hourBands)
            largestEnd = std::max(largestEnd, b.EndHour);
        if (largestEnd * 60 < minutes) {
            out.refusal = kHourBandsShort;
            return out;
        }
        // Only the bands' lengths count, taken in their order.
        int remaining = minutes;
        for (const HourBand &b : rules.hourBands) {
            if (b.EndHour < b.StartHour) {
                out.refusal = kHourBandInverted;
                return out;
            }
            const int length = (b.EndHour - b.StartHour) * 60;
            if (length >= remaining) {
                pm += b.Price.raw() * remaining;
                break;
            }
            pm += b.Price.raw() * length;
            remaining -= length;
        }
    } else if (byClock) {
        const auto bands = clockBands(rules.timeBands);
        if (!bands) {
            out.refusal = kTimeBandsIncomplete;
            return out;
        }
        ClockWalk walk(rule, rulesApply);
        if (!walk.run(*bands, int(fromDay.daysTo(toDay)), from, to, &out.refusal))
            return out;
        minutes = walk.minutes();
        pm = walk.priceMinutes();
    }

    out.minutes = reversed ? -minutes : minutes;
    out.hours = out.minutes / 60.0;
    out.number = fromPriceMinutes(PriceMinutes(out.minutes) * Money::Scale);
    if (byBands || byClock)
        out.unitPrice = minutes == 0 ? Money() : Money::fromRaw(roundedQuotient(pm, minutes));
    out.money = out.number.times(out.unitPrice);
    return out;
}

TimedCharge priceTimedStay(const TimedPriceRules &rules, const QDateTime &start, const QDateTime &end)
{
    return priceTimedStay(rules, start.date(), start.time().hour() * 60 + start.time().minute(), end.date(),
                          end.time().hour() * 60 + end.time().minute());
}

} // namespace lumba::frontdesk
