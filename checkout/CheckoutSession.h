#pragma once

#include "checkout/BillLine.h"
#include "checkout/SettledBill.h"
#include "core/Money.h"
#include "frontdesk/HandRow.h"
#include "orders/OrderLine.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace lumba {
class Clock;
class Db;
class Prompter;
} // namespace lumba

namespace lumba::checkout {

// The tender edit, where the focus goes after most card and line steps.
inline const QString kAcceptMoneyEdit = QStringLiteral("EdtAcceptMoney");

class CheckoutSession;

// One payment button of the checkout and what was entered for its type:
// ten texts, as the commit and the card step read them, and the look of
// the button (caption, hint, blue bold when it carries an amount).
struct PaySlot
{
    QString CheckTypeID, CheckTypeName, PayMoney, KeyOperator, VipType, VipID, VipPriorValue;
    QString OldPayMoney = QStringLiteral("0"), PayJiFen = QStringLiteral("0"), AttachVipID;

    QString caption, hint;
    bool marked = false; // blue bold
};

// A payment, ticket or coupon type (CW_CheckoutType).
struct PaymentType
{
    QString CheckTypeID, CheckTypeName, IsSystem;
    int ShowOrder = 0;
    double ToRmbRate = 0; // home-currency value of one unit; used when above 0
    Money CheckValue, SaleValue;
};

// The settings the checkout reads: the front desk's SN_config, the store's
// sys_system row of module SN, this computer's SN_LocalConfig row and the
// logged-in operator's flags.
struct CheckoutSettings
{
    QString HotelID;                       // sys_system 'SN'
    QString IsDefaultLtAgio, isGiveGifts;  // SN_config
    QString KeyOperatorAuditMode;          // SN_LocalConfig: "0" card and password, else pick list
    QString EmployeName;                   // the operator
    QString isInputCaseMoney;              // "n": the discount amount may not be typed
};
// Reads the settings rows (the operator's flags come from the caller).
// Throws DbError.
CheckoutSettings readCheckoutSettings(Db &db, const QString &curPosName);

// The answer of a supervisor authorisation.
struct AuditAnswer
{
    QString AuditorName;
    QString AuditResult = QStringLiteral("n");
    double AuditAgioRate = 0;
};

// The dialogs the checkout's input services show; the window shows the
// real ones, tests answer from a script.
class CheckoutDialogs
{
public:
    virtual ~CheckoutDialogs() = default;
    // The number pad with a proposed value: its InputText ("n" when left
    // with Esc) and, in *value, its InputValue (0 then).
    virtual QString numberPad(double proposal, double *value) = 0;
    // Supervisor authorisation by card and password (pickList false) or by
    // the operator pick list, with the amount in its rate field.
    virtual AuditAnswer supervisor(const QString &auditCode, double rateField, bool pickList) = 0;
};

// The line sums and the bill totals of the checkout (CalItemMoney,
// CalBillMoney); calBillMoney answers false after showing its message.
class CheckoutPricing
{
public:
    virtual ~CheckoutPricing() = default;
    virtual void calItemMoney(CheckoutSession &s) = 0;
    virtual bool calBillMoney(CheckoutSession &s) = 0;
    // The gift vouchers handed out, worked out again from the totals as
    // they stand; false after the message when they cannot be.
    virtual bool calGiftVouchers(CheckoutSession &) { return true; }
};

// What a session works with: the store connection, the head office (null
// when it cannot be reached; opened on demand), the clock, the operator's
// messages and dialogs, the ini file and this computer's workstation key.
struct CheckoutEnvironment
{
    Db &store;
    std::function<Db *()> headOffice;
    const Clock &clock;
    Prompter &prompter;
    CheckoutDialogs &dialogs;
    std::function<QString(const QString &section, const QString &key)> readIni;
    QString curPosName;
};

// The amount edits of the checkout that take Enter.
enum class AmountEdit {
    dbServerRate, dbServerMoney, dbAppendMoney, EdtCashAgioRate, EdtCashAgioMoney, EdtInGiftsMoney,
    EdtItemCheckMoney, EdtAcceptMoney, EdtOutGiveGifts, EdtOutGiveGiftsZs, EdtFeeMoney, EdtInvoice
};

// The state of the checkout window without its widgets: the bill's hands,
// lines, settled-bill row, earlier payments, coupons and tickets, the card
// of the bill, the values of the amount edits and the payment slots, and
// the loading, edits and input services that work on them. Names are the
// window's. Two sessions on one database are two workstations.
class CheckoutSession
{
public:
    CheckoutSession(CheckoutEnvironment env, CheckoutSettings settings, QString ktsn);

    // ---- input ----
    QString KTSN;
    QString BuziDate, BanCiName; // business date and shift, set by the window before loading

    // ---- rows ----
    QList<frontdesk::Hand> qryOpenHand;
    QList<orders::OrderLine> qryBuyItem;
    CheckoutHeader qryCheck;           // kept in memory; stored only by the commit
    bool qryCheckStored = false;       // whether qryCheck came from the database
    QList<CheckoutPayment> qryCheckDetail;
    QList<TicketCouponRow> qryTaoQuan; // coupon rows
    QList<TicketCouponRow> qryTaoPiao; // ticket rows
    bool buyItemOpen = false;          // qryBuyItem has been opened
    // The bill's lines as the last line pricing read them: the lines its
    // totals hold, which the commit settles (unset until a pricing ran).
    std::optional<QList<BillLine>> pricedLines;
    QList<PaymentType> paymentTypes;   // one per slot, in button order

    // ---- amount edits and controls ----
    Money dbWaiterFeeMoney, dbItemMoney;
    double dbServerRate = 0;
    Money dbServerMoney, dbAppendMoney, EdtSumMoney;
    bool CbxItemAllAgioRate = false;
    double EdtCashAgioRate = 1;
    Money EdtCashAgioMoney;
    int CbxLtMoney = -1; // rounding item 0..7, -1 none chosen
    Money EdtInGiftsMoney, EdtInGiftsMoreMoney, dbAgioZsMoney, EdtInvoice, EdtItemCheckMoney;
    Money EdtRealMoney, EdtAcceptMoney, EdtReturnMoney, EdtFeeMoney;
    QString EdtTicketPageID;
    double EdtTicketPageNumber = 0;
    QString EdtCredence;
    Money EdtItemServerMoney, EdtJionAgioMoney, dbItemGiftsMoney, dbItemGiveMoney;
    Money EdtTaoQuanValue, EdtTaoPiaoValue;
    QString EdtTaoPiaoCode;
    QString DbJiCiCardNo, EdtCardGroupID;
    double DbJiCiCardCanTimes = 0, DbJiCiCardNowTimes = 0;
    Money DbJiCiItemMoney;
    Money EdtOutGiveGifts;
    double EdtOutGiveGiftsZs = 0;
    QString GCheckBoxCaption;
    QString TitlePanel;
    bool couponGroupVisible = true, couponGroupOpen = true, ticketGroupVisible = true, ticketGroupOpen = false;
    bool groupBarVisible = true;

    // ---- fields of the window ----
    QString OpenDeskTime;
    double PersonNumber = 0;
    QString RoomDetailSNs, RoomDetailNames, DiningRoomSNs, DishCardSns;
    QString CurPosName;
    QString VipCardCode, VipCardKind, VipCanCredit = QStringLiteral("否");
    Money VipUsableMoney, VipBalance;
    double VipAgioRate = 1;
    QString VipAttachCode, VipCardTypeID, CardFaceText, VipValueStr;
    // True once the card dialog of this window has taken the card with its
    // password; a card the bill carries from its opening was not, and pays
    // only after the dialog.
    bool VipCardConfirmed = false;
    QList<PaySlot> PaySlots;
    double InputMoney = 0;
    QString DialogAnswer, KeyOperator;
    int JiCiTimes = 0;
    double OldAgioRate = 1;
    Money JiFenMoney;
    double JiCiJiFen = 0;
    Money ItemMoney, WaterMoney, SumChengben, ItemGiveMoney, JionAgioMoney;
    QString TimeItemEndDate, TimeItemEndTime;
    QString CKSN;
    Money LtGiveMoney;
    QString PayTypeNames;
    QString isReCheckout = QStringLiteral("n");
    QString ReCheckoutAuditor; // who allowed this re-settlement; opens its log row
    bool isLoading = false;
    QString isSaving = QStringLiteral("n");

    const CheckoutSettings &settings() const { return m_settings; }
    const CheckoutEnvironment &environment() const { return m_env; }
    // The head office, or null when it cannot be reached or there is none.
    Db *headOffice() const;
    void setPricing(CheckoutPricing *pricing) { m_pricing = pricing; }
    void setPricing(std::unique_ptr<CheckoutPricing> pricing)
    {
        m_ownedPricing = std::move(pricing);
        m_pricing = m_ownedPricing.get();
    }

    // ---- closing on a pricing fault ----
    // The bill cannot be priced (a timed item's set-up, or a timed line
    // another workstation settled or cancelled): the message is shown at
    // once and the window closes as soon as the running action returns,
    // without the leaving questions; the amounts stay as they were.
    void requestClose(const QString &message);
    bool closeRequested() const { return m_closeRequested; }
    const QString &closeMessage() const { return m_closeMessage; }

    // ---- loading ----
    // Steps 6 to 9 of the window's show, after ResetCardState and the
    // business date: the payment buttons, the coupon and ticket rows, the
    // hands and card, the settled-bill row, the stored bill rate of a bill
    // settled again, the earlier payments, the line sums and totals. The
    // writes, the timed lines' prices among them, are one transaction.
    // False when the window is to close, with nothing written: the head
    // office could not be reached for an earlier card payment (the message
    // has been shown) or the lines cannot be priced (closeRequested).
    // Throws DbError (nothing written).
    bool load();
    void ResetCardState();
    void LoadPaymentTypes();
    void LoadOpenBill();
    void LoadTicketCoupon();
    void LoadCheckRecord();
    // The window goes on with the bill a split left it (its KTSN): the
    // hands and header of that bill, its own tickets and coupons, and no
    // count-card uses yet; then priced and read like a bill just opened.
    void LoadSplitBill(const QString &ktsn);
    // False when the window is to close (see load()).
    bool LoadPayDetail();
    void ReloadBuyItem();
    // The totals through the pricing (nothing without one).
    void CalItemMoney();
    bool CalBillMoney();
    bool CalGiftVouchers();

    // ---- input services ----
    void InputPayMoney(const QString &checkTypeId);
    void KeyOperatorAudit(const QString &auditCode);

    // ---- amount edits ----
    // Enter in an edit holding the given text: the checks, the change and
    // the recalculation; answers the name of the control that takes the
    // focus (the edit's own when it stays).
    QString enterIn(AmountEdit edit, const QString &text);
    // A new rounding item: the totals follow; the focus stays on the combo.
    void roundingChanged(int item);
    static QString focusAfterRounding() { return QStringLiteral("EdtInGiftsMoney"); }
    // The whole-bill rate onto the lines, as one transaction. Throws DbError.
    void ApplyCashAgioRate();
    void SetCashPayment();
    // "结帐置零".
    void clearPayments();
    // "F9 余额小费": false (after its message) when there is no change.
    bool subToFee();
    // Slot of a payment type, or -1.
    int slotOf(const QString &checkTypeId) const;

    // ---- leaving ----
    // Whether Esc may leave: a bill settled again asks "放弃本次重结帐吗?"
    // while nothing of it has been written since the window opened, and
    // otherwise says "请点击印单结帐或不印单结帐!".
    bool mayLeave();
    // Something of the bill (a line, rate, coupon or ticket) was written.
    void markBillChanged() { m_billChanged = true; }
    bool billChanged() const { return m_billChanged; }

    // The amount a card or coupon edit of the window shows ("0.00").
    static QString moneyText(Money m) { return m.toString(2); }

    // An amount typed into an edit or a grid cell: empty is 0; anything but a
    // plain number of at most two decimals, or a negative amount, is refused
    // with the text returned (empty when accepted, the amount in *out).
    QString checkMoneyText(const QString &text, Money *out, const QString &negativeMessage);

private:
    struct CardRow;
    std::optional<CardRow> readCard(Db &zd, const QString &cardCode) const;
    void writeCardDiscounts();
    // The bill rate onto the lines, without reading them again.
    void writeBillRate();
    void setPaySlotLook(PaySlot &slot, const QString &amount, bool marked) const;
    bool refuse(const QString &text);
    // Shows a message, or keeps it for the end of the running transaction.
    void tell(const QString &message);
    class HeldMessages
    {
    public:
        explicit HeldMessages(CheckoutSession &s);
        ~HeldMessages();
        HeldMessages(const HeldMessages &) = delete;
        HeldMessages &operator=(const HeldMessages &) = delete;

    private:
        CheckoutSession &m_s;
    };
    bool voucherRefusal();
    QString lineGuard() const;

    CheckoutEnvironment m_env;
    CheckoutSettings m_settings;
    CheckoutPricing *m_pricing = nullptr;
    std::unique_ptr<CheckoutPricing> m_ownedPricing;
    bool m_billChanged = false;
    bool m_closeRequested = false;
    QString m_closeMessage;
    bool m_holdMessages = false;
    QStringList m_heldMessages;
};

} // namespace lumba::checkout
