#pragma once

#include "tests/stock/StockFixture.h"

#include <QStringList>

namespace lumba::test {

// The stock set with its master data, and small writers of the rows the
// stock views and reports read: stock rows, limits, bills with their lines
// and the daily log, each from a short text.
struct ReportDesk : StockDesk
{
    SampleStockMaster m = addSampleStockMaster(db(), s);

    ReportDesk()
    {
        // Another branch, not below the operator's store "01".
        db().exec(QStringLiteral("INSERT INTO HR_Corp (HotelID, HotelName, HotelHpCode) VALUES ('02', '外店', 'WD')"));
        db().exec(QStringLiteral("INSERT INTO CK_Warehouse (WarehouseID, WarehouseName, HotelID) VALUES ('004', '外店仓', '02')"));
        db().exec(QStringLiteral("UPDATE CK_Goods SET HighNumber = NULL, LowerNumber = NULL"));
    }

    // "G001@001=5 G002@002=-2": stock rows per goods and warehouse.
    void stockRows(const QString &rows)
    {
        for (const QString &item : rows.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString goods = item.section(QLatin1Char('@'), 0, 0);
            const QString warehouse = item.section(QLatin1Char('@'), 1).section(QLatin1Char('='), 0, 0);
            const QString qty = item.section(QLatin1Char('='), 1);
            db().exec(QStringLiteral("INSERT INTO CK_GoodsStockByWarehouse (GoodsID, WarehouseID, RealNumber) VALUES (?, ?, ?)"),
                      {goods, warehouse, qty});
        }
    }
    // "G001:10:null G003:null:5": upper and lower limits.
    void limits(const QString &items)
    {
        for (const QString &item : items.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList p = item.split(QLatin1Char(':'));
            const auto value = [](const QString &t) { return t == QLatin1String("null") ? QVariant() : QVariant(t); };
            db().exec(QStringLiteral("UPDATE CK_Goods SET HighNumber = ?, LowerNumber = ? WHERE GoodsID = ?"),
                      {value(p.at(1)), value(p.at(2)), p.at(0)});
        }
    }
    void goodsItem(const QString &id, const QString &name, const QString &type = QStringLiteral("0001"))
    {
        db().exec(QStringLiteral("INSERT INTO CK_Goods (GoodsID, GoodsName, GoodsTypeID, UnitID) VALUES (?, ?, ?, '个')"),
                  {id, name, type});
    }

    // A bill header: the kind, its day and "key=value" columns of
    // CK_GoodsChange ("isAudit=y ProviderID=... DepartmentSN=D1").
    void header(const QString &id, const QString &kind, const QString &date, const QString &columns = {})
    {
        QStringList names{QStringLiteral("BillID"), QStringLiteral("BillType"), QStringLiteral("BillMemo"),
                          QStringLiteral("CreateDate"), QStringLiteral("HotelID")};
        QVariantList values{id, kind, kind + QStringLiteral("单"), date, QStringLiteral("01")};
        for (const QString &pair : columns.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            names << pair.section(QLatin1Char('='), 0, 0);
            values << pair.section(QLatin1Char('='), 1).replace(QLatin1Char('~'), QLatin1Char(' '));
        }
        if (!names.contains(QLatin1String("isAudit"))) {
            names << QStringLiteral("isAudit");
            values << QStringLiteral("y");
        }
        QStringList marks;
        for (int i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        db().exec(QStringLiteral("INSERT INTO CK_GoodsChange (%1) VALUES (%2)").arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                  values);
    }
    // A line with the goods' name, type and unit.
    void billLine(const QString &billId, const QString &goods, const QString &qty, const QString &price,
                  const QString &agio = QStringLiteral("1"), const QString &tax = QStringLiteral("0"))
    {
        db().exec(QStringLiteral("INSERT INTO CK_GoodsChangeDetail (OpLsh, BillID, GoodsID, GoodsName, GoodsTypeID, UnitID, "
                                 "RealNumber, Price, AgioRate, TaxRate) SELECT ?, ?, GoodsID, GoodsName, GoodsTypeID, UnitID, "
                                 "?, ?, ?, ? FROM CK_Goods WHERE GoodsID = ?"),
                  {NewGuidKey(), billId, num(qty).toVariant(), num(price).toVariant(), num(agio).toVariant(),
                   num(tax).toVariant(), goods});
    }
    // A row of the daily log: in and out quantities, the net as their
    // difference (a stock-taking's signed difference is its in).
    void logRow(const QString &goods, const QString &warehouse, const QString &kind, const QString &date,
                const QString &in, const QString &out, const QString &flag = QStringLiteral("n"))
    {
        const Money net = num(in) - num(out);
        db().exec(QStringLiteral("INSERT INTO CK_GoodsChangeLog (GoodsID, WarehouseID, BillType, CreateDate, InNumber, OutNumber, "
                                 "RealNumber, InMoney, OutMoney, RealMoney, isDbOrNlDbOrPd) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?)"),
                  {goods, warehouse, kind, date, num(in).toVariant(), num(out).toVariant(), net.toVariant(), flag});
    }
};

} // namespace lumba::test
