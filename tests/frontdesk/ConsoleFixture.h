/*
 * Inline helpers for the console and opening tests. addRoomType, addPlace and addPlaceReservation
 * insert rows at once through Db::exec. handAt and lineOf only build Hand and OrderLine values in
 * memory, which the caller then stores. Places refer to a room type by DiningRoomSN, so a test
 * adds the type first.
 */
#pragma once

// Rooms, places, hands and place reservations for the console and opening
// tests, written straight into the tables.
#include "core/Db.h"
#include "frontdesk/HandRow.h"
#include "orders/OrderLine.h"

#include <QString>
#include <QVariant>

namespace lumba::test {

// The category goes into MokuanID, and ShowOrder defaults to 1.
inline void addRoomType(Db &db, const QString &sn, const QString &name, const QString &category, int showOrder = 1)
{
    db.exec(QStringLiteral("INSERT INTO CY_DiningRoom (DiningRoomSN, DiningRoomName, MokuanID, ShowOrder) VALUES (?, ?, ?, ?)"),
            {sn, name, category, showOrder});
}

// Seed for one place row. The defaults give a free, unstopped place with no bound item.
struct PlaceSeed
{
    QString RoomDetailSN;
    QString RoomDetailName;
    QString DiningRoomSN;
    QVariant BedNumber = 1; // a null QVariant leaves the bed count empty
    int UseBedNumber = 0;
    QString CardSN = QStringLiteral("n");
    QString isStop = QStringLiteral("n");
    QString isBindItem = QStringLiteral("n");
    QString BindItemID;
    QString BindItemName;
};

// An invalid BedNumber is bound as a null of integer type rather than a value. BindItemTypeFlag is
// always written as 'NOR'.
inline void addPlace(Db &db, const PlaceSeed &p)
{
    db.exec(QStringLiteral("INSERT INTO SN_RoomDetail (RoomDetailSN, RoomDetailName, DiningRoomSN, BedNumber, UseBedNumber, "
                           "CardSN, isStop, isBindItem, BindItemID, BindItemName, BindItemTypeFlag) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'NOR')"),
            {p.RoomDetailSN, p.RoomDetailName, p.DiningRoomSN,
             p.BedNumber.isValid() ? p.BedNumber : QVariant(QMetaType(QMetaType::Int)), p.UseBedNumber, p.CardSN,
             p.isStop, p.isBindItem, p.BindItemID, p.BindItemName});
}

// A place reservation ("CD") of the place, locked from the given moment.
inline void addPlaceReservation(Db &db, const QString &roomSN, const QString &lockDate, const QString &lockTime,
                                const QString &orderTime, const QString &status = QStringLiteral("0"))
{
    // The place code fills both the area code and the area name. The lock date is written as both
    // the order date and the lock date, and the client name is fixed.
    db.exec(QStringLiteral("INSERT INTO Cs_ClientOrderLog (OrderTypeID, Status, WaiterAreaCode, WaiterAreaName, OrderDate, "
                           "OrderTime, LockSvrDate, LockSvrTime, ClientName) VALUES ('CD', ?, ?, ?, ?, ?, ?, ?, '王先生')"),
            {status, roomSN, roomSN, lockDate, orderTime, lockDate, lockTime});
}

// Builds the hand only. Its place name equals the place code, and it opens at 2024-03-05 09:30 in
// hotel 01.
inline frontdesk::Hand handAt(const QString &ktsn, const QString &yksn, const QString &roomSN, const QString &typeSN)
{
    frontdesk::Hand h;
    h.KTSN = ktsn;
    h.YKSN = yksn;
    h.RoomDetailSN = roomSN;
    h.RoomDetailName = roomSN;
    h.DiningRoomSN = typeSN;
    h.OpenDate = QStringLiteral("2024-03-05");
    h.OpenTime = QStringLiteral("09:30");
    h.HotelID = QStringLiteral("01");
    return h;
}

// The statements the connection has run so far.
inline qint64 statementsRun(Db &db)
{
    // Lets a test compare counts before and after a call to see how many statements it ran.
    return db.statementCount();
}

inline QVariant value(Db &db, const QString &sql, const QVariantList &params = {})
{
    return db.scalar(sql, params);
}

} // namespace lumba::test


namespace lumba::test {

// An order line of a hand, with the flags a running technician line has.
inline orders::OrderLine lineOf(const frontdesk::Hand &h, const QString &lsh, const QString &dish = QStringLiteral("101"))
{
    // Copies the hand's identity and opening date and time into the line. isNeedWaiter,
    // isShiftRule and isTime are all "y". Nothing is written to the database.
    orders::OrderLine l;
    l.BuyItemLsh = lsh;
    l.KTSN = h.KTSN;
    l.YKSN = h.YKSN;
    l.RoomDetailSN = h.RoomDetailSN;
    l.RoomDetailName = h.RoomDetailName;
    l.DiningRoomSN = h.DiningRoomSN;
    l.DishCardSn = h.DishCardSn;
    l.DishTypeFlag = QStringLiteral("NOR");
    l.Status = QStringLiteral("1");
    l.DishSN = dish;
    l.DishName = QStringLiteral("足疗60分钟");
    l.Number = 1;
    l.isItemOfSet = QStringLiteral("n");
    l.isCancel = QStringLiteral("n");
    l.isCheckOut = QStringLiteral("n");
    l.isReBuyItem = QStringLiteral("0");
    l.BuyDishDate = h.OpenDate;
    l.BuyDishTime = h.OpenTime;
    l.isNeedWaiter = QStringLiteral("y");
    l.isShiftRule = QStringLiteral("y");
    l.isTime = QStringLiteral("y");
    l.isPopAlertFlg = QStringLiteral("n");
    return l;
}

} // namespace lumba::test
