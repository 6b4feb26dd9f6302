/*
 * Collects payment from an on-account client against its unsettled consumption charges.
 * loadOpenCharges and loadPrepayment read what the dialog shows. collectionTotals,
 * collectionAmount and collectionRefusal check the dialog's input, and collectionAccount and
 * preparedCollectionEntry fill defaults. postCollection works inside a transaction the caller
 * holds: it updates the client, posts to the store's account ledger, writes the collection row,
 * and settles the chosen charges in order through settlingPass. collectionSlipLines lays out the
 * printed slip.
 */
#include "members/OnAccountCollection.h"
#include "core/RecordValues.h"
#include "core/BillNo.h"
#include "core/CardValueLog.h"
#include "core/Clock.h"
#include "core/CrossDbTransaction.h"
#include "core/Db.h"
#include "core/OperatorSession.h"

#include <QSqlRecord>

namespace lumba::members {

namespace {

using values::money;

QString dateText(const QDate &d)
{
    // One date format shared by every date this file writes.
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

QList<OpenCharge> loadOpenCharges(const HeadOfficeDb &ho, const QString &wldwId)
{
    QList<OpenCharge> out;
    // Only GuaZhang consumption rows (XF) still marked isGzCheck 'n', oldest first. CardOpLsh
    // breaks ties within a date, so settlingPass meets charges in a stable order. NULL amounts
    // read as 0.
    const QList<QSqlRecord> rows = ho.db.rows(
        QStringLiteral("SELECT CardOpLsh, CKSN, COALESCE(CardValue, 0), COALESCE(GzCheckMoney, 0), CheckoutDate, Operator, "
                       "GzCheckDate, GzCheckOperator FROM %1 "
                       "WHERE CardCode = ? AND CardTypeID = 'GuaZhang' AND OpTypeFlag = 'XF' AND isGzCheck = 'n' "
                       "ORDER BY CheckoutDate, CardOpLsh")
            .arg(ho.table(QStringLiteral("HY_CardValueOpLog"))),
        {wldwId});
    out.reserve(rows.size());
    for (const QSqlRecord &r : rows) {
        OpenCharge c;
        c.CardOpLsh = r.value(0).toString();
        c.CKSN = r.value(1).toString();
        c.CardValue = Money::fromVariant(r.value(2));
        c.GzCheckMoney = Money::fromVariant(r.value(3));
        c.CheckoutDate = r.value(4).toString();
        c.Operator = r.value(5).toString();
        c.GzCheckDate = r.value(6).toString();
        c.GzCheckOperator = r.value(7).toString();
        out << c;
    }
    return out;
}

Money loadPrepayment(const HeadOfficeDb &ho, const QString &wldwId)
{
    // A NULL prepayment reads as 0.
    return Money::fromVariant(ho.db.scalar(QStringLiteral("SELECT COALESCE(YFKMoney, 0) FROM %1 WHERE WldwID = ?")
                                               .arg(ho.table(QStringLiteral("HY_QianYueKF"))),
                                           {wldwId}, 0));
}

// Only charges whose CardOpLsh is among the chosen keys count. The receivable goes negative when
// the prepayment exceeds them: 80 chosen with 100 prepaid gives -20, which collectionRefusal
// refuses.
CollectionTotals collectionTotals(const QList<OpenCharge> &charges, const QSet<QString> &chosenKeys, Money prepayment)
{
    CollectionTotals t;
    for (const OpenCharge &c : charges)
        if (chosenKeys.contains(c.CardOpLsh))
            t.chosen += c.open();
    t.prepayment = prepayment;
    t.receivable = t.chosen - prepayment;
    return t;
}

NewAccount collectionAccount(const OperatorSession &op, const QDate &today)
{
    NewAccount a;
    a.AccountID = CardKind::GuaZhang;
    a.AccountName = kCollectionAccountName;
    a.ShuiMing = QStringLiteral("挂帐客户消费结算");
    a.CreateDate = dateText(today);
    a.Operator = op.employeName();
    a.HotelID = op.hotelId();
    a.MokuanID = QStringLiteral("CW");
    a.Status = QStringLiteral("ZC");
    // Valid for 365 days from today.
    a.EndDate = dateText(today.addDays(365));
    return a;
}

CardLogEntry preparedCollectionEntry(const OperatorSession &op, const QDateTime &now, const QString &cardOpLsh,
                                     const QString &ckSn)
{
    CardLogEntry e;
    CardValueLogRow &row = e.row;
    row.CardOpLsh = cardOpLsh;
    row.HotelID = op.hotelId();
    row.HotelName = op.hotelName();
    row.CardTypeID = CardKind::GuaZhang;
    row.OpTypeFlag = CardValueOpType::CZ;
    row.CKSN = ckSn;
    row.Operator = op.employeName();
    row.CreateDate = dateText(now.date());
    // Time kept to the minute.
    row.CreateTime = now.time().toString(QStringLiteral("HH:mm"));
    row.CheckoutDate = dateText(now.date());
    row.isGzCheck = QStringLiteral("n");
    e.GzCheckDate = dateText(now.date());
    e.ToRmbRate = Money::fromYuan(1);
    e.CheckTypeID = QStringLiteral("XianJin");
    e.CheckTypeName = QStringLiteral("现金");
    e.KeMuID = kCollectionKeMuId;
    e.KeMuName = kCollectionKeMuName;
    return e;
}

std::optional<Money> collectionAmount(const QString &text)
{
    // A fifth decimal is refused rather than rounded away.
    const QString t = text.trimmed();
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    Money m;
    // Counts the digits after the dot: "12.34567" has its dot at index 2 in 8 characters, and 8 -
    // 2 - 1 = 5 is more than 4, so it is refused.
    if (t.isEmpty() || (dot >= 0 && t.size() - dot - 1 > 4) || !Money::parse(t, &m))
        return std::nullopt;
    return m;
}

CollectionRefusal collectionRefusal(Money receivable, const QString &amountText, bool paymentTypeShown, const QString &keMuName)
{
    // The order of the checks decides which single message is shown, and a negative receivable is
    // reported first, before the amount is looked at.
    if (receivable < Money())
        return CollectionRefusal::NegativeReceivable;
    if (amountText.trimmed().isEmpty())
        return CollectionRefusal::NoAmount;
    const std::optional<Money> amount = collectionAmount(amountText);
    if (!amount)
        return CollectionRefusal::AmountNotANumber;
    // A negative amount gets the same message as a missing one.
    if (*amount < Money())
        return CollectionRefusal::NoAmount;
    if (!paymentTypeShown)
        return CollectionRefusal::NoPaymentType;
    if (keMuName.trimmed().isEmpty())
        return CollectionRefusal::NoSubject;
    return CollectionRefusal::None;
}

QString collectionRefusalText(CollectionRefusal refusal)
{
    switch (refusal) {
    case CollectionRefusal::None:
        break;
    case CollectionRefusal::NegativeReceivable:
        return QStringLiteral("应收金额小于0,不能操作!");
    case CollectionRefusal::NoAmount:
        return QStringLiteral("请输入今实收金额!");
    case CollectionRefusal::AmountNotANumber:
        return QStringLiteral("今实收金额必须是数字!");
    case CollectionRefusal::NoPaymentType:
        return QStringLiteral("请选择收款方式!");
    case CollectionRefusal::NoSubject:
        return QStringLiteral("请选择科目!");
    }
    return {};
}

// available is what was received plus the prepayment. Each charge in the given order is settled
// fully while available covers its open amount. The first charge it cannot cover gets GzCheckMoney
// lowered by what remains, and the loop then stops. For example, with 100 available and charges of
// 60 and 70 open: the first is settled fully, leaving 40; the second gets its old GzCheckMoney
// minus 40; available falls to -30.
QList<SettledCharge> settlingPass(const QList<OpenCharge> &chosen, Money available)
{
    QList<SettledCharge> out;
    for (const OpenCharge &c : chosen) {
        if (available <= Money())
            break;
        const Money open = c.open();
        SettledCharge s;
        s.CardOpLsh = c.CardOpLsh;
        s.CardValue = c.CardValue;
        s.oldGzCheckMoney = c.GzCheckMoney;
        if (available >= open) {
            s.newGzCheckMoney = -c.CardValue;
            s.full = true;
        } else {
            s.newGzCheckMoney = c.GzCheckMoney - available;
        }
        out << s;
        available -= open;
    }
    return out;
}

CollectionPosted postCollection(CrossDbTransaction &work, const AccountLedger &ledger, const CollectionRequest &r,
                                const OperatorSession &op, const Clock &clock)
{
    CollectionPosted out;
    Db &ho = work.headOffice();
    Db &store = work.store();
    const QString client = work.headOfficeTable(QStringLiteral("HY_QianYueKF"));
    const QString log = work.headOfficeTable(QStringLiteral("HY_CardValueOpLog"));
    const QDate today = clock.today();
    const QDateTime now = clock.now();

    QSet<QString> keys;
    for (const OpenCharge &c : r.chosen)
        keys.insert(c.CardOpLsh);
    out.totals = collectionTotals(r.chosen, keys, r.prepayment);
    const Money receivable = out.totals.receivable;
    // Only an excess over the receivable becomes the new prepayment. A receivable of 50 with 80
    // received leaves 30, while 40 received leaves 0.
    out.newPrepayment = r.received > receivable ? r.received - receivable : Money();

    // The client first: it orders two collections from one client. Its
    // prepayment was spent as the dialog showed it, so it changes only from
    // that value; its open amount falls by what was received, whatever
    // checkout added meanwhile.
    const auto clientRow = ho.row(QStringLiteral("UPDATE %1 SET YFKMoney = CAST(? AS NUMERIC), "
                                                 "GuaZhangMoney = ROUND(COALESCE(GuaZhangMoney, 0) - CAST(? AS NUMERIC), 4) "
                                                 "WHERE WldwID = ? AND ABS(COALESCE(YFKMoney, 0) - CAST(? AS NUMERIC)) < 0.00005 "
                                                 "RETURNING CardTypeID, CardTypeName, HotelID")
                                      .arg(client),
                                  {money(out.newPrepayment), money(r.received), r.WldwID, money(r.prepayment)});
    // No row updated: a count tells a deleted client apart from a prepayment that changed after
    // the dialog read it.
    if (!clientRow) {
        const bool exists =
            ho.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE WldwID = ?").arg(client), {r.WldwID}, 0).toInt() > 0;
        out.status = exists ? CollectionStatus::ChangedMeanwhile : CollectionStatus::ClientMissing;
        return out;
    }

    // The store's account, created the first time, and its journal row.
    const NewAccount account = collectionAccount(op, today);
    // ensureAccount runs before post, so the first collection finds its account. The journal
    // number comes from the store's bill counter.
    ledger.ensureAccount(store, account);
    AccountMovement mv;
    mv.accountId = account.AccountID;
    mv.amount = r.received;
    mv.in = true;
    mv.typeId = kCollectionJournalType;
    mv.typeName = kCollectionJournalTypeName;
    mv.opLog = QStringLiteral("[挂帐收款]卡号: ") + r.WldwID + QStringLiteral(" 挂帐:") + r.UnitName;
    // Links the journal row to the collection row through its CKSN.
    mv.linkBillId = r.entry.row.CKSN;
    mv.opLsh = GetBillNo(store, clock, kCollectionJournalPrefix);
    mv.date = dateText(today);
    mv.time = now.toString(QStringLiteral("HH:mm"));
    mv.hotelId = op.hotelId();
    mv.hotelName = op.hotelName();
    mv.operatorName = op.employeName();
    const PostedMovement posted = ledger.post(store, mv);
    out.journalOpLsh = mv.opLsh;
    out.accountBalance = posted.balance;

    // The collection's row: from the receivable to what is left of it.
    out.entry = r.entry;
    CardValueLogRow &row = out.entry.row;
    row.CardTypeID = CardKind::GuaZhang;
    row.OpTypeFlag = CardValueOpType::CZ;
    row.CardCode = r.WldwID;
    row.CardFaceID = r.WldwID;
    row.ClientName = r.UnitName;
    // Traced for a receivable of 50 and 80 received: OldCardValue 50, CardValue -80, NowCardValue
    // -30.
    row.OldCardValue = receivable;
    row.CardValue = -r.received;
    row.NowCardValue = receivable - r.received;
    row.ZsCardValue = Money();
    // The group, its name and the issuing hotel come from the client's RETURNING row.
    row.CardGroupID = clientRow->value(0).toString();
    row.CardGroupName = clientRow->value(1).toString();
    row.FkHotelID = clientRow->value(2).toString();
    row.isGzCheck = QStringLiteral("n");
    out.entry.AccountID = account.AccountID;
    out.entry.AccountName = posted.accountName;
    // The client is held from its update to the commit: the row carries
    // this moment, not the one the dialog opened at.
    const QDateTime moment = clock.now();
    stampAtChange(row, op.hotelId(), moment, r.openedDate);
    insertCardLogEntry(ho, log, out.entry, op.hotelId(), moment);

    // The charges the money reaches, each only while it is still open with
    // the amount the pass started from: a charge another workstation
    // settled meanwhile is never settled twice. Amounts match to the
    // fourth decimal, however the database keeps them.
    out.settled = settlingPass(r.chosen, r.received + r.prepayment);
    const QString update =
        QStringLiteral("UPDATE %1 SET GzCheckMoney = CAST(? AS NUMERIC), isGzCheck = ?, isChoiced = 'n', GzCheckDate = ?, "
                       "GzCheckOperator = ?, AccountID = ? "
                       "WHERE CardOpLsh = ? AND CardCode = ? AND CardTypeID = 'GuaZhang' AND OpTypeFlag = 'XF' "
                       "AND isGzCheck = 'n' AND ABS(COALESCE(GzCheckMoney, 0) - CAST(? AS NUMERIC)) < 0.00005 "
                       "AND ABS(COALESCE(CardValue, 0) - CAST(? AS NUMERIC)) < 0.00005")
            .arg(log);
    // The first charge that no longer matches ends the pass with ChangedMeanwhile. postCollection
    // never commits; the caller holding work decides what happens to the writes already made.
    for (const SettledCharge &s : std::as_const(out.settled)) {
        // A charge settled fully gets 'y'; the partial last charge stays 'n', with its reduced
        // GzCheckMoney.
        if (ho.execAffected(update, {money(s.newGzCheckMoney), s.full ? QStringLiteral("y") : QStringLiteral("n"),
                                     dateText(today), op.employeName(), row.CardOpLsh, s.CardOpLsh, r.WldwID,
                                     money(s.oldGzCheckMoney), money(s.CardValue)})
            != 1) {
            out.status = CollectionStatus::ChangedMeanwhile;
            return out;
        }
    }
    out.status = CollectionStatus::Done;
    return out;
}

QStringList collectionSlipLines(const CollectionSlip &s)
{
    // The values arrive already formatted as text. The separator is 52 dashes.
    return {QStringLiteral("  ") + s.storeName,
            QStringLiteral("   挂帐收款凭证"),
            QString(52, QLatin1Char('-')),
            QStringLiteral("流水单号:") + s.billNo,
            QStringLiteral("挂帐单位:") + s.unitName,
            QStringLiteral("单收金额:") + s.chosen,
            QStringLiteral("预 收 款:") + s.prepayment,
            QStringLiteral("应收金额:") + s.receivable,
            QStringLiteral("今收金额:") + s.received,
            QStringLiteral("操 作 员:") + s.operatorName,
            QStringLiteral("日    期:") + s.date};
}

} // namespace lumba::members
