#pragma once

#include "customer/TicketRows.h"

#include <QDate>
#include <QList>
#include <QString>

namespace lumba {
class Db;
} // namespace lumba

namespace lumba::customer {

// The sales page's filter: the business dates of the sales, the kind of
// the chosen type (empty: every kind of the family) and the operator as
// given.
struct TicketSalesFilter
{
    QDate from;
    QDate to;
    QString kind;
    QString operatorName;
};

// A search of the tickets of every status (the query dialog's ticket page):
// tickets whose whole validity lies within the dates, optionally within a
// number range, of one type, of one kind and in one status.
struct TicketSearch
{
    QDate validFrom;
    QDate validTo;
    QString fromNumber;
    QString toNumber;
    QString typeId;
    QString kind;
    QString status;
};

// What the ticket list reads and the one change it makes itself.
class TicketList
{
public:
    explicit TicketList(Db &store) : m_db(store) {}

    // The type's tickets still for sale, by number.
    QList<Ticket> forSale(const QString &typeId);
    QList<Ticket> find(const TicketSearch &search);

    // The ticket sales whose record was made in the month of `day` (the
    // list as it opens), and those of the filter, by business date.
    QList<TicketSaleRecord> salesOfMonth(const QDate &day);
    QList<TicketSaleRecord> sales(const TicketSalesFilter &filter);

    // Deletes a ticket while it is for sale; false when it is not (sold,
    // used or void, also by another workstation a moment ago).
    bool removeForSale(const QString &ticketId);

private:
    Db &m_db;
};

// The sale records of a family (InOutTypeID "TaoPiao" or "TaoQuan") made
// on the calendar days whose CreateDate starts with `created` ("2024-03"
// a month, "2024-03-05" a day), and those of the filter by business date,
// in the order they were made. Throw DbError.
QList<TicketSaleRecord> salesCreated(Db &store, TicketFamily family, const QString &created);
QList<TicketSaleRecord> salesOf(Db &store, TicketFamily family, const TicketSalesFilter &filter);

// The ticket and coupon sale records that meet the conditions (joined
// with AND, a "?" for each value), in the order they were made.
QList<TicketSaleRecord> readSaleRecords(Db &store, const QString &conditions, const QVariantList &values);

} // namespace lumba::customer
