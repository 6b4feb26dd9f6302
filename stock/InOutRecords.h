#pragma once

#include "core/Money.h"
#include "stock/FinanceCodes.h"

#include <QString>

namespace lumba {
class Db;
}

namespace lumba::stock {

// One income and expense record (CW_InOutRec), a loan included.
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
    QString Status = QStringLiteral("n"); // "n" draft, "y" audited
    QString MokuanID;
    QString Operator;
    QString Auditor;  // the handler
    QString Assessor; // the auditor
    QString AuditDate;
    QString Memo;

    bool audited() const { return Status.compare(QLatin1String("y"), Qt::CaseInsensitive) == 0; }
};

// Appends the record, in the caller's transaction; the replication markers
// are 'n'. Throws DbError (also when the BillID is taken).
void insertInOutRecord(Db &store, const InOutRecord &r);

} // namespace lumba::stock
