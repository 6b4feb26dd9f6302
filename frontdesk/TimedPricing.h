#pragma once

#include "core/Money.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace lumba::frontdesk {

// How a timed item's stay is charged (Qp_ItemLastTime, one row per item).
// isCalMinuteMode: "0" the exact time, "1" the part of an hour is free,
// "2" it counts as a whole hour, "3" by the three options below, tried in
// their order (drop it, half an hour, a whole hour).
struct TimedRule
{
    QString DishSN;
    bool isLowerHourByTime = false;
    int LowerHourByTime = 0;
    bool isHighHourByTime = false;
    int HighHourByTime = 0;
    bool GiveMinuteFlg = false;
    int GiveMinute = 0;
    QString isCalMinuteMode = QStringLiteral("0");
    bool CalMinuteFlg_1 = false;
    int CalMinute_10 = 0;
    bool CalMinuteFlg_2 = false;
    int CalMinute_20 = 0;
    int CalMinute_21 = 0;
    bool CalMinuteFlg_3 = false;
    int CalMinute_30 = 0;
};

// An hour band (Qp_ItemPriceOfHour): the hourly price from StartHour to
// EndHour of the stay.
struct HourBand
{
    QString ItemTimeID;
    QString DishSN;
    int StartHour = 0;
    int EndHour = 0;
    Money Price;
};

// A clock-time band (Qp_ItemPriceOfTime): the hourly price from StartTime
// to EndTime ("HH:mm"); a band whose start is later than its end runs past
// midnight, an end of "00:00" is midnight.
struct TimeBand
{
    QString ItemTimeID;
    QString DishSN;
    QString StartTime;
    QString EndTime;
    Money Price;
};

// Everything a timed item is priced by. priceMode is the item's
// isPriceByUnit: "s" one hourly price (hourPrice), "m" the hour bands,
// "t" the clock-time bands; any other mode charges nothing.
struct TimedPriceRules
{
    QString priceMode = QStringLiteral("s");
    Money hourPrice;
    TimedRule rule;
    QList<HourBand> hourBands;
    QList<TimeBand> timeBands;
};

// What a stay comes to. A refusal (a rule set up wrong) charges nothing and
// says why; the hours are the quantity of the line, unitPrice its price
// (the hourly price in mode "s", the money per hour charged otherwise). A
// stay whose end lies before its start is charged negatively.
struct TimedCharge
{
    QString refusal;
    double hours = 0;
    Money money;
    Money unitPrice;
    bool ok() const { return refusal.isEmpty(); }
};

// The minutes charged for a stay of the given minutes by the rule's
// remainder mode; whole hours are charged as they are.
int chargedMinutes(const TimedRule &rule, int minutes);

// Prices a stay from start to end: free minutes move the start later, the
// minimum and maximum replace the time spent (and then no remainder rule
// applies), the remainder is charged by its mode, and the charged time is
// priced by the item's mode.
TimedCharge priceTimedStay(const TimedPriceRules &rules, const QDateTime &start, const QDateTime &end);

} // namespace lumba::frontdesk
