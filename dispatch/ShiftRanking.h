#pragma once

#include "core/Money.h"
#include "core/reports/ReportData.h"
#include "dispatch/SalesCommission.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace lumba {
class Db;
}

namespace lumba::dispatch {

// The twelve kinds of clock the ranking counts, each a pair of columns:
// the units (e.g. LunZhongClock) and the converted clock count (…ZS).
enum class ShiftClock {
    LunZhong,    // 轮钟
    Jump,        // 跳牌
    Call,        // Call钟
    CnStake,     // 留牌 inside the house
    CwStake,     // 留牌 outside (OldShift 场外留牌)
    Point,       // 点钟
    Add,         // 轮钟加钟
    JumpAdd,     // 跳牌加钟
    DzAdd,       // 点钟加钟
    KzAdd,       // Call钟加钟
    CnStakeAdd,  // 留牌加钟 inside
    CwStakeAdd,  // 留牌加钟 outside (OldShift 场外留牌加钟)
};
inline constexpr int kShiftClockCount = 12;
// "LunZhongClock", "Jump", "CallClock", ... in the order above.
const QStringList &shiftClockColumns();
// The pair a line of this kind fills; -1 for any other kind.
int shiftClockOf(const QString &nowShift, const QString &oldShift);

// One row of the ranking's work table: one source line.
struct ShiftWorkRow
{
    QString ItemCode;
    QString ItemName;
    QString WaiterCode;
    QString WaiterName;
    QString AdminCode;
    QString AdminName;
    Money PayMoney; // WaiterPayMoney × Number
    Money FeeMoney;
    Money ShiftNumber; // the converted clock count C
    std::array<Money, kShiftClockCount> units{};
    std::array<Money, kShiftClockCount> clocks{};
};

// What the ranking is run for: the period and, when chosen, one queue.
struct ShiftRankSearch
{
    Period period;
    QString waiterGroupId; // empty: every queue
};

// The work table of one run, kept in memory so that runs on several
// workstations never meet: the lines with a clock count (ShiftClockNumber
// > 0), not cancelled, with a technician, needing one, whose CheckoutDate
// lies in the period. C is Number × the item's ShiftNumber for the plain
// kinds and Number for the add-clock kinds. Throws DbError.
QList<ShiftWorkRow> buildWaiterShiftRows(Db &db, const ShiftRankSearch &search);

// The four orderings of the ranking, in the order the chooser offers them.
enum class ShiftRankOrder { ByItemCount, ByItemClocks, ByWaiterCount, ByWaiterClocks };
const QStringList &shiftRankOrderCaptions();
bool isByItem(ShiftRankOrder order);

// One row of the ranking: per technician (and item, when grouped by item).
struct ShiftRankRow
{
    QString ItemName; // empty when not grouped by item
    QString WaiterCode;
    QString WaiterName;
    std::array<Money, kShiftClockCount> clocks{};
    Money PayMoney;
    Money SumMoney; // PayMoney + FeeMoney
    Money FeeMoney;
    Money ShiftTimes; // the units of the twelve kinds
    Money ShiftNumber;
};

QList<ShiftRankRow> rankShifts(const QList<ShiftWorkRow> &rows, ShiftRankOrder order);

// The ranking for its template: "Waiter/SelvarnRowsOfItem" when grouped by
// item, else "Waiter/SelvarnRows"; head Title and RptRightStr
// ("日期:" + from + " 至 " + to); the rows with the ZS columns under their
// own names, PayMoney, SumMoney, FeeMoney, ShiftTimes and ShiftNumber.
ReportData shiftRankReport(const QList<ShiftRankRow> &rows, ShiftRankOrder order, const Period &period);

} // namespace lumba::dispatch
