/*
 * Loads one bill (KTSN) into the checkout window's session and keeps its amounts as the cashier
 * edits them. load() reads payment types, then inside one store transaction the ticket and coupon
 * rows, the open hands with any member card, the stored checkout header and its earlier payments,
 * and prices the lines through m_pricing. It rolls everything back when a needed head office is
 * unreachable or pricing asks the window to close. The order matters: hands before the header
 * (open time, people, rooms), the header before payments (qryCheckStored, CKSN), and payment types
 * before payments (slots by index). Writes to CY_BuyDish carry lineGuard so only uncancelled lines
 * in the state the window found are changed. The amount edits go through enterIn, which answers
 * the control that takes the focus next.
 */
#include "checkout/CheckoutSession.h"
#include "core/CodeText.h"

#include "core/Clock.h"
#include "core/Db.h"
#include "core/Prompter.h"
#include "members/CardRules.h"

#include <QRegularExpression>

namespace lumba::checkout {

namespace {

// Puts value after a ';' unless first, when value replaces the list: joined("A", "B", false) gives
// "A;B", while joined("A", "B", true) gives "B".
QString joined(const QString &list, const QString &value, bool first)
{
    return first ? value : list + QLatin1Char(';') + value;
}

// The parse's success is not checked; whatever m holds afterwards is answered. SetCashPayment
// reads the slots' amount texts with it.
Money moneyOfText(const QString &text)
{
    Money m;
    Money::parse(text.trimmed(), &m);
    return m;
}

// The VipType under which an on-account payment is stored; LoadPayDetail reads that payment's
// current balance from HY_QianYueKF instead of from a member card.
const QString kOnAccountTable = QStringLiteral("GuaZhang");

} // namespace

// The columns of a card that the checkout reads (its password is not read).
struct CheckoutSession::CardRow
{
    QString CardCode, CardFaceID, ClientName;
    Money MoneyOrTimes, XFMoneyOrTimes, NowJiFen;
    QString isQianZhangXiaoFei;
    // A NULL rate column reads as 1 (see readCard).
    double AgioRate = 1;
    QString CardTypeID, Memo, isFuCard, EndDate, SupCardCode;
};

// When SN_config has no row, IsDefaultLtAgio and isGiveGifts stay empty; with several rows the
// lowest RowID wins. A position without a local config row gives an empty audit mode.
CheckoutSettings readCheckoutSettings(Db &db, const QString &curPosName)
{
    CheckoutSettings s;
    s.HotelID = db.scalar(QStringLiteral("SELECT HotelID FROM sys_system WHERE MokuanID = 'SN'")).toString();
    if (const auto r = db.row(QStringLiteral("SELECT IsDefaultLtAgio, isGiveGifts FROM SN_config ORDER BY RowID LIMIT 1"))) {
        s.IsDefaultLtAgio = r->value(0).toString();
        s.isGiveGifts = r->value(1).toString();
    }
    s.KeyOperatorAuditMode =
        db.scalar(QStringLiteral("SELECT KeyOperatorAuditMode FROM SN_LocalConfig WHERE CurPosName = ?"), {curPosName})
            .toString();
    return s;
}

// Only the position name is taken from the environment here; LoadCheckRecord copies it into the
// header.
CheckoutSession::CheckoutSession(CheckoutEnvironment env, CheckoutSettings settings, QString ktsn)
    : KTSN(std::move(ktsn)), m_env(std::move(env)), m_settings(std::move(settings))
{
    CurPosName = m_env.curPosName;
}

// No head-office factory counts as no head office; callers take nullptr as unreachable and skip or
// refuse the card work.
Db *CheckoutSession::headOffice() const
{
    return m_env.headOffice ? m_env.headOffice() : nullptr;
}

// ---- loading ----

bool CheckoutSession::load()
{
    // Outside the transaction and first: LoadPayDetail later finds each stored payment's slot
    // among these by CheckTypeID.
    LoadPaymentTypes();
    {
        // Messages wait until the transaction has ended: no line stays
        // locked while the cashier reads them.
        HeldMessages held(*this);
        // Declared after `held`, so it is destroyed first and the held messages are shown only
        // after it has ended.
        Db::Transaction tx(m_env.store);
        LoadTicketCoupon();
        LoadOpenBill();
        LoadCheckRecord();
        // A bill settled before gets the stored header's rate (set into EdtCashAgioRate by
        // LoadCheckRecord) written to its lines again.
        if (!isNo(isReCheckout))
            writeBillRate();
        // LoadPayDetail answers false only when a head office it needs is unreachable; pricing may
        // call requestClose. In either case every write of this load is rolled back and the window
        // does not open.
        bool stays = LoadPayDetail();
        if (stays) {
            CalItemMoney();
            stays = !m_closeRequested;
        }
        if (!stays) {
            tx.rollback();
            return false;
        }
        tx.commit();
    }
    // Totals and the grid are formed after the commit, outside the transaction.
    CalBillMoney();
    ReloadBuyItem();
    return true;
}

// While an instance lives, tell() queues messages instead of showing them.
CheckoutSession::HeldMessages::HeldMessages(CheckoutSession &s) : m_s(s)
{
    m_s.m_holdMessages = true;
}

// Holding is ended before the queue is taken, so a message told while these are being shown goes
// straight to the prompter; queued messages are shown in the order they were told.
CheckoutSession::HeldMessages::~HeldMessages()
{
    m_s.m_holdMessages = false;
    const QStringList messages = std::exchange(m_s.m_heldMessages, {});
    for (const QString &m : messages)
        m_s.m_env.prompter.information(m);
}

void CheckoutSession::tell(const QString &message)
{
    if (m_holdMessages)
        m_heldMessages << message;
    else
        m_env.prompter.information(message);
}

// load and the cash-rate edit check m_closeRequested after pricing and stop there.
void CheckoutSession::requestClose(const QString &message)
{
    m_closeRequested = true;
    m_closeMessage = message;
    tell(message);
}

// Returns the card, payment-name, amount and count-card state to empty: VipCanCredit to "否",
// VipAgioRate to 1, isSaving to "n" and isLoading to true.
void CheckoutSession::ResetCardState()
{
    VipCardCode.clear();
    VipCardKind.clear();
    VipCardConfirmed = false;
    DialogAnswer.clear();
    KeyOperator.clear();
    DishCardSns.clear();
    RoomDetailSNs.clear();
    RoomDetailNames.clear();
    DiningRoomSNs.clear();
    PayTypeNames.clear();
    VipValueStr.clear();
    VipCanCredit = QStringLiteral("否");
    VipUsableMoney = VipBalance = Money();
    InputMoney = 0;
    PersonNumber = 0;
    JiFenMoney = Money();
    JiCiJiFen = 0;
    JiCiTimes = 0;
    ItemMoney = WaterMoney = SumChengben = JionAgioMoney = LtGiveMoney = Money();
    VipAgioRate = 1;
    isSaving = QStringLiteral("n");
    isLoading = true;
    DbJiCiCardNo.clear();
    DbJiCiCardCanTimes = DbJiCiCardNowTimes = 0;
    DbJiCiItemMoney = Money();
}

// Builds paymentTypes and PaySlots side by side, one slot per type at the same index;
// SetCashPayment and InputPayMoney read a slot's rate from paymentTypes by that index. Types
// JiCiCard, ShiDuanCard and KFCheck get no slot, and the slots follow ShowOrder, then CheckTypeID.
void CheckoutSession::LoadPaymentTypes()
{
    paymentTypes.clear();
    PaySlots.clear();
    const auto rows = m_env.store.rows(QStringLiteral(
        "SELECT CheckTypeID, CheckTypeName, IsSystem, ShowOrder, ToRmbRate, CheckValue, SaleValue FROM CW_CheckoutType "
        "WHERE isStop = 'n' AND IsSystem IN ('n', 'y') AND CheckTypeID NOT IN ('JiCiCard', 'ShiDuanCard', 'KFCheck') "
        "ORDER BY ShowOrder, CheckTypeID"));
    for (const QSqlRecord &r : rows) {
        PaymentType t;
        t.CheckTypeID = r.value(0).toString().trimmed();
        t.CheckTypeName = r.value(1).toString();
        t.IsSystem = r.value(2).toString();
        t.ShowOrder = r.value(3).toInt();
        t.ToRmbRate = r.value(4).toDouble();
        t.CheckValue = Money::fromVariant(r.value(5));
        t.SaleValue = Money::fromVariant(r.value(6));
        paymentTypes << t;
        PaySlot slot;
        slot.CheckTypeID = t.CheckTypeID;
        slot.CheckTypeName = t.CheckTypeName;
        slot.caption = t.CheckTypeName;
        PaySlots << slot;
    }
}

// Switches the session to another bill number and reads its tickets, hands, header, prices and
// grid again; the payment slots and LoadPayDetail are not run again here.
void CheckoutSession::LoadSplitBill(const QString &ktsn)
{
    KTSN = ktsn;
    // What the bill split from took in stays with it: its ticket rows stay
    // under its number (the tickets stay sold), its count-card uses are
    // counted again on the lines of this bill, when the cashier covers them.
    DbJiCiCardNo.clear();
    EdtCardGroupID.clear();
    DbJiCiCardCanTimes = DbJiCiCardNowTimes = 0;
    DbJiCiItemMoney = Money();
    JiCiTimes = 0;
    LoadTicketCoupon();
    LoadOpenBill();
    LoadCheckRecord();
    CalItemMoney();
    CalBillMoney();
    ReloadBuyItem();
}

// On a bill never settled, the ticket and coupon payment rows are built fresh in their own
// transaction; a settled bill keeps its rows. The rows are then split into coupons and tickets and
// their SumCheckValue summed into the two edits.
void CheckoutSession::LoadTicketCoupon()
{
    Db &db = m_env.store;
    {
        Db::Transaction tx(db);
        // A bill settled before keeps what its settlement was paid with.
        const bool settled =
            isYes(db.scalar(QStringLiteral("SELECT isCheckOut FROM CY_CheckOut WHERE KTSN = ?"), {KTSN}).toString());
        if (!settled) {
            // Together with the UPDATE below, this clears what an earlier window left: the payment
            // rows and the coverage they put on open lines.
            db.exec(QStringLiteral("DELETE FROM CY_CheckOutTpTq WHERE KTSN = ?"), {KTSN});
            // Coverage of a count card, coupon or ticket whose payment no
            // longer exists (a window that was not left normally).
            db.exec(QStringLiteral("UPDATE CY_BuyDish SET VipType = '', JiCiNumber = 0, AgioMoney = 0 "
                                   "WHERE KTSN = ? AND isCancel = 'n' AND isCheckOut = 'n' "
                                   "AND (COALESCE(VipType, '') <> '' OR JiCiNumber <> 0 OR AgioMoney <> 0)"),
                    {KTSN});
            // One zeroed row per active coupon type (IsSystem Q1 to Q3), its CheckValue stored as
            // AgioValue and its SaleValue as CheckValue.
            db.exec(QStringLiteral("INSERT INTO CY_CheckOutTpTq (KTSN, CheckTypeID, CheckTypeName, IsSystem, AgioValue, "
                                   "CheckValue, SumCheckValue, SumAgioValue, VipPage, VipID, BindItemID, BindItemTypeFlag) "
                                   "SELECT ?, CheckTypeID, CheckTypeName, IsSystem, CheckValue, SaleValue, 0, 0, 0, '', '', '' "
                                   "FROM CW_CheckoutType WHERE IsSystem IN ('Q1', 'Q2', 'Q3') AND isStop = 'n' "
                                   "ORDER BY ShowOrder, CheckTypeID"),
                    {KTSN});
        }
        tx.commit();
    }
    qryTaoQuan.clear();
    qryTaoPiao.clear();
    for (const TicketCouponRow &r : readTicketCoupons(db, KTSN)) {
        if (r.isCoupon())
            qryTaoQuan << r;
        else
            qryTaoPiao << r;
    }
    EdtTaoQuanValue = EdtTaoPiaoValue = Money();
    for (const auto &r : qryTaoQuan)
        EdtTaoQuanValue += r.SumCheckValue;
    for (const auto &r : qryTaoPiao)
        EdtTaoPiaoValue += r.SumCheckValue;

    // The coupon group is shown and open only when coupon rows exist; otherwise the ticket group
    // is the open one.
    couponGroupVisible = !qryTaoQuan.isEmpty();
    couponGroupOpen = couponGroupVisible;
    ticketGroupOpen = !couponGroupVisible;
    // Shown when any active ticket type (P1 to P3) exists, even if the bill has no ticket row; the
    // scalar's fallback is 0.
    ticketGroupVisible = db.scalar(QStringLiteral("SELECT COUNT(*) FROM CW_CheckoutType "
                                                  "WHERE IsSystem IN ('P1', 'P2', 'P3') AND isStop = 'n'"),
                                   {}, 0)
                             .toInt()
                         > 0;
    groupBarVisible = couponGroupVisible || ticketGroupVisible;
}

// nullopt when no member row has this code.
std::optional<CheckoutSession::CardRow> CheckoutSession::readCard(Db &zd, const QString &cardCode) const
{
    const auto r = zd.row(QStringLiteral("SELECT CardCode, CardFaceID, ClientName, MoneyOrTimes, XFMoneyOrTimes, NowJiFen, "
                                         "isQianZhangXiaoFei, AgioRate, CardTypeID, Memo, isFuCard, EndDate, SupCardCode "
                                         "FROM HY_Member WHERE CardCode = ?"),
                          {cardCode});
    if (!r)
        return std::nullopt;
    CardRow c;
    c.CardCode = r->value(0).toString();
    c.CardFaceID = r->value(1).toString();
    c.ClientName = r->value(2).toString();
    c.MoneyOrTimes = Money::fromVariant(r->value(3));
    c.XFMoneyOrTimes = Money::fromVariant(r->value(4));
    c.NowJiFen = Money::fromVariant(r->value(5));
    c.isQianZhangXiaoFei = r->value(6).toString();
    c.AgioRate = r->value(7).isNull() ? 1 : r->value(7).toDouble();
    c.CardTypeID = r->value(8).toString();
    c.Memo = r->value(9).toString();
    c.isFuCard = r->value(10).toString();
    c.EndDate = r->value(11).toString();
    c.SupCardCode = r->value(12).toString();
    return c;
}

// Reads the bill's uncancelled hands, the main hand (YKSN = KTSN) first, then by date, open time
// and YKSN. It joins their numbers with ';', sums people and deposits, and, when the session has
// no card yet, takes the card named at an opening and looks it up at the head office.
void CheckoutSession::LoadOpenBill()
{
    DishCardSns.clear();
    RoomDetailSNs.clear();
    RoomDetailNames.clear();
    DiningRoomSNs.clear();
    OpenDeskTime.clear();
    PersonNumber = 0;
    qryOpenHand.clear();
    for (const QSqlRecord &r :
         m_env.store.rows(QStringLiteral("SELECT * FROM CY_OpenDisk WHERE KTSN = ? AND isCancel = 'n' "
                                         "ORDER BY CASE WHEN YKSN = KTSN THEN 0 ELSE 1 END, COALESCE(RealDate, OpenDate), OpenTime, YKSN"),
                          {KTSN}))
        qryOpenHand << frontdesk::handFromRecord(r);

    Money deposits;
    bool first = true;
    for (const frontdesk::Hand &h : qryOpenHand) {
        // Only while the code or the kind is still empty: the first hand with a member code sets
        // both, and a card the session already holds is kept.
        if (!h.MemberCode.trimmed().isEmpty() && (VipCardCode.isEmpty() || VipCardKind.isEmpty())) {
            VipCardConfirmed = false; // named at the opening, not yet shown with its password
            VipCardCode = h.MemberCode.trimmed();
            VipCardKind = h.CardGroupID.trimmed();
        }
        // The first hand gives the open time and starts DishCardSns even when its number is blank;
        // later hands add only non-blank numbers.
        if (first) {
            OpenDeskTime = h.RealDate + QLatin1Char(' ') + h.OpenTime;
            DishCardSns = h.DishCardSn;
        } else if (!h.DishCardSn.trimmed().isEmpty()) {
            DishCardSns = joined(DishCardSns, h.DishCardSn, false);
        }
        // These lists take every hand, blanks too: rooms "101" and "" give "101;".
        RoomDetailSNs = joined(RoomDetailSNs, h.RoomDetailSN, first);
        RoomDetailNames = joined(RoomDetailNames, h.RoomDetailName, first);
        DiningRoomSNs = joined(DiningRoomSNs, h.DiningRoomSN, first);
        PersonNumber += h.PersonNum;
        deposits += h.DepositaMoney;
        first = false;
    }
    EdtItemCheckMoney = deposits;

    if (VipCardCode.isEmpty() || VipCardKind.isEmpty())
        return;
    // Only these kinds are looked up at the head office; any other kind keeps code and kind as
    // named and gets no balance or rate.
    static const QStringList cardKinds{PayType::StoredValueCard, PayType::GiftCard, PayType::SubCard,
                                       PayType::PointsCard, PayType::CountCard, PayType::PeriodCard};
    bool known = false;
    for (const QString &k : cardKinds)
        known = known || sameCode(VipCardKind, k);
    if (!known)
        return;
    // An unreachable head office only means no card this time: nothing is said.
    Db *zd = headOffice();
    if (!zd)
        return;
    const auto card = readCard(*zd, VipCardCode);
    if (!card)
        return;
    // A points card carries only its rate and type: no credit and 0 to spend.
    if (sameCode(VipCardKind, PayType::PointsCard)) {
        VipCardKind = PayType::PointsCard;
        VipCanCredit = QStringLiteral("否");
        VipUsableMoney = VipBalance = Money();
        VipAgioRate = card->AgioRate;
        VipAttachCode.clear();
        VipCardTypeID = card->CardTypeID;
    } else if (sameCode(VipCardKind, PayType::CountCard) || sameCode(VipCardKind, PayType::PeriodCard)) {
        VipCanCredit = QStringLiteral("否");
        VipUsableMoney = VipBalance = card->MoneyOrTimes;
        VipAgioRate = card->AgioRate;
        VipAttachCode.clear();
        VipCardTypeID = card->CardTypeID;
    } else if (sameCode(VipCardKind, PayType::SubCard)) {
        if (const auto main = readCard(*zd, card->SupCardCode)) {
            VipCardCode = main->CardCode;
            VipCardKind = PayType::StoredValueCard;
            VipCanCredit = main->isQianZhangXiaoFei;
            VipUsableMoney = card->MoneyOrTimes;
            VipBalance = main->MoneyOrTimes;
            VipAgioRate = main->AgioRate;
            VipAttachCode = card->CardCode;
            VipCardTypeID = card->CardTypeID;
        }
    } else {
        // Stored-value and gift cards both end up as a stored-value card here.
        VipCardKind = PayType::StoredValueCard;
        VipCanCredit = card->isQianZhangXiaoFei;
        VipUsableMoney = VipBalance = card->MoneyOrTimes;
        VipAgioRate = card->AgioRate;
        VipAttachCode.clear();
        VipCardTypeID = card->CardTypeID;
    }

    if (sameCode(VipCardKind, PayType::StoredValueCard)) {
        GCheckBoxCaption = QStringLiteral("充值卡:") + VipCardCode;
    } else if (sameCode(VipCardKind, PayType::PointsCard)) {
        GCheckBoxCaption = QStringLiteral("积分卡:") + VipCardCode;
    } else if (sameCode(VipCardKind, PayType::CountCard) || sameCode(VipCardKind, PayType::PeriodCard)) {
        GCheckBoxCaption = (sameCode(VipCardKind, PayType::CountCard) ? QStringLiteral("计次卡:") : QStringLiteral("时段卡:"))
                           + VipCardCode;
        // A count or period card becomes the bill's count card with all its uses available and
        // none used yet.
        DbJiCiCardNo = VipCardCode;
        EdtCardGroupID = VipCardKind;
        DbJiCiCardCanTimes = VipBalance.toDouble();
        DbJiCiCardNowTimes = 0;
        DbJiCiItemMoney = Money();
    }

    // Only once the grid has been read and holds lines: the discounts are written in their own
    // transaction and the grid is read again.
    if (buyItemOpen && !qryBuyItem.isEmpty()) {
        Db::Transaction tx(m_env.store);
        writeCardDiscounts();
        tx.commit();
        ReloadBuyItem();
    }
}

// Callers bind the settled flag ('y' on a re-checkout, else 'n') as the last parameter.
QString CheckoutSession::lineGuard() const
{
    // The lines as this window found them: unsettled, or settled when the
    // bill is settled again; never a cancelled one.
    return QStringLiteral(" AND isCancel = 'n' AND isCheckOut = ?");
}

// Writes the session card's discounts to the bill's lines. The ini value Member/isNotAgioAtCheck
// "y" writes nothing; "e" writes nothing for a stored-value, gift or count card with a balance
// above 0.
void CheckoutSession::writeCardDiscounts()
{
    Db &db = m_env.store;
    const QString settledFlag = isYes(isReCheckout) ? QStringLiteral("y") : QStringLiteral("n");
    // No ini reader counts as "n": discounts are written.
    const QString notAtCheck = m_env.readIni ? m_env.readIni(QStringLiteral("Member"), QStringLiteral("isNotAgioAtCheck"))
                                             : QStringLiteral("n");
    if (isYes(notAtCheck))
        return;
    if (notAtCheck.trimmed().compare(QLatin1String("e"), Qt::CaseInsensitive) == 0
        && (sameCode(VipCardKind, PayType::StoredValueCard) || sameCode(VipCardKind, PayType::GiftCard)
            || sameCode(VipCardKind, PayType::CountCard))
        && VipBalance > Money())
        return;

    // The card type's row is read only with a type ID and a reachable head office; otherwise the
    // card's own rate is used and no bound items follow.
    std::optional<QSqlRecord> type;
    if (!VipCardTypeID.isEmpty())
        if (Db *zd = headOffice())
            type = zd->row(QStringLiteral("SELECT isBindAgioItem, isBindGiveItem FROM HY_CardType WHERE CardTypeID = ?"),
                           {VipCardTypeID});

    // When the type binds item rates, each rate from the type replaces the rate of every
    // discountable, not given line of that item type.
    if (type && !isNo(type->value(0).toString())) {
        for (const members::CardTypeAgioRow &r : members::loadCardTypeAgio(db, VipCardTypeID))
            db.exec(QStringLiteral("UPDATE CY_BuyDish SET AgioRate = ? WHERE KTSN = ? AND isAgio = 'y' AND isGive = 'n' "
                                   "AND DishTypeSN = ? AND DishTypeFlag = ?")
                        + lineGuard(),
                    {r.ItemAgio.toVariant(), KTSN, r.ItemTypeID, r.ItemTypeFalg, settledFlag});
    } else if (VipAgioRate >= 0 && VipAgioRate <= 1) {
        // Without bound rates, the card's rate goes on discountable, not given, non-set lines that
        // no card payment covers: VipAgioRate 0.9 sets AgioRate 0.9 on them.
        db.exec(QStringLiteral("UPDATE CY_BuyDish SET AgioRate = ? WHERE KTSN = ? AND COALESCE(VipType, '') = '' "
                               "AND isGive = 'n' AND isAgio = 'y' AND isItemOfSet = 'n'")
                    + lineGuard(),
                {VipAgioRate, KTSN, settledFlag});
    } else {
        // A card rate outside 0 to 1 writes nothing, bound items included.
        return;
    }

    // Bound items only when the type row was found and isBindGiveItem is not no.
    if (!type || isNo(type->value(1).toString()))
        return;
    const QString matching = QStringLiteral(" WHERE KTSN = ? AND isGive = 'n' AND isItemOfSet = 'n' AND DishSN = ? "
                                            "AND UnitID = ? AND DishTypeFlag = ?")
                             + lineGuard();
    for (const members::CardTypeItemRow &r : members::loadCardTypeItems(db, VipCardTypeID)) {
        // Member price: the line takes the bound price, stops being discountable at rate 1 and
        // records the card in its audit memo; a line whose NowShift holds "加钟" keeps its price.
        if (sameCode(r.OpFlag, members::CardItemOp::MemberPrice)) {
            db.exec(QStringLiteral("UPDATE CY_BuyDish SET Price = ?, isAgio = 'n', AgioRate = 1, KeyAuditMemo = ?, "
                                   "KeyAuditOperator = ?")
                        + matching + QStringLiteral(" AND COALESCE(NowShift, '') NOT LIKE '%加钟%'"),
                    {r.ItemPrice.toVariant(), QStringLiteral("会员卡") + VipCardCode + QStringLiteral("绑定优惠"),
                     m_settings.EmployeName, KTSN, r.ItemCode, r.UnitID, r.ItemTypeFlg, settledFlag});
        } else if (sameCode(r.OpFlag, members::CardItemOp::Give)) {
            // Give: the whole quantity is given (GiveNumber = Number) and the line loses any
            // discount.
            db.exec(QStringLiteral("UPDATE CY_BuyDish SET isGive = 'y', GiveNumber = Number, isAgio = 'n', AgioRate = 1, "
                                   "KeyAuditMemo = ?, KeyAuditOperator = ?")
                        + matching,
                    {QStringLiteral("会员卡") + VipCardCode + QStringLiteral("绑定赠送"), m_settings.EmployeName, KTSN,
                     r.ItemCode, r.UnitID, r.ItemTypeFlg, settledFlag});
        }
    }
}

// Without a stored header a new one is started, keyed by the bill number (CKSN = KTSN) at rate 1
// and not a re-checkout. With one, its rate, discounts, vouchers, invoice and RealMoney (as the
// received amount) are taken. Either way the header's people, rooms, shift, dates, position, pay
// names and operator are set from the session now, and memo and credence are cleared.
void CheckoutSession::LoadCheckRecord()
{
    EdtInGiftsMoreMoney = EdtInGiftsMoney = dbAppendMoney = dbServerMoney = EdtJionAgioMoney = EdtCashAgioMoney = Money();
    const auto stored = readCheckoutHeader(m_env.store, KTSN);
    qryCheckStored = stored.has_value();
    if (!stored) {
        isReCheckout = QStringLiteral("n");
        OldAgioRate = 1;
        CheckoutHeader h;
        h.CKSN = KTSN;
        h.KTSN = KTSN;
        h.OpenDeskTime = OpenDeskTime;
        h.AgioRate = 1;
        h.HotelID = m_settings.HotelID;
        h.MokuanID = QStringLiteral("SN");
        // The last hand in LoadOpenBill's order gives the opener; qryOpenHand must be read first.
        h.OpenRoomer = qryOpenHand.isEmpty() ? QString() : qryOpenHand.last().OpenRoomer;
        qryCheck = h;
        EdtAcceptMoney = EdtReturnMoney = Money();
    } else {
        qryCheck = *stored;
        // Re-checkout follows the stored isCheckOut; writeBillRate, writeCardDiscounts and
        // mayLeave go by it.
        isReCheckout = isYes(qryCheck.isCheckOut) ? QStringLiteral("y") : QStringLiteral("n");
        OldAgioRate = EdtCashAgioRate = qryCheck.AgioRate;
        EdtCashAgioMoney = qryCheck.CashAgioMoney;
        EdtInGiftsMoney = qryCheck.InGiftsMoney;
        EdtInGiftsMoreMoney = qryCheck.InGiftsMoreMoney;
        EdtAcceptMoney = qryCheck.RealMoney;
        EdtReturnMoney = Money();
        EdtOutGiveGifts = qryCheck.OutGiftsMoney;
        EdtInvoice = qryCheck.InvoiceMoney;
    }
    CheckoutHeader &h = qryCheck;
    h.isBackup = h.isTransfer = QStringLiteral("n");
    h.PersonNumber = PersonNumber;
    h.RiceMarketName = BanCiName;
    h.DiningRoomSN = DiningRoomSNs;
    h.RoomDetailSN = RoomDetailSNs;
    h.RoomDetailName = RoomDetailNames;
    h.DishCardSn = DishCardSns;
    const QDateTime now = m_env.clock.now();
    // XFDateTime is the clock's calendar date, while CheckoutDate is the business date.
    h.XFDateTime = now.toString(QStringLiteral("yyyy-MM-dd"));
    h.CheckoutDate = BuziDate;
    h.CheckoutTime = now.toString(QStringLiteral("HH:mm"));
    h.CurPosName = CurPosName;
    h.CheckTypeName = PayTypeNames;
    h.Operator = m_settings.EmployeName;
    h.Credence.clear();
    h.Memo.clear();
    // The count shown is one more than the stored settlements: CheckOutTimes 2 gives "第3次结帐".
    TitlePanel = QStringLiteral(" %1 %2 第%3次结帐")
                     .arg(BuziDate, BanCiName)
                     .arg(QString::number(qint64(h.CheckOutTimes) + 1));
}

// A marked slot shows its amount after its name: name N with "50.00" reads "N 50.00".
void CheckoutSession::setPaySlotLook(PaySlot &slot, const QString &amount, bool marked) const
{
    slot.marked = marked;
    slot.caption = marked ? slot.CheckTypeName + QLatin1Char(' ') + amount : slot.CheckTypeName;
}

// Empties every slot, reads the rounding choice and puts each stored payment back: slot payments
// into their slots, with card balances read now from the head office, and a count or period
// payment without a slot into the count-card state. Answers false only when a needed head office
// is unreachable.
bool CheckoutSession::LoadPayDetail()
{
    for (PaySlot &s : PaySlots) {
        s.PayMoney.clear();
        s.KeyOperator.clear();
        s.VipType.clear();
        s.VipID.clear();
        s.VipPriorValue.clear();
        s.AttachVipID.clear();
        s.OldPayMoney = s.PayJiFen = QStringLiteral("0");
        s.hint.clear();
        setPaySlotLook(s, QString(), false);
    }
    // One digit 0 to 7 picks the rounding item; anything else, empty or "8" included, gives -1.
    const QString rounding = m_settings.IsDefaultLtAgio.trimmed();
    CbxLtMoney = (rounding.size() == 1 && rounding[0] >= QLatin1Char('0') && rounding[0] <= QLatin1Char('7'))
                     ? rounding.toInt()
                     : -1;

    qryCheckDetail = qryCheckStored ? readCheckoutPayments(m_env.store, qryCheck.CKSN) : QList<CheckoutPayment>();
    bool firstName = true;
    for (const CheckoutPayment &p : std::as_const(qryCheckDetail)) {
        const bool cardPayment = sameCode(p.CheckTypeID, PayType::StoredValueCard) || sameCode(p.CheckTypeID, PayType::GiftCard)
                                 || sameCode(p.CheckTypeID, PayType::OnAccount);
        const bool countPayment = sameCode(p.CheckTypeID, PayType::CountCard) || sameCode(p.CheckTypeID, PayType::PeriodCard);
        int i = -1;
        // A stored CheckTypeID may carry a "btn" prefix; either form finds the slot, and the first
        // slot found wins.
        for (int k = 0; k < PaySlots.size() && i < 0; ++k)
            if (sameCode(PaySlots[k].CheckTypeID, p.CheckTypeID)
                || sameCode(QStringLiteral("btn") + PaySlots[k].CheckTypeID, p.CheckTypeID))
                i = k;
        Db *zd = nullptr;
        // The head office is needed to read card and on-account balances, and to read the card of
        // a count payment without a slot; without it the whole load is refused.
        if (cardPayment || (countPayment && i < 0)) {
            zd = headOffice();
            if (!zd) {
                tell(QStringLiteral("网络问题,不能连接总店数据库!"));
                return false;
            }
        }
        if (i >= 0) {
            PaySlot &s = PaySlots[i];
            // The hint keeps the stored amount at full precision ('g', 15 digits).
            s.hint = QString::number(p.RealMoney.toDouble(), 'g', 15);
            // The first slot payment replaces PayTypeNames, so names from an earlier load do not
            // carry over: payments of A then B give "A;B".
            PayTypeNames = joined(PayTypeNames, s.CheckTypeName, firstName);
            firstName = false;
            setPaySlotLook(s, moneyText(p.RealMoney), true);
            s.PayMoney = moneyText(p.RealMoney);
            s.KeyOperator = p.KeyOperator;
            s.VipType = p.VipType;
            s.VipID = p.VipID;
            s.VipPriorValue = QString::number(p.VipPriorValue, 'f', 2);
            // The balance shown is the card's or account's balance now; a card or account no
            // longer found keeps the stored prior value.
            if (cardPayment) {
                std::optional<Money> current;
                if (sameCode(p.VipType, kOnAccountTable)) {
                    if (const auto r = zd->row(QStringLiteral("SELECT GuaZhangMoney FROM HY_QianYueKF WHERE WldwID = ?"),
                                               {p.VipID}))
                        current = Money::fromVariant(r->value(0));
                } else if (const auto card = readCard(*zd, p.VipID)) {
                    current = card->MoneyOrTimes;
                }
                if (current)
                    s.VipPriorValue = moneyText(*current);
                // OldPayMoney keeps what the earlier settlement took from the card.
                s.OldPayMoney = moneyText(p.RealMoney);
                s.PayJiFen = QString::number(p.BillJiFen, 'g', 15);
                s.AttachVipID = p.AttachVipID;
            } else {
                s.VipPriorValue = s.OldPayMoney = s.PayJiFen = QStringLiteral("0");
                s.AttachVipID.clear();
            }
        } else if (countPayment) {
            // Uses taken are prior minus next value: 10 before and 7 after gives 3, and JiCiTimes
            // truncates that to an int. A card no longer found gives 0 uses available.
            DbJiCiCardNo = p.VipID;
            // The card's kind with it: the panel's actions and the
            // settlement's payment row go by it.
            EdtCardGroupID = sameCode(p.CheckTypeID, PayType::PeriodCard) ? PayType::PeriodCard : PayType::CountCard;
            const auto card = readCard(*zd, p.VipID);
            DbJiCiCardCanTimes = card ? card->MoneyOrTimes.toDouble() : 0;
            DbJiCiCardNowTimes = p.VipPriorValue - p.VipNextValue;
            DbJiCiItemMoney = p.RealMoney;
            JiCiTimes = int(DbJiCiCardNowTimes);
        }
    }
    return true;
}

// Uncancelled lines that are not set members, by seat card, room and ShowOrder; NULL card or room
// sorts as empty.
void CheckoutSession::ReloadBuyItem()
{
    qryBuyItem = orders::orderLinesFromRecords(
        m_env.store.rows(QStringLiteral("SELECT * FROM CY_BuyDish WHERE KTSN = ? AND isCancel = 'n' AND isItemOfSet = 'n' "
                                        "ORDER BY COALESCE(DishCardSn, ''), COALESCE(RoomDetailSN, ''), ShowOrder"),
                         {KTSN}));
    buyItemOpen = true;
}

// Pricing is optional: without m_pricing nothing is computed, and the totals count as accepted
// (true).
void CheckoutSession::CalItemMoney()
{
    if (m_pricing)
        m_pricing->calItemMoney(*this);
}

bool CheckoutSession::CalBillMoney()
{
    return m_pricing ? m_pricing->calBillMoney(*this) : true;
}

bool CheckoutSession::CalGiftVouchers()
{
    return m_pricing ? m_pricing->calGiftVouchers(*this) : true;
}

// ---- input services ----

int CheckoutSession::slotOf(const QString &checkTypeId) const
{
    for (int i = 0; i < PaySlots.size(); ++i)
        if (sameCode(PaySlots[i].CheckTypeID, checkTypeId))
            return i;
    return -1;
}

// "HandInput" opens the pad at 0. Any other type proposes the amount still open, turned into that
// currency: 130 open at rate 6.5 proposes 20. The rate comes from the slot's type or, with no
// slot, from CW_CheckoutType (0 when not found), and a rate not above 0 proposes the open amount
// as it is.
void CheckoutSession::InputPayMoney(const QString &checkTypeId)
{
    double proposal = 0;
    if (checkTypeId != QLatin1String("HandInput")) {
        proposal = (EdtRealMoney - EdtAcceptMoney).toDouble();
        const int i = slotOf(checkTypeId);
        double rate = i >= 0 ? paymentTypes[i].ToRmbRate : 0;
        if (i < 0)
            rate = m_env.store.scalar(QStringLiteral("SELECT ToRmbRate FROM CW_CheckoutType WHERE CheckTypeID = ?"),
                                      {checkTypeId}, 0)
                       .toDouble();
        if (rate > 0)
            proposal = Money::fromDouble(proposal / rate).toDouble();
    }
    double value = 0;
    DialogAnswer = m_env.dialogs.numberPad(proposal, &value);
    // A "no" answer (pad left) gives 0.
    InputMoney = isNo(DialogAnswer) ? 0 : value;
}

void CheckoutSession::KeyOperatorAudit(const QString &auditCode)
{
    // The supervisor is picked from a list unless the audit mode is "0" or empty.
    const bool pickList = m_settings.KeyOperatorAuditMode.trimmed() != QLatin1String("0")
                          && !m_settings.KeyOperatorAuditMode.trimmed().isEmpty();
    const AuditAnswer a = m_env.dialogs.supervisor(auditCode, (EdtRealMoney - EdtAcceptMoney).toDouble(), pickList);
    KeyOperator = a.AuditorName;
    DialogAnswer = a.AuditResult;
    InputMoney = a.AuditAgioRate;
}

// ---- amount edits ----

bool CheckoutSession::refuse(const QString &text)
{
    m_env.prompter.information(text);
    return false;
}

// Checks an amount typed into an edit: an empty text is 0; anything but a
// plain number with at most two decimals is refused, and so is a negative
// amount. Empty answer: accepted (in *out).
QString CheckoutSession::checkMoneyText(const QString &text, Money *out, const QString &negativeMessage)
{
    // Up to twelve whole digits and two decimals. A leading '-' passes the pattern, so "-5" gets
    // negativeMessage while "1.234" gets "输入不合法!".
    static const QRegularExpression plain(QStringLiteral("^-?\\d{1,12}(\\.\\d{0,2})?$"));
    const QString t = text.trimmed().isEmpty() ? QStringLiteral("0") : text.trimmed();
    if (!plain.match(t).hasMatch() || !Money::parse(t, out))
        return QStringLiteral("输入不合法!");
    if (out->isNegative())
        return negativeMessage;
    return {};
}

// Giving vouchers is refused only when the settings say no (isGiveGifts) and the vouchers taken in
// exceed the extra: 50 in and 20 extra leaves 30, which is refused. Then the vouchers given are
// cleared and true answered.
bool CheckoutSession::voucherRefusal()
{
    if (!isNo(m_settings.isGiveGifts) || (EdtInGiftsMoney - EdtInGiftsMoreMoney) <= Money())
        return false;
    m_env.prompter.information(QStringLiteral("本单有赠劵折扣,后台不允许再赠送赠劵!"));
    EdtOutGiveGifts = Money();
    return true;
}

// Answers the name of the control that takes the focus next, or the edit's own name when the text
// is refused or the totals are not accepted.
QString CheckoutSession::enterIn(AmountEdit edit, const QString &text)
{
    struct Rule
    {
        const char *self;
        const char *next;
        const char *negative;
    };
    auto rule = [](AmountEdit e) -> Rule {
        switch (e) {
        case AmountEdit::dbServerRate: return {"dbServerRate", "dbServerMoney", "服务费率不能小于0!"};
        case AmountEdit::dbServerMoney: return {"dbServerMoney", "dbAppendMoney", "服务费不能小于0!"};
        case AmountEdit::dbAppendMoney: return {"dbAppendMoney", "EdtCashAgioRate", "附加费不能小于0!"};
        case AmountEdit::EdtCashAgioRate: return {"EdtCashAgioRate", "EdtAcceptMoney", "折扣率不能小于0或大于1!"};
        case AmountEdit::EdtCashAgioMoney: return {"EdtCashAgioMoney", "CbxLtMoney", "金额折扣不能小于0!"};
        case AmountEdit::EdtInGiftsMoney: return {"EdtInGiftsMoney", "EdtItemCheckMoney", "收回赠劵不能小于0!"};
        case AmountEdit::EdtItemCheckMoney: return {"EdtItemCheckMoney", "EdtAcceptMoney", "押金不能小于0!"};
        case AmountEdit::EdtAcceptMoney: return {"EdtAcceptMoney", "EdtAcceptMoney", "实收不能小于0!"};
        case AmountEdit::EdtOutGiveGifts: return {"EdtOutGiveGifts", "EdtFeeMoney", "送赠劵金额不能小于0!"};
        case AmountEdit::EdtOutGiveGiftsZs: return {"EdtOutGiveGiftsZs", "EdtFeeMoney", "送赠劵张数不能小于0!"};
        case AmountEdit::EdtFeeMoney: return {"EdtFeeMoney", "EdtInvoice", "余额小费不能小于0!"};
        case AmountEdit::EdtInvoice: return {"EdtInvoice", "EdtCredence", "发票不能小于0!"};
        }
        // Only reached for a value outside the enum; every name is then empty.
        return {"", "", ""};
    };
    const Rule r = rule(edit);
    const QString self = QString::fromLatin1(r.self);
    const QString next = QString::fromLatin1(r.next);
    const QString negative = QString::fromUtf8(r.negative);

    // The rates: a number with at most four decimals.
    if (edit == AmountEdit::EdtCashAgioRate || edit == AmountEdit::dbServerRate) {
        // Up to four decimals: "0.85" passes, "0.12345" is "输入不合法!".
        static const QRegularExpression rateText(QStringLiteral("^-?\\d{1,6}(\\.\\d{0,4})?$"));
        const QString t = text.trimmed();
        // An empty cash rate is refused with the range message, while an empty service rate counts
        // as 0.
        if (edit == AmountEdit::EdtCashAgioRate && t.isEmpty()) {
            refuse(negative);
            return self;
        }
        const QString value = t.isEmpty() ? QStringLiteral("0") : t;
        if (!rateText.match(value).hasMatch()) {
            refuse(QStringLiteral("输入不合法!"));
            return self;
        }
        const double rate = value.toDouble();
        if (edit == AmountEdit::dbServerRate) {
            if (rate < 0) {
                refuse(negative);
                return self;
            }
            dbServerRate = rate;
            return CalBillMoney() ? next : self;
        }
        // Cash rate must lie in 0 to 1: 1.2 is refused.
        if (rate < 0 || rate > 1) {
            refuse(negative);
            return self;
        }
        // The rate is written to the lines and the grid read again before the lines are priced; a
        // close request stops before the totals.
        EdtCashAgioRate = rate;
        ApplyCashAgioRate();
        markBillChanged();
        CalItemMoney();
        if (m_closeRequested)
            return self;
        CalBillMoney();
        return next;
    }

    // The voucher count is a whole number; an empty text is 0.
    if (edit == AmountEdit::EdtOutGiveGiftsZs) {
        static const QRegularExpression count(QStringLiteral("^-?\\d{1,6}$"));
        const QString t = text.trimmed().isEmpty() ? QStringLiteral("0") : text.trimmed();
        if (!count.match(t).hasMatch()) {
            refuse(QStringLiteral("输入不合法!"));
            return self;
        }
        if (t.toInt() < 0) {
            refuse(negative);
            return self;
        }
        EdtOutGiveGiftsZs = t.toInt();
        return voucherRefusal() ? self : next;
    }

    Money value;
    const QString problem = checkMoneyText(text, &value, negative);
    if (!problem.isEmpty()) {
        refuse(problem);
        return self;
    }
    switch (edit) {
    case AmountEdit::dbServerMoney:
        dbServerMoney = value;
        return CalBillMoney() ? next : self;
    case AmountEdit::dbAppendMoney:
        dbAppendMoney = value;
        return CalBillMoney() ? next : self;
    case AmountEdit::EdtCashAgioMoney:
        // Sum 500 with 100 of item discounts and gifts allows at most 400.
        if (value > EdtSumMoney - dbItemGiveMoney) {
            refuse(QStringLiteral("金额折扣不能大于(总金额-项目折扣/赠送小计)!"));
            return self;
        }
        EdtCashAgioMoney = value;
        return CalBillMoney() ? next : self;
    case AmountEdit::EdtInGiftsMoney: {
        EdtInGiftsMoney = value;
        const bool ok = CalBillMoney();
        // Vouchers both taken in and given out are checked again, but the answer goes only by the
        // totals.
        if (EdtOutGiveGifts > Money() && EdtInGiftsMoney > Money())
            voucherRefusal();
        return ok ? next : self;
    }
    case AmountEdit::EdtItemCheckMoney:
        EdtItemCheckMoney = value;
        return CalBillMoney() ? next : self;
    // The received amount keeps the focus and sets the cash slot and the change.
    case AmountEdit::EdtAcceptMoney:
        EdtAcceptMoney = value;
        SetCashPayment();
        return self;
    case AmountEdit::EdtOutGiveGifts:
        EdtOutGiveGifts = value;
        return voucherRefusal() ? self : next;
    case AmountEdit::EdtFeeMoney:
        EdtFeeMoney = value;
        return next;
    case AmountEdit::EdtInvoice:
        EdtInvoice = value;
        return next;
    // The rates and the voucher count were handled above.
    default:
        return self;
    }
}

// item is the rounding entry chosen, -1 for none; the totals are formed again with it.
void CheckoutSession::roundingChanged(int item)
{
    CbxLtMoney = item;
    CalBillMoney();
}

void CheckoutSession::ApplyCashAgioRate()
{
    writeBillRate();
    ReloadBuyItem();
}

// In its own transaction, sets the cash rate on lines no card payment covers, never below a line's
// LowerAgioRate: rate 0.7 with LowerAgioRate 0.8 gives 0.8. With CbxItemAllAgioRate such lines are
// made discountable too; otherwise only discountable lines change.
void CheckoutSession::writeBillRate()
{
    Db &db = m_env.store;
    {
        Db::Transaction tx(db);
        const QString settledFlag = isYes(isReCheckout) ? QStringLiteral("y") : QStringLiteral("n");
        if (CbxItemAllAgioRate)
            db.exec(QStringLiteral("UPDATE CY_BuyDish SET isAgio = 'y', "
                                   "AgioRate = CASE WHEN LowerAgioRate > ? THEN LowerAgioRate ELSE ? END "
                                   "WHERE KTSN = ? AND isItemOfSet = 'n' AND isGive = 'n' AND COALESCE(VipType, '') = ''")
                        + lineGuard(),
                    {EdtCashAgioRate, EdtCashAgioRate, KTSN, settledFlag});
        else
            db.exec(QStringLiteral("UPDATE CY_BuyDish SET AgioRate = CASE WHEN LowerAgioRate > ? THEN LowerAgioRate ELSE ? END "
                                   "WHERE KTSN = ? AND isItemOfSet = 'n' AND isGive = 'n' AND COALESCE(VipType, '') = '' "
                                   "AND isAgio = 'y'")
                        + lineGuard(),
                    {EdtCashAgioRate, EdtCashAgioRate, KTSN, settledFlag});
        tx.commit();
    }
}

// Cash is what is received less the other slots in home currency: received 300 and one slot of 20
// at rate 6.5 (130) leave 170 in the cash slot. A slot's rate is read from paymentTypes at the
// same index.
void CheckoutSession::SetCashPayment()
{
    // Amounts of a foreign currency count at their value in the home
    // currency: the cash makes up what they leave open of the bill.
    Money others;
    for (int i = 0; i < PaySlots.size(); ++i) {
        const PaySlot &s = PaySlots[i];
        if (sameCode(s.CheckTypeID, PayType::Cash) || s.PayMoney.trimmed().isEmpty())
            continue;
        Money amount = moneyOfText(s.PayMoney);
        const double rate = i < paymentTypes.size() ? paymentTypes[i].ToRmbRate : 0;
        if (rate > 0)
            amount = amount.times(rate);
        others += amount;
    }
    const int cash = slotOf(PayType::Cash);
    if (cash >= 0) {
        PaySlot &s = PaySlots[cash];
        s.PayMoney = moneyText(EdtAcceptMoney - others);
        s.KeyOperator = m_settings.EmployeName;
        s.VipType.clear();
        s.VipID.clear();
        setPaySlotLook(s, s.PayMoney, true);
    }
    // Below 0 when less than the amount due has been received.
    EdtReturnMoney = EdtAcceptMoney - EdtRealMoney;
}

// Every slot goes back to no amount, operator or card and an unmarked look; received and change
// become 0.
void CheckoutSession::clearPayments()
{
    for (PaySlot &s : PaySlots) {
        s.hint = QStringLiteral("0");
        setPaySlotLook(s, QString(), false);
        s.PayMoney.clear();
        s.KeyOperator.clear();
        s.VipType.clear();
        s.VipID.clear();
        s.VipPriorValue.clear();
    }
    EdtAcceptMoney = EdtReturnMoney = Money();
}

// The change becomes the tip: due 180 and received 200 give a fee of 20, received 180 and change
// 0. Change not above 0 is refused.
bool CheckoutSession::subToFee()
{
    if (EdtReturnMoney <= Money())
        return refuse(QStringLiteral("找零金额不大于0,不能操作!"));
    EdtFeeMoney = EdtReturnMoney;
    EdtReturnMoney = Money();
    EdtAcceptMoney = EdtRealMoney;
    return true;
}

// A first settlement may always be left; an unchanged re-checkout asks first; a changed one must
// be settled by printing or not printing.
bool CheckoutSession::mayLeave()
{
    if (!isYes(isReCheckout))
        return true;
    if (!m_billChanged)
        return m_env.prompter.ask(QStringLiteral("放弃本次重结帐吗?"), Prompter::Icon::Question, QStringLiteral("提示"), true);
    m_env.prompter.information(QStringLiteral("请点击印单结帐或不印单结帐!"));
    return false;
}

} // namespace lumba::checkout
