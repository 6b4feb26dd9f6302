/*
 * Builds the stock fixture that stock tests share: a test database with one workstation, the
 * sample stock and an administrator login, plus writers that insert bills, lines, stock and
 * settled order lines straight into the tables. Readers turn goods rows, per-warehouse stock, the
 * daily log and whole tables into one string each, printing numbers through shown, so a test
 * compares a single text. The free functions seed a supplier and an account without duplicating
 * them. Others install or drop triggers that make writes or deletes of a table fail, with
 * PostgreSQL syntax on that backend and SQLite syntax otherwise.
 */
#pragma once

#include "core/Db.h"
#include "core/Ids.h"
#include "core/StockBillServices.h"
#include "stock/StockLedger.h"
#include "tests/fixtures/SampleStock.h"
#include "tests/fixtures/SampleStore.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace lumba::test {

// The result of parse is ignored, so text that does not parse gives back whatever m holds after a
// failed parse; callers must pass valid numbers.
inline Money num(const QString &text)
{
    Money m;
    Money::parse(text, &m);
    return m;
}

// Routing every stored number through Money and generalNumber makes readers print one text form
// for a value, whatever variant type the query returned.
inline QString shown(const QVariant &v)
{
    return generalNumber(Money::fromVariant(v));
}

// The sample store with its stock set, the administrator logged in.
struct StockDesk
{
    // Members are built in declaration order, and the next one is constructed from this one, so
    // this declaration must stay first.
    TestDb t;
    Workstation ws{t};
    SampleStock s;
    // Pre-incremented in bill, so the first bill gets number 1, padded to 0001.
    int bills = 0;

    StockDesk()
    {
        s = addSampleStock(ws.db());
        ws.loginAs(QStringLiteral("001"));
    }
    Db &db() { return ws.db(); }
    stock::StockLedger ledger() { return stock::StockLedger(ws.db(), ws.ctx->session, ws.clock); }
    QString today() const { return ws.clock.today().toString(QStringLiteral("yyyy-MM-dd")); }

    // A saved, unaudited bill of the kind.
    QString bill(const QString &kind, const QString &warehouse, const QString &inWarehouse = {},
                 const QString &isProduce = QStringLiteral("n"))
    {
        // The id is 01, then the kind, then the counter padded to four digits: the first bill of
        // kind CG is 01CG0001 and the next one 01CG0002.
        const QString id = QStringLiteral("01%1%2").arg(kind).arg(++bills, 4, 10, QLatin1Char('0'));
        db().exec(QStringLiteral("INSERT INTO CK_GoodsChange (BillID, BillType, isAudit, HotelID, WarehouseID, InWarehouseID, "
                                 "isProduce) VALUES (?, ?, 'n', '01', ?, ?, ?)"),
                  {id, kind, warehouse, inWarehouse, isProduce});
        return id;
    }
    void line(const QString &billId, const QString &goods, const QString &qty, const QString &price,
              const QString &agio = QStringLiteral("1"), const QString &tax = QStringLiteral("0"))
    {
        // Only the ids and the four numbers are written; the goods' name, type and unit columns
        // are not filled here, unlike ReportDesk's billLine.
        db().exec(QStringLiteral("INSERT INTO CK_GoodsChangeDetail (OpLsh, BillID, GoodsID, RealNumber, Price, AgioRate, TaxRate) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {NewGuidKey(), billId, goods, num(qty).toVariant(), num(price).toVariant(), num(agio).toVariant(),
                   num(tax).toVariant()});
    }
    // Stock of the goods in the warehouse, and the goods' total, value and average.
    void stock(const QString &goods, const QString &warehouse, const QString &qty, const QString &avg)
    {
        // The goods' totals are set as if this one warehouse held all of its stock: SumMoney is
        // qty times avg, for example 15 × 2.2 = 33.
        db().exec(QStringLiteral("INSERT INTO CK_GoodsStockByWarehouse (GoodsID, WarehouseID, RealNumber) VALUES (?, ?, ?)"),
                  {goods, warehouse, num(qty).toVariant()});
        db().exec(QStringLiteral("UPDATE CK_Goods SET RealNumber = ?, NowAvgPrice = ?, SumMoney = ? WHERE GoodsID = ?"),
                  {num(qty).toVariant(), num(avg).toVariant(), num(qty).times(num(avg)).toVariant(), goods});
    }

    // "real=15 avg=2.2333 buy=3 lower=3 high=3 cost=0 value=33.5", or "none".
    QString goods(const QString &goodsId)
    {
        const auto r = db().row(QStringLiteral("SELECT RealNumber, NowAvgPrice, NowBuyPrice, LowerPrice, HighPrice, ChengBen, "
                                               "SumMoney FROM CK_Goods WHERE GoodsID = ?"),
                                {goodsId});
        // An empty row means no goods has the id, which reads as none rather than a line of empty
        // values.
        if (!r)
            return QStringLiteral("none");
        return QStringLiteral("real=%1 avg=%2 buy=%3 lower=%4 high=%5 cost=%6 value=%7")
            .arg(shown(r->value(0)), shown(r->value(1)), shown(r->value(2)), shown(r->value(3)), shown(r->value(4)),
                 shown(r->value(5)), shown(r->value(6)));
    }
    // "001=15 002=-3", by warehouse.
    QString warehouses(const QString &goodsId)
    {
        QStringList out;
        // Ordered by WarehouseID so the text does not depend on insert order: 001=15 002=-3.
        for (const QSqlRecord &r : db().rows(QStringLiteral("SELECT WarehouseID, RealNumber FROM CK_GoodsStockByWarehouse "
                                                            "WHERE GoodsID = ? ORDER BY WarehouseID"),
                                             {goodsId}))
            out << r.value(0).toString() + QLatin1Char('=') + shown(r.value(1));
        return out.join(QLatin1Char(' '));
    }
    // "001 CG 2024-03-05 n in=5/13.5 out=0/0 real=5/13.5; ...", in key order.
    QString log(const QString &goodsId)
    {
        QStringList out;
        // Rows come in the log's key order; the tenth value is filled by a second arg call, which
        // replaces the lowest placeholder still left, %10.
        for (const QSqlRecord &r : db().rows(
                 QStringLiteral("SELECT WarehouseID, BillType, CreateDate, isDbOrNlDbOrPd, InNumber, InMoney, OutNumber, "
                                "OutMoney, RealNumber, RealMoney FROM CK_GoodsChangeLog WHERE GoodsID = ? "
                                "ORDER BY WarehouseID, BillType, CreateDate, isDbOrNlDbOrPd"),
                 {goodsId}))
            out << QStringLiteral("%1 %2 %3 %4 in=%5/%6 out=%7/%8 real=%9/%10")
                       .arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                            shown(r.value(4)), shown(r.value(5)), shown(r.value(6)), shown(r.value(7)), shown(r.value(8)))
                       .arg(shown(r.value(9)));
        // Entries are joined by a semicolon and a space; a goods with no log rows gives an empty
        // string.
        return out.join(QStringLiteral("; "));
    }
    QString auditFlag(const QString &billId)
    {
        return db().scalar(QStringLiteral("SELECT isAudit FROM CK_GoodsChange WHERE BillID = ?"), {billId}).toString();
    }
    // Every row of the stock tables and the bills, as text: to see that a
    // failed operation left all of it as it was.
    QString snapshot()
    {
        QString text;
        // The queries cover goods, per-warehouse stock, the log, bill headers and lines, order
        // lines and warehouses, each ordered by its key so two snapshots of unchanged data are
        // equal.
        const QStringList queries{
            QStringLiteral("SELECT GoodsID, RealNumber, SumMoney, NowAvgPrice, NowBuyPrice, LowerPrice, HighPrice, ChengBen "
                           "FROM CK_Goods ORDER BY GoodsID"),
            QStringLiteral("SELECT GoodsID, WarehouseID, RealNumber FROM CK_GoodsStockByWarehouse ORDER BY GoodsID, WarehouseID"),
            QStringLiteral("SELECT GoodsID, WarehouseID, BillType, CreateDate, isDbOrNlDbOrPd, InNumber, InMoney, OutNumber, "
                           "OutMoney, RealNumber, RealMoney FROM CK_GoodsChangeLog ORDER BY GoodsID, WarehouseID, BillType, "
                           "CreateDate, isDbOrNlDbOrPd"),
            QStringLiteral("SELECT BillID, isAudit FROM CK_GoodsChange ORDER BY BillID"),
            QStringLiteral("SELECT OpLsh, HotelID, isTransfer FROM CK_GoodsChangeDetail ORDER BY OpLsh"),
            QStringLiteral("SELECT BuyItemLsh, isCpbAudit, ProducePartID FROM CY_BuyDish ORDER BY BuyItemLsh"),
            QStringLiteral("SELECT WarehouseID FROM CK_Warehouse ORDER BY WarehouseID")};
        for (const QString &sql : queries) {
            for (const QSqlRecord &r : db().rows(sql)) {
                // Each field is followed by a bar, so an empty value still shows its place and
                // fields cannot run together.
                for (int i = 0; i < r.count(); ++i)
                    text += r.value(i).toString() + QLatin1Char('|');
                text += QLatin1Char('\n');
            }
            // The marker closes every table's block, so an empty table still leaves its mark and
            // rows cannot slide from one table into the next.
            text += QStringLiteral("--\n");
        }
        return text;
    }

    // A settled order line (CY_BuyDish) of the item.
    QString soldLine(const QString &item, const QString &number, const QString &checkoutDate,
                     const QString &warehouse = QStringLiteral("002"), const QString &flags = QStringLiteral("ynyn"),
                     const QString &kind = QStringLiteral("NOR"))
    {
        // flags: isCanCleft, isCancel, isCheckOut, isCpbAudit
        const QString key = NewGuidKey();
        // flags must have at least four characters; the first four fill isCanCleft, isCancel,
        // isCheckOut and isCpbAudit in that order, one y or n each.
        db().exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, DishSN, DishTypeFlag, Number, ProducePartID, "
                                 "CheckoutDate, isCanCleft, isCancel, isCheckOut, isCpbAudit) "
                                 "VALUES (?, 'K1', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {key, item, kind, num(number).toVariant(), warehouse, checkoutDate, QString(flags.at(0)),
                   QString(flags.at(1)), QString(flags.at(2)), QString(flags.at(3))});
        // The returned key is what consumed looks up isCpbAudit by.
        return key;
    }
    QString consumed(const QString &line)
    {
        return db().scalar(QStringLiteral("SELECT isCpbAudit FROM CY_BuyDish WHERE BuyItemLsh = ?"), {line}).toString();
    }
};

// The supplier P001 鲜达酒水 and the cash account A01 前台现金 holding 500,
// that purchases and returns settle with (once).
inline void addSupplierAndAccount(Db &db)
{
    // The NOT EXISTS guard turns a second call into a no-op, so the supplier is never duplicated
    // and the account's 500 is not reset.
    db.exec(QStringLiteral("INSERT INTO CK_Provider (ProviderID, ProviderName) SELECT 'P001', '鲜达酒水' "
                           "WHERE NOT EXISTS (SELECT 1 FROM CK_Provider WHERE ProviderID = 'P001')"));
    db.exec(QStringLiteral("INSERT INTO CW_Account (AccountID, AccountName, YeMoney) SELECT 'A01', '前台现金', 500 "
                           "WHERE NOT EXISTS (SELECT 1 FROM CW_Account WHERE AccountID = 'A01')"));
}

// Makes every insert and update of the table fail, as a broken connection
// or a full disk would.
inline void failWritesOf(Db &db, const QString &table)
{
    // A PostgreSQL trigger needs a function; CREATE OR REPLACE lets repeated calls, and
    // failDeletesOf, reuse the one function.
    if (db.isPostgres()) {
        db.exec(QStringLiteral("CREATE OR REPLACE FUNCTION injected_failure() RETURNS trigger AS $$ BEGIN "
                               "RAISE EXCEPTION 'injected failure'; END; $$ LANGUAGE plpgsql"));
        // PostgreSQL trigger names belong to their table, so several tables can be failed at once
        // under this one name.
        db.exec(QStringLiteral("CREATE TRIGGER injected_failure BEFORE INSERT OR UPDATE ON %1 FOR EACH ROW "
                               "EXECUTE FUNCTION injected_failure()")
                    .arg(table));
    } else {
        // SQLite trigger names are global to the schema and fixed here, so only one table's writes
        // can be failed at a time on that backend; RAISE(ABORT) ends the statement with the
        // message.
        db.exec(QStringLiteral("CREATE TRIGGER injected_failure_i BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
                    .arg(table));
        db.exec(QStringLiteral("CREATE TRIGGER injected_failure_u BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
                    .arg(table));
    }
}

// Call only after failWritesOf; DROP TRIGGER without IF EXISTS is an error when the trigger is
// absent.
inline void healWritesOf(Db &db, const QString &table)
{
    if (db.isPostgres()) {
        // Only the trigger is dropped; the function stays for the next failWritesOf or
        // failDeletesOf.
        db.exec(QStringLiteral("DROP TRIGGER injected_failure ON %1").arg(table));
    } else {
        db.exec(QStringLiteral("DROP TRIGGER injected_failure_i"));
        db.exec(QStringLiteral("DROP TRIGGER injected_failure_u"));
    }
}

// Makes every delete from the table fail.
inline void failDeletesOf(Db &db, const QString &table)
{
    // The delete trigger has its own name, so write and delete failures can be set on the same
    // table together and healed apart.
    if (db.isPostgres()) {
        db.exec(QStringLiteral("CREATE OR REPLACE FUNCTION injected_failure() RETURNS trigger AS $$ BEGIN "
                               "RAISE EXCEPTION 'injected failure'; END; $$ LANGUAGE plpgsql"));
        db.exec(QStringLiteral("CREATE TRIGGER injected_delete_failure BEFORE DELETE ON %1 FOR EACH ROW "
                               "EXECUTE FUNCTION injected_failure()")
                    .arg(table));
    } else {
        db.exec(QStringLiteral("CREATE TRIGGER injected_delete_failure BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
                    .arg(table));
    }
}

inline void healDeletesOf(Db &db, const QString &table)
{
    // Both backends drop the trigger by name; PostgreSQL also needs the table it sits on.
    db.exec(db.isPostgres() ? QStringLiteral("DROP TRIGGER injected_delete_failure ON %1").arg(table)
                            : QStringLiteral("DROP TRIGGER injected_delete_failure"));
}

} // namespace lumba::test
