#pragma once

#include "customer/TicketList.h"
#include "customer/TicketRows.h"

#include <QDate>
#include <QList>
#include <QString>

namespace lumba {
class Db;
} // namespace lumba

namespace lumba::customer {

// A search of the coupon movements (the query dialog's coupon page):
// movements whose whole validity lies within the dates, optionally of one
// type, of one kind and of one mode.
struct CouponSearch
{
    QDate validFrom;
    QDate validTo;
    QString typeId;
    QString kind;
    QString opMode;
};

// What the coupon list reads. Throws DbError.
class CouponList
{
public:
    explicit CouponList(Db &store) : m_db(store) {}

    // The movements of a type, by number.
    QList<CouponMovement> ofType(const QString &typeId);
    QList<CouponMovement> find(const CouponSearch &search);
    // The type's stock: what was registered or taken back less what was
    // sold or scrapped, summed by the database in one statement.
    qint64 stock(const QString &typeId);

    // The coupon sales whose record was made on the calendar day (the list
    // as it opens), and those of the filter by business date; the
    // operator's name is taken trimmed.
    QList<TicketSaleRecord> salesOfDay(const QDate &day);
    QList<TicketSaleRecord> sales(const TicketSalesFilter &filter);

private:
    Db &m_db;
};

} // namespace lumba::customer
