// Stock postings: the audit of a purchase and of a transfer, the sale
// stock-out and the recipe consumption, each against the bare statements
// the same work needs written by hand in one transaction, with a movement
// log of 10,000 and of 1,000,000 rows.
#include "bench/BareStock.h"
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

// Number of goods seeded per driver. fillLog spreads log rows over these codes by x % kGoods and
// moves the date on one day per kGoods rows, so 10,000 rows cover 10 days with each goods once a
// day.
const int kGoods = 1000;
// Rounds per measured pair. Each round uses up one fresh bill per side, so kRounds bills are made
// per side for every size and kind, and 2 * kRounds recipe dates per size.
const int kRounds = 3;

QString goodsCode(int i)
{
    // Zero-pads to four digits, so goodsCode(7) gives "B0007". This matches the padding fillLog
    // builds in SQL, so log rows name the same goods.
    return QStringLiteral("B%1").arg(i, 4, 10, QLatin1Char('0'));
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
    // Clears the log first so the 1,000,000-row pass does not also carry the 10,000 rows of the
    // pass before.
    db.exec(QStringLiteral("DELETE FROM CK_GoodsChangeLog"));
    // Day offset x / kGoods from 2020-01-01, as YYYY-MM-DD text on both dialects. Row 2,500 falls
    // on 2020-01-03.
    const QString date = db.isPostgres() ? QStringLiteral("to_char(DATE '2020-01-01' + (x / %1), 'YYYY-MM-DD')").arg(kGoods)
                                         : QStringLiteral("date('2020-01-01', '+' || (x / %1) || ' days')").arg(kGoods);
    // Builds the same codes as goodsCode. On SQLite, '0000' || 7 gives '00007', and its last four
    // characters give 'B0007'.
    const QString goods = db.isPostgres() ? QStringLiteral("'B' || lpad(CAST(x % %1 AS TEXT), 4, '0')").arg(kGoods)
                                          : QStringLiteral("'B' || substr('0000' || (x % %1), -4)").arg(kGoods);
    // On SQLite the source is the recursive CTE c, declared in the prefix below; on PostgreSQL the
    // prefix is empty.
    const QString source = db.isPostgres() ? QStringLiteral("generate_series(0, %1 - 1) AS s(x)").arg(rows)
                                           : QStringLiteral("c");
    // The recursion stops once x reaches rows - 1, so c yields exactly rows values, 0 through rows
    // - 1.
    const QString with = db.isPostgres() ? QString()
                                         : QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM c "
                                                          "WHERE x < %1 - 1) ")
                                               .arg(rows);
    // The WITH clause is put before INSERT because SQLite takes the CTE ahead of the INSERT. Every
    // row is a 'CG' movement of 1 unit worth 2 into warehouse 001.
    db.exec(with + QStringLiteral("INSERT INTO CK_GoodsChangeLog (GoodsID, WarehouseID, BillType, CreateDate, InNumber, InMoney, "
                                  "RealNumber, RealMoney, isDbOrNlDbOrPd) SELECT %1, '001', 'CG', %2, 1, 2, 1, 2, 'n' FROM %3")
                       .arg(goods, date, source));
}

QString newBill(Db &db, const QString &kind, int lines, int serial)
{
    // The id is "01", the kind, "B" and a six-digit serial, so kind CG with serial 12 gives
    // "01CGB000012". The shared serial keeps ids unique.
    const QString id = QStringLiteral("01%1B%2").arg(kind).arg(serial, 6, 10, QLatin1Char('0'));
    // The header is inserted unaudited ('n'), which is what both audit paths take as input.
    db.exec(QStringLiteral("INSERT INTO CK_GoodsChange (BillID, BillType, isAudit, HotelID, WarehouseID, InWarehouseID, isProduce) "
                           "VALUES (?, ?, 'n', '01', '001', '002', 'n')"),
            {id, kind});
    QStringList rows;
    QVariantList params;
    for (int i = 0; i < lines; ++i) {
        rows << QStringLiteral("(?, ?, ?, 2, 3.5, 0.9, 0.17)");
        // Each line gets a fresh key, and goods come from goodsOfLine, so the last third of a bill
        // repeats goods already on it.
        params << NewGuidKey() << id << goodsCode(goodsOfLine(i, lines));
    }
    // All lines go in one statement; every line is 2 units at 3.5 with rate 0.9 and tax 0.17.
    db.exec(QStringLiteral("INSERT INTO CK_GoodsChangeDetail (OpLsh, BillID, GoodsID, RealNumber, Price, AgioRate, TaxRate) VALUES ")
                + rows.join(QStringLiteral(", ")),
            params);
    return id;
}

// One stock-out by hand: the goods' total and value, its warehouse row and
// its log row of the kind.
void bareTakeOut(QMap<QString, GoodsState> &goods, QMap<QString, double> &stock, QMap<QString, Acc> &log,
                 const QString &goodsId, const QString &warehouse, const QString &kind, double q, double m)
{
    // Goods missing from the locked map skip only the total update; the warehouse and log sums
    // still change.
    auto g = goods.find(goodsId);
    if (g != goods.end()) {
        g->real -= q;
        // The value is recomputed as remaining quantity times average. With real 100 and avg 2,
        // taking 3 leaves real 97 and sum 194.
        g->sum = g->real * g->avg;
        g->changed = true;
    }
    // Stock deltas are keyed by "goods|warehouse", and operator[] starts a new key at 0, so
    // repeated lines add into one entry.
    stock[goodsId + QLatin1Char('|') + warehouse] -= q;
    // The log key joins goods, warehouse, kind and the flag "n" with '|'. Lines sharing all four
    // add into one Acc.
    Acc &a = log[goodsId + QLatin1Char('|') + warehouse + QLatin1Char('|') + kind + QStringLiteral("|n")];
    a.out += q;
    a.outMoney += m;
}

// Hand-written counterpart of saleStockOut in one transaction: lock each goods once, apply every
// line in memory, then write once. Money is quantity times price times agioRate.
void bareSale(QSqlDatabase h, bool pg, const QList<SaleStockLine> &lines, const QString &date)
{
    h.transaction();
    QStringList ids;
    for (const SaleStockLine &l : lines)
        ids << l.goodsId;
    // Duplicates are dropped so goods repeated across lines are locked once.
    ids.removeDuplicates();
    QMap<QString, GoodsState> goods = bareLockGoods(h, pg, ids, false);
    QMap<QString, double> stock;
    QMap<QString, Acc> log;
    for (const SaleStockLine &l : lines) {
        const double q = l.quantity.toDouble();
        bareTakeOut(goods, stock, log, l.goodsId, l.warehouseId, QStringLiteral("BTXS"), q,
                    q * l.price.toDouble() * l.agioRate.toDouble());
    }
    // Goods totals are written only after every line is applied, so each goods is written once per
    // sale.
    bareWriteGoods(h, pg, goods, false);
    bareWrites(h, stock, log, date);
    h.commit();
}

// The recipe consumption by hand: claim, one recipe read, lock, writes.
void bareSplit(QSqlDatabase h, bool pg, const QString &date)
{
    h.transaction();
    // One UPDATE with RETURNING marks the lines and hands them back in the same statement. Because
    // of CheckoutDate <= ?, a later date also claims any earlier lines still unclaimed.
    QSqlQuery claim = bare(h, QStringLiteral("UPDATE CY_BuyDish SET isCpbAudit = 'y' WHERE isCanCleft = 'y' AND isCancel = 'n' "
                                             "AND isCheckOut = 'y' AND isCpbAudit = 'n' AND CheckoutDate <= ? "
                                             "RETURNING DishSN, DishTypeFlag, Number, ProducePartID"),
                           {date});
    // One claimed line. The RETURNING order is DishSN, DishTypeFlag, Number, ProducePartID, so the
    // warehouse is value(3) and the number value(2).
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
    // Duplicates are dropped so the IN list names each item once.
    items.removeDuplicates();
    // One recipe component: the goods and how much of it one unit of the item uses.
    struct R
    {
        QString goods;
        double perUnit;
    };
    QHash<QString, QList<R>> recipes;
    QStringList ids;
    // With nothing claimed there is no recipe to read and no IN list to build.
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
    // The lock is skipped when no recipe goods were found.
    QMap<QString, GoodsState> goods = ids.isEmpty() ? QMap<QString, GoodsState>() : bareLockGoods(h, pg, ids, false);
    QMap<QString, double> stock;
    QMap<QString, Acc> log;
    for (const L &l : lines) {
        // An item with no recipe rows (I2 here) gets an empty list from value() and consumes
        // nothing.
        for (const R &r : recipes.value(l.item + QLatin1Char('|') + l.kind)) {
            const double q = l.number * r.perUnit;
            // Quantity is the line number times perUnit, valued at the goods' average. One dish of
            // I0 takes 0.06 of B0000, valued at 0.12 with average 2.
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
        const StoreBench store(driver);
        Db &db = store.db();
        const bool pg = db.isPostgres();
        QSqlDatabase h = store.bare();
        OperatorSession session;
        // A fixed clock keeps today constant, so both sides post on the same date in every round.
        FixedClock clock(QDateTime(QDate(2026, 1, 5), QTime(10, 0)));
        StockLedger ledger(db, session, clock);
        TCkItemToGoodsCleft cleft(db, session, clock);
        const QString today = clock.today().toString(QStringLiteral("yyyy-MM-dd"));

        // Seeds in batches of 500 goods per statement. Each goods has 100 units at average 2 worth
        // 200, split 60 in warehouse 001 and 40 in 002.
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
        // One unit transform, shared by every recipe row below.
        db.exec(QStringLiteral("INSERT INTO Sys_UnitTransform (KeyID, TransformNumber) VALUES ('ML', 500)"));
        // k = 0 and 2 give item I0 the goods B0000 and B0002, and k = 1 gives I1 B0001, each at
        // 30.
        for (int k = 0; k < 3; ++k)
            db.exec(QStringLiteral("INSERT INTO CY_DishDatum (OpLsh, ItemID, ItemTypeFlag, GoodsID, KeyID, MatchNum) "
                                   "VALUES (?, ?, 'NOR', ?, 'ML', 30)"),
                    {NewGuidKey(), QStringLiteral("I%1").arg(k % 2), goodsCode(k)});

        // One serial runs across all sizes and log sizes, so bill ids never repeat.
        int serial = 0;
        for (int logRows : {10000, 1000000}) {
            fillLog(db, logRows);
            note(QStringLiteral("%1: movement log of %2 rows").arg(driverName(driver)).arg(logRows));
            for (int size : {10, 100, 1000}) {
                for (const QString &kind : {QStringLiteral("CG"), QStringLiteral("DB")}) {
                    QStringList mine, theirs;
                    // Each side gets its own bills: mine takes the odd serials and theirs the even
                    // ones. An audit consumes a bill, so every round needs a new one.
                    for (int r = 0; r < kRounds; ++r) {
                        mine << newBill(db, kind, size, ++serial);
                        theirs << newBill(db, kind, size, ++serial);
                    }
                    // a and b move on once per call of their side, so each run audits a bill not
                    // audited before.
                    int a = 0, b = 0;
                    qint64 statements = 0;
                    const Pair p = measurePair(
                        kRounds,
                        [&] {
                            countStatements(db, statements, [&] {
                                const StockBillHeader head{mine.at(a++), kind};
                                // DB bills go through the transfer audit, and CG bills through the
                                // stock audit with direction In.
                                const PostingResult r = kind == QLatin1String("DB") ? ledger.AuditTransferBill(head)
                                                                                    : ledger.AuditStockBill(head, StockDirection::In);
                                // Aborting keeps a refused posting from being reported as a fast
                                // time.
                                if (!r.done())
                                    qFatal("bench: audit refused");
                            });
                        },
                        [&] { bareAudit(h, pg, theirs.at(b++), kind, today); });
                    report(QStringLiteral("audit %1, %2 lines").arg(kind == QLatin1String("CG") ? QStringLiteral("purchase")
                                                                                               : QStringLiteral("transfer"))
                               .arg(size),
                           driver, p, 1.5, QStringLiteral("%1 statements").arg(statements));
                }
                QList<SaleStockLine> lines;
                // Lines alternate warehouses, odd indexes to 001 and even to 002, and repeat goods
                // the way bills do. The same list is reused in every round.
                for (int i = 0; i < size; ++i)
                    lines << SaleStockLine{goodsCode(goodsOfLine(i, size)), i % 2 ? QStringLiteral("001") : QStringLiteral("002"),
                                           Money::fromYuan(1), Money::fromRaw(125000), Money::fromRaw(9000)};
                qint64 statements = 0;
                const Pair p = measurePair(
                    kRounds,
                    [&] {
                        countStatements(db, statements, [&] {
                            if (!ledger.saleStockOut(lines, today).done())
                                qFatal("bench: sale refused");
                        });
                    },
                    [&] { bareSale(h, pg, lines, today); });
                report(QStringLiteral("sale stock-out, %1 lines").arg(size), driver, p, 1.5,
                       QStringLiteral("%1 statements").arg(statements));
            }
        }

        // Recipe consumption: each run finds the lines of its own day.
        // Nearly all of either side's time is the one claim UPDATE, the same
        // statement with the same plan on both, run in the server process of
        // its connection. On a shared machine two server processes can run
        // the same work at speeds some 50 % apart for seconds on end, so on
        // PostgreSQL the baseline runs on the measured side's own connection:
        // the pair then compares the two programs, not the two processes.
        QSqlDatabase splitBare = pg ? db.handle() : h;
        // On SQLite the commit that leaves 1,000 pages or more in the WAL
        // file copies them into the database file (a checkpoint). A run of
        // 10,000 lines writes some 600: with the sides taking turns, every
        // checkpoint fell to the same side, which one depending on where the
        // WAL stood when the pair began. The WAL is checkpointed before each
        // run, outside its time, so that neither side pays for the other's
        // writes.
        const auto checkpoint = [&] {
            // PASSIVE checkpoints what it can without waiting on other connections. PostgreSQL has
            // no WAL file to fold, so nothing runs there.
            if (!pg)
                bare(h, QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
        };
        // The day counter runs on across sizes, so each size inserts lines on days that no earlier
        // run has claimed.
        int day = 0;
        for (int size : {100, 1000, 10000}) {
            QList<QString> dates;
            for (int r = 0; r < 2 * kRounds; ++r) {
                const QString date = QDate(2026, 2, 1).addDays(day++).toString(QStringLiteral("yyyy-MM-dd"));
                dates << date;
                // Batches of 500 lines. Items rotate I0, I1, I2 and warehouses alternate, and the
                // flag values are exactly the ones the claim filters on.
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
            // The baseline gets date 2 * round and claims everything up to it. The measured side
            // then gets 2 * round + 1 and finds only its own day. round moves on only after the
            // measured side, so round 0 pairs 2026-02-01 with 2026-02-02.
            const Pair p = measurePair(
                kRounds,
                [&] {
                    countStatements(db, statements, [&] {
                        if (!cleft.SplitItemsToGoods(dates.at(2 * round + 1)).done())
                            qFatal("bench: consumption failed");
                    });
                    ++round;
                },
                [&] { bareSplit(splitBare, pg, dates.at(2 * round)); }, checkpoint);
            report(QStringLiteral("SplitItemsToGoods, %1 lines").arg(size), driver, p, 1.3,
                   QStringLiteral("%1 statements").arg(statements));
        }
    }
    return exitCode();
}
