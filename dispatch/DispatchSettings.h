#pragma once

#include "dispatch/QueueKinds.h"

#include <QSqlRecord>
#include <QString>

namespace lumba {
class Db;
}

namespace lumba::dispatch {

// When a plate served in turn moves to the tail (isWaiterEndTimeOrder).
enum class OrderMoment {
    None,       // any other value: no move at dispatch or start; idled in place at the end
    AtDispatch, // "p" 派工时间
    AtStart,    // "y" 起钟时间
    AtEnd,      // "n" 落钟时间
};

// How the technician's plates in his other queues follow (OtherWaiterGroupOrder).
enum class OtherQueueRule {
    None,       // placement: updated in place; return: untouched
    Original,   // "YP" 原牌
    SameAsHere, // "FP" 当前上钟队列的排钟规则
};

// Which technicians the dispatch dialog offers (isChoiceWaiterRule).
enum class WaiterChoiceRule { None, ByItemQueue /* "DL" */, ByItemBinding /* "XM" */ };

// Where newly hung plates go (isGuaPaiOrder).
enum class HangOrder { None, Front /* "y" */, Back /* "n" */, Interleaved /* "m" */, BlankBoardFirst /* "p" */ };

// Card-swipe hang and drop mode (isWaiterSkGlp): "y", "t" or "n".
enum class CardHangMode { Other, Y, T, N };

// How a technician's sales performance is measured (isJsYjZsXs).
enum class SalesMeasure {
    QuantityTimesPrice,         // "0": 业绩 = 项目销售数量 * 单价
    NetOfGiftsTimesPriceAndRate // any other: (数量 - 赠送数量) * 单价 * 折扣率
};

// The dispatch keys of the global settings row SN_config, typed. Each
// accessor gives what the rules do with the stored text, including the
// meaning of an empty or unknown value. A snapshot: the queue engine reads
// a fresh one at every call, so a saved change counts from the next call.
class DispatchSettings
{
public:
    DispatchSettings() = default; // every key empty
    explicit DispatchSettings(const QSqlRecord &row) : m_row(row) {}
    // The settings row as it stands in the database now.
    static DispatchSettings read(Db &db);

    OrderMoment isWaiterEndTimeOrder() const;
    PlateReturnRule DianZhongShift() const;
    PlateReturnRule CallZhongShift() const;
    PlateReturnRule LiuPaiShift() const;   // inside kept plates
    PlateReturnRule CwLiuPaiShift() const; // outside kept plates
    OtherQueueRule OtherWaiterGroupOrder() const;
    // Rebound of a started technician: true = back to his placement position, else the tail.
    bool isToFirstOrLast() const;
    // Rebound of a dispatched, unstarted technician: true = placement position, else the tail.
    bool isNoShiftComeback() const;
    // Cancel of a started line: true = the tail, else the placement position.
    bool isItemCancelShift() const;
    // Cancel of an unstarted line: true = the tail, else the placement position.
    bool isItemCancelNoShift() const;
    // True: a service of that kind leaves the technician blank board (白板).
    bool isBbOfDianZhong() const;
    bool isBbOfCallZhong() const;
    bool isBbOfCwlp() const;
    bool isBbOfCnlp() const;
    bool isWaiterLevelTc() const;
    SalesMeasure isJsYjZsXs() const;
    int TouZhongTimeMuch() const; // minutes: an earlier end counts as 偷钟
    int PaoZhongTimeMuch() const; // minutes after the end without clock-off: 跑钟
    int DelayTimeMuch() const;    // minutes after the call without clock start: delayed
    bool isAutoWriteShiftTime() const;
    bool isChangeWaiterTime() const;
    WaiterChoiceRule isChoiceWaiterRule() const;
    bool isShangZhongAudit() const;
    bool isAutoModJsByQjXj() const;
    // Services whose time is up end by themselves unless the key is "n".
    bool isAuotChangJsStatus() const;
    bool isCheckWaiterEndTime() const;
    int WaiterShuKaSzXzMinute() const;
    int WaiterOrderTime() const; // lock lead time of bookings, minutes
    HangOrder isGuaPaiOrder() const;
    CardHangMode isWaiterSkGlp() const;
    // Smallest rate applied to the commission of discounted technician lines.
    double WaiterTcRate() const;

    // The stored text of a key, for the settings screens.
    QString text(const char *column) const;

private:
    bool isY(const char *column) const { return text(column) == QLatin1String("y"); }
    int number(const char *column) const;

    QSqlRecord m_row;
};

} // namespace lumba::dispatch
