/*
 * Posts ticket and coupon sales alike. cashAccounts fills the dialogs' account lists.
 * prepareSaleRecord gives a new record its bill number, time, operator, first account and payment
 * type. Once the dialog has completed the record, postSaleMoney moves the account through
 * AccountLedger and then writes a stock in/out record that copies the sale record. Both writes
 * join the caller's transaction.
 */
#include "customer/SalePosting.h"

#include "core/BillNo.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "stock/InOutRecords.h"

#include <QSqlRecord>

namespace lumba::customer {

QList<CashAccount> cashAccounts(Db &store)
{
    QList<CashAccount> out;
    // Ordered by AccountID, so the first account prepareSaleRecord takes is the one with the
    // lowest id.
    for (const QSqlRecord &r : store.rows(QStringLiteral("SELECT AccountID, AccountName FROM CW_Account ORDER BY AccountID")))
        out.append({r.value(0).toString(), r.value(1).toString()});
    return out;
}

TicketSaleRecord prepareSaleRecord(Db &store, const OperatorSession &op, const Clock &clock, const QList<CashAccount> &accounts,
                                   const QString &paymentId, const QString &paymentName)
{
    TicketSaleRecord r;
    // Each prepared record draws a new "SZ" bill number, even when the dialog is later cancelled.
    r.BillID = GetBillNo(store, clock, QStringLiteral("SZ"));
    r.Operator = op.employeName();
    r.CreateDate = clock.now().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    // With no accounts, AccountID and AccountName stay empty.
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
    // The family's codes give the income type used for both the journal movement and the in/out
    // record.
    const FamilyCodes &codes = familyCodes(m.family);
    AccountMovement mv;
    mv.accountId = r.AccountID;
    mv.in = m.in;
    mv.amount = m.accountAmount;
    mv.typeId = codes.saleType;
    mv.typeName = codes.saleTypeName;
    mv.opLog = m.opLog;
    mv.linkBillId = r.BillID;
    // The journal row gets its own "RJZ" number, and linkBillId ties it to the sale's bill.
    mv.opLsh = GetBillNo(store, clock, QStringLiteral("RJZ"));
    // The movement is dated by the record's AuditDate but timed by the clock now.
    mv.date = r.AuditDate;
    mv.time = clock.now().toString(QStringLiteral("HH:mm"));
    mv.hotelId = op.hotelId();
    mv.hotelName = op.hotelName();
    mv.operatorName = op.employeName();
    const PostedMovement posted = ledger.post(store, mv);
    // The ledger's account name replaces the record's before it is copied below, so the record and
    // the in/out row agree.
    r.AccountName = posted.accountName;

    // The record carries the catalogue's module code, by which the shift
    // handover finds the day's ticket and coupon sales.
    stock::InOutRecord rec;
    rec.BillID = r.BillID;
    rec.HotelID = op.hotelId();
    rec.HotelName = op.hotelName();
    rec.CreateDate = r.CreateDate;
    rec.YSDH = r.YSDH;
    rec.AccountID = r.AccountID;
    rec.AccountName = r.AccountName;
    rec.InOutTypeID = codes.saleType;
    rec.InOutTypeName = codes.saleTypeName;
    rec.CheckTypeID = r.CheckTypeID;
    rec.CheckTypeName = r.CheckTypeName;
    rec.KeMuID = r.KeMuID;
    rec.KeMuName = r.KeMuName;
    rec.ZhaiYaoID = r.ZhaiYaoID;
    rec.ZhaiYaoName = r.ZhaiYaoName;
    rec.ClientID = r.ClientID;
    rec.ClientName = r.ClientName;
    // The ticket count is carried as a Money value, made from the count as yuan.
    rec.ClientLinkValue = Money::fromYuan(r.ClientLinkValue); // the number of tickets
    rec.SumMoney = r.SumMoney;
    rec.InOutMode = r.InOutMode;
    rec.Status = QStringLiteral("y");
    // MokuanID is read from the first CY_config row on each posting.
    rec.MokuanID = store.scalar(QStringLiteral("SELECT MokuanID FROM CY_config ORDER BY RowID LIMIT 1")).toString();
    rec.Operator = r.Operator;
    // The auditor is the record's operator, while the assessor is the session's employee.
    rec.Auditor = r.Operator;
    rec.Assessor = op.employeName();
    rec.AuditDate = r.AuditDate;
    rec.Memo = m.memo;
    stock::insertInOutRecord(store, rec);
    return posted.balance;
}

} // namespace lumba::customer
