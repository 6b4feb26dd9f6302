/*
 * Lists what still waits for audit at the operator's store, one business kind at a time. kinds
 * reads the selectable kinds, pendingSource maps a kind code to the table holding its documents,
 * and documents runs one query on that table. It fills only the PendingDocument fields that table
 * has and leaves the rest empty. The store filter is a LIKE prefix on HotelID, so any HotelID
 * beginning with the session's hotel ID matches. Income and expense records are limited to the
 * clock's current calendar month.
 */
#include "stock/PendingDocuments.h"

#include "core/Clock.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "stock/FinanceCodes.h"
#include "stock/MasterRows.h"

#include <QSqlQuery>
#include <QStringList>

namespace lumba::stock {

namespace {

// The stock bill kinds whose unaudited bills are listed by their own code.
const QStringList kStockKinds{"CG", "BS", "XH", "CT", "NL", "TL", "JY", "GH", "DB", "PD", "CGDD", "XKXS", "SZXS", "XSTH",
                              "TJ", "BHSQ", "FDSQ", "THSQ", "ZBD", "QTPD"};
// The branch transfers, listed together.
const QStringList kBranchTransferKinds{"FDDB", "FDBR", "FDBC"};

// Reads by column name, so the SELECT lists below can be reordered freely; a name missing from a
// SELECT yields an empty text.
QString pendingText(const QSqlQuery &q, const char *column)
{
    return q.value(QLatin1String(column)).toString();
}

// The record types kept for their own writers, which the income and
// expense list of the hub leaves out.
const QStringList kNotRecords{CashInOutType::CGFK, CashInOutType::CGTXK, CashInOutType::CKSK, CashInOutType::GZSK,
                              CashInOutType::IdCard, CashInOutType::JiCiCard, CashInOutType::XSTXK, CashInOutType::YGJK,
                              CashInOutType::YGJC};

} // namespace

// An exact, case-sensitive match on the kind code. Every branch transfer kind maps to the stock
// bills, and an unknown kind maps to None, for which documents returns an empty list.
PendingSource pendingSource(const QString &kind)
{
    if (kStockKinds.contains(kind) || kBranchTransferKinds.contains(kind))
        return PendingSource::StockBills;
    if (kind == QLatin1String("EmpBreak"))
        return PendingSource::Leave;
    if (kind == QLatin1String("EmpJC"))
        return PendingSource::Awards;
    if (kind == QLatin1String("EmpInOut"))
        return PendingSource::Loans;
    if (kind == QLatin1String("CwInOut"))
        return PendingSource::Records;
    return PendingSource::None;
}

PendingDocuments::PendingDocuments(Db &store, const OperatorSession &session, const Clock &clock)
    : m_db(store), m_session(session), m_clock(clock)
{
}

QList<BusinessKind> PendingDocuments::kinds()
{
    QList<BusinessKind> out;
    // Only kinds that are not stopped and not flagged isMokuan are offered, in ShowOrder and then
    // by code.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT BusinessType, BuziTypeName FROM Sys_BuziType WHERE isStop = 'n' AND "
                                           "isMokuan = 'n' ORDER BY ShowOrder, BusinessType"));
    while (q.next())
        out << BusinessKind{q.value(0).toString(), q.value(1).toString()};
    return out;
}

QList<PendingDocument> PendingDocuments::documents(const QString &kind)
{
    QList<PendingDocument> out;
    const QString store = likePrefix(m_session.hotelId());
    // The month comes from the injected Clock, not from the system date.
    const QDate today = m_clock.today();
    // With monthStart inclusive and nextMonth exclusive, the window holds exactly this month's
    // records under text comparison of yyyy-MM-dd dates.
    const QString monthStart = QDate(today.year(), today.month(), 1).toString(QStringLiteral("yyyy-MM-dd"));
    // The month by date: a record stamped with a time on the last day is
    // still before the first of the next month.
    const QString nextMonth = QDate(today.year(), today.month(), 1).addMonths(1).toString(QStringLiteral("yyyy-MM-dd"));
    QSqlQuery q;
    const PendingSource source = pendingSource(kind);
    switch (source) {
    case PendingSource::StockBills: {
        // Any of the three branch transfer kinds lists FDBR and FDBC bills; FDDB itself is never
        // queried.
        const QStringList types = kBranchTransferKinds.contains(kind) ? QStringList{"FDBR", "FDBC"} : QStringList{kind};
        QVariantList params;
        for (const QString &t : types)
            params << t;
        // The kind values come first and the store last, matching the order of the ? marks in the
        // statement.
        params << store;
        // Only ? marks are generated into the text, one per type, so the kind codes stay bound
        // parameters.
        q = m_db.exec(QStringLiteral("SELECT BillID, YsBillID, CreateDate, ProviderName, WarehouseName, InWarehouseName, "
                                     "DepartmentName, LinkOperator, BzOperator, Operator, CwTuiKuanMode, HotelName, memo, "
                                     "SumMoney FROM CK_GoodsChange WHERE BillType IN (%1) AND HotelID LIKE ? ESCAPE '!' "
                                     "AND isAudit = 'n' ORDER BY BillID")
                          .arg(QStringList(types.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                      params);
        while (q.next()) {
            PendingDocument d;
            // Stock bills and records key on BillID, while leave and award requests use their own
            // serial columns.
            d.BillID = d.key = pendingText(q, "BillID");
            d.YsBillID = pendingText(q, "YsBillID");
            d.CreateDate = pendingText(q, "CreateDate");
            d.ProviderName = pendingText(q, "ProviderName");
            d.WarehouseName = pendingText(q, "WarehouseName");
            d.InWarehouseName = pendingText(q, "InWarehouseName");
            d.DepartmentName = pendingText(q, "DepartmentName");
            d.LinkOperator = pendingText(q, "LinkOperator");
            d.BzOperator = pendingText(q, "BzOperator");
            d.Operator = pendingText(q, "Operator");
            d.CwTuiKuanMode = pendingText(q, "CwTuiKuanMode");
            d.HotelName = pendingText(q, "HotelName");
            d.Memo = pendingText(q, "memo");
            d.SumMoney = Money::fromVariant(q.value(QStringLiteral("SumMoney")));
            out << d;
        }
        return out;
    }
    case PendingSource::Leave:
        // Leave and award requests have no month limit: every unaudited one of the store is
        // listed, ordered by employee.
        q = m_db.exec(QStringLiteral("SELECT KqID, EmployeSN, EmployeName, CreateDate, AuditDate, StartDate, StartTime, EndDate, "
                                     "EndTime, Reason FROM HR_LeaveDetail WHERE HotelID LIKE ? ESCAPE '!' AND isAudit = 'n' "
                                     "ORDER BY EmployeSN, KqID"),
                      {store});
        while (q.next()) {
            PendingDocument d;
            d.key = pendingText(q, "KqID");
            d.EmployeSN = pendingText(q, "EmployeSN");
            d.EmployeName = pendingText(q, "EmployeName");
            d.CreateDate = pendingText(q, "CreateDate");
            d.AuditDate = pendingText(q, "AuditDate");
            d.StartDate = pendingText(q, "StartDate");
            d.StartTime = pendingText(q, "StartTime");
            d.EndDate = pendingText(q, "EndDate");
            d.EndTime = pendingText(q, "EndTime");
            d.Reason = pendingText(q, "Reason");
            out << d;
        }
        return out;
    case PendingSource::Awards:
        q = m_db.exec(QStringLiteral("SELECT JcLsh, EmployeSN, EmployeName, jcType, JcMoney, jcTitle, Assessor, jcDate "
                                     "FROM HR_AwardPunish WHERE HotelID LIKE ? ESCAPE '!' AND isAudit = 'n' "
                                     "ORDER BY EmployeSN, JcLsh"),
                      {store});
        while (q.next()) {
            PendingDocument d;
            d.key = pendingText(q, "JcLsh");
            d.EmployeSN = pendingText(q, "EmployeSN");
            d.EmployeName = pendingText(q, "EmployeName");
            d.jcType = pendingText(q, "jcType");
            d.JcMoney = Money::fromVariant(q.value(QStringLiteral("JcMoney")));
            d.jcTitle = pendingText(q, "jcTitle");
            d.Assessor = pendingText(q, "Assessor");
            d.jcDate = pendingText(q, "jcDate");
            out << d;
        }
        return out;
    case PendingSource::Loans:
    case PendingSource::Records: {
        // Loans and other records share this month window and the same columns, and differ only in
        // the InOutTypeID filter.
        QString where = QStringLiteral("HotelID LIKE ? ESCAPE '!' AND CreateDate >= ? AND CreateDate < ?");
        QVariantList params{store, monthStart, nextMonth};
        if (source == PendingSource::Loans) {
            where += QStringLiteral(" AND InOutTypeID = ?");
            // Loans select the single type CashInOutType::YGJK.
            params << CashInOutType::YGJK;
        } else {
            where += QStringLiteral(" AND InOutTypeID NOT IN (%1)")
                         .arg(QStringList(kNotRecords.size(), QStringLiteral("?")).join(QLatin1Char(',')));
            for (const QString &t : kNotRecords)
                params << t;
        }
        // Neither branch filters on Status, so audited records of the month are listed too, and
        // Status is returned so the caller can tell them apart.
        q = m_db.exec(QStringLiteral("SELECT BillID, ClientID, ClientName, AccountName, InOutTypeName, SumMoney, KeMuName, "
                                     "CheckTypeName, CreateDate, Assessor, AuditDate, Status FROM CW_InOutRec WHERE %1 "
                                     "ORDER BY CreateDate, BillID")
                          .arg(where),
                      params);
        while (q.next()) {
            PendingDocument d;
            d.key = d.BillID = pendingText(q, "BillID");
            d.ClientID = pendingText(q, "ClientID");
            d.ClientName = pendingText(q, "ClientName");
            d.AccountName = pendingText(q, "AccountName");
            d.InOutTypeName = pendingText(q, "InOutTypeName");
            d.SumMoney = Money::fromVariant(q.value(QStringLiteral("SumMoney")));
            d.KeMuName = pendingText(q, "KeMuName");
            d.CheckTypeName = pendingText(q, "CheckTypeName");
            d.CreateDate = pendingText(q, "CreateDate");
            d.Assessor = pendingText(q, "Assessor");
            d.AuditDate = pendingText(q, "AuditDate");
            d.Status = pendingText(q, "Status");
            out << d;
        }
        return out;
    }
    case PendingSource::None:
        break;
    }
    return out;
}

} // namespace lumba::stock
