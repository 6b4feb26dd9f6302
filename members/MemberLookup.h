#pragma once

#include "core/Money.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace lumba {
class Db;
}

namespace lumba::members {

// A member card in use, as the opening of a guest attaches it to the hand.
struct MemberCard
{
    QString CardCode;
    QString CardFaceID;
    QString CardGroupID;
    Money MoneyOrTimes;
    QString ClientName;
    double NowJiFen = 0;
    QString PrvRealDate;
    QString CreateDate;
    QString CardTypeID;
    QString CardTypeName;
    QString EndDate;
};

// The card whose code or printed number is `code`, among the cards in use
// (isBlankOut "n") of the head-office table; a card's end date is not
// tested. Throws DbError.
std::optional<MemberCard> findMemberCard(Db &headOffice, const QString &code);
// The member's photo (a JPEG picture); empty when there is none. Throws DbError.
QByteArray memberPhoto(Db &headOffice, const QString &cardCode);

} // namespace lumba::members
