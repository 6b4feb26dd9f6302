#pragma once

#include "core/Money.h"
#include "stock/FinanceAccounts.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace lumba {
class Clock;
class Db;
class OperatorSession;
} // namespace lumba

namespace lumba::stock {

// An audited purchase or direct-delivery bill not yet fully paid, as the
// payables and the payment show it (CK_GoodsChange).
struct PayableBill
{
    QString BillID;
    QString BillType;
    QString ProviderID;
    QString ProviderName;
    Money SumMoney;
    Money CheckOutMoney;
    QString isCheckOut;
    QString CheckOutDate;
    QString LimitDate;
    QString isDbID; // "n" selected for payment, "y" left out
    QString CreateDate;
    QString LinkOperator;
    QString Operator;
    QString BzOperator;
    QString Memo;

    Money open() const { return SumMoney - CheckOutMoney; } // YingFuMoney / YfkMoney
    bool selected() const;
};

// The payment window's three figures: the open amount of the selected
// bills ("单付金额"), the supplier's prepayment and return credit
// ("预付款＋退货转余额款") and what is left to pay ("应付金额").
struct PaymentTotals
{
    Money open;
    Money prepayment;
    Money payable() const { return open - prepayment; }
    bool operator==(const PaymentTotals &o) const { return open == o.open && prepayment == o.prepayment; }
};

// The supplier's figures the payment window starts from.
struct PayingSupplier
{
    QString ProviderID;
    QString ProviderName;
    Money NowMoney;
    Money YfkTxkMoney;
};

// A payment as the window asks for it: the supplier, the record number
// drawn when the window opened, the settlement type, the amount and the
// figures the cashier saw when confirming.
struct SupplierPaymentInput
{
    QString ProviderID;
    QString ProviderName;
    QString BillID;
    QString CheckTypeID;
    QString CheckTypeName;
    Money paid;
    PaymentTotals shown;
};

enum class PaymentOutcome {
    Paid,
    SupplierMissing, // the supplier was deleted meanwhile
    Changed,         // the bills or the prepayment are no longer what was shown
    NegativePayable, // the prepayment exceeds the selected bills
};
struct PaymentResult
{
    PaymentOutcome outcome = PaymentOutcome::Changed;
    PaymentTotals totals;  // as the database holds them (before the payment)
    Money NowMoney;        // the supplier's balance after the payment
    QString journalOpLsh;
    int billsSettled = 0;  // bills fully paid by it
};

// The system account the payments are taken from.
inline const QString kPurchaseAccount = QStringLiteral("CKCG");
inline const QString kPurchaseAccountName = QStringLiteral("仓库采购");
inline const QString kPurchasePaymentType = QStringLiteral("采购付款");
inline const QString kPurchasePaymentSubject = QStringLiteral("00020002");

// What the store owes its suppliers and the payment of a supplier.
class SupplierPayables
{
public:
    SupplierPayables(Db &store, const OperatorSession &session, const Clock &clock);

    // Unpaid bills whose payment deadline lies before today.
    QList<PayableBill> overdue();
    // Unpaid bills entered between the two dates (both included), of one
    // supplier when given.
    QList<PayableBill> ofPeriod(const QDate &from, const QDate &to, const QString &providerId = {});
    // The supplier's unpaid bills by bill number, selected or not.
    QList<PayableBill> openBills(const QString &providerId);
    // Writes the payment selection back to the bill; an audited bill that
    // is fully paid meanwhile is left alone.
    void setSelected(const QString &billId, bool selected);

    std::optional<PayingSupplier> supplier(const QString &providerId);
    // The selected open total and the prepayment as stored now.
    PaymentTotals totals(const QString &providerId);
    // The settlement types a payment may be made in: the operator's own,
    // cash and the two card types, by ShowOrder.
    QList<CheckTypeChoice> checkTypes();
    // A record number for a new payment (prefix HotelID).
    QString newPaymentNumber();

    // The payment, one transaction: the bills and prepayment read again
    // and compared with what was shown, the selected bills settled in
    // number order, the supplier's balances, the audited record, the
    // account CKCG (made on the first payment) and its journal row. Only
    // Paid commits; any other outcome writes nothing. Throws DbError.
    PaymentResult pay(const SupplierPaymentInput &in);

private:
    QList<PayableBill> read(const QString &where, const QVariantList &params);
    Db &m_db;
    const OperatorSession &m_session;
    const Clock &m_clock;
};

} // namespace lumba::stock
