/*
 * Registers the fifteen plate, shift, holiday and overtime windows with the window registry. Each
 * is registered under its class name as a string, together with its caption and a rights list,
 * through registerWindow. The factory that registerWindow stores constructs the class on the given
 * parent when the window is made.
 */
#include "dispatch/ui/PlateWindows.h"
#include "core/Module.h"
#include "dispatch/ui/UntHR_WaierBreakHistory.h"
#include "dispatch/ui/UntHR_WaiterBreak.h"
#include "dispatch/ui/UntHR_WaiterBzBdDetail.h"
#include "dispatch/ui/UntHR_WaiterOverTimeDetail.h"
#include "dispatch/ui/UntMz_BanCiGuaPai.h"
#include "dispatch/ui/UntMz_BanCiLuoPai.h"
#include "dispatch/ui/UntMz_ChangeBanCiShift.h"
#include "dispatch/ui/UntMz_ChangeWaiterBanCiShift.h"
#include "dispatch/ui/UntMz_HandPaiZhong.h"
#include "dispatch/ui/UntMz_HandStopPai.h"
#include "dispatch/ui/UntMz_WaiterDiaoPai.h"
#include "dispatch/ui/UntMz_WaiterFanQuanPai.h"
#include "dispatch/ui/UntMz_WaiterQuanPai.h"
#include "dispatch/ui/UntMz_WaiterTiaoPai.h"
#include "dispatch/ui/UntMz_WaterGroupBanCi.h"

namespace lumba::dispatch {

void registerPlateWindows(WindowRegistry &w)
{
    // Names are Latin-1 and captions UTF-8, converted by registerWindow; the rights list goes
    // through as given, and only this entry and 休假销假 have a non-empty one.
    registerWindow<TFrmMz_WaterGroupBanCi>(w, "TFrmMz_WaterGroupBanCi", "分组分班", {602});
    registerWindow<TFrmMz_BanCiGuaPai>(w, "TFrmMz_BanCiGuaPai", "技师挂牌", {});
    registerWindow<TFrmMz_BanCiLuoPai>(w, "TFrmMz_BanCiLuoPai", "技师落牌", {});
    registerWindow<TFrmMz_WaiterDiaoPai>(w, "TFrmMz_WaiterDiaoPai", "技师调牌", {});
    registerWindow<TFrmMz_WaiterTiaoPai>(w, "TFrmMz_WaiterTiaoPai", "技师跳牌", {});
    registerWindow<TFrmMz_HandPaiZhong>(w, "TFrmMz_HandPaiZhong", "技师奖头牌", {});
    registerWindow<TFrmMz_HandStopPai>(w, "TFrmMz_HandStopPai", "技师停牌", {});
    registerWindow<TFrmMz_WaiterQuanPai>(w, "TFrmMz_WaiterQuanPai", "技师圈牌", {});
    registerWindow<TFrmMz_WaiterFanQuanPai>(w, "TFrmMz_WaiterFanQuanPai", "技师圈牌取消", {});
    registerWindow<TFrmMz_ChangeBanCiShift>(w, "TFrmMz_ChangeBanCiShift", "全体调班", {});
    registerWindow<TFrmMz_ChangeWaiterBanCiShift>(w, "TFrmMz_ChangeWaiterBanCiShift", "技师转班", {});
    registerWindow<TFrmHR_WaiterBzBdDetail>(w, "TFrmHR_WaiterBzBdDetail", "技师休假报走", {});
    registerWindow<TFrmHR_WaiterOverTimeDetail>(w, "TFrmHR_WaiterOverTimeDetail", "技师加班挂牌", {});
    registerWindow<TFrmHR_WaiterBreak>(w, "TFrmHR_WaiterBreak", "休假销假", {10});
    registerWindow<TFrmHR_WaierBreakHistory>(w, "TFrmHR_WaierBreakHistory", "休假清单", {});
}

} // namespace lumba::dispatch
