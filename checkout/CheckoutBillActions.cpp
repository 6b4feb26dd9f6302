/*
 * Stores the provisional-bill state and undoes a left bill's settlement marks.
 * storeProvisionalBill claims the bill by updating its hands, compares the count with the hands
 * the window loaded, then inserts or updates the header; the session changes only after the
 * commit. forgetUnsettledBill clears locks and marks in one transaction.
 */
#include "checkout/CheckoutBillActions.h"

#include "checkout/CheckoutSession.h"
#include "checkout/SettledBill.h"
#include "core/DataHelpers.h"
#include "core/Db.h"
#include "core/RecordValues.h"
#include "frontdesk/RowTable.h"

namespace lumba::checkout {

using frontdesk::isYes;

namespace {
using values::kClaimLost;
using values::kBillChanged;
} // namespace

// A copy, so a refusal leaves qryCheck unchanged.
QString storeProvisionalBill(CheckoutSession &s)
{
    Db &db = s.environment().store;
    CheckoutHeader h = s.qryCheck;
    Db::Transaction tx(db);
    if (isYes(s.isReCheckout)) {
        // A settled bill printed again before its new settlement: its row
        // stays as settled; the copy is counted on the settlement loaded.
        const int n = db.execAffected(QStringLiteral("UPDATE CY_CheckOut SET YDPrintTimes = YDPrintTimes + 1 "
                                                     "WHERE KTSN = ? AND CKSN = ? AND isCheckOut = 'y' AND CheckOutTimes = ?"),
                                      {s.KTSN, s.qryCheck.CKSN, s.qryCheck.CheckOutTimes});
        // Exactly one settled row with the loaded CheckOutTimes must match.
        if (n != 1)
            return kClaimLost;
        tx.commit();
        s.qryCheck.YDPrintTimes += 1;
        return {};
    }
    // Loaded hands still unsettled, compared with the rows the update marks.
    int open = 0;
    for (const frontdesk::Hand &hand : std::as_const(s.qryOpenHand))
        if (!isYes(hand.isCheckout))
            ++open;
    const int n = db.execAffected(QStringLiteral("UPDATE CY_OpenDisk SET Status = '8' "
                                                 "WHERE KTSN = ? AND isCancel = 'n' AND isCheckout = 'n'"),
                                  {s.KTSN});
    // Example: three loaded open hands but two rows updated means one was settled or cancelled
    // elsewhere; four rows means one joined.
    if (n == 0 || n < open)
        return kClaimLost;
    if (n > open)
        return kBillChanged; // a hand joined the bill after the window loaded it
    // The hands' update holds the bill: a provisional bill printed at the
    // same moment on another workstation counts after this one.
    const QVariant printed = db.scalar(QStringLiteral("SELECT YDPrintTimes FROM CY_CheckOut WHERE KTSN = ? AND isCheckOut = 'n'"),
                                       {s.KTSN});
    // An unsettled row exists when its YDPrintTimes reads non-null; otherwise any row of the bill
    // is a settled one.
    const bool stored = printed.isValid() && !printed.isNull();
    if (!stored && db.scalar(QStringLiteral("SELECT COUNT(*) FROM CY_CheckOut WHERE KTSN = ?"), {s.KTSN}, 0).toInt() > 0)
        return kClaimLost; // settled meanwhile
    h.isCheckOut = QStringLiteral("n");
    // A stored row printed twice becomes 3; a new row starts at 1.
    h.YDPrintTimes = (stored ? printed.toDouble() : 0) + 1;
    if (stored)
        updateCheckoutHeader(db, h);
    else
        insertCheckoutHeader(db, h);
    tx.commit();
    s.qryCheck = h;
    s.qryCheckStored = true;
    for (frontdesk::Hand &hand : s.qryOpenHand)
        if (!isYes(hand.isCheckout))
            hand.Status = QStringLiteral("8");
    return {};
}

void forgetUnsettledBill(Db &store, const QString &ktsn)
{
    Db::Transaction tx(store);
    store.exec(QStringLiteral("UPDATE CY_OpenDisk SET isLock = 'n' WHERE KTSN = ?"), {ktsn});
    // Only unsettled lines carrying a mark are rewritten.
    store.exec(QStringLiteral("UPDATE CY_BuyDish SET VipType = '', JiCiNumber = 0, AgioMoney = 0 "
                              "WHERE KTSN = ? AND isCheckOut = 'n' "
                              "AND (COALESCE(VipType, '') <> '' OR JiCiNumber <> 0 OR AgioMoney <> 0)"),
               {ktsn});
    // Coupon and ticket rows go only while the bill has no settled header.
    store.exec(QStringLiteral("DELETE FROM CY_CheckOutTpTq WHERE KTSN = ? AND NOT EXISTS "
                              "(SELECT 1 FROM CY_CheckOut c WHERE c.KTSN = ? AND c.isCheckOut = 'y')"),
               {ktsn, ktsn});
    tx.commit();
}

} // namespace lumba::checkout
