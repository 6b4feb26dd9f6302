/*
 * Posts a money transfer between two member cards and prints its voucher. preparedTransferEntry
 * builds the fixed part of each card's log entry when the window opens. postTransfer then runs one
 * transaction: moveCard updates each card and returns its new row, fillFromCard completes that
 * card's entry from the returned row, and both entries are stamped and inserted. transferSlipLines
 * formats the voucher from the rows as written, so it needs postTransfer's result and not the
 * request.
 */
#include "members/CardTransfer.h"
#include "core/CardValueLog.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "members/MemberEntrance.h"

#include <QSqlRecord>

namespace lumba::members {

// Only the columns known before any card is chosen are set here; the card number, holder, group
// and values stay empty until postTransfer fills them from the card's update.
CardLogEntry preparedTransferEntry(const OperatorSession &op, const QDateTime &now, const QString &cardOpLsh,
                                   const QString &ckSn, const QString &checkoutDate, const QString &banCiName)
{
    CardLogEntry e;
    CardValueLogRow &row = e.row;
    row.CardOpLsh = cardOpLsh;
    row.HotelID = op.hotelId();
    row.HotelName = op.hotelName();
    row.CardTypeID = CardKind::IdCard;
    row.OpTypeFlag = CardValueOpType::CZ;
    row.BanCiName = banCiName;
    row.CheckoutDate = checkoutDate;
    row.CKSN = ckSn;
    row.Operator = op.employeName();
    row.CreateDate = now.date().toString(QStringLiteral("yyyy-MM-dd"));
    row.CreateTime = now.time().toString(QStringLiteral("HH:mm"));
    row.isGzCheck = QStringLiteral("n");
    e.CheckTypeID = QStringLiteral("XianJin");
    e.CheckTypeName = QStringLiteral("现金");
    e.KeMuID = kTransferKeMuId;
    e.KeMuName = kTransferKeMuName;
    return e;
}

namespace {

// One card's side of a transfer: its balance and recharge total moved by
// one atomic increment while it is in use; the new values and the card's
// columns the log row copies come back from the same statement.
std::optional<QSqlRecord> moveCard(const HeadOfficeDb &ho, const QString &cardCode, Money delta)
{
    // One bound value serves both columns, so a transfer of -50 lowers both the balance and the
    // recharge total by 50. COALESCE makes a null column count as 0, and the isBlankOut test makes
    // a card not in use match no row, so the result is empty. fillFromCard reads the RETURNING
    // columns by position (0 to 5), so their order must not change.
    const QVariant d = QVariant::fromValue(delta);
    return ho.db.row(QStringLiteral("UPDATE %1 SET MoneyOrTimes = ROUND(COALESCE(MoneyOrTimes, 0) + CAST(? AS NUMERIC), 4), "
                                    "CzSumMoney = ROUND(COALESCE(CzSumMoney, 0) + CAST(? AS NUMERIC), 4) "
                                    "WHERE CardCode = ? AND isBlankOut = 'n' "
                                    "RETURNING MoneyOrTimes, CardFaceID, ClientName, CardTypeID, CardTypeName, HotelID")
                         .arg(ho.table(QStringLiteral("HY_Member"))),
                     {d, d, cardCode});
}

// Holder, face number and group come from the row the update returned, not from the lookup, so the
// log shows the card as it stood when it was changed; only CardCode comes from the request's card.
void fillFromCard(CardLogEntry &e, const MemberCard &card, const QSqlRecord &after, Money delta, const QString &memo)
{
    CardValueLogRow &row = e.row;
    const Money now = Money::fromVariant(after.value(0));
    row.FkHotelID = after.value(5).toString();
    row.CardCode = card.CardCode;
    row.CardFaceID = after.value(1).toString();
    row.ClientName = after.value(2).toString();
    // The old value is derived from the returned balance: a new balance of 150 after a delta of
    // -50 gives old 200, CardValue -50 and now 150.
    row.OldCardValue = now - delta;
    row.CardValue = delta;
    row.NowCardValue = now;
    row.ZsCardValue = Money();
    row.CardGroupID = after.value(3).toString();
    row.CardGroupName = after.value(4).toString();
    row.Memo = memo;
}

} // namespace

TransferPosted postTransfer(const HeadOfficeDb &ho, const TransferRequest &r, const OperatorSession &op, const Clock &clock,
                            const std::function<void()> &afterFirstRow)
{
    TransferPosted out;
    out.source = r.sourceEntry;
    out.target = r.targetEntry;
    // The target row takes the payment type the window shows for both.
    out.target.CheckTypeID = r.sourceEntry.CheckTypeID;
    out.target.CheckTypeName = r.sourceEntry.CheckTypeName;

    Db::Transaction tx(ho.db);
    // QString comparison orders the codes by their characters, so transfers A→B and B→A both
    // update the lower code first. When the codes are equal, the source goes first.
    const bool sourceFirst = r.source.CardCode <= r.target.CardCode;
    std::optional<QSqlRecord> sourceAfter;
    std::optional<QSqlRecord> targetAfter;
    for (int i = 0; i < 2; ++i) {
        if ((i == 0) == sourceFirst) {
            sourceAfter = moveCard(ho, r.source.CardCode, -r.amount);
            if (!sourceAfter) {
                out.status = TransferStatus::SourceGone;
                return out; // the transaction rolls back
            }
        } else {
            targetAfter = moveCard(ho, r.target.CardCode, r.amount);
            if (!targetAfter) {
                out.status = TransferStatus::TargetGone;
                return out;
            }
        }
    }
    // A card moved to itself needs nothing special: each update returns
    // the value it left, so its two rows chain (old, between, old again).
    fillFromCard(out.source, r.source, *sourceAfter, -r.amount,
                 QStringLiteral("转帐到") + targetAfter->value(1).toString());
    // Each memo names the other card's face number as that card's update returned it.
    fillFromCard(out.target, r.target, *targetAfter, r.amount, sourceAfter->value(1).toString() + QStringLiteral("转入"));

    const QString log = ho.table(QStringLiteral("HY_CardValueOpLog"));
    // Both cards are held now: the rows carry this moment, not the one the
    // window opened at (the target row's date was never editable).
    const QDateTime moment = clock.now();
    stampAtChange(out.source.row, op.hotelId(), moment, r.targetEntry.row.CreateDate);
    // The target is stamped 1 ms after the source, so the two rows never share a moment.
    stampAtChange(out.target.row, op.hotelId(), moment.addMSecs(1), r.targetEntry.row.CreateDate);
    insertCardLogEntry(ho.db, log, out.source, op.hotelId(), moment);
    // The hook runs inside the open transaction. A throw from it skips the commit, just as a
    // failed insert does.
    if (afterFirstRow)
        afterFirstRow();
    insertCardLogEntry(ho.db, log, out.target, op.hotelId(), moment);
    tx.commit();
    // Done is set only after the commit has returned.
    out.status = TransferStatus::Done;
    return out;
}

// Date, source face and holder come from the source row, the operator from the target row, and the
// amount as the caller formatted it. "前额" is the value before the transfer and "余额" the value
// after it.
QStringList transferSlipLines(const QString &storeName, const TransferPosted &p, const QString &amountShown)
{
    const CardValueLogRow &s = p.source.row;
    const CardValueLogRow &t = p.target.row;
    return {QStringLiteral("  ") + storeName,
            QStringLiteral("  充值卡转帐交易凭证"),
            QString(52, QLatin1Char('-')),
            QStringLiteral("转帐日期:") + s.CreateDate,
            QStringLiteral("转帐金额:") + amountShown,
            QStringLiteral("转帐原卡:") + s.CardFaceID,
            QStringLiteral("原卡姓名:") + s.ClientName,
            QStringLiteral("原卡前额:") + plainNumber(s.OldCardValue),
            QStringLiteral("原卡余额:") + plainNumber(s.NowCardValue),
            QStringLiteral("转帐新卡:") + t.CardFaceID,
            QStringLiteral("新卡姓名:") + t.ClientName,
            QStringLiteral("新卡前额:") + plainNumber(t.OldCardValue),
            QStringLiteral("新卡余额:") + plainNumber(t.NowCardValue),
            QStringLiteral("操 作 员:") + t.Operator,
            QStringLiteral("客人签名:")};
}

} // namespace lumba::members
