/*
 * Reads the ticket and coupon analyses, each method building one parameterised statement and
 * copying its rows into plain structs. The period always comes first in the bound values as two
 * yyyy-MM-dd strings. An optional type id narrows the rows; without one, the analysis's kinds fill
 * an IN list and are appended element by element so their count matches the placeholders. Money
 * columns go through Money::fromVariant, and counts are rounded from doubles.
 */
#include "customer/TicketAnalyses.h"

#include "core/Db.h"
#include "customer/TicketCodes.h"
#include "customer/TicketList.h"

#include <QSqlQuery>

namespace lumba::customer {

namespace {

QVariantList analysisPeriod(const TicketAnalysisFilter &f)
{
    return {f.from.toString(QStringLiteral("yyyy-MM-dd")), f.to.toString(QStringLiteral("yyyy-MM-dd"))};
}

// The six kinds in the order the reports name them.
QVariantList sixKinds()
{
    // These six values bind the six placeholders of every IN list that takes all kinds, so
    // changing how many there are means changing those lists too.
    return {TicketCouponKind::P1, TicketCouponKind::P2, TicketCouponKind::P3,
            TicketCouponKind::Q1, TicketCouponKind::Q2, TicketCouponKind::Q3};
}

} // namespace

QList<TicketType> TicketAnalyses::allTypes()
{
    QList<TicketType> out;
    QVariantList kinds = sixKinds();
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT CheckTypeID, CheckTypeName, IsSystem, SaleValue, CheckValue, isStop "
                                           "FROM CW_CheckoutType WHERE IsSystem IN (?, ?, ?, ?, ?, ?) ORDER BY CheckTypeID"),
                            kinds);
    while (q.next()) {
        TicketType t;
        t.CheckTypeID = q.value(0).toString();
        t.CheckTypeName = q.value(1).toString();
        // The kind is trimmed and upper-cased so that padded or lower-case codes still compare
        // equal to the kind constants.
        t.IsSystem = q.value(2).toString().trimmed().toUpper();
        t.SaleValue = Money::fromVariant(q.value(3));
        t.CheckValue = Money::fromVariant(q.value(4));
        t.isStop = q.value(5).toString().trimmed();
        out << t;
    }
    return out;
}

QList<TicketPaymentRow> TicketAnalyses::consumption(const TicketAnalysisFilter &f)
{
    QString sql = QStringLiteral("SELECT CKSN, CheckTypeName, VipPriorValue, RealMoney, KeyOperator, CheckDate, RiceMarketName "
                                 "FROM CY_CheckOutDetail WHERE CheckDate >= ? AND CheckDate <= ?");
    QVariantList values = analysisPeriod(f);
    if (!f.typeId.isEmpty()) {
        sql += QStringLiteral(" AND CheckTypeID = ?");
        values << f.typeId;
    } else {
        // Without a type, the payments are kept by VipType, tested against all six kinds.
        sql += QStringLiteral(" AND VipType IN (?, ?, ?, ?, ?, ?)");
        values << sixKinds();
    }
    QList<TicketPaymentRow> out;
    // DetailID breaks ties between payments of one bill on one date, so the order stays stable.
    QSqlQuery q = m_db.exec(sql + QStringLiteral(" ORDER BY CheckDate, CKSN, DetailID"), values);
    while (q.next()) {
        TicketPaymentRow r;
        r.CKSN = q.value(0).toString();
        r.CheckTypeName = q.value(1).toString();
        // Rounded to the nearest whole count, so a stored 1.9999 gives 2.
        r.VipPriorValue = qRound64(q.value(2).toDouble());
        r.RealMoney = Money::fromVariant(q.value(3));
        r.KeyOperator = q.value(4).toString();
        r.CheckDate = q.value(5).toString();
        r.RiceMarketName = q.value(6).toString();
        out << r;
    }
    return out;
}

QList<TicketSaleRecord> TicketAnalyses::sales(const TicketAnalysisFilter &f)
{
    QString where = QStringLiteral("AuditDate >= ? AND AuditDate <= ? AND InOutTypeID IN (?, ?)");
    QVariantList values = analysisPeriod(f);
    // Both the ticket and the coupon sale types are taken. A chosen type id is matched against
    // YSDH; without one, the kind is matched against ClientID.
    values << kTicketSaleType << kCouponSaleType;
    if (!f.typeId.isEmpty()) {
        where += QStringLiteral(" AND YSDH = ?");
        values << f.typeId;
    } else {
        where += QStringLiteral(" AND ClientID IN (?, ?, ?, ?, ?, ?)");
        values << sixKinds();
    }
    // The operator must match exactly as given; an empty box adds no condition.
    if (!f.operatorName.isEmpty()) {
        where += QStringLiteral(" AND Operator = ?");
        values << f.operatorName;
    }
    return readSaleRecords(m_db, where, values);
}

QList<TicketSettlementRow> TicketAnalyses::ticketSettlements(const TicketAnalysisFilter &f)
{
    QString sql = QStringLiteral("SELECT CKSN, CheckTypeName, VipID, VipPage, SumAgioValue, SumCheckValue, CheckoutDate, BanCiName, "
                                 "CreateDateTime, Operator FROM CY_CheckOutTpTq WHERE CheckoutDate >= ? AND CheckoutDate <= ?");
    QVariantList values = analysisPeriod(f);
    if (!f.typeId.isEmpty()) {
        sql += QStringLiteral(" AND CheckTypeID = ?");
        values << f.typeId;
    } else {
        // Only the three ticket kinds take part here; the coupon kinds are not in this list.
        sql += QStringLiteral(" AND IsSystem IN (?, ?, ?)");
        values << TicketCouponKind::P1 << TicketCouponKind::P2 << TicketCouponKind::P3;
    }
    QList<TicketSettlementRow> out;
    QSqlQuery q = m_db.exec(sql + QStringLiteral(" ORDER BY CheckoutDate, CreateDateTime, CKSN, TpTqID"), values);
    while (q.next()) {
        TicketSettlementRow r;
        r.CKSN = q.value(0).toString();
        r.CheckTypeName = q.value(1).toString();
        r.VipID = q.value(2).toString();
        r.VipPage = qRound64(q.value(3).toDouble());
        r.SumAgioValue = Money::fromVariant(q.value(4));
        r.SumCheckValue = Money::fromVariant(q.value(5));
        r.CheckoutDate = q.value(6).toString();
        r.BanCiName = q.value(7).toString();
        r.CreateDateTime = q.value(8).toString();
        r.Operator = q.value(9).toString();
        out << r;
    }
    return out;
}

} // namespace lumba::customer
