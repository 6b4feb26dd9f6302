#pragma once

#include "core/Money.h"
#include "members/CardQuery.h"
#include "members/HeadOfficeDb.h"

#include <QList>
#include <QString>

namespace lumba::members {

// One card's line of the member ranking: what its card-value log rows of
// the period add up to. Kind and type follow the log's convention (the
// kind in CardTypeID, the type in CardGroupID).
struct RankingRow
{
    QString CardCode;
    QString CardFaceID;
    QString CardTypeID;    // the card kind
    QString CardGroupID;   // the card type
    QString CardGroupName; // the card type's name
    QString ClientName;
    Money ChongZhiValue; // the CZ rows' CardValue
    Money CzZsCardValue; // every row's ZsCardValue
    Money XiaoFeiValue;  // the XF rows' CardValue (negative)
    Money JiFenValue;    // every row's JiFenValue
    QString Memo;        // the period, "start 至 end"
};

// The card kinds the ranking's choice reads: "ALL" the stored-value, count
// and time-period cards, "IdCard" the stored-value cards, "JiCiCard" the
// count and time-period cards; nothing for any other text.
QStringList rankingCardKinds(const QString &cardKind);

// The period text of the ranking rows.
QString rankingPeriod(const QString &start, const QString &end);

// Builds the ranking from two statements on the head office, whatever the
// number of cards: the log rows the conditions select, summed per card and
// kind, and the cards of the kind choice, each taking the sums written
// under its own kind; cards without rows are left out. Rows by card number. Nothing is written: each build has its
// own rows, whatever other workstations build at the same time. Throws
// DbError.
QList<RankingRow> BuildRanking(const HeadOfficeDb &ho, const BoundQuery &logConditions, const QString &cardKind,
                               const QString &period);

} // namespace lumba::members
