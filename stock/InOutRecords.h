#pragma once

#include "core/Money.h"

#include <QString>

namespace lumba {
class Db;
}

namespace lumba::stock {

// The system income and expense types that writers of other areas post
// under (CW_InOutType.InOutTypeID), with their names.
namespace CashInOutType {
inline const QString YGJC = QStringLiteral("YGJC"); // an award or penalty paid at once
inline const QString YGJCName = QStringLiteral("员工奖惩");
} // namespace CashInOutType

// One income and expense record (CW_InOutRec) as its writer fills it.
struct InOutRecord
{
    QString BillID;
    QString HotelID;
    QString HotelName;
    QString CreateDate; // "yyyy-MM-dd"
    QString YSDH;
    QString AccountID;
    QString AccountName;
    QString InOutTypeID;
    QString InOutTypeName;
    QString CheckTypeID;
    QString CheckTypeName;
    QString KeMuID; // the subject's tree code
    QString KeMuName;
    QString ZhaiYaoID;
    QString ZhaiYaoName;
    QString ClientID;
    QString ClientName;
    Money ClientLinkValue;
    Money SumMoney;
    Money BkSumMoney;
    QString InOutMode; // "in" or "out"
    QString Status = QStringLiteral("n");
    QString MokuanID;
    QString Operator;
    QString Auditor;  // the handler
    QString Assessor; // the auditor
    QString AuditDate;
    QString Memo;
};

// Appends the record, in the caller's transaction; the replication markers
// are 'n'. Throws DbError (also when the BillID is taken).
void insertInOutRecord(Db &store, const InOutRecord &r);

} // namespace lumba::stock
