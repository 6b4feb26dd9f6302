#pragma once

#include "core/SlipLine.h"
#include "members/CardMedia.h"
#include "members/HeadOfficeDb.h"
#include "members/MemberCards.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace lumba::customer {

// The card lookup kiosk ("查卡"): a member looks a card up by its number,
// changes its password, prints its data. Cards are read and written on the
// head office, where they live. Every function throws DbError.

// The outcome of a password change.
enum class KioskPasswordStatus {
    Changed,       // the new password is stored
    NoCard,        // "该卡不存在!"
    WrongPassword, // "密码不正确!": nothing written
    ChangedElsewhere, // the card's password changed meanwhile: nothing written
};

class CardKiosk
{
public:
    explicit CardKiosk(const members::HeadOfficeDb &ho) : m_ho(ho) {}

    // The card whose face number or card number the text (trimmed) is;
    // with several, the first in the card store's order.
    std::optional<members::MemberCard> find(const QString &number) const;
    // Whether the typed current password (trimmed) is the card's.
    static bool passwordMatches(const members::MemberCard &card, const QString &typed);
    // Stores the new password (its salted hash; an empty text clears it) on
    // the card as it was read, while its stored password is still the one
    // read.
    KioskPasswordStatus changePassword(const members::MemberCard &asRead, const QString &newPassword) const;

private:
    members::HeadOfficeDb m_ho;
};

// The memo lines of a card by its kind, each followed by an empty line;
// none for a sub-card or any other kind.
QStringList kioskCardLines(const members::MemberCard &card);
// The printout: the store's name, the heading, the card's face number and
// holder, the kind's value line (stored-value, count and points cards),
// the date and the signature line.
QList<SlipLine> kioskPrintLines(const QString &hotelName, const members::MemberCard &card, const QDate &today);
// The text written on the face of a visual card.
QString kioskCardFace(const members::MemberCard &card, const members::CardFootLines &foot);

} // namespace lumba::customer
