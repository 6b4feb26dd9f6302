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
    registerWindow<TFrmMz_WaterGroupBanCi>(w, "TFrmMz_WaterGroupBanCi");
    registerWindow<TFrmMz_BanCiGuaPai>(w, "TFrmMz_BanCiGuaPai");
    registerWindow<TFrmMz_BanCiLuoPai>(w, "TFrmMz_BanCiLuoPai");
    registerWindow<TFrmMz_WaiterDiaoPai>(w, "TFrmMz_WaiterDiaoPai");
    registerWindow<TFrmMz_WaiterTiaoPai>(w, "TFrmMz_WaiterTiaoPai");
    registerWindow<TFrmMz_HandPaiZhong>(w, "TFrmMz_HandPaiZhong");
    registerWindow<TFrmMz_HandStopPai>(w, "TFrmMz_HandStopPai");
    registerWindow<TFrmMz_WaiterQuanPai>(w, "TFrmMz_WaiterQuanPai");
    registerWindow<TFrmMz_WaiterFanQuanPai>(w, "TFrmMz_WaiterFanQuanPai");
    registerWindow<TFrmMz_ChangeBanCiShift>(w, "TFrmMz_ChangeBanCiShift");
    registerWindow<TFrmMz_ChangeWaiterBanCiShift>(w, "TFrmMz_ChangeWaiterBanCiShift");
    registerWindow<TFrmHR_WaiterBzBdDetail>(w, "TFrmHR_WaiterBzBdDetail");
    registerWindow<TFrmHR_WaiterOverTimeDetail>(w, "TFrmHR_WaiterOverTimeDetail");
    registerWindow<TFrmHR_WaiterBreak>(w, "TFrmHR_WaiterBreak");
    registerWindow<TFrmHR_WaierBreakHistory>(w, "TFrmHR_WaierBreakHistory");
}

} // namespace lumba::dispatch
