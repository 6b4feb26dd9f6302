#include "customer/SalePosting.h"

#include "core/BillNo.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/OperatorSession.h"

#include <QSqlRecord>

namespace lumba::customer {

QList<CashAccount> cashAccounts(Db &store)
{
    QList<CashAccount> out;
    for (const QSqlRecord &r : store.rows(QStringLiteral("SELECT AccountID, AccountName FROM CW_Account ORDER BY AccountID")))
        out.append({r.value(0).toString(), r.value(1).toString()});
    return out;
}

TicketSaleRecord prepareSaleRecord(Db &store, const OperatorSession &op, const Clock &clock, const QList<CashAccount> &accounts,
                                   const QString &paymentId, const QString &paymentName)
{
    TicketSaleRecord r;
    r.BillID = GetBillNo(store, clock, QStringLiteral("SZ"));
    r.Operator = op.employeName();
    r.CreateDate = clock.now().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!accounts.isEmpty()) {
        r.AccountID = accounts.first().AccountID;
        r.AccountName = accounts.first().AccountName;
    }
    r.CheckTypeID = paymentId;
    r.CheckTypeName = paymentName;
    return r;
}

Money postSaleMoney(Db &store, const AccountLedger &ledger, const OperatorSession &op, const Clock &clock, TicketSaleRecord &r,
                    const SaleMoney &m)
{
    const FamilyCodes &codes = familyCodes(m.family);
    AccountMovement mv;
    mv.accountId = r.AccountID;
    mv.in = m.in;
    mv.amount = m.accountAmount;
    mv.typeId = codes.saleType;
    mv.typeName = codes.saleTypeName;
    mv.opLog = m.opLog;
    mv.linkBillId = r.BillID;
    mv.opLsh = GetBillNo(store, clock, QStringLiteral("RJZ"));
    mv.date = r.AuditDate;
    mv.time = clock.now().toString(QStringLiteral("HH:mm"));
    mv.hotelId = op.hotelId();
    mv.hotelName = op.hotelName();
    mv.operatorName = op.employeName();
    const PostedMovement posted = ledger.post(store, mv);
    r.AccountName = posted.accountName;

    // The record carries the catalogue's module code, by which the shift
    // handover finds the day's ticket and coupon sales.
    store.exec(QStringLiteral("INSERT INTO CW_InOutRec (BillID, SumMoney, BkSumMoney, ClientLinkValue, Operator, Auditor, Assessor, "
                              "AuditDate, CreateDate, ClientID, ClientName, KeMuID, KeMuName, ZhaiYaoID, ZhaiYaoName, InOutTypeID, "
                              "InOutTypeName, InOutMode, AccountID, AccountName, CheckTypeID, CheckTypeName, HotelID, HotelName, YSDH, "
                              "Status, MokuanID, Memo, isBackup, isTransfer) "
                              "VALUES (?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'y', "
                              "(SELECT MokuanID FROM CY_config ORDER BY RowID LIMIT 1), ?, 'n', 'n')"),
               {r.BillID, QVariant::fromValue(r.SumMoney), r.ClientLinkValue, r.Operator, r.Operator, op.employeName(), r.AuditDate,
                r.CreateDate, r.ClientID, r.ClientName, r.KeMuID, r.KeMuName, r.ZhaiYaoID, r.ZhaiYaoName, codes.saleType,
                codes.saleTypeName, r.InOutMode, r.AccountID, r.AccountName, r.CheckTypeID, r.CheckTypeName, op.hotelId(),
                op.hotelName(), r.YSDH, m.memo});
    return posted.balance;
}

} // namespace lumba::customer
