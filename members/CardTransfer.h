#pragma once

#include "core/Money.h"
#include "members/CardLogEntry.h"
#include "members/HeadOfficeDb.h"
#include "members/MemberCards.h"

#include <QString>
#include <functional>

namespace lumba {
class Clock;
class OperatorSession;
} // namespace lumba

namespace lumba::members {

// The subject a transfer starts with.
inline const QString kTransferKeMuId = QStringLiteral("00010008");
inline const QString kTransferKeMuName = QStringLiteral("充值卡充值");

// The log row a transfer prepares for each card when its window opens:
// the operator's store and name, a CZ row of a stored-value card paid in
// cash, with its own key and bill number.
CardLogEntry preparedTransferEntry(const OperatorSession &op, const QDateTime &now, const QString &cardOpLsh,
                                   const QString &ckSn, const QString &checkoutDate, const QString &banCiName);

// One transfer as the window hands it over: the two cards as their lookups
// found them, the amount (negative moves value from the target to the
// source), and the two prepared rows; the source row carries what the
// window's boxes edited (payment type, subject, summary, date, bill
// number).
struct TransferRequest
{
    MemberCard source;
    MemberCard target;
    Money amount;
    CardLogEntry sourceEntry;
    CardLogEntry targetEntry;
};

enum class TransferStatus {
    Done,
    SourceGone, // the source card is no longer in use: nothing written
    TargetGone, // the target card is no longer in use: nothing written
};

struct TransferPosted
{
    TransferStatus status = TransferStatus::SourceGone;
    CardLogEntry source; // the rows as written
    CardLogEntry target;
};

// Moves the amount from the source card to the target card in one
// head-office transaction: each card's balance and recharge total change by
// one atomic increment (so a recharge or payment of either card at the
// same moment elsewhere is kept), and each card gets its CZ log row with
// the values its update went from and to and a key of its own. The cards
// are updated in the order of their numbers, so two transfers between the
// same cards in opposite directions wait for each other rather than
// deadlock. Nothing is written unless both cards are in use. Throws
// DbError (the transaction then rolls back whole).
// `afterFirstRow` runs between the two log rows (tests fail or wait
// there).
TransferPosted postTransfer(const HeadOfficeDb &headOffice, const TransferRequest &request, const OperatorSession &op,
                            const Clock &clock, const std::function<void()> &afterFirstRow = {});

// The lines of the transfer voucher, in their order: the store's name,
// the title, a rule, then date, amount, each card's face number, holder
// and balance before and after, the operator and the signature line.
QStringList transferSlipLines(const QString &storeName, const TransferPosted &posted, const QString &amountShown);

} // namespace lumba::members
