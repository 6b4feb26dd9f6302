#pragma once

#include "core/Money.h"

#include <QString>
#include <functional>

namespace lumba {
class Db;
}

namespace lumba::checkout {

class CheckoutSession;

// Who must authorise the complimentary payments: the front desk's flags
// (SN_config, "y": a supervisor is asked) and the operator's isKeyAudit
// (anything but "n" or empty: this operator needs no supervisor).
struct PaymentEntryRules
{
    QString isQianDanAudit, isJingLiCanAudit, isPaoDanAudit;
    QString isKeyAudit;

    bool operatorNeedsNoSupervisor() const;
};
// Reads the front desk's flags; the operator's comes from the caller.
// Throws DbError.
PaymentEntryRules readPaymentEntryRules(Db &db, const QString &operatorKeyAudit);

// A payment button pressed at the checkout: the amount of that type asked
// on the number pad (the amount still open proposed), the checks of the
// type (head office, supervisor, on-account limit, card credit, caps of the
// complimentary types), then the amount recorded in the type's slot and
// the received amount and change recomputed. Works on the session's state;
// the card step is the window's (it shows the card dialog) and answers
// false when it could not show its dialog (the head office is gone).
class PaymentEntry
{
public:
    PaymentEntry(CheckoutSession &session, PaymentEntryRules rules, std::function<bool()> cardStep);

    // Enters a payment for the slot's type. Answers the control that takes
    // the focus ("EdtAcceptMoney"), or empty when it stays where it is
    // (while loading, or when the head office cannot be reached).
    QString btnGcheckChange(int slot);

    // Records an amount in a slot (0 empties it) and recomputes the
    // received amount and the change.
    void record(int slot, Money amount);
    // EdtAcceptMoney and EdtReturnMoney from the slots.
    void recomputeReceived();
    // The sum of the other slots' amounts at their home-currency value.
    Money otherPayments(int slot) const;

private:
    bool audited(const QString &type, const QString &flag);
    bool askAmount(Money *amount);
    bool refuse(const QString &text);

    CheckoutSession &m_s;
    PaymentEntryRules m_rules;
    std::function<bool()> m_cardStep;
};

} // namespace lumba::checkout
