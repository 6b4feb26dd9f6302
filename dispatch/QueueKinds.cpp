/*
 * Groups plate status codes, turns service kind texts into the status a plate takes and into
 * routing tests, and converts the return-rule setting text to its enum and back. Every function
 * only compares its argument with the constants declared in QueueKinds.h, so none keeps state.
 */
#include "dispatch/QueueKinds.h"

namespace lumba::dispatch {

namespace WaiterSvrStatus {

bool isBusy(int status)
{
    return status == ServingInTurn || status == Requested || status == Called || status == Busy || status == KeptPlate;
}

bool isDispatchable(int status)
{
    return status == Idle || status == Reserved || status == CallReserved;
}

bool isRemovableWhenDropped(int status)
{
    return status == Idle || status == Leave || status == DayOff || status == Stopped || status == Circled;
}

} // namespace WaiterSvrStatus

namespace ShiftKind {

// Each add-clock form counts like its plain kind, so 点钟加钟 gives 3 and 留牌加钟 gives 99; any other
// text, including 轮钟, 跳牌, the bare 加钟 and an empty string, gives ServingInTurn (1).
int statusOf(const QString &nowShift)
{
    if (nowShift == DianZhong || nowShift == DianZhongJz)
        return WaiterSvrStatus::Requested;
    if (nowShift == LiuPai || nowShift == LiuPaiJz)
        return WaiterSvrStatus::KeptPlate;
    if (nowShift == CallZhong || nowShift == CallZhongJz)
        return WaiterSvrStatus::Called;
    return WaiterSvrStatus::ServingInTurn;
}

// Differs from statusOf only on the add-clock forms: 留牌加钟 gives 99 there but 1 here, because only
// the three plain texts are matched.
int plainStatusOf(const QString &nowShift)
{
    if (nowShift == DianZhong)
        return WaiterSvrStatus::Requested;
    if (nowShift == LiuPai)
        return WaiterSvrStatus::KeptPlate;
    if (nowShift == CallZhong)
        return WaiterSvrStatus::Called;
    return WaiterSvrStatus::ServingInTurn;
}

bool isAddClockForm(const QString &nowShift)
{
    return nowShift == LunZhongJz || nowShift == TiaoPaiJz || nowShift == LiuPaiJz || nowShift == DianZhongJz
           || nowShift == CallZhongJz;
}

bool isAddClock(const QString &nowShift)
{
    return nowShift == JiaZhong || isAddClockForm(nowShift);
}

bool isRequested(const QString &kind)
{
    return kind == DianZhong || kind == DianZhongJz || kind == CallZhong || kind == CallZhongJz || kind == LiuPai
           || kind == LiuPaiJz;
}

} // namespace ShiftKind

// The match is exact and case-sensitive, so "toupai" or an empty setting gives None; None turns
// into empty text, which turns back into None.
PlateReturnRule plateReturnRuleFrom(const QString &setting)
{
    if (setting == QLatin1String("TouPai"))
        return PlateReturnRule::TouPai;
    if (setting == QLatin1String("WeiPai"))
        return PlateReturnRule::WeiPai;
    if (setting == QLatin1String("YuanPai"))
        return PlateReturnRule::YuanPai;
    return PlateReturnRule::None;
}

QString plateReturnRuleText(PlateReturnRule rule)
{
    switch (rule) {
    case PlateReturnRule::TouPai:
        return QStringLiteral("TouPai");
    case PlateReturnRule::WeiPai:
        return QStringLiteral("WeiPai");
    case PlateReturnRule::YuanPai:
        return QStringLiteral("YuanPai");
    case PlateReturnRule::None:
        break;
    }
    return {};
}

} // namespace lumba::dispatch
