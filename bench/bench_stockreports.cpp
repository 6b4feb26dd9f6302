// The stock views and reports on a year of movements: about 1,000,000 log
// rows over 2,000 goods and 20 warehouses, 40,000 stock rows and 60,000
// bill lines. Each report runs against its very statements on a bare
// connection (goal: at most 1.5 times), and its statement count must not
// grow with the period (a month, a year) or the goods (200, 2,000).
#include "bench/BenchCommon.h"
#include "core/Clock.h"
#include "core/Ids.h"
#include "core/OperatorSession.h"
#include "core/Schema.h"
#include "stock/CkItemToGoodsCleft.h"
#include "stock/MovementSummary.h"
#include "stock/StockQuery.h"
#include "stock/StockViews.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <cstdio>

using namespace lumba;
using namespace lumba::bench;
using namespace lumba::stock;

namespace {

// With kWarehouses this gives the 40,000 stock rows, one per goods and warehouse.
const int kGoods = 2000;
const int kWarehouses = 20;
// The log size, 25 rows for each of the 40,000 goods and warehouse pairs.
const int kLogRows = 1000000;
const int kRounds = 3;

// A series 0 .. n-1 as rows of x, in the dialect's words.
QString series(Db &db, int n, QString *with)
{
    if (db.isPostgres()) {
        *with = QString();
        return QStringLiteral("generate_series(0, %1) AS s(x)").arg(n - 1);
    }
    *with = QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM c WHERE x < %1) ").arg(n - 1);
    return QStringLiteral("c");
}

QString padded(Db &db, const QString &prefix, const QString &expr, int width)
{
    // padded(db, "G", "x", 4) with x = 12 gives 'G0012'. SQLite takes the last width characters of
    // seven zeros joined to the value, and an empty prefix gives plain codes such as '001'.
    return db.isPostgres() ? QStringLiteral("'%1' || lpad(CAST(%2 AS TEXT), %3, '0')").arg(prefix, expr).arg(width)
                           : QStringLiteral("'%1' || substr('0000000' || (%2), -%3)").arg(prefix, expr).arg(width);
}

QString dayOf(Db &db, const QString &expr)
{
    // Offset 0 is 2024-01-01 and offset 365 is 2024-12-31, since 2024 has 366 days.
    return db.isPostgres() ? QStringLiteral("to_char(DATE '2024-01-01' + (%1), 'YYYY-MM-DD')").arg(expr)
                           : QStringLiteral("date('2024-01-01', '+' || (%1) || ' days')").arg(expr);
}

// Goods: the first 200 of type 00010001, the others of 0001.
void fillData(Db &db)
{
    QString with;
    QString from = series(db, kGoods, &with);
    // Goods G0000 to G1999; the labels of the goods summaries below count 200 goods for 00010001
    // and 2,000 for 0001.
    db.exec(with + QStringLiteral("INSERT INTO CK_Goods (GoodsID, GoodsName, GoodsTypeID, UnitID, NowAvgPrice, HighNumber, LowerNumber) "
                                  "SELECT %1, %1, CASE WHEN x < 200 THEN '00010001' ELSE '0001' END, '个', 2.5, 500, 100 FROM %2")
                       .arg(padded(db, QStringLiteral("G"), QStringLiteral("x"), 4), from));
    db.exec(QStringLiteral("INSERT INTO CK_GoodsType (GoodsTypeID, GoodsTypeName) VALUES ('0001', '物料'), ('00010001', '酒水')"));
    db.exec(QStringLiteral("INSERT INTO HR_Corp (HotelID, HotelName) VALUES ('01', '本店')"));
    from = series(db, kWarehouses, &with);
    db.exec(with + QStringLiteral("INSERT INTO CK_Warehouse (WarehouseID, WarehouseName, HotelID) SELECT %1, %1, '01' FROM %2")
                       .arg(padded(db, QString(), QStringLiteral("x + 1"), 3), from));
    from = series(db, kGoods * kWarehouses, &with);
    // Goods x % 2000 and warehouse x / 2000 + 1 give each pair once. RealNumber runs from -50 to
    // 649, so stock falls on both sides of the goods' limits of 100 and 500.
    db.exec(with + QStringLiteral("INSERT INTO CK_GoodsStockByWarehouse (GoodsID, WarehouseID, RealNumber) "
                                  "SELECT %1, %2, (x % 700) - 50 FROM %3")
                       .arg(padded(db, QStringLiteral("G"), QStringLiteral("x % 2000"), 4),
                            padded(db, QString(), QStringLiteral("x / 2000 + 1"), 3), from));
    // The log: each goods and warehouse 25 rows over the year, of eight kinds.
    const QString kinds = QStringLiteral("CASE (x / 40000) % 8 WHEN 0 THEN 'CG' WHEN 1 THEN 'BTXS' WHEN 2 THEN 'NL' WHEN 3 THEN 'DB' "
                                         "WHEN 4 THEN 'PD' WHEN 5 THEN 'CPBHS' WHEN 6 THEN 'TL' ELSE 'BS' END");
    // The kind changes every 40,000 rows and the 25 blocks cycle through the eight kinds. Only DB
    // rows carry the flag 'y'.
    from = series(db, kLogRows, &with);
    // Block b lies on days 14b to 14b + 12. For example, x = 500,000 is block 12 with remainder 7,
    // which gives day 175, 2024-06-24. Each block covers every goods and warehouse once.
    db.exec(with + QStringLiteral("INSERT INTO CK_GoodsChangeLog (GoodsID, WarehouseID, BillType, CreateDate, InNumber, OutNumber, "
                                  "RealNumber, InMoney, OutMoney, RealMoney, isDbOrNlDbOrPd) "
                                  "SELECT %1, %2, %3, %4, 2, 1, 1, 5, 2.5, 2.5, CASE WHEN (x / 40000) % 8 = 3 THEN 'y' ELSE 'n' END "
                                  "FROM %5")
                       .arg(padded(db, QStringLiteral("G"), QStringLiteral("x % 2000"), 4),
                            padded(db, QString(), QStringLiteral("(x / 2000) % 20 + 1"), 3), kinds,
                            dayOf(db, QStringLiteral("(x / 40000) * 14 + (x % 13)")), from));
    // Bills: 6,000 audited purchases and returns of ten lines over the year.
    from = series(db, 6000, &with);
    // Bills B000000 to B005999; every tenth is a 'CT' return, with dates over the year and 40
    // providers.
    db.exec(with + QStringLiteral("INSERT INTO CK_GoodsChange (BillID, BillType, BillMemo, CreateDate, isAudit, ProviderID, ProviderName) "
                                  "SELECT %1, CASE WHEN x % 10 = 0 THEN 'CT' ELSE 'CG' END, '采购单', %2, 'y', %3, %3 FROM %4")
                       .arg(padded(db, QStringLiteral("B"), QStringLiteral("x"), 6), dayOf(db, QStringLiteral("x % 365")),
                            padded(db, QStringLiteral("P"), QStringLiteral("x % 40"), 3), from));
    // Ten lines per bill (bill x / 10), with goods (x * 7) % 2000.
    from = series(db, 60000, &with);
    db.exec(with + QStringLiteral("INSERT INTO CK_GoodsChangeDetail (OpLsh, BillID, GoodsID, GoodsName, GoodsTypeID, UnitID, "
                                  "RealNumber, Price, AgioRate, TaxRate) SELECT %1, %2, %3, %3, '0001', '个', 2, 3.5, 0.9, 0.17 FROM %4")
                       .arg(padded(db, QStringLiteral("L"), QStringLiteral("x"), 7),
                            padded(db, QStringLiteral("B"), QStringLiteral("x / 10"), 6),
                            padded(db, QStringLiteral("G"), QStringLiteral("(x * 7) % 2000"), 4), from));
    // Statistics are refreshed after the bulk load so both sides are planned on the same figures.
    db.exec(db.isPostgres() ? QStringLiteral("ANALYZE") : QStringLiteral("ANALYZE"));
}

// Runs the report, noting its statements with their values, so that the
// baseline runs the very same ones on the bare connection.
struct Recorded
{
    // Statements in the order the report issued them, each with its bound values.
    QList<QPair<QString, QVariantList>> statements;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("Stock views and reports against their statements on a bare connection (best of %d)\n", kRounds);
    for (DbDriver driver : benchDrivers()) {
        const StoreBench store(driver);
        Db &db = store.db();
        fillData(db);
        QSqlDatabase h = store.bare();
        note(QStringLiteral("%1: %2 log rows, %3 goods, %4 warehouses").arg(driverName(driver)).arg(kLogRows).arg(kGoods).arg(kWarehouses));

        // One run records the statements and counts them; the pair then times the report against a
        // replay of those statements on the bare connection, with every row read. The count it
        // returns feeds the goal checks.
        const auto measure = [&](const QString &what, const std::function<void()> &report) {
            Recorded rec;
            db.setStatementObserver([&rec](const QString &sql, const QVariantList &params) { rec.statements << qMakePair(sql, params); });
            const qint64 before = db.statementCount();
            report();
            const qint64 statements = db.statementCount() - before;
            // The observer is cleared before timing; otherwise the timed runs would keep appending
            // to rec while the replay loops over it.
            db.setStatementObserver({});
            const Pair p = measurePair(kRounds, report, [&] {
                for (const auto &s : rec.statements)
                    readAllRows(h, s.first, s.second);
            });
            ::lumba::bench::report(what, driver, p, 1.5, QStringLiteral("%1 statements").arg(statements));
            return statements;
        };

        const qint64 month = measure(QStringLiteral("warehouse summary, one month"), [&] {
            warehouseMovements(db, QStringLiteral("001"), QStringLiteral("2024-06-01"), QStringLiteral("2024-06-30"));
        });
        const qint64 year = measure(QStringLiteral("warehouse summary, the year"), [&] {
            warehouseMovements(db, QStringLiteral("0"), QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
        });
        // The goal holds only when the month and the year cost the same number of statements.
        noteGoal(QStringLiteral("warehouse summary: %1 statements for a month, %2 for the year").arg(month).arg(year), month == year);
        const qint64 few = measure(QStringLiteral("goods summary, one month, 200 goods"), [&] {
            goodsMovements(db, QStringLiteral("00010001"), QStringLiteral("2024-06-01"), QStringLiteral("2024-06-30"));
        });
        const qint64 many = measure(QStringLiteral("goods summary, the year, 2,000 goods"), [&] {
            goodsMovements(db, QStringLiteral("0001"), QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
        });
        noteGoal(QStringLiteral("goods summary: %1 statements for 200 goods and a month, %2 for 2,000 goods and the year")
                     .arg(few)
                     .arg(many),
                 few == many);
        measure(QStringLiteral("goods view list, 2,000 goods"),
                [&] { goodsStockOfType(db, QStringLiteral("01"), QStringLiteral("0001")); });
        measure(QStringLiteral("stock alerts"), [&] { stockAlerts(db); });
        StockQueryFilters year2024;
        year2024.startDate = QStringLiteral("2024-01-01");
        year2024.endDate = QStringLiteral("2024-12-31");
        measure(QStringLiteral("supplier purchase summary, the year"),
                [&] { runStockSummary(db, buildStockQuery(StockQueryKind::GoodsByProvider, year2024)); });

        // Opening the goods view: the cost warehouse, the consumption of
        // 1,000 waiting lines (the stock ledger's own work, measured in
        // bench_stockpost) and the list.
        db.exec(QStringLiteral("INSERT INTO Sys_UnitTransform (KeyID, TransformNumber) VALUES ('ML', 500)"));
        for (int k = 0; k < 3; ++k)
            db.exec(QStringLiteral("INSERT INTO CY_DishDatum (OpLsh, ItemID, ItemTypeFlag, GoodsID, KeyID, MatchNum) "
                                   "VALUES (?, ?, 'NOR', ?, 'ML', 30)"),
                    {NewGuidKey(), QStringLiteral("I%1").arg(k % 2), QStringLiteral("G%1").arg(k, 4, 10, QLatin1Char('0'))});
        // 1,000 waiting lines, all in warehouse 001 on 2024-12-30, with items rotating I0, I1, I2
        // so that one item in three has no recipe.
        for (int from = 0; from < 1000; from += 500) {
            QStringList rows;
            QVariantList p;
            for (int i = from; i < from + 500; ++i) {
                rows << QStringLiteral("(?, 'K', ?, 'NOR', 1, '001', '2024-12-30', 'y', 'n', 'y', 'n')");
                p << NewGuidKey() << QStringLiteral("I%1").arg(i % 3);
            }
            db.exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, DishSN, DishTypeFlag, Number, ProducePartID, "
                                   "CheckoutDate, isCanCleft, isCancel, isCheckOut, isCpbAudit) VALUES ")
                        + rows.join(QStringLiteral(", ")),
                    p);
        }
        OperatorSession session;
        FixedClock clock(QDateTime(QDate(2024, 12, 31), QTime(10, 0)));
        TCkItemToGoodsCleft cleft(db, session, clock);
        // This run is timed alone, with no bare counterpart; the note gives its time and how many
        // statements it added.
        const qint64 n = db.statementCount();
        const double ms = timeMs([&] {
            cleft.EnsureCostWarehouse();
            cleft.SplitItemsToGoods(QStringLiteral("2024-12-31"));
            goodsStockOfType(db, QStringLiteral("01"), QStringLiteral("0001"));
        });
        note(QStringLiteral("%1: goods view opened with 1,000 waiting lines consumed: %2 ms, %3 statements")
                 .arg(driverName(driver))
                 .arg(ms, 0, 'f', 1)
                 .arg(db.statementCount() - n));
    }
    return exitCode();
}
