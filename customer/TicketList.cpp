/*
 * Reads tickets and the finance records of ticket and coupon sales, and deletes unsold tickets.
 * Every query binds its values and maps rows by position. readTickets expects the seven columns of
 * kListedTicketColumns in that order, and readSaleRecords its own eighteen, shared with the other
 * sale readers. salesCreated and salesOf take the family's sale type and kinds from familyCodes.
 */
#include "customer/TicketList.h"

#include "core/Db.h"
#include "customer/TicketCodes.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace lumba::customer {

namespace {

// readTickets reads these by index, so reordering them needs the same change there.
const QString kListedTicketColumns =
    QStringLiteral("TaoPiaoID, CheckTypeID, Status, StartDateTime, EndDateTime, Operator, CreateDateTime");

QList<Ticket> readTickets(Db &db, const QString &sql, const QVariantList &values)
{
    QList<Ticket> out;
    QSqlQuery q = db.exec(sql, values);
    while (q.next()) {
        Ticket t;
        t.TaoPiaoID = q.value(0).toString();
        t.CheckTypeID = q.value(1).toString();
        // Status is trimmed so that it compares equal to the TicketStatus codes.
        t.Status = q.value(2).toString().trimmed();
        t.StartDateTime = q.value(3).toString();
        t.EndDateTime = q.value(4).toString();
        t.Operator = q.value(5).toString();
        t.CreateDateTime = q.value(6).toString();
        out << t;
    }
    return out;
}

QString dateText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

QList<Ticket> TicketList::forSale(const QString &typeId)
{
    return readTickets(m_db,
                       QStringLiteral("SELECT %1 FROM TP_TaoPiao WHERE CheckTypeID = ? AND Status = '0' ORDER BY TaoPiaoID")
                           .arg(kListedTicketColumns),
                       {typeId});
}

QList<Ticket> TicketList::find(const TicketSearch &s)
{
    // Each listed column gets the alias prefix: "TaoPiaoID, CheckTypeID" becomes "A.TaoPiaoID,
    // A.CheckTypeID".
    QString sql = QStringLiteral("SELECT %1 FROM TP_TaoPiao A WHERE A.StartDateTime >= ? AND A.EndDateTime <= ?")
                      .arg(QStringLiteral("A.") + QString(kListedTicketColumns).replace(QStringLiteral(", "), QStringLiteral(", A.")));
    QVariantList values{dateText(s.validFrom), dateText(s.validTo)};
    // Appends a condition and its value only when the value is non-empty, which keeps placeholders
    // and values in step.
    const auto add = [&](const QString &value, const QString &condition) {
        if (value.isEmpty())
            return;
        sql += condition;
        values << value;
    };
    // Only the number bounds are trimmed; the type, kind and status are bound as given, and the
    // numbers are bound as text.
    add(s.fromNumber.trimmed(), QStringLiteral(" AND A.TaoPiaoID >= ?"));
    add(s.toNumber.trimmed(), QStringLiteral(" AND A.TaoPiaoID <= ?"));
    add(s.typeId, QStringLiteral(" AND A.CheckTypeID = ?"));
    // The kind is tested through the ticket's type, because the kind is kept on CW_CheckoutType.
    add(s.kind, QStringLiteral(" AND A.CheckTypeID IN (SELECT CheckTypeID FROM CW_CheckoutType WHERE IsSystem = ?)"));
    add(s.status, QStringLiteral(" AND A.Status = ?"));
    return readTickets(m_db, sql + QStringLiteral(" ORDER BY A.TaoPiaoID"), values);
}

QList<TicketSaleRecord> readSaleRecords(Db &store, const QString &conditions, const QVariantList &values)
{
    QList<TicketSaleRecord> out;
    // The caller's conditions follow WHERE directly, so they must not be empty and must not start
    // with AND.
    QSqlQuery q = store.exec(QStringLiteral("SELECT BillID, ClientName, ClientLinkValue, SumMoney, CheckTypeID, CheckTypeName, "
                                            "AccountID, AccountName, CreateDate, Operator, ClientID, AuditDate, InOutMode, YSDH, "
                                            "KeMuID, KeMuName, ZhaiYaoID, ZhaiYaoName FROM CW_InOutRec WHERE ")
                                 + conditions + QStringLiteral(" ORDER BY CreateDate, BillID"),
                             values);
    while (q.next()) {
        TicketSaleRecord r;
        r.BillID = q.value(0).toString();
        r.ClientName = q.value(1).toString();
        // The linked value is rounded to a whole number.
        r.ClientLinkValue = qRound64(q.value(2).toDouble());
        r.SumMoney = Money::fromVariant(q.value(3));
        r.CheckTypeID = q.value(4).toString();
        r.CheckTypeName = q.value(5).toString();
        r.AccountID = q.value(6).toString();
        r.AccountName = q.value(7).toString();
        r.CreateDate = q.value(8).toString();
        r.Operator = q.value(9).toString();
        r.ClientID = q.value(10).toString();
        r.AuditDate = q.value(11).toString();
        r.InOutMode = q.value(12).toString();
        r.YSDH = q.value(13).toString();
        r.KeMuID = q.value(14).toString();
        r.KeMuName = q.value(15).toString();
        r.ZhaiYaoID = q.value(16).toString();
        r.ZhaiYaoName = q.value(17).toString();
        out << r;
    }
    return out;
}

QList<TicketSaleRecord> salesCreated(Db &store, TicketFamily family, const QString &created)
{
    return readSaleRecords(store, QStringLiteral("InOutTypeID = ? AND CreateDate LIKE ?"),
                           {familyCodes(family).saleType, created + QLatin1Char('%')});
}

QList<TicketSaleRecord> salesOf(Db &store, TicketFamily family, const TicketSalesFilter &f)
{
    const FamilyCodes &codes = familyCodes(family);
    QString where = QStringLiteral("AuditDate >= ? AND AuditDate <= ? AND InOutTypeID = ?");
    QVariantList values{dateText(f.from), dateText(f.to), codes.saleType};
    if (!f.kind.isEmpty()) {
        where += QStringLiteral(" AND ClientID = ?");
        values << f.kind;
    } else {
        where += QStringLiteral(" AND ClientID IN (?, ?, ?)");
        // Without a kind, only the family's own three kinds are taken, so ticket sales never
        // include coupon kinds.
        values << codes.cash << codes.goods << codes.discount;
    }
    if (!f.operatorName.isEmpty()) {
        where += QStringLiteral(" AND Operator = ?");
        values << f.operatorName;
    }
    return readSaleRecords(store, where, values);
}

QList<TicketSaleRecord> TicketList::salesOfMonth(const QDate &day)
{
    return salesCreated(m_db, TicketFamily::Ticket, day.toString(QStringLiteral("yyyy-MM")));
}

QList<TicketSaleRecord> TicketList::sales(const TicketSalesFilter &f)
{
    return salesOf(m_db, TicketFamily::Ticket, f);
}

bool TicketList::removeForSale(const QString &ticketId)
{
    // The status test inside the statement makes the check and the delete one step, so a ticket
    // sold in the meantime is kept and the result is false.
    return m_db.execAffected(QStringLiteral("DELETE FROM TP_TaoPiao WHERE TaoPiaoID = ? AND Status = '0'"), {ticketId}) > 0;
}

} // namespace lumba::customer
