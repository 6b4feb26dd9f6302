#pragma once

#include "checkout/CardPaymentChoice.h"

#include <QString>

namespace lumba::checkout {

class CheckoutSession;

// What the card chosen at checkout does to the bill: the window takes the
// card, shows it, and gives the bill the card's discount (the whole-bill
// rate, or the card type's category rates), its member prices and its
// free items, then prefills the card's payment slot. The line writes are
// one transaction, each update limited to lines still open (unsettled, or
// settled when the bill is settled again, never cancelled) and writing only
// the columns it changes. An empty choice forgets the window's card.
// Answers the control that takes the focus. Throws DbError (nothing written).
QString applyCardChoice(CheckoutSession &s, const CardChoice &choice);

} // namespace lumba::checkout
