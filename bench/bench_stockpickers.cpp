// Opening the goods picker (over all warehouses and over one warehouse)
// and the goods list: the type tree and the goods of the first type, read
// through the stock logic, against the bare reads of the same rows, with
// 1,000, 10,000 and 50,000 goods in 2,000 types. The tree is one
// statement and the goods one more, whatever the size.
#include "bench/BenchCommon.h"
#include "core/Clock.h"
#include "core/OperatorSession.h"
#include "core/Schema.h"
#include "stock/GoodsMaster.h"
#include "stock/StockPicks.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

using namespace lumba;
using namespace lumba::bench;
using namespace lumba::stock;

namespace {

// The child ids are '0001' followed by 0001 to 1999, eight characters each, so every type id
// begins with '0001'.
const int kTypes = 2000; // "0001" and its 1,999 children
const int kRounds = 5;

void exec(QSqlDatabase h, const QString &sql, const QVariantList &params = {})
{
    QSqlQuery q(h);
    if (!q.prepare(sql))
        qFatal("bench: %s", qPrintable(q.lastError().text()));
    for (const QVariant &v : params)
        q.addBindValue(v);
    if (!q.exec())
        qFatal("bench: %s", qPrintable(q.lastError().text()));
}

// The types, the goods spread over the child types, every goods item with
// a stock row in warehouse 001.
void fill(Db &db, int goods)
{
    // Each size starts from empty tables, so the 10,000 and 50,000 rounds do not add to earlier
    // rows.
    Db::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM CK_GoodsStockByWarehouse"));
    db.exec(QStringLiteral("DELETE FROM CK_Goods"));
    db.exec(QStringLiteral("DELETE FROM CK_GoodsType"));
    db.exec(QStringLiteral("DELETE FROM CK_Warehouse"));
    db.exec(QStringLiteral("INSERT INTO CK_Warehouse (WarehouseID, WarehouseName, HotelID) VALUES ('001', '总仓', '01')"));
    db.exec(QStringLiteral("INSERT INTO CK_GoodsType (GoodsTypeID, GoodsTypeName) VALUES ('0001', '物料')"));
    for (int t = 1; t < kTypes; ++t)
        db.exec(QStringLiteral("INSERT INTO CK_GoodsType (GoodsTypeID, GoodsTypeName) VALUES (?, ?)"),
                {QStringLiteral("0001%1").arg(t, 4, 10, QLatin1Char('0')), QStringLiteral("类别%1").arg(t)});
    for (int g = 0; g < goods; ++g) {
        const QString id = QStringLiteral("G%1").arg(g, 6, 10, QLatin1Char('0'));
        // Goods go round-robin over the 1,999 child types (1 + g % 1999), and g = 0 and g = 1,999
        // both land in 00010001. At 1,000 goods, types 1,001 and up stay empty. At 50,000 goods,
        // each type gets 25 or 26.
        const QString type = QStringLiteral("0001%1").arg(1 + g % (kTypes - 1), 4, 10, QLatin1Char('0'));
        db.exec(QStringLiteral("INSERT INTO CK_Goods (GoodsID, GoodsName, GoodsTypeID, GoodsTypeName, UnitID, Pinyinma, Price, "
                               "ChengBen, NowAvgPrice, NowBuyPrice, RealNumber) VALUES (?, ?, ?, 'x', '瓶', 'hp', 10, 5, 5, 5, 3)"),
                {id, QStringLiteral("货品%1").arg(g), type});
        // Every goods item gets a stock row of 3 in warehouse 001, so the per-warehouse join below
        // keeps every goods row.
        db.exec(QStringLiteral("INSERT INTO CK_GoodsStockByWarehouse (GoodsID, WarehouseID, RealNumber) VALUES (?, '001', 3)"),
                {id});
    }
    tx.commit();
}

qint64 bareTree(QSqlDatabase h)
{
    // Type ids here are 4 or 8 characters long, so the length filter keeps all 2,000 types.
    return readAllRows(h, QStringLiteral("SELECT GoodsTypeID, GoodsTypeName, TypeFlag, isStop FROM CK_GoodsType "
                                         "WHERE LENGTH(GoodsTypeID) IN (4, 8, 12, 16) ORDER BY GoodsTypeID"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (DbDriver driver : benchDrivers()) {
        auto testDb = freshDb(driver);
        auto db = testDb->connect();
        applySchemas(*db, test::TestDb::storeSchemas());
        BareConnection bareConnection(testDb->params());
        QSqlDatabase h = bareConnection.db();
        OperatorSession session;
        FixedClock clock;
        for (int goods : {1000, 10000, 50000}) {
            fill(*db, goods);
            // A new master is built for each size, after the fill.
            GoodsMaster master(*db, session, clock);
            // sink sums the sizes read, so each result is used.
            qint64 sink = 0;
            // The subject runs once with the counter reset to give its statement count, and only
            // then are the five timed rounds measured. The count is therefore independent of the
            // timing.
            const auto measure = [&](const QString &what, const std::function<void()> &subject,
                                     const std::function<void()> &baseline) {
                db->resetCounts();
                subject();
                const qint64 statements = db->statementCount();
                const Pair p = measurePair(kRounds, subject, baseline);
                report(QStringLiteral("%1, %2 goods").arg(what).arg(goods), driver, p, 1.5,
                       QStringLiteral("%1 statements").arg(statements));
            };
            measure(QStringLiteral("goods picker, all warehouses"),
                    [&] {
                        const auto tree = master.typeTree(TypeTree::GoodsChoiceStock);
                        // On the bare side, LIKE '0001%' matches every type id, so it reads all
                        // goods that are not stopped.
                        sink += tree.size() + goodsForChoice(*db, tree.first().key, QString()).size();
                    },
                    [&] {
                        sink += bareTree(h);
                        sink += readAllRows(h, QStringLiteral("SELECT GoodsID, GoodsName, Price, GoodsTypeID, GoodsTypeName, UnitID, "
                                                              "Pinyinma, ChengBen, NowAvgPrice, NowBuyPrice, RealNumber FROM CK_Goods "
                                                              "WHERE GoodsTypeID LIKE ? ESCAPE '!' AND isStop = 'n' ORDER BY GoodsID"),
                                            {QStringLiteral("0001%")});
                    });
            measure(QStringLiteral("goods picker, warehouse 001"),
                    [&] {
                        const auto tree = master.typeTree(TypeTree::GoodsChoiceStock);
                        // The bare counterpart joins stock and warehouse and filters on 001. The
                        // quantity comes from CK_GoodsStockByWarehouse rather than CK_Goods.
                        sink += tree.size() + goodsForChoice(*db, tree.first().key, QStringLiteral("001")).size();
                    },
                    [&] {
                        sink += bareTree(h);
                        sink += readAllRows(h, QStringLiteral("SELECT g.GoodsID, g.GoodsName, g.Price, g.GoodsTypeID, g.GoodsTypeName, "
                                                              "g.UnitID, g.Pinyinma, g.ChengBen, g.NowAvgPrice, g.NowBuyPrice, "
                                                              "s.RealNumber FROM CK_Goods g JOIN CK_GoodsStockByWarehouse s ON "
                                                              "s.GoodsID = g.GoodsID JOIN CK_Warehouse w ON w.WarehouseID = s.WarehouseID "
                                                              "WHERE g.GoodsTypeID LIKE ? ESCAPE '!' AND g.isStop = 'n' "
                                                              "AND s.WarehouseID = ? ORDER BY g.GoodsID"),
                                            {QStringLiteral("0001%"), QStringLiteral("001")});
                    });
            measure(QStringLiteral("goods list"),
                    [&] {
                        const auto tree = master.typeTree(TypeTree::GoodsList);
                        // The goods-list baseline reads the wider column set and has no isStop
                        // filter.
                        sink += tree.size() + master.goodsOfType(tree.first().key).size();
                    },
                    [&] {
                        sink += bareTree(h);
                        sink += readAllRows(h, QStringLiteral("SELECT GoodsID, GoodsName, GoodsTypeID, GoodsTypeName, InUnitID, UnitID, "
                                                              "InToKcBL, Pinyinma, Price, ChengBen, NowSalePrice, NowBuyPrice, "
                                                              "NowAvgPrice, HighPrice, LowerPrice, LowerNumber, HighNumber, UsefulLife, "
                                                              "WasteRate, RealNumber, isStop, isZdControl, isWater, Memo FROM CK_Goods "
                                                              "WHERE GoodsTypeID LIKE ? ESCAPE '!' ORDER BY GoodsID"),
                                            {QStringLiteral("0001%")});
                    });
            // sink only ever grows by sizes, so this branch is never taken. It keeps sink read.
            if (sink < 0)
                note(QStringLiteral("unreachable"));
        }
    }
    return exitCode();
}
