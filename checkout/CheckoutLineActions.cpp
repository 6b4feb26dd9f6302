/*
 * Carries out the operator's actions on one line of the bill a checkout session holds: its
 * discount rate, the technician's tip, its unit price, giving it and undoing the gift, covering it
 * with a count or period card, and freeing every line of the bill from its card. Each action
 * checks the grid's copy of the line, asks the number pad for a value, then writes through
 * writeCheckedLine, which rereads and locks the row, repeats the same checks on it and runs an
 * UPDATE whose WHERE repeats them again, so that exactly one row must change. A refusal found at
 * any step is shown to the operator, and afterwards the session's sums, totals and grid are
 * rebuilt in that order. The actions answer the name of the field the window should focus next, or
 * an empty text.
 */
#include "checkout/CheckoutLineActions.h"
#include "core/CodeText.h"

#include "checkout/CheckoutSession.h"
#include "checkout/LinePricing.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "core/Prompter.h"
#include "core/Rights.h"
#include "frontdesk/LineCommands.h"
#include "orders/OrderLine.h"

#include <QRegularExpression>
#include <optional>

namespace lumba::checkout {

using orders::OrderLine;

namespace {

const QString kCountCard = QStringLiteral("JiCiCard");
const QString kPeriodCard = QStringLiteral("ShiDuanCard");
// The right number HasRight must grant before changeUnitPrice goes on; it is passed as it stands.
const int kRightChangePrice = 270;

const QString kCancelled = QStringLiteral("所选项目已取消,不能操作!");
// Shown whenever the row no longer matches what the window read, including a guarded update that
// changed no row.
const QString kChanged = QStringLiteral("该单已被其他电脑修改,请重新操作!");
const QString kBadNumber = QStringLiteral("输入不合法!");

// The pad's answer counts unless it was left ("n") or answered nothing.
bool answered(const QString &dialogAnswer)
{
    // Leading and trailing blanks are dropped first, so " n " also counts as left.
    const QString a = dialogAnswer.trimmed();
    return !a.isEmpty() && a != QLatin1String("n");
}

// The number pad's text as a number with at most `decimals` decimals;
// nothing for letters, blanks inside, or more decimals.
std::optional<Money> typedNumber(const QString &text, int decimals)
{
    // With decimals 2 the pattern is ^-?\d{1,12}(\.\d{0,2})?$: "-3" and "12." pass, "12.345" and
    // "1 2" fail; Money::parse must then succeed too.
    const QRegularExpression plain(QStringLiteral("^-?\\d{1,12}(\\.\\d{0,%1})?$").arg(decimals));
    const QString t = text.trimmed();
    Money m;
    if (!plain.match(t).hasMatch() || !Money::parse(t, &m))
        return std::nullopt;
    return m;
}

// An amount as the operation log writes it: its shortest decimal form.
QString shortAmount(Money m)
{
    // Fifteen significant digits in 'g' form drop trailing zeros: 12.50 is written "12.5" and 3.00
    // is written "3".
    return QString::number(m.toDouble(), 'g', 15);
}

// A text bound as itself, never as NULL (an empty column reads as a null text).
QVariant textOf(const QString &text)
{
    // Paired with COALESCE(VipType, '') = ? in the card UPDATE, so a line whose VipType column is
    // null still matches a blank value.
    return QVariant(text.trimmed().isEmpty() ? QStringLiteral("") : text.trimmed());
}

// Thrown inside an action's transaction: it rolls back, then the text is
// shown.
struct Refusal
{
    QString text;
};

// The line's WHERE: the key, not cancelled, settled as expected.
const QString kLineWhere = QStringLiteral(" WHERE BuyItemLsh = ? AND isCancel = 'n' AND isCheckOut = ?");

void guardedUpdate(Db &db, const QString &sql, const QVariantList &params)
{
    // Any count other than 1, usually 0 because another workstation changed the row so the WHERE
    // no longer matches, throws and rolls the action's transaction back.
    if (db.execAffected(sql, params) != 1)
        throw Refusal{kChanged};
}

} // namespace

LineActionSettings readLineActionSettings(Db &db, const OperatorSession &op)
{
    const frontdesk::LineCommandSettings front = frontdesk::readLineCommandSettings(db);
    LineActionSettings s;
    s.isGiveAudit = front.isGiveAudit;
    s.isGiveReason = front.isGiveReason;
    s.EmployeName = op.employeName();
    const QVariant rate = op.value(QStringLiteral("AgioRate"));
    // With no AgioRate on the operator the floor is 1, so itemAgio then refuses every rate below
    // 1.
    s.operatorAgioRate = rate.isNull() ? 1 : rate.toDouble();
    return s;
}

// giveReason is asked for the reason of a gift only when reasons are required and no audit is
// configured; without it the gift counts as left.
CheckoutLineActions::CheckoutLineActions(CheckoutSession &s, const OperatorSession &op, LineActionSettings settings,
                                         std::function<QString()> giveReason)
    : m_s(s), m_op(op), m_settings(std::move(settings)), m_giveReason(std::move(giveReason))
{
}

QString CheckoutLineActions::refuse(const QString &text, const QString &focus)
{
    m_s.environment().prompter.information(text);
    return focus;
}

QString CheckoutLineActions::settledFlag() const
{
    // A window settling an already settled bill again expects its lines to read "y", any other
    // window "n"; every guarded WHERE binds this value.
    return isYes(m_s.isReCheckout) ? QStringLiteral("y") : QStringLiteral("n");
}

std::optional<Money> CheckoutLineActions::askNumber(int decimals)
{
    // The pad's text comes back in the session's DialogAnswer; a pad that was left gives nothing
    // and shows nothing.
    m_s.InputPayMoney(QStringLiteral("HandInput"));
    if (!answered(m_s.DialogAnswer))
        return std::nullopt;
    const auto number = typedNumber(m_s.DialogAnswer, decimals);
    // A badly typed number is shown here, so callers return without a message of their own.
    if (!number)
        refuse(kBadNumber);
    return number;
}

void CheckoutLineActions::recompute()
{
    // Line sums first, since the bill totals are built from them, then the grid is read again.
    m_s.CalItemMoney();
    m_s.CalBillMoney();
    m_s.ReloadBuyItem();
}

// One action's transaction on one line: the line read again and locked,
// its state checked (the message of the state it is in now), then `write`
// with the line as it stands. A refusal rolls back and is shown after the
// transaction has ended. Either way the sums, totals and grid lines are
// read again, so the grid shows what the other workstation did. Answers
// whether it was written.
template <typename Write>
bool CheckoutLineActions::writeCheckedLine(const QString &lsh, const QString &settled, Write write)
{
    CheckoutSession &s = m_s;
    Db &db = s.environment().store;
    try {
        Db::Transaction tx(db);
        // The row lock holds until commit or rollback, so no other workstation can write the line
        // between this check and the update.
        const auto fresh = orders::readOrderLineForUpdate(db, lsh);
        if (!fresh || isYes(fresh->isCancel))
            throw Refusal{kCancelled};
        if (!sameCode(fresh->isCheckOut, settled))
            throw Refusal{isYes(fresh->isCheckOut) ? frontdesk::settledLineMessage() : kChanged};
        write(db, *fresh);
        tx.commit();
    } catch (const Refusal &r) {
        s.environment().prompter.information(r.text);
        recompute();
        return false;
    }
    // Only a written action marks the bill changed; errors other than Refusal, such as DbError,
    // leave this function without the recompute.
    s.markBillChanged();
    recompute();
    return true;
}

// ---- line discount rate ----

QString CheckoutLineActions::itemAgio(int index)
{
    if (index < 0 || index >= m_s.qryBuyItem.size())
        return kAcceptMoneyEdit;
    const OrderLine line = m_s.qryBuyItem[index];
    // Run twice: on the grid's copy before the pad opens and on the locked row inside the
    // transaction.
    const auto check = [](const OrderLine &l) -> QString {
        if (isYes(l.isGive))
            return QStringLiteral("所选项目是赠送,不能打折!");
        if (isNo(l.isAgio))
            return QStringLiteral("所选项目后台不允许折扣!");
        return {};
    };
    if (const QString m = check(line); !m.isEmpty())
        return refuse(m);
    // Four decimals allow rates such as 0.8525.
    const auto rate = askNumber(4);
    if (!rate)
        return {};
    // Checked in this order: the range 0 to 1, the line's LowerAgioRate, then the operator's
    // floor; a rate of 0.7 on a line whose floor is 0.8 gets the second message.
    const auto floorCheck = [this, &rate](const OrderLine &l) -> QString {
        if (*rate < Money() || *rate > Money::fromYuan(1))
            return QStringLiteral("折扣率不能小于0或大于1!");
        if (*rate < Money::fromDouble(l.LowerAgioRate))
            return QStringLiteral("不能小于所选项目后台允许的最低折扣率!");
        if (*rate < Money::fromDouble(m_settings.operatorAgioRate))
            return QStringLiteral("不能小于当前操作员结帐的最低折扣率!");
        return {};
    };
    if (const QString m = floorCheck(line); !m.isEmpty())
        return refuse(m);
    writeCheckedLine(line.BuyItemLsh, settledFlag(), [&](Db &db, const OrderLine &fresh) {
        for (const QString &m : {check(fresh), floorCheck(fresh)})
            if (!m.isEmpty())
                throw Refusal{m};
        // The COALESCE defaults make a null isGive count as not given and a null isAgio as
        // discount allowed, matching isYes and isNo in the checks.
        guardedUpdate(db,
                      QStringLiteral("UPDATE CY_BuyDish SET AgioRate = ?") + kLineWhere
                          + QStringLiteral(" AND COALESCE(isGive, 'n') <> 'y' AND COALESCE(isAgio, 'y') <> 'n'"),
                      {rate->toVariant(), fresh.BuyItemLsh, settledFlag()});
    });
    return {};
}

// ---- technician tip ----

QString CheckoutLineActions::waiterFee(int index)
{
    if (index < 0 || index >= m_s.qryBuyItem.size())
        return kAcceptMoneyEdit;
    const OrderLine line = m_s.qryBuyItem[index];
    if (isNo(line.isNeedWaiter))
        return refuse(frontdesk::noTechnicianNeededMessage());
    const auto fee = askNumber(2);
    if (!fee)
        return {};
    // Zero is accepted and clears the tip.
    if (fee->isNegative())
        return refuse(QStringLiteral("技师小费不能小于0!"));
    const CheckoutEnvironment &env = m_s.environment();
    writeCheckedLine(line.BuyItemLsh, settledFlag(), [&](Db &db, const OrderLine &fresh) {
        if (isNo(fresh.isNeedWaiter))
            throw Refusal{frontdesk::noTechnicianNeededMessage()};
        // A changed tip is logged, a first one is not; the log row goes
        // before the line, in the same transaction.
        if (!fresh.FeeMoney.isZero())
            WriteOperateLog(db, m_settings.EmployeName, env.curPosName, env.clock.now(), QStringLiteral("XF"),
                            fresh.RoomDetailName + QStringLiteral("的") + fresh.DishName + QStringLiteral("项目,")
                                + fresh.WaiterCode + QStringLiteral("小费") + shortAmount(fresh.FeeMoney)
                                + QStringLiteral("->") + shortAmount(*fee),
                            QStringLiteral("改小费"));
        // FeeMoney = ? binds the tip as read inside the transaction, so the update changes one row
        // only while the tip is unchanged.
        guardedUpdate(db,
                      QStringLiteral("UPDATE CY_BuyDish SET FeeMoney = ?") + kLineWhere
                          + QStringLiteral(" AND COALESCE(isNeedWaiter, 'y') <> 'n' AND FeeMoney = ?"),
                      {fee->toVariant(), fresh.BuyItemLsh, settledFlag(), fresh.FeeMoney.toVariant()});
    });
    return {};
}

// ---- unit price ----

QString CheckoutLineActions::changePrice(int index)
{
    if (index < 0 || index >= m_s.qryBuyItem.size())
        return kAcceptMoneyEdit;
    const OrderLine line = m_s.qryBuyItem[index];
    Db &db = m_s.environment().store;
    // The right is checked before anything else and refused with a warning rather than an
    // information message.
    if (!HasRight(db, m_op, kRightChangePrice)) {
        m_s.environment().prompter.warning(QStringLiteral("您没有修改项目单价权限!"));
        return {};
    }
    const auto check = [](const OrderLine &l) -> QString {
        if (sameCode(l.isMulPrice, QStringLiteral("m")))
            return QStringLiteral("该项目每小时的价格不同,不能修改单价!");
        if (isNo(l.IsMarketPrice))
            return QStringLiteral("后台设置不允许该项目改单价!");
        return {};
    };
    if (const QString m = check(line); !m.isEmpty())
        return refuse(m);
    const auto price = askNumber(2);
    if (!price)
        return {};
    if (price->isNegative())
        return refuse(QStringLiteral("项目单价不能小于0!"));
    writeCheckedLine(line.BuyItemLsh, settledFlag(), [&](Db &d, const OrderLine &fresh) {
        if (const QString m = check(fresh); !m.isEmpty())
            throw Refusal{m};
        guardedUpdate(d,
                      QStringLiteral("UPDATE CY_BuyDish SET Price = ?") + kLineWhere
                          + QStringLiteral(" AND COALESCE(isMulPrice, '') <> 'm' AND COALESCE(IsMarketPrice, 'y') <> 'n'"),
                      {price->toVariant(), fresh.BuyItemLsh, settledFlag()});
    });
    return {};
}

// ---- giving ----

QString CheckoutLineActions::giveItem(int index)
{
    if (index < 0 || index >= m_s.qryBuyItem.size())
        return kAcceptMoneyEdit;
    const OrderLine line = m_s.qryBuyItem[index];
    // A line paid by a card, coupon or ticket is not given on top: the
    // cover would still be charged for a free line.
    const auto check = [](const OrderLine &l) -> QString {
        if (isYes(l.isCheckOut))
            return frontdesk::settledLineMessage();
        // The isCanGive check passes a null value; only an explicit no blocks giving.
        if (isNo(l.isCanGive))
            return frontdesk::giveMessage(frontdesk::GiveCheck::CannotGive);
        if (!l.VipType.trimmed().isEmpty())
            return QStringLiteral("该商品已被指定为其它消费模式!");
        return {};
    };
    if (const QString m = check(line); !m.isEmpty())
        return refuse(m);

    // Who gives and why.
    if (isYes(m_settings.isGiveAudit)) {
        // With gift audit on, the session's audit step is expected to fill KeyOperator and
        // DialogAnswer, which the test below then reads.
        m_s.KeyOperatorAudit(QStringLiteral("GiveItem"));
    } else if (!isYes(m_settings.isGiveReason)) {
        m_s.KeyOperator = m_settings.EmployeName;
        m_s.DialogAnswer = frontdesk::noReasonGiven();
    } else {
        // A missing reason callback counts as the operator leaving the question.
        m_s.DialogAnswer = m_giveReason ? m_giveReason() : QStringLiteral("n");
        m_s.KeyOperator = answered(m_s.DialogAnswer) ? m_settings.EmployeName : QString();
    }
    // No operator or no answer ends the action with nothing written and no message.
    if (m_s.KeyOperator.trimmed().isEmpty() || !answered(m_s.DialogAnswer))
        return {};

    // Giving changes what the guest pays, not the service: the status stays.
    writeCheckedLine(line.BuyItemLsh, QStringLiteral("n"), [&](Db &db, const OrderLine &fresh) {
        if (const QString m = check(fresh); !m.isEmpty())
            throw Refusal{m};
        // GiveNumber = Number gives the whole quantity, and AgioRate 1 clears any discount on the
        // free line.
        guardedUpdate(db,
                      QStringLiteral("UPDATE CY_BuyDish SET Memo = ?, KeyAuditOperator = ?, KeyAuditMemo = ?, isGive = 'y', "
                                     "AgioRate = 1, GiveNumber = Number")
                          + kLineWhere
                          + QStringLiteral(" AND COALESCE(isCanGive, 'y') <> 'n' AND COALESCE(VipType, '') = ''"),
                      {QStringLiteral("赠送"), m_s.KeyOperator, m_s.DialogAnswer, fresh.BuyItemLsh, QStringLiteral("n")});
    });
    return {};
}

QString CheckoutLineActions::cancelGive(int index)
{
    if (index < 0 || index >= m_s.qryBuyItem.size())
        return {};
    const OrderLine line = m_s.qryBuyItem[index];
    const auto check = [](const OrderLine &l) -> QString {
        if (isYes(l.isCheckOut))
            return frontdesk::settledLineMessage();
        if (!isYes(l.isGive))
            return QStringLiteral("所选项目不是赠送状态!");
        return {};
    };
    if (const QString m = check(line); !m.isEmpty())
        return refuse(m);
    // The status, the rate and who allowed the gift stay as the gift left them.
    writeCheckedLine(line.BuyItemLsh, QStringLiteral("n"), [&](Db &db, const OrderLine &fresh) {
        if (const QString m = check(fresh); !m.isEmpty())
            throw Refusal{m};
        // isGive = 'y' in the WHERE makes a second undo of the same gift change no row and be
        // refused.
        guardedUpdate(db,
                      QStringLiteral("UPDATE CY_BuyDish SET Memo = '', isGive = 'n', GiveNumber = 0") + kLineWhere
                          + QStringLiteral(" AND isGive = 'y'"),
                      {fresh.BuyItemLsh, QStringLiteral("n")});
    });
    return kAcceptMoneyEdit;
}

// ---- count and period cards ----

double CheckoutLineActions::countCardUsesAvailable() const
{
    // The card's remaining uses, plus on a second settlement the uses each earlier count-card
    // payment took from this card; with 5 left and an earlier row going from 10 to 7, 8 are
    // available.
    Money uses = Money::fromDouble(m_s.DbJiCiCardCanTimes);
    if (isYes(m_s.isReCheckout))
        for (const CheckoutPayment &p : m_s.qryCheckDetail)
            if (sameCode(p.VipType, kCountCard) && sameCode(p.VipID, m_s.DbJiCiCardNo))
                uses += Money::fromDouble(p.VipPriorValue) - Money::fromDouble(p.VipNextValue);
    return uses.toDouble();
}

QString CheckoutLineActions::jiCiCard(int index)
{
    if (index < 0 || index >= m_s.qryBuyItem.size())
        return kAcceptMoneyEdit;
    const OrderLine line = m_s.qryBuyItem[index];
    // Only a count card is limited by uses; a period card passes both use checks below.
    const bool countCard = sameCode(m_s.EdtCardGroupID, kCountCard);
    const Money available = Money::fromDouble(countCardUsesAvailable());
    const auto check = [](const OrderLine &l) -> QString {
        if (isYes(l.isGive))
            return QStringLiteral("所选项目是赠送,不能计次抵消项目!");
        // A line already covered by a card may be covered again; a line held by any other kind of
        // payment may not.
        if (!l.VipType.trimmed().isEmpty() && !coveredByCard(l.VipType))
            return QStringLiteral("该商品已被指定为其它消费模式!");
        return {};
    };
    if (QString m = check(line); !m.isEmpty())
        return refuse(m, kAcceptMoneyEdit);
    if (countCard && available <= Money())
        return refuse(QStringLiteral("卡中次数小于等于0,不能抵消项目!"), kAcceptMoneyEdit);
    // Sets and goods are refused with the not-bound message before the card's items are read.
    if (sameCode(line.DishTypeFlag, orders::LineKind::Set) || sameCode(line.DishTypeFlag, orders::LineKind::Goods))
        return refuse(QStringLiteral("该卡没有绑定该项目!"), kAcceptMoneyEdit);

    Db &db = m_s.environment().store;
    const auto items = db.rows(QStringLiteral("SELECT ItemCode, CalTimes FROM HY_JiCiCardItem WHERE CardCode = ? ORDER BY ItemCode"),
                               {m_s.DbJiCiCardNo.trimmed()});
    if (items.isEmpty())
        return refuse(QStringLiteral("该卡没有绑定项目,请在计次时段卡管理重新设置!"), kAcceptMoneyEdit);
    std::optional<Money> calTimes;
    // The first bound item whose ItemCode matches the line's DishSN gives the uses one unit costs.
    for (const QSqlRecord &r : items)
        if (!calTimes && sameCode(r.value(0).toString(), line.DishSN))
            calTimes = Money::fromVariant(r.value(1));
    if (!calTimes)
        return refuse(QStringLiteral("该卡没有绑定该项目!"), kAcceptMoneyEdit);

    const auto quantity = askNumber(2);
    if (!quantity)
        return kAcceptMoneyEdit;
    const auto quantityCheck = [&quantity](const OrderLine &l) -> QString {
        if (quantity->isNegative())
            return QStringLiteral("输入数量不能小于0!");
        if (*quantity > Money::fromDouble(l.Number))
            return QStringLiteral("输入数量不能大于所选项目的消费数量!");
        return {};
    };
    if (QString m = quantityCheck(line); !m.isEmpty())
        return refuse(m, kAcceptMoneyEdit);
    // A new quantity for the same line replaces the old one: only the
    // difference is counted.
    const Money times = (*quantity - Money::fromDouble(line.JiCiNumber)).times(*calTimes);
    // DbJiCiCardNowTimes is what this bill already takes; with 8 available and 4 taken, 4 more
    // pass and 5 more are refused.
    if (countCard && Money::fromDouble(m_s.DbJiCiCardNowTimes) + times > available)
        return refuse(QStringLiteral("本次抵消次数不能大于原卡中次数!"), kAcceptMoneyEdit);

    // Quantity 0 takes the card off the line, which is then open to the
    // bill rate and coupons again.
    const QString vipType = quantity->isZero() ? QStringLiteral("") : m_s.EdtCardGroupID.trimmed();
    const bool written = writeCheckedLine(line.BuyItemLsh, settledFlag(), [&](Db &d, const OrderLine &fresh) {
        for (const QString &m : {check(fresh), quantityCheck(fresh)})
            if (!m.isEmpty())
                throw Refusal{m};
        // The difference was counted from the cover as the window showed it.
        if (Money::fromDouble(fresh.JiCiNumber) != Money::fromDouble(line.JiCiNumber)
            || !sameCode(fresh.VipType, line.VipType))
            throw Refusal{kChanged};
        // The WHERE repeats the cover the window counted from, so a line recovered elsewhere in
        // the meantime changes no row.
        guardedUpdate(d,
                      QStringLiteral("UPDATE CY_BuyDish SET VipType = ?, JiCiNumber = ?") + kLineWhere
                          + QStringLiteral(" AND COALESCE(isGive, 'n') <> 'y' AND JiCiNumber = ? AND COALESCE(VipType, '') = ?"),
                      {vipType, quantity->toDouble(), fresh.BuyItemLsh, settledFlag(), fresh.JiCiNumber,
                       textOf(fresh.VipType)});
    });
    // The bill's count moves only after the line commits, so a refused write leaves it as it was.
    if (written)
        m_s.DbJiCiCardNowTimes = (Money::fromDouble(m_s.DbJiCiCardNowTimes) + times).toDouble();
    return kAcceptMoneyEdit;
}

QString CheckoutLineActions::cancelJiCi(int index)
{
    if (index < 0 || index >= m_s.qryBuyItem.size())
        return kAcceptMoneyEdit;
    // Nothing counted on this bill means there is nothing to free.
    if (m_s.DbJiCiCardNowTimes == 0)
        return refuse(QStringLiteral("该卡没有抵消计次项目!"), kAcceptMoneyEdit);
    const CheckoutEnvironment &env = m_s.environment();
    // The head office must be configured and its check must answer true before any line is
    // touched.
    if (!env.headOffice || !env.headOffice())
        return refuse(QStringLiteral("网络问题,不能连接总店数据库!"));
    {
        Db::Transaction tx(env.store);
        // Frees every open line of the bill covered by a count or period card and zeroes their
        // AgioMoney; any number of rows may change, so the update is not guarded.
        env.store.exec(QStringLiteral("UPDATE CY_BuyDish SET AgioMoney = 0, JiCiNumber = 0, VipType = '' "
                                      "WHERE KTSN = ? AND isCancel = 'n' AND isCheckOut = ? "
                                      "AND VipType IN ('JiCiCard', 'ShiDuanCard')"),
                       {m_s.KTSN, settledFlag()});
        tx.commit();
    }
    // The panel is emptied once the lines are free of the card; a new card
    // is read with the card step.
    m_s.DbJiCiCardNo.clear();
    m_s.DbJiCiCardCanTimes = m_s.DbJiCiCardNowTimes = 0;
    m_s.DbJiCiItemMoney = Money();
    m_s.markBillChanged();
    recompute();
    return kAcceptMoneyEdit;
}

} // namespace lumba::checkout
