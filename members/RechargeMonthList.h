#pragma once

#include "core/Money.h"
#include "core/SlipLine.h"
#include "members/CardMedia.h"
#include "members/CardQuery.h"
#include "members/HeadOfficeDb.h"
#include "members/MemberCards.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace lumba::members {

// One CZ row of the card-value log as the recharge list shows it: a
// recharge of any card kind, one side of a card-to-card transfer or an
// on-account collection. CardTypeID holds the card kind, CardGroupName the
// card type's name.
struct RechargeListRow
{
    QString CardOpLsh;
    QString HotelID;
    QString CardTypeID;
    QString CardGroupName;
    QString CardCode;
    QString CardFaceID;
    QString ClientName;
    Money OldCardValue;
    Money CardValue;
    Money NowCardValue;
    Money ZsCardValue;
    QString CheckTypeName;
    QString CreateDate;
    QString Operator;
};

// "yyyy-MM-": what the CreateDate of a row of the month begins with.
QString rechargeMonthPrefix(const QDate &day);

// The month's statement: the CZ rows of every store whose CreateDate
// begins with the month prefix (bound, matched as a literal prefix), in
// the order they were made.
BoundQuery rechargeMonthStatement(const QString &monthPrefix);

// The rows of a statement on the card-value log (the month's, or the one
// the query dialog's recharge page builds), read by that one statement.
// Throws DbError.
QList<RechargeListRow> readRechargeRows(const HeadOfficeDb &headOffice, const BoundQuery &statement);

// The list's footers: CardValue and ZsCardValue added over every row shown.
struct RechargeListTotals
{
    Money CardValue;
    Money ZsCardValue;
};
RechargeListTotals rechargeListTotals(const QList<RechargeListRow> &rows);


// The reprinted voucher of a row: the store's name, the title, a rule,
// date, face number and holder, the value lines of the row's kind (a
// stored-value, count or time-period recharge; none for anything else),
// then payment type, operator and the signature line two lines apart.
QList<SlipLine> rechargeReprintLines(const QString &storeName, const RechargeListRow &row);

// The card whose face the reprint rewrites: the card of the row's
// CardCode as the head office holds it now; none for an on-account row
// (its code names a client, not a card) or a card no longer there.
// Throws DbError.
std::optional<MemberCard> reprintCard(const HeadOfficeDb &headOffice, const RechargeListRow &row);

// The face the reprint writes on that card: the head lines, the value
// block chosen by the card's kind (stored value) or else the row's kind
// (count, time period; no block for any other kind) with the card's
// current points, the row's values and date and the card's end date, and
// the foot lines; each line ending LF, CR.
QString rechargeReprintFace(const MemberCard &card, const RechargeListRow &row, const CardFootLines &foot);

} // namespace lumba::members
