#include "stock/MovementSummary.h"
#include "core/Db.h"
#include "stock/MasterRows.h"
#include "stock/StockWriter.h"

#include <QSqlQuery>

namespace lumba::stock {

namespace {

// A column, the log kinds that fill it and the log figure it takes.
struct ColumnSource
{
    MovementColumn column;
    QStringList kinds;
    const char *figure; // InNumber or OutNumber
};

const QList<ColumnSource> &columnSources()
{
    static const QList<ColumnSource> sources{
        {MovementColumn::InCg, {QStringLiteral("CG")}, "InNumber"},
        {MovementColumn::InZbd, {QStringLiteral("ZBD")}, "InNumber"},
        {MovementColumn::InDb, {QStringLiteral("DB")}, "InNumber"},
        {MovementColumn::InTl, {QStringLiteral("TL")}, "InNumber"},
        {MovementColumn::InFdsq, {QStringLiteral("FDSQ")}, "InNumber"},
        {MovementColumn::InFddb, {QStringLiteral("FDBR")}, "InNumber"},
        {MovementColumn::OutCt, {QStringLiteral("CT")}, "OutNumber"},
        {MovementColumn::OutNl, {QStringLiteral("NL")}, "OutNumber"},
        {MovementColumn::OutDb, {QStringLiteral("DB")}, "OutNumber"},
        {MovementColumn::OutXh, {QStringLiteral("XH")}, "OutNumber"},
        {MovementColumn::OutBs, {QStringLiteral("BS")}, "OutNumber"},
        {MovementColumn::OutBtxs, {QStringLiteral("BTXS"), QStringLiteral("CPBHS")}, "OutNumber"},
        {MovementColumn::OutFddb, {QStringLiteral("FDBC")}, "OutNumber"},
        {MovementColumn::Pd, {QStringLiteral("PD")}, "InNumber"},
    };
    return sources;
}

enum class Axis { Warehouse, GoodsType };

// One grouped read of the log: per goods, the signed sum of everything
// before the start and the period's figures per column, each rounded to
// four decimals. The goods summary counts in its period only movements
// flagged 'n'. A goods item is listed when the prefix has a log row of it
// before the end of the period (or before the start, when the period is
// empty because the start lies after the end).
QList<MovementRow> movements(Db &db, Axis axis, const QString &prefix, const QString &startDate, const QString &endDate)
{
    QVariantList values;
    QStringList sums;
    sums << QStringLiteral("ROUND(SUM(CASE WHEN l.CreateDate < ? THEN l.RealNumber ELSE 0 END), 4)");
    values << startDate;
    const QString inPeriod = axis == Axis::GoodsType
                                 ? QStringLiteral("l.CreateDate >= ? AND l.CreateDate <= ? AND l.isDbOrNlDbOrPd = 'n'")
                                 : QStringLiteral("l.CreateDate >= ? AND l.CreateDate <= ?");
    for (const ColumnSource &c : columnSources()) {
        // The goods summary has no transfer columns.
        if (axis == Axis::GoodsType && (c.column == MovementColumn::InDb || c.column == MovementColumn::OutDb)) {
            sums << QStringLiteral("0");
            continue;
        }
        sums << QStringLiteral("ROUND(SUM(CASE WHEN %1 AND l.BillType IN (%2) THEN l.%3 ELSE 0 END), 4)")
                    .arg(inPeriod, placeholders(int(c.kinds.size())),
                         QLatin1String(c.figure));
        values << startDate << endDate;
        for (const QString &kind : c.kinds)
            values << kind;
    }
    const QString where = axis == Axis::Warehouse ? QStringLiteral("l.WarehouseID LIKE ? ESCAPE '!'")
                                                  : QStringLiteral("g.GoodsTypeID LIKE ? ESCAPE '!'");
    values << likePrefix(prefix);
    // Dates are yyyy-MM-dd texts: before the end, or before the start when
    // the start lies after the end.
    const bool emptyPeriod = startDate > endDate;
    values << (emptyPeriod ? startDate : endDate);
    const QString sql = QStringLiteral("SELECT g.GoodsID, g.GoodsName, g.UnitID, g.NowAvgPrice, %1 "
                                       "FROM CK_GoodsChangeLog l JOIN CK_Goods g ON g.GoodsID = l.GoodsID "
                                       "WHERE %2 AND l.CreateDate %3 ? "
                                       "GROUP BY g.GoodsID, g.GoodsName, g.UnitID, g.NowAvgPrice ORDER BY g.GoodsID")
                            .arg(sums.join(QStringLiteral(", ")), where,
                                 emptyPeriod ? QStringLiteral("<") : QStringLiteral("<="));
    QSqlQuery q = db.exec(sql, values);
    QList<MovementRow> rows;
    while (q.next()) {
        MovementRow r;
        r.GoodsID = q.value(0).toString();
        r.GoodsName = q.value(1).toString();
        r.UnitID = q.value(2).toString();
        r.NowAvgPrice = Money::fromVariant(q.value(3));
        r.PreNumber = Money::fromVariant(q.value(4));
        for (int i = 0; i < columnSources().size(); ++i)
            r.figures[int(columnSources().at(i).column)] = Money::fromVariant(q.value(5 + i));
        rows << r;
    }
    return rows;
}

} // namespace

Money MovementRow::InSumNumber() const
{
    Money s;
    for (MovementColumn c : {MovementColumn::InCg, MovementColumn::InZbd, MovementColumn::InDb, MovementColumn::InTl,
                             MovementColumn::InFdsq, MovementColumn::InFddb})
        s += at(c);
    return s;
}

Money MovementRow::OutSumNumber() const
{
    Money s;
    for (MovementColumn c : {MovementColumn::OutCt, MovementColumn::OutNl, MovementColumn::OutDb, MovementColumn::OutXh,
                             MovementColumn::OutBs, MovementColumn::OutBtxs, MovementColumn::OutFddb})
        s += at(c);
    return s;
}

Money MovementRow::NowNumber() const
{
    return PreNumber + InSumNumber() - OutSumNumber() + at(MovementColumn::Pd);
}

QList<MovementRow> warehouseMovements(Db &db, const QString &warehousePrefix, const QString &startDate,
                                      const QString &endDate)
{
    return movements(db, Axis::Warehouse, warehousePrefix, startDate, endDate);
}

QList<MovementRow> goodsMovements(Db &db, const QString &goodsTypePrefix, const QString &startDate,
                                  const QString &endDate)
{
    return movements(db, Axis::GoodsType, goodsTypePrefix, startDate, endDate);
}

} // namespace lumba::stock
