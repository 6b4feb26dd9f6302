/*
 * Writes one income and expense record as a row of CW_InOutRec with a single parameterised INSERT,
 * run on whatever transaction the caller has open.
 */
#include "stock/InOutRecords.h"
#include "core/Db.h"

namespace lumba::stock {

void insertInOutRecord(Db &store, const InOutRecord &r)
{
    // One placeholder per bound field, in column order, while isTransfer and isBackup are fixed to
    // 'n' in the text. Money fields go through toVariant, and an empty MokuanID is bound as a null
    // QVariant, so that column gets SQL NULL rather than an empty string.
    store.exec(QStringLiteral("INSERT INTO CW_InOutRec (BillID, HotelID, HotelName, CreateDate, YSDH, AccountID, AccountName, "
                              "InOutTypeID, InOutTypeName, CheckTypeID, CheckTypeName, KeMuID, KeMuName, ZhaiYaoID, "
                              "ZhaiYaoName, ClientID, ClientName, ClientLinkValue, SumMoney, BkSumMoney, InOutMode, Status, "
                              "MokuanID, Operator, Auditor, Assessor, AuditDate, Memo, isTransfer, isBackup) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                              "'n', 'n')"),
               {r.BillID, r.HotelID, r.HotelName, r.CreateDate, r.YSDH, r.AccountID, r.AccountName, r.InOutTypeID,
                r.InOutTypeName, r.CheckTypeID, r.CheckTypeName, r.KeMuID, r.KeMuName, r.ZhaiYaoID, r.ZhaiYaoName,
                r.ClientID, r.ClientName, r.ClientLinkValue.toVariant(), r.SumMoney.toVariant(), r.BkSumMoney.toVariant(),
                r.InOutMode, r.Status, r.MokuanID.isEmpty() ? QVariant() : QVariant(r.MokuanID), r.Operator, r.Auditor,
                r.Assessor, r.AuditDate, r.Memo});
}

} // namespace lumba::stock
