#pragma once

#include "checkout/LinePricing.h"
#include "core/Money.h"
#include "members/CardRules.h"

#include <QList>
#include <QString>
#include <optional>

namespace lumba {
class Dataset;
}

namespace lumba::checkout {

// How the amount due is rounded (the item index of the rounding box).
enum class BillRoundingMode {
    None = 0,          // "不抹零"
    BelowTen = 1,      // "抹去小于10元的零头"
    BelowFive = 2,     // "抹去小于5元的零头"
    BelowOne = 3,      // "抹去小于1元的零头"
    HalfToYuan = 4,    // "四舍五入到元"
    UpToYuan = 5,      // "向后取整到元"
    HalfToJiao = 6,    // "四舍五入到角"
    UpToJiao = 7,      // "向后取整到角"
};

// The amount due after rounding and the part erased (before minus after:
// positive when money was erased, negative when the amount was rounded up).
struct RoundedAmount
{
    Money due;
    Money LtGiveMoney;
};
RoundedAmount roundBillAmount(Money amount, BillRoundingMode mode);

// A coupon or ticket row of the bill (Q1 to Q3, P1 to P3) with its value.
struct BillVoucherRow
{
    QString kind;
    Money SumAgioValue;
};

// The amounts the cashier types or the window loads. An edit left blank is
// empty here and takes its default (0; the whole-bill rate 1; rounding mode
// 0), which the result hands back for the window to show.
struct BillEdits
{
    std::optional<Money> dbServerRate;
    std::optional<Money> dbServerMoney;
    std::optional<Money> dbAppendMoney;
    std::optional<Money> EdtCashAgioRate;
    std::optional<Money> EdtCashAgioMoney;
    std::optional<int> CbxLtMoney;
    std::optional<Money> EdtInGiftsMoney;
    std::optional<Money> EdtItemCheckMoney; // deposit
    std::optional<Money> EdtAcceptMoney;
    std::optional<Money> EdtOutGiveGifts;
    std::optional<Money> EdtFeeMoney;
    std::optional<Money> EdtInvoice;
    Money EdtTaoQuanValue;
    Money EdtTaoPiaoValue;
    QList<BillVoucherRow> coupons; // the bill's coupon rows
    QList<BillVoucherRow> tickets; // the bill's ticket rows
    // IdCard, JiCiCard, ShiDuanCard, JiFenCard, GuaZhang, CallCard, NorClient,
    // YhkCard, or empty for a bill without a card.
    QString VipCardKind;
    bool isLoading = false;       // the window is still loading the bill
    bool billIsCheckedOut = false; // the bill row's isCheckOut is "y" (a re-settlement)
};

// The settings the totals read; a flag is on when its row holds "y".
struct BillTotalSettings
{
    bool isServerMoneyAgio = false; // SN_config
    bool isAppendMoneyAgio = false; // SN_config
    bool isGifts = false;           // CY_config: gift vouchers are handed out
    bool isSwitchGiveGifts = false; // CY_config: also on bills with a whole-bill discount
    bool isMemberClient = false;
    bool isJiCiCardClient = false;
    bool isJiFenCardClient = false;
    bool isGuaZhangClient = false;
    bool isNorClient = false;
    bool isYHKClient = false;
    // CY_config.isGiftsNorm: "0" base x percent, "1" the same to tens, "2" by
    // the bands; any other value leaves the vouchers as they are.
    QString isGiftsNorm;
    Money GiftsNormPercent;
    QList<members::GiftBand> giftBands; // HY_CheckOutGifts (members::loadGiftBands), tried in that order
    bool isAutoWriteGetMoney = false; // SN_LocalConfig
    bool isClientShow = false;        // SN_LocalConfig: the pole display is on
};

// The edit that takes the focus after a refusal.
enum class BillField {
    None,
    dbAppendMoney,
    dbServerMoney,
    dbServerRate,
    EdtInGiftsMoney,
    EdtCashAgioRate,
    EdtItemCheckMoney,
    EdtCashAgioMoney,
};

// The totals of a bill. On a refusal ok is false, message is the text to
// show (information, "提示") and focus the edit to focus; the amounts formed
// before the refusal are kept as they were computed.
struct BillTotals
{
    bool ok = false;
    QString message;
    BillField focus = BillField::None;
    // How far a refused computation got: the total stands (sumFormed), or
    // every amount up to the amount due stands (dueFormed); the window keeps
    // showing its earlier values for what was not formed.
    bool sumFormed = false;
    bool dueFormed = false;

    BillEdits edits;           // the edits with their blanks filled in
    Money EdtSumMoney;         // total
    Money EdtCashAgioMoney;    // cash discount, as adjusted
    Money JionAgioMoney;       // the part of service fee and surcharge that takes the whole-bill rate
    Money EdtInGiftsMoreMoney; // vouchers taken back beyond their base
    Money dbAgioZsMoney;       // total discount and given
    Money cashCoupons;         // Q1 coupons and P1 tickets
    Money LtGiveMoney;         // erased part of the rounding
    Money EdtRealMoney;        // amount due
    Money EdtOutGiveGifts;     // gift vouchers handed out
    Money EdtAcceptMoney;      // received
    Money EdtReturnMoney;      // change
    bool setCashPayment = false;  // the cash payment slot takes the received amount
    std::optional<QString> poleDisplay; // the text for the pole display
};

// The totals' settings from the open rows SN_config, CY_config and this
// computer's SN_LocalConfig, with the store's gift-voucher bands.
BillTotalSettings billTotalSettings(const Dataset &snConfig, const Dataset &cyConfig, const Dataset &localConfig,
                                    const QList<members::GiftBand> &giftBands);

// Whether the commit forms the totals again before it goes on: when the
// service rate, service fee, surcharge, cash discount or vouchers taken
// back are not 0 (blank counts as 0).
bool totalsRecomputedAtCommit(const BillEdits &edits);

// Turns the line sums and the typed amounts into the bill's totals.
BillTotals CalBillMoney(const LineSums &lines, const BillEdits &edits, const BillTotalSettings &settings);

} // namespace lumba::checkout
