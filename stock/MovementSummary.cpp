#include "stock/MovementSummary.h"
#include "core/CodeText.h"
#include "core/Db.h"
#include "stock/MasterRows.h"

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

// One grouped read of the log: per goods, kind and flag, what lies before
// the start and what lies in the period, each sum rounded to four decimals;
// the columns are filled from it here. The goods summary counts in its
// period only movements flagged 'n' and has no transfer columns. A goods
// item is listed when the prefix has a log row of it before the end of the
// period (or before the start, when the period is empty because the start
// lies after the end).
QList<MovementRow> movements(Db &db, Axis axis, const QString &prefix, const QString &startDate, const QString &endDate)
{
    const QString filter = axis == Axis::Warehouse
                               ? QStringLiteral("l.WarehouseID LIKE ? ESCAPE '!'")
                               : QStringLiteral("l.GoodsID IN (SELECT GoodsID FROM CK_Goods WHERE GoodsTypeID LIKE ? ESCAPE '!')");
    // Dates are yyyy-MM-dd texts: up to the end, or before the start when
    // the start lies after the end.
    const bool emptyPeriod = startDate > endDate;
    const QString sql =
        QStringLiteral("SELECT g.GoodsID, g.GoodsName, g.UnitID, g.NowAvgPrice, t.BillType, t.isDbOrNlDbOrPd, t.Earlier, "
                       "t.InNumber, t.OutNumber, t.RealNumber FROM ("
                       "SELECT l.GoodsID, l.BillType, l.isDbOrNlDbOrPd, CASE WHEN l.CreateDate < ? THEN 1 ELSE 0 END AS Earlier, "
                       "ROUND(SUM(l.InNumber), 4) AS InNumber, ROUND(SUM(l.OutNumber), 4) AS OutNumber, "
                       "ROUND(SUM(l.RealNumber), 4) AS RealNumber FROM CK_GoodsChangeLog l "
                       "WHERE %1 AND l.CreateDate %2 ? GROUP BY 1, 2, 3, 4) t JOIN CK_Goods g ON g.GoodsID = t.GoodsID "
                       "ORDER BY g.GoodsID, t.BillType, t.isDbOrNlDbOrPd, t.Earlier")
            .arg(filter, emptyPeriod ? QStringLiteral("<") : QStringLiteral("<="));
    QSqlQuery q = db.exec(sql, {startDate, likePrefix(prefix), emptyPeriod ? startDate : endDate});
    QList<MovementRow> rows;
    while (q.next()) {
        const QString goods = q.value(0).toString();
        if (rows.isEmpty() || rows.last().GoodsID.compare(goods, Qt::CaseInsensitive) != 0) {
            MovementRow r;
            r.GoodsID = goods;
            r.GoodsName = q.value(1).toString();
            r.UnitID = q.value(2).toString();
            r.NowAvgPrice = Money::fromVariant(q.value(3));
            rows << r;
        }
        MovementRow &r = rows.last();
        if (q.value(6).toInt() == 1) {
            r.PreNumber += Money::fromVariant(q.value(9));
            continue;
        }
        if (axis == Axis::GoodsType && !isNo(q.value(5).toString()))
            continue;
        const QString kind = q.value(4).toString();
        for (const ColumnSource &c : columnSources()) {
            if (axis == Axis::GoodsType && (c.column == MovementColumn::InDb || c.column == MovementColumn::OutDb))
                continue;
            if (!c.kinds.contains(kind, Qt::CaseInsensitive))
                continue;
            const bool in = qstrcmp(c.figure, "InNumber") == 0;
            r.figures[int(c.column)] += Money::fromVariant(q.value(in ? 7 : 8));
        }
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
