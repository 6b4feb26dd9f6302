/*
 * Takes the card the dialog chose into the checkout session. Its figures and caption come first,
 * then its discount, member prices and free items are written to the bill's lines in one
 * transaction. Then the bill is recomputed and the card's blank payment slots are prefilled. The
 * helper withheld decides from the ini option isNotAgioAtCheck, the card kind and the balance
 * whether the discount is skipped.
 */
#include "checkout/CardStep.h"
#include "core/CodeText.h"

#include "checkout/CheckoutSession.h"
#include "core/Db.h"
#include "core/Prompter.h"
#include "members/CardRules.h"

namespace lumba::checkout {

namespace {


// Whether the ini's isNotAgioAtCheck withholds the card's discount.
bool withheld(const CheckoutSession &s, const QString &option)
{
    // The option is compared trimmed and lower-cased; any value other than y, e or b withholds
    // nothing.
    const QString o = option.trimmed().toLower();
    const bool moneyCard = sameCode(s.VipCardKind, PayType::StoredValueCard) || sameCode(s.VipCardKind, PayType::GiftCard)
                           || sameCode(s.VipCardKind, PayType::CountCard);
    if (o == QLatin1String("y"))
        return true;
    // For "e" only a stored-value, gift or count card with a balance above zero loses its
    // discount, and for "b" only such a card at zero or below; a points card is never withheld by
    // either.
    if (o == QLatin1String("e"))
        return moneyCard && s.VipBalance > Money();
    if (o == QLatin1String("b"))
        return moneyCard && s.VipBalance <= Money();
    return false;
}

} // namespace

QString applyCardChoice(CheckoutSession &s, const CardChoice &c)
{
    const CheckoutEnvironment &env = s.environment();
    // A blank kind forgets only the card kind; the session's other card fields keep their values.
    if (c.PayCardKind.trimmed().isEmpty()) {
        s.VipCardKind.clear();
        return kAcceptMoneyEdit;
    }
    s.VipCardCode = c.CardCode;
    s.VipCardConfirmed = true; // the dialog took it with its password (or finger)
    s.VipCanCredit = c.CardCanCredit;
    s.VipUsableMoney = c.CardUsableMoney;
    s.VipBalance = c.CardBalance;
    s.VipAgioRate = c.CardAgioRate;
    s.VipAttachCode = c.AttachCardCode;
    s.VipCardTypeID = c.CardTypeID;
    // The gift-money button asked for the card: its slot is the one charged.
    if (!(sameCode(s.VipCardKind, PayType::GiftCard) && sameCode(c.PayCardKind, PayType::StoredValueCard)))
        s.VipCardKind = c.PayCardKind;

    const QString code = s.VipCardCode;
    if (sameCode(s.VipCardKind, PayType::StoredValueCard) || sameCode(s.VipCardKind, PayType::GiftCard))
        s.GCheckBoxCaption = QStringLiteral("充值卡(") + code + QLatin1Char(')');
    else if (sameCode(s.VipCardKind, PayType::PointsCard))
        s.GCheckBoxCaption = QStringLiteral("积分卡(") + code + QLatin1Char(')');
    else if (sameCode(s.VipCardKind, PayType::DiscountCard))
        s.GCheckBoxCaption = QStringLiteral("优惠卡(") + code + QLatin1Char(')');
    else if (sameCode(s.VipCardKind, PayType::OnAccount))
        s.GCheckBoxCaption = QStringLiteral("挂帐卡(") + code + QLatin1Char(')');
    else if (sameCode(s.VipCardKind, PayType::CountCard) || sameCode(s.VipCardKind, PayType::PeriodCard)) {
        // The balance is taken as the usable count: a balance of 10 gives DbJiCiCardCanTimes 10,
        // with none used yet.
        s.DbJiCiCardNo = code;
        s.DbJiCiCardCanTimes = s.VipBalance.toDouble();
        s.DbJiCiCardNowTimes = 0;
        s.DbJiCiItemMoney = Money();
        s.EdtCardGroupID = s.VipCardKind;
    }

    // Checked after the card fields are copied: a rate such as 1.2 shows the message and returns
    // with the card taken but no line written.
    if (s.VipAgioRate < 0 || s.VipAgioRate > 1) {
        env.prompter.information(QStringLiteral("折扣率不能小于0或大于1!"));
        return kAcceptMoneyEdit;
    }
    auto ini = [&](const char *key) {
        // Without an ini reader every option reads "n": nothing is withheld and clock-added lines
        // keep their price.
        return env.readIni ? env.readIni(QStringLiteral("Member"), QString::fromLatin1(key)) : QStringLiteral("n");
    };
    const QString notAtCheck = ini("isNotAgioAtCheck");

    Db &db = env.store;
    // Lines match when isCheckOut equals the bill's state: unsettled lines normally, settled ones
    // when the bill is settled again.
    const QString settledFlag = isYes(s.isReCheckout) ? QStringLiteral("y") : QStringLiteral("n");
    const QString lineGuard = QStringLiteral(" AND isCancel = 'n' AND isCheckOut = ?");
    bool reload = false;
    {
        Db::Transaction tx(db);
        // No card type, or a discount card: the rate goes to the whole bill unless withheld; that
        // return skips the commit and the recomputation.
        if (s.VipCardTypeID.trimmed().isEmpty() || sameCode(s.VipCardKind, PayType::DiscountCard)) {
            if (withheld(s, notAtCheck))
                return kAcceptMoneyEdit;
            s.EdtCashAgioRate = s.VipAgioRate;
            s.ApplyCashAgioRate();
        } else if (Db *zd = env.headOffice ? env.headOffice() : nullptr) {
            const auto type = zd->row(QStringLiteral("SELECT isBindAgioItem, isBindGiveItem FROM HY_CardType WHERE CardTypeID = ?"),
                                      {s.VipCardTypeID});
            // The type row comes from the head office, its rates and items from the store; a
            // missing row or isBindAgioItem "n" falls back to the whole-bill rate.
            if (type && !isNo(type->value(0).toString())) {
                for (const members::CardTypeAgioRow &r : members::loadCardTypeAgio(db, s.VipCardTypeID))
                    db.exec(QStringLiteral("UPDATE CY_BuyDish SET AgioRate = ? WHERE KTSN = ? AND isAgio = 'y' "
                                           "AND isGive = 'n' AND isItemOfSet = 'n' AND DishTypeSN = ? AND DishTypeFlag = ?")
                                + lineGuard,
                            {r.ItemAgio.toVariant(), s.KTSN, r.ItemTypeID, r.ItemTypeFalg, settledFlag});
            } else {
                // A withheld discount takes the card's items with it.
                if (withheld(s, notAtCheck))
                    return kAcceptMoneyEdit;
                s.EdtCashAgioRate = s.VipAgioRate;
                s.ApplyCashAgioRate();
            }
            if (type && !isNo(type->value(1).toString())) {
                // Unless this reads "y", member prices skip lines whose NowShift contains 加钟.
                const bool addClockToo = isYes(ini("isCardItemPriceToAddClock"));
                const QString matching = QStringLiteral(" WHERE KTSN = ? AND isGive = 'n' AND isItemOfSet = 'n' "
                                                        "AND DishSN = ? AND UnitID = ? AND DishTypeFlag = ?")
                                         + lineGuard;
                for (const members::CardTypeItemRow &r : members::loadCardTypeItems(db, s.VipCardTypeID)) {
                    // A member price replaces the price and turns the line's discount off, naming
                    // the card and operator in the audit fields.
                    if (sameCode(r.OpFlag, members::CardItemOp::MemberPrice)) {
                        db.exec(QStringLiteral("UPDATE CY_BuyDish SET Price = ?, isAgio = 'n', AgioRate = 1, KeyAuditMemo = ?, "
                                               "KeyAuditOperator = ?")
                                    + matching
                                    + (addClockToo ? QString() : QStringLiteral(" AND COALESCE(NowShift, '') NOT LIKE '%加钟%'")),
                                {r.ItemPrice.toVariant(), QStringLiteral("会员卡") + code + QStringLiteral("绑定优惠"),
                                 s.settings().EmployeName, s.KTSN, r.ItemCode, r.UnitID, r.ItemTypeFlg, settledFlag});
                    } else if (sameCode(r.OpFlag, members::CardItemOp::Give)) {
                        // A gift frees the whole quantity (GiveNumber = Number); clock-added lines
                        // are not excluded here.
                        db.exec(QStringLiteral("UPDATE CY_BuyDish SET isGive = 'y', GiveNumber = Number, isAgio = 'n', "
                                               "AgioRate = 1, KeyAuditMemo = ?, KeyAuditOperator = ?")
                                    + matching,
                                {QStringLiteral("会员卡") + code + QStringLiteral("绑定赠送"), s.settings().EmployeName, s.KTSN,
                                 r.ItemCode, r.UnitID, r.ItemTypeFlg, settledFlag});
                    }
                }
            }
            // Lines are reread only when a binding may have written to them.
            reload = type && (!isNo(type->value(0).toString()) || !isNo(type->value(1).toString()));
        }
        tx.commit();
    }
    // Runs only after the commit; a DbError inside the block skips it.
    s.markBillChanged();
    if (reload)
        s.ReloadBuyItem();
    s.CalItemMoney();
    s.CalBillMoney();

    if (sameCode(s.VipCardKind, PayType::StoredValueCard) || sameCode(s.VipCardKind, PayType::GiftCard)) {
        // Only blank slots of the card's own kind are prefilled; VipPriorValue keeps the balance
        // with up to 15 significant digits.
        for (PaySlot &slot : s.PaySlots) {
            if (!sameCode(slot.CheckTypeID, s.VipCardKind) || !slot.PayMoney.trimmed().isEmpty())
                continue;
            slot.PayMoney = QStringLiteral("0.00");
            slot.KeyOperator = s.settings().EmployeName;
            slot.VipType = s.VipCardKind;
            slot.VipID = s.VipCardCode;
            slot.VipPriorValue = QString::number(s.VipBalance.toDouble(), 'g', 15);
            slot.AttachVipID = s.VipAttachCode;
        }
    }
    return kAcceptMoneyEdit;
}

} // namespace lumba::checkout
