#pragma once

// A year of settled bills for the benchmarks of the takings and sales
// reports: 200,000 bills over the 365 days of 2023 and four cashier shifts
// with their payment rows and hands, and 1,000,000 lines in six categories;
// for the sales reports by two cashiers, of 40 items in six subjects at two
// stations, a quarter of the lines sold by one of 30 employees with a
// commission.
#include "bench/BenchCommon.h"
#include "core/Db.h"

#include <QList>
#include <QString>
#include <functional>

namespace lumba::bench {

inline constexpr int kYearBills = 200000;
inline constexpr int kYearLinesPerBill = 5;

// Rows 0..n-1 as a table "s" with the column g.
inline QString series(bool pg, int n)
{
    return pg ? QStringLiteral("generate_series(0, %1) AS s(g)").arg(n - 1)
              : QStringLiteral("(WITH RECURSIVE s(g) AS (SELECT 0 UNION ALL SELECT g + 1 FROM s WHERE g < %1) SELECT g FROM s) s")
                    .arg(n - 1);
}

// The business date of bill number b (an SQL expression): the bills
// spread over the 365 days of 2023.
inline QString dateOf(bool pg, const QString &b)
{
    return pg ? QStringLiteral("to_char(DATE '2023-01-01' + CAST((%1) % 365 AS INTEGER), 'YYYY-MM-DD')").arg(b)
              : QStringLiteral("date('2023-01-01', '+' || ((%1) % 365) || ' days')").arg(b);
}

inline QString shiftOf(const QString &b)
{
    return QStringLiteral("CASE (%1) % 4 WHEN 0 THEN '早班' WHEN 1 THEN '中班' WHEN 2 THEN '晚班' ELSE '夜班' END").arg(b);
}

// The year as the takings reports read it. With forSales the bills carry
// their cashier, the payment rows their type's name, and the lines what the
// sales reports read beside (items, categories and subjects by name, units,
// cost, business date, station, sellers and commissions); without it the
// rows are as narrow as the takings need.
inline void fillTakingsYear(Db &db, bool forSales = false)
{
    const bool pg = db.isPostgres();
    Db::Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO Sys_BanCi (BanCiID, BanCiName, StartTime, EndTime, MokuanID, HotelID, ShowOrder) "
                           "VALUES ('BENCH4', '夜班', '02:00', '06:00', 'SN', '01', 4)"));
    db.exec(QStringLiteral("INSERT INTO CY_DishType (DishTypeSN, DishTypeName, ShowOrder) VALUES "
                           "('C0', '足疗类', 1), ('C1', '洗浴类', 2), ('C2', '按摩类', 3), ('C3', '美容类', 4), "
                           "('C4', '健身类', 5), ('C5', '餐饮类', 6)"));
    const QString s = series(pg, kYearBills);
    db.exec(QStringLiteral("INSERT INTO CY_CheckOut (CKSN, KTSN, HotelID, CheckoutDate, RiceMarketName, isCheckOut, "
                           "SumMoney, RealMoney, AgioMoney, AgioZsSumMoney, WaiterFeeMoney, ServerMoney, DepositaMoney, "
                           "InvoiceMoney%1) "
                           "SELECT 'SN' || CAST(g AS TEXT), 'KP' || CAST(g AS TEXT), '01', %2, %3, 'y', "
                           "300, 280, 20, 20, g % 3, 5, 0, 100%4 FROM %5")
                .arg(forSales ? QStringLiteral(", Operator") : QString(), dateOf(pg, QStringLiteral("g")),
                     shiftOf(QStringLiteral("g")),
                     forSales ? QStringLiteral(", CASE g % 2 WHEN 0 THEN '收银员' ELSE '管理员' END") : QString(), s));
    db.exec(QStringLiteral("INSERT INTO CY_CheckOutDetail (HotelID, CKSN, CheckTypeID, CheckTypeName, RealMoney, CheckDate, "
                           "RiceMarketName) "
                           "SELECT '01', 'SN' || CAST(g AS TEXT), CASE g % 3 WHEN 0 THEN 'IdCard' ELSE 'XianJin' END, "
                           "%1, 280, %2, %3 FROM %4")
                .arg(forSales ? QStringLiteral("CASE g % 3 WHEN 0 THEN '充值卡' ELSE '现金' END") : QStringLiteral("''"),
                     dateOf(pg, QStringLiteral("g")), shiftOf(QStringLiteral("g")), s));
    db.exec(QStringLiteral("INSERT INTO CY_OpenDisk (YKSN, KTSN, HotelID, Status, isCancel, isCheckout, PersonNum, "
                           "CheckoutDate, RiceMarketName) "
                           "SELECT 'KP' || CAST(g AS TEXT), 'KP' || CAST(g AS TEXT), '01', '4', 'n', 'y', 1 + g % 3, %1, %2 "
                           "FROM %3")
                .arg(dateOf(pg, QStringLiteral("g")), shiftOf(QStringLiteral("g")), s));
    const QString bill = QStringLiteral("g / %1").arg(kYearLinesPerBill);
    const QString lines = series(pg, kYearBills * kYearLinesPerBill);
    if (!forSales) {
        db.exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, YKSN, DishSN, DishName, DishTypeSN, DishTypeFlag, "
                               "Number, GiveNumber, Price, AgioRate, isCancel, isCheckOut, isItemOfSet, CheckoutDate, "
                               "RiceMarketName) "
                               "SELECT 'L' || CAST(g AS TEXT), 'KP' || CAST(%1 AS TEXT), 'KP' || CAST(%1 AS TEXT), 'D', 'D', "
                               "'C' || CAST(g % 6 AS TEXT), 'NOR', 1 + g % 3, 0, 38 + (g % 5) * 10, 1, 'n', 'y', 'n', %2, %3 "
                               "FROM %4")
                    .arg(bill, dateOf(pg, bill), shiftOf(bill), lines));
    } else {
        db.exec(QStringLiteral("INSERT INTO CW_CwKm (KeMuTreeID, KeMuID, KeMuName) VALUES "
                               "('00980000', '980', '足疗收入'), ('00980001', '981', '洗浴收入'), "
                               "('00980002', '982', '按摩收入'), ('00980003', '983', '美容收入'), "
                               "('00980004', '984', '健身收入'), ('00980005', '985', '餐饮收入')"));
        db.exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, YKSN, RoomDetailSN, DishSN, DishName, DishTypeSN, "
                               "DishTypeName, DishTypeFlag, UnitID, ReportTypeID, Number, GiveNumber, Price, AgioRate, "
                               "ChengBen, isCancel, isCheckOut, isItemOfSet, BusinessDate, CheckoutDate, RiceMarketName, "
                               "CurPosName, Operator, isSaleTc, SaleTcMoney, SalerCode, SalerName) "
                               "SELECT 'L' || CAST(g AS TEXT), 'KP' || CAST(%1 AS TEXT), 'KP' || CAST(%1 AS TEXT), "
                               "'V' || CAST(g % 50 AS TEXT), 'I' || CAST(g % 40 AS TEXT), '项目' || CAST(g % 40 AS TEXT), "
                               "'C' || CAST(g % 6 AS TEXT), "
                               "CASE g % 6 WHEN 0 THEN '足疗类' WHEN 1 THEN '洗浴类' WHEN 2 THEN '按摩类' WHEN 3 THEN '美容类' "
                               "WHEN 4 THEN '健身类' ELSE '餐饮类' END, 'NOR', '位', '0098000' || CAST(g % 6 AS TEXT), "
                               "1 + g % 3, 0, 38 + (g % 5) * 10, 1, 10, 'n', 'y', 'n', %2, %2, %3, "
                               "'CASHPC' || CAST(g % 2 AS TEXT), '收银员', "
                               "CASE g % 4 WHEN 0 THEN 'y' ELSE 'n' END, CASE g % 4 WHEN 0 THEN 2 ELSE 0 END, "
                               "CASE g % 4 WHEN 0 THEN 'E' || CAST(g % 30 AS TEXT) ELSE '' END, "
                               "CASE g % 4 WHEN 0 THEN '员工' || CAST(g % 30 AS TEXT) ELSE '' END "
                               "FROM %4")
                    .arg(bill, dateOf(pg, bill), shiftOf(bill), lines));
    }
    tx.commit();
    db.exec(QStringLiteral("ANALYZE"));
}

// The statements a report runs for a day, a month and the year (the last
// day, month and the whole year of the data): one line, marked when they
// are not the same. build gets each range's first and last date.
inline void noteStatementsPerRange(Db &db, DbDriver driver, const QString &what,
                                   const std::function<void(const QString &from, const QString &to)> &build)
{
    const QString lastDay = QStringLiteral("2023-12-31");
    const QList<QPair<QString, QString>> ranges{
        {lastDay, lastDay}, {QStringLiteral("2023-12-01"), lastDay}, {QStringLiteral("2023-01-01"), lastDay}};
    QList<qint64> c;
    for (const auto &[from, to] : ranges) {
        db.resetCounts();
        build(from, to);
        c << db.statementCount();
    }
    noteGoal(QStringLiteral("%1: %2, statements for a day / a month / the year: %3 / %4 / %5")
                 .arg(driverName(driver), what)
                 .arg(c[0])
                 .arg(c[1])
                 .arg(c[2]),
             c[0] == c[1] && c[1] == c[2]);
}

} // namespace lumba::bench
