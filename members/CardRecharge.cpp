/*
 * Recharges stored-value, count and time-period cards. rechargeKindInfo and rechargeAccount give
 * each kind its texts and store account. rechargeValue and rechargeCommission work out the card
 * value and the seller's commission, and the caller passes both in the RechargeRequest.
 * postRecharge then, inside one CrossDbTransaction, updates the card on the head office, posts the
 * money to the store account and appends the card log row. Committing is left to whoever holds the
 * transaction. rechargeFaceText renders the printed slip from the card and the posted log row.
 */
#include "members/CardRecharge.h"
#include "core/RecordValues.h"
#include "core/Clock.h"
#include "core/CrossDbTransaction.h"
#include "members/CardLogEntry.h"
#include "members/CardRules.h"
#include "members/MemberEntrance.h"
#include "core/Db.h"
#include "core/OperatorSession.h"

namespace lumba::members {

namespace {

using values::money;


} // namespace

const RechargeKindInfo &rechargeKindInfo(RechargeKind kind)
{
    // Function-local statics are built once, so the returned references stay valid for the life of
    // the program.
    static const RechargeKindInfo storedValue{CardKind::IdCard,        QStringLiteral("充值卡充值"),
                                              QStringLiteral("充值卡充值"), QStringLiteral("该卡不是充值卡!"),
                                              QStringLiteral("充值卡"),     QStringLiteral("充值卡号:"),
                                              QStringLiteral("IdCardCZD")};
    static const RechargeKindInfo count{CardKind::JiCiCard,          QStringLiteral("计次卡充值"),
                                        QStringLiteral("计次卡充值"), QStringLiteral("该卡不是计次卡!"),
                                        QStringLiteral("计次卡充值"), QStringLiteral("计次卡号:"),
                                        QStringLiteral("JiCiCardCZDl")};
    static const RechargeKindInfo period{CardKind::ShiDuanCard,       QStringLiteral("时段卡充值"),
                                         QStringLiteral("时段卡充值"), QStringLiteral("该卡不是时段卡!"),
                                         QStringLiteral("时段卡充值"), QStringLiteral("时段卡号:"),
                                         QStringLiteral("ShiDuanKaCZDl")};
    switch (kind) {
    case RechargeKind::StoredValue:
        return storedValue;
    case RechargeKind::Count:
        return count;
    case RechargeKind::TimePeriod:
        // Time-period cards, and any value outside the enumerators, get the time-period texts.
        break;
    }
    return period;
}

QList<RechargePaymentType> rechargePaymentTypes(Db &store)
{
    QList<RechargePaymentType> out;
    for (const QSqlRecord &r :
         store.rows(QStringLiteral("SELECT CheckTypeID, CheckTypeName, ToRmbRate FROM CW_CheckoutType "
                                   "WHERE IsSystem = 'n' OR CheckTypeID IN ('XianJin', 'WaiBiShuaKa', 'ShuaKa') "
                                   "ORDER BY ShowOrder, CheckTypeID"))) {
        RechargePaymentType t;
        t.CheckTypeID = r.value(0).toString();
        t.CheckTypeName = r.value(1).toString();
        // A null or blank rate leaves ToRmbRate at its default, so rechargeValue takes the amount
        // as it is.
        if (!r.value(2).isNull() && !r.value(2).toString().trimmed().isEmpty())
            t.ToRmbRate = Money::fromVariant(r.value(2));
        out << t;
    }
    return out;
}

Money rechargeValue(Db &store, const QString &cardTypeId, Money amountReceived, std::optional<Money> toRmbRate)
{
    // A rate converts the amount received first; 50 at a rate of 6.5 becomes 325.
    const Money p = toRmbRate ? amountReceived.times(*toRmbRate) : amountReceived;
    // The band is chosen by the absolute amount, so a negative amount finds the same band as its
    // positive counterpart.
    const auto band = bonusBandFor(loadBonusBands(store, cardTypeId), p.abs());
    if (!band)
        return p;
    const Money zsMoney = band->ZsMoney;
    const Money bonus = p.times(band->ZsRate);
    // The fixed bonus moves away from zero in either sign. For example, p = 100 with ZsMoney 10
    // and ZsRate 0.05 gives 100 + 10 + 5 = 115, and p = -100 gives -100 - 10 - 5 = -115.
    return p > Money() ? p + zsMoney + bonus : p - zsMoney + bonus;
}

Money rechargeCommission(Db &store, Db &headOffice, const QString &headOfficeLog, const MemberCard &card,
                         Money amountReceived, bool oneCommissionOnly)
{
    // A card with neither seller code nor seller name earns no commission.
    if (card.SalerCode.trimmed().isEmpty() && card.SalerName.trimmed().isEmpty())
        return {};
    if (oneCommissionOnly) {
        // Counts earlier head-office recharges of this card that paid a commission; any such row
        // means none this time.
        const int earlier = headOffice
                                .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CardCode = ? AND OpTypeFlag = 'CZ' "
                                                       "AND SaleTcMoney > 0")
                                            .arg(headOfficeLog),
                                        {card.CardCode}, 0)
                                .toInt();
        if (earlier > 0)
            return {};
    }
    const auto band = saleTcBandFor(loadSaleTcBands(store), amountReceived);
    if (!band)
        return {};
    // Uses the amount received, not the card value. For example, 1000 received with TcMoney 5 and
    // TcRate 0.01 gives 15.
    return band->TcMoney + amountReceived.times(band->TcRate);
}

QString rechargeMemo(const QString &createDate, bool invoice)
{
    return createDate + (invoice ? QStringLiteral("充值,已给发票") : QStringLiteral("充值"));
}

NewAccount rechargeAccount(RechargeKind kind)
{
    NewAccount a;
    // An out-of-range kind leaves the account fields empty.
    switch (kind) {
    case RechargeKind::StoredValue:
        a.AccountID = CardKind::IdCard;
        a.AccountName = QStringLiteral("充值卡");
        a.ShuiMing = QStringLiteral("充值卡充值消费");
        break;
    case RechargeKind::Count:
        a.AccountID = CardKind::JiCiCard;
        a.AccountName = QStringLiteral("计次卡");
        a.ShuiMing = QStringLiteral("计次卡充值消费");
        break;
    case RechargeKind::TimePeriod:
        a.AccountID = CardKind::ShiDuanCard;
        a.AccountName = QStringLiteral("时段卡");
        a.ShuiMing = QStringLiteral("时段卡充值消费");
        break;
    }
    return a;
}

RechargePosted postRecharge(CrossDbTransaction &work, const AccountLedger &ledger, const RechargeRequest &r,
                            const OperatorSession &op, const Clock &clock)
{
    const RechargeKindInfo &info = rechargeKindInfo(r.kind);
    Db &ho = work.headOffice();
    const QString member = work.headOfficeTable(QStringLiteral("HY_Member"));
    RechargePosted out;

    // The card: one atomic update from the balance as it stands, never
    // below 0, only while the card is in use and of this kind.
    const Money moneyIn = r.kind == RechargeKind::StoredValue ? r.value : r.amountReceived; // CzSumMoney
    const Money timesIn = r.kind == RechargeKind::Count ? r.value : Money();
    // The sum condition in the WHERE repeats the SET expression, so a negative value that would
    // leave the balance below 0 matches no row. The bound values follow the "?" order: value,
    // moneyIn, timesIn, end date, memo, card, kind, value.
    const auto after = ho.row(QStringLiteral("UPDATE %1 SET MoneyOrTimes = ROUND(COALESCE(MoneyOrTimes, 0) + CAST(? AS NUMERIC), 4), "
                                             "CzSumMoney = ROUND(COALESCE(CzSumMoney, 0) + CAST(? AS NUMERIC), 4), "
                                             "CzSumTimes = ROUND(COALESCE(CzSumTimes, 0) + CAST(? AS NUMERIC), 4), EndDate = ?, Memo = ? "
                                             "WHERE CardCode = ? AND isBlankOut = 'n' AND CardGroupID = ? "
                                             "AND ROUND(COALESCE(MoneyOrTimes, 0) + CAST(? AS NUMERIC), 4) >= 0 "
                                             "RETURNING MoneyOrTimes, CardFaceID, ClientName, CardTypeID, CardTypeName, HotelID, "
                                             "SalerCode, SalerName")
                                  .arg(member),
                              {money(r.value), money(moneyIn), money(timesIn), r.endDate,
                               rechargeMemo(r.createDate, r.invoice), r.card.CardCode, info.cardKind, money(r.value)});
    // The failed update wrote nothing. A second count tells a balance that would go below 0 (the
    // card is in use and of this kind) apart from a card that is missing, of another kind or not
    // in use. out.row stays empty.
    if (!after) {
        const bool inUse = ho.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CardCode = ? AND isBlankOut = 'n' "
                                                    "AND CardGroupID = ?")
                                         .arg(member),
                                     {r.card.CardCode, info.cardKind}, 0)
                               .toInt()
                           > 0;
        out.status = inUse ? RechargeStatus::Insufficient : RechargeStatus::CardGone;
        return out;
    }
    // This is the balance after the update; the log derives the old value from it.
    const Money now = Money::fromVariant(after->value(0));
    // The card is held from here to the commit: the row carries this
    // moment, so that it sorts after every change of the card before it.
    const QDateTime moment = clock.now();
    // stampAtChange fills the row's CardOpLsh and CreateTime and may move CreateDate away from the
    // one requested.
    CardValueLogRow stamp;
    stamp.CreateDate = r.createDate;
    stampAtChange(stamp, op.hotelId(), moment, r.openedDate);
    // When the date moved, the memo that the update wrote is rewritten with the new date, so the
    // card and the log agree.
    if (stamp.CreateDate != r.createDate)
        ho.exec(QStringLiteral("UPDATE %1 SET Memo = ? WHERE CardCode = ?").arg(member),
                {rechargeMemo(stamp.CreateDate, r.invoice), r.card.CardCode});

    // The store account, created the first time, and its journal row.
    NewAccount account = rechargeAccount(r.kind);
    account.CreateDate = clock.today().toString(QStringLiteral("yyyy-MM-dd"));
    account.Operator = op.employeName();
    account.HotelID = op.hotelId();
    Db &store = work.store();
    ledger.ensureAccount(store, account);
    AccountMovement mv;
    mv.accountId = account.AccountID;
    mv.amount = r.amountReceived;
    mv.in = true;
    mv.typeId = info.cardKind;
    mv.typeName = info.journalTypeName;
    // The holder's name comes from the updated row, not from the card the caller read earlier.
    mv.opLog = info.opLogPrefix + r.typedNumber + QStringLiteral("  持卡人:") + after->value(2).toString();
    mv.linkBillId = r.ckSn;
    mv.opLsh = r.ckSn;
    mv.date = r.checkoutDate;
    mv.time = moment.toString(QStringLiteral("HH:mm"));
    mv.hotelId = op.hotelId();
    mv.hotelName = op.hotelName();
    mv.operatorName = op.employeName();
    // The balance and the account name returned here feed the result and the log entry.
    const PostedMovement posted = ledger.post(store, mv);
    out.accountBalance = posted.balance;

    // The log row: the values the card update went from and to.
    CardValueLogRow &row = out.row;
    row.CardOpLsh = stamp.CardOpLsh;
    row.HotelID = op.hotelId();
    row.HotelName = op.hotelName();
    // HotelID is the store doing the recharge and FkHotelID the card's own store: the pair
    // CardQuery's byOperatingStore chooses between.
    row.FkHotelID = after->value(5).toString();
    row.CKSN = r.ckSn;
    row.OpTypeFlag = CardValueOpType::CZ;
    const CardLogKindAndType kt = cardLogKindAndType(info.cardKind, after->value(3).toString(), after->value(4).toString());
    row.CardTypeID = kt.CardTypeID;
    row.CardGroupID = kt.CardGroupID;
    row.CardGroupName = kt.CardGroupName;
    row.CardCode = r.card.CardCode;
    row.CardFaceID = after->value(1).toString();
    row.ClientName = after->value(2).toString();
    switch (r.kind) {
    case RechargeKind::StoredValue:
        // For example, 1000 received, value 1150 and 1500 after the update give old 350, recharge
        // 1150, now 1500 and a bonus of 150.
        row.OldCardValue = now - r.value;
        row.CardValue = r.value;
        row.NowCardValue = now;
        row.ZsCardValue = r.value - r.amountReceived;
        break;
    case RechargeKind::Count:
        row.OldCardValue = now - r.value;
        row.CardValue = r.value;
        row.NowCardValue = now;
        // For count cards ZsCardValue holds the money received, which the slip prints as the
        // amount received.
        row.ZsCardValue = r.amountReceived;
        break;
    case RechargeKind::TimePeriod:
        // The log records 0 to r.value whatever balance the update returned, even though
        // MoneyOrTimes was still increased by r.value.
        row.OldCardValue = Money();
        row.CardValue = r.value;
        row.NowCardValue = r.value;
        row.ZsCardValue = r.amountReceived;
        break;
    }
    row.Operator = op.employeName();
    row.CreateDate = stamp.CreateDate;
    row.CreateTime = stamp.CreateTime;
    row.CheckoutDate = r.checkoutDate;
    row.BanCiName = r.banCiName;
    row.isGzCheck = QStringLiteral("n");
    row.SalerCode = after->value(6).toString();
    row.SalerName = after->value(7).toString();
    row.SaleTcMoney = r.commission;
    row.Memo = r.memo;
    CardLogEntry entry{row,
                       account.AccountID,
                       posted.accountName,
                       r.payment.CheckTypeID,
                       r.payment.CheckTypeName,
                       r.keMuId,
                       r.keMuName,
                       r.zhaiYaoId,
                       r.zhaiYaoName,
                       r.invoice};
    insertCardLogEntry(ho, work.headOfficeTable(QStringLiteral("HY_CardValueOpLog")), entry, op.hotelId(), moment);
    // The entry's row is copied back, so any field insertCardLogEntry set on it reaches the
    // caller.
    row = entry.row;
    out.status = RechargeStatus::Done;
    return out;
}

QString rechargeFaceText(RechargeKind kind, const MemberCard &card, const CardValueLogRow &row, const QString &newEndDate,
                         const CardFootLines &foot)
{
    QStringList lines = cardFaceHeadLines(foot);
    lines << QString();
    lines << QStringLiteral("客户姓名:") + card.ClientName << QStringLiteral("会员卡种:") + card.CardTypeName
          << QStringLiteral("卡面编号:") + card.CardFaceID;
    // A recharge earns no points, so a stored-value slip shows the same NowJiFen as both the
    // original and the total, with 0 for this time.
    if (kind == RechargeKind::StoredValue)
        lines << QStringLiteral("原有积分:") + plainNumber(card.NowJiFen) << QStringLiteral("本次积分:0");
    lines << QStringLiteral("累计积分:") + plainNumber(card.NowJiFen);
    lines << QString(23, QLatin1Char('*'));
    switch (kind) {
    case RechargeKind::StoredValue:
        lines << QStringLiteral("卡中原值:") + plainNumber(row.OldCardValue) << QStringLiteral("本次充值:") + plainNumber(row.CardValue)
              << QStringLiteral("优惠金额:") + plainNumber(row.ZsCardValue) << QStringLiteral("充后金额:") + plainNumber(row.NowCardValue);
        break;
    case RechargeKind::Count:
        lines << QStringLiteral("原先次数:") + plainNumber(row.OldCardValue) << QStringLiteral("本次充值:") + plainNumber(row.CardValue)
              << QStringLiteral("收到金额:") + plainNumber(row.ZsCardValue) << QStringLiteral("充后次数:") + plainNumber(row.NowCardValue);
        break;
    case RechargeKind::TimePeriod:
        // A time-period slip prints only ZsCardValue, which postRecharge sets to the money
        // received.
        lines << QStringLiteral("本次充值:") + plainNumber(row.ZsCardValue);
        break;
    }
    lines << QStringLiteral("充值日期:") + row.CreateDate << QStringLiteral("卡有效期:") + newEndDate;
    if (kind == RechargeKind::TimePeriod)
        lines << QString();
    lines += cardFaceFootLines(foot);
    return cardFaceText(lines);
}

} // namespace lumba::members
