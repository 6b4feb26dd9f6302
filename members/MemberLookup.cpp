/*
 * Reads member cards from the head-office database: findMemberCard matches one code against either
 * the card code or the printed face number among rows whose isBlankOut is 'n' and copies the
 * selected columns into a MemberCard, while memberPhoto returns one stored picture of a card.
 */
#include "members/MemberLookup.h"

#include "core/Db.h"

namespace lumba::members {

// When only face numbers match and several cards share one, the trailing CardCode in the ORDER BY
// takes the lowest code, so the same card is found each time.
std::optional<MemberCard> findMemberCard(Db &headOffice, const QString &code)
{
    // A code that is one card's code and another card's printed number
    // finds the card of that code.
    const auto r = headOffice.row(QStringLiteral("SELECT CardCode, CardFaceID, CardGroupID, MoneyOrTimes, ClientName, "
                                                 "NowJiFen, PrvRealDate, CreateDate, CardTypeID, CardTypeName, EndDate "
                                                 "FROM HY_Member WHERE isBlankOut = 'n' AND (CardCode = ? OR CardFaceID = ?) "
                                                 "ORDER BY CASE WHEN CardCode = ? THEN 0 ELSE 1 END, CardCode LIMIT 1"),
                                  {code, code, code});
    // No card in use matches either column: an empty optional, never a default card.
    if (!r)
        return std::nullopt;
    MemberCard c;
    c.CardCode = r->value(0).toString();
    c.CardFaceID = r->value(1).toString();
    c.CardGroupID = r->value(2).toString();
    c.MoneyOrTimes = Money::fromVariant(r->value(3));
    c.ClientName = r->value(4).toString();
    c.NowJiFen = r->value(5).toDouble();
    c.PrvRealDate = r->value(6).toString();
    c.CreateDate = r->value(7).toString();
    c.CardTypeID = r->value(8).toString();
    c.CardTypeName = r->value(9).toString();
    c.EndDate = r->value(10).toString();
    return c;
}

QByteArray memberPhoto(Db &headOffice, const QString &cardCode)
{
    // Rows whose picture is null are passed over; among the rest the lowest CardGroupID is taken.
    return headOffice
        .scalar(QStringLiteral("SELECT PhotoImg FROM HY_CardImage WHERE CardCode = ? AND PhotoImg IS NOT NULL "
                               "ORDER BY CardGroupID LIMIT 1"),
                {cardCode})
        .toByteArray();
}

} // namespace lumba::members
