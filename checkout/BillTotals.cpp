/*
 * Turns a bill's line sums, the cashier's typed amounts and the store settings into its totals, in
 * the numbered steps of CalBillMoney. Blanks take defaults, negative inputs are refused, the total
 * is formed, and cash coupons and the cash discount are settled. The discount total and amount due
 * follow, the due is rounded by roundBillAmount, and gift vouchers, received money and change come
 * last. Every refusal goes through refuse, which keeps the amounts already formed, while sumFormed
 * and dueFormed tell how far the computation got. billTotalSettings reads the flags CalBillMoney
 * depends on, and totalsRecomputedAtCommit says when a commit must run it again.
 */
#include "checkout/BillTotals.h"

#include "core/Dataset.h"

namespace lumba::checkout {

namespace {

// Raw units per yuan; every whole-yuan and ten-yuan step below is a multiple of it.
constexpr int64_t kYuan = Money::Scale;
// Matches a code or flag against a kind, ignoring surrounding blanks and letter case, so " idcard
// " matches IdCard.
bool isKind(const QString &value, const char *kind)
{
    return value.trimmed().compare(QLatin1String(kind), Qt::CaseInsensitive) == 0;
}

// Int() of the amounts: truncation toward zero, to whole multiples of step.
int64_t truncated(int64_t raw, int64_t step)
{
    // Integer division truncates toward zero, so a negative amount moves up: with step kYuan, -2.6
    // yuan becomes -2 yuan, while 2.6 becomes 2.
    return raw / step * step;
}

// Whether the bill's client kind may receive gift vouchers.
bool entitled(const QString &kind, const BillTotalSettings &s)
{
    // Each card kind maps to its own client flag, and ShiDuanCard shares the JiCiCard flag. A bill
    // with no card, a CallCard or a NorClient uses isNorClient, and any kind not listed gets no
    // vouchers.
    if (isKind(kind, "IdCard"))
        return s.isMemberClient;
    if (isKind(kind, "JiCiCard") || isKind(kind, "ShiDuanCard"))
        return s.isJiCiCardClient;
    if (isKind(kind, "JiFenCard"))
        return s.isJiFenCardClient;
    if (isKind(kind, "GuaZhang"))
        return s.isGuaZhangClient;
    if (kind.trimmed().isEmpty() || isKind(kind, "CallCard") || isKind(kind, "NorClient"))
        return s.isNorClient;
    if (isKind(kind, "YhkCard"))
        return s.isYHKClient;
    return false;
}

// Takes the partly filled totals by value and marks them refused; the amounts already set stay, so
// the caller can still show what was formed.
BillTotals refuse(BillTotals t, const QString &message, BillField focus = BillField::None)
{
    t.ok = false;
    t.message = message;
    t.focus = focus;
    return t;
}

} // namespace

// Splits the amount into whole yuan and a signed fraction, then picks the rounded value r by mode.
// The second result is x - r, positive when money was erased and negative when the amount was
// rounded up. None returns the amount unchanged with nothing erased.
RoundedAmount roundBillAmount(Money amount, BillRoundingMode mode)
{
    const int64_t x = amount.raw();
    // For a negative amount, whole lies at or above x, so the fraction is zero or negative; the
    // HalfToYuan branches for negative fractions rely on that.
    const int64_t whole = truncated(x, kYuan);
    const int64_t fraction = x - whole;
    // Tenths of a yuan in the fraction, and what is left below them.
    const int64_t jiao = fraction / 1000;
    const int64_t belowJiao = fraction % 1000;
    // The jiao above the fraction: a fraction of 4600 raw units gives jiao 4, belowJiao 600 and
    // nextJiao whole + 5000. An exact 4000 would also give whole + 5000, but both jiao cases pick
    // nextJiao only when belowJiao passes their threshold.
    const int64_t nextJiao = whole + (fraction + 1000) / 1000 * 1000;
    int64_t r = x;
    switch (mode) {
    case BillRoundingMode::None:
        return {amount, Money()};
    case BillRoundingMode::BelowTen:
        // Drops everything below a multiple of ten yuan: 23.46 yuan becomes 20.
        r = truncated(x, 10 * kYuan);
        break;
    case BillRoundingMode::BelowFive: {
        const int64_t tens = truncated(x, 10 * kYuan);
        // Only a remainder under five yuan over the tens is dropped: 23.46 becomes 20, while 27.46
        // stays 27.46.
        r = x - tens < 5 * kYuan ? tens : x;
        break;
    }
    case BillRoundingMode::BelowOne:
        r = whole;
        break;
    case BillRoundingMode::HalfToYuan:
        // Half a yuan goes away from zero: 2.5 gives 3 and 2.4 gives 2. For negatives, -2.4 gives
        // -2 and -2.5 gives -3, since a fraction of -kYuan/2 is not above -kYuan/2.
        if (fraction >= kYuan / 2)
            r = whole + kYuan;
        else if (fraction > 0)
            r = whole;
        else if (fraction == 0)
            r = x;
        else if (fraction > -kYuan / 2)
            r = whole;
        else
            r = whole - kYuan;
        break;
    case BillRoundingMode::UpToYuan:
        // A positive amount with any fraction goes to the next yuan, so 2.01 gives 3. A negative
        // one keeps its truncated whole, so -2.6 gives -2.
        if (fraction == 0)
            r = x;
        else
            r = x > 0 ? whole + kYuan : whole;
        break;
    case BillRoundingMode::HalfToJiao:
        // With a fraction of 4600, belowJiao 600 is at least 500 and r is whole + 5000; with 4400
        // it is whole + 4000.
        r = belowJiao < 500 ? whole + jiao * 1000 : nextJiao;
        break;
    case BillRoundingMode::UpToJiao:
        // A remainder under 100 raw units below the jiao is left as it is: fraction 4050 stays,
        // while fraction 4600 goes to whole + 5000.
        r = belowJiao < 100 ? x : nextJiao;
        break;
    }
    return {Money::fromRaw(r), Money::fromRaw(x - r)};
}

// Each flag is on only when its column holds y, in any case and with blanks around it. isGiftsNorm
// is kept as trimmed text and GiftsNormPercent as money for the gift-voucher step of CalBillMoney.
BillTotalSettings billTotalSettings(const Dataset &snConfig, const Dataset &cyConfig, const Dataset &localConfig,
                                    const QList<members::GiftBand> &giftBands)
{
    const auto on = [](const Dataset &row, const char *column) {
        return isKind(row.value(QLatin1String(column)).toString(), "y");
    };
    BillTotalSettings s;
    s.isServerMoneyAgio = on(snConfig, "isServerMoneyAgio");
    s.isAppendMoneyAgio = on(snConfig, "isAppendMoneyAgio");
    s.isGifts = on(cyConfig, "isGifts");
    s.isSwitchGiveGifts = on(cyConfig, "isSwitchGiveGifts");
    s.isMemberClient = on(cyConfig, "isMemberClient");
    s.isJiCiCardClient = on(cyConfig, "isJiCiCardClient");
    s.isJiFenCardClient = on(cyConfig, "isJiFenCardClient");
    s.isGuaZhangClient = on(cyConfig, "isGuaZhangClient");
    s.isNorClient = on(cyConfig, "isNorClient");
    s.isYHKClient = on(cyConfig, "isYHKClient");
    s.isGiftsNorm = cyConfig.value(QStringLiteral("isGiftsNorm")).toString().trimmed();
    s.GiftsNormPercent = Money::fromVariant(cyConfig.value(QStringLiteral("GiftsNormPercent")));
    s.giftBands = giftBands;
    s.isAutoWriteGetMoney = on(localConfig, "isAutoWriteGetMoney");
    s.isClientShow = on(localConfig, "isClientShow");
    return s;
}

// A blank edit is an empty optional and counts like 0, so only a present, nonzero value among the
// five asks for a new computation.
bool totalsRecomputedAtCommit(const BillEdits &e)
{
    for (const std::optional<Money> &edit :
         {e.dbServerRate, e.dbServerMoney, e.dbAppendMoney, e.EdtCashAgioMoney, e.EdtInGiftsMoney}) {
        if (edit && !edit->isZero())
            return true;
    }
    return false;
}

// Works on a copy of the edits held inside the result, so the defaults it fills in go back to the
// window with the totals.
BillTotals CalBillMoney(const LineSums &lines, const BillEdits &in, const BillTotalSettings &settings)
{
    BillTotals t;
    // 1. Blank edits take their defaults.
    BillEdits &e = t.edits;
    e = in;
    for (std::optional<Money> *edit : {&e.dbServerRate, &e.dbServerMoney, &e.dbAppendMoney, &e.EdtCashAgioMoney,
                                       &e.EdtInGiftsMoney, &e.EdtItemCheckMoney, &e.EdtAcceptMoney,
                                       &e.EdtOutGiveGifts, &e.EdtFeeMoney, &e.EdtInvoice}) {
        if (!*edit)
            *edit = Money();
    }
    // A blank whole-bill rate is full, and a blank rounding index 0 means None.
    if (!e.EdtCashAgioRate)
        e.EdtCashAgioRate = kFullRate;
    if (!e.CbxLtMoney)
        e.CbxLtMoney = 0;
    const Money serverRate = *e.dbServerRate;
    const Money serverMoney = *e.dbServerMoney;
    const Money appendMoney = *e.dbAppendMoney;
    const Money cashRate = *e.EdtCashAgioRate;
    const Money inGifts = *e.EdtInGiftsMoney;
    const Money deposit = *e.EdtItemCheckMoney;
    const Money vouchersOff = e.EdtTaoQuanValue + e.EdtTaoPiaoValue;
    const bool hasVoucherRows = !e.coupons.isEmpty() || !e.tickets.isEmpty();
    // Set before the checks so that a refused result still carries these three as typed or
    // defaulted.
    t.EdtCashAgioMoney = *e.EdtCashAgioMoney;
    t.EdtOutGiveGifts = *e.EdtOutGiveGifts;
    t.EdtAcceptMoney = *e.EdtAcceptMoney;

    // 2. The amounts that may not be negative, in this order.
    if (lines.dbItemGiveMoney.isNegative())
        return refuse(t, QStringLiteral("项目折扣/赠送小计不能小于0!"));
    // The checks run in this order, and the first one that fails decides the message and the
    // focus.
    if (appendMoney.isNegative())
        return refuse(t, QStringLiteral("附加费不能小于0!"), BillField::dbAppendMoney);
    if (serverMoney.isNegative())
        return refuse(t, QStringLiteral("服务费不能小于0!"), BillField::dbServerMoney);
    if (serverRate.isNegative())
        return refuse(t, QStringLiteral("服务费率不能小于0!"), BillField::dbServerRate);
    if (inGifts.isNegative())
        return refuse(t, QStringLiteral("收回赠劵不能小于0!"), BillField::EdtInGiftsMoney);
    if (cashRate > kFullRate || cashRate.isNegative())
        return refuse(t, QStringLiteral("总金额折扣率不能大于1或小于0!"), BillField::EdtCashAgioRate);
    if (deposit.isNegative())
        return refuse(t, QStringLiteral("押金不能小于0!"), BillField::EdtItemCheckMoney);
    // A negative cash discount is allowed only when the bill has coupon or ticket rows.
    if (t.EdtCashAgioMoney.isNegative() && !hasVoucherRows)
        return refuse(t, QStringLiteral("金额折扣不能小于0!"), BillField::EdtCashAgioMoney);

    // 3. The total.
    const Money serviceFee = lines.EdtItemServerMoney.times(serverRate);
    t.EdtSumMoney = lines.dbItemMoney + lines.dbWaiterFeeMoney + serviceFee + serverMoney + appendMoney;
    if (t.EdtSumMoney.isNegative())
        return refuse(t, QStringLiteral("总金额不能小于0!"));
    // From here on, a refusal still lets the window show the total.
    t.sumFormed = true;

    // 4. Cash coupons and cash tickets.
    for (const BillVoucherRow &c : e.coupons) {
        // Only Q1 coupons and P1 tickets count as cash; other rows add nothing here.
        if (isKind(c.kind, "Q1"))
            t.cashCoupons += c.SumAgioValue;
    }
    for (const BillVoucherRow &p : e.tickets) {
        if (isKind(p.kind, "P1"))
            t.cashCoupons += p.SumAgioValue;
    }
    const Money C = t.cashCoupons;

    // 5. What is left open; more taken off than the total turns the cash
    // discount negative, so that the amount due comes back to 0.
    const Money open = t.EdtSumMoney - lines.dbItemGiveMoney - lines.DbJiCiItemMoney - vouchersOff - C;
    if (open.isNegative())
        t.EdtCashAgioMoney = open;
    else if (t.EdtCashAgioMoney > open)
        return refuse(t, QStringLiteral("金额折扣不能大于(总金额-项目折扣/赠送小计)!"), BillField::EdtCashAgioMoney);

    // 6. The service fee and surcharge that take the whole-bill rate.
    t.JionAgioMoney = settings.isServerMoneyAgio ? serviceFee + serverMoney : Money();
    if (settings.isAppendMoneyAgio)
        t.JionAgioMoney += appendMoney;

    // 7. and 8. Vouchers taken back beyond their base; the discount total.
    t.EdtInGiftsMoreMoney = inGifts > lines.dbItemGiftsMoney ? inGifts - lines.dbItemGiftsMoney : Money();
    t.dbAgioZsMoney = lines.dbItemGiveMoney + t.EdtCashAgioMoney + t.JionAgioMoney.times(kFullRate - cashRate)
                      + (inGifts - t.EdtInGiftsMoreMoney) + C;

    // 9. and 10. The amount due, rounded.
    const Money due = t.EdtSumMoney - vouchersOff - lines.DbJiCiItemMoney - t.dbAgioZsMoney - deposit;
    // The filled-in rounding index is cast straight to the mode.
    const RoundedAmount rounded = roundBillAmount(due, BillRoundingMode(*e.CbxLtMoney));
    Money R = rounded.due;
    t.LtGiveMoney = rounded.LtGiveMoney;

    // 11. What the deposit cannot hand back of a negative amount due counts
    // as vouchers taken back without change.
    if (R.isNegative() && lines.dbItemGiftsMoney > inGifts) {
        const Money u = R.abs() - deposit;
        if (u > Money()) {
            R = -deposit;
            t.EdtInGiftsMoreMoney = inGifts - u;
        }
    }
    // 12.
    if (inGifts.isZero())
        t.EdtInGiftsMoreMoney = Money();

    // 13. and 14. The discount total from the amount due; a cash discount
    // gives way to a negative amount due. The total is formed again from the
    // final amounts, so that total = due + deposit + cards, coupons and
    // tickets + discounts holds whatever the cash discount gave up.
    const auto discountTotal = [&] {
        // The discount total is what the total leaves after the due, deposit, JiCi items and
        // vouchers. It is capped at the total when a negative R would push it higher.
        const Money rest = t.EdtSumMoney - (R + deposit + lines.DbJiCiItemMoney + vouchersOff);
        return rest > t.EdtSumMoney ? t.EdtSumMoney : rest;
    };
    t.dbAgioZsMoney = discountTotal();
    if (t.EdtCashAgioMoney.isNegative()) {
        // A negative cash discount from step 5 is dropped only when no voucher of any kind is
        // present.
        if (e.EdtTaoQuanValue <= Money() && e.EdtTaoPiaoValue <= Money() && C <= Money() && !hasVoucherRows)
            t.EdtCashAgioMoney = Money();
    } else if (t.EdtCashAgioMoney > Money() && R.isNegative()) {
        // A positive cash discount absorbs a negative due: discount 8 with R -3 leaves discount 5
        // and R 0, while discount 2 with R -3 leaves R -1 and discount 0.
        if (t.EdtCashAgioMoney > R.abs()) {
            t.EdtCashAgioMoney -= R.abs();
            R = Money();
        } else {
            R += t.EdtCashAgioMoney;
            t.EdtCashAgioMoney = Money();
        }
        t.dbAgioZsMoney = discountTotal();
    }

    // 15.
    if (!inGifts.isZero()) {
        // The excess is formed again from the final figures. Whatever the discount total holds
        // beyond line discounts, cash discount and rounding counts as vouchers taken back; the
        // rest of inGifts is excess, held at 0 or above.
        t.EdtInGiftsMoreMoney =
            inGifts - (t.dbAgioZsMoney - (lines.dbItemGiveMoney + t.EdtCashAgioMoney + t.LtGiveMoney));
        if (t.EdtInGiftsMoreMoney.isNegative())
            t.EdtInGiftsMoreMoney = Money();
    } else {
        t.EdtInGiftsMoreMoney = Money();
    }
    // 16.
    t.EdtRealMoney = R;
    // From here on, a refusal keeps every amount up to the due.
    t.dueFormed = true;

    // 17. Gift vouchers handed out. Without the switch a bill qualifies only
    // when it has no whole-bill discount, neither a rate nor an amount.
    const bool qualifies = cashRate == kFullRate && t.EdtCashAgioMoney.isZero();
    // Vouchers need isGifts and either the switch or a bill without any whole-bill discount;
    // otherwise they are 0. An entitled kind with any other norm keeps the typed or defaulted
    // value.
    if (!settings.isGifts || !(settings.isSwitchGiveGifts || qualifies)) {
        t.EdtOutGiveGifts = Money();
    } else if (entitled(e.VipCardKind, settings)) {
        // The base is the items that join gift discounts, less the vouchers taken back within that
        // base.
        const Money base = lines.dbItemGiftsMoney - inGifts + t.EdtInGiftsMoreMoney;
        const QString norm = settings.isGiftsNorm.trimmed();
        if (norm == QLatin1String("0")) {
            // Norm 0 truncates base x percent to whole yuan.
            t.EdtOutGiveGifts = Money::fromRaw(truncated(base.times(settings.GiftsNormPercent).raw(), kYuan));
        } else if (norm == QLatin1String("1")) {
            const int64_t v = base.times(settings.GiftsNormPercent).raw();
            const int64_t tens = truncated(v, 10 * kYuan);
            // Norm 1 rounds to tens, half up: 37 gives 40 and 34 gives 30.
            t.EdtOutGiveGifts = Money::fromRaw(v - tens >= 5 * kYuan ? tens + 10 * kYuan : tens);
        } else if (norm == QLatin1String("2")) {
            const std::optional<members::GiftBand> band = members::giftBandFor(settings.giftBands, base);
            // Norm 2 needs a band for the base; without one the bill is refused, after the due was
            // already formed.
            if (!band) {
                t.EdtOutGiveGifts = Money();
                return refuse(t, QStringLiteral("会员管理中的赠劵与参与赠券折扣的项目金额基准没有设置完整,"
                                                "请重新设置后再结帐!"));
            }
            t.EdtOutGiveGifts = band->GiftsMoney;
        }
    }

    // 18. While a bill is loading, the received amount may fill itself in.
    if (settings.isAutoWriteGetMoney && !e.billIsCheckedOut && e.isLoading) {
        t.EdtAcceptMoney = t.EdtRealMoney;
        t.setCashPayment = true;
    }
    // 19. The change; a negative amount due is handed back.
    if (!t.EdtRealMoney.isNegative()) {
        t.EdtReturnMoney = t.EdtAcceptMoney - t.EdtRealMoney;
    } else {
        t.EdtAcceptMoney = Money();
        // A negative due clears the received amount and hands its absolute value back as change.
        t.EdtReturnMoney = -t.EdtRealMoney;
    }
    // 20.
    if (settings.isClientShow)
        t.poleDisplay = t.EdtRealMoney.toString(2);
    t.ok = true;
    return t;
}

} // namespace lumba::checkout
