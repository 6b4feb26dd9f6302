#include "checkout/ItemSalesReports.h"
#include "checkout/TakingsCommon.h"
#include "core/Db.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace lumba::checkout {

using takings::moneyAt;

namespace {

QString textAt(const QSqlQuery &q, int i)
{
    return q.value(i).toString();
}

// " AND (SalerCode = ? OR SalerName = ?)" for an employee typed, the whole
// text matched as typed (without its outer blanks); empty for none.
QString namedSellerClause(const QString &employee, QVariantList &params)
{
    const QString text = employee.trimmed();
    if (text.isEmpty())
        return {};
    params << text << text;
    return QStringLiteral(" AND (SalerCode = ? OR SalerName = ?)");
}

// The seller condition of the commissions, its values appended to params.
QString sellerClause(const CommissionRequest &request, QVariantList &params)
{
    if (request.withoutSeller)
        return {};
    const QString named = namedSellerClause(request.employee, params);
    return named.isEmpty() ? QStringLiteral(" AND COALESCE(SalerCode, '') <> ''") : named;
}

// The settled, uncancelled lines with a commission of the range and seller.
QString commissionLines(const CommissionRequest &request, QVariantList &params)
{
    params << request.start << request.end;
    return QStringLiteral(" FROM CY_BuyDish WHERE CheckoutDate >= ? AND CheckoutDate <= ? AND isCheckOut = 'y' "
                          "AND isCancel = 'n' AND isSaleTc = 'y'")
           + sellerClause(request, params);
}

} // namespace

QList<ItemSalesRow> BuildItemSales(Db &store, const ItemSalesRequest &request)
{
    QVariantList params{request.start, request.end};
    QString where = QStringLiteral(" WHERE b.BusinessDate >= ? AND b.BusinessDate <= ? AND b.isCancel = 'n' "
                                   "AND b.isCheckOut = 'y' AND b.isItemOfSet = 'n'");
    const QString station = request.station.trimmed();
    if (!station.isEmpty()) {
        where += QStringLiteral(" AND b.CurPosName = ?");
        params << station;
    }
    const QString amounts = QStringLiteral("SUM(b.Number), SUM(b.Price * b.Number), SUM(b.GiveNumber * b.Price), "
                                           "SUM(b.Price * b.Number * (1 - b.AgioRate)), "
                                           "SUM(b.Price * (b.Number - b.GiveNumber) * b.AgioRate), "
                                           "SUM(b.ChengBen * b.Number)");
    QString sql;
    if (request.bySubject)
        sql = QStringLiteral("SELECT k.KeMuName, b.DishSN, b.DishName, b.UnitID, ") + amounts
              + QStringLiteral(" FROM CY_BuyDish b JOIN CW_CwKm k ON k.KeMuTreeID = b.ReportTypeID") + where
              + QStringLiteral(" GROUP BY k.KeMuName, b.DishSN, b.DishName, b.UnitID "
                               "ORDER BY COALESCE(k.KeMuName, ''), COALESCE(b.DishSN, ''), COALESCE(b.DishName, ''), "
                               "COALESCE(b.UnitID, '')");
    else
        sql = QStringLiteral("SELECT b.DishTypeName, b.DishSN, b.DishName, b.UnitID, ") + amounts
              + QStringLiteral(" FROM CY_BuyDish b") + where
              + QStringLiteral(" GROUP BY b.DishTypeName, b.DishSN, b.DishName, b.UnitID "
                               "ORDER BY COALESCE(b.DishTypeName, ''), COALESCE(b.DishSN, ''), COALESCE(b.DishName, ''), "
                               "COALESCE(b.UnitID, '')");
    QList<ItemSalesRow> out;
    QSqlQuery q = store.exec(sql, params);
    while (q.next()) {
        const QSqlRecord r = q.record();
        ItemSalesRow row;
        (request.bySubject ? row.KeMuName : row.DishTypeName) = textAt(q, 0);
        row.DishSN = textAt(q, 1);
        row.DishName = textAt(q, 2);
        row.UnitID = textAt(q, 3);
        row.SumNumber = moneyAt(r, 4);
        row.TotalMoney = moneyAt(r, 5);
        row.GiveMoney = moneyAt(r, 6);
        row.AgioMoney = moneyAt(r, 7);
        row.RealMoney = moneyAt(r, 8);
        if (request.bySubject)
            row.CostMoney = moneyAt(r, 9);
        out << row;
    }
    return out;
}

QList<CommissionSummaryRow> CommissionSummary(Db &store, const CommissionRequest &request)
{
    QVariantList params;
    const QString sql = QStringLiteral("SELECT SalerCode, SalerName, SUM(SaleTcMoney * Number)")
                        + commissionLines(request, params)
                        + QStringLiteral(" GROUP BY SalerCode, SalerName ORDER BY COALESCE(SalerCode, ''), COALESCE(SalerName, '')");
    QList<CommissionSummaryRow> out;
    QSqlQuery q = store.exec(sql, params);
    while (q.next())
        out << CommissionSummaryRow{textAt(q, 0), textAt(q, 1), moneyAt(q.record(), 2)};
    return out;
}

QList<CommissionDetailRow> CommissionDetail(Db &store, const CommissionRequest &request)
{
    QVariantList params;
    const QString sql = QStringLiteral("SELECT KTSN, SalerCode, SalerName, RoomDetailSN, DishSN, DishName, Number, UnitID, "
                                       "SaleTcMoney * Number, CheckoutDate, Operator")
                        + commissionLines(request, params)
                        + QStringLiteral(" ORDER BY COALESCE(SalerCode, ''), COALESCE(SalerName, ''), COALESCE(CheckoutDate, ''), "
                                         "COALESCE(KTSN, ''), ShowOrder, BuyItemLsh");
    QList<CommissionDetailRow> out;
    QSqlQuery q = store.exec(sql, params);
    while (q.next()) {
        const QSqlRecord r = q.record();
        CommissionDetailRow row;
        row.KTSN = textAt(q, 0);
        row.SalerCode = textAt(q, 1);
        row.SalerName = textAt(q, 2);
        row.RoomDetailSN = textAt(q, 3);
        row.DishSN = textAt(q, 4);
        row.DishName = textAt(q, 5);
        row.Number = moneyAt(r, 6);
        row.UnitID = textAt(q, 7);
        row.AllSaleTcTcMoney = moneyAt(r, 8);
        row.CheckoutDate = textAt(q, 9);
        row.Operator = textAt(q, 10);
        out << row;
    }
    return out;
}

QList<CommissionStatisticsRow> CommissionStatistics(Db &store, const CommissionRequest &request)
{
    QVariantList params;
    const QString sql = QStringLiteral("SELECT SalerCode, SalerName, DishSN, DishName, UnitID, SUM(Number), "
                                       "SUM(Number * Price * AgioRate), SUM(SaleTcMoney * Number)")
                        + commissionLines(request, params)
                        + QStringLiteral(" GROUP BY SalerCode, SalerName, DishSN, DishName, UnitID "
                                         "ORDER BY COALESCE(SalerCode, ''), COALESCE(SalerName, ''), COALESCE(DishSN, ''), "
                                         "COALESCE(DishName, ''), COALESCE(UnitID, '')");
    QList<CommissionStatisticsRow> out;
    QSqlQuery q = store.exec(sql, params);
    while (q.next()) {
        const QSqlRecord r = q.record();
        CommissionStatisticsRow row;
        row.SalerCode = textAt(q, 0);
        row.SalerName = textAt(q, 1);
        row.DishSN = textAt(q, 2);
        row.DishName = textAt(q, 3);
        row.UnitID = textAt(q, 4);
        row.SumNumber = moneyAt(r, 5);
        row.SumRealMoney = moneyAt(r, 6);
        row.SumSaleTcMoney = moneyAt(r, 7);
        out << row;
    }
    return out;
}

QList<CardSaleCommissionRow> CardSaleCommissions(Db &headOffice, const CommissionRequest &request)
{
    QVariantList params{request.start, request.end};
    const QString sql = QStringLiteral("SELECT CardOpLsh, CardFaceID, ClientName, SalerCode, SalerName, CardValue, ZsCardValue, "
                                       "SaleTcMoney, CheckoutDate, Operator, Memo FROM HY_CardValueOpLog "
                                       "WHERE CheckoutDate >= ? AND CheckoutDate <= ? AND SaleTcMoney > 0 "
                                       "AND OpTypeFlag = 'CZ' AND CardTypeID IN ('IdCard', 'JiCiCard') "
                                       "AND COALESCE(SalerCode, '') <> ''")
                        + namedSellerClause(request.employee, params)
                        + QStringLiteral(" ORDER BY COALESCE(SalerCode, ''), COALESCE(CheckoutDate, ''), CardOpLsh");
    QList<CardSaleCommissionRow> out;
    QSqlQuery q = headOffice.exec(sql, params);
    while (q.next()) {
        const QSqlRecord r = q.record();
        CardSaleCommissionRow row;
        row.CardOpLsh = textAt(q, 0);
        row.CardFaceID = textAt(q, 1);
        row.ClientName = textAt(q, 2);
        row.SalerCode = textAt(q, 3);
        row.SalerName = textAt(q, 4);
        row.CardValue = moneyAt(r, 5);
        row.ZsCardValue = moneyAt(r, 6);
        row.SaleTcMoney = moneyAt(r, 7);
        row.CheckoutDate = textAt(q, 8);
        row.Operator = textAt(q, 9);
        row.Memo = textAt(q, 10);
        out << row;
    }
    return out;
}

} // namespace lumba::checkout
