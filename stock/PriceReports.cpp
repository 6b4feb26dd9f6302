/*
 * Reads price reports from the stock tables: the prices kept on the goods of a type, and the lines
 * of audited purchase bills in a date range with optional filters. Each function builds one query,
 * binds its values in placeholder order and maps each record by column position into a row struct,
 * reading amounts through Money::fromVariant.
 */
#include "stock/PriceReports.h"
#include "core/Db.h"
#include "stock/MasterRows.h"

#include <QSqlRecord>

namespace lumba::stock {

QList<LastPriceRow> lastPurchasePrices(Db &db, const QString &goodsTypeID)
{
    QList<LastPriceRow> out;
    // There is no isStop condition, so stopped goods come back too. The pattern comes from
    // likePrefix, and the query names '!' as the LIKE escape character.
    for (const QSqlRecord &r : db.rows(QStringLiteral("SELECT GoodsID, GoodsName, UnitID, Pinyinma, NowAvgPrice, NowBuyPrice, HighPrice, "
                                                      "LowerPrice FROM CK_Goods WHERE GoodsTypeID LIKE ? ESCAPE '!' ORDER BY GoodsID"),
                                       {likePrefix(goodsTypeID)}))
        out << LastPriceRow{r.value(0).toString(),
                            r.value(1).toString(),
                            r.value(2).toString(),
                            r.value(3).toString(),
                            Money::fromVariant(r.value(4)),
                            Money::fromVariant(r.value(5)),
                            Money::fromVariant(r.value(6)),
                            Money::fromVariant(r.value(7))};
    return out;
}

QList<PriceLineRow> purchasePriceLines(Db &db, const PriceSearchInput &in)
{
    QString sql = QStringLiteral("SELECT A.BillID, A.YsBillID, B.GoodsID, B.GoodsName, B.UnitID, B.Price, B.RealNumber, A.CreateDate, "
                                 "A.BillType, A.BillMemo, A.WarehouseName, A.Auditor FROM CK_GoodsChange A "
                                 "JOIN CK_GoodsChangeDetail B ON B.BillID = A.BillID "
                                 "WHERE LOWER(A.isAudit) = 'y' AND A.CreateDate >= ? AND A.CreateDate <= ?");
    // Both bounds become yyyy-MM-dd text, so the >= and <= on CreateDate keep both end days.
    QVariantList params{in.from.toString(QStringLiteral("yyyy-MM-dd")), in.to.toString(QStringLiteral("yyyy-MM-dd"))};
    if (!in.goods.isEmpty()) {
        sql += QStringLiteral(" AND (B.GoodsID LIKE ? ESCAPE '!' OR B.GoodsName LIKE ? ESCAPE '!')");
        // The same pattern is bound twice, once for each side of the OR. Each added clause appends
        // its values in order; for example, goods and auditor give {from, to, p, p, auditor}.
        params << likePrefix(in.goods) << likePrefix(in.goods);
    }
    if (!in.providerID.isEmpty()) {
        sql += QStringLiteral(" AND A.ProviderID = ?");
        params << in.providerID;
    }
    if (!in.auditor.isEmpty()) {
        sql += QStringLiteral(" AND A.Auditor = ?");
        params << in.auditor;
    }
    // This clause has no placeholder, so it leaves the parameter order alone and must stay last,
    // before the ORDER BY.
    sql += QStringLiteral(" AND A.BillType IN ('CG', 'ZBD') ORDER BY A.BillID, B.GoodsID");
    QList<PriceLineRow> out;
    for (const QSqlRecord &r : db.rows(sql, params))
        out << PriceLineRow{r.value(0).toString(),  r.value(1).toString(),         r.value(2).toString(),
                            r.value(3).toString(),  r.value(4).toString(),         Money::fromVariant(r.value(5)),
                            Money::fromVariant(r.value(6)), r.value(7).toString(), r.value(8).toString(),
                            r.value(9).toString(),  r.value(10).toString(),        r.value(11).toString()};
    return out;
}

} // namespace lumba::stock
