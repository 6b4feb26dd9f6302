/*
 * Prepares member cards before sale and finds them again when they are sold. numberSource picks
 * how a card's number is obtained, and proposedCardNumber supplies a clock-based one.
 * cardNumberTaken lets the caller check a number, preIssuedCard builds the row, and
 * insertPreIssuedCard writes it to the head office. findCardToActivate later reads the row back by
 * CardCode, and activationForm maps its CardGroupID to the record form that activates it.
 */
#include "members/CardPreIssue.h"

#include "core/CardValueLog.h"
#include "core/Db.h"
#include "members/CardStore.h"

#include <QSqlRecord>

namespace lumba::members {

NumberSource numberSource(CardMedium medium, const QString &icCardType)
{
    // Only an IC card whose icCardType, trimmed, is exactly "2" takes the reader's serial; any
    // other IC type text, empty included, gets a proposed number.
    switch (medium) {
    case CardMedium::Id: return NumberSource::Typed;
    case CardMedium::Stripe: return NumberSource::Proposed;
    case CardMedium::Ic: return icCardType.trimmed() == QLatin1String("2") ? NumberSource::RfSerial : NumberSource::Proposed;
    }
    // Reached only for a value outside the three enumerators.
    return NumberSource::Typed;
}

QString proposedCardNumber(const QDateTime &now)
{
    // Nine digits of the time of day; 14:05:09.042 gives "140509042". The date is dropped, so the
    // same moment on another day, or two proposals in one millisecond, give the same number;
    // cardNumberTaken is the check for that.
    return now.time().toString(QStringLiteral("HHmmsszzz"));
}

QList<QString> preIssueKinds()
{
    // Kind codes in the order the window lists them.
    return {CardKind::JiCiCard, CardKind::ShiDuanCard, CardKind::JiFenCard, CardKind::IdCard};
}

MemberCard preIssuedCard(const QString &number, const QString &kind, const CardType &type, const PreIssueOperator &op,
                         const QDate &today)
{
    MemberCard c;
    for (const MemberCardColumn &column : memberCardColumns())
        if (auto field = std::get_if<QString MemberCard::*>(&column.field))
            c.**field = QStringLiteral("");
    // The trimmed number serves as both CardCode and CardFaceID, so the face number is always the
    // card number here.
    const QString code = number.trimmed();
    c.CardCode = code;
    c.CardFaceID = code;
    c.CardGroupID = kind;
    c.CardTypeID = type.CardTypeID;
    c.CardTypeName = type.CardTypeName;
    c.isBlankOut = CardStatus::PreIssued;
    // Validity is 365 days on from today, not the same calendar date a year later.
    c.EndDate = today.addDays(365).toString(QStringLiteral("yyyy-MM-dd"));
    c.CreateDate = today.toString(QStringLiteral("yyyy-MM-dd"));
    // Birthday has no real value yet and is set to the creation day.
    c.Birthday = today.toString(QStringLiteral("yyyy-MM-dd"));
    c.Sex = QStringLiteral("男");
    c.PaperTypeID = QStringLiteral("身份证");
    c.isQianZhangXiaoFei = QStringLiteral("否");
    c.isCalJiFenAndAgio = CardPointsMode::EarnPoints;
    c.AgioRate = Money::fromYuan(1);
    c.isFuCard = QStringLiteral("n");
    c.isTransfer = QStringLiteral("n");
    c.isBackup = QStringLiteral("n");
    c.HotelID = op.hotelId;
    c.HotelName = op.hotelName;
    c.Operator = op.name;
    return c;
}

bool cardNumberTaken(const HeadOfficeDb &ho, const QString &number)
{
    // Any row with the trimmed number counts, whatever its kind or status; only the existence of a
    // row is tested.
    return ho.db.row(QStringLiteral("SELECT 1 FROM %1 WHERE CardCode = ?").arg(ho.table(QStringLiteral("HY_Member"))),
                     {number.trimmed()})
        .has_value();
}

PreIssueStatus insertPreIssuedCard(const HeadOfficeDb &ho, const MemberCard &card)
{
    // The face number is the card number: only the number must be free.
    return CardStore(ho.db).insertCard(card, false) == CardSaveStatus::Saved ? PreIssueStatus::Issued
                                                                           : PreIssueStatus::Taken;
}

QList<CardType> headOfficeCardTypes(const HeadOfficeDb &ho)
{
    QList<CardType> out;
    // Columns are read by position: id, name, then ShowOrder. The list is sorted by CardTypeID,
    // not by ShowOrder.
    for (const QSqlRecord &r : ho.db.rows(QStringLiteral("SELECT CardTypeID, CardTypeName, ShowOrder FROM %1 ORDER BY CardTypeID")
                                              .arg(ho.table(QStringLiteral("HY_CardType")))))
        out << CardType{r.value(0).toString(), r.value(1).toString(), r.value(2).toInt()};
    return out;
}

std::optional<CardForm> activationForm(const QString &cardKind)
{
    // Matching is trimmed and case-insensitive; a kind that matches none of the four gives no
    // form.
    const QString k = cardKind.trimmed();
    if (k.compare(CardKind::IdCard, Qt::CaseInsensitive) == 0)
        return CardForm::StoredValue;
    if (k.compare(CardKind::JiCiCard, Qt::CaseInsensitive) == 0)
        return CardForm::Count;
    if (k.compare(CardKind::ShiDuanCard, Qt::CaseInsensitive) == 0)
        return CardForm::TimePeriod;
    if (k.compare(CardKind::JiFenCard, Qt::CaseInsensitive) == 0)
        return CardForm::Points;
    return std::nullopt;
}

ActivationLookup findCardToActivate(const HeadOfficeDb &ho, const QString &number)
{
    ActivationLookup out;
    const auto r = ho.db.row(QStringLiteral("SELECT %1 FROM %2 WHERE CardCode = ?")
                                 .arg(memberCardSelectList(), ho.table(QStringLiteral("HY_Member"))),
                             {number.trimmed()});
    // No row leaves the defaults: NotPreIssued, an empty card and no form.
    if (!r)
        return out;
    out.card = memberCardFrom(*r);
    // Any status other than pre-issued, compared trimmed and case-insensitively, gives
    // AlreadyIssued with the card filled in but no form.
    if (out.card.isBlankOut.trimmed().compare(CardStatus::PreIssued, Qt::CaseInsensitive) != 0) {
        out.status = ActivationStatus::AlreadyIssued;
        return out;
    }
    out.status = ActivationStatus::Ready;
    // Ready can still carry no form when the kind is not one activationForm knows.
    out.form = activationForm(out.card.CardGroupID);
    return out;
}

} // namespace lumba::members
