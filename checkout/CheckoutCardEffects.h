#pragma once

#include "core/Money.h"
#include "members/CardMedia.h"
#include "members/CardRules.h"

#include <QList>
#include <QString>
#include <optional>

namespace lumba {
class Clock;
class CrossDbTransaction;
class Db;
class OperatorSession;
} // namespace lumba

namespace lumba::checkout {

class CheckoutSession;

// What a settlement does to the member accounts that took part in the bill:
// stored-value and gift cards pay from their balance, on-account clients
// owe more, count cards lose uses, a points card that discounted the bill
// collects points, and every such account collects points and may take a
// new discount rate from them. Each account is read inside the settlement's
// unit of work (locked on PostgreSQL) and changed by one update that
// increments its balance and totals; its card-value log row, written in
// the same unit of work, carries the values that update went from and to.
//
// None of these functions begins, commits or rolls back anything: they work
// inside the caller's unit of work, which rolls back whole when one of them
// answers a refusal or throws DbError. None shows anything either: a
// refusal comes back as data, to be shown after the rollback.

// Why a card effect refuses the settlement.
struct CardEffectRefusal
{
    enum class Kind {
        AccountMissing,        // the payment type's name (a count card: its number) + "客户不存在,不能结帐!"
        PointsCardMissing,     // the card number + "积分卡不存在,不能结帐!"
        PointsBandsIncomplete, // "会员管理中的消费积分基准没有设置完整,请重新设置后再结帐!"
        RateBandsIncomplete,   // "会员管理中的积分折扣率基准没有设置完整,请重新设置后再结帐!"
        MayNotOwe,             // "该卡不允许赊帐消费!": the card would fall below 0
        OverLimit,             // "本次挂帐金额与原先的挂帐金额之和大于挂帐上限!"
    };
    Kind kind = Kind::AccountMissing;
    QString message; // the text shown (box "提示", information icon)
};

// The answer of one card effect: done, or refused with nothing of it to be
// kept (the caller rolls its unit of work back).
struct CardEffectResult
{
    std::optional<CardEffectRefusal> refusal;
    bool ok() const { return !refusal; }
    QString message() const { return refusal ? refusal->message : QString(); }
};

// The catalogue settings the card effects use: the points rule
// (isJiFenNorm "0", "1", "2" and JiFenPercent) and the visual card's head
// and foot lines (CardFoot1 to CardFoot10).
struct CardEffectSettings
{
    members::CardRuleSettings rules;
    members::CardFootLines foot;
};
// Reads them from CY_config on the store connection. Throws DbError.
CardEffectSettings readCardEffectSettings(Db &store);

// ---- Points ----

// The points an amount earns under the points rule: "0" the amount itself,
// "1" the JiFen of the consumption band holding it (lower <= x < upper;
// bands in the order of loadPointsBands), "2" the amount times JiFenPercent.
// nullopt: rule "1" and no band holds the amount.
std::optional<Money> pointsEarned(const members::CardRuleSettings &rules, const QList<members::PointsBand> &bands,
                                  Money amount);
// The points of a payment as its slot keeps them: rule "0" in the plain
// decimal form ("88.5"), the other rules as "0.00" ("44.25").
QString paymentPointsText(const QString &pointsRule, Money points);
// The discount rate an account takes from its new points total, by the
// points-to-rate bands: nullopt when no band holds the total (the
// refusal); otherwise the band's rate when it is in the account's range,
// else the account keeps its rate (the answer is then `current`).
// Stored-value, gift and on-account accounts take rates above 0 up to 1,
// count and points cards rates above 0 and below 1.
enum class RateRange { UpToOne, BelowOne };
std::optional<Money> rateFromPoints(const QList<members::PointsAgioBand> &bands, Money points, RateRange range,
                                    Money current);

// ---- The four effects, in the order the settlement runs them ----

// A settled bill settled again, first of all: gives back everything the
// earlier settlement did to accounts, from the earlier payment rows
// (s.qryCheckDetail) and header (s.qryCheck) as loaded. Stored-value and
// gift cards get their payment back, on-account clients owe it no more,
// count cards get their uses back, period cards their consumption; the
// points of each row are taken off (they may go below 0). When the earlier
// header names a points card (AgioVipType JiFenCard), its points are taken
// off and `earlierPointsCardConsumption` (the consumption that settlement
// added to it, kept on the header) comes off its consumption total. A
// missing account is passed over. One log row per account changed, in the
// settlement's number s.CKSN. Never refuses. Throws DbError.
CardEffectResult UndoCardPay(CrossDbTransaction &work, CheckoutSession &s, const OperatorSession &op,
                             const Clock &clock, Money earlierPointsCardConsumption);

// What CardPayDeduct did to the account of one payment slot.
struct CardPayEffect
{
    int slot = -1;
    QString cardKind;     // IdCard, GiveCard or GuaZhang
    QString accountCode;  // CardCode or WldwID
    Money before, after;  // MoneyOrTimes, or GuaZhangMoney, as the update went from and to
    Money points;         // points credited (the slot's PayJiFen)
    Money nowJiFen;       // the account's points after the update
};

// Charges the payment slots of stored-value cards, gift cards and
// on-account clients (slots with an amount whose CheckTypeID is IdCard,
// GiveCard or GuaZhang, in slot order): the balance moves by the amount and
// the consumption total grows by it; an account that earns points gets the
// points of s.JiFenMoney (credited floored at 0) and, in mode "2", the rate
// its new points give. Writes each slot's PayJiFen (the points as text, "0"
// when the account earns none) and VipPriorValue (the balance the update
// went from, "0.00"), and answers the effects. Refuses a missing account, a
// card that may not consume on credit ("否") and would fall below 0, a
// client beyond its limit, and missing bands. Throws DbError.
struct CardPayResult : CardEffectResult
{
    QList<CardPayEffect> effects;
};
CardPayResult CardPayDeduct(CrossDbTransaction &work, CheckoutSession &s, const OperatorSession &op,
                            const Clock &clock);

// What PointCardSettle did to the points card of the bill.
struct PointCardEffect
{
    Money oldPoints, newPoints; // 0 and 0 for a card that earns no points
    Money consumed;             // added to its consumption total: s.EdtRealMoney
};
// The points card that discounted the bill (s.VipCardKind JiFenCard,
// s.VipCardCode): collects the points of s.JiFenMoney when it earns points
// (s.qryCheck.BillJiFen := those points), takes the rate of its new total in
// mode "2" and counts s.EdtRealMoney as consumption; appends its part of
// s.VipValueStr and its block of s.CardFaceText. The caller keeps
// `consumed` on the header so that a later re-settlement takes exactly
// that back. Throws DbError.
struct PointCardResult : CardEffectResult
{
    PointCardEffect effect;
};
PointCardResult PointCardSettle(CrossDbTransaction &work, CheckoutSession &s, const OperatorSession &op,
                                const Clock &clock);

// What CountCardDeduct did to the count or period card.
struct CountCardEffect
{
    Money before, after; // MoneyOrTimes as the update went from and to (equal on a period card)
    Money uses;          // s.DbJiCiCardNowTimes
    Money points;        // s.JiCiJiFen
    Money nowJiFen;
};
// The count or period card of the bill (s.DbJiCiCardNo not blank and
// s.DbJiCiCardNowTimes not 0): a count card loses the uses, both kinds
// count them as consumption; points and rate as for the other cards.
// Writes s.JiCiJiFen and s.DbJiCiCardCanTimes (the uses the card held
// before the update). Throws DbError.
struct CountCardResult : CardEffectResult
{
    CountCardEffect effect;
};
CountCardResult CountCardDeduct(CrossDbTransaction &work, CheckoutSession &s, const OperatorSession &op,
                                const Clock &clock);

// The visual card's block: CardFoot1 to CardFoot5 each followed by LF CR,
// the lines each preceded by LF CR, LF CR, then CardFoot6 to CardFoot10
// each followed by LF CR (empty foot lines left out).
QString cardFaceBlock(const members::CardFootLines &foot, const QStringList &lines);

} // namespace lumba::checkout
