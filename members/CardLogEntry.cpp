#include "members/CardLogEntry.h"
#include "core/RecordValues.h"
#include "core/CardValueLog.h"
#include "core/Db.h"

namespace lumba::members {

namespace {

using values::money;

// Far more rows than one store writes in one millisecond burst; small
// enough to end a runaway loop.
constexpr int kMaxKeySteps = 1000;

} // namespace

void insertCardLogEntry(Db &ho, const QString &logTable, CardLogEntry &e, const QString &hotelId, const QDateTime &moment)
{
    CardValueLogRow &row = e.row;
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
    const QString gzCheck = row.isGzCheck.isEmpty() ? QStringLiteral("n") : row.isGzCheck;
    QVariantList params{row.CardOpLsh, row.HotelID, row.HotelName, row.FkHotelID, row.CardCode, row.CardFaceID,
                        row.ClientName, row.CardTypeID, row.CardGroupID, row.CardGroupName, row.OpTypeFlag,
                        money(row.OldCardValue), money(row.CardValue), money(row.NowCardValue), money(row.ZsCardValue),
                        money(row.OldJiFenValue), money(row.JiFenValue), money(row.NowJiFenValue), e.AccountID,
                        e.AccountName, e.CheckTypeID, e.CheckTypeName, e.KeMuID, e.KeMuName, e.ZhaiYaoID, e.ZhaiYaoName,
                        row.CKSN, row.BanCiName, row.CheckoutDate, row.CreateDate, row.CreateTime, row.Operator,
                        row.SalerCode, row.SalerName, money(row.SaleTcMoney), gzCheck, money(row.GzCheckMoney), e.GzCheckDate, row.Memo,
                        e.invoice ? QStringLiteral("y") : QStringLiteral("n"), money(e.ToRmbRate)};
    for (int step = 0; ho.execAffected(insert, params) == 0; ++step) {
        if (step >= kMaxKeySteps)
            throw DbError(QStringLiteral("HY_CardValueOpLog: no free key"));
        row.CardOpLsh = cardOpLshFor(hotelId, moment.addMSecs(step));
        params[0] = row.CardOpLsh;
    }
}

} // namespace lumba::members
