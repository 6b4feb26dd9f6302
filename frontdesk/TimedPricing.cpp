#include "frontdesk/TimedPricing.h"

#include <QTime>
#include <algorithm>
#include <cmath>

namespace lumba::frontdesk {

namespace {

const QString kMinAboveMax = QStringLiteral("最低时长大于最高时长,不符逻辑!");
const QString kHourBandsShort = QStringLiteral("第二种计价方式的消费小时数大于最大小时数,设置完整!");
const QString kHourBandInverted = QStringLiteral("第二种计价方式开始小时数大于结束小时数,设置不符逻辑!");
const QString kTimeBandsIncomplete = QStringLiteral("第三种计价方式设置不完整!");

// The hourly price for the given minutes, to the ten-thousandth.
Money forMinutes(Money perHour, qint64 minutes)
{
    const double raw = double(perHour.raw()) * double(minutes) / 60.0;
    return Money::fromRaw(static_cast<int64_t>(std::llround(raw)));
}

// "HH:mm" as minutes of the day, or -1.
int minuteOfDay(const QString &text)
{
    const QTime t = QTime::fromString(text.trimmed(), QStringLiteral("HH:mm"));
    return t.isValid() ? t.hour() * 60 + t.minute() : -1;
}

// The band in which the minute of the day falls, and the minutes from it
// to the band's end; nullptr when no band holds it.
const TimeBand *bandAt(const QList<TimeBand> &bands, int minute, int *untilEnd)
{
    for (const TimeBand &b : bands) {
        const int from = minuteOfDay(b.StartTime);
        int to = minuteOfDay(b.EndTime);
        if (from < 0 || to < 0)
            continue;
        if (to == 0)
            to = 1440;
        if (from < to && minute >= from && minute < to) {
            *untilEnd = to - minute;
            return &b;
        }
        if (from > to && (minute >= from || minute < to)) {
            *untilEnd = minute >= from ? 1440 - minute + to : to - minute;
            return &b;
        }
    }
    return nullptr;
}

} // namespace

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

TimedCharge priceTimedStay(const TimedPriceRules &rules, const QDateTime &start, const QDateTime &end)
{
    const TimedRule &rule = rules.rule;
    const QString mode = rules.priceMode.trimmed().toLower();
    const bool byBands = mode == QLatin1String("m") || mode == QLatin1String("t");
    TimedCharge out;
    out.unitPrice = byBands ? Money() : rules.hourPrice;
    if (rule.isLowerHourByTime && rule.isHighHourByTime && rule.LowerHourByTime > rule.HighHourByTime) {
        out.refusal = kMinAboveMax;
        return out;
    }

    QDateTime from = start;
    QDateTime to = end;
    const bool reversed = to < from;
    if (reversed)
        std::swap(from, to);
    if (rule.GiveMinuteFlg && rule.GiveMinute > 0 && !reversed) {
        from = from.addSecs(qint64(rule.GiveMinute) * 60);
        if (from >= to)
            return out;
    }
    int minutes = int(from.secsTo(to) / 60);

    // A minimum or maximum replaces the time spent; the remainder rules
    // then have nothing to round.
    bool roundRemainder = true;
    if (rule.isLowerHourByTime && rule.LowerHourByTime * 60 > minutes) {
        minutes = rule.LowerHourByTime * 60;
        roundRemainder = false;
    } else if (rule.isHighHourByTime && minutes > rule.HighHourByTime * 60) {
        minutes = rule.HighHourByTime * 60;
        roundRemainder = false;
    }

    Money money;
    int charged = minutes;
    if (mode == QLatin1String("s") || mode == QLatin1String("m")) {
        if (roundRemainder)
            charged = chargedMinutes(rule, minutes);
    }
    if (mode == QLatin1String("s")) {
        money = forMinutes(rules.hourPrice, charged);
    } else if (mode == QLatin1String("m")) {
        QList<HourBand> bands = rules.hourBands;
        std::stable_sort(bands.begin(), bands.end(),
                         [](const HourBand &a, const HourBand &b) { return a.StartHour < b.StartHour; });
        int largestEnd = 0;
        for (const HourBand &b : bands)
            largestEnd = std::max(largestEnd, b.EndHour);
        if (largestEnd * 60 < charged) {
            out.refusal = kHourBandsShort;
            return out;
        }
        int remaining = charged;
        for (const HourBand &b : bands) {
            if (remaining <= 0)
                break;
            if (b.EndHour < b.StartHour) {
                out.refusal = kHourBandInverted;
                return out;
            }
            const int length = (b.EndHour - b.StartHour) * 60;
            const int part = std::min(length, remaining);
            money += forMinutes(b.Price, part);
            remaining -= part;
        }
    } else if (mode == QLatin1String("t")) {
        // The stay is walked through the bands from the start's time of day;
        // only the part in the last band is rounded by the remainder rule.
        charged = 0;
        int remaining = minutes;
        int clock = from.time().hour() * 60 + from.time().minute();
        while (remaining > 0) {
            int untilEnd = 0;
            const TimeBand *band = bandAt(rules.timeBands, clock, &untilEnd);
            if (!band) {
                out.refusal = kTimeBandsIncomplete;
                return out;
            }
            const int part = std::min(remaining, untilEnd);
            const int billed = (part == remaining && roundRemainder) ? chargedMinutes(rule, part) : part;
            money += forMinutes(band->Price, billed);
            charged += billed;
            remaining -= part;
            clock = (clock + part) % 1440;
        }
    }

    out.hours = charged / 60.0;
    out.money = money;
    if (byBands)
        out.unitPrice = charged == 0 ? Money() : Money::fromRaw(static_cast<int64_t>(std::llround(double(money.raw()) * 60.0 / charged)));
    if (reversed) {
        out.hours = -out.hours;
        out.money = -out.money;
    }
    return out;
}

} // namespace lumba::frontdesk
