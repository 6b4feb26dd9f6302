#include "checkout/CheckoutCommit.h"
#include "core/CodeText.h"

#include "checkout/CheckoutCardEffects.h"
#include "checkout/CheckoutStockOut.h"

#include "core/BillNo.h"
#include "core/StockBillServices.h"
#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/Db.h"
#include "core/ErrorLog.h"
#include "core/HeldRow.h"
#include "core/RecordValues.h"
#include "core/OperatorSession.h"
#include "core/Prompter.h"
#include "dispatch/RotationQueue.h"
#include "frontdesk/PlaceBeds.h"

#include <QScopeGuard>
#include <memory>
#include <optional>

namespace lumba::checkout {

namespace {

bool oneOf(const QString &code, const QStringList &codes)
{
    for (const QString &c : codes)
        if (sameCode(code, c))
            return true;
    return false;
}

// An amount as a slot holds it: 0 when it is no number.
Money paidMoney(const QString &text)
{
    Money m;
    if (!Money::parse(text.trimmed(), &m))
        return Money();
    return m;
}

// The shortest decimal form of an amount ("120", "88.5", "-10").
QString generalText(Money m)
{
    return generalNumber(m);
}

QString money2(Money m)
{
    return m.toString(2);
}

const QStringList &cardPaymentTypes()
{
    static const QStringList t{PayType::StoredValueCard, PayType::GiftCard, PayType::OnAccount};
    return t;
}

const QStringList &specialPaymentTypes()
{
    static const QStringList t{PayType::SignedBill, PayType::WalkedOut, PayType::ManagersMeal};
    return t;
}

using values::kClaimLost;
using values::kBillChanged;
using values::kNoHeadOffice;

} // namespace

CommitSettings readCommitSettings(Db &store)
{
    CommitSettings s;
    if (const auto r = store.row(QStringLiteral("SELECT isQdPDJlcInCw, isWatierFeeInCw, isCheckWaiterEndTime, isJsTcZJEAgio, "
                                                "WaiterTcRate FROM SN_config ORDER BY RowID LIMIT 1"))) {
        s.isQdPDJlcInCw = r->value(0).toString().trimmed();
        s.isWatierFeeInCw = r->value(1).toString().trimmed();
        s.isCheckWaiterEndTime = r->value(2).toString().trimmed();
        s.isJsTcZJEAgio = r->value(3).toString().trimmed();
        s.WaiterTcRate = r->value(4).isNull() ? 1 : r->value(4).toDouble();
    }
    if (const auto r = store.row(QStringLiteral(
            "SELECT isAgioAudit, isVisualCard, CardFoot1, CardFoot2, CardFoot3, CardFoot4, CardFoot5, CardFoot6, CardFoot7, "
            "CardFoot8, CardFoot9, CardFoot10, VisualCardCom FROM CY_config ORDER BY RowID LIMIT 1"))) {
        s.cardAgioAudit = r->value(0).toString().trimmed();
        s.isVisualCard = r->value(1).toString().trimmed();
        for (int i = 0; i < 10; ++i)
            s.CardFoot[size_t(i)] = r->value(2 + i).toString();
        s.VisualCardCom = r->value(12).toString();
    }
    return s;
}

// The unit of work of one settlement: one transaction on the store alone
// when the head office cannot be reached (then nothing is written there),
// otherwise core's cross-database commit over both.
class CheckoutCommit::Unit
{
public:
    Unit(Db &store, Db *headOffice, const CrossDbTransaction::Probe &probe) : m_store(store), m_headOffice(headOffice)
    {
        if (headOffice) {
            const QString attached = QString::fromLatin1(TPubDM::kAttachedHeadOffice);
            const QString schema = headOffice == &store && store.isAttached(attached) ? attached : QString();
            m_work = std::make_unique<CrossDbTransaction>(store, *headOffice, schema);
            if (probe)
                m_work->setProbe(probe);
        } else {
            m_tx = std::make_unique<Db::Transaction>(store);
        }
    }
    Db &store() { return m_store; }
    bool headOfficeOpen() const { return m_headOffice != nullptr; }
    CrossDbTransaction *work() { return m_work.get(); }
    void commit()
    {
        if (m_work)
            m_work->commit();
        else
            m_tx->commit();
    }

private:
    Db &m_store;
    Db *m_headOffice;
    std::unique_ptr<CrossDbTransaction> m_work;
    std::unique_ptr<Db::Transaction> m_tx;
};

CheckoutCommit::CheckoutCommit(CheckoutSession &session, const OperatorSession &op, CommitSettings settings,
                               VisualCardWriter *visualCard)
    : m_s(session), m_op(op), m_settings(std::move(settings)), m_visualCard(visualCard)
{
}

bool CheckoutCommit::SaveCheckOut()
{
    const CommitResult r = settle();
    return r == CommitResult::Settled || r == CommitResult::AlreadySettled;
}

void CheckoutCommit::probe(const QString &write)
{
    if (m_writeProbe)
        m_writeProbe(write);
}

bool CheckoutCommit::refuse(const QString &text, Prompter::Icon icon)
{
    m_refusal = text;
    m_s.environment().prompter.message(text, icon, QStringLiteral("提示"));
    return false;
}

Money CheckoutCommit::SumOtherPayMoney(const QString &checkTypeId) const
{
    Money sum;
    for (int i = 0; i < m_s.PaySlots.size(); ++i) {
        const PaySlot &slot = m_s.PaySlots[i];
        if (sameCode(slot.CheckTypeID, checkTypeId) || slot.PayMoney.trimmed().isEmpty())
            continue;
        const Money amount = paidMoney(slot.PayMoney);
        const double rate = i < m_s.paymentTypes.size() ? m_s.paymentTypes[i].ToRmbRate : 0;
        sum += rate > 0 ? amount.times(rate) : amount;
    }
    return sum;
}

CommitResult CheckoutCommit::settle()
{
    if (m_state == CommitState::Saving)
        return CommitResult::Busy;
    if (m_state == CommitState::Settled)
        return CommitResult::AlreadySettled;
    m_state = CommitState::Saving;
    if (settleButtons)
        settleButtons(false);
    m_refusal.clear();
    bool settled = false;
    auto backToIdle = qScopeGuard([&] {
        if (settled)
            return;
        m_state = CommitState::Idle;
        if (settleButtons)
            settleButtons(true);
    });

    if (!prepare() || !check() || !approve() || !checkSpecialKinds())
        return CommitResult::Refused;

    // The head office: a card payment needs it; a points card asks whether
    // to settle without its points; anything else settles in the store.
    Db *headOffice = m_s.headOffice();
    if (!headOffice) {
        bool cardPayment = m_s.DbJiCiItemMoney > Money() || m_s.DbJiCiCardNowTimes > 0;
        for (const PaySlot &slot : std::as_const(m_s.PaySlots))
            cardPayment = cardPayment || (!slot.PayMoney.trimmed().isEmpty() && oneOf(slot.CheckTypeID, cardPaymentTypes()));
        // Settling again gives the earlier card effects back first, which
        // needs the head office just as much as a new card payment does.
        if (cardPayment || (!m_firstSettlement && earlierCardEffects())) {
            refuse(kNoHeadOffice, Prompter::Icon::Warning);
            return CommitResult::Refused;
        }
        if (sameCode(m_s.VipCardKind, PayType::PointsCard)
            && !m_s.environment().prompter.ask(QStringLiteral("网络问题,不能连接总店数据库!本单积分卡不能积分,继续结帐吗?"),
                                               Prompter::Icon::Question, QStringLiteral("提示"), true))
            return CommitResult::Refused;
    }

    Db &store = m_s.environment().store;
    const auto attempt = [&] {
        // Each attempt builds the texts of the settlement afresh.
        m_s.PayTypeNames.clear();
        m_s.CardFaceText.clear();
        m_s.VipValueStr.clear();
        writeSettlement(headOffice);
    };
    try {
        // A row held by an unfinished commit of this store's own (a
        // workstation killed halfway) is freed by the store's recovery, and
        // the settlement is tried once more.
        retryAfterOwnRecovery(store, headOffice, attempt);
    } catch (const Refusal &r) {
        // A stock-out that fails without a reason ends without a word.
        if (!r.text.isEmpty())
            refuse(r.text, r.text == kNoHeadOffice ? Prompter::Icon::Warning : Prompter::Icon::Information);
        return CommitResult::Refused;
    } catch (const DbError &e) {
        // Another workstation's or store's unfinished operation holds the
        // card or the bill, or the head office was lost while its connection
        // still looked open: nothing is written on either side, the cashier
        // is told why, and the window stays usable.
        const bool held = isHeldRowTimeout(e);
        if (!held && !(headOffice && headOffice != &store && !m_s.headOffice()))
            throw;
        logDbError(QStringLiteral("settlement of %1").arg(m_s.KTSN), e);
        refuse(held ? kHeldCardOrBill : kNoHeadOffice, Prompter::Icon::Warning);
        return CommitResult::Refused;
    }
    settled = true;
    m_state = CommitState::Settled;
    if (m_visualCard && isYes(m_settings.isVisualCard) && !m_s.CardFaceText.isEmpty())
        m_visualCard->WriteVisualCard(m_s.CardFaceText);
    return CommitResult::Settled;
}

// Whether the earlier settlement of the bill changed an account at the
// head office: a payment row of a card or on-account client, or a points
// card that earned points or consumption on the header.
bool CheckoutCommit::earlierCardEffects() const
{
    static const QStringList kinds{PayType::StoredValueCard, PayType::GiftCard, PayType::OnAccount, PayType::CountCard,
                                   PayType::PeriodCard};
    for (const CheckoutPayment &p : std::as_const(m_s.qryCheckDetail))
        if (oneOf(p.VipType, kinds) || oneOf(p.CheckTypeID, kinds))
            return true;
    const CheckoutHeader &h = m_s.qryCheck;
    return sameCode(h.AgioVipType, PayType::PointsCard) && (h.BillJiFen != 0 || !h.JiFenCardXFMoney.isZero());
}

// ---- before any transaction ----

bool CheckoutCommit::prepare()
{
    CheckoutSession &s = m_s;
    if (s.dbServerRate != 0 || !s.dbServerMoney.isZero() || !s.dbAppendMoney.isZero() || !s.EdtCashAgioMoney.isZero()
        || !s.EdtInGiftsMoney.isZero()) {
        if (!s.CalBillMoney())
            return false;
    } else if (!s.CalGiftVouchers()) {
        // With those five at 0 the totals stand as the window formed them,
        // but the gift vouchers are worked out again: a bill whose vouchers
        // cannot be (no band for it) is not settled.
        return false;
    }
    m_firstSettlement = !isYes(s.qryCheck.isCheckOut);
    if (!m_firstSettlement)
        s.SetCashPayment();
    s.PayTypeNames.clear();
    s.CardFaceText.clear();
    s.VipValueStr.clear();
    if (s.CbxLtMoney < 0)
        s.CbxLtMoney = 0; // "不抹零"
    return true;
}

bool CheckoutCommit::check()
{
    CheckoutSession &s = m_s;
    if (s.dbItemGiveMoney.isNegative())
        return refuse(QStringLiteral("项目折扣/赠送小计不能小于0!"));
    if (s.EdtSumMoney.isNegative())
        return refuse(QStringLiteral("总金额不能小于0!"));
    if (s.EdtCashAgioRate > 1 || s.EdtCashAgioRate < 0)
        return refuse(QStringLiteral("总金额折扣率应大于等于0并小于等于1"));
    if (s.EdtAcceptMoney < s.EdtRealMoney - Money::fromRaw(100))
        return refuse(QStringLiteral("实收金额应大于或等于应收金额"));
    if (s.EdtInGiftsMoney - s.EdtInGiftsMoreMoney > Money()
        && s.settings().isGiveGifts.trimmed().compare(QLatin1String("n"), Qt::CaseInsensitive) == 0
        && s.EdtOutGiveGifts > Money()) {
        s.EdtOutGiveGifts = Money();
        return refuse(QStringLiteral("本单有赠劵折扣,后台不允许再赠送赠劵!"));
    }
    if (s.EdtAcceptMoney != s.EdtRealMoney + s.EdtReturnMoney)
        return refuse(QStringLiteral("实收金额不等于(应收金额+找零)"));
    return true;
}

bool CheckoutCommit::approve()
{
    CheckoutSession &s = m_s;
    // What the guest pays against what the bill is worth. Coupons and
    // tickets taken as payment count as paid: they are no discount.
    const Money divisor = s.EdtSumMoney - s.ItemGiveMoney - s.DbJiCiItemMoney;
    const Money paid = s.EdtRealMoney + s.EdtItemCheckMoney + s.EdtInGiftsMoney - s.EdtInGiftsMoreMoney
                       + s.EdtTaoQuanValue + s.EdtTaoPiaoValue;
    m_effectiveRate = divisor.isZero() ? 1.0 : paid.toDouble() / divisor.toDouble();
    const QString name = m_op.employeName();
    const QString ownAudit = m_op.text(QStringLiteral("isAgioAudit")).trimmed();
    const QVariant ownRateValue = m_op.value(QStringLiteral("AgioRate"));
    const double ownRate = ownRateValue.isNull() ? 1 : ownRateValue.toDouble();
    constexpr double eps = 1e-9;

    bool needed = true;
    if (!(ownAudit.compare(QLatin1String("n"), Qt::CaseInsensitive) == 0 && s.EdtCashAgioRate < 1 - eps)
        && ownRate <= m_effectiveRate + eps && s.EdtCashAgioRate >= ownRate - eps) {
        s.KeyOperator = name;
        needed = false;
    }
    if (!needed)
        return true;

    // A member card approves the bill rate by itself, but only down to the
    // card's own rate: a lower rate typed over it needs an authoriser.
    static const QStringList cardKinds{PayType::OnAccount, PayType::GiftCard,  PayType::StoredValueCard,
                                       PayType::PointsCard, PayType::CountCard, PayType::PeriodCard,
                                       PayType::DiscountCard};
    if (oneOf(s.VipCardKind, cardKinds) && m_settings.cardAgioAudit.compare(QLatin1String("n"), Qt::CaseInsensitive) == 0
        && s.EdtCashAgioRate >= s.VipAgioRate - eps) {
        s.KeyOperator = name;
        return true;
    }
    s.KeyOperatorAudit(QStringLiteral("AgioRate"));
    if (s.KeyOperator.trimmed().isEmpty())
        return false;
    if (m_effectiveRate < s.InputMoney - eps)
        return refuse(QStringLiteral("审核人的折扣权限不够!"));
    return true;
}

bool CheckoutCommit::checkSpecialKinds()
{
    if (m_settings.isQdPDJlcInCw != QLatin1String("NW"))
        return true;
    static const QStringList kinds{PayType::SignedBill, PayType::WalkedOut, PayType::ManagersMeal, PayType::GiftCard};
    for (const PaySlot &slot : std::as_const(m_s.PaySlots)) {
        if (slot.PayMoney.trimmed().isEmpty() || !oneOf(slot.CheckTypeID, kinds))
            continue;
        if (paidMoney(slot.PayMoney) < m_s.EdtRealMoney)
            return refuse(slot.CheckTypeName + QStringLiteral("金额不能小于应收金额!"));
    }
    return true;
}

// ---- the unit of work ----

void CheckoutCommit::writeSettlement(Db *headOffice)
{
    CheckoutSession &s = m_s;
    Db &store = s.environment().store;
    m_qianDan = m_paoDan = m_jinLiCan = m_giveCard = Money();
    m_pointsCardConsumption = Money();
    m_cashWritten = false;

    Unit u(store, headOffice, m_commitProbe);
    claim(u);
    compareLines(u);
    compareVouchers(u);

    probe(QStringLiteral("number"));
    m_cksn = m_firstSettlement ? GetBillNoOfDate(store, QStringLiteral("SN"), s.BuziDate) : s.qryCheck.CKSN;
    s.CKSN = m_cksn;

    cardAndStockEffects(u);
    writePayments(u);
    writeHeader(u);
    closeHands(u);
    settleLines(u);
    u.commit();
    // The window holds the bill as settled only once it is.
    s.qryCheck = m_header;
    s.qryCheckStored = true;
}

// The bill is taken by this workstation before anything else: a first
// settlement by closing the hands the window loaded (still unsettled), a
// re-settlement by counting one more settlement on the header the window
// loaded. Whoever comes second changes nothing and is told so.
void CheckoutCommit::claim(Unit &u)
{
    CheckoutSession &s = m_s;
    Db &db = u.store();
    probe(QStringLiteral("hands"));
    if (m_firstSettlement) {
        // Technicians still serving go back to the rotation below: their
        // plates are locked first, in the engine's order, before hands and lines.
        if (isYes(m_settings.isCheckWaiterEndTime) && db.isPostgres()) {
            QStringList waiters;
            for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT DISTINCT WaiterCode FROM CY_BuyDish WHERE KTSN = ? "
                                                              "AND isCancel = 'n' AND Status IN ('1', '3') "
                                                              "AND COALESCE(WaiterCode, '') <> '' ORDER BY WaiterCode"),
                                               {s.KTSN}))
                waiters << r.value(0).toString();
            if (!waiters.isEmpty())
                dispatch::RotationQueue(db, s.environment().clock).lockForDispatch(waiters, {});
        }
        int open = 0;
        for (const frontdesk::Hand &h : std::as_const(s.qryOpenHand))
            if (!isYes(h.isCheckout))
                ++open;
        const int n = db.execAffected(
            QStringLiteral("UPDATE CY_OpenDisk SET RiceMarketName = ?, CheckoutDate = ?, OrderDay = ?, isCheckout = 'y', "
                           "Status = '4', isLock = 'n', isTransfer = 'n', isBackup = 'n' "
                           "WHERE KTSN = ? AND isCancel = 'n' AND isCheckout = 'n'"),
            {s.BanCiName, s.BuziDate, s.environment().clock.now().toString(QStringLiteral("yyyy-MM-dd")), s.KTSN});
        if (n == 0 || n < open)
            throw Refusal{kClaimLost};
        if (n > open)
            throw Refusal{kBillChanged}; // a hand joined the bill after the window loaded it
        return;
    }
    const int n = db.execAffected(QStringLiteral("UPDATE CY_CheckOut SET CheckOutTimes = CheckOutTimes + 1 "
                                                 "WHERE KTSN = ? AND CKSN = ? AND isCheckOut = 'y' AND CheckOutTimes = ? "
                                                 "AND COALESCE(CheckLsh, '') = ?"),
                                  {s.KTSN, s.qryCheck.CKSN, s.qryCheck.CheckOutTimes, s.qryCheck.CheckLsh});
    if (n != 1)
        throw Refusal{kClaimLost};
    // The hands move to this settlement's date and shift.
    db.exec(QStringLiteral("UPDATE CY_OpenDisk SET RiceMarketName = ?, CheckoutDate = ?, OrderDay = ?, isCheckout = 'y', "
                           "Status = '4', isLock = 'n', isTransfer = 'n', isBackup = 'n' WHERE KTSN = ? AND isCancel = 'n'"),
            {s.BanCiName, s.BuziDate, s.environment().clock.now().toString(QStringLiteral("yyyy-MM-dd")), s.KTSN});
}

// The bill settled is the bill shown: the lines another workstation added,
// changed, started, stopped or cancelled since the window priced them make
// the settlement stop, and the window reads the bill again.
void CheckoutCommit::compareLines(Unit &u)
{
    CheckoutSession &s = m_s;
    Db &db = u.store();
    const QString flag = m_firstSettlement ? QStringLiteral("n") : QStringLiteral("y");
    struct Key
    {
        QString lsh, status;
        double number;
        Money price;
        bool operator==(const Key &o) const
        {
            return lsh == o.lsh && status == o.status && qAbs(number - o.number) < 1e-9 && price == o.price;
        }
    };
    // The lines the totals were formed from: those the last pricing read
    // (a line added after it and before the grid was read again is in the
    // grid but in no total), else, with no pricing behind the window, the
    // lines it shows.
    QList<Key> shown;
    if (s.pricedLines) {
        for (const BillLine &l : std::as_const(*s.pricedLines))
            if (l.isCheckOut == !m_firstSettlement)
                shown << Key{l.BuyItemLsh.trimmed(), l.Status, l.Number.toDouble(), l.Price};
    } else {
        for (const orders::OrderLine &l : std::as_const(s.qryBuyItem))
            if (sameCode(l.isCheckOut, flag) && !isYes(l.isCancel) && !isYes(l.isItemOfSet))
                shown << Key{l.BuyItemLsh.trimmed(), l.Status.trimmed(), l.Number, l.Price};
    }
    std::sort(shown.begin(), shown.end(), [](const Key &a, const Key &b) { return a.lsh < b.lsh; });
    QList<Key> stored;
    const QString lock = db.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString();
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT BuyItemLsh, Status, Number, Price FROM CY_BuyDish "
                                                      "WHERE KTSN = ? AND isCancel = 'n' AND isItemOfSet = 'n' "
                                                      "AND isCheckOut = ? ORDER BY BuyItemLsh")
                                           + lock,
                                       {s.KTSN, flag}))
        stored << Key{r.value(0).toString().trimmed(), r.value(1).toString().trimmed(), r.value(2).toDouble(),
                      Money::fromVariant(r.value(3))};
    std::sort(stored.begin(), stored.end(), [](const Key &a, const Key &b) { return a.lsh < b.lsh; });
    if (!(shown == stored))
        throw Refusal{kBillChanged};
}

// The tickets and coupons settled are those the window holds, as its
// totals counted them: rows another window of the bill rebuilt, or rows of
// a bill the window no longer shows, stop the settlement. (Coupon rows
// that count nothing may be made again by any opening of the bill.) So
// does a count card whose uses stand on none of the lines priced.
void CheckoutCommit::compareVouchers(Unit &u)
{
    CheckoutSession &s = m_s;
    const auto counted = [](const TicketCouponRow &r) {
        return r.VipPage == 0 && r.SumCheckValue.isZero()
                   ? QString()
                   : QStringList{r.CheckTypeID.trimmed(), r.IsSystem.trimmed(), r.VipID.trimmed(),
                                 QString::number(r.VipPage, 'g', 12), r.SumCheckValue.toString()}
                         .join(QLatin1Char('|'));
    };
    QStringList shown, stored;
    for (const QList<TicketCouponRow> *list : {&s.qryTaoQuan, &s.qryTaoPiao})
        for (const TicketCouponRow &r : *list)
            shown << counted(r);
    for (const TicketCouponRow &r : readTicketCoupons(u.store(), s.KTSN))
        stored << counted(r);
    shown.removeAll(QString());
    stored.removeAll(QString());
    shown.sort();
    stored.sort();
    if (shown != stored)
        throw Refusal{kBillChanged};

    if (!m_firstSettlement || !s.pricedLines)
        return;
    bool covered = false;
    for (const BillLine &l : std::as_const(*s.pricedLines))
        covered = covered || ((sameCode(l.VipType, PayType::CountCard) || sameCode(l.VipType, PayType::PeriodCard))
                              && l.JiCiNumber > Money());
    if (covered != (s.DbJiCiCardNowTimes > 0))
        throw Refusal{kBillChanged};
}

// The card effects (given back first on a re-settlement), the stock-out
// and the commissions, all inside the unit of work. The card effects run
// only when the head office is there (without it, no card payment gets
// this far and a points card settles without its points).
void CheckoutCommit::cardAndStockEffects(Unit &u)
{
    CheckoutSession &s = m_s;
    Db &db = u.store();
    const Clock &clock = s.environment().clock;
    m_cardPays.clear();
    m_countCard.reset();
    if (!m_firstSettlement) {
        probe(QStringLiteral("undo"));
        if (u.work())
            UndoCardPay(*u.work(), s, m_op, clock, s.qryCheck.JiFenCardXFMoney);
        else if (earlierCardEffects())
            throw Refusal{kNoHeadOffice}; // never the store's half of it alone
        probe(QStringLiteral("log"));
        WriteReCheckOutLog(db, s, m_op, clock);
        db.exec(QStringLiteral("DELETE FROM CY_CheckOutDetail WHERE CKSN = ?"), {m_cksn});
    }
    if (CrossDbTransaction *work = u.work()) {
        probe(QStringLiteral("cards"));
        const CardPayResult pay = CardPayDeduct(*work, s, m_op, clock);
        if (!pay.ok())
            throw Refusal{pay.message()};
        m_cardPays = pay.effects;
        if (sameCode(s.VipCardKind, PayType::PointsCard)) {
            probe(QStringLiteral("points"));
            const PointCardResult points = PointCardSettle(*work, s, m_op, clock);
            if (!points.ok())
                throw Refusal{points.message()};
            m_pointsCardConsumption = points.effect.consumed;
        }
        if (!s.DbJiCiCardNo.trimmed().isEmpty() && s.DbJiCiCardNowTimes != 0) {
            probe(QStringLiteral("count"));
            const CountCardResult count = CountCardDeduct(*work, s, m_op, clock);
            if (!count.ok())
                throw Refusal{count.message()};
            m_countCard = count.effect;
        }
    }
    probe(QStringLiteral("stock"));
    const GoodsStockOutResult stock = GoodsStockOut(db, s, m_op, clock);
    if (!stock.ok)
        throw Refusal{stock.reason};
    probe(QStringLiteral("commission"));
    CalWaiterTc(db, s, readWaiterTcSettings(db));
}

// The texts of a card payment: its part of VipValueStr (balances before
// and after) and, for cards, its block on the rewritable card face.
void CheckoutCommit::cardTexts(Unit &u, const PaySlot &slot, Money before, Money after)
{
    CheckoutSession &s = m_s;
    CrossDbTransaction *work = u.work();
    if (!work)
        return;
    Db &ho = work->headOffice();
    if (sameCode(slot.CheckTypeID, PayType::OnAccount)) {
        const auto c = ho.row(QStringLiteral("SELECT UnitName, NowJiFen FROM %1 WHERE WldwID = ?")
                                  .arg(work->headOfficeTable(QStringLiteral("HY_QianYueKF"))),
                              {slot.VipID.trimmed()});
        s.VipValueStr += (c ? QLatin1Char(' ') + c->value(0).toString() + QStringLiteral("挂帐:前额 ")
                            : QStringLiteral(" 挂帐:前额 "))
                         + generalText(before) + QStringLiteral(" 后额 ") + generalText(after);
        return;
    }
    const QString code = slot.AttachVipID.trimmed().isEmpty() ? slot.VipID.trimmed() : slot.AttachVipID.trimmed();
    const auto c = readCardText(u, code);
    if (!c) {
        s.VipValueStr += QStringLiteral(" 充值卡:前额 ") + generalText(before) + QStringLiteral(" 余额 ") + generalText(after);
        return;
    }
    s.VipValueStr += QStringLiteral(" 充值卡(") + c->faceId + QLatin1Char(' ') + c->clientName + QStringLiteral("):前额 ")
                     + generalText(before) + QStringLiteral(" 余额 ") + generalText(after) + QStringLiteral(" 积分:")
                     + c->nowJiFen.toString(2);
    const Money points = paidMoney(slot.PayJiFen);
    s.CardFaceText += cardFaceBlock(
        m_settings.CardFoot,
        {QStringLiteral("客户姓名:") + c->clientName, QStringLiteral("会员卡类:") + c->typeName,
         QStringLiteral("卡面编号:") + c->faceId, QStringLiteral("原有积分:") + generalText(c->nowJiFen - points),
         QStringLiteral("本次积分:") + generalText(points), QStringLiteral("累计积分:") + generalText(c->nowJiFen),
         QStringLiteral("***********************"), QStringLiteral("卡内原值:") + generalText(before),
         QStringLiteral("本次消费:") + generalText(paidMoney(slot.PayMoney)), QStringLiteral("当前余额:") + generalText(after),
         QStringLiteral("消费时间:") + s.environment().clock.now().toString(QStringLiteral("yy-MM-dd HH:mm")),
         QStringLiteral("卡有效期:") + c->endDate});
}

std::optional<CheckoutCommit::CardText> CheckoutCommit::readCardText(Unit &u, const QString &cardCode)
{
    CrossDbTransaction *work = u.work();
    const auto r = work->headOffice().row(
        QStringLiteral("SELECT ClientName, CardTypeName, CardFaceID, NowJiFen, EndDate FROM %1 WHERE CardCode = ?")
            .arg(work->headOfficeTable(QStringLiteral("HY_Member"))),
        {cardCode});
    if (!r)
        return std::nullopt;
    return CardText{r->value(0).toString(), r->value(1).toString(), r->value(2).toString(),
                    Money::fromVariant(r->value(3)), r->value(4).toString()};
}

// The count or period card's payment row and texts.
void CheckoutCommit::writeCountCardRow(Unit &u, const std::function<CheckoutPayment()> &baseRow)
{
    CheckoutSession &s = m_s;
    const bool count = sameCode(s.EdtCardGroupID, PayType::CountCard);
    const QString caption = count ? QStringLiteral("计次卡") : QStringLiteral("时段卡");
    s.PayTypeNames += QLatin1Char(' ') + caption + QLatin1Char(':') + CheckoutSession::moneyText(s.DbJiCiItemMoney);
    CheckoutPayment p = baseRow();
    p.CheckTypeID = s.EdtCardGroupID;
    p.CheckTypeName = caption;
    p.RealMoney = s.DbJiCiItemMoney;
    p.KeyOperator = m_op.employeName();
    p.VipType = s.EdtCardGroupID;
    p.VipID = s.DbJiCiCardNo;
    // The uses the card held as the update found it, and the uses left.
    const double before = m_countCard ? m_countCard->before.toDouble() : s.DbJiCiCardCanTimes + s.JiCiTimes;
    p.VipPriorValue = before;
    p.VipNextValue = before - s.DbJiCiCardNowTimes;
    p.BillJiFen = s.JiCiJiFen;
    if (const auto c = u.work() ? readCardText(u, s.DbJiCiCardNo.trimmed()) : std::nullopt) {
        s.VipValueStr += count ? QStringLiteral(" 计次卡(") + c->faceId + QLatin1Char(' ') + c->clientName
                                     + QStringLiteral("):前额 ") + generalText(Money::fromDouble(p.VipPriorValue))
                                     + QStringLiteral(" 余额 ") + generalText(Money::fromDouble(p.VipNextValue))
                               : QStringLiteral(" 时段卡:") + c->faceId + QLatin1Char(' ') + c->clientName;
        const Money points = Money::fromDouble(s.JiCiJiFen);
        s.CardFaceText += cardFaceBlock(
            m_settings.CardFoot,
            {QStringLiteral("客户姓名:") + c->clientName, QStringLiteral("会员卡类:") + c->typeName,
             QStringLiteral("卡面编号:") + c->faceId, QStringLiteral("原有积分:") + generalText(c->nowJiFen - points),
             QStringLiteral("本次积分:") + generalText(points), QStringLiteral("累计积分:") + generalText(c->nowJiFen),
             QStringLiteral("***********************"),
             QStringLiteral("原先次数:") + generalText(Money::fromDouble(p.VipPriorValue)),
             QStringLiteral("本次消费:") + generalText(Money::fromDouble(s.DbJiCiCardNowTimes)),
             QStringLiteral("剩余次数:") + generalText(Money::fromDouble(p.VipNextValue)),
             QStringLiteral("消费时间:") + s.environment().clock.now().toString(QStringLiteral("yy-MM-dd HH:mm")),
             QStringLiteral("卡有效期:") + c->endDate});
    } else if (count) {
        s.VipValueStr += QStringLiteral(" 计次卡:前额 ") + generalText(Money::fromDouble(p.VipPriorValue)) + QStringLiteral(" 余额 ")
                         + generalText(Money::fromDouble(p.VipNextValue));
    } else {
        s.VipValueStr += QStringLiteral(" 时段卡:");
    }
    insertCheckoutPayment(u.store(), p);
}

void CheckoutCommit::writePayments(Unit &u)
{
    CheckoutSession &s = m_s;
    Db &db = u.store();
    probe(QStringLiteral("payments"));
    const bool nw = m_settings.isQdPDJlcInCw == QLatin1String("NW");
    const QString name = m_op.employeName();
    const QDateTime now = s.environment().clock.now();
    const QString hhmm = now.toString(QStringLiteral("HH:mm"));
    const Money others = SumOtherPayMoney(PayType::Cash);
    bool first = true;

    auto baseRow = [&] {
        CheckoutPayment p;
        p.HotelID = s.settings().HotelID;
        p.MokuanID = QStringLiteral("SN");
        p.CKSN = m_cksn;
        p.CheckDate = s.BuziDate;
        p.CheckoutTime = hhmm;
        p.RiceMarketName = s.BanCiName;
        p.isHideBill = p.isTransfer = p.isBackup = QStringLiteral("n");
        return p;
    };
    auto appendName = [&](const QString &part) { s.PayTypeNames += QLatin1Char(' ') + part; };

    for (PaySlot &slot : s.PaySlots) {
        if (slot.PayMoney.trimmed().isEmpty())
            continue;
        const Money pay = paidMoney(slot.PayMoney);
        if (nw && oneOf(slot.CheckTypeID, specialPaymentTypes())) {
            if (sameCode(slot.CheckTypeID, PayType::SignedBill))
                m_qianDan = pay;
            else if (sameCode(slot.CheckTypeID, PayType::WalkedOut))
                m_paoDan = pay;
            else
                m_jinLiCan = pay;
            appendName(slot.CheckTypeName + QLatin1Char(':') + slot.PayMoney.trimmed());
            first = false;
            continue;
        }
        CheckoutPayment p = baseRow();
        p.CheckTypeID = slot.CheckTypeID;
        const bool cash = sameCode(slot.CheckTypeID, PayType::Cash);
        p.RealMoney = cash ? s.EdtRealMoney - others : pay;
        const QString part = slot.CheckTypeName + QLatin1Char(':') + generalText(p.RealMoney);
        if (first)
            s.PayTypeNames = part;
        else
            appendName(part);
        first = false;
        p.CheckTypeName = slot.CheckTypeName;
        p.KeyOperator = slot.KeyOperator;
        p.VipType = slot.VipType;
        p.VipID = slot.VipID;
        p.BillJiFen = slot.PayJiFen.toDouble();
        p.AttachVipID = slot.AttachVipID;
        p.isGzCheck = sameCode(slot.CheckTypeID, PayType::OnAccount) ? QStringLiteral("n") : QString();
        if (oneOf(slot.CheckTypeID, cardPaymentTypes())) {
            // Before and after as the card's update went from and to.
            Money before = paidMoney(slot.VipPriorValue), after;
            for (const CardPayEffect &e : std::as_const(m_cardPays))
                if (e.slot == int(&slot - s.PaySlots.data())) {
                    before = e.before;
                    after = e.after;
                }
            p.VipPriorValue = before.toDouble();
            p.VipNextValue = after.toDouble();
            cardTexts(u, slot, before, after);
        }
        if (sameCode(slot.VipType, PayType::GiftCard) && nw) {
            m_giveCard = pay;
            continue;
        }
        insertCheckoutPayment(db, p);
        m_cashWritten = m_cashWritten || cash;
    }

    if (s.DbJiCiItemMoney > Money() || s.DbJiCiCardNowTimes > 0)
        writeCountCardRow(u, baseRow);

    if (first && s.DbJiCiItemMoney.isZero()) {
        if (!s.EdtRealMoney.isZero()) {
            s.PayTypeNames = QStringLiteral("现金:") + CheckoutSession::moneyText(s.EdtRealMoney);
            CheckoutPayment p = baseRow();
            p.CheckTypeID = PayType::Cash;
            p.CheckTypeName = QStringLiteral("现金");
            p.RealMoney = s.EdtRealMoney;
            p.KeyOperator = name;
            insertCheckoutPayment(db, p);
            m_cashWritten = true;
        } else {
            s.PayTypeNames = s.EdtItemCheckMoney.isZero() ? QStringLiteral("赠劵") : QStringLiteral("押金");
        }
    }
    // Whatever the other payments leave open of the amount due (or give
    // back beyond it) is cash, whenever no cash row was written.
    const Money rest = s.EdtRealMoney - others;
    if (!m_cashWritten && !rest.isZero()) {
        CheckoutPayment p = baseRow();
        p.CheckTypeID = PayType::Cash;
        p.CheckTypeName = QStringLiteral("现金");
        p.RealMoney = rest;
        p.KeyOperator = name;
        p.isGzCheck = QStringLiteral("n");
        insertCheckoutPayment(db, p);
        m_cashWritten = true;
        appendName(QStringLiteral("现金:") + money2(rest));
    }

    for (const TicketCouponRow &c : std::as_const(s.qryTaoQuan)) {
        if (c.VipPage == 0)
            continue;
        CheckoutPayment p = baseRow();
        p.CheckTypeID = c.CheckTypeID;
        p.CheckTypeName = c.CheckTypeName;
        p.RealMoney = c.SumCheckValue;
        p.KeyOperator = name;
        p.VipType = c.IsSystem;
        p.VipID = c.VipID;
        p.VipPriorValue = c.VipPage;
        p.isGzCheck = QStringLiteral("n");
        insertCheckoutPayment(db, p);
        appendName(c.CheckTypeName + QLatin1Char(':') + money2(c.SumCheckValue));
    }

    probe(QStringLiteral("tickets"));
    useTickets(u);
    db.exec(QStringLiteral("UPDATE CY_CheckOutTpTq SET CKSN = ?, CheckoutDate = ?, BanCiName = ?, Operator = ?, "
                           "CreateDateTime = ? WHERE KTSN = ? AND IsSystem IN ('P1', 'P2', 'P3')"),
            {m_cksn, s.BuziDate, s.BanCiName, name, now.toString(QStringLiteral("yyyy-MM-dd HH:mm")), s.KTSN});
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT SUM(SumCheckValue), SUM(VipPage), CheckTypeID, CheckTypeName, "
                                                      "IsSystem FROM CY_CheckOutTpTq WHERE KTSN = ? "
                                                      "AND IsSystem IN ('P1', 'P2', 'P3') "
                                                      "GROUP BY CheckTypeID, CheckTypeName, IsSystem "
                                                      "ORDER BY CheckTypeID, IsSystem"),
                                       {s.KTSN})) {
        CheckoutPayment p = baseRow();
        p.CheckTypeID = r.value(2).toString();
        p.CheckTypeName = r.value(3).toString();
        p.RealMoney = Money::fromVariant(r.value(0));
        p.KeyOperator = name;
        p.VipType = r.value(4).toString();
        p.VipPriorValue = r.value(1).toDouble();
        p.isGzCheck = QStringLiteral("n");
        insertCheckoutPayment(db, p);
        appendName(p.CheckTypeName + QLatin1Char(':') + money2(p.RealMoney));
    }
}

// The bill's tickets become used, each only while it is still sold
// (Status '1'): a ticket that another bill used meanwhile stops this one.
// On a re-settlement the tickets the earlier settlement used are its own.
void CheckoutCommit::useTickets(Unit &u)
{
    CheckoutSession &s = m_s;
    Db &db = u.store();
    const QString pending = QStringLiteral("SELECT VipID FROM CY_CheckOutTpTq WHERE KTSN = ? "
                                           "AND IsSystem IN ('P1', 'P2', 'P3') AND COALESCE(CKSN, '') <> ?");
    // The first of them that is not for sale any more (used, void, unknown).
    const auto taken = db.row(QStringLiteral("SELECT t.VipID, (SELECT COUNT(*) FROM CY_CheckOutTpTq c WHERE c.KTSN = t.KTSN "
                                             "AND c.IsSystem IN ('P1', 'P2', 'P3') AND COALESCE(c.CKSN, '') <> ?) "
                                             "FROM CY_CheckOutTpTq t LEFT JOIN TP_TaoPiao p ON p.TaoPiaoID = t.VipID "
                                             "WHERE t.KTSN = ? AND t.IsSystem IN ('P1', 'P2', 'P3') AND COALESCE(t.CKSN, '') <> ? "
                                             "ORDER BY CASE WHEN COALESCE(p.Status, '') = '1' THEN 1 ELSE 0 END, t.TpTqID "
                                             "LIMIT 1"),
                              {m_cksn, s.KTSN, m_cksn});
    if (!taken)
        return;
    const QString first = taken->value(0).toString();
    const int wanted = taken->value(1).toInt();
    const int used = db.execAffected(
        QStringLiteral("UPDATE TP_TaoPiao SET Status = '2' WHERE Status = '1' AND TaoPiaoID IN (") + pending
            + QLatin1Char(')'),
        {s.KTSN, m_cksn});
    if (used != wanted)
        throw Refusal{first + QStringLiteral("该套票已用!")};
}

void CheckoutCommit::writeHeader(Unit &u)
{
    CheckoutSession &s = m_s;
    probe(QStringLiteral("header"));
    const bool nw = m_settings.isQdPDJlcInCw == QLatin1String("NW");
    const bool feeOut = m_settings.isWatierFeeInCw == QLatin1String("NW");
    const QString name = m_op.employeName();
    CheckoutHeader h = s.qryCheck;
    const QDateTime now = s.environment().clock.now();
    h.CKSN = m_cksn;
    h.KTSN = s.KTSN;
    h.CheckLsh = GetNextSerial(u.store(), QStringLiteral("CKSNLSH"));
    h.HotelID = s.settings().HotelID;
    h.MokuanID = QStringLiteral("SN");
    h.PersonNumber = s.PersonNumber;
    h.DiningRoomSN = s.DiningRoomSNs;
    h.RoomDetailSN = s.RoomDetailSNs;
    h.RoomDetailName = s.RoomDetailNames;
    h.DishCardSn = s.DishCardSns;
    h.CheckoutDate = s.BuziDate;
    h.CheckoutTime = now.toString(QStringLiteral("HH:mm"));
    h.RiceMarketName = s.BanCiName;
    h.Operator = name;
    h.CurPosName = s.CurPosName;
    h.isCheckOut = QStringLiteral("y");
    h.CheckOutTimes = s.qryCheck.CheckOutTimes + 1;
    h.isTransfer = h.isBackup = QStringLiteral("n");
    h.Credence = s.EdtCredence;
    h.TicketPageID = s.EdtTicketPageID;
    h.TicketPageNumber = s.EdtTicketPageNumber;
    h.AgioVipType = s.VipCardKind;
    h.AgioVipID = s.VipCardCode;
    h.AgioKaTypeID = s.VipCardTypeID;
    h.AgioAuditor = s.KeyOperator.trimmed().isEmpty() ? name : s.KeyOperator;
    h.CheckTypeName = s.PayTypeNames;
    h.VipValueStr = s.VipValueStr;
    h.ItemMoney = s.ItemMoney;
    h.WaterMoney = s.WaterMoney;
    h.ItemAgioMoney = Money();
    h.ItemGiveMoney = s.dbItemGiveMoney;
    h.ItemServerMoney = s.EdtItemServerMoney;
    h.ItemGiftsMoney = s.dbItemGiftsMoney;
    h.ItemJionAgioMoney = s.EdtJionAgioMoney;
    h.SumChengben = s.SumChengben;
    h.ProfitMoney = s.EdtRealMoney + s.EdtItemCheckMoney - s.SumChengben;
    h.WaiterFeeMoney = s.dbWaiterFeeMoney;
    h.AppendMoney = s.dbAppendMoney;
    h.ServerMoney = s.EdtItemServerMoney.times(s.dbServerRate) + s.dbServerMoney;
    h.SleepMoney = h.RoomMoney = h.RealMoreMoney = h.LowerMoney = h.BillLowerMoney = h.FillLowerMoney = Money();
    h.SumMoney = s.EdtSumMoney - (feeOut ? s.dbWaiterFeeMoney : Money());
    h.JionAgioMoney = s.JionAgioMoney;
    h.AgioRate = s.EdtCashAgioRate;
    h.AgioMoney = s.JionAgioMoney.times(1 - s.EdtCashAgioRate);
    h.CashAgioMoney = s.EdtCashAgioMoney;
    h.LtGiveMoney = s.LtGiveMoney;
    if (!nw)
        m_qianDan = m_paoDan = m_jinLiCan = m_giveCard = Money();
    h.QianDanMoney = m_qianDan;
    h.PaoDanMoney = m_paoDan;
    h.JinLiCanMoney = m_jinLiCan;
    h.GiveCardMoney = m_giveCard;
    const Money special = m_qianDan + m_paoDan + m_jinLiCan + m_giveCard;
    h.AgioZsSumMoney = s.dbAgioZsMoney + special;
    h.DepositaMoney = s.EdtItemCheckMoney;
    h.RealMoney = s.EdtRealMoney + s.DbJiCiItemMoney + s.EdtTaoQuanValue + s.EdtTaoPiaoValue - special
                  - (feeOut ? s.dbWaiterFeeMoney : Money());
    h.FrmKFMoney = s.EdtAcceptMoney;
    h.ReturnMoney = s.EdtReturnMoney;
    h.InGiftsMoney = s.EdtInGiftsMoney;
    h.InGiftsMoreMoney = s.EdtInGiftsMoreMoney;
    h.OutGiftsMoney = s.EdtOutGiveGifts;
    h.GiftsPageNumber = s.EdtOutGiveGiftsZs;
    h.FeeMoney = s.EdtFeeMoney;
    h.InvoiceMoney = s.EdtInvoice;
    h.JiFenCardXFMoney = m_pointsCardConsumption;
    if (!m_firstSettlement) {
        // An audit made meanwhile on another workstation stays, as does
        // all else the settlement does not set: only its own columns are
        // written, on the header whose settlement count it claimed.
        if (updateSettledHeader(u.store(), h) != 1)
            throw Refusal{kClaimLost};
    } else if (s.qryCheckStored) {
        // The stored row is found by its bill number; its settlement number
        // changes from the bill number to the new one on a first settlement.
        updateCheckoutHeader(u.store(), h);
    } else {
        insertCheckoutHeader(u.store(), h);
    }
    m_header = h;
}

// The beds of a first settlement are freed by the hands' guests, and the
// technicians still serving go back to the rotation, through the queue
// engine, inside this unit of work.
void CheckoutCommit::closeHands(Unit &u)
{
    CheckoutSession &s = m_s;
    if (!m_firstSettlement)
        return;
    Db &db = u.store();
    for (const frontdesk::Hand &h : std::as_const(s.qryOpenHand)) {
        if (isYes(h.isCheckout))
            continue;
        if (!h.RoomDetailSN.trimmed().isEmpty())
            frontdesk::releasePlaceBeds(db, h.RoomDetailSN, h.PersonNum);
        if (isYes(m_settings.isCheckWaiterEndTime))
            dispatch::RotationQueue(db, s.environment().clock)
                .CancelHandItems(s.BuziDate, dispatch::HandCancelMode::ClearHand, h.KTSN, h.YKSN);
    }
}

void CheckoutCommit::settleLines(Unit &u)
{
    CheckoutSession &s = m_s;
    Db &db = u.store();
    probe(QStringLiteral("lines"));
    db.exec(QStringLiteral("UPDATE CY_BuyDish SET isCheckOut = 'y', CheckoutDate = ?, RiceMarketName = ?, DlGiveNumber = 1 "
                           "WHERE KTSN = ? AND isCancel = 'n'")
                + (m_firstSettlement ? QStringLiteral(" AND isCheckOut = 'n'") : QString()),
            {s.BuziDate, s.BanCiName, s.KTSN});
    // Timed lines still running end where their pricing ended them (the
    // end date is kept in ParentBuyItemSN on timed lines).
    db.exec(QStringLiteral("UPDATE CY_BuyDish SET ParentBuyItemSN = ?, SvrEndTime = ? WHERE KTSN = ? AND isCancel = 'n' "
                           "AND DishTypeFlag = 'TIM' AND (COALESCE(SvrEndTime, '') = '' OR COALESCE(ParentBuyItemSN, '') = '')"),
            {s.TimeItemEndDate, s.TimeItemEndTime, s.KTSN});
}

} // namespace lumba::checkout
