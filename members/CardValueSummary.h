#pragma once

#include "core/Money.h"
#include "members/CardQuery.h"
#include "members/HeadOfficeDb.h"

#include <QList>
#include <QString>

namespace lumba::members {

// The five summary texts of the card-value log of a period, for the cards
// issued by one store: stored-value, count, points and time-period cards
// (opening balance, the period's recharges, bonuses, consumption, uses and
// points, closing balance), and the money received per payment method.
// Lines follow their heading, each after a line feed and a carriage
// return; numbers in their shortest decimal form (800, 12.5).
struct CardValueSummary
{
    QString FootMemo1; // "充值卡(以发卡店为准):"
    QString FootMemo2; // "计次卡(以发卡店为准):"
    QString FootMemo3; // "积分卡(以发卡店为准):"
    QString FootMemo4; // "时段卡(以发卡店为准):"
    QString FootMemo5; // "充值方式(以发卡店为准):"
};

// Without totals: the five headings alone. With totals: two grouped
// statements over the log of the store's cards (before the start; the
// period by kind, operation and payment method). Dates are yyyy-MM-dd.
// Throws DbError.
CardValueSummary BuildSummary(const HeadOfficeDb &ho, const QString &hotelId, const QString &start, const QString &end,
                              bool withTotals);

// A row of the card-value log as the analysis lists and prints it.
struct CardLogRow
{
    QString CardOpLsh;
    QString OpTypeFlag;
    QString HotelID;
    QString HotelName;
    QString CKSN;
    QString CardGroupName;
    QString CardFaceID;
    QString ClientName;
    Money OldCardValue;
    Money OldJiFenValue;
    Money CardValue;
    Money ZsCardValue;
    Money JiFenValue;
    Money NowCardValue;
    Money NowJiFenValue;
    QString CreateDate;
    QString Operator;
};

// The log rows the card query dialog's analysis page selects, in its
// order. Throws DbError.
QList<CardLogRow> loadCardLogRows(const HeadOfficeDb &ho, const BoundQuery &query);

} // namespace lumba::members
