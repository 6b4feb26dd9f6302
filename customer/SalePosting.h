#pragma once

#include "core/AccountLedger.h"
#include "core/Money.h"
#include "customer/TicketCodes.h"
#include "customer/TicketRows.h"

#include <QList>
#include <QString>

namespace lumba {
class Clock;
class Db;
class OperatorSession;
} // namespace lumba

namespace lumba::customer {

// What the ticket and the coupon sale post alike: the finance record, the
// chosen cash account's balance and its journal row.

// The input a refusal of a sale dialog is about, for the focus.
enum class SaleField { None, Type, Start, End, Subject, Account, Payment, Count, Amount };

// One test of a confirm: when it fails, the confirm stops with its text
// and puts the focus on its field.
struct SaleCheck
{
    bool failed;
    const char *text;
    SaleField field;
};

// A cash account of the sale dialogs' lists.
struct CashAccount
{
    QString AccountID;
    QString AccountName;
};

// The cash accounts, by id. Throws DbError.
QList<CashAccount> cashAccounts(Db &store);

// The record as a sale dialog opens with it: its bill number ("SZ"), the
// time, the operator, the default subject, the first account and the
// payment type given. Throws DbError.
TicketSaleRecord prepareSaleRecord(Db &store, const OperatorSession &op, const Clock &clock, const QList<CashAccount> &accounts,
                                   const QString &paymentId, const QString &paymentName);

// How the money of one completed record moves.
struct SaleMoney
{
    TicketFamily family = TicketFamily::Ticket; // the records' and the journal's income type
    bool in = true;                             // raises the account ("in") or lowers it
    Money accountAmount;                        // what the account moves by
    QString opLog;                              // the journal row's text
    QString memo;                               // the record's Memo: the shift of a sale
};

// Moves the record's account with its journal row and writes the record,
// in the caller's transaction; the record's AccountName becomes the
// account's as posted. Returns the account's balance after the move.
// Throws DbError (also for an account that is not there).
Money postSaleMoney(Db &store, const AccountLedger &ledger, const OperatorSession &op, const Clock &clock, TicketSaleRecord &record,
                    const SaleMoney &money);

} // namespace lumba::customer
