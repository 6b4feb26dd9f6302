/*
 * Reads the store's coupon movements (Tq_TaoQuan) by type or by a search, sums a type's stock, and
 * passes sales listings to the shared ticket sale queries for the coupon family. Every movement
 * read shares one column list and one row reader, so the column positions in both must stay in
 * step.
 */
#include "customer/CouponList.h"

#include "core/Db.h"
#include "customer/TicketCodes.h"

#include <QSqlQuery>

namespace lumba::customer {

namespace {

const QString kMovementColumns = QStringLiteral(
    "A.TaoQuanID, A.CheckTypeID, A.StartDateTime, A.EndDateTime, A.Number, A.OpMode, A.Operator, A.CreateDateTime, A.HotelID, A.Memo");

QList<CouponMovement> readMovements(Db &db, const QString &sql, const QVariantList &values)
{
    QList<CouponMovement> out;
    QSqlQuery q = db.exec(sql, values);
    while (q.next()) {
        CouponMovement m;
        m.TaoQuanID = q.value(0).toString();
        m.CheckTypeID = q.value(1).toString();
        m.StartDateTime = q.value(2).toString();
        m.EndDateTime = q.value(3).toString();
        // Number is rounded from the stored numeric value to a whole count.
        m.Number = qRound64(q.value(4).toDouble());
        // OpMode is trimmed and upper-cased, so comparisons with the mode codes do not depend on
        // padding or case in the stored text.
        m.OpMode = q.value(5).toString().trimmed().toUpper();
        m.Operator = q.value(6).toString();
        m.CreateDateTime = q.value(7).toString();
        m.HotelID = q.value(8).toString();
        m.Memo = q.value(9).toString();
        out << m;
    }
    return out;
}

} // namespace

QList<CouponMovement> CouponList::ofType(const QString &typeId)
{
    return readMovements(m_db,
                         QStringLiteral("SELECT %1 FROM Tq_TaoQuan A WHERE A.CheckTypeID = ? ORDER BY A.TaoQuanID").arg(kMovementColumns),
                         {typeId});
}

QList<CouponMovement> CouponList::find(const CouponSearch &s)
{
    QString sql = QStringLiteral("SELECT %1 FROM Tq_TaoQuan A JOIN CW_CheckoutType B ON B.CheckTypeID = A.CheckTypeID "
                                 "WHERE A.StartDateTime >= ? AND A.EndDateTime <= ?")
                      .arg(kMovementColumns);
    // Dates compare as "yyyy-MM-dd" texts; a movement is kept only when it starts on or after
    // validFrom and ends on or before validTo.
    QVariantList values{s.validFrom.toString(QStringLiteral("yyyy-MM-dd")), s.validTo.toString(QStringLiteral("yyyy-MM-dd"))};
    // Each condition is appended together with its value, so the bound values keep the order of
    // the placeholders; an empty filter adds neither.
    const auto add = [&](const QString &value, const QString &condition) {
        if (value.isEmpty())
            return;
        sql += condition;
        values << value;
    };
    add(s.typeId, QStringLiteral(" AND A.CheckTypeID = ?"));
    add(s.kind, QStringLiteral(" AND B.IsSystem = ?"));
    add(s.opMode, QStringLiteral(" AND A.OpMode = ?"));
    return readMovements(m_db, sql + QStringLiteral(" ORDER BY A.TaoQuanID"), values);
}

qint64 CouponList::stock(const QString &typeId)
{
    // Sold and scrapped rows count negative and all others positive: 100 registered, 30 sold and 5
    // scrapped give 65. With no rows, COALESCE gives 0.
    return qRound64(m_db.scalar(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN OpMode IN (?, ?) THEN -Number ELSE Number END), 0) "
                                               "FROM Tq_TaoQuan WHERE CheckTypeID = ?"),
                                {CouponOpMode::Sold, CouponOpMode::Scrapped, typeId}, 0)
                        .toDouble());
}

QList<TicketSaleRecord> CouponList::salesOfDay(const QDate &day)
{
    return salesCreated(m_db, TicketFamily::Coupon, day.toString(QStringLiteral("yyyy-MM-dd")));
}

QList<TicketSaleRecord> CouponList::sales(const TicketSalesFilter &filter)
{
    TicketSalesFilter f = filter;
    // Only the operator's name is trimmed, and the caller's filter is left as passed.
    f.operatorName = f.operatorName.trimmed();
    return salesOf(m_db, TicketFamily::Coupon, f);
}

} // namespace lumba::customer
