#pragma once

#include "checkout/BillTotals.h"
#include "checkout/CheckoutSession.h"
#include "checkout/LinePricing.h"

namespace lumba {
class Dataset;
class Db;
} // namespace lumba

namespace lumba::checkout {

// What the checkout's pricing reads of the settings: the line sums' options
// and the totals' options with the store's gift-voucher bands.
struct CheckoutPricingSettings
{
    LinePricingSettings lines;
    BillTotalSettings totals;
};

// From the open settings rows SN_config and CY_config, this computer's
// SN_LocalConfig row and the store's gift-voucher bands. Throws DbError.
CheckoutPricingSettings readCheckoutPricingSettings(const Dataset &snConfig, const Dataset &cyConfig,
                                                    const Dataset &localConfig, Db &store);

// The bill pricing behind a checkout session. The line sums come from the
// bill's lines read afresh (the timed lines priced to the end the session
// keeps and written back); the totals from the session's line sums and
// amount edits. A timed item whose set-up cannot be priced, or a timed line
// another workstation settled or cancelled meanwhile, shows its message and
// asks the window to close: the session's amounts stay as they were.
class CheckoutSessionPricing final : public CheckoutPricing
{
public:
    explicit CheckoutSessionPricing(CheckoutPricingSettings settings);

    // Throws DbError (nothing written).
    void calItemMoney(CheckoutSession &s) override;
    bool calBillMoney(CheckoutSession &s) override;
    bool calGiftVouchers(CheckoutSession &s) override;

    const CheckoutPricingSettings &settings() const { return m_settings; }
    // The session's line sums and amount edits as the totals take them.
    static LineSums lineSumsOf(const CheckoutSession &s);
    static BillEdits editsOf(const CheckoutSession &s);

private:
    CheckoutPricingSettings m_settings;
};

} // namespace lumba::checkout
