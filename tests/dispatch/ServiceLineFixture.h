/*
 * Seeds one CY_BuyDish row per call from a value struct whose defaults describe a single timed,
 * uncancelled technician service line, and reads single columns back by that row's key. A test
 * changes only the fields its case needs on a ServiceLineSeed, passes it to addServiceLine, keeps
 * the returned key and then checks what a view wrote with lineValue. Nothing here deletes rows, so
 * each seed stays until the test database goes away.
 */
#pragma once

// Technician service lines written straight into CY_BuyDish for the tests
// of the clock room's views: only the columns those views read, the rest
// left at the table's defaults.

#include "core/Db.h"
#include "core/Ids.h"

#include <QString>

namespace lumba::test {

// Each field fills the CY_BuyDish column of the same name, except key, which fills BuyItemLsh; the
// table columns not listed in the insert keep their defaults.
struct ServiceLineSeed
{
    // Set once when the seed is built, so a copy of a seed carries the same key; give the copy a
    // new key before inserting it as a second row.
    QString key = NewGuidKey();
    QString WaiterCode = QStringLiteral("101");
    QString KTSN = QStringLiteral("KP2403050001");
    QString RoomDetailSN = QStringLiteral("A01");
    QString RoomDetailName = QStringLiteral("A01床");
    QString DishSN = QStringLiteral("1001");
    QString DishName = QStringLiteral("足疗");
    QString NowShift = QStringLiteral("轮钟");
    QString OldShift;
    QString Status = QStringLiteral("2");
    QString isCancel = QStringLiteral("n");
    QString isShiftRule = QStringLiteral("y");
    QString isNeedWaiter = QStringLiteral("y");
    QString isTime = QStringLiteral("y");
    QString isCheckOut = QStringLiteral("n");
    QString WaiterQiZhongFlag = QStringLiteral("y");
    // The only integer among the time fields; the other durations are doubles.
    int TimeMuch = 60;
    double Number = 1;
    double RealTimeMuch = 0;
    double DelayTimeMuch = 0;
    QString WaiterPzTime = QStringLiteral("10:00");
    QString SvrStartTime = QStringLiteral("10:05");
    QString SvrEndTime = QStringLiteral("11:05");
    QString BuyDishDate = QStringLiteral("2024-03-05");
    QString BusinessDate = QStringLiteral("2024-03-05");
    QString WaiterBanCiID;
    QString AdminName = QStringLiteral("收银员");
    QString WaiterPayMoney = QStringLiteral("20");
    QString FeeMoney = QStringLiteral("0");
};

// Values are bound by position in the column order of the statement. KTSN is bound to both KTSN
// and YKSN, BusinessDate to both BusinessDate and CheckoutDate, and DishTypeFlag is the literal
// 'NOR', so none of these can be set apart from the seed.
inline QString addServiceLine(Db &db, const ServiceLineSeed &s)
{
    db.exec(QStringLiteral(
                "INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, YKSN, RoomDetailSN, RoomDetailName, DishSN, DishName, "
                "DishTypeFlag, NowShift, OldShift, WaiterCode, Status, isCancel, isShiftRule, isNeedWaiter, isTime, "
                "isCheckOut, WaiterQiZhongFlag, TimeMuch, Number, RealTimeMuch, DelayTimeMuch, WaiterPzTime, "
                "SvrStartTime, SvrEndTime, BuyDishDate, BusinessDate, CheckoutDate, WaiterBanCiID, AdminName, "
                "WaiterPayMoney, FeeMoney) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, 'NOR', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {s.key, s.KTSN, s.KTSN, s.RoomDetailSN, s.RoomDetailName, s.DishSN, s.DishName, s.NowShift, s.OldShift,
             s.WaiterCode, s.Status, s.isCancel, s.isShiftRule, s.isNeedWaiter, s.isTime, s.isCheckOut,
             s.WaiterQiZhongFlag, s.TimeMuch, s.Number, s.RealTimeMuch, s.DelayTimeMuch, s.WaiterPzTime,
             s.SvrStartTime, s.SvrEndTime, s.BuyDishDate, s.BusinessDate, s.BusinessDate, s.WaiterBanCiID,
             s.AdminName, s.WaiterPayMoney, s.FeeMoney});
    // The key is returned so the caller can read the row back with lineValue.
    return s.key;
}

inline QString lineValue(Db &db, const QString &key, const QString &column)
{
    // The column name is pasted into the SQL text rather than bound, so it must be a plain column
    // of CY_BuyDish. Only the key is a bound parameter.
    return db.scalar(QStringLiteral("SELECT %1 FROM CY_BuyDish WHERE BuyItemLsh = ?").arg(column), {key}).toString();
}

} // namespace lumba::test
