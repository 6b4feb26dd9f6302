/*
 * Finds the card holder a customer-service record names, and builds the filter that the record
 * lists share. Both lookups read a card from the card store on the head-office database and keep
 * four of its fields. The filter always holds the day range and adds a member test only when the
 * member text is not blank.
 */
#include "customer/CustomerRecords.h"

#include "members/CardQuery.h"
#include "members/CardStore.h"

namespace lumba::customer {

namespace {

CardHolder holderOf(const members::MemberCard &card)
{
    return CardHolder{card.CardCode, card.CardFaceID, card.CardGroupID, card.ClientName};
}

} // namespace

std::optional<CardHolder> lookUpCardHolder(Db &headOffice, const QString &number)
{
    const auto card = members::CardStore(headOffice).first(number);
    if (!card)
        return std::nullopt;
    return holderOf(*card);
}

std::optional<CardHolder> cardHolderByCode(Db &headOffice, const QString &cardCode)
{
    // A blank code returns none before any query runs; the trimmed code is what the store looks
    // up, so surrounding spaces still match.
    if (cardCode.trimmed().isEmpty())
        return std::nullopt;
    const auto card = members::CardStore(headOffice).card(cardCode.trimmed());
    if (!card)
        return std::nullopt;
    return holderOf(*card);
}

RecordWhere recordSearchWhere(const RecordSearch &search)
{
    RecordWhere w{QStringLiteral("WHERE CreateDate >= ? AND CreateDate <= ?"),
                  {recordDay(search.from), recordDay(search.to)}};
    const QString text = search.memberText.trimmed();
    if (!text.isEmpty()) {
        w.where += QStringLiteral(" AND (CardFaceID LIKE ? ESCAPE '!' OR CardCode LIKE ? ESCAPE '!' "
                                  "OR ClientName LIKE ? ESCAPE '!')");
        // The one pattern is bound three times, once for each column, so a row matches when any
        // one of face number, chip number or name contains the text.
        const QString pattern = members::likeContainsPattern(text);
        w.params << pattern << pattern << pattern;
    }
    return w;
}

bool isRecordDate(const QString &text)
{
    // A date passes only when it is exactly ten characters and the parse gives a real day, so a
    // day such as month 13 fails.
    return text.size() == 10 && QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid();
}

QString recordDay(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace lumba::customer
