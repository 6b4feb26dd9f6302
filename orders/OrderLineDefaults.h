#pragma once

#include "orders/OrderLine.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

namespace lumba {
class Db;
}

// The values a new order line starts with, by kind. Every place that adds
// lines (the order window, the quick order, the clock room, the kiosk, the
// bound item of an opening) builds them here and then applies what its own
// steps decide (special price, technician, salesman, clock).
namespace lumba::orders {

// Where, when and by whom a line is ordered.
struct OrderPlace
{
    // The hand (CY_OpenDisk) the line belongs to.
    QString KTSN, YKSN, DiningRoomSN, RoomDetailSN, RoomDetailName, DishCardSn;
    QString handStatus; // the hand's Status, kept in isReBuyItem
    // This computer and the session.
    QString CurPosName;
    QString HotelID;
    QString WarehouseID;  // this computer's warehouse, for goods
    QString BusinessDate; // "yyyy-MM-dd"
    QString ShiftName;    // the operator's shift (RiceMarketName)
    QString OperatorCode; // EmployeSN
    QString OperatorName; // EmployeName
    // The person the order window last received from a choice or an
    // authorisation dialog; recorded on service, timed and set lines.
    QString DialogPersonName;
    QDateTime now;
};

// A service item of the catalogue (CY_DishDetail) as lines copy it.
struct ServiceItem
{
    QString DishSN, DishName, DishTypeSN, DishTypeName, ReportTypeID, UnitID;
    Money Price, JzPrice, ChengBen;
    QString isTime;
    int TimeMuch = 0;
    int AddClockMinute = 0;
    double ShiftNumber = 0;
    QString isNeedWaiter, isShiftRule, WaiterGroupID;
    QString isPercent; // commission mode: "n", "XM", "XS", "NM", "NS"
    Money Percentage;
    QString isGive, isAgio;
    double AgioRate = 1, LowerAgioRate = 0;
    QString isJoinLowerXF, QxkAgioCode, isJiFen, isGifts, isServerMoney, IsMarketPrice, isShowOnCMP, isCanCleft;
    QString isCpPrint, isDlPrint, ProducePartID, DlProducePartID;
    QString isSaleTc;
    Money SaleTcMoney;
    QString isChoiceSaler;
    QString isPriceByUnit; // "s", "m", "t" for timed items; "y" when set parts are priced by unit
    QString isBindItem, isStop;
    QString IsNeedRoom; // "y": the service takes a room of its own
};

// A stock good sold at the bar: CK_Goods with its sale settings (CK_WaterPrice).
struct BarGood
{
    QString GoodsID, GoodsName, GoodsTypeID, GoodsTypeName, UnitID, isCanCleft;
    Money ChengBen; // of CK_Goods
    Money Price;
    QString isAgio;
    double AgioRate = 1, LowerAgioRate = 0;
    QString isGive, IsMarketPrice, isJiFen, isPercent;
    Money Percentage;
    QString isSaleTc;
    Money SaleTcMoney;
    QString isChoiceSaler, isServerMoney, isGifts, ReportTypeID, isBindItem;
    QString isCpPrint, isDlPrint, ProducePartID, DlProducePartID, isShowOnCMP, isJoinLowerXF, QxkAgioCode;
};

// A set item (CY_TaoCai).
struct SetItem
{
    QString TaoCaiID, TaoCaiName, UnitID, ReportTypeID;
    Money Price, ChengBen;
    QString isAgio;
    double AgioRate = 1, LowerAgioRate = 0;
    QString isJoinLowerXF, QxkAgioCode, isJiFen, isGifts, isServerMoney, isGive, IsMarketPrice;
    QString isSaleTc;
    Money SaleTcMoney;
    QString isChoiceSaler;
};

// One part of a set item (CY_TaoCaiDetail).
struct SetPartDef
{
    QString ItemID, ItemName;
    QString ItemTypeFlg; // "NOR" or "WAT"
    QString UnitID;
    double Number = 1;
    Money Percentage;
};

// A price of CY_DishPriceByUnit: a set part priced by its unit.
struct UnitPrice
{
    Money Price, ChengBen;
};

// A special price of CY_PushItem that applies now.
struct SpecialPrice
{
    QString UnitID;
    Money Price;
    Money JzPrice; // price of an add-clock line
};

// The new line of each kind, before the adder's own steps.
OrderLine serviceLine(const OrderPlace &at, const ServiceItem &item, double number, bool give);
OrderLine timedLine(const OrderPlace &at, const ServiceItem &item, double number, bool give);
OrderLine goodsLine(const OrderPlace &at, const BarGood &good, double number, bool give);
OrderLine setLine(const OrderPlace &at, const SetItem &set, double number, bool give);
// A part of a set line: a service part (with the unit price when the item
// is priced by unit and one was found) or a goods part.
OrderLine setPartLine(const OrderPlace &at, const OrderLine &set, const SetPartDef &part, const ServiceItem &item,
                      const std::optional<UnitPrice> &unitPrice = std::nullopt);
OrderLine setPartLine(const OrderPlace &at, const OrderLine &set, const SetPartDef &part, const BarGood &good);
// The add-clock line continuing a started technician line: one unit of the
// item's add-clock time at its add-clock price, for the same technician.
// The commission of an "XM" item is left for the caller to compute.
// addClockDiscount: SN_config.isJzCanAgio is "y".
OrderLine addClockLine(const OrderPlace &at, const OrderLine &parent, const ServiceItem &item, bool addClockDiscount);
// NowShift and OldShift of an add-clock line from its parent's.
std::pair<QString, QString> addClockShifts(const QString &parentNowShift, const QString &parentOldShift);

// A special price replaces the unit and price and takes the line out of
// discounts.
void applySpecialPrice(OrderLine &line, const SpecialPrice &special);
// The clock of a timed service or set part once its technician or
// commission employee is chosen: no technician yet, the times wait at
// "00:00"; a commission employee leaves the dispatch time empty; an item
// that needs no technician runs from now.
void applyOrderClock(OrderLine &line, const QTime &now);
// Whole minutes of a service: TimeMuch x quantity, rounded to the nearest
// minute (a half to the even minute).
long long serviceMinutes(int timeMuch, double number);
// Start plus TimeMuch x quantity minutes, rounded to the nearest minute (a
// half to the even minute), as "HH:mm" past midnight. Every end time of a
// service is computed here.
QString lineEndTime(const QTime &start, int timeMuch, double number);

// The line of the item bound to a room or bed, added when a hand is opened
// there: one unit at the item's price, ordered on the hand's opening day.
// The caller applies the price mode (boundItemPrice) and the clock
// (boundItemClock).
OrderLine boundItemLine(const OrderPlace &at, const ServiceItem &item);
// Price of a bound line by the item's mode: one hourly price, hour bands or
// time slots (priced at checkout); any other mode takes a special price
// when one applies.
void boundItemPrice(OrderLine &line, const QString &priceMode, const std::optional<SpecialPrice> &special);
// Clock of a bound timed line: a technician's service waits for the
// dispatch at "00:00"; a timed item without technician runs from now.
void boundItemClock(OrderLine &line, const ServiceItem &item, const QTime &now);

// The special price of an item (CY_PushItem, kind "NOR", "WAT" or "SET")
// whose window contains the reference time "HH:mm" and whose weekday flag
// is set for the day.
std::optional<SpecialPrice> findSpecialPrice(Db &db, const QString &itemCode, const QString &kind, const QString &time,
                                             const QDate &day);

// Special prices: a window from its start (included) to its end (excluded)
// that runs past midnight when the start is later than the end; a window
// whose start equals its end never applies.
bool specialWindowContains(const QString &startTime, const QString &endTime, const QString &time);
// Weekday flag number of a day: 1 Sunday ... 7 Saturday (Xq1 ... Xq7).
int weekdayFlagNumber(const QDate &day);

// Catalogue rows. An item that is stopped is not found when activeOnly.
std::optional<ServiceItem> loadServiceItem(Db &db, const QString &dishSn, bool activeOnly = true);
// A bar good as the bar sells it: not stopped and stocked in the warehouse.
std::optional<BarGood> loadBarGood(Db &db, const QString &goodsId, const QString &warehouseId);
// A bar good as a set part takes it, whatever its stop flag and stock.
std::optional<BarGood> loadSetPartGood(Db &db, const QString &goodsId);

} // namespace lumba::orders
