/*
 * Handles a payment button at checkout. btnGcheckChange picks the checks for the slot's
 * CheckTypeID and runs the supervisor audit and the number pad through the session's dialogs,
 * reading their outcome back from the session's DialogAnswer. It hands an accepted amount to
 * record, which writes the slot's texts and card columns. recomputeReceived then sums every filled
 * slot at its rate into the received amount and the change. The card types first go through the
 * window's card step, which fills the session's Vip fields that the later limit checks read.
 */
#include "checkout/PaymentEntry.h"
#include "core/CodeText.h"

#include "checkout/CheckoutSession.h"
#include "core/Db.h"
#include "core/RecordValues.h"
#include "core/Prompter.h"

#include <QRegularExpression>

namespace lumba::checkout {

namespace {

// A balance or limit as the slot keeps it: the shortest decimal form.
QString shortText(Money m)
{
    // With 15 significant digits, a balance of 1234.5 is kept as "1234.5" and 100 as "100", with
    // no trailing zeros.
    return QString::number(m.toDouble(), 'g', 15);
}

using values::kNoHeadOffice;
const QString kFocus = QStringLiteral("EdtAcceptMoney");

} // namespace

bool PaymentEntryRules::operatorNeedsNoSupervisor() const
{
    // The value is trimmed and compared without case, so " N " counts as "n". Such an operator,
    // like one with an empty value, still needs the supervisor.
    const QString f = isKeyAudit.trimmed();
    return !f.isEmpty() && f.compare(QLatin1String("n"), Qt::CaseInsensitive) != 0;
}

PaymentEntryRules readPaymentEntryRules(Db &db, const QString &operatorKeyAudit)
{
    PaymentEntryRules r;
    if (const auto row = db.row(QStringLiteral("SELECT isQianDanAudit, isJingLiCanAudit, isPaoDanAudit FROM SN_config "
                                               "ORDER BY RowID LIMIT 1"))) {
        r.isQianDanAudit = row->value(0).toString();
        r.isJingLiCanAudit = row->value(1).toString();
        r.isPaoDanAudit = row->value(2).toString();
    }
    r.isKeyAudit = operatorKeyAudit;
    return r;
}

PaymentEntry::PaymentEntry(CheckoutSession &session, PaymentEntryRules rules, std::function<bool()> cardStep)
    : m_s(session), m_rules(std::move(rules)), m_cardStep(std::move(cardStep))
{
}

bool PaymentEntry::refuse(const QString &text)
{
    m_s.environment().prompter.information(text);
    return false;
}

// The supervisor for a type whose flag asks for one, unless this operator
// needs none. False when refused or cancelled.
bool PaymentEntry::audited(const QString &type, const QString &flag)
{
    if (m_rules.operatorNeedsNoSupervisor() || !isYes(flag))
        return true;
    m_s.KeyOperatorAudit(type);
    // The audit dialog leaves its answer in DialogAnswer. An empty answer or "n" means refused or
    // cancelled.
    return !m_s.DialogAnswer.trimmed().isEmpty() && m_s.DialogAnswer.trimmed() != QLatin1String("n");
}

// The number pad's amount. False when cancelled, or (after its message)
// when the amount is negative or has more than two decimals.
bool PaymentEntry::askAmount(Money *amount)
{
    if (m_s.DialogAnswer.trimmed() == QLatin1String("n"))
        return false;
    // Allows up to twelve integer digits and four decimals, so the parse below gets a bounded
    // plain number. More than two decimals is let through here so that its own message can be
    // shown.
    static const QRegularExpression plain(QStringLiteral("^-?\\d{1,12}(\\.\\d{0,4})?$"));
    const QString text = m_s.DialogAnswer.trimmed();
    Money m;
    if (!plain.match(text).hasMatch() || !Money::parse(text, &m))
        return refuse(QStringLiteral("输入不合法!"));
    if (m.isNegative())
        return refuse(QStringLiteral("付款金额不能小于0!"));
    // Rounding to two places and reading the result back detects extra decimals: 12.345 comes back
    // as a different amount and is refused, while 12.3400 comes back equal and is kept. *amount is
    // overwritten here even on refusal, and callers read it only after true.
    if (Money::parse(m.toString(2), amount) && *amount != m)
        return refuse(QStringLiteral("付款金额最多两位小数!"));
    *amount = m;
    return true;
}

Money PaymentEntry::otherPayments(int slot) const
{
    Money sum;
    // Slots and paymentTypes are matched by index. A slot beyond paymentTypes, or whose type has
    // no positive ToRmbRate, counts at face value. A slot holding 100 with rate 0.9 adds 90.
    for (int i = 0; i < m_s.PaySlots.size(); ++i) {
        if (i == slot || m_s.PaySlots[i].PayMoney.trimmed().isEmpty())
            continue;
        Money m;
        Money::parse(m_s.PaySlots[i].PayMoney.trimmed(), &m);
        const double rate = i < m_s.paymentTypes.size() ? m_s.paymentTypes[i].ToRmbRate : 0;
        sum += rate > 0 ? m.times(rate) : m;
    }
    return sum;
}

void PaymentEntry::recomputeReceived()
{
    // Passing -1 excludes no slot, so the received amount covers every filled slot. With 88 due
    // and 100 received the change is 12; it goes negative while the bill is underpaid.
    m_s.EdtAcceptMoney = otherPayments(-1);
    m_s.EdtReturnMoney = m_s.EdtAcceptMoney - m_s.EdtRealMoney;
}

QString PaymentEntry::btnGcheckChange(int slot)
{
    if (m_s.isLoading || slot < 0 || slot >= m_s.PaySlots.size())
        return {};
    // Starts from an answer other than "n", because the audit and amount steps read DialogAnswer
    // and "n" there means cancelled.
    m_s.DialogAnswer = QStringLiteral("OK");
    const QString type = m_s.PaySlots[slot].CheckTypeID.trimmed();
    const bool storedValue = sameCode(type, PayType::StoredValueCard) || sameCode(type, PayType::GiftCard);
    const bool onAccount = sameCode(type, PayType::OnAccount);
    // Card and on-account payments need the head office. Without it the message is shown and no
    // focus is named.
    if ((storedValue || onAccount) && !m_s.headOffice()) {
        refuse(kNoHeadOffice);
        return {};
    }

    Money amount;
    if (sameCode(type, PayType::SignedBill) || sameCode(type, PayType::ManagersMeal) || sameCode(type, PayType::WalkedOut)) {
        QString flag = m_rules.isQianDanAudit, cap = QStringLiteral("赠送签单金额超出(应收金额－其它结帐方式的金额和)!");
        if (sameCode(type, PayType::ManagersMeal)) {
            flag = m_rules.isJingLiCanAudit;
            cap = QStringLiteral("经理餐金额超出(应收金额－其它结帐方式的金额和)!");
        } else if (sameCode(type, PayType::WalkedOut)) {
            flag = m_rules.isPaoDanAudit;
            cap = QStringLiteral("跑单金额超出(应收金额－其它结帐方式的金额和)!");
        }
        if (!audited(type, flag))
            return kFocus;
        m_s.InputPayMoney(type);
        if (!askAmount(&amount))
            return kFocus;
        // The complimentary types may cover only what is still open: with 200 due and 150 in other
        // slots, at most 50 is allowed.
        if (amount > m_s.EdtRealMoney - otherPayments(slot)) {
            refuse(cap);
            return kFocus;
        }
    } else if (onAccount) {
        if (!sameCode(m_s.VipCardKind, PayType::OnAccount))
            m_cardStep();
        if (m_s.closeRequested())
            return {}; // the card's pricing failed: the window closes
        // Without a client of its own nothing is recorded: an amount with
        // no client behind it could only be refused when the bill is settled.
        if (!sameCode(m_s.VipCardKind, PayType::OnAccount) || m_s.VipCardCode.trimmed().isEmpty())
            return kFocus;
        // The flag is a fixed "y", so on-account always asks the supervisor unless the operator
        // needs none.
        if (!audited(type, QStringLiteral("y")))
            return kFocus;
        m_s.InputPayMoney(type);
        if (!askAmount(&amount))
            return kFocus;
        // The running balance plus this amount must stay within the limit. A balance of 800, a
        // limit of 1000 and an amount of 300 give 1100, which is refused.
        if (m_s.VipBalance + amount > m_s.VipUsableMoney) {
            refuse(QStringLiteral("本次挂帐金额与原先的挂帐金额之和大于挂帐上限!"));
            return kFocus;
        }
    } else if (storedValue) {
        // A card the bill carries from its opening was named there without
        // its password (a number typed into 客人): it pays only after the
        // card dialog has taken it with its password.
        if (!sameCode(m_s.VipCardKind, type) || !m_s.VipCardConfirmed) {
            const QString before = m_s.VipCardKind;
            m_s.VipCardKind = type;
            // A card step that could not show its dialog leaves the card
            // the window had.
            if (!m_cardStep())
                m_s.VipCardKind = before;
            if (m_s.closeRequested())
                return {};
        }
        if (!sameCode(m_s.VipCardKind, type) || m_s.VipCardCode.trimmed().isEmpty() || !m_s.VipCardConfirmed)
            return kFocus;
        m_s.InputPayMoney(type);
        if (!askAmount(&amount))
            return kFocus;
        // An amount above the card's usable money is refused only when VipCanCredit holds the
        // compared value; otherwise the card may go below it.
        if (amount > m_s.VipUsableMoney && m_s.VipCanCredit.trimmed() == QStringLiteral("否")) {
            refuse(QStringLiteral("该卡不允许赊帐消费!"));
            return kFocus;
        }
    } else {
        m_s.InputPayMoney(type);
        if (!askAmount(&amount))
            return kFocus;
    }
    record(slot, amount);
    return kFocus;
}

void PaymentEntry::record(int slot, Money amount)
{
    PaySlot &s = m_s.PaySlots[slot];
    const QString type = s.CheckTypeID.trimmed();
    if (!amount.isZero()) {
        const QString text = amount.toString(2);
        s.hint = text;
        s.caption = s.CheckTypeName + QLatin1Char(' ') + text;
        s.marked = true;
        s.PayMoney = text;
        s.KeyOperator = m_s.KeyOperator;
        // Card and on-account slots keep the card code and, as VipPriorValue, the balance before
        // this payment. Other types keep "0" and no card.
        if (sameCode(type, PayType::OnAccount)) {
            s.VipType = PayType::OnAccount;
            s.VipID = m_s.VipCardCode;
            s.VipPriorValue = shortText(m_s.VipBalance);
            s.AttachVipID.clear();
        } else if (sameCode(type, PayType::StoredValueCard) || sameCode(type, PayType::GiftCard)) {
            s.VipType = type;
            s.VipID = m_s.VipCardCode;
            s.VipPriorValue = shortText(m_s.VipBalance);
            s.AttachVipID = m_s.VipAttachCode;
        } else {
            s.VipType.clear();
            s.VipID.clear();
            s.VipPriorValue = QStringLiteral("0");
            s.AttachVipID.clear();
        }
    } else {
        // A zero amount undoes an earlier entry. The hint returns to "0", the caption to the bare
        // type name, and every payment and card field is cleared.
        s.hint = QStringLiteral("0");
        s.caption = s.CheckTypeName;
        s.marked = false;
        s.PayMoney.clear();
        s.KeyOperator.clear();
        s.VipType.clear();
        s.VipID.clear();
        s.VipPriorValue.clear();
        s.AttachVipID.clear();
    }
    recomputeReceived();
}

} // namespace lumba::checkout
