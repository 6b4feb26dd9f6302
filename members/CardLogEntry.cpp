/*
 * Writes rows of a card-value log. stampAtChange gives a row the key, time and possibly the date
 * of the moment its card changed. insertCardLogEntry inserts it with its finance columns, falling
 * back to a newly drawn key when the drawn one is already taken. The caller is expected to stamp
 * before inserting, since the insert uses the row's key as it stands.
 */
#include "members/CardLogEntry.h"
#include "core/RecordValues.h"
#include "core/CardValueLog.h"
#include "core/Db.h"
#include "core/TimeStampedKey.h"

namespace lumba::members {

namespace {

using values::money;

} // namespace

void stampAtChange(CardValueLogRow &row, const QString &hotelId, const QDateTime &moment, const QString &openedDate)
{
    // The key is derived from the hotel id and the moment by cardOpLshFor. The time is kept only
    // to the minute.
    row.CardOpLsh = cardOpLshFor(hotelId, moment);
    row.CreateTime = moment.toString(QStringLiteral("HH:mm"));
    // The date follows the moment only while it is still empty or the date shown when the window
    // opened. If the window opened on day D and is saved after midnight, the row takes the new
    // day. A date the operator typed is kept.
    if (row.CreateDate.isEmpty() || row.CreateDate == openedDate)
        row.CreateDate = moment.date().toString(QStringLiteral("yyyy-MM-dd"));
}

void insertCardLogEntry(Db &ho, const QString &logTable, CardLogEntry &e, const QString &hotelId, const QDateTime &moment)
{
    CardValueLogRow &row = e.row;
    // isAudit 'y', isTransfer 'n', isChoiced 'y' and an empty GzCheckOperator are written as
    // literals. ON CONFLICT DO NOTHING turns a taken key into zero affected rows instead of an
    // error, which the fallback below relies on.
    const QString insert =
        QStringLiteral("INSERT INTO %1 (CardOpLsh, HotelID, HotelName, FkHotelID, CardCode, CardFaceID, ClientName, "
                       "CardTypeID, CardGroupID, CardGroupName, OpTypeFlag, OldCardValue, CardValue, NowCardValue, "
                       "ZsCardValue, OldJiFenValue, JiFenValue, NowJiFenValue, AccountID, AccountName, CheckTypeID, "
                       "CheckTypeName, KeMuID, KeMuName, ZhaiYaoID, ZhaiYaoName, CKSN, BanCiName, CheckoutDate, CreateDate, "
                       "CreateTime, Operator, SalerCode, SalerName, SaleTcMoney, isAudit, isTransfer, isChoiced, isGzCheck, "
                       "GzCheckMoney, GzCheckDate, GzCheckOperator, Memo, isInvoice, ToRmbRate) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?, 'y', 'n', 'y', ?, ?, ?, '', ?, ?, ?) ON CONFLICT (CardOpLsh) DO NOTHING")
            .arg(logTable);
    // An empty flag is stored as "n".
    const QString gzCheck = row.isGzCheck.isEmpty() ? QStringLiteral("n") : row.isGzCheck;
    // The values follow the ? placeholders in order, skipping the literal columns. Amounts go
    // through money(). The same list is reused unchanged by the fallback insert, which supplies
    // its own key.
    QVariantList params{row.CardOpLsh, row.HotelID, row.HotelName, row.FkHotelID, row.CardCode, row.CardFaceID,
                        row.ClientName, row.CardTypeID, row.CardGroupID, row.CardGroupName, row.OpTypeFlag,
                        money(row.OldCardValue), money(row.CardValue), money(row.NowCardValue), money(row.ZsCardValue),
                        money(row.OldJiFenValue), money(row.JiFenValue), money(row.NowJiFenValue), e.AccountID,
                        e.AccountName, e.CheckTypeID, e.CheckTypeName, e.KeMuID, e.KeMuName, e.ZhaiYaoID, e.ZhaiYaoName,
                        row.CKSN, row.BanCiName, row.CheckoutDate, row.CreateDate, row.CreateTime, row.Operator,
                        row.SalerCode, row.SalerName, money(row.SaleTcMoney), gzCheck, money(row.GzCheckMoney), e.GzCheckDate, row.Memo,
                        e.invoice ? QStringLiteral("y") : QStringLiteral("n"), money(e.ToRmbRate)};
    // The key drawn beforehand, unless another row has it meanwhile: then
    // the first free one from the moment of the change.
    if (ho.execAffected(insert, params) == 0)
        row.CardOpLsh = TimeStampedKey::storeMillis(hotelId).insert(ho, moment, insert, params);
}

} // namespace lumba::members
