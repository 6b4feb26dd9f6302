#pragma once

#include "members/CardRecordForms.h"
#include "members/HeadOfficeDb.h"
#include "members/MemberCards.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace lumba::members {

// Cards prepared before they are sold: an empty card row with the status
// "pre-issued", a type and a kind, its number written onto a stripe or a
// contact IC card (an RF card's serial is its number). Selling it later
// opens the kind's record form in activation mode.

// The card media of the pre-issue window, numbered as its radio group.
enum class CardMedium { Ic = 0, Id = 1, Stripe = 2 };

// What the medium does with the number: the operator types or swipes it
// (ID cards), it is proposed from the clock (stripe and contact IC cards),
// or the RF reader's serial becomes it (IC cards on an RF reader).
enum class NumberSource { Typed, Proposed, RfSerial };
NumberSource numberSource(CardMedium medium, const QString &icCardType);
// The proposed number: the time of day as HHmmsszzz.
QString proposedCardNumber(const QDateTime &now);

// The kinds a card may be pre-issued as, in the window's order.
QList<QString> preIssueKinds();

// The row of a pre-issued card: number and face number alike, the kind and
// type, status "d", a year's validity from today, nothing on it, the
// operator's store and name; every other text empty.
struct PreIssueOperator
{
    QString hotelId;
    QString hotelName;
    QString name;
};
MemberCard preIssuedCard(const QString &number, const QString &kind, const CardType &type, const PreIssueOperator &op,
                         const QDate &today);

// Whether any card, of any kind or status, has this CardCode. Throws DbError.
bool cardNumberTaken(const HeadOfficeDb &ho, const QString &number);

enum class PreIssueStatus { Issued, Taken };
// Appends the pre-issued card; Taken when another card got the number
// first (nothing written). Throws DbError.
PreIssueStatus insertPreIssuedCard(const HeadOfficeDb &ho, const MemberCard &card);

// The card types on the head office, in CardTypeID order. Throws DbError.
QList<CardType> headOfficeCardTypes(const HeadOfficeDb &ho);

// ---- Activation ----

enum class ActivationStatus {
    Ready,          // a pre-issued card: open its form
    NotPreIssued,   // "当前卡没有预发卡!": no card has this number
    AlreadyIssued,  // "当前卡已发卡!": in use, lost or disabled
};
struct ActivationLookup
{
    ActivationStatus status = ActivationStatus::NotPreIssued;
    MemberCard card;
    // The record form of the card's kind; none for a kind no form
    // activates (a sub-card).
    std::optional<CardForm> form;
};
// The card of exactly this CardCode (trimmed). Throws DbError.
ActivationLookup findCardToActivate(const HeadOfficeDb &ho, const QString &number);
std::optional<CardForm> activationForm(const QString &cardKind);

} // namespace lumba::members
