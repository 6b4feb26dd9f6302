/*
 * Applies a settlement's effects to head-office member cards and on-account clients, and gives
 * back the effects of an earlier settlement. Each effect follows the same path: lockAccount reads
 * the row inside the caller's CrossDbTransaction, optional point and rate rules compute the
 * change, changeAccount applies it as one incrementing UPDATE that returns the new balance and
 * points, and logChange writes a card-value log row from those returned values. PointsRules reads
 * the rule settings once when it is built and loads its band lists only on first use. Refusals are
 * returned as data and the caller rolls back; a vanished locked row throws DbError.
 */
#include "checkout/CheckoutCardEffects.h"
#include "core/CodeText.h"

#include "checkout/CheckoutSession.h"
#include "core/CardValueLog.h"
#include "core/Clock.h"
#include "core/CrossDbTransaction.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "members/MemberEntrance.h"

#include <QSqlRecord>

namespace lumba::checkout {

namespace {

using members::plainNumber;

// Blank or unparsable text gives a zero Money instead of failing, so an empty slot amount counts
// as 0.
Money moneyOf(const QString &text)
{
    Money m;
    return Money::parse(text.trimmed(), &m) ? m : Money();
}


// Each amount is bound as text and cast to NUMERIC in SQL, so the database does the arithmetic on
// exact decimals.
const QString kMoney = QStringLiteral("CAST(? AS NUMERIC)");

// An account as the settlement reads it, locked until the unit of work
// ends: a member card (HY_Member) or an on-account client (HY_QianYueKF).
struct Account
{
    bool client = false;
    QString code;
    Money value; // MoneyOrTimes, or GuaZhangMoney
    Money nowJiFen;
    Money agioRate;
    QString pointsMode;
    QString cardGroupId;
    QString canCredit; // isQianZhangXiaoFei
    Money limitMoney;  // a client's LimitMoney
    QString cardFaceId, clientName, cardTypeId, cardTypeName, endDate, hotelId;
};

// The two SELECTs return the same fourteen columns in the same order; the client query fills the
// member-only columns with constants. That is why the reads below can index by position for both
// kinds.
std::optional<Account> lockAccount(CrossDbTransaction &work, bool client, const QString &code)
{
    Db &ho = work.headOffice();
    // Only PostgreSQL gets a row lock here; on other engines the read takes no lock clause.
    const QString lock = ho.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString();
    const QString key = code.trimmed();
    std::optional<QSqlRecord> r;
    if (client) {
        r = ho.row(QStringLiteral("SELECT WldwID, GuaZhangMoney, NowJiFen, AgioRate, isCalJiFenAndAgio, '' AS CardGroupID, "
                                  "'' AS isQianZhangXiaoFei, LimitMoney, WldwID AS CardFaceID, UnitName AS ClientName, "
                                  "CardTypeID, CardTypeName, '' AS EndDate, HotelID FROM %1 WHERE WldwID = ?%2")
                       .arg(work.headOfficeTable(QStringLiteral("HY_QianYueKF")), lock),
                   {key});
    } else {
        r = ho.row(QStringLiteral("SELECT CardCode, MoneyOrTimes, NowJiFen, AgioRate, isCalJiFenAndAgio, CardGroupID, "
                                  "isQianZhangXiaoFei, 0 AS LimitMoney, CardFaceID, ClientName, CardTypeID, CardTypeName, "
                                  "EndDate, HotelID FROM %1 WHERE CardCode = ?%2")
                       .arg(work.headOfficeTable(QStringLiteral("HY_Member")), lock),
                   {key});
    }
    // A missing account is reported as nullopt: UndoCardPay passes over it, while the deduct
    // functions turn it into a refusal.
    if (!r)
        return std::nullopt;
    Account a;
    a.client = client;
    a.code = r->value(0).toString();
    a.value = Money::fromVariant(r->value(1));
    a.nowJiFen = Money::fromVariant(r->value(2));
    a.agioRate = Money::fromVariant(r->value(3));
    a.pointsMode = r->value(4).toString().trimmed();
    // A blank points mode counts as NoPoints, so such an account neither earns nor gives back
    // points.
    if (a.pointsMode.isEmpty())
        a.pointsMode = CardPointsMode::NoPoints;
    a.cardGroupId = r->value(5).toString().trimmed();
    a.canCredit = r->value(6).toString().trimmed();
    a.limitMoney = Money::fromVariant(r->value(7));
    a.cardFaceId = r->value(8).toString();
    a.clientName = r->value(9).toString();
    a.cardTypeId = r->value(10).toString();
    a.cardTypeName = r->value(11).toString();
    a.endDate = r->value(12).toString();
    a.hotelId = r->value(13).toString();
    return a;
}

// A change of an account: increments of its balance, consumption and
// points, and a new discount rate when it takes one.
struct AccountChange
{
    Money value;
    Money consumed;
    Money points;
    std::optional<Money> agioRate;
};

// The account after the change, as the update left it.
struct AccountAfter
{
    Money value;
    Money nowJiFen;
};

AccountAfter changeAccount(CrossDbTransaction &work, const Account &a, const AccountChange &c, const Clock &clock)
{
    Db &ho = work.headOffice();
    const QString valueColumn = a.client ? QStringLiteral("GuaZhangMoney") : QStringLiteral("MoneyOrTimes");
    const QString keyColumn = a.client ? QStringLiteral("WldwID") : QStringLiteral("CardCode");
    const QString table = work.headOfficeTable(a.client ? QStringLiteral("HY_QianYueKF") : QStringLiteral("HY_Member"));
    // Every column is incremented from its current value, with COALESCE so that NULL counts as 0,
    // and then rounded to 4 places. Concurrent readers therefore never see an overwrite computed
    // from a stale value. The three ? placeholders bind value, consumption and points, in that
    // order.
    QString sql = QStringLiteral("UPDATE %1 SET %2 = ROUND(COALESCE(%2, 0) + %3, 4), "
                                 "XFMoneyOrTimes = ROUND(COALESCE(XFMoneyOrTimes, 0) + %3, 4), "
                                 "NowJiFen = ROUND(COALESCE(NowJiFen, 0) + %3, 4), PrvRealDate = ?")
                      .arg(table, valueColumn, kMoney);
    QVariantList params{c.value.toVariant(), c.consumed.toVariant(), c.points.toVariant(),
                        clock.now().toString(QStringLiteral("yyyy-MM-dd"))};
    // The discount rate is written only when the change carries one; otherwise AgioRate is left as
    // it was.
    if (c.agioRate) {
        sql += QStringLiteral(", AgioRate = %1").arg(kMoney);
        params << c.agioRate->toVariant();
    }
    // RETURNING hands back the balance and points after the update. The log row and the callers'
    // "before" values (after minus delta) are derived from it.
    sql += QStringLiteral(" WHERE %1 = ? RETURNING %2, NowJiFen").arg(keyColumn, valueColumn);
    params << a.code;
    const auto r = ho.row(sql, params);
    // lockAccount found this row earlier in the same unit of work, so a missing row here is
    // treated as a database error rather than as a refusal.
    if (!r)
        throw DbError(QStringLiteral("%1: the account locked for the settlement is gone").arg(table));
    return {Money::fromVariant(r->value(0)), Money::fromVariant(r->value(1))};
}

// The log row of a change, with the account's state after it.
void logChange(CrossDbTransaction &work, const OperatorSession &op, const Clock &clock, const Account &a,
               const AccountAfter &after, const CardValueChange &change)
{
    // The card's identity fields come from the locked read, while the balance and points come from
    // the update's result.
    CardLogCardState state;
    state.cardTypeID = a.cardTypeId;
    state.cardTypeName = a.cardTypeName;
    state.cardFaceID = a.cardFaceId;
    state.clientName = a.clientName;
    state.issuingHotelId = a.hotelId;
    state.nowJiFen = after.nowJiFen;
    state.value = after.value;
    insertCardValueLogRow(work.headOffice(), op, clock, change, state);
}

// Every log row built here is an XF consumption row under the settlement number s.CKSN, dated with
// the business date. The caller adds the deltas afterwards.
CardValueChange consumption(const CheckoutSession &s, const QString &kind, const QString &code, const QString &memo)
{
    CardValueChange c;
    c.ckSn = s.CKSN;
    c.cardCode = code.trimmed();
    c.memo = memo;
    c.cardKind = kind;
    c.opType = CardValueOpType::XF;
    c.checkoutDate = s.BuziDate;
    // The settlement's log rows carry no shift name.
    return c;
}

CardEffectRefusal refusal(CardEffectRefusal::Kind kind, const QString &text)
{
    return {kind, text};
}

const QString kPointsBandsIncomplete = QStringLiteral("会员管理中的消费积分基准没有设置完整,请重新设置后再结帐!");
const QString kRateBandsIncomplete = QStringLiteral("会员管理中的积分折扣率基准没有设置完整,请重新设置后再结帐!");

// The rules and bands of one effect, read once from the store when first
// needed.
class PointsRules
{
public:
    // The settings are read as soon as the object is built, so constructing it can throw DbError.
    // The band lists stay unloaded until earned() or rate() first needs them.
    PointsRules(Db &store) : m_store(store), m_settings(readCardEffectSettings(store)) {}

    const CardEffectSettings &settings() const { return m_settings; }

    std::optional<Money> earned(Money amount)
    {
        // Consumption bands are loaded only under rule "1". For any other rule an empty list is
        // passed, and pointsEarned never looks at it.
        if (m_settings.rules.isJiFenNorm == QLatin1String("1") && !m_pointsBands)
            m_pointsBands = members::loadPointsBands(m_store);
        return pointsEarned(m_settings.rules, m_pointsBands.value_or(QList<members::PointsBand>{}), amount);
    }
    std::optional<Money> rate(Money points, RateRange range, Money current)
    {
        // Rate bands are loaded once and cached, so a settlement charging several cards reads them
        // one time.
        if (!m_rateBands)
            m_rateBands = members::loadPointsAgioBands(m_store);
        return rateFromPoints(*m_rateBands, points, range, current);
    }

private:
    Db &m_store;
    CardEffectSettings m_settings;
    std::optional<QList<members::PointsBand>> m_pointsBands;
    std::optional<QList<members::PointsAgioBand>> m_rateBands;
};

// What an account that earns points gets from a settlement: the points of
// the bill credited (never below 0) and, in mode "2", the rate of its new
// total.
struct Earned
{
    Money earned;          // the points of the bill
    Money newPoints;       // the total credited
    std::optional<Money> rate;
};

std::optional<CardEffectRefusal> earnPoints(PointsRules &rules, const Account &a, Money jiFenMoney, RateRange range,
                                            Earned *out)
{
    // A nullopt result means rule "1" found no band for the amount.
    const auto p = rules.earned(jiFenMoney);
    if (!p)
        return refusal(CardEffectRefusal::Kind::PointsBandsIncomplete, kPointsBandsIncomplete);
    out->earned = *p;
    const Money t = a.nowJiFen + *p;
    // The new total is floored at 0. For example, with 10 points held and -30 earned, the total
    // becomes 0 rather than -20, and the caller's delta is -10.
    out->newPoints = t.isNegative() ? Money() : t;
    // Only mode PointsDiscount derives a new rate; other modes leave rate unset, so changeAccount
    // leaves AgioRate alone.
    if (a.pointsMode == CardPointsMode::PointsDiscount) {
        out->rate = rules.rate(out->newPoints, range, a.agioRate);
        if (!out->rate)
            return refusal(CardEffectRefusal::Kind::RateBandsIncomplete, kRateBandsIncomplete);
    }
    return std::nullopt;
}

} // namespace

CardEffectSettings readCardEffectSettings(Db &store)
{
    CardEffectSettings out;
    out.rules = members::loadCardRuleSettings(store);
    QStringList columns;
    // Builds the column list "CardFoot1, ..., CardFoot10" for one SELECT.
    for (int i = 1; i <= 10; ++i)
        columns << QStringLiteral("CardFoot%1").arg(i);
    // With no CY_config row, every foot line stays empty.
    if (const auto r = store.row(QStringLiteral("SELECT %1 FROM CY_config ORDER BY RowID LIMIT 1").arg(columns.join(QStringLiteral(", "))))) {
        for (int i = 0; i < 10; ++i)
            out.foot[size_t(i)] = r->value(i).toString();
    }
    return out;
}

std::optional<Money> pointsEarned(const members::CardRuleSettings &rules, const QList<members::PointsBand> &bands,
                                  Money amount)
{
    const QString rule = rules.isJiFenNorm.trimmed();
    if (rule == QLatin1String("1")) {
        // Example: under rule "1", an amount of 150 in a band covering 100 to 200 with JiFen 15
        // earns 15. An amount that falls outside every band yields nullopt.
        const auto band = members::pointsBandFor(bands, amount);
        if (!band)
            return std::nullopt;
        return band->JiFen;
    }
    if (rule == QLatin1String("2"))
        return amount.times(rules.JiFenPercent);
    // Any rule other than "1" or "2", including a blank one, earns the amount itself.
    return amount;
}

QString paymentPointsText(const QString &pointsRule, Money points)
{
    // A blank rule is treated like "0" and printed in plain decimal form; every other rule is
    // printed with two decimals.
    return pointsRule.trimmed() == QLatin1String("0") || pointsRule.trimmed().isEmpty() ? plainNumber(points)
                                                                                         : points.toString(2);
}

std::optional<Money> rateFromPoints(const QList<members::PointsAgioBand> &bands, Money points, RateRange range,
                                    Money current)
{
    const auto band = members::pointsAgioBandFor(bands, points);
    if (!band)
        return std::nullopt;
    const Money one = Money::fromYuan(1);
    const Money r = band->AgioRate;
    // A band rate of exactly 1 is taken under UpToOne but not under BelowOne. A rate of 0 or below
    // is never taken; in those cases the account keeps `current`.
    const bool inRange = r > Money() && (range == RateRange::UpToOne ? r <= one : r < one);
    return inRange ? r : current;
}

QString cardFaceBlock(const members::CardFootLines &foot, const QStringList &lines)
{
    // Each line break is written as LF followed by CR.
    const QString crlf = QStringLiteral("\n\r");
    QString out;
    for (int i = 0; i < 5; ++i)
        if (!foot[size_t(i)].isEmpty())
            out += foot[size_t(i)] + crlf;
    for (const QString &l : lines)
        out += crlf + l;
    out += crlf;
    for (int i = 5; i < 10; ++i)
        if (!foot[size_t(i)].isEmpty())
            out += foot[size_t(i)] + crlf;
    return out;
}

// ---- Settling again: the earlier effects given back ----

CardEffectResult UndoCardPay(CrossDbTransaction &work, CheckoutSession &s, const OperatorSession &op,
                             const Clock &clock, Money earlierPointsCardConsumption)
{
    for (const CheckoutPayment &p : std::as_const(s.qryCheckDetail)) {
        const QString kind = p.VipType.trimmed();
        // The payment kind comes from the row's VipType. Rows of any other kind (cash, for
        // instance) touched no account and are skipped.
        const bool onAccount = sameCode(kind, CardKind::GuaZhang);
        const bool money = sameCode(kind, CardKind::IdCard) || sameCode(kind, CardKind::GiveCard);
        const bool count = sameCode(kind, CardKind::JiCiCard);
        const bool period = sameCode(kind, CardKind::ShiDuanCard);
        if (!onAccount && !money && !count && !period)
            continue;
        const auto a = lockAccount(work, onAccount, p.VipID);
        if (!a)
            continue;
        AccountChange c;
        Money logged;
        // Giving back reverses the earlier charge. An on-account client's debt falls by the amount
        // paid, and a stored-value or gift card regains it. In both cases the consumption total
        // falls by it.
        if (onAccount) {
            c.value = -p.RealMoney;
            c.consumed = -p.RealMoney;
            logged = -p.RealMoney;
        } else if (money) {
            c.value = p.RealMoney;
            c.consumed = -p.RealMoney;
            logged = p.RealMoney;
        } else {
            // The uses the earlier row consumed are its prior value minus its next value. Example:
            // 10 before and 7 after gives 3 uses.
            const Money u = Money::fromDouble(p.VipPriorValue) - Money::fromDouble(p.VipNextValue);
            c.consumed = -u;
            // Only a count card regains the uses in its balance; a period card's balance was never
            // reduced, so only its consumption is taken back.
            if (count)
                c.value = u;
            logged = u;
        }
        // Points are taken back only when the account earns points now; the amount taken back is
        // the row's stored BillJiFen.
        if (a->pointsMode != CardPointsMode::NoPoints)
            c.points = -Money::fromDouble(p.BillJiFen);
        const AccountAfter after = changeAccount(work, *a, c, clock);
        CardValueChange log = consumption(s, kind, p.VipID, p.AttachVipID);
        log.valueDelta = logged;
        log.jiFenDelta = c.points;
        logChange(work, op, clock, *a, after, log);
    }

    // The points card that discounted the earlier settlement: its points
    // and exactly the consumption that settlement added.
    if (sameCode(s.qryCheck.AgioVipType, CardKind::JiFenCard)) {
        const Money points = Money::fromDouble(s.qryCheck.BillJiFen);
        // An account whose earlier points and consumption are both zero gets neither an update nor
        // a log row.
        if (const auto a = lockAccount(work, false, s.qryCheck.AgioVipID);
            a && (!points.isZero() || !earlierPointsCardConsumption.isZero())) {
            AccountChange c;
            c.consumed = -earlierPointsCardConsumption;
            c.points = -points;
            const AccountAfter after = changeAccount(work, *a, c, clock);
            CardValueChange log = consumption(s, CardKind::JiFenCard, s.qryCheck.AgioVipID, s.qryCheck.AgioVipID);
            log.jiFenDelta = -points;
            logChange(work, op, clock, *a, after, log);
        }
    }
    // Given back: the header's points are this settlement's to set anew.
    s.qryCheck.BillJiFen = 0;
    return {};
}

// ---- Stored-value, gift and on-account payments ----

CardPayResult CardPayDeduct(CrossDbTransaction &work, CheckoutSession &s, const OperatorSession &op, const Clock &clock)
{
    CardPayResult out;
    std::optional<PointsRules> rules;
    // The loop runs by index because each effect records its slot index, which writePayments
    // matches back to the slot.
    for (int i = 0; i < s.PaySlots.size(); ++i) {
        PaySlot &slot = s.PaySlots[i];
        if (slot.PayMoney.trimmed().isEmpty())
            continue;
        const QString type = slot.CheckTypeID.trimmed();
        const bool onAccount = sameCode(type, CardKind::GuaZhang);
        if (!onAccount && !sameCode(type, CardKind::IdCard) && !sameCode(type, CardKind::GiveCard))
            continue;
        // An amount that cannot be parsed is charged as 0.
        const Money pay = moneyOf(slot.PayMoney);
        const auto a = lockAccount(work, onAccount, slot.VipID);
        if (!a) {
            out.refusal = refusal(CardEffectRefusal::Kind::AccountMissing,
                                  slot.CheckTypeName + QStringLiteral("客户不存在,不能结帐!"));
            return out;
        }
        AccountChange c;
        // An on-account balance is a debt, so a payment raises it, while a card balance is credit,
        // so a payment lowers it. Consumption rises in both cases.
        c.value = onAccount ? pay : -pay;
        c.consumed = pay;
        // Checked again on the values read here: the payment button checked
        // them on values read when it was pressed.
        const Money after = a->value + c.value;
        // Example: a limit of 500, 450 already owed and 80 paid give 530, which is above 500, so
        // the payment is refused. A zero or negative payment is never checked against the limit.
        if (onAccount && pay > Money() && after > a->limitMoney) {
            out.refusal = refusal(CardEffectRefusal::Kind::OverLimit,
                                  QStringLiteral("本次挂帐金额与原先的挂帐金额之和大于挂帐上限!"));
            return out;
        }
        // A card going below 0 is refused only when its isQianZhangXiaoFei value is exactly that
        // string; any other value lets it fall below 0.
        if (!onAccount && pay > Money() && after.isNegative() && a->canCredit == QStringLiteral("否")) {
            out.refusal = refusal(CardEffectRefusal::Kind::MayNotOwe, QStringLiteral("该卡不允许赊帐消费!"));
            return out;
        }
        // The rules are built at the first card slot and shared by all later slots of this call.
        if (!rules)
            rules.emplace(work.store());
        Earned e;
        if (a->pointsMode != CardPointsMode::NoPoints) {
            // Every slot earns points on the whole bill's s.JiFenMoney, not on its own amount.
            if (auto r = earnPoints(*rules, *a, s.JiFenMoney, RateRange::UpToOne, &e)) {
                out.refusal = r;
                return out;
            }
            // The delta is taken against the points read under lock, so the floor at 0 carries
            // into the increment.
            c.points = e.newPoints - a->nowJiFen;
            c.agioRate = e.rate;
            slot.PayJiFen = paymentPointsText(rules->settings().rules.isJiFenNorm, e.earned);
        } else {
            slot.PayJiFen = QStringLiteral("0");
        }
        const AccountAfter done = changeAccount(work, *a, c, clock);
        // This recovers the pre-update balance from the returned value, so it matches the row as
        // the update found it, not as the window last read it.
        const Money before = done.value - c.value;
        slot.VipPriorValue = before.toString(2);

        // A card payment logs its attached card id when it has one; an on-account payment always
        // logs its own id.
        const QString memo = onAccount || slot.AttachVipID.trimmed().isEmpty() ? slot.VipID : slot.AttachVipID;
        CardValueChange log = consumption(s, slot.VipType.trimmed().isEmpty() ? type : slot.VipType.trimmed(), slot.VipID, memo);
        log.valueDelta = c.value;
        log.jiFenDelta = c.points;
        logChange(work, op, clock, *a, done, log);

        CardPayEffect effect;
        effect.slot = i;
        // The slot's type is reduced to one of the three card-kind codes for the caller.
        effect.cardKind = onAccount ? CardKind::GuaZhang : (sameCode(type, CardKind::GiveCard) ? CardKind::GiveCard : CardKind::IdCard);
        effect.accountCode = a->code;
        effect.before = before;
        effect.after = done.value;
        effect.points = e.earned;
        effect.nowJiFen = done.nowJiFen;
        out.effects << effect;
    }
    return out;
}

// ---- The points card of the bill ----

PointCardResult PointCardSettle(CrossDbTransaction &work, CheckoutSession &s, const OperatorSession &op, const Clock &clock)
{
    PointCardResult out;
    const auto a = lockAccount(work, false, s.VipCardCode);
    if (!a) {
        out.refusal = refusal(CardEffectRefusal::Kind::PointsCardMissing,
                              s.VipCardCode + QStringLiteral("积分卡不存在,不能结帐!"));
        return out;
    }
    // This builds the rules unconditionally, which reads CY_config even for a card that earns
    // nothing.
    PointsRules rules(work.store());
    AccountChange c;
    Money o, t;
    // A card that earns nothing leaves no points on the header either, so
    // that a later re-settlement takes back nothing it did not get.
    s.qryCheck.BillJiFen = 0;
    if (a->pointsMode != CardPointsMode::NoPoints) {
        Earned e;
        if (auto r = earnPoints(rules, *a, s.JiFenMoney, RateRange::BelowOne, &e)) {
            out.refusal = r;
            return out;
        }
        o = a->nowJiFen;
        t = e.newPoints;
        // The header keeps the points this bill earned, not the floored total. UndoCardPay later
        // takes exactly that amount back.
        s.qryCheck.BillJiFen = e.earned.toDouble();
        c.points = t - o;
        c.agioRate = e.rate;
    }
    // Consumption is counted whatever the points mode.
    c.consumed = s.EdtRealMoney;
    const AccountAfter done = changeAccount(work, *a, c, clock);

    // Points are shown with no decimals; a card that earns nothing shows 0 before and 0 after.
    s.VipValueStr += QStringLiteral(" 积分卡(") + a->cardFaceId + QStringLiteral("):前分 ") + o.toString(0)
                     + QStringLiteral(" 后分 ") + t.toString(0);
    const QDateTime now = clock.now();
    s.CardFaceText += cardFaceBlock(
        rules.settings().foot,
        {QStringLiteral("客户姓名:") + a->clientName, QStringLiteral("会员卡种:") + a->cardTypeName,
         QStringLiteral("卡面编号:") + a->cardFaceId, QStringLiteral("原有积分:") + plainNumber(o),
         QStringLiteral("本次积分:") + plainNumber(t - o), QStringLiteral("累计积分:") + plainNumber(t), QString(23, QLatin1Char('*')),
         QStringLiteral("卡类原值:0"), QStringLiteral("本次消费:0"), QStringLiteral("当前余额:0"),
         QStringLiteral("发卡时间:") + now.toString(QStringLiteral("yy-MM-dd HH:mm")),
         QStringLiteral("卡有效期:") + a->endDate});

    CardValueChange log = consumption(s, CardKind::JiFenCard, s.VipCardCode, s.VipCardCode);
    // The logged value delta is the deposit plus the amount due, while the balance itself is left
    // unchanged.
    log.valueDelta = s.EdtItemCheckMoney + s.EdtRealMoney;
    log.jiFenDelta = t - o;
    logChange(work, op, clock, *a, done, log);

    out.effect.oldPoints = o;
    out.effect.newPoints = t;
    out.effect.consumed = s.EdtRealMoney;
    return out;
}

// ---- Count and period cards ----

CountCardResult CountCardDeduct(CrossDbTransaction &work, CheckoutSession &s, const OperatorSession &op, const Clock &clock)
{
    CountCardResult out;
    const auto a = lockAccount(work, false, s.DbJiCiCardNo);
    if (!a) {
        out.refusal = refusal(CardEffectRefusal::Kind::AccountMissing,
                              s.DbJiCiCardNo.trimmed() + QStringLiteral("客户不存在,不能结帐!"));
        return out;
    }
    const Money uses = Money::fromDouble(s.DbJiCiCardNowTimes);
    AccountChange c;
    // The value is reset first so that a card earning no points leaves 0 rather than a value from
    // an earlier attempt.
    s.JiCiJiFen = 0;
    if (a->pointsMode != CardPointsMode::NoPoints) {
        // Unlike PointCardSettle, the rules are built only when the card earns points.
        PointsRules rules(work.store());
        Earned e;
        if (auto r = earnPoints(rules, *a, s.JiFenMoney, RateRange::BelowOne, &e)) {
            out.refusal = r;
            return out;
        }
        s.JiCiJiFen = e.earned.toDouble();
        c.points = e.newPoints - a->nowJiFen;
        c.agioRate = e.rate;
        out.effect.points = e.earned;
    }
    // A period card keeps its value: only its consumption counts the uses.
    if (sameCode(a->cardGroupId, CardKind::JiCiCard))
        c.value = -uses;
    // Both kinds of card count the uses as consumption, and the log below records -uses for both.
    c.consumed = uses;
    const AccountAfter done = changeAccount(work, *a, c, clock);
    const Money before = done.value - c.value;
    // The uses held before the update go back to the session; writeCountCardRow uses them as the
    // row's prior value.
    s.DbJiCiCardCanTimes = before.toDouble();

    CardValueChange log = consumption(s, s.EdtCardGroupID.trimmed(), s.DbJiCiCardNo, s.DbJiCiCardNo);
    log.valueDelta = -uses;
    log.jiFenDelta = c.points;
    logChange(work, op, clock, *a, done, log);

    out.effect.before = before;
    out.effect.after = done.value;
    out.effect.uses = uses;
    out.effect.nowJiFen = done.nowJiFen;
    return out;
}

} // namespace lumba::checkout
