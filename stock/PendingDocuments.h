#pragma once

#include "core/Money.h"

#include <QList>
#include <QString>

namespace lumba {
class Clock;
class Db;
class OperatorSession;
} // namespace lumba

namespace lumba::stock {

// A kind of document the manager's hub lists (Sys_BuziType).
struct BusinessKind
{
    QString BusinessType;
    QString BuziTypeName;
};

// One waiting document of any kind, with the columns its kind's grid
// shows; `key` is what its editor opens it by (the bill number, the
// record's BillID, the leave's KqID, the award's JcLsh).
struct PendingDocument
{
    QString key;
    // Stock bills.
    QString BillID, YsBillID, CreateDate, ProviderName, WarehouseName, InWarehouseName, DepartmentName;
    QString LinkOperator, BzOperator, Operator, CwTuiKuanMode, HotelName, Memo;
    Money SumMoney;
    // Records and loans.
    QString ClientID, ClientName, AccountName, InOutTypeName, KeMuName, CheckTypeName, Assessor, AuditDate;
    QString Status; // "n" draft, "y" audited
    // Leave and awards.
    QString EmployeSN, EmployeName, StartDate, StartTime, EndDate, EndTime, Reason, jcType, jcTitle, jcDate;
    Money JcMoney;
};

// What a kind's list is read from.
enum class PendingSource { StockBills, Leave, Awards, Loans, Records, None };
PendingSource pendingSource(const QString &kind);

// The hub's lists, of the operator's store and the stores whose code
// begins with it.
class PendingDocuments
{
public:
    PendingDocuments(Db &store, const OperatorSession &session, const Clock &clock);

    // The kinds in use, by ShowOrder.
    QList<BusinessKind> kinds();
    // The documents of the kind: unaudited stock bills, leave and awards;
    // this month's loans and records, drafts and audited. A kind no list
    // is kept for has none.
    QList<PendingDocument> documents(const QString &kind);

private:
    Db &m_db;
    const OperatorSession &m_session;
    const Clock &m_clock;
};

} // namespace lumba::stock
