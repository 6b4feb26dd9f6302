#pragma once

#include "core/Money.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace lumba {
class Db;
}

namespace lumba::stock {

// Every writer of stock keeps the goods' total and cost (CK_Goods), the
// stock of each warehouse (CK_GoodsStockByWarehouse) and the daily movement
// log (CK_GoodsChangeLog) together through this one writer, so that two
// workstations moving the same goods at once lose nothing:
//
// 1. lockGoods() locks the CK_Goods rows of every goods the operation moves,
//    in ascending GoodsID order and with one statement per batch (a row lock
//    on PostgreSQL; on SQLite the write transaction already holds the
//    database), and reads them afresh. Every writer takes its goods in the
//    same order, so two operations with goods A, B and B, A wait for one
//    another instead of deadlocking.
// 2. The operation computes in memory: moveWarehouse() and addLog() collect
//    the movements, the goods rows are changed through goods().
// 3. write() stores the changed goods rows with one statement per batch, and
//    the warehouse and log rows as increments that create a missing row
//    (an insert that turns into an addition when the row exists), so that
//    two workstations creating the first row of a key end with one row
//    holding both quantities.
//
// Quantities and money are added inside SQL rounded to four decimals, so
// that a stock kept as floating point by SQLite still reads 0 after
// 0.1 + 0.2 - 0.3. It runs inside the caller's transaction.
class StockWriter
{
public:
    // Rows per statement of every batched read and write. An operation on
    // fewer goods, warehouse rows and log rows than this runs the same
    // statements whatever its size.
    static constexpr int kBatchRows = 2000;

    struct GoodsRow
    {
        QString goodsId; // as stored
        Money realNumber;
        Money nowAvgPrice;
        Money sumMoney;
        Money nowBuyPrice;
        Money lowerPrice;
        Money highPrice;
        Money chengBen;
        // The sum of the goods' warehouse rows, this operation's moves included
        // (read only when lockGoods() is asked for it).
        Money total;
        bool changed = false;

        // Sets the stock to `real` units at the unchanged average, worth
        // what stockValue() gives them, and marks the row changed.
        void moveTo(Money real);
    };

    // Which CK_Goods columns write() stores for the changed rows.
    enum class GoodsColumns { Stock, StockAndCosts, StockCostsAndChengBen };

    explicit StockWriter(Db &db);

    // Locks and reads the goods rows (goods without a CK_Goods row are
    // simply not there); with `totals` also the sum of each goods'
    // warehouse rows, read after the lock. Call once per operation.
    void lockGoods(const QStringList &goodsIds, bool totals);
    // The locked row of the goods, or null when it has no CK_Goods row.
    GoodsRow *goods(const QString &goodsId);

    // Moves the goods' stock in a warehouse by delta; the row is created
    // with delta when missing (a zero delta still creates it).
    void moveWarehouse(const QString &goodsId, const QString &warehouseId, Money delta);
    // Adds one movement to the day's log row of the key: RealNumber and
    // RealMoney get in - out.
    void addLog(const QString &goodsId, const QString &warehouseId, const QString &billType, const QString &date,
                const QString &insideFlag, Money inNumber, Money inMoney, Money outNumber, Money outMoney);

    // Stores everything collected. With `zeroInsOnExisting` an existing log
    // row gets InNumber and InMoney set to 0 instead of added to.
    void write(GoodsColumns columns, bool zeroInsOnExisting = false);

    // The key under which the databases compare codes (without regard to case).
    static QString fold(const QString &code) { return code.toLower(); }

private:
    struct WarehouseMove
    {
        QString goodsId;
        QString warehouseId;
        Money delta;
    };
    struct LogMove
    {
        QString goodsId, warehouseId, billType, date, flag;
        Money inNumber, inMoney, outNumber, outMoney;
    };

    void writeGoods(GoodsColumns columns);
    void writeWarehouses();
    void writeLog(bool zeroInsOnExisting);
    QString textCast() const;

    Db &m_db;
    QMap<QString, GoodsRow> m_goods; // by folded GoodsID
    QMap<QString, WarehouseMove> m_warehouses;
    QMap<QString, LogMove> m_log;
};

// "?, ?, ?" for n values.
QString placeholders(int n);

} // namespace lumba::stock
