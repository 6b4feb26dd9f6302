#pragma once

#include <QString>

// The codes of the rotation queue: plate status, the kind texts of services
// and plates, and the rules by which a plate returns to its queue.
namespace lumba::dispatch {

// SvrStatus of a plate (SN_WaiterGroupOrder) or a roster row (SN_WaiterGroupBanCi).
namespace WaiterSvrStatus {
inline constexpr int Idle = 0;            // 空闲, waiting in turn
inline constexpr int ServingInTurn = 1;   // 轮钟, 跳牌 and whatever went to the tail on placement
inline constexpr int Leave = 2;           // 请假 (roster rows)
inline constexpr int Requested = 3;       // 点钟
inline constexpr int Reserved = 4;        // 场内倒牌 / 场外倒牌
inline constexpr int DayOff = 5;          // 休假 (roster rows)
inline constexpr int Called = 6;          // Call钟
inline constexpr int Locked = 55;
inline constexpr int Stopped = 66;        // 停牌
inline constexpr int Circled = 77;        // 圈牌, hung but absent
inline constexpr int Busy = 88;
inline constexpr int KeptPlate = 99;      // 留牌
inline constexpr int CallReserved = 118;  // Call钟预约

// 1, 3, 6, 88, 99: the plate shows a service.
bool isBusy(int status);
// 0, 4, 118: the technician can be sent out.
bool isDispatchable(int status);
// 0, 2, 5, 66, 77: a dropped plate in this state can go.
bool isRemovableWhenDropped(int status);
} // namespace WaiterSvrStatus

// The kind texts (WaiterShiftKind). Services carry them in NowShift and
// OldShift of an order line; plates copy them into SvrShift and OldSvrShift.
namespace ShiftKind {
inline const QString LunZhong = QStringLiteral("轮钟");
inline const QString TiaoPai = QStringLiteral("跳牌");
inline const QString DianZhong = QStringLiteral("点钟");
inline const QString CallZhong = QStringLiteral("Call钟");
inline const QString LiuPai = QStringLiteral("留牌");
inline const QString LunZhongJz = QStringLiteral("轮钟加钟");
inline const QString TiaoPaiJz = QStringLiteral("跳牌加钟");
inline const QString DianZhongJz = QStringLiteral("点钟加钟");
inline const QString CallZhongJz = QStringLiteral("Call钟加钟");
inline const QString LiuPaiJz = QStringLiteral("留牌加钟");
inline const QString JiaZhong = QStringLiteral("加钟");
// OldShift of kept-plate services: inside or outside the house.
inline const QString InsideLiuPai = QStringLiteral("场内留牌");
inline const QString OutsideLiuPai = QStringLiteral("场外留牌");
inline const QString InsideLiuPaiJz = QStringLiteral("场内留牌加钟");
inline const QString OutsideLiuPaiJz = QStringLiteral("场外留牌加钟");

// Plate texts of the states without a service.
inline const QString Idle = QStringLiteral("空闲");
inline const QString InsideReserved = QStringLiteral("场内倒牌");
inline const QString OutsideReserved = QStringLiteral("场外倒牌");
inline const QString CallReserved = QStringLiteral("Call钟预约");
inline const QString Circled = QStringLiteral("圈牌");
inline const QString Stopped = QStringLiteral("停牌");
inline const QString Leave = QStringLiteral("请假");
inline const QString DayOff = QStringLiteral("休假");

// The status a plate takes when it serves a line of this kind: 点钟 and
// 点钟加钟 3, 留牌 and 留牌加钟 99, Call钟 and Call钟加钟 6, anything else 1.
int statusOf(const QString &nowShift);
// The same by the plain kinds only (点钟 3, 留牌 99, Call钟 6); the
// add-clock forms count as 1. Used on the technician's other queues.
int plainStatusOf(const QString &nowShift);
// The six add-clock kinds, the bare "加钟" included: how an ending line is routed.
bool isAddClock(const QString &nowShift);
// The five add-clock forms without the bare "加钟": how a cancel is routed.
bool isAddClockForm(const QString &nowShift);
// 点钟, 点钟加钟, Call钟, Call钟加钟, 留牌, 留牌加钟: the last service of a
// plate that the head return lets stay in front.
bool isRequested(const QString &kind);
} // namespace ShiftKind

// Where a plate goes when the service of its technician ends (the return
// rule settings DianZhongShift, CallZhongShift, LiuPaiShift, CwLiuPaiShift).
enum class PlateReturnRule {
    None,    // any other setting: no rule
    TouPai,  // 头牌: to the head, behind the leading requested-kind plates
    WeiPai,  // 尾牌: to the tail
    YuanPai, // 原牌: back to the position it had when it was placed
};
PlateReturnRule plateReturnRuleFrom(const QString &setting);
QString plateReturnRuleText(PlateReturnRule rule); // "TouPai", ... or empty

} // namespace lumba::dispatch
