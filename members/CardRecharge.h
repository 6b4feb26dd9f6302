#pragma once

#include "core/AccountLedger.h"
#include "core/Money.h"
#include "members/CardMedia.h"
#include "members/MemberCards.h"

#include <QList>
#include <QString>
#include <optional>

namespace lumba {
class AccountLedger;
class Clock;
class CrossDbTransaction;
class Db;
class OperatorSession;
} // namespace lumba

namespace lumba::members {

// The three recharges: money onto a stored-value card, uses onto a count
// card, a renewal (and gifted uses) of a time-period card.
enum class RechargeKind { StoredValue, Count, TimePeriod };

// What tells the three apart: the card kind they take, their captions and
// texts, the store account and the receipt template.
struct RechargeKindInfo
{
    QString cardKind;        // CardKind code
    QString caption;         // the dialog's caption
    QString defaultKeMuName; // the subject "00040001" is named so
    QString notKindMessage;  // the save refuses another kind of card with it
    QString journalTypeName; // InOutTypeName of the journal row
    QString opLogPrefix;     // "充值卡号:" ...
    QString reportTemplate;  // the receipt, under ReportFile/YingYe/
};
const RechargeKindInfo &rechargeKindInfo(RechargeKind kind);

// The subject every recharge starts with.
inline const QString kRechargeKeMuId = QStringLiteral("00040001");

// A payment type offered to the recharges: the operator's own types and
// the system types cash, foreign-currency card and card ("XianJin",
// "WaiBiShuaKa", "ShuaKa"), in their ShowOrder. An empty ToRmbRate means
// no conversion.
struct RechargePaymentType
{
    QString CheckTypeID;
    QString CheckTypeName;
    std::optional<Money> ToRmbRate;
};
QList<RechargePaymentType> rechargePaymentTypes(Db &store);

// The value a stored-value recharge credits for an amount received: the
// amount turned into yuan by the payment type's rate (none when empty),
// then the card type's bonus band with the largest EndMoney not above its
// absolute value: p + ZsMoney + ZsRate * p for p > 0, p - ZsMoney +
// ZsRate * p for p <= 0; without a band p itself. Throws DbError.
Money rechargeValue(Db &store, const QString &cardTypeId, Money amountReceived, std::optional<Money> toRmbRate);

// The seller's commission on a recharge (0 without a seller): with
// oneCommissionOnly ("isEmpTxTcOne" "y") nothing when the card's log
// already holds a recharge with a commission; else the commission band
// with the largest EndMoney not above the amount received (sign kept):
// TcMoney + amount * TcRate; no band: 0. Throws DbError.
Money rechargeCommission(Db &store, Db &headOffice, const QString &headOfficeLog, const MemberCard &card,
                         Money amountReceived, bool oneCommissionOnly);

// One recharge as the dialog hands it over at its save.
struct RechargeRequest
{
    RechargeKind kind = RechargeKind::StoredValue;
    MemberCard card;        // as the lookup found it
    QString typedNumber;    // the card number box's text, for the journal
    Money amountReceived;   // 收到金额, in the payment type's currency
    Money value;            // 增加金额 / 增加次数 / 赠送次数
    QString endDate;        // the card's new end date, "yyyy-MM-dd"
    RechargePaymentType payment;
    QString keMuId;
    QString keMuName;
    QString zhaiYaoId;
    QString zhaiYaoName;
    QString ckSn;           // the recharge bill number
    QString createDate;     // the date box, "yyyy-MM-dd"
    QString openedDate;     // the date the box showed when the dialog opened
    QString checkoutDate;   // the business date
    QString banCiName;      // the shift
    bool invoice = false;
    QString memo;
    Money commission;
};

enum class RechargeStatus {
    Done,
    CardGone,     // the card is no longer in use (or no longer of this kind): nothing written
    Insufficient, // a refund larger than the card holds: nothing written
};

// The recharge row as posted, and what the receipt and the card face show.
struct RechargePosted
{
    RechargeStatus status = RechargeStatus::CardGone;
    CardValueLogRow row;
    Money accountBalance; // the account's balance after the recharge
};

// Posts a recharge through the unit of work: the card credited by one
// atomic update (never below 0), its log row with the values that update
// went from and to, stamped with the moment of that update (key, time
// and, unless the operator typed another date, date), the store account
// (created when missing) and its journal row through the store's cash
// book. The caller commits. Throws DbError.
RechargePosted postRecharge(CrossDbTransaction &work, const AccountLedger &ledger, const RechargeRequest &request,
                            const OperatorSession &op, const Clock &clock);

// The store account of a recharge kind, as the first recharge creates it.
NewAccount rechargeAccount(RechargeKind kind);

// The card memo a recharge leaves: the date box text and "充值,已给发票"
// or "充值".
QString rechargeMemo(const QString &createDate, bool invoice);

// The face text of the card after a recharge (each line ending LF, CR):
// the head lines CardFoot1-5, the holder block, the recharge block of the
// kind and the foot lines CardFoot6-10.
QString rechargeFaceText(RechargeKind kind, const MemberCard &card, const CardValueLogRow &row, const QString &newEndDate,
                         const CardFootLines &foot);

} // namespace lumba::members
