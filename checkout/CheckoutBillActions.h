#pragma once

#include <QString>

namespace lumba {
class Db;
}

namespace lumba::checkout {

class CheckoutSession;

// The provisional bill ("印暂结单"): before it is printed the bill's row is
// stored as the window holds it (not settled) with one more printed copy
// counted in YDPrintTimes, and the bill's hands show "8" (provisional bill
// printed) — one transaction. A later opening continues that row: it shows
// its rate and received amount, and a computer that settles only printed
// bills may settle it. A bill settled before and being settled again keeps
// its hands and its settled row; only the printed copy is counted.
// Answers the refusal's text (empty when stored): another workstation
// settled or cleared the bill meanwhile, or joined a hand to it; nothing is
// written then. On success the session's row is the stored one. Throws
// DbError (nothing written).
QString storeProvisionalBill(CheckoutSession &s);

// Leaving a bill without settling it: the hands are let go, and what the
// window marked on the lines for this settlement (count, period and coupon
// cover: VipType, JiCiNumber, AgioMoney) and the bill's coupon and ticket
// rows are forgotten; rates, member prices, gifts and tips stay. One
// transaction. A bill that another workstation settled meanwhile keeps its
// lines and rows; only its hands are let go. Throws DbError.
void forgetUnsettledBill(Db &store, const QString &ktsn);

} // namespace lumba::checkout
