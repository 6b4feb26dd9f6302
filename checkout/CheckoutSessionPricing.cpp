/*
 * Applies the bill pricing to a CheckoutSession. The settings are read once into
 * CheckoutPricingSettings. calItemMoney prices the bill's lines and copies their sums into the
 * session. calBillMoney and calGiftVouchers rebuild LineSums and BillEdits from the session and
 * pass them to CalBillMoney, then copy back only the amounts it formed. Both totals methods read
 * the line sums that calItemMoney last stored, so calling them first prices from whatever the
 * session already holds.
 */
#include "checkout/CheckoutSessionPricing.h"

#include "checkout/BillLinePricing.h"
#include "core/Dataset.h"
#include "core/Db.h"
#include "core/Prompter.h"
#include "members/CardRules.h"

namespace lumba::checkout {

CheckoutPricingSettings readCheckoutPricingSettings(const Dataset &snConfig, const Dataset &cyConfig,
                                                    const Dataset &localConfig, Db &store)
{
    CheckoutPricingSettings s;
    s.lines = linePricingSettings(snConfig, cyConfig);
    // The gift-voucher bands are the only part read from the store; everything else comes from the
    // rows passed in.
    s.totals = billTotalSettings(snConfig, cyConfig, localConfig, members::loadGiftBands(store));
    return s;
}

CheckoutSessionPricing::CheckoutSessionPricing(CheckoutPricingSettings settings) : m_settings(std::move(settings)) {}

void CheckoutSessionPricing::calItemMoney(CheckoutSession &s)
{
    TimeItemEnd end{s.TimeItemEndDate, s.TimeItemEndTime};
    const BillLinePricing::Result r =
        BillLinePricing(s.environment().store).price(s.KTSN, m_settings.lines, end, s.environment().clock);
    // The end is copied back before the outcome is checked, so the session keeps whatever end
    // price() left even when the bill is not priced.
    s.TimeItemEndDate = end.TimeItemEndDate;
    s.TimeItemEndTime = end.TimeItemEndTime;
    if (r.outcome != BillLinePricing::Outcome::Priced) {
        // Totals from a line that could not be priced would be wrong.
        s.requestClose(r.message);
        return;
    }
    // Each sum is replaced as a whole, and lineSumsOf reads these same fields back for the totals.
    s.pricedLines = r.lines;
    const LineSums &m = r.sums;
    s.ItemMoney = m.ItemMoney;
    s.WaterMoney = m.WaterMoney;
    s.dbItemMoney = m.dbItemMoney;
    s.ItemGiveMoney = m.ItemGiveMoney;
    s.dbItemGiveMoney = m.dbItemGiveMoney;
    s.JionAgioMoney = m.JionAgioMoney;
    s.EdtJionAgioMoney = m.EdtJionAgioMoney;
    s.EdtItemServerMoney = m.EdtItemServerMoney;
    s.dbItemGiftsMoney = m.dbItemGiftsMoney;
    s.JiFenMoney = m.JiFenMoney;
    s.DbJiCiItemMoney = m.DbJiCiItemMoney;
    s.dbWaiterFeeMoney = m.dbWaiterFeeMoney;
    s.SumChengben = m.SumChengben;
}

LineSums CheckoutSessionPricing::lineSumsOf(const CheckoutSession &s)
{
    LineSums m;
    m.ItemMoney = s.ItemMoney;
    m.WaterMoney = s.WaterMoney;
    m.dbItemMoney = s.dbItemMoney;
    m.ItemGiveMoney = s.ItemGiveMoney;
    m.dbItemGiveMoney = s.dbItemGiveMoney;
    m.JionAgioMoney = s.JionAgioMoney;
    m.EdtJionAgioMoney = s.EdtJionAgioMoney;
    m.EdtItemServerMoney = s.EdtItemServerMoney;
    m.dbItemGiftsMoney = s.dbItemGiftsMoney;
    m.JiFenMoney = s.JiFenMoney;
    m.DbJiCiItemMoney = s.DbJiCiItemMoney;
    m.dbWaiterFeeMoney = s.dbWaiterFeeMoney;
    m.SumChengben = s.SumChengben;
    return m;
}

BillEdits CheckoutSessionPricing::editsOf(const CheckoutSession &s)
{
    BillEdits e;
    e.dbServerRate = Money::fromDouble(s.dbServerRate);
    e.dbServerMoney = s.dbServerMoney;
    e.dbAppendMoney = s.dbAppendMoney;
    e.EdtCashAgioRate = Money::fromDouble(s.EdtCashAgioRate);
    e.EdtCashAgioMoney = s.EdtCashAgioMoney;
    // A negative rounding item counts as blank, so the edit stays unset and the totals choose its
    // default, which calBillMoney then writes back.
    if (s.CbxLtMoney >= 0)
        e.CbxLtMoney = s.CbxLtMoney;
    e.EdtInGiftsMoney = s.EdtInGiftsMoney;
    e.EdtItemCheckMoney = s.EdtItemCheckMoney;
    e.EdtAcceptMoney = s.EdtAcceptMoney;
    e.EdtOutGiveGifts = s.EdtOutGiveGifts;
    e.EdtFeeMoney = s.EdtFeeMoney;
    e.EdtInvoice = s.EdtInvoice;
    e.EdtTaoQuanValue = s.EdtTaoQuanValue;
    e.EdtTaoPiaoValue = s.EdtTaoPiaoValue;
    for (const TicketCouponRow &r : s.qryTaoQuan)
        e.coupons << BillVoucherRow{r.IsSystem, r.SumAgioValue};
    for (const TicketCouponRow &r : s.qryTaoPiao)
        e.tickets << BillVoucherRow{r.IsSystem, r.SumAgioValue};
    e.VipCardKind = s.VipCardKind;
    e.isLoading = s.isLoading;
    // For example, " Y " trims to "Y" and matches "y" regardless of case, so the bill counts as
    // checked out; "n" or an empty value does not.
    e.billIsCheckedOut = s.qryCheck.isCheckOut.trimmed().compare(QLatin1String("y"), Qt::CaseInsensitive) == 0;
    return e;
}

bool CheckoutSessionPricing::calBillMoney(CheckoutSession &s)
{
    const BillTotals t = CalBillMoney(lineSumsOf(s), editsOf(s), m_settings.totals);
    // Blank edits have taken their defaults; only the rounding item can be
    // blank in the session.
    if (t.edits.CbxLtMoney)
        s.CbxLtMoney = *t.edits.CbxLtMoney;
    // The rounding gift is cleared first, so a result without a formed due amount leaves no
    // earlier gift behind.
    s.LtGiveMoney = Money();
    if (t.sumFormed)
        s.EdtSumMoney = t.EdtSumMoney;
    if (t.dueFormed) {
        s.EdtCashAgioMoney = t.EdtCashAgioMoney;
        s.JionAgioMoney = t.JionAgioMoney;
        s.EdtInGiftsMoreMoney = t.EdtInGiftsMoreMoney;
        s.dbAgioZsMoney = t.dbAgioZsMoney;
        s.LtGiveMoney = t.LtGiveMoney;
        s.EdtRealMoney = t.EdtRealMoney;
        s.EdtOutGiveGifts = t.EdtOutGiveGifts;
    }
    // On refusal, the sum and due amounts formed so far are already in the session, while accepted
    // money and change keep their old values.
    if (!t.ok) {
        s.environment().prompter.information(t.message);
        return false;
    }
    // The accepted amount is stored before SetCashPayment runs so the cash payment sees it, and it
    // is stored again afterwards.
    if (t.setCashPayment) {
        s.EdtAcceptMoney = t.EdtAcceptMoney;
        s.SetCashPayment();
    }
    s.EdtAcceptMoney = t.EdtAcceptMoney;
    s.EdtReturnMoney = t.EdtReturnMoney;
    return true;
}

bool CheckoutSessionPricing::calGiftVouchers(CheckoutSession &s)
{
    const BillTotals t = CalBillMoney(lineSumsOf(s), editsOf(s), m_settings.totals);
    // A refusal before the amount due is the amount edits' own, which the
    // commit's checks answer; after it, only the vouchers can refuse.
    if (!t.ok && !t.dueFormed)
        return true;
    // Only the voucher gifts are taken from the totals here; the session's other amounts stay as
    // they were.
    s.EdtOutGiveGifts = t.EdtOutGiveGifts;
    if (t.ok)
        return true;
    s.environment().prompter.information(t.message);
    return false;
}

} // namespace lumba::checkout
