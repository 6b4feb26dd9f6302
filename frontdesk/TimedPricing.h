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
// isPriceByUnit (at checkout the line's copy, isMulPrice, with the line's
// Price as hourPrice): "s" one hourly price (hourPrice), "m" the hour bands,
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
// says why, in the words the operator is shown. minutes is the charged time
// in whole minutes and number the quantity the line stores: the hours to
// four decimals. unitPrice is the line's price (the hourly price in mode
// "s", the money per charged hour in modes "m" and "t", 0 in any other
// mode), and money is number x unitPrice in four decimals: what the line's
// stored quantity and price give back everywhere they are read. A stay whose
// end lies before its start is charged negatively.
struct TimedCharge
{
    QString refusal;
    int minutes = 0;
    double hours = 0;
    Money number;
    Money money;
    Money unitPrice;
    bool ok() const { return refusal.isEmpty(); }
};

// The minutes charged for a stay of the given whole minutes by the rule's
// remainder mode; whole hours are charged as they are. The part of an hour
// meets the thresholds in whole minutes, so 1 h 10 min has a part of
// exactly 10.
int chargedMinutes(const TimedRule &rule, int minutes);

// Prices a stay from start to end (a day and a minute of that day each):
// free minutes move the start later, the minimum and maximum replace the
// time spent (and then no remainder rule applies, and in mode "t" the end
// moves to start plus that time), the remainder is charged by its mode
// (in mode "t" only the last, partial part of a band), and the charged time
// is priced by the item's mode. Bands are taken in the order given; the
// readers give them by StartHour or StartTime, then by key.
TimedCharge priceTimedStay(const TimedPriceRules &rules, QDate startDate, int startMinute, QDate endDate, int endMinute);
TimedCharge priceTimedStay(const TimedPriceRules &rules, const QDateTime &start, const QDateTime &end);

// The money of one whole day by the clock-time bands: the night band from
// midnight to its end, then every band from there on to its end (or to
// midnight, for the night band and a band ending at "00:00"). Without a
// night band the bands must begin at "00:00"; otherwise, or with a band time
// that is not "HH:mm", the refusal says so and the money is 0.
struct TimedDayMoney
{
    QString refusal;
    Money money;
    bool ok() const { return refusal.isEmpty(); }
};
TimedDayMoney timedDayMoney(const QList<TimeBand> &bands);

// "HH:mm" (two digits each, 00:00 to 23:59) as the minute of the day, or -1.
int timedMinuteOfDay(const QString &text);

} // namespace lumba::frontdesk
