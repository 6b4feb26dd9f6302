/*
 * Searches stock bills and fills the search's lookup boxes. A kind name maps to one or two
 * bill-type codes through two parallel lists. findStockBills builds one parameterised SELECT over
 * bill headers joined to their lines. Each filled condition adds a clause and its bound values in
 * the same step, so placeholders and values stay in order. The rows are then read back by column
 * position.
 */
#include "stock/BillSearch.h"
#include "core/Db.h"
#include "stock/MasterRows.h"

#include <QSqlQuery>

namespace lumba::stock {

const QStringList &billKindNames()
{
    // The names are built once, on the first call. Each of the first thirteen names sits at the
    // same index as its code in billKindCodes, so the two lists must be edited together.
    static const QStringList names{QStringLiteral("订单"),   QStringLiteral("采购单"), QStringLiteral("直拨单"),
                                   QStringLiteral("退货单"), QStringLiteral("领料单"), QStringLiteral("退料单"),
                                   QStringLiteral("调拨单"), QStringLiteral("盘点单"), QStringLiteral("报损单"),
                                   QStringLiteral("消耗单"), QStringLiteral("调价单"), QStringLiteral("吧台补货"),
                                   QStringLiteral("总店配送"), QStringLiteral("分店调拨")};
    return names;
}

QStringList billKindCodes(const QString &kindName)
{
    // There is one code fewer than there are names, because the last name is answered separately
    // below. For example, "调拨单" is at index 6 and selects "DB".
    static const QStringList codes{QStringLiteral("CGDD"), QStringLiteral("CG"), QStringLiteral("ZBD"),
                                   QStringLiteral("CT"),   QStringLiteral("NL"), QStringLiteral("TL"),
                                   QStringLiteral("DB"),   QStringLiteral("PD"), QStringLiteral("BS"),
                                   QStringLiteral("XH"),   QStringLiteral("TJ"), QStringLiteral("BHSQ"),
                                   QStringLiteral("FDSQ")};
    const int at = billKindNames().indexOf(kindName);
    if (at < 0)
        return {};
    // Index 13 is the last name, which selects two codes at once.
    if (at == billKindNames().size() - 1)
        return {QStringLiteral("FDBR"), QStringLiteral("FDBC")};
    return {codes.at(at)};
}

QList<BillFindRow> findStockBills(Db &db, const BillFindConditions &c)
{
    QString sql = QStringLiteral("SELECT A.BillID, A.YsBillID, A.BillMemo, A.BillType, B.GoodsID, B.GoodsName, B.UnitID, "
                                 "B.Price, B.RealNumber, B.SumMoney, A.WarehouseName, A.CreateDate, A.Auditor "
                                 "FROM CK_GoodsChange A JOIN CK_GoodsChangeDetail B ON B.BillID = A.BillID "
                                 "WHERE A.CreateDate >= ? AND A.CreateDate <= ?");
    QVariantList values{c.startDate, c.endDate};
    // The clause and its values are appended together, so the n-th "?" always meets the n-th
    // value.
    const auto add = [&](const QString &condition, const QVariantList &more) {
        sql += QStringLiteral(" AND ") + condition;
        values << more;
    };
    const QString goods = c.goodsText.trimmed();
    if (!goods.isEmpty())
        add(QStringLiteral("(B.GoodsID LIKE ? ESCAPE '!' OR B.GoodsName LIKE ? ESCAPE '!')"),
            {likePrefix(goods), likePrefix(goods)});
    if (!c.goodsTypeID.trimmed().isEmpty())
        add(QStringLiteral("B.GoodsTypeID = ?"), {c.goodsTypeID.trimmed()});
    if (!c.providerID.trimmed().isEmpty())
        add(QStringLiteral("A.ProviderID = ?"), {c.providerID.trimmed()});
    if (!c.producePartID.trimmed().isEmpty())
        add(QStringLiteral("(A.WarehouseID = ? OR A.InWarehouseID = ?)"),
            {c.producePartID.trimmed(), c.producePartID.trimmed()});
    if (!c.auditor.trimmed().isEmpty())
        add(QStringLiteral("A.Auditor = ?"), {c.auditor.trimmed()});
    if (!c.ysBillID.trimmed().isEmpty())
        add(QStringLiteral("A.YsBillID = ?"), {c.ysBillID.trimmed()});
    if (!c.billID.trimmed().isEmpty())
        add(QStringLiteral("A.BillID = ?"), {c.billID.trimmed()});
    // Status::All adds no clause. These literal clauses bind no values, so they pass an empty
    // list.
    if (c.status == BillFindConditions::Status::Pending)
        add(QStringLiteral("A.isAudit = 'n'"), {});
    else if (c.status == BillFindConditions::Status::Audited)
        add(QStringLiteral("A.isAudit = 'y'"), {});
    const QStringList kinds = billKindCodes(c.kindName);
    // An unknown kind name gives no codes and so adds no kind clause. Two codes (the last kind)
    // become an OR of both.
    if (kinds.size() == 1)
        add(QStringLiteral("A.BillType = ?"), {kinds.first()});
    else if (kinds.size() == 2)
        add(QStringLiteral("(A.BillType = ? OR A.BillType = ?)"), {kinds.at(0), kinds.at(1)});
    sql += QStringLiteral(" ORDER BY A.BillID, B.GoodsID, B.ShowOrder");
    QSqlQuery q = db.exec(sql, values);
    QList<BillFindRow> rows;
    while (q.next()) {
        BillFindRow r;
        // The value indexes follow the column order of the SELECT above. Adding or moving a column
        // shifts every index after it.
        r.BillID = q.value(0).toString();
        r.YsBillID = q.value(1).toString();
        r.BillMemo = q.value(2).toString();
        r.BillType = q.value(3).toString();
        r.GoodsID = q.value(4).toString();
        r.GoodsName = q.value(5).toString();
        r.UnitID = q.value(6).toString();
        // Price, quantity and amount are read as Money rather than as text.
        r.Price = Money::fromVariant(q.value(7));
        r.RealNumber = Money::fromVariant(q.value(8));
        r.SumMoney = Money::fromVariant(q.value(9));
        r.WarehouseName = q.value(10).toString();
        r.CreateDate = q.value(11).toString();
        r.Auditor = q.value(12).toString();
        rows << r;
    }
    return rows;
}

QList<CodeNameRow> billLookupRows(Db &db, BillLookup which)
{
    QString sql;
    // The enum value picks both the table and its code and name columns. Every query returns the
    // code first and the name second.
    switch (which) {
    case BillLookup::GoodsType:
        sql = QStringLiteral("SELECT GoodsTypeID, GoodsTypeName FROM CK_GoodsType ORDER BY GoodsTypeID");
        break;
    case BillLookup::Provider:
        sql = QStringLiteral("SELECT ProviderID, ProviderName FROM CK_Provider ORDER BY ProviderID");
        break;
    case BillLookup::ProducePart:
        sql = QStringLiteral("SELECT ProducePartID, ProducePartName FROM CY_ProducePart ORDER BY ProducePartID");
        break;
    }
    QList<CodeNameRow> rows;
    QSqlQuery q = db.exec(sql);
    while (q.next())
        rows << CodeNameRow{q.value(0).toString(), q.value(1).toString()};
    return rows;
}

} // namespace lumba::stock
