#pragma once

#include "core/Money.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <optional>

namespace lumba {
class Db;
}

namespace lumba::orders {

// Kind of an order line (DishTypeFlag).
namespace LineKind {
inline const QString Service = QStringLiteral("NOR"); // service or consumption item
inline const QString Goods = QStringLiteral("WAT");   // stock good sold at the bar
inline const QString Timed = QStringLiteral("TIM");   // priced by elapsed time at checkout
inline const QString Set = QStringLiteral("SET");     // the visible line of a set item
} // namespace LineKind

// Status of an order line.
namespace LineStatus {
inline const QString Plain = QStringLiteral("0");        // goods, set line, set part without technician
inline const QString Running = QStringLiteral("1");      // service ordered or running
inline const QString Ended = QStringLiteral("2");        // service ended or line cancelled
inline const QString PartsRedone = QStringLiteral("12"); // set parts of a changed set quantity
inline const QString TimedStarted = QStringLiteral("77");
inline const QString TimedStopped = QStringLiteral("88");
} // namespace LineStatus

// One order line: a row of CY_BuyDish with every column. Flags are "y" and
// "n", dates "yyyy-MM-dd", times "HH:mm".
struct OrderLine
{
    // Keys and placement.
    QString BuyItemLsh, KTSN, YKSN, DiningRoomSN, RoomDetailSN, RoomDetailName, RoomID, DishCardSn;
    QString CurPosName, HotelID, MokuanID, isTransfer, isBackup, ParentBuyItemSN, isItemOfSet;
    qint64 ShowOrder = 0; // given by the database on insertion

    // The item, quantity and price.
    QString DishTypeFlag, Status, DishSN, DishName, DishTypeSN, DishTypeName, ReportTypeID, UnitID;
    double Number = 0;
    Money Price, OldPrice, ChengBen;
    QString isTePrice, isMulPrice, DishMemo, IsMarketPrice, isMulDemo;

    // Production printing.
    QString isCpPrint, isDlPrint, ProducePartID, DlProducePartID, isCpOutBill, isDlOutBill, isCpPrintEd, isDlPrintEd;
    double CpPrintNumber = 0, DlPrintNumber = 0, DlGiveNumber = 0;

    // Discount, points and fees.
    QString isAgio;
    double AgioRate = 1, LowerAgioRate = 0;
    QString isJoinLowerXF, QxkAgioCode;
    Money AgioMoney;
    QString isJiFen, isGifts, isServerMoney;
    Money FeeMoney;
    QString VipType;
    double JiCiNumber = 0;

    // Giving, cancelling and settlement.
    QString isCanGive, isGive;
    double GiveNumber = 0;
    QString Memo, KeyAuditOperator, KeyAuditMemo, isCancel, isCheckOut, isReBuyItem, isWithOut, isHideBill, isInphase;
    QString isCpbAudit, isShowOnCMP, isToGo, isEpiboly, isAddMemo, IsSnack, isTeaItem, isBindItem, isCanCleft, WarehouseID;

    // Dates and people.
    QString BuyDishDate, BuyDishTime, BusinessDate, CheckoutDate, RiceMarketName, Operator, SalerCode, SalerName, isSaleTc;
    Money SaleTcMoney;

    // Technician, dispatch and commission.
    QString isNeedWaiter, isShiftRule, WaiterGroupID, NowShift, OldShift, WaiterCode, WaiterName, WaiterBanCiID;
    QString AdminCode, AdminName, isWaiterPay;
    Money WaiterPayMoney;
    double ShiftClockNumber = 0;
    QString isPopAlertFlg, isNeedRoom, isZFAudio, isZFInform, isZFPrint;

    // Clock.
    QString isTime;
    int TimeMuch = 0;
    QString WaiterPzTime, SvrStartTime, SvrEndTime, WaiterQiZhongFlag;
    double RealTimeMuch = 0, DelayTimeMuch = 0;

    // The service time a plate shows: start, "-", end.
    QString serviceTime() const { return SvrStartTime + QLatin1Char('-') + SvrEndTime; }
};

// The columns of CY_BuyDish that OrderLine holds.
QStringList orderLineColumns();

// Appends the line (ShowOrder is numbered by the database). Throws DbError.
void insertOrderLine(Db &db, const OrderLine &line);
// Rewrites every column of a line that exists, found by its key. Only for a
// line no other workstation can hold (one written in the same transaction,
// or test data); commands use updateChangedColumns.
void updateOrderLine(Db &db, const OrderLine &line);
// Writes the columns in which after differs from before onto the line
// before's key names, while the columns named in guard still hold before's
// values (the state the command decided on). Answers the rows touched: 0
// means another workstation changed the line meanwhile. With nothing to
// write it still answers whether the guarded line is there.
int updateChangedColumns(Db &db, const OrderLine &before, const OrderLine &after, const QStringList &guard);
std::optional<OrderLine> readOrderLine(Db &db, const QString &buyItemLsh);
// The same inside a transaction: on PostgreSQL the line stays locked until
// the transaction ends (SQLite holds the write lock already).
std::optional<OrderLine> readOrderLineForUpdate(Db &db, const QString &buyItemLsh);
// The line as a record with every column (amounts as exact number texts),
// for the reports that print lines a window holds in memory.
QSqlRecord orderLineRecord(const OrderLine &line);
// A line from a row of "SELECT * FROM CY_BuyDish".
OrderLine orderLineFromRecord(const QSqlRecord &row);
// The lines of the rows of one such query, their columns found by name once.
QList<OrderLine> orderLinesFromRecords(const QList<QSqlRecord> &rows);

} // namespace lumba::orders
