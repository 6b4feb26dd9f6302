#pragma once

#include "core/Money.h"
#include "customer/SalePosting.h"
#include "customer/TicketRows.h"

#include <QList>
#include <QString>

namespace lumba {
class AccountLedger;
class Clock;
class Db;
class OperatorSession;
} // namespace lumba

namespace lumba::customer {

// A range of numbers of one ticket type as the sale dialog has it: the
// type's shown text and id, the start and end numbers as typed.
struct TicketRange
{
    QString typeText;
    QString typeId;
    QString start;
    QString end;
};

// A sale or refund total: the number of tickets and their price, negative
// for a refund total.
struct TicketTotal
{
    QString refusal;
    SaleField field = SaleField::None;
    qint64 count = 0;
    Money amount;
};

// What a confirm hands over: the record prepared on show with the
// operator's choices (account, payment type, subject, summary), the range,
// the count as the totals left it and the amount as typed.
struct SaleConfirmRequest
{
    TicketSaleRecord record;
    TicketRange range;
    QString accountText; // the lists' shown texts, tested for emptiness
    QString paymentText;
    QString countText;
    QString amountText;
    QString businessDate;
    QString shift;
};

struct SaleConfirmResult
{
    enum class Status { Refused, Done, Failed };
    Status status = Status::Refused;
    QString message; // the refusal, the success or the failure text
    SaleField field = SaleField::None;
    TicketSaleRecord record; // as posted
    Money balance;           // the account's balance after the posting
    int tickets = 0;         // tickets whose status changed
};

// Sells a range of registered tickets of one type ("0" -> "1") or takes a
// sold range back ("1" -> "0"), and posts the money: the finance record,
// the account's balance and its journal row, in one transaction with the
// tickets. Tickets change only by conditional updates: when a total was
// taken, the confirm changes exactly the tickets it counted or nothing,
// so two workstations never sell one ticket twice and a ticket used or
// sold meanwhile is never taken back. Database failures throw DbError.
class TicketSale
{
public:
    TicketSale(Db &store, const AccountLedger &ledger, const OperatorSession &op, const Clock &clock);

    QList<CashAccount> accounts();
    // The record as the dialog opens with it: its bill number ("SZ"), the
    // time, the operator, the default subject, the first account and the
    // first payment type given.
    TicketSaleRecord prepare(const QList<CashAccount> &accounts, const QString &paymentId, const QString &paymentName);

    // "销售->合计..." (refund false) and "退票->合计..." (refund true).
    TicketTotal total(const TicketRange &range, bool refund);

    // "销售确定" and "退票确定".
    SaleConfirmResult confirmSale(const SaleConfirmRequest &request);
    SaleConfirmResult confirmRefund(const SaleConfirmRequest &request);

private:
    SaleConfirmResult confirm(const SaleConfirmRequest &request, bool refund);

    Db &m_db;
    const AccountLedger &m_ledger;
    const OperatorSession &m_op;
    const Clock &m_clock;
};

// The tickets of a range: its numbers of the start number's width between
// start and end (so "100" to "109" never takes "1000"), of one type.
// The condition (on the table or alias given) and its values, for
// statements that select or change them.
QString rangeCondition(const QString &table = {});
QVariantList rangeValues(const TicketRange &range);

} // namespace lumba::customer
