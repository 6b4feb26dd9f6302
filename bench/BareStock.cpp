/*
 * Audits one stock bill with plain QSqlQuery calls for benchmarking; bareAudit wraps
 * bareStockAudit in a single transaction. The audit claims the bill, reads its head and its lines,
 * and locks the goods rows. It then gathers per-warehouse stock deltas and change-log amounts in
 * maps keyed by '|'-joined strings. Last it writes the goods with one UPDATE ... FROM (VALUES ...)
 * and writes the stock and the log with multi-row upserts that add to existing rows, rounding
 * every amount to four places. A transfer (kind "DB") only moves quantity between warehouses; any
 * other kind adds quantity and recomputes the average price.
 */
#include "bench/BareStock.h"
#include "bench/BenchCommon.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <cmath>

namespace lumba::bench {

// Joins n copies with ", ": marks(3, "(?, ?)") gives "(?, ?), (?, ?), (?, ?)", and n of 0 gives an
// empty string.
QString marks(int n, const QString &one)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << one;
    return l.join(QStringLiteral(", "));
}

double rounded4(double v)
{
    // Rounds half away from zero to four places, so 1.23456 becomes 1.2346. Amounts are rounded
    // before binding and again by ROUND in SQL when they are added to a row.
    return std::round(v * 10000.0) / 10000.0;
}

void bareWrites(QSqlDatabase h, const QMap<QString, double> &stock, const QMap<QString, Acc> &log, const QString &date,
                bool zeroIns)
{
    if (!stock.isEmpty()) {
        QVariantList p;
        // Keys are "goods|warehouse". The three values bound per key match the (?, ?, ?) groups,
        // which are built from the same map size.
        for (auto it = stock.cbegin(); it != stock.cend(); ++it) {
            const QStringList k = it.key().split(QLatin1Char('|'));
            p << k.at(0) << k.at(1) << QString::number(rounded4(*it), 'f', 4);
        }
        // An existing goods and warehouse row gets the delta added, so a transfer's negative delta
        // lowers the source warehouse's stock.
        bare(h, QStringLiteral("INSERT INTO CK_GoodsStockByWarehouse (GoodsID, WarehouseID, RealNumber) VALUES %1 "
                               "ON CONFLICT (GoodsID, WarehouseID) DO UPDATE SET RealNumber = "
                               "ROUND(CK_GoodsStockByWarehouse.RealNumber + excluded.RealNumber, 4)")
                    .arg(marks(int(stock.size()), QStringLiteral("(?, ?, ?)"))),
             p);
    }
    if (!log.isEmpty()) {
        QVariantList p;
        for (auto it = log.cbegin(); it != log.cend(); ++it) {
            const QStringList k = it.key().split(QLatin1Char('|'));
            const Acc &a = *it;
            // Log keys are "goods|warehouse|billType|flag", and the date goes in as the fourth
            // column. RealNumber and RealMoney are in minus out: in 5 and out 2 give 3.
            p << k.at(0) << k.at(1) << k.at(2) << date << k.at(3) << rounded4(a.in) << rounded4(a.inMoney) << rounded4(a.out)
              << rounded4(a.outMoney) << rounded4(a.in - a.out) << rounded4(a.inMoney - a.outMoney);
        }
        // With zeroIns, an existing row's In columns are set to 0 instead of being added to. The
        // Out and Real columns always add up.
        const QString ins = zeroIns ? QStringLiteral("InNumber = 0, InMoney = 0")
                                    : QStringLiteral("InNumber = ROUND(CK_GoodsChangeLog.InNumber + excluded.InNumber, 4), "
                                                     "InMoney = ROUND(CK_GoodsChangeLog.InMoney + excluded.InMoney, 4)");
        // An updated row is also marked isTransfer 'n' and isBackup 'n'.
        bare(h, QStringLiteral("INSERT INTO CK_GoodsChangeLog (GoodsID, WarehouseID, BillType, CreateDate, isDbOrNlDbOrPd, "
                               "InNumber, InMoney, OutNumber, OutMoney, RealNumber, RealMoney) VALUES %1 "
                               "ON CONFLICT (GoodsID, WarehouseID, BillType, CreateDate, isDbOrNlDbOrPd) DO UPDATE SET %2, "
                               "OutNumber = ROUND(CK_GoodsChangeLog.OutNumber + excluded.OutNumber, 4), "
                               "OutMoney = ROUND(CK_GoodsChangeLog.OutMoney + excluded.OutMoney, 4), "
                               "RealNumber = ROUND(CK_GoodsChangeLog.RealNumber + excluded.RealNumber, 4), "
                               "RealMoney = ROUND(CK_GoodsChangeLog.RealMoney + excluded.RealMoney, 4), "
                               "isTransfer = 'n', isBackup = 'n'")
                    .arg(marks(int(log.size()), QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")), ins),
             p);
    }
}

QMap<QString, GoodsState> bareLockGoods(QSqlDatabase h, bool pg, const QStringList &ids, bool totals)
{
    QMap<QString, GoodsState> goods;
    QVariantList p(ids.begin(), ids.end());
    // Rows are read in GoodsID order, and on PostgreSQL with FOR UPDATE, so every audit takes its
    // row locks in the same order.
    QSqlQuery q = bare(h, QStringLiteral("SELECT GoodsID, RealNumber, NowAvgPrice FROM CK_Goods WHERE GoodsID IN (%1) "
                                         "ORDER BY GoodsID%2")
                              .arg(marks(int(ids.size())), pg ? QStringLiteral(" FOR UPDATE") : QString()),
                       p);
    // Each goods starts marked unchanged. Goods missing from CK_Goods get no entry here.
    while (q.next())
        goods[q.value(0).toString()] = GoodsState{q.value(1).toDouble(), q.value(2).toDouble(), 0, 0, false};
    // Totals over all warehouses are needed only for the average-price step, which a transfer
    // skips.
    if (totals) {
        QSqlQuery t = bare(h, QStringLiteral("SELECT GoodsID, SUM(RealNumber) FROM CK_GoodsStockByWarehouse "
                                             "WHERE GoodsID IN (%1) GROUP BY GoodsID")
                                  .arg(marks(int(ids.size()))),
                           p);
        while (t.next())
            goods[t.value(0).toString()].total = t.value(1).toDouble();
    }
    return goods;
}

void bareWriteGoods(QSqlDatabase h, bool pg, const QMap<QString, GoodsState> &goods, bool costs)
{
    QVariantList p;
    int n = 0;
    for (auto it = goods.cbegin(); it != goods.cend(); ++it) {
        // Only goods the audit changed are written; if none changed, no statement is sent.
        if (!it->changed)
            continue;
        ++n;
        p << it.key() << rounded4(it->real) << rounded4(it->sum);
        if (costs)
            p << rounded4(it->avg);
    }
    if (!n)
        return;
    // The casts give the untyped VALUES columns a type: on PostgreSQL the id becomes CITEXT,
    // elsewhere TEXT.
    const QString text = pg ? QStringLiteral("CITEXT") : QStringLiteral("TEXT");
    const QString row = costs ? QStringLiteral("(CAST(? AS %1), CAST(? AS NUMERIC), CAST(? AS NUMERIC), CAST(? AS NUMERIC))").arg(text)
                              : QStringLiteral("(CAST(? AS %1), CAST(? AS NUMERIC), CAST(? AS NUMERIC))").arg(text);
    // column1 to column4 are the default names of a VALUES list's columns, so the bound order id,
    // real, sum, average must stay as it is.
    bare(h, QStringLiteral("UPDATE CK_Goods SET RealNumber = v.column2, SumMoney = v.column3%1 FROM (VALUES %2) AS v "
                           "WHERE CK_Goods.GoodsID = v.column1")
                .arg(costs ? QStringLiteral(", NowAvgPrice = v.column4") : QString(), marks(n, row)),
         p);
}

void bareStockAudit(QSqlDatabase h, bool pg, const QString &billId, const QString &kind, const QString &date)
{
    // The claim changes isAudit from 'n' to 'y' in one statement. A bill that is missing, already
    // audited or of another kind affects no row, and the bench stops.
    QSqlQuery claim = bare(h, QStringLiteral("UPDATE CK_GoodsChange SET isAudit = 'y' WHERE BillID = ? AND BillType = ? "
                                             "AND isAudit = 'n'"),
                           {billId, kind});
    if (claim.numRowsAffected() != 1)
        qFatal("bench: bill not claimed");
    QSqlQuery head = bare(h, QStringLiteral("SELECT WarehouseID, InWarehouseID FROM CK_GoodsChange WHERE BillID = ?"), {billId});
    // The claim has already shown that the bill exists, so the head row is read without checking
    // next().
    head.next();
    const QString from = head.value(0).toString(), to = head.value(1).toString();
    QSqlQuery lines = bare(h, QStringLiteral("SELECT GoodsID, RealNumber, Price, AgioRate, TaxRate FROM CK_GoodsChangeDetail "
                                             "WHERE BillID = ? ORDER BY ShowOrder"),
                           {billId});
    struct L
    {
        QString goods;
        double q, p, a, t;
    };
    QList<L> ls;
    QStringList ids;
    while (lines.next()) {
        ls << L{lines.value(0).toString(), lines.value(1).toDouble(), lines.value(2).toDouble(), lines.value(3).toDouble(),
                lines.value(4).toDouble()};
        ids << lines.value(0).toString();
    }
    // A goods that appears on several lines is locked and read once, but each of its lines is
    // still applied.
    ids.removeDuplicates();
    const bool transfer = kind == QLatin1String("DB");
    // A transfer changes no goods totals or prices, so its warehouse totals are not read, and
    // bareWriteGoods later finds nothing changed.
    QMap<QString, GoodsState> goods = bareLockGoods(h, pg, ids, !transfer);
    QMap<QString, double> stock;
    QMap<QString, Acc> log;
    for (const L &l : ls) {
        // Line money is Price × quantity × AgioRate × (1 + TaxRate): 10 × 3 × 0.9 × 1.06 = 28.62.
        const double m = l.p * l.q * l.a * (1 + l.t);
        if (transfer) {
            // The source warehouse loses the quantity and the destination gains it. Both log rows
            // have type DB and flag y, with the same money: out on the source, in on the
            // destination.
            stock[l.goods + QStringLiteral("|") + from] -= l.q;
            stock[l.goods + QStringLiteral("|") + to] += l.q;
            Acc &o = log[l.goods + QStringLiteral("|") + from + QStringLiteral("|DB|y")];
            o.out += l.q;
            o.outMoney += m;
            Acc &i = log[l.goods + QStringLiteral("|") + to + QStringLiteral("|DB|y")];
            i.in += l.q;
            i.inMoney += m;
            continue;
        }
        auto g = goods.find(l.goods);
        if (g != goods.end()) {
            // The new average is (old total × old average + line money) / new total, taken as an
            // absolute value. A total of 10 at 2.0 plus 5 costing 20 gives 40 / 15 = 2.6667. When
            // the new total is 0, the line's price is used instead.
            const double sum = g->total * g->avg + m;
            g->total += l.q;
            g->real = g->total;
            g->sum = sum;
            g->avg = g->real != 0 ? std::fabs(sum / g->real) : l.p;
            g->changed = true;
        }
        // A goods with no CK_Goods row still moves warehouse stock and the log.
        stock[l.goods + QStringLiteral("|") + from] += l.q;
        Acc &a = log[l.goods + QStringLiteral("|") + from + QStringLiteral("|CG|n")];
        a.in += l.q;
        a.inMoney += m;
    }
    // The goods are written before the stock and the log, all inside the caller's transaction.
    bareWriteGoods(h, pg, goods, true);
    bareWrites(h, stock, log, date);
}

void bareAudit(QSqlDatabase h, bool pg, const QString &billId, const QString &kind, const QString &date)
{
    // The commit comes after every write of the audit, so each bill costs one transaction.
    h.transaction();
    bareStockAudit(h, pg, billId, kind, date);
    h.commit();
}

} // namespace lumba::bench
