/*
 * Gathers one stock operation's changes in memory and stores them in statements of at most
 * kBatchRows rows. lockGoods reads CK_Goods rows into m_goods by folded code, locking them on
 * PostgreSQL, and optionally adds each goods' warehouse sum. The caller changes those rows through
 * goods() and records movements with moveWarehouse and addLog, which merge repeated keys into one
 * pending row. write comes last: it updates changed goods rows, then upserts warehouse and log
 * increments.
 */
#include "stock/StockWriter.h"
#include "core/Db.h"
#include "stock/StockArithmetic.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace lumba::stock {

// For n = 3 this gives "?, ?, ?". inBatches never passes an empty batch, so no empty IN list is
// built here.
QString placeholders(int n)
{
    QString s;
    s.reserve(n * 3);
    for (int i = 0; i < n; ++i)
        s += i ? QStringLiteral(", ?") : QStringLiteral("?");
    return s;
}

namespace {

Money stored(const QVariant &v)
{
    // Stored stock values are the postings' own; an unreadable one counts as 0.
    return readNumber(v).value_or(Money());
}

// Runs `each` over consecutive slices of at most StockWriter::kBatchRows items.
template <typename T, typename F>
void inBatches(const QList<T> &items, F each)
{
    // 4500 items give slices of 2000, 2000 and 500. An empty list never calls each, so no
    // statement runs with nothing in it.
    for (qsizetype from = 0; from < items.size(); from += StockWriter::kBatchRows)
        each(items.mid(from, StockWriter::kBatchRows));
}

// Key columns are never null: a missing code is stored as empty text.
QString keyText(const QString &s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

} // namespace

StockWriter::StockWriter(Db &db) : m_db(db) {}

// stockValue needs the old stock and value to price the new stock, so sumMoney is computed before
// realNumber is overwritten. Swapping these two lines would price the stock against itself.
void StockWriter::GoodsRow::moveTo(Money real)
{
    sumMoney = stockValue(real, realNumber, sumMoney, nowAvgPrice);
    realNumber = real;
    changed = true;
}

// Casts the goods id cell of writeGoods' VALUES list, so the join to CK_Goods.GoodsID compares
// codes as the database does.
QString StockWriter::textCast() const
{
    // Codes compare without regard to case on both databases.
    return m_db.isPostgres() ? QStringLiteral("CITEXT") : QStringLiteral("TEXT");
}

// The QMap drops duplicates by folded key, keeping the last spelling, and sorts them, so every
// writer locks in one ascending order. For "B1", "a1", "A1" the ids are "A1", then "B1". Codes
// without a CK_Goods row simply stay absent.
void StockWriter::lockGoods(const QStringList &goodsIds, bool totals)
{
    QMap<QString, QString> byKey; // folded -> as given, sorted
    for (const QString &id : goodsIds)
        byKey.insert(fold(id), id);
    const QList<QString> ids = byKey.values();
    // Only PostgreSQL gets FOR UPDATE; on SQLite the plain read runs inside the caller's write
    // transaction.
    const QString lockClause = m_db.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString();
    inBatches(ids, [&](const QList<QString> &batch) {
        QVariantList params(batch.begin(), batch.end());
        const QList<QSqlRecord> found =
            m_db.rows(QStringLiteral("SELECT GoodsID, RealNumber, NowAvgPrice, SumMoney, NowBuyPrice, LowerPrice, "
                                     "HighPrice, ChengBen FROM CK_Goods WHERE GoodsID IN (%1) ORDER BY GoodsID%2")
                          .arg(placeholders(int(batch.size())), lockClause),
                      params);
        for (const QSqlRecord &r : found) {
            GoodsRow g;
            g.goodsId = r.value(0).toString();
            g.realNumber = stored(r.value(1));
            g.nowAvgPrice = stored(r.value(2));
            g.sumMoney = stored(r.value(3));
            g.nowBuyPrice = stored(r.value(4));
            g.lowerPrice = stored(r.value(5));
            g.highPrice = stored(r.value(6));
            g.chengBen = stored(r.value(7));
            // A second call would replace an entry already here, losing changes made through
            // goods().
            m_goods.insert(fold(g.goodsId), g);
        }
    });
    if (!totals || m_goods.isEmpty())
        return;
    // Read after the lock, so that every posting committed before it counts.
    QList<QString> locked;
    // Sends the spellings stored in CK_Goods, not the ones the caller gave.
    for (const GoodsRow &g : std::as_const(m_goods))
        locked << g.goodsId;
    inBatches(locked, [&](const QList<QString> &batch) {
        QVariantList params(batch.begin(), batch.end());
        const QList<QSqlRecord> found = m_db.rows(QStringLiteral("SELECT GoodsID, SUM(RealNumber) FROM CK_GoodsStockByWarehouse "
                                                                 "WHERE GoodsID IN (%1) GROUP BY GoodsID")
                                                      .arg(placeholders(int(batch.size()))),
                                                  params);
        for (const QSqlRecord &r : found) {
            // Matched back by folded code, since warehouse rows may spell it in another case.
            // Goods without warehouse rows keep a total of 0.
            auto it = m_goods.find(fold(r.value(0).toString()));
            if (it != m_goods.end())
                it->total = stored(r.value(1));
        }
    });
}

// Looks up by folded code, so the caller's case doesn't matter. Null means lockGoods found no row.
StockWriter::GoodsRow *StockWriter::goods(const QString &goodsId)
{
    auto it = m_goods.find(fold(goodsId));
    return it == m_goods.end() ? nullptr : &*it;
}

void StockWriter::moveWarehouse(const QString &goodsId, const QString &warehouseId, Money delta)
{
    // The NUL separator keeps apart pairs that would run together, such as "ab"+"c" and "a"+"bc".
    // Deltas of one key add up: +5 then -2 becomes one pending +3, stored under the first spelling
    // seen.
    const QString key = fold(goodsId) + QChar(0) + fold(warehouseId);
    auto it = m_warehouses.find(key);
    if (it == m_warehouses.end())
        it = m_warehouses.insert(key, WarehouseMove{keyText(goodsId), keyText(warehouseId), Money()});
    it->delta += delta;
    // Keeps total, when read, equal to the warehouse sum including this operation's moves.
    if (GoodsRow *g = goods(goodsId))
        g->total += delta;
}

void StockWriter::addLog(const QString &goodsId, const QString &warehouseId, const QString &billType, const QString &date,
                         const QString &insideFlag, Money inNumber, Money inMoney, Money outNumber, Money outMoney)
{
    const QChar sep(0);
    // The date enters the key as given, unfolded.
    const QString key = fold(goodsId) + sep + fold(warehouseId) + sep + fold(billType) + sep + date + sep + fold(insideFlag);
    auto it = m_log.find(key);
    if (it == m_log.end())
        it = m_log.insert(key, LogMove{keyText(goodsId), keyText(warehouseId), keyText(billType), keyText(date),
                                       keyText(insideFlag), {}, {}, {}, {}});
    it->inNumber += inNumber;
    it->inMoney += inMoney;
    it->outNumber += outNumber;
    it->outMoney += outMoney;
}

// Each step does nothing when it has collected nothing.
void StockWriter::write(GoodsColumns columns, bool zeroInsOnExisting)
{
    writeGoods(columns);
    writeWarehouses();
    writeLog(zeroInsOnExisting);
}

void StockWriter::writeGoods(GoodsColumns columns)
{
    // Only rows whose changed flag is set are written, so unchanged locked rows cost no statement.
    QList<const GoodsRow *> changed;
    for (const GoodsRow &g : std::as_const(m_goods))
        if (g.changed)
            changed << &g;
    if (changed.isEmpty())
        return;
    QStringList names{QStringLiteral("RealNumber"), QStringLiteral("SumMoney")};
    if (columns != GoodsColumns::Stock)
        names << QStringLiteral("NowAvgPrice") << QStringLiteral("NowBuyPrice") << QStringLiteral("LowerPrice")
              << QStringLiteral("HighPrice");
    if (columns == GoodsColumns::StockCostsAndChengBen)
        names << QStringLiteral("ChengBen");
    QStringList sets;
    // VALUES columns are named column1, column2 and so on, and column1 holds the goods id, so the
    // i-th name reads column i + 2. Stock gives "RealNumber = v.column2, SumMoney = v.column3".
    for (int i = 0; i < names.size(); ++i)
        sets << QStringLiteral("%1 = v.column%2").arg(names.at(i)).arg(i + 2);
    // VALUES cells carry no declared type, so each is cast.
    const QString cell = QStringLiteral("CAST(? AS NUMERIC)");
    QStringList cells{QStringLiteral("CAST(? AS %1)").arg(textCast())};
    for (int i = 0; i < names.size(); ++i)
        cells << cell;
    const QString row = QLatin1Char('(') + cells.join(QStringLiteral(", ")) + QLatin1Char(')');
    inBatches(changed, [&](const QList<const GoodsRow *> &batch) {
        QStringList rows;
        QVariantList params;
        for (const GoodsRow *g : batch) {
            rows << row;
            params << g->goodsId << g->realNumber.toVariant() << g->sumMoney.toVariant();
            // Parameters follow names under the same conditions, so each row binds names.size() +
            // 1 values.
            if (columns != GoodsColumns::Stock)
                params << g->nowAvgPrice.toVariant() << g->nowBuyPrice.toVariant() << g->lowerPrice.toVariant()
                       << g->highPrice.toVariant();
            if (columns == GoodsColumns::StockCostsAndChengBen)
                params << g->chengBen.toVariant();
        }
        m_db.exec(QStringLiteral("UPDATE CK_Goods SET %1 FROM (VALUES %2) AS v WHERE CK_Goods.GoodsID = v.column1")
                      .arg(sets.join(QStringLiteral(", ")), rows.join(QStringLiteral(", "))),
                  params);
    });
}

// The conflict target needs a unique key on (GoodsID, WarehouseID). moveWarehouse merged each key,
// so no statement names a row twice, which PostgreSQL rejects in an upsert. A new row takes the
// delta; an existing one adds it, with NULL counting as 0.
void StockWriter::writeWarehouses()
{
    const QList<WarehouseMove> moves = m_warehouses.values();
    inBatches(moves, [&](const QList<WarehouseMove> &batch) {
        QStringList rows;
        QVariantList params;
        for (const WarehouseMove &w : batch) {
            rows << QStringLiteral("(?, ?, ?)");
            params << w.goodsId << w.warehouseId << w.delta.toVariant();
        }
        m_db.exec(QStringLiteral("INSERT INTO CK_GoodsStockByWarehouse (GoodsID, WarehouseID, RealNumber) VALUES %1 "
                                 "ON CONFLICT (GoodsID, WarehouseID) DO UPDATE SET RealNumber = "
                                 "ROUND(COALESCE(CK_GoodsStockByWarehouse.RealNumber, 0) + excluded.RealNumber, 4)")
                      .arg(rows.join(QStringLiteral(", "))),
                  params);
    });
}

void StockWriter::writeLog(bool zeroInsOnExisting)
{
    const QList<LogMove> moves = m_log.values();
    const auto added = [](const char *column) {
        return QStringLiteral("%1 = ROUND(COALESCE(CK_GoodsChangeLog.%1, 0) + excluded.%1, 4)").arg(QLatin1String(column));
    };
    QStringList sets;
    // With zeroInsOnExisting, an existing row's InNumber and InMoney become 0 while RealNumber
    // still adds in minus out. For example, in 5 and out 2 still adds 3 to RealNumber.
    if (zeroInsOnExisting)
        sets << QStringLiteral("InNumber = 0") << QStringLiteral("InMoney = 0");
    else
        sets << added("InNumber") << added("InMoney");
    sets << added("OutNumber") << added("OutMoney") << added("RealNumber") << added("RealMoney")
         << QStringLiteral("isTransfer = 'n'") << QStringLiteral("isBackup = 'n'");
    inBatches(moves, [&](const QList<LogMove> &batch) {
        QStringList rows;
        QVariantList params;
        for (const LogMove &l : batch) {
            // Each row binds eleven values, the last two being in minus out for quantity and
            // money, followed by the two flags as literals.
            rows << QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'n', 'n')");
            params << l.goodsId << l.warehouseId << l.billType << l.date << l.flag << l.inNumber.toVariant()
                   << l.inMoney.toVariant() << l.outNumber.toVariant() << l.outMoney.toVariant()
                   << (l.inNumber - l.outNumber).toVariant() << (l.inMoney - l.outMoney).toVariant();
        }
        m_db.exec(QStringLiteral("INSERT INTO CK_GoodsChangeLog (GoodsID, WarehouseID, BillType, CreateDate, isDbOrNlDbOrPd, "
                                 "InNumber, InMoney, OutNumber, OutMoney, RealNumber, RealMoney, isTransfer, isBackup) "
                                 "VALUES %1 ON CONFLICT (GoodsID, WarehouseID, BillType, CreateDate, isDbOrNlDbOrPd) "
                                 "DO UPDATE SET %2")
                      .arg(rows.join(QStringLiteral(", ")), sets.join(QStringLiteral(", "))),
                  params);
    });
}

} // namespace lumba::stock
