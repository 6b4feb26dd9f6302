#pragma once

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace lumba::bench {

// Stock postings written by hand on a bare connection, the baselines of
// the stock benchmarks.

// "?, ?, ?": n marks (or n copies of `one`) joined by commas.
QString marks(int n, const QString &one = QStringLiteral("?"));
double rounded4(double v);

// What a posting adds to one row of the daily movement log.
struct Acc
{
    double in = 0, inMoney = 0, out = 0, outMoney = 0;
};

// A goods item as the posting reads it (locked) and writes it back.
struct GoodsState
{
    double real = 0, avg = 0, sum = 0, total = 0;
    bool changed = false;
};

// The warehouse and log writes by hand: one upsert each. Keys: stock
// "goods|warehouse", log "goods|warehouse|kind|flag".
void bareWrites(QSqlDatabase h, const QMap<QString, double> &stock, const QMap<QString, Acc> &log, const QString &date,
                bool zeroIns = false);
// Locks and reads the goods, and their warehouse sums after the lock.
QMap<QString, GoodsState> bareLockGoods(QSqlDatabase h, bool pg, const QStringList &ids, bool totals);
// The goods changed, in one statement; with costs their average too.
void bareWriteGoods(QSqlDatabase h, bool pg, const QMap<QString, GoodsState> &goods, bool costs);

// The stock part of a purchase's (CG) or transfer's (DB) audit by hand, in
// the caller's transaction: the claim, the bill read, the goods locked and
// written, the warehouse and log rows.
void bareStockAudit(QSqlDatabase h, bool pg, const QString &billId, const QString &kind, const QString &date);
// The same in a transaction of its own.
void bareAudit(QSqlDatabase h, bool pg, const QString &billId, const QString &kind, const QString &date);

} // namespace lumba::bench
