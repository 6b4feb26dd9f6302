// Stock postings: the audit of a purchase and of a transfer, the sale
// stock-out and the recipe consumption, each against the bare statements
// the same work needs written by hand in one transaction, with a movement
// log of 10,000 and of 1,000,000 rows.
#include "bench/BenchCommon.h"
#include "core/Clock.h"
#include "core/Ids.h"
#include "core/OperatorSession.h"
#include "stock/CkItemToGoodsCleft.h"
#include "stock/StockLedger.h"

#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>
#include <cstdio>

using namespace lumba;
using namespace lumba::bench;
using namespace lumba::stock;

namespace {

const int kGoods = 1000;
const int kRounds = 3;

QString goodsCode(int i)
{
    return QStringLiteral("B%1").arg(i, 4, 10, QLatin1Char('0'));
}

QString marks(int n, const QString &one = QStringLiteral("?"))
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << one;
    return l.join(QStringLiteral(", "));
}

double rounded4(double v)
{
    return std::round(v * 10000.0) / 10000.0;
}

// The goods of line i of a bill of n lines: two thirds distinct, the last
// third repeating goods met before.
int goodsOfLine(int i, int n)
{
    const int distinct = std::max(1, n * 2 / 3);
    return i < distinct ? i : i % distinct;
}

void fillLog(Db &db, int rows)
{
    db.exec(QStringLiteral("DELETE FROM CK_GoodsChangeLog"));
    const QString date = db.isPostgres() ? QStringLiteral("to_char(DATE '2020-01-01' + (x / %1), 'YYYY-MM-DD')").arg(kGoods)
                                         : QStringLiteral("date('2020-01-01', '+' || (x / %1) || ' days')").arg(kGoods);
    const QString goods = db.isPostgres() ? QStringLiteral("'B' || lpad(CAST(x % %1 AS TEXT), 4, '0')").arg(kGoods)
                                          : QStringLiteral("'B' || substr('0000' || (x % %1), -4)").arg(kGoods);
    const QString source = db.isPostgres() ? QStringLiteral("generate_series(0, %1 - 1) AS s(x)").arg(rows)
                                           : QStringLiteral("c");
    const QString with = db.isPostgres() ? QString()
                                         : QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM c "
                                                          "WHERE x < %1 - 1) ")
                                               .arg(rows);
    db.exec(with + QStringLiteral("INSERT INTO CK_GoodsChangeLog (GoodsID, WarehouseID, BillType, CreateDate, InNumber, InMoney, "
                                  "RealNumber, RealMoney, isDbOrNlDbOrPd) SELECT %1, '001', 'CG', %2, 1, 2, 1, 2, 'n' FROM %3")
                       .arg(goods, date, source));
}

QString newBill(Db &db, const QString &kind, int lines, int serial)
{
    const QString id = QStringLiteral("01%1B%2").arg(kind).arg(serial, 6, 10, QLatin1Char('0'));
    db.exec(QStringLiteral("INSERT INTO CK_GoodsChange (BillID, BillType, isAudit, HotelID, WarehouseID, InWarehouseID, isProduce) "
                           "VALUES (?, ?, 'n', '01', '001', '002', 'n')"),
            {id, kind});
    QStringList rows;
    QVariantList params;
    for (int i = 0; i < lines; ++i) {
        rows << QStringLiteral("(?, ?, ?, 2, 3.5, 0.9, 0.17)");
        params << NewGuidKey() << id << goodsCode(goodsOfLine(i, lines));
    }
    db.exec(QStringLiteral("INSERT INTO CK_GoodsChangeDetail (OpLsh, BillID, GoodsID, RealNumber, Price, AgioRate, TaxRate) VALUES ")
                + rows.join(QStringLiteral(", ")),
            params);
    return id;
}

struct Acc
{
    double in = 0, inMoney = 0, out = 0, outMoney = 0;
};

// The warehouse and log writes by hand: one upsert each.
void bareWrites(QSqlDatabase h, const QMap<QString, double> &stock, const QMap<QString, Acc> &log, const QString &date,
                bool zeroIns = false)
{
    if (!stock.isEmpty()) {
        QVariantList p;
        for (auto it = stock.cbegin(); it != stock.cend(); ++it) {
            const QStringList k = it.key().split(QLatin1Char('|'));
            p << k.at(0) << k.at(1) << QString::number(rounded4(*it), 'f', 4);
        }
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
            p << k.at(0) << k.at(1) << k.at(2) << date << k.at(3) << rounded4(a.in) << rounded4(a.inMoney) << rounded4(a.out)
              << rounded4(a.outMoney) << rounded4(a.in - a.out) << rounded4(a.inMoney - a.outMoney);
        }
        const QString ins = zeroIns ? QStringLiteral("InNumber = 0, InMoney = 0")
                                    : QStringLiteral("InNumber = ROUND(CK_GoodsChangeLog.InNumber + excluded.InNumber, 4), "
                                                     "InMoney = ROUND(CK_GoodsChangeLog.InMoney + excluded.InMoney, 4)");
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

struct GoodsState
{
    double real = 0, avg = 0, sum = 0, total = 0;
    bool changed = false;
};

// Locks and reads the goods, and their warehouse sums after the lock.
QMap<QString, GoodsState> bareLockGoods(QSqlDatabase h, bool pg, const QStringList &ids, bool totals)
{
    QMap<QString, GoodsState> goods;
    QVariantList p(ids.begin(), ids.end());
    QSqlQuery q = bare(h, QStringLiteral("SELECT GoodsID, RealNumber, NowAvgPrice FROM CK_Goods WHERE GoodsID IN (%1) "
                                         "ORDER BY GoodsID%2")
                              .arg(marks(int(ids.size())), pg ? QStringLiteral(" FOR UPDATE") : QString()),
                       p);
    while (q.next())
        goods[q.value(0).toString()] = GoodsState{q.value(1).toDouble(), q.value(2).toDouble(), 0, 0, false};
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
        if (!it->changed)
            continue;
        ++n;
        p << it.key() << rounded4(it->real) << rounded4(it->sum);
        if (costs)
            p << rounded4(it->avg);
    }
    if (!n)
        return;
    const QString text = pg ? QStringLiteral("CITEXT") : QStringLiteral("TEXT");
    const QString row = costs ? QStringLiteral("(CAST(? AS %1), CAST(? AS NUMERIC), CAST(? AS NUMERIC), CAST(? AS NUMERIC))").arg(text)
                              : QStringLiteral("(CAST(? AS %1), CAST(? AS NUMERIC), CAST(? AS NUMERIC))").arg(text);
    bare(h, QStringLiteral("UPDATE CK_Goods SET RealNumber = v.column2, SumMoney = v.column3%1 FROM (VALUES %2) AS v "
                           "WHERE CK_Goods.GoodsID = v.column1")
                .arg(costs ? QStringLiteral(", NowAvgPrice = v.column4") : QString(), marks(n, row)),
         p);
}

// The audit of a purchase or a transfer written by hand.
void bareAudit(QSqlDatabase h, bool pg, const QString &billId, const QString &kind, const QString &date)
{
    h.transaction();
    QSqlQuery claim = bare(h, QStringLiteral("UPDATE CK_GoodsChange SET isAudit = 'y' WHERE BillID = ? AND BillType = ? "
                                             "AND isAudit = 'n'"),
                           {billId, kind});
    if (claim.numRowsAffected() != 1)
        qFatal("bench: bill not claimed");
    QSqlQuery head = bare(h, QStringLiteral("SELECT WarehouseID, InWarehouseID FROM CK_GoodsChange WHERE BillID = ?"), {billId});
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
    ids.removeDuplicates();
    const bool transfer = kind == QLatin1String("DB");
    QMap<QString, GoodsState> goods = bareLockGoods(h, pg, ids, !transfer);
    QMap<QString, double> stock;
    QMap<QString, Acc> log;
    for (const L &l : ls) {
        const double m = l.p * l.q * l.a * (1 + l.t);
        if (transfer) {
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
            const double sum = g->total * g->avg + m;
            g->total += l.q;
            g->real = g->total;
            g->sum = sum;
            g->avg = g->real != 0 ? std::fabs(sum / g->real) : l.p;
            g->changed = true;
        }
        stock[l.goods + QStringLiteral("|") + from] += l.q;
        Acc &a = log[l.goods + QStringLiteral("|") + from + QStringLiteral("|CG|n")];
        a.in += l.q;
        a.inMoney += m;
    }
    bareWriteGoods(h, pg, goods, true);
    bareWrites(h, stock, log, date);
    h.commit();
}

// One stock-out by hand: the goods' total and value, its warehouse row and
// its log row of the kind.
void bareTakeOut(QMap<QString, GoodsState> &goods, QMap<QString, double> &stock, QMap<QString, Acc> &log,
                 const QString &goodsId, const QString &warehouse, const QString &kind, double q, double m)
{
    auto g = goods.find(goodsId);
    if (g != goods.end()) {
        g->real -= q;
        g->sum = g->real * g->avg;
        g->changed = true;
    }
    stock[goodsId + QLatin1Char('|') + warehouse] -= q;
    Acc &a = log[goodsId + QLatin1Char('|') + warehouse + QLatin1Char('|') + kind + QStringLiteral("|n")];
    a.out += q;
    a.outMoney += m;
}

void bareSale(QSqlDatabase h, bool pg, const QList<SaleStockLine> &lines, const QString &date)
{
    h.transaction();
    QStringList ids;
    for (const SaleStockLine &l : lines)
        ids << l.goodsId;
    ids.removeDuplicates();
    QMap<QString, GoodsState> goods = bareLockGoods(h, pg, ids, false);
    QMap<QString, double> stock;
    QMap<QString, Acc> log;
    for (const SaleStockLine &l : lines) {
        const double q = l.quantity.toDouble();
        bareTakeOut(goods, stock, log, l.goodsId, l.warehouseId, QStringLiteral("BTXS"), q,
                    q * l.price.toDouble() * l.agioRate.toDouble());
    }
    bareWriteGoods(h, pg, goods, false);
    bareWrites(h, stock, log, date);
    h.commit();
}

// The recipe consumption by hand: claim, one recipe read, lock, writes.
void bareSplit(QSqlDatabase h, bool pg, const QString &date)
{
    h.transaction();
    QSqlQuery claim = bare(h, QStringLiteral("UPDATE CY_BuyDish SET isCpbAudit = 'y' WHERE isCanCleft = 'y' AND isCancel = 'n' "
                                             "AND isCheckOut = 'y' AND isCpbAudit = 'n' AND CheckoutDate <= ? "
                                             "RETURNING DishSN, DishTypeFlag, Number, ProducePartID"),
                           {date});
    struct L
    {
        QString item, kind, warehouse;
        double number;
    };
    QList<L> lines;
    QStringList items;
    while (claim.next()) {
        lines << L{claim.value(0).toString(), claim.value(1).toString(), claim.value(3).toString(), claim.value(2).toDouble()};
        items << claim.value(0).toString();
    }
    items.removeDuplicates();
    struct R
    {
        QString goods;
        double perUnit;
    };
    QHash<QString, QList<R>> recipes;
    QStringList ids;
    if (!items.isEmpty()) {
        QSqlQuery r = bare(h, QStringLiteral("SELECT A.ItemID, A.ItemTypeFlag, C.GoodsID, A.MatchNum, C.WasteRate, B.TransformNumber "
                                             "FROM CY_DishDatum A JOIN Sys_UnitTransform B ON B.KeyID = A.KeyID "
                                             "JOIN CK_Goods C ON C.GoodsID = A.GoodsID WHERE A.ItemID IN (%1)")
                                  .arg(marks(int(items.size()))),
                           QVariantList(items.begin(), items.end()));
        while (r.next()) {
            recipes[r.value(0).toString() + QLatin1Char('|') + r.value(1).toString()]
                << R{r.value(2).toString(), r.value(3).toDouble() / ((1 - r.value(4).toDouble()) * r.value(5).toDouble())};
            ids << r.value(2).toString();
        }
    }
    ids.removeDuplicates();
    QMap<QString, GoodsState> goods = ids.isEmpty() ? QMap<QString, GoodsState>() : bareLockGoods(h, pg, ids, false);
    QMap<QString, double> stock;
    QMap<QString, Acc> log;
    for (const L &l : lines) {
        for (const R &r : recipes.value(l.item + QLatin1Char('|') + l.kind)) {
            const double q = l.number * r.perUnit;
            bareTakeOut(goods, stock, log, r.goods, l.warehouse, QStringLiteral("CPBHS"), q, q * goods.value(r.goods).avg);
        }
    }
    bareWriteGoods(h, pg, goods, false);
    bareWrites(h, stock, log, date, true);
    h.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("Stock postings against the same work in bare statements (best of %d)\n", kRounds);
    for (DbDriver driver : benchDrivers()) {
        auto t = freshDb(driver);
        auto dbp = t->connect();
        Db &db = *dbp;
        applySchemas(db, test::TestDb::storeSchemas());
        const bool pg = db.isPostgres();
        BareConnection bc(t->params());
        QSqlDatabase h = bc.db();
        OperatorSession session;
        FixedClock clock(QDateTime(QDate(2026, 1, 5), QTime(10, 0)));
        StockLedger ledger(db, session, clock);
        TCkItemToGoodsCleft cleft(db, session, clock);
        const QString today = clock.today().toString(QStringLiteral("yyyy-MM-dd"));

        for (int i = 0; i < kGoods; i += 500) {
            QStringList rows;
            QVariantList p;
            for (int k = i; k < std::min(kGoods, i + 500); ++k) {
                rows << QStringLiteral("(?, 'x', 100, 2, 200, 0)");
                p << goodsCode(k);
            }
            db.exec(QStringLiteral("INSERT INTO CK_Goods (GoodsID, GoodsName, RealNumber, NowAvgPrice, SumMoney, WasteRate) VALUES ")
                        + rows.join(QStringLiteral(", ")),
                    p);
            QStringList stockRows;
            QVariantList sp;
            for (int k = i; k < std::min(kGoods, i + 500); ++k) {
                stockRows << QStringLiteral("(?, '001', 60)") << QStringLiteral("(?, '002', 40)");
                sp << goodsCode(k) << goodsCode(k);
            }
            db.exec(QStringLiteral("INSERT INTO CK_GoodsStockByWarehouse (GoodsID, WarehouseID, RealNumber) VALUES ")
                        + stockRows.join(QStringLiteral(", ")),
                    sp);
        }
        db.exec(QStringLiteral("INSERT INTO Sys_UnitTransform (KeyID, TransformNumber) VALUES ('ML', 500)"));
        for (int k = 0; k < 3; ++k)
            db.exec(QStringLiteral("INSERT INTO CY_DishDatum (OpLsh, ItemID, ItemTypeFlag, GoodsID, KeyID, MatchNum) "
                                   "VALUES (?, ?, 'NOR', ?, 'ML', 30)"),
                    {NewGuidKey(), QStringLiteral("I%1").arg(k % 2), goodsCode(k)});

        int serial = 0;
        for (int logRows : {10000, 1000000}) {
            fillLog(db, logRows);
            note(QStringLiteral("%1: movement log of %2 rows").arg(driverName(driver)).arg(logRows));
            for (int size : {10, 100, 1000}) {
                for (const QString &kind : {QStringLiteral("CG"), QStringLiteral("DB")}) {
                    QStringList mine, theirs;
                    for (int r = 0; r < kRounds; ++r) {
                        mine << newBill(db, kind, size, ++serial);
                        theirs << newBill(db, kind, size, ++serial);
                    }
                    int a = 0, b = 0;
                    qint64 statements = 0;
                    const Pair p = measurePair(
                        kRounds,
                        [&] {
                            const qint64 n = db.statementCount();
                            const StockBillHeader head{mine.at(a++), kind};
                            const PostingResult r = kind == QLatin1String("DB") ? ledger.AuditTransferBill(head)
                                                                                : ledger.AuditStockBill(head, StockDirection::In);
                            if (!r.done())
                                qFatal("bench: audit refused");
                            statements = db.statementCount() - n;
                        },
                        [&] { bareAudit(h, pg, theirs.at(b++), kind, today); });
                    report(QStringLiteral("audit %1, %2 lines").arg(kind == QLatin1String("CG") ? QStringLiteral("purchase")
                                                                                               : QStringLiteral("transfer"))
                               .arg(size),
                           driver, p, 1.5, QStringLiteral("%1 statements").arg(statements));
                }
                QList<SaleStockLine> lines;
                for (int i = 0; i < size; ++i)
                    lines << SaleStockLine{goodsCode(goodsOfLine(i, size)), i % 2 ? QStringLiteral("001") : QStringLiteral("002"),
                                           Money::fromYuan(1), Money::fromRaw(125000), Money::fromRaw(9000)};
                qint64 statements = 0;
                const Pair p = measurePair(
                    kRounds,
                    [&] {
                        const qint64 n = db.statementCount();
                        if (!ledger.saleStockOut(lines, today).done())
                            qFatal("bench: sale refused");
                        statements = db.statementCount() - n;
                    },
                    [&] { bareSale(h, pg, lines, today); });
                report(QStringLiteral("sale stock-out, %1 lines").arg(size), driver, p, 1.5,
                       QStringLiteral("%1 statements").arg(statements));
            }
        }

        // Recipe consumption: each run finds the lines of its own day.
        int day = 0;
        for (int size : {100, 1000, 10000}) {
            QList<QString> dates;
            for (int r = 0; r < 2 * kRounds; ++r) {
                const QString date = QDate(2026, 2, 1).addDays(day++).toString(QStringLiteral("yyyy-MM-dd"));
                dates << date;
                for (int from = 0; from < size; from += 500) {
                    QStringList rows;
                    QVariantList p;
                    for (int i = from; i < std::min(size, from + 500); ++i) {
                        rows << QStringLiteral("(?, 'K', ?, 'NOR', 1, ?, ?, 'y', 'n', 'y', 'n')");
                        p << NewGuidKey() << QStringLiteral("I%1").arg(i % 3) << (i % 2 ? QStringLiteral("001") : QStringLiteral("002"))
                          << date;
                    }
                    db.exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, DishSN, DishTypeFlag, Number, ProducePartID, "
                                           "CheckoutDate, isCanCleft, isCancel, isCheckOut, isCpbAudit) VALUES ")
                                + rows.join(QStringLiteral(", ")),
                            p);
                }
            }
            // measurePair runs the baseline first in every round.
            int round = 0;
            qint64 statements = 0;
            const Pair p = measurePair(
                kRounds,
                [&] {
                    const qint64 n = db.statementCount();
                    if (!cleft.SplitItemsToGoods(dates.at(2 * round + 1)).done())
                        qFatal("bench: consumption failed");
                    statements = db.statementCount() - n;
                    ++round;
                },
                [&] { bareSplit(h, pg, dates.at(2 * round)); });
            report(QStringLiteral("SplitItemsToGoods, %1 lines").arg(size), driver, p, 1.5,
                   QStringLiteral("%1 statements").arg(statements));
        }
    }
    return exitCode();
}
