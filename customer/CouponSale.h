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

// What the coupon sale's confirm hands over: the record prepared on show
// with the operator's choices (account, payment type, subject, summary),
// the chosen type (its shown text and id) and the texts of the count, the
// amount and the two lists.
struct CouponSaleRequest
{
    TicketSaleRecord record;
    QString typeText;
    QString typeId;
    QString countText;
    QString amountText;
    QString accountText;
    QString paymentText;
    QString businessDate;
    QString shift;
};

struct CouponSaleResult
{
    enum class Status { Refused, Done, Failed };
    Status status = Status::Refused;
    QString message; // the refusal, "套票销售成功!" or "套票销售失败!", the ticket sale's words
    SaleField field = SaleField::None;
    TicketSaleRecord record;  // as posted
    CouponMovement movement;  // the sale's movement
    Money balance;            // the account's balance after the posting
};

// The amount the dialog fills in on Enter in the count: the count times
// the type's price; refused without a type or a count.
struct CouponAmount
{
    QString refusal;
    SaleField field = SaleField::None;
    Money amount;
};

// Sells coupons of one type: the finance record, the account's balance and
// its journal row, and the "XS" movement that lowers the type's stock, in
// one transaction. The stock is not tested: a sale above it leaves it
// negative. Database failures throw DbError.
class CouponSale
{
public:
    CouponSale(Db &store, const AccountLedger &ledger, const OperatorSession &op, const Clock &clock);

    QList<CashAccount> accounts();
    TicketSaleRecord prepare(const QList<CashAccount> &accounts, const QString &paymentId, const QString &paymentName);

    static CouponAmount amountFor(const QString &typeText, Money salePrice, const QString &countText);

    // "确定".
    CouponSaleResult confirm(const CouponSaleRequest &request);

private:
    Db &m_db;
    const AccountLedger &m_ledger;
    const OperatorSession &m_op;
    const Clock &m_clock;
};

// A count as the movement keeps it: a whole number, a half rounded to the
// even neighbour. False for a text that is not a number.
bool couponCount(const QString &text, qint64 *count);

} // namespace lumba::customer
